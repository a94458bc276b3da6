// Fuzz target: the saved blocks of the lift, the seat and the hiding seat load or fail cleanly, and
// a loaded one saves again and takes a few ticks and messages. The first byte chooses the block
// (its value modulo 3); the rest is the block.
#include "comun/MundoPrueba.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Comportamientos/ComporAscensor.h"
#include "Juego/Comportamientos/ComporAsiento.h"
#include "Juego/Comportamientos/ComporAsientoEscondite.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacionEscritura.h"

#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct MundoFuzz {
    Mundo mundo;
    Bicho asiento{"ASIENTO"};
    Bicho uno{"UNO"};
    Animador animador;
    Habitaculo hab;
    MundoFuzz() {
        RegistraBichos(mundo, {&asiento, &uno});
        asiento.animador = &animador;
        asiento.habitaculo = &hab;
        hab.cargado = 1;
        hab.dueno = &asiento;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        g_Mundo = &mundo;
    }
};

template <class T> void Prueba(const uint8_t* datos, size_t tamano) {
    auto c = std::make_unique<T>();
    StreamLecturaFuzz r(datos, tamano);
    if (c->Serializa(0, &r) == 0 && c->IsActivo()) {
        StreamGrabacionEscritura w(256, 256);
        c->Serializa(1, &w);
        for (int i = 0; i < 3; i++) c->Update();
        c->Mensaje(137, 0);
        c->Update();
    }
    c->QuitaBicho();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    switch (datos[0] % 3) {
        case 0: Prueba<ComporAscensor>(datos + 1, tamano - 1); break;
        case 1: Prueba<ComporAsiento>(datos + 1, tamano - 1); break;
        default: Prueba<ComporAsientoEscondite>(datos + 1, tamano - 1); break;
    }
    m.asiento.tipo = 0;
    m.asiento.datosTipo = nullptr;
    return 0;
}
