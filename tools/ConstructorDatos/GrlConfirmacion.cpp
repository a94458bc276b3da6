// The demo's confirmation pop-up library.
#include "ConstructorDatos/GrlConfirmacion.h"

#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "LibreriaGrafica/FuenteSistema8x16.h"

#include <cstring>
#include <string>

namespace {

// Palette indices.
enum : uint8_t { TRANSPARENTE = 0, BORDE = 1, PANEL = 2, BOTON = 3, BOTON_PULSADO = 4, TEXTO = 5, SOMBRA = 6 };

PaletaGrl Paleta() {
    PaletaGrl p;
    p.nombre = "Confirmacion";
    p.rgb.assign(256 * 3, 0);
    const uint8_t colores[][3] = {{0, 0, 0},       {200, 180, 120}, {40, 48, 64}, {90, 100, 130},
                                  {150, 130, 60},  {255, 255, 255}, {16, 16, 24}};
    for (size_t i = 0; i < sizeof colores / sizeof colores[0]; ++i) std::memcpy(&p.rgb[i * 3], colores[i], 3);
    return p;
}

ImagenGrl Rectangulo(const char* nombre, int32_t ancho, int32_t alto, uint8_t relleno) {
    ImagenGrl im;
    im.nombre = nombre;
    im.ancho = ancho;
    im.alto = alto;
    im.indices.assign(size_t(ancho) * size_t(alto), relleno);
    for (int32_t x = 0; x < ancho; ++x) {
        im.indices[size_t(x)] = BORDE;
        im.indices[size_t(alto - 1) * size_t(ancho) + size_t(x)] = BORDE;
    }
    for (int32_t y = 0; y < alto; ++y) {
        im.indices[size_t(y) * size_t(ancho)] = BORDE;
        im.indices[size_t(y) * size_t(ancho) + size_t(ancho - 1)] = BORDE;
    }
    return im;
}

// A caption in the built-in character set, centred.
void Escribe(ImagenGrl& im, const char* texto, int32_t dx, int32_t dy) {
    int32_t n = int32_t(std::strlen(texto));
    int32_t x0 = (im.ancho - n * 8) / 2 + dx, y0 = (im.alto - 16) / 2 + dy;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* g = FuenteSistema8x16 + uint8_t(texto[i]) * 16;
        for (int32_t fy = 0; fy < 16; ++fy)
            for (int32_t fx = 0; fx < 8; ++fx) {
                int32_t x = x0 + i * 8 + fx, y = y0 + fy;
                if ((g[fy] & (0x80 >> fx)) && x >= 0 && x < im.ancho && y >= 0 && y < im.alto)
                    im.indices[size_t(y) * size_t(im.ancho) + size_t(x)] = TEXTO;
            }
    }
}

ImagenGrl Boton(const std::string& nombre, const char* texto, bool pulsado) {
    ImagenGrl im = Rectangulo(nombre.c_str(), 72, 28, pulsado ? BOTON_PULSADO : BOTON);
    // A pressed button shows its caption one pixel lower and to the right.
    Escribe(im, texto, pulsado ? 1 : 0, pulsado ? 1 : 0);
    return im;
}

int PasoConfirmacion(const std::string& dir) {
    std::vector<uint8_t> grl = GrlConfirmacionDemo();
    return EscribeFicheroDatos(dir + "/DATA/MENUS/CONFIRMACION.GRL", grl.data(), grl.size()) ? 0 : 1;
}

const bool g_pasoConfirmacion = RegistraPasoDemo({"confirmation pop-up", 30, PasoConfirmacion});

} // namespace

std::vector<uint8_t> GrlConfirmacionDemo() {
    std::vector<ImagenGrl> imagenes;
    ImagenGrl fondo = Rectangulo("VEntanaPopUp", 320, 130, PANEL);
    // A shadowed second border inside the first.
    for (int32_t x = 2; x < fondo.ancho - 2; ++x) fondo.indices[size_t(2) * size_t(fondo.ancho) + size_t(x)] = SOMBRA;
    imagenes.push_back(fondo);
    const struct {
        const char* nombre;
        const char* texto;
    } botones[] = {{"Yes", "Yes"}, {"No", "No"}, {"Ok", "OK"}};
    for (const auto& b : botones) {
        imagenes.push_back(Boton(std::string(b.nombre) + "1", b.texto, false));
        imagenes.push_back(Boton(std::string(b.nombre) + "2", b.texto, true));
    }
    return EscribeGrl({Paleta()}, imagenes);
}
