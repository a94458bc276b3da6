// The confirmation pop-up: a screen's action asked and then replayed with the answer, by mouse,
// keys and user events; its layout from the demo's library; a missing library.
#include "Ventanas/V_VentanaPopUp.h"

#include "EntornoPopUp.h"
#include "EntornoWidgets.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Main/EstadoAplicacion.h"
#include "Ventanas/V_BotonTexto.h"

namespace {

// A screen whose button's action needs confirming: the first notification asks, the replayed
// one collects the answer.
class PantallaConfirma : public V_Ventana {
public:
    // Runs twice for one confirmed action. The click arrives first and PideConfirmacion files the
    // question; once the pop-up is answered, the same notification is replayed and the same call
    // returns the answer. Other children and codes are dropped, so only the button's activation
    // can ask.
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override {
        if (hija != boton || codigo != NOTIF_BOTON_ACTIVADO) return;
        // "Asked" and "no" both read 1: the stored answer tells them apart.
        bool contestada = peticion.respuesta != 0;
        // The flag above has to be read before this call, because the call both asks and collects
        // and its result 1 is ambiguous. Collected answers are 1 for no or cancel, 2 for yes, 3
        // for OK, and the key code itself for an any-key question.
        int32_t r = PideConfirmacion(tipo, EmpaquetaIdTexto("DELE"), hija, codigo, valor);
        if (contestada) respuestas.push_back(r);
    }
    V_Ventana* boton = nullptr;
    int32_t tipo = PeticionConfirmacion::TIPO_SI_NO;
    std::vector<int32_t> respuestas;
};

// Builds an 800 x 600 screen with one button and the pop-up as its children, plus a 16-bit surface
// to draw on. Drawing is part of the protocol here and not only a check, since the pop-up opens
// and collapses across frames.
class PopUp : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion inside Prepara would only return from Prepara; the wrapper makes SetUp
        // stop as well. conLibreria is read here, so a derived fixture must have set it by now.
        ASSERT_NO_FATAL_FAILURE(entorno.Prepara({"DELE"}, conLibreria));
        ASSERT_EQ(sup.CreaOffscreen(800, 600, 16, 0xF800, 0x07E0, 0x001F), 0);
        area.Init(&sup);
        g.Init();
        pantalla = new PantallaConfirma;
        GERectangulo r{0, 0, 800, 600};
        pantalla->Init(0, "PANTALLA", &r);
        g.SetRaiz(pantalla);
        auto* b = new V_BotonTexto;
        GERectangulo rb{10, 10, 50, 20};
        b->Init(nullptr, 0, 0, "Borrar", -1, &rb);
        pantalla->AddHija(b);
        pantalla->boton = b;
        popup = new V_VentanaPopUp;
        popup->Init("POPUP", r);
        pantalla->AddHija(popup);
    }
    void TearDown() override { g.Destroy(); }
    // The button is clicked and the next frame draws the pop-up open.
    void Pregunta(int32_t tipo) {
        pantalla->tipo = tipo;
        g.OnMouse(3, Evento(EVT_IZQ_ABAJO, 20, 15));
        g.Draw(area);
        // A failure here returns from Pregunta only, and the calling test carries on.
        ASSERT_TRUE(popup->abierta);
    }
    void Raton(uint32_t tipo, int32_t x, int32_t y) { g.OnMouse(3, Evento(tipo, x, y)); }
    void Centro(const GERectangulo& r, uint32_t tipo) { Raton(tipo, r.x + r.ancho / 2, r.y + r.alto / 2); }

    bool conLibreria = true;
    EntornoPopUp entorno;
    GESuperficieMemoria sup;
    GEAreaDibujo area;
    GestorVentanas g;
    PantallaConfirma* pantalla = nullptr;
    V_VentanaPopUp* popup = nullptr;
};

TEST_F(PopUp, ColapsadaNoTapaNada) {
    // Init was given the full screen rectangle, yet the pop-up has no width until it opens. That
    // is what lets the hit test at (20, 15) reach the button despite layer 9999.
    EXPECT_EQ(popup->rect.ancho, 0);
    EXPECT_EQ(popup->capa, 9999);
    g.Draw(area);
    EXPECT_FALSE(popup->abierta);
    EXPECT_EQ(pantalla->GetHijaEn(20, 15), pantalla->boton);
}

TEST_F(PopUp, SiConElRatonYDisposicion) {
    Pregunta(PeticionConfirmacion::TIPO_SI_NO);
    EXPECT_TRUE(pantalla->respuestas.empty()) << "asked, not acted on";
    EXPECT_EQ(popup->rect.ancho, 800) << "open over the whole screen";
    EXPECT_EQ(g.capturada, popup);
    EXPECT_EQ(g.foco, popup);
    // The background picture is 320 x 130 and centred on the screen, which puts its corner at
    // (240, 235).
    EXPECT_EQ(popup->xFondo, 400 - 160);
    EXPECT_EQ(popup->yFondo, 300 - 65);
    // Two 72-pixel buttons leave 320 - 144 = 176 pixels, split into three gaps of 58. Yes starts
    // at 298 and ends at 370, and No starts at 428. A lone OK is centred at 364.
    EXPECT_EQ(popup->rectSi.x, 240 + (320 - 2 * 72) / 3);
    EXPECT_EQ(popup->rectNo.x, 240 + 72 + 2 * ((320 - 2 * 72) / 3));
    EXPECT_EQ(popup->rectOk.x, 240 + (320 - 72) / 2);
    EXPECT_EQ(popup->rectSi.y, popup->yFondo + 85);
    // Press on Yes, off and back, release: yes.
    Centro(popup->rectSi, EVT_IZQ_ABAJO);
    EXPECT_TRUE(popup->siPulsado);
    Raton(EVT_RATON_MOVIDO, 5, 5);
    EXPECT_FALSE(popup->siPulsado);
    Centro(popup->rectSi, EVT_RATON_MOVIDO);
    Centro(popup->rectSi, EVT_IZQ_ARRIBA);
    EXPECT_EQ(pantalla->respuestas, std::vector<int32_t>{2});
    EXPECT_FALSE(popup->abierta);
    EXPECT_EQ(g.capturada, nullptr);
    EXPECT_EQ(g.foco, nullptr);
    EXPECT_FALSE(pantalla->peticion.pendiente);
    // abierta is already false once the answer is given; the zero width is checked after one more
    // frame.
    g.Draw(area);
    EXPECT_EQ(popup->rect.ancho, 0) << "collapsed again";
}

TEST_F(PopUp, SoltarFueraDesarmaYLuegoNo) {
    Pregunta(PeticionConfirmacion::TIPO_SI_NO);
    Centro(popup->rectSi, EVT_IZQ_ABAJO);
    Raton(EVT_RATON_MOVIDO, 5, 5);
    Raton(EVT_IZQ_ARRIBA, 5, 5);
    EXPECT_TRUE(pantalla->respuestas.empty());
    // Releasing outside ends the armed state, whereas merely moving off clears siPulsado and lets
    // the pointer come back. No therefore needs its own press and release.
    EXPECT_FALSE(popup->siArmado);
    Centro(popup->rectNo, EVT_IZQ_ABAJO);
    Centro(popup->rectNo, EVT_IZQ_ARRIBA);
    EXPECT_EQ(pantalla->respuestas, std::vector<int32_t>{1});
    // One opening gives one answer.
    Centro(popup->rectNo, EVT_IZQ_ARRIBA);
    EXPECT_EQ(pantalla->respuestas.size(), 1u);
}

TEST_F(PopUp, TeclasYEventosDeUsuario) {
    struct Caso {
        const char* nombre;
        int32_t tipo;
        std::vector<EventoInput> eventos;
        std::vector<int32_t> respuestas;
    };
    // Type 1 is the yes/no question, 2 the OK one and 0 the any-key one. An empty answer list
    // means the event must leave the question open, as with Shift+Enter or the cursor keys. The
    // any-key case yields 65, the code of 'A', and needs the key release as well as the press.
    const Caso casos[] = {
        {"Enter on yes/no", 1, {TeclaAbajo(13)}, {2}},
        {"Enter on OK", 2, {TeclaAbajo(13)}, {3}},
        {"Escape", 2, {TeclaAbajo(27)}, {1}},
        {"Enter with Shift", 1, {TeclaAbajo(13, MOD_SHIFT)}, {}},
        {"cursor keys", 1, {TeclaAbajo(37), TeclaAbajo(39)}, {}},
        {"any key: A answers on release", 0, {TeclaAbajo('A'), Evento(EVT_TECLA_ARRIBA, 'A')}, {65}},
        {"user event 1", 1, {Evento(EVT_USUARIO_PULSA, 1)}, {2}},
        {"user event 6", 2, {Evento(EVT_USUARIO_PULSA, 6)}, {1}},
        {"right click", 2, {Evento(EVT_DCHO_ABAJO, 700, 500)}, {1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        pantalla->respuestas.clear();
        Pregunta(c.tipo);
        for (const EventoInput& e : c.eventos) {
            // Each kind of event has its own entry point in the manager, so keys, the right click
            // and user events are sent separately.
            if (IsEventoTeclado(e))
                g.OnKey(3, e);
            else if (e.tipo == EVT_DCHO_ABAJO)
                g.OnMouse(3, e);
            else
                g.Notifica(3, e);
        }
        EXPECT_EQ(pantalla->respuestas, c.respuestas);
        // Close whatever is still open for the next case.
        if (popup->abierta) g.OnMouse(3, Evento(EVT_DCHO_ABAJO, 1, 1));
        // This frame collapses the pop-up; without it, the next case's click would land on the
        // pop-up instead of the button. The answer produced by closing is recorded after the check
        // and cleared when the next case begins.
        g.Draw(area);
    }
}

TEST_F(PopUp, DibujaFondoBotonesYPregunta) {
    Pregunta(PeticionConfirmacion::TIPO_SI_NO);
    // The background panel colour inside the picture, the question in white on it.
    auto px = [&](int32_t x, int32_t y) {
        GEDatosSuperficie* d = nullptr;
        sup.Lock(d);
        // pitch counts bytes per row, so the row offset is added to a byte pointer before the cast
        // to 16-bit pixels; x then counts pixels.
        uint16_t v = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(d->pixels) + y * d->pitch)[x];
        sup.Unlock(d);
        return v;
    };
    uint16_t panel = area.GetColor(40, 48, 64);
    EXPECT_EQ(px(popup->xFondo + 10, popup->yFondo + 10), panel);
    int blancos = 0;
    for (int32_t y = popup->yFondo + 32; y < popup->yFondo + 48; ++y)
        for (int32_t x = popup->xFondo; x < popup->xFondo + 320; ++x) blancos += px(x, y) == 0xFFFF;
    // A minimum count, and not an exact one, keeps the check independent of the shapes of the
    // letters.
    EXPECT_GT(blancos, 20) << "the question's text";
    EXPECT_EQ(px(popup->rectSi.x + 1, popup->rectSi.y + 1), area.GetColor(90, 100, 130));
}

class PopUpSinLibreria : public PopUp {
protected:
    // Google Test runs the constructor before SetUp, so the flag is in place when the environment
    // is prepared.
    PopUpSinLibreria() { conLibreria = false; }
};

TEST_F(PopUpSinLibreria, SinGraficosSigueRespondiendo) {
    Pregunta(PeticionConfirmacion::TIPO_SI_NO);
    EXPECT_EQ(popup->fondo, nullptr);
    EXPECT_EQ(popup->rectSi.ancho, 0);
    // Without pictures the button rectangles have zero width, so even a press on their own corner
    // hits nothing, and the question has to be answered by key.
    Raton(EVT_IZQ_ABAJO, popup->rectSi.x, popup->rectSi.y);
    Raton(EVT_IZQ_ARRIBA, popup->rectSi.x, popup->rectSi.y);
    EXPECT_TRUE(pantalla->respuestas.empty()) << "no button to hit";
    g.OnKey(3, TeclaAbajo(13));
    EXPECT_EQ(pantalla->respuestas, std::vector<int32_t>{2});
}

} // namespace
