// More soldiers of the training ground, each in a mission of his own.
#include "ConstructorDatos/MisionSoldados.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

namespace {

bool ReemplazaSoldados(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

} // namespace

std::string TextoMisionPuestoDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // The post node: on the quay's southern strip, facing east along it.
    if (!ReemplazaSoldados(t, "    .BANCOPOSICIONES (\n",
                           "    .BANCOPOSICIONES (\n"
                           "      [ .NOMBRE PUESTO_CUARTEL .ANGULO 0 .POS [ .ESC PUERTO1 .XYZ ( 400 470 0 ) ]"
                           " .ESTADO_LOGICO NORMAL ]\n"))
        return {};
    // The soldier stands 50 east of it, facing west; he may go back to his post.
    std::string soldado = TextoSoldadoCuartelDemo("CENTINELA_CUARTEL", 450, 470, 180, "");
    if (!ReemplazaSoldados(soldado, ".PUEDE_VOLVER_A_RUTA 0", ".PUEDE_VOLVER_A_RUTA 1") ||
        !ReemplazaSoldados(soldado, ".POS_PREDEF_INICIAL \"\"", ".POS_PREDEF_INICIAL \"PUESTO_CUARTEL\"") ||
        !ReemplazaSoldados(soldado, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401",
                           ".LONG_CORTA 60 .LONG_NORMAL 150 .LONG_LARGA 151"))
        return {};
    const std::string antes = "  # A soldier on foot, on the quay his round walks.\n";
    const size_t s = t.find(antes);
    if (s == std::string::npos) return {};
    t.insert(s, "  # A soldier whose post is a node of the position bank, on the quay's southern strip.\n" + soldado);
    return t;
}

std::string TextoMisionTorturaDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // RAVEVUR is held for torture on the quay's southern strip, out of the squad's rows.
    const size_t r = t.find("  [ .TOKEN RAVEVUR ");
    if (r == std::string::npos) return {};
    const size_t fin = t.find("\n  [ .TOKEN ", r + 1);
    std::string presa = t.substr(r, fin == std::string::npos ? std::string::npos : fin - r);
    if (!ReemplazaSoldados(presa, ".XYZ ( 660 180 0 )", ".XYZ ( 420 470 0 )") ||
        !ReemplazaSoldados(presa, ".EMPIEZA_TORTURADO 0", ".EMPIEZA_TORTURADO 1"))
        return {};
    t.replace(r, presa.size(), presa);
    // Her torturer stands before her, facing her, his sight short of the squad.
    std::string verdugo = TextoSoldadoCuartelDemo("VERDUGO_CUARTEL", 450, 470, 180, "SOY_TORTURADOR");
    if (!ReemplazaSoldados(verdugo, ".SOY_TORTURADOR 1", ".SOY_TORTURADOR 1 .TORTURADO RAVEVUR") ||
        !ReemplazaSoldados(verdugo, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401",
                           ".LONG_CORTA 60 .LONG_NORMAL 150 .LONG_LARGA 151"))
        return {};
    const std::string antes = "  # A soldier on foot, on the quay his round walks.\n";
    const size_t s = t.find(antes);
    if (s == std::string::npos) return {};
    t.insert(s, "  # A torturer on the quay's southern strip, before his prisoner.\n" + verdugo);
    // His group's script puts him to his work.
    if (!ReemplazaSoldados(t, ".LISTA_GRUPOS ( [ .NOMBRE GUARDIA\n",
                           ".LISTA_GRUPOS ( [ .NOMBRE VERDUGO .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( )"
                           " .GRUPO_ASESINO \"\"\n"
                           "        .MIEMBROS ( VERDUGO_CUARTEL ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
                           "        .SCRIPTS ( [ .NOMBRE TORTURA .SIMPLE 1\n"
                           "          .ORDENES ( ! PONTE_EN_MODO_ESPECIAL MODO_TORTURADOR ) ] )\n"
                           "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT TORTURA"
                           " ! ESPERAR_INFINITO ) ] ]\n"
                           "      [ .NOMBRE GUARDIA\n"))
        return {};
    return t;
}
