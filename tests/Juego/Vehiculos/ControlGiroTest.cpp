// The rotation controller: tolerance, acceleration to the top speed, braking before a reversal,
// the free turn's two ticks, wrapping, landing on the target and the saved form.
#include "Juego/Motores/PasoMotor.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "comun/FicheroMemoria.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

uint32_t G(double grados) { return GradosAAnguloMotor(grados); }

ControlGiro Torreta(uint32_t angulo = 0) {
    ControlGiro c;
    c.Init(angulo);
    c.SetLimites(angulo, 5, 1, 1);
    return c;
}

} // namespace

TEST(ControlGiro, DentroDeLaToleranciaNoSeMueve) {
    ControlGiro c = Torreta(G(10));
    uint32_t cerca = G(10.5);
    c.SetObjetivo(cerca, 1);
    EXPECT_EQ(c.GetModo(), ControlGiro::PARADO);
    EXPECT_EQ(c.GetAngulo(), G(10));
    c.Update();
    EXPECT_EQ(c.GetAngulo(), G(10));
}

TEST(ControlGiro, AceleraHastaElTopeYSeDetieneEnElObjetivo) {
    ControlGiro c = Torreta();
    uint32_t meta = G(60);
    c.SetObjetivo(meta, 1);
    ASSERT_EQ(c.GetModo(), ControlGiro::A_OBJETIVO);
    std::vector<uint32_t> pasos;
    uint32_t antes = c.GetAngulo();
    for (int i = 0; i < 40 && c.GetModo() == ControlGiro::A_OBJETIVO; i++) {
        c.Update();
        pasos.push_back(c.GetAngulo() - antes);
        antes = c.GetAngulo();
    }
    EXPECT_EQ(c.GetModo(), ControlGiro::PARADO);
    EXPECT_EQ(c.GetAngulo(), meta);
    ASSERT_GE(pasos.size(), 6u);
    // 1, 2, 3, 4, 5 degrees, then the top speed (passed by less than one step).
    for (int i = 0; i < 5; i++) EXPECT_EQ(pasos[size_t(i)], G(1) * uint32_t(i + 1)) << i;
    for (size_t i = 5; i + 1 < pasos.size(); i++) EXPECT_EQ(pasos[i], G(1) * 6) << i;
    // The shorter way round is the way of the signed difference; the other one goes round.
    ControlGiro d = Torreta();
    uint32_t atras = G(-30);
    d.SetObjetivo(atras, 1);
    EXPECT_EQ(d.direccion, 0);
    d.SetObjetivo(atras, 0);
    EXPECT_EQ(d.direccion, 1);
}

TEST(ControlGiro, CambiarDeSentidoFrenaPrimero) {
    ControlGiro c = Torreta();
    uint32_t meta = G(170);
    c.SetObjetivo(meta, 1);
    for (int i = 0; i < 4; i++) c.Update();
    const uint32_t alli = c.GetAngulo();
    uint32_t vuelta = G(-100);
    c.SetObjetivo(vuelta, 1);
    EXPECT_EQ(c.frenando, 1);
    // Still the old way while the speed falls.
    c.Update();
    EXPECT_GT(int32_t(c.GetAngulo() - alli), 0);
    int ticks = 0;
    while (c.frenando && ticks++ < 20) c.Update();
    EXPECT_EQ(c.frenando, 0);
    EXPECT_EQ(c.velocidad, G(1));
    for (int i = 0; i < 200 && c.GetModo() != ControlGiro::PARADO; i++) c.Update();
    EXPECT_EQ(c.GetAngulo(), vuelta);
}

TEST(ControlGiro, UnGiraMasGiraDosTicksYDaLaVuelta) {
    ControlGiro c = Torreta(G(359));
    c.GiraMas();
    c.Update();
    EXPECT_EQ(c.GetModo(), ControlGiro::LIBRE);
    c.Update();
    EXPECT_EQ(c.GetModo(), ControlGiro::PARADO);
    // Past the full turn without a jump: 359 + 1 + 2 degrees.
    EXPECT_EQ(c.GetAngulo(), G(359) + 3 * c.aceleracion);
    EXPECT_LT(c.GetAngulo(), G(3));
    c.Update();
    EXPECT_EQ(c.GetAngulo(), G(359) + 3 * c.aceleracion);
    // Held every tick, it keeps turning.
    for (int i = 0; i < 10; i++) {
        c.GiraMenos();
        c.Update();
    }
    EXPECT_EQ(c.GetModo(), ControlGiro::LIBRE);
    EXPECT_EQ(c.direccion, 0);
}

TEST(ControlGiro, GuardaCargaYGuarda) {
    ControlGiro c = Torreta(G(45));
    uint32_t meta = G(300);
    c.SetObjetivo(meta, 0);
    c.Update();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    ASSERT_EQ(a.size(), 35u);
    EXPECT_EQ(a[0], 1);
    // The padding after the braking byte is zero.
    EXPECT_EQ(a[14] | a[15] | a[16], 0);
    auto lee = [](const std::vector<uint8_t>& datos) {
        StreamGrabacionEscritura e(64, 64);
        e.Write(datos.data(), int32_t(datos.size()));
        FicheroMemoria f;
        e.SaveBloque(&f);
        f.Seek(0, Fichero::SEEK_INICIO);
        auto r = std::make_unique<StreamGrabacionLectura>();
        r->LoadBloque(&f);
        return r;
    };
    ControlGiro otro;
    ASSERT_EQ(otro.Serializa(0, lee(a).get()), 0);
    EXPECT_EQ(otro.GetAngulo(), c.GetAngulo());
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    // Unloaded: one byte. Cut short or with an unknown mode: unloaded, 1.
    ControlGiro vacio;
    StreamGrabacionEscritura w3(64, 64);
    ASSERT_EQ(vacio.Serializa(1, &w3), 0);
    EXPECT_EQ(BytesEscritos(w3), std::vector<uint8_t>{0});
    ControlGiro corto;
    EXPECT_NE(corto.Serializa(0, lee(std::vector<uint8_t>(a.begin(), a.begin() + 20)).get()), 0);
    EXPECT_EQ(corto.cargado, 0);
    std::vector<uint8_t> malo = a;
    malo[1] = 7;
    EXPECT_NE(corto.Serializa(0, lee(malo).get()), 0);
}
