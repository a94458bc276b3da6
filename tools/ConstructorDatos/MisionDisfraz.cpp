// The disguise DISFRAZ: the harbour with a docker on the quay who may disguise himself and carries
// a sailor's clothes; told the clothes came to him, he puts them on and marches out of the map by
// the harbour's disguise points.
#include "ConstructorDatos/MisionDisfraz.h"

#include "ConstructorDatos/EscritorBichos.h"

#include <string>

namespace {

const char* const kEstibador =
    "  # A docker on the quay, facing east, with a sailor's clothes in his pocket.\n"
    "  [ .TOKEN ESTIBADOR1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 160 110 0 ) ] .ANGULO 0 "
    ".BANDO NEUTRAL .VIDA 100\n"
    "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
    "    .MOTOR ( MotorPeaton [ ] )\n"
    "    .CONTENEDOR 1 .BICHOS (\n"
    "  [ .TOKEN TRAJE_MARINERO1 .POS [ .ESC PUERTO1 .XYZ ( 160 110 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 1500\n"
    "    .BICHOENCUAD [ .DIMBICHOX 2 .DIMBICHOY 2 .GFX CUSOLD ] .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO\n"
    "    .COMPORTAMIENTO ( ComporTraje [ .TIPOTRAJE NINGUNTRAJE .ASPECTO Marinero .SEGASTA 0 ] ) ]\n"
    "    )\n"
    "    .COMPORTAMIENTO ( ComporAliadoScript [ .CIVIL 1 .POSTURA_INICIAL NORMAL .PUEDO_DISFRAZARME 1\n"
    "      .GESTOR_MOVIMIENTO [ ]\n"
    "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
    "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] ] )\n"
    "    .ANIMADOR ( AnimadorHumano [ .ANIM CHUSMA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
    "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";

} // namespace

std::string TextoMisionDisfrazDemo() {
    std::string t = TextoMisionDemo();
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(i, kEstibador);
    // He blends in at the quay's west end, the harbour's first disguise point: the others lie off
    // his walk (a stair he does not take, a place the commando stands on).
    const std::string puntos =
        ".PUNTOS_HUIDA_DISIMULO ( [ .XYZ ( 150 300 0 ) .ESC PUERTO1 ] [ .XYZ ( 650 150 0 ) .ESC PUERTO1 ]\n"
        "      [ .XYZ ( 1120 50 0 ) .ESC PUERTO1 ] )";
    const size_t p = t.find(puntos);
    if (p == std::string::npos) return {};
    t.replace(p, puntos.size(), ".PUNTOS_HUIDA_DISIMULO ( [ .XYZ ( 60 100 0 ) .ESC PUERTO1 ] )");
    return t;
}
