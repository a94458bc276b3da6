// Fuzz target: a door-passing, pick-up, knife, ladder, firing, distracting, throwing, costume, body
// or object carrying, set-down, door-opening, lock-forcing, door-breaking, safe-cracking, window
// slipping, wall-hugging, neck-break, stun, syringe, gag, drugging, push, sticking, questioning,
// freeing, harpoon, slingshot, mirror, knife-throwing, cigarette-throwing, passage-looking, decoy
// or dummy action, or a binoculars, examining, hiding, burying, ambush, whistle, dog, telephone,
// radio, fish-food or parachute action, loaded from arbitrary bytes fails (released, no target) or loads; a loaded
// action saves, and what it saved loads again and saves the same bytes.
#include "Juego/AccionesUsuario/AUAbrirPuerta.h"
#include "Juego/AccionesUsuario/AUAcuchillar.h"
#include "Juego/AccionesUsuario/AUAmordazar.h"
#include "Juego/AccionesUsuario/AUApostarse.h"
#include "Juego/AccionesUsuario/AUAtontar.h"
#include "Juego/AccionesUsuario/AUCoger.h"
#include "Juego/AccionesUsuario/AUColarsePorTransfer.h"
#include "Juego/AccionesUsuario/AUDeslumbrar.h"
#include "Juego/AccionesUsuario/AUDispararArma.h"
#include "Juego/AccionesUsuario/AUDistraerAleman.h"
#include "Juego/AccionesUsuario/AUEmpujar.h"
#include "Juego/AccionesUsuario/AUEsconderse.h"
#include "Juego/AccionesUsuario/AUExaminar.h"
#include "Juego/AccionesUsuario/AUForzar.h"
#include "Juego/AccionesUsuario/AUInterrogar.h"
#include "Juego/AccionesUsuario/AUIrPegaoAPared.h"
#include "Juego/AccionesUsuario/AULanzarCuchillo.h"
#include "Juego/AccionesUsuario/AULanzarGranada.h"
#include "Juego/AccionesUsuario/AULanzarTabaco.h"
#include "Juego/AccionesUsuario/AULiberarChusma.h"
#include "Juego/AccionesUsuario/AULlevarMuerto.h"
#include "Juego/AccionesUsuario/AUManejarSenuelo.h"
#include "Juego/AccionesUsuario/AUMirarPorTransfer.h"
#include "Juego/AccionesUsuario/AUNarcotizar.h"
#include "Juego/AccionesUsuario/AUPegarseABicho.h"
#include "Juego/AccionesUsuario/AUPonerSenuelo.h"
#include "Juego/AccionesUsuario/AUPonerseTraje.h"
#include "Juego/AccionesUsuario/AUPrismaticos.h"
#include "Juego/AccionesUsuario/AURomperCuello.h"
#include "Juego/AccionesUsuario/AUSaltarParacaidas.h"
#include "Juego/AccionesUsuario/AUSilbato.h"
#include "Juego/AccionesUsuario/AUSoltarBicho.h"
#include "Juego/AccionesUsuario/AUTransportaObjeto.h"
#include "Juego/AccionesUsuario/AUUsarEscala.h"
#include "Juego/AccionesUsuario/AUUsarJeringuilla.h"
#include "Juego/AccionesUsuario/AUUsarTelefono.h"
#include "Juego/AccionesUsuario/AUUsarTransfer.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/StreamGrabacion.h"
#include "utils/StreamGrabacionEscritura.h"

#include "../comun/MundoPrueba.h"

#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using LectorFuzz = StreamLecturaFuzz;

// The characters the loaded references may name.
struct MundoFuzz {
    Mundo mundo;
    Bicho a{"COMANDO"}, b{"PU_MUELLE"};
    MundoFuzz() {
        g_Mundo = &mundo;
        RegistroAU::InitIdentidades();
        RegistraBichos(mundo, {&a, &b});
    }
};

std::vector<uint8_t> Graba(AccionUsuario& a) {
    StreamGrabacionEscritura w(64, 64);
    if (a.SerializaDatos(1, &w)) std::abort();
    return std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano());
}

template <class T> void Prueba(const uint8_t* datos, size_t tamano) {
    std::vector<uint8_t> primera;
    {
        T a;
        LectorFuzz lector(datos, tamano);
        if (a.SerializaDatos(0, &lector) != 0) {
            if (a.cargada || a.bicho || a.IsActiva()) std::abort();
            return;
        }
        primera = Graba(a);
    }
    T b;
    LectorFuzz otro(primera.data(), primera.size());
    if (b.SerializaDatos(0, &otro) != 0 || Graba(b) != primera) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    switch (datos[0] % 96) {
        case 93: Prueba<AUSaltarParacaidas>(datos + 1, tamano - 1); break;
        case 92: Prueba<AUUsarComidaPeces>(datos + 1, tamano - 1); break;
        case 91: Prueba<AUUsarRadio>(datos + 1, tamano - 1); break;
        case 90: Prueba<AUUsarTelefono>(datos + 1, tamano - 1); break;
        case 89: Prueba<AULlevarTarvok>(datos + 1, tamano - 1); break;
        case 88: Prueba<AUVolverDueno>(datos + 1, tamano - 1); break;
        case 87: Prueba<AUSilbato>(datos + 1, tamano - 1); break;
        case 86: Prueba<AUApostarse>(datos + 1, tamano - 1); break;
        case 85: Prueba<AUEnterrarse>(datos + 1, tamano - 1); break;
        case 84: Prueba<AUEsconderse>(datos + 1, tamano - 1); break;
        case 83: Prueba<AUExaminar>(datos + 1, tamano - 1); break;
        case 82: Prueba<AUPrismaticos>(datos + 1, tamano - 1); break;
        case 38: Prueba<AUUsarMuneco>(datos + 1, tamano - 1); break;
        case 37: Prueba<AUManejarSenuelo>(datos + 1, tamano - 1); break;
        case 36: Prueba<AUPonerSenuelo>(datos + 1, tamano - 1); break;
        case 35: Prueba<AUMirarPorTransfer>(datos + 1, tamano - 1); break;
        case 34: Prueba<AULanzarTabaco>(datos + 1, tamano - 1); break;
        case 33: Prueba<AULanzarCuchillo>(datos + 1, tamano - 1); break;
        case 32: Prueba<AUDeslumbrar>(datos + 1, tamano - 1); break;
        case 31: Prueba<AUDispararTirachinas>(datos + 1, tamano - 1); break;
        case 30: Prueba<AUDispararArpon>(datos + 1, tamano - 1); break;
        case 29: Prueba<AULiberarChusma>(datos + 1, tamano - 1); break;
        case 28: Prueba<AUInterrogar>(datos + 1, tamano - 1); break;
        case 27: Prueba<AUPegarseABicho>(datos + 1, tamano - 1); break;
        case 26: Prueba<AUEmpujar>(datos + 1, tamano - 1); break;
        case 25: Prueba<AUNarcotizar>(datos + 1, tamano - 1); break;
        case 24: Prueba<AUAmordazar>(datos + 1, tamano - 1); break;
        case 23: Prueba<AUUsarJeringuilla>(datos + 1, tamano - 1); break;
        case 22: Prueba<AUAtontar>(datos + 1, tamano - 1); break;
        case 21: Prueba<AURomperCuello>(datos + 1, tamano - 1); break;
        case 20: Prueba<AUIrPegaoAPared>(datos + 1, tamano - 1); break;
        case 19: Prueba<AUColarsePorTransfer>(datos + 1, tamano - 1); break;
        case 18: Prueba<AUAbrirCajaFuerte>(datos + 1, tamano - 1); break;
        case 17: Prueba<AUDerribarPuerta>(datos + 1, tamano - 1); break;
        case 16: Prueba<AUForzarCerradura>(datos + 1, tamano - 1); break;
        case 15: Prueba<AUAbrirPuertaConLlave>(datos + 1, tamano - 1); break;
        case 14: Prueba<AUAbrirPuertaInterior>(datos + 1, tamano - 1); break;
        case 13: Prueba<AUSoltarBicho>(datos + 1, tamano - 1); break;
        case 12: Prueba<AUTransportaObjeto>(datos + 1, tamano - 1); break;
        case 11: Prueba<AULlevarMuerto>(datos + 1, tamano - 1); break;
        case 10: Prueba<AUPonerseTraje>(datos + 1, tamano - 1); break;
        case 9: Prueba<AULanzarGranada>(datos + 1, tamano - 1); break;
        case 8: Prueba<AUDistraerAleman>(datos + 1, tamano - 1); break;
        case 7: Prueba<AUBazooka>(datos + 1, tamano - 1); break;
        case 6: Prueba<AUDispararRifleCorto>(datos + 1, tamano - 1); break;
        case 5: Prueba<AUDispararMetralleta>(datos + 1, tamano - 1); break;
        case 4: Prueba<AUDispararArma>(datos + 1, tamano - 1); break;
        case 3: Prueba<AUUsarEscala>(datos + 1, tamano - 1); break;
        case 2: Prueba<AUAcuchillar>(datos + 1, tamano - 1); break;
        case 1: Prueba<AUCoger>(datos + 1, tamano - 1); break;
        default: Prueba<AUUsarTransfer>(datos + 1, tamano - 1); break;
    }
    return 0;
}
