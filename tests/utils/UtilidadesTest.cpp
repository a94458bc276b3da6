// System wrappers: waits, texts of the clock, file copies and the assertion boxes.
#include "utils/Utilidades.h"

#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

TEST(Utilidades, EsperasDeCeroONegativasVuelvenEnSeguida) {
    // No time is measured here; a negative wait taken as a huge unsigned one would show as a test
    // that hangs.
    EsperaMilisegundos(0);
    EsperaMilisegundos(-5);
    EsperaMilisegundosFloat(0.0f);
    EsperaMilisegundosFloat(-1.0f);
    int64_t f = 0, c = 0;
    EXPECT_TRUE(GetFrecuenciaContador(f));
    EXPECT_GT(f, 0);
    EXPECT_TRUE(GetContador(c));
}

TEST(Utilidades, TextosDeHoraYFecha) {
    struct Caso {
        int a, b, c;
        const char* hora;
        const char* fecha;
    };
    // Hours, minutes, seconds; and year, month, day as month/day/year.
    const Caso casos[] = {{2024, 3, 7, "24:03:07", "03/07/24"},
                          {0, 0, 0, "00:00:00", "00/00/00"},
                          {1999, 12, 31, "99:12:31", "12/31/99"}};
    for (const Caso& c : casos) {
        // Eight characters and the final zero fill the buffer exactly, so a field of three digits
        // would overrun it.
        char buf[9];
        // The same three numbers go through both functions. Values of 100 or more keep their last
        // two digits: 2024 gives 24, and 1999 gives 99.
        FormateaHora(buf, c.a, c.b, c.c);
        EXPECT_STREQ(buf, c.hora);
        FormateaFecha(buf, c.a, c.b, c.c);
        EXPECT_STREQ(buf, c.fecha);
    }
    char buf[9];
    EXPECT_EQ(GetHoraTexto(buf), buf);
    // The seconds may start with 6, which leaves room for a leap second.
    EXPECT_TRUE(std::regex_match(buf, std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"))) << buf;
    EXPECT_EQ(GetFechaTexto(buf), buf);
    EXPECT_TRUE(std::regex_match(buf, std::regex("[01][0-9]/[0-3][0-9]/[0-9][0-9]"))) << buf;
}

TEST(Utilidades, CopiaFichero) {
    DirTemporal d;
    std::string origen = d / "ORIGEN.REC", destino = d / "DESTINO.REC";
    // The explicit length 14 keeps the zero byte in the middle; without it the string would end at
    // "datos".
    ASSERT_TRUE(EscribeFichero(origen, std::string("datos\0binarios", 14)));
    EXPECT_TRUE(CopiaFichero(origen.c_str(), destino.c_str(), true));
    EXPECT_EQ(LeeFichero(destino), std::string("datos\0binarios", 14));
    ASSERT_TRUE(EscribeFichero(origen, "nuevo"));
    // With the last argument true an existing destination is refused. The 14 bytes found next show
    // that the old copy was not touched, and false then allows the replacement.
    EXPECT_FALSE(CopiaFichero(origen.c_str(), destino.c_str(), true));
    EXPECT_EQ(LeeFichero(destino).size(), 14u);
    EXPECT_TRUE(CopiaFichero(origen.c_str(), destino.c_str(), false));
    EXPECT_EQ(LeeFichero(destino), "nuevo");
    EXPECT_FALSE(CopiaFichero((d / "NO.REC").c_str(), destino.c_str(), false));
    // Onto itself: refused, and the file is left whole.
    EXPECT_FALSE(CopiaFichero(origen.c_str(), origen.c_str(), false));
    // Opening the destination for writing first would have emptied the source, so the contents are
    // checked as well as the result.
    EXPECT_EQ(LeeFichero(origen), "nuevo");
}

TEST(Utilidades, CursorYTeclasDeReserva) {
    // The fallbacks report the key as up, and the cursor position is the last one set.
    EXPECT_EQ(GetEstadoTecla(0x41), 0);
    EXPECT_TRUE(SetPosCursor(12, 34));
    int32_t x = 0, y = 0;
    EXPECT_TRUE(GetPosCursor(x, y));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
}

namespace {
// Writes to stderr because that is the stream the death tests compare.
void AvisaSalida() { std::fprintf(stderr, "[callback]\n"); }
} // namespace

// Without a display the box answers Abort: the process ends with code 3.
TEST(UtilidadesMuerte, CajaAssertMsgMuestraCuatroLineasTrasElCallback) {
    // In this style the child process runs the test program afresh instead of going on from a bare
    // fork. The callback is set inside the statement, so it exists in the child alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetCallbackSalida(AvisaSalida);
            CajaAssertMsg("a>0", "bad", "x", 7);
        },
        ::testing::ExitedWithCode(3), "\\[callback\\]\nAssert Error: Msg: bad\nExpr: a>0\nFile: x\nLine: 7");
    // This box has no message line, so the text goes straight from the title to the expression.
    EXPECT_EXIT(CajaAssertExpr("p != 0", "y.cpp", 12), ::testing::ExitedWithCode(3),
                "Assert Error: Expr: p != 0\nFile: y.cpp\nLine: 12");
}

TEST(UtilidadesMuerte, ErrorFatalNoLlamaAlCallback) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The ^ and $ anchors make the pattern cover the whole of stderr, so a "[callback]" line
    // before or after the message would fail the test.
    EXPECT_EXIT(
        {
            SetCallbackSalida(AvisaSalida);
            CajaErrorFatal("sin memoria");
        },
        ::testing::ExitedWithCode(3), "^FATAL ERROR: sin memoria\n$");
}
