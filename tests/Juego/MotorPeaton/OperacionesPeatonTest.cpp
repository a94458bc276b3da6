// The motor's small operations and its start in the world, over a floor square and a basin:
// turning on the spot, sidesteps, pausing, disabling, sinking a body, and the physical state of
// the ground taken when the motor starts.
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const char* const kCampoOperaciones = "NOMBRE OPERACIONES\n"
                                      "V 0 0\nV 300 0\nV 600 0\nV 0 300\nV 300 300\nV 600 300\n"
                                      "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                      "POLIGONO 1 2 5 4 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n";

class OperacionesPeaton : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector(kCampoOperaciones);
        ASSERT_NE(tabla, nullptr);
        for (int i = 0; i < 2; i++) p[i] = tabla->GetSector(0)->GetPoligono(i);
        ASSERT_TRUE(p[0] && p[1]);
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        m.cargado = 1;
        Coloca(150, 150, 30);
    }
    void TearDown() override {
        GetEstadoPartida().dificultad = dificultadPrevia;
        // The entity was not loaded, so the body measures' selection zone is the test's to free.
        RegistroVolumenes::Destruye(b.zonaSeleccion);
        b.zonaSeleccion = nullptr;
    }
    // Standing at rest on the floor square, facing the given heading.
    void Coloca(float x, float y, double grados) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = p[0];
        b.angulo = GradosAAnguloMotor(grados);
        m.actividad = 0;
        m.postura = 2;
        m.SetEstado(0);
        m.estado = Motor::ESTADO_INACTIVO;
    }
    void Gira(double grados, int32_t tipo) {
        ArgsMotor a;
        a.v[0] = intptr_t(GradosAAnguloMotor(grados));
        a.v[1] = tipo;
        m.Girar(a);
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* p[2] = {};
    Bicho b{"OPERARIO"};
    MotorPeaton m;
    const int32_t dificultadPrevia = GetEstadoPartida().dificultad;
};

} // namespace

TEST_F(OperacionesPeaton, AlEmpezarTomaElEstadoFisicoDelSuelo) {
    // A fresh motor keeps activity 19 ("none yet") until it starts: the ground then gives the
    // physical state, the activity and the posture, so move orders are accepted.
    const struct {
        int poligono;
        int32_t fisico, actividad, postura;
    } casos[] = {{0, 1, 0, 2}, {1, 5, 0, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.poligono);
        MotorPeaton n;
        ASSERT_EQ(n.SetBicho(&b), 0);
        ASSERT_EQ(n.peticionAnim.Init(&b), 0);
        n.cargado = 1;
        b.poligono = p[c.poligono];
        b.pos[0] = c.poligono ? 450.0f : 150.0f;
        EXPECT_EQ(n.actividad, 19);
        n.Activa();
        EXPECT_EQ(n.estadoFisico, c.fisico);
        EXPECT_EQ(n.actividad, c.actividad);
        EXPECT_EQ(n.postura, c.postura);
        EXPECT_EQ(n.pasoMov.poligono, p[c.poligono]);
        // The body circle is the physical state's: a swimmer's is wider than a walker's.
        EXPECT_FLOAT_EQ(n.radioCuerpo, c.poligono ? 17.0f : 12.0f);
        // A walk order on the same polygon now starts.
        const float punto[3] = {b.pos[0] + 60.0f, 150.0f, 0.0f};
        n.IrAExt(punto, p[c.poligono], 3.5f, nullptr, 0);
        EXPECT_EQ(n.estado, Motor::ESTADO_EN_CURSO);
    }
    // A motor that was never loaded does not start.
    MotorPeaton n;
    ASSERT_EQ(n.SetBicho(&b), 0);
    n.cargado = 0;
    n.Activa();
    EXPECT_EQ(n.actividad, 19);
}

TEST_F(OperacionesPeaton, GirarTerminaEnSeguidaDentroDeUnGrado) {
    const struct {
        double delta;
        int32_t tipo, estadoPeaton, orden;
        uint32_t velGiro;
    } casos[] = {
        {0.5, 0, 141, Motor::ESTADO_HECHO, 0},
        {-0.5, 1, 141, Motor::ESTADO_HECHO, 0},
        {2.0, 0, 46, Motor::ESTADO_EN_CURSO, 15 * kUnGrado},
        {-90.0, 1, 46, Motor::ESTADO_EN_CURSO, 4 * kUnGrado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.delta);
        Coloca(150, 150, 30);
        m.velGiroFijo = 0;
        m.corriendo = 1;
        Gira(30 + c.delta, c.tipo);
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        EXPECT_EQ(m.estado, c.orden);
        EXPECT_EQ(m.velGiroFijo, c.velGiro);
        if (c.orden == Motor::ESTADO_EN_CURSO) {
            EXPECT_EQ(m.anguloDestino, GradosAAnguloMotor(30 + c.delta));
            EXPECT_EQ(m.corriendo, 0);
        }
    }
    // Not on foot, diving, posing or carried: it fails.
    Coloca(150, 150, 30);
    m.actividad = 3;
    Gira(120, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

TEST_F(OperacionesPeaton, DesplazarEligeElLadoYFallaAgachado) {
    const double h = 30.0 * 3.14159265358979323846 / 180.0;
    const float izq[2] = {float(-std::sin(h)), float(std::cos(h))};
    const struct {
        float dx, dy, distancia;
        int32_t postura, estadoPeaton, orden, lado, avance;
    } casos[] = {
        {izq[0], izq[1], 10, 2, 28, Motor::ESTADO_EN_CURSO, 1, 7},
        {-izq[0], -izq[1], 10, 2, 28, Motor::ESTADO_EN_CURSO, 0, 6},
        {izq[0], izq[1], 1.5f, 2, 141, Motor::ESTADO_HECHO, 1, -1},
        {izq[0], izq[1], 10, 3, -1, Motor::ESTADO_FALLIDO, -1, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.distancia);
        Coloca(150, 150, 30);
        m.postura = c.postura;
        const float punto[3] = {150 + c.dx * c.distancia, 150 + c.dy * c.distancia, 0};
        m.Desplazar(punto, 2.0f);
        EXPECT_EQ(m.estado, c.orden);
        if (c.estadoPeaton >= 0) {
            EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        }
        if (c.lado >= 0) {
            EXPECT_EQ(m.ladoDesplazar, c.lado);
        }
        if (c.avance >= 0) {
            EXPECT_EQ(m.peticionAnim.avance, c.avance);
        }
        if (c.estadoPeaton == 28) {
            EXPECT_EQ(m.actividad, 1);
            EXPECT_FLOAT_EQ(m.velocidad, 2.0f);
        }
    }
}

TEST_F(OperacionesPeaton, ElPasoLateralLlegaDeCostadoOFallaAlBordeDelSuelo) {
    // Facing +y at x 150 the left side is -x: the sidestep keeps the heading, moves 2 a tick and ends
    // on the tick that would take it past the point; off the floor square the order fails.
    const struct {
        const char* que;
        float xInicio, xPunto;
        int32_t estadoPeaton, orden, lado, ticks;
    } casos[] = {
        {"to the left", 150, 130, 141, Motor::ESTADO_HECHO, 1, 11},
        {"to the right", 150, 170.5f, 141, Motor::ESTADO_HECHO, 0, 11},
        {"off the floor", 5, -20, 143, Motor::ESTADO_FALLIDO, 1, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(c.xInicio, 150, 90);
        const uint32_t rumbo = b.angulo;
        const float punto[3] = {c.xPunto, 150, 0};
        m.Desplazar(punto, 2.0f);
        ASSERT_EQ(m.estadoPeaton, 28);
        EXPECT_EQ(m.ladoDesplazar, c.lado);
        int ticks = 0;
        float xPrevio = b.pos[0];
        for (; ticks < 40 && m.estado == Motor::ESTADO_EN_CURSO; ticks++) {
            xPrevio = b.pos[0];
            m.EjecutaPaso();
            EXPECT_EQ(b.angulo, rumbo);
            EXPECT_NEAR(b.pos[1], 150.0f, 1e-3f);
        }
        EXPECT_EQ(m.estado, c.orden);
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        EXPECT_EQ(ticks, c.ticks);
        if (c.orden == Motor::ESTADO_HECHO) {
            // The last step is the first that ends farther from the point than the one before.
            EXPECT_LE(std::fabs(b.pos[0] - c.xPunto), 2.0f);
            EXPECT_GT(std::fabs(b.pos[0] - c.xPunto), std::fabs(xPrevio - c.xPunto));
            EXPECT_EQ(m.velVertical, 0.0f);
        } else {
            EXPECT_GE(b.pos[0], 0.0f);
        }
    }
}

TEST_F(OperacionesPeaton, PausarDosVecesGuardaElPrimerEstado) {
    m.SetEstado(37);
    m.listo = 1;
    m.Pausar();
    EXPECT_TRUE(m.IsPausado());
    EXPECT_EQ(m.listo, 0);
    m.Pausar();
    EXPECT_EQ(m.estadoPausa, 37);
    m.Reanudar();
    EXPECT_EQ(m.estadoPeaton, 37);
    EXPECT_EQ(m.listo, 1);
    // Outside a pause, resuming changes nothing; a character sitting out (activity 13) is not paused.
    m.Reanudar();
    EXPECT_EQ(m.estadoPeaton, 37);
    m.actividad = 13;
    m.Pausar();
    EXPECT_FALSE(m.IsPausado());
}

TEST_F(OperacionesPeaton, DesactivarPorActividadYReactivar) {
    const struct {
        int32_t actividad, estadoPeaton, orden;
        bool tendido;
    } casos[] = {
        {13, -1, Motor::ESTADO_EN_CURSO, false},
        {16, 1, Motor::ESTADO_HECHO, true},
        {17, 1, Motor::ESTADO_HECHO, true},
        {0, 2, Motor::ESTADO_EN_CURSO, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.actividad);
        Coloca(150, 150, 30);
        m.desactivado = m.tendido = 0;
        m.flags &= ~Motor::kDesactivado;
        m.actividad = c.actividad;
        m.Desactivar();
        EXPECT_EQ(m.desactivado, 1);
        EXPECT_TRUE(m.flags & Motor::kDesactivado);
        EXPECT_EQ(m.estado, c.orden);
        EXPECT_EQ(m.IsTendido(), c.tendido);
        if (c.estadoPeaton >= 0) {
            EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        }
    }
    // Back on its feet at rest; a second re-activation fails.
    m.Reactivar();
    EXPECT_EQ(m.desactivado, 0);
    EXPECT_FALSE(m.flags & Motor::kDesactivado);
    EXPECT_EQ(m.estadoPeaton, 0);
    EXPECT_EQ(m.actividad, 0);
    m.Reactivar();
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.DesactivarMuerto(), 1);
    EXPECT_EQ(m.estadoPeaton, 2);
    EXPECT_TRUE(m.IsTendido());
}

TEST_F(OperacionesPeaton, HundirCuerpoSegunDificultad) {
    GetEstadoPartida().dificultad = 0;
    EXPECT_EQ(m.HundirCuerpo(), 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.hundirCuerpo, 0);
    GetEstadoPartida().dificultad = 2;
    EXPECT_EQ(m.HundirCuerpo(), 2);
    EXPECT_EQ(m.hundirCuerpo, 1);
}

TEST_F(OperacionesPeaton, SetDestinoColocaOSueltaDesdeElAire) {
    const struct {
        const char* que;
        int poligono;
        float x, z;
        int comprueba, tipo;
        bool ok;
        int32_t estadoPeaton, orden, fisico;
        float zFinal;
    } casos[] = {
        {"5 above the floor drops", 0, 200, 5, 1, 0, true, 133, Motor::ESTADO_EN_CURSO, 8, 5},
        {"2 above the floor stands", 0, 200, 2, 1, 0, true, 0, Motor::ESTADO_HECHO, 1, 0},
        {"standing, on the floor", 0, 220, 0, 1, 1, true, 0, Motor::ESTADO_HECHO, 1, 0},
        {"crouched, on the floor", 0, 220, 0, 1, 11, true, 0, Motor::ESTADO_HECHO, 11, 0},
        {"standing in water, checked", 1, 450, 0, 1, 1, false, -1, -1, 1, 0},
        {"standing in water, unchecked", 1, 450, 0, 0, 1, true, 0, Motor::ESTADO_HECHO, 1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(150, 150, 30);
        m.estadoFisico = m.estadoBicho = 1;
        m.estado = Motor::ESTADO_INACTIVO;
        const float punto[3] = {c.x, 100, c.z};
        EXPECT_EQ(m.SetDestino(p[c.poligono], punto, GradosAAnguloMotor(90), c.comprueba, c.tipo), c.ok);
        if (!c.ok) {
            EXPECT_FLOAT_EQ(b.pos[0], 150.0f); // not moved
            EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
            continue;
        }
        EXPECT_FLOAT_EQ(b.pos[0], c.x);
        EXPECT_FLOAT_EQ(b.pos[2], c.zFinal);
        EXPECT_EQ(b.poligono, p[c.poligono]);
        EXPECT_EQ(b.angulo, GradosAAnguloMotor(90));
        EXPECT_EQ(m.estado, c.orden);
        EXPECT_EQ(m.estadoFisico, c.fisico);
        if (c.estadoPeaton == 133) {
            EXPECT_EQ(m.estadoPeaton, 133);
            EXPECT_FLOAT_EQ(m.velVertical, -1.0f);
            EXPECT_FLOAT_EQ(m.alturaCaida, 5.0f);
            EXPECT_EQ(m.tipoSalto, 1);
        }
    }
    // Without a polygon, or while disabled, nothing moves.
    Coloca(150, 150, 30);
    const float punto[3] = {200, 100, 0};
    EXPECT_FALSE(m.SetDestino(nullptr, punto, 0, 0, 1));
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    m.desactivado = 1;
    EXPECT_FALSE(m.SetDestino(p[0], punto, 0, 0, 1));
    EXPECT_FLOAT_EQ(b.pos[0], 150.0f);
}

TEST_F(OperacionesPeaton, EmpezarANadarSoloEnElAgua) {
    // Swimming where it stands: refused on dry floor, taken in the basin, by either operation.
    const struct {
        const char* que;
        int poligono;
        float x;
        bool porCambio; // through the physical-state change rather than NadarAqui
        bool nada;
    } casos[] = {
        {"here, on the floor", 0, 150, false, false},
        {"here, in the basin", 1, 450, false, true},
        {"state change, in the basin", 1, 450, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(c.x, 150, 0);
        b.poligono = p[c.poligono];
        m.estadoFisico = m.estadoBicho = 1;
        m.SetFiltroPoligonos(0);
        if (c.porCambio)
            m.CambiaEstadoFisico(5, nullptr);
        else
            m.NadarAqui();
        EXPECT_EQ(m.estadoFisico, c.nada ? 5 : 1);
        EXPECT_EQ(m.postura, c.nada ? 1 : 2);
        EXPECT_EQ(m.modoFiltroPoligonos, c.nada ? 1 : 0);
        if (!c.porCambio) {
            EXPECT_EQ(m.estado, c.nada ? Motor::ESTADO_HECHO : Motor::ESTADO_FALLIDO);
        }
    }
    // Started in another polygon: the body is moved onto it, at its height.
    Coloca(290, 150, 0);
    const float agua[3] = {320, 150, 7};
    EXPECT_TRUE(m.AccionEnPoligono(agua, p[1]));
    EXPECT_EQ(b.poligono, p[1]);
    EXPECT_FLOAT_EQ(b.pos[0], 320.0f);
    EXPECT_FLOAT_EQ(b.pos[2], 0.0f);
    EXPECT_EQ(m.estadoFisico, 5);
}

TEST_F(OperacionesPeaton, EntrarEnAguaYSalir) {
    Coloca(290, 150, 0);
    m.pasoMov.pos[0] = 330, m.pasoMov.pos[1] = 160, m.pasoMov.pos[2] = 12;
    m.pasoMov.poligono = p[1];
    m.pasoMov.angulo = GradosAAnguloMotor(45);
    m.SetMarcaSalto(true);
    // After a jump the owner's word says falling; the landing must say swimming, or a swimmer is
    // planned as a faller and his way out of the water refused.
    b.tipoMotor = 8;
    m.EntrarEnAgua(false);
    EXPECT_EQ(b.tipoMotor, 5u);
    EXPECT_EQ(b.poligono, p[1]);
    EXPECT_FLOAT_EQ(b.pos[0], 330.0f);
    EXPECT_FLOAT_EQ(b.pos[2], 0.0f); // at the surface, not where the step was
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.postura, 1);
    EXPECT_EQ(m.estadoFisico, 5);
    EXPECT_EQ(m.modoFiltroPoligonos, 1);
    EXPECT_FALSE(m.IsMarcaSalto());
    m.SalirDelAgua();
    EXPECT_EQ(m.postura, 2);
    EXPECT_EQ(m.estadoFisico, 1);
    EXPECT_EQ(b.tipoMotor, 1u);
    EXPECT_EQ(m.modoFiltroPoligonos, 0);
}

TEST_F(OperacionesPeaton, UnPoligonoConEnlaceLlevaAlOtroLado) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    EnlaceTransfer enlace;
    enlace.pos[0] = 450, enlace.pos[1] = 100, enlace.pos[2] = 0;
    enlace.poligono = p[1];
    enlace.angulo = GradosAAnguloMotor(180);
    ASSERT_TRUE(mundo.enlacesTransfer.Add(p[0], enlace));
    // Without the link flag the polygon sends nowhere.
    Coloca(150, 150, 30);
    EXPECT_EQ(m.UsarTransferPoligono(ArgsMotor{}), 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(b.poligono, p[0]);
    p[0]->flags |= MotorPeaton::kPoligonoEnlace;
    Coloca(150, 150, 30);
    EXPECT_EQ(m.UsarTransferPoligono(ArgsMotor{}), 2);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(b.poligono, p[1]);
    EXPECT_FLOAT_EQ(b.pos[0], 450.0f);
    EXPECT_EQ(b.angulo, GradosAAnguloMotor(180));
    EXPECT_EQ(m.sectorTemp, p[0]);
    EXPECT_EQ(m.ticksSectorTemp, 2);
    // A placement onto the linked polygon lands where the link says.
    Coloca(150, 150, 30);
    const float punto[3] = {250, 250, 0};
    EXPECT_TRUE(m.SetDestino(p[0], punto, 0, 0, 0));
    EXPECT_EQ(b.poligono, p[1]);
    EXPECT_FLOAT_EQ(b.pos[0], 450.0f);
    p[0]->flags &= ~MotorPeaton::kPoligonoEnlace;
    g_Mundo = anterior;
}

namespace {

// A carrier's motor that reports a turn while `giro` is set.
class MotorGiratorio : public Motor {
public:
    void GetAnguloA(uint32_t* s) override {
        if (s) *s = giro;
    }
    uint32_t giro = 0;
};

// The owner seated in place 0 of a carrier facing 40 degrees, the seat turned 20 more, so the
// seated heading starts at 60.
class GiroSentado : public OperacionesPeaton {
protected:
    void SetUp() override {
        OperacionesPeaton::SetUp();
        carro.pos[0] = carro.pos[1] = 150;
        carro.poligono = p[0];
        carro.angulo = GradosAAnguloMotor(40);
        carro.habitaculo = &hab;
        carro.motor = &motorCarro;
        hab.cargado = 1;
        hab.dueno = &carro;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        hab.plazas[0].anguloDentro = GradosAAnguloMotor(20);
        hab.plazas[0].anguloFuera = GradosAAnguloMotor(200);
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &b;
        o->plaza = &hab.plazas[0];
        hab.ocupantes.push_back(std::move(o));
        Coloca(150, 150, 60);
        b.portador = &carro;
        m.actividad = 16;
    }
    void TearDown() override {
        b.portador = nullptr;
        carro.habitaculo = nullptr;
        carro.motor = nullptr;
        hab.Release();
        OperacionesPeaton::TearDown();
    }
    // Runs the turn until it is over (at most 100 ticks), checking every tick that the heading
    // never passes the goal on its way; the ticks it took.
    int Gira(double meta) {
        const double inicio = Grados(b.angulo);
        int ticks = 0;
        while (m.estado == Motor::ESTADO_EN_CURSO && ticks < 100) {
            m.EjecutaPaso();
            ticks++;
            const double resta = std::remainder(meta - Grados(b.angulo), 360.0);
            const double total = std::remainder(meta - inicio, 360.0);
            EXPECT_TRUE(resta == 0 || (resta > 0) == (total > 0)) << "tick " << ticks << " at " << Grados(b.angulo);
        }
        return ticks;
    }
    static double Grados(uint32_t a) { return double(a) * 360.0 / 4294967296.0; }
    void GiraLlevado(double grados, int32_t tipo) {
        ArgsMotor a;
        a.v[0] = intptr_t(GradosAAnguloMotor(grados));
        a.v[1] = tipo;
        m.GirarLlevado(a);
    }

    Bicho carro{"CARRO"};
    Habitaculo hab;
    MotorGiratorio motorCarro;
};

} // namespace

TEST_F(GiroSentado, LasOrdenesDeGiroLlevadoEligenVelocidadYEstado) {
    const struct {
        double meta;
        int32_t tipo, estadoPeaton, orden;
        uint32_t velGiro;
    } casos[] = {
        {70, 0, 141, Motor::ESTADO_HECHO, 15 * kUnGrado},  // within the 15-degree tolerance
        {70, 1, 48, Motor::ESTADO_EN_CURSO, 4 * kUnGrado}, // beyond the 4-degree one
        {300, 0, 48, Motor::ESTADO_EN_CURSO, 15 * kUnGrado},
        {300, 7, 48, Motor::ESTADO_EN_CURSO, 9 * kUnGrado}, // other kinds keep the last speed
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.meta + c.tipo);
        Coloca(150, 150, 60);
        m.actividad = 16;
        m.velGiroFijo = 9 * kUnGrado;
        GiraLlevado(c.meta, c.tipo);
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        EXPECT_EQ(m.estado, c.orden);
        EXPECT_EQ(m.velGiroFijo, c.velGiro);
        EXPECT_EQ(m.IsGirandoSentado(), c.estadoPeaton == 48);
    }
    // Toward a point: state 47, the point kept to aim at.
    Coloca(150, 150, 60);
    m.actividad = 16;
    const float punto[3] = {150, 250, 0};
    ArgsMotor a;
    a.v[0] = reinterpret_cast<intptr_t>(punto);
    m.GirarHaciaSentado(a);
    EXPECT_EQ(m.estadoPeaton, 47);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_FLOAT_EQ(m.puntoMira[1], 250.0f);
    EXPECT_LT(DifAngulo(m.anguloDestino, GradosAAnguloMotor(90)), 100u);
    // Not carried, or carried without a carrier: it fails.
    for (const bool conPortador : {true, false}) {
        Coloca(150, 150, 60);
        m.actividad = conPortador ? 0 : 16;
        b.portador = conPortador ? &carro : nullptr;
        GiraLlevado(200, 0);
        EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    }
}

TEST_F(GiroSentado, ElGiroSentadoLlegaSinPasarseYSigueAlPortador) {
    // 100 degrees at 15 a tick: seven ticks, ending within a degree short of the goal.
    GiraLlevado(160, 0);
    EXPECT_EQ(Gira(160), 7);
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_LT(DifAngulo(b.angulo, GradosAAnguloMotor(160)), kUnGrado);
    EXPECT_NE(b.angulo, GradosAAnguloMotor(160));

    // The carrier turning 30 degrees under a turn carries the seated heading with it; the goal
    // stays where it is in the world.
    Coloca(150, 150, 60);
    m.actividad = 16;
    GiraLlevado(300, 1); // 120 degrees the short way, 4 a tick
    m.EjecutaPaso();
    EXPECT_NEAR(Grados(b.angulo), 56.0, 1e-3);
    carro.angulo = GradosAAnguloMotor(10);
    m.EjecutaPaso();
    EXPECT_NEAR(Grados(b.angulo), 22.0, 1e-3);
    Gira(300);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_LT(DifAngulo(b.angulo, GradosAAnguloMotor(300)), kUnGrado);

    // The seat gone from the compartment: the step fails.
    Coloca(150, 150, 60);
    m.actividad = 16;
    GiraLlevado(160, 0);
    hab.ocupantes.clear();
    m.EjecutaPaso();
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

TEST_F(GiroSentado, MientrasGiraElPortadorSigueApuntandoAlPunto) {
    // Aiming at a point while the carrier turns: the turn does not end on reaching the heading,
    // and the heading is re-aimed at the point as the owner moves with its carrier.
    const float punto[3] = {150, 250, 0};
    ArgsMotor a;
    a.v[0] = reinterpret_cast<intptr_t>(punto);
    m.GirarHaciaSentado(a);
    motorCarro.giro = 2 * kUnGrado;
    for (int i = 0; i < 10; i++) m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 47);
    EXPECT_LT(DifAngulo(b.angulo, GradosAAnguloMotor(90)), kUnGrado);
    b.pos[0] = 50; // the point now lies 45 degrees off
    m.EjecutaPaso();
    EXPECT_LT(DifAngulo(m.anguloDestino, GradosAAnguloMotor(45)), 100u);
    motorCarro.giro = 0;
    Gira(45);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_LT(DifAngulo(b.angulo, GradosAAnguloMotor(45)), kUnGrado);
}
