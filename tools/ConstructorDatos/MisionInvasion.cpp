// The mission INVASION: the harbour's mission under the invasion release's logic (BU). The event
// IINV moves every loose soldier into the group INVASION_BICHOS_SUELTOS on the next tick, which
// launches IIBS; the group, waiting for it, then sends one member to the quay.
#include "ConstructorDatos/MisionInvasion.h"

#include "ConstructorDatos/EscritorBichos.h"

namespace {

const char* const kGrupoSueltos =
    "[ .NOMBRE INVASION_BICHOS_SUELTOS .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
    "      .MIEMBROS ( ) .FLAGS_ESTADO_PUBLICO ( )\n"
    "      .SCRIPTS ( [ .NOMBRE REUNION .SIMPLE 1\n"
    "        .ORDENES ( ! LANZA_EVENTO RENE ! IRAPOS ( 100 100 0 PUERTO1 ) ! ESPERAR_INFINITO ) ] )\n"
    "      .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0\n"
    "        .ORDENES ( ! ESPERAR_CONDICION ( EVENTO IIBS ) ! LANZAR_SCRIPT REUNION ( CUALQUIERA CANT 1 )\n"
    "          ! ESPERAR_INFINITO ) ] ]\n"
    "      ";

} // namespace

std::string TextoMisionInvasionDemo() {
    std::string t = TextoMisionDemo();
    const std::string logica = ".LOCAL [ .MISION NINGUNA ]";
    const size_t l = t.find(logica);
    if (l == std::string::npos) return {};
    t.replace(l, logica.size(), ".LOCAL [ .MISION BU ]");
    const std::string lista = ".LISTA_GRUPOS ( ";
    const size_t g = t.find(lista);
    if (g == std::string::npos) return {};
    t.insert(g + lista.size(), kGrupoSueltos);
    return t;
}
