// The store's garage door drawn in the viewer: lowered, its whole shutter stands over the door's
// line; raised by its switch message, its bottom edge goes up row by row until nothing is left;
// a game saved mid-way draws the shutter where it stood.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoGaraje = 640, kAltoGaraje = 480;
// The shutter's image: 40 wide, 48 high over the start of the door's line.
constexpr int kAnchoPersiana = 40, kAltoPersiana = 48;

struct CapturaGaraje {
    std::vector<uint32_t> pixeles;
    std::string informe;
};

// The shutter's green slats (not its lighter seams).
bool VerdeGaraje(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return g > r + 40 && g > b + 40;
}

class GarajeDibujoLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir_, entorno_));
        // COMANDO in the store, selected, so the main viewer follows him there.
        ASSERT_TRUE(EscribeFichero(dir_ / "s.txt", "TICK 3\nELEMENTO CARAESPIA\nTICK 5\nELEMENTO CARACOMANDO\n"));
        ASSERT_TRUE(EscribeFichero(dir_ / "p.pas", "1 TELEPORTA COMANDO 75 125 0 PUERTO2\n10 MENSAJE PG_GARAJE 227\n"));
    }
    CapturaGaraje Ejecuta(std::vector<std::string> args) {
        args.insert(args.end(), {"-Invisible", "-Informe", "i.txt", "-Captura", "c.bmp"});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return {PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoGaraje, kAltoGaraje), LeeFichero(dir_ / "i.txt")};
    }
    CapturaGaraje Captura(int ticks, bool sube) {
        std::vector<std::string> args = {"-Warp", "PUERTO", "-Ticks", std::to_string(ticks), "-Entrada", "s.txt"};
        if (sube)
            args.insert(args.end(), {"-Pasos", "p.pas"});
        else {
            EXPECT_TRUE(EscribeFichero(dir_ / "q.pas", "1 TELEPORTA COMANDO 75 125 0 PUERTO2\n"));
            args.insert(args.end(), {"-Pasos", "q.pas"});
        }
        return Ejecuta(args);
    }
    // The shutter's green pixels in each row of its box, counted from its bottom row up; empty when
    // the door is not on the main viewer.
    static std::vector<int> Filas(const CapturaGaraje& c) {
        const auto l = LineasInforme(c.informe, "BICHO", 1, "PG_GARAJE");
        if (l.size() != 1 || l[0].size() < 13 || c.pixeles.size() != size_t(kAnchoGaraje) * kAltoGaraje) return {};
        // The door stands at the middle of its line; the line starts half a shutter west of it.
        const int x0 = std::stoi(l[0][11]) - kAnchoPersiana / 2, y0 = std::stoi(l[0][12]);
        if (x0 < 0 || y0 < 0) return {};
        std::vector<int> filas;
        for (int k = 0; k < kAltoPersiana + 8; k++) {
            const int y = y0 + 2 - k;
            int n = 0;
            for (int x = x0 - 2; y >= 0 && x < std::min(kAnchoGaraje, x0 + kAnchoPersiana + 2); x++)
                n += VerdeGaraje(c.pixeles[size_t(y) * kAnchoGaraje + size_t(x)]);
            filas.push_back(n);
        }
        return filas;
    }
    static int Total(const std::vector<int>& f) {
        int n = 0;
        for (int v : f) n += v;
        return n;
    }
    // The lowest row from the bottom that shows slats, -1 for none.
    static int Fondo(const std::vector<int>& f) {
        for (size_t k = 0; k < f.size(); k++)
            if (f[k] > kAnchoPersiana / 2) return int(k);
        return -1;
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

} // namespace

TEST_F(GarajeDibujoLinea, LaPersianaSubeFilaAFila) {
    const std::vector<int> abajo = Filas(Captura(20, false));
    const std::vector<int> medio = Filas(Captura(34, true));
    const std::vector<int> arriba = Filas(Captura(80, true));
    ASSERT_FALSE(abajo.empty());
    ASSERT_FALSE(medio.empty());
    ASSERT_FALSE(arriba.empty());
    // Lowered: the 40 x 48 image's slats, every sixth row a lighter seam.
    EXPECT_GT(Total(abajo), kAnchoPersiana * kAltoPersiana * 3 / 4);
    // Raised 24 rows at tick 34: half the shutter, its bottom edge 24 rows up.
    EXPECT_NEAR(Total(medio), Total(abajo) / 2, kAnchoPersiana * 3);
    EXPECT_NEAR(Fondo(medio) - Fondo(abajo), 24, 2);
    // Up: nothing left.
    EXPECT_LT(Total(arriba), kAnchoPersiana);
}

TEST_F(GarajeDibujoLinea, UnaPartidaCargadaLaDibujaDondeEstaba) {
    const std::vector<int> seguido = Filas(Captura(35, true));
    Ejecuta({"-Warp", "PUERTO", "-Ticks", "34", "-Entrada", "s.txt", "-Pasos", "p.pas", "-GrabaPartida", "m.sav"});
    const std::vector<int> cargado = Filas(Ejecuta({"-CargaPartida", "m.sav", "-Ticks", "1"}));
    ASSERT_FALSE(seguido.empty());
    ASSERT_FALSE(cargado.empty());
    EXPECT_GT(Total(seguido), kAnchoPersiana * 10);
    EXPECT_EQ(cargado, seguido);
}
