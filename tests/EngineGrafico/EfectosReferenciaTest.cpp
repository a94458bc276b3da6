// A burst, an explosion and rain drawn at fixed ticks over a plain ground, against stored pictures.
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/AzarEfectos.h"
#include "EngineGrafico/GEClima.h"
#include "EngineGrafico/GEEfectoNombrado.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEfectosSuelo.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EntornoVista.h"
#include "LibreriaGrafica/GEPaletasEfectos.h"
#include "LibreriaGrafica/ImagenesFichero.h"
#include "Sonido/AmbienteTormenta.h"
#include "comun/FicherosTemporales.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Runs an explosion, a burst and rain for twelve ticks and compares the pictures at ticks 4 and
// 12, pixel by pixel, with compressed 16-bit references on disk. The effects' palettes are loaded
// from a file written for the test, and the random numbers are seeded before any effect exists, so
// each run should repeat the same picture. An environment variable switches the test from
// comparing to writing the references.
constexpr int32_t kAncho = 160, kAlto = 120;

std::string Referencia(int tick) {
    return std::string(KSTV_DIR_TESTS "/EngineGrafico/referencias/efectos_t") + std::to_string(tick) + ".565z";
}

// Fails on a missing or empty file and on any picture that does not unpack to exactly 160 * 120 *
// 2 = 38400 bytes, so the caller can compare by index.
bool LeeReferencia(const std::string& ruta, std::vector<uint16_t>& px) {
    std::ifstream f(ruta, std::ios::binary);
    std::vector<uint8_t> z((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (z.empty()) return false;
    px.assign(size_t(kAncho) * kAlto, 0);
    uLongf n = uLongf(px.size() * 2);
    return uncompress(reinterpret_cast<Bytef*>(px.data()), &n, z.data(), uLong(z.size())) == Z_OK && n == px.size() * 2;
}

void GrabaReferencia(const std::string& ruta, const std::vector<uint16_t>& px) {
    // compressBound gives the worst case, so the buffer is larger than needed. n goes in as its
    // capacity and comes back as the packed length, and only that many bytes are written.
    std::vector<uint8_t> z(compressBound(uLong(px.size() * 2)));
    uLongf n = uLongf(z.size());
    ASSERT_EQ(compress2(z.data(), &n, reinterpret_cast<const Bytef*>(px.data()), uLong(px.size() * 2), 9), Z_OK);
    std::ofstream f(ruta, std::ios::binary);
    f.write(reinterpret_cast<const char*>(z.data()), std::streamsize(n));
}

// Every object of the scene's kind-1 then kind-0 lists, prepared and drawn in view slot 0.
void DibujaEscena(GEEscena& e, GEAreaDibujo& area, const VistaDibujo& v, const Vec2& origen, int32_t sello) {
    ZoomPar z;
    // The order shows in the picture: kind 0 is drawn after kind 1 and so lands on top where they
    // overlap.
    for (int lista : {GEEscena::LISTA_TIPO1, GEEscena::LISTA_TIPO0}) {
        for (IteradorLista<GEObjeto3D*> it(e.GetLista(lista)); !it.IsFin(); it.Next()) {
            GEObjeto3D* o = it.Get();
            o->Prepara(0, v, z, sello);
            o->Dibuja(area, 0, v, origen, 0, 0);
            o->DibujaMascara(area, 0, v, origen, nullptr);
        }
    }
}

} // namespace

// KSTV_REFERENCIAS=1 writes the references instead of comparing (and /tmp/efectos_tN.bmp to look at).
TEST(EfectosReferencia, RafagaExplosionYLluvia) {
    FicherosTemporales tmp;
    std::vector<uint8_t> grl = GrlEfectosDemo();
    ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir() / "FX.GRL", grl.data(), grl.size()));
    ASSERT_EQ(CargaPaletasEfectos("FX.GRL"), 0);
    SetLibreriaEfectos(&g_PaletasEfectos.biblioteca);
    // Must come before the first effect is created. Changing the order in which the effects are
    // created or updated can also change the numbers each one gets, and with them the pictures.
    SiembraAzarEfectos();

    GEEscena e;
    GEProyeccion p;
    ASSERT_EQ(p.Init(0, ANGULO_90 / 2, Vec3{}), 0);
    VistaDibujo v{0, ANGULO_90 / 2, &p};
    // Half the canvas, (-80, -60), which puts the projected origin at the centre of the picture.
    const Vec2 origen{-float(kAncho) / 2, -float(kAlto) / 2};
    GEEfectoExplosion explosion;
    ASSERT_EQ(explosion.Crea(&e, Vec3{20, 0, 0}, 4, "Debris", 0, "Explo", 8, true), 0);
    GEEfectoNombrado rafaga;
    ASSERT_EQ(rafaga.Init(&e, Vec3{-40, 10, 0}, ANGULO_90 / 3, ANGULO_90 / 4), 0);
    AmbienteTormenta tormenta;
    tormenta.intensidad.valor = 0.8f;
    tormenta.viento.valor = 0.5f;
    GELluvia lluvia;
    ASSERT_EQ(lluvia.Init(&tormenta, nullptr, 0, 64, kAncho, kAlto), 0);

    for (int tick = 1; tick <= 12; tick++) {
        explosion.Update();
        rafaga.Avanza();
        lluvia.Update(1);
        // The skip comes after the updates, because the effects must advance on every tick even
        // when no picture is taken.
        if (tick != 4 && tick != 12) continue;
        SCOPED_TRACE(tick);
        vista_prueba::Lienzo l(kAncho, kAlto);
        l.Llena(0x2965);
        DibujaEscena(e, l.area, v, origen, tick);
        // The rain is not among the scene's objects, so it is drawn by itself, over them.
        lluvia.Draw(l.area, 1);
        std::vector<uint16_t> px = l.Pixeles();
        if (std::getenv("KSTV_REFERENCIAS")) {
            GrabaReferencia(Referencia(tick), px);
            std::string bmp = "/tmp/efectos_t" + std::to_string(tick) + ".bmp";
            GrabaBMP(bmp.c_str(), px.data(), nullptr, kAncho, kAlto, 16, 0);
            continue;
        }
        std::vector<uint16_t> ref;
        ASSERT_TRUE(LeeReferencia(Referencia(tick), ref)) << Referencia(tick);
        // primero starts one past the last pixel so that min can lower it to the first difference.
        // Index 8050 is reported as 50,50, since 50 * 160 + 50 = 8050.
        size_t distintos = 0, primero = px.size();
        for (size_t i = 0; i < px.size(); i++)
            if (px[i] != ref[i]) {
                distintos++;
                primero = std::min(primero, i);
            }
        EXPECT_EQ(distintos, 0u) << "first at " << primero % kAncho << "," << primero / kAncho;
        size_t fondo = 0;
        for (uint16_t c : px) fondo += c == 0x2965 ? 1 : 0;
        // Without this, a blank picture would pass against a blank reference.
        EXPECT_LT(fondo, px.size()) << "something was drawn";
    }
    // The effects go first, then the library pointer is cleared, and only then are the palettes it
    // points into freed.
    rafaga.Libera();
    explosion.Quita();
    SetLibreriaEfectos(nullptr);
    g_PaletasEfectos.Libera();
}
