// The memory save streams, the SAVT block and saved-game files replaced in one step.
#include "utils/FicheroSavt.h"
#include "utils/GestorFicheros.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "comun/FicheroMemoria.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Builds the expected block by hand, independently of the writer under test: the tag, the length
// in four bytes with the lowest first, then the data. "xyz" gives "SAVT", 03 00 00 00, "xyz", 11
// bytes in total.
std::string Savt(const std::string& datos) {
    uint32_t l = uint32_t(datos.size());
    std::string s = "SAVT";
    for (int i = 0; i < 4; i++) s += char(uint8_t(l >> (8 * i)));
    return s + datos;
}

// The file manager pointed at a temporary folder for the length of a test.
class GestorTemporal {
public:
    // anterior_ takes the global pointer in the initialiser list, before the body overwrites it.
    // The added "/" lets a bare file name be appended to the folder.
    GestorTemporal() : anterior_(g_GestorFicheros) {
        gestor_.SetDirectorio((dir_.Ruta() + "/").c_str());
        g_GestorFicheros = &gestor_;
    }
    // Runs before the members are destroyed, so the global pointer does not outlive gestor_.
    ~GestorTemporal() { g_GestorFicheros = anterior_; }
    std::string operator/(const std::string& n) const { return dir_ / n; }

private:
    DirTemporal dir_;
    GestorFicheros gestor_;
    GestorFicheros* anterior_;
};

// Turns the result into text so that a failed ASSERT_EQ against "" prints the stream's own error.
std::string GrabaTexto(const char* nombre, const std::string& texto) {
    StreamGrabacionEscritura w(StreamGrabacionEscritura::kTamanoPartida, StreamGrabacionEscritura::kPasoPartida);
    w.Write(texto.data(), int32_t(texto.size()));
    return GuardaFicheroSavt(nombre, w) == 0 ? "" : w.GetError();
}

} // namespace

TEST(StreamGrabacion, CamposEnLittleEndianDeAnchoFijo) {
    // The 11 bytes written exceed the initial 4, so the buffer also has to grow between fields.
    StreamGrabacionEscritura w(4, 4);
    int32_t i = 0x01020304;
    uint16_t h = 0xBEEF;
    float f = 1.0f;
    int8_t c = -2;
    w.SerializaInt32(1, i);
    w.SerializaUint16(1, h);
    w.SerializaFloat(1, f);
    w.SerializaInt8(1, c);
    // The fields follow one another without padding, 4 + 2 + 4 + 1 bytes. 1.0f is 0x3F800000,
    // hence 00 00 80 3F, and -2 in one byte is FE.
    const uint8_t esperado[] = {4, 3, 2, 1, 0xEF, 0xBE, 0, 0, 0x80, 0x3F, 0xFE};
    ASSERT_EQ(w.GetTamano(), int32_t(sizeof esperado));
    EXPECT_EQ(std::memcmp(w.GetDatos(), esperado, sizeof esperado), 0);
}

TEST(StreamGrabacion, EscrituraCreceEnPasosEnteros) {
    struct Caso {
        int32_t inicial, paso, primero, segundo, capacidad;
    };
    // In the first row 3 bytes fit in 4, but 4 more do not; the step 2 is below 4, so the buffer
    // grows by 6, to 10. In the second row one step of 100 is enough, giving 104.
    const Caso casos[] = {
        {4, 2, 3, 4, 10}, // step below n: 2 * (4 / 2 + 1)
        {4, 100, 3, 4, 104},
        {0, 3, 7, 0, 9},  // 3 * (7 / 3 + 1)
        {8, 0, 8, 5, 13}, // no step: just what is needed
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.inicial * 1000 + k.paso);
        StreamGrabacionEscritura w(k.inicial, k.paso);
        std::vector<uint8_t> todo;
        for (int32_t n : {k.primero, k.segundo}) {
            std::vector<uint8_t> b(static_cast<size_t>(n));
            // The comma operator computes x from the size before the push, so the bytes run 1, 8,
            // 15 and so on. The sequence continues into the second write, which exposes bytes lost
            // or moved when the buffer grows.
            for (auto& x : b) x = uint8_t(todo.size() * 7 + 1), todo.push_back(x);
            w.Write(b.data(), n);
        }
        EXPECT_FALSE(w.HayError());
        EXPECT_EQ(w.GetCapacidad(), k.capacidad);
        ASSERT_EQ(w.GetTamano(), int32_t(todo.size()));
        EXPECT_EQ(std::memcmp(w.GetDatos(), todo.data(), todo.size()), 0);
    }
}

TEST(StreamGrabacion, LecturaCortaCopiaLoQueQuedaYFalla) {
    FicheroMemoria f(Bytes(Savt("abcde")));
    StreamGrabacionLectura r;
    ASSERT_EQ(r.LoadBloque(&f), 0);
    char b[8];
    std::memset(b, 'x', sizeof b);
    // Five of the eight bytes asked for exist. The count returned is what was copied, and the last
    // three bytes of b keep their 'x'.
    EXPECT_EQ(r.Read(b, 8), 5);
    EXPECT_EQ(std::string(b, 8), "abcdexxx");
    EXPECT_TRUE(r.HayError());
    EXPECT_EQ(r.Read(b, 1), 0);
    // Fields read after the failure keep their values.
    int32_t v = 77;
    r.SerializaInt32(0, v);
    EXPECT_EQ(v, 77);
}

TEST(StreamGrabacion, BloqueSavtIdaYVuelta) {
    // A buffer of 2 with a step of 3 makes the 13 bytes outgrow the initial capacity before the
    // block is saved.
    StreamGrabacionEscritura w(2, 3);
    const std::string datos = "hola, partida";
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    ASSERT_EQ(w.SaveBloque(&f), 0);
    EXPECT_EQ(std::string(f.Datos().begin(), f.Datos().end()), Savt(datos));
    // Saving left the position after the block, so it has to go back to the start before the same
    // file is read.
    f.Seek(0, Fichero::SEEK_INICIO);
    StreamGrabacionLectura r;
    ASSERT_EQ(r.LoadBloque(&f), 0);
    ASSERT_EQ(r.GetTamano(), int32_t(datos.size()));
    std::string leido(datos.size(), 0);
    r.Read(leido.data(), int32_t(leido.size()));
    EXPECT_EQ(leido, datos);
    EXPECT_FALSE(r.HayError());
    EXPECT_EQ(w.SaveBloque(nullptr), 1);
}

TEST(StreamGrabacion, BloquesDanadosFallanConMensaje) {
    struct Caso {
        const char* nombre;
        std::string fichero;
        int resultado;
    };
    // As a signed 32-bit length, four FF bytes are -1. In the next string FF FF FF 7F is
    // 2147483647, against three bytes present. "abc" is a separate literal because a, b and c are
    // hexadecimal digits and would be taken into the escape before them.
    std::string negativo = std::string("SAVT") + std::string("\xFF\xFF\xFF\xFF", 4) + "abc";
    std::string enorme = std::string("SAVT") + std::string("\xFF\xFF\xFF\x7F", 4) + "abc";
    // The SAVX row carries a valid zero length, so the tag alone is wrong. "SAVT\x01" has 5 of the
    // 8 header bytes. Savt("abcdef") is 14 bytes long, and cutting it to 11 leaves 3 of the 6
    // announced. A length of zero is a valid block.
    const Caso casos[] = {
        {"vacio", "", 1},
        {"otra etiqueta", "SAVX" + std::string(4, '\0'), 1},
        {"cabecera corta", "SAVT\x01", 1},
        {"longitud negativa", negativo, 1},
        {"longitud mayor que el fichero", enorme, 1},
        {"datos cortos", Savt("abcdef").substr(0, 11), 1},
        {"longitud cero", Savt(""), 0},
        {"correcto", Savt("xyz"), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FicheroMemoria f(Bytes(c.fichero));
        StreamGrabacionLectura r;
        EXPECT_EQ(r.LoadBloque(&f), c.resultado);
        // The return value and the error flag have to agree, in the good rows as well.
        EXPECT_EQ(r.HayError(), c.resultado != 0);
        if (c.resultado) {
            // The block of a damaged file is not used.
            EXPECT_EQ(r.GetTamano(), 0);
            EXPECT_STRNE(r.GetError(), "");
        }
    }
    StreamGrabacionLectura r;
    EXPECT_EQ(r.LoadBloque(nullptr), 1);
}

// A block followed by anything is refused, naming the trailing bytes; the same block alone loads.
TEST(StreamGrabacion, BytesTrasElBloqueSeRechazan) {
    struct Caso {
        size_t largo;
        size_t detras;
    };
    const Caso casos[] = {{0, 1}, {3, 1}, {3, 2}, {100, 7}, {5000, 4096}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.largo) + " + " + std::to_string(c.detras));
        const std::string bloque = Savt(std::string(c.largo, 'd'));
        {
            // The extra bytes are zeros, so plain padding after the block is refused too. For {3,
            // 2} the file holds 8 + 3 + 2 = 13 bytes, and the message has to contain "2".
            FicheroMemoria f(Bytes(bloque + std::string(c.detras, '\0')));
            StreamGrabacionLectura r;
            EXPECT_EQ(r.LoadBloque(&f), 1);
            EXPECT_TRUE(r.HayError());
            EXPECT_EQ(r.GetTamano(), 0);
            const std::string error = r.GetError();
            EXPECT_NE(error.find("trailing"), std::string::npos) << error;
            EXPECT_NE(error.find(std::to_string(c.detras)), std::string::npos) << error;
        }
        FicheroMemoria f(Bytes(bloque));
        StreamGrabacionLectura r;
        EXPECT_EQ(r.LoadBloque(&f), 0) << r.GetError();
        EXPECT_EQ(r.GetTamano(), int32_t(c.largo));
    }
}

TEST(StreamGrabacion, GuardarReemplazaElFicheroEntero) {
    GestorTemporal g;
    ASSERT_EQ(GrabaTexto("PARTIDA.SAV", "primera"), "");
    EXPECT_EQ(LeeFichero(g / "PARTIDA.SAV"), Savt("primera"));
    ASSERT_EQ(GrabaTexto("PARTIDA.SAV", "segunda, mas larga"), "");
    EXPECT_EQ(LeeFichero(g / "PARTIDA.SAV"), Savt("segunda, mas larga"));
    // The temporary name must be gone once the save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(g / "PARTIDA.SAV.TMP"));

    StreamGrabacionLectura r;
    ASSERT_EQ(CargaFicheroSavt("PARTIDA.SAV", r), 0);
    // The size counts the payload, 18 characters, without the 8 header bytes.
    EXPECT_EQ(r.GetTamano(), 18);
    // r has just loaded a good block; a failed load on the same object must still set its error.
    EXPECT_EQ(CargaFicheroSavt("NOEXISTE.SAV", r), 1);
    EXPECT_TRUE(r.HayError());
}

namespace {
// The opener's parameters have no room for a byte limit, so it reads it from here. A test sets it
// before the save, since the value is taken when the file is opened.
int64_t g_presupuesto = 0;
// Opens the real temporary file but lets only g_presupuesto bytes through.
Fichero* AbreQueFalla(const char* nombre, int modo) {
    Fichero* real = g_GestorFicheros->Open(nombre, modo);
    if (!real) return nullptr;
    // Takes over the real file and closes it in the destructor, so both end together.
    struct Corta : FicheroMemoria {
        Fichero* real;
        Corta(Fichero* f) : FicheroMemoria({}, g_presupuesto), real(f) {}
        ~Corta() override { CloseFichero(real); }
        int32_t Write(const void* b, int32_t n) override {
            // The base class applies the limit and says how many bytes it accepted. Passing on
            // just that many keeps the file on disk equal to what the caller is told was written.
            int32_t hechos = FicheroMemoria::Write(b, n);
            real->Write(b, hechos);
            return hechos;
        }
    };
    return new Corta(real);
}
} // namespace

TEST(StreamGrabacion, GuardadoInterrumpidoDejaElAnterior) {
    GestorTemporal g;
    ASSERT_EQ(GrabaTexto("PARTIDA.SAV", "la buena"), "");
    // The full block is 48 bytes, 8 of header and 40 of data, so each cut falls short: before the
    // first byte, inside the tag, inside the length, right after the header, and after 12 data
    // bytes.
    for (int64_t corte : {0, 2, 6, 8, 20}) {
        SCOPED_TRACE(corte);
        g_presupuesto = corte;
        StreamGrabacionEscritura w(8, 8);
        std::string nueva(40, 'n');
        w.Write(nueva.data(), int32_t(nueva.size()));
        EXPECT_EQ(GuardaFicheroSavt("PARTIDA.SAV", w, AbreQueFalla), 1);
        EXPECT_STRNE(w.GetError(), "");
        // The earlier save must survive whole, which holds because the new bytes go to the .TMP
        // name; the next check wants that partial file removed as well.
        EXPECT_EQ(LeeFichero(g / "PARTIDA.SAV"), Savt("la buena"));
        EXPECT_FALSE(std::filesystem::exists(g / "PARTIDA.SAV.TMP"));
    }
    // A save in which a part failed does not touch the file either.
    StreamGrabacionEscritura w(8, 8);
    // The first message must remain: the refused save returns 1 without replacing it with one of
    // its own.
    w.MarcaError("a part failed");
    EXPECT_EQ(GuardaFicheroSavt("PARTIDA.SAV", w), 1);
    EXPECT_STREQ(w.GetError(), "a part failed");
    EXPECT_EQ(LeeFichero(g / "PARTIDA.SAV"), Savt("la buena"));
}
