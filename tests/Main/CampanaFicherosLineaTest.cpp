// A campaign list naming a mission whose file is missing, as the program runs it from its start:
// the campaign screen lists that entry dimmed with the reason and starts nothing from it, and the
// rest of the list still starts.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The report's MISION and ESTADO lines without their frames.
std::vector<std::string> LineasMisionEstado(const std::string& informe) {
    std::vector<std::string> r;
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string clase, frame, resto;
        w >> clase >> frame;
        if (clase != "MISION" && clase != "ESTADO") continue;
        std::getline(w, resto);
        r.push_back(clase + resto);
    }
    return r;
}

// The rightmost column of a 24-bit BMP's box [x0, x1) x [y0, y1) holding a pixel whose channels
// differ from those of the pixel at (xf, yf) by more than 60 in all; -1 when none or not such a file.
int32_t UltimaColumnaTinta(const std::string& d, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t xf,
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
    int32_t ultima = -1;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            if (std::abs(suma(x, y) - fondo) > 60 && x > ultima) ultima = x;
    return ultima;
}

} // namespace

// PUENTE's mission file removed: its row (the second) says why on the campaign screen and Enter on
// it starts nothing; the harbour above it starts as ever. The screen is taken with Print Screen
// while the row is selected; the same run with every file in place shows the row without a reason.
TEST(CampanaFicherosLinea, UnaMisionSinFicheroSeMuestraDeshabilitadaYLasDemasEmpiezan) {
    int32_t columnas[2] = {-1, -1};
    for (int falta = 1; falta >= 0; --falta) {
        // With its file in place the bridge, open ahead, would start its preview: no Enter on it.
        const std::string entrada = std::string("ESPERA PantallaVideo\nTECLA ESCAPE\nESPERA PantallaPrincipal\n"
                                                "FRAMES 3\nTECLA ENTER\nESPERA PantallaJugadores\nTECLA ENTER\n"
                                                "ESPERA PantallaCampana\nTECLA DOWN\n") +
                                    (falta ? "TECLA ENTER\n" : "") +
                                    "FRAMES 10\nTECLA 0x2C\nFRAMES 3\nTECLA UP\nTECLA ENTER\n"
                                    "ESPERA EstadoBriefing\nFIN\n";
        SCOPED_TRACE(falta ? "PUENTE.MIS missing" : "every file in place");
        DirTemporal dir;
        std::map<std::string, std::string> entorno;
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        if (falta) {
            ASSERT_TRUE(std::filesystem::remove(dir / "DATA/MISIONES/PUENTE/PUENTE.MIS"));
        }
        ASSERT_TRUE(EscribeFichero(dir / "f.ent", entrada));
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Entrada", "f.ent", "-Informe", "r"}, dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string aviso =
            "kstv2: campaign mission PUENTE: the mission file DATA\\MISIONES\\PUENTE\\PUENTE.MIS is missing";
        EXPECT_EQ(r.salida.find(aviso) != std::string::npos, falta == 1) << r.salida;
        const std::vector<std::string> lineas = LineasMisionEstado(LeeFichero(dir / "r"));
        if (falta) {
            // Enter on the missing mission started nothing: the first mission named is the harbour.
            const std::vector<std::string> esperadas = {"ESTADO EstadoMenuPrincipal", "MISION PUERTO PUERTO",
                                                        "ESTADO EstadoBriefing"};
            EXPECT_EQ(lineas, esperadas);
        }
        // The second row inside the list's box (x 20 to 580; the screen is 640 x 480 here), against
        // the list's empty background below the rows.
        columnas[falta] =
            UltimaColumnaTinta(LeeFichero(dir / "OUTPUT/CAPTURAS/CP000001.BMP"), 20, 84, 578, 96, 300, 200);
    }
    ASSERT_GT(columnas[0], 0);
    EXPECT_GT(columnas[1], columnas[0] + 150) << "the reason is not drawn after the title";
}
