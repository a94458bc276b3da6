// kstv2capas RAIZ CAPA...: checks the includes of RAIZ/src against the layer table (see Capas.h);
// prints each fault with its file and line and exits 1 when there is any.
#include "CompruebaCapas/Capas.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kstv2capas ROOT LAYER...   (LAYER: name:Folder,Folder:below,below)\n");
        return 2;
    }
    std::vector<CapaPrograma> capas;
    for (int i = 2; i < argc; i++) {
        CapaPrograma c;
        if (!LeeCapa(argv[i], c)) {
            std::fprintf(stderr, "kstv2capas: bad layer \"%s\"\n", argv[i]);
            return 2;
        }
        capas.push_back(c);
    }
    std::vector<std::string> faltas = CompruebaCapas(argv[1], capas);
    for (const std::string& f : faltas) std::printf("%s\n", f.c_str());
    if (!faltas.empty()) {
        std::printf("%zu layer faults\n", faltas.size());
        return 1;
    }
    std::printf("layers: no include points up a layer\n");
    return 0;
}
