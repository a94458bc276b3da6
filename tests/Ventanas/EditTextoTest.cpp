// The text field: editing keys, accepted characters, both modes, the limits in bytes and pixels
// (a full buffer keeps its terminator), double-byte input, the caret's blink and where the field
// places the input method.
#include "Ventanas/EditTexto.h"

#include "EntornoWidgets.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Ventanas/ServiciosVentanas.h"
#include "comun/ServiciosVentanasPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class Campo : public ::testing::Test {
protected:
    void Inicia(const char* texto, int32_t maxLong = 20, uint32_t maxAncho = EditTexto::kSinLimiteAncho) {
        ASSERT_EQ(e.Init(fuente.get(), 0, 0, maxLong, maxAncho, texto, 0xFFFF, false), 0);
    }
    int32_t Pulsa(int32_t codigo, bool* manejado = nullptr) { return e.OnKey(TeclaAbajo(codigo), manejado); }
    void Escribe(const char* s) {
        for (; *s; ++s) e.OnKey(Caracter(uint8_t(*s)), nullptr);
    }
    std::unique_ptr<GEFuente> fuente = FuentePrueba();
    EditTexto e;
};

TEST_F(Campo, ElPrimerCaracterReemplazaElTextoInicial) {
    Inicia("Name");
    EXPECT_EQ(e.cursor, 4) << "the caret starts at the end";
    Escribe("x");
    EXPECT_STREQ(e.texto, "x");
    EXPECT_EQ(e.cursor, 1);

    // A key first: the initial text stays and is edited, here overwritten at the caret.
    Inicia("Name");
    Pulsa(37);
    Escribe("x");
    EXPECT_STREQ(e.texto, "Namx");
    EXPECT_EQ(e.cursor, 4);
}

TEST_F(Campo, TeclasDeEdicion) {
    struct Caso {
        const char* nombre;
        const char* inicial;
        std::vector<int32_t> teclas;
        const char* escrito;
        const char* esperado;
        int32_t cursor;
    };
    const Caso casos[] = {
        {"Backspace first leaves one blank", "Name", {8}, "", " ", 0},
        {"End skips trailing blanks", "ab  ", {35}, "", "ab  ", 2},
        {"Home then overwrite", "abc", {36}, "X", "Xbc", 1},
        {"Insert mode makes room", "abc", {36, 45}, "X", "Xabc", 1},
        {"Delete at the caret", "abc", {36, 46}, "", "bc", 0},
        {"Backspace before the caret", "abc", {37, 8}, "", "ac", 1},
        {"Right stops at the end", "ab", {36, 39, 39, 39}, "", "ab", 2},
        {"Left stops at 0", "ab", {36, 37}, "", "ab", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Inicia(c.inicial);
        for (int32_t t : c.teclas) Pulsa(t);
        Escribe(c.escrito);
        EXPECT_STREQ(e.texto, c.esperado);
        EXPECT_EQ(e.cursor, c.cursor);
    }
}

TEST_F(Campo, ResultadosYEventosManejados) {
    Inicia("abc");
    bool manejado = false;
    EXPECT_EQ(Pulsa(13, &manejado), EditTexto::RESULTADO_ENTER);
    EXPECT_TRUE(manejado);
    EXPECT_EQ(Pulsa(27, &manejado), EditTexto::RESULTADO_ESCAPE);
    EXPECT_TRUE(manejado);
    EXPECT_STREQ(e.texto, "abc") << "Enter and Escape leave the text to the owner";
    EXPECT_EQ(Pulsa(112, &manejado), 0);
    EXPECT_FALSE(manejado) << "F1 is the owner's";
    EXPECT_EQ(e.OnKey(Evento(EVT_TECLA_ARRIBA, 8), &manejado), 0);
    EXPECT_FALSE(manejado);
    e.OnKey(Caracter(1), &manejado);
    EXPECT_TRUE(manejado) << "every character event is the field's";
}

TEST_F(Campo, CaracteresRechazados) {
    Inicia("", 20);
    Escribe("a\"b");
    e.OnKey(Caracter(0x81), nullptr); // no glyph in this font (no character of the code page)
    e.OnKey(Caracter(31), nullptr);
    EXPECT_STREQ(e.texto, "ab");
}

TEST_F(Campo, UnCampoLlenoNoPierdeSuTerminador) {
    // Overwrite mode at the end: the limit in bytes.
    Inicia("", 5);
    Escribe("abcdefgh");
    EXPECT_STREQ(e.texto, "abcde");
    EXPECT_EQ(e.cursor, 5);
    // Insert mode with the text already at its limit: nothing moves past the buffer.
    Pulsa(36);
    Pulsa(45);
    Escribe("XY");
    EXPECT_STREQ(e.texto, "abcde");
    EXPECT_EQ(e.texto[5], '\0');
    // With room for one byte, insertion keeps the rest and the terminator.
    Pulsa(46);
    Escribe("XY");
    EXPECT_STREQ(e.texto, "Xbcde");
    EXPECT_EQ(std::strlen(e.texto), 5u);
}

TEST_F(Campo, LimiteDeAnchoEnPixeles) {
    const uint32_t tres = uint32_t(fuente->GetAnchoTexto("abc"));
    Inicia("", 20, tres);
    Escribe("abcd");
    EXPECT_STREQ(e.texto, "abc");
    // Overwriting a character never fails the width test.
    Pulsa(36);
    Escribe("W");
    EXPECT_STREQ(e.texto, "Wbc");
    // Insert mode measures the text with the character appended.
    Pulsa(45);
    Escribe("Z");
    EXPECT_STREQ(e.texto, "Wbc");
}

TEST_F(Campo, EntradaDobleByte) {
    std::vector<uint8_t> b = EscribeBft(13, FuenteDobleDemo());
    GEFuenteBFT doble;
    ASSERT_EQ(doble.CargaDeMemoria(b.data(), b.size(), true), 0);
    ASSERT_TRUE(doble.dobleByte);
    ASSERT_EQ(e.Init(&doble, 0, 0, 5, EditTexto::kSinLimiteAncho, "", 0xFFFF, true), 0);
    e.OnKey(Caracter(0x889F), nullptr);
    e.OnKey(Caracter('a'), nullptr);
    EXPECT_EQ(std::string(e.texto), std::string("\x88\x9F"
                                                "a"));
    EXPECT_EQ(e.cursor, 3);
    // A double-byte character with one byte left before the limit does not fit.
    e.OnKey(Caracter('b'), nullptr);
    e.OnKey(Caracter(0x88A0), nullptr);
    EXPECT_EQ(std::string(e.texto), std::string("\x88\x9F"
                                                "ab"));
    // Cursor keys do nothing but are handled; Backspace takes whole characters.
    bool manejado = false;
    EXPECT_EQ(Pulsa(37, &manejado), 0);
    EXPECT_TRUE(manejado);
    EXPECT_EQ(e.cursor, 4);
    Pulsa(8);
    Pulsa(8);
    EXPECT_STREQ(e.texto, "\x88\x9F");
    Pulsa(8);
    EXPECT_STREQ(e.texto, "");
    EXPECT_EQ(e.cursor, 0);
}

TEST_F(Campo, ElCursorParpadeaCadaCuatroDibujos) {
    GESuperficieMemoria sup;
    ASSERT_EQ(sup.CreaOffscreen(200, 40, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    area.Init(&sup);
    Inicia("ab");
    std::string visto;
    for (int i = 1; i <= 16; ++i) {
        e.Draw(area);
        visto += e.cursorVisible ? '1' : '0';
    }
    EXPECT_EQ(visto, "0001111000011110");
}

// Window services that keep the last rectangle the field gave the input method.
struct ServiciosIme : ServiciosVentanasPrueba {
    void ColocaIME(int32_t x, int32_t y, int32_t ancho, int32_t alto) override {
        rect = {x, y, ancho, alto};
        ++veces;
    }
    GERectangulo rect;
    int veces = 0;
};

// A field with double-byte input tells the input method where it is drawn on the screen: the
// area's origin added, its pixel limit cut at the area's right edge, one line high.
TEST_F(Campo, LaEntradaDobleColocaElMetodoDeEntradaEnElCampo) {
    GESuperficieMemoria sup;
    ASSERT_EQ(sup.CreaOffscreen(640, 480, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo pantalla, sub;
    pantalla.Init(&sup);
    sub.InitSubArea(pantalla, GERectangulo{100, 200, 300, 50});
    ServiciosIme servicios;
    SetServiciosVentanas(&servicios);
    struct Caso {
        bool doble;
        uint32_t maxAncho;
        GERectangulo esperado;
    };
    const Caso casos[] = {
        {true, 120, {110, 205, 120, 0}},
        {true, EditTexto::kSinLimiteAncho, {110, 205, 290, 0}},
        {false, 120, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.maxAncho);
        servicios.veces = 0;
        ASSERT_EQ(e.Init(fuente.get(), 10, 5, 20, c.maxAncho, "ab", 0xFFFF, c.doble), 0);
        e.Draw(sub);
        EXPECT_EQ(servicios.veces, c.doble ? 1 : 0);
        if (!c.doble) continue;
        EXPECT_EQ(servicios.rect.x, c.esperado.x);
        EXPECT_EQ(servicios.rect.y, c.esperado.y);
        EXPECT_EQ(servicios.rect.ancho, c.esperado.ancho);
        EXPECT_EQ(servicios.rect.alto, fuente->altoLinea);
    }
    SetServiciosVentanas(nullptr);
}

} // namespace
