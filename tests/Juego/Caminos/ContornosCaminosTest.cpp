#include "Juego/Caminos/ContornosCaminos.h"
#include "utils/PoligonoAristas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

PoligonoAristas ContornoAristasPrueba(const std::vector<Vertice2D>& puntos) {
    PoligonoAristas c;
    c.SetNumVertices(int32_t(puntos.size()));
    for (size_t i = 0; i < puntos.size(); i++) c.GetVertices()[i] = {puntos[i].x, puntos[i].y};
    c.CalculaAristas();
    return c;
}

// A square from (0, 0) to (10, 10) turning left.
const std::vector<Vertice2D> kCuadradoContornos = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

} // namespace

TEST(ContornosCaminos, CirculoContraContorno) {
    const PoligonoAristas c = ContornoAristasPrueba(kCuadradoContornos);
    // Wholly inside: nothing touches on the way, the final inside test finds it.
    EXPECT_EQ(ContornoIntersectaCirculo(5, 5, 1, c), 1);
    // The code: 4 when the edge from a vertex meets the circle ahead of it, 5 when the circle also
    // lies behind the vertex, plus 2 when it reaches past the edge's far end.
    struct Caso {
        float x, y, radio;
        int32_t codigo;
    } casos[] = {
        {-3, -4, 5, 5},    // the vertex (0, 0) lies on the circle, which the edge's line crosses
        {5, -1, 2, 4},     // crosses the bottom edge between its ends
        {5, 5, 100, 7},    // holds the whole square
        {50, 50, 3, 0},    // far away
        {-3, -4, 4.9f, 0}, // just short of the vertex
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.x * 1000 + k.y);
        EXPECT_EQ(ContornoIntersectaCirculo(k.x, k.y, k.radio, c), k.codigo);
    }
    // A vertex on the circle whose edge only grazes it (a tangent): the vertex test gives 1.
    const PoligonoAristas triangulo = ContornoAristasPrueba({{0, 0}, {10, 0}, {0, 10}});
    EXPECT_EQ(ContornoIntersectaCirculo(-1, 0, 1, triangulo), 1);
}

TEST(ContornosCaminos, RectanguloEnteroContraContorno) {
    struct Caso {
        int32_t x, y, ancho, alto;
        bool toca;
    } casos[] = {
        {2, 2, 3, 3, true},      // inside the square: its minimum corner left of every edge
        {8, 8, 5, 5, true},      // holds a vertex
        {-2, 3, 4, 2, true},     // crosses the left edge
        {100, -2, 5, 4, true},   // far east, but the bottom edge's line passes through it
        {-2, 200, 4, 2, true},   // far north, on the left edge's line
        {100, 100, 5, 5, false}, // off every line
        {-20, -20, 5, 5, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.x * 1000 + k.y);
        EXPECT_EQ(RectanguloEnContorno(k.x, k.y, k.ancho, k.alto, kCuadradoContornos.data(), 4), k.toca);
    }
    // The same square turning right, as the volumes' screen silhouettes do: inside it is inside,
    // and a rectangle beside it off every line stays out.
    const std::vector<Vertice2D> derecha(kCuadradoContornos.rbegin(), kCuadradoContornos.rend());
    EXPECT_TRUE(RectanguloEnContorno(2, 2, 3, 3, derecha.data(), 4));
    EXPECT_FALSE(RectanguloEnContorno(100, 100, 5, 5, derecha.data(), 4));
    EXPECT_FALSE(RectanguloEnContorno(-20, -20, 5, 5, derecha.data(), 4));
    EXPECT_FALSE(RectanguloEnContorno(2, 2, 3, 3, nullptr, 4));
    EXPECT_FALSE(RectanguloEnContorno(2, 2, 3, 3, kCuadradoContornos.data(), 0));
    // Extreme corners are summed as floats, never overflowing.
    EXPECT_FALSE(RectanguloEnContorno(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, kCuadradoContornos.data(), 4));
}

TEST(ContornosCaminos, DireccionContraEsquinaDeCaja) {
    struct Caso {
        Vertice2D v, d;
        int32_t lado;
    } casos[] = {
        {{0, -5}, {1, 0}, 4}, // box wholly above the line through v
        {{0, 50}, {1, 0}, 4}, // box wholly below it
    };
    const Vertice2D a{10, 10}, b{20, 20};
    for (const Caso& k : casos) EXPECT_EQ(ClasificaDireccionEsquina(a, b, k.v, k.d), k.lado);
}
