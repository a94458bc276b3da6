// A squad member's face once he is dead, headless: PUENTE started from the campaign screen, COMANDO
// killed at tick 60. On normal difficulty his face in the squad's portraits becomes the shared skull;
// on easy it stays his own face. Captures before and after the death compare the face's box.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoRetrato = 640, kAltoRetrato = 480;
// COMANDO's face in the squad's portraits, top left of the screen.
constexpr int kX0 = 36, kY0 = 0, kX1 = 100, kY1 = 60;

std::vector<uint32_t> CapturaRetrato(const std::string& clave, int ticks) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    EXPECT_TRUE(PreparaJuego(dir, entorno));
    EXPECT_TRUE(EscribeFichero(dir / "d.ent", "ESPERA PantallaVideo\nTECLA ESCAPE\nESPERA PantallaPrincipal\n"
                                              "FRAMES 3\nTECLA ENTER\nESPERA PantallaJugadores\nTECLA ENTER\n"
                                              "ESPERA PantallaCampana\nTEXTO " +
                                                  clave + "\nTECLA ENTER\nESPERA EstadoBriefing\nTECLA ESCAPE\n"));
    EXPECT_TRUE(EscribeFichero(dir / "mata.txt", "60 MATA COMANDO\n"));
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO, {"-Entrada", "d.ent", "-Pasos", "mata.txt", "-Ticks", std::to_string(ticks), "-Captura", "c.bmp"},
        dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    return PixelsCapturaBmp(LeeFichero(dir / "c.bmp"), kAnchoRetrato, kAltoRetrato);
}

// The skull's bone white in the face's box.
int Hueso(const std::vector<uint32_t>& p) {
    int n = 0;
    if (p.size() != size_t(kAnchoRetrato) * kAltoRetrato) return -1;
    for (int y = kY0; y < kY1; ++y)
        for (int x = kX0; x < kX1; ++x) {
            const uint32_t c = p[size_t(y) * kAnchoRetrato + size_t(x)];
            const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
            n += r > 190 && g > 190 && b > 160 && r - b < 50;
        }
    return n;
}

int Distintos(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size() || a.empty()) return -1;
    int n = 0;
    for (int y = kY0; y < kY1; ++y)
        for (int x = kX0; x < kX1; ++x)
            n += a[size_t(y) * kAnchoRetrato + size_t(x)] != b[size_t(y) * kAnchoRetrato + size_t(x)];
    return n;
}

} // namespace

TEST(RetratoMuertoLinea, LaCalaveraSoloFueraDelNivelFacil) {
    struct Caso {
        const char* clave;
        bool calavera;
    };
    for (const Caso& c : {Caso{"PILAR", true}, Caso{"ARCO", false}}) {
        SCOPED_TRACE(c.clave);
        const std::vector<uint32_t> vivo = CapturaRetrato(c.clave, 40), muerto = CapturaRetrato(c.clave, 120);
        EXPECT_EQ(Hueso(vivo), 0);
        // Dead, the face's box changes in either case (the life bar goes); the skull only off easy.
        EXPECT_GT(Distintos(vivo, muerto), 100);
        if (c.calavera)
            EXPECT_GT(Hueso(muerto), 400);
        else
            EXPECT_EQ(Hueso(muerto), 0);
    }
}
