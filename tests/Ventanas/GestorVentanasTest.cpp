// The window base and the window tree manager: routing of clicks, keys and drags, focus, capture,
// hover and tooltips, and deleting windows that the tree still points at.
#include "Menus/VentanaMensaje.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_BotonTexto.h"
#include "Ventanas/V_Ventana.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

EventoInput Raton(uint32_t tipo, int32_t x, int32_t y) {
    EventoInput e;
    e.tipo = tipo;
    e.a = x;
    e.b = y;
    return e;
}

EventoInput Tecla(int32_t codigo, uint32_t mods = 0, bool repeticion = false) {
    EventoInput e;
    e.tipo = EVT_TECLA_ABAJO;
    e.a = codigo;
    e.b = repeticion ? 1 : 0;
    e.modificadores = mods;
    return e;
}

// Logs what reaches it; takes the capture while the left button is held (a drag), and reports
// a left release over itself to its parent as an activation (code 1).
class VentanaLog : public V_Ventana {
public:
    VentanaLog(const char* nombre, GERectangulo r, int32_t capaNueva = 0) { Init(capaNueva, nombre, &r); }
    void OnMouse(int32_t contexto, const EventoInput& e) override {
        g_log.push_back(std::string(titulo) + " mouse " + std::to_string(e.tipo));
        if (arrastra && gestor && e.tipo == EVT_IZQ_ABAJO) gestor->SetCaptura(this);
        if (e.tipo == EVT_IZQ_ARRIBA) {
            if (padre && IsInside(e.a, e.b)) padre->OnNotificaHija(this, NOTIF_BOTON_ACTIVADO, 7);
            if (gestor) gestor->ReleaseCaptura(this);
        }
        V_Ventana::OnMouse(contexto, e);
    }
    bool OnKey(int32_t contexto, const EventoInput& e) override {
        g_log.push_back(std::string(titulo) + " key " + std::to_string(e.a) + " ctx " + std::to_string(contexto));
        return false;
    }
    void OnNotificaHija(V_Ventana* h, int32_t codigo, int32_t valor) override {
        g_log.push_back(std::string(titulo) + " hija " + h->titulo + " " + std::to_string(codigo) + " " +
                        std::to_string(valor));
    }
    void OnPierdeCaptura() override { g_log.push_back(std::string(titulo) + " pierde captura"); }
    void OnMouseEnter() override { g_log.push_back(std::string(titulo) + " entra"); }
    void OnMouseLeave() override {
        g_log.push_back(std::string(titulo) + " sale");
        V_Ventana::OnMouseLeave();
    }
    void Pulsa(int32_t) override { g_log.push_back(std::string(titulo) + " pulsa"); }
    void Draw(GEAreaDibujo& area) override {
        dibujada++;
        V_Ventana::Draw(area);
    }
    void Update() override {
        if (alActualizar) alActualizar(this);
        V_Ventana::Update();
    }
    const char* GetTooltip(int32_t, int32_t) override { return tooltip; }

    bool arrastra = false;
    int dibujada = 0;
    const char* tooltip = nullptr;
    void (*alActualizar)(VentanaLog*) = nullptr;
};

class Ventanas : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InitBase(), 0);
        g_log.clear();
        g.Init();
        raiz = new VentanaLog("raiz", {0, 0, 640, 480});
        a = new VentanaLog("a", {100, 100, 200, 200});
        b = new VentanaLog("b", {150, 150, 50, 50});
        c = new VentanaLog("c", {250, 250, 200, 100});
        raiz->AddHija(a);
        a->AddHija(b);
        raiz->AddHija(c);
        g.SetRaiz(raiz);
    }
    void TearDown() override {
        g.Destroy();
        FreeBase();
    }
    // Every path of the manager over the whole tree: routing, hover, update, draw, keys.
    void RecorreTodo() {
        g.OnMouse(0, Raton(EVT_RATON_MOVIDO, 160, 160));
        g.OnMouse(0, Raton(EVT_IZQ_ABAJO, 160, 160));
        g.OnMouse(0, Raton(EVT_RATON_MOVIDO, 300, 300));
        g.OnMouse(0, Raton(EVT_IZQ_ARRIBA, 300, 300));
        g.OnKey(0, Tecla('X'));
        g.OnKey(0, Tecla('X', MOD_ALT));
        for (int i = 0; i < 25; ++i) g.Update();
        g.OnDesactiva();
        g.OnPierdeCaptura();
    }
    GestorVentanas g;
    VentanaLog *raiz = nullptr, *a = nullptr, *b = nullptr, *c = nullptr;
};

} // namespace

TEST_F(Ventanas, ClickLlegaALaVentanaMasProfundaYSuperior) {
    g.OnMouse(3, Raton(EVT_IZQ_ABAJO, 160, 160));
    const std::vector<std::string> esperado = {"raiz mouse 514", "a entra", "a mouse 514", "b entra", "b mouse 514"};
    EXPECT_EQ(g_log, esperado);

    // Where a and c overlap, c (added later, same layer) is on top; a and b are left.
    g_log.clear();
    g.OnMouse(3, Raton(EVT_IZQ_ABAJO, 260, 260));
    const std::vector<std::string> esperado2 = {"raiz mouse 514", "a sale", "b sale", "c entra", "c mouse 514"};
    EXPECT_EQ(g_log, esperado2);

    // Outside every child: the old one is left and nobody gets the click.
    g_log.clear();
    g.OnMouse(3, Raton(EVT_IZQ_ABAJO, 10, 10));
    const std::vector<std::string> esperado3 = {"raiz mouse 514", "c sale"};
    EXPECT_EQ(g_log, esperado3);

    // Outside the root nothing is routed at all.
    g_log.clear();
    g.OnMouse(3, Raton(EVT_IZQ_ABAJO, 700, 10));
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Ventanas, CapaMasAltaGanaAunqueSeAnadaAntes) {
    auto* alta = new VentanaLog("alta", {0, 0, 50, 50}, 5);
    auto* baja = new VentanaLog("baja", {0, 0, 50, 50}, 1);
    raiz->AddHija(alta);
    raiz->AddHija(baja);
    EXPECT_EQ(raiz->GetHijaEn(10, 10), alta);
    // ReinsertaHija sends a window to the bottom whatever its layer.
    raiz->ReinsertaHija(alta);
    EXPECT_EQ(raiz->GetHijaEn(10, 10), baja);
}

TEST_F(Ventanas, CapturaSeMantieneDuranteElArrastre) {
    b->arrastra = true;
    g.OnMouse(0, Raton(EVT_IZQ_ABAJO, 160, 160));
    EXPECT_EQ(g.capturada, b);
    // Far outside the root the captured window still gets the drag.
    g_log.clear();
    g.OnMouse(0, Raton(EVT_RATON_MOVIDO, -40, 900));
    g.OnMouse(0, Raton(EVT_IZQ_ARRIBA, -40, 900));
    const std::vector<std::string> esperado = {"b mouse 513", "b mouse 517", "b pierde captura"};
    EXPECT_EQ(g_log, esperado);
    EXPECT_EQ(g.capturada, nullptr);
    // Without the capture the same event is dropped.
    g_log.clear();
    g.OnMouse(0, Raton(EVT_RATON_MOVIDO, -40, 900));
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Ventanas, SoltarSobreUnHijoLoNotificaASuPadre) {
    g.OnMouse(0, Raton(EVT_IZQ_ARRIBA, 160, 160));
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "a hija b 1 7"), g_log.end());

    // The test screen's window shows which of its three buttons reported an activation.
    GERectangulo r{0, 0, 640, 480};
    VentanaMensaje m;
    m.Init("PANTALLAPRUEBA", r);
    V_Ventana* botones[3] = {m.botones[0], m.botones[1], m.botones[2]};
    EXPECT_EQ(m.mensaje, nullptr);
    m.OnNotificaHija(botones[1], NOTIF_BOTON_DCHO, 0);
    EXPECT_EQ(m.mensaje, nullptr);
    m.OnNotificaHija(botones[1], NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_STREQ(m.mensaje, "BOTON 2");
}

TEST_F(Ventanas, TeclasFocoYHotkeys) {
    b->tecla = 'B';
    // Alt alone, fresh press: the hotkey.
    EXPECT_TRUE(g.OnKey(3, Tecla('B', MOD_ALT)));
    EXPECT_EQ(g_log, std::vector<std::string>{"b pulsa"});
    // Repeated, or with Shift too: no hotkey, the root's own key handling.
    for (EventoInput e : {Tecla('B', MOD_ALT, true), Tecla('B', MOD_ALT | MOD_SHIFT)}) {
        g_log.clear();
        EXPECT_FALSE(g.OnKey(3, e));
        EXPECT_EQ(g_log, std::vector<std::string>{"raiz key 66 ctx 3"});
    }
    // A focus window gets every key, handled or not; nobody else does.
    g.SetFoco(c);
    g_log.clear();
    EXPECT_TRUE(g.OnKey(3, Tecla('B', MOD_ALT)));
    EXPECT_EQ(g_log, std::vector<std::string>{"c key 66 ctx 3"});
}

TEST_F(Ventanas, HijaEnfocadaIgnoraClicksHastaQueElRatonSeMueva) {
    raiz->SetEnfocada(a);
    EXPECT_TRUE(a->tieneFoco);
    g.OnMouse(0, Raton(EVT_IZQ_ABAJO, 160, 160));
    EXPECT_EQ(g_log, std::vector<std::string>{"raiz mouse 514"});
    g.OnMouse(0, Raton(EVT_RATON_MOVIDO, 160, 160));
    // The move sets the flag; the next routed event takes the focus away and reaches b.
    g.OnMouse(0, Raton(EVT_IZQ_ABAJO, 160, 160));
    EXPECT_FALSE(a->tieneFoco);
    EXPECT_EQ(raiz->enfocada, nullptr);
    EXPECT_EQ(g_log.back(), "b mouse 514");
}

TEST_F(Ventanas, TooltipDuraSuMinimoYSoloLoBorraSuDueno) {
    g.SetTooltip("hola", a);
    g.SetTooltip(nullptr, c); // not the owner
    ASSERT_NE(g.textoTooltip, nullptr);
    for (int i = 0; i < 4; ++i) {
        g.OnMouse(0, Raton(EVT_RATON_MOVIDO, 5, 5));
        g.Update();
    }
    EXPECT_NE(g.textoTooltip, nullptr) << "still in its minimum time";
    g.Update();
    g.OnMouse(0, Raton(EVT_IZQ_ABAJO, 5, 5));
    EXPECT_NE(g.textoTooltip, nullptr) << "a press does not remove it";
    g.OnMouse(0, Raton(EVT_RATON_MOVIDO, 6, 5));
    EXPECT_EQ(g.textoTooltip, nullptr);
}

TEST_F(Ventanas, HijaAnadidaDuranteUnRecorrido) {
    // From inside the walk of the root's children: a top-layer child cannot be appended, one
    // below an existing layer is inserted.
    static VentanaLog* s_raiz;
    static V_Ventana *s_alta, *s_baja;
    s_raiz = raiz;
    s_alta = new VentanaLog("alta", {0, 0, 1, 1}, 9);
    s_baja = new VentanaLog("baja", {0, 0, 1, 1}, -1);
    c->alActualizar = [](VentanaLog* yo) {
        s_raiz->AddHija(s_alta);
        s_raiz->AddHija(s_baja);
        yo->alActualizar = nullptr;
    };
    g.Update();
    EXPECT_FALSE(raiz->IsHija(s_alta));
    EXPECT_EQ(s_alta->padre, raiz);
    EXPECT_TRUE(raiz->IsHija(s_baja));
    raiz->RemoveHija(s_alta);
    delete s_alta;
}

// Deleting or detaching a window the tree still points at: nothing dangles (run under ASan).
TEST_F(Ventanas, BorrarVentanaReferenciadaNoDejaPunterosColgando) {
    struct Caso {
        const char* nombre;
        void (*prepara)(GestorVentanas&, VentanaLog* raiz, VentanaLog* va, VentanaLog* vb);
        bool borraA; // delete a (b's parent) instead of b
        bool separa; // RemoveHija instead of delete
    };
    const Caso casos[] = {
        {"focus", [](GestorVentanas& gv, VentanaLog*, VentanaLog*, VentanaLog* vb) { gv.SetFoco(vb); }, false, false},
        {"capture",
         [](GestorVentanas& gv, VentanaLog*, VentanaLog*, VentanaLog* vb) {
             vb->arrastra = true;
             gv.OnMouse(0, Raton(EVT_IZQ_ABAJO, 160, 160));
         },
         false, false},
        {"hover",
         [](GestorVentanas& gv, VentanaLog*, VentanaLog*, VentanaLog*) {
             gv.OnMouse(0, Raton(EVT_RATON_MOVIDO, 160, 160));
         },
         false, false},
        {"focused child", [](GestorVentanas&, VentanaLog*, VentanaLog* va, VentanaLog* vb) { va->SetEnfocada(vb); },
         false, false},
        {"tooltip owner", [](GestorVentanas& gv, VentanaLog*, VentanaLog*, VentanaLog* vb) { gv.SetTooltip("t", vb); },
         false, false},
        {"ancestor of the captured and focus window",
         [](GestorVentanas& gv, VentanaLog*, VentanaLog*, VentanaLog* vb) {
             vb->arrastra = true;
             gv.OnMouse(0, Raton(EVT_IZQ_ABAJO, 160, 160));
             gv.SetFoco(vb);
         },
         true, false},
        {"detached ancestor of the captured window",
         [](GestorVentanas& gv, VentanaLog*, VentanaLog*, VentanaLog* vb) {
             vb->arrastra = true;
             gv.OnMouse(0, Raton(EVT_IZQ_ABAJO, 160, 160));
             gv.SetFoco(vb);
         },
         true, true},
        {"root's hovered child",
         [](GestorVentanas& gv, VentanaLog*, VentanaLog*, VentanaLog*) {
             gv.OnMouse(0, Raton(EVT_RATON_MOVIDO, 120, 120));
         },
         true, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TearDown();
        SetUp();
        caso.prepara(g, raiz, a, b);
        V_Ventana* victima = caso.borraA ? static_cast<V_Ventana*>(a) : b;
        if (caso.separa) {
            raiz->RemoveHija(victima);
            EXPECT_EQ(victima->gestor, nullptr);
            EXPECT_EQ(b->gestor, nullptr) << "the detached subtree leaves the manager";
        }
        delete victima;
        EXPECT_EQ(g.capturada, nullptr);
        EXPECT_EQ(g.foco, nullptr);
        EXPECT_EQ(g.duenoTooltip, nullptr);
        EXPECT_NE(raiz->bajoRaton, victima);
        EXPECT_NE(raiz->enfocada, victima);
        if (!caso.borraA) {
            EXPECT_EQ(a->bajoRaton, nullptr);
            EXPECT_EQ(a->enfocada, nullptr);
            EXPECT_FALSE(a->IsHija(victima));
        }
        RecorreTodo();
    }
}

TEST_F(Ventanas, BorrarLaRaizDirectamenteLaOlvidaElGestor) {
    g.SetFoco(b);
    delete raiz;
    EXPECT_EQ(g.GetRaiz(), nullptr);
    EXPECT_EQ(g.foco, nullptr);
    RecorreTodo();
}

TEST_F(Ventanas, ConfirmacionSePideYSeRecoge) {
    EXPECT_EQ(b->PideConfirmacion(PeticionConfirmacion::TIPO_SI_NO, 0x41424344, a, 1, 9), 1);
    // Asked again before an answer: armed anew.
    EXPECT_EQ(b->PideConfirmacion(PeticionConfirmacion::TIPO_SI_NO, 0x41424344, a, 2, 9), 1);
    // The pop-up finds it going up from any window below, and answers there.
    VentanaLog* hija = new VentanaLog("h", {0, 0, 1, 1});
    b->AddHija(hija);
    ASSERT_EQ(hija->GetPeticion(), &b->peticion);
    EXPECT_EQ(b->peticion.codigo, 2);
    hija->SetRespuesta(PeticionConfirmacion::RESPUESTA_SI);
    EXPECT_EQ(b->PideConfirmacion(PeticionConfirmacion::TIPO_SI_NO, 0x41424344, a, 2, 9),
              PeticionConfirmacion::RESPUESTA_SI);
    EXPECT_EQ(hija->GetPeticion(), nullptr);
}
