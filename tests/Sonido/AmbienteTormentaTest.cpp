// The storm ambience: the opening thunder while the scenario is shown, the rain fading in, thunder at
// new steps, snow's silent curves, the message pause and the saved form.
#include "Sonido/AmbienteTormenta.h"

#include "Sonido/GestorDatosSonido.h"
#include "Sonido/ServiciosAmbiente.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Steps a storm ambience tick by tick against recording services and checks which sounds it asks
// for and when. SetUp makes it a rain storm in scenario 4 and installs the recorder as the global
// services. The recorder reads the ambience's own tick, so a thunder or loop start is stamped with
// the tick it was requested at. Tests change the visible scenario or the message flag between
// steps, then read the records.
struct Llamada {
    int32_t tick;
    int32_t clave;
    float volumen, pan;
};

struct ServiciosTormenta : ServiciosAmbiente {
    bool IsMensajeEnPantalla() const override { return mensaje; }
    bool IsEscenarioVisible(int32_t e) const override { return e == visible; }
    int PrecargaSonido(int32_t clave) override {
        precargas.push_back(clave);
        return 0;
    }
    int32_t PlaySonidoEscenario(int32_t clave, int32_t, int32_t, float volumen, float pan) override {
        truenos.push_back({*tick, clave, volumen, pan});
        return 1;
    }
    int32_t PlaySonidoLoopEscenario(int32_t, int32_t, int32_t, float volumen, float) override {
        arranques.push_back({*tick, 0, volumen, 0});
        // Ids count up from 1, so a restarted loop differs from the first and none equals -1,
        // which loopLluvia holds while no loop runs.
        return ++ultimoLoop;
    }
    void SetVolumenSonidoLoop(int32_t, float v) override { volumenLoop = v; }
    void SetFrecuenciaSonidoLoop(int32_t, float) override {}
    void StopSonidoLoop(int32_t id) override { parados.push_back(id); }

    const int32_t* tick = nullptr;
    bool mensaje = false;
    int32_t visible = 4;
    int32_t ultimoLoop = 0;
    float volumenLoop = -1;
    std::vector<int32_t> precargas, parados;
    std::vector<Llamada> truenos, arranques;
};

class Tormenta : public testing::Test {
protected:
    void SetUp() override {
        a.Init(4, false);
        a.SetTipo(AmbienteTormenta::TIPO_LLUVIA);
        sv.tick = &a.tick;
        g_ServiciosAmbiente = &sv;
    }
    void TearDown() override { g_ServiciosAmbiente = nullptr; }
    // Returns only if Update advances the tick. With a message up outside the briefing, or after
    // Desactiva, it would spin forever, so such tests call Update directly.
    void Hasta(int32_t tick) {
        while (a.tick < tick) a.Update();
    }

    ServiciosTormenta sv;
    AmbienteTormenta a;
};

} // namespace

TEST_F(Tormenta, TruenosDelPrincipioSoloMientrasSeVe) {
    Hasta(2000);
    sv.visible = 0;
    Hasta(3000);
    sv.visible = 4;
    // One tick short of 5250, where the rain loop starts, so no start may be recorded yet.
    Hasta(5249);
    std::vector<int32_t> ticks;
    for (const Llamada& l : sv.truenos) ticks.push_back(l.tick);
    EXPECT_EQ(ticks, (std::vector<int32_t>{1500, 3750, 4500, 5000}));
    EXPECT_EQ(sv.truenos[0].clave, ClaveSonido("TRN1"));
    EXPECT_FLOAT_EQ(sv.truenos[0].pan, 1.0f);
    EXPECT_EQ(sv.truenos[3].clave, ClaveSonido("TRN2"));
    EXPECT_EQ(sv.precargas.size(), 4u);
    EXPECT_TRUE(sv.arranques.empty());
}

TEST_F(Tormenta, LluviaEntraAUnCuartoYLlegaEntera) {
    Hasta(5250);
    ASSERT_EQ(sv.arranques.size(), 1u);
    EXPECT_EQ(sv.arranques[0].tick, 5250);
    // Full rain level: intensity 0 gives 0.7, intensity 1 gives 1.0. The loop enters at a quarter
    // of it (0.175 at intensity 0) and has all of it 150 ticks later.
    float nivel = 0.3f * a.GetIntensidad() + 0.7f;
    EXPECT_NEAR(sv.arranques[0].volumen, 0.25f * nivel, 1e-5f);
    Hasta(5400);
    EXPECT_NEAR(sv.volumenLoop, 0.3f * a.GetIntensidad() + 0.7f, 1e-5f);
    // Looking elsewhere stops the rain; looking back starts it again.
    sv.visible = 0;
    a.Update();
    EXPECT_EQ(sv.parados, (std::vector<int32_t>{1}));
    EXPECT_EQ(a.loopLluvia, -1);
    sv.visible = 4;
    a.Update();
    EXPECT_EQ(a.loopLluvia, 2);
}

TEST_F(Tormenta, PrimerTickPropioCortaElGuion) {
    // Ends the opening at tick 2000: the strike at 1500 is still heard, those at 3750, 4500 and
    // 5000 are cut.
    a.primerTickLluvia = 2000;
    Hasta(2000);
    ASSERT_EQ(sv.truenos.size(), 1u);
    EXPECT_EQ(sv.truenos[0].tick, 1500);
    // Each new intensity step with a thunder entry plays it at full volume, the wind as pan.
    Hasta(2000 + 600 * 5);
    ASSERT_GE(sv.truenos.size(), 2u);
    EXPECT_FLOAT_EQ(sv.truenos[1].volumen, 1.0f);
}

TEST_F(Tormenta, NieveMueveSusCurvasSinSonido) {
    a.SetTipo(AmbienteTormenta::TIPO_NIEVE);
    Hasta(650);
    EXPECT_TRUE(sv.truenos.empty());
    EXPECT_TRUE(sv.precargas.empty());
    // Wind and intensity step separately: in the same 650 ticks wind gets one index further.
    EXPECT_EQ(a.viento.indice, 3);
    EXPECT_EQ(a.intensidad.indice, 2);
    EXPECT_NE(a.GetViento(), 0.0f);
}

TEST_F(Tormenta, MensajeLaDetieneSalvoEnBriefing) {
    sv.mensaje = true;
    a.Update();
    EXPECT_EQ(a.tick, 0);
    // The briefing flag lifts the pause although the message is still up; Desactiva stops the tick
    // even then.
    a.enBriefing = 1;
    a.Update();
    EXPECT_EQ(a.tick, 1);
    a.Desactiva();
    a.Update();
    EXPECT_EQ(a.tick, 1);
    EXPECT_EQ(a.GetIntensidad(), 0.0f);
}

TEST_F(Tormenta, FormaGuardadaVuelveIgual) {
    // Past the rain start at 5250, so the saved state is not the initial one.
    Hasta(5300);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(a.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    EXPECT_EQ(bytes.size(), 1u + 20 + 2 + 32);
    AmbienteTormenta b;
    auto r = Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(b.intensidad.tabla, a.intensidad.tabla);
    EXPECT_EQ(b.precargado, 0);
    StreamGrabacionEscritura w2(64, 64);
    // Saving the loaded copy again and comparing bytes checks the saved fields together, without
    // naming them.
    b.Serializa(1, &w2);
    EXPECT_EQ(BytesEscritos(w2), bytes);
}
