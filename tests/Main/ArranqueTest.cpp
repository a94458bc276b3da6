// The program as a process: start-up, the quit paths and the single-instance rule.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

std::map<std::string, std::string> Entorno(const DirTemporal& dir) { return EntornoJuego(dir); }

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

TEST(Arranque, ConEspecialArrancanLasDosInstancias) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    ASSERT_TRUE(EscribeFichero(dir / "OUTPUT/KSTV2.CFG", "[ .ESPECIAL 1 ]\r\n"));
    auto entorno = Entorno(dir);
    ResultadoProceso primera, segunda;
    std::thread t([&] { primera = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), entorno, 6.0, SIGTERM, 30); });
    for (int i = 0; i < 1000 && !std::filesystem::exists(dir / "OUTPUT/CerrojoKestrovan_2.sock"); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The second runs its main loop too: it is still running when the signal comes.
    auto inicio = std::chrono::steady_clock::now();
    segunda = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), entorno, 2.0, SIGTERM, 30);
    double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    t.join();
    EXPECT_EQ(segunda.codigo, 0) << segunda.salida;
    EXPECT_GE(segundos, 1.9);
    EXPECT_EQ(primera.codigo, 0) << primera.salida;
}

TEST(Arranque, OpcionesSeCreanYSeConservan) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), Entorno(dir), 2.0);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    std::string primera = LeeFichero(dir / "OUTPUT/KSTV2.CFG");
    EXPECT_EQ(primera.substr(0, 14), "[\r\n  .QUARN\r\n ");
    // A changed option survives the next run untouched.
    std::string cambiada = primera;
    size_t p = cambiada.find(".MODOVIDEO 0");
    ASSERT_NE(p, std::string::npos);
    cambiada.replace(p, 12, ".MODOVIDEO 1");
    ASSERT_TRUE(EscribeFichero(dir / "OUTPUT/KSTV2.CFG", cambiada));
    r = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), Entorno(dir), 2.0);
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
        ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {}, dir.Ruta(), Entorno(dir), 2.0);
        if (*c.mensaje) {
            EXPECT_NE(r.codigo, 0);
            EXPECT_NE(r.salida.find(c.mensaje), std::string::npos) << r.salida;
        } else {
            EXPECT_EQ(r.codigo, 0) << r.salida;
        }
    }
}
