// The player-side script executor: waits, walks with their posture, skipped statements, the ghost,
// controllable and detectable switches, the pole statements and the saved form.
#include "Juego/Scripts/EjecutorScript.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the orders; movements finish when the test says so.
class UnidadAnotada : public UnidadEjecutor {
public:
    // The walking orders drop their target, so tests that care about the destination look at the
    // executor's own fields, such as posPredef.
    int IrAPos(const float*, PoligonoSuelo*, bool c, int32_t p) override { return Anota("pos", c, p); }
    int IrAPosPredef(EntradaNombre*, bool c, int32_t p) override { return Anota("predef", c, p); }
    int SigueRuta(Ruta*) override { return Anota("ruta", false, 0); }
    // Logs the order without touching postura; PonPostura is the silent way to set what GetPostura
    // reports.
    void CambiarPostura(int32_t p) override { Anota("postura", false, p); }
    void PonPostura(int32_t p) override { postura = p; }
    int32_t GetPostura() const override { return postura; }
    int Girar(uint32_t) override { return Anota("girar", false, 0); }
    void StartAnim(int32_t) override { Anota("anim", false, 0); }
    // Leaves no entry, so a stop never shows up in the expected lists of orders.
    void StopMovimiento() override {}
    int32_t GetEstadoMovimiento() const override { return estadoMovimiento; }

    // Turns an order into text such as "predef corriendo 5" or "pos 0". It also zeroes
    // estadoMovimiento, so the result of an earlier movement cannot finish the new one.
    int Anota(const char* que, bool corriendo, int32_t p) {
        ordenes.push_back(std::string(que) + (corriendo ? " corriendo " : " ") + std::to_string(p));
        estadoMovimiento = 0;
        return 0;
    }
    std::vector<std::string> ordenes;
    int32_t postura = 0;
    // Read by the executor through GetEstadoMovimiento. A test must set kTerminado or kFallido
    // after the order is given, because Anota clears it.
    int32_t estadoMovimiento = 0;
};

// A motor that records the pole steps it is asked for and reports the state the test sets.
class MotorPostes : public Motor {
public:
    // The pole arrives as a pointer packed in the first argument slot; keeping it lets a test
    // check which pole was passed.
    intptr_t CogerPoste(const ArgsMotor& a) override { return Anota("coger", reinterpret_cast<Bicho*>(a.v[0])); }
    intptr_t SubirPoste(const ArgsMotor&) override { return Anota("subir", nullptr); }
    intptr_t BajarPoste(const ArgsMotor&) override { return Anota("bajar", nullptr); }
    // Both the reported state and the return value come from respuesta, so a step can be refused
    // at the moment it is asked for. Climbing up or down passes null and clears poste.
    intptr_t Anota(const char* que, Bicho* p) {
        pasos.push_back(que);
        poste = p;
        estado = respuesta;
        return estado;
    }
    // Changes the running step only; the next step asked for overwrites the state with respuesta
    // again.
    void Pon(int32_t e) { estado = e; }
    std::vector<std::string> pasos;
    Bicho* poste = nullptr;
    int32_t respuesta = ESTADO_EN_CURSO;
};

// Builds a small world around one executor: a script group, a named position, a character and a
// pole. The world holds addresses of fixture members, and the recorders stand in for the movement
// unit and, where a test sets one, the motor. Lanza compiles and starts a script, then each test
// steps it with Update and looks at the state and the current statement code.
class Ejecutor : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // Kept so that TearDown can put the former global world back for tests that run later.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        // The manager gets the address of a fixture member, so the group belongs to the fixture.
        mundo.gestoresMapa->gruposScript->grupos.push_back(&grupo);
        mundo.gestorNombres = &nombres;
        mundo.mision = &mision;
        // A fatal failure here ends SetUp; gtest then skips the test body but still runs TearDown.
        ASSERT_EQ(mision.Load(nullptr), 0);
        nombres.Add(&puesto);
        grupo.nombre = "EQUIPO";
        // Registering both characters is what lets a script name them, as ENGANCHA_POSTE FAROLA
        // does.
        RegistraBichos(mundo, {&heroe, &farola});
        ASSERT_EQ(ejecutor.Init(nullptr), 0);
        ASSERT_EQ(ejecutor.SetBicho(&heroe), 0);
        ejecutor.SetUnidad(&unidad);
    }
    void TearDown() override {
        // The motors are locals of the test bodies and are already destroyed when this runs, so
        // the pointer must not be left on the character.
        heroe.motor = nullptr;
        VaciaBichos(mundo);
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        // mundo is declared before these members and so is destroyed after them; clearing the
        // pointers keeps it from holding dead addresses.
        mundo.gestorNombres = nullptr;
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // "extra" goes in the script's record (".SIMPLE 0" lets its arguments be expressions).
    void Lanza(const std::string& ordenes, const std::string& extra = "") {
        // With "! ESPERAR_TIEMPO 3" the record becomes "[ .NOMBRE S  .ORDENES ( ! ESPERAR_TIEMPO 3
        // ) ]".
        const std::string texto = "[ .NOMBRE S " + extra + " .ORDENES ( " + ordenes + " ) ]";
        Script* s = grupo.CargaScript(Nodo(texto.c_str()));
        // A failed assertion returns from Lanza alone; the calling test goes on with whatever the
        // executor was doing before.
        ASSERT_NE(s, nullptr) << texto;
        PeticionScript p;
        p.programa = s;
        p.grupo = &grupo;
        // Start already carries out the first statement, so tests can check its effect before any
        // Update.
        ejecutor.Start(p);
    }
    // Id of the statement the script stands on. It needs an instance, so call it after Lanza.
    int32_t Codigo() const { return ejecutor.instancia->GetCodigo(); }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorNombres nombres;
    Mision mision;
    EntradaNombre puesto{"PUESTO"};
    GrupoScript grupo;
    Bicho heroe{"HEROE"};
    Bicho farola{"FAROLA"};
    UnidadAnotada unidad;
    EjecutorScript ejecutor;
};

// The wait is counted in updates: with 3, the first two leave the code at 35 and the third moves
// on to 36, the endless wait.
TEST_F(Ejecutor, EsperarTiempoTerminaEnLaTerceraActualizacion) {
    Lanza("! ESPERAR_TIEMPO 3 ! ESPERAR_INFINITO");
    EXPECT_EQ(ejecutor.estado, EjecutorScript::ESPERANDO);
    EXPECT_EQ(Codigo(), 35);
    ejecutor.Update();
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 35);
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 36);
    for (int i = 0; i < 5; i++) ejecutor.Update();
    EXPECT_EQ(Codigo(), 36) << "ESPERAR_INFINITO waits until stopped";
    ejecutor.Para();
    EXPECT_EQ(ejecutor.estado, EjecutorScript::INACTIVO);
}

// The posture change and the walk are two separate steps, each waiting for the unit to report its
// end. The posture is ordered even in the NORMAL case, where the unit already reports 0.
TEST_F(Ejecutor, IrAPosPredefCambiaLaPosturaYLuegoAnda) {
    struct Caso {
        const char* postura;
        int32_t esperada;
    };
    // ARRODILLADO walks in NORMAL; AGACHADO is kept.
    const Caso casos[] = {{"ARRODILLADO", 0}, {"AGACHADO", 5}, {"NORMAL", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.postura);
        // The same unit serves all the cases, so the orders of the one before must go.
        unidad.ordenes.clear();
        Lanza(std::string("! IRAPOSP PUESTO ") + c.postura + " CORRIENDO ! ESPERAR_INFINITO");
        EXPECT_EQ(ejecutor.estado, EjecutorScript::CAMBIANDO_POSTURA);
        EXPECT_EQ(ejecutor.posPredef, &puesto);
        // Ends the posture change; the walk ordered by the next Update resets this to 0, which is
        // why it is set once more below.
        unidad.estadoMovimiento = UnidadEjecutor::kTerminado;
        ejecutor.Update();
        EXPECT_EQ(ejecutor.estado, EjecutorScript::YENDO_A_POSPREDEF);
        unidad.estadoMovimiento = UnidadEjecutor::kTerminado;
        ejecutor.Update();
        EXPECT_EQ(Codigo(), 36);
        // For AGACHADO this gives "postura 5" and "predef corriendo 5"; for ARRODILLADO both
        // numbers are 0.
        const std::vector<std::string> esperadas = {"postura " + std::to_string(c.esperada),
                                                    "predef corriendo " + std::to_string(c.esperada)};
        EXPECT_EQ(unidad.ordenes, esperadas);
    }
}

// IRAPOS takes the same postures to a position (here the empty firing place of a plain name).
TEST_F(Ejecutor, IrAPosArrodilladoAndaDePie) {
    // The position is an expression in parentheses, which needs .SIMPLE 0 in the record.
    Lanza("! IRAPOS ( %GetPosDisparo ( PUESTO ) ) ARRODILLADO ! ESPERAR_INFINITO", ".SIMPLE 0");
    EXPECT_EQ(ejecutor.estado, EjecutorScript::CAMBIANDO_POSTURA);
    unidad.estadoMovimiento = UnidadEjecutor::kTerminado;
    ejecutor.Update();
    EXPECT_EQ(ejecutor.estado, EjecutorScript::YENDO_A_POS);
    unidad.estadoMovimiento = UnidadEjecutor::kTerminado;
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 36);
    EXPECT_EQ(unidad.ordenes, (std::vector<std::string>{"postura 0", "pos 0"}));
}

// ENGANCHA_POSICION starts walking without a posture step. When the walk fails, the executor goes
// idle and the script stays on statement 39, even after a further Update.
TEST_F(Ejecutor, UnMovimientoFallidoDejaElEjecutorInactivo) {
    Lanza("! ENGANCHA_POSICION PUESTO ! ESPERAR_INFINITO");
    EXPECT_EQ(ejecutor.estado, EjecutorScript::YENDO_A_POSPREDEF);
    unidad.estadoMovimiento = UnidadEjecutor::kFallido;
    ejecutor.Update();
    EXPECT_EQ(ejecutor.estado, EjecutorScript::INACTIVO);
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 39) << "the script does not go on by itself";
}

// Statements that give the unit nothing to do take one Update each, so the code passes through 42,
// 43 and 73 before it reaches the wait, 35.
TEST_F(Ejecutor, SentenciasDesconocidasSeSaltan) {
    Lanza("! PARAPETARSE_ABAJO ! SET_ESTADO_LOGICO NORMAL ! BEBE_LOGICO ! ESPERAR_TIEMPO 1");
    EXPECT_EQ(Codigo(), 42);
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 43) << "the present posture only marks the statement done";
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 73);
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 35);
    EXPECT_TRUE(unidad.ordenes.empty());
}

// A firing order is the soldiers' own: the player's executor passes over it.
TEST_F(Ejecutor, DisparaPosSeSalta) {
    Lanza("! DISPARA_POS ( %GetPosDisparo ( PUESTO ) ) ! ESPERAR_INFINITO", ".SIMPLE 0");
    EXPECT_EQ(Codigo(), 40);
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 36);
    EXPECT_TRUE(unidad.ordenes.empty());
}

// These statements finish at once: Lanza performs the first and each Update one more. The second
// NOSEAS_FANTASMA in a row checks that repeating it keeps the value at 0.
TEST_F(Ejecutor, FantasmaYControlable) {
    // The control bit starts set, so that clearing it and setting it again can both be seen.
    heroe.flagsControl = 0x1;
    Lanza("! SE_FANTASMA ! NOSEAS_FANTASMA ! NOSEAS_FANTASMA ! SE_FANTASMA ! SET_NO_CONTROLABLE ! SET_CONTROLABLE "
          "! ESPERAR_INFINITO");
    EXPECT_EQ(ejecutor.fantasmaActivo, 1);
    ejecutor.Update();
    EXPECT_EQ(ejecutor.fantasmaActivo, 0);
    ejecutor.Update();
    EXPECT_EQ(ejecutor.fantasmaActivo, 0);
    ejecutor.Update();
    EXPECT_EQ(ejecutor.fantasmaActivo, 1) << "SE_FANTASMA hides the character again";
    ejecutor.Update();
    EXPECT_EQ(heroe.flagsControl & 0x1, 0u);
    // The executor keeps a note that the character was controllable before the bit was cleared.
    EXPECT_EQ(ejecutor.controlableGuardado, 1);
    ejecutor.Update();
    EXPECT_EQ(heroe.flagsControl & 0x1, 0x1u);
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 36);
}

TEST_F(Ejecutor, GuardarYCargar) {
    Lanza("! ESPERAR_TIEMPO 5 ! ESPERAR_INFINITO");
    StreamGrabacionEscritura w(64, 64);
    // The first argument gives the direction: 1 writes to the stream and 0 reads from it.
    ASSERT_EQ(ejecutor.Serializa(1, &w), 0);
    const std::vector<uint8_t> datos(w.GetDatos(), w.GetDatos() + w.GetTamano());
    // Loads without Init, a character or a unit having been set on it.
    EjecutorScript otro;
    std::unique_ptr<StreamGrabacionLectura> r = ::Lector(datos);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_NE(otro.instancia, nullptr);
    // The same pointer is expected: loading ties the instance back to the script held by the group
    // instead of making a copy.
    EXPECT_EQ(otro.instancia->programa, grupo.GetScript(0));
    EXPECT_EQ(otro.instancia->GetCodigo(), 35);

    // An executor that never started a script still writes 4 bytes.
    EjecutorScript vacio;
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(vacio.Serializa(1, &w2), 0);
    EXPECT_EQ(w2.GetTamano(), 4u);
    // Cutting the saved data at 30 bytes makes the read run out, which must come back as an error
    // code.
    std::vector<uint8_t> corto(datos.begin(), datos.begin() + 30);
    std::unique_ptr<StreamGrabacionLectura> r2 = ::Lector(corto);
    EXPECT_NE(otro.Serializa(0, r2.get()), 0);
}

// SET_INVISIBLE TRUE clears the detectable bit; FALSE sets it again, except on the dog and the
// tenth allied character, which stay as they are.
TEST_F(Ejecutor, SetInvisibleYLosAliadosQueNoSeDescubren) {
    struct Caso {
        int32_t indice; // allied registry slot of the character, 0 for none
        uint32_t trasFalse;
    };
    // From 0x102, TRUE leaves 0x100. FALSE then gives 0x102 for slots 0 and 1, while slots 9 and
    // 10 stay at 0x100.
    const Caso casos[] = {{0, 0x2}, {1, 0x2}, {9, 0}, {10, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        // The registry is global, so the slot's former occupant is put back at the end of each
        // case.
        Bicho* antes = c.indice ? RegistroAliados[c.indice].bicho : nullptr;
        if (c.indice) RegistroAliados[c.indice].bicho = &heroe;
        // Bit 0x100 is there to show that the switch leaves other visibility bits alone.
        heroe.flagsVisibilidad = 0x2 | 0x100;
        Lanza("! SET_INVISIBLE TRUE ! SET_INVISIBLE FALSE ! ESPERAR_INFINITO");
        EXPECT_EQ(heroe.flagsVisibilidad, 0x100u);
        ejecutor.Update();
        EXPECT_EQ(heroe.flagsVisibilidad, 0x100u | c.trasFalse);
        ejecutor.Update();
        EXPECT_EQ(Codigo(), 36);
        if (c.indice) RegistroAliados[c.indice].bicho = antes;
    }
}

// The pole steps go to the character's motor and finish when it reports done; a failed or refused
// step, or no motor, leaves the executor idle.
TEST_F(Ejecutor, SubirYBajarPosteConElMotor) {
    MotorPostes motor;
    heroe.motor = &motor;
    // Set by hand, so the climb can be tested without taking hold of the pole first.
    ejecutor.poste = &farola;
    Lanza("! SUBE_POSTE ! BAJA_DE_POSTE ! ESPERAR_INFINITO");
    EXPECT_EQ(ejecutor.estado, EjecutorScript::SUBIENDO_POSTE);
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 68) << "running";
    // Once the motor reports done, a single Update ends the climb and starts the descent. That new
    // step puts the motor back in progress, so done has to be set again for it.
    motor.Pon(Motor::ESTADO_HECHO);
    ejecutor.Update();
    EXPECT_EQ(ejecutor.estado, EjecutorScript::BAJANDO_POSTE);
    motor.Pon(Motor::ESTADO_HECHO);
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 36);
    EXPECT_EQ(motor.pasos, (std::vector<std::string>{"subir", "bajar"}));
    EXPECT_TRUE(unidad.ordenes.empty());

    Lanza("! SUBE_POSTE ! ESPERAR_INFINITO");
    motor.Pon(Motor::ESTADO_FALLIDO);
    ejecutor.Update();
    EXPECT_EQ(ejecutor.estado, EjecutorScript::INACTIVO);
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 68) << "the script does not go on by itself";

    // The motor now fails the step as soon as it is asked, so the executor is idle straight after
    // Lanza, with no Update.
    motor.respuesta = Motor::ESTADO_FALLIDO;
    Lanza("! BAJA_DE_POSTE ! ESPERAR_INFINITO");
    EXPECT_EQ(ejecutor.estado, EjecutorScript::INACTIVO) << "refused at once";

    heroe.motor = nullptr;
    Lanza("! SUBE_POSTE ! ESPERAR_INFINITO");
    EXPECT_EQ(ejecutor.estado, EjecutorScript::INACTIVO) << "no motor";
}

// ENGANCHA_POSTE names the pole: one with no place to take hold of leaves the executor idle before
// any walk; an unknown name walks nowhere and then fails to take a pole.
TEST_F(Ejecutor, EngancharPoste) {
    MotorPostes motor;
    heroe.motor = &motor;
    Lanza("! ENGANCHA_POSTE FAROLA ! ESPERAR_INFINITO");
    EXPECT_EQ(ejecutor.poste, &farola);
    EXPECT_EQ(ejecutor.estado, EjecutorScript::INACTIVO);
    EXPECT_EQ(ejecutor.estadoSiguiente, EjecutorScript::INACTIVO);
    EXPECT_TRUE(unidad.ordenes.empty());

    // No character has this name, so the pole left by the script above is replaced by null. The
    // executor still enters the walking state, with taking the pole queued behind it.
    Lanza("! ENGANCHA_POSTE NADIE ! ESPERAR_INFINITO");
    EXPECT_EQ(ejecutor.poste, nullptr);
    EXPECT_EQ(ejecutor.estado, EjecutorScript::YENDO_A_POSTE);
    EXPECT_EQ(ejecutor.estadoSiguiente, EjecutorScript::COGIENDO_POSTE);
    unidad.estadoMovimiento = UnidadEjecutor::kTerminado;
    ejecutor.Update();
    EXPECT_EQ(ejecutor.estado, EjecutorScript::INACTIVO);
    // With no pole to hand over, the motor is not asked at all.
    EXPECT_TRUE(motor.pasos.empty());

    // With a pole at hand, taking it goes to the motor with the pole.
    ejecutor.poste = &farola;
    // Nothing may be pending here, so that SetEstado enters the taking step directly.
    ejecutor.estadoSiguiente = EjecutorScript::INACTIVO;
    ASSERT_EQ(ejecutor.SetEstado(EjecutorScript::COGIENDO_POSTE), 0);
    EXPECT_EQ(motor.pasos, (std::vector<std::string>{"coger"}));
    EXPECT_EQ(motor.poste, &farola);
}

// A walk that fails leaves no pending state behind: a later wait steps the script on.
TEST_F(Ejecutor, UnFalloNoDejaEstadoPendiente) {
    Lanza("! IRAPOSP PUESTO ! ESPERAR_INFINITO");
    // The walk is queued behind the posture change, so the failure reported next hits the executor
    // while a state is still pending.
    EXPECT_EQ(ejecutor.estadoSiguiente, EjecutorScript::YENDO_A_POSPREDEF);
    unidad.estadoMovimiento = UnidadEjecutor::kFallido;
    ejecutor.Update();
    EXPECT_EQ(ejecutor.estado, EjecutorScript::INACTIVO);
    EXPECT_EQ(ejecutor.estadoSiguiente, EjecutorScript::INACTIVO);
    Lanza("! ESPERAR_TIEMPO 1 ! ESPERAR_INFINITO");
    ejecutor.Update();
    EXPECT_EQ(Codigo(), 36);
}

} // namespace
