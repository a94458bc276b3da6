// The demo's orders script OBJETOS.ORD played headless: the quay's items taken and used, the
// warehouse wall breached by a grenade, the warehouse's doors and lever worked and the loft
// climbed; the state report and the marks of the script.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kOrdenesObjetos = "DATA/MISIONES/PUERTO/OBJETOS.ORD";

std::vector<std::string> PalabrasObjetos(const std::string& linea) {
    std::vector<std::string> p;
    std::istringstream in(linea);
    for (std::string w; in >> w;) p.push_back(w);
    return p;
}

// The words of every report line whose first word is "primera".
std::vector<std::vector<std::string>> LineasObjetos(const std::string& texto, const std::string& primera) {
    std::vector<std::vector<std::string>> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) {
        std::vector<std::string> p = PalabrasObjetos(l);
        if (!p.empty() && p[0] == primera) r.push_back(p);
    }
    return r;
}

// The "BICHO" words of the token; empty when there is none.
std::vector<std::string> BichoObjetos(const std::string& texto, const std::string& token) {
    for (const auto& p : LineasObjetos(texto, "BICHO"))
        if (p.size() > 1 && p[1] == token) return p;
    return {};
}

// The script's marks ("#NAME TICK") and its last order tick.
struct GuionObjetos {
    std::map<std::string, int32_t> marcas;
    int32_t ultimo = 0;
};

GuionObjetos LeeGuionObjetos(const std::string& texto) {
    GuionObjetos g;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) {
        const std::vector<std::string> p = PalabrasObjetos(l);
        if (p.size() == 2 && p[0].size() > 1 && p[0][0] == '#') g.marcas[p[0].substr(1)] = std::stoi(p[1]);
        if (!p.empty() && p[0][0] != '#') g.ultimo = std::stoi(p[0]);
    }
    return g;
}

class ObjetosPuertoLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir_, entorno_));
        guion_ = LeeGuionObjetos(LeeFichero(dir_ / kOrdenesObjetos));
        ASSERT_GT(guion_.ultimo, 0);
        // The first run keeps the mission's camera in the settings, which later runs read; each
        // run leaves its own camera there, so every run starts from the first one's settings.
        const ResultadoProceso r =
            EjecutaJuegoInvisible({"-Warp", "PUERTO", "-Ticks", "1"}, dir_.Ruta(), entorno_, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        ajustes_ = LeeFichero(dir_ / "OUTPUT/KSTV2.CFG");
        ASSERT_FALSE(ajustes_.empty());
    }
    ResultadoProceso Corre(const std::vector<std::string>& args) {
        EXPECT_TRUE(EscribeFichero(dir_ / "OUTPUT/KSTV2.CFG", ajustes_));
        return EjecutaJuegoInvisible(args, dir_.Ruta(), entorno_, 0, 15, 300);
    }
    std::string ajustes_;
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
    GuionObjetos guion_;
};

// Report words: BICHO token type scenario x y z visible carrier info.
TEST_F(ObjetosPuertoLinea, ElGuionDejaElMundoComoDice) {
    EXPECT_EQ(guion_.marcas.size(), 3u);
    const int32_t n = guion_.ultimo + 100;
    const ResultadoProceso r =
        Corre({"-Warp", "PUERTO", "-Ordenes", kOrdenesObjetos, "-Ticks", std::to_string(n), "-Estado", "a.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string e = LeeFichero(dir_ / "a.txt");
    // The pistol, one shot gone, and the grenade stack, one thrown, in the commando's contents.
    const std::vector<std::string> pistola = BichoObjetos(e, "PISTOLA_MUELLE");
    ASSERT_EQ(pistola.size(), 10u) << e;
    EXPECT_EQ(pistola[8], "COMANDO");
    EXPECT_EQ(pistola[9].substr(0, pistola[9].find('/')), "7");
    const std::vector<std::string> granadas = BichoObjetos(e, "GRANADAS");
    ASSERT_EQ(granadas.size(), 10u) << e;
    EXPECT_EQ(granadas[8], "COMANDO");
    EXPECT_EQ(granadas[9].substr(0, granadas[9].find('/')), "3");
    // The breach: a broken-wall piece on the line, the detector spent, the quay's substitution.
    const auto paredes = LineasObjetos(e, "PAREDROTA");
    ASSERT_EQ(paredes.size(), 1u) << e;
    EXPECT_EQ(paredes[0][1], "PUERTO1");
    EXPECT_EQ(paredes[0][5], "ParedRota_LN");
    EXPECT_TRUE(LineasObjetos(e, "DETECTOR").empty()) << e;
    EXPECT_EQ(LineasObjetos(e, "SUSTITUCION"),
              (std::vector<std::vector<std::string>>{{"SUSTITUCION", "PUERTO1", "1"}}));
    // The quay's lamp switched off; the office door barred shut by the gate, which stands open.
    const std::vector<std::string> farol = BichoObjetos(e, "FAROL_MUELLE");
    ASSERT_EQ(farol.size(), 10u) << e;
    EXPECT_EQ(farol[9], "APAGADA");
    const std::vector<std::string> oficina = BichoObjetos(e, "PS_OFICINA");
    ASSERT_EQ(oficina.size(), 10u) << e;
    EXPECT_EQ(oficina[9], "CERRADA_ATRANCADA");
    const std::vector<std::string> porton = BichoObjetos(e, "PC_PORTON");
    ASSERT_EQ(porton.size(), 10u) << e;
    EXPECT_EQ(porton[9], "ABIERTA");
    // The commando stands on the loft, 120 above the warehouse floor.
    const std::vector<std::string> comando = BichoObjetos(e, "COMANDO");
    ASSERT_EQ(comando.size(), 10u) << e;
    EXPECT_EQ(comando[3], "PUERTO2");
    EXPECT_EQ(comando[6], "120.000");
    EXPECT_EQ(comando[7], "1");
    EXPECT_EQ(comando[8], "-");
}

// Stopped at the hiding mark, the commando lies unseen in the foxhole; at the blast's mark the
// report holds the explosion, the detector already spent; at the door's mark the office door swings.
TEST_F(ObjetosPuertoLinea, EnLasMarcasElEsconditeYLaExplosion) {
    ASSERT_TRUE(guion_.marcas.count("ESCONDIDO"));
    ASSERT_TRUE(guion_.marcas.count("EXPLOSION"));
    ResultadoProceso r = Corre({"-Warp", "PUERTO", "-Ordenes", kOrdenesObjetos, "-Ticks",
                                std::to_string(guion_.marcas["ESCONDIDO"]), "-Estado", "e.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    std::string e = LeeFichero(dir_ / "e.txt");
    const std::vector<std::string> comando = BichoObjetos(e, "COMANDO");
    ASSERT_EQ(comando.size(), 10u) << e;
    EXPECT_EQ(comando[7], "0");
    EXPECT_EQ(comando[8], "FOSA_MUELLE");
    r = Corre({"-Warp", "PUERTO", "-Ordenes", kOrdenesObjetos, "-Ticks", std::to_string(guion_.marcas["EXPLOSION"]),
               "-Estado", "k.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    e = LeeFichero(dir_ / "k.txt");
    EXPECT_FALSE(LineasObjetos(e, "EXPLOSION").empty()) << e;
    EXPECT_TRUE(LineasObjetos(e, "DETECTOR").empty()) << e;
    ASSERT_TRUE(guion_.marcas.count("PUERTA"));
    r = Corre({"-Warp", "PUERTO", "-Ordenes", kOrdenesObjetos, "-Ticks", std::to_string(guion_.marcas["PUERTA"]),
               "-Estado", "p.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    e = LeeFichero(dir_ / "p.txt");
    const std::vector<std::string> puerta = BichoObjetos(e, "PS_OFICINA");
    ASSERT_EQ(puerta.size(), 10u) << e;
    EXPECT_TRUE(puerta[9] == "ABRIENDO" || puerta[9] == "CERRANDO") << puerta[9];
}

// A mark without a tick from 1 up stops start-up naming its line; any other '#' line is a
// comment. A state report that cannot be written stops start-up naming it.
TEST_F(ObjetosPuertoLinea, MarcasMalasYEstadoSinEscribirSalenConUno) {
    const struct {
        const char* ordenes;
        const char* estado;
        const char* mensaje;
    } casos[] = {
        {"#ESCONDIDO\n1 COMANDO 23 0\n", "e.txt", "o.txt:1: the mark #ESCONDIDO wants one tick from 1 up"},
        {"# a comment\n#PUERTA 0\n", "e.txt", "o.txt:2: the mark #PUERTA wants one tick from 1 up"},
        {"#EXPLOSION x\n", "e.txt", "o.txt:1: the mark #EXPLOSION wants one tick from 1 up"},
        {"#EXPLOSION 5 6\n", "e.txt", "o.txt:1: the mark #EXPLOSION wants one tick from 1 up"},
        {"#PUERTA 3\n", "/nonexistent/dir/e.txt", "/nonexistent/dir/e.txt: cannot be written"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ordenes);
        ASSERT_TRUE(EscribeFichero(dir_ / "o.txt", c.ordenes));
        const ResultadoProceso r = Corre({"-Warp", "PUERTO", "-Ordenes", "o.txt", "-Estado", c.estado, "-Ticks", "2"});
        EXPECT_EQ(r.codigo, 1) << r.salida;
        EXPECT_NE(r.salida.find(c.mensaje), std::string::npos) << r.salida;
    }
    // Unknown '#' words and good marks are taken.
    ASSERT_TRUE(EscribeFichero(dir_ / "o.txt", "#OTRA 0\n#ESCONDIDO 12\n#PUERTA 1\n1 COMANDO 23 0\n"));
    const ResultadoProceso r = Corre({"-Warp", "PUERTO", "-Ordenes", "o.txt", "-Estado", "e.txt", "-Ticks", "2"});
    EXPECT_EQ(r.codigo, 0) << r.salida;
    EXPECT_FALSE(LineasObjetos(LeeFichero(dir_ / "e.txt"), "BICHO").empty());
}

// The script's run saved, loaded and saved again gives the same bytes; saved at each mark,
// loaded and run on with the same script it ends with the straight run's save.
TEST_F(ObjetosPuertoLinea, GrabarCargarYSeguirDaLosMismosBytes) {
    const int32_t n = guion_.ultimo + 100;
    ResultadoProceso r =
        Corre({"-Warp", "PUERTO", "-Ordenes", kOrdenesObjetos, "-Ticks", std::to_string(n), "-GrabaPartida", "a.sav"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = Corre({"-CargaPartida", "a.sav", "-Ticks", "0", "-GrabaPartida", "b.sav"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string a = LeeFichero(dir_ / "a.sav");
    EXPECT_TRUE(a == LeeFichero(dir_ / "b.sav"));
    for (const auto& [nombre, k] : guion_.marcas) {
        SCOPED_TRACE(nombre);
        r = Corre(
            {"-Warp", "PUERTO", "-Ordenes", kOrdenesObjetos, "-Ticks", std::to_string(k), "-GrabaPartida", "k.sav"});
        ASSERT_EQ(r.codigo, 0) << r.salida;
        r = Corre({"-CargaPartida", "k.sav", "-Ordenes", kOrdenesObjetos, "-Ticks", std::to_string(n - k),
                   "-GrabaPartida", "c.sav"});
        ASSERT_EQ(r.codigo, 0) << r.salida;
        EXPECT_TRUE(a == LeeFichero(dir_ / "c.sav"));
    }
}

} // namespace
