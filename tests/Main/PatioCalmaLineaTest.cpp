// The barracks yard at ease (DATA/PRUEBAS/PATIO_CALMA.TXT): the sleeper asleep from his first tick,
// the smoker fetching the packet before him and smoking it later, the soldier knocked out at 600
// whom the gate's guard frees, who says so and searches the yard's points, and the body of the smoker
// killed at 1200, which wakes the sleeper (whose run to the noise, on the spot where the smoker still
// falls, is refused), over which a soldier raises the alarm, and which PAT1 finds on its round
// through the yard; two runs write the same trace; the patrol walks its round as one column, the
// body's sighting included, and takes it up again after the body.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
            {"-Warp", "ANDEN", "-Pasos", "DATA/PRUEBAS/PATIO_CALMA.TXT", "-TrazaMision", traza, "-Ticks", "2400"},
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
    // The sniper stands at his post in the yard's corner from the first tick.
    const auto francotirador = SoldadoPatioCalma(t, "FRANCOTIRADOR1");
    ASSERT_FALSE(francotirador.empty()) << t;
    EXPECT_EQ(francotirador[0].tick, 1);

    // The smoker walks to the packet (88), waits (89) and picks it up (90), in that order; his idle
    // event later has him smoke it (91), which no other soldier's claim or his own packet's sighting
    // holds up.
    std::vector<int> fases;
    for (const FilaPatioCalma& f : SoldadoPatioCalma(t, "SOLDADO5"))
        if (f.modo == 2 && f.accion == 27 && (fases.empty() || fases.back() != f.fase)) fases.push_back(f.fase);
    EXPECT_EQ(fases, (std::vector<int>{88, 89, 90, 91})) << t;
    // The packet is claimed: no other soldier walks to it while the smoker lives (he is killed at
    // 1200; his packet, lying by the body, is then anybody's).
    for (const char* otro : {"SOLDADO3", "SOLDADO4", "DORMILON1"})
        for (const FilaPatioCalma& f : SoldadoPatioCalma(t, otro)) {
            EXPECT_FALSE(f.tick < 1200 && f.modo == 2 && f.accion == 27) << otro << " at " << f.tick;
        }

    // A comrade who sees him lying frees him (action 4: the run 22, the freeing 23); SOLDADO3, the
    // guard at his side, leaves his post for it.
    int64_t acude = -1, libera = -1;
    for (const char* otro : {"SOLDADO3", "SOLDADO5", "DORMILON1", "GRANADERO1"})
        for (const FilaPatioCalma& f : SoldadoPatioCalma(t, otro)) {
            if (f.modo == 2 && f.accion == 4 && f.fase == 22 && acude < 0) acude = f.tick;
            if (f.modo == 2 && f.accion == 4 && f.fase == 23 && libera < 0) libera = f.tick;
        }
    EXPECT_GT(acude, 601) << t;
    EXPECT_GT(libera, acude);
    std::vector<int> liberaSoldado3;
    for (const FilaPatioCalma& f : SoldadoPatioCalma(t, "SOLDADO3"))
        if (f.tick > 601 && f.modo == 2 && f.accion == 4 && (liberaSoldado3.empty() || liberaSoldado3.back() != f.fase))
            liberaSoldado3.push_back(f.fase);
    EXPECT_EQ(liberaSoldado3, (std::vector<int>{22, 23})) << t;

    // Knocked out at 600 for 400 ticks (message 146): mode 9 from 600 until the comrade frees him, his
    // voice AL03 as he gets up before his 400 ticks are over, then the search of the yard's points
    // (action 31, the run 103 and the look round 104).
    const auto soldado4 = SoldadoPatioCalma(t, "SOLDADO4");
    const int64_t voz = PrimeraPatioCalma(t, "VOZ", "SOLDADO4", "AL03");
    bool atontado = false, busca = false;
    int64_t primerAtontado = -1;
    for (const FilaPatioCalma& f : soldado4) {
        if (f.modo == 9 && primerAtontado < 0) primerAtontado = f.tick;
        atontado = atontado || f.modo == 9;
        if (f.tick > 601 && f.tick < voz) {
            EXPECT_EQ(f.modo, 9) << "down until he is freed, at " << f.tick;
        }
        busca = busca || (f.modo == 2 && f.accion == 31 && f.fase == 103);
    }
    EXPECT_TRUE(atontado) << t;
    EXPECT_EQ(primerAtontado, 601) << "the message of tick 600 shows after that tick";
    // A SOLDADO line shows a tick's change after that tick; the voice is heard within it.
    EXPECT_GE(voz, libera - 1) << "freed, he gets up";
    EXPECT_LT(voz, 1000) << "before the message's 400 ticks are over";
    EXPECT_TRUE(busca) << t;
    for (const FilaPatioCalma& f : soldado4) {
        if (f.modo == 2 && f.accion == 31) {
            EXPECT_GT(f.tick, voz) << "the search follows the getting up";
        }
    }

    // Killed at 1200: the death's noise wakes the sleeper (107); his run to it is refused at once, as
    // the smoker still falls on that spot (a path may not end inside another character), so the action
    // ends and starts again (105); a soldier finds the body (action 6) and, having looked at it,
    // shouts the alarm over it: AL02, the alarm zone of radius 800 at the body and its noise.
    std::vector<int> despierta;
    for (const FilaPatioCalma& f : dormilon) {
        if (f.tick <= 1200) continue;
        if (f.modo != 2 || f.accion != 32) break;
        if (despierta.empty() || despierta.back() != f.fase) despierta.push_back(f.fase);
    }
    ASSERT_GE(despierta.size(), 2u) << t;
    EXPECT_EQ(std::vector<int>(despierta.begin(), despierta.begin() + 2), (std::vector<int>{107, 105})) << t;
    bool cadaver = false;
    for (const char* otro : {"SOLDADO3", "SOLDADO4", "DORMILON1", "GRANADERO1"})
        for (const FilaPatioCalma& f : SoldadoPatioCalma(t, otro))
            cadaver = cadaver || (f.tick > 1200 && f.modo == 2 && f.accion == 6);
    EXPECT_TRUE(cadaver) << t;
    int64_t alarma = -1, al02 = -1;
    std::string quienGrita;
    std::istringstream in(t);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        int64_t tick = 0;
        std::string que, a, b, c, d;
        if (!(w >> tick >> que >> a >> b)) continue;
        if (que == "VOZ" && b == "AL02" && al02 < 0) al02 = tick, quienGrita = a;
        if (que == "ALARMA" && alarma < 0 && w >> c >> d) {
            alarma = tick;
            EXPECT_EQ(c, "PUERTO3");
            EXPECT_EQ(d, "800.0");
        }
    }
    EXPECT_GT(al02, 1200) << t;
    EXPECT_GE(alarma, al02);
    EXPECT_EQ(PrimeraPatioCalma(t, "RUIDO", "ALAR", quienGrita), al02);

    // PAT1's round goes down from the harbour's platform into the yard and back: after the death
    // the patrol finds the body and goes through its corpse states (11, 12, 13), in that order, then
    // regroups (8) and takes up its round again (a route step, 42): the rear soldier whose place
    // lies on his sergeant does not keep it waiting.
    std::vector<int> cadaverPatrulla;
    int64_t finCadaver = -1, vuelveARonda = -1;
    std::istringstream patrulla(t);
    for (std::string l; std::getline(patrulla, l);) {
        std::istringstream w(l);
        int64_t tick = 0;
        std::string que, quien;
        int estado = 0;
        if (!(w >> tick >> que >> quien >> estado) || que != "PATRULLA" || quien != "PAT1" || tick <= 1200) continue;
        if (estado == 13 && finCadaver < 0) finCadaver = tick;
        if (estado == 42 && finCadaver >= 0 && vuelveARonda < 0) vuelveARonda = tick;
        if (estado >= 11 && estado <= 13 &&
            std::find(cadaverPatrulla.begin(), cadaverPatrulla.end(), estado) == cadaverPatrulla.end())
            cadaverPatrulla.push_back(estado);
    }
    EXPECT_EQ(cadaverPatrulla, (std::vector<int>{11, 12, 13})) << t;
    EXPECT_GT(vuelveARonda, finCadaver) << "back on its round after the body\n" << t;
    // The column walks together over the whole run: at each of its places in the trace every soldier
    // keeps within 125 units of his sergeant (the last one may wait his turn at a passage). Between the platform
    // (height 140) and the yard the way goes through the platform's passage or the yard's east gate, each of which
    // carries a walker at once: it is measured to the transfer and on from its far end.
    struct PasoPatio {
        double desde[2], hasta[2];
    };
    const PasoPatio bajada{{406, 170}, {575, 75}}, subida{{607, 75}, {385, 170}};
    const auto camino = [&](const std::vector<std::string>& q, const std::vector<std::string>& s) {
        const double a[2] = {std::stod(q[3]), std::stod(q[4])}, b[2] = {std::stod(s[3]), std::stod(s[4])};
        const double za = std::stod(q[5]), zb = std::stod(s[5]);
        if (za == zb) return std::hypot(a[0] - b[0], a[1] - b[1]);
        const PasoPatio& p = za > zb ? bajada : subida;
        return std::hypot(a[0] - p.desde[0], a[1] - p.desde[1]) + std::hypot(p.hasta[0] - b[0], p.hasta[1] - b[1]);
    };
    std::map<std::string, std::vector<std::string>> sitio;
    int vistos = 0, entrePisos = 0;
    std::istringstream ronda(t);
    for (std::string l; std::getline(ronda, l);) {
        std::istringstream w(l);
        std::vector<std::string> p;
        for (std::string x; w >> x;) p.push_back(x);
        if (p.size() != 6 || p[1] != "POS" || p[2].rfind("PAT1_", 0) != 0) continue;
        sitio[p[2]] = p;
        if (p[2] != "PAT1_1_1" || sitio.size() != 5) continue;
        const auto& s = sitio["PAT1_S"];
        bool juntos = true;
        for (const auto& [quien, q] : sitio) juntos = juntos && q[0] == p[0];
        if (!juntos) continue;
        vistos++;
        for (const auto& [quien, q] : sitio) {
            entrePisos += q[5] != s[5];
            EXPECT_LE(camino(q, s), 125.0) << quien << " at " << p[0];
        }
    }
    EXPECT_GT(entrePisos, 0) << "the column seen on its way between the platform and the yard\n" << t;
    EXPECT_GT(vistos, 40) << t;

    // Its round took it into the yard before: the sergeant walks PUERTO3's floor (height 0), off the
    // platform (140).
    bool enPatio = false;
    for (const auto& p : LineasInforme(t, "", 2, "PAT1_S"))
        enPatio = enPatio || (p[1] == "POS" && p.size() == 6 && p[5] == "0.0" && std::stoll(p[0]) < 1200);
    EXPECT_TRUE(enPatio) << t;
}
