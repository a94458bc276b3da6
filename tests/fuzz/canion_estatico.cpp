// Fuzz target: the gun emplacement's animation manager read from any structured text (a
// GESTOR_ANIMACIONES section) and run through a shot, a burst, the gunner and its destruction, and
// the saved blocks of the manager and of the gun behaviour. The first byte chooses: odd, the text;
// even, a saved block (bit 1: the behaviour's).
#include "comun/MundoPrueba.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Comportamientos/ComporCanionEstatico.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/GestorAnimCanionEstatico.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

struct MundoFuzzCanion {
    Mundo mundo;
    Bicho bicho{"CANION1"};
    Bicho artillero{"COMANDO"};
    Animador animador;
    Habitaculo hab;
    // Lent to the managers of both the text and the block case, and kept across runs because the
    // world is static.
    ControlGiro torreta;
    ParserMsb parser;
    MundoFuzzCanion() {
        RegistraBichos(mundo, {&bicho, &artillero});
        bicho.animador = &animador;
        bicho.habitaculo = &hab;
        hab.cargado = 1;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        auto o = std::make_unique<OcupanteHabitaculo>();
        // The seat's address is taken after the resize, and its raw pointer to the occupant stays
        // valid because hab.ocupantes keeps the object alive.
        o->bicho = &artillero, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = hab.plazas[0].conduciendo = 1;
        hab.plazas[0].ocupante = o.get();
        hab.ocupantes.push_back(std::move(o));
        g_Mundo = &mundo;
        parser.Init();
    }
};

void TicksCanion(GestorAnimCanionEstatico& g, int n) {
    for (int i = 0; i < n; i++) g.Update();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzzCanion m;
    if (tamano < 1) return 0;
    // Bit 0 decides first and bit 1 counts only when it is clear: 1 and 3 read text, 0 loads
    // manager blocks, 2 loads behaviour blocks.
    if (datos[0] & 1) {
        std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (d) {
            GestorAnimCanionEstatico g;
            // The result is not tested, so the whole sequence below also runs on a manager whose
            // description was refused.
            g.Init(d->GetRaiz());
            g.SetBicho(&m.bicho);
            g.SetControlGiro(&m.torreta);
            const float p[3] = {100, 0, 0};
            for (int32_t tipo = 0; tipo <= 5; tipo++) {
                g.Dispara(p, nullptr, tipo);
                // Overwrites whatever the shot left in this field, so the four ticks start from -1
                // for each of the six kinds.
                g.animCanion = -1;
                TicksCanion(g, 4);
            }
            g.PonArtillero(m.hab.ocupantes[0].get());
            TicksCanion(g, 2);
            // The gunner is put in by occupant record but taken out by entity; both refer to the
            // same artillero.
            g.QuitaArtillero(&m.artillero, 0, false);
            g.Explota();
            TicksCanion(g, 6);
            // The manager is released while the document it was initialised from still exists.
            g.Release();
            m.parser.FreeDocumento(d);
        }
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    // One block may hold several objects back to back: each pass reads on from where the last
    // stopped, up to four, ending early on a read error or when nothing remains. The first byte is
    // fixed, so all passes load the same kind.
    for (int vuelta = 0; vuelta < 4 && !r.HayError() && r.GetRestante() > 0; vuelta++) {
        if (datos[0] & 2) {
            ComporCanionEstatico c;
            if (c.Serializa(0, &r) == 0) {
                c.Update();
                c.QuitaBicho();
            }
            continue;
        }
        GestorAnimCanionEstatico g;
        // A load can succeed with the manager still marked as not loaded, and then it is not
        // ticked.
        if (g.Serializa(0, &r) == 0 && g.cargado) {
            g.SetControlGiro(&m.torreta);
            TicksCanion(g, 4);
        }
    }
    return 0;
}
