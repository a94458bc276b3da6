// The workshop's scenery, as the program runs it headless: every piece laid out is made by its own
// behaviour and shape; a lever raises its event, which sends a sprite along its route; a runner
// jumps the fence that stops the dog; a cut rope drops a bamboo cage into the water; a footprint
// fades; a game saved halfway loads and runs on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

ResultadoProceso JuegaTaller(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                             std::vector<std::string> argumentos) {
    return EjecutaProceso(KSTV_BINARIO, argumentos, dir.Ruta(), entorno, 0, 15, 300);
}

// The end state's line of an entity after "ticks" of the orders in p.ord; empty when it is gone.
std::string LineaTaller(const DirTemporal& dir, const std::map<std::string, std::string>& entorno, int ticks,
                        const char* token) {
    const ResultadoProceso r = JuegaTaller(
        dir, entorno,
        {"-Invisible", "-Warp", "TALLER", "-Ordenes", "p.ord", "-Ticks", std::to_string(ticks), "-Estado", "e.txt"});
    EXPECT_EQ(r.codigo, 0) << r.salida;
    const auto lineas = LineasInforme(LeeFichero(dir / "e.txt"), "BICHO", 1, token);
    if (lineas.size() != 1) return {};
    std::string t;
    for (const std::string& c : lineas[0]) t += (t.empty() ? "" : " ") + c;
    return t;
}

const char* const kOrdenes =
    "5 VAZIRI 20 1 PUERTO1 400 475 0\n10 COMANDO 236 0 PALANCA1\n150 ESPIA 236 1 NOTIFICADOR1\n";

} // namespace

TEST(TallerLinea, CadaPiezaLaHaceSuClase) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r =
        JuegaTaller(dir, entorno, {"-Invisible", "-Warp", "TALLER", "-Ticks", "20", "-Informe", "r.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "r.txt");
    for (const char* clase : {"Compor ComporValla",
                              "Compor ComporCasa",
                              "Compor ComporPisada",
                              "Compor ComporBoya",
                              "Compor ComporCache",
                              "Compor ComporCarcelBambu",
                              "Compor ComporJaulaBambuAcuatica",
                              "Compor ComporColumnaHumo",
                              "Compor ComporFogata",
                              "Compor ComporLlama",
                              "Compor ComporVapor",
                              "Compor ComporLanzaEvento",
                              "Compor ComporActivador",
                              "Compor ComporNotificadorImpacto",
                              "Compor ComporRodillosEnigma",
                              "Compor ComporSpriteConRuta",
                              "Compor ComporMinaSubmarina",
                              "Chuminadas CHUMINADA",
                              "Areas Valla",
                              "Volumenes Valla",
                              "Volumenes Esfera",
                              "Volumenes Poly3d",
                              "Volumenes PolySapelo",
                              "Volumenes Bitmap",
                              "Volumenes Poliedro",
                              "Volumenes Puertas",
                              "Volumenes Linea",
                              "Formas Punto",
                              "Acciones Accion",
                              "Modelos3d FOCO"})
        EXPECT_NE(informe.find(std::string("CLASE ") + clase + "\n"), std::string::npos) << clase;
}

TEST(TallerLinea, PalancaVallaCuerdaYPisada) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", kOrdenes));
    // Before the lever the sprite stands at its start; TALL at tick 79 sends it south 2 a tick.
    EXPECT_EQ(LineaTaller(dir, entorno, 60, "SPRITE_RUTA1"),
              "BICHO SPRITE_RUTA1 108 PUERTO1 690.000 370.000 0.000 1 - -");
    EXPECT_EQ(LineaTaller(dir, entorno, 100, "SPRITE_RUTA1"),
              "BICHO SPRITE_RUTA1 108 PUERTO1 690.000 412.000 0.000 1 - -");
    // The footprint lives 150 ticks.
    EXPECT_EQ(LineaTaller(dir, entorno, 100, "PISADA1"), "BICHO PISADA1 9 PUERTO1 630.000 330.000 0.000 1 - -");
    EXPECT_EQ(LineaTaller(dir, entorno, 300, "PISADA1"), "");
    // The cage hangs until ESPIA, running there over the fence, cuts its rope at tick 278; then it
    // falls and sinks in the basin. COMANDO, walking north to the lever, has brushed her aside onto
    // the sand west of their start, from where her way is a tick longer.
    EXPECT_EQ(LineaTaller(dir, entorno, 270, "CARCEL1"), "BICHO CARCEL1 101 PUERTO1 330.000 430.000 60.000 1 - -");
    EXPECT_EQ(LineaTaller(dir, entorno, 290, "CARCEL1"), "BICHO CARCEL1 101 PUERTO1 330.000 430.000 47.260 1 - -");

    ASSERT_EQ(JuegaTaller(dir, entorno,
                          {"-Invisible", "-Warp", "TALLER", "-Ordenes", "p.ord", "-Ticks", "500", "-TrazaMision",
                           "m.txt", "-Traza", "t.txt", "-GrabaPartida", "a.sav", "-Estado", "e.txt"})
                  .codigo,
              0);
    const std::string traza = LeeFichero(dir / "m.txt");
    EXPECT_NE(traza.find("79 EVENTO TALL\n"), std::string::npos) << traza;
    EXPECT_NE(traza.find("278 EVENTO CORT\n"), std::string::npos) << traza;
    const std::string estado = LeeFichero(dir / "e.txt");
    const auto jaula = LineasInforme(estado, "BICHO", 1, "CARCEL1");
    ASSERT_EQ(jaula.size(), 1u);
    EXPECT_EQ(jaula[0][6], "-63.200");
    // The fence: ESPIA goes 40 up over it; VAZIRI, who may not jump fences, finds no way and stays.
    EXPECT_NE(LeeFichero(dir / "t.txt").find("\n240 ESPIA PUERTO1 503.67 475.00 40.00 90 "), std::string::npos);
    const auto perra = LineasInforme(estado, "BICHO", 1, "VAZIRI");
    ASSERT_EQ(perra.size(), 1u);
    EXPECT_EQ(perra[0][4] + " " + perra[0][5], "720.000 180.000");

    ASSERT_EQ(
        JuegaTaller(dir, entorno,
                    {"-Invisible", "-Warp", "TALLER", "-Ordenes", "p.ord", "-Ticks", "300", "-GrabaPartida", "m.sav"})
            .codigo,
        0);
    ASSERT_EQ(JuegaTaller(dir, entorno,
                          {"-Invisible", "-CargaPartida", "m.sav", "-Ordenes", "p.ord", "-Ticks", "200",
                           "-GrabaPartida", "b.sav"})
                  .codigo,
              0);
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
}

// Fire and steam hurt: the flamethrower's flame kills the soldier it reaches, the steam vent its
// switch starts scalds the squad member standing by it; a game saved after the burning reloads to
// the same end bytes.
TEST(TallerLinea, LaLlamaYElVaporQueman) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", "5 CONDUCTOR 44 0 LANZALLAMAS2\n5 LANCHERO 20 0 PUERTO1 700 360 0\n"
                                              "60 CONDUCTOR 164 0\n100 CONDUCTOR 162 0 PUERTO1 650 60 0\n"
                                              "100 ARTIFICIERO 236 0 SW_VAPOR\n200 CONDUCTOR 163 0\n"));
    EXPECT_EQ(LineaTaller(dir, entorno, 190, "VAPOR1"), "BICHO VAPOR1 69 PUERTO1 690.000 350.000 0.000 1 - -");
    ASSERT_EQ(JuegaTaller(dir, entorno,
                          {"-Invisible", "-Warp", "TALLER", "-Ordenes", "p.ord", "-Ticks", "400", "-Traza", "t.txt",
                           "-GrabaPartida", "a.sav", "-Estado", "e.txt"})
                  .codigo,
              0);
    // Life, the ninth word of a trace line, tick by tick.
    const std::string traza = LeeFichero(dir / "t.txt");
    const auto vida = [&traza](const char* tick, const char* token) {
        for (const auto& l : LineasTraza(traza, token))
            if (l.size() > 8 && l[0] == tick) return l[8];
        return std::string("?");
    };
    EXPECT_EQ(vida("101", "SOLDADO_ATONTAR"), "100");
    EXPECT_EQ(vida("102", "SOLDADO_ATONTAR"), "0");
    EXPECT_EQ(vida("186", "LANCHERO"), "300");
    EXPECT_EQ(vida("187", "LANCHERO"), "0");
    const std::string estado = LeeFichero(dir / "e.txt");
    EXPECT_NE(estado.find("BICHO VAPOR1 69 PUERTO1 690.000 350.000 0.000 0 - -\n"), std::string::npos);
    EXPECT_NE(estado.find("BICHO LANZALLAMAS2 35 PUERTO1 660.000 144.007 0.000 0 CONDUCTOR 0\n"), std::string::npos);

    ASSERT_EQ(
        JuegaTaller(dir, entorno,
                    {"-Invisible", "-Warp", "TALLER", "-Ordenes", "p.ord", "-Ticks", "300", "-GrabaPartida", "m.sav"})
            .codigo,
        0);
    ASSERT_EQ(JuegaTaller(dir, entorno,
                          {"-Invisible", "-CargaPartida", "m.sav", "-Ordenes", "p.ord", "-Ticks", "100",
                           "-GrabaPartida", "b.sav"})
                  .codigo,
              0);
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
}

// The escape aircraft of the two escape logics: TOCO starts each; the light aircraft raises CHAC on
// every tick once its propeller is up, the water aircraft once as it goes. Saved halfway, each game
// reloads to the same end bytes.
TEST(TallerLinea, LasAvionetasDeHuida) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "TALLER.pas", "50 EVENTO TOCO\n100 MENSAJE MINA_SUB1 125\n"));
    ASSERT_TRUE(EscribeFichero(dir / "HANGAR.pas", "50 EVENTO TOCO\n"));
    const struct {
        const char* mision;
        const char* clase;
        std::vector<std::string> chac;
    } casos[] = {{"TALLER", "AVIONETA_HIELO", {"444", "445"}}, {"HANGAR", "HUIDA_HIDROAVION", {"433"}}};
    for (const auto& c : casos) {
        ASSERT_EQ(JuegaTaller(dir, entorno,
                              {"-Invisible", "-Warp", c.mision, "-Pasos", std::string(c.mision) + ".pas", "-Ticks",
                               "446", "-Informe", "r.txt", "-TrazaMision", "m.txt", "-GrabaPartida", "a.sav"})
                      .codigo,
                  0)
            << c.mision;
        EXPECT_NE(LeeFichero(dir / "r.txt").find(std::string("CLASE Chuminadas ") + c.clase + "\n"), std::string::npos);
        std::vector<std::string> ticks;
        for (const auto& l : LineasInforme(LeeFichero(dir / "m.txt"), "", 1, "EVENTO"))
            if (l.size() == 3 && l[2] == "CHAC") ticks.push_back(l[0]);
        EXPECT_EQ(ticks, c.chac) << c.mision;
        // The workshop's sea mine, told to disarm, raises its event.
        EXPECT_EQ(LeeFichero(dir / "m.txt").find("100 EVENTO MINA\n") != std::string::npos,
                  std::string(c.mision) == "TALLER")
            << c.mision;
        ASSERT_EQ(JuegaTaller(dir, entorno,
                              {"-Invisible", "-Warp", c.mision, "-Pasos", std::string(c.mision) + ".pas", "-Ticks",
                               "300", "-GrabaPartida", "m.sav"})
                      .codigo,
                  0);
        ASSERT_EQ(JuegaTaller(dir, entorno,
                              {"-Invisible", "-CargaPartida", "m.sav", "-Pasos", std::string(c.mision) + ".pas",
                               "-Ticks", "146", "-GrabaPartida", "b.sav"})
                      .codigo,
                  0);
        const std::string bytes = LeeFichero(dir / "a.sav");
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << c.mision << ": the reloaded run ends on other bytes";
    }
}

// The campfire's flames are saved with the particles: a game saved while they burn goes on to the
// same bytes as one that never stopped, where flames started afresh would draw other numbers.
TEST(TallerLinea, LaFogataSeGuardaConSusLlamas) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_EQ(
        JuegaTaller(dir, entorno, {"-Invisible", "-Warp", "TALLER", "-Ticks", "60", "-GrabaPartida", "a.sav"}).codigo,
        0);
    ASSERT_EQ(
        JuegaTaller(dir, entorno, {"-Invisible", "-Warp", "TALLER", "-Ticks", "30", "-GrabaPartida", "m.sav"}).codigo,
        0);
    ASSERT_EQ(
        JuegaTaller(dir, entorno, {"-Invisible", "-CargaPartida", "m.sav", "-Ticks", "30", "-GrabaPartida", "b.sav"})
            .codigo,
        0);
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
}
