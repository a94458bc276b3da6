// The yard's runs around a body and an alarm, as the soldiers play them: in PATIO_CALMA the sleeper,
// who ran to the death's noise and stands on the body's spot, finds the body and shouts the alarm
// over it, while the straight runs of SOLDADO3 and SOLDADO4 to that spot are refused (another
// character stands there) and leave them alerted without a shout, never more than three times; in
// PATIO_ALARMA the sniper answers the alarm's noise from his post and goes back to his routine
// without ever seeing COMANDO, so he does not fire.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "T SOLDADO TOKEN mode action phase ..." lines, by soldier, in order.
struct FilaCadaver {
    int64_t tick;
    int modo, accion, fase;
};

std::map<std::string, std::vector<FilaCadaver>> SoldadosCadaver(const std::string& traza) {
    std::map<std::string, std::vector<FilaCadaver>> r;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        FilaCadaver f{};
        std::string clase, quien;
        if (w >> f.tick >> clase >> quien && clase == "SOLDADO" && w >> f.modo >> f.accion >> f.fase)
            r[quien].push_back(f);
    }
    return r;
}

// The ticks of the lines "T WHAT WHO ...".
std::vector<int64_t> TicksCadaver(const std::string& traza, const std::string& que, const std::string& quien) {
    std::vector<int64_t> r;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        int64_t tick = 0;
        std::string a, b;
        if (w >> tick >> a >> b && a == que && b == quien) r.push_back(tick);
    }
    return r;
}

std::string CorreCadaver(const std::string& pasos, const std::string& ticks) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    if (!PreparaJuego(dir, entorno)) return "";
    const ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Warp", "ANDEN", "-Pasos", pasos, "-TrazaMision", "t.txt", "-Ticks", ticks},
                       dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    return LeeFichero(dir / "t.txt");
}

} // namespace

TEST(PatioCadaverLinea, ElDormilonEncimaDelCuerpoLoHallaYLosDemasNoRepitenSuCarrera) {
    const std::string t = CorreCadaver("DATA/PRUEBAS/PATIO_CALMA.TXT", "2400");
    ASSERT_FALSE(t.empty());
    const auto soldados = SoldadosCadaver(t);

    // Each soldier's runs to the body that end in the alert without having looked at it (phase 30
    // straight after the run, 27, 28 or 32, not after the look, 29): at most three.
    for (const auto& [quien, filas] : soldados) {
        int fallidas = 0, previa = -1;
        for (const FilaCadaver& f : filas) {
            const int fase = f.modo == 2 && f.accion == 6 ? f.fase : -1;
            if (fase == 30 && (previa == 27 || previa == 28 || previa == 32)) fallidas++;
            if (fase != -1)
                previa = fase;
            else if (f.modo != 2 || f.accion != 6)
                previa = -1;
        }
        EXPECT_LE(fallidas, 3) << quien << "\n" << t;
    }

    // The sleeper reaches the body at once from where the noise took him, looks at it (29), is
    // alerted (30) and shouts (31): his AL02 is the first after the death.
    std::vector<int> dormilon;
    for (const FilaCadaver& f : soldados.at("DORMILON1"))
        if (f.tick > 1200 && f.modo == 2 && f.accion == 6 && (dormilon.empty() || dormilon.back() != f.fase))
            dormilon.push_back(f.fase);
    EXPECT_EQ(dormilon, (std::vector<int>{32, 29, 30, 31})) << t;
    // The patrol's sergeant, who sees the body on his round, shouts too; of the yard's soldiers the
    // sleeper is the first.
    int64_t al02 = -1;
    std::string primero;
    std::istringstream in(t);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        int64_t tick = 0;
        std::string que, quien, codigo;
        if (w >> tick >> que >> quien >> codigo && que == "VOZ" && codigo == "AL02" && tick > 1200 &&
            quien.rfind("PAT1_", 0) != 0) {
            al02 = tick, primero = quien;
            break;
        }
    }
    EXPECT_EQ(primero, "DORMILON1") << t;
    EXPECT_GT(al02, 1200);

    // SOLDADO3's run is refused at once (32, then 30 on the next tick) and he goes back to his routine;
    // SOLDADO4, refused once, runs again, gets there and looks, and leaves the shout to the sleeper.
    for (const char* quien : {"SOLDADO3", "SOLDADO4"}) {
        SCOPED_TRACE(quien);
        const auto& filas = soldados.at(quien);
        bool rechazada = false;
        for (size_t i = 1; i < filas.size(); i++)
            rechazada =
                rechazada || (filas[i].tick > 1200 && filas[i - 1].accion == 6 && filas[i - 1].fase == 32 &&
                              filas[i].accion == 6 && filas[i].fase == 30 && filas[i].tick == filas[i - 1].tick + 1);
        EXPECT_TRUE(rechazada) << t;
        EXPECT_EQ(t.find(std::string(" RUIDO ALAR ") + quien + "\n"), std::string::npos) << "no alarm of his";
    }
    bool mira = false;
    for (const FilaCadaver& f : soldados.at("SOLDADO4")) mira = mira || (f.modo == 2 && f.accion == 6 && f.fase == 29);
    EXPECT_TRUE(mira) << t;
}

TEST(PatioCadaverLinea, ElFrancotiradorAcudeAlRuidoDeLaAlarmaSinVerAlComando) {
    const std::string t = CorreCadaver("DATA/PRUEBAS/PATIO_ALARMA.TXT", "1200");
    ASSERT_FALSE(t.empty());
    std::vector<int> acciones;
    int64_t vuelve = -1;
    for (const FilaCadaver& f : SoldadosCadaver(t)["FRANCOTIRADOR1"]) {
        if (f.modo == 2 && (acciones.empty() || acciones.back() != f.accion)) acciones.push_back(f.accion);
        if (f.modo == 8 && !acciones.empty() && vuelve < 0) vuelve = f.tick;
    }
    // The alarm's noise (22), then its source (23); back at his post's routine afterwards.
    EXPECT_EQ(acciones, (std::vector<int>{22, 23})) << t;
    EXPECT_GT(vuelve, 106) << t;
    EXPECT_TRUE(TicksCadaver(t, "VE", "FRANCOTIRADOR1").empty()) << t;
    EXPECT_TRUE(TicksCadaver(t, "DISPARO", "FRANCOTIRADOR1").empty()) << t;
}

// Saved at 1340, while the sleeper looks at the body and the others' refused runs are behind them,
// the game loads and runs on to the sleeper's shout and to the straight run's end bytes.
TEST(PatioCadaverLinea, GuardadoJuntoAlCuerpoSigueIgual) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    auto corre = [&](const std::vector<std::string>& args) {
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    };
    corre({"-Warp", "ANDEN", "-Pasos", "DATA/PRUEBAS/PATIO_CALMA.TXT", "-Ticks", "2400", "-GrabaPartida", "a.sav"});
    corre({"-Warp", "ANDEN", "-Pasos", "DATA/PRUEBAS/PATIO_CALMA.TXT", "-Ticks", "1340", "-GrabaPartida", "m.sav"});
    corre({"-CargaPartida", "m.sav", "-Ticks", "1060", "-TrazaMision", "v.txt", "-GrabaPartida", "b.sav"});
    const std::string a = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == LeeFichero(dir / "b.sav")) << "the loaded run ends in the straight run's bytes";
    const std::vector<int64_t> voz = TicksCadaver(LeeFichero(dir / "v.txt"), "VOZ", "DORMILON1");
    ASSERT_FALSE(voz.empty());
    EXPECT_EQ(voz.front(), 2184);
}
