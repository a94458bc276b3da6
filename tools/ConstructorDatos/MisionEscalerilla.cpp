// ESCALERILLA: ESCALADA with a roll-up ladder in COMANDO's backpack, to stand against the
// platform's wall and climb.
#include "ConstructorDatos/MisionEscalerilla.h"

#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/MisionEscalada.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>

std::string TextoMisionEscalerillaDemo() {
    std::string t = TextoMisionEscaladaDemo();
    if (t.empty()) return {};
    // Rolled up it is drawn by the sheet rope's bundle, whose unrolling it plays.
    const std::string escala =
        "      [ .TOKEN ESCALERILLA1 .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
        "        .PESOENGRAMOS 1500 .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 2 ]\n"
        "        .VOLCOLISION ( Cilindro [ .RADIO 8 .ALTURA 10 ] ) .ZONASELECCION ( Escala [ .SEMI_ANCHURA 12 ] )\n"
        "        .ANIMADOR ( AnimadorSimple [ .ANIM SABANA.ANI .VOL ( Cilindro [ .RADIO 10 .ALTURA 16 ] ) ] )\n"
        "        .COMPORTAMIENTO ( ComporEscala [ .ACTIVADA 1 .PORTATIL 1 .AUTOMATICA 0 .SABANA 0 .EN_CAMA 0\n"
        "          .ACCESO_ESCOTILLA 0 ] ) ]\n";
    if (!MeteEnMochila(t, "COMANDO", escala)) return {};
    return t;
}

namespace {

// The climbing ground's floor and base file as they are.
int PasoEscalerilla(const std::string& dir) {
    return CopiaEscalada(dir, "ESCALERILLA", true, [](std::string&) { return true; });
}

const bool g_paso = RegistraPasoDemo({"the roll-up ladder's ground", 101, PasoEscalerilla});

} // namespace
