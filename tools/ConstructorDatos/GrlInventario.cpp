// The demo's inventory window libraries.
#include "ConstructorDatos/GrlInventario.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "Juego/Bichos/TablasBicho.h"

#include <set>
#include <string>

namespace {

// Palette indices.
enum : uint8_t { TRANSPARENTE = 0, BORDE = 1, PANEL = 2, BOTON = 3, ACTIVO = 4, TEXTO = 5, ENCIMA = 6, FIJO = 7 };

PaletaGrl Paleta(const char* nombre) {
    const uint8_t colores[][3] = {{0, 0, 0},      {200, 180, 120}, {36, 44, 40},    {70, 84, 70},
                                  {150, 130, 60}, {255, 255, 255}, {100, 120, 100}, {90, 30, 30}};
    return PaletaGrlDeColores(nombre, colores, sizeof colores / sizeof colores[0]);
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
    // The icon shows its name without the leading C.
    return EscribeGrl({Paleta("Icono")}, {Caja(n, 50, 50, BOTON, n.size() > 1 ? n.c_str() + 1 : n.c_str())});
}
