// Window messages into the frame's input event records.
#include "Main/GestorAplicacion.h"
#include "Plataforma/Entrada.h"
#include "Sonido/GestorDirectInput.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GestorRaton.h"
#include "Sonido/ListaEventosInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fixture owns the application, event list, mouse and both input managers, and lends them to
// the code through the global pointers. Tests feed window messages to gestor_ and read the
// resulting records through Frame.
class EventosInput : public ::testing::Test {
protected:
    void SetUp() override {
        // Key state belongs to the platform layer and not to the fixture, so it is cleared before
        // and after each test to keep a held key from leaking into the next one.
        PlataformaLimpiaTeclas();
        g_GestorAplicacion = &aplicacion_;
        SetServiciosInput(&aplicacion_);
        g_ListaEventosInput = &lista_;
        g_GestorEventosInput = &gestor_;
        g_GestorDirectInput = &directInput_;
        g_GestorRaton = &raton_;
        ASSERT_EQ(gestor_.Init(), 0);
        gestor_.SetTiempoDobleClick(60000); // presses of a test are always "soon"
    }
    // This runs before the fixture's members are destroyed, so the globals are cleared while the
    // objects they point to are still alive.
    void TearDown() override {
        PlataformaRatonSuelta();
        PlataformaLimpiaTeclas();
        g_GestorAplicacion = nullptr;
        SetServiciosInput(nullptr);
        g_ListaEventosInput = nullptr;
        g_GestorEventosInput = nullptr;
        g_GestorDirectInput = nullptr;
        g_GestorRaton = nullptr;
    }
    // Ends one frame: UpdateTeclas moves the pending events to the dispatched list, and the
    // records are copied out because the next call replaces that list.
    std::vector<EventoInput> Frame() {
        gestor_.UpdateTeclas();
        std::vector<EventoInput> v;
        for (int i = 0; i < lista_.GetNumDespachados(); ++i) v.push_back(lista_.GetDespachado(i));
        return v;
    }

    GestorAplicacion aplicacion_;
    ListaEventosInput lista_;
    GestorEventosInput gestor_;
    GestorDirectInput directInput_;
    GestorRaton raton_;
};

TEST_F(EventosInput, TeclaAbajoCaracterYRepeticion) {
    gestor_.OnKeyDown('A', 0, 0x1E);
    gestor_.OnChar('a', 0);
    gestor_.OnKeyDown('A', 1, 0x401E);
    gestor_.OnKeyUp('A', 1, 0xC01E);
    auto e = Frame();
    ASSERT_EQ(e.size(), 4u);
    // Key events have class 0 and use 257 for a press, 258 for a release and 259 for a character.
    // The key or character is in a, and for a press b carries the repeat argument, 0 first and
    // then 1.
    EXPECT_EQ(e[0].tipo, 257u);
    EXPECT_EQ(e[0].a, 'A');
    EXPECT_EQ(e[0].b, 0);
    EXPECT_EQ(e[1].tipo, 259u);
    EXPECT_EQ(e[1].a, 'a');
    EXPECT_EQ(e[2].tipo, 257u);
    EXPECT_EQ(e[2].b, 1);
    EXPECT_EQ(e[3].tipo, 258u);
    for (const auto& x : e) EXPECT_EQ(x.clase, 0);
}

TEST_F(EventosInput, ModificadoresSegunLasTeclasPulsadas) {
    struct Caso {
        uint32_t teclas[3];
        uint32_t esperado;
    };
    const Caso casos[] = {
        {{0, 0, 0}, 0},
        {{VK_SHIFT, 0, 0}, 1},
        {{VK_CONTROL, 0, 0}, 2},
        {{VK_MENU, 0, 0}, 4},
        {{VK_SHIFT, VK_CONTROL, VK_MENU}, 7},
    };
    // Shift is bit 1, control 2 and alt 4, so all three together give 7. The value comes from the
    // keys held when the event is added, and it is the same for keyboard and mouse events.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        PlataformaLimpiaTeclas();
        for (uint32_t t : c.teclas)
            if (t) PlataformaFijaTecla(t, true);
        gestor_.OnKeyDown('Q', 0, 0);
        gestor_.OnLButtonDown(1000, 1000);
        auto e = Frame();
        ASSERT_EQ(e.size(), 2u);
        EXPECT_EQ(e[0].modificadores, c.esperado);
        EXPECT_EQ(e[1].modificadores, c.esperado);
        // Without this the next case would click at the same point within the 60-second limit and
        // would count as the second half of a double click.
        gestor_.ResetEntrada();
    }
}

TEST_F(EventosInput, DobleClickPorTiempoYDistancia) {
    // Within 5 pixels: press, release, press gives 514 then 520.
    gestor_.OnLButtonDown(100, 100);
    gestor_.OnLButtonUp(100, 100);
    // The differences are 3 and 5 pixels. A distance of exactly 5 still counts, and the release in
    // between does not break the pair.
    gestor_.OnLButtonDown(103, 95);
    auto e = Frame();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].tipo, 514u);
    EXPECT_EQ(e[1].tipo, 517u);
    EXPECT_EQ(e[2].tipo, 520u);
    EXPECT_EQ(e[2].a, 103);
    EXPECT_EQ(e[2].b, 95);

    // 6 pixels apart: two presses.
    gestor_.ResetEntrada();
    gestor_.OnLButtonDown(100, 100);
    gestor_.OnLButtonDown(106, 100);
    e = Frame();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].tipo, 514u);
    EXPECT_EQ(e[1].tipo, 514u);

    // Outside the time: two presses.
    gestor_.ResetEntrada();
    // With a limit of 0, two presses on the very same point stay separate, so time alone decides
    // here.
    gestor_.SetTiempoDobleClick(0);
    gestor_.OnRButtonDown(10, 10);
    gestor_.OnRButtonDown(10, 10);
    e = Frame();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].tipo, 516u);
}

// Every button keeps its own last press. The second right press becomes a double click (522)
// although left and middle presses came between, and the first left press stays a single one (514)
// although the right button was just pressed there.
TEST_F(EventosInput, CadaBotonTieneSuMemoria) {
    gestor_.OnRButtonDown(50, 50);
    gestor_.OnLButtonDown(50, 50);
    gestor_.OnMButtonDown(50, 50);
    gestor_.OnMButtonDown(50, 50);
    gestor_.OnRButtonDown(50, 50);
    auto e = Frame();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].tipo, 516u);
    EXPECT_EQ(e[1].tipo, 514u);
    EXPECT_EQ(e[2].tipo, 515u);
    EXPECT_EQ(e[3].tipo, 521u);
    EXPECT_EQ(e[4].tipo, 522u);
}

TEST_F(EventosInput, CodigosDeSoltarYDobleClick) {
    gestor_.OnLButtonUp(1, 2);
    gestor_.OnRButtonUp(1, 2);
    gestor_.OnMButtonUp(1, 2);
    gestor_.OnLButtonDblClk(1, 2);
    gestor_.OnMButtonDblClk(1, 2);
    gestor_.OnRButtonDblClk(1, 2);
    auto e = Frame();
    ASSERT_EQ(e.size(), 6u);
    // The order of the buttons differs between groups. Releases go left 517, right 518, middle
    // 519, while double clicks go left 520, middle 521, right 522, like the presses 514 to 516. A
    // code cannot be derived from another by adding a fixed offset.
    const uint32_t esperados[] = {517, 518, 519, 520, 521, 522};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(e[i].tipo, esperados[i]);
}

TEST_F(EventosInput, RuedaEnMultiplosDe120) {
    struct Caso {
        uint16_t cantidad;
        int32_t c;
    };
    // The amount arrives as an unsigned 16-bit value and is read as signed: 65416 is 65416 - 65536
    // = -120. It is then cut towards zero to a multiple of 120, so -200 gives -120 and 60 gives 0.
    const Caso casos[] = {{65416, -120}, {240, 240}, {60, 0}, {uint16_t(-120), -120}, {uint16_t(-200), -120}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cantidad);
        gestor_.OnWheel(12, 34, c.cantidad, 120);
        auto e = Frame();
        // A turn too small for a full step still produces an event, with c equal to 0.
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].tipo, 523u);
        EXPECT_EQ(e[0].c, c.c);
        EXPECT_EQ(e[0].a, 12);
        EXPECT_EQ(e[0].b, 34);
    }
}

TEST_F(EventosInput, CoordenadasCortadasA16Bits) {
    gestor_.OnMouseMove(70000, -5);
    auto e = Frame();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].tipo, 513u);
    // 70000 does not fit in 16 bits and leaves 70000 - 65536 = 4464. Negative coordinates such as
    // -5 keep their sign.
    EXPECT_EQ(e[0].a, int16_t(70000 & 0xFFFF));
    EXPECT_EQ(e[0].b, -5);
}

TEST_F(EventosInput, SinEntradaActivaLosEventosSePierden) {
    // The input flag is looked at when an event is added, not when it is dispatched. The key and
    // the user event are therefore lost for good, even though input is on again before the frame
    // ends.
    aplicacion_.SetEntrada(false);
    gestor_.OnKeyDown('A', 0, 0);
    gestor_.AddEventoUsuario1(65536);
    gestor_.OnCaptureChanged(); // goes in whatever the input flag
    aplicacion_.SetEntrada(true);
    auto e = Frame();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].clase, 1);
    EXPECT_EQ(e[0].tipo, 0u);
}

TEST_F(EventosInput, EventosDeUsuarioYFueraDeLaVentana) {
    gestor_.SetFramesSinInput(40);
    // The value is above 65535 and must arrive whole in a, unlike mouse coordinates, which are cut
    // to 16 bits.
    gestor_.AddEventoUsuario1(65540);
    gestor_.AddEventoUsuario2(65540);
    gestor_.AddEventoRatonFuera();
    auto e = Frame();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].tipo, 1025u);
    EXPECT_EQ(e[0].a, 65540);
    EXPECT_EQ(e[1].tipo, 1026u);
    EXPECT_EQ(e[2].clase, 2);
    // The mouse leaving counts as input; the joystick's events do not.
    EXPECT_EQ(gestor_.GetFramesSinInput(), 1);
}

TEST_F(EventosInput, EstadoDeTeclasYBotonesCadaFrame) {
    // No key messages are sent in this test: the held state is polled from the platform during
    // UpdateTeclas, so it changes only once per frame.
    PlataformaFijaTecla(VK_SPACE, true);
    PlataformaFijaTecla(VK_RBUTTON, true);
    PlataformaFijaTecla('A', true); // not one of the polled keys
    Frame();
    EXPECT_TRUE(gestor_.GetTeclado()->Test(VK_SPACE));
    EXPECT_FALSE(gestor_.GetTeclado()->Test('A'));
    // The right button is the bit with value 4.
    EXPECT_EQ(gestor_.GetBotonesRaton()->GetBits(), 4u);
    PlataformaFijaTecla(VK_SPACE, false);
    Frame();
    EXPECT_FALSE(gestor_.GetTeclado()->Test(VK_SPACE));
}

TEST_F(EventosInput, CapturaConClipSeMantieneDuranteUnArrastre) {
    raton_.Captura(300, 200);
    // The rectangle is left, top, width and height. Setting it puts the position at its centre,
    // 100 + 201 / 2 = 200 and 50 + 101 / 2 = 100, whatever the position given to Captura.
    raton_.SetRectClip({100, 50, 201, 101});
    int32_t x, y;
    raton_.GetPosicion(x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);

    // A drag: the window's positions are ignored, the relative movement counts, within the clip.
    gestor_.OnLButtonDown(5, 5);
    // From (200, 100) this moves to -800, which is held at the left edge, 100, and to y = 110. The
    // next movement of 5000 is held at the last column inside, 100 + 201 - 1 = 300.
    PlataformaRatonAcumula(-1000, 10, 0);
    gestor_.OnMouseMove(6, 6);
    PlataformaRatonAcumula(5000, 0, 0);
    gestor_.OnMouseMove(7, 7);
    gestor_.OnLButtonUp(8, 8);
    auto e = Frame();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].tipo, 514u);
    EXPECT_EQ(e[0].a, 200);
    EXPECT_EQ(e[1].a, 100);
    EXPECT_EQ(e[1].b, 110);
    EXPECT_EQ(e[2].a, 300);
    EXPECT_EQ(e[3].tipo, 517u);
    EXPECT_EQ(e[3].a, 300);
    // Releasing the button ends the drag but not the capture, which lasts until Libera.
    EXPECT_TRUE(raton_.IsCapturado());

    // Leaving the window while clipped makes no event.
    gestor_.AddEventoRatonFuera();
    EXPECT_EQ(Frame().size(), 0u);

    // Captured without a clip: no move events; buttons at the fixed position.
    raton_.Libera();
    // Without a clip rectangle the cursor has no free position to report, so movement makes no
    // event and a button takes the fixed position instead of the one in the message.
    raton_.Captura(10, 10);
    raton_.SetPosicionFija(77, 88);
    gestor_.OnMouseMove(1, 1);
    gestor_.OnRButtonDown(1, 1);
    e = Frame();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].a, 77);
    EXPECT_EQ(e[0].b, 88);
    raton_.Libera();
    EXPECT_FALSE(raton_.IsCapturado());
}

TEST_F(EventosInput, EventosAnadidosDuranteElDespachoEsperanAlSiguienteFrame) {
    gestor_.OnKeyDown('B', 0, 0);
    gestor_.UpdateTeclas();
    // This event arrives after the frame's list was handed over, so it goes to the pending list.
    // Code walking through the dispatched events can add new ones without changing what it is
    // reading.
    gestor_.OnKeyDown('C', 0, 0);
    EXPECT_EQ(lista_.GetNumDespachados(), 1);
    EXPECT_EQ(lista_.GetNumPendientes(), 1);
    auto e = Frame();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].a, 'C');
}

} // namespace
