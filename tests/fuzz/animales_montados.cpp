// Fuzz target: the saved blocks of the ridden elephant and horse load or fail cleanly, and a loaded
// one saves again and takes a few ticks, key states and a walk order. The first byte chooses the
// animal (its lowest bit); the rest is the block.
#include "comun/MundoPrueba.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Comportamientos/ComporAnimalMontado.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacionEscritura.h"

#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct MundoFuzz {
    Mundo mundo;
    Bicho animal{"ANIMAL"};
    Animador animador;
    Habitaculo hab;
    MundoFuzz() {
        RegistraBichos(mundo, {&animal});
        animal.animador = &animador;
        animal.habitaculo = &hab;
        hab.cargado = 1;
        hab.dueno = &animal;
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
        const uint8_t teclas[4] = {1, 0, 1, 0};
        const float punto[3] = {10, 20, 0};
        c->Mensaje(ComporAnimalMontado::EV_TECLAS, reinterpret_cast<intptr_t>(teclas));
        c->Mensaje(ComporAnimalMontado::EV_IR_A, reinterpret_cast<intptr_t>(punto));
        for (int i = 0; i < 3; i++) c->Update();
    }
    c->QuitaBicho();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    if (datos[0] & 1)
        Prueba<ComporCaballo>(datos + 1, tamano - 1);
    else
        Prueba<ComporElefante>(datos + 1, tamano - 1);
    m.animal.tipo = 0;
    m.animal.datosTipo = nullptr;
    m.animal.flagsB = 0;
    return 0;
}
