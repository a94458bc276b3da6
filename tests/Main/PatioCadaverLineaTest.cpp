// The yard's runs around a body and an alarm, as the soldiers play them: in PATIO_CALMA the killed
// smoker stands on his spot while he falls, so the sleeper's runs to it are refused at once and he
// sleeps again; SOLDADO3 finds the body and shouts the alarm over it, while SOLDADO4's run to that
// spot is refused (SOLDADO3 stands there) and leaves him alerted without a shout, never more than
// three times; in PATIO_ALARMA the sniper answers the alarm's noise from his post and goes back to his
// routine without ever seeing COMANDO, so he does not fire.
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

TEST(PatioCadaverLinea, ElSoldado3HallaElCuerpoYLosDemasNoRepitenSuCarrera) {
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

    // The smoker falls in his dying animation: dead (mode 4) some ticks after the kill.
    int64_t muerto = -1;
    for (const FilaCadaver& f : soldados.at("SOLDADO5"))
        if (f.tick > 1200 && f.modo == 4 && muerto < 0) muerto = f.tick;
    EXPECT_GT(muerto, 1203) << t;

    // The sleeper, woken, runs for the body while it still falls: refused at once (32, then 30 on the
    // next tick), before the body lies dead; then he sleeps again in his bed (106) and shouts nothing.
    const auto& dormilon = soldados.at("DORMILON1");
    int64_t rechazo = -1, duerme = -1;
    for (size_t i = 1; i < dormilon.size(); i++) {
        const FilaCadaver &a = dormilon[i - 1], &b = dormilon[i];
        if (rechazo < 0 && a.tick > 1200 && a.accion == 6 && a.fase == 32 && b.accion == 6 && b.fase == 30 &&
            b.tick == a.tick + 1)
            rechazo = b.tick;
        if (rechazo >= 0 && duerme < 0 && b.modo == 2 && b.accion == 32 && b.fase == 106) duerme = b.tick;
    }
    EXPECT_GT(rechazo, 1200) << t;
    EXPECT_LT(rechazo, muerto) << "refused while the body still stands on its spot";
    EXPECT_GT(duerme, rechazo) << t;

    // SOLDADO3 runs to the body, looks at it (29), is alerted (30) and shouts (31): of the yard's
    // soldiers his AL02 is the first after the death (the patrol's sergeant shouts too, as he sees the
    // smoker fall).
    std::vector<int> soldado3;
    for (const FilaCadaver& f : soldados.at("SOLDADO3"))
        if (f.tick > 1200 && f.modo == 2 && f.accion == 6 && (soldado3.empty() || soldado3.back() != f.fase))
            soldado3.push_back(f.fase);
    EXPECT_EQ(soldado3, (std::vector<int>{32, 29, 30, 31})) << t;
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
    EXPECT_EQ(primero, "SOLDADO3") << t;
    EXPECT_GT(al02, muerto);

    // SOLDADO4 runs for the body too (32) and is alerted at it (30): SOLDADO3's shout is the
    // yard's, and neither he nor the sleeper raises an alarm of his own.
    std::vector<int> soldado4;
    for (const FilaCadaver& f : soldados.at("SOLDADO4"))
        if (f.tick > 1200 && f.modo == 2 && f.accion == 6 && (soldado4.empty() || soldado4.back() != f.fase))
            soldado4.push_back(f.fase);
    EXPECT_EQ(soldado4, (std::vector<int>{32, 30})) << t;
    for (const char* quien : {"SOLDADO4", "DORMILON1"})
        EXPECT_EQ(t.find(std::string(" RUIDO ALAR ") + quien + "\n"), std::string::npos)
            << quien << ": no alarm of his";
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

// Saved at 1340, while SOLDADO3 and SOLDADO4 run for the body, the game loads and runs on to
// SOLDADO3's shout and to the straight run's end bytes.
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
    const std::vector<int64_t> voz = TicksCadaver(LeeFichero(dir / "v.txt"), "VOZ", "SOLDADO3");
    ASSERT_FALSE(voz.empty());
    EXPECT_EQ(voz.front(), 2240);
}
