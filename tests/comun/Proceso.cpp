// Test helpers.
#include "comun/Proceso.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Runs programs as child processes for the tests, inside throwaway folders, and picks apart what
// they write. Lanza forks the child with its output on a pipe; EjecutaProceso follows it to its
// end in one call, while ProcesoHijo hands control back so a test can wait for a text or send a
// signal midway. Both poll every 5 ms and keep emptying the pipe, because a child blocks once it
// is full. The demo data is built once per test process and then copied into each folder that asks
// for it.
DirTemporal::DirTemporal() {
    std::string plantilla = (std::filesystem::temp_directory_path() / "kstvtestXXXXXX").string();
    // mkdtemp writes the final name over the six X's, so it needs a writable copy that ends in a
    // zero.
    std::vector<char> buf(plantilla.begin(), plantilla.end());
    buf.push_back(0);
    ruta_ = ::mkdtemp(buf.data()) ? buf.data() : "/tmp";
}

DirTemporal::~DirTemporal() {
    std::error_code ec;
    std::filesystem::remove_all(ruta_, ec);
}

namespace {

// Forks the program with its output and errors on the pipe; the parent keeps the read end, non-blocking.
pid_t Lanza(const std::string& programa, const std::vector<std::string>& args, const std::string& dir,
            const std::map<std::string, std::string>& entorno, const int tubo[2]) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(tubo[1], 1);
        ::dup2(tubo[1], 2);
        ::close(tubo[0]);
        ::close(tubo[1]);
        // The folder changes before the exec, so a relative program path is resolved from "dir".
        // Exit code 126 means that the folder could not be entered, 127 that the program could not
        // be run. _exit skips the exit handlers inherited from the test process.
        if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(126);
        // The child inherits the test's whole environment; these entries are added to it and
        // replace variables of the same name.
        for (const auto& [k, v] : entorno) ::setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(programa.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(programa.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(tubo[1]);
    ::fcntl(tubo[0], F_SETFL, O_NONBLOCK);
    return pid;
}

} // namespace

// Each pass empties the pipe, asks without blocking whether the child has ended, and only then
// looks at the two time limits. When no pipe can be made, the result keeps code -1 and no output.
ResultadoProceso EjecutaProceso(const std::string& programa, const std::vector<std::string>& args,
                                const std::string& dir, const std::map<std::string, std::string>& entorno,
                                double segundosSenal, int senal, double segundosMax) {
    ResultadoProceso r;
    int tubo[2];
    if (::pipe(tubo) != 0) return r;
    pid_t pid = Lanza(programa, args, dir, entorno, tubo);
    auto inicio = std::chrono::steady_clock::now();
    bool senalEnviada = false;
    int estado = 0;
    for (;;) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(tubo[0], buf, sizeof buf)) > 0) r.salida.append(buf, size_t(n));
        pid_t w = ::waitpid(pid, &estado, WNOHANG);
        if (w == pid) break;
        double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        // The signal goes out once, so a program that takes time to close is not interrupted
        // again; "segundosSenal" of 0 sends none.
        if (segundosSenal > 0 && !senalEnviada && t >= segundosSenal) {
            ::kill(pid, senal);
            senalEnviada = true;
        }
        // After the kill the loop goes on until waitpid collects the child, which is what fills
        // "estado".
        if (t >= segundosMax) ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The child may have written between the last read and its end, so the pipe is emptied once
    // more.
    char buf[4096];
    ssize_t n;
    while ((n = ::read(tubo[0], buf, sizeof buf)) > 0) r.salida.append(buf, size_t(n));
    ::close(tubo[0]);
    // A normal exit gives its own code; a death by signal gives 128 plus its number, so SIGKILL
    // (9) reads as 137.
    r.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    return r;
}

ResultadoProceso EjecutaJuegoInvisible(const std::vector<std::string>& args, const std::string& dir,
                                       const std::map<std::string, std::string>& entorno, double segundosSenal,
                                       int senal, double segundosMax) {
    std::vector<std::string> todos = {"-Invisible"};
    todos.insert(todos.end(), args.begin(), args.end());
    return EjecutaProceso(KSTV_BINARIO, todos, dir, entorno, segundosSenal, senal, segundosMax);
}

ProcesoHijo::ProcesoHijo(const std::string& programa, const std::vector<std::string>& args, const std::string& dir,
                         const std::map<std::string, std::string>& entorno) {
    int tubo[2];
    if (::pipe(tubo) != 0) {
        // With no child, pid_ stays -1, and kill on -1 would signal every process the user may
        // reach. Marking the end here keeps Senal and the destructor from doing so; a failed fork
        // below is treated alike.
        terminado_ = true;
        return;
    }
    pid_ = Lanza(programa, args, dir, entorno, tubo);
    tubo_ = tubo[0];
    if (pid_ < 0) terminado_ = true;
}

// The kill alone would leave a zombie; Termina then collects the process before the pipe is
// closed.
ProcesoHijo::~ProcesoHijo() {
    if (!terminado_) {
        ::kill(pid_, SIGKILL);
        Termina();
    }
    if (tubo_ >= 0) ::close(tubo_);
}

// Takes what is in the pipe now and returns without waiting, since the read end is non-blocking.
void ProcesoHijo::Lee() {
    char buf[4096];
    ssize_t n;
    while (tubo_ >= 0 && (n = ::read(tubo_, buf, sizeof buf)) > 0) r_.salida.append(buf, size_t(n));
}

// This is where the child is collected, its exit code stored and its last output read. Once that
// is done the system may give the pid to another process, so terminado_ bars any further waitpid
// or kill on it.
bool ProcesoHijo::Vivo() {
    if (terminado_) return false;
    int estado = 0;
    if (::waitpid(pid_, &estado, WNOHANG) != pid_) return true;
    terminado_ = true;
    r_.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    Lee();
    return false;
}

bool ProcesoHijo::EsperaTexto(const std::string& texto, double segundosMax) {
    auto inicio = std::chrono::steady_clock::now();
    for (;;) {
        Lee();
        if (r_.salida.find(texto) != std::string::npos) return true;
        // Vivo reads the remaining output when it finds the child ended, so a text written just
        // before the exit is still found by this second search.
        if (!Vivo()) return r_.salida.find(texto) != std::string::npos;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() >= segundosMax)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void ProcesoHijo::Senal(int senal) {
    // A child that has ended but is not yet collected still holds its pid, so a signal sent then
    // reaches no other process.
    if (!terminado_) ::kill(pid_, senal);
}

// Can be called again after the end: Vivo is then false at once and the same stored result is
// returned. The output includes what EsperaTexto had already read.
ResultadoProceso ProcesoHijo::Termina(double segundosMax) {
    auto inicio = std::chrono::steady_clock::now();
    bool matado = false;
    while (Vivo()) {
        Lee();
        if (!matado &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() >= segundosMax) {
            ::kill(pid_, SIGKILL);
            matado = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return r_;
}

// The map is taken by value, so the caller's environment does not change; an earlier KSTV2_LISTO
// is replaced.
std::map<std::string, std::string> ConAvisoListo(std::map<std::string, std::string> entorno, int frames) {
    entorno["KSTV2_LISTO"] = std::to_string(frames);
    return entorno;
}

ResultadoProceso EjecutaHastaListo(const std::vector<std::string>& args, const std::string& dir,
                                   const std::map<std::string, std::string>& entorno, int frames, int senal) {
    ProcesoHijo p(KSTV_BINARIO, args, dir, ConAvisoListo(entorno, frames));
    // The answer is not needed: if the game has ended, Senal does nothing, and if the wait ran
    // out, the signal is sent anyway.
    p.EsperaTexto(kLineaListo);
    p.Senal(senal);
    return p.Termina();
}

namespace {

// On failure the builder's whole output goes to stderr, as the callers only get a bool. Reaching
// the 900 second limit counts as failure too, with code 137.
bool CorreDatos(const std::vector<std::string>& args) {
    // Generous bound: the builder runs slowly under the sanitizers on a loaded machine.
    ResultadoProceso r = EjecutaProceso(KSTV_DATOS, args, "", {}, 0, 15, 900);
    if (r.codigo != 0) {
        std::fprintf(stderr, "the data builder failed (%d):\n%s\n", r.codigo, r.salida.c_str());
        return false;
    }
    return true;
}

struct Demo {
    DirTemporal dir;
    // The process that built the demo. A forked child inherits the exit handler and compares this
    // pid with its own.
    pid_t duenio = ::getpid();
    bool ok = false;
};
Demo* g_Demo = nullptr;

// The demo as the builder writes it, once per test process: writing it takes seconds, a copy of
// it a tenth of one. Nothing but the copies reads it. It goes at the exit of the process that
// made it, not of a forked child that exits.
const DirTemporal* DemoOriginal() {
    // The static makes the build run once even when it fails: later calls get nullptr without
    // trying again.
    static const bool hecho = [] {
        g_Demo = new Demo;
        g_Demo->ok = CorreDatos({"demo", g_Demo->dir.Ruta()});
        std::atexit([] {
            if (!g_Demo || g_Demo->duenio != ::getpid()) return;
            delete g_Demo;
            g_Demo = nullptr;
        });
        return true;
    }();
    (void)hecho;
    return g_Demo && g_Demo->ok ? &g_Demo->dir : nullptr;
}

} // namespace

bool EjecutaDatos(const std::vector<std::string>& args) {
    // Only the exact form ("demo", DIR) is served from the copy; other arguments go straight to
    // the builder.
    if (args.size() != 2 || args[0] != "demo") return CorreDatos(args);
    const DirTemporal* original = DemoOriginal();
    if (!original) return false;
    std::error_code e;
    std::filesystem::create_directories(args[1], e);
    if (!e)
        std::filesystem::copy(
            original->Ruta(), args[1],
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, e);
    if (e) {
        std::fprintf(stderr, "the demo could not be copied to %s: %s\n", args[1].c_str(), e.message().c_str());
        return false;
    }
    // A game installed from the demo starts as one that has already timed the machine: its first
    // start would otherwise run the calibration mission before the menu. Its weather is off, so
    // that the pictures of the rainy harbour compare across runs, and so are the noise drawings.
    return EscribeFichero(args[1] + "/OUTPUT/KSTV2.CFG",
                          "[ .TIPOCPU 2 .PINTARSONIDOS 0 .QUARN [ .EFECTOS_ATMOSFERICOS 0 ] ]\r\n");
}

// A missing options file is no error for remove, so false means that the preparation or the
// deletion itself failed.
bool PreparaPrimerArranque(const DirTemporal& dir, std::map<std::string, std::string>& entorno) {
    if (!PreparaJuego(dir, entorno)) return false;
    std::error_code e;
    std::filesystem::remove(dir / "OUTPUT/KSTV2.CFG", e);
    return !e;
}

std::map<std::string, std::string> EntornoJuego(const DirTemporal& dir) {
    return {{"KSTV2_OUTPUT", dir / "OUTPUT"},
            {"KSTV2_DIRINS", dir.Ruta()},
            {"KSTV2_CONFIG", dir / "rutas.cfg"},
            {"SDL_VIDEODRIVER", "dummy"},
            {"SDL_AUDIODRIVER", "dummy"}};
}

// "entorno" is replaced, not extended: a test must add its own variables after this call.
bool PreparaJuego(const DirTemporal& dir, std::map<std::string, std::string>& entorno) {
    entorno = EntornoJuego(dir);
    return EjecutaDatos({"demo", dir.Ruta()});
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string LeeFichero(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::vector<std::string>> LineasTraza(const std::string& texto, const std::string& token) {
    return LineasInforme(texto, "", 1, token);
}

// Lines with fewer than three words or another second word are skipped, and words after the third
// are dropped: "120 EVENTO 5 x" gives "120 5".
std::vector<std::string> EventosTraza(const std::string& traza) {
    std::vector<std::string> r;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream p(l);
        std::string tick, que, codigo;
        if (p >> tick >> que >> codigo && que == "EVENTO") r.push_back(tick + " " + codigo);
    }
    return r;
}

std::vector<std::vector<std::string>> LineasInforme(const std::string& texto, const std::string& primera, size_t i,
                                                    const std::string& token) {
    std::vector<std::vector<std::string>> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) {
        std::vector<std::string> p;
        std::istringstream li(l);
        for (std::string w; li >> w;) p.push_back(w);
        // The size test comes first, so blank and short lines never index past their words. With i
        // = 1 and token "A", the line "7 A 3" is kept whole as three words.
        if (p.size() > i && p[i] == token && (primera.empty() || p[0] == primera)) r.push_back(p);
    }
    return r;
}

// Creates the folders on the way and replaces any earlier content. If the file cannot be opened,
// the stream stays in its failed state and the result is false.
bool EscribeFichero(const std::string& ruta, const std::string& contenido) {
    std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
    std::ofstream f(ruta, std::ios::binary);
    f << contenido;
    return bool(f);
}
