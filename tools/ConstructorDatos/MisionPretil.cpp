// The parapet PRETIL: ESCALADA with a railing along the platform's west edge, on the top of the
// wall's facade (identifier 3), so that one on the platform goes over it onto the wall and climbs
// down to the step; the loading bay's walls are facades too.
#include "ConstructorDatos/MisionPretil.h"

#include "ConstructorDatos/MisionEscalada.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdint>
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
// its way out, and the loading bay's three walls as facades joined round its two inner corners.
int PasoPretil(const std::string& dir) {
    return CopiaEscalada(dir, "PRETIL", true, [](std::string& t) {
        const std::string salida = ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO SALIDA .ELEMENTO \"\" .ARISTA 2 ] )";
        const size_t k = t.find(salida);
        if (k == std::string::npos) return false;
        t.replace(k, salida.size(), ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO VALLA .ELEMENTO BARANDA_PRETIL .ARISTA 2 ] )");
        // After the facades already listed, so that theirs keep their places and groups.
        const std::string fachadas = ".FACHADAS (";
        size_t i = t.find(fachadas);
        if (i == std::string::npos) return false;
        i += fachadas.size();
        int32_t abiertos = 1;
        for (; i < t.size() && abiertos > 0; i++) abiertos += t[i] == '(' ? 1 : t[i] == ')' ? -1 : 0;
        if (abiertos > 0) return false;
        // Before the list's closing parenthesis, each entry on lines of its own.
        const size_t cierre = i - 1, antes = t.find_last_not_of(' ', cierre - 1) + 1;
        t.replace(antes, cierre - antes,
                  "\n"
                  "      # The loading bay's walls, 100 high, facing into it: its north side, its back and its\n"
                  "      # south side, the back joined to each side at an inner corner.\n"
                  "      [ .ID 8 .ESC PUERTO1 .FLAGS ( ESCALABLE )\n"
                  "        .LADOIZQ [ .ALTURAREAL 100 .CONEXIONES ( [ .FACHADA 9 ] ) ] .LADODER [ .ALTURAREAL 100 ]\n"
                  "        .BASE [ .BASEIZQ ( 800 105 0 ) .BASEDER ( 700 105 0 ) ] .RECTANGULOS ( ) ]\n"
                  "      [ .ID 9 .ESC PUERTO1 .FLAGS ( ESCALABLE )\n"
                  "        .LADOIZQ [ .ALTURAREAL 100 .CONEXIONES ( [ .FACHADA 10 ] ) ]\n"
                  "        .LADODER [ .ALTURAREAL 100 .CONEXIONES ( [ .FACHADA 8 ] ) ]\n"
                  "        .BASE [ .BASEIZQ ( 800 180 0 ) .BASEDER ( 800 105 0 ) ] .RECTANGULOS ( ) ]\n"
                  "      [ .ID 10 .ESC PUERTO1 .FLAGS ( ESCALABLE )\n"
                  "        .LADOIZQ [ .ALTURAREAL 100 ] .LADODER [ .ALTURAREAL 100 .CONEXIONES ( [ .FACHADA 9 ] ) ]\n"
                  "        .BASE [ .BASEIZQ ( 700 180 0 ) .BASEDER ( 800 180 0 ) ] .RECTANGULOS ( ) ] ");
        return true;
    });
}

const bool g_paso = RegistraPasoDemo({"the parapet's wall", 101, PasoPretil});

} // namespace
