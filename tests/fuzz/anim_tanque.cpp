// Fuzz target: the tank animation manager read from any structured text (a GESTOR_ANIMACIONES
// section) and run a few ticks with a driver, a shot, a kick and an explosion, and the saved blocks
// of the manager and of the tank behaviour. The first byte chooses: odd, the text; even, a saved
// block (bit 1: the behaviour's).
#include "comun/MundoPrueba.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Comportamientos/ComporTanque.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/GestorAnimTanque.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// A tank with an animator, two turn controls and one seat taken by a driver, built once and shared
// by all inputs. Only the tank is registered in the world; the driver is reached through the
// cabin.
struct MundoFuzz {
    Mundo mundo;
    Bicho bicho{"TANQUE1"};
    Bicho conductor{"COMANDO"};
    Animador animador;
    Habitaculo hab;
    ControlGiro torreta, canion;
    ParserMsb parser;
    MundoFuzz() {
        RegistraBichos(mundo, {&bicho});
        bicho.animador = &animador;
        bicho.habitaculo = &hab;
        hab.cargado = 1;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &conductor, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = hab.plazas[0].conduciendo = 1;
        // The seat keeps a plain pointer while ocupantes takes ownership below. Moving the
        // unique_ptr leaves the occupant at the same address, so the pointer stays good, but
        // resizing plazas would break the occupant's link back.
        hab.plazas[0].ocupante = o.get();
        hab.ocupantes.push_back(std::move(o));
        g_Mundo = &mundo;
        parser.Init();
    }
};

// Alternates velocidadModo between 0 and 1, so that updates also cross the change of mode.
void Ticks(GestorAnimTanque& g, int n) {
    for (int i = 0; i < n; i++) {
        g.velocidadModo = i % 2;
        g.Update();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    // The odd test comes first: a first byte of 3 means text although bit 1 is set, 2 means
    // behaviour blocks and 0 manager blocks.
    if (datos[0] & 1) {
        std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (d) {
            GestorAnimTanque g;
            if (g.Init(d->GetRaiz()) == 0) {
                g.tanque = &m.bicho;
                g.SetControlAngulo(&m.torreta), g.SetAux(&m.canion);
                Ticks(g, 4);
                const float p[3] = {100, 0, 0};
                g.IniciaDisparo(p, nullptr);
                g.IniciaSacudida(p, nullptr);
                g.IniciaBalanceo();
                Ticks(g, 6);
                g.ParaBalanceo();
                // Ticks follow Destruye as well, so updating a destroyed tank is covered before
                // Release.
                g.Destruye();
                Ticks(g, 6);
                g.Release();
            }
            m.parser.FreeDocumento(d);
        }
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    // Reads up to four records in a row from one stream, stopping at an error or at its end.
    for (int vuelta = 0; vuelta < 4 && !r.HayError() && r.GetRestante() > 0; vuelta++) {
        if (datos[0] & 2) {
            ComporTanque c;
            if (c.Serializa(0, &r) == 0) c.QuitaBicho();
            continue;
        }
        GestorAnimTanque g;
        // A load can succeed and still leave the manager not loaded, so both are checked before
        // ticking.
        if (g.Serializa(0, &r) == 0 && g.cargado) {
            g.SetControlAngulo(&m.torreta), g.SetAux(&m.canion);
            Ticks(g, 4);
        }
    }
    return 0;
}
