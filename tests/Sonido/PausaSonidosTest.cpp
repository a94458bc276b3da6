// The sounds held still around a scope: both managers paused inside it, the same sounds back after
// it, and nothing to do without managers.
#include "Sonido/PausaSonidos.h"

#include "Sonido/EntornoSonido.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/GestorSonidosStatic.h"
#include "Sonido/GestorSonidosStream.h"

#include <gtest/gtest.h>

namespace {

// Checks that a PausaSonidos object pauses the global static and stream sound managers while it
// lives and resumes them when its scope ends. The fixture initializes a device without output and
// both managers on it, and writes one sound for each. It saves the global pointers, which the
// tests then change freely, and puts them back at the end.
class PausaSonidosTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(e.EscribeTexto("DATA/SONIDOS/SONIDOS.LIS", "* LOOP BUCLE\r\n"));
        // The list ties the name LOOP to this file, whose loop runs from sample 1000 to 3999, the
        // last of its 4000.
        ASSERT_TRUE(e.EscribeWAVSonidos("BUCLE.WAV", Wav8Mono(22050, Patron(4000), 1000, 3999)));
        ASSERT_TRUE(e.EscribeWAVSonidos("VOZ.WAV", Wav8Mono(4000, Patron(20000))));
        // The device and the sound data come first because both managers are given pointers to
        // them.
        ASSERT_EQ(d.InitSinSalida(22050, 16, 2), 0);
        ASSERT_EQ(datos.Init("DATA\\SONIDOS\\", "DATA\\SONIDOS\\"), 0);
        ASSERT_EQ(estaticos.Init(&d, &datos, 16), 0);
        ASSERT_EQ(streams.Init(&d, &datos, 8), 0);
        estaticosAnterior = g_GestorSonidosStatic;
        streamsAnterior = g_GestorSonidosStream;
    }
    void TearDown() override {
        g_GestorSonidosStatic = estaticosAnterior;
        g_GestorSonidosStream = streamsAnterior;
    }

    // Members are destroyed in reverse order, so the managers go before the data and the device
    // they were given.
    EntornoSonido e;
    DispositivoSonido d;
    GestorDatosSonido datos;
    GestorSonidosStatic estaticos;
    GestorSonidosStream streams;
    GestorSonidosStatic* estaticosAnterior = nullptr;
    GestorSonidosStream* streamsAnterior = nullptr;
};

} // namespace

TEST_F(PausaSonidosTest, CallaAmbosGestoresMientrasDuraYLosDevuelve) {
    g_GestorSonidosStatic = &estaticos;
    g_GestorSonidosStream = &streams;
    const int32_t loop = estaticos.Play(ClaveSonido("LOOP"), GestorSonidosStatic::CAT_AMBIENTE,
                                        GestorSonidosStatic::FLAG_LOOP, 0.0f, 1.0f, "", 1.0f, 0);
    // Both sounds loop, so neither can end by itself and be mistaken for a paused one.
    const int32_t voz = streams.Play("VOZ", GestorSonidosStream::FLAG_LOOP, 1.0f, 0);
    ASSERT_TRUE(estaticos.IsSonando(loop));
    ASSERT_TRUE(streams.IsSonando(voz));
    {
        PausaSonidos pausa;
        EXPECT_EQ(estaticos.GetNumPausas(), 1);
        EXPECT_EQ(streams.GetNumPausas(), 1);
        EXPECT_FALSE(estaticos.IsSonando(loop));
        EXPECT_FALSE(streams.IsSonando(voz));
        // The managers paused are the ones resumed, whatever the globals say by then.
        g_GestorSonidosStatic = nullptr;
    }
    EXPECT_EQ(estaticos.GetNumPausas(), 0);
    EXPECT_EQ(streams.GetNumPausas(), 0);
    EXPECT_TRUE(estaticos.IsSonando(loop));
    EXPECT_TRUE(streams.IsSonando(voz));
}

TEST_F(PausaSonidosTest, SinGestoresNoHaceNada) {
    // With one manager missing, the other is still paused and resumed.
    g_GestorSonidosStatic = nullptr;
    g_GestorSonidosStream = &streams;
    {
        PausaSonidos pausa;
        EXPECT_EQ(streams.GetNumPausas(), 1);
    }
    EXPECT_EQ(streams.GetNumPausas(), 0);
    g_GestorSonidosStream = nullptr;
    { PausaSonidos pausa; }
    EXPECT_EQ(estaticos.GetNumPausas(), 0);
}
