// The reasons of the players' notices in the string table's words.
#include "utils/MotivosAviso.h"

#include "comun/JuegoInstalado.h"
#include "utils/TablaCadenas.h"
#include "utils/TokenizadorMsb.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Sets the global table for a test and puts the old one back.
class ConTabla {
public:
    explicit ConTabla(TablaCadenas* t) : anterior_(g_TablaCadenas) { g_TablaCadenas = t; }
    ~ConTabla() { g_TablaCadenas = anterior_; }

private:
    TablaCadenas* anterior_;
};

} // namespace

TEST(MotivosAviso, LaParteConocidaSeDiceConLasPalabrasDeLaTabla) {
    ConTabla sinTabla(nullptr);
    const struct {
        const char* motivo;
        const char* esperado;
    } casos[] = {
        {"the file cannot be written", "no se puede escribir el fichero"},
        // The system's reason and an offset stay as they are.
        {"the file cannot be written: No space left on device",
         "no se puede escribir el fichero: No space left on device"},
        {"saved game has trailing bytes after its block at 12",
         "la partida tiene bytes de m\xE1s tras su bloque at 12"},
        // The longest entry that matches.
        {"truncated header or more than 8 viewpoints", "cabecera incompleta o m\xE1s de 8 puntos de vista"},
        {"truncated header", "cabecera incompleta"},
        // A name inside the reason is kept.
        {"the folder /tmp/no/hay does not exist", "la carpeta /tmp/no/hay no existe"},
        // Not a whole known reason, or none at all: as it is.
        {"the file cannot be writtenX", "the file cannot be writtenX"},
        {"the folder  does not exist", "the folder  does not exist"},
        {"a reason nobody words", "a reason nobody words"},
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(MotivoAviso(c.motivo), c.esperado) << c.motivo;
}

TEST(MotivosAviso, UnaTablaCambiaLasPalabrasSiTieneLosMismosNombres) {
    TablaCadenas t;
    const std::string texto = "YW03 imposible escribir\r\nYW10 falta %s, 100%% seguro\r\nYW07 %s %s\r\n";
    t.LoadTexto(texto.data(), texto.size());
    ConTabla con(&t);
    EXPECT_EQ(MotivoAviso("the file cannot be written: EIO"), "imposible escribir: EIO");
    EXPECT_EQ(MotivoAviso("the folder a/b does not exist"), "falta a/b, 100% seguro");
    // A table's text with other names than the built-in one is not taken.
    EXPECT_EQ(MotivoAviso("no mission is running"), "no hay ninguna misi\xF3n en curso");
}

TEST(MotivosAviso, ErroresDelParser) {
    ConTabla sinTabla(nullptr);
    const std::string propio = GetMensajeErrorMsb(ERROR_MSB_TAG_DUPLICADO);
    EXPECT_EQ(MensajeErrorMsbAviso(ERROR_MSB_TAG_DUPLICADO, propio.c_str()), "Tag duplicado");
    // A message of the tokenizer's own for the code is kept, without its line end.
    EXPECT_EQ(MensajeErrorMsbAviso(ERROR_MSB_COMILLAS, "otra cosa\n"), "otra cosa");
    EXPECT_EQ(MensajeErrorMsbAviso(NUM_ERRORES_MSB, "x\n"), "x");
    TablaCadenas t;
    const std::string texto = "YM05 Etiqueta repetida\r\n";
    t.LoadTexto(texto.data(), texto.size());
    ConTabla con(&t);
    ASSERT_EQ(ERROR_MSB_TAG_DUPLICADO, 5);
    EXPECT_EQ(MensajeErrorMsbAviso(ERROR_MSB_TAG_DUPLICADO, propio.c_str()), "Etiqueta repetida");
}

// The demo's GLOBAL.STR holds every reason's entry as the program words it, once.
TEST(MotivosAviso, LaTablaDeLaDemoLosTieneTodos) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    const std::string texto = LeeFichero(juego.Dir() / "DATA/STR/GLOBAL.STR");
    TablaCadenas t;
    t.LoadTexto(texto.data(), texto.size());
    std::set<std::string> claves;
    for (const MotivoTabla& m : GetMotivosTabla()) {
        EXPECT_TRUE(claves.insert(m.clave).second) << m.clave;
        uint32_t falta = 1;
        EXPECT_STREQ(t.GetCadenaNombre(m.clave, &falta), m.defecto) << m.clave;
        EXPECT_EQ(falta, 0u) << m.clave;
    }
    for (int codigo = ERROR_MSB_NINGUNO + 1; codigo < NUM_ERRORES_MSB; ++codigo) {
        const std::string clave = "YM" + std::string(codigo < 10 ? "0" : "") + std::to_string(codigo);
        std::string esperado = GetMensajeErrorMsb(codigo);
        esperado.pop_back();
        EXPECT_EQ(t.GetCadenaNombre(clave.c_str()), esperado) << clave;
    }
}
