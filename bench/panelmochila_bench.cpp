// One tick of the character panel's element requests for 30 item entries, beside copying the same
// 34 request records.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// Times how long the panel takes to list its element requests when it holds thirty items, against
// a raw copy of as many records. The fixture prepares the action and item tables, registers one
// character, and feeds the panel a small document built in memory from these names. It raises its
// ready flag only when the whole chain worked, and the benchmark skips itself otherwise. The
// tables and the ally registry are global, so they must be filled before the panel is initialised
// and are released with the fixture.
constexpr const char* kItems =
    "IT_AGACHARSE_S IT_LEVANTARSE_NORMAL_S IT_LEVANTARSE_SIGILO_S IT_AGACHARSE_LEVANTARSE_S IT_SALIR_S "
    "IT_SENUELOON_S IT_SENUELOOFF_S IT_ZODIAK_S IT_RIFLE_ASOMADO_S IT_TECLADOON_S IT_TECLADOOFF_S "
    "IT_DISFRAZSOLDADO_S IT_DISFRAZCABO_S IT_DISFRAZOFICIAL_S IT_DISFRAZCIVIL_S IT_EMERGER_S IT_PEGARSE_S "
    "IT_DESPEGARSE_S IT_AP_DEPIE_S IT_AP_ARRODILLADO_S IT_AP_TUMBADO_S IT_INT_EXT_VEHICULO_S IT_SILBATO_S "
    "IT_PONER_TRAJE_BUZO_S IT_QUITAR_TRAJE_BUZO_S IT_PONER_TRAJEPRESO_S IT_QUITAR_TRAJEPRESO_S "
    "IT_LATA_COMIDA_S IT_APOSTAR_NOMAS_S IT_PISTOLA_S";
// Must equal the number of names in kItems: the fixture compares the panel's item count with it,
// and both benchmarks use it for their rates.
constexpr int kEntradas = 30;

struct Escena {
    ParserMsb parser;
    Bicho comando{"COMANDO"};
    EstadoInterfazUnidad estado;
    PanelMochila panel;
    bool lista = false;

    Escena() {
        parser.Init();
        // A non-zero result means failure; returning here leaves lista false, so nothing is timed
        // on half-filled tables.
        if (InitAccionesInterfaz() != 0 || InitTablaItemsS() != 0) return;
        RegistroAliados[1].bicho = &comando;
        comando.interfaz = &estado;
        comando.vida = comando.vidaMaxima = 100;
        estado.SetBit(6);
        estado.SetBit(52);
        estado.p.municionPistola = 8;
        const std::string texto = std::string("[ .TOKEN COMANDO .ITEMS ( ") + kItems + " ) ]";
        DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
        // The size check catches a name the panel did not take: with 29 items the run would be
        // skipped rather than reported as 30.
        lista = d && panel.Init(1, d->GetRaiz()) == 0 && panel.items.size() == size_t(kEntradas);
        if (d) parser.FreeDocumento(d);
    }
    ~Escena() {
        // The registry holds the address of comando, a member, so it is emptied before the members
        // are destroyed.
        ClearRegistroAliados();
        FreeAccionesInterfaz();
        parser.Free();
    }
};

void BM_GetElementosMochila30(benchmark::State& estado) {
    Escena e;
    if (!e.lista) {
        estado.SkipWithError("the panel did not load");
        return;
    }
    ElementoPanel peticiones[SubInterfaz::kMaxElementos];
    for (auto _ : estado) {
        // Back to 0 on each pass, so the requests do not pile up past the end of the array.
        int32_t n = 0;
        e.panel.GetElementos(n, peticiones);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    estado.SetItemsProcessed(estado.iterations() * kEntradas);
}
BENCHMARK(BM_GetElementosMochila30);

void BM_CopiaPeticiones30(benchmark::State& estado) {
    ElementoPanel origen[kEntradas + 4], destino[kEntradas + 4];
    for (int i = 0; i < kEntradas + 4; ++i) origen[i] = ElementoPanel::Boton(i + 1, i % 2, i, false, false, i % 3);
    for (auto _ : estado) {
        // The cast to void* avoids the compiler's warning about raw copies over a class type;
        // sizeof origen covers all 30 + 4 records.
        std::memcpy(static_cast<void*>(destino), origen, sizeof origen);
        benchmark::DoNotOptimize(destino);
        benchmark::ClobberMemory();
    }
    estado.SetItemsProcessed(estado.iterations() * kEntradas);
}
BENCHMARK(BM_CopiaPeticiones30);

} // namespace
