// The river bank RIBERA: the harbour with a track of its own along the yard's south side and one up
// the basin under the bridge; an enemy lorry that its driver runs east along the yard's track, the
// harbour's patrol boat that its pilot runs up the basin on the mission event RIOS, and a shark
// swimming its round in the basin, its body bent by its own figure's binder.
#include "ConstructorDatos/MisionRibera.h"

#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/EscritorRutas.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// TEXT's entity TOKEN (from its opening to FIN), or empty.
std::string EntidadRibera(const std::string& texto, const std::string& token, const std::string& fin) {
    const std::string inicio = "  [ .TOKEN " + token + " ";
    const size_t a = texto.find(inicio);
    const size_t b = a == std::string::npos ? a : texto.find(fin, a);
    if (b == std::string::npos) return {};
    return texto.substr(a, b + fin.size() - a);
}

// Replaces the first FROM in T by TO; false when there is none.
bool CambiaRibera(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

// Replaces the text from FROM to the first END after it by TO; false when either is missing.
bool CambiaTramo(std::string& t, const std::string& de, const std::string& fin, const std::string& a) {
    const size_t i = t.find(de);
    const size_t f = i == std::string::npos ? i : t.find(fin, i);
    if (f == std::string::npos) return false;
    t.replace(i, f + fin.size() - i, a);
    return true;
}

// An enemy riding in a vehicle from the start, with the behaviour COMPOR.
std::string Tripulante(const std::string& token, const std::string& puede, const std::string& compor) {
    return "\n    .BICHOS ( [ .TOKEN " + token +
           " .LISTAS ( VISI CHOC EJEC ) .BANDO ALEMAN .VIDA 40\n"
           "      .VISTA ( VistaTriangular [ .AMPLITUD 60 ] ) .OIDO Oido .USAHAB [ ]\n"
           "      .MOTOR ( MotorPeaton [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .TIPOCOLISION PEATON .ZONASELECCION ( ) .CONTENEDOR 1 .TIPOTRAZA ALEMAN .PUEDE_CONDUCIR ( " +
           puede + " )\n      .COMPORTAMIENTO ( " + compor +
           " )\n"
           "      .ANIMADOR ( AnimadorHumano [ .ANIM ALEMET.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) ] ) ] )";
}

// An enemy driver on the yard's track: east along both stretches to 0.8 of the second.
std::string ConductorRail(const std::string& token, const std::string& puede, const std::string& velocidad) {
    return Tripulante(token, puede,
                      "ComporConductorAleman [ .PATRULLAJE_RAIL [ .RECPATRULLA_RAIL [ .RUTAS (\n"
                      "        [ .NOMBRE ESTE .ESCENARIO PUERTO1 .VEL_NORMAL " +
                          velocidad +
                          " .ESCALAS (\n"
                          "          ( SIGUE_ARISTA [ .ID_ARISTA 1 .LAMBDA 1 ] )\n"
                          "          ( SIGUE_ARISTA [ .ID_ARISTA 2 .LAMBDA 0.8 ] ) ) ] ) ] ] ]");
}

// The yard's lorry put on the yard's track near its west end, driven by an enemy who runs it east
// along both stretches to 0.8 of the second.
std::string TextoCamionRailes() {
    std::string t = EntidadRibera(TextoBichosDemo(), "CAMION1", "      .DESAPARECE_AL_MORIR 0 ] ) ]\n");
    if (!CambiaRibera(t, ".TOKEN CAMION1 ", ".TOKEN CAMION_RAIL1 ") ||
        !CambiaRibera(t, ".XYZ ( 300 400 0 ) ]", ".XYZ ( 500 720 0 ) ] .ANGULO 0") ||
        !CambiaTramo(t, ".MOTOR ( MotorRuedas", ".MANIOBRABILIDAD 0.5 ] )",
                     ".MOTOR ( MotorRailes [ .VELANGULARMAX 3 .ATROPELLA_SIEMPRE 0 ] )") ||
        !CambiaRibera(t, ".RAILES 0", ".RAILES 1"))
        return {};
    t.insert(t.size() - 2, ConductorRail("CONDUCTOR_CAMION1", "CAMION", "3"));
    return t;
}

// The yard's tank made an enemy's and put on the yard's track at its west end, driven by an enemy
// who runs it east along both stretches to 0.8 of the second; he turns its turret on a hostile he
// sees and fires its gun.
std::string TextoTanqueAleman() {
    std::string t = EntidadRibera(TextoBichosDemo(), "TANQUE1", "      .ESTROPEADO 0 ] ) ]\n");
    const std::string orugas =
        ".MOTOR ( MotorOrugas [ .VELANGULARMAX 3 .ACELANGULAR 0.5 .VELMAX 4 .ACEL 0.2 .ANFIBIO 0 "
        ".ATROPELLA_SIEMPRE 0 ] )";
    if (!CambiaRibera(t, ".TOKEN TANQUE1 ", ".TOKEN TANQUE_ALEMAN1 ") ||
        !CambiaRibera(t, ".XYZ ( 650 560 0 ) ] .ANGULO 0 .BANDO NEUTRAL",
                      ".XYZ ( 500 720 0 ) ] .ANGULO 0 .BANDO ALEMAN") ||
        !CambiaRibera(t, orugas, ".MOTOR ( MotorRailes [ .VELANGULARMAX 3 .ATROPELLA_SIEMPRE 0 ] )") ||
        !CambiaRibera(t, ".RAILES 0", ".RAILES 1"))
        return {};
    t.insert(t.size() - 2, ConductorRail("CONDUCTOR_TANQUE1", "TANQUE", "2"));
    return t;
}

// The harbour's patrol boat put on the basin's track, its pilot waiting for RIOS to run it north.
bool PatrulleraRailes(std::string& t) {
    const std::string fin = ".POSICIONES_PARTICULAS_R ( ( -40 -14 0 ) ) ] ) ]\n";
    const size_t a = t.find("  [ .TOKEN PATRULLERA1 ");
    const size_t b = a == std::string::npos ? a : t.find(fin, a);
    if (b == std::string::npos) return false;
    std::string p = t.substr(a, b + fin.size() - a);
    if (!CambiaTramo(p, ".MOTOR ( MotorLanchaMotora", ".ACEL 1 ] )",
                     ".MOTOR ( MotorRailes [ .VELANGULARMAX 3 .ATROPELLA_SIEMPRE 0 ] )") ||
        !CambiaRibera(p, ".RAILES 0", ".RAILES 1"))
        return false;
    p.insert(p.size() - 2, Tripulante("PILOTO1", "PATRULLERA",
                                      "ComporConductorPatrullera [ .EV_INICIO_PATRULLA_RAIL RIOS\n"
                                      "        .PATRULLAJE_RAIL [ .RECPATRULLA_RAIL [ .RUTAS (\n"
                                      "        [ .NOMBRE NORTE .ESCENARIO PUERTO1 .ESCALAS (\n"
                                      "          ( SIGUE_ARISTA [ .ID_ARISTA 3 .LAMBDA 1 ] ) ) ] ) ] ] ]"));
    t.replace(a, b + fin.size() - a, p);
    return true;
}

// The shark of the quay's basin, wearing its figure.
std::string TextoTiburon() {
    return "  # A shark swimming its round in the basin, its body bent as it swims.\n"
           "  [ .TOKEN TIBURON1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 40 300 -45 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL .VIDA 100\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 60 ] ) .MOTOR ( MotorTiburon [ ] )\n"
           "    .ANIMADOR ( AnimadorAnimal [ .ANIM TIBURON.ANI .VOL ( Cilindro [ .RADIO 14 .ALTURA 20 ] ) ] )\n"
           "    .COMPORTAMIENTO ( ComporTiburon [ .RUTA RONDA_TIBURON ] ) ]\n";
}

// The shark's figure: body, head, dorsal fin, tail root and tail, nose to tail along x.
int PasoRibera(const std::string& dir) {
    const std::string carpeta = dir + "/DATA/ANIMS/";
    DescripcionFigura f;
    f.materiales = {"Piel"};
    f.huesos = {"Bone tibu", "Bone Cabeza tibu", "Bone Dorsal tibu", "Bone Antecola tibu", "Bone Cola tibu"};
    f.posiciones = {{0, 0, 0}, {30, 0, 0}, {0, 0, 12}, {-25, 0, 0}, {-45, 0, 0}};
    f.materialHueso = {0, 0, 0, 0, 0};
    f.colores = {{{96, 104, 116}}};
    f.animaciones = {{"BUCEAR", 12}, {"MORIR_BUCEANDO", 10}, {"MORIR_BUCEANDO_QUIETO", 1}};
    const std::vector<uint8_t> modelo = EscribeModelo(ModeloFigura(f));
    if (!EscribeFicheroDatos(carpeta + "ABI/TIBURON.ABI", modelo.data(), modelo.size())) return 1;
    DescripcionRepresentacion d;
    d.figraf = "TIBURON.ABI";
    d.filtro = "TIBURON";
    d.listas.push_back(
        {"",
         {".SEC BUCEAR .CICLICA 1", ".SEC MORIR_BUCEANDO .PONERYOLVIDAR 1", ".SEC MORIR_BUCEANDO_QUIETO .CICLICA 1"}});
    return EscribeFicheroDatos(carpeta + "TIBURON.ANI", TextoRepresentacion(d)) ? 0 : 1;
}

const bool g_paso = RegistraPasoDemo({"the river bank's shark figure", 62, PasoRibera});

} // namespace

std::string TextoMisionRiberaDemo() {
    std::string t = TextoMisionDemo();
    // The yard's track, x 480 to 680 and 680 to 880 at y 720, and the basin's, north from the patrol
    // boat's mooring at (100 250) to (100 330), take the place of the quay's.
    if (!CambiaTramo(
            t, ".RAILES_NUEVOS ( [ .ESCENARIO PUERTO1", ".R4 ( 0 300 ) ] ) ] )\n",
            ".RAILES_NUEVOS ( [ .ESCENARIO PUERTO1\n"
            "      .NODOS ( [ .ID 1 .POS ( 480 720 0 ) ] [ .ID 2 .POS ( 680 720 0 ) ] [ .ID 3 .POS ( 880 720 0 ) ]\n"
            "        [ .ID 4 .POS ( 100 250 -45 ) ] [ .ID 5 .POS ( 100 330 -45 ) ] )\n"
            "      .ARISTAS ( [ .TIPO NORMAL .ID 1 .NODO0 1 .NODO1 2 .R1 ( 200 0 ) .R4 ( 200 0 ) ]\n"
            "        [ .TIPO NORMAL .ID 2 .NODO0 2 .NODO1 3 .R1 ( 200 0 ) .R4 ( 200 0 ) ]\n"
            "        [ .TIPO NORMAL .ID 3 .NODO0 4 .NODO1 5 .R1 ( 0 80 ) .R4 ( 0 80 ) ] ) ] )\n"))
        return {};
    if (!PatrulleraRailes(t)) return {};
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    const std::string camion = TextoCamionRailes();
    if (camion.empty()) return {};
    t.insert(i, camion + TextoTiburon());
    // The shark's round joins the mission's routes.
    if (!CambiaRibera(t, TextoBancoRutasDemo(), TextoBancoRutasPuenteDemo())) return {};
    // The squad wears its own figures, as in the harbour.
    for (const std::string token : {"COMANDO", "ESPIA"}) {
        const size_t c = t.find("  [ .TOKEN " + token + " ");
        const size_t a = c == std::string::npos ? c : t.find(".ANIM HUMANO.ANI", c);
        if (a == std::string::npos) return {};
        t.replace(a, 16, ".ANIM " + token + ".ANI");
    }
    return t;
}

std::string TextoMisionCanoneraDemo() {
    std::string t = TextoMisionRiberaDemo();
    const std::string camion = TextoCamionRailes();
    const std::string tanque = TextoTanqueAleman();
    if (t.empty() || camion.empty() || tanque.empty() || !CambiaRibera(t, camion, tanque)) return {};
    // The patrol boat is the enemy's too: its burst's bullets are the enemy's.
    if (!CambiaRibera(t, ".XYZ ( 100 250 -45 ) ] .ANGULO 90 .BANDO NEUTRAL",
                      ".XYZ ( 100 250 -45 ) ] .ANGULO 90 .BANDO ALEMAN"))
        return {};
    return t;
}
