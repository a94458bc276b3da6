// Windows: the run-up jump onto the landing in front, the plain jump, passing through a clone
// window and squeezing in, from a room at 0 over a yard 10 lower.
#include "PeatonEnTerreno.h"

#include "Juego/Comportamientos/ComporVentana.h"

#include <cmath>
#include <memory>

namespace {

// Builds two adjoining squares, Poligono(0) at height 0 for x 0 to 300 and Poligono(1) at -10 for
// x 300 to 600, and drives the pedestrian motor through its window orders on them. A test places
// one or two window entities, stands the walker with DePie, gives one order and then steps the
// motor, checking state, position and polygon on the way. The window's data block steers what an
// order does, so it must be filled in before the order is given.
const char* const kCasa = "NOMBRE CASA\n"
                          "V 0 0\nV 300 0\nV 600 0\nV 0 300\nV 300 300\nV 600 300\n"
                          "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                          "POLIGONO 1 2 5 4 ALTURA -10 FLAGS TRANSITABLE\n";

// A window entity with its behaviour, at (x, 150) of the polygon facing +x.
struct VentanaPrueba {
    Bicho bicho{"VE_PRUEBA"};
    std::unique_ptr<ComporVentana> compor = std::make_unique<ComporVentana>();

    VentanaPrueba(float x, float z, PoligonoSuelo* p) {
        bicho.tipo = TPB_VENTANA;
        const float en[3] = {x, 150, z};
        bicho.SetPosicionPoligono(en, p, 0);
        // EXPECT and not ASSERT: gtest's fatal assertions return from the function, which a
        // constructor does not allow. A failure here is recorded and the test carries on.
        EXPECT_EQ(compor->SetBicho(&bicho), 0);
        bicho.compor = compor.get();
        DatosVentana& d = Datos();
        d.pos[0] = x, d.pos[1] = 150, d.pos[2] = z;
        d.poligono = p;
        d.angulo = 0;
    }
    // Unhooks the two while both are still alive. Members die in reverse order of declaration, so
    // compor goes before bicho, and bicho.compor is only a borrowed pointer that would dangle in
    // between.
    ~VentanaPrueba() {
        compor->QuitaBicho();
        bicho.compor = nullptr;
    }
    DatosVentana& Datos() { return compor->GetDatos(); }
    // The landing is measured from the window's stored x, so pos must already be set: 53.5 ahead
    // of a window at 280 gives x 333.5, inside the second square. The point and its flag are set
    // together because the run-up jump fails without the flag.
    void Aterrizaje(float delante, float z, PoligonoSuelo* p) {
        Datos().flags |= DatosVentana::ATERRIZAJE;
        Datos().aterrizaje = PosMundo{Datos().pos[0] + delante, 150, z, p};
    }
};

class VentanasPeaton : public PeatonEnTerreno {
protected:
    void SetUp() override { Prepara(kCasa); }
};

} // namespace

TEST_F(VentanasPeaton, ElSaltoConCarreraAvanzaLoQueFaltaTrasTreintaYOchoYMedio) {
    const struct {
        const char* que;
        float delante;
        uint8_t largo;
        float progresos[4];
    } casos[] = {
        // 15 / (1 frame + 2.7) a tick, starting slowly for the first 0.3.
        {"53.5 ahead", 53.5f, 1, {0.1f, 0.2f, 0.3f, 1.0f}},
        {"38.5 ahead needs no forward speed", 38.5f, 0, {0.7f, 1.4f, -1, -1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        VentanaPrueba v(280, 0, Poligono(0));
        v.Aterrizaje(c.delante, -10, Poligono(1));
        DePie(270, 150, Poligono(0), 0);
        m.VentanaAccionA(&v.bicho);
        ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.estadoPeaton, 120);
        EXPECT_EQ(m.estadoFisico, 21);
        m.EjecutaPaso();
        // Set off 20 below the window point toward the landing.
        ASSERT_EQ(m.estadoPeaton, 121);
        EXPECT_FLOAT_EQ(b.pos[0], 280);
        EXPECT_FLOAT_EQ(b.pos[2], -20);
        EXPECT_EQ(m.saltoLargo, c.largo);
        // Only the distance beyond 38.5 needs forward speed: (53.5 - 38.5) / 3.7 is about 4.05 a
        // tick, and a landing exactly 38.5 ahead gives 0.
        EXPECT_NEAR(m.avanceSaltoVentana, (c.delante - 38.5f) / 3.7f, 1e-5f);
        for (float p : c.progresos) {
            // A negative entry ends a shorter list. The 38.5 case is over after two ticks, its
            // progress passing 1 at 1.4.
            if (p < 0) break;
            const float x = b.pos[0];
            m.EjecutaPaso();
            EXPECT_NEAR(m.progresoSalto, p, 1e-5f);
            // Never more than 5 below the landing before it.
            EXPECT_GE(b.pos[2], -15.0f);
            // The tick that ends the jump is left out, since it puts the walker on the landing
            // itself: x 333.5 in the first case, far more than one 4.05 step on.
            if (m.estadoPeaton == 121) {
                EXPECT_NEAR(b.pos[0] - x, m.avanceSaltoVentana, 1e-4f);
            }
        }
        EXPECT_EQ(m.estadoPeaton, 141);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.actividad, 0);
        EXPECT_EQ(m.estadoFisico, 1);
        EXPECT_FLOAT_EQ(b.pos[0], 280 + c.delante);
        EXPECT_FLOAT_EQ(b.pos[2], -10);
        EXPECT_EQ(b.poligono, Poligono(1));
    }
}

// One window serves three attempts in turn: no landing flag, a landing but the wrong activity, and
// the flag cleared again for the plain jump. DePie stands the walker afresh before each.
TEST_F(VentanasPeaton, SinAterrizajeSoloSaltaElSaltoSinCarrera) {
    VentanaPrueba v(280, 0, Poligono(0));
    v.Datos().salto = PosMundo{300, 150, -10, Poligono(1)};
    DePie(270, 150, Poligono(0), 0);
    m.VentanaAccionA(&v.bicho);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_NE(m.estadoPeaton, 120);
    // Outside activity 0 the run-up leaves the order alone.
    DePie(270, 150, Poligono(0), 0);
    m.actividad = 13;
    v.Aterrizaje(53.5f, -10, Poligono(1));
    m.VentanaAccionA(&v.bicho);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_NE(m.estadoPeaton, 120);
    // The plain jump needs no landing: out at the window's place, down at the jump point.
    v.Datos().flags = 0;
    DePie(270, 150, Poligono(0), 0);
    m.SaltarPorVentana(&v.bicho);
    ASSERT_EQ(m.estadoPeaton, 110);
    EXPECT_EQ(m.estadoFisico, 21);
    EXPECT_EQ(b.angulo, 0x80000000u);
    Hasta(20);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_FLOAT_EQ(b.pos[0], 300);
    EXPECT_FLOAT_EQ(b.pos[2], -10);
}

// The drops sit on both sides of the two limits: 55 against 54, and 35 against 34. The drop comes
// from the landing point's own z, not from the floor of its polygon, which stays at -10
// throughout.
TEST_F(VentanasPeaton, ElSaltoDesdeUnClonDuraSegunLaCaida) {
    const struct {
        float caida;
        int32_t frames;
    } casos[] = {{55, 8}, {54, 5}, {35, 5}, {34, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caida);
        VentanaPrueba original(100, 0, Poligono(0));
        VentanaPrueba clon(280, 0, Poligono(0));
        // A descrita of 0 is what makes this window a clone; the gemela links then pair it with
        // the window at x 100.
        clon.Datos().descrita = 0;
        clon.Datos().gemela = &original.bicho;
        original.Datos().gemela = &clon.bicho;
        clon.Aterrizaje(53.5f, -c.caida, Poligono(1));
        DePie(270, 150, Poligono(0), 0);
        // The forward speed takes the frame count the motor holds before it.
        m.framesAnim = 7;
        m.UsarVentana(&clon.bicho);
        ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.estadoPeaton, 21);
        EXPECT_EQ(m.estadoFisico, 8);
        EXPECT_EQ(m.framesAnim, c.frames);
        // (53.5 - 38.5) / (7 + 2.7) is about 1.55. Had the new count been used, the first case
        // would give 15 / 10.7, about 1.40, so the speed must be worked out before framesAnim is
        // overwritten.
        EXPECT_NEAR(m.avanceSaltoVentana, 15.0f / 9.7f, 1e-5f);
        // Put at the partner's place.
        EXPECT_FLOAT_EQ(b.pos[0], 100);
        EXPECT_FLOAT_EQ(m.velVertical, -3.0f);
    }
    // A clone without a landing cannot be used; the order is marked failed.
    VentanaPrueba original(100, 0, Poligono(0));
    VentanaPrueba clon(280, 0, Poligono(0));
    clon.Datos().descrita = 0;
    clon.Datos().gemela = &original.bicho;
    DePie(270, 150, Poligono(0), 0);
    m.UsarVentana(&clon.bicho);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    // Still at its starting place: the refusal comes before any move to the partner at x 100.
    EXPECT_FLOAT_EQ(b.pos[0], 270);
}

// Both windows lie 40 above the floor of their polygon. The first step moves the walker to the
// floor or to the window's own point according to descrita, and the second settles the result: at
// rest (141) or dropping (133).
TEST_F(VentanasPeaton, ColarsePorUnClonDejaEnElSueloDelPoligono) {
    const struct {
        const char* que;
        uint8_t descrita;
        int32_t estadoPeaton;
        float z;
    } casos[] = {
        {"a clone puts the squeezer on its floor", 0, 141, 0},
        {"a window's own point 40 up is a drop", 1, 133, 40},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        VentanaPrueba v(200, 40, Poligono(0));
        v.Datos().descrita = c.descrita;
        v.Datos().colarse = 1;
        DePie(210, 150, Poligono(0), 0);
        m.VentanaAccionF(&v.bicho);
        ASSERT_EQ(m.estadoPeaton, 116);
        // Outside the window, on the floor, facing out.
        EXPECT_FLOAT_EQ(b.pos[2], 0);
        m.EjecutaPaso();
        EXPECT_EQ(m.estadoPeaton, 117);
        EXPECT_FLOAT_EQ(b.pos[2], c.z);
        EXPECT_EQ(m.objetoUso, &v.bicho);
        m.EjecutaPaso();
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
    }
    // Here colarse keeps its default, and that alone gets the order refused.
    VentanaPrueba cerrada(200, 40, Poligono(0));
    DePie(210, 150, Poligono(0), 0);
    m.VentanaAccionF(&cerrada.bicho);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

// Needs no terrain. In both cases the return value matches the flag left behind: true while the
// abort is kept, false once it is cleared.
TEST(LimpiaAbortoPendiente, SoloSinDesactivar) {
    MotorPeaton m;
    m.abortoPendiente = 1;
    m.desactivado = 1;
    EXPECT_TRUE(m.LimpiaAbortoPendiente());
    EXPECT_EQ(m.abortoPendiente, 1);
    m.desactivado = 0;
    EXPECT_FALSE(m.LimpiaAbortoPendiente());
    EXPECT_EQ(m.abortoPendiente, 0);
}

// No landing is set, unlike for a clone: the walker is moved to the partner at (100, 30) and falls
// straight down, so x stays 100 while z goes from 30 to 0. The fall ends in state 0, not the 141
// of the jumps.
TEST_F(VentanasPeaton, PorUnaVentanaDescritaCaeDesdeSuParejaHastaElSuelo) {
    VentanaPrueba pareja(100, 30, Poligono(0));
    VentanaPrueba v(280, 0, Poligono(0));
    v.Datos().gemela = &pareja.bicho;
    DePie(270, 150, Poligono(0), 0);
    m.UsarVentana(&v.bicho);
    ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.estadoPeaton, 22);
    EXPECT_EQ(m.estadoFisico, 8);
    EXPECT_FLOAT_EQ(b.pos[0], 100);
    EXPECT_FLOAT_EQ(b.pos[2], 30);
    EXPECT_LT(Hasta(50), 50);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 0);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_EQ(m.estadoFisico, 1);
    EXPECT_FLOAT_EQ(b.pos[2], 0);
    EXPECT_FLOAT_EQ(b.pos[0], 100);
}

TEST_F(VentanasPeaton, DesdeUnCableEntraPorLaVentanaYQuedaEnSuPunto) {
    VentanaPrueba v(200, 40, Poligono(0));
    DePie(210, 150, Poligono(0), 0);
    // Must follow DePie, which leaves the walker standing, a state from which this order is
    // refused, as the end of the test shows.
    m.SetEstado(101); // hanging on a cable
    // Set beforehand so that the check below proves the order clears it.
    m.ventanaAlLado = 1;
    m.BarraAVentana(&v.bicho);
    ASSERT_EQ(m.estadoPeaton, 115);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.objetoUso, &v.bicho);
    EXPECT_EQ(m.ventanaAlLado, 0);
    m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_FLOAT_EQ(b.pos[0], 200);
    // The window's own height is kept although the floor is at 0; the walker ends at rest there
    // and does not drop.
    EXPECT_FLOAT_EQ(b.pos[2], 40);

    // Standing on the floor it is refused.
    DePie(210, 150, Poligono(0), 0);
    m.BarraAVentana(&v.bicho);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}
