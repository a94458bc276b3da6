// The mission ENLACE: the training ground whose quay, PUERTO1, links the warehouse PUERTO2 as an
// additional scene, with no restriction: a viewer on the quay lists the warehouse as seen through
// it and draws the warehouse's objects with the quay's.
#include "ConstructorDatos/MisionEnlace.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

std::string TextoMisionEnlaceDemo() {
    std::string t = TextoMisionEntrenoDemo();
    const std::string fin = ".DESTINOBUCEO \"\" .DESTINOSALIDABUCEO \"\" .MUSICA \"\" ] )";
    const size_t i = t.find(fin);
    if (i == std::string::npos || t.find(fin, i + 1) != std::string::npos) return {};
    t.insert(i + fin.size() - 4, "\n      .ADICIONALES ( [ .ESCENARIO PUERTO2 ] )");
    return t;
}
