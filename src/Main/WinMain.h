// Start-up, the main loop and shut-down of the program.
#pragma once

#include "Plataforma/Mensajes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// The names of the start-up table's steps, in start-up order.
std::vector<std::string> GetPasosArranque();

class Programa;

// One run of the program in its three phases, for WinMain and for tests that drive the program
// in-process. Start-up walks one table of steps in order; shut-down walks the steps that were
// taken in reverse.
class Aplicacion {
public:
    Aplicacion();
    ~Aplicacion(); // shuts down when Apaga was not called
    Aplicacion(const Aplicacion&) = delete;
    Aplicacion& operator=(const Aplicacion&) = delete;

    // Start-up and the command-line switches; true when the main loop is to run.
    bool Arranca(const char* lineaComandos);
    // Runs the main loop for at most "frames" frames (negative: no limit). False once the loop
    // has ended (WM_QUIT or a failed drawing area).
    bool EjecutaFrames(int64_t frames);
    int64_t GetFrames() const;
    // Shut-down; returns the exit code and prints the failed step, if any.
    int Apaga();

    const ResultadoArranque& GetResultado() const;
    // "+step" as each start-up step runs, "-step" as shut-down releases it.
    const std::vector<std::string>& GetTraza() const;
    // The main window, to post messages to (0 before it exists).
    HVentana GetVentana() const;

private:
    std::unique_ptr<Programa> p_;
};
