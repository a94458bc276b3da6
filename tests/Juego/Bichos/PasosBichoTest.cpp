// The entity's passages in use and their getters, cables, remembered positions and placement by
// polygon.
#include "comun/MundoPuerto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/DatosAcceso.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Volumenes/Poligono.h"

#include <gtest/gtest.h>

#include <memory>

// Pointers to members let one loop drive the set and clear pair of each passage kind. A setter
// answers 1 when it refuses and 0 when it accepts. A row offers a passage without a record, then
// one of the wrong type where that applies, then a valid one.
TEST(PasosBicho, CadaPasoPideSuTipoYMarcaElDummy) {
    Bicho quien("COMANDO");
    Dummy dummy;
    quien.dummy = &dummy;
    DatosEspecificos datos;
    struct Caso {
        uint32_t tipo;
        int (Bicho::*pon)(Bicho*, int);
        void (Bicho::*quita)();
        Bicho* Bicho::*campo;
    } casos[] = {
        {TPB_VENTANA, &Bicho::SetVentana, &Bicho::ClearVentana, &Bicho::ventana},
        {TPB_PUERTA, &Bicho::SetPuerta, &Bicho::ClearPuerta, &Bicho::puerta},
        {TPB_ESCALA_SABANA, &Bicho::SetEscala, &Bicho::ClearEscala, &Bicho::escala},
        {TPB_ACCESOESCALA, &Bicho::SetAccesoEscala, &Bicho::ClearAccesoEscala, &Bicho::accesoEscala},
        {TPB_ARPON, &Bicho::SetAcceso, &Bicho::ClearAcceso, &Bicho::acceso},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Bicho paso("PASO"), otro("OTRO");
        paso.tipo = c.tipo;
        // A type that differs from the row's: the window row gets a door and the others get a
        // window. This entity does have a record, so its type is the reason left for the refusal.
        otro.tipo = c.tipo == TPB_VENTANA ? TPB_PUERTA : TPB_VENTANA;
        otro.datosTipo = &datos;
        // Without a record, nothing changes.
        EXPECT_EQ((quien.*c.pon)(&paso, 1), 1);
        EXPECT_EQ(quien.*c.campo, nullptr);
        // The harpoon row skips the wrong-type check, so nothing here holds SetAcceso to a single
        // type.
        if (c.tipo != TPB_ARPON) {
            EXPECT_EQ((quien.*c.pon)(&otro, 1), 1) << "wrong type taken";
        }
        paso.datosTipo = &datos;
        ASSERT_EQ((quien.*c.pon)(&paso, 1), 0);
        EXPECT_EQ(quien.*c.campo, &paso);
        // Bit 0x8 in the dummy goes up with a setter called with 1 and must come down again with
        // the matching clear. The bit is shared by the five kinds, so one left behind would spoil
        // the next row.
        EXPECT_EQ(dummy.flags & 0x8u, 0x8u);
        (quien.*c.quita)();
        EXPECT_EQ(quien.*c.campo, nullptr);
        EXPECT_EQ(dummy.flags & 0x8u, 0u);
        paso.datosTipo = nullptr, otro.datosTipo = nullptr;
    }
    // The dummy is declared after the entity and so is destroyed before it. The pointer is dropped
    // while both still exist.
    quien.dummy = nullptr;
}

TEST(PasosBicho, GettersLeenElRegistroDelPaso) {
    Bicho quien("COMANDO"), ventana("VENTANA"), puerta("PUERTA"), escala("ESCALA"), acceso("ACCESO");
    ventana.tipo = TPB_VENTANA, puerta.tipo = TPB_PUERTA, escala.tipo = TPB_ESCALA, acceso.tipo = TPB_ACCESOESCALA;
    DatosVentana dv;
    // Angles are 32-bit with 2^32 as a full turn, so 0x40000000 is a quarter turn. Adding three
    // quarters, 0xC0000000, gives exactly 2^32, which leaves 0 in 32 bits.
    dv.pos[0] = 10, dv.escenario = 2, dv.angulo = 0x1000, dv.tieneMejorAngulo = 1, dv.mejorAngulo = 0x40000000u;
    DatosPuerta dp;
    dp.pos[1] = 20, dp.escenario = 3, dp.angulo = 0x2000;
    DatosAcceso da;
    // The ladder's two getters read different places: the point comes from this record, while the
    // angle 0x3000 comes from the ladder entity itself.
    da.puntoAcceso[2] = 30;
    escala.angulo = 0x3000, escala.pos[0] = 40;
    DatosEspecificos dacc;
    // The access record only leads to the ladder. Its getters then read the ladder's own pos and
    // angle, hence 40 and 0x3000 below, and not the 30 kept in the ladder's record.
    dacc.SetObjeto(&escala);
    ventana.datosTipo = &dv, puerta.datosTipo = &dp, escala.datosTipo = &da, acceso.datosTipo = &dacc;

    ASSERT_EQ(quien.SetVentana(&ventana, 0), 0);
    EXPECT_EQ(quien.GetPosVentana().pos[0], 10);
    EXPECT_EQ(quien.GetValorVentana(), 2);
    EXPECT_EQ(quien.GetValorVentana2(), 0x1000u);
    // The best angle plus three quarter turns wraps.
    EXPECT_EQ(quien.GetValorVentanaParam(), 0x00000000u);
    dv.tieneMejorAngulo = 0;
    // Without a best angle the window's plain angle comes back as it is, with no three quarter
    // turns added.
    EXPECT_EQ(quien.GetValorVentanaParam(), 0x1000u);
    // The window has to be released here, because GetValorVentanaParam falls back to the door's
    // angle only when no window is in use.
    quien.ClearVentana();
    ASSERT_EQ(quien.SetPuerta(&puerta, 0), 0);
    EXPECT_EQ(quien.GetPuntoPuerta().pos[1], 20);
    EXPECT_EQ(quien.GetValorPuerta(), 3);
    EXPECT_EQ(quien.GetValorPuerta2(), 0x2000u);
    EXPECT_EQ(quien.GetValorVentanaParam(), 0x2000u) << "the door's when no window is in use";
    ASSERT_EQ(quien.SetEscala(&escala, 0), 0);
    EXPECT_EQ(quien.GetPuntoEscala().pos[2], 30);
    EXPECT_EQ(quien.GetValorEscala(), 0x3000u);
    // The access stands for its ladder entity.
    ASSERT_EQ(quien.SetAccesoEscala(&acceso, 0), 0);
    EXPECT_EQ(quien.GetPuntoAccesoEscala().pos[0], 40);
    EXPECT_EQ(quien.GetValorAccesoEscala(), 0x3000u);
    EXPECT_EQ(quien.GetEscenarioAccesoEscala(), -1) << "the ladder stands on no polygon";
    // With nothing in use, zeros.
    quien.ClearPuerta();
    EXPECT_EQ(quien.GetValorPuerta2(), 0u);
    EXPECT_EQ(quien.GetPosAcceso().punto.poligono, nullptr);
}

TEST(PasosBicho, SoloSeEntraEnUnCableLibre) {
    Cable cable("CABLE");
    Bicho a("A"), b("B");
    // The cable keeps only entities that move by a motor.
    Motor ma, mb;
    a.motor = &ma, b.motor = &mb;
    EXPECT_TRUE(a.EnterCable(&cable));
    EXPECT_TRUE(a.IsEnCable());
    // A refused entry must leave no trace: b gets false and its own cable pointer stays null.
    EXPECT_FALSE(b.EnterCable(&cable));
    EXPECT_EQ(b.GetCable(), nullptr);
    // Notifying keeps the cable; leaving lets the next one on.
    a.NotifyCable();
    EXPECT_EQ(a.GetCable(), &cable);
    // After the notification the two sides differ: the entity still points at the cable, but the
    // cable no longer counts it.
    EXPECT_EQ(cable.GetNumBichos(), 0);
    a.SetCable(&cable);
    a.LeaveCable();
    EXPECT_FALSE(a.IsEnCable());
    EXPECT_TRUE(b.EnterCable(&cable));
    b.LeaveCable();
    // Both motors are declared after the entities, so they are destroyed first and must be
    // detached here.
    a.motor = b.motor = nullptr;
}

TEST(PasosBicho, PosicionesGuardadasYMovimiento) {
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 5 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    PoligonoSuelo* suelo = t->GetSector(0)->GetPoligono(0);
    Bicho b("B");
    PosGuardada a1, a2;
    // The x values 1 and 2 only tell which of the two positions was picked.
    a1.pos[0] = 1, a2.pos[0] = 2;
    b.SetPosicionesGuardadas(a1, a2);
    EXPECT_EQ(b.GetPosicionGuardada().pos[0], 2) << "the first has no polygon";
    // Neither position has a polygon yet. The second is still the one chosen, and having no
    // polygon it reports scenario -1.
    EXPECT_EQ(b.GetEscenarioGuardado(), -1);
    a2.poligono = suelo;
    b.SetPosicionesGuardadas(a1, a2);
    PosGuardada r1, r2;
    EXPECT_EQ(b.GetPosicionesGuardadas(r1, r2), 0);
    EXPECT_EQ(r2.poligono, suelo);
    a1.poligono = suelo;
    b.SetPosicionesGuardadas(a1, a2);
    // Now both have a polygon and the first wins, so the second is used only when the first has
    // none.
    EXPECT_EQ(b.GetPosicionGuardada().pos[0], 1);

    // HasMovido compares the drawn position and angle with the current ones. They are made equal
    // first, so that a single angle unit is the whole difference below.
    b.posDibujada[0] = b.pos[0], b.posDibujada[1] = b.pos[1], b.posDibujada[2] = b.pos[2];
    b.anguloDibujado = b.angulo;
    EXPECT_FALSE(b.HasMovido());
    b.angulo += 1;
    EXPECT_TRUE(b.HasMovido());
    Bicho::PosAngulo r;
    // The returned 20 equals the size of the record in bytes, which the static_assert also fixes.
    // A change to the fields of PosAngulo has to keep both in step.
    EXPECT_EQ(b.GetPosAngulo(r), 20);
    EXPECT_EQ(r.angulo, b.angulo);
    static_assert(sizeof(Bicho::PosAngulo) == 20);
}

TEST_F(MundoPuerto, SetPosicionPoligonoMarcaVisitadoSoloAlAliado) {
    Sector* s1 = mundo.GetSector(1);
    ASSERT_TRUE(s1 && mundo.mision);
    PoligonoSuelo* otro = s1->GetPoligono(0);
    ASSERT_NE(otro, nullptr);
    EstadisticasMision& e = *mundo.mision->GetEstadisticas();
    ASSERT_EQ(e.visitados.size(), 3u);
    const float p[3] = {60, 60, 0};
    Bicho* soldado = mundo.FindBicho("SOLDADO1");
    ASSERT_NE(soldado, nullptr);
    // The soldier goes first on purpose of the check: once the commando has been in scenario 1 its
    // mark is 'S', and a wrong mark by the soldier could no longer be told apart.
    soldado->SetPosicionPoligono(p, otro, 7);
    EXPECT_EQ(soldado->escenario, 1);
    EXPECT_EQ(soldado->angulo, 7u);
    EXPECT_EQ(e.visitados[1], 'N');
    Bicho* comando = mundo.FindBicho("COMANDO");
    ASSERT_NE(comando, nullptr);
    comando->SetPosicionPoligono(p, otro, 0);
    EXPECT_EQ(comando->escenario, 1);
    EXPECT_EQ(e.visitados[1], 'S');
    EXPECT_TRUE(comando->flagsEstado & 0x4000);
    // Back by its record: the polygon under the point of scenario 0.
    Bicho::PosAngulo r;
    r.pos[0] = 150, r.pos[1] = 300, r.escenario = 0, r.angulo = 5;
    comando->SetPosAngulo(r);
    EXPECT_EQ(comando->escenario, 0);
    EXPECT_EQ(comando->angulo, 5u);
    r.escenario = 9; // no such sector: nothing moves
    r.angulo = 6;
    comando->SetPosAngulo(r);
    // The angle is still 5 and not 6, so the record is refused as a whole when its scenario has no
    // sector, not just its position.
    EXPECT_EQ(comando->angulo, 5u);
}

TEST(PasosBicho, FindPuertaCercaPorVolumenYEscenario) {
    // A 20 x 20 door at (50, 50) in scenario 1, listed on the polygon.
    Bicho puerta("PUERTA"), caja("CAJA"), quien("COMANDO");
    Poligono forma;
    // The corners are relative to the entity. With the door at (50, 50) it covers 40 to 60 on both
    // axes, so (55, 45) is inside and (65, 50) is 5 units out.
    const Vertice2D v[4] = {{-10, -10}, {-10, 10}, {10, 10}, {10, -10}};
    ASSERT_EQ(forma.SetContorno(30, 4, v), 0);
    puerta.pos[0] = puerta.pos[1] = 50;
    puerta.volumen = &forma;
    puerta.escenario = 1;
    caja.escenario = 1; // listed, but without a volume
    PoligonoSuelo pol;
    // The box is listed ahead of the door, so the search has to pass over an occupant without a
    // volume and go on to the next.
    for (Bicho* b : {&caja, &puerta}) {
        Ocupante o;
        o.SetBicho(b);
        pol.ocupantes.push_back(o);
    }
    quien.poligono = &pol;
    struct Caso {
        const char* que;
        float x, y;
        int32_t escenario;
        uint32_t flags;
        bool encuentra;
    } casos[] = {
        {"dentro", 55, 45, 1, PoligonoSuelo::kConOcupantes, true},
        {"fuera", 65, 50, 1, PoligonoSuelo::kConOcupantes, false},
        {"otro escenario", 55, 45, 2, PoligonoSuelo::kConOcupantes, false},
        {"poligono sin ocupantes", 55, 45, 1, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        quien.pos[0] = c.x, quien.pos[1] = c.y, quien.escenario = c.escenario;
        // With flags 0 the occupants are still in the list but are not looked at: the flag
        // decides, not the list's contents.
        pol.flags = c.flags;
        EXPECT_EQ(quien.FindPuertaCerca(), c.encuentra ? &puerta : nullptr);
    }
    // A load he tows stands round him and is no door he must step out of.
    quien.pos[0] = 55, quien.pos[1] = 45, quien.escenario = 1;
    pol.flags = PoligonoSuelo::kConOcupantes;
    puerta.remolcador = &quien;
    EXPECT_EQ(quien.FindPuertaCerca(), nullptr);
    // Being towed does not rule a door out by itself. It is skipped only when the one who tows it
    // is the one asking.
    puerta.remolcador = &caja;
    EXPECT_EQ(quien.FindPuertaCerca(), &puerta);
    puerta.remolcador = nullptr;
    quien.poligono = nullptr;
    EXPECT_EQ(quien.FindPuertaCerca(), nullptr);
    // The shape is declared after the door and is destroyed before it, so the door lets go of it
    // here.
    puerta.volumen = nullptr;
}

TEST(PasosBicho, TeleportaDesdeUnaPuertaLaSuelta) {
    Bicho quien("COMANDO"), puerta("PUERTA");
    Dummy dummy;
    DatosEspecificos datos;
    quien.dummy = &dummy;
    puerta.tipo = TPB_PUERTA, puerta.datosTipo = &datos;
    ASSERT_EQ(quien.SetPuerta(&puerta, 1), 0);
    ASSERT_EQ(dummy.flags & 0x8u, 0x8u);
    const float p[3] = {10, 20, 0};
    // The scenario passed is the one he is already in, so the door is released even by a move that
    // changes no scenario.
    ASSERT_TRUE(quien.Teleporta(p, 0, quien.escenario, nullptr, 0));
    EXPECT_EQ(quien.puerta, nullptr);
    EXPECT_EQ(dummy.flags & 0x8u, 0u);
    EXPECT_EQ(quien.pos[1], 20);
    quien.dummy = nullptr;
    puerta.datosTipo = nullptr;
}
