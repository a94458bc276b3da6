// The demo mission's scenario shortcut file: one drawn preview per scenario of PUERTO.
#include "ConstructorDatos/Ordenes.h"
#include "Pantalla/AtajoEscenarios/AtajosEscenario.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A preview of horizontal bands in the scenario's own hue, with a frame of the first palette entry.
AtajoEscenario PreviewDemo(const char* nombre, int tono) {
    AtajoEscenario a;
    a.nombre = a.nombreEscenario = nombre;
    for (int i = 0; i < 256; i++) {
        // tono picks the channel that rises at full strength: 0 red, 1 green, 2 blue. Entry 0
        // comes out black in each of the three, which is why the frame below, drawn with index 0,
        // is black.
        const int r = tono == 0 ? i : i / 3, g = tono == 1 ? i : i / 2, b = tono == 2 ? i : i / 4;
        a.paleta[i] = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
    a.pixeles.resize(size_t(kAnchoAtajo) * kAltoAtajo);
    for (int y = 0; y < kAltoAtajo; y++)
        for (int x = 0; x < kAnchoAtajo; x++) {
            const bool borde = x < 4 || y < 4 || x >= kAnchoAtajo - 4 || y >= kAltoAtajo - 4;
            // Indexes step by 12 every 12 rows and by 3 every 64 columns, above a base of 64 that
            // keeps them off the frame's entry. At x = 130, y = 30 it is 64 + 24 + 6 = 94.
            a.pixeles[size_t(y) * kAnchoAtajo + size_t(x)] = borde ? 0 : uint8_t(64 + (y / 12) * 12 + (x / 64) * 3);
        }
    return a;
}

std::vector<uint8_t> AteDemo() {
    // PUERTO1 is drawn in blue, PUERTO2 in green and PUERTO3 in red.
    return SaveAte({PreviewDemo("PUERTO1", 2), PreviewDemo("PUERTO2", 1), PreviewDemo("PUERTO3", 0)});
}

int EscribeDemo(const std::string& dir) {
    const std::vector<uint8_t> d = AteDemo();
    return EscribeFicheroDatos(dir + "/DATA/MISIONES/PUERTO/PUERTO.ATE", d.data(), d.size()) ? 0 : 1;
}

int OrdenAte(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos ate OUT.ATE\n");
        return 2;
    }
    const std::vector<uint8_t> d = AteDemo();
    return EscribeFicheroDatos(argv[0], d.data(), d.size()) ? 0 : 1;
}

const bool g_orden = RegistraOrdenDatos({"ate", "OUT.ATE: writes the demo mission's scenario shortcut file", OrdenAte});
const bool g_paso = RegistraPasoDemo({"scenario shortcuts", 59, EscribeDemo});

} // namespace
