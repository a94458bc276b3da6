// Patrol route descriptions for the demo mission.
#include "ConstructorDatos/EscritorRutas.h"

#include <cstdio>

std::string TextoRuta(const RutaTexto& ruta) {
    char vel[32];
    std::snprintf(vel, sizeof vel, "%g", double(ruta.velocidad));
    std::string t = "[ .NOMBRE " + ruta.nombre + " .TIPO " + ruta.tipo + " .VEL " + vel + "\n      .ESCALAS (";
    for (const PasoRutaTexto& p : ruta.pasos) {
        t += "\n        ( " + p.palabra;
        if (!p.registro.empty()) t += " [ " + p.registro + " ]";
        t += " )";
    }
    return t + " ) ]";
}

namespace {

RutaTexto RutaPatrullaDemo() {
    // The soldier walks along the quay, looks out over the water, crouches at the far corner and
    // comes back.
    return RutaTexto{"PATRULLA",
                     "PINGPONG",
                     1.5f,
                     {{"IR_A_PUNTO", ".XYZ ( 40 60 0 ) .ESC PUERTO1"},
                      {"ENCARARSE", ".ANGULO 90"},
                      {"ESPERAR", ".TIEMPO 50"},
                      {"IR_A_PUNTO", ".XYZ ( 160 60 0 ) .ESC PUERTO1 .MODO ANDANDO"},
                      {"ENCARARSE", ".ANGULO 0"},
                      {"IR_A_PUNTO", ".XYZ ( 160 160 0 ) .ESC PUERTO1 .VEL 3 .MODO CORRIENDO"},
                      {"AGACHARSE", ""},
                      {"ESPERAR", ".TIEMPO 100"},
                      {"LEVANTARSE", ""}}};
}

RutaTexto RutaPatioDemo() {
    // The patrol walks the barracks yard: along its south side, up its west side and back. It keeps
    // off the harbour's platform, from whose edge it would look down on the squad's start.
    return RutaTexto{"RONDA_PATIO",
                     "LOOP",
                     1.5f,
                     {{"IR_A_PUNTO", ".XYZ ( 500 75 0 ) .ESC PUERTO3"},
                      {"IR_A_PUNTO", ".XYZ ( 60 40 0 ) .ESC PUERTO3"},
                      {"IR_A_PUNTO", ".XYZ ( 60 300 0 ) .ESC PUERTO3"},
                      {"IR_A_PUNTO", ".XYZ ( 60 40 0 ) .ESC PUERTO3"},
                      {"ESPERAR", ".TIEMPO 50"},
                      {"ENCARARSE", ".ANGULO 0"}}};
}

RutaTexto RutaAndenDemo() {
    // The patrol walks round the platform's edge, waits at the corner it started from and faces east;
    // then it goes through the platform's passage down into the barracks yard, along the yard's south
    // side and up its west side, and back to the platform by the yard's east gate.
    return RutaTexto{"RONDA_PATIO",
                     "LOOP",
                     1.5f,
                     {{"IR_A_PUNTO", ".XYZ ( 280 20 140 ) .ESC PUERTO1"},
                      {"IR_A_PUNTO", ".XYZ ( 380 20 140 ) .ESC PUERTO1"},
                      {"IR_A_PUNTO", ".XYZ ( 380 180 140 ) .ESC PUERTO1"},
                      {"IR_A_PUNTO", ".XYZ ( 280 180 140 ) .ESC PUERTO1"},
                      {"ESPERAR", ".TIEMPO 50"},
                      {"ENCARARSE", ".ANGULO 0"},
                      {"IR_A_PUNTO", ".XYZ ( 500 75 0 ) .ESC PUERTO3"},
                      {"IR_A_PUNTO", ".XYZ ( 60 40 0 ) .ESC PUERTO3"},
                      {"IR_A_PUNTO", ".XYZ ( 60 300 0 ) .ESC PUERTO3"},
                      {"IR_A_PUNTO", ".XYZ ( 60 40 0 ) .ESC PUERTO3"},
                      {"IR_A_PUNTO", ".XYZ ( 500 75 0 ) .ESC PUERTO3"}}};
}

RutaTexto RutaPerroDemo() {
    // The dog trots round the quay between the soldier's round and the bench, clear of the lamp
    // at its start, the crate and the telephones: a blocked walk would turn its round back.
    return RutaTexto{"RONDA_PERRO",
                     "LOOP",
                     4.0f,
                     {{"IR_A_PUNTO", ".XYZ ( 20 75 0 ) .ESC PUERTO1"},
                      {"IR_A_PUNTO", ".XYZ ( 140 75 0 ) .ESC PUERTO1"},
                      {"IR_A_PUNTO", ".XYZ ( 140 95 0 ) .ESC PUERTO1"},
                      {"IR_A_PUNTO", ".XYZ ( 20 95 0 ) .ESC PUERTO1"}}};
}

RutaTexto RutaTiburonDemo() {
    // Three points in the basin east of the bridge, clear of the boats moored at its south end.
    return RutaTexto{"RONDA_TIBURON",
                     "LOOP",
                     2.5f,
                     {{"IR_A_PUNTO", ".XYZ ( 40 300 -45 ) .ESC PUERTO1"},
                      {"IR_A_PUNTO", ".XYZ ( 170 285 -45 ) .ESC PUERTO1"},
                      {"IR_A_PUNTO", ".XYZ ( 160 360 -45 ) .ESC PUERTO1"}}};
}

RutaTexto RutaCocodriloDemo() {
    // Up and down the basin's north side, along the quay.
    return RutaTexto{
        "RONDA_COCODRILO",
        "LOOP",
        2.0f,
        {{"IR_A_PUNTO", ".XYZ ( 40 215 0 ) .ESC PUERTO1"}, {"IR_A_PUNTO", ".XYZ ( 160 215 0 ) .ESC PUERTO1"}}};
}

RutaTexto RutaVueloPajaroDemo() {
    // Over the quay at 80, down to a perch by its west end (where it waits and raises LORO), and
    // up again.
    return RutaTexto{"VUELO_PAJARO",
                     "LOOP",
                     4.0f,
                     {{"IR_A_PUNTO", ".XYZ ( 100 100 80 ) .ESC PUERTO1"},
                      {"IR_A_PUNTO", ".XYZ ( 180 60 80 ) .ESC PUERTO1"},
                      {"IR_A_PUNTO", ".XYZ ( 40 150 0 ) .ESC PUERTO1"},
                      {"ESPERAR", ".TIEMPO 60"},
                      {"LANZAR_TRIGGER", ".TRIGGER LORO"},
                      {"IR_A_PUNTO", ".XYZ ( 60 60 80 ) .ESC PUERTO1"}}};
}

RutaTexto RutaHuidaPajaroDemo() {
    // High over the quay's two far corners.
    return RutaTexto{
        "HUIDA_PAJARO",
        "LOOP",
        6.0f,
        {{"IR_A_PUNTO", ".XYZ ( 20 20 140 ) .ESC PUERTO1"}, {"IR_A_PUNTO", ".XYZ ( 180 180 140 ) .ESC PUERTO1"}}};
}

} // namespace

std::string TextoRutasPajaroFortinDemo() {
    return TextoRuta(RutaVueloPajaroDemo()) + "\n    " + TextoRuta(RutaHuidaPajaroDemo());
}

std::string TextoBancoRutasPuenteDemo() {
    return "[ .RUTAS (\n    " + TextoRuta(RutaPatrullaDemo()) + "\n    " + TextoRuta(RutaTiburonDemo()) + " ) ]";
}

std::string TextoRecPatrullaPerroDemo() {
    const RutaTexto ronda = RutaPerroDemo();
    return "[ .RUTA_POR_DEFECTO " + ronda.nombre + " .RUTAS (\n        " + TextoRuta(ronda) + " ) ]";
}

std::string TextoPatrullaPatioDemo() {
    const RutaTexto ronda = RutaPatioDemo();
    return "[ .RECPATRULLA [ .RUTA_POR_DEFECTO " + ronda.nombre + " .RUTAS (\n        " + TextoRuta(ronda) + " ) ] ]";
}

std::string TextoPatrullaAndenDemo() {
    const RutaTexto ronda = RutaAndenDemo();
    return "[ .RECPATRULLA [ .RUTA_POR_DEFECTO " + ronda.nombre + " .RUTAS (\n        " + TextoRuta(ronda) + " ) ] ]";
}

std::string TextoBancoRutasDemo() { return "[ .RUTAS (\n    " + TextoRuta(RutaPatrullaDemo()) + " ) ]"; }

std::string TextoRecPatrullaDemo() {
    const RutaTexto patrulla = RutaPatrullaDemo();
    return "[ .RUTA_POR_DEFECTO " + patrulla.nombre + " .RUTAS (\n        " + TextoRuta(patrulla) + " ) ]";
}

std::string TextoRecPatrullaCocodriloDemo() {
    const RutaTexto ronda = RutaCocodriloDemo();
    return "[ .RUTA_POR_DEFECTO " + ronda.nombre + " .RUTAS (\n        " + TextoRuta(ronda) + " ) ]";
}

std::string TextoSoldadoDeRonda(const std::string& token, const std::string& escenario, const std::string& xyz,
                                const RutaTexto& ronda) {
    return "  [ .TOKEN " + token + " .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC " + escenario + " .XYZ ( " + xyz +
           " ) ] .ANGULO 0 .BANDO ALEMAN .VIDA 100\n"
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
