// The welding yard SOLDADURA: the training ground's squad with ARTIFICIERO carrying a blowtorch and
// wire cutters, the quay's door into the warehouse welded shut until the blowtorch opens it, and
// the soldier at the quay's north end with a backpack and a key in it, for RATERO to rob.
#include "ConstructorDatos/MisionSoldadura.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

namespace {

std::string Herramienta(const std::string& token, const std::string& compor, int peso) {
    return "      [ .TOKEN " + token + " .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS " +
           std::to_string(peso) +
           "\n        .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )"
           " .COLORPUNTOLIBRETA OBJETO\n        .COMPORTAMIENTO ( " +
           compor + " ) ]\n";
}

// Replaces the one text that follows `desde`; false when either is not there.
bool Cambia(std::string& t, const std::string& desde, const std::string& viejo, const std::string& nuevo) {
    const size_t d = t.find(desde);
    const size_t v = d == std::string::npos ? d : t.find(viejo, d);
    if (v == std::string::npos) return false;
    t.replace(v, viejo.size(), nuevo);
    return true;
}

} // namespace

std::string TextoMisionSoldaduraDemo() {
    std::string t = TextoMisionEntrenoDemo();
    if (t.empty() ||
        !MeteEnMochila(t, "ARTIFICIERO",
                       Herramienta("SOPLETE_ARTIFICIERO", "ComporSoplete [ ]", 3000) +
                           Herramienta("TENAZAS_ARTIFICIERO", "ComporTenazas [ ]", 700)) ||
        // His page shows the two tools' buttons, the blowtorch's with its charges.
        !Cambia(t, "MOCHILA [ .TOKEN ARTIFICIERO ", ".ITEMS ( ) ] )", ".ITEMS ( IT_SOPLETE_S IT_TENAZAS_S ) ] )") ||
        // The quay's door stays shut until the blowtorch cuts it open.
        !Cambia(t, "[ .TOKEN PU_MUELLE ", ".ANGULO 90 ] ) ]", ".ANGULO 90 .ABRIBLE_CON_SOPLETE 1 ] ) ]") ||
        // The soldier's backpack, a grid of his own with a key in it.
        !Cambia(t, "[ .TOKEN SOLDADO_ATONTAR ", ".HTIP SOLD .CONTENEDOR 1\n",
                ".HTIP SOLD .CONTENEDOR 1\n    .MICUADRICULA [ .DIMCUADX 4 .DIMCUADY 4 .GFXCUAD CUADRIC ]\n") ||
        !MeteEnMochila(t, "SOLDADO_ATONTAR", Herramienta("LLAVE_SOLDADO", "ComporLlave [ ]", 50)))
        return {};
    return t;
}
