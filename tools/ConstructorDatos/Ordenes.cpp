// The order table, the demo builder and file writing.
#include "ConstructorDatos/Ordenes.h"

#include "Plataforma/Rutas.h"

#include <algorithm>
#include <cstdio>

namespace {

// Other files register from their static initialisers, whose order across files is not fixed; a
// local static is built on first use, so the table exists whichever comes first.
std::vector<OrdenDatos>& Ordenes() {
    static std::vector<OrdenDatos> ordenes;
    return ordenes;
}

std::vector<PasoDemo>& PasosDemo() {
    static std::vector<PasoDemo> pasos;
    return pasos;
}

// argv[0] is the folder, since main has already dropped the program and order names. Returns 2 for
// wrong usage, 1 for a failure.
int OrdenDemo(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos demo DIR\n");
        return 2;
    }
    std::string dir = argv[0];
    if (!PlataformaCreaDirectorios(dir)) {
        std::fprintf(stderr, "kstv2datos: cannot create %s\n", dir.c_str());
        return 1;
    }
    // Sorts a copy. Steps with equal orden, such as the two models at 58, keep their registration
    // order.
    std::vector<PasoDemo> pasos = PasosDemo();
    std::stable_sort(pasos.begin(), pasos.end(),
                     [](const PasoDemo& a, const PasoDemo& b) { return a.orden < b.orden; });
    for (const PasoDemo& p : pasos) {
        // The first failure ends the run; files from earlier steps stay on disk.
        if (p.ejecuta(dir) != 0) {
            std::fprintf(stderr, "kstv2datos: demo step '%s' failed\n", p.nombre);
            return 1;
        }
    }
    return 0;
}

const bool g_registrada = RegistraOrdenDatos({"demo", "DIR: writes the demo's data below DIR", OrdenDemo});

} // namespace

const std::vector<OrdenDatos>& GetOrdenesDatos() { return Ordenes(); }

bool RegistraOrdenDatos(const OrdenDatos& orden) {
    Ordenes().push_back(orden);
    return true;
}

bool RegistraPasoDemo(const PasoDemo& paso) {
    PasosDemo().push_back(paso);
    return true;
}

bool EscribeFicheroDatos(const std::string& ruta, const void* datos, size_t tamano) {
    size_t barra = ruta.find_last_of('/');
    // A file directly under the root has its slash at 0 and needs no folder made.
    if (barra != std::string::npos && barra > 0) PlataformaCreaDirectorios(ruta.substr(0, barra));
    std::FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(datos, 1, tamano, f) == tamano;
    // Closing comes first so that the file is closed even after a short write; an error while
    // flushing also counts as failure.
    return std::fclose(f) == 0 && ok;
}

bool EscribeFicheroDatos(const std::string& ruta, const std::string& texto) {
    return EscribeFicheroDatos(ruta, texto.data(), texto.size());
}
