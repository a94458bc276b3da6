// The springboard dive: the turn only for a heading of 5 degrees or more, standing up first, the
// dive that cannot be cut short, the wait under water before the view centres on the diver, the
// dives that end otherwise, and the saved block with its damaged forms.
#include "PruebaCruces.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUTirarseDeCabeza.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporTrampolin.h"
#include "Juego/Geometria/PoligonoSuelo.h"

namespace {

constexpr uint32_t kGradoTrampolin = 0x100000000ull / 360;

class AUTirarseDeCabezaPrueba : public PruebaCruce<AUTirarseDeCabeza> {
public:
    AUTirarseDeCabezaPrueba() : PruebaCruce<AUTirarseDeCabeza>("AUTirarseDeCabeza") {}
    void SetUp() override {
        PruebaCruce<AUTirarseDeCabeza>::SetUp();
        registro = new RegistroTrampolin;
        trampolin.datosTipo = registro;
        trampolin.poligono = &tabla;
        trampolin.pos[0] = 30, trampolin.pos[1] = 40, trampolin.pos[2] = 50;
        RegistraBichos(mundo, {&trampolin});
    }
    void TearDown() override {
        PruebaCruce<AUTirarseDeCabeza>::TearDown();
        trampolin.poligono = nullptr;
        trampolin.datosTipo = nullptr;
        delete registro;
    }
    void Usa(int32_t valor = 0) {
        Orden o = OrdenTipo(AUTirarseDeCabeza::V_USA_TRAMPOLIN, valor);
        o.SetRef(0, &trampolin);
        Ordena(o);
    }
    // At the board, diving: the motor has the dive.
    void EnElAgua() {
        Usa();
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUTirarseDeCabeza::TIRANDOSE);
    }
    Bicho trampolin{"TRAMPOLIN_PRUEBA"};
    RegistroTrampolin* registro = nullptr;
    PoligonoSuelo tabla;
};

} // namespace

// A heading below 5 degrees, or a negative one, dives without turning; 5 or more turns first. The
// motor dives from the board's point and polygon along its heading.
TEST_F(AUTirarseDeCabezaPrueba, GiroSoloDesdeCincoGrados) {
    struct Caso {
        const char* nombre;
        uint32_t angulo;
        bool gira;
    };
    const Caso casos[] = {
        {"ahead", 0, false},
        {"4 degrees", 4 * kGradoTrampolin, false},
        {"5 degrees", uint32_t(5.0 / 360 * 4294967296.0) + 1, true},
        {"90 degrees", 90 * kGradoTrampolin, true},
        {"-90 degrees", uint32_t(-int64_t(90 * kGradoTrampolin)), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        registro->angulo = c.angulo;
        motor.ops.clear();
        gestor->ordenes.clear();
        Usa(1);
        ASSERT_EQ(accion->estado, AUTirarseDeCabeza::ANDANDO);
        ASSERT_EQ(gestor->ordenes.size(), 1u);
        EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_BICHO);
        EXPECT_EQ(gestor->ordenes[0].aproximacion, 2);
        EXPECT_TRUE(gestor->ordenes[0].corriendo);
        Tick(GestorMovimiento::HECHO);
        if (c.gira) {
            EXPECT_EQ(accion->estado, AUTirarseDeCabeza::GIRANDO);
            EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_ANGULO);
            EXPECT_EQ(gestor->ordenes.back().angulo, c.angulo);
            EXPECT_TRUE(motor.ops.empty());
            Tick(GestorMovimiento::EN_CURSO);
            EXPECT_TRUE(motor.ops.empty());
            Tick(GestorMovimiento::HECHO);
        }
        EXPECT_EQ(accion->estado, AUTirarseDeCabeza::TIRANDOSE);
        ASSERT_EQ(motor.ops, std::vector<std::string>{"TirarseDeCabeza"});
        EXPECT_EQ(reinterpret_cast<const float*>(motor.args.v[0])[2], 50.0f);
        EXPECT_EQ(motor.args.v[1], reinterpret_cast<intptr_t>(&tabla));
        EXPECT_EQ(uint32_t(motor.args.v[2]), c.angulo);
        accion->Terminar(TERMINA_PROPIA);
    }
}

// A crouching character stands up at the board before it dives.
TEST_F(AUTirarseDeCabezaPrueba, SeLevantaAntesDeTirarse) {
    bicho->tipoMotor = 11;
    Usa();
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUTirarseDeCabeza::LEVANTANDO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::CAMBIA_POSTURA);
    EXPECT_TRUE(motor.ops.empty());
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"TirarseDeCabeza"});
}

// Turning and diving cannot be interrupted: a new order waits; on the way it replaces the action.
TEST_F(AUTirarseDeCabezaPrueba, GiroYSaltoNoSeInterrumpen) {
    Orden andar = OrdenTipo(20);
    PonPunto(andar, 0, 5, 5, 0, &tabla);
    registro->angulo = 90 * kGradoTrampolin;
    Usa();
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUTirarseDeCabeza::GIRANDO);
    Ordena(andar);
    EXPECT_EQ(unidad->accionActual, accion);
    EXPECT_EQ(accion->estado, AUTirarseDeCabeza::GIRANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUTirarseDeCabeza::TIRANDOSE);
    Ordena(andar);
    EXPECT_EQ(accion->estado, AUTirarseDeCabeza::TIRANDOSE);
    EXPECT_FALSE(accion->IsInterrumpible());
    accion->Terminar(TERMINA_PROPIA);
    Usa();
    EXPECT_TRUE(accion->IsInterrumpible());
    Ordena(andar);
    EXPECT_FALSE(accion->IsActiva());
}

// Ten ticks after the motor has finished under water the view centres on the diver; a diver no
// longer under water by then gets no centring.
TEST_F(AUTirarseDeCabezaPrueba, AsientaYEnfocaAlBuceador) {
    for (uint32_t alFinal : {6u, 5u}) {
        SCOPED_TRACE(alFinal);
        servicios.llamadas.clear();
        EnElAgua();
        bicho->tipoMotor = 6;
        Tick(GestorMovimiento::EN_CURSO, Motor::ESTADO_HECHO);
        ASSERT_EQ(accion->estado, AUTirarseDeCabeza::ASENTANDO);
        EXPECT_EQ(accion->cuenta, AUTirarseDeCabeza::kTicksAsentar);
        for (int i = 0; i < AUTirarseDeCabeza::kTicksAsentar - 1; i++) Tick(GestorMovimiento::EN_CURSO);
        EXPECT_TRUE(accion->IsActiva());
        EXPECT_TRUE(servicios.llamadas.empty());
        bicho->tipoMotor = alFinal;
        Tick(GestorMovimiento::EN_CURSO);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(servicios.llamadas.size(), alFinal == 6 ? 1u : 0u);
        bicho->tipoMotor = 1;
    }
}

// A dive the motor fails, or that leaves the character out of the water, ends the action.
TEST_F(AUTirarseDeCabezaPrueba, SaltoFallidoTermina) {
    struct Caso {
        const char* nombre;
        int32_t motor;
        uint32_t peaton;
    };
    for (const Caso& c : {Caso{"failed", Motor::ESTADO_FALLIDO, 6}, Caso{"on the ground", Motor::ESTADO_HECHO, 1}}) {
        SCOPED_TRACE(c.nombre);
        EnElAgua();
        bicho->tipoMotor = c.peaton;
        Tick(GestorMovimiento::EN_CURSO, Motor::ESTADO_EN_CURSO);
        EXPECT_TRUE(accion->IsActiva());
        Tick(GestorMovimiento::EN_CURSO, c.motor);
        EXPECT_FALSE(accion->IsActiva());
        bicho->tipoMotor = 1;
    }
}

// A stop order on the way: in normal posture the walk is stopped first.
TEST_F(AUTirarseDeCabezaPrueba, ParadaEnElCamino) {
    Usa();
    accion->OnEvento(OrdenTipo(AUTirarseDeCabeza::V_DEJA_DE_IR));
    EXPECT_EQ(accion->estado, AUTirarseDeCabeza::PARANDO);
    EXPECT_EQ(gestor->abortos, 1);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsAcciones & 0x1000);
}

// The saved block loads back; a counter or state out of range, or a missing board, fails.
TEST_F(AUTirarseDeCabezaPrueba, BloqueGrabado) {
    EnElAgua();
    bicho->tipoMotor = 6;
    Tick(GestorMovimiento::EN_CURSO, Motor::ESTADO_HECHO);
    Tick(GestorMovimiento::EN_CURSO, Motor::ESTADO_HECHO);
    const std::vector<uint8_t> bytes = GrabaDatos(*accion);
    AUTirarseDeCabeza otra;
    auto r = Lector(bytes);
    ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
    EXPECT_EQ(otra.estado, AUTirarseDeCabeza::ASENTANDO);
    EXPECT_EQ(otra.cuenta, AUTirarseDeCabeza::kTicksAsentar - 1);
    EXPECT_EQ(otra.trampolin, &trampolin);
    EXPECT_EQ(GrabaDatos(otra), bytes);
    // The state, and the counter after the board's name.
    const size_t cuenta = bytes.size() - 4;
    const struct {
        size_t desplazamiento;
        int32_t valor;
    } danos[] = {{kBytesBaseComando, 7}, {cuenta, 11}, {cuenta, -1}};
    for (const auto& d : danos) {
        SCOPED_TRACE(d.desplazamiento * 1000 + size_t(d.valor));
        std::vector<uint8_t> malos = bytes;
        PonPalabraBloque(malos, d.desplazamiento, d.valor);
        AUTirarseDeCabeza tercera;
        auto m = Lector(malos);
        EXPECT_EQ(tercera.SerializaDatos(0, m.get()), 1);
        EXPECT_FALSE(tercera.cargada);
        EXPECT_FALSE(tercera.IsActiva());
        EXPECT_EQ(tercera.trampolin, nullptr);
    }
    QuitaBicho(mundo, &trampolin);
    AUTirarseDeCabeza sinTabla;
    auto s = Lector(bytes);
    EXPECT_EQ(sinTabla.SerializaDatos(0, s.get()), 1);
    EXPECT_FALSE(sinTabla.IsActiva());
}
