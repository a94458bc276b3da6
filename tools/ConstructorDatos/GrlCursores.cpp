// The demo's cursor libraries (an image for every frame name of the cursor table and the
// magnifier's outline, for the ordinary and the console interface) and the quartermaster's
// library.
#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "Pantalla/AccionesInterfaz/GestorCursores.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Draws the two cursor libraries and the quartermaster's, and writes them in a single demo step.
// The cursor libraries come from one function, called with a side of 16 and of 24 pixels: it
// gathers the frame names from the cursor table, draws an arrow for each and adds the magnifier's
// outline. The quartermaster's library is one captioned panel. They share the same five colours,
// and these constants are positions in that table, so the two must change together.
enum : uint8_t { TRANSPARENTE = 0, NEGRO = 1, BLANCO = 2, AMARILLO = 3, ROJO = 4 };

PaletaGrl PaletaCursores(const char* nombre) {
    const uint8_t colores[][3] = {{0, 0, 0}, {8, 8, 8}, {250, 250, 250}, {250, 210, 40}, {220, 40, 30}};
    return PaletaGrlDeColores(nombre, colores, sizeof colores / sizeof colores[0]);
}

// An arrow with its tip at the hot spot; a not-possible cursor (its name starts with "N" and a
// capital) is red, and a frame's number shifts a mark along the shaft so that frames differ.
ImagenGrl Flecha(const std::string& nombre, int32_t lado) {
    ImagenGrl im;
    im.nombre = nombre;
    im.ancho = im.alto = lado;
    im.indices.assign(size_t(lado * lado), TRANSPARENTE);
    // The second letter must be a capital, so a name such as "Normal" does not count as
    // not-possible.
    const bool no = nombre.size() > 1 && (nombre[0] == 'N' || nombre[0] == 'n') && nombre[1] >= 'A' && nombre[1] <= 'Z';
    const uint8_t tinta = no ? uint8_t(ROJO) : nombre == "Flecha" ? uint8_t(BLANCO) : uint8_t(AMARILLO);
    // Row y fills columns 0 to y, a triangle with its tip at the top left. From two thirds of the
    // height down just three columns remain as the shaft: with side 16, rows 10 to 15.
    for (int32_t y = 0; y < lado; y++)
        for (int32_t x = 0; x <= y && x < lado; x++)
            if (y < lado * 2 / 3 || x < 3) im.indices[size_t(y * lado + x)] = x == 0 || x == y ? uint8_t(NEGRO) : tinta;
    // Digits are joined wherever they stand in the name; a name without digits gives 0.
    int32_t n = 0;
    for (char c : nombre)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    // The mark starts at row 2 because column 1 of row 1 is already black outline. With side 16 it
    // falls on rows 2 to 13, so numbers 12 apart share a row. The side must be greater than 4, or
    // the remainder would divide by zero.
    const int32_t marca = 2 + n % (lado - 4);
    im.indices[size_t(marca * lado + 1)] = NEGRO;
    return im;
}

ImagenGrl Contorno(int32_t lado) {
    ImagenGrl im;
    im.nombre = "CONTORNOLUPA";
    im.ancho = im.alto = lado;
    im.puntoX = im.puntoY = lado / 2;
    im.indices.assign(size_t(lado * lado), TRANSPARENTE);
    // Squared radii avoid a square root. For side 99 the centre is 49 and the ring spans radii 45
    // to 48, which on the middle row blackens columns 1 to 4 and 94 to 97.
    const int32_t c = lado / 2, r2 = (c - 1) * (c - 1), r1 = (c - 4) * (c - 4);
    for (int32_t y = 0; y < lado; y++)
        for (int32_t x = 0; x < lado; x++) {
            const int32_t d = (x - c) * (x - c) + (y - c) * (y - c);
            if (d <= r2 && d >= r1) im.indices[size_t(y * lado + x)] = NEGRO;
        }
    return im;
}

std::vector<uint8_t> GrlCursores(const char* paleta, int32_t lado) {
    // The set keeps one image per name even when several cursors share a frame.
    std::set<std::string> nombres;
    // A cursor without frames is skipped, and an entry with a null name ends each list.
    for (int32_t i = 0; i < kNumCursores; i++)
        for (const FotogramaCursor* f = g_TablaCursores[i].primero; f && f->nombre; f++) nombres.insert(f->nombre);
    std::vector<ImagenGrl> imagenes;
    for (const std::string& n : nombres) imagenes.push_back(Flecha(n, lado));
    // The outline stays at 99 pixels whatever the arrows' side.
    imagenes.push_back(Contorno(99));
    return EscribeGrl({PaletaCursores(paleta)}, imagenes);
}

std::vector<uint8_t> GrlIntendencia() {
    ImagenGrl im = MarcoGrl("INTENDENCIA", 320, 200, AMARILLO, NEGRO, 2);
    EscribeTextoGrl(im, "INTENDENCIA", NEGRO, 2, 0, 0);
    return EscribeGrl({PaletaCursores("Intendencia")}, {im});
}

int PasoCursores(const std::string& dir) {
    const std::vector<uint8_t> cursores = GrlCursores("Cursores", 16);
    const std::vector<uint8_t> consola = GrlCursores("CursoresConsola", 24);
    const std::vector<uint8_t> intendencia = GrlIntendencia();
    bool ok = EscribeFicheroDatos(dir + "/DATA/INTERFAZ/CURSORES.GRL", cursores.data(), cursores.size());
    // The write stands before "&& ok" so that it still runs after an earlier failure.
    ok = EscribeFicheroDatos(dir + "/DATA/INTERFAZ/CURSORESCONSOLA.GRL", consola.data(), consola.size()) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/INTENDENCIA/Intendencia.grl", intendencia.data(), intendencia.size()) && ok;
    return ok ? 0 : 1;
}

const bool g_paso = RegistraPasoDemo({"cursors and quartermaster", 51, PasoCursores});

} // namespace
