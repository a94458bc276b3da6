// The buoys BOYAS: the harbour with a sea mine floating in the basin that, disarmed, drifts on the
// water to its tow point through the mine motor, and a short goods train along the yard whose flat
// car wears the object motor: the engine places it behind itself every tick.
#include "ConstructorDatos/MisionBoyas.h"

#include "ConstructorDatos/EscritorBichos.h"

#include <string>

namespace {

// The sea mine in the basin west of the bridge; disarmed it drifts 2 a tick east to (150 300).
std::string TextoMinaDeriva() {
    return "  # A sea mine floating in the basin: disarmed, it drifts east on the water.\n"
           "  [ .TOKEN MINA_DERIVA1 .LISTAS ( SELE VISI EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 90 300 -45 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL\n"
           "    .ZONASELECCION ( Esfera [ .RADIO 10 ] ) .VOLCOLISION ( Punto [ .ALTURA 10 ] ) .ACCIONES ( ( Accion [ ] "
           ") )\n"
           "    .MOTOR ( MotorMina [ ] )\n"
           "    .COMPORTAMIENTO ( ComporMinaSubmarina [ .EVENTO_AL_DESACTIVAR MINA\n"
           "      .POSIRTRASDESACTIVAR [ .ESC PUERTO1 .XYZ ( 150 300 -45 ) ] ] ) ]\n";
}

// A car of the goods train.
std::string CocheBoyas(const std::string& token, int x, const std::string& motor, const std::string& compor) {
    return "  [ .TOKEN " + token + " .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( " + std::to_string(x) +
           " 560 0 ) ] .ANGULO 0 .BANDO NEUTRAL .VIDA 1000\n"
           "    .MOTOR ( " +
           motor +
           " ) .VOLCOLISION ( Cilindro [ .RADIO 20 .ALTURA 50 ] )\n"
           "    .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO\n"
           "    .COMPORTAMIENTO ( " +
           compor + " ) ]\n";
}

// On TREN the engine runs east along the yard at 4 a tick from x 640 to x 860, its flat car 50
// behind it.
std::string TextoTrenBoyas() {
    return "  # A goods train along the yard: it leaves on the mission event TREN.\n" +
           CocheBoyas("TREN_BOYAS", 640, "MotorMaquinaTren [ ]",
                      "ComporMaquinaTren [ .FLI_SALIDA_TREN TREN .POS_A ( 640 560 0 ) .POS_B ( 860 560 0 )\n"
                      "      .POS_PITIDO ( 720 560 0 ) .VEL 4 .TIEMPO_ESPERA 0 .VAGONES ( PLATAFORMA1 )\n"
                      "      .OFFSETS ( -50 ) ]") +
           CocheBoyas("PLATAFORMA1", 590, "MotorObjeto [ .VELANGULARMAX 45 .ACELANGULAR 5 ]", "ComporVagonTren [ ]");
}

} // namespace

std::string TextoMisionBoyasDemo() {
    std::string t = TextoMisionDemo();
    // The quay's water is where a diver comes up: the sea mine shows its float there.
    const std::string buceo = ".DESTINOSALIDABUCEO \"\"";
    const size_t b = t.find(buceo);
    if (b == std::string::npos) return {};
    t.replace(b, buceo.size(), ".DESTINOSALIDABUCEO \"PUERTO1\"");
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(i, TextoMinaDeriva() + TextoTrenBoyas());
    return t;
}
