// A pedestrian with the demo's human animations: the run-up window jump waits for its take-off mark;
// the height line follows a hanging pedestrian and goes when it stops hanging.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/LineaAltura.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

namespace {

// Ties a pedestrian motor to an entity whose animator has loaded the human model, so that frame
// counts and named marks come from animation data and not from numbers set by the test. The base
// fixture has to be set up before the global representation manager and world are pointed at this
// fixture's objects, since the animator loads after that. The tests then call the motor directly
// and read its state, its frame count or its height line.
class PeatonHumano : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        SetGestorRepresentaciones(&gestor);
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
        ASSERT_EQ(animador.Init("PRUEBA", nullptr, 1, 1), 0);
        ASSERT_EQ(animador.LoadRepresentacion("HUMANO.ANI"), 0);
        b.animador = &animador;
        b.tipo = TPB_SOLDADO;
        ASSERT_EQ(m.SetBicho(&b), 0);
        m.cargado = 1;
    }
    // Undoes SetUp from the entity outwards: the animator is unhooked before it is freed, and both
    // globals are cleared before the base fixture goes.
    void TearDown() override {
        b.animador = nullptr;
        animador.Libera();
        g_Mundo = nullptr;
        mundo.gestorEscenarios = nullptr;
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    GestorEscenarios escenarios;
    Mundo mundo;
    Animador animador;
    Bicho b{"PRUEBA"};
    MotorPeaton m;
};

} // namespace

TEST_F(PeatonHumano, ElSaltoConCarreraDespegaEnSuMarca) {
    const int32_t t1 = GetIdAnimPeaton(ANP_SALTO_VENTANA_T1);
    const int32_t frames = b.GetFramesAnimacion(t1);
    const int32_t marca = b.FindPuntoAnimacion(t1, "FRAME_SALTO_IMPULSO");
    // The mark must lie strictly inside the animation; otherwise framesAnim could match it just by
    // holding the full length.
    ASSERT_GT(marca, 0);
    ASSERT_LT(marca, frames);
    Bicho ventana{"VE_PRUEBA"};
    ComporVentana c;
    ASSERT_EQ(c.SetBicho(&ventana), 0);
    ventana.compor = &c;
    c.GetDatos().flags |= DatosVentana::ATERRIZAJE;
    m.actividad = 0;
    m.VentanaAccionA(&ventana);
    EXPECT_EQ(m.estadoPeaton, 120);
    EXPECT_EQ(m.framesAnim, marca);
    // The squeeze and the ladder and rope moves have their animations.
    for (NombreAnimPeaton n :
         {ANP_COLARSE_VENTANA_T1, ANP_COLARSE_VENTANA_T2, ANP_SALTA_VENTANA_IMPULSO, ANP_SALIR_VENTANA_A_ESCALA_T1,
          ANP_SALIR_VENTANA_A_ESCALA_T2, ANP_INC_GARFIO_DESDE_ABAJO, ANP_SAL_GARFIO_POR_ARRIBA, ANP_SUBIR_GARFIO})
        EXPECT_GT(b.GetFramesAnimacion(GetIdAnimPeaton(n)), 1) << n;
    // The jump out moves the body forward and down.
    float rel[3] = {};
    b.GetPuntoAnimacion(GetIdAnimPeaton(ANP_SALTO_VENTANA_T2), rel);
    EXPECT_GT(rel[1], 0);
    EXPECT_LT(rel[2], 0);
    // c is destroyed before ventana, so the two are separated while both still exist.
    c.QuitaBicho();
    ventana.compor = nullptr;
}

TEST_F(PeatonHumano, LaLineaDeAlturaSigueAlColgadoYSeVaAlSoltarse) {
    PoligonoSuelo suelo;
    // With the floor at 0, the 40 is the drop that the line has to show, and its foot lies on the
    // floor under the body.
    const float colgado[3] = {50, 60, 40};
    b.SetPosicionPoligono(colgado, &suelo, 0);
    // Each round ends with the line removed, so the next activity has to create its own.
    for (int32_t actividad : {5, 6, 9}) {
        SCOPED_TRACE(actividad);
        m.actividad = actividad;
        m.UpdateRepresentacion();
        ASSERT_NE(m.lineaAltura, nullptr);
        EXPECT_EQ(m.lineaAltura->activa, 1);
        EXPECT_FLOAT_EQ(m.lineaAltura->altura, 40);
        EXPECT_FLOAT_EQ(m.lineaAltura->posicion[0], 50);
        EXPECT_FLOAT_EQ(m.lineaAltura->posicion[2], 0);
        m.UpdateRepresentacion();
        EXPECT_EQ(m.lineaAltura->fase, -2);
        // Down from the bar: gone in the same tick.
        m.actividad = 0;
        m.UpdateRepresentacion();
        EXPECT_EQ(m.lineaAltura, nullptr);
    }
}
