// Test helpers: temporary folders and running the game or the data builder as a child process.
#pragma once

#include "utils/TextoUtf8.h"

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
                                double segundosSenal = 0, int senal = 15, double segundosMax = 600);
// The game run as above with "-Invisible" first: the enemy side sees and hears nobody, so the
// guards leave the walkers of a run alone.
ResultadoProceso EjecutaJuegoInvisible(const std::vector<std::string>& args, const std::string& dir,
                                       const std::map<std::string, std::string>& entorno, double segundosSenal = 0,
                                       int senal = 15, double segundosMax = 600);

// A child process the test talks to while it runs: it waits for what the program writes instead of
// guessing how long start-up takes on a loaded machine.
class ProcesoHijo {
public:
    ProcesoHijo(const std::string& programa, const std::vector<std::string>& args, const std::string& dir,
                const std::map<std::string, std::string>& entorno);
    ~ProcesoHijo(); // a process still running is killed
    ProcesoHijo(const ProcesoHijo&) = delete;
    ProcesoHijo& operator=(const ProcesoHijo&) = delete;

    // Waits until the output holds "texto"; false when the process ended or "segundosMax" passed first.
    bool EsperaTexto(const std::string& texto, double segundosMax = 120);
    void Senal(int senal);
    // Waits for the end, killing the process after "segundosMax".
    ResultadoProceso Termina(double segundosMax = 120);
    bool Vivo();

private:
    void Lee();
    int pid_ = -1;
    int tubo_ = -1;
    bool terminado_ = false;
    ResultadoProceso r_;
};

// The line the game writes after "frames" frames of its main loop when KSTV2_LISTO asks for it.
constexpr const char* kLineaListo = "kstv2: ready after";
// The game's environment plus KSTV2_LISTO=frames.
std::map<std::string, std::string> ConAvisoListo(std::map<std::string, std::string> entorno, int frames = 1);
// Runs the game until it has run "frames" frames of its main loop, then sends "senal" and waits for
// the end. A game that stops before (a failed start-up, another instance) is just waited for.
ResultadoProceso EjecutaHastaListo(const std::vector<std::string>& args, const std::string& dir,
                                   const std::map<std::string, std::string>& entorno, int frames = 1, int senal = 15);

// Runs the data builder; true when it exits 0. The demo ("demo", DIR) comes with an options file
// that holds only a calibration result, so that its first start shows the menu at once.
bool EjecutaDatos(const std::vector<std::string>& args);
// That options file: the middle machine class.
constexpr const char* kOpcionesCalibradas = "[ .TIPOCPU 2 ]\r\n";

// The environment of a game installed in "dir" with its output in dir/OUTPUT, headless
// (SDL's dummy video and audio drivers) unless the caller changes them.
std::map<std::string, std::string> EntornoJuego(const DirTemporal& dir);
// Writes the demo data into "dir" and returns the environment of a game installed there.
bool PreparaJuego(const DirTemporal& dir, std::map<std::string, std::string>& entorno);
// As PreparaJuego, without the options file: the game's first start, which times the machine.
bool PreparaPrimerArranque(const DirTemporal& dir, std::map<std::string, std::string>& entorno);

std::string LeeFichero(const std::string& ruta);

// The words of each line whose second word is "token": the entity's lines of a -Traza report.
std::vector<std::vector<std::string>> LineasTraza(const std::string& texto, const std::string& token);

// The mission events of a -TrazaMision file, "TICK CODE", in their order.
std::vector<std::string> EventosTraza(const std::string& traza);
// The words of each line whose word "i" is "token" and, unless "primera" is empty, whose first
// word is "primera": a kind of line of a report about one entity.
std::vector<std::vector<std::string>> LineasInforme(const std::string& texto, const std::string& primera, size_t i,
                                                    const std::string& token);
bool EscribeFichero(const std::string& ruta, const std::string& contenido);
