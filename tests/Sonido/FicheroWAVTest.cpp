// The WAV reader: formats, loops from "smpl", names, and refusal of files that lie.
#include "Sonido/FicheroWAV.h"

#include "Sonido/EntornoSonido.h"
#include "utils/LectorBytes.h"

#include <gtest/gtest.h>

namespace {

// Builds sample bytes for `frames` stereo frames. A frame holds two 16-bit samples, so it takes 4
// bytes and 2000 frames give 8000. Rate and bit depth keep the defaults of DatosWAV, which the
// first test expects to be 22050 and 16.
DatosWAV Estereo16(size_t frames) {
    DatosWAV w;
    w.canales = 2;
    w.muestras = Patron(frames * 4);
    return w;
}

// Overwrites four bytes low byte first, the order RIFF uses: 5000 (0x1388) goes in as 88 13 00 00.
// There is no bounds check, so pos + 4 must not go beyond the end of d.
void Parchea32(std::vector<uint8_t>& d, size_t pos, uint32_t v) {
    for (size_t i = 0; i < 4; i++) d[pos + i] = uint8_t(v >> (8 * i));
}

} // namespace

TEST(FicheroWAV, LoopDeSmplMarcaInicioYLongitud) {
    EntornoSonido e;
    DatosWAV w = Estereo16(2000);
    w.loopInicio = 100;
    // The loop end names the last frame that plays, not the one after it. Frames 100 to 999
    // therefore become a start of 100 * 4 = 400 bytes and a length of (999 + 1) * 4 = 4000,
    // although the file holds 8000 bytes of samples.
    w.loopFin = 999;
    ASSERT_TRUE(e.EscribeWAVSonidos("LOOP.WAV", w));
    FicheroWAV f;
    FormatoSonido fmt;
    ASSERT_EQ(f.Abre("DATA\\SONIDOS\\LOOP", fmt), FicheroWAV::OK) << f.GetError();
    EXPECT_EQ(fmt.frecuencia, 22050);
    EXPECT_EQ(fmt.bits, 16);
    EXPECT_EQ(fmt.canales, 2);
    EXPECT_EQ(fmt.inicioLoop, 400);
    EXPECT_EQ(fmt.longitud, 4000);
    // Left at the first sample byte.
    uint8_t b[4];
    EXPECT_EQ(f.Lee(b, 4), 4);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 4), std::vector<uint8_t>(w.muestras.begin(), w.muestras.begin() + 4));
    // Positions count from the first sample byte, not from the start of the file, so 400 must give
    // the same byte as index 400 of the source samples.
    f.Busca(400);
    EXPECT_EQ(f.GetPosicion(), 400);
    f.Lee(b, 1);
    EXPECT_EQ(b[0], w.muestras[400]);
}

TEST(FicheroWAV, LoopHastaElUltimoFrameConservaLaLongitud) {
    EntornoSonido e;
    DatosWAV w = Estereo16(2000);
    w.loopInicio = 0;
    // Frame 1999 is the last of 2000. Since the end is inclusive, the length is (1999 + 1) * 4 =
    // 8000 and nothing is cut; taking it as exclusive would lose one frame.
    w.loopFin = 1999;
    ASSERT_TRUE(e.EscribeWAVSonidos("TODO.WAV", w));
    FicheroWAV f;
    FormatoSonido fmt;
    ASSERT_EQ(f.Abre("DATA\\SONIDOS\\TODO", fmt), FicheroWAV::OK);
    EXPECT_EQ(fmt.longitud, 8000);
    EXPECT_EQ(fmt.inicioLoop, 0);
}

TEST(FicheroWAV, FormatoDe18BytesYNombresConOSinExtension) {
    EntornoSonido e;
    // The odd count of 301 bytes makes the data chunk carry a pad byte, which must not show up in
    // the reported length.
    DatosWAV w = Wav8Mono(11025, Patron(301));
    // With an 18-byte format chunk the data begins two bytes later than usual, so the reader has
    // to advance by the size the chunk declares instead of assuming 16.
    w.tamanoFmt = 18;
    ASSERT_TRUE(e.EscribeWAVSonidos("TONO.WAV", w));
    for (const char* nombre : {"DATA\\SONIDOS\\TONO", "DATA\\SONIDOS\\tono.wav", "data\\sonidos\\Tono.Wav"}) {
        SCOPED_TRACE(nombre);
        FicheroWAV f;
        FormatoSonido fmt;
        ASSERT_EQ(f.Abre(nombre, fmt), FicheroWAV::OK) << f.GetError();
        EXPECT_EQ(fmt.frecuencia, 11025);
        EXPECT_EQ(fmt.bits, 8);
        EXPECT_EQ(fmt.canales, 1);
        EXPECT_EQ(fmt.longitud, 301);
        EXPECT_EQ(fmt.inicioLoop, 0);
    }
    // The extension is added only when it is missing, and the whole path is put in upper case, so
    // both spellings end as the same name.
    EXPECT_EQ(FicheroWAV::NombreWAV("a\\b.wav"), "A\\B.WAV");
    EXPECT_EQ(FicheroWAV::NombreWAV("a\\b"), "A\\B.WAV");
}

TEST(FicheroWAV, FicheroQueNoExisteNoAbre) {
    EntornoSonido e;
    FicheroWAV f;
    FormatoSonido fmt;
    EXPECT_EQ(f.Abre("DATA\\SONIDOS\\NADA", fmt), FicheroWAV::NO_ABRE);
    EXPECT_FALSE(f.IsAbierto());
}

// Each broken file is refused with a message that names it; nothing is read past its end.
TEST(FicheroWAV, FicherosMalFormadosSeRechazanNombrandolos) {
    // The base file has a loop from 10 to 500, so a "smpl" chunk exists for the loop cases to
    // damage.
    DatosWAV base = Wav8Mono(22050, Patron(1000), 10, 500);
    const std::vector<uint8_t> bien = EscribeWAV(base);
    // Offsets in the written file: fmt size 16, tag 20, channels 22, rate 24, bits 34, data size 40,
    // data 44, smpl at 1044 (loop start 1044+8+44, end +48).
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
        const char* motivo;
    };
    std::vector<Caso> casos;
    // Each case starts from a fresh copy of the good file, so it contains one kind of damage and
    // the expected message can only come from that.
    auto con = [&](const char* n, const char* motivo, auto cambio) {
        std::vector<uint8_t> d = bien;
        cambio(d);
        casos.push_back({n, d, motivo});
    };
    con("DATOSLARGOS", "past the end", [](auto& d) { Parchea32(d, 40, 5000); });
    // This size is close to the largest signed 32-bit value, where adding it to a file position
    // could overflow. It has to be refused just like a size that is only slightly too big.
    con("FMTLARGO", "past the end", [](auto& d) { Parchea32(d, 16, 0x7FFFFFF0); });
    con("FLOTANTE", "unknown format", [](auto& d) { d[20] = 3; });
    con("BITS24", "unknown format", [](auto& d) { d[34] = 24; });
    con("SEISCANALES", "unknown format", [](auto& d) { d[22] = 6; });
    // Byte 12 is the first letter of the "fmt " id. With it changed the chunk is just another
    // unknown one, so no format is ever read and the file is reported as having an unknown format.
    con("SINFMT", "unknown format", [](auto& d) { d[12] = 'X'; });
    con("NORIFF", "not a RIFF", [](auto& d) { d[0] = 'X'; });
    // Valid samples run from 0 to 999, so an end of 1000 is the first value out of range.
    con("LOOPFUERA", "loop point outside", [](auto& d) { Parchea32(d, 1044 + 8 + 48, 1000); });
    // The start moves to 501 while the end stays at 500, so both points lie inside the data but in
    // the wrong order.
    con("LOOPALREVES", "loop point outside", [](auto& d) { Parchea32(d, 1044 + 8 + 44, 501); });
    con("SMPLLARGO", "past the end", [](auto& d) { Parchea32(d, 1048, 1000); });
    // Twenty bytes keep the 12-byte RIFF header and the 8-byte header of the format chunk, but
    // nothing of its body.
    con("CORTADO", "truncated", [](auto& d) { d.resize(20); });
    // The cut at 12 + 8 + 16 = 36 falls exactly after the format chunk, so what remains is well
    // formed and only the samples are absent.
    con("SINDATOS", "no \"data\" chunk", [](auto& d) { d.resize(36); });
    // The declared size and the real end of the file agree here, so the check on chunk size
    // passes. Only the loop count, which still announces a record after the 36 fixed bytes, shows
    // that something is missing.
    con("LOOPCORTADO", "truncated loop", [](auto& d) {
        Parchea32(d, 1048, 36);
        d.resize(1044 + 8 + 36);
    });

    EntornoSonido e;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(e.Escribe(std::string("DATA/SONIDOS/") + c.nombre + ".WAV", c.datos));
        FicheroWAV f;
        FormatoSonido fmt;
        EXPECT_EQ(f.Abre((std::string("DATA\\SONIDOS\\") + c.nombre).c_str(), fmt), FicheroWAV::MAL_FORMADO);
        EXPECT_NE(f.GetError().find(c.nombre), std::string::npos) << f.GetError();
        EXPECT_NE(f.GetError().find(c.motivo), std::string::npos) << f.GetError();
        EXPECT_FALSE(f.IsAbierto());
    }
}

TEST(FicheroWAV, SmplConVariosLoopsNoDaLoop) {
    DatosWAV w = Wav8Mono(22050, Patron(1000), 10, 500);
    std::vector<uint8_t> d = EscribeWAV(w);
    // The loop count sits 28 bytes into the body of "smpl". Any loop is ignored when it says two:
    // the sound keeps its full 1000 bytes with a start of 0 instead of being cut at sample 500,
    // and the missing second record is no error.
    Parchea32(d, 1044 + 8 + 28, 2); // two loops declared, one record present
    EntornoSonido e;
    ASSERT_TRUE(e.Escribe("DATA/SONIDOS/DOS.WAV", d));
    FicheroWAV f;
    FormatoSonido fmt;
    ASSERT_EQ(f.Abre("DATA\\SONIDOS\\DOS", fmt), FicheroWAV::OK);
    EXPECT_EQ(fmt.longitud, 1000);
    EXPECT_EQ(fmt.inicioLoop, 0);
}

namespace {

// One RIFF chunk: id, size, the bytes and the pad byte of an odd size.
std::vector<uint8_t> Trozo(const char* id, const std::vector<uint8_t>& datos) {
    std::vector<uint8_t> t(id, id + 4);
    for (size_t i = 0; i < 4; i++) t.push_back(uint8_t(datos.size() >> (8 * i)));
    t.insert(t.end(), datos.begin(), datos.end());
    if (datos.size() & 1) t.push_back(0);
    return t;
}

} // namespace

// Recorders and editors put JUNK, LIST and bext chunks before the format and after the data.
TEST(FicheroWAV, TrozosAjenosSeSaltanYLaLecturaAcabaConLosDatos) {
    DatosWAV w = Wav8Mono(11025, Patron(301), -1, -1);
    const std::vector<uint8_t> simple = EscribeWAV(w);
    // RIFF header (12), "fmt " (8 + 16), "data" (8 + 301 + pad).
    const std::vector<uint8_t> fmt(simple.begin() + 12, simple.begin() + 36);
    const std::vector<uint8_t> data(simple.begin() + 36, simple.begin() + 36 + 8 + 302);
    // The RIFF header is copied as it is, so its size field is not recomputed for the chunks added
    // below, and Abre is still expected to accept the file.
    std::vector<uint8_t> f(simple.begin(), simple.begin() + 12);
    // The 27-byte JUNK and the 5-byte LIST have odd sizes on purpose. A reader that did not step
    // over their pad byte would look for the next id one byte too early and miss the format or the
    // data.
    for (const auto& t :
         {Trozo("JUNK", std::vector<uint8_t>(27, 0)), Trozo("bext", std::vector<uint8_t>(10, 'b')), fmt,
          Trozo("LIST", std::vector<uint8_t>(5, 'l')), data, Trozo("LIST", std::vector<uint8_t>(64, 0x7F))})
        f.insert(f.end(), t.begin(), t.end());
    EntornoSonido e;
    ASSERT_TRUE(e.Escribe("DATA/SONIDOS/GRABADO.WAV", f));
    FicheroWAV wav;
    FormatoSonido formato;
    ASSERT_EQ(wav.Abre("DATA\\SONIDOS\\GRABADO", formato), FicheroWAV::OK) << wav.GetError();
    EXPECT_EQ(formato.frecuencia, 11025);
    EXPECT_EQ(formato.bits, 8);
    EXPECT_EQ(formato.longitud, 301);
    // Asking for more than there is gives the data chunk and nothing of what follows it.
    std::vector<uint8_t> leido(1000, 0xEE);
    // The read stops at the end of the data chunk, so 1000 bytes asked for give 301, with neither
    // the pad byte nor the LIST chunk behind it.
    EXPECT_EQ(wav.Lee(leido.data(), 1000), 301);
    leido.resize(301);
    EXPECT_EQ(leido, w.muestras);
    uint8_t b = 0;
    EXPECT_EQ(wav.Lee(&b, 1), 0);
    wav.Busca(300);
    // From position 300 just one of the 301 bytes is left, so a request for 4 is shortened to 1
    // and the single-byte variable is not overrun.
    EXPECT_EQ(wav.Lee(&b, 4), 1);
    EXPECT_EQ(b, w.muestras[300]);
}
