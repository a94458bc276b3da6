// The dip CHAPUZON: the harbour with a soldier on the far bank whose round's first point lies in the
// deep water south of the bank, which he gets into over the bank's edge.
#include "ConstructorDatos/MisionChapuzon.h"

#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/EscritorRutas.h"

#include <string>

namespace {

RutaTexto RutaBanista() {
    // Into the water south of the bank, then he waits there.
    return RutaTexto{"ZAMBULLIDA_BANCO",
                     "LOOP",
                     1.5f,
                     {{"IR_A_PUNTO", ".XYZ ( 40 300 -45 ) .ESC PUERTO1 .MODO ANDANDO"}, {"ESPERAR", ".TIEMPO 10000"}}};
}

std::string Banista() {
    const RutaTexto ronda = RutaBanista();
    return "  # A soldier on the far bank west of the bridge, whose round takes him into the water.\n"
           "  [ .TOKEN BANISTA1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 60 440 0 ) ] .ANGULO 0"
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

std::string TextoMisionChapuzonDemo() {
    std::string t = TextoMisionDemo();
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(i, Banista());
    return t;
}
