// The barracks yard at ease (DATA/PRUEBAS/PATIO_CALMA.TXT): the sleeper asleep from his first tick,
// the smoker fetching the packet before him, the soldier knocked out at 600 who comes to himself,
// says so and searches the yard's points; two runs write the same trace.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "T SOLDADO TOKEN mode action phase instruction alerted" of one soldier, in order.
struct FilaPatioCalma {
    int64_t tick;
    int modo, accion, fase;
};

std::vector<FilaPatioCalma> SoldadoPatioCalma(const std::string& traza, const std::string& token) {
    std::vector<FilaPatioCalma> r;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        FilaPatioCalma f{};
        std::string clase, quien;
        if (w >> f.tick >> clase >> quien && clase == "SOLDADO" && quien == token && w >> f.modo >> f.accion >> f.fase)
            r.push_back(f);
    }
    return r;
}

// The tick of the first line "T WHAT TOKEN CODE", -1 when there is none.
int64_t PrimeraPatioCalma(const std::string& traza, const std::string& que, const std::string& token,
                          const std::string& codigo) {
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        int64_t tick = 0;
        std::string a, b, c;
        if (w >> tick >> a >> b >> c && a == que && b == token && c == codigo) return tick;
    }
    return -1;
}

} // namespace

TEST(PatioCalmaLinea, DormilonFumadorYSoldadoAtontadoQueBusca) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    auto corre = [&](const std::string& traza) {
        const ResultadoProceso r = EjecutaProceso(
            KSTV_BINARIO,
            {"-Warp", "PUERTO", "-Pasos", "DATA/PRUEBAS/PATIO_CALMA.TXT", "-TrazaMision", traza, "-Ticks", "2400"},
            dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / traza);
    };
    const std::string t = corre("a.txt");
    EXPECT_EQ(corre("b.txt"), t) << "two runs, one trace";

    // The sleeper lies in his bed, asleep, from his first tick.
    const auto dormilon = SoldadoPatioCalma(t, "DORMILON1");
    ASSERT_FALSE(dormilon.empty()) << t;
    EXPECT_EQ(dormilon[0].tick, 1);
    EXPECT_EQ(dormilon[0].modo, 2);
    EXPECT_EQ(dormilon[0].accion, 32);
    EXPECT_EQ(dormilon[0].fase, 106);

    // The smoker walks to the packet (88), waits (89) and picks it up (90), in that order.
    std::vector<int> fases;
    for (const FilaPatioCalma& f : SoldadoPatioCalma(t, "SOLDADO5"))
        if (f.modo == 2 && f.accion == 27 && (fases.empty() || fases.back() != f.fase)) fases.push_back(f.fase);
    EXPECT_EQ(fases, (std::vector<int>{88, 89, 90})) << t;

    // Knocked out at 600 for 400 ticks (message 146): mode 9 from 600, his voice AL03 as he gets up once
    // the fall, the 400 ticks and the lying still are over, then the search of the yard's points (action
    // 31, the run 103 and the look round 104).
    const auto soldado4 = SoldadoPatioCalma(t, "SOLDADO4");
    bool atontado = false, busca = false;
    int64_t primerAtontado = -1;
    for (const FilaPatioCalma& f : soldado4) {
        if (f.modo == 9 && primerAtontado < 0) primerAtontado = f.tick;
        atontado = atontado || f.modo == 9;
        if (f.tick > 601 && f.tick <= 1000) {
            EXPECT_EQ(f.modo, 9) << "down until his ticks are over, at " << f.tick;
        }
        busca = busca || (f.modo == 2 && f.accion == 31 && f.fase == 103);
    }
    EXPECT_TRUE(atontado) << t;
    EXPECT_EQ(primerAtontado, 601) << "the message of tick 600 shows after that tick";
    const int64_t voz = PrimeraPatioCalma(t, "VOZ", "SOLDADO4", "AL03");
    EXPECT_GT(voz, 1000) << "the message's 400 ticks, not the push's 100";
    EXPECT_LT(voz, 1100);
    EXPECT_TRUE(busca) << t;
    for (const FilaPatioCalma& f : soldado4) {
        if (f.modo == 2 && f.accion == 31) {
            EXPECT_GT(f.tick, voz) << "the search follows the getting up";
        }
    }
}
