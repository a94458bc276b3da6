// The viewer's image button: its size from the largest image, hits only on the image's solid
// pixels (mirrored too), a click only for a press released over it, and the hover and lit bytes.
#include "Pantalla/Interfaz/BotonVisor.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Ventanas/GestorVentanas.h"
#include "comun/FicherosTemporales.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> g_ClicksBotonVisor;
void RecogeClickBotonVisor(Visor*, int32_t valor) { g_ClicksBotonVisor.push_back(valor); }

// "BotVis": 20 x 10, its left 5 columns transparent; "BotVisAncho": 30 x 4, solid.
std::vector<uint8_t> GrlBotonVisorPrueba() {
    const uint8_t colores[][3] = {{0, 0, 0}, {100, 100, 100}};
    ImagenGrl a = MarcoGrl("BotVis", 20, 10, 1, 1, 1);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 5; ++x) a.indices[size_t(y) * 20 + size_t(x)] = 0;
    ImagenGrl b = MarcoGrl("BotVisAncho", 30, 4, 1, 1, 1);
    return EscribeGrl({PaletaGrlDeColores("BotVis", colores, 2)}, {a, b});
}

class PruebaBotonVisor : public ::testing::Test {
protected:
    void SetUp() override {
        g_ClicksBotonVisor.clear();
        BotonVisor::s_Click = RecogeClickBotonVisor;
        const std::vector<uint8_t> grl = GrlBotonVisorPrueba();
        ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir() / "DATA/INTERFAZ/BOTVIS.GRL", grl.data(), grl.size()));
        ASSERT_NE(graficos.GetLibreria("DATA\\INTERFAZ\\BOTVIS.GRL"), nullptr);
        ASSERT_EQ(arbol.Init(), 0);
        ASSERT_EQ(raiz.Init(0, "RAIZ", nullptr), 0);
        raiz.rect = {0, 0, 640, 480};
        arbol.SetRaiz(&raiz);
        ASSERT_EQ(boton.Init(nullptr, 2, 7, "BotVis", nullptr, "BotVisAncho", &graficos), 0);
        boton.rect.x = 100, boton.rect.y = 50;
        raiz.AddHija(&boton);
    }
    void TearDown() override {
        raiz.RemoveHija(&boton);
        arbol.SetRaiz(nullptr);
        BotonVisor::s_Click = nullptr;
    }
    static EventoInput Evento(uint32_t tipo, int32_t x, int32_t y) {
        EventoInput e;
        e.tipo = tipo, e.a = x, e.b = y;
        return e;
    }

    FicherosTemporales ficheros;
    GestorLibreriasGraficas graficos;
    GestorVentanas arbol;
    V_Ventana raiz;
    BotonVisor boton;
};

} // namespace

TEST_F(PruebaBotonVisor, TomaElTamanoMayorYTresBrillos) {
    EXPECT_EQ(boton.capa, 7);
    EXPECT_EQ(boton.valor, 2);
    EXPECT_EQ(boton.rect.ancho, 30);
    EXPECT_EQ(boton.rect.alto, 10);
    ASSERT_NE(boton.imagenes[0], nullptr);
    EXPECT_EQ(boton.imagenes[1], nullptr);
    ASSERT_NE(boton.imagenes[2], nullptr);
    GEPaleta* p = boton.imagenes[0]->paleta;
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->numFilas, 3);
    // The pressed row is the brightest, the hover row between.
    const uint16_t* f0 = p->GetFila(0);
    const uint16_t* f1 = p->GetFila(1);
    const uint16_t* f2 = p->GetFila(2);
    ASSERT_TRUE(f0 && f1 && f2);
    EXPECT_LT(f0[1], f2[1]);
    EXPECT_LT(f2[1], f1[1]);
    // Unknown names leave the button empty.
    BotonVisor vacio;
    ASSERT_EQ(vacio.Init(nullptr, 0, 1, "NoExiste", nullptr, nullptr, &graficos), 0);
    EXPECT_EQ(vacio.rect.ancho, 0);
    EXPECT_EQ(vacio.IsInside(0, 0), 0);
}

TEST_F(PruebaBotonVisor, SoloLosPixelesDeLaImagenSonDentro) {
    const struct {
        int32_t x, y;
        uint8_t espejo;
        int dentro;
    } casos[] = {
        {106, 55, 0, 1}, // solid
        {102, 55, 0, 0}, // transparent column
        {104, 55, 0, 0}, // last transparent column
        {105, 55, 0, 1}, // first solid column
        {119, 59, 0, 1}, // the image's last pixel
        {120, 55, 0, 0}, // beyond the first image, inside the window
        {130, 55, 0, 0}, // the window's right edge is outside
        {100, 60, 0, 0}, // the bottom edge too
        {99, 55, 0, 0},  // left of the window
        {117, 55, 1, 0}, // mirrored: the transparent columns are on the right
        {102, 55, 1, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " espejo " << int(c.espejo));
        boton.espejo = c.espejo;
        EXPECT_EQ(boton.IsInside(c.x, c.y), c.dentro);
    }
}

TEST_F(PruebaBotonVisor, SoloUnaPulsacionSoltadaSobreLaImagenDaClick) {
    const struct {
        const char* caso;
        uint32_t abajo, arriba;
        int32_t xAbajo, xArriba;
        bool click;
    } casos[] = {
        {"left on the image", EVT_IZQ_ABAJO, EVT_IZQ_ARRIBA, 110, 112, true},
        {"right on the image", EVT_DCHO_ABAJO, EVT_DCHO_ARRIBA, 110, 110, true},
        {"released over a transparent pixel", EVT_IZQ_ABAJO, EVT_IZQ_ARRIBA, 110, 102, false},
        {"released outside", EVT_IZQ_ABAJO, EVT_IZQ_ARRIBA, 110, 300, false},
        {"released without a press", 0, EVT_IZQ_ARRIBA, 0, 110, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        g_ClicksBotonVisor.clear();
        if (c.abajo) {
            boton.OnMouse(0, Evento(c.abajo, c.xAbajo, 55));
            EXPECT_EQ(boton.pulsado, 1);
            EXPECT_EQ(arbol.capturada, &boton);
        }
        boton.OnMouse(0, Evento(c.arriba, c.xArriba, 55));
        EXPECT_EQ(boton.pulsado, 0);
        EXPECT_EQ(arbol.capturada, nullptr);
        EXPECT_EQ(g_ClicksBotonVisor, c.click ? std::vector<int32_t>{2} : std::vector<int32_t>{});
    }
}

TEST_F(PruebaBotonVisor, EncimaYLuzSiguenAlPunteroYALaCaptura) {
    boton.OnMouseEnter();
    EXPECT_EQ(boton.encima, 1);
    boton.OnMouseLeave();
    EXPECT_EQ(boton.encima, 0);
    boton.luce = 1;
    boton.OnPierdeCaptura();
    EXPECT_EQ(boton.luce, 0);
}
