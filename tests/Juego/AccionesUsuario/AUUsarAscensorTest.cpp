// Lifts: the walk, turning to face the lift, boarding, up and down while the lift stands still,
// the inter-scenario lift's keyboard mark, getting off, the refusals and the saved block.
#include "Juego/AccionesUsuario/PruebaHabitaculo.h"

#include "Juego/AccionesUsuario/AUUsarAscensor.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporAscensor.h"
#include "Juego/Motores/Motor.h"

namespace {

// A lift motor that moves when told.
struct MotorAscensorDoble : Motor {
    // The answer comes from the field at each call, so a test starts or stops the lift between two
    // ticks by setting movil.
    bool IsMovil() override { return movil; }
    bool movil = false;
};

// The base fixture's container plays the lift: SetUp gives it the lift's type and a motor double,
// and the tests then drive the action with orders and movement states.
class AUUsarAscensorPrueba : public PruebaHabitaculo {
protected:
    void SetUp() override {
        PruebaHabitaculo::SetUp();
        accion = CreaAccion<AUUsarAscensor>("AUUsarAscensor");
        ASSERT_NE(accion, nullptr);
        contenedor.tipo = ComporAscensor::kTipo;
        contenedor.motor = &motor;
        Contenedor("ASCENSOR");
        // The character faces the lift (east).
        bicho->angulo = 0;
    }
    void TearDown() override {
        // The motor is a member of this class and is destroyed before the base's members, so the
        // container lets go of it here.
        contenedor.motor = nullptr;
        PruebaHabitaculo::TearDown();
    }
    // Expects the character to face the lift already: one finished movement then leads from
    // ANDANDO straight to DENTRO. With its back to the lift GIRANDO would come in between and the
    // second check would fail.
    void Sube() {
        Ordena(AUUsarAscensor::V_USA_ASCENSOR, &contenedor);
        ASSERT_EQ(accion->estado, AUUsarAscensor::ANDANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUUsarAscensor::DENTRO);
        ASSERT_EQ(bicho->dentroDe, &contenedor);
    }

    MotorAscensorDoble motor;
    AUUsarAscensor* accion = nullptr;
};

} // namespace

TEST_F(AUUsarAscensorPrueba, DeEspaldasGiraAntesDeSubir) {
    // A full turn is 2^32 in this unsigned angle, so 0x80000000 is half a turn from the 0 of
    // SetUp.
    bicho->angulo = 0x80000000u; // facing west, away from the lift
    Ordena(AUUsarAscensor::V_USA_ASCENSOR, &contenedor);
    EXPECT_EQ(Gesto(*accion), 2);
    // Arriving is not enough to board: the finished walk brings a turn order aimed at the lift's
    // position, and dentroDe stays null until the turn is done too.
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarAscensor::GIRANDO);
    ASSERT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_POS);
    EXPECT_EQ(gestor->ordenes.back().destino.x, contenedor.pos[0]);
    EXPECT_EQ(bicho->dentroDe, nullptr);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(accion->estado, AUUsarAscensor::GIRANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarAscensor::DENTRO);
    EXPECT_EQ(bicho->dentroDe, &contenedor);
    EXPECT_FALSE(accion->IsInterrumpible());
}

TEST_F(AUUsarAscensorPrueba, SubirDosVecesEsperaAQueElAscensorPare) {
    Sube();
    registro.eventos.clear();
    Ordena(AUUsarAscensor::V_SUBE_ASCENSOR);
    EXPECT_EQ(accion->estado, AUUsarAscensor::VIAJANDO);
    motor.movil = true;
    // While it moves, up, down and off are ignored.
    Ordena(AUUsarAscensor::V_SUBE_ASCENSOR);
    Ordena(AUUsarAscensor::V_BAJA_ASCENSOR);
    Ordena(AUUsarAscensor::V_SAL_DE_VEHICULO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarAscensor::VIAJANDO);
    // Codes 27 and 28 go with up and down. The list still holds the single 27 of the first order,
    // so the up and down given in motion sent nothing.
    EXPECT_EQ(registro.Codigos({27, 28}), (std::vector<int32_t>{27}));
    EXPECT_EQ(bicho->dentroDe, &contenedor);
    motor.movil = false;
    // The ride ends on a tick that finds the motor still; the finished movement reported earlier
    // did not end it while movil was true.
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarAscensor::DENTRO);
    Ordena(AUUsarAscensor::V_BAJA_ASCENSOR);
    EXPECT_EQ(registro.Codigos({27, 28}), (std::vector<int32_t>{27, 28}));
}

TEST_F(AUUsarAscensorPrueba, ElAscensorEntreEscenariosTomaYDejaElTeclado) {
    // Interface calls expected from boarding to getting off: none for the plain lift, 1 and then 2
    // for the inter-scenario one.
    struct Caso {
        uint32_t tipo;
        std::vector<int32_t> llamadas;
    };
    const Caso casos[] = {{ComporAscensor::kTipo, {}}, {ComporAscensor::kTipoInterescenarios, {1, 2}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        contenedor.tipo = c.tipo;
        interfaz.llamadas.clear();
        hab.Release();
        Contenedor("ASCENSOR");
        bicho->angulo = 0;
        Sube();
        Ordena(AUUsarAscensor::V_SAL_DE_VEHICULO);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(bicho->dentroDe, nullptr);
        EXPECT_EQ(interfaz.Que(), c.llamadas);
        // The same container serves the next case, so its seats are freed one by one first.
        for (uint32_t i = 0; i < hab.numPlazas; i++) hab.LiberaPlaza(nullptr, int32_t(i));
    }
    // The end of the action while aboard turns the mark off too; the character stays on the lift.
    interfaz.llamadas.clear();
    // contenedor.tipo keeps the inter-scenario type of the loop's last case, which is why calls 1
    // and 2 are expected again below.
    hab.Release();
    Contenedor("ASCENSOR");
    bicho->angulo = 0;
    Sube();
    accion->Terminar(TERMINA_MUERTE);
    EXPECT_EQ(interfaz.Que(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(bicho->dentroDe, &contenedor);
}

TEST_F(AUUsarAscensorPrueba, MarchaRechazadaAscensorEnMarchaYParada) {
    // A walk refused at once ends the action and frees the character.
    gestor->respuesta = 1;
    Ordena(AUUsarAscensor::V_USA_ASCENSOR, &contenedor);
    EXPECT_EQ(Gesto(*accion), 5);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(accion->ascensor, nullptr);
    EXPECT_EQ(unidad->accionActual, nullptr);
    EXPECT_EQ(bicho->accionEnCurso, 0);
    gestor->respuesta = 0;

    // The lift leaving while the character walks to it ends the action without a gesture.
    accion->gestoPendiente = 0;
    Ordena(AUUsarAscensor::V_USA_ASCENSOR, &contenedor);
    motor.movil = true;
    // The accepted order has just set a gesture; clearing it here makes the 0 below show that the
    // end of the action added none.
    accion->gestoPendiente = 0;
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(Gesto(*accion), 0);
    motor.movil = false;

    // A stop during the walk halts it; the action ends when the movement does.
    Ordena(AUUsarAscensor::V_USA_ASCENSOR, &contenedor);
    Ordena(AUUsarAscensor::V_DEJA_DE_IR);
    EXPECT_EQ(accion->estado, AUUsarAscensor::PARADO);
    EXPECT_EQ(gestor->abortos, 1);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(accion->estado, AUUsarAscensor::PARADO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(bicho->dentroDe, nullptr);
}

TEST_F(AUUsarAscensorPrueba, BloqueGuardadoYDanado) {
    Sube();
    const auto bytes = GrabaDatos(*accion);
    {
        AUUsarAscensor otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AUUsarAscensor::DENTRO);
        EXPECT_EQ(otra.ascensor, &contenedor);
        // Saving the loaded action again and comparing bytes also covers the fields not checked by
        // name.
        EXPECT_EQ(GrabaDatos(otra), bytes);
    }
    auto sinFinal = bytes;
    sinFinal.pop_back();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    const Caso casos[] = {{"state 6", ConEstado(bytes, 6)},
                          {"state -1", ConEstado(bytes, -1)},
                          {"cut short", sinFinal},
                          {"lift gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The lift leaves the world only for the last case, with undamaged bytes; the earlier
        // cases can still find it, so each fails by its own damage.
        if (!std::strcmp(c.nombre, "lift gone")) QuitaBicho(mundo, &contenedor);
        AUUsarAscensor otra;
        auto r = Lector(c.datos);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.bicho, nullptr);
        EXPECT_EQ(otra.ascensor, nullptr);
        EXPECT_FALSE(otra.IsActiva());
    }
}
