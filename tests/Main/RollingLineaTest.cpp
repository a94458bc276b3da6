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

namespace {

// The options with a calibration result and, when "conDemo", one idle demo.
std::string OpcionesDemoInactiva(bool conDemo) {
    return std::string("[ .TIPOCPU 2 .QUARN [ .EFECTOS_ATMOSFERICOS 0 ]") +
           (conDemo ? " .ROLLINGDEMO ( [ .FILE \"DEMO.ROL\" .NODRAWTERMINAL 0 .DRAWCURSOR 1 ] )" : "") + " ]\r\n";
}

} // namespace

// Left alone long enough, the main menu plays the options' idle demo: the recording's mission
// loads with no key pressed. Without a listed demo, or before the idle wait ends, the menu stays.
TEST(RollingLinea, ElMenuQuietoReproduceLaDemo) {
    const struct {
        bool conDemo;
        int espera; // TIMERLANZARROLLINGDEMO, frames
        bool juega;
    } casos[] = {{true, 20, true}, {false, 20, false}, {true, 1500, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.conDemo) + " " + std::to_string(c.espera));
        DirTemporal dir;
        std::map<std::string, std::string> entorno;
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        ASSERT_TRUE(EscribeFichero(dir / "OUTPUT/KSTV2.CFG", OpcionesDemoInactiva(c.conDemo)));
        std::filesystem::copy_file(dir / "DATA/ROLLING/DEMO.ROL", dir / "OUTPUT/DEMO.ROL");
        std::string parametros = LeeFichero(dir / "DATA/PARGLOBAL.DAT");
        const size_t p = parametros.find("TIMERLANZARROLLINGDEMO 1500");
        ASSERT_NE(p, std::string::npos);
        parametros.replace(p, 27, "TIMERLANZARROLLINGDEMO " + std::to_string(c.espera));
        ASSERT_TRUE(EscribeFichero(dir / "DATA/PARGLOBAL.DAT", parametros));
        ASSERT_TRUE(EscribeFichero(dir / "m.ent", "FRAMES 80\nFIN\n"));
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Entrada", "m.ent", "-Informe", "r"}, dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir / "r");
        EXPECT_EQ(informe.find(" PUERTO PUERTO\n") != std::string::npos, c.juega) << informe;
    }
}
