// Looking through a passage: the approach, the posture asked by the door, the look with its direct
// view or dramatic view event, leaving it, the window exits, the ladder pauses and the saved block.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUMirarPorTransfer.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the movement manager: it stores the orders it is given and moves nothing, so a
// test decides through `dado` when a walk, a posture change or a turn is over.
class GestorMirarDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        return 0;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override {}
    void AbortaOrden() override {}
    std::vector<OrdenMovimiento> ordenes;
    // Starts as in progress, so no step counts as finished until a Tick says so.
    int32_t dado = EN_CURSO;
};

// Each overridden call leaves a short tag in `ops`. Tests compare the whole list, so a surplus
// call or a wrong order fails as surely as a missing one.
class MotorMirarDoble : public Motor {
public:
    intptr_t AsomarseVentana(const ArgsMotor&) override { return Anota("fachada"); }
    intptr_t VentanaAccionE(const ArgsMotor&) override { return Anota("gancho"); }
    intptr_t VentanaAccionF(const ArgsMotor&) override { return Anota("colarse"); }
    intptr_t SalirActividad(const ArgsMotor&) override { return Anota("salir"); }
    void Stop() override { Anota("parar"); }
    intptr_t Anota(const char* op) {
        ops.push_back(op);
        return 0;
    }
    std::vector<std::string> ops;
};

// Records what the action asks of the game's services. The calls the tests do not look at have
// empty bodies.
class ServiciosMirar : public ServiciosPartida {
public:
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    bool IsEscenarioInterior(int32_t e) override { return e == interior; }
    // Ids grow with the number of openings: the first is 41, the next 42. None can be mistaken for
    // -1, the action's value for no event.
    int32_t AddEventoDrama(Bicho*, int32_t tipo, Bicho* paso) override {
        abiertos.push_back(paso);
        EXPECT_EQ(tipo, 2);
        return 40 + int32_t(abiertos.size());
    }
    void RemoveEventoDrama(int32_t id) override { quitados.push_back(id); }
    // Window and door views go into the same list, so a test that expects no direct view needs to
    // check one place.
    void EnfocaDesdeVentana(Bicho*, Bicho* p) override { directas.push_back(p); }
    void EnfocaDesdePuerta(Bicho*, Bicho* p) override { directas.push_back(p); }
    void EnfocaAccesoPos(Bicho*, Bicho* p) override { reenfoques.push_back(p); }
    // A running balance, not a count of calls: 1 while a look is on, 0 once each start has been
    // matched by an end.
    void EmpiezaVistaPaso(Bicho*) override { vistas++; }
    void TerminaVistaPaso(Bicho*) override { vistas--; }
    // Matches neither the window's scenario 2 nor the door's 3, so both passages lead outdoors
    // until a test sets another value.
    int32_t interior = -5;
    std::vector<Bicho*> abiertos, directas, reenfoques;
    std::vector<int32_t> quitados;
    int32_t vistas = 0;
};

// Builds a small world with one character, one window and one door, and a unit whose look action
// is driven by orders and ticks. Members are public because the test lambdas reach them through a
// reference to this base class, where protected access would not compile.
class AUMirarPrueba : public PruebaNodosMsb {
public:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // A single walkable square of 2000 by 2000 at height 0. The character at (500, 500), the
        // window at x 520 and the door at x 480 all stand on it, so they share one floor polygon.
        tabla =
            CargaFuenteSector("V 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        // The global world is swapped for the fixture's own and put back in TearDown, so other
        // tests are not affected.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        SetServiciosPartida(&servicios);
        suelo = tabla->GetSector(0)->FindPoligono(10, 10);
        ASSERT_NE(suelo, nullptr);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->motor = &motor;
        bicho->pos[0] = bicho->pos[1] = 500;
        bicho->poligono = suelo;
        ventana.pos[0] = 520, ventana.pos[1] = 500;
        ventana.poligono = suelo;
        // A quarter turn, as the full 32-bit range is one circle. A value other than 0 lets the
        // turn check tell the window's angle from a default.
        ventana.angulo = 0x40000000u;
        ASSERT_EQ(compVentana.SetBicho(&ventana), 0);
        ventana.compor = &compVentana;
        // A null here means that the window does not carry window data; the test stops before the
        // flags are written through it.
        datos = dynamic_cast<DatosVentana*>(ventana.datosTipo);
        ASSERT_NE(datos, nullptr);
        datos->flags = DatosVentana::MIRA | DatosVentana::PASA | DatosVentana::SALTA;
        // Differs from the door's 3, so setting `interior` to 2 makes the window alone lead
        // indoors.
        datos->escenario = 2;
        puerta.tipo = TPB_PUERTA;
        puerta.datosTipo = &datosPuerta;
        puerta.pos[0] = 480, puerta.pos[1] = 500;
        puerta.poligono = suelo;
        datosPuerta.abiertaFija = 0;
        datosPuerta.escenario = 3;
        RegistraBichos(mundo, {bicho.get(), &ventana, &puerta});
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // A record of its own, which the unit does not fill again each tick: it may jump.
        bicho->personaje = &ficha;
        // Capabilities are packed 32 to a word: number 69 is bit 5 of word 2.
        ficha.capacidades[69 / 32] |= 1u << (69 % 32);
        ficha.opcionesVentana = 0x1;
        // The window is its own twin, so one object serves as both sides of the passage.
        datos->gemela = &ventana;
        // Handed to the unit. The fixture keeps a plain pointer to script it and read its orders,
        // and has no delete of its own.
        gestor = new GestorMirarDoble;
        unidad->SetGestorMovimiento(gestor);
        // Actions are created by index, so the index is looked up by class name and the test does
        // not depend on the order of registration.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUMirarPorTransfer"))
                accion = static_cast<AUMirarPorTransfer*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
        // Turns on the facade and hook options, which the saved block test later expects to read
        // back as 1.
        ASSERT_EQ(accion->Init(Nodo("[ .FACHADA 1 .GANCHO 1 ]")), 0);
        ASSERT_EQ(accion->SetBicho(bicho.get(), unidad.get()), 0);
    }
    // Links are undone before the objects they point to go away: first the character's passages
    // and borrowed parts, then the unit, then the window's and door's data, and the character
    // last.
    void TearDown() override {
        bicho->ClearVentana();
        bicho->ClearPuerta();
        bicho->personaje = nullptr;
        bicho->motor = nullptr;
        unidad->QuitaBicho();
        unidad.reset();
        ventana.compor = nullptr;
        compVentana.QuitaBicho();
        // `datosPuerta` is declared after `puerta` and so is destroyed before it; without this the
        // door would be left pointing at dead data.
        puerta.datosTipo = nullptr;
        VaciaBichos(mundo);
        bicho.reset();
        mundo.tablaSectores = nullptr;
        SetServiciosPartida(nullptr);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Goes through the unit's message handler, as a real order would, rather than calling the
    // action. The order is a local passed by address, valid just for the length of the call.
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // Sets both the movement and the motor result before one single update, so each call moves the
    // action by at most what those two results allow. The motor is idle unless the test says
    // otherwise.
    void Tick(int32_t movimiento, int32_t estadoMotor = Motor::ESTADO_INACTIVO) {
        gestor->dado = movimiento;
        motor.estado = estadoMotor;
        unidad->Update();
    }
    // Order 121 up to the end of the look.
    void Mira(Bicho* paso) {
        // One finished movement per tick leads from walking through posture, turn and look to
        // rest, four ticks in all. A failed ASSERT here leaves this helper but not the calling
        // test, which goes on.
        Ordena(121, paso);
        ASSERT_EQ(accion->estado, AUMirarPorTransfer::ANDANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUMirarPorTransfer::POSTURA);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUMirarPorTransfer::GIRANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUMirarPorTransfer::MIRANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUMirarPorTransfer::REPOSO);
    }
    // The first argument 1 writes and 0 reads. Saving two actions and comparing the bytes is how
    // the tests check that they hold the same state.
    std::vector<uint8_t> Graba(AccionUsuario& a) {
        StreamGrabacionEscritura w(16, 16);
        EXPECT_EQ(a.SerializaDatos(1, &w), 0);
        return BytesEscritos(w);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    // Points into `tabla`, so it is valid just as long as the table lives.
    PoligonoSuelo* suelo = nullptr;
    ServiciosMirar servicios;
    EstadoLogico postura;
    MotorMirarDoble motor;
    std::unique_ptr<Bicho> bicho;
    Bicho ventana{"VE_PRUEBA"};
    ComporVentana compVentana;
    // The window's own data seen by its real type; the fixture does not own it.
    DatosVentana* datos = nullptr;
    Bicho puerta{"PU_PRUEBA"};
    DatosPuerta datosPuerta;
    Personaje ficha;
    std::unique_ptr<ComporUsuario> unidad;
    GestorMirarDoble* gestor = nullptr;
    AUMirarPorTransfer* accion = nullptr;
};

} // namespace

// An outdoor far side gets the direct view; the action is then idle with the character still at the
// window, and leaving refocuses and closes the window again.
TEST_F(AUMirarPrueba, VistaDirectaYSalida) {
    Mira(&ventana);
    // The first order recorded is the walk to the window, given before any posture or turn.
    EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_BICHO);
    EXPECT_EQ(gestor->ordenes[0].aproximacion, 2);
    EXPECT_EQ(accion->gestoRetrato, 2);
    // At rest the action no longer counts as active, although the character keeps its window and
    // the window stays open.
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(bicho->ventana, &ventana);
    EXPECT_TRUE(compVentana.IsAbierta());
    EXPECT_EQ(servicios.directas, std::vector<Bicho*>{&ventana});
    EXPECT_TRUE(servicios.abiertos.empty());
    EXPECT_EQ(servicios.vistas, 1);
    // The interface sees the passage looked through.
    unidad->ActualizaEstadoInterfaz();
    EXPECT_EQ(unidad->estadoInterfaz.pasoObservado, &ventana);
    EXPECT_NE(unidad->estadoInterfaz.p.flagsAcciones & 0x8u, 0u);

    // Ordered again while at the window: nothing.
    const size_t ordenes = gestor->ordenes.size();
    Ordena(121, &ventana);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(gestor->ordenes.size(), ordenes);

    // Order 122 undoes the look: the balance of views returns to 0 and the action lets go of its
    // passage.
    Ordena(122, &ventana);
    EXPECT_EQ(bicho->ventana, nullptr);
    EXPECT_FALSE(compVentana.IsAbierta());
    EXPECT_EQ(servicios.reenfoques, std::vector<Bicho*>{&ventana});
    EXPECT_EQ(servicios.vistas, 0);
    EXPECT_EQ(accion->transfer, nullptr);
}

// An interior far side opens a dramatic view event, which leaving, a hit after the look or a load
// over the action removes.
TEST_F(AUMirarPrueba, EventoDramaticoSeQuitaEnCadaSalida) {
    // Equals the window's scenario, which sends the look to the dramatic event instead of the
    // direct view.
    servicios.interior = 2;
    struct Caso {
        const char* nombre;
        // The lambdas capture nothing, so they convert to a plain function pointer and receive the
        // fixture as an argument.
        void (*sal)(AUMirarPrueba&);
    };
    const Caso casos[] = {
        {"leave", [](AUMirarPrueba& p) { p.Ordena(122, &p.ventana); }},
        {"hit", [](AUMirarPrueba& p) { p.accion->Terminar(TERMINA_MUERTE); }},
        {"released", [](AUMirarPrueba& p) { p.accion->Release(); }},
        {"load",
         [](AUMirarPrueba& p) {
             // Loads the block of an empty action over the one that is looking. The open event has
             // to be removed then, since the loaded state no longer knows its id.
             AUMirarPorTransfer vacia;
             const auto bytes = p.Graba(vacia);
             auto r = Lector(bytes);
             EXPECT_EQ(p.accion->SerializaDatos(0, r.get()), 0);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A case may leave the action unloaded; it must be initialised and bound again before it
        // can take the next order.
        if (!accion->cargada) {
            accion->Init(Nodo("[ ]"));
            accion->SetBicho(bicho.get(), unidad.get());
        }
        // Not each case leaves through order 122, so the window link and the open window are reset
        // by hand.
        bicho->ClearVentana();
        compVentana.Cierra();
        // Cleared so that the final comparison sees this case's removal alone. `abiertos` is kept,
        // which makes the ids differ from case to case.
        servicios.quitados.clear();
        Mira(&ventana);
        ASSERT_EQ(servicios.abiertos.back(), &ventana);
        const int32_t id = accion->eventoDrama;
        EXPECT_NE(id, -1);
        EXPECT_TRUE(servicios.directas.empty());
        c.sal(*this);
        // Exactly one removal, with the id this look was given: a second removal of the same event
        // would fail here too.
        EXPECT_EQ(servicios.quitados, std::vector<int32_t>{id});
        EXPECT_EQ(accion->eventoDrama, -1);
    }
}

// A door passed only crouched crouches a standing character; any other passage stands a crouched one.
TEST_F(AUMirarPrueba, PosturaAntesDeMirar) {
    struct Caso {
        const char* nombre;
        bool ventana;
        uint8_t soloAgachado;
        int32_t posturaActual;
        int32_t pedida; // -1: no change asked
    };
    // Posture 0 is standing and 5 crouched. The window rows show that a window asks for standing
    // whatever the door's data say.
    const Caso casos[] = {
        {"crouch-only door, standing", false, 1, 0, 5},
        {"crouch-only door, crouched", false, 1, 5, -1},
        {"door, crouched", false, 0, 5, 0},
        {"window, crouched", true, 0, 5, 0},
        {"window, standing", true, 0, 0, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A character still at a passage would have a repeated order ignored, so both links are
        // dropped between cases.
        bicho->ClearVentana();
        bicho->ClearPuerta();
        datosPuerta.soloAgachado = c.soloAgachado;
        postura.actual = c.posturaActual;
        Ordena(121, c.ventana ? &ventana : &puerta);
        ASSERT_EQ(accion->estado, AUMirarPorTransfer::ANDANDO);
        // Drops the walk order, so that what is recorded next comes from the arrival.
        gestor->ordenes.clear();
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUMirarPorTransfer::POSTURA);
        if (c.pedida < 0) {
            EXPECT_TRUE(gestor->ordenes.empty());
            EXPECT_EQ(accion->posturaPedida, 0);
        } else {
            ASSERT_EQ(gestor->ordenes.size(), 1u);
            EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::CAMBIA_POSTURA);
            EXPECT_EQ(gestor->ordenes[0].postura, c.pedida);
            // It waits for the posture before turning to the passage.
            Tick(GestorMovimiento::EN_CURSO);
            EXPECT_EQ(accion->estado, AUMirarPorTransfer::POSTURA);
        }
        // This tick is needed even when no change was asked: the posture state is entered in each
        // case and left on the next finished result.
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUMirarPorTransfer::GIRANDO);
        EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_ANGULO);
        // The character faces against the passage's angle, half a turn away: for the window
        // 0x40000000 + 0x80000000 = 0xC0000000. Unsigned wrap-around keeps larger angles within
        // the circle.
        EXPECT_EQ(gestor->ordenes.back().angulo, (c.ventana ? ventana.angulo : puerta.angulo) + 0x80000000u);
        // Ends the action in mid-turn, so the next case starts from an idle one.
        accion->Terminar(TERMINA_ORDEN);
    }
}

// After the look a walk order just walks: the look takes no leaving step.
TEST_F(AUMirarPrueba, TrasMirarUnaOrdenDeAndarSoloAnda) {
    // The fixture creates just the look action, so the walk action is added here to take order 20.
    for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++) {
        if (!std::strcmp(RegistroAU::GetNombre(i), "AUGoTo")) {
            ASSERT_NE(unidad->CreaAccionIndice(i), nullptr);
        }
    }
    Mira(&ventana);
    const int32_t vistas = servicios.vistas;
    Orden o;
    o.tipo = 20;
    // The order's fields are addressed by byte offset: x, y and z at 0, 4 and 8, then the floor
    // polygon at 12. The place (900, 900) is on the same square.
    o.SetFloat(0, 900), o.SetFloat(4, 900), o.SetFloat(8, 0);
    o.SetRef(12, suelo);
    unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    ASSERT_NE(unidad->accionActual, nullptr);
    EXPECT_EQ(unidad->accionActual->GetCodigo(), 1);
    // The view balance is unchanged and nothing was refocused, so taking the walk order did not
    // run the steps of order 122.
    EXPECT_EQ(servicios.vistas, vistas);
    EXPECT_TRUE(servicios.reenfoques.empty());
}

// The window's exits: without a facade "FACHADA" is acknowledged with no motor call; a hook hung
// at the window takes the character onto its rope.
TEST_F(AUMirarPrueba, SalidasDeVentana) {
    Mira(&ventana);
    // Cleared so that the 1 expected below can come from order 292 alone and not from the look.
    accion->gestoPendiente = 0;
    Ordena(292, &ventana);
    EXPECT_EQ(accion->estado, AUMirarPorTransfer::SALIENDO_VENTANA);
    EXPECT_EQ(accion->gestoRetrato, 2);
    EXPECT_EQ(accion->gestoPendiente, 1);
    // The action has its facade option on from the fixture; it is the window that has no facade
    // set.
    EXPECT_TRUE(motor.ops.empty());
    EXPECT_EQ(servicios.vistas, 0);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());

    Bicho gancho("GANCHO_PRUEBA");
    datos->bicho2 = &gancho;
    Ordena(293, &ventana);
    // The list holds this one tag, which also confirms that order 292 never reached the motor.
    EXPECT_EQ(motor.ops, std::vector<std::string>{"gancho"});
    // `gancho` is a local, so the window's data must let go of it before the test returns.
    datos->bicho2 = nullptr;
}

// Two pauses on the ladder: the first stops the motor, the second gets the character off.
TEST_F(AUMirarPrueba, DosPausasEnLaEscala) {
    bicho->tipoMotor = 2;
    // The climb is set by hand, and the events go straight to the action instead of through the
    // unit.
    accion->estado = AUMirarPorTransfer::ESCALANDO;
    Orden pausa;
    pausa.tipo = 65;
    EXPECT_TRUE(accion->OnEvento(pausa));
    EXPECT_EQ(accion->estado, AUMirarPorTransfer::ESCALADA_PAUSADA);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"parar"});
    EXPECT_TRUE(accion->OnEvento(pausa));
    EXPECT_EQ(accion->estado, AUMirarPorTransfer::BAJANDO_ESCALA);
    EXPECT_EQ(motor.ops, (std::vector<std::string>{"parar", "salir"}));
    // The movement manager reports in progress throughout this test, so it is the motor's result
    // that keeps the action going and then ends it.
    motor.estado = Motor::ESTADO_EN_CURSO;
    accion->Update();
    EXPECT_TRUE(accion->IsActiva());
    motor.estado = Motor::ESTADO_HECHO;
    accion->Update();
    EXPECT_FALSE(accion->IsActiva());
}

// The 45 plain bytes lie in their layout: the unused word -1, 16 zero bytes, the never-set byte
// and the two padding bytes zero; a bad state or passage fails the load.
TEST_F(AUMirarPrueba, BloqueGuardado) {
    // The state is filled in by hand, with values such as 7 and 9 that are easy to recognise in
    // the bytes.
    accion->estado = AUMirarPorTransfer::GIRANDO;
    accion->escenarioVisto = 7;
    accion->ventanaAbierta = 1;
    accion->eventoDrama = 9;
    accion->dramaAbierto = 1;
    accion->transfer = &ventana;
    const auto bytes = Graba(*accion);
    // No event 9 was ever opened, so the invented id is withdrawn before any cleanup can act on
    // it. The loaded copy gets the same treatment below.
    accion->eventoDrama = -1;
    {
        AUMirarPorTransfer otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.transfer, &ventana);
        EXPECT_EQ(otra.fachada, 1);
        EXPECT_EQ(otra.gancho, 1);
        EXPECT_EQ(otra.escenarioVisto, 7);
        // Saving the loaded copy must give the same bytes, which covers the saved fields that are
        // not checked one by one.
        EXPECT_EQ(Graba(otra), bytes);
        otra.eventoDrama = -1;
    }
    // A second save with another state locates the plain block: the state is its first field, so
    // the first differing byte marks its start. The event id has changed too, but it lies 32 bytes
    // further on and does not disturb the search.
    accion->estado = AUMirarPorTransfer::BAJANDO_ESCALA;
    const auto otro = Graba(*accion);
    size_t lugar = 0;
    while (lugar < bytes.size() && bytes[lugar] == otro[lugar]) lugar++;
    // Guards the fixed offsets read below, the last of which is 44 in a block of 45 bytes.
    ASSERT_LE(lugar + AUMirarPorTransfer::kBytesPlanos, bytes.size());
    const uint8_t* b = &bytes[lugar];
    // Copied out with memcpy because the block may start at an address not aligned for 32-bit
    // reads.
    int32_t sinUso = 0, visto = 0, evento = 0;
    std::memcpy(&sinUso, b + 4, 4);
    std::memcpy(&visto, b + 24, 4);
    std::memcpy(&evento, b + 32, 4);
    EXPECT_EQ(sinUso, -1);
    for (int i = 8; i < 24; i++) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(visto, 7);
    EXPECT_EQ(b[28], 1); // ventanaAbierta
    // Bytes 30 and 31 fill the gap up to the event id, which starts on a multiple of four at 32.
    EXPECT_EQ(b[30], 0);
    EXPECT_EQ(b[31], 0);
    EXPECT_EQ(evento, 9);
    EXPECT_EQ(b[36], 1); // fachada
    EXPECT_EQ(b[41], 1); // gancho
    EXPECT_EQ(b[43], 0);
    EXPECT_EQ(b[44], 1); // dramaAbierto
    // One value above the valid states and one below. Each is written into a fresh copy of good
    // bytes, so the state alone can make the load fail.
    for (int32_t malo : {15, -1}) {
        SCOPED_TRACE(malo);
        auto m = bytes;
        std::memcpy(&m[lugar], &malo, 4);
        AUMirarPorTransfer otra;
        auto r = Lector(m);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.transfer, nullptr);
    }
    // With the window out of the world the saved reference finds nothing, and the same bytes that
    // loaded before are now refused.
    QuitaBicho(mundo, &ventana);
    AUMirarPorTransfer otra;
    auto r = Lector(bytes);
    EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
    EXPECT_FALSE(otra.IsActiva());
    // The link was set by hand with no look behind it, so it is cleared before TearDown takes the
    // world apart.
    accion->transfer = nullptr;
}
