// The structured-text writer: layout, nesting limits, growth, and text that reads back.
#include "MsbPrueba.h"

#include "utils/EscritorMsb.h"

#include <clocale>
#include <string>

TEST(EscritorMsb, RegistroConEtiquetaAnidada) {
    EscritorMsb w;
    w.Init();
    w.BeginRegistro();
    // The second argument picks what opens after the name: 0 a record, 1 a list, 2 nothing. SOLO
    // therefore adds no level, and the EndRegistro after it closes the outer record.
    w.BeginTag("SONIDOS", 0);
    w.WriteBool(true, "MUSICAJUEGO");
    w.EndRegistro();
    w.BeginTag("L", 1);
    // List elements pass a null tag, so the value stands alone on its line.
    w.WriteInt(-5, nullptr);
    w.WriteFloat(0.5f, nullptr);
    w.WriteTexto("uno", nullptr);
    w.EndLista();
    w.BeginTag("SOLO", 2);
    w.EndRegistro();
    EXPECT_EQ(std::string(w.GetTexto()), "[\r\n"
                                         "  .SONIDOS\r\n"
                                         "  [\r\n"
                                         "    .MUSICAJUEGO 1\r\n"
                                         "  ]\r\n"
                                         "  .L\r\n"
                                         "  (\r\n"
                                         "    -5\r\n"
                                         "    0.500000\r\n"
                                         "    uno\r\n"
                                         "  )\r\n"
                                         "  .SOLO\r\n"
                                         "]\r\n");
}

TEST(EscritorMsb, CerrarDeMasNoBajaDeCero) {
    EscritorMsb w;
    w.Init();
    // The closing signs are still written, but the depth stays at 0, so later indentation cannot
    // go negative.
    w.EndRegistro();
    w.EndLista();
    EXPECT_EQ(w.GetProfundidad(), 0);
    EXPECT_EQ(std::string(w.GetTexto()), "]\r\n)\r\n");
    for (int i = 0; i < 300; ++i) w.BeginRegistro();
    // Opening more levels than 255 leaves the depth at that ceiling instead of wrapping round.
    EXPECT_EQ(w.GetProfundidad(), 255);
}

TEST(EscritorMsb, NumerosEnFormatoCAunqueElLocaleCambie) {
    const char* antes = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because later setlocale calls may overwrite the string it points to.
    std::string guardado = antes ? antes : "C";
    // A locale with a decimal comma, when the machine has one.
    bool coma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
    EscritorMsb w;
    w.Init();
    w.WriteFloat(1.25f, "F");
    w.WriteFloat(-3.0f, "G");
    // The locale is restored before the check, so a failure does not leave it changed for other
    // tests. Without a comma locale the test still runs, and the message says so.
    std::setlocale(LC_NUMERIC, guardado.c_str());
    EXPECT_EQ(std::string(w.GetTexto()), ".F 1.250000\r\n.G -3.000000\r\n") << "decimal comma locale: " << coma;
}

TEST(EscritorMsb, TextoLargoCreceSinCambiar) {
    EscritorMsb w;
    w.Init();
    // The text is far longer than the other outputs here, so growth of the buffer must keep both
    // the tag before it and the line end after it.
    std::string largo(50000, 'a');
    w.WriteTexto(largo.c_str(), "X");
    EXPECT_EQ(std::string(w.GetTexto()), ".X " + largo + "\r\n");
}

using EscritorMsbLectura = PruebaMsb;

TEST_F(EscritorMsbLectura, LoEscritoSeLee) {
    EscritorMsb w;
    w.Init();
    w.BeginRegistro();
    w.WriteInt(42, "N");
    w.WriteFloat(2.5f, "F");
    w.BeginTag("R", 0);
    w.WriteTexto("palabra", "T");
    w.EndRegistro();
    w.EndRegistro();
    // The writer's text goes straight to the parser, which must accept its layout and its
    // six-decimal floats.
    DocumentoMsb* d = Parse(w.GetTexto());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetRaiz()->GetIntTag("N", 0), 42);
    EXPECT_FLOAT_EQ(d->GetRaiz()->GetFloatTag("F", 0), 2.5f);
    char t[32];
    d->GetRaiz()->FindTag("R")->GetCadenaTag("T", t, sizeof t, "");
    EXPECT_STREQ(t, "palabra");
    // Texts are not quoted: a text with a blank does not read back as one value.
    DocumentoMsb* roto = Parse("[ .T dos palabras ]");
    // The word after the blank stands where a tag should come, so the whole text is refused, not
    // just that value.
    EXPECT_EQ(roto, nullptr);
}
