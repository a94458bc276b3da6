// The trap yard TRAMPAS: the powder store POLVORIN with a foot trap in ARTIFICIERO's backpack, to set
// on the way the decoy draws its soldier.
#include "ConstructorDatos/MisionTrampas.h"

#include "ConstructorDatos/MisionPolvorin.h"

#include <string>

std::string TextoMisionTrampasDemo() {
    std::string t = TextoMisionPolvorinDemo();
    const size_t e = t.find("  [ .TOKEN ARTIFICIERO ");
    const size_t c = e == std::string::npos ? e : t.find(".BICHOS (\n", e);
    if (c == std::string::npos) return {};
    t.insert(c + 10,
             "  [ .TOKEN CEPO_TRAMPAS .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 3000\n"
             "    .VOLCOLISION ( Cilindro [ .RADIO 6 .ALTURA 10 ] ) .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ]\n"
             "    .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO\n"
             "    .COMPORTAMIENTO ( ComporCepo [ ] ) ]\n");
    return t;
}
