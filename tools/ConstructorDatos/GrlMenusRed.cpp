// The demo's libraries of the network menus.
#include "ConstructorDatos/GrlMenusRed.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>

namespace {

// Draws the picture libraries of the network screens and saves them under DATA/MENUS as one step
// of building the demo. Each builder starts from a framed 640x480 background, paints the title and
// any resting buttons onto it, and passes it to EscribeGrl as the first image, with the
// highlighted buttons after it. The background must be finished before it is copied into that
// list. The constants below are pixel values that index the colour rows in Paleta.
enum : uint8_t { TRANSPARENTE = 0, BORDE = 1, FONDO = 2, TEXTO = 3 };

PaletaGrl Paleta() {
    // Rows follow the enum order: BORDE is 1 and takes {120, 150, 120}, which also serves as the
    // dim ink of resting captions.
    const uint8_t colores[][3] = {{0, 0, 0}, {120, 150, 120}, {18, 30, 26}, {235, 235, 235}};
    return PaletaGrlDeColores("Red", colores, sizeof colores / sizeof colores[0]);
}

// A button picture with its caption (the highlighted look: bright caption).
ImagenGrl BotonRed(const char* nombre, const char* texto, int32_t ancho = 180, uint8_t tinta = TEXTO) {
    ImagenGrl boton = MarcoGrl(nombre, ancho, 32, FONDO, BORDE, 1);
    EscribeTextoGrl(boton, texto, tinta, 2, 0, 0);
    return boton;
}

// The button's highlighted picture; its look at rest (dim caption) painted on the background at
// the button's place, since a graphic button draws itself only while highlighted.
ImagenGrl BotonRedEnFondo(ImagenGrl& fondo, const char* nombre, const char* texto, int32_t x, int32_t y,
                          int32_t ancho = 180) {
    // The pasted copy needs no name, as only its pixels are kept. It changes the caller's fondo,
    // so this call has to come before fondo is copied into an image list.
    PegaImagenGrl(fondo, BotonRed("", texto, ancho, BORDE), x, y);
    return BotonRed(nombre, texto, ancho);
}

int PasoMenusRed(const std::string& dir) {
    // The array's initialiser builds all five libraries in memory before the first file is
    // written.
    const struct {
        const char* fichero;
        std::vector<uint8_t> datos;
    } ficheros[] = {
        {"partidared.GRL", GrlPartidaRedDemo()}, {"missionsred.GRL", GrlMisionesRedDemo()},
        {"CONECION.GRL", GrlConexionDemo()},     {"SESSION.GRL", GrlSesionesDemo()},
        {"MULTIPLAYER.GRL", GrlVersusDemo()},
    };
    // The first failed write ends the step with 1; files written before it stay on disk.
    for (const auto& f : ficheros)
        if (!EscribeFicheroDatos(dir + "/DATA/MENUS/" + f.fichero, f.datos.data(), f.datos.size())) return 1;
    return 0;
}

const bool g_paso = RegistraPasoDemo({"network menu libraries", 33, PasoMenusRed});

} // namespace

std::vector<uint8_t> GrlPartidaRedDemo() {
    ImagenGrl fondo = MarcoGrl("partidared", 640, 480, FONDO, BORDE, 2);
    EscribeTextoGrl(fondo, "RED", TEXTO, 2, 0, -200);
    ImagenGrl start = BotonRedEnFondo(fondo, "start", "EMPEZAR", 224, 412);
    ImagenGrl cargar = BotonRedEnFondo(fondo, "quickload", "CARGAR", 471, 414, 150);
    // The list holds a copy of fondo, so from here on painting on fondo no longer changes the
    // library; later additions must go to imagenes[0].
    std::vector<ImagenGrl> imagenes = {fondo, start, cargar, MarcoGrl("BotonBarra", 15, 30, TEXTO, BORDE, 1)};
    // One face per squad character; the last two characters share "Cara_Tarvok".
    const char* caras[][2] = {{"Cara_Espia", "E"},         {"Cara_Ravevur", "RV"},   {"Cara_Comando", "C"},
                              {"Cara_Francotirador", "F"}, {"Cara_Conductor", "CD"}, {"Cara_Artificiero", "A"},
                              {"Cara_Lanchero", "L"},      {"Cara_Ratero", "R"},     {"Cara_Tarvok", "T"}};
    for (const auto& c : caras) {
        ImagenGrl cara = MarcoGrl(c[0], 64, 80, FONDO, BORDE, 2);
        EscribeTextoGrl(cara, c[1], TEXTO, 3, 0, 0);
        imagenes.push_back(cara);
    }
    // The faces at rest where the lobby places them: every network mission of the demo is PUERTO,
    // whose squad lists COMANDO, then ESPIA.
    const struct {
        const char* letra;
        int32_t x;
    } enReposo[] = {{"C", 49}, {"E", 126}};
    // Same size and letters as the lit Cara_Comando and Cara_Espia, but in BORDE ink. They span
    // columns 49 to 112 and 126 to 189, leaving 13 columns between them.
    for (const auto& r : enReposo) {
        ImagenGrl cara = MarcoGrl("", 64, 80, FONDO, BORDE, 2);
        EscribeTextoGrl(cara, r.letra, BORDE, 3, 0, 0);
        PegaImagenGrl(imagenes[0], cara, r.x, 137);
    }
    return EscribeGrl({Paleta()}, imagenes);
}

std::vector<uint8_t> GrlConexionDemo() {
    ImagenGrl fondo = MarcoGrl("CONECION", 640, 480, FONDO, BORDE, 2);
    EscribeTextoGrl(fondo, "CONEXI\xD3N", TEXTO, 2, 0, -200);
    ImagenGrl etiqueta = MarcoGrl("CONECION_SERVER_ADDR", 80, 24, FONDO, BORDE, 1);
    EscribeTextoGrl(etiqueta, "IP", TEXTO, 2, 0, 0);
    ImagenGrl start = BotonRedEnFondo(fondo, "START", "CONECTAR", 234, 422);
    return EscribeGrl({Paleta()}, {fondo, start, etiqueta});
}

std::vector<uint8_t> GrlSesionesDemo() {
    ImagenGrl fondo = MarcoGrl("SESSION", 640, 480, FONDO, BORDE, 2);
    EscribeTextoGrl(fondo, "SESIONES", TEXTO, 2, 0, -200);
    ImagenGrl unir = BotonRedEnFondo(fondo, "JOIN", "UNIRSE", 236, 424, 170);
    // CREATE covers columns 301 to 450 and REFRESH starts at 460, so their resting looks do not
    // overlap.
    ImagenGrl crear = BotonRedEnFondo(fondo, "CREATE", "CREAR", 301, 341, 150);
    ImagenGrl buscar = BotonRedEnFondo(fondo, "REFRESH", "BUSCAR", 460, 342, 150);
    return EscribeGrl({Paleta()}, {fondo, unir, crear, buscar});
}

std::vector<uint8_t> GrlVersusDemo() {
    ImagenGrl fondo = MarcoGrl("PARTIDA VERSUS", 640, 480, FONDO, BORDE, 2);
    EscribeTextoGrl(fondo, "VERSUS", TEXTO, 2, 0, -200);
    return EscribeGrl({Paleta()}, {fondo});
}

std::vector<uint8_t> GrlMisionesRedDemo() {
    ImagenGrl fondo = MarcoGrl("missionsred", 640, 480, FONDO, BORDE, 2);
    EscribeTextoGrl(fondo, "MISIONES EN RED", TEXTO, 2, 0, -200);
    // The partidared library also has an image named start; the two do not clash because each
    // builder fills its own file.
    ImagenGrl start = BotonRedEnFondo(fondo, "start", "EMPEZAR", 230, 405);
    return EscribeGrl({Paleta()}, {fondo, start});
}
