// A rail lorry's named routes: reading them, starting and following one to its end through the
// rail motor, pausing and stopping with their events, and the saved block.
#include "Juego/Vehiculos/RutasVehiculo.h"

#include "Juego/Vehiculos/PruebaRailes.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "comun/StreamsGrabacion.h"

#include <cstring>

namespace {

// The three routes each exercise a different case. IDA has two edges in a known scenario, so it
// can be started. LEJOS names a scenario the world lacks, so it loads with its edges dropped. UNO
// has a single edge, enough to be marked but too few to be started, and is the one with a starting
// direction of 1.
constexpr const char* kRutasLorry = "[ .RUTAS (\n"
                                    "  [ .NOMBRE IDA .ESCENARIO PUERTO1 .NODOS_RECORRIDO (\n"
                                    "      [ .ID_ARISTA 10 .T 0.1 ] [ .ID_ARISTA 11 .T 0.5 ] ) ]\n"
                                    "  [ .NOMBRE LEJOS .ESCENARIO NINGUNO .NODOS_RECORRIDO (\n"
                                    "      [ .ID_ARISTA 10 ] [ .ID_ARISTA 11 ] ) ]\n"
                                    "  [ .NOMBRE UNO .ES_SENTIDO_INICIAL_DEFECTO 1 .ESCENARIO PUERTO1\n"
                                    "    .NODOS_RECORRIDO ( [ .ID_ARISTA 11 .T 0.25 ] ) ] ) ]";

class RutasVehiculoPrueba : public PruebaRailes {
protected:
    // The base fixture goes first because camion, motor and grafo come from it. The lorry is then
    // put on edge 10 at 0.1, which is IDA's first point, so that route begins where the lorry
    // already stands.
    void SetUp() override {
        PruebaRailes::SetUp();
        ASSERT_EQ(rutas.Load(Nodo(kRutasLorry)), 0);
        ASSERT_EQ(rutas.SetVehiculo(&camion), 0);
        motor.ColocaEnTramo(grafo->FindArista(10), 0.1f, 1);
    }
    // Reverse order of SetUp: the routes let go while the base fixture's lorry and rail network
    // still exist.
    void TearDown() override {
        rutas.Release();
        PruebaRailes::TearDown();
    }
    // Motor and routes tick together until the route set stops following.
    int Sigue(int maximo = 300) {
        int ticks = 0;
        // The motor moves before the routes look at the result. The limit keeps a route that never
        // ends from hanging the test, so callers check siguiendo afterwards rather than trust the
        // tick count.
        for (; rutas.siguiendo && ticks < maximo; ticks++) {
            motor.Tick();
            rutas.Update();
        }
        return ticks;
    }

    RutasVehiculo rutas;
};

} // namespace

TEST_F(RutasVehiculoPrueba, LoadsEveryRouteAndLeavesAnUnknownScenarioEmpty) {
    ASSERT_EQ(rutas.GetNumRutas(), 3);
    EXPECT_STREQ(rutas.GetRuta(0)->nombre, "IDA");
    EXPECT_EQ(rutas.GetRuta(0)->escenario, 0);
    EXPECT_EQ(rutas.GetRuta(0)->tramos.size(), 2u);
    ASSERT_NE(rutas.GetTramo(0, 1), nullptr);
    EXPECT_EQ(rutas.GetTramo(0, 1)->id, 11);
    EXPECT_FLOAT_EQ(rutas.GetTramo(0, 1)->t, 0.5f);
    // IDA has edges 0 and 1, so index 2 is the first one past the end. A bad edge index and a bad
    // route index both give null.
    EXPECT_EQ(rutas.GetTramo(0, 2), nullptr);
    EXPECT_EQ(rutas.GetTramo(5, 0), nullptr);
    EXPECT_TRUE(rutas.GetRuta(1)->tramos.empty()) << "unknown scenario";
    EXPECT_EQ(rutas.GetSentidoInicial(2), 1);
    EXPECT_EQ(rutas.GetSentidoInicial(0), 0);
    // Three named routes were loaded but one network route is alive: it belongs to the whole set,
    // not to each route.
    EXPECT_EQ(RutaNodos::GetNumVivos(), 1);
    // Loading again releases the old network route first; a known route without its edge list
    // fails; the list may also be given directly.
    RutasVehiculo otra;
    EXPECT_EQ(otra.Load(Nodo("[ .RUTAS ( [ .NOMBRE A .ESCENARIO PUERTO1 ] ) ]")), 1);
    ASSERT_EQ(otra.Load(Nodo("( [ .NOMBRE B .ESCENARIO PUERTO1 .NODOS_RECORRIDO ( [ .ID_ARISTA 3 ] ) ] )")), 0);
    EXPECT_EQ(otra.GetNumRutas(), 1);
    // One for the fixture's set and one for otra. A reload that kept its old network route would
    // make this 3.
    EXPECT_EQ(RutaNodos::GetNumVivos(), 2);
    // A name longer than its field is cut.
    ASSERT_EQ(otra.Load(Nodo("[ .RUTAS ( [ .NOMBRE ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ] ) ]")), 0);
    // The name has 36 characters; 31 of them and the terminator fill the 32-byte field. The route
    // also loads without naming a scenario.
    EXPECT_EQ(std::strlen(otra.GetRuta(0)->nombre), 31u);
}

TEST_F(RutasVehiculoPrueba, StartsOnlyRoutesOfTwoEdgesAndFollowsToTheEnd) {
    struct Caso {
        const char* nombre;
        int32_t indice;
    };
    // Entries with a name go through BuscaRuta, those with a null name through SeleccionaRuta.
    // They cover a route with no edges, one with a single edge, an unknown name, the index just
    // past the last of three routes, and a negative index.
    const Caso malos[] = {{"LEJOS", -1}, {"UNO", -1}, {"NADA", -1}, {nullptr, 3}, {nullptr, -1}};
    for (const Caso& c : malos) {
        SCOPED_TRACE(c.indice);
        EXPECT_EQ(c.nombre ? rutas.BuscaRuta(c.nombre) : rutas.SeleccionaRuta(c.indice), 1);
    }
    // A refused start must have no side effects: no event sent and nothing being followed.
    EXPECT_TRUE(oyente.Avisos().empty());
    EXPECT_FALSE(rutas.siguiendo);
    // Marking asks less than starting: UNO was refused above, yet here it becomes the current
    // route, index 2. An index outside the list is still refused.
    EXPECT_EQ(rutas.MarcaRuta("UNO"), 0);
    EXPECT_EQ(rutas.rutaActual, 2);
    EXPECT_EQ(rutas.MarcaRutaIndice(7), 1);

    ASSERT_EQ(rutas.BuscaRuta("IDA"), 0);
    // The start event is sent by the call itself, before any tick.
    EXPECT_EQ(oyente.Avisos(), std::vector<intptr_t>{RutasVehiculo::RUTA_EMPEZADA});
    EXPECT_TRUE(rutas.ultimoDado);
    const int ticks = Sigue();
    // More than ten ticks shows the lorry travelled from edge 10 to edge 11 instead of being
    // placed at the end.
    EXPECT_GT(ticks, 10);
    EXPECT_FALSE(rutas.siguiendo);
    EXPECT_EQ(oyente.Avisos(), (std::vector<intptr_t>{RutasVehiculo::RUTA_EMPEZADA, RutasVehiculo::RUTA_TERMINADA}));
    EXPECT_EQ(camion.tramoRed, grafo->FindArista(11));
    EXPECT_NEAR(camion.paramRed, 0.5f, 0.001f);
    EXPECT_NEAR(camion.pos[0], 140, 0.1f);
    // Restarting from there: the first edge is behind the lorry now, and the planner takes it back.
    EXPECT_EQ(rutas.Reinicia(), 0);
}

TEST_F(RutasVehiculoPrueba, StopPauseAndResumeSendTheirEventsOnce) {
    rutas.Stop();
    EXPECT_EQ(oyente.Avisos(), std::vector<intptr_t>{RutasVehiculo::RUTA_TERMINADA}) << "even with nothing running";
    oyente.eventos.clear();
    ASSERT_EQ(rutas.SeleccionaRuta(0), 0);
    motor.Tick();
    rutas.Update();
    // The second call must do nothing; the exact event list checked below would show a repeated
    // pause. The same goes for the doubled Reanuda.
    rutas.Pausa();
    rutas.Pausa();
    const float x = camion.pos[0];
    for (int i = 0; i < 5; i++) {
        motor.Tick();
        rutas.Update();
    }
    EXPECT_FLOAT_EQ(camion.pos[0], x) << "the motor is paused too";
    rutas.Reanuda();
    rutas.Reanuda();
    EXPECT_EQ(oyente.Avisos(), (std::vector<intptr_t>{RutasVehiculo::RUTA_EMPEZADA, RutasVehiculo::RUTA_PAUSADA,
                                                      RutasVehiculo::RUTA_REANUDADA}));
    motor.Tick();
    EXPECT_GT(camion.pos[0], x);
    rutas.Stop();
    EXPECT_FALSE(rutas.siguiendo);
    EXPECT_EQ(oyente.Avisos().back(), RutasVehiculo::RUTA_TERMINADA);
    // To a point: the route ends first, then the point order starts.
    oyente.eventos.clear();
    const float punto[3] = {170, 102, 0};
    // A null first argument is refused without an event, so the list checked at the end of the
    // test begins with the valid order.
    EXPECT_EQ(rutas.IrAPunto(nullptr, punto), 1);
    ASSERT_EQ(rutas.IrAPunto(muelle, punto), 0);
    EXPECT_TRUE(rutas.yendoAPunto);
    for (int i = 0; i < 300 && rutas.yendoAPunto; i++) {
        motor.Tick();
        rutas.Update();
    }
    EXPECT_FALSE(rutas.yendoAPunto);
    // The first RUTA_TERMINADA comes although Stop had already ended the route: the point order
    // ends whatever is there before it announces its own start.
    EXPECT_EQ(oyente.Avisos(), (std::vector<intptr_t>{RutasVehiculo::RUTA_TERMINADA, RutasVehiculo::RUTA_EMPEZADA,
                                                      RutasVehiculo::RUTA_TERMINADA}));
    EXPECT_NEAR(camion.pos[0], 170, 2.0f);
}

TEST_F(RutasVehiculoPrueba, SavedBlockComesBackAndBadCountsFail) {
    ASSERT_EQ(rutas.SeleccionaRuta(0), 0);
    motor.Tick();
    rutas.Update();
    // Saved one tick into IDA, so the block holds a route being followed and a live network route.
    const std::vector<uint8_t> bien = GrabaBloque(rutas);
    {
        auto r = Lector(bien);
        ASSERT_EQ(rutas.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(rutas.vehiculo, &camion);
        ASSERT_EQ(rutas.GetNumRutas(), 3);
        EXPECT_STREQ(rutas.GetRuta(0)->nombre, "IDA");
        EXPECT_EQ(rutas.GetRuta(0)->tramos.size(), 2u);
        EXPECT_TRUE(rutas.siguiendo);
        ASSERT_NE(rutas.rutaRed, nullptr);
        EXPECT_EQ(RutaNodos::GetVivo(0), rutas.rutaRed);
        // Saving the restored set gives identical bytes, which also covers fields not compared one
        // by one.
        EXPECT_EQ(GrabaBloque(rutas), bien);
    }
    // The route count sits after the loaded byte, the vehicle reference and the network route.
    StreamGrabacionEscritura w(64, 64);
    uint8_t cargado = 1;
    uint32_t presente = 1;
    Bicho* vehiculo = &camion;
    w.SerializaUint8(1, cargado);
    ASSERT_EQ(SerializaRefBicho(1, vehiculo, &w), 0);
    w.SerializaUint32(1, presente);
    ASSERT_EQ(rutas.rutaRed->Serializa(1, &w), 0);
    const size_t cuenta = size_t(w.GetTamano());
    const size_t nombre = cuenta + 8;
    // Guards the computed offset: four bytes match "IDA" with its terminator, so the patches below
    // land where intended.
    ASSERT_EQ(std::memcmp(&bien[nombre], "IDA", 4), 0);
    struct Caso {
        size_t offset;
        std::vector<uint8_t> bytes;
        int resultado;
    };
    // Values are little-endian. The first count reads as 268435455 and the second as -1. The edge
    // count follows the 32-byte name, the four-byte scenario and one more byte, and its patch
    // reads as 1073741824.
    const Caso casos[] = {
        {cuenta, {0xFF, 0xFF, 0xFF, 0x0F}, 1},                                      // far more routes than bytes
        {cuenta, {0xFF, 0xFF, 0xFF, 0xFF}, 1},                                      // negative
        {nombre, std::vector<uint8_t>(32, 'X'), 0}, {nombre + 32, {9, 0, 0, 0}, 0}, // a scenario not in this world
        {nombre + 32 + 5, {0, 0, 0, 0x40}, 1},                                      // edge count past the end
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.offset);
        std::vector<uint8_t> d = bien;
        std::memcpy(&d[c.offset], c.bytes.data(), c.bytes.size());
        // Each case starts from an empty set, so what is found after the load comes from that load
        // and not from the previous case.
        rutas.Release();
        auto r = Lector(d);
        EXPECT_EQ(rutas.Serializa(0, r.get()), c.resultado);
        if (c.resultado) {
            EXPECT_EQ(rutas.cargado, 0);
            EXPECT_EQ(rutas.rutaRed, nullptr);
            continue;
        }
        // The patch identifies the case: the name is the one of 32 bytes, and the scenario the one
        // starting with 9.
        if (c.bytes.size() == 32) {
            EXPECT_EQ(std::strlen(rutas.GetRuta(0)->nombre), 31u) << "cut to its terminator";
        }
        if (c.bytes[0] == 9) {
            // An unknown scenario in a save is treated as in the text: the load succeeds, but the
            // route loses its edges.
            EXPECT_EQ(rutas.GetRuta(0)->escenario, -1);
            EXPECT_TRUE(rutas.GetRuta(0)->tramos.empty());
        }
    }
    EXPECT_EQ(RutaNodos::GetNumVivos(), 0) << "the failed load left no network route behind";
}
