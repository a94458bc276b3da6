// The dip CHAPUZON: the harbour with a soldier on the far bank whose round's first point lies in the
// deep water south of the bank, which he gets into over the bank's edge.
#include "ConstructorDatos/MisionChapuzon.h"

#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/EscritorRutas.h"

#include <string>

namespace {

RutaTexto RutaBanista() {
    // Into the water south of the bank, then he waits there.
    return RutaTexto{"ZAMBULLIDA_BANCO",
                     "LOOP",
                     1.5f,
                     {{"IR_A_PUNTO", ".XYZ ( 40 300 -45 ) .ESC PUERTO1 .MODO ANDANDO"}, {"ESPERAR", ".TIEMPO 10000"}}};
}

std::string Banista() {
    return "  # A soldier on the far bank west of the bridge, whose round takes him into the water.\n" +
           TextoSoldadoDeRonda("BANISTA1", "PUERTO1", "60 440 0", RutaBanista());
}

} // namespace

std::string TextoMisionChapuzonDemo() {
    std::string t = TextoMisionDemo();
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(i, Banista());
    return t;
}
