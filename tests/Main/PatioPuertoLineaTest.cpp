// The harbour's yard on PUERTO1's picture: the view held scrolled up and right stops at the
// picture's top right corner, over the yard north-east of the far bank, whose floor is drawn as
// ground and where the jeep, the barrel and the crate are drawn where they stand.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoPatio = 640, kAltoPatio = 480;

// The view scrolled north and east from tick 3 to 150: long enough to reach the picture's corner.
const char* const kEntradaPatio =
    "TICK 3\nACCION SCROLL_UP 1\nACCION SCROLL_RIGHT 1\nTICK 150\nACCION SCROLL_UP 0\nACCION SCROLL_RIGHT 0\n";

struct CajaPatio {
    int x0, y0, x1, y1;
};

struct VistaPatio {
    std::vector<uint32_t> pixeles;
    std::string informe;
};

// The yard at tick "ticks", the pieces moved away at tick 1 by "pasos" when it is not empty.
VistaPatio CapturaPatio(int ticks, const std::string& pasos) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    VistaPatio v;
    if (!PreparaJuego(dir, entorno)) return v;
    EXPECT_TRUE(EscribeFichero(dir / "e.txt", kEntradaPatio));
    std::vector<std::string> args = {"-Invisible",          "-Warp",    "PUERTO", "-Entrada", "e.txt", "-Ticks",
                                     std::to_string(ticks), "-Informe", "i.txt",  "-Captura", "c.bmp"};
    if (!pasos.empty()) {
        EXPECT_TRUE(EscribeFichero(dir / "p.pas", pasos));
        args.insert(args.end(), {"-Pasos", "p.pas"});
    }
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    v.pixeles = PixelsCapturaBmp(LeeFichero(dir / "c.bmp"), kAnchoPatio, kAltoPatio);
    v.informe = LeeFichero(dir / "i.txt");
    return v;
}

// The entity's screen point in the report, (-1, -1) when it has none.
std::pair<int, int> PuntoPatio(const std::string& informe, const std::string& token) {
    const auto l = LineasInforme(informe, "BICHO", 1, token);
    if (l.size() != 1 || l[0].size() < 13 || l[0][11] == "-") return {-1, -1};
    return {std::stoi(l[0][11]), std::stoi(l[0][12])};
}

// The yard's sand, however the tiles' coding shades it; never the water's blue.
bool ArenaPatio(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r >= 130 && r > b + 15 && g > b + 8;
}

int ArenaEn(const std::vector<uint32_t>& p, const CajaPatio& c) {
    int n = 0;
    for (int y = c.y0; y <= c.y1; y++)
        for (int x = c.x0; x <= c.x1; x++) n += ArenaPatio(p[size_t(y) * kAnchoPatio + size_t(x)]);
    return n;
}

int DistintosEn(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const CajaPatio& c) {
    int n = 0;
    for (int y = std::max(c.y0, 0); y <= std::min(c.y1, kAltoPatio - 1); y++)
        for (int x = std::max(c.x0, 0); x <= std::min(c.x1, kAnchoPatio - 1); x++)
            n += a[size_t(y) * kAnchoPatio + size_t(x)] != b[size_t(y) * kAnchoPatio + size_t(x)];
    return n;
}

int Superficie(const CajaPatio& c) { return (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1); }

} // namespace

// The view reaches the yard: its pieces stand on the screen where the picture puts the yard, at
// the top right corner of the picture (world y 650 and 770 at rows 142 and 65), and its open
// floor between them is drawn as sand.
TEST(PatioPuertoLinea, LaVistaLlegaAlPatioDibujadoComoSuelo) {
    const VistaPatio v = CapturaPatio(160, "");
    ASSERT_EQ(v.pixeles.size(), size_t(kAnchoPatio) * kAltoPatio);
    struct Caso {
        const char* token;
        int x, y;
    };
    for (const Caso& c : {Caso{"JEEP1", 52, 142}, Caso{"BARRIL_PATIO", 552, 65}, Caso{"CAJA_PATIO", 582, 65}}) {
        SCOPED_TRACE(c.token);
        const auto [x, y] = PuntoPatio(v.informe, c.token);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // East of the lamp and east of the tank, clear of the pieces and of PEATON1.
    for (const CajaPatio c : {CajaPatio{240, 50, 330, 110}, CajaPatio{410, 150, 580, 220}}) {
        SCOPED_TRACE(c.x0);
        EXPECT_GT(ArenaEn(v.pixeles, c), Superficie(c) * 9 / 10);
    }
}

// Each piece is drawn where it stands: moved off the yard at tick 1, the pixels of its box change,
// a piece's worth of them.
TEST(PatioPuertoLinea, ElJeepElBarrilYLaCajaSeDibujanEnElPatio) {
    const VistaPatio con = CapturaPatio(160, "");
    const VistaPatio sin = CapturaPatio(160, "1 TELEPORTA JEEP1 650 150 0 PUERTO1\n"
                                             "1 TELEPORTA BARRIL_PATIO 600 60 0 PUERTO1\n"
                                             "1 TELEPORTA CAJA_PATIO 630 60 0 PUERTO1\n");
    ASSERT_EQ(con.pixeles.size(), size_t(kAnchoPatio) * kAltoPatio);
    ASSERT_EQ(sin.pixeles.size(), con.pixeles.size());
    struct Caso {
        const char* token;
        int mitad, alto; // half the box's width and its height above the point (the yard's north
                         // edge is 19 rows above the barrel's and the crate's)
        int minimo;
    };
    for (const Caso& c :
         {Caso{"JEEP1", 40, 45, 600}, Caso{"BARRIL_PATIO", 12, 18, 80}, Caso{"CAJA_PATIO", 14, 18, 120}}) {
        SCOPED_TRACE(c.token);
        const auto [x, y] = PuntoPatio(con.informe, c.token);
        ASSERT_GE(x, 0);
        const CajaPatio caja{x - c.mitad, y - c.alto, x + c.mitad, y + 8};
        EXPECT_GE(DistintosEn(con.pixeles, sin.pixeles, caja), c.minimo);
        EXPECT_LT(ArenaEn(con.pixeles, caja), Superficie(caja) - c.minimo / 2);
        // Moved away, its box shows the yard's sand.
        EXPECT_GT(ArenaEn(sin.pixeles, caja), Superficie(caja) * 8 / 10);
    }
}
