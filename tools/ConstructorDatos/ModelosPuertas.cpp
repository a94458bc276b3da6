// The demo's door leaves as models of their own: a wooden leaf hung at its hinge (the model's
// origin) and reaching along +x, two raised panels on each face and a brass knob near its free edge.
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/Ordenes.h"

#include <array>
#include <string>
#include <vector>

namespace {

DescripcionFigura Hoja(float largo, float alto, float grosor, std::array<uint8_t, 3> madera) {
    using Pieza = DescripcionFigura::Pieza;
    DescripcionFigura d;
    d.huesos = {"Hoja"};
    d.materiales = {"Madera", "Panel", "Pomo"};
    d.colores = {
        madera, {uint8_t(madera[0] * 3 / 4), uint8_t(madera[1] * 3 / 4), uint8_t(madera[2] * 3 / 4)}, {{230, 190, 60}}};
    const float medio = largo * 0.5f, g = grosor * 0.5f;
    d.piezas = {Pieza{0, {medio, 0, 0}, {medio, g, alto}, 0},
                // The panels stand out of both faces, the upper one over the lower.
                Pieza{0, {medio, 0, alto * 0.08f}, {largo * 0.34f, g + 0.6f, alto * 0.36f}, 1},
                Pieza{0, {medio, 0, alto * 0.52f}, {largo * 0.34f, g + 0.6f, alto * 0.38f}, 1},
                Pieza{0, {largo * 0.86f, 0, alto * 0.45f}, {largo * 0.06f + 0.5f, g + 2.0f, 2.5f}, 2}};
    d.sombra = 1.0f;
    d.animaciones = {{"BASE", 1}};
    return d;
}

int EscribePuertas(const std::string& dir) {
    const struct {
        const char* fichero;
        float largo, alto;
        std::array<uint8_t, 3> madera;
    } hojas[] = {
        // Half of a 30-unit sector doorway each.
        {"HOJA_SECTOR.ABI", 15, 60, {150, 96, 52}},
        {"PUERTA_ALMACEN.ABI", 20, 60, {120, 84, 50}},
        {"PUERTA_CARGA.ABI", 20, 80, {104, 112, 76}},
    };
    for (const auto& h : hojas) {
        const std::vector<uint8_t> b = EscribeModelo(ModeloFigura(Hoja(h.largo, h.alto, 4, h.madera)));
        if (!EscribeFicheroDatos(dir + "/DATA/ANIMS/ABI/" + h.fichero, b.data(), b.size())) return 1;
    }
    return 0;
}

const bool g_paso = RegistraPasoDemo({"door leaves", 58, EscribePuertas});

} // namespace
