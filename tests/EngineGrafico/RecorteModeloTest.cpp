// A model drawn with a cut region: what lies inside the world region is not drawn, wherever the
// model stands and however it is turned; the rest of it is drawn as it was.
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "EngineGrafico/AjustesDibujo.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/Animacion/RecorteMalla.h"
#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "comun/FicherosTemporales.h"

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct RelojCorte : ServiciosEscena {
    uint32_t GetTickMundo() const override { return 500; }
    GELibreriaGrafica* GetLibreria(const char*) override { return nullptr; }
    void NotificaProgreso(int) override {}
};

constexpr Vec3 kSitio{-60.0f, 10.0f, 0.0f};
constexpr uint16_t kNada = 0x0001;

struct Imagen {
    int32_t ancho = 0, alto = 0, puntoX = 0, puntoY = 0;
    std::vector<uint16_t> pixeles;
    int32_t Dibujados() const {
        int32_t n = 0;
        for (uint16_t p : pixeles) n += p != kNada;
        return n;
    }
};

// The demo figure, four times its size, seen from the south at 45 degrees (world x runs along the
// screen's x).
class RecorteModelo : public ::testing::Test {
protected:
    void SetUp() override {
        FijaNivelRapido(0);
        anterior = GetServiciosEscena();
        SetServiciosEscena(&reloj);
        ASSERT_EQ(EscribeRepresentacionesDemo(ft.Dir().Ruta()), 0);
        ASSERT_EQ(datos.Carga("DATA\\ANIMS\\ABI\\HUMANO.ABI", 0), GEDatosAnimacion3d::OK);
        ASSERT_TRUE(anim.Init(&datos));
        ASSERT_EQ(anim.SetAnimacionPorNombre("QUIETO_DE_PIE", 0.0f, true), 0);
        anim.params.escala = 4.0f;
        anim.params.filaObjeto = 0;
        anim.params.filaSombra = -1;
        ASSERT_EQ(obj.Init(), 0);
        obj.SetModelo(&anim);
        Mira(45.0);
    }
    // From the south, tilted down by "inclinacion" degrees (0: level, screen y is height alone).
    void Mira(double inclinacion) {
        vista.giro = 0;
        vista.inclinacion = GradosAAngulo(inclinacion);
        proy.Init(vista.giro, vista.inclinacion, Vec3{300.0f, 200.0f, 0.0f});
        vista.proyeccion = &proy;
    }
    void TearDown() override {
        obj.Libera();
        FijaNivelRapido(-1);
        SetServiciosEscena(anterior);
    }

    // The figure turned by "angulo" at kSitio, cut by the planes given.
    Imagen Dibuja(uint32_t angulo, std::vector<std::array<float, 4>> planos) {
        anim.params.numPlanosCorte = uint32_t(planos.size());
        for (size_t k = 0; k < planos.size(); k++) std::memcpy(anim.params.planosCorte[k], planos[k].data(), 16);
        // Each frame of the game's: the slots drop what they showed.
        obj.Actualiza();
        ZoomPar z{0, 1.0f, 1.0f};
        const Vec3 pos = kSitio;
        obj.PreparaVista(0, vista, &pos, angulo, &z, 0);
        obj.Dibuja(area, 0, vista, nullptr, 0, 0);
        Imagen r;
        GEEntradaAnimCache* e = obj.GetEntradaHueco(0);
        if (!e || e->imagen.ancho <= 0) return r;
        GEBitmapRLE16& im = e->imagen;
        r = Imagen{im.ancho, im.alto, im.puntoX, im.puntoY, {}};
        r.pixeles.assign(size_t(im.ancho) * size_t(im.alto), kNada);
        FuncionSpan span = im.GetSpan(DIBUJO_NORMAL, 32, 0, 0);
        for (int32_t y = 0; y < im.alto; y++)
            span(im, y, r.pixeles.data() + size_t(y) * size_t(im.ancho), im.ancho, 0, 0x10000, nullptr, nullptr);
        return r;
    }

    RelojCorte reloj;
    ServiciosEscena* anterior = nullptr;
    FicherosTemporales ft;
    GEDatosAnimacion3d datos;
    GEAnimacion3d anim;
    GEObjetoAnimCache obj;
    GEProyeccion proy;
    VistaDibujo vista;
    GEAreaDibujo area;
};

} // namespace

TEST_F(RecorteModelo, UnaRegionLejosNoCortaNadaYUnaQueLoEnvuelveLoCortaEntero) {
    for (uint32_t angulo : {0u, 0x40000000u, 0x80000000u, 0xC0000000u}) {
        SCOPED_TRACE(angulo);
        const Imagen entero = Dibuja(angulo, {});
        ASSERT_GT(entero.Dibujados(), 200);
        // West of x = -160: far from the figure at x -60.
        const Imagen lejos = Dibuja(angulo, {{1.0f, 0.0f, 0.0f, 160.0f}});
        EXPECT_EQ(lejos.pixeles, entero.pixeles);
        // Everything below z 1000 inside x -200 .. 100: all of it.
        const Imagen todo = Dibuja(angulo, {{0, 0, 1, -1000}, {-1, 0, 0, -200}, {1, 0, 0, -100}});
        EXPECT_EQ(todo.Dibujados(), 0);
    }
}

// A vertical plane through the figure: the half west of it goes, at every turn of the figure, and
// the half left stands where it stood.
TEST_F(RecorteModelo, ElCorteSigueAlMundoAunqueElModeloGire) {
    for (uint32_t angulo : {0u, 0x40000000u, 0x80000000u, 0xC0000000u, 0x20000000u}) {
        SCOPED_TRACE(angulo);
        const Imagen entero = Dibuja(angulo, {});
        const Imagen medio = Dibuja(angulo, {{1.0f, 0.0f, 0.0f, -kSitio.x}});
        ASSERT_EQ(medio.ancho, entero.ancho);
        ASSERT_EQ(medio.alto, entero.alto);
        EXPECT_GT(medio.Dibujados(), 0);
        EXPECT_LT(medio.Dibujados(), entero.Dibujados() * 3 / 4);
        int32_t alOeste = 0, iguales = 0, alEste = 0;
        for (int32_t y = 0; y < medio.alto; y++)
            for (int32_t x = 0; x < medio.ancho; x++) {
                const size_t i = size_t(y) * size_t(medio.ancho) + size_t(x);
                if (medio.pixeles[i] == kNada) continue;
                if (x < medio.puntoX - 1) alOeste++;
                if (x > medio.puntoX + 1) {
                    alEste++;
                    iguales += medio.pixeles[i] == entero.pixeles[i];
                }
            }
        EXPECT_EQ(alOeste, 0);
        // East of the plane the pieces are drawn as the whole polygons were, but at their cut edges.
        EXPECT_GT(iguales, alEste * 9 / 10);
    }
}

// Below a height, seen level: the feet go, the head stays.
TEST_F(RecorteModelo, BajoUnaAlturaSoloQuedaLoDeArriba) {
    Mira(0.0);
    const Imagen entero = Dibuja(0, {});
    const Imagen arriba = Dibuja(0, {{0.0f, 0.0f, 1.0f, -20.0f}});
    ASSERT_EQ(arriba.alto, entero.alto);
    EXPECT_GT(arriba.Dibujados(), 0);
    EXPECT_LT(arriba.Dibujados(), entero.Dibujados());
    // Seen level, a row is a height: the rows below 20 over the feet (the hot spot's row) are
    // empty, and were drawn whole.
    auto Filas = [](const Imagen& im, int32_t desde, int32_t hasta) {
        int32_t n = 0;
        for (int32_t y = std::max(desde, 0); y < hasta && y < im.alto; y++)
            for (int32_t x = 0; x < im.ancho; x++) n += im.pixeles[size_t(y) * size_t(im.ancho) + size_t(x)] != kNada;
        return n;
    };
    EXPECT_EQ(Filas(arriba, arriba.puntoY - 19, arriba.alto), 0);
    EXPECT_GT(Filas(entero, entero.puntoY - 19, entero.alto), 100);
    EXPECT_GT(Filas(arriba, 0, arriba.puntoY - 22), 100);
    int32_t primera = -1;
    for (int32_t y = 0; y < entero.alto && primera < 0; y++)
        for (int32_t x = 0; x < entero.ancho; x++)
            if (entero.pixeles[size_t(y) * size_t(entero.ancho) + size_t(x)] != kNada) primera = y;
    ASSERT_GE(primera, 0);
    for (int32_t x = 0; x < entero.ancho; x++) {
        const size_t i = size_t(primera) * size_t(entero.ancho) + size_t(x);
        EXPECT_EQ(arriba.pixeles[i], entero.pixeles[i]) << x;
    }
}

// The polygon cutter alone: a square less a corner region gives pieces that cover the rest.
TEST(RecorteMalla, UnCuadradoMenosUnaEsquina) {
    VerticePantalla v[4] = {{0, 0, 100}, {10, 0, 100}, {10, 10, 300}, {0, 10, 300}};
    CoordTextura c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The region x < 5 and y < 5.
    float d[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    const VerticePantalla* pv[4] = {&v[0], &v[1], &v[2], &v[3]};
    const CoordTextura* pc[4] = {&c[0], &c[1], &c[2], &c[3]};
    const float* pd[4] = {d[0], d[1], d[2], d[3]};
    RecorteMalla r;
    ASSERT_EQ(r.Corta(4, pv, pc, pd, 2), RecorteMalla::kPiezas);
    ASSERT_EQ(r.GetNumPiezas(), 2u);
    float area = 0.0f;
    for (uint32_t p = 0; p < r.GetNumPiezas(); p++) {
        const uint32_t n = r.PreparaPieza(p);
        const VerticePantalla* const* q = r.GetVertices();
        const CoordTextura* const* t = r.GetCoords();
        for (uint32_t i = 0; i < n; i++) {
            const VerticePantalla& a = *q[i];
            const VerticePantalla& b = *q[(i + 1) % n];
            area += a.x * b.y - b.x * a.y;
            // Texture and depth follow the screen point.
            EXPECT_FLOAT_EQ(t[i]->u, a.x);
            EXPECT_FLOAT_EQ(t[i]->v, a.y);
            EXPECT_EQ(a.z, uint32_t(100 + 20 * a.y));
            EXPECT_FALSE(a.x < 5.0f && a.y < 5.0f);
        }
    }
    EXPECT_FLOAT_EQ(area / 2.0f, 75.0f);
    // Outside one plane wholly, or inside all of them.
    float fuera[4][2] = {{1, -5}, {2, -5}, {3, 5}, {4, 5}};
    const float* pf[4] = {fuera[0], fuera[1], fuera[2], fuera[3]};
    EXPECT_EQ(r.Corta(4, pv, pc, pf, 2), RecorteMalla::kEntero);
    float dentro[4][2] = {{-1, -1}, {-2, -1}, {-3, -1}, {-4, -1}};
    const float* pi[4] = {dentro[0], dentro[1], dentro[2], dentro[3]};
    EXPECT_EQ(r.Corta(4, pv, pc, pi, 2), RecorteMalla::kCortado);
}
