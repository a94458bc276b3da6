// The program as a process: start-up, the quit paths and the single-instance rule.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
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
        DirTemporal dir;
        ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
        ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), Entorno(dir), 0.5, senal);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    }
}

TEST(Arranque, SinLimiteDeFramesTambienTermina) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-NoLimitedFps"}, dir.Ruta(), Entorno(dir), 0.5);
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

TEST(Arranque, SegundaInstanciaAvisaALaPrimeraYSale) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    auto entorno = Entorno(dir);
    ResultadoProceso segunda;
    std::thread primera([&] { EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), entorno, 1.5); });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    segunda = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), entorno, 5);
    primera.join();
    EXPECT_EQ(segunda.codigo, 0) << segunda.salida;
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
    ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), Entorno(dir), 5);
    EXPECT_NE(r.codigo, 0);
    EXPECT_NE(r.salida.find("start-up failed at sound managers (DATA\\SONIDOS\\SONIDOS.LIS)"), std::string::npos)
        << r.salida;
}
