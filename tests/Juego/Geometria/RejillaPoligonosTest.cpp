// The polygon grid and the sector's point and walking look-ups.
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Mundo/LineaRoce.h"

#include <gtest/gtest.h>

TEST(RejillaPoligonos, TamanoDerivadoDeLosLimites) {
    // The sizes follow (max + 1) / 64, rounded down, plus 1: 62 gives 0 + 1 = 1, 63 gives 1 + 1 =
    // 2 and 191 gives 3 + 1 = 4. A new column therefore appears one unit before the multiple of
    // 64.
    struct Caso {
        float max;
        int32_t celdas;
    } casos[] = {{62, 1}, {63, 2}, {126, 2}, {127, 3}, {128, 3}, {191, 4}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.max);
        RejillaPoligonos r;
        ASSERT_EQ(r.Init(0, 0, c.max, c.max), 0);
        EXPECT_EQ(r.GetColumnas(), c.celdas);
        EXPECT_EQ(r.GetFilas(), c.celdas);
    }
    RejillaPoligonos r;
    EXPECT_EQ(r.Init(0, 0, 1e30f, 1e30f), 1); // absurd bounds hold no grid
    EXPECT_FALSE(r.IsConstruida());
}

TEST(RejillaPoligonos, PuntoEnElMaximoEstaFueraYEnElMinimoDentro) {
    auto t = CargaFuenteSector(FuentePuerto());
    ASSERT_TRUE(t);
    // The sector belongs to the table, so t has to stay alive for as long as s is used.
    const Sector& s = *t->GetSector(0);
    EXPECT_EQ(s.FindPoligono(1500, 50), nullptr); // the lower quay's east end is the maximum
    EXPECT_EQ(s.FindPoligono(500, 800), nullptr); // the yard's north side
    EXPECT_EQ(s.FindPoligono(-0.01f, 100), nullptr);
    EXPECT_EQ(s.FindPoligono(0, 0), s.GetPoligono(kMuelle));
    EXPECT_EQ(s.FindPoligonoZ(399.9f, 100, 140), s.GetPoligono(kPlataforma));
}

TEST(RejillaPoligonos, FindPoligonoZNuncaDaUnSueloMasDeUnaDecimaPorEncima) {
    for (const char* version : {"VERSION 0", "VERSION 1 HAS2"}) {
        auto t = CargaFuenteSector(FuentePuerto(version));
        ASSERT_TRUE(t);
        const Sector& s = *t->GetSector(0);
        int32_t encontrados = 0;
        // The loops probe 58 by 52 positions at 89 heights each. Points with no floor at or below
        // them are skipped, since null is a valid answer there.
        for (float x = 0.5f; x < 400; x += 7)
            for (float y = 0.5f; y < 460; y += 9)
                for (float z = -60; z <= 160; z += 2.5f) {
                    const PoligonoSuelo* p = s.FindPoligonoZ(x, y, z);
                    if (!p) continue;
                    encontrados++;
                    // GetAlturaPlano gives the floor's height at this very point, so sloping
                    // polygons are judged where the probe stands. The assertion leaves the test at
                    // the first failure.
                    ASSERT_LE(GetAlturaPlano(p, x, y), z + 0.1f) << x << " " << y << " " << z;
                }
        // Without this count the test would also pass if the look-up found nothing at all.
        EXPECT_GT(encontrados, 1000);
    }
}

TEST(RejillaPoligonos, PuenteYSueloBajoEl) {
    for (const char* version : {"VERSION 0", "VERSION 1 HASH", "VERSION 1 HAS2"}) {
        SCOPED_TRACE(version);
        auto t = CargaFuenteSector(FuentePuerto(version));
        ASSERT_TRUE(t);
        const Sector& s = *t->GetSector(0);
        // The bridge lies at about 0 and the water at about -45. FindPoligonoZ accepts a floor up
        // to 0.1 above the given height: from -0.05 the bridge still counts, from -0.2 it does not
        // and the water is next, and from -46 even the water is too high.
        PoligonoSuelo* puente = s.GetPoligono2(0);
        PoligonoSuelo* agua = s.GetPoligono(kAgua);
        EXPECT_EQ(s.FindPoligono(100, 300), puente);
        EXPECT_EQ(s.FindPoligonoFirme(100, 300), agua);
        EXPECT_EQ(s.FindPoligonoZ(100, 300, -0.05f), puente);
        EXPECT_EQ(s.FindPoligonoZ(100, 300, -0.2f), agua);
        EXPECT_EQ(s.FindPoligonoZ(100, 300, -46), nullptr);
        EXPECT_EQ(s.FindPoligonoEncima(100, 300, -50), agua);
        // FindPoligonoEncima wants a floor strictly above the height, so -45 skips the water lying
        // at that level, and 0 skips the bridge in the same way.
        EXPECT_EQ(s.FindPoligonoEncima(100, 300, -45), puente);
        EXPECT_EQ(s.FindPoligonoEncima(100, 300, 0), nullptr);
        EXPECT_EQ(s.FindPoligonoFiltro(100, 300, [](PoligonoSuelo* p) { return p->tipoSuelo == 2; }), agua);
    }
}

TEST(RejillaPoligonos, OrdenDeLasCeldas) {
    // Built from polygons: overlay polygons first in entry order. Read from a file: highest centre
    // first.
    auto construida = CargaFuenteSector(FuentePuerto("VERSION 0"));
    auto leida = CargaFuenteSector(FuentePuerto("VERSION 1 HASH"));
    ASSERT_TRUE(construida && leida);
    for (auto* t : {construida.get(), leida.get()}) {
        const RejillaPoligonos& r = t->GetSector(0)->rejilla;
        int32_t conPuente = 0;
        for (int32_t f = 0; f < r.GetFilas(); f++)
            for (int32_t c = 0; c < r.GetColumnas(); c++) {
                int32_t n = 0;
                PoligonoSuelo** l = r.GetPoligonosCelda(c, f, n);
                for (int32_t i = 1; i < n; i++) {
                    if (t == construida.get()) {
                        // No overlay polygon may follow a ground polygon. Comparing neighbours is
                        // enough, because a misplaced one would make such a pair somewhere in the
                        // list.
                        EXPECT_FALSE(l[i]->IsEncima() && !l[i - 1]->IsEncima());
                    } else {
                        EXPECT_GE(l[i - 1]->cz, l[i]->cz);
                    }
                }
                for (int32_t i = 0; i < n; i++) conPuente += l[i]->IsEncima();
            }
        // The order checks mean little unless the bridge was really filed in some cell of each
        // grid.
        EXPECT_GT(conPuente, 0);
    }
    int32_t n = 0;
    EXPECT_EQ(construida->GetSector(0)->rejilla.GetPoligonosCelda(-1, 0, n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(RejillaPoligonos, PoligonosYLineasDeUnaZona) {
    auto t = CargaFuenteSector(FuentePuerto());
    ASSERT_TRUE(t);
    Sector& s = *t->GetSector(0);
    CArrayDin<PoligonoSuelo*> lista;
    // The square from 130 to 270 is widened to whole cells, 130 / 64 = 2 up to 270 / 64 = 4, on
    // both axes.
    s.rejilla.GetPoligonosZona(200, 200, 70, s.GetPoligono(kMuelle), lista);
    std::vector<PoligonoSuelo*> vistos;
    for (int32_t i = 0; i < lista.GetNumElementos(); i++) {
        // A polygon is filed in each cell it meets, so a zone of several cells would repeat it
        // unless the look-up drops duplicates.
        EXPECT_EQ(std::count(vistos.begin(), vistos.end(), lista[i]), 0);
        vistos.push_back(lista[i]);
    }
    // The cells from 128 to 320 meet all but the bridge and the far bank.
    for (int32_t g : {kMuelle, kEscalon, kPlataforma, kAgua})
        EXPECT_EQ(std::count(vistos.begin(), vistos.end(), s.GetPoligonoGlobal(uint32_t(g))), 1) << g;
    EXPECT_EQ(vistos.size(), 4u);

    LineaRoce linea;
    const float a[3] = {10, 10, 0}, b[3] = {150, 20, 0};
    linea.Init(a, b, LineaRoce::GIRO_AMBOS, 0);
    EXPECT_EQ(s.rejilla.AddLinea(&linea), 0);
    CArrayDin<LineaRoce*> lineas;
    // Lines are found by cell and not by distance. Near x = 20 this line runs at y of about 10.7,
    // outside the square from 15 to 25, but both fall in cell (0, 0).
    s.rejilla.GetLineasZona(20, 20, 5, lineas);
    ASSERT_EQ(lineas.GetNumElementos(), 1);
    EXPECT_EQ(lineas[0], &linea);
    CArrayDin<LineaRoce*> ninguna;
    s.rejilla.GetLineasZona(300, 400, 5, ninguna);
    EXPECT_EQ(ninguna.GetNumElementos(), 0);
}

TEST(Sector, SiguePoligonosYSusVariantes) {
    auto t = CargaFuenteSector(FuentePuerto());
    ASSERT_TRUE(t);
    const Sector& s = *t->GetSector(0);
    PoligonoSuelo* muelle = s.GetPoligono(kMuelle);
    // The target inside the start polygon: no walk.
    EXPECT_EQ(s.SiguePoligonos(10, 10, 150, 150, muelle), muelle);
    // A null start gives null, even though a polygon does contain the target.
    EXPECT_EQ(s.SiguePoligonos(10, 10, 150, 150, nullptr), nullptr);
    // Across two edges to the platform.
    EXPECT_EQ(s.SiguePoligonos(100, 100, 300, 100, muelle), s.GetPoligono(kPlataforma));
    // Onto the bridge through the quay's shore edge.
    EXPECT_EQ(s.SiguePoligonos(100, 100, 100, 300, muelle), s.GetPoligono2(0));
    // Across the water's east border: out of the polygons.
    PoligonoSuelo* agua = s.GetPoligono(kAgua);
    EXPECT_EQ(s.SiguePoligonos(190, 250, 230, 150, agua), nullptr);
    // The fallbacks: by height at the target, or the first polygon there.
    float o[3] = {190, 250, -45}, d[3] = {230, 150, 40};
    // The same walk has just ended in null, so this answer comes from looking up the target's
    // position. The height of 40 serves only this variant; the XY one has none to use.
    EXPECT_EQ(s.FindPoligonoDesde(o, d, agua), s.GetPoligono(kEscalon));
    EXPECT_EQ(s.FindPoligonoDesdeXY(190, 250, 230, 150, agua), s.GetPoligono(kEscalon));
    float fuera[3] = {500, 400, 0};
    // The fallback fails too when no polygon lies at the target, so callers must be ready for
    // null.
    EXPECT_EQ(s.FindPoligonoDesde(o, fuera, agua), nullptr);
}

TEST(Sector, BuscaTransitableDaUnPuntoDentro) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 0\nPOLIGONO 1 4 5 2 ALTURA 5 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    const Sector& s = *t->GetSector(0);
    // d is relative to p: the search runs from x = 50 towards larger x and meets the walkable
    // square at the shared edge, x = 100.
    float p[3] = {50, 50, 0}, d[2] = {100, 0}, out[3] = {};
    EXPECT_EQ(s.BuscaTransitable(p, d, s.GetPoligono(0), out), s.GetPoligono(1));
    // The point is set slightly past the edge, so that it lies inside the polygon found, and it
    // takes that polygon's height.
    EXPECT_GT(out[0], 100);
    EXPECT_LT(out[0], 100.3f);
    EXPECT_FLOAT_EQ(out[2], 5);
    EXPECT_TRUE(s.GetPoligono(1)->ContienePunto(out[0], out[1]));
    float atras[2] = {-100, 0};
    EXPECT_EQ(s.BuscaTransitable(p, atras, s.GetPoligono(0), out), nullptr);
    // A start polygon that is already walkable is returned at once with p's own position. It is
    // not checked against p, which here lies in polygon 0.
    EXPECT_EQ(s.BuscaTransitable(p, atras, s.GetPoligono(1), out), s.GetPoligono(1));
    EXPECT_FLOAT_EQ(out[0], 50);
}
