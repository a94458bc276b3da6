// The blast METRALLA: the harbour with a soldier on the quay south of COMANDO who waits at his spot,
// facing east, for a grenade to knock him down.
#include "ConstructorDatos/MisionMetralla.h"

#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/EscritorRutas.h"

#include <string>

namespace {

std::string Soldado() {
    const RutaTexto espera{"ESPERA_MUELLE", "LOOP", 1.5f, {{"ESPERAR", ".TIEMPO 10000"}}};
    return "  # A soldier waiting on the quay south of COMANDO, his back to the warehouse.\n" +
           TextoSoldadoDeRonda("METRALLA1", "PUERTO1", "650 420 0", espera);
}

} // namespace

std::string TextoMisionMetrallaDemo() {
    std::string t = TextoMisionDemo();
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(i, Soldado());
    return t;
}
