// Entities carrying the scenery behaviours, footprint actions and selection volumes: their whole
// saved block loads back and saves again identically.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives each run a world of its own with a sound manager attached. g_Mundo is a global pointer, so
// SetUp keeps the previous value and TearDown puts it back; otherwise a later test would reach a
// world that no longer exists.
class BichosEscenarioGrabacion : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The one scenario name here is the PUERTO that the .ESC key of the descriptions below
        // refers to.
        mundo.nombresEscenarios = {"PUERTO"};
        // Doors preload their sounds.
        mundo.gestorSndFis = &sonidos;
    }
    void TearDown() override {
        // The entities go and the queues are applied while g_Mundo and the sound manager are still
        // set, so whatever that clean-up reaches through them is still there.
        VaciaBichos(mundo);
        mundo.AplicaColas();
        mundo.gestorSndFis = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }

    // Declared before mundo and so destroyed after it, because the world holds a plain pointer to
    // it.
    GestorSndFis sonidos;
    Mundo mundo;
    Mundo* anterior = nullptr;
};

} // namespace

TEST_F(BichosEscenarioGrabacion, CadaFormaGrabaCargaYGrabaIgual) {
    struct Caso {
        const char* compor;
        const char* volumen;
    };
    // Each row pairs a behaviour with the selection volume its entity carries, so a single loop
    // covers both kinds of saved data.
    const Caso casos[] = {
        {"ComporEscala", "Escala"},      {"ComporGancho", "Gancho"},       {"ComporPuertaGaraje", "Puertas"},
        {"ComporPisada", "LinExtru"},    {"ComporBotiquin", "Escala"},     {"ComporSenuelo", "Escala"},
        {"ComporLanzallamas", "Escala"}, {"ComporLlama", "Escala"},        {"ComporBazooka", "Escala"},
        {"ComporPoste", "Escala"},       {"ComporAccesoEscala", "Escala"}, {"ComporBombilla", "Escala"},
        {"ComporLuzAlarma", "Escala"},   {"ComporColumnaHumo", "Escala"},  {"ComporFogata", "Escala"},
        {"ComporPuerta", "Escala"},      {"ComporEscondite", "Escala"},    {"ComporVentana", "Escala"}};
    // The fence needs a floor under it: its case is with the quay's fences.
    // The keys each volume cannot do without.
    auto parametros = [](const std::string& v) -> std::string {
        if (v == "Escala" || v == "Gancho") return "[ .SEMI_ANCHURA 10 ]";
        if (v == "Puertas") return "[ .ALTURA 50 .P1 ( 0 0 0 ) .P2 ( 40 0 0 ) ]";
        if (v == "LinExtru") return "[ .ALTURA 80 .ANCHURA 30 ]";
        return "[ ]";
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.compor);
        // For ComporPisada the volume part becomes ( LinExtru [ .ALTURA 80 .ANCHURA 30 ] ) and the
        // behaviour part ( ComporPisada [ ] ). Two behaviours get a key of their own, the lamp a
        // light target and the garage door a position; the others get an empty block.
        std::string texto =
            std::string("[ .TOKEN OBJ1 .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] .ZONASELECCION ( ") + c.volumen + " " +
            parametros(c.volumen) + " ) .ACCIONES ( ( Ac_DejarPisadasLogicas [ ] ) ( Ac_DejarPisadasGraficas [ ] ) )" +
            " .COMPORTAMIENTO ( " + c.compor +
            (std::string(c.compor) == "ComporBombilla"       ? " [ .POS_TARGET_LUZ ( 0 0 0 ) ]"
             : std::string(c.compor) == "ComporPuertaGaraje" ? " [ .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] ]"
                                                             : " [ ]") +
            " ) ]";
        Bicho b;
        ASSERT_EQ(b.Load(Nodo(texto.c_str())), 0);
        // A behaviour's block names its owner by token, so OBJ1 is registered before the copy
        // loads and looks names up in the world.
        RegistraBichos(mundo, {&b});
        StreamGrabacionEscritura w(256, 256);
        ASSERT_EQ(b.Serializa(1, &w), 0);
        auto bytes = BytesEscritos(w);
        Bicho copia;
        auto r = Lector(bytes);
        ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(copia.acciones.GetNumElementos(), 2);
        ASSERT_NE(copia.GetComportamiento(), nullptr);
        StreamGrabacionEscritura w2(256, 256);
        ASSERT_EQ(copia.Serializa(1, &w2), 0);
        // Comparing two saves covers every byte written without listing fields: a value lost or
        // changed by the load shows up as a difference in the second block.
        EXPECT_EQ(BytesEscritos(w2), bytes);
        copia.ReleaseSiCargado();
        // The world holds a pointer to b, which lives for one pass of the loop. It has to be
        // dropped here, before b is destroyed and the next case registers another entity with the
        // same token.
        VaciaBichos(mundo);
        b.ReleaseSiCargado();
        mundo.AplicaColas();
        // A lamp's light stays with the world, which this test never loads.
        mundo.BorraLuces();
    }
}
