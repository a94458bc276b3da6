// The program as a process: start-up, the quit paths and the single-instance rule.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

std::map<std::string, std::string> Entorno(const DirTemporal& dir) { return EntornoJuego(dir); }

} // namespace

TEST(Arranque, SenalDeTerminarCierraEnOrdenConCodigoCero) {
    for (int senal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(senal);
        // Sent once the main loop runs, so the handlers are in place.
        DirTemporal dir;
        ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
        ResultadoProceso r = EjecutaHastaListo({}, dir.Ruta(), Entorno(dir), 1, senal);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        EXPECT_NE(r.salida.find(kLineaListo), std::string::npos) << r.salida;
    }
}

TEST(Arranque, SinLimiteDeFramesTambienTermina) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    ResultadoProceso r = EjecutaHastaListo({"-NoLimitedFps", "-Invisible"}, dir.Ruta(), Entorno(dir), 200);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    EXPECT_NE(r.salida.find("kstv2: ready after 200 frames"), std::string::npos) << r.salida;
}

namespace {

// The machine class the options file holds after a run, -1 without one.
int TipoCpuArranque(const DirTemporal& dir) {
    const std::string t = LeeFichero(dir / "OUTPUT/KSTV2.CFG");
    const size_t p = t.find(".TIPOCPU ");
    return p == std::string::npos ? -1 : std::atoi(t.c_str() + p + 9);
}

} // namespace

// The first start times the calibration mission unseen for 500 frames; its result reaches the
// options file and the main menu follows. A run cut short before then keeps no result, and so
// does one whose calibration mission does not load.
TEST(Arranque, PrimerArranqueCalibraConLaMisionIS) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaPrimerArranque(dir, entorno));
    // The run goes on unlimited between its ready line and the stop signal: on a loaded machine
    // that can be tens of frames, so the cut comes well before the 500th.
    ResultadoProceso r = EjecutaHastaListo({"-NoLimitedFps", "-Invisible"}, dir.Ruta(), entorno, 100);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    ASSERT_NE(r.salida.find("kstv2: ready after 100 frames"), std::string::npos) << r.salida;
    EXPECT_EQ(r.salida.find("could not be loaded"), std::string::npos) << r.salida;
    EXPECT_EQ(TipoCpuArranque(dir), 0);

    r = EjecutaHastaListo({"-NoLimitedFps", "-Invisible"}, dir.Ruta(), entorno, 520);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    ASSERT_NE(r.salida.find("kstv2: ready after 520 frames"), std::string::npos) << r.salida;
    // 1 slow, 2 middle, fast written as 4.
    const int tipo = TipoCpuArranque(dir);
    EXPECT_TRUE(tipo == 1 || tipo == 2 || tipo == 4) << tipo;
    const std::string opciones = LeeFichero(dir / "OUTPUT/KSTV2.CFG");
    // The matching quality preset was saved with it.
    EXPECT_NE(opciones.find(".NIVEL " + std::to_string(tipo == 4 ? 2 : tipo - 1)), std::string::npos) << opciones;
}

TEST(Arranque, PrimerArranqueConMisionISRotaNoCalibra) {
    for (const char* contenido : {"] roto [", ""}) {
        SCOPED_TRACE(contenido);
        DirTemporal dir;
        std::map<std::string, std::string> entorno;
        ASSERT_TRUE(PreparaPrimerArranque(dir, entorno));
        ASSERT_TRUE(EscribeFichero(dir / "DATA/MISIONES/IS/IS.MIS", contenido));
        ResultadoProceso r = EjecutaHastaListo({"-NoLimitedFps", "-Invisible"}, dir.Ruta(), entorno, 520);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        EXPECT_NE(r.salida.find("kstv2: ready after 520 frames"), std::string::npos) << r.salida;
        EXPECT_NE(r.salida.find("mission \"IS\" could not be loaded"), std::string::npos) << r.salida;
        // No result: the next start calibrates again.
        EXPECT_EQ(TipoCpuArranque(dir), 0);
    }
}

// From an output folder that does not exist yet: the first start shows the timing notice while
// the calibration mission runs unseen (the test switches wait: neither its load, its ending nor
// its doings reach the report, and the steps file puts nobody on its way out), then opens on the
// intro as a start does; the second start goes to the intro at once.
TEST(Arranque, PrimerArranqueAvisaDeLaMedidaYSigueEnLaIntro) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    entorno["KSTV2_OUTPUT"] = dir / "SALIDA_NUEVA";
    ASSERT_TRUE(EscribeFichero(dir / "intro.ent", "ESPERA PantallaVideo\nFIN\n"));
    const std::vector<std::string> args = {"-NoLimitedFps",           "-Entrada", dir / "intro.ent", "-Pasos",
                                           "DATA/PRUEBAS/SALIDA.PAS", "-Informe", dir / "r.txt"};
    struct Caso {
        const char* arranque;
        const char* primeras; // the report's first lines, frames left out
    };
    const Caso casos[] = {
        {"first", "AVISO MPER\nESTADO EstadoMenuPrincipal\nPANTALLA PantallaVideo\n"},
        {"second", "ESTADO EstadoMenuPrincipal\nPANTALLA PantallaVideo\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arranque);
        ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        EXPECT_EQ(r.salida.find("could not be loaded"), std::string::npos) << r.salida;
        // Each line without its frame number; the music's lines are not the road's.
        std::string informe;
        std::istringstream lineas(LeeFichero(dir / "r.txt"));
        for (std::string tipo, frame, resto; lineas >> tipo >> frame && std::getline(lineas, resto);)
            if (tipo != "STREAM") informe += tipo + resto + "\n";
        EXPECT_EQ(informe.substr(0, std::strlen(c.primeras)), c.primeras) << informe;
        EXPECT_EQ(informe.find("MISION"), std::string::npos) << informe;
        // The machine class was kept by the first start: 1 slow, 2 middle, fast written as 4.
        const std::string opciones = LeeFichero(dir / "SALIDA_NUEVA/KSTV2.CFG");
        const size_t p = opciones.find(".TIPOCPU ");
        ASSERT_NE(p, std::string::npos);
        const int tipo = std::atoi(opciones.c_str() + p + 9);
        EXPECT_TRUE(tipo == 1 || tipo == 2 || tipo == 4) << tipo;
    }
}

TEST(Arranque, FalloDeArranqueNombraElPasoYSaleConError) {
    DirTemporal dir;
    auto entorno = Entorno(dir);
    entorno["KSTV2_DIRINS"] = dir / "no-existe";
    ResultadoProceso r = EjecutaHastaListo({}, dir.Ruta(), entorno);
    EXPECT_NE(r.codigo, 0);
    EXPECT_EQ(r.salida.find(kLineaListo), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("start-up failed at file manager"), std::string::npos) << r.salida;
}

TEST(Arranque, SegundaInstanciaAvisaALaPrimeraYSaleSinCorrer) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    auto entorno = Entorno(dir);
    // The first runs until it is told to stop, after the second is done; it holds the lock once
    // its main loop runs.
    ProcesoHijo primera(KSTV_BINARIO, {}, dir.Ruta(), ConAvisoListo(entorno));
    ASSERT_TRUE(primera.EsperaTexto(kLineaListo));
    // A second instance that ran the main loop would write its ready line and never stop by itself.
    ResultadoProceso segunda =
        EjecutaProceso(KSTV_BINARIO, {"-NoLimitedFps"}, dir.Ruta(), ConAvisoListo(entorno), 0, SIGTERM, 120);
    EXPECT_EQ(segunda.codigo, 0) << segunda.salida;
    EXPECT_EQ(segunda.salida, "");
    // The first was still running when the signal came, and shut down cleanly.
    EXPECT_TRUE(primera.Vivo());
    primera.Senal(SIGTERM);
    ResultadoProceso r = primera.Termina();
    EXPECT_EQ(r.codigo, 0) << r.salida;
}

TEST(Arranque, SinDispositivoDeSonidoArrancaEnSilencio) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    for (const char* driver : {"dummy", "ninguno-que-exista"}) {
        SCOPED_TRACE(driver);
        auto entorno = Entorno(dir);
        entorno["SDL_AUDIODRIVER"] = driver;
        ResultadoProceso r = EjecutaHastaListo({}, dir.Ruta(), entorno);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        EXPECT_NE(r.salida.find(kLineaListo), std::string::npos) << r.salida;
    }
}

TEST(Arranque, SinListaDeSonidosFallaEnLosGestoresDeSonido) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    std::filesystem::remove(dir / "DATA/SONIDOS/SONIDOS.LIS");
    ResultadoProceso r = EjecutaHastaListo({}, dir.Ruta(), Entorno(dir));
    EXPECT_NE(r.codigo, 0);
    EXPECT_NE(r.salida.find("start-up failed at sound managers (DATA\\SONIDOS\\SONIDOS.LIS)"), std::string::npos)
        << r.salida;
}

TEST(Arranque, ConEspecialArrancanLasDosInstancias) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    ASSERT_TRUE(EscribeFichero(dir / "OUTPUT/KSTV2.CFG", "[ .ESPECIAL 1 ]\r\n"));
    auto entorno = Entorno(dir);
    ProcesoHijo primera(KSTV_BINARIO, {}, dir.Ruta(), ConAvisoListo(entorno));
    ASSERT_TRUE(primera.EsperaTexto(kLineaListo));
    // The second runs its main loop too: it gets as far as its ready line and stops on the signal.
    ResultadoProceso segunda = EjecutaHastaListo({}, dir.Ruta(), entorno, 5);
    EXPECT_EQ(segunda.codigo, 0) << segunda.salida;
    EXPECT_NE(segunda.salida.find("kstv2: ready after 5 frames"), std::string::npos) << segunda.salida;
    EXPECT_TRUE(primera.Vivo());
    primera.Senal(SIGTERM);
    ResultadoProceso r = primera.Termina();
    EXPECT_EQ(r.codigo, 0) << r.salida;
}

TEST(Arranque, OpcionesSeCreanYSeConservan) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaPrimerArranque(dir, entorno));
    ResultadoProceso r = EjecutaHastaListo({}, dir.Ruta(), Entorno(dir));
    ASSERT_EQ(r.codigo, 0) << r.salida;
    std::string primera = LeeFichero(dir / "OUTPUT/KSTV2.CFG");
    EXPECT_EQ(primera.substr(0, 14), "[\r\n  .QUARN\r\n ");
    // A changed option survives the next run untouched.
    std::string cambiada = primera;
    size_t p = cambiada.find(".MODOVIDEO 0");
    ASSERT_NE(p, std::string::npos);
    cambiada.replace(p, 12, ".MODOVIDEO 1");
    // With a calibration result kept, the next start runs no calibration mission that would move
    // its stored view.
    p = cambiada.find(".TIPOCPU 0");
    ASSERT_NE(p, std::string::npos);
    cambiada.replace(p, 10, ".TIPOCPU 2");
    ASSERT_TRUE(EscribeFichero(dir / "OUTPUT/KSTV2.CFG", cambiada));
    r = EjecutaHastaListo({}, dir.Ruta(), Entorno(dir));
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(LeeFichero(dir / "OUTPUT/KSTV2.CFG"), cambiada);
}

TEST(Arranque, FicherosDeDatosQueFaltan) {
    struct Caso {
        const char* fichero;
        const char* mensaje;   // empty: start-up goes on
        const char* contenido; // null: the file is removed
    };
    const Caso casos[] = {
        {"DATA/STR/GLOBAL.STR", "start-up failed at string table (DATA\\STR\\GLOBAL.STR)", nullptr},
        {"DATA/INTERFAZ/MAPEADOINPUT.MSB", "start-up failed at application manager (DATA\\INTERFAZ\\MAPEADOINPUT.MSB)",
         nullptr},
        {"DATA/INTERFAZ/MAPEADOINPUT.MSB", "start-up failed at application manager (DATA\\INTERFAZ\\MAPEADOINPUT.MSB)",
         "] roto ["},
        {"DATA/VAR.DAT", "", nullptr},
        {"DATA/PARGLOBAL.DAT", "", nullptr},
        {"DATA/FONTS/FONT.CFG", "", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        DirTemporal dir;
        ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
        if (c.contenido)
            ASSERT_TRUE(EscribeFichero(dir / c.fichero, c.contenido));
        else
            std::filesystem::remove(dir / c.fichero);
        ResultadoProceso r = EjecutaHastaListo({}, dir.Ruta(), Entorno(dir));
        if (*c.mensaje) {
            EXPECT_NE(r.codigo, 0);
            EXPECT_NE(r.salida.find(c.mensaje), std::string::npos) << r.salida;
        } else {
            EXPECT_EQ(r.codigo, 0) << r.salida;
        }
    }
}
