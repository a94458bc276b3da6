// ARMERIA's drawbridge drawn: lowered, its counterweight lies on the quay behind the hinge; told to
// rise, the deck turns up and the counterweight swings down into its pit under the quay's lid,
// where its model is cut away, while it moves and once raised.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoRampa = 640, kAltoRampa = 480;

struct CapturaRampa {
    std::vector<uint32_t> pixeles;
    int x = 0, y = 0; // RAMPA1's point on the screen
};

// The counterweight's red, lit or shaded.
bool LastreRampa(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r > 90 && r > 2 * g && r > 2 * b;
}

class RampaDibujoLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir_, entorno_));
        // The view held west until the bridge is in sight.
        ASSERT_TRUE(EscribeFichero(dir_ / "s.txt", "TICK 2\nACCION SCROLL_LEFT 1\nTICK 30\nACCION SCROLL_LEFT 0\n"));
    }
    CapturaRampa Captura(const std::string& mision, int ticks, bool sube) {
        EXPECT_TRUE(EscribeFichero(dir_ / "p.pas", sube ? "10 MENSAJE RAMPA1 226\n" : ""));
        const std::vector<std::string> args = {"-Warp",      mision,     "-Ticks", std::to_string(ticks),
                                               "-Invisible", "-Entrada", "s.txt",  "-Pasos",
                                               "p.pas",      "-Informe", "i.txt",  "-Captura",
                                               "c.bmp"};
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        CapturaRampa c{PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoRampa, kAltoRampa)};
        const auto l = LineasInforme(LeeFichero(dir_ / "i.txt"), "BICHO", 1, "RAMPA1");
        if (l.size() == 1 && l[0].size() >= 13) c.x = std::stoi(l[0][11]), c.y = std::stoi(l[0][12]);
        return c;
    }
    // Over the quay behind the hinge, 100 south of the bridge's point: what shows the counterweight.
    template <typename F> static int EnFoso(const CapturaRampa& c, F f) {
        int n = 0;
        for (int y = c.y + 43; y < c.y + 113 && y < kAltoRampa; y++)
            for (int x = c.x - 20; x < c.x + 24 && x < kAnchoRampa; x++)
                if (x >= 0 && y >= 0) n += f(size_t(y) * kAnchoRampa + size_t(x));
        return n;
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

} // namespace

TEST_F(RampaDibujoLinea, ElContrapesoSeCortaBajoLaTapa) {
    const CapturaRampa bajada = Captura("ARMERIA", 80, false);
    const CapturaRampa subiendo = Captura("ARMERIA", 50, true);
    const CapturaRampa subida = Captura("ARMERIA", 80, true);
    const CapturaRampa puerto = Captura("PUERTO", 80, false);
    ASSERT_EQ(bajada.pixeles.size(), size_t(kAnchoRampa) * kAltoRampa);
    for (const CapturaRampa* c : {&subiendo, &subida, &puerto}) ASSERT_EQ(c->pixeles.size(), bajada.pixeles.size());
    ASSERT_GT(bajada.x, 60) << "the bridge is in sight";
    // Lowered, the counterweight's top lies on the quay; the harbour without the bridge's model
    // shows none of it there.
    const auto rojo = [](const CapturaRampa& c) {
        return EnFoso(c, [&c](size_t i) { return LastreRampa(c.pixeles[i]); });
    };
    EXPECT_GT(rojo(bajada), 400);
    EXPECT_EQ(rojo(puerto), 0);
    EXPECT_GT(EnFoso(bajada, [&](size_t i) { return bajada.pixeles[i] != puerto.pixeles[i]; }), 1000);
    // Rising and raised, the deck turns up over the hinge and the counterweight hangs in the pit:
    // at most the sliver of it still over the quay, by the hinge, is drawn.
    EXPECT_LT(rojo(subiendo), 100);
    EXPECT_LT(rojo(subida), 60);
    EXPECT_GT(EnFoso(subida, [&](size_t i) { return subida.pixeles[i] != bajada.pixeles[i]; }), 300);
}
