// The approach planner: the general search round a cylinder, the request, arrival by contact, a
// target that moves or goes away, and the final turn.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TipoAproximacion.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/Ocupante.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/UtilesCompor/Aproximador.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/PasosMovimiento.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class MotorAproximacion : public Motor {
public:
    struct Destino {
        PoligonoSuelo* poligono;
        float x, y;
        uint32_t angulo;
    };
    bool SetDestino(PoligonoSuelo* p, const float* q, uint32_t a, int, int) override {
        destinos.push_back({p, q[0], q[1], a});
        estado = ESTADO_EN_CURSO;
        return true;
    }
    std::vector<Destino> destinos;
    void GirarA(uint32_t a) override {
        giros.push_back(a);
        estado = ESTADO_EN_CURSO;
    }
    std::vector<uint32_t> giros;
};

// Two open polygons, a wall strip without the walkable flag, and a third open polygon.
const char* const kConMuro = R"(NOMBRE MURO
V 0 0
V 100 0
V 200 0
V 210 0
V 300 0
V 300 100
V 210 100
V 200 100
V 100 100
V 0 100
POLIGONO 0 1 8 9 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 1 2 7 8 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 2 3 6 7 ALTURA 0
POLIGONO 3 4 5 6 ALTURA 0 FLAGS TRANSITABLE
)";

constexpr uint32_t kGrado = 11930464;
constexpr uint32_t kMedioGiro = 0x80000000u;

int64_t DiferenciaAngulo(uint32_t a, uint32_t b) { return std::llabs(int64_t(int32_t(a - b))); }

class Aproximacion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(BuscadorCaminos::InitNodos(16), 0);
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        tabla = CargaFuenteSector(kConMuro);
        ASSERT_NE(tabla, nullptr);
        mundo.tablaSectores = tabla.get();
        g_Mundo = &mundo;
        SetContadorTicksCaminos(1);
        cilindroDueno.Set(100, 5);
        Coloca(dueno, 50, 50, P(0));
        dueno.motor = &motor;
        dueno.tipoMotor = 1;
        dueno.volumen = &cilindroDueno;
        cilindroObjetivo.Set(100, 20);
        objetivo = std::make_unique<Bicho>("OBJ");
        Coloca(*objetivo, 185, 50, P(1));
        objetivo->volumen = &cilindroObjetivo;
        RegistraBichos(mundo, {&dueno, objetivo.get()});
        ASSERT_EQ(PathTool::Crea(&tool), 0);
        ASSERT_EQ(tool->Init(), 0);
        ASSERT_EQ(tool->SetBicho(&dueno), 0);
        ASSERT_EQ(aprox.Init(&dueno), 0);
        aprox.SetPathTool(tool);
    }
    void TearDown() override {
        aprox.Release();
        PathTool::Destruye(&tool);
        P(1)->ocupantes.clear();
        VaciaBichos(mundo);
        if (objetivo) objetivo->volumen = nullptr;
        objetivo.reset();
        dueno.volumen = nullptr;
        g_Mundo = nullptr;
        PathTool::LiberaTabla();
        BuscadorCaminos::LiberaNodos();
    }
    PoligonoSuelo* P(int32_t i) { return tabla->GetSector(0)->GetPoligono(i); }
    // The target stands on its polygon as an occupant, as a vehicle or an obstacle does.
    void Ocupa() {
        Ocupante o;
        o.SetBicho(objetivo.get());
        P(1)->ocupantes.push_back(o);
        P(1)->flags |= PoligonoSuelo::kConOcupantes;
    }
    static void Coloca(Bicho& b, float x, float y, PoligonoSuelo* p) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = p;
    }
    int Pide(int32_t tipo, int32_t girar = 0) { return aprox.Pide(objetivo.get(), tipo, 3.5f, 7, 0, 0, 0, 75, girar); }

    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    MotorAproximacion motor;
    ColisionCilindro cilindroDueno, cilindroObjetivo;
    Bicho dueno{"DUENO"};
    std::unique_ptr<Bicho> objetivo;
    PathTool* tool = nullptr;
    Aproximador aprox;
};

} // namespace

TEST_F(Aproximacion, BusquedaGeneralAlrededorDelCilindro) {
    struct Caso {
        const char* nombre;
        float x, y;
        int32_t poligono;
        int32_t grados; // the winning direction from the target's centre
    };
    const Caso casos[] = {
        // From the west the first direction is free.
        {"oeste", 120, 50, 1, 180},
        {"norte", 185, 90, 1, 90},
        // From the east, past the wall: the stop points lie in the target itself, so the nearest
        // free directions either side win, the left one first.
        {"este tras el muro", 250, 50, 3, 42},
        {"este algo al sur", 250, 50 - 3.0f * 50 / 65, 3, -42},
    };
    Ocupa();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Coloca(dueno, c.x, c.y, P(c.poligono));
        aprox.tipoAproximacion = 7;
        aprox.tipoMovimiento = 7;
        Aproximador::Meta m;
        ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
        const double r = c.grados * 3.14159265358979323846 / 180.0;
        EXPECT_NEAR(m.punto[0], 185 + 20.01 * std::cos(r), 0.2);
        EXPECT_NEAR(m.punto[1], 50 + 20.01 * std::sin(r), 0.2);
        EXPECT_EQ(m.poligono, P(1));
        // Facing the target.
        EXPECT_LT(DiferenciaAngulo(m.angulo, uint32_t(int64_t(c.grados) * kGrado) + kMedioGiro), 2 * int64_t(kGrado));
    }
}

TEST_F(Aproximacion, CasosSinBusqueda) {
    aprox.tipoAproximacion = 7;
    aprox.tipoMovimiento = 7;
    Aproximador::Meta m;
    // An owner exactly on the target's point gets that point.
    objetivo->angulo = 12345;
    Coloca(dueno, 185, 50, P(1));
    ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
    EXPECT_EQ(m.punto[0], 185);
    EXPECT_EQ(m.punto[1], 50);
    EXPECT_EQ(m.poligono, P(1));
    EXPECT_EQ(m.angulo, 12345u);
    // A floating target has no approach point.
    Coloca(dueno, 50, 50, P(0));
    objetivo->pos[2] = 1;
    EXPECT_FALSE(aprox.CalculaMeta(objetivo.get(), false, m));
    objetivo->pos[2] = 0;
    // Kinds this planner does not know are refused.
    aprox.tipoAproximacion = 6;
    EXPECT_FALSE(aprox.CalculaMeta(objetivo.get(), false, m));
    // Kind 0 without a handling point: the target's own point.
    aprox.tipoAproximacion = 0;
    ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
    EXPECT_EQ(m.punto[0], 185);
    // A fixed description point turned by the target's heading, with the arrival heading.
    TipoAproximacion desc;
    desc.valido = 1;
    desc.tipo = APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO;
    desc.angulo = 90 * kGrado;
    desc.puntos.push_back(PuntoAproximacion{{30, 0, 0}, 0});
    objetivo->aproximacion = &desc;
    objetivo->angulo = kMedioGiro; // facing west: the point lies west of it
    aprox.tipoAproximacion = 2;
    ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
    objetivo->aproximacion = nullptr;
    EXPECT_NEAR(m.punto[0], 155, 0.01);
    EXPECT_NEAR(m.punto[1], 50, 0.01);
    EXPECT_EQ(m.poligono, P(1));
    EXPECT_EQ(m.angulo, kMedioGiro + 90 * kGrado);
}

TEST_F(Aproximacion, PideLlegaPorContactoYSigueAlObjetivo) {
    // Refused without a target or a path tool.
    EXPECT_EQ(aprox.Pide(nullptr, 2, 3.5f, 7, 0, 0, 0, 75, 0), 1);
    EXPECT_EQ(aprox.GetEstado(), Aproximador::FALLIDO);
    ASSERT_EQ(Pide(2), 0);
    EXPECT_EQ(aprox.GetEstado(), Aproximador::TRABAJANDO);
    EXPECT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
    aprox.Update();
    EXPECT_EQ(aprox.GetEstado(), Aproximador::TRABAJANDO);

    // The target steps north: a new goal on its west side, toward the owner.
    objetivo->pos[1] = 60;
    aprox.Update();
    EXPECT_EQ(aprox.GetEstado(), Aproximador::TRABAJANDO);
    ASSERT_NE(tool->GetPuntoDestino(), nullptr);
    EXPECT_NEAR(tool->GetPuntoDestino()[1], 58.5, 0.5);
    EXPECT_EQ(aprox.fotoObjetivo[1], 60);

    // Touching it ends the approach.
    Coloca(dueno, 185 - 24, 60, P(1));
    aprox.Update();
    EXPECT_EQ(aprox.GetEstado(), Aproximador::LLEGADO);
}

TEST_F(Aproximacion, ElObjetivoQueDesapareceTerminaFallido) {
    ASSERT_EQ(Pide(2), 0);
    QuitaBicho(mundo, objetivo.get());
    objetivo->volumen = nullptr;
    objetivo.reset();
    aprox.Update();
    EXPECT_EQ(aprox.GetEstado(), Aproximador::FALLIDO);
    EXPECT_EQ(aprox.objetivoPedido, nullptr);
}

TEST_F(Aproximacion, ConGiroFinalLlegaTrasElGiro) {
    Coloca(dueno, 185 - 24, 50, P(1));
    ASSERT_EQ(Pide(2, 1), 0);
    // Already touching: the turn runs first.
    ASSERT_EQ(motor.giros.size(), 1u);
    EXPECT_EQ(aprox.GetEstado(), Aproximador::TRABAJANDO);
    EXPECT_EQ(aprox.girando, 1);
    aprox.Update();
    EXPECT_EQ(aprox.GetEstado(), Aproximador::TRABAJANDO);
    motor.estado = Motor::ESTADO_HECHO;
    aprox.Update();
    EXPECT_EQ(aprox.GetEstado(), Aproximador::LLEGADO);
    EXPECT_EQ(aprox.girando, 0);
    // A turn the motor fails ends failed.
    motor.estado = Motor::ESTADO_INACTIVO;
    ASSERT_EQ(Pide(2, 1), 0);
    motor.estado = Motor::ESTADO_FALLIDO;
    aprox.Update();
    EXPECT_EQ(aprox.GetEstado(), Aproximador::FALLIDO);
}

TEST_F(Aproximacion, ElGestorVaAlBichoHastaTocarlo) {
    GestorMovimiento g;
    ASSERT_EQ(g.Init(nullptr), 0);
    ASSERT_EQ(g.SetBicho(&dueno), 0);
    ASSERT_EQ(g.GoToBicho(objetivo.get(), 3.5f, 0, 0, 2, 7, 75), 0);
    EXPECT_EQ(g.GetEstado(), GestorMovimiento::EN_CURSO);
    EXPECT_STREQ(PasosMovimiento::GetPaso(g.GetPasoActual()).nombre, "EsperaPuntoManejo");
    g.Update();
    EXPECT_EQ(g.GetEstado(), GestorMovimiento::EN_CURSO);
    Coloca(dueno, 185 - 24, 50, P(1));
    g.Update();
    EXPECT_EQ(g.GetEstado(), GestorMovimiento::HECHO);
    // Without a target the order fails at its request.
    EXPECT_EQ(g.GoToBicho(nullptr, 3.5f, 0, 0, 2, 7, 75), 1);
    EXPECT_EQ(g.GetEstado(), GestorMovimiento::FALLIDO);
}

TEST_F(Aproximacion, ElGestorAtraviesaCadaPasoDeLaLista) {
    GestorMovimiento g;
    ASSERT_EQ(g.Init(nullptr), 0);
    ASSERT_EQ(g.SetBicho(&dueno), 0);
    // Touching the passage: each passage is reached at once and crossed when the motor is done.
    for (int32_t pasos : {1, 3}) {
        Coloca(dueno, 185 - 24, 50, P(1));
        motor.estado = Motor::ESTADO_INACTIVO;
        ASSERT_EQ(g.SeguirRuta(objetivo.get(), 3.5f, 0, 0, 1, 7, 75), 0) << pasos;
        for (int32_t i = 1; i < pasos; i++) EXPECT_EQ(g.AddWaypoint(objetivo.get()), 0);
        int32_t cruces = 0;
        for (int n = 0; n < 40 && g.GetEstado() == GestorMovimiento::EN_CURSO; n++) {
            SetContadorTicksCaminos(n + 2);
            if (std::string(PasosMovimiento::GetPaso(g.GetPasoActual()).nombre) == "EsperaAtraviesaTr") cruces++;
            motor.estado = Motor::ESTADO_HECHO;
            g.Update();
        }
        EXPECT_EQ(g.GetEstado(), GestorMovimiento::HECHO) << pasos;
        EXPECT_EQ(cruces, pasos);
        EXPECT_TRUE(g.GetPasosRuta().empty());
    }
    // A door is crossed to the far-side point of its record, facing as the record says; a passage
    // without a record is crossed to its own place.
    const struct {
        const char* nombre;
        uint32_t tipo;
        bool conRegistro;
        float x, y;
        uint32_t angulo;
        int32_t poligono;
    } casos[] = {
        {"door", TPB_PUERTA, true, 250, 60, 0x40000000u, 3},
        {"door without its record", TPB_PUERTA, false, 185, 50, 0, 1},
        {"other passage", 0, false, 185, 50, 0, 1},
    };
    DatosPuerta datos;
    datos.pos[0] = 250, datos.pos[1] = 60;
    datos.poligono = P(3);
    datos.angulo = 0x40000000u;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        objetivo->tipo = c.tipo;
        objetivo->datosTipo = c.conRegistro ? &datos : nullptr;
        Coloca(dueno, 185 - 24, 50, P(1));
        motor.estado = Motor::ESTADO_INACTIVO;
        motor.destinos.clear();
        ASSERT_EQ(g.SeguirRuta(objetivo.get(), 3.5f, 0, 0, 1, 7, 75), 0);
        for (int n = 0; n < 40 && g.GetEstado() == GestorMovimiento::EN_CURSO; n++) {
            SetContadorTicksCaminos(n + 50);
            motor.estado = Motor::ESTADO_HECHO;
            g.Update();
        }
        EXPECT_EQ(g.GetEstado(), GestorMovimiento::HECHO);
        // The crossing is the last destination the motor gets.
        ASSERT_FALSE(motor.destinos.empty());
        const auto& d = motor.destinos.back();
        EXPECT_EQ(d.poligono, P(c.poligono));
        EXPECT_FLOAT_EQ(d.x, c.x);
        EXPECT_FLOAT_EQ(d.y, c.y);
        EXPECT_EQ(d.angulo, c.angulo);
    }
    objetivo->datosTipo = nullptr;
    objetivo->tipo = 0;
    // Without a passage the order fails at once, and a failed order takes no more passages.
    EXPECT_EQ(g.SeguirRuta(nullptr, 3.5f, 0, 0, 1, 7, 75), 1);
    EXPECT_EQ(g.AddWaypoint(objetivo.get()), 1);
}

TEST_F(Aproximacion, ElGestorSigueAlBichoSinTerminar) {
    GestorMovimiento g;
    ASSERT_EQ(g.Init(nullptr), 0);
    ASSERT_EQ(g.SetBicho(&dueno), 0);
    ASSERT_EQ(g.SeguirBicho(objetivo.get(), 7, 75), 0);
    EXPECT_EQ(g.GetTipoOrden(), GestorMovimiento::ORDEN_SEGUIR_BICHO);
    for (int n = 0; n < 20; n++) {
        SetContadorTicksCaminos(n + 2);
        motor.estado = Motor::ESTADO_HECHO;
        g.Update();
        ASSERT_EQ(g.GetEstado(), GestorMovimiento::EN_CURSO) << n;
    }
    // 25 units behind the target's back (it faces east).
    EXPECT_EQ(g.GetDestino().x, 185.0f - 25.0f);
    EXPECT_EQ(g.GetDestino().poligono, P(1));
    EXPECT_EQ(g.SeguirBicho(nullptr, 7, 75), 1);
}

// A target without a volume (an item on the floor) is touched as a point: within the owner's
// radius and handling reach (5 + 5 here), within its height, on its scenario.
TEST_F(Aproximacion, UnObjetivoSinVolumenSeTocaComoUnPunto) {
    objetivo->volumen = nullptr;
    const struct {
        float distancia, alturaObjetivo;
        int32_t otroEscenario;
        bool llegado;
    } casos[] = {{9, 0, 0, true}, {11, 0, 0, false}, {9, 150, 0, false}, {9, 0, 1, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.distancia << " " << c.alturaObjetivo << " " << c.otroEscenario);
        Coloca(dueno, 185 - c.distancia, 50, P(1));
        objetivo->pos[2] = c.alturaObjetivo;
        objetivo->escenario = dueno.escenario + c.otroEscenario;
        ASSERT_EQ(Pide(0), 0);
        EXPECT_EQ(aprox.GetEstado(), c.llegado ? Aproximador::LLEGADO : Aproximador::TRABAJANDO);
        aprox.Para();
    }
}

// The player unit's go-to-character request runs as the approach by the general rule.
TEST_F(Aproximacion, LaPeticionDeIrAUnBichoVaHastaTocarlo) {
    objetivo->volumen = nullptr;
    GestorMovimiento g;
    ASSERT_EQ(g.Init(nullptr), 0);
    ASSERT_EQ(g.SetBicho(&dueno), 0);
    GestorMovimiento::OrdenMovimiento o;
    o.tipo = GestorMovimiento::GO_BICHO;
    o.modo = 7;
    o.mascara = 75;
    EXPECT_EQ(g.Ordena(o), 1);
    o.bicho = objetivo.get();
    ASSERT_EQ(g.Ordena(o), 0);
    EXPECT_EQ(g.GetEstado(), GestorMovimiento::EN_CURSO);
    g.Update();
    EXPECT_EQ(g.GetEstado(), GestorMovimiento::EN_CURSO);
    Coloca(dueno, 185 - 8, 50, P(1));
    g.Update();
    EXPECT_EQ(g.GetEstado(), GestorMovimiento::HECHO);
}
