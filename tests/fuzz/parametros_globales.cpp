// Fuzz target: the global parameters (PARGLOBAL.DAT) of arbitrary bytes, read as the game reads
// them at start-up, then every named parameter read at each type.
#include "Plataforma/Rutas.h"
#include "utils/GestorFicheros.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// An install folder of its own with DATA, the file manager and the reader on it, made once.
const std::string& Carpeta() {
    static const std::string carpeta = [] {
        char plantilla[] = "/tmp/kstv2-fuzz-parglobal-XXXXXX";
        const char* d = mkdtemp(plantilla);
        std::string c = d ? d : "/tmp";
        mkdir((c + "/DATA").c_str(), 0700);
        PlataformaSetDirInstalacion(c);
        g_GestorFicheros = new GestorFicheros;
        g_GestorFicheros->SetDirectorio((c + "/").c_str());
        g_ParserMsb = new ParserMsb;
        g_ParserMsb->Init();
        return c;
    }();
    return carpeta;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    std::FILE* f = std::fopen((Carpeta() + "/DATA/PARGLOBAL.DAT").c_str(), "wb");
    if (!f) return 0;
    if (tamano) std::fwrite(datos, 1, tamano, f);
    std::fclose(f);
    ParametrosGlobales p;
    p.Reload();
    for (const ParametroNombrado& n : p.GetParametros()) {
        const std::string nombre = n.nombre;
        p.GetParametroInt(nombre.c_str(), 1);
        p.GetParametroFloat(nombre.c_str(), 1.0f);
        p.GetParametroBool(nombre.c_str(), true);
        p.GetParametroCadena(nombre.c_str(), "");
        p.FindParametro(nombre.c_str());
    }
    p.GetInt("JUEGO", "VERSION_DATOS", 0);
    p.GetRadiosRuido();
    p.Free();
    return 0;
}
