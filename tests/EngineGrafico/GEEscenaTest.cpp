// Scenes: cameras of an empty scene, the object lists and their locks, the per-tick calls, view
// slots and linked scenes.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "EngineGrafico/GEVista.h"
#include "EntornoEscena.h"
#include "Sonido/AmbienteTormenta.h"

#include <gtest/gtest.h>

// Tests GEEscena as the holder of cameras, objects, views and links to other scenes, after
// CreaVacia has made it ready. Objects sit in one list per kind, and adding, moving or passing
// them to another scene keeps the list, the object's kind and its id in step. A list being walked
// by an IteradorLista refuses additions until the iterator is gone. Refused calls return 1, null
// or false and change nothing. The tick tests call the update steps by hand to follow the state an
// object keeps for each view slot.
TEST(GEEscena, CreaVaciaReparteLasCamarasAlrededor) {
    GEEscena e;
    ASSERT_EQ(e.CreaVacia(7, 5), 0);
    EXPECT_TRUE(e.IsLista());
    EXPECT_EQ(e.GetTipo(), GEEscena::TIPO_CAMARAS);
    EXPECT_EQ(e.id, 7);
    struct Caso {
        uint32_t giro, inclinacion;
    };
    // Camera 0 looks straight down; cameras 1 to 4 share another tilt and are 0x40000000 apart in
    // giro. Four such steps wrap a 32-bit value back to 0, so they stand a quarter turn apart.
    const Caso casos[] = {
        {0, ANGULO_90}, {0, ANGULO_40}, {0x40000000u, ANGULO_40}, {0x80000000u, ANGULO_40}, {0xC0000000u, ANGULO_40}};
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        GECamara* c = e.GetCamara(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->giro, casos[i].giro);
        EXPECT_EQ(c->inclinacion, casos[i].inclinacion);
        // Each camera points at the scene's own fondo3D member, so that pointer is good only while
        // this scene exists.
        EXPECT_EQ(c->datos, &e.fondo3D);
        EXPECT_EQ(e.GetIndiceCamara(c), i);
    }
    EXPECT_EQ(e.GetCamara(5), nullptr);
    EXPECT_EQ(e.GetPuntoVista(0), nullptr);

    // Sets up a scene that is already ready, with no Libera in between; it now has one camera in
    // place of five.
    ASSERT_EQ(e.CreaVacia(8, 1), 0);
    ASSERT_NE(e.GetCamara(0), nullptr);
    EXPECT_EQ(e.GetCamara(0)->inclinacion, ANGULO_90) << "one camera looks straight down";
    e.Libera();
    EXPECT_FALSE(e.IsLista());
    EXPECT_EQ(e.GetCamara(0), nullptr);
}

TEST(GEEscena, CreaObjetoSoloParaLosCincoTipos) {
    GEEscena e;
    ASSERT_EQ(e.CreaVacia(3, 1), 0);
    // Set before creating, because a new object takes the scene's id and etiqueta.
    e.etiqueta = 1;
    // Kinds run from 0 to 4, so 5 and -1 are the nearest values outside.
    EXPECT_EQ(e.CreaObjeto(5), nullptr);
    EXPECT_EQ(e.CreaObjeto(-1), nullptr);
    GEObjeto3D* o = e.CreaObjeto(2);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tipo, 2);
    EXPECT_EQ(o->id, 3);
    EXPECT_EQ(o->etiqueta, 1);
    EXPECT_EQ(e.GetLista(GEEscena::LISTA_TIPO2).GetNumElementos(), 1);

    EXPECT_EQ(e.AddObjeto(o, 2), 0);
    EXPECT_EQ(e.GetLista(GEEscena::LISTA_TIPO2).GetNumElementos(), 1) << "its own kind changes nothing";
    // Another kind moves the object: out of list 2, into list 4, with tipo changed to match, so it
    // is not left in both.
    EXPECT_EQ(e.AddObjeto(o, 4), 0);
    EXPECT_EQ(e.GetLista(GEEscena::LISTA_TIPO2).GetNumElementos(), 0);
    EXPECT_EQ(e.GetLista(GEEscena::LISTA_TIPO4).GetNumElementos(), 1);
    EXPECT_EQ(o->tipo, 4);
    EXPECT_EQ(e.AddObjeto(nullptr, 1), 1);

    // Made outside the scene and handed over by AddObjeto; the test does not delete it but gives
    // it up through QuitaObjeto.
    auto* suelto = new GEObjeto3D();
    EXPECT_EQ(e.AddObjeto(suelto, 1), 0) << "a fresh object is simply added";
    EXPECT_EQ(e.GetLista(GEEscena::LISTA_TIPO1).GetNumElementos(), 1);

    // An object of another scene with the same kind is not this scene's to delete.
    GEEscena otra;
    ASSERT_EQ(otra.CreaVacia(4, 1), 0);
    GEObjeto3D* ajeno = otra.CreaObjeto(4);
    // Both scenes hold an object of kind 4 here, so tipo alone cannot tell whose it is; neither
    // list may change.
    e.QuitaObjeto(ajeno);
    EXPECT_EQ(otra.GetLista(GEEscena::LISTA_TIPO4).GetNumElementos(), 1);
    EXPECT_EQ(e.GetLista(GEEscena::LISTA_TIPO4).GetNumElementos(), 1);

    // o joins ajeno in the other scene, giving two, and takes that scene's id, 4.
    EXPECT_EQ(e.PasaObjetoAEscena(&otra, o), 0);
    EXPECT_EQ(otra.GetLista(GEEscena::LISTA_TIPO4).GetNumElementos(), 2);
    EXPECT_EQ(o->id, 4);
    e.QuitaObjeto(suelto);
    EXPECT_EQ(e.GetLista(GEEscena::LISTA_TIPO1).GetNumElementos(), 0);
}

TEST(GEEscena, UnaListaRecorridaRechazaAltasSinPerderNada) {
    GEEscena e, otra;
    ASSERT_EQ(e.CreaVacia(1, 1), 0);
    ASSERT_EQ(otra.CreaVacia(2, 1), 0);
    GEObjeto3D* o = e.CreaObjeto(0);
    GEObjeto3D* p = otra.CreaObjeto(1);
    ASSERT_TRUE(o && p);
    {
        // The two iterators lock the destinations: list 1 of e blocks creating there and changing
        // o to kind 1, and list 0 of otra blocks the transfer, because o is of kind 0.
        IteradorLista<GEObjeto3D*> it(e.GetLista(GEEscena::LISTA_TIPO1));
        IteradorLista<GEObjeto3D*> it2(otra.GetLista(GEEscena::LISTA_TIPO0));
        EXPECT_EQ(e.CreaObjeto(1), nullptr);
        EXPECT_EQ(e.AddObjeto(o, 1), 1);
        // tipo must stay 0 too, or the object would sit in one list while claiming another.
        EXPECT_EQ(o->tipo, 0);
        EXPECT_TRUE(e.GetLista(GEEscena::LISTA_TIPO0).Contiene(o)) << "a refused move leaves the object where it was";
        EXPECT_EQ(e.PasaObjetoAEscena(&otra, o), 1);
        EXPECT_TRUE(e.GetLista(GEEscena::LISTA_TIPO0).Contiene(o));
    }
    {
        IteradorLista<GEVista*> it(e.vistas);
        EXPECT_EQ(e.CreaVista(), nullptr);
    }
    EXPECT_EQ(e.GetLista(GEEscena::LISTA_TIPO1).GetNumElementos(), 0);
    EXPECT_NE(e.CreaObjeto(1), nullptr) << "the lock goes with the cursor";
    GEVista* v = e.CreaVista();
    ASSERT_NE(v, nullptr);
    e.QuitaVista(v);
    EXPECT_TRUE(e.vistas.IsVacia());
}

TEST(GEEscena, LaListaBSeVaciaEnElSiguienteUpdate) {
    GEEscena e;
    ASSERT_EQ(e.CreaVacia(1, 1), 0);
    ASSERT_NE(e.CreaObjetoEnLista(GEEscena::LISTA_B), nullptr);
    ASSERT_NE(e.CreaObjetoEnLista(GEEscena::LISTA_B), nullptr);
    GEObjeto3D* queda = e.CreaObjeto(3);
    AmbienteTormenta tormenta;
    tormenta.tipo = AmbienteTormenta::TIPO_LLUVIA;
    // The two weather flags follow from the kind of ambience at the moment it is set, before any
    // update.
    e.SetAmbienteTormenta(&tormenta);
    EXPECT_EQ(e.lluvia, 1);
    EXPECT_EQ(e.nieve, 0);
    e.tormenta = 1;
    e.Update();
    EXPECT_EQ(e.GetLista(GEEscena::LISTA_B).GetNumElementos(), 0);
    EXPECT_TRUE(e.GetLista(GEEscena::LISTA_TIPO3).Contiene(queda));
    EXPECT_EQ(e.ticks, 1u);
    EXPECT_FLOAT_EQ(e.tiempoTormenta, 3.7f);
    EXPECT_EQ(tormenta.tick, 1);
}

TEST(GEEscena, EstadosPorHuecoAvanzanConElTickDelMundo) {
    ServiciosEscenaPrueba servicios;
    GEEscena e;
    ASSERT_EQ(e.CreaVacia(1, 1), 0);
    GEObjeto3D* o = e.CreaObjeto(1);
    o->estado[0] = GEObjeto3D::ESTADO_AVANZADO;
    o->estado[1] = GEObjeto3D::ESTADO_PREPARADO;
    e.UpdateObjetos();
    // AVANZADO and PREPARADO both go back to PEDIDO, while slot 2, in REPOSO, is left alone.
    EXPECT_EQ(o->estado[0], GEObjeto3D::ESTADO_PEDIDO);
    EXPECT_EQ(o->estado[1], GEObjeto3D::ESTADO_PEDIDO);
    EXPECT_EQ(o->estado[2], GEObjeto3D::ESTADO_REPOSO);

    VistaDibujo v;
    o->Prepara(0, v, ZoomPar{}, 41);
    EXPECT_EQ(o->estado[0], GEObjeto3D::ESTADO_PREPARADO);
    // AvanzaObjetos moves on only a prepared slot whose tick equals the world's. Slot 0 was
    // prepared for 41, so nothing happens at 40 and it advances at 41; slot 1 was not prepared
    // again and stays in PEDIDO.
    servicios.tick = 40;
    e.AvanzaObjetos();
    EXPECT_EQ(o->estado[0], GEObjeto3D::ESTADO_PREPARADO) << "prepared for another tick";
    servicios.tick = 41;
    e.AvanzaObjetos();
    EXPECT_EQ(o->estado[0], GEObjeto3D::ESTADO_AVANZADO);
    EXPECT_EQ(o->estado[1], GEObjeto3D::ESTADO_PEDIDO);
}

TEST(GEEscena, PreparaDibujoDaElMismoHuecoAVistasDelMismoPuntoDeVista) {
    GEEscena e;
    ASSERT_EQ(e.CreaVacia(1, 1), 0);
    GEPuntoVista a, b;
    GEVista* v0 = e.CreaVista();
    GEVista* v1 = e.CreaVista();
    GEVista* oculta = e.CreaVista();
    GEVista* v2 = e.CreaVista();
    // Slots go to distinct viewpoints in the order of the views: a gets 0 through v0, b gets 1
    // through v1, and v2 shares 0 with v0. The hidden view also uses b, yet gets -1.
    v0->puntoVista = &a;
    v1->puntoVista = &b;
    oculta->puntoVista = &b;
    oculta->flags |= GEVista::FLAG_OCULTA;
    v2->puntoVista = &a;
    GEObjeto3D* o = e.CreaObjeto(0);
    // Non-zero beforehand, so that 0 afterwards shows PreparaDibujo clears it.
    o->visible = 0xFF;
    GEPuntoVista* huecos[8] = {};
    unsigned n = 0;
    e.PreparaDibujo(huecos, &n);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(v0->hueco, 0);
    EXPECT_EQ(v1->hueco, 1);
    EXPECT_EQ(v2->hueco, 0);
    EXPECT_EQ(oculta->hueco, -1);
    EXPECT_EQ(o->visible, 0u);
    EXPECT_TRUE(e.IsVisible());
}

TEST(GEEscena, EscenasEnlazadas) {
    GEEscena a, b, vacia;
    ASSERT_EQ(a.CreaVacia(1, 1), 0);
    ASSERT_EQ(b.CreaVacia(2, 1), 0);
    EXPECT_FALSE(a.AddEscenaEnlazada(&vacia, nullptr)) << "both scenes must be ready";
    EXPECT_TRUE(a.AddEscenaEnlazada(&b, nullptr));
    EXPECT_FALSE(a.AddEscenaEnlazada(&b, nullptr));
    EXPECT_EQ(b.escenaEnlazadora, &a);
    // Links are looked up and removed by scene id; 2 is the id given to b above.
    EXPECT_TRUE(a.IsEscenaEnlazada(2));
    a.QuitaEscenaEnlazada(2);
    EXPECT_FALSE(a.IsEscenaEnlazada(2));
}
