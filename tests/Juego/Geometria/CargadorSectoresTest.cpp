// Sector files: the three stored forms, the derived edge marks, coverage under bridges, the data
// fixes and the refusal of bad files.
#include "Juego/Geometria/SectoresFuente.h"

#include "comun/FicherosTemporales.h"
#include "comun/Proceso.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "ConstructorDatos/Ordenes.h"
#include "utils/LectorBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace {

// Index of an edge in its sector's edge array, -1 for none.
int32_t IndiceArista(const Sector& s, const AristaPoligono* e) { return e ? int32_t(e - s.aristas.get()) : -1; }

// What a sector answers, for comparing forms of the same file.
std::vector<float> Huella(const Sector& s) {
    // Pointers are turned into indices and a missing one into -1, so fingerprints of sectors
    // loaded at different addresses can be compared with a plain vector equality. The order of the
    // pushes is fixed: four values per edge first, then the search answers.
    std::vector<float> h;
    for (int32_t i = 0; i < s.numAristas; i++) {
        const AristaPoligono& e = s.aristas[size_t(i)];
        h.push_back(float(IndiceArista(s, e.gemela)));
        h.push_back(e.escalon);
        h.push_back(float(e.flags));
        h.push_back(e.vecino ? float(e.vecino->GetIndice()) : -1.0f);
    }
    // The probe points are x = 1, 14, ... 391 and y = 1, 18, ... 443, which makes 31 by 27 = 837
    // points. Each one adds one answer without a height and five with one.
    for (float x = 1; x < 400; x += 13)
        for (float y = 1; y < 460; y += 17) {
            const PoligonoSuelo* p = s.FindPoligono(x, y);
            h.push_back(p ? float(p->GetIndice()) : -1.0f);
            // The same point is asked at several heights because the answer may change with z
            // where polygons lie one above another, as under the bridge.
            for (float z : {-50.0f, -10.0f, 0.0f, 45.0f, 200.0f}) {
                const PoligonoSuelo* q = s.FindPoligonoZ(x, y, z);
                h.push_back(q ? float(q->GetIndice()) : -1.0f);
            }
        }
    return h;
}

// A sector of two squares side by side (A west, B east) sharing an edge of the given length.
std::string DosCuadrados(float altA, int sueloA, float altB, int sueloB, float lado = 100, const char* flagsA = "1",
                         const char* flagsB = "1") {
    // The text has to fit here, since snprintf cuts a longer one short without failing. %g keeps
    // the numbers brief: a side of 4e6 is written as 4e+06.
    char t[1024];
    // Vertices 0 to 3 are the corners of A, and 4 and 5 the two far corners of B. Both squares are
    // listed in the same turning sense, so the shared edge runs from vertex 1 to 2 in A and from 2
    // to 1 in B. The polygons come out as index 0 for A and 1 for B, which AristaCompartida relies
    // on.
    std::snprintf(t, sizeof t,
                  "VERSION 0\nV 0 0\nV %g 0\nV %g %g\nV 0 %g\nV %g 0\nV %g %g\n"
                  "POLIGONO 0 1 2 3 ALTURA %g SUELO %d FLAGS %s\nPOLIGONO 1 4 5 2 ALTURA %g SUELO %d FLAGS %s\n",
                  lado, lado, lado, lado, 2 * lado, 2 * lado, lado, altA, sueloA, flagsA, altB, sueloB, flagsB);
    return t;
}

// The shared edge as seen from A and from B.
struct Compartida {
    // Both members point into data of the sector they were taken from, so the sector table has to
    // outlive this struct.
    const AristaPoligono* a = nullptr;
    const AristaPoligono* b = nullptr;
};
Compartida AristaCompartida(const Sector& s) {
    Compartida c;
    c.a = s.GetPoligono(0)->FindAristaHacia(s.GetPoligono(1));
    c.b = s.GetPoligono(1)->FindAristaHacia(s.GetPoligono(0));
    return c;
}

} // namespace

TEST(CargadorSectores, LasTresFormasDanLasMismasGemelasEscalonesYBusquedas) {
    // One harbour source is written in three forms that differ only in the version line, so a
    // difference in the answers can come only from how the file was stored and read.
    auto v0 = CargaFuenteSector(FuentePuerto("VERSION 0"));
    auto hash = CargaFuenteSector(FuentePuerto("VERSION 1 HASH"));
    auto has2 = CargaFuenteSector(FuentePuerto("VERSION 1 HAS2"));
    ASSERT_TRUE(v0 && hash && has2);
    // Version 0 stores no grid and the loader has to build one. Checking where each grid came from
    // matters, because the comparison below would prove little if all three had been built.
    EXPECT_FALSE(v0->GetSector(0)->rejilla.IsLeidaDeFichero());
    EXPECT_TRUE(hash->GetSector(0)->rejilla.IsLeidaDeFichero());
    EXPECT_TRUE(has2->GetSector(0)->rejilla.IsLeidaDeFichero());
    std::vector<float> h = Huella(*v0->GetSector(0));
    EXPECT_EQ(Huella(*hash->GetSector(0)), h);
    EXPECT_EQ(Huella(*has2->GetSector(0)), h);
}

TEST(CargadorSectores, OtraEtiquetaDeRejillaOMenosFicherosNoDanTabla) {
    // Both files share the harbour's geometry, and the version 1 file continues with a grid block
    // where the version 0 file ends. That makes v0.size() the offset of the block's four-byte tag,
    // which is overwritten below.
    std::vector<uint8_t> v0 = BytesSector(FuentePuerto("VERSION 0"));
    std::vector<uint8_t> v1 = BytesSector(FuentePuerto());
    ASSERT_GT(v1.size(), v0.size());
    std::memcpy(&v1[v0.size()], "XXXX", 4);
    std::string error;
    EXPECT_EQ(CargaBytesSector(v1, "DATA\\ROTO.SEC", &error), nullptr);
    EXPECT_NE(error.find("DATA\\ROTO.SEC"), std::string::npos) << error;

    CargadorSectores c;
    // Init announces how many sectors will come. With two announced and one loaded, GetTabla still
    // gives null, and the table appears only when the last one is in.
    ASSERT_EQ(c.Init(2), 0);
    ASSERT_EQ(c.LoadSECDatos("A.SEC", v0.data(), v0.size(), 0), 0);
    EXPECT_EQ(c.GetTabla(), nullptr);
    // The same index twice fails and loses the load.
    EXPECT_EQ(c.LoadSECDatos("B.SEC", v0.data(), v0.size(), 0), 1);
    // Index 1 was still free, yet this load fails as well: after one failed load the whole batch
    // is lost until Init is called again.
    EXPECT_EQ(c.LoadSECDatos("B.SEC", v0.data(), v0.size(), 1), 1);
    EXPECT_EQ(c.GetTabla(), nullptr);

    // A new Init clears the failed state, and the same loader can then take both files.
    ASSERT_EQ(c.Init(2), 0);
    ASSERT_EQ(c.LoadSECDatos("A.SEC", v0.data(), v0.size(), 0), 0);
    ASSERT_EQ(c.LoadSECDatos("B.SEC", v0.data(), v0.size(), 1), 0);
    ASSERT_NE(c.GetTabla(), nullptr);
    // The sector's index is the one passed to LoadSECDatos, and its file name is the one given in
    // the same call.
    EXPECT_EQ(c.GetTabla()->GetSector(1)->GetIndice(), 1);
    EXPECT_STREQ(c.GetTabla()->GetSector(1)->fichero, "B.SEC");
    // A stray file after the end does not take the finished table away.
    EXPECT_EQ(c.LoadSECDatos("C.SEC", v0.data(), v0.size(), 1), 1);
    EXPECT_NE(c.GetTabla(), nullptr);
}

TEST(CargadorSectores, GemelasEnAmbosSentidosConElMismoEscalon) {
    auto t = CargaFuenteSector(FuentePuerto());
    ASSERT_TRUE(t);
    const Sector& s = *t->GetSector(0);
    int32_t conGemela = 0;
    // Only ground polygons are visited, which take the first numPoligonos1 places of the array.
    // The overlay polygons follow them.
    for (uint32_t g = 0; g < s.numPoligonos1; g++) {
        const PoligonoSuelo& p = s.poligonos[g];
        for (int32_t k = 0; k < p.numAristas; k++) {
            const AristaPoligono& e = p.aristas[k];
            EXPECT_EQ(e.poligono, &p);
            if (!e.gemela) {
                // An edge without a twin holds a marker value instead of a step height, so code
                // must look at the twin before it uses the step as a number.
                EXPECT_EQ(e.escalon, AristaPoligono::kSinEscalon);
                continue;
            }
            // The count is taken before the one-way links are skipped, so those are included in
            // the total checked after the loop.
            conGemela++;
            // A ground edge whose twin went over to the bridge keeps a one-way link.
            if (e.gemela->gemela && e.gemela->gemela->poligono->IsEncima() && e.gemela->gemela != &e) continue;
            EXPECT_EQ(e.gemela->gemela, &e);
            EXPECT_EQ(e.gemela->escalon, e.escalon);
            // Twins run in opposite directions over the same vertex records, so this compares
            // addresses and not merely equal coordinates.
            EXPECT_EQ(e.v0, e.gemela->v1);
        }
    }
    // Guards against the loop passing without having checked anything: at least seven linked edges
    // must have been seen.
    EXPECT_GT(conGemela, 6);
    // The quay's shore edge under the bridge end leads onto the bridge, both ways.
    const AristaPoligono* haciaPuente = s.GetPoligono(kMuelle)->FindAristaHacia(s.GetPoligonoGlobal(kPuente));
    ASSERT_NE(haciaPuente, nullptr);
    EXPECT_EQ(haciaPuente->gemela->gemela, haciaPuente);
    EXPECT_EQ(haciaPuente->escalon, 0);
}

// The loading bay opens onto the walk's start along its west side, level both ways; the harbour's
// ground as the missions built on it keep it has no bay, and the walk's start no edge toward one.
TEST(CargadorSectores, ElMuelleDeCargaSeAbreAlInicioDelPaseo) {
    auto t = CargaFuenteSector(FuentePuerto());
    ASSERT_TRUE(t);
    const Sector& s = *t->GetSector(0);
    const AristaPoligono* haciaMuelle = s.GetPoligono(kPaseoInicio)->FindAristaHacia(s.GetPoligono(kMuelleCarga));
    ASSERT_NE(haciaMuelle, nullptr);
    EXPECT_EQ(haciaMuelle->gemela->gemela, haciaMuelle);
    EXPECT_EQ(haciaMuelle->escalon, 0);
    // With both ends at x = 700 the shared edge runs straight along y, which is the walk's west
    // side.
    EXPECT_FLOAT_EQ(haciaMuelle->v0->x, 700);
    EXPECT_FLOAT_EQ(haciaMuelle->v1->x, 700);

    std::vector<uint8_t> sinMuelle;
    std::string error;
    ASSERT_TRUE(SectorPuertoSinMuelleCargaDemo(sinMuelle, error)) << error;
    auto sin = CargaBytesSector(sinMuelle);
    ASSERT_TRUE(sin);
    const Sector& v = *sin->GetSector(0);
    // Taking the bay out removes exactly one ground polygon, and so the global index of each
    // polygon stored after it drops by one. That is why the bridge is looked up at kPuente - 1
    // below.
    EXPECT_EQ(v.numPoligonos1, s.numPoligonos1 - 1);
    EXPECT_EQ(v.GetPoligono(kPaseoInicio)->numAristas, 5);
    EXPECT_TRUE(v.GetPoligonoGlobal(kPuente - 1)->IsEncima()) << "the bridge follows the ground polygons";
}

TEST(CargadorSectores, MarcasDeEscalonYCaida) {
    struct Caso {
        const char* que;
        float altA, altB;
        int sueloA, sueloB;
        float lado;
        uint32_t flagsA, flagsB; // expected marks on A's and B's shared edge
        float escalon;
    };
    const uint32_t kT = AristaPoligono::kEscalonTrepable, kB = AristaPoligono::kOtroLadoMasBajo,
                   kC = AristaPoligono::kCaida, kA = AristaPoligono::kCaidaAlta;
    // B is the higher side in each row, so the mark for a lower other side appears on B alone,
    // while a climbable step marks both. The rows sit on either side of the limits: 50 can be
    // climbed and 51 cannot, a drop starts at 60, or at 40 when the low side is kind 2, and a high
    // drop lies above 60. An edge of 19 loses the drop mark but keeps the high one; an edge of 20
    // has both.
    const Caso casos[] = {
        {"under 0.2 is level", 0, 0.19f, 0, 0, 100, 0, 0, 0},
        {"step of 35", 0, 35, 0, 0, 100, kT, kT | kB, 35},
        {"step of 50", 0, 50, 0, 0, 100, kT, kT | kB, 50},
        {"step of 51", 0, 51, 0, 0, 100, 0, kB, 51},
        {"step into deep water", 0, 40, 2, 0, 100, 0, kB | kC, 40},
        {"step into kind 4", 0, 40, 0, 4, 100, 0, kB, 40},
        {"drop of 60", 0, 60, 0, 0, 100, 0, kB | kC, 60},
        {"drop of 59", 0, 59, 0, 0, 100, 0, kB, 59},
        {"drop of 40 into water", 0, 40, 2, 0, 100, 0, kB | kC, 40},
        {"drop of 39 into water", 0, 39, 2, 0, 100, 0, kB, 39},
        {"drop on a short edge", 0, 80, 0, 0, 19, 0, kB | kA, 80},
        {"drop on an edge of 20", 0, 80, 0, 0, 20, 0, kB | kC | kA, 80},
        {"high drop of 61", 0, 61, 0, 0, 100, 0, kB | kC | kA, 61},
    };
    // Only these four marks are compared, so other bits in an edge's flags cannot upset the
    // expected values.
    const uint32_t kMarcas = kT | kB | kC | kA;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The side of the squares is also the length of the shared edge, which is how the rows
        // with 19 and 20 reach the limit on short edges.
        auto t = CargaFuenteSector(DosCuadrados(c.altA, c.sueloA, c.altB, c.sueloB, c.lado));
        ASSERT_TRUE(t);
        Compartida e = AristaCompartida(*t->GetSector(0));
        ASSERT_TRUE(e.a && e.b);
        EXPECT_EQ(e.a->gemela, e.b);
        EXPECT_EQ(e.a->flags & kMarcas, c.flagsA);
        EXPECT_EQ(e.b->flags & kMarcas, c.flagsB);
        // The step is stored alike in both twins, without a change of sign; which side is lower
        // can be told only from the marks. A difference of 0.19 is stored as 0.
        EXPECT_FLOAT_EQ(e.a->escalon, c.escalon);
        EXPECT_FLOAT_EQ(e.b->escalon, c.escalon);
    }
}

TEST(CargadorSectores, MarcasQueElFicheroProhibe) {
    // A step of 45 lies between the 35 and 50 that the previous test finds climbable, so without
    // the edge flags both sides would carry the mark.
    std::string t = DosCuadrados(0, 0, 45, 0);
    t += "";
    // Edge between vertices 1 and 2 is the shared one.
    std::string conFlags = t;
    // The final newline is replaced so that the edge clause joins the last line, the one of
    // polygon B. Only B's line names the flags, yet A must lose the mark too.
    conFlags.replace(conFlags.rfind('\n'), 1, " ARISTA 1 2 0x12\n");
    auto s = CargaFuenteSector(conFlags);
    ASSERT_TRUE(s);
    Compartida e = AristaCompartida(*s->GetSector(0));
    EXPECT_FALSE(e.a->flags & AristaPoligono::kEscalonTrepable); // the twin refuses a climbable step
    EXPECT_FALSE(e.b->flags & AristaPoligono::kEscalonTrepable);
}

TEST(CargadorSectores, PoligonosBajoUnPuenteQuedanCubiertos) {
    auto t = CargaFuenteSector(FuentePuerto());
    ASSERT_TRUE(t);
    const Sector& s = *t->GetSector(0);
    // Global indices run through the ground polygons and then the overlay ones. Only the water may
    // be marked as covered; the quay that meets the bridge's end and the bridge itself must not
    // be.
    for (uint32_t g = 0; g < s.numPoligonos1 + s.numPoligonos2; g++) {
        SCOPED_TRACE(g);
        EXPECT_EQ((s.GetPoligonoGlobal(g)->flags & PoligonoSuelo::kCubierto) != 0, g == kAgua);
    }
    // Overlay polygons and only they carry the overlay flag.
    EXPECT_TRUE(s.GetPoligonoGlobal(kPuente)->IsEncima());
    // GetPoligono2 counts from the first overlay polygon, so its 0 is the same object as global
    // index kPuente.
    EXPECT_EQ(s.GetPoligono2(0), s.GetPoligonoGlobal(kPuente));
}

TEST(CargadorSectores, DatosDerivados) {
    auto t = CargaFuenteSector(FuentePuerto());
    ASSERT_TRUE(t);
    const Sector& s = *t->GetSector(0);
    EXPECT_STREQ(s.nombre, "PUERTO00");
    EXPECT_EQ(s.FindZona("AGUA"), 1);
    EXPECT_FLOAT_EQ(s.minX, -320); // the sand round the warehouse
    EXPECT_FLOAT_EQ(s.maxX, 1500); // the quay's walk east
    EXPECT_FLOAT_EQ(s.maxY, 800);  // the yard
    EXPECT_FLOAT_EQ(s.minZ, -45);
    EXPECT_FLOAT_EQ(s.maxZ, 140);
    const PoligonoSuelo& m = *s.GetPoligono(kMuelle);
    // The expected value is the plain mean of the six vertices' x: 600 / 6 = 100.
    EXPECT_FLOAT_EQ(m.cx, (0 + 200 + 200 + 120 + 80 + 0) / 6.0f);
    EXPECT_TRUE(m.IsEnZona(0));
    EXPECT_FALSE(m.IsEnZona(1));
    for (int32_t k = 0; k < m.numAristas; k++) {
        // The edges form a closed ring in order: each ends at the vertex where the next begins,
        // and the modulo joins the last one back to the first.
        EXPECT_EQ(m.aristas[k].v1, m.aristas[(k + 1) % m.numAristas].v0);
        EXPECT_FLOAT_EQ(m.aristas[k].dx, m.aristas[k].v1->x - m.aristas[k].v0->x);
    }
}

TEST(CargadorSectores, SuperficiePlanaSeRedondeaCercaDeUnEntero) {
    struct Caso {
        // The distances to the nearest whole number are 0.03, 0.1 and 0.02. The first and last are
        // rounded and the middle one is kept, so the tolerance lies between 0.03 and 0.1.
        float c, esperado;
    } casos[] = {{99.97f, 100}, {99.9f, 99.9f}, {-3.02f, -3}};
    for (const Caso& c : casos) {
        auto t = CargaFuenteSector(DosCuadrados(c.c, 0, 0, 0));
        ASSERT_TRUE(t);
        EXPECT_FLOAT_EQ(t->GetSector(0)->GetPoligono(0)->c, c.esperado);
    }
}

TEST(CargadorSectores, ArreglosDeDatosPorNombreExacto) {
    // Polygon 1819 is read further down, so the generated sector must hold at least 1820 polygons.
    FuenteSector f = FuenteSectorRejilla(50, 40, 30);
    std::vector<uint8_t> datos;
    std::string error;
    ASSERT_TRUE(EscribeSector(f, datos, error)) << error;
    // The block is not read for that file: a broken one does not matter.
    std::vector<uint8_t> roto = datos;
    // Writing the same source again as version 0 gives the length of everything before the grid
    // block, and so the place of the tag to break.
    f.version = 0;
    std::vector<uint8_t> v0;
    ASSERT_TRUE(EscribeSector(f, v0, error));
    std::memcpy(&roto[v0.size()], "XXXX", 4);
    auto cz = CargaBytesSector(roto, "DATA\\MISIONES\\CZ\\CZP00.SEC");
    ASSERT_TRUE(cz);
    const Sector& s = *cz->GetSector(0);
    // These coordinates come from the loader's fix for this file name. The fix changes geometry,
    // so a stored grid would no longer be bound to match it, and the grid must be a built one.
    EXPECT_FLOAT_EQ(s.vertices[41].x, -916);
    EXPECT_FLOAT_EQ(s.vertices[41].y, -358);
    EXPECT_FALSE(s.rejilla.IsLeidaDeFichero());
    const PoligonoSuelo& p22 = *s.GetPoligono(22);
    // The bounds have to agree with the vertices as they stand after the fix: minX must be the
    // smallest x among the polygon's four corners.
    EXPECT_FLOAT_EQ(p22.minX, std::fmin(std::fmin(p22.GetVertice(0).x, p22.GetVertice(1).x),
                                        std::fmin(p22.GetVertice(2).x, p22.GetVertice(3).x)));
    // Case matters in the name.
    EXPECT_EQ(CargaBytesSector(roto, "DATA\\MISIONES\\CZ\\czp00.SEC"), nullptr);

    auto sb = CargaBytesSector(datos, "DATA\\MISIONES\\SB\\SBEX.SEC");
    ASSERT_TRUE(sb);
    for (int32_t g : {533, 1819}) EXPECT_EQ(sb->GetSector(0)->GetPoligono(g)->c, 0);
    auto otro = CargaBytesSector(datos, "DATA\\MISIONES\\SB\\OTRO.SEC");
    // The same bytes under another name keep a value other than zero, which shows that the zeros
    // above come from the fix and not from the data.
    EXPECT_NE(otro->GetSector(0)->GetPoligono(533)->c, 0);

    // Files too small for the fixes load without them.
    std::vector<uint8_t> pequeno = BytesSector(DosCuadrados(0, 0, 10, 0));
    EXPECT_TRUE(CargaBytesSector(pequeno, "DATA\\MISIONES\\CZ\\CZP00.SEC"));
    EXPECT_TRUE(CargaBytesSector(pequeno, "DATA\\MISIONES\\SB\\SBEX.SEC"));
}

TEST(CargadorSectores, FicheroQueAcabaAntesFalla) {
    for (const char* version : {"VERSION 0", "VERSION 1 HASH", "VERSION 1 HAS2"}) {
        std::vector<uint8_t> datos = BytesSector(FuentePuerto(version));
        ASSERT_FALSE(datos.empty());
        // The whole file must load first; otherwise each cut below could fail for an unrelated
        // reason.
        ASSERT_TRUE(CargaBytesSector(datos));
        // Each length from 0 to one byte short of the full size is tried, so a cut falls inside
        // each field of the file, the grid block included where there is one.
        for (size_t n = 0; n < datos.size(); n++) {
            // A separate vector of just n bytes keeps the rest of the file out of reach, so a
            // loader that reads beyond the cut cannot find the original data there.
            std::vector<uint8_t> corto(datos.begin(), datos.begin() + std::ptrdiff_t(n));
            ASSERT_EQ(CargaBytesSector(corto), nullptr) << version << " cut at " << n;
        }
    }
}

namespace {

// Offsets in a version-1 file of the two squares (no zones).
struct Plano {
    // The members are computed from one another in declaration order, so that order must stay. In
    // numbers: counts at 44, vertices at 60, edges at 108, polygons at 268 and the grid block at
    // 444.
    size_t cuentas = 8 + 4 + 32;                  // V, E, P, P2
    size_t vertices = cuentas + 16;               // 6 vertices
    size_t aristas = vertices + 6 * 8;            // 8 edge records
    size_t poligonos = aristas + 8 * 20;          // 2 polygons of 4 edges
    // A polygon record is 72 fixed bytes followed by one four-byte edge index per vertex, here 88
    // bytes in all. The first index is therefore at poligonos + 72, and the second polygon starts
    // at poligonos + 88.
    size_t bloque = poligonos + 2 * (72 + 4 * 4); // the grid block
};

// memcpy is used because an offset into a byte vector need not be aligned for an int. The caller
// must leave four bytes after pos, as nothing is checked here.
void PonInt(std::vector<uint8_t>& d, size_t pos, int32_t v) { std::memcpy(&d[pos], &v, 4); }
void PonFloat(std::vector<uint8_t>& d, size_t pos, float v) { std::memcpy(&d[pos], &v, 4); }

// Fields of a polygon record.
constexpr size_t kAlturaPlano = 20, kMinX = 48, kMaxX = 60, kMaxY = 64;

} // namespace

TEST(CargadorSectores, FicherosMalFormadosSeRechazan) {
    std::string fuente = DosCuadrados(0, 0, 10, 0);
    // The nine characters replaced are "VERSION 0". The version 1 form is needed because several
    // cases damage the grid block, which version 0 does not have.
    fuente.replace(0, 9, "VERSION 1 HAS2");
    const std::vector<uint8_t> bueno = BytesSector(fuente);
    const Plano o;
    // The offsets are worked out by hand, so this makes sure that the grid block exists before the
    // cases write into it.
    ASSERT_EQ(bueno.size() > o.bloque, true);
    ASSERT_TRUE(CargaBytesSector(bueno));
    struct Caso {
        const char* que;
        // A plain function pointer is enough, since the lambdas capture nothing and receive the
        // bytes and the offsets as arguments.
        void (*cambia)(std::vector<uint8_t>&, const Plano&);
        // What the refusal says, when it must come from reading rather than from sizing a grid.
        const char* motivo = nullptr;
    };
    // Valid indices here are 0 to 5 for vertices, 0 to 7 for edges and 0 to 1 for polygons, so 6,
    // 8 and 2 are the first values out of range. A neighbour of -1 means none, which makes -2 the
    // first bad one below. The polygons use 8 edges in total, so a count of 7 contradicts them.
    const Caso casos[] = {
        {"second word not 1", [](std::vector<uint8_t>& d, const Plano&) { PonInt(d, 4, 2); }},
        {"negative zone count", [](std::vector<uint8_t>& d, const Plano&) { PonInt(d, 8, -1); }},
        {"zone count past the end", [](std::vector<uint8_t>& d, const Plano&) { PonInt(d, 8, 1000); }},
        {"sector name not terminated", [](std::vector<uint8_t>& d, const Plano&) { std::memset(&d[12], 'A', 32); }},
        {"vertex count past the end", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.cuentas, 1 << 28); }},
        {"edge count past the end", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.cuentas + 4, 1 << 28); }},
        {"edge count above the polygons'",
         [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.cuentas + 4, 7); }},
        {"polygon count past the end",
         [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.cuentas + 8, 1 << 28); }},
        {"overlay count above the count",
         [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.cuentas + 12, 3); }},
        {"no ground polygon", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.cuentas + 12, 2); }},
        {"edge vertex out of range", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.aristas, 6); }},
        {"negative edge vertex", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.aristas, -1); }},
        {"neighbour out of range", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.aristas + 12, 2); }},
        {"neighbour below -1", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.aristas + 12, -2); }},
        {"21 vertices", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.poligonos, 21); }},
        {"negative vertex count", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.poligonos, -4); }},
        {"edge index out of range", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.poligonos + 72, 8); }},
        {"edge used twice", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.poligonos + 72, 1); }},
        {"unknown grid tag", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.bloque, 0x12345678); }},
        {"pool smaller than its cells", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.bloque + 4, 3); }},
        {"pool larger than its cells",
         [](std::vector<uint8_t>& d, const Plano& p) {
             // The right pool size depends on the grid that was written, so it is read back and
             // raised by one instead of being a fixed number.
             int32_t n = 0;
             std::memcpy(&n, &d[p.bloque + 4], 4);
             PonInt(d, p.bloque + 4, n + 1);
         }},
        {"columns not derived", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.bloque + 12, 5); }},
        {"rows not derived", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.bloque + 16, 1); }},
        {"cell count 0xFFFF", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.bloque + 20, 0xFFFF); }},
        {"grid polygon out of range", [](std::vector<uint8_t>& d, const Plano& p) { PonInt(d, p.bloque + 24, 2); }},
        {"polygon bound 3.7e19",
         [](std::vector<uint8_t>& d, const Plano& p) { PonFloat(d, p.poligonos + kMaxX, 3.7e19f); },
         "polygon bound outside"},
        {"polygon bound -1e30",
         [](std::vector<uint8_t>& d, const Plano& p) { PonFloat(d, p.poligonos + kMinX, -1e30f); },
         "polygon bound outside"},
        {"polygon bound NaN",
         [](std::vector<uint8_t>& d, const Plano& p) { PonFloat(d, p.poligonos + kMaxY, std::nanf("")); },
         "polygon bound outside"},
        {"polygon bound infinite",
         [](std::vector<uint8_t>& d, const Plano& p) { PonFloat(d, p.poligonos + 88 + kMaxY, INFINITY); },
         "polygon bound outside"},
        {"vertex 1e30", [](std::vector<uint8_t>& d, const Plano& p) { PonFloat(d, p.vertices + 8, 1e30f); },
         "vertex outside"},
        {"vertex NaN", [](std::vector<uint8_t>& d, const Plano& p) { PonFloat(d, p.vertices + 4, std::nanf("")); },
         "vertex outside"},
        {"plane height infinite",
         [](std::vector<uint8_t>& d, const Plano& p) { PonFloat(d, p.poligonos + kAlturaPlano, -INFINITY); }, "plane"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Each case damages a fresh copy, so just one fault is present at a time.
        std::vector<uint8_t> d = bueno;
        c.cambia(d, o);
        std::string error;
        EXPECT_EQ(CargaBytesSector(d, "DATA\\MALO.SEC", &error), nullptr);
        EXPECT_NE(error.find("DATA\\MALO.SEC"), std::string::npos) << error;
        // Without this a bad bound could pass the test by failing later, when a grid is sized from
        // it. The reason text proves that it was stopped while reading.
        if (c.motivo) {
            EXPECT_NE(error.find(c.motivo), std::string::npos) << error;
        }
    }
}

TEST(CargadorSectores, LimitesEnormesSeRechazanSinDimensionarRejillas) {
    // The fuzz corpus keeps the harbour with a polygon bound of 3.7e19, once an out-of-memory input.
    std::string leido = LeeFichero(std::string(KSTV_DIR_TESTS) + "/fuzz/semillas/sector_sec/puerto00_limite_enorme");
    // The seed's first byte is not part of the sector and is dropped below, so at least one byte
    // must remain after it.
    ASSERT_GT(leido.size(), 1u);
    std::vector<uint8_t> semilla(leido.begin() + 1, leido.end());
    std::string error;
    EXPECT_EQ(CargaBytesSector(semilla, "DATA\\MISIONES\\PUERTO\\PUERTO00.SEC", &error), nullptr);
    EXPECT_NE(error.find("PUERTO00.SEC: polygon bound outside"), std::string::npos) << error;

    // Inside the map's range but too wide for a grid: refused by the grids' caps.
    std::vector<uint8_t> ancho = BytesSector(DosCuadrados(0, 0, 10, 0, 4e6f));
    ASSERT_FALSE(ancho.empty());
    error.clear();
    EXPECT_EQ(CargaBytesSector(ancho, "DATA\\ANCHO.SEC", &error), nullptr);
    EXPECT_NE(error.find("DATA\\ANCHO.SEC"), std::string::npos) << error;
}

TEST(CargadorSectores, LeeLosSectoresDeLaDemoPorElGestorDeFicheros) {
    FicherosTemporales tmp;
    auto fuentes = FuentesSectoresDemo();
    for (const auto& [nombre, texto] : fuentes) {
        std::string ruta = nombre;
        // The sector names use backslashes as separators, while the files are created on disk with
        // forward slashes. LoadSEC is later given the names unchanged, so the file lookup has to
        // bridge the two.
        std::replace(ruta.begin(), ruta.end(), '\\', '/');
        std::vector<uint8_t> d = BytesSector(texto);
        ASSERT_FALSE(d.empty()) << nombre;
        ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir().Ruta() + "/" + ruta, d.data(), d.size()));
    }
    CargadorSectores c;
    ASSERT_EQ(c.Init(int32_t(fuentes.size())), 0);
    // The position in the list becomes the sector index, which is why the harbour is read back as
    // 0 and the warehouse as 1.
    for (size_t i = 0; i < fuentes.size(); i++) ASSERT_EQ(c.LoadSEC(fuentes[i].first.c_str(), int32_t(i)), 0);
    TablaSectores* t = c.GetTabla();
    ASSERT_NE(t, nullptr);
    c.Finaliza(t);
    const Sector& puerto = *t->GetSector(0);
    const Sector& almacen = *t->GetSector(1);
    EXPECT_TRUE(puerto.rejilla.IsLeidaDeFichero());
    EXPECT_FALSE(almacen.rejilla.IsLeidaDeFichero());
    // Walkable floors, a climbable step, a wall and a drop, water with a shore, a bridge, zones.
    EXPECT_EQ(puerto.FindPoligonoZ(50, 50, 0), puerto.GetPoligono(kMuelle));
    EXPECT_EQ(puerto.FindPoligonoZ(300, 100, 140), puerto.GetPoligono(kPlataforma));
    EXPECT_TRUE(puerto.GetPoligono(kMuelle)->FindAristaHacia(puerto.GetPoligono(kEscalon))->flags &
                AristaPoligono::kEscalonTrepable);
    // Seen from the step the platform is a wall that cannot be climbed; seen from the platform,
    // through the twin, the same edge is a drop.
    const AristaPoligono* muro = puerto.GetPoligono(kEscalon)->FindAristaHacia(puerto.GetPoligono(kPlataforma));
    EXPECT_FALSE(muro->flags & AristaPoligono::kEscalonTrepable);
    EXPECT_TRUE(muro->gemela->flags & AristaPoligono::kCaida);
    EXPECT_TRUE(puerto.GetPoligono(kMuelle)->FindAristaHacia(puerto.GetPoligono(kAgua))->flags &
                AristaPoligono::kCaida);
    EXPECT_EQ(puerto.GetPoligono(kAgua)->tipoSuelo, 2);
    // The point (100, 300) lies on the bridge over the water. FindPoligono answers with the
    // overlay polygon, while FindPoligonoFirme passes over it and gives the ground polygon below.
    EXPECT_EQ(puerto.FindPoligono(100, 300), puerto.GetPoligono2(0));
    EXPECT_EQ(puerto.FindPoligonoFirme(100, 300), puerto.GetPoligono(kAgua));
    EXPECT_EQ(puerto.FindZona("PUENTE"), 2);
    EXPECT_EQ(almacen.FindZona("OFICINA"), 1);
    EXPECT_TRUE(almacen.GetPoligono(1)->flags & PoligonoSuelo::kSoloAgachado);
    EXPECT_FLOAT_EQ(GetAlturaPlano(almacen.FindPoligono(300, 60), 300, 60), 15);

    CargadorSectores falta;
    ASSERT_EQ(falta.Init(1), 0);
    // A file that cannot be found counts as a failed load: LoadSEC returns 1, the error names the
    // file and no table is given.
    EXPECT_EQ(falta.LoadSEC("DATA\\MISIONES\\PUERTO\\NADA.SEC", 0), 1);
    EXPECT_NE(falta.GetError().find("NADA.SEC"), std::string::npos);
    EXPECT_EQ(falta.GetTabla(), nullptr);
}

TEST(CargadorSectores, OrdenSecDelConstructor) {
    DirTemporal dir;
    ASSERT_TRUE(EscribeFichero(dir / "muelle.txt", FuentePuerto("VERSION 1 HASH")));
    ASSERT_TRUE(EjecutaDatos({"sec", dir / "muelle.txt", dir / "MUELLE.SEC"}));
    std::string leido = LeeFichero(dir / "MUELLE.SEC");
    std::vector<uint8_t> datos(leido.begin(), leido.end());
    auto t = CargaBytesSector(datos);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->GetSector(0)->rejilla.IsLeidaDeFichero());
    // The file made by the order must match the bytes built inside the test one for one, so both
    // ways of writing a sector have to stay in step.
    EXPECT_EQ(datos, BytesSector(FuentePuerto("VERSION 1 HASH")));

    // A source that does not make a sector: the line is named and nothing is written.
    ASSERT_TRUE(EscribeFichero(dir / "malo.txt", "V 0 0\nV 10 0\nPOLIGONO 0 1 7\n"));
    // The program is run as a process of its own here because the test needs its exit code and the
    // text it prints.
    ResultadoProceso r = EjecutaProceso(KSTV_DATOS, {"sec", dir / "malo.txt", dir / "MALO.SEC"}, dir.Ruta(), {});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.salida.find("line 3"), std::string::npos) << r.salida;
    EXPECT_TRUE(LeeFichero(dir / "MALO.SEC").empty());
}
