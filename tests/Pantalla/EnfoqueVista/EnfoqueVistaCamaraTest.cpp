// Focusing the main viewer: the panel gate, the clear-view searches and the placement choices.
#include "Juego/Geometria/SectoresFuente.h"
#include "Pantalla/SupraInterfaz/CursorMundoPrueba.h"
#include "Pantalla/SupraInterfaz/VisoresPrueba.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/DatosAcceso.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/PickVisor.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Sonido/EventoInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Angles are unsigned fractions of a turn, 2^32 being 360 degrees, so sums wrap by themselves.
// This one is 360 / 128, about 2.8 degrees; 0x40000000, used further down, is a quarter turn.
constexpr uint32_t kBajo = 0x02000000u;    // a few degrees up
constexpr uint32_t k60 = 0x2AAAAAAAu;      // +60 degrees: clear of the wall
constexpr uint32_t kMenos60 = 0xD5555556u; // -60 degrees: clear too

// Sector 0: three squares in a row, the last a wall 500 high, so looking low from the middle one
// along +x is blocked. Sector 1: one open square.
std::unique_ptr<TablaSectores> DosSectores() {
    // Vertices 0 to 3 lie on y = 0 and 4 to 7 on y = 100. From the middle of square 1, at (150,
    // 50), a ray along +x meets the 500 high square at x = 200, where at 2.8 degrees it has risen
    // only about 2.5. At 60 degrees it reaches y = 100 at about x = 179 and leaves the map before
    // the wall.
    const auto muro = BytesSector("V 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                                  "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 2 3 7 6 ALTURA 500 FLAGS TRANSITABLE\n");
    const auto llano = BytesSector("V 0 0\nV 100 0\nV 0 100\nV 100 100\nPOLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
    CargadorSectores c;
    // The slots 0 and 1 become the scenario numbers used in the tests. A failure in any step gives
    // null, which SetUp asserts on.
    if (c.Init(2) != 0 || c.LoadSECDatos("DATA\\MURO.SEC", muro.data(), muro.size(), 0) != 0 ||
        c.LoadSECDatos("DATA\\LLANO.SEC", llano.data(), llano.size(), 1) != 0)
        return nullptr;
    c.Finaliza(c.GetTabla());
    // The finished table passes to the caller, so it outlives the loader.
    return c.SacaTabla();
}

// Sets up a main viewer on scenario 0, an interface with one panel element for each of two
// characters plus a MULTIPLE panel, and a two-sector map. Both characters stand in scenario 1, so
// a focus that takes effect shows as the viewer changing scenario, and one that is refused leaves
// it on 0. The tests read the outcome from the viewer's scenario and turn.
class EnfoqueCamara : public ::testing::Test {
protected:
    void SetUp() override {
        sectores = DosSectores();
        ASSERT_TRUE(sectores);
        si.gestorVisores = std::make_unique<GestorVisores>();
        si.gestorVisores->SetRaiz(&m.raiz);
        inicio.escenario = 0;
        ASSERT_EQ(si.gestorVisores->Load(&inicio), 0);
        ASSERT_NE(Principal(), nullptr);
        // The focus functions take no interface as an argument, so they reach this one through the
        // global. TearDown puts the old one back.
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &si;
        si.gestorInterfaz = std::make_unique<GestorInterfaz>();
        // The order fixes the indices the tests use: element 0 shows a, element 1 shows b, and the
        // MULTIPLE panel comes after them.
        for (Bicho* x : {&a, &b}) {
            auto e = std::make_unique<ElementoInterfaz>();
            e->bicho = x;
            si.gestorInterfaz->elementos.push_back(std::move(e));
        }
        auto multiple = std::make_unique<PanelMultiple>();
        // The raw pointer is taken before the move. From then on elementos owns the panel, and
        // panelMultiple is valid only as long as the element stays in that list.
        si.gestorInterfaz->panelMultiple = multiple.get();
        si.gestorInterfaz->elementos.push_back(std::move(multiple));
        si.gestorInterfaz->elementoActivo = Elemento(0);
        Coloca(a, 1, 50, 50);
        Coloca(b, 1, 20, 20);
    }
    void TearDown() override {
        // The viewers are released while the interface is still installed and the world they were
        // attached to is still alive.
        si.gestorVisores->Libera();
        g_SupraInterfaz = anterior;
    }
    Visor* Principal() { return si.gestorVisores->GetVisorPrincipal(); }
    ElementoInterfaz* Elemento(int i) { return si.gestorInterfaz->elementos[size_t(i)].get(); }
    PanelMultiple* Multiple() { return si.gestorInterfaz->panelMultiple; }
    PoligonoSuelo* Poligono(int sector, int i) { return sectores->GetSector(sector)->GetPoligono(i); }
    // Uses the sector's first square, so the coordinates have to lie between 0 and 100. The
    // polygon, the scenario and the position are set together because they must agree.
    void Coloca(Bicho& x, int sector, float px, float py) {
        x.poligono = Poligono(sector, 0);
        x.escenario = sector;
        x.pos[0] = px, x.pos[1] = py, x.pos[2] = 0;
    }
    // Gives every camera of a scenario its turn, all with the same low tilt. The list must have
    // one entry for each placement in the scene, and its order matters, since the placement search
    // depends on it.
    void Camaras(int escenario, std::initializer_list<uint32_t> giros) {
        GEEscena& e = *m.escenarios[escenario].escena;
        ASSERT_EQ(giros.size(), e.numPuntosVista);
        int i = 0;
        for (uint32_t g : giros) e.camaras[i++].SetAngulos(g, kBajo, Vec2{});
    }
    // Folds the turn into 0 to 360 for comparison: -120 becomes 240, and 20 goes to 380 and back
    // to 20.
    float GiroPrincipal() { return std::fmod(Principal()->GetGiroGrados() + 360.0f, 360.0f); }

    CursorMundoPrueba cursor;
    MundoVisores m;
    std::unique_ptr<TablaSectores> sectores;
    SupraInterfaz si;
    RegistroCamara inicio;
    SupraInterfaz* anterior = nullptr;
    Bicho a{"ESPIA"}, b{"ZAPADOR"};
};

// With a character's own panel active, only that character passes. GetVisorSiguiendo looks at the
// active element, whereas FindVisorBicho goes on to the others, which is why they differ for b.
TEST_F(EnfoqueCamara, PuertaDelPanel) {
    EXPECT_FALSE(PuedeVerseEnVisor(nullptr));
    EXPECT_TRUE(PuedeVerseEnVisor(&a)) << "the current panel shows it";
    EXPECT_FALSE(PuedeVerseEnVisor(&b)) << "another character's panel";
    EXPECT_EQ(GetVisorSiguiendo(&a), Elemento(0));
    EXPECT_EQ(GetVisorSiguiendo(&b), nullptr);
    EXPECT_EQ(FindVisorBicho(&b), Elemento(1)) << "falls back to any element that shows it";

    si.gestorInterfaz->elementoActivo = Multiple();
    EXPECT_FALSE(PuedeVerseEnVisor(&a)) << "not listed in the MULTIPLE panel";
    // Nothing is selected yet, so the first listed character asked about passes and becomes the
    // selection. The order of the calls matters: b is asked first, and from then on a is refused
    // although it is listed too.
    Multiple()->entradas = {&a, &b};
    EXPECT_TRUE(PuedeVerseEnVisor(&b));
    EXPECT_EQ(Multiple()->GetSeleccion(), &b) << "selected on the way";
    EXPECT_EQ(Multiple()->escenarioSeleccion, 1);
    EXPECT_FALSE(PuedeVerseEnVisor(&a)) << "another one is selected";
    EXPECT_TRUE(PuedeVerseEnVisor(&b));
}

TEST_F(EnfoqueCamara, BusquedaEnLasColocacionesDelEscenario) {
    const PosMundo ojo{150, 50, 10, Poligono(0, 1)};
    // Preconditions of the table: turn 0 is blocked by the wall and both 60 degree turns are
    // clear. If the map changed, the cases below would no longer mean what their names say.
    ASSERT_FALSE(TestPuntoSector(ojo, 0, kBajo));
    ASSERT_TRUE(TestPuntoSector(ojo, k60, kBajo));
    ASSERT_TRUE(TestPuntoSector(ojo, kMenos60, kBajo));
    struct Caso {
        const char* nombre;
        std::initializer_list<uint32_t> giros;
        uint32_t esperado;
    };
    // The placements are tried from the last towards the first, and the first one is not used even
    // when it is the only clear one. That is why {k60, 0, 0, 0} leaves the angles as they were.
    const Caso casos[] = {
        {"from the last: the later of two that pass", {0, k60, kMenos60, 0}, kMenos60},
        {"only the second passes", {0, k60, 0, 0}, k60},
        {"only the first passes: unchanged", {k60, 0, 0, 0}, 7},
        {"none passes: unchanged", {0, 0, 0, 0}, 7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Camaras(0, c.giros);
        // 7 and 9 are marker values. A search that finds nothing must leave both angles alone, and
        // one that succeeds must replace both.
        uint32_t a1 = 7, a2 = 9;
        BuscaPuntoVistaRuta(ojo, a1, a2);
        EXPECT_EQ(a1, c.esperado);
        EXPECT_EQ(a2, c.esperado == 7 ? 9u : kBajo);
    }
    uint32_t a1 = 7, a2 = 9;
    BuscaPuntoVistaRuta(PosMundo{150, 50, 10, nullptr}, a1, a2);
    EXPECT_EQ(a1, 7u) << "no scenario, no placements";
}

TEST_F(EnfoqueCamara, BusquedaEnLosAngulosFijados) {
    const PosMundo ojo{150, 50, 10, Poligono(0, 1)};
    const float bajo = BinarioAGrados(kBajo);
    struct Caso {
        const char* nombre;
        std::vector<PresetCamara> presets;
        float esperado; // degrees; -1 unchanged
    };
    // Unlike the placement search, this one runs forwards: 60 wins over 300 although both are
    // clear. When none is clear it still answers with the first preset, and only an empty list
    // leaves the angles unchanged.
    const Caso casos[] = {
        {"the first that passes", {{0, bajo}, {60, bajo}, {300, bajo}}, 60},
        {"none passes: the first", {{0, bajo}, {10, bajo}}, 0},
        {"no presets: unchanged", {}, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m.escenarios[0].camaras = c.presets;
        uint32_t a1 = 7, a2 = 9;
        BuscaPuntoVistaRed(ojo, a1, a2);
        if (c.esperado < 0) {
            EXPECT_EQ(a1, 7u);
            EXPECT_EQ(a2, 9u);
        } else {
            EXPECT_EQ(a1, GradosABinario(c.esperado));
            // The tilt has gone from binary to degrees and back, so it is compared with a
            // tolerance.
            EXPECT_NEAR(BinarioAGrados(a2), bajo, 0.01f);
        }
    }
}

TEST_F(EnfoqueCamara, OjoEnOtroEscenarioCambiaPrimero) {
    const float objetivo[3] = {60, 60, 0};
    const PosMundo ojo{50, 50, 10, Poligono(1, 0)};
    struct Caso {
        const char* nombre;
        bool mirando, arco, directo;
    };
    const Caso casos[] = {
        {"direct placement", true, false, true},
        {"plain placement", false, false, false},
        {"looking at the target", true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case leaves the viewer on scenario 1, so it is put back on 0 to make the next
        // change visible.
        Principal()->Open(0, objetivo);
        ASSERT_EQ(Principal()->escenario, 0);
        EnfocaVista(objetivo, ojo, 0, 0x40000000u, nullptr, c.mirando, c.arco, c.directo, 0);
        EXPECT_EQ(Principal()->escenario, 1);
    }
}

// With the arc check on, the heading is compared with the requested turn. A quarter turn ahead of
// it keeps the 10 degrees asked for, while three quarters ahead starts the placement search, which
// takes the last camera, at 240.
TEST_F(EnfoqueCamara, ArcoDelRumboSalvoConCamaraSubjetiva) {
    // Scenario 1's cameras: the last turned 240 degrees; every one sees from the open square.
    Camaras(1, {0, GradosABinario(80), GradosABinario(160), GradosABinario(240)});
    // and a preset at 200 degrees that a subjective-camera search would take.
    m.escenarios[1].camaras = {{200, 40}};
    const float objetivo[3] = {60, 60, 0};
    const PosMundo ojo{50, 50, 10, Poligono(1, 0)};
    const uint32_t pedido = GradosABinario(10);
    struct Caso {
        const char* nombre;
        uint32_t flags;
        uint32_t rumbo;
        float giro;
    };
    const Caso casos[] = {
        {"heading away from the camera: as asked", 0, pedido + 0x40000000u, 10},
        {"heading towards it: a placement is searched", 0, pedido + 0xC0000000u, 240},
        {"subjective camera: no arc check", 1, pedido + 0xC0000000u, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Flag 1 marks a subjective-camera scenario. There the same unfavourable heading is
        // accepted, and the turn stays at 10 rather than going to the camera's 240 or the preset's
        // 200.
        m.escenarios[1].flags = c.flags;
        EnfocaVista(objetivo, ojo, pedido, c.rumbo, nullptr, false, true, false, 0);
        EXPECT_EQ(Principal()->escenario, 1);
        EXPECT_NEAR(GiroPrincipal(), c.giro, 0.01f);
    }
}

// The refused character comes first, while the viewer is still on scenario 0. In the other order
// the viewer would already be on 1, and its scenario could not show that nothing happened.
TEST_F(EnfoqueCamara, EnfocarSoloAlDelPanel) {
    EnfocaBicho(&b);
    EXPECT_EQ(Principal()->escenario, 0) << "not the character the panel shows: nothing";
    EnfocaBicho(&a);
    EXPECT_EQ(Principal()->escenario, 1) << "the shown one is brought to the screen";
    EXPECT_TRUE(IsBichoEnEscenarioVisor(&a));
    EXPECT_FALSE(IsBichoEnEscenarioVisor(nullptr));
}

TEST_F(EnfoqueCamara, BichoFueraDeVistaTomaLosAngulosGuardados) {
    // Scenario 1's cameras end at 240 degrees: the search's answer on open ground.
    Camaras(1, {0, GradosABinario(80), GradosABinario(160), GradosABinario(240)});
    struct Caso {
        const char* nombre;
        int32_t guardado;
        bool angulosElemento;
        float giro;
    };
    // The cases follow the order of precedence. In the first one both sources are available and
    // the stored scenario, equal to the character's 1, wins, so the turn stays at 20. With 0
    // stored, the element's 100 is used; with neither, the search takes the last camera's 240.
    const Caso casos[] = {
        {"the stored scenario is the character's: the current angles", 1, true, 20},
        {"the element's angles", 0, true, 100},
        {"neither: the search", -1, false, 240},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const float centro[3] = {10, 10, 0};
        // The last two arguments are the tilt and then the turn, in degrees: 40 up and turned 20.
        Principal()->Open(0, centro, -1, 40.0f, 20.0f);
        ASSERT_NEAR(GiroPrincipal(), 20.0f, 0.01f);
        Elemento(0)->hayAngulos = c.angulosElemento;
        Elemento(0)->angulos[0] = 100, Elemento(0)->angulos[1] = 30;
        EnfocaBichoEscenario(&a, c.guardado);
        EXPECT_EQ(Principal()->escenario, 1);
        EXPECT_NEAR(GiroPrincipal(), c.giro, 0.01f);
    }
}

// Entities in passages: a window, a door, a ladder with its access and a hook.
class EnfoquePasos : public EnfoqueCamara {
protected:
    void SetUp() override {
        // The base has to run first, because the records below point into the sector table it
        // builds.
        EnfoqueCamara::SetUp();
        ventana.tipo = TPB_VENTANA, ventana.datosTipo = &dv;
        dv.pos[0] = 30, dv.pos[1] = 30, dv.pos[2] = 10, dv.poligono = Poligono(1, 0);
        dv.angulo = GradosABinario(300);
        puerta.tipo = TPB_PUERTA, puerta.datosTipo = &dp;
        // Each record has its own x (30 window, 40 door, 60 ladder, 70 other side), so the x of a
        // returned eye tells which record it came from.
        dp.pos[0] = 40, dp.pos[1] = 40, dp.pos[2] = 10, dp.poligono = Poligono(1, 0);
        dp.angulo = GradosABinario(30), dp.mejorAngulo = GradosABinario(100);
        // The ladder keeps its angle on the entity itself, whereas the window and the door have
        // theirs in the type data.
        escala.tipo = TPB_ESCALA, escala.datosTipo = &de, escala.angulo = GradosABinario(250);
        de.puntoAcceso[0] = 60, de.puntoAcceso[1] = 60, de.poligonoAcceso = Poligono(1, 0);
        acceso.tipo = TPB_ACCESOESCALA, acceso.datosTipo = &dacc;
        // The access and the hook have no eye of their own. They refer to another entity, and the
        // answer is read from that one.
        dacc.SetObjeto(&escala);
        gancho.tipo = TPB_GANCHO, gancho.datosTipo = &dg;
        dg.SetObjeto(&ventana);
        gemela.pos[0] = 70, gemela.poligono = Poligono(1, 0), gemela.angulo = 0x0ABCDEF0u;
    }
    // The main viewer on the scenario, turned 20 degrees and tilted 40.
    void Inicia(int32_t escenario) {
        const float centro[3] = {10, 10, 0};
        Principal()->Open(escenario, centro, -1, 40.0f, 20.0f);
        ASSERT_EQ(Principal()->escenario, escenario);
    }

    Bicho ventana{"VENTANA"}, puerta{"PUERTA"}, escala{"ESCALA"}, acceso{"ACCESO"}, gancho{"GANCHO"};
    Bicho gemela{"GEMELA"};
    DatosVentana dv;
    DatosPuerta dp;
    DatosAcceso de;
    DatosEspecificos dacc, dg;
};

TEST_F(EnfoquePasos, OjoDeCadaPasaje) {
    Bicho sinDatos{"SIN_DATOS"};
    sinDatos.tipo = TPB_VENTANA;
    // Gives a some type data, so that the last case is refused for not being a passage and not for
    // lacking a record.
    a.datosTipo = &dacc;
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        const Bicho* paso;
        bool hay;
        float x;
        uint32_t angulo;
    };
    // The cases build on each other, since each change made by prepara stays in force: the best
    // angle set in the second case is the one forced in the third, and the hook's flag set in the
    // ninth is still needed in the tenth. Reordering them changes the results. Without a best
    // angle, a quarter turn is added: 300 + 90 wraps to 30 for the window, and 30 + 90 gives 120
    // for the door.
    const Caso casos[] = {
        {"window: a quarter turn past its angle", [] {}, &ventana, true, 30, GradosABinario(300) + 0x40000000u},
        {"window: a best angle alone is not forced", [&] { dv.tieneMejorAngulo = 1, dv.mejorAngulo = 0x20000000u; },
         &ventana, true, 30, GradosABinario(300) + 0x40000000u},
        {"window: the forced best angle", [&] { dv.mejorAnguloForzado = 1; }, &ventana, true, 30, 0x20000000u},
        {"door without a best angle", [] {}, &puerta, true, 40, GradosABinario(30) + 0x40000000u},
        {"door: its best angle", [&] { dp.tieneMejorAngulo = 1; }, &puerta, true, 40, GradosABinario(100)},
        {"ladder: its record", [] {}, &escala, true, 60, GradosABinario(250)},
        {"access: its ladder's record", [] {}, &acceso, true, 60, GradosABinario(250)},
        {"hook not hung", [] {}, &gancho, false, 0, 0},
        {"hook on a window without another side", [&] { dg.SetFlag(1); }, &gancho, false, 0, 0},
        {"hook: the window's other side", [&] { dv.gemela = &gemela; }, &gancho, true, 70, 0x0ABCDEF0u},
        {"no type data", [] {}, &sinDatos, false, 0, 0},
        {"not a passage", [] {}, &a, false, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        PosMundo ojo{-1, -1, -1, nullptr};
        uint32_t angulo = 5;
        ASSERT_EQ(GetOjoPasaje(c.paso, ojo, angulo), c.hay);
        if (c.hay) {
            EXPECT_EQ(ojo.x, c.x);
            EXPECT_EQ(ojo.poligono, Poligono(1, 0));
            EXPECT_EQ(angulo, c.angulo);
        }
    }
    // The fixture's records are destroyed before a, which belongs to the base class, so the
    // pointer is cleared here.
    a.datosTipo = nullptr;
}

TEST_F(EnfoquePasos, PasajeEnfocadoCuandoElOjoNoVe) {
    // Looking along +x from the middle square is blocked by the wall: the focused door's eye is used.
    const PosMundo ojo{150, 50, 10, Poligono(0, 1)};
    const float objetivo[3] = {150, 50, 0};
    for (const bool mejor : {false, true}) {
        SCOPED_TRACE(mejor ? "door with a best angle" : "door without");
        // Back to scenario 0, looking along +x at a low tilt. The assert below confirms that the
        // wall really blocks this view, without which the door's eye would not be needed.
        Principal()->Open(0, objetivo, -1, BinarioAGrados(kBajo), 0.0f);
        ASSERT_FALSE(TestPuntoSector(ojo, 0, GetCamaraValor()));
        dp.tieneMejorAngulo = mejor;
        EnfocaVista(objetivo, ojo, 0, 0x40000000u, &puerta, false, true, false, 0);
        EXPECT_EQ(Principal()->escenario, 1);
        // The door's own angle gives 30 + 90 = 120; its best angle, when it has one, is taken as
        // it is, 100.
        EXPECT_NEAR(GiroPrincipal(), mejor ? 100.0f : 120.0f, 0.01f);
    }
}

// The door's point has x = 40 and the character stands at x = 50, so x alone tells which was
// returned. The passage counts only while the character has a door and its scenario has no
// subjective camera.
TEST_F(EnfoquePasos, PuntoVisibleEnElPasajeSinCamaraSubjetiva) {
    a.puerta = &puerta;
    EXPECT_EQ(GetPosVisibleBicho(&a).x, 40.0f) << "the door's point";
    m.escenarios[1].flags = 1;
    EXPECT_EQ(GetPosVisibleBicho(&a).x, 50.0f) << "a subjective-camera scenario: its own position";
    m.escenarios[1].flags = 0;
    a.puerta = nullptr;
    EXPECT_EQ(GetPosVisibleBicho(&a).x, 50.0f);
}

TEST_F(EnfoquePasos, AliadosYComandosEnUnEscenario) {
    // The window stands in scenario 1 and leads to 0. That lets a, who stays in 1, count for
    // scenario 0 only through the window.
    dv.escenario = 0;
    b.escenario = 0;
    EXPECT_FALSE(HayAliadoEnEscenario(1)) << "nobody registered";
    // An entry in the ally registry is enough for a to count where it stands, with no flag needed;
    // b, added to the selectable list further down, also needs 0x80 in flagsA.
    RegistroAliados[3].bicho = &a;
    EXPECT_TRUE(HayAliadoEnEscenario(1));
    EXPECT_FALSE(HayAliadoEnEscenario(0));
    EXPECT_FALSE(HayComandoEnAccesoEscenario(0)) << "no passage in use is no scenario 0";
    a.ventana = &ventana;
    EXPECT_TRUE(HayComandoEnAccesoEscenario(0)) << "its window leads there";
    a.ventana = nullptr;

    ListaEnlazada<Bicho*>& sele = m.mundo.categorias[0].miembros;
    sele.Add(&b);
    EXPECT_FALSE(HayAliadoEnEscenario(0)) << "selectable without flagsA 0x80";
    b.flagsA = 0x80;
    EXPECT_TRUE(HayAliadoEnEscenario(0));
    b.escala = &escala;
    EXPECT_TRUE(HayComandoEnAccesoEscenario(1)) << "its ladder stands there";
    b.escala = nullptr;
    EXPECT_FALSE(HayComandoEnAccesoEscenario(1));
    sele.RemoveElemento(&b);
    // The registry is global and outlives the fixture, so the entry has to be cleared before a is
    // destroyed.
    RegistroAliados[3].bicho = nullptr;
}

TEST_F(EnfoquePasos, ReferenciaTrasUnTransferAutomatico) {
    GestoresMapa gestores;
    gestores.autoTransfers = std::make_unique<GestorAutoTransfers>();
    AutoTransfer t;
    // The transfer starts at square 0 of scenario 0. The table below varies only the reference's
    // polygon, to match that start or to miss it.
    t.origen = Poligono(0, 0), t.anguloOrigen = GradosABinario(10), t.anguloDestino = GradosABinario(70);
    gestores.autoTransfers->transfers.push_back(t);
    m.mundo.gestoresMapa = &gestores;
    ReferenciaBicho ref;
    a.referencia = &ref;
    a.angulo = GradosABinario(180);
    const float objetivo[3] = {50, 50, 0};
    struct Caso {
        const char* nombre;
        PoligonoSuelo* poligono;
        float giro;
    };
    const Caso casos[] = {
        {"no transfer starts there: the camera's angle", Poligono(0, 1), 20},
        {"turned by the transfer", Poligono(0, 0), 90},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Inicia(0);
        ref.poligono = c.poligono;
        // The character is in scenario 1 while the reference lies in 0, so both cases change
        // scenario; the transfer affects only the turn.
        EnfocaBichoReferencia(&a, objetivo, GradosABinario(30));
        EXPECT_EQ(Principal()->escenario, 1);
        EXPECT_NEAR(GiroPrincipal(), c.giro, 0.01f);
    }
    // The reference and the managers are locals of this test. The fixture outlives them and must
    // not keep pointers to them.
    a.referencia = nullptr;
    m.mundo.gestoresMapa = nullptr;
}

// Leaving a passage adds its angle and takes away the other character's; going towards it does the
// opposite. Both include the camera's 20 and a half turn: towards the window, 20 + 250 - 180 - 300
// = -210, which is 150. The ladder and b are both at 250, so the two directions agree on 200
// there, and it is the window that tells them apart.
TEST_F(EnfoquePasos, DesdeYHaciaElPasajeEnUso) {
    a.ventana = &ventana, a.escala = &escala;
    b.angulo = GradosABinario(250);
    struct Caso {
        const char* nombre;
        // The four functions share this signature: the character to focus, then the other one
        // whose angle enters the sum.
        void (*enfoca)(Bicho*, Bicho*);
        Bicho* bicho;
        int32_t inicio;
        int32_t escenario;
        float giro;
    };
    const Caso casos[] = {
        // 300 + 20 - 180 - 250
        {"from the window", EnfocaDesdeVentana, &a, 0, 1, 250},
        {"from the ladder", EnfocaDesdeEscala, &a, 0, 1, 200},
        // 20 + 250 - 180 - 250
        {"towards the ladder from another scenario", EnfocaBichoEscala, &a, 0, 1, 200},
        {"towards the window from another scenario", EnfocaBichoVar, &a, 0, 1, 150},
        {"its scenario on screen: the camera's angle", EnfocaBichoEscala, &a, 1, 1, 20},
        {"not the panel's character", EnfocaBichoEscala, &b, 0, 0, 20},
        {"not the panel's character, from its window", EnfocaDesdeVentana, &b, 0, 0, 20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Sets the starting scenario and resets the turn to 20, a term in the sums. With the
        // viewer already on the character's scenario nothing is recomputed and the 20 stays.
        Inicia(c.inicio);
        c.enfoca(c.bicho, c.bicho == &a ? &b : &a);
        EXPECT_EQ(Principal()->escenario, c.escenario);
        EXPECT_NEAR(GiroPrincipal(), c.giro, 0.01f);
    }
    a.ventana = nullptr, a.escala = nullptr;
}

TEST_F(EnfoquePasos, DesdeUnaPuertaConMejorAngulo) {
    dp.tieneMejorAngulo = 1;
    a.angulo = GradosABinario(200);
    // The sum uses the angle of the door entity, not the 30 in its type data: 200 + 20 - 180 - 0 =
    // 40, where the 30 would have given 10.
    puerta.angulo = 0;
    struct Caso {
        const char* nombre;
        uint32_t flags;
        float giro;
    };
    const Caso casos[] = {
        {"subjective camera: placed directly at the best angle", 1, 100},
        // 200 + 20 - 180 - 0, from the character's own position
        {"checked: from the character", 0, 40},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Inicia(0);
        // The door has a best angle in both cases, but it decides the turn only when the scenario
        // has a subjective camera.
        m.escenarios[1].flags = c.flags;
        EnfocaBichoDesde(&a, &puerta, true);
        EXPECT_EQ(Principal()->escenario, 1);
        EXPECT_NEAR(GiroPrincipal(), c.giro, 0.01f);
    }
    m.escenarios[1].flags = 0;
}

} // namespace

namespace {

TEST(EnfoqueVistaRuta, PuntoCercaDeUnTramoDibujado) {
    GEProyeccion proyeccion;
    // Two segments as drawn: (0, 0) to (100, 0), then to (100, 50) on screen, the last point's
    // height counted.
    Vec2 s;
    // The third and fourth values of a point add up to its height: -30 and -20 make -50, which the
    // projection above draws at y = 50. Taking the third alone would end the second segment at y =
    // 30. The values not listed are zero.
    const float ruta[3][7] = {{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 0, -30, -20}};
    proyeccion.Proyecta(s, Vec3{100, 0, -50});
    ASSERT_NEAR(s.y, 50.0f, 1e-4);
    struct Caso {
        float x, y;
        int32_t puntos;
        bool cerca;
    };
    // The limit lies between 3 and 3.6 units on screen, measured to the nearest point of a
    // segment. The count is in points, so 3 gives two segments, 2 leaves out the second, and 1
    // gives none: even a position right on that point is not near.
    const Caso casos[] = {
        {50, 3, 3, true},    {50, 3.6f, 3, false}, // across the first segment
        {-3, 0, 3, true},    {-3.6f, 0, 3, false}, // past its start: clamped to the end
        {103, 30, 3, true},  {104, 30, 3, false},  // beside the second
        {103, 30, 2, false},                       // without the second
        {0, 0, 1, false},                          // one point: no segment
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " of " << c.puntos);
        const float p[2] = {c.x, c.y};
        EXPECT_EQ(TestRutaPoligonos(p, proyeccion, ruta, c.puntos), c.cerca);
    }
}

} // namespace

namespace {

TEST_F(EnfoqueCamara, LaFlechaSeMiraConLosAngulosQueLaVen) {
    const float centro[3] = {50, 50, 0};
    // Seen from where the camera turns: placed there with its own angles.
    Principal()->Open(1, centro, -1, BinarioAGrados(kBajo), 20.0f);
    si.gestorInterfaz->EnfocaFlecha(PosMundo{50, 50, 0, Poligono(1, 0)}, 0);
    EXPECT_EQ(Principal()->escenario, 1);
    EXPECT_NEAR(GiroPrincipal(), 20.0f, 0.01f);
    // Behind the wall at the current turn: the turn is swept until one sees it.
    Principal()->Open(1, centro, -1, BinarioAGrados(kBajo), 0.0f);
    // The viewer starts on scenario 1 and the arrow is in scenario 0. From the middle of its
    // square a turn clears the wall only beyond 45 degrees, where the ray leaves through y = 100
    // before x = 200; the sweep settles on 60.
    si.gestorInterfaz->EnfocaFlecha(PosMundo{150, 50, 10, Poligono(0, 1)}, 0);
    EXPECT_EQ(Principal()->escenario, 0);
    EXPECT_NEAR(GiroPrincipal(), 60.0f, 0.01f);
}

} // namespace

namespace {

int32_t g_accionCamara = 0;
// Takes the place of the key bindings: an event counts as the one action in g_accionCamara,
// whatever it contains, so the test chooses the action by setting that number.
bool AccionCamaraPrueba(int32_t accion, const EventoInput&) { return accion == g_accionCamara; }

TEST_F(EnfoqueCamara, TeclasDeCamaraYCursorActivoEnModoCamara) {
    GestorInterfaz& gi = *si.gestorInterfaz;
    GestorInterfaz::s_AccionEnEvento = AccionCamaraPrueba;
    EventoInput e;
    e.tipo = EVT_ACCIONES;
    PickVisor& pick = si.gestorVisores->pickRaton;
    // The viewer under the pointer is found by this id, so the pick has to name the main viewer
    // for it to take the camera.
    pick.idVisor = Principal()->id;
    // CURSOR_CAMARA_RIGHT / LEFT: the viewer under the pointer takes the camera; a 3D camera turns
    // to the next or previous preset angle.
    m.escenarios[0].camaras = {{0, 40}, {90, 40}, {180, 40}};
    const float centro[3] = {50, 50, 0};
    Principal()->Open(0, centro, -1, 40.0f, 0.0f);
    g_accionCamara = 21;
    gi.OnAccionesInput(e);
    EXPECT_EQ(gi.visorCamara, Principal());
    EXPECT_NEAR(GiroPrincipal(), 90.0f, 0.01f);
    g_accionCamara = 20;
    gi.OnAccionesInput(e);
    gi.OnAccionesInput(e);
    EXPECT_NEAR(GiroPrincipal(), 180.0f, 0.01f);

    // USAR_CURSOR_ACTIVO in camera mode, over an entity in another viewer: the main camera follows it.
    g_accionCamara = 27;
    // Following needs camera mode and a pick in a viewer other than the main one. The three calls
    // below fail the viewer condition, then the mode, and finally meet both.
    gi.modo = 1;
    gi.camaraFijada = 1;
    pick.poligono = Poligono(1, 0);
    pick.mundo[0] = pick.mundo[1] = 50;
    pick.bicho = &a;
    gi.OnAccionesInput(e);
    EXPECT_EQ(Principal()->siguiendo, 0) << "a pick in the main viewer itself";
    pick.idVisor = Principal()->id + 1;
    gi.modo = 0;
    gi.OnAccionesInput(e);
    EXPECT_EQ(Principal()->siguiendo, 0) << "outside camera mode";
    gi.modo = 1;
    gi.OnAccionesInput(e);
    EXPECT_EQ(Principal()->siguiendo, 1);
    // Over the floor only: the camera travels to the point.
    Principal()->StopCamara();
    Principal()->siguiendo = 0;
    pick.bicho = nullptr;
    gi.OnAccionesInput(e);
    EXPECT_NE(Principal()->viaje, nullptr);
    EXPECT_EQ(Principal()->siguiendo, 0);
    // The hook is static and would stay installed for later tests, so it is removed here.
    GestorInterfaz::s_AccionEnEvento = nullptr;
}

} // namespace
