// kstv2datos: the data builder. Writes every file format the game reads; tests make their fixtures
// with it and "make run" makes the demo data.
#include "ConstructorDatos/Ordenes.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: kstv2datos ORDER [ARGUMENTS...]\n\norders:\n");
        for (const OrdenDatos& o : GetOrdenesDatos()) std::printf("  %-10s %s\n", o.nombre, o.ayuda);
        return argc < 2 ? 2 : 0;
    }
    for (const OrdenDatos& o : GetOrdenesDatos()) {
        if (std::strcmp(argv[1], o.nombre) == 0) return o.ejecuta(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "kstv2datos: unknown order '%s' (try --help)\n", argv[1]);
    return 2;
}
