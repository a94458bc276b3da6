// The mission-end collection screen of RY, as the program runs it from its start: a piece is drawn
// once the mission's collectable of its number was picked up, and not otherwise.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// The sum of the channels of a 24-bit BMP's pixel (x, y) from the top; -1 when it has none there.
int32_t SumaPixel(const std::string& d, int32_t x, int32_t y) {
    auto u32 = [&](size_t o) {
        return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8 | uint32_t(uint8_t(d[o + 2])) << 16 |
               uint32_t(uint8_t(d[o + 3])) << 24;
    };
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M' || (u32(28) & 0xFFFF) != 24) return -1;
    const int32_t ancho = int32_t(u32(18)), alto = std::abs(int32_t(u32(22)));
    const size_t fila = (size_t(ancho) * 3 + 3) & ~size_t(3), datos = u32(10);
    if (ancho <= 0 || datos > d.size() || (d.size() - datos) / fila < size_t(alto)) return -1;
    if (x < 0 || y < 0 || x >= ancho || y >= alto) return -1;
    const size_t o = datos + fila * size_t(alto - 1 - y) + size_t(x) * 3;
    return int32_t(uint8_t(d[o])) + uint8_t(d[o + 1]) + uint8_t(d[o + 2]);
}

} // namespace

// Won from the campaign by its code, with and without the three pieces picked up; the collection
// screen is taken with Print Screen. Its first page (480 x 360, centred on the 640 x 480 screen)
// holds the anchor at (80, 120) and the compass at (300, 120), 48 square: their middles differ
// from the paper with the pieces taken and match it without.
TEST(ColeccionLinea, LaColeccionMuestraLasPiezasRecogidas) {
    for (const bool recoge : {true, false}) {
        SCOPED_TRACE(recoge ? "picked up" : "left on the quay");
        DirTemporal dir;
        std::map<std::string, std::string> entorno;
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        ASSERT_TRUE(EscribeFichero(dir / "c.ent", "ESPERA PantallaVideo\nTECLA ESCAPE\nESPERA PantallaPrincipal\n"
                                                  "FRAMES 3\nTECLA ENTER\nESPERA PantallaJugadores\nTECLA ENTER\n"
                                                  "ESPERA PantallaCampana\nTEXTO TROZO\nTECLA ENTER\n"
                                                  "ESPERA EstadoBriefing\nTECLA ESCAPE\n"
                                                  "ESPERA PantallaMisionCompleta\nFRAMES 5\nTECLA ENTER\n"
                                                  "ESPERA PantallaColeccionario\nFRAMES 5\nTECLA 0x2C\n"
                                                  "FRAMES 3\nFIN\n"));
        ASSERT_TRUE(EscribeFichero(dir / "t.ord", recoge ? "5 COMANDO 44 0 TROZO0\n80 COMANDO 44 0 TROZO1\n"
                                                           "160 COMANDO 44 0 TROZO2\n"
                                                         : "# Nothing picked up.\n"));
        ASSERT_TRUE(EscribeFichero(dir / "s.pas", "250 TELEPORTA COMANDO 230 430 0 PUERTO1\n"));
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Entrada", "c.ent", "-Ordenes", "t.ord", "-Pasos", "s.pas"}, dir.Ruta(),
                           entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string captura = LeeFichero(dir / "OUTPUT/CAPTURAS/CP000001.BMP");
        const int32_t papel = SumaPixel(captura, 320, 300);
        ASSERT_GT(papel, 0);
        for (const int32_t x : {80 + 80 + 24, 80 + 300 + 24}) {
            SCOPED_TRACE(x);
            const int32_t pieza = SumaPixel(captura, x, 60 + 120 + 24);
            ASSERT_GE(pieza, 0);
            EXPECT_EQ(std::abs(pieza - papel) > 60, recoge);
        }
    }
}
