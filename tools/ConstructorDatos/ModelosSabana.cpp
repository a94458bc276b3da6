// The sheet rope's model (SABANA.ANI): a bundle of knotted white sheets, its unrolling a drop of the
// bundle along its rope.
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>
#include <vector>

namespace {

using Pieza = DescripcionFigura::Pieza;

// Both pieces belong to bone 1, the bone that each animation pairs with its track, so the sheet
// and its knot move as one while bone 0 gets no keys.
ModeloEscrito Sabana() {
    DescripcionFigura d;
    d.huesos = {"Base", "Hatillo"};
    d.posiciones = {{0, 0, 0}, {0, 0, 0}};
    d.materiales = {"Tela", "Nudo"};
    d.colores = {{{236, 236, 228}}, {{190, 186, 170}}};
    d.piezas = {Pieza{1, {0, 0, 0}, {9, 6, 7}, 0}, Pieza{1, {0, 0, 7}, {2, 2, 2}, 1}};
    d.sombra = 8.0f;
    ModeloEscrito m = ModeloFigura(d);
    // Adds one track of two keys and the animation that uses it. frames must be at least 2: at 1
    // the last key's time would be 0, and at 0 the unsigned subtraction would wrap.
    auto Anim = [&m](const char* nombre, float caida, uint32_t frames) {
        ClaveModeloEscrita a, b;
        b.p[2] = -caida;
        // Frames count from 0, so the 10 frames of DESENROLLAR put the full drop of 40 at time 9.
        b.tiempo = float(frames - 1);
        AnimacionModeloEscrita an;
        an.nombre = nombre;
        an.f = frames - 1;
        // The index is taken before the push, so it is that of the track about to be added.
        an.pares = {{1, int32_t(m.pistas.size())}};
        m.pistas.push_back({{a, b}});
        m.animaciones.push_back(an);
    };
    Anim("BASE", 0.0f, 2);
    Anim("DESENROLLAR", 40.0f, 10);
    return m;
}

int EscribeSabana(const std::string& dir) {
    DescripcionRepresentacion r;
    r.figraf = "SABANA.ABI";
    r.listas.push_back({"", {".SEC BASE .CICLICA 1", ".SEC DESENROLLAR"}});
    const std::vector<uint8_t> b = EscribeModelo(Sabana());
    const std::string carpeta = dir + "/DATA/ANIMS/";
    // The model is written only if the text file succeeded.
    return EscribeFicheroDatos(carpeta + "SABANA.ANI", TextoRepresentacion(r)) &&
                   EscribeFicheroDatos(carpeta + "ABI/SABANA.ABI", b.data(), b.size())
               ? 0
               : 1;
}

const bool g_paso = RegistraPasoDemo({"the sheet rope's model", 58, EscribeSabana});

} // namespace
