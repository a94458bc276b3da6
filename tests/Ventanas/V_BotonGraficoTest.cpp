// The graphic button: clicks and double clicks, hit test by opaque pixels or by rectangle, size
// from its picture, and the brightened highlight row.
#include "Ventanas/V_BotonGrafico.h"

#include "ConstructorDatos/GrlConfirmacion.h"
#include "EntornoWidgets.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/FicheroMemoria.h"

#include <memory>

namespace {

class BotonGrafico : public ArbolWidgets {};

TEST_F(BotonGrafico, ClicksYDoblesClicks) {
    auto* b = Anade(new V_BotonGrafico);
    ASSERT_EQ(b->Init(true, true), 0);
    b->SetPos(50, 60);
    EXPECT_EQ(b->rect.ancho, 10) << "without a picture";
    EXPECT_EQ(b->rect.alto, 10);
    for (uint32_t t : {EVT_IZQ_ABAJO, EVT_IZQ_DOBLE, EVT_DCHO_ABAJO, EVT_DCHO_DOBLE, EVT_IZQ_ARRIBA}) Raton(t, 55, 65);
    EXPECT_EQ(Codigos(), (std::vector<int32_t>{1, 1, 2, 2}));
    b->Pulsa(3);
    EXPECT_EQ(Codigos().back(), 1);
}

// A 4 x 4 plain image whose left half is transparent (index 0).
class ImagenMitad : public GEBitmap {
public:
    ImagenMitad() { ancho = alto = 4; }
    bool EsTransparente(int32_t x, int32_t) override { return x < 2; }
};

TEST_F(BotonGrafico, AciertoPorPixelesOpacos) {
    ImagenMitad imagen;
    auto* debajo = Anade(new V_BotonGrafico);
    debajo->Init(true, true);
    debajo->SetPos(10, 10);
    auto* b = Anade(new V_BotonGrafico);
    b->Init(true, false);
    b->SetGrafico(&imagen);
    b->SetPos(10, 10);
    EXPECT_EQ(b->rect.ancho, 4);
    EXPECT_EQ(b->IsInside(11, 11), 0);
    EXPECT_EQ(b->IsInside(13, 11), 1);
    // A click on the transparent part reaches the window below.
    Raton(EVT_IZQ_ABAJO, 11, 11);
    Raton(EVT_IZQ_ABAJO, 13, 11);
    ASSERT_EQ(pantalla->recibidas.size(), 2u);
    EXPECT_EQ(pantalla->recibidas[0].hija, debajo);
    EXPECT_EQ(pantalla->recibidas[1].hija, b);
    b->porRectangulo = true;
    EXPECT_EQ(b->IsInside(11, 11), 1);
}

TEST_F(BotonGrafico, LaFilaResaltadaEsMasClara) {
    std::vector<uint8_t> grl = GrlConfirmacionDemo();
    FicheroMemoria f(grl);
    GELibreriaGrafica lib;
    ASSERT_EQ(lib.CargaDeStream(&f), 0);
    GEBitmap* si = lib.GetBitmap("Yes1");
    ASSERT_NE(si, nullptr);
    ASSERT_NE(si->paleta, nullptr);
    V_BotonGrafico b;
    b.Init(true, false);
    b.SetGrafico(si);
    b.SetPosCentro(100, 100);
    EXPECT_EQ(b.rect.x, 100 - si->ancho / 2);
    ASSERT_EQ(si->paleta->numFilas, 2);
    const uint16_t* normal = si->paleta->GetFila(0);
    const uint16_t* clara = si->paleta->GetFila(1);
    ASSERT_TRUE(normal && clara);
    // The button's fill colour (index 3): each channel 40% up.
    EXPECT_GT(clara[3] >> 11, normal[3] >> 11);
    EXPECT_GT((clara[3] >> 5) & 63, (normal[3] >> 5) & 63);
}

} // namespace
