// The program as a process: start-up, the quit paths and the single-instance rule.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

std::map<std::string, std::string> Entorno(const DirTemporal& dir) {
    return {{"KSTV2_OUTPUT", dir / "OUTPUT"},
            {"KSTV2_DIRINS", dir.Ruta()},
            {"KSTV2_CONFIG", dir / "rutas.cfg"},
            {"SDL_VIDEODRIVER", "dummy"},
            {"SDL_AUDIODRIVER", "dummy"}};
}

} // namespace

TEST(Arranque, SenalDeTerminarCierraEnOrdenConCodigoCero) {
    for (int senal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(senal);
        // Late enough for a loaded machine under the sanitizers to have installed the handlers.
        DirTemporal dir;
        ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
        ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), Entorno(dir), 2.0, senal);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    }
}

TEST(Arranque, SinLimiteDeFramesTambienTermina) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-NoLimitedFps"}, dir.Ruta(), Entorno(dir), 2.0);
    EXPECT_EQ(r.codigo, 0) << r.salida;
}

TEST(Arranque, FalloDeArranqueNombraElPasoYSaleConError) {
    DirTemporal dir;
    auto entorno = Entorno(dir);
    entorno["KSTV2_DIRINS"] = dir / "no-existe";
    ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), entorno, 5);
    EXPECT_NE(r.codigo, 0);
    EXPECT_NE(r.salida.find("start-up failed at file manager"), std::string::npos) << r.salida;
}

TEST(Arranque, SegundaInstanciaAvisaALaPrimeraYSaleSinCorrer) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    auto entorno = Entorno(dir);
    // The first runs until it is told to stop, well after the second is done.
    ResultadoProceso primera, segunda;
    std::thread t([&] { primera = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), entorno, 6.0, SIGTERM, 30); });
    // The first holds the lock once its request socket is there.
    for (int i = 0; i < 1000 && !std::filesystem::exists(dir / "OUTPUT/CerrojoKestrovan_2.sock"); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A second instance that ran the main loop would never stop by itself and be killed.
    segunda = EjecutaProceso(KSTV_BINARIO, {"-NoLimitedFps"}, dir.Ruta(), entorno, 0, SIGTERM, 5.0);
    t.join();
    EXPECT_EQ(segunda.codigo, 0) << segunda.salida;
    EXPECT_EQ(segunda.salida, "");
    // The first was still running when the signal came, and shut down cleanly.
    EXPECT_EQ(primera.codigo, 0) << primera.salida;
}

TEST(Arranque, SinDispositivoDeSonidoArrancaEnSilencio) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    for (const char* driver : {"dummy", "ninguno-que-exista"}) {
        SCOPED_TRACE(driver);
        auto entorno = Entorno(dir);
        entorno["SDL_AUDIODRIVER"] = driver;
        ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), entorno, 0.5);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    }
}

TEST(Arranque, SinListaDeSonidosFallaEnLosGestoresDeSonido) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    std::filesystem::remove(dir / "DATA/SONIDOS/SONIDOS.LIS");
    ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), Entorno(dir), 5);
    EXPECT_NE(r.codigo, 0);
    EXPECT_NE(r.salida.find("start-up failed at sound managers (DATA\\SONIDOS\\SONIDOS.LIS)"), std::string::npos)
        << r.salida;
}
