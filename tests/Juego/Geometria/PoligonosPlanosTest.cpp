// Flat outline records, the segment crossing test and the rectangle tests of the grid.
#include "Juego/Caminos/ContornosCaminos.h"
#include "utils/CruceSegmentos.h"
#include "utils/Poligono2D.h"
#include "utils/PoligonoAristas.h"
#include "Juego/Geometria/PoligonoLocal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Poligono2D Contorno(const std::vector<Vertice2D>& v) {
    Poligono2D p;
    // The count comes first because it provides the storage that GetVertices then points to.
    p.SetNumVertices(int32_t(v.size()));
    for (size_t i = 0; i < v.size(); i++) p.GetVertices()[i] = v[i];
    return p;
}

PoligonoAristas ConAristas(const std::vector<Vertice2D>& v) {
    PoligonoAristas p;
    p.SetNumVertices(int32_t(v.size()));
    for (size_t i = 0; i < v.size(); i++) p.GetVertices()[i].x = v[i].x, p.GetVertices()[i].y = v[i].y;
    // The edge lines are derived from the vertices, so this must come after they are filled in. It
    // may also drop repeated vertices, so the result can have fewer than v.
    p.CalculaAristas();
    return p;
}

// Listed counterclockwise with y up, which the orientation test relies on.
const std::vector<Vertice2D> kCuadrado = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

} // namespace

TEST(Poligono2D, DentroConUnVerticeALaAlturaDelPunto) {
    // A square with a vertex on its far side at the point's height: the ray crosses once.
    const std::vector<Vertice2D> cuadrado = {{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}};
    // A diamond whose top lies at the point's height to the right: the ray only touches it.
    const std::vector<Vertice2D> rombo = {{20, 5}, {18, 3}, {20, 1}, {22, 3}};
    // The crossings are counted along a ray towards +x. Of the points on the border, one on the
    // left side (0, 5) is inside and one on the right side (10, 5) is not, so two squares sharing
    // a side do not both claim it.
    struct Caso {
        const std::vector<Vertice2D>* v;
        float x, y;
        bool dentro;
    } casos[] = {{&cuadrado, 5, 5, true},  {&cuadrado, 5, 10.5f, false}, {&cuadrado, 12, 5, false},
                 {&rombo, 0, 5, false},    {&rombo, 20, 3, true},        {&rombo, 0, 3, false},
                 {&kCuadrado, 0, 5, true}, {&kCuadrado, 10, 5, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y);
        EXPECT_EQ(Contorno(*c.v).IsInside(c.x, c.y), c.dentro);
        // The three polygon classes must give the same answer for each case, including how they
        // treat the border.
        EXPECT_EQ(ConAristas(*c.v).IsInside(c.x, c.y), c.dentro);
        PoligonoLocal l;
        ASSERT_EQ(l.SetNumVertices(int32_t(c.v->size())), 0);
        for (size_t i = 0; i < c.v->size(); i++) l.GetVertices()[i] = (*c.v)[i];
        EXPECT_EQ(l.IsInside(c.x, c.y), c.dentro);
    }
    // The vertex the walk starts from and ends at, on the point's height.
    EXPECT_TRUE(Contorno({{10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}}).IsInside(5, 5));
    EXPECT_FALSE(Contorno({{20, 5}, {18, 3}, {20, 1}, {22, 3}}).IsInside(0, 5));
    EXPECT_FALSE(Poligono2D().IsInside(0, 0));
}

TEST(PoligonoAristas, CalculaAristasQuitaRepetidos) {
    // The last vertex repeats the first, as in an outline closed by hand. It is dropped because it
    // would make an edge of zero length, which has no line.
    PoligonoAristas q = ConAristas({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    EXPECT_EQ(q.GetNumVertices(), 3);
    PoligonoAristas d = ConAristas({{0, 0}, {10, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(d.GetNumVertices(), 3);
    // Two distinct points remain, too few for a polygon, so it is emptied and its storage given
    // up.
    PoligonoAristas t = ConAristas({{0, 0}, {10, 0}, {10, 0}});
    EXPECT_EQ(t.GetNumVertices(), 0);
    EXPECT_EQ(t.GetVertices(), nullptr);
    // Each vertex carries the line of its edge: a x + b y + c = 0 at both ends.
    const VerticeArista* v = q.GetVertices();
    for (int32_t i = 0; i < q.GetNumVertices(); i++) {
        const VerticeArista& p = v[i];
        // The modulo pairs the last vertex with the first, so the closing edge is checked as well.
        const VerticeArista& n = v[(i + 1) % q.GetNumVertices()];
        EXPECT_FLOAT_EQ(p.a * p.x + p.b * p.y + p.c, 0);
        EXPECT_FLOAT_EQ(p.a * n.x + p.b * n.y + p.c, 0);
    }
    EXPECT_EQ(PoligonoAristas().SetNumVertices(0), 1);
}

TEST(PoligonoAristas, SeparadosEIntersecta) {
    PoligonoAristas a = ConAristas(kCuadrado);
    PoligonoAristas dentro = ConAristas({{2, 2}, {4, 2}, {3, 4}});
    // A strip from y = -5 to 15 passes right through the square. Testing vertices alone would miss
    // it, so the edges must be compared too.
    PoligonoAristas cruza = ConAristas({{5, -5}, {6, -5}, {6, 15}, {5, 15}}); // no vertex inside either
    PoligonoAristas lejos = ConAristas({{20, 0}, {30, 0}, {30, 10}});
    PoligonoAristas vacio;
    EXPECT_TRUE(a.Intersecta(dentro));
    EXPECT_TRUE(dentro.Intersecta(a));
    // Separados looks at whether the edges cross, not at overlap: the inner triangle touches no
    // side, so this holds even though Intersecta is true for the same pair.
    EXPECT_TRUE(a.Separados(dentro));
    EXPECT_TRUE(a.Intersecta(cruza));
    EXPECT_FALSE(a.Separados(cruza));
    EXPECT_FALSE(a.Intersecta(lejos));
    EXPECT_FALSE(a.Intersecta(vacio));
    // An empty polygon has no edge that could cross, which makes it separate from anything and
    // intersecting nothing.
    EXPECT_TRUE(vacio.Separados(a));
}

TEST(Poligono2D, OrientaSoloConvexos) {
    Poligono2D ccw = Contorno(kCuadrado);
    // True means the polygon now has the wanted turn, whether it had to be reversed or not.
    EXPECT_TRUE(ccw.OrientaInversa());
    EXPECT_FLOAT_EQ(ccw.GetVertices()[0].y, 10); // reversed: (0,10) (10,10) (10,0) (0,0)
    EXPECT_FLOAT_EQ(ccw.GetVertices()[1].x, 10);
    EXPECT_FLOAT_EQ(ccw.GetVertices()[1].y, 10);
    EXPECT_TRUE(ccw.OrientaInversa()); // already clockwise: kept
    EXPECT_FLOAT_EQ(ccw.GetVertices()[0].y, 10);
    EXPECT_TRUE(ccw.Orienta());
    EXPECT_FLOAT_EQ(ccw.GetVertices()[0].y, 0);
    EXPECT_FLOAT_EQ(ccw.GetVertices()[1].y, 0);
    // The corner at (10, 10) turns the other way from the rest, so there is no single turn to go
    // by. Both calls refuse and leave the order as it was.
    Poligono2D ele = Contorno({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
    EXPECT_FALSE(ele.OrientaInversa());
    EXPECT_FALSE(ele.Orienta());
    EXPECT_FLOAT_EQ(ele.GetVertices()[1].x, 20); // unchanged
    // Three points on one line have no turn at all, which is refused too. In the last case below,
    // (5, 0) is also on a line, but the other corners settle the turn.
    Poligono2D plano = Contorno({{0, 0}, {5, 0}, {10, 0}});
    EXPECT_FALSE(plano.Orienta());
    // A vertex on an edge's line agrees with either turn.
    EXPECT_TRUE(Contorno({{0, 0}, {5, 0}, {10, 0}, {10, 10}}).Orienta());
}

TEST(Poligono2D, Transforma) {
    Poligono2D a = Contorno({{1, 0}, {0, 1}});
    // The target is given the same number of vertices beforehand, as the results are written into
    // it.
    Poligono2D b = Contorno({{0, 0}, {0, 0}});
    a.Transforma(b, 10, 20, 0x40000000); // a quarter turn
    // The turn comes before the offset: (1, 0) turns to (0, 1), and adding (10, 20) gives (10,
    // 21).
    EXPECT_NEAR(b.GetVertices()[0].x, 10, 1e-5);
    EXPECT_NEAR(b.GetVertices()[0].y, 21, 1e-5);
    EXPECT_NEAR(b.GetVertices()[1].x, 11, 1e-5);
    EXPECT_NEAR(b.GetVertices()[1].y, 20, 1e-5);
}

TEST(PoligonoLocal, VeintiunVerticesVanAlMonticulo) {
    PoligonoLocal p;
    EXPECT_EQ(p.SetNumVertices(0), 1);
    // Up to 20 vertices fit inside the object and 21 need the heap. A smaller count afterwards
    // returns to the inner storage, so vertex pointers taken earlier must not be kept across a
    // resize.
    EXPECT_EQ(p.SetNumVertices(21), 0);
    EXPECT_TRUE(p.IsEnMonticulo());
    EXPECT_EQ(p.SetNumVertices(5), 0);
    EXPECT_FALSE(p.IsEnMonticulo());
    EXPECT_EQ(p.GetNumVertices(), 5);
    EXPECT_EQ(p.SetNumVertices(20), 0);
    EXPECT_FALSE(p.IsEnMonticulo());
}

TEST(CruzaSegmentos, CasosDelCruce) {
    // s and t are the fractions along the first and the second segment. The start of a segment
    // belongs to it and the end does not, so a path through a shared vertex is not counted twice.
    // Overlapping collinear segments give no crossing. In the last case the lines meet at (5, 5),
    // which is s = 1.25 and past the end.
    struct Caso {
        const char* que;
        Vertice2D p0, p1, q0, q1;
        bool cruza;
        float s, t;
    } casos[] = {
        {"an X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, 0.5f, 0.5f},
        {"either direction", {10, 10}, {0, 0}, {0, 10}, {10, 0}, true, 0.5f, 0.5f},
        {"at the start of both", {0, 0}, {10, 0}, {0, 0}, {0, 10}, true, 0, 0},
        {"at the end of the first", {0, 0}, {10, 0}, {10, -5}, {10, 5}, false, 0, 0},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, 0, 0},
        {"collinear", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false, 0, 0},
        {"short of each other", {0, 0}, {4, 4}, {0, 10}, {10, 0}, false, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        float s = -1, t = -1;
        EXPECT_EQ(CruzaSegmentos(c.p0, c.p1, c.q0, c.q1, &s, &t), c.cruza);
        // The fractions are compared only for a crossing, as there is no meeting point to describe
        // otherwise.
        if (c.cruza) {
            EXPECT_FLOAT_EQ(s, c.s);
            EXPECT_FLOAT_EQ(t, c.t);
        }
    }
}

TEST(ContornosCaminos, RectanguloToca) {
    const Vertice2D mn{0, 0}, mx{64, 64};
    // This outline surrounds the rectangle, so no sides cross and no outline vertex is within it.
    // It is found by testing the rectangle against the outline.
    const std::vector<Vertice2D> grande = {{-100, -100}, {200, -100}, {200, 200}, {-100, 200}};
    const std::vector<Vertice2D> pasa = {{-10, 30}, {100, 30}, {100, 40}, {-10, 40}};
    const std::vector<Vertice2D> lejos = {{100, 100}, {120, 100}, {110, 120}};
    const std::vector<Vertice2D> esquina = {{64, 64}, {90, 64}, {90, 90}};
    EXPECT_TRUE(RectanguloTocaContorno(mn, mx, grande.data(), 4)); // the rectangle inside
    EXPECT_TRUE(RectanguloTocaContorno(mn, mx, pasa.data(), 4));   // edges cross its sides
    EXPECT_FALSE(RectanguloTocaContorno(mn, mx, lejos.data(), 3));
    EXPECT_TRUE(RectanguloTocaContorno(mn, mx, esquina.data(), 3)); // a vertex on its corner
    // With no vertices the pointer may be null, and the answer is that nothing is touched.
    EXPECT_FALSE(RectanguloTocaContorno(mn, mx, nullptr, 0));
    // Both ends are outside, so the crossing of the sides decides. The next segment is the
    // opposite case: it lies wholly inside and crosses none.
    EXPECT_TRUE(RectanguloTocaSegmento(mn, mx, {-10, 32}, {80, 32}));
    EXPECT_TRUE(RectanguloTocaSegmento(mn, mx, {10, 10}, {20, 20}));
    // The segment passes over the top: its lowest point is y = 70, above the rectangle's 64.
    EXPECT_FALSE(RectanguloTocaSegmento(mn, mx, {-10, 80}, {80, 70}));
}
