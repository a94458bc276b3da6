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
