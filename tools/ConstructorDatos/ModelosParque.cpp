// The vehicles' burnt-out wrecks, the animation sets their explosions give them: the jeep's body
// sunk onto its frame and charred, the bonnet thrown askew, two wheels lying beside it and the others
// gone; the lorry's bed burnt down to its ribs on the frame, the cab caved in, a wheel lying off each
// side; the tank's, the gun's, the patrol boat's and the barge's.
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Pieza = DescripcionFigura::Pieza;

// 50 long facing +x, as the jeep: charred steel, rusted plates and burnt rubber.
DescripcionFigura JeepRoto() {
    DescripcionFigura d;
    d.huesos = {"CARROCERIA"};
    d.materiales = {"Quemado", "Oxido", "Goma"};
    d.colores = {{{48, 42, 38}}, {{118, 60, 30}}, {{26, 24, 24}}};
    d.piezas = {Pieza{0, {-4, 0, 2}, {21, 13, 9}, 0}, Pieza{0, {17, 3, 11}, {7, 10, 2}, 1},
                Pieza{0, {-14, 0, 11}, {6, 9, 2}, 1}, Pieza{0, {16, 19, 0}, {5, 5, 2.5f}, 2},
                Pieza{0, {-20, -19, 0}, {5, 5, 2.5f}, 2}};
    d.sombra = 26.0f;
    d.animaciones = {{"EXPLOSION", 12}, {"QUIETO", 1}};
    return d;
}

// 92 long facing +x, as the lorry: the frame, the bed's charred floor and three ribs, the cab's
// crumpled shell, and two wheels lying off its sides.
DescripcionFigura CamionRoto() {
    DescripcionFigura d;
    d.huesos = {"LP_MERCEDES_L3000"};
    d.materiales = {"Quemado", "Oxido", "Goma"};
    d.colores = {{{48, 42, 38}}, {{118, 60, 30}}, {{26, 24, 24}}};
    d.piezas = {Pieza{0, {0, 0, 4}, {44, 13, 4}, 0},      Pieza{0, {-12, 0, 9}, {32, 16, 1.5f}, 1},
                Pieza{0, {-36, 0, 17}, {1.5f, 16, 8}, 0}, Pieza{0, {-14, 0, 17}, {1.5f, 16, 8}, 0},
                Pieza{0, {8, 0, 17}, {1.5f, 16, 8}, 0},   Pieza{0, {31, 2, 12}, {11, 14, 9}, 1},
                Pieza{0, {10, 26, 0}, {7, 7, 3}, 2},      Pieza{0, {-30, -25, 0}, {7, 7, 3}, 2}};
    d.sombra = 40.0f;
    d.animaciones = {{"EXPLOSION", 12}, {"QUIETO", 1}};
    return d;
}

// 120 long facing +x, as the tank: the hull burnt black and sunk on its road wheels, the turret
// blown half off over its left side, the gun lying on the ground before the right track, the right
// track thrown off its wheels.
DescripcionFigura TanqueRoto() {
    DescripcionFigura d;
    d.huesos = {"carroceria"};
    d.materiales = {"Quemado", "Oxido", "Goma"};
    d.colores = {{{44, 40, 36}}, {{118, 60, 30}}, {{26, 24, 24}}};
    d.piezas = {Pieza{0, {0, 0, 4}, {56, 19, 20}, 0}, Pieza{0, {-8, 14, 24}, {20, 16, 9}, 1},
                Pieza{0, {66, -34, 0}, {20, 2.5f, 3}, 0}, Pieza{0, {0, 25, 0}, {60, 5, 12}, 2},
                Pieza{0, {6, -40, 0}, {54, 5, 2}, 2}};
    d.sombra = 62.0f;
    d.animaciones = {{"EXPLOSION", 12}, {"QUIETO", 1}};
    return d;
}

// The gun: its mount scorched, the shield bent back over it, the barrel broken off in front.
DescripcionFigura CanionRoto() {
    DescripcionFigura d;
    d.huesos = {"base"};
    d.materiales = {"Quemado", "Oxido"};
    d.colores = {{{44, 40, 36}}, {{118, 60, 30}}};
    d.piezas = {Pieza{0, {-2, 0, 0}, {12, 12, 16}, 0}, Pieza{0, {2, 4, 16}, {9, 14, 2}, 1},
                Pieza{0, {34, -8, 0}, {14, 2, 4}, 0}};
    d.sombra = 20.0f;
    d.animaciones = {{"EXPLOSION", 12}, {"QUIETO", 1}};
    return d;
}

// The patrol boat going down: the hull awash and charred, the wheelhouse gone, the turret's mount
// bent over.
DescripcionFigura PatrulleraRota() {
    DescripcionFigura d;
    d.huesos = {"Casco"};
    d.materiales = {"Quemado", "Oxido"};
    d.colores = {{{44, 40, 36}}, {{118, 60, 30}}};
    d.piezas = {Pieza{0, {0, 0, -12}, {50, 14, 12}, 0}, Pieza{0, {18, 5, 0}, {6, 4, 4}, 1}};
    d.sombra = 50.0f;
    d.animaciones = {{"EXPLOSION", 12}, {"QUIETO", 1}};
    return d;
}

// The barge burnt out and low in the water, its load gone, a charred crate left on its deck.
DescripcionFigura BarcazaRota() {
    DescripcionFigura d;
    d.huesos = {"Root"};
    d.materiales = {"Quemado", "Oxido"};
    d.colores = {{{44, 40, 36}}, {{118, 60, 30}}};
    d.piezas = {Pieza{0, {0, 0, -10}, {55, 18, 12}, 0}, Pieza{0, {20, -6, 2}, {8, 8, 6}, 1}};
    d.sombra = 56.0f;
    d.animaciones = {{"EXPLOSION", 12}, {"QUIETO", 1}};
    return d;
}

int EscribeParque(const std::string& dir) {
    const std::string carpeta = dir + "/DATA/ANIMS/";
    const std::pair<const char*, DescripcionFigura> restos[] = {
        {"JEEP_ROTO", JeepRoto()},     {"CAMION_ROTO", CamionRoto()},         {"TANQUE_ROTO", TanqueRoto()},
        {"CANION_ROTO", CanionRoto()}, {"PATRULLERA_ROTA", PatrulleraRota()}, {"BARCAZA_ROTA", BarcazaRota()}};
    for (const auto& [nombre, figura] : restos) {
        DescripcionRepresentacion r;
        r.figraf = std::string(nombre) + ".ABI";
        r.listas.push_back({"", {".SEC EXPLOSION .PONERYOLVIDAR 1 .ENCADENACON QUIETO", ".SEC QUIETO .CICLICA 1"}});
        const std::vector<uint8_t> b = EscribeModelo(ModeloFigura(figura));
        if (!EscribeFicheroDatos(carpeta + nombre + ".ANI", TextoRepresentacion(r)) ||
            !EscribeFicheroDatos(carpeta + "ABI/" + nombre + ".ABI", b.data(), b.size()))
            return 1;
    }
    return 0;
}

const bool g_paso = RegistraPasoDemo({"vehicle wrecks", 58, EscribeParque});

} // namespace
