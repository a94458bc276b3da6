// The station ESTACION: the harbour with a train that leaves on the mission event TREN and runs
// along the yard pulling two wagons, an armoured rail tank on the quay's track with its driver
// riding in it, and a hot-air balloon on the yard's west side.
#include "ConstructorDatos/MisionEstacion.h"

#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/Ordenes.h"

#include <string>

namespace {

// TEXT's entity TOKEN (from its opening to FIN), or empty.
std::string EntidadEstacion(const std::string& texto, const std::string& token, const std::string& fin) {
    const std::string inicio = "  [ .TOKEN " + token + " ";
    const size_t a = texto.find(inicio);
    const size_t b = a == std::string::npos ? a : texto.find(fin, a);
    if (b == std::string::npos) return {};
    return texto.substr(a, b + fin.size() - a);
}

bool CambiaEstacion(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

// A car of the train: the train motor, which only takes the placements the engine gives it.
std::string Coche(const std::string& token, int x, const std::string& compor) {
    return "  [ .TOKEN " + token + " .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( " + std::to_string(x) +
           " 610 0 ) ] .ANGULO 0 .BANDO NEUTRAL .VIDA 1000\n"
           "    .MOTOR ( MotorMaquinaTren [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 20 .ALTURA 50 ] )\n"
           "    .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO\n"
           "    .COMPORTAMIENTO ( " +
           compor + " ) ]\n";
}

// The train: on TREN the engine appears at x 640 and runs east at 4 a tick to x 860, its wagons 50
// and 100 behind it; it whistles passing x 720.
std::string TextoTren() {
    return "  # A train along the yard: it leaves on the mission event TREN.\n" +
           Coche("TREN1", 640,
                 "ComporMaquinaTren [ .FLI_SALIDA_TREN TREN .POS_A ( 640 610 0 ) .POS_B ( 860 610 0 )\n"
                 "      .POS_PITIDO ( 720 610 0 ) .VEL 4 .TIEMPO_ESPERA 0 .VAGONES ( VAGON1 VAGON2 )\n"
                 "      .OFFSETS ( -50 -100 ) ]") +
           Coche("VAGON1", 590, "ComporVagonTren [ ]") + Coche("VAGON2", 540, "ComporVagonTren [ ]");
}

// The yard's tank put on the station's track as an armoured rail car near its west end, with its
// driver riding in it; the driver runs it east along both stretches.
std::string TextoTanqueRailes() {
    std::string t = EntidadEstacion(TextoBichosDemo(), "TANQUE1", "      .ESTROPEADO 0 ] ) ]\n");
    const std::string orugas =
        ".MOTOR ( MotorOrugas [ .VELANGULARMAX 3 .ACELANGULAR 0.5 .VELMAX 4 .ACEL 0.2 .ANFIBIO 0 "
        ".ATROPELLA_SIEMPRE 0 ] )";
    if (!CambiaEstacion(t, ".TOKEN TANQUE1 ", ".TOKEN TANQUE_RAIL1 ") ||
        !CambiaEstacion(t, ".XYZ ( 650 560 0 )", ".XYZ ( 500 720 0 )") ||
        !CambiaEstacion(t, orugas, ".MOTOR ( MotorRailes [ .VELANGULARMAX 3 .ATROPELLA_SIEMPRE 0 ] )") ||
        !CambiaEstacion(t, ".RAILES 0", ".RAILES 1") ||
        // An armoured car: heavier than the train, which it holds back when it stands in its way.
        !CambiaEstacion(t, ".TIPOCOLISION VEHICULO ", ".TIPOCOLISION VEHICULO_PESADO "))
        return {};
    t.insert(
        t.size() - 2,
        "\n    # Its driver, riding in it from the start.\n"
        "    .BICHOS ( [ .TOKEN CONDUCTOR_RAIL1 .LISTAS ( VISI CHOC EJEC ) .BANDO ALEMAN .VIDA 40\n"
        "      .VISTA ( VistaTriangular [ .AMPLITUD 60 ] ) .OIDO Oido .USAHAB [ ]\n"
        "      .MOTOR ( MotorPeaton [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
        "      .TIPOCOLISION PEATON .ZONASELECCION ( ) .CONTENEDOR 1 .TIPOTRAZA ALEMAN .PUEDE_CONDUCIR ( TANQUE )\n"
        "      .COMPORTAMIENTO ( ComporConductorRailes [ .RUTAS [ .RUTAS (\n"
        "        [ .NOMBRE ESTE .ES_SENTIDO_INICIAL_DEFECTO 1 .ESCENARIO PUERTO1\n"
        "          .NODOS_RECORRIDO ( [ .ID_ARISTA 1 .T 0.1 ] [ .ID_ARISTA 2 .T 0.8 ] ) ] ) ] ] )\n"
        "      .ANIMADOR ( AnimadorHumano [ .ANIM ALEMET.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) ] ) "
        "] )");
    return t;
}

// The balloon on the yard's west side, with its basket's model and two places; orders rise it, fly
// it and land it.
std::string TextoGlobo() {
    return "  # A hot-air balloon standing in the yard, for two.\n"
           "  [ .TOKEN GLOBO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 420 520 0 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL .VIDA 100\n"
           "    .MOTOR ( MotorGlobo [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 30 .ALTURA 120 ] )\n"
           "    .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO\n"
           "    .ANIMADOR ( AnimadorSimple [ .ANIM GLOBO.ANI .VOL ( Cilindro [ .RADIO 30 .ALTURA 120 ] ) ] )\n"
           "    .HABITACULO [ .TIPO GLOBO .DATOS ( [ .FLAGS ( COND PINT ) .XYZ_DENTRO ( 0 0 20 ) ]\n"
           "      [ .FLAGS ( PINT ) .XYZ_DENTRO ( 0 0 20 ) ] ) ]\n"
           "    .COMPORTAMIENTO ( ComporGloboAerostatico [ .NOMBRE_AN2_GLOBO GLOBO.AN2\n"
           "      .VEL [ .NORMAL 2 .RAPIDA 4 .SUPER_RAPIDA 6 .GIRO 10 ] .TIPO_RECEPCION_IMPACTO ENERGIA\n"
           "      .RECEPTOR_IMPACTOS [ .VIDA 100 ] .GESTOR_PASAJEROS [ .PLAZAS 2 ] ] ) ]\n";
}

} // namespace

std::string TextoMisionEstacionDemo() {
    std::string t = TextoMisionDemo();
    // The station's track takes the place of the quay's: two straight stretches east along the
    // yard's south side, x 480 to 680 and 680 to 880 at y 720.
    const std::string railes = ".RAILES_NUEVOS ( [ .ESCENARIO PUERTO1";
    const std::string finRailes = ".R4 ( 0 300 ) ] ) ] )\n";
    const size_t r = t.find(railes);
    const size_t f = r == std::string::npos ? r : t.find(finRailes, r);
    if (f == std::string::npos) return {};
    t.replace(
        r, f + finRailes.size() - r,
        ".RAILES_NUEVOS ( [ .ESCENARIO PUERTO1\n"
        "      .NODOS ( [ .ID 1 .POS ( 480 720 0 ) ] [ .ID 2 .POS ( 680 720 0 ) ] [ .ID 3 .POS ( 880 720 0 ) ] )\n"
        "      .ARISTAS ( [ .TIPO NORMAL .ID 1 .NODO0 1 .NODO1 2 .R1 ( 200 0 ) .R4 ( 200 0 ) ]\n"
        "        [ .TIPO NORMAL .ID 2 .NODO0 2 .NODO1 3 .R1 ( 200 0 ) .R4 ( 200 0 ) ] ) ] )\n");
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    const std::string rail = TextoTanqueRailes();
    if (rail.empty()) return {};
    t.insert(i, TextoTren() + rail + TextoGlobo());
    return t;
}
