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

// A recording without the mission's start, or to a name that leaves the output folder or to a
// folder that is not there, stops the run before its first frame.
TEST(GrabaLinea, SinMisionONombreValidoNoArranca) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const struct {
        std::vector<std::string> args;
        const char* aviso;
    } casos[] = {
        {{"-Graba", "r.rol", "-Ticks", "10"}, "-Graba records a mission started with -Warp"},
        {{"-Warp", "PUERTO", "-Graba", "..\\r.rol", "-Ticks", "10"}, "refused"},
        {{"-Warp", "PUERTO", "-Graba", "NOHAY\\r.rol", "-Ticks", "10"}, "-Graba: cannot create"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aviso);
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, c.args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 1) << r.salida;
        EXPECT_NE(r.salida.find(c.aviso), std::string::npos) << r.salida;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "r.rol"));
}

} // namespace
