// The vision cone: distance bands by posture, memory and night, the modes and their edges, head
// turning, the short memory of the perceived arrays, loading and the saved block.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sentidos/CadenaTeclas.h"
#include "Juego/Sentidos/ColoresLineaVista.h"
#include "Juego/Sentidos/VistaTriangular.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr float kAlcance = 700.0f;
constexpr uint64_t kTipoPrueba = 0x2;

// A 4000-unit square floor; a soldier at (1000, 2000) looking along +x with a loaded vision.
class VistaPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla =
            CargaFuenteSector("V 0 0\nV 4000 0\nV 4000 4000\nV 0 4000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        mundo.tablaSectores = tabla.get();
        mundo.gestorEscenarios = &escenarios;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        Coloca(soldado, 1000, 2000);
        soldado.bandoOriginal = soldado.bando = BANDO_ALEMAN;
        Coloca(objetivo, 2000, 2000);
        RegistraBichos(mundo, {&soldado, &objetivo});
        // The target is perceivable: the world enters it in its sector's grid each tick.
        mundo.AddBichoAListas(&objetivo, LISTA_VISI);
        mundo.AplicaColas();
        ASSERT_EQ(vista.Load(nullptr, &soldado), 0);
        soldado.vista = &vista;
        // The target is a player's character, the kind the soldier's vision looks for.
        objetivo.flagsVisibilidad = kTipoPrueba;
        vista.mascara = kTipoPrueba;
    }
    void TearDown() override {
        soldado.vista = nullptr;
        VaciaBichos(mundo);
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    void Coloca(Bicho& b, float x, float y) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = tabla->GetSector(0)->FindPoligono(x, y);
    }
    // The target at a fraction of the reach, straight ahead.
    void A(float fraccion) { Coloca(objetivo, 1000 + fraccion * kAlcance, 2000); }
    // One tick of the vision, after the world has filled the grids as its tick does.
    void Tick() {
        mundo.RellenaRejillasBichos();
        vista.Update();
    }
    // Updates until one recomputes, which is the last.
    void Recalcula() {
        do Tick();
        while (vista.paridad != 1);
    }
    bool Percibe() { return vista.IsPercibido(&objetivo); }

    std::unique_ptr<TablaSectores> tabla;
    GestorEscenarios escenarios;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho soldado{"SOLDADO1"};
    Bicho objetivo{"PROTA"};
    VistaTriangular vista;
};

} // namespace

TEST_F(VistaPrueba, BandasDeDiaPorPosturaYMemoria) {
    struct Caso {
        const char* nombre;
        float fraccion;
        uint32_t estadoFisico;
        bool yaPercibido;
        bool visto;
    } casos[] = {
        {"de pie a 0.6", 0.6f, 1, false, true},
        {"agachado a 0.6 sin percibir", 0.6f, 11, false, false},
        {"agachado a 0.45", 0.45f, 11, false, true},
        {"agachado percibido a 0.7", 0.7f, 11, true, true},
        {"agachado percibido a 0.8", 0.8f, 11, true, false},
        {"tumbado percibido a 0.74", 0.74f, 17, true, true},
        {"de pie a 1.01", 1.01f, 1, false, false},
        {"de pie percibido a 1.4", 1.4f, 1, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vista.percibidos.clear();
        objetivo.tipoMotor = 1;
        A(0.2f);
        if (c.yaPercibido) {
            Recalcula();
            ASSERT_TRUE(Percibe());
        }
        A(c.fraccion);
        objetivo.tipoMotor = c.estadoFisico;
        EXPECT_EQ(vista.PuedeVerBicho(&objetivo), c.visto);
    }
}

TEST_F(VistaPrueba, BandasDeNoche) {
    escenarios.escenarios[0].modoVisual = Escenario::MODO_NOCHE;
    struct Caso {
        const char* nombre;
        float fraccion;
        uint32_t estadoFisico, flags;
        bool visto;
    } casos[] = {
        {"de pie a 0.5", 0.5f, 1, 0, false},
        {"de pie a 0.5 con 0x800", 0.5f, 1, 0x800, true},
        {"agachado a 0.5 con 0x800", 0.5f, 11, 0x800, false},
        {"de pie a 0.25", 0.25f, 1, 0, true},
        {"agachado a 0.25", 0.25f, 11, 0, false},
        {"agachado a 0.1", 0.1f, 11, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vista.percibidos.clear();
        A(c.fraccion);
        objetivo.tipoMotor = c.estadoFisico;
        objetivo.flagsEstado = c.flags;
        Recalcula();
        EXPECT_TRUE(vista.IsNoche());
        EXPECT_EQ(Percibe(), c.visto);
    }
}

TEST_F(VistaPrueba, ModosInclinacionYBordes) {
    // The questions use the cone of the last recompute.
    vista.CalculaConoActual();
    A(0.3f);
    EXPECT_TRUE(vista.PuedeVerBicho(&objetivo));
    Coloca(objetivo, 800, 2000);
    EXPECT_FALSE(vista.PuedeVerBicho(&objetivo)) << "behind the head";
    vista.SetModo(VistaTriangular::MODO_TODO);
    EXPECT_TRUE(vista.PuedeVerBicho(&objetivo)) << "all round sees behind";
    vista.SetModo(4);
    EXPECT_EQ(vista.GetModo(), VistaTriangular::MODO_TODO) << "mode 4 is ignored";
    vista.SetModo(VistaTriangular::MODO_CIEGO);
    A(0.1f);
    EXPECT_FALSE(vista.PuedeVerBicho(&objetivo)) << "blind";
    vista.SetModo(VistaTriangular::MODO_CONO);
    EXPECT_TRUE(vista.PuedeVerBicho(&objetivo));

    // Tilted past a quarter turn the reach is 0.
    vista.velGiro = 0xffffffffu;
    vista.GiraHacia(0, AnguloVistaDeGrados(120.0f));
    vista.CalculaDistancias();
    EXPECT_EQ(vista.GetR2(), 0.0f);
    EXPECT_FALSE(vista.PuedeVerBicho(&objetivo));
    vista.GiraHacia(0, 0);
    vista.CalculaDistancias();

    // Points exactly on either edge (d . E = 0) are inside; from an eye at the origin, so that
    // the products are exact.
    vista.CalculaConoActual();
    OrigenVista o;
    const float* e1 = vista.normales[0];
    const float* e2 = vista.normales[1];
    const float sobreE1[3] = {e1[1], -e1[0], 0};
    const float sobreE2[3] = {e2[1], -e2[0], 0};
    EXPECT_TRUE(vista.EnDireccion(sobreE1, o));
    EXPECT_TRUE(vista.EnDireccion(sobreE2, o));
    const float fuera[3] = {e1[1] - 0.01f, -e1[0] + 0.01f, 0};
    EXPECT_FALSE(vista.EnDireccion(fuera, o));
}

TEST_F(VistaPrueba, MemoriaCortaYMarcaDeVistoPorElEnemigo) {
    A(0.3f);
    Recalcula();
    ASSERT_TRUE(Percibe());
    EXPECT_TRUE(objetivo.flagsEstado & 0x2) << "held by an enemy's vision";
    A(3.0f);
    int ticks = 0;
    while (Percibe() && ticks < 10) {
        objetivo.flagsEstado &= ~0x2u;
        Tick();
        ticks++;
        if (Percibe()) {
            EXPECT_TRUE(objetivo.flagsEstado & 0x2) << ticks;
        }
    }
    EXPECT_EQ(ticks, 4) << "three ticks of countdown, dropped at the fourth";
    EXPECT_FALSE(objetivo.flagsEstado & 0x2);

    soldado.bandoOriginal = BANDO_ALIADO;
    A(0.3f);
    Recalcula();
    ASSERT_TRUE(Percibe());
    objetivo.flagsEstado = 0;
    Tick();
    EXPECT_FALSE(objetivo.flagsEstado & 0x2) << "only an enemy's vision marks";
}

TEST_F(VistaPrueba, LoQueOtroLlevaEncimaNoSeVe) {
    // An item in a creature's contents has left the world's lists, so it is no longer among the
    // seen; put down where it was, it is seen again.
    Bicho portador{"PORTADOR"};
    ContenidoBicho contenido;
    ASSERT_EQ(contenido.Init(&portador), 0);
    A(0.3f);
    ASSERT_EQ(contenido.Add(&objetivo), 0);
    mundo.AplicaColas();
    Recalcula();
    EXPECT_FALSE(Percibe());
    contenido.RemoveToMundo(&objetivo);
    mundo.AplicaColas();
    Recalcula();
    EXPECT_TRUE(Percibe());
}

TEST_F(VistaPrueba, UnPersonajeFueraDeLaListaDeVistosNoSeVe) {
    // Only the perceivable list is seen: a character taken off it (a body put away in a hiding
    // place) is not, and neither is an item lying in no list.
    Motor motor;
    A(0.3f);
    struct Caso {
        bool conMotor;
        bool enVisi;
        bool visto;
    } casos[] = {{true, true, true}, {true, false, false}, {false, true, true}, {false, false, false}};
    for (const Caso& c : casos) {
        objetivo.motor = c.conMotor ? &motor : nullptr;
        if (c.enVisi)
            mundo.AddBichoAListas(&objetivo, LISTA_VISI);
        else
            mundo.QuitaBichoDeListas(&objetivo, LISTA_VISI);
        mundo.AplicaColas();
        vista.percibidos.clear();
        Recalcula();
        EXPECT_EQ(Percibe(), c.visto) << c.conMotor << " " << c.enVisi;
    }
    objetivo.motor = nullptr;
}

TEST_F(VistaPrueba, BuscaEnLaRejillaComoLaLlenoElMundo) {
    // The scan reads the cells under the cone's box as the world filled them this tick: a target
    // that walked into view after the fill, from a cell behind the soldier, is seen once the grid
    // has it where it stands.
    Coloca(objetivo, 700, 2000);
    mundo.RellenaRejillasBichos();
    A(0.3f);
    do vista.Update();
    while (vista.paridad != 1);
    EXPECT_FALSE(Percibe());
    Recalcula();
    EXPECT_TRUE(Percibe());
}

TEST_F(VistaPrueba, ApagarSeSirveAlRecalcular) {
    A(0.3f);
    Recalcula();
    ASSERT_TRUE(Percibe());
    vista.SetActiva(false);
    EXPECT_TRUE(vista.IsActiva());
    Recalcula();
    EXPECT_FALSE(vista.IsActiva());
    EXPECT_FALSE(Percibe());
    Recalcula();
    EXPECT_FALSE(Percibe()) << "an inactive vision adds nothing";
    vista.SetActiva(true);
    Recalcula();
    EXPECT_TRUE(Percibe());
}

// The developer's invisibility: an enemy-side vision adds nobody new while it is on (what it holds
// runs out by its countdown), whatever its side now; a vision of the player's side still sees.
TEST_F(VistaPrueba, InvisibilidadCiegaSoloAlBandoEnemigo) {
    struct Caso {
        const char* nombre;
        int32_t bandoOriginal, bando;
        bool ve;
    };
    const Caso casos[] = {
        {"an enemy soldier", BANDO_ALEMAN, BANDO_ALEMAN, false},
        {"an enemy soldier gone over", BANDO_ALEMAN, BANDO_ALIADO, false},
        {"a player's character", BANDO_ALIADO, BANDO_ALIADO, true},
    };
    A(0.3f);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        soldado.bandoOriginal = c.bandoOriginal, soldado.bando = c.bando;
        vista.SetActiva(false);
        Recalcula();
        vista.SetActiva(true);
        ASSERT_FALSE(Percibe());
        GetEstadoPartida().invisible = true;
        Recalcula();
        EXPECT_EQ(Percibe(), c.ve);
        GetEstadoPartida().invisible = false;
        Recalcula();
        EXPECT_TRUE(Percibe()) << "seen again once it is off";
    }
    // Switched on while the target is held: the entry runs out by its countdown.
    soldado.bandoOriginal = soldado.bando = BANDO_ALEMAN;
    GetEstadoPartida().invisible = true;
    int ticks = 0;
    while (Percibe() && ticks < 10) {
        Tick();
        ticks++;
    }
    GetEstadoPartida().invisible = false;
    EXPECT_EQ(ticks, 4);
}

TEST_F(VistaPrueba, GiroDeCabeza) {
    vista.velGiro = AnguloVistaDeGrados(10.0f);
    vista.GiraHacia(AnguloVistaDeGrados(25.0f), 0);
    uint32_t d = 0;
    vista.GetDireccion(d);
    EXPECT_EQ(d, AnguloVistaDeGrados(10.0f));
    vista.GiraHacia(AnguloVistaDeGrados(350.0f), 0);
    vista.GetDireccion(d);
    EXPECT_EQ(d, 0u) << "the short way round";
    vista.SetDireccion(0);
    vista.GiraHacia(0x80000000u, 0);
    vista.GetDireccion(d);
    EXPECT_TRUE(d == vista.velGiro || d == 0u - vista.velGiro) << "half a turn is farther than the speed";
    vista.SetDireccion(0);
    const float punto[3] = {1000, 2005, 0};
    const uint32_t r = vista.GiraHaciaPunto(punto);
    EXPECT_NEAR(double(int32_t(r)), double(AnguloVistaDeGrados(90.0f)), 1e5);
    vista.GetDireccion(d);
    EXPECT_EQ(d, vista.velGiro);
}

TEST_F(VistaPrueba, CargaDeLaDescripcion) {
    VistaTriangular v;
    EXPECT_EQ(v.Load(nullptr, nullptr), 1) << "no owner";
    ASSERT_EQ(v.Load(Nodo("[ .AMPLITUD 90 .VELGIROCABEZA 5 .RECORTAR_VISTA_DUMMY_VENTANA 1 ]"), &soldado), 0);
    uint32_t a = 0;
    v.GetAmplitud(a);
    EXPECT_EQ(a, AnguloVistaDeGrados(90.0f));
    EXPECT_EQ(v.velGiro, AnguloVistaDeGrados(5.0f));
    EXPECT_EQ(v.recorteVentana, 1);
    EXPECT_EQ(v.tipo, 1);
    EXPECT_TRUE(v.IsActiva());
    EXPECT_EQ(v.GetAlcance(), kAlcance);
    ASSERT_EQ(v.Load(Nodo("[ .RECORTAR_VISTA_DUMMY_VENTANA 2 ]"), &soldado), 0);
    EXPECT_EQ(v.recorteVentana, 0) << "only 1 clips";
    v.GetAmplitud(a);
    EXPECT_EQ(a, AnguloVistaDeGrados(60.0f));
    // The phase: NOT of the 8-bit sum of i x c[i] over the token.
    unsigned suma = 0;
    const char* t = "SOLDADO1";
    for (unsigned i = 0; t[i]; i++) suma += i * unsigned(uint8_t(t[i]));
    EXPECT_EQ(v.paridad, uint8_t(~suma & 1));
}

TEST_F(VistaPrueba, BloqueGuardadoIdaYVuelta) {
    A(0.3f);
    Recalcula();
    ASSERT_TRUE(Percibe());
    vista.AnadeColorBicho(&objetivo, 4);
    vista.SetModo(VistaTriangular::MODO_CONO_ANCHO);
    vista.SetLongitud(500);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(vista.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);

    VistaTriangular v;
    auto lector = Lector(bytes);
    ASSERT_EQ(v.Serializa(0, lector.get()), 0);
    EXPECT_EQ(lector->GetRestante(), 0);
    EXPECT_EQ(v.GetDueno(), &soldado);
    EXPECT_TRUE(v.IsPercibido(&objetivo));
    EXPECT_EQ(v.percibidos[0].cuenta, vista.percibidos[0].cuenta);
    EXPECT_EQ(v.GetModo(), VistaTriangular::MODO_CONO_ANCHO);
    EXPECT_EQ(v.GetAlcance(), 500.0f);
    EXPECT_EQ(v.paridad, vista.paridad);
    uint8_t c[3];
    v.GetFlagsDeBicho(&objetivo, c);
    EXPECT_EQ(c[0], 128);
    EXPECT_EQ(c[1], 128);
    EXPECT_EQ(c[2], 0);

    // The same bytes saved again; the cone block is the last 148 bytes.
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(v.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);

    // An unloaded vision is one zero byte.
    VistaTriangular vacia;
    StreamGrabacionEscritura w3(16, 16);
    ASSERT_EQ(vacia.Serializa(1, &w3), 0);
    EXPECT_EQ(BytesEscritos(w3), std::vector<uint8_t>{0});

    // A count past the end, and a mode outside 0..3, fail the load and leave it unloaded.
    auto malos = bytes;
    const size_t cuentaColores = 1 + 21 + 8 + 4 + std::strlen("SOLDADO1") + 1;
    malos[cuentaColores] = 0x7f;
    auto l2 = Lector(malos);
    EXPECT_EQ(v.Serializa(0, l2.get()), 1);
    EXPECT_EQ(v.cargado, 0);
    EXPECT_TRUE(v.colores.empty());
    malos = bytes;
    const size_t modo = bytes.size() - 148 + 16 + 48 + 12;
    malos[modo] = 9;
    auto l3 = Lector(malos);
    EXPECT_EQ(v.Serializa(0, l3.get()), 1);
    EXPECT_EQ(v.cargado, 0);
}

TEST(ColoresLineaVista, FilasYFueraDeRango) {
    struct Caso {
        int32_t fila;
        uint8_t r, g, b;
    } casos[] = {{0, 0, 0, 0}, {1, 128, 0, 0}, {6, 64, 0, 128}, {8, 128, 128, 128}, {9, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        uint8_t r = 1, g = 1, b = 1;
        GetFlagsVistaTabla(c.fila, r, g, b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
}

TEST(CadenaTeclas, ReinicioYRepeticion) {
    CadenaTeclas c;
    c.Init("ABAC");
    struct Paso {
        char tecla;
        bool completa;
    } pasos[] = {
        {'A', false}, {'B', false}, {'X', false},               // a wrong character restarts
        {'A', false}, {'B', false}, {'A', false}, {'A', false}, // wrong, but the code's first: a new attempt
        {'B', false}, {'A', false}, {'C', true},  {'A', false}, {'B', false}, {'A', false}, {'C', true},
    };
    for (size_t i = 0; i < sizeof pasos / sizeof pasos[0]; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.Avanza(pasos[i].tecla), pasos[i].completa);
    }
    c.Init("Z");
    EXPECT_TRUE(c.Avanza('Z'));
    EXPECT_TRUE(c.Avanza('Z')) << "a one-character code typed again";
    std::string largo(80, 'Q');
    c.Init(largo.c_str());
    for (int i = 0; i < CadenaTeclas::kMaxLargo - 1; i++) EXPECT_FALSE(c.Avanza('Q'));
    EXPECT_TRUE(c.Avanza('Q')) << "51 characters are kept";
}

// A vision sees only the entities whose kind mask meets its own, in both words; an entity of no
// kind is seen by none. A load starts with no kinds, which the owner's behaviour then gives.
TEST_F(VistaPrueba, SoloVeLosTiposQueBusca) {
    struct Caso {
        uint64_t tipos, busca;
        bool visto;
    };
    const Caso casos[] = {
        {0x2, 0x2, true},
        {0x3, 0x2D3EDBE6, true},
        {0x1, 0x2D3EDBE6, false},
        {0, ~uint64_t(0), false},
        {uint64_t(1) << 44, uint64_t(1) << 44 | 0x1, true},
        {uint64_t(1) << 44, 0xFFFFFFFFu, false},
    };
    A(0.3f);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipos);
        objetivo.SetBitsTipo(c.tipos);
        vista.mascara = c.busca;
        vista.percibidos.clear();
        Recalcula();
        EXPECT_EQ(Percibe(), c.visto);
        EXPECT_EQ(vista.PuedeVerBicho(&objetivo), c.visto);
    }
    vista.mascara = ~uint64_t(0);
    ASSERT_EQ(vista.Load(nullptr, &soldado), 0);
    EXPECT_EQ(vista.mascara, 0u);
    objetivo.SetBitsTipo(kTipoPrueba);
    vista.percibidos.clear();
    Recalcula();
    EXPECT_FALSE(Percibe()) << "looking for no kind, it sees nobody";
}

// At night a point past the far night band is seen only while a light shines on it, never clearly,
// and not past the day's reach; within the far band it needs no light.
TEST_F(VistaPrueba, DeNocheUnPuntoIluminadoMasAllaDeLasBandas) {
    escenarios.escenarios[0].modoVisual = Escenario::MODO_NOCHE;
    mundo.modoLuz = 1;
    Recalcula();
    ASSERT_TRUE(vista.IsNoche());
    OrigenVista o;
    vista.GetOrigen(o);
    const float lejos = 0.5f * (std::sqrt(vista.GetF2()) + std::sqrt(vista.GetR2()));
    const float medio = 0.5f * std::sqrt(vista.GetF2());
    const float fuera = std::sqrt(vista.GetR2()) + 10;
    const float p[3] = {o.pos[0] + lejos, o.pos[1], 0};
    PoligonoSuelo* pol = tabla->GetSector(0)->FindPoligono(p[0], p[1]);
    uint8_t claro = 1;
    EXPECT_FALSE(vista.VeePosicion(p, pol, o, claro, false)) << "dark";
    LuzDinamica* luz = mundo.CreaLuz("FOCO", 0);
    ASSERT_NE(luz, nullptr);
    const float foco[3] = {p[0], p[1], 100};
    luz->Coloca(0, foco, p, 40);
    luz->Enciende(1);
    ASSERT_EQ(mundo.LuzEnPunto(p, 0, nullptr), 1);
    claro = 1;
    EXPECT_TRUE(vista.VeePosicion(p, pol, o, claro, false)) << "lit";
    EXPECT_EQ(claro, 0);
    EXPECT_TRUE(vista.VeePosicion(p, pol, o, claro, true)) << "lit, past the near band";
    const float q[3] = {o.pos[0] + fuera, o.pos[1], 0};
    const float focoFuera[3] = {q[0], q[1], 100};
    luz->Coloca(0, focoFuera, q, 40);
    ASSERT_EQ(mundo.LuzEnPunto(q, 0, nullptr), 1);
    EXPECT_FALSE(vista.VeePosicion(q, pol, o, claro, false)) << "past the day's reach";
    const float m[3] = {o.pos[0] + medio, o.pos[1], 0};
    EXPECT_TRUE(vista.VeePosicion(m, pol, o, claro, false)) << "within the far band, unlit";
    mundo.QuitaLuz(luz);
}

// Looking out of a window with clipping on, the reach grows by the factor the owner's scenario
// keeps for the window's level; a saved scenario record may carry factors of its own.
TEST_F(VistaPrueba, AlcanceDesdeVentanaSegunElEscenario) {
    // The window the soldier looks out of stands where he does and faces his way.
    Bicho ventana{"VENTANA1"};
    ventana.tipo = TPB_VENTANA;
    auto* datos = new DatosVentana;
    datos->pos[0] = soldado.pos[0], datos->pos[1] = soldado.pos[1];
    datos->poligono = soldado.poligono;
    datos->angulo = soldado.angulo;
    ventana.datosTipo = datos;
    soldado.ventana = &ventana;
    vista.recorteVentana = 1;
    struct Caso {
        const char* nombre;
        int32_t piso;
        float factorEscenario;
        float alcance;
    } casos[] = {
        {"level 0, defaults", 0, 0, kAlcance},         {"level 2, defaults", 2, 0, kAlcance * 1.5f},
        {"level 3, defaults", 3, 0, kAlcance * 1.75f}, {"level 2, the scenario's 3", 2, 3.0f, kAlcance * 3.0f},
        {"level 4: none", 4, 3.0f, kAlcance},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        escenarios.escenarios[0].Limpia();
        if (c.factorEscenario > 0 && c.piso < 4) escenarios.escenarios[0].pasosZoom[c.piso] = c.factorEscenario;
        datos->piso = c.piso;
        Recalcula();
        EXPECT_FLOAT_EQ(vista.GetAlcance(), c.alcance);
    }
    vista.recorteVentana = 0;
    Recalcula();
    EXPECT_FLOAT_EQ(vista.GetAlcance(), kAlcance) << "without clipping the window gives no factor";
    soldado.ventana = nullptr;
    ventana.datosTipo = nullptr;
    delete datos;
}
