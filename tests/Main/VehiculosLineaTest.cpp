// The demo's yard jeep driven headless by the messages switch: boarded, driven by keys and to a
// point past the lamp and the harbour worker it warns off its line, left; the harbour's boats sent
// across the water and to the shore; the quay's lift ridden up; the report's vehicle lines; a game
// saved mid-drive; the quay's gun turned by message.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kScriptVehiculos = "DATA/PRUEBAS/VEHICULOS.MSJ";
// Where the demo's jeep starts and where the script sends it; where the harbour worker stands.
constexpr double kJeepX = 500, kJeepY = 650, kPuntoX = 850, kPuntoY = 650;
constexpr double kPeatonX = 800, kPeatonY = 650;

std::vector<std::string> PalabrasVehiculo(const std::string& linea) {
    std::vector<std::string> p;
    std::istringstream in(linea);
    for (std::string w; in >> w;) p.push_back(w);
    return p;
}

// The words of the report line that starts with those two words; empty when there is none.
std::vector<std::string> LineaInforme(const std::string& informe, const std::string& tipo, const std::string& token) {
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::vector<std::string> p = PalabrasVehiculo(l);
        if (p.size() >= 2 && p[0] == tipo && p[1] == token) return p;
    }
    return {};
}

double Distancia(const std::vector<std::string>& p, double x, double y) {
    return std::hypot(std::stod(p[3]) - x, std::stod(p[4]) - y);
}

// The report without the lines written as they go (orders, crowd changes) for ticks before that one,
// nor those that count the program's frames (states, screens, loads), which differ after a load, nor
// the classes made, which a load makes in its own order.
std::string InformeDesdeTick(const std::string& informe, int32_t tick) {
    std::istringstream in(informe);
    std::string r;
    for (std::string l; std::getline(in, l);) {
        const std::vector<std::string> p = PalabrasVehiculo(l);
        if (p.size() >= 2 && (p[0] == "ORDEN" || p[0] == "COMPOR") && std::stoi(p[1]) < tick) continue;
        // The models' drawing requests (MODELO) are not kept by a saved game: a loaded one has
        // none until they are asked again. The viewers' scenario list (VISIBLES) is told at each
        // run's first tick.
        if (!p.empty() && (p[0] == "ESTADO" || p[0] == "PANTALLA" || p[0] == "STREAM" || p[0] == "MISION" ||
                           p[0] == "CLASE" || p[0] == "MODELO" || p[0] == "VISIBLES"))
            continue;
        r += l + "\n";
    }
    return r;
}

class VehiculosLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir, entorno)); }
    // A run in the game folder; its report's text.
    std::string Corre(std::vector<std::string> args, const std::string& informe) {
        args.insert(args.end(), {"-Informe", informe});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / informe);
    }
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
};

// The demo's yard holds the jeep with its wheeled motor and engine at rest, nobody inside, and the
// yard's lamp standing 150 ahead of it.
TEST_F(VehiculosLinea, ElPatioTieneElJeepYLaFarola) {
    const std::string informe = Corre({"-Warp", "PUERTO", "-Ticks", "0"}, "i.txt");
    const std::vector<std::string> jeep = LineaInforme(informe, "BICHO", "JEEP1");
    ASSERT_EQ(jeep.size(), 13u) << informe;
    EXPECT_EQ(jeep[2], "PUERTO1");
    EXPECT_LT(Distancia(jeep, kJeepX, kJeepY), 0.01);
    EXPECT_EQ(jeep[10], "0"); // a motor, idle
    // token scenario x y z motor engine driver occupants history
    const std::vector<std::string> v = LineaInforme(informe, "VEHICULO", "JEEP1");
    EXPECT_EQ(v, (std::vector<std::string>{"VEHICULO", "JEEP1", "PUERTO1", "500.000", "650.000", "0.000", "0", "0", "-",
                                           "0", "0"}))
        << informe;
    EXPECT_EQ(LineaInforme(informe, "BICHO", "COMANDO").at(9), "-");
    EXPECT_EQ(LineaInforme(informe, "FAROLA", "1"),
              (std::vector<std::string>{"FAROLA", "1", "PUERTO1", "650.000", "650.000", "0.000", "0"}))
        << informe;
    // Nothing else of the yard stands within 60 of the jeep's line for 400 ahead.
    std::istringstream lineas(informe);
    for (std::string l; std::getline(lineas, l);) {
        const std::vector<std::string> p = PalabrasVehiculo(l);
        if (p.size() < 11 || p[0] != "BICHO" || p[2] != "PUERTO1" || p[1] == "JEEP1" || p[1] == "PEATON1") continue;
        const double x = std::stod(p[3]), y = std::stod(p[4]);
        EXPECT_FALSE(x > kJeepX - 30 && x < kJeepX + 430 && std::fabs(y - kJeepY) < 60) << l;
    }
    // The harbour worker stands on the jeep's line 300 ahead, the lamp 150 ahead; nobody warned yet.
    const std::vector<std::string> peaton = LineaInforme(informe, "BICHO", "PEATON1");
    ASSERT_EQ(peaton.size(), 13u) << informe;
    EXPECT_LT(Distancia(peaton, kPeatonX, kPeatonY), 0.01);
    EXPECT_EQ(peaton[10], "0");
    EXPECT_EQ(LineaInforme(informe, "ATROPELLOS", "1"),
              (std::vector<std::string>{"ATROPELLOS", "1", "0.000", "0.000", "0.000", "0"}))
        << informe;
}

// Every boardable vehicle of the demo has its vehicle line, where its entity line puts it, with the
// same motor state, engine at rest and nobody aboard; the scripted plane, the lift and the squad
// member have none.
TEST_F(VehiculosLinea, CadaVehiculoTieneSuLinea) {
    const std::string informe = Corre({"-Warp", "PUERTO", "-Ticks", "0"}, "v0.txt");
    for (const char* token :
         {"CAMION1", "JEEP1", "TANQUE1", "CANION1", "BOTE1", "LANCHA1", "PATRULLERA1", "BARCAZA1"}) {
        SCOPED_TRACE(token);
        const std::vector<std::string> b = LineaInforme(informe, "BICHO", token);
        const std::vector<std::string> v = LineaInforme(informe, "VEHICULO", token);
        ASSERT_EQ(b.size(), 13u) << informe;
        ASSERT_EQ(v.size(), 11u) << informe;
        // scenario x y z, then the motor state
        EXPECT_EQ(std::vector<std::string>(v.begin() + 2, v.begin() + 6),
                  std::vector<std::string>(b.begin() + 2, b.begin() + 6));
        EXPECT_EQ(v[6], b[10]);
        EXPECT_EQ(v[7], "0");
        EXPECT_EQ(v[8], "-");
        EXPECT_EQ(v[9], "0");
    }
    for (const char* token : {"AVION1", "ASCENSOR1", "COMANDO"}) {
        SCOPED_TRACE(token);
        EXPECT_EQ(LineaInforme(informe, "BICHO", token).size(), 13u) << informe;
        EXPECT_TRUE(LineaInforme(informe, "VEHICULO", token).empty()) << informe;
    }
}

// The yard's tank, given the left-turn key alone under direct control, turns on the spot.
TEST_F(VehiculosLinea, ElTanqueGiraSobreSiMismo) {
    const std::string inicio = Corre({"-Warp", "PUERTO", "-Ticks", "0"}, "t0.txt");
    const std::vector<std::string> antes = LineaInforme(inicio, "BICHO", "TANQUE1");
    ASSERT_EQ(antes.size(), 13u) << inicio;
    EXPECT_EQ(antes[6], "0");
    const std::string informe =
        Corre({"-Warp", "PUERTO", "-Mensajes", "DATA/PRUEBAS/TANQUE.MSJ", "-Ticks", "50"}, "t50.txt");
    const std::vector<std::string> tanque = LineaInforme(informe, "BICHO", "TANQUE1");
    ASSERT_EQ(tanque.size(), 13u) << informe;
    EXPECT_LT(Distancia(tanque, 650, 560), 1.0) << informe;
    EXPECT_NE(tanque[6], "0") << informe;
}

// The quay's gun stands facing the water; told to face heading 45 it turns there on the spot. A
// heading beyond its allowed half turn (over the land) is held to the nearer limit instead.
TEST_F(VehiculosLinea, ElCanionGiraAlRumboPedido) {
    constexpr double kGrado = 4294967296.0 / 360.0;
    auto angulo = [](const std::vector<std::string>& b) { return std::stod(b.at(6)) / kGrado; };
    std::string informe = Corre({"-Warp", "PUERTO", "-Ticks", "0"}, "c0.txt");
    std::vector<std::string> canion = LineaInforme(informe, "BICHO", "CANION1");
    ASSERT_EQ(canion.size(), 13u) << informe;
    EXPECT_LT(Distancia(canion, 540, 60), 0.01);
    EXPECT_NEAR(angulo(canion), 90.0, 0.01);
    informe = Corre({"-Warp", "PUERTO", "-Mensajes", "DATA/PRUEBAS/CANION.MSJ", "-Ticks", "80"}, "c80.txt");
    canion = LineaInforme(informe, "BICHO", "CANION1");
    ASSERT_EQ(canion.size(), 13u) << informe;
    EXPECT_NEAR(angulo(canion), 45.0, 1.0) << informe;
    EXPECT_LT(Distancia(canion, 540, 60), 0.01);

    // 300 lies beyond the right limit (0), nearer to it than to the left one (180).
    ASSERT_TRUE(EscribeFichero(dir / "q.msj", "10 MENSAJE CANION1 25 -715827882\n"));
    informe = Corre({"-Warp", "PUERTO", "-Mensajes", "q.msj", "-Ticks", "120"}, "q.txt");
    canion = LineaInforme(informe, "BICHO", "CANION1");
    ASSERT_EQ(canion.size(), 13u) << informe;
    const double a = angulo(canion);
    EXPECT_TRUE(a < 1.0 || a > 359.0) << informe;
}

// By tick 100 COMANDO drives the jeep east on its line past the lamp; by 280 the jeep has reached
// the point and stopped, COMANDO is out beside it, the lamp is down and the engine has started,
// idled, run and stopped.
TEST_F(VehiculosLinea, ConduceHastaElPuntoYSeBaja) {
    std::string informe = Corre({"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", "100"}, "i100.txt");
    EXPECT_EQ(LineaInforme(informe, "BICHO", "COMANDO").at(9), "JEEP1") << informe;
    std::vector<std::string> jeep = LineaInforme(informe, "BICHO", "JEEP1");
    ASSERT_EQ(jeep.size(), 13u) << informe;
    EXPECT_GT(std::stod(jeep[3]) - kJeepX, 60.0);
    EXPECT_LT(std::fabs(std::stod(jeep[4]) - kJeepY), 5.0);
    EXPECT_EQ(LineaInforme(informe, "VEHICULO", "JEEP1").at(8), "COMANDO");

    // The stopping ends with the engine's stop sound by the world's clock: over by tick 270.
    informe = Corre({"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", "270"}, "i270.txt");
    jeep = LineaInforme(informe, "BICHO", "JEEP1");
    ASSERT_EQ(jeep.size(), 13u) << informe;
    EXPECT_LT(Distancia(jeep, kPuntoX, kPuntoY), 5.0);
    EXPECT_EQ(jeep[10], "2"); // the go-to order done
    const std::vector<std::string> comando = LineaInforme(informe, "BICHO", "COMANDO");
    ASSERT_EQ(comando.size(), 13u);
    EXPECT_LT(Distancia(comando, std::stod(jeep[3]), std::stod(jeep[4])), 60.0);
    EXPECT_EQ(comando[9], "-");
    EXPECT_EQ(LineaInforme(informe, "FAROLA", "1").at(6), "1");
    // The jeep's warning sent the harbour worker off its line, to the escape point the world's
    // warning record still holds.
    const std::vector<std::string> peaton = LineaInforme(informe, "BICHO", "PEATON1");
    ASSERT_EQ(peaton.size(), 13u) << informe;
    EXPECT_GT(Distancia(peaton, kPeatonX, kPeatonY), 20.0) << informe;
    EXPECT_GT(std::fabs(std::stod(peaton[4]) - kJeepY), 25.0) << informe;
    const std::vector<std::string> aviso = LineaInforme(informe, "ATROPELLOS", "1");
    ASSERT_EQ(aviso.size(), 6u) << informe;
    EXPECT_LT(std::hypot(std::stod(aviso[2]) - kPeatonX, std::stod(aviso[3]) - kPeatonY), 80.0) << informe;
    EXPECT_EQ(aviso[5], "1");
    const std::vector<std::string> v = LineaInforme(informe, "VEHICULO", "JEEP1");
    ASSERT_EQ(v.size(), 11u) << informe;
    EXPECT_EQ(v[7], "0");
    EXPECT_EQ(v[8], "-");
    EXPECT_EQ(v[9], "0");
    // Inactive, starting (the keys move it on before its start sound has ended by the world's
    // clock), moving by keys, idling, moving to the point, idling there, stopping once the driver
    // is out, inactive.
    EXPECT_EQ(v[10], "0,1,3,2,3,2,6,0");
}

// Whether the opening view hears the jeep or nothing is drawn at all, the run reports the same and
// saves the same game up to the viewers' part (the screen's own drawing state): still stopping at
// tick 268, inactive at tick 270, and the fallen lamp's lantern lying in the world in both.
TEST_F(VehiculosLinea, SinDibujarSeParaEnElMismoTick) {
    struct Caso {
        const char* ticks;
        const char* estados;
    };
    for (const Caso& c : {Caso{"268", "0,1,3,2,3,2,6"}, Caso{"270", "0,1,3,2,3,2,6,0"}}) {
        SCOPED_TRACE(c.ticks);
        const std::string dibujado =
            Corre({"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", c.ticks, "-GrabaPartida", "d.sav"},
                  "dibujado.txt");
        const std::string sinDibujo = Corre(
            {"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", c.ticks, "-NoDraw", "-GrabaPartida", "s.sav"},
            "sin.txt");
        ASSERT_GT(dibujado.size(), 1000u);
        EXPECT_EQ(dibujado, sinDibujo);
        // The header, the world and the interface manager come before the viewers' tag.
        auto HastaVisores = [](const std::string& s) { return s.substr(0, s.find("GVVI")); };
        const std::string grabada = HastaVisores(LeeFichero(dir / "d.sav"));
        ASSERT_NE(grabada.find("MUND"), std::string::npos);
        EXPECT_TRUE(grabada == HastaVisores(LeeFichero(dir / "s.sav")));
        EXPECT_NE(dibujado.find("\nBICHO farol"), std::string::npos) << dibujado;
        EXPECT_EQ(LineaInforme(dibujado, "VEHICULO", "JEEP1").at(10), c.estados) << dibujado;
        EXPECT_EQ(LineaInforme(sinDibujo, "VEHICULO", "JEEP1").at(10), c.estados) << sinDibujo;
    }
}

// A game saved mid-drive (before the jeep warns anyone, and while the harbour worker runs from it)
// loads and saves back the same bytes with COMANDO still in the jeep; run on with the same script
// it reports what the straight run reports for the ticks it plays.
TEST_F(VehiculosLinea, GrabadaAMitadDeMarchaSigueIgual) {
    // The first run keeps the mission's camera in the settings, which later runs read.
    Corre({"-Warp", "PUERTO", "-Ticks", "1"}, "i0.txt");
    const std::string seguida =
        Corre({"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", "260"}, "seguida.txt");
    for (const int32_t tick : {40, 62}) {
        SCOPED_TRACE(tick);
        const std::string t = std::to_string(tick);
        Corre({"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", t, "-GrabaPartida", "a.sav"}, "i.txt");
        const std::string cargada =
            Corre({"-CargaPartida", "a.sav", "-Ticks", "0", "-GrabaPartida", "b.sav"}, "ib.txt");
        const std::string a = LeeFichero(dir / "a.sav");
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == LeeFichero(dir / "b.sav"));
        EXPECT_EQ(LineaInforme(cargada, "BICHO", "COMANDO").at(9), "JEEP1") << cargada;
        EXPECT_GT(std::stod(LineaInforme(cargada, "BICHO", "JEEP1").at(3)), kJeepX);

        const std::string seguido = Corre(
            {"-CargaPartida", "a.sav", "-Mensajes", kScriptVehiculos, "-Ticks", std::to_string(260 - tick)}, "c.txt");
        EXPECT_EQ(LineaInforme(seguido, "TICK", "260").size(), 2u) << seguido;
        EXPECT_EQ(InformeDesdeTick(seguido, 0), InformeDesdeTick(seguida, tick));
    }
}

// JEEP1 skids only when driven fast, forward and turning: fast and straight, or turning at the normal
// speed, it never leaves state 0. Turning fast it skids (state 1) after its few ticks of hard
// turning; straightened out while still fast it recovers (3) back to 0, also after a load mid-skid.
TEST_F(VehiculosLinea, ElJeepDerrapaSoloRapidoAvanzandoYGirando) {
    const std::string inicio = "10 SUBE COMANDO JEEP1\n16 MENSAJE JEEP1 16\n";
    const struct {
        const char* nombre;
        std::string guion;
        int32_t ticks;
        bool derrapa, acaba;
    } casos[] = {
        {"fast, straight", inicio + "20 TECLAS JEEP1 ADELANTE RAPIDO\n", 60, false, false},
        {"normal speed, turning", inicio + "20 TECLAS JEEP1 ADELANTE IZQUIERDA\n", 60, false, false},
        {"fast, turning", inicio + "20 TECLAS JEEP1 ADELANTE IZQUIERDA RAPIDO\n", 45, true, false},
        {"fast, turning, then straight",
         inicio + "20 TECLAS JEEP1 ADELANTE IZQUIERDA RAPIDO\n35 TECLAS JEEP1 ADELANTE RAPIDO\n", 60, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(EscribeFichero(dir / "derrape.msj", c.guion));
        const std::string informe =
            Corre({"-Warp", "PUERTO", "-Mensajes", "derrape.msj", "-Ticks", std::to_string(c.ticks)}, "d.txt");
        const std::vector<std::string> d = LineaInforme(informe, "DERRAPE", "JEEP1");
        ASSERT_EQ(d.size(), 5u) << informe;
        EXPECT_EQ(LineaInforme(informe, "VEHICULO", "JEEP1").at(8), "COMANDO") << informe;
        if (!c.derrapa) {
            EXPECT_EQ(d[2], "0");
            EXPECT_EQ(d[3], "0") << informe;
            continue;
        }
        const std::string historia = d[4];
        if (!c.acaba) {
            EXPECT_EQ(d[2], "1") << informe;
            EXPECT_EQ(historia, "1") << informe;
            continue;
        }
        // Straightened out while still fast: the unstable recovery.
        EXPECT_EQ(d[2], "0") << informe;
        EXPECT_EQ(d[3], "3");
        EXPECT_EQ(historia, "1,3,0");
    }

    // Saved mid-skid and run on with the same script, it recovers as the straight run does.
    const std::string guion = inicio + "20 TECLAS JEEP1 ADELANTE IZQUIERDA RAPIDO\n35 TECLAS JEEP1 ADELANTE RAPIDO\n";
    ASSERT_TRUE(EscribeFichero(dir / "derrape.msj", guion));
    const std::string seguida = Corre({"-Warp", "PUERTO", "-Mensajes", "derrape.msj", "-Ticks", "60"}, "s.txt");
    const std::string a =
        Corre({"-Warp", "PUERTO", "-Mensajes", "derrape.msj", "-Ticks", "30", "-GrabaPartida", "a.sav"}, "a.txt");
    ASSERT_EQ(LineaInforme(a, "DERRAPE", "JEEP1").at(2), "1") << a;
    const std::string cargada = Corre({"-CargaPartida", "a.sav", "-Mensajes", "derrape.msj", "-Ticks", "30"}, "c.txt");
    EXPECT_EQ(LineaInforme(cargada, "TICK", "60").size(), 2u) << cargada;
    EXPECT_EQ(LineaInforme(cargada, "DERRAPE", "JEEP1"), LineaInforme(seguida, "DERRAPE", "JEEP1")) << cargada;
    EXPECT_EQ(LineaInforme(cargada, "BICHO", "JEEP1"), LineaInforme(seguida, "BICHO", "JEEP1"));
}

// After the drive the script puts COMANDO into the quay's lift and sends it up: by 400 both stand
// on the platform, 140 up, COMANDO still inside; BOTE1 has crossed more than 100 of the water and
// floats there.
TEST_F(VehiculosLinea, ElAscensorSubeAlComandoYElBoteSigueEnElAgua) {
    const std::string informe = Corre({"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", "400"}, "i400.txt");
    const std::vector<std::string> ascensor = LineaInforme(informe, "BICHO", "ASCENSOR1");
    const std::vector<std::string> comando = LineaInforme(informe, "BICHO", "COMANDO");
    ASSERT_EQ(ascensor.size(), 13u) << informe;
    ASSERT_EQ(comando.size(), 13u) << informe;
    EXPECT_NEAR(std::stod(ascensor[5]), 140.0, 1.0) << informe;
    EXPECT_NEAR(std::stod(comando[5]), 140.0, 1.0) << informe;
    EXPECT_EQ(comando[9], "ASCENSOR1");
    const std::vector<std::string> bote = LineaInforme(informe, "BICHO", "BOTE1");
    ASSERT_EQ(bote.size(), 13u) << informe;
    EXPECT_GT(Distancia(bote, 40, 240), 100.0) << informe;
    EXPECT_DOUBLE_EQ(std::stod(bote[5]), -45.0);
}

// The script inflates BOTE1 on the deep water and sends it 120 ahead: it gets there (coasting a few
// units on) and stays on the water, 45 below the shores. Sent to a point on the quay instead, it
// stops at the shore, still afloat.
TEST_F(VehiculosLinea, ElBoteCruzaElAguaYSeParaEnLaOrilla) {
    constexpr double kBoteX = 40, kBoteY = 240, kAguaZ = -45, kOrillaY = 200;
    std::string informe = Corre({"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", "0"}, "i0.txt");
    std::vector<std::string> bote = LineaInforme(informe, "BICHO", "BOTE1");
    ASSERT_EQ(bote.size(), 13u) << informe;
    EXPECT_LT(Distancia(bote, kBoteX, kBoteY), 0.01);
    for (const char* ticks : {"60", "150"}) {
        SCOPED_TRACE(ticks);
        informe = Corre({"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", ticks}, "i.txt");
        bote = LineaInforme(informe, "BICHO", "BOTE1");
        ASSERT_EQ(bote.size(), 13u) << informe;
        EXPECT_DOUBLE_EQ(std::stod(bote[5]), kAguaZ);
        EXPECT_LT(std::fabs(std::stod(bote[3]) - kBoteX), 1.0);
    }
    EXPECT_LT(Distancia(bote, kBoteX, kBoteY + 120), 10.0);
    EXPECT_EQ(bote[10], "2"); // the go-to order done
    // Inactive, inflating, idle, then rowing with nobody aboard.
    EXPECT_EQ(LineaInforme(informe, "VEHICULO", "BOTE1").at(10), "0,7,2,3") << informe;

    ASSERT_TRUE(EscribeFichero(dir / "q.msj", "12 MENSAJE BOTE1 42\n14 MENSAJE BOTE1 7 40.0 100.0 0.0 0 0\n"));
    informe = Corre({"-Warp", "PUERTO", "-Mensajes", "q.msj", "-Ticks", "200"}, "q.txt");
    bote = LineaInforme(informe, "BICHO", "BOTE1");
    ASSERT_EQ(bote.size(), 13u) << informe;
    EXPECT_DOUBLE_EQ(std::stod(bote[5]), kAguaZ);
    EXPECT_GT(std::stod(bote[4]), kOrillaY);
    EXPECT_LT(std::stod(bote[4]), kBoteY);
}

// The script sends LANCHA1, east of the bridge, 120 toward the far bank: it ends the order 40 short
// and coasts a little on, afloat 45 below the shores. Sent onto the far bank, it stops at the shore.
TEST_F(VehiculosLinea, LaLanchaCruzaElAguaYSeParaEnLaOrilla) {
    constexpr double kLanchaX = 160, kLanchaY = 240, kAguaZ = -45, kOrillaY = 400;
    std::string informe = Corre({"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", "0"}, "i0.txt");
    std::vector<std::string> lancha = LineaInforme(informe, "BICHO", "LANCHA1");
    ASSERT_EQ(lancha.size(), 13u) << informe;
    EXPECT_LT(Distancia(lancha, kLanchaX, kLanchaY), 0.01);
    informe = Corre({"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", "150"}, "i.txt");
    lancha = LineaInforme(informe, "BICHO", "LANCHA1");
    ASSERT_EQ(lancha.size(), 13u) << informe;
    EXPECT_DOUBLE_EQ(std::stod(lancha[5]), kAguaZ);
    EXPECT_LT(std::fabs(std::stod(lancha[3]) - kLanchaX), 1.0);
    EXPECT_GT(std::stod(lancha[4]), kLanchaY + 120 - 41);
    EXPECT_LT(std::stod(lancha[4]), kLanchaY + 120);
    EXPECT_EQ(lancha[10], "2"); // the go-to order done
    // Inactive, starting on the order, then moving to the point with nobody aboard.
    EXPECT_EQ(LineaInforme(informe, "VEHICULO", "LANCHA1").at(10), "0,1,3") << informe;

    ASSERT_TRUE(EscribeFichero(dir / "q.msj", "15 MENSAJE LANCHA1 7 160.0 440.0 0.0 0 0\n"));
    informe = Corre({"-Warp", "PUERTO", "-Mensajes", "q.msj", "-Ticks", "200"}, "q.txt");
    lancha = LineaInforme(informe, "BICHO", "LANCHA1");
    ASSERT_EQ(lancha.size(), 13u) << informe;
    EXPECT_DOUBLE_EQ(std::stod(lancha[5]), kAguaZ);
    EXPECT_LT(std::stod(lancha[4]), kOrillaY);
    EXPECT_GT(std::stod(lancha[4]), kOrillaY - 30);
    EXPECT_EQ(lancha[10], "3"); // failed at the shore
}

// Under the bridge the patrol boat and the barge float on the deep water; the script sends
// PATRULLERA1 120 toward the far bank: it ends the order within reach of the point, afloat 45
// below the shores, and the barge stays where it lies.
TEST_F(VehiculosLinea, LaPatrulleraVaAlPuntoDelAgua) {
    constexpr double kPatrullaX = 100, kPatrullaY = 250, kDestinoY = 370, kAguaZ = -45;
    std::string informe = Corre({"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", "0"}, "i0.txt");
    std::vector<std::string> patrulla = LineaInforme(informe, "BICHO", "PATRULLERA1");
    ASSERT_EQ(patrulla.size(), 13u) << informe;
    EXPECT_LT(Distancia(patrulla, kPatrullaX, kPatrullaY), 0.01);
    EXPECT_EQ(patrulla[10], "0");
    const std::vector<std::string> barcaza = LineaInforme(informe, "BICHO", "BARCAZA1");
    ASSERT_EQ(barcaza.size(), 13u) << informe;
    informe = Corre({"-Warp", "PUERTO", "-Mensajes", kScriptVehiculos, "-Ticks", "150"}, "i.txt");
    patrulla = LineaInforme(informe, "BICHO", "PATRULLERA1");
    ASSERT_EQ(patrulla.size(), 13u) << informe;
    EXPECT_DOUBLE_EQ(std::stod(patrulla[5]), kAguaZ);
    EXPECT_LT(std::fabs(std::stod(patrulla[3]) - kPatrullaX), 1.0);
    EXPECT_GT(std::stod(patrulla[4]), kDestinoY - 41);
    EXPECT_LT(std::stod(patrulla[4]), kDestinoY);
    EXPECT_EQ(patrulla[10], "2"); // the go-to order done
    // Where the barge lies (its pixel goes with the view).
    const std::vector<std::string> despues = LineaInforme(informe, "BICHO", "BARCAZA1");
    ASSERT_EQ(despues.size(), 13u) << informe;
    EXPECT_TRUE(std::equal(barcaza.begin(), barcaza.begin() + 11, despues.begin())) << informe;
}

// A messages file with an unknown line, a bad tick or a name the demo lacks, or one that cannot be
// read, and a report that cannot be written, stop the run with exit 1 naming the file and line.
TEST_F(VehiculosLinea, EntradasMalasSalenConUno) {
    const struct {
        std::string mensajes;
        std::string ruta, informe, error;
    } casos[] = {
        {"10 SUBE COMANDO JEEP1\n11 ARRANCA JEEP1\n", "m.txt", "", "m.txt:2: unknown line \"ARRANCA\""},
        {"# start\n\n-5 BAJA COMANDO\n", "m.txt", "", "m.txt:3: the line must start with a tick from 0 up, not \"-5\""},
        {"x1 BAJA COMANDO\n", "m.txt", "", "m.txt:1: the line must start with a tick from 0 up, not \"x1\""},
        {"10 MENSAJE JEEP1 5000\n", "m.txt", "", "m.txt:1: message \"5000\" is not one of 0..1023"},
        {"10 TECLAS JEEP1 ADELANTE VOLAR\n", "m.txt", "", "m.txt:1: unknown key \"VOLAR\""},
        {"10 SUBE COMANDO JEEP9\n", "m.txt", "", "m.txt:1: no entity JEEP9"},
        {"10 TECLAS JEEP1 ADELANTE\n12 TECLAS NADIE -\n", "m.txt", "", "m.txt:2: no entity NADIE"},
        {"", "nada.msj", "", "nada.msj: cannot be read"},
        {"10 BAJA COMANDO\n", "m.txt", "/nonexistent/dir/i.txt", "/nonexistent/dir/i.txt: cannot be written"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.error);
        if (c.ruta == "m.txt") {
            ASSERT_TRUE(EscribeFichero(dir / "m.txt", c.mensajes));
        }
        std::vector<std::string> args = {"-Warp", "PUERTO", "-Mensajes", c.ruta, "-Ticks", "20"};
        if (!c.informe.empty()) args.insert(args.end(), {"-Informe", c.informe});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 1) << r.salida;
        EXPECT_NE(r.salida.find(c.error), std::string::npos) << r.salida;
    }
}

} // namespace
