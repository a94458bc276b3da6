// The mission rules' tick beside a plain loop over the same data: 200 rules of three flag
// conditions each checked and evaluated (against reading the 600 flags and counting the rules that
// hold).
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GestorReglas.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Generates a mission text, loads it through the parser and times GestorReglas::Update against a
// hand-written loop over the flags. The text and the loop must agree on the layout: condition c of
// rule r uses flag r * 3 + c, and OUT follows them at index 600. Each benchmark builds its own
// Escena.
constexpr int kReglas = 200;
constexpr int kCondiciones = 3;

// Rules whose conditions never all hold, so each tick runs their else-operation instead.
std::string TextoReglas() {
    std::string t = "[ .FLAGS (";
    for (int i = 0; i < kReglas * kCondiciones; i++) t += " F" + std::to_string(i);
    t += " OUT ) .REGLAS (";
    for (int r = 0; r < kReglas; r++) {
        t += " [ .NOMBRE R" + std::to_string(r) + " .CONDICIONES (";
        for (int c = 0; c < kCondiciones; c++)
            t += " ( CondFlagIntendencia [ .NOMBREFLAG F" + std::to_string(r * kCondiciones + c) +
                 " .VALORQUEMEACTIVA " + (c == 2 ? "1" : "0") + " ] )";
        t += " ) .OPERACIONES ( ( OperCambiaFlagIntendencia [ .NOMBREFLAG OUT ] ) )"
             " .OPERACIONES_CUANDO_NO_SE_CUMPLE ( ( OperCambiaFlagIntendencia [ .NOMBREFLAG OUT .SETALVALOR 0 ] ) ) ]";
    }
    return t + " ) ]";
}

struct Escena {
    ParserMsb parser;
    Mision mision;

    Escena() {
        // The class registries are set up before the load, since the text names its conditions and
        // operations by class.
        InitRegistrosClases();
        parser.Init();
        DocumentoMsb* d = parser.ParseTexto(TextoReglas().c_str(), nullptr);
        // A failed parse passes null on to Load; the rule count check in the benchmark then stops
        // the run.
        mision.Load(d ? d->GetRaiz() : nullptr);
        if (d) parser.FreeDocumento(d);
    }
    ~Escena() { parser.Free(); }
};

void BM_UpdateReglas200x3(benchmark::State& estado) {
    Escena e;
    GestorReglas* reglas = e.mision.GetReglas();
    // Comparing the count as well keeps a partly loaded set from being timed as 200 rules.
    if (!reglas || reglas->reglas.size() != size_t(kReglas)) {
        estado.SkipWithError("the rules did not load");
        return;
    }
    for (auto _ : estado) {
        reglas->Update();
        benchmark::ClobberMemory();
    }
    estado.SetItemsProcessed(estado.iterations() * kReglas * kCondiciones);
}
BENCHMARK(BM_UpdateReglas200x3);

void BM_Flags200x3(benchmark::State& estado) {
    Escena e;
    FlagsMision* flags = e.mision.GetFlags();
    std::vector<uint8_t> esperado(size_t(kReglas * kCondiciones));
    // Mirrors the values written in the text: indices 2, 5, 8 and so on expect 1. The 3 has to
    // change along with kCondiciones.
    for (size_t i = 0; i < esperado.size(); i++) esperado[i] = i % 3 == 2 ? 1 : 0;
    for (auto _ : estado) {
        int cumplen = 0;
        for (int r = 0; r < kReglas; r++) {
            int verdad = 0;
            for (int c = 0; c < kCondiciones; c++) {
                const int32_t i = r * kCondiciones + c;
                // The comparison adds 0 or 1 and there is no early exit, so all 600 flags are read
                // on each pass.
                verdad += flags->GetValor(i) == esperado[size_t(i)];
            }
            cumplen += verdad == kCondiciones;
            // Index 600 is OUT, written once per rule to match the operation a rule runs whether
            // it holds or not.
            flags->SetValor(int32_t(kReglas * kCondiciones), uint8_t(verdad == kCondiciones));
        }
        benchmark::DoNotOptimize(cumplen);
    }
    estado.SetItemsProcessed(estado.iterations() * kReglas * kCondiciones);
}
BENCHMARK(BM_Flags200x3);

} // namespace
