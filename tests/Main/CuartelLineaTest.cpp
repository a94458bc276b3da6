// The barracks CUARTEL's soldiers at their posts, seen (no -Invisible), as the program runs them
// headless: the soldier ESPIA poisons three times, the operator at the south gun firing at COMANDO
// on the quay's strip, and at night (NOCHE, OSCURO) the watchman whose flashlight
// shows him COMANDO. Each run's mid-way save loads and runs on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

ResultadoProceso JuegaCuartel(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                              std::vector<std::string> argumentos) {
    return EjecutaProceso(KSTV_BINARIO, argumentos, dir.Ruta(), entorno, 0, 15, 300);
}

// The ticks of the trace's SOLDADO lines of "token" holding "estado" (mode, action and phase).
std::vector<std::string> Ticks(const std::string& traza, const std::string& token, const std::string& estado) {
    std::vector<std::string> v;
    size_t i = 0;
    const std::string marca = " SOLDADO " + token + " " + estado + " ";
    while ((i = traza.find(marca, i)) != std::string::npos) {
        const size_t n = traza.rfind('\n', i);
        const size_t ini = n == std::string::npos ? 0 : n + 1;
        v.push_back(traza.substr(ini, i - ini));
        i += marca.size();
    }
    return v;
}

// A straight run and a run saved at "corte" and loaded to the same last tick end on the same bytes.
void MismosBytes(const DirTemporal& dir, const std::map<std::string, std::string>& entorno, const char* mision,
                 const char* ordenes, int corte, int fin) {
    ASSERT_EQ(
        JuegaCuartel(dir, entorno,
                     {"-Warp", mision, "-Ordenes", ordenes, "-Ticks", std::to_string(fin), "-GrabaPartida", "a.sav"})
            .codigo,
        0);
    ASSERT_EQ(
        JuegaCuartel(dir, entorno,
                     {"-Warp", mision, "-Ordenes", ordenes, "-Ticks", std::to_string(corte), "-GrabaPartida", "m.sav"})
            .codigo,
        0);
    ASSERT_EQ(JuegaCuartel(dir, entorno,
                           {"-CargaPartida", "m.sav", "-Ordenes", ordenes, "-Ticks", std::to_string(fin - corte),
                            "-GrabaPartida", "b.sav"})
                  .codigo,
              0);
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
}

} // namespace

// The first dose staggers him (action 34, phase 112), the second, still staggering, knocks him out
// (113, then the stun mode 9), the third, given to him lying, kills him (mode 4); the syringe is spent.
TEST(CuartelLinea, ElSoldadoEnvenenadoSeTambaleaCaeYMuere) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", "5 ESPIA 192 0 SOLDADO_ATONTAR\n100 ESPIA 192 0 SOLDADO_ATONTAR\n"
                                              "160 ESPIA 192 0 SOLDADO_ATONTAR\n"));
    const ResultadoProceso r = JuegaCuartel(dir, entorno,
                                            {"-Warp", "CUARTEL", "-Ordenes", "p.ord", "-Ticks", "300", "-TrazaMision",
                                             "t.txt", "-Estado", "e.txt", "-Informe", "i.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string t = LeeFichero(dir / "t.txt");
    EXPECT_EQ(Ticks(t, "SOLDADO_ATONTAR", "2 34 112"), std::vector<std::string>{"61"});
    EXPECT_EQ(Ticks(t, "SOLDADO_ATONTAR", "9 34 113"), (std::vector<std::string>{"103", "163"}));
    EXPECT_EQ(Ticks(t, "SOLDADO_ATONTAR", "4 34 113"), std::vector<std::string>{"165"});
    // No recovery (phase 115) between the doses, and he fires at no one.
    EXPECT_TRUE(Ticks(t, "SOLDADO_ATONTAR", "2 34 115").empty());
    EXPECT_EQ(t.find("DISPARO SOLDADO_ATONTAR"), std::string::npos);
    EXPECT_EQ(t.find(" FIN "), std::string::npos);
    const auto jeringuilla = LineasInforme(LeeFichero(dir / "e.txt"), "BICHO", 1, "JERINGUILLA_CUARTEL");
    ASSERT_EQ(jeringuilla.size(), 1u);
    EXPECT_EQ(jeringuilla[0].back(), "0/5");
    const auto soldado = LineasInforme(LeeFichero(dir / "i.txt"), "SOLDADO", 1, "SOLDADO_ATONTAR");
    ASSERT_EQ(soldado.size(), 1u);
    EXPECT_EQ(soldado[0][2], "4");

    MismosBytes(dir, entorno, "CUARTEL", "p.ord", 130, 300);
}

// The operator takes the gun at his first tick (action 30, to the rest angle 101, then idle 96); COMANDO
// walks down the quay into his sight, 250 ahead of the gun: after the sighting (action 33) he turns
// the gun to him and fires (98), waits 40 ticks (99) and aims and fires again while he stands there.
TEST(CuartelLinea, ElOperadorTomaElCanonYDisparaAlComando) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "g.ord", "5 COMANDO 20 0 PUERTO1 700 470 0\n"));
    const ResultadoProceso r = JuegaCuartel(
        dir, entorno,
        {"-Warp", "CUARTEL", "-Ordenes", "g.ord", "-Ticks", "200", "-TrazaMision", "t.txt", "-Informe", "i.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string t = LeeFichero(dir / "t.txt");
    EXPECT_EQ(Ticks(t, "OPERADOR_CUARTEL", "2 30 101"), std::vector<std::string>{"1"});
    EXPECT_EQ(Ticks(t, "OPERADOR_CUARTEL", "2 30 96"), std::vector<std::string>{"2"});
    EXPECT_NE(t.find("\n82 VE OPERADOR_CUARTEL COMANDO\n"), std::string::npos);
    EXPECT_EQ(Ticks(t, "OPERADOR_CUARTEL", "2 30 98"), (std::vector<std::string>{"108", "151", "193"}));
    EXPECT_EQ(Ticks(t, "OPERADOR_CUARTEL", "2 30 99"), (std::vector<std::string>{"109", "152", "194"}));
    // The gun fires on the first order, where COMANDO stood at it, and on the third: the second comes
    // while it reloads.
    EXPECT_NE(t.find("\n111 CANONAZO CANION_CUARTEL OPERADOR_CUARTEL 692.6 446.2\n"), std::string::npos);
    EXPECT_NE(t.find("\n192 CANONAZO CANION_CUARTEL OPERADOR_CUARTEL 700.0 470.0\n"), std::string::npos);
    const auto operador = LineasInforme(LeeFichero(dir / "i.txt"), "BICHO", 1, "OPERADOR_CUARTEL");
    ASSERT_EQ(operador.size(), 1u);
    EXPECT_EQ(operador[0][9], "CANION_CUARTEL");

    MismosBytes(dir, entorno, "CUARTEL", "g.ord", 100, 200);
}

// At night the watchman's flashlight sways some 120 ahead of him (-Estado's LUZ line); COMANDO
// crossing the quay through its pool is lit (flag 0x800) and seen at 120, beyond the night's unlit
// reach; the same crossing before the same watchman without a flashlight goes unseen.
TEST(CuartelLinea, LaLinternaDescubreAlComandoQueLaOscuridadEsconde) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(
        EscribeFichero(dir / "n.ord", "5 COMANDO 20 0 PUERTO1 620 330 0\n100 COMANDO 20 0 PUERTO1 700 330 0\n"));
    for (const char* mision : {"NOCHE", "OSCURO"}) {
        SCOPED_TRACE(mision);
        const bool linterna = std::string(mision) == "NOCHE";
        const ResultadoProceso r = JuegaCuartel(
            dir, entorno,
            {"-Warp", mision, "-Ordenes", "n.ord", "-Ticks", "200", "-TrazaMision", "t.txt", "-Estado", "e.txt"});
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string t = LeeFichero(dir / "t.txt");
        EXPECT_EQ(t.find("\n114 VE LINTERNA_CUARTEL COMANDO\n") != std::string::npos, linterna);
        EXPECT_EQ(t.find("DISPARO LINTERNA_CUARTEL COMANDO") != std::string::npos, linterna);
        const auto luz = LineasInforme(LeeFichero(dir / "e.txt"), "LUZ", 1, "LINTERNA_CUARTEL");
        ASSERT_EQ(luz.size(), linterna ? 1u : 0u);
        if (linterna) {
            // Shining from his hand, 40 above the quay, at a point some 120 up the quay, and on.
            EXPECT_EQ(luz[0][2], "PUERTO1");
            EXPECT_EQ(luz[0][3], "680.000");
            EXPECT_EQ(luz[0][5], "40.000");
            const double y = std::stod(luz[0][7]);
            EXPECT_GT(y, 300.0);
            EXPECT_LT(y, 360.0);
            EXPECT_EQ(luz[0][9], "1");
        }
    }
    MismosBytes(dir, entorno, "NOCHE", "n.ord", 110, 200);
}

// The soldier west of the gun sees the bottle before him, walks to it (action 36, 123), waits at
// it (124) and picks it up (125, the bottle taken at the pick-up's mark, 7 ticks in); at the end of
// his idle countdown he drinks it (126), is drunk (mode 18) for 150 ticks and goes back to his
// routine; the bottle is gone.
TEST(CuartelLinea, ElSoldadoRecogeLaBotellaYSeLaBebe) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "v.ord", ""));
    const ResultadoProceso r =
        JuegaCuartel(dir, entorno, {"-Warp", "CUARTEL", "-Ticks", "600", "-TrazaMision", "t.txt", "-Estado", "e.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string t = LeeFichero(dir / "t.txt");
    const struct {
        const char* estado;
        const char* tick;
    } fases[] = {{"2 36 123", "2"}, {"2 36 124", "20"}, {"2 36 125", "70"}, {"2 36 126", "377"}, {"18 36 126", "378"}};
    for (const auto& f : fases)
        EXPECT_EQ(Ticks(t, "BEBEDOR_CUARTEL", f.estado), std::vector<std::string>{f.tick}) << f.estado;
    EXPECT_NE(t.find("\n377 VOZ BEBEDOR_CUARTEL AL15\n"), std::string::npos);
    EXPECT_EQ(Ticks(t, "BEBEDOR_CUARTEL", "8 36 126"), std::vector<std::string>{"529"});
    EXPECT_EQ(LeeFichero(dir / "e.txt").find("BOTELLA_CUARTEL"), std::string::npos);

    MismosBytes(dir, entorno, "CUARTEL", "v.ord", 200, 600);
}

// The gunner takes the harbour's gun at his first tick (action 28), too short-sighted to see the squad
// beside it; his lookout sees COMANDO farther than 400 (action 24: 84, confirmed 86) and orders the
// gun's fire at him, in the quay's zone; the shell kills him and the mission is lost. The sniper's
// alarm then draws the gunner (action 22), and no second shell follows.
TEST(CuartelLinea, ElVigiaMandaDispararAlArtillero) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "c.ord", "5 COMANDO 20 0 PUERTO1 650 440 0\n"));
    const ResultadoProceso r =
        JuegaCuartel(dir, entorno, {"-Warp", "CANONES", "-Ordenes", "c.ord", "-Ticks", "300", "-TrazaMision", "t.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string t = LeeFichero(dir / "t.txt");
    EXPECT_EQ(Ticks(t, "ARTILLERO_CUARTEL", "2 28 0"), std::vector<std::string>{"1"});
    // The lookout's binocular watch (mode 3, instruction 3) from his first tick, broken by the sighting.
    EXPECT_EQ(Ticks(t, "VIGIA_CUARTEL", "3 0 0 3"), std::vector<std::string>{"1"});
    EXPECT_EQ(Ticks(t, "VIGIA_CUARTEL", "2 24 84"), std::vector<std::string>{"81"});
    EXPECT_EQ(Ticks(t, "VIGIA_CUARTEL", "2 24 86"), std::vector<std::string>{"102"});
    for (const char* tiro : {"\n115 CANONAZO CANION1 ARTILLERO_CUARTEL 650.0 440.0\n", "\n234 FIN 0 "})
        EXPECT_NE(t.find(tiro), std::string::npos) << tiro;
    // The blast knocks COMANDO's body out of it; the sniper it stirs sees the body and gives no
    // alarm, so the gunner stays on the lookout's orders and a second shell falls where it lies.
    EXPECT_EQ(Ticks(t, "FRANCOTIRADOR_CUARTEL", "2 17 65"), std::vector<std::string>{"137"});
    EXPECT_NE(t.find("\n143 VE FRANCOTIRADOR_CUARTEL COMANDO\n"), std::string::npos);
    EXPECT_NE(t.find("\n204 CANONAZO CANION1 ARTILLERO_CUARTEL 664.3 489.6\n"), std::string::npos);
    // He leaves the enemy to the gun: he does not fire himself.
    EXPECT_EQ(t.find("DISPARO VIGIA_CUARTEL"), std::string::npos);

    MismosBytes(dir, entorno, "CANONES", "c.ord", 110, 300);
}

// The decoy switched on through its remote draws the soldier (action 18): he says AL04, walks beyond
// it (68), looks about (69), comes back searching (70) and, drawn three times, kicks it (71): broken.
TEST(CuartelLinea, ElSoldadoBuscaElSenueloYLoRompeDeUnaPatada) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "s.txt", "10 MENSAJE ACTIVADOR_CUARTEL 48\n"));
    auto senuelo = [&](int ticks, const char* traza) {
        std::vector<std::string> a = {"-Warp",   "SENUELO", "-Pasos", "s.txt", "-Ticks", std::to_string(ticks),
                                      "-Estado", "e.txt"};
        if (traza) a.insert(a.end(), {"-TrazaMision", traza});
        const ResultadoProceso r = JuegaCuartel(dir, entorno, a);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        const auto l = LineasInforme(LeeFichero(dir / "e.txt"), "BICHO", 1, "SENUELO_CUARTEL");
        return l.size() == 1 ? l[0].back() : std::string("?");
    };
    EXPECT_EQ(senuelo(9, nullptr), "CALLADO");
    EXPECT_EQ(senuelo(20, nullptr), "SONANDO");
    EXPECT_EQ(senuelo(500, "t.txt"), "ROTO");
    const std::string t = LeeFichero(dir / "t.txt");
    EXPECT_NE(t.find("\n10 VOZ PATADA_CUARTEL AL04\n"), std::string::npos);
    const struct {
        const char* estado;
        const char* tick;
    } fases[] = {{"2 18 67", "11"}, {"2 18 68", "14"}, {"2 18 69", "55"}, {"2 18 70", "356"}, {"2 18 71", "416"}};
    for (const auto& f : fases)
        EXPECT_EQ(Ticks(t, "PATADA_CUARTEL", f.estado), std::vector<std::string>{f.tick}) << f.estado;
    EXPECT_EQ(Ticks(t, "PATADA_CUARTEL", "8 18 71"), std::vector<std::string>{"431"});
}

// Sent to cover a spot (message 207), the sniper takes his rifle and walks to his post (action 8);
// his long view falls on ESPIA on the way: he aims (action 25), attacks and shoots her.
TEST(CuartelLinea, ElFrancotiradorVaASuPuestoYDisparaDesdeLejos) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "f.txt", "10 MENSAJEPOS FRANCOTIRADOR_CUARTEL 207 400 470 0 PUERTO1\n"));
    const ResultadoProceso r =
        JuegaCuartel(dir, entorno, {"-Warp", "CANONES", "-Pasos", "f.txt", "-Ticks", "300", "-TrazaMision", "t.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string t = LeeFichero(dir / "t.txt");
    EXPECT_EQ(Ticks(t, "FRANCOTIRADOR_CUARTEL", "2 8 35"), std::vector<std::string>{"11"});
    EXPECT_EQ(Ticks(t, "FRANCOTIRADOR_CUARTEL", "2 25 15"), std::vector<std::string>{"41"});
    EXPECT_NE(t.find("\n41 VE FRANCOTIRADOR_CUARTEL ESPIA\n"), std::string::npos);
    EXPECT_NE(t.find("\n123 DISPARO FRANCOTIRADOR_CUARTEL ESPIA\n"), std::string::npos);
}

// Games saved while an object's sound loop plays (the decoy sounding, the workshop's flamethrower
// firing, the station's train running): loaded and saved at once they give the saved bytes back, and loaded and run on
// they end on the straight run's bytes. The loop lives in the saved sounds; a load that started it again held two.
TEST(CuartelLinea, UnLoopSonandoSeRecargaIgual) {
    struct Caso {
        const char* mision;
        const char* fichero; // the steps or orders file
        const char* opcion;  // -Pasos or -Ordenes
        const char* contenido;
        int corte;
        int fin;
    };
    const Caso casos[] = {
        {"SENUELO", "s.txt", "-Pasos", "10 MENSAJE ACTIVADOR_CUARTEL 48\n", 20, 200},
        {"TALLER", "f.ord", "-Ordenes",
         "5 CONDUCTOR 44 0 LANZALLAMAS2\n60 CONDUCTOR 164 0\n100 CONDUCTOR 162 0 PUERTO1 650 60 0\n"
         "200 CONDUCTOR 163 0\n",
         150, 260},
        // The train running: its loops, and its motor's steps, which the load kept from the owner's place.
        {"ESTACION", "tren.pas", "-Pasos", "10 EVENTO TREN\n", 60, 60},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mision);
        DirTemporal dir;
        std::map<std::string, std::string> entorno;
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        ASSERT_TRUE(EscribeFichero(dir / c.fichero, c.contenido));
        const std::vector<std::vector<std::string>> corridas = {
            {"-Warp", c.mision, c.opcion, c.fichero, "-Ticks", std::to_string(c.fin), "-GrabaPartida", "a.sav"},
            {"-Warp", c.mision, c.opcion, c.fichero, "-Ticks", std::to_string(c.corte), "-GrabaPartida", "m.sav"},
            {"-CargaPartida", "m.sav", "-Ticks", "0", "-GrabaPartida", "c.sav"},
            {"-CargaPartida", "m.sav", c.opcion, c.fichero, "-Ticks", std::to_string(c.fin - c.corte), "-GrabaPartida",
             "b.sav"},
        };
        for (const auto& argumentos : corridas) {
            const ResultadoProceso r = JuegaCuartel(dir, entorno, argumentos);
            ASSERT_EQ(r.codigo, 0) << r.salida;
        }
        const std::string guardada = LeeFichero(dir / "m.sav"), final = LeeFichero(dir / "a.sav");
        ASSERT_FALSE(guardada.empty());
        ASSERT_FALSE(final.empty());
        EXPECT_TRUE(guardada == LeeFichero(dir / "c.sav")) << "loaded and saved at once, the bytes differ";
        EXPECT_TRUE(final == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
    }
}
