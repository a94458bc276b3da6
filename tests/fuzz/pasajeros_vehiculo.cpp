// Fuzz target: the passenger managers' and impact receivers' saved blocks, and their descriptions
// read from any structured text, run a few ticks and hits. The first byte chooses the case (its
// value modulo 4): 0 the vehicle manager's block, 1 the mounts' manager's block, 2 a receiver's
// block (second byte: the model), 3 the texts.
#include "comun/MundoPrueba.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"
#include "Juego/Vehiculos/GestorPasajeros.h"
#include "Juego/Vehiculos/PasajerosVehiculo.h"
#include "Juego/Vehiculos/ReceptorImpactos.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// A vehicle with one seat, taken by a living driver, so that managers which attach to it find an
// occupant. It is built once and shared by all inputs, and g_Mundo keeps pointing at its world.
struct MundoFuzz {
    Mundo mundo;
    Bicho bicho{"JEEP1"};
    Bicho conductor{"COMANDO"};
    Animador animador;
    Habitaculo hab;
    GestorEstadosVehiculo estados;
    ParserMsb parser;
    MundoFuzz() {
        RegistraBichos(mundo, {&bicho, &conductor});
        bicho.animador = &animador;
        bicho.habitaculo = &hab;
        bicho.vida = 50;
        conductor.vida = 50;
        hab.cargado = 1;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &conductor, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = hab.plazas[0].conduciendo = 1;
        // The seat keeps a plain pointer while hab.ocupantes becomes the owner. The pointer must
        // be taken before the move below, which leaves o null.
        hab.plazas[0].ocupante = o.get();
        hab.ocupantes.push_back(std::move(o));
        g_Mundo = &mundo;
        parser.Init();
    }
};

// Sends one hit for each order template, with the argument running from 0 to 7 and starting again:
// template 9 gets 9 % 8 = 1. The notice points at a local template, so it is good only during the
// RecibeImpacto call.
void Golpes(ReceptorImpactos& r) {
    for (int32_t t = 0; t < kNumPlantillasOrden; t++) {
        PlantillaOrden p;
        p.SetConArg(t, t % 8);
        AvisoImpacto a;
        a.plantilla = &p;
        r.RecibeImpacto(&a);
        r.IsDestruido();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    // Two bytes are needed because the receiver case reads datos[1] as its model. The other cases
    // skip that byte as well, so the payload starts at datos + 2 in all four.
    if (tamano < 2) return 0;
    // The vehicle is shared between inputs, so its life is set back before hits from this one can
    // count against it.
    m.bicho.vida = 50;
    const int caso = datos[0] % 4;
    if (caso == 3) {
        std::string texto(reinterpret_cast<const char*>(datos + 2), tamano - 2);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (!d) return 0;
        // Both receiver kinds read the same tree, and a kind that rejects it is skipped without
        // stopping the other or the managers below.
        for (const char* tipo : {"EXACTO", "ENERGIA"}) {
            auto r = CreaReceptorImpactos(tipo);
            if (r->Init(d->GetRaiz()) == 0) {
                r->SetValor(&m.bicho);
                Golpes(*r);
            }
        }
        GestorPasajeros g;
        // The && order matters: the vehicle is attached only after a good Init, and ticks run only
        // once both have returned 0.
        if (g.Init(d->GetRaiz()) == 0 && g.SetVehiculoConFisica(&m.bicho, nullptr, &m.estados) == 0)
            for (int i = 0; i < 3; i++) g.Update();
        PasajerosVehiculo p;
        if (p.Init(d->GetRaiz()) == 0 && p.SetVehiculo(&m.bicho) == 0)
            for (int i = 0; i < 3; i++) p.Update();
        m.parser.FreeDocumento(d);
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 2, tamano - 2);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    if (caso == 0) {
        GestorPasajeros g;
        // A zero result is not enough here: cargado must be set too before the manager is given
        // the vehicle and ticked.
        if (g.Serializa(0, &r) == 0 && g.cargado && g.SetVehiculoConFisica(&m.bicho, nullptr, &m.estados) == 0)
            for (int i = 0; i < 3; i++) g.Update();
    } else if (caso == 1) {
        PasajerosVehiculo p;
        if (p.Serializa(0, &r) == 0 && p.cargado && p.SetVehiculo(&m.bicho) == 0)
            for (int i = 0; i < 3; i++) p.Update();
    } else if (auto rec = CreaReceptorImpactos(int32_t(datos[1] % 3))) {
        // The model is datos[1] % 3, so a byte of 5 asks for model 2. Hits are sent only to a
        // receiver that loaded and reports itself valido.
        if (rec->Serializa(0, &r) == 0 && rec->valido) {
            rec->SetValor(&m.bicho);
            Golpes(*rec);
        }
    }
    return 0;
}
