// The world cursor: its library, its scene object, the image cycle, placing and showing it.
#include "Juego/Animacion/GestorCursoresMundo.h"

#include "ConstructorDatos/EscritorGrlAnimaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Pantalla/SupraInterfaz/VisoresPrueba.h"
#include "comun/FicherosTemporales.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct CursorMundo : ::testing::Test {
    FicherosTemporales ficheros;

    void SetUp() override {
        const std::vector<uint8_t> grl = GrlCursorMundo();
        ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/INTERFAZ/CURMUNDO.GRL", grl.data(), grl.size()));
    }
};

} // namespace

TEST_F(CursorMundo, SinLibreriaNoCarga) {
    std::remove((ficheros.Dir().Ruta() + "/DATA/INTERFAZ/CURMUNDO.GRL").c_str());
    GestorCursoresMundo c;
    EXPECT_EQ(c.Load(), 1);
}

TEST_F(CursorMundo, SinEscenaCargaSinObjetoYLasLlamadasNoTocanNada) {
    GestorCursoresMundo c;
    ASSERT_EQ(c.Load(), 0);
    EXPECT_EQ(c.GetObjeto(), nullptr);
    EXPECT_EQ(c.visible, 0);
    c.SetPosicion(1, 10.0f, 20.0f, 0.0f);
    c.SetVisible(1);
    c.Update();
    c.Update();
    EXPECT_EQ(c.GetFrame(), 1);
    EXPECT_EQ(c.GetEscenario(), 0);
}

TEST_F(CursorMundo, CadaImagenDuraDosFramesEnUnBucleDeTreinta) {
    MundoVisores m;
    GestorCursoresMundo c;
    ASSERT_EQ(c.Load(), 0);
    GEObjeto3D* o = c.GetObjeto();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tipo, 1);
    EXPECT_FLOAT_EQ(o->volumen.radio, 20.0f);
    EXPECT_TRUE(m.escenarios[0].escena->GetListaTipo(1)->Contiene(o));
    EXPECT_EQ(c.visible, 1);
    // Image shown after loading, then after each update.
    std::vector<int> esperado = {0, 0};
    for (int i = 1; i < 15; ++i) esperado.insert(esperado.end(), {i, i});
    esperado.insert(esperado.end(), {0, 0, 1});
    for (int i = 0; i < 15; ++i) {
        ASSERT_NE(c.GetImagen(i), nullptr);
        if (i > 0) {
            EXPECT_NE(c.GetImagen(i), c.GetImagen(i - 1));
        }
    }
    for (size_t k = 0; k < esperado.size(); ++k) {
        if (k > 0) c.Update();
        SCOPED_TRACE(k);
        EXPECT_EQ(c.GetImagenMostrada(), c.GetImagen(esperado[k]));
    }
}

TEST_F(CursorMundo, SeMueveDeEscenaYSeOcultaYMuestra) {
    MundoVisores m;
    GestorCursoresMundo c;
    ASSERT_EQ(c.Load(), 0);
    GEObjeto3D* o = c.GetObjeto();
    ASSERT_NE(o, nullptr);
    c.SetPosicion(1, 5.0f, 6.0f, 7.0f);
    EXPECT_EQ(c.GetEscenario(), 1);
    EXPECT_FALSE(m.escenarios[0].escena->GetListaTipo(1)->Contiene(o));
    EXPECT_TRUE(m.escenarios[1].escena->GetListaTipo(1)->Contiene(o));
    EXPECT_FLOAT_EQ(o->posicion.x, 5.0f);
    EXPECT_FLOAT_EQ(o->posicionVolumen.z, 7.0f);
    // A scenario without a scene leaves the object where it is.
    c.SetPosicion(7, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(c.GetEscenario(), 1);

    c.SetVisible(0);
    EXPECT_NE(o->flags & GEObjeto3D::FLAG_OCULTO, 0u);
    c.Update();
    EXPECT_NE(o->flags & GEObjeto3D::FLAG_OCULTO, 0u);
    c.SetVisible(1);
    EXPECT_EQ(o->flags & GEObjeto3D::FLAG_OCULTO, 0u);

    c.Libera();
    EXPECT_FALSE(m.escenarios[1].escena->GetListaTipo(1)->Contiene(o));
}

// Set from a tick count the marker shows what as many updates from its load show, and hides for a
// magnifier pointer the same way.
TEST_F(CursorMundo, LaVueltaDaLaImagenDeTantasActualizaciones) {
    MundoVisores m;
    GestorCursoresMundo porVuelta, seguido;
    ASSERT_EQ(porVuelta.Load(), 0);
    ASSERT_EQ(seguido.Load(), 0);
    GEObjeto3D* o = porVuelta.GetObjeto();
    ASSERT_NE(o, nullptr);
    porVuelta.SetPosicion(0, 1.0f, 2.0f, 0.0f);
    int32_t dadas = 0;
    for (const int32_t vuelta : {0, 1, 2, 3, 29, 30, 31, 200, 201}) {
        SCOPED_TRACE(vuelta);
        for (; dadas < vuelta; dadas++) seguido.Update();
        porVuelta.SigueEnVuelta(vuelta);
        EXPECT_EQ(porVuelta.GetFrame(), seguido.GetFrame());
        const int32_t imagen = porVuelta.GetFrame();
        EXPECT_EQ(porVuelta.GetImagenMostrada(), porVuelta.GetImagen(imagen));
        // The next update goes on from there as the continued one does.
        GestorCursoresMundo siguiente;
        ASSERT_EQ(siguiente.Load(), 0);
        siguiente.SigueEnVuelta(vuelta);
        siguiente.Update();
        seguido.Update();
        dadas++;
        EXPECT_EQ(siguiente.GetFrame(), seguido.GetFrame());
    }
    porVuelta.SigueEnVuelta(5, true);
    EXPECT_NE(o->flags & GEObjeto3D::FLAG_OCULTO, 0u);
    porVuelta.SigueEnVuelta(5, false);
    EXPECT_EQ(o->flags & GEObjeto3D::FLAG_OCULTO, 0u);
    porVuelta.SigueEnVuelta(-3);
    EXPECT_EQ(porVuelta.GetFrame(), 0);
}

// Nothing has placed the marker after a load: it stays hidden through updates and a show request
// rather than stand at the world's origin, and shows at its first placement.
TEST_F(CursorMundo, SinColocarNoSeMuestra) {
    MundoVisores m;
    GestorCursoresMundo c;
    ASSERT_EQ(c.Load(), 0);
    GEObjeto3D* o = c.GetObjeto();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(c.IsColocado());
    EXPECT_NE(o->flags & GEObjeto3D::FLAG_OCULTO, 0u);
    c.Update();
    c.SetVisible(1);
    c.SigueEnVuelta(7);
    EXPECT_NE(o->flags & GEObjeto3D::FLAG_OCULTO, 0u);
    EXPECT_EQ(c.visible, 1) << "the show request is kept for when it is placed";

    c.SetPosicion(0, 40.0f, 50.0f, 0.0f);
    EXPECT_TRUE(c.IsColocado());
    c.Update();
    EXPECT_EQ(o->flags & GEObjeto3D::FLAG_OCULTO, 0u);
    c.Update(true);
    EXPECT_NE(o->flags & GEObjeto3D::FLAG_OCULTO, 0u) << "a magnifier pointer still hides it";

    // A new load forgets the placement.
    ASSERT_EQ(c.Load(), 0);
    EXPECT_FALSE(c.IsColocado());
    c.Update();
    EXPECT_NE(c.GetObjeto()->flags & GEObjeto3D::FLAG_OCULTO, 0u);
}
