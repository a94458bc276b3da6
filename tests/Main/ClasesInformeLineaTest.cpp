// The report's class census: a short headless demo run writes one CLASE line for each registered
// class it makes, the first time it makes it.
#include "Juego/Registros/RegistrosClases.h"

#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

TEST(ClasesInformeLinea, CadaClaseHechaUnaVezConSuRegistro) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Invisible", "-Warp", "PUERTO", "-Ticks", "20", "-Informe", "i.txt"}, dir.Ruta(),
                       entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");

    const std::vector<std::string> registradas = ListaClasesRegistradas();
    const std::set<std::string> todas(registradas.begin(), registradas.end());
    std::vector<std::string> clases;
    size_t lineaMision = 0, lineaComando = 0, n = 0;
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l); n++) {
        if (l.rfind("MISION ", 0) == 0 && !lineaMision) lineaMision = n;
        if (l.rfind("CLASE ", 0) != 0) continue;
        const std::string clase = l.substr(6);
        SCOPED_TRACE(l);
        EXPECT_TRUE(todas.count(clase)) << "not a registered class";
        EXPECT_EQ(std::count(clases.begin(), clases.end(), clase), 0) << "reported twice";
        if (clase == "Compor ComporUsuario") lineaComando = n;
        clases.push_back(clase);
    }
    // What the quay surely makes: the commando's behaviour, his motor and his user actions, the
    // soldiers' behaviour and senses, the selection volumes and collision shapes.
    const char* seguras[] = {"Compor ComporUsuario",
                             "Motores MotorPeaton",
                             "AU AUAcuchillar",
                             "Compor ComporAlemanScript",
                             "VistaTriangular VistaTriangular",
                             "Formas Cilindro"};
    for (const char* s : seguras)
        EXPECT_NE(std::find(clases.begin(), clases.end(), s), clases.end()) << s << "\n" << informe;
    // Reported as the mission loads, before its MISION line.
    ASSERT_GT(lineaMision, 0u) << informe;
    EXPECT_LT(lineaComando, lineaMision);
}
