// A world tick with 20 patrols of 7 members walking their rounds in column on the demo's quay,
// beside a plain loop over the same members that only works out each one's place in the column.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "comun/JuegoInstalado.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kPatrullas = 20;

struct Ronda {
    JuegoInstalado juego;
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    std::vector<DocumentoMsb*> docs;
    std::vector<EntePatrulla*> patrullas;
    bool listo = false;

    Ronda() {
        if (!juego.Ok()) return;
        g_Mundo = &mundo;
        DocumentoMsb* d = g_ParserMsb->ParseTexto(
            "[ .ESCENARIOS ( [ .NOMBRE A .TIPO \"3D\" .SECTORES \"PUERTO00.SEC\" ] ) ]", nullptr);
        if (!d) return;
        docs.push_back(d);
        if (mundo.LoadMision(d->GetRaiz(), nullptr, "DATA\\MISIONES\\PUERTO\\") != 0) return;
        for (int i = 0; i < kPatrullas; i++) {
            const int x = 120 + i % 5 * 60, y = 60 + i / 5 * 40;
            char texto[512];
            std::snprintf(texto, sizeof texto,
                          "[ .TOKEN P%d .NSOLDADOSCOLUMNA 3 .NCOLUMNAS 2 .ESC A .XYZ ( %d %d 0 ) .ANGULO 90 "
                          ".PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO P%d .RUTAS ( [ .NOMBRE P%d .TIPO LOOP "
                          ".ESCALAS ( ( IR_A_PUNTO [ .XYZ ( %d %d 0 ) .ESC A ] ) ( IR_A_PUNTO [ .XYZ ( %d %d 0 ) "
                          ".ESC A ] ) ) ] ) ] ] ]",
                          i, x, y, i, i, x, y + 150, x, y);
            DocumentoMsb* e = g_ParserMsb->ParseTexto(texto, nullptr);
            if (!e) return;
            docs.push_back(e);
            auto* p = new EntePatrulla;
            patrullas.push_back(p);
            if (p->Load(e->GetRaiz()) != 0 || p->GetNumMiembros() != 7) return;
            mundo.AplicaColas();
        }
        listo = true;
    }
    ~Ronda() {
        for (EntePatrulla* p : patrullas) {
            p->Release();
            delete p;
        }
        mundo.LiberaSiCargado();
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        g_Mundo = anterior;
    }
};

// The patrols' own tick (route steps, column notices) and the world's tick that moves them.
void BM_PatrullasEnColumna(benchmark::State& estado) {
    Ronda r;
    if (!r.listo) return estado.SkipWithError("the patrols could not be made");
    for (auto _ : estado) {
        GetEstadoPartida().cuadro++;
        for (EntePatrulla* p : r.patrullas) p->Update();
        r.mundo.Actualiza();
    }
    int enRuta = 0;
    for (EntePatrulla* p : r.patrullas) enRuta += p->GetEstado() >= 42 ? 1 : 0;
    estado.counters["en_ruta"] = enRuta;
    estado.SetItemsProcessed(estado.iterations() * kPatrullas * 7);
}
BENCHMARK(BM_PatrullasEnColumna)->Unit(benchmark::kMicrosecond);

// Baseline: a plain loop over the same members, each one's place behind the sergeant.
void BM_BucleMiembros(benchmark::State& estado) {
    Ronda r;
    if (!r.listo) return estado.SkipWithError("the patrols could not be made");
    float suma = 0;
    for (auto _ : estado) {
        for (EntePatrulla* p : r.patrullas) {
            const Bicho* s = p->GetLider();
            for (uint32_t i = 1; i < p->GetNumMiembros(); i++) {
                float pos[3];
                EntePatrulla::GetPosDetrasBicho(s, pos, float(i % 2) * 32 - 16, float(1 + (i - 1) / 2) * 45);
                suma += pos[0] - p->GetMiembro(i)->pos[0];
            }
        }
        benchmark::DoNotOptimize(suma);
    }
    estado.SetItemsProcessed(estado.iterations() * kPatrullas * 7);
}
BENCHMARK(BM_BucleMiembros)->Unit(benchmark::kMicrosecond);

} // namespace
