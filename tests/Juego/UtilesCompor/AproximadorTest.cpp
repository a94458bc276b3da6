// The approach planner: the general search round a cylinder, the request, arrival by contact, a
// target that moves or goes away, and the final turn.
#include "comun/MundoPrueba.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "comun/FicherosTemporales.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/FuenteModelosMotor.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "utils/ParserMsb.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TipoAproximacion.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporMarco.h"
#include "Juego/Comportamientos/DatosAcceso.h"
#include "Juego/Geometria/Ocupante.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/MotorPuntos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/UtilesCompor/Aproximador.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/PasosMovimiento.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"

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
    // Acts at points north of this y only.
    intptr_t PuedeAccion(const ArgsMotor& a) override {
        const float* p = reinterpret_cast<const float*>(a.v[1]);
        estadosAccion.push_back(int32_t(a.v[0]));
        return p && p[1] > limiteAccion ? 1 : 0;
    }
    float limiteAccion = -1e9f;
    std::vector<int32_t> estadosAccion;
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
        if (objetivo) {
            objetivo->volumen = nullptr;
            objetivo->habitaculo = nullptr;
            objetivo->aproximacion = nullptr;
            objetivo->datosTipo = nullptr;
            objetivo->motor = nullptr;
        }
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
    ReferenciaBicho referencia;
    dueno.referencia = &referencia;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        referencia.bicho = nullptr;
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
        // The owner remembers the passage it crossed.
        EXPECT_EQ(dueno.GetReferencia1(), objetivo.get());
    }
    dueno.referencia = nullptr;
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

// A solid target's outline: the point at the target's radius plus the owner's on the owner's side,
// or, for a polygon body, the nearest point of its edges backed off by the owner's radius.
TEST_F(Aproximacion, PuntoDelContorno) {
    TipoAproximacion desc;
    desc.valido = 1;
    desc.tipo = APROX_SOLIDO_SIMPLE;
    objetivo->aproximacion = &desc;
    aprox.tipoAproximacion = 0;
    aprox.tipoMovimiento = 7;
    Aproximador::Meta m;
    ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
    EXPECT_NEAR(m.punto[0], 185 - 25, 0.01);
    EXPECT_NEAR(m.punto[1], 50, 0.01);
    EXPECT_EQ(m.poligono, P(1));
    EXPECT_LT(DiferenciaAngulo(m.angulo, 0), int64_t(kGrado)); // facing the target, east

    Poligono caja;
    const Vertice2D v[4] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    ASSERT_EQ(caja.SetContorno(100, 4, v), 0);
    objetivo->volumen = &caja;
    const struct {
        float x, y;
        float ex, ey;
    } casos[] = {{50, 60, 160, 60}, {185, 95, 185, 75}, {120, 5, 160.6f, 27.6f}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        Coloca(dueno, c.x, c.y, P(c.x < 100 ? 0 : 1));
        ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
        EXPECT_NEAR(m.punto[0], c.ex, 0.5);
        EXPECT_NEAR(m.punto[1], c.ey, 0.5);
    }
    objetivo->volumen = &cilindroObjetivo;
    objetivo->aproximacion = nullptr;
}

// The description point nearest to the owner, in the target's frame; one past a wall stops short
// of it on the target's side.
TEST_F(Aproximacion, PuntoDeDescripcionMasCercano) {
    TipoAproximacion desc;
    desc.valido = 1;
    desc.tipo = APROX_PRECONFIGURADO;
    desc.puntos = {{{-30, 0, 0}, 0}, {{0, 30, 0}, 0}, {{60, 0, 0}, 0}};
    objetivo->aproximacion = &desc;
    aprox.tipoMovimiento = 7;
    const struct {
        const char* nombre;
        int32_t tipo;
        float x, y;
        int32_t poligono;
        float ex, ey;
        int32_t poligonoMeta;
    } casos[] = {
        {"oeste", 4, 50, 50, 0, 155, 50, 1},
        {"norte", 0, 185, 95, 1, 185, 80, 1},
        {"tras el muro", 4, 290, 50, 3, 200, 50, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Coloca(dueno, c.x, c.y, P(c.poligono));
        aprox.tipoAproximacion = c.tipo;
        Aproximador::Meta m;
        ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
        EXPECT_NEAR(m.punto[0], c.ex, 0.5);
        EXPECT_NEAR(m.punto[1], c.ey, 0.5);
        EXPECT_EQ(m.poligono, P(c.poligonoMeta));
    }
    // Kinds that need another description refuse it.
    Aproximador::Meta m;
    for (int32_t tipo : {1, 3, 8, 13, 14}) {
        aprox.tipoAproximacion = tipo;
        EXPECT_FALSE(aprox.CalculaMeta(objetivo.get(), false, m)) << tipo;
    }
    objetivo->aproximacion = nullptr;
}

// The compartment's places: the nearest free one, the owner's own reservation first, reserved for
// it at the request and let go when the approach stops.
TEST_F(Aproximacion, EleccionDePlazaYReservas) {
    TipoAproximacion desc;
    desc.valido = 1;
    desc.tipo = APROX_PRECONFIGURADO_HABITACULO;
    desc.puntos = {{{0, 30, 0}, 0}, {{-30, 0, 0}, 1}};
    objetivo->aproximacion = &desc;
    Habitaculo hab;
    hab.cargado = 1;
    hab.numPlazas = 2;
    hab.plazas.resize(2);
    objetivo->habitaculo = &hab;
    Bicho otro("OTRO");
    auto plazaReservada = [&]() {
        const ReservaHabitaculo* r = hab.FindReserva(&dueno);
        return r ? int32_t(r->numPlaza) : -1;
    };
    // From the west the nearer place is 1.
    ASSERT_EQ(Pide(1), 0);
    EXPECT_EQ(plazaReservada(), 1);
    ASSERT_NE(tool->GetPuntoDestino(), nullptr);
    EXPECT_NEAR(tool->GetPuntoDestino()[0], 155, 0.5);
    // Its own reservation stands; asked again from the north it keeps place 1.
    Coloca(dueno, 185, 95, P(1));
    ASSERT_EQ(Pide(1), 0);
    EXPECT_EQ(plazaReservada(), 1);
    EXPECT_EQ(hab.reservas.size(), 1u);
    // Stopping lets it go.
    aprox.Para();
    EXPECT_EQ(plazaReservada(), -1);
    // Taken or held by another, place 1 is passed over.
    Coloca(dueno, 50, 50, P(0));
    hab.plazas[1].ocupada = 1;
    ASSERT_EQ(Pide(1), 0);
    EXPECT_EQ(plazaReservada(), 0);
    EXPECT_NEAR(tool->GetPuntoDestino()[1], 80, 0.5);
    aprox.Frena();
    EXPECT_EQ(plazaReservada(), -1);
    hab.plazas[1].ocupada = 0;
    ASSERT_EQ(hab.AddReserva(&otro, 1, 0), 0);
    ASSERT_EQ(Pide(0), 0);
    EXPECT_EQ(plazaReservada(), 0);
    // No free place: refused.
    hab.plazas[0].ocupada = 1;
    aprox.Para();
    EXPECT_EQ(Pide(1), 1);
    // The interaction starter's entry point of a place.
    float punto[3] = {};
    PoligonoSuelo* pol = nullptr;
    uint32_t angulo = 0;
    EXPECT_TRUE(aprox.GetPuntoEntradaHabitaculo(objetivo.get(), 1, 1, punto, &pol, &angulo));
    EXPECT_NEAR(punto[0], 155, 0.01);
    EXPECT_EQ(pol, P(1));
    EXPECT_FALSE(aprox.GetPuntoEntradaHabitaculo(objetivo.get(), 5, 1, punto, &pol, &angulo));
    hab.RemoveReserva(&otro);
    objetivo->habitaculo = nullptr;
    objetivo->aproximacion = nullptr;
}

// ZODIAC's compartment choice prefers the free places from whose points the owner's motor can act,
// when only some are such; when all or none are, the nearest free place as ever. The
// preconfigured compartment kind has no such preference.
TEST_F(Aproximacion, LaEleccionZodiacPrefierePlazasDondeElMotorActua) {
    TipoAproximacion desc;
    desc.valido = 1;
    // Place 0 west of the target, place 1 north of it; from the west place 0 is the nearer.
    desc.puntos = {{{-30, 0, 0}, 0}, {{0, 30, 0}, 1}};
    objetivo->aproximacion = &desc;
    Habitaculo hab;
    hab.cargado = 1;
    hab.numPlazas = 2;
    hab.plazas.resize(2);
    objetivo->habitaculo = &hab;
    const struct {
        const char* nombre;
        uint32_t tipo;
        float limite;
        uint32_t plaza;
    } casos[] = {
        {"the motor acts at both", APROX_ZODIAC, -1e9f, 0},
        {"only at the northern one", APROX_ZODIAC, 60, 1},
        {"at neither", APROX_ZODIAC, 1e9f, 0},
        {"no preference for the preconfigured kind", APROX_PRECONFIGURADO_HABITACULO, 60, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        desc.tipo = c.tipo;
        motor.limiteAccion = c.limite;
        motor.estadosAccion.clear();
        Coloca(dueno, 120, 60, P(1));
        ASSERT_EQ(Pide(0), 0);
        const ReservaHabitaculo* r = hab.FindReserva(&dueno);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->numPlaza, c.plaza);
        // The owner's physical state is what the motor is asked about.
        if (c.tipo == APROX_ZODIAC) {
            ASSERT_FALSE(motor.estadosAccion.empty());
            EXPECT_EQ(motor.estadosAccion[0], 1);
        } else {
            EXPECT_TRUE(motor.estadosAccion.empty());
        }
        aprox.Para();
    }
    motor.limiteAccion = -1e9f;
    objetivo->habitaculo = nullptr;
    objetivo->aproximacion = nullptr;
}

// A place with an entry animation for the owner's physical state, one the owner's animator has, is
// reserved for an animated entry and approached where the animation starts (its general move and
// angle from the target: MONTAR_TANKE's 55 to the right, facing it); any other is reserved for an
// entry at once and approached at its handling point.
TEST_F(Aproximacion, LaPlazaConAnimacionDeEntradaSeReservaAnimada) {
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    g_ParserMsb = &parser;
    FicherosTemporales ficheros;
    FuenteModelosMotor fuente;
    GestorRepresentaciones representaciones;
    Animador animador;
    ASSERT_EQ(EscribeRepresentacionesDemo(ficheros.Dir().Ruta()), 0);
    SetFuenteModelos(&fuente);
    ASSERT_EQ(InitCacheDefinicionesAnimacion(), 0);
    ASSERT_EQ(representaciones.Init(), 0);
    SetGestorRepresentaciones(&representaciones);
    ASSERT_EQ(animador.Init("PRUEBA", nullptr, 1, 1), 0);
    ASSERT_EQ(animador.LoadRepresentacion("HUMANO.ANI"), 0);

    TipoAproximacion desc;
    desc.valido = 1;
    desc.tipo = APROX_PRECONFIGURADO_HABITACULO;
    desc.puntos = {{{-30, 0, 0}, 0}};
    objetivo->aproximacion = &desc;
    Habitaculo hab;
    hab.cargado = 1;
    hab.numPlazas = 1;
    hab.plazas.resize(1);
    objetivo->habitaculo = &hab;
    const int32_t montar = FindIdAnimacion("MONTAR_TANKE");
    ASSERT_GE(montar, 0);
    // Facing south: its right lies west, the handling point north.
    objetivo->angulo = 0xC0000000u;
    struct Caso {
        const char* nombre;
        bool conAnimador;
        int32_t estadoEntrada, animacion;
        uint8_t valor;
    } casos[] = {
        {"on foot, the animation at hand", true, 1, montar, 1},
        {"no animator to play it", false, 1, montar, 0},
        {"an entry only for swimming", true, 5, montar, 0},
        {"an entry naming no animation", true, 1, -1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (auto& e : hab.plazas[0].entradas) e = {};
        hab.plazas[0].entradas[c.estadoEntrada] = {1, c.animacion};
        dueno.animador = c.conAnimador ? &animador : nullptr;
        Coloca(dueno, 50, 50, P(0));
        ASSERT_EQ(Pide(1), 0);
        const ReservaHabitaculo* r = hab.FindReserva(&dueno);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->numPlaza, 0u);
        EXPECT_EQ(r->valor, c.valor);
        const float* destino = tool->GetPuntoDestino();
        ASSERT_NE(destino, nullptr);
        float punto[3] = {};
        PoligonoSuelo* pol = nullptr;
        uint32_t angulo = 1;
        ASSERT_TRUE(aprox.GetPuntoEntradaHabitaculo(objetivo.get(), 0, 1, punto, &pol, &angulo));
        EXPECT_EQ(pol, P(1));
        if (c.valor) {
            EXPECT_NEAR(destino[0], 130, 0.01);
            EXPECT_NEAR(destino[1], 50, 0.01);
            EXPECT_EQ(aprox.anguloLlegada, 0u);
            EXPECT_NEAR(punto[0], 130, 0.01);
            EXPECT_EQ(angulo, 0u);
        } else {
            EXPECT_NEAR(destino[0], 185, 0.01);
            EXPECT_NEAR(destino[1], 80, 0.01);
            EXPECT_NEAR(punto[1], 80, 0.01);
        }
        aprox.Para();
    }
    objetivo->angulo = 0;
    dueno.animador = nullptr;
    objetivo->habitaculo = nullptr;
    objetivo->aproximacion = nullptr;
    animador.Libera();
    SetGestorRepresentaciones(nullptr);
    representaciones.Libera();
    LiberaCacheDefinicionesAnimacion();
    SetFuenteModelos(nullptr);
    fuente.Libera();
    g_ParserMsb = nullptr;
    parser.Free();
}

// A door approached by kind 3 gives the point in front of its leaf (not the far-side point the
// crossing takes), facing the door; without that point's polygon there is none.
TEST_F(Aproximacion, PuntosGuardadosDePuertaYEscala) {
    DatosPuerta datos;
    datos.pos[0] = 250, datos.pos[1] = 60;
    datos.poligono = P(3);
    objetivo->datosTipo = &datos;
    objetivo->angulo = 0x40000000u;
    aprox.tipoAproximacion = 3;
    Aproximador::Meta m;
    objetivo->tipo = TPB_PUERTA;
    EXPECT_FALSE(aprox.CalculaMeta(objetivo.get(), false, m)); // no front point
    datos.frente = PosMundo{150, 70, 0, P(1)};
    objetivo->tipo = 0;
    EXPECT_FALSE(aprox.CalculaMeta(objetivo.get(), false, m)); // not a door
    objetivo->tipo = TPB_PUERTA;
    ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
    EXPECT_EQ(m.punto[0], 150);
    EXPECT_EQ(m.punto[1], 70);
    EXPECT_EQ(m.poligono, P(1));
    EXPECT_EQ(m.angulo, 0x40000000u + kMedioGiro);
    objetivo->datosTipo = nullptr;
    objetivo->tipo = 0;

    // An automatic ladder by kind 2: the access point it keeps, once it has one, facing as it does.
    TipoAproximacion desc;
    desc.valido = 1;
    desc.tipo = APROX_ESCALA_AUTOMATICA;
    objetivo->aproximacion = &desc;
    DatosAcceso acceso;
    acceso.puntoAcceso[0] = 130, acceso.puntoAcceso[1] = 40;
    acceso.poligonoAcceso = P(1);
    objetivo->datosTipo = &acceso;
    aprox.tipoAproximacion = 2;
    EXPECT_FALSE(aprox.CalculaMeta(objetivo.get(), false, m));
    acceso.accesos[1] = 1;
    ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
    EXPECT_EQ(m.punto[0], 130);
    EXPECT_EQ(m.poligono, P(1));
    EXPECT_EQ(m.angulo, 0x40000000u);
    objetivo->datosTipo = nullptr;
    objetivo->aproximacion = nullptr;
}

// Kind 7 toward a rolled ladder: its stored access once deployed (none while it is kept busy),
// else the general search; toward a hook: the access below the wall edge it hangs over, else the
// general search. Neither description serves a target of another type.
TEST_F(Aproximacion, EscalaYGanchoPorSuTipoDeAproximacion) {
    TipoAproximacion desc;
    desc.valido = 1, desc.tipo = APROX_ESCALA_DESENROLLABLE;
    objetivo->aproximacion = &desc;
    aprox.tipoAproximacion = 7;
    Aproximador::Meta m;
    RegistroEscala escala;
    objetivo->datosTipo = escala.GetDatos();
    EXPECT_FALSE(aprox.CalculaMeta(objetivo.get(), false, m)); // not a ladder
    objetivo->tipo = TPB_ESCALA_ENROLLABLE;
    ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
    EXPECT_NEAR(std::hypot(m.punto[0] - 185.0f, m.punto[1] - 50.0f), 20.0f, 0.1f); // rolled up: the search
    escala.accesos[2] = 1;
    escala.puntoAcceso[0] = 130, escala.puntoAcceso[1] = 40;
    escala.poligonoAcceso = P(1);
    objetivo->angulo = 90 * kGrado;
    ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
    EXPECT_EQ(m.punto[0], 130);
    EXPECT_EQ(m.punto[1], 40);
    EXPECT_EQ(m.poligono, P(1));
    EXPECT_EQ(m.angulo, 90 * kGrado);
    escala.ocupado[1] = 1;
    EXPECT_FALSE(aprox.CalculaMeta(objetivo.get(), false, m));
    objetivo->tipo = TPB_ESCALA_SABANA;
    escala.ocupado[1] = 0;
    EXPECT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
    objetivo->datosTipo = nullptr;

    desc.tipo = APROX_GANCHO;
    ComporGancho gancho;
    objetivo->compor = &gancho;
    EXPECT_FALSE(aprox.CalculaMeta(objetivo.get(), false, m)); // not a hook
    objetivo->tipo = TPB_GANCHO;
    ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
    EXPECT_NEAR(std::hypot(m.punto[0] - 185.0f, m.punto[1] - 50.0f), 20.0f, 0.1f);
    // Hung over the wall at x = 200, its rope's foot on the west side: 12 inside that edge, level
    // with the foot, facing the wall.
    AristaPoligono* muro = nullptr;
    for (int32_t i = 0; i < P(1)->GetNumAristas(); i++) {
        AristaPoligono* e = P(1)->GetArista(i);
        if (e->v0->x == 200 && e->gemela && e->gemela->poligono == P(2)) muro = e->gemela;
    }
    ASSERT_NE(muro, nullptr);
    gancho.registro.colgado = 1;
    gancho.registro.aristaPared = muro; // given from the wall's side: the foot's side is found
    gancho.registro.poligonoBajo = P(1);
    gancho.registro.puntoBajo[0] = 198, gancho.registro.puntoBajo[1] = 60;
    ASSERT_TRUE(aprox.CalculaMeta(objetivo.get(), false, m));
    EXPECT_NEAR(m.punto[0], 188.0f, 0.01f);
    EXPECT_NEAR(m.punto[1], 60.0f, 0.01f);
    EXPECT_EQ(m.poligono, P(1));
    EXPECT_LT(DiferenciaAngulo(m.angulo, 0), 2 * kGrado);
    // A foot on neither side of the edge gives no point; so does a hook kept busy.
    gancho.registro.poligonoBajo = P(3);
    EXPECT_FALSE(aprox.CalculaMeta(objetivo.get(), false, m));
    gancho.registro.poligonoBajo = P(1);
    DatosAcceso ocupado;
    ocupado.ocupado[0] = 1;
    objetivo->datosTipo = &ocupado;
    EXPECT_FALSE(aprox.CalculaMeta(objetivo.get(), false, m));
    objetivo->datosTipo = nullptr;
    objetivo->compor = nullptr;
    objetivo->aproximacion = nullptr;
}

// The player unit's requests: the approach kind of a go-to-character, and following a character.
TEST_F(Aproximacion, PeticionesDelJugadorConSuAproximacion) {
    GestorMovimiento g;
    ASSERT_EQ(g.Init(nullptr), 0);
    ASSERT_EQ(g.SetBicho(&dueno), 0);
    GestorMovimiento::OrdenMovimiento o;
    o.tipo = GestorMovimiento::GO_BICHO;
    o.bicho = objetivo.get();
    o.modo = 7;
    o.mascara = 75;
    o.aproximacion = 2;
    ASSERT_EQ(g.Ordena(o), 0);
    EXPECT_EQ(g.GetAproximador().tipoAproximacion, 2);
    EXPECT_EQ(g.GetEstado(), GestorMovimiento::EN_CURSO);
    // A kind the target's description cannot give fails at once.
    o.aproximacion = 6;
    EXPECT_EQ(g.Ordena(o), 1);
    o.tipo = GestorMovimiento::GO_BICHO_B;
    ASSERT_EQ(g.Ordena(o), 0);
    EXPECT_EQ(g.GetTipoOrden(), GestorMovimiento::ORDEN_SEGUIR_BICHO);
    o.bicho = nullptr;
    EXPECT_EQ(g.Ordena(o), 1);
}

// A lift is approached at the access point of the stop its point list is nearest to; a passing
// point is no stop.
TEST_F(Aproximacion, ParadaDelAscensor) {
    TipoAproximacion desc;
    desc.valido = 1;
    desc.tipo = APROX_ASCENSOR;
    objetivo->aproximacion = &desc;
    MotorPuntos lista;
    lista.tipoMotor = MotorPuntos::kTipoMotor;
    lista.puntos.resize(3);
    const float accesos[3][2] = {{150, 20}, {120, 80}, {170, 90}};
    for (int i = 0; i < 3; i++) {
        lista.puntos[size_t(i)].acceso[0] = accesos[i][0];
        lista.puntos[size_t(i)].acceso[1] = accesos[i][1];
        lista.puntos[size_t(i)].anguloAcceso = uint32_t(i) * 1000;
        lista.puntos[size_t(i)].esDePaso = i == 1 ? 1 : 0;
    }
    objetivo->motor = &lista;
    aprox.tipoAproximacion = 0;
    const struct {
        float posicion;
        bool hay;
        int32_t parada;
    } casos[] = {{0.3f, true, 0}, {1.6f, true, 2}, {5.0f, true, 2}, {1.2f, false, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.posicion);
        lista.posicion = c.posicion;
        Aproximador::Meta m;
        ASSERT_EQ(aprox.CalculaMeta(objetivo.get(), false, m), c.hay);
        if (!c.hay) continue;
        EXPECT_EQ(m.punto[0], accesos[c.parada][0]);
        EXPECT_EQ(m.punto[1], accesos[c.parada][1]);
        EXPECT_EQ(m.angulo, uint32_t(c.parada) * 1000);
        EXPECT_EQ(m.poligono, P(1));
    }
    // Another motor has no stops.
    objetivo->motor = &motor;
    Aproximador::Meta m;
    EXPECT_FALSE(aprox.CalculaMeta(objetivo.get(), false, m));
    objetivo->motor = nullptr;
}
