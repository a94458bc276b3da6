// The console icon panels: rows centred on a point and kept inside the screen, the selected
// cell's blinking cursor, the face table's limit, and cells cut to a panel's capacity.
#include "Pantalla/Interfaz/PanelesConsola.h"

#include "ConstructorDatos/GrlPartida.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Ventanas/V_Ventana.h"
#include "comun/FicherosTemporales.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a 640 by 480 root window, against which rows are placed and clamped. The bitmaps
// stand for registered images and are told apart by address alone; their contents do not matter.
class PanelesConsolaTest : public ::testing::Test {
protected:
    V_Ventana raiz;
    GEBitmap imagenes[4];

    void SetUp() override {
        GERectangulo r{0, 0, 640, 480};
        raiz.Init(0, "RAIZ JUEGO", &r);
    }
};

} // namespace

TEST_F(PanelesConsolaTest, FilasCentradasDentroDeLaPantalla) {
    PanelCarasConsola caras;
    ASSERT_EQ(caras.Init(nullptr, &raiz), 0);
    EXPECT_EQ(caras.GetAnchoCelda(), 78); // no tile: the default cell
    EXPECT_EQ(caras.GetAltoCelda(), 74);
    // The getters return const windows while IsHija takes a mutable one; the cast serves the
    // lookup only.
    EXPECT_TRUE(raiz.IsHija(const_cast<VentanaIconosConsola*>(caras.GetIconos())));
    EXPECT_TRUE(raiz.IsHija(const_cast<VentanaIconosConsola*>(caras.GetFondos())));
    EXPECT_EQ(caras.GetIconos()->capa, PanelIconosConsola::kCapaIconos);
    EXPECT_EQ(caras.GetFondos()->capa, PanelIconosConsola::kCapaFondos);

    PanelElementosConsola elementos;
    ASSERT_EQ(elementos.Init(nullptr, &raiz), 0);
    const int32_t tres[] = {1, 2, 3};
    // Cells here are 78 by 78. The row starts at the centre minus half its size, then is clamped:
    // three cells at 320 start at 320 - 117 = 203. Too far right or down stops at screen - size -
    // 1, so 640 - 78 - 1 = 561; negative positions become 0.
    const struct {
        int32_t n;
        PuntoVentana centro;
        GERectangulo esperado;
    } casos[] = {
        {3, {320, 0}, {320 - 117, 0, 234, 78}},               // top centre
        {3, {320, 1000}, {320 - 117, 480 - 78 - 1, 234, 78}}, // last pixel row 478
        {1, {10000, -10000}, {640 - 78 - 1, 0, 78, 78}},      // top right corner
        {2, {-50, 200}, {0, 200 - 39, 156, 78}},
        {0, {0, 0}, {0, 0, 0, 0}}, // empty row
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.n << " at " << c.centro.x << "," << c.centro.y);
        elementos.Muestra(tres, c.n, -1, c.centro);
        // Icons and backgrounds are separate windows that must cover exactly the same rectangle.
        for (const VentanaIconosConsola* v : {elementos.GetIconos(), elementos.GetFondos()}) {
            EXPECT_EQ(v->rect.x, c.esperado.x);
            EXPECT_EQ(v->rect.y, c.esperado.y);
            EXPECT_EQ(v->rect.ancho, c.esperado.ancho);
            EXPECT_EQ(v->rect.alto, c.esperado.alto);
        }
        // Half a cell in from the left edge, and this holds even for the empty row.
        EXPECT_EQ(elementos.GetIconos()->GetCentroPrimera().x, c.esperado.x + 39);
    }

    // A smaller screen holds the row the same way.
    raiz.rect.ancho = 320;
    raiz.rect.alto = 200;
    elementos.Muestra(tres, 1, -1, {10000, 10000});
    EXPECT_EQ(elementos.GetIconos()->rect.x, 320 - 78 - 1);
    EXPECT_EQ(elementos.GetIconos()->rect.y, 200 - 78 - 1);
}

TEST_F(PanelesConsolaTest, CarasRegistradasUltimaGanaYLaTrigesimoterceraSeRechaza) {
    PanelCarasConsola caras;
    ASSERT_EQ(caras.Init(nullptr, &raiz), 0);
    EXPECT_TRUE(caras.Registra(7, &imagenes[0]));
    // The repeated key takes a second slot instead of replacing the first. These two plus the
    // kMaxCaras - 2 keys of the loop fill the table exactly, which is why key 8 is refused. Lookup
    // returns the later entry.
    EXPECT_TRUE(caras.Registra(7, &imagenes[1]));
    for (int i = 2; i < PanelCarasConsola::kMaxCaras; ++i) EXPECT_TRUE(caras.Registra(100 + i, &imagenes[2]));
    EXPECT_FALSE(caras.Registra(8, &imagenes[3]));
    EXPECT_EQ(caras.FindCara(7), &imagenes[1]);
    EXPECT_EQ(caras.FindCara(8), nullptr);

    // An unregistered key still occupies its cell, so index 1 keeps meaning key 7.
    const int32_t claves[] = {8, 7};
    caras.Muestra(claves, 2, 1, {320, 0});
    const VentanaIconosConsola* v = caras.GetIconos();
    EXPECT_EQ(v->GetImagen(0), nullptr); // no face: empty cell
    EXPECT_EQ(v->GetImagen(1), &imagenes[1]);
    EXPECT_EQ(v->GetSeleccion(), 1);
    // The selection belongs to the icon row alone; the background row never shows one.
    EXPECT_EQ(caras.GetFondos()->GetSeleccion(), -1);
    caras.Muestra(claves, 2, -1, {320, 0});
    EXPECT_EQ(v->GetSeleccion(), -1);
}

TEST_F(PanelesConsolaTest, FramesDelCursorAlternanCada8) {
    VentanaIconosConsola v;
    ASSERT_EQ(v.Init(230, 10, 10, 4, {&imagenes[0], &imagenes[1]}), 0);
    // The frame is the counter divided by 8, modulo the two frames: 15 / 8 = 1 gives frame 1, 16 /
    // 8 = 2 wraps to frame 0, 24 / 8 = 3 gives frame 1.
    const struct {
        int32_t contador;
        int frame;
    } casos[] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {16, 0}, {24, 1}};
    for (const auto& c : casos) EXPECT_EQ(v.GetFrameCursor(c.contador), &imagenes[c.frame]) << c.contador;
    VentanaIconosConsola sinFrames;
    // With no frames there is nothing to cycle through, and the answer is null for whatever
    // counter is passed.
    ASSERT_EQ(sinFrames.Init(229, 10, 10, 4, {}), 0);
    EXPECT_EQ(sinFrames.GetFrameCursor(8), nullptr);
}

TEST_F(PanelesConsolaTest, FilasMasLargasQueLaCapacidadSeCortanYElementosFueraDeRangoVacios) {
    PanelElementosConsola elementos;
    ASSERT_EQ(elementos.Init(nullptr, &raiz), 0);
    elementos.Registra(0, &imagenes[0]);
    // 165 is the last valid element id. Ids outside 0 to 165 are ignored when registering and give
    // an empty cell when shown, without shortening the row.
    elementos.Registra(165, &imagenes[1]);
    elementos.Registra(166, &imagenes[2]); // ignored
    elementos.Registra(-1, &imagenes[2]);
    const int32_t ids[] = {0, 165, 166, -1};
    elementos.Muestra(ids, 4, 0, {0, 0});
    const VentanaIconosConsola* v = elementos.GetIconos();
    EXPECT_EQ(v->GetImagen(0), &imagenes[0]);
    EXPECT_EQ(v->GetImagen(1), &imagenes[1]);
    EXPECT_EQ(v->GetImagen(2), nullptr);
    EXPECT_EQ(v->GetImagen(3), nullptr);

    PanelCarasConsola caras;
    ASSERT_EQ(caras.Init(nullptr, &raiz), 0);
    // Key 1 has no face, which is fine: only the column count and the selection matter. Index 39
    // lies beyond the last kept column, so no cell stays selected.
    std::vector<int32_t> muchas(40, 1);
    caras.Muestra(muchas.data(), 40, 39, {320, 0});
    EXPECT_EQ(caras.GetIconos()->GetColumnas(), PanelCarasConsola::kMaxCaras);
    EXPECT_EQ(caras.GetIconos()->GetSeleccion(), -1); // the selection was cut off
}

TEST_F(PanelesConsolaTest, LaLibreriaDeConsolaDelConstructorDaCeldaFondoYCursor) {
    // Declared first and so destroyed last, after the graphics manager and the panel that use the
    // data written there.
    FicherosTemporales ficheros;
    ASSERT_EQ(EscribePartidaDemo(ficheros.Dir().Ruta()), 0);
    GestorLibreriasGraficas graficos;
    // Checked on its own so that a library that fails to load is reported here, not as missing
    // images further down.
    ASSERT_NE(graficos.GetLibreria("DATA\\INTERFAZ\\TERMINALCONSOLA.GRL"), nullptr);
    PanelCarasConsola caras;
    ASSERT_EQ(caras.Init(&graficos, &raiz), 0);
    // The same size as the default cell used without a library, so these two checks do not prove
    // the tile was loaded; the background image below does.
    EXPECT_EQ(caras.GetAnchoCelda(), 78);
    EXPECT_EQ(caras.GetAltoCelda(), 74);
    const int32_t clave = 5;
    caras.Muestra(&clave, 1, 0, {320, 0});
    // The tile lies under the cell and the selected cell's cursor blinks between two frames.
    EXPECT_NE(caras.GetFondos()->GetImagen(0), nullptr);
    // Counters 0 and 8 fall in neighbouring blinking periods, so two distinct frames must come
    // back.
    ASSERT_NE(caras.GetIconos()->GetFrameCursor(0), nullptr);
    EXPECT_NE(caras.GetIconos()->GetFrameCursor(0), caras.GetIconos()->GetFrameCursor(8));
}
