// Walking flat against a wall: the crouched walk, the press, edging, changing walls, stepping off,
// the wall kept for the interface, the pending orders while flat, and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUIrPegaoAPared.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two recording doubles, one for the movement manager and one for the motor, let the wall action
// run inside a real ComporUsuario without a real walk or animation. Orders usually enter through
// the unit's message 4; the action answers by asking the manager to walk or the motor to press,
// edge or step off, and the doubles note what was asked. Tick then decides what both report back
// and updates the unit once, so each state change in a test comes from a chosen pair of results.
// The tests read the action's state, the recorded calls and the wall in the interface record.
class GestorParedDoble : public GestorMovimiento {
public:
    // The order is recorded before the answer is given, so a walk refused with a nonzero respuesta
    // still counts in ordenes.
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        return respuesta;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override { paradas++; }
    void AbortaOrden() override {}
    std::vector<OrdenMovimiento> ordenes;
    int respuesta = 0;
    int32_t dado = EN_CURSO;
    int32_t paradas = 0;
};

// Records the wall operations it is asked for, by name.
class MotorParedDoble : public Motor {
public:
    // The edge travels as an integer in v[0]; it is kept only so that tests can compare it by
    // address.
    intptr_t PegarseAPared(const ArgsMotor& a) override {
        llamadas.push_back("pegarse");
        arista = reinterpret_cast<AristaPoligono*>(a.v[0]);
        return 0;
    }
    // v[0] holds the address of the target's floats. The first two are copied during the call, so
    // the test does not depend on the caller's array afterwards.
    intptr_t Actividad7Accion(const ArgsMotor& a) override {
        llamadas.push_back("deslizar");
        const float* p = reinterpret_cast<const float*>(a.v[0]);
        destino[0] = p[0], destino[1] = p[1];
        return 0;
    }
    intptr_t TerminaActividad7(const ArgsMotor&) override {
        llamadas.push_back("despegarse");
        return 0;
    }
    // Recorded like the wall operations, so an unexpected stop breaks the tests that compare the
    // whole list.
    void Stop() override { llamadas.push_back("stop"); }
    std::vector<std::string> llamadas;
    AristaPoligono* arista = nullptr;
    float destino[2] = {};
};

// The fixture owns the world, the motor, the character and the unit, and swaps its own world into
// g_Mundo for the length of a test. Each test starts with a living character on his feet and the
// action idle.
class AUIrPegaoAParedPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->motor = &motor;
        RegistraBichos(mundo, {bicho.get()});
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // Handed to the unit and not deleted here; the raw pointer stays only to steer and read
        // the double.
        gestor = new GestorParedDoble;
        unidad->SetGestorMovimiento(gestor);
        // The class is found by its registered name, so the test does not depend on the
        // registration order. If the name is missing, accion stays null and the assertion below
        // stops the setup.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUIrPegaoAPared"))
                accion = static_cast<AUIrPegaoAPared*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
    }
    // The order matters: the motor is a fixture member, so the character lets go of it first; the
    // unit drops the character before either is destroyed; and the world's list is emptied before
    // the character it points to is freed.
    void TearDown() override {
        bicho->motor = nullptr;
        unidad->QuitaBicho();
        unidad.reset();
        VaciaBichos(mundo);
        bicho.reset();
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Wall orders carry the edge at offset 0, the three coordinates at 4, 8 and 12, and the floor
    // polygon at 16. Only x varies between tests, which is enough to tell one walk from another.
    Orden OrdenPared(int32_t tipo, AristaPoligono* arista, float x, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, arista);
        o.SetFloat(4, x);
        o.SetFloat(8, 5);
        o.SetFloat(12, 0);
        o.SetRef(16, &suelo);
        return o;
    }
    // With no edge in front, the coordinates start at 0 and the polygon sits at 12. A null polygon
    // asks for a step off in place, a real one for a walk afterwards.
    static Orden OrdenDespegar(float x, PoligonoSuelo* p) {
        Orden o;
        o.tipo = 101;
        o.SetFloat(0, x);
        o.SetRef(12, p);
        return o;
    }
    void Ordena(const Orden& o) { unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o)); }
    // Both results are set before the update, so one tick sees a consistent pair. For example,
    // HECHO with ESTADO_INACTIVO means the walk has arrived and the motor has not begun to press.
    void Tick(int32_t movimiento, int32_t estadoMotor) {
        gestor->dado = movimiento;
        motor.estado = estadoMotor;
        unidad->Update();
    }
    // A fresh record is used on each call, so a wall found in it was written by this call and not
    // left by an earlier one.
    AristaPoligono* ParedMostrada() {
        EstadoInterfazUnidad e;
        accion->AplicaRepresentacion(e);
        return e.paredActual;
    }
    // Walks to the wall and presses against it; the action is then idle.
    void PegaA(AristaPoligono* a) {
        Ordena(OrdenPared(98, a, 10));
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_EQ(accion->estado, AUIrPegaoAPared::ANDANDO);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_INACTIVO);
        ASSERT_EQ(accion->estado, AUIrPegaoAPared::PEGANDOSE);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ASSERT_FALSE(accion->IsActiva());
        // One more update with the action already idle, so the next order does not arrive in the
        // same tick as the end of the press.
        unidad->Update();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    EstadoLogico postura;
    MotorParedDoble motor;
    std::unique_ptr<Bicho> bicho;
    std::unique_ptr<ComporUsuario> unidad;
    // Both pointers are borrowed from the unit and must not be used once it has been reset.
    GestorParedDoble* gestor = nullptr;
    AUIrPegaoAPared* accion = nullptr;
    AristaPoligono pared1, pared2;
    PoligonoSuelo suelo;
};

} // namespace

TEST_F(AUIrPegaoAParedPrueba, PegarseYQuedarsePegado) {
    // Without a wall edge the order is not taken.
    EXPECT_FALSE(accion->OnEvento(OrdenPared(98, nullptr, 10)));
    EXPECT_TRUE(gestor->ordenes.empty());

    Ordena(OrdenPared(98, &pared1, 10, 1));
    // The unit steps the character off any wall before the order.
    EXPECT_EQ(motor.llamadas, std::vector<std::string>{"despegarse"});
    // Cleared so that the next comparison of the whole list sees only what the arrival causes.
    motor.llamadas.clear();
    ASSERT_EQ(gestor->ordenes.size(), 1u);
    EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_POS);
    EXPECT_EQ(gestor->ordenes[0].destino.x, 10.0f);
    EXPECT_EQ(accion->gestoRetrato, 2);
    EXPECT_TRUE(accion->IsInterrumpible());
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_INACTIVO);
    EXPECT_EQ(motor.llamadas, std::vector<std::string>{"pegarse"});
    EXPECT_EQ(motor.arista, &pared1);
    // Pressing against the wall, the action holds other orders back.
    EXPECT_FALSE(accion->IsInterrumpible());
    // The walk already reads as done, so it is the motor's result alone that keeps the action
    // active here and ends it on the next tick.
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_TRUE(accion->IsActiva());
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());
    // Idle, yet the wall is shown every tick while the character stays against it.
    EXPECT_EQ(ParedMostrada(), &pared1);
    // Asked twice because reading the wall must not use it up.
    EXPECT_EQ(ParedMostrada(), &pared1);
    EXPECT_EQ(bicho->accionEnCurso, 0);
}

TEST_F(AUIrPegaoAParedPrueba, AgachadoAndaPeroNoSePega) {
    bicho->tipoMotor = AUIrPegaoAPared::kAgachado;
    // The result is false although a walk is ordered: it tells whether the action stays active,
    // not whether anything was done.
    EXPECT_FALSE(accion->OnEvento(OrdenPared(98, &pared1, 10)));
    EXPECT_EQ(gestor->ordenes.size(), 1u);
    EXPECT_EQ(accion->gestoRetrato, 2);
    EXPECT_FALSE(accion->IsActiva());
    // The arrival that would start the press for a standing character must leave the motor
    // untouched.
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_INACTIVO);
    EXPECT_TRUE(motor.llamadas.empty());
    // A walk that fails at once gives the refused gesture.
    bicho->tipoMotor = 1;
    gestor->respuesta = 1;
    EXPECT_FALSE(accion->OnEvento(OrdenPared(98, &pared1, 10)));
    EXPECT_EQ(accion->gestoRetrato, 5);
    EXPECT_FALSE(accion->IsActiva());
}

TEST_F(AUIrPegaoAParedPrueba, CambiarDeParedAndandoOPegado) {
    // While still walking to the first wall only the walk changes.
    Ordena(OrdenPared(98, &pared1, 10));
    ASSERT_TRUE(accion->OnEvento(OrdenPared(100, &pared2, 20)));
    EXPECT_EQ(accion->estado, AUIrPegaoAPared::ANDANDO);
    EXPECT_EQ(gestor->ordenes.back().destino.x, 20.0f);
    EXPECT_EQ(accion->pared, &pared2);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_INACTIVO);
    // The press takes the second edge, which shows that the order replaced the stored wall as well
    // as the walk's target.
    EXPECT_EQ(motor.arista, &pared2);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    unidad->Update();

    // Against a wall it steps off first, then walks on to the new one.
    motor.llamadas.clear();
    // The earlier walks stay in the list, so later checks are made against this count.
    const size_t ordenes = gestor->ordenes.size();
    Ordena(OrdenPared(100, &pared1, 30));
    EXPECT_EQ(accion->estado, AUIrPegaoAPared::CAMBIANDO);
    // Guards back(), which must not be called on an empty vector.
    ASSERT_FALSE(motor.llamadas.empty());
    EXPECT_EQ(motor.llamadas.back(), "despegarse");
    // While the motor is still stepping off, no walk may be sent; the new one to x 30 goes out
    // only on the tick that reports ESTADO_HECHO.
    Tick(GestorMovimiento::EN_CURSO, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(gestor->ordenes.size(), ordenes);
    Tick(GestorMovimiento::EN_CURSO, Motor::ESTADO_HECHO);
    EXPECT_EQ(accion->estado, AUIrPegaoAPared::ANDANDO);
    EXPECT_EQ(gestor->ordenes.back().destino.x, 30.0f);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_INACTIVO);
    EXPECT_EQ(motor.arista, &pared1);
}

TEST_F(AUIrPegaoAParedPrueba, DeslizarYDespegarse) {
    PegaA(&pared1);
    // Edging along: the motor moves the character; not interruptible meanwhile.
    Ordena(OrdenPared(99, &pared1, 15));
    EXPECT_EQ(accion->estado, AUIrPegaoAPared::DESLIZANDO);
    EXPECT_EQ(motor.destino[0], 15.0f);
    EXPECT_FALSE(accion->IsInterrumpible());
    // Another order while edging waits as the unit's pending order.
    Orden andar;
    // The order is held, so the unit's current action must still be this one.
    andar.tipo = 20;
    Ordena(andar);
    EXPECT_EQ(unidad->accionActual, accion);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());
    unidad->Update();

    // Each row pairs the polygon given or withheld with the state expected at once and whether a
    // walk follows the step off.
    struct Caso {
        const char* nombre;
        bool conPoligono;
        int32_t estado;
        bool anda;
    };
    for (const Caso& c : {Caso{"in place", false, AUIrPegaoAPared::DESPEGANDOSE, false},
                          Caso{"and walk away", true, AUIrPegaoAPared::DESPEGANDOSE_Y_ANDANDO, true}}) {
        SCOPED_TRACE(c.nombre);
        // Each case ends off the wall, so the next has to press again.
        PegaA(&pared1);
        motor.llamadas.clear();
        const size_t ordenes = gestor->ordenes.size();
        Ordena(OrdenDespegar(40, c.conPoligono ? &suelo : nullptr));
        EXPECT_EQ(accion->estado, c.estado);
        ASSERT_FALSE(motor.llamadas.empty());
        EXPECT_EQ(motor.llamadas.back(), "despegarse");
        // The walk is reported as still running, so in the second case the action stays active
        // after the step off; with HECHO it could not be told from one that had ended.
        Tick(GestorMovimiento::EN_CURSO, Motor::ESTADO_HECHO);
        EXPECT_EQ(gestor->ordenes.size() - ordenes, c.anda ? 1u : 0u);
        EXPECT_EQ(accion->IsActiva(), c.anda);
        // The wall is gone from the interface once the step off is done, even while the character
        // is still walking away.
        EXPECT_EQ(ParedMostrada(), nullptr);
        if (c.anda) {
            EXPECT_EQ(accion->estado, AUIrPegaoAPared::ALEJANDOSE);
            EXPECT_TRUE(accion->IsInterrumpible());
            Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
            EXPECT_FALSE(accion->IsActiva());
        }
        unidad->Update();
    }
}

TEST_F(AUIrPegaoAParedPrueba, BloqueGuardado) {
    // The fields are set by hand, which gives a block with known values without playing any
    // orders.
    accion->estado = AUIrPegaoAPared::DESPEGANDOSE_Y_ANDANDO;
    accion->posicion = PosMundo{1, 2, 3, nullptr};
    accion->correr = 1;
    auto graba = [](AccionUsuario& a) {
        StreamGrabacionEscritura w(16, 16);
        EXPECT_EQ(a.SerializaDatos(1, &w), 0);
        return BytesEscritos(w);
    };
    const auto bytes = graba(*accion);
    {
        AUIrPegaoAPared otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AUIrPegaoAPared::DESPEGANDOSE_Y_ANDANDO);
        EXPECT_EQ(otra.posicion.y, 2.0f);
        // Saving the loaded copy again and comparing all the bytes also covers the saved fields
        // that are not checked one by one.
        EXPECT_EQ(graba(otra), bytes);
    }
    // estado lies before the last byte, the run flag.
    const size_t lugar = bytes.size() - 5;
    // One value above the valid states and one below; both must be refused and leave the action
    // unloaded and idle.
    for (int32_t malo : {8, -1}) {
        SCOPED_TRACE(malo);
        auto b = bytes;
        std::memcpy(&b[lugar], &malo, 4);
        AUIrPegaoAPared otra;
        auto r = Lector(b);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_FALSE(otra.IsActiva());
    }
    AUIrPegaoAPared otra;
    // Only the final flag is missing, so estado has already been read when the load fails, and the
    // action must still end up without a character.
    auto r = Lector(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
    EXPECT_EQ(otra.bicho, nullptr);
}
