// The harbour headless: COMANDO, selected on the platform, walks down the stairs into the barracks
// yard; the main viewer follows him there and the yard is marked for 50 ticks, its enemies outlined
// red in the capture while the mark lasts, also in a game saved then and loaded.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRojoMarca = 0xCE0000; // (200, 0, 0) in 5:6:5

// The pixels of the patrol's members in the report's BICHO lines.
std::vector<std::pair<int32_t, int32_t>> PixelesPatrulla(const std::string& informe) {
    std::vector<std::pair<int32_t, int32_t>> r;
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::istringstream p(l);
        std::string que, token, esc, campo;
        if (!(p >> que >> token >> esc) || que != "BICHO" || token.rfind("PAT1", 0) != 0) continue;
        std::vector<std::string> resto;
        while (p >> campo) resto.push_back(campo);
        if (resto.size() >= 2) r.emplace_back(std::stoi(resto[resto.size() - 2]), std::stoi(resto.back()));
    }
    return r;
}

// How many pixels of the mark's red lie around each of those points.
std::vector<int32_t> RojoAlrededor(const std::vector<uint32_t>& foto,
                                   const std::vector<std::pair<int32_t, int32_t>>& en) {
    std::vector<int32_t> n;
    for (const auto& [px, py] : en) {
        int32_t k = 0;
        for (int32_t y = std::max(py - 40, 0); y < std::min(py + 20, 480); y++)
            for (int32_t x = std::max(px - 15, 0); x < std::min(px + 15, 640); x++)
                if (foto[size_t(y) * 640 + size_t(x)] == kRojoMarca) k++;
        n.push_back(k);
    }
    return n;
}

class EscenarioMarcadoLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        ASSERT_TRUE(EscribeFichero(dir / "p.pas", "2 TELEPORTA COMANDO 380 170 140 PUERTO1 0\n"));
        ASSERT_TRUE(EscribeFichero(dir / "p.ord", "10 COMANDO 20 0 PUERTO3 560 75 0\n"));
        ASSERT_TRUE(EscribeFichero(dir / "e.txt", "TICK 5\nELEMENTO CARACOMANDO\nTICK 20\nPIXEL 520 470\n"));
        ASSERT_TRUE(EscribeFichero(dir / "m.txt", "PIXEL 520 470\n"));
    }
    void Corre(std::vector<std::string> args) {
        args.insert(args.begin(), "-Invisible");
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
    }
    std::vector<uint32_t> Foto(const char* nombre) { return PixelsCapturaBmp(LeeFichero(dir / nombre), 640, 480); }
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
};

TEST_F(EscenarioMarcadoLinea, ElPatioMarcadoResaltaASusEnemigosCincuentaTicks) {
    const std::vector<std::string> guion = {"-Warp",    "PUERTO", "-Pasos",   "p.pas",
                                            "-Ordenes", "p.ord",  "-Entrada", "e.txt"};
    auto con = [&guion](std::vector<std::string> mas) {
        mas.insert(mas.begin(), guion.begin(), guion.end());
        return mas;
    };
    Corre(con({"-Ticks", "30", "-Informe", "a.txt", "-Captura", "a.bmp", "-GrabaPartida", "m.sav"}));
    Corre(con({"-Ticks", "80", "-Informe", "c.txt", "-Captura", "c.bmp"}));
    Corre({"-CargaPartida", "m.sav", "-Entrada", "m.txt", "-Ticks", "0", "-Captura", "b.bmp"});
    const std::string a = LeeFichero(dir / "a.txt"), c = LeeFichero(dir / "c.txt");
    // The main viewer went down with him: the patrol in the yard stands in its picture.
    EXPECT_NE(a.find("BICHO COMANDO PUERTO3 "), std::string::npos) << a;
    const auto patrulla = PixelesPatrulla(a), despues = PixelesPatrulla(c);
    ASSERT_EQ(patrulla.size(), 5u) << a;
    ASSERT_EQ(despues.size(), 5u) << c;
    for (const auto& p : patrulla) {
        EXPECT_GE(p.first, 0);
        EXPECT_GE(p.second, 0);
    }
    const std::vector<uint32_t> fotoA = Foto("a.bmp"), fotoB = Foto("b.bmp"), fotoC = Foto("c.bmp");
    ASSERT_FALSE(fotoA.empty());
    ASSERT_FALSE(fotoB.empty());
    ASSERT_FALSE(fotoC.empty());
    // Twenty ticks into the mark every member is outlined; the loaded game shows the same outlines.
    const std::vector<int32_t> marcados = RojoAlrededor(fotoA, patrulla);
    for (int32_t n : marcados) EXPECT_GT(n, 10);
    EXPECT_EQ(RojoAlrededor(fotoB, patrulla), marcados);
    // The mark has run out by tick 80: none is outlined.
    for (int32_t n : RojoAlrededor(fotoC, despues)) EXPECT_EQ(n, 0);
}

} // namespace
