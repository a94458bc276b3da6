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

// The runner's census file: each run adds its classes at the end, with or without a report of its
// own, and a file that cannot be written stops the run before it starts.
TEST(ClasesInformeLinea, ElFicheroDelCensoSumaLasClasesDeCadaEjecucion) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "c.txt", "previa\n"));
    entorno["KSTV2_CENSO"] = dir / "c.txt";
    const std::vector<std::string> args = {"-Invisible", "-Warp", "PUERTO", "-Ticks", "20"};
    std::vector<std::string> conInforme = args;
    conInforme.insert(conInforme.end(), {"-Informe", "i.txt"});
    ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, conInforme, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;

    const auto clases = [](const std::string& texto) {
        std::vector<std::string> v;
        std::istringstream in(texto);
        for (std::string l; std::getline(in, l);)
            if (l.rfind("CLASE ", 0) == 0) v.push_back(l);
        return v;
    };
    const std::vector<std::string> informe = clases(LeeFichero(dir / "i.txt"));
    ASSERT_FALSE(informe.empty());
    std::vector<std::string> doble = informe;
    doble.insert(doble.end(), informe.begin(), informe.end());
    const std::string censo = LeeFichero(dir / "c.txt");
    EXPECT_EQ(censo.rfind("previa\n", 0), 0u);
    EXPECT_EQ(clases(censo), doble);

    entorno["KSTV2_CENSO"] = dir / "no/hay/c.txt";
    r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_NE(r.codigo, 0);
    EXPECT_NE(r.salida.find("no/hay/c.txt: cannot be written"), std::string::npos) << r.salida;
}
