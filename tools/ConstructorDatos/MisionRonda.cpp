// The round RONDA: the training ground's squad, its soldier to knock out and its crate, and a patrol
// on the sand north of the warehouse's strip who comes to look down on the crate.
#include "ConstructorDatos/MisionRonda.h"

#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/EscritorRutas.h"

#include <string>

namespace {

RutaTexto RutaRonda() {
    // He waits facing away, walks west to 80 north of the crate, looks south over the strip, and
    // walks back.
    return RutaTexto{"RONDA_CAJA",
                     "LOOP",
                     1.5f,
                     {{"ENCARARSE", ".ANGULO 0"},
                      {"ESPERAR", ".TIEMPO 150"},
                      {"IR_A_PUNTO", ".XYZ ( 780 -60 0 ) .ESC PUERTO1 .MODO ANDANDO"},
                      {"ENCARARSE", ".ANGULO 90"},
                      {"ESPERAR", ".TIEMPO 200"},
                      {"IR_A_PUNTO", ".XYZ ( 940 -60 0 ) .ESC PUERTO1 .MODO ANDANDO"}}};
}

std::string Patrulla() {
    const RutaTexto ronda = RutaRonda();
    return "  # A patrol on the sand north of the strip: from its east end to 80 north of the crate and back.\n"
           "  [ .TOKEN PATRULLA_RONDA .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 940 -60 0 ) ] .ANGULO 0"
           " .BANDO ALEMAN .VIDA 100\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 .RECORTAR_VISTA_DUMMY_VENTANA 1 ] )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .PUEDE_CONDUCIR ( MONTA_ALEMAN )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .OIDO Oido .OLFATO Olfato .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN\n"
           "    .HTIP SOLD .CONTENEDOR 1\n"
           "    .COMPORTAMIENTO ( ComporAlemanScript [\n"
           "      .VIGILADOR [ .LONG_CORTA 80 .LONG_NORMAL 160 .LONG_LARGA 161 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 0 ] .MUERTE [ ]\n"
           "      .DISPARADOR [ ] .GESTOR_MOVIMIENTO [ .PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO " +
           ronda.nombre + " .RUTAS (\n        " + TextoRuta(ronda) +
           " ) ] ] ]\n"
           "      .QUEDARSE_EN_EL_SITIO 0 .PUEDE_VOLVER_A_RUTA 1 .NO_ESCANEAR 1 .NO_ESCUCHA_SONIDOS 0\n"
           "      .EMPIEZA_FANTASMA 0 .ANIMACION \"AleFus.ani\" .POS_PREDEF_INICIAL \"\" .POSTURA_INICIAL NORMAL\n"
           "      .EVENTOS_RUTA ( ) .SOY_BUZO 0 .NUM_GRANADAS 0\n"
           "      .SOY_FRANCOTIRADOR 0 .SOY_VIGIA 0 .SOY_ARTILLERO 0 .SOY_TORTURADOR 0\n"
           "      .SOY_CONDUCTOR_ARMA_ESTATICA 0 .SOY_UN_DORMILON 0\n"
           "      .TENGO_LINTERNA 0 .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM AleFus.ani .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
}

} // namespace

std::string TextoMisionRondaDemo() {
    std::string t = TextoMisionEntrenoDemo();
    const std::string caja = "  # A crate to hide a body in, at the east end of the strip round the warehouse.\n";
    const size_t c = t.find(caja);
    if (c == std::string::npos) return {};
    t.insert(c, Patrulla());
    return t;
}
