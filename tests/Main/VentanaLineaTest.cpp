// The commando looks through the quay's warehouse window and slips through it into the warehouse, as
// the program runs the demo headless from an orders file.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

float DistanciaVentana(const std::vector<std::string>& l, float x, float y) {
    return std::hypot(std::stof(l[3]) - x, std::stof(l[4]) - y);
}

// Bit 3 of the unit's word 13: the character is at a passage it looks through.
bool Observando(const std::vector<std::string>& l) { return (std::stoul(l[12], nullptr, 16) & 0x8u) != 0; }

} // namespace

// Trace words: tick token scenario x y z pedstate flags life held action w11 w13 w20 w76.
// Set down on the quay east of the window (100 180), the commando walks to it with the look action
// (28) or the slip action (44) on. The look leaves him idle at the window, looking out, until the
// slip order from there; either way he comes out in the warehouse at the window's far-side point
// (60 60), the action over and no passage in use.
TEST(VentanaLinea, ElComandoMiraPorLaVentanaDelMuelleYSeCuela) {
    struct Caso {
        const char* nombre;
        const char* ordenes;
        const char* accion;
        bool mira;
    };
    const Caso casos[] = {
        {"mira y se cuela", "3 COMANDO 121 0 VE_PUERTO_01\n60 COMANDO 124 0 VE_PUERTO_01\n", "28", true},
        {"se cuela sin mirar", "3 COMANDO 173 0 VE_PUERTO_01\n", "44", false},
        // The plain slip order while looking out goes to the look, which lets the window go.
        {"mira y se cuela con la orden de colarse", "3 COMANDO 121 0 VE_PUERTO_01\n60 COMANDO 173 0 VE_PUERTO_01\n",
         "28", true},
    };
    constexpr size_t kTicks = 120;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DirTemporal dir;
        std::map<std::string, std::string> entorno;
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        ASSERT_TRUE(EscribeFichero(dir / "p.txt", "1 TELEPORTA COMANDO 150 200 0 PUERTO1\n"));
        ASSERT_TRUE(EscribeFichero(dir / "o.txt", c.ordenes));
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO,
                                                  {"-Warp", "PUERTO", "-Ordenes", "o.txt", "-Pasos", "p.txt", "-Traza",
                                                   "t.txt", "-Ticks", std::to_string(kTicks)},
                                                  dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const auto traza = LineasTraza(LeeFichero(dir / "t.txt"), "COMANDO");
        ASSERT_EQ(traza.size(), kTicks);
        for (const auto& l : traza) ASSERT_EQ(l.size(), 15u);
        EXPECT_EQ(traza[4][10], c.accion) << "the window order was refused";

        size_t dentro = 0;
        while (dentro < traza.size() && traza[dentro][2] != "PUERTO2") dentro++;
        ASSERT_LT(dentro, traza.size()) << "never passed the window";
        EXPECT_LT(DistanciaVentana(traza[dentro - 1], 100, 180), DistanciaVentana(traza[4], 100, 180))
            << "crossed without walking to the window";
        EXPECT_LT(DistanciaVentana(traza[dentro], 60, 60), 1.0f);
        bool colandose = false;
        for (size_t i = 0; i < dentro; ++i) colandose = colandose || traza[i][6] == "116";
        EXPECT_TRUE(colandose) << "no slip through the window";

        if (c.mira) {
            size_t mirando = 0;
            while (mirando < traza.size() && !Observando(traza[mirando])) mirando++;
            ASSERT_LT(mirando, 60u) << "never looked out";
            EXPECT_LT(DistanciaVentana(traza[mirando], 100, 180), 10.0f);
            // Idle at the window, still looking out, up to the slip order.
            for (size_t i = mirando; i < 60; ++i) {
                EXPECT_TRUE(Observando(traza[i])) << i;
                EXPECT_EQ(traza[i][10], "0") << i;
                EXPECT_EQ(traza[i][3], traza[mirando][3]) << i;
            }
            EXPECT_EQ(traza[60][10], "28");
            EXPECT_GT(dentro, 60u);
        }
        for (size_t i = dentro; i < traza.size(); ++i) ASSERT_EQ(traza[i][2], "PUERTO2") << i;
        EXPECT_EQ(traza.back()[10], "0");
        EXPECT_FALSE(Observando(traza.back()));
        EXPECT_LT(DistanciaVentana(traza.back(), 60, 60), 1.0f);
    }
}
