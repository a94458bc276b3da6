#include "ConstructorDatos/EscritorModelos.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "comun/FicheroMemoria.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The demo figure ("1050": F is the frame count) with animations of the given frame counts;
// every animation moves the torso with track 1.
std::unique_ptr<GEDatosAnimacion3d> Modelo(std::initializer_list<uint32_t> frames,
                                           std::vector<PistaModeloEscrita> pistas = {}) {
    ModeloEscrito m = ModeloDemo("1050");
    if (!pistas.empty()) m.pistas = pistas;
    m.animaciones.clear();
    int i = 0;
    for (uint32_t n : frames) {
        AnimacionModeloEscrita a;
        a.nombre = "A" + std::to_string(i++);
        a.f = n;
        a.pares = {{1, 1}};
        m.animaciones.push_back(a);
    }
    auto d = std::make_unique<GEDatosAnimacion3d>();
    FicheroMemoria f(EscribeModelo(m));
    EXPECT_EQ(d->Lee(&f, 0), 0);
    return d;
}

ClaveModeloEscrita Clave(float t, float x) {
    ClaveModeloEscrita c;
    c.tiempo = t;
    c.p[0] = x;
    return c;
}

} // namespace

TEST(GECanalAnimacion3d, ReglasDeLosExtremos) {
    enum { NADA = 0, BUCLE = 1, REBOTE = 2 };
    struct Caso {
        const char* que;
        uint32_t flags;
        int32_t siguiente, anterior;
        float inicio;
        bool adelante;
        float delta;
        float frame;
        uint32_t entrada;
        bool atras;
    };
    const Caso casos[] = {
        {"loop wraps", BUCLE, -1, -1, 9.5f, true, 1.0f, 0.5f, 0, false},
        {"loop backward wraps", BUCLE, -1, -1, 0.5f, false, 1.5f, 9.0f, 0, true},
        {"stops on the last frame", NADA, -1, -1, 8.0f, true, 5.0f, 9.0f, 0, false},
        {"stops on frame 0", NADA, -1, -1, 2.0f, false, 5.0f, 0.0f, 0, true},
        {"bounce at the end turns back", REBOTE, -1, -1, 9.0f, true, 1.0f, 9.0f, 0, true},
        {"bounce at the start turns forward", REBOTE, -1, -1, 0.5f, false, 2.0f, 1.5f, 0, false},
        {"just above -1 is inside", NADA, -1, -1, 0.5f, false, 1.0f, -0.5f, 0, true},
        {"next forward carries the overshoot", NADA, 5, -1, 9.5f, true, 1.0f, 0.5f, 5, false},
        {"next backward carries it too", NADA, -1, 3, 0.5f, false, 1.5f, 1.0f, 3, true},
        {"a link beyond the table goes to the first", NADA, 40, -1, 9.5f, true, 1.0f, 0.5f, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        auto d = Modelo({10, 4, 4, 4, 4, 10});
        GETablaAnimaciones* t = d->GetAnimaciones();
        t->GetEntrada(0)->flags = c.flags;
        t->GetEntrada(0)->siguiente = c.siguiente;
        t->GetEntrada(0)->anterior = c.anterior;
        GEAnimacion3d a;
        a.Init(d.get());
        ASSERT_EQ(a.SetAnimacion(0, c.inicio, c.adelante), 0);
        a.AvanzaDelta(c.delta);
        EXPECT_FLOAT_EQ(a.canal1.frame, c.frame);
        EXPECT_EQ(t->IndiceDe(a.canal1.entrada), c.entrada);
        EXPECT_EQ(a.canal1.IsAtras(), c.atras);
        EXPECT_FLOAT_EQ(a.params.frame1, c.frame);
        EXPECT_EQ(a.params.pistas1, d->GetPistas(c.entrada)) << "the draw parameters follow the animation";
        EXPECT_FLOAT_EQ(a.params.numFrames1, float(t->GetEntrada(c.entrada)->numFrames));
    }
}

TEST(GEAnimacion3d, ArranquesYFases) {
    auto d = Modelo({10, 0, 20});
    GEAnimacion3d a;
    EXPECT_EQ(a.Init(d.get()), d->GetMalla());
    EXPECT_EQ(a.params.pistas1, d->GetPistas(0));
    EXPECT_EQ(a.SetAnimacion(3, 0.0f, true), 1);
    EXPECT_EQ(a.SetAnimacion(-1, 0.0f, true), 1);
    ASSERT_EQ(a.SetAnimacion(2, -1.0f, false), 0);
    EXPECT_FLOAT_EQ(a.canal1.frame, 19.0f);
    EXPECT_TRUE(a.canal1.IsAtras());
    a.SetFase(0.5f);
    EXPECT_FLOAT_EQ(a.canal1.frame, 9.5f);
    EXPECT_FLOAT_EQ(a.GetFase(), 0.5f);
    // An animation without frames resolves everything to frame 0.
    ASSERT_EQ(a.SetAnimacionPorNombre("a1", 0.0f, true), 0);
    a.SetFase(0.7f);
    EXPECT_EQ(a.canal1.frame, 0.0f);
    a.AvanzaDelta(3.0f);
    EXPECT_EQ(a.canal1.frame, 0.0f);
    EXPECT_EQ(a.GetFase(), 0.0f);
    // An unknown name starts the first animation.
    ASSERT_EQ(a.SetAnimacionPorNombre("nada", 4.0f, true), 0);
    EXPECT_EQ(a.canal1.entrada, d->GetAnimaciones()->GetEntrada(0));
    // Without a model nothing moves and nothing breaks.
    GEAnimacion3d suelta;
    suelta.Init(nullptr);
    suelta.SetFase(0.5f);
    suelta.AvanzaDelta(1.0f);
    EXPECT_EQ(suelta.canal1.frame, 0.0f);
    EXPECT_EQ(suelta.GetFase(), 0.0f);
}

TEST(GEAnimacion3d, TransicionesYMezclas) {
    auto d = Modelo({10, 20, 8});
    GEAnimacion3d a;
    a.Init(d.get());
    ASSERT_EQ(a.SetAnimacion(0, 5.0f, true), 0);
    // Mode 2 starts the new animation at the same phase and keeps the old one running.
    ASSERT_EQ(a.SetTransicion(1, 8, 2, 0.0f, true), 0);
    EXPECT_EQ(a.modo, uint32_t(GEAnimacion3d::MODO_TRANSICION));
    EXPECT_FLOAT_EQ(a.canal1.frame, 10.0f);
    EXPECT_EQ(a.params.pistas1, d->GetPistas(1));
    EXPECT_EQ(a.params.pistas2, d->GetPistas(0));
    EXPECT_FLOAT_EQ(a.params.frame2, 5.0f);
    a.AvanzaDelta(2.0f);
    EXPECT_FLOAT_EQ(a.canal1.frame, 12.0f);
    EXPECT_FLOAT_EQ(a.canal2.frame, 7.0f);
    EXPECT_FLOAT_EQ(a.params.frame2, 7.0f);
    a.SetFase(0.5f);
    EXPECT_FLOAT_EQ(a.canal2.frame, 4.5f) << "phase-sync moves the old animation too";

    // Mode 1 freezes the old animation.
    a.SetAnimacion(0, 5.0f, true);
    a.SetTransicion(2, 8, 1, 0.0f, true);
    a.AvanzaDelta(2.0f);
    EXPECT_FLOAT_EQ(a.canal2.frame, 5.0f);
    EXPECT_FLOAT_EQ(a.canal1.frame, 2.0f);
    // Length 0 switches at once and ends the transition.
    EXPECT_EQ(a.SetTransicion(1, 0, 0, 3.0f, true), 0);
    EXPECT_EQ(a.modo, 0u);
    EXPECT_FLOAT_EQ(a.canal1.frame, 3.0f);
    EXPECT_EQ(a.SetTransicion(-1, 5, 0, 0.0f, true), 1);

    // A blend advances both channels and carries its weight.
    ASSERT_EQ(a.SetMezclaFrames(0, 2, 0.25f, 1.0f, 2.0f, true), 0);
    EXPECT_EQ(a.modo, uint32_t(GEAnimacion3d::MODO_MEZCLA));
    a.params.peso = 0.9f;
    a.AvanzaDelta(1.0f);
    EXPECT_FLOAT_EQ(a.canal1.frame, 2.0f);
    EXPECT_FLOAT_EQ(a.canal2.frame, 3.0f);
    EXPECT_FLOAT_EQ(a.params.peso, 0.25f);
    EXPECT_EQ(a.SetMezcla(-1, 0, 0.5f, 0.0f, true), 1);
    EXPECT_EQ(a.modo, 0u);
}

TEST(GEAnimacion3d, PasoMezclaLlevaElPesoHastaElFinalYOlvidaLaVieja) {
    auto d = Modelo({10, 20});
    GEAnimacion3d a;
    a.Init(d.get());
    ASSERT_EQ(a.SetAnimacion(0, 0.0f, true), 0);
    ASSERT_EQ(a.SetTransicion(1, 5, 0, 0.0f, true), 0);
    // The new animation's weight is the ticks gone before this one over the length.
    for (float peso : {0.0f, 0.2f, 0.4f, 0.6f}) {
        a.PasoMezcla();
        EXPECT_TRUE(a.modo & GEAnimacion3d::MODO_TRANSICION);
        EXPECT_FLOAT_EQ(a.params.peso, peso);
        EXPECT_NE(a.params.pistas2, nullptr);
    }
    a.PasoMezcla();
    EXPECT_EQ(a.modo, 0u);
    EXPECT_FLOAT_EQ(a.params.peso, 0.0f);
    EXPECT_EQ(a.params.pistas2, nullptr);
    EXPECT_EQ(a.canal2.entrada, nullptr);

    // Without a transition running, a weighted mix keeps its weight.
    ASSERT_EQ(a.SetMezcla(0, 1, 0.3f, 0.0f, true), 0);
    a.PasoMezcla();
    EXPECT_EQ(a.modo, uint32_t(GEAnimacion3d::MODO_MEZCLA));
    EXPECT_FLOAT_EQ(a.params.peso, 0.3f);
}

TEST(GEAnimacion3d, MuestreoDePistas) {
    // Track 1: positions x = 0, 4, 8 at frames 0, 10, 20.
    std::vector<PistaModeloEscrita> pistas = {{{Clave(0, 0)}}, {{Clave(0, 0), Clave(10, 4), Clave(20, 8)}}};
    auto d = Modelo({20}, pistas);
    const PistasAnimacion* p = d->GetPistas(0);
    struct Caso {
        float frame;
        bool bucle;
        float x;
    };
    const Caso casos[] = {
        {5.0f, false, 2.0f},  {15.0f, false, 6.0f}, {25.0f, false, 8.0f}, // beyond the last key: the last key
        {15.0f, true, 2.0f},                                              // looping: towards key 0 taken at frame n
        {-5.0f, false, 0.0f}, {-5.0f, true, 2.0f}, // before the first: from the last scanned key at 10 - n
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.frame << (c.bucle ? " loop" : ""));
        float out[3];
        MuestreaPosicion(p, 1, c.frame, 20.0f, c.bucle, out);
        EXPECT_NEAR(out[0], c.x, 1e-5f);
    }
    float out[3] = {9, 9, 9};
    MuestreaPosicion(p, 0, 3.0f, 20.0f, false, out);
    EXPECT_EQ(out[0], 0.0f) << "a bone without a track stays at zero";
    Quaternion q = MuestreaRotacion(p, 0, 3.0f, 20.0f, false);
    EXPECT_EQ(q.w, 1.0f);
    q = MuestreaRotacion(nullptr, 1, 3.0f, 20.0f, false);
    EXPECT_EQ(q.w, 1.0f);
}

TEST(GEAnimacion3d, InterpolacionPorElArcoCorto) {
    const Quaternion a{};
    Quaternion b = QuaternionEje(0, 0, 1, 1.0f);
    Quaternion lejos = b;
    NiegaQuaternion(lejos);
    for (const Quaternion& destino : {b, lejos}) {
        Quaternion q = InterpolaQuaternion(a, destino, 0.5f);
        // Half of the 1-radian turn either way, whatever the sign.
        EXPECT_NEAR(std::fabs(q.w), std::cos(0.25f), 1e-5f);
        EXPECT_NEAR(std::fabs(q.z), std::sin(0.25f), 1e-5f);
    }
    // Near each other: linear weights, not renormalised.
    Quaternion c = QuaternionEje(0, 0, 1, 0.01f);
    Quaternion q = InterpolaQuaternion(a, c, 0.5f);
    EXPECT_FLOAT_EQ(q.w, 0.5f * (1.0f + c.w));
}

TEST(GEParametrosDibujo3D, ValoresPorDefecto) {
    GEParametrosDibujo3D p;
    p.escala = 3.0f;
    p.Init();
    EXPECT_EQ(p.direccionSombra, uint32_t(160.0 * (2147483648.0 / 180.0)));
    EXPECT_EQ(p.escala, 1.0f);
    EXPECT_EQ(p.mascara[0], 0xFFFFFFFFu);
    EXPECT_EQ(p.mascara[1], 0xFFFFFFFFu);
    EXPECT_EQ(p.detalle, 4);
    EXPECT_EQ(p.longitudSombra, 0.5f);
    EXPECT_EQ(p.alturaSombra, 3.0f);
    EXPECT_EQ(p.pistas2, nullptr);
}

TEST(GEAnimacion3d, PasoMezclaLlevaElPesoYTerminaLaTransicion) {
    auto d = Modelo({10, 20});
    GEAnimacion3d a;
    a.Init(d.get());
    ASSERT_EQ(a.SetAnimacion(0, 2.0f, true), 0);
    a.PasoMezcla(); // no transition: nothing
    EXPECT_EQ(a.modo, 0u);
    ASSERT_EQ(a.SetTransicion(1, 4, 0, 0.0f, true), 0);
    // The weight is the ticks gone before this one over the length; the fourth step ends it.
    for (float peso : {0.0f, 0.25f, 0.5f}) {
        a.PasoMezcla();
        EXPECT_EQ(a.modo, uint32_t(GEAnimacion3d::MODO_TRANSICION));
        EXPECT_FLOAT_EQ(a.params.peso, peso);
    }
    a.PasoMezcla();
    EXPECT_EQ(a.modo, 0u);
    EXPECT_EQ(a.params.peso, 0.0f);
    EXPECT_EQ(a.params.pistas2, nullptr);
    EXPECT_EQ(a.canal2.entrada, nullptr);
    a.AvanzaDelta(1.0f);
    EXPECT_FLOAT_EQ(a.canal1.frame, 1.0f);
    EXPECT_EQ(a.params.pistas1, d->GetPistas(1));
}

namespace {

// What the pose drawn reads of a state: both track sets, their frames and counts, the weight and
// the loop bits.
std::vector<float> Pose(const GEAnimacion3d& a) {
    const GEParametrosDibujo3D& p = a.params;
    return {float(p.pistas1 != nullptr),
            float(p.pistas2 != nullptr),
            p.frame1,
            p.frame2,
            p.peso,
            float(p.bucles),
            p.numFrames1,
            p.numFrames2};
}

} // namespace

// A state caught during a transition, put back over a fresh one that plays only the new animation
// at its frame (what the model's own record restores): the pose drawn is the same, and so is the
// rest of the transition. A record out of range is refused and leaves the state alone.
TEST(GEAnimacion3d, LaMezclaVuelveDeLaPartida) {
    auto d = Modelo({10, 20, 8});
    GEAnimacion3d a;
    a.Init(d.get());
    ASSERT_EQ(a.SetAnimacion(0, 4.0f, false), 0);
    ASSERT_EQ(a.SetTransicion(1, 6, 0, 2.0f, false), 0);
    for (int t = 0; t < 2; t++) {
        a.PasoMezcla();
        a.AvanzaDelta(1.0f);
    }
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(a.SerializaMezcla(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    auto Fresca = [&d](GEAnimacion3d& b) {
        b.Init(d.get());
        b.SetAnimacion(1, 0.0f, true);
        b.Avanza(0.0f);
    };
    GEAnimacion3d b;
    Fresca(b);
    b.SetAnimacion(1, a.canal1.frame, true);
    auto r = Lector(bytes);
    ASSERT_EQ(b.SerializaMezcla(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(r->GetRestante(), 0);
    EXPECT_EQ(Pose(b), Pose(a));
    EXPECT_EQ(b.params.pistas2, a.params.pistas2);
    EXPECT_TRUE(b.canal1.IsAtras());
    for (int t = 0; t < 5; t++) {
        a.PasoMezcla();
        a.AvanzaDelta(1.0f);
        b.PasoMezcla();
        b.AvanzaDelta(1.0f);
        EXPECT_EQ(Pose(b), Pose(a)) << "tick " << t;
    }
    EXPECT_EQ(b.modo, 0u);

    // Bytes: directions (4), mode (4), second animation (4), frame, direction, two weights, length
    // and ticks gone (4 each), then two bytes.
    auto Con = [&bytes](size_t pos, uint32_t v) {
        std::vector<uint8_t> m = bytes;
        std::memcpy(&m[pos], &v, 4);
        return m;
    };
    const float nan = std::nanf("");
    uint32_t bitsNan;
    std::memcpy(&bitsNan, &nan, 4);
    const struct {
        const char* que;
        std::vector<uint8_t> datos;
    } malos[] = {
        {"direction above 1", Con(0, 2)},
        {"mode above 3", Con(4, 4)},
        {"animation beyond the model's", Con(8, 3)},
        {"animation below -1", Con(8, uint32_t(-2))},
        {"transition without a second animation", Con(8, uint32_t(-1))},
        {"frame not a number", Con(12, bitsNan)},
        {"transition past its length", Con(32, 6)},
        {"cut", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
    };
    for (const auto& m : malos) {
        SCOPED_TRACE(m.que);
        GEAnimacion3d c;
        Fresca(c);
        const std::vector<float> antes = Pose(c);
        auto rm = Lector(m.datos);
        EXPECT_EQ(c.SerializaMezcla(0, rm.get()), 1);
        EXPECT_TRUE(rm->HayError());
        EXPECT_EQ(c.modo, 0u);
        EXPECT_EQ(Pose(c), antes);
    }
}
