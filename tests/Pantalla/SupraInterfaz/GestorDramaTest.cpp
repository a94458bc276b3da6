// The drama manager: the queue rules, the shown event, the dramatic focus and its saved part.
#include "Pantalla/SupraInterfaz/GestorDrama.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Geometria/Sector.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/VentanaInfoPrismaticos.h"
#include "EngineGrafico/GEVista.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "CursorMundoPrueba.h"
#include "VisoresPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// A panel whose player has dragged the view: turn and tilt offsets as binary angles.
class PanelMiradaDrama : public SubInterfaz {
public:
    // The offsets are signed so that a drag can go either way: -10 degrees is stored as a negative
    // binary angle. Both start at 0, which adds nothing to the view.
    int32_t giro = 0, inclinacion = 0;
    // The value is written to the caller's variable and that same variable is returned, so the
    // caller can use either and cannot alter the panel's own field through the result.
    int32_t& GetDesvioGiro(int32_t& d) const override { return d = giro; }
    int32_t& GetDesvioInclinacion(int32_t& d) const override { return d = inclinacion; }
};

// Fixture holding a loaded viewer manager, whose drama manager is under test, and an interface
// installed as the global one. Tests add events, call Update to let the queue take effect, then
// look at the queue, the dramatic viewer and the interface's focus.
struct GestorDramaTest : ::testing::Test {
    CursorMundoPrueba cursor;
    MundoVisores m;
    SupraInterfaz si;
    GestorVisores visores;
    RegistroCamara inicio;
    // SetUp gives a and b a panel, so they can own queued events; ventana and soldado get none and
    // serve as targets.
    Bicho a{"ESPIA"}, b{"ZAPADOR"}, ventana{"VENTANA1"}, soldado{"SOLDADO1"};
    SupraInterfaz* anterior = nullptr;

    void SetUp() override {
        inicio.escenario = 0;
        visores.SetRaiz(&m.raiz);
        ASSERT_EQ(visores.Load(&inicio), 0);
        // The previous global is kept so that TearDown can put it back; the fixture's own
        // interface is destroyed with the fixture.
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &si;
        si.gestorInterfaz = std::make_unique<GestorInterfaz>();
        // The panel is what lets a character's event into the queue: AddEvento for a character
        // without one hands out an id and queues nothing.
        for (Bicho* x : {&a, &b}) {
            auto e = std::make_unique<ElementoInterfaz>();
            std::snprintf(e->nombre, sizeof e->nombre, "CARA %s", x->GetNombreToken());
            e->bicho = x;
            si.gestorInterfaz->elementos.push_back(std::move(e));
        }
        // The plan of an action event depends on the target's type, so the window must be marked
        // as one before any test aims an event at it.
        ventana.tipo = TPB_VENTANA;
        for (Bicho* x : {&a, &b, &ventana, &soldado}) m.mundo.AddBicho(x);
        // A fatal failure here makes gtest skip the test body, so the tests can use Drama()
        // without checking it for null.
        ASSERT_NE(Drama(), nullptr);
        ASSERT_EQ(Drama()->inicializado, 1);
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the viewers are released
        // while the characters, the interface and the root window still exist.
        visores.Libera();
        g_SupraInterfaz = anterior;
    }
    // The viewer manager keeps ownership; the pointer is good until visores releases or replaces
    // its drama manager.
    GestorDrama* Drama() { return visores.drama.get(); }
    ElementoInterfaz* Elemento(Bicho* x) { return si.gestorInterfaz->FindElementoDeBicho(x); }
    // Lists the queued ids from front to back, so an event added at the front comes first in the
    // result.
    std::vector<int32_t> Ids() {
        std::vector<int32_t> r;
        for (const EventoDrama& e : Drama()->GetCola()) r.push_back(e.id);
        return r;
    }
    // Saves through the viewer manager, not the drama manager directly, so the bytes begin with
    // the presence word and flag that SerializaDrama expects when reading. Mode 1 writes and mode
    // 0 reads.
    std::vector<uint8_t> Graba() {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(visores.SerializaDrama(1, &w), 0);
        return BytesEscritos(w);
    }
};

} // namespace

TEST_F(GestorDramaTest, AccionSinElementoDaIdSinEncolar) {
    Bicho sinCara("PERRO");
    // Ids start at 0. This call uses up 0 although the queue stays empty, so the next event, from
    // a character with a panel, gets 1.
    EXPECT_EQ(Drama()->AddEvento(&sinCara, EventoDrama::ACCION, &ventana), 0);
    EXPECT_TRUE(Drama()->GetCola().empty());
    EXPECT_EQ(Drama()->AddEvento(&a, EventoDrama::ACCION, &ventana), 1);
    EXPECT_EQ(Ids(), std::vector<int32_t>{1});
    // Unknown kinds take an id too and queue nothing.
    EXPECT_EQ(Drama()->AddEvento(&b, 9, nullptr), 2);
    EXPECT_EQ(Ids(), std::vector<int32_t>{1});
}

TEST_F(GestorDramaTest, SegundoEventoDelBichoQuitaElPrimeroYUnPlanoNada) {
    PlanoCamara plano;
    const int32_t e1 = Drama()->AddEvento(&a, EventoDrama::ACCION, &ventana);
    const int32_t c1 = Drama()->AddEventoCamara(&a, plano, EventoDrama::CAMARA);
    const int32_t c2 = Drama()->AddEventoCamara(&a, plano, EventoDrama::CAMARA);
    // New events go to the front here: with ids 0, 1 and 2 handed out in order, the queue reads 2,
    // 1, 0. Two camera shots of one character stand side by side.
    EXPECT_EQ(Ids(), (std::vector<int32_t>{c2, c1, e1}));
    // The second entity event of the same character takes id 3 and drives out its earlier one, id
    // 0, though the kinds differ. The camera shots 2 and 1 stay in their order.
    const int32_t e2 = Drama()->AddEvento(&a, EventoDrama::FUERA_DE_VISTA, nullptr);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{e2, c2, c1}));
    // Another kind than 8 is refused without using an id.
    EXPECT_EQ(Drama()->AddEventoCamara(&a, plano, EventoDrama::ACCION), -1);
    EXPECT_EQ(Drama()->AddEventoCamara(&a, plano, EventoDrama::CAMARA), e2 + 1);
}

TEST_F(GestorDramaTest, BichoFueraDeAccionPierdeSuEventoSalvoElDeVista) {
    struct Caso {
        int32_t tipo;
        uint32_t estado;
        // Whether the event is still queued after one Update.
        bool queda;
    };
    const Caso casos[] = {
        {EventoDrama::ACCION, 0x01, false},
        {EventoDrama::OBSERVADO, 0x20, false},
        {EventoDrama::FUERA_DE_VISTA, 0x01, true},
        {EventoDrama::ACCION, 0x02, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.tipo << " state " << c.estado);
        // Init empties the queue, so the sizes checked below count this case's event alone.
        ASSERT_EQ(Drama()->Init(), 0);
        a.flagsEstado = c.estado;
        const int32_t id = Drama()->AddEvento(&a, c.tipo, &ventana);
        // The state does not stop AddEvento from giving an id; it is Update that looks at the
        // character and drops the event. The current id is then -1, the value for no event.
        Drama()->Update();
        EXPECT_EQ(Drama()->GetCola().size(), c.queda ? 1u : 0u);
        EXPECT_EQ(Drama()->GetActual().id, c.queda ? id : -1);
        // The character is shared by the cases, so its state goes back to neutral before the next
        // one.
        a.flagsEstado = 0;
    }
}

TEST_F(GestorDramaTest, EventoDeBichoBorradoSeDescarta) {
    // Held on the heap so that it can be destroyed while its event is still in the queue.
    auto efimero = std::make_unique<Bicho>("EFIMERO");
    // Added first, this event ends up behind the short-lived character's, so Update meets the
    // orphaned event before it reaches this one.
    const int32_t otro = Drama()->AddEvento(&b, EventoDrama::OBSERVADO, &soldado);
    Drama()->AddEvento(efimero.get(), EventoDrama::FUERA_DE_VISTA, nullptr);
    ASSERT_EQ(Drama()->GetCola().size(), 2u);
    // The queued event now refers to a character that no longer exists. Update has to notice this,
    // discard the event and go on to the next in the same call.
    efimero.reset();
    Drama()->Update();
    EXPECT_EQ(Drama()->GetActual().id, otro);
    EXPECT_EQ(Ids(), std::vector<int32_t>{otro});
}

TEST_F(GestorDramaTest, EventoDelSeleccionadoMandaLosDemasAlFinal) {
    struct Caso {
        bool activo;
        bool alFinal;
    };
    for (const Caso c : {Caso{true, true}, Caso{false, false}}) {
        SCOPED_TRACE(c.activo);
        ASSERT_EQ(Drama()->Init(), 0);
        // The active panel decides whose event counts as the selected character's, so it is set
        // before either event is added.
        si.gestorInterfaz->elementoActivo = c.activo ? Elemento(&a) : nullptr;
        const int32_t ea = Drama()->AddEvento(&a, EventoDrama::ACCION, &ventana);
        // This Update makes a's event the current one before b's arrives; the ordering rule is
        // checked against an event already being shown.
        Drama()->Update();
        const int32_t eb = Drama()->AddEvento(&b, EventoDrama::APUNTADO, &ventana);
        // With a selected, b's later event waits behind it, giving ea, eb. With nobody selected,
        // the later event goes in front, giving eb, ea.
        EXPECT_EQ(Ids(), c.alFinal ? (std::vector<int32_t>{ea, eb}) : (std::vector<int32_t>{eb, ea}));
        // The focus follows the selected character's event only.
        EXPECT_EQ(si.focoDrama, c.activo ? 1 : 0);
        // Moves a's event to the front from wherever it is: a real move in the unselected case, no
        // change in the selected one.
        Drama()->AdelantaEvento(&a, EventoDrama::ACCION);
        EXPECT_EQ(Drama()->GetCola().front().id, ea);
    }
}

// The selected character's event takes the mouse: the focus goes on with the kept pointer and the
// focus rectangle cleared, so that the running state asks for free relative movement; an aim
// (kind 4) clips it to the dramatic viewer's rectangle; with the event gone the focus lets go.
TEST_F(GestorDramaTest, ElFocoDelSeleccionadoPideElRatonRelativo) {
    si.gestorInterfaz->elementoActivo = Elemento(&a);
    for (const int32_t tipo : {int32_t(EventoDrama::ACCION), int32_t(EventoDrama::APUNTADO)}) {
        SCOPED_TRACE(tipo);
        ASSERT_EQ(Drama()->Init(), 0);
        si.DesactivaFocoDrama();
        // Values other than zero, so that the checks after Update can tell that the kept pointer
        // was really cleared.
        si.posRaton[0] = 5, si.posRaton[1] = 6;
        // Starting at 1 shows that an action clears the rectangle, whereas an aim must end with it
        // set.
        si.rectFoco = 1;
        const int32_t id = Drama()->AddEvento(&a, tipo, &ventana);
        Drama()->Update();
        EXPECT_EQ(si.focoDrama, 1);
        EXPECT_EQ(si.posRaton[0], 0);
        EXPECT_EQ(si.posRaton[1], 0);
        EXPECT_EQ(si.rectFoco, tipo == EventoDrama::APUNTADO ? 1 : 0);
        Drama()->RemoveEvento(id);
        // Removing the event alone is not what the test relies on: the focus is checked after the
        // Update that follows.
        Drama()->Update();
        EXPECT_EQ(si.focoDrama, 0);
        EXPECT_EQ(si.rectFoco, 0);
    }
}

TEST_F(GestorDramaTest, QuitarElEventoMostradoCierraLaVistaAlSiguienteUpdate) {
    const int32_t id = Drama()->AddEvento(&a, EventoDrama::OBSERVADO, &soldado);
    Drama()->Update();
    ASSERT_NE(visores.GetVisorDramatico(), nullptr);
    EXPECT_EQ(Drama()->infoMostrada, 1);
    // Bit 2 of flagsFlash marks the observed target while its information is shown; the test reads
    // that bit alone, whatever else the field holds.
    EXPECT_NE(soldado.flagsFlash & 2u, 0u);
    // Removal acts in two steps. The current event, the information and the target's flash go at
    // once, while the viewer stays open until the next Update closes it.
    Drama()->RemoveEvento(id);
    // Nothing is current any more, so this call with -1 must leave the state exactly as the
    // following checks expect.
    Drama()->RemoveEvento(-1);
    EXPECT_EQ(Drama()->GetActual().id, -1);
    EXPECT_EQ(Drama()->infoMostrada, 0);
    EXPECT_EQ(soldado.flagsFlash & 2u, 0u);
    EXPECT_NE(visores.GetVisorDramatico(), nullptr);
    Drama()->Update();
    EXPECT_EQ(visores.GetVisorDramatico(), nullptr);
    EXPECT_EQ(Drama()->vistaActiva, 0);
}

TEST_F(GestorDramaTest, ColaVaciaSeGrabaConCuentaCeroYCierre) {
    const std::vector<uint8_t> d = Graba();
    // Presence word, flag, "GEST", flag, two empty events (head, marks, position and camera: 53 bytes each), count 0,
    // the values (14 bytes) and "GEST".
    ASSERT_EQ(d.size(), 4u + 1 + 4 + 1 + 2 * 53 + 4 + 14 + 4);
    EXPECT_EQ(d[0], 1);
    // The opening mark sits at offset 5, after the 4-byte presence word and the 1-byte flag.
    EXPECT_EQ(std::memcmp(d.data() + 5, "GEST", 4), 0);
    // The count is found from the end: 4 bytes of count, 14 of values and 4 of mark make 22, which
    // puts it at offset 116.
    EXPECT_EQ(std::memcmp(d.data() + d.size() - 22, "\0\0\0\0", 4), 0);
    EXPECT_EQ(std::memcmp(d.data() + d.size() - 4, "GEST", 4), 0);
}

TEST_F(GestorDramaTest, GrabadoDuranteUnaObservacionVuelveConVentanaYFlash) {
    PlanoCamara plano;
    plano.pos[0] = 12.5f;
    plano.zoom = 2.0f;
    Drama()->AddEventoCamara(&b, plano, EventoDrama::CAMARA);
    Drama()->AddEvento(&b, EventoDrama::ACCION, &ventana);
    // Added last, the observation goes to the front and becomes current; the camera shot, added
    // first, is at the back. The load checks below rely on both positions.
    const int32_t id = Drama()->AddEvento(&a, EventoDrama::OBSERVADO, &soldado);
    Drama()->Update();
    const std::vector<uint8_t> d = Graba();
    // Cleared after saving, so that the flash seen further down can come from the load alone.
    soldado.flagsFlash = 0;

    GestorVisores otro;
    // The root is set before loading because the restored information window has to be hung from
    // it.
    otro.SetRaiz(&m.raiz);
    ASSERT_EQ(otro.SerializaDrama(0, Lector(d).get()), 0);
    GestorDrama* g = otro.drama.get();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetActual().id, id);
    // The target comes back as the very same object, not a copy: the loaded event is tied again to
    // the living character.
    EXPECT_EQ(g->GetActual().GetObjetivo(), &soldado);
    EXPECT_EQ(g->GetCola().size(), 3u);
    EXPECT_EQ(g->GetCola().back().plano.zoom, 2.0f);
    EXPECT_EQ(g->GetCola().front().elemento, Elemento(&a));
    ASSERT_NE(g->GetVentanaInfo(), nullptr);
    EXPECT_EQ(g->GetVentanaInfo()->padre, &m.raiz);
    EXPECT_EQ(g->GetVentanaInfo()->bicho, &soldado);
    EXPECT_NE(soldado.flagsFlash & 2u, 0u);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(otro.SerializaDrama(1, &w), 0);
    // Saving the loaded manager must give the same bytes, which also covers the fields that have
    // no check of their own here.
    EXPECT_EQ(BytesEscritos(w), d);
    otro.Libera();
}

TEST_F(GestorDramaTest, PartesDanadasSeRechazan) {
    Drama()->AddEvento(&a, EventoDrama::OBSERVADO, &soldado);
    const std::vector<uint8_t> bien = Graba();
    // Offset of the event count: presence word, flag, mark and flag take 10 bytes and the two
    // events 106, so the count starts at 116.
    const size_t cuenta = 4 + 1 + 4 + 1 + 2 * 53;
    struct Caso {
        const char* nombre;
        size_t corte;
        // Offset of the byte to overwrite; 0 means that the data is only cut and no byte is
        // changed.
        size_t pos;
        uint8_t valor;
    };
    const Caso casos[] = {
        {"cut in an event", 30, 0, 0},
        {"cut before the closing mark", bien.size() - 2, 0, 0},
        {"lying count", bien.size(), cuenta + 3, 0x7f},
        {"negative count", bien.size(), cuenta + 3, 0x80},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Keeps the first corte bytes; the count cases pass the full size, so nothing but the
        // patched byte differs from a good save.
        std::vector<uint8_t> d(bien.begin(), bien.begin() + c.corte);
        // One event is queued, so the count is 1, and cuenta + 3 is its highest byte. Writing 0x7f
        // there gives 0x7f000001, far more events than the data holds; 0x80 sets the sign bit and
        // makes it negative.
        if (c.pos) d[c.pos] = c.valor;
        GestorVisores otro;
        EXPECT_EQ(otro.SerializaDrama(0, Lector(d).get()), 1);
        // After a failed load the drama manager exists but stays uninitialised and without an
        // information window, so nothing half read is shown.
        ASSERT_NE(otro.drama, nullptr);
        EXPECT_EQ(otro.drama->inicializado, 0);
        EXPECT_EQ(otro.drama->GetVentanaInfo(), nullptr);
    }
}

TEST_F(GestorDramaTest, PersonajeFueraDeVistaBuscaUnaVistaDespejada) {
    // Scenario 0's sector: three squares in a row, the last a wall 500 high. The character stands
    // on the middle one turned so that the first choice of view (heading + 90) looks at the wall.
    auto t = CargaFuenteSector("V 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                               "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                               "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                               "POLIGONO 2 3 7 6 ALTURA 500 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    a.poligono = t->GetSector(0)->GetPoligono(1);
    a.escenario = 0;
    a.pos[0] = 150, a.pos[1] = 50, a.pos[2] = 0;
    // A full circle is 2^32, so this is 270 degrees; adding 90 wraps round to turn 0, the first
    // choice that must be blocked.
    a.angulo = 0xC0000000u;
    const PosMundo pos{150, 50, 0, a.poligono};
    // Checks the setting itself: if turn 0 at tilt 45 were clear, the search for another view
    // would never be tested.
    ASSERT_FALSE(TestPuntoSector(pos, 0, GradosABinario(45)));
    // The viewer may report a negative turn and fmod keeps the sign, so 360 is added first: -120
    // becomes 240.
    auto Giro = [&] { return std::fmod(visores.GetVisorDramatico()->GetGiroGrados() + 360.0f, 360.0f); };

    // Outdoors: the scenario's camera placements, the last that sees first (240 degrees, 40 up).
    Drama()->AddEvento(&a, EventoDrama::FUERA_DE_VISTA, nullptr);
    Drama()->Update();
    ASSERT_NE(visores.GetVisorDramatico(), nullptr);
    EXPECT_NEAR(Giro(), 240.0f, 0.01f);
    EXPECT_NEAR(visores.GetVisorDramatico()->GetInclinacionGrados(), 40.0f, 0.01f);
    Drama()->RemoveEvento(-1);
    // This Update closes the outdoor view, so the indoor event has to choose its view afresh.
    Drama()->Update();

    // Indoors (subjective camera): a turn found around the first choice, the tilt kept.
    m.escenarios[0].flags = 1;
    Drama()->AddEvento(&a, EventoDrama::FUERA_DE_VISTA, nullptr);
    Drama()->Update();
    ASSERT_NE(visores.GetVisorDramatico(), nullptr);
    EXPECT_NEAR(visores.GetVisorDramatico()->GetInclinacionGrados(), 45.0f, 0.01f);
    // Both ends are excluded because turn 0 could also come back as a value just under 360.
    EXPECT_TRUE(Giro() > 1.0f && Giro() < 359.0f) << "not the first choice, turn 0";
    // The turn found is tested with the same sight check that refused the first choice.
    EXPECT_TRUE(TestPuntoSector(pos, GradosABinario(Giro()), GradosABinario(45)));
}

// A camera shot of a character is taken where it stands, with the main viewer's camera; only
// entity events count as holding the character.
TEST_F(GestorDramaTest, PlanoDelPersonajeYEventosQueLoTienen) {
    Visor* principal = visores.GetVisorPrincipal();
    ASSERT_NE(principal, nullptr);
    EstadoCamaraVisor camara;
    principal->GetEstadoCamara(camara);
    a.pos[0] = 11.0f, a.pos[1] = 22.0f, a.pos[2] = 33.0f;
    const int32_t id = Drama()->AddEventoCamaraBicho(&a);
    ASSERT_GE(id, 0);
    ASSERT_EQ(Drama()->GetCola().size(), 1u);
    // A reference into the queue, so it is read before the next AddEvento changes the queue.
    const EventoDrama& plano = Drama()->GetCola().front();
    EXPECT_EQ(plano.tipo, EventoDrama::CAMARA);
    EXPECT_FLOAT_EQ(plano.plano.pos[0], 11.0f);
    EXPECT_FLOAT_EQ(plano.plano.pos[2], 33.0f);
    EXPECT_EQ(plano.plano.giro, uint32_t(camara.giro));
    EXPECT_EQ(plano.plano.inclinacion, uint32_t(camara.inclinacion));
    EXPECT_FLOAT_EQ(plano.plano.zoom, camara.zoom);
    // The character's camera shot is in the queue at this point, yet it does not count as holding
    // the character.
    EXPECT_FALSE(Drama()->HasBicho(&a));
    EXPECT_EQ(Drama()->AddEventoCamaraBicho(nullptr), -1);
    Drama()->AddEvento(&a, EventoDrama::FUERA_DE_VISTA, nullptr);
    EXPECT_TRUE(Drama()->HasBicho(&a));
    EXPECT_FALSE(Drama()->HasBicho(&b));
    EXPECT_FALSE(Drama()->HasBicho(nullptr));
}

// An action event's view takes the player's offsets: the event's panel's, which may turn either way;
// under the pad interface the panel's are not used.
TEST_F(GestorDramaTest, LaVistaDeUnaAccionSumaLosDesviosDelJugador) {
    auto t = CargaFuenteSector("V 0 0\nV 100 0\nV 0 100\nV 100 100\nPOLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    // The view stands on the window's passage record.
    DatosVentana paso;
    paso.poligono = t->GetSector(0)->GetPoligono(0);
    paso.pos[0] = 50, paso.pos[1] = 50;
    // The record is a local of this test while the window belongs to the fixture, so the link is
    // cleared at the end.
    ventana.datosTipo = &paso;
    ventana.angulo = 0;
    Bicho tirador("TIRADOR");
    m.mundo.AddBicho(&tirador);
    auto panel = std::make_unique<PanelMiradaDrama>();
    std::snprintf(panel->nombre, sizeof panel->nombre, "CARA TIRADOR");
    panel->bicho = &tirador;
    // The list takes ownership of the panel below; this plain pointer lets each case change the
    // offsets afterwards.
    PanelMiradaDrama* mirada = panel.get();
    si.gestorInterfaz->elementos.push_back(std::move(panel));
    ParametrosGlobales parametros;
    ParametrosGlobales* anteriores = g_ParametrosGlobales;
    g_ParametrosGlobales = &parametros;
    auto Giro = [&] { return std::fmod(visores.GetVisorDramatico()->GetGiroGrados() + 360.0f, 360.0f); };
    struct Caso {
        bool consola;
        float giro, inclinacion;    // the panel's offsets, degrees
        float giroVista, inclVista; // what the view shows
    };
    // A window seen from inside: turn 270, tilt 10.
    const Caso casos[] = {
        {false, 0.0f, 0.0f, 270.0f, 10.0f},
        {false, -10.0f, 6.0f, 260.0f, 16.0f},
        {false, 20.0f, -4.0f, 290.0f, 6.0f},
        {true, 20.0f, -4.0f, 270.0f, 10.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.consola << " " << c.giro << " " << c.inclinacion);
        ASSERT_EQ(Drama()->Init(), 0);
        parametros.interfazConsolas = c.consola;
        // The cast to a signed type keeps a left turn negative: -10 degrees must take the view
        // from 270 to 260, not add 350 as a separate large turn.
        mirada->giro = int32_t(GradosABinario(c.giro));
        mirada->inclinacion = int32_t(GradosABinario(c.inclinacion));
        Drama()->AddEvento(&tirador, EventoDrama::ACCION, &ventana);
        Drama()->Update();
        ASSERT_NE(visores.GetVisorDramatico(), nullptr);
        EXPECT_NEAR(Giro(), c.giroVista, 0.01f);
        // Tilt adds up like the turn: 10 + 6 gives 16 and 10 - 4 gives 6, while the pad case stays
        // at 10 in spite of its offset.
        EXPECT_NEAR(visores.GetVisorDramatico()->GetInclinacionGrados(), c.inclVista, 0.01f);
        Drama()->RemoveEvento(-1);
        Drama()->Init();
        // With the queue empty, Update closes the viewer, so the next case opens a new one with
        // its own offsets.
        Drama()->Update();
    }
    // The global points to a local of this test and must be put back before that local goes.
    g_ParametrosGlobales = anteriores;
    ventana.datosTipo = nullptr;
}

// The plan of an action event by its target: a passage's record, what a rolled-up ladder or a hook
// hangs from, the ladder an access leads to; a target without one opens no dramatic view.
TEST_F(GestorDramaTest, PlanDeLaAccionSegunElObjetivo) {
    auto t = CargaFuenteSector("V 0 0\nV 100 0\nV 0 100\nV 100 100\nPOLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    PoligonoSuelo* suelo = t->GetSector(0)->GetPoligono(0);
    auto Grados = [](float g) { return GradosABinario(g); };

    // The window's record stands apart from its entity, turned 30 degrees; the entity 100.
    DatosVentana dv;
    // Record and entity differ in place and angle, so the expected numbers reveal which was used:
    // 10, 20 at turn 300 for the record, 90, 90 at turn 10 for the entity.
    dv.poligono = suelo, dv.pos[0] = 10, dv.pos[1] = 20, dv.pos[2] = 5, dv.angulo = Grados(30);
    ventana.datosTipo = &dv, ventana.angulo = Grados(100);
    ventana.pos[0] = 90, ventana.pos[1] = 90, ventana.poligono = suelo;
    Bicho puerta("PUERTA1"), escala("ESCALA1"), enrollable("ESCALA2"), sabana("SABANA1"), acceso("ACCESO1"),
        gancho("GANCHO1"), otro("CAJA1");
    DatosPuerta dp;
    dp.poligono = suelo, dp.pos[0] = 30, dp.pos[1] = 40, dp.angulo = Grados(45);
    puerta.tipo = TPB_PUERTA, puerta.datosTipo = &dp;
    RegistroEscala re;
    re.puntoAbajo[0] = 60, re.puntoAbajo[1] = 70, re.puntoAbajo[2] = 2, re.poligonoAbajo = suelo, re.altura = 300;
    // Publica follows the filling of the fields; the cases that later change a hanging or hook
    // mark call it again for the same reason.
    re.Publica();
    escala.tipo = TPB_ESCALA, escala.datosTipo = re.GetDatos(), escala.angulo = Grados(200);
    RegistroEscala rEnrollable, rSabana;
    rEnrollable.bichoVentana = rSabana.bichoVentana = &ventana;
    rEnrollable.Publica(), rSabana.Publica();
    enrollable.tipo = TPB_ESCALA_ENROLLABLE, enrollable.datosTipo = rEnrollable.GetDatos();
    sabana.tipo = TPB_ESCALA_SABANA, sabana.datosTipo = rSabana.GetDatos();
    DatosEspecificos dAcceso;
    dAcceso.SetObjeto(&escala);
    acceso.tipo = TPB_ACCESOESCALA, acceso.datosTipo = &dAcceso;
    RegistroGancho rg;
    rg.ventana = &ventana;
    rg.Publica();
    gancho.tipo = TPB_GANCHO, gancho.datosTipo = &rg;
    otro.tipo = TPB_TABACO, otro.pos[0] = 50, otro.poligono = suelo;
    for (Bicho* x : {&puerta, &escala, &enrollable, &sabana, &acceso, &gancho, &otro}) m.mundo.AddBicho(x);
    a.angulo = Grados(20);

    struct Caso {
        const char* nombre;
        // Runs before the event is added. Its changes last into the later cases, so the order of
        // the table matters: the window loses its record after the cases that need it.
        std::function<void()> prepara;
        Bicho* objetivo;
        int32_t tipo;
        bool abre;
        // Expected point and view in degrees. For passages seen level, the point is 60 above the
        // base and the turn is the angle plus 270: the ladder gives 2 + 60 = 62 and 200 + 270 =
        // 470, that is 110. From the access it is 2 + 300 = 302 and 200 + 90 = 290.
        float x, y, z, giro, inclinacion;
        int32_t overlay;
    };
    const Caso casos[] = {
        {"window: its record, from inside", [] {}, &ventana, EventoDrama::ACCION, true, 10, 20, 65, 300, 10, 0},
        {"window through binoculars: the record's angle, the watcher's heading less the window's", [] {}, &ventana,
         EventoDrama::VENTANA_PRISMATICOS, true, 10, 20, 65, 40, 5, 1},
        {"door: its record", [] {}, &puerta, EventoDrama::APUNTADO, true, 30, 40, 60, 315, 10, 0},
        {"ladder: its access point and heading", [] {}, &escala, EventoDrama::ACCION, true, 60, 70, 62, 110, 10, 0},
        {"rolled-up ladder not hung", [] {}, &enrollable, EventoDrama::ACCION, false, 0, 0, 0, 0, 0, 0},
        {"rolled-up ladder hung from the window: the window entity",
         [&] { rEnrollable.colgadaDeVentana = 1, rEnrollable.Publica(); }, &enrollable, EventoDrama::ACCION, true, 90,
         90, 60, 10, 10, 0},
        {"sheet ladder hung from the window", [&] { rSabana.colgadaDeVentana = 1, rSabana.Publica(); }, &sabana,
         EventoDrama::ACCION, true, 90, 90, 60, 10, 10, 0},
        {"ladder access: above its ladder, looking down", [] {}, &acceso, EventoDrama::ACCION, true, 60, 70, 302, 290,
         90, 0},
        {"hook not in use", [] {}, &gancho, EventoDrama::ACCION, false, 0, 0, 0, 0, 0, 0},
        {"hook on the window", [&] { rg.enVentana = 1, rg.Publica(); }, &gancho, EventoDrama::ACCION, true, 90, 90, 60,
         10, 10, 0},
        {"window without a record", [&] { ventana.datosTipo = nullptr; }, &ventana, EventoDrama::ACCION, false, 0, 0, 0,
         0, 0, 0},
        {"not a passage", [] {}, &otro, EventoDrama::ACCION, false, 0, 0, 0, 0, 0, 0},
        {"no target", [] {}, nullptr, EventoDrama::ACCION, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        ASSERT_EQ(Drama()->Init(), 0);
        const int32_t id = Drama()->AddEvento(&a, c.tipo, c.objetivo);
        ASSERT_GE(id, 0);
        Drama()->Update();
        Visor* d = visores.GetVisorDramatico();
        ASSERT_EQ(d != nullptr, c.abre);
        EXPECT_EQ(Drama()->GetActual().id, id) << "the event stays current without a plan";
        if (d) {
            EXPECT_EQ(d->escenario, 0);
            // Adding two full turns before fmod brings a turn down to -720 into the range 0 to
            // 360, to match the table.
            EXPECT_NEAR(std::fmod(d->GetGiroGrados() + 720.0f, 360.0f), c.giro, 0.01f);
            EXPECT_NEAR(d->GetInclinacionGrados(), c.inclinacion, 0.01f);
            EXPECT_EQ(visores.overlayDramatica, c.overlay);
            // The plan's point stands at the middle of the view.
            ASSERT_NE(d->vista, nullptr);
            Vec2 punto;
            // Projects the expected world point with the view's own projection; landing within
            // half a pixel of the centre proves the plan's position without reading it directly.
            d->vista->proyeccion.Proyecta(punto, Vec3{c.x, c.y, c.z});
            float centro[2];
            d->GetCentroVista(centro);
            EXPECT_NEAR(punto.x, centro[0], 0.5f);
            EXPECT_NEAR(punto.y, centro[1], 0.5f);
        }
        Drama()->RemoveEvento(id);
        Drama()->Update();
        // Holds for every case, including those that opened no view, so none leaves a viewer
        // behind for the next.
        EXPECT_EQ(visores.GetVisorDramatico(), nullptr);
    }
    // The record and the sector are locals of this test, so the fixture's window must not keep
    // pointing at them.
    ventana.datosTipo = nullptr;
    ventana.poligono = nullptr;
}
