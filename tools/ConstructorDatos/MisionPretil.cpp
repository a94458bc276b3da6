// The parapet PRETIL: ESCALADA with a railing along the platform's west edge, on the top of the
// wall's facade (identifier 3), so that one on the platform goes over it onto the wall and climbs
// down to the step.
#include "ConstructorDatos/MisionPretil.h"

#include "ConstructorDatos/MisionEscalada.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>

std::string TextoMisionPretilDemo() {
    std::string t = TextoMisionEscaladaDemo();
    const std::string antes = "  # A railing 30 high across the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    t.insert(p, "  # A railing 30 high on the platform's west edge, over the wall's facade, from 262 120 to 262 180.\n"
                "  [ .TOKEN BARANDA_PRETIL .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 262 150 140 ) ] .ANGULO 0\n"
                "    .BANDO NEUTRAL .ZONASELECCION ( )\n"
                "    .COMPORTAMIENTO ( ComporValla [ .POSINI ( 262 120 140 ) .POSFIN ( 262 180 140 ) .ESC PUERTO1\n"
                "      .ALTURA 30 .HACIADERECHA 0 .HACIAIZQUIERDA 0 ] ) ]\n");
    return t;
}

namespace {

// The climbing ground's floor and base file, the platform's wall topped by the railing instead of
// its way out.
int PasoPretil(const std::string& dir) {
    return CopiaEscalada(dir, "PRETIL", true, [](std::string& t) {
        const std::string salida = ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO SALIDA .ELEMENTO \"\" .ARISTA 2 ] )";
        const size_t k = t.find(salida);
        if (k == std::string::npos) return false;
        t.replace(k, salida.size(), ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO VALLA .ELEMENTO BARANDA_PRETIL .ARISTA 2 ] )");
        return true;
    });
}

const bool g_paso = RegistraPasoDemo({"the parapet's wall", 101, PasoPretil});

} // namespace
