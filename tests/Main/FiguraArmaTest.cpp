// A soldier's figure that draws his rifle from the start: TIRADORES's Japanese rifleman and sniper
// show a steel barrel beside their right hand, which their figure's part "fusil" is.
#include "comun/DemoEnProceso.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Main/WinMain.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int32_t kAnchoFiguraArma = 640, kAltoFiguraArma = 480;

// A 24-bit bottom-up BMP of 640 x 480 as 0xRRGGBB pixels, top row first; empty when it is not one.
std::vector<uint32_t> LeeBmpFiguraArma(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto Le32 = [&](size_t o) {
        return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
    };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le32(18) != uint32_t(kAnchoFiguraArma) ||
        Le32(22) != uint32_t(kAltoFiguraArma) || b[28] != 24)
        return {};
    const size_t datos = Le32(10), fila = size_t(kAnchoFiguraArma) * 3;
    if (b.size() < datos + fila * kAltoFiguraArma) return {};
    std::vector<uint32_t> p(size_t(kAnchoFiguraArma) * kAltoFiguraArma);
    for (int32_t y = 0; y < kAltoFiguraArma; y++)
        for (int32_t x = 0; x < kAnchoFiguraArma; x++) {
            const uint8_t* q = &b[datos + size_t(kAltoFiguraArma - 1 - y) * fila + size_t(x) * 3];
            p[size_t(y) * kAnchoFiguraArma + x] = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
        }
    return p;
}

class FiguraArmaCaptura : public DemoEnProceso {
protected:
    struct Foto {
        std::vector<uint32_t> pixels;
        Point punto{-1, -1};
    };
    // TIRADORES's view after 50 ticks, the soldier "token"'s part "fusil" hidden from the start when
    // "sinFusil"; the point is where that soldier stands on the screen.
    Foto Captura(const char* token, bool sinFusil) {
        Foto c;
        const std::string ruta = dir_.Ruta() + "/" + token + (sinFusil ? "s" : "c") + ".bmp";
        Aplicacion app;
        if (!app.Arranca(("-Invisible -Warp TIRADORES -Ticks 50 -Captura " + ruta).c_str())) return c;
        for (int k = 0; k < 400 && !(g_Mundo && g_Mundo->FindBicho(token)); k++)
            if (!app.EjecutaFrames(1)) return c;
        Bicho* b = g_Mundo ? g_Mundo->FindBicho(token) : nullptr;
        if (!b) return c;
        if (sinFusil) b->HideParteModelo("fusil");
        // The run ends by itself once the capture is written.
        for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
        }
        GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
        const GEVista* vista = v && v->GetVisorPrincipal() ? v->GetVisorPrincipal()->vista : nullptr;
        if (const Bicho* q = g_Mundo ? g_Mundo->FindBicho(token) : nullptr; q && vista)
            vista->MundoAPantalla(c.punto, Vec3{q->pos[0], q->pos[1], q->pos[2]});
        app.Apaga();
        c.pixels = LeeBmpFiguraArma(ruta);
        return c;
    }
};

// Hiding the rifle's part changes a thin strip of the picture, west of the soldier (he faces west)
// and no farther than the barrel reaches; what it hides is the steel's blue-grey.
TEST_F(FiguraArmaCaptura, ElFusilDeCadaTiradorSeDibujaEnSuMano) {
    for (const char* token : {"FUSILERO_JAPO", "FRANCOTIRADOR_JAPO"}) {
        SCOPED_TRACE(token);
        const Foto con = Captura(token, false);
        const Foto sin = Captura(token, true);
        ASSERT_EQ(con.pixels.size(), size_t(kAnchoFiguraArma * kAltoFiguraArma));
        ASSERT_EQ(sin.pixels.size(), con.pixels.size());
        ASSERT_GE(con.punto.x, 0);
        int32_t n = 0, azules = 0, x0 = kAnchoFiguraArma, x1 = -1, y0 = kAltoFiguraArma, y1 = -1;
        for (int32_t y = 0; y < kAltoFiguraArma; y++)
            for (int32_t x = 0; x < kAnchoFiguraArma; x++) {
                const uint32_t a = con.pixels[size_t(y) * kAnchoFiguraArma + x];
                if (a == sin.pixels[size_t(y) * kAnchoFiguraArma + x]) continue;
                n++;
                if ((a & 0xFF) > (a >> 16 & 0xFF)) azules++;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        ASSERT_GE(n, 8);
        EXPECT_GE(azules * 2, n) << azules << " of " << n << " changed pixels bluer than red";
        EXPECT_LT(x0, con.punto.x) << "the barrel points west of him";
        EXPECT_GE(x0, con.punto.x - 40);
        EXPECT_LE(x1, con.punto.x + 12);
        EXPECT_LE(y1 - y0, 20) << "a strip, not a figure";
        EXPECT_LE(y1, con.punto.y + 4);
        EXPECT_GE(y0, con.punto.y - 60);
    }
}

} // namespace
