// The mission ENSERES: the training ground with, on the quay before the squad, a street lamp, a
// wooden crate and a time bomb (set off by the mission event BOOM) to the west, and to the east a
// lamp on a post with its lever switch, a searchlight sweeping the quay, an alarm beacon and an oil
// barrel: each drawn through its representation or graphic object.
#include "ConstructorDatos/MisionEnseres.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

namespace {

std::string Pieza(const std::string& token, int x, int y, const std::string& cuerpo) {
    return "  [ .TOKEN " + token + " .POS [ .ESC PUERTO1 .XYZ ( " + std::to_string(x) + " " + std::to_string(y) +
           " 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n" + cuerpo + " ]\n";
}

std::string Animador(const char* ani, int radio, int altura) {
    const std::string vol =
        "( Cilindro [ .RADIO " + std::to_string(radio) + " .ALTURA " + std::to_string(altura) + " ] )";
    return "    .VOLCOLISION " + vol + " .ZONASELECCION ( )\n    .ANIMADOR ( AnimadorSimple [ .ANIM " + ani + " .VOL " +
           vol + " ] )\n";
}

} // namespace

std::string TextoMisionEnseresDemo() {
    std::string t = TextoMisionEntrenoDemo();
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    std::string fila = "  # The scenery pieces in a row before the squad.\n";
    fila += Pieza("CAJA_ENSERES", 440, 100,
                  "    .LISTAS ( CHOC )\n" + Animador("CAJA_MADERA.ANI", 10, 20) +
                      "    .COMPORTAMIENTO ( ComporExplotable [ .INTENSIDAD_DETECCION EXPLOSION_MENOR .EVENTO \"\"\n"
                      "      .DESTROZOOGRAFICO \"\" .SCRIPTEVENTOS \"\" .ANIEXPLOSION CAJA_ROTA.ANI .CACHE 0 ] )");
    fila += Pieza("BOMBA_ENSERES", 455, 92,
                  "    .LISTAS ( SELE VISI ) .PESOENGRAMOS 3000 .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ]"
                  " .ZONASELECCION ( )\n"
                  "    .COMPORTAMIENTO ( ComporBombaRetardo [ .NUM_BRAZOS 5 .NUM_TROZOS 3 .TROZOS CscTierra"
                  " .EVENTO_QUE_LANZA \"\" .EVENTO_QUE_ME_HACE_EXPLOTAR BOOM ] )");
    fila += Pieza("FAROL_ENSERES", 510, 100,
                  Animador("FAROL.ANI", 4, 64) +
                      "    .COMPORTAMIENTO ( ComporBombilla [ .POS_TARGET_LUZ ( 510 80 0 ) .RADIO_LUZ 40 .VEL_GIRO 0"
                      " .PARPADEANTE 0\n      .CON_FOCOGRAFICO 0 .DESTROZO_ASOCIADO LUZ_FAROL .ROMPIBLE 1 ] )");
    fila += Pieza("SW_ENSERES", 535, 100,
                  "    .LISTAS ( EJEC )\n" + Animador("PALANCA.ANI", 5, 20) +
                      "    .PUNTOMANEJO [ .TIPO SOLIDO_SIMPLE_ASEGURA_LLEGADA ]\n"
                      "    .COMPORTAMIENTO ( ComporInterruptor [ .ENCENDIDO 1 .TIPO_INTERRUPTOR PALANCA\n"
                      "      .TBICHOSACTIVABLES ( FAROL_ENSERES ) ] )");
    fila +=
        Pieza("FOCO_ENSERES", 565, 100,
              Animador("FOCO.ANI", 4, 70) +
                  "    .COMPORTAMIENTO ( ComporBombillaMovil [ .RADIO_LUZ 20 .PINGPONG 1 .VELOCIDAD 3 .VELOCIDADZ 2\n"
                  "      .NUM_TICKS_FRENADA 10 .ROMPIBLE 1\n"
                  "      .KEYS [ .ESCENARIO PUERTO1 .ARISTA_INICIAL 1 .LAMBDA_INICIAL 0 .SENTIDO_INICIAL_DEFECTO 1\n"
                  "        .NODOS ( [ .POS ( 520 40 0 ) .ID 1 ] [ .POS ( 565 20 0 ) .ID 2 ] [ .POS ( 610 40 0 )"
                  " .ID 3 ] )\n"
                  "        .ARISTAS ( [ .ID 1 .NODO0 1 .NODO1 2 .R1 ( 30 -20 ) .R4 ( 30 0 ) ]\n"
                  "          [ .ID 2 .NODO0 2 .NODO1 3 .R1 ( 30 0 ) .R4 ( 30 20 ) ] ) ] ] )");
    fila += Pieza("LUZ_ALARMA_ENSERES", 590, 100, "    .COMPORTAMIENTO ( ComporLuzAlarma [ ] )");
    fila +=
        Pieza("BARRIL_ENSERES", 615, 100, Animador("BARRIL.ANI", 8, 25) + "    .COMPORTAMIENTO ( ComporBarril [ ] )");
    // A closed box past the barrel, for the squad to carry.
    fila += Pieza("CAJA_CARGA_ENSERES", 640, 100,
                  "    .LISTAS ( SELE )\n" + Animador("CAJA_MADERA.ANI", 10, 20) +
                      "    .COMPORTAMIENTO ( ComporCaja [ .CERRADA 1 ] )");
    t.insert(p, fila);
    // A street lamp beside the crate, in the bomb's reach.
    const std::string farolas = ".FAROLAS ( ";
    const size_t f = t.find(farolas);
    if (f == std::string::npos) return {};
    t.insert(f + farolas.size(),
             "[ .POSMUNDO [ .ESC PUERTO1 .XYZ ( 470 100 0 ) ] .ALTURA 90 .RADIO 4 .ABI FAROLA1.ABI\n"
             "      .INIT_ANG 0 .OFFSET_ANG 360 ]\n      ");
    return t;
}
