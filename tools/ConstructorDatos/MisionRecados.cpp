// The errands RECADOS: the training ground's squad with what some of its own moves need, so that
// they are ordered at once: a slingshot for RATERO, a mirror for RAVEVUR to set down beside her (an
// item put on the ground needs a volume of its own), and a sea mine in the water west of the
// bridge for LANCHERO to disarm.
#include "ConstructorDatos/MisionRecados.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

namespace {

std::string Objeto(const std::string& token, const std::string& compor, int peso, const std::string& volumen) {
    return "  [ .TOKEN " + token + " .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS " +
           std::to_string(peso) + "\n    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1" +
           " .ZONASELECCION ( )" + volumen + " .COLORPUNTOLIBRETA OBJETO\n    .COMPORTAMIENTO ( " + compor + " ) ]\n";
}

// A swimmer is taken to the edge of the mine's volume where it floats. Disarmed, the mine drifts
// east on the water to its tow point, where the world lets it go.
std::string TextoMina() {
    return "  # A sea mine floating in the water west of the bridge, for the diver to disarm.\n"
           "  [ .TOKEN MINA_RECADOS .LISTAS ( SELE VISI EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 90 300 -45 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL\n"
           "    .ZONASELECCION ( Esfera [ .RADIO 10 ] ) .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 10 ] )\n"
           "    .ACCIONES ( ( Accion [ ] ) ) .PUNTOMANEJO [ .TIPO SOLIDO_SIMPLE_FLOTANTE_AGUA ]\n"
           "    .MOTOR ( MotorMina [ ] )\n"
           "    .COMPORTAMIENTO ( ComporMinaSubmarina [ .EVENTO_AL_DESACTIVAR MINA\n"
           "      .POSIRTRASDESACTIVAR [ .ESC PUERTO1 .XYZ ( 150 300 -45 ) ] ] ) ]\n";
}

} // namespace

std::string TextoMisionRecadosDemo() {
    std::string t = TextoMisionEntrenoDemo();
    const std::string espejo =
        Objeto("ESPEJO_RECADOS", "ComporEspejo [ ]", 200, " .VOLCOLISION ( Cilindro [ .RADIO 4 .ALTURA 4 ] )");
    if (!MeteEnMochila(t, "RATERO", Objeto("TIRACHINAS_RATERO", "ComporTirachinas [ ]", 200, "")) ||
        !MeteEnMochila(t, "RAVEVUR", espejo))
        return {};
    // The quay's water is where a diver comes up: the sea mine shows its float there.
    const std::string buceo = ".DESTINOSALIDABUCEO \"\"";
    const size_t b = t.find(buceo);
    if (b == std::string::npos) return {};
    t.replace(b, buceo.size(), ".DESTINOSALIDABUCEO \"PUERTO1\"");
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    t.insert(p, TextoMina());
    return t;
}
