// The jeep's burnt-out wreck, the animation set its explosion gives it: the body sunk onto its
// frame and charred, the bonnet thrown askew, two wheels lying beside it and the others gone.
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>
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

int EscribeParque(const std::string& dir) {
    DescripcionRepresentacion r;
    r.figraf = "JEEP_ROTO.ABI";
    r.listas.push_back({"", {".SEC EXPLOSION .PONERYOLVIDAR 1 .ENCADENACON QUIETO", ".SEC QUIETO .CICLICA 1"}});
    const std::vector<uint8_t> b = EscribeModelo(ModeloFigura(JeepRoto()));
    const std::string carpeta = dir + "/DATA/ANIMS/";
    return EscribeFicheroDatos(carpeta + "JEEP_ROTO.ANI", TextoRepresentacion(r)) &&
                   EscribeFicheroDatos(carpeta + "ABI/JEEP_ROTO.ABI", b.data(), b.size())
               ? 0
               : 1;
}

const bool g_paso = RegistraPasoDemo({"vehicle wrecks", 58, EscribeParque});

} // namespace
