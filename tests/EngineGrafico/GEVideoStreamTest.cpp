// The video stream: opening, names refused, pacing on the stream clock, the end with and without
// a loop, pausing, the CD folder and the destination rectangle.
#include "EngineGrafico/GEVideoStream.h"

#include "ConstructorDatos/EscritorVideo.h"
#include "ConstructorDatos/Ordenes.h"
#include "Plataforma/MezcladorAudio.h"
#include "Plataforma/Reloj.h"
#include "Sonido/DispositivoSonido.h"
#include "comun/FicherosTemporales.h"
#include "utils/RutasInstalacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Plays small generated videos into an off-screen surface and reads pixels back to see which frame
// the stream chose. The clock is manual, so time moves only when a test advances it. A typical
// step clears the target, updates the stream, decodes the grey shown into a frame number and
// advances one frame length; clearing first tells a new drawing from pixels left by an earlier
// one. Two tests also swap a global pointer and put it back before their local objects die.
constexpr int32_t kFrames = 5;
constexpr int32_t kFps = 10;

// Frame n is grey at 30 + 40 n, so a pixel tells which frame is shown.
int32_t GrisFrame(int32_t n) { return 30 + 40 * n; }

class VideoStream : public ::testing::Test {
protected:
    void SetUp() override {
        PlataformaSetRelojManual(true);
        destino.CreaOffscreen(64, 48, 16, 0xF800, 0x07E0, 0x001F);
    }
    // The manual clock outlasts the fixture, so it has to be handed back or later tests would run
    // on stopped time.
    void TearDown() override { PlataformaSetRelojManual(false); }

    // Writes a video of grey frames below the data folder (or another folder).
    std::string EscribeGris(const std::string& carpeta, const char* nombre, int32_t frames = kFrames) {
        DescripcionVideo d;
        d.ancho = 32;
        d.alto = 24;
        d.fps = kFps;
        d.frames = frames;
        const std::string ruta = carpeta + "/" + nombre;
        EXPECT_EQ(EscribeVideo(ruta, d,
                               [&](int32_t n, uint8_t* rgb) {
                                   // memset keeps the low byte only, so shades can be told apart
                                   // up to frame 5 (230); frame 6 would be 270, stored as 14. The
                                   // twenty-frame video is used only where no shade is read.
                                   std::memset(rgb, GrisFrame(n), size_t(d.ancho) * size_t(d.alto) * 3);
                               }),
                  0);
        return ruta;
    }
    void AvanzaFrame() { PlataformaAvanzaReloj(PlataformaFrecuencia() / kFps); }
    void Limpia() { destino.Clear(0, 0, 0); }
    // The frame shown at (x, y) of the target, -1 for black (nothing drawn).
    int32_t FrameEn(int32_t x = 32, int32_t y = 24) {
        GEDatosSuperficie* d = nullptr;
        destino.Lock(d);
        uint16_t p = 0;
        std::memcpy(&p, d->pixels + y * d->pitch + x * 2, 2);
        destino.Unlock(d);
        // Green has six bits in 5-6-5, moved back here to the 8-bit scale: frame 1 is 70, stored
        // as 17, read as 68, and 38 / 40 rounds to 1. The spacing of 40 leaves almost 20 levels
        // for losses in coding and conversion.
        const int32_t gris = ((p >> 5) & 0x3F) << 2;
        if (gris < 8) return -1;
        return int32_t(std::lround((gris - 30) / 40.0));
    }

    // Members die in reverse order: the stream goes before the surface it draws on and before the
    // folder holding its file.
    FicherosTemporales ficheros;
    GESuperficieMemoria destino;
    GEVideoStream video;
};

TEST_F(VideoStream, NombresMalosYFicherosQueNoSonVideoFallanSinQuedarAbierto) {
    EscribeFicheroDatos(ficheros.Dir() / "DATA/BASURA.POP", std::string(4000, 'x'));
    const std::string largo(300, 'a');
    const char* const nombres[] = {
        "DATA\\NOESTA.POP", "DATA\\BASURA.POP", "..\\X.POP", "DATA\\..\\..\\X.POP", "C:\\X.POP", "\\X.POP",
        "/tmp/X.POP",       largo.c_str(),      "",
    };
    for (const char* n : nombres) {
        SCOPED_TRACE(std::string(n).substr(0, 40));
        EXPECT_NE(video.Abre(nullptr, n, &destino, nullptr, 0), 0);
        EXPECT_FALSE(video.IsAbierto());
        video.Update(); // nothing held, nothing done
    }
}

// A file cut short plays what it holds and then ends, at whatever length it was cut.
TEST_F(VideoStream, FicheroCortadoTerminaSinFallo) {
    const std::string ruta = EscribeGris(ficheros.Dir().Ruta() + "/DATA", "GRIS.POP", 20);
    const std::string entero = LeeFichero(ruta);
    for (size_t corte : {entero.size() / 4, entero.size() / 2, entero.size() - 7}) {
        SCOPED_TRACE(corte);
        ASSERT_TRUE(EscribeFichero(ficheros.Dir() / "DATA/CORTO.POP", entero.substr(0, corte)));
        if (video.Abre(nullptr, "DATA\\CORTO.POP", &destino, nullptr, 0) != 0) {
            EXPECT_FALSE(video.IsAbierto());
            continue;
        }
        // Forty turns are twice the frames written, so a stream that never ends fails the check
        // below instead of hanging the test.
        for (int i = 0; i < 40 && !video.IsTerminado(); ++i, AvanzaFrame()) video.Update();
        EXPECT_TRUE(video.IsTerminado());
    }
}

TEST_F(VideoStream, CadaFrameASuTiempoYSinLoopElFinNoDibujaNada) {
    EscribeGris(ficheros.Dir().Ruta() + "/DATA", "GRIS.POP");
    ASSERT_EQ(video.Abre(nullptr, "data\\gris.pop", &destino, nullptr, 0), 0);
    EXPECT_EQ(video.GetAnchoVideo(), 32);
    for (int32_t n = 0; n < kFrames; ++n) {
        Limpia();
        video.Update();
        EXPECT_EQ(FrameEn(), n);
        // Before the next frame is due the same frame shows again.
        Limpia();
        video.Update();
        EXPECT_EQ(FrameEn(), n);
        AvanzaFrame();
    }
    // Five frame lengths have now passed and frame 4 was due after four, so the stream is over and
    // the cleared target must stay black.
    Limpia();
    video.Update();
    EXPECT_TRUE(video.IsTerminado());
    EXPECT_EQ(FrameEn(), -1);
    AvanzaFrame();
    video.Update();
    EXPECT_EQ(FrameEn(), -1);
}

TEST_F(VideoStream, ConLoopElUltimoFrameOtraVezYLuegoElPrimero) {
    EscribeGris(ficheros.Dir().Ruta() + "/DATA", "GRIS.POP");
    ASSERT_EQ(video.Abre(nullptr, "DATA\\GRIS.POP", &destino, nullptr, GEVideoStream::FLAG_LOOP), 0);
    for (int32_t n = 0; n < kFrames; ++n, AvanzaFrame()) video.Update();
    Limpia();
    video.Update();
    EXPECT_FALSE(video.IsTerminado());
    EXPECT_EQ(FrameEn(), kFrames - 1);
    // The clock has not moved since frame 4 was repeated, so frame 0 must come from the loop
    // starting over and not from time passing.
    Limpia();
    video.Update();
    EXPECT_EQ(FrameEn(), 0);
    AvanzaFrame();
    video.Update();
    EXPECT_EQ(FrameEn(), 1);
}

TEST_F(VideoStream, PausaYUpdateSigueEnElMismoFrame) {
    EscribeGris(ficheros.Dir().Ruta() + "/DATA", "GRIS.POP");
    ASSERT_EQ(video.Abre(nullptr, "DATA\\GRIS.POP", &destino, nullptr, 0), 0);
    video.Update();
    AvanzaFrame();
    video.Update();
    EXPECT_EQ(video.Pausa(), 0);
    EXPECT_TRUE(video.IsPausado());
    // Update ends the pause by itself, and time spent paused must not count: with these three
    // lengths added, frame 4 would show instead of 1.
    for (int i = 0; i < 3; ++i) AvanzaFrame();
    Limpia();
    video.Update();
    EXPECT_FALSE(video.IsPausado());
    EXPECT_EQ(FrameEn(), 1);
    AvanzaFrame();
    video.Update();
    EXPECT_EQ(FrameEn(), 2);
    // Rewound, the first frame is next.
    video.Rebobina();
    video.Update();
    EXPECT_EQ(FrameEn(), 0);
}

TEST_F(VideoStream, SinFicheroEnDatosSeLeeDeLaCarpetaDelCd) {
    DirTemporal cd;
    EscribeGris(cd.Ruta() + "/DATA/WOFIP", "CD.POP", 2);
    RutasInstalacion rutas;
    rutas.SetValor("DirCd", cd.Ruta().c_str());
    RutasInstalacion* anterior = g_RutasInstalacion;
    g_RutasInstalacion = &rutas;
    // Not a fatal check: returning here would leave the global pointing at a local object that is
    // gone.
    EXPECT_EQ(video.Abre(nullptr, "DATA\\WOFIP\\CD.POP", &destino, nullptr, 0), 0);
    video.Update();
    EXPECT_EQ(FrameEn(), 0);
    g_RutasInstalacion = anterior;
}

TEST_F(VideoStream, RectanguloDestinoYLimiteAlTamanoDelVideo) {
    EscribeGris(ficheros.Dir().Ruta() + "/DATA", "GRIS.POP");
    struct Caso {
        GERectangulo rect;
        uint32_t flags;
        GERectangulo esperado;
    };
    // Without the flag the picture is shrunk to the rectangle. With it, the second case cuts 60 x
    // 40 to the video's 32 x 24; in the third the target leaves only 64 - 40 = 24 by 48 - 30 = 18
    // from that corner, so the rectangle is cut further.
    const Caso casos[] = {
        {{4, 4, 16, 8}, 0, {4, 4, 16, 8}},
        {{4, 4, 60, 40}, GEVideoStream::FLAG_LIMITE, {4, 4, 32, 24}},
        {{40, 30, 60, 40}, GEVideoStream::FLAG_LIMITE, {40, 30, 24, 18}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rect.x);
        ASSERT_EQ(video.Abre(nullptr, "DATA\\GRIS.POP", &destino, &c.rect, c.flags), 0);
        const GERectangulo r = video.GetRectDestino();
        EXPECT_EQ(r.x, c.esperado.x);
        EXPECT_EQ(r.y, c.esperado.y);
        EXPECT_EQ(r.ancho, c.esperado.ancho);
        EXPECT_EQ(r.alto, c.esperado.alto);
        Limpia();
        video.Update();
        EXPECT_EQ(FrameEn(r.x, r.y), 0);
        EXPECT_EQ(FrameEn(r.x + r.ancho - 1, r.y + r.alto - 1), 0);
        if (r.x > 0) {
            EXPECT_EQ(FrameEn(r.x - 1, r.y), -1);
        }
        // The third case ends at 40 + 24 = 64, the target's edge, with no column to its right to
        // read.
        if (r.x + r.ancho < 64) {
            EXPECT_EQ(FrameEn(r.x + r.ancho, r.y), -1);
        }
    }
    // Without a rectangle: the whole target.
    ASSERT_EQ(video.Abre(nullptr, "DATA\\GRIS.POP", &destino, nullptr, 0), 0);
    const GERectangulo r = video.GetRectDestino();
    EXPECT_EQ(r.ancho, 64);
    EXPECT_EQ(r.alto, 48);
}

TEST_F(VideoStream, ElSonidoSuenaEnElMezcladorYCallaEnPausaYAlCerrar) {
    DispositivoSonido sonido;
    ASSERT_EQ(sonido.InitSinSalida(22050, 16, 2), 0);
    DispositivoSonido* anterior = g_DispositivoSonido;
    g_DispositivoSonido = &sonido;
    MezcladorAudio& m = *sonido.GetMezclador();
    auto Pico = [&] {
        // A tenth of a second at 22050 Hz in two interleaved channels. Each call pulls that much
        // from the mixer, since the device has no output to do it.
        std::vector<int16_t> salida(2205 * 2);
        m.Mezcla(salida.data(), 2205);
        int pico = 0;
        for (int16_t v : salida) pico = std::max(pico, std::abs(int(v)));
        return pico;
    };
    DescripcionVideo d;
    d.ancho = 16;
    d.alto = 16;
    d.frames = 5;
    ASSERT_EQ(EscribeVideo(ficheros.Dir() / "DATA/TONO.POP", d), 0);
    ASSERT_EQ(video.Abre(nullptr, "DATA\\TONO.POP", &destino, nullptr, 0), 0);
    for (int i = 0; i < 3; ++i, AvanzaFrame()) video.Update();
    EXPECT_GT(Pico(), 4000) << "the tone plays";
    video.Pausa();
    EXPECT_EQ(Pico(), 0) << "silent while paused";
    video.Update();
    EXPECT_GT(Pico(), 4000) << "playing again";
    // The stream belongs to the fixture and outlives the local device, so it is closed while the
    // device still exists and must give its buffer back.
    video.Cierra();
    EXPECT_EQ(m.GetNumBuffers(), 0);
    g_DispositivoSonido = anterior;
}

} // namespace
