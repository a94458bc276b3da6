// The demo's libraries of the campaign road.
#include "ConstructorDatos/GrlMenusCampana.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Draws the picture libraries of the campaign screens from plain frames, fills and text, and
// writes them as GRL files. The public builders paint 640x480 backgrounds, add smaller named
// images where the screen needs them, and hand the list with a palette to EscribeGrl, which yields
// the file's bytes. The values below are pixel values that index the rows of Paleta, so both must
// keep the same order. PasoMenusCampana saves the five results below a directory; it is reached as
// a demo step or through the menuscampana order, both registered during static initialisation.
enum : uint8_t { TRANSPARENTE = 0, BORDE = 1, FONDO = 2, PANEL = 3, TEXTO = 4, LUZ = 5, ORO = 6 };

PaletaGrl Paleta(const char* nombre) {
    // Row n is the colour of pixel value n: ORO is 6, so it takes the seventh row, {220, 170, 40}.
    // A new colour needs its row at the position of its enum value; the count passed on follows
    // the array.
    const uint8_t colores[][3] = {{0, 0, 0},       {150, 140, 100}, {20, 26, 40},  {36, 44, 64},
                                  {235, 235, 235}, {255, 200, 80},  {220, 170, 40}};
    return PaletaGrlDeColores(nombre, colores, sizeof colores / sizeof colores[0]);
}

ImagenGrl Caja(const char* nombre, int32_t ancho, int32_t alto, const char* texto, uint8_t relleno = PANEL,
               uint8_t tinta = TEXTO, int32_t escala = 1) {
    ImagenGrl im = MarcoGrl(nombre, ancho, alto, relleno, BORDE, 1);
    // A null text leaves the plain framed box, which is how the medals, thumbs and thin rules are
    // made.
    if (texto) EscribeTextoGrl(im, texto, tinta, escala, 0, 0);
    return im;
}

// A full design-size picture with a title near its top.
ImagenGrl Fondo(const char* nombre, const char* titulo) {
    ImagenGrl im = MarcoGrl(nombre, 640, 480, FONDO, BORDE, 2);
    // The title goes on a separate strip and only its TEXTO pixels are copied, four rows lower:
    // strip row 20 lands on row 24, and the frame already drawn at the sides stays.
    ImagenGrl cabecera = MarcoGrl("", 640, 40, FONDO, FONDO, 0);
    EscribeTextoGrl(cabecera, titulo, TEXTO, 2, 0, 0);
    for (int32_t y = 0; y < 40; y++)
        for (int32_t x = 0; x < 640; x++) {
            const uint8_t c = cabecera.indices[size_t(y) * 640 + size_t(x)];
            if (c == TEXTO) im.indices[size_t(y + 4) * 640 + size_t(x)] = c;
        }
    return im;
}

int Escribe(const std::string& ruta, const std::vector<uint8_t>& grl) {
    return EscribeFicheroDatos(ruta, grl.data(), grl.size()) ? 0 : 1;
}

int PasoMenusCampana(const std::string& dir) {
    // A failed write does not stop the later ones: the result is 1 if at least one of the five
    // failed and 0 otherwise.
    int r = Escribe(dir + "/DATA/MENUS/PLAYERS.GRL", GrlJugadoresDemo());
    r |= Escribe(dir + "/DATA/MENUS/MISSIONS.GRL", GrlMisionesDemo());
    r |= Escribe(dir + "/DATA/MENUS/SCORE.GRL", GrlPuntosDemo());
    r |= Escribe(dir + "/DATA/MENUS/DECORATIONS.GRL", GrlDecoracionesDemo());
    r |= Escribe(dir + "/DATA/INTENDENCIA/INTENDENCIA_PLUS.GRL", GrlIntendenciaPlusDemo());
    return r;
}

int OrdenMenusCampana(int argc, char** argv) {
    // argv[0] is already the directory here, not a program name. Any other argument count gives 2,
    // distinct from the 1 of a failed write.
    if (argc != 1) return 2;
    return PasoMenusCampana(argv[0]);
}

const bool g_orden = RegistraOrdenDatos(
    {"menuscampana", "DIR: writes the demo's players, missions, score and mission-end libraries below DIR",
     OrdenMenusCampana});
const bool g_paso = RegistraPasoDemo({"campaign menu libraries", 32, PasoMenusCampana});

} // namespace

// A button's highlighted image, its resting look pasted into the background at (x, y).
void BotonConReposo(std::vector<ImagenGrl>& im, ImagenGrl& fondo, const char* nombre, int32_t ancho, int32_t alto,
                    const char* texto, int32_t escala, int32_t x, int32_t y) {
    // Both looks share size and caption and differ only in ink, so the highlight covers the
    // resting look exactly when shown at (x, y). That position reaches only the paste, not the
    // library image.
    PegaImagenGrl(fondo, Caja("", ancho, alto, texto, PANEL, TEXTO, escala), x, y);
    im.push_back(Caja(nombre, ancho, alto, texto, PANEL, LUZ, escala));
}

std::vector<uint8_t> GrlJugadoresDemo() {
    std::vector<ImagenGrl> im;
    ImagenGrl fondo = Fondo("PLAYERS", "JUGADORES");
    // The well of the profile list.
    PegaImagenGrl(fondo, MarcoGrl("", 300, 249, PANEL, BORDE, 1), 169, 82);
    // The highlighted images wait in their own list because each call still paints on fondo.
    // push_back copies fondo, so it must come after the last button; the background then stands
    // first in the library.
    std::vector<ImagenGrl> botones;
    BotonConReposo(botones, fondo, "accept", 172, 36, "ACEPTAR", 2, 234, 424);
    BotonConReposo(botones, fondo, "delete", 120, 24, "BORRAR", 1, 481, 91);
    BotonConReposo(botones, fondo, "new", 120, 24, "NUEVO", 1, 481, 119);
    BotonConReposo(botones, fondo, "edit", 120, 24, "EDITAR", 1, 481, 149);
    im.push_back(fondo);
    im.insert(im.end(), botones.begin(), botones.end());
    return EscribeGrl({Paleta("Jugadores")}, im);
}

std::vector<uint8_t> GrlMisionesDemo() {
    std::vector<ImagenGrl> im;
    // No heading of its own: the campaign screen's label "Missions" is its title.
    ImagenGrl fondo = Fondo("BackGround", "");
    // The well of the mission list, and the buttons at rest; the captions under the start and
    // saved-games buttons are thin rules, so that the button itself reads as the thing to click.
    PegaImagenGrl(fondo, MarcoGrl("", 566, 213, PANEL, BORDE, 1), 16, 68);
    std::vector<ImagenGrl> botones;
    BotonConReposo(botones, fondo, "Start2", 150, 20, "EMPEZAR", 1, 244, 420);
    BotonConReposo(botones, fondo, "Savedgames2", 150, 20, "PARTIDAS", 1, 60, 291);
    BotonConReposo(botones, fondo, "Decorations", 130, 20, "MEDALLAS", 1, 494, 431);
    im.push_back(fondo);
    im.insert(im.end(), botones.begin(), botones.end());
    // The literals are split because a hex escape takes in every hex digit after it: unsplit, the
    // first would be read as \xC1C followed by IL.
    const char* tabs[3][2] = {{"BotonFacil", "F\xC1"
                                             "CIL"},
                              {"BotonNormal", "NORMAL"},
                              {"BotonDificil", "DIF\xCD"
                                               "CIL"}};
    for (const auto& t : tabs) {
        im.push_back(Caja(t[0], 120, 20, t[1]));
        im.push_back(Caja((std::string(t[0]) + "2").c_str(), 120, 20, t[1], PANEL, LUZ));
    }
    im.push_back(Caja("Medalla", 24, 24, nullptr, ORO));
    im.push_back(Caja("Keyed", 100, 16, "CLAVE"));
    im.push_back(Caja("Missions", 210, 24, "MISIONES", PANEL, TEXTO, 2));
    im.push_back(Caja("Start", 150, 3, nullptr, BORDE));
    im.push_back(Caja("Savedgames", 150, 3, nullptr, BORDE));
    im.push_back(Caja("BotonV", 23, 30, nullptr, LUZ));
    // The mission file list's difficulty slider thumb.
    im.push_back(Caja("BotonBarra", 20, 30, nullptr, LUZ));
    for (int i = 1; i <= 10; i++) {
        // The longest results, UniRango10 and 10, take 11 and 3 bytes with their terminators, so
        // both buffers hold them.
        char nombre[16], texto[8];
        std::snprintf(nombre, sizeof nombre, "UniRango%d", i);
        std::snprintf(texto, sizeof texto, "%d", i);
        im.push_back(Caja(nombre, 40, 40, texto, ORO, TEXTO, 2));
    }
    return EscribeGrl({Paleta("Misiones")}, im);
}

// Writes a text with its left edge at x and its rows centred on y.
void Etiqueta(ImagenGrl& im, const char* texto, int32_t x, int32_t y) {
    ImagenGrl linea = MarcoGrl("", 640, 16, FONDO, FONDO, 0);
    EscribeTextoGrl(linea, texto, TEXTO, 1, 0, 0);
    // The text sits centred in the strip at 8 pixels a character, and dx moves its start to x.
    // Tiempo has 6 characters, so it starts at (640 - 48) / 2 = 296, and for x = 16 dx is -280.
    // strlen counts bytes, so each character must be a single byte.
    const int32_t dx = x - (640 - 8 * int32_t(std::strlen(texto))) / 2;
    for (int32_t fy = 0; fy < 16; fy++)
        for (int32_t fx = 0; fx < 640; fx++) {
            const int32_t px = fx + dx, py = y - 8 + fy;
            if (linea.indices[size_t(fy) * 640 + size_t(fx)] == TEXTO && px >= 0 && px < im.ancho && py >= 0 &&
                py < im.alto)
                im.indices[size_t(py) * size_t(im.ancho) + size_t(px)] = TEXTO;
        }
}

std::vector<uint8_t> GrlPuntosDemo() {
    std::vector<ImagenGrl> im;
    ImagenGrl puntos = Fondo("BackGroundPuntos", "PUNTUACI\xD3N");
    // The rating rows' names, left of their medals, and the names of the texts on the right.
    const struct {
        const char* texto;
        int32_t x, y;
    } etiquetas[] = {
        {"Tiempo", 16, 66},         {"Objetivos secundarios", 16, 101},
        {"Bajas", 16, 137},         {"Bajas sin disparar", 16, 192},
        {"Amordazados", 16, 248},   {"Da\xF1o recibido", 16, 283},
        {"Veces visto", 16, 321},   {"Escenarios visitados", 16, 358},
        {"Puntuaci\xF3n", 16, 395}, {"Tiempo", 465, 104},
        {"Dificultad", 465, 184},   {"Contador", 465, 264},
        {"Clave", 465, 344},
    };
    for (const auto& e : etiquetas) Etiqueta(puntos, e.texto, e.x, e.y);
    im.push_back(puntos);
    im.push_back(Fondo("BackGroundCondecoracion", "CONDECORACI\xD3N"));
    im.push_back(Caja("MEDALLA", 32, 32, nullptr, ORO));
    return EscribeGrl({Paleta("Puntos")}, im);
}

std::vector<uint8_t> GrlDecoracionesDemo() {
    std::vector<ImagenGrl> im;
    ImagenGrl fondo = Fondo("Fondo", "CONDECORACIONES");
    // The ten dark slots the lit image covers.
    for (int32_t fila = 0; fila < 2; fila++)
        for (int32_t col = 0; col < 5; col++) {
            // The last column starts at 47 + 114 * 4 = 503 and ends at pixel 590. These pixels are
            // written without a bounds check, so the slots must stay inside 640x480, and their
            // 88x66 size must match the Decoracion image below.
            const int32_t x0 = 47 + 114 * col, y0 = fila ? 267 : 74;
            for (int32_t y = y0; y < y0 + 66; y++)
                for (int32_t x = x0; x < x0 + 88; x++) fondo.indices[size_t(y) * 640 + size_t(x)] = PANEL;
        }
    im.push_back(fondo);
    im.push_back(Caja("Decoracion", 88, 66, nullptr, ORO));
    return EscribeGrl({Paleta("Decoraciones")}, im);
}

std::vector<uint8_t> GrlIntendenciaPlusDemo() {
    std::vector<ImagenGrl> im;
    im.push_back(Fondo("MISION_COMPLETA", "MISION CUMPLIDA"));
    im.push_back(Fondo("INTENDENCIA", "INTENDENCIA"));
    return EscribeGrl({Paleta("Intendencia")}, im);
}
