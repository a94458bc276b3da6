// The climbing ground ESCALADA: the training ground's squad, LANCHERO with a grappling hook in his
// backpack, to throw up the harbour's walls and climb.
#include "ConstructorDatos/MisionEscalada.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

std::string TextoMisionEscaladaDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // LANCHERO's backpack holds the hook.
    const size_t l = t.find("  [ .TOKEN LANCHERO ");
    const std::string contenedor = ".CONTENEDOR 1";
    const size_t c = l == std::string::npos ? l : t.find(contenedor, l);
    if (c == std::string::npos) return {};
    t.insert(c + contenedor.size(),
             " .BICHOS (\n"
             "      [ .TOKEN GARFIO1 .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 2000\n"
             "        .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 2 ] .COLORPUNTOLIBRETA OBJETO\n"
             "        .ZONASELECCION ( Gancho [ .SEMI_ANCHURA 8 ] ) .COMPORTAMIENTO ( ComporGancho [ ] ) ] )");
    return t;
}
