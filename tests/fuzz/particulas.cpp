// Fuzz target: the map's PARTICULAS list read from any text against a small world: bad emitters are
// skipped, every made emitter lies in a known scenario with at least one hose, and a tick and the
// release run on whatever was read.
#include "EngineGrafico/GEEscena.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorParticulas.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Scenario "A" has a scene, "B" none.
struct MundoFuzzParticulas {
    Mundo mundo;
    GestorEscenarios escenarios;
    ParserMsb parser;
    MundoFuzzParticulas() {
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        escenarios.escenarios[0].nombre = "A";
        escenarios.escenarios[1].nombre = "B";
        escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
        escenarios.escenarios[0].escena->CreaVacia(1, 1);
        escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
        parser.Init();
    }
};

void Particulas(const NodoMsb* seccion) {
    GestorParticulas g;
    g.Load(seccion);
    bool alguno = false;
    for (int32_t i = 0; i < g.GetNumEmisores(); i++) {
        const EmisorParticulas* e = g.GetEmisor(i);
        if (!e->IsCreado()) continue;
        alguno = true;
        if (e->GetEscenario() != 0 || e->GetNumParticulas() == 0) __builtin_trap();
    }
    if (alguno != g.IsActivo()) __builtin_trap();
    g.Update();
    g.Libera();
    if (g.GetNumEmisores() != 0) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzzParticulas m;
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
    if (!d) return 0;
    const NodoMsb* raiz = d->GetRaiz();
    const NodoMsb* particulas = raiz ? raiz->FindTag("PARTICULAS") : nullptr;
    Particulas(particulas ? particulas : raiz);
    m.parser.FreeDocumento(d);
    return 0;
}
