// The hot-air balloon: its wicker basket, the model its entity is drawn through (GLOBO.ANI over
// GLOBO.ABI), and its envelope, the flat animation GLOBO.AN2 the balloon shows above the basket
// (GLOBO.GRL): red and yellow gores on a round envelope narrowing to its mouth, and the four ropes
// down to the basket's corners.
#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Pieza = DescripcionFigura::Pieza;

// A basket 32 on a side and 26 high, its rim and corner posts darker, the burner's frame above it.
DescripcionFigura Cesta() {
    DescripcionFigura d;
    d.huesos = {"CESTA"};
    d.materiales = {"Mimbre", "Borde", "Quemador"};
    d.colores = {{{168, 120, 60}}, {{96, 62, 30}}, {{70, 70, 76}}};
    d.piezas = {Pieza{0, {0, 0, 0}, {16, 16, 26}, 0},    Pieza{0, {0, 0, 23}, {17, 17, 3}, 1},
                Pieza{0, {15, 15, 0}, {2, 2, 26}, 1},    Pieza{0, {-15, 15, 0}, {2, 2, 26}, 1},
                Pieza{0, {15, -15, 0}, {2, 2, 26}, 1},   Pieza{0, {-15, -15, 0}, {2, 2, 26}, 1},
                Pieza{0, {0, 0, 0}, {17, 17, 3}, 1},     Pieza{0, {15, 15, 26}, {1, 1, 46}, 1},
                Pieza{0, {-15, 15, 26}, {1, 1, 46}, 1},  Pieza{0, {15, -15, 26}, {1, 1, 46}, 1},
                Pieza{0, {-15, -15, 26}, {1, 1, 46}, 1}, Pieza{0, {0, 0, 68}, {6, 6, 5}, 2}};
    d.sombra = 20.0f;
    d.animaciones = {{"QUIETO", 1}};
    return d;
}

enum : uint8_t { VACIO = 0, ROJO, ROJO_SOMBRA, AMARILLO, AMARILLO_SOMBRA, CUERDA, BOCA };

// The envelope, 150 wide: a disc of radius 72 whose centre stands 132 above the mouth, narrowing
// below its middle to the mouth 28 wide; the image's point is 24 below the mouth (the entity's
// graphic height above the basket's floor, less the basket's rim), where the ropes end.
ImagenGrl Envoltura() {
    constexpr int kAncho = 150, kRadio = 72, kCentroX = 75;
    constexpr int kBoca = 28, kCentroY = 74, kBocaY = kCentroY + 132, kAlto = kBocaY + 26;
    ImagenGrl im;
    im.nombre = "GLOBO";
    im.ancho = kAncho;
    im.alto = kAlto;
    im.puntoX = kCentroX;
    im.puntoY = kBocaY + 24;
    im.indices.assign(size_t(kAncho * kAlto), VACIO);
    auto Pon = [&](int x, int y, uint8_t c) {
        if (x >= 0 && x < kAncho && y >= 0 && y < kAlto) im.indices[size_t(y * kAncho + x)] = c;
    };
    for (int y = 0; y <= kBocaY; ++y) {
        // The half width: the disc down to its middle, then a curve narrowing to the mouth.
        double medio;
        if (y <= kCentroY) {
            const double dy = double(kCentroY - y);
            medio = std::sqrt(std::max(0.0, double(kRadio * kRadio) - dy * dy));
        } else {
            const double t = double(y - kCentroY) / double(kBocaY - kCentroY);
            medio = kBoca / 2.0 + (kRadio - kBoca / 2.0) * std::cos(t * M_PI / 2.0);
        }
        for (int x = 0; x < kAncho; ++x) {
            const double dx = double(x) + 0.5 - kCentroX;
            if (std::fabs(dx) > medio) continue;
            // Eight gores across the visible face, alternately red and yellow, shaded on the right.
            const double u = std::asin(std::fmax(-1.0, std::fmin(1.0, dx / std::fmax(medio, 1.0))));
            const int gajo = int(std::floor((u + M_PI / 2.0) / (M_PI / 8.0)));
            const bool sombra = dx > medio * 0.45;
            const uint8_t c =
                uint8_t(gajo % 2 == 0 ? (sombra ? ROJO_SOMBRA : ROJO) : (sombra ? AMARILLO_SOMBRA : AMARILLO));
            Pon(x, y, y >= kBocaY - 3 ? uint8_t(BOCA) : c);
        }
    }
    // The ropes from the mouth's sides out to the basket's corners.
    for (int y = kBocaY + 1; y < kAlto; ++y) {
        const double t = double(y - kBocaY) / double(kAlto - kBocaY);
        const int abierto = int(std::lround(kBoca / 2.0 + 4.0 * t));
        for (int lado : {-1, 1}) {
            Pon(kCentroX + lado * abierto, y, CUERDA);
            Pon(kCentroX + lado * (abierto - 8), y, CUERDA);
        }
    }
    return im;
}

std::vector<uint8_t> GrlGlobo() {
    const uint8_t colores[][3] = {{0, 0, 0},      {214, 40, 34}, {150, 26, 24}, {246, 200, 40},
                                  {180, 140, 28}, {70, 52, 30},  {60, 40, 30}};
    return EscribeGrl({PaletaGrlDeColores("GLOBO", colores, sizeof colores / sizeof colores[0])}, {Envoltura()});
}

const char* const kAnimacionGlobo = "[ .LIBRERIA \"GLOBO.GRL\"\r\n"
                                    "  .SECUENCIAS ( [ .NOMBRE \"GLOBO\" .FRAMES ( ( \"GLOBO\" ) ) ] )\r\n"
                                    "]\r\n";

int EscribeGlobo(const std::string& dir) {
    const std::string carpeta = dir + "/DATA/ANIMS/";
    DescripcionRepresentacion r;
    r.figraf = "GLOBO.ABI";
    r.listas.push_back({"", {".SEC QUIETO .CICLICA 1"}});
    const std::vector<uint8_t> modelo = EscribeModelo(ModeloFigura(Cesta()));
    const std::vector<uint8_t> grl = GrlGlobo();
    const bool ok = EscribeFicheroDatos(carpeta + "GLOBO.ANI", TextoRepresentacion(r)) &&
                    EscribeFicheroDatos(carpeta + "ABI/GLOBO.ABI", modelo.data(), modelo.size()) &&
                    EscribeFicheroDatos(carpeta + "GRL/GLOBO.GRL", grl.data(), grl.size()) &&
                    EscribeFicheroDatos(carpeta + "GLOBO.AN2", kAnimacionGlobo);
    return ok ? 0 : 1;
}

const bool g_paso = RegistraPasoDemo({"balloon model and envelope", 58, EscribeGlobo});

} // namespace
