// Fuzz target: a face's 3D head and its aspect file (.FAC) of arbitrary bytes, loaded as a face
// loads them, then every aspect chosen and its animations looked up. The input is the head's
// length (4 bytes, little-endian), the head's bytes, then the aspect file.
#include "Pantalla/Caras/AspectosRetrato.h"
#include "Plataforma/Rutas.h"
#include "utils/GestorFicheros.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// An install folder of its own with DATA\ANIMS\ABI, the file manager and the reader on it, made once.
const std::string& Carpeta() {
    static const std::string carpeta = [] {
        char plantilla[] = "/tmp/kstv2-fuzz-aspectos-XXXXXX";
        const char* d = mkdtemp(plantilla);
        std::string c = d ? d : "/tmp";
        for (const char* sub : {"/DATA", "/DATA/ANIMS", "/DATA/ANIMS/ABI"}) mkdir((c + sub).c_str(), 0700);
        PlataformaSetDirInstalacion(c);
        g_GestorFicheros = new GestorFicheros;
        g_GestorFicheros->SetDirectorio((c + "/").c_str());
        g_ParserMsb = new ParserMsb;
        g_ParserMsb->Init();
        g_Opciones = new Opciones;
        g_Opciones->caras3D = true;
        return c;
    }();
    return carpeta;
}

bool Escribe(const std::string& ruta, const uint8_t* datos, size_t tamano) {
    std::FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f) return false;
    const bool ok = tamano == 0 || std::fwrite(datos, 1, tamano, f) == tamano;
    return std::fclose(f) == 0 && ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string& c = Carpeta();
    size_t cabeza = 0;
    if (tamano >= 4) {
        cabeza = size_t(datos[0]) | size_t(datos[1]) << 8 | size_t(datos[2]) << 16 | size_t(datos[3]) << 24;
        datos += 4;
        tamano -= 4;
    }
    if (cabeza > tamano) cabeza = tamano;
    if (!Escribe(c + "/DATA/ANIMS/ABI/CARA.ABI", datos, cabeza) ||
        !Escribe(c + "/DATA/ANIMS/CARA.FAC", datos + cabeza, tamano - cabeza))
        return 0;
    AspectosRetrato a;
    a.Load("DATA\\ANIMS\\ABI\\CARA.ABI", nullptr);
    const size_t tabla = a.GetTraducciones().size();
    for (int32_t i = 0; i < AspectosRetrato::kNumAspectos; ++i) {
        const int32_t base = a.GetBaseAspecto(i);
        // A section the table does not hold whole would be read past its end when drawn.
        if (base >= 0 && size_t(base) + size_t(a.GetNumMaterialesTabla()) > tabla) std::abort();
        a.SetAspecto(i);
        a.SetAspectoPorNombre(AspectosRetrato::kNombresAspecto[i]);
    }
    for (uint32_t i = 0; i < a.GetNumAnimaciones() && i < 8; ++i) a.GetNumFrames(i);
    a.FindAnimacion("HABLA");
    a.GetNumFrames("HABLA");
    a.Libera();
    return 0;
}
