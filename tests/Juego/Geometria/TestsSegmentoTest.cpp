// Segment tests of a sector: steps, walkability, movement kinds, occupants, line of sight and the
// overlay tests.
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Geometria/IteradorRayo.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/Ayudantes.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A row of squares at heights 0, 10 and 60 (a wall of 50), deep water north of the first, and a
// square with no walkable flag north of the second.
std::unique_ptr<TablaSectores> Escalones() {
    return CargaFuenteSector("ZONA A\nV 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                             "V 0 200\nV 100 200\nV 200 200\n"
                             "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 1 2 6 5 ALTURA 10 FLAGS TRANSITABLE\n"
                             "POLIGONO 2 3 7 6 ALTURA 60 FLAGS TRANSITABLE\n"
                             "POLIGONO 4 5 9 8 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n"
                             "POLIGONO 5 6 10 9 ALTURA 10\n");
}

class Segmentos : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = Escalones();
        ASSERT_TRUE(tabla);
        s = tabla->GetSector(0);
        for (int i = 0; i < 5; i++) p[i] = s->GetPoligono(i);
    }
    std::unique_ptr<TablaSectores> tabla;
    Sector* s = nullptr;
    PoligonoSuelo* p[5] = {};
};

bool Todos(const PoligonoSuelo*) { return true; }

} // namespace

TEST_F(Segmentos, LimitesDeEscalon) {
    struct Caso {
        const char* nombre;
        float x0, y0, x1, y1;
        int inicio;
        float u, l;
        bool libre;
    } casos[] = {
        {"subida igual al limite", 50, 50, 150, 50, 0, 10, 10, true},
        {"subida por encima del limite", 50, 50, 150, 50, 0, 9.99f, 10, false},
        {"bajada juzgada por el limite bajo", 150, 50, 50, 50, 1, 20, 5, false},
        {"bajada dentro del limite bajo", 150, 50, 50, 50, 1, 5, 20, true},
        {"muro", 150, 50, 250, 50, 1, 10, 10, false},
        {"dentro de un poligono no transitable", 120, 150, 180, 150, 4, 10, 10, true},
        {"hacia un poligono no transitable", 150, 50, 150, 150, 1, 10, 10, false},
        {"por el borde", 50, 50, 50, -50, 0, 10, 10, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const float a[3] = {c.x0, c.y0, 0}, b[3] = {c.x1, c.y1, 0};
        ResultadoSegmento r;
        EXPECT_EQ(s->TestSegmento(a, b, p[c.inicio], c.u, c.l, &r), c.libre);
        if (!c.libre) {
            EXPECT_EQ(r.poligono, p[c.inicio]);
            EXPECT_TRUE(p[c.inicio]->ContienePunto(r.punto[0], r.punto[1]));
        }
    }
}

TEST_F(Segmentos, TiposDeMovimiento) {
    ASSERT_NE(GetTipoMovimiento(12), nullptr);
    EXPECT_STREQ(GetTipoMovimiento(7)->nombre, "TMOV_ALEMAN");
    EXPECT_EQ(GetTipoMovimiento(13), nullptr);
    EXPECT_EQ(GetTipoMovimiento(-1), nullptr);
    EXPECT_EQ(GetTipoMovimiento(11)->radio, 50);

    const float a[3] = {50, 50, 0}, b[3] = {150, 50, 10}, agua[3] = {50, 150, 0};
    EXPECT_TRUE(s->TestSegmentoMovimiento(a, b, p[0], TMOV_ALEMAN, nullptr, nullptr));
    p[1]->barreraEnemigo = 1;
    EXPECT_FALSE(s->TestSegmentoMovimiento(a, b, p[0], TMOV_ALEMAN, nullptr, nullptr));
    EXPECT_TRUE(s->TestSegmentoMovimiento(a, b, p[0], TMOV_ALIADO, nullptr, nullptr));
    p[1]->barreraEnemigo = 0;

    // Swimmers keep to water, walkers to land.
    const float enAgua[3] = {20, 150, 0};
    EXPECT_FALSE(s->TestSegmentoMovimiento(agua, b, p[3], TMOV_ALIADO_NADANDO, nullptr, nullptr));
    EXPECT_TRUE(s->TestSegmentoMovimiento(agua, enAgua, p[3], TMOV_ALIADO_NADANDO, nullptr, nullptr));
    EXPECT_FALSE(s->TestSegmentoMovimiento(a, agua, p[0], TMOV_ALIADO, nullptr, nullptr));
    EXPECT_TRUE(s->TestSegmentoMovimiento(a, agua, p[0], TMOV_ALIADO_ANFIBIO, nullptr, nullptr));
    EXPECT_FALSE(s->TestSegmentoMovimiento(a, b, p[0], 13, nullptr, nullptr));

    // The caller's filter rules win over the kind's defaults and the caller's copy stays as it was.
    CapacidadesMovimiento c;
    c.Set(0x800, 0);
    p[1]->flags |= 0x800;
    EXPECT_TRUE(PoligonoSuelo::AdmiteTipoMovimiento(TMOV_ALIADO, p[1], &c));
    EXPECT_FALSE(PoligonoSuelo::AdmiteTipoMovimiento(TMOV_ALIADO, p[1], nullptr));
    EXPECT_EQ(c.Test(0x20), 2);
    EXPECT_FALSE(PoligonoSuelo::AdmiteTipoMovimiento(TMOV_ALIADO_BUCEANDO, p[0], nullptr));
    EXPECT_TRUE(PoligonoSuelo::AdmiteTipoMovimiento(TMOV_ALIADO, p[4], nullptr, true, false));

    // A map zone holding only the first polygon (the only one in sector zone A).
    SetBit(p[0]->zonas, uint32_t(s->FindZona("A")));
    Mundo mundo;
    mundo.tablaSectores = tabla.get();
    mundo.nombresEscenarios = {"ESCALONES"};
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    DocumentoMsb* d = parser.ParseTexto("( [ .NOMBRE SOLO .LISTA_MAPZON ( [ .ESC ESCALONES .ZON A ] ) ] )", nullptr);
    ASSERT_NE(d, nullptr);
    ListaZonasMapa zonas;
    EXPECT_EQ(zonas.Load(d->GetRaiz()), 0);
    parser.FreeDocumento(d);
    parser.Free();
    const float c2[3] = {80, 60, 0};
    EXPECT_TRUE(s->TestSegmentoMovimientoZonaMapa(&zonas, 0, a, c2, p[0], TMOV_ALIADO, nullptr, nullptr));
    p[1]->flags &= ~0x800u;
    EXPECT_FALSE(s->TestSegmentoMovimientoZonaMapa(&zonas, 0, a, b, p[0], TMOV_ALIADO, nullptr, nullptr));
    EXPECT_FALSE(s->TestSegmentoMovimientoZonaMapa(&zonas, 1, a, c2, p[0], TMOV_ALIADO, nullptr, nullptr));
    g_Mundo = anterior;
    mundo.tablaSectores = nullptr;
}

TEST_F(Segmentos, AlturaDelFinal) {
    const float a[3] = {50, 50, 0};
    struct Caso {
        float z;
        bool libre;
    } casos[] = {{10, true}, {13, true}, {14, false}, {7, true}, {6.5f, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.z);
        const float b[3] = {150, 50, c.z};
        ResultadoSegmento r;
        EXPECT_EQ(s->TestSegmentoFiltro(a, b, p[0], 10, 10, Todos, nullptr, &r), c.libre);
        if (!c.libre) {
            // Blocked at its start.
            EXPECT_EQ(r.poligono, p[0]);
            EXPECT_EQ(r.punto[0], 50);
            EXPECT_EQ(r.punto[1], 50);
        }
    }
    const float b[3] = {150, 50, 14};
    EXPECT_FALSE(s->TestSegmentoFiltroRef(a, b, p[0], 10, 10, Todos, Ocupante()));
    // Filters see every entered polygon.
    const float c[3] = {50, 150, 0};
    EXPECT_FALSE(s->TestSegmentoFiltro(a, c, p[0], 10, 10, Sector::FiltroSuelo, nullptr));
    EXPECT_TRUE(s->TestSegmentoFiltroAltura(a, c, p[0], 10, 10, Todos));
    EXPECT_FALSE(Sector::FiltroSuelo(p[3]));
    EXPECT_FALSE(Sector::FiltroSuelo(p[4]));
    EXPECT_TRUE(Sector::FiltroSuelo(p[0]));
}

TEST_F(Segmentos, OcupantesBloqueanSalvoElExcluido) {
    Bicho guardia("GUARDIA");
    ColisionCilindro cuerpo;
    cuerpo.Set(20, 10);
    guardia.pos[0] = 150, guardia.pos[1] = 50, guardia.pos[2] = 10;
    guardia.volumen = &cuerpo;
    guardia.escenario = s->GetIndice();
    Ocupante o;
    o.SetBicho(&guardia);
    p[1]->ocupantes.push_back(o);
    p[1]->flags |= PoligonoSuelo::kConOcupantes;

    const float a[3] = {50, 50, 0}, b[3] = {180, 50, 10};
    ResultadoSegmento r;
    EXPECT_FALSE(s->TestSegmentoFiltro(a, b, p[0], 10, 10, Todos, nullptr, &r));
    EXPECT_EQ(r.ocupante.GetBicho(), &guardia);
    EXPECT_EQ(r.poligono, p[1]);
    EXPECT_NEAR(r.punto[0], 139.8f, 1e-3); // 0.2 before the body
    EXPECT_EQ(r.punto[2], 10);
    EXPECT_TRUE(s->TestSegmentoFiltro(a, b, p[0], 10, 10, Todos, &guardia));
    EXPECT_TRUE(s->TestSegmentoFiltroRef(a, b, p[0], 10, 10, Todos, o));
    EXPECT_FALSE(s->TestSegmentoMovimiento(a, b, p[0], TMOV_ALIADO, nullptr, nullptr));
    EXPECT_TRUE(s->TestSegmentoMovimiento(a, b, p[0], TMOV_ALIADO, nullptr, &guardia));

    // The occupant ray test and the point lookup.
    IteradorRayo it;
    ASSERT_EQ(it.Inicia(a, b, p[0]), 0);
    ASSERT_TRUE(it.Avanza());
    Ocupante visto;
    EXPECT_NEAR(s->TestOcupantesRayo(it, &visto, nullptr), 90.0f / 130.0f, 1e-5); // where it meets the body's circle
    EXPECT_EQ(visto.GetBicho(), &guardia);
    EXPECT_EQ(p[1]->FindOcupanteEnPunto(155, 50).GetBicho(), &guardia);
    EXPECT_FALSE(p[1]->FindOcupanteEnPunto(175, 50).IsValido());
    // An occupant without a volume, or of another scenario, is not found.
    guardia.escenario = 7;
    EXPECT_FALSE(p[1]->FindOcupanteEnPunto(155, 50).IsValido());
    guardia.escenario = s->GetIndice();
    guardia.volumen = nullptr;
    EXPECT_FALSE(p[1]->FindOcupanteEnPunto(155, 50).IsValido());
    EXPECT_TRUE(s->TestSegmentoFiltro(a, b, p[0], 10, 10, Todos, nullptr));

    // A wall segment occupant.
    VolumenEspecial tramo;
    tramo.pos[0] = 160, tramo.pos[1] = 50;
    tramo.poligono = p[1];
    const Vertice2D cuadro[4] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    ASSERT_EQ(tramo.forma.SetContorno(20, 4, cuadro), 0);
    Ocupante pared;
    pared.SetObjeto(&tramo);
    p[1]->ocupantes.push_back(pared);
    EXPECT_EQ(pared.GetIndiceSector(), s->GetIndice());
    EXPECT_EQ(p[1]->FindOcupanteEnPunto(165, 50).GetObjeto(), &tramo);
    EXPECT_FALSE(s->TestSegmentoFiltroRef(a, b, p[0], 10, 10, Todos, o));
    EXPECT_TRUE(s->TestSegmentoFiltroRef(a, b, p[0], 10, 10, Todos, pared));
}

TEST_F(Segmentos, LineaDeVision) {
    ResultadoSegmento r;
    const float a[3] = {20, 50, 10}, b[3] = {90, 50, 10};
    EXPECT_TRUE(s->TestLineaVision(a, b, p[0], &r));
    EXPECT_EQ(r.poligono, p[0]);
    // Across the wall of 50, both points 10 above the lower floor.
    const float c[3] = {150, 50, 20}, d[3] = {250, 50, 100}; // over the wall's top at its foot
    const float bajo[3] = {250, 50, 20};
    EXPECT_FALSE(s->TestLineaVision(c, bajo, p[1], &r));
    EXPECT_EQ(r.poligono, p[1]);
    EXPECT_NEAR(r.punto[0], 199.8f, 1e-3);
    EXPECT_NE(r.arista, nullptr);
    EXPECT_TRUE(s->TestLineaVision(c, d, p[1]));
    // Ending below the floor it reaches.
    const float hundido[3] = {250, 50, 59};
    const float alto[3] = {150, 50, 200};
    EXPECT_FALSE(s->TestLineaVision(alto, hundido, p[1], &r));
    EXPECT_EQ(r.poligono, p[2]);
    EXPECT_NEAR(r.punto[2], 60, 1e-3);
    // Walkability on top of sight.
    const float e[3] = {150, 50, 20}, f[3] = {150, 150, 20};
    EXPECT_TRUE(s->TestLineaVision(e, f, p[1]));
    EXPECT_FALSE(s->TestLineaVisionTransitable(e, f, p[1]));
    EXPECT_FALSE(s->TestLineaVision(a, b, nullptr));
}

TEST_F(Segmentos, PuntoLateralNoSaleDelPoligono) {
    // The border lies 0.05 below the point: the step that way stops short of it.
    struct Caso {
        float px, py, sx, sy, dx, x, ry;
    } casos[] = {
        {50, 0.05f, 49.5f, 1, 2, 4, -10}, // near the segment's start: nearest to the old choice
        {50, 0.05f, 0, 10, 100, 2, 50},   // away from it: the farther candidate
        {50, 99.95f, 0, 90, 100, 2, 200},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        const float pt[3] = {c.px, c.py, 0}, sg[2] = {c.sx, c.sy}, d[2] = {c.dx, 0};
        float r[3] = {c.px, c.ry, 0};
        ASSERT_TRUE(p[0]->PuntoLateral(pt, c.x, sg, d, r));
        EXPECT_TRUE(p[0]->ContienePunto(r[0], r[1]));
        EXPECT_GT(r[1], 0);
        EXPECT_LT(r[1], 100);
    }
    const float pt[3] = {50, 50, 0}, sg[2] = {60, 40}, d[2] = {2, 0};
    float r[3];
    EXPECT_FALSE(p[0]->PuntoLateral(pt, 2, sg, d, r)); // the foot falls before the segment
}

TEST_F(Segmentos, RodeoDeUnObstaculo) {
    Poligono caja;
    const Vertice2D v[4] = {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}};
    ASSERT_EQ(caja.SetContorno(10, 4, v), 0);
    const float pos[3] = {50, 50, 0}, o[2] = {20, 50}, m[2] = {1, 0};
    float t[2];
    RangoContorno rango{0, 2, -1};
    ASSERT_TRUE(Poligono::RodeaContorno(p[0], &caja, pos, 0, o, m, t, rango));
    EXPECT_TRUE(rango.sentido == 0 || rango.sentido == 1);
    EXPECT_TRUE(p[0]->ContienePunto(t[0], t[1]));
    const float tt[2] = {t[0], t[1]};
    EXPECT_FALSE(VolColision::ContienePunto(tt, &caja, pos, 0)); // beyond the corner
    EXPECT_GT(std::fabs(t[0] - 50), 5);
    ASSERT_TRUE(Poligono::EsquinaContorno(p[0], &caja, pos, 0, t, 1, true));
    EXPECT_NEAR(t[0], 55 + std::sqrt(0.5f), 1e-4); // vertex 2 moved one unit away from the centre
    EXPECT_NEAR(t[1], 55 + std::sqrt(0.5f), 1e-4);
    // Standing half outside the floor polygon: no side keeps to it.
    const float borde[3] = {50, 2, 0};
    RangoContorno fuera{3, 1, -1};
    EXPECT_FALSE(Poligono::RodeaContorno(p[0], &caja, borde, 0, o, m, t, fuera));
}

TEST_F(Segmentos, OtrasVariantes) {
    // Path search: the point before the block and the block itself.
    const float a[3] = {150, 50, 10}, b[3] = {250, 50, 60};
    ResultadoSegmento r;
    EXPECT_FALSE(s->TestSegmentoBusqueda(a, b, p[1], TMOV_ALIADO, nullptr, nullptr, nullptr, false, false, &r));
    EXPECT_NEAR(r.punto[0], 199.8f, 1e-3);
    EXPECT_NEAR(r.puntoBloqueo[0], 200, 1e-3);
    // A drop flagged on the lower side can be ignored.
    const float c[3] = {150, 50, 10}, d[3] = {50, 50, 0};
    EXPECT_FALSE(s->TestSegmentoBusqueda(c, d, p[1], TMOV_CADAVER, nullptr, nullptr, nullptr, false, false));
    EXPECT_TRUE(s->TestSegmentoBusqueda(c, d, p[1], TMOV_CADAVER, nullptr, nullptr, nullptr, false, true));

    // Under a rise of 50 the path-finding check fails; over a rise of 10 it passes.
    EXPECT_FALSE(s->TestSegmentoLibre(a, b, p[1], 35));
    const float e[3] = {50, 50, 5}, f[3] = {150, 50, 15};
    EXPECT_TRUE(s->TestSegmentoLibre(e, f, p[0], 35));

    // 2D: the whole walk, recording the first failing edge.
    const float e2[2] = {50, 50}, g2[2] = {250, 50}, h2[2] = {250, 150};
    AristaPoligono* arista = nullptr;
    PoligonoSuelo* ultimo = nullptr;
    EXPECT_TRUE(s->TestSegmento2D(e2, g2, p[0], 10, 10, &arista, &ultimo));
    ASSERT_NE(arista, nullptr);
    EXPECT_EQ(arista->GetPoligono(), p[1]);
    EXPECT_EQ(ultimo, p[2]);
    EXPECT_FALSE(s->TestSegmento2D(e2, h2, p[0], 10, 10, &arista, &ultimo));
    EXPECT_EQ(ultimo, nullptr);

    // From the unwalkable square to the first walkable edge.
    const float i2[2] = {150, 150}, j2[2] = {150, 50};
    float t = 0;
    EXPECT_TRUE(s->FindBordeTransitable(i2, j2, p[4], &arista, &t));
    EXPECT_NEAR(t, 0.5f, 1e-6);

    // Up to a target edge.
    AristaPoligono* objetivo = p[0]->FindAristaHacia(p[1]);
    bool alcanzado = false;
    const float k[3] = {50, 50, 0}, l[3] = {250, 50, 0};
    EXPECT_TRUE(s->TestSegmentoHastaArista(k, l, p[0], 10, 10, objetivo, &alcanzado, &r));
    EXPECT_TRUE(alcanzado);
    EXPECT_EQ(r.poligono, p[1]);
    EXPECT_NEAR(r.punto[0], 100.2f, 1e-2);

    // The start polygon blocked, or an explosion occluder, stop the reach.
    p[1]->flags |= 0x40;
    EXPECT_FALSE(s->TestSegmentoAltura(e, f, p[0], &r));
    EXPECT_EQ(r.poligono, p[0]);
    p[1]->flags &= ~0x40u;
    EXPECT_TRUE(s->TestSegmentoAltura(e, f, p[0]));
    p[0]->flags |= PoligonoSuelo::kBloqueado;
    EXPECT_FALSE(s->TestSegmentoAltura(e, f, p[0]));
    EXPECT_TRUE(s->TestSegmentoTransitable(f, e, p[1], 10, 10) == false);
}
