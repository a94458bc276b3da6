// The crowd parameter file of the demo.
#include "ConstructorDatos/EscritorChusma.h"

#include "ConstructorDatos/Ordenes.h"

#include <cstdio>

namespace {

// Produces the crowd parameter file from one fixed text, by two routes: the demo step writes it to
// this path below the demo's folder, and the "chusma" order writes it to a file of the caller's
// choice. Both take TextoChusmaDemo, so their contents are the same.
const char* const kChusmaDemo = "/DATA/PARAMETRICA/CHUSMA.DAT";

int EscribeDemo(const std::string& dirDemo) {
    return EscribeFicheroDatos(dirDemo + kChusmaDemo, TextoChusmaDemo()) ? 0 : 1;
}

int OrdenChusma(int argc, char** argv) {
    // argv holds only what follows the order's name, so argv[0] is already FILE. A wrong call
    // returns 2 and a failed write returns 1.
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos chusma FILE\n");
        return 2;
    }
    if (!EscribeFicheroDatos(argv[0], TextoChusmaDemo())) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[0]);
        return 1;
    }
    return 0;
}

const bool g_orden = RegistraOrdenDatos(
    {"chusma", "FILE: writes the demo's crowd parameter file (vision, weapon and crowd types)", OrdenChusma});
const bool g_paso = RegistraPasoDemo({"crowd parameters", 58, EscribeDemo});

} // namespace

// The crowd types refer to the others by name: MILICIANO needs VISTA_NORMAL and ARMA_FUSIL, VIGIA
// needs VISTA_VIGIA and ARMA_PISTOLA. Rename both ends together.
std::string TextoChusmaDemo() {
    return "# Crowd parameters: vision types, weapon types and the crowd types that name them.\n"
           "[\n"
           "  .TIPOS_VISTA (\n"
           "    # The usual sight, every value spelled out.\n"
           "    [ .NOMBRE VISTA_NORMAL .RANGO_CORTO 300 .RANGO_NORMAL 800 .RANGO_LARGO 1200 .AMPLITUD_CORTA 80\n"
           "      .AMPLITUD_NORMAL 60 .AMPLITUD_LARGA 30 ]\n"
           "    [ .NOMBRE VISTA_VIGIA .RANGO_CORTO 400 .RANGO_NORMAL 1000 .RANGO_LARGO 1600 .AMPLITUD_LARGA 20 ]\n"
           "  )\n"
           "  .TIPOS_ARMA (\n"
           "    [ .NOMBRE ARMA_FUSIL .SHOOT FUSIL .ALCANCE_MAX 900 .CADENCIA 45 .BALAS_INICIALES 20\n"
           "      .BALAS_POR_DISPARO 1 .MUNICION_FINITA SI ]\n"
           "    [ .NOMBRE ARMA_PISTOLA .SHOOT PISTOLA .ALCANCE_MAX 400 .MUNICION_FINITA NO ]\n"
           "  )\n"
           "  .TIPOS_CHUSMA (\n"
           "    [ .NOMBRE MILICIANO .ANIM ANIM_NULO .VISTA VISTA_NORMAL .ARMA ARMA_FUSIL ]\n"
           "    [ .NOMBRE VIGIA .ANIM ANIM_NULO .VISTA VISTA_VIGIA .ARMA ARMA_PISTOLA ]\n"
           "  )\n"
           "]\n";
}
