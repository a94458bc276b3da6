// Vehicle and gun-emplacement animators: "QUIETO" by distance, one-off animations and their return,
// and the saved form.
#include "Juego/Animacion/AnimadorArmaEstatica.h"
#include "Juego/Animacion/AnimadorVehiculo.h"

#include "Juego/Animacion/AnimadoresDemo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <cstring>

namespace {

class AnimadorVehiculoDemo : public AnimadoresDemo {
protected:
    void SetUp() override {
        AnimadoresDemo::SetUp();
        // "QUIETO" of 16 frames and a 6-frame one-off that returns by itself.
        EscribeSecs("VEHICULO.ANI", "HUMANO.ABI",
                    "[ .SEC QUIETO .USAR ANDAR .CICLICA 1 ] [ .SEC CORRER_FRENADA .PONERYOLVIDAR 1 ] "
                    "[ .SEC DISPARAR_PISTOLA ]");
    }
    const int32_t quieto = FindIdAnimacion("QUIETO");
    const int32_t frenada = FindIdAnimacion("CORRER_FRENADA");
};

TEST_F(AnimadorVehiculoDemo, QuietoSigueLaDistanciaRecorrida) {
    for (const char* clase : {"AnimadorVehiculoCamion", "AnimadorArmaEstaticaCanion"}) {
        SCOPED_TRACE(clase);
        Animador* a = RegistroAnimadores::Create(clase);
        ASSERT_NE(a, nullptr);
        ControladorRegistro* c = Carga(*a, "VEHICULO.ANI");
        ASSERT_NE(c, nullptr);
        Paso(*a, 0, 0); // starts "QUIETO"
        EXPECT_EQ(a->GetEstadoActual(), quieto);
        c->Limpia();
        // 100 units in a straight line: twice through its 16 frames.
        for (int i = 1; i <= 10; i++) Paso(*a, 6.0f * float(i), 8.0f * float(i));
        EXPECT_NEAR(c->avance, 32.0f, 1e-3f);
        EXPECT_EQ(c->pasosMezcla, 10);
        // Turning on the spot moves nothing.
        c->Limpia();
        for (uint32_t i = 1; i <= 4; i++) Paso(*a, 60.0f, 80.0f, i * 0x10000000u);
        EXPECT_EQ(c->avance, 0.0f);
        RegistroAnimadores::Destruye(a);
    }
}

TEST_F(AnimadorVehiculoDemo, UnaAnimacionPonerYOlvidarVuelveAQuieto) {
    AnimadorVehiculo a;
    ControladorRegistro* c = Carga(a, "VEHICULO.ANI");
    ASSERT_NE(c, nullptr);
    Paso(a, 0, 0);
    a.SetAnimacion(-1, 0.0f, 1.0f);
    EXPECT_TRUE(a.IsEnQuieto());
    EXPECT_EQ(a.GetEstadoActual(), quieto);

    a.SetAnimacion(frenada, 0.0f, 1.0f);
    EXPECT_FALSE(a.IsEnQuieto());
    EXPECT_EQ(a.GetEstadoActual(), frenada);
    Paso(a, 0, 0); // started since the last update: nothing
    EXPECT_EQ(a.GetTiempo(), 0.0f);
    // Frames 1-4 one per update; at frame 5 (its last) it goes back to "QUIETO" at once.
    for (int i = 1; i <= 4; i++) {
        Paso(a, 0, 0);
        EXPECT_EQ(a.GetEstadoActual(), frenada);
        EXPECT_FLOAT_EQ(a.GetTiempo(), float(i));
    }
    Paso(a, 0, 0);
    EXPECT_TRUE(a.IsEnQuieto());
    EXPECT_EQ(a.GetEstadoActual(), quieto);
    // The next update already runs "QUIETO" by distance: 25 units of a 16-frame animation.
    c->Limpia();
    Paso(a, 15.0f, 20.0f);
    EXPECT_NEAR(c->avance, 8.0f, 1e-4f);
}

TEST_F(AnimadorVehiculoDemo, SinPonerYOlvidarSeQuedaAlFinalHastaQuitarla) {
    AnimadorVehiculoAscensor a;
    ASSERT_NE(Carga(a, "VEHICULO.ANI"), nullptr);
    Paso(a, 0, 0);
    const int32_t disparo = FindIdAnimacion("DISPARAR_PISTOLA");
    a.SetAnimacion(disparo, 0.0f, 3.0f);
    a.SetVelocidad(-2.0f); // taken as 0
    for (int i = 0; i < 3; i++) Paso(a, 0, 0);
    EXPECT_EQ(a.GetTiempo(), 0.0f);
    a.SetVelocidad(4.0f);
    for (int i = 0; i < 10; i++) Paso(a, 0, 0);
    EXPECT_EQ(a.GetEstadoActual(), disparo);
    EXPECT_TRUE(a.IsSecuenciaAlFinal());
    a.QuitaAnimacion();
    EXPECT_TRUE(a.IsEnQuieto());
    EXPECT_EQ(a.GetEstadoActual(), quieto);
}

TEST_F(AnimadorVehiculoDemo, GuardadoDuranteUnaAnimacionSigueComoSinGuardar) {
    AnimadorVehiculoTanque a, b;
    ASSERT_NE(Carga(a, "VEHICULO.ANI"), nullptr);
    Paso(a, 0, 0);
    a.SetAnimacion(frenada, 1.0f, 0.5f);
    Paso(a, 0, 0);
    Paso(a, 0, 0); // frame 1.5
    const std::vector<uint8_t> d = Graba(a);
    // The last 17 bytes: estado 0, the animation, start 1.0, speed 0.5, iniciado 1.
    ASSERT_GE(d.size(), size_t(17));
    const uint8_t* cola = d.data() + d.size() - 17;
    int32_t estado = -1, animacion = -1;
    float inicio = 0.0f, velocidad = 0.0f;
    std::memcpy(&estado, cola, 4);
    std::memcpy(&animacion, cola + 4, 4);
    std::memcpy(&inicio, cola + 8, 4);
    std::memcpy(&velocidad, cola + 12, 4);
    EXPECT_EQ(estado, 0);
    EXPECT_EQ(animacion, frenada);
    EXPECT_EQ(inicio, 1.0f);
    EXPECT_EQ(velocidad, 0.5f);
    EXPECT_EQ(cola[16], 1);

    ASSERT_EQ(b.Init("PRUEBA", NodoVacio(), 0, 1), 0);
    auto r = Lector(d);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(Graba(b), d);
    // Both reach the last frame (5) after seven more updates and return to "QUIETO" then.
    for (int i = 1; i <= 7; i++) {
        SCOPED_TRACE(i);
        Paso(a, 0, 0);
        Paso(b, 0, 0);
        EXPECT_EQ(a.IsEnQuieto(), i == 7);
        EXPECT_EQ(b.IsEnQuieto(), i == 7);
    }
    // Saved unloaded: one zero byte, and "QUIETO" starts on the first update.
    AnimadorVehiculo vacio, otro;
    const std::vector<uint8_t> cero = Graba(vacio);
    EXPECT_EQ(cero.size(), size_t(1));
    ASSERT_NE(Carga(otro, "VEHICULO.ANI"), nullptr);
    otro.SetAnimacion(frenada, 0.0f, 1.0f);
    auto r0 = Lector(cero);
    ASSERT_EQ(otro.Serializa(0, r0.get()), 0);
    EXPECT_FALSE(otro.IsCargado());
}

TEST_F(AnimadorVehiculoDemo, CargaCortadaFallaYDescarga) {
    AnimadorVehiculo a;
    ASSERT_NE(Carga(a, "VEHICULO.ANI"), nullptr);
    Paso(a, 0, 0);
    const std::vector<uint8_t> d = Graba(a);
    for (size_t n : {d.size() - 17, d.size() - 9, d.size() - 1}) {
        SCOPED_TRACE(n);
        AnimadorVehiculo b;
        auto r = Lector(std::vector<uint8_t>(d.begin(), d.begin() + long(n)));
        EXPECT_EQ(b.Serializa(0, r.get()), 1);
        EXPECT_FALSE(b.IsCargado());
    }
}

TEST(AnimadorVehiculo, ClasesSeDistinguenPorSuArbol) {
    Animador* canion = RegistroAnimadores::Create("AnimadorArmaEstaticaCanion");
    Animador* willis = RegistroAnimadores::Create("AnimadorVehiculoWillis");
    ASSERT_NE(canion, nullptr);
    ASSERT_NE(willis, nullptr);
    EXPECT_NE(dynamic_cast<AnimadorArmaEstatica*>(canion), nullptr);
    EXPECT_EQ(dynamic_cast<AnimadorVehiculo*>(canion), nullptr);
    EXPECT_NE(dynamic_cast<AnimadorVehiculo*>(willis), nullptr);
    EXPECT_EQ(canion->Init("X", nullptr, 0, 0), 0); // no node needed: loaded without a scene
    RegistroAnimadores::Destruye(canion);
    RegistroAnimadores::Destruye(willis);
}

} // namespace
