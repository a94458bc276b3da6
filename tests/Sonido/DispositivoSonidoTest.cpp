// The sound device: the volume and pan laws, static and stream buffer layouts, the loop-point
// jump and the frequency window, rendered into memory.
#include "Sonido/DispositivoSonido.h"

#include "Plataforma/MezcladorAudio.h"
#include "Sonido/EntornoSonido.h"
#include "Sonido/FicheroWAV.h"
#include "Sonido/GestorDatosSonido.h"

#include <gtest/gtest.h>

namespace {

// Checks the sound device by rendering its mixer into memory and comparing samples, buffer
// contents and notices with worked values. Sonido8 fills a sound owned by the test and returns its
// address; CreaBuffer turns it into a mixer buffer tagged with the caller's id. Rendering moves
// playback on, and the notices this raises are collected afterwards with GetTerminados or
// GetEventosStream, which report that id. Sounds rendered here have the device's 22050 rate, so
// one output frame consumes one 8-bit sample and byte positions can be counted in frames.
SonidoCargado* Sonido8(SonidoCargado& s, std::vector<uint8_t> muestras, int32_t inicioLoop = 0,
                       int32_t frecuencia = 22050) {
    s.frecuencia = frecuencia;
    s.bits = 8;
    s.canales = 1;
    s.longitud = int32_t(muestras.size());
    s.inicioLoop = inicioLoop;
    s.muestras = std::move(muestras);
    return &s;
}

} // namespace

TEST(DispositivoSonido, LeyDeVolumen) {
    struct Caso {
        float factor;
        int32_t atenuacion;
    };
    // Each halving costs 1000 units, with the fraction dropped: log2(0.3) is about -1.737, giving
    // -1736. Exact halvings land one unit short, at -999 and -1999. Factors above 1 clamp to 0,
    // and those below 0.01 drop straight to -10000, which also keeps zero and negative factors out
    // of the logarithm.
    const Caso casos[] = {{1.0f, 0},      {2.0f, 0},         {0.5f, -999},   {0.25f, -1999}, {0.3f, -1736},
                          {0.01f, -6643}, {0.0099f, -10000}, {0.0f, -10000}, {-1.0f, -10000}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(ConvierteVolumen(c.factor), c.atenuacion);
    }
    EXPECT_FLOAT_EQ(ConvierteAtenuacion(0), 1.0f);
    EXPECT_FLOAT_EQ(ConvierteAtenuacion(-1000), 0.5f);
    // Attenuations below -10000 count as -10000.
    EXPECT_FLOAT_EQ(ConvierteAtenuacion(-20000), ConvierteAtenuacion(-10000));
}

TEST(DispositivoSonido, LeyDePan) {
    struct Caso {
        float pan;
        int32_t esperado;
    };
    // Pan follows the volume law applied to 1 - |pan|, with the sign of the pan: 0.98 leaves 0.02,
    // whose log2 is about -5.644, giving 5643. At 0.995 only 0.005 is left, under the 0.01 limit,
    // so the result is the full 10000.
    const Caso casos[] = {{0.0f, 0},     {0.995f, 10000}, {-0.995f, -10000}, {1.5f, 10000},
                          {-0.5f, -999}, {0.5f, 999},     {0.98f, 5643}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pan);
        EXPECT_EQ(ConviertePan(c.pan), c.esperado);
    }
}

TEST(DispositivoSonido, SinInicializarNoHaceNada) {
    DispositivoSonido d;
    SonidoCargado s;
    EXPECT_EQ(d.CreaBuffer(0, Sonido8(s, Patron(100)), 1, 1.0f, 0.0f, 1.0f, false, 0), nullptr);
    EXPECT_EQ(d.GetVolumen(), 0.0f);
    std::vector<int32_t> t;
    d.GetTerminados(t);
    EXPECT_TRUE(t.empty());
}

TEST(DispositivoSonido, LoopConInicioLlevaUnaSegundaCopiaDeSuParteDeLoop) {
    DispositivoSonido d;
    ASSERT_EQ(d.InitSinSalida(22050, 16, 2), 0);
    SonidoCargado s;
    std::vector<uint8_t> datos = Patron(10000);
    // The buffer holds all 10000 bytes and then bytes 4000 to 9999 again, 16000 in total. Playback
    // that runs past the end of the sound therefore goes on with the loop part, not with the
    // intro.
    BufferSonido* b = d.CreaBuffer(0, Sonido8(s, datos, 4000), 7, 1.0f, 0.0f, 1.0f, true, 0);
    ASSERT_NE(b, nullptr);
    MezcladorAudio& m = *d.GetMezclador();
    ASSERT_EQ(m.GetTamano(b->id), 16000);
    std::vector<uint8_t> contenido(16000);
    m.Lee(b->id, 0, contenido.data(), 16000);
    EXPECT_TRUE(std::equal(datos.begin(), datos.end(), contenido.begin()));
    EXPECT_TRUE(std::equal(datos.begin() + 4000, datos.end(), contenido.begin() + 10000));

    // The notification sits at byte 10000: it fires once the 10001st frame has played.
    std::vector<int32_t> t;
    RenderIzq(m, 10000);
    d.GetTerminados(t);
    EXPECT_TRUE(t.empty());
    RenderIzq(m, 1);
    d.GetTerminados(t);
    EXPECT_EQ(t, std::vector<int32_t>{7});
}

TEST(DispositivoSonido, UnaVezRedondeaA16ConSilencio) {
    DispositivoSonido d;
    ASSERT_EQ(d.InitSinSalida(22050, 16, 2), 0);
    SonidoCargado s;
    BufferSonido* b = d.CreaBuffer(0, Sonido8(s, Patron(10001)), 1, 1.0f, 0.0f, 1.0f, false, 0);
    ASSERT_NE(b, nullptr);
    // 10001 rounds up to the next multiple of 16, leaving 15 bytes of padding. They must be 0x80,
    // the midpoint of unsigned 8-bit sound, as zeros would be a full negative swing. Patron never
    // yields 0x80, so padding cannot be mistaken for data.
    ASSERT_EQ(d.GetMezclador()->GetTamano(b->id), 10016);
    std::vector<uint8_t> cola(15);
    d.GetMezclador()->Lee(b->id, 10001, cola.data(), 15);
    EXPECT_EQ(cola, std::vector<uint8_t>(15, 0x80));
}

// Frames of 882 output frames (40 ms) with the notifications polled after each: the output is
// the intro once, then the loop part over and over.
TEST(DispositivoSonido, SaltoAlPuntoDeLoopSinHuecos) {
    DispositivoSonido d;
    ASSERT_EQ(d.InitSinSalida(22050, 16, 2), 0);
    SonidoCargado s;
    const int32_t n = 5000, l = 1200;
    std::vector<uint8_t> datos = Patron(size_t(n));
    ASSERT_NE(d.CreaBuffer(0, Sonido8(s, datos, l), 3, 1.0f, 0.0f, 1.0f, true, 0), nullptr);
    std::vector<int16_t> salida;
    std::vector<int32_t> t;
    for (int frame = 0; frame < 30; frame++) {
        std::vector<int16_t> parte = RenderIzq(*d.GetMezclador(), 882);
        salida.insert(salida.end(), parte.begin(), parte.end());
        // The poll has to come before the second copy of the loop part, 3800 bytes, runs out. The
        // sound ends at 5000, inside the sixth block, which stops at 5292, so only 292 bytes of
        // the copy have played by then.
        d.GetTerminados(t);
    }
    for (size_t i = 0; i < salida.size(); i++) {
        // Output 5000 maps to byte 1200, output 8799 to byte 4999, and output 8800 to byte 1200
        // again.
        size_t fuente = i < size_t(n) ? i : size_t(l) + (i - size_t(n)) % size_t(n - l);
        ASSERT_EQ(salida[i], Salida8(datos[fuente])) << i;
    }
}

TEST(DispositivoSonido, FrecuenciaSoloDentroDeLaVentana) {
    DispositivoSonido d;
    ASSERT_EQ(d.InitSinSalida(22050, 16, 2), 0);
    struct Caso {
        int32_t frecuencia;
        float factor;
        int32_t esperada;
    };
    // A scaled rate outside the window leaves the sound's own rate instead of clamping to a limit:
    // 800 * 0.125 = 100 and 25000 * 4 = 100000 are refused, while 200 and 50000 are accepted.
    const Caso casos[] = {{800, 0.125f, 800}, {25000, 4.0f, 25000}, {25000, 2.0f, 50000}, {800, 0.25f, 200}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.factor);
        SonidoCargado s;
        BufferSonido* b = d.CreaBuffer(0, Sonido8(s, Patron(64), 0, c.frecuencia), 1, 1.0f, 0.0f, c.factor, false, 0);
        ASSERT_NE(b, nullptr);
        int32_t hz = 0;
        d.GetMezclador()->GetFrecuencia(b->id, hz);
        EXPECT_EQ(hz, c.esperada);
        // Stopping also gives the static buffer up, which the count of 0 after the loop relies on.
        d.StopBuffer(b);
    }
    EXPECT_EQ(d.GetNumBuffersStatic(), 0);
}

TEST(DispositivoSonido, PalabrasDeEstadoYVolumenMaestro) {
    DispositivoSonido d;
    ASSERT_EQ(d.InitSinSalida(22050, 16, 2), 0);
    SonidoCargado s;
    BufferSonido* b = d.CreaBuffer(0, Sonido8(s, Patron(64)), 1, 0.5f, 0.0f, 1.0f, true, 0);
    char texto[64];
    d.GetEstadoBuffer(texto, sizeof texto, b);
    EXPECT_STREQ(texto, "LOOPING PLAYING LOCSOFTWARE ");
    // Only whole words are written: "LOOPING " and its terminator take 9 of the 12 bytes, and
    // "PLAYING " no longer fits.
    d.GetEstadoBuffer(texto, 12, b);
    EXPECT_STREQ(texto, "LOOPING ");
    d.PausaBuffer(b);
    d.GetEstadoBuffer(texto, sizeof texto, b);
    EXPECT_STREQ(texto, "LOCSOFTWARE ");
    // A tolerance is needed because the volume passes through whole attenuation units: 0.5 becomes
    // -999, which reads back as about 0.5003.
    EXPECT_NEAR(d.GetVolumenBuffer(b), 0.5f, 0.001f);
    d.SetVolumen(0.25f);
    EXPECT_NEAR(d.GetVolumen(), 0.25f, 0.001f);
}

TEST(DispositivoSonido, BufferStreamAvisaEnCeroMitadYFinDeDatos) {
    DispositivoSonido d;
    ASSERT_EQ(d.InitSinSalida(22050, 16, 2), 0);
    FormatoSonido f;
    f.frecuencia = 22050;
    f.bits = 8;
    f.canales = 1;
    f.longitud = 1000 + 3 * 800;
    std::vector<uint8_t> mitad = Patron(400);
    // Two halves of 400 bytes, the first one supplied here. The lists are l[0] for position 0,
    // l[1] for the middle at 400 and l[2] for the end of the data at 200.
    BufferSonido* b = d.CreaBufferStream(f, mitad.data(), 800, 9, 1.0f);
    ASSERT_NE(b, nullptr);
    std::vector<int32_t> l[3];
    std::vector<int16_t> s = RenderIzq(*d.GetMezclador(), 1);
    EXPECT_EQ(s[0], Salida8(mitad[0]));
    d.GetEventosStream(l);
    EXPECT_EQ(l[0], std::vector<int32_t>{9});
    EXPECT_TRUE(l[1].empty() && l[2].empty());
    RenderIzq(*d.GetMezclador(), 200); // 3400 mod 800 = 200: the end of the data within the buffer
    d.GetEventosStream(l);
    EXPECT_EQ(l[2], std::vector<int32_t>{9});
    EXPECT_TRUE(l[0].empty() && l[1].empty());
    RenderIzq(*d.GetMezclador(), 200);
    d.GetEventosStream(l);
    EXPECT_EQ(l[1], std::vector<int32_t>{9});
    // Frame 801 wraps to position 0 and raises the first notice again. The lists are not cleared
    // between polls here, so each poll must replace their contents.
    RenderIzq(*d.GetMezclador(), 400);
    d.GetEventosStream(l);
    EXPECT_EQ(l[0], std::vector<int32_t>{9});
    EXPECT_TRUE(l[1].empty() && l[2].empty());
}
