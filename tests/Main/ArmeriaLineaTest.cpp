// The armoury's safe, as the program runs it headless from an orders file: RATERO cracks it with
// his lockpick from its handling point and it opens with its key still inside.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

namespace {

ResultadoProceso EjecutaArmeria(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                                std::vector<std::string> args) {
    args.insert(args.begin(), "-Invisible");
    args.insert(args.end(), {"-Ordenes", "p.ord"});
    return EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
}

// The token's trace line at that tick, empty for none.
std::vector<std::string> ArmeriaEnTick(const std::string& traza, const std::string& token, int tick) {
    for (const auto& l : LineasTraza(traza, token))
        if (l[0] == std::to_string(tick)) return l;
    return {};
}

// An entity's -Estado line from its scenario on.
std::string LineaEstadoArmeria(const std::string& estado, const std::string& token) {
    const auto l = LineasInforme(estado, "BICHO", 1, token);
    if (l.size() != 1) return {};
    std::string r;
    for (size_t i = 3; i < l[0].size(); i++) r += (r.empty() ? "" : " ") + l[0][i];
    return r;
}

} // namespace

// Walked to the point 24 south of the safe, RATERO works it and it opens at tick 34, the key still
// inside; before, it is shut. Saved on the way and while he works, the game loads and runs on to
// the same end bytes.
TEST(ArmeriaLinea, ElRateroAbreLaCajaFuerte) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", "5 RATERO 134 0 CAJAFUERTE2\n"));
    ResultadoProceso r = EjecutaArmeria(dir, entorno, {"-Warp", "ARMERIA", "-Ticks", "33", "-Estado", "c.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(LineaEstadoArmeria(LeeFichero(dir / "c.txt"), "CAJAFUERTE2"),
              "PUERTO1 640.000 250.000 0.000 1 - CERRADA");
    r = EjecutaArmeria(
        dir, entorno,
        {"-Warp", "ARMERIA", "-Ticks", "60", "-Traza", "t.txt", "-GrabaPartida", "a.sav", "-Estado", "e.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string traza = LeeFichero(dir / "t.txt");
    const auto orden = ArmeriaEnTick(traza, "RATERO", 5);
    ASSERT_EQ(orden.size(), 15u);
    EXPECT_EQ(orden[10] + " " + orden[14], "31 0x2") << "the order is taken with the accepting gesture";
    for (const auto& [tick, esperado] : std::vector<std::pair<int, std::string>>{
             {32, "640.00 238.20 46 31"}, {33, "640.00 238.20 141 31"}, {36, "640.00 238.20 0 0"}}) {
        const auto l = ArmeriaEnTick(traza, "RATERO", tick);
        ASSERT_EQ(l.size(), 15u) << tick;
        EXPECT_EQ(l[3] + " " + l[4] + " " + l[6] + " " + l[10], esperado) << tick;
    }
    const std::string estado = LeeFichero(dir / "e.txt");
    EXPECT_EQ(LineaEstadoArmeria(estado, "CAJAFUERTE2"), "PUERTO1 640.000 250.000 0.000 1 - ABIERTA");
    EXPECT_EQ(LineaEstadoArmeria(estado, "LLAVE_CAJA"), "PUERTO1 640.000 250.000 0.000 0 CAJAFUERTE2 -");
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    for (const int corte : {20, 33}) {
        r = EjecutaArmeria(dir, entorno,
                           {"-Warp", "ARMERIA", "-Ticks", std::to_string(corte), "-GrabaPartida", "m.sav"});
        ASSERT_EQ(r.codigo, 0) << r.salida;
        r = EjecutaArmeria(dir, entorno,
                           {"-CargaPartida", "m.sav", "-Ticks", std::to_string(60 - corte), "-GrabaPartida", "b.sav"});
        ASSERT_EQ(r.codigo, 0) << r.salida;
        EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "saved at " << corte << ", the reload ends on other bytes";
    }
}

// Put in the east basin, a diver's floor here, LANCHERO draws the harpoon gun and fires it: the
// shot trails its bubble line (the decoration ARPON); saved while the bubbles run, the game loads
// and runs on to the same end bytes. Fired from the quay, the same shot makes no bubbles.
TEST(ArmeriaLinea, ElArponBajoElAguaDejaBurbujas) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", "10 LANCHERO 229 0\n60 LANCHERO 231 0 PUERTO1 380 430 -45\n"));
    ASSERT_TRUE(EscribeFichero(dir / "h.pas", "2 TELEPORTA LANCHERO 300 430 -45 PUERTO1 0\n"));
    ResultadoProceso r = EjecutaArmeria(dir, entorno,
                                        {"-Warp", "ARMERIA", "-Pasos", "h.pas", "-Ticks", "150", "-Traza", "t.txt",
                                         "-Informe", "i.txt", "-GrabaPartida", "a.sav"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_NE(LeeFichero(dir / "i.txt").find("CLASE Chuminadas ARPON"), std::string::npos);
    const auto desenfunda = ArmeriaEnTick(LeeFichero(dir / "t.txt"), "LANCHERO", 10);
    ASSERT_EQ(desenfunda.size(), 15u);
    EXPECT_EQ(desenfunda[5] + " " + desenfunda[10] + " " + desenfunda[14], "-45.00 66 0x2");
    r = EjecutaArmeria(dir, entorno, {"-Warp", "ARMERIA", "-Pasos", "h.pas", "-Ticks", "65", "-GrabaPartida", "m.sav"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaArmeria(dir, entorno,
                       {"-CargaPartida", "m.sav", "-Pasos", "h.pas", "-Ticks", "85", "-GrabaPartida", "b.sav"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reload ends on other bytes";

    // On the quay the harpoon fires without bubbles.
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", "10 LANCHERO 229 0\n60 LANCHERO 231 0 PUERTO1 700 180 0\n"));
    r = EjecutaArmeria(dir, entorno, {"-Warp", "ARMERIA", "-Ticks", "100", "-Informe", "q.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(LeeFichero(dir / "q.txt").find("CLASE Chuminadas ARPON"), std::string::npos);
}

// Told to rise at tick 10, the drawbridge rises for 60 ticks and stands raised: RARUVU, sent from
// the quay to the far bank, has no way and stays; with it lowered he crosses and is there at tick
// 220. Saved while it rises, the game loads and runs on to the same end bytes.
TEST(ArmeriaLinea, ElPuenteLevadizoCortaElPaso) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", "120 RARUVU 20 0 PUERTO1 100 430 0\n"));
    ASSERT_TRUE(EscribeFichero(dir / "n.pas", "2 TELEPORTA RARUVU 100 150 0 PUERTO1 90\n"));
    ASSERT_TRUE(EscribeFichero(dir / "r.pas", "2 TELEPORTA RARUVU 100 150 0 PUERTO1 90\n10 MENSAJE RAMPA1 226\n"));
    for (const auto& [ticks, esperado] :
         std::vector<std::pair<int, std::string>>{{9, "BAJADA"}, {40, "SUBIENDO"}, {69, "SUBIENDO"}, {70, "SUBIDA"}}) {
        const ResultadoProceso r = EjecutaArmeria(
            dir, entorno, {"-Warp", "ARMERIA", "-Pasos", "r.pas", "-Ticks", std::to_string(ticks), "-Estado", "c.txt"});
        ASSERT_EQ(r.codigo, 0) << r.salida;
        EXPECT_EQ(LineaEstadoArmeria(LeeFichero(dir / "c.txt"), "RAMPA1"),
                  "PUERTO1 100.000 300.000 0.000 1 - " + esperado)
            << ticks;
    }
    for (const auto& [pasos, x, y] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"r.pas", "100.00", "150.00"}, {"n.pas", "100.00", "430.00"}}) {
        const ResultadoProceso r = EjecutaArmeria(
            dir, entorno,
            {"-Warp", "ARMERIA", "-Pasos", pasos, "-Ticks", "300", "-Traza", "t.txt", "-GrabaPartida", "a.sav"});
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const auto l = ArmeriaEnTick(LeeFichero(dir / "t.txt"), "RARUVU", 299);
        ASSERT_GE(l.size(), 5u) << pasos;
        EXPECT_EQ(l[3] + " " + l[4], x + " " + y) << pasos;
    }
    ResultadoProceso r = EjecutaArmeria(
        dir, entorno, {"-Warp", "ARMERIA", "-Pasos", "r.pas", "-Ticks", "300", "-GrabaPartida", "a.sav"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaArmeria(dir, entorno, {"-Warp", "ARMERIA", "-Pasos", "r.pas", "-Ticks", "40", "-GrabaPartida", "m.sav"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaArmeria(dir, entorno,
                       {"-CargaPartida", "m.sav", "-Pasos", "r.pas", "-Ticks", "260", "-GrabaPartida", "b.sav"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reload ends on other bytes";
}
