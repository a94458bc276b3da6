/*
 * Checks named sets of creatures: how they load, how their members are tied to entities, and what
 * can be asked of them. Loading keeps names only; Start or, after a restore, Resolve turns them
 * into creature pointers, and a name that no creature has stays in the set as a null member. The
 * questions then read the state of the creatures themselves, such as their flag bits and what
 * contains them.
 */
#include "Juego/Mision/ListasBichos.h"
#include "comun/StreamBytes.h"
#include "PruebaMision.h"

#include <gtest/gtest.h>

class ListasBichosPrueba : public PruebaMision {};

TEST_F(ListasBichosPrueba, ConjuntosPorNombreYMiembrosSinEntidad) {
    Bicho* a = Crea("A");
    Bicho* b = Crea("B");
    ListasBichos l;
    // Each node keeps its slot, even without a name or members, so the list has five. With two
    // sets called UNO the search gives the first.
    ASSERT_EQ(l.Load(Nodo("( [ .NOMBRE UNO .BICHOS ( A B NADIE ) ] [ .BICHOS ( A ) ] [ .NOMBRE RARO .ESPECIAL OTROS ]\n"
                          "  [ .NOMBRE UNO .BICHOS ( B ) ] [ .NOMBRE VACIO ] )")),
              0);
    EXPECT_EQ(l.GetNumConjuntos(), 5u);
    EXPECT_EQ(l.FindIndice("UNO"), 0);
    EXPECT_EQ(l.FindIndice("uno"), -1);
    EXPECT_EQ(l.FindIndice("RARO"), -1);
    EXPECT_EQ(l.GetConjunto(1), nullptr);
    EXPECT_EQ(l.GetConjunto(2), nullptr);
    EXPECT_EQ(l.GetConjunto(4), nullptr);
    EXPECT_EQ(l.GetConjunto(9), nullptr);
    ConjuntoBichos& uno = *l.GetConjunto(0);
    // Counts the listed names, NADIE included, before any is looked up.
    EXPECT_EQ(uno.vivosNotificados, 3);
    l.Start();
    EXPECT_EQ(uno.miembros[0].bicho, a);
    EXPECT_EQ(uno.miembros[2].bicho, nullptr);
    EXPECT_EQ(uno.CuentaVivos(false), 2u);
    b->flagsEstado |= ConjuntoBichos::kIncapacitado;
    EXPECT_EQ(uno.CuentaVivos(false), 2u);
    // Passing true leaves out the incapacitated as well as the dead.
    EXPECT_EQ(uno.CuentaVivos(true), 1u);
    a->flagsEstado |= 0x1;
    EXPECT_EQ(uno.CuentaVivos(false), 1u);
    l.OnBichoMuerto(a);
    // This count drops on the notification, not on the dead bit: 3 becomes 2 only now.
    EXPECT_EQ(uno.vivosNotificados, 2);
    EXPECT_FALSE(uno.Contiene(nullptr)) << "the member without an entity is no one";

    StreamBytes s;
    ASSERT_EQ(l.Serializa(1, &s), 0);
    ListasBichos m;
    ASSERT_EQ(m.Serializa(0, &s), 0);
    EXPECT_EQ(m.FindIndice("UNO"), 0);
    EXPECT_EQ(m.GetConjunto(0)->miembros[1].bicho, nullptr) << "loaded unresolved";
    m.Resolve();
    EXPECT_EQ(m.GetConjunto(0)->miembros[1].bicho, b);
}

TEST_F(ListasBichosPrueba, PreguntasDeConjunto) {
    Bicho* a = Crea("A");
    Bicho* b = Crea("B");
    Bicho* camion = Crea("CAMION");
    Crea("CAJA");
    ListasBichos l;
    ASSERT_EQ(l.Load(Nodo("( [ .NOMBRE GENTE .BICHOS ( A B FANTASMA ) ] [ .NOMBRE VEHICULOS .BICHOS ( CAMION ) ]\n"
                          "  [ .NOMBRE NADA .BICHOS ( ) ] [ .NOMBRE CAJAS .BICHOS ( CAJA ) ] )")),
              0);
    l.Start();
    ConjuntoBichos& gente = *l.GetConjunto(0);
    ConjuntoBichos& vehiculos = *l.GetConjunto(1);
    ConjuntoBichos& nada = *l.GetConjunto(2);
    ConjuntoBichos& cajas = *l.GetConjunto(3);
    // With true the question is whether all have the object, which holds for an empty set; with
    // false it is whether some member does, which doesn't.
    EXPECT_TRUE(nada.TienenObjeto(TPB_BOTIQUIN, true));
    EXPECT_FALSE(nada.TienenObjeto(TPB_BOTIQUIN, false));
    EXPECT_TRUE(nada.DentroDeConjunto(vehiculos));
    EXPECT_TRUE(nada.TodosEnZona(nullptr, 0, false));
    EXPECT_FALSE(gente.DentroDeConjunto(vehiculos));
    a->contenedor = camion;
    b->contenedor = camion;
    EXPECT_TRUE(gente.DentroDeConjunto(vehiculos)) << "the member without an entity is absent";
    camion->flagsEstado |= 0x20;
    // A vehicle with bit 0x20 no longer counts here, yet it still counts as a carrier in the next
    // checks.
    EXPECT_FALSE(gente.DentroDeConjunto(vehiculos));
    EXPECT_TRUE(vehiculos.ContieneAlgunPortador(a));
    EXPECT_TRUE(vehiculos.ConjuntoDentro(gente, true));
    b->contenedor = nullptr;
    // Being inside may be recorded in contenedor or in dentroDe, and either is enough.
    b->dentroDe = camion;
    EXPECT_TRUE(vehiculos.ConjuntoDentro(gente, true));
    b->dentroDe = nullptr;
    EXPECT_FALSE(vehiculos.ConjuntoDentro(gente, true));
    // Only A is still inside: enough for "any", not for "all".
    EXPECT_TRUE(vehiculos.ConjuntoDentro(gente, false));
    EXPECT_TRUE(gente.DentroDe(camion, false));
    EXPECT_FALSE(gente.DentroDe(camion, true));
    EXPECT_FALSE(cajas.ContieneAlgunPortador(a));
    // Zones: without a zone list nobody is in one; a dead member only counts when asked.
    EXPECT_FALSE(gente.TodosEnZona(nullptr, 0, false));
    a->flagsEstado |= 0x1;
    b->flagsEstado |= 0x1;
    EXPECT_TRUE(gente.TodosEnZona(nullptr, 0, true));
    EXPECT_FALSE(gente.AlgunoEnZona(nullptr, 0, false));
    ConjuntoBichos suma;
    suma.AddConjunto(gente);
    EXPECT_EQ(suma.GetNumMiembros(), 3u);
    EXPECT_EQ(suma.vivosNotificados, 3);
}
