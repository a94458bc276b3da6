// The "Rolling" switch: a recording in the output folder is played from the command line, with
// its log when KSTV2_LOGROLLING is 1; names that leave the output folder are refused.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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

namespace {

// The width and height of a BMP file whose header and pixel rows hold together; false otherwise.
bool MedidasBmp(const std::string& ruta, int32_t& ancho, int32_t& alto) {
    const std::string d = LeeFichero(ruta);
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return false;
    auto u32 = [&](size_t o) {
        return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8 | uint32_t(uint8_t(d[o + 2])) << 16 |
               uint32_t(uint8_t(d[o + 3])) << 24;
    };
    ancho = int32_t(u32(18));
    alto = int32_t(u32(22));
    if (alto < 0) alto = -alto;
    const uint32_t bits = u32(28) & 0xFFFF, datos = u32(10);
    if (u32(2) != d.size() || ancho <= 0 || alto <= 0 || (bits != 16 && bits != 24 && bits != 32)) return false;
    const size_t fila = (size_t(ancho) * bits / 8 + 3) & ~size_t(3);
    return datos <= d.size() && (d.size() - datos) / fila >= size_t(alto);
}

} // namespace

// A player who typed the developers' code in a mission goes back to the menus and leaves them
// alone; during the idle demo Home writes every drawn frame of the playback to
// OUTPUT\CAPTURAS\RD01nnnn.BMP from 0, at the recording's screen size, until End. Without the code
// the keys write nothing.
TEST(RollingLinea, LaDemoEscribeSusFramesEntreInicioYFinEnModoDesarrollo) {
    const struct {
        const char* texto; // typed in the mission
        bool vuelca;
    } casos[] = {{"QUILVERTO", true}, {"QUILVERT", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        DirTemporal dir;
        std::map<std::string, std::string> entorno;
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        ASSERT_TRUE(EscribeFichero(dir / "OUTPUT/KSTV2.CFG", OpcionesDemoInactiva(true)));
        std::filesystem::copy_file(dir / "DATA/ROLLING/DEMO.ROL", dir / "OUTPUT/DEMO.ROL");
        std::string parametros = LeeFichero(dir / "DATA/PARGLOBAL.DAT");
        const size_t p = parametros.find("TIMERLANZARROLLINGDEMO 1500");
        ASSERT_NE(p, std::string::npos);
        parametros.replace(p, 27, "TIMERLANZARROLLINGDEMO 60");
        ASSERT_TRUE(EscribeFichero(dir / "DATA/PARGLOBAL.DAT", parametros));
        // Into the mission, the text typed, out through the in-game menu's exit (confirmed), then
        // the idle demo: Home 5 frames into its mission, End 5 frames later, 40 more frames.
        ASSERT_TRUE(EscribeFichero(dir / "m.ent", std::string("ESPERA PantallaVideo\nTECLA ESCAPE\n"
                                                              "ESPERA PantallaPrincipal\nFRAMES 3\nTECLA ENTER\n"
                                                              "ESPERA PantallaJugadores\nTECLA ENTER\n"
                                                              "ESPERA PantallaCampana\nTECLA ENTER\n"
                                                              "ESPERA EstadoBriefing\nTECLA ESCAPE\n"
                                                              "ESPERA EstadoJuego\nFRAMES 5\nTEXTO ") +
                                                      c.texto +
                                                      "\nFRAMES 5\nTECLA ESCAPE\nESPERA PantallaInGame\nFRAMES 3\n"
                                                      "TECLA ENTER\nFRAMES 5\nTECLA ENTER\n"
                                                      "ESPERA EstadoMenuPrincipal\nESPERA EstadoJuego\nFRAMES 5\n"
                                                      "TECLA HOME\nFRAMES 5\nTECLA END\nFRAMES 40\nFIN\n"));
        // A read-only frame 1 left by an earlier run is written over.
        const std::string viejo = dir / "OUTPUT/CAPTURAS/RD010001.BMP";
        ASSERT_TRUE(EscribeFichero(viejo, "viejo"));
        std::filesystem::permissions(viejo, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Entrada", "m.ent", "-Informe", "r"}, dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir / "r");
        // The mission's in-game menu, the menus again and the demo's mission.
        const size_t menuJuego = informe.find(" EstadoMenuJuego\n");
        ASSERT_NE(menuJuego, std::string::npos) << informe;
        const size_t menus = informe.find(" EstadoMenuPrincipal\n", menuJuego);
        ASSERT_NE(menus, std::string::npos) << informe;
        ASSERT_NE(informe.find(" EstadoJuego\n", menus), std::string::npos) << informe;

        int32_t volcados = 0;
        for (;; ++volcados) {
            char nombre[48];
            std::snprintf(nombre, sizeof nombre, "OUTPUT/CAPTURAS/RD01%04d.BMP", int(volcados));
            if (!std::filesystem::exists(dir / nombre)) break;
            int32_t ancho = 0, alto = 0;
            ASSERT_TRUE(MedidasBmp(dir / nombre, ancho, alto)) << nombre;
            EXPECT_EQ(ancho, 640) << nombre;
            EXPECT_EQ(alto, 480) << nombre;
        }
        size_t ficheros = 0;
        if (std::filesystem::exists(dir / "OUTPUT/CAPTURAS"))
            for (const auto& f : std::filesystem::directory_iterator(dir / "OUTPUT/CAPTURAS"))
                ficheros += f.path().filename().string().rfind("RD", 0) == 0;
        // Numbered without gaps (frame 1 written over), and End stopped them: far fewer than the 45
        // frames that followed Home (a key line takes a frame or two of its own).
        if (c.vuelca) {
            EXPECT_EQ(ficheros, size_t(volcados));
            EXPECT_GE(volcados, 2);
            EXPECT_LE(volcados, 10);
        } else {
            EXPECT_EQ(volcados, 0);
            EXPECT_EQ(ficheros, 1u);
            EXPECT_EQ(LeeFichero(viejo), "viejo");
        }
    }
}
