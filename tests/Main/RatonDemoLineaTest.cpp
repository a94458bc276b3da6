// The demo mission commanded through the game's own mouse road: "-Entrada" points at world points
// and items-panel elements and clicks, "-Informe" reports the orders, cursors, panels, backpack
// cells and where each entity shows on the main viewer.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Clicks COMANDO, then the ground 80 units east of him (the loading bay in the warehouse's
// footprint); points at that ground, arms the knife from his panel and points at the ground again.
constexpr const char* kEntradaRaton = "TICK 5\n"
                                      "RATON 650 150 30\n"
                                      "IZQ\n"
                                      "TICK 20\n"
                                      "RATON 730 150 0\n"
                                      "TICK 25\n"
                                      "IZQ\n"
                                      "TICK 150\n"
                                      "RATON 730 150 0\n"
                                      "TICK 155\n"
                                      "ELEMENTO CUCHILLO\n"
                                      "TICK 165\n"
                                      "PIXEL 300 200\n";

// The whole commanded run: COMANDO clicked and walked north, the cursor over the ground, the knife
// armed and pointed at the soldier on his round and at the ground, a band round COMANDO and ESPIA
// (now side by side) and both walked east; then a right click on COMANDO's portrait opens his
// inventory window (the world stands still: the window's lines follow the last TICK), Intercambiar,
// ESPIA's portrait, the first-aid kit's cell and ESPIA's first cell hand the kit over, and Salir
// closes it.
constexpr const char* kEntradaCompleta = "TICK 5\nRATON 650 150 30\nIZQ\n"
                                         "TICK 20\nRATON 650 230 0\nTICK 25\nIZQ\n"
                                         "TICK 150\nRATON 650 230 0\nTICK 151\nRATON 651 230 0\n"
                                         "TICK 155\nELEMENTO CUCHILLO\n"
                                         "TICK 263\nRATON 127 60 30\nTICK 264\nRATON 128 60 30\n"
                                         "TICK 269\nRATON 650 230 0\nTICK 270\nRATON 651 230 0\n"
                                         "TICK 283\nPIXEL 500 60\nTICK 285\nBANDA 580 130\n"
                                         "TICK 298\nRATON 660 250 0\nTICK 303\nIZQ\n"
                                         "TICK 403\nELEMENTO_DCHA CARACOMANDO\nESPERA EstadoInventario\n"
                                         "BOTON INTERCAMBIAR\nRETRATO ESPIA\nCELDA COMANDO 3 0\nCELDA ESPIA 0 0\n"
                                         "BOTON SALIR\n";

// The demo's whole script in one run, in its order: COMANDO clicked and walked to the ground 80
// units east; the plain arrow over the ground, with CURSOR_SENSIBLE held the door cursor over the
// hut's door and the pick-up cursor over the first-aid kit on the ground; the knife armed and
// pointed at the soldier on his round and at the ground; ESPIA's portrait clicked; a band round
// both (COMANDO in the loading bay, ESPIA where he started) and a click on the ground walks both;
// then COMANDO's inventory window hands his first-aid kit to ESPIA and closes.
constexpr const char* kGuionDemo = "TICK 5\nRATON 650 150 30\nIZQ\n"
                                   "TICK 20\nRATON 730 150 0\nTICK 25\nIZQ\n"
                                   "TICK 100\nRATON 700 230 0\nTICK 101\nRATON 701 230 0\n"
                                   "TICK 110\nACCION CURSOR_SENSIBLE 1\nRATON 730 178 30\nTICK 111\nRATON 731 178 30\n"
                                   "TICK 116\nRATON 620 100 5\nTICK 117\nRATON 621 100 5\n"
                                   "TICK 122\nACCION CURSOR_SENSIBLE 0\nTICK 150\nELEMENTO CUCHILLO\n"
                                   "TICK 263\nRATON 127 60 30\nTICK 264\nRATON 128 60 30\n"
                                   "TICK 269\nRATON 650 230 0\nTICK 270\nRATON 651 230 0\n"
                                   "TICK 276\nELEMENTO CARAESPIA\n"
                                   "TICK 281\nPIXEL 470 40\nTICK 283\nBANDA 638 200\n"
                                   "TICK 293\nRATON 660 250 0\nTICK 298\nIZQ\n"
                                   "TICK 403\nELEMENTO_DCHA CARACOMANDO\nESPERA EstadoInventario\n"
                                   "BOTON INTERCAMBIAR\nRETRATO ESPIA\nCELDA COMANDO 3 0\nCELDA ESPIA 0 0\n"
                                   "BOTON SALIR\n";

class RatonDemoLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir_, entorno_));
        ASSERT_TRUE(EscribeFichero(dir_ / "e.txt", kEntradaRaton));
    }
    ResultadoProceso Corre(std::vector<std::string> extra, int ticks = 200) {
        std::vector<std::string> args = {"-Warp", "PUERTO", "-Ticks", std::to_string(ticks), "-Invisible"};
        args.insert(args.end(), extra.begin(), extra.end());
        return EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
    }
    // The run of a script saved at its end, loaded and saved again: the two saves are equal.
    void GrabadaYCargadaGrabaIgual(const std::string& guion, int ticks) {
        ResultadoProceso r = Corre({"-Entrada", guion, "-GrabaPartida", "a.sav"}, ticks);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        r = EjecutaProceso(KSTV_BINARIO, {"-CargaPartida", "a.sav", "-Ticks", "0", "-GrabaPartida", "b.sav"},
                           dir_.Ruta(), entorno_, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string a = LeeFichero(dir_ / "a.sav");
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == LeeFichero(dir_ / "b.sav")) << "the saves differ";
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

std::vector<std::string> PrimeraLinea(const std::string& informe, const std::string& primera, size_t n,
                                      const std::string& token = "") {
    for (const auto& p : LineasInforme(informe, primera, token.empty() ? 0 : 1, token.empty() ? primera : token))
        if (p.size() == n) return p;
    return {};
}

} // namespace

// The click selects COMANDO (the active panel is his, its page shows the crouch, pistol and knife
// buttons); the click on the ground gives the walk order (20) in the click's tick and he ends on
// the point. The cursor is the select one over him, the plain arrow (0) over the ground; the knife
// armed from the panel is marked and shows its own cursor. Each entity's line ends with its pixel on
// the main viewer.
TEST_F(RatonDemoLinea, UnClicSeleccionaAlComandoYOtroLoLlevaAlSuelo) {
    const ResultadoProceso r = Corre({"-Entrada", "e.txt", "-Informe", "i.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir_ / "i.txt");

    const auto ordenes = LineasInforme(informe, "ORDEN", 0, "ORDEN");
    ASSERT_EQ(ordenes.size(), 1u) << informe;
    EXPECT_EQ(ordenes[0], (std::vector<std::string>{"ORDEN", "25", "COMANDO", "20"}));

    EXPECT_FALSE(PrimeraLinea(informe, "PANEL", 2, "COMANDO").empty()) << "his panel is the active one\n" << informe;
    const std::vector<std::string> pagina = PrimeraLinea(informe, "PANEL", 12, "COMANDO");
    ASSERT_FALSE(pagina.empty()) << informe;
    for (const char* boton : {"AGACHARSE:1,", "PISTOLA:", "CUCHILLO:1,0,1,"}) {
        bool esta = false;
        for (const std::string& w : pagina) esta = esta || w.rfind(boton, 0) == 0;
        EXPECT_TRUE(esta) << boton << "\n" << informe;
    }

    // The cursor's changes in order: the select cursor over him before the click, the plain arrow
    // (0) over the ground, and once the knife is armed the empty knife (5) where nobody stands.
    std::vector<std::string> cursores;
    for (const auto& p : LineasInforme(informe, "CURSOR", 0, "CURSOR"))
        if (p.size() == 3) cursores.push_back(p[2]);
    ASSERT_GE(cursores.size(), 3u) << informe;
    EXPECT_EQ(cursores.front(), "14") << informe;
    EXPECT_EQ(cursores[cursores.size() - 2], "0") << informe;
    EXPECT_EQ(cursores.back(), "5") << informe;

    const std::vector<std::string> comando = PrimeraLinea(informe, "BICHO", 13, "COMANDO");
    ASSERT_FALSE(comando.empty()) << informe;
    EXPECT_LT(std::hypot(std::stod(comando[3]) - 730.0, std::stod(comando[4]) - 150.0), 10.0) << informe;
    EXPECT_GE(std::stoi(comando[11]), 0) << "on the main viewer";
    EXPECT_GE(std::stoi(comando[12]), 0);
    // What he carries shows nowhere of its own; his knife and detector lie in his backpack's cells.
    const std::vector<std::string> cuchillo = PrimeraLinea(informe, "BICHO", 13, "CUCHILLO_COMANDO");
    ASSERT_FALSE(cuchillo.empty()) << informe;
    EXPECT_EQ(cuchillo[11], "-1");
    EXPECT_EQ(cuchillo[12], "-1");
    EXPECT_EQ(PrimeraLinea(informe, "CELDA", 5, "COMANDO"),
              (std::vector<std::string>{"CELDA", "COMANDO", "CUCHILLO_COMANDO", "0", "0"}));
}

// The opening view shows COMANDO where he stands and the ground north of him (the pointer line that
// points at it plays), and, once his round has brought him back east, the soldier.
TEST_F(RatonDemoLinea, LaVistaInicialMuestraAlComandoYLaRondaDelSoldado) {
    ASSERT_TRUE(EscribeFichero(dir_ / "v.txt", "TICK 2\nRATON 650 230 0\n"));
    const ResultadoProceso r = Corre({"-Entrada", "v.txt", "-Informe", "i.txt"}, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir_ / "i.txt");
    for (const char* token : {"COMANDO", "SOLDADO1"}) {
        SCOPED_TRACE(token);
        const std::vector<std::string> b = PrimeraLinea(informe, "BICHO", 13, token);
        ASSERT_FALSE(b.empty()) << informe;
        EXPECT_GE(std::stoi(b[11]), 0) << informe;
        EXPECT_GE(std::stoi(b[12]), 0) << informe;
    }
}

// A click on ESPIA's portrait makes his panel the active one; his page has the posture buttons and
// the pistol, without the knife COMANDO's has.
TEST_F(RatonDemoLinea, ElRetratoDeEspiaMuestraSuPanel) {
    ASSERT_TRUE(EscribeFichero(dir_ / "r.txt", "TICK 5\nELEMENTO CARAESPIA\nTICK 8\n"));
    const ResultadoProceso r = Corre({"-Entrada", "r.txt", "-Informe", "i.txt"}, 10);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir_ / "i.txt");
    EXPECT_FALSE(PrimeraLinea(informe, "PANEL", 2, "ESPIA").empty()) << informe;
    EXPECT_TRUE(PrimeraLinea(informe, "PANEL", 2, "COMANDO").empty()) << informe;
    std::vector<std::string> botones;
    for (const auto& p : LineasInforme(informe, "PANEL", 1, "ESPIA"))
        for (size_t i = 3; i < p.size(); ++i) botones.push_back(p[i].substr(0, p[i].find(':')));
    EXPECT_EQ(botones, (std::vector<std::string>{"AGACHARSE", "LEVANTARSE_NORMAL", "PISTOLA", "TRIBARRAS", "BARRA_VIDA",
                                                 "RECBATCH", "PLAYBATCH"}))
        << informe;
}

// A right-button band drawn round the walk's start selects COMANDO and ESPIA: the squad's panel is
// the active one, both are its members, and a click on the ground walks both there in one tick.
TEST_F(RatonDemoLinea, UnaBandaSeleccionaALosDosYLuegoAndan) {
    ASSERT_TRUE(EscribeFichero(dir_ / "b.txt", "TICK 5\nPIXEL 470 30\nTICK 7\nBANDA 620 200\nTICK 20\n"
                                               "RATON 660 250 0\nTICK 25\nIZQ\n"));
    const ResultadoProceso r = Corre({"-Entrada", "b.txt", "-Informe", "i.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir_ / "i.txt");
    EXPECT_FALSE(PrimeraLinea(informe, "PANEL", 2, "MULTIPLE").empty()) << informe;
    const auto ordenes = LineasInforme(informe, "ORDEN", 0, "ORDEN");
    ASSERT_EQ(ordenes.size(), 2u) << informe;
    for (const char* token : {"COMANDO", "ESPIA"}) {
        SCOPED_TRACE(token);
        EXPECT_FALSE(PrimeraLinea(informe, "SELECCION", 2, token).empty()) << informe;
        EXPECT_NE(std::find(ordenes.begin(), ordenes.end(), std::vector<std::string>{"ORDEN", "25", token, "20"}),
                  ordenes.end())
            << informe;
        const std::vector<std::string> b = PrimeraLinea(informe, "BICHO", 13, token);
        ASSERT_FALSE(b.empty()) << informe;
        EXPECT_LT(std::hypot(std::stod(b[3]) - 660.0, std::stod(b[4]) - 250.0), 30.0) << informe;
    }
}

// The cursor tells what lies under the pointer: the plain arrow (0) over the ground; while
// CURSOR_SENSIBLE is held, the pick-up cursor (16) over the first-aid kit on the ground and the door
// cursor (60) over the hut's door in the loading bay; with the knife armed from COMANDO's panel, the
// knife (6) over the soldier on his round and the empty knife (5) over the ground. Each thing is
// pointed at twice, a unit apart, as a pointer event carries what lay under the pointer at the end
// of the tick before.
TEST_F(RatonDemoLinea, ElCursorDiceQueHayBajoElPuntero) {
    const struct {
        const char* antes; // lines played before pointing
        int tick;
        const char* punto;   // world point x y z
        const char* despues; // the same a unit east
        const char* cursor;
    } pasos[] = {
        {"", 20, "650 230 0", "651 230 0", "0"},
        {"TICK 40\nACCION CURSOR_SENSIBLE 1\n", 40, "620 100 5", "621 100 5", "16"},
        {"", 46, "730 178 30", "731 178 30", "60"},
        // The soldier's round brings him east along the quay at one and a half units a tick.
        {"TICK 60\nACCION CURSOR_SENSIBLE 0\nTICK 62\nELEMENTO CUCHILLO\n", 263, "127 60 30", "128 60 30", "6"},
        {"", 269, "650 230 0", "651 230 0", "5"},
    };
    std::string guion = "TICK 5\nRATON 650 150 30\nIZQ\n";
    for (const auto& p : pasos) {
        guion += std::string(p.antes) + "TICK " + std::to_string(p.tick) + "\nRATON " + p.punto + "\nTICK " +
                 std::to_string(p.tick + 1) + "\nRATON " + p.despues + "\n";
    }
    ASSERT_TRUE(EscribeFichero(dir_ / "c.txt", guion));
    const ResultadoProceso r = Corre({"-Entrada", "c.txt", "-Informe", "i.txt"}, 273);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir_ / "i.txt");
    const auto cambios = LineasInforme(informe, "CURSOR", 0, "CURSOR");
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.punto);
        // The cursor shown two ticks after the second move.
        std::string cursor = "-";
        for (const auto& c : cambios)
            if (c.size() == 3 && std::stoi(c[1]) <= p.tick + 3) cursor = c[2];
        EXPECT_EQ(cursor, p.cursor) << informe;
    }
}

// A click with CURSOR_SENSIBLE held on the first-aid kit on the ground sends COMANDO to pick it up
// (order 44); it joins his own kit, which then holds both doses, and leaves the world.
TEST_F(RatonDemoLinea, ElBotiquinCogidoSeJuntaAlDelComando) {
    ASSERT_TRUE(EscribeFichero(dir_ / "k.txt", "TICK 5\nRATON 650 150 30\nIZQ\nTICK 20\nACCION CURSOR_SENSIBLE 1\n"
                                               "RATON 620 100 5\nTICK 21\nRATON 621 100 5\nTICK 23\nIZQ\nTICK 25\n"
                                               "ACCION CURSOR_SENSIBLE 0\n"));
    const ResultadoProceso r = Corre({"-Entrada", "k.txt", "-Informe", "i.txt", "-Estado", "s.txt"}, 120);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir_ / "i.txt");
    EXPECT_EQ(LineasInforme(informe, "ORDEN", 0, "ORDEN"),
              (std::vector<std::vector<std::string>>{{"ORDEN", "23", "COMANDO", "44"}}))
        << informe;
    // State words: BICHO token type scenario x y z visible carrier info.
    const std::string estado = LeeFichero(dir_ / "s.txt");
    const auto suyo = LineasInforme(estado, "BICHO", 1, "BOTIQUIN_COMANDO");
    ASSERT_EQ(suyo.size(), 1u) << estado;
    EXPECT_EQ(suyo[0][8], "COMANDO");
    EXPECT_EQ(suyo[0][9], "2/5");
    EXPECT_TRUE(LineasInforme(estado, "BICHO", 1, "BOTIQUIN1").empty()) << estado;
}

// A mapped action's keys held through "ACCION" reach the game as keys: ZOOM_IN (Page Up) brings
// the main viewer closer, so two still things of the walk's start show farther apart on it.
TEST_F(RatonDemoLinea, UnaAccionMapeadaAcercaLaVista) {
    ASSERT_TRUE(EscribeFichero(dir_ / "z.txt", "TICK 20\nACCION ZOOM_IN 1\nTICK 22\nACCION ZOOM_IN 0\n"));
    auto separacion = [&](const std::vector<std::string>& extra) {
        const ResultadoProceso r = Corre(extra);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir_ / "i.txt");
        const std::vector<std::string> a = PrimeraLinea(informe, "BICHO", 13, "CANION1");
        const std::vector<std::string> b = PrimeraLinea(informe, "BICHO", 13, "PISTOLA_MUELLE");
        if (a.empty() || b.empty() || a[11] == "-1" || b[11] == "-1") {
            ADD_FAILURE() << informe;
            return 0.0;
        }
        return std::hypot(std::stod(a[11]) - std::stod(b[11]), std::stod(a[12]) - std::stod(b[12]));
    };
    const double lejos = separacion({"-Informe", "i.txt"});
    const double cerca = separacion({"-Entrada", "z.txt", "-Informe", "i.txt"});
    EXPECT_GT(lejos, 10.0);
    EXPECT_GT(cerca, lejos + 5.0);
}

// The scroll actions' keys held through "ACCION" move the main viewer as a player's do at the
// focused window: a still thing of the walk's start shows shifted the other way on it. The view
// starts at the top of the harbour, so the scroll up comes after one down.
TEST_F(RatonDemoLinea, LasAccionesDeScrollMuevenLaVista) {
    auto pixel = [&](const std::string& guion) {
        std::vector<std::string> extra = {"-Informe", "i.txt"};
        if (!guion.empty()) {
            EXPECT_TRUE(EscribeFichero(dir_ / "s.txt", guion));
            extra.insert(extra.end(), {"-Entrada", "s.txt"});
        }
        const ResultadoProceso r = Corre(extra, 60);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir_ / "i.txt");
        const std::vector<std::string> a = PrimeraLinea(informe, "BICHO", 13, "CANION1");
        if (a.empty() || a[11] == "-1") {
            ADD_FAILURE() << informe;
            return std::pair<double, double>();
        }
        return std::pair<double, double>(std::stod(a[11]), std::stod(a[12]));
    };
    auto sostenida = [](int tick, const std::string& accion) {
        return "TICK " + std::to_string(tick) + "\nACCION " + accion + " 1\nTICK " + std::to_string(tick + 10) +
               "\nACCION " + accion + " 0\n";
    };
    const struct {
        const char* accion;
        const char* antes;
        int dx, dy; // the sign of the thing's shift on the screen
    } casos[] = {{"SCROLL_LEFT", "", 1, 0},
                 {"SCROLL_RIGHT", "", -1, 0},
                 {"SCROLL_DOWN", "", 0, -1},
                 {"SCROLL_UP", "SCROLL_DOWN", 0, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.accion);
        const std::string antes = *c.antes ? sostenida(5, c.antes) : "";
        const std::pair<double, double> quieta = pixel(antes);
        const std::pair<double, double> movida = pixel(antes + sostenida(20, c.accion));
        const double dx = movida.first - quieta.first, dy = movida.second - quieta.second;
        EXPECT_GT(dx * c.dx + dy * c.dy, 10.0) << dx << " " << dy;
        EXPECT_LT(std::abs(dx * c.dy) + std::abs(dy * c.dx), 1.0) << dx << " " << dy;
    }
}

// The same run saved at its end loads and saves again to the same bytes.
TEST_F(RatonDemoLinea, LaPartidaGrabadaSeCargaYSeGrabaIgual) { GrabadaYCargadaGrabaIgual("e.txt", 200); }

// The whole run: the walks, the cursors and the band as above, then the inventory window opened
// from COMANDO's portrait (order 343) hands the first-aid kit to ESPIA (order 53 to COMANDO, in the
// same tick: the world stood still) and closes; the run then plays to its last tick.
TEST_F(RatonDemoLinea, LaVentanaDeIntercambioPasaElBotiquinAlEspia) {
    ASSERT_TRUE(EscribeFichero(dir_ / "todo.txt", kEntradaCompleta));
    const ResultadoProceso r = Corre({"-Entrada", "todo.txt", "-Informe", "i.txt"}, 473);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir_ / "i.txt");

    std::vector<std::vector<std::string>> ordenes;
    for (const auto& p : LineasInforme(informe, "ORDEN", 0, "ORDEN"))
        if (p.size() == 4) ordenes.push_back(p);
    auto orden = [&](const std::string& token, const std::string& tipo) {
        for (const auto& o : ordenes)
            if (o[2] == token && o[3] == tipo) return o[1];
        return std::string();
    };
    EXPECT_EQ(orden("COMANDO", "20"), "25") << informe;
    EXPECT_EQ(orden("ESPIA", "20"), "303") << informe;
    const std::string abre = orden("COMANDO", "343");
    ASSERT_FALSE(abre.empty()) << informe;
    EXPECT_EQ(orden("COMANDO", "53"), abre) << informe;
    EXPECT_EQ(orden("COMANDO", "97"), abre) << "Salir stops the examination\n" << informe;

    // The application's states: the window over the game, then the game again.
    std::vector<std::string> estados;
    for (const auto& p : LineasInforme(informe, "ESTADO", 0, "ESTADO"))
        if (p.size() == 3) estados.push_back(p[2]);
    EXPECT_EQ(estados, (std::vector<std::string>{"EstadoBriefing", "EstadoJuego", "EstadoInventario", "EstadoJuego"}))
        << informe;
    // The window's cursor is the shown one: Intercambiar's (41) until the portrait is clicked.
    std::vector<std::string> cursores;
    for (const auto& p : LineasInforme(informe, "CURSOR", 0, "CURSOR"))
        if (p.size() == 3 && p[1] == abre) cursores.push_back(p[2]);
    EXPECT_EQ(cursores, (std::vector<std::string>{"41", "0"})) << informe;

    EXPECT_FALSE(PrimeraLinea(informe, "PANEL", 2, "MULTIPLE").empty()) << informe;
    for (const char* token : {"COMANDO", "ESPIA"})
        EXPECT_FALSE(PrimeraLinea(informe, "SELECCION", 2, token).empty()) << token << "\n" << informe;
    EXPECT_EQ(PrimeraLinea(informe, "CELDA", 5, "ESPIA"),
              (std::vector<std::string>{"CELDA", "ESPIA", "BOTIQUIN_COMANDO", "0", "0"}))
        << informe;
    for (const auto& c : LineasInforme(informe, "CELDA", 1, "COMANDO")) EXPECT_NE(c.at(2), "BOTIQUIN_COMANDO");
    EXPECT_FALSE(PrimeraLinea(informe, "TICK", 2, "473").empty()) << "the run played on\n" << informe;
}

// The whole run saved at its end loads and saves again to the same bytes: the window that closed
// left no character marked as examined.
TEST_F(RatonDemoLinea, LaPartidaDelIntercambioSeCargaYSeGrabaIgual) {
    ASSERT_TRUE(EscribeFichero(dir_ / "todo.txt", kEntradaCompleta));
    GrabadaYCargadaGrabaIgual("todo.txt", 473);
}

// The demo's whole script in one run of 473 ticks shows each of its steps in turn: the active
// panel as it changes, the walks' orders, COMANDO's stop in the loading bay (from the trace), the
// cursor after each point pointed at, the band's squad walked together and the kit handed over.
TEST_F(RatonDemoLinea, ElGuionEnteroDeLaDemoEnUnaEjecucion) {
    ASSERT_TRUE(EscribeFichero(dir_ / "demo.txt", kGuionDemo));
    const ResultadoProceso r = Corre({"-Entrada", "demo.txt", "-Informe", "i.txt", "-Traza", "t.txt"}, 473);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir_ / "i.txt");

    // The active panel: COMANDO's from the first click, ESPIA's from his portrait, the squad's
    // from the band.
    std::vector<std::string> activos;
    for (const auto& p : LineasInforme(informe, "ACTIVO", 0, "ACTIVO"))
        if (p.size() == 3) activos.push_back(p[2]);
    EXPECT_EQ(activos, (std::vector<std::string>{"COMANDO", "ESPIA", "MULTIPLE"})) << informe;
    const std::vector<std::string> pagina = PrimeraLinea(informe, "PANEL", 12, "COMANDO");
    ASSERT_FALSE(pagina.empty()) << informe;
    for (const char* boton : {"AGACHARSE:1,", "PISTOLA:", "CUCHILLO:"}) {
        bool esta = false;
        for (const std::string& w : pagina) esta = esta || w.rfind(boton, 0) == 0;
        EXPECT_TRUE(esta) << boton << "\n" << informe;
    }

    std::vector<std::vector<std::string>> ordenes;
    for (const auto& p : LineasInforme(informe, "ORDEN", 0, "ORDEN"))
        if (p.size() == 4) ordenes.push_back(p);
    std::vector<std::vector<std::string>> andares;
    for (const auto& o : ordenes)
        if (o[3] == "20") andares.push_back(o);
    EXPECT_EQ(andares, (std::vector<std::vector<std::string>>{{"ORDEN", "25", "COMANDO", "20"},
                                                              {"ORDEN", "298", "COMANDO", "20"},
                                                              {"ORDEN", "298", "ESPIA", "20"}}))
        << informe;
    // Before the band, COMANDO stands on the ground he was sent to.
    const std::string traza = LeeFichero(dir_ / "t.txt");
    const std::vector<std::string> parado = PrimeraLinea(traza, "200", 15, "COMANDO");
    ASSERT_FALSE(parado.empty()) << traza.substr(0, 2000);
    EXPECT_LT(std::hypot(std::stod(parado[3]) - 730.0, std::stod(parado[4]) - 150.0), 10.0);

    // The cursor shown two ticks after the second of each pair of pointer moves.
    const auto cambios = LineasInforme(informe, "CURSOR", 0, "CURSOR");
    const struct {
        int tick;
        const char* cursor;
    } cursores[] = {{101, "0"}, {111, "60"}, {117, "16"}, {264, "6"}, {270, "5"}};
    for (const auto& c : cursores) {
        SCOPED_TRACE(c.tick);
        std::string cursor = "-";
        for (const auto& p : cambios)
            if (p.size() == 3 && std::stoi(p[1]) <= c.tick + 2) cursor = p[2];
        EXPECT_EQ(cursor, c.cursor) << informe;
    }

    EXPECT_FALSE(PrimeraLinea(informe, "PANEL", 2, "MULTIPLE").empty()) << informe;
    EXPECT_EQ(LineasInforme(informe, "SELECCION", 0, "SELECCION").size(), 2u) << informe;
    for (const char* token : {"COMANDO", "ESPIA"}) {
        SCOPED_TRACE(token);
        EXPECT_FALSE(PrimeraLinea(informe, "SELECCION", 2, token).empty()) << informe;
        const std::vector<std::string> b = PrimeraLinea(informe, "BICHO", 13, token);
        ASSERT_FALSE(b.empty()) << informe;
        EXPECT_LT(std::hypot(std::stod(b[3]) - 660.0, std::stod(b[4]) - 250.0), 30.0) << informe;
    }

    std::string abre, pasa;
    for (const auto& o : ordenes) {
        if (o[2] == "COMANDO" && o[3] == "343" && abre.empty()) abre = o[1];
        if (o[2] == "COMANDO" && o[3] == "53" && pasa.empty()) pasa = o[1];
    }
    ASSERT_FALSE(abre.empty()) << informe;
    EXPECT_EQ(pasa, abre) << informe;
    EXPECT_EQ(PrimeraLinea(informe, "CELDA", 5, "ESPIA"),
              (std::vector<std::string>{"CELDA", "ESPIA", "BOTIQUIN_COMANDO", "0", "0"}))
        << informe;
    EXPECT_FALSE(PrimeraLinea(informe, "TICK", 2, "473").empty()) << informe;
}

// The demo's whole run saved at its end loads and saves again to the same bytes.
TEST_F(RatonDemoLinea, ElGuionEnteroSeGrabaYSeCargaIgual) {
    ASSERT_TRUE(EscribeFichero(dir_ / "demo.txt", kGuionDemo));
    GrabadaYCargadaGrabaIgual("demo.txt", 473);
}

// The world stands still under the inventory window: a run whose script ends with it open, or
// whose orders open it with no script at all, has it closed (as its exit button does) once nothing
// more is to come, and plays on to its last tick.
TEST_F(RatonDemoLinea, LaVentanaQueNadieCierraSeCierraYLaEjecucionAcaba) {
    std::string abierta = kGuionDemo;
    abierta.resize(abierta.find("CELDA COMANDO"));
    ASSERT_TRUE(EscribeFichero(dir_ / "abierta.txt", abierta));
    ASSERT_TRUE(EscribeFichero(dir_ / "abre.ord", "10 COMANDO 343 0 COMANDO\n"));
    const struct {
        const char* switch_;
        const char* fichero;
        int ticks;
    } casos[] = {{"-Entrada", "abierta.txt", 473}, {"-Ordenes", "abre.ord", 100}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        const ResultadoProceso r = Corre({c.switch_, c.fichero, "-Informe", "i.txt"}, c.ticks);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        EXPECT_NE(r.salida.find("the inventory window stood open with no input to come; it is closed"),
                  std::string::npos)
            << r.salida;
        const std::string informe = LeeFichero(dir_ / "i.txt");
        std::vector<std::string> estados;
        for (const auto& p : LineasInforme(informe, "ESTADO", 0, "ESTADO"))
            if (p.size() == 3) estados.push_back(p[2]);
        EXPECT_EQ(estados,
                  (std::vector<std::string>{"EstadoBriefing", "EstadoJuego", "EstadoInventario", "EstadoJuego"}))
            << informe;
        EXPECT_FALSE(LineasInforme(informe, "ORDEN", 3, "97").empty()) << "the examination stops\n" << informe;
        EXPECT_TRUE(LineasInforme(informe, "CELDA", 1, "ESPIA").empty()) << "nothing was handed over\n" << informe;
        EXPECT_FALSE(PrimeraLinea(informe, "TICK", 2, std::to_string(c.ticks)).empty()) << informe;
    }
}

// A line that cannot be played stops the run with 1, naming the file and the line: a point the
// main viewer does not show, an element not on the screen; a name the program does not know stops
// it before the first tick.
TEST_F(RatonDemoLinea, UnaLineaQueNoSePuedeJugarParaLaEjecucion) {
    const struct {
        const char* texto;
        const char* mensaje;
    } casos[] = {
        {"TICK 2\nRATON 650 150 30\nTICK 4\nRATON 5000 5000 0\n", "e2.txt:4: the point 5000 5000 0 is not on the"},
        {"TICK 2\nELEMENTO CARALANCHERO\n", "e2.txt:2: the element CARALANCHERO is not shown"},
        {"TICK 2\nELEMENTO NO_HAY\n", "e2.txt:2: unknown element \"NO_HAY\""},
        {"TICK 2\nBOTON SALIR\n", "e2.txt:2: the inventory window shows no button SALIR"},
        {"ACCION NO_HAY 1\n", "e2.txt:1: unknown action \"NO_HAY\""},
        {"TICK 2\nIZQ 3\n", "e2.txt:2: IZQ takes no words"},
        {"RATON 1 2\n", "e2.txt:1: RATON wants a world point x y z"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_TRUE(EscribeFichero(dir_ / "e2.txt", c.texto));
        const ResultadoProceso r = Corre({"-Entrada", "e2.txt"});
        EXPECT_EQ(r.codigo, 1) << r.salida;
        EXPECT_NE(r.salida.find(c.mensaje), std::string::npos) << r.salida;
    }
    // A report that cannot be written.
    const ResultadoProceso r = Corre({"-Informe", "no/hay/i.txt"});
    EXPECT_EQ(r.codigo, 1) << r.salida;
    EXPECT_NE(r.salida.find("no/hay/i.txt: cannot be written"), std::string::npos) << r.salida;
}
