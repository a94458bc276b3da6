// The program in-process: start-up and shut-down from one table, and the main loop stepped by
// frames on a manual clock with queued input.
#include "comun/DemoEnProceso.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Main/EstadoMenuJuego.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Main/WinMain.h"
#include "Plataforma/Entrada.h"
#include "Plataforma/Mensajes.h"
#include "Plataforma/Video.h"
#include "Plataforma/Reloj.h"
#include "Plataforma/Rutas.h"
#include "Plataforma/Video.h"
#include "comun/Proceso.h"
#include "utils/GestorFicheros.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Win32 virtual keys the main menu reads.
constexpr uint64_t kVkReturn = 0x0D, kVkUp = 0x26, kVkEscape = 0x1B;

class AplicacionEnProceso : public DemoEnProceso {
protected:
    // The start-up and shut-down halves of the trace, names only.
    static void Divide(const std::vector<std::string>& traza, std::vector<std::string>& arranque,
                       std::vector<std::string>& apagado) {
        for (const std::string& t : traza) (t[0] == '+' ? arranque : apagado).push_back(t.substr(1));
    }

    void Tecla(const Aplicacion& app, uint64_t vk) {
        PlataformaPostMensaje(app.GetVentana(), WM_KEYDOWN, vk, 1);
        PlataformaPostMensaje(app.GetVentana(), WM_KEYUP, vk, int64_t(0xC0000001));
    }

    // Alt+Enter as the keyboard brings it: Alt down, Enter as a system key, and Alt up once the
    // frames have run.
    void AltEnter(Aplicacion& app) {
        PlataformaFijaTecla(VK_MENU, true);
        PlataformaPostMensaje(app.GetVentana(), WM_SYSKEYDOWN, VK_MENU, int64_t(1) | int64_t(1) << 29);
        PlataformaPostMensaje(app.GetVentana(), WM_SYSKEYDOWN, kVkReturn, int64_t(1) | int64_t(1) << 29);
        PlataformaPostMensaje(app.GetVentana(), WM_SYSKEYUP, kVkReturn, int64_t(0xE0000001));
        EXPECT_TRUE(app.EjecutaFrames(3));
        PlataformaFijaTecla(VK_MENU, false);
        PlataformaPostMensaje(app.GetVentana(), WM_KEYUP, VK_MENU, int64_t(0xC0000001));
        EXPECT_TRUE(app.EjecutaFrames(1));
    }

    // Whether the device's mode and the window both say full screen, and agree.
    static bool PantallaCompleta() {
        GEModoVideo m;
        g_VentanaPrincipal->GetModoVideo(m);
        EXPECT_EQ(m.pantallaCompleta, PlataformaVentanaPantallaCompleta());
        return m.pantallaCompleta;
    }

    // A warp opens the mission with its initial briefing; Escape skips it as a player would and the
    // game state follows within a few frames. The frames it took, or -1.
    int PasaElBriefing(Aplicacion& app) {
        if (!g_GestorAplicacion || g_GestorAplicacion->GetNumEstadoActual() != ESTADO_BRIEFING) return -1;
        Tecla(app, kVkEscape);
        for (int k = 1; k <= 10; k++) {
            if (!app.EjecutaFrames(1)) return -1;
            if (g_GestorAplicacion->GetNumEstadoActual() == ESTADO_JUEGO) return k;
        }
        return -1;
    }
};

TEST_F(AplicacionEnProceso, ApagadoRecorreElArranqueAlReves) {
    Aplicacion app;
    ASSERT_TRUE(app.Arranca(""));
    EXPECT_NE(g_GestorAplicacion, nullptr);
    EXPECT_NE(g_Opciones, nullptr);
    EXPECT_TRUE(app.EjecutaFrames(3));
    EXPECT_EQ(app.GetFrames(), 3);
    EXPECT_EQ(app.Apaga(), 0);

    std::vector<std::string> arranque, apagado;
    Divide(app.GetTraza(), arranque, apagado);
    // Every step ran, in the table's order, and each was undone in reverse.
    EXPECT_EQ(arranque, GetPasosArranque());
    std::vector<std::string> alReves(arranque.rbegin(), arranque.rend());
    EXPECT_EQ(apagado, alReves);
    // Nothing application-wide is left behind.
    EXPECT_EQ(g_GestorAplicacion, nullptr);
    EXPECT_EQ(g_Opciones, nullptr);
    EXPECT_EQ(g_GestorFicheros, nullptr);
    EXPECT_EQ(g_ParserMsb, nullptr);
    // A second shut-down changes nothing.
    EXPECT_EQ(app.Apaga(), 0);
    EXPECT_EQ(app.GetTraza().size(), arranque.size() * 2);
}

// "NOCONSOLE" is accepted and changes nothing: the same steps start and end the program, alone or
// beside another switch.
TEST_F(AplicacionEnProceso, NoConsoleNoCambiaNada) {
    auto Traza = [](const char* linea) {
        Aplicacion app;
        EXPECT_TRUE(app.Arranca(linea));
        EXPECT_TRUE(app.EjecutaFrames(2));
        EXPECT_EQ(app.Apaga(), 0);
        return app.GetTraza();
    };
    const std::vector<std::string> sin = Traza("");
    EXPECT_EQ(Traza("-NOCONSOLE"), sin);
    EXPECT_EQ(Traza("-noconsole -NoLimitedFps"), Traza("-NoLimitedFps"));
    std::vector<std::string> arranque, apagado;
    Divide(sin, arranque, apagado);
    EXPECT_EQ(arranque, GetPasosArranque());
}

TEST_F(AplicacionEnProceso, FalloDeArranqueDeshaceSoloLosPasosDados) {
    struct Caso {
        const char* fichero;
        const char* paso;
    };
    const Caso casos[] = {
        {"DATA/STR/GLOBAL.STR", "string table"},
        {"DATA/SONIDOS/SONIDOS.LIS", "sound managers"},
        {"DATA/INTERFAZ/MAPEADOINPUT.MSB", "application manager"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        const std::string ruta = dir_ / c.fichero;
        const std::string contenido = LeeFichero(ruta);
        std::filesystem::remove(ruta);
        {
            Aplicacion app;
            EXPECT_FALSE(app.Arranca(""));
            EXPECT_FALSE(app.EjecutaFrames(1));
            EXPECT_EQ(app.GetResultado().GetFallo().paso, c.paso);
            EXPECT_EQ(app.Apaga(), 1);
            std::vector<std::string> arranque, apagado;
            Divide(app.GetTraza(), arranque, apagado);
            ASSERT_FALSE(arranque.empty());
            EXPECT_EQ(arranque.back(), c.paso);
            std::vector<std::string> alReves(arranque.rbegin(), arranque.rend());
            EXPECT_EQ(apagado, alReves);
            EXPECT_EQ(g_GestorAplicacion, nullptr);
            EXPECT_EQ(g_GestorFicheros, nullptr);
        }
        ASSERT_TRUE(EscribeFichero(ruta, contenido));
    }
}

// The three one-second intro videos play on the manual clock, then the main menu takes the keys.
TEST_F(AplicacionEnProceso, IntroHastaElMenuConRelojManual) {
    Aplicacion app;
    ASSERT_TRUE(app.Arranca(""));
    // 25 frames a second: the intro is over well within 150 frames.
    ASSERT_TRUE(app.EjecutaFrames(5));
    auto* menu = dynamic_cast<EstadoMenuPrincipal*>(g_GestorAplicacion->GetEstadoActual());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetPantallaActual(), menu->pantallaVideo);
    ASSERT_TRUE(app.EjecutaFrames(145));
    EXPECT_EQ(menu->GetPantallaActual(), menu->pantallaPrincipal);
    EXPECT_EQ(app.Apaga(), 0);
}

TEST_F(AplicacionEnProceso, FramesConRelojManualYTeclasEnCola) {
    // Without the intro videos the main menu comes up at once.
    for (const char* v : {"Data01.pop", "Data02.pop", "Datalogo.pop"})
        std::filesystem::remove(dir_ / (std::string("DATA/WOFIP/") + v));
    Aplicacion app;
    ASSERT_TRUE(app.Arranca(""));
    // The limiter waits on the manual clock: 25 frames at 25 per second are one second of it.
    app.EjecutaFrames(5);
    const int64_t antes = PlataformaContador();
    ASSERT_TRUE(app.EjecutaFrames(25));
    const double segundos = double(PlataformaContador() - antes) / double(PlataformaFrecuencia());
    EXPECT_NEAR(segundos, 1.0, 0.05);

    // Print Screen writes the frame into the first free screenshot name.
    Tecla(app, uint64_t(kTeclaCaptura));
    ASSERT_TRUE(app.EjecutaFrames(3));
    const std::string captura = dir_ / "OUTPUT/CAPTURAS/CP000001.BMP";
    EXPECT_TRUE(std::filesystem::exists(captura));

    // Up from the first choice of the main menu wraps to exit; Enter on it quits by itself.
    Tecla(app, kVkUp);
    ASSERT_TRUE(app.EjecutaFrames(2));
    Tecla(app, kVkReturn);
    bool sigue = app.EjecutaFrames(50);
    EXPECT_FALSE(sigue);
    EXPECT_LT(app.GetFrames(), 5 + 25 + 3 + 2 + 50);
    EXPECT_EQ(app.Apaga(), 0);
}

// Runs nobody watches present nothing, their loading screens included; the same mission warped
// to for a player does present, which shows that presents are counted at all.
TEST_F(AplicacionEnProceso, SinJugadorNiDibujoNadaSePresenta) {
    const struct {
        const char* linea;
        bool presenta;
    } casos[] = {
        {"-Warp PUERTO -Ticks 20 -NoDraw", false},
        {"-Warp PUERTO -Ticks 20", false},
        {"-Warp PUERTO -NoDraw", false},
        {"-Warp PUERTO", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        const int64_t antes = PlataformaPantallaNumPresentados();
        Aplicacion app;
        ASSERT_TRUE(app.Arranca(c.linea));
        // A run of ticks ends by itself; the others are stopped after as many frames.
        for (int k = 0; k < 40 && app.EjecutaFrames(1); k++) {
        }
        EXPECT_EQ(app.Apaga(), 0);
        EXPECT_EQ(PlataformaPantallaNumPresentados() > antes, c.presenta);
    }
}

// Under "NoDraw" the one picture a run writes is still drawn: the same as without the switch.
TEST_F(AplicacionEnProceso, LaCapturaSinDibujoSaleDibujada) {
    std::string imagenes[2];
    for (int i = 0; i < 2; i++) {
        const std::string ruta = dir_ / (i ? "sin.bmp" : "con.bmp");
        const std::string linea = "-Warp PUERTO -Ticks 20 -Captura " + ruta + (i ? " -NoDraw" : "");
        Aplicacion app;
        ASSERT_TRUE(app.Arranca(linea.c_str()));
        for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
        }
        EXPECT_EQ(app.Apaga(), 0);
        imagenes[i] = LeeFichero(ruta);
    }
    ASSERT_GT(imagenes[0].size(), 54u);
    ASSERT_EQ(imagenes[1].size(), imagenes[0].size());
    // The picture is much the one a drawing run writes; what moves between their frames differs.
    size_t iguales = 0, negros = 0;
    for (size_t i = 54; i < imagenes[0].size(); i++) {
        iguales += imagenes[0][i] == imagenes[1][i];
        negros += imagenes[1][i] == 0;
    }
    const size_t n = imagenes[0].size() - 54;
    EXPECT_GT(iguales, n * 3 / 4);
    EXPECT_LT(negros, n / 2);
}

// A run of ticks draws only the frames its picture needs: none without "-Captura", the few that
// get the views ready and write it once the ticks are spent with it, "-NoDraw" or not, and every
// frame under "-DibujaCadaFrame"; the game screen counts its draws.
TEST_F(AplicacionEnProceso, UnaEjecucionDeTicksSoloDibujaSuCaptura) {
    const std::string ruta = dir_ / "c.bmp";
    const struct {
        std::string extra;
        int32_t minimo, maximo;
    } casos[] = {
        {"", 0, 0},
        {" -Captura " + ruta, 1, 3},
        {" -Captura " + ruta + " -NoDraw", 1, 3},
        {" -DibujaCadaFrame", 40, 1 << 30},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.extra);
        std::filesystem::remove(ruta);
        Aplicacion app;
        ASSERT_TRUE(app.Arranca(("-Warp PUERTO -Ticks 40" + c.extra).c_str()));
        int32_t dibujos = 0;
        bool sigue = true;
        for (int k = 0; k < 10000 && sigue; k++) {
            sigue = app.EjecutaFrames(1);
            if (g_SupraInterfaz && g_SupraInterfaz->IsInicializado())
                dibujos = std::max(dibujos, g_SupraInterfaz->GetContadorDibujo());
        }
        EXPECT_FALSE(sigue) << "the run ends by itself";
        EXPECT_EQ(app.Apaga(), 0);
        EXPECT_GE(dibujos, c.minimo);
        EXPECT_LE(dibujos, c.maximo);
        EXPECT_EQ(std::filesystem::exists(ruta), c.extra.find("Captura") != std::string::npos);
    }
}

} // namespace

namespace {

// The demo mission entered from the command line: Escape opens the in-game menu, Escape goes back,
// and its exit (Enter, then yes to the question) destroys the mission and brings back the main
// menu, which runs on.
TEST_F(AplicacionEnProceso, WarpEntraEnLaMisionYElMenuDeJuegoVuelveAlPrincipal) {
    Aplicacion app;
    ASSERT_TRUE(app.Arranca("-Warp PUERTO"));
    ASSERT_TRUE(app.EjecutaFrames(3));
    // The briefing holds the mission still until it is skipped.
    ASSERT_EQ(g_GestorAplicacion->GetNumEstadoActual(), ESTADO_BRIEFING);
    ASSERT_NE(g_SupraInterfaz, nullptr);
    const int32_t vueltaEnBriefing = g_SupraInterfaz->GetVueltaPrograma();
    ASSERT_TRUE(app.EjecutaFrames(3));
    EXPECT_EQ(g_SupraInterfaz->GetVueltaPrograma(), vueltaEnBriefing);
    ASSERT_GT(PasaElBriefing(app), 0);
    ASSERT_EQ(g_GestorAplicacion->GetNumEstadoActual(), ESTADO_JUEGO);
    ASSERT_NE(g_SupraInterfaz, nullptr);
    EXPECT_TRUE(g_SupraInterfaz->IsInicializado());
    const struct {
        uint64_t tecla;
        int32_t estado;
    } pasos[] = {
        {kVkEscape, ESTADO_MENU_JUEGO},
        {kVkEscape, ESTADO_JUEGO},
        {kVkEscape, ESTADO_MENU_JUEGO},
        // Enter on exit asks first; Enter again answers yes.
        {kVkReturn, ESTADO_MENU_JUEGO},
        {kVkReturn, ESTADO_MENU_PRINCIPAL},
    };
    for (const auto& p : pasos) {
        Tecla(app, p.tecla);
        ASSERT_TRUE(app.EjecutaFrames(3));
        EXPECT_EQ(g_GestorAplicacion->GetNumEstadoActual(), p.estado);
        if (auto* menuJuego = dynamic_cast<EstadoMenuJuego*>(g_GestorAplicacion->GetEstadoActual())) {
            EXPECT_EQ(menuJuego->GetPantallaActual(), menuJuego->pantallaInGame);
            EXPECT_NE(menuJuego->imagenFondo, nullptr) << "the demo's in-game menu library";
        }
    }
    EXPECT_EQ(g_SupraInterfaz, nullptr);
    EXPECT_TRUE(app.EjecutaFrames(5));
    EXPECT_EQ(g_GestorAplicacion->GetNumEstadoActual(), ESTADO_MENU_PRINCIPAL);
    auto* menu = dynamic_cast<EstadoMenuPrincipal*>(g_GestorAplicacion->GetEstadoActual());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetPantallaActual(), menu->pantallaPrincipal) << "the intro plays only at program start";
    EXPECT_EQ(app.Apaga(), 0);
}

// F5 in the demo mission writes the quick save; F9 loads it back, and the mission runs again from
// the tick it was saved at.
TEST_F(AplicacionEnProceso, F5GrabaYF9CargaLaPartidaRapida) {
    constexpr uint64_t kVkF5 = 0x74, kVkF9 = 0x78;
    Aplicacion app;
    ASSERT_TRUE(app.Arranca("-Warp PUERTO"));
    ASSERT_TRUE(app.EjecutaFrames(3));
    ASSERT_GT(PasaElBriefing(app), 0);
    ASSERT_EQ(g_GestorAplicacion->GetNumEstadoActual(), ESTADO_JUEGO);
    const std::string fichero = dir_ / "OUTPUT/QS0000.SAV"; // the warp selects profile 0;
    Tecla(app, kVkF9);
    ASSERT_TRUE(app.EjecutaFrames(3));
    EXPECT_EQ(g_GestorAplicacion->GetNumEstadoActual(), ESTADO_JUEGO) << "no quick save yet: the game stays";
    EXPECT_FALSE(std::filesystem::exists(fichero));
    Tecla(app, kVkF5);
    ASSERT_TRUE(app.EjecutaFrames(3));
    ASSERT_TRUE(std::filesystem::exists(fichero));
    ASSERT_NE(g_SupraInterfaz, nullptr);
    const int32_t grabada = g_SupraInterfaz->GetVueltaPrograma();
    ASSERT_TRUE(app.EjecutaFrames(20));
    ASSERT_GT(g_SupraInterfaz->GetVueltaPrograma(), grabada);
    Tecla(app, kVkF9);
    ASSERT_TRUE(app.EjecutaFrames(3));
    EXPECT_EQ(g_GestorAplicacion->GetNumEstadoActual(), ESTADO_JUEGO);
    ASSERT_NE(g_SupraInterfaz, nullptr);
    EXPECT_TRUE(g_SupraInterfaz->IsInicializado());
    EXPECT_LT(g_SupraInterfaz->GetVueltaPrograma(), grabada + 10);
    EXPECT_EQ(app.Apaga(), 0);
}

// The option INICIAR_EN_FULL_SCREEN (on by default) opens the game full screen over the desktop's
// mode; Alt+Enter turns it to a window and back, in the main menu and in a mission alike.
TEST_F(AplicacionEnProceso, PantallaCompletaAlArrancarYAltEnterEnCadaEstado) {
    for (const char* v : {"Data01.pop", "Data02.pop", "Datalogo.pop"})
        std::filesystem::remove(dir_ / (std::string("DATA/WOFIP/") + v));
    Aplicacion app;
    ASSERT_TRUE(app.Arranca(""));
    ASSERT_TRUE(app.EjecutaFrames(5));
    ASSERT_EQ(g_GestorAplicacion->GetNumEstadoActual(), ESTADO_MENU_PRINCIPAL);
    EXPECT_TRUE(PantallaCompleta());
    for (bool esperada : {false, true}) {
        AltEnter(app);
        EXPECT_EQ(PantallaCompleta(), esperada);
    }
    app.Apaga();

    // A mission opens full screen too, and Alt+Enter turns it both ways without leaving the game.
    Aplicacion mision;
    ASSERT_TRUE(mision.Arranca("-Warp PUERTO"));
    ASSERT_TRUE(mision.EjecutaFrames(3));
    ASSERT_GT(PasaElBriefing(mision), 0);
    ASSERT_EQ(g_GestorAplicacion->GetNumEstadoActual(), ESTADO_JUEGO);
    EXPECT_TRUE(PantallaCompleta());
    for (bool esperada : {false, true, false}) {
        AltEnter(mision);
        EXPECT_EQ(PantallaCompleta(), esperada);
        EXPECT_EQ(g_GestorAplicacion->GetNumEstadoActual(), ESTADO_JUEGO);
    }
    mision.Apaga();
}

} // namespace
