// The inflatable boat's motor on a strip of water between two shores: arrivals, reversing,
// coasting, the shore, pushes, direct keys, pauses and the saved form.
#include "utils/MsbPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorZodiac.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Wraps raw bytes in a saved block and opens it for reading, so that tests can load data they have
// cut or altered. The file is local: the reader is used after it is gone, so LoadBloque must have
// taken in the whole block.
std::unique_ptr<StreamGrabacionLectura> LeeBloqueZodiac(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    // Saving leaves the file position past the block, and the load has to start from its
    // beginning.
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

// One boat on a flat map with a band of water between two of land. The world is declared first and
// the motor last, so the motor is destroyed before its body and the body before the world.
class Zodiac : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Land (x 0..500), deep water (500..1500), land again (1500..2000).
        mundo.tablaSectores = CargaFuenteSector("ZONA A\nV 0 0\nV 500 0\nV 1500 0\nV 2000 0\n"
                                                "V 0 1000\nV 500 1000\nV 1500 1000\nV 2000 1000\n"
                                                "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                                "POLIGONO 1 2 6 5 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n"
                                                "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n")
                                  .release();
        // The table is held as a raw pointer taken out of its owner, so TearDown deletes it. If
        // loading failed it is null and the polygons below can't be fetched.
        ASSERT_NE(mundo.tablaSectores, nullptr);
        tierra = mundo.tablaSectores->GetSector(0)->GetPoligono(0);
        agua = mundo.tablaSectores->GetSector(0)->GetPoligono(1);
    }
    void TearDown() override {
        VaciaBichos(mundo);
        // A test may have pointed this at managers on its own stack, which are gone by now.
        mundo.gestoresMapa = nullptr;
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaMsb::TearDown();
    }
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = Parse(texto);
        return d ? d->GetRaiz() : nullptr;
    }
    // Starts the boat afresh and may be called several times in one test with the same motor. The
    // body gets its place, polygon and heading before Init, and Resincroniza follows so that the
    // motor works from them. An ASSERT failing in here ends this helper but not the test that
    // called it.
    void Prepara(float x, float y, uint32_t angulo = 0, const char* claves = "[ ]") {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = mundo.tablaSectores->GetSector(0)->FindPoligono(x, y);
        b.angulo = angulo;
        ASSERT_EQ(m.Init(Nodo(claves), &b), 0);
        m.Resincroniza();
    }
    int Conduce(int maximo = 600) {
        int ticks = 0;
        // The limit keeps an order that never ends from hanging the test. Reaching it looks like a
        // normal return, so callers check GetEstado afterwards.
        for (; m.GetEstado() == Motor::ESTADO_EN_CURSO && ticks < maximo; ticks++) m.Tick();
        return ticks;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* tierra = nullptr;
    PoligonoSuelo* agua = nullptr;
    Bicho b{"BOTE"};
    MotorZodiac m;
};

} // namespace

TEST_F(Zodiac, InitLeeClavesYSoloFlotaEnAgua) {
    // The angular keys are in degrees and are stored in the 32-bit angle unit, while the linear
    // ones are kept as they are.
    Prepara(1000, 500, 0, "[ .VELANGULARMAX 10 .ACELANGULAR 1 .VELMAX 5 .ACEL 0.5 ]");
    EXPECT_EQ(m.tipoMotor, 3);
    EXPECT_EQ(m.velAngularMax, GradosAAnguloMotor(10));
    EXPECT_EQ(m.acelAngular, kUnGrado);
    EXPECT_FLOAT_EQ(m.GetVelocidadTope(), 5);
    EXPECT_FLOAT_EQ(m.GetAceleracion(), 0.5f);
    EXPECT_FLOAT_EQ(m.limiteAltura1, 1);
    EXPECT_EQ(m.velGiroDeseada, 3 * kUnGrado);
    // The body's tipoMotor is a separate field from the motor's, with its own value: 5 here
    // against 3.
    EXPECT_EQ(b.tipoMotor, 5u);
    // A second Init without keys must bring back the defaults; nothing from the first one may
    // linger.
    Prepara(1000, 500);
    EXPECT_FLOAT_EQ(m.GetVelocidadTope(), 3.2f);
    EXPECT_FLOAT_EQ(m.GetAceleracion(), 0.8f);
    EXPECT_EQ(m.acelAngular, GradosAAnguloMotor(0.15));
    // Speeds are bounded by VELMAX both ways.
    m.SetModoVelocidad(9);
    EXPECT_FLOAT_EQ(m.velocidad, 3.2f);
    m.SetModoVelocidad(-9);
    EXPECT_FLOAT_EQ(m.velocidad, -3.2f);
    MotorZodiac sinDueno;
    EXPECT_EQ(sinDueno.Init(Nodo("[ ]"), nullptr), 1);
    struct Caso {
        uint8_t suelo;
        uint32_t flags;
        bool vale;
    };
    // Floor kinds 2, 3 and 4 float, and flag 0x1 is required. Adding 0x20000 or 0x20000000 refuses
    // the polygon, whereas 0x20 does no harm.
    const Caso casos[] = {{0, 1, false},          {1, 1, false},   {2, 1, true},         {3, 1, true},
                          {4, 1, true},           {5, 1, false},   {2, 0, false},        {2, 0x20001, false},
                          {2, 0x20000001, false}, {2, 0x21, true}, {2, 0x8000000, false}};
    for (const Caso& c : casos) {
        PoligonoSuelo p;
        p.tipoSuelo = c.suelo;
        p.flags = c.flags;
        EXPECT_EQ(m.IsPoligonoTransitable(&p), c.vale) << int(c.suelo) << " " << c.flags;
    }
    EXPECT_FALSE(m.IsPoligonoTransitable(nullptr));
}

TEST_F(Zodiac, PuntoCercanoTerminaEnElActo) {
    Prepara(1000, 500);
    // 1.5 and 1 away is a distance of about 1.8, close enough to count as already there. The order
    // is done inside the call and the later Tick doesn't shift the boat onto the exact point.
    const float cerca[3] = {1001.5f, 501, 0};
    m.SetDestinoVehiculo(cerca, 3, 0);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoMov, MotorZodiac::LLEGADO);
    EXPECT_FALSE(m.IsMovil());
    m.Tick();
    EXPECT_FLOAT_EQ(b.pos[0], 1000);
    EXPECT_FLOAT_EQ(b.pos[1], 500);
}

TEST_F(Zodiac, LlegaYDerivaHastaPararse) {
    Prepara(1000, 500);
    const float punto[3] = {1100, 500, 0};
    m.SetDestinoVehiculo(punto, 3, 0);
    EXPECT_EQ(m.estadoMov, MotorZodiac::RECTO);
    EXPECT_TRUE(m.IsMovil());
    // The order's speed of 3 is used as it stands because it is below the default top speed of
    // 3.2.
    EXPECT_FLOAT_EQ(m.GetVelocidadMax(), 3);
    Conduce();
    // The order is done the tick it gets there, but the boat still drifts.
    ASSERT_EQ(m.estadoMov, MotorZodiac::INERCIA);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_FALSE(m.IsMovil());
    EXPECT_NEAR(b.pos[0], 1100, 3);
    float v = m.GetVelocidad();
    int ticks = 0;
    while (m.estadoMov == MotorZodiac::INERCIA && ticks < 100) {
        m.Tick();
        ticks++;
        // The tick that stops the boat sets the speed straight to 0, so the 0.82 ratio holds only
        // while it is still drifting.
        if (m.estadoMov == MotorZodiac::INERCIA) {
            EXPECT_NEAR(m.GetVelocidad(), 0.82f * v, 1e-4);
            v = m.GetVelocidad();
        }
    }
    EXPECT_EQ(m.estadoMov, MotorZodiac::INACTIVO);
    // The drift ends when the next speed would fall below 0.5. The last speed recorded is
    // therefore under 0.5 / 0.82, about 0.61: from 0.6 the next would be 0.49, and it stops.
    EXPECT_LT(v, 0.5f / 0.82f + 1e-3);
    EXPECT_GT(ticks, 3);
    EXPECT_EQ(m.GetVelocidad(), 0);
}

TEST_F(Zodiac, ObjetivoDetrasSeAlcanzaMarchaAtras) {
    Prepara(1000, 500);
    const float detras[3] = {800, 500, 0};
    m.SetDestinoVehiculo(detras, 2, 0);
    // The goal is directly behind, 180 degrees off the bow, so the boat backs up and its speeds
    // are negative.
    EXPECT_TRUE(m.marchaAtras);
    EXPECT_LT(m.GetVelocidadMax(), 0);
    m.Tick();
    m.Tick();
    EXPECT_LT(m.GetVelocidad(), 0);
    EXPECT_LT(b.pos[0], 1000);
    Conduce();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_NEAR(b.pos[0], 800, 3);
    // It backed all the way: its nose still points away from where it went.
    EXPECT_LE(DifAngulo(b.angulo, 0), 2 * kUnGrado);
    // Ninety degrees off or less it goes bow first, turning as it goes.
    Prepara(1000, 500);
    // 100 ahead and 200 to the side is about 63 degrees off the bow, below the limit, so the boat
    // steers round in a forward curve.
    const float lado[3] = {1100, 700, 0};
    m.SetDestinoVehiculo(lado, 2, 0);
    EXPECT_FALSE(m.marchaAtras);
    EXPECT_EQ(m.estadoMov, MotorZodiac::DIRIGIENDO);
    Conduce();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_LT(std::hypot(b.pos[0] - 1100, b.pos[1] - 700), 3);
}

TEST_F(Zodiac, NuncaSaleDelAgua) {
    // A goal on land: the boat goes until the next step would leave the water.
    for (float x : {300.0f, 1700.0f}) {
        // For the western shore the boat is turned half round first; with heading 0 that goal
        // would lie behind it and be reached in reverse.
        Prepara(1000, 500, x < 1000 ? 0x80000000u : 0);
        const float tierraAdentro[3] = {x, 500, 0};
        m.SetDestinoVehiculo(tierraAdentro, 3, 0);
        Conduce(1000);
        // Running into the shore ends the order as failed, with the boat stopped within 4 units of
        // the edge and still on the water polygon.
        EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO) << x;
        EXPECT_EQ(b.poligono, agua);
        EXPECT_GT(b.pos[0], 500);
        EXPECT_LT(b.pos[0], 1500);
        EXPECT_LT(std::fabs(b.pos[0] - (x < 1000 ? 500 : 1500)), 4) << x;
        EXPECT_EQ(m.GetVelocidad(), 0);
    }
    // Placing it on land with the check fails and leaves it where it was.
    Prepara(1000, 500);
    const float enTierra[3] = {200, 500, 0};
    // The 1 asks for the floor to be checked. A refused placement marks the order as failed, while
    // an accepted one moves the boat at once, heading included.
    EXPECT_FALSE(m.SetDestino(tierra, enTierra, 0, 1, 0));
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    EXPECT_EQ(b.poligono, agua);
    const float enAgua[3] = {900, 400, 0};
    EXPECT_TRUE(m.SetDestino(agua, enAgua, 5, 1, 0));
    EXPECT_FLOAT_EQ(b.pos[0], 900);
    EXPECT_EQ(b.angulo, 5u);
}

TEST_F(Zodiac, EmpujesSoloAlolargoDeSuEje) {
    struct Caso {
        std::vector<std::pair<float, float>> empujes;
        float dx;
    };
    // Along the heading the average; across it nothing; aslant, the length whose part along the
    // push equals the push.
    const Caso casos[] = {{{{3, 0}}, 3}, {{{3, 0}, {1, 0}}, 2}, {{{0, 3}}, 0}, {{{3, 3}}, 6}, {{{0.1f, 3}}, 0}};
    for (const Caso& c : casos) {
        Prepara(1000, 500);
        for (auto [x, y] : c.empujes) {
            EmpujeMotor e;
            e.vector[0] = x, e.vector[1] = y;
            m.RecibeEmpuje(e);
        }
        // Any push counts: the boat is pushed even when it moves nothing.
        EXPECT_EQ(m.estadoMov, MotorZodiac::EMPUJADO);
        m.Tick();
        EXPECT_NEAR(b.pos[0] - 1000, c.dx, 1e-4) << c.empujes.size() << " " << c.empujes[0].first;
        EXPECT_FLOAT_EQ(b.pos[1], 500);
        // The tick uses up the pushes, so the next average starts from none.
        EXPECT_EQ(m.numEmpujes, 0u);
    }
    // Left alone afterwards it drifts to a stop.
    Prepara(1000, 500);
    EmpujeMotor e;
    e.vector[0] = 3;
    m.RecibeEmpuje(e);
    for (int i = 0; i < 60 && m.estadoMov != MotorZodiac::INACTIVO; i++) m.Tick();
    EXPECT_EQ(m.estadoMov, MotorZodiac::INACTIVO);
    // The push itself accounts for 3 units; the rest is travelled while drifting.
    EXPECT_GT(b.pos[0], 1005);
}

TEST_F(Zodiac, ControlDirectoRemaYSeFrena) {
    Prepara(1000, 500);
    const uint32_t giro = GradosAAnguloMotor(3);
    ASSERT_TRUE(m.SetVelocidadVehiculo(giro, 2, 3, 0, 0));
    // Direct control can't be entered twice: the second call is refused until the first has been
    // left.
    EXPECT_FALSE(m.SetVelocidadVehiculo(giro, 2, 3, 0, 0));
    EXPECT_EQ(m.estadoMov, MotorZodiac::DIRECTO);
    // The keys are sent again before every tick because they don't stay pressed; without them the
    // boat slows down, as shown further on.
    for (int i = 0; i < 30; i++) {
        m.SetFlagsMovimiento(1);
        m.Tick();
    }
    EXPECT_TRUE(m.IsMovil());
    EXPECT_NEAR(m.GetVelocidad(), 2, 0.05);
    EXPECT_FLOAT_EQ(m.GetVelocidadMax(), 2);
    EXPECT_FLOAT_EQ(b.pos[1], 500);
    // The second gear with the same key.
    for (int i = 0; i < 30; i++) {
        m.SetFlagsMovimiento(0x40 | 1);
        m.Tick();
    }
    EXPECT_NEAR(m.GetVelocidad(), 3, 0.05);
    // No key: the speed falls to 0.91 of itself a tick.
    float v = m.GetVelocidad();
    for (int i = 0; i < 5; i++) {
        m.Tick();
        EXPECT_NEAR(m.GetVelocidad(), 0.91f * v, 1e-4);
        v = m.GetVelocidad();
    }
    // With no key pressed the boat doesn't count as moving under its own power, though it is still
    // coasting.
    EXPECT_FALSE(m.IsMovil());
    EXPECT_EQ(m.GetVelocidadMax(), 0);
    // The same turn key turns one way going forward and the other backing up.
    const uint32_t antes = b.angulo;
    for (int i = 0; i < 5; i++) {
        m.SetFlagsMovimiento(1 | 4);
        m.Tick();
    }
    // Headings are unsigned and wrap, so their difference is read as a signed number to tell which
    // way the boat turned.
    EXPECT_GT(int32_t(b.angulo - antes), 0);
    uint32_t giroActual = 0;
    m.GetAnguloA(&giroActual);
    EXPECT_EQ(giroActual, giro);
    // Backing up, the turn rate swings over by ACELANGULAR a tick until within 4 degrees.
    for (int i = 0; i < 20; i++) {
        m.SetFlagsMovimiento(2 | 4);
        m.Tick();
    }
    m.GetAnguloA(&giroActual);
    EXPECT_EQ(int32_t(giroActual), -int32_t(giro));
    // The heading is sampled after the turn rate has settled, so one more tick shows the new
    // direction without the swing mixed in.
    const uint32_t medio = b.angulo;
    m.SetFlagsMovimiento(2 | 4);
    m.Tick();
    EXPECT_LT(int32_t(b.angulo - medio), 0);
    EXPECT_LT(m.velocidades[0], 0);
    // Leaving direct control ignores the keys.
    EXPECT_TRUE(m.TestAndClearFlag10());
    const uint8_t teclas = m.teclaMarcha;
    m.OrdenAvanzar();
    EXPECT_EQ(m.teclaMarcha, teclas);
}

TEST_F(Zodiac, ControlDirectoContraLaOrillaSeDetiene) {
    Prepara(1450, 500);
    ASSERT_TRUE(m.SetVelocidadVehiculo(GradosAAnguloMotor(3), 3, 3, 0, 0));
    // 50 units at up to 3 a tick take well under 80 ticks, so the boat spends the rest pressing
    // against the shore. Unlike an order, direct control doesn't end there.
    for (int i = 0; i < 80; i++) {
        m.SetFlagsMovimiento(1);
        m.Tick();
    }
    EXPECT_EQ(m.estadoMov, MotorZodiac::DIRECTO);
    EXPECT_EQ(b.poligono, agua);
    EXPECT_LT(b.pos[0], 1500);
    EXPECT_GT(b.pos[0], 1490);
}

TEST_F(Zodiac, GiroPausaYDesactivado) {
    Prepara(1000, 500);
    m.GirarA(0x40000000u);
    EXPECT_EQ(m.estadoMov, MotorZodiac::GIRANDO);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_EN_CURSO);
    m.Tick();
    m.Pausar();
    // Taken in the middle of the turn. The ticks during the pause must not change it, and resuming
    // carries on to the same goal without a new order.
    const uint32_t pausado = b.angulo;
    for (int i = 0; i < 5; i++) m.Tick();
    EXPECT_EQ(b.angulo, pausado);
    m.Reanudar();
    for (int i = 0; i < 200 && m.estadoMov == MotorZodiac::GIRANDO; i++) m.Tick();
    EXPECT_LE(DifAngulo(b.angulo, 0x40000000u), 2 * kUnGrado);
    // The turn is made on the spot.
    EXPECT_FLOAT_EQ(b.pos[0], 1000);
    // A disabled motor takes neither orders nor direct control: the new destination leaves its
    // state alone and the direct call answers false.
    m.Desactivar();
    const float punto[3] = {1200, 500, 0};
    m.SetDestinoVehiculo(punto, 3, 0);
    EXPECT_EQ(m.estadoMov, MotorZodiac::DESACTIVADO);
    EXPECT_FALSE(m.SetVelocidadVehiculo(kUnGrado, 1, 1, 0, 0));
}

TEST_F(Zodiac, GuardaCargaYGuardaIgual) {
    RegistraBichos(mundo, {&b});
    Prepara(1000, 500);
    const float detras[3] = {800, 500, 0};
    // Saved while reversing and with a transfer pending, so the state, the reverse flag and the
    // polygon pointer all differ from those of a fresh motor.
    m.SetDestinoVehiculo(detras, 2, 0);
    m.Tick();
    m.Tick();
    m.SetValorVehiculo(tierra);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    MotorZodiac otro;
    ASSERT_EQ(otro.Serializa(0, LeeBloqueZodiac(a).get()), 0);
    EXPECT_EQ(otro.transferPendiente, tierra);
    EXPECT_EQ(otro.estadoMov, m.estadoMov);
    EXPECT_TRUE(otro.marchaAtras);
    // A loaded motor must be able to judge floor at once, without going through Init.
    EXPECT_TRUE(otro.IsPoligonoTransitable(agua));
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    // Its own part: 17 + two steps of 40 + 103 + the transfer's 8 + 1.
    MotorZodiac base;
    ASSERT_EQ(base.Init(Nodo("[ ]"), &b), 0);
    StreamGrabacionEscritura wb(64, 64);
    ASSERT_EQ(base.Serializa(1, &wb), 0);
    // Measures where the boat's own part begins: the size of a plain save less the 209 bytes of
    // that part. This offset also fits the other save as long as the common part before it has the
    // same length in both.
    const size_t propio = BytesEscritos(wb).size() - (17 + 2 * 40 + 103 + 8 + 1);
    // A motion state no rule leaves fails the load, and so does a cut block.
    for (int32_t malo : {11, -1}) {
        std::vector<uint8_t> roto = a;
        // The motion state is the first value of the own part. It is copied byte by byte because
        // the offset need not be aligned for an integer.
        std::memcpy(&roto[propio], &malo, 4);
        MotorZodiac otro2;
        EXPECT_NE(otro2.Serializa(0, LeeBloqueZodiac(roto).get()), 0) << malo;
        EXPECT_EQ(otro2.cargado, 0);
    }
    std::vector<uint8_t> corto(a.begin(), a.end() - 5);
    MotorZodiac otro3;
    EXPECT_NE(otro3.Serializa(0, LeeBloqueZodiac(corto).get()), 0);
}

TEST_F(Zodiac, TransferSoloParaVehiculosYUnaVez) {
    GestoresMapa gestores;
    gestores.autoTransfers = std::make_unique<GestorAutoTransfers>();
    AutoTransfer t;
    t.origen = agua;
    t.destino = agua;
    // Origin and destination are the same polygon, so the jump shows in the position and heading
    // alone.
    t.pos[0] = 1200, t.pos[1] = 700;
    t.anguloOrigen = 0;
    t.anguloDestino = 0x40000000u;
    t.flags = 0x1; // pedestrians only
    gestores.autoTransfers->transfers.push_back(t);
    mundo.gestoresMapa = &gestores;
    Prepara(1000, 500);
    m.SetValorVehiculo(agua);
    for (int i = 0; i < 3; i++) m.Tick();
    EXPECT_FLOAT_EQ(b.pos[0], 1000);
    // Allowed for vehicles now, but tried once while the polygon stays pending.
    gestores.autoTransfers->transfers[0].flags = 0x2;
    m.Tick();
    EXPECT_FLOAT_EQ(b.pos[0], 1000);
    m.SetValorVehiculo(nullptr);
    // This tick is what lets the motor see that nothing is pending and forget the failed try. The
    // polygon set next then counts as new and the transfer goes through.
    m.Tick();
    m.SetValorVehiculo(agua);
    m.Tick();
    EXPECT_FLOAT_EQ(b.pos[0], 1200);
    EXPECT_FLOAT_EQ(b.pos[1], 700);
    EXPECT_EQ(b.angulo, 0x40000000u);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
}
