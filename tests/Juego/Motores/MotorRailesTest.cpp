// The rail motor on a small network on the harbour's quay: placing, running to a parameter,
// switching edges, collisions, the slide of a disabled vehicle, pausing and the saved form.
#include "Juego/Vehiculos/PruebaRailes.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/TramoRed.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorRailes.h"
#include "Juego/Motores/SecuenciaMotor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr uint32_t kMedioGiroRailes = 0x80000000u;

// A body that never gives way.
class MotorRailesObstaculo : public Motor {};

// The rail lorry of the routes' fixture, its motor read again with a turning limit and run-over.
class MotorRailesPrueba : public PruebaRailes {
protected:
    void SetUp() override {
        PruebaRailes::SetUp();
        ASSERT_EQ(m.Init(Nodo("[ .VELANGULARMAX 3 .ATROPELLA_SIEMPRE 1 ]"), &camion), 0);
    }
    void TearDown() override {
        mundo.categorias[3].miembros.Vacia();
        PruebaRailes::TearDown();
    }
    int Corre(int maximo = 200) {
        int ticks = 0;
        for (; m.GetEstado() == Motor::ESTADO_EN_CURSO && ticks < maximo; ticks++) m.Tick();
        return ticks;
    }
    void IrA(float t, float velocidad) {
        ArgsMotor a;
        a.v[0] = SecuenciaMotor::PalabraFloat(t);
        a.v[1] = SecuenciaMotor::PalabraFloat(velocidad);
        m.IrAPosicionRuta(a);
    }
    void Cambia(int32_t idNodo, int32_t idTramo, float velocidad) {
        ArgsMotor a;
        a.v[0] = idTramo;
        a.v[1] = reinterpret_cast<intptr_t>(grafo->FindNodo(idNodo));
        a.v[2] = SecuenciaMotor::PalabraFloat(velocidad);
        m.CambiaRail(a);
    }

    MotorRailes& m = motor;
};

} // namespace

TEST_F(MotorRailesPrueba, InitReadsKeysAndNeedsADescription) {
    EXPECT_EQ(m.tipoMotor, MotorRailes::kTipoRailes);
    EXPECT_EQ(m.velAngularMax, GradosAAnguloMotor(3));
    EXPECT_EQ(m.atropellaSiempre, 1);
    EXPECT_FLOAT_EQ(m.limiteAltura1, 15);
    EXPECT_FLOAT_EQ(m.limiteAltura2, 20);
    EXPECT_FLOAT_EQ(m.velActual, 0.1f);
    EXPECT_EQ(m.idSiguiente, -1);
    MotorRailes otro;
    Bicho b("OTRO");
    EXPECT_EQ(otro.Init(nullptr, &b), 1);
    EXPECT_EQ(otro.cargado, 0);
    ASSERT_EQ(otro.Init(Nodo("[ ]"), &b), 0);
    EXPECT_EQ(otro.velAngularMax, kUnGrado);
    EXPECT_EQ(otro.atropellaSiempre, 0);
}

TEST_F(MotorRailesPrueba, PlacingOnAnEdgeFollowsItsCurveOrFails) {
    struct Caso {
        int32_t tramo;
        float t;
        uint8_t direccion;
        int32_t estado;
        float x, y;
        uint32_t angulo;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Caso casos[] = {
        {10, 0.5f, 1, Motor::ESTADO_HECHO, 60, 100, 0},
        {10, 0.25f, 0, Motor::ESTADO_HECHO, 40, 100, kMedioGiroRailes},
        {12, 0.5f, 1, Motor::ESTADO_HECHO, 180, 140, 0xC0000000u},
        {10, -0.1f, 1, Motor::ESTADO_FALLIDO, 0, 0, 0},
        {10, 1.5f, 1, Motor::ESTADO_FALLIDO, 0, 0, 0},
        {10, nan, 1, Motor::ESTADO_FALLIDO, 0, 0, 0},
        {-1, 0.5f, 1, Motor::ESTADO_FALLIDO, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tramo);
        SCOPED_TRACE(c.t);
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(grafo->FindArista(c.tramo));
        a.v[1] = SecuenciaMotor::PalabraFloat(c.t);
        a.v[2] = c.direccion;
        m.SetRutaRail(a);
        EXPECT_EQ(m.GetEstado(), c.estado);
        if (c.estado != Motor::ESTADO_HECHO) continue;
        EXPECT_NEAR(camion.pos[0], c.x, 0.01f);
        EXPECT_NEAR(camion.pos[1], c.y, 0.01f);
        EXPECT_LE(DifAngulo(camion.angulo, c.angulo), kUnGrado);
        EXPECT_EQ(camion.poligono, muelle);
        EXPECT_EQ(camion.tramoRed, grafo->FindArista(c.tramo));
        EXPECT_FLOAT_EQ(camion.paramRed, c.t);
        EXPECT_EQ(camion.direccionRed, c.direccion);
        EXPECT_FALSE(m.IsMovil());
    }
    // From a point: the nearest edge, the sense given by the heading.
    const float punto[3] = {150, 104, 0};
    ArgsMotor a;
    a.v[0] = reinterpret_cast<intptr_t>(punto);
    a.v[1] = reinterpret_cast<intptr_t>(muelle);
    a.v[2] = intptr_t(kMedioGiroRailes);
    m.SetRutaRailDesdePunto(a);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_EQ(camion.tramoRed, grafo->FindArista(11));
    EXPECT_EQ(camion.direccionRed, 0);
    EXPECT_NEAR(camion.pos[0], 150, 1.0f);
    a.v[1] = 0;
    m.SetRutaRailDesdePunto(a);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO) << "no polygon";
}

TEST_F(MotorRailesPrueba, RunsToAParameterOrArrivesAtOnceWithin13) {
    m.ColocaEnTramo(grafo->FindArista(10), 0.5f, 1);
    // 8 units ahead: arrived without moving.
    IrA(0.6f, 4);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoMov, MotorRailes::LLEGADO);
    EXPECT_FLOAT_EQ(camion.pos[0], 60);
    EXPECT_FLOAT_EQ(camion.paramRed, 0.5f);
    // Out of 0..1: failed.
    IrA(1.2f, 4);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    // To the end at 4 a tick, then back to the start against the sense of travel.
    IrA(1.0f, 4);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_EN_CURSO);
    EXPECT_TRUE(m.IsMovil());
    EXPECT_FLOAT_EQ(m.GetVelocidadMax(), 4);
    // From rest (0.1) the speed closes half the gap to the wanted 4 each tick, and takes the wanted
    // speed once within 0.1 of it.
    const float rampa[] = {2.05f, 3.025f, 3.5125f, 3.75625f, 3.878125f, 4.0f};
    float x = camion.pos[0];
    for (float v : rampa) {
        SCOPED_TRACE(v);
        m.Tick();
        EXPECT_NEAR(m.GetVelocidad(), v, 0.01f);
        EXPECT_NEAR(camion.pos[0] - x, v, 0.05f);
        EXPECT_TRUE(m.movido);
        x = camion.pos[0];
    }
    const int ticks = Corre();
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, 6);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_FLOAT_EQ(camion.paramRed, 1.0f);
    EXPECT_NEAR(camion.pos[0], 100, 0.01f);
    // The speed it arrived at carries on toward the new wanted one.
    IrA(0.0f, 5);
    m.Tick();
    EXPECT_NEAR(m.GetVelocidad(), -4.5f, 0.05f) << "backing against the sense of travel";
    EXPECT_LE(DifAngulo(camion.angulo, 0), kUnGrado) << "still facing east";
    Corre();
    EXPECT_FLOAT_EQ(camion.paramRed, 0.0f);
    EXPECT_NEAR(camion.pos[0], 20, 0.01f);
    // No speed to run at: the order fails on its first tick where the vehicle stands.
    IrA(1.0f, 0);
    m.Tick();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    EXPECT_NEAR(camion.pos[0], 20, 0.01f);
    EXPECT_FLOAT_EQ(camion.paramRed, 0.0f);
}

TEST_F(MotorRailesPrueba, SwitchingEdgesKeepsTheSenseOfTravelAndRefusesBadJunctions) {
    m.ColocaEnTramo(grafo->FindArista(10), 0.5f, 1);
    struct Caso {
        int32_t nodo, tramo;
    };
    // Node 4 is no end of edge 10; edge 12 does not meet node 2; edge 10 is the current one; no
    // node at all; an identifier of nothing.
    const Caso malos[] = {{4, 12}, {2, 12}, {2, 10}, {99, 11}, {2, 77}};
    for (const Caso& c : malos) {
        SCOPED_TRACE(c.tramo);
        m.ColocaEnTramo(grafo->FindArista(10), 0.5f, 1);
        Cambia(c.nodo, c.tramo, 5);
        EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    }
    m.ColocaEnTramo(grafo->FindArista(10), 0.5f, 1);
    Cambia(2, 11, 5);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.idCruce, 2);
    EXPECT_EQ(m.entraPorInicio, 1);
    EXPECT_EQ(m.direccionSiguiente, 1);
    Corre();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_EQ(camion.tramoRed, grafo->FindArista(11));
    EXPECT_EQ(camion.direccionRed, 1);
    EXPECT_GT(camion.pos[0], 100);
    EXPECT_LE(DifAngulo(camion.angulo, 0), kUnGrado);
    // Edge 12 is met at its second node: travelling on toward node 4 runs against its own sense,
    // so the vehicle faces north as it drives.
    Cambia(3, 12, 5);
    EXPECT_EQ(m.entraPorInicio, 0);
    EXPECT_EQ(m.direccionSiguiente, 0);
    Corre();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_EQ(camion.tramoRed, grafo->FindArista(12));
    EXPECT_GT(camion.pos[1], 100);
    EXPECT_LE(DifAngulo(camion.angulo, 0x40000000u), 2 * kUnGrado);
    EXPECT_GT(m.velMedia, 0);
}

// Round the corner from edge 11 onto edge 12 the heading may turn by VELANGULARMAX (3 degrees) a
// tick: where the rails turn faster the speed drops at once (to 0.1 at the least).
TEST_F(MotorRailesPrueba, TheSpeedDropsWhereTheRailsTurnMoreThanTheLimit) {
    m.ColocaEnTramo(grafo->FindArista(11), 0.2f, 1);
    Cambia(3, 12, 5);
    ASSERT_EQ(m.GetEstado(), Motor::ESTADO_EN_CURSO);
    float menor = 5;
    uint32_t rumbo = camion.angulo;
    for (int i = 0; i < 200 && m.GetEstado() == Motor::ESTADO_EN_CURSO; i++) {
        m.Tick();
        const float v = std::fabs(m.GetVelocidad());
        const uint32_t giro = DifAngulo(camion.angulo, rumbo);
        if (v > MotorRailes::kVelocidadParada + 0.001f) {
            EXPECT_LE(giro, m.velAngularMax + kUnGrado / 100) << i;
        }
        if (m.GetEstado() != Motor::ESTADO_EN_CURSO) break;
        menor = std::min(menor, v);
        rumbo = camion.angulo;
    }
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_EQ(camion.tramoRed, grafo->FindArista(12));
    EXPECT_LT(menor, 1.0f);
    EXPECT_LE(m.velActual, 5.0f);
}

TEST_F(MotorRailesPrueba, ACollisionLeavesTheVehicleAndItsPlacementWhereTheyWere) {
    ColisionCilindro vol;
    vol.Set(10, 5);
    Bicho coche("COCHE_RAIL");
    MotorRailesObstaculo mo;
    ASSERT_EQ(mo.SetBicho(&coche), 0);
    mo.tipoMotor = 2;
    coche.motor = &mo;
    for (Bicho* b : {&camion, &coche}) {
        b->volumen = &vol;
        b->tipoColision = 3;
        mundo.categorias[3].miembros.Add(b);
    }
    coche.poligono = muelle;
    coche.pos[0] = 72, coche.pos[1] = 100;
    m.ColocaEnTramo(grafo->FindArista(10), 0.25f, 1);
    camion.pos[0] = 40;
    IrA(1.0f, 4);
    int ticks = Corre();
    EXPECT_LT(ticks, 10);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    const float x = camion.pos[0];
    EXPECT_LT(x, 62);
    EXPECT_EQ(m.colocacion.tramo, camion.tramoRed);
    EXPECT_FLOAT_EQ(m.colocacion.t, camion.paramRed);
    EXPECT_NEAR(camion.paramRed, (x - 20) / 80, 0.001f) << "placement kept with the place";
    // Ordered again into the body: the vehicle stays exactly where it was.
    IrA(1.0f, 4);
    m.Tick();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    EXPECT_FLOAT_EQ(camion.pos[0], x);
    EXPECT_FLOAT_EQ(m.colocacion.t, camion.paramRed);
    mo.Release();
}

TEST_F(MotorRailesPrueba, ADisabledVehicleSlidesLosingPointFourATick) {
    m.ColocaEnTramo(grafo->FindArista(10), 0.1f, 1);
    IrA(1.0f, 2);
    for (int i = 0; i < 10 && m.GetVelocidad() < 2; i++) m.Tick();
    ASSERT_NEAR(m.GetVelocidad(), 2, 0.05f);
    m.Desactivar();
    EXPECT_TRUE(m.flags & Motor::kDesactivado);
    EXPECT_EQ(m.estadoMov, MotorRailes::DESLIZANDO);
    std::vector<float> velocidades;
    for (int i = 0; i < 20 && m.estadoMov == MotorRailes::DESLIZANDO; i++) {
        m.Tick();
        velocidades.push_back(m.GetVelocidad());
        // Disabled again while sliding: the slide goes on as it was.
        m.Desactivar();
    }
    ASSERT_GE(velocidades.size(), 4u);
    for (size_t i = 1; i + 1 < velocidades.size(); i++) EXPECT_NEAR(velocidades[i - 1] - velocidades[i], 0.4f, 0.01f);
    EXPECT_LE(velocidades.back(), 0.1f);
    EXPECT_EQ(m.estadoMov, MotorRailes::DESACTIVADO);
    EXPECT_FALSE(m.flags & Motor::kActivo);
    // Orders are ignored from now on.
    const float x = camion.pos[0];
    IrA(0.0f, 3);
    m.Stop();
    m.Tick();
    EXPECT_EQ(m.estadoMov, MotorRailes::DESACTIVADO);
    EXPECT_FLOAT_EQ(camion.pos[0], x);
    EXPECT_EQ(camion.tramoRed, grafo->FindArista(10)) << "the rails were left where the slide began";
}

TEST_F(MotorRailesPrueba, PausingFreezesEvenTheBaseTick) {
    m.ColocaEnTramo(grafo->FindArista(10), 0.1f, 1);
    IrA(1.0f, 3);
    m.Tick();
    m.cuentaAtras = 5;
    const float x = camion.pos[0];
    m.Pausar();
    m.Pausar();
    EXPECT_TRUE(m.IsPausado());
    for (int i = 0; i < 3; i++) m.Tick();
    EXPECT_FLOAT_EQ(camion.pos[0], x);
    EXPECT_EQ(m.cuentaAtras, 5);
    m.Reanudar();
    EXPECT_EQ(m.estadoMov, MotorRailes::HACIA_POSICION);
    m.Tick();
    EXPECT_GT(camion.pos[0], x);
    EXPECT_EQ(m.cuentaAtras, 4);
    m.Stop();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoMov, MotorRailes::INACTIVO);
    EXPECT_FALSE(m.IsMovil());
}

TEST_F(MotorRailesPrueba, SavedFormComesBackAndBadFieldsFail) {
    m.ColocaEnTramo(grafo->FindArista(10), 0.5f, 1);
    Cambia(2, 11, 5);
    m.Tick();
    const std::vector<uint8_t> bien = GrabaBloque(m);
    {
        MotorRailes otro;
        auto r = Lector(bien);
        ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(otro.dueno, &camion);
        EXPECT_EQ(otro.estadoMov, MotorRailes::CAMBIANDO);
        EXPECT_EQ(otro.colocacion.tramo, grafo->FindArista(10));
        EXPECT_FLOAT_EQ(otro.colocacion.t, m.colocacion.t);
        EXPECT_EQ(otro.tramoSiguiente, grafo->FindArista(11));
        EXPECT_EQ(otro.velAngularMax, m.velAngularMax);
        EXPECT_FLOAT_EQ(otro.velMedia, m.velMedia);
        EXPECT_EQ(GrabaBloque(otro), bien);
    }
    // The motor's own fields follow the base's: the three states, the placement (edge identifier
    // and graph, parameter, direction) and the owner's, the two steps, then 32 raw bytes up to the
    // next edge's identifier.
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(m.Motor::Serializa(1, &w), 0);
    const size_t propio = size_t(w.GetTamano());
    StreamGrabacionEscritura wp(64, 64);
    ASSERT_EQ(m.paso.Serializa(1, &wp), 0);
    const size_t siguiente = propio + 12 + 2 * 13 + 2 * size_t(wp.GetTamano()) + 32;
    struct Caso {
        size_t offset;
        int32_t valor;
    };
    ASSERT_EQ(std::memcmp(&bien[siguiente], &m.idSiguiente, 4), 0);
    const Caso casos[] = {
        {propio, 9},                        // motion state
        {propio + 8, MotorRailes::PAUSADO}, // saved state
        {propio + 12, 55},                  // edge identifier of nothing
        {siguiente, 77},                    // next edge of nothing
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.offset);
        std::vector<uint8_t> d = bien;
        ASSERT_LE(c.offset + 4, d.size());
        std::memcpy(&d[c.offset], &c.valor, 4);
        MotorRailes otro;
        auto r = Lector(d);
        EXPECT_EQ(otro.Serializa(0, r.get()), 1);
        EXPECT_EQ(otro.cargado, 0);
    }
}
