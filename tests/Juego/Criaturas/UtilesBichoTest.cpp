// Entity helpers: the life icon level, held-item marks and byte-key sorting.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "comun/SectoresPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exercises the entity helpers on small hand-built entities: the life level, sorting records by a
// key byte, finding and marking held items, reading window and door records, attaching dummies to
// them, and the half-plane vision test. The two fixtures put their own world in g_Mundo and
// restore the previous one afterwards. Additions to contents and dummies are queued, so
// AplicaColas has to run before a look-up can see them. Angles are 32-bit values in which a full
// turn wraps to 0, so 0x40000000 is a quarter turn.
TEST(UtilesBicho, NivelVida) {
    struct Caso {
        const char* que;
        int32_t vida;
        float vida1, vida2;
        int32_t nivel;
    };
    // With 200 as maximum, 133 is 66.5% and gives level 0, while 132 is 66% and gives 3. 66 is 33%
    // and still gives 3, and 60, or 30%, gives 4. The last two rows have full life, so their
    // levels 1 and 2 come from the gauges alone.
    const Caso casos[] = {
        {"150 of 200", 150, 1, 1, 0},        {"133 of 200", 133, 1, 1, 0},
        {"132 of 200", 132, 1, 1, 3},        {"100 of 200", 100, 1, 1, 3},
        {"66 of 200", 66, 1, 1, 3},          {"60 of 200", 60, 1, 1, 4},
        {"first gauge empty", 200, 0, 1, 1}, {"second gauge empty", 200, 1, -1, 2},
    };
    Personaje p;
    Bicho b("SOLDADO");
    EXPECT_EQ(GetNivelVida(&b), 0) << "without a character record";
    b.personaje = &p;
    b.vidaMaxima = 200;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        b.vida = c.vida;
        p.vida1 = c.vida1;
        p.vida2 = c.vida2;
        EXPECT_EQ(GetNivelVida(&b), c.nivel);
    }
    // Detaches the local record, so b does not hold a pointer to it at the end.
    b.personaje = nullptr;
    EXPECT_EQ(GetNivelVida(nullptr), 0);
}

} // namespace

namespace {

// Sorts in place and compares the whole buffer, so the position byte shows where records with
// equal keys end up. The sort is not stable: b0a1b2a3 ascending first exchanges b0 with a1, then
// b0 with a3, giving a1a3b2b0 with b2 ahead of b0. A replacement that kept equal keys in order
// would fail here.
TEST(UtilesBicho, OrdenaPorByte) {
    struct Caso {
        const char* antes;
        bool ascendente;
        const char* despues;
    };
    // Records of two bytes: the key, then the original position.
    const Caso casos[] = {
        {"c0a1b2", true, "a1b2c0"},      {"c0a1b2", false, "c0b2a1"}, {"b0a1b2a3", true, "a1a3b2b0"},
        {"b0a1b2a3", false, "b0b2a1a3"}, {"z0", true, "z0"},          {"", true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes);
        std::string r = c.antes;
        // Record size 2, count of records, key at offset 0. The empty string gives count 0 and
        // must stay untouched.
        OrdenaPorByte(r.data(), 2, int32_t(r.size() / 2), 0, c.ascendente);
        EXPECT_EQ(r, c.despues);
    }
}

// Gives an owner a real contents object inside a private world; items come from Objeto and are
// held only once the test adds them.
class Marcas : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mochila.Init(&dueno);
        dueno.contenido = &mochila;
    }
    void TearDown() override {
        // The owner lets go of the contents before they are destroyed, and the world is emptied
        // while objetos still keeps the entities alive.
        dueno.contenido = nullptr;
        mochila.Destroy();
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }
    // Makes a registered item whose first two data words are the given keys. The returned pointer
    // stays good as more items are made, because the vector moves only the unique_ptrs and not the
    // entities.
    Bicho* Objeto(uint32_t tipo, int32_t clave1 = 0, int32_t clave2 = 0) {
        auto b = std::make_unique<Bicho>("OBJ");
        b->tipo = tipo;
        b->datosTipo = &datos.emplace_back();
        b->datosTipo->palabras[0] = clave1;
        b->datosTipo->palabras[1] = clave2;
        RegistraBichos(mundo, {b.get()});
        objetos.push_back(std::move(b));
        return objetos.back().get();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho dueno{"DUENO"};
    ContenidoBicho mochila;
    std::vector<std::unique_ptr<Bicho>> objetos;
    // A deque, because emplace_back leaves references to its existing elements valid; the items
    // point straight into it.
    std::deque<DatosEspecificos> datos;
};

// All three items start with sigueContenedor at 1, so a 0 shows exactly which one a call has
// touched.
TEST_F(Marcas, FindContenidoMarcaYMarcaContenido) {
    Bicho* pistola = Objeto(TPB_PISTOLA);
    Bicho* granada = Objeto(TPB_GRANADA);
    // Same type as the held grenade but never added, so a match by type alone would be noticed.
    Bicho* suelta = Objeto(TPB_GRANADA);
    ASSERT_EQ(mochila.Add(pistola), 0);
    ASSERT_EQ(mochila.Add(granada), 0);
    mundo.AplicaColas();
    pistola->sigueContenedor = granada->sigueContenedor = suelta->sigueContenedor = 1;

    EXPECT_EQ(FindContenidoMarca(nullptr, TPB_GRANADA, 0), nullptr);
    EXPECT_EQ(FindContenidoMarca(suelta, TPB_GRANADA, 0), nullptr) << "a holder without contents";
    EXPECT_EQ(FindContenidoMarca(&dueno, TPB_TRAJEGENERICO, 0), nullptr);
    EXPECT_EQ(pistola->sigueContenedor + granada->sigueContenedor, 2) << "nothing marked";
    // The search finds the held grenade and writes its mark in the same call; the pistol keeps its
    // 1.
    EXPECT_EQ(FindContenidoMarca(&dueno, TPB_GRANADA, 0), granada);
    EXPECT_EQ(granada->sigueContenedor, 0);
    EXPECT_EQ(pistola->sigueContenedor, 1);

    // MarcaContenido goes by the item itself: a grenade is held, but not this one, so nothing is
    // written.
    MarcaContenido(&dueno, suelta, 0);
    EXPECT_EQ(suelta->sigueContenedor, 1) << "an item the holder does not hold";
    MarcaContenido(&dueno, pistola, 0);
    EXPECT_EQ(pistola->sigueContenedor, 0);
}

} // namespace

namespace {

// The contents are added in an order that sets traps: first an item with both right keys but the
// wrong type, then a costume matching only the first key, then two equal costumes, of which the
// earlier must win.
TEST_F(Marcas, FindTrajeClaveTomaElPrimeroConAmbasClaves) {
    Bicho* otro = Objeto(TPB_GRANADA, 3, 4);
    Bicho* medio = Objeto(TPB_TRAJEGENERICO, 3, 5);
    Bicho* primero = Objeto(TPB_TRAJEGENERICO, 3, 4);
    Bicho* segundo = Objeto(TPB_TRAJEGENERICO, 3, 4);
    Bicho* suelto = Objeto(TPB_TRAJEGENERICO, 7, 7);
    for (Bicho* b : {otro, medio, primero, segundo}) {
        ASSERT_EQ(mochila.Add(b), 0);
    }
    mundo.AplicaColas();
    EXPECT_EQ(FindTrajeClave(&dueno, 3, 4), primero);
    EXPECT_EQ(FindTrajeClave(&dueno, 3, 5), medio);
    EXPECT_EQ(FindTrajeClave(&dueno, 4, 3), nullptr) << "the keys in the other order";
    EXPECT_EQ(FindTrajeClave(&dueno, 7, 7), nullptr) << "a costume not held";
    EXPECT_EQ(FindTrajeClave(suelto, 3, 4), nullptr) << "a holder without contents";
    EXPECT_EQ(FindTrajeClave(nullptr, 3, 4), nullptr);
}

// Rows 1 and 2 share the object 22, so the expected address also proves that the search stops at
// the first match.
TEST(UtilesBicho, FindEntradaPorObjeto) {
    int32_t tabla[3][kPalabrasEntradaObjeto] = {};
    tabla[0][kPalabraObjeto] = 11;
    tabla[1][kPalabraObjeto] = 22;
    tabla[2][kPalabraObjeto] = 22;
    tabla[2][0] = 5; // other words never match
    EXPECT_EQ(FindEntradaPorObjeto(&tabla[0][0], 3, 22), &tabla[1][0]);
    EXPECT_EQ(FindEntradaPorObjeto(&tabla[0][0], 3, 11), &tabla[0][0]);
    EXPECT_EQ(FindEntradaPorObjeto(&tabla[0][0], 3, 5), nullptr);
    EXPECT_EQ(FindEntradaPorObjeto(&tabla[0][0], 1, 22), nullptr) << "beyond the count";
    EXPECT_EQ(FindEntradaPorObjeto(nullptr, 3, 22), nullptr);
}

// Window and door records hang from the same datosTipo pointer, and the helpers must pick the
// right one by the entity. GetValorAcceso answers -1 for an entity that is neither, or null,
// because 0 is a valid scenario, as the door shows.
TEST(UtilesBicho, ParametrosDePasos) {
    Bicho ventana("VENTANA"), puerta("PUERTA"), otro("OTRO");
    DatosVentana dv;
    DatosPuerta dp;
    DatosEspecificos de;
    ventana.tipo = TPB_VENTANA, ventana.datosTipo = &dv;
    puerta.tipo = TPB_PUERTA, puerta.datosTipo = &dp;
    otro.tipo = TPB_GRANADA, otro.datosTipo = &de;
    dv.escenario = 3, dv.mejorAngulo = 0x40000000u;
    dp.escenario = 0, dp.mejorAngulo = 0x80000000u;

    EXPECT_EQ(GetValorAcceso(&ventana), 3);
    EXPECT_EQ(GetValorAcceso(&puerta), 0);
    EXPECT_EQ(GetValorAcceso(&otro), -1);
    EXPECT_EQ(GetValorAcceso(nullptr), -1);

    // 7 is a value neither record holds, so it reveals any write made while tieneMejorAngulo is
    // off.
    uint32_t angulo = 7;
    EXPECT_FALSE(GetParamVentana(&ventana, &angulo));
    EXPECT_FALSE(GetParamPuerta(&puerta, &angulo));
    EXPECT_EQ(angulo, 7u) << "without a best angle nothing is written";
    dv.tieneMejorAngulo = dp.tieneMejorAngulo = 1;
    EXPECT_FALSE(GetParamVentana(&ventana, &angulo)) << "a window always answers false";
    // The false answer does not mean nothing was written: with a best angle present, the window's
    // angle is stored all the same.
    EXPECT_EQ(angulo, 0x40000000u);
    EXPECT_TRUE(GetParamPuerta(&puerta, &angulo));
    EXPECT_EQ(angulo, 0x80000000u);
    EXPECT_FALSE(GetParamPuerta(&ventana, &angulo)) << "a window is no door";
    // The records are declared after the entities and so are destroyed before them; clearing the
    // pointers keeps the entities from outliving what they point to.
    ventana.datosTipo = puerta.datosTipo = otro.datosTipo = nullptr;
    EXPECT_EQ(GetValorAcceso(&ventana), -1) << "without a record";
}

} // namespace

namespace {

// A world with two scenarios of one polygon each, and characters with dummies in it.
class UtilesDummy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 3}, {1, 0, 3}}), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        // The dummies are created with new and never deleted by the tests; the world owns them
        // once added.
        mundo.BorraDummies();
        g_Mundo = anterior;
    }
    // Each test scenario has a single polygon, so index 0 is the only valid one.
    PoligonoSuelo* Poligono(int32_t escenario) { return sectores.GetSector(escenario)->GetPoligono(0); }
    // A loaded dummy of the character, in the world.
    Dummy* NuevoDummy(Bicho& b) {
        auto* d = new Dummy;
        d->cargado = 1;
        d->bicho = &b;
        // The link goes both ways: the dummy knows its character and the character its dummy.
        b.dummy = d;
        mundo.AddDummy(d);
        mundo.AplicaColas();
        return d;
    }
    // Polygon and scenario are set together so that they agree; the height is left as it was.
    void Coloca(Bicho& b, int32_t escenario, float x, float y, uint32_t angulo = 0) {
        b.poligono = Poligono(escenario);
        b.escenario = escenario;
        b.pos[0] = x, b.pos[1] = y;
        b.angulo = angulo;
    }

    TablaSectores sectores;
    Mundo mundo;
    Mundo* anterior = nullptr;
};

// Follows one character through failed attachments, a framed window, a window that draws no
// dummies, and a door. Success is read from three places that must agree: the return value 0,
// membership in dummiesActivos, and bit 0x200 of the character's flagsA.
TEST_F(UtilesDummy, AttachYDetachEnVentana) {
    Bicho soldado("SOLDADO"), ventana("VENTANA"), sinDummy("OTRO");
    soldado.tipo = TPB_SOLDADO;
    DatosVentana dv;
    ventana.tipo = TPB_VENTANA;
    ventana.datosTipo = &dv;
    // The record is complete except for tienePos, which is still off, so the second attempt below
    // fails for that reason only.
    dv.pos[0] = 12, dv.pos[1] = 3, dv.poligono = Poligono(1), dv.angulo = 0x20000000u;
    dv.tieneMarco = 1;
    dv.marco[0][0] = -1, dv.marco[1][0] = 1, dv.alturaMarco = 2;

    EXPECT_EQ(AttachDummy(&sinDummy, &ventana), 1) << "no dummy";
    Dummy* d = NuevoDummy(soldado);
    EXPECT_EQ(AttachDummy(&soldado, &ventana), 1) << "the window's record is not set up";
    EXPECT_EQ(AttachDummy(&soldado, nullptr), 1);
    // After three refusals neither the flag nor the active list may have changed; a half-done
    // attachment would show here.
    EXPECT_EQ(soldado.flagsA & 0x200u, 0u) << "marked only on success";
    EXPECT_EQ(mundo.dummiesActivos.CuentaMiembro(d), 0);

    dv.tienePos = 1;
    ASSERT_EQ(AttachDummy(&soldado, &ventana), 0);
    EXPECT_EQ(mundo.dummiesActivos.CuentaMiembro(d), 1);
    EXPECT_EQ(soldado.flagsA & 0x200u, 0x200u);
    EXPECT_EQ(d->pos[0], 12);
    EXPECT_EQ(d->angulo, 0x20000000u);
    // The scenario comes from the window's polygon, which belongs to scenario 1.
    EXPECT_EQ(d->GetEscenario(), 1);
    EXPECT_TRUE(d->flags & Dummy::FL_DUMMY_ASOMADO_CON_BIAS) << "a framed window: leaning out";
    EXPECT_TRUE(d->flags & Dummy::FL_DUMMY_PINTABLE);
    EXPECT_EQ(d->tipoVolumen, Dummy::kVolumenMampara);

    DetachDummy(&soldado);
    EXPECT_EQ(mundo.dummiesActivos.CuentaMiembro(d), 0);
    EXPECT_EQ(soldado.flagsA & 0x200u, 0u);
    EXPECT_FALSE(d->flags & Dummy::FL_DUMMY_PINTABLE);

    // The same window is attached again with drawing forbidden and the frame removed. Both flags
    // must be off, so nothing may be left over from the first attachment.
    dv.flags = DatosVentana::NO_DIBUJA_DUMMYS;
    dv.tieneMarco = 0;
    ASSERT_EQ(AttachDummy(&soldado, &ventana), 0);
    EXPECT_FALSE(d->flags & Dummy::FL_DUMMY_PINTABLE) << "the window draws no dummies";
    EXPECT_FALSE(d->flags & Dummy::FL_DUMMY_ASOMADO_CON_BIAS);
    DetachDummy2(&soldado);

    Bicho puerta("PUERTA");
    DatosPuerta dp;
    puerta.datosTipo = &dp;
    // Polygon of scenario 0, whereas the window's was in 1, so the dummy has to change scenario as
    // well as position.
    dp.pos[1] = 7, dp.poligono = Poligono(0), dp.angulo = 5;
    ASSERT_EQ(AttachDummy2(&soldado, &puerta), 0);
    EXPECT_EQ(d->pos[1], 7);
    EXPECT_EQ(d->GetEscenario(), 0);
    EXPECT_EQ(mundo.dummiesActivos.CuentaMiembro(d), 1);
    DetachDummy2(&soldado);
    // The soldier does have a dummy here, so the refusal comes from the target, which has no
    // datosTipo.
    EXPECT_EQ(AttachDummy2(&soldado, &sinDummy), 1) << "no passage record";
}

// The test answers whether a lies in the half plane in front of b, and both must be in one
// scenario. An active dummy can stand in for its owner, and then the dummy's place and angle count
// instead of the owner's.
TEST_F(UtilesDummy, PosicionVisionEnLaMitadDelantera) {
    Bicho a("A"), b("B");
    struct Caso {
        const char* que;
        int32_t escenarioA;
        float ax, ay;
        bool dummyA; // a seen through its dummy, standing in scenario 1 at (dx, dy)
        bool dummyB; // b seen through its dummy, standing in scenario 1 at the origin, facing +x
        bool delante;
    };
    // b stands in scenario 1 at the origin facing +x unless its dummy stands for it.
    const Caso casos[] = {
        {"same scenario, ahead", 1, 5, 1, false, false, true},
        {"same scenario, just behind the side", 1, -0.1f, 5, false, false, false},
        {"same scenario, behind", 1, -5, 0, false, false, false},
        {"other scenario, no dummies", 0, 5, 0, false, false, false},
        {"a's dummy in b's scenario, ahead", 0, -50, 0, true, false, true},
        {"b's dummy in a's scenario", 1, 5, 0, false, true, true},
    };
    Dummy* da = NuevoDummy(a);
    Dummy* db = NuevoDummy(b);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(a, c.escenarioA, c.ax, c.ay);
        // In the dummy row b itself is in scenario 0 and faces -x, so neither its own scenario nor
        // its own angle could give true.
        Coloca(b, c.dummyB ? 0 : 1, 0, 0, c.dummyB ? 0x80000000u : 0);
        // Dummies activated by an earlier row would otherwise still stand in for their owners. On
        // the first pass they are not active yet, so deactivating must also accept that.
        mundo.DesactivaDummy(da);
        mundo.DesactivaDummy(db);
        if (c.dummyA) {
            da->SetPosicion({5, 0, 0}, Poligono(1), 0);
            mundo.ActivaDummy(da);
        }
        if (c.dummyB) {
            db->SetPosicion({0, 0, 0}, Poligono(1), 0);
            mundo.ActivaDummy(db);
        }
        EXPECT_EQ(TestPosicionVision(&a, &b), c.delante);
    }
    EXPECT_FALSE(TestPosicionVision(nullptr, &b));
}

// Keeps the last angle asked for. pedido starts at 1 so that a request for angle 0, the first
// case, differs from no request at all.
struct MotorGiro : Motor {
    void GirarA(uint32_t a) override { pedido = a; }
    uint32_t pedido = 1;
};

// The first half turns an entity's motor towards a target; the second reads the angle of the
// entity on the far side of a window or door.
TEST(UtilesBicho, OrientaMotorYAngulosDeVista) {
    Bicho b("B"), objetivo("O");
    EXPECT_EQ(OrientaMotorHacia(&b, &objetivo), 0) << "no motor";
    MotorGiro m;
    b.motor = &m;
    struct Caso {
        float x, y;
        uint32_t angulo;
    };
    // The angle is the share of a full turn scaled to 2^32: (-1, -1) lies at 225 degrees, 0.625 of
    // a turn, which is 0xA0000000. Distance plays no part, as (0, -3) shows.
    const Caso casos[] = {{1, 0, 0}, {0, 1, 0x40000000u}, {-1, -1, 0xA0000000u}, {0, -3, 0xC0000000u}};
    for (const Caso& c : casos) {
        objetivo.pos[0] = b.pos[0] + c.x, objetivo.pos[1] = b.pos[1] + c.y;
        EXPECT_EQ(OrientaMotorHacia(&b, &objetivo), 0);
        EXPECT_EQ(m.pedido, c.angulo) << c.x << "," << c.y;
    }
    // The motor is a later local than b and is destroyed first, so b must drop it.
    b.motor = nullptr;

    Bicho ventana("V"), puerta("P"), otroLado("G");
    DatosVentana dv;
    DatosPuerta dp;
    otroLado.angulo = 0x12345678u;
    ventana.datosTipo = &dv, puerta.datosTipo = &dp;
    // Starts at 9, so the 0 expected below must really have been written.
    uint32_t a = 9;
    GetAnguloVista(&a, &ventana);
    EXPECT_EQ(a, 0u) << "no entity on the other side";
    dv.gemela = dp.gemela = &otroLado;
    GetAnguloVista(&a, &ventana);
    EXPECT_EQ(a, 0x12345678u);
    // The angle still holds 0x12345678 from the window call, so this 0 also proves a write. The
    // test sets no tipo on either entity; what differs is the class of their records.
    GetAnguloVista2(&a, &ventana);
    EXPECT_EQ(a, 0u) << "a window is no door";
    GetAnguloVista2(&a, &puerta);
    EXPECT_EQ(a, 0x12345678u);
}

} // namespace
