// The entity's highlight: flash bits, the per-frame step's colours and modes, and the game
// screen's highlight marks.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "utils/Memoria.h"
#include "comun/MundoPrueba.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct Visto {
    bool mostrado;
    uint32_t modo;
    std::array<uint8_t, 3> color;
    bool operator==(const Visto&) const = default;
};

Visto Paso(Bicho& b) {
    bool r = b.StepFlash();
    return {r, b.modoFlashGrafico, {b.colorFlashGrafico[0], b.colorFlashGrafico[1], b.colorFlashGrafico[2]}};
}

void PrintTo(const Visto& v, std::ostream* os) {
    *os << v.mostrado << " mode " << v.modo << " (" << int(v.color[0]) << ", " << int(v.color[1]) << ", "
        << int(v.color[2]) << ")";
}

// The game screen as the highlights see it: its state word and the scenario it marks.
struct PantallaResaltado : ServiciosPartida {
    uint32_t estado = 0;
    int32_t marcado = -1;
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    uint32_t GetEstadoPantalla(int32_t& escenario) override {
        escenario = marcado;
        return estado;
    }
};

class FlashBicho : public testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        serviciosAnteriores = GetServiciosPartida();
        SetServiciosPartida(&pantalla);
    }
    void TearDown() override {
        SetServiciosPartida(serviciosAnteriores);
        g_Mundo = anterior;
    }
    Mundo mundo;
    Mundo* anterior = nullptr;
    PantallaResaltado pantalla;
    ServiciosPartida* serviciosAnteriores = nullptr;
};

constexpr std::array<uint8_t, 3> kRojo{216, 24, 8};

} // namespace

TEST_F(FlashBicho, ColoresPorBit) {
    struct Caso {
        uint32_t bits;
        Visto esperado;
    } casos[] = {
        {0x1, {true, 3, {80, 0, 0}}},    {0x2, {true, 3, kRojo}},      {0x4, {true, 3, kRojo}},
        {0x8, {true, 3, {0, 176, 176}}}, {0x9, {true, 3, {80, 0, 0}}}, // the first bit in order wins
        {0x0, {false, 0, {0, 0, 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bits);
        Bicho b("B");
        b.SetFlash(c.bits);
        EXPECT_EQ(Paso(b), c.esperado);
    }
}

TEST_F(FlashBicho, TemporalDuraDiezPasosYSeCortaAlCogerlo) {
    Bicho b("B");
    b.SetFlashTemporal();
    b.SetFlash(0x20);
    mundo.AplicaColas();
    EXPECT_EQ(mundo.flash.CuentaMiembro(&b), 1); // queued once, by the first bit
    for (int i = 0; i < 10; i++) EXPECT_EQ(Paso(b), (Visto{true, 4, kRojo})) << i;
    EXPECT_FALSE(b.StepFlash());
    EXPECT_EQ(b.flagsFlash, 0u);
    mundo.QuitaBichoFlash(&b);
    mundo.AplicaColas();
    // Held: it stops at once.
    Bicho mochila("M");
    b.SetFlashTemporal();
    b.contenedor = &mochila;
    EXPECT_FALSE(b.StepFlash());
    EXPECT_EQ(b.ticksFlash, 0);
    // Never flashable: the count is set, nothing shows.
    Bicho n("N");
    n.flagsFlash = 0x100;
    n.SetFlashTemporal();
    EXPECT_EQ(n.ticksFlash, 10);
    EXPECT_EQ(n.flagsFlash, 0x100u);
    EXPECT_FALSE(n.StepFlash());
}

TEST_F(FlashBicho, FijoAmarilloUnaVezYSeleccionUnPaso) {
    Bicho b("B");
    b.SetFlashTemporal();
    b.SetFlashFijo();
    EXPECT_EQ(b.flagsFlash, 0x40u); // the steady highlight replaces the timed one
    EXPECT_EQ(Paso(b), (Visto{true, 1, {248, 184, 0}}));
    b.SetColorFlashGrafico(1, 2, 3);
    EXPECT_EQ(Paso(b), (Visto{true, 1, {1, 2, 3}})); // shown once, still reported
    EXPECT_EQ(b.flagsFlash, 0x40u);
    Bicho s("S");
    s.SetFlashSeleccion();
    EXPECT_EQ(Paso(s), (Visto{true, 3, {200, 0, 0}}));
    EXPECT_FALSE(s.StepFlash());
    EXPECT_EQ(s.flagsFlash, 0u);
}

TEST_F(FlashBicho, OpcionDeResaltarObjetos) {
    struct Caso {
        const char* que;
        uint32_t opcion;
        int32_t bando;
        uint32_t estado;
        uint16_t listas, listasContenido;
        bool colorPropio;
        Visto esperado;
    } casos[] = {
        {"listed item", 1, BANDO_NEUTRAL, 0, 0x80, 0, false, {true, 3, {250, 200, 8}}},
        {"own colour", 1, BANDO_NEUTRAL, 0, 0x80, 0, true, {true, 3, {9, 8, 7}}},
        {"option off", 0, BANDO_NEUTRAL, 0, 0x80, 0, false, {false, 0, {0, 0, 0}}},
        {"chest with a listed item", 1, BANDO_NEUTRAL, 0, 0, 0x80, false, {true, 3, {250, 200, 8}}},
        {"chest with an unlisted item", 1, BANDO_NEUTRAL, 0, 0, 0, false, {false, 0, {0, 0, 0}}},
        {"fallen soldier's pockets", 1, BANDO_ALEMAN, 0x1, 0, 0, false, {true, 3, {250, 200, 8}}},
        {"active soldier", 1, BANDO_ALEMAN, 0, 0, 0x80, false, {false, 0, {0, 0, 0}}},
        {"ally", 1, BANDO_ALIADO, 0, 0, 0x80, false, {false, 0, {0, 0, 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        pantalla.estado = c.opcion;
        Bicho b("B"), objeto("O");
        b.bando = c.bando;
        b.flagsEstado = c.estado;
        b.listasMundo = c.listas;
        if (c.colorPropio) b.SetColorFlash(9, 8, 7);
        ContenidoBicho contenido;
        contenido.Init(&b);
        if (c.listas == 0) {
            b.contenido = &contenido;
            ASSERT_EQ(contenido.AddEntrada(new EntradaContenido{&objeto, c.listasContenido, 0}), 0);
        }
        EXPECT_EQ(Paso(b), c.esperado);
        b.contenido = nullptr;
    }
}

TEST_F(FlashBicho, ModoResaltarPersonajes) {
    struct Caso {
        uint32_t modo;
        int32_t escenario;
        uint16_t listas;
        uint32_t control;
        bool esperado;
    } casos[] = {
        {0x4, 3, 0x100, 0, true},          {0x8, 2, 0x100, 0, true}, {0x8, 3, 0x100, 0, false}, // not shown
        {0x0, 2, 0x100, 0, false},         {0x4, 2, 0, 0, false},                               // not listed
        {0x4, 2, 0x100, 0x8000000, false},                                                      // exempt
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modo << " " << c.escenario << " " << c.listas);
        pantalla.estado = c.modo;
        pantalla.marcado = 2;
        Bicho b("B");
        b.escenario = c.escenario;
        b.listasMundo = c.listas;
        b.flagsControl = c.control;
        EXPECT_EQ(b.TestResaltar(), c.esperado);
        EXPECT_EQ(Paso(b).mostrado, c.esperado);
    }
    // Out of action: nothing.
    pantalla.estado = 0x4;
    Bicho caido("C");
    caido.listasMundo = 0x100;
    caido.flagsEstado = 0x20;
    EXPECT_FALSE(caido.StepFlash());
}

TEST(FlashBichoTipo, Seleccionable) {
    Bicho b("B");
    EXPECT_TRUE(b.IsSeleccionableTipo());
    b.flagsSeleccion = 0x10;
    EXPECT_FALSE(b.IsSeleccionableTipo());
    b.flagsSeleccion = 0;
    b.tipo = TPB_TRAJEGENERICO;
    EXPECT_FALSE(b.IsSeleccionableTipo());
}

// The world's per-tick visibility step re-tests the listed items while the game screen's item bits
// are set and the marked characters while its character bits are: holding the key lights them,
// releasing it puts them out.
TEST_F(FlashBicho, LaPantallaHaceRecomprobarLasListas) {
    Bicho item("ITEM"), soldado("SOLDADO");
    soldado.escenario = 2;
    RegistraBichos(mundo, {&item, &soldado});
    ASSERT_EQ(mundo.AddBichoAListas(&item, LISTA_FLAS), 0);
    ASSERT_EQ(mundo.AddBichoAListas(&soldado, LISTA_FLAE), 0);
    mundo.AplicaColas();
    mundo.ActualizaVisibilidad(true);
    struct Caso {
        uint32_t estado;
        int32_t marcado;
        bool item, soldado;
    };
    const Caso casos[] = {
        {0x3, -1, true, false}, {0x0, -1, false, false}, {0x4, -1, false, true},
        {0x8, 2, false, true},  {0x8, 1, false, false},  {0x0, -1, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estado << " " << c.marcado);
        pantalla.estado = c.estado;
        pantalla.marcado = c.marcado;
        mundo.ActualizaVisibilidad(false);
        EXPECT_EQ(item.modoFlashGrafico != 0, c.item);
        EXPECT_EQ(soldado.modoFlashGrafico != 0, c.soldado);
    }
    mundo.QuitaBichoDeListas(&item, LISTA_FLAS);
    mundo.QuitaBichoDeListas(&soldado, LISTA_FLAE);
    mundo.AplicaColas();
    VaciaBichos(mundo);
}

namespace {

// An entity with a selection zone of its own, freed with its silhouette when the test ends.
struct BichoSilueta : Bicho {
    explicit BichoSilueta(const char* nombre) : Bicho(nombre) { SetZonaSeleccionCharco(10); }
    ~BichoSilueta() override {
        RegistroVolumenes::Destruye(zonaSeleccion);
        zonaSeleccion = nullptr;
        DestruyeObjeto(silueta);
    }
};

} // namespace

// Joining a highlight group readies the flash graphics (a figureless entity gets its silhouette);
// leaving it puts the highlight out, unless a flash of its own still shows.
TEST_F(FlashBicho, LosGruposDeResaltadoPreparanYApaganElFlash) {
    struct Caso {
        uint32_t lista;
        uint32_t flash;
        uint32_t modoTrasSalir;
    };
    const Caso casos[] = {{LISTA_FLAS, 0x0, 0}, {LISTA_FLAE, 0x0, 0}, {LISTA_FLAS, 0x1, 3}, {LISTA_FLAE, 0x8, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.lista << " " << c.flash);
        BichoSilueta b("B");
        RegistraBichos(mundo, {&b});
        ASSERT_EQ(b.silueta, nullptr);
        ASSERT_EQ(mundo.AddBichoAListas(&b, c.lista), 0);
        ASSERT_NE(b.silueta, nullptr);
        EXPECT_EQ(b.modoSilueta, 2);
        mundo.AplicaColas();
        b.flagsFlash = c.flash;
        b.SetFlashGrafico(3);
        ASSERT_EQ(mundo.QuitaBichoDeListas(&b, c.lista), 0);
        EXPECT_EQ(b.modoFlashGrafico, c.modoTrasSalir);
        mundo.AplicaColas();
        VaciaBichos(mundo);
    }
}

// A character with a flash running is stepped once a tick, by the flashing list, and stays in it
// while the flash runs, shown or not; it leaves once its flash is over.
TEST_F(FlashBicho, LaListaDeFlashGuardaLoQueFlashea) {
    Bicho b("B");
    RegistraBichos(mundo, {&b});
    ASSERT_EQ(mundo.AddBichoAListas(&b, LISTA_FLAS), 0);
    b.SetFlashSeleccion();
    mundo.AplicaColas();
    ASSERT_EQ(mundo.flash.CuentaMiembro(&b), 1);
    // The one-frame pick flash shows for its frame...
    mundo.ActualizaVisibilidad(true);
    mundo.AplicaColas();
    EXPECT_EQ(b.modoFlashGrafico, 3u);
    EXPECT_EQ(b.colorFlashGrafico[0], 200);
    EXPECT_EQ(mundo.flash.CuentaMiembro(&b), 1);
    // ...and is over on the next.
    mundo.ActualizaVisibilidad(false);
    mundo.AplicaColas();
    EXPECT_EQ(b.modoFlashGrafico, 0u);
    EXPECT_EQ(mundo.flash.CuentaMiembro(&b), 0);

    // Hidden from the visibility step, a steady flash keeps its place until it is cleared.
    b.flagsEstado |= 0x4000000;
    b.SetFlashFijo();
    mundo.AplicaColas();
    for (int tick = 0; tick < 3; tick++) {
        mundo.ActualizaVisibilidad(false);
        mundo.AplicaColas();
    }
    EXPECT_EQ(mundo.flash.CuentaMiembro(&b), 1);
    b.ClearFlash(0x40);
    mundo.ActualizaVisibilidad(false);
    mundo.AplicaColas();
    EXPECT_EQ(mundo.flash.CuentaMiembro(&b), 0);
    mundo.QuitaBichoDeListas(&b, LISTA_FLAS);
    mundo.AplicaColas();
    VaciaBichos(mundo);
}
