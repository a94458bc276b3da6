// The diving ground's moves, as the program runs them headless from an orders file: a diver goes
// under into the sea bed, swims along it and comes up again; each game saved halfway loads and
// runs on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct EscenaBuceo {
    std::string mision = "BUCEO";
    DirTemporal dir;
    std::map<std::string, std::string> entorno;

    ResultadoProceso Corre(const std::vector<std::string>& inicio, int ticks, const std::vector<std::string>& mas) {
        std::vector<std::string> a = {"-Invisible"};
        a.insert(a.end(), inicio.begin(), inicio.end());
        for (const char* s : {"-Pasos", "s.pas", "-Ordenes", "p.ord", "-Ticks"}) a.push_back(s);
        a.push_back(std::to_string(ticks));
        a.insert(a.end(), mas.begin(), mas.end());
        return EjecutaProceso(KSTV_BINARIO, a, dir.Ruta(), entorno, 0, 15, 300);
    }
    // The orders run to the end, and saved at "mitad", loaded and run on: the same end bytes.
    void MismoFinTrasCargar(int mitad, int fin) {
        const ResultadoProceso a = Corre({"-Warp", mision}, fin, {"-GrabaPartida", "a.sav"});
        ASSERT_EQ(a.codigo, 0) << a.salida;
        const ResultadoProceso m = Corre({"-Warp", mision}, mitad, {"-GrabaPartida", "m.sav"});
        ASSERT_EQ(m.codigo, 0) << m.salida;
        const ResultadoProceso b = Corre({"-CargaPartida", "m.sav"}, fin - mitad, {"-GrabaPartida", "b.sav"});
        ASSERT_EQ(b.codigo, 0) << b.salida;
        const std::string bytes = LeeFichero(dir / "a.sav");
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav"))
            << "the reloaded run saved at " << mitad << " ends on other bytes";
    }
    // The trace's lines of one character: tick token scenario x y z pedstate flags life held action ...
    std::vector<std::vector<std::string>> Traza(int ticks, const std::string& token) {
        const ResultadoProceso r = Corre({"-Warp", mision}, ticks, {"-Traza", "t.txt"});
        EXPECT_EQ(r.codigo, 0) << r.salida;
        auto traza = LineasTraza(LeeFichero(dir / "t.txt"), token);
        for (const auto& l : traza) EXPECT_EQ(l.size(), 15u);
        return traza;
    }
};

// The scenario and pedestrian state of each stretch, in order.
std::vector<std::string> TramosBuceo(const std::vector<std::vector<std::string>>& traza) {
    std::vector<std::string> e;
    for (const auto& l : traza)
        if (e.empty() || e.back() != l[2] + " " + l[6]) e.push_back(l[2] + " " + l[6]);
    return e;
}

std::string LugarBuceo(const std::vector<std::string>& l) { return l[3] + " " + l[4] + " " + l[5]; }

} // namespace

// Under into the sea bed, down the trench, along a leg onto the rise, and up into the harbour.
TEST(BuceoLinea, ElLancheroBuceaPorElFondoYSaleALaSuperficie) {
    EscenaBuceo e;
    ASSERT_TRUE(PreparaJuego(e.dir, e.entorno));
    ASSERT_TRUE(EscribeFichero(e.dir / "s.pas", "2 TELEPORTA LANCHERO 30 220 -45 PUERTO1 90\n"));
    ASSERT_TRUE(EscribeFichero(e.dir / "p.ord", "5 LANCHERO 84 0\n15 LANCHERO 86 0 FONDO1 30 360 -145\n"
                                                "80 LANCHERO 86 0 FONDO1 140 350 -105\n150 LANCHERO 85 0\n"));
    const auto traza = e.Traza(180, "LANCHERO");
    ASSERT_EQ(traza.size(), 180u);
    const std::vector<std::string> esperados = {"PUERTO1 0", "FONDO1 30", "FONDO1 31", "FONDO1 30",
                                                "FONDO1 32", "FONDO1 31", "FONDO1 30", "PUERTO1 0"};
    EXPECT_EQ(TramosBuceo(traza), esperados);
    // Gone under 60 below the surface, where he was on it.
    EXPECT_EQ(LugarBuceo(traza[5]), "30.00 220.00 -105.00");
    // Down the trench, never rising, to stop 20 over its floor.
    for (int t = 16; t <= 60; ++t) EXPECT_LE(std::stof(traza[t][5]), std::stof(traza[t - 1][5])) << t;
    EXPECT_EQ(LugarBuceo(traza[61]), "30.00 359.62 -124.65");
    // Up onto the rise, 20 over it, and never under its floor + 1 while drifting.
    EXPECT_EQ(LugarBuceo(traza[120]), "137.92 350.77 -85.23");
    for (int t = 120; t < 150; ++t) EXPECT_GE(std::stof(traza[t][5]), -104.0f) << t;
    // The harbour's water again, at the surface, where he was under it.
    EXPECT_EQ(LugarBuceo(traza[150]), "173.63 337.50 -45.00");
    EXPECT_EQ(LugarBuceo(traza.back()), "173.63 337.50 -45.00");
    e.MismoFinTrasCargar(60, 180);
    e.MismoFinTrasCargar(100, 180);
}

// Off the cliff running, down into the water deep enough to go under into the sea bed; the run's
// last leg on the surface is refused there, and the diver is steered down and up again.
TEST(BuceoLinea, ElLancheroSaltaDelAcantiladoYSeHundeHastaElFondo) {
    EscenaBuceo e;
    ASSERT_TRUE(PreparaJuego(e.dir, e.entorno));
    ASSERT_TRUE(EscribeFichero(e.dir / "s.pas", "2 TELEPORTA LANCHERO 20 170 140 PUERTO1 90\n"));
    ASSERT_TRUE(EscribeFichero(e.dir / "p.ord", "5 LANCHERO 20 1 PUERTO1 22 230 -45\n"
                                                "40 LANCHERO 86 0 FONDO1 30 300 -145\n90 LANCHERO 85 0\n"));
    const auto traza = e.Traza(130, "LANCHERO");
    ASSERT_EQ(traza.size(), 130u);
    const std::vector<std::string> esperados = {"PUERTO1 0",  "PUERTO1 38", "PUERTO1 129", "PUERTO1 128", "PUERTO1 135",
                                                "FONDO1 143", "FONDO1 31",  "FONDO1 30",   "FONDO1 34",   "PUERTO1 0"};
    EXPECT_EQ(TramosBuceo(traza), esperados);
    // Off the cliff's edge, up and then down past the quay's height, never back up.
    EXPECT_EQ(LugarBuceo(traza[9]), "21.00 195.00 140.00");
    EXPECT_EQ(LugarBuceo(traza[11]), "20.98 190.12 142.28");
    for (int t = 22; t <= 28; ++t) EXPECT_LT(std::stof(traza[t][5]), std::stof(traza[t - 1][5])) << t;
    EXPECT_EQ(LugarBuceo(traza[29]), "20.98 213.36 -45.00");
    EXPECT_EQ(LugarBuceo(traza[78]), "29.92 299.21 -123.98");
    EXPECT_EQ(LugarBuceo(traza.back()), "31.69 316.24 -45.00");
    e.MismoFinTrasCargar(25, 130);
    e.MismoFinTrasCargar(60, 130);
}

// Over the cliff's railing and down a fall that is no jump: the plunge into the sea bed, down to
// the trench's floor, and up again into the harbour.
TEST(BuceoLinea, ElComandoSaltaLaBarandaDelAcantiladoYSeZambulle) {
    EscenaBuceo e;
    e.mision = "ZAMBULLIDA";
    ASSERT_TRUE(PreparaJuego(e.dir, e.entorno));
    ASSERT_TRUE(EscribeFichero(e.dir / "s.pas", "2 TELEPORTA COMANDO 8 170 140 PUERTO1 90\n"));
    ASSERT_TRUE(
        EscribeFichero(e.dir / "p.ord", "5 COMANDO 83 0 BARANDA_ACANTILADO PUERTO1 8 185 140 PUERTO1 8 215 -45\n"));
    const auto traza = e.Traza(80, "COMANDO");
    ASSERT_EQ(traza.size(), 80u);
    const std::vector<std::string> esperados = {"PUERTO1 0", "PUERTO1 38", "PUERTO1 90", "PUERTO1 133",
                                                "FONDO1 29", "FONDO1 34",  "PUERTO1 0"};
    EXPECT_EQ(TramosBuceo(traza), esperados);
    EXPECT_EQ(traza[9][10], "17");
    EXPECT_EQ(LugarBuceo(traza[28]), "8.00 226.56 -45.00");
    // Down to the trench's floor + 1, then up 2 a tick.
    EXPECT_EQ(LugarBuceo(traza[30]), "8.00 227.07 -144.00");
    for (int t = 31; t < 49; ++t) EXPECT_FLOAT_EQ(std::stof(traza[t][5]) - std::stof(traza[t - 1][5]), 2.0f) << t;
    EXPECT_EQ(LugarBuceo(traza.back()), "8.00 227.07 -45.00");
    EXPECT_EQ(traza.back()[10], "0");
    e.MismoFinTrasCargar(25, 80);
    e.MismoFinTrasCargar(35, 80);
}
