// The militia MILICIA: the harbour with a militiaman whose rifle comes from his crowd type (loaded
// with the weapon type's rounds) and who carries a bazooka that can leave him and come back.
#include "ConstructorDatos/MisionMilicia.h"

#include "ConstructorDatos/EscritorBichos.h"

#include <string>

namespace {

std::string TextoMilicianoMilicia() {
    return "  # A militiaman at the yard's east end, facing west: crowd type MILICIANO (rifle, 20 rounds).\n"
           "  [ .TOKEN MILICIANO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 1020 680 0 ) ] .ANGULO 180 "
           ".BANDO ALIADO\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .VISTA ( VistaTriangular [ .AMPLITUD 120 ] )\n"
           "    .CONTENEDOR 1 .BICHOS (\n"
           "  [ .TOKEN BAZOOKA_M1 .POS [ .ESC PUERTO1 .XYZ ( 1020 680 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 7000\n"
           "    .BICHOENCUAD [ .DIMBICHOX 4 .DIMBICHOY 1 .GFX CBAZOKA ] .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO\n"
           "    .COMPORTAMIENTO ( ComporBazooka [ .NUMBALAS 2 .NUMUNIDADES 1 ] ) ]\n"
           "    )\n"
           "    .COMPORTAMIENTO ( ComporAliadoScript [ .SOLDADO_ALIADO 1 .POSTURA_INICIAL NORMAL\n"
           "      .ANIMINICIAL \"AliFus1.ani\" .PARAMETRICO 1 .TIPO_CHUSMA_PARAMETRICO MILICIANO .DISPARADOR [ ]\n"
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .GESTOR_MOVIMIENTO [ ] ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM CHUSMA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
}

} // namespace

std::string TextoMisionMiliciaDemo() {
    std::string t = TextoMisionDemo();
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(i, TextoMilicianoMilicia());
    return t;
}
