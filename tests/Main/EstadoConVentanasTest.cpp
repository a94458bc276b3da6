// The states' common forwarding to their window tree.
#include "Main/EstadoConVentanas.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/EstadoPantallaPrueba.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_Ventana.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A root window that writes down what reaches it.
class RaizApuntada : public V_Ventana {
public:
    // Each handler adds one entry to visto, so a single string comparison checks the entry point,
    // the context and the order of the calls together.
    bool OnKey(int32_t contexto, const EventoInput& e) override {
        Apunta("tecla", contexto, e);
        return true;
    }
    void OnMouse(int32_t contexto, const EventoInput& e) override { Apunta("raton", contexto, e); }
    void Notifica(int32_t contexto, const EventoInput& e) override { Apunta("aviso", contexto, e); }
    void OnMouseLeave() override { visto += "sale;"; }
    void OnPierdeCaptura() override { visto += "pierde;"; }
    // Every point counts as inside, so the coordinates of a test event never matter.
    int IsInside(int32_t, int32_t) override { return 1; }
    // Differs from the 0 a state gives without a root, so a 7 shows that the answer came from this
    // window.
    int32_t GetCursor() override { return 7; }

    // Writes what/context/type; with the numbers in decimal: a key press of type 257 in context 2
    // becomes "tecla/2/257;".
    void Apunta(const char* que, int32_t contexto, const EventoInput& e) {
        visto += std::string(que) + "/" + std::to_string(contexto) + "/" + std::to_string(e.tipo) + ";";
    }
    std::string visto;
};

class EstadoDePrueba : public EstadoConVentanas {
public:
    EstadoDePrueba() : EstadoConVentanas(CONTEXTO_FIN_MISION) {}
    int Init() {
        inicializado = true;
        return CreaArbol();
    }
    // The root is a local of the test and not the tree's to free, so it is detached before
    // LiberaArbol. The check covers a state whose tree was never created.
    ~EstadoDePrueba() override {
        if (gestor) gestor->SetRaiz(nullptr);
        LiberaArbol();
    }
    void Update() override {}
    void Draw(GEAreaDibujo&) override {}
};

EventoInput Evento(uint32_t tipo) {
    EventoInput e;
    e.tipo = tipo;
    return e;
}

} // namespace

TEST(EstadoConVentanas, CadaClaseDeEventoVaASuEntradaDelArbolConElContexto) {
    EstadoDePrueba estado;
    // Without a tree nothing is forwarded and nothing breaks.
    estado.OnInput(Evento(EVT_TECLA_ABAJO));
    estado.OnActivaVentana();
    estado.OnDesactivaVentana();
    EXPECT_EQ(estado.GetCursor(), 0);

    ASSERT_EQ(estado.Init(), 0);
    EXPECT_EQ(estado.GetCursor(), 0) << "a tree without a root";
    RaizApuntada raiz;
    estado.gestor->SetRaiz(&raiz);
    // Two key types, two mouse types and 0x400, which is neither and must arrive through Notifica
    // as 1024.
    const uint32_t tipos[] = {EVT_TECLA_ABAJO, EVT_CARACTER, EVT_RATON_MOVIDO, EVT_IZQ_DOBLE, 0x400};
    for (uint32_t t : tipos) estado.OnInput(Evento(t));
    EXPECT_EQ(raiz.visto, "tecla/2/257;tecla/2/259;raton/2/513;raton/2/520;aviso/2/1024;");

    raiz.visto.clear();
    estado.OnDesactivaVentana();
    EXPECT_EQ(raiz.visto, "sale;");
    // Getting the window back drops the capture of the window that held it.
    estado.gestor->SetCaptura(&raiz);
    // Cleared after SetCaptura, so that only what OnActivaVentana causes is compared.
    raiz.visto.clear();
    estado.OnActivaVentana();
    EXPECT_EQ(raiz.visto, "pierde;");
    estado.gestor->SetCaptura(nullptr);
    EXPECT_EQ(estado.GetCursor(), 7);
}

TEST(EstadoConVentanas, LosEstadosConPantallaPropiaPasanSuContexto) {
    // The test screen and the main menu forward under their own context numbers.
    EstadoPantallaPrueba prueba;
    EstadoMenuPrincipal menu;
    struct Caso {
        EstadoConVentanas* estado;
        int32_t contexto;
    };
    const Caso casos[] = {{&prueba, CONTEXTO_PRUEBAS}, {&menu, CONTEXTO_MENU_PRINCIPAL}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contexto);
        GestorVentanas arbol;
        arbol.Init();
        RaizApuntada raiz;
        arbol.SetRaiz(&raiz);
        // The state borrows a tree local to this pass instead of creating its own. Both states
        // outlive it, so the pointer is taken back before the pass ends.
        c.estado->gestor = &arbol;
        c.estado->OnInput(Evento(EVT_TECLA_ABAJO));
        c.estado->gestor = nullptr;
        // raiz is declared after arbol and destroyed first, so the tree must let go of it here.
        arbol.SetRaiz(nullptr);
        EXPECT_EQ(raiz.visto, "tecla/" + std::to_string(c.contexto) + "/257;");
    }
}
