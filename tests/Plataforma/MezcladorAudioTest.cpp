// The software mixer rendered into memory: looping, one-shot ends, notifications, gains and
// resampling.
#include "Plataforma/MezcladorAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Plays small hand-made buffers through a MezcladorAudio with a 22050 Hz output and compares the
// samples it writes with values worked out by hand. Each test builds its own mixer, fills a buffer
// with Buffer16 or with CreaBuffer and Escribe, starts it with Play and pulls output with Render.
// The tests count on playback advancing by exactly the frames rendered, so the sizes of successive
// Render calls decide which positions and notifications have been reached. Positions, sizes and
// notification marks are in bytes, while Render counts frames.
FormatoPcm Formato(int32_t frecuencia, int32_t bits, int32_t canales) {
    FormatoPcm f;
    f.frecuencia = frecuencia;
    f.bits = bits;
    f.canales = canales;
    return f;
}

// The output has two samples per frame even for a mono source: frame i has its left sample at 2 *
// i and its right one at 2 * i + 1.
std::vector<int16_t> Render(MezcladorAudio& m, int32_t frames) {
    std::vector<int16_t> s(size_t(frames) * 2);
    m.Mezcla(s.data(), frames);
    return s;
}

// A 16-bit mono buffer holding the given samples.
int32_t Buffer16(MezcladorAudio& m, const std::vector<int16_t>& muestras, int32_t frecuencia = 22050) {
    int32_t id = m.CreaBuffer(Formato(frecuencia, 16, 1), int32_t(muestras.size() * 2));
    std::vector<uint8_t> bytes;
    for (int16_t v : muestras) {
        // Samples go in low byte first: 300 is 0x012C and is stored as 2C 01. The cast to uint16_t
        // makes the shift below work on an unsigned value for negative samples too.
        bytes.push_back(uint8_t(uint16_t(v) & 0xFF));
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    m.Escribe(id, 0, bytes.data(), int32_t(bytes.size()));
    return id;
}

} // namespace

TEST(MezcladorAudio, LoopVuelveAlPrincipioSinHuecos) {
    MezcladorAudio m(22050);
    int32_t id = Buffer16(m, {100, 200, 300, 400});
    ASSERT_TRUE(m.Play(id, true));
    // Ten frames over a four-frame loop are two full turns and two frames more, so a gap or a
    // repeated sample at the seam would shift the rest of the sequence.
    std::vector<int16_t> s = Render(m, 10);
    const int16_t esperado[] = {100, 200, 300, 400, 100, 200, 300, 400, 100, 200};
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(s[size_t(i) * 2], esperado[i]) << i;
        EXPECT_EQ(s[size_t(i) * 2 + 1], esperado[i]) << i;
    }
    int32_t pos = -1;
    ASSERT_TRUE(m.GetPosicion(id, pos));
    EXPECT_EQ(pos, 4); // frame 2 of 16-bit mono
}

TEST(MezcladorAudio, UnaVezTerminaConSuAvisoYCallaDespues) {
    MezcladorAudio m(22050);
    int32_t id = Buffer16(m, {1, 2, 3, 4, 5, 6, 7, 8});
    // Eight 16-bit samples take 16 bytes, so byte 14 is where the sample with value 8 starts. The
    // first five frames end at byte 10, short of it.
    ASSERT_TRUE(m.SetNotificaciones(id, {14})); // the last frame
    ASSERT_TRUE(m.Play(id, false));
    Render(m, 5);
    EXPECT_FALSE(m.TomaNotificacion(id, 0));
    std::vector<int16_t> s = Render(m, 5);
    // The second call starts at the sixth sample: frames 0 to 2 hold 6, 7 and 8, and frames 3 and
    // 4 are silence past the end.
    EXPECT_EQ(s[4], 8);
    EXPECT_EQ(s[6], 0);
    EXPECT_EQ(s[8], 0);
    EXPECT_TRUE(m.TomaNotificacion(id, 0));
    EXPECT_FALSE(m.TomaNotificacion(id, 0)); // auto-reset
    uint32_t estado = 0;
    ASSERT_TRUE(m.GetEstado(id, estado));
    EXPECT_EQ(estado & ESTADO_SONANDO, 0u);
}

TEST(MezcladorAudio, AvisoEnCeroAlEmpezarYAlDarLaVuelta) {
    MezcladorAudio m(22050);
    int32_t id = Buffer16(m, std::vector<int16_t>(8, 0));
    // TomaNotificacion takes the index in this list, not the offset: index 0 is the start and
    // index 1 is byte 8, which is frame 4.
    ASSERT_TRUE(m.SetNotificaciones(id, {0, 8}));
    m.Play(id, true);
    Render(m, 1);
    EXPECT_TRUE(m.TomaNotificacion(id, 0));
    EXPECT_FALSE(m.TomaNotificacion(id, 1));
    // Frames 1 to 4 are played here, so the mark at frame 4 is reached.
    Render(m, 4);
    EXPECT_TRUE(m.TomaNotificacion(id, 1));
    EXPECT_FALSE(m.TomaNotificacion(id, 0));
    // Frames 5 to 7 finish the buffer without starting it again, so the mark at zero must wait for
    // the next frame.
    Render(m, 3);
    EXPECT_FALSE(m.TomaNotificacion(id, 0));
    Render(m, 1);
    EXPECT_TRUE(m.TomaNotificacion(id, 0));
}

TEST(MezcladorAudio, StopGuardaLaPosicionYPlaySigue) {
    MezcladorAudio m(22050);
    int32_t id = Buffer16(m, {10, 20, 30, 40, 50, 60});
    m.Play(id, false);
    Render(m, 2);
    m.Stop(id);
    // Rendering while stopped must give silence and leave the position at byte 4, the third
    // sample, from which Play goes on with 30.
    std::vector<int16_t> s = Render(m, 2);
    EXPECT_EQ(s[0], 0);
    int32_t pos = 0;
    m.GetPosicion(id, pos);
    EXPECT_EQ(pos, 4);
    m.Play(id, false);
    s = Render(m, 1);
    EXPECT_EQ(s[0], 30);
}

TEST(MezcladorAudio, LeyesDeVolumenYPan) {
    struct Caso {
        int32_t volumen, pan;
        double izq, der; // expected amplitude factors
    };
    // Volume and pan are in hundredths of a decibel, so the amplitude factor is 10^(v / 2000):
    // -999 gives about 0.3166, which turns 20000 into about 6332.
    const double k999 = std::pow(10.0, -999.0 / 2000.0);
    // A positive pan lowers the left side and a negative one the right, on top of the volume,
    // hence the product in the last case. At -10000 the formula leaves 0.2 of 20000, within the
    // tolerance of zero.
    const Caso casos[] = {
        {0, 0, 1.0, 1.0},      {-999, 0, k999, k999}, {-10000, 0, 0.0, 0.0}, {0, 10000, 0.0, 1.0},
        {0, -10000, 1.0, 0.0}, {0, 999, k999, 1.0},   {0, -999, 1.0, k999},  {-999, 999, k999 * k999, k999},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.volumen << " " << c.pan);
        MezcladorAudio m(22050);
        int32_t id = Buffer16(m, std::vector<int16_t>(16, 20000));
        ASSERT_TRUE(m.SetVolumen(id, c.volumen));
        ASSERT_TRUE(m.SetPan(id, c.pan));
        m.Play(id, true);
        std::vector<int16_t> s = Render(m, 4);
        EXPECT_NEAR(s[4], 20000 * c.izq, 1.0);
        EXPECT_NEAR(s[5], 20000 * c.der, 1.0);
    }
}

TEST(MezcladorAudio, VolumenMaestroAtenuaLaMezcla) {
    MezcladorAudio m(22050);
    int32_t id = Buffer16(m, std::vector<int16_t>(8, 20000));
    m.SetVolumenMaestro(-999);
    m.Play(id, true);
    std::vector<int16_t> s = Render(m, 2);
    EXPECT_NEAR(s[2], 20000 * std::pow(10.0, -999.0 / 2000.0), 1.0);
}

TEST(MezcladorAudio, SonidoAMitadDeFrecuenciaDuraElDoble) {
    MezcladorAudio m(22050);
    // 8-bit mono at 11025 Hz: each source frame covers two output frames.
    int32_t id = m.CreaBuffer(Formato(11025, 8, 1), 100);
    std::vector<uint8_t> datos(100, 0xC0);
    m.Escribe(id, 0, datos.data(), 100);
    m.Play(id, false);
    // 100 source frames at half the output rate last 200 output frames, so frame 197 still sounds
    // and frame 200 is the first silent one.
    std::vector<int16_t> s = Render(m, 250);
    // 8-bit samples are unsigned with silence at 128: 0xC0 is 64 above it, and 64 * 256 gives
    // 16384.
    EXPECT_EQ(s[0], (0xC0 - 128) * 256);
    EXPECT_EQ(s[2 * 197], (0xC0 - 128) * 256);
    EXPECT_EQ(s[2 * 200], 0);
    // Doubling the rate back plays it at the output rate.
    m.SetPosicion(id, 0);
    // The new rate replaces the one from the format, so the same 100 frames now end after output
    // frame 99.
    ASSERT_TRUE(m.SetFrecuencia(id, 22050));
    m.Play(id, false);
    s = Render(m, 150);
    EXPECT_NE(s[2 * 99], 0);
    EXPECT_EQ(s[2 * 100], 0);
}

TEST(MezcladorAudio, ValoresFueraDeRangoSeRechazan) {
    MezcladorAudio m(22050);
    EXPECT_EQ(m.CreaBuffer(Formato(22050, 24, 1), 300), 0);
    EXPECT_EQ(m.CreaBuffer(Formato(22050, 16, 3), 300), 0);
    // A 16-bit stereo frame takes 4 bytes, so 3 bytes do not hold a whole one.
    EXPECT_EQ(m.CreaBuffer(Formato(22050, 16, 2), 3), 0);
    int32_t id = m.CreaBuffer(Formato(22050, 16, 2), 64);
    ASSERT_NE(id, 0);
    EXPECT_FALSE(m.SetFrecuencia(id, 99));
    EXPECT_FALSE(m.SetFrecuencia(id, 100001));
    EXPECT_FALSE(m.SetVolumen(id, 1));
    EXPECT_FALSE(m.SetPan(id, 10001));
    // Valid offsets in a 64-byte buffer end at 63. The write below would run from 60 to 68 and is
    // refused whole, not wrapped round.
    EXPECT_FALSE(m.SetPosicion(id, 64));
    EXPECT_FALSE(m.SetNotificaciones(id, {64}));
    EXPECT_FALSE(m.Escribe(id, 60, "abcdefgh", 8));
    m.LiberaBuffer(id);
    EXPECT_FALSE(m.Play(id, false));
    EXPECT_EQ(m.GetNumBuffers(), 0);
}

// A buffer let go is kept for the next one: the new one starts as a fresh buffer does, silent,
// stopped, at full volume and centred, with none of the old notifications or rate.
TEST(MezcladorAudio, UnBufferReusadoEmpiezaComoNuevo) {
    MezcladorAudio m(22050);
    int32_t viejo = Buffer16(m, {9000, 9000, 9000, 9000, 9000, 9000, 9000, 9000});
    ASSERT_TRUE(m.SetNotificaciones(viejo, {0, 8}));
    ASSERT_TRUE(m.SetVolumen(viejo, -2000));
    ASSERT_TRUE(m.SetPan(viejo, 5000));
    ASSERT_TRUE(m.SetFrecuencia(viejo, 11025));
    ASSERT_TRUE(m.SetPosicion(viejo, 6));
    ASSERT_TRUE(m.Play(viejo, true));
    // From frame 3 at half rate, three output frames cover source positions 3, 3.5 and 4, so the
    // mark at byte 8 is reached before the buffer is let go.
    Render(m, 3);
    m.LiberaBuffer(viejo);
    EXPECT_EQ(m.GetNumBuffers(), 0);

    // Smaller than the one let go (it fits its memory), then as large as a fresh one.
    for (int32_t bytes : {8, 16}) {
        const int32_t id = m.CreaBuffer(Formato(22050, 16, 1), bytes);
        ASSERT_NE(id, 0);
        // The id must change even when the memory is reused, or a holder of the old id would act
        // on the new buffer.
        EXPECT_NE(id, viejo);
        EXPECT_EQ(m.GetTamano(id), bytes);
        // The 0xAA filling, like the odd starting values below, makes a getter that writes nothing
        // fail the comparison.
        std::vector<uint8_t> leido(size_t(bytes), 0xAA);
        ASSERT_TRUE(m.Lee(id, 0, leido.data(), bytes));
        EXPECT_EQ(leido, std::vector<uint8_t>(size_t(bytes), 0)) << bytes;
        int32_t v = 1, p = 1, hz = 0, pos = -1;
        uint32_t estado = 1;
        ASSERT_TRUE(m.GetVolumen(id, v) && m.GetPan(id, p) && m.GetFrecuencia(id, hz) && m.GetPosicion(id, pos) &&
                    m.GetEstado(id, estado));
        EXPECT_EQ(v, 0);
        EXPECT_EQ(p, 0);
        EXPECT_EQ(hz, 22050);
        EXPECT_EQ(pos, 0);
        EXPECT_EQ(estado & ESTADO_SONANDO, 0u);
        EXPECT_FALSE(m.TomaNotificacion(id, 0));
        ASSERT_TRUE(m.Play(id, false));
        std::vector<int16_t> s = Render(m, 4);
        for (int16_t x : s) EXPECT_EQ(x, 0);
        m.LiberaBuffer(id);
    }
}
