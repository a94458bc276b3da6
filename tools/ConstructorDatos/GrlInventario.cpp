// The demo's inventory window libraries.
#include "ConstructorDatos/GrlInventario.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "Juego/Bichos/TablasBicho.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace {

// Palette indices.
enum : uint8_t {
    TRANSPARENTE = 0,
    BORDE = 1,
    PANEL = 2,
    BOTON = 3,
    ACTIVO = 4,
    TEXTO = 5,
    ENCIMA = 6,
    FIJO = 7,
    ACERO = 8,
    BRILLO = 9,
    MADERA = 10,
    ROJO = 11,
    OSCURO = 12,
    CAJA = 13
};

PaletaGrl Paleta(const char* nombre) {
    const uint8_t colores[][3] = {{0, 0, 0},       {200, 180, 120}, {36, 44, 40}, {70, 84, 70},    {150, 130, 60},
                                  {255, 255, 255}, {100, 120, 100}, {90, 30, 30}, {150, 156, 164}, {225, 230, 236},
                                  {110, 66, 32},   {200, 28, 28},   {28, 30, 32}, {232, 226, 210}};
    return PaletaGrlDeColores(nombre, colores, sizeof colores / sizeof colores[0]);
}

ImagenGrl Lienzo(const char* nombre, int32_t ancho, int32_t alto) {
    ImagenGrl im;
    im.nombre = nombre;
    im.ancho = ancho, im.alto = alto;
    im.indices.assign(size_t(ancho) * size_t(alto), TRANSPARENTE);
    return im;
}

void Punto(ImagenGrl& im, int32_t x, int32_t y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < im.ancho && y < im.alto) im.indices[size_t(y) * size_t(im.ancho) + size_t(x)] = c;
}

void Rect(ImagenGrl& im, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c) {
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) Punto(im, x, y, c);
}

// An ellipse filled with "c" inside a ring of "borde" (cx, cy, rx, ry in pixels).
void Elipse(ImagenGrl& im, int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t c, uint8_t borde) {
    for (int32_t y = -ry; y <= ry; ++y)
        for (int32_t x = -rx; x <= rx; ++x) {
            const int64_t d = int64_t(x) * x * ry * ry + int64_t(y) * y * rx * rx, r = int64_t(rx) * rx * ry * ry;
            const int64_t dentro = int64_t(x) * x * (ry - 2) * (ry - 2) + int64_t(y) * y * (rx - 2) * (rx - 2);
            if (d > r) continue;
            Punto(im, cx + x, cy + y, dentro > int64_t(rx - 2) * (rx - 2) * (ry - 2) * (ry - 2) ? borde : c);
        }
}

// The knife, one cell wide and two high: a pointed blade over a guard and a riveted grip.
ImagenGrl IconoCuchillo(const char* nombre) {
    ImagenGrl im = Lienzo(nombre, 50, 100);
    for (int32_t y = 6; y < 62; ++y) {
        const int32_t medio = std::min(6, (y - 6) / 3);
        Rect(im, 25 - medio, y, 25 + medio + 1, y + 1, y < 14 ? BRILLO : ACERO);
        Punto(im, 25 - medio, y, OSCURO);
        Punto(im, 25, y, BRILLO);
    }
    Rect(im, 12, 62, 39, 67, OSCURO);
    Rect(im, 13, 63, 38, 66, ACERO);
    Rect(im, 20, 67, 31, 94, MADERA);
    Rect(im, 19, 67, 20, 94, OSCURO);
    Rect(im, 31, 67, 32, 94, OSCURO);
    for (int32_t y : {73, 81, 89}) Rect(im, 24, y, 27, y + 2, BRILLO);
    Rect(im, 18, 94, 33, 97, ACERO);
    return im;
}

// The mine detector, two cells wide and one high: the search disc on its shaft, the control box
// and the grip.
ImagenGrl IconoDetector(const char* nombre) {
    ImagenGrl im = Lienzo(nombre, 100, 50);
    Rect(im, 22, 22, 92, 26, ACERO);
    Rect(im, 22, 26, 92, 27, OSCURO);
    Elipse(im, 16, 30, 13, 8, OSCURO, ACERO);
    Rect(im, 56, 12, 76, 30, OSCURO);
    Rect(im, 58, 14, 74, 22, MADERA);
    Rect(im, 60, 24, 64, 28, ROJO);
    Rect(im, 84, 18, 96, 36, OSCURO);
    Rect(im, 86, 20, 94, 34, MADERA);
    return im;
}

// The first-aid kit, one cell: a white case with a handle and a red cross.
ImagenGrl IconoBotiquin(const char* nombre) {
    ImagenGrl im = Lienzo(nombre, 50, 50);
    Rect(im, 17, 2, 33, 5, OSCURO);
    Rect(im, 17, 5, 20, 9, OSCURO);
    Rect(im, 30, 5, 33, 9, OSCURO);
    Rect(im, 6, 8, 44, 38, OSCURO);
    Rect(im, 7, 9, 43, 37, CAJA);
    Rect(im, 21, 13, 29, 33, ROJO);
    Rect(im, 15, 19, 35, 27, ROJO);
    return im;
}

// The collectable, one cell: a gold medallion with a red stone, hung from a ring.
ImagenGrl IconoChichinabo(const char* nombre) {
    ImagenGrl im = Lienzo(nombre, 50, 50);
    Elipse(im, 25, 7, 4, 4, TRANSPARENTE, BORDE);
    Elipse(im, 25, 29, 17, 17, ACTIVO, BORDE);
    for (const auto& [x, y] : {std::pair{24, 15}, std::pair{24, 41}, std::pair{11, 28}, std::pair{37, 28}})
        Rect(im, x, y, x + 3, y + 3, BRILLO);
    Elipse(im, 25, 29, 7, 7, ROJO, OSCURO);
    Rect(im, 22, 26, 25, 29, BRILLO);
    return im;
}

ImagenGrl Caja(const std::string& nombre, int32_t ancho, int32_t alto, uint8_t relleno, const char* texto) {
    ImagenGrl im = MarcoGrl(nombre.c_str(), ancho, alto, relleno, BORDE, 1);
    if (texto && *texto) EscribeTextoGrl(im, texto, TEXTO, 1, 0, 0);
    return im;
}

// A corner piece: two 12-pixel strokes along the corner's edges.
ImagenGrl Esquina(const char* nombre, bool derecha, bool abajo) {
    ImagenGrl im;
    im.nombre = nombre;
    im.ancho = im.alto = 50;
    im.indices.assign(50 * 50, TRANSPARENTE);
    const int32_t x0 = derecha ? 38 : 0, y0 = abajo ? 38 : 0;
    const int32_t fila = abajo ? 48 : 0, columna = derecha ? 48 : 0;
    for (int32_t i = 0; i < 12; ++i)
        for (int32_t g = 0; g < 2; ++g) {
            im.indices[size_t(fila + g) * 50 + size_t(x0 + i)] = TEXTO;
            im.indices[size_t(y0 + i) * 50 + size_t(columna + g)] = TEXTO;
        }
    return im;
}

int PasoInventario(const std::string& dir) {
    const std::string carpeta = dir + "/DATA/INTERFAZ/";
    std::vector<uint8_t> grl = GrlInventarioDemo();
    if (!EscribeFicheroDatos(carpeta + "INVENTARIO.GRL", grl.data(), grl.size())) return 1;
    std::set<std::string> escritas;
    for (uint32_t g = 0; g < kNumGraficosCuad; ++g)
        for (const char* n : {NombreGraficoCuad(g), GetGraficoCuad(g)}) {
            if (!n || !*n || !escritas.insert(n).second) continue;
            std::vector<uint8_t> c = GrlCuadriculaDemo(n);
            if (!EscribeFicheroDatos(carpeta + n + ".GRL", c.data(), c.size())) return 1;
        }
    for (uint32_t i = 0; i < kNumIconosCuad; ++i) {
        const char* n = NombreIconoCuad(i);
        if (!n || !escritas.insert(n).second) continue;
        std::vector<uint8_t> c = GrlIconoDemo(n);
        if (!EscribeFicheroDatos(carpeta + n + ".GRL", c.data(), c.size())) return 1;
    }
    return 0;
}

const bool g_paso = RegistraPasoDemo({"inventory window", 52, PasoInventario});

} // namespace

std::vector<uint8_t> GrlInventarioDemo() {
    std::vector<ImagenGrl> imagenes;
    const struct {
        const char* nombre;
        const char* texto;
    } botones[] = {{"Intercambiar", "SWAP"}, {"Examinar", "EXAM"}, {"Salir", "EXIT"}, {"Usar", "USE"}};
    for (const auto& b : botones) {
        imagenes.push_back(Caja(b.nombre, 42, 40, BOTON, b.texto));
        imagenes.push_back(Caja(std::string(b.nombre) + "A", 42, 40, ACTIVO, b.texto));
        imagenes.push_back(Caja(std::string(b.nombre) + "I", 42, 40, ENCIMA, b.texto));
    }
    imagenes.push_back(Caja("CellCuadGrid", 50, 50, FIJO, ""));
    imagenes.push_back(Esquina("EsqSupI", false, false));
    imagenes.push_back(Esquina("EsqSupD", true, false));
    imagenes.push_back(Esquina("EsqInfI", false, true));
    imagenes.push_back(Esquina("EsqInfD", true, true));
    // The document parts: each marks its own third of the cell, so that they overlap into one.
    const struct {
        const char* nombre;
        const char* texto;
        int32_t y;
    } partes[] = {{"CDOCMAP", "M", 0}, {"CDOCREF", "R", 16}, {"CCODEBOOK", "C", 32}};
    for (const auto& p : partes) {
        ImagenGrl im;
        im.nombre = p.nombre;
        im.ancho = im.alto = 50;
        im.indices.assign(50 * 50, TRANSPARENTE);
        for (int32_t y = p.y + 1; y < p.y + 17; ++y)
            for (int32_t x = 1; x < 49; ++x) im.indices[size_t(y) * 50 + size_t(x)] = PANEL;
        EscribeTextoGrl(im, p.texto, TEXTO, 1, 0, p.y + 8 - 25);
        imagenes.push_back(im);
    }
    // The weapon cells: the first cell of a weapon's own grid.
    imagenes.push_back(Caja("Cuadfusil", 200, 50, PANEL, "RIFLE"));
    imagenes.push_back(Caja("Cuadpistola", 100, 50, PANEL, "PISTOL"));
    imagenes.push_back(Caja("Cuadbazooka", 200, 50, PANEL, "BAZOOKA"));
    return EscribeGrl({Paleta("Inventario")}, imagenes);
}

std::vector<uint8_t> GrlCuadriculaDemo(const char* nombre) {
    // Room for five columns and six rows past the 15 and 18 pixel margins.
    const std::string n = nombre ? nombre : "";
    const bool perro = n == "CUADPERR";
    ImagenGrl fondo = MarcoGrl(n.c_str(), perro ? 130 : 280, perro ? 130 : 330, PANEL, BORDE, 2);
    return EscribeGrl({Paleta("Cuadricula")}, {fondo});
}

std::vector<uint8_t> GrlIconoDemo(const char* nombre) {
    const std::string n = nombre ? nombre : "";
    // Pictures of their own for the squad's first tools and the collectable, each as large as the
    // item's cells.
    const struct {
        const char* nombre;
        ImagenGrl (*dibujo)(const char*);
    } dibujados[] = {{"CCUCHI", IconoCuchillo},
                     {"CDETEC", IconoDetector},
                     {"CMALETIN", IconoBotiquin},
                     {"CCHICHINABO", IconoChichinabo}};
    for (const auto& d : dibujados)
        if (n == d.nombre) return EscribeGrl({Paleta("Icono")}, {d.dibujo(d.nombre)});
    // Any other icon shows its name without the leading C.
    return EscribeGrl({Paleta("Icono")}, {Caja(n, 50, 50, BOTON, n.size() > 1 ? n.c_str() + 1 : n.c_str())});
}
