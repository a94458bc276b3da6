// The game screen's answers to the pad interface against a real main viewer: the target under
// the free cursor (entities by their picking volumes, then active dummies) and when the stepped
// zoom may run.
#include "Pantalla/SupraInterfaz/CursorMundoPrueba.h"
#include "Pantalla/SupraInterfaz/VisoresPrueba.h"
#include "Juego/Geometria/SectoresFuente.h"

#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/Esfera.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SelectorObjetivo.h"
#include "Pantalla/Interfaz/ServiciosConsolaJuego.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

struct ConsolaJuegoTest : ::testing::Test {
    CursorMundoPrueba cursor;
    MundoVisores m;
    SupraInterfaz s;
    SupraInterfaz* anterior = nullptr;
    std::unique_ptr<ServiciosConsolaJuego> servicios;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &s;
        s.gestorInterfaz = std::make_unique<GestorInterfaz>();
        s.gestorVisores = std::make_unique<GestorVisores>();
        RegistroCamara inicio;
        inicio.escenario = 0;
        s.gestorVisores->SetRaiz(&m.raiz);
        ASSERT_EQ(s.gestorVisores->Load(&inicio), 0);
        servicios = std::make_unique<ServiciosConsolaJuego>(s.gestorInterfaz.get());
    }
    void TearDown() override {
        s.gestorVisores->Libera();
        g_SupraInterfaz = anterior;
    }
    Visor* Principal() { return s.gestorVisores->GetVisorPrincipal(); }
    // The screen pixel of a world point in the main viewer.
    PuntoVentana Pixel(const float p[3]) {
        Visor* v = Principal();
        Vec2 q;
        v->vista->proyeccion.Proyecta(q, Vec3{p[0], p[1], p[2]});
        const ProyeccionPanel t = v->GetTransformacionPantalla();
        PuntoVentana r = t.Proyecta(q.x, q.y);
        r.x += v->rectVista.x;
        r.y += v->rectVista.y;
        return r;
    }
};

} // namespace

TEST_F(ConsolaJuegoTest, BajoElCursorLaZonaDeSeleccionYLuegoLosDummies) {
    Visor* v = Principal();
    ASSERT_NE(v, nullptr);
    v->control->Aplica(-200.0f, -200.0f, 1.0f);
    auto t = CargaFuenteSector("V -100 -100\nV 100 -100\nV -100 100\nV 100 100\n"
                               "POLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    Esfera zonaSoldado, zonaOtro, zonaDummy;
    zonaSoldado.InitRadio(10);
    zonaOtro.InitRadio(10);
    zonaDummy.InitRadio(10);
    zonaSoldado.sector = zonaOtro.sector = zonaDummy.sector = -1;
    Bicho actor("ACTOR"), soldado("SOLDADO"), otro("OTRO");
    soldado.zonaSeleccion = &zonaSoldado;
    otro.zonaSeleccion = &zonaOtro;
    soldado.flagsA = 2;
    otro.flagsA = 2;
    soldado.pos[0] = 0, soldado.pos[1] = 0;
    // The other soldier stands far away; its dummy stands 40 units beside the first soldier.
    otro.pos[0] = 80, otro.pos[1] = 80;
    for (Bicho* b : {&actor, &soldado, &otro}) {
        b->escenario = 0;
        b->marcasMundo |= FL_BICHO_REGISTRADO;
        ASSERT_EQ(m.mundo.AddBichoAListas(b, 2), 0);
    }
    m.mundo.AplicaColas();
    Dummy* dummy = new Dummy;
    dummy->bicho = &otro;
    dummy->volumen = &zonaDummy;
    dummy->poligono = t->GetSector(0)->GetPoligono(0);
    dummy->pos[0] = 40, dummy->pos[1] = 0;
    dummy->cargado = 1;
    ASSERT_EQ(m.mundo.AddDummy(dummy), 0);
    m.mundo.AplicaColas();
    m.mundo.dummies.Aplica();
    dummy->flags |= Dummy::FL_DUMMY_ACTIVO;

    const float enSoldado[3] = {0, 0, 0}, enDummy[3] = {40, 0, 0};
    const PuntoVentana pSoldado = Pixel(enSoldado), pDummy = Pixel(enDummy);
    CandidatoObjetivo r;
    // On the soldier's volume: the soldier; a mask it does not share finds nothing.
    ASSERT_TRUE(servicios->BuscaBajoCursor(pSoldado, &actor, 0, 2, r));
    EXPECT_EQ(r.bicho, &soldado);
    EXPECT_EQ(r.dummy, nullptr);
    EXPECT_FALSE(servicios->BuscaBajoCursor(pSoldado, &actor, 0, 4, r));
    // Beyond the pick radius of the volume's screen point: nothing.
    Vec2 a, b;
    v->vista->proyeccion.Proyecta(a, Vec3{0, 0, 0});
    v->vista->proyeccion.Proyecta(b, Vec3{40, 0, 0});
    ASSERT_GT(std::hypot(b.x - a.x, b.y - a.y), 25.0f) << "the dummy stands apart on the screen";
    const PuntoVentana fuera{pSoldado.x + 12, pSoldado.y};
    EXPECT_FALSE(servicios->BuscaBajoCursor(fuera, &actor, 0, 2, r));
    // On the dummy: the dummy, for its owner's class.
    ASSERT_TRUE(servicios->BuscaBajoCursor(pDummy, &actor, 0, 2, r));
    EXPECT_EQ(r.dummy, dummy);
    EXPECT_EQ(r.bicho, nullptr);
    EXPECT_FLOAT_EQ(r.pos[0], 40.0f);
    // An entity under the cursor wins over a dummy there too.
    soldado.pos[0] = 40;
    ASSERT_TRUE(servicios->BuscaBajoCursor(pDummy, &actor, 0, 2, r));
    EXPECT_EQ(r.bicho, &soldado);
    soldado.pos[0] = 0;
    // An inactive dummy, or one of another scenario than the actor's, is not a target.
    dummy->flags &= ~Dummy::FL_DUMMY_ACTIVO;
    EXPECT_FALSE(servicios->BuscaBajoCursor(pDummy, &actor, 0, 2, r));
    dummy->flags |= Dummy::FL_DUMMY_ACTIVO;
    actor.escenario = 1;
    EXPECT_FALSE(servicios->BuscaBajoCursor(pDummy, &actor, 0, 2, r));
    EXPECT_FALSE(servicios->BuscaBajoCursor(pSoldado, &actor, 0, 2, r));
    actor.escenario = 0;
    // An entity without a picking volume is never under the cursor.
    soldado.zonaSeleccion = nullptr;
    EXPECT_FALSE(servicios->BuscaBajoCursor(pSoldado, &actor, 0, 2, r));

    dummy->flags &= ~Dummy::FL_DUMMY_ACTIVO;
    m.mundo.dummies.Encola(CMD_LISTA_BAJA, dummy);
    dummy->flags &= ~Dummy::FL_DUMMY_INSERTANDO_MUNDO;
    m.mundo.dummies.Aplica();
    dummy->volumen = nullptr;
    dummy->bicho = nullptr;
    delete dummy;
    for (Bicho* x : {&actor, &soldado, &otro}) m.mundo.QuitaBichoDeListas(x, 2);
    m.mundo.AplicaColas();
    soldado.zonaSeleccion = otro.zonaSeleccion = nullptr;
}

TEST_F(ConsolaJuegoTest, ElZoomPorPasosPideEscenario2dZoomHabilitadoYSinBloqueo) {
    Visor* v = Principal();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->registroEscenario, &m.escenarios[0]);
    // A viewer starts enabled and unlocked.
    EXPECT_EQ(v->zoomHabilitado, 1);
    EXPECT_EQ(v->zoomBloqueado, 0);
    struct Caso {
        int32_t tipo;
        uint8_t habilitado, bloqueado;
        bool puede;
    };
    const Caso casos[] = {
        {Escenario::TIPO_2D, 1, 0, true},
        {Escenario::TIPO_2D, 0, 0, false},
        {Escenario::TIPO_2D, 1, 1, false},
        {Escenario::TIPO_3D, 1, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.tipo << " " << int(c.habilitado) << " " << int(c.bloqueado));
        m.escenarios[0].tipo = c.tipo;
        v->zoomHabilitado = c.habilitado;
        v->zoomBloqueado = c.bloqueado;
        EXPECT_EQ(servicios->PuedeZoomPaso(), c.puede);
    }
    m.escenarios[0].tipo = Escenario::TIPO_3D;
}
