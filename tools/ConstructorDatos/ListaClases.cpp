// "kstv2datos clases FILE": every class the class registries hold, one "REGISTRY NAME" line each,
// for the census that compares them with the classes the documented runs make.
#include "ConstructorDatos/Ordenes.h"
#include "Juego/Registros/RegistrosClases.h"

#include <cstdio>
#include <string>

namespace {

int OrdenClases(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos clases FILE\n");
        return 2;
    }
    std::string texto;
    for (const std::string& l : ListaClasesRegistradas()) texto += l + "\n";
    return EscribeFicheroDatos(argv[0], texto) ? 0 : 1;
}

const bool g_orden =
    RegistraOrdenDatos({"clases", "FILE: lists every registered class as \"REGISTRY NAME\" lines", OrdenClases});

} // namespace
