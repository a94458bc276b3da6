// Test helpers: temporary folders and running the game or the data builder as a child process.
#pragma once

#include <map>
#include <string>
#include <vector>

// A temporary folder removed with its contents at the end of the test.
class DirTemporal {
public:
    DirTemporal();
    ~DirTemporal();
    const std::string& Ruta() const { return ruta_; }
    std::string operator/(const std::string& nombre) const { return ruta_ + "/" + nombre; }

private:
    std::string ruta_;
};

struct ResultadoProceso {
    int codigo = -1;    // exit code, or 128 + signal
    std::string salida; // standard output and error together
};

// Runs a program with arguments in a folder with extra environment variables. A program still
// running after "segundosSenal" (when > 0) receives "senal"; after "segundosMax" it is killed.
ResultadoProceso EjecutaProceso(const std::string& programa, const std::vector<std::string>& args,
                                const std::string& dir, const std::map<std::string, std::string>& entorno,
                                double segundosSenal = 0, int senal = 15, double segundosMax = 60);

// Runs the data builder; true when it exits 0.
bool EjecutaDatos(const std::vector<std::string>& args);

// The environment of a game installed in "dir" with its output in dir/OUTPUT, headless
// (SDL's dummy video and audio drivers) unless the caller changes them.
std::map<std::string, std::string> EntornoJuego(const DirTemporal& dir);
// Writes the demo data into "dir" and returns the environment of a game installed there.
bool PreparaJuego(const DirTemporal& dir, std::map<std::string, std::string>& entorno);

std::string LeeFichero(const std::string& ruta);
bool EscribeFichero(const std::string& ruta, const std::string& contenido);
