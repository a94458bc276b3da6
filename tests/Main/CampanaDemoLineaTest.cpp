// The demo campaign as a player finds it. Its missions' initial briefings played in-process: a frame
// of the briefing shows a page of text and differs from the mission's first frame; the manual's
// MISSION tab lists the mission's objectives with their texts. The squad told apart from the enemy:
// COMANDO and ESPIA put beside a soldier on the quay, and the same view with the three taken away;
// the figures are the pixels that differ.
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
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kAnchoBriefing = 640, kAltoBriefing = 480;

class BriefingMisionLinea : public DemoEnProceso {
protected:
    // The game screen's manual: its MISSION tab lists the harbour's shown objectives by their texts
    // under the group titles, the hint not yet shown left out.
    static void ObjetivosDelManual(const std::vector<std::string>& esperados) {
        ASSERT_NE(g_VentanaManual, nullptr);
        g_VentanaManual->Open();
        // A left press on the MISSION button.
        const GERectangulo& r = g_VentanaManual->GetBoton(VentanaManual::BOTON_MISION)->rect;
        EventoInput pulsa;
        pulsa.tipo = EVT_IZQ_ABAJO;
        pulsa.a = r.x + r.ancho / 2;
        pulsa.b = r.y + r.alto / 2;
        g_VentanaManual->OnInput(pulsa);
        const PaginaManual* p = g_VentanaManual->GetPaginaActual();
        ASSERT_NE(p, nullptr);
        std::vector<std::string> textos;
        for (const auto& e : p->elementos)
            if (const auto* t = dynamic_cast<const ElementoTexto*>(e.get())) textos.push_back(t->texto);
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
            c.push_back(PixelsCapturaBmp(LeeFichero(ruta.string()), kAnchoBriefing, kAltoBriefing));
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

// Pixels of the plan's marks, the guards' red crosses and the squad's blue one: within 12 of the
// colour in each channel (the screen keeps fewer bits of each).
int32_t PixelsColor(const std::vector<uint32_t>& p, uint32_t color) {
    int32_t n = 0;
    for (uint32_t c : p) {
        bool cerca = true;
        for (int k = 0; k < 3; ++k)
            cerca = cerca && std::abs(int((c >> (8 * k)) & 0xFF) - int((color >> (8 * k)) & 0xFF)) <= 12;
        n += cerca;
    }
    return n;
}

// One run per campaign mission: a frame 40 frames into the briefing and the first frame of the
// mission are captured; the briefing's frame is a page of text, not the mission's view. The
// missions on maps of their own show their plan after the three pages of text: a frame 40 frames
// into it has the legend's text, the squad's blue cross and a red cross per guard and the legend's.
TEST_F(BriefingMisionLinea, ElBriefingMuestraUnaPaginaDeTextoDistintaDelJuego) {
    for (const char* mision : {"PUERTO", "PUENTE", "FORTIN", "NIEVE"}) {
        SCOPED_TRACE(mision);
        const int desde = int(Capturas(0).size());
        Aplicacion app;
        ASSERT_TRUE(app.Arranca((std::string("-Warp ") + mision + " -Ticks 40 -DibujaCadaFrame").c_str()));
        const bool conPlano = mision != std::string("PUERTO");
        int32_t enBriefing = 0, enJuego = 0;
        bool juego = false, manual = false;
        for (int f = 0; f < 5000 && g_GestorAplicacion && g_GestorAplicacion->GetPresupuestoTicks() > 0; ++f) {
            const int32_t estado = g_GestorAplicacion->GetNumEstadoActual();
            if (estado == ESTADO_BRIEFING && ++enBriefing == 40) PideCapturaPantalla();
            if (estado == ESTADO_BRIEFING && conPlano && enBriefing == 3 * 125 + 40) PideCapturaPantalla();
            if (estado == ESTADO_JUEGO && enBriefing > 40 && !juego) {
                PideCapturaPantalla();
                juego = true;
            }
            // Once the capture is written, the manual opened over the game.
            if (juego && ++enJuego == 5 && mision == std::string("PUERTO")) {
                ObjetivosDelManual({"Objetivos", "Cruza el puente hasta la orilla norte", "Objetivos secundarios",
                                    "Recoge el botiqu\xEDn del muelle", "Pistas"});
                manual = true;
            }
            // The bridge's tab lists the swim before the goal.
            if (juego && enJuego == 5 && mision == std::string("PUENTE")) {
                ObjetivosDelManual({"Objetivos", "Cruza el r\xEDo a nado hasta el tramo norte del puente",
                                    "Llega a la esquina noreste, tras el muro de la orilla norte",
                                    "Objetivos secundarios", "Pistas"});
                manual = true;
            }
            // The snow camp's lists the officer knifed before the goal.
            if (juego && enJuego == 5 && mision == std::string("NIEVE")) {
                ObjetivosDelManual({"Objetivos", "Mata al oficial con el cuchillo sin que nadie te vea",
                                    "Llega sin ser visto detr\xE1s de la tienda de la radio", "Objetivos secundarios",
                                    "Pistas"});
                manual = true;
            }
            // The fort's tab lists the uniform before the goal.
            if (juego && enJuego == 5 && mision == std::string("FORTIN")) {
                ObjetivosDelManual({"Objetivos", "Ponte el uniforme del cobertizo y cruza la puerta ante el centinela",
                                    "Entra en el fort\xEDn y llega a su rinc\xF3n noreste", "Objetivos secundarios",
                                    "Pistas"});
                manual = true;
            }
            if (!app.EjecutaFrames(1)) break;
        }
        EXPECT_GT(enBriefing, 40);
        EXPECT_TRUE(juego);
        EXPECT_TRUE(manual);
        for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
        }
        EXPECT_EQ(app.Apaga(), 0);
        auto c = Capturas(desde);
        ASSERT_EQ(c.size(), conPlano ? 3u : 2u);
        if (conPlano) {
            const std::vector<uint32_t> plano = c[1];
            c.erase(c.begin() + 1);
            ASSERT_EQ(plano.size(), size_t(kAnchoBriefing) * kAltoBriefing);
            EXPECT_GT(PixelsTinta(plano), 300);
            // A cross is two diagonals of 33 pixels, two wide: about 130 pixels.
            const int32_t guardias = mision == std::string("PUENTE") ? 1 : mision == std::string("FORTIN") ? 2 : 3;
            EXPECT_GT(PixelsColor(plano, 0x3C96FF), 2 * 100) << "the squad's cross and the legend's";
            EXPECT_GT(PixelsColor(plano, 0xE6281E), (guardias + 1) * 100) << "a cross per guard and the legend's";
            EXPECT_LT(PixelsColor(plano, 0xE6281E), (guardias + 1) * 140);
            EXPECT_NE(plano, c[0]) << "the plan is not the first page";
        }
        ASSERT_EQ(c[0].size(), size_t(kAnchoBriefing) * kAltoBriefing);
        ASSERT_EQ(c[1].size(), c[0].size());
        int32_t distintos = 0;
        for (size_t i = 0; i < c[0].size(); ++i) distintos += c[0][i] != c[1][i];
        EXPECT_GT(distintos, kAnchoBriefing * kAltoBriefing / 2);
        // A page of text: lines of light ink on a page of one dark colour.
        EXPECT_GT(PixelsTinta(c[0]), 1500);
        std::map<uint32_t, int32_t> colores;
        for (uint32_t p : c[0]) colores[p]++;
        int32_t fondo = 0;
        for (const auto& [color, n] : colores) fondo = std::max(fondo, n);
        EXPECT_GT(fondo, kAnchoBriefing * kAltoBriefing * 7 / 10);
    }
}

constexpr int32_t kAnchoAliados = 640, kAltoAliados = 480;

struct RecuadroAliados {
    const char* quien;
    int32_t x0, y0, x1, y1;
};

// The mean colour of the box's pixels that differ between the two pictures; false when none do.
bool ColorMedio(const std::vector<uint32_t>& con, const std::vector<uint32_t>& sin, const RecuadroAliados& r,
                std::array<double, 3>& medio, int32_t& n) {
    std::array<double, 3> suma{};
    n = 0;
    for (int32_t y = r.y0; y < r.y1; ++y)
        for (int32_t x = r.x0; x < r.x1; ++x) {
            const size_t i = size_t(y) * kAnchoAliados + size_t(x);
            if (con[i] == sin[i]) continue;
            for (int c = 0; c < 3; ++c) suma[size_t(c)] += double((con[i] >> (16 - 8 * c)) & 0xFF);
            ++n;
        }
    if (n == 0) return false;
    for (int c = 0; c < 3; ++c) medio[size_t(c)] = suma[size_t(c)] / n;
    return true;
}

double DistanciaColor(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// COMANDO, ESPIA and SOLDADO1 stand in a row on the quay, facing the viewer; each figure's mean
// colour is far from the soldier's, and from the other's.
TEST(AspectoAliadosLinea, ElComandoYLaEspiaNoVistenComoElSoldado) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "con.txt", "1 TELEPORTA COMANDO 640 150 0 PUERTO1 270\n"
                                                "1 TELEPORTA ESPIA 670 150 0 PUERTO1 270\n"
                                                "1 TELEPORTA SOLDADO1 700 150 0 PUERTO1 270\n"));
    ASSERT_TRUE(EscribeFichero(dir / "sin.txt", "1 TELEPORTA COMANDO 1400 50 -40 PUERTO1 270\n"
                                                "1 TELEPORTA ESPIA 1380 50 -40 PUERTO1 270\n"
                                                "1 TELEPORTA SOLDADO1 100 100 0 PUERTO1 270\n"));
    std::vector<uint32_t> capturas[2];
    const char* pasos[2] = {"con.txt", "sin.txt"};
    for (int k = 0; k < 2; ++k) {
        const std::string bmp = std::string(pasos[k]) + ".bmp";
        const ResultadoProceso r = EjecutaJuegoInvisible(
            {"-Warp", "PUERTO", "-Pasos", pasos[k], "-Ticks", "10", "-Captura", bmp}, dir.Ruta(), entorno);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        capturas[k] = PixelsCapturaBmp(LeeFichero(dir / bmp), kAnchoAliados, kAltoAliados);
        ASSERT_EQ(capturas[k].size(), size_t(kAnchoAliados) * kAltoAliados);
    }
    // The figures above their feet (their shadows fall below and to the left).
    const RecuadroAliados recuadros[] = {
        {"COMANDO", 528, 90, 550, 128}, {"ESPIA", 558, 90, 578, 128}, {"SOLDADO1", 580, 90, 602, 128}};
    std::array<double, 3> medios[3];
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(recuadros[k].quien);
        int32_t n = 0;
        ASSERT_TRUE(ColorMedio(capturas[0], capturas[1], recuadros[k], medios[k], n));
        EXPECT_GT(n, 200);
    }
    EXPECT_GT(DistanciaColor(medios[0], medios[2]), 60.0) << "COMANDO and the soldier";
    EXPECT_GT(DistanciaColor(medios[1], medios[2]), 60.0) << "ESPIA and the soldier";
    EXPECT_GT(DistanciaColor(medios[0], medios[1]), 60.0) << "COMANDO and ESPIA";
}

// The trace's lines of the kind (its second word), and its end lines.
std::vector<std::string> LineasTrazaCampana(const std::string& traza, const std::string& clase) {
    std::vector<std::string> l;
    std::istringstream f(traza);
    std::string linea, tick, que;
    while (std::getline(f, linea)) {
        std::istringstream w(linea);
        if (w >> tick >> que && (que == clase || tick == clase)) l.push_back(linea);
    }
    return l;
}

// The harbour as a player finds it: left alone nobody sees the squad; COMANDO waits for SOLDADO1 to
// turn his back on the quay and walks out unseen across the bridge, and the game saved on the way
// loads and plays to the same end; walking out at once and stopping in the soldier's sight loses.
TEST(CampanaDemoLinea, ElPuertoSeGanaSinSerVistoYSePierdeSiTeVen) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "sigilo.ord", "200 COMANDO 20 0 PUERTO1 230 430 0\n"));
    ASSERT_TRUE(EscribeFichero(dir / "visto.ord", "1 COMANDO 20 0 PUERTO1 230 430 0\n191 COMANDO 21 0\n"));
    auto juega = [&](const std::vector<std::string>& args, const char* traza) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"-TrazaMision", traza});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, a, dir.Ruta(), entorno);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / traza);
    };
    const std::string quieto = juega({"-Warp", "PUERTO", "-Ticks", "1500"}, "quieto.txt");
    EXPECT_TRUE(LineasTrazaCampana(quieto, "VE").empty()) << quieto;
    EXPECT_TRUE(LineasTrazaCampana(quieto, "FIN").empty()) << quieto;
    EXPECT_NE(quieto.find("FLAG ALARMA_PUERTO 0"), std::string::npos);

    const std::string sigilo = juega({"-Warp", "PUERTO", "-Ordenes", "sigilo.ord", "-Ticks", "3000"}, "sigilo.txt");
    EXPECT_TRUE(LineasTrazaCampana(sigilo, "VE").empty()) << sigilo;
    const std::vector<std::string> fin = LineasTrazaCampana(sigilo, "FIN");
    ASSERT_EQ(fin.size(), 1u) << sigilo;
    EXPECT_EQ(fin[0].rfind("424 FIN 2 ", 0), 0u) << fin[0];
    EXPECT_NE(sigilo.find("VECES_VISTO 0 "), std::string::npos);

    // Saved half way, between the start of the walk and the way out.
    const std::string mitad =
        juega({"-Warp", "PUERTO", "-Ordenes", "sigilo.ord", "-Ticks", "310", "-GrabaPartida", "mitad.sav"}, "a.txt");
    const std::string cargada =
        juega({"-CargaPartida", "mitad.sav", "-Ordenes", "sigilo.ord", "-Ticks", "2690"}, "cargada.txt");
    EXPECT_EQ(LineasTrazaCampana(cargada, "FIN"), fin) << cargada;
    // The same statistics, save the completed-before flag: the straight run's win had scored
    // PUERTO in the profile before the game was saved, and the saved game keeps what it found.
    auto antes = [](const std::string& traza, std::string* resto) {
        const std::vector<std::string> l = LineasTrazaCampana(traza, "ESTADISTICAS");
        const size_t p = l.empty() ? std::string::npos : l.back().rfind(" ANTES ");
        if (p == std::string::npos) return std::string("-");
        if (resto) *resto = l.back().substr(0, p);
        return l.back().substr(p + 7);
    };
    std::string restoCargada, restoSigilo;
    EXPECT_EQ(antes(sigilo, &restoSigilo), "0");
    EXPECT_EQ(antes(mitad, nullptr), "1");
    EXPECT_EQ(antes(cargada, &restoCargada), "1");
    EXPECT_EQ(restoCargada, restoSigilo);

    const std::string visto = juega({"-Warp", "PUERTO", "-Ordenes", "visto.ord", "-Ticks", "3000"}, "visto.txt");
    EXPECT_EQ(LineasTrazaCampana(visto, "VE").front().rfind("190 VE SOLDADO1 COMANDO", 0), 0u) << visto;
    const std::vector<std::string> perdida = LineasTrazaCampana(visto, "FIN");
    ASSERT_EQ(perdida.size(), 1u) << visto;
    EXPECT_EQ(perdida[0].rfind("476 FIN 0 ", 0), 0u) << perdida[0];
}

} // namespace
