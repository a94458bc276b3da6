// The stable mission CUADRA played headless with its rides file: COMANDO rides the horse and ESPIA
// the elephant, both get off, and COMANDO drives the Tiger along the row of tanks of every kind; a
// game saved half way through the ride plays on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using Lineas = std::vector<std::vector<std::string>>;

const std::vector<std::string> kPaseosCuadra = {"-Warp", "CUADRA", "-Mensajes", "DATA/PRUEBAS/CUADRA.MSJ"};

std::vector<std::string> ConCuadra(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The words of TOKEN's BICHO line (BICHO token scenario x y z heading ...), or none.
std::vector<std::string> LineaBichoCuadra(const std::string& informe, const std::string& token) {
    const Lineas l = LineasInforme(informe, "BICHO", 1, token);
    return l.empty() ? std::vector<std::string>{} : l.back();
}

} // namespace

// Report words: BICHO token scenario x y z heading life side container ...; VEHICULO token scenario
// x y z motorstate engine driver occupants history. Trace words: tick token scenario x y z ...
TEST(CuadraLinea, MonturasYTanquesDeCadaClase) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r = EjecutaJuegoInvisible(
        ConCuadra(kPaseosCuadra, {"-Ticks", "400", "-Informe", "i.txt", "-Traza", "t.txt", "-GrabaPartida", "a.sav"}),
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");
    for (const char* clase :
         {"Compor ComporCaballo", "Compor ComporElefante", "Motores MotorAnimal", "Animadores AnimadorAnimalCaballo",
          "Animadores AnimadorAnimalElefante", "Modelos3d CABALLO", "Modelos3d ELEFANTE", "Modelos3d TIGER",
          "Modelos3d T18", "Modelos3d SDK", "Modelos3d TANKE97", "Modelos3d ANFIBIO", "Modelos3d CAMION_JAPO"})
        EXPECT_NE(informe.find(std::string("CLASE ") + clase + "\n"), std::string::npos) << clase;
    // No tank kind misses the nodes its binder looks for.
    EXPECT_EQ(r.salida.find("lacks"), std::string::npos) << r.salida;

    // COMANDO sits 40 up on the horse and is carried east while the key is held, not before nor after.
    const Lineas comando = LineasTraza(LeeFichero(dir / "t.txt"), "COMANDO");
    ASSERT_EQ(comando.size(), 400u);
    auto x = [&](size_t tick) { return std::stof(comando[tick - 1][3]); };
    EXPECT_EQ(comando[29][5], "40.00");
    EXPECT_FLOAT_EQ(x(20), 560.0f);
    EXPECT_GT(x(85) - x(30), 150.0f);
    EXPECT_NEAR(x(110), x(100), 0.1f);

    // The horse stands where it was ridden to; the elephant has turned left and stopped.
    const auto caballo = LineaBichoCuadra(informe, "CABALLO1"), elefante = LineaBichoCuadra(informe, "ELEFANTE1");
    ASSERT_FALSE(caballo.empty());
    ASSERT_FALSE(elefante.empty());
    EXPECT_NEAR(std::stof(caballo[3]), x(110), 0.01f);
    EXPECT_GT(std::stof(elefante[4]), 650.0f);
    EXPECT_NE(elefante[6], "0");
    // Both riders are off: ESPIA on foot, COMANDO in the Tiger, which he has driven east.
    EXPECT_EQ(LineaBichoCuadra(informe, "ESPIA")[9], "-");
    EXPECT_EQ(LineaBichoCuadra(informe, "COMANDO")[9], "TIGER1");
    const Lineas tigre = LineasInforme(informe, "VEHICULO", 1, "TIGER1");
    ASSERT_EQ(tigre.size(), 1u);
    EXPECT_GT(std::stof(tigre[0][3]), 590.0f);
    // Saving at the end leaves the driver at his controls.
    EXPECT_EQ(tigre[0][8], "COMANDO");
    // The tanks ahead of it are shunted along the row; the last one stays.
    EXPECT_GT(std::stof(LineaBichoCuadra(informe, "T18_1")[3]), 600.0f);
    EXPECT_FLOAT_EQ(std::stof(LineaBichoCuadra(informe, "ANFIBIO1")[3]), 850.0f);

    // Saved half way through the ride, the game plays on to the same end.
    ASSERT_EQ(EjecutaJuegoInvisible(ConCuadra(kPaseosCuadra, {"-Ticks", "50", "-GrabaPartida", "m.sav"}), dir.Ruta(),
                                    entorno, 0, 15, 300)
                  .codigo,
              0);
    const ResultadoProceso c = EjecutaJuegoInvisible(
        {"-CargaPartida", "m.sav", "-Mensajes", "DATA/PRUEBAS/CUADRA.MSJ", "-Ticks", "350", "-GrabaPartida", "b.sav"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(c.codigo, 0) << c.salida;
    const std::string a = LeeFichero(dir / "a.sav");
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == LeeFichero(dir / "b.sav"));
}
