// The demo's libraries of the network menus.
#include "ConstructorDatos/GrlMenusRed.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>

namespace {

enum : uint8_t { TRANSPARENTE = 0, BORDE = 1, FONDO = 2, TEXTO = 3 };

PaletaGrl Paleta() {
    const uint8_t colores[][3] = {{0, 0, 0}, {120, 150, 120}, {18, 30, 26}, {235, 235, 235}};
    return PaletaGrlDeColores("Red", colores, sizeof colores / sizeof colores[0]);
}

int PasoMenusRed(const std::string& dir) {
    std::vector<uint8_t> partida = GrlPartidaRedDemo();
    std::vector<uint8_t> misiones = GrlMisionesRedDemo();
    return EscribeFicheroDatos(dir + "/DATA/MENUS/partidared.GRL", partida.data(), partida.size()) &&
                   EscribeFicheroDatos(dir + "/DATA/MENUS/missionsred.GRL", misiones.data(), misiones.size())
               ? 0
               : 1;
}

const bool g_paso = RegistraPasoDemo({"network menu libraries", 33, PasoMenusRed});

} // namespace

std::vector<uint8_t> GrlPartidaRedDemo() {
    ImagenGrl fondo = MarcoGrl("partidared", 640, 480, FONDO, BORDE, 2);
    EscribeTextoGrl(fondo, "RED", TEXTO, 2, 0, -200);
    return EscribeGrl({Paleta()}, {fondo});
}

std::vector<uint8_t> GrlMisionesRedDemo() {
    ImagenGrl fondo = MarcoGrl("missionsred", 640, 480, FONDO, BORDE, 2);
    EscribeTextoGrl(fondo, "MISIONES EN RED", TEXTO, 2, 0, -200);
    ImagenGrl start = MarcoGrl("start", 180, 32, FONDO, BORDE, 1);
    EscribeTextoGrl(start, "EMPEZAR", TEXTO, 2, 0, 0);
    return EscribeGrl({Paleta()}, {fondo, start});
}
