// The powder store's scenes, as the program runs them headless from an orders file with the soldiers
// seeing: the decoy switched on by its remote draws the soldier in the yard to it, and put down
// where it is told; the placed bomb, the time bomb and the cutters on the detonator; the fire bottle,
// the gas bomb and the smoke pot.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Corrida {
    std::string traza, informe, mision;
};

Corrida EjecutaPolvorin(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                        const std::string& ordenes, int ticks, bool invisible = false, const std::string& pasos = "") {
    Corrida c;
    EXPECT_TRUE(EscribeFichero(dir / "p.ord", ordenes));
    std::vector<std::string> args = {"-Warp",  "POLVORIN", "-Ordenes", "p.ord", "-Ticks",       std::to_string(ticks),
                                     "-Traza", "t.txt",    "-Informe", "i.txt", "-TrazaMision", "m.txt"};
    if (invisible) args.insert(args.begin(), "-Invisible");
    if (!pasos.empty()) args.insert(args.end(), {"-Pasos", pasos});
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    c.traza = LeeFichero(dir / "t.txt");
    c.informe = LeeFichero(dir / "i.txt");
    c.mision = LeeFichero(dir / "m.txt");
    return c;
}

// The token's trace line at that tick, empty for none.
std::vector<std::string> EnTick(const Corrida& c, const std::string& token, int tick) {
    for (const auto& l : LineasTraza(c.traza, token))
        if (l[0] == std::to_string(tick)) return l;
    return {};
}

// The soldier's changes of mode, action and phase in the mission trace, "TICK MODE ACTION PHASE".
std::vector<std::string> Cambios(const Corrida& c, const std::string& token) {
    std::vector<std::string> r;
    for (const auto& l : LineasInforme(c.mision, "", 2, token))
        if (l.size() >= 6 && l[1] == "SOLDADO") r.push_back(l[0] + " " + l[3] + " " + l[4] + " " + l[5]);
    return r;
}

// The run of `ticks` straight and the one saved at `corte`, loaded and run on, end on the same bytes.
void MismoFinalTrasCarga(const DirTemporal& dir, const std::map<std::string, std::string>& entorno, int ticks,
                         int corte, bool invisible = false) {
    for (const auto& [args, sav] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"-Warp", "POLVORIN", "-Ticks", std::to_string(ticks)}, "a.sav"},
             {{"-Warp", "POLVORIN", "-Ticks", std::to_string(corte)}, "m.sav"},
             {{"-CargaPartida", "m.sav", "-Ticks", std::to_string(ticks - corte)}, "b.sav"}}) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"-Ordenes", "p.ord", "-GrabaPartida", sav});
        if (invisible) a.insert(a.begin(), "-Invisible");
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, a, dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
    }
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
}

} // namespace

// Switched on at tick 10, the decoy draws the soldier 100 from it: he turns, walks 20 past it, waits
// there, comes back and searches its place; saved while the decoy sounds, the game loads and runs on
// to the same end bytes. Switched off at once, it draws nobody.
TEST(PolvorinLinea, ElSenueloEncendidoAtraeAlSoldado) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const Corrida c = EjecutaPolvorin(dir, entorno, "10 COMANDO 47 0\n", 420);
    EXPECT_NE(c.informe.find("ORDEN 10 COMANDO 47"), std::string::npos);
    const auto comando = EnTick(c, "COMANDO", 10);
    ASSERT_EQ(comando.size(), 15u);
    EXPECT_EQ(comando[14], "0x2") << "the switch is taken with the accepting gesture";
    EXPECT_NE(c.mision.find("10 VOZ SOLDADO_SENUELO AL04"), std::string::npos);
    const std::vector<std::string> esperados = {"1 8 0 0", "11 2 18 67", "23 2 18 68", "60 2 18 69", "361 2 18 70"};
    EXPECT_EQ(Cambios(c, "SOLDADO_SENUELO"), esperados);
    const auto pasado = EnTick(c, "SOLDADO_SENUELO", 60);
    ASSERT_GE(pasado.size(), 5u);
    EXPECT_EQ(pasado[3] + " " + pasado[4], "551.06 562.11");
    const auto final = EnTick(c, "SOLDADO_SENUELO", 419);
    ASSERT_GE(final.size(), 5u);
    EXPECT_EQ(final[3] + " " + final[4], "560.00 580.00");
    MismoFinalTrasCarga(dir, entorno, 420, 100);

    // On and off in the same tick's neighbourhood: the noise is gone before anyone takes it up.
    const Corrida d = EjecutaPolvorin(dir, entorno, "10 COMANDO 47 0\n10 COMANDO 48 0\n", 100);
    const auto quieto = EnTick(d, "SOLDADO_SENUELO", 99);
    ASSERT_GE(quieto.size(), 5u);
    EXPECT_EQ(quieto[3] + " " + quieto[4], "600.00 660.00");
}

// COMANDO walks to a stand point short of the point he is given, puts the decoy down and is done
// with three things left in his hands; the decoy lies at the point. ESPIA, who has no decoy action,
// is handed the same order and does nothing.
TEST(PolvorinLinea, ElComandoPoneElSenueloDondeSeLeDice) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const Corrida c = EjecutaPolvorin(
        dir, entorno,
        "5 COMANDO 20 0 PUERTO1 660 260 0\n60 COMANDO 49 0 PUERTO1 660 400 0\n60 ESPIA 49 0 PUERTO1 660 400 0\n", 120);
    const auto orden = EnTick(c, "COMANDO", 60);
    ASSERT_EQ(orden.size(), 15u);
    EXPECT_EQ(orden[10] + " " + orden[14], "9 0x2");
    const auto suelta = EnTick(c, "COMANDO", 100);
    ASSERT_EQ(suelta.size(), 15u);
    EXPECT_EQ(suelta[3] + " " + suelta[4] + " " + suelta[6] + " " + suelta[9], "660.00 381.90 141 4");
    const auto hecho = EnTick(c, "COMANDO", 101);
    ASSERT_EQ(hecho.size(), 15u);
    EXPECT_EQ(hecho[9] + " " + hecho[10], "3 0");
    const auto senuelo = LineasInforme(c.informe, "BICHO", 1, "SENUELO2");
    ASSERT_EQ(senuelo.size(), 1u);
    EXPECT_EQ(senuelo[0][3] + " " + senuelo[0][4] + " " + senuelo[0][9], "660.000 400.000 -");
    // ESPIA, nudged aside by COMANDO on his way, starts no action and makes no gesture.
    for (const auto& l : LineasTraza(c.traza, "ESPIA")) EXPECT_EQ(l[10] + " " + l[14], "0 0x0") << l[0];
}

// The bomb set down behind the two soldiers at tick 56 goes off 120 ticks later: both are hit in the
// blast's tick, knocked down out of it and dead once their fall is over, ARTIFICIERO, gone down the
// quay, untouched. A second bomb order
// with none left is refused and nothing changes. Saved with the bomb ticking, the game loads and runs
// on to the same end bytes.
TEST(PolvorinLinea, LaBombaColocadaMataALosSoldadosDeSuRadio) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const std::string ordenes = "5 ARTIFICIERO 20 0 PUERTO1 680 120 0\n40 ARTIFICIERO 179 0 PUERTO1 675 55 0\n"
                                "58 ARTIFICIERO 179 0 PUERTO1 675 55 0\n60 ARTIFICIERO 20 0 PUERTO1 680 300 0\n";
    const Corrida c = EjecutaPolvorin(dir, entorno, ordenes, 240);
    const auto puesta = EnTick(c, "ARTIFICIERO", 56);
    ASSERT_EQ(puesta.size(), 15u);
    EXPECT_EQ(puesta[6] + " " + puesta[9] + " " + puesta[10], "141 3 48");
    const auto rechazo = EnTick(c, "ARTIFICIERO", 58);
    ASSERT_EQ(rechazo.size(), 15u);
    EXPECT_EQ(rechazo[9] + " " + rechazo[10] + " " + rechazo[14], "2 0 0x5") << "no bomb left to put down";
    EXPECT_NE(c.mision.find("178 EVENTO EXPL"), std::string::npos);
    for (const char* soldado : {"SOLDADO_BOMBA", "SOLDADO_ATONTAR"}) {
        for (const auto& [tick, flags, vida] :
             std::vector<std::tuple<int, std::string, std::string>>{{177, "0x4000", "100"},
                                                                    {178, "0x4020", "100"},
                                                                    {179, "0x4020", "0"},
                                                                    {200, "0x4020", "0"},
                                                                    {201, "0x4001", "0"}}) {
            const auto l = EnTick(c, soldado, tick);
            ASSERT_GE(l.size(), 9u) << soldado << " " << tick;
            EXPECT_EQ(l[7] + " " + l[8], flags + " " + vida) << soldado << " " << tick;
        }
    }
    const auto fin = EnTick(c, "ARTIFICIERO", 239);
    ASSERT_EQ(fin.size(), 15u);
    EXPECT_EQ(fin[3] + " " + fin[4] + " " + fin[8], "680.00 300.00 350");
    MismoFinalTrasCarga(dir, entorno, 240, 120);
}

// The time bomb in the yard goes off on its mission event, killing the soldier 28 from it (he lies
// dead once the blast's knock-down is over); the
// detonator cut by ARTIFICIERO fires its own event.
TEST(PolvorinLinea, LaBombaDeRetardoYElDetonador) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.pas", "20 EVENTO BOOM\n"));
    const Corrida c = EjecutaPolvorin(dir, entorno, "5 ARTIFICIERO 347 0 DETONADOR1\n", 60, false, "p.pas");
    EXPECT_NE(c.mision.find("20 EVENTO BOOM"), std::string::npos);
    for (const auto& [tick, flags, vida] : std::vector<std::tuple<int, std::string, std::string>>{
             {19, "0x4000", "100"}, {20, "0x4020", "100"}, {21, "0x4020", "0"}, {43, "0x4001", "0"}}) {
        const auto l = EnTick(c, "SOLDADO_SENUELO", tick);
        ASSERT_GE(l.size(), 9u) << tick;
        EXPECT_EQ(l[7] + " " + l[8], flags + " " + vida) << tick;
    }
    const auto corta = EnTick(c, "ARTIFICIERO", 42);
    ASSERT_EQ(corta.size(), 15u);
    EXPECT_EQ(corta[3] + " " + corta[4] + " " + corta[10], "755.20 121.03 100");
    EXPECT_NE(c.mision.find("43 EVENTO DETO"), std::string::npos);
    EXPECT_EQ(c.mision.find("EVENTO DETO"), c.mision.find("43 EVENTO DETO") + 3) << "fired once";
}

// Thrown from behind at the two soldiers at the quay's north end: the fire bottle sets both burning,
// each runs to his flee point and only there loses his life; the gas bomb knocks both out once its
// cloud's first 12 ticks are over, unhurt. Each thrower keeps
// the other unit of his stack. Saved with the bottle in flight and with the cloud standing, the games
// load and run on to the same end bytes.
TEST(PolvorinLinea, LaBotellaQuemaYElGasAtontaALosSoldados) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const Corrida m = EjecutaPolvorin(
        dir, entorno, "5 ARTIFICIERO 20 0 PUERTO1 680 140 0\n40 ARTIFICIERO 219 0 PUERTO1 660 60 0\n", 120);
    const auto lanza = EnTick(m, "ARTIFICIERO", 40);
    ASSERT_EQ(lanza.size(), 15u);
    EXPECT_EQ(lanza[9] + " " + lanza[10] + " " + lanza[14], "3 26 0x2");
    const struct {
        const char* soldado;
        int tick;
        const char* x;
        const char* y;
        const char* flags;
        const char* vida;
    } casos[] = {{"SOLDADO_BOMBA", 60, "700.00", "40.00", "0x4000", "100"},
                 {"SOLDADO_BOMBA", 61, "700.00", "40.00", "0x4020", "100"},
                 {"SOLDADO_BOMBA", 88, "632.53", "-93.97", "0x4020", "100"},
                 {"SOLDADO_BOMBA", 89, "632.53", "-93.97", "0x4020", "0"},
                 {"SOLDADO_BOMBA", 104, "632.53", "-93.97", "0x4020", "0"},
                 {"SOLDADO_BOMBA", 105, "632.53", "-93.97", "0x20004001", "0"},
                 {"SOLDADO_ATONTAR", 60, "650.00", "60.00", "0x4000", "100"},
                 {"SOLDADO_ATONTAR", 61, "624.80", "60.00", "0x4020", "100"},
                 {"SOLDADO_ATONTAR", 113, "799.36", "73.79", "0x4020", "100"},
                 {"SOLDADO_ATONTAR", 114, "799.36", "73.79", "0x4020", "0"}};
    for (const auto& k : casos) {
        const auto l = EnTick(m, k.soldado, k.tick);
        ASSERT_GE(l.size(), 9u) << k.soldado << " " << k.tick;
        EXPECT_EQ(l[3] + " " + l[4] + " " + l[7] + " " + l[8],
                  std::string(k.x) + " " + k.y + " " + k.flags + " " + k.vida)
            << k.soldado << " " << k.tick;
    }
    MismoFinalTrasCarga(dir, entorno, 120, 60);

    const Corrida g =
        EjecutaPolvorin(dir, entorno, "5 CONDUCTOR 20 0 PUERTO1 680 140 0\n40 CONDUCTOR 336 0 PUERTO1 660 60 0\n", 300);
    const auto gas = EnTick(g, "CONDUCTOR", 40);
    ASSERT_EQ(gas.size(), 15u);
    EXPECT_EQ(gas[9] + " " + gas[10] + " " + gas[14], "1 26 0x2");
    for (const char* soldado : {"SOLDADO_BOMBA", "SOLDADO_ATONTAR"}) {
        const std::vector<std::string> esperados = {"1 8 0 0", "73 9 0 0"};
        EXPECT_EQ(Cambios(g, soldado), esperados) << soldado;
        const auto l = EnTick(g, soldado, 299);
        ASSERT_GE(l.size(), 9u);
        EXPECT_EQ(l[8], "100") << soldado;
    }
    MismoFinalTrasCarga(dir, entorno, 300, 70);
}

// The smoke pot set down between COMANDO and the soldier in the yard hides him 241 from the soldier until the smoke is
// gone; without it the same walk is seen at once and shot at.
TEST(PolvorinLinea, ElHumoTapaLaVistaDelSoldado) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const std::string ida = "5 COMANDO 20 0 PUERTO1 670 280 0\n";
    const std::string cerca = "110 COMANDO 20 0 PUERTO1 670 320 0\n";
    const Corrida c = EjecutaPolvorin(dir, entorno, ida + "60 COMANDO 331 0 PUERTO1 670 450 0\n" + cerca, 600);
    const auto usa = EnTick(c, "COMANDO", 60);
    ASSERT_EQ(usa.size(), 15u);
    EXPECT_EQ(usa[10] + " " + usa[14], "26 0x2");
    EXPECT_NE(c.informe.find("CLASE Chuminadas HUMO_BOTE"), std::string::npos);
    const auto vista = LineasInforme(c.mision, "", 1, "VE");
    ASSERT_FALSE(vista.empty());
    EXPECT_EQ(vista[0][0] + " " + vista[0][2] + " " + vista[0][3], "464 SOLDADO_HUMO COMANDO");
    const auto oculto = EnTick(c, "COMANDO", 462);
    ASSERT_EQ(oculto.size(), 15u);
    EXPECT_EQ(oculto[3] + " " + oculto[4] + " " + oculto[7] + " " + oculto[8], "670.00 320.00 0x4040 400");
    MismoFinalTrasCarga(dir, entorno, 600, 80);

    const Corrida d = EjecutaPolvorin(dir, entorno, ida + cerca, 200);
    const auto visto = LineasInforme(d.mision, "", 1, "VE");
    ASSERT_FALSE(visto.empty());
    EXPECT_EQ(visto[0][0] + " " + visto[0][2] + " " + visto[0][3], "122 SOLDADO_HUMO COMANDO");
    const auto herido = EnTick(d, "COMANDO", 199);
    ASSERT_EQ(herido.size(), 15u);
    EXPECT_LT(std::stoi(herido[8]), 400) << "the soldier fires";
}
