// Water ripple frames and the noise ring.
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/ImagenesEfectos.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEOndasAgua.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "EntornoVista.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/FicherosTemporales.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Side of a test frame; the ring drawn from it is twice as wide, 16 pixels.
constexpr int32_t kLado = 8;

// "ONDAS.GRL" of 8 x 8 frames: frame 0 all holes, the others pull pixels by their number.
class ServiciosOndas : public ServiciosEscena {
public:
    // The demo's frames.
    explicit ServiciosOndas(const std::vector<uint8_t>& grl) { Prepara(grl); }
    // Each frame is filled with one index, ten times its number, so frame 0 is zero throughout and
    // frame 5 is all 50.
    explicit ServiciosOndas(int32_t lado = kLado) {
        std::vector<ImagenGrl> imgs;
        for (int f = 0; f < 11; f++) {
            ImagenGrl im;
            char n[16];
            std::snprintf(n, sizeof n, "ONDA_%02dD", f);
            im.nombre = n;
            im.ancho = im.alto = lado;
            im.indices.assign(size_t(lado) * size_t(lado), uint8_t(f * 10));
            imgs.push_back(im);
        }
        Prepara(EscribeGrl({{"p", std::vector<uint8_t>(768, 50)}}, imgs));
    }
    // The file has to exist before Carga reads it, and the object registers itself last, once its
    // library is loaded. Registration is global, so only one of these should be alive at a time.
    void Prepara(const std::vector<uint8_t>& b) {
        EXPECT_TRUE(EscribeFicheroDatos(tmp_.Dir() / "ONDAS.GRL", b.data(), b.size()));
        EXPECT_EQ(lib_.Carga("ONDAS.GRL"), 0);
        SetServiciosEscena(this);
    }
    // Runs before the members are destroyed, so the global pointer is cleared while lib_ still
    // exists.
    ~ServiciosOndas() override { SetServiciosEscena(nullptr); }
    uint32_t GetTickMundo() const override { return 0; }
    GELibreriaGrafica* GetLibreria(const char* n) override { return std::string(n) == "ONDAS.GRL" ? &lib_ : nullptr; }
    void NotificaProgreso(int) override {}

private:
    // Declared before lib_ and so destroyed after it: the temporary files outlast the library
    // loaded from them.
    FicherosTemporales tmp_;
    GELibreriaGrafica lib_;
};

int32_t Opacos(GEBitmapRLE16& im) {
    int32_t n = 0;
    for (int32_t y = 0; y < im.alto; y++)
        for (int32_t x = 0; x < im.ancho; x++) n += im.EsTransparente(x, y) ? 0 : 1;
    return n;
}

} // namespace

TEST(GEOndasAgua, SinLibreriaNoSePrepara) {
    GEOndasAgua o;
    // No services are registered yet, so there is no library to find.
    EXPECT_EQ(o.Init(), 1);
    EXPECT_FALSE(o.IsPreparado());
    // A frame too large for 16-bit indexes is refused too.
    ServiciosOndas grande(200);
    EXPECT_EQ(o.Init(), 1);
    EXPECT_FALSE(o.IsPreparado());
}

TEST(GEOndasAgua, PixelesCeroDejanHuecos) {
    ServiciosOndas s;
    GEOndasAgua o;
    ASSERT_EQ(o.Init(), 0);
    o.Carga();
    vista_prueba::Lienzo l(64, 64);
    // Any colour but 0 will do: a 0 in the captured area counts as clear and would hide which
    // holes come from the frame.
    l.Llena(0x7BEF);
    GEBitmapRLE16 anillo;
    ASSERT_EQ(anillo.Crea(16, 16, GEOndasAgua::TamanoAnillo(16, 16)), 0);
    o.RenderOnda(anillo, l.area, 32, 32, 0, 1.0f, 1.0f);
    EXPECT_TRUE(anillo.ValidaFilas());
    EXPECT_EQ(Opacos(anillo), 0) << "frame 0 is all holes";
    o.RenderOnda(anillo, l.area, 32, 32, 5, 1.0f, 1.0f);
    EXPECT_TRUE(anillo.ValidaFilas());
    int32_t centro = Opacos(anillo);
    // More than half of the ring's 16 x 16 = 256 pixels.
    EXPECT_GT(centro, 128);
    // Near the edge the capture falls outside the area: those pixels are clear.
    o.RenderOnda(anillo, l.area, 0, 0, 5, 1.0f, 1.0f);
    EXPECT_TRUE(anillo.ValidaFilas());
    EXPECT_LT(Opacos(anillo), centro);
}

TEST(GEOndasAgua, AnilloCabeEnElPeorCaso) {
    ServiciosOndas s;
    GEOndasAgua o;
    ASSERT_EQ(o.Init(), 0);
    o.Carga();
    // Every other pixel clear: three bytes per pixel.
    vista_prueba::Lienzo l(64, 64);
    // Neighbours differ along both rows and columns, so runs stay as short as they can be.
    for (int32_t y = 0; y < 64; y++)
        for (int32_t x = 0; x < 64; x++) l.Pixel(x, y) = ((x + y) & 1) ? 0xFFFF : 0;
    GEBitmapRLE16 anillo;
    ASSERT_EQ(anillo.Crea(16, 16, GEOndasAgua::TamanoAnillo(16, 16)), 0);
    o.RenderOnda(anillo, l.area, 32, 32, 1, 1.0f, 1.0f);
    EXPECT_TRUE(anillo.ValidaFilas());
    EXPECT_GT(Opacos(anillo), 0);
    EXPECT_LT(Opacos(anillo), 256);
}

TEST(GEOndasAgua, CambioDeZoomSaltaLaOnda) {
    ServiciosOndas s;
    GEOndasAgua o;
    ASSERT_EQ(o.Init(), 0);
    o.Carga();
    // Registered before the noise is set up, since the noise takes its frames from here.
    SetOndasAgua(&o);
    GERuido r;
    ASSERT_EQ(r.InitOnda(float(kLado)), 0);
    ASSERT_NE(r.anillo, nullptr);
    EXPECT_EQ(r.anchoAnillo, 16);
    // Not frame 0, whose holes would leave the canvas unchanged.
    r.cuadro = 5;
    GEProyeccion p;
    VistaDibujo v{0, ANGULO_90, &p};
    Vec3 pos{32, 0, -32};
    Vec2 origen{};
    struct Paso {
        float zoom;
        bool dibuja;
    };
    // The noise remembers the zoom between steps. Going from 1.0 to 1.06 skips one draw, the next
    // at 1.06 draws again, and the small change to 1.08 skips nothing.
    const Paso pasos[] = {{1.0f, true}, {1.06f, false}, {1.06f, true}, {1.08f, true}};
    for (const Paso& k : pasos) {
        SCOPED_TRACE(k.zoom);
        vista_prueba::Lienzo l(64, 64);
        // Values run from 1 to 4096 without repeating: none is the clear 0, and a pixel taken from
        // elsewhere always shows as a change.
        for (int32_t y = 0; y < 64; y++)
            for (int32_t x = 0; x < 64; x++) l.Pixel(x, y) = uint16_t(x * 64 + y + 1);
        std::vector<uint16_t> antes = l.Pixeles();
        ZoomPar z{0, k.zoom, 1.0f / k.zoom};
        r.PreparaVista(0, v, &pos, 0, &z, 0);
        ASSERT_EQ(r.extension[0].ancho, 16);
        r.DibujaMascara(l.area, 0, v, &origen, nullptr);
        EXPECT_EQ(l.Pixeles() != antes, k.dibuja);
    }
    // The frames object is local to this test, so the global pointer must not outlive it.
    SetOndasAgua(nullptr);
    // Without ready frames the noise draws nothing.
    GERuido sin;
    // Setting up still succeeds without frames; the lack shows only in the empty extension.
    ASSERT_EQ(sin.InitOnda(8.0f), 0);
    ZoomPar z;
    sin.PreparaVista(0, v, &pos, 0, &z, 0);
    EXPECT_EQ(sin.extension[0].ancho, 0);
}

TEST(GEOndasAgua, LasOndasDelDemo) {
    ServiciosOndas s(GrlOndasDemo());
    GEOndasAgua o;
    ASSERT_EQ(o.Init(), 0);
    EXPECT_EQ(o.ancho, 32);
    o.Carga();
    vista_prueba::Lienzo l(128, 128);
    l.Llena(0x7BEF);
    GEBitmapRLE16 anillo;
    // Twice the 32-pixel frame. Centred at 64 on a 128-pixel canvas the capture stays inside, so
    // clear pixels come from the frame and not from the edge.
    ASSERT_EQ(anillo.Crea(64, 64, GEOndasAgua::TamanoAnillo(64, 64)), 0);
    for (int f = 0; f < GEOndasAgua::kNumCuadros; f++) {
        SCOPED_TRACE(f);
        o.RenderOnda(anillo, l.area, 64, 64, f, 1.0f, 1.0f);
        EXPECT_TRUE(anillo.ValidaFilas());
        // A round ring: the corners are holes, the middle is shown.
        EXPECT_TRUE(anillo.EsTransparente(0, 0));
        EXPECT_FALSE(anillo.EsTransparente(32, 32));
    }
}
