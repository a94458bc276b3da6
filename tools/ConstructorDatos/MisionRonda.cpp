// The round RONDA: the training ground's squad, its soldier to knock out and its crate, and a patrol
// on the sand north of the warehouse's strip who comes to look down on the crate.
#include "ConstructorDatos/MisionRonda.h"

#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/EscritorRutas.h"

#include <string>

namespace {

RutaTexto RutaRonda() {
    // He waits facing away, walks west to 80 north of the crate, looks south over the strip, and
    // walks back.
    return RutaTexto{"RONDA_CAJA",
                     "LOOP",
                     1.5f,
                     {{"ENCARARSE", ".ANGULO 0"},
                      {"ESPERAR", ".TIEMPO 150"},
                      {"IR_A_PUNTO", ".XYZ ( 780 -60 0 ) .ESC PUERTO1 .MODO ANDANDO"},
                      {"ENCARARSE", ".ANGULO 90"},
                      {"ESPERAR", ".TIEMPO 200"},
                      {"IR_A_PUNTO", ".XYZ ( 940 -60 0 ) .ESC PUERTO1 .MODO ANDANDO"}}};
}

std::string Patrulla() {
    return "  # A patrol on the sand north of the strip: from its east end to 80 north of the crate and back.\n" +
           TextoSoldadoDeRonda("PATRULLA_RONDA", "PUERTO1", "940 -60 0", RutaRonda());
}

} // namespace

std::string TextoMisionRondaDemo() {
    std::string t = TextoMisionEntrenoDemo();
    const std::string caja = "  # A crate to hide a body in, at the east end of the strip round the warehouse.\n";
    const size_t c = t.find(caja);
    if (c == std::string::npos) return {};
    t.insert(c, Patrulla());
    return t;
}
