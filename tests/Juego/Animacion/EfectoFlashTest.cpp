// The flash effect's steps: the levels a pulse, glow, flash and steady light show and how they end.
#include "Juego/Animacion/EfectoFlash.h"

#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEProyeccion.h"
#include "LibreriaGrafica/GEBitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The object has three parts: part 0 is the hook the flash hangs on and part 2 is where its
// silhouette appears. Part 1 stays unused.
class Flash : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(objeto.SetNumObjetos(3), 0);
        flash.Init();
        flash.SetObjeto(&objeto, 0, 2);
    }
    // What the silhouette shows after each of n steps (-1 once the effect ended).
    std::vector<int32_t> Pasos(int n) {
        std::vector<int32_t> v;
        for (int i = 0; i < n; i++) {
            const bool sigue = flash.Update();
            // -1 covers both a false return from Update and a missing silhouette, so GetSilueta is
            // not dereferenced once the effect has let go of it.
            v.push_back(sigue && flash.GetSilueta() ? flash.GetSilueta()->paso : -1);
        }
        return v;
    }

    // Declared before flash, so it is destroyed after it and the pointer given to SetObjeto holds
    // for the whole life of the effect.
    GEObjeto3D objeto;
    EfectoFlash flash;
};

TEST_F(Flash, PulsoSubeSaltaYBaja) {
    flash.Lanza(EfectoFlash::PULSO, 200);
    ASSERT_NE(flash.GetSilueta(), nullptr);
    EXPECT_EQ(objeto.GetObjeto(2), flash.GetSilueta());
    EXPECT_EQ(flash.GetSilueta()->paso, 0);
    EXPECT_EQ(flash.GetSilueta()->valor, 200);
    // The level moves by 4 a step. Going up, 28 + 4 would be 32 and is held at 31; going down, 3 -
    // 4 would be -1 and shows as 1, after which the pulse climbs again to 5. That makes 8 rising
    // values, 7 falling ones, the turn at 1 and the first step of the next pulse.
    EXPECT_EQ(Pasos(17), (std::vector<int32_t>{4, 8, 12, 16, 20, 24, 28, 31, 27, 23, 19, 15, 11, 7, 3, 1, 5}));
    flash.Lanza(EfectoFlash::PULSO, 0); // the same kind again changes nothing
    EXPECT_EQ(flash.GetNivel(), 5);
    // Launching NINGUNO asks for an end and does not cut the effect off: the level falls by 4 a
    // step until it is too low to show. From 5 the first step is already the last, while the glow
    // test below needs eight steps from 31.
    flash.Lanza(EfectoFlash::NINGUNO, 0);
    EXPECT_EQ(Pasos(2), (std::vector<int32_t>{-1, -1})); // 5 -> 1: ends
    EXPECT_EQ(objeto.GetObjeto(2), nullptr);
    EXPECT_EQ(flash.GetTipo(), EfectoFlash::NINGUNO);
}

TEST_F(Flash, EncendidoTerminaAlPrimerPasoTrasParar) {
    flash.Lanza(EfectoFlash::ENCENDIDO, 0);
    // Steady light has no ramp. It shows 31 from its first step, and for the same reason has
    // nothing to fade when stopped.
    EXPECT_EQ(Pasos(3), (std::vector<int32_t>{31, 31, 31}));
    flash.Lanza(EfectoFlash::NINGUNO, 0);
    EXPECT_FALSE(flash.Update());
    EXPECT_EQ(objeto.GetObjeto(2), nullptr);
}

TEST_F(Flash, BrilloYDestello) {
    flash.Lanza(EfectoFlash::BRILLO, 0);
    // A glow climbs like a pulse but stays at 31 instead of turning back, so the ninth step
    // repeats the eighth.
    EXPECT_EQ(Pasos(9), (std::vector<int32_t>{4, 8, 12, 16, 20, 24, 28, 31, 31}));
    flash.Lanza(EfectoFlash::NINGUNO, 0);
    // Seven falling levels from 27 to 3 are still shown; the eighth step would go below zero and
    // ends the effect.
    EXPECT_EQ(Pasos(9), (std::vector<int32_t>{27, 23, 19, 15, 11, 7, 3, -1, -1}));

    flash.Lanza(EfectoFlash::DESTELLO, 0);
    // No stop is launched here, since this kind ends by itself. The counter grows by 4 a step:
    // step 32 gives 128, which still runs, and step 33 gives 132, where Update returns false and
    // is not counted.
    int pasos = 0;
    while (flash.Update()) pasos++;
    EXPECT_EQ(pasos, 32); // the counter passes 128 on step 33
}

TEST_F(Flash, SinDuenoOSinSiluetaNoCorre) {
    // This effect never got an object through SetObjeto, so it has nowhere to show a silhouette
    // and its first Update already returns false.
    EfectoFlash f;
    f.Init();
    f.Lanza(EfectoFlash::PULSO, 0);
    EXPECT_FALSE(f.Update());
    flash.Lanza(EfectoFlash::PULSO, 0);
    // Emptying the silhouette's part from outside also ends the effect: the next Update finds it
    // gone, returns false and puts the kind back to NINGUNO.
    objeto.SetObjeto(nullptr, 2);
    EXPECT_FALSE(flash.Update());
    EXPECT_EQ(flash.GetTipo(), EfectoFlash::NINGUNO);
}

// A rectangle's corners as a model outline.
class Rectangulo : public FuenteSiluetaModelo {
public:
    // The corners are the outermost pixels and not the edges, hence the - 1: a 6 by 4 rectangle
    // runs from 0 to 5 and from 0 to 3.
    Rectangulo(float w, float h) : esquinas{{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}} {}
    void GetContorno(const GEProyeccion&, std::vector<Vec2>& puntos, Vec2& posicion) override {
        puntos = esquinas;
        posicion = Vec2{0, 0};
    }
    std::vector<Vec2> esquinas;
};

// A part that carries a picture and hands it to its silhouette descriptor when drawn.
class Portadora : public GEObjetoEngine {
public:
    explicit Portadora(GEBitmap* im) : imagen(im) {}
    void PreparaVista(int, const VistaDibujo&, const Vec3*, uint32_t, const ZoomPar*, int32_t) override {}
    bool Dibuja(GEAreaDibujo&, int slot, const VistaDibujo& vista, const Vec2*, int32_t, int32_t) override {
        // silueta is set only while something hangs on this part, so it is null before a launch
        // and after the effect has ended, and the part must be drawable in both states.
        if (silueta) silueta->Actualiza(vista.proyeccion, slot, imagen, false);
        return true;
    }
    void DibujaMascara(GEAreaDibujo&, int, const VistaDibujo&, const Vec2*, GEElementoGrafico*) override {}
    GEBitmap* imagen;
};

// The flash hangs its holder on the hook part, so the silhouette outlines that part's picture, or
// the linked model's outline; once it ends nothing of it stays on the hook part.
TEST_F(Flash, LaSiluetaRodeaLaImagenOElModeloEnlazado) {
    const std::unique_ptr<GEBitmapRLE> dibujo(
        GEDescriptorSilueta::CreaMascaraModelo({{0, 0}, {9, 0}, {9, 4}, {0, 4}}, Vec2{0, 0})); // a 10 x 5 picture
    ASSERT_NE(dibujo, nullptr);
    Rectangulo modelo(6, 4);
    struct Caso {
        bool enlazado;
        int32_t tipo, ancho, alto, tipoSilueta;
    };
    // The outline adds 4 to the width and 2 to the height of what it surrounds. The part's 10 x 5
    // picture gives 14 x 7, and the linked 6 x 4 model gives 10 x 6, so the size also tells which
    // of the two sources was used.
    for (const Caso c : {Caso{false, EfectoFlash::PULSO, 14, 7, GEObjetoSilueta::NIVEL},
                         Caso{true, EfectoFlash::DESTELLO, 10, 6, GEObjetoSilueta::BANDA}}) {
        SCOPED_TRACE(c.enlazado);
        Portadora* parte = new Portadora(dibujo.get());
        objeto.SetObjeto(parte, 0);
        if (c.enlazado) {
            flash.InitEnlazado(&modelo);
        } else {
            flash.Init();
        }
        flash.SetObjeto(&objeto, 0, 2);
        flash.SetColor(255, 0, 0);
        flash.Lanza(c.tipo, 0);
        ASSERT_TRUE(flash.Update());
        SiluetaFlash* s = flash.GetSilueta();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->tipoSilueta, c.tipoSilueta);
        // One step has run, so the value is 4 for both kinds. A flash moves a band and keeps it in
        // filaBanda, a pulse sets the whole silhouette's level in nivel.
        EXPECT_EQ(c.tipoSilueta == GEObjetoSilueta::BANDA ? s->filaBanda : s->nivel, 4);
        // Pure red packed as 5-6-5 bits: 255 becomes 31 in the top five bits, 31 << 11 = 0xF800.
        EXPECT_EQ(s->color, 0xF800);
        ASSERT_NE(parte->silueta, nullptr);

        GEProyeccion proy;
        VistaDibujo vista;
        vista.proyeccion = &proy;
        GEAreaDibujo area;
        ZoomPar z{0, 1.0f, 1.0f};
        const Vec3 pos{0, 0, 0};
        // The order matters: the silhouette prepares its view, then the hook part is drawn and
        // hands its picture to the descriptor for slot 0, and only then can the silhouette draw an
        // outline from it.
        s->PreparaVista(0, vista, &pos, 0, &z, 0);
        parte->Dibuja(area, 0, vista, nullptr, 0, 0);
        ASSERT_TRUE(s->Dibuja(area, 0, vista, nullptr, 0, 0));
        ASSERT_NE(s->GetImagen(0), nullptr);
        EXPECT_EQ(s->GetImagen(0)->ancho, c.ancho);
        EXPECT_EQ(s->GetImagen(0)->alto, c.alto);

        flash.Lanza(EfectoFlash::NINGUNO, 0);
        // Runs the fade to its end, since the links are undone by the step on which Update returns
        // false and not by the Lanza call.
        while (flash.Update()) {
        }
        EXPECT_EQ(parte->silueta, nullptr);
        EXPECT_EQ(objeto.GetObjeto(2), nullptr);
    }
}

} // namespace
