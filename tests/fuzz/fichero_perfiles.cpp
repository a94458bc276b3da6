// Fuzz target: a whole profiles file of arbitrary bytes, read as the game reads it at start-up, its
// profiles written back and read again.
#include "Menus/Perfiles.h"
#include "Plataforma/Rutas.h"
#include "utils/GestorFicheros.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of its own for the program's output, made once.
const std::string& Carpeta() {
    static const std::string carpeta = [] {
        char plantilla[] = "/tmp/kstv2-fuzz-perfiles-XXXXXX";
        const char* d = mkdtemp(plantilla);
        std::string c = d ? d : "/tmp";
        setenv("KSTV2_OUTPUT", (c + "/OUTPUT").c_str(), 1);
        PlataformaOlvidaDirOutput();
        PlataformaSetDirInstalacion(c);
        g_GestorFicheros = new GestorFicheros;
        g_GestorFicheros->SetDirectorio((c + "/").c_str());
        return c;
    }();
    return carpeta;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string ruta = Carpeta() + "/OUTPUT/PERFILES.DAT";
    std::string dir = Carpeta() + "/OUTPUT";
    mkdir(dir.c_str(), 0700);
    std::FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f) return 0;
    if (tamano) std::fwrite(datos, 1, tamano, f);
    std::fclose(f);
    Perfiles perfiles;
    if (perfiles.LoadFichero() != 2 && perfiles.GetNumPerfiles() > 0) {
        if (perfiles.Save() != 0) return 0;
        Perfiles otra;
        otra.LoadFichero();
    }
    return 0;
}
