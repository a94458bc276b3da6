// The keyboard configuration screen as a player uses it from the main menu: the crouch group's
// letter is changed there, the new letter crouches in the mission and the player's key map keeps it.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The orders COMANDO was given, each as "TICK ORDER".
std::vector<std::string> OrdenesComando(const std::string& informe) {
    std::vector<std::string> ordenes;
    for (const auto& l : LineasInforme(informe, "ORDEN", 0, "ORDEN"))
        if (l.size() == 4 && l[2] == "COMANDO") ordenes.push_back(l[1] + " " + l[3]);
    return ordenes;
}

// How many pixels of a 24-bit BMP's box [x0, x1) x [y0, y1) differ from the pixel at (xf, yf) by more
// than 60 in the sum of their channels; -1 when the box does not fit or it is not such a file.
int32_t PixelesTintaTeclado(const std::string& d, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t xf,
                            int32_t yf) {
    auto u32 = [&](size_t o) {
        return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8 | uint32_t(uint8_t(d[o + 2])) << 16 |
               uint32_t(uint8_t(d[o + 3])) << 24;
    };
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M' || (u32(28) & 0xFFFF) != 24) return -1;
    const int32_t ancho = int32_t(u32(18)), alto = std::abs(int32_t(u32(22)));
    const size_t fila = (size_t(ancho) * 3 + 3) & ~size_t(3), datos = u32(10);
    if (ancho <= 0 || datos > d.size() || (d.size() - datos) / fila < size_t(alto)) return -1;
    if (x0 < 0 || y0 < 0 || x1 > ancho || y1 > alto || xf < 0 || yf < 0 || xf >= ancho || yf >= alto) return -1;
    auto suma = [&](int32_t x, int32_t y) {
        const size_t o = datos + fila * size_t(alto - 1 - y) + size_t(x) * 3;
        return int(uint8_t(d[o])) + uint8_t(d[o + 1]) + uint8_t(d[o + 2]);
    };
    const int fondo = suma(xf, yf);
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) n += std::abs(suma(x, y) - fondo) > 60;
    return n;
}

} // namespace

// TECLADO.ENT gives the crouch group X on the keyboard screen and plays PUERTO: X crouches COMANDO
// (order 23 at tick 10), the old C does nothing (tick 40) and X stands him up (order 24 at tick 70).
// The player's key map binds the action to X alone; a later run straight into the mission reads it.
TEST(TecladoMenuLinea, LaNuevaTeclaAgachaYElMapeadoLaGuarda) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Entrada", "DATA/PRUEBAS/TECLADO.ENT", "-Ticks", "90", "-Informe", "r"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "r");
    EXPECT_NE(informe.find(" MenuConfTeclado\n"), std::string::npos) << informe;
    EXPECT_EQ(OrdenesComando(informe), (std::vector<std::string>{"10 23", "70 24"})) << informe;

    const std::string mapeado = LeeFichero(dir / "OUTPUT/MAPEADOINPUT.MSB");
    EXPECT_NE(mapeado.find("( AGACHARSE_LEVANTARSE ( KEY_X ) )"), std::string::npos) << mapeado;
    EXPECT_EQ(mapeado.find("KEY_C "), std::string::npos) << mapeado;
    // The other groups keep their letters.
    for (const char* l : {"( BOTON_CUCHILLO ( KEY_K ) )", "( OJO ( KEY_O ) )", "( BOTON_PONER_TRAJE_BUZO ( KEY_B ) )"})
        EXPECT_NE(mapeado.find(l), std::string::npos) << l << "\n" << mapeado;

    ASSERT_TRUE(EscribeFichero(dir / "g.txt", "TICK 5\nELEMENTO CARACOMANDO\nTICK 10\nTECLA C\nTICK 20\nTECLA X\n"));
    r = EjecutaProceso(KSTV_BINARIO,
                       {"-Warp", "PUERTO", "-Invisible", "-Entrada", "g.txt", "-Ticks", "30", "-Informe", "w"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(OrdenesComando(LeeFichero(dir / "w")), (std::vector<std::string>{"20 23"}));
}

// The keyboard screen taken with Print Screen (640 x 480 here): the character panel's first icon,
// 32 x 32 drawn at 0.8, stands centred on its grid point (464, 123), its box: its upper left quarter
// is inked, and nothing of it lies 15 pixels above or left of that point.
TEST(TecladoMenuLinea, LosIconosDelPanelQuedanCentradosEnSusCajas) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "k.ent", "ESPERA PantallaVideo\nTECLA ESCAPE\nESPERA PantallaPrincipal\n"
                                              "FRAMES 3\nTECLA DOWN\nTECLA DOWN\nTECLA ENTER\n"
                                              "ESPERA PantallaOpciones\nFRAMES 3\nTECLA ENTER\n"
                                              "ESPERA MenuConfTeclado\nFRAMES 3\nTECLA 0x2C\nFRAMES 3\nFIN\n"));
    const ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Entrada", "k.ent", "-Informe", "r"}, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string bmp = LeeFichero(dir / "OUTPUT/CAPTURAS/CP000001.BMP");
    const int32_t cx = 464, cy = 123, fx = 620, fy = 300;
    EXPECT_GT(PixelesTintaTeclado(bmp, cx - 11, cy - 11, cx - 1, cy - 1, fx, fy), 80);
    EXPECT_GT(PixelesTintaTeclado(bmp, cx + 1, cy + 1, cx + 11, cy + 11, fx, fy), 80);
    EXPECT_EQ(PixelesTintaTeclado(bmp, cx - 11, cy - 16, cx + 11, cy - 14, fx, fy), 0);
    EXPECT_EQ(PixelesTintaTeclado(bmp, cx - 16, cy - 11, cx - 14, cy + 11, fx, fy), 0);
}
