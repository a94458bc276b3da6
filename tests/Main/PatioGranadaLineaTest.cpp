// The barracks yard's grenadier (DATA/PRUEBAS/PATIO_GRANADA.TXT): asked for a grenade at a point in
// the open, he throws it from where he stands; asked again from a throwing point, he runs there and
// throws his last one; each grenade goes off ten ticks after its throw.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "T SOLDADO TOKEN mode action phase ..." of one soldier, in order.
struct FilaGranadero {
    int64_t tick;
    int modo, accion, fase;
};

std::vector<FilaGranadero> FilasGranadero(const std::string& traza) {
    std::vector<FilaGranadero> r;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        FilaGranadero f{};
        std::string clase, quien;
        if (w >> f.tick >> clase >> quien && clase == "SOLDADO" && quien == "GRANADERO1" &&
            w >> f.modo >> f.accion >> f.fase)
            r.push_back(f);
    }
    return r;
}

// The ticks of the lines "T WHAT GRANADERO1 CODE" (VOZ) or "T WHAT CODE GRANADERO1" (RUIDO).
std::vector<int64_t> TicksGranadero(const std::string& traza, const std::string& que, const std::string& codigo) {
    std::vector<int64_t> r;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        int64_t tick = 0;
        std::string a, b, c;
        if (!(w >> tick >> a >> b >> c) || a != que) continue;
        if ((que == "VOZ" && b == "GRANADERO1" && c == codigo) || (que == "RUIDO" && b == codigo && c == "GRANADERO1"))
            r.push_back(tick);
    }
    return r;
}

// The state's "GRANADA countdown" and "EXPLOSION kind ..." lines.
std::vector<std::string> PendientesGranada(const std::string& estado) {
    std::vector<std::string> r;
    std::istringstream in(estado);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("GRANADA ", 0) == 0 || l.rfind("EXPLOSION ", 0) == 0) r.push_back(l);
    return r;
}

} // namespace

TEST(PatioGranadaLinea, ElGranaderoLanzaAUnPuntoYDesdeUnPuntoDeLanzamiento) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    auto corre = [&](int ticks, const std::string& traza, const std::string& estado) {
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO,
                           {"-Warp", "PUERTO", "-Pasos", "DATA/PRUEBAS/PATIO_GRANADA.TXT", "-TrazaMision", traza,
                            "-Ticks", std::to_string(ticks), "-Estado", estado},
                           dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    };
    corre(600, "t.txt", "e.txt");
    const std::string t = LeeFichero(dir / "t.txt");
    const std::vector<FilaGranadero> filas = FilasGranadero(t);

    // The request at 100: the throw at the point there and then (action 10, phase 44), his voice
    // as it starts, then back to his routine.
    size_t i = 0;
    while (i < filas.size() && filas[i].tick <= 100) i++;
    ASSERT_LT(i + 1, filas.size()) << t;
    EXPECT_EQ(filas[i].tick, 101);
    EXPECT_EQ(filas[i].modo, 2);
    EXPECT_EQ(filas[i].accion, 10);
    EXPECT_EQ(filas[i].fase, 44);
    ASSERT_NE(filas[i + 1].modo, 2) << t;
    const int64_t lanzado = filas[i + 1].tick;
    EXPECT_LT(lanzado, 300);

    // The request at 300: the run to the throwing point (47), the throw (48), and with his last
    // grenade gone the action ends without its pause (no 49).
    std::vector<int> fases;
    int64_t fin11 = -1;
    for (const FilaGranadero& f : filas) {
        if (f.tick <= 300) continue;
        if (f.modo == 2 && f.accion == 11) {
            if (fases.empty() || fases.back() != f.fase) fases.push_back(f.fase);
        } else if (!fases.empty() && fin11 < 0) {
            fin11 = f.tick;
        }
    }
    EXPECT_EQ(fases, (std::vector<int>{47, 48})) << t;
    ASSERT_GT(fin11, 300) << t;

    // One voice per throw; each grenade goes off some ten ticks after its throw (its noise).
    const std::vector<int64_t> voces = TicksGranadero(t, "VOZ", "AL07");
    ASSERT_EQ(voces.size(), 2u) << t;
    EXPECT_EQ(voces[0], 100);
    EXPECT_GT(voces[1], 300);
    const std::vector<int64_t> ruidos = TicksGranadero(t, "RUIDO", "EXPL");
    ASSERT_EQ(ruidos.size(), 2u) << t;
    EXPECT_GE(ruidos[0], lanzado + 8);
    EXPECT_LE(ruidos[0], lanzado + 10);
    EXPECT_GE(ruidos[1], fin11 + 8);
    EXPECT_LE(ruidos[1], fin11 + 10);
    // Nothing is left pending at the end.
    EXPECT_TRUE(PendientesGranada(LeeFichero(dir / "e.txt")).empty());

    // The first throw's grenade waits in the world ten ticks, then is an explosion of the grenade's kind.
    corre(int(lanzado), "t2.txt", "e2.txt");
    EXPECT_EQ(PendientesGranada(LeeFichero(dir / "e2.txt")), (std::vector<std::string>{"GRANADA 10"}));
    corre(int(lanzado) + 10, "t3.txt", "e3.txt");
    const std::vector<std::string> luego = PendientesGranada(LeeFichero(dir / "e3.txt"));
    ASSERT_EQ(luego.size(), 1u);
    EXPECT_EQ(luego[0].rfind("EXPLOSION 4 ", 0), 0u) << luego[0];
}
