// The "Graba" switch: a run without a player records its input to OUTPUT/NAME, and the playback
// of that recording ("-Rolling NAME") ends with the same saved game.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

// Clicks that walk COMANDO across the harbour's walk start, with a zoom between them.
constexpr const char* kGuion = "TICK 5\nPIXEL 550 120\nIZQ\n"
                               "TICK 60\nACCION ZOOM_OUT 1\nACCION ZOOM_OUT 0\n"
                               "TICK 100\nPIXEL 500 60\nIZQ\n"
                               "TICK 150\nPIXEL 460 150\nIZQ2\n";

TEST(GrabaLinea, LaReproduccionTerminaConLaMismaPartida) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "e.txt", kGuion));
    // A recording left by an earlier run is written over without asking.
    ASSERT_TRUE(EscribeFichero(dir / "OUTPUT/r.rol", "viejo"));
    const ResultadoProceso graba = EjecutaProceso(KSTV_BINARIO,
                                                  {"-Warp", "PUERTO", "-Invisible", "-Entrada", "e.txt", "-Graba",
                                                   "r.rol", "-Ticks", "200", "-GrabaPartida", "a.sav"},
                                                  dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(graba.codigo, 0) << graba.salida;
    const std::string grabacion = LeeFichero(dir / "OUTPUT/r.rol");
    // The header names the mission; the script's pointer and clicks went through the recorder.
    EXPECT_EQ(grabacion.rfind("PUERTO\r\nPUERTO\r\n", 0), 0u) << grabacion.substr(0, 200);
    for (const char* tag : {"\r\nMMOV ", "\r\nBOT1 ", "\r\nB1RE ", "\r\nB1DC ", "\r\nKYDN "})
        EXPECT_NE(grabacion.find(tag), std::string::npos) << tag;

    const ResultadoProceso reproduce =
        EjecutaProceso(KSTV_BINARIO, {"-Invisible", "-Rolling", "r.rol", "-Ticks", "200", "-GrabaPartida", "b.sav"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(reproduce.codigo, 0) << reproduce.salida;
    const std::string a = LeeFichero(dir / "a.sav"), b = LeeFichero(dir / "b.sav");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the playback's save differs (" << a.size() << " and " << b.size() << " bytes)";

    // The clicks moved the game on: the same ticks without them save another game.
    const ResultadoProceso quieta = EjecutaProceso(
        KSTV_BINARIO, {"-Warp", "PUERTO", "-Invisible", "-Graba", "q.rol", "-Ticks", "200", "-GrabaPartida", "c.sav"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(quieta.codigo, 0) << quieta.salida;
    EXPECT_FALSE(LeeFichero(dir / "c.sav") == a);
}

// The arrow keys held through "ACCION" scroll the main viewer both when recording and in the
// playback: the two runs end with the same save and the same view, another than without the keys.
TEST(GrabaLinea, LasTeclasDeScrollMuevenLaVistaIgualEnLaReproduccion) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "e.txt", "TICK 10\nACCION SCROLL_LEFT 1\nTICK 25\nACCION SCROLL_LEFT 0\n"
                                              "TICK 30\nACCION SCROLL_DOWN 1\nTICK 40\nACCION SCROLL_DOWN 0\n"));
    // The report's last lines: each entity's place and its pixel on the main viewer.
    auto vista = [&](const char* informe) {
        std::string lineas;
        const std::string e = LeeFichero(dir / informe);
        for (size_t i = e.find("\nBICHO "); i != std::string::npos; i = e.find("\nBICHO ", i + 1))
            lineas += e.substr(i, e.find('\n', i + 1) - i);
        EXPECT_NE(lineas.find("BICHO CANION1 PUERTO1 540.000 60.000 "), std::string::npos) << e;
        return lineas;
    };
    const ResultadoProceso graba =
        EjecutaProceso(KSTV_BINARIO,
                       {"-Warp", "PUERTO", "-Invisible", "-Entrada", "e.txt", "-Graba", "r.rol", "-Ticks", "60",
                        "-GrabaPartida", "a.sav", "-Informe", "ea.txt"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(graba.codigo, 0) << graba.salida;
    const ResultadoProceso reproduce = EjecutaProceso(
        KSTV_BINARIO,
        {"-Invisible", "-Rolling", "r.rol", "-Ticks", "60", "-GrabaPartida", "b.sav", "-Informe", "eb.txt"}, dir.Ruta(),
        entorno, 0, 15, 300);
    ASSERT_EQ(reproduce.codigo, 0) << reproduce.salida;
    const std::string a = LeeFichero(dir / "a.sav"), b = LeeFichero(dir / "b.sav");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the playback's save differs (" << a.size() << " and " << b.size() << " bytes)";
    EXPECT_EQ(vista("ea.txt"), vista("eb.txt"));

    const ResultadoProceso quieta =
        EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Invisible", "-Ticks", "60", "-Informe", "ec.txt"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(quieta.codigo, 0) << quieta.salida;
    EXPECT_NE(vista("ec.txt"), vista("ea.txt")) << "the keys did not move the view";
}

// The timed scripts of orders, steps and messages go into the recording: its playback, without
// them on its line, gives their lines on the same ticks and ends with the same saved game.
TEST(GrabaLinea, LosGuionesVanEnLaGrabacion) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "o.txt", "# the walk, then crouch\n5 COMANDO 20 0 PUERTO1 700 150 0\n\n"
                                              "30 COMANDO 23 0\r\n"));
    ASSERT_TRUE(EscribeFichero(dir / "p.txt", "2 TELEPORTA COMANDO 175 190 0 PUERTO1 0\n"));
    ASSERT_TRUE(EscribeFichero(dir / "m.msj", "5 SUBE COMANDO ASCENSOR1\n40 MENSAJE ASCENSOR1 27\n"));
    const struct {
        const char* nombre;
        std::vector<std::string> guiones;
        std::vector<const char*> lineas;
    } casos[] = {
        {"ordenes", {"-Ordenes", "o.txt"}, {"DORD 5 COMANDO 20 0 PUERTO1 700 150 0\r\nDORD 30 COMANDO 23 0\r\n"}},
        {"pasos y mensajes",
         {"-Pasos", "p.txt", "-Mensajes", "m.msj"},
         {"DPAS 2 TELEPORTA COMANDO", "DMEN 5 SUBE COMANDO ASCENSOR1\r\nDMEN 40 MENSAJE"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<std::string> args = {"-Warp",  "PUERTO", "-Invisible",    "-Graba", "r.rol",
                                         "-Ticks", "80",     "-GrabaPartida", "a.sav"};
        args.insert(args.end(), c.guiones.begin(), c.guiones.end());
        const ResultadoProceso graba = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(graba.codigo, 0) << graba.salida;
        const std::string grabacion = LeeFichero(dir / "OUTPUT/r.rol");
        for (const char* l : c.lineas) EXPECT_NE(grabacion.find(l), std::string::npos) << l << "\n" << grabacion;

        const ResultadoProceso reproduce =
            EjecutaProceso(KSTV_BINARIO, {"-Invisible", "-Rolling", "r.rol", "-Ticks", "80", "-GrabaPartida", "b.sav"},
                           dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(reproduce.codigo, 0) << reproduce.salida;
        const std::string a = LeeFichero(dir / "a.sav"), b = LeeFichero(dir / "b.sav");
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << "the playback's save differs (" << a.size() << " and " << b.size() << " bytes)";

        // Without the scripts the same ticks save another game: the lines did move it.
        const ResultadoProceso quieta =
            EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Invisible", "-Ticks", "80", "-GrabaPartida", "c.sav"},
                           dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(quieta.codigo, 0) << quieta.salida;
        EXPECT_FALSE(LeeFichero(dir / "c.sav") == a);
    }
}

// A recording without the mission's start, from a saved game, to a name that leaves the output
// folder or to a folder that is not there, or of a script line too long to carry, stops the run
// before its first frame.
TEST(GrabaLinea, SinMisionONombreValidoNoArranca) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const struct {
        std::vector<std::string> args;
        const char* aviso;
    } casos[] = {
        {{"-Graba", "r.rol", "-Ticks", "10"}, "-Graba records a mission started with -Warp"},
        {{"-Warp", "PUERTO", "-Graba", "r.rol", "-CargaPartida", "a.sav", "-Ticks", "10"},
         "-Graba records from the mission's start, not from -CargaPartida"},
        {{"-Warp", "PUERTO", "-Graba", "..\\r.rol", "-Ticks", "10"}, "refused"},
        {{"-Warp", "PUERTO", "-Graba", "NOHAY\\r.rol", "-Ticks", "10"}, "-Graba: cannot create"},
        {{"-Warp", "PUERTO", "-Graba", "r.rol", "-Ordenes", "largo.txt", "-Ticks", "10"},
         "largo.txt:2: longer than a recording carries"},
    };
    // A comment too long for the recording's lines.
    ASSERT_TRUE(EscribeFichero(dir / "largo.txt", "5 COMANDO 23 0\n#" + std::string(245, 'x') + "\n"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aviso);
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, c.args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 1) << r.salida;
        EXPECT_NE(r.salida.find(c.aviso), std::string::npos) << r.salida;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "r.rol"));
}

} // namespace
