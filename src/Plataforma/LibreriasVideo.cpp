// The video libraries opened with dlopen, each by the soname of the major version the program was
// built against, and closed when the last video is done with them.
#include "Plataforma/LibreriasVideo.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <string>

extern "C" {
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

namespace {

// The libraries a function comes from, dependencies first.
enum Libreria { avutil, swresample, swscale, avcodec, avformat, kNumLibrerias };

std::string Soname(const char* nombre, int mayor) {
    return "lib" + std::string(nombre) + ".so." + std::to_string(mayor);
}

LibreriasVideo g_funciones;
void* g_asas[kNumLibrerias] = {};
int32_t g_poseedores = 0;
bool g_fallo = false;
std::mutex g_cerrojo;

// Under AddressSanitizer a closed library stays mapped: the libraries these pull in (OpenMP, pixman)
// keep what they allocate on loading in their own data, and the leak check at exit sees those
// blocks as leaked once that data is unmapped, from a module it can no longer name.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kModoApertura = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
#else
constexpr int kModoApertura = RTLD_NOW | RTLD_LOCAL;
#endif

void Cierra() {
    g_funciones = LibreriasVideo();
    // Dependents first.
    for (int i = kNumLibrerias - 1; i >= 0; i--) {
        if (g_asas[i]) dlclose(g_asas[i]);
        g_asas[i] = nullptr;
    }
}

bool Abre() {
    const std::string sonames[kNumLibrerias] = {
        Soname("avutil", LIBAVUTIL_VERSION_MAJOR),     Soname("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
        Soname("swscale", LIBSWSCALE_VERSION_MAJOR),   Soname("avcodec", LIBAVCODEC_VERSION_MAJOR),
        Soname("avformat", LIBAVFORMAT_VERSION_MAJOR),
    };
    for (int i = 0; i < kNumLibrerias; i++) {
        g_asas[i] = dlopen(sonames[i].c_str(), kModoApertura);
        if (!g_asas[i]) {
            const char* e = dlerror();
            std::fprintf(stderr, "kstv2: videos cannot play: %s\n", e ? e : sonames[i].c_str());
            Cierra();
            return false;
        }
    }
    bool completas = true;
#define KSTV_BUSCA(libreria, nombre)                                                                                   \
    g_funciones.nombre = reinterpret_cast<decltype(g_funciones.nombre)>(dlsym(g_asas[libreria], #nombre));             \
    if (!g_funciones.nombre) {                                                                                         \
        std::fprintf(stderr, "kstv2: videos cannot play: %s lacks %s\n", sonames[libreria].c_str(), #nombre);          \
        completas = false;                                                                                             \
    }
    KSTV_FUNCIONES_VIDEO(KSTV_BUSCA)
#undef KSTV_BUSCA
    if (!completas) Cierra();
    return completas;
}

} // namespace

const LibreriasVideo* PlataformaAbreLibreriasVideo() {
    std::lock_guard<std::mutex> cerrojo(g_cerrojo);
    if (g_poseedores == 0) {
        if (g_fallo) return nullptr;
        if (!Abre()) {
            g_fallo = true;
            return nullptr;
        }
    }
    g_poseedores++;
    return &g_funciones;
}

void PlataformaCierraLibreriasVideo() {
    std::lock_guard<std::mutex> cerrojo(g_cerrojo);
    if (g_poseedores <= 0) return;
    if (--g_poseedores == 0) Cierra();
}

const LibreriasVideo* PlataformaLibreriasVideo() { return g_poseedores > 0 ? &g_funciones : nullptr; }

bool PlataformaLibreriasVideoAbiertas() { return g_poseedores > 0; }
