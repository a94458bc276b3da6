// Floor polygon operations, zones, flood stamps, doors and the ray crossings of edges.
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Mundo/Escenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Two squares, 0..100 and 100..200, with three zones.
std::unique_ptr<TablaSectores> DosCuadrados() {
    // Polygons name their vertices by position in the V list. Both squares use vertices 1 and 2,
    // which gives them a common edge at x = 100 with a twin on either side. Zones are numbered in
    // order: Patio 0, Casa 1, Torre 2. Just the first square starts in a zone.
    return CargaFuenteSector("VERSION 0\nZONA Patio\nZONA Casa\nZONA Torre\n"
                             "V 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                             "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE ZONAS Patio\n"
                             "POLIGONO 1 4 5 2 ALTURA 0 FLAGS TRANSITABLE\n");
}

} // namespace

TEST(PoligonoSuelo, ContienePunto) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 50 80\nPOLIGONO 0 1 2 ALTURA 0\n");
    ASSERT_TRUE(t);
    const PoligonoSuelo& p = *t->GetSector(0)->GetPoligono(0);
    // Corners count as inside. At y = 60 the left side of the triangle is at x = 37.5 and the
    // right one at 62.5, so 10 and 90 both fall outside although they are within its width at the
    // base.
    struct Caso {
        float x, y;
        bool dentro;
    } casos[] = {{50, 30, true},  {0, 0, true},    {50, 80, true},   {100, 0, true}, {10, 60, false},
                 {90, 60, false}, {50, -1, false}, {150, 10, false}, {50, 79, true}};
    for (const Caso& c : casos) EXPECT_EQ(p.ContienePunto(c.x, c.y), c.dentro) << c.x << " " << c.y;
}

TEST(PoligonoSuelo, Corriente) {
    PoligonoSuelo p;
    p.SetCorriente(2, 0x10000000);
    // One byte holds the strength in the top two bits and the direction in the low six, in steps
    // of 1/64 turn. 0x10000000 is 1/16 turn, or 4 steps, so the byte is 2 * 64 + 4 = 132.
    EXPECT_EQ(p.corriente, 132);
    float x = 0, y = 0;
    p.GetCorriente(x, y);
    EXPECT_NEAR(std::hypot(x, y), 2, 1e-5);
    EXPECT_NEAR(std::atan2(y, x), 22.5 * 3.14159265358979 / 180, 1e-5);
    // Strength is kept to 0..3.
    p.SetCorriente(5, 0);
    EXPECT_EQ(p.corriente >> 6, 3);
    p.SetCorriente(-1, 0x10000000);
    // Strength -1 becomes 0 and the 4 direction steps stay, so the byte is not cleared as a whole.
    EXPECT_EQ(p.corriente, 4);
    // A negative binary angle points the other way round.
    p.SetCorriente(1, uint32_t(-0x10000000));
    // Minus 4 steps wraps within the six bits to 64 - 4 = 60.
    EXPECT_EQ(p.corriente & 63, 60);
}

TEST(PoligonoSuelo, Grupos) {
    PoligonoSuelo p;
    EXPECT_EQ(p.FindGrupo(1, 1), -1);
    GrupoConvexo con;
    con.clave = 7;
    con.numSegmentos = 1;
    con.segmentos.reset(new float[4]{0, 0, 10, 0}); // holds points with y > 0
    // A group without segments has nothing to fail, so it accepts any point and serves as the
    // fallback. It has to come after the narrower group, because the first group that holds the
    // point wins.
    GrupoConvexo todo;
    todo.clave = 9;
    p.grupos.push_back(std::move(con));
    p.grupos.push_back(std::move(todo));
    // The result is the group's clave, not its position in the list.
    EXPECT_EQ(p.FindGrupo(5, 1), 7);
    EXPECT_EQ(p.FindGrupo(5, -1), 9);
    EXPECT_EQ(p.FindGrupo(5, 0), 9); // on the segment is not strictly left
}

TEST(Sector, ZonasPorNombreExactoYSoloHasta127) {
    auto t = DosCuadrados();
    ASSERT_TRUE(t);
    Sector& s = *t->GetSector(0);
    EXPECT_EQ(s.FindZona("Casa"), 1);
    EXPECT_EQ(s.FindZona("casa"), -1);
    EXPECT_EQ(s.FindZona("CASA"), -1);
    EXPECT_EQ(s.GetZonaPorNombre("Torre"), s.GetZona(2));
    EXPECT_EQ(s.GetZona(3), nullptr);
    EXPECT_EQ(s.GetIndiceZona(s.GetZona(2)), 2);
    ZonaSector otra;
    EXPECT_EQ(s.GetIndiceZona(&otra), -1);

    PoligonoSuelo* a = s.GetPoligono(0);
    PoligonoSuelo* b = s.GetPoligono(1);
    EXPECT_TRUE(a->IsEnZona(0));
    EXPECT_FALSE(b->IsEnZona(0));
    // Given just a name, this puts every polygon of the sector in the zone, which is why both
    // squares answer for Casa.
    s.AsignaZona("Casa");
    EXPECT_TRUE(a->IsEnZona(1) && b->IsEnZona(1));
    s.AsignaZona("casa"); // not found: nothing
    Poligono2D contorno;
    contorno.SetNumVertices(3);
    // The triangle lies wholly within the second square, x from 150 to 180, so the first one must
    // stay out of Torre.
    contorno.GetVertices()[0] = {150, 40};
    contorno.GetVertices()[1] = {180, 40};
    contorno.GetVertices()[2] = {160, 70};
    s.AsignaZonaPoligonos("Torre", contorno);
    EXPECT_FALSE(a->IsEnZona(2));
    EXPECT_TRUE(b->IsEnZona(2));

    // Zones past 127 have no bit: neither set nor tested.
    ASSERT_EQ(s.ReservaZonas(200), 0);
    for (int i = 0; i < 200; i++) {
        char nombre[16];
        std::snprintf(nombre, sizeof nombre, "Z%d", i);
        ASSERT_EQ(s.AddZona(nombre), 0);
    }
    EXPECT_EQ(s.AddZona("Sobra"), 1);
    EXPECT_EQ(s.FindZona("Z130"), 133);
    s.AsignaZona("Z130");
    // A polygon keeps its zones as four 32-bit words, one bit for each index from 0 to 127. The
    // copy shows that setting 133 or -1 writes nothing to them.
    uint32_t antes[4];
    std::memcpy(antes, a->zonas, sizeof antes);
    a->SetZona(133);
    a->SetZona(-1);
    EXPECT_EQ(std::memcmp(antes, a->zonas, sizeof antes), 0);
    // 133 wraps to 5, so this sets bit 5 of word 0, which belongs to zone 5. A test without a
    // range check would find it and answer for 133.
    a->zonas[133 % 128 / 32] |= 1u << (133 % 32); // a bit that aliases 133 must not answer for it
    EXPECT_FALSE(a->IsEnZona(133));
    Escenario e;
    e.numZonasSombra = 2;
    // Both listed zones are past the last bit, so neither can match. Replacing one with 2 is
    // enough, since the second square was put in Torre above: one match in the list decides.
    e.zonasSombra[0] = 133, e.zonasSombra[1] = 200;
    EXPECT_FALSE(b->IsEnZonasEscenario(&e));
    e.zonasSombra[1] = 2;
    EXPECT_TRUE(b->IsEnZonasEscenario(&e));
}

TEST(Sector, ReservaZonasConservaNombresYReiniciaContadores) {
    auto t = DosCuadrados();
    ASSERT_TRUE(t);
    Sector& s = *t->GetSector(0);
    // A counter other than zero is needed to see that reserving resets it while the name beside it
    // survives.
    s.GetZona(1)->contador = 5;
    ASSERT_EQ(s.ReservaZonas(2), 0);
    // The argument is how many places to add, not the new total: 3 + 2 = 5.
    EXPECT_EQ(s.capacidadZonas, 5);
    EXPECT_STREQ(s.GetZona(1)->nombre, "Casa");
    EXPECT_EQ(s.GetZona(1)->contador, 0);
    EXPECT_EQ(s.AddZona("Nueva"), 0);
    EXPECT_EQ(s.FindZona("Nueva"), 3);
}

TEST(Sector, IndicesGlobalesYSinPoligonosEncima) {
    auto puerto = CargaFuenteSector(FuentePuerto());
    auto dos = DosCuadrados();
    ASSERT_TRUE(puerto && dos);
    const Sector& p = *puerto->GetSector(0);
    // Global indices run through the first list and continue into the second, so numPoligonos1 is
    // the first polygon of the second list.
    EXPECT_EQ(p.GetPoligonoGlobal(p.numPoligonos1), p.GetPoligono2(0));
    // The way back is not global: GetIndicePoligono gives the position within the polygon's own
    // list, so 0 can mean either list.
    EXPECT_EQ(p.GetIndicePoligono(p.GetPoligono2(0)), 0);
    EXPECT_EQ(p.GetIndicePoligono(p.GetPoligono(3)), 3);
    EXPECT_EQ(p.GetPoligono(int32_t(p.numPoligonos1)), nullptr);
    const Sector& d = *dos->GetSector(0);
    EXPECT_EQ(d.poligonos2, nullptr);
    // Index 0 must give null as well, as there is no second list to index into.
    for (int32_t i : {-1, 0, 1}) EXPECT_EQ(d.GetPoligono2(i), nullptr);
}

TEST(Sector, MarcaQueDaLaVueltaLimpiaTodasLasMarcas) {
    std::vector<uint8_t> datos = BytesSector(FuentePuerto());
    CargadorSectores c;
    ASSERT_EQ(c.Init(2), 0);
    // The same bytes are loaded as two sectors, to show that the visit stamps are kept in step
    // over the whole table.
    ASSERT_EQ(c.LoadSECDatos("A", datos.data(), datos.size(), 0), 0);
    ASSERT_EQ(c.LoadSECDatos("B", datos.data(), datos.size(), 1), 0);
    TablaSectores* t = c.GetTabla();
    Sector& a = *t->GetSector(0);
    Sector& b = *t->GetSector(1);
    a.NuevaMarcaVisita();
    EXPECT_EQ(a.marcaVisita, 2);
    EXPECT_EQ(b.marcaVisita, 2);
    PoligonoSuelo* p = b.GetPoligono(1);
    // The polygon belongs to the second sector while the stamps are renewed through the first, so
    // the clearing has to reach beyond the sector it is called on.
    p->marca = b.marcaVisita;
    p->aristas[0].marca = 77;
    p->marca2 = 5;
    // The next stamp after -1 would be 0, the value of a cleared mark, and unvisited polygons
    // would look visited. So the marks go back to 0 and counting restarts at 1, in both sectors.
    a.marcaVisita = -1;
    a.NuevaMarcaVisita();
    EXPECT_EQ(a.marcaVisita, 1);
    EXPECT_EQ(b.marcaVisita, 1);
    EXPECT_EQ(p->marca, 0);
    EXPECT_EQ(p->aristas[0].marca, 0);
    // The second set of marks has its own counter, and a wrap of the first must leave it alone, as
    // a flood that uses it may still be under way.
    EXPECT_EQ(p->marca2, 5);
    a.marcaVisita2 = b.marcaVisita2 = -1;
    a.NuevaMarcaVisita2();
    EXPECT_EQ(p->marca2, 0);
    EXPECT_EQ(a.marcaVisita2, 1);
}

TEST(PoligonoSuelo, PuertasYBloqueos) {
    auto t = DosCuadrados();
    ASSERT_TRUE(t);
    Sector& s = *t->GetSector(0);
    AristaPoligono* e1 = s.GetPoligono(0)->FindAristaHacia(s.GetPoligono(1));
    AristaPoligono* e2 = e1->gemela;
    ComporPuerta compor;
    // The door's behaviour lists both halves of the shared edge. A character without a door
    // behaviour cannot close them.
    compor.aristas[0] = e1;
    compor.aristas[1] = e2;
    Bicho puerta("PUERTA"), sinCompor("X");
    puerta.SetComportamiento(&compor);
    EXPECT_FALSE(e1->CierraPuerta(&sinCompor));
    EXPECT_TRUE(e1->CierraPuerta(&puerta));
    // Closing through one half marks its twin too, so the way is shut from either side.
    EXPECT_TRUE(e2->flags & AristaPoligono::kPuertaCerrada);
    EXPECT_EQ(e2->puerta, &puerta);
    uint32_t flags = e1->flags;
    // Closing a closed door reports false from either half and changes nothing, so the return
    // value tells whether the state changed.
    EXPECT_FALSE(e1->CierraPuerta(&puerta));
    EXPECT_FALSE(e2->CierraPuerta(&puerta));
    EXPECT_EQ(e1->flags, flags);
    // Opening works from the other half and also clears the door pointer of the half it was closed
    // through.
    EXPECT_TRUE(e2->AbrePuerta());
    EXPECT_FALSE((e1->flags | e2->flags) & AristaPoligono::kPuertaCerrada);
    EXPECT_EQ(e1->puerta, nullptr);

    PoligonoSuelo* p = s.GetPoligono(0);
    // Blocking a polygon follows the same pattern: it takes a door, and a repeated block or
    // unblock returns false.
    EXPECT_FALSE(p->Bloquea(&sinCompor));
    EXPECT_TRUE(p->Bloquea(&puerta));
    EXPECT_FALSE(p->Bloquea(&puerta));
    EXPECT_TRUE(p->Desbloquea());
    EXPECT_FALSE(p->Desbloquea());
}

TEST(PoligonoSuelo, VecinosContiguasYPlano) {
    auto t = DosCuadrados();
    ASSERT_TRUE(t);
    Sector& s = *t->GetSector(0);
    PoligonoSuelo* a = s.GetPoligono(0);
    PoligonoSuelo* b = s.GetPoligono(1);
    EXPECT_TRUE(a->EsVecino(b));
    EXPECT_FALSE(a->EsVecino(a));
    AristaPoligono* e = a->FindAristaHacia(b);
    // The vertex chooses the side: v1 gives the edge that starts where e ends, and v0 the edge
    // that ends where e starts.
    EXPECT_EQ(a->GetAristaContigua(e, e->v1)->v0, e->v1);
    EXPECT_EQ(a->GetAristaContigua(e, e->v0)->v1, e->v0);
    // Raising one square to 30 updates the step of the shared edge and of its twin, with the same
    // sign on both.
    b->SetPlano(30);
    EXPECT_FLOAT_EQ(e->escalon, 30);
    EXPECT_FLOAT_EQ(e->gemela->escalon, 30);
    EXPECT_FLOAT_EQ(GetAlturaPlano(b, 150, 50), 30);
    // The bottom side borders no other polygon, so it carries the marker for no step instead of a
    // height.
    EXPECT_FLOAT_EQ(a->aristas[0].escalon, AristaPoligono::kSinEscalon);
    float x = 50.1f, y = 50;
    a->AcercaPuntoAlCentro(x, y);
    EXPECT_LT(std::fabs(x - 50), 0.1f);
    Vertice2D cerca;
    e->PuntoMasCercano({150, 40}, cerca);
    EXPECT_FLOAT_EQ(cerca.x, 100);
    EXPECT_FLOAT_EQ(cerca.y, 40);
    // The foot of the perpendicular would be at y = 500, past the end of the edge, so the result
    // is held at the end vertex.
    e->PuntoMasCercano({150, 500}, cerca);
    EXPECT_FLOAT_EQ(cerca.y, e->v1->y);
}

TEST(PoligonoSuelo, Solapa) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 10 0\nV 10 10\nV 0 10\nV 5 -5\nV 15 5\nV 5 15\nV -5 5\n"
                               "V 20 0\nV 30 0\nV 30 10\nV 20 10\n"
                               "POLIGONO 0 1 2 3 ALTURA 0\nPOLIGONO 4 5 6 7 ALTURA 0\nPOLIGONO 8 9 10 11 ALTURA 0\n");
    ASSERT_TRUE(t);
    const Sector& s = *t->GetSector(0);
    // The square and the diamond cross without a vertex inside the other? They do: corners.
    EXPECT_TRUE(s.GetPoligono(0)->Solapa(*s.GetPoligono(1)));
    EXPECT_FALSE(s.GetPoligono(0)->Solapa(*s.GetPoligono(2)));
}

TEST(AristaPoligono, CortesDeUnRayo) {
    auto t = DosCuadrados();
    ASSERT_TRUE(t);
    const PoligonoSuelo& a = *t->GetSector(0)->GetPoligono(0);
    AristaPoligono* e = a.FindAristaHacia(t->GetSector(0)->GetPoligono(1)); // x = 100, going up
    // Cuts are given as a fraction of the direction vector: from x = 50 with dx = 100 the edge at
    // 100 is reached at 0.5.
    EXPECT_FLOAT_EQ(e->CorteSalida(50, 50, 100, 0), 0.5f);
    EXPECT_LT(e->CorteSalida(50, 50, -100, 0), 0); // the line crosses behind the origin
    // The exit test is for rays that start on the polygon's side of the edge and the entry test
    // for those from outside. The other case gives kSinCorte.
    EXPECT_EQ(e->CorteEntrada(50, 50, 100, 0), kSinCorte);
    EXPECT_FLOAT_EQ(e->CorteEntrada(150, 50, -100, 0), 0.5f);
    // An origin on the edge's line moving outward crosses at once; moving inward it does not.
    EXPECT_EQ(e->CorteSalida(100, 50, 10, 0), 0);
    EXPECT_EQ(e->CorteSalida(100, 50, -10, 0), kSinCorte);
    // Up to 1% past an end of the edge still counts; further does not.
    EXPECT_NE(e->CorteSalida(50, 100.5f, 100, 0), kSinCorte);
    // The edge is 100 long, so the margin is 1 unit: y = 100.5 is within it and 102 is not.
    EXPECT_EQ(e->CorteSalida(50, 102, 100, 0), kSinCorte);
    EXPECT_FLOAT_EQ(e->CorteRecta2(50, 50, 200, 0), 0.25f);

    AristaPoligono* sale = nullptr;
    EXPECT_FLOAT_EQ(a.FindAristaSalida(50, 50, 100, 0, &sale), 0.5f);
    EXPECT_EQ(sale, e);
    AristaPoligono* entra = nullptr;
    // From x = -50 the left side is reached after 50 of 100 units. The far side is crossed too, at
    // 1.5, but as an exit.
    EXPECT_FLOAT_EQ(a.FindAristaEntrada(-50, 50, 100, 0, &entra), 0.5f);
    ASSERT_NE(entra, nullptr);
    EXPECT_FLOAT_EQ(entra->v0->x, 0);
    float t1 = 0, t2 = 0;
    AristaPoligono *a1 = nullptr, *a2 = nullptr;
    EXPECT_TRUE(a.CortesRecta(-50, 50, 100, 0, t1, t2, &a1, &a2));
    // The two cuts may come in either order, so they are sorted before comparing. The second is
    // past 1 because the whole line counts, not just the ray's length.
    EXPECT_FLOAT_EQ(std::fmin(t1, t2), 0.5f);
    EXPECT_FLOAT_EQ(std::fmax(t1, t2), 1.5f);
    EXPECT_FALSE(a.CortesRecta(-50, 500, 100, 0, t1, t2, &a1, &a2));
    EXPECT_EQ(t1, kSinCorte);
}

TEST(PoligonoSuelo, FlagsPorNombre) {
    struct Caso {
        const char* nombre;
        uint32_t flag;
        int32_t noEncontrado;
    } casos[] = {{"TRANSITABLE", 1, 0},
                 {"oclusor", 2, 0},
                 {"NoVistas", 0x10, 0},
                 {"SOLOAGACHADO", 0x20, 0},
                 {"OCLUSOREXPLOS", 0x40, 0},
                 {"PLANO", 0, 1},
                 {"", 0, 1}};
    for (const Caso& c : casos) {
        // Starting from -1 proves that the call writes the result both when the name is found and
        // when it is not.
        int32_t n = -1;
        // Flag names are matched without regard to case, unlike zone names.
        EXPECT_EQ(GetFlagPoligonoPorNombre(c.nombre, &n), c.flag) << c.nombre;
        EXPECT_EQ(n, c.noEncontrado) << c.nombre;
    }
}
