// The demo's main menu library.
#include "ConstructorDatos/GrlPrincipal.h"

#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "LibreriaGrafica/FuenteSistema8x16.h"

#include <cstring>
#include <string>

namespace {

// Palette indices: the "off" look is dim, the "on" look bright.
enum : uint8_t { TRANSPARENTE = 0, BORDE_OFF = 1, FONDO_OFF = 2, TEXTO_OFF = 3, BORDE_ON = 4, FONDO_ON = 5, TEXTO_ON = 6 };

PaletaGrl Paleta() {
    PaletaGrl p;
    p.nombre = "Principal";
    p.rgb.assign(256 * 3, 0);
    const uint8_t colores[][3] = {{0, 0, 0},     {90, 90, 110},  {24, 32, 56},   {170, 170, 180},
                                  {255, 200, 80}, {70, 60, 20}, {255, 255, 255}};
    for (size_t i = 0; i < sizeof colores / sizeof colores[0]; ++i) std::memcpy(&p.rgb[i * 3], colores[i], 3);
    return p;
}

// A framed box with its caption centred, each character of the built-in set drawn twice as large.
ImagenGrl Boton(const std::string& nombre, const char* texto, bool encendido) {
    const uint8_t borde = encendido ? BORDE_ON : BORDE_OFF, fondo = encendido ? FONDO_ON : FONDO_OFF,
                  tinta = encendido ? TEXTO_ON : TEXTO_OFF;
    ImagenGrl im;
    im.nombre = nombre;
    im.ancho = kAnchoBotonPrincipal;
    im.alto = kAltoBotonPrincipal;
    im.indices.assign(size_t(im.ancho) * size_t(im.alto), fondo);
    for (int32_t y = 0; y < im.alto; ++y)
        for (int32_t x = 0; x < im.ancho; ++x)
            if (x < 2 || y < 2 || x >= im.ancho - 2 || y >= im.alto - 2) im.indices[size_t(y) * size_t(im.ancho) + size_t(x)] = borde;
    const int32_t n = int32_t(std::strlen(texto));
    const int32_t x0 = (im.ancho - n * 16) / 2, y0 = (im.alto - 32) / 2;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* g = FuenteSistema8x16 + uint8_t(texto[i]) * 16;
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                int32_t px = x0 + i * 16 + x, py = y0 + y;
                if ((g[y / 2] & (0x80 >> (x / 2))) && px >= 0 && px < im.ancho && py >= 0 && py < im.alto)
                    im.indices[size_t(py) * size_t(im.ancho) + size_t(px)] = tinta;
            }
    }
    return im;
}

int PasoPrincipal(const std::string& dir) {
    std::vector<uint8_t> grl = GrlPrincipalDemo();
    return EscribeFicheroDatos(dir + "/DATA/MENUS/PRINCIPAL.GRL", grl.data(), grl.size()) ? 0 : 1;
}

int OrdenPrincipal(int argc, char** argv) {
    if (argc != 1) return 2;
    return PasoPrincipal(argv[0]);
}

const bool g_orden = RegistraOrdenDatos({"principal", "DIR: writes the demo's DATA/MENUS/PRINCIPAL.GRL below DIR", OrdenPrincipal});
const bool g_paso = RegistraPasoDemo({"main menu library", 31, PasoPrincipal});

} // namespace

std::vector<uint8_t> GrlPrincipalDemo() {
    const struct {
        const char* nombre;
        const char* texto;
    } botones[] = {{"sp", "UN JUGADOR"}, {"mp", "MULTIJUGADOR"}, {"op", "OPCIONES"}, {"cr", "CREDITOS"}, {"ex", "SALIR"}};
    std::vector<ImagenGrl> imagenes;
    for (const auto& b : botones) {
        imagenes.push_back(Boton(std::string(b.nombre) + "off", b.texto, false));
        imagenes.push_back(Boton(std::string(b.nombre) + "on", b.texto, true));
    }
    return EscribeGrl({Paleta()}, imagenes);
}
