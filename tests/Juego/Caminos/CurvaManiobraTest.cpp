/*
 * Checks Hermite curves first on their own and then as the edges of a manoeuvre graph. The curve
 * tests cover building, length, nearest distance and advancing by a distance; the edge tests build
 * on these to find the nearest edge, place a walker with its heading and ground polygon, and carry
 * an advance over into the next edge. Straight curves are used where exact numbers matter, because
 * their parameter grows in proportion to the distance covered. A curve has to be reset and then
 * given its ends before it can be measured.
 */
#include "Juego/Caminos/CurvaManiobra.h"
#include "Juego/Caminos/TramoRed.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// Both tangents equal the chord, which makes the Hermite curve linear in its parameter: from (0,0)
// to (10,0), parameter 0.3 lies at x = 3. The expected values in the tests below rely on this.
CurvaManiobra RectaManiobra(float x0, float y0, float x1, float y1, float densidad = 1.0f) {
    const float a[2] = {x0, y0}, b[2] = {x1, y1}, t[2] = {x1 - x0, y1 - y0};
    CurvaManiobra c;
    c.Reset(densidad);
    c.SetHermite(a, b, t, t);
    return c;
}

// A graph of straight edges along the x axis: nodes at x = 0, 10, 20 and y = 5.
struct GrafoManiobrasRecto {
    GrafoManiobras g;
    TramoRed* tramos[2] = {};
    explicit GrafoManiobrasRecto(float z = 0) {
        // The nodes land at x = 10, 20 and 30, so edge 100 covers 10 to 20 and edge 101 covers 20
        // to 30.
        for (int32_t i = 0; i < 3; i++) g.AddNodo(i)->SetPos(float(i) * 10 + 10, 5, z);
        const float t[2] = {10, 0};
        tramos[0] = g.AddTramo(100, 0, 1, t, t);
        tramos[1] = g.AddTramo(101, 1, 2, t, t);
    }
};

} // namespace

TEST(CurvaManiobra, HermitePasaPorSusExtremosConSusTangentes) {
    // The third components differ wildly on purpose: the chord is measured in the plane, so (3, 4)
    // gives 5 whatever the heights are.
    const float a[3] = {1, 2, 99}, b[3] = {4, 6, -99}, ta[2] = {3, -1}, tb[2] = {-2, 5};
    CurvaManiobra c;
    EXPECT_EQ(c.Reset(2.0f), 0);
    EXPECT_TRUE(c.IsValida());
    EXPECT_EQ(c.CalculaLongitud(0.1f), FLT_MAX); // not built yet
    c.SetHermite(a, b, ta, tb);
    EXPECT_EQ(c.GetNumMuestras(), 10); // chord 5 times density 2
    EXPECT_FLOAT_EQ(c.GetPasoMuestra(), 0.1f);
    float p[2], t[2];
    c.Evalua(0, p, t);
    EXPECT_FLOAT_EQ(p[0], 1);
    EXPECT_FLOAT_EQ(p[1], 2);
    EXPECT_FLOAT_EQ(t[0], 3);
    EXPECT_FLOAT_EQ(t[1], -1);
    // Step 10 of 10 is parameter 1, so this must give the far end and its tangent.
    c.EvaluaPaso(10, p, t);
    EXPECT_FLOAT_EQ(p[0], 4);
    EXPECT_FLOAT_EQ(p[1], 6);
    EXPECT_FLOAT_EQ(t[0], -2);
    EXPECT_FLOAT_EQ(t[1], 5);
    c.Fin();
    EXPECT_FALSE(c.IsValida());
}

TEST(CurvaManiobra, LongitudDeUnaRectaEsSuCuerdaYSeGuarda) {
    CurvaManiobra c = RectaManiobra(0, 0, 3, 4);
    // The argument is the parameter step. A step of 2 spans the whole curve in one piece and
    // yields the chord; a step of zero or less can't advance and returns FLT_MAX.
    EXPECT_FLOAT_EQ(c.CalculaLongitud(2.0f), 5.0f);
    EXPECT_EQ(c.CalculaLongitud(2.0f), c.CalculaLongitud(2.0f));
    EXPECT_NEAR(c.CalculaLongitud(0.001f), 5.0f, 1e-3f);
    EXPECT_EQ(c.CalculaLongitud(0), FLT_MAX);
    EXPECT_EQ(c.CalculaLongitud(-1), FLT_MAX);

    // A bent curve is longer than its chord.
    const float a[2] = {0, 0}, b[2] = {10, 0}, t0[2] = {0, 20}, t1[2] = {0, -20};
    CurvaManiobra curva;
    curva.Reset(1);
    curva.SetHermite(a, b, t0, t1);
    EXPECT_FLOAT_EQ(curva.CalculaLongitud(2.0f), 10.0f);
    // The curve rises to (5, 5) at its middle, so two straight pieces through that point already
    // measure about 14.1 against a chord of 10.
    EXPECT_GT(curva.CalculaLongitud(0.01f), 12.0f);
}

// A zero chord gives zero samples, and the sample step must then be 0 rather than a division by
// zero. Length and distance still work, since they use the step passed in.
TEST(CurvaManiobra, ExtremosCoincidentesNoTienenMuestrasPeroSiLongitud) {
    CurvaManiobra c = RectaManiobra(7, 7, 7, 7);
    EXPECT_EQ(c.GetNumMuestras(), 0);
    EXPECT_EQ(c.GetPasoMuestra(), 0.0f);
    EXPECT_FLOAT_EQ(c.CalculaLongitud(0.25f), 0.0f);
    const float p[2] = {10, 11};
    float cerca[2], t = -1;
    // The distance comes back squared: from (7,7) to (10,11) it is 9 + 16 = 25.
    EXPECT_FLOAT_EQ(c.DistanciaPunto(p, cerca, &t, 0.1f), 25.0f);
    EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(c.DistanciaPunto(nullptr, cerca, &t, 0.1f), FLT_MAX);
    EXPECT_EQ(c.DistanciaPunto(p, cerca, &t, 0), FLT_MAX);
}

TEST(CurvaManiobra, AvanzaUnaDistanciaYSeDetieneEnElFinal) {
    CurvaManiobra c = RectaManiobra(0, 0, 10, 0);
    bool recortado = true;
    // On a curve 10 long, 3 units are 0.3 of the parameter, so 0.2 becomes 0.5. The flag starts
    // true to prove that the call clears it.
    EXPECT_NEAR(c.AvanzaDistancia(0.2f, 3.0f, &recortado), 0.5f, 0.002f);
    EXPECT_FALSE(recortado);
    EXPECT_FLOAT_EQ(c.AvanzaDistancia(0.5f, 30.0f, &recortado), 1.0f);
    EXPECT_TRUE(recortado);
    EXPECT_EQ(c.AvanzaDistancia(1.5f, 3.0f, &recortado), 1.5f); // out of range: unchanged
    EXPECT_EQ(c.AvanzaDistancia(0.5f, -1.0f, &recortado), 0.5f);

    CurvaManiobra sig = RectaManiobra(10, 0, 20, 0);
    bool enSig = false;
    // From 0.8 only 2 units remain on the first curve; the other 3 are spent on the next one,
    // giving 0.3 there. Nothing is cut short, so the clamped flag is false.
    const float t = c.AvanzaDistancia(0.8f, 5.0f, &sig, &enSig, &recortado);
    EXPECT_TRUE(enSig);
    EXPECT_FALSE(recortado);
    EXPECT_NEAR(t, 0.3f, 0.002f);

    EXPECT_FLOAT_EQ(c.ParametroADistancia(2.5f, 0.05f), 0.25f);
    EXPECT_EQ(c.ParametroADistancia(0, 0.05f), 0.0f);
    EXPECT_EQ(c.ParametroADistancia(50, 0.05f), 1.0f);
}

TEST(TramoRed, LongitudMarcasYPruebaDeNodo) {
    GrafoManiobrasRecto r;
    ASSERT_TRUE(r.tramos[0] && r.tramos[1]);
    EXPECT_NEAR(r.tramos[0]->longitud, 10.0f, 1e-3f);
    EXPECT_EQ(TramoRed::CalculaLongitud(r.tramos[0], 0), FLT_MAX);
    TramoRed suelto;
    // An edge that was never given a curve has no length to measure and answers FLT_MAX, just as a
    // zero step does.
    EXPECT_EQ(TramoRed::CalculaLongitud(&suelto, 0.1f), FLT_MAX);
    const float t[2] = {1, 0};
    EXPECT_EQ(r.g.AddTramo(102, 0, 7, t, t), nullptr); // no node 7

    r.g.marcaVisita = 5;
    r.tramos[0]->MarcaVisita(true);
    EXPECT_TRUE(r.tramos[0]->TestExtremo(true));
    EXPECT_FALSE(r.tramos[0]->TestExtremo(false));
    // A visit mark holds only while it equals the graph's counter. Raising the counter from 5 to 6
    // makes the old mark stale without touching the edge.
    r.g.marcaVisita = 6;
    EXPECT_FALSE(r.tramos[0]->TestExtremo(true));

    NodoManiobras* medio = r.g.FindNodo(1);
    EXPECT_FALSE(medio->IsSoloManiobras());
    r.tramos[0]->maniobra = 1;
    r.tramos[1]->maniobra = 1;
    EXPECT_TRUE(medio->IsSoloManiobras());
    // A node with no edges passes, as there is none that could fail the test.
    EXPECT_TRUE(r.g.AddNodo(9)->IsSoloManiobras());
}

TEST(TramoRed, TramoCercanoSegunElFiltro) {
    GrafoManiobrasRecto r;
    r.tramos[1]->maniobra = 1;
    r.tramos[1]->zona = 42;
    const float cerca[2] = {26, 6}; // over the second edge
    struct Caso {
        int32_t filtro, clave, esperado;
    } casos[] = {{0, -1, 1}, {1, -1, 0}, {1, 42, 0}, {2, 42, 1}, {2, 7, 0}};
    // Filter 0 takes any edge and filter 1 skips manoeuvre edges whatever the key. Filter 2 admits
    // a manoeuvre edge only when its zone matches the key, yet still accepts ordinary ones: key 7
    // rejects edge 101 and falls back to the farther edge 100.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro * 100 + c.clave);
        TramoRed* t = nullptr;
        float param = -1;
        bool alineado = false;
        ASSERT_EQ(FindTramoCercano(cerca, 0, &r.g, &t, &param, &alineado, c.filtro, c.clave), 0);
        EXPECT_EQ(t, r.tramos[c.esperado]);
        if (c.filtro == 1) {
            EXPECT_FALSE(t->GetFlag());
        }
    }
    TramoRed* t = nullptr;
    float param = -1;
    bool alineado = false;
    ASSERT_EQ(FindTramoCercano(cerca, 0x80000000u, &r.g, &t, &param, &alineado, 0, -1), 0);
    // The point's x of 26 lies 6 units into the edge that runs from 20 to 30.
    EXPECT_NEAR(param, 0.6f, 0.011f);
    EXPECT_FALSE(alineado); // heading west against an edge running east
    // One unit short of a quarter turn away from the edge's direction still counts as aligned.
    ASSERT_EQ(FindTramoCercano(cerca, 0x3FFFFFFFu, &r.g, &t, &param, &alineado, 0, -1), 0);
    EXPECT_TRUE(alineado);

    r.tramos[0]->maniobra = 1;
    EXPECT_EQ(FindTramoCercano(cerca, 0, &r.g, &t, &param, &alineado, 1, -1), 1); // every edge flagged
    GrafoManiobras vacio;
    EXPECT_EQ(FindTramoCercano(cerca, 0, &vacio, &t, &param, &alineado, 0, -1), 1);
}

TEST(TramoRed, PlanificaManiobraDaElRumboYElSuelo) {
    auto tabla = CargaFuenteSector(FuentePuerto());
    ASSERT_TRUE(tabla);
    const PoligonoSuelo* muelle = tabla->GetSector(0)->GetPoligono(kMuelle);
    // The nodes take their height from the quay polygon itself, so the lookup at the start point
    // has ground to find there.
    const float z = muelle->GetAlturaEn(10, 5);
    GrafoManiobras g;
    g.escenario = 0;
    g.AddNodo(0)->SetPos(10, 5, z);
    g.AddNodo(1)->SetPos(40, 35, z);
    const float r1[2] = {0, 30}, r4[2] = {30, 0};
    TramoRed* t = g.AddTramo(1, 0, 1, r1, r4);
    ASSERT_TRUE(t);
    float p[3];
    PoligonoSuelo* pol = nullptr;
    uint32_t rumbo = 0;
    ASSERT_EQ(TramoRed::PlanificaManiobra(t, 0, false, tabla.get(), p, &pol, &rumbo), 0);
    // The start tangent (0, 30) is a quarter turn, 0x40000000. Travelling backward adds half a
    // turn, giving 0xC0000000; the unsigned sum wraps round by itself.
    EXPECT_EQ(rumbo, AnguloBinario(0, 30) + 0x80000000u); // north, turned round
    EXPECT_NEAR(double(rumbo), double(0xC0000000u), 2.0);
    EXPECT_EQ(pol, muelle);
    EXPECT_FLOAT_EQ(p[0], 10);
    EXPECT_FLOAT_EQ(p[1], 5);
    EXPECT_FLOAT_EQ(p[2], z);
    ASSERT_EQ(TramoRed::PlanificaManiobra(t, 1, true, tabla.get(), p, &pol, &rumbo), 0);
    EXPECT_EQ(rumbo, 0u); // east at the end
    EXPECT_FLOAT_EQ(p[0], 40);

    EXPECT_EQ(TramoRed::PlanificaManiobra(t, 0, true, nullptr, p, &pol, &rumbo), 1);
    // The graph's escenario picks the sector in the table, so a number with no sector must fail
    // rather than return a point without ground.
    g.escenario = 5; // no such sector
    EXPECT_EQ(TramoRed::PlanificaManiobra(t, 0, true, tabla.get(), p, &pol, &rumbo), 1);
}

TEST(TramoRed, TransicionSigueEnElTramoSiguiente) {
    GrafoManiobrasRecto r;
    // The third node back to the second: entered from its end.
    const float oeste[2] = {-10, 0};
    TramoRed* reverso = r.g.AddTramo(102, 2, 1, oeste, oeste);
    ASSERT_TRUE(reverso);
    struct Caso {
        float desde;
        bool adelante, conSiguiente, siguienteAdelante;
        float distancia;
        bool enSiguiente;
        float hasta;
    } casos[] = {
        {0.2f, true, true, true, 3.0f, false, 0.5f},   {0.9f, true, true, true, 3.0f, true, 0.2f},
        {0.9f, true, true, false, 3.0f, true, 0.8f},   {0.9f, true, false, true, 3.0f, false, 1.0f},
        {0.5f, false, false, true, 2.0f, false, 0.3f}, {0.1f, false, false, true, 4.0f, false, 0.0f},
    };
    // From 0.9, one unit is left on the edge and two go into the next: 0.2 when it is entered at
    // its start, 1 - 0.2 = 0.8 when entered at its end. With no next edge the advance stops at 1
    // or, going backward, at 0.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde * 1000 + c.distancia);
        float t = c.desde, paso = 0;
        // Starts as the opposite of the expected answer, so a call that leaves it unwritten is
        // caught.
        bool enSig = !c.enSiguiente;
        const TramoRed* sig = c.conSiguiente ? (c.siguienteAdelante ? r.tramos[1] : reverso) : nullptr;
        ASSERT_EQ(
            TramoRed::CalculaTransicion(r.tramos[0], sig, c.siguienteAdelante, c.adelante, c.distancia, t, enSig, paso),
            0);
        EXPECT_EQ(enSig, c.enSiguiente);
        EXPECT_NEAR(t, c.hasta, 0.002f);
        EXPECT_GT(paso, 0);
    }
    float t = 1.5f, paso = 0;
    bool enSig = false;
    EXPECT_EQ(TramoRed::CalculaTransicion(r.tramos[0], nullptr, true, true, 3.0f, t, enSig, paso), 1);
    t = 0.5f;
    EXPECT_EQ(TramoRed::CalculaTransicion(r.tramos[0], nullptr, true, true, 0.0f, t, enSig, paso), 1);
}

TEST(TramoRed, TransicionSinAceptacionTerminaTrasUnLimite) {
    GrafoManiobras g;
    g.AddNodo(0)->SetPos(0, 0, 0);
    g.AddNodo(1)->SetPos(10, 0, 0);
    g.AddNodo(2)->SetPos(100, 0, 0);
    g.AddNodo(3)->SetPos(110, 0, 0);
    const float t0[2] = {10, 0}, cero[2] = {0, 0};
    TramoRed* a = g.AddTramo(1, 0, 1, t0, t0);
    TramoRed* lejos = g.AddTramo(2, 2, 3, t0, t0); // does not start where the first one ends
    TramoRed* punto = g.AddTramo(3, 1, 1, cero, cero);
    ASSERT_TRUE(a && lejos && punto);
    EXPECT_EQ(punto->longitud, 0.0f);

    // No trial lies at the distance: the search ends instead of halving forever.
    float t = 0.9f, paso = 0;
    bool enSig = false;
    // From x = 9, the rest of the first edge is at most 1 unit away and the other edge starts 91
    // away, so no point lies at 5. The failure must leave t as it was.
    EXPECT_EQ(TramoRed::CalculaTransicion(a, lejos, true, true, 5.0f, t, enSig, paso), 1);
    EXPECT_FLOAT_EQ(t, 0.9f);

    // A next edge of no length is ignored: the advance stops clamped at the end.
    EXPECT_EQ(TramoRed::CalculaTransicion(a, punto, true, true, 5.0f, t, enSig, paso), 0);
    EXPECT_FALSE(enSig);
    EXPECT_FLOAT_EQ(t, 1.0f);
}
