// Examining: the walk and the inventory view of a single-player game, the refusals, a target that
// stops being examinable on the way, the end orders, the switch's camera shot and the saved block.
#include "UnidadPrueba.h"

#include "Juego/AccionesUsuario/AUExaminar.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"

namespace {

class AUExaminarPrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        accion = CreaAccion<AUExaminar>("AUExaminar");
        ASSERT_NE(accion, nullptr);
        muerto = Otro("MUERTO1", TPB_CHUSMA, 100, 0);
        muerto->flagsControl = 0x10;
    }
    // Ordered, walked to and reached.
    void Examina() {
        Ordena(AUExaminar::V_EXAMINA_BICHO, muerto, 1);
        ASSERT_EQ(accion->estado, AUExaminar::ANDANDO);
        gestor->estado = GestorMovimiento::HECHO;
        Tick();
    }
    BichoEscucha* muerto = nullptr;
    AUExaminar* accion = nullptr;
};

} // namespace

// A single-player game opens the inventory view directly on arrival, no exchange window; both
// characters are marked being examined until the interface cancels, which frees the target.
TEST_F(AUExaminarPrueba, UnJugadorAbreElInventario) {
    Examina();
    EXPECT_EQ(accion->estado, AUExaminar::EXAMINANDO);
    ASSERT_EQ(gestor->ordenes.size(), 1u);
    EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_BICHO);
    EXPECT_EQ(gestor->ordenes[0].corriendo, 1);
    ASSERT_EQ(servicios.examenes.size(), 1u);
    EXPECT_EQ(servicios.examenes[0], std::make_pair(bicho.get(), static_cast<Bicho*>(muerto)));
    EXPECT_EQ(servicios.peticiones + servicios.propuestas, 0);
    EXPECT_TRUE(bicho->flagsEstado & AUExaminar::kExaminado);
    EXPECT_TRUE(muerto->flagsEstado & AUExaminar::kExaminado);
    EXPECT_EQ(accion->gestoRetrato, 2);
    Tick();
    EXPECT_EQ(accion->estado, AUExaminar::EXAMINANDO);
    Ordena(AUExaminar::V_CANCELA_PETICION_INTERCAMBIO);
    EXPECT_EQ(accion->estado, AUExaminar::REPOSO);
    EXPECT_FALSE(bicho->flagsEstado & AUExaminar::kExaminado);
    EXPECT_FALSE(muerto->flagsEstado & AUExaminar::kExaminado);
    EXPECT_TRUE(muerto->flagsEstado2 & 0x2u);
    EXPECT_EQ(bicho->accionEnCurso, 0);
}

// Targets that cannot be examined are refused with gesture 5 and the action ends without a walk.
TEST_F(AUExaminarPrueba, ObjetivosNoExaminables) {
    BichoEscucha* remolcador = Otro("CARRO", TPB_VEHICULO, 0, 0);
    struct Caso {
        const char* nombre;
        uint32_t control, estadoObjetivo, estadoPropio;
        Bicho* remolcador;
        bool valido;
    };
    const Caso casos[] = {
        {"marked 0x10", 0x10, 0, 0, nullptr, true},
        {"marked 0x20", 0x20, 0, 0, nullptr, true},
        {"unmarked", 0x40, 0, 0, nullptr, false},
        {"being examined", 0x10, AUExaminar::kExaminado, 0, nullptr, false},
        {"examiner locked", 0x10, 0, AUExaminar::kExaminado, nullptr, false},
        {"towed", 0x10, 0, 0, remolcador, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gestor->ordenes.clear();
        muerto->flagsControl = c.control, muerto->flagsEstado = c.estadoObjetivo;
        bicho->flagsEstado = c.estadoPropio;
        muerto->remolcador = c.remolcador;
        accion->gestoRetrato = 0;
        Ordena(AUExaminar::V_EXAMINA_BICHO, muerto);
        EXPECT_EQ(accion->IsObjetivoValido(muerto), c.valido);
        EXPECT_EQ(accion->estado, c.valido ? AUExaminar::ANDANDO : AUExaminar::REPOSO);
        EXPECT_EQ(accion->gestoRetrato, c.valido ? 2 : 5);
        EXPECT_EQ(gestor->ordenes.size(), c.valido ? 1u : 0u);
        accion->Terminar(TERMINA_PROPIA);
    }
    muerto->remolcador = nullptr;
    bicho->flagsEstado = 0;
    muerto->flagsEstado = 0;
    muerto->flagsControl = 0x10;
    gestor->respuesta = 1;
    Ordena(AUExaminar::V_EXAMINA_BICHO, muerto);
    EXPECT_EQ(accion->estado, AUExaminar::REPOSO);
    EXPECT_EQ(accion->gestoRetrato, 5);
}

// A target taken up or examined by someone else on the way ends the action without a view; a
// failed walk too.
TEST_F(AUExaminarPrueba, ObjetivoPerdidoPorElCamino) {
    Ordena(AUExaminar::V_EXAMINA_BICHO, muerto);
    Tick();
    EXPECT_EQ(accion->estado, AUExaminar::ANDANDO);
    muerto->flagsEstado |= AUExaminar::kExaminado;
    gestor->estado = GestorMovimiento::HECHO;
    Tick();
    EXPECT_EQ(accion->estado, AUExaminar::REPOSO);
    EXPECT_TRUE(servicios.examenes.empty());
    muerto->flagsEstado = 0;
    gestor->estado = GestorMovimiento::EN_CURSO;
    Ordena(AUExaminar::V_EXAMINA_BICHO, muerto);
    gestor->estado = GestorMovimiento::FALLIDO;
    Tick();
    EXPECT_EQ(accion->estado, AUExaminar::REPOSO);
    EXPECT_TRUE(servicios.examenes.empty());
}

// A switch shows the camera shot it publishes (its scenario word read from the record) until the
// action ends, which removes the shot.
TEST_F(AUExaminarPrueba, InterruptorMuestraSuPlano) {
    BichoEscucha* interruptor = Otro("INTERRUPTOR1", 68, 50, 0);
    interruptor->flagsControl = 0x20;
    InfoInterruptor datos;
    datos.camara.escenario = 7;
    interruptor->datosTipo = &datos;
    Ordena(AUExaminar::V_EXAMINA_INTERRUPTOR, interruptor);
    gestor->estado = GestorMovimiento::HECHO;
    Tick();
    EXPECT_EQ(accion->estado, AUExaminar::VIENDO_INTERRUPTOR);
    EXPECT_EQ(servicios.planos, std::vector<int32_t>{AUExaminar::kDramaCamara});
    EXPECT_EQ(servicios.escenarioPlano, 7);
    EXPECT_TRUE(servicios.examenes.empty());
    const int32_t id = accion->idEvento;
    Ordena(AUExaminar::V_EXAMINA_INTERRUPTOR, interruptor);
    EXPECT_EQ(servicios.quitados, std::vector<int32_t>{id});
    accion->Terminar(TERMINA_PROPIA);
    EXPECT_EQ(accion->estado, AUExaminar::REPOSO);
    interruptor->datosTipo = nullptr;
}

// The saved block comes back whole, the window bytes aside; a state out of range or a target
// that is gone fails the load.
TEST_F(AUExaminarPrueba, BloqueGrabado) {
    Examina();
    accion->peticionAbierta = 1;
    const std::vector<uint8_t> bloque = GrabaDatos(*accion);
    AUExaminar copia;
    ASSERT_EQ(copia.SerializaDatos(0, Lector(bloque).get()), 0);
    EXPECT_EQ(copia.estado, AUExaminar::EXAMINANDO);
    EXPECT_EQ(copia.GetVictima(), muerto);
    EXPECT_EQ(copia.peticionAbierta, 0);
    EXPECT_EQ(GrabaDatos(copia), bloque);
    accion->peticionAbierta = 0;

    const std::vector<uint8_t> malo = ConEstado(bloque, 4);
    AUExaminar otra;
    EXPECT_EQ(otra.SerializaDatos(0, Lector(malo).get()), 1);
    EXPECT_EQ(otra.estado, AUExaminar::REPOSO);
    QuitaBicho(mundo, muerto);
    AUExaminar sinObjetivo;
    EXPECT_EQ(sinObjetivo.SerializaDatos(0, Lector(bloque).get()), 1);
    EXPECT_EQ(sinObjetivo.GetVictima(), nullptr);
}
