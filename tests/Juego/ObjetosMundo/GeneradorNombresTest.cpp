// Unique names: per-prefix counters in order of first use, long prefixes, the saved form, and the
// world's generator started anew with each mission.
#include "comun/StreamsGrabacion.h"

#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "utils/StreamGrabacion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills the whole buffer with 'x' first, leaving no terminator of its own, so the returned string
// ends in the right place only if Genera writes the terminator itself.
std::string Nombre(GeneradorNombres& g, const char* prefijo) {
    char n[32];
    std::memset(n, 'x', sizeof n);
    g.Genera(n, sizeof n, prefijo);
    return n;
}

} // namespace

TEST(GeneradorNombres, ContadoresPorPrefijoYPrefijosLargos) {
    GeneradorNombres g;
    g.Reinicia();
    EXPECT_EQ(Nombre(g, "VALLA"), "VALLA00000");
    EXPECT_EQ(Nombre(g, "VALLA"), "VALLA00001");
    EXPECT_EQ(Nombre(g, "MUROESCALABLE"), "MUROESCALABLE00000");
    EXPECT_EQ(Nombre(g, "valla"), "valla00000"); // case counts
    EXPECT_EQ(Nombre(g, nullptr), "00000");
    // The four entries are VALLA, MUROESCALABLE, valla and the empty prefix that null stands for;
    // the second VALLA reused the first entry.
    ASSERT_EQ(g.contadores.size(), 4u);
    EXPECT_STREQ(g.contadores[1].prefijo, "MUROESCALABLE"); // first use order

    // Past 99999 the number takes six digits.
    g.contadores[0].contador = 100000;
    EXPECT_EQ(Nombre(g, "VALLA"), "VALLA100000");

    // A prefix of 31 characters still gives distinct names of at most 31 characters.
    const std::string largo(31, 'P');
    const std::string a = Nombre(g, largo.c_str()), b = Nombre(g, largo.c_str());
    // The 32-byte buffer holds 31 characters and the terminator. Five digits leave room for 26
    // letters, so the prefix is shortened and the number is kept whole.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), 31u);
    EXPECT_EQ(a, std::string(26, 'P') + "00000");
    // The long prefix was the last one first used, so its counter is at the back. Six digits then
    // leave 25 letters.
    g.contadores.back().contador = 123456;
    const std::string c = Nombre(g, largo.c_str());
    EXPECT_EQ(c, std::string(25, 'P') + "123456");
}

TEST(GeneradorNombres, GuardadoContinuaLaCuentaYDanadoFalla) {
    GeneradorNombres g;
    g.Reinicia();
    Nombre(g, "VALLA");
    Nombre(g, "VALLA");
    Nombre(g, "farol");
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(g.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);

    GeneradorNombres h;
    auto r = Lector(bytes);
    ASSERT_EQ(h.Serializa(0, r.get()), 0);
    EXPECT_EQ(h.listo, 1);
    EXPECT_EQ(Nombre(h, "VALLA"), "VALLA00002");
    EXPECT_EQ(Nombre(h, "farol"), "farol00001");

    // Not set up: one byte.
    GeneradorNombres vacio;
    StreamGrabacionEscritura w0(8, 8);
    ASSERT_EQ(vacio.Serializa(1, &w0), 0);
    EXPECT_EQ(BytesEscritos(w0), std::vector<uint8_t>{0});

    // Each case damages one byte of the good stream. Byte 0 is the set-up mark and bytes 1 to 4
    // the count, low byte first, so offset 4 is its top byte. The last offset, 18, is the top byte
    // of VALLA's counter, after a length of 4 bytes and 6 for the text.
    struct Caso {
        const char* nombre;
        size_t offset;
        uint8_t valor;
    } casos[] = {{"count beyond the stream", 4, 0x7f},
                 {"negative count", 4, 0x80},
                 {"negative counter", 1 + 4 + 4 + 6 + 3, 0x80}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        auto malo = bytes;
        malo[k.offset] = k.valor;
        GeneradorNombres x;
        auto rm = Lector(malo);
        EXPECT_EQ(x.Serializa(0, rm.get()), 1);
        EXPECT_EQ(x.listo, 0);
        EXPECT_TRUE(x.contadores.empty());
    }
    // Each cut from one byte up to one short of the whole must be refused.
    for (size_t n = 1; n < bytes.size(); n++) {
        GeneradorNombres x;
        auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        EXPECT_EQ(x.Serializa(0, corto.get()), 1) << n;
    }
}

TEST(GeneradorNombres, ElDelMundoMientrasHayMundo) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    // GetGeneradorNombres is expected to hand out the generator of the world in g_Mundo, so the
    // previous world is kept and put back at the end.
    g_Mundo = &mundo;
    mundo.generadorNombres.Reinicia();
    char n[32];
    GetGeneradorNombres().Genera(n, sizeof n, "RASTRO");
    EXPECT_EQ(mundo.generadorNombres.contadores.size(), 1u);
    g_Mundo = anterior;
}
