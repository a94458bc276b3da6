// The dying man AGONIA: the training ground with a dying man lying on the quay east of the squad,
// in sight from the start; a squad member who tends to him hears his last words (MURI).
#include "ConstructorDatos/MisionAgonia.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

namespace {

const char* const kMoribundo =
    "  # A dying man lying on the quay east of the squad; who tends to him kneels at his side.\n"
    "  [ .TOKEN MORIBUNDO1 .LISTAS ( SELE VISI EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 800 130 0 ) ] .ANGULO 90 "
    ".BANDO NEUTRAL .VIDA 10\n"
    "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 20 ] ) .ZONASELECCION ( )\n"
    "    .PUNTOMANEJO [ .TIPO SOLIDO_SIMPLE_ASEGURA_LLEGADA ]\n"
    "    .COMPORTAMIENTO ( ComporMoribundo [ .EVENTO MURI ] )\n"
    "    .ANIMADOR ( AnimadorAnimal [ .ANIM MORIBUNDO.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 20 ] ) ] ) ]\n";

} // namespace

std::string TextoMisionAgoniaDemo() {
    std::string t = TextoMisionEntrenoDemo();
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(i, kMoribundo);
    return t;
}
