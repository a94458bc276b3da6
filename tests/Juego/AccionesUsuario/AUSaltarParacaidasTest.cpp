// The parachute jump: the descent ends with the motor (at once when no polygon lies below the
// point), an end from outside leaves the descent to the motor, and the saved block.
#include "UnidadPrueba.h"

#include "Juego/Geometria/PoligonoSuelo.h"

#include "Juego/AccionesUsuario/AUSaltarParacaidas.h"
#include "Juego/Motores/Motor.h"

namespace {

// A motor that records the drop point and reports the state the test gives it.
class MotorParacaidas : public Motor {
public:
    void DescenderEnParacaidas(const float* p, PoligonoSuelo* pol) override {
        descensos++;
        x = p[0];
        estado = pol ? ESTADO_EN_CURSO : ESTADO_FALLIDO;
    }
    int32_t descensos = 0;
    float x = 0;
};

class AUSaltarParacaidasPrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        bicho->motor = &motor;
        accion = CreaAccion<AUSaltarParacaidas>("AUSaltarParacaidas");
        ASSERT_NE(accion, nullptr);
    }
    void TearDown() override {
        bicho->motor = nullptr;
        UnidadPrueba::TearDown();
    }
    void Salta(PoligonoSuelo* pol) {
        Orden o;
        o.tipo = AUSaltarParacaidas::V_VE_A_PUNTO_EN_PARACAIDAS;
        o.SetFloat(0, 123);
        o.SetRef(12, pol);
        Ordena(o);
    }
    MotorParacaidas motor;
    AUSaltarParacaidas* accion = nullptr;
};

} // namespace

// No polygon below the point: the motor fails at once, and the next tick ends the descent and the
// action, clearing the action-in-progress byte. With a polygon the descent lasts until the motor
// is done.
TEST_F(AUSaltarParacaidasPrueba, DescensoHastaQueElMotorTermina) {
    Salta(nullptr);
    EXPECT_EQ(accion->estado, AUSaltarParacaidas::DESCENDIENDO);
    EXPECT_EQ(motor.descensos, 1);
    EXPECT_EQ(motor.x, 123);
    EXPECT_EQ(bicho->accionEnCurso, 1);
    Tick();
    EXPECT_EQ(accion->estado, AUSaltarParacaidas::REPOSO);
    EXPECT_EQ(unidad->paracaidasActivo, 0);
    EXPECT_EQ(bicho->accionEnCurso, 0);

    PoligonoSuelo suelo;
    Salta(&suelo);
    EXPECT_EQ(unidad->paracaidasActivo, 1);
    for (int i = 0; i < 3; i++) Tick();
    EXPECT_EQ(accion->estado, AUSaltarParacaidas::DESCENDIENDO);
    motor.estado = Motor::ESTADO_HECHO;
    Tick();
    EXPECT_EQ(accion->estado, AUSaltarParacaidas::REPOSO);
    EXPECT_EQ(unidad->paracaidasActivo, 0);
}

// Ended from outside while still falling: the animation and the movement stop, the descent goes on.
TEST_F(AUSaltarParacaidasPrueba, FinDesdeFuera) {
    PoligonoSuelo suelo;
    Salta(&suelo);
    const int32_t paradas = reproductor->paradas;
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_EQ(accion->estado, AUSaltarParacaidas::REPOSO);
    EXPECT_EQ(reproductor->paradas, paradas + 1);
    EXPECT_EQ(unidad->paracaidasActivo, 1);
}

// The saved block comes back whole; a state out of range fails the load.
TEST_F(AUSaltarParacaidasPrueba, BloqueGrabado) {
    PoligonoSuelo suelo;
    Salta(&suelo);
    const std::vector<uint8_t> bloque = GrabaDatos(*accion);
    AUSaltarParacaidas copia;
    ASSERT_EQ(copia.SerializaDatos(0, Lector(bloque).get()), 0);
    EXPECT_EQ(copia.estado, AUSaltarParacaidas::DESCENDIENDO);
    EXPECT_EQ(GrabaDatos(copia), bloque);
    AUSaltarParacaidas otra;
    EXPECT_EQ(otra.SerializaDatos(0, Lector(ConEstado(bloque, 2)).get()), 1);
    EXPECT_FALSE(otra.IsActiva());
}
