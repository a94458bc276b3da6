// Data files that cannot be used: one line naming the file and the reason.
#include "utils/AvisoFichero.h"

#include "Plataforma/RegistroSistema.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

void AvisaFichero(const char* fichero, const char* motivo) {
    static std::mutex mutex;
    static std::set<std::string> dichos;
    const std::string linea = std::string(fichero ? fichero : "") + ": " + (motivo ? motivo : "");
    {
        std::lock_guard<std::mutex> cierre(mutex);
        if (!dichos.insert(linea).second) return;
    }
    std::fprintf(stderr, "kstv2: %s\n", linea.c_str());
    PlataformaRegistraSistema(("kstv2: " + linea).c_str());
}
