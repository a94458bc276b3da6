// Particle channels, the multi-channel effect and its presets.
#include "EngineGrafico/AzarEfectos.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEElementoGraficoBuffer.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoMultiCanal.h"
#include "EntornoVista.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

uint32_t Vivas(const GEObjetoMultiCanal& e) {
    uint32_t n = 0;
    for (uint32_t c = 0; c < e.numCanales; c++)
        for (uint32_t i = 0; i < e.canales[c].numParticulas; i++) n += e.canales[c].particulas[i].IsViva() ? 1 : 0;
    return n;
}

GEDescriptorParticulas DescriptorSimple(uint32_t n, int32_t porTick, int32_t pausa, uint16_t vida) {
    GEDescriptorParticulas d;
    d.numParticulas = n;
    d.porTick = porTick;
    d.pausa = pausa;
    d.p.vida = vida;
    d.p.amortiguacion = Vec3{1.0f, 1.0f, 1.0f};
    d.p.flags = GEParametrosParticula::FLAG_DEGRADADO;
    return d;
}

// Drawing draws no random numbers: two runs of the same ticks, one drawn every tick and one never,
// pick the same images, leave the effects' generator at the same place and save the same bytes.
TEST(GEObjetoMultiCanal, DibujarNoTocaLosNumerosDeLosEfectos) {
    GEBitmapPlano a, b, c;
    for (GEBitmapPlano* x : {&a, &b, &c}) x->Crea(2, 2, 16);
    GEBitmap* lista[] = {&a, &b, &c};
    GEProyeccion p;
    VistaDibujo v{0, ANGULO_90, &p};
    std::vector<int16_t> elegidas[2];
    int32_t siguiente[2] = {};
    std::vector<uint8_t> guardado[2];
    for (int dibujada = 0; dibujada < 2; dibujada++) {
        SiembraAzarEfectos();
        GEEfectoSprites s;
        ASSERT_EQ(s.Init(lista, 3, Vec3{}, Vec3{}, 0, 10), 0);
        s.Arranca();
        for (int t = 0; t < 5; t++) {
            s.Avanza();
            GERectangulo r;
            if (dibujada) s.Prepara(0, v, r);
        }
        StreamGrabacionEscritura w(64, 64);
        ASSERT_EQ(s.SerializaEstado(1, &w), 0);
        guardado[dibujada] = BytesEscritos(w);
        GERectangulo r;
        s.Prepara(0, v, r);
        for (uint32_t i = 0; i < s.canales[0].numParticulas; i++)
            if (s.canales[0].particulas[i].IsViva()) elegidas[dibujada].push_back(s.canales[0].particulas[i].sprite);
        siguiente[dibujada] = AzarEfectos();
    }
    ASSERT_FALSE(elegidas[0].empty());
    EXPECT_EQ(elegidas[0], elegidas[1]);
    EXPECT_EQ(siguiente[0], siguiente[1]);
    EXPECT_EQ(guardado[0], guardado[1]);
    // The picks are spread over the images, not all the first.
    EXPECT_NE(std::count(elegidas[0].begin(), elegidas[0].end(), elegidas[0][0]), std::ptrdiff_t(elegidas[0].size()));
}

} // namespace

TEST(GEObjetoMultiCanal, RayosEmitenHastaLlenarYNoVuelvenAEmitir) {
    SiembraAzarEfectos();
    GEEfectoRayos r;
    ASSERT_EQ(r.Init(9, Vec3{}, Vec3{}, 0), 0);
    r.Arranca();
    // n / 3 + 1 = 4 per tick until all nine live.
    const uint32_t esperadas[] = {4, 8, 9};
    for (uint32_t e : esperadas) {
        r.Avanza();
        EXPECT_EQ(Vivas(r), e);
    }
    // A full tick: the pause of -1 stops emission for good.
    r.Avanza();
    EXPECT_EQ(r.canales[0].cuenta, -1);
    for (int t = 0; t < 30; t++) r.Avanza();
    EXPECT_EQ(Vivas(r), 0u);
    EXPECT_TRUE(r.IsAcabado());
    EXPECT_FALSE(r.flags & GEObjetoMultiCanal::FLAG_CORRIENDO);
    // Still finished: a dead one-shot effect does not restart by itself.
    r.Avanza();
    EXPECT_EQ(Vivas(r), 0u);
}

TEST(GEObjetoMultiCanal, SoloElEfectoDeUnaVezTerminaSolo) {
    GEDescriptorParticulas d = DescriptorSimple(4, 4, 0, 3);
    for (bool unaVez : {false, true}) {
        SCOPED_TRACE(unaVez);
        GEObjetoMultiCanal e;
        ASSERT_EQ(e.Init(1), 0);
        e.SetCanal(0, &d);
        if (unaVez) e.flags |= GEObjetoMultiCanal::FLAG_UNA_VEZ;
        e.Arranca();
        e.Avanza();
        EXPECT_FALSE(e.IsAcabado());
        e.Para();
        // Stopped: living particles go on, then the effect is finished.
        for (int t = 0; t < 5; t++) e.Avanza();
        EXPECT_TRUE(e.IsAcabado());
    }
    // Running without the one-shot flag never finishes, even when nothing lives.
    GEDescriptorParticulas vacio = DescriptorSimple(0, 1, 0, 3);
    GEObjetoMultiCanal e;
    ASSERT_EQ(e.Init(1), 0);
    e.SetCanal(0, &vacio);
    e.Arranca();
    for (int t = 0; t < 10; t++) e.Avanza();
    EXPECT_FALSE(e.IsAcabado());
    // One-shot and running: finishes when its particles died.
    e.flags |= GEObjetoMultiCanal::FLAG_UNA_VEZ;
    e.Avanza();
    EXPECT_TRUE(e.IsAcabado());
}

TEST(GEObjetoMultiCanal, ParticulaRebotaUnaSolaVez) {
    GEPlanoParticula suelo{0, 0, 1.0f, 0, GEPlanoParticula::FLAG_REBOTA, 0.0f};
    GEParametrosParticula p;
    p.vida = 100;
    p.amortiguacion = Vec3{1.0f, 1.0f, 1.0f};
    GEParticulaMovil q;
    q.Init(&p);
    q.plano.reset(new GEPlanoParticula(suelo));
    q.flags |= GEParticulaMovil::FLAG_VIVA;
    q.posicion = Vec3{0, 0, 1.0f};
    q.velocidad = Vec3{0, 0, -3.0f};
    q.Avanza(Vec3{});
    // Crossed to -2: put back 4 above and the downward speed removed (restitution 0).
    EXPECT_FLOAT_EQ(q.posicion.z, 2.0f);
    EXPECT_FLOAT_EQ(q.velocidad.z, 0.0f);
    EXPECT_EQ(q.plano, nullptr);
    q.velocidad.z = -5.0f;
    q.Avanza(Vec3{});
    EXPECT_FLOAT_EQ(q.posicion.z, -3.0f);
    EXPECT_TRUE(q.IsViva());

    // A killing surface kills at contact.
    GEParticulaMovil k;
    k.Init(&p);
    k.plano.reset(new GEPlanoParticula{0, 0, 1.0f, 0, GEPlanoParticula::FLAG_MATA, 0.0f});
    k.flags |= GEParticulaMovil::FLAG_VIVA;
    k.posicion = Vec3{0, 0, 0.5f};
    k.velocidad = Vec3{0, 0, -1.0f};
    k.Avanza(Vec3{});
    EXPECT_FALSE(k.IsViva());
}

TEST(GEObjetoMultiCanal, PresetsDeTipo) {
    struct Caso {
        int32_t tipo;
        uint32_t n;
        uint32_t canales, cuenta;
        uint16_t vida;
        bool unaVez;
    };
    const Caso casos[] = {
        {0, 9, 1, 9, 15, true}, {1, 9, 1, 9, 15, true},   {2, 10, 1, 60, 15, false}, {3, 1, 1, 4, 0, false},
        {5, 1, 1, 4, 0, false}, {4, 10, 1, 30, 6, false}, {6, 9, 0, 0, 0, false},    {-1, 9, 0, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        GEEfectoTipo e;
        ASSERT_EQ(e.Init(c.n, Vec3{1, 2, 3}, Vec3{1, 0, 0}, c.tipo), 0);
        EXPECT_EQ(e.numCanales, c.canales);
        if (!c.canales) continue;
        EXPECT_EQ(e.canales[0].numParticulas, c.cuenta);
        EXPECT_EQ(e.descriptor.p.vida, c.vida);
        EXPECT_EQ((e.flags & GEObjetoMultiCanal::FLAG_UNA_VEZ) != 0, c.unaVez);
    }
    // Life 0: the particles die at their first advance.
    GEEfectoTipo e;
    ASSERT_EQ(e.Init(1, Vec3{}, Vec3{}, 3), 0);
    e.Arranca();
    e.Avanza();
    EXPECT_EQ(Vivas(e), 0u);
}

TEST(GEObjetoMultiCanal, TrazoSigueASuPrimerEmisor) {
    GEEfectoTrazo t;
    ASSERT_EQ(t.Init(20, Vec3{0, 0, 0}, Vec3{3, 0, 0}), 0);
    ASSERT_EQ(t.numCanales, 3u);
    t.SetPosicion(100, 50, 0);
    t.Avanza();
    EXPECT_FLOAT_EQ(t.descriptores[1].posicion.x, 101.0f);
    EXPECT_FLOAT_EQ(t.descriptores[2].posicion.x, 102.0f);
    EXPECT_FLOAT_EQ(t.descriptores[2].posicion.y, 50.0f);
}

TEST(GEObjetoMultiCanal, ParticulaPequenaOcupaUnPixel) {
    vista_prueba::Lienzo l(32, 32);
    l.Llena(0);
    GEDescriptorParticulas d = DescriptorSimple(1, 1, 0, 10);
    d.posicion = Vec3{10.0f, -10.0f, 0};
    d.p.tamNace = d.p.tamMuere = 0.2f;
    d.p.colorNace[0] = d.p.colorMuere[0] = 255;
    GEObjetoMultiCanal e;
    ASSERT_EQ(e.Init(1), 0);
    e.SetCanal(0, &d);
    e.Arranca();
    e.Avanza();
    GEProyeccion p;
    VistaDibujo v{0, ANGULO_90, &p};
    GERectangulo r;
    e.Prepara(0, v, r);
    e.Draw(l.area, 0, Vec3{0, 0, 1.0f}, r, nullptr);
    int pintados = 0;
    for (uint16_t px : l.Pixeles()) pintados += px ? 1 : 0;
    EXPECT_EQ(pintados, 1);
}

namespace {

// A wall of the scenery: a plain delta mask hiding every pixel of its rectangle.
void CreaMuro(GEMascaraDelta& m, const GERectangulo& r) {
    std::vector<uint32_t> offsets;
    std::vector<uint8_t> runs;
    for (int32_t f = 0; f < r.alto; f++) {
        offsets.push_back(uint32_t(runs.size()));
        runs.insert(runs.end(), {0, 0, uint8_t(r.ancho)});
    }
    ASSERT_EQ(m.Crea(r, uint32_t(runs.size())), 0);
    std::memcpy(m.datos, offsets.data(), 4 * offsets.size());
    std::memcpy(m.datos + 4 * offsets.size(), runs.data(), runs.size());
}

} // namespace

// An effect shown by a scene object: the scenery in front hides the particles behind it through
// the view's mask list, as it hides sprites; a particle beside the wall is drawn.
TEST(GEObjetoMultiCanal, ElMuroDelanteOcultaLasParticulasDetras) {
    GEProyeccion p;
    p.InitPunto(0, ANGULO_90, Vec2{});
    VistaDibujo v{0, ANGULO_90, &p};
    const Vec3 puntos[2] = {{10.3f, -20.4f, 0.0f}, {40.3f, -22.4f, 0.0f}};
    Vec2 s[2];
    GEDescriptorParticulas d[2];
    GEObjetoMultiCanal e;
    ASSERT_EQ(e.Init(2), 0);
    for (int i = 0; i < 2; i++) {
        p.Proyecta(s[i], puntos[i]);
        d[i] = DescriptorSimple(1, 1, 0, 10);
        d[i].posicion = puntos[i];
        d[i].p.colorNace[0] = d[i].p.colorMuere[0] = 255;
        e.SetCanal(uint32_t(i), &d[i]);
    }
    for (const Vec2& q : s) ASSERT_TRUE(q.x >= 0.0f && q.x < 64.0f && q.y >= 0.0f && q.y < 48.0f);
    ASSERT_GT(std::fabs(s[1].x - s[0].x), 20.0f) << "two points apart on the screen";
    e.Arranca();
    e.Avanza();
    GEObjeto3D o;
    ASSERT_EQ(o.SetNumObjetos(1), 0);
    auto* parte = new GEObjetoCanales();
    parte->efecto = &e;
    parte->enUso = true;
    o.SetObjeto(parte, 0);

    GEMascaraDelta muro;
    CreaMuro(muro, GERectangulo{int32_t(std::floor(s[1].x)) - 3, int32_t(std::floor(s[1].y)) - 3, 7, 7});
    GEElementoGraficoBuffer lista;
    lista.InitLista(4);
    ASSERT_EQ(lista.AddMascara(&muro), 0);
    struct Caso {
        const char* nombre;
        GEElementoGrafico* mascara;
        bool segundaVisible;
    };
    GEElementoGraficoBuffer vacia;
    vacia.InitLista(4);
    const Caso casos[] = {{"wall in front", &lista, false}, {"no mask", nullptr, true}, {"no scenery", &vacia, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vista_prueba::Lienzo l(64, 48);
        l.Llena(0);
        o.Prepara(0, v, ZoomPar{}, 1);
        o.Dibuja(l.area, 0, v, Vec2{}, 0, 0);
        o.DibujaMascara(l.area, 0, v, Vec2{}, c.mascara);
        // A particle of size 1 is the pixel whose corner is half a pixel up and left of its point.
        EXPECT_NE(l.Pixel(int32_t(s[0].x - 0.5f), int32_t(s[0].y - 0.5f)), 0);
        EXPECT_EQ(l.Pixel(int32_t(s[1].x - 0.5f), int32_t(s[1].y - 0.5f)) != 0, c.segundaVisible);
        int pintados = 0;
        for (uint16_t px : l.Pixeles()) pintados += px ? 1 : 0;
        EXPECT_EQ(pintados, c.segundaVisible ? 2 : 1);
    }

    // A lone particle on a whole pixel has an empty extent and is still drawn.
    GEObjetoMultiCanal solo;
    GEDescriptorParticulas ds = DescriptorSimple(1, 1, 0, 10);
    ds.posicion = Vec3{12.0f, -10.0f, 0.0f};
    p.Proyecta(s[0], ds.posicion);
    ds.p.colorNace[0] = ds.p.colorMuere[0] = 255;
    ASSERT_EQ(solo.Init(1), 0);
    solo.SetCanal(0, &ds);
    solo.Arranca();
    solo.Avanza();
    parte->efecto = &solo;
    vista_prueba::Lienzo l(64, 48);
    l.Llena(0);
    o.Prepara(0, v, ZoomPar{}, 2);
    GERectangulo ext;
    EXPECT_FALSE(parte->GetExtension(ext, 0));
    o.Dibuja(l.area, 0, v, Vec2{}, 0, 0);
    o.DibujaMascara(l.area, 0, v, Vec2{}, nullptr);
    int pintados = 0;
    for (uint16_t px : l.Pixeles()) pintados += px ? 1 : 0;
    EXPECT_EQ(pintados, 1);
}

// Particles drawn as images are hidden by the scenery in front as the square ones are: each
// image reads the mask from its own corner, so a wall over one particle hides that one alone.
TEST(GEObjetoMultiCanal, ElMuroOcultaLasImagenesDeChispasYHumo) {
    GEProyeccion p;
    p.InitPunto(0, ANGULO_90, Vec2{});
    VistaDibujo v{0, ANGULO_90, &p};
    const Vec3 puntos[2] = {{10.3f, -20.4f, 0.0f}, {40.3f, -22.4f, 0.0f}};
    Vec2 s[2];
    for (int i = 0; i < 2; i++) p.Proyecta(s[i], puntos[i]);
    GEBitmapPlano imagen;
    ASSERT_EQ(imagen.Crea(2, 2, 16), 0);
    for (int32_t f = 0; f < 2; f++) {
        const uint16_t rojo[2] = {0xF800, 0xF800};
        std::memcpy(imagen.GetFila(f), rojo, sizeof rojo);
    }
    GEBitmap* lista[] = {&imagen};
    GEMascaraDelta muro;
    CreaMuro(muro, GERectangulo{int32_t(std::floor(s[1].x)) - 3, int32_t(std::floor(s[1].y)) - 3, 7, 7});
    GEElementoGraficoBuffer conMuro, vacia;
    conMuro.InitLista(4);
    vacia.InitLista(4);
    ASSERT_EQ(conMuro.AddMascara(&muro), 0);

    // Two live particles, one at each point: sparks from two channels, and two puffs of smoke.
    SiembraAzarEfectos();
    GEEmisorChispas chispas;
    ASSERT_EQ(chispas.Init(lista, 1, Vec3{}, 2), 0);
    for (uint32_t c = 0; c < 2; c++) {
        chispas.descriptores[c].numParticulas = 1;
        chispas.SetCanal(c, &chispas.descriptores[c]);
    }
    GEHumo humo;
    ASSERT_EQ(humo.Init(2, 0, &imagen, 30), 0);
    humo.descriptor.porTick = 2;
    GEObjetoMultiCanal* efectos[] = {&chispas, &humo};
    for (GEObjetoMultiCanal* e : efectos) {
        e->Arranca();
        e->Avanza();
        std::vector<GEParticulaMovil*> vivas;
        for (uint32_t c = 0; c < e->numCanales; c++)
            for (uint32_t i = 0; i < e->canales[c].numParticulas; i++)
                if (e->canales[c].particulas[i].IsViva()) vivas.push_back(&e->canales[c].particulas[i]);
        ASSERT_EQ(vivas.size(), 2u);
        for (size_t i = 0; i < 2; i++) vivas[i]->posicion = puntos[i];
    }

    struct Caso {
        const char* nombre;
        GEElementoGrafico* mascara;
        bool segundaVisible;
    };
    const Caso casos[] = {{"wall in front", &conMuro, false}, {"no mask", nullptr, true}, {"no scenery", &vacia, true}};
    for (size_t k = 0; k < std::size(efectos); k++) {
        GEObjeto3D o;
        ASSERT_EQ(o.SetNumObjetos(1), 0);
        auto* parte = new GEObjetoCanales();
        parte->efecto = efectos[k];
        parte->enUso = true;
        o.SetObjeto(parte, 0);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(k == 0 ? "sparks, " : "smoke, ") + c.nombre);
            vista_prueba::Lienzo l(64, 48);
            l.Llena(0);
            o.Prepara(0, v, ZoomPar{}, int32_t(k * 8 + 1));
            o.Dibuja(l.area, 0, v, Vec2{}, 0, 0);
            o.DibujaMascara(l.area, 0, v, Vec2{}, c.mascara);
            // Each image covers the 2 x 2 pixels from its point rounded down.
            int pintados = 0;
            for (uint16_t px : l.Pixeles()) pintados += px ? 1 : 0;
            EXPECT_NE(l.Pixel(int32_t(std::floor(s[0].x)), int32_t(std::floor(s[0].y))), 0);
            EXPECT_EQ(l.Pixel(int32_t(std::floor(s[1].x)), int32_t(std::floor(s[1].y))) != 0, c.segundaVisible);
            EXPECT_EQ(pintados, c.segundaVisible ? 8 : 4);
        }
    }
}

TEST(GEObjetoMultiCanal, LuzSinCanalesNoCambiaColores) {
    GEEfectoLuz luz;
    EXPECT_FALSE(luz.SetColores(1, 2, 3, 4, 5, 6));
    ASSERT_EQ(luz.Init(5, Vec3{}, Vec3{}, 0, true), 0);
    EXPECT_TRUE(luz.SetColores(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(luz.descriptor.p.colorMuere[2], 6);
}

TEST(GEObjetoMultiCanal, SpriteGuardaSuImagenHastaMorir) {
    SiembraAzarEfectos();
    GEBitmapPlano a, b, c;
    for (GEBitmapPlano* x : {&a, &b, &c}) x->Crea(2, 2, 16);
    GEBitmap* lista[] = {&a, &b, &c};
    GEEfectoSprites s;
    ASSERT_EQ(s.Init(lista, 3, Vec3{}, Vec3{}, 0, 10), 0);
    s.Arranca();
    s.Avanza();
    GEProyeccion p;
    VistaDibujo v{0, ANGULO_90, &p};
    GERectangulo r;
    s.Prepara(0, v, r);
    std::vector<int16_t> elegidas;
    for (uint32_t i = 0; i < s.canales[0].numParticulas; i++)
        if (s.canales[0].particulas[i].IsViva()) elegidas.push_back(s.canales[0].particulas[i].sprite);
    ASSERT_FALSE(elegidas.empty());
    s.Avanza();
    s.Prepara(0, v, r);
    size_t k = 0;
    for (uint32_t i = 0; i < s.canales[0].numParticulas && k < elegidas.size(); i++) {
        if (s.canales[0].particulas[i].IsViva()) {
            EXPECT_EQ(s.canales[0].particulas[i].sprite, elegidas[k++]);
        }
    }
}

namespace {

// Each live particle's channel, position and life, in channel order.
std::vector<float> EstadoParticulas(const GEObjetoMultiCanal& e) {
    std::vector<float> r;
    for (uint32_t c = 0; c < e.numCanales; c++)
        for (uint32_t i = 0; i < e.canales[c].numParticulas; i++) {
            const GEParticulaMovil& q = e.canales[c].particulas[i];
            if (!q.IsViva()) continue;
            r.insert(r.end(), {float(c), q.posicion.x, q.posicion.y, q.posicion.z, q.velocidad.z, float(q.vida)});
        }
    return r;
}

} // namespace

// A saved game's particles: an effect made again as the saved one was takes its particles back,
// runs on as the unbroken one does, and saves the same bytes; another effect's shape is refused.
TEST(GEObjetoMultiCanal, EstadoVuelveDeLaPartida) {
    SiembraAzarEfectos();
    GEEfectoTipo a, b;
    ASSERT_EQ(a.Init(55, Vec3{10, 20, 30}, Vec3{0, 0, 0.3f}, 4), 0);
    ASSERT_EQ(b.Init(55, Vec3{10, 20, 30}, Vec3{0, 0, 0.3f}, 4), 0);
    a.Arranca();
    b.Arranca();
    for (int t = 0; t < 12; t++) a.Avanza();
    ASSERT_GT(Vivas(a), 0u);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(a.SerializaEstado(1, &w), 0);
    ASSERT_EQ(SerializaAzarEfectos(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    auto r = Lector(bytes);
    ASSERT_EQ(b.SerializaEstado(0, r.get()), 0) << r->GetError();
    ASSERT_EQ(SerializaAzarEfectos(0, r.get()), 0);
    EXPECT_EQ(r->GetRestante(), 0);
    EXPECT_EQ(EstadoParticulas(b), EstadoParticulas(a));
    EXPECT_EQ(b.flags, a.flags);
    StreamGrabacionEscritura otra(64, 64);
    ASSERT_EQ(b.SerializaEstado(1, &otra), 0);
    ASSERT_EQ(SerializaAzarEfectos(1, &otra), 0);
    EXPECT_EQ(BytesEscritos(otra), bytes);
    // Both run on from the same generator state: the loaded one throws what the saved one throws.
    auto r2 = Lector(bytes);
    GEEfectoTipo c;
    ASSERT_EQ(c.Init(55, Vec3{10, 20, 30}, Vec3{0, 0, 0.3f}, 4), 0);
    ASSERT_EQ(c.SerializaEstado(0, r2.get()), 0);
    a.Avanza();
    ASSERT_EQ(SerializaAzarEfectos(0, r2.get()), 0);
    c.Avanza();
    EXPECT_EQ(EstadoParticulas(c), EstadoParticulas(a));

    GEEfectoTrazo otroTipo;
    ASSERT_EQ(otroTipo.Init(10, Vec3{}, Vec3{1, 0, 0}), 0);
    auto r3 = Lector(bytes);
    EXPECT_NE(otroTipo.SerializaEstado(0, r3.get()), 0) << "three channels are not one";
    auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 2)));
    GEEfectoTipo d;
    ASSERT_EQ(d.Init(55, Vec3{10, 20, 30}, Vec3{0, 0, 0.3f}, 4), 0);
    EXPECT_NE(d.SerializaEstado(0, corto.get()), 0);
}
