// Start-up with packed archives: a broken archive is reported and the game starts without it.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

TEST(ArranqueArchivos, ArchivoRotoSeAvisaYElJuegoArranca) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    // A root record whose table lies past the end of the file.
    std::string roto(48, '\0');
    roto.replace(0, 4, "DATA");
    roto[36] = 1;
    roto[44] = char(0x80);
    ASSERT_TRUE(EscribeFichero(dir / "DATA.PCK", roto));
    std::map<std::string, std::string> entorno = {{"KSTV2_OUTPUT", dir / "OUTPUT"},
                                                  {"KSTV2_DIRINS", dir.Ruta()},
                                                  {"KSTV2_CONFIG", dir / "rutas.cfg"},
                                                  {"SDL_VIDEODRIVER", "dummy"},
                                                  {"SDL_AUDIODRIVER", "dummy"}};
    // Signalled once the main loop runs: start-up has passed the archives.
    ResultadoProceso r = EjecutaHastaListo({}, dir.Ruta(), entorno);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    EXPECT_NE(r.salida.find("DATA.PCK not mounted"), std::string::npos) << r.salida;
    EXPECT_EQ(r.salida.find("start-up failed"), std::string::npos) << r.salida;
}
