// The entity's object in use, its approach to a target, getting out, contact and approach
// distances.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/Ocupante.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Records each message it receives, in order, so a test can check who was told what. The parameter
// is read back as an entity pointer, which holds for the events sent in these tests.
class ComporOyente : public Compor {
public:
    void Mensaje(int32_t evento, intptr_t parametro) override {
        eventos.emplace_back(evento, reinterpret_cast<Bicho*>(parametro));
    }
    std::vector<std::pair<int32_t, Bicho*>> eventos;
};

// A motor that moves nothing: it accepts any destination and remembers it. It keeps the pointers
// and not the coordinates, so a test can tell which object's position was handed over even when
// the values are equal.
class MotorQuieto : public Motor {
public:
    bool SetDestino(PoligonoSuelo* pol, const float* p, uint32_t, int, int) override {
        destino = p, poligono = pol;
        return true;
    }
    const float* destino = nullptr;
    PoligonoSuelo* poligono = nullptr;
};

} // namespace

TEST(UsoBicho, PuertaEnUsoAvisaASuPareja) {
    Bicho quien("COMANDO"), puerta("PUERTA"), pareja("PAREJA"), caja("CAJA");
    ComporOyente oPuerta, oPareja, oCaja;
    puerta.compor = &oPuerta, pareja.compor = &oPareja, caja.compor = &oCaja;
    // Both are doors, but the link runs one way: the data of puerta names pareja, and pareja has
    // no data of its own.
    puerta.tipo = pareja.tipo = TPB_PUERTA;
    DatosPuerta d;
    d.gemela = &pareja;
    puerta.datosTipo = &d;
    quien.SetObjetoEnUso(&puerta, 7);
    // Starts at 0 and must become 7, the value stored with the object; after the clear it must be
    // written back to 0.
    uint32_t valor = 0;
    EXPECT_EQ(quien.GetObjetoEnUso(&valor), &puerta);
    EXPECT_EQ(valor, 7u);
    quien.ClearObjetoEnUso();
    EXPECT_EQ(quien.GetObjetoEnUso(&valor), nullptr);
    EXPECT_EQ(valor, 0u);
    // Event 133 is sent when the use begins and 134 when it ends, both carrying the user, and the
    // twin hears the same pair in the same order.
    const std::vector<std::pair<int32_t, Bicho*>> esperado{{133, &quien}, {134, &quien}};
    EXPECT_EQ(oPuerta.eventos, esperado);
    EXPECT_EQ(oPareja.eventos, esperado);
    // Anything but a door hears nothing.
    quien.SetObjetoEnUso(&caja, 1);
    quien.ClearObjetoEnUso();
    EXPECT_TRUE(oCaja.eventos.empty());
    // The door data and the listeners are declared after the entities and so are destroyed first;
    // the pointers are cut here so that no entity outlives what it points to.
    puerta.datosTipo = nullptr;
    puerta.compor = pareja.compor = caja.compor = nullptr;
}

TEST(UsoBicho, AcercaAUnaPuertaOUnaVentana) {
    // One square floor, 100 by 100, at height 5, which serves as the polygon of both the passage
    // and the approaching entity.
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 5 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    PoligonoSuelo* suelo = t->GetSector(0)->GetPoligono(0);
    struct Caso {
        uint32_t tipo;
        int32_t bando;
        bool conMotor;
        int32_t estadoMotor;
        bool resultado, avisado;
    } casos[] = {
        {TPB_PUERTA, BANDO_ALIADO, false, 0, true, true},  {TPB_VENTANA, BANDO_ALIADO, false, 0, true, true},
        {TPB_PUERTA, BANDO_ALEMAN, false, 0, true, false}, // an enemy never tells the target
        {TPB_PUERTA, BANDO_ALIADO, true, 2, true, true},   {TPB_PUERTA, BANDO_ALIADO, true, 1, false, false},
        {TPB_NULO, BANDO_ALIADO, true, 2, true, true},
    };
    // With a motor the result follows its state, 2 accepted and 1 refused, and not the answer of
    // SetDestino, which is true in each case. Without a motor the approach succeeds at once.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.bando << " " << c.conMotor << " " << c.estadoMotor);
        Bicho quien("COMANDO"), objetivo("OBJETIVO");
        ReferenciaBicho ref;
        // The reference starts with a polygon so that the check below can see AcercaA clear it.
        ref.poligono = suelo;
        quien.referencia = &ref;
        quien.bando = c.bando;
        MotorQuieto m;
        m.estado = c.estadoMotor;
        if (c.conMotor) quien.motor = &m;
        ComporOyente oyente;
        objetivo.compor = &oyente;
        objetivo.tipo = c.tipo;
        DatosPuerta dp;
        DatosVentana dv;
        // The door and window data get the same point, polygon and angle, so one set of checks
        // serves both kinds of passage.
        for (float* p : {dp.pos, dv.pos}) p[0] = 30, p[1] = 40, p[2] = 5;
        dp.poligono = dv.poligono = suelo;
        dp.angulo = dv.angulo = 0x40000000u;
        if (c.tipo == TPB_PUERTA) objetivo.datosTipo = &dp;
        if (c.tipo == TPB_VENTANA) objetivo.datosTipo = &dv;
        EXPECT_EQ(quien.AcercaA(&objetivo), c.resultado);
        // The target is remembered even in the refused case, where the result is false and no
        // message is sent.
        EXPECT_EQ(quien.GetReferencia1(), &objetivo);
        EXPECT_EQ(ref.poligono, nullptr);
        EXPECT_EQ(oyente.eventos.size(), c.avisado ? 1u : 0u);
        // Event 75 carries the one who approaches, not the target. It goes out once, and not when
        // the approach fails or comes from an enemy.
        if (c.avisado) {
            EXPECT_EQ(oyente.eventos[0], std::make_pair(75, &quien));
        }
        if (c.conMotor) {
            // A passage gives its point; any other target is the destination itself.
            EXPECT_EQ(m.destino, c.tipo == TPB_NULO ? objetivo.pos : (c.tipo == TPB_PUERTA ? dp.pos : dv.pos));
            EXPECT_EQ(m.poligono, c.tipo == TPB_NULO ? objetivo.poligono : suelo);
        } else {
            // With no motor to walk there, the entity is put straight on the passage's point, with
            // its floor polygon and its angle.
            EXPECT_EQ(quien.pos[0], 30);
            EXPECT_EQ(quien.pos[1], 40);
            EXPECT_EQ(quien.poligono, suelo);
            EXPECT_EQ(quien.angulo, 0x40000000u);
        }
        // The motor, the reference, the listener and the data are locals of this pass and are
        // destroyed before the entities, so they are detached first.
        quien.motor = nullptr;
        quien.referencia = nullptr;
        objetivo.compor = nullptr;
        objetivo.datosTipo = nullptr;
    }
}

TEST(UsoBicho, PuedeSalir) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    PoligonoSuelo* suelo = t->GetSector(0)->GetPoligono(0);
    struct Caso {
        const char* que;
        uint32_t tipoHuesped; // 0: no host
        bool enContenedor, bloqueado, puede, esperado;
    } casos[] = {
        {"standing", 0, false, false, true, true},
        {"not allowed", 0, false, false, false, false},
        {"in a container", 0, true, false, true, false},
        {"blocked floor", 0, false, true, true, false},
        {"on a seat", TPB_ASIENTO, false, false, true, true},
        {"in a hiding seat", TPB_ASIENTOESCONDITE, false, false, true, true},
        {"on an animal", TPB_ANIMAL, true, false, true, true},
        {"in a vehicle", TPB_VEHICULO, false, false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Bicho b("B"), huesped("H"), caja("C");
        b.puedeSalir = c.puede;
        huesped.tipo = c.tipoHuesped;
        (c.tipoHuesped ? huesped.poligono : b.poligono) = suelo;
        // When there is a host, the floor is set on the host and the occupant has none of its own,
        // so the cases that succeed must look at the host's polygon.
        if (c.tipoHuesped) b.dentroDe = &huesped;
        if (c.enContenedor) b.contenedor = &caja;
        // The polygon is shared by all the cases, so the flag is taken off again right after the
        // check.
        if (c.bloqueado) suelo->flags |= PoligonoSuelo::kBloqueado;
        EXPECT_EQ(b.CanSalir(), c.esperado);
        suelo->flags &= ~PoligonoSuelo::kBloqueado;
    }
    Bicho sinSuelo("S");
    EXPECT_FALSE(sinSuelo.CanSalir());
}

TEST(UsoBicho, DistanciasDeAproximacionPorTipo) {
    struct Caso {
        uint32_t tipo;
        float d[8];
    } casos[] = {
        {TPB_SOLDADO, {3, 3, 3, 3, 3, 3, 3, 2}},
        {TPB_PATRULLERO, {3, 3, 3, 3, 3, 3, 3, 2}},
        {TPB_MORSA, {2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, -1}},
        {TPB_PINGUINO, {2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, -1}},
        {TPB_MUNECO, {15, 15, 15, 5, 9, 15, 15, 5}},
        {TPB_COCODRILO, {6, 6, 6, 6, 6, 6, 6, -1}},
        {TPB_VEHICULO, {-1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Bicho b("B");
        b.tipo = c.tipo;
        // The eight getters are gathered in an array so that one loop can compare them and name
        // the distance that is wrong.
        const float d[8] = {b.GetDistanciaAprox1(), b.GetDistanciaAprox2(), b.GetDistanciaAprox3(),
                            b.GetDistanciaAprox4(), b.GetDistanciaAprox5(), b.GetDistanciaAprox6(),
                            b.GetDistanciaAprox7(), b.GetDistanciaAprox8()};
        for (int i = 0; i < 8; i++) EXPECT_EQ(d[i], c.d[i]) << "distance " << i + 1;
    }
    Bicho b("B");
    // Distances are numbered from 1 to 8, so 0 and 9 fall just outside on either side.
    EXPECT_EQ(b.GetDistanciaAprox(0), -1);
    EXPECT_EQ(b.GetDistanciaAprox(9), -1);
    EXPECT_EQ(b.GetDistanciaAproxAliado(), -1);
    b.tipo = TPB_MUNECO;
    EXPECT_EQ(b.GetDistanciaAproxAliado(), 4);
    // Control flag 0x200 halves the figure for this type, from 4 to 2.
    b.flagsControl = 0x200;
    EXPECT_EQ(b.GetDistanciaAproxAliado(), 2);
    b.flagsControl = 0;
    EXPECT_EQ(b.GetAlturaCaida(), -1);
}

TEST(UsoBicho, ColorPuntoYEscala) {
    Bicho b("B");
    // The entity's own colour, 3, differs from the special 7, so the result shows which of the two
    // was chosen.
    b.colorPunto = 3;
    struct Caso {
        uint16_t listas;
        uint32_t tipo, color;
    } casos[] = {{0x80 | 0x1, 0, 7}, {0x80 | 0x2, 0, 7}, {0x80, 0, 3}, {0x1, 0, 3}, {0x81, TPB_PUERTA, 3}};
    for (const Caso& c : casos) {
        b.listasMundo = c.listas, b.tipo = c.tipo;
        EXPECT_EQ(b.GetColorPunto(), c.color) << c.listas << " " << c.tipo;
    }
    // Motor types 2, 14 and 15 count as being on a ladder; type 1 is the contrary case.
    for (uint32_t m : {2u, 14u, 15u}) {
        b.tipoMotor = m;
        EXPECT_TRUE(b.IsEnEscala());
    }
    b.tipoMotor = 1;
    EXPECT_FALSE(b.IsEnEscala());
}

TEST(UsoBicho, ContactoDentroDelRadioDeManejo) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    // The world gets the sector table because the contact test works on the floor between the two
    // entities, not just on their positions.
    mundo.tablaSectores = t.get();
    PoligonoSuelo* suelo = t->GetSector(0)->GetPoligono(0);
    ColisionCilindro cuerpo;
    cuerpo.Set(20, 5); // height 20, radius 5
    struct Caso {
        float x;
        int32_t escenario;
        bool conVolumen, esperado;
    } casos[] = {
        {25, 0, true, true},                         // 5 apart between the bodies, 15 of reach
        {34, 0, true, true},   {36, 0, true, false}, // beyond the reach
        {25, 1, true, false},                        // another scenario
        {25, 0, false, false},                       // no body
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.escenario << " " << c.conVolumen);
        Bicho a("A"), b("B");
        // One cylinder serves both entities, since the place of each body comes from its entity's
        // position.
        a.volumen = &cuerpo;
        b.volumen = c.conVolumen ? &cuerpo : nullptr;
        a.radioManejo = 15;
        a.pos[0] = 10, a.pos[1] = 50;
        b.pos[0] = c.x, b.pos[1] = 50;
        a.poligono = b.poligono = suelo;
        b.escenario = c.escenario;
        EXPECT_EQ(a.TestContacto(&b), c.esperado);
        a.volumen = b.volumen = nullptr;
    }
    // The table belongs to t and the world is a local, so both links are undone before the test
    // ends.
    mundo.tablaSectores = nullptr;
    g_Mundo = anterior;
}

// A character standing on the floor occupies it: touching him is not blocked by his own body, but
// a third one standing between the two still is; a body without a motor (a door, a window) is
// judged as before.
TEST(UsoBicho, ContactoConQuienOcupaElSuelo) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    mundo.tablaSectores = t.get();
    PoligonoSuelo* suelo = t->GetSector(0)->GetPoligono(0);
    ColisionCilindro cuerpo, delgado;
    cuerpo.Set(60, 12);
    delgado.Set(60, 1);
    Bicho a("A"), b("B"), c("C");
    a.volumen = b.volumen = &cuerpo;
    c.volumen = &delgado;
    // The reach of 5 is more than the gap of 3, since 47 - 20 = 27 less two radii of 12; distance
    // therefore cannot explain any refusal below.
    a.radioManejo = 5;
    a.pos[0] = 20, a.pos[1] = 50;
    b.pos[0] = 47, b.pos[1] = 50; // 3 apart between the bodies
    // Halfway between the other two: the free gap runs from x = 32 to 35, and this body of radius
    // 1 fills 32.5 to 34.5, touching neither.
    c.pos[0] = 33.5f, c.pos[1] = 50;
    a.poligono = b.poligono = c.poligono = suelo;
    Ocupante ob, oc;
    ob.SetBicho(&b);
    oc.SetBicho(&c);
    suelo->ocupantes.push_back(ob);
    // The flag tells that the polygon has occupants, so it is raised together with the list and
    // lowered together with it at the end.
    suelo->flags |= PoligonoSuelo::kConOcupantes;
    // Without a motor, b's own body on the floor counts as an obstacle and the contact fails.
    EXPECT_FALSE(a.TestContacto(&b));
    MotorQuieto m;
    // Having a motor marks b as a character, and its own occupancy no longer stands in the way;
    // nothing else has changed since the refusal above.
    b.motor = &m;
    EXPECT_TRUE(a.TestContacto(&b));
    // Now c is on the floor too. Leaving out the body of the one being touched must not leave out
    // a third one in between.
    suelo->ocupantes.push_back(oc);
    EXPECT_FALSE(a.TestContacto(&b));
    b.motor = nullptr;
    // The occupants refer to entities that are locals of this test, so the floor is emptied before
    // they go.
    suelo->ocupantes.clear();
    suelo->flags &= ~PoligonoSuelo::kConOcupantes;
    a.volumen = b.volumen = c.volumen = nullptr;
    mundo.tablaSectores = nullptr;
    g_Mundo = anterior;
}
