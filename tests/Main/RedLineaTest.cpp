// The network start of the command line, as a process: hosting goes on to the menus, a
// contradictory or incomplete line shows the connection error and the program exits.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

TEST(RedLinea, HospedaOFallaConElErrorDeConexion) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    struct {
        std::vector<std::string> linea;
        bool arranca;
    } casos[] = {
        {{"-playername", "Jugador", "-host"}, true},
        {{"-playername", "NADIE", "-host"}, true},
        {{"-playername", "Jugador", "-ip", "127.0.0.1", "-host"}, false},
        {{"-playername", "Jugador"}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea.size());
        ResultadoProceso r = EjecutaHastaListo(c.linea, dir.Ruta(), EntornoJuego(dir), 1);
        if (c.arranca) {
            EXPECT_EQ(r.codigo, 0) << r.salida;
            EXPECT_NE(r.salida.find(kLineaListo), std::string::npos) << r.salida;
        } else {
            EXPECT_NE(r.codigo, 0) << r.salida;
            EXPECT_EQ(r.salida.find(kLineaListo), std::string::npos) << r.salida;
            EXPECT_NE(r.salida.find("No se pudo establecer la conexi"), std::string::npos) << r.salida;
            EXPECT_NE(r.salida.find("start-up failed at network start"), std::string::npos) << r.salida;
        }
    }
}
