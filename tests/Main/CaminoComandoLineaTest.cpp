// The commando's road on the quay as the program runs the demo headless from an orders file: he
// walks, picks up the first-aid kit, which joins his own, and drops his kit, stabs the soldier,
// climbs the ladder onto the step and back down, and takes the quay door into the store; games
// saved before the stab and on the ladder go on the same way.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Each order is due once the one before has ended (the ticks hold: the run is deterministic).
const char* const kOrdenesCamino = "3 COMANDO 20 0 PUERTO1 70 130 0\n"
                                   "40 COMANDO 44 0 BOTIQUIN1\n"
                                   "85 COMANDO 55 0 BOTIQUIN_COMANDO\n"
                                   "86 COMANDO 19 0 SOLDADO1\n"
                                   "135 COMANDO 63 0 ESCALA_MUELLE\n"
                                   "235 COMANDO 63 0 ESCALA_MUELLE\n"
                                   "320 COMANDO 43 0 PU_MUELLE\n";
// The road starts on the quay by the kit; the quay door is reached from the walk's start, past the
// far bank that would end the mission.
const char* const kPasosCamino = "1 TELEPORTA COMANDO 40 100 0 PUERTO1\n"
                                 "1 TELEPORTA BOTIQUIN1 100 40 0 PUERTO1\n"
                                 "315 TELEPORTA COMANDO 650 150 0 PUERTO1\n";
constexpr int32_t kTicksCamino = 360;
// The tick the stab is ordered on, and one on which he is on the ladder, half way up.
constexpr int32_t kTickCuchillo = 86;
constexpr int32_t kTickEnEscala = 210;

std::vector<std::string> LineasCamino(const std::string& texto) {
    std::vector<std::string> r;
    size_t i = 0;
    while (i < texto.size()) {
        const size_t f = texto.find('\n', i);
        r.push_back(texto.substr(i, f == std::string::npos ? std::string::npos : f - i));
        i = f == std::string::npos ? texto.size() : f + 1;
    }
    return r;
}

uint32_t HexCamino(const std::string& w) { return uint32_t(std::stoul(w, nullptr, 16)); }

class CaminoComandoLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        ASSERT_TRUE(EscribeFichero(dir / "o.txt", kOrdenesCamino));
        ASSERT_TRUE(EscribeFichero(dir / "p.txt", kPasosCamino));
    }
    void Ejecuta(std::vector<std::string> args) {
        const ResultadoProceso r = EjecutaJuegoInvisible(args, dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
    }
    std::vector<std::string> ConOrdenes(std::vector<std::string> args) const {
        args.insert(args.end(), {"-Ordenes", "o.txt", "-Pasos", "p.txt"});
        return args;
    }

    DirTemporal dir;
    std::map<std::string, std::string> entorno;
};

} // namespace

// Trace words: tick token scenario x y z pedstate flags life held action w11 w13 w20 w76.
TEST_F(CaminoComandoLinea, ElComandoRecorreSuCaminoYLaPartidaGrabadaSigueIgual) {
    // The first run keeps the mission's camera in the settings, which later runs read: every
    // compared run comes after it.
    ASSERT_NO_FATAL_FAILURE(Ejecuta({"-Warp", "PUERTO", "-Ticks", "1"}));
    ASSERT_NO_FATAL_FAILURE(Ejecuta(ConOrdenes(
        {"-Warp", "PUERTO", "-Traza", "t.txt", "-Ticks", std::to_string(kTicksCamino), "-GrabaPartida", "s.sav"})));
    const std::string trazaSeguida = LeeFichero(dir / "t.txt");
    const auto traza = LineasTraza(trazaSeguida, "COMANDO");
    ASSERT_EQ(traza.size(), size_t(kTicksCamino));

    // The action codes in order, each over (0) before the next; the record filled on every tick:
    // the knife held (word 11) and the door action listed (word 13).
    std::vector<std::string> acciones;
    for (const auto& l : traza) {
        ASSERT_EQ(l.size(), 15u);
        if (acciones.empty() || acciones.back() != l[10]) acciones.push_back(l[10]);
        EXPECT_EQ(HexCamino(l[11]) & 0x80u, 0x80u) << l[0];
        EXPECT_EQ(HexCamino(l[12]) & 0x4u, 0x4u) << l[0];
    }
    EXPECT_EQ(acciones, (std::vector<std::string>{"0", "1", "0", "6", "0", "2", "0", "13", "0", "13", "0", "5", "0"}));

    // The kit picked up joins his own first-aid kit, so he holds no more items (his knife, mine
    // detector and kit); his kit dropped where he stands, one fewer.
    EXPECT_EQ(traza[39][9], "3");
    EXPECT_EQ(traza[84][9], "3");
    EXPECT_EQ(traza[89][9], "2");
    // The soldier stabbed dead.
    const auto soldado = LineasTraza(trazaSeguida, "SOLDADO1");
    ASSERT_FALSE(soldado.empty());
    EXPECT_EQ(soldado.back()[8], "0");
    EXPECT_EQ(HexCamino(soldado.back()[7]) & 0x1u, 0x1u);
    // Up the ladder onto the step, down it again onto the quay, then through the door into the store.
    EXPECT_EQ(traza[kTickEnEscala][6], "53");
    EXPECT_FLOAT_EQ(std::stof(traza[234][5]), 40.0f);
    EXPECT_FLOAT_EQ(std::stof(traza[314][5]), 0.0f);
    EXPECT_EQ(traza[314][2], "PUERTO1");
    EXPECT_EQ(traza.back()[2], "PUERTO2");
    EXPECT_EQ(traza.back()[10], "0");

    // Saved before the stab and on the ladder: loaded and saved at once, the same bytes; loaded and
    // run on with the same orders, the same trace lines (the soldier falls to the same stab) and the
    // same final save.
    for (const int32_t tick : {kTickCuchillo, kTickEnEscala}) {
        SCOPED_TRACE(tick);
        ASSERT_NO_FATAL_FAILURE(
            Ejecuta(ConOrdenes({"-Warp", "PUERTO", "-Ticks", std::to_string(tick), "-GrabaPartida", "g.sav"})));
        ASSERT_NO_FATAL_FAILURE(Ejecuta({"-CargaPartida", "g.sav", "-Ticks", "0", "-GrabaPartida", "otra.sav"}));
        const std::string guardada = LeeFichero(dir / "g.sav");
        ASSERT_FALSE(guardada.empty());
        EXPECT_TRUE(LeeFichero(dir / "otra.sav") == guardada);
        ASSERT_NO_FATAL_FAILURE(Ejecuta(ConOrdenes({"-CargaPartida", "g.sav", "-Traza", "t2.txt", "-Ticks",
                                                    std::to_string(kTicksCamino - tick), "-GrabaPartida", "s2.sav"})));
        std::vector<std::string> resto;
        for (const std::string& l : LineasCamino(trazaSeguida))
            if (!l.empty() && std::stoi(l) >= tick) resto.push_back(l);
        ASSERT_FALSE(resto.empty());
        EXPECT_EQ(LineasCamino(LeeFichero(dir / "t2.txt")), resto);
        EXPECT_TRUE(LeeFichero(dir / "s2.sav") == LeeFichero(dir / "s.sav"));
    }
}
