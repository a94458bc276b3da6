// The demo's scenery pieces as models of their own: the street lamp standing, its stump, pole and
// lantern once knocked down; a lamp on a post, a lever switch, a wooden crate and its wreck, and an
// oil barrel, each with the representation its entity is drawn through.
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Pieza = DescripcionFigura::Pieza;
using Color = std::array<uint8_t, 3>;

constexpr Color kHierro = {{56, 60, 70}};
constexpr Color kCristal = {{255, 236, 140}};
constexpr Color kApagado = {{90, 96, 110}};
constexpr Color kMadera = {{176, 122, 60}};
constexpr Color kTabla = {{120, 78, 36}};
constexpr Color kRojo = {{200, 36, 30}};
constexpr Color kGris = {{150, 150, 156}};

DescripcionFigura Figura(std::vector<std::string> materiales, std::vector<Color> colores, std::vector<Pieza> piezas,
                         float sombra, std::vector<std::pair<std::string, uint32_t>> animaciones) {
    DescripcionFigura d;
    d.huesos = {"Base"};
    d.materiales = std::move(materiales);
    d.colores = std::move(colores);
    d.piezas = std::move(piezas);
    d.sombra = sombra;
    d.animaciones = std::move(animaciones);
    return d;
}

// The street lamp: an iron post 90 high on a foot, an arm and a lantern with a lit glass.
DescripcionFigura Farola() {
    return Figura({"Hierro", "Cristal"}, {kHierro, kCristal},
                  {Pieza{0, {0, 0, 0}, {5, 5, 6}, 0}, Pieza{0, {0, 0, 6}, {2, 2, 84}, 0},
                   Pieza{0, {5, 0, 86}, {6, 1.5f, 2}, 0}, Pieza{0, {10, 0, 72}, {5, 5, 12}, 1},
                   Pieza{0, {10, 0, 84}, {6.5f, 6.5f, 3}, 0}},
                  8.0f, {{"BASE", 1}});
}

// What the fall leaves standing: the foot and a broken stub.
DescripcionFigura FarolaPie() {
    return Figura({"Hierro"}, {kHierro}, {Pieza{0, {0, 0, 0}, {5, 5, 6}, 0}, Pieza{0, {0, 0, 6}, {2, 2, 10}, 0}}, 6.0f,
                  {{"BASE", 1}});
}

// The pole thrown off, lying along +x.
DescripcionFigura FarolaPoste() {
    return Figura({"Hierro"}, {kHierro}, {Pieza{0, {40, 0, 0}, {40, 2, 4}, 0}}, 4.0f, {{"BASE", 1}});
}

// The lantern alone, glass gone dark.
DescripcionFigura FarolaFarol() {
    return Figura({"Hierro", "Cristal"}, {kHierro, kApagado},
                  {Pieza{0, {0, 0, 0}, {5, 5, 10}, 1}, Pieza{0, {0, 0, 10}, {6.5f, 6.5f, 3}, 0}}, 5.0f,
                  {{"BASE", 1}, {"QUIETO", 1}});
}

// A lamp on a post 60 high with a wide lantern.
DescripcionFigura Farol() {
    return Figura({"Hierro", "Cristal"}, {kHierro, kCristal},
                  {Pieza{0, {0, 0, 0}, {4, 4, 4}, 0}, Pieza{0, {0, 0, 4}, {1.5f, 1.5f, 52}, 0},
                   Pieza{0, {0, 0, 52}, {5, 5, 10}, 1}, Pieza{0, {0, 0, 62}, {6, 6, 2}, 0}},
                  6.0f, {{"QUIETO", 1}});
}

// A wooden crate 20 on a side, its planks banded darker.
DescripcionFigura Caja() {
    return Figura({"Madera", "Tabla"}, {kMadera, kTabla},
                  {Pieza{0, {0, 0, 0}, {10, 10, 20}, 0}, Pieza{0, {0, 0, 0}, {10.6f, 10.6f, 2.5f}, 1},
                   Pieza{0, {0, 0, 17.5f}, {10.6f, 10.6f, 2.5f}, 1}, Pieza{0, {0, 0, 8.5f}, {10.6f, 10.6f, 2.5f}, 1}},
                  12.0f, {{"QUIETO", 1}, {"BASE", 1}, {"LLEV_POR_COMANDO", 16}, {"LLEV_POR_COMANDO_QUIETO", 10}});
}

// The crate blown apart: its planks flat on the ground, scattered round where it stood.
DescripcionFigura CajaRota() {
    return Figura({"Madera", "Tabla"}, {kMadera, kTabla},
                  {Pieza{0, {-14, 4, 0}, {9, 2.5f, 1}, 0}, Pieza{0, {12, -6, 0}, {2.5f, 9, 1}, 1},
                   Pieza{0, {2, 14, 0}, {8, 2, 1}, 1}, Pieza{0, {-4, -14, 0}, {10, 2.5f, 1}, 0},
                   Pieza{0, {16, 10, 0}, {2, 6, 1}, 0}, Pieza{0, {-18, -8, 0}, {2, 7, 1}, 1}},
                  2.0f, {{"EXPLOTA", 8}, {"QUIETO", 1}});
}

// A lever switch: a grey box on the ground with a red handle on bone 1, up when on; off turns it
// down over the box's front.
ModeloEscrito Palanca() {
    DescripcionFigura d =
        Figura({"Caja", "Mango"}, {kGris, kRojo},
               {Pieza{0, {0, 0, 0}, {4, 3, 18}, 0}, Pieza{1, {0, 0, 0}, {1.2f, 1.2f, 14}, 1}}, 5.0f, {});
    d.huesos = {"Caja", "Mango"};
    d.posiciones = {{0, 0, 0}, {0, -4, 14}};
    ModeloEscrito m = ModeloFigura(d);
    auto Anim = [&m](const char* nombre, float angulo) {
        ClaveModeloEscrita a, b;
        // The handle keeps its place on the box's front and turns about it.
        a.p[1] = b.p[1] = -4.0f;
        a.p[2] = b.p[2] = 14.0f;
        a.q[0] = b.q[0] = std::sin(angulo / 2);
        a.q[3] = b.q[3] = std::cos(angulo / 2);
        b.tiempo = 3;
        AnimacionModeloEscrita an;
        an.nombre = nombre;
        an.f = 3;
        an.pares = {{1, int32_t(m.pistas.size())}};
        m.pistas.push_back({{a, b}});
        m.animaciones.push_back(an);
    };
    Anim("ENCENDIDO", 0.0f);
    Anim("APAGADO", 2.4f);
    return m;
}

// An oil barrel: an olive drum with two rims.
DescripcionFigura Barril() {
    return Figura({"Chapa", "Aro"}, {{{70, 96, 50}}, {{40, 52, 30}}},
                  {Pieza{0, {0, 0, 0}, {7, 7, 24}, 0}, Pieza{0, {0, 0, 6}, {7.6f, 7.6f, 2}, 1},
                   Pieza{0, {0, 0, 16}, {7.6f, 7.6f, 2}, 1}},
                  8.0f, {{"BASE", 1}, {"QUIETO", 1}, {"LLEV_POR_COMANDO", 16}, {"LLEV_POR_COMANDO_QUIETO", 10}});
}

bool Representacion(const std::string& dir, const char* nombre, const ModeloEscrito& m,
                    std::vector<std::string> secuencias) {
    DescripcionRepresentacion r;
    r.figraf = std::string(nombre) + ".ABI";
    r.listas.push_back({"", std::move(secuencias)});
    return EscribeRepresentacionYModelo(dir, nombre, r, m);
}

int EscribeEnseres(const std::string& dir) {
    const struct {
        const char* fichero;
        DescripcionFigura (*figura)();
    } sueltos[] = {{"FAROLA1.ABI", Farola},
                   {"FAROLA_PIE.ABI", FarolaPie},
                   {"FAROLA_POSTE.ABI", FarolaPoste},
                   {"FAROLA_FAROL.ABI", FarolaFarol}};
    for (const auto& s : sueltos) {
        const std::vector<uint8_t> b = EscribeModelo(ModeloFigura(s.figura()));
        if (!EscribeFicheroDatos(dir + "/DATA/ANIMS/ABI/" + s.fichero, b.data(), b.size())) return 1;
    }
    const bool ok = Representacion(dir, "FAROL", ModeloFigura(Farol()), {".SEC QUIETO .CICLICA 1"}) &&
                    Representacion(dir, "PALANCA", Palanca(), {".SEC ENCENDIDO", ".SEC APAGADO"}) &&
                    Representacion(dir, "CAJA_MADERA", ModeloFigura(Caja()),
                                   {".SEC QUIETO .CICLICA 1", ".SEC BASE .CICLICA 1",
                                    ".SEC LLEV_POR_COMANDO .CICLICA 1", ".SEC LLEV_POR_COMANDO_QUIETO .CICLICA 1"}) &&
                    Representacion(dir, "CAJA_ROTA", ModeloFigura(CajaRota()),
                                   {".SEC EXPLOTA .PONERYOLVIDAR 1 .ENCADENACON QUIETO", ".SEC QUIETO .CICLICA 1"}) &&
                    Representacion(dir, "BARRIL", ModeloFigura(Barril()),
                                   {".SEC BASE .CICLICA 1", ".SEC QUIETO .CICLICA 1",
                                    ".SEC LLEV_POR_COMANDO .CICLICA 1", ".SEC LLEV_POR_COMANDO_QUIETO .CICLICA 1"});
    return ok ? 0 : 1;
}

const bool g_paso = RegistraPasoDemo({"scenery models", 58, EscribeEnseres});

} // namespace
