// The static sound manager: channels by category, the waiting list of loops, pause snapshots and
// the end of one-shot sounds, on a device that renders into memory.
#include "Sonido/GestorSonidosStatic.h"

#include "Sonido/EntornoSonido.h"
#include "Sonido/GestorDatosSonido.h"

#include <gtest/gtest.h>

namespace {

const int32_t kCorto = ClaveSonido("CORT");
const int32_t kLoop = ClaveSonido("LOOP");

// Joins a temporary sound folder, a device without output and both managers. The members are
// declared in order of dependence: destruction runs backwards, so the sound manager goes before
// the data and the device whose addresses it was given.
class GestorStatic : public testing::Test {
protected:
    void SetUp() override {
        // The list and the files must be written before datos.Init reads them, and the device must
        // be ready before the sound manager is given it.
        ASSERT_TRUE(e.EscribeTexto("DATA/SONIDOS/SONIDOS.LIS", "* CORT CORTO\r\n* LOOP BUCLE\r\n"));
        ASSERT_TRUE(e.EscribeWAVSonidos("CORTO.WAV", Wav8Mono(22050, Patron(1000))));
        // The loop covers bytes 1000 to 3999 of 4000, so this sound has an intro that is played
        // once.
        ASSERT_TRUE(e.EscribeWAVSonidos("BUCLE.WAV", Wav8Mono(22050, Patron(4000), 1000, 3999)));
        ASSERT_EQ(d.InitSinSalida(22050, 16, 2), 0);
        ASSERT_EQ(datos.Init("DATA\\SONIDOS\\", "DATA\\SONIDOS\\"), 0);
        ASSERT_EQ(g.Init(&d, &datos, 16), 0);
    }
    int32_t Loop(int32_t categoria, float volumen = 1.0f) {
        return g.Play(kLoop, categoria, GestorSonidosStatic::FLAG_LOOP, 0.0f, volumen, "", 1.0f, 0);
    }
    int32_t Corto(int32_t categoria) { return g.Play(kCorto, categoria, 0, 0.0f, 1.0f, "", 1.0f, 0); }

    EntornoSonido e;
    DispositivoSonido d;
    GestorDatosSonido datos;
    GestorSonidosStatic g;
};

} // namespace

TEST_F(GestorStatic, NueveSonidosIndefinidosOcupanLosCanales8a15) {
    std::vector<int32_t> h;
    for (int i = 0; i < 8; i++) h.push_back(Corto(GestorSonidosStatic::CAT_INDEFINIDOS));
    for (int i = 0; i < 8; i++) {
        // Handles start at 1, which leaves 0 free to mean that a sound was refused.
        EXPECT_EQ(h[size_t(i)], i + 1);
        EXPECT_EQ(g.GetCanal(h[size_t(i)]), 8 + i);
    }
    // Channels 8 to 15 are taken. A one-shot sound does not wait for a free channel, so the ninth
    // is refused and the waiting list stays empty.
    EXPECT_EQ(Corto(GestorSonidosStatic::CAT_INDEFINIDOS), 0);
    EXPECT_EQ(g.GetNumEsperando(), 0);
    EXPECT_EQ(d.GetNumBuffersStatic(), 8);
    EXPECT_STREQ(g.GetCategoria(g.CategoriaDeCanal(9)).nombre, "INDEFINIDOS");
    EXPECT_STREQ(g.GetCategoria(g.CategoriaDeCanal(5)).nombre, "AMBIENTE");
}

TEST_F(GestorStatic, QuintoLoopDeAmbienteEsperaYEmpiezaDesdeElPrincipio) {
    std::vector<int32_t> h;
    for (int i = 0; i < 5; i++) h.push_back(Loop(GestorSonidosStatic::CAT_AMBIENTE));
    // The ambience category owns channels 4 to 7. The fifth loop gets a valid handle but channel
    // -1, and still counts as sounding while it waits.
    for (int i = 0; i < 4; i++) EXPECT_EQ(g.GetCanal(h[size_t(i)]), 4 + i);
    EXPECT_EQ(g.GetCanal(h[4]), -1);
    EXPECT_TRUE(g.IsSonando(h[4]));
    EXPECT_EQ(g.GetNumEsperando(), 1);
    // Device and sound both run at 22050 Hz, so 500 output frames advance an 8-bit mono sound by
    // 500 bytes.
    RenderIzq(*d.GetMezclador(), 500);
    // Stopping frees channel 5 and the waiting loop takes it in the same call, without an Update
    // in between. It starts at 0, while the loop in channel 4 stays at 500.
    g.Stop(h[1]);
    EXPECT_FALSE(g.IsSonando(h[1]));
    EXPECT_EQ(g.GetCanal(h[4]), 5);
    EXPECT_EQ(g.GetPosicion(h[4]), 0);
    EXPECT_EQ(g.GetPosicion(h[0]), 500);
    EXPECT_TRUE(g.IsClaveSonando(kLoop));
    EXPECT_FALSE(g.IsClaveSonando(kCorto));
}

TEST_F(GestorStatic, LoopSilenciosoCedeSuCanalYVuelveCuandoSeLibera) {
    // A loop below 0.1 can be pushed out when its category is full. The three at full volume fill
    // channels 5 to 7, so the new sound gets channel 4 and this loop moves to the waiting list.
    int32_t quieto = Loop(GestorSonidosStatic::CAT_AMBIENTE, 0.08f);
    for (int i = 0; i < 3; i++) Loop(GestorSonidosStatic::CAT_AMBIENTE);
    int32_t nuevo = Corto(GestorSonidosStatic::CAT_AMBIENTE);
    ASSERT_NE(nuevo, 0);
    EXPECT_EQ(g.GetCanal(nuevo), 4);
    EXPECT_EQ(g.GetCanal(quieto), -1);
    EXPECT_TRUE(g.IsSonando(quieto));
    // A one-shot sound never gives its channel away, nor a loop at 0.1 or more.
    EXPECT_EQ(Corto(GestorSonidosStatic::CAT_AMBIENTE), 0);
    g.Stop(nuevo);
    EXPECT_EQ(g.GetCanal(quieto), 4);
    EXPECT_EQ(g.GetPosicion(quieto), 0);
}

TEST_F(GestorStatic, VolumenBajoSacaElLoopDeSuCanalSinPerderlo) {
    int32_t h = Loop(GestorSonidosStatic::CAT_MANEJADOS);
    ASSERT_EQ(g.GetCanal(h), 0);
    // Lowering a loop this far sends it to the waiting list even though other channels are free,
    // and its buffer is released, so the device has none left.
    g.SetVolumen(h, 0.04f);
    EXPECT_EQ(g.GetCanal(h), -1);
    EXPECT_TRUE(g.IsSonando(h));
    EXPECT_EQ(d.GetNumBuffersStatic(), 0);
    // The loop has no buffer now, so the pan is only remembered. It is applied when the higher
    // volume below brings the loop back to a channel.
    g.SetPan(h, 0.5f);
    g.SetVolumen(h, 0.6f);
    EXPECT_EQ(g.GetCanal(h), 0);
    EXPECT_EQ(g.GetNumEsperando(), 0);
    EXPECT_FLOAT_EQ(g.GetCanalStatic(0).reproduccion.pan, 0.5f);
    EXPECT_NEAR(d.GetVolumenBuffer(g.GetCanalStatic(0).buffer), 0.6f, 0.001f);
}

TEST_F(GestorStatic, SinDispositivoElHandleNoSuena) {
    // This device is never initialised. A known sound still gets a handle, though it is not
    // sounding, and 0 is returned only for the key that is not in the list.
    DispositivoSonido mudo;
    GestorSonidosStatic s;
    ASSERT_EQ(s.Init(&mudo, &datos, 16), 0);
    int32_t h = s.Play(kCorto, 0, 0, 0.0f, 1.0f, "", 1.0f, 0);
    EXPECT_NE(h, 0);
    EXPECT_FALSE(s.IsSonando(h));
    EXPECT_EQ(s.Play(ClaveSonido("NADA"), 0, 0, 0.0f, 1.0f, "", 1.0f, 0), 0);
}

TEST_F(GestorStatic, UnaVezSeLiberaAlTerminarYElLoopNo) {
    int32_t corto = Corto(GestorSonidosStatic::CAT_INDEFINIDOS);
    int32_t loop = Loop(GestorSonidosStatic::CAT_INDEFINIDOS);
    // Ten frames of 882 come to 8820 samples, far more than the 1000 of the short sound. Update is
    // what notices the end and frees its channel, 8; the loop stays in 9 and does not move down.
    for (int frame = 0; frame < 10; frame++) {
        RenderIzq(*d.GetMezclador(), 882);
        g.Update();
    }
    EXPECT_FALSE(g.IsSonando(corto));
    EXPECT_TRUE(g.IsSonando(loop));
    EXPECT_EQ(g.GetCanal(loop), 9);
    EXPECT_EQ(d.GetNumBuffersStatic(), 1);
}

TEST_F(GestorStatic, DosPausasYUnaReanudacion) {
    int32_t primero = Loop(GestorSonidosStatic::CAT_AMBIENTE);
    int32_t esperando = Loop(GestorSonidosStatic::CAT_AMBIENTE, 0.01f);
    // The volume is set again after Play so that the loop surely waits, because a quiet loop can
    // keep the channel it started in.
    g.SetVolumen(esperando, 0.01f);
    ASSERT_EQ(g.GetNumEsperando(), 1);
    // A pause stores both the sounding and the waiting loops and leaves the manager empty, which
    // is why the next loop can take channel 4 again.
    g.Pausa();
    EXPECT_FALSE(g.IsSonando(primero));
    EXPECT_EQ(g.GetNumEsperando(), 0);
    int32_t segundo = Loop(GestorSonidosStatic::CAT_AMBIENTE);
    EXPECT_EQ(g.GetCanal(segundo), 4);
    g.Pausa();
    int32_t tercero = Loop(GestorSonidosStatic::CAT_AMBIENTE);
    // Resuming takes only the newest level off the stack, and whatever is sounding at that moment
    // is stopped and not kept.
    g.Reanuda();
    // The sounds played between the two pauses play again; the third is gone; the first level
    // is still paused on the stack.
    EXPECT_FALSE(g.IsSonando(tercero));
    EXPECT_TRUE(g.IsSonando(segundo));
    EXPECT_FALSE(g.IsSonando(primero));
    EXPECT_EQ(g.GetNumPausas(), 1);
    // Asks the mixer directly, since the manager could list the sound while its buffer was still
    // stopped.
    uint32_t estado = 0;
    d.GetMezclador()->GetEstado(g.GetCanalStatic(4).buffer->id, estado);
    EXPECT_NE(estado & ESTADO_SONANDO, 0u);
    g.Reanuda();
    EXPECT_TRUE(g.IsSonando(primero));
    EXPECT_TRUE(g.IsSonando(esperando));
    EXPECT_FALSE(g.IsSonando(segundo));
    g.Pausa();
    // Releasing everything also discards the paused levels, so the stack is empty and nothing can
    // be resumed later.
    g.LiberaTodo();
    EXPECT_EQ(g.GetNumPausas(), 0);
    EXPECT_FALSE(g.IsSonando(primero));
    EXPECT_EQ(d.GetNumBuffersStatic(), 0);
}

TEST_F(GestorStatic, AplicaVolumenDevuelveLosLoopsAlVolumenQueTenian) {
    int32_t h = Loop(GestorSonidosStatic::CAT_MANEJADOS, 0.7f);
    // Applying the volume again must neither reset the loop's own level of 0.7 nor leave it in the
    // waiting list.
    g.AplicaVolumen();
    ASSERT_GE(g.GetCanal(h), 0);
    EXPECT_NEAR(d.GetVolumenBuffer(g.GetCanalStatic(g.GetCanal(h)).buffer), 0.7f, 0.01f);
    EXPECT_EQ(g.GetNumEsperando(), 0);
}
