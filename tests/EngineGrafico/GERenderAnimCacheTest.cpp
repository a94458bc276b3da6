#include "ConstructorDatos/EscritorEscena.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "EngineGrafico/AjustesDibujo.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEDescriptorSilueta.h"
#include "EngineGrafico/GEDibujante3D.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "EngineGrafico/GEObjetoSilueta.h"
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GERenderAnimCache.h"
#include "EngineGrafico/GestorMateriales.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GETexturaAncha.h"
#include "comun/FicherosTemporales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Reloj : ServiciosEscena {
    uint32_t GetTickMundo() const override { return 500; }
    GELibreriaGrafica* GetLibreria(const char*) override { return nullptr; }
    void NotificaProgreso(int) override {}
};

// A packed image spread out: size, hot spot, then every pixel (0x0001 where nothing is drawn).
struct Cuadro {
    int32_t ancho = 0, alto = 0, puntoX = 0, puntoY = 0;
    std::vector<uint16_t> pixeles;
    bool operator==(const Cuadro&) const = default;

    static Cuadro De(GEBitmapRLE16& im) {
        Cuadro c{im.ancho, im.alto, im.puntoX, im.puntoY, {}};
        c.pixeles.assign(size_t(im.ancho) * size_t(im.alto), 0x0001);
        FuncionSpan span = im.GetSpan(DIBUJO_NORMAL, 32, 0, 0);
        for (int32_t y = 0; y < im.alto; y++)
            span(im, y, c.pixeles.data() + size_t(y) * size_t(im.ancho), im.ancho, 0, 0x10000, nullptr, nullptr);
        return c;
    }
    int32_t Dibujados() const {
        int32_t n = 0;
        for (uint16_t p : pixeles) n += p != 0x0001;
        return n;
    }
    // Little-endian words: four int32 then the pixels.
    bool Guarda(const std::string& ruta) const {
        std::vector<uint8_t> b;
        for (int32_t v : {ancho, alto, puntoX, puntoY})
            for (int k = 0; k < 4; k++) b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
        for (uint16_t p : pixeles) {
            b.push_back(uint8_t(p));
            b.push_back(uint8_t(p >> 8));
        }
        FILE* f = std::fopen(ruta.c_str(), "wb");
        if (!f) return false;
        const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
        return std::fclose(f) == 0 && ok;
    }
    static bool Lee(const std::string& ruta, Cuadro& c) {
        FILE* f = std::fopen(ruta.c_str(), "rb");
        if (!f) return false;
        std::vector<uint8_t> b;
        uint8_t buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) b.insert(b.end(), buf, buf + n);
        std::fclose(f);
        if (b.size() < 16) return false;
        int32_t v[4];
        for (int i = 0; i < 4; i++)
            v[i] = int32_t(uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 |
                           uint32_t(b[4 * i + 3]) << 24);
        if (v[0] < 0 || v[1] < 0 || v[0] > 512 || v[1] > 800 || b.size() != 16 + size_t(v[0]) * size_t(v[1]) * 2)
            return false;
        c = Cuadro{v[0], v[1], v[2], v[3], {}};
        for (size_t i = 16; i < b.size(); i += 2) c.pixeles.push_back(uint16_t(b[i] | b[i + 1] << 8));
        return true;
    }
};

// On the quay in front of the warehouse.
constexpr Vec3 kMuelle{-60.0f, 10.0f, 0.0f};

std::string RutaReferencia() {
    return std::string(KSTV_DIR_TESTS) + "/EngineGrafico/referencias/HumanoBucleCuadro0.k16";
}

// The demo figure standing at frame 0 of its idle loop on the demo scene's quay, seen from the
// scene's first viewpoint.
class RenderAnimCacheDemo : public ::testing::Test {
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
        anim.params.filaSombra = 1;
        anim.params.colorSombra[0] = 40;
        ASSERT_EQ(obj.Init(), 0);
        obj.SetModelo(&anim);
        const EscenaEscrita escena = EscenaDemo(2);
        ASSERT_FALSE(escena.puntosVista.empty());
        const PuntoVistaEscrito& pv = escena.puntosVista[0];
        vista.giro = GradosAAngulo(pv.giro);
        vista.inclinacion = GradosAAngulo(pv.inclinacion);
        proy.Init(vista.giro, vista.inclinacion, Vec3{pv.offsetX, pv.offsetY, 0.0f});
        vista.proyeccion = &proy;
    }
    void TearDown() override {
        obj.Libera();
        FijaNivelRapido(-1);
        SetServiciosEscena(anterior);
    }

    // One frame in slot 0; the slot's image afterwards (null without an entry).
    GEBitmapRLE16* Dibuja(bool* valida = nullptr) {
        ZoomPar z{0, 1.0f, 1.0f};
        const Vec3 pos = kMuelle;
        obj.PreparaVista(0, vista, &pos, 0, &z, 0);
        const bool v = obj.Dibuja(area, 0, vista, nullptr, 0, 0);
        if (valida) *valida = v;
        GEEntradaAnimCache* e = obj.GetEntradaHueco(0);
        return e ? &e->imagen : nullptr;
    }

    // A 10 x 10 quad on the ground round the figure, its corners in either turning order.
    void PonCuadro(bool alReves) {
        const float esquinas[4][3] = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 3; k++)
                anim.params.cuadro[alReves ? 3 - i : i][k] = esquinas[i][k] + (k == 0   ? kMuelle.x - 5.0f
                                                                               : k == 1 ? kMuelle.y - 5.0f
                                                                                        : 0.0f);
    }

    Reloj reloj;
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

// To regenerate the reference after an intended change of the picture, run this test once with
// KSTV_REGENERA_REFERENCIAS=1 in the environment, look at the new picture, and commit it.
TEST_F(RenderAnimCacheDemo, ElModeloDemoEnSuPrimerCuadroIgualaLaReferencia) {
    bool valida = false;
    GEBitmapRLE16* im = Dibuja(&valida);
    ASSERT_NE(im, nullptr);
    ASSERT_TRUE(valida);
    const Cuadro visto = Cuadro::De(*im);
    EXPECT_GT(visto.Dibujados(), 100);
    if (std::getenv("KSTV_REGENERA_REFERENCIAS")) {
        ASSERT_TRUE(visto.Guarda(RutaReferencia()));
        GTEST_SKIP() << "reference written to " << RutaReferencia();
    }
    Cuadro referencia;
    ASSERT_TRUE(Cuadro::Lee(RutaReferencia(), referencia)) << RutaReferencia();
    EXPECT_EQ(visto.ancho, referencia.ancho);
    EXPECT_EQ(visto.alto, referencia.alto);
    EXPECT_EQ(visto.puntoX, referencia.puntoX);
    EXPECT_EQ(visto.puntoY, referencia.puntoY);
    EXPECT_TRUE(visto == referencia);
}

// The rifleman's and the sniper's own models stand in the same place with the soldier's outline,
// each in its own uniform: neither draws as the human figure nor as the other.
TEST_F(RenderAnimCacheDemo, ElFusileroYElFrancotiradorSeDibujanConSuPropioUniforme) {
    GEBitmapRLE16* im = Dibuja();
    ASSERT_NE(im, nullptr);
    const Cuadro humano = Cuadro::De(*im);
    std::vector<Cuadro> vistos;
    for (const char* modelo : {"DATA\\ANIMS\\ABI\\ALEFUS.ABI", "DATA\\ANIMS\\ABI\\ALEFRANCOT.ABI"}) {
        SCOPED_TRACE(modelo);
        GEDatosAnimacion3d d;
        ASSERT_EQ(d.Carga(modelo, 0), GEDatosAnimacion3d::OK);
        GEAnimacion3d a;
        ASSERT_TRUE(a.Init(&d));
        ASSERT_EQ(a.SetAnimacionPorNombre("QUIETO_DE_PIE", 0.0f, true), 0);
        a.params.escala = anim.params.escala;
        a.params.filaObjeto = anim.params.filaObjeto;
        a.params.filaSombra = anim.params.filaSombra;
        a.params.colorSombra[0] = anim.params.colorSombra[0];
        GEObjetoAnimCache o;
        ASSERT_EQ(o.Init(), 0);
        o.SetModelo(&a);
        ZoomPar z{0, 1.0f, 1.0f};
        const Vec3 pos = kMuelle;
        o.PreparaVista(0, vista, &pos, 0, &z, 0);
        ASSERT_TRUE(o.Dibuja(area, 0, vista, nullptr, 0, 0));
        GEEntradaAnimCache* e = o.GetEntradaHueco(0);
        ASSERT_NE(e, nullptr);
        const Cuadro c = Cuadro::De(e->imagen);
        o.Libera();
        EXPECT_EQ(c.ancho, humano.ancho);
        EXPECT_EQ(c.alto, humano.alto);
        EXPECT_EQ(c.Dibujados(), humano.Dibujados());
        EXPECT_FALSE(c == humano);
        vistos.push_back(c);
    }
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_FALSE(vistos[0] == vistos[1]);
}

TEST_F(RenderAnimCacheDemo, UnAciertoNoVuelveARenderizarYLosBuffersQuedanLimpios) {
    GEBitmapRLE16* im = Dibuja();
    ASSERT_NE(im, nullptr);
    const Cuadro primero = Cuadro::De(*im);
    ASSERT_GT(primero.Dibujados(), 0);
    // Every pixel the render used is clean again.
    const GEBitmapPlano& c = GetBitmapColorEngine();
    const GEBitmapPlano& z = GetBitmapZEngine();
    ASSERT_NE(c.datos, nullptr);
    const uint16_t* pc = reinterpret_cast<const uint16_t*>(c.datos);
    const uint32_t* pz = reinterpret_cast<const uint32_t*>(z.datos);
    size_t sucios = 0;
    for (size_t i = 0; i < size_t(c.ancho) * size_t(c.alto); i++)
        sucios += pc[i] != GEDibujante3D::kVacio || pz[i] != GEDibujante3D::kProfVacia;
    EXPECT_EQ(sucios, 0u);
    // The frame is cached: the next draw of the same key takes the same image even with the
    // work images gone.
    LiberaBitmapsEngine2();
    GEBitmapRLE16* otra = Dibuja();
    EXPECT_EQ(otra, im);
    EXPECT_TRUE(Cuadro::De(*otra) == primero);
    EXPECT_EQ(GetBitmapColorEngine().datos, nullptr);
}

// A render whose inputs are all as last time puts the last packing again without drawing; a change
// of any of them draws again, and the picture is then what a fresh object draws.
TEST_F(RenderAnimCacheDemo, UnRenderDeEntradasIgualesNoVuelveADibujar) {
    const GERenderAnimCache& render = GetRenderAnimCacheMotor();
    // A zoom flag drops the slot's entry, so that each call renders.
    uint32_t angulo = 0;
    auto Redibuja = [this, &angulo](GEObjetoAnimCache& o, const Vec3& pos) {
        ZoomPar z{1, 1.0f, 1.0f};
        o.PreparaVista(0, vista, &pos, angulo, &z, 0);
        o.Dibuja(area, 0, vista, nullptr, 0, 0);
        GEEntradaAnimCache* e = o.GetEntradaHueco(0);
        return e ? Cuadro::De(e->imagen) : Cuadro{};
    };
    auto Fresca = [&](const Vec3& pos) {
        GEObjetoAnimCache o;
        o.Init();
        o.SetModelo(&anim);
        const Cuadro c = Redibuja(o, pos);
        o.Libera();
        return c;
    };
    Vec3 pos = kMuelle;
    // The first render starts from a filter level no render has left yet.
    Redibuja(obj, pos);
    const Cuadro antes = Redibuja(obj, pos);
    ASSERT_GT(antes.Dibujados(), 100);
    uint32_t n = render.GetNumDibujos(), poses = render.GetNumPoses();
    EXPECT_TRUE(Redibuja(obj, pos) == antes);
    EXPECT_EQ(render.GetNumDibujos(), n);
    // Nor poses it.
    EXPECT_EQ(render.GetNumPoses(), poses);

    GEObjetoMalla* malla = anim.malla;
    ASSERT_NE(malla, nullptr);
    ASSERT_NE(malla->GetMateriales(), nullptr);
    GEInfoMaterial* mat = malla->GetMateriales()->GetMaterial(0);
    ASSERT_TRUE(mat && mat->paleta && mat->texeles);
    GEPaleta& pal = *mat->paleta;
    // The materials are shared with the other tests: put back at the end.
    const std::vector<uint16_t> fila(pal.GetFila(0), pal.GetFila(0) + pal.numColores);
    const size_t texeles = GETexturaAncha::TexelesUsados(int32_t(mat->ancho), int32_t(mat->alto),
                                                         (mat->flags & GEInfoMaterial::FLAG_BANDAS) != 0);
    const std::vector<uint8_t> originales(mat->texeles, mat->texeles + texeles);
    struct Caso {
        const char* nombre;
        std::function<void()> cambia;
        bool cambiaImagen;
    };
    const Caso casos[] = {
        {"the pose", [&] { anim.Avanza(anim.params.numFrames1 / 2.0f); }, true},
        {"a part of a pixel along", [&] { pos.x += 0.4f; }, false},
        {"the angle", [&] { angulo += 0x10000000u; }, true},
        {"texels rewritten in place",
         [&] {
             std::fill_n(mat->texeles, texeles, uint8_t(7));
             mat->ancha.Invalida();
         },
         true},
        {"a palette colour",
         [&] {
             for (int32_t i = 0; i < pal.numColores; i++) pal.SetColor16(0, i, 0x1234);
         },
         true},
        // Last: the drawer then packs in colour mode.
        {"the fast level", [&] { FijaNivelRapido(2); }, false},
    };
    Cuadro previo = antes;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.cambia();
        n = render.GetNumDibujos();
        poses = render.GetNumPoses();
        const Cuadro visto = Redibuja(obj, pos);
        EXPECT_EQ(render.GetNumDibujos(), n + 1);
        EXPECT_EQ(render.GetNumPoses(), poses + 1);
        EXPECT_TRUE(visto == Fresca(pos));
        if (c.cambiaImagen) {
            EXPECT_FALSE(visto == previo);
        }
        previo = visto;
    }
    for (int32_t i = 0; i < pal.numColores; i++) pal.SetColor16(0, i, fila[size_t(i)]);
    std::copy(originales.begin(), originales.end(), mat->texeles);
    mat->ancha.Invalida();
}

TEST_F(RenderAnimCacheDemo, LosVolumenesRecortanOEliminanElModelo) {
    obj.deAnimador = 1;
    const int32_t entero = Cuadro::De(*Dibuja()).Dibujados();
    ASSERT_GT(entero, 0);

    // A small sphere at the figure's feet: what lies behind its front above it goes.
    GEParametrosDibujo3D& prm = anim.params;
    prm.conEsfera = 1;
    prm.centroEsfera[0] = kMuelle.x;
    prm.centroEsfera[1] = kMuelle.y;
    prm.radioEsfera = 3;
    obj.Reinicia();
    const int32_t conEsfera = Cuadro::De(*Dibuja()).Dibujados();
    EXPECT_GT(conEsfera, 0);
    EXPECT_LT(conEsfera, entero);

    // A quad facing away culls the figure: nothing is drawn and the slot has no extent.
    prm.conEsfera = 0;
    prm.conCuadro = 1;
    bool cortado = false;
    for (bool alReves : {false, true}) {
        PonCuadro(alReves);
        obj.Reinicia();
        bool valida = true;
        Dibuja(&valida);
        GERectangulo r;
        obj.GEObjetoEngine::GetExtension(r, 0);
        if (!valida && r.ancho == 0) cortado = true;
    }
    EXPECT_TRUE(cortado);
}

// With the view's background-depth flag the volumes write depth instead of emptying it: the sphere
// no longer cuts the figure, and the quad paints its frame in its colours over a box widened by 20.
TEST_F(RenderAnimCacheDemo, ConProfundidadDeFondoLosVolumenesEscribenProfundidad) {
    obj.deAnimador = 1;
    GEParametrosDibujo3D& prm = anim.params;
    auto Con = [&](uint8_t flag) {
        g_AjustesDibujo.interruptores[0] = flag;
        obj.Reinicia();
        bool valida = false;
        GEBitmapRLE16* im = Dibuja(&valida);
        g_AjustesDibujo.interruptores[0] = 0;
        return valida && im ? Cuadro::De(*im) : Cuadro{};
    };
    const int32_t entero = Con(0).Dibujados();
    prm.conEsfera = 1;
    prm.centroEsfera[0] = kMuelle.x;
    prm.centroEsfera[1] = kMuelle.y;
    prm.radioEsfera = 3;
    EXPECT_LT(Con(0).Dibujados(), entero);
    EXPECT_EQ(Con(1).Dibujados(), entero) << "the sphere writes depth 0: nothing goes";

    prm.conEsfera = 0;
    prm.conCuadro = 1;
    bool deFrente = false;
    for (bool alReves : {false, true}) {
        PonCuadro(alReves);
        const Cuadro sin = Con(0);
        if (sin.ancho == 0) continue; // facing away: culled either way
        deFrente = true;
        // The quad erases the figure outside it; with the flag its frame's triangles are drawn
        // over the whole image instead.
        const Cuadro con = Con(1);
        EXPECT_LT(sin.Dibujados(), entero);
        EXPECT_EQ(con.Dibujados(), con.ancho * con.alto);
        // The box: the corners after the first widened by 20 across, not in depth.
        PeticionRender pr;
        CajaRender cajas[2];
        for (uint8_t flag : {0, 1}) {
            g_AjustesDibujo.interruptores[0] = flag;
            bool cortado = true;
            EXPECT_TRUE(obj.CalculaCaja(vista, pr, cajas[flag], cortado));
            EXPECT_FALSE(cortado);
        }
        g_AjustesDibujo.interruptores[0] = 0;
        for (int k = 0; k < 2; k++) {
            EXPECT_GT(cajas[0].minimo[k] - cajas[1].minimo[k], 0.0f);
            EXPECT_GT(cajas[1].maximo[k] - cajas[0].maximo[k], 0.0f);
            EXPECT_LE(cajas[0].minimo[k] - cajas[1].minimo[k], 20.0f);
            EXPECT_LE(cajas[1].maximo[k] - cajas[0].maximo[k], 20.0f);
        }
        EXPECT_EQ(cajas[0].minimo[2], cajas[1].minimo[2]);
        EXPECT_EQ(cajas[0].maximo[2], cajas[1].maximo[2]);
    }
    EXPECT_TRUE(deFrente);
}

TEST_F(RenderAnimCacheDemo, EligeElModoProfundidad) {
    struct Caso {
        const char* nombre;
        int32_t nivel;
        std::function<void(GEObjetoAnimCache&, GEParametrosDibujo3D&)> pon;
        bool profundidad;
    };
    auto nada = [](GEObjetoAnimCache&, GEParametrosDibujo3D&) {};
    const Caso casos[] = {
        {"fast level 2, nothing else", 2, nada, false},
        {"fast level 1", 1, nada, true},
        {"animator flag", 3, [](GEObjetoAnimCache& o, GEParametrosDibujo3D&) { o.deAnimador = 1; }, true},
        {"draw in full", 3, [](GEObjetoAnimCache& o, GEParametrosDibujo3D&) { o.dibujoCompleto = 1; }, true},
        {"sphere", 3, [](GEObjetoAnimCache&, GEParametrosDibujo3D& p) { p.conEsfera = 1; }, true},
        {"quad", 3, [](GEObjetoAnimCache&, GEParametrosDibujo3D& p) { p.conCuadro = 1; }, true},
        {"height threshold", 3, [](GEObjetoAnimCache&, GEParametrosDibujo3D& p) { p.umbralAltura = 5; }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FijaNivelRapido(c.nivel);
        GEAnimacion3d a;
        a.params = GEParametrosDibujo3D{};
        GEObjetoAnimCache o;
        ASSERT_EQ(o.Init(), 0);
        o.SetModelo(&a);
        c.pon(o, a.params);
        EXPECT_EQ(GERenderAnimCache::UsaProfundidad(o), c.profundidad);
    }
    GEObjetoAnimCache hijo;
    ASSERT_EQ(hijo.Init(), 0);
    GEObjeto3D datosHijo;
    ASSERT_TRUE(obj.AddHijo(&datosHijo, &hijo));
    FijaNivelRapido(3);
    EXPECT_TRUE(GERenderAnimCache::UsaProfundidad(obj));
}

// A silhouette on the model outlines the mesh itself: its mask covers every pixel the cached image
// draws of the figure, and no more than a pixel around its edges' extremes.
TEST_F(RenderAnimCacheDemo, LaSiluetaDelModeloRodeaSuMalla) {
    anim.params.filaSombra = -1; // the figure alone: a shadow lies outside the outline
    GEObjetoSilueta sil;
    ASSERT_EQ(sil.Init(GEObjetoSilueta::NIVEL), 0);
    GEDescriptorSilueta desc;
    desc.activo = 1;
    desc.modo = GEDescriptorSilueta::MODO_MODELO;
    desc.silueta = &sil;
    desc.modelo = &obj;
    obj.silueta = &desc;

    ZoomPar z{0, 1.0f, 1.0f};
    const Vec3 pos = kMuelle;
    sil.PreparaVista(0, vista, &pos, 0, &z, 0);
    GEBitmapRLE16* im = Dibuja();
    ASSERT_NE(im, nullptr);
    ASSERT_TRUE(sil.Dibuja(area, 0, vista, nullptr, 0, 0));
    const GEBitmapRLE16* contorno = sil.GetImagen(0);
    ASSERT_NE(contorno, nullptr);

    std::vector<Vec2> puntos;
    Vec2 p;
    obj.GetContorno(proy, puntos, p);
    ASSERT_GE(puntos.size(), 3u);
    std::unique_ptr<GEBitmapRLE> mascara(GEDescriptorSilueta::CreaMascaraModelo(puntos, p));
    ASSERT_NE(mascara, nullptr);
    EXPECT_EQ(contorno->ancho, mascara->ancho + 4);
    EXPECT_EQ(contorno->alto, mascara->alto + 2);

    // Every drawn pixel of the figure, in view units, lies on the mask or next to it.
    const Cuadro figura = Cuadro::De(*im);
    ASSERT_GT(figura.Dibujados(), 100);
    const int32_t ix = RedondeaAbajo(p.x) - figura.puntoX, iy = RedondeaAbajo(p.y) - figura.puntoY;
    const int32_t mx = RedondeaAbajo(p.x) - mascara->puntoX, my = RedondeaAbajo(p.y) - mascara->puntoY;
    int32_t fuera = 0, x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
    for (int32_t y = 0; y < figura.alto; y++) {
        for (int32_t x = 0; x < figura.ancho; x++) {
            if (figura.pixeles[size_t(y) * size_t(figura.ancho) + size_t(x)] == 0x0001) continue;
            const int32_t X = ix + x, Y = iy + y;
            x0 = std::min(x0, X), x1 = std::max(x1, X), y0 = std::min(y0, Y), y1 = std::max(y1, Y);
            bool cerca = false;
            for (int dy = -1; dy <= 1 && !cerca; dy++) {
                for (int dx = -1; dx <= 1 && !cerca; dx++) {
                    const int32_t u = X - mx + dx, v = Y - my + dy;
                    cerca =
                        u >= 0 && v >= 0 && u < mascara->ancho && v < mascara->alto && !mascara->EsTransparente(u, v);
                }
            }
            fuera += !cerca;
        }
    }
    EXPECT_EQ(fuera, 0);
    EXPECT_NEAR(mascara->ancho, x1 - x0 + 1, 2);
    EXPECT_NEAR(mascara->alto, y1 - y0 + 1, 2);

    // The outline does not follow the view's zoom: it is taken at full size.
    obj.zoom = 2.0f;
    std::vector<Vec2> otros;
    obj.GetContorno(proy, otros, p);
    EXPECT_EQ(otros.size(), puntos.size());
    EXPECT_EQ(obj.zoom, 2.0f);

    // Drawn before the carrying part, the silhouette loses its outline for the slot.
    sil.PreparaVista(0, vista, &pos, 0, &z, 0);
    EXPECT_FALSE(sil.Dibuja(area, 0, vista, nullptr, 0, 0));
    EXPECT_EQ(sil.GetImagen(0), nullptr);
    obj.silueta = nullptr;
}
