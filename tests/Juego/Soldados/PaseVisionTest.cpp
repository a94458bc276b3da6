// The enemy soldiers' vision pass: it runs in the world's tick, after the characters have moved,
// and only the awake soldiers with an active vision look.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Criaturas/ListaLineasVision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/Soldados/PaseVision.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A soldier with an active vision on a 4000-unit square floor, in the world's enemy list.
class PaseVisionPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // Four corners and one walkable polygon at height 0, in sector 0, where Coloca looks for
        // the soldier's ground.
        tabla =
            CargaFuenteSector("V 0 0\nV 4000 0\nV 4000 4000\nV 0 4000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        mundo.tablaSectores = tabla.get();
        mundo.gestorEscenarios = &escenarios;
        mundo.gestoresMapa = &gestores;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        soldado.bandoOriginal = soldado.bando = BANDO_ALEMAN;
        // Needs the sector table loaded above, because it also finds the polygon he stands on.
        Coloca(1000, 2000);
        RegistraBichos(mundo, {&soldado});
        mundo.AddAleman(&soldado);
        // The enemy list is filled through a queue; without this the pass would find nobody in it.
        mundo.AplicaColas();
        ASSERT_EQ(vista.Load(nullptr, &soldado), 0);
        vista.SetActiva(true);
        soldado.vista = &vista;
        // Fixes the starting cone, with its apex at (1000, 2000). The tests compare against it to
        // see whether the pass moved it.
        vista.CalculaConoActual();
    }
    // The links are undone before the members are destroyed: the soldier lets go of the vision,
    // the lists are emptied while he still exists, and the world drops its pointers to the table
    // and the managers, which are fixture members too.
    void TearDown() override {
        soldado.vista = nullptr;
        mundo.alemanes.VaciaYAplica();
        VaciaBichos(mundo);
        mundo.gestoresMapa = nullptr;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Moves the body and leaves the cone alone. That gap is what the tests measure: the apex
    // follows him when a pass makes him look.
    void Coloca(float x, float y) {
        soldado.pos[0] = x, soldado.pos[1] = y, soldado.pos[2] = 0;
        soldado.poligono = tabla->GetSector(0)->FindPoligono(x, y);
    }

    std::unique_ptr<TablaSectores> tabla;
    GestorEscenarios escenarios;
    GestoresMapa gestores;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho soldado{"SOLDADO1"};
    VistaTriangular vista;
};

} // namespace

TEST_F(PaseVisionPrueba, ElTickMueveElConoAlaPoseDelSoldado) {
    ASSERT_FLOAT_EQ(vista.apice[0], 1000.0f);
    Coloca(1500, 2500);
    // Without its pass object the world's tick leaves the cone where it was.
    mundo.Actualiza();
    EXPECT_FLOAT_EQ(vista.apice[0], 1000.0f);

    // The tick finds the pass through `gestoresMapa`, so creating it here is enough for the next
    // Actualiza to run it.
    gestores.paseVision = std::make_unique<PaseVision>();
    gestores.paseVision->Init();
    mundo.Actualiza();
    // One soldier in the list, so one look is counted.
    EXPECT_EQ(gestores.paseVision->GetVistas(), 1);
    EXPECT_FLOAT_EQ(vista.apice[0], 1500.0f);
    EXPECT_FLOAT_EQ(vista.apice[1], 2500.0f);
}

TEST_F(PaseVisionPrueba, SoloMiranLosDespiertosConLaVistaActiva) {
    // `activa` and `enLista` are the conditions set up, `mira` the result expected. The first row
    // meets every condition and the others each break a single one.
    struct Caso {
        const char* nombre;
        uint32_t flagsEstado;
        bool activa;
        bool enLista;
        bool mira;
    } casos[] = {
        {"despierto", 0, true, true, true},
        {"muerto", 0x1, true, true, false},
        {"incapacitado", 0x800000, true, true, false},
        {"vista apagada", 0, false, true, false},
        {"fuera de la lista", 0, true, false, false},
    };
    // The pass is called directly here, without the world's tick. The object is reused for all the
    // rows, and the expected count falls from 1 to 0 between the first and the second, so it
    // starts afresh with each pass.
    PaseVision pase;
    pase.Init();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each row starts with the cone computed at (1000, 2000), and he is then moved to (3000,
        // 1000) without recomputing it. An apex at 3000 means he looked, one at 1000 that he was
        // passed over.
        Coloca(1000, 2000);
        vista.SetActiva(true);
        vista.CalculaConoActual();
        soldado.flagsEstado = c.flagsEstado;
        if (!c.activa) vista.flags &= ~Vista::FL_ACTIVA;
        // Leaving the list also goes through the queue, so it is applied before the pass. The
        // matching line at the end of the loop puts him back for the next row.
        if (!c.enLista) mundo.QuitaAleman(&soldado), mundo.AplicaColas();
        Coloca(3000, 1000);
        ActualizaVistasAlemanes(&pase, mundo.alemanes);
        EXPECT_EQ(pase.GetVistas(), c.mira ? 1 : 0);
        EXPECT_FLOAT_EQ(vista.apice[0], c.mira ? 3000.0f : 1000.0f);
        if (!c.enLista) mundo.AddAleman(&soldado), mundo.AplicaColas();
    }
}

namespace {
// Stands in for the screen: it gives the same answer whatever scenario it is asked about, as
// `mostrada` says.
struct PantallaPaseVision : ServiciosLineasVision {
    bool mostrada = true;
    bool IsEscenarioEnPantalla(int32_t) override { return mostrada; }
};
} // namespace

// The pass draws a line to every ally the watcher sees, while the watcher's scenario is on screen;
// the line list's own tick keeps them.
TEST_F(PaseVisionPrueba, LasLineasMuestranALosAliadosQueVeUnVigiaEnPantalla) {
    PaseVision pase;
    pase.Init();
    ListaLineasVision lineas;
    lineas.Init();
    PantallaPaseVision pantalla;
    lineas.SetServicios(&pantalla);
    Bicho visto("VISTO1");
    visto.pos[0] = 1300, visto.pos[1] = 2000, visto.pos[2] = 0;
    visto.poligono = soldado.poligono;
    visto.escenario = 0;
    // The seen man is written by hand into the vision's list, so the rows depend on his side and
    // on the screen and not on his being noticed first.
    vista.percibidos.emplace_back();
    RefSegura::Set(&vista.percibidos.back().ref, &visto);
    struct Caso {
        const char* nombre;
        int32_t bando;
        bool mostrada;
        bool linea;
    } casos[] = {
        {"aliado", BANDO_ALIADO, true, true},
        {"aliado fuera de pantalla", BANDO_ALIADO, false, false},
        {"neutral", BANDO_NEUTRAL, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        visto.bandoOriginal = visto.bando = c.bando;
        pantalla.mostrada = c.mostrada;
        // The line list is an extra argument; the calls of the test above do without it and just
        // move the cones.
        ActualizaVistasAlemanes(&pase, mundo.alemanes, &lineas);
        EXPECT_EQ(!lineas.GetTramos().empty(), c.linea);
        // The first tick after a pass keeps the line and the second, with no pass in between,
        // drops it. A line therefore lasts only while passes go on renewing it, and each row ends
        // with an empty list.
        lineas.Update();
        EXPECT_EQ(!lineas.GetTramos().empty(), c.linea) << "kept by the list's tick";
        lineas.Update();
        EXPECT_TRUE(lineas.GetTramos().empty()) << "gone at the next tick without a pass";
    }
    // `visto` is a local while the vision belongs to the fixture, so the entry that refers to him
    // is taken out here.
    vista.percibidos.clear();
}
