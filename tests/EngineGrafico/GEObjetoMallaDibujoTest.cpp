/*
 * Draws small written models through GEObjetoMalla into a GEDibujante3D and checks the pixels,
 * depth words and packed sprites that come out. The fixture writes a model to memory, reads it
 * back and frames the drawer; its tests then place the vertices by hand in buf and sombra and call
 * Dibuja. Colour and depth go to work images shared by the whole process, so they are created
 * before the tests and every test has to leave them clean, which packing a bitmap does. The last
 * test works without the fixture and runs the full chain from pose to sprite.
 */
#include "ConstructorDatos/EscritorModelos.h"
#include "EngineGrafico/AjustesDibujo.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEDibujante3D.h"
#include "EngineGrafico/PoolChunk3k.h"
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GestorMateriales.h"
#include "comun/FicheroMemoria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

namespace {

// A material of uniform texel t; palette index 1 is red, 2 blue.
MaterialModeloEscrito Material(uint8_t t) {
    MaterialModeloEscrito m;
    m.ancho = m.alto = 8;
    // 256 entries of three bytes: entry 1 starts at byte 3, its red, and entry 2 at byte 6, so
    // byte 8 is its blue.
    m.paleta.assign(768, 0);
    m.paleta[3] = 255;
    m.paleta[8] = 255;
    m.texeles.assign(64, t);
    return m;
}

// Uses the four vertices from base on, in the same order in which PonQuad places them. The texture
// corners do not matter to the colour, as the texels are uniform.
PoligonoModeloEscrito Quad(uint32_t material, uint32_t base) {
    PoligonoModeloEscrito p;
    p.material = material;
    p.vertices = {{base, 0, 0}, {base + 1, 0, 1}, {base + 2, 1, 1}, {base + 3, 1, 0}};
    return p;
}

// Object 0: quads A (material 0, red) and B (material 1, blue) on one bone; object 1: one quad
// for the shadow. Screen positions are set by the tests.
class MallaDibujo : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(CreaBitmapsEngine(), 0); }
    // The sprites took pool blocks: the pool goes too, for the tests that make their own.
    static void TearDownTestSuite() {
        LiberaBitmapsEngine2();
        DestruyePoolChunk3k();
    }

    void SetUp() override {
        ModeloEscrito m;
        m.materiales = {Material(1), Material(2)};
        ObjetoModeloEscrito o;
        o.nombre = "Caras";
        o.vertices.assign(8 * 3, 0.0f);
        // Vertex v rests at height v. The drawing tests overwrite the screen positions, but the
        // height test reads these.
        for (uint32_t v = 0; v < 8; v++) o.vertices[v * 3 + 2] = float(v);
        o.poligonos = {Quad(0, 0), Quad(1, 4)};
        // The single bone owns vertices 0 to 8, the end not included, so its mask bit decides for
        // the whole object.
        o.rangos = {0, 8};
        ObjetoModeloEscrito s;
        s.nombre = "Sombra";
        s.vertices.assign(4 * 3, 0.0f);
        s.poligonos = {Quad(0, 0)};
        s.rangos = {0, 4};
        m.objetos = {o, s};
        m.huesos = {{-1, 0, 0, 0, "Raiz", 0}};
        datos = std::make_unique<GEDatosAnimacion3d>();
        FicheroMemoria f(EscribeModelo(m));
        ASSERT_EQ(datos->Lee(&f, 0), 0);
        malla = datos->GetMalla();
        ASSERT_NE(malla, nullptr);
        // One place for each vertex of object 0, and below four for the shadow object. PonQuad
        // writes by index without checking, so the bases 0 and 4 are the only ones that fit buf.
        ASSERT_EQ(buf.Prepara(8, 1, false), 0);
        ASSERT_EQ(sombra.Prepara(4, 1, false), 0);
        // A flat frame of 20 x 20: the tests keep their quads inside it so that nothing is
        // clipped.
        const float mn[3] = {0, 0, 0}, mx[3] = {20, 20, 0};
        ASSERT_EQ(dib.Encuadra(mn, mx, false), 0);
        // Expected colours are read from the loaded palettes, so the tests hold whatever the
        // conversion to 16 bits gives.
        rojo = Fila(0)[1];
        azul = Fila(1)[2];
        // Were both colours equal, the tests on which quad lies on top would prove nothing.
        ASSERT_NE(rojo, azul);
        // The level is global and changes the filter, so it is pinned for each test and let go in
        // TearDown.
        FijaNivelRapido(0);
    }
    void TearDown() override {
        GEBitmapRLE16 im;
        dib.CreaBitmap(&im, 0, 0); // leaves the work images clean
        FijaNivelRapido(-1);
    }

    const uint16_t* Fila(int32_t material) {
        // Goes from the model's own material number through mapaMateriales to the global one; the
        // two need not be equal.
        return GetGestorMaterialesGlobal().GetMaterial(malla->mapaMateriales[size_t(material)])->paleta->GetFila(0);
    }
    // A quad of buf from (x0, y0) to (x1, y1) whose vertices all hold depth word z.
    static void PonQuad(GEMallaBuffer& b, uint32_t base, float x0, float y0, float x1, float y1, uint32_t z) {
        // This corner order faces the viewer. Listed the other way round, the quad counts as a
        // back face and is dropped.
        const float xy[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        for (uint32_t k = 0; k < 4; k++) b.vertices[base + k] = {xy[k][0], xy[k][1], z};
    }
    // The pitch is counted in pixels, not bytes, and serves both the 16-bit colours and the 32-bit
    // depth words.
    uint16_t Pixel(int32_t x, int32_t y) const { return dib.GetDestino()[y * dib.GetPitch() + x]; }
    uint32_t Prof(int32_t x, int32_t y) const { return dib.GetZBuffer()[y * dib.GetPitch() + x]; }
    // An object number of -1 leaves that part out, so model and shadow can be drawn together or in
    // separate calls.
    int Dibuja(int32_t objeto, int32_t objetoSombra, int32_t calidad = 0, int32_t fila = 0) {
        return malla->Dibuja(fila, &params, &buf, &sombra, &dib, objeto, objetoSombra, calidad, nullptr);
    }

    std::unique_ptr<GEDatosAnimacion3d> datos;
    // Belongs to datos, so it is not freed here and is valid only as long as datos lives.
    GEObjetoMalla* malla = nullptr;
    GEParametrosDibujo3D params;
    GEMallaBuffer buf, sombra;
    GEDibujante3D dib;
    uint16_t rojo = 0, azul = 0;
};

TEST_F(MallaDibujo, CuantizaLaProfundidadEnElRango) {
    GEBufferNodos nodos;
    // A bit mask of bones in 32-bit words: bit 0 of the first word selects the one bone of the
    // model.
    const uint32_t todo[2] = {1, 0};
    ASSERT_EQ(nodos.Prepara(1, todo), 0);
    struct Caso {
        float zmin, zmax, z;
        uint32_t prof;
    };
    // The box is widened to whole numbers, here 10 to 21, and mapped onto 0..65499: depth 10.5
    // gives 0.5 / 11 * 65499 = 2977.2, cut to 2977.
    const Caso casos[] = {
        {10.2f, 20.7f, 10.0f, 0},     {10.2f, 20.7f, 21.0f, 65499},
        {10.2f, 20.7f, 10.5f, 2977},  {5.0f, 5.0f, 5.0f, 0}, // one depth everywhere: no division by zero
        {10.2f, 20.7f, 2.0f, 0},                             // outside the box: kept off the auxiliary bits
        {10.2f, 20.7f, 99.0f, 65499},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.z);
        // The field holds the float depth going in and the packed word coming out, so it must be
        // filled again before each call.
        for (uint32_t v = 0; v < 8; v++) buf.vertices[v].SetProf(c.z);
        const float mn[3] = {0, 0, c.zmin}, mx[3] = {0, 0, c.zmax};
        ASSERT_EQ(malla->CuantizaProfundidad(mn, mx, &params, nodos, buf, 0), 0);
        EXPECT_EQ(buf.vertices[3].z & PALABRAZ_PROF, c.prof);
        // Without heights the bits above the depth hold the constant 10 for every vertex.
        EXPECT_EQ(buf.vertices[3].z >> 23, 10u);
        // The buffer keeps the box as it was given, 10.2 and 20.7, not the widened one.
        EXPECT_EQ(buf.minimo[2], c.zmin);
        EXPECT_EQ(buf.maximo[2], c.zmax);
    }
    // Vertices of bones outside the mask keep the unposed mark.
    const uint32_t nada[2] = {0, 0};
    ASSERT_EQ(nodos.Prepara(1, nada), 0);
    for (uint32_t v = 0; v < 8; v++) buf.vertices[v].SetProf(GEMallaBuffer::kSinPosar);
    const float mn[3] = {0, 0, 0}, mx[3] = {0, 0, 10};
    ASSERT_EQ(malla->CuantizaProfundidad(mn, mx, &params, nodos, buf, 0), 0);
    EXPECT_EQ(buf.vertices[0].GetProf(), GEMallaBuffer::kSinPosar);
    // The model has two objects, so number 5 is refused.
    EXPECT_EQ(malla->CuantizaProfundidad(mn, mx, &params, nodos, buf, 5), 1);
}

TEST_F(MallaDibujo, LaAlturaVaEnLosBitsAuxiliares) {
    // Vertex v rests at z = v; the bone stands at world height h0.
    struct Caso {
        float h0;
        uint32_t v, aux;
    };
    // Height is h0 + v, cut to a whole number: 20 + 3 gives 23. A result of 0 is raised to 1, so 0
    // and 0.5 both give 1, and 125 + 7 = 132 comes out as 4, which is 132 less 128.
    const Caso casos[] = {{0.0f, 0, 1}, {0.5f, 0, 1}, {1.0f, 0, 1}, {1.0f, 1, 2}, {20.0f, 3, 23}, {125.0f, 7, 4}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.h0 + float(c.v));
        GEBufferNodos nodos;
        const uint32_t todo[2] = {1, 0};
        ASSERT_EQ(nodos.Prepara(1, todo), 0);
        // Set after Prepara has made the node; this is the height to which the vertices' own rest
        // heights are added.
        nodos.nodos[0].posicion[2] = c.h0;
        for (uint32_t v = 0; v < 8; v++) buf.vertices[v].SetProf(1.5f);
        const float mn[3] = {0, 0, 0}, mx[3] = {0, 0, 6};
        ASSERT_EQ(malla->CuantizaProfundidadAltura(mn, mx, &params, nodos, buf, 0), 0);
        EXPECT_EQ(buf.vertices[c.v].z >> 23, c.aux);
        // The depth part is the same as without heights: 1.5 / 6 * 65499 = 16374.75, cut to 16374.
        EXPECT_EQ(buf.vertices[c.v].z & PALABRAZ_PROF, 16374u);
    }
}

TEST_F(MallaDibujo, ElOrdenDelPintorDibujaDeLejosACerca) {
    struct Caso {
        const char* nombre;
        uint32_t zA, zB;
        bool aArriba;
    };
    // The smaller depth is nearer and is painted last. On equal depths the later polygon, B, ends
    // on top. In the auxiliary bits case A has the larger whole word but the smaller depth, so the
    // sort must mask those bits off. In the last case B's low byte is the larger, yet B is nearer,
    // so a sort on the low byte alone would fail.
    const Caso casos[] = {
        {"A nearer", 100, 200, true},
        {"B nearer", 200, 100, false},
        {"equal keys keep polygon order", 150, 150, false},
        {"auxiliary bits do not order", 100u | (120u << 23), 200u | (1u << 23), true},
        {"keys differing in the high digit only", 0x1000, 0x0FFF, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The quads share the square from 6 to 12: (4, 4) belongs to A alone, (14, 14) to B alone
        // and (9, 9) to both. Without a depth test each case simply paints over the one before.
        PonQuad(buf, 0, 2, 2, 12, 12, c.zA);
        PonQuad(buf, 4, 6, 6, 16, 16, c.zB);
        ASSERT_EQ(Dibuja(0, -1), 0);
        EXPECT_EQ(GetNumCarasOrdenadas(), 2u);
        EXPECT_EQ(Pixel(4, 4), rojo);
        EXPECT_EQ(Pixel(14, 14), azul);
        EXPECT_EQ(Pixel(9, 9), c.aArriba ? rojo : azul);
    }
}

TEST_F(MallaDibujo, SoloLasCarasDeFrenteYPosadasSeOrdenan) {
    // The mark is a float but the vertex field is a raw word, so its bits are copied, not its
    // value converted.
    const uint32_t sinPosar = std::bit_cast<uint32_t>(GEMallaBuffer::kSinPosar);
    struct Caso {
        const char* nombre;
        float b[4][2];
        uint32_t zB0;
        uint32_t caras;
    };
    // An area of zero is decided by its sign: +0.0 is kept and -0.0 dropped. In the -0.0 case
    // corners 0, 1 and 3 lie on one line although the four corners do enclose something.
    const Caso casos[] = {
        {"front", {{0, 0}, {0, 5}, {5, 5}, {5, 0}}, 5, 2},
        {"area +0.0", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 5, 2},
        {"area -0.0", {{4, 0}, {8, 0}, {8, 8}, {0, 0}}, 5, 1},
        {"back", {{0, 0}, {5, 0}, {5, 5}, {0, 5}}, 5, 1},
        {"unposed first vertex", {{0, 0}, {0, 5}, {5, 5}, {5, 0}}, sinPosar, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Quad A always faces the viewer and counts as one, so a total of 2 means that B was kept
        // as well.
        PonQuad(buf, 0, 10, 10, 15, 15, 5);
        for (uint32_t k = 0; k < 4; k++) buf.vertices[4 + k] = {c.b[k][0], c.b[k][1], 5};
        // Only the first vertex changes: one unposed vertex there is enough to drop the face.
        buf.vertices[4].z = c.zB0;
        ASSERT_EQ(Dibuja(0, -1), 0);
        EXPECT_EQ(GetNumCarasOrdenadas(), c.caras);
    }
}

TEST_F(MallaDibujo, ElRemapeoCambiaElMaterial) {
    std::vector<int32_t> remap(size_t(GetGestorMaterialesGlobal().GetNumMateriales()));
    // Starts as the identity over all global materials, so that only the entry changed below has
    // an effect.
    for (size_t i = 0; i < remap.size(); i++) remap[i] = int32_t(i);
    // Index and value are both global material numbers; the model's own 0 and 1 would hit
    // unrelated entries.
    remap[size_t(malla->mapaMateriales[0])] = malla->mapaMateriales[1];
    // params keeps a bare pointer into the vector, which therefore has to outlive the draws.
    params.remapMateriales = remap.data();
    PonQuad(buf, 0, 2, 2, 6, 6, 10);
    PonQuad(buf, 4, 10, 10, 14, 14, 10);
    ASSERT_EQ(Dibuja(0, -1), 0);
    EXPECT_EQ(Pixel(4, 4), azul);
    EXPECT_EQ(Pixel(12, 12), azul);
}

TEST_F(MallaDibujo, FilaDePaletaInexistenteSeRechaza) {
    PonQuad(buf, 0, 2, 2, 6, 6, 10);
    PonQuad(buf, 4, 10, 10, 14, 14, 10);
    // Models read without a world have two rows.
    EXPECT_EQ(Dibuja(0, -1, 0, 2), 1);
    // The refusal comes before any painting, so the work image is still empty.
    EXPECT_EQ(Pixel(4, 4), GEDibujante3D::kVacio);
    EXPECT_EQ(Dibuja(0, -1, 0, 4), 1);
    EXPECT_EQ(Dibuja(0, -1, 0, -1), 1);
    EXPECT_EQ(Dibuja(0, -1, 0, 1), 0);
    EXPECT_NE(Pixel(4, 4), GEDibujante3D::kVacio);
}

TEST_F(MallaDibujo, LaSombraEnProfundidadNoTapaElModelo) {
    const float mn[3] = {0, 0, 0}, mx[3] = {20, 20, 0};
    // Frames again, this time in depth mode, which replaces the framing done in SetUp.
    ASSERT_EQ(dib.Encuadra(mn, mx, true), 0);
    params.colorSombra[0] = 0;
    params.colorSombra[1] = 255;
    params.colorSombra[2] = 0;
    // The model sits at the greatest depth and the shadow at 0, the nearest. The shadow still may
    // not cover it, so it must go by whether an entry is empty, not by comparing depths.
    const uint32_t z = 65499u | (10u << 23);
    PonQuad(buf, 0, 2, 2, 8, 8, z);
    PonQuad(buf, 4, 12, 12, 18, 18, z);
    PonQuad(sombra, 0, 0, 0, 20, 20, 0);
    // The model first, its shadow after: the shadow only takes empty entries.
    ASSERT_EQ(Dibuja(0, -1), 0);
    ASSERT_EQ(Dibuja(-1, 1), 0);
    EXPECT_EQ(Pixel(5, 5), rojo);
    EXPECT_EQ(Pixel(15, 15), azul);
    // Pure green (0, 255, 0) in 5-6-5 bits: in this mode the shadow's real colour goes into the
    // image.
    EXPECT_EQ(Pixel(10, 10), 0x07E0);
    EXPECT_EQ(Prof(10, 10), PROF_FONDO_Z);
    // Packed with threshold 0 the shadow (auxiliary 0) is made of edge pixels.
    GEBitmapRLE16 im;
    ASSERT_EQ(dib.CreaBitmap(&im, 0, 0), 1);
    // The hot spot moves the point from drawing coordinates to those of the packed image.
    EXPECT_FALSE(im.EsTransparente(10 + im.puntoX, 10 + im.puntoY));
}

TEST_F(MallaDibujo, LaSiluetaSinProfundidadUsaLaMarca) {
    params.colorSombra[0] = 255;
    params.colorSombra[1] = 255;
    params.colorSombra[2] = 255;
    PonQuad(sombra, 0, 0, 0, 20, 20, 0);
    PonQuad(buf, 0, 2, 2, 8, 8, 10);
    PonQuad(buf, 4, 12, 12, 18, 18, 10);
    // Both in one call and without depth: the shadow has to be painted first, or it would cover
    // the model.
    ASSERT_EQ(Dibuja(0, 1), 0);
    // The colour is kept beside the image, whose pixels only carry a mark for the silhouette.
    EXPECT_EQ(dib.colorSilueta, 0xFFFF);
    EXPECT_EQ(Pixel(10, 10), GEDibujante3D::kMarcaSilueta);
    EXPECT_EQ(Pixel(5, 5), rojo) << "the model is drawn over its silhouette";
}

TEST_F(MallaDibujo, ElNivelRapidoCambiaElFiltroSalvoConCalidad) {
    struct Caso {
        int32_t nivel, calidad, filtro;
    };
    // Any fast level above 0 turns the filter from 2 to 0, but asking for quality keeps 2 even at
    // level 3.
    const Caso casos[] = {{0, 0, 2}, {1, 0, 0}, {3, 0, 0}, {3, 1, 2}};
    PonQuad(buf, 0, 2, 2, 6, 6, 10);
    PonQuad(buf, 4, 10, 10, 14, 14, 10);
    for (const Caso& c : casos) {
        // Joins both inputs in one number: level 3 with quality 1 shows as 31.
        SCOPED_TRACE(c.nivel * 10 + c.calidad);
        FijaNivelRapido(c.nivel);
        ASSERT_EQ(Dibuja(0, -1, c.calidad), 0);
        EXPECT_EQ(g_AjustesDibujo.nivelFiltro, c.filtro);
        EXPECT_EQ(Pixel(4, 4), rojo);
    }
}

TEST_F(MallaDibujo, ArgumentosQueFaltan) {
    EXPECT_EQ(malla->Dibuja(0, nullptr, &buf, &sombra, &dib, 0, -1, 0, nullptr), 1);
    EXPECT_EQ(malla->Dibuja(0, &params, &buf, &sombra, nullptr, 0, -1, 0, nullptr), 1);
    EXPECT_EQ(malla->Dibuja(0, &params, nullptr, &sombra, &dib, 0, -1, 0, nullptr), 1);
    // The model has no object 9. Unlike -1, which means "none", this is an error.
    EXPECT_EQ(malla->Dibuja(0, &params, &buf, &sombra, &dib, 9, -1, 0, nullptr), 1);
    EXPECT_EQ(malla->Dibuja(0, &params, &buf, &sombra, &dib, -1, -1, 0, nullptr), 0) << "nothing to draw";
    // Never framed, so it has no image to draw into and the call is refused.
    GEDibujante3D parado;
    EXPECT_EQ(malla->Dibuja(0, &params, &buf, &sombra, &parado, 0, -1, 0, nullptr), 1);
}

} // namespace

namespace {

// The whole draw of the demo figure, in both modes: pose, vertices, shadow, depth words, drawing
// and packing give a sprite whose rows cover its width, with the figure opaque at its hot spot's
// column and the work images clean afterwards.
TEST(MallaDibujoDemo, LaFiguraSeEmpaquetaEnUnSprite) {
    // This test is outside the fixture, so it creates the engine images itself and releases them,
    // with the pool, at the end.
    ASSERT_EQ(CreaBitmapsEngine(), 0);
    auto datos = std::make_unique<GEDatosAnimacion3d>();
    FicheroMemoria f(EscribeModelo(ModeloDemo("1060")));
    ASSERT_EQ(datos->Lee(&f, 0), 0);
    GEAnimacion3d anim;
    GEObjetoMalla* m = anim.Init(datos.get());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(anim.SetAnimacion(0, 0.0f, true), 0);
    anim.params.escala = 3.0f;
    anim.params.colorSombra[2] = 200;
    GEProyeccion proy;
    proy.Init(0x15555555u, ANGULO_40, Vec3{0, 0, 0});
    GEPerspectiva3D cam;
    for (bool prof : {false, true}) {
        SCOPED_TRACE(prof);
        GEBufferNodos nodos;
        GEMallaBuffer buf, sombra;
        // The order matters: the pose fills nodos, from which both vertex passes work, and these
        // leave the bounds that the framing needs.
        ASSERT_EQ(m->CalculaPose(&anim.params, nodos, nullptr, 0, nullptr), 0);
        ASSERT_EQ(m->TransformaVertices(&anim.params, nodos, buf, 0, proy, cam), 0);
        ASSERT_EQ(m->TransformaSombra(&anim.params, nodos, sombra, 1, proy, cam), 0);
        float mn[3], mx[3];
        for (int i = 0; i < 3; i++) {
            // The frame has to hold figure and shadow together; taken from the figure alone, it
            // would cut off a shadow that reaches further.
            mn[i] = std::min(buf.minimo[i], sombra.minimo[i]);
            mx[i] = std::max(buf.maximo[i], sombra.maximo[i]);
        }
        GEDibujante3D dib;
        ASSERT_EQ(dib.Encuadra(mn, mx, prof), 0);
        // Uses the same joint box as the framing. Only the figure gets depth words; the shadow is
        // drawn without this step.
        ASSERT_EQ(m->CuantizaProfundidad(mn, mx, &anim.params, nodos, buf, 0), 0);
        ASSERT_EQ(m->Dibuja(0, &anim.params, &buf, &sombra, &dib, 0, 1, 0, nullptr), 0);
        // Noted before packing, because the checks below still need the framed size.
        const uint32_t w = dib.ancho, h = dib.alto;
        GEBitmapRLE16 im;
        ASSERT_EQ(dib.CreaBitmap(&im, 0, 0), 1);
        // The sprite is two pixels smaller each way than the framed area.
        EXPECT_EQ(im.ancho, int32_t(w - 2));
        EXPECT_EQ(im.alto, int32_t(h - 2));
        EXPECT_TRUE(im.ValidaFilas());
        // The figure's torso stands above the origin.
        int32_t opacos = 0;
        // Counts the filled rows in the column of the hot spot, where the origin falls.
        for (int32_t y = 0; y < im.alto; y++) opacos += !im.EsTransparente(im.puntoX, y);
        EXPECT_GT(opacos, im.alto / 4);
        const uint16_t* c = reinterpret_cast<const uint16_t*>(GetBitmapColorEngine().datos);
        const uint32_t* z = reinterpret_cast<const uint32_t*>(GetBitmapZEngine().datos);
        // Packing must put every entry of the framed area back to its empty value, or the next
        // figure would be drawn over the remains of this one.
        for (size_t i = 0; i < size_t(w) * h; i++) {
            ASSERT_EQ(c[i], GEDibujante3D::kVacio) << i;
            ASSERT_EQ(z[i], GEDibujante3D::kProfVacia) << i;
        }
    }
    LiberaBitmapsEngine2();
    DestruyePoolChunk3k();
}

} // namespace
