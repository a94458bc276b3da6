// Sliders: thumb placement, page steps, drags with the capture, notifications 5-8, labels, and
// the ranges and tracks that used to divide by zero or index out of range.
#include "Ventanas/V_Deslizador.h"

#include "EntornoWidgets.h"
#include "LibreriaGrafica/GESuperficie.h"

namespace {

// Exercises the horizontal and vertical sliders by pressing, dragging and releasing at screen
// positions worked out from the thumb's rectangle. That rectangle is relative to the slider's
// window, so the tests add the window's position to it. A press beside the thumb moves the value
// by a page, and a press on it starts a drag that holds the mouse capture until release or loss.
// The horizontal slider reports 5 and 6 to its parent, the vertical one 7 and 8.
class Deslizador : public ArbolWidgets {
protected:
    // A 120-pixel window, margin 5, 10-pixel thumb: track from 10, 100 pixels long.
    V_Deslizador* Horizontal(int32_t mn, int32_t mx, int32_t v) {
        auto* d = Anade(new V_Deslizador);
        EXPECT_EQ(d->Init(120, 20, 5, 10, 12, 0), 0);
        d->SetPos(100, 50);
        d->SetRango(mn, mx, v);
        return d;
    }
};

TEST_F(Deslizador, PulgarConLaCentesimaDeSimplePrecision) {
    V_Deslizador* d = Horizontal(0, 100, 50);
    EXPECT_EQ(d->inicioPista, 10);
    EXPECT_EQ(d->largoPista, 100);
    // Value 50 would sit at track pixel 50, but the expected centre is pixel 49; a change to the
    // thumb arithmetic has to keep this rounding.
    EXPECT_EQ(d->rectPulgar.x + d->anchoPulgar / 2, 10 + 49);
    EXPECT_EQ(d->rectPulgar.y, 4);
    d->SetValor(500);
    EXPECT_EQ(d->valor, 100);
}

TEST_F(Deslizador, PasosDePagina) {
    struct Caso {
        int32_t maximo, valor;
        bool izquierda;
        int32_t esperado;
    };
    // Page steps are not symmetric: from 3 in a range of 0 to 7, a press on the left goes down 2
    // to 1, while one on the right goes up 1 to 4. The last case ends at the minimum, 0.
    const Caso casos[] = {{7, 3, true, 1}, {7, 3, false, 4}, {2, 1, false, 2}, {2, 1, true, 0}, {100, 5, true, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.maximo) + " " + std::to_string(c.valor) + (c.izquierda ? " left" : " right"));
        pantalla->recibidas.clear();
        V_Deslizador* d = Horizontal(0, c.maximo, c.valor);
        // One pixel before the thumb or just past its right edge, so that the press pages instead
        // of starting a drag.
        int32_t x = c.izquierda ? 100 + d->rectPulgar.x - 1 : 100 + d->rectPulgar.x + d->rectPulgar.ancho + 1;
        Raton(EVT_IZQ_ABAJO, x, 60);
        EXPECT_EQ(d->valor, c.esperado);
        EXPECT_EQ(Codigos(), std::vector<int32_t>{5});
        // The slider must leave the tree before it is deleted, or pantalla would keep a dangling
        // child; the next case then puts a new one in the same place.
        pantalla->RemoveHija(d);
        delete d;
    }
}

TEST_F(Deslizador, ArrastreConCapturaYPulsacionDerecha) {
    V_Deslizador* d = Horizontal(0, 100, 0);
    int32_t x = 100 + d->rectPulgar.x + 2;
    Raton(EVT_IZQ_ABAJO, x, 60);
    EXPECT_TRUE(d->arrastrando);
    EXPECT_EQ(g.capturada, d);
    // The pointer 40 track pixels in on a 100-pixel track of 0 to 100.
    Raton(EVT_RATON_MOVIDO, 100 + 10 + 40, 60);
    EXPECT_EQ(d->valor, 40);
    Raton(EVT_RATON_MOVIDO, 900, 300);
    EXPECT_EQ(d->valor, 100) << "held to the range outside the slider";
    Raton(EVT_IZQ_ARRIBA, 900, 300);
    EXPECT_FALSE(d->arrastrando);
    EXPECT_EQ(g.capturada, nullptr);
    Raton(EVT_DCHO_ABAJO, 150, 60);
    // The three 5s come from the two moves and the release. The press on the thumb reports
    // nothing, which is why the count is still 4 after the lost capture below.
    EXPECT_EQ(Codigos(), (std::vector<int32_t>{5, 5, 5, 6}));
    // Losing the capture ends a drag silently.
    Raton(EVT_IZQ_ABAJO, 100 + d->rectPulgar.x + 2, 60);
    g.OnPierdeCaptura();
    EXPECT_FALSE(d->arrastrando);
    EXPECT_EQ(pantalla->recibidas.size(), 4u);
}

TEST_F(Deslizador, DesactivadoNoAtiendeAlRaton) {
    V_Deslizador* d = Horizontal(0, 10, 5);
    d->activo = false;
    Raton(EVT_IZQ_ABAJO, 101, 60);
    Raton(EVT_DCHO_ABAJO, 101, 60);
    EXPECT_EQ(d->valor, 5);
    EXPECT_TRUE(pantalla->recibidas.empty());
}

TEST_F(Deslizador, VerticalHaciaAbajo) {
    auto* d = Anade(new V_DeslizadorV);
    ASSERT_EQ(d->Init(20, 120, 5, 12, 10), 0);
    d->SetPos(300, 100);
    d->SetRango(0, 10, 0);
    EXPECT_EQ(d->rectPulgar.y, 5);
    EXPECT_EQ(d->rectPulgar.x, 4);
    // Window row 60 is below the thumb, which covers rows 5 to 14, so this press pages from 0 to
    // 2.
    Raton(EVT_IZQ_ABAJO, 310, 100 + 60);
    EXPECT_EQ(d->valor, 2);
    Raton(EVT_IZQ_ABAJO, 310, 100 + d->rectPulgar.y + 1);
    // Fifty pixels along the track, which starts at 10, is half of the 0 to 10 range, hence 5.
    Raton(EVT_RATON_MOVIDO, 310, 100 + 10 + 50);
    EXPECT_EQ(d->valor, 5);
    Raton(EVT_IZQ_ARRIBA, 310, 160);
    Raton(EVT_DCHO_ABAJO, 310, 160);
    EXPECT_EQ(Codigos(), (std::vector<int32_t>{7, 7, 7, 8}));
}

TEST_F(Deslizador, PistaVaciaYMinimoNegativo) {
    GESuperficieMemoria sup;
    ASSERT_EQ(sup.CreaOffscreen(640, 480, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    area.Init(&sup);
    std::unique_ptr<GEFuente> fuente = FuentePrueba();
    // A thumb as wide as the window: no track to follow.
    auto* d = Anade(new V_Deslizador);
    // Width 10 less a 10-pixel thumb and no margins leaves a track length of 0, which a drag must
    // not divide by.
    d->Init(10, 20, 0, 10, 10, 0);
    d->SetPos(0, 0);
    d->SetRango(-5, 5, 0);
    EXPECT_EQ(d->largoPista, 0);
    Raton(EVT_IZQ_ABAJO, 3, 10);
    ASSERT_TRUE(d->arrastrando);
    Raton(EVT_RATON_MOVIDO, 400, 10);
    EXPECT_EQ(d->valor, 0) << "the value stays";
    Raton(EVT_IZQ_ARRIBA, 400, 10);
    // Labels with a negative value: none is drawn, nothing read before the array.
    const uint32_t ids[] = {0x41414141, 0x42424242};
    d->SetTextos(ids, 2, fuente.get(), 0xFFFF);
    d->SetValor(-3);
    d->Draw(area);
    // Index 1 is the last of the two labels, so this draw has a label to show, unlike the one at
    // -3.
    d->SetValor(1);
    d->Draw(area);
    EXPECT_EQ(d->numEtiquetas, 2);
}

} // namespace
