// One world tick of the script groups: 20 groups of 10 members whose programs keep launching a
// script, waiting and raising flags, beside a plain loop over the same members.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorGruposScript.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times one tick of the script group manager over 200 members, and a bare loop over the same
// members as the yardstick. Each benchmark builds its own Escena, which writes the groups as text
// while it creates the members, so that the names in the text match those in the world, and then
// parses, loads and starts them. Launches reach the members as events, which they accept and
// count. The scene sets the global g_Mundo and clears it at the end, so two scenes must not
// overlap.
constexpr int kGrupos = 20, kMiembros = 10;

// A member that takes every launch and reports its script status.
class Miembro : public Bicho {
public:
    explicit Miembro(const char* token) : Bicho(token) {}
    // What p points to depends on the event: for the status query, a pointer to be filled in; for
    // a launch, a request answered in place. Bicho's own handler is not called, so other events
    // have no effect here.
    void NotifyEvento(int32_t evento, intptr_t p) override {
        if (evento == ListaMiembros::kEventoEstadoScript) *reinterpret_cast<ResultadoScript**>(p) = &estado;
        if (evento == GrupoScript::kEventoLanzaScript) {
            auto* r = reinterpret_cast<PeticionScript*>(p);
            r->iniciada = 1;
            estado.programaActual = r->programa;
            lanzados++;
        }
    }
    // Handed out by address, so it has to stay inside the member and live as long as it does.
    ResultadoScript estado;
    int32_t lanzados = 0;
};

struct Escena {
    Mundo mundo;
    ParserMsb parser;
    DocumentoMsb* doc = nullptr;
    std::vector<std::unique_ptr<Miembro>> miembros;
    GestorGruposScript gestor;
    bool listo = false;

    // Any failed step returns early and leaves listo false.
    Escena() {
        g_Mundo = &mundo;
        if (parser.Init() != 0) return;
        std::string texto = "[ .LISTA_GRUPOS ( ";
        char linea[96];
        for (int g = 0; g < kGrupos; g++) {
            std::snprintf(linea, sizeof linea, "[ .NOMBRE G%d .FLAGS_CONFIGURABLES_EP ( ALERTA ) .MIEMBROS ( ", g);
            texto.append(linea);
            for (int m = 0; m < kMiembros; m++) {
                char token[32];
                std::snprintf(token, sizeof token, "M%d_%d", g, m);
                miembros.push_back(std::make_unique<Miembro>(token));
                mundo.AddBicho(miembros.back().get());
                texto.append(token).append(" ");
            }
            // The group's program jumps back to A after each wait, so it has no end to reach
            // however many ticks are run. RONDA is a single endless wait.
            texto.append(") .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS ) "
                         ".SCRIPTS ( [ .NOMBRE RONDA .ORDENES ( ! ESPERAR_INFINITO ) ] ) "
                         ".SCRIPT_DE_GRUPO [ .ORDENES ( ! : A ! LANZAR_SCRIPT RONDA ( CUALQUIERA CANT TODOS ) "
                         "! ACTIVA_FLAGS ( ALERTA ) ! ESPERAR_TIEMPO 1 ! DESACTIVA_FLAGS ( ALERTA ) ! GOTO A ) ] ] ");
        }
        texto.append(") ]");
        // The queued additions are applied before the groups load.
        mundo.AplicaColas();
        doc = parser.ParseTexto(texto.c_str(), nullptr);
        if (!doc || gestor.Load(doc->GetRaiz()) != 0 || gestor.Start() != 0) return;
        listo = gestor.GetNumGrupos() == kGrupos;
    }
    ~Escena() {
        // The members are declared after the world and so are destroyed before it; emptying the
        // list first keeps it from holding pointers to dead members.
        mundo.bichos.VaciaYAplica();
        if (doc) parser.FreeDocumento(doc);
        parser.Free();
        g_Mundo = nullptr;
    }
};

void BM_GestorGruposScriptUpdate(benchmark::State& state) {
    Escena e;
    if (!e.listo) {
        state.SkipWithError("the groups did not load");
        return;
    }
    for (auto _ : state) e.gestor.Actualiza();
    benchmark::DoNotOptimize(e.miembros[0]->lanzados);
}
BENCHMARK(BM_GestorGruposScriptUpdate);

// The baseline: each member's state read and a launch counted, without the groups.
void BM_BucleMiembros(benchmark::State& state) {
    Escena e;
    for (auto _ : state) {
        int32_t vivos = 0;
        for (auto& m : e.miembros) {
            vivos += (m->flagsEstado & RefMiembro::kMuerto) ? 0 : 1;
            m->lanzados++;
        }
        benchmark::DoNotOptimize(vivos);
    }
}
BENCHMARK(BM_BucleMiembros);

} // namespace
