// The window system reaches the application only through the services it was given: the pointer
// capture, the cursor and the pointer position.
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/ServiciosVentanas.h"
#include "Ventanas/V_Ventana.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

namespace {

// Runs a real GestorVentanas over a two-window tree, with a fake standing in for the system behind
// ServiciosVentanas. The fake counts capture and release calls, keeps the last cursor state it was
// told, and serves the pointer position from plain fields that a test sets before calling the
// window code. SetUp installs the fake before the tree is built and TearDown removes it only after
// g.Destroy, so the windows have their services for as long as they live.
class ServiciosFalsos : public ServiciosVentanas {
public:
    bool IsRatonVisto() const override { return visto; }
    int32_t GetRatonX() const override { return x; }
    int32_t GetRatonY() const override { return y; }
    void SetCapturaRaton() override { capturas++; }
    void ReleaseCapturaRaton() override { sueltas++; }
    void ShowCursor(bool mostrar) override { cursor = mostrar; }
    bool IsEstadoMensaje() const override { return false; }
    void ActivaIME() override {}
    void DesactivaIME() override {}
    void ColocaIME(int32_t, int32_t, int32_t, int32_t) override {}
    const GEFuente* GetFuenteVentanas(FuenteVentanas) const override { return nullptr; }

    bool visto = false;
    int32_t x = 0, y = 0;
    int capturas = 0, sueltas = 0;
    bool cursor = true;
};

class ServiciosVentanasTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InitBase(), 0);
        SetServiciosVentanas(&servicios);
        g.Init();
        const GERectangulo rr{0, 0, 640, 480}, rh{100, 100, 50, 50};
        raiz = new V_Ventana;
        raiz->Init(0, "raiz", &rr);
        hija = new V_Ventana;
        hija->Init(0, "hija", &rh);
        raiz->AddHija(hija);
        g.SetRaiz(raiz);
    }
    void TearDown() override {
        g.Destroy();
        SetServiciosVentanas(nullptr);
        FreeBase();
    }
    ServiciosFalsos servicios;
    GestorVentanas g;
    V_Ventana *raiz = nullptr, *hija = nullptr;
};

} // namespace

TEST_F(ServiciosVentanasTest, LaCapturaDelArbolTomaYSueltaLaDelSistema) {
    g.SetCaptura(hija);
    EXPECT_EQ(servicios.capturas, 1);
    g.SetCaptura(raiz); // passed on inside the tree: the system keeps its capture
    EXPECT_EQ(servicios.capturas, 1);
    // The release comes from raiz because it holds the capture since the second SetCaptura; the
    // single system capture is given back once.
    g.ReleaseCaptura(raiz);
    EXPECT_EQ(servicios.sueltas, 1);
}

TEST_F(ServiciosVentanasTest, ElFocoEscondeElCursor) {
    // The fake starts with cursor true, so only a ShowCursor(false) call made by the focus change
    // can satisfy the next check.
    raiz->SetEnfocada(hija);
    EXPECT_FALSE(servicios.cursor);
    raiz->SetEnfocada(nullptr);
    EXPECT_TRUE(servicios.cursor);
}

TEST_F(ServiciosVentanasTest, ElRatonSoloCuentaUnaVezVisto) {
    servicios.x = servicios.y = 120;
    raiz->ActualizaHoverRaton();
    EXPECT_EQ(raiz->bajoRaton, nullptr) << "no move seen yet";
    servicios.visto = true;
    raiz->ActualizaHoverRaton();
    EXPECT_EQ(raiz->bajoRaton, hija);
    // hija spans 100 to 149 on both axes, so (300, 120) lies over the root alone, and bajoRaton
    // becomes null rather than raiz.
    servicios.x = 300;
    raiz->ActualizaHoverRaton();
    EXPECT_EQ(raiz->bajoRaton, nullptr);
}
