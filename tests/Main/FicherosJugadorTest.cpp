// The player's files as the running program meets them: damaged ones are kept aside before they
// are replaced, and an output folder that takes nothing is told once.
#include "comun/Proceso.h"

#include "Menus/Perfiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

size_t CuentaFicherosJugador(const std::string& texto, const std::string& que) {
    size_t n = 0;
    for (size_t p = texto.find(que); p != std::string::npos; p = texto.find(que, p + 1)) n++;
    return n;
}

} // namespace

TEST(FicherosJugador, IlegiblesSeConservanYSeReescriben) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    std::filesystem::create_directories(dir / "OUTPUT");
    const std::string opciones = "[\r\n  .QUARN\r\n  [\r\n    .CARAS3D 0\r\n    .NIV";
    const std::string perfiles = std::string("PRF1\x05\0\0\0 records of another program", 36);
    ASSERT_TRUE(EscribeFichero(dir / "OUTPUT/KSTV2.CFG", opciones));
    ASSERT_TRUE(EscribeFichero(dir / "OUTPUT/PERFILES.DAT", perfiles));
    ResultadoProceso r = EjecutaHastaListo({}, dir.Ruta(), entorno);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(LeeFichero(dir / "OUTPUT/KSTV2.CFG.bad"), opciones);
    EXPECT_EQ(LeeFichero(dir / "OUTPUT/PERFILES.DAT.bad"), perfiles);
    EXPECT_NE(r.salida.find("KSTV2.CFG.bad"), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("PERFILES.DAT.bad"), std::string::npos) << r.salida;
    // The defaults and the default profile in their places.
    const std::string nuevas = LeeFichero(dir / "OUTPUT/KSTV2.CFG");
    EXPECT_NE(nuevas.find(".CARAS3D 1\r\n"), std::string::npos) << nuevas;
    EXPECT_EQ(nuevas.substr(nuevas.size() - 3), "]\r\n");
    const std::string nuevos = LeeFichero(dir / "OUTPUT/PERFILES.DAT");
    ASSERT_GE(nuevos.size(), 16u);
    EXPECT_EQ(nuevos.substr(0, 4), "0REP");
}

TEST(FicherosJugador, SalidaQueNoSeEscribeSeAvisaUnaVez) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    // The output folder's path names a file: nothing can be written there, even by root.
    ASSERT_TRUE(EscribeFichero(dir / "salida", "not a folder"));
    entorno["KSTV2_OUTPUT"] = dir / "salida";
    ResultadoProceso r = EjecutaHastaListo({}, dir.Ruta(), entorno);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(CuentaFicherosJugador(r.salida, "will not be kept"), 1u) << r.salida;
    EXPECT_EQ(LeeFichero(dir / "salida"), "not a folder");
}

TEST(FicherosJugador, ArrancarLaMisionOtraVezEncuentraSuRegistro) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const std::string perfiles = dir / "OUTPUT/PERFILES.DAT";
    size_t primero = 0;
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "0"}, dir.Ruta(), entorno);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const size_t tamano = LeeFichero(perfiles).size();
        if (i == 0) primero = tamano;
        EXPECT_EQ(tamano, primero);
    }
    // The record of the mission is there, under its whole name.
    EXPECT_NE(LeeFichero(perfiles).find("PUERTO"), std::string::npos);
}

TEST(FicherosJugador, LaBusquedaDeTarjetaDeSonidoNoLlegaALaConsola) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    // The sound library's own driver, which complains on the console when there is no card.
    entorno["SDL_AUDIODRIVER"] = "alsa";
    std::filesystem::create_directories(dir / "OUTPUT");
    ASSERT_TRUE(EscribeFichero(dir / "OUTPUT/KSTV2.LOG", "a line of an earlier run\n"));
    ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "0"}, dir.Ruta(), entorno);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(r.salida.find("ALSA lib"), std::string::npos) << r.salida;
    // Where a card was missing, the lines are in this run's log.
    const std::string registro = LeeFichero(dir / "OUTPUT/KSTV2.LOG");
    if (registro.find("ALSA lib") != std::string::npos) {
        EXPECT_EQ(registro.find("earlier run"), std::string::npos) << registro;
    }
}
