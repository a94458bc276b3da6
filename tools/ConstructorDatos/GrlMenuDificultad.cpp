// The demo's difficulty menu library and credits picture.
#include "ConstructorDatos/GrlMenuDificultad.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorManual.h"
#include "ConstructorDatos/Ordenes.h"
#include "LibreriaGrafica/FuenteSistema8x16.h"

#include <cstring>
#include <string>

namespace {

// Makes the difficulty menu library and the credits picture and writes both below a folder. The
// data order and the demo step end in the same function, the order merely taking the folder from
// its command line. The menu is drawn as palette-indexed images, whereas the credits page is
// painted straight into an RGB buffer and encoded as JPEG. These constants index the colour table
// in GrlDificultadDemo, so their order must match its rows.
enum : uint8_t { MD_TRANSPARENTE = 0, MD_BORDE = 1, MD_FONDO = 2, MD_PANEL = 3, MD_TEXTO = 4, MD_LUZ = 5 };

int EscribeDatosMenuDificultad(const std::string& ruta, const std::vector<uint8_t>& datos) {
    // Empty data counts as a failure and leaves the file untouched, since the write is then never
    // called.
    return !datos.empty() && EscribeFicheroDatos(ruta, datos.data(), datos.size()) ? 0 : 1;
}

int PasoMenuDificultad(const std::string& dir) {
    int r = EscribeDatosMenuDificultad(dir + "/DATA/MENUS/DIFICULTAD.GRL", GrlDificultadDemo());
    // Using |= lets the picture be written even if the library failed; the result is 1 if either
    // did.
    r |= EscribeDatosMenuDificultad(dir + "/DATA/CREDITOS/0.jpg", JpegCreditosDemo());
    return r;
}

int OrdenMenuDificultad(int argc, char** argv) {
    // argv[0] is DIR itself; any other argument count returns 2.
    if (argc != 1) return 2;
    return PasoMenuDificultad(argv[0]);
}

const bool g_ordenMenuDificultad = RegistraOrdenDatos(
    {"menudificultad", "DIR: writes the demo's difficulty menu library and credits picture below DIR",
     OrdenMenuDificultad});
const bool g_pasoMenuDificultad = RegistraPasoDemo({"difficulty menu and credits", 32, PasoMenuDificultad});

} // namespace

std::vector<uint8_t> GrlDificultadDemo() {
    const uint8_t colores[][3] = {{0, 0, 0},    {150, 140, 100}, {20, 26, 40},
                                  {36, 44, 64}, {235, 235, 235}, {255, 200, 80}};
    std::vector<ImagenGrl> im;
    ImagenGrl fondo = MarcoGrl("DIFICULTAD", 640, 480, MD_FONDO, MD_BORDE, 2);
    EscribeTextoGrl(fondo, "DIFICULTAD", MD_TEXTO, 2, 0, -200);
    im.push_back(fondo);
    // The literals are split because a hex escape takes in every hex digit that follows: unsplit,
    // the C of "CIL" would become part of \xC1 or \xCD.
    const char* botones[][2] = {{"easy", "F\xC1"
                                         "CIL"},
                                {"normal", "NORMAL"},
                                {"hard", "DIF\xCD"
                                         "CIL"}};
    for (const auto& b : botones) {
        // The buttons are separate images and are not pasted into the background, which carries
        // just the title.
        ImagenGrl boton = MarcoGrl(b[0], 286, 48, MD_PANEL, MD_BORDE, 1);
        EscribeTextoGrl(boton, b[1], MD_LUZ, 2, 0, 0);
        im.push_back(boton);
    }
    return EscribeGrl({PaletaGrlDeColores("Dificultad", colores, sizeof colores / sizeof colores[0])}, im);
}

std::vector<uint8_t> JpegCreditosDemo() {
    constexpr int32_t w = 640, h = 480;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    // A dark blue gradient with lighter bands, so each line of the picture differs.
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            uint8_t* p = &rgb[(size_t(y) * w + size_t(x)) * 3];
            // Bands are 40 rows high and alternate, the light ones starting at rows 0, 80, 160,
            // 240, 320 and 400: six, one per credits line.
            const bool banda = (y / 40) % 2 == 0 && x > 120 && x < 520;
            // The divisions keep each channel within a byte: at row 479 they give 49, 63 and,
            // outside a band, 99.
            p[0] = uint8_t(10 + y / 12);
            p[1] = uint8_t(16 + y / 10);
            p[2] = uint8_t(banda ? 120 : 40 + y / 8);
        }
    // One line of the credits in each light band, in white, twice the built-in set's size.
    const char* const lineas[] = {"KESTROVAN HD",
                                  "Programaci\xF3n: el equipo",
                                  "Gr\xE1"
                                  "ficos: el equipo",
                                  "Sonido: el equipo",
                                  "Misiones: el equipo",
                                  "Gracias por jugar"};
    for (size_t i = 0; i < sizeof lineas / sizeof lineas[0]; i++) {
        const char* t = lineas[i];
        // Each character is 16 pixels wide, so the 12 of the first line take 192 and start at
        // column 224. A line may have at most 40 characters, or x0 turns negative. The 4 centres
        // the 32-pixel text in its 40-row band.
        const int32_t n = int32_t(std::strlen(t)), x0 = (w - n * 16) / 2, y0 = int32_t(i) * 80 + 4;
        for (int32_t c = 0; c < n; c++) {
            // The cast matters where char is signed: \xF3 would otherwise be a negative offset.
            // Each glyph takes 16 bytes, one per row.
            const uint8_t* g = FuenteSistema1252 + uint8_t(t[c]) * 16;
            // Halving fy and fx draws each glyph dot as a 2 x 2 block. Bit 0x80 is the leftmost
            // dot, so fx 0 and 1 test 0x80, and 14 and 15 test 0x01.
            for (int32_t fy = 0; fy < 32; fy++)
                for (int32_t fx = 0; fx < 16; fx++)
                    if (g[fy / 2] & (0x80 >> (fx / 2))) {
                        uint8_t* p = &rgb[(size_t(y0 + fy) * w + size_t(x0 + c * 16 + fx)) * 3];
                        p[0] = p[1] = p[2] = 255;
                    }
        }
    }
    return EscribeJpeg(w, h, rgb);
}
