// The brush ROCE: CERROJO with a low fence standing on the quay between 600 200, where RARUVU is put
// to break PU_DERRIBO down, and the door; the quay's floor under it stays walkable.
#include "ConstructorDatos/MisionRoce.h"

#include "ConstructorDatos/MisionArmeria.h"

#include <string>

std::string TextoMisionRoceDemo() {
    std::string t = TextoMisionCerrojoDemo();
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(
        i, "  # A fence 30 high across the way from 600 200 to the breakable door, from 590 185 to 590 215.\n"
           "  [ .TOKEN VALLA_ROCE .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 590 200 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporValla [ .POSINI ( 590 185 0 ) .POSFIN ( 590 215 0 ) .ESC PUERTO1\n"
           "      .ALTURA 30 .HACIADERECHA 1 .HACIAIZQUIERDA 1 ] ) ]\n");
    return t;
}
