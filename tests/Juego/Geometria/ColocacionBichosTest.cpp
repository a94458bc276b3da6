// Character placement: admission by motor kind and polygon flags, the step across the nearest
// admissible edge, the push out of polygon obstacles, and leaving and entering water.
#include "Juego/Geometria/ColocacionBichos.h"
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Volumenes/Poligono.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A character with the test's motor, given back before it is destroyed.
struct BichoPrueba {
    Bicho b{"PRUEBA"};
    Motor motor;
    explicit BichoPrueba(uint32_t tipoMotor = 1, uint32_t flagsMotor = 0) {
        b.tipoMotor = tipoMotor;
        motor.flags = flagsMotor;
        b.motor = &motor;
    }
    ~BichoPrueba() {
        b.motor = nullptr;
        b.volumen = nullptr;
    }
};

// Two squares side by side: 0..100 and 100..200, the second at height 10.
std::unique_ptr<TablaSectores> DosCuadrados(const char* primero, const char* segundo) {
    return CargaFuenteSector(std::string("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                                         "POLIGONO 0 1 2 3 ALTURA 0 ") +
                             primero + "\nPOLIGONO 1 4 5 2 ALTURA 10 " + segundo + "\n");
}

} // namespace

TEST(ColocacionBichos, AdmiteBicho) {
    struct Caso {
        uint32_t flags;
        uint8_t suelo;
        uint32_t motor, flagsMotor;
        int32_t modo;
        uint32_t opciones;
        bool admite;
    } casos[] = {
        {0x1, 0, 1, 0, 0, 0, true},       {0x0, 0, 1, 0, 0, 0, false}, // not walkable
        {0x20001, 0, 1, 0, 0, 0, false},                               // blocked
        {0x801, 0, 11, 0x20, 0, 0, true},                              // special motor only
        {0x801, 0, 11, 0, 0, 0, false},   {0x801, 0, 1, 0x20, 0, 0, false},
        {0x21, 0, 1, 0, 0, 0, false}, // crouching only
        {0x21, 0, 11, 0, 0, 0, true},     {0x21, 0, 1, 0, 0, 0x100, true},
        {0x1, 0, 5, 0, 0, 0, false}, // motor kind 5 on dry ground
        {0x1, 0, 5, 0, 4, 0, true},       {0x1, 3, 5, 0, 0, 0, true},
        {0x1, 2, 5, 0, 0, 0, true},       {0x1, 4, 5, 0, 0, 0, false},
        {0x1, 0, 6, 0, 0, 0, false}, // motor kind 6 in water only
        {0x1, 4, 6, 0, 0, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " suelo " << int(c.suelo) << " motor " << c.motor
                                        << " modo " << c.modo << " opciones " << c.opciones);
        PoligonoSuelo p;
        p.flags = c.flags;
        p.tipoSuelo = c.suelo;
        BichoPrueba b(c.motor, c.flagsMotor);
        EXPECT_EQ(PoligonoSuelo::AdmiteBicho(&p, &b.b, c.modo, c.opciones), c.admite);
    }
    BichoPrueba b;
    EXPECT_FALSE(PoligonoSuelo::AdmiteBicho(nullptr, &b.b, 0, 0));
}

TEST(ColocacionBichos, ProyectaEnArista) {
    const float a[2] = {0, 0}, b[2] = {100, 0};
    struct Caso {
        float x, y;
        bool dentro;
        float fx, fy;
    } casos[] = {{30, 20, true, 30, 0}, {-10, 5, false, 2, 0}, {130, -5, false, 98, 0}, {0, 50, true, 0, 0}};
    for (const Caso& c : casos) {
        const float x[2] = {c.x, c.y};
        float f[2];
        EXPECT_EQ(ProyectaEnArista(x, a, b, f), c.dentro) << c.x;
        EXPECT_NEAR(f[0], c.fx, 1e-4) << c.x;
        EXPECT_NEAR(f[1], c.fy, 1e-4) << c.x;
    }
    // An edge of no length gives its start.
    const float x[2] = {5, 5};
    float f[2];
    EXPECT_TRUE(ProyectaEnArista(x, a, a, f));
    EXPECT_EQ(f[0], 0);
}

TEST(ColocacionBichos, AjustaCruzaAristaCercana) {
    auto t = DosCuadrados("FLAGS 131073", "FLAGS TRANSITABLE"); // the first walkable but blocked
    ASSERT_TRUE(t);
    PoligonoSuelo* a = t->GetSector(0)->GetPoligono(0);
    PoligonoSuelo* b = t->GetSector(0)->GetPoligono(1);
    BichoPrueba bicho;
    struct Caso {
        float x, y;
        float ex, ey;
    } casos[] = {
        {90, 50, 112, 50}, {40, 30, 112, 30}, {90, -20, 112, 2}, // the foot falls beyond the edge's start: 2 inside it
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        const float x[3] = {c.x, c.y, 0};
        float out[3];
        PoligonoSuelo* p = nullptr;
        ASSERT_TRUE(PoligonoSuelo::AjustaPosicionBicho(x, a, &bicho.b, &p, out, 0, 0));
        EXPECT_EQ(p, b);
        EXPECT_NEAR(out[0], c.ex, 1e-4);
        EXPECT_NEAR(out[1], c.ey, 1e-4);
        EXPECT_EQ(out[2], 10);
        ASSERT_TRUE(PoligonoSuelo::AjustaPosicionTransitable(x, a, &p, out));
        EXPECT_EQ(p, b);
        EXPECT_NEAR(out[0], c.ex, 1e-4);
    }
    // An admitted polygon keeps the position; nothing admissible anywhere gives none.
    const float x[3] = {150, 50, 10};
    float out[3];
    PoligonoSuelo* p = nullptr;
    ASSERT_TRUE(PoligonoSuelo::AjustaPosicionBicho(x, b, &bicho.b, &p, out, 0, 0));
    EXPECT_EQ(p, b);
    EXPECT_EQ(out[0], 150);
    b->flags |= PoligonoSuelo::kBloqueado;
    EXPECT_FALSE(PoligonoSuelo::AjustaPosicionBicho(x, a, &bicho.b, &p, out, 0, 0));
    EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(PoligonoSuelo::AjustaPosicionTransitable(x, a, &p, out));
}

TEST(ColocacionBichos, AjustaEmpujaFueraDeOcupante) {
    auto t = DosCuadrados("FLAGS TRANSITABLE", "FLAGS TRANSITABLE");
    ASSERT_TRUE(t);
    Sector* s = t->GetSector(0);
    PoligonoSuelo* a = s->GetPoligono(0);
    // A 20 x 20 crate standing at (50, 50).
    Bicho caja("CAJA");
    Poligono forma;
    const Vertice2D v[4] = {{-10, -10}, {-10, 10}, {10, 10}, {10, -10}};
    ASSERT_EQ(forma.SetContorno(30, 4, v), 0);
    caja.pos[0] = 50, caja.pos[1] = 50;
    caja.volumen = &forma;
    caja.escenario = s->GetIndice();
    Ocupante o;
    o.SetBicho(&caja);
    a->ocupantes.push_back(o);
    a->flags |= PoligonoSuelo::kConOcupantes;

    BichoPrueba bicho;
    const float x[3] = {57, 50, 0};
    float out[3];
    PoligonoSuelo* p = nullptr;
    ASSERT_TRUE(PoligonoSuelo::AjustaPosicionBicho(x, a, &bicho.b, &p, out, 0, 0));
    EXPECT_EQ(p, a);
    EXPECT_NEAR(out[0], 62, 1e-3); // the near side at 60, then both margins
    EXPECT_NEAR(out[1], 50, 1e-3);
    caja.volumen = nullptr;
}

TEST(ColocacionBichos, SalidaAgua) {
    auto t = DosCuadrados("SUELO 2 FLAGS TRANSITABLE", "SUELO 3 FLAGS TRANSITABLE");
    ASSERT_TRUE(t);
    PoligonoSuelo* agua = t->GetSector(0)->GetPoligono(0);
    PoligonoSuelo* orilla = t->GetSector(0)->GetPoligono(1);
    struct Caso {
        float x;
        float ex;
    } casos[] = {{90, 141.01f}, {100, 151.01f}, {40, 101.01f}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        const float x[3] = {c.x, 50, 0};
        float out[3];
        uint32_t ang = 1;
        PoligonoSuelo* p = nullptr;
        ASSERT_TRUE(PoligonoSuelo::SalidaAgua(x, agua, &p, out, &ang));
        EXPECT_EQ(p, orilla);
        EXPECT_NEAR(out[0], c.ex, 1e-3);
        EXPECT_NEAR(out[1], 50, 1e-3);
        EXPECT_EQ(out[2], 10);
    }
    // Not from dry ground.
    const float x[3] = {150, 50, 10};
    float out[3];
    PoligonoSuelo* p = nullptr;
    EXPECT_FALSE(PoligonoSuelo::SalidaAgua(x, orilla, &p, out, nullptr));
}

// A swimmer in a water polygon without a shore edge lands from the nearest water polygon that has one.
TEST(ColocacionBichos, SalidaAguaPorAnillos) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\nV 300 0\n"
                               "V 300 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n"
                               "POLIGONO 1 4 5 2 ALTURA 0 SUELO 4 FLAGS TRANSITABLE\n"
                               "POLIGONO 4 6 7 5 ALTURA 0 SUELO 3 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    const float x[3] = {50, 50, 0};
    float out[3];
    PoligonoSuelo* p = nullptr;
    ASSERT_TRUE(PoligonoSuelo::SalidaAgua(x, t->GetSector(0)->GetPoligono(0), &p, out, nullptr));
    EXPECT_EQ(p, t->GetSector(0)->GetPoligono(2));
    EXPECT_NEAR(out[0], 201.01f, 1e-3);
}

TEST(ColocacionBichos, EntradaAguaSinCaminoEsFalsa) {
    auto t = DosCuadrados("SUELO 0 FLAGS TRANSITABLE", "SUELO 2 FLAGS TRANSITABLE");
    ASSERT_TRUE(t);
    PoligonoSuelo* tierra = t->GetSector(0)->GetPoligono(0);
    PoligonoSuelo* agua = t->GetSector(0)->GetPoligono(1);
    BichoPrueba bicho;
    bicho.b.pos[0] = 50, bicho.b.pos[1] = 50;
    bicho.b.poligono = tierra;
    const float objetivo[3] = {150, 50, 10};
    float out[3];
    PoligonoSuelo* p = agua;
    EXPECT_FALSE(PoligonoSuelo::EntradaAgua(&bicho.b, objetivo, agua, &p, out, nullptr));
    EXPECT_EQ(p, nullptr);
    // Only into water of ground kind 2, from dry ground or shore.
    EXPECT_FALSE(PoligonoSuelo::EntradaAgua(&bicho.b, objetivo, tierra, &p, out, nullptr));
}

namespace {

// The walk search's node pool for one test.
struct PoolCaminos {
    PoolCaminos() { ok = BuscadorCaminos::InitNodos(16) == 0; }
    ~PoolCaminos() { BuscadorCaminos::LiberaNodos(); }
    bool ok = false;
};

constexpr uint32_t kAnguloEste = 0, kAnguloSur = 0xC0000000u;

} // namespace

// Dry ground whose edge borders deep water: the walk search's first step into the water gives the
// land polygon, and the way in is 1 inside that edge's midpoint, facing the water; a walker of
// either side finds it, and the water beyond a first water polygon is reached the same way.
TEST(ColocacionBichos, EntradaAguaPorElCaminoAndando) {
    PoolCaminos pool;
    ASSERT_TRUE(pool.ok);
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\nV 300 0\n"
                               "V 300 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                               "POLIGONO 1 4 5 2 ALTURA -45 SUELO 2 FLAGS TRANSITABLE\n"
                               "POLIGONO 4 6 7 5 ALTURA -45 SUELO 2 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    Sector* s = t->GetSector(0);
    for (int32_t bando : {BANDO_ALIADO, BANDO_ALEMAN})
        for (int32_t destino : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "bando " << bando << " destino " << destino);
            BichoPrueba bicho;
            bicho.b.bando = bando;
            bicho.b.pos[0] = 30, bicho.b.pos[1] = 20;
            bicho.b.poligono = s->GetPoligono(0);
            const float objetivo[3] = {destino == 1 ? 150.0f : 250.0f, 80, -45};
            float out[3] = {};
            uint32_t angulo = 1;
            PoligonoSuelo* p = nullptr;
            ASSERT_TRUE(PoligonoSuelo::EntradaAgua(&bicho.b, objetivo, s->GetPoligono(destino), &p, out, &angulo));
            EXPECT_EQ(p, s->GetPoligono(0));
            EXPECT_NEAR(out[0], 99, 1e-3);
            EXPECT_NEAR(out[1], 50, 1e-3);
            EXPECT_EQ(out[2], 0);
            EXPECT_EQ(angulo, kAnguloEste);
        }
}

// Land and water apart, joined only by a fence whose crossing starts on the land and lands in the
// water: the way in is where the crossing starts, facing along it. A crossing into other water does
// not count, and a walker whose state walks no searches finds no way.
TEST(ColocacionBichos, EntradaAguaPorUnaValla) {
    PoolCaminos pool;
    ASSERT_TRUE(pool.ok);
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 0 -20\nV 100 -20\nV 0 -120\n"
                               "V 100 -120\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                               "POLIGONO 6 7 5 4 ALTURA -45 SUELO 2 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    Sector* s = t->GetSector(0);
    PoligonoSuelo* tierra = s->GetPoligono(0);
    PoligonoSuelo* agua = s->GetPoligono(1);
    PasoValla otra;
    otra.acceso[0] = 10, otra.acceso[1] = 2;
    otra.llegada[0] = 10, otra.llegada[1] = -30, otra.llegada[2] = -45;
    otra.poligonoLlegada = nullptr;
    PasoValla v;
    v.acceso[0] = 60, v.acceso[1] = 3;
    v.llegada[0] = 60, v.llegada[1] = -40, v.llegada[2] = -45;
    v.poligonoLlegada = agua;
    tierra->pasosValla = {otra, v};
    BichoPrueba bicho;
    bicho.b.bando = BANDO_ALEMAN;
    bicho.b.pos[0] = 50, bicho.b.pos[1] = 50;
    bicho.b.poligono = tierra;
    const float objetivo[3] = {50, -70, -45};
    float out[3] = {};
    uint32_t angulo = 0;
    PoligonoSuelo* p = nullptr;
    ASSERT_TRUE(PoligonoSuelo::EntradaAgua(&bicho.b, objetivo, agua, &p, out, &angulo));
    EXPECT_EQ(p, tierra);
    EXPECT_NEAR(out[0], 60, 1e-3);
    EXPECT_NEAR(out[1], 3, 1e-3);
    EXPECT_EQ(angulo, kAnguloSur);
    bicho.b.tipoMotor = 4; // flying: no walk search
    ResetContadoresCaminos();
    EXPECT_FALSE(PoligonoSuelo::EntradaAgua(&bicho.b, objetivo, agua, &p, out, &angulo));
    EXPECT_EQ(p, nullptr);
}
