// The rail patrol of orders on the quay's small network: reading the routes, running every order
// kind, loops, stopping and resuming, the turret helper, and the saved block with its bad input.
#include "Juego/Vehiculos/RecPatrullaRail.h"

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/PruebaRailes.h"
#include "Juego/Vehiculos/TorretaRail.h"
#include "comun/StreamsGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Adds to the rail lorry the parts a patrol drives. The patrol gives its orders to the route
// follower red and to the turret helper; the helper sends event 13 to the lorry, and the recording
// behaviour vehiculo turns it into a target for control. What a real vehicle would do beyond that,
// such as firing, the tests imitate by hand.
class RecPatrullaRailPrueba : public PruebaRailes {
protected:
    void SetUp() override {
        PruebaRailes::SetUp();
        control.Init(0);
        control.SetLimites(0, 10.0f, 10.0f, 1.0f);
        // With kind 12 the turret helper waits for the turn control to finish. The aiming test
        // switches to 4 to show the other path.
        datos.SetTipo(12);
        datos.SetRepresentacion(&control);
        camion.datosTipo = &datos;
        // Replaces the base fixture's listener, because this one passes the turret events on to
        // control; without it the turret would not turn.
        camion.compor = &vehiculo;
        vehiculo.control = &control;
        // Starting on edge 10 means that an order for edge 11 has to cross node 2 first.
        motor.ColocaEnTramo(grafo->FindArista(10), 0.1f, 1);
        ASSERT_EQ(RutaNodos::Crea(&red), 0);
        ASSERT_EQ(red->Init(), 0);
        ASSERT_EQ(red->SetBicho(&camion), 0);
        torreta.Init(&camion, nullptr);
    }
    // The patrol goes first because it holds the route follower, and the follower goes back before
    // the base class frees the route table. The mission set by some tests is a local of the test
    // body, already gone here, so the world's pointer to it is just dropped.
    void TearDown() override {
        patrulla.Release();
        RutaNodos::Destruye(&red);
        camion.datosTipo = nullptr;
        mundo.mision = nullptr;
        PruebaRailes::TearDown();
    }
    // Returns the result of Init alone. The setters run even when it fails, and they come before
    // the first Reanudar, which already needs the vehicle, the follower and the turret to start an
    // order.
    int Carga(const char* texto) {
        const int r = patrulla.Init(Nodo(texto));
        patrulla.SetVehiculo(&camion);
        patrulla.SetSeguidor(red);
        patrulla.SetTorreta(&torreta);
        return r;
    }
    // One game tick. The lorry and its route move first, then the turret, then the helper that
    // watches it, and the patrol comes last so that it sees in this same tick what the others
    // finished. The exact tick counts in the tests depend on this order.
    void Tick() {
        motor.Tick();
        red->Avanza();
        control.Update();
        torreta.Update();
        patrulla.Update();
    }
    // Ticks while the patrol stays in its state; how many.
    int Mientras(int32_t estado, int maximo = 400) {
        int n = 0;
        // The cap turns a state that never ends into a failed check instead of an endless loop.
        for (; patrulla.GetEstado() == estado && n < maximo; n++) Tick();
        return n;
    }
    // The kinds of a route's orders by position; a 0 marks an order that was read but is invalid.
    std::vector<int32_t> Tipos(int32_t ruta) const {
        std::vector<int32_t> t;
        for (const EscalaRail& e : patrulla.GetRutas()->Ruta(ruta)->escalas) t.push_back(e.tipo);
        return t;
    }

    ControlGiro control;
    DatosEspecificos datos;
    ComporOyentePatrullaRail vehiculo;
    RutaNodos* red = nullptr;
    TorretaRail torreta;
    RecPatrullaRail patrulla;
};

// Good and bad orders are mixed in the first route on purpose. A bad one keeps its slot, so the
// positions 0 to 9 used in the checks are the positions in this text. The names vary in case, and
// the last two routes leave out some fields to bring out their defaults.
constexpr const char* kLecturaPatrullaRail =
    "[ .RECPATRULLA_RAIL [ .NO_MARCHA_ATRAS 1 .RUTA_DEFECTO vuelta .RUTAS (\n"
    "  [ .NOMBRE IDA .ESCENARIO PUERTO1 .VEL_NORMAL 4 .TIPO_VEL_DEFECTO vel_rapida .ESCALAS (\n"
    "    ( sigue_arista [ .ID_ARISTA 11 .LAMBDA 0.5 .VEL vel_turbo .ENCARA_TORRETA [ .ANG_MUNDO 90 ] ] )\n"
    "    ( SIGUE_ARISTA [ .ID_ARISTA 99 ] )\n"
    "    ( ESPERA [ .TIEMPO 3 ] )\n"
    "    ( ENCARA_TORRETA [ .POS_MUNDO ( 1 2 3 ) ] )\n"
    "    ( DISPARA [ ] )\n"
    "    ( LANZA_EVENTO [ .FLI_EVENTO ALARMA_LARGA ] )\n"
    "    ( VOLAR [ ] )\n"
    "    ( ESPERA_EVENTO )\n"
    "    ( SIGUE_ARISTA [ .ID_ARISTA 10 .VEL RAPIDISIMA ] )\n"
    "    ( encara_torreta [ ] ) ) ]\n"
    "  [ .NOMBRE VUELTA .LOOP 1 .ESCALAS ( ( ESPERA [ ] ) ) ]\n"
    "  [ .ESCENARIO NINGUNO .VEL_RAPIDA 7 ] ) ] ]";

} // namespace

TEST_F(RecPatrullaRailPrueba, ReadsRoutesAndOrdersAndFailsWithoutRoutes) {
    ASSERT_EQ(Carga(kLecturaPatrullaRail), 0);
    EXPECT_EQ(patrulla.GetEstado(), RecPatrullaRail::LISTA);
    EXPECT_EQ(patrulla.detenida, 1);
    EXPECT_EQ(patrulla.marchaAtras, 0);
    const RutasRail* r = patrulla.GetRutas();
    ASSERT_EQ(r->GetNumRutas(), 3);
    EXPECT_EQ(r->rutaDefecto, 1) << "named without case";
    EXPECT_EQ(r->rutaActual, 1);
    // No order has been started yet; the index moves once the patrol is resumed.
    EXPECT_EQ(r->indice, -1);
    // Unknown names, a segment not in the network, DISPARA without a point and an entry without
    // parameters are invalid.
    EXPECT_EQ(Tipos(0), (std::vector<int32_t>{1, 0, 2, 3, 0, 5, 0, 0, 1, 3}));
    RutaRail* ida = r->Ruta(0);
    EXPECT_EQ(ida->escenario, 0);
    EXPECT_EQ(ida->tipoVelDefecto, EscalaRail::VEL_RAPIDA);
    EXPECT_FLOAT_EQ(ida->velocidades[0], 4.0f);
    // Only VEL_NORMAL 4 is written in the text. The other two come out one higher each, 5 and 6,
    // just as VEL_RAPIDA 7 in the third route gives 8 for the fastest.
    EXPECT_FLOAT_EQ(ida->velocidades[1], 5.0f);
    EXPECT_FLOAT_EQ(ida->velocidades[2], 6.0f);
    EXPECT_FLOAT_EQ(ida->GetVelocidad(9), 5.0f) << "any other kind is the route's default";
    const EscalaRail& sigue = ida->escalas[0];
    EXPECT_EQ(sigue.tipoVel, EscalaRail::VEL_TURBO);
    EXPECT_FLOAT_EQ(sigue.lambda, 0.5f);
    EXPECT_EQ(sigue.encaraTorreta, 1);
    EXPECT_EQ(sigue.tipoApuntado, EscalaRail::APUNTA_MUNDO);
    // Angles are kept as fractions of a turn in 32 bits: 90 / 360 * 4294967296 = 1073741824.
    EXPECT_EQ(sigue.angulo, 1073741824u);
    EXPECT_EQ(ida->escalas[2].ticks, 3);
    EXPECT_EQ(ida->escalas[3].tipoApuntado, EscalaRail::APUNTA_POSICION);
    EXPECT_FLOAT_EQ(ida->escalas[3].pos[2], 3.0f);
    // Event names are cut to four letters, so ALARMA_LARGA becomes ALAR.
    EXPECT_EQ(ida->escalas[5].evento, IdCuatroLetras("ALAR"));
    EXPECT_EQ(ida->escalas[8].tipoVel, EscalaRail::VEL_RAPIDA) << "an unknown VEL takes the default kind";
    EXPECT_EQ(ida->escalas[9].tipoApuntado, EscalaRail::APUNTA_LOCAL);
    EXPECT_EQ(ida->escalas[9].angulo, 0u);
    // Reading the mark clears it, so the second call must answer false.
    EXPECT_TRUE(ida->escalas[9].TestAndClearNueva());
    EXPECT_FALSE(ida->escalas[9].TestAndClearNueva());
    EXPECT_TRUE(r->Ruta(1)->IsLoop());
    EXPECT_EQ(r->Ruta(1)->escenario, 0) << "no ESCENARIO";
    const RutaRail* sinNombre = r->Ruta(2);
    EXPECT_EQ(std::strncmp(sinNombre->nombre, "RUTA_RAIL_", 10), 0);
    // A scenario name the world does not have gives -1, whereas leaving the field out gives 0, as
    // in the second route.
    EXPECT_EQ(sinNombre->escenario, -1);
    EXPECT_FLOAT_EQ(sinNombre->velocidades[2], 8.0f);
    EXPECT_EQ(sinNombre->tipoVelDefecto, EscalaRail::VEL_NORMAL);

    for (const char* malo : {"[ .RECPATRULLA_RAIL [ .RUTAS ( ) ] ]", "[ .RECPATRULLA_RAIL [ ] ]", "[ ]"}) {
        SCOPED_TRACE(malo);
        RecPatrullaRail otra;
        EXPECT_EQ(otra.Init(Nodo(malo)), 1);
        EXPECT_EQ(otra.GetEstado(), RecPatrullaRail::FALLO_CARGA);
        EXPECT_EQ(otra.GetRutas(), nullptr);
        // After a failed load there is no route set, and resuming or updating must cope with that.
        otra.Reanudar();
        otra.Update();
    }
}

TEST_F(RecPatrullaRailPrueba, RunsEveryOrderKindToTheEndOfTheRoute) {
    Mision mision;
    ASSERT_EQ(mision.Load(nullptr), 0);
    mundo.mision = &mision;
    ComporOyentePatrullaRail oyenteMision;
    Bicho testigo{"TESTIGO"};
    testigo.compor = &oyenteMision;
    ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("UNOX"), &testigo), 0);
    ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("DOSX"), &testigo), 0);
    ASSERT_EQ(Carga("[ .RECPATRULLA_RAIL [ .RUTAS ( [ .NOMBRE IDA .ESCENARIO PUERTO1 .ESCALAS (\n"
                    "  ( SIGUE_ARISTA [ .ID_ARISTA 11 .LAMBDA 0.5 ] )\n"
                    "  ( ESPERA [ .TIEMPO 3 ] )\n"
                    "  ( ENCARA_TORRETA [ .ANG_LOCAL 40 ] )\n"
                    "  ( DISPARA [ .POS_MUNDO ( 140 300 0 ) ] )\n"
                    "  ( LANZA_EVENTO [ .FLI_EVENTO UNOX ] )\n"
                    "  ( LANZA_EVENTO [ .FLI_EVENTO DOSX ] ) ) ] ) ] ]"),
              0);
    patrulla.Reanudar();
    EXPECT_EQ(patrulla.detenida, 0);
    EXPECT_EQ(patrulla.GetEstado(), RecPatrullaRail::SIGUIENDO);
    EXPECT_EQ(patrulla.ocupado, RecPatrullaRail::OCUPADO_RUTA);
    EXPECT_EQ(vehiculo.De(19), std::vector<int64_t>{0}) << "normal speed, first gear";
    EXPECT_GT(Mientras(RecPatrullaRail::SIGUIENDO), 10);
    EXPECT_EQ(camion.tramoRed, grafo->FindArista(11));
    // Edge 11 runs from x 100 to x 180, so LAMBDA 0.5 stops the lorry at 100 + 0.5 * 80 = 140.
    EXPECT_NEAR(camion.pos[0], 140, 0.5f);

    // The wait: gear 3, then the order after TIEMPO + 1 ticks.
    ASSERT_EQ(patrulla.GetEstado(), RecPatrullaRail::ESPERANDO);
    EXPECT_EQ(vehiculo.De(19), (std::vector<int64_t>{0, 3}));
    EXPECT_EQ(Mientras(RecPatrullaRail::ESPERANDO), 4);

    // The turret turns 40 degrees relative to the lorry, and the order ends when it stops.
    ASSERT_EQ(patrulla.GetEstado(), RecPatrullaRail::GIRANDO_TORRETA);
    ASSERT_FALSE(vehiculo.De(13).empty());
    // The request is compared to within 2 units of a 32-bit angle. The angle reached, checked
    // after the turn, is allowed 1.5 degrees for the place where the control stops.
    EXPECT_NEAR(double(vehiculo.De(13).back()), double(GradosPatrullaRail(40)), 2.0);
    EXPECT_GT(Mientras(RecPatrullaRail::GIRANDO_TORRETA), 2);
    EXPECT_NEAR(double(control.GetAngulo()), double(GradosPatrullaRail(40)), double(GradosPatrullaRail(1.5)));

    // Firing: the turret comes round to the point (due north of the lorry), then the shot.
    ASSERT_EQ(patrulla.GetEstado(), RecPatrullaRail::DISPARANDO);
    // The target is 200 to the north and the lorry may be up to 0.5 off x = 140, which shifts the
    // bearing by about 0.14 degrees; the 2 degrees allowed cover it.
    EXPECT_NEAR(double(vehiculo.De(13).back()), double(GradosPatrullaRail(90)), double(GradosPatrullaRail(2)));
    EXPECT_TRUE(vehiculo.disparos.empty());
    // The listener records the shot but does not fire, so the test raises the flag itself. It does
    // so before the shot; otherwise the order could end before the hold is checked.
    datos.SetFlag(1);
    for (int i = 0; i < 40 && vehiculo.disparos.empty(); i++) Tick();
    ASSERT_EQ(vehiculo.disparos.size(), 1u);
    EXPECT_EQ(vehiculo.disparos[0], (std::vector<float>{140, 300, 0}));
    // While the vehicle fires the order holds; the two events then fire in one tick.
    Tick();
    Tick();
    EXPECT_EQ(patrulla.GetEstado(), RecPatrullaRail::DISPARANDO);
    EXPECT_TRUE(oyenteMision.De(MSG_EVENTO_MISION).empty());
    datos.SetFlag(0);
    Tick();
    EXPECT_EQ(oyenteMision.De(MSG_EVENTO_MISION),
              (std::vector<int64_t>{IdCuatroLetras("UNOX"), IdCuatroLetras("DOSX")}));
    EXPECT_EQ(patrulla.GetEstado(), RecPatrullaRail::TERMINADA);
    EXPECT_EQ(patrulla.resultado, RecPatrullaRail::RESULTADO_ACABADA);
    EXPECT_EQ(vehiculo.De(19).back(), 3);
    const size_t antes = vehiculo.eventos.size();
    Tick();
    EXPECT_EQ(vehiculo.eventos.size(), antes) << "a finished route stays quiet";
    // The behaviour is a local that testigo merely points at, so the link is cut before either is
    // destroyed.
    testigo.compor = nullptr;
}

TEST_F(RecPatrullaRailPrueba, TheDriverHearsTheAwaitedEventsAndStartsTheEngine) {
    Mision mision;
    ASSERT_EQ(mision.Load(nullptr), 0);
    mundo.mision = &mision;
    Bicho soldado{"CONDUCTOR"};
    ComporOyentePatrullaRail oido;
    soldado.compor = &oido;
    Habitaculo hab;
    hab.cargado = 1;
    hab.dueno = &camion;
    hab.numPlazas = 1;
    hab.plazas.resize(1);
    OcupanteHabitaculo o;
    o.bicho = &soldado;
    o.plaza = &hab.plazas[0];
    // The patrol finds its driver through the lorry's compartment, by the place marked as being
    // driven from.
    hab.plazas[0].ocupada = hab.plazas[0].conduciendo = 1;
    hab.plazas[0].ocupante = &o;
    camion.habitaculo = &hab;
    ASSERT_EQ(Carga("[ .RECPATRULLA_RAIL [ .RUTAS ( [ .NOMBRE IDA .ESCALAS ( ( ESPERA_EVENTO [ .FLI_EVENTO VAMOS ] )\n"
                    "  ( ESPERA [ .TIEMPO 9 ] ) ) ] [ .NOMBRE OTRA .ESCALAS ( ( ESPERA_EVENTO [ .FLI_EVENTO ALTO ] ) ) "
                    "] ) ] ]"),
              0);
    patrulla.Reanudar();
    ASSERT_EQ(vehiculo.De(20).size(), 1u) << "the engine starts for the driver";
    EXPECT_EQ(vehiculo.De(20)[0], int64_t(reinterpret_cast<intptr_t>(&soldado)));
    ASSERT_EQ(patrulla.GetEstado(), RecPatrullaRail::ESPERANDO_EVENTO);
    // The driver hears the events of every route; it hands them on to the patrol.
    mision.LanzaEvento(IdCuatroLetras("ALTO"));
    // ALTO belongs to the route that is not running and is sent first, so it must leave the wait
    // standing; VAMO, the four letters kept from VAMOS, ends it.
    mision.LanzaEvento(IdCuatroLetras("VAMO"));
    EXPECT_EQ(oido.De(MSG_EVENTO_MISION), (std::vector<int64_t>{IdCuatroLetras("ALTO"), IdCuatroLetras("VAMO")}));
    // The mission tells the driver, not the patrol, so the test plays the driver's part and passes
    // on what was heard, in the same order.
    for (const auto& e : oido.eventos) patrulla.OnMensaje(e.first, intptr_t(e.second));
    Tick();
    EXPECT_EQ(patrulla.GetEstado(), RecPatrullaRail::ESPERANDO);
    // The compartment is a local of this test while the lorry lives on until TearDown, so the
    // lorry must let go of it here.
    camion.habitaculo = nullptr;
    hab.plazas[0].ocupante = nullptr;
    soldado.compor = nullptr;
}

TEST_F(RecPatrullaRailPrueba, LoopsRestartAtTheFirstValidOrderAndALapOfNothingEnds) {
    ASSERT_EQ(Carga("[ .RECPATRULLA_RAIL [ .RUTAS (\n"
                    "  [ .NOMBRE BUCLE .LOOP 1 .ESCALAS ( ( NADA [ ] ) ( ESPERA [ .TIEMPO 0 ] )\n"
                    "      ( ESPERA [ .TIEMPO 1 ] ) ( DISPARA [ ] ) ) ]\n"
                    "  [ .NOMBRE EVENTOS .LOOP 1 .ESCALAS ( ( LANZA_EVENTO [ .FLI_EVENTO A ] ) ( NADA [ ] )\n"
                    "      ( LANZA_EVENTO [ .FLI_EVENTO B ] ) ) ]\n"
                    "  [ .NOMBRE MALAS .LOOP 1 .ESCALAS ( ( NADA [ ] ) ( DISPARA [ ] ) ) ]\n"
                    "  [ .NOMBRE VACIA ] ) ] ]"),
              0);
    patrulla.Reanudar();
    const RutasRail* r = patrulla.GetRutas();
    EXPECT_EQ(r->indice, 1) << "the invalid first order is skipped";
    std::vector<int32_t> indices;
    // A wait lasts TIEMPO + 1 ticks, so order 1 takes one tick and order 2 takes two. From order
    // 1, the ticks give 2, 2, and then 1 again, because the invalid orders 3 and 0 are passed over
    // on the way round without using a tick.
    for (int i = 0; i < 7; i++) {
        Tick();
        indices.push_back(r->indice);
    }
    EXPECT_EQ(indices, (std::vector<int32_t>{2, 2, 1, 2, 2, 1, 2}));
    EXPECT_EQ(patrulla.GetEstado(), RecPatrullaRail::ESPERANDO);

    // Only events in a loop: each fires once, then the route ends instead of spinning.
    Mision mision;
    ASSERT_EQ(mision.Load(nullptr), 0);
    mundo.mision = &mision;
    ComporOyentePatrullaRail oyenteMision;
    Bicho testigo{"TESTIGO"};
    testigo.compor = &oyenteMision;
    ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("A"), &testigo), 0);
    ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("B"), &testigo), 0);
    // The patrol is already running, so changing route starts the new one inside this call: both
    // events are out before another tick. The name is matched without case.
    ASSERT_EQ(patrulla.SetPosicion("eventos"), 0);
    EXPECT_EQ(oyenteMision.De(MSG_EVENTO_MISION), (std::vector<int64_t>{IdCuatroLetras("A"), IdCuatroLetras("B")}));
    EXPECT_EQ(patrulla.GetEstado(), RecPatrullaRail::TERMINADA);
    for (const char* ruta : {"MALAS", "VACIA"}) {
        SCOPED_TRACE(ruta);
        // Cleared so that the list of event 19 shows this route alone: a single 3, the stop gear,
        // with no speed sent before it.
        vehiculo.eventos.clear();
        ASSERT_EQ(patrulla.SetPosicion(ruta), 0);
        EXPECT_EQ(patrulla.GetEstado(), RecPatrullaRail::TERMINADA);
        EXPECT_EQ(vehiculo.De(19), std::vector<int64_t>{3});
    }
    // A name that is not in the set is reported with 1.
    EXPECT_EQ(patrulla.SetPosicion("OTRA"), 1);
    testigo.compor = nullptr;
}

TEST_F(RecPatrullaRailPrueba, StopsAndResumesByState) {
    ASSERT_EQ(Carga("[ .RECPATRULLA_RAIL [ .RUTAS ( [ .NOMBRE IDA .ESCENARIO PUERTO1 .ESCALAS (\n"
                    "  ( SIGUE_ARISTA [ .ID_ARISTA 11 .LAMBDA 0.9 .VEL VEL_RAPIDA\n"
                    "      .ENCARA_TORRETA [ .POS_MUNDO ( 20 300 0 ) ] ] )\n"
                    "  ( ESPERA [ .TIEMPO 50 ] ) ( ESPERA_EVENTO [ .FLI_EVENTO SIGUE ] )\n"
                    "  ( ESPERA [ .TIEMPO 50 ] ) ) ] ) ] ]"),
              0);
    // A patrol never stopped ignores a resumption.
    patrulla.Reanudar();
    ASSERT_EQ(patrulla.GetEstado(), RecPatrullaRail::SIGUIENDO);
    // ocupado is a set of bits: this segment order also carries an ENCARA_TORRETA, so the route
    // and the turret are both busy.
    EXPECT_EQ(patrulla.ocupado, RecPatrullaRail::OCUPADO_RUTA | RecPatrullaRail::OCUPADO_TORRETA);
    EXPECT_EQ(vehiculo.De(19), std::vector<int64_t>{1});
    const size_t eventos = vehiculo.eventos.size();
    patrulla.Reanudar();
    EXPECT_EQ(vehiculo.eventos.size(), eventos);

    // Five ticks are few enough to leave both the lorry and the turret still moving, so Detener
    // has something to stop in each.
    for (int i = 0; i < 5; i++) Tick();
    patrulla.Detener();
    EXPECT_EQ(patrulla.resultado, RecPatrullaRail::RESULTADO_DETENIDA);
    EXPECT_EQ(patrulla.ocupado, 0);
    EXPECT_EQ(vehiculo.De(14).size(), 1u) << "the turning turret is stopped";
    EXPECT_EQ(red->enMovimiento, 0) << "the network route is stopped";
    for (int i = 0; i < 10; i++) Tick();
    EXPECT_EQ(patrulla.GetEstado(), RecPatrullaRail::SIGUIENDO) << "a stopped patrol stays where it was";
    // Resuming starts the segment order again.
    patrulla.Reanudar();
    // The second 1 is the speed sent again when the order restarts.
    EXPECT_EQ(vehiculo.De(19), (std::vector<int64_t>{1, 1}));
    EXPECT_GT(Mientras(RecPatrullaRail::SIGUIENDO), 5);
    // 100 + 0.9 * 80 = 172.
    EXPECT_NEAR(camion.pos[0], 172, 0.5f);

    // A stopped wait is cut short: resuming goes on with the next order.
    ASSERT_EQ(patrulla.GetEstado(), RecPatrullaRail::ESPERANDO);
    patrulla.Detener();
    EXPECT_EQ(patrulla.espera, 0);
    patrulla.Reanudar();
    ASSERT_EQ(patrulla.GetEstado(), RecPatrullaRail::ESPERANDO_EVENTO);
    EXPECT_EQ(patrulla.eventoEsperado, IdCuatroLetras("SIGU"));
    // Two near misses: the right message with another event name, and another message number with
    // the right name. Neither may end the wait.
    patrulla.OnMensaje(MSG_EVENTO_MISION, IdCuatroLetras("OTRO"));
    patrulla.OnMensaje(49, IdCuatroLetras("SIGU"));
    Tick();
    EXPECT_EQ(patrulla.GetEstado(), RecPatrullaRail::ESPERANDO_EVENTO);
    patrulla.OnMensaje(MSG_EVENTO_MISION, IdCuatroLetras("SIGU"));
    Tick();
    EXPECT_EQ(patrulla.GetEstado(), RecPatrullaRail::ESPERANDO);
    // Both fields are cleared when the wait ends, so an event already used cannot satisfy a later
    // wait.
    EXPECT_EQ(patrulla.eventoEsperado, 0);
    EXPECT_EQ(patrulla.eventoLlegado, 0);
}

TEST_F(RecPatrullaRailPrueba, TurretAimsRelativeToTheHeadingAndKnowsWhenOnTarget) {
    camion.angulo = GradosPatrullaRail(90);
    torreta.ApuntarAnguloMundo(GradosPatrullaRail(180), 0);
    EXPECT_EQ(torreta.estado, TorretaRail::GIRANDO);
    EXPECT_EQ(torreta.resultado, TorretaRail::EN_CURSO);
    EXPECT_EQ(torreta.tipo, TorretaRail::A_ANGULO);
    // The event carries an angle relative to the lorry: 180 in the world minus its heading of 90
    // leaves 90.
    EXPECT_EQ(vehiculo.De(13).back(), GradosPatrullaRail(90));
    // This point lies due west of the lorry, which stands at y = 100, so it asks for the same 90
    // as the world angle above.
    const float alOeste[3] = {-80, 100, 0};
    torreta.ApuntarAPos(alOeste, 1);
    EXPECT_EQ(torreta.tipo, TorretaRail::A_POSICION);
    EXPECT_NEAR(double(vehiculo.De(13).back()), double(GradosPatrullaRail(90)), 2.0);
    int ticks = 0;
    for (; torreta.estado == TorretaRail::GIRANDO && ticks < 100; ticks++) {
        // Only the control and the helper are stepped; a full Tick would also move the lorry and
        // change the bearing.
        control.Update();
        torreta.Update();
    }
    EXPECT_GT(ticks, 2);
    EXPECT_EQ(torreta.resultado, TorretaRail::HECHO);
    EXPECT_EQ(torreta.tipo, TorretaRail::NINGUNO);

    // Within 7 degrees of the turret's line (heading + turret, now west), not beyond.
    control.angulo = GradosPatrullaRail(90);
    struct Caso {
        double grados;
        bool en;
    };
    for (const Caso c : {Caso{0, true}, Caso{6.9, true}, Caso{-6.9, true}, Caso{7.1, false}, Caso{-7.1, false}}) {
        SCOPED_TRACE(c.grados);
        Bicho blanco{"BLANCO"};
        // Targets are laid out on a circle of 100 around the lorry, at the given degrees to either
        // side of west.
        const double a = (180.0 + c.grados) * 3.14159265358979323846 / 180.0;
        blanco.pos[0] = float(camion.pos[0] + 100 * std::cos(a));
        blanco.pos[1] = float(camion.pos[1] + 100 * std::sin(a));
        EXPECT_EQ(torreta.EnObjetivo(&blanco), c.en);
    }
    EXPECT_FALSE(torreta.EnObjetivo(nullptr));

    // Stopping sends the stop event only while turning; the rest angle comes back on Disparar.
    vehiculo.eventos.clear();
    torreta.Stop();
    EXPECT_TRUE(vehiculo.De(14).empty());
    // Centrar keeps the control's present angle, 90, as the rest angle. The turn to 10 and its
    // stop do not change it, so Disparar asks for 90 again.
    torreta.Centrar();
    EXPECT_EQ(torreta.anguloReposo, GradosPatrullaRail(90));
    EXPECT_EQ(torreta.centrando, 1);
    torreta.GiraA(GradosPatrullaRail(10), 0);
    torreta.Stop();
    EXPECT_EQ(vehiculo.De(14).size(), 1u);
    EXPECT_EQ(torreta.resultado, TorretaRail::HECHO);
    torreta.Disparar();
    EXPECT_EQ(torreta.tipo, TorretaRail::A_REPOSO);
    EXPECT_EQ(vehiculo.De(13).back(), GradosPatrullaRail(90));

    // Another vehicle kind has no turn control to wait for.
    datos.SetTipo(4);
    torreta.GiraA(0, 0);
    // The control has not been stepped since GiraA, yet the turn counts as done at the first
    // update, because this kind does not wait for it.
    torreta.Update();
    EXPECT_EQ(torreta.resultado, TorretaRail::HECHO);
}

TEST_F(RecPatrullaRailPrueba, SavedBlocksComeBackAndBadNamesAndCountsFail) {
    ASSERT_EQ(Carga("[ .RECPATRULLA_RAIL [ .RUTA_DEFECTO IDA .RUTAS ( [ .NOMBRE IDA .ESCENARIO PUERTO1 .ESCALAS (\n"
                    "  ( SIGUE_ARISTA [ .ID_ARISTA 11 .LAMBDA 0.5 ] ) ( DISPARA [ .POS_MUNDO ( 1 2 3 ) ] ) ) ]\n"
                    "  [ .NOMBRE OTRA .LOOP 1 ] ) ] ]"),
              0);
    patrulla.Reanudar();
    // One tick in, the segment order is still under way, so the block is saved with a running
    // state and not just with the routes.
    Tick();
    const std::vector<uint8_t> bien = GrabaBloque(patrulla);
    {
        RecPatrullaRail copia;
        auto r = Lector(bien);
        ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(copia.vehiculo, &camion);
        EXPECT_EQ(copia.GetEstado(), RecPatrullaRail::SIGUIENDO);
        ASSERT_NE(copia.GetRutas(), nullptr);
        EXPECT_EQ(copia.GetRutas()->rutaActual, 0);
        // The edge must come back as the one in the live network, since the route follower works
        // on the network's own objects.
        EXPECT_EQ(copia.GetRutas()->Ruta(0)->escalas[0].GetTramo(), grafo->FindArista(11));
        EXPECT_TRUE(copia.GetRutas()->Ruta(1)->IsLoop());
        EXPECT_EQ(GrabaBloque(copia), bien);
    }
    TorretaRail otraTorreta;
    {
        // Gives the helper a rest angle and a turn in progress, so that the saved block holds more
        // than its initial values.
        torreta.Centrar();
        torreta.GiraA(5, 1);
        const std::vector<uint8_t> t = GrabaBloque(torreta);
        auto r = Lector(t);
        ASSERT_EQ(otraTorreta.Serializa(0, r.get()), 0);
        EXPECT_EQ(otraTorreta.vehiculo, &camion);
        EXPECT_EQ(otraTorreta.seguir, 1);
        EXPECT_EQ(GrabaBloque(otraTorreta), t);
    }

    // Where the counts lie: after the head (loaded byte, three words, the vehicle, the presence
    // word) come the route set's loaded byte and count, then the first route.
    StreamGrabacionEscritura w(64, 64);
    uint8_t byte = 1;
    int32_t palabra = 0;
    Bicho* v = &camion;
    // Writes a head of the same shape into a scratch stream just to measure it, so the size of the
    // entity reference does not have to be written here as a number.
    w.SerializaUint8(1, byte);
    for (int i = 0; i < 3; i++) w.SerializaInt32(1, palabra);
    ASSERT_EQ(SerializaRefBicho(1, v, &w), 0);
    w.SerializaInt32(1, palabra);
    const size_t cuentaRutas = size_t(w.GetTamano()) + 1;
    // Adds up the bytes between the two counts. A field added to the saved route set or route
    // ahead of the order count shifts this offset, and the case that uses it would then damage
    // something else.
    const size_t cuentaEscalas = cuentaRutas + 8 + 1 + 32 + 4;
    // The names at the end: the current route's, then the default's.
    const uint8_t nombre[8] = {4, 0, 0, 0, 'I', 'D', 'A', 0};
    // Both names at the end are IDA, so the last match is the default's and the current one's
    // starts 8 bytes earlier, which the comparison below confirms.
    const auto fin = std::find_end(bien.begin(), bien.end(), std::begin(nombre), std::end(nombre));
    ASSERT_NE(fin, bien.end());
    const size_t defecto = size_t(fin - bien.begin());
    const size_t actual = defecto - 8;
    ASSERT_EQ(std::memcmp(&bien[actual], nombre, 8), 0);
    struct Caso {
        size_t offset;
        std::vector<uint8_t> bytes;
        int resultado;
    };
    // Numbers are stored low byte first: the four bytes of the second case read as 268435455
    // routes, those of the third as -1, and those of the fourth as 1073741824 orders. The + 4 on a
    // name skips its length and changes only the letters. Offset 1 is the state, right after the
    // loaded byte.
    const Caso casos[] = {
        {1, {99, 0, 0, 0}, 1},                      // state out of range
        {cuentaRutas, {0xFF, 0xFF, 0xFF, 0x0F}, 1}, // far more routes than bytes
        {cuentaRutas, {0xFF, 0xFF, 0xFF, 0xFF}, 1}, // negative
        {cuentaEscalas, {0, 0, 0, 0x40}, 1},        // orders past the end
        {actual + 4, {'O', 'T', 'R'}, 1},           // the current route by a name not known
        {defecto, {40, 0, 0, 0}, 1},                // a name longer than its field
        {actual + 4, {'i', 'd', 'a'}, 0},           // names match without case
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.offset);
        // Each case damages a fresh copy of the good block, so one fault is tried at a time.
        std::vector<uint8_t> d = bien;
        std::memcpy(&d[c.offset], c.bytes.data(), c.bytes.size());
        RecPatrullaRail copia;
        auto r = Lector(d);
        EXPECT_EQ(copia.Serializa(0, r.get()), c.resultado);
        if (c.resultado) {
            // A failed load must not leave a half-read patrol behind: it counts as unloaded and
            // has no route set.
            EXPECT_EQ(copia.cargado, 0);
            EXPECT_EQ(copia.GetRutas(), nullptr);
        }
    }
}
