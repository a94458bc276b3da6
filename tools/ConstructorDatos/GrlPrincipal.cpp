// The demo's main menu library.
#include "ConstructorDatos/GrlPrincipal.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>

namespace {

// Palette indices: the "off" look is dim, the "on" look bright.
enum : uint8_t {
    TRANSPARENTE = 0,
    BORDE_OFF = 1,
    FONDO_OFF = 2,
    TEXTO_OFF = 3,
    BORDE_ON = 4,
    FONDO_ON = 5,
    TEXTO_ON = 6
};

PaletaGrl Paleta() {
    // Colours are picked by position, so the rows must keep the order of the enum above: BORDE_ON
    // is 4 and takes the fifth row, {255, 200, 80}. The count passed on follows the table's size.
    const uint8_t colores[][3] = {{0, 0, 0},      {90, 90, 110}, {24, 32, 56},   {170, 170, 180},
                                  {255, 200, 80}, {70, 60, 20},  {255, 255, 255}};
    return PaletaGrlDeColores("Principal", colores, sizeof colores / sizeof colores[0]);
}

// A framed box with its caption centred, each character of the built-in set drawn twice as large.
ImagenGrl Boton(const std::string& nombre, const char* texto, bool encendido) {
    ImagenGrl im = MarcoGrl(nombre.c_str(), kAnchoBotonPrincipal, kAltoBotonPrincipal, encendido ? FONDO_ON : FONDO_OFF,
                            encendido ? BORDE_ON : BORDE_OFF, 2);
    EscribeTextoGrl(im, texto, encendido ? TEXTO_ON : TEXTO_OFF, 2, 0, 0);
    return im;
}

int PasoPrincipal(const std::string& dir) {
    std::vector<uint8_t> grl = GrlPrincipalDemo();
    return EscribeFicheroDatos(dir + "/DATA/MENUS/PRINCIPAL.GRL", grl.data(), grl.size()) ? 0 : 1;
}

// Returns 2 unless the folder is the one argument given, otherwise the step's own result: 0 once
// the library is written, 1 when the write fails.
int OrdenPrincipal(int argc, char** argv) {
    if (argc != 1) return 2;
    return PasoPrincipal(argv[0]);
}

// The constant exists for its initialiser, which registers the command during static
// initialisation.
const bool g_orden =
    RegistraOrdenDatos({"principal", "DIR: writes the demo's DATA/MENUS/PRINCIPAL.GRL below DIR", OrdenPrincipal});
const bool g_paso = RegistraPasoDemo({"main menu library", 31, PasoPrincipal});

} // namespace

std::vector<uint8_t> GrlPrincipalDemo() {
    // The caption with \xC9 is split into two literals because a hex escape takes in every hex
    // digit that follows, and the D of "DITOS" is one.
    const struct {
        const char* nombre;
        const char* texto;
    } botones[] = {{"sp", "UN JUGADOR"},
                   {"mp", "MULTIJUGADOR"},
                   {"op", "OPCIONES"},
                   {"cr", "CR\xC9"
                          "DITOS"},
                   {"ex", "SALIR"}};
    std::vector<ImagenGrl> imagenes;
    for (const auto& b : botones) {
        // Both looks share a stem: "sp" gives "spoff" and then "spon", so five rows make ten
        // images.
        imagenes.push_back(Boton(std::string(b.nombre) + "off", b.texto, false));
        imagenes.push_back(Boton(std::string(b.nombre) + "on", b.texto, true));
    }
    return EscribeGrl({Paleta()}, imagenes);
}
