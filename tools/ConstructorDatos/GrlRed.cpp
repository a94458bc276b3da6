// The demo's network game library (DATA\RED\Red.grl).
#include "ConstructorDatos/GrlRed.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>

namespace {

// Numbering starts at 1, so the frame's pixels never use palette entry 0.
enum : uint8_t { FONDO_RED = 1, BORDE_RED = 2 };

int PasoGrlRed(const std::string& dir) {
    std::vector<uint8_t> grl = GrlRedDemo();
    return EscribeFicheroDatos(dir + "/DATA/RED/Red.grl", grl.data(), grl.size()) ? 0 : 1;
}

// Registered during static initialisation, as a demo step alone with no command of its own.
const bool g_pasoGrlRed = RegistraPasoDemo({"network game library", 31, PasoGrlRed});

} // namespace

std::vector<uint8_t> GrlRedDemo() {
    // The black row holds entry 0, so that FONDO_RED and BORDE_RED fall on the second and third
    // rows.
    const uint8_t colores[][3] = {{0, 0, 0}, {24, 32, 48}, {180, 190, 210}};
    PaletaGrl paleta = PaletaGrlDeColores("Red", colores, sizeof colores / sizeof colores[0]);
    return EscribeGrl({paleta}, {MarcoGrl("VENTANA_POPUP", 280, 60, FONDO_RED, BORDE_RED, 1)});
}
