// Rope geometry: the chain split at polygon borders, segments drawn from their lower end with
// their boxes and shade, the shadow chain, rebuilding, and the saved block rebuilt on load.
#include "Juego/Animacion/GeometriaCuerda.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/Cuerda.h"
#include "comun/StreamBytes.h"
#include "utils/StreamGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A row of squares along x: 0-100, a strip 100-101, 101-200 in shade (flag 0x8000), 200-300 at
// height 20. Scenario 0 has a scene, scenario 1 none.
class Cuerdas : public ::testing::Test {
protected:
    // Builds the smallest world the rope code needs and installs it as g_Mundo. The previous world
    // is kept in anterior so that TearDown can put it back for other tests.
    void SetUp() override {
        // Vertices are numbered in the order of their V lines: 0 to 4 along y = 0, 5 to 9 along y
        // = 100. So POLIGONO 1 2 7 6 is the one-unit strip, and neighbours share two vertices,
        // which makes the borders the rope is split at.
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 100 0\nV 101 0\nV 200 0\nV 300 0\n"
                                  "V 0 100\nV 100 100\nV 101 100\nV 200 100\nV 300 100\n"
                                  "POLIGONO 0 1 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 2 7 6 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 2 3 8 7 ALTURA 0 FLAGS TRANSITABLE,32768\n"
                                  "POLIGONO 3 4 9 8 ALTURA 20 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        s = tabla->GetSector(0);
        ASSERT_EQ(s->GetNumPoligonos1(), 4);
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        Escenario& e = escenarios.escenarios[0];
        e.escena = std::make_unique<GEEscena>();
        ASSERT_EQ(e.escena->CreaVacia(1, 1), 0);
        e.tipo = Escenario::TIPO_3D;
        e.colorSombra[0] = 10, e.colorSombra[1] = 20, e.colorSombra[2] = 30;
        mundo.gestorEscenarios = &escenarios;
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    // The geometry is cleared while the test world is still installed, and the old world comes
    // back after that. The manager and the sector table are members of the fixture, so the world's
    // pointers to them are nulled before it is destroyed.
    void TearDown() override {
        g.Clear();
        g_Mundo = anterior;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
    }
    PoligonoSuelo* P(int i) const { return s->GetPoligono(i); }
    // Counts the objects of one type list in scenario 0's scene. In these tests rope segments turn
    // up in list 0 and shadow segments in list 1, so the counts show whether old segments really
    // left the scene.
    int32_t Objetos(int lista) const { return escenarios.escenarios[0].escena->GetListaTipo(lista)->GetNumElementos(); }

    std::unique_ptr<TablaSectores> tabla;
    Sector* s = nullptr;
    GestorEscenarios escenarios;
    Mundo mundo;
    Mundo* anterior = nullptr;
    // Declared last, so it is destroyed first, before the world, the scenes and the polygons it
    // refers to.
    GeometriaCuerda g;
};

} // namespace

// Going from A to B, a border becomes a joint when it lies more than 2 from the last kept point;
// otherwise it is skipped and the segment runs on across it. From 50 to 250 the border at 100 is
// kept, 101 is 1 past it and dropped, and 200 is kept, which gives three segments. The rule
// depends on direction, hence the backwards case.
TEST_F(Cuerdas, LaCadenaSeParteEnLosBordesSinTramosDeMenosDeDos) {
    struct Caso {
        float x0, x1;
        uint32_t segmentos;
    };
    const Caso casos[] = {
        {50.0f, 51.5f, 1},  // 1.5 apart inside one polygon
        {50.0f, 150.0f, 2}, // the strip's far border is 1 past the kept point
        {99.0f, 150.0f, 1}, // the first border is 1 from the start, the second exactly 2
        {50.0f, 250.0f, 3}, // kept at 100 and 200
        {250.0f, 50.0f, 3}, // backwards: kept at 200 and 101, not at 100
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x0 << " -> " << c.x1);
        const float a[3] = {c.x0, 50.0f, 40.0f}, b[3] = {c.x1, 50.0f, 40.0f};
        PoligonoSuelo* inicio = s->FindPoligono(c.x0, 50.0f);
        ASSERT_NE(inicio, nullptr);
        // The polygon passed first is the one under A. The fourth argument is the scenario index
        // and the last one asks for a shadow. Each pass calls Init on the same geometry without a
        // Clear, so the list count below also shows that the previous case's segments were
        // replaced.
        ASSERT_EQ(g.Init(inicio, a, b, 0, 1, 2, 3, 0), 0);
        EXPECT_TRUE(g.IsConstruida());
        EXPECT_EQ(g.GetNumSegmentos(), c.segmentos);
        EXPECT_EQ(Objetos(0), int32_t(c.segmentos));
        EXPECT_EQ(Objetos(1), 0);
        // The chain is straight from A to B: its ends are the anchors, its joints on the line.
        float xMin = c.x0 < c.x1 ? c.x0 : c.x1, xMax = c.x0 < c.x1 ? c.x1 : c.x0;
        for (uint32_t i = 0; i < g.GetNumSegmentos(); i++) {
            const GEObjeto3D* o = g.GetSegmento(i);
            ASSERT_NE(o, nullptr);
            EXPECT_GE(o->posicion.x, xMin);
            EXPECT_LE(o->posicion.x, xMax);
            EXPECT_FLOAT_EQ(o->posicion.y, 50.0f);
            EXPECT_FLOAT_EQ(o->posicion.z, 40.0f);
        }
    }
}

// A segment's object sits at its lower end and is turned toward the higher one, whichever way the
// rope was given. Here A is the higher anchor, so both segments are placed at the end nearer B.
TEST_F(Cuerdas, CadaSegmentoSeDibujaDesdeSuExtremoBajoConLaCajaTresPorEncima) {
    // A descends from 30 to 10 between x = 50 and x = 150: split at x = 100 (z = 20).
    const float a[3] = {50.0f, 50.0f, 30.0f}, b[3] = {150.0f, 50.0f, 10.0f};
    ASSERT_EQ(g.Init(P(0), a, b, 0, 1, 2, 3, 0), 0);
    ASSERT_EQ(g.GetNumSegmentos(), 2u);
    struct Caso {
        float x, z; // the lower end
        float largo, alto;
    };
    // Each half covers 50 in x and 10 in z. The box is 50 long and 13 high: the rise of 10 plus 3
    // above the rope.
    const Caso casos[] = {{100.0f, 20.0f, 50.0f, 13.0f}, {150.0f, 10.0f, 50.0f, 13.0f}};
    for (uint32_t i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        const GEObjeto3D* o = g.GetSegmento(i);
        ASSERT_NE(o, nullptr);
        EXPECT_FLOAT_EQ(o->posicion.x, casos[i].x);
        EXPECT_FLOAT_EQ(o->posicion.z, casos[i].z);
        EXPECT_EQ(o->angulo, 0x80000000u); // from the lower end toward -x
        const auto* linea = static_cast<const SegmentoCuerda*>(o->GetObjeto(0));
        ASSERT_NE(linea, nullptr);
        // The line's ends keep world heights, 20 and 30 for the first segment, while the box below
        // is in the object's own axes: x from 0 at the lower end to 50, y from -3 to 3.
        EXPECT_FLOAT_EQ(linea->extremos[0].z, casos[i].z);
        EXPECT_FLOAT_EQ(linea->extremos[1].z, casos[i].z + 10.0f);
        EXPECT_EQ(linea->conjunto, int32_t(SegmentoCuerda::COLOR_CUERDA));
        ASSERT_EQ(o->volumen.GetTipo(), int(GEVolumenObjeto::TIPO_POLIGONO));
        ASSERT_EQ(o->volumen.numVertices, 4);
        EXPECT_FLOAT_EQ(o->volumen.vertices[0].x, casos[i].largo);
        EXPECT_FLOAT_EQ(o->volumen.vertices[0].y, -3.0f);
        EXPECT_FLOAT_EQ(o->volumen.vertices[2].x, 0.0f);
        EXPECT_FLOAT_EQ(o->volumen.vertices[2].y, 3.0f);
        EXPECT_FLOAT_EQ(o->volumen.GetAlturaEn(0.0f, 0.0f), casos[i].alto);
    }
}

// Shade is decided by the polygon where a segment starts, not by the floor under most of its
// length. A segment from 100 to 200 stays unshaded although nearly all of it is over polygon 2.
TEST_F(Cuerdas, ElSombreadoSigueAlPoligonoDeCadaSegmento) {
    // Segments in polygons 0, 2 (shade) and 3.
    const float a[3] = {50.0f, 50.0f, 40.0f}, b[3] = {250.0f, 50.0f, 40.0f};
    const float a2[3] = {150.0f, 50.0f, 40.0f};
    ASSERT_EQ(g.Init(P(0), a, b, 0, 1, 2, 3, 0), 0);
    ASSERT_EQ(g.GetNumSegmentos(), 3u);
    // The second segment starts at x = 100, in the strip, which is not shaded.
    EXPECT_EQ(g.GetSegmento(0)->sombreado, 0);
    EXPECT_EQ(g.GetSegmento(1)->sombreado, 0);
    EXPECT_EQ(g.GetSegmento(2)->sombreado, 0);
    // Moving A to x = 150 makes the first segment start inside polygon 2, so it turns shaded; the
    // one from 200 starts in polygon 3 and does not.
    g.SetExtremos(P(2), a2, b);
    ASSERT_EQ(g.GetNumSegmentos(), 2u);
    EXPECT_EQ(g.GetSegmento(0)->sombreado, 1);
    EXPECT_EQ(g.GetSegmento(1)->sombreado, 0);
}

// The shadow is a second chain between the floor points below the anchors. A at height 40 is over
// floor 0 and B at 60 is over floor 20, so the shadow's ends are at 0 and 20 whatever the rope's
// height.
TEST_F(Cuerdas, LaSombraVaPorElSueloBajoLosExtremos) {
    const float a[3] = {50.0f, 50.0f, 40.0f}, b[3] = {250.0f, 50.0f, 60.0f};
    ASSERT_EQ(g.Init(P(0), a, b, 0, 1, 2, 3, 1), 0);
    ASSERT_TRUE(g.IsSombraConstruida());
    EXPECT_FLOAT_EQ(g.GetSombraA()[2], 0.0f);
    EXPECT_FLOAT_EQ(g.GetSombraB()[2], 20.0f);
    EXPECT_EQ(g.GetNumSegmentosSombra(), 3u);
    EXPECT_EQ(Objetos(1), 3);
    const auto* linea = static_cast<const SegmentoCuerda*>(g.GetSegmentoSombra(0)->GetObjeto(0));
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(linea->conjunto, int32_t(SegmentoCuerda::COLOR_PLANO));
    EXPECT_FLOAT_EQ(linea->extremos[0].z, 0.0f);

    // A far anchor over no floor has no shadow; neither has a scenario without a scene.
    const float fuera[3] = {350.0f, 50.0f, 40.0f};
    // x = 350 is past the last square, which ends at 300. Losing the floor under one anchor drops
    // the whole shadow, including the three segments already in the scene.
    g.SetExtremos(P(0), a, fuera);
    EXPECT_FALSE(g.IsSombraConstruida());
    EXPECT_EQ(g.GetNumSegmentosSombra(), 0u);
    EXPECT_EQ(Objetos(1), 0);
    ASSERT_EQ(g.Init(P(0), a, b, 1, 1, 2, 3, 1), 0);
    EXPECT_FALSE(g.IsSombraConstruida());
}

// The scene counts must follow the geometry through every rebuild: a second Init leaves 3 objects,
// not 6, and a shorter rope takes the surplus ones out of both lists.
TEST_F(Cuerdas, ReconstruirYBorrarSueltanLosSegmentosViejos) {
    const float a[3] = {50.0f, 50.0f, 40.0f}, b[3] = {250.0f, 50.0f, 40.0f}, c[3] = {60.0f, 50.0f, 40.0f};
    g.SetExtremos(P(0), a, b); // never built: nothing
    EXPECT_FALSE(g.IsConstruida());
    EXPECT_EQ(Objetos(0), 0);
    ASSERT_EQ(g.Init(P(0), a, b, 0, 1, 2, 3, 1), 0);
    EXPECT_EQ(Objetos(0), 3);
    ASSERT_EQ(g.Init(P(0), a, b, 0, 1, 2, 3, 1), 0);
    EXPECT_EQ(Objetos(0), 3);
    // Both anchors are now in polygon 0, so no border is crossed and rope and shadow shrink to one
    // segment each.
    g.SetExtremos(P(0), a, c);
    EXPECT_EQ(g.GetNumSegmentos(), 1u);
    EXPECT_EQ(Objetos(0), 1);
    EXPECT_EQ(Objetos(1), 1);
    g.Clear();
    EXPECT_FALSE(g.IsConstruida());
    EXPECT_EQ(Objetos(0), 0);
    EXPECT_EQ(Objetos(1), 0);
}

// Without a scene the chain is still split and counted, but each entry is null. Code that walks
// the segments must therefore test the pointer and not rely on GetNumSegmentos, and Clear has to
// cope with such entries.
TEST_F(Cuerdas, SinEscenaLosSegmentosQuedanVacios) {
    const float a[3] = {50.0f, 50.0f, 40.0f}, b[3] = {150.0f, 50.0f, 40.0f};
    ASSERT_EQ(g.Init(P(0), a, b, 1, 1, 2, 3, 0), 0);
    EXPECT_EQ(g.GetNumSegmentos(), 2u);
    EXPECT_EQ(g.GetSegmento(0), nullptr);
    EXPECT_EQ(g.GetSegmento(1), nullptr);
    g.Clear();
    EXPECT_FALSE(g.IsConstruida());
}

// Serializa writes with 1 and reads with 0, and returns 0 on success. Segment objects are not in
// the stream: the load rebuilds them from the saved block and the polygon references.
TEST_F(Cuerdas, ElBloqueGuardadoSeReconstruyeAlCargar) {
    const float a[3] = {50.0f, 50.0f, 40.0f}, b[3] = {250.0f, 50.0f, 60.0f};
    Cuerda cuerda;
    cuerda.Reset(0);
    cuerda.SetExtremos(a, b, 0);
    cuerda.SetTipo(Cuerda::kTipoDibujada);
    StreamBytes st;
    ASSERT_EQ(cuerda.Serializa(1, &st), 0);
    // Presence word, built byte, the 72-byte block and two polygon references.
    ASSERT_EQ(st.datos.size(), 4u + 1u + 72u + 8u + 8u);
    EXPECT_EQ(st.datos[4], 1);
    EXPECT_EQ(st.datos[5], 1);
    EXPECT_EQ(st.datos[6] | st.datos[7] | st.datos[8], 0); // padding
    int32_t n = 0;
    // The block starts at byte 5, after the presence word and the built byte; the segment count is
    // 64 bytes into it.
    std::memcpy(&n, &st.datos[5 + 64], 4);
    EXPECT_EQ(n, 3); // rope segments

    // The saved rope leaves the scene first, so the three objects counted after the load can only
    // belong to the loaded one.
    cuerda.Release();
    EXPECT_EQ(Objetos(0), 0);
    Cuerda cargada;
    ASSERT_EQ(cargada.Serializa(0, &st), 0);
    GeometriaCuerda* c = cargada.GetGeometria();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsConstruida());
    EXPECT_EQ(c->GetNumSegmentos(), 3u);
    EXPECT_EQ(c->GetNumSegmentosSombra(), 3u);
    EXPECT_EQ(Objetos(0), 3);
    EXPECT_EQ(Objetos(1), 3);
    // This rope climbs from 40 to 60 toward B, so the last segment, from 200 to 250, has its lower
    // end at x = 200.
    EXPECT_FLOAT_EQ(c->GetSegmento(2)->posicion.x, 200.0f);
    cargada.Reset(0);

    // A geometry never built saves its flag only; no geometry saves the presence word only.
    StreamBytes vacia;
    GeometriaCuerda nueva;
    ASSERT_EQ(nueva.Serializa(1, &vacia), 0);
    EXPECT_EQ(vacia.datos.size(), 1u);
    Cuerda sinGeometria;
    ASSERT_EQ(sinGeometria.Serializa(1, &vacia), 0);
    // The stream still holds the byte written just above, so the 5 is that byte plus a presence
    // word of 4.
    EXPECT_EQ(vacia.datos.size(), 5u);
}

// A load that fails returns 1 and leaves nothing half built: the rope ends up with no geometry,
// and a geometry read directly stays unbuilt with no segments and no objects in the scene.
TEST_F(Cuerdas, UnBloqueDanadoDejaLaGeometriaVacia) {
    const float a[3] = {50.0f, 50.0f, 40.0f}, b[3] = {150.0f, 50.0f, 40.0f};
    ASSERT_EQ(g.Init(P(0), a, b, 0, 1, 2, 3, 0), 0);
    StreamBytes st;
    ASSERT_EQ(g.Serializa(1, &st), 0);
    g.Clear();
    const std::vector<uint8_t> buenos = st.datos;
    struct Caso {
        const char* nombre;
        size_t corte;   // bytes kept (0: all)
        size_t desplaz; // an int32 written there (0: none)
        int32_t valor;
    };
    // Offsets count from the built byte, without the presence word: byte 0 is the flag, 1 to 72
    // the block, and the first reference starts at 73 with the polygon index, followed by the
    // sector index at 77. Cutting at 73 thus keeps the whole block and loses both references. The
    // table has one sector with four polygons, so 5 and 99 are out of range.
    const Caso casos[] = {
        {"short block", 40, 0, 0},
        {"no polygon references", 73, 0, 0},
        {"sector outside the table", 0, 77, 5},
        {"polygon outside its sector", 0, 73, 99},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        StreamBytes malo;
        malo.datos = buenos;
        if (c.corte) malo.datos.resize(c.corte);
        if (c.desplaz) std::memcpy(&malo.datos[c.desplaz], &c.valor, 4);
        Cuerda cuerda;
        // A rope expects the presence word before its geometry, so a nonzero one is put in front
        // after the damage is done. The direct read below skips those 4 bytes again.
        std::vector<uint8_t> conPresencia = {1, 0, 0, 0};
        conPresencia.insert(conPresencia.end(), malo.datos.begin(), malo.datos.end());
        malo.datos = conPresencia;
        EXPECT_EQ(cuerda.Serializa(0, &malo), 1);
        EXPECT_EQ(cuerda.GetGeometria(), nullptr);
        GeometriaCuerda directa;
        StreamBytes otra;
        otra.datos.assign(conPresencia.begin() + 4, conPresencia.end());
        EXPECT_EQ(directa.Serializa(0, &otra), 1);
        EXPECT_FALSE(directa.IsConstruida());
        EXPECT_EQ(directa.GetNumSegmentos(), 0u);
        EXPECT_EQ(Objetos(0), 0);
    }
}

// The tint combines the scenario's visual mode with the shade of the segment's polygon, giving
// four cases: shade alone, neither, night with shade, and night alone.
TEST_F(Cuerdas, LaNocheYLaSombraTinenLaCuerda) {
    // Segments in polygon 2 (shade) and polygon 3.
    const float a[3] = {150.0f, 50.0f, 40.0f}, b[3] = {250.0f, 50.0f, 40.0f};
    // Reads the first eight colours of the line's palette, or an empty vector when there is no
    // line, palette or row.
    auto fila = [](const SegmentoCuerda* linea) {
        const uint16_t* f = linea && linea->paleta ? linea->paleta->GetFilaDirecta(0) : nullptr;
        return f ? std::vector<uint16_t>(f, f + 8) : std::vector<uint16_t>();
    };
    // The rope's palette through a given transformation.
    auto esperada = [&fila](const GETransformacionColor* t) {
        SegmentoCuerda ref;
        ref.Init(Vec3{}, Vec3{}, SegmentoCuerda::COLOR_CUERDA, 0, 0, 0, t, 0);
        return fila(&ref);
    };
    // The transformations have to exist before the getters in the table below are called and
    // before any rope is built with them.
    CreaTransformacionesEscenarios(Escenario::MODO_NOCHE);
    struct Caso {
        int32_t modo;
        uint32_t segmento;
        const GETransformacionColor* t;
    };
    const Caso casos[] = {
        {Escenario::MODO_NORMAL, 0, GetTransformacionOscurecer()},
        {Escenario::MODO_NORMAL, 1, nullptr},
        {Escenario::MODO_NOCHE, 0, GetTransformacionTercera()},
        {Escenario::MODO_NOCHE, 1, GetTransformacionModo()},
    };
    std::vector<std::vector<uint16_t>> vistas;
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "mode " << c.modo << " segment " << c.segmento);
        escenarios.escenarios[0].modoVisual = c.modo;
        // Init runs again for each case so that the segments are built under the mode just set.
        ASSERT_EQ(g.Init(P(2), a, b, 0, 1, 2, 3, 0), 0);
        ASSERT_EQ(g.GetNumSegmentos(), 2u);
        const auto v = fila(static_cast<const SegmentoCuerda*>(g.GetSegmento(c.segmento)->GetObjeto(0)));
        // Two missing palettes would give equal empty vectors, so the size is checked before the
        // comparison.
        ASSERT_EQ(v.size(), 8u);
        EXPECT_EQ(v, esperada(c.t));
        // The four results must also differ from each other; otherwise a wrongly chosen
        // transformation could pass unnoticed.
        for (const auto& otra : vistas) EXPECT_NE(v, otra);
        vistas.push_back(v);
    }
    // The rope goes before the transformations its palettes were made with are released.
    g.Clear();
    LiberaTransformacionesEscenarios();
}
