// A viewer's camera control: its two saved forms and the even origin of 2D views at rest.
#include "Pantalla/SupraInterfaz/ControlCamara.h"

#include "EngineGrafico/GEVista.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "VisoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Graba(ControlCamara& c) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(c.Serializa(1, &w, nullptr), 0);
    return BytesEscritos(w);
}

} // namespace

TEST(ControlCamara, FormasGrabadas) {
    // Without boxes: only the allocated byte.
    ControlCamara sin;
    EXPECT_EQ(Graba(sin), std::vector<uint8_t>{0});

    ControlCamara c;
    ASSERT_EQ(c.Init(nullptr), 0);
    c.origenX = 3.5f;
    c.zoom = 2.0f;
    c.cajaLimite->valida = 1;
    c.cajaLimite->esquinas[7][2] = 9.0f;
    c.cajaLimite->rect[2] = 40;
    std::vector<uint8_t> bytes = Graba(c);
    // allocated, origin, zoom, size, frames, changed, then box 1 (word, valid, valid again and
    // 116 bytes) and box 2 (word and its clear valid byte).
    EXPECT_EQ(bytes.size(), size_t(1 + 8 + 4 + 8 + 4 + 1 + 4 + 1 + 1 + 116 + 4 + 1));

    ControlCamara leido;
    auto r = Lector(bytes);
    ASSERT_EQ(leido.Serializa(0, r.get(), nullptr), 0);
    EXPECT_EQ(leido.origenX, 3.5f);
    EXPECT_EQ(leido.zoom, 2.0f);
    ASSERT_NE(leido.cajaLimite, nullptr);
    EXPECT_EQ(leido.cajaLimite->esquinas[7][2], 9.0f);
    EXPECT_EQ(leido.cajaLimite->rect[2], 40);
    EXPECT_EQ(Graba(leido), bytes);

    // Both boxes absent: two zero words after the changed byte.
    c.cajaLimite.reset();
    c.cajaZoomMaximo.reset();
    bytes = Graba(c);
    ASSERT_EQ(bytes.size(), size_t(1 + 25 + 8));
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), std::vector<uint8_t>(8, 0));
}

TEST(ControlCamara, OrigenParEnVistas2DEnReposo) {
    MundoVisores m;
    m.escenarios[0].tipo = Escenario::TIPO_2D;
    GestorVisores g;
    Visor v;
    ASSERT_EQ(v.Init(&g, 100, "VISOR MUNDO", nullptr, 0), 0);
    v.SetRectVisor({0, 0, 200, 100});
    ControlCamara& c = *v.control;
    struct Caso {
        float x;
        int32_t frames;
        float zoom;
        float esperado;
    };
    const Caso casos[] = {
        {11.0f, 25, 1.0f, 10.0f}, {12.0f, 25, 1.0f, 12.0f}, {-3.0f, 25, 1.0f, -4.0f},
        {11.0f, 24, 1.0f, 11.0f}, {11.0f, 25, 2.0f, 11.0f},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(::testing::Message() << k.x << " " << k.frames << " " << k.zoom);
        c.Aplica(k.x, 0.0f, k.zoom);
        c.framesDesdeCambio = k.frames;
        c.AlineaOrigenPar();
        EXPECT_EQ(v.vista->origen.x, k.esperado);
        EXPECT_EQ(c.origenX, k.x); // the camera's own origin stays
    }
    // 3D views keep their origin.
    m.escenarios[0].tipo = Escenario::TIPO_3D;
    c.Aplica(11.0f, 0.0f, 1.0f);
    c.framesDesdeCambio = 30;
    c.AlineaOrigenPar();
    EXPECT_EQ(v.vista->origen.x, 11.0f);
}
