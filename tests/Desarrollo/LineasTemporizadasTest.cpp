// The timed lines of the developer switches' files and the report's number format.
#include "Desarrollo/InformeDesarrollo.h"
#include "Desarrollo/LineasTemporizadas.h"

#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Two words exactly, the first not "MAL".
bool DosPalabras(const std::vector<std::string>& p, std::string& motivo) {
    // The words arrive without their tick, so "5 A y" gives {"A", "y"} and a bare "7" gives an
    // empty list. The size must therefore be checked before p[0] is read.
    if (p.size() != 2) {
        motivo = "two words wanted";
        return false;
    }
    if (p[0] == "MAL") {
        motivo = "MAL is refused";
        return false;
    }
    return true;
}

TEST(LineasTemporizadas, SaltaBlancosYComentariosYTomaPorTick) {
    // The text below holds eight lines and only four of them count. The \r before a line end must
    // go, since the second word has to be "y" alone, and "# 1 MAL q" has to be skipped before
    // DosPalabras could refuse it.
    LineasTemporizadas l;
    std::string error;
    ASSERT_TRUE(
        l.LeeTexto("o.txt", "# a comment\n\n5 A y\r\n  \n5 D w\n20 B x\n# 1 MAL q\n20 C z\n", DosPalabras, error))
        << error;
    ASSERT_EQ(l.GetNumLineas(), 4u);
    // No line is due by tick 4, so nothing is taken and the lines of tick 5 must still be there
    // for the next call.
    EXPECT_TRUE(l.Toma(4).empty());
    const std::vector<LineaTemporizada> a = l.Toma(5);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].palabras[0], "A");
    EXPECT_EQ(a[0].palabras[1], "y");
    // numero counts the file's own lines, with the comment and the blank one before it, so the
    // first timed line is 3 and not 1.
    EXPECT_EQ(a[0].numero, 3);
    EXPECT_EQ(a[1].palabras[0], "D");
    // A later tick takes every line due by then, in file order.
    const std::vector<LineaTemporizada> b = l.Toma(100);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].palabras[0], "B");
    EXPECT_EQ(b[0].palabras[1], "x");
    EXPECT_EQ(b[1].palabras[0], "C");
    EXPECT_TRUE(l.IsVacia());
}

TEST(LineasTemporizadas, UnaLineaMalaNombraFicheroYLinea) {
    const struct {
        std::string texto;
        const char* error;
    } casos[] = {
        {"1 A b\nX A b\n", "f.txt:2: the line must start with a tick from 0 up, not \"X\""},
        {"-3 A b\n", "f.txt:1: the line must start with a tick from 0 up, not \"-3\""},
        {"12x A b\n", "f.txt:1: the line must start with a tick from 0 up, not \"12x\""},
        {"99999999999 A b\n", "f.txt:1: the line must start with a tick from 0 up, not \"99999999999\""},
        {"# c\n\n3 A\n", "f.txt:3: two words wanted"},
        {"3 MAL b\n", "f.txt:1: MAL is refused"},
        {"7\n", "f.txt:1: two words wanted"},
        {"5 A b\n4 A b\n", "f.txt:2: tick 4 goes back from 5"},
        {"1 A " + std::string(252, 'b') + "\n", "f.txt:1: a line longer than 255 characters"},
    };
    for (const auto& c : casos) {
        LineasTemporizadas l;
        std::string error;
        // A good read comes first so that the bad one has a line to throw away; without it the
        // checks for an empty list would prove nothing.
        ASSERT_TRUE(l.LeeTexto("ok.txt", "1 A b\n", DosPalabras, error));
        EXPECT_FALSE(l.LeeTexto("f.txt", c.texto, DosPalabras, error)) << c.texto;
        EXPECT_EQ(error, c.error);
        // Nothing of a bad file is kept, not even what an earlier read gave.
        EXPECT_EQ(l.GetNumLineas(), 0u);
        EXPECT_TRUE(l.Toma(1000).empty());
    }
    // The text read next has no newline at its end, so a last line must count without one.
    LineasTemporizadas l;
    std::string error;
    // 255 characters are a line still.
    EXPECT_TRUE(l.LeeTexto("f.txt", "1 A " + std::string(251, 'b'), DosPalabras, error)) << error;
    // A file that cannot be read fails before any line, so the error carries the path with no line
    // number.
    EXPECT_FALSE(l.Lee("/nonexistent/dir/o.txt", DosPalabras, error));
    EXPECT_EQ(error, "/nonexistent/dir/o.txt: cannot be read");
}

TEST(LineasTemporizadas, TrasCargarSeSaltanLosTicksYaJugados) {
    LineasTemporizadas l;
    std::string error;
    ASSERT_TRUE(l.LeeTexto("o.txt", "10 A a\n149 C c\n150 B b\n151 D d\n", DosPalabras, error));
    // A game loaded at tick 150 has played ticks below it; the line of tick 150 is still due.
    l.SaltaAntesDe(150);
    const std::vector<LineaTemporizada> r = l.Toma(150);
    // Without the skip this would be three lines, those of ticks 10, 149 and 150.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].palabras[0], "B");
    EXPECT_EQ(l.Toma(151).size(), 1u);
}

// The marks a switch names are read with their ticks; any other '#' line, and every one for a
// switch that names none, stays a comment. A mark without one tick from 1 up is a bad line.
TEST(LineasTemporizadas, LasMarcasNombradasSeLeenYLasMalasNombranSuLinea) {
    // Five lines, each with its own fate: a mark, a comment because a space follows the '#', a
    // comment because OTRA is not named, a timed line, and a mark.
    const std::string texto = "#ESCONDIDO 40\n# ESCONDIDO x\n#OTRA y\n5 A b\n#PUERTA 7\n";
    LineasTemporizadas l;
    std::string error;
    // The names must be set before the text is read. They stay set for the later reads of the same
    // object, which the bad cases below count on.
    l.SetNombresMarca({"ESCONDIDO", "PUERTA"});
    ASSERT_TRUE(l.LeeTexto("o.txt", texto, DosPalabras, error)) << error;
    // Marks are kept apart from the timed lines and do not add to their number.
    EXPECT_EQ(l.GetNumLineas(), 1u);
    ASSERT_EQ(l.GetMarcas().size(), 2u);
    EXPECT_EQ(l.GetMarcas()[0].nombre, "ESCONDIDO");
    EXPECT_EQ(l.GetMarcas()[0].tick, 40);
    EXPECT_EQ(l.GetMarcas()[0].numero, 1);
    EXPECT_EQ(l.GetMarcas()[1].nombre, "PUERTA");
    // Marks are not held to the rising order of the timed lines: 7 stands here after a mark of 40.
    EXPECT_EQ(l.GetMarcas()[1].tick, 7);
    const struct {
        const char* texto;
        const char* error;
    } casos[] = {
        {"#PUERTA\n", "o.txt:1: the mark #PUERTA wants one tick from 1 up"},
        {"1 A b\n#PUERTA 0\n", "o.txt:2: the mark #PUERTA wants one tick from 1 up"},
        {"#ESCONDIDO -4\n", "o.txt:1: the mark #ESCONDIDO wants one tick from 1 up"},
        {"#ESCONDIDO 4x\n", "o.txt:1: the mark #ESCONDIDO wants one tick from 1 up"},
        {"#ESCONDIDO 4 5\n", "o.txt:1: the mark #ESCONDIDO wants one tick from 1 up"},
    };
    for (const auto& c : casos) {
        EXPECT_FALSE(l.LeeTexto("o.txt", c.texto, DosPalabras, error)) << c.texto;
        EXPECT_EQ(error, c.error);
        // On the first round l still holds the two marks of the good read, so a failed read must
        // drop the marks as well as the lines.
        EXPECT_TRUE(l.GetMarcas().empty());
    }
    LineasTemporizadas sin;
    // The added "#PUERTA" has no tick and would be a bad line for l; here no name is set, so it is
    // passed over as a comment.
    ASSERT_TRUE(sin.LeeTexto("o.txt", texto + "#PUERTA\n", DosPalabras, error)) << error;
    EXPECT_TRUE(sin.GetMarcas().empty());
}

TEST(InformeDesarrollo, RealesConTresDecimalesYPunto) {
    // The fourth decimal is rounded, not cut: the double nearest 0.0005 lies just above it and
    // gives 0.001. A small negative keeps its sign, so -0.0004 reads "-0.000".
    const struct {
        double v;
        const char* texto;
    } casos[] = {{0.0, "0.000"},    {1.0, "1.000"},      {-2.5, "-2.500"},          {1400.0004, "1400.000"},
                 {0.0005, "0.001"}, {-0.0004, "-0.000"}, {123456.789, "123456.789"}};
    for (const auto& c : casos) EXPECT_EQ(InformeDesarrollo::Real(c.v), c.texto) << c.v;
}

// The game's texts are Latin-1; the report holds them as UTF-8, ASCII unchanged.
TEST(InformeDesarrollo, EscribeLosTextosLatin1EnUtf8) {
    const DirTemporal dir;
    const std::string ruta = dir / "utf8.txt";
    // A byte from 0x80 up becomes two: 0xF3 gives 0xC0 | 0xF3 >> 6 = 0xC3, then 0x80 | (0xF3 &
    // 0x3F) = 0xB3. The last row tries both sides of the step from lead byte 0xC2 to 0xC3, which
    // lies between 0xBF and 0xC0. "\xA1" stands apart from "Alto!" because a hex escape would take
    // the A as one more digit.
    const struct {
        const char* latin1;
        const char* utf8;
    } casos[] = {
        {"FIN 2 -", "FIN 2 -"},
        {"", ""},
        {"Misi\xF3n cumplida", "Misi\xC3\xB3n cumplida"},
        {"\xA1"
         "Alto! \xD1",
         "\xC2\xA1"
         "Alto! \xC3\x91"},
        {"\x80\xA0\xBF\xC0\xFF", "\xC2\x80\xC2\xA0\xC2\xBF\xC3\x80\xC3\xBF"},
    };
    std::string esperado;
    {
        // The inner block ends the report's life before the file is read back.
        InformeDesarrollo informe;
        ASSERT_TRUE(informe.Abre(ruta));
        for (const auto& c : casos) {
            informe.Linea(c.latin1);
            esperado += std::string(c.utf8) + "\n";
        }
    }
    // Binary mode keeps the bytes as they were written, with no change of line ends.
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream t;
    t << f.rdbuf();
    EXPECT_EQ(t.str(), esperado);
}

TEST(InformeDesarrollo, EscribeLineasEnterasEnUnFichero) {
    const DirTemporal dir;
    const std::string ruta = dir / "informe_desarrollo.txt";
    {
        InformeDesarrollo informe;
        ASSERT_TRUE(informe.Abre(ruta));
        informe.Linea("UNO 1");
        informe.Linea("DOS " + InformeDesarrollo::Real(2.0));
        // Lines already written are in the file before it closes.
        std::ifstream f(ruta);
        std::stringstream t;
        t << f.rdbuf();
        EXPECT_EQ(t.str(), "UNO 1\nDOS 2.000\n");
    }
    std::remove(ruta.c_str());
    // A report that could not be opened must still take lines without harm, so that callers need
    // not ask IsAbierto before each one.
    InformeDesarrollo malo;
    EXPECT_FALSE(malo.Abre("/nonexistent/dir/i.txt"));
    EXPECT_FALSE(malo.IsAbierto());
    malo.Linea("nothing happens");
}

} // namespace
