// Footprints and depth order: projection of cylinders and prisms, the pairwise order over a table
// of footprint pairs, the classification of points and the grouped sort of a list.
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEOrdenObjetos.h"
#include "EngineGrafico/GEParteObjeto.h"
#include "EngineGrafico/GEVolumenObjeto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// Seen from straight above with no turn: x' = x, y' = y, screen y = -y.
struct Vista {
    GEProyeccion p;
    VistaDibujo v;
    explicit Vista(uint32_t inclinacion = ANGULO_90) {
        p.InitPunto(0, inclinacion, Vec2{});
        v = VistaDibujo{0, inclinacion, &p};
    }
};

// A footprint of a cylinder or of a prism from (x, y) corners, through the volume's projection.
std::unique_ptr<GEParteObjeto> Punto(float x, float y, float z = 0.0f, float r = 2.0f, float h = 10.0f,
                                     int32_t sentido = 0) {
    Vista vista;
    GEVolumenObjeto v;
    v.SetCilindro(r, h);
    v.SetSentido(sentido);
    auto p = std::make_unique<GEParteObjeto>();
    EXPECT_EQ(v.Proyecta(*p, vista.v, Vec3{x, y, z}, 0), 0);
    return p;
}
std::unique_ptr<GEParteObjeto> Prisma(std::vector<Vec2> esquinas, float altura, const Plano* inclinado = nullptr) {
    Vista vista;
    GEVolumenObjeto v;
    Plano plano{0, 0, 1, -altura};
    EXPECT_EQ(v.SetPoligono(int32_t(esquinas.size()), inclinado ? inclinado : &plano), 0);
    for (size_t i = 0; i < esquinas.size(); i++) v.vertices[i] = esquinas[i];
    auto p = std::make_unique<GEParteObjeto>();
    EXPECT_EQ(v.Proyecta(*p, vista.v, Vec3{}, 0), 0);
    return p;
}
// Counter-clockwise on the ground, which leaves mark R clear; clockwise sets it.
std::vector<Vec2> Cuadrado(float x0, float y0, float x1, float y1, bool horario = false) {
    if (horario) return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

} // namespace

TEST(GEParteObjeto, ProyeccionDeCilindroYPrisma) {
    Vista vista(ANGULO_90 / 3 * 2); // 60 degrees: heights show
    GEVolumenObjeto c;
    c.SetCilindro(4.0f, 10.0f);
    c.SetSentido(-1);
    GEParteObjeto p;
    ASSERT_EQ(c.Proyecta(p, vista.v, Vec3{20.0f, 0.0f, 0.0f}, 0), 0);
    EXPECT_EQ(p.GetTipo(), GEParteObjeto::TIPO_PUNTO);
    EXPECT_TRUE(p.flags & GEParteObjeto::FLAG_R) << "points always carry mark R";
    EXPECT_TRUE(p.flags & GEParteObjeto::FLAG_SENTIDO_MENOS);
    EXPECT_EQ(p.rect.x, 16);
    EXPECT_EQ(p.rect.ancho, 8);
    // top = -r sin 60 - h cos 60 = -8.46, bottom = r sin 60 = 3.46.
    EXPECT_EQ(p.rect.y, -9);
    EXPECT_EQ(p.rect.alto, 13);
    EXPECT_EQ(p.contorno.GetNumVertices(), 4);
    // Outside the clip rectangle: 1; a zero radius is empty.
    GERectangulo lejos{100, 100, 10, 10};
    EXPECT_EQ(c.Proyecta(p, vista.v, Vec3{20.0f, 0.0f, 0.0f}, 0, &lejos), 1);
    c.SetCilindro(0.0f, 10.0f);
    EXPECT_EQ(c.Proyecta(p, vista.v, Vec3{}, 0), 1);

    auto q = Prisma(Cuadrado(0, 0, 10, 6), 5.0f);
    EXPECT_EQ(q->GetTipo(), GEParteObjeto::TIPO_POLIGONO);
    EXPECT_FALSE(q->flags & GEParteObjeto::FLAG_R);
    EXPECT_TRUE(Prisma(Cuadrado(0, 0, 10, 6, true), 5.0f)->flags & GEParteObjeto::FLAG_R);
    EXPECT_EQ(q->izquierdo[0], 0.0f);
    EXPECT_EQ(q->derecho[0], 10.0f);
    EXPECT_EQ(q->cima, 5.0f);
    // Edge lines are positive outside, whichever way the corners run.
    for (bool horario : {false, true}) {
        auto r = Prisma(Cuadrado(0, 0, 10, 6, horario), 5.0f);
        for (int32_t i = 0; i < r->n; i++) {
            const Vec3& l = r->vertices[size_t(i)];
            EXPECT_LT(l.x * 5.0f + l.y * 3.0f + l.z, 0.0f) << "the centre is inside every edge";
        }
    }
}

TEST(GEParteObjeto, ComparaSobreUnaTablaDePares) {
    auto Cerca = [] { return Punto(5, -5); };
    struct Caso {
        const char* que;
        std::unique_ptr<GEParteObjeto> p, q;
        int esperado;
    };
    Plano rampa{0.0f, -1.0f, 1.0f, -2.0f}; // top z = 2 + y
    std::vector<Caso> casos;
    casos.push_back({"farther point first", Punto(0, 10), Punto(0, 0), -1});
    casos.push_back({"nearer point after", Punto(0, 0), Punto(0, 10), 1});
    casos.push_back({"equal depth: the first asked wins", Punto(0, 0), Punto(50, 0), -1});
    casos.push_back({"equal depth, swapped", Punto(50, 0), Punto(0, 0), -1});
    casos.push_back({"overlapping, this marked +1", Punto(0, 10, 0, 2, 10, 1), Punto(1, 0, 0, 20), 1});
    casos.push_back({"overlapping, this marked -1", Punto(0, 0, 0, 2, 10, -1), Punto(1, 10, 0, 20), -1});
    casos.push_back({"overlapping, other marked +1", Punto(0, 0), Punto(1, 10, 0, 20, 10, 1), -1});
    casos.push_back({"overlapping, other marked -1", Punto(0, 10), Punto(1, 0, 0, 20, 10, -1), 1});
    casos.push_back({"marks apart: by depth", Punto(0, 0, 0, 2, 10, 1), Punto(100, 10), 1});
    casos.push_back({"point behind a block", Punto(5, 20), Prisma(Cuadrado(0, 0, 10, 10), 5), -1});
    casos.push_back({"point before a block", Cerca(), Prisma(Cuadrado(0, 0, 10, 10), 5), 1});
    casos.push_back({"point left, nearer than its corner", Punto(-5, -1), Prisma(Cuadrado(0, 0, 10, 10), 5), 1});
    casos.push_back({"point left, farther than its corner", Punto(-5, 5), Prisma(Cuadrado(0, 0, 10, 10), 5), -1});
    casos.push_back({"block before a point behind it", Prisma(Cuadrado(0, 0, 10, 10), 5), Punto(5, 20), 1});
    casos.push_back({"point inside a block: undecided", Punto(5, 5), Prisma(Cuadrado(0, 0, 10, 10), 50), 0});
    casos.push_back(
        {"block spanning a nearer one", Prisma(Cuadrado(0, 20, 10, 30), 5), Prisma(Cuadrado(2, 0, 8, 10), 5), -1});
    casos.push_back(
        {"nearer block inside the span", Prisma(Cuadrado(2, 0, 8, 10), 5), Prisma(Cuadrado(0, 20, 10, 30), 5), 1});
    casos.push_back({"block wholly left and farther", Prisma(Cuadrado(-20, 10, -10, 20), 5),
                     Prisma(Cuadrado(0, 0, 10, 10), 5), -1});
    casos.push_back(
        {"block partly right and farther", Prisma(Cuadrado(5, 20, 15, 30), 5), Prisma(Cuadrado(0, 0, 10, 10), 5), -1});
    casos.push_back(
        {"standing on a platform with mark R", Prisma(Cuadrado(0, 0, 10, 10, true), 5), Punto(5, 5, 5.0f), -1});
    casos.push_back({"the one standing on it", Punto(5, 5, 5.0f), Prisma(Cuadrado(0, 0, 10, 10, true), 5), 1});
    casos.push_back({"on a platform without mark R", Prisma(Cuadrado(0, 0, 10, 10), 5), Punto(5, 5, 5.0f), 1});
    casos.push_back({"above a ramp's plane", Prisma(Cuadrado(0, 0, 10, 10, true), 0, &rampa), Punto(5, 5, 7.5f), -1});
    casos.push_back({"above a ramp's highest top", Prisma(Cuadrado(0, 0, 10, 10), 0, &rampa), Punto(5, 5, 13.0f), -1});
    casos.push_back({"under a ramp's plane", Prisma(Cuadrado(0, 0, 10, 10, true), 0, &rampa), Punto(5, 20, 1.0f), 1});
    GEParteObjeto vacia;
    for (Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(c.p->Compara(*c.q), c.esperado);
        EXPECT_EQ(vacia.Compara(*c.q), 0);
        EXPECT_EQ(c.p->Compara(vacia), 0);
    }
}

TEST(GEParteObjeto, ClasificaPuntos) {
    auto muro = Prisma(Cuadrado(0, 0, 10, 4), 20);
    auto plataforma = Prisma(Cuadrado(0, 0, 10, 10, true), 5);
    GEParteObjeto vacia;
    struct Caso {
        const char* que;
        const GEParteObjeto* parte;
        Vec3 p;
        int esperado;
    };
    const Caso casos[] = {
        {"behind a wall", muro.get(), {5, 8, 0}, 1},
        {"before a wall", muro.get(), {5, -3, 0}, -1},
        {"below the base", muro.get(), {5, -3, -1}, 1},
        {"above a wall without R", muro.get(), {5, -3, 25}, 1},
        {"on a platform with R", plataforma.get(), {5, 5, 6}, -1},
        {"empty footprint", &vacia, {0, 0, 0}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(c.parte->Clasifica(c.p), c.esperado);
    }
}

namespace {

// Scene objects with cylinder volumes, projected into slot 0.
struct Lista {
    Vista vista;
    std::vector<std::unique_ptr<GEObjeto3D>> objetos;
    GEObjeto3D* Pon(float x, float y, float r = 5.0f, bool e = false) {
        auto o = std::make_unique<GEObjeto3D>();
        o->volumen.SetCilindro(r, 10.0f);
        o->posicionVolumen = Vec3{x, y, 0.0f};
        if (e) o->flags |= GEObjeto3D::FLAG_MARCA_E;
        EXPECT_EQ(o->ProyectaEnVista(0, vista.v, GERectangulo{-100000, -100000, 200000, 200000}), 0);
        objetos.push_back(std::move(o));
        return objetos.back().get();
    }
    std::vector<int> Ordena() {
        std::vector<GEObjeto3D*> entrada, salida;
        for (auto& o : objetos) entrada.push_back(o.get());
        orden.Ordena(entrada.data(), int32_t(entrada.size()), 0, salida);
        std::vector<int> indices;
        for (GEObjeto3D* o : salida)
            for (size_t i = 0; i < objetos.size(); i++)
                if (objetos[i].get() == o) indices.push_back(int(i));
        return indices;
    }
    GEOrdenObjetos orden;
};

// The order the summed pairwise comparisons give: by score, ties in list order.
std::vector<int> OrdenPorComparaciones(const Lista& l) {
    const size_t n = l.objetos.size();
    std::vector<int> puntos(n, 0);
    for (size_t q = 0; q < n; q++)
        for (size_t r = q + 1; r < n; r++) {
            const int c = l.objetos[q]->GetParte(0)->Compara(*l.objetos[r]->GetParte(0));
            puntos[q] += c;
            puntos[r] -= c;
        }
    std::vector<int> esperado(n);
    for (size_t k = 0; k < n; k++) esperado[k] = int(k);
    std::stable_sort(esperado.begin(), esperado.end(),
                     [&](int a, int b) { return puntos[size_t(a)] < puntos[size_t(b)]; });
    return esperado;
}

// A row of points where only neighbours overlap, depths 0, 1, 0, 1...
std::vector<int> FilaAlterna(int n) {
    Lista l;
    for (int i = 0; i < n; i++) l.Pon(8.0f * float(i), float(i & 1));
    return l.Ordena();
}

} // namespace

TEST(GEOrdenObjetos, GruposYPredecesores) {
    {
        Lista l;
        l.Pon(0, 0);
        l.Pon(3, 0);
        EXPECT_EQ(l.Ordena(), (std::vector<int>{0, 1})) << "equal depth: the earlier member first";
    }
    {
        Lista l;
        l.Pon(0, 0);
        l.Pon(3, 8);
        l.Pon(200, 50);
        EXPECT_EQ(l.Ordena(), (std::vector<int>{2, 1, 0})) << "a lone object starts a group at the front";
        EXPECT_TRUE(l.objetos[0]->GetParte(0)->solapa);
        EXPECT_FALSE(l.objetos[2]->GetParte(0)->solapa);
    }
    {
        // Two E-marked objects are not ordered against each other...
        Lista l;
        l.Pon(0, 8, 5, true);
        l.Pon(3, 0, 5, true);
        EXPECT_EQ(l.Ordena(), (std::vector<int>{1, 0}));
        // ...unless a third object links them into one group.
        l.Pon(1, 4);
        EXPECT_EQ(l.Ordena(), (std::vector<int>{0, 2, 1}));
    }
    // Up to 24 members: predecessors of overlapping pairs only.
    std::vector<int> esperado24;
    for (int i = 0; i < 24; i += 2) esperado24.insert(esperado24.end(), {i + 1, i});
    EXPECT_EQ(FilaAlterna(24), esperado24);
    // 25 members: every pair scores, the far row first.
    std::vector<int> esperado25;
    for (int i = 1; i < 25; i += 2) esperado25.push_back(i);
    for (int i = 0; i < 25; i += 2) esperado25.push_back(i);
    EXPECT_EQ(FilaAlterna(25), esperado25);
}

TEST(GEOrdenObjetos, MasDeMilObjetosSeDibujanTodos) {
    Lista l;
    for (int i = 0; i < 1500; i++) l.Pon(float(i % 40) * 30.0f, float(i / 40) * 30.0f, 4.0f);
    std::vector<int> orden = l.Ordena();
    EXPECT_EQ(orden.size(), 1500u);
    EXPECT_GE(l.orden.Capacidad(), 1500u);
}

// A group of more than 24 members is ordered by each member's summed pairwise order (-1 for every
// later member it goes under, +1 for every earlier one it goes under), ties kept in list order:
// here points at three heights, with and without direction marks, among blocks and a ramp, all
// over one spot so that they join one group in list order.
TEST(GEOrdenObjetos, UnGrupoGrandeSigueLaSumaDeComparaciones) {
    Lista l;
    uint32_t semilla = 11;
    auto Azar = [&semilla](int n) {
        semilla = semilla * 1664525u + 1013904223u;
        return int((semilla >> 8) % uint32_t(n));
    };
    const Plano rampa{0.0f, -0.5f, 1.0f, -3.0f};
    for (int i = 0; i < 60; i++) {
        GEObjeto3D* o = l.Pon(float(Azar(9)), float(Azar(9)), float(8 + Azar(6)));
        // Heights 0, 5 and 10: a point of height 10 tops out where the highest ones stand.
        o->posicionVolumen.z = float(Azar(3) * 5);
        if (i % 7 == 3) o->volumen.SetSentido(i % 2 ? 1 : -1);
        if (i % 11 == 5) {
            // A block or a ramp under the whole spot.
            const Plano plano{0.0f, 0.0f, 1.0f, -float(2 + Azar(8))};
            ASSERT_EQ(o->volumen.SetPoligono(4, i % 22 == 5 ? &plano : &rampa), 0);
            const float c = float(Azar(4));
            const std::vector<Vec2> esquinas = Cuadrado(-20 + c, -20 + c, 30 - c, 30 - c, i % 3 == 0);
            for (size_t k = 0; k < 4; k++) o->volumen.vertices[k] = esquinas[k];
        }
        ASSERT_EQ(o->ProyectaEnVista(0, l.vista.v, GERectangulo{-100000, -100000, 200000, 200000}), 0);
    }
    EXPECT_EQ(l.Ordena(), OrdenPorComparaciones(l));
    // Every kind of pair met: points above and level, marked ones, blocks and ramps.
    std::set<int> tipos;
    for (const auto& o : l.objetos) tipos.insert(o->GetParte(0)->GetTipo() * 4 + ((o->GetParte(0)->flags >> 8) & 3));
    EXPECT_GE(tipos.size(), 4u);
}

// A large group of flat points only, none marked (the scores' loop of their own): at three
// heights, on a grid of few rows so that equal y and level tops meet, the same order as the
// summed comparisons.
TEST(GEOrdenObjetos, UnGrupoGrandeDePuntosSigueLaSumaDeComparaciones) {
    for (int alturas : {1, 3}) {
        SCOPED_TRACE(alturas);
        Lista l;
        uint32_t semilla = 5;
        auto Azar = [&semilla](int n) {
            semilla = semilla * 1664525u + 1013904223u;
            return int((semilla >> 8) % uint32_t(n));
        };
        for (int i = 0; i < 70; i++) {
            GEObjeto3D* o = l.Pon(float(Azar(9)), float(Azar(3) * 2), float(8 + Azar(6)));
            o->posicionVolumen.z = float(Azar(alturas) * 10);
            ASSERT_EQ(o->ProyectaEnVista(0, l.vista.v, GERectangulo{-100000, -100000, 200000, 200000}), 0);
        }
        EXPECT_EQ(l.Ordena(), OrdenPorComparaciones(l));
        EXPECT_EQ(l.objetos[0]->GetParte(0)->GetTipo(), GEParteObjeto::TIPO_PUNTO);
    }
}
