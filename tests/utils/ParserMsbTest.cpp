// Parsing structured text: the notation, comments, nesting, token limits, errors and positions.
#include "MsbPrueba.h"

#include "utils/BufferTexto.h"
#include "utils/DocumentoMsbCompilado.h"
#include "utils/NodosMsbTexto.h"
#include "utils/TokenizadorMsb.h"

#include <string>

using ParserMsbTest = PruebaMsb;

// Each text is parsed alone and must give either a document or exactly the listed error code.
TEST_F(ParserMsbTest, TextosValidosEInvalidos) {
    struct Caso {
        const char* texto;
        int codigo; // ERROR_MSB_NINGUNO when it parses
    };
    const Caso casos[] = {
        {"", ERROR_MSB_BUSCABA_VALOR},
        {"  # solo un comentario\n /* y otro */ \r\n", ERROR_MSB_BUSCABA_VALOR},
        {"[ .A 1 ] ] ) ( [ basura", ERROR_MSB_NINGUNO},
        {"[ ]", ERROR_MSB_NINGUNO},
        {"( )", ERROR_MSB_NINGUNO},
        {"[ .A 1 .A 2 ]", ERROR_MSB_TAG_DUPLICADO},
        {"[ .A 1 .a 2 ]", ERROR_MSB_NINGUNO},
        {"( 1 2", ERROR_MSB_CIERRA_LISTA},
        {"( 1 ]", ERROR_MSB_BUSCABA_VALOR},
        {"[ .A \"sin cerrar ]", ERROR_MSB_COMILLAS},
        {"[ .A 1 \"sin cerrar ]", ERROR_MSB_TAG},
        {"[ .A 1 B 2 ]", ERROR_MSB_TAG},
        {"[ .A ]", ERROR_MSB_BUSCABA_VALOR},
        {"[ .A 1", ERROR_MSB_TAG},
        {")", ERROR_MSB_BUSCABA_VALOR},
        {".TAG", ERROR_MSB_BUSCABA_VALOR},
        {"ENDMACRO", ERROR_MSB_BUSCABA_VALOR},
        {"\"MACRO\"", ERROR_MSB_NINGUNO},
        {"[ . 1 ]", ERROR_MSB_NINGUNO},
        {"[ .A ( 1 [ .B ( ) ] \"dos tres\" ) ]", ERROR_MSB_NINGUNO},
        {"/* a /* b */ c */ [ .A 1 ]", ERROR_MSB_NINGUNO},
        {"/* a /* b */ [ .A 1 ] sin cerrar", ERROR_MSB_BUSCABA_VALOR},
        {"\"a\nb\"", ERROR_MSB_COMILLAS},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        DocumentoMsb* d = Parse(c.texto);
        // A null document and an error code must go together; one without the other would mislead
        // callers that test just one of them.
        EXPECT_EQ(d != nullptr, c.codigo == ERROR_MSB_NINGUNO);
        EXPECT_EQ(parser.GetUltimoError().codigo, c.codigo);
        if (c.codigo != ERROR_MSB_NINGUNO) {
            EXPECT_TRUE(parser.GetUltimoError().error);
            EXPECT_STREQ(parser.GetUltimoError().mensaje, GetMensajeErrorMsb(c.codigo));
        }
    }
    // The loop compares messages with GetMensajeErrorMsb itself, so it would still pass if the
    // wording changed. These two literals pin the text.
    EXPECT_STREQ(GetMensajeErrorMsb(ERROR_MSB_COMILLAS),
                 "Encontre \\n,\\r, o el final y no encontre las comillas finales\n");
    EXPECT_STREQ(GetMensajeErrorMsb(ERROR_MSB_TAG_DUPLICADO), "Tag duplicado\n");
}

TEST_F(ParserMsbTest, ComentariosYPalabras) {
    // The first closing mark ends just the inner comment, so the words after it are still skipped.
    // In "1#pegado" the # ends the word even without a blank before it, leaving the value 1.
    DocumentoMsb* d = Parse("/* fuera /* dentro */ sigue siendo comentario */\n"
                            "[ .A 1#pegado\n"
                            "  .B x/*y # la barra y el punto son parte de la palabra\n"
                            "  .C \"con blancos ( y ] delimitadores\"\n"
                            "  .D -3.5 .E DATA\\MAPAS\\UNO.GRL ]");
    ASSERT_NE(d, nullptr);
    NodoMsb* r = d->raiz;
    EXPECT_EQ(r->GetIntTag("A", 0), 1);
    char b[64];
    r->GetCadenaTag("B", b, sizeof b, "");
    // A comment mark in the middle of a word does not open a comment.
    EXPECT_STREQ(b, "x/*y");
    r->GetCadenaTag("C", b, sizeof b, "");
    EXPECT_STREQ(b, "con blancos ( y ] delimitadores");
    // The dot inside -3.5 belongs to the number; a dot starts a tag at the beginning of a word.
    EXPECT_FLOAT_EQ(r->GetFloatTag("D", 0), -3.5f);
    r->GetCadenaTag("E", b, sizeof b, "");
    // Backslashes are kept as they are, not treated as escapes, so Windows paths need no doubling.
    EXPECT_STREQ(b, "DATA\\MAPAS\\UNO.GRL");
}

TEST_F(ParserMsbTest, TokensCortadosA255Bytes) {
    const std::string largo(300, 'p');
    const std::string justo(255, 'j');
    // Covers a plain word, a quoted word and a tag that are too long, plus a word of exactly 255
    // bytes that must survive whole.
    std::string texto = "[ .A " + largo + " .B \"" + largo + " con blancos\" .C " + justo + " ." + largo + " 1 ]";
    DocumentoMsb* d = Parse(texto.c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->raiz->FindTag("A")->GetCadena(), largo.substr(0, 255).c_str());
    // The excess is consumed, not returned as another token: the last 45 letters and " con
    // blancos" vanish, and the parser finds .C next as it should.
    EXPECT_STREQ(d->raiz->FindTag("B")->GetCadena(), largo.substr(0, 255).c_str());
    EXPECT_STREQ(d->raiz->FindTag("C")->GetCadena(), justo.c_str());
    // The stored tag name is cut as well, so it is found by its first 255 letters.
    EXPECT_EQ(d->raiz->GetIntTag(largo.substr(0, 255).c_str(), 0), 1);
}

TEST_F(ParserMsbTest, AnidamientoProfundoSinDesbordar) {
    // Builds n nested lists around a single word; anidado(2) gives "((x))". Brackets need no
    // blanks around them.
    auto anidado = [](int n) { return std::string(size_t(n), '(') + "x" + std::string(size_t(n), ')'); };
    DocumentoMsb* d = Parse(anidado(200).c_str());
    ASSERT_NE(d, nullptr);
    const NodoMsb* n = d->raiz;
    // Each list holds one element, so 200 steps down from the root reach the word.
    for (int i = 0; i < 200; i++) n = n->GetElemento(0);
    EXPECT_STREQ(n->GetCadena(), "x");
    // Depth has a limit, somewhere between the 200 accepted above and this 100000. Going past it
    // must end in an error code, not in an exhausted stack.
    EXPECT_EQ(Parse(anidado(100000).c_str()), nullptr);
    EXPECT_EQ(parser.GetUltimoError().codigo, ERROR_MSB_ANIDAMIENTO);
}

TEST_F(ParserMsbTest, PosicionDelError) {
    struct Caso {
        const char* texto;
        int linea, columna;
        const char* textoLinea;
    };
    const Caso casos[] = {
        {"]", 1, 1, "]"},
        {"[ .A 1\n  .B ]\n.C 2", 2, 6, "  .B ]\n.C 2"},
        // Only LF counts lines.
        {"[\r.A 1\r.B ]", 1, 11, "[\r.A 1\r.B ]"},
        {"( 1\n2\n", 3, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Parse(c.texto), nullptr);
        const ErrorMsb& e = parser.GetUltimoError();
        EXPECT_EQ(e.linea, c.linea);
        EXPECT_EQ(e.columna, c.columna);
        EXPECT_STREQ(e.textoLinea, c.textoLinea);
    }
}

TEST_F(ParserMsbTest, TokenizadorDevuelveLosTiposYMantieneElError) {
    TokenizadorMsb t;
    t.SetTexto("( ) [ ] .T palabra MACRO ENDMACRO \"MACRO\" \"sin fin");
    // The text holds ten tokens and eleven are expected: the unclosed quote gives an error, and
    // asking again must repeat it.
    const int esperados[] = {TOKEN_MSB_ABRE_LISTA,      TOKEN_MSB_CIERRA_LISTA, TOKEN_MSB_ABRE_REGISTRO,
                             TOKEN_MSB_CIERRA_REGISTRO, TOKEN_MSB_TAG,          TOKEN_MSB_VALOR,
                             TOKEN_MSB_MACRO,           TOKEN_MSB_ENDMACRO,     TOKEN_MSB_VALOR,
                             TOKEN_MSB_ERROR,           TOKEN_MSB_ERROR};
    char b[8];
    // ENDMACRO needs nine bytes with its terminator and the buffer has eight, so the type must not
    // depend on the text fitting.
    for (int e : esperados) EXPECT_EQ(t.GetToken(b, sizeof b), e);
    TokenizadorMsb fin;
    fin.SetTexto("  ");
    EXPECT_EQ(fin.GetToken(), TOKEN_MSB_FIN);
    // The end of the text can be asked for repeatedly with the same answer.
    EXPECT_EQ(fin.GetToken(), TOKEN_MSB_FIN);
    // The buffer receives the text cut to its size.
    TokenizadorMsb corto;
    corto.SetTexto("abcdefghij");
    EXPECT_EQ(corto.PeekToken(b, 4), TOKEN_MSB_VALOR);
    // Four bytes hold three characters and the terminator.
    EXPECT_STREQ(b, "abc");
}

TEST_F(ParserMsbTest, EscribirYReleerDaElMismoArbol) {
    DocumentoMsb* d = Parse("[ .X 1 .L ( 2 3 ) .R [ .V ( ) ] ]");
    ASSERT_NE(d, nullptr);
    BufferTexto b;
    ASSERT_EQ(d->raiz->WriteTexto(b), 0);
    // The tree is written on one line with a blank after every token, the last one included.
    EXPECT_STREQ(b.GetTexto(), "[ .X 1 .L ( 2 3 ) .R [ .V ( ) ] ] ");
    DocumentoMsb* otra = Parse(b.GetTexto());
    ASSERT_NE(otra, nullptr);
    BufferTexto b2;
    otra->raiz->WriteTexto(b2);
    EXPECT_STREQ(b.GetTexto(), b2.GetTexto());
    // A quoted word with blanks comes back as several words.
    DocumentoMsb* q = Parse("( \"a b\" )");
    BufferTexto b3;
    q->raiz->WriteTexto(b3);
    // Quotes are not written back, so one element becomes two when this text is read again. The
    // round trip holds for words without blanks.
    EXPECT_STREQ(b3.GetTexto(), "( a b ) ");
}

TEST_F(ParserMsbTest, BufferTextoCreceYSiempreTermina) {
    BufferTexto b;
    // Nothing is reserved until the first character arrives, which then takes a whole step of
    // 4096.
    EXPECT_EQ(b.GetCapacidad(), 0);
    EXPECT_EQ(b.AddCaracter('x'), 0);
    EXPECT_EQ(b.GetCapacidad(), 4096);
    std::string largo(10000, 'y');
    EXPECT_EQ(b.AddTexto(largo.c_str()), 0);
    EXPECT_EQ(b.GetLongitud(), 10001);
    // Capacity must exceed the length to leave room for the terminator. With steps of 4096, 10001
    // characters need at least 12288.
    EXPECT_GT(b.GetCapacidad(), b.GetLongitud());
    EXPECT_EQ(b.GetCapacidad() % 4096, 0);
    EXPECT_EQ(std::string(b.GetTexto()), "x" + largo);
    EXPECT_EQ(b.Init(), 0);
    EXPECT_STREQ(b.GetTexto(), "");
}

TEST_F(ParserMsbTest, CargaFicheroTextoYFicheroAusente) {
    Escribe("DATA/MISION.MSB", "[ .NOMBRE Uno .PUNTOS 7 ]");
    DocumentoMsb* d = parser.LoadFichero("DATA\\MISION.MSB", nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->raiz->GetIntTag("PUNTOS", 0), 7);
    parser.FreeDocumento(d);
    // Freeing a null document is allowed, so callers need not test the result of a failed load
    // first.
    parser.FreeDocumento(nullptr);
    EXPECT_EQ(parser.LoadFichero("DATA\\NOHAY.MSB", nullptr), nullptr);
    // A missing file gives null with no error set; that flag is what tells it apart from a
    // malformed one, as in the next case.
    EXPECT_FALSE(parser.GetUltimoError().error);
    Escribe("DATA/MALO.MSB", "[ .A 1\n .A 2 ]");
    EXPECT_EQ(parser.LoadFichero("DATA\\MALO.MSB", nullptr), nullptr);
    EXPECT_EQ(parser.GetUltimoError().codigo, ERROR_MSB_TAG_DUPLICADO);
    EXPECT_EQ(parser.GetUltimoError().linea, 2);
    // A file that starts with the compiled magic is never read as text.
    Escribe("DATA/FALSO.MSB", "BSMB[ .A 1 ]");
    EXPECT_EQ(parser.LoadFichero("DATA\\FALSO.MSB", nullptr), nullptr);
    // Errors of the compiled format start at this code, which shows that the failure came from
    // that reader and not from the text parser.
    EXPECT_GE(parser.GetUltimoError().codigo, int(ERROR_BSMB_CABECERA));
}
