// The training ground's uniform, as the program runs it headless from an orders file with the
// soldiers seeing: COMANDO puts on the soldier uniform he carries and walks past the calm guard at
// the quay's south end unseen; close to him the guard sees through it, the uniform comes off and
// the guard attacks. Without the uniform the same walk is seen at once. A uniform of another rank
// is refused. A game saved halfway loads and runs on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr unsigned kDisfrazado = 0x400000, kVisto = 0x4;

unsigned Flags(const std::vector<std::string>& l) { return unsigned(std::stoul(l[7], nullptr, 16)); }

// The run's trace of COMANDO and its report.
struct Corrida {
    std::vector<std::vector<std::string>> comando;
    std::string informe;
};

Corrida EjecutaTrajeEntreno(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                            const std::string& ordenes, int ticks) {
    Corrida c;
    EXPECT_TRUE(EscribeFichero(dir / "p.ord", ordenes));
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO,
                                              {"-Warp", "ENTRENO", "-Ordenes", "p.ord", "-Ticks", std::to_string(ticks),
                                               "-Traza", "t.txt", "-Informe", "i.txt"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    c.comando = LineasTraza(LeeFichero(dir / "t.txt"), "COMANDO");
    for (const auto& l : c.comando) EXPECT_EQ(l.size(), 15u);
    c.informe = LeeFichero(dir / "i.txt");
    return c;
}

// The first tick of the trace whose flags have the bit, -1 for none.
int PrimerTickTrajeEntreno(const Corrida& c, unsigned bit) {
    for (const auto& l : c.comando)
        if (Flags(l) & bit) return std::stoi(l[0]);
    return -1;
}

// The guard's mode at the end (8 his calm routine, 2 attacking).
std::string ModoGuardia(const Corrida& c) {
    const auto s = LineasInforme(c.informe, "SOLDADO", 1, "GUARDIA_ENTRENO");
    return s.size() == 1 ? s[0][2] : "";
}

const char* const kPasea = "10 COMANDO 20 0 PUERTO1 690 260 0\n";

} // namespace

// Dressed at tick 5, down the quay to 224 from the guard: unseen, disguised, the guard calm.
TEST(EntrenoLinea, ElComandoDeUniformePasaJuntoAlGuardiaSinSerVisto) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const Corrida c = EjecutaTrajeEntreno(dir, entorno, std::string("5 COMANDO 263 0\n") + kPasea, 100);
    ASSERT_EQ(c.comando.size(), 100u);
    EXPECT_EQ(Flags(c.comando[4]) & kDisfrazado, 0u);
    EXPECT_EQ(c.comando[5][14], "0x2") << "the order is taken with the accepting gesture";
    for (size_t i = 5; i < c.comando.size(); ++i) EXPECT_NE(Flags(c.comando[i]) & kDisfrazado, 0u) << i;
    EXPECT_EQ(PrimerTickTrajeEntreno(c, kVisto), -1);
    EXPECT_EQ(c.comando.back()[3] + " " + c.comando.back()[4], "690.00 260.00");
    EXPECT_EQ(c.comando.back()[8], "400");
    EXPECT_EQ(ModoGuardia(c), "8");
    // The same walk undressed is seen on the way and the guard attacks.
    const Corrida d = EjecutaTrajeEntreno(dir, entorno, kPasea, 100);
    EXPECT_EQ(PrimerTickTrajeEntreno(d, kDisfrazado), -1);
    EXPECT_EQ(PrimerTickTrajeEntreno(d, kVisto), 49);
    EXPECT_EQ(ModoGuardia(d), "2");
}

// On to 80 from the guard: seen at 122 he loses the uniform two ticks later, the guard attacks and
// shoots; saved at tick 100 the game loads and runs on to the same end bytes.
TEST(EntrenoLinea, ElGuardiaDescubreDeCercaAlComandoDeUniforme) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const std::string ordenes = std::string("5 COMANDO 263 0\n") + kPasea + "80 COMANDO 20 0 PUERTO1 650 400 0\n";
    const Corrida c = EjecutaTrajeEntreno(dir, entorno, ordenes, 200);
    ASSERT_EQ(c.comando.size(), 200u);
    EXPECT_EQ(PrimerTickTrajeEntreno(c, kVisto), 115);
    EXPECT_NE(Flags(c.comando[116]) & kDisfrazado, 0u);
    for (size_t i = 117; i < c.comando.size(); ++i) EXPECT_EQ(Flags(c.comando[i]) & kDisfrazado, 0u) << i;
    EXPECT_EQ(c.comando.back()[3] + " " + c.comando.back()[4], "650.00 400.00");
    EXPECT_LT(std::stoi(c.comando.back()[8]), 400) << "the guard shoots";
    EXPECT_EQ(ModoGuardia(c), "2");

    for (const auto& [args, sav] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"-Warp", "ENTRENO", "-Ticks", "200"}, "a.sav"},
             {{"-Warp", "ENTRENO", "-Ticks", "100"}, "m.sav"},
             {{"-CargaPartida", "m.sav", "-Ticks", "100"}, "b.sav"}}) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"-Ordenes", "p.ord", "-GrabaPartida", sav});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, a, dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
    }
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
}

// Orders for a uniform the character does not carry (a corporal's to COMANDO, who carries soldiers',
// a soldier's to ESPIA, who carries none) are refused with the refusing gesture; nothing changes.
TEST(EntrenoLinea, UnUniformeQueNoLlevaSeRechaza) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", "5 COMANDO 265 0\n5 ESPIA 263 0\n"));
    const ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Warp", "ENTRENO", "-Ordenes", "p.ord", "-Ticks", "20", "-Traza", "t.txt"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    for (const char* token : {"COMANDO", "ESPIA"}) {
        const auto traza = LineasTraza(LeeFichero(dir / "t.txt"), token);
        ASSERT_EQ(traza.size(), 20u) << token;
        EXPECT_EQ(traza[5][14], "0x5") << token;
        for (const auto& l : traza) {
            EXPECT_EQ(l[7], traza[0][7]) << token << " " << l[0];
            EXPECT_EQ(l[9], traza[0][9]) << token << " " << l[0];
            EXPECT_EQ(l[10], "0") << token << " " << l[0];
        }
    }
}
