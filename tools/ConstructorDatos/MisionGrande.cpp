// The bench mission GRANDE: a large open map (3200 x 2400 units, blocks of buildings in a regular
// pattern) with 40 patrols of five soldiers walking their rounds and 50 civilians standing in the
// lanes between them. It measures the world tick at a crowd the demo's own missions never reach,
// so it is not in the campaign: "kstv2datos grande DIR" adds it to demo data already written.
#include "ConstructorDatos/MapasCampana.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdio>
#include <string>

namespace {

constexpr int32_t kColumnas = 64, kFilas = 48, kLado = 50;
constexpr int kPatrullas = 40, kCiviles = 50;

// A block of buildings where both the column and the grid row (from the south) fall on 4 or 5 of
// every 8; the border is wall.
bool EsMuro(int32_t c, int32_t g) {
    if (c == 0 || g == 0 || c == kColumnas - 1 || g == kFilas - 1) return true;
    return (c % 8 == 4 || c % 8 == 5) && (g % 8 == 4 || g % 8 == 5);
}

MapaCampana MapaGrande() {
    MapaCampana m;
    m.nombre = "GRANDE";
    m.lado = kLado;
    for (int32_t fi = 0; fi < kFilas; fi++) {
        std::string fila;
        for (int32_t c = 0; c < kColumnas; c++) fila += EsMuro(c, kFilas - 1 - fi) ? '#' : '.';
        m.celdas.push_back(fila);
    }
    m.tipos = {{'.', ClaseCelda::Suelo, 0x7C8A52, "LLANO", 0}, {'#', ClaseCelda::Muro, 0x8A7E6C, "MURO", 2}};
    m.colorFuera = 0x3A4A30;
    m.colorAgua = 0x305880;
    // The whole map in the pictures, with a margin: 3200 wide, 2400 deep seen at 40 degrees.
    m.anchoImagen = 3328;
    m.altoImagen = 1664;
    return m;
}

std::string N(int v) { return std::to_string(v); }

std::string Pos(int x, int y) { return "[ .ESC GRANDE1 .XYZ ( " + N(x) + " " + N(y) + " 0 ) ]"; }

// Patrol i walks north and back along the free column 2 of its block of eight.
std::string Patrulla(int i) {
    const int x = (i % 8) * 400 + 125, y = (i / 8) * 480 + 125;
    const std::string ruta = "RONDA_P" + N(i);
    return "      ( EntePatrulla [ .TOKEN P" + N(i) +
           " .TIPO 0 .EMPIEZA \"PATRULLANDO\" .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 2\n"
           "        .ESC GRANDE1 .XYZ ( " +
           N(x) + " " + N(y) +
           " 0 ) .ANGULO 90 .ANIMSARGENTO \"ALECABO.ANI\" .ANIMSOLDADO \"ALEMET.ANI\"\n"
           "        .EVENTOSRUTA ( ) .DETIENE 0 .ZONADELLAMADA \"\"\n"
           "        .PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO " +
           ruta + " .RUTAS ( [ .NOMBRE " + ruta +
           " .TIPO LOOP .ESCALAS (\n"
           "          ( IR_A_PUNTO [ .XYZ ( " +
           N(x) + " " + N(y + 300) + " 0 ) .ESC GRANDE1 ] ) ( IR_A_PUNTO [ .XYZ ( " + N(x) + " " + N(y) +
           " 0 ) .ESC GRANDE1 ] ) ) ] ) ] ] ] )\n";
}

// Civilian i stands in the lane of column 7 of a block of eight, facing south.
std::string Civil(int i) {
    const int x = (i % 8) * 400 + 375, y = (i / 8) * 360 + 175;
    return "  [ .TOKEN CIVIL" + N(i) + " .LISTAS ( VISI CHOC EJEC ) .POS " + Pos(x, y) +
           " .ANGULO 270 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .VISTA ( VistaTriangular [ .AMPLITUD 90 ] )\n"
           "    .COMPORTAMIENTO ( ComporAliadoScript [ .CIVIL 1 .POSTURA_INICIAL NORMAL\n"
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .GESTOR_MOVIMIENTO [ ]\n"
           "      .ACCIONES ( ( ASGoTo [ ] ) ( ASCambiarPostura [ ] ) ) ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM CHUSMA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
}

std::string TextoMisionGrande(const std::string& miniMapa) {
    std::string bichos =
        "  [ .TOKEN COMANDO .LISTAS ( SELE VISI CHOC EJEC ) .POS " + Pos(75, 75) +
        " .ANGULO 90 .BANDO ALIADO\n"
        "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
        "    .OIDO Oido .USAHAB [ ] .TIPOTRAZA ALIADO .MOTOR ( MotorPeaton [ .VELMAX 5.0 ] )\n"
        "    .COMPORTAMIENTO ( ComporUsuario [ .ACCIONES ( ( AUGoTo [ ] ) ( AUCambiarPostura [ ] ) ) ] )\n"
        "    .COLORPUNTOLIBRETA ALIADO\n"
        "    .ANIMADOR ( AnimadorHumano [ .ANIM COMANDO.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
        "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
    for (int i = 0; i < kCiviles; i++) bichos += Civil(i);
    std::string entes;
    for (int i = 0; i < kPatrullas; i++) entes += Patrulla(i);
    return "# GRANDE: the bench mission, 40 patrols of five and 50 civilians on a large map.\n"
           "[\n"
           "  .MUNDO [\n"
           "    .ESCENARIOS ( [ .NOMBRE GRANDE1 .TIPO \"2D\" .FICHERO \"GRANDE1.ESC\" .AGUA \"GRANDE1.H2O\"\n"
           "      .CARGADINAMICA \"GRANDE1.FCD\" .SECTORES \"GRANDE00.SEC\" .SUPERBITMAPS \"GRANDE1.DES\"\n"
           "      .NOCTURNO 0 .NEVANDO 0 .LLOVIENDO 0\n"
           "      .ZOOM_BASE 1 .CAMARADEFECTO 1 .INCLINACION 40 .ANGULOSOMBRA 160 .ELONGSOMBRA 0.5 ] )\n"
           "    .ENCOMBATE 0 .INFILTRACION 1\n"
           "    .DATOS_LUZAMBIENTE [ .NOCTURNA 0 ]\n"
           "    .BICHOS (\n" +
           bichos +
           "    )\n"
           "    .INTENDENCIA [\n"
           "      .ZONAS ( [ .NOMBRE SALIDA .LISTA_MAPZON ( [ .ESC GRANDE1 .ZON LLANO ] ) ] )\n"
           "      .FLAGS ( FL_SALIDA )\n"
           "      .LISTAS_BICHOS ( [ .NOMBRE COMANDOS .BICHOS ( COMANDO ) ] [ .NOMBRE GUARDIAS .ESPECIAL "
           "TODOS_LOS_ALEMANES ] )\n"
           "      .FINMISION [ .BICHOSVIP ( [ .BICHO COMANDO .TIENEQUEHUIR 0 ] )\n"
           "        .OBJETIVOS_ESPECIALES [ .FLAG_CONSEGUIDO FL_SALIDA ] ]\n"
           "      .DAR_ALARMA_AL_VER_ALIADO 1 ]\n"
           "    .ENTES (\n" +
           entes +
           "    ) ]\n"
           "  .VISORES [ .ESC \"GRANDE1\" .XYZ ( 75 75 0 ) .CAMARA 0 ]\n"
           "  .VISOR_POR_DEFECTO [ .ESC \"GRANDE1\" .XYZ ( 75 75 0 ) ]\n"
           "  .FICHEROS [ .STR \"GRANDE.STR\" ]\n" +
           "  " + miniMapa +
           "\n"
           "  .TUTORIAL \"\"\n"
           "  .INVULNERABLE_INVISIBLE 0\n"
           "  .MUSICA [ .MUSICA_POR_DEFECTO DEFECTO ]\n"
           "  .INTERFAZ [ .SUBINTERFACES ( ( MOCHILA [ .TOKEN COMANDO\n"
           "    .ITEMS_BASICOS ( IT_AGACHARSE_S IT_LEVANTARSE_NORMAL_S ) .ITEMS ( ) ] ) ) ]\n"
           "]\n";
}

int OrdenGrande(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos grande DIR (DIR holding the demo's data)\n");
        return 2;
    }
    const std::string dir = argv[0];
    const std::string base = dir + "/DATA/MISIONES/GRANDE/GRANDE";
    std::string error;
    const MapaCampana mapa = MapaGrande();
    if (!EscribeMapaCampana(dir, mapa, error)) {
        std::fprintf(stderr, "kstv2datos: %s\n", error.c_str());
        return 1;
    }
    if (!EscribeFicheroDatos(base + ".MIS", TextoMisionGrande(RegistroMiniMapa(mapa))) ||
        !EscribeFicheroDatos(base + ".STR", std::string("MNOM Crowded plain\r\n")))
        return 1;
    return 0;
}

const bool g_orden = RegistraOrdenDatos(
    {"grande", "DIR: adds the bench mission GRANDE (200 soldiers, 50 civilians) to the demo in DIR", OrdenGrande});

} // namespace
