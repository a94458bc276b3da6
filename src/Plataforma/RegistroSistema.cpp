// The system libraries' log: SDL's output function and the ALSA library's error handler.
#include "Plataforma/RegistroSistema.h"

#include "Plataforma/Rutas.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Gathers SDL's log messages and the ALSA library's error lines into one sink, a log file or a
// callback. PlataformaDesviaMensajesSistema installs both handlers once; each formats its message
// into a bounded line and passes it to PlataformaRegistraSistema. That function shares a mutex
// with PlataformaSetSalidaRegistro, so the sink cannot change while a line is being written. The
// file is opened by the first line that finds no callback set.
std::mutex g_mutex;
std::FILE* g_fichero = nullptr;
bool g_intentado = false;
SalidaRegistroSistema g_salida = nullptr;

const char* NombreCategoria(int categoria) {
    switch (categoria) {
        case SDL_LOG_CATEGORY_ERROR: return "error";
        case SDL_LOG_CATEGORY_SYSTEM: return "system";
        case SDL_LOG_CATEGORY_AUDIO: return "audio";
        case SDL_LOG_CATEGORY_VIDEO: return "video";
        case SDL_LOG_CATEGORY_RENDER: return "render";
        case SDL_LOG_CATEGORY_INPUT: return "input";
        default: return "other";
    }
}

void SalidaSdl(void*, int categoria, SDL_LogPriority, const char* mensaje) {
    char linea[1024];
    std::snprintf(linea, sizeof(linea), "SDL %s: %s", NombreCategoria(categoria), mensaje ? mensaje : "");
    PlataformaRegistraSistema(linea);
}

// The ALSA library's error handler type: file, line, function, error code, then a printf format.
using ManejadorAlsa = void (*)(const char*, int, const char*, int, const char*, ...);
using FijaManejadorAlsa = int (*)(ManejadorAlsa);
using TextoErrorAlsa = const char* (*)(int);

TextoErrorAlsa g_textoErrorAlsa = nullptr;

__attribute__((format(printf, 5, 6))) void ErrorAlsa(const char* fichero, int numLinea, const char* funcion, int error,
                                                     const char* formato, ...) {
    // Zeroed so that a null format leaves an empty text for the line built below.
    char texto[512] = {};
    if (formato) {
        va_list args;
        va_start(args, formato);
        std::vsnprintf(texto, sizeof(texto), formato, args);
        va_end(args);
    }
    // The cause is added for a non-zero code, and only if snd_strerror was found; otherwise the
    // line ends after the text.
    const char* causa = error && g_textoErrorAlsa ? g_textoErrorAlsa(error) : nullptr;
    char linea[1024];
    std::snprintf(linea, sizeof(linea), "ALSA lib %s:%d:(%s) %s%s%s", fichero ? fichero : "?", numLinea,
                  funcion ? funcion : "?", texto, causa ? ": " : "", causa ? causa : "");
    PlataformaRegistraSistema(linea);
}

// SDL loads the ALSA library only while it probes; loading it here first, and keeping it, keeps the
// handler in place for SDL's copy, which is the same library.
void DesviaAlsa() {
    // If the library cannot be loaded, SDL's log is still diverted and ALSA's handler is left
    // alone.
    void* biblioteca = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) return;
    auto fija = reinterpret_cast<FijaManejadorAlsa>(dlsym(biblioteca, "snd_lib_error_set_handler"));
    g_textoErrorAlsa = reinterpret_cast<TextoErrorAlsa>(dlsym(biblioteca, "snd_strerror"));
    if (fija) fija(ErrorAlsa);
}

} // namespace

void PlataformaDesviaMensajesSistema() {
    static std::once_flag una;
    std::call_once(una, [] {
        SDL_LogSetOutputFunction(SalidaSdl, nullptr);
        DesviaAlsa();
    });
}

std::string PlataformaRutaRegistro() { return PlataformaDirOutput() + "/KSTV2.LOG"; }

void PlataformaRegistraSistema(const char* linea) {
    std::lock_guard<std::mutex> cierre(g_mutex);
    // The callback runs with the mutex held, and std::mutex is not recursive: it must not log a
    // line or change the sink itself.
    if (g_salida) return g_salida(linea ? linea : "");
    if (!g_intentado) {
        // Set before opening, so a failed open is not tried again for each later line.
        g_intentado = true;
        g_fichero = std::fopen(PlataformaRutaRegistro().c_str(), "w");
    }
    if (!g_fichero) return;
    std::fprintf(g_fichero, "%s\n", linea ? linea : "");
    // Flushed line by line, so what was logged is already in the file if the program dies.
    std::fflush(g_fichero);
}

void PlataformaSetSalidaRegistro(SalidaRegistroSistema salida) {
    std::lock_guard<std::mutex> cierre(g_mutex);
    g_salida = salida;
}
