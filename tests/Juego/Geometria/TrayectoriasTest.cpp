// Trajectories over the polygon grid, floor picks through a view, the sector's box and the
// steepest-obstacle tests.
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Caminos/ContornosCaminos.h"
#include "EngineGrafico/GEProyeccion.h"

#include <gtest/gtest.h>

namespace {

// Ground at 0 and 0, a step up to 50, and a walkway at 30 over the second square.
std::unique_ptr<TablaSectores> ConPasarela() {
    return CargaFuenteSector("V 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                             "V 120 20\nV 180 20\nV 180 80\nV 120 80\n"
                             "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 2 3 7 6 ALTURA 50 FLAGS TRANSITABLE\n"
                             "POLIGONO 8 9 10 11 ALTURA 30 FLAGS TRANSITABLE ENCIMA\n");
}

class Trayectorias : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = ConPasarela();
        ASSERT_TRUE(tabla);
        s = tabla->GetSector(0);
    }
    std::unique_ptr<TablaSectores> tabla;
    Sector* s = nullptr;
};

} // namespace

TEST_F(Trayectorias, DisparosSobreLaRejilla) {
    struct Caso {
        const char* nombre;
        float a[3], b[3];
        bool libre;
    } casos[] = {
        {"fuera del rectangulo de la rejilla", {-500, -500, 10}, {-400, -500, 10}, false},
        {"1 por encima del suelo", {10, 90, 1}, {190, 90, 1}, true},
        {"por debajo de la pasarela", {10, 50, 20}, {110, 50, 20}, true},
        {"se hunde bajo la pasarela", {110, 50, 40}, {170, 50, 20}, false},
        {"contra el escalon", {50, 50, 5}, {250, 50, 5}, false},
        {"entra en la rejilla desde fuera", {-100, 50, 60}, {290, 50, 60}, true},
        {"vertical", {50, 50, 10}, {50, 50, -10}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(s->TestTrayectoria(c.a, c.b), c.libre);
    }
}

TEST_F(Trayectorias, DetalleDelImpacto) {
    float punto[3];
    PoligonoSuelo* poligono = nullptr;
    AristaPoligono* arista = nullptr;
    // Across the step edge between the two surfaces: a face hit.
    const float a[3] = {50, 50, 5}, b[3] = {250, 50, 5};
    EXPECT_FALSE(s->TestTrayectoriaDetalle(a, b, punto, &poligono, &arista));
    EXPECT_EQ(poligono, nullptr);
    ASSERT_NE(arista, nullptr);
    EXPECT_NEAR(punto[0], 200, 1e-2);
    // Down into the walkway: a surface hit at its height.
    const float c[3] = {150, 50, 60}, d[3] = {150, 50, 0};
    EXPECT_FALSE(s->TestTrayectoriaDetalle(c, d, punto, &poligono, &arista));
    EXPECT_EQ(poligono, s->GetPoligono2(0));
    EXPECT_EQ(arista, nullptr);
    EXPECT_NEAR(punto[2], 30, 1e-3);
    const float e[3] = {10, 90, 1}, f[3] = {190, 90, 1};
    EXPECT_TRUE(s->TestTrayectoriaDetalle(e, f, punto, &poligono, &arista));
    const float g[3] = {-500, -500, 10}, h[3] = {-400, -500, 10};
    EXPECT_FALSE(s->TestTrayectoriaDetalle(g, h, punto, &poligono, &arista));
    EXPECT_EQ(poligono, nullptr);
    EXPECT_EQ(arista, nullptr);
}

TEST_F(Trayectorias, CorteConLaCaja) {
    float p[3];
    const float arriba[3] = {150, 50, 500}, abajo[3] = {150, 50, -500};
    ASSERT_TRUE(s->CorteCaja(arriba, abajo, p));
    EXPECT_EQ(p[2], s->maxZ);
    EXPECT_EQ(p[0], 150);
    // From the side, through the box: the face nearer to the start.
    const float lado[3] = {-50, 50, 25}, otro[3] = {350, 50, 25};
    ASSERT_TRUE(s->CorteCaja(lado, otro, p));
    EXPECT_EQ(p[0], s->minX);
    const float fuera[3] = {-50, -50, 500}, lejos[3] = {-50, -50, -500};
    EXPECT_FALSE(s->CorteCaja(fuera, lejos, p));
}

TEST_F(Trayectorias, PickSuelo) {
    // Straight down (no tilt) outside every polygon: success without a polygon.
    GEProyeccion vertical;
    ResultadoPick r;
    EXPECT_TRUE(s->PickSuelo(500, 300, vertical, r));
    EXPECT_EQ(r.poligono, nullptr);

    // A tilted view: the screen point of a floor point picks that floor.
    GEProyeccion vista;
    vista.Init(0x10000000u, 0x20000000u, Vec3{320, 240, 0});
    struct Caso {
        const char* nombre;
        float x, y, z;
        const PoligonoSuelo* esperado;
    } casos[] = {
        {"suelo", 50, 50, 0, s->GetPoligono(0)},
        {"pasarela", 150, 50, 30, s->GetPoligono2(0)},
        {"escalon", 250, 60, 50, s->GetPoligono(2)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Vec2 pantalla;
        vista.Proyecta(pantalla, Vec3{c.x, c.y, c.z});
        ResultadoPick p;
        ASSERT_TRUE(s->PickSuelo(pantalla.x, pantalla.y, vista, p));
        EXPECT_EQ(p.poligono, c.esperado);
        EXPECT_NEAR(p.punto[0], c.x, 0.5);
        EXPECT_NEAR(p.punto[1], c.y, 0.5);
        EXPECT_NEAR(p.punto[2], c.z, 1e-3);
    }
    // Far off the map the pick still ends: at the box or nowhere.
    ResultadoPick lejos;
    s->PickSuelo(-100000, -100000, vista, lejos);
    EXPECT_EQ(lejos.poligono, nullptr);
}

// A pick over ground that no floor covers finds none, however far along the ray a floor's border
// lies; a pick on the face under a raised floor's border still takes that floor.
TEST(PickSuelo, SinSueloBajoElPunteroNoTomaUnSueloLejano) {
    // The near ground (y 0..100) at 0, the far ground (y 300..400) at 0 and a lone block (x 200..300,
    // y 0..100) 40 high, with nothing between them.
    const auto tabla = CargaFuenteSector("V 0 0\nV 100 0\nV 100 100\nV 0 100\nV 0 300\nV 100 300\nV 100 400\n"
                                         "V 0 400\nV 200 0\nV 300 0\nV 300 100\nV 200 100\n"
                                         "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                         "POLIGONO 4 5 6 7 ALTURA 0 FLAGS TRANSITABLE\n"
                                         "POLIGONO 8 9 10 11 ALTURA 40 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(tabla);
    Sector* s = tabla->GetSector(0);
    // No turn, a tilt of 40 degrees, as the maps are seen.
    GEProyeccion vista;
    vista.Init(0, GradosAAngulo(40.0), Vec3{320, 240, 0});
    struct Caso {
        const char* nombre;
        float x, y, z;                 // the world point under the pointer
        const PoligonoSuelo* esperado; // null: no floor
        float py;                      // the picked point's y
    } casos[] = {
        {"suelo cercano", 50, 50, 0, s->GetPoligono(0), 50},
        {"suelo lejano", 50, 350, 0, s->GetPoligono(1), 350},
        {"hueco entre los dos", 50, 200, 0, nullptr, 0},
        {"al sur de todo", 50, -100, 0, nullptr, 0},
        {"cara sur del bloque", 250, 0, 20, s->GetPoligono(2), 0.2f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Vec2 pantalla;
        vista.Proyecta(pantalla, Vec3{c.x, c.y, c.z});
        ResultadoPick r;
        s->PickSuelo(pantalla.x, pantalla.y, vista, r);
        EXPECT_EQ(r.poligono, c.esperado);
        if (c.esperado) {
            EXPECT_NEAR(r.punto[1], c.py, 0.5);
        }
    }
}

// A pick ray that runs along a line of the polygon grid (cells of 64 from the sector's west edge)
// walks the grid to its end: on the harbour, seen as its scene shows it, the floor under the pointer
// is found on a grid line as beside it, however far from where the ray enters the grid.
TEST(PickSuelo, UnRayoSobreUnaLineaDeLaRejillaTomaElSueloBajoElPuntero) {
    const auto tabla = CargaFuenteSector(FuentePuerto());
    ASSERT_TRUE(tabla);
    Sector* s = tabla->GetSector(0);
    GEProyeccion vista;
    vista.Init(0, GradosAAngulo(40.0), Vec3{320, 240, 0});
    struct Caso {
        float x, y;
        int32_t poligono;
    } casos[] = {{640, 150, kPaseoInicio}, {660, 150, kPaseoInicio}, {128, 100, kMuelle},
                 {130, 100, kMuelle},      {512, 100, kArenaOeste},  {520, -60, kArenaSurOeste}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        Vec2 pantalla;
        vista.Proyecta(pantalla, Vec3{c.x, c.y, 0});
        ResultadoPick r;
        s->PickSuelo(pantalla.x, pantalla.y, vista, r);
        EXPECT_EQ(r.poligono, s->GetPoligono(c.poligono));
        EXPECT_NEAR(r.punto[0], c.x, 0.5);
        EXPECT_NEAR(r.punto[1], c.y, 0.5);
    }
}

TEST_F(Trayectorias, AlcanceYVisionTransitable) {
    PoligonoSuelo* p0 = s->GetPoligono(0);
    PoligonoSuelo* ultimo = nullptr;
    float punto[3];
    bool bloqueado = false;
    // Rising enough to pass over the step.
    const float a[3] = {50, 50, 0}, b[3] = {250, 50, 200};
    EXPECT_TRUE(s->TestAlcance(a, b, p0, &ultimo, punto, &bloqueado));
    EXPECT_FALSE(bloqueado);
    EXPECT_EQ(ultimo, s->GetPoligono(2));
    // Too flat: stopped at the steepest crossing, before the step.
    const float c[3] = {250, 50, 60};
    EXPECT_FALSE(s->TestAlcance(a, c, p0, &ultimo, punto, &bloqueado));
    EXPECT_TRUE(bloqueado);
    EXPECT_EQ(ultimo, s->GetPoligono(1));
    EXPECT_NEAR(punto[0], 199.8f, 1e-2);
    EXPECT_NEAR(punto[2], 50, 1e-3);

    ResultadoSegmento r;
    const float d[3] = {50, 50, 10}, e[3] = {150, 50, 10};
    EXPECT_TRUE(s->TestLineaVisionTransitable(d, e, p0, &r));
    s->GetPoligono(1)->flags &= ~PoligonoSuelo::kTransitable;
    EXPECT_FALSE(s->TestLineaVisionTransitable(d, e, p0, &r));
    EXPECT_EQ(r.poligono, p0);
}

TEST(ContornosCaminos, DireccionDeSalidaDeUnaCelda) {
    const Vertice2D a{0, 0}, b{64, 64};
    struct Caso {
        float vx, vy, dx, dy;
        int32_t lado;
    } casos[] = {
        {32, 32, 0, -1, 0}, {32, 32, 0, 1, 1}, {32, 32, 1, 0, 2},
        {32, 32, -1, 0, 3}, {32, 32, 1, 1, 1}, {32, 100, 1, 0, 4}, // the line misses the cell
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        EXPECT_EQ(ClasificaDireccionEsquina(a, b, {c.vx, c.vy}, {c.dx, c.dy}), c.lado);
    }
}
