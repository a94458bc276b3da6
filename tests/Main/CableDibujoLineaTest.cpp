// ESCALADA's elastic cable seen: empty it is one straight white line from pole top to pole top;
// with COMANDO hanging in its middle the line bends down to his hands.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAncho = 640, kAlto = 480;

// The rows of column x that hold the cable's white.
std::vector<int> FilasBlancas(const std::vector<uint32_t>& p, int x) {
    std::vector<int> filas;
    for (int y = 0; y < kAlto; y++)
        if ((p[size_t(y) * kAncho + size_t(x)] & 0xFFFFFF) == 0xFFFFFF) filas.push_back(y);
    return filas;
}

} // namespace

TEST(CableDibujoLinea, ElCableElasticoSeDoblaBajoElQueCuelga) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "s.pas", "2 TELEPORTA COMANDO 350 -60 0 PUERTO1 0\n"));
    ASSERT_TRUE(
        EscribeFichero(dir / "p.ord", "5 COMANDO 105 0 POSTE_ELASTICO_OESTE\n120 COMANDO 105 0 POSTE_ELASTICO_ESTE\n"));
    std::vector<std::vector<uint32_t>> capturas;
    int x = -1;
    // At tick 60 he still climbs the west pole; at tick 160 he hangs at 382 -20, in the middle.
    for (const char* ticks : {"60", "160"}) {
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO,
                                                  {"-Warp", "ESCALADA", "-Pasos", "s.pas", "-Ordenes", "p.ord",
                                                   "-Ticks", ticks, "-Informe", "i.txt", "-Captura", "c.bmp"},
                                                  dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        capturas.push_back(PixelsCapturaBmp(LeeFichero(dir / "c.bmp"), kAncho, kAlto));
        ASSERT_EQ(capturas.back().size(), size_t(kAncho) * kAlto);
        const auto l = LineasInforme(LeeFichero(dir / "i.txt"), "BICHO", 1, "COMANDO");
        ASSERT_EQ(l.size(), 1u);
        ASSERT_GE(l[0].size(), 13u);
        x = std::stoi(l[0][11]);
    }
    ASSERT_GT(x, 0);
    ASSERT_LT(x, kAncho);
    // Above him the empty cable crosses his column once; hung on, it crosses it lower down, and
    // no longer where it ran straight.
    const std::vector<int> recto = FilasBlancas(capturas[0], x);
    const std::vector<int> doblado = FilasBlancas(capturas[1], x);
    ASSERT_FALSE(recto.empty());
    ASSERT_FALSE(doblado.empty());
    EXPECT_LE(recto.back() - recto.front(), 1);
    EXPECT_GE(doblado.front(), recto.back() + 8);
    // Next to the poles' tops the line stands where it stood.
    for (const int dx : {-55, 55}) {
        SCOPED_TRACE(dx);
        const std::vector<int> a = FilasBlancas(capturas[0], x + dx), b = FilasBlancas(capturas[1], x + dx);
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        EXPECT_LE(std::abs(b.front() - a.front()), 3);
    }
}
