/*
 * Exercises the logical state an entity carries: its name, height and posture tables, the change
 * from a pending state to the current one, the animations chosen by state and weapon, and the
 * saved form. Most tests set a state with SetEstado and then read the getters, which also depend
 * on the weapon type, on the entity's volume and physical state, and on the global frame stamp.
 * Changes of state act back on the entity through its low-posture flag and its pending mark, so
 * both objects are checked together.
 */
#include "Juego/Bichos/EstadoLogico.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

namespace {

// -1 is also the answer for "no animation", so a misspelt name would match a missing one
// unnoticed; the check inside makes it fail. It is an EXPECT because an ASSERT cannot be used in a
// function that returns a value.
int32_t Id(const char* nombre) {
    const int32_t id = FindIdAnimacion(nombre);
    EXPECT_GE(id, 0) << nombre;
    return id;
}

// Binds one state to one entity for each test. The frame stamp is global and one test changes it,
// so it is saved and put back around every test.
class EstadoLogicoPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(e.Init(nullptr), 0);
        e.SetBicho(&b);
        cuadroAntes = GetEstadoPartida().cuadro;
    }
    void TearDown() override { GetEstadoPartida().cuadro = cuadroAntes; }

    Bicho b{"SOLDADO"};
    EstadoLogico e;
    int32_t cuadroAntes = 0;
};

// Names are matched by exact case and valid states run from 0 to 11. Outside them each lookup has
// its own answer: height -1, posture 44, the name INVALIDO, and no window.
TEST_F(EstadoLogicoPrueba, TablaDeNombresAlturasYPosturas) {
    EXPECT_EQ(GetEstadoLogico("normal"), -1);
    EXPECT_EQ(GetEstadoLogico("NORMAL"), 0);
    struct Caso {
        int32_t estado;
        float altura, alturaEstado;
        int32_t postura;
        bool ventana;
    } casos[] = {
        {0, 50, 50, 1, false},  {1, 35, 35, 16, false}, {2, 20, 20, 17, false}, {3, 35, 35, 18, true},
        {4, 50, 50, 19, true},  {5, 20, 20, 11, false}, {6, 35, 35, 26, false}, {7, 50, 50, 19, false},
        {8, 50, 50, 29, false}, {9, 50, 35, 12, false}, {10, 50, 50, 38, true}, {11, 50, 50, 40, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        e.SetEstado(c.estado, nullptr);
        // The two heights are not interchangeable: in state 9 the object's getters give 50 and the
        // lookup by number gives 35. In the other states they agree.
        EXPECT_EQ(e.GetAltura(), c.altura);
        EXPECT_EQ(e.GetAltura3(), c.altura);
        EXPECT_EQ(GetAlturaEstado(c.estado), c.alturaEstado);
        EXPECT_EQ(EstadoLogico::GetPostura(c.estado), c.postura);
        EXPECT_EQ(e.IsEnVentana(), c.ventana);
        EXPECT_EQ(IsEstadoLogicoVentana(c.estado), c.ventana);
    }
    EXPECT_EQ(GetAlturaEstado(12), -1.0f);
    EXPECT_EQ(GetAlturaEstado(-1), -1.0f);
    EXPECT_EQ(EstadoLogico::GetPostura(12), 44);
    EXPECT_STREQ(GetNombreEstadoLogico(12), "INVALIDO");
    EXPECT_FALSE(IsEstadoLogicoVentana(12));
}

TEST_F(EstadoLogicoPrueba, AlturaDelVolumenFueraDeTablaOEnAgua) {
    ColisionCilindro c;
    ASSERT_EQ(c.Set(72, 10), 0);
    b.volumen = &c;
    // The table gives this state 50 and the volume is 72 high, so the result shows which of the
    // two was used.
    e.SetEstado(EL_MEDIA_ALTURA, nullptr);
    EXPECT_EQ(e.GetAltura(), 50.0f);
    b.tipoMotor = 6; // in water
    EXPECT_EQ(e.GetAltura(), 72.0f);
    // Out of the water again, so the second 72 can only come from state 12 having no table height.
    b.tipoMotor = 1;
    e.SetEstado(12, nullptr);
    EXPECT_EQ(e.GetAltura(), 72.0f);
    // The cylinder is a local and the entity belongs to the fixture, which outlives it.
    b.volumen = nullptr;
}

TEST_F(EstadoLogicoPrueba, FlagBajoYCambioPendiente) {
    Bicho ventana{"VENTANA"};
    // SetPendiente only records the request and marks the entity; the current state, its object
    // and the low flag wait for AplicaPendiente.
    e.SetPendiente(EL_TUMBADO, &ventana);
    EXPECT_EQ(b.cambioEstadoPendiente, 1);
    EXPECT_EQ(e.actual, EL_NORMAL);
    e.AplicaPendiente();
    EXPECT_EQ(b.cambioEstadoPendiente, 0);
    EXPECT_EQ(e.actual, EL_TUMBADO);
    EXPECT_EQ(e.objetoActual, &ventana);
    EXPECT_TRUE(b.flagsEstado & kFlagPosturaBaja);
    // Kneeling leaves the flag as it was; standing clears it.
    e.SetEstado(EL_ARRODILLADO, nullptr);
    EXPECT_TRUE(b.flagsEstado & kFlagPosturaBaja);
    e.SetEstado(EL_NORMAL, nullptr);
    EXPECT_FALSE(b.flagsEstado & kFlagPosturaBaja);
    // A failed change takes the current pair back.
    e.SetEstado(EL_AGACHADO, nullptr);
    // Cleared by hand so that finding it set again shows GuardaActual reapplying the flag of the
    // crouched state, besides dropping the requested window.
    b.flagsEstado &= ~kFlagPosturaBaja;
    e.SetPendiente(EL_VENTANA_LATERAL, &ventana);
    e.GuardaActual();
    EXPECT_EQ(e.pendiente, EL_AGACHADO);
    EXPECT_EQ(e.objetoPendiente, nullptr);
    EXPECT_TRUE(b.flagsEstado & kFlagPosturaBaja);
    EXPECT_EQ(b.cambioEstadoPendiente, 0);
    // The window record is given only in a window state.
    EXPECT_EQ(e.GetObjetoVentana(), nullptr);
}

// Each row gives the draw, fire and holster animations, any of which may be missing. Kneeling has
// its own pistol set for weapon 2, while weapon 3 in the same state uses DESENFUNDAR_PISTOLAS and
// its companions.
TEST_F(EstadoLogicoPrueba, AnimacionesDeDisparo) {
    struct Caso {
        int32_t estado, arma;
        const char *a, *b, *c; // null: -1
    } casos[] = {
        {0, 2, "DESENFUNDAR_PISTOLA", "DISPARAR_PISTOLA", "ENFUNDAR_PISTOLA"},
        {0, 11, "BUCEANDO_DESENFUNDAR_ARPON", "BUCEANDO_DISPARAR_ARPON", "BUCEANDO_ENFUNDAR_ARPON"},
        {0, 13, nullptr, "LANZA_GRANADA", nullptr},
        {1, 2, "ARROD_APUNTAR_PISTOLA", "ARROD_DISPARAR_PISTOLA", "ARROD_ENFUNDAR_PISTOLA"},
        {1, 3, "DESENFUNDAR_PISTOLAS", "DISPARAR_PISTOLAS", "ENFUNDAR_PISTOLAS"},
        {1, 12, nullptr, nullptr, nullptr},
        {1, 20, "ARROD_DESENFUNDAR_BAZOOKA", "DISPARAR_BAZOOKA", "ARROD_ENFUNDAR_BAZOOKA"},
        {2, 4, "TUMBADO_APUNTAR_PISTOLA", "DISPARAR_PISTOLA", "ENFUNDAR_PISTOLA"},
        {5, 21, nullptr, "LANZA_GRANADA_EN_TIERRA", nullptr},
        {2, 10, "DESENFUNDAR_BAZOOKA_EN_TIERRA", "DISPARAR_BAZOOKA_EN_TIERRA", "ENFUNDAR_BAZOOKA_EN_TIERRA"},
        {8, 17, "APO_ALT_APUNTAR_Z", "DISPARAR_Z", "APO_ALT_ENFUNDAR_Z"},
        {3, 10, "VENTANA_DESENFUNDAR_BAZOOKA", "VENTANA_DISPARAR_BAZOOKA", "VENTANA_ENFUNDAR_BAZOOKA"},
        {4, 5, "DESENFUNDAR_FUSIL", "DISPARAR_FUSIL", "ENFUNDAR_FUSIL"},
        {0, 0, nullptr, nullptr, nullptr}, // no weapon chosen yet
        {0, 22, nullptr, nullptr, nullptr},
        {12, 2, nullptr, nullptr, nullptr},
    };
    auto id = [](const char* n) { return n ? Id(n) : -1; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estado << " " << c.arma);
        e.SetEstado(c.estado, nullptr);
        e.tipoArma = c.arma;
        // The getter numbers do not follow the sequence: GetDato draws, GetDato3 fires and
        // GetDato2 holsters.
        EXPECT_EQ(e.GetDato(), id(c.a));
        EXPECT_EQ(e.GetDato3(), id(c.b));
        EXPECT_EQ(e.GetDato2(), id(c.c));
    }
    // The side-window state takes the side-window pistol and rifle sets from its window table.
    e.SetEstado(EL_VENTANA_LATERAL, nullptr);
    e.tipoArma = 5;
    EXPECT_EQ(e.GetAnimacion(), Id("VL_APUNTAR_FUSIL"));
    EXPECT_EQ(e.GetAnimacion3(), Id("VL_DISPARAR_FUSIL"));
    e.SetEstado(EL_BUSCANDO_EN_VENTANA, nullptr);
    e.tipoArma = 2;
    EXPECT_EQ(e.GetAnimacion2(), Id("ENFUNDAR_PISTOLA"));
    // The weapon is still 2, so the -1 comes from the state: GetAnimacion answers from the window
    // tables and kneeling has none.
    e.SetEstado(EL_ARRODILLADO, nullptr);
    EXPECT_EQ(e.GetAnimacion(), -1);
}

TEST_F(EstadoLogicoPrueba, HeridaMuerteYQuieto) {
    e.SetEstado(EL_TUMBADO, nullptr);
    EXPECT_EQ(e.GetAnimCiclo1(), Id("TUMBADO_HERIDO"));
    EXPECT_EQ(e.GetAnimCiclo2(), Id("TUMBADO_MORIR"));
    e.SetEstado(EL_MEDIA_ALTURA, nullptr);
    EXPECT_EQ(e.GetAnimCiclo1(), Id("MA_HERIDO"));
    // Standing: three deaths cycled by the frame stamp; without an animator none is held, so the
    // last one tried is given: (t + 1) mod 3.
    e.SetEstado(EL_NORMAL, nullptr);
    const char* const muertes[3] = {"MUERTO", "MUERTO2", "MUERTO3"};
    for (int32_t t = 0; t < 3; t++) {
        GetEstadoPartida().cuadro = t;
        // Frame 0 gives MUERTO2, frame 1 gives MUERTO3, and frame 2 wraps round to MUERTO.
        EXPECT_EQ(e.GetAnimCiclo2(), Id(muertes[(t + 1) % 3])) << t;
    }
    // Leads from a death animation to the still pose that follows it; an animation without one,
    // such as HERIDO, gives -1, and so does -1 itself.
    EXPECT_EQ(EstadoLogico::GetDatoClave(Id("TUMBADO_MORIR")), Id("TUMBADO_MORIR_QUIETO"));
    EXPECT_EQ(EstadoLogico::GetDatoClave(Id("EXPLOSION_2")), Id("EXPLOSION_2_QUIETO"));
    EXPECT_EQ(EstadoLogico::GetDatoClave(Id("HERIDO")), -1);
    EXPECT_EQ(EstadoLogico::GetDatoClave(-1), -1);
}

TEST_F(EstadoLogicoPrueba, GrabacionVuelveIgual) {
    e.SetEstado(EL_ARRODILLADO, nullptr);
    e.pendiente = EL_TUMBADO;
    e.tipoArma = 7;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(e.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    EstadoLogico otro;
    // A different starting state, so the kneeling one read back must come from the stream.
    otro.actual = 9;
    auto r = ::Lector(bytes);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0);
    EXPECT_EQ(otro.valido, 1);
    EXPECT_EQ(otro.actual, EL_ARRODILLADO);
    EXPECT_EQ(otro.pendiente, EL_TUMBADO);
    EXPECT_EQ(otro.tipoArma, 7);
    // Cut short: not valid.
    std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 2);
    EstadoLogico cortado;
    auto r2 = ::Lector(corto);
    EXPECT_EQ(cortado.Serializa(0, r2.get()), 1);
    EXPECT_EQ(cortado.valido, 0);
}

} // namespace
