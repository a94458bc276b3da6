// The demo's libraries of the in-game menu (its panel, the network game's panel and seven buttons) and of the load-game
// and save-game screens.
#include "ConstructorDatos/GrlMenuJuego.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>

namespace {

enum : uint8_t { MJ_TRANSPARENTE = 0, MJ_BORDE = 1, MJ_FONDO = 2, MJ_PANEL = 3, MJ_TEXTO = 4, MJ_LUZ = 5 };

ImagenGrl BotonMenuJuego(const char* nombre, const char* texto) {
    ImagenGrl im = MarcoGrl(nombre, 294, 32, MJ_PANEL, MJ_BORDE, 1);
    EscribeTextoGrl(im, texto, MJ_LUZ, 2, 0, 0);
    return im;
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
    std::vector<ImagenGrl> im;
    // The panel behind the buttons, in the middle of the design area; the game shows around it.
    // The network game's menu has its own background, titled apart.
    const char* fondos[][2] = {{"INGAME", "MENU"}, {"INGAMERED", "MENU RED"}};
    for (const auto& f : fondos) {
        ImagenGrl fondo = MarcoGrl(f[0], 640, 480, MJ_TRANSPARENTE, MJ_TRANSPARENTE, 0);
        ImagenGrl panel = MarcoGrl("", 330, 350, MJ_FONDO, MJ_BORDE, 2);
        EscribeTextoGrl(panel, f[1], MJ_TEXTO, 2, 0, 0);
        for (int32_t y = 0; y < 350; y++)
            for (int32_t x = 0; x < 330; x++)
                fondo.indices[size_t(y + 70) * 640 + size_t(x + 155)] = panel.indices[size_t(y) * 330 + size_t(x)];
        im.push_back(fondo);
    }
    const char* botones[][2] = {{"exit", "SALIR"},        {"ql", "CARGA RAPIDA"}, {"qs", "GRABA RAPIDA"},
                                {"restart", "REINICIAR"}, {"load", "CARGAR"},     {"save", "GRABAR"},
                                {"options", "OPCIONES"}};
    for (const auto& b : botones) im.push_back(BotonMenuJuego(b[0], b[1]));
    return EscribeGrl({PaletaGrlDeColores("MenuJuego", colores, sizeof colores / sizeof colores[0])}, im);
}

std::vector<uint8_t> GrlCargarPartidaDemo() {
    const uint8_t colores[][3] = {{0, 0, 0},    {150, 140, 100}, {20, 26, 40},
                                  {36, 44, 64}, {235, 235, 235}, {255, 200, 80}};
    std::vector<ImagenGrl> im;
    ImagenGrl fondo = MarcoGrl("LOADSAVE", 640, 480, MJ_FONDO, MJ_BORDE, 2);
    EscribeTextoGrl(fondo, "CARGAR PARTIDA", MJ_TEXTO, 2, 0, -210);
    im.push_back(fondo);
    im.push_back(BotonMenuJuego("start", "CARGAR"));
    im.push_back(BotonMenuJuego("QuickLoad", "CARGA RAPIDA"));
    return EscribeGrl({PaletaGrlDeColores("CargarPartida", colores, sizeof colores / sizeof colores[0])}, im);
}

std::vector<uint8_t> GrlGrabarPartidaDemo() {
    const uint8_t colores[][3] = {{0, 0, 0},    {150, 140, 100}, {20, 26, 40},
                                  {36, 44, 64}, {235, 235, 235}, {255, 200, 80}};
    std::vector<ImagenGrl> im;
    ImagenGrl fondo = MarcoGrl("savegame", 640, 480, MJ_FONDO, MJ_BORDE, 2);
    EscribeTextoGrl(fondo, "GRABAR PARTIDA", MJ_TEXTO, 2, 0, -210);
    im.push_back(fondo);
    im.push_back(BotonMenuJuego("save", "GRABAR"));
    return EscribeGrl({PaletaGrlDeColores("GrabarPartida", colores, sizeof colores / sizeof colores[0])}, im);
}
