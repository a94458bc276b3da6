// The demo's libraries of the options screens: backgrounds with their captions, the hub's doors,
// the resolution arrows and the sliders' thumb; the keyboard configuration's background and reset
// button.
#include "ConstructorDatos/GrlOpciones.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>

namespace {

// Where the hub's video door shows, below the other doors of either layout.
constexpr int32_t kXVideo = 118, kYVideo = 348;

enum : uint8_t { OP_TRANSPARENTE = 0, OP_BORDE = 1, OP_FONDO = 2, OP_PANEL = 3, OP_TEXTO = 4, OP_LUZ = 5 };

const uint8_t kColores[][3] = {{0, 0, 0}, {150, 140, 100}, {20, 26, 40}, {36, 44, 64}, {235, 235, 235}, {255, 200, 80}};

PaletaGrl PaletaOpciones(const char* nombre) {
    return PaletaGrlDeColores(nombre, kColores, sizeof kColores / sizeof kColores[0]);
}

ImagenGrl Boton(const char* nombre, const char* texto, int32_t ancho) {
    ImagenGrl im = MarcoGrl(nombre, ancho, 32, OP_PANEL, OP_BORDE, 1);
    EscribeTextoGrl(im, texto, OP_LUZ, 2, 0, 0);
    return im;
}

// Pastes a framed box with a caption onto a background at (x, y).
void Recuadro(ImagenGrl& fondo, int32_t x, int32_t y, int32_t ancho, int32_t alto, const char* texto) {
    ImagenGrl caja = MarcoGrl("", ancho, alto, OP_PANEL, OP_BORDE, 1);
    if (texto) EscribeTextoGrl(caja, texto, OP_TEXTO, 1, 0, 0);
    for (int32_t j = 0; j < alto; j++)
        for (int32_t i = 0; i < ancho; i++)
            if (x + i >= 0 && x + i < fondo.ancho && y + j >= 0 && y + j < fondo.alto)
                fondo.indices[size_t(y + j) * size_t(fondo.ancho) + size_t(x + i)] =
                    caja.indices[size_t(j) * size_t(ancho) + size_t(i)];
}

// A background of the design size with its title near the top.
ImagenGrl Fondo(const char* nombre, const char* titulo) {
    ImagenGrl fondo = MarcoGrl(nombre, 640, 480, OP_FONDO, OP_BORDE, 2);
    EscribeTextoGrl(fondo, titulo, OP_TEXTO, 2, 0, -210);
    return fondo;
}

ImagenGrl FondoOpciones(const char* nombre) {
    ImagenGrl fondo = Fondo(nombre, "OPCIONES");
    // The resolution arrows and the box their text is centred in.
    Recuadro(fondo, 192, 129, 20, 18, "<");
    Recuadro(fondo, 429, 129, 20, 18, ">");
    Recuadro(fondo, 211, 126, 217, 22, nullptr);
    Recuadro(fondo, kXVideo, kYVideo, 200, 32, "VIDEO");
    return fondo;
}

// The video button is never placed and never drawn: its picture, the size of the design area, is
// opaque only over the VIDEO box of the backgrounds, where it is hit.
ImagenGrl BotonVideo() {
    ImagenGrl im = MarcoGrl("video", 640, 480, OP_TRANSPARENTE, OP_TRANSPARENTE, 0);
    Recuadro(im, kXVideo, kYVideo, 200, 32, "VIDEO");
    return im;
}

ImagenGrl Barra() {
    ImagenGrl im = MarcoGrl("botonbarra", 18, 27, OP_LUZ, OP_BORDE, 1);
    return im;
}

int PasoOpciones(const std::string& dir) {
    const std::vector<uint8_t> hub = GrlOpcionesDemo();
    const std::vector<uint8_t> video = GrlOpcionesVideoDemo();
    const std::vector<uint8_t> sonido = GrlOpcionesSonidoDemo();
    const std::vector<uint8_t> juego = GrlOpcionesJuegoDemo();
    const std::vector<uint8_t> teclado = GrlConfTecladoDemo();
    const bool ok = EscribeFicheroDatos(dir + "/DATA/MENUS/OPTIONS.GRL", hub.data(), hub.size()) &&
                    EscribeFicheroDatos(dir + "/DATA/MENUS/ConfTeclado.GRL", teclado.data(), teclado.size()) &&
                    EscribeFicheroDatos(dir + "/DATA/MENUS/VIDEOOPTS.GRL", video.data(), video.size()) &&
                    EscribeFicheroDatos(dir + "/DATA/MENUS/soundopts.GRL", sonido.data(), sonido.size()) &&
                    EscribeFicheroDatos(dir + "/DATA/MENUS/gameoptions.GRL", juego.data(), juego.size());
    return ok ? 0 : 1;
}

int OrdenOpciones(int argc, char** argv) {
    if (argc != 1) return 2;
    return PasoOpciones(argv[0]);
}

const bool g_ordenOpciones = RegistraOrdenDatos(
    {"opciones", "DIR: writes the demo's options, video, sound and game options libraries below DIR", OrdenOpciones});
const bool g_pasoOpciones = RegistraPasoDemo({"options libraries", 32, PasoOpciones});

} // namespace

std::vector<uint8_t> GrlOpcionesDemo() {
    std::vector<ImagenGrl> im;
    im.push_back(FondoOpciones("OPTIONS"));
    im.push_back(FondoOpciones("OPTIONSINGAME"));
    im.push_back(BotonVideo());
    im.push_back(Boton("CONTROLS", "TECLADO", 200));
    im.push_back(Boton("SOUNDO", "SONIDO", 200));
    im.push_back(Boton("GAMEO", "JUEGO", 200));
    return EscribeGrl({PaletaOpciones("Opciones")}, im);
}

std::vector<uint8_t> GrlOpcionesVideoDemo() {
    ImagenGrl fondo = Fondo("VIDEOOPTS", "VIDEO");
    Recuadro(fondo, 120, 100, 160, 19, "RESOLUCION");
    Recuadro(fondo, 120, 180, 160, 19, "DETALLE");
    return EscribeGrl({PaletaOpciones("OpcionesVideo")}, {fondo, Barra()});
}

std::vector<uint8_t> GrlOpcionesSonidoDemo() {
    ImagenGrl fondo = Fondo("soundopts", "SONIDO");
    const struct {
        int32_t y;
        const char* texto;
    } filas[] = {{88, "GENERAL"}, {129, "MUSICA"}, {169, "EFECTOS"}, {210, "ALIADOS"}, {248, "INSTRUCCIONES"}};
    for (const auto& f : filas) Recuadro(fondo, 120, f.y, 220, 30, f.texto);
    Recuadro(fondo, 120, 329, 120, 30, "MUSICA");
    return EscribeGrl({PaletaOpciones("OpcionesSonido")}, {fondo, Barra()});
}

std::vector<uint8_t> GrlOpcionesJuegoDemo() {
    ImagenGrl fondo = Fondo("gameoptions", "JUEGO");
    Recuadro(fondo, 230, 131, 130, 24, "PRUEBA");
    Recuadro(fondo, 200, 209, 160, 30, "CALIDAD");
    Recuadro(fondo, 120, 254, 200, 30, "CARGA 3D");
    Recuadro(fondo, 100, 331, 170, 30, "RUIDOS");
    Recuadro(fondo, 100, 373, 170, 30, "AYUDAS");
    ImagenGrl juego = Fondo("gameoptionsingame", "JUEGO");
    Recuadro(juego, 150, 189, 180, 30, "RUIDOS");
    Recuadro(juego, 150, 229, 180, 30, "AYUDAS");
    ImagenGrl check = MarcoGrl("check", 30, 24, OP_PANEL, OP_BORDE, 1);
    EscribeTextoGrl(check, "OK", OP_LUZ, 1, 0, 0);
    return EscribeGrl({PaletaOpciones("OpcionesJuego")}, {fondo, juego, Barra(), check});
}

std::vector<uint8_t> GrlConfTecladoDemo() {
    ImagenGrl fondo = Fondo("Fondo", "TECLADO");
    Recuadro(fondo, 21, 100, 296, 321, nullptr);
    ImagenGrl reset = MarcoGrl("RESET2", 120, 32, OP_PANEL, OP_BORDE, 1);
    EscribeTextoGrl(reset, "RESET", OP_LUZ, 2, 0, 0);
    // The scroll bar's thumb.
    ImagenGrl movil = MarcoGrl("Movil", 30, 23, OP_PANEL, OP_BORDE, 1);
    std::vector<ImagenGrl> im = {fondo, reset, movil};
    // The character panel's headers, as tall as the action icons so that the categories' lines
    // do not overlap.
    for (const char* c : {"GRUPOS", "COMANDO", "FRANCOTIRADOR", "LANCHERO", "ARTIFICIERO", "CONDUCTOR", "ESPIA",
                          "RAVEVUR", "RATERO", "ALIADOS"}) {
        ImagenGrl cabecera = MarcoGrl(c, 110, 32, OP_PANEL, OP_BORDE, 1);
        EscribeTextoGrl(cabecera, c, OP_LUZ, 1, 0, 0);
        im.push_back(std::move(cabecera));
    }
    return EscribeGrl({PaletaOpciones("ConfTeclado")}, im);
}
