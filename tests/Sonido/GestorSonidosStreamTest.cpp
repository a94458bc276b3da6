// The stream sound manager: start offsets, the half-filling rule, the end of one-shot streams and
// gapless playback across refills, on a device that renders into memory.
#include "Sonido/GestorSonidosStream.h"

#include "Sonido/EntornoSonido.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/Musica.h"

#include <gtest/gtest.h>

namespace {

class GestorStream : public testing::Test {
protected:
    void SetUp() override {
        // Streams are opened by file name and not by key, so the list can be empty, but it has to
        // exist or datos.Init fails.
        ASSERT_TRUE(e.EscribeTexto("DATA/SONIDOS/SONIDOS.LIS", ""));
        ASSERT_EQ(d.InitSinSalida(22050, 16, 2), 0);
        ASSERT_EQ(datos.Init("DATA\\SONIDOS\\", "DATA\\SONIDOS\\"), 0);
        ASSERT_EQ(g.Init(&d, &datos, 8), 0);
    }
    // The first bytes of the stream buffer.
    std::vector<uint8_t> Buffer(int32_t handle, int32_t desde, int32_t bytes) {
        std::vector<uint8_t> v(static_cast<size_t>(bytes));
        d.GetMezclador()->Lee(g.GetCanal(handle)->buffer->id, desde, v.data(), bytes);
        return v;
    }

    EntornoSonido e;
    DispositivoSonido d;
    GestorDatosSonido datos;
    GestorSonidosStream g;
};

// 8-bit mono at 4000 Hz: two seconds are 8000 bytes, so a half holds 4096.
const int32_t kRate4096 = 4000;

// Joins byte pairs, low byte first, into signed samples and drops an odd last byte.
std::vector<int16_t> Muestras16(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> v;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) v.push_back(int16_t(uint16_t(bytes[i] | (bytes[i + 1] << 8))));
    return v;
}

} // namespace

TEST_F(GestorStream, TamanoDeMitad) {
    FormatoSonido f;
    f.frecuencia = 22050;
    f.bits = 16;
    f.canales = 2;
    // One second takes 22050 * 4 = 88200 bytes, which is half of a two-second buffer. It is
    // rounded up to a multiple of 1024: 86 * 1024 = 88064 is too small, so the result is 87 * 1024
    // = 89088.
    EXPECT_EQ(GestorSonidosStream::TamanoMitad(f), 87 * 1024);
    f.frecuencia = kRate4096;
    f.bits = 8;
    f.canales = 1;
    EXPECT_EQ(GestorSonidosStream::TamanoMitad(f), 4096);
}

TEST_F(GestorStream, InicioMasAllaDelFinal) {
    std::vector<uint8_t> datosLoop = Patron(100000);
    ASSERT_TRUE(e.EscribeWAVSonidos("LARGO.WAV", Wav8Mono(kRate4096, datosLoop)));
    // The start lies beyond the 100000 bytes of the loop and is wrapped: 250000 mod 100000 =
    // 50000. Play fills one half at once, so the read position is already 50000 + 4096.
    int32_t h = g.Play("LARGO", GestorSonidosStream::FLAG_LOOP, 1.0f, 250000);
    ASSERT_NE(h, 0);
    EXPECT_EQ(Buffer(h, 0, 16), std::vector<uint8_t>(datosLoop.begin() + 50000, datosLoop.begin() + 50016));
    EXPECT_EQ(g.GetCanal(h)->leido, 50000 + 4096);
    EXPECT_EQ(g.GetPosicionLectura(h), 50000 + 4096);
    // A one-shot stream started at its length is refused.
    EXPECT_EQ(g.Play("LARGO", 0, 1.0f, 100000), 0);
    EXPECT_EQ(g.Play("NOEXISTE", 0, 1.0f, 0), 0);
    EXPECT_EQ(g.GetPosicionLectura(12345), -1);
}

TEST_F(GestorStream, UnaVezTerminaTrasSuUltimoByte) {
    std::vector<uint8_t> datosCorto = Patron(10000);
    ASSERT_TRUE(e.EscribeWAVSonidos("CORTO.WAV", Wav8Mono(kRate4096, datosCorto)));
    int32_t h = g.Play("CORTO", 0, 1.0f, 0);
    ASSERT_NE(h, 0);
    MezcladorAudio& m = *d.GetMezclador();
    bool tercera = false;
    int32_t frames = 0;
    // The limit of ten seconds makes a stream that never ends fail the test instead of hanging it.
    while (g.IsSonando(h) && frames < 22050 * 10) {
        // Taken before Update, because the channel is no longer there to ask once the stream has
        // ended.
        int32_t antes = g.GetCanal(h)->leido;
        RenderIzq(m, 441);
        frames += 441;
        g.Update();
        if (!g.IsSonando(h)) {
            // The count goes up by whole halves even after the data has run out, so it reaches 4 *
            // 4096 = 16384 for a file of 10000 bytes.
            EXPECT_EQ(antes, 16384);
            // The end notification sits at 10000 mod 8192 = 1808 of the buffer: the last data
            // byte has just played (at 4000 Hz, 10000 bytes take 55125 output frames).
            EXPECT_GE(frames, 55125);
            EXPECT_LT(frames, 55125 + 441 + 6);
            break;
        }
        // At 12288 the third half has just been written, over the first half of the buffer. It
        // covers bytes 8192 to 12287 of the stream: 1808 are the last of the file and the other
        // 2288 are filled with 0x80, which is silence in 8-bit sound.
        if (!tercera && g.GetCanal(h)->leido == 12288) {
            tercera = true;
            std::vector<uint8_t> mitad = Buffer(h, 0, 4096);
            EXPECT_TRUE(std::equal(datosCorto.begin() + 8192, datosCorto.end(), mitad.begin()));
            EXPECT_EQ(std::vector<uint8_t>(mitad.begin() + 1808, mitad.end()), std::vector<uint8_t>(2288, 0x80));
        }
    }
    // Makes sure the check inside the loop really ran.
    EXPECT_TRUE(tercera);
    EXPECT_FALSE(g.IsSonando(h));
    EXPECT_EQ(d.GetNumBuffersStream(), 0);
}

TEST_F(GestorStream, RellenoDeLoopEnElFinalDeLosDatos) {
    std::vector<uint8_t> bytes = Patron(10000);
    ASSERT_TRUE(e.EscribeWAVSonidos("BUCLE.WAV", Wav8Mono(kRate4096, bytes, 4000, 9999)));
    // The channel is put together by hand, without Play or a device buffer, so that each refill
    // can start from an exact read position.
    CanalStream c;
    FormatoSonido f;
    ASSERT_EQ(c.fichero.Abre("DATA\\SONIDOS\\BUCLE", f), FicheroWAV::OK);
    c.loop = true;
    c.mitad = 4096;
    c.longitud = f.longitud;
    c.inicioLoop = f.inicioLoop;
    c.leido = 8000;
    std::vector<uint8_t> mitad(4096);
    g.RellenaMitad(c, mitad.data());
    // From 8000 there are 2000 bytes up to the end. The other 2096 come from the loop start at
    // 4000, so the position ends at 4000 + 2096 = 6096.
    EXPECT_TRUE(std::equal(bytes.begin() + 8000, bytes.end(), mitad.begin()));
    EXPECT_TRUE(std::equal(bytes.begin() + 4000, bytes.begin() + 6096, mitad.begin() + 2000));
    EXPECT_EQ(c.leido, 6096);
    // Landing exactly on the end wraps at the next refill, whose whole half comes from the loop.
    c.leido = 10000 - 4096;
    g.RellenaMitad(c, mitad.data());
    EXPECT_EQ(c.leido, 10000);
    g.RellenaMitad(c, mitad.data());
    EXPECT_TRUE(std::equal(bytes.begin() + 4000, bytes.begin() + 8096, mitad.begin()));
    EXPECT_EQ(c.leido, 8096);
}

// A loop part shorter than a half is read round as often as it takes.
TEST_F(GestorStream, LoopMasCortoQueUnaMitad) {
    std::vector<uint8_t> bytes = Patron(5000);
    ASSERT_TRUE(e.EscribeWAVSonidos("CORTITO.WAV", Wav8Mono(kRate4096, bytes, 4000, 4999)));
    CanalStream c;
    FormatoSonido f;
    ASSERT_EQ(c.fichero.Abre("DATA\\SONIDOS\\CORTITO", f), FicheroWAV::OK);
    c.loop = true;
    c.mitad = 4096;
    c.longitud = f.longitud;
    c.inicioLoop = f.inicioLoop;
    c.leido = 4500;
    std::vector<uint8_t> mitad(4096);
    g.RellenaMitad(c, mitad.data());
    // From 4500 the refill takes 500 bytes to the end, then three full rounds of 1000 and 596
    // more. The formula walks the same path: i = 500 gives index 4000, the loop start.
    for (size_t i = 0; i < mitad.size(); i++) ASSERT_EQ(mitad[i], bytes[4000 + (500 + i) % 1000]) << i;
}

// Frames of 40 ms, Update after each: the output is the file's samples without a gap, then
// silence once the stream has stopped.
TEST_F(GestorStream, SuenaSinHuecosEntreRellenos) {
    DatosWAV w;
    w.frecuencia = 22050;
    w.bits = 16;
    w.canales = 1;
    w.muestras = Patron(200000, 5);
    ASSERT_TRUE(e.EscribeWAVSonidos("MUSICA.WAV", w));
    std::vector<int16_t> fuente = Muestras16(w.muestras);
    int32_t h = PlayEfectoStream("MUSICA", 1.0f, 0);
    // The free functions work through the global pointer, and without a manager they return 0
    // instead of a handle.
    ASSERT_EQ(h, 0); // no global manager
    g_GestorSonidosStream = &g;
    h = PlayEfectoStream("MUSICA", 1.0f, 0);
    ASSERT_NE(h, 0);
    std::vector<int16_t> salida;
    // The 200000 bytes are 100000 samples and 150 * 882 = 132300 frames are rendered, so the
    // stream ends inside the loop and leaves over 32000 frames in which to check the silence.
    for (int frame = 0; frame < 150; frame++) {
        std::vector<int16_t> parte = RenderIzq(*d.GetMezclador(), 882);
        salida.insert(salida.end(), parte.begin(), parte.end());
        UpdateStreams();
    }
    EXPECT_FALSE(IsMusicaSonando(h));
    g_GestorSonidosStream = nullptr;
    // File and device share the same rate and the volume is 1, so each output sample must equal
    // its source exactly. A late refill would show up as old or missing samples.
    for (size_t i = 0; i < fuente.size(); i++) ASSERT_EQ(salida[i], fuente[i]) << i;
    for (size_t i = fuente.size(); i < salida.size(); i++) ASSERT_EQ(salida[i], 0) << i;
}

TEST_F(GestorStream, MusicaEnLoopVuelveASuPuntoDeLoop) {
    DatosWAV w;
    w.frecuencia = 22050;
    w.bits = 16;
    w.canales = 1;
    w.muestras = Patron(120000, 3);
    w.loopInicio = 20000;
    w.loopFin = 59999;
    ASSERT_TRUE(e.EscribeWAVSonidos("BUCLE.WAV", w));
    std::vector<int16_t> fuente = Muestras16(w.muestras);
    g_GestorSonidosStream = &g;
    int32_t h = PlayMusica("BUCLE", 1.0f, 0);
    ASSERT_NE(h, 0);
    std::vector<int16_t> salida;
    // The 176400 frames go well past sample 60000, so the output passes the loop end and goes
    // round the 40000 samples of the loop several times.
    for (int frame = 0; frame < 200; frame++) {
        std::vector<int16_t> parte = RenderIzq(*d.GetMezclador(), 882);
        salida.insert(salida.end(), parte.begin(), parte.end());
        UpdateStreams();
    }
    EXPECT_TRUE(IsMusicaSonando(h));
    StopMusica(h);
    EXPECT_FALSE(IsMusicaSonando(h));
    g_GestorSonidosStream = nullptr;
    for (size_t i = 0; i < salida.size(); i++) {
        // The first 60000 samples play straight through, and after that only 20000 to 59999
        // repeat. Output 60000 is source 20000 again, and so is output 100000.
        size_t j = i < 60000 ? i : 20000 + (i - 60000) % 40000;
        ASSERT_EQ(salida[i], fuente[j]) << i;
    }
}

TEST_F(GestorStream, VolumenPorNombreSoloAlPrimero) {
    ASSERT_TRUE(e.EscribeWAVSonidos("VOZ.WAV", Wav8Mono(kRate4096, Patron(20000))));
    int32_t a = g.Play("VOZ", 0, 1.0f, 0);
    int32_t b = g.Play("VOZ", 0, 1.0f, 0);
    // When two streams play the same file, only the one started first changes.
    g.SetVolumenPorNombre("VOZ", 0.5f);
    EXPECT_NEAR(d.GetVolumenBuffer(g.GetCanal(a)->buffer), 0.5f, 0.001f);
    EXPECT_FLOAT_EQ(d.GetVolumenBuffer(g.GetCanal(b)->buffer), 1.0f);
    // The comparison respects case, so "voz" finds no stream and the volume stays at 0.5.
    g.SetVolumenPorNombre("voz", 0.25f);
    EXPECT_NEAR(d.GetVolumenBuffer(g.GetCanal(a)->buffer), 0.5f, 0.001f);
}

TEST_F(GestorStream, PausaTodosYReanudaTodos) {
    ASSERT_TRUE(e.EscribeWAVSonidos("VOZ.WAV", Wav8Mono(kRate4096, Patron(20000))));
    int32_t a = g.Play("VOZ", GestorSonidosStream::FLAG_LOOP, 1.0f, 0);
    // Pausing takes the streams off their channels and stores them, so the old handle no longer
    // counts as sounding and new streams can start.
    g.PausaTodos();
    EXPECT_FALSE(g.IsSonando(a));
    int32_t b = g.Play("VOZ", 0, 1.0f, 0);
    EXPECT_TRUE(g.IsSonando(b));
    // Resuming stops what was started during the pause and brings back the stored stream under its
    // old handle, which leaves a single buffer in the device.
    g.ReanudaTodos();
    EXPECT_FALSE(g.IsSonando(b));
    EXPECT_TRUE(g.IsSonando(a));
    EXPECT_EQ(d.GetNumBuffersStream(), 1);
    g.PausaTodos();
    // Stopping everything also drops the paused level, so neither a stored stream nor a buffer is
    // left behind.
    g.StopTodos();
    EXPECT_EQ(g.GetNumPausas(), 0);
    EXPECT_EQ(d.GetNumBuffersStream(), 0);
}
