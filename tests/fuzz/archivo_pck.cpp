// Fuzz target: mounting an archive of any bytes, then finding and reading every entry it lists.
#include "utils/ArchivoPck.h"
#include "utils/Fichero.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// The archive is read from a file; one per process, removed at exit.
struct FicheroTemporal {
    // The process id in the name keeps fuzzers running side by side from overwriting each other's
    // archive.
    std::string ruta = "/tmp/kstv_fuzz_archivo_pck_" + std::to_string(::getpid()) + ".pck";
    ~FicheroTemporal() { std::remove(ruta.c_str()); }
};

const std::string& RutaTemporal() {
    static const FicheroTemporal fichero;
    return fichero.ruta;
}

// Walks the tree depth first, extending the path with a backslash per level, the separator Find is
// given.
void Recorre(ArchivoPck& pck, const DirectorioPck& dir, const std::string& prefijo) {
    std::string base = prefijo + dir.nombre + "\\";
    for (const EntradaPck& e : dir.ficheros) {
        const EntradaPck* hallada = pck.Find((base + e.nombre).c_str());
        // The entry Find returns is read in preference to the listed one, which may differ if two
        // entries share a path; the listed one serves when Find returns null.
        const EntradaPck& x = hallada ? *hallada : e;
        FicheroPck f;
        f.Open(&pck, x.offset, x.tamano, 0);
        char linea[64];
        for (int i = 0; i < 4 && !f.IsEOF(); i++) f.ReadLine(linea, sizeof linea);
        // Leaves at most three bytes before the end, so the 8-byte read below asks for more than
        // remains.
        f.Seek(-3, Fichero::SEEK_FINAL);
        char resto[8];
        f.Read(resto, sizeof resto);
    }
    for (const DirectorioPck& sub : dir.subdirectorios) Recorre(pck, sub, base);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    std::FILE* f = std::fopen(RutaTemporal().c_str(), "wb");
    if (!f) return 0;
    if (tamano) std::fwrite(datos, 1, tamano, f);
    // Closing flushes the buffered bytes, which must reach the file before Open reads it by name.
    std::fclose(f);
    ArchivoPck pck;
    if (pck.Open(RutaTemporal().c_str()) == 0) {
        Recorre(pck, pck.GetRaiz(), "");
        pck.Find("DATA\\VAR.DAT");
        pck.Find("DATA\\FONTS\\FONT.CFG");
    }
    return 0;
}
