// The demo's squad commanded as a player does: COMANDO's inventory window shows what he carries and
// closes on its exit button; the mapped keys of the items panel (knife, crouch, map) do their
// actions.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t kAnchoInventario = 640, kAltoInventario = 480;
// The owner's grid control's corner and its first cell inside it; cells are 50 pixels square.
constexpr int32_t kRejillaInvX = 2 + 15, kRejillaInvY = 145 + 18, kCeldaInv = 50;

class InventarioTeclasLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir_, entorno_)); }
    ResultadoProceso Corre(const std::string& guion, int ticks, std::vector<std::string> extra,
                           const char* mision = "PUERTO") {
        EXPECT_TRUE(EscribeFichero(dir_ / "g.txt", guion));
        std::vector<std::string> args = {"-Warp",      mision,     "-Ticks", std::to_string(ticks),
                                         "-Invisible", "-Entrada", "g.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        return EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

// The pixels of cell (c, r) of the owner's grid that differ from those of the empty cell (ec, er).
int32_t PixelsDistintosCelda(const std::vector<uint32_t>& p, int32_t c, int32_t r, int32_t ec, int32_t er) {
    int32_t n = 0;
    for (int32_t y = 0; y < kCeldaInv; ++y)
        for (int32_t x = 0; x < kCeldaInv; ++x) {
            const auto en = [&](int32_t cc, int32_t rr) {
                return p[size_t(kRejillaInvY + rr * kCeldaInv + y) * kAnchoInventario +
                         size_t(kRejillaInvX + cc * kCeldaInv + x)];
            };
            n += en(c, r) != en(ec, er);
        }
    return n;
}

std::vector<std::vector<std::string>> LineasDeInventarioTeclas(const std::string& informe, const std::string& primera) {
    return ::LineasInforme(informe, primera, 0, primera);
}

} // namespace

// The window stands open when the ticks are spent: each cell an item of COMANDO's takes (the knife
// two high, the detector two wide, the first-aid kit) shows its icon, unlike an empty cell; the two
// empty cells compared with each other are alike.
TEST_F(InventarioTeclasLinea, LaVentanaMuestraLosIconosDeLoQueLleva) {
    const ResultadoProceso r =
        Corre("TICK 5\nELEMENTO_DCHA CARACOMANDO\nESPERA EstadoInventario\nFRAMES 3\n", 6, {"-Captura", "v.bmp"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::vector<uint32_t> p = PixelsCapturaBmp(LeeFichero(dir_ / "v.bmp"), kAnchoInventario, kAltoInventario);
    ASSERT_EQ(p.size(), size_t(kAnchoInventario) * kAltoInventario);
    const struct {
        const char* objeto;
        int32_t columna, fila;
    } celdas[] = {{"knife", 0, 0}, {"knife", 0, 1}, {"detector", 1, 0}, {"detector", 2, 0}, {"first-aid kit", 3, 0}};
    for (const auto& c : celdas)
        EXPECT_GT(PixelsDistintosCelda(p, c.columna, c.fila, 2, 3), 100)
            << c.objeto << " at " << c.columna << "," << c.fila;
    EXPECT_EQ(PixelsDistintosCelda(p, 4, 4, 2, 3), 0) << "two empty cells";
}

// In RELICARIO ESPIA carries a collectable (cell 0 0 of her grid). Beside COMANDO's open window, a
// click on it gives the order that takes it (342) and reveals its picture there, swept from white:
// pure white pixels stand over the cell a few frames after the click, none where the medallion is
// only drawn in her grid; the run's ticks are spent while the window stands open, and the picture
// waits for the window's lines.
TEST_F(InventarioTeclasLinea, ElChichinaboPulsadoSeRevelaSobreSuCelda) {
    constexpr int32_t kRejillaParejaX = 302 + 15;
    const std::string abre = "TICK 5\nELEMENTO CARACOMANDO\nTICK 8\nELEMENTO_DCHA CARACOMANDO\nESPERA "
                             "EstadoInventario\nBOTON INTERCAMBIAR\nRETRATO ESPIA\n";
    const auto blancos = [](const std::vector<uint32_t>& p, int32_t c, int32_t r, int32_t& distintos) {
        int32_t n = 0;
        distintos = 0;
        for (int32_t y = 0; y < kCeldaInv; ++y)
            for (int32_t x = 0; x < kCeldaInv; ++x) {
                const auto en = [&](int32_t cc, int32_t rr) {
                    return p[size_t(kRejillaInvY + rr * kCeldaInv + y) * kAnchoInventario +
                             size_t(kRejillaParejaX + cc * kCeldaInv + x)];
                };
                n += en(c, r) == 0xFFFFFF;
                distintos += en(c, r) != en(3, 3);
            }
        return n;
    };
    int32_t distintos = 0;
    {
        const ResultadoProceso r = Corre(abre + "PIXEL 460 420\nFRAMES 3\n", 10, {"-Captura", "v.bmp"}, "RELICARIO");
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::vector<uint32_t> p = PixelsCapturaBmp(LeeFichero(dir_ / "v.bmp"), kAnchoInventario, kAltoInventario);
        ASSERT_EQ(p.size(), size_t(kAnchoInventario) * kAltoInventario);
        EXPECT_EQ(blancos(p, 0, 0, distintos), 0);
        EXPECT_GT(distintos, 100) << "the medallion in her grid";
    }
    const ResultadoProceso r = Corre(abre + "CELDA ESPIA 0 0\nPIXEL 460 420\nFRAMES 3\n", 10,
                                     {"-Captura", "c.bmp", "-Informe", "i.txt"}, "RELICARIO");
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir_ / "i.txt");
    std::vector<std::string> ordenes;
    for (const auto& l : LineasDeInventarioTeclas(informe, "ORDEN"))
        if (l.size() == 4 && l[2] == "COMANDO") ordenes.push_back(l[3]);
    EXPECT_EQ(ordenes, (std::vector<std::string>{"343", "344", "342"})) << informe;
    const std::vector<uint32_t> p = PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoInventario, kAltoInventario);
    ASSERT_EQ(p.size(), size_t(kAnchoInventario) * kAltoInventario);
    EXPECT_GT(blancos(p, 0, 0, distintos), 50);
}

// Salir closes the window opened from COMANDO's portrait: the examination stops (order 97) and the
// game comes back, in the tick it opened in; the run plays on.
TEST_F(InventarioTeclasLinea, SalirCierraLaVentana) {
    const ResultadoProceso r =
        Corre("TICK 5\nELEMENTO_DCHA CARACOMANDO\nESPERA EstadoInventario\nBOTON SALIR\n", 40, {"-Informe", "i.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(r.salida.find("no input to come"), std::string::npos) << "the button closed it\n" << r.salida;
    const std::string informe = LeeFichero(dir_ / "i.txt");
    std::vector<std::string> estados, ordenes;
    for (const auto& l : LineasDeInventarioTeclas(informe, "ESTADO"))
        if (l.size() == 3) estados.push_back(l[2]);
    for (const auto& l : LineasDeInventarioTeclas(informe, "ORDEN"))
        if (l.size() == 4 && l[2] == "COMANDO") ordenes.push_back(l[3]);
    EXPECT_EQ(estados, (std::vector<std::string>{"EstadoBriefing", "EstadoJuego", "EstadoInventario", "EstadoJuego"}))
        << informe;
    EXPECT_EQ(ordenes, (std::vector<std::string>{"343", "97"})) << informe;
}

// The keys the demo's key map binds, each in a run of its own: K arms COMANDO's knife (his panel
// shows it marked), C crouches him (order 23) and, pressed again once he is down, stands him up
// (order 24, V_LEVANTATE); M with nobody selected puts the interface in its map mode and takes it
// out again.
TEST_F(InventarioTeclasLinea, LasTeclasDelMapeadoHacenSusAcciones) {
    {
        const ResultadoProceso r = Corre("TICK 5\nELEMENTO CARACOMANDO\nTICK 10\nTECLA K\n", 20, {"-Informe", "k.txt"});
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir_ / "k.txt");
        bool armado = false;
        for (const auto& l : LineasInforme(informe, "PANEL", 1, "COMANDO"))
            for (const std::string& w : l) armado = armado || w.rfind("CUCHILLO:1,0,1,", 0) == 0;
        EXPECT_TRUE(armado) << informe;
    }
    {
        const ResultadoProceso r =
            Corre("TICK 5\nELEMENTO CARACOMANDO\nTICK 10\nTECLA C\nTICK 60\nTECLA C\n", 80, {"-Informe", "c.txt"});
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir_ / "c.txt");
        std::vector<std::string> ordenes;
        for (const auto& l : LineasDeInventarioTeclas(informe, "ORDEN"))
            if (l.size() == 4 && l[2] == "COMANDO") ordenes.push_back(l[3]);
        EXPECT_EQ(ordenes, (std::vector<std::string>{"23", "24"})) << informe;
    }
    {
        const ResultadoProceso r = Corre("TICK 5\nTECLA M\nTICK 10\nTECLA M\n", 20, {"-Informe", "m.txt"});
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir_ / "m.txt");
        std::vector<std::string> modos;
        for (const auto& l : LineasDeInventarioTeclas(informe, "MODO"))
            if (l.size() == 3) modos.push_back(l[2]);
        EXPECT_EQ(modos, (std::vector<std::string>{"2", "0"})) << informe;
        EXPECT_TRUE(LineasDeInventarioTeclas(informe, "ACTIVO").empty()) << "nobody was selected\n" << informe;
    }
}
