// The animation-sequence player over a demo representation: frame counting, missing animations,
// stopping and the held sound.
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"

#include "Juego/Animacion/DemoModelos.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <cstring>
#include <vector>

namespace {

// Steps a player attached to a creature whose animator holds the demo representation, and checks
// what it reports after each update. The fixture publishes the world and the representation
// manager through globals, loads the animator, and only then hands the creature to the player.
// From there a test starts an animation, advances it with Update and reads the state, the frame
// and the held sound, which the player keeps between calls. Later tests cover a player with no
// owner and the saved form, which one method both writes and reads.
class ReproductorAnimPrueba : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        SetGestorRepresentaciones(&gestor);
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
        ASSERT_EQ(animador.Init("PRUEBA", nullptr, 1, 1), 0);
        ASSERT_EQ(animador.LoadRepresentacion("HUMANO.ANI"), 0);
        bicho.animador = &animador;
        ASSERT_EQ(r.Init(nullptr), 0);
        ASSERT_EQ(r.SetBicho(&bicho), 0);
    }
    // The creature lets go of the animator before it is freed, and g_Mundo is cleared because it
    // points at a member that dies with the fixture.
    void TearDown() override {
        bicho.animador = nullptr;
        animador.Libera();
        g_Mundo = nullptr;
        mundo.gestorEscenarios = nullptr;
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }

    GestorEscenarios escenarios;
    Mundo mundo;
    Animador animador;
    Bicho bicho{"PRUEBA"};
    // Declared last, so it is destroyed before the creature and the animator it works on.
    ReproductorAnim r;
};

TEST_F(ReproductorAnimPrueba, AnimacionDeNFramesTerminaEnLaActualizacionNMasUno) {
    EXPECT_EQ(r.GetEstado(), ReproductorAnim::TERMINADA);
    const int32_t andar = FindIdAnimacion("ANDAR");
    const int32_t n = r.GetNumFrames(andar);
    ASSERT_GT(n, 1);
    EXPECT_EQ(r.Start(andar), ReproductorAnim::REPRODUCIENDO);
    EXPECT_TRUE(r.IsEnFrame(andar, 0));
    // Start gives frame 0 without an update. With n = 5, updates 1 to 5 reach positions 1 to 5 and
    // still report playing; the sixth finishes.
    for (int32_t i = 1; i <= n; i++) {
        r.Update();
        ASSERT_EQ(r.GetEstado(), ReproductorAnim::REPRODUCIENDO) << "update " << i;
        EXPECT_TRUE(r.IsEnFrame(andar, i));
    }
    r.Update();
    EXPECT_EQ(r.GetEstado(), ReproductorAnim::TERMINADA);
    // Finished stays finished.
    r.Update();
    EXPECT_EQ(r.GetEstado(), ReproductorAnim::TERMINADA);
}

TEST_F(ReproductorAnimPrueba, AnimacionQueFaltaTerminaAlMomento) {
    const int32_t nadar = FindIdAnimacion("DERRIBAR_PUERTA");
    // If the creature had this animation, Start would play it and the missing case would go
    // untested.
    ASSERT_FALSE(bicho.HasAnimacion(nadar));
    EXPECT_EQ(r.StartConSonido(nadar, 0x50415431, 1.0f), ReproductorAnim::TERMINADA);
    // No event point: the sound went at once and is not held for an update.
    EXPECT_EQ(r.sonido, 0);
    r.Update();
    EXPECT_EQ(r.GetEstado(), ReproductorAnim::TERMINADA);
    EXPECT_EQ(r.GetFrameEvento(nadar, "golpe"), -1);
    EXPECT_FALSE(r.HasEvento(nadar, "golpe"));
    EXPECT_FALSE(r.IsEnEvento(nadar, "golpe"));
}

// The demo's shout names its mark: the event and the held sound wait for that frame.
TEST_F(ReproductorAnimPrueba, ElGritoEsperaASuMarca) {
    const int32_t gritar = FindIdAnimacion("GRITAR_ALARMA");
    ASSERT_TRUE(r.HasPuntoEvento(gritar));
    const int32_t marca = r.GetFrameEvento(gritar, nullptr);
    // The mark must lie strictly inside the animation, so that there are updates both before and
    // after it.
    ASSERT_GT(marca, 0);
    ASSERT_LT(marca, r.GetNumFrames(gritar));
    // A null name and the mark's own name give the same frame, in either letter case, while an
    // unknown name gives -1 and does not fall back to the mark.
    EXPECT_EQ(r.GetFrameEvento(gritar, "grito"), marca);
    EXPECT_TRUE(r.HasEvento(gritar, "GRITO"));
    EXPECT_EQ(r.GetFrameEvento(gritar, "OTRO"), -1);
    EXPECT_FALSE(r.HasEvento(gritar, "OTRO"));
    ASSERT_EQ(r.StartConSonido(gritar, 0x414C3031, 0.5f), ReproductorAnim::REPRODUCIENDO);
    // With a mark at 3, the passes check frames 0, 1 and 2, and the third update arrives at 3 with
    // the sound still held. The fourth update clears it and leaves the event.
    for (int32_t i = 0; i < marca; i++) {
        EXPECT_FALSE(r.IsEnEvento(gritar, nullptr)) << i;
        EXPECT_NE(r.sonido, 0) << i;
        r.Update();
    }
    EXPECT_TRUE(r.IsEnEvento(gritar, nullptr));
    EXPECT_NE(r.sonido, 0) << "the sound goes on the update that reaches the mark";
    r.Update();
    EXPECT_EQ(r.sonido, 0);
    EXPECT_FALSE(r.IsEnEvento(gritar, nullptr));
}

TEST_F(ReproductorAnimPrueba, StopDesdeCualquierEstadoYSinDueno) {
    const int32_t andar = FindIdAnimacion("ANDAR");
    r.Start(andar);
    r.Update();
    r.Stop();
    EXPECT_EQ(r.GetEstado(), ReproductorAnim::PARADA);
    // Updating a stopped player must not turn it into a finished one.
    r.Update();
    EXPECT_EQ(r.GetEstado(), ReproductorAnim::PARADA);

    // Without an owner nothing plays; an owner without an animator counts one frame.
    ReproductorAnim solo;
    ASSERT_EQ(solo.Init(), 0);
    EXPECT_EQ(solo.Start(andar), ReproductorAnim::TERMINADA);
    solo.Stop();
    EXPECT_EQ(solo.GetEstado(), ReproductorAnim::PARADA);
    // Destroyed before solo, which holds a pointer to it until Reset clears that pointer below.
    Bicho sinAnimador("PRUEBA");
    solo.SetBicho(&sinAnimador);
    EXPECT_EQ(solo.GetNumFrames(andar), 1);
    // Non-zero values to start with, so a zero can only have been written by the call.
    float v[3] = {1, 2, 3};
    solo.GetVectorAnim(andar, v);
    EXPECT_EQ(v[0], 0.0f);

    // Reset keeps the loaded byte; Release drops it.
    solo.Reset();
    EXPECT_EQ(solo.cargado, 1);
    EXPECT_EQ(solo.bicho, nullptr);
    EXPECT_EQ(solo.valorSonido, ReproductorAnim::kSinValorSonido);
    solo.Release();
    EXPECT_EQ(solo.cargado, 0);
}

// A playing animation with its held sound comes back as it was; a state outside 1..3 or a cut block
// fails and leaves the player unloaded.
TEST_F(ReproductorAnimPrueba, GrabadoVuelveIgualYUnEstadoMaloFalla) {
    // The loaded player must find this same creature again, so it is registered in the world
    // before saving.
    RegistraBichos(mundo, {&bicho});
    const int32_t andar = FindIdAnimacion("ANDAR");
    ASSERT_EQ(r.StartConSonido(andar, 0x414C3031, 0.5f), ReproductorAnim::REPRODUCIENDO);
    r.Update();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(r.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);

    ReproductorAnim c;
    ASSERT_EQ(c.Serializa(0, Lector(a).get()), 0);
    EXPECT_EQ(c.cargado, 1);
    EXPECT_EQ(c.bicho, &bicho);
    EXPECT_EQ(c.animacion, r.animacion);
    EXPECT_EQ(c.sonido, r.sonido);
    EXPECT_EQ(c.valorSonido, r.valorSonido);
    EXPECT_EQ(c.framesRestantes, r.framesRestantes);
    EXPECT_EQ(c.GetEstado(), ReproductorAnim::REPRODUCIENDO);

    for (int32_t estado : {0, 4, -1}) {
        std::vector<uint8_t> d = a;
        // The state is the last four bytes of the block. 0 and 4 sit just outside the valid range,
        // and -1 covers the negative side.
        std::memcpy(d.data() + d.size() - 4, &estado, 4);
        ReproductorAnim m;
        EXPECT_EQ(m.Serializa(0, Lector(d).get()), 1) << estado;
        EXPECT_EQ(m.cargado, 0);
    }
    ReproductorAnim corto;
    // One byte less cuts into the state, the last value read, so everything before it still loads
    // and the call must fail all the same.
    EXPECT_EQ(corto.Serializa(0, Lector(std::vector<uint8_t>(a.begin(), a.end() - 1)).get()), 1);
    EXPECT_EQ(corto.cargado, 0);
    VaciaBichos(mundo);
}

} // namespace
