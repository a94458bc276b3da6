// Fuzz target: the saved blocks of the crewed tank's interior, its driver's and gunner's seats and
// its hatch load or fail cleanly, and a loaded one saves again and takes a few ticks and requests.
// The first byte chooses the block (its value modulo 4); the rest is the block.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporAsientoArtillero.h"
#include "Juego/Comportamientos/ComporAsientoConductor.h"
#include "Juego/Comportamientos/ComporEscotilla.h"
#include "Juego/Comportamientos/ComporInteriorVehiculo.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacionEscritura.h"

#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct MundoFuzz {
    Mundo mundo;
    Bicho tanque{"TANQUE2"};
    Bicho asiento{"ASIENTO"};
    Bicho uno{"UNO"};
    MundoFuzz() {
        RegistraBichos(mundo, {&tanque, &asiento, &uno});
        g_Mundo = &mundo;
    }
};

template <class T> void Prueba(MundoFuzz& m, const uint8_t* datos, size_t tamano) {
    auto c = std::make_unique<T>();
    StreamLecturaFuzz r(datos, tamano);
    if (c->Serializa(0, &r) == 0 && c->IsActivo()) {
        StreamGrabacionEscritura w(256, 256);
        c->Serializa(1, &w);
        c->PostCargaPartida();
        for (int i = 0; i < 3; i++) c->Update();
        for (int32_t evento : {102, 104, 107}) {
            PeticionInterior p{&m.uno, -1};
            c->Mensaje(evento, reinterpret_cast<intptr_t>(&p));
        }
        for (int i = 0; i < 3; i++) c->Update();
    }
    c->QuitaBicho();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    switch (datos[0] % 4) {
        case 0: Prueba<ComporInteriorVehiculo>(m, datos + 1, tamano - 1); break;
        case 1: Prueba<ComporAsientoConductor>(m, datos + 1, tamano - 1); break;
        case 2: Prueba<ComporAsientoArtillero>(m, datos + 1, tamano - 1); break;
        default: Prueba<ComporEscotilla>(m, datos + 1, tamano - 1); break;
    }
    for (Bicho* b : {&m.tanque, &m.asiento, &m.uno}) b->tipo = 0, b->datosTipo = nullptr, b->dentroDe = nullptr;
    m.uno.asientoConductor = m.uno.asientoArtillero = nullptr;
    return 0;
}
