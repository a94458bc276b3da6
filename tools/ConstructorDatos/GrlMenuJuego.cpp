// The demo's libraries of the in-game menu (its panel, the network game's panel and seven buttons) and of the load-game
// and save-game screens.
#include "ConstructorDatos/GrlMenuJuego.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"

#include <initializer_list>
#include <string>

namespace {

// The quick load and save captions (Latin-1).
constexpr const char* kCargaRapida = "CARGA R\xC1PIDA";
constexpr const char* kGrabaRapida = "GRABA R\xC1PIDA";

enum : uint8_t { MJ_TRANSPARENTE = 0, MJ_BORDE = 1, MJ_FONDO = 2, MJ_PANEL = 3, MJ_TEXTO = 4, MJ_LUZ = 5 };

// A button's highlighted look; at rest the background shows the same box with plain text.
ImagenGrl BotonMenuJuego(const char* nombre, const char* texto, uint8_t tinta = MJ_LUZ) {
    ImagenGrl im = MarcoGrl(nombre, 294, 32, MJ_PANEL, MJ_BORDE, 1);
    EscribeTextoGrl(im, texto, tinta, 2, 0, 0);
    return im;
}

struct BotonFondo {
    const char* nombre;
    const char* texto;
    int32_t x, y;
};

// The buttons of a screen: their highlighted images, and their resting look in the background.
void BotonesMenuJuego(std::vector<ImagenGrl>& im, ImagenGrl& fondo, std::initializer_list<BotonFondo> botones) {
    for (const BotonFondo& b : botones) {
        PegaImagenGrl(fondo, BotonMenuJuego("", b.texto, MJ_TEXTO), b.x, b.y);
        im.push_back(BotonMenuJuego(b.nombre, b.texto));
    }
}

int PasoMenuJuego(const std::string& dir) {
    const std::vector<uint8_t> grl = GrlMenuJuegoDemo();
    const std::vector<uint8_t> carga = GrlCargarPartidaDemo();
    const std::vector<uint8_t> graba = GrlGrabarPartidaDemo();
    const bool ok = EscribeFicheroDatos(dir + "/DATA/MENUS/INGAME.GRL", grl.data(), grl.size()) &&
                    EscribeFicheroDatos(dir + "/DATA/MENUS/LOADSAVE.GRL", carga.data(), carga.size()) &&
                    EscribeFicheroDatos(dir + "/DATA/MENUS/save_game.GRL", graba.data(), graba.size());
    return ok ? 0 : 1;
}

int OrdenMenuJuego(int argc, char** argv) {
    if (argc != 1) return 2;
    return PasoMenuJuego(argv[0]);
}

const bool g_ordenMenuJuego = RegistraOrdenDatos(
    {"menujuego", "DIR: writes the demo's in-game menu, load-game and save-game libraries below DIR", OrdenMenuJuego});
const bool g_pasoMenuJuego = RegistraPasoDemo({"in-game menu, load-game and save-game libraries", 32, PasoMenuJuego});

} // namespace

std::vector<uint8_t> GrlMenuJuegoDemo() {
    const uint8_t colores[][3] = {{0, 0, 0},    {150, 140, 100}, {20, 26, 40},
                                  {36, 44, 64}, {235, 235, 235}, {255, 200, 80}};
    // The panel behind the buttons, in the middle of the design area, titled at its top; the game
    // shows around it. The network game's menu has its own background with its five buttons.
    auto fondoMenu = [](const char* nombre, const char* titulo) {
        ImagenGrl fondo = MarcoGrl(nombre, 640, 480, MJ_TRANSPARENTE, MJ_TRANSPARENTE, 0);
        ImagenGrl panel = MarcoGrl("", 330, 350, MJ_FONDO, MJ_BORDE, 2);
        EscribeTextoGrl(panel, titulo, MJ_TEXTO, 1, 0, -160);
        PegaImagenGrl(fondo, panel, 155, 70);
        return fondo;
    };
    std::vector<ImagenGrl> im;
    ImagenGrl juego = fondoMenu("INGAME", "MENU");
    std::vector<ImagenGrl> botones;
    BotonesMenuJuego(botones, juego,
                     {{"exit", "SALIR", 173, 99},
                      {"ql", kCargaRapida, 173, 140},
                      {"qs", kGrabaRapida, 173, 179},
                      {"restart", "REINICIAR", 173, 219},
                      {"load", "CARGAR", 173, 259},
                      {"save", "GRABAR", 173, 299},
                      {"options", "OPCIONES", 173, 379}});
    ImagenGrl red = fondoMenu("INGAMERED", "MENU RED");
    std::vector<ImagenGrl> botonesRed;
    BotonesMenuJuego(botonesRed, red,
                     {{"exit", "SALIR", 173, 99},
                      {"ql", kCargaRapida, 173, 140},
                      {"qs", kGrabaRapida, 173, 179},
                      {"restart", "REINICIAR", 173, 219},
                      {"options", "OPCIONES", 173, 379}});
    im.push_back(juego);
    im.push_back(red);
    // One image per name: the network menu's buttons are the same images.
    im.insert(im.end(), botones.begin(), botones.end());
    return EscribeGrl({PaletaGrlDeColores("MenuJuego", colores, sizeof colores / sizeof colores[0])}, im);
}

std::vector<uint8_t> GrlCargarPartidaDemo() {
    const uint8_t colores[][3] = {{0, 0, 0},    {150, 140, 100}, {20, 26, 40},
                                  {36, 44, 64}, {235, 235, 235}, {255, 200, 80}};
    std::vector<ImagenGrl> im;
    ImagenGrl fondo = MarcoGrl("LOADSAVE", 640, 480, MJ_FONDO, MJ_BORDE, 2);
    EscribeTextoGrl(fondo, "CARGAR PARTIDA", MJ_TEXTO, 2, 0, -210);
    std::vector<ImagenGrl> botones;
    BotonesMenuJuego(botones, fondo, {{"start", "CARGAR", 231, 411}, {"QuickLoad", kCargaRapida, 157, 329}});
    im.push_back(fondo);
    im.insert(im.end(), botones.begin(), botones.end());
    return EscribeGrl({PaletaGrlDeColores("CargarPartida", colores, sizeof colores / sizeof colores[0])}, im);
}

std::vector<uint8_t> GrlGrabarPartidaDemo() {
    const uint8_t colores[][3] = {{0, 0, 0},    {150, 140, 100}, {20, 26, 40},
                                  {36, 44, 64}, {235, 235, 235}, {255, 200, 80}};
    std::vector<ImagenGrl> im;
    ImagenGrl fondo = MarcoGrl("savegame", 640, 480, MJ_FONDO, MJ_BORDE, 2);
    EscribeTextoGrl(fondo, "GRABAR PARTIDA", MJ_TEXTO, 2, 0, -210);
    std::vector<ImagenGrl> botones;
    BotonesMenuJuego(botones, fondo, {{"save", "GRABAR", 230, 409}});
    im.push_back(fondo);
    im.insert(im.end(), botones.begin(), botones.end());
    return EscribeGrl({PaletaGrlDeColores("GrabarPartida", colores, sizeof colores / sizeof colores[0])}, im);
}
