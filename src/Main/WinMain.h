// Start-up, the main loop and shut-down of the program.
#pragma once

#include <string>

// Runs the program with its command line (without the program path). Returns the exit code:
// 0 after a normal run or when another instance took over, non-zero when start-up failed.
int WinMain(const char* lineaComandos);

// The first start-up step that failed: its name and the file it was reading (empty when none).
struct FalloArranque {
    std::string paso;
    std::string fichero;
    int codigo = 0;
};

// Keeps the start-up result: the first failure is remembered and every later step is skipped.
class ResultadoArranque {
public:
    bool Ok() const { return fallo_.codigo == 0; }
    // Records a step's result; returns true while start-up is still going well.
    bool Paso(int resultado, const char* paso, const char* fichero = "");
    const FalloArranque& GetFallo() const { return fallo_; }
    std::string Mensaje() const;

private:
    FalloArranque fallo_;
};
