// The panels' scenario follow: the view goes with a character that leaves the scenario it shows
// through a lift, a door or a movement mark, the scenario entered is marked for a while, and the
// MULTIPLE and character panels keep their own rules around the common step.
#include "Juego/Geometria/SectoresFuente.h"
#include "Pantalla/SupraInterfaz/CursorMundoPrueba.h"
#include "Pantalla/SupraInterfaz/VisoresPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two open squares, one per scenario.
std::unique_ptr<TablaSectores> SectoresSeguimiento() {
    // The vertices run 0 1 3 2 so that the outline goes round the square: (0,0), (100,0),
    // (100,100), (0,100). In the order 0 1 2 3 two of its sides would cross.
    const auto llano = BytesSector("V 0 0\nV 100 0\nV 0 100\nV 100 100\nPOLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
    CargadorSectores c;
    // Both scenarios load the same bytes, so a position such as (50,50) lies inside the floor of
    // either. The last argument is the scenario index that Poligono() later asks for. A failed
    // load returns null, which SetUp turns into a fatal failure.
    if (c.Init(2) != 0 || c.LoadSECDatos("DATA\\UNO.SEC", llano.data(), llano.size(), 0) != 0 ||
        c.LoadSECDatos("DATA\\DOS.SEC", llano.data(), llano.size(), 1) != 0)
        return nullptr;
    // Finaliza works on the table while the loader still holds it; SacaTabla comes after it and
    // hands the table to the caller.
    c.Finaliza(c.GetTabla());
    return c.SacaTabla();
}

// A panel showing one character, counting its flashes.
class PanelSeguimientoPrueba : public SubInterfaz {
public:
    // Replaces the flash with a counter, so a test can tell one flash from two when the same step
    // runs again.
    void Destella() override { ++destellos; }
    int32_t destellos = 0;
};

// The shared stage: a door in scenario 0 that leads to 1, a lift standing in 1, and a character
// that starts in 0. A test opens the viewer with Inicia, moves the character with Coloca, says how
// it got there through referencia or dentroDe, and then runs the follow step.
class SeguimientoEscenario : public ::testing::Test {
protected:
    void SetUp() override {
        sectores = SectoresSeguimiento();
        ASSERT_TRUE(sectores);
        si.gestorVisores = std::make_unique<GestorVisores>();
        si.gestorVisores->SetRaiz(&m.raiz);
        inicio.escenario = 0;
        ASSERT_EQ(si.gestorVisores->Load(&inicio), 0);
        ASSERT_NE(Principal(), nullptr);
        // The global interface is swapped for the fixture's own and kept, because si dies with the
        // fixture and TearDown has to put the earlier one back.
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &si;
        si.gestorInterfaz = std::make_unique<GestorInterfaz>();
        auto p = std::make_unique<PanelSeguimientoPrueba>();
        // The raw pointer is taken before the move. From then on the interface manager's list owns
        // the panel, and the fixture just looks at it.
        panel = p.get();
        panel->bicho = &a;
        panel->gestor = si.gestorInterfaz.get();
        si.gestorInterfaz->elementos.push_back(std::move(p));
        si.gestorInterfaz->elementoActivo = panel;
        Coloca(a, 0, 50, 50);
        puerta.tipo = TPB_PUERTA;
        puerta.datosTipo = &datosPuerta;
        puerta.escenario = 0;
        Coloca(puerta, 0, 90, 50);
        // The door's own escenario is 0, where it stands; the one in its data is 1, the side it
        // leads to.
        datosPuerta.escenario = 1;
        ascensor.tipo = FindTipoBichoNombre("TPB_ASCENSOR_INTERESCENARIOS");
        Coloca(ascensor, 1, 30, 30);
        // The record starts out empty. Tests fill in its bicho for a door or its poligono for a
        // passage, and a character with neither, and no dentroDe, has no way it came by.
        a.referencia = &referencia;
    }
    // Members are destroyed in reverse order, so referencia and datosPuerta go before the
    // characters that point at them. The links are cut here first, and the viewers are released
    // while the global still points at si.
    void TearDown() override {
        a.referencia = nullptr;
        a.dentroDe = nullptr;
        puerta.datosTipo = nullptr;
        si.gestorVisores->Libera();
        g_SupraInterfaz = anterior;
    }
    Visor* Principal() { return si.gestorVisores->GetVisorPrincipal(); }
    PoligonoSuelo* Poligono(int sector) { return sectores->GetSector(sector)->GetPoligono(0); }
    // The sector index doubles as the scenario number. Polygon, scenario and position are set
    // together so that they agree; changing escenario alone would leave the character on a floor
    // of the other scenario.
    void Coloca(Bicho& x, int sector, float px, float py) {
        x.poligono = Poligono(sector);
        x.escenario = sector;
        x.pos[0] = px, x.pos[1] = py, x.pos[2] = 0;
    }
    // Opens the main viewer on the given scenario and checks that it took, so a later comparison
    // starts from a known view. The function has to return void because ASSERT_EQ returns from it
    // on failure.
    void Inicia(int32_t escenario) {
        const float centro[3] = {10, 10, 0};
        Principal()->Open(escenario, centro, -1, 40.0f, 20.0f);
        ASSERT_EQ(Principal()->escenario, escenario);
    }
    bool Marcado() const { return (si.estado & GestorInterfaz::kEstadoMarca) != 0; }

    CursorMundoPrueba cursor;
    MundoVisores m;
    std::unique_ptr<TablaSectores> sectores;
    SupraInterfaz si;
    RegistroCamara inicio;
    SupraInterfaz* anterior = nullptr;
    PanelSeguimientoPrueba* panel = nullptr;
    Bicho a{"ESPIA"}, puerta{"PUERTA"}, ascensor{"ASCENSOR"};
    DatosPuerta datosPuerta;
    ReferenciaBicho referencia;
};

} // namespace

TEST_F(SeguimientoEscenario, LaVistaSigueAlPersonajeQueCambiaDeEscenario) {
    struct Caso {
        const char* nombre;
        uint8_t armado;
        int32_t visor;       // the scenario the main viewer shows
        bool porPuerta;      // the character uses the door (else it rides the lift)
        bool sigue;          // the view went to scenario 1
        uint8_t armadoTras;  // the armed byte afterwards
        int32_t seguidoTras; // the followed scenario afterwards
    };
    // In the first row the character stands in 1, the door leads from 0 to 1 and the view is on 0,
    // so the view moves. The second differs just in the armed byte: the view stays, yet the
    // followed scenario still becomes 1. In the last the view is already on 1, and the byte goes
    // from 0 to 1.
    const Caso casos[] = {
        {"through a door, armed, the view on the origin", 1, 0, true, true, 1, 1},
        {"through a door, not armed", 0, 0, true, false, 0, 1},
        {"in a lift, armed", 1, 0, false, true, 1, 1},
        {"the view already on the destination arms the follow", 0, 1, true, true, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Inicia(c.visor);
        // The cases share one fixture, so the mark left by the case before is wiped. Otherwise a
        // case that expects no mark would see the old one.
        si.gestorInterfaz->cuentaMarca = 0;
        si.ClearFlags(GestorInterfaz::kEstadoMarca);
        si.escenarioMarcado = -1;
        Coloca(a, 1, 50, 50);
        // Door and lift exclude each other: setting one clears the other, so a case cannot follow
        // by the way the previous one used.
        referencia.bicho = c.porPuerta ? &puerta : nullptr;
        a.dentroDe = c.porPuerta ? nullptr : &ascensor;
        EstadoSeguimiento e;
        e.escenario = 0;
        e.armado = c.armado;
        panel->destellos = 0;
        panel->SigueEscenario(&a, e, ReglasSeguimiento{});
        EXPECT_EQ(Principal()->escenario, c.sigue ? 1 : 0);
        EXPECT_EQ(e.armado, c.armadoTras);
        EXPECT_EQ(e.escenario, c.seguidoTras);
        // The mark needs a view that really moved. The last case expects sigue but starts on
        // scenario 1, so the count stays 0 and the marked scenario -1.
        const bool marca = c.sigue && c.visor == 0;
        EXPECT_EQ(Marcado(), marca);
        EXPECT_EQ(si.gestorInterfaz->cuentaMarca, marca ? GestorInterfaz::kTicksMarca : 0);
        EXPECT_EQ(si.escenarioMarcado, marca ? 1 : -1);
        EXPECT_EQ(panel->destellos, 1) << "the parent scenario changed";
        // The same scenario again: nothing more.
        panel->SigueEscenario(&a, e, ReglasSeguimiento{});
        EXPECT_EQ(panel->destellos, 1);
    }
}

// Through a passage the destination is the scenario its automatic transfer leads to and the origin
// the scenario of its floor polygon; a passage without a transfer gives nowhere to follow.
TEST_F(SeguimientoEscenario, PorUnPasajeSigueSuTransferAutomatico) {
    GestoresMapa gestores;
    gestores.autoTransfers = std::make_unique<GestorAutoTransfers>();
    AutoTransfer t;
    t.origen = Poligono(0);
    t.escenario = 1;
    gestores.autoTransfers->transfers.push_back(t);
    m.mundo.gestoresMapa = &gestores;
    // A floor polygon with no bicho in the reference is what makes this a passage rather than a
    // door.
    referencia.poligono = Poligono(0);
    struct Caso {
        const char* nombre;
        bool transferAqui; // the transfer starts at the passage's polygon
    };
    const Caso casos[] = {
        {"its transfer leads where the character is", true},
        {"no transfer starts there", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The list holds a copy of t, so the stored element is changed. The passage is at the
        // polygon of sector 0: a transfer from there matches, one from sector 1 does not.
        gestores.autoTransfers->transfers[0].origen = c.transferAqui ? Poligono(0) : Poligono(1);
        Inicia(0);
        Coloca(a, 1, 50, 50);
        EstadoSeguimiento e;
        e.escenario = 0;
        e.armado = 1;
        panel->SigueEscenario(&a, e, ReglasSeguimiento{});
        EXPECT_EQ(Principal()->escenario, c.transferAqui ? 1 : 0);
        EXPECT_EQ(Marcado(), c.transferAqui);
        si.ClearFlags(GestorInterfaz::kEstadoMarca);
    }
    // gestores is local to this test, so the world must let go of it before it is destroyed.
    referencia.poligono = nullptr;
    m.mundo.gestoresMapa = nullptr;
}

TEST_F(SeguimientoEscenario, MarcasDeMovimiento) {
    Inicia(0);
    Coloca(a, 1, 50, 50);
    // Moved by a transition: the view goes at once and the mark is spent.
    a.marcaMovimientoB = 1;
    EstadoSeguimiento e;
    e.escenario = 0;
    e.armado = 1;
    panel->SigueEscenario(&a, e, ReglasSeguimiento{});
    EXPECT_EQ(Principal()->escenario, 1);
    EXPECT_EQ(a.marcaMovimientoB, 0);
    EXPECT_EQ(panel->destellos, 1);
    EXPECT_TRUE(Marcado());
    EXPECT_EQ(e.escenario, 1);

    // Fallen into water: the focus waits 27 ticks.
    Inicia(0);
    a.marcaMovimientoA = 1;
    // The first part left the followed scenario at 1, where the character still is. A fresh state
    // set to 0 makes the step see a change again.
    e = EstadoSeguimiento{};
    e.escenario = 0;
    e.armado = 1;
    panel->SigueEscenario(&a, e, ReglasSeguimiento{});
    EXPECT_EQ(Principal()->escenario, 0);
    EXPECT_EQ(a.marcaMovimientoA, 0);
    EXPECT_EQ(e.retardado, 1);
    EXPECT_EQ(e.cuenta, SubInterfaz::kTicksRetardo);
    EXPECT_EQ(e.escenarioRetardo, 1);
    // Just the focus is delayed: the followed scenario is already 1 while the viewer still shows
    // 0.
    EXPECT_EQ(e.escenario, 1);

    // A panel that ignores the marks takes the way it came instead: none here, so no view move.
    a.marcaMovimientoB = 1;
    e = EstadoSeguimiento{};
    e.escenario = 0;
    e.armado = 1;
    ReglasSeguimiento sinMarcas;
    sinMarcas.marcas = false;
    panel->SigueEscenario(&a, e, sinMarcas);
    EXPECT_EQ(Principal()->escenario, 0);
    EXPECT_EQ(a.marcaMovimientoB, 1);
    EXPECT_EQ(e.escenario, 1);
}

TEST_F(SeguimientoEscenario, ElEscenarioPropioSoloCambiaSiPodiaSeguir) {
    Inicia(0);
    Coloca(a, 1, 50, 50);
    ReglasSeguimiento r;
    // Under the default rules an unarmed step still moves the followed scenario to 1. With this
    // rule it stays at 0, so the second call, armed and with a door, meets the same change again
    // and can take it.
    r.escenarioPropio = true;
    EstadoSeguimiento e;
    e.escenario = 0;
    panel->SigueEscenario(&a, e, r);
    EXPECT_EQ(e.escenario, 0) << "not armed: the followed scenario stays";
    referencia.bicho = &puerta;
    e.armado = 1;
    panel->SigueEscenario(&a, e, r);
    EXPECT_EQ(e.escenario, 1);
}

TEST_F(SeguimientoEscenario, LaMarcaDuraCincuentaTicks) {
    GestorInterfaz& gi = *si.gestorInterfaz;
    gi.MarcaEscenario(1);
    EXPECT_TRUE(Marcado());
    EXPECT_EQ(si.escenarioMarcado, 1);
    // The mark outlasts kTicksMarca updates and goes out on the one after, which also resets the
    // marked scenario to -1.
    for (int32_t i = 0; i < GestorInterfaz::kTicksMarca; ++i) gi.Update();
    EXPECT_TRUE(Marcado());
    gi.Update();
    EXPECT_FALSE(Marcado());
    EXPECT_EQ(si.escenarioMarcado, -1);
}

TEST_F(SeguimientoEscenario, MultipleSigueAlCandidatoYLoNombra) {
    Bicho b{"ZAPADOR"};
    Coloca(b, 0, 20, 20);
    auto p = std::make_unique<PanelMultiple>();
    PanelMultiple* multiple = p.get();
    si.gestorInterfaz->panelMultiple = multiple;
    si.gestorInterfaz->elementos.push_back(std::move(p));
    si.gestorInterfaz->elementoActivo = multiple;
    Inicia(0);
    // The order given here fixes the indexes: b is 0 and a is 1, which is why seguimientos[1] is
    // checked below.
    multiple->PonBichos({&b, &a});
    multiple->seguimientoArmado = 1;
    multiple->SigueEscenario();
    EXPECT_EQ(multiple->candidato, nullptr) << "nobody moved";
    // The second one walks through the door into scenario 1.
    referencia.bicho = &puerta;
    Coloca(a, 1, 50, 50);
    multiple->SigueEscenario();
    EXPECT_EQ(Principal()->escenario, 1);
    EXPECT_EQ(multiple->GetSeleccion(), &a) << "the focus names the one it followed";
    EXPECT_EQ(multiple->candidato, nullptr);
    EXPECT_EQ(multiple->escenarioSeleccion, 1);
    EXPECT_EQ(multiple->seguimientos[1].escenario, 1);
    EXPECT_TRUE(Marcado());
    // A character that leaves the selection is no longer followed.
    multiple->QuitaBicho(&a);
    EXPECT_EQ(multiple->GetSeleccion(), nullptr);
}

TEST_F(SeguimientoEscenario, MochilaEnfocaConRetardoTrasCaerAlAgua) {
    auto p = std::make_unique<PanelMochila>();
    PanelMochila* mochila = p.get();
    mochila->bicho = &a;
    mochila->gestor = si.gestorInterfaz.get();
    si.gestorInterfaz->elementos.push_back(std::move(p));
    si.gestorInterfaz->elementoActivo = mochila;
    Inicia(0);
    mochila->escenarioSeguido = 0;
    a.marcaMovimientoA = 1;
    Coloca(a, 1, 50, 50);
    mochila->SigueEscenarioMochila();
    EXPECT_EQ(mochila->retardado, 1);
    EXPECT_EQ(mochila->escenarioSeguido, 1);
    // The call above starts the delay and does not use it up. With 27 ticks, the next 27 calls
    // leave the view on 0 and the one after them moves it.
    for (int32_t i = 0; i < SubInterfaz::kTicksRetardo; ++i) {
        mochila->SigueEscenarioMochila();
        ASSERT_EQ(Principal()->escenario, 0) << i;
    }
    mochila->SigueEscenarioMochila();
    EXPECT_EQ(Principal()->escenario, 1);
    EXPECT_EQ(mochila->retardado, 0);
    EXPECT_TRUE(Marcado());

    // Out of the scenario it fell into before the time: the delayed focus is dropped.
    Inicia(0);
    // The delay is set by hand for scenario 0 while the character stands in 1. The mismatch drops
    // it on the first call, without waiting for the 5 ticks left.
    mochila->retardado = 1, mochila->cuentaRetardo = 5, mochila->escenarioRetardo = 0;
    mochila->SigueEscenarioMochila();
    EXPECT_EQ(mochila->retardado, 0);
    EXPECT_EQ(Principal()->escenario, 0);
}
