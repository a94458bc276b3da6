// Collision volumes: loading, placement caches, pairwise and ray tests, distances, separation and
// the save of every kind.
#include "Juego/Geometria/GeometriaSegmentos.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/Punto.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Takes the cylinder, point and polygon volumes from loading through geometry to saving, on nodes
// that the fixture parses from text. A volume holds its shape around its owner's origin, and the
// static calls of VolColision receive the position, and the angle where it matters, next to the
// volume, so one object can be tried in several places. Angles are 32-bit with 2^32 as a full
// turn, and distances come back squared. Load and Serializa answer 0 on success and 1 on failure;
// Serializa writes with 1 and reads with 0.
class Volumenes : public PruebaNodosMsb {};

// A square of side 2a centred on the owner, clockwise.
void Cuadrado(Poligono& p, float a, float altura = 10) {
    // Vertex 0 is (-a, -a), which the cache test below relies on. The order is already clockwise,
    // so it is kept and not reversed.
    const Vertice2D v[4] = {{-a, -a}, {-a, a}, {a, a}, {a, -a}};
    ASSERT_EQ(p.SetContorno(altura, 4, v), 0);
}

std::vector<uint8_t> Guarda(VolColision& v, int* r) {
    StreamGrabacionEscritura w(64, 64);
    *r = v.Serializa(1, &w);
    return BytesEscritos(w);
}

} // namespace

TEST_F(Volumenes, CargaDeCadaClase) {
    ColisionCilindro c;
    EXPECT_EQ(c.Load(Nodo("[ .RADIO 12 .ALTURA 30 ]")), 0);
    EXPECT_TRUE(c.IsValido());
    EXPECT_EQ(c.tipo, VolColision::kCilindro);
    EXPECT_FLOAT_EQ(c.GetRadio2(), 144);
    EXPECT_EQ(c.Load(Nodo("[ .ALTURA 30 ]")), 1);
    EXPECT_FALSE(c.IsValido());
    EXPECT_EQ(c.Load(Nodo("[ .RADIO 12 ]")), 1);
    Punto p;
    EXPECT_EQ(p.Load(Nodo("[ .ALTURA 3 ]")), 0);
    EXPECT_EQ(p.tipo, VolColision::kPunto);
    EXPECT_EQ(p.Load(Nodo("[ .X 3 ]")), 1);

    Poligono sinVertices;
    // Load accepts a height without vertices, yet such a polygon cannot be saved and does not
    // count as valid.
    EXPECT_EQ(sinVertices.Load(Nodo("[ .ALTURA 3 ]")), 0);
    int r = 0;
    Guarda(sinVertices, &r);
    EXPECT_EQ(r, 1); // nothing to save
    EXPECT_FALSE(sinVertices.IsValido());

    // Made by name through the registry.
    VolColision* v = RegistroFormas::Create("Poligono");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Load(Nodo("[ .ALTURA 4 .VERTICES ( ( 0 0 ) ( 0 10 ) ( 10 0 ) ) ]")), 0);
    EXPECT_EQ(v->tipo, VolColision::kPoligono);
    RegistroFormas::Destruye(v);
}

TEST_F(Volumenes, PoligonoSeOrdenaEnSentidoHorarioYMarcaLosVerticesInvertidos) {
    // Counter-clockwise: loaded reversed, so index 0 of the data is vertex 3.
    Poligono p;
    ASSERT_EQ(p.Load(Nodo("[ .ALTURA 5 .VERTICES ( ( 0 0 ) ( 10 0 ) ( 10 10 ) ( 0 10 ) ) "
                          ".VERTICES_CLOCKWISE_NOARRASCAR ( 0 ) .VERTICES_ANTICLOCKWISE_NOARRASCAR ( 1 ) ]")),
              0);
    ASSERT_EQ(p.contorno.GetNumVertices(), 4);
    EXPECT_LT(p.contorno.GetOrientacion(), 0);
    // Data index i becomes 3 - i. The clockwise list blocks PuedeArrastrarSentido, so its 0 shows
    // at vertex 3; the anticlockwise list blocks PuedeArrastrar, so its 1 shows at vertex 2.
    // Reversing the outline moves the marks but does not swap the two lists.
    EXPECT_FALSE(p.PuedeArrastrarSentido(3));
    EXPECT_TRUE(p.PuedeArrastrar(3));
    EXPECT_FALSE(p.PuedeArrastrar(2));
    EXPECT_TRUE(p.PuedeArrastrarSentido(0));
    EXPECT_FALSE(p.PuedeArrastrar(4)); // past the outline

    // Already clockwise: the indices stand as given.
    Poligono h;
    ASSERT_EQ(h.Load(Nodo("[ .ALTURA 5 .VERTICES ( ( 0 0 ) ( 0 10 ) ( 10 10 ) ( 10 0 ) ) "
                          ".VERTICES_CLOCKWISE_NOARRASCAR ( 0 ) ]")),
              0);
    EXPECT_FALSE(h.PuedeArrastrarSentido(0));
    EXPECT_TRUE(h.PuedeArrastrarSentido(3));
}

TEST_F(Volumenes, PoligonoRechazaContornosMalos) {
    // The last two name a mark outside the three vertices, 3 and -1. Their triangle is good, so it
    // is the mark alone that makes the load fail.
    const char* casos[] = {
        "[ .VERTICES ( ( 0 0 ) ( 0 10 ) ( 10 0 ) ) ]",                                         // no height
        "[ .ALTURA 1 .VERTICES ( ( 0 0 ) ( 20 0 ) ( 20 10 ) ( 10 10 ) ( 10 20 ) ( 0 20 ) ) ]", // L shape
        "[ .ALTURA 1 .VERTICES ( ( 0 0 ) ( 10 0 ) ( 20 0 ) ) ]",                               // no area
        "[ .ALTURA 1 .VERTICES ( ( 0 0 ) ( 0 10 ) ( 10 0 ) ) .VERTICES_CLOCKWISE_NOARRASCAR ( 3 ) ]",
        "[ .ALTURA 1 .VERTICES ( ( 0 0 ) ( 0 10 ) ( 10 0 ) ) .VERTICES_ANTICLOCKWISE_NOARRASCAR ( -1 ) ]",
    };
    for (const char* c : casos) {
        SCOPED_TRACE(c);
        Poligono p;
        EXPECT_EQ(p.Load(Nodo(c)), 1);
        EXPECT_FALSE(p.IsValido());
        EXPECT_TRUE(p.marcasArrastre.empty());
    }
}

TEST_F(Volumenes, ContornoColocadoSeCacheaHastaQueCambiaAlgo) {
    Poligono p;
    Cuadrado(p, 5);
    const float pos[3] = {100, 50, 0};
    // Returns a reference to the cached outline, which is rebuilt when the placement differs from
    // the last one or contornoSucio is set.
    const PoligonoAristas& a = p.GetContornoMundo(pos, 0x40000000u); // a quarter turn
    ASSERT_EQ(a.GetNumVertices(), 4);
    // (-5, -5) turned a quarter is (5, -5).
    EXPECT_NEAR(a.GetVertices()[0].x, 105, 1e-4);
    EXPECT_NEAR(a.GetVertices()[0].y, 45, 1e-4);
    EXPECT_TRUE(a.IsInside(100, 50));

    // The same placement is the cache as it is: an edited vertex does not show until marked stale.
    p.SetVertice(0, {-50, -50});
    EXPECT_NEAR(p.GetContornoMundo(pos, 0x40000000u).GetVertices()[0].x, 105, 1e-4);
    EXPECT_NEAR(p.GetRadio(), std::sqrt(5000.0f), 1e-3); // the radius follows at once
    // Only z changed: rebuilt.
    const float masAlto[3] = {100, 50, 1};
    // The rebuild picks up the edit: (-50, -50) turned a quarter is (50, -50), so x is 100 + 50 =
    // 150. z counts as part of the placement although the outline is flat.
    EXPECT_NEAR(p.GetContornoMundo(masAlto, 0x40000000u).GetVertices()[0].x, 150, 1e-3);
    p.SetVertice(0, {-5, -5});
    // The placement is the same as in the call before, so without this flag the cache would still
    // answer 150.
    p.contornoSucio = 1;
    EXPECT_NEAR(p.GetContornoMundo(masAlto, 0x40000000u).GetVertices()[0].x, 105, 1e-4);
}

TEST_F(Volumenes, PruebasPorParejas) {
    ColisionCilindro a, b;
    a.Set(10, 5);
    b.Set(10, 5);
    Punto pt;
    ASSERT_EQ(pt.Load(Nodo("[ .ALTURA 0 ]")), 0);
    Poligono q;
    Cuadrado(q, 5);
    const float o[3] = {0, 0, 0};
    // Radii 5 and 5 touch at distance 10, and touching counts. Heights run up from the position,
    // so z 10 puts the range 10 to 20 right on top of 0 to 10. With the square at x 9.9, its near
    // side is 4.9 from the axis. At (8.6, 8.6) its nearest corner is (3.6, 3.6), about 5.09 away,
    // so it misses although each coordinate alone is within 5.
    struct Caso {
        const char* nombre;
        VolColision* b;
        float x, y, z;
        bool toca;
    } casos[] = {
        {"cilindros que se tocan", &b, 10, 0, 0, true},
        {"cilindros separados", &b, 10.01f, 0, 0, false},
        {"rangos verticales que solo se tocan", &b, 0, 0, 10, true},
        {"un punto por encima", &b, 0, 0, 11, false},
        {"cilindro y punto en el borde", &pt, 5, 0, 0, true},
        {"cilindro y punto fuera", &pt, 5.01f, 0, 0, false},
        {"cilindro y cuadrado", &q, 9.9f, 0, 0, true},
        {"cilindro y cuadrado lejos", &q, 10.1f, 0, 0, false},
        {"cilindro y esquina del cuadrado", &q, 8.6f, 8.6f, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const float p[3] = {c.x, c.y, c.z};
        EXPECT_EQ(VolColision::Intersecta(&a, o, 0, c.b, p, 0), c.toca);
        EXPECT_EQ(VolColision::Intersecta(c.b, p, 0, &a, o, 0), c.toca);
    }
    // Two points touch within 4 units.
    Punto p2;
    ASSERT_EQ(p2.Load(Nodo("[ .ALTURA 0 ]")), 0);
    const float a4[3] = {4, 0, 0}, a401[3] = {4.01f, 0, 0};
    EXPECT_TRUE(VolColision::Intersecta(&pt, o, 0, &p2, a4, 0));
    EXPECT_FALSE(VolColision::Intersecta(&pt, o, 0, &p2, a401, 0));
    const float c4[2] = {0, 4}, c401[2] = {0, 4.01f};
    EXPECT_TRUE(VolColision::ContienePunto(c4, &pt, o, 0));
    EXPECT_FALSE(VolColision::ContienePunto(c401, &pt, o, 0));
    // Polygons against polygons, turned.
    Poligono r;
    Cuadrado(r, 5);
    const float cerca[3] = {12, 0, 0};
    // Unturned, the near side of r is at 12 - 5 = 7, clear of q's side at 5. 0x20000000 is an
    // eighth of a turn and brings a corner to about 4.93 instead.
    EXPECT_FALSE(VolColision::Intersecta(&q, o, 0, &r, cerca, 0));
    EXPECT_TRUE(VolColision::Intersecta(&q, o, 0, &r, cerca, 0x20000000u)); // the diamond reaches 12 - 7.07
    const float dentro[2] = {4, 4}, fuera[2] = {4, 6};
    EXPECT_TRUE(VolColision::ContienePunto(dentro, &q, o, 0));
    EXPECT_FALSE(VolColision::ContienePunto(fuera, &q, o, 0));
    const float centro[2] = {8, 0};
    EXPECT_TRUE(VolColision::IntersectaCirculo(centro, 3.1f, &q, o, 0));
    EXPECT_FALSE(VolColision::IntersectaCirculo(centro, 2.9f, &q, o, 0));
    // The circle spans x 0 to 2 and crosses no side, so a test against the sides alone would miss
    // it.
    const float encerrado[2] = {1, 0};
    EXPECT_TRUE(VolColision::IntersectaCirculo(encerrado, 1, &q, o, 0)); // wholly inside
}

TEST_F(Volumenes, RayoContraCilindroYPoligono) {
    ColisionCilindro c;
    c.Set(10, 5);
    const float pos[3] = {0, 0, 0};
    struct Caso {
        const char* nombre;
        float ox, oy, dx, dy;
        // 0 is a miss, 1 a ray that enters and ends inside, 2 one that passes through, 3 one that
        // starts and ends inside.
        int32_t codigo;
        // Crossings as fractions of d, not limited to 0 to 1. From -10 with length 20 the circle's
        // edges at -5 and 5 are met at 0.25 and 0.75; from -1 with length 2 they are at -2 and 3.
        float t0, t1;
    } casos[] = {
        {"atraviesa", -10, 0, 20, 0, 2, 0.25f, 0.75f}, {"termina dentro", -10, 0, 10, 0, 1, 0.5f, 1.5f},
        {"todo dentro", -1, 0, 2, 0, 3, -2, 3},        {"pasa de largo", -10, 6, 20, 0, 0, 0, 0},
        {"sin longitud dentro", 1, 1, 0, 0, 3, 0, 0},  {"sin longitud fuera", 6, 0, 0, 0, 0, 0, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        float o[2] = {k.ox, k.oy}, d[2] = {k.dx, k.dy}, t[2] = {0, 0};
        ASSERT_EQ(VolColision::IntersectaRayo(o, d, &c, pos, 0, t), k.codigo);
        if (k.codigo == 2 || k.codigo == 1 || (k.codigo == 3 && (k.dx != 0 || k.dy != 0))) {
            EXPECT_NEAR(t[0], k.t0, 1e-5);
            EXPECT_NEAR(t[1], k.t1, 1e-5);
        }
    }
    Poligono q;
    Cuadrado(q, 5);
    float o[2] = {-10, 0}, d[2] = {20, 0}, t[2] = {0, 0};
    DetalleCorteRayo detalle;
    ASSERT_EQ(VolColision::IntersectaRayo(o, d, &q, pos, 0, t, &detalle), 2);
    // The order of a polygon's two fractions is left open here, so the smaller and the larger are
    // compared.
    EXPECT_FLOAT_EQ(std::fmin(t[0], t[1]), 0.25f);
    EXPECT_FLOAT_EQ(std::fmax(t[0], t[1]), 0.75f);
    EXPECT_NEAR(detalle.parametro[0], 0.5f, 1e-6);
    float d2[2] = {10, 0};
    EXPECT_EQ(VolColision::IntersectaRayo(o, d2, &q, pos, 0, t), 1);
}

TEST_F(Volumenes, PuntoExtremoYNormalDeContacto) {
    ColisionCilindro c;
    c.Set(10, 5);
    float out[3] = {9, 9, 9};
    uint32_t ang = 0;
    const float este[2] = {3, 0};
    VolColision::GetPuntoExtremo(&c, este, out, &ang, 1);
    EXPECT_FLOAT_EQ(out[0], 6);
    EXPECT_FLOAT_EQ(out[1], 0);
    EXPECT_EQ(ang, 0x80000000u);
    Poligono q;
    Cuadrado(q, 5);
    VolColision::GetPuntoExtremo(&q, este, out, &ang, 1);
    EXPECT_NEAR(out[0], 6, 1e-5);
    EXPECT_NEAR(out[1], 0, 1e-5);
    // Toward a corner the crossing is clamped to the vertex.
    const float diagonal[2] = {1, 1};
    VolColision::GetPuntoExtremo(&q, diagonal, out, &ang, 0);
    EXPECT_NEAR(out[0], 5, 1e-4);
    EXPECT_NEAR(out[1], 5, 1e-4);

    const float p[2] = {2, 9};
    // The nearest point of the outline is straight below on the top side, (2, 5); a line to the
    // centre would cross that side at about x 1.11 instead.
    VolColision::GetNormalContacto(&q, p, out, &ang, 0);
    EXPECT_NEAR(out[0], 2, 1e-5);
    EXPECT_NEAR(out[1], 5, 1e-5);
    VolColision::GetNormalContacto(&c, p, out, &ang, 0);
    EXPECT_NEAR(out[0] * out[0] + out[1] * out[1], 25, 1e-3);
}

TEST_F(Volumenes, DistanciasEntreVolumenes) {
    ColisionCilindro a, b;
    a.Set(10, 10);
    b.Set(10, 10);
    Punto p;
    ASSERT_EQ(p.Load(Nodo("[ .ALTURA 0 ]")), 0);
    const float o[3] = {0, 0, 0}, x15[3] = {15, 0, 0}, x25[3] = {25, 0, 0}, alto[3] = {25, 0, 13};
    // Measured from surface to surface, so overlapping circles give 0. At 25 the gap is 25 - 10 -
    // 10 = 5; raising b to z 13 over a height of 10 adds a vertical gap of 3, squared to 9.
    EXPECT_FLOAT_EQ(VolColision::DistanciaEntreCilindros2(&a, o, &b, x15), 0);
    EXPECT_FLOAT_EQ(VolColision::DistanciaEntreCilindros2(&a, o, &b, x25), 25);
    EXPECT_FLOAT_EQ(VolColision::DistanciaEntreCilindros2(&a, o, &b, alto), 25 + 9);
    EXPECT_FLOAT_EQ(VolColision::DistanciaCilindroPunto2(&a, o, &p, o), 0);
    EXPECT_FLOAT_EQ(VolColision::DistanciaCilindroPunto2(&a, o, &p, x15), 25);
    Poligono q;
    Cuadrado(q, 5);
    // Beside the square the gap is 25 - 5 - 10 = 10. Off the corner the offset (9, 12) is 15 long,
    // which leaves 5 beyond the radius and 25 when squared.
    const float lado[3] = {25, 0, 0}, esquina[3] = {5 + 9, 5 + 12, 0};
    EXPECT_NEAR(VolColision::DistanciaPoligono2(&a, lado, &q, o, 0), 100, 1e-3);
    EXPECT_NEAR(VolColision::DistanciaPoligono2(&a, esquina, &q, o, 0), 25, 1e-2); // 5 beyond the radius
    EXPECT_FLOAT_EQ(VolColision::DistanciaPoligono2(&a, o, &q, o, 0), 0);
}

TEST_F(Volumenes, SegmentosBloqueadosPorVolumenes) {
    ColisionCilindro c;
    c.Set(10, 5); // from z 0 to 10
    const float pos[3] = {0, 0, 0};
    // The rising segment is over the circle from x -5 to 5, where its z goes from 0 to 20, so it
    // meets the range 0 to 10 before it passes the top. The vertical ones have no length in the
    // plane; they block only if their point lies in the circle and the heights overlap.
    struct Caso {
        const char* nombre;
        float o[3], e[3];
        bool bloquea;
    } casos[] = {
        {"a media altura", {-20, 0, 5}, {20, 0, 5}, true},
        {"entra por debajo y sale dentro", {-10, 0, -10}, {10, 0, 30}, true},
        {"todo por encima", {-20, 0, 11}, {20, 0, 11}, false},
        {"de lado", {-20, 6, 5}, {20, 6, 5}, false},
        {"vertical dentro", {1, 1, 5}, {1, 1, 50}, true},
        {"vertical fuera", {6, 0, 5}, {6, 0, 50}, false},
    };
    Poligono q;
    Cuadrado(q, 5);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        EXPECT_EQ(VolColision::BloqueaSegmento(k.o, k.e, &c, pos, 0), k.bloquea);
    }
    const float o[3] = {-20, 0, 5}, e[3] = {20, 0, 5}, encima[3] = {20, 0, 15}, oe[3] = {-20, 0, 15};
    EXPECT_TRUE(VolColision::BloqueaSegmento(o, e, &q, pos, 0));
    EXPECT_FALSE(VolColision::BloqueaSegmento(oe, encima, &q, pos, 0));
}

TEST_F(Volumenes, VectorDeSeparacion) {
    ColisionCilindro c;
    c.Set(10, 5);
    const float pos[3] = {0, 0, 0};
    float v[2] = {9, 9};
    // Anywhere inside the circle, not only within the square root of its radius.
    const float cerca[2] = {4, 0};
    VolColision::VectorSeparacion(v, cerca, 0, &c, pos, 0, 0);
    // For the cylinder the vector is 5 long, the radius with both margins at 0, and goes from the
    // point toward the axis; for the square below it goes outward.
    EXPECT_FLOAT_EQ(v[0], -5);
    EXPECT_FLOAT_EQ(v[1], 0);
    const float fuera[2] = {6, 0};
    VolColision::VectorSeparacion(v, fuera, 0, &c, pos, 0, 0);
    EXPECT_FLOAT_EQ(v[0], 0);

    Poligono q;
    Cuadrado(q, 5);
    const float dentro[2] = {4, 0}, lejos[2] = {6, 0};
    VolColision::VectorSeparacion(v, dentro, 1, &q, pos, 0, 2);
    EXPECT_NEAR(v[0], 4, 1e-5); // 1 to the edge plus a + b
    EXPECT_NEAR(v[1], 0, 1e-5);
    // The point is 1 outside and the margins add up to 3, yet there is no push: they lengthen the
    // vector but do not widen the area that causes one.
    VolColision::VectorSeparacion(v, lejos, 1, &q, pos, 0, 2);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
}

TEST(GeometriaSegmentos, PuntosLateralesYCirculos) {
    const float s[2] = {0, 0}, d[2] = {10, 0};
    float a[3], b[3];
    const float fuera[3] = {5, 3, 7};
    // The point is 3 off the line, so the results lie at 3 - 2 = 1 and 3 + 2 = 5. The z of the
    // point is carried over.
    ASSERT_TRUE(PuntosLaterales(fuera, 2, s, d, a, b));
    EXPECT_FLOAT_EQ(a[1], 1); // toward the segment first
    EXPECT_FLOAT_EQ(b[1], 5);
    EXPECT_FLOAT_EQ(a[2], 7);
    // On the line: the perpendicular, never along the segment.
    const float enLinea[3] = {5, 0, 0};
    ASSERT_TRUE(PuntosLaterales(enLinea, 2, s, d, a, b));
    EXPECT_FLOAT_EQ(a[0], 5);
    EXPECT_FLOAT_EQ(std::fabs(a[1]), 2);
    EXPECT_FLOAT_EQ(b[0], 5);
    const float detras[3] = {-1, 3, 0};
    EXPECT_FALSE(PuntosLaterales(detras, 2, s, d, a, b));
    EXPECT_TRUE(IntervalosSeSolapan(0, 2, 1, 3));
    // Ranges that only touch, here at 1, do not overlap, unlike the vertical ranges of two volumes
    // in PruebasPorParejas.
    EXPECT_FALSE(IntervalosSeSolapan(0, 1, 1, 3));
    const float c[2] = {0, 0}, p[2] = {3, 4};
    EXPECT_TRUE(PuntoEnCirculo(p, c, 25));
    EXPECT_FALSE(PuntoEnCirculo(p, c, 24.9f));
}

TEST_F(Volumenes, CadaClaseGuardaYCargaLosMismosBytes) {
    ColisionCilindro c;
    c.Set(30, 12);
    Punto p;
    ASSERT_EQ(p.Load(Nodo("[ .ALTURA 3 ]")), 0);
    Poligono q;
    ASSERT_EQ(q.Load(Nodo("[ .ALTURA 5 .VERTICES ( ( 0 0 ) ( 10 0 ) ( 10 10 ) ( 0 10 ) ) "
                          ".VERTICES_CLOCKWISE_NOARRASCAR ( 2 ) ]")),
              0);
    const float pos[3] = {40, 50, 1};
    // Fills the placed outline and the radius before saving, so the round trip also covers a
    // polygon that has been in use.
    q.GetContornoMundo(pos, 123456u);
    q.GetRadio();
    Poligono sinMarcas;
    Cuadrado(sinMarcas, 3);
    VolColision base;
    ASSERT_EQ(base.Load(Nodo("[ .ALTURA 2 ]")), 0);
    // Never loaded, so not valid; it must still save with 0 and come back as not valid.
    ColisionCilindro vacio;

    struct Caso {
        const char* nombre;
        VolColision* original;
        const char* clase;
    } casos[] = {{"Cilindro", &c, "Cilindro"},
                 {"Punto", &p, "Punto"},
                 {"Poligono", &q, "Poligono"},
                 {"sin marcas", &sinMarcas, "Poligono"},
                 {"invalido", &vacio, "Cilindro"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        int r = 1;
        std::vector<uint8_t> bytes = Guarda(*k.original, &r);
        ASSERT_EQ(r, 0);
        VolColision* copia = RegistroFormas::Create(k.clase);
        ASSERT_NE(copia, nullptr);
        auto lector = Lector(bytes);
        EXPECT_EQ(copia->Serializa(0, lector.get()), 0);
        EXPECT_EQ(copia->IsValido(), k.original->IsValido());
        std::vector<uint8_t> otra = Guarda(*copia, &r);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(otra, bytes);
        RegistroFormas::Destruye(copia);
    }
    // The base volume too.
    int r = 1;
    std::vector<uint8_t> bytes = Guarda(base, &r);
    VolColision otra;
    auto lector = Lector(bytes);
    EXPECT_EQ(otra.Serializa(0, lector.get()), 0);
    EXPECT_EQ(Guarda(otra, &r), bytes);

    // The loaded polygon has its placed outline at once.
    Poligono copia;
    bytes = Guarda(q, &r);
    lector = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, lector.get()), 0);
    // Checked before any call to GetContornoMundo on the copy, so the load itself must have built
    // the outline.
    EXPECT_EQ(copia.contornoMundo.GetNumVertices(), 4);
    EXPECT_FALSE(copia.PuedeArrastrarSentido(1)); // data index 2 of a reversed outline
}

TEST_F(Volumenes, GrabacionesDanadasNoSeCargan) {
    Poligono q;
    Cuadrado(q, 5);
    int r = 1;
    std::vector<uint8_t> bytes = Guarda(q, &r);
    ASSERT_EQ(r, 0);
    // Header: valid byte, kind, height; then the vertex count.
    std::vector<uint8_t> mucho = bytes;
    // The count sits at offset 9, after 1 + 4 + 4 header bytes. It becomes 268,435,456 vertices,
    // far more than the bytes that follow can hold.
    const uint32_t enorme = 0x10000000u;
    std::memcpy(&mucho[9], &enorme, 4);
    std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 5);
    std::vector<uint8_t> otraClase = bytes;
    // Changes the low byte of the four-byte kind. The rest is still a good polygon, so the kind
    // alone has to make the load fail.
    otraClase[1] = VolColision::kCilindro;
    const std::pair<const char*, std::vector<uint8_t>*> casos[] = {
        {"cuenta de vertices mayor que la grabacion", &mucho}, {"cortada", &corto}, {"de otra clase", &otraClase}};
    for (const auto& [nombre, datos] : casos) {
        SCOPED_TRACE(nombre);
        Poligono copia;
        auto lector = Lector(*datos);
        EXPECT_EQ(copia.Serializa(0, lector.get()), 1);
        EXPECT_FALSE(copia.IsValido());
    }
    // A cylinder refuses a polygon's bytes.
    ColisionCilindro c;
    auto lector = Lector(bytes);
    EXPECT_EQ(c.Serializa(0, lector.get()), 1);
}
