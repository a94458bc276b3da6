// The shoal CARDUMEN: the harbour with piranhas swimming in the basin, which bite whoever swims
// among them, and fish food in COMANDO's pocket that keeps them feeding a while.
#include "ConstructorDatos/MisionCardumen.h"

#include "ConstructorDatos/EscritorBichos.h"

#include <string>

namespace {

// Six piranhas going back and forth in the basin west of the bridge.
std::string TextoPiranasCardumen() {
    return "  # Piranhas in the basin: they bite allies and enemies that swim among them.\n"
           "  [ .TOKEN PIRANAS1 .LISTAS ( VISI EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 60 300 -45 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 120 ] )\n"
           "    .COMPORTAMIENTO ( ComporBancoPeces [ .CANTIDAD_MULTIPECES 6 .RUTA RONDA_PIRANAS .TIPOPECES PIRANYAS\n"
           "      .VELOCIDAD_BANCO 1.5 .VELOCIDAD_BANCO_COMIENDO 4 .VOLUMEN_OCUPADO 12 ] ) ]\n";
}

std::string TextoRutaCardumen() {
    return "\n    [ .NOMBRE RONDA_PIRANAS .TIPO LOOP .VEL 1\n"
           "      .ESCALAS (\n"
           "        ( IR_A_PUNTO [ .XYZ ( 60 300 -45 ) .ESC PUERTO1 ] )\n"
           "        ( IR_A_PUNTO [ .XYZ ( 60 330 -45 ) .ESC PUERTO1 ] ) ) ]";
}

std::string TextoComidaCardumen() {
    return "[ .TOKEN COMIDA_PECES_COMANDO .POS [ .ESC PUERTO1 .XYZ ( 650 150 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 100 "
           ".BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ]\n"
           "  .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO\n"
           "  .COMPORTAMIENTO ( ComporComidaPeces [ .NUM_USOS 2 ] ) ]\n";
}

// Replaces the first "antes" after "desde" by "despues"; false when it is not there.
bool Cambia(std::string& t, size_t desde, const std::string& antes, const std::string& despues) {
    const size_t i = desde == std::string::npos ? desde : t.find(antes, desde);
    if (i == std::string::npos) return false;
    t.replace(i, antes.size(), despues);
    return true;
}

} // namespace

std::string TextoMisionCardumenDemo() {
    std::string t = TextoMisionDemo();
    const size_t comando = t.find("  [ .TOKEN COMANDO ");
    // COMANDO throws fish food: the action among his own, the food in his contents.
    const std::string accion = "( AUAbrirPuertaInterior [ ] )";
    if (!Cambia(t, comando, accion, accion + " ( AUUsarComidaPeces [ ] )")) return {};
    const std::string botiquin = "[ .TOKEN BOTIQUIN_COMANDO ";
    if (!Cambia(t, comando, botiquin, TextoComidaCardumen() + botiquin)) return {};
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(i, TextoPiranasCardumen());
    const std::string rutas = ".BANCORUTAS [ .RUTAS (";
    const size_t j = t.find(rutas);
    if (j == std::string::npos) return {};
    t.insert(j + rutas.size(), TextoRutaCardumen());
    return t;
}
