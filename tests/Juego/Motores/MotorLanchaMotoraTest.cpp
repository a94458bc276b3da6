// The motor boat's motor on a wide stretch of water between two shores: arrivals, reversing,
// braking and creeping, cruising, the shore and its crash sound, sideways creep, the speed factor
// and the saved form.
#include "utils/MsbPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorLanchaMotora.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Turns raw bytes into a stream that Serializa can load: they are written as a block into an
// in-memory file, which is rewound and read back. The file is local and gone on return, so the
// reader must need nothing from it after LoadBloque.
std::unique_ptr<StreamGrabacionLectura> LeeBloqueLancha(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

// Motor angles are unsigned 32-bit with a full turn at 2^32, so 90 degrees is 0x40000000 and sums
// wrap by themselves. Casting to int32_t reads the same value as a signed turn, left positive.
uint32_t GradosLancha(double g) { return GradosAAnguloMotor(g); }

class Lancha : public PruebaMsb {
protected:
    // The motor works against the global g_Mundo, so the fixture's own world stands in for it
    // during the test and the earlier pointer is kept for TearDown.
    void SetUp() override {
        PruebaMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Land (x 0..500), deep water (500..2500), land again (2500..3000).
        mundo.tablaSectores = CargaFuenteSector("ZONA A\nV 0 0\nV 500 0\nV 2500 0\nV 3000 0\n"
                                                "V 0 2000\nV 500 2000\nV 2500 2000\nV 3000 2000\n"
                                                "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                                "POLIGONO 1 2 6 5 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n"
                                                "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n")
                                  .release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        tierra = mundo.tablaSectores->GetSector(0)->GetPoligono(0);
        agua = mundo.tablaSectores->GetSector(0)->GetPoligono(1);
    }
    // Undoes SetUp in reverse: the animals leave the world while its sectors still exist, then the
    // table goes, and g_Mundo is restored before the base class tears down.
    void TearDown() override {
        VaciaBichos(mundo);
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaMsb::TearDown();
    }
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = Parse(texto);
        return d ? d->GetRaiz() : nullptr;
    }
    // Position, polygon and heading must be set before Init and Resincroniza, because the motor
    // takes its owner as it stands. The same motor is initialised again at each call. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void Prepara(float x, float y, uint32_t angulo = 0, const char* claves = "[ ]") {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = mundo.tablaSectores->GetSector(0)->FindPoligono(x, y);
        b.angulo = angulo;
        ASSERT_EQ(m.Init(Nodo(claves), &b), 0);
        m.Resincroniza();
    }
    // Ticks until the order is no longer in progress. The cap keeps a motor that never arrives
    // from hanging the test, so callers check GetEstado afterwards.
    int Conduce(int maximo = 2000) {
        int ticks = 0;
        for (; m.GetEstado() == Motor::ESTADO_EN_CURSO && ticks < maximo; ticks++) m.Tick();
        return ticks;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* tierra = nullptr;
    PoligonoSuelo* agua = nullptr;
    // Declared before the motor, which keeps a pointer to it, so that it is destroyed after the
    // motor.
    Bicho b{"LANCHA"};
    MotorLanchaMotora m;
};

} // namespace

TEST_F(Lancha, InitLeeClavesConSusValoresPorDefecto) {
    Prepara(1500, 1000, 0, "[ .VELANGULARMAX 2 .ACELANGULAR 1 .VELMAX 6 .ACEL 0.5 ]");
    EXPECT_EQ(m.tipoMotor, 11);
    EXPECT_EQ(m.velAngularMax, GradosLancha(2));
    EXPECT_EQ(m.acelAngular, kUnGrado);
    EXPECT_FLOAT_EQ(m.GetVelocidadTope(), 6);
    EXPECT_FLOAT_EQ(m.GetAceleracion(), 0.5f);
    // A second Init with an empty node must bring back the defaults over the 2, 1, 6 and 0.5 read
    // above.
    Prepara(1500, 1000);
    // The default is a float, and 1.3f lies about 5e-8 below 1.3. At roughly 11.9 million angle
    // units a degree that is over half a unit, enough to change the rounded result, so the
    // expected value is widened from the same float.
    EXPECT_EQ(m.velAngularMax, GradosLancha(double(1.3f)));
    EXPECT_EQ(m.acelAngular, GradosLancha(double(0.15f)));
    EXPECT_FLOAT_EQ(m.GetVelocidadTope(), 4);
    EXPECT_FLOAT_EQ(m.GetAceleracion(), 1);
    EXPECT_EQ(m.velGiroDeseada, 3 * kUnGrado);
    EXPECT_FLOAT_EQ(m.limiteAltura1, 1);
    EXPECT_FLOAT_EQ(m.factorVelocidad, 1);
    EXPECT_TRUE(m.IsPoligonoTransitable(agua));
    EXPECT_FALSE(m.IsPoligonoTransitable(tierra));
    MotorLanchaMotora sinDueno;
    EXPECT_EQ(sinDueno.Init(Nodo("[ ]"), nullptr), 1);
}

TEST_F(Lancha, OrdenesSegunDistanciaYRumbo) {
    struct Caso {
        float x, y;
        int32_t estado;
        bool atras;
        const char* que;
    };
    // The boat stands at (1500, 1000) facing +x. (1530, 1020) is 36 units away, inside the arrival
    // radius of 40. Of the wide angles, 60 degrees at 200 units and 100 degrees at 250 brake
    // first, while 90 degrees at 400 steers under way.
    const Caso casos[] = {
        {1530, 1020, MotorLanchaMotora::LLEGADO, false, "within 40 units"},
        {1800, 1002, MotorLanchaMotora::CRUCERO, false, "dead ahead"},
        {1500, 1400, MotorLanchaMotora::DIRIGIENDO, false, "far, 90 degrees off"},
        {1600, 1173, MotorLanchaMotora::FRENANDO, false, "near, 60 degrees off"},
        {1580, 1050, MotorLanchaMotora::DIRIGIENDO, false, "near, 32 degrees off"},
        {1000, 1000, MotorLanchaMotora::CRUCERO, true, "straight behind"},
        {1500 - 43.4f, 1000 + 246.2f, MotorLanchaMotora::FRENANDO, true, "near, 100 degrees off"},
    };
    for (const Caso& c : casos) {
        Prepara(1500, 1000);
        const float punto[3] = {c.x, c.y, 0};
        m.SetDestinoVehiculo(punto, 3, 0);
        // No Tick has run yet: SetDestinoVehiculo itself picks the motion state and the direction.
        EXPECT_EQ(m.estadoMov, c.estado) << c.que;
        EXPECT_EQ(m.marchaAtras, c.atras) << c.que;
        EXPECT_EQ(m.GetEstado(), c.estado == MotorLanchaMotora::LLEGADO ? Motor::ESTADO_HECHO : Motor::ESTADO_EN_CURSO)
            << c.que;
        // The top speed stays positive in the reversing cases too; marchaAtras alone carries the
        // direction.
        EXPECT_FLOAT_EQ(m.GetVelocidadMax(), c.estado == MotorLanchaMotora::LLEGADO ? 0 : 3) << c.que;
    }
    // Arriving at once does not move it.
    Prepara(1500, 1000);
    const float cerca[3] = {1530, 1020, 0};
    m.SetDestinoVehiculo(cerca, 3, 0);
    m.Tick();
    EXPECT_FLOAT_EQ(b.pos[0], 1500);
    EXPECT_FLOAT_EQ(b.pos[1], 1000);
}

TEST_F(Lancha, CienGradosEmpiezaAtrasYGiraHaciaDelante) {
    Prepara(1500, 1000);
    const double a = 100.0 * M_PI / 180.0;
    // 600 units away at 100 degrees is about (1395.8, 1590.9), far enough to steer under way
    // instead of braking first.
    const float punto[3] = {float(1500 + 600 * std::cos(a)), float(1000 + 600 * std::sin(a)), 0};
    m.SetDestinoVehiculo(punto, 3, 0);
    EXPECT_TRUE(m.marchaAtras);
    EXPECT_EQ(m.estadoMov, MotorLanchaMotora::DIRIGIENDO);
    m.Tick();
    // Within 120 degrees it goes bow first after all, turning left.
    EXPECT_FALSE(m.marchaAtras);
    // The signed reading tells left from right: a turn to the right would wrap to a huge unsigned
    // value and show up here as negative.
    EXPECT_GT(int32_t(b.angulo), 0);
    Conduce();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    // The order is done within 40 units of the target; 45 leaves room for the last step.
    EXPECT_LT(std::hypot(b.pos[0] - punto[0], b.pos[1] - punto[1]), 45);
    EXPECT_EQ(b.poligono, agua);
}

TEST_F(Lancha, ObjetivoCercanoDeLadoFrenaSeArrastraYNavega) {
    Prepara(1500, 1000);
    // Under way at 3 first.
    const float lejos[3] = {2400, 1000, 0};
    m.SetDestinoVehiculo(lejos, 3, 0);
    for (int i = 0; i < 40; i++) m.Tick();
    ASSERT_NEAR(m.GetVelocidad(), 3, 0.05);
    // Measured from where the boat is now, still on heading 0: 120 and 208 make 240 units at 60
    // degrees, a near target well off the bow, which must brake.
    const float cerca[3] = {b.pos[0] + 120, b.pos[1] + 208, 0};
    m.SetDestinoVehiculo(cerca, 3, 0);
    ASSERT_EQ(m.estadoMov, MotorLanchaMotora::FRENANDO);
    float v = m.GetVelocidad();
    int frenando = 0;
    while (m.estadoMov == MotorLanchaMotora::FRENANDO && frenando < 2000) {
        m.Tick();
        frenando++;
        // The state is read again because this very tick may have ended the braking, after which
        // it may speed up. At 0.31 or less the boat is creeping, and small gains are allowed.
        if (m.estadoMov == MotorLanchaMotora::FRENANDO && v > 0.31f) {
            // Braking never speeds it up.
            EXPECT_LE(m.GetVelocidad(), v + 1e-4f);
        }
        v = m.GetVelocidad();
    }
    EXPECT_GT(frenando, 10);
    EXPECT_EQ(m.estadoMov, MotorLanchaMotora::CRUCERO);
    // Braking gives way to cruising only once the bow points within 10 degrees of the target.
    EXPECT_LE(DifAngulo(b.angulo, RumboDe(cerca[0] - b.pos[0], cerca[1] - b.pos[1])), 10 * kUnGrado);
    Conduce();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_LT(std::hypot(b.pos[0] - cerca[0], b.pos[1] - cerca[1]), 45);
}

TEST_F(Lancha, LlegaYDerivaHastaPararse) {
    Prepara(1000, 1000);
    const float punto[3] = {1600, 1000, 0};
    m.SetDestinoVehiculo(punto, 4, 0);
    Conduce();
    // The order already counts as done while the boat still drifts, so Conduce stops here with
    // speed left over.
    ASSERT_EQ(m.estadoMov, MotorLanchaMotora::INERCIA);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    // 1600 less the arrival radius of 40 gives 1560; the margin covers one step of 4.
    EXPECT_NEAR(b.pos[0], 1560, 5);
    float v = m.GetVelocidad();
    for (int i = 0; i < 200 && m.estadoMov == MotorLanchaMotora::INERCIA; i++) {
        m.Tick();
        // Each drifting tick keeps three quarters of the speed, for instance 4, 3, 2.25. The tick
        // that ends the drift sets it to exactly 0 instead, so that one is left out of the ratio
        // check.
        if (m.estadoMov == MotorLanchaMotora::INERCIA) {
            EXPECT_NEAR(m.GetVelocidad(), 0.75f * v, 1e-3);
            v = m.GetVelocidad();
        }
    }
    EXPECT_EQ(m.estadoMov, MotorLanchaMotora::INACTIVO);
    EXPECT_EQ(m.GetVelocidad(), 0);
}

TEST_F(Lancha, LaOrillaLaDetieneConUnSoloGolpe) {
    Prepara(2000, 1000);
    const float tierraAdentro[3] = {2800, 1000, 0};
    m.SetDestinoVehiculo(tierraAdentro, 4, 0);
    int golpes = 0;
    int ticks = 0;
    for (; m.GetEstado() == Motor::ESTADO_EN_CURSO && ticks < 1000; ticks++) {
        // The countdown falls between knocks and is only raised when the crash sound plays, so a
        // rise across a Tick counts one knock.
        const int32_t antes = m.cuentaAtras;
        m.Tick();
        if (m.cuentaAtras > antes) golpes++;
    }
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.estadoMov, MotorLanchaMotora::FALLIDO);
    EXPECT_EQ(b.poligono, agua);
    EXPECT_GT(b.pos[0], 2490);
    EXPECT_LE(b.pos[0], 2500);
    EXPECT_EQ(golpes, 1);
    // The pause has already lost one count when the order fails, so the knock belongs to the end
    // of the run and not to an earlier touch.
    EXPECT_EQ(m.cuentaAtras, MotorLanchaMotora::kPausaSonidoBloqueado - 1);
    // In direct control it stays in control and is stopped; the countdown keeps a second knock quiet.
    Prepara(2400, 1000);
    ASSERT_TRUE(m.SetVelocidadVehiculo(GradosLancha(3), 4, 4, 0, 0));
    golpes = 0;
    for (int i = 0; i < 60; i++) {
        const int32_t antes = m.cuentaAtras;
        // Keys last for one tick, so they are given again before every Tick; a tick without them
        // counts as keys released.
        m.SetFlagsMovimiento(1);
        m.Tick();
        if (m.cuentaAtras > antes) golpes++;
    }
    EXPECT_EQ(m.estadoMov, MotorLanchaMotora::DIRECTO);
    EXPECT_EQ(b.poligono, agua);
    EXPECT_LE(b.pos[0], 2500);
    // The shore is 100 units off, at least 25 ticks at speed 4, which leaves up to 35 of the 60
    // ticks pressing against it. Without the countdown each of those could knock.
    EXPECT_GE(golpes, 1);
    EXPECT_LE(golpes, 2);
}

TEST_F(Lancha, TeclasDeGiroParadaSeDeslizaDeLado) {
    Prepara(1500, 1000);
    ASSERT_TRUE(m.SetVelocidadVehiculo(GradosLancha(3), 2, 4, 0, 0));
    struct Caso {
        int flags;
        float dy;
    };
    // Positive turn key: toward heading + 90 degrees; negative: heading - 90 degrees.
    for (const Caso& c : {Caso{4, 0.025f}, Caso{8, -0.025f}}) {
        const float y = b.pos[1];
        m.SetFlagsMovimiento(c.flags);
        m.Tick();
        // At heading 0, plus 90 degrees is +y, so the sideways creep shows in y alone. The heading
        // must not change, and deslizaLado is back at 0 once the tick is over.
        EXPECT_NEAR(b.pos[1] - y, c.dy, 1e-4) << c.flags;
        EXPECT_EQ(b.angulo, 0u) << c.flags;
        EXPECT_EQ(m.deslizaLado, 0);
    }
    // Under way a turn key turns it.
    for (int i = 0; i < 30; i++) {
        m.SetFlagsMovimiento(1);
        m.Tick();
    }
    EXPECT_NEAR(m.GetVelocidad(), 2, 0.05);
    EXPECT_FLOAT_EQ(m.GetVelocidadMax(), 2);
    EXPECT_TRUE(m.IsMovil());
    for (int i = 0; i < 5; i++) {
        m.SetFlagsMovimiento(1 | 4);
        m.Tick();
    }
    EXPECT_GT(int32_t(b.angulo), 0);
    // No keys: the turn decays and the speed halves through the smoothing (0.875 a tick).
    m.Tick();
    float v = m.GetVelocidad();
    for (int i = 0; i < 4; i++) {
        m.Tick();
        EXPECT_NEAR(m.GetVelocidad(), 0.875f * v, 1e-3);
        v = m.GetVelocidad();
    }
    // The boat still glides at 0.875^4, about 0.59, of the speed first sampled: IsMovil and
    // GetVelocidadMax follow the keys, not the remaining motion.
    EXPECT_FALSE(m.IsMovil());
    EXPECT_EQ(m.GetVelocidadMax(), 0);
}

TEST_F(Lancha, FactorDeVelocidadSeRecupera) {
    Prepara(1500, 1000);
    ASSERT_TRUE(m.SetVelocidadVehiculo(GradosLancha(3), 3, 4, 0, 0));
    for (int i = 0; i < 30; i++) {
        m.SetFlagsMovimiento(1);
        m.Tick();
    }
    ASSERT_NEAR(m.GetVelocidad(), 3, 0.05);
    // Set by hand to look at one tick closely. The step uses the old factor, 3 x 0.5 = 1.5, while
    // the speed reported afterwards uses the recovered one, 3 x 0.55 = 1.65.
    m.factorVelocidad = 0.5f;
    float x = b.pos[0];
    m.SetFlagsMovimiento(1);
    m.Tick();
    // The step is cut to half, and the factor is already on its way back.
    EXPECT_NEAR(b.pos[0] - x, 1.5f, 0.05);
    EXPECT_NEAR(m.factorVelocidad, 0.55f, 1e-5);
    EXPECT_NEAR(m.GetVelocidad(), 3 * 0.55f, 0.05);
    for (int i = 0; i < 10; i++) {
        m.SetFlagsMovimiento(1);
        m.Tick();
    }
    // Recovery stops at exactly 1 and does not overshoot, so the next step is the full 3 again.
    EXPECT_FLOAT_EQ(m.factorVelocidad, 1);
    x = b.pos[0];
    m.SetFlagsMovimiento(1);
    m.Tick();
    EXPECT_NEAR(b.pos[0] - x, 3, 0.05);
}

TEST_F(Lancha, GiroPausaYDesactivado) {
    Prepara(1500, 1000);
    // A turn of 4 degrees is within the tolerance and counts as arrived at once; the 90 degrees
    // below starts a real turn.
    m.GirarA(GradosLancha(4));
    EXPECT_EQ(m.estadoMov, MotorLanchaMotora::LLEGADO);
    m.GirarA(0x40000000u);
    EXPECT_EQ(m.estadoMov, MotorLanchaMotora::GIRANDO);
    m.Tick();
    m.Pausar();
    EXPECT_TRUE(m.IsPausado());
    const uint32_t pausado = b.angulo;
    for (int i = 0; i < 5; i++) m.Tick();
    EXPECT_EQ(b.angulo, pausado);
    // The interrupted turn goes on after the pause without a new order.
    m.Reanudar();
    Conduce();
    EXPECT_LE(DifAngulo(b.angulo, 0x40000000u), 5 * kUnGrado);
    EXPECT_FLOAT_EQ(b.pos[0], 1500);
    m.Desactivar();
    const float punto[3] = {1800, 1000, 0};
    m.SetDestinoVehiculo(punto, 3, 0);
    EXPECT_EQ(m.estadoMov, MotorLanchaMotora::DESACTIVADO);
    EXPECT_FALSE(m.SetVelocidadVehiculo(kUnGrado, 1, 1, 0, 0));
}

TEST_F(Lancha, GuardaCargaYGuardaIgual) {
    RegistraBichos(mundo, {&b});
    Prepara(1500, 1000);
    const float punto[3] = {1600, 1200, 0};
    m.SetDestinoVehiculo(punto, 3, 0);
    m.Tick();
    m.Tick();
    m.factorVelocidad = 0.6f;
    // Leaves a polygon transfer pending, so that the saved form includes it and the load has to
    // find the same polygon again.
    m.SetValorVehiculo(tierra);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    MotorLanchaMotora otro;
    ASSERT_EQ(otro.Serializa(0, LeeBloqueLancha(a).get()), 0);
    EXPECT_EQ(otro.transferPendiente, tierra);
    EXPECT_EQ(otro.estadoMov, m.estadoMov);
    EXPECT_FLOAT_EQ(otro.factorVelocidad, 0.6f);
    EXPECT_TRUE(otro.IsPoligonoTransitable(agua));
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    // Comparing the bytes of a second save catches any field the load drops or alters, including
    // those without a check of their own.
    EXPECT_EQ(BytesEscritos(w2), a);
    // Its own part: 22 + two steps of 40 + 110 + the transfer's 8 + 1 + the two factors again.
    const size_t largo = 22 + 2 * 40 + 110 + 8 + 1 + 8;
    // Counted back from the end, since what comes before belongs to the base motor: the tail is 22
    // + 80 + 110 + 8 + 1 + 8 = 229 bytes.
    const size_t propio = a.size() - largo;
    // Motion states no rule leaves and sideways sides other than -1, 0, 1 fail the load.
    struct Roto {
        size_t desplazamiento;
        int32_t valor;
    };
    // Offsets 0 and 4 of the motor's own part hold motion states and offset 16 the sideways side;
    // each entry spoils one field of a fresh copy.
    for (const Roto& r : {Roto{0, 12}, Roto{0, -1}, Roto{4, 10}, Roto{16, 2}}) {
        std::vector<uint8_t> roto = a;
        std::memcpy(&roto[propio + r.desplazamiento], &r.valor, 4);
        MotorLanchaMotora malo;
        EXPECT_NE(malo.Serializa(0, LeeBloqueLancha(roto).get()), 0) << r.desplazamiento << " " << r.valor;
        EXPECT_EQ(malo.cargado, 0);
    }
    // A factor of 0 or less, or not a number, loads as 1.
    for (float f : {0.0f, -2.0f, NAN}) {
        std::vector<uint8_t> roto = a;
        std::memcpy(&roto[a.size() - 8], &f, 4);
        std::memcpy(&roto[a.size() - 4], &f, 4);
        MotorLanchaMotora cargado;
        ASSERT_EQ(cargado.Serializa(0, LeeBloqueLancha(roto).get()), 0) << f;
        EXPECT_FLOAT_EQ(cargado.factorVelocidad, 1) << f;
        EXPECT_FLOAT_EQ(cargado.factorAnterior, 1) << f;
    }
    // Three bytes short cuts into the last factor, and the load must report the failure.
    std::vector<uint8_t> corto(a.begin(), a.end() - 3);
    MotorLanchaMotora otro3;
    EXPECT_NE(otro3.Serializa(0, LeeBloqueLancha(corto).get()), 0);
}
