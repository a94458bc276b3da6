// The simple save as the program makes and loads it when the typed variable asks for it.
#include "comun/Proceso.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct RegistroSencillo {
    std::string nombre;
    std::string datos; // the 20 bytes of position, heading and scenario
    bool operator==(const RegistroSencillo&) const = default;
};

struct PartidaSencilla {
    uint32_t crcGuardado = 0, crcCalculado = 1;
    std::string payload;
    std::vector<RegistroSencillo> registros;
};

// Inflates a simple save and splits its records; an empty payload when it does not inflate.
PartidaSencilla AbrePartidaSencilla(const std::string& f) {
    PartidaSencilla r;
    if (f.size() < 4) return r;
    for (int i = 0; i < 4; ++i) r.crcGuardado |= uint32_t(uint8_t(f[size_t(i)])) << (8 * i);
    std::vector<uint8_t> salida(1 << 20);
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(f.data() + 4));
    z.avail_in = uInt(f.size() - 4);
    z.next_out = salida.data();
    z.avail_out = uInt(salida.size());
    const int e = inflate(&z, Z_FINISH);
    salida.resize(z.total_out);
    inflateEnd(&z);
    if (e != Z_STREAM_END) return r;
    r.payload.assign(salida.begin(), salida.end());
    r.crcCalculado = uint32_t(crc32(0, salida.data(), uInt(salida.size())));
    size_t o = 522 + uint8_t(r.payload[521]);
    while (o < r.payload.size() && r.payload[o] != 0) {
        const size_t s = uint8_t(r.payload[o]);
        r.registros.push_back({std::string(r.payload.c_str() + o + 1), r.payload.substr(o + 33, s)});
        o += 33 + s;
    }
    return r;
}

// Saved after a run, loaded and saved again before any tick: the same mission and camera, every
// character back where it stood; a damaged file is refused.
TEST(GrabacionSencillaLinea, CargarYGrabarDevuelveLoGrabado) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    std::string variables = LeeFichero(dir / "DATA/VAR.DAT");
    const size_t p = variables.find("GRABACARGASENCILLO");
    ASSERT_NE(p, std::string::npos);
    const size_t v = variables.find("false", p);
    ASSERT_NE(v, std::string::npos);
    variables.replace(v, 5, "true ");
    ASSERT_TRUE(EscribeFichero(dir / "DATA/VAR.DAT", variables));

    ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "0", "-GrabaPartida", "i.sav"}, dir.Ruta(), entorno);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const PartidaSencilla inicio = AbrePartidaSencilla(LeeFichero(dir / "i.sav"));
    auto busca = [](const PartidaSencilla& g, const char* nombre) {
        for (const RegistroSencillo& x : g.registros)
            if (x.nombre == nombre) return x.datos;
        return std::string();
    };
    // COMANDO moved and turned by a step, or walked to the way out, where the mission ends before the
    // run's ticks and the save is made on its end screen.
    const struct {
        const char* pasos;
        float x; // COMANDO's saved x; 0 for any
    } casos[] = {
        {"5 TELEPORTA COMANDO 700 150 0 PUERTO1 90\n", 700.0f},
        {"1 IR COMANDO 230 430 0 PUERTO1\n", 0.0f},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pasos);
        ASSERT_TRUE(EscribeFichero(dir / "p.txt", c.pasos));
        std::filesystem::remove(dir / "s.sav");
        std::filesystem::remove(dir / "t.sav");
        r = EjecutaProceso(KSTV_BINARIO,
                           {"-Warp", "PUERTO", "-Pasos", "p.txt", "-Ticks", "400", "-GrabaPartida", "s.sav"},
                           dir.Ruta(), entorno);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        r = EjecutaProceso(KSTV_BINARIO, {"-CargaPartida", "s.sav", "-Ticks", "0", "-GrabaPartida", "t.sav"},
                           dir.Ruta(), entorno);
        ASSERT_EQ(r.codigo, 0) << r.salida;

        const PartidaSencilla s = AbrePartidaSencilla(LeeFichero(dir / "s.sav"));
        const PartidaSencilla t = AbrePartidaSencilla(LeeFichero(dir / "t.sav"));
        ASSERT_GT(s.payload.size(), 522u);
        ASSERT_GT(t.payload.size(), 522u);
        EXPECT_EQ(s.crcGuardado, s.crcCalculado);
        EXPECT_EQ(t.crcGuardado, t.crcCalculado);
        EXPECT_EQ(std::string(s.payload.c_str() + 1), "PUERTO");
        // Mission, directory and the main viewer's 28-byte camera.
        EXPECT_EQ(uint8_t(s.payload[521]), 28);
        EXPECT_EQ(t.payload.substr(0, 550), s.payload.substr(0, 550));

        // COMANDO's record is not where he started; the load put him back where he was saved.
        ASSERT_EQ(busca(s, "COMANDO").size(), 20u);
        EXPECT_NE(busca(s, "COMANDO"), busca(inicio, "COMANDO"));
        float x = 0;
        std::memcpy(&x, busca(s, "COMANDO").data(), 4);
        if (c.x != 0.0f) {
            EXPECT_EQ(x, c.x);
        }
        // Every record comes back as it was written, in the same order, those of the window's clone
        // and the loft ladder's two accesses too: the load makes them again, still queued to join
        // the character list, and the save writes them. The two files are equal.
        for (const char* hecho : {"C_VE_PUERTO_01", "EU_ES_ALTILLO", "ED_ES_ALTILLO"}) {
            EXPECT_EQ(busca(inicio, hecho).size(), 20u) << hecho;
            EXPECT_EQ(busca(t, hecho), busca(s, hecho)) << hecho;
        }
        EXPECT_EQ(t.registros, s.registros);
        EXPECT_TRUE(LeeFichero(dir / "t.sav") == LeeFichero(dir / "s.sav"));
    }

    // A damaged file is refused, naming the file and the reason; no mission runs.
    std::string danado = LeeFichero(dir / "t.sav");
    ASSERT_GT(danado.size(), 4u);
    danado[0] = char(danado[0] ^ 1);
    ASSERT_TRUE(EscribeFichero(dir / "d.sav", danado));
    r = EjecutaProceso(KSTV_BINARIO, {"-CargaPartida", "d.sav", "-Ticks", "0"}, dir.Ruta(), entorno);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.salida.find("Cannot load the simple save d.sav: the CRC does not match the data"), std::string::npos)
        << r.salida;
}

} // namespace
