// The menu lines of "-Entrada": how they read, and what each frame hands the main window.
#include "Desarrollo/EntradaMenus.h"
#include "Desarrollo/LineasTemporizadas.h"
#include "Plataforma/Entrada.h"
#include "Plataforma/Mensajes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool ClaseEntradaMenus(const std::string& c) { return c == "EstadoJuego" || c == "PantallaPrincipal"; }

// A menu line or a click line, as the switch reads its file.
bool ValidaEntradaMenus(const std::vector<std::string>& p, std::string& motivo) {
    if (!p.empty() && EntradaMenus::IsPalabraMenu(p[0])) return EntradaMenus::Valida(p, ClaseEntradaMenus, motivo);
    if (p.size() == 3 && p[0] == "CONTROL") return true;
    motivo = "expected CONTROL NAME ID";
    return false;
}

LineasTemporizadas LeeEntradaMenus(const std::string& texto) {
    LineasTemporizadas l;
    l.SetPalabrasSinTick(EntradaMenus::GetPalabras());
    std::string error;
    EXPECT_TRUE(l.LeeTexto("m.ent", texto, ValidaEntradaMenus, error)) << error;
    return l;
}

TEST(EntradaMenus, LineasMalasNombranFicheroYLinea) {
    const struct {
        const char* texto;
        const char* error;
    } casos[] = {
        {"FRAMES 2\nESPERA PantallaNada\n", "m.ent:2: PantallaNada is no screen or application state"},
        {"ESPERA\n",
         "m.ent:1: expected ESPERA CLASS, ESPERA JUGADORES n, ESPERA SESIONES n, ESPERA CHAT n or ESPERA ESCOGIDOS"},
        {"ESPERA ESCOGIDOS 2\n",
         "m.ent:1: expected ESPERA CLASS, ESPERA JUGADORES n, ESPERA SESIONES n, ESPERA CHAT n or ESPERA ESCOGIDOS"},
        {"ESPERA JUGADORES dos\n", "m.ent:1: ESPERA JUGADORES wants a number from 0 up"},
        {"ESPERA SESIONES -1\n", "m.ent:1: ESPERA SESIONES wants a number from 0 up"},
        {"ESPERA CHAT x\n", "m.ent:1: ESPERA CHAT wants a number from 0 up"},
        {"FRAMES -1\n", "m.ent:1: FRAMES wants a number of frames from 0 up"},
        {"FRAMES 1 2\n", "m.ent:1: FRAMES wants a number of frames from 0 up"},
        {"TEXTO a-b\n", "m.ent:1: TEXTO types letters, digits and points only, not \"a-b\""},
        {"TEXTO\n", "m.ent:1: TEXTO wants one word"},
        {"TECLA ENTRAR\n", "m.ent:1: unknown key \"ENTRAR\""},
        {"TECLA F13\n", "m.ent:1: unknown key \"F13\""},
        {"TECLA 0x1FF\n", "m.ent:1: unknown key \"0x1FF\""},
        {"TECLA A CTRL+META\n", "m.ent:1: modifiers are - or CTRL, SHIFT, ALT joined by +, not \"CTRL+META\""},
        {"TECLA A CTRL+\n", "m.ent:1: modifiers are - or CTRL, SHIFT, ALT joined by +, not \"CTRL+\""},
        {"CLIC 10\n", "m.ent:1: CLIC wants a point x y from 0 up"},
        {"FIN ya\n", "m.ent:1: FIN takes no words"},
        // The game lines.
        {"TICK\n", "m.ent:1: TICK wants a tick from 0 up"},
        {"TICK -3\n", "m.ent:1: TICK wants a tick from 0 up"},
        {"RATON 1 2\n", "m.ent:1: RATON wants a world point x y z"},
        {"RATON 1 2 nan\n", "m.ent:1: RATON wants a world point x y z"},
        {"PIXEL 1 -2\n", "m.ent:1: PIXEL wants a pixel x y from 0 up"},
        {"BANDA 40000 2\n", "m.ent:1: BANDA wants a pixel x y from 0 up"},
        {"IZQ2 1\n", "m.ent:1: IZQ2 takes no words"},
        {"ELEMENTO\n", "m.ent:1: ELEMENTO wants an element name"},
        {"ELEMENTO_DCHA CARA_NADIE\n", "m.ent:1: unknown element \"CARA_NADIE\""},
        {"ACCION CURSOR_SENSIBLE 2\n", "m.ent:1: expected ACCION NAME 1 or ACCION NAME 0"},
        {"ACCION CURSOR_NADA 1\n", "m.ent:1: unknown action \"CURSOR_NADA\""},
        // The inventory window's lines.
        {"BOTON\n", "m.ent:1: BOTON wants a button name"},
        {"BOTON SALTAR\n", "m.ent:1: unknown button \"SALTAR\""},
        {"RETRATO ESPIA 2\n", "m.ent:1: RETRATO wants a character's token"},
        {"CELDA ESPIA 0\n", "m.ent:1: CELDA wants a character's token and a column and row from 0 up"},
        {"CELDA ESPIA 0 -1\n", "m.ent:1: CELDA wants a character's token and a column and row from 0 up"},
        // The game pad's line.
        {"MANDO 0\n", "m.ent:1: MANDO wants the stick's x and y, -32768 to 32767, then the buttons held"},
        {"MANDO 0 32768\n", "m.ent:1: MANDO wants the stick's x and y, -32768 to 32767, then the buttons held"},
        {"MANDO -40000 0 A\n", "m.ent:1: MANDO wants the stick's x and y, -32768 to 32767, then the buttons held"},
        {"MANDO 0 0 A Z\n", "m.ent:1: unknown pad button \"Z\""},
        // A word that is neither a menu word nor a tick.
        {"ESPERAR EstadoJuego\n", "m.ent:1: the line must start with a tick from 0 up, not \"ESPERAR\""},
        // Timed lines still never go back, whatever stands between them.
        {"5 CONTROL D 1\nFRAMES 1\n4 CONTROL D 1\n", "m.ent:3: tick 4 goes back from 5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        LineasTemporizadas l;
        l.SetPalabrasSinTick(EntradaMenus::GetPalabras());
        std::string error;
        EXPECT_FALSE(l.LeeTexto("m.ent", c.texto, ValidaEntradaMenus, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(l.GetNumLineas(), 0u);
    }
}

TEST(EntradaMenus, LineasDelMandoSeLeen) {
    const LineasTemporizadas l =
        LeeEntradaMenus("TICK 3\nMANDO -32768 32767\nMANDO 0 0 A B X Y START LB RB ARRIBA ABAJO IZQUIERDA DERECHA\n");
    EXPECT_EQ(l.GetNumLineas(), 3u);
}

TEST(EntradaMenus, TeclasYModificadores) {
    const struct {
        const char* w;
        uint32_t vk;
    } teclas[] = {{"ENTER", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"a", 'A'},     {"7", '7'},   {"F1", VK_F1},
                  {"F12", VK_F12},      {"-", 0xBD},           {"0x6D", 0x6D}, {"189", 189}, {"0", '0'}};
    for (const auto& t : teclas) EXPECT_EQ(EntradaMenus::LeeTecla(t.w), t.vk) << t.w;
    uint32_t m = 99;
    EXPECT_TRUE(EntradaMenus::LeeModificadores("-", m));
    EXPECT_EQ(m, 0u);
    EXPECT_TRUE(EntradaMenus::LeeModificadores("ALT+CTRL+SHIFT", m));
    EXPECT_EQ(m, 7u);
    EXPECT_FALSE(EntradaMenus::LeeModificadores("", m));
}

// FRAMES counts frames, ESPERA waits for what the menus show, and a timed line holds the lines
// below it until the world's tick takes it.
TEST(EntradaMenus, EsperasYLineasConTick) {
    LineasTemporizadas l =
        LeeEntradaMenus("FRAMES 3\nESPERA PantallaPrincipal\n2 CONTROL D 1\nESPERA EstadoJuego\nFIN\n");
    EntradaMenus e;
    PulsacionMenus p;
    ObservacionMenus o{"EstadoMenuPrincipal", "PantallaVideo", 0};
    // FRAMES 3 in the first frame; the ESPERA is looked at from the fourth on, every frame.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(e.Frame(l, o, p));
        ASSERT_NE(l.GetSiguiente(), nullptr);
        EXPECT_EQ(l.GetSiguiente()->palabras[0], "ESPERA") << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(e.Frame(l, o, p));
    ASSERT_NE(l.GetSiguiente(), nullptr);
    EXPECT_EQ(l.GetSiguiente()->palabras[0], "ESPERA");
    o.pantalla = "PantallaPrincipal";
    EXPECT_FALSE(e.Frame(l, o, p));
    // The click line waits for its tick: the frames do not pass it, the world's tick takes it.
    ASSERT_NE(l.GetSiguiente(), nullptr);
    EXPECT_FALSE(l.GetSiguiente()->IsSinTick());
    o.estado = "EstadoJuego";
    EXPECT_FALSE(e.Frame(l, o, p));
    EXPECT_TRUE(l.Toma(1).empty());
    ASSERT_EQ(l.Toma(2).size(), 1u);
    // Ticks never take an untimed line.
    EXPECT_TRUE(l.Toma(100).empty());
    EXPECT_TRUE(e.Frame(l, o, p));
    EXPECT_TRUE(e.IsFinal());
    EXPECT_TRUE(l.IsVacia());
}

// A key goes over two frames, down (with its character for TEXTO) while it and its modifiers are
// held, then up; the line after it runs in the frame after the last key-up.
TEST(EntradaMenus, TeclasEnDosFrames) {
    LineasTemporizadas l = LeeEntradaMenus("TEXTO aB\nTECLA - CTRL\nCLIC 70 300\nFIN\n");
    EntradaMenus e;
    ObservacionMenus o;
    std::vector<PulsacionMenus> frames;
    for (int i = 0; i < 20 && !e.IsFinal(); ++i) {
        PulsacionMenus p;
        e.Frame(l, o, p);
        frames.push_back(p);
    }
    ASSERT_TRUE(e.IsFinal());
    // a down, a up, B down, B up, Ctrl+- down, up, the click's move, down, up, FIN.
    ASSERT_EQ(frames.size(), 10u);
    const PulsacionMenus& a = frames[0];
    ASSERT_EQ(a.mensajes.size(), 1u);
    EXPECT_EQ(a.mensajes[0].mensaje, uint32_t(WM_KEYDOWN));
    EXPECT_EQ(a.mensajes[0].wParam, uint64_t('A'));
    EXPECT_EQ(a.texto, "a") << "the character comes through the system's text input";
    EXPECT_EQ(a.fija, (std::vector<std::pair<uint32_t, bool>>{{'A', true}}));
    EXPECT_EQ(frames[1].mensajes.at(0).mensaje, uint32_t(WM_KEYUP));
    EXPECT_EQ(frames[1].fija, (std::vector<std::pair<uint32_t, bool>>{{'A', false}}));
    EXPECT_EQ(frames[1].texto, "");
    EXPECT_EQ(frames[2].texto, "B");
    const PulsacionMenus& ctrl = frames[4];
    ASSERT_EQ(ctrl.mensajes.size(), 2u);
    EXPECT_EQ(ctrl.mensajes[0].wParam, uint64_t(VK_CONTROL));
    EXPECT_EQ(ctrl.mensajes[1].wParam, 0xBDu);
    EXPECT_EQ(ctrl.fija, (std::vector<std::pair<uint32_t, bool>>{{VK_CONTROL, true}, {0xBD, true}}));
    EXPECT_EQ(frames[5].fija, (std::vector<std::pair<uint32_t, bool>>{{0xBD, false}, {VK_CONTROL, false}}));
    EXPECT_EQ(frames[6].mensajes.at(0).mensaje, uint32_t(WM_MOUSEMOVE));
    EXPECT_EQ(frames[7].mensajes.at(0).mensaje, uint32_t(WM_LBUTTONDOWN));
    EXPECT_EQ(frames[7].mensajes.at(0).lParam, int64_t(70 | 300 << 16));
    EXPECT_EQ(frames[8].mensajes.at(0).mensaje, uint32_t(WM_LBUTTONUP));
    EXPECT_TRUE(frames[9].mensajes.empty());
}

// ESPERA JUGADORES waits for the session's count; FRAMES 0 waits for nothing.
TEST(EntradaMenus, EsperaJugadores) {
    LineasTemporizadas l = LeeEntradaMenus("FRAMES 0\nESPERA JUGADORES 2\nFIN\n");
    EntradaMenus e;
    PulsacionMenus p;
    ObservacionMenus o{"EstadoMenuPrincipal", "PantallaLobbyRed", 1};
    EXPECT_FALSE(e.Frame(l, o, p));
    EXPECT_FALSE(e.Frame(l, o, p));
    o.jugadores = 2;
    EXPECT_TRUE(e.Frame(l, o, p));
}

// ESPERA SESIONES waits for the session list screen's rows, ESPERA CHAT for the chat lines
// received; a point is typed with its own key.
TEST(EntradaMenus, EsperaSesionesYChatYPunto) {
    LineasTemporizadas l = LeeEntradaMenus("ESPERA SESIONES 1\nESPERA CHAT 2\nTEXTO 1.2\nFIN\n");
    EntradaMenus e;
    PulsacionMenus p;
    ObservacionMenus o{"EstadoMenuPrincipal", "PantallaSesiones"};
    EXPECT_FALSE(e.Frame(l, o, p));
    o.sesiones = 1;
    o.chat = 1;
    EXPECT_FALSE(e.Frame(l, o, p));
    o.chat = 2;
    std::vector<PulsacionMenus> frames;
    for (int i = 0; i < 10 && !e.IsFinal(); ++i) {
        e.Frame(l, o, p);
        frames.push_back(p);
    }
    ASSERT_TRUE(e.IsFinal());
    ASSERT_GE(frames.size(), 6u);
    EXPECT_EQ(frames[0].texto, "1");
    EXPECT_EQ(frames[2].mensajes.at(0).wParam, 0xBEu);
    EXPECT_EQ(frames[2].texto, ".");
    EXPECT_EQ(frames[4].texto, "2");
}

// ESPERA ESCOGIDOS waits until the session lists players and every one of them has a character:
// an empty session is not ready, nor one a player of which has still to choose.
TEST(EntradaMenus, EsperaEscogidos) {
    const struct {
        int32_t jugadores, escogidos;
        bool sigue;
    } casos[] = {{0, 0, false}, {2, 0, false}, {2, 1, false}, {1, 1, true}, {2, 2, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.jugadores) + " " + std::to_string(c.escogidos));
        LineasTemporizadas l = LeeEntradaMenus("ESPERA ESCOGIDOS\nFIN\n");
        EntradaMenus e;
        PulsacionMenus p;
        ObservacionMenus o{"EstadoMenuPrincipal", "PantallaPartidaRed", c.jugadores, c.escogidos};
        EXPECT_EQ(e.Frame(l, o, p), c.sigue);
        EXPECT_EQ(l.IsVacia(), c.sigue);
    }
}

// The game lines: TICK waits for the world's tick; the pointer is put on the world point's or the
// element's pixel (and moved there), a click goes down then up at it over two frames, a double
// click adds the double-click message and a last up, a band holds the right button across two
// moves; an action's keys are held or let go in one frame. A line that cannot be played stops the
// lines with its reason and number.
TEST(EntradaMenus, LineasDeJuego) {
    LineasTemporizadas l = LeeEntradaMenus("TICK 3\nRATON 10 20 0\nIZQ2\nBANDA 300 200\nELEMENTO_DCHA CARACOMANDO\n"
                                           "ACCION CURSOR_SENSIBLE 1\nACCION CURSOR_SENSIBLE 0\nPIXEL 7 8\nDCHA\n"
                                           "ELEMENTO CARAESPIA\nFIN\n");
    EntradaMenus e;
    ObservacionMenus o;
    JuegoMenus j;
    j.pixelMundo = [](const float(&p)[3], int32_t& x, int32_t& y) {
        x = int32_t(p[0]) + 100;
        y = int32_t(p[1]) + 100;
        return true;
    };
    j.pixelElemento = [](const std::string& n, int32_t& x, int32_t& y) {
        x = 500, y = 400;
        return n == "CARACOMANDO";
    };
    j.teclasAccion = [](const std::string&) { return std::vector<uint32_t>{VK_SHIFT, 'S'}; };
    std::vector<PulsacionMenus> frames;
    PulsacionMenus p;
    EXPECT_FALSE(e.Frame(l, o, p, j));
    EXPECT_TRUE(p.mensajes.empty()) << "no world yet";
    j.tickMundo = 2;
    EXPECT_FALSE(e.Frame(l, o, p, j));
    EXPECT_TRUE(p.mensajes.empty()) << "tick 3 not played yet";
    j.tickMundo = 3;
    for (int i = 0; i < 40 && e.GetError().empty() && !e.IsFinal(); ++i) {
        e.Frame(l, o, p, j);
        frames.push_back(p);
    }
    EXPECT_FALSE(e.IsFinal());
    EXPECT_EQ(e.GetError(), "the element CARAESPIA is not shown");
    EXPECT_EQ(e.GetLineaError(), 10);
    auto mensaje = [&](size_t f) { return frames.at(f).mensajes.at(0).mensaje; };
    // RATON: the pointer put at (110, 120).
    EXPECT_EQ(frames[0].punteroX, 110);
    EXPECT_EQ(frames[0].punteroY, 120);
    EXPECT_EQ(mensaje(0), uint32_t(WM_MOUSEMOVE));
    // IZQ2: down, up, double, up, at the pointer.
    EXPECT_EQ(mensaje(1), uint32_t(WM_LBUTTONDOWN));
    EXPECT_EQ(frames[1].mensajes[0].lParam, int64_t(110 | 120 << 16));
    EXPECT_EQ(frames[1].fija, (std::vector<std::pair<uint32_t, bool>>{{VK_LBUTTON, true}}));
    EXPECT_EQ(mensaje(2), uint32_t(WM_LBUTTONUP));
    EXPECT_EQ(mensaje(3), uint32_t(WM_LBUTTONDBLCLK));
    EXPECT_EQ(mensaje(4), uint32_t(WM_LBUTTONUP));
    // BANDA: right down at the pointer, through the middle to the corner, right up there.
    EXPECT_EQ(mensaje(5), uint32_t(WM_RBUTTONDOWN));
    EXPECT_EQ(frames[5].mensajes[0].lParam, int64_t(110 | 120 << 16));
    EXPECT_EQ(mensaje(6), uint32_t(WM_MOUSEMOVE));
    EXPECT_EQ(frames[6].punteroX, 205);
    EXPECT_EQ(frames[6].punteroY, 160);
    EXPECT_EQ(frames[7].punteroX, 300);
    EXPECT_EQ(frames[7].mensajes[0].wParam, uint64_t(MK_RBUTTON));
    EXPECT_EQ(mensaje(8), uint32_t(WM_RBUTTONUP));
    EXPECT_EQ(frames[8].mensajes[0].lParam, int64_t(300 | 200 << 16));
    // ELEMENTO_DCHA: to the element's centre, right down, right up.
    EXPECT_EQ(frames[9].punteroX, 500);
    EXPECT_EQ(mensaje(10), uint32_t(WM_RBUTTONDOWN));
    EXPECT_EQ(mensaje(11), uint32_t(WM_RBUTTONUP));
    // ACCION: both keys held in order, then let go the other way round.
    EXPECT_EQ(frames[12].fija, (std::vector<std::pair<uint32_t, bool>>{{VK_SHIFT, true}, {'S', true}}));
    EXPECT_EQ(frames[13].fija, (std::vector<std::pair<uint32_t, bool>>{{'S', false}, {VK_SHIFT, false}}));
    EXPECT_EQ(mensaje(13), uint32_t(WM_KEYUP));
    // PIXEL, DCHA.
    EXPECT_EQ(frames[14].punteroX, 7);
    EXPECT_EQ(frames[14].punteroY, 8);
    EXPECT_EQ(mensaje(15), uint32_t(WM_RBUTTONDOWN));
    EXPECT_EQ(frames[15].mensajes[0].lParam, int64_t(7 | 8 << 16));
    EXPECT_EQ(mensaje(16), uint32_t(WM_RBUTTONUP));
    // Stopped: nothing more is played.
    EXPECT_FALSE(e.Frame(l, o, p, j));
    EXPECT_TRUE(p.mensajes.empty());
}

// The inventory window's lines click at the centre of the control they name, once the state shows:
// pointer there, left down, left up. A control the window does not show stops the lines, naming it.
TEST(EntradaMenus, LineasDeLaVentanaDeInventario) {
    LineasTemporizadas l = LeeEntradaMenus("TICK 1\nESPERA EstadoJuego\nBOTON INTERCAMBIAR\nRETRATO ESPIA\n"
                                           "CELDA ESPIA 2 1\nBOTON SALIR\nCELDA COMANDO 9 0\n");
    EntradaMenus e;
    ObservacionMenus o;
    JuegoMenus j;
    j.tickMundo = 1;
    std::vector<std::vector<std::string>> pedidas;
    j.pixelInventario = [&pedidas](const std::vector<std::string>& linea, int32_t& x, int32_t& y) {
        pedidas.push_back(linea);
        const struct {
            std::vector<std::string> linea;
            int32_t x, y;
        } controles[] = {{{"BOTON", "INTERCAMBIAR"}, 70, 110},
                         {{"RETRATO", "ESPIA"}, 105, 50},
                         {{"CELDA", "ESPIA", "2", "1"}, 442, 238},
                         {{"BOTON", "SALIR"}, 25, 110}};
        for (const auto& c : controles)
            if (c.linea == linea) {
                x = c.x, y = c.y;
                return true;
            }
        return false;
    };
    PulsacionMenus p;
    EXPECT_FALSE(e.Frame(l, o, p, j));
    EXPECT_TRUE(p.mensajes.empty()) << "the inventory state is not shown yet";
    o.estado = "EstadoJuego";
    std::vector<PulsacionMenus> frames;
    for (int i = 0; i < 40 && e.GetError().empty(); ++i) {
        e.Frame(l, o, p, j);
        frames.push_back(p);
    }
    EXPECT_EQ(e.GetError(), "the inventory window shows no cell of COMANDO 9 0");
    EXPECT_EQ(e.GetLineaError(), 7);
    const int32_t puntos[][2] = {{70, 110}, {105, 50}, {442, 238}, {25, 110}};
    ASSERT_GE(frames.size(), 12u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const PulsacionMenus& mueve = frames[3 * i];
        EXPECT_EQ(mueve.punteroX, puntos[i][0]);
        EXPECT_EQ(mueve.punteroY, puntos[i][1]);
        ASSERT_FALSE(frames[3 * i + 1].mensajes.empty());
        EXPECT_EQ(frames[3 * i + 1].mensajes[0].mensaje, uint32_t(WM_LBUTTONDOWN));
        EXPECT_EQ(frames[3 * i + 1].mensajes[0].lParam, int64_t(puntos[i][0] | puntos[i][1] << 16));
        ASSERT_FALSE(frames[3 * i + 2].mensajes.empty());
        EXPECT_EQ(frames[3 * i + 2].mensajes[0].mensaje, uint32_t(WM_LBUTTONUP));
    }
    ASSERT_EQ(pedidas.size(), 5u);
    EXPECT_EQ(pedidas[4], (std::vector<std::string>{"CELDA", "COMANDO", "9", "0"}));
}

// A point off the main viewer and an action without keys stop the lines.
TEST(EntradaMenus, PuntoFueraYAccionSinTeclas) {
    const struct {
        const char* texto;
        const char* error;
    } casos[] = {{"RATON 1 2 3\n", "the point 1 2 3 is not on the main viewer"},
                 {"ACCION CURSOR_SENSIBLE 1\n", "the action CURSOR_SENSIBLE has no key"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        LineasTemporizadas l = LeeEntradaMenus(c.texto);
        EntradaMenus e;
        ObservacionMenus o;
        JuegoMenus j;
        j.tickMundo = 0;
        j.pixelMundo = [](const float(&)[3], int32_t&, int32_t&) { return false; };
        j.teclasAccion = [](const std::string&) { return std::vector<uint32_t>(); };
        PulsacionMenus p;
        EXPECT_FALSE(e.Frame(l, o, p, j));
        EXPECT_EQ(e.GetError(), c.error);
        EXPECT_EQ(e.GetLineaError(), 1);
    }
}

} // namespace
