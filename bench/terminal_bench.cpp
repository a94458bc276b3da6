// The items panel's page update: 40 controls offered 40 state records, beside a plain loop that
// matches the same records to the same ids.
#include "Pantalla/Interfaz/Terminal.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Builds a terminal page from generated document text and times handing it a full set of records.
// Both benchmarks construct their own Pagina before timing; the baseline uses only its records.
// Pagina swaps its parser into the global pointer for its lifetime and puts the earlier one back
// at the end.
constexpr int32_t kControles = 40;

struct Pagina {
    ParserMsb parser;
    // Initialised before the constructor body replaces the global, so it holds the previous
    // parser.
    ParserMsb* anterior = g_ParserMsb;
    std::string texto = "[ .BOTONES ( ) .DUENOS ( (";
    Terminal terminal;
    std::vector<ElementoPanel> registros;
    Pagina() {
        g_ParserMsb = &parser;
        for (int32_t id = 1; id <= kControles; ++id)
            texto += std::string(" ( \"CONTADOR\" [ .ELEM \"") + GetNombreElemento(id) + "\" .COORDS ( 0 0 ) ] )";
        texto += " ) ) ]";
        terminal.LoadDocumento(nullptr, parser.ParseTexto(texto.c_str(), nullptr));
        for (int32_t id = 1; id <= kControles; ++id) terminal.CreaElementoCodigo(1, 0, id);
        terminal.FinCarga();
        terminal.SetPaginaActiva(1, true);
        registros.resize(kControles);
        for (int32_t i = 0; i < kControles; ++i) {
            // The records run opposite to the ids: the first has id 40 and segundos 0, the last id
            // 1 and segundos 39.
            registros[size_t(i)].idElemento = kControles - i;
            registros[size_t(i)].disponible = 1;
            registros[size_t(i)].segundos = i;
        }
    }
    ~Pagina() {
        // The terminal is released while the global still points at this parser, which produced
        // its document.
        terminal.Libera();
        g_ParserMsb = anterior;
    }
};

void BM_ActualizaPagina(benchmark::State& estado) {
    Pagina p;
    for (auto _ : estado) {
        p.terminal.ActualizaPagina(1, p.registros.data(), kControles);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ActualizaPagina);

// The baseline: every record compared with every id and its value kept.
void BM_BucleLlano(benchmark::State& estado) {
    Pagina p;
    // Indexed directly by id, 1 to 40, hence the extra slot.
    std::vector<int32_t> valores(kControles + 1);
    for (auto _ : estado) {
        // Makes 40 * 40 = 1,600 comparisons a pass.
        for (int32_t id = 1; id <= kControles; ++id)
            for (const ElementoPanel& e : p.registros)
                if (e.idElemento == id) valores[size_t(id)] = e.segundos;
        benchmark::DoNotOptimize(valores.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BucleLlano);

} // namespace
