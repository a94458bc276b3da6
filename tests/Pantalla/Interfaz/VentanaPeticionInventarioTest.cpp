// The exchange pop-ups: where the panel and buttons sit, which answer each pad button, key and
// mouse gesture gives, the capture while attached and a missing library.
#include "Pantalla/Interfaz/VentanaPeticionInventario.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Ventanas/EntornoPopUp.h"
#include "Ventanas/GestorVentanas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Plays keys, pad buttons and mouse events into the two exchange pop-ups and checks the orders
// they give. The pop-ups send their orders through the static hook s_Orden, which SetUp points at
// a recorder that appends to one global list. Abre builds a pop-up and hangs it from an 800 x 600
// root, Aplica replays a gesture on it and UnicaOrden reads the list. The list is shared, so it
// has to be emptied between gestures. The root gets plain pointers, so a pop-up opened with Abre
// is taken down before its owner releases it.
struct OrdenPopUpIntercambio {
    Bicho* panelDe;
    Orden orden;
};
// The recorder is a free function with no object to write to, so the orders land in a global.
std::vector<OrdenPopUpIntercambio> g_OrdenesPopUpIntercambio;

// Stores a copy of the order, so it can still be examined after the pop-up's call has ended.
bool RecogeOrdenPopUpIntercambio(Bicho* panelDe, const Orden& o) {
    g_OrdenesPopUpIntercambio.push_back({panelDe, o});
    return true;
}

// For a key or pad button, a is its code and b stays 0; for the mouse, a and b are x and y.
EventoInput EventoPopUpIntercambio(uint32_t tipo, int32_t a, int32_t b = 0, uint32_t modificadores = 0) {
    EventoInput e;
    e.tipo = tipo, e.a = a, e.b = b, e.modificadores = modificadores;
    return e;
}

// One step of a gesture: a key, a pad button or a mouse event.
struct PasoPopUpIntercambio {
    // Chooses the handler in Aplica: TECLA goes to OnKey, PAD to Notifica and RATON to OnMouse.
    enum Via { TECLA, PAD, RATON } via;
    uint32_t tipo;
    int32_t a, b;
    uint32_t modificadores;
};

class PruebaPopUpIntercambio : public ::testing::Test {
protected:
    void SetUp() override {
        g_OrdenesPopUpIntercambio.clear();
        PopUpIntercambio::s_Orden = RecogeOrdenPopUpIntercambio;
        ASSERT_EQ(arbol.Init(), 0);
        ASSERT_EQ(raiz.Init(0, "RAIZ", nullptr), 0);
        // Every position expected from Abre's pop-ups is worked out from this size, since Init was
        // given no rectangle.
        raiz.rect = {0, 0, 800, 600};
        // With the root in the tree, attaching a pop-up can set the manager's capture and focus.
        arbol.SetRaiz(&raiz);
    }
    void TearDown() override {
        // raiz is declared after arbol and so is destroyed first; the tree must let go of it
        // before that.
        arbol.SetRaiz(nullptr);
        // The hook is static and outlives the test, so it must not keep sending orders to this
        // recorder.
        PopUpIntercambio::s_Orden = nullptr;
    }
    // Created, given its characters and attached to the root.
    template <class T> std::unique_ptr<T> Abre(bool conLibreria = true) {
        // The environment is prepared once per test, so conLibreria counts only on the first Abre
        // of a test.
        if (!preparado) entorno.Prepara({"PDCA", "PDIN"}, conLibreria);
        preparado = true;
        auto v = std::make_unique<T>();
        EXPECT_EQ(v->Create(), 0);
        v->SetBichos(&pide, &pedido);
        // The root receives a plain pointer while ownership goes back to the caller, who has to
        // call RemoveHija before dropping it.
        raiz.AddHija(v.get());
        return v;
    }
    // Calls the handlers directly rather than through the window tree, so the results depend on
    // the pop-up alone.
    static void Aplica(PopUpIntercambio& v, const std::vector<PasoPopUpIntercambio>& pasos) {
        for (const auto& p : pasos) {
            const EventoInput e = EventoPopUpIntercambio(p.tipo, p.a, p.b, p.modificadores);
            switch (p.via) {
                case PasoPopUpIntercambio::TECLA: v.OnKey(0, e); break;
                case PasoPopUpIntercambio::PAD: v.Notifica(0, e); break;
                case PasoPopUpIntercambio::RATON: v.OnMouse(0, e); break;
            }
        }
    }
    // The kind of the single order given; -1 when none.
    static int32_t UnicaOrden() {
        if (g_OrdenesPopUpIntercambio.empty()) return -1;
        // Two or more orders fail the test here, though the first one is still returned for the
        // caller's comparison.
        EXPECT_EQ(g_OrdenesPopUpIntercambio.size(), 1u);
        return g_OrdenesPopUpIntercambio[0].orden.tipo;
    }
    // The kind of that name; -1 for "".
    static int32_t Tipo(const char* nombre) { return nombre[0] ? GetTipoOrdenDeNombre(nombre) : -1; }

    EntornoPopUp entorno;
    bool preparado = false;
    GestorVentanas arbol;
    V_Ventana raiz;
    // Orders are compared with the addresses of these two: pide is the side that asks, pedido the
    // one being asked.
    Bicho pide{"PIDEPOPUP"};
    Bicho pedido{"PEDIDOPOPUP"};
};

} // namespace

TEST_F(PruebaPopUpIntercambio, ElPanelYLosBotonesSeCentranEnLaPantalla) {
    // 800 x 600 with the demo's 320 x 130 panel, 72 x 28 No and 48 x 22 small buttons.
    auto propuesta = Abre<VentanaPeticionInventario>();
    // The pop-up's window covers the whole root; only the panel inside it is centred.
    EXPECT_EQ(propuesta->rect.ancho, 800);
    EXPECT_EQ(propuesta->rect.alto, 600);
    EXPECT_STREQ(propuesta->titulo, "VENTANA_PETICION_INVENTARIO");
    EXPECT_EQ(propuesta->capa, 9999);
    // (800 - 320) / 2 = 240 across and (600 - 130) / 2 = 235 down.
    EXPECT_EQ(propuesta->xPanel, 240);
    EXPECT_EQ(propuesta->yPanel, 235);
    // Centred on the panel: half of 320 minus half of 72 puts it at 364. The bottom margin is 15,
    // so its top is 322.
    EXPECT_EQ(propuesta->xNo, 240 + 160 - 36);
    EXPECT_EQ(propuesta->yNo, 235 + 130 - 28 - 15);
    EXPECT_EQ(propuesta->xRetrato1, 260);
    raiz.RemoveHija(propuesta.get());

    auto peticion = Abre<VentanaPopUp2>();
    // The two buttons are centred on one third and two thirds of the panel. 320 / 3 is cut to 106
    // and then doubled to 212, giving 322 and 428.
    EXPECT_EQ(peticion->xSi, 240 + 106 - 24);
    EXPECT_EQ(peticion->xNo, 240 + 212 - 24);
    EXPECT_EQ(peticion->ySi, 235 + 130 - 22 - 15);
    EXPECT_EQ(peticion->yNo, peticion->ySi);
    // No is the lit answer at the start, which is why a bare Enter refuses in the gesture table
    // below.
    EXPECT_EQ(peticion->siLuce, 0);
    raiz.RemoveHija(peticion.get());
}

TEST_F(PruebaPopUpIntercambio, AlColgarseTomaRatonYTecladoYAlDescolgarseLosSuelta) {
    auto v = Abre<VentanaPopUp2>();
    EXPECT_EQ(arbol.capturada, v.get());
    EXPECT_EQ(arbol.foco, v.get());
    raiz.RemoveHija(v.get());
    EXPECT_EQ(arbol.capturada, nullptr);
    EXPECT_EQ(arbol.foco, nullptr);
    // Building happens once: attaching again keeps the loaded library.
    GELibreriaGrafica* lib = v->libConfirmacion;
    ASSERT_NE(lib, nullptr);
    raiz.AddHija(v.get());
    EXPECT_EQ(v->libConfirmacion, lib);
    raiz.RemoveHija(v.get());
}

// Enter and pad button 1 give whichever answer is lit, while Escape and a right press refuse
// whatever the light. Codes 37 and 39 and pad buttons 6 and 7 all switch the light: from the
// initial No, either arrow lights Yes, and a second one goes back to No.
TEST_F(PruebaPopUpIntercambio, LaPeticionRespondeSegunLaLuzDelSi) {
    using P = PasoPopUpIntercambio;
    // Yes at (322..370, 328..350), No at (428..476, 328..350).
    const struct {
        const char* caso;
        // A click needs a press first, but the button under the release decides: pressing at (340,
        // 340) on Yes and sliding to (450, 340) refuses. The hit area leaves out its edge, so x =
        // 322, which is xSi itself, is outside.
        std::vector<P> pasos;
        // An empty name means that no order may be given.
        const char* orden;
    } casos[] = {
        {"pad 1 alone refuses", {{P::PAD, EVT_USUARIO_PULSA, 1, 0, 0}}, "V_CANCELA_PETICION_INTERCAMBIO"},
        {"pad 6 then 1 accepts",
         {{P::PAD, EVT_USUARIO_PULSA, 6, 0, 0}, {P::PAD, EVT_USUARIO_PULSA, 1, 0, 0}},
         "V_CONFIRMA_PETICION_INTERCAMBIO"},
        {"pad 6 and 7 toggle back",
         {{P::PAD, EVT_USUARIO_PULSA, 6, 0, 0},
          {P::PAD, EVT_USUARIO_PULSA, 7, 0, 0},
          {P::PAD, EVT_USUARIO_PULSA, 1, 0, 0}},
         "V_CANCELA_PETICION_INTERCAMBIO"},
        {"other pad buttons do nothing", {{P::PAD, EVT_USUARIO_PULSA, 2, 0, 0}}, ""},
        {"pad 1 released does nothing", {{P::PAD, EVT_USUARIO_SUELTA, 1, 0, 0}}, ""},
        {"Enter alone refuses", {{P::TECLA, EVT_TECLA_ABAJO, 13, 0, 0}}, "V_CANCELA_PETICION_INTERCAMBIO"},
        {"right arrow then Enter accepts",
         {{P::TECLA, EVT_TECLA_ABAJO, 39, 0, 0}, {P::TECLA, EVT_TECLA_ABAJO, 13, 0, 0}},
         "V_CONFIRMA_PETICION_INTERCAMBIO"},
        {"Escape refuses even when Yes is lit",
         {{P::TECLA, EVT_TECLA_ABAJO, 37, 0, 0}, {P::TECLA, EVT_TECLA_ABAJO, 27, 0, 0}},
         "V_CANCELA_PETICION_INTERCAMBIO"},
        {"Enter with a modifier does nothing", {{P::TECLA, EVT_TECLA_ABAJO, 13, 0, MOD_SHIFT}}, ""},
        {"right press refuses", {{P::RATON, EVT_DCHO_ABAJO, 10, 10, 0}}, "V_CANCELA_PETICION_INTERCAMBIO"},
        {"click on Yes accepts",
         {{P::RATON, EVT_IZQ_ABAJO, 340, 340, 0}, {P::RATON, EVT_IZQ_ARRIBA, 341, 341, 0}},
         "V_CONFIRMA_PETICION_INTERCAMBIO"},
        {"click on No refuses",
         {{P::RATON, EVT_IZQ_ABAJO, 450, 340, 0}, {P::RATON, EVT_IZQ_ARRIBA, 450, 340, 0}},
         "V_CANCELA_PETICION_INTERCAMBIO"},
        {"press on Yes, slide to No refuses",
         {{P::RATON, EVT_IZQ_ABAJO, 340, 340, 0},
          {P::RATON, EVT_RATON_MOVIDO, 450, 340, 0},
          {P::RATON, EVT_IZQ_ARRIBA, 450, 340, 0}},
         "V_CANCELA_PETICION_INTERCAMBIO"},
        {"press on Yes, release outside does nothing",
         {{P::RATON, EVT_IZQ_ABAJO, 340, 340, 0}, {P::RATON, EVT_IZQ_ARRIBA, 100, 100, 0}},
         ""},
        {"a release on Yes's edge pixel is outside",
         {{P::RATON, EVT_IZQ_ABAJO, 340, 340, 0}, {P::RATON, EVT_IZQ_ARRIBA, 322, 340, 0}},
         ""},
        {"a release on Yes without a press does nothing", {{P::RATON, EVT_IZQ_ARRIBA, 340, 340, 0}}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Without this the previous row's order would still be listed and the single-order check
        // would fail.
        g_OrdenesPopUpIntercambio.clear();
        // A new pop-up for each row starts with No lit and no button pressed.
        auto v = Abre<VentanaPopUp2>();
        Aplica(*v, c.pasos);
        // Both sides use -1 for no order, so rows with an answer and rows without one share this
        // check.
        EXPECT_EQ(UnicaOrden(), Tipo(c.orden));
        if (!g_OrdenesPopUpIntercambio.empty()) {
            const auto& o = g_OrdenesPopUpIntercambio[0];
            EXPECT_EQ(o.panelDe, &pide);
            EXPECT_EQ(o.orden.valor, 0);
            // Turned into a string so that the text is compared, not the pointers.
            const bool confirma = std::string(c.orden) == "V_CONFIRMA_PETICION_INTERCAMBIO";
            // Accepting carries the character that was asked; refusing carries no reference.
            EXPECT_EQ(o.orden.GetRef<Bicho>(0), confirma ? &pedido : nullptr);
        }
        // Must come before the end of the loop body, where v destroys the window that the root
        // still points to.
        raiz.RemoveHija(v.get());
    }
}

// This pop-up has a single button, so there is no light to move: pad button 6 does nothing, and
// Enter and Escape both withdraw the proposal.
TEST_F(PruebaPopUpIntercambio, LaPropuestaSoloSeRetira) {
    using P = PasoPopUpIntercambio;
    // No at (364..436, 322..350).
    const struct {
        const char* caso;
        std::vector<P> pasos;
        // A click counts only if both press and release fall on No; the right button cancels on
        // the press alone, wherever it is.
        bool cancela;
    } casos[] = {
        {"pad 1", {{P::PAD, EVT_USUARIO_PULSA, 1, 0, 0}}, true},
        {"pad 6", {{P::PAD, EVT_USUARIO_PULSA, 6, 0, 0}}, false},
        {"Enter", {{P::TECLA, EVT_TECLA_ABAJO, 13, 0, 0}}, true},
        {"Escape", {{P::TECLA, EVT_TECLA_ABAJO, 27, 0, 0}}, true},
        {"Escape with Control", {{P::TECLA, EVT_TECLA_ABAJO, 27, 0, MOD_CONTROL}}, false},
        {"right press anywhere", {{P::RATON, EVT_DCHO_ABAJO, 5, 5, 0}}, true},
        {"click on No", {{P::RATON, EVT_IZQ_ABAJO, 400, 335, 0}, {P::RATON, EVT_IZQ_ARRIBA, 401, 336, 0}}, true},
        {"press on No, release outside",
         {{P::RATON, EVT_IZQ_ABAJO, 400, 335, 0}, {P::RATON, EVT_IZQ_ARRIBA, 600, 335, 0}},
         false},
        {"press outside, release on No",
         {{P::RATON, EVT_IZQ_ABAJO, 100, 100, 0}, {P::RATON, EVT_IZQ_ARRIBA, 400, 335, 0}},
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        g_OrdenesPopUpIntercambio.clear();
        auto v = Abre<VentanaPeticionInventario>();
        Aplica(*v, c.pasos);
        EXPECT_EQ(UnicaOrden(), Tipo(c.cancela ? "V_CANCELA_PROPUESTA_INTERCAMBIO" : ""));
        if (!g_OrdenesPopUpIntercambio.empty()) {
            EXPECT_EQ(g_OrdenesPopUpIntercambio[0].panelDe, &pide);
        }
        raiz.RemoveHija(v.get());
    }
}

TEST_F(PruebaPopUpIntercambio, LasTeclasQueRespondenSeConsumenYEscapeSigue) {
    auto v = Abre<VentanaPopUp2>();
    // A true result means the key was consumed; an arrow changes the light without giving an
    // order.
    EXPECT_TRUE(v->OnKey(0, EventoPopUpIntercambio(EVT_TECLA_ABAJO, 39)));
    EXPECT_EQ(v->siLuce, 1);
    EXPECT_TRUE(v->OnKey(0, EventoPopUpIntercambio(EVT_TECLA_ABAJO, 37)));
    EXPECT_EQ(v->siLuce, 0);
    // Escape gives its order and still returns false, so the key stays available to others.
    EXPECT_FALSE(v->OnKey(0, EventoPopUpIntercambio(EVT_TECLA_ABAJO, 27)));
    EXPECT_EQ(UnicaOrden(), Tipo("V_CANCELA_PETICION_INTERCAMBIO"));
    raiz.RemoveHija(v.get());
    auto p = Abre<VentanaPeticionInventario>();
    // The proposal, unlike the petition, consumes Escape. The earlier order is still in the list,
    // so only the return value is checked here.
    EXPECT_TRUE(p->OnKey(0, EventoPopUpIntercambio(EVT_TECLA_ABAJO, 27)));
    raiz.RemoveHija(p.get());
}

TEST_F(PruebaPopUpIntercambio, SinLibreriaNoHayImagenesPeroSiRespuesta) {
    // As the first Abre of this test, it is the one that decides that the library is absent.
    auto v = Abre<VentanaPopUp2>(false);
    EXPECT_EQ(v->libConfirmacion, nullptr);
    EXPECT_EQ(v->panel, nullptr);
    EXPECT_EQ(v->si1, nullptr);
    // Without pictures no button can be hit, but the pad still answers.
    Aplica(*v, {{PasoPopUpIntercambio::RATON, EVT_IZQ_ABAJO, 400, 300, 0},
                {PasoPopUpIntercambio::RATON, EVT_IZQ_ARRIBA, 400, 300, 0}});
    // A press and release at the middle of the panel's place reach no button, so the list stays
    // empty.
    EXPECT_EQ(UnicaOrden(), -1);
    v->Notifica(0, EventoPopUpIntercambio(EVT_USUARIO_PULSA, 1));
    EXPECT_EQ(UnicaOrden(), Tipo("V_CANCELA_PETICION_INTERCAMBIO"));
    raiz.RemoveHija(v.get());
}

TEST_F(PruebaPopUpIntercambio, LaPantallaTieneUnoDeCadaClaseYLosCierra) {
    // Called directly because the pop-ups here are built by SupraInterfaz and not by Abre.
    entorno.Prepara({"PDCA", "PDIN"});
    SupraInterfaz supra;
    supra.gestorVentanas = std::make_unique<GestorVentanas>();
    ASSERT_EQ(supra.gestorVentanas->Init(), 0);
    V_Ventana raizSupra;
    ASSERT_EQ(raizSupra.Init(0, "RAIZ", nullptr), 0);
    supra.gestorVentanas->SetRaiz(&raizSupra);
    // True opens the proposal, kept in ventanaPeticion; false opens the petition, kept in
    // ventanaPopUp2. Both can be open together.
    supra.AbrePopUpIntercambio(true, &pide, &pedido, "Ana");
    supra.AbrePopUpIntercambio(false, &pide, &pedido, "Luis");
    ASSERT_NE(supra.ventanaPeticion, nullptr);
    ASSERT_NE(supra.ventanaPopUp2, nullptr);
    EXPECT_EQ(supra.ventanaPeticion->nombreJugador, "Ana");
    EXPECT_TRUE(raizSupra.IsHija(supra.ventanaPeticion.get()));
    // Opening again replaces the one of that kind.
    supra.AbrePopUpIntercambio(false, &pedido, &pide, "Eva");
    // The characters were swapped in the last call, so finding pedido as the asking side shows
    // that the window is the new one.
    EXPECT_EQ(supra.ventanaPopUp2->bichoPide, &pedido);
    // The capture follows the replacement and doesn't stay with the closed window.
    EXPECT_EQ(supra.gestorVentanas->capturada, supra.ventanaPopUp2.get());
    supra.CierraPopUpIntercambio(false);
    EXPECT_EQ(supra.ventanaPopUp2, nullptr);
    supra.CierraPopUpIntercambio(true);
    EXPECT_EQ(supra.ventanaPeticion, nullptr);
    EXPECT_EQ(supra.gestorVentanas->capturada, nullptr);
    EXPECT_EQ(supra.gestorVentanas->foco, nullptr);
    // Closing a kind that is no longer open has to be harmless.
    supra.CierraPopUpIntercambio(true);
    // raizSupra is declared after supra and so is destroyed first; the manager must not keep
    // pointing at it.
    supra.gestorVentanas->SetRaiz(nullptr);
}
