// The ghost FANTASMA: the training ground without an invasion map, with a soldier told to invade who
// waits for one as a ghost, and beside him a plain soldier who sees the squad.
#include "ConstructorDatos/MisionFantasma.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

std::string TextoMisionFantasmaDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // No invasion map: its comment, the map and its edges, up to the end of the world's section.
    const size_t m = t.find("    # The guards' round along the quay");
    const size_t f = m == std::string::npos ? m : t.find("\n  ]\n  # The first view", m);
    if (t.empty() || f == std::string::npos || t.find(".MAPA_INVASION [", m) > f) return {};
    t.erase(m, f + 1 - m);
    const std::string antes = "  # An inflatable boat";
    const size_t a = t.find(antes);
    if (a == std::string::npos) return {};
    std::string invasor = SoldadoEntreno("FANTASMA1", 640, 260, 270);
    const std::string eventos = ".EVENTOS_RUTA ( )";
    const size_t e = invasor.find(eventos);
    if (e == std::string::npos) return {};
    invasor.insert(e + eventos.size(), " .INVASION [ .NODO_INICIAL \"MUELLE_OESTE\" ]");
    t.insert(a, "  # South of the squad and facing it: an invader with no map to walk, and a plain soldier.\n" +
                    invasor + SoldadoEntreno("TESTIGO1", 680, 260, 270));
    return t;
}
