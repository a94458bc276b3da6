// The demo's orders script OBJETOS.ORD played in-process: the warehouse wall on screen before and
// after the grenade breaches it, the main viewer laid on the same spot for both pictures.
#include "comun/DemoEnProceso.h"
#include "ConstructorDatos/EscritorTiles.h"
#include "Main/GestorAplicacion.h"
#include "Main/WinMain.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Plataforma/Reloj.h"
#include "Plataforma/Rutas.h"
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kAnchoBrecha = 640, kAltoBrecha = 480;

struct RecuadroBrecha {
    const char* que;
    int32_t x0, y0, x1, y1;
};

// The pixels of the box that differ between the two pictures.
int32_t DistintosBrecha(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const RecuadroBrecha& r) {
    int32_t n = 0;
    for (int32_t y = r.y0; y < r.y1; y++)
        for (int32_t x = r.x0; x < r.x1; x++)
            n += a[size_t(y) * kAnchoBrecha + size_t(x)] != b[size_t(y) * kAnchoBrecha + size_t(x)];
    return n;
}

// The box's summed green less its summed blue.
int64_t VerdeMenosAzulBrecha(const std::vector<uint32_t>& p, const RecuadroBrecha& r) {
    int64_t s = 0;
    for (int32_t y = r.y0; y < r.y1; y++)
        for (int32_t x = r.x0; x < r.x1; x++) {
            const uint32_t c = p[size_t(y) * kAnchoBrecha + size_t(x)];
            s += int64_t((c >> 8) & 0xFF) - int64_t(c & 0xFF);
        }
    return s;
}

class ObjetosPuertoBrecha : public DemoEnProceso {
protected:
    static Visor* Principal() {
        GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
        Visor* p = v ? v->GetVisorPrincipal() : nullptr;
        return p && p->vista ? p : nullptr;
    }

    // Plays the script for the ticks, then lays the main viewer on the harbour's own top-left
    // screen, where the warehouse's wall and the basin show, and reads the captured frame. "movido"
    // tells whether the viewer had left the centre it showed a few ticks in.
    std::vector<uint32_t> Ejecuta(int32_t ticks, bool& movido) {
        const std::string ruta = dir_ / ("c" + std::to_string(ticks) + ".bmp");
        Aplicacion app;
        const std::string linea =
            "-Invisible -Warp PUERTO -Ordenes " + guion_ + " -Ticks " + std::to_string(ticks) + " -Captura " + ruta;
        if (!app.Arranca(linea.c_str())) return {};
        float inicio[2] = {}, fin[2] = {};
        bool visto = false;
        while (g_GestorAplicacion && g_GestorAplicacion->GetPresupuestoTicks() > 0) {
            if (!app.EjecutaFrames(1)) return {};
            // The start-up's first frames lay the view; a few ticks in it stands where the mission put it.
            if (!visto && Principal() && g_GestorAplicacion->GetPresupuestoTicks() < ticks - 5) {
                Principal()->GetCentroVista(inicio);
                visto = true;
            }
        }
        if (!visto || !Principal()) return {};
        Principal()->GetCentroVista(fin);
        movido = fin[0] != inicio[0] || fin[1] != inicio[1];
        Principal()->CentraEnVista(float(kAnchoBrecha) / 2, float(kAltoBrecha) / 2 + float(kBajadaMapaDemo));
        // The run ends by itself once the capture is written.
        for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
        }
        if (app.Apaga() != 0) return {};
        return PixelsCapturaBmp(LeeFichero(ruta), kAnchoBrecha, kAltoBrecha);
    }

    std::string guion_ = dir_ / "DATA/MISIONES/PUERTO/OBJETOS.ORD";
};

// The blast holds the camera on the wall line far off; laid on the quay's first screen, the
// warehouse's wall shows the breach and the basin the quay's colour substitution, while the rest
// of the wall and the sand around are as they were.
TEST_F(ObjetosPuertoBrecha, LaCapturaMuestraLaBrechaEnElMuro) {
    const int32_t explosion = MarcaGuion(LeeFichero(guion_), "EXPLOSION");
    ASSERT_GT(explosion, 20);
    bool movidoAntes = true, movidoDespues = false;
    const std::vector<uint32_t> antes = Ejecuta(explosion - 10, movidoAntes);
    const std::vector<uint32_t> despues = Ejecuta(explosion + 100, movidoDespues);
    ASSERT_EQ(antes.size(), size_t(kAnchoBrecha) * kAltoBrecha);
    ASSERT_EQ(despues.size(), antes.size());
    EXPECT_FALSE(movidoAntes);
    EXPECT_TRUE(movidoDespues);
    // The quay's view shows the map's pixels one to one: the breach is the wall's tile (2, 2) with a
    // dark round opening in it; the rest of the wall and the sand around stay as they were.
    const struct {
        RecuadroBrecha r;
        int32_t minimo, maximo;
    } casos[] = {
        {{"the wall's breached tile", 128, 128, 192, 192}, 1000, 64 * 64},
        {{"the wall west of the tile", 100, 120, 128, 210}, 0, 0},
        {{"the wall east of the tile", 192, 120, 280, 210}, 0, 0},
        {{"the wall below the tile", 128, 192, 192, 210}, 0, 0},
        {{"the sand west of the wall", 0, 100, 90, 310}, 0, 0},
        {{"the sand below the wall", 100, 215, 280, 310}, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.r.que);
        const int32_t n = DistintosBrecha(antes, despues, c.r);
        EXPECT_GE(n, c.minimo);
        EXPECT_LE(n, c.maximo);
    }
    // Above the opening the breach's broken edge, the scene block the script switched on, covers
    // its 48 x 24 pixels in one colour that the wall there did not have.
    const RecuadroBrecha borde{"the breach's edge", 136, 130, 184, 154};
    const uint32_t colorBorde = despues[size_t(borde.y0) * kAnchoBrecha + size_t(borde.x0)];
    int32_t fueraDelBorde = 0;
    for (int32_t y = borde.y0; y < borde.y1; y++)
        for (int32_t x = borde.x0; x < borde.x1; x++)
            fueraDelBorde += despues[size_t(y) * kAnchoBrecha + size_t(x)] != colorBorde;
    EXPECT_EQ(fueraDelBorde, 0);
    EXPECT_EQ(DistintosBrecha(antes, despues, borde), (borde.x1 - borde.x0) * (borde.y1 - borde.y0));
    // The opening is dark where the wall was brick red.
    const size_t hueco = size_t(168) * kAnchoBrecha + 160;
    EXPECT_GT((antes[hueco] >> 16) & 0xFF, 100u);
    EXPECT_LT((despues[hueco] >> 16) & 0xFF, 40u);
    EXPECT_LT((despues[hueco] >> 8) & 0xFF, 40u);
    // The basin's ripples move with the clock; its hue is what the substitution changes.
    const RecuadroBrecha darsena{"the basin", 100, 330, 460, 470};
    EXPECT_LT(VerdeMenosAzulBrecha(antes, darsena), 0);
    EXPECT_GT(VerdeMenosAzulBrecha(despues, darsena), 0);
}

} // namespace
