// SDL keyboard, text and mouse events into the main window's messages.
#include "Plataforma/Entrada.h"
#include "Plataforma/Mensajes.h"
#include "Plataforma/Video.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr HVentana kVentana = 7;

// Each test pushes made-up SDL events and then reads the messages they became. The message queue,
// the held keys and the mouse state belong to the platform layer, not to the fixture, so SetUp and
// TearDown must leave them as a fresh test expects.
class TraduccionEntrada : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_EQ(PlataformaInicia(), 0);
        PlataformaRegistraVentana(kVentana, [](HVentana, uint32_t, uint64_t, int64_t) -> int64_t { return 0; });
        PlataformaLimpiaTeclas();
        MensajeVentana m;
        // Whatever start-up queued is thrown away here, because the tests count messages exactly.
        while (PlataformaSacaMensaje(m)) {
        }
    }
    void TearDown() override {
        PlataformaOlvidaVentana(kVentana);
        PlataformaRatonSuelta();
        PlataformaTermina();
    }

    // Only the scancode is filled in and keysym.sym stays 0, so the expected virtual keys must
    // come from the key's position and not from the keyboard layout.
    static void Tecla(SDL_Scancode s, bool abajo, bool repeticion = false) {
        SDL_Event e{};
        e.type = abajo ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = abajo ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeticion ? 1 : 0;
        e.key.keysym.scancode = s;
        SDL_PushEvent(&e);
    }
    static void Texto(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // SDL's text event holds a small fixed buffer; a longer string would be cut, so keep the
        // test texts short.
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    static void Boton(Uint8 boton, bool abajo, int x, int y) {
        SDL_Event e{};
        e.type = abajo ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = boton;
        e.button.state = abajo ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // The event's button state stays 0, so any button flag in the resulting message comes from
    // earlier Boton events.
    static void Movimiento(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        SDL_PushEvent(&e);
    }
    static void Rueda(int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    }
    // Pushed events become messages only while this drains the queue, so some tests call it just
    // to bring the key or mouse state up to date and ignore the result.
    static std::vector<MensajeVentana> Mensajes() {
        std::vector<MensajeVentana> v;
        MensajeVentana m;
        while (PlataformaSacaMensaje(m)) v.push_back(m);
        return v;
    }
};

// The coordinate is the low word read as signed: -20 travels as 0xFFEC and must come back as -20,
// not 65516.
int16_t X(const MensajeVentana& m) { return int16_t(uint16_t(m.lParam & 0xFFFF)); }
int16_t Y(const MensajeVentana& m) { return int16_t(uint16_t((m.lParam >> 16) & 0xFFFF)); }
// In a Windows key message bit 30 tells whether the key was already down before it.
bool Bit30(const MensajeVentana& m) { return (m.lParam >> 30) & 1; }

TEST_F(TraduccionEntrada, TeclaAbajoYLuegoCaracterConRepeticionEnBit30) {
    Tecla(SDL_SCANCODE_A, true);
    Texto("a");
    Tecla(SDL_SCANCODE_A, true, true);
    Texto("a");
    Tecla(SDL_SCANCODE_A, false);
    auto m = Mensajes();
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].ventana, kVentana);
    EXPECT_EQ(m[0].mensaje, WM_KEYDOWN);
    // The key message carries the virtual key, a capital letter, while the character message
    // carries what was typed.
    EXPECT_EQ(m[0].wParam, uint64_t('A'));
    EXPECT_FALSE(Bit30(m[0]));
    EXPECT_EQ(m[1].mensaje, WM_CHAR);
    EXPECT_EQ(m[1].wParam, uint64_t('a'));
    EXPECT_FALSE(Bit30(m[1]));
    EXPECT_EQ(m[2].mensaje, WM_KEYDOWN);
    EXPECT_TRUE(Bit30(m[2]));
    EXPECT_EQ(m[3].mensaje, WM_CHAR);
    // The text event knows nothing of repeats; the character takes the bit from the key press
    // before it.
    EXPECT_TRUE(Bit30(m[3]));
    EXPECT_EQ(m[4].mensaje, WM_KEYUP);
    // A release has the bit set because the key was down until then.
    EXPECT_TRUE(Bit30(m[4]));
    EXPECT_FALSE(PlataformaTeclaPulsada('A'));
}

TEST_F(TraduccionEntrada, TablaDeTeclasVirtuales) {
    struct Caso {
        SDL_Scancode s;
        uint32_t vk;
    };
    const Caso casos[] = {
        {SDL_SCANCODE_SEMICOLON, 192}, {SDL_SCANCODE_GRAVE, 220},   {SDL_SCANCODE_SPACE, 32},
        {SDL_SCANCODE_F10, 121},       {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_RSHIFT, 16},
        {SDL_SCANCODE_UP, 38},         {SDL_SCANCODE_7, '7'},       {SDL_SCANCODE_ESCAPE, 27},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.vk);
        Tecla(c.s, true);
        Tecla(c.s, false);
        auto m = Mensajes();
        // Some keys, such as the space bar, may put a character message between press and release,
        // so the release is looked for at the back and not at index 1.
        ASSERT_GE(m.size(), 2u);
        EXPECT_EQ(m[0].wParam, c.vk);
        EXPECT_EQ(m.back().wParam, c.vk);
    }
}

TEST_F(TraduccionEntrada, AltDaMensajesDeSistemaYModificadoresSiguenLasTeclas) {
    Tecla(SDL_SCANCODE_LALT, true);
    Tecla(SDL_SCANCODE_X, true);
    Tecla(SDL_SCANCODE_X, false);
    Tecla(SDL_SCANCODE_LALT, false);
    auto m = Mensajes();
    // Exactly four: a letter pressed with Alt brings no character message here, as no text event
    // was pushed.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].mensaje, WM_SYSKEYDOWN);
    EXPECT_EQ(m[1].mensaje, WM_SYSKEYDOWN);
    EXPECT_EQ(m[1].wParam, uint64_t('X'));
    EXPECT_EQ(m[2].mensaje, WM_SYSKEYUP);
    EXPECT_EQ(m[3].mensaje, WM_SYSKEYUP);

    // Both shifts down, one up: Shift stays held.
    Tecla(SDL_SCANCODE_LSHIFT, true);
    // Both keys give the same virtual key, so the two sides must be tracked apart; a single flag
    // would be cleared by the first release.
    Tecla(SDL_SCANCODE_RSHIFT, true);
    Tecla(SDL_SCANCODE_LSHIFT, false);
    Mensajes();
    EXPECT_TRUE(PlataformaTeclaPulsada(VK_SHIFT));
    Tecla(SDL_SCANCODE_RSHIFT, false);
    Mensajes();
    EXPECT_FALSE(PlataformaTeclaPulsada(VK_SHIFT));
}

TEST_F(TraduccionEntrada, TextoUtf8EnBytesDeLaPaginaDeCodigos) {
    // The literal is split before the b because a hex escape takes every hex digit that follows,
    // and b is one.
    Texto("\xC3\xB1\xE2\x82\xAC\xE4\xB8\xAD"
          "b"); // ñ, €, a character without a byte, b
    auto m = Mensajes();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].wParam, 0xF1u);
    // The euro sign is U+20AC but has the byte 0x80 in Windows-1252; the Chinese character has
    // none there and is dropped without a substitute, which leaves three messages.
    EXPECT_EQ(m[1].wParam, 0x80u);
    EXPECT_EQ(m[2].wParam, uint64_t('b'));
    for (const auto& x : m) EXPECT_EQ(x.mensaje, WM_CHAR);
}

TEST_F(TraduccionEntrada, ConElMetodoDeEntradaLosCaracteresDoblesLleganEnShiftJis) {
    // ñ, 亜 (0x889F), 中 (0x9286), a character Shift-JIS lacks (Ʒ), b.
    const char* texto = "\xC3\xB1\xE4\xBA\x9C\xE4\xB8\xAD\xC6\xB7"
                        "b";
    const struct {
        bool ime;
        std::vector<std::pair<uint32_t, uint64_t>> esperados;
    } casos[] = {
        {false, {{WM_CHAR, 0xF1}, {WM_CHAR, 'b'}}},
        {true, {{WM_CHAR, 0xF1}, {WM_IME_CHAR, 0x889F}, {WM_IME_CHAR, 0x9286}, {WM_CHAR, 'b'}}},
    };
    // The same text runs through both modes: ñ keeps its single byte 0xF1 in each, the two
    // double-byte characters appear only with the input method on, and Ʒ is dropped in both.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ime);
        PlataformaActivaIme(c.ime);
        EXPECT_EQ(PlataformaIsImeActivo(), c.ime);
        EXPECT_TRUE(SDL_IsTextInputActive()) << "plain typing keeps the text input";
        Texto(texto);
        auto m = Mensajes();
        ASSERT_EQ(m.size(), c.esperados.size());
        for (size_t i = 0; i < m.size(); ++i) {
            EXPECT_EQ(m[i].mensaje, c.esperados[i].first) << i;
            EXPECT_EQ(m[i].wParam, c.esperados[i].second) << i;
        }
    }
    // The switch is global, so it is put back for the tests that follow.
    PlataformaActivaIme(false);
}

// The field's rectangle in back-buffer pixels reaches the system in window pixels, scaled and
// letterboxed as the picture is; only while the input method is on.
TEST_F(TraduccionEntrada, ElMetodoDeEntradaSeColocaEnElCampoEnPixelesDeLaVentana) {
    int32_t x = -1, y = -1, ancho = -1, alto = -1;
    PlataformaColocaIme(59, 403, 560, 13);
    EXPECT_FALSE(PlataformaRectanguloIme(x, y, ancho, alto)) << "off: nothing placed";
    PlataformaActivaIme(true);
    // The rectangle given while it was off was ignored, not kept for later.
    EXPECT_FALSE(PlataformaRectanguloIme(x, y, ancho, alto)) << "on, not yet placed";

    struct Caso {
        const char* nombre;
        int32_t anchoPantalla, altoPantalla; // 0: no window
        int32_t campo[4];
        // For 640x480 the x of 59 becomes 94.4, cut to 94. The height of 13 becomes 21 and not 20:
        // the edges at 644.8 and 665.6 are cut to 644 and 665, and 21 is their difference.
        int32_t esperado[4];
    };
    // The dummy desktop is 1024x768: a 640x480 picture full screen is scaled by 1.6, a 640x400
    // one by 1.6 too, with 64 rows of border above it.
    const Caso casos[] = {
        {"sin ventana", 0, 0, {59, 403, 560, 13}, {59, 403, 560, 13}},
        {"640x480", 640, 480, {59, 403, 560, 13}, {94, 644, 896, 21}},
        {"640x400", 640, 400, {0, 0, 640, 400}, {0, 64, 1024, 640}},
        {"fuera del lado", 640, 480, {600, 470, 100, 30}, {960, 752, 160, 48}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Without a window there is no scale to apply, and the rectangle comes back as it was
        // given.
        if (c.anchoPantalla) {
            ASSERT_EQ(PlataformaVentanaCrea("prueba"), 0);
            PlataformaVentanaMuestra();
            ASSERT_EQ(PlataformaPantallaConfigura(c.anchoPantalla, c.altoPantalla, true), 0);
            PlataformaEscritorio e;
            PlataformaMideEscritorio(e);
            // The expected numbers hold only for a 1024x768 desktop, so on another size the test
            // is skipped rather than failed.
            if (e.ancho != 1024 || e.alto != 768) GTEST_SKIP() << "desktop " << e.ancho << "x" << e.alto;
        }
        PlataformaColocaIme(c.campo[0], c.campo[1], c.campo[2], c.campo[3]);
        ASSERT_TRUE(PlataformaRectanguloIme(x, y, ancho, alto));
        // The last case ends at 960 + 160 = 1120, beyond the 1024 of the window: the rectangle is
        // scaled but not clipped to the picture.
        EXPECT_EQ(x, c.esperado[0]);
        EXPECT_EQ(y, c.esperado[1]);
        EXPECT_EQ(ancho, c.esperado[2]);
        EXPECT_EQ(alto, c.esperado[3]);
        PlataformaVentanaDestruye();
    }

    // Switching it off forgets the place; the next opening waits for its field.
    PlataformaActivaIme(false);
    EXPECT_FALSE(PlataformaRectanguloIme(x, y, ancho, alto));
    PlataformaActivaIme(true);
    EXPECT_FALSE(PlataformaRectanguloIme(x, y, ancho, alto));
    // The window is gone by now, so nothing is scaled. The right edge would be INT32_MAX + 95,
    // which does not fit, and only 5 of the 100 columns remain.
    PlataformaColocaIme(INT32_MAX - 5, 0, 100, 10);
    ASSERT_TRUE(PlataformaRectanguloIme(x, y, ancho, alto));
    EXPECT_EQ(ancho, 5) << "a rectangle reaching past the coordinates is cut there";
    PlataformaActivaIme(false);
}

TEST_F(TraduccionEntrada, TeclasDeControlDanSuCaracter) {
    Tecla(SDL_SCANCODE_BACKSPACE, true);
    Tecla(SDL_SCANCODE_RETURN, true);
    auto m = Mensajes();
    // No text event is pushed, so each character here is made from the key press itself: presses
    // at 0 and 2, characters at 1 and 3.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[1].mensaje, WM_CHAR);
    EXPECT_EQ(m[1].wParam, 8u);
    EXPECT_EQ(m[3].mensaje, WM_CHAR);
    EXPECT_EQ(m[3].wParam, 13u);
}

TEST_F(TraduccionEntrada, BotonesYPosicion) {
    struct Caso {
        Uint8 boton;
        uint32_t abajo, arriba;
    };
    const Caso casos[] = {{SDL_BUTTON_LEFT, WM_LBUTTONDOWN, WM_LBUTTONUP},
                          {SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, WM_MBUTTONUP},
                          {SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, WM_RBUTTONUP}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.boton));
        Boton(c.boton, true, 30, 40);
        // The release is one pixel away from the press, to show that each message carries its own
        // event's position.
        Boton(c.boton, false, 31, 41);
        auto m = Mensajes();
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[0].mensaje, c.abajo);
        EXPECT_EQ(X(m[0]), 30);
        EXPECT_EQ(Y(m[0]), 40);
        EXPECT_EQ(m[1].mensaje, c.arriba);
        EXPECT_EQ(X(m[1]), 31);
    }
}

TEST_F(TraduccionEntrada, ArrastreFueraDeLaVentanaSigueInformando) {
    Boton(SDL_BUTTON_LEFT, true, 10, 10);
    Movimiento(-20, 700, -30, 690);
    Boton(SDL_BUTTON_LEFT, false, -25, 705);
    Movimiento(-26, 706, -1, 1);
    auto m = Mensajes();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[1].mensaje, WM_MOUSEMOVE);
    EXPECT_EQ(X(m[1]), -20);
    EXPECT_EQ(Y(m[1]), 700);
    EXPECT_EQ(m[1].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(m[2].mensaje, WM_LBUTTONUP);
    EXPECT_EQ(X(m[2]), -25);
    // Movement outside the window is still reported after the release, but without the button
    // flag.
    EXPECT_EQ(m[3].wParam & MK_LBUTTON, 0u);
}

TEST_F(TraduccionEntrada, RuedaEnUnidadesDe120EnLaPalabraAlta) {
    // The wheel event is given no position, so its messages must reuse the last pointer position,
    // set here to 50, 60.
    Movimiento(50, 60, 0, 0);
    Rueda(-1);
    Rueda(2);
    auto m = Mensajes();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].mensaje, WM_MOUSEWHEEL);
    // One notch back is -120, which as an unsigned word is 65536 - 120 = 65416.
    EXPECT_EQ((m[1].wParam >> 16) & 0xFFFF, 65416u);
    EXPECT_EQ(X(m[1]), 50);
    EXPECT_EQ(Y(m[1]), 60);
    EXPECT_EQ(int16_t(uint16_t(m[2].wParam >> 16)), 240);
}

TEST_F(TraduccionEntrada, RatonRelativoSumaMientrasEstaAdquirido) {
    // This movement comes before the mouse is acquired and must not count; otherwise dx would end
    // as 4 and not 3 - 2 = 1.
    Movimiento(5, 5, 3, 4);
    Mensajes();
    PlataformaRatonAdquiere();
    Movimiento(8, 9, 3, 4);
    Movimiento(6, 9, -2, 0);
    Rueda(1);
    Mensajes();
    int32_t dx, dy, rueda;
    ASSERT_TRUE(PlataformaRatonLee(dx, dy, rueda));
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 4);
    EXPECT_EQ(rueda, 120);
    // Reading takes the sums and sets them back to zero, so a second read with no new events
    // succeeds and gives 0.
    ASSERT_TRUE(PlataformaRatonLee(dx, dy, rueda));
    EXPECT_EQ(dx, 0);
    PlataformaRatonSuelta();
    EXPECT_FALSE(PlataformaRatonLee(dx, dy, rueda));
}

// During a long load the events are taken into the queue and wait there, in order, for the main
// loop: the close request too.
TEST_F(TraduccionEntrada, BombeoDuranteUnaCargaEncolaEntradaYCierre) {
    Boton(SDL_BUTTON_LEFT, true, 5, 6);
    SDL_Event cierre{};
    cierre.type = SDL_QUIT;
    SDL_PushEvent(&cierre);
    PlataformaBombeaEventos();
    // SDL's own queue must be empty: the events now wait as messages in the platform's queue,
    // where Mensajes finds them.
    EXPECT_FALSE(SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT));
    const std::vector<MensajeVentana> v = Mensajes();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].mensaje, uint32_t(WM_LBUTTONDOWN));
    EXPECT_EQ(X(v[0]), 5);
    EXPECT_EQ(v[1].mensaje, uint32_t(WM_CLOSE));
}

} // namespace
