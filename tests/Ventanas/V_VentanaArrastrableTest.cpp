// The draggable box: a drag with the capture, its end, and a lost capture putting it back.
#include "Ventanas/V_VentanaArrastrable.h"

#include "EntornoWidgets.h"

namespace {

class Arrastrable : public ArbolWidgets {};

TEST_F(Arrastrable, SeArrastraYSeQuedaDondeSeSuelta) {
    auto* a = Anade(new V_VentanaArrastrable);
    ASSERT_EQ(a->Init("ARRASTRABLE", {200, 200, 40, 40}), 0);
    Raton(EVT_IZQ_ABAJO, 210, 215);
    EXPECT_TRUE(a->arrastrando);
    EXPECT_EQ(g.capturada, a);
    EXPECT_EQ(a->GetCursorArrastre(), 14);
    // Outside the screen too: the box holds the capture.
    Raton(EVT_RATON_MOVIDO, 700, 15);
    EXPECT_EQ(a->rect.x, 690);
    EXPECT_EQ(a->rect.y, 0);
    Raton(EVT_RATON_MOVIDO, 310, 115);
    Raton(EVT_IZQ_ARRIBA, 310, 115);
    EXPECT_FALSE(a->arrastrando);
    EXPECT_EQ(g.capturada, nullptr);
    EXPECT_EQ(a->rect.x, 300);
    EXPECT_EQ(a->rect.y, 100);
    EXPECT_EQ(a->rect.ancho, 40);
    EXPECT_EQ(a->GetCursorArrastre(), 0);
}

TEST_F(Arrastrable, PerderLaCapturaLaDevuelveAlOrigen) {
    auto* a = Anade(new V_VentanaArrastrable);
    a->Init("ARRASTRABLE", {200, 200, 40, 40});
    Raton(EVT_IZQ_ABAJO, 210, 215);
    Raton(EVT_RATON_MOVIDO, 400, 300);
    g.OnPierdeCaptura();
    EXPECT_FALSE(a->arrastrando);
    EXPECT_EQ(a->rect.x, 200);
    EXPECT_EQ(a->rect.y, 200);
}

} // namespace
