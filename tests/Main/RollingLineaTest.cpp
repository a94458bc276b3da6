// The "Rolling" switch: a recording in the output folder is played from the command line, with
// its log when KSTV2_LOGROLLING is 1; names that leave the output folder are refused.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(RollingLinea, ReproduceDesdeLaLineaConLogSegunElEntorno) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    std::filesystem::create_directories(dir / "OUTPUT");
    std::filesystem::copy_file(dir / "DATA/ROLLING/DEMO.ROL", dir / "OUTPUT/DEMO.ROL");
    const struct {
        const char* fichero;
        const char* log;
        bool hayLog;
        const char* aviso; // in the output, or null
    } casos[] = {
        {"DEMO.ROL", "1", true, nullptr},
        {"DEMO.ROL", "0", false, nullptr},
        {"..\\..\\DEMO.ROL", "1", false, "refused"},
        {"NOHAY.ROL", "1", false, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fichero) + " log " + c.log);
        std::filesystem::remove(dir / "OUTPUT/DebugInfo.Ply");
        auto e = entorno;
        e["KSTV2_LOGROLLING"] = c.log;
        // The mission of the recording cannot be loaded yet: the playback starts and stops at once
        // and the main menu follows.
        ResultadoProceso r = EjecutaHastaListo({"-Rolling", c.fichero}, dir.Ruta(), e, 5);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        EXPECT_NE(r.salida.find(kLineaListo), std::string::npos) << r.salida;
        EXPECT_EQ(std::filesystem::exists(dir / "OUTPUT/DebugInfo.Ply"), c.hayLog);
        if (c.aviso) {
            EXPECT_NE(r.salida.find(c.aviso), std::string::npos) << r.salida;
        }
    }
}

} // namespace
