// The mission FOCOS: the training ground with the second of the quay's shadow lights on, outside
// the alternative shadow zones, so a parachute's shadow on the quay takes its lit form.
#include "ConstructorDatos/MisionFocos.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

std::string TextoMisionFocosDemo() {
    std::string t = TextoMisionEntrenoDemo();
    const std::string luces = ".LUCES_SOMBRA ( 0 0 0 ) .LUCES_SOMBRA_ALTERNATIVA ( 0 0 0 )";
    const size_t i = t.find(luces);
    if (i == std::string::npos) return {};
    t.replace(i, luces.size(), ".LUCES_SOMBRA ( 0 1 0 ) .LUCES_SOMBRA_ALTERNATIVA ( 0 0 0 )");
    return t;
}
