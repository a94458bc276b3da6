// Text buttons and the tick box: clicks, hotkeys and keyboard activation reported to the parent,
// the disabled state, the highlight and the tick.
#include "Ventanas/V_BotonTexto.h"

#include "EntornoWidgets.h"

namespace {

// Puts text buttons and tick boxes under the screen window, sends them mouse and key events
// through the window manager, and compares the notifications that pantalla recorded with the
// expected ones. A notification carries the child, a code and a value; the code is 1 for a left
// click, hotkey or Activa and 2 for a right press. The fixture owns the font and the buttons get a
// raw pointer to it.
class BotonTexto : public ArbolWidgets {
protected:
    std::unique_ptr<GEFuente> fuente = FuentePrueba();
};

TEST_F(BotonTexto, ClickYPulsacionDerechaAvisanAlPadre) {
    GERectangulo r{100, 100, 100, 20};
    auto* b = Anade(new V_BotonTexto);
    ASSERT_EQ(b->Init(fuente.get(), 0, 0xFFFF, "Boton", -1, &r), 0);
    Raton(EVT_RATON_MOVIDO, 110, 105);
    EXPECT_TRUE(b->resaltado);
    Raton(EVT_IZQ_ABAJO, 110, 105);
    Raton(EVT_IZQ_ARRIBA, 110, 105);
    Raton(EVT_DCHO_ABAJO, 110, 105);
    Raton(EVT_IZQ_DOBLE, 110, 105);
    // Four button events give two notifications: the left press reports 1 and the right press 2,
    // while the release and the double click add nothing.
    EXPECT_EQ(pantalla->recibidas, (std::vector<Notificacion>{{b, 1, 0}, {b, 2, 0}}));
    Raton(EVT_RATON_MOVIDO, 10, 10);
    EXPECT_FALSE(b->resaltado);
    Raton(EVT_IZQ_ABAJO, 10, 10);
    EXPECT_EQ(pantalla->recibidas.size(), 2u) << "a click beside the button";
}

TEST_F(BotonTexto, TeclaDeAcceso) {
    struct Caso {
        const char* titulo;
        int32_t hotkey;
        int32_t esperada;
    };
    // A hotkey of -1 means the key is taken from the letter after the ampersand, so "&Salir" gives
    // 'S'. An explicit key wins over the title, as with 'Q', and an ampersand at the very end has
    // no letter to give, so tecla stays -1.
    const Caso casos[] = {{"&Salir", -1, 'S'}, {"Sin tecla", -1, -1}, {"&Salir", 'Q', 'Q'}, {"Fin &", -1, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        V_BotonTexto b;
        b.Init(fuente.get(), 0, 0, c.titulo, c.hotkey, nullptr);
        EXPECT_EQ(b.tecla, c.esperada);
    }
    GERectangulo r{0, 0, 50, 20};
    auto* b = Anade(new V_BotonTexto);
    b->Init(fuente.get(), 0, 0, "&Salir", -1, &r);
    EXPECT_TRUE(g.OnKey(3, TeclaAbajo('S', MOD_ALT)));
    EXPECT_EQ(Codigos(), std::vector<int32_t>{1});
}

TEST_F(BotonTexto, DesactivadoSeResaltaPeroNoAvisaDeClicks) {
    GERectangulo r{100, 100, 100, 20};
    auto* b = Anade(new V_BotonTexto);
    b->Init(fuente.get(), 0, 0, "&Boton", -1, &r);
    b->activo = false;
    Raton(EVT_RATON_MOVIDO, 110, 105);
    EXPECT_TRUE(b->resaltado);
    Raton(EVT_IZQ_ABAJO, 110, 105);
    Raton(EVT_DCHO_ABAJO, 110, 105);
    EXPECT_TRUE(pantalla->recibidas.empty());
    // The hotkey and keyboard activation still work.
    g.OnKey(3, TeclaAbajo('B', MOD_ALT));
    b->Activa();
    // One code comes from Alt+B and one from Activa; activo only silences the mouse presses above.
    EXPECT_EQ(Codigos(), (std::vector<int32_t>{1, 1}));
}

TEST_F(BotonTexto, ElFocoResalta) {
    GERectangulo r{100, 100, 100, 20};
    auto* b = Anade(new V_BotonTexto);
    b->Init(fuente.get(), 0, 0, "Boton", -1, &r);
    pantalla->SetEnfocada(b);
    EXPECT_TRUE(b->resaltado);
    EXPECT_TRUE(b->tieneFoco);
    pantalla->SetEnfocada(nullptr);
    EXPECT_FALSE(b->resaltado);
}

TEST_F(BotonTexto, CentradoPorSuTexto) {
    V_BotonTexto b;
    b.Init(fuente.get(), 0, 0, "Boton", -1, nullptr);
    int32_t w = fuente->GetAnchoTexto("Boton");
    b.SetPosCentro(100, 50);
    // With no rectangle given, the text's width and the font's line height set the size, and half
    // of each, rounded down, is taken off the centre point.
    EXPECT_EQ(b.rect.x, 100 - w / 2);
    EXPECT_EQ(b.rect.y, 50 - fuente->altoLinea / 2);
    EXPECT_EQ(b.rect.ancho, w);
    V_BotonTextoColor c;
    c.Init(fuente.get(), 0, 0, "Boton", false, -1, nullptr);
    EXPECT_EQ(c.GetAncho(), w + 25) << "room for the tick box";
}

TEST_F(BotonTexto, LaCasillaCambiaConAmbosBotones) {
    GERectangulo r{100, 100, 100, 20};
    auto* c = Anade(new V_BotonTextoColor);
    c->Init(fuente.get(), 0, 0, "Opcion", true, -1, &r);
    EXPECT_TRUE(c->marcado);
    // Either button flips the tick, true to false and back to true, while the codes 1 and 2 still
    // tell the parent which one was used.
    Raton(EVT_IZQ_ABAJO, 110, 105);
    EXPECT_FALSE(c->marcado);
    Raton(EVT_DCHO_ABAJO, 110, 105);
    EXPECT_TRUE(c->marcado);
    EXPECT_EQ(Codigos(), (std::vector<int32_t>{1, 2}));
    c->activo = false;
    Raton(EVT_IZQ_ABAJO, 110, 105);
    EXPECT_TRUE(c->marcado) << "a disabled tick box keeps its state";
}

} // namespace
