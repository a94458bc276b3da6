// The campaign missions' initial briefings played in-process: a frame of the briefing shows a page
// of text and differs from the mission's first frame; the manual's MISSION tab lists the mission's
// objectives with their texts.
#include "Main/EstadoAplicacion.h"
#include "Main/GestorAplicacion.h"
#include "Main/WinMain.h"
#include "Pantalla/SupraInterfaz/PaginasManual.h"
#include "Pantalla/SupraInterfaz/VentanaManual.h"
#include "Ventanas/V_BotonGrafico.h"
#include "comun/CapturaBmp.h"
#include "comun/DemoEnProceso.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t kAncho = 640, kAlto = 480;

class BriefingMisionLinea : public DemoEnProceso {
protected:
    // The game screen's manual: its MISSION tab lists the harbour's shown objectives by their texts
    // under the group titles, the hint not yet shown left out.
    static void ObjetivosDelManual() {
        ASSERT_NE(g_VentanaManual, nullptr);
        g_VentanaManual->Open();
        g_VentanaManual->OnBoton(g_VentanaManual->GetBoton(VentanaManual::BOTON_MISION));
        const PaginaManual* p = g_VentanaManual->GetPaginaActual();
        ASSERT_NE(p, nullptr);
        std::vector<std::string> textos;
        for (const auto& e : p->elementos)
            if (const auto* t = dynamic_cast<const ElementoTexto*>(e.get())) textos.push_back(t->texto);
        const std::vector<std::string> esperados = {"Objetivos", "Cruza el puente hasta la orilla norte",
                                                    "Objetivos secundarios", "Recoge el botiqu\xEDn del muelle",
                                                    "Pistas"};
        EXPECT_EQ(textos, esperados);
        g_VentanaManual->Close();
    }

    // The screenshots after the first "desde", in order (they are numbered from 1).
    std::vector<std::vector<uint32_t>> Capturas(int desde) const {
        std::vector<std::vector<uint32_t>> c;
        for (int i = desde + 1; i < desde + 11; ++i) {
            char nombre[32];
            std::snprintf(nombre, sizeof nombre, "CP%06d.BMP", i);
            const std::filesystem::path ruta = std::filesystem::path(dir_.Ruta()) / "OUTPUT" / "CAPTURAS" / nombre;
            if (!std::filesystem::exists(ruta)) break;
            c.push_back(PixelsCapturaBmp(LeeFichero(ruta.string()), kAncho, kAlto));
        }
        return c;
    }
};

// Pixels in the page's light ink: the briefing's text.
int32_t PixelsTinta(const std::vector<uint32_t>& p) {
    int32_t n = 0;
    for (uint32_t c : p) n += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 180;
    return n;
}

// One run per campaign mission: a frame 40 frames into the briefing and the first frame of the
// mission are captured; the briefing's frame is a page of text, not the mission's view.
TEST_F(BriefingMisionLinea, ElBriefingMuestraUnaPaginaDeTextoDistintaDelJuego) {
    for (const char* mision : {"PUERTO", "PUENTE", "FORTIN"}) {
        SCOPED_TRACE(mision);
        const int desde = int(Capturas(0).size());
        Aplicacion app;
        ASSERT_TRUE(app.Arranca((std::string("-Warp ") + mision + " -Ticks 40 -DibujaCadaFrame").c_str()));
        int32_t enBriefing = 0, enJuego = 0;
        bool juego = false, manual = false;
        for (int f = 0; f < 5000 && g_GestorAplicacion && g_GestorAplicacion->GetPresupuestoTicks() > 0; ++f) {
            const int32_t estado = g_GestorAplicacion->GetNumEstadoActual();
            if (estado == ESTADO_BRIEFING && ++enBriefing == 40) PideCapturaPantalla();
            if (estado == ESTADO_JUEGO && enBriefing > 40 && !juego) {
                PideCapturaPantalla();
                juego = true;
            }
            // Once the capture is written, the manual opened over the game.
            if (juego && ++enJuego == 5 && mision == std::string("PUERTO")) {
                ObjetivosDelManual();
                manual = true;
            }
            if (!app.EjecutaFrames(1)) break;
        }
        EXPECT_GT(enBriefing, 40);
        EXPECT_TRUE(juego);
        EXPECT_EQ(manual, mision == std::string("PUERTO"));
        for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
        }
        EXPECT_EQ(app.Apaga(), 0);
        const auto c = Capturas(desde);
        ASSERT_EQ(c.size(), 2u);
        ASSERT_EQ(c[0].size(), size_t(kAncho) * kAlto);
        ASSERT_EQ(c[1].size(), c[0].size());
        int32_t distintos = 0;
        for (size_t i = 0; i < c[0].size(); ++i) distintos += c[0][i] != c[1][i];
        EXPECT_GT(distintos, kAncho * kAlto / 2);
        // A page of text: lines of light ink on a page of one dark colour.
        EXPECT_GT(PixelsTinta(c[0]), 1500);
        std::map<uint32_t, int32_t> colores;
        for (uint32_t p : c[0]) colores[p]++;
        int32_t fondo = 0;
        for (const auto& [color, n] : colores) fondo = std::max(fondo, n);
        EXPECT_GT(fondo, kAncho * kAlto * 7 / 10);
    }
}

} // namespace
