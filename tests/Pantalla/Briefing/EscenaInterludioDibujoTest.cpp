// An interlude's characters are drawn in its window, standing on their base points, over its
// background, and nowhere outside it.
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "Pantalla/Briefing/EscenaInterludio.h"
#include "comun/FicherosTemporales.h"
#include "comun/LienzoPrueba.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stands in for the scene services, with a world tick that never moves, so two drawings of the
// same scene cannot differ because time has passed between them. It has no graphics library to
// offer.
struct RelojInterludio : ServiciosEscena {
    uint32_t GetTickMundo() const override { return 100; }
    GELibreriaGrafica* GetLibreria(const char*) override { return nullptr; }
    void NotificaProgreso(int) override {}
};

// Builds a scene by hand, without an interlude file, and draws it into a canvas in memory, so that
// a test can compare pixels with and without a character. The animation data is shared by the
// characters and is declared before the scene, which is therefore destroyed first.
class EscenaInterludioDibujo : public ::testing::Test {
protected:
    // The order matters: the demo files must be written before the animation data is read from
    // them. The window covers x from 100 to 299 and y from 60 to 219.
    void SetUp() override {
        anterior_ = GetServiciosEscena();
        SetServiciosEscena(&reloj_);
        ASSERT_EQ(EscribeRepresentacionesDemo(ft_.Dir().Ruta()), 0);
        ASSERT_EQ(datos_.Carga("DATA\\ANIMS\\ABI\\HUMANO.ABI", 0), GEDatosAnimacion3d::OK);
        ASSERT_EQ(lienzo_.error, 0);
        escena_.x = 100, escena_.y = 60, escena_.ancho = 200, escena_.alto = 160;
    }
    // The characters go while the test clock is still installed and the animation data they were
    // set up with still exists; only then do the previous services return.
    void TearDown() override {
        escena_.personajes.clear();
        SetServiciosEscena(anterior_);
    }
    // A standing figure whose feet are at (x, y) of the window.
    void AddPersonaje(float x, float y) {
        auto p = std::make_unique<PersonajeInterludio>();
        p->nombre = "MARINERO";
        p->animacion = std::make_unique<GEAnimacion3d>();
        ASSERT_TRUE(p->animacion->Init(&datos_));
        ASSERT_EQ(p->animacion->SetAnimacionPorNombre("QUIETO_DE_PIE", 0.0f, true), 0);
        p->animacion->params.filaObjeto = 0;
        p->objeto = std::make_unique<GEObjetoAnimCache>();
        ASSERT_EQ(p->objeto->Init(), 0);
        p->x = x, p->y = y;
        escena_.personajes.push_back(std::move(p));
    }
    // The canvas is refilled with the same colour before each drawing, so nothing carries over
    // from the last one and a pixel that differs comes from the scene.
    std::vector<uint16_t> Dibuja() {
        lienzo_.Llena(0x1234);
        escena_.Draw(lienzo_.area);
        return lienzo_.Pixeles();
    }
    RelojInterludio reloj_;
    ServiciosEscena* anterior_ = nullptr;
    FicherosTemporales ft_;
    GEDatosAnimacion3d datos_;
    vista_prueba::LienzoMemoria lienzo_;
    EscenaInterludio escena_;
};

} // namespace

TEST_F(EscenaInterludioDibujo, LosPersonajesSeDibujanDentroDeLaVentana) {
    // The reference drawing has to be taken before the character is added.
    const std::vector<uint16_t> vacia = Dibuja();
    AddPersonaje(100, 120);
    const std::vector<uint16_t> con = Dibuja();
    ASSERT_EQ(vacia.size(), con.size());
    int dentro = 0, fuera = 0, lejos = 0;
    // The feet on the base point: the figure stands above it, about it.
    const int32_t px = escena_.x + 100, py = escena_.y + 120;
    for (int32_t y = 0; y < lienzo_.alto; y++)
        for (int32_t x = 0; x < lienzo_.ancho; x++) {
            const size_t i = size_t(y) * size_t(lienzo_.ancho) + size_t(x);
            if (vacia[i] == con[i]) continue;
            // The right and bottom edges are exclusive: column 300 and row 220 already lie
            // outside.
            const bool enVentana =
                x >= escena_.x && x < escena_.x + escena_.ancho && y >= escena_.y && y < escena_.y + escena_.alto;
            (enVentana ? dentro : fuera)++;
            // The base point is (200, 180) on the canvas, so the figure must keep to x from 160 to
            // 240 and y from 90 to 184. That box lies inside the window and catches a misplaced
            // figure that the window test alone would let through.
            lejos += x < px - 40 || x > px + 40 || y < py - 90 || y > py + 4;
        }
    // A figure of some size, not a speck.
    EXPECT_GT(dentro, 50);
    EXPECT_EQ(fuera, 0);
    EXPECT_EQ(lejos, 0);
}
