// The demo mission played to its end from the command line: the commando's way out.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LineasMision(const std::string& texto) {
    std::vector<std::string> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
}

bool Contiene(const std::vector<std::string>& lineas, const std::string& linea) {
    for (const std::string& l : lineas)
        if (l == linea) return true;
    return false;
}

// Whether a 24-bit 640x480 BMP shows a flat screen with its text: few colours, one of them over half
// the picture. The drawn harbour has hundreds of colours, none over a fifth of it.
bool EsPantallaFinMisionDemo(const std::string& bmp) {
    const auto* b = reinterpret_cast<const uint8_t*>(bmp.data());
    auto Le32 = [&](size_t o) {
        return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
    };
    constexpr size_t kPixels = 640 * 480;
    if (bmp.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le32(18) != 640 || Le32(22) != 480 || b[28] != 24 ||
        bmp.size() < Le32(10) + kPixels * 3)
        return false;
    std::map<uint32_t, size_t> cuenta;
    for (size_t i = 0; i < kPixels; ++i) {
        const uint8_t* p = b + Le32(10) + 3 * i;
        cuenta[uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16]++;
    }
    size_t mayor = 0;
    for (const auto& [color, n] : cuenta) mayor = n > mayor ? n : mayor;
    return cuenta.size() >= 2 && cuenta.size() < 32 && mayor > kPixels / 2;
}

// Walking to the far bank's shore, or to the bank west of its street lamp, achieves the way out and
// ends the run with the success screen, which the run's picture shows (no briefing takes its place).
class MisionDemoLineaExito : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Destinos, MisionDemoLineaExito, ::testing::Values("230 430", "240 410"));

TEST_P(MisionDemoLineaExito, ElComandoHuyeAlaOrillaYLaMisionSeCumple) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "exito.txt", std::string("1 IR COMANDO ") + GetParam() + " 0 PUERTO1\n"));
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO,
        {"-Warp", "PUERTO", "-Ticks", "3000", "-Pasos", "exito.txt", "-TrazaMision", "a.txt", "-Captura", "fin.bmp"},
        dir.Ruta(), entorno, 0, 15, 600);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(r.salida.find("cannot walk there"), std::string::npos) << r.salida;
    EXPECT_TRUE(EsPantallaFinMisionDemo(LeeFichero(dir / "fin.bmp")));
    const std::vector<std::string> traza = LineasMision(LeeFichero(dir / "a.txt"));
    int64_t tickFin = -1, tickSale = -1;
    std::string nueve;
    for (const std::string& l : traza) {
        std::istringstream w(l);
        int64_t tick = -1;
        std::string que;
        if (!(w >> tick >> que)) continue;
        if (que == "EVENTO" && l.find(" SALE") != std::string::npos) tickSale = tick;
        if (que == "FIN") {
            EXPECT_EQ(tickFin, -1) << "a second end: " << l;
            int32_t tipo = -1;
            w >> tipo;
            EXPECT_EQ(tipo, 2) << l;
            tickFin = tick;
            nueve = l;
        }
    }
    // The nine results end the line: the score and the ratings of the components PUERTO's campaign
    // entry scores are 1..5; the secondary objectives, which it does not score, are 0.
    {
        std::vector<std::string> p;
        std::istringstream w(nueve);
        for (std::string x; w >> x;) p.push_back(x);
        ASSERT_GE(p.size(), 12u) << nueve;
        for (size_t i = 0; i < 9; ++i) {
            const int32_t v = std::stoi(p[p.size() - 9 + i]);
            if (i == 2)
                EXPECT_EQ(v, 0) << nueve;
            else
                EXPECT_TRUE(v >= 1 && v <= 5) << i << ": " << nueve;
        }
    }
    // The statistics at the end: the mission's time is the ticks it played, and the patrol's shots
    // that hit the squad count as hits and damage received by the squad.
    std::string estadisticas;
    for (const std::string& l : traza)
        if (l.rfind("ESTADISTICAS ", 0) == 0) estadisticas = l;
    {
        std::istringstream w(estadisticas);
        std::map<std::string, std::string> campos;
        std::string clave, valor;
        w >> clave;
        while (w >> clave >> valor) campos[clave] = valor;
        ASSERT_FALSE(campos.empty()) << "no statistics line";
        const int64_t ticks = std::stoll(campos["TICKS"]);
        EXPECT_GE(ticks, tickFin);
        char tiempo[16];
        std::snprintf(tiempo, sizeof tiempo, "00:%02d:%02d", int(ticks / 25 / 60), int(ticks / 25 % 60));
        EXPECT_EQ(campos["TIEMPO"], tiempo);
        EXPECT_NE(campos["TIEMPO"], "00:00:00");
        EXPECT_EQ(campos["CARGAS"], "0");
        EXPECT_EQ(campos["MUERTES"], "0,0,0,0");
        const std::string recibidos = campos["IMPACTOS_RECIBIDOS"], dano = campos["DANO_RECIBIDO"];
        EXPECT_EQ(recibidos.substr(recibidos.find(',')), ",0,0,0") << estadisticas;
        EXPECT_EQ(recibidos.rfind("0,", 0) == 0, dano.rfind("0,", 0) == 0) << estadisticas;
        EXPECT_EQ(campos["ESCENARIOS"].substr(campos["ESCENARIOS"].find('/')), "/3");
    }
    // The walk from the quay's walk start takes a while; the run stops at the end, well before its ticks.
    EXPECT_GT(tickFin, 50);
    EXPECT_LT(tickFin, 3000);
    // The rule that sees him in the way out sets FL_SALIDA and raises SALE; the end, which waits on
    // that flag, reads it on the next tick.
    EXPECT_GT(tickSale, 0);
    EXPECT_EQ(tickFin, tickSale + 1);
    EXPECT_TRUE(Contiene(traza, "FLAG FL_SALIDA 1"));
    EXPECT_TRUE(Contiene(traza, "INFO SALIR 1 1"));
    // The initial briefing comes first and its end event opens the mission.
    ASSERT_GE(traza.size(), 2u);
    EXPECT_EQ(traza[0], "0 BRIEFING PUERTO_BRF.MSB");
    EXPECT_EQ(traza[1], "0 EVENTO BRFN");
    for (size_t i = 1; i < traza.size(); ++i) EXPECT_EQ(traza[i].find(" BRIEFING "), std::string::npos) << traza[i];
}

// One line of the mission trace taken apart: its tick, its kind and the words after them.
struct LineaTraza {
    int64_t tick = -1;
    std::string que;
    std::vector<std::string> resto;
};

std::vector<LineaTraza> Separa(const std::vector<std::string>& lineas) {
    std::vector<LineaTraza> r;
    for (const std::string& l : lineas) {
        std::istringstream w(l);
        LineaTraza t;
        if (!(w >> t.tick >> t.que)) continue;
        for (std::string p; w >> p;) t.resto.push_back(p);
        r.push_back(t);
    }
    return r;
}

// The mission kills the commando with the event MATA: his death ends the run with the failure
// screen (every VIP lost), after its delay and before the ticks run out. The patrol on the platform
// has seen him before; its bursts would kill him soon after (below), so the event comes first.
TEST(MisionDemoLinea, LaMuerteDelComandoFallaLaMision) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    // He stays on the quay's walk east, away from the way out.
    ASSERT_TRUE(EscribeFichero(dir / "fallo.txt", "1 IR COMANDO 650 250 0 PUERTO1\n150 EVENTO MATA\n"));
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO,
        {"-Warp", "ANDEN", "-Ticks", "3000", "-Pasos", "fallo.txt", "-TrazaMision", "a.txt", "-Captura", "fin.bmp"},
        dir.Ruta(), entorno, 0, 15, 600);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(r.salida.find("cannot walk there"), std::string::npos) << r.salida;
    const std::string texto = LeeFichero(dir / "a.txt");
    const std::vector<LineaTraza> traza = Separa(LineasMision(texto));
    int64_t tickMata = -1, tickVisto = -1;
    std::vector<LineaTraza> fines;
    for (const LineaTraza& t : traza) {
        if (t.que == "EVENTO" && t.resto == std::vector<std::string>{"MATA"}) tickMata = t.tick;
        if (t.que == "FIN") fines.push_back(t);
        if (t.que == "VE" && t.resto.size() == 2 && t.resto[1] == "COMANDO" && tickVisto < 0) tickVisto = t.tick;
    }
    EXPECT_EQ(tickMata, 150) << texto;
    EXPECT_GE(tickVisto, 0) << texto;
    EXPECT_LT(tickVisto, 150) << texto;
    EXPECT_TRUE(EsPantallaFinMisionDemo(LeeFichero(dir / "fin.bmp")));
    ASSERT_EQ(fines.size(), 1u) << texto;
    ASSERT_GE(fines[0].resto.size(), 2u) << texto;
    EXPECT_EQ(fines[0].resto[0], "0") << texto;
    // The screen's text is the global string IT03, Latin-1 in the table and UTF-8 in the trace.
    std::string it03;
    for (const std::string& l : LineasMision(LeeFichero(dir / "DATA/STR/GLOBAL.STR")))
        if (l.rfind("IT03 ", 0) == 0) it03 = l.substr(5);
    while (!it03.empty() && (it03.back() == '\r' || it03.back() == ' ')) it03.pop_back();
    ASSERT_FALSE(it03.empty());
    std::string dicho;
    for (size_t i = 1; i < fines[0].resto.size(); ++i) dicho += (i > 1 ? " " : "") + fines[0].resto[i];
    EXPECT_EQ(dicho, Latin1AUtf8(it03)) << texto;
    // The failure screen waits its delay after the death; the run stops with it.
    EXPECT_GT(fines[0].tick, 150);
    EXPECT_LT(fines[0].tick, 1000);
    EXPECT_TRUE(Contiene(LineasMision(texto), "FLAG FL_SALIDA 0"));
    EXPECT_TRUE(Contiene(LineasMision(texto), "INFO SALIR 1 0"));
}

// Left standing where the patrol on the platform sees him, the commando falls to its bursts: each
// round lands where he stands and hurts him, and his death fails the mission with no event of its
// own.
TEST(MisionDemoLinea, LasRafagasDeLaPatrullaMatanAlComando) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "quieto.txt", "1 IR COMANDO 650 250 0 PUERTO1\n"));
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO, {"-Warp", "ANDEN", "-Ticks", "600", "-Pasos", "quieto.txt", "-TrazaMision", "a.txt"}, dir.Ruta(),
        entorno, 0, 15, 600);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string texto = LeeFichero(dir / "a.txt");
    int64_t primerDisparo = -1;
    std::vector<LineaTraza> fines;
    for (const LineaTraza& t : Separa(LineasMision(texto))) {
        if (t.que == "DISPARO" && t.resto.size() == 2 && t.resto[1] == "COMANDO" && primerDisparo < 0)
            primerDisparo = t.tick;
        if (t.que == "FIN") fines.push_back(t);
    }
    ASSERT_GE(primerDisparo, 0) << texto;
    ASSERT_EQ(fines.size(), 1u) << texto;
    ASSERT_FALSE(fines[0].resto.empty());
    EXPECT_EQ(fines[0].resto[0], "0") << texto;
    EXPECT_GT(fines[0].tick, primerDisparo);
    EXPECT_LT(fines[0].tick, 400) << texto;
}

} // namespace
