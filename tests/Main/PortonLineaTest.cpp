// The demo's ramp gate bars the floor under it from the mission's first tick: a game saved after
// that closing, loaded and run on, saves what the same game run straight on does.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(PortonLinea, GrabadaCargadaYSeguidaGrabaComoLaCorridaSeguida) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    // The first run keeps the mission's camera in the settings; the compared runs come after it.
    ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "1"}, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "20", "-GrabaPartida", "s.sav"}, dir.Ruta(),
                       entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "10", "-GrabaPartida", "a.sav"}, dir.Ruta(),
                       entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaProceso(KSTV_BINARIO, {"-CargaPartida", "a.sav", "-Ticks", "10", "-GrabaPartida", "b.sav"}, dir.Ruta(),
                       entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string s = LeeFichero(dir / "s.sav"), b = LeeFichero(dir / "b.sav");
    ASSERT_NE(s.find("PC_PORTON"), std::string::npos);
    EXPECT_EQ(b.size(), s.size());
    EXPECT_TRUE(b == s) << "the loaded run saves otherwise than the straight one";
}

} // namespace
