// Compiling a 500-statement creature script beside parsing its text only.
#include "Juego/Scripts/Script.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times the parsing of one generated script text, alone and followed by Script::Load, so that the
// gap between the two figures is the cost of compiling. Both loops also free the document each
// time round, which puts that cost in both figures.
constexpr int kSentencias = 500;

// Loops, conditions, assignments and waits in turn.
std::string TextoScript() {
    std::string t = "[ .VARIABLES ( TDS_NUMERO i TDS_NUMERO j TDS_BOOL b TDS_NUMERO{} l ) .ORDENES (";
    // Each pass adds five statements (FOR, SETVAR, IF, ENDIF, NEXT), so 500 / 5 = 100 passes make
    // up the 500.
    for (int k = 0; k < kSentencias / 5; k++) {
        t += " ! FOR $i 1 TO 3 ! SETVAR $j ( %GetLongLista ( $l ) ) ! IF ( ( $j > 2 ) && $b ) ! ENDIF ! NEXT";
    }
    return t + " ) ]";
}

struct Texto {
    ParserMsb parser;
    std::string texto = TextoScript();
    Texto() { parser.Init(); }
    ~Texto() { parser.Free(); }
};

void BM_SoloParse(benchmark::State& estado) {
    Texto t;
    for (auto _ : estado) {
        DocumentoMsb* d = t.parser.ParseTexto(t.texto.c_str(), nullptr);
        benchmark::DoNotOptimize(d);
        t.parser.FreeDocumento(d);
    }
}
BENCHMARK(BM_SoloParse);

void BM_ParseYCompila(benchmark::State& estado) {
    Texto t;
    for (auto _ : estado) {
        DocumentoMsb* d = t.parser.ParseTexto(t.texto.c_str(), nullptr);
        Script s;
        // When the parser returns no document, Load is given a null root.
        const int r = s.Load(nullptr, d ? d->GetRaiz() : nullptr, 0);
        benchmark::DoNotOptimize(r);
        if (r != 0) estado.SkipWithError("the script does not compile");
        t.parser.FreeDocumento(d);
    }
}
BENCHMARK(BM_ParseYCompila);

} // namespace
