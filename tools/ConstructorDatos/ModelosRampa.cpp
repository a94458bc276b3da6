// The drawbridge's model (RAMPA.ANI): a plank deck hinged between two iron posts, with a
// counterweight beyond the hinge; raising it turns the deck up about the hinge and swings the
// counterweight down into its pit under the quay.
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Pieza = DescripcionFigura::Pieza;

// The deck's turn when raised (about the hinge, its free end up), and the frames of a raise or a
// lowering.
constexpr float kAnguloSubida = -1.2f;
constexpr uint32_t kFrames = 60;

// The hinge lies 100 behind the entity's point, the deck 200 long before it.
ModeloEscrito Rampa() {
    DescripcionFigura d;
    d.huesos = {"Base", "Tablero"};
    d.posiciones = {{0, 0, 0}, {0, -100, 0}};
    d.materiales = {"Madera", "Hierro", "Lastre"};
    d.colores = {{{176, 122, 60}}, {{56, 60, 70}}, {{150, 40, 30}}};
    d.piezas = {// The posts either side of the hinge.
                Pieza{0, {-24, -100, 0}, {3, 3, 30}, 1}, Pieza{0, {24, -100, 0}, {3, 3, 30}, 1},
                // The deck and its rail along each side (the pieces' places are the model's).
                Pieza{1, {0, 0, -4}, {20, 100, 4}, 0}, Pieza{1, {-19, 0, 0}, {1, 100, 5}, 1},
                Pieza{1, {19, 0, 0}, {1, 100, 5}, 1},
                // The counterweight behind the hinge.
                Pieza{1, {0, -116, -4}, {16, 14, 8}, 2}};
    d.sombra = 4.0f;
    ModeloEscrito m = ModeloFigura(d);
    auto Anim = [&m](const char* nombre, float desde, float hasta, uint32_t frames) {
        // The keys turn the deck about its rest place at the hinge.
        ClaveModeloEscrita a, b;
        a.q[0] = std::sin(desde / 2);
        a.q[3] = std::cos(desde / 2);
        b.q[0] = std::sin(hasta / 2);
        b.q[3] = std::cos(hasta / 2);
        // The model's last frame is frames - 1.
        b.tiempo = float(frames - 1);
        AnimacionModeloEscrita an;
        an.nombre = nombre;
        an.f = frames - 1;
        an.pares = {{1, int32_t(m.pistas.size())}};
        m.pistas.push_back({{a, b}});
        m.animaciones.push_back(an);
    };
    Anim("BASE", 0.0f, 0.0f, 2);
    Anim("RAMPA_SUBIR", 0.0f, kAnguloSubida, kFrames);
    Anim("RAMPA_BAJAR", kAnguloSubida, 0.0f, kFrames);
    return m;
}

int EscribeRampa(const std::string& dir) {
    DescripcionRepresentacion r;
    r.figraf = "RAMPA.ABI";
    r.listas.push_back({"", {".SEC BASE .CICLICA 1", ".SEC RAMPA_SUBIR", ".SEC RAMPA_BAJAR"}});
    const std::vector<uint8_t> b = EscribeModelo(Rampa());
    const std::string carpeta = dir + "/DATA/ANIMS/";
    return EscribeFicheroDatos(carpeta + "RAMPA.ANI", TextoRepresentacion(r)) &&
                   EscribeFicheroDatos(carpeta + "ABI/RAMPA.ABI", b.data(), b.size())
               ? 0
               : 1;
}

const bool g_paso = RegistraPasoDemo({"the drawbridge's model", 58, EscribeRampa});

} // namespace
