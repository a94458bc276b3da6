// Views and the view renderer: a fresh view, rectangles and coordinates, detail levels, the fast
// level, both render paths and their options, sorted drawing, scenery masks, weather hooks, and
// the demo scenario streamed and rendered against a stored reference picture.
#include "ConstructorDatos/EscritorAgua.h"
#include "ConstructorDatos/EscritorEscena.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/EscritorTiles.h"
#include "EngineGrafico/AjustesDibujo.h"
#include "EngineGrafico/GECacheTiles.h"
#include "EngineGrafico/GEClima.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEFondoGuardado.h"
#include "EngineGrafico/GEFondoObjetos.h"
#include "EngineGrafico/GEImagenFondo.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "Sonido/AmbienteTormenta.h"
#include "EngineGrafico/GEVista.h"
#include "EntornoEscena.h"
#include "EntornoTiles.h"
#include "EntornoVista.h"
#include "EngineGrafico/GESuperficieAgua.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GETransformacionColor.h"
#include "LibreriaGrafica/ImagenesFichero.h"
#include "comun/FicheroMemoria.h"
#include "comun/FicherosTemporales.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <mutex>

using vista_prueba::Lienzo;
using vista_prueba::SpritePrueba;

namespace {

constexpr uint16_t kRojo = 0xF800, kVerde = 0x07E0, kAzul = 0x001F;

// A scene object of a kind with a test sprite standing at a world point.
SpritePrueba* PonSprite(GEEscena& e, int tipo, const Vec3& p, uint16_t color, int32_t w = 32, int32_t h = 48) {
    GEObjeto3D* o = e.CreaObjeto(tipo);
    EXPECT_NE(o, nullptr);
    auto* s = new SpritePrueba(w, h, color);
    o->SetNumObjetos(1);
    o->SetObjeto(s, 0);
    o->posicion = o->posicionVolumen = p;
    o->volumen.SetCilindro(float(w) / 2, 60.0f);
    return s;
}

void Dimensiona(GEVista& v, int32_t w, int32_t h) {
    v.ancho = w;
    v.alto = h;
    v.anchoMundo = float(w) * v.escalaInversa;
    v.altoMundo = float(h) * v.escalaInversa;
}

// The demo scenario (scene file version 2, on the harbour's own drawing: the view's corner is the
// quay's) loaded without tiles, its first viewpoint in a view.
class VistaDemo : public testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> b =
            EscribeEscena(EscenaDemo(2, kLienzoPropioDemo.ancho, kLienzoPropioDemo.alto, kLienzoPropioDemo.bajada));
        ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir() / "P.ESC", b.data(), b.size()));
        ASSERT_EQ(escena.Carga("P.ESC", 1, "", "", "", nullptr, 1), 0);
        v = escena.CreaVista();
        ASSERT_NE(v, nullptr);
        v->SetPuntoVista(escena.GetPuntoVista(0));
        Dimensiona(*v, 640, 480);
        v->Update(0);
    }
    FicherosTemporales tmp;
    ServiciosEscenaPrueba servicios;
    GEEscena escena;
    GEVista* v = nullptr;
};

} // namespace

TEST(GEVista, VistaNueva) {
    GEVista suelta;
    EXPECT_FALSE(suelta.IsPreparada()) << "unbound";
    GEEscena e;
    ASSERT_EQ(e.CreaVacia(1, 1), 0);
    GEVista* v = e.CreaVista();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->flags, 0x108u);
    EXPECT_EQ(v->giro, 0u);
    EXPECT_EQ(v->inclinacion, 0x40000000u);
    EXPECT_EQ(v->escala, 1.0f);
    EXPECT_EQ(v->zoom, 1.0f);
    EXPECT_EQ(v->fondoSucio, 1);
    GERectangulo r{1, 1, 1, 1};
    v->GetRect(r);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.ancho, 0);
    EXPECT_EQ(r.alto, 0);
    EXPECT_TRUE(v->IsPreparada()) << "no tile cache to wait for";
    EXPECT_EQ(v->lluvia, nullptr);
}

TEST(GEVista, RectanguloYCoordenadas) {
    struct Caso {
        Vec2 origen;
        float w, h;
        GERectangulo esperado;
    };
    const Caso casos[] = {
        // Up to ceil(9.5) = 10 from -1: eleven columns, so that the right edge is covered.
        {{-0.5f, 2.25f}, 10.0f, 10.0f, {-1, 2, 11, 11}},
        {{0.0f, 0.0f}, 0.0f, 0.0f, {0, 0, 0, 0}},
        {{1.5f, -1.5f}, 3.0f, 3.0f, {1, -2, 4, 4}},
    };
    GEVista v;
    for (const Caso& c : casos) {
        v.origen = c.origen;
        v.anchoMundo = c.w;
        v.altoMundo = c.h;
        GERectangulo r;
        v.GetRect(r);
        EXPECT_EQ(r.x, c.esperado.x);
        EXPECT_EQ(r.y, c.esperado.y);
        EXPECT_EQ(r.ancho, c.esperado.ancho);
        EXPECT_EQ(r.alto, c.esperado.alto);
    }
    // World to screen and back at scale 2, tilted 40 degrees.
    GEEscena e;
    ASSERT_EQ(e.CreaVacia(1, 1), 0);
    GEVista* w = e.CreaVista();
    w->SetAngulos(0x10000000, ANGULO_40, Vec2{5.0f, 7.0f});
    w->escala = 2.0f;
    w->escalaInversa = 0.5f;
    w->origen = Vec2{10.0f, 20.0f};
    Dimensiona(*w, 100, 80);
    Vec3 p{30.0f, -12.0f, 4.0f}, q;
    Vec2 s;
    w->MundoAPantalla(s, p);
    w->PantallaAMundo(q, s, 4.0f);
    EXPECT_NEAR(q.x, p.x, 1e-3);
    EXPECT_NEAR(q.y, p.y, 1e-3);
    w->CentraEn(p);
    Vec3 c;
    w->GetCentroMundo(c);
    Vec2 sc;
    w->MundoAPantalla(sc, p);
    EXPECT_NEAR(sc.x, 50.0f, 1e-3) << "centred";
    EXPECT_NEAR(sc.y, 40.0f, 1e-3);
}

TEST(GEVista, NivelDeDetalleSegunLaEscala) {
    const std::pair<float, int> casos[] = {{0.2f, 2}, {0.33f, 1}, {0.5f, 1}, {0.65f, 1}, {0.66f, 0}, {1.0f, 0}};
    for (auto [e, n] : casos) EXPECT_EQ(GEVista::GetNivelDetalle(e), n) << e;
}

TEST(AjustesDibujo, NivelRapidoSubeTrasOnceMedidasLentas) {
    FijaNivelRapido(0);
    FijaNivelRapido(-1);
    std::vector<int> niveles;
    for (int i = 0; i < 15; i++) {
        AjustaNivelRapido(30.0f);
        niveles.push_back(GetNivelRapido());
    }
    EXPECT_EQ(niveles, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
    for (int i = 0; i < 10; i++) AjustaNivelRapido(18.0f); // within the band: no change
    EXPECT_EQ(GetNivelRapido(), 1);
    for (int i = 0; i < 15; i++) AjustaNivelRapido(5.0f);
    EXPECT_EQ(GetNivelRapido(), 0) << "eleven fast ones after a reset lower it";
    FijaNivelRapido(2);
    for (int i = 0; i < 30; i++) AjustaNivelRapido(100.0f);
    EXPECT_EQ(GetNivelRapido(), 2) << "pinned";
    FijaNivelRapido(0);
    FijaNivelRapido(-1);
}

TEST(GEVista, RutasYOpciones) {
    // Path 2 (cameras): no background image fills with the scene's colour, with or without option 2.
    GEEscena e;
    ASSERT_EQ(e.CreaVacia(1, 1), 0);
    e.colorFondo = kAzul;
    GEVista* v = e.CreaVista();
    Dimensiona(*v, 64, 48);
    Lienzo l(64, 48);
    OpcionesRender o;
    o.flags = OpcionesRender::SIN_FONDO;
    v->Render(l.area, 7, &o);
    EXPECT_EQ(v->valorFrame, 7);
    EXPECT_EQ(l.Pixel(10, 10), kAzul);
    EXPECT_EQ(GEVista::GetVistaActual(), nullptr) << "only while rendering";
    // A view draws inside its own size.
    Dimensiona(*v, 32, 24);
    l.Llena(0);
    v->Render(l.area, 8, nullptr);
    EXPECT_EQ(l.Pixel(31, 23), kAzul);
    EXPECT_EQ(l.Pixel(32, 24), 0);
    // Kind 3 draws nothing.
    e.estado = (e.estado & ~0xFu) | 3;
    l.Llena(0x4321);
    v->Render(l.area, 9, nullptr);
    EXPECT_EQ(l.Pixel(5, 5), 0x4321);
}

TEST_F(VistaDemo, Opciones) {
    escena.colorFondo = kAzul;
    SpritePrueba* s = PonSprite(escena, 0, Vec3{100.0f, 0.0f, 0.0f}, kVerde);
    Lienzo l;
    OpcionesRender o;
    o.flags = OpcionesRender::SIN_FONDO;
    v->Render(l.area, 1, &o);
    EXPECT_EQ(l.Pixel(600, 10), 0) << "option 2 with a viewpoint: black in the pre-drawn path";
    EXPECT_EQ(s->dibujos, 1);
    l.Llena(0x1234);
    o.flags = OpcionesRender::SIN_OBJETOS;
    v->Render(l.area, 2, &o);
    EXPECT_EQ(s->dibujos, 1) << "option 4: background only";
    EXPECT_NE(l.Pixel(600, 10), 0) << "the picture, not black";
    // Without a picture the pre-drawn path fills black.
    delete escena.puntosVista[0].imagenRLE;
    escena.puntosVista[0].imagenRLE = nullptr;
    l.Llena(0x1234);
    v->Render(l.area, 3, &o);
    EXPECT_EQ(l.Pixel(600, 10), 0);
}

// The render's information: objects listed and drawn (one lies far outside the view), the
// background kind; the options that leave layers out show in it.
TEST_F(VistaDemo, InfoRenderCuentaLoDibujado) {
    PonSprite(escena, 0, Vec3{100.0f, 0.0f, 0.0f}, kVerde);
    PonSprite(escena, 0, Vec3{100000.0f, 0.0f, 0.0f}, kRojo);
    Lienzo l;
    const struct {
        uint32_t flags;
        int32_t objetos, dibujados;
        uint8_t fondo;
    } casos[] = {
        {0, 2, 1, InfoRender::FONDO_IMAGEN},
        {OpcionesRender::SIN_FONDO, 2, 1, InfoRender::FONDO_NINGUNO},
        {OpcionesRender::SIN_OBJETOS, 0, 0, InfoRender::FONDO_IMAGEN},
    };
    for (const auto& c : casos) {
        OpcionesRender o;
        o.flags = c.flags;
        v->Render(l.area, 1, &o);
        EXPECT_EQ(v->infoRender.objetos, c.objetos) << c.flags;
        EXPECT_EQ(v->infoRender.dibujados, c.dibujados) << c.flags;
        EXPECT_EQ(v->infoRender.fondo, c.fondo) << c.flags;
    }
}

TEST_F(VistaDemo, OrdenadosDeAtrasAdelante) {
    // Listed nearest first, drawn farthest first: the nearer covers the overlap.
    SpritePrueba* cerca = PonSprite(escena, 0, Vec3{150.0f, -150.0f, 0.0f}, kRojo);
    SpritePrueba* lejos = PonSprite(escena, 0, Vec3{160.0f, -120.0f, 0.0f}, kVerde);
    Lienzo l;
    v->Render(l.area, 1, nullptr);
    ASSERT_EQ(cerca->dibujos, 1);
    ASSERT_EQ(lejos->dibujos, 1);
    const GERectangulo& rc = cerca->rectPantalla[0];
    const GERectangulo& rl = lejos->rectPantalla[0];
    int32_t x = std::max(rc.x, rl.x) + 4, y = std::max(rc.y, rl.y) + 4;
    ASSERT_LT(x, std::min(rc.x + rc.ancho, rl.x + rl.ancho));
    EXPECT_EQ(l.Pixel(x, y), kRojo);
    // Unsorted (option 1) the list order stands.
    OpcionesRender o;
    o.flags = OpcionesRender::SIN_ORDEN;
    v->Render(l.area, 2, &o);
    EXPECT_EQ(l.Pixel(x, y), kVerde);
}

TEST_F(VistaDemo, LasMascarasTapanLoQueQuedaDetrasDelMuro) {
    // Behind the warehouse wall its upper part shows above the roof line (picture y 120); in
    // front of it a sprite is whole.
    SpritePrueba* detras = PonSprite(escena, 0, Vec3{-130.0f, 150.0f, 0.0f}, kRojo);
    SpritePrueba* delante = PonSprite(escena, 0, Vec3{-130.0f, 20.0f, 0.0f}, kVerde);
    Lienzo l;
    l.Llena(0x0841);
    v->Render(l.area, 1, nullptr);
    const GERectangulo& r = detras->rectPantalla[0];
    ASSERT_LT(r.y, 120);
    ASSERT_GT(r.y + r.alto, 121);
    EXPECT_EQ(detras->conMascara, 1);
    EXPECT_EQ(delante->conMascara, 0) << "nothing in front of it";
    EXPECT_EQ(l.Pixel(r.x + 5, r.y + 2), kRojo) << "above the wall";
    EXPECT_NE(l.Pixel(r.x + 5, r.y + r.alto - 3), kRojo) << "behind the wall";
    const GERectangulo& d = delante->rectPantalla[0];
    EXPECT_EQ(l.Pixel(d.x + 5, d.y + d.alto - 3), kVerde);
    // Option 8: no masks at all.
    OpcionesRender o;
    o.flags = OpcionesRender::SIN_MASCARAS;
    v->Render(l.area, 2, &o);
    EXPECT_EQ(l.Pixel(r.x + 5, r.y + r.alto - 3), kRojo);
    EXPECT_EQ(detras->conMascara, 1);
    // A switched-off mask (the block manager's) hides nothing.
    for (uint32_t g = 0; g < escena.puntosVista[0].numGrupos; g++)
        for (uint32_t k = 0; k < escena.puntosVista[0].grupos[g].numMascaras; k++)
            escena.puntosVista[0].grupos[g].GetMascara(k)->activa = 0;
    v->Render(l.area, 3, nullptr);
    EXPECT_EQ(l.Pixel(r.x + 5, r.y + r.alto - 3), kRojo);
}

TEST_F(VistaDemo, UnaHuellaDetrasDelMuroQuedaRecortada) {
    // Two footprints where the sprites above stand: behind the warehouse wall and in front of it.
    ASSERT_EQ(escena.objetosFondo.AddPunto(Vec3{-130.0f, 150.0f, 0.0f}, 0, 4, 200), 0);
    ASSERT_EQ(escena.objetosFondo.AddPunto(Vec3{-130.0f, 20.0f, 0.0f}, 0, 4, 200), 0);
    auto Pixeles = [](const GEObjetoFondo& o, int slot) {
        GEBitmapPlano* im = o.partes[slot].imagen.get();
        int32_t n = 0;
        for (int32_t y = 0; im && y < im->alto; y++)
            for (int32_t x = 0; x < im->ancho; x++) n += im->GetFila(y)[x] > 1 ? 1 : 0;
        return n;
    };
    Lienzo l;
    v->Render(l.area, 1, nullptr);
    const int slot = v->hueco >= 0 && v->hueco < GEObjetoFondo::kHuecos ? v->hueco : 0;
    const GEHuellaFondo* detras = escena.objetosFondo.GetHuella(0);
    const GEHuellaFondo* delante = escena.objetosFondo.GetHuella(1);
    ASSERT_TRUE(detras && detras->partes[slot].imagen && delante && delante->partes[slot].imagen);
    EXPECT_EQ(Pixeles(*detras, slot), 0) << "the wall covers it";
    EXPECT_GT(Pixeles(*delante, slot), 0) << "nothing in front of it";

    // Without masks the pictures are built whole.
    escena.objetosFondo.Libera();
    ASSERT_EQ(escena.objetosFondo.Init(), 0);
    ASSERT_EQ(escena.objetosFondo.AddPunto(Vec3{-130.0f, 150.0f, 0.0f}, 0, 4, 200), 0);
    OpcionesRender o;
    o.flags = OpcionesRender::SIN_MASCARAS;
    v->Render(l.area, 2, &o);
    ASSERT_NE(escena.objetosFondo.GetHuella(0), nullptr);
    EXPECT_GT(Pixeles(*escena.objetosFondo.GetHuella(0), slot), 0);
}

TEST_F(VistaDemo, TiposCuatroYTresConMascarasCruzadasEntreRutas) {
    SpritePrueba* cuatro = PonSprite(escena, 4, Vec3{-130.0f, 150.0f, 0.0f}, kRojo);
    SpritePrueba* tres = PonSprite(escena, 3, Vec3{-120.0f, 150.0f, 0.0f}, kVerde);
    Lienzo l;
    v->Render(l.area, 1, nullptr);
    EXPECT_EQ(cuatro->conMascara, 1) << "pre-drawn path: kind 4 masked";
    EXPECT_EQ(tres->conMascara, 0) << "pre-drawn path: kind 3 not";

    // The 3D path with a camera buffer holding a picture: the other way round.
    GEEscena e3;
    ASSERT_EQ(e3.CreaVacia(2, 1), 0);
    GEVista* w = e3.CreaVista();
    w->SetCamara(e3.GetCamara(0));
    Dimensiona(*w, 64, 64);
    w->Update(0);
    ASSERT_EQ(e3.GetCamara(0)->buffer.Init(nullptr, {-32, -32, 64, 64}, false, 0.0f, 1000.0f, 0.0f, 0.0f, 1.0f), 0);
    SpritePrueba* c4 = PonSprite(e3, 4, Vec3{0.0f, 0.0f, 0.0f}, kRojo, 8, 8);
    SpritePrueba* c3 = PonSprite(e3, 3, Vec3{4.0f, 0.0f, 0.0f}, kVerde, 8, 8);
    w->origen = Vec2{-32.0f, -32.0f};
    Lienzo l3(64, 64);
    w->Render(l3.area, 1, nullptr);
    EXPECT_EQ(c4->conMascara, 0);
    EXPECT_EQ(c3->conMascara, 1);
}

TEST_F(VistaDemo, MasDeMilVisiblesSeDibujan) {
    std::vector<SpritePrueba*> s;
    for (int i = 0; i < 1100; i++)
        s.push_back(
            PonSprite(escena, 0, Vec3{float(i % 50) * 12.0f - 300.0f, float(i / 50) * 9.0f - 200.0f, 0}, kRojo, 8, 8));
    Lienzo l;
    v->Render(l.area, 1, nullptr);
    int dibujados = 0;
    for (SpritePrueba* p : s) dibujados += p->dibujos;
    EXPECT_EQ(dibujados, 1100);
}

TEST(GEVista, ClimaDeLaVista) {
    FicherosTemporales tmp;
    ServiciosEscenaPrueba servicios;
    std::vector<uint8_t> b =
        EscribeEscena(EscenaDemo(2, kLienzoPropioDemo.ancho, kLienzoPropioDemo.alto, kLienzoPropioDemo.bajada));
    ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir() / "P.ESC", b.data(), b.size()));
    GEEscena e;
    ASSERT_EQ(e.Carga("P.ESC", 1, "", "", "", nullptr, 1), 0);
    AmbienteTormenta tormenta;
    tormenta.intensidad.valor = 1.0f;
    e.ambiente = &tormenta;
    e.lluvia = 1;
    e.nieve = 1;
    GEVista* v = e.CreaVista();
    ASSERT_NE(v->lluvia, nullptr);
    ASSERT_NE(v->nieve, nullptr);
    EXPECT_EQ(v->lluvia->divisor, 256);
    EXPECT_EQ(v->nieve->divisor, 192);
    v->SetPuntoVista(e.GetPuntoVista(0));
    Dimensiona(*v, 64, 48);
    Lienzo l(64, 48);
    // A draw reads the weather and sizes nothing; the first tick sizes both to the view: one drop
    // per 256 pixels, one flake per 192.
    v->Render(l.area, 1, nullptr);
    EXPECT_NE(v->lluvia->ancho, 64);
    v->UpdateClima();
    EXPECT_EQ(v->lluvia->ancho, 64);
    EXPECT_EQ(v->lluvia->cuenta, 12);
    EXPECT_EQ(v->nieve->cuenta, 16);
    std::vector<int16_t> antes;
    for (int32_t i = 0; i < v->nieve->cuenta; i++) antes.push_back(v->nieve->copos[i].y);
    v->UpdateClima();
    EXPECT_EQ(v->nieve->visibles, 16);
    int movidos = 0;
    for (int32_t i = 0; i < v->nieve->cuenta; i++) movidos += v->nieve->copos[i].y != antes[size_t(i)] ? 1 : 0;
    EXPECT_GT(movidos, 0);
    e.lluvia = e.nieve = 0;
    Lienzo l2(64, 48);
    v->Render(l2.area, 1, nullptr);
    e.lluvia = e.nieve = 1;
    v->Render(l.area, 1, nullptr);
    EXPECT_NE(l.Pixeles(), l2.Pixeles()) << "rain and snow show over the scene";
    e.ambiente = nullptr;
}

namespace {

const char* const kReferencia = KSTV_DIR_TESTS "/EngineGrafico/referencias/puerto_vista0.565z";

bool LeeReferencia(std::vector<uint16_t>& px) {
    std::ifstream f(kReferencia, std::ios::binary);
    std::vector<uint8_t> z((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (z.empty()) return false;
    px.assign(640 * 480, 0);
    uLongf n = uLongf(px.size() * 2);
    return uncompress(reinterpret_cast<Bytef*>(px.data()), &n, z.data(), uLong(z.size())) == Z_OK && n == px.size() * 2;
}

void GrabaReferencia(const std::vector<uint16_t>& px) {
    std::vector<uint8_t> z(compressBound(uLong(px.size() * 2)));
    uLongf n = uLongf(z.size());
    ASSERT_EQ(compress2(z.data(), &n, reinterpret_cast<const Bytef*>(px.data()), uLong(px.size() * 2), 9), Z_OK);
    std::ofstream f(kReferencia, std::ios::binary);
    f.write(reinterpret_cast<const char*>(z.data()), std::streamsize(n));
}

// The demo's first scene and its tiles (and its water, when asked) on the harbour's own drawing
// written in the folder, and the loader queued on the tiles.
bool PreparaEscenaDemo(const FicherosTemporales& tmp, tiles_prueba::CargadorPrueba& cargador, bool agua) {
    std::vector<uint8_t> b =
        EscribeEscena(EscenaDemo(2, kLienzoPropioDemo.ancho, kLienzoPropioDemo.alto, kLienzoPropioDemo.bajada));
    std::vector<uint8_t> t = EscribeFicheroTiles(FicheroTilesDemo(2, kLienzoPropioDemo));
    if (!EscribeFicheroDatos(tmp.Dir() / "PUERTO1.ESC", b.data(), b.size()) ||
        !EscribeFicheroDatos(tmp.Dir() / "PUERTO1.FCD", t.data(), t.size()))
        return false;
    if (agua) {
        std::vector<uint8_t> a = EscribeAgua(AguaDemo(false, kLienzoPropioDemo.bajada));
        if (!EscribeFicheroDatos(tmp.Dir() / "PUERTO1.H2O", a.data(), a.size())) return false;
    }
    return cargador.CreaCola(GECargadorDinamico::kTamanoColaPartida) &&
           cargador.AddFichero(1, (tmp.Dir() / "PUERTO1.FCD").c_str(), nullptr);
}

// Draws the view frame by frame, the loader stepping, until its tile cache is ready; "frames"
// counts the frames drawn.
bool EsperaVistaPreparada(GEVista* v, tiles_prueba::CargadorPrueba& cargador, Lienzo& l, int& frames) {
    return tiles_prueba::EsperaHasta([&] {
        frames++;
        v->Update(0);
        cargador.Update(0);
        v->Render(l.area, frames, nullptr);
        return v->IsPreparada();
    });
}

// The demo harbour's view through the tile cache, with its water, at 640x480 and ready to draw.
struct VistaDemoConAgua {
    FicherosTemporales tmp;
    ServiciosEscenaPrueba servicios;
    tiles_prueba::CargadorPrueba cargador;
    GEEscena e;
    GEVista* v = nullptr;
    Lienzo l;
    int frames = 0;

    void Abre() {
        ASSERT_TRUE(PreparaEscenaDemo(tmp, cargador, true));
        ASSERT_EQ(e.Carga("PUERTO1.ESC", 1, "PUERTO1.H2O", "", "", &cargador, 1), 0);
        v = e.CreaVista();
        v->SetPuntoVista(e.GetPuntoVista(0));
        ASSERT_NE(v->cache, nullptr);
        Dimensiona(*v, 640, 480);
        ASSERT_TRUE(EsperaVistaPreparada(v, cargador, l, frames));
    }
};

} // namespace

// KSTV_REFERENCIAS=1 writes the reference instead of comparing (and /tmp/puerto_vista0.bmp to look at).
TEST(GEVista, LaDemoPorElCargadorIgualALaReferencia) {
    FicherosTemporales tmp;
    ServiciosEscenaPrueba servicios;
    tiles_prueba::CargadorPrueba cargador;
    ASSERT_TRUE(PreparaEscenaDemo(tmp, cargador, false));
    GEEscena e;
    ASSERT_EQ(e.Carga("PUERTO1.ESC", 1, "", "", "", &cargador, 1), 0);
    GEVista* v = e.CreaVista();
    ASSERT_EQ(v->conCache, 1);
    v->SetPuntoVista(e.GetPuntoVista(0));
    ASSERT_NE(v->cache, nullptr);
    delete e.puntosVista[0].imagenRLE; // the water picture belongs to its span functions
    e.puntosVista[0].imagenRLE = nullptr;
    Dimensiona(*v, 640, 480);
    PonSprite(e, 0, Vec3{-130.0f, 150.0f, 0.0f}, kRojo); // behind the warehouse wall
    PonSprite(e, 0, Vec3{-60.0f, 10.0f, 0.0f}, kVerde);  // on the quay in front of it
    PonSprite(e, 0, Vec3{0.0f, 40.0f, 0.0f}, kAzul);     // partly behind the bollard
    PonSprite(e, 1, Vec3{150.0f, -60.0f, 0.0f}, 0xFFE0); // by the basin
    Lienzo l;
    int frames = 0;
    ASSERT_TRUE(EsperaVistaPreparada(v, cargador, l, frames));
    l.Llena(0);
    v->Render(l.area, frames + 1, nullptr);
    std::vector<uint16_t> px = l.Pixeles();
    if (std::getenv("KSTV_REFERENCIAS")) {
        GrabaReferencia(px);
        GrabaBMP("/tmp/puerto_vista0.bmp", px.data(), nullptr, 640, 480, 16, 0);
        GTEST_SKIP() << "reference written";
    }
    std::vector<uint16_t> ref;
    ASSERT_TRUE(LeeReferencia(ref)) << kReferencia;
    size_t distintos = 0, primero = px.size();
    for (size_t i = 0; i < px.size(); i++)
        if (px[i] != ref[i]) {
            distintos++;
            primero = std::min(primero, i);
        }
    EXPECT_EQ(distintos, 0u) << "first at " << primero % 640 << "," << primero / 640;

    // A camera takes the tile cache away for good.
    v->SetCamara(e.GetCamara(0));
    EXPECT_EQ(v->cache, nullptr);
    v->SetPuntoVista(e.GetPuntoVista(0));
    EXPECT_EQ(v->cache, nullptr);
    EXPECT_TRUE(v->IsPreparada());
}

// Each frame drawn with the tile cache binds the water of the viewpoint's picture to the day rows,
// or, while the scene is under a colour transformation (night), to the scene's night water
// palette: with an all-red night palette the basin turns red, and back.
TEST(GEVista, ElAguaTomaLaPaletaNocturnaDeNoche) {
    FicherosTemporales tmp;
    ServiciosEscenaPrueba servicios;
    std::vector<PaletaGrl> paletas(1);
    paletas[0].nombre = "ROJA";
    for (int i = 0; i < 256; i++) paletas[0].rgb.insert(paletas[0].rgb.end(), {255, 0, 0});
    FicheroMemoria grl(EscribeGrl(paletas, {}));
    GELibreriaGrafica libreria;
    ASSERT_EQ(libreria.CargaDeStream(&grl), 0);
    servicios.libreria = &libreria;
    tiles_prueba::CargadorPrueba cargador;
    ASSERT_TRUE(PreparaEscenaDemo(tmp, cargador, true));
    GEEscena e;
    ASSERT_EQ(e.Carga("PUERTO1.ESC", 1, "PUERTO1.H2O", "roja", "", &cargador, 1), 0);
    ASSERT_NE(e.paletaAguaNoche, nullptr);
    GEVista* v = e.CreaVista();
    v->SetPuntoVista(e.GetPuntoVista(0));
    ASSERT_NE(v->cache, nullptr);
    Dimensiona(*v, 640, 480);
    Lienzo l;
    int frames = 0;
    ASSERT_TRUE(EsperaVistaPreparada(v, cargador, l, frames));
    const GEImagenFondoRLE* imagen = e.GetPuntoVista(0)->imagenRLE;
    ASSERT_TRUE(imagen && imagen->agua && !imagen->agua->empty());
    auto Rojos = [&] {
        l.Llena(0);
        v->DibujaFondo(l.area, nullptr, Vec2{});
        size_t n = 0;
        for (uint16_t p : l.Pixeles()) n += p == 0xF800;
        return n;
    };
    EXPECT_EQ(Rojos(), 0u);
    EXPECT_EQ((*imagen->agua)[0].filaPaleta, e.agua.paletas[(*imagen->agua)[0].indiceTextura].GetFilaDirecta(0));
    GETransformacionColor noche;
    e.transformacion = &noche;
    EXPECT_GE(Rojos(), 20000u) << "the basin";
    EXPECT_EQ((*imagen->agua)[0].filaPaleta, e.paletaAguaNoche);
    e.transformacion = nullptr;
    EXPECT_EQ(Rojos(), 0u);
}

TEST_F(VistaDemo, CapasDeDepuracion) {
    PonSprite(escena, 0, Vec3{-130.0f, 150.0f, 0.0f}, kRojo);
    PonSprite(escena, 1, Vec3{100.0f, 0.0f, 0.0f}, kVerde);
    struct Capa {
        const char* que;
        std::function<void(GEAreaDibujo&)> dibuja;
        int32_t x, y; // a pixel the layer draws over
    };
    // The wall's mask frame at (100, 120); the order label 16 pixels above the red sprite's
    // position; the wall's outline near its projected base corner.
    const Capa capas[] = {
        {"masks", [this](GEAreaDibujo& a) { v->DibujaTrazasMascaras(a); }, 100, 150},
        {"order", [this](GEAreaDibujo& a) { v->DibujaTrazasOrden(a); }, 191, 133},
        {"volumes", [this](GEAreaDibujo& a) { v->DibujaTrazasVolumenes(a); }, 100, 209},
    };
    for (const Capa& c : capas) {
        SCOPED_TRACE(c.que);
        Lienzo l;
        l.Llena(0);
        c.dibuja(l.area);
        int cambiados = 0;
        for (int32_t dy = -3; dy <= 3; dy++)
            for (int32_t dx = -3; dx <= 3; dx++) cambiados += l.Pixel(c.x + dx, c.y + dy) != 0;
        EXPECT_GT(cambiados, 0);
    }
}

// The polygon fillers' background reads take the picture the view shows: from the tile cache, with
// the water picture over it, the read of a rectangle equals the drawn background's pixels there;
// the magnified read repeats them; what lies off the picture keeps the caller's pixels.
TEST(GEVista, LeeElFondoDeLaCacheDeTiles) {
    VistaDemoConAgua d;
    ASSERT_NO_FATAL_FAILURE(d.Abre());
    GEEscena& e = d.e;
    GEVista* v = d.v;
    Lienzo& l = d.l;
    ASSERT_EQ(v->escala, 1.0f);
    ASSERT_EQ(v->cache->razon, 1.0f);
    ASSERT_EQ(v->origen.x, std::floor(v->origen.x));
    ASSERT_EQ(v->origen.y, std::floor(v->origen.y));
    ASSERT_TRUE(e.GetPuntoVista(0)->imagenRLE && e.GetPuntoVista(0)->imagenRLE->GetNumAgua() > 0);
    l.Llena(0);
    v->DibujaFondo(l.area, nullptr, Vec2{});
    const int32_t ox = int32_t(v->origen.x), oy = int32_t(v->origen.y);

    // Whole screen, 1:1: every pixel as drawn, the basin's water included.
    std::vector<uint16_t> lectura(640 * 480, 0x1234);
    v->LeeFondoFilas(lectura.data(), ox, oy, 640, 480, 0);
    EXPECT_EQ(lectura, l.Pixeles());

    // Magnified by 2 from the screen's point (100, 60): each pixel read twice in both directions.
    std::vector<uint16_t> doble(40 * 30, 0x1234);
    v->LeeFondoFilasEscaladas(doble.data(), (ox + 100) << 16, (oy + 60) << 16, 40, 30, 0, 0x8000);
    size_t distintos = 0;
    for (int32_t j = 0; j < 30; j++)
        for (int32_t i = 0; i < 40; i++) distintos += doble[size_t(j * 40 + i)] != l.Pixel(100 + i / 2, 60 + j / 2);
    EXPECT_EQ(distintos, 0u);

    // Left of and above the picture nothing is read.
    std::vector<uint16_t> fuera(16 * 16, 0x1234);
    v->LeeFondoFilas(fuera.data(), -8, -8, 16, 16, 0);
    EXPECT_EQ(fuera[0], 0x1234);
    EXPECT_EQ(fuera[7 * 16 + 15], 0x1234);
    EXPECT_NE(fuera[8 * 16 + 8], 0x1234);
}

// The composed background (tiles and water) is kept between frames and put again while nothing
// it reads changes, the same pixels as a drawing over whatever lay in the area; the water's next
// phase, the view moving and a tile the loader brings late are drawn again.
TEST(GEVista, ElFondoGuardadoSeDibujaDeNuevoCuandoCambiaLoQueLee) {
    VistaDemoConAgua d;
    ASSERT_NO_FATAL_FAILURE(d.Abre());
    GEEscena& e = d.e;
    GEVista* v = d.v;
    Lienzo& l = d.l;
    tiles_prueba::CargadorPrueba& cargador = d.cargador;
    GEImagenFondoRLE* imagen = e.GetPuntoVista(0)->imagenRLE;
    ASSERT_TRUE(imagen && imagen->GetNumAgua() > 0);
    GEFondoGuardado& g = v->fondoGuardado;
    auto Fondo = [&](uint16_t relleno) {
        l.Llena(relleno);
        v->DibujaFondo(l.area, nullptr, Vec2{});
        return l.Pixeles();
    };
    auto Referencia = [&](uint16_t relleno) {
        g.activo = false;
        std::vector<uint16_t> px = Fondo(relleno);
        g.activo = true;
        return px;
    };
    // A few frames of the same inputs, over different pixels, until one is put.
    auto Guarda = [&] {
        const int64_t antes = g.puestos;
        for (int i = 0; i < 4 && g.puestos == antes; i++) Fondo(uint16_t(0x2345 * i));
        return g.puestos > antes;
    };
    const std::vector<uint16_t> ref = Referencia(0x1234);
    ASSERT_TRUE(Guarda());
    for (uint16_t relleno : {uint16_t(0x0000), uint16_t(0xFFFF), uint16_t(0x1234)}) {
        const int64_t puestos = g.puestos;
        EXPECT_EQ(Fondo(relleno), ref);
        EXPECT_EQ(g.puestos, puestos + 1) << "put from the kept pixels";
    }

    struct Cambio {
        const char* que;
        std::function<void()> aplica;
    };
    const Cambio cambios[] = {
        {"the water's next phase",
         [&] {
             e.agua.ticks++;
             imagen->AvanzaAgua();
             imagen->AvanzaOndasAgua();
         }},
        {"the view moving",
         [&] {
             // Drawn once the tiles it shows are in, so that none comes between the frame and
             // its reference.
             v->origen.x += 8.0f;
             v->origen.y += 4.0f;
             ASSERT_TRUE(tiles_prueba::EsperaHasta([&] {
                 v->Update(0);
                 cargador.Update(0);
                 return v->IsPreparada();
             }));
         }},
    };
    for (const Cambio& c : cambios) {
        SCOPED_TRACE(c.que);
        ASSERT_TRUE(Guarda());
        const std::vector<uint16_t> antes = Fondo(0);
        c.aplica();
        const int64_t puestos = g.puestos;
        const std::vector<uint16_t> despues = Fondo(0x5555);
        EXPECT_EQ(g.puestos, puestos) << "drawn again";
        EXPECT_EQ(despues, Referencia(0x5555));
        EXPECT_NE(despues, antes) << "the change shows";
    }

    // A visible tile let go: its cell, without a block, draws nothing, so what lay in the area shows
    // there and the picture is drawn every frame.
    GECacheTiles& cache = *v->cache;
    const int32_t columna = cache.visibles[0] + 1, fila = cache.visibles[1] + 1;
    cache.InvalidaTile(cache.fuente[1], cache.fuente[2], columna, fila);
    const uint16_t rellenos[] = {0x0000, 0xFFFF, 0x1234, 0x4321, 0x0000};
    std::vector<std::vector<uint16_t>> refs;
    for (uint16_t relleno : rellenos) refs.push_back(Referencia(relleno));
    EXPECT_NE(refs[0], refs[1]);
    const int64_t puestosSinBloque = g.puestos;
    for (size_t i = 0; i < refs.size(); i++) EXPECT_EQ(Fondo(rellenos[i]), refs[i]) << i;
    EXPECT_EQ(g.puestos, puestosSinBloque);

    // Read again: black while the loader is kept from reading it by the file lock, kept so; the
    // loader's thread alone bringing it draws it again.
    std::unique_lock<std::mutex> cerrojo(cargador.CerrojoFicheros());
    v->Update(0);
    cargador.Update(0);
    ASSERT_FALSE(cache.EsTileListo(columna, fila));
    ASSERT_TRUE(Guarda());
    const std::vector<uint16_t> sinTile = Fondo(0);
    EXPECT_EQ(sinTile, Referencia(0));
    ASSERT_TRUE(Guarda());
    cerrojo.unlock();
    ASSERT_TRUE(tiles_prueba::EsperaHasta([&] { return cache.EsTileListo(columna, fila); }));
    const int64_t puestos = g.puestos;
    const std::vector<uint16_t> conTile = Fondo(0x5555);
    EXPECT_EQ(g.puestos, puestos) << "drawn again";
    EXPECT_EQ(conTile, Referencia(0x5555));
    EXPECT_NE(conTile, sinTile);
}

// A scene of rendered 3D backgrounds is read from the background buffer's colour image, whose first
// pixel lies at its rectangle's corner; outside it the caller's pixels stay.
TEST(GEVista, LeeElFondoDelBufferDeFondo) {
    GEEscena e;
    ASSERT_EQ(e.CreaVacia(1, 1), 0);
    GEVista* v = e.CreaVista();
    ASSERT_EQ(v->fondo.Init(&v->proyeccion, GERectangulo{10, 20, 8, 6}, false, 0.0f, 100.0f, 0.0f, 0.0f, 1.0f), 0);
    ASSERT_TRUE(v->fondo.HayImagen());
    for (int32_t y = 0; y < 6; y++) {
        auto* fila = reinterpret_cast<uint16_t*>(v->fondo.color->GetFila(y));
        for (int32_t x = 0; x < 8; x++) fila[x] = uint16_t(y * 8 + x + 1);
    }
    std::vector<uint16_t> b(4 * 3, 0xFFFF);
    v->LeeFondoFilas(b.data(), 8, 19, 4, 3, 0);
    EXPECT_EQ(b, (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, //
                                        0xFFFF, 0xFFFF, 1, 2,           //
                                        0xFFFF, 0xFFFF, 9, 10}));
    // Halved: every second pixel of the buffer.
    std::vector<uint16_t> m(3 * 2, 0xFFFF);
    v->LeeFondoFilasEscaladas(m.data(), 10 << 16, 20 << 16, 3, 2, 0, 0x20000);
    EXPECT_EQ(m, (std::vector<uint16_t>{1, 3, 5, 17, 19, 21}));
}
