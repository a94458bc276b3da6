// The mission AVISO: the harbour's mission with a script group that waits on a mission event
// through a shared flag.
#include "ConstructorDatos/MisionAviso.h"

#include "ConstructorDatos/EscritorBichos.h"

namespace {

// SOLDADO1's full script looks at the shared flag every five ticks; once AVIS has set it, he
// launches ACTU and walks east along the quay to PASEO_INICIO.
const char* const kGrupoAviso =
    "[ .NOMBRE AVISO .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
    "      .MIEMBROS ( SOLDADO1 ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
    "      .SCRIPTS ( [ .NOMBRE ESPERA_AVISO .SIMPLE 0 .VARIABLES ( )\n"
    "        .ORDENES ( ! : ESPERA ! IF $aviso ! GOTO ACTUA ! ENDIF ! ESPERAR_TIEMPO 5 ! GOTO ESPERA\n"
    "          ! : ACTUA ! LANZA_EVENTO ACTU ! IRAPOS ( TDS_POSXYZESC ( 100 100 0 PUERTO1 ) ) ! ESPERAR_INFINITO ) ] "
    ")\n"
    "      .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT ESPERA_AVISO ! ESPERAR_INFINITO ) ] "
    "]\n"
    "      ";

} // namespace

std::string TextoMisionAvisoDemo() {
    std::string t = TextoMisionDemo();
    const std::string grupos = ".GRUPOS_SCRIPT [ .VARIABLES ( ) .VAR_EVENTOS ( ) .LISTA_GRUPOS ( ";
    const size_t i = t.find(grupos);
    if (i == std::string::npos) return {};
    t.replace(i, grupos.size(),
              std::string(".GRUPOS_SCRIPT [ .VARIABLES ( TDS_BOOL aviso ) .VAR_EVENTOS ( ( AVIS aviso ) ) "
                          ".LISTA_GRUPOS ( ") +
                  kGrupoAviso);
    return t;
}
