// The demo's office door saved while it swings open: the load puts it back as it was saved.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(PuertaOficinaLinea, AbriendoseGrabaCargaYGrabaIgual) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.txt", "5 MENSAJE PS_OFICINA 142\n"));
    ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Pasos", "p.txt", "-Ticks", "10", "-GrabaPartida", "a.sav"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaProceso(KSTV_BINARIO, {"-CargaPartida", "a.sav", "-Ticks", "0", "-GrabaPartida", "b.sav"}, dir.Ruta(),
                       entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "10", "-GrabaPartida", "c.sav"}, dir.Ruta(), entorno,
                       0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string a = LeeFichero(dir / "a.sav"), b = LeeFichero(dir / "b.sav");
    ASSERT_NE(a.find("PS_OFICINA"), std::string::npos);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b) << "the second save differs from the first";
    // The swinging door is in the save: the same ticks with the door left shut save otherwise.
    EXPECT_NE(a, LeeFichero(dir / "c.sav"));
}

} // namespace
