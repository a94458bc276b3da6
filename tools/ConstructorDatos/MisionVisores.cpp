// The mission VISORES: the harbour's mission with one more script group, whose program makes viewer
// 0 the main viewer and has its camera follow a soldier, stop, and follow another one elsewhere.
#include "ConstructorDatos/MisionVisores.h"

#include "ConstructorDatos/EscritorBichos.h"

namespace {

const char* const kGrupoVisores =
    "[ .NOMBRE VISORES .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
    "      .MIEMBROS ( ) .FLAGS_ESTADO_PUBLICO ( )\n"
    "      .SCRIPTS ( [ .NOMBRE ESPERA .SIMPLE 1 .ORDENES ( ! ESPERAR_INFINITO ) ] )\n"
    "      .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0\n"
    "        .ORDENES ( ! ESPERAR_TIEMPO 20 ! ENGANCHA_VISOR_EN_BICHO 0 SOLDADO1 ! ESPERAR_TIEMPO 40\n"
    "          ! DESENGANCHA_VISOR 0 ! ESPERAR_TIEMPO 10 ! ENGANCHA_VISOR_EN_BICHO 0 SOLDADO2\n"
    "          ! ESPERAR_INFINITO ) ] ]\n"
    "      ";

} // namespace

std::string TextoMisionVisoresDemo() {
    std::string t = TextoMisionDemo();
    const std::string lista = ".LISTA_GRUPOS ( ";
    const size_t g = t.find(lista);
    if (g == std::string::npos) return {};
    t.insert(g + lista.size(), kGrupoVisores);
    return t;
}
