// The walk switch and the saved game's tagged tail, as the program runs them without a player.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint32_t LeePalabraCola(const std::string& d, size_t pos) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(d[pos + size_t(i)])) << (8 * i);
    return v;
}

size_t CuentaLineasQueEmpiezan(const std::string& salida, const std::string& inicio) {
    size_t n = 0;
    for (size_t i = 0; (i = salida.find(inicio, i)) != std::string::npos; i += inicio.size())
        if (i == 0 || salida[i - 1] == '\n') ++n;
    return n;
}

TEST(CaminoLinea, ElSwitchDelPaseoYSusErrores) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const struct {
        std::vector<std::string> args;
        int codigo;
        const char* mensaje; // on the error output, or null
        size_t caminos, fines;
    } casos[] = {
        // A walk: one request line (the run may not reach the second place), one end line.
        {{"-Warp", "PUERTO", "-Camino", "COMANDO", "PASEO_MEDIO", "PASEO_FIN", "CORRER", "-Ticks", "3"},
         0,
         nullptr,
         1,
         1},
        // No place: start-up stops.
        {{"-Warp", "PUERTO", "-Camino", "COMANDO", "-Ticks", "3"}, 1, "-Camino wants a token", 0, 0},
        // Names the mission lacks: named, and the game runs on without a walk.
        {{"-Warp", "PUERTO", "-Camino", "NADIE", "PASEO_FIN", "-Ticks", "3"}, 0, "no entity NADIE", 0, 0},
        {{"-Warp", "PUERTO", "-Camino", "COMANDO", "NO-HAY", "-Ticks", "3"}, 0, "no place NO-HAY", 0, 0},
    };
    for (const auto& c : casos) {
        const ResultadoProceso r = EjecutaJuegoInvisible(c.args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, c.codigo) << r.salida;
        if (c.mensaje) {
            EXPECT_NE(r.salida.find(c.mensaje), std::string::npos) << r.salida;
        }
        EXPECT_EQ(CuentaLineasQueEmpiezan(r.salida, "CAMINO 0 COMANDO PASEO_MEDIO "), c.caminos) << r.salida;
        EXPECT_EQ(CuentaLineasQueEmpiezan(r.salida, "FIN 3 COMANDO "), c.fines) << r.salida;
    }
}

std::string LineasTexto(const std::vector<std::string>& l) {
    std::string t;
    for (const std::string& x : l) t += x + "\n";
    return t;
}

// The walk's lines (CAMINO, PASEO, FIN) of a run's output, those of ticks after desde.
std::vector<std::string> LineasPaseo(const std::string& salida, int32_t desde) {
    std::vector<std::string> l;
    size_t i = 0;
    while (i < salida.size()) {
        size_t f = salida.find('\n', i);
        if (f == std::string::npos) f = salida.size();
        const std::string linea = salida.substr(i, f - i);
        i = f + 1;
        for (const char* tipo : {"CAMINO ", "PASEO ", "FIN "}) {
            const size_t n = std::string(tipo).size();
            if (linea.rfind(tipo, 0) == 0 && std::stol(linea.substr(n)) > desde) l.push_back(linea);
        }
    }
    return l;
}

// The whole walk, twice alike; saved mid-walk, the loaded game prints the same lines after the
// save and the same end, and a save of the loaded game at once has the same bytes.
TEST(CaminoLinea, ElPaseoGrabadoAMitadSigueIgual) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const std::vector<std::string> paseo = {"-Warp",       "PUERTO",    "-Camino", "COMANDO",
                                            "PASEO_MEDIO", "PASEO_FIN", "CORRER",  "-NoDraw"};
    auto con = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = paseo;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    ResultadoProceso r = EjecutaJuegoInvisible(con({"-Ticks", "3000"}), dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::vector<std::string> entero = LineasPaseo(r.salida, -1);
    ASSERT_GT(entero.size(), 200u);
    ASSERT_EQ(entero.back().rfind("FIN 3000 COMANDO ", 0), 0u) << entero.back();
    EXPECT_EQ(entero.back().substr(entero.back().size() - 4), " 2 0") << entero.back();
    r = EjecutaJuegoInvisible(con({"-Ticks", "3000"}), dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(LineasPaseo(r.salida, -1), entero);

    r = EjecutaJuegoInvisible(con({"-Ticks", "150", "-GrabaPartida", "a.sav"}), dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaJuegoInvisible({"-CargaPartida", "a.sav", "-Ticks", "2850", "-NoDraw"}, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(LineasPaseo(r.salida, 150), LineasPaseo(LineasTexto(entero), 150));

    r = EjecutaJuegoInvisible({"-CargaPartida", "a.sav", "-Ticks", "0", "-NoDraw", "-GrabaPartida", "b.sav"},
                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string a = LeeFichero(dir / "a.sav");
    EXPECT_GT(a.size(), 100u);
    EXPECT_NE(a.find("CAMI"), std::string::npos);
    EXPECT_EQ(LeeFichero(dir / "b.sav"), a);
}

// The walk from the quay to the stair head with the figure's own animations: on foot onto the
// basin's near slipway (polygon 10), a headfirst dive whose flight of 50 units takes half of the
// dive's 14 frames, swimming the basin (11), the stand-up on the far slipway (12) and on foot again.
TEST(CaminoLinea, ElPaseoSeTiraDeCabezaYSeLevantaEnLaRampa) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r =
        EjecutaJuegoInvisible({"-Warp", "PUERTO", "-Camino", "COMANDO", "PASEO_MEDIO", "-NoDraw", "-Ticks", "400"},
                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    std::vector<std::vector<std::string>> paseos;
    for (const std::string& l : LineasPaseo(r.salida, -1)) {
        if (l.rfind("PASEO ", 0) != 0) continue;
        std::istringstream in(l);
        std::vector<std::string> w;
        for (std::string x; in >> x;) w.push_back(x);
        ASSERT_EQ(w.size(), 11u) << l;
        paseos.push_back(w);
    }
    // Polygon, physical state, posture, activity, animations ("*" any).
    const struct {
        const char *poligono, *fisico, *postura, *actividad;
        std::vector<std::string> animaciones;
    } fases[] = {
        {"10", "1", "2", "0", {"ANDAR"}},
        {"10", "5", "1", "0", {"-"}},
        {"11", "5", "1", "0", {"NADAR", "NADAR_LENTO"}},
        {"12", "5", "1", "11", {"*"}},
        {"12", "1", "2", "0", {"ANDAR"}},
    };
    size_t fase = 0, despegue = 0;
    for (size_t i = 0; i < paseos.size() && fase < std::size(fases); ++i) {
        const auto& p = paseos[i];
        const auto& f = fases[fase];
        const bool anim = f.animaciones[0] == "*" ||
                          std::find(f.animaciones.begin(), f.animaciones.end(), p[10]) != f.animaciones.end();
        if (p[6] != f.poligono || p[7] != f.fisico || p[8] != f.postura || p[9] != f.actividad || !anim) continue;
        if (fase == 1) despegue = i;
        ++fase;
    }
    ASSERT_EQ(fase, std::size(fases)) << LineasTexto(LineasPaseo(r.salida, -1));
    // The flight: 50 units along x in 7 ticks, from 25 short of the water's edge (x 950).
    ASSERT_GT(despegue, 0u);
    ASSERT_GT(paseos.size(), despegue + 6);
    EXPECT_EQ(paseos[despegue - 1][2], "925.000");
    EXPECT_EQ(paseos[despegue + 6][2], "975.000");
    EXPECT_LT(std::stof(paseos[despegue + 5][2]), 975.0f);
    const std::vector<std::string> l = LineasPaseo(r.salida, -1);
    ASSERT_FALSE(l.empty());
    // On its feet where it enters the stair head, the source of the stairs' automatic transfer (polygon 13):
    // the way ends at its west edge, short of the place inside it.
    EXPECT_EQ(l.back().rfind("FIN 400 COMANDO 1100.200 51.802 0.000 0 13 ", 0), 0u) << l.back();
    EXPECT_EQ(l.back().substr(l.back().size() - 4), " 2 0") << l.back();
}

// The world's tick count is saved last, as a tagged part, and goes on after a load; a save that
// ends before the tagged parts loads with the screen's tick counter; a part longer than the save,
// or a decorative effects' next number that is not one above 0, fails the load.
TEST(CaminoLinea, ElTickDelMundoSeGrabaYSigue) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ResultadoProceso r = EjecutaJuegoInvisible({"-Warp", "PUERTO", "-Ticks", "30", "-GrabaPartida", "a.sav"},
                                               dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string a = LeeFichero(dir / "a.sav");
    ASSERT_GT(a.size(), 20u);
    ASSERT_EQ(a.substr(a.size() - 12, 8), std::string("TICK\x04\0\0\0", 8));
    EXPECT_EQ(LeePalabraCola(a, a.size() - 4), 30u);

    r = EjecutaJuegoInvisible({"-CargaPartida", "a.sav", "-Ticks", "7", "-GrabaPartida", "b.sav"}, dir.Ruta(), entorno,
                              0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string b = LeeFichero(dir / "b.sav");
    ASSERT_GT(b.size(), 12u);
    EXPECT_EQ(LeePalabraCola(b, b.size() - 4), 37u);

    // The same save without its tail, its block length mended.
    auto sinCola = [](std::string d, size_t quita, const std::string& pon) {
        d = d.substr(0, d.size() - quita) + pon;
        const uint32_t n = uint32_t(d.size() - 8);
        for (int i = 0; i < 4; ++i) d[4 + size_t(i)] = char(uint8_t(n >> (8 * i)));
        return d;
    };
    ASSERT_TRUE(EscribeFichero(dir / "vieja.sav", sinCola(a, 12, "")));
    r = EjecutaJuegoInvisible({"-CargaPartida", "vieja.sav", "-Ticks", "5", "-GrabaPartida", "c.sav"}, dir.Ruta(),
                              entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string c = LeeFichero(dir / "c.sav");
    ASSERT_GT(c.size(), 12u);
    EXPECT_EQ(LeePalabraCola(c, c.size() - 4), 35u);

    const struct {
        const char* caso;
        std::string cola;
    } malas[] = {
        {"longer than the save", std::string("TICK\x40\0\0\0\x1e\0\0\0", 12)},
        {"a tick of 5 bytes", std::string("TICK\x05\0\0\0\x1e\0\0\0\0", 13)},
        {"an effect number of 0", std::string("IDCH\x04\0\0\0\0\0\0\0", 12)},
        {"a negative effect number", std::string("IDCH\x04\0\0\0\xff\xff\xff\xff", 12)},
        {"an effect number of 3 bytes", std::string("IDCH\x03\0\0\0\x05\0\0", 11)},
        {"cut", std::string("TIC", 3)},
    };
    for (const auto& m : malas) {
        ASSERT_TRUE(EscribeFichero(dir / "mala.sav", sinCola(a, 12, m.cola)));
        r = EjecutaJuegoInvisible({"-CargaPartida", "mala.sav", "-Ticks", "0"}, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 1) << m.caso << ": " << r.salida;
        EXPECT_NE(r.salida.find("Cannot load the saved game mala.sav"), std::string::npos) << m.caso;
    }
    // A tag this program does not know is passed over.
    ASSERT_TRUE(EscribeFichero(dir / "otra.sav", a + std::string("OTRA\x02\0\0\0xy", 10)));
    std::string otra = LeeFichero(dir / "otra.sav");
    otra = sinCola(otra, 0, "");
    ASSERT_TRUE(EscribeFichero(dir / "otra.sav", otra));
    r = EjecutaJuegoInvisible({"-CargaPartida", "otra.sav", "-Ticks", "0"}, dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
}

} // namespace
