// The movement manager on the demo quay: map positions reserved, taken up and left, and the player
// unit's go-to-object request.
#include "comun/MundoPuerto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Motores/Motor.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/PasosMovimiento.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kGradoPos = 11930464;
constexpr uint32_t kMedioGiroPos = 0x80000000u;

// Turns finish at once; the test reads the headings asked for.
class MotorInmediato : public Motor {
public:
    intptr_t Girar(const ArgsMotor& a) override {
        giros++;
        ultimoGiro = uint32_t(a.v[0]);
        estado = ESTADO_HECHO;
        return 0;
    }
    int32_t giros = 0;
    uint32_t ultimoGiro = 0;
};

class GestorPosiciones : public MundoPuerto {
protected:
    void SetUp() override {
        MundoPuerto::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(mundo.gestoresMapa, nullptr);
        banco = mundo.gestoresMapa->bancoPosiciones.get();
        ASSERT_NE(banco, nullptr);
        yo = std::make_unique<Bicho>("YO");
        yo->motor = &motor;
        yo->tipoMotor = 1;
        const Transfer* paseo = Pos("PASEO_INICIO");
        ASSERT_NE(paseo, nullptr);
        const PosMundo& p = paseo->GetPosicion();
        ASSERT_NE(p.poligono, nullptr);
        yo->pos[0] = p.x + 30, yo->pos[1] = p.y, yo->pos[2] = p.z;
        yo->poligono = p.poligono;
        gestor = std::make_unique<GestorMovimiento>();
        ASSERT_EQ(gestor->Init(nullptr), 0);
        ASSERT_EQ(gestor->SetBicho(yo.get()), 0);
    }
    void TearDown() override {
        if (yo) {
            yo->LeaveTransfer();
            yo->estadoLogico = nullptr;
        }
        if (gestor) gestor->Release();
        gestor.reset();
        yo.reset();
        MundoPuerto::TearDown();
    }
    Transfer* Pos(const char* nombre) const { return banco->FindTransfer(nombre); }
    std::string PasoActual() const { return PasosMovimiento::GetPaso(gestor->GetPasoActual()).nombre; }

    BancoPosiciones* banco = nullptr;
    MotorInmediato motor;
    std::unique_ptr<Bicho> yo;
    std::unique_ptr<GestorMovimiento> gestor;
};

int64_t DiferenciaPos(uint32_t a, uint32_t b) { return std::llabs(int64_t(int32_t(a - b))); }

} // namespace

TEST_F(GestorPosiciones, OcupaLaPosicionDondeEstaYLaSueltaAlIrAOtraTomada) {
    Transfer* propia = Pos("PASEO_INICIO");
    Transfer* tomada = Pos("PASEO_MEDIO");
    ASSERT_NE(tomada, nullptr);
    // Taken up where the owner stands: placed on its point and held, the reservation cleared.
    EXPECT_EQ(gestor->UsarObjeto(propia), 0);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
    EXPECT_EQ(yo->GetTransfer(), propia);
    EXPECT_EQ(propia->GetOcupante(), yo.get());
    EXPECT_FALSE(propia->IsLlegadaPendiente());
    EXPECT_EQ(yo->pos[0], propia->GetPosicion().x);
    EXPECT_EQ(yo->poligono, propia->GetPosicion().poligono);

    // Standing exactly on it, the go-to order takes it up without walking.
    EXPECT_EQ(gestor->GoToObjeto(propia, 3.5f, 0, 0, 7, 75), 0);
    EXPECT_EQ(gestor->GetTipoOrden(), GestorMovimiento::ORDEN_USAR_POSICION);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
    EXPECT_EQ(propia->GetOcupante(), yo.get());

    // Toward a position another character holds: its own is let go first, then the order fails at
    // the reservation.
    Bicho otro("OTRO");
    tomada->Reserva(&otro);
    EXPECT_EQ(gestor->GoToObjeto(tomada, 3.5f, 0, 0, 7, 75), 1);
    EXPECT_EQ(gestor->GetTipoOrden(), GestorMovimiento::ORDEN_IR_A_POSICION);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::FALLIDO);
    EXPECT_EQ(PasoActual(), "ReservaPosicion");
    EXPECT_EQ(propia->GetOcupante(), nullptr);
    EXPECT_EQ(yo->GetTransfer(), nullptr);
    EXPECT_EQ(tomada->GetOcupante(), &otro);
    tomada->Deja(&otro);

    // A free one far off is reserved for the owner before it walks there.
    const int r = gestor->GoToObjeto(tomada, 3.5f, 0, 0, 7, 75);
    EXPECT_GT(gestor->GetIndicePaso(), 1) << r;
    EXPECT_EQ(tomada->GetOcupante(), yo.get());
    EXPECT_TRUE(tomada->IsLlegadaPendiente());
    EXPECT_EQ(yo->GetTransfer(), tomada);
    // Stopping does not give it up; the next position order does.
    gestor->Stop();
    EXPECT_EQ(tomada->GetOcupante(), yo.get());
    EXPECT_EQ(gestor->UsarObjetoB(propia), 0);
    EXPECT_EQ(tomada->GetOcupante(), nullptr);
    EXPECT_EQ(propia->GetOcupante(), yo.get());
}

TEST_F(GestorPosiciones, AlInstanteConSuPosturaYMirandoDesdeLaVentana) {
    Transfer* ventana = Pos("POS_VENTANA_PUERTO");
    ASSERT_NE(ventana, nullptr);
    Bicho* v = ventana->GetAsociado();
    ASSERT_NE(v, nullptr);
    EstadoLogico postura;
    ASSERT_EQ(postura.Init(nullptr), 0);
    postura.SetBicho(yo.get());
    yo->estadoLogico = &postura;
    // The motor is told the window posture and takes it: the owner no longer walks.
    yo->tipoMotor = 12;
    EXPECT_EQ(gestor->UsarObjetoB(ventana), 0);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
    EXPECT_EQ(motor.giros, 0); // placed at once, no turn
    EXPECT_EQ(postura.actual, ventana->GetEstadoLogico());
    EXPECT_EQ(postura.objetoActual, v);
    EXPECT_EQ(yo->GetTransfer(), ventana);
    EXPECT_FALSE(ventana->IsLlegadaPendiente());
    // Facing within 35 degrees (417566264 binary units) of the window's back.
    EXPECT_LE(DiferenciaPos(yo->angulo, v->angulo + kMedioGiroPos), int64_t(417566264));
}

TEST(GestorMovimientoLimites, RumboAEspaldasDeUnaVentana) {
    struct Caso {
        int32_t frente, rumbo, esperado; // degrees
    };
    const Caso casos[] = {
        {0, 180, 180},
        {0, 200, 200},
        {0, 220, 215},
        {0, 130, 145},
        {90, 0, 305},
        {90, 300, 300},
        // Straight at the window: the lower side.
        {0, 0, 145},
        {270, 100, 100},
        {270, 40, 55},
    };
    auto binario = [](int32_t g) { return uint32_t(int64_t(g) * kGradoPos); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.frente << " " << c.rumbo);
        const uint32_t r = GestorMovimiento::LimitaAEspaldas(binario(c.rumbo), binario(c.frente));
        EXPECT_LE(DiferenciaPos(r, binario(c.esperado)), int64_t(kGradoPos));
    }
}

TEST_F(GestorPosiciones, LaPeticionDeIrAUnObjetoTomaSuPosicion) {
    Transfer* ventana = Pos("POS_VENTANA_PUERTO");
    Bicho* v = ventana->GetAsociado();
    GestorMovimiento::OrdenMovimiento o;
    o.tipo = GestorMovimiento::GO_OBJETO;
    o.modo = 7;
    o.mascara = 75;
    // Nothing or an object without a position: refused.
    EXPECT_EQ(gestor->Ordena(o), 1);
    o.bicho = yo.get();
    EXPECT_EQ(gestor->Ordena(o), 1);
    EXPECT_EQ(GestorMovimiento::FindPosicionDe(v), ventana);
    o.bicho = v;
    gestor->Ordena(o);
    EXPECT_EQ(gestor->GetTipoOrden(), GestorMovimiento::ORDEN_IR_A_POSICION);
    EXPECT_EQ(ventana->GetOcupante(), yo.get());
    EXPECT_EQ(gestor->GetDestino().x, ventana->GetPosicion().x);
}
