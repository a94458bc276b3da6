// The main window and the video device: the three modes windowed and full screen, presented and
// read back, under SDL's dummy driver and under a real X server (Xvfb); the window procedure.
#include "EngineGrafico/GEElementoVentana.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEDispositivoVideo.h"
#include "Main/VentanaPrincipal.h"
#include "Plataforma/Mensajes.h"
#include "Plataforma/Video.h"
#include "Sonido/GestorEventosInput.h"
#include "comun/Proceso.h"
#include "comun/ServidorXvfb.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Takes one VentanaPrincipal through mode changes, suspension, restoring, closing and forwarded
// input, mostly by calling WndProc directly. The fixture starts the platform before each test and
// afterwards destroys the window, then ends video, then the platform. RecorreModos hands each mode
// to DibujaYCompruebaPresentado, which sets it, paints the back buffer, flips it and compares the
// picture read back with the one painted. InputGrabado turns forwarded calls into strings, so one
// comparison covers their arguments and their order. Colours are 16-bit words of 5, 6 and 5 bits:
// red and blue reach 31, green 63.
uint16_t Rgb(int r, int g, int b) { return uint16_t((r << 11) | (g << 5) | b); }

// Records what the window procedure forwards.
class InputGrabado : public GestorEventosInput {
public:
    void OnClose() override { eventos.push_back("close"); }
    void OnCaptureChanged() override { eventos.push_back("capture"); }
    void OnKeyDown(uint32_t t, uint32_t r, uint32_t a) override {
        eventos.push_back("keydown " + std::to_string(t) + " " + std::to_string(r) + " " + std::to_string(a));
    }
    void OnChar(uint32_t c, uint32_t r) override {
        eventos.push_back("char " + std::to_string(c) + " " + std::to_string(r));
    }
    void OnWheel(int32_t x, int32_t y, uint16_t n, int32_t d) override {
        // The wheel word arrives unsigned, so one notch of -120 is recorded as 65416; the cast
        // back to int16_t before dividing by d = 120 gives the notch count, -1.
        eventos.push_back("wheel " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(n) + " " +
                          std::to_string(d) + " " + std::to_string(int16_t(n) / d));
    }
    void OnLButtonDown(int32_t x, int32_t y) override {
        eventos.push_back("ldown " + std::to_string(x) + " " + std::to_string(y));
    }
    void OnRButtonDblClk(int32_t x, int32_t y) override {
        eventos.push_back("rdbl " + std::to_string(x) + " " + std::to_string(y));
    }
    std::vector<std::string> eventos;
};

// Draws four coloured quadrants and a line of text into the back buffer and presents it; the
// presented output must show the quadrants where the back buffer lies in it.
void DibujaYCompruebaPresentado(VentanaPrincipal& v, const GEModoVideo& modo) {
    SCOPED_TRACE(testing::Message() << modo.ancho << "x" << modo.alto << (modo.pantallaCompleta ? " full" : " window"));
    // A false result means the mode was set. A failed ASSERT leaves only this helper, so
    // RecorreModos still goes on to its next mode.
    ASSERT_FALSE(v.SetModoVideo(modo));
    GEModoVideo actual;
    v.GetModoVideo(actual);
    EXPECT_EQ(actual, modo);
    // Let the system settle the new size before presenting.
    MensajeVentana m;
    // Twenty rounds of 5 ms give at least 100 ms. Each round empties the message queue first, and
    // this loop discards what it takes out.
    for (int i = 0; i < 20; ++i) {
        while (PlataformaSacaMensaje(m)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    GEDispositivoVideo& d = v.GetDispositivo();
    GEDatosSuperficie* bloqueo = nullptr;
    // The pixels are reached through bloqueo, which UnlockBackBuffer sets back to null; the copy
    // into trasera therefore has to be finished before the unlock.
    ASSERT_EQ(d.LockBackBuffer(bloqueo), 0);
    ASSERT_NE(bloqueo, nullptr);
    EXPECT_EQ(bloqueo->ancho, modo.ancho);
    EXPECT_EQ(bloqueo->alto, modo.alto);
    GEAreaDibujo area;
    area.Init(d.GetTrasera());
    const int w = modo.ancho, h = modo.alto;
    const uint16_t colores[4] = {Rgb(31, 0, 0), Rgb(0, 63, 0), Rgb(0, 0, 31), Rgb(31, 63, 31)};
    area.FillRect({0, 0, w / 2, h / 2}, colores[0], DIBUJO_NORMAL);
    // The right and lower quadrants take w - w / 2 and h - h / 2, so the four rectangles would
    // cover the whole buffer even if a size were odd.
    area.FillRect({w / 2, 0, w - w / 2, h / 2}, colores[1], DIBUJO_NORMAL);
    area.FillRect({0, h / 2, w / 2, h - h / 2}, colores[2], DIBUJO_NORMAL);
    area.FillRect({w / 2, h / 2, w - w / 2, h - h / 2}, colores[3], DIBUJO_NORMAL);
    area.DrawTextoSistema(8, 8, 0xFFFF, 0, "Kestrovan");
    // The copy is packed, w pixels to a row, while the locked rows are pitch bytes apart; hence
    // the byte arithmetic before the cast to 16-bit pixels.
    std::vector<uint16_t> trasera(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            trasera[size_t(y) * w + x] = reinterpret_cast<const uint16_t*>(bloqueo->pixels + y * bloqueo->pitch)[x];
    d.UnlockBackBuffer(bloqueo);
    EXPECT_EQ(bloqueo, nullptr);

    // Keeping the presented picture is switched on before Flip, so that this very frame can be
    // read back, and off again once it has been read.
    PlataformaPantallaGuardaPresentado(true);
    ASSERT_EQ(d.Flip(0), 0);
    std::vector<uint16_t> salida;
    int32_t sw = 0, sh = 0, vx = 0, vy = 0, vw = 0, vh = 0;
    ASSERT_TRUE(PlataformaPantallaLeePresentado(salida, sw, sh, vx, vy, vw, vh));
    PlataformaPantallaGuardaPresentado(false);
    ASSERT_GT(vw, 0);
    ASSERT_GT(vh, 0);
    // The aspect is kept: the view is as wide as tall in the mode's proportion, to a pixel.
    EXPECT_NEAR(double(vw) / vh, double(w) / h, 2.0 / vh);
    const int cx[4] = {w / 4, 3 * w / 4, w / 4, 3 * w / 4}, cy[4] = {h / 4, h / 4, 3 * h / 4, 3 * h / 4};
    for (int q = 0; q < 4; ++q) {
        // Maps a quadrant's centre from the back buffer to the view: with w = 1024 shown 800 wide,
        // column 256 lands at 256 * 800 / 1024 = 200 plus vx. Rows of salida are sw pixels long,
        // the width of the whole output and not of the view.
        int ox = vx + int(int64_t(cx[q]) * vw / w), oy = vy + int(int64_t(cy[q]) * vh / h);
        EXPECT_EQ(salida[size_t(oy) * sw + ox], colores[q]) << "quadrant " << q;
    }
    if (vw == w && vh == h) {
        // Unscaled: the output is the back buffer, pixel for pixel, text included.
        int distintos = 0;
        // Differences are counted and checked once, so a wrong picture gives a single failure
        // instead of one per pixel.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) distintos += salida[size_t(vy + y) * sw + vx + x] != trasera[size_t(y) * w + x];
        EXPECT_EQ(distintos, 0);
    } else {
        EXPECT_TRUE(modo.pantallaCompleta) << "a window shows its back buffer unscaled";
    }
}

void RecorreModos(VentanaPrincipal& v) {
    for (bool completa : {false, true})
        for (auto [w, h] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}})
            DibujaYCompruebaPresentado(v, {w, h, 16, completa});
    // And back from full screen to a window at run time.
    DibujaYCompruebaPresentado(v, {800, 600, 16, false});
    // Only the full-screen flag may change here: the 800 x 600 size and 16 bits set just before
    // must survive the switch in both directions.
    EXPECT_FALSE(v.SetPantallaCompleta(true));
    GEModoVideo m;
    v.GetModoVideo(m);
    EXPECT_EQ(m, (GEModoVideo{800, 600, 16, true}));
    EXPECT_FALSE(v.SetPantallaCompleta(false));
    v.GetModoVideo(m);
    EXPECT_EQ(m, (GEModoVideo{800, 600, 16, false}));
}

class Ventana : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(PlataformaInicia(), 0); }
    void TearDown() override {
        // The window goes first, while the video and the platform it was created on still run;
        // left to v's destructor, this would come after both had ended.
        v.Destruye();
        PlataformaVideoTermina();
        PlataformaTermina();
    }
    // Declared before v and so destroyed after it: the receiver passed to Crea outlives the
    // window.
    InputGrabado input;
    VentanaPrincipal v;
};

} // namespace

TEST_F(Ventana, ModosVentanaYPantallaCompletaConDriverDummy) {
    ASSERT_EQ(v.Crea({800, 600, 16, false}, &input), 0);
    EXPECT_EQ(g_VentanaPrincipal, &v);
    RecorreModos(v);
}

TEST_F(Ventana, ModosVentanaYPantallaCompletaBajoXvfb) {
    ServidorXvfb x;
    if (x.Pantalla().empty()) GTEST_SKIP() << "no Xvfb";
    SinComprobarFugasX sinFugas;
    // The later tests of this process run on the dummy driver again.
    const char* antes = getenv("SDL_VIDEODRIVER");
    // The value is copied because setenv may invalidate the pointer from getenv; after that, antes
    // only tells whether the variable was set at all.
    const std::string driverAnterior = antes ? antes : "";
    setenv("DISPLAY", x.Pantalla().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // An EXPECT and not an ASSERT: a failed creation must still reach the lines below that put the
    // environment back.
    EXPECT_EQ(v.Crea({640, 480, 16, false}, &input), 0);
    if (v.IsCreada()) RecorreModos(v);
    // Video is ended here, not just in TearDown, so that the next start of it picks its driver
    // from the restored variable. TearDown then repeats both calls.
    v.Destruye();
    PlataformaVideoTermina();
    unsetenv("DISPLAY");
    if (antes)
        setenv("SDL_VIDEODRIVER", driverAnterior.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

TEST(VentanaProceso, ElProgramaAbreSuVentanaBajoXvfb) {
    ServidorXvfb x;
    if (x.Pantalla().empty()) GTEST_SKIP() << "no Xvfb";
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    std::map<std::string, std::string> entorno = {{"KSTV2_OUTPUT", dir / "OUTPUT"},    {"KSTV2_DIRINS", dir.Ruta()},
                                                  {"KSTV2_CONFIG", dir / "rutas.cfg"}, {"DISPLAY", x.Pantalla()},
                                                  {"SDL_VIDEODRIVER", "x11"},          {"SDL_AUDIODRIVER", "dummy"},
                                                  {"LSAN_OPTIONS", kEntornoSinFugasX}};
    // The run is ended with SIGTERM, and the program must still return 0 after having printed its
    // ready line.
    ResultadoProceso r = EjecutaHastaListo({}, dir.Ruta(), entorno, 5, SIGTERM);
    EXPECT_NE(r.salida.find(kLineaListo), std::string::npos) << r.salida;
    EXPECT_EQ(r.codigo, 0) << r.salida;
}

TEST_F(Ventana, ElCursorSeMueveSobreLaImagenPresentadaEntreFotogramas) {
    ASSERT_EQ(v.Crea({640, 480, 16, false}, &input), 0);
    GEDispositivoVideo& d = v.GetDispositivo();
    GEAreaDibujo area;
    area.Init(d.GetTrasera());
    const uint16_t fondo = Rgb(0, 0, 31), cursor = Rgb(31, 63, 0);
    area.FillRect({0, 0, 640, 480}, fondo, DIBUJO_NORMAL);
    GEBitmapPlano im;
    ASSERT_EQ(im.Crea(4, 4, 16), 0);
    for (int32_t f = 0; f < 4; ++f)
        for (int32_t c = 0; c < 4; ++c) reinterpret_cast<uint16_t*>(im.GetFila(f))[c] = cursor;
    GEElementoVentana e;
    e.Init(&d);
    e.SetVisible(true);
    e.SetPosicion(100, 100, &im); // before the first frame there is no presented picture
    e.Draw(area);
    PlataformaPantallaGuardaPresentado(true);
    ASSERT_EQ(d.Flip(0), 0);

    std::vector<uint16_t> salida;
    int32_t sw = 0, sh = 0, vx = 0, vy = 0, vw = 0, vh = 0;
    // Takes view coordinates and adds the view's origin. It captures salida by reference, so it
    // reads whatever the latest read-back stored there.
    auto En = [&](int32_t x, int32_t y) { return salida[size_t(vy + y) * size_t(sw) + size_t(vx + x)]; };
    for (auto [x, y] : {std::pair{101, 100}, std::pair{300, 200}, std::pair{302, 201}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const int32_t px = e.x, py = e.y;
        // No Flip follows the move: the new position has to show in the picture already presented.
        e.SetPosicion(x, y, &im);
        ASSERT_TRUE(PlataformaPantallaLeePresentado(salida, sw, sh, vx, vy, vw, vh));
        ASSERT_EQ(vw, 640);
        EXPECT_EQ(En(x, y), cursor);
        EXPECT_EQ(En(x + 3, y + 3), cursor);
        EXPECT_EQ(En(x + 4, y), fondo);
        // The old corner may keep the cursor's colour only if the new 4 x 4 square covers it. From
        // (300,200) to (302,201) column 300 lies left of the new square, so the background must be
        // back there; the other two moves also leave their old corner uncovered.
        EXPECT_EQ(En(px, py) == cursor, px >= x && px < x + 4 && py >= y && py < y + 4) << "old place restored";
    }
    // The back buffer is untouched by the moves: the next frame draws it afresh.
    GEDatosSuperficie* b = nullptr;
    ASSERT_EQ(d.LockBackBuffer(b), 0);
    // Pixel (300,200) was under the cursor after the second move, yet in the back buffer it must
    // still hold the background.
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(b->pixels + 200 * b->pitch)[300], fondo);
    d.UnlockBackBuffer(b);
    PlataformaPantallaGuardaPresentado(false);
}

TEST_F(Ventana, SoloUnaVentanaPrincipal) {
    ASSERT_EQ(v.Crea({640, 480, 16, false}, &input), 0);
    VentanaPrincipal otra;
    // A second window is refused with code 3, and the global pointer keeps naming the first.
    EXPECT_EQ(otra.Crea({640, 480, 16, false}, &input), 3);
    EXPECT_EQ(g_VentanaPrincipal, &v);
}

TEST_F(Ventana, MinimizarSuspendeYRestaurarVuelve) {
    ASSERT_EQ(v.Crea({640, 480, 16, false}, &input), 0);
    GEDispositivoVideo& d = v.GetDispositivo();
    v.WndProc(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_FALSE(v.HayModoActual());
    // Starts as an arbitrary non-null pointer that is never followed, so the null found below
    // proves that the failed lock wrote it.
    GEDatosSuperficie* bloqueo = reinterpret_cast<GEDatosSuperficie*>(&d);
    EXPECT_EQ(d.LockBackBuffer(bloqueo), 20);
    EXPECT_EQ(bloqueo, nullptr);
    // While suspended, a lock fails with 20, but unlocking the null pointer and flipping are still
    // accepted; a frame under way can run to its end.
    d.UnlockBackBuffer(bloqueo);
    EXPECT_EQ(d.Flip(0), 0);
    v.WndProc(WM_SIZE, SIZE_RESTORED, 0);
    GEModoVideo m;
    v.GetModoVideo(m);
    EXPECT_EQ(m, (GEModoVideo{640, 480, 16, false}));
    // Restoring with surfaces present changes nothing.
    EXPECT_EQ(d.Restore(), 0);

    // Losing the focus suspends only in full screen; getting it back restores.
    v.WndProc(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(v.HayModoActual());
    // Maximizing switches to full screen at the same size, which sets up the case where losing the
    // focus does suspend.
    v.WndProc(WM_SIZE, SIZE_MAXIMIZED, 0);
    v.GetModoVideo(m);
    EXPECT_EQ(m, (GEModoVideo{640, 480, 16, true}));
    v.WndProc(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(v.HayModoActual());
    v.WndProc(WM_ACTIVATE, WA_ACTIVE, 0);
    v.GetModoVideo(m);
    EXPECT_EQ(m, (GEModoVideo{640, 480, 16, true}));
    EXPECT_EQ(d.SetPantallaCompleta(true), 0);
}

TEST_F(Ventana, ProfundidadNoPresentableDejaElDispositivoSinSuperficies) {
    // 8 bits cannot be shown: the device opens, keeps the request and waits without surfaces.
    ASSERT_EQ(v.Crea({640, 480, 8, false}, &input), 0);
    EXPECT_FALSE(v.HayModoActual());
    EXPECT_EQ(v.GetDispositivo().GetModoPedido().bits, 8);
    EXPECT_FALSE(v.SetModoVideo({640, 480, 16, false}));
    EXPECT_TRUE(v.HayModoActual());
}

TEST_F(Ventana, CierreSoloCuandoSePermite) {
    ASSERT_EQ(v.Crea({640, 480, 16, false}, &input), 0);
    v.cierrePermitido = false;
    // With closing not permitted, WM_CLOSE neither reaches the input receiver nor takes the
    // surfaces away; permitted, it does both.
    v.WndProc(WM_CLOSE, 0, 0);
    EXPECT_TRUE(input.eventos.empty());
    EXPECT_TRUE(v.HayModoActual());
    v.cierrePermitido = true;
    v.WndProc(WM_CLOSE, 0, 0);
    ASSERT_EQ(input.eventos.size(), 1u);
    EXPECT_EQ(input.eventos[0], "close");
    EXPECT_FALSE(v.HayModoActual());
}

TEST_F(Ventana, ProcedimientoReenviaTeclasRatonYRueda) {
    ASSERT_EQ(v.Crea({640, 480, 16, false}, &input), 0);
    // Packs x into the low word and y into the high one as two's complement: (-3,12) becomes
    // 0x000CFFFD, which the procedure must sign-extend to get -3 back.
    auto posicion = [](int x, int y) { return int64_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x)); };
    v.WndProc(WM_KEYDOWN, 0x41, int64_t((1u << 30) | (0x1Eu << 16) | 1));
    v.WndProc(WM_CHAR, 0x161, int64_t(1u << 30));
    v.WndProc(WM_IME_CHAR, 0x8140, 0);
    v.WndProc(WM_LBUTTONDOWN, 0, posicion(5, 7));
    v.WndProc(WM_RBUTTONDBLCLK, 0, posicion(-3, 12));
    // One notch towards the user.
    v.WndProc(WM_MOUSEWHEEL, uint64_t(uint16_t(-120)) << 16, posicion(100, 200));
    v.WndProc(WM_CAPTURECHANGED, 0, 0);
    v.LiberaCaptura();
    // The key's last number is the high word of its parameter: 0x4000 | 0x1E = 16414. WM_CHAR
    // keeps the low byte, 0x161 giving 97, and reports bit 30 as 1, while WM_IME_CHAR passes all
    // of 0x8140 = 33088. LiberaCaptura adds no second "capture".
    const std::vector<std::string> esperado = {
        "keydown 65 1 16414",         "char 97 1", "char 33088 0", "ldown 5 7", "rdbl -3 12",
        "wheel 100 200 65416 120 -1", "capture",
    };
    EXPECT_EQ(input.eventos, esperado);
}
