// A mission packed into DATA.PCK with its loose folder gone runs and draws as the loose one.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines of the output that tell of a failure.
std::string LineasError(const std::string& salida) {
    std::string r;
    std::istringstream in(salida);
    for (std::string l; std::getline(in, l);) {
        std::string m = l;
        for (char& c : m) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (m.find("error") != std::string::npos || m.find("cannot") != std::string::npos ||
            m.find("not found") != std::string::npos)
            r += l + "\n";
    }
    return r;
}

} // namespace

TEST(MisionEmpaquetadaLinea, ElPuertoEmpaquetadoSeVeComoSuelto) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const std::vector<std::string> args = {"-Warp", "PUERTO", "-Ticks", "20", "-Captura", "x.bmp"};

    const ResultadoProceso suelto = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(suelto.codigo, 0) << suelto.salida;
    const std::string fotoSuelto = LeeFichero(dir / "x.bmp");
    ASSERT_GT(fotoSuelto.size(), 54u);
    std::filesystem::remove(dir / "x.bmp");

    ASSERT_TRUE(EjecutaDatos({"pck", dir / "DATA", dir / "DATA.PCK"}));
    ASSERT_GT(std::filesystem::remove_all(dir / "DATA/MISIONES/PUERTO"), 0u);
    const ResultadoProceso empaquetado = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(empaquetado.codigo, 0) << empaquetado.salida;
    EXPECT_EQ(LineasError(empaquetado.salida), "") << empaquetado.salida;
    EXPECT_EQ(LineasError(suelto.salida), "") << suelto.salida;
    // Tiles, scenes and every other mission file come out of the archive: the same picture.
    EXPECT_TRUE(LeeFichero(dir / "x.bmp") == fotoSuelto);
}
