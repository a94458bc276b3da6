// Carrying bodies and objects: the pick-up in each carry mode, the put-down on stop, hit, death and
// new order, the walk while carrying, an interior door on the way, the throws into a hiding place,
// out of a window and into the water with its splash, the burial and the saved blocks.
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Efectos/EfectoSalpicadura.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/FicherosTemporales.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AULlevarMuerto.h"
#include "Juego/AccionesUsuario/AUTransportaObjeto.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Stands in for the movement manager so that no walk is computed: the tests script the reply to an
// order through respuesta and the progress of a walk through dado. An approach is therefore
// finished by the next Tick(HECHO), and the carrier's own position does not change on the way.
class GestorCargaDoble : public GestorMovimiento {
public:
    // Keeps just the order's type, in arrival order. A respuesta of 0 accepts the walk; the door
    // test sets 1 to make the same call count as refused.
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o.tipo);
        return respuesta;
    }
    // The answer stays the same until a test changes it, so a walk counts as under way until Tick
    // sets another state.
    int32_t GetEstado() const override { return dado; }
    // The better of the points is the first.
    int GoToMejorPos(const PosMundo* posiciones, int32_t n, const OrdenMovimiento& o, int32_t* elegido) override {
        // Remembers how many points were offered; the door test expects 2, one for each standing
        // point of the door.
        puntos = n;
        // The caller may pass null when it does not care which point was chosen.
        if (elegido) *elegido = 0;
        // The order comes in as const, so a copy takes the first point as its destination. Going
        // through Ordena logs its type and applies respuesta, which lets a test refuse this kind
        // of walk as well. The array must hold at least one point.
        OrdenMovimiento primera = o;
        primera.destino = posiciones[0];
        return Ordena(primera);
    }
    std::vector<int32_t> ordenes;
    int32_t puntos = 0;
    int respuesta = 0;
    int32_t dado = EN_CURSO;
};

// The carrier's motor: the carry modes asked for and the returns to foot.
class MotorCargaDoble : public Motor {
public:
    // One entry for each call, so comparing the list with a single mode also proves that the
    // transport was started just once.
    void IniciaTransporte(Bicho*, int32_t modo) override { modos.push_back(modo); }
    // Stores the last pad movement and counts the calls. The values are overwritten each time, so
    // a test that needs to know whether an order got through looks at pads.
    void MoverEnDireccion(uint32_t r, float d, uint8_t c) override {
        rumbo = r;
        distancia = d;
        corre = c;
        pads++;
    }
    uint32_t rumbo = 0;
    float distancia = 0;
    uint8_t corre = 0;
    int32_t pads = 0;
    // Counted as a return to foot whatever the arguments say; the 0 reports success. EsperaSoltado
    // expects exactly one of these for a put-down.
    intptr_t CambiaEstadoBicho1(const ArgsMotor&) override {
        aPie++;
        return 0;
    }
    std::vector<int32_t> modos;
    int32_t aPie = 0;
};

// The body's behaviour: the events it hears.
class CuerpoOyente : public Compor {
public:
    // The event's argument is dropped and the order of arrival is kept, because several tests
    // require the put-down event before the one that takes the body out of play.
    void Mensaje(int32_t e, intptr_t) override { eventos.push_back(e); }
    std::vector<int32_t> eventos;
};

// An interior door: the events it hears.
class PuertaOyente : public ComporPuertaSector {
public:
    // Recording replaces the door's own reaction, so hearing an open or close message does not
    // change its Abierta flag here; the tests set that flag by hand.
    void Mensaje(int32_t e, intptr_t) override { eventos.push_back(e); }
    std::vector<int32_t> eventos;
};

// Builds a small world around one carrier and gives him real actions, with a scripted movement
// manager and motor. Tests send orders through the unit, advance it with Tick, then look at the
// action's state, the carrier's towing list and the events the body heard. Cargado and
// EsperaSoltado form a pair: the first leaves the counters clean, the second reads what the
// put-down added.
class AULlevarMuertoPrueba : public PruebaNodosMsb {
protected:
    // The order matters: the action registry and the path table come first, then the ground, then
    // the creatures standing on it, and last the unit that takes the carrier and creates its
    // actions. TearDown undoes this from the unit backwards.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // Dry ground, with deep water east of x = 300.
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 300 0\nV 0 300\nV 300 300\nV 600 0\nV 600 300\n"
                                  "POLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 4 5 3 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        // Indices follow the order of the POLIGONO lines above: 0 is the dry square from x = 0 to
        // 300, and 1 the water square from 300 to 600. They share the edge at x = 300, which the
        // shore tests rely on.
        suelo = tabla->GetSector(0)->GetPoligono(0);
        agua = tabla->GetSector(0)->GetPoligono(1);
        // The global world pointer is swapped for the fixture's world and put back in TearDown, so
        // that later tests do not see a destroyed world.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        // Motor type 1 is the plain on-foot case. Tests overwrite it to get the others: 6 for
        // swimming and 11 for crouching.
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->SetMotor(&motor);
        // Carrier at (50, 50), body 30 units to the east, hiding place 100 to the north and window
        // 100 to the east. Angle 0 faces east, so the window needs no turn while the hiding place
        // does.
        Coloca(bicho.get(), 50, 50);
        cuerpo = std::make_unique<Bicho>("MUERTO");
        cuerpo->compor = &oyente;
        cuerpo->bando = BANDO_ALEMAN;
        Coloca(cuerpo.get(), 80, 50);
        escondite = std::make_unique<Bicho>("ARMARIO");
        Coloca(escondite.get(), 50, 150);
        ventana = std::make_unique<Bicho>("VENTANA");
        ventana->tipo = TPB_VENTANA;
        Coloca(ventana.get(), 150, 50);
        RegistraBichos(mundo, {bicho.get(), cuerpo.get(), escondite.get(), ventana.get()});
        // The towing list belongs to the carrier and not to the carry action, so it must exist
        // before any pick-up. It is made with CreaObjeto and has to be released with
        // DestruyeObjeto.
        bicho->remolque = CreaObjeto<RemolqueBicho>();
        ASSERT_EQ(bicho->remolque->Init(bicho.get()), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // The plain pointer is kept beside the unit's so that tests can script replies and read
        // the log; use it only while the unit is alive.
        gestor = new GestorCargaDoble;
        unidad->SetGestorMovimiento(gestor);
        // Actions are created by their index in the registry, found by comparing names, so the
        // fixture does not depend on registration order. The casts rely on the name matching the
        // class exactly.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++) {
            if (!std::strcmp(RegistroAU::GetNombre(i), "AULlevarMuerto"))
                accion = static_cast<AULlevarMuerto*>(unidad->CreaAccionIndice(i));
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUTransportaObjeto"))
                transporte = static_cast<AUTransportaObjeto*>(unidad->CreaAccionIndice(i));
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUGoTo")) {
                ASSERT_NE(unidad->CreaAccionIndice(i), nullptr);
            }
        }
        // If a name is missing from the registry its pointer stays null; stopping here gives a
        // clear failure before a test dereferences it.
        ASSERT_NE(accion, nullptr);
        ASSERT_NE(transporte, nullptr);
    }
    // Links are cut before the things they point to go away: the unit lets go of the carrier
    // first, then the towing list is destroyed while the body still exists, and the world is
    // emptied before the creatures are freed.
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        // The listener and the motor are members of the fixture, not heap objects owned by the
        // creatures, so both links are cleared before the creatures are destroyed.
        cuerpo->compor = nullptr;
        DestruyeObjeto(bicho->remolque);
        bicho->SetMotor(nullptr);
        VaciaBichos(mundo);
        // The body's ground selection zone, set when it is put down, is released with it.
        if (cuerpo->zonaSeleccion) RegistroVolumenes::Destruye(cuerpo->zonaSeleccion);
        cuerpo->zonaSeleccion = nullptr;
        bicho.reset();
        cuerpo.reset();
        escondite.reset();
        ventana.reset();
        // Restored after the creatures are gone, so their destructors still run with the fixture's
        // world as the global one.
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Puts a creature at height 0 and names the dry polygon whatever x is. A test that wants
    // someone standing in the water must set poligono again afterwards.
    void Coloca(Bicho* b, float x, float y) {
        b->pos[0] = x;
        b->pos[1] = y;
        b->pos[2] = 0;
        b->poligono = suelo;
    }
    // Sends an order that names a creature: the reference goes at offset 0 of the parameters and
    // the order travels as message 4. It goes through the unit and not straight to an action, so
    // the unit can end one action and start another. The order lives on the stack and is valid
    // just for this call.
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // The version for orders that name a place: x, y and z as floats at offsets 0, 4 and 8, then
    // the polygon reference at 12. A null polygon is a legal input, and several tests use it to
    // check how an order without ground is handled.
    void OrdenaPunto(int32_t tipo, float x, float y, PoligonoSuelo* p, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetFloat(0, x);
        o.SetFloat(4, y);
        o.SetFloat(8, 0);
        o.SetRef(12, p);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // One step of the unit with the given movement state. The state must be set before Update,
    // since the action asks the manager for it during the update, and it remains in force
    // afterwards.
    void Tick(int32_t estadoMovimiento) {
        gestor->dado = estadoMovimiento;
        unidad->Update();
    }
    // Picked up and carried at rest.
    void Cargado() {
        // The approach uses the scripted manager, so the distance to the body is irrelevant; a
        // body left far away by an earlier round is picked up just the same.
        Ordena(AULlevarMuerto::V_COGE_CUERPO, cuerpo.get());
        ASSERT_EQ(accion->estado, AULlevarMuerto::HACIA_CUERPO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
        ASSERT_TRUE(bicho->remolque->Has(cuerpo.get()));
        // The pick-up events and any return to foot are wiped, so that EsperaSoltado sees the
        // put-down alone. The motor's list of carry modes is not cleared; tests that check it do
        // so themselves.
        oyente.eventos.clear();
        motor.aPie = 0;
    }
    // Checks both ends of the tow: the carrier's list no longer holds the body and the body no
    // longer names a carrier. The event list must match completely, in order, and the count of 1
    // needs aPie at zero beforehand, as Cargado leaves it.
    void EsperaSoltado(const std::vector<int32_t>& eventos) {
        EXPECT_EQ(accion->estado, AULlevarMuerto::REPOSO);
        EXPECT_FALSE(bicho->remolque->Has(cuerpo.get()));
        EXPECT_EQ(cuerpo->remolcador, nullptr);
        EXPECT_EQ(oyente.eventos, eventos);
        EXPECT_EQ(motor.aPie, 1);
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    PoligonoSuelo* agua = nullptr;
    // Held by value and declared before the creatures and the unit, so it outlives them when the
    // fixture is destroyed.
    Mundo mundo;
    Mundo* anterior = nullptr;
    EstadoLogico postura;
    MotorCargaDoble motor;
    CuerpoOyente oyente;
    std::unique_ptr<Bicho> bicho, cuerpo, escondite, ventana;
    std::unique_ptr<ComporUsuario> unidad;
    GestorCargaDoble* gestor = nullptr;
    AULlevarMuerto* accion = nullptr;
    AUTransportaObjeto* transporte = nullptr;
};

// Passing 1 to SerializaDatos writes and 0 reads. The check is an EXPECT because an ASSERT cannot
// be used in a function that returns a value.
std::vector<uint8_t> GrabaCarga(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

// The carry mode depends on the drag setting and on the motor type at pick-up: type 1 with
// arrastrar 0 gives the shoulder, the same type with 1 gives dragging, and type 6 gives the water
// mode. The put-down event follows the mode, so a dragged body hears a different one.
TEST_F(AULlevarMuertoPrueba, RecogeYSueltaSegunElModo) {
    // The field peaton is written to the carrier's motor type. An empty alCoger means that the
    // body must hear nothing at pick-up, not that the check is skipped.
    struct Caso {
        const char* nombre;
        uint8_t arrastrar;
        uint32_t peaton;
        std::vector<int32_t> alCoger;
        int32_t modo;
        int32_t alSoltar;
    };
    const Caso casos[] = {
        {"on the shoulder",
         0,
         1,
         {AULlevarMuerto::kEventoCargado},
         AULlevarMuerto::kModoHombro,
         AULlevarMuerto::kEventoSoltado},
        {"dragged",
         1,
         1,
         {AULlevarMuerto::kEventoArrastrado},
         AULlevarMuerto::kModoArrastre,
         AULlevarMuerto::kEventoSoltadoArrastre},
        {"swimming: no pick-up event", 0, 6, {}, AULlevarMuerto::kModoAgua, AULlevarMuerto::kEventoSoltado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Set directly on the live action, in place of reading it from the data with Init.
        accion->arrastrar = c.arrastrar;
        bicho->tipoMotor = c.peaton;
        // The lists keep growing from one round to the next, and the comparisons below want this
        // round's entries alone.
        motor.modos.clear();
        oyente.eventos.clear();
        Ordena(AULlevarMuerto::V_COGE_CUERPO, cuerpo.get());
        EXPECT_EQ(accion->estado, AULlevarMuerto::HACIA_CUERPO);
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
        EXPECT_EQ(cuerpo->remolcador, bicho.get());
        EXPECT_EQ(oyente.eventos, c.alCoger);
        EXPECT_EQ(motor.modos, std::vector<int32_t>{c.modo});
        // Stop at rest puts it down beside the carrier.
        oyente.eventos.clear();
        motor.aPie = 0;
        // One stop is enough because the carrier is at rest; had he been walking, this order would
        // just have ended the walk.
        Ordena(AULlevarMuerto::V_DEJA_DE_IR);
        EsperaSoltado({c.alSoltar});
    }
}

// Without the key the action does not drag. The second action is initialised alone, with no unit
// or creature, which shows that Init reads its data without needing either.
TEST_F(AULlevarMuertoPrueba, InitLeeArrastrar) {
    EXPECT_EQ(accion->arrastrar, 0);
    AULlevarMuerto otra;
    ASSERT_EQ(otra.Init(Nodo("[ .ARRASTRAR 1 ]")), 0);
    EXPECT_EQ(otra.arrastrar, 1);
    EXPECT_EQ(otra.valorOrden, 1);
}

// The obstacle appears after the order has been accepted, so this covers the check repeated on
// each tick and not the one made when the order arrives. In the first two cases the walk is still
// under way, and the action must give up without waiting for it to end.
TEST_F(AULlevarMuertoPrueba, ElAcercamientoAcabaSinCuerpoCogible) {
    struct Caso {
        const char* nombre;
        uint32_t flagsEstado;
        bool otroLoLleva;
        int32_t movimiento;
    };
    const Caso casos[] = {
        {"locked by a network player", 0x2000000, false, GestorMovimiento::EN_CURSO},
        {"towed by someone else", 0, true, GestorMovimiento::EN_CURSO},
        {"unreachable", 0, false, GestorMovimiento::FALLIDO},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ordena(AULlevarMuerto::V_COGE_CUERPO, cuerpo.get());
        ASSERT_EQ(accion->estado, AULlevarMuerto::HACIA_CUERPO);
        cuerpo->flagsEstado = c.flagsEstado;
        // The window serves as some other creature; just the body's side of the tow is set, which
        // is enough for the action to see that the body is taken.
        if (c.otroLoLleva) cuerpo->remolcador = ventana.get();
        Tick(c.movimiento);
        EXPECT_EQ(accion->estado, AULlevarMuerto::REPOSO);
        EXPECT_FALSE(bicho->remolque->Has(cuerpo.get()));
        // Undone by hand so that the next order finds a body that can be picked up again.
        cuerpo->flagsEstado = 0;
        cuerpo->remolcador = nullptr;
    }
    // No body named: nothing starts.
    Ordena(AULlevarMuerto::V_COGE_CUERPO, nullptr);
    EXPECT_EQ(accion->estado, AULlevarMuerto::REPOSO);
}

// Reaching the body while crouched, motor type 11, adds a state before the pick-up, and the body
// is not attached until the carrier stands.
TEST_F(AULlevarMuertoPrueba, AgachadoSeLevantaAntesDeCoger) {
    bicho->tipoMotor = 11;
    Ordena(AULlevarMuerto::V_COGE_CUERPO, cuerpo.get());
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AULlevarMuerto::LEVANTANDO);
    EXPECT_FALSE(bicho->remolque->Has(cuerpo.get()));
    // The motor double does not change posture by itself, so the test sets the standing type
    // before the next tick.
    bicho->tipoMotor = 1;
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
    EXPECT_TRUE(bicho->remolque->Has(cuerpo.get()));
}

// Follows one body through three walk orders. The stop order depends on the state: from ANDANDO it
// returns to CARGANDO with the body kept, and a further stop from there would put it down.
TEST_F(AULlevarMuertoPrueba, AndaSinCorrerYParaSinSoltar) {
    Cargado();
    // The approach to the body has already been logged, so without this the check below would pass
    // even if the walk had ordered nothing.
    gestor->ordenes.clear();
    OrdenaPunto(AULlevarMuerto::V_VETE_A_PUNTO, 200, 200, suelo, 1);
    EXPECT_EQ(accion->estado, AULlevarMuerto::ANDANDO);
    ASSERT_FALSE(gestor->ordenes.empty());
    EXPECT_EQ(bicho->accionEnCurso, 1);
    // Stopping the walk keeps the body.
    Ordena(AULlevarMuerto::V_DEJA_DE_IR);
    EXPECT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
    EXPECT_TRUE(bicho->remolque->Has(cuerpo.get()));
    // A walk that ends leaves it carried at rest.
    OrdenaPunto(AULlevarMuerto::V_VETE_A_PUNTO, 200, 200, suelo);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
    // Without a polygon: at rest, still carrying.
    OrdenaPunto(AULlevarMuerto::V_VETE_A_PUNTO, 200, 200, nullptr);
    // AUTransportaObjeto treats the same order differently: a walk without a polygon makes it set
    // its load down.
    EXPECT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
    // Covers the whole test after the pick-up: none of the walks, stops or refused orders may send
    // the body an event.
    EXPECT_TRUE(oyente.eventos.empty());
}

// Three ways to interrupt the carrying, each ending in the same put-down event and a single return
// to foot.
TEST_F(AULlevarMuertoPrueba, OtraOrdenOGolpeSueltanElCuerpo) {
    Cargado();
    // An order the action does not take starts another one: the body goes down first.
    Ordena(AUTransportaObjeto::V_TRANSPORTA, escondite.get());
    EsperaSoltado({AULlevarMuerto::kEventoSoltado});
    // The new order is not lost by the put-down: the other action is already walking to the hiding
    // place it names.
    EXPECT_EQ(transporte->estado, AUTransportaObjeto::HACIA_OBJETO);

    // Taking the body again also ends the object action left active by the previous step.
    Cargado();
    MensajeImpacto m{};
    // Message 5 is the hit. It is given straight to the action, and the true result means that the
    // action has dealt with it.
    EXPECT_TRUE(accion->OnMensaje(5, reinterpret_cast<intptr_t>(&m)));
    EsperaSoltado({AULlevarMuerto::kEventoSoltado});
    EXPECT_EQ(accion->marcaPuesta, 1);

    // A carrier who dies lets go of it too.
    Cargado();
    // Called directly with the death reason, without the carrier's life being changed.
    accion->Terminar(TERMINA_MUERTE);
    EsperaSoltado({AULlevarMuerto::kEventoSoltado});
}

// Both throws move the body to the object named in the order, but just the hiding place takes it
// out of play: there it hears a second event and becomes invisible.
TEST_F(AULlevarMuertoPrueba, TirarEnEsconditeLoSacaDelJuegoPorLaVentanaNo) {
    struct Caso {
        const char* nombre;
        Bicho* objeto;
        bool fuera;
        bool gira;
    };
    // The carrier looks east: the window lies ahead, the hiding place to the north.
    const Caso casos[] = {
        {"hiding place", escondite.get(), true, true},
        {"window", ventana.get(), false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A body thrown into the hiding place is left invisible, so visibility is restored before
        // each round for the last check to mean something.
        cuerpo->SetVisible(true);
        Cargado();
        Ordena(AULlevarMuerto::V_TIRA_CUERPO, c.objeto);
        EXPECT_EQ(accion->estado, AULlevarMuerto::HACIA_OBJETO);
        Tick(GestorMovimiento::HECHO);
        // The hiding place lies at (50, 150), a quarter turn from the carrier's heading, so
        // arriving leads to a turning state that needs one more tick. For the window the first
        // tick already ends the throw.
        if (c.gira) {
            EXPECT_EQ(accion->estado, AULlevarMuerto::GIRANDO_OBJETO);
            Tick(GestorMovimiento::HECHO);
        }
        std::vector<int32_t> eventos{AULlevarMuerto::kEventoSoltado};
        if (c.fuera) eventos.push_back(AULlevarMuerto::kEventoFuera);
        EsperaSoltado(eventos);
        // Gives 50 for the hiding place and 150 for the window, the coordinate of the object and
        // not of the carrier.
        EXPECT_EQ(cuerpo->pos[0], c.objeto->pos[0]);
        EXPECT_EQ(cuerpo->visible != 0, !c.fuera);
    }
}

// Onto a ladder access the body goes to the foot of the access's ladder and stays in play; an
// access without a ladder record keeps it at the access.
TEST_F(AULlevarMuertoPrueba, SobreUnAccesoDeEscalaCaeAlPieDeLaEscala) {
    RegistroEscala registro;
    registro.puntoAbajo[0] = 100, registro.puntoAbajo[1] = 200;
    registro.poligonoAbajo = suelo;
    Bicho escala("ESCALA"), acceso("ACCESO");
    // The creature points into a record that lives on this stack, so the link is cleared at the
    // end of the test before the locals are destroyed.
    escala.datosTipo = registro.GetDatos();
    DatosAccesoEscala datosAcceso;
    datosAcceso.escala = &escala;
    acceso.tipo = TPB_ACCESOESCALA;
    acceso.datosTipo = &datosAcceso;
    // Straight ahead of the carrier, so the throw happens on arrival, with no turning state in
    // between.
    Coloca(&acceso, 200, 50);
    RegistraBichos(mundo, {&escala, &acceso});
    struct Caso {
        const char* nombre;
        Bicho* escala;
        float x, y;
    };
    for (const Caso& c : {Caso{"with its ladder", &escala, 100, 200}, Caso{"no ladder", nullptr, 200, 50}}) {
        SCOPED_TRACE(c.nombre);
        // The same access serves both rounds. With the ladder linked the body lands at its lower
        // point, (100, 200); with null it stays at the access, (200, 50).
        datosAcceso.escala = c.escala;
        cuerpo->SetVisible(true);
        Cargado();
        Ordena(AULlevarMuerto::V_TIRA_CUERPO, &acceso);
        ASSERT_EQ(accion->estado, AULlevarMuerto::HACIA_OBJETO);
        Tick(GestorMovimiento::HECHO);
        EsperaSoltado({AULlevarMuerto::kEventoSoltado});
        EXPECT_EQ(cuerpo->pos[0], c.x);
        EXPECT_EQ(cuerpo->pos[1], c.y);
        EXPECT_EQ(cuerpo->visible, 1);
    }
    // Both creatures are locals, so they must leave the world before the test returns; otherwise
    // TearDown would work on destroyed objects.
    QuitaBicho(mundo, &escala);
    QuitaBicho(mundo, &acceso);
    escala.datosTipo = acceso.datosTipo = nullptr;
}

// Burial depends on bit 0x100 of the polygon named in the order. Without it the order is refused
// and the body stays on the carrier.
TEST_F(AULlevarMuertoPrueba, EntierraSoloEnSueloQueLoAdmite) {
    Cargado();
    OrdenaPunto(AULlevarMuerto::V_ENTIERRA_CUERPO, 200, 100, suelo);
    EXPECT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
    // Changes the polygon of this fixture's own table, which SetUp loads again for each test, so
    // the bit does not leak into others.
    suelo->flags |= 0x100;
    OrdenaPunto(AULlevarMuerto::V_ENTIERRA_CUERPO, 200, 100, suelo);
    EXPECT_EQ(accion->estado, AULlevarMuerto::HACIA_TUMBA);
    // A failed walk keeps the body.
    Tick(GestorMovimiento::FALLIDO);
    EXPECT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
    OrdenaPunto(AULlevarMuerto::V_ENTIERRA_CUERPO, 200, 100, suelo);
    Tick(GestorMovimiento::HECHO);
    // A grave works like the hiding place: the body is put down first and then leaves play, in
    // that order.
    EsperaSoltado({AULlevarMuerto::kEventoSoltado, AULlevarMuerto::kEventoFuera});
    EXPECT_EQ(cuerpo->pos[0], 200);
    EXPECT_EQ(cuerpo->visible, 0);
}

// AplicaRepresentacion edits the state it is given, so each half starts from a fresh one. At rest
// bit 0x1 of the object mask is set; while carrying it is cleared, a situation bit goes on and the
// interface learns which body is carried.
TEST_F(AULlevarMuertoPrueba, Representacion) {
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.p.mascaraObjetos & 0x1, 0x1u);
    Cargado();
    EstadoInterfazUnidad f;
    accion->AplicaRepresentacion(f);
    EXPECT_EQ(f.p.mascaraObjetos & 0x1, 0u);
    EXPECT_NE(f.p.flagsSituacion & 0x20000000, 0u);
    EXPECT_EQ(f.muertoLlevado, cuerpo.get());
    EXPECT_EQ(f.humorRetrato, 3);
}

// First a round trip of a good block, then blocks that must be rejected. A failed load has to
// leave the new action empty and also release the body from the real carrier, since the towing
// list is not part of the action.
TEST_F(AULlevarMuertoPrueba, BloqueGuardadoYDanado) {
    Cargado();
    // Given a value other than the default, so the loaded action can hold it only if it was really
    // saved and read back.
    accion->arrastrar = 1;
    const auto bytes = GrabaCarga(*accion);
    {
        // Loaded carrying at rest, it still carries: the towing list is the entity's own.
        AULlevarMuerto otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AULlevarMuerto::CARGANDO);
        EXPECT_EQ(otra.GetCadaver(), cuerpo.get());
        EXPECT_EQ(otra.arrastrar, 1);
        EXPECT_TRUE(otra.IsLlevando());
        // Writing the loaded action again must give the same bytes, which covers fields that the
        // checks above do not look at.
        EXPECT_EQ(GrabaCarga(otra), bytes);
    }
    // Finds where the state is stored without fixing the layout in the test: two blocks are saved
    // that differ just in the state, and the first differing byte marks its position.
    accion->estado = AULlevarMuerto::ANDANDO;
    const auto otroEstado = GrabaCarga(*accion);
    accion->estado = AULlevarMuerto::CARGANDO;
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    // Makes sure the four bytes fit. It also fails if both blocks were identical, since the search
    // would then stop at the end.
    ASSERT_LE(estado + 4, bytes.size());
    // Returns a copy of the good block with the state replaced, leaving the original intact for
    // the other cases.
    auto con = [&](int32_t v) {
        auto b = bytes;
        std::memcpy(&b[estado], &v, 4);
        return b;
    };
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    // 14 and -1 fall outside the accepted states at either end. The third case uses an undamaged
    // block and changes the world instead.
    const Caso casos[] = {{"state 14", con(14)}, {"state -1", con(-1)}, {"body gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const bool sinCuerpo = !std::strcmp(c.nombre, "body gone");
        // The body is not put back in the world afterwards, so this case has to stay last.
        if (sinCuerpo) QuitaBicho(mundo, cuerpo.get());
        ASSERT_TRUE(bicho->remolque->Has(cuerpo.get()));
        AULlevarMuerto otra;
        auto r = Lector(c.datos);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.GetCadaver(), nullptr);
        EXPECT_FALSE(otra.IsActiva());
        // A body the failed block names is not left hanging on the carrier.
        if (!sinCuerpo) {
            EXPECT_FALSE(bicho->remolque->Has(cuerpo.get()));
            EXPECT_EQ(cuerpo->remolcador, nullptr);
            // Hooked on again because the failed load released it, and the next round begins by
            // requiring it on the list.
            ASSERT_EQ(bicho->remolque->Add(cuerpo.get()), 0);
        }
    }
}

// The load's type decides the mode: 66 is carried as a barrel, and 0 as an ordinary object. The
// rest of the cycle is the same for both, from the pick-up to the set-down.
TEST_F(AULlevarMuertoPrueba, ObjetosSegunSuClase) {
    struct Caso {
        const char* nombre;
        uint32_t tipo;
        int32_t modo;
    };
    const Caso casos[] = {{"barrel", 66, AUTransportaObjeto::kModoBarril},
                          {"crate", 0, AUTransportaObjeto::kModoObjeto}};
    // Bare animators: the load follows its carrier's while carried, so it plays what his gives.
    Animador delPortador, delObjeto;
    // Both animators are locals, so the links are cleared at the end before TearDown uses the
    // creatures.
    bicho->animador = &delPortador;
    cuerpo->animador = &delObjeto;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cuerpo->tipo = c.tipo;
        motor.modos.clear();
        oyente.eventos.clear();
        Ordena(AUTransportaObjeto::V_TRANSPORTA, cuerpo.get());
        EXPECT_EQ(transporte->estado, AUTransportaObjeto::HACIA_OBJETO);
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(transporte->estado, AUTransportaObjeto::CARGANDO);
        EXPECT_TRUE(transporte->IsLlevando());
        EXPECT_EQ(motor.modos, std::vector<int32_t>{c.modo});
        // The link runs both ways and names creatures, not animators: the load's animator knows
        // the carrier as leader, and the carrier's knows the load as follower.
        EXPECT_EQ(delObjeto.GetLider(), bicho.get());
        EXPECT_EQ(delPortador.GetSeguidor(), cuerpo.get());
        EstadoInterfazUnidad e;
        transporte->AplicaRepresentacion(e);
        EXPECT_EQ(e.p.mascaraObjetos & 0x10000, 0u);
        EXPECT_EQ(e.humorRetrato, 3);
        // A walk stopped keeps it; a stop at rest sets it down.
        OrdenaPunto(AUTransportaObjeto::V_VETE_A_PUNTO, 200, 200, suelo, 1);
        EXPECT_EQ(transporte->estado, AUTransportaObjeto::ANDANDO);
        // The first stop comes while walking and just ends the walk; the second, a few lines down,
        // finds the carrier at rest and sets the load down.
        Ordena(AUTransportaObjeto::V_DEJA_DE_IR);
        EXPECT_EQ(transporte->estado, AUTransportaObjeto::CARGANDO);
        EXPECT_TRUE(transporte->IsLlevando());
        motor.aPie = 0;
        Ordena(AUTransportaObjeto::V_DEJA_DE_IR);
        EXPECT_EQ(transporte->estado, AUTransportaObjeto::REPOSO);
        EXPECT_FALSE(bicho->remolque->Has(cuerpo.get()));
        EXPECT_EQ(cuerpo->remolcador, nullptr);
        // The list was cleared before the pick-up, so it holds the whole cycle: taken, then
        // released. The walk and its stop add nothing in between.
        EXPECT_EQ(oyente.eventos,
                  (std::vector<int32_t>{AUTransportaObjeto::kEventoCogido, AUTransportaObjeto::kEventoSoltado}));
        EXPECT_EQ(motor.aPie, 1);
        // Both ends must be cut, or an object on the ground would go on following the carrier's
        // animation.
        EXPECT_EQ(delObjeto.GetLider(), nullptr);
        EXPECT_EQ(delPortador.GetSeguidor(), nullptr);
    }
    bicho->animador = nullptr;
    cuerpo->animador = nullptr;
}

// For an object, a walk order without ground is reason enough to drop the load, just as a hit is.
TEST_F(AULlevarMuertoPrueba, ObjetoSinDestinoOGolpeadoSeDeja) {
    struct Caso {
        const char* nombre;
        bool golpe;
    };
    for (const Caso& c : {Caso{"walk without a polygon", false}, Caso{"hit", true}}) {
        SCOPED_TRACE(c.nombre);
        Ordena(AUTransportaObjeto::V_TRANSPORTA, cuerpo.get());
        Tick(GestorMovimiento::HECHO);
        ASSERT_TRUE(transporte->IsLlevando());
        if (c.golpe) {
            MensajeImpacto m{};
            EXPECT_TRUE(transporte->OnMensaje(5, reinterpret_cast<intptr_t>(&m)));
        } else {
            OrdenaPunto(AUTransportaObjeto::V_VETE_A_PUNTO, 200, 200, nullptr);
        }
        EXPECT_EQ(transporte->estado, AUTransportaObjeto::REPOSO);
        EXPECT_FALSE(bicho->remolque->Has(cuerpo.get()));
    }
    // Nothing named: nothing starts.
    Ordena(AUTransportaObjeto::V_TRANSPORTA, nullptr);
    // The action does not even become active, so it leaves the carrier free.
    EXPECT_FALSE(transporte->IsActiva());
}

// The same scheme as for the body: a good block restores the state and the load, and one with a
// bad state is rejected and releases the load.
TEST_F(AULlevarMuertoPrueba, BloqueDelObjetoGuardadoYDanado) {
    Ordena(AUTransportaObjeto::V_TRANSPORTA, cuerpo.get());
    Tick(GestorMovimiento::HECHO);
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(transporte->SerializaDatos(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    {
        AUTransportaObjeto otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AUTransportaObjeto::CARGANDO);
        EXPECT_EQ(otra.GetObjetivo(), cuerpo.get());
    }
    // Changed just for the second recording and then restored; the first byte that differs gives
    // the position of the state.
    transporte->estado = AUTransportaObjeto::ANDANDO;
    StreamGrabacionEscritura w2(16, 16);
    ASSERT_EQ(transporte->SerializaDatos(1, &w2), 0);
    transporte->estado = AUTransportaObjeto::CARGANDO;
    const auto otroEstado = BytesEscritos(w2);
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    ASSERT_LE(estado + 4, bytes.size());
    auto malo = bytes;
    // Outside the range this action accepts, so the load must fail with 1.
    const int32_t fuera = 6;
    std::memcpy(&malo[estado], &fuera, 4);
    AUTransportaObjeto otra;
    auto r = Lector(malo);
    EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
    EXPECT_EQ(otra.cargada, 0);
    EXPECT_FALSE(otra.IsActiva());
    // The failed load happens in a separate action, yet it reaches the real carrier's towing list,
    // because the block names the load he is carrying.
    EXPECT_FALSE(bicho->remolque->Has(cuerpo.get()));
}

// An interior door opened or closed on the way with the body: the carrier walks to the better of its
// two standing points and keeps carrying; a locked or barred door ends the carrying.
TEST_F(AULlevarMuertoPrueba, PuertaInteriorConElCuerpo) {
    Bicho interior{"PS_INTERIOR"};
    PuertaOyente sector;
    ASSERT_EQ(sector.SetBicho(&interior), 0);
    interior.compor = &sector;
    interior.pos[0] = 120;
    interior.pos[1] = 50;
    mundo.AddBicho(&interior);
    // Its destructor runs on any way out, including an ASSERT that returns early. Being declared
    // after the door and its behaviour, it is destroyed before them, so the world and both objects
    // are unlinked while they still exist.
    struct Quita {
        Mundo& m;
        Bicho& b;
        PuertaOyente& c;
        ~Quita() {
            QuitaBicho(m, &b);
            b.compor = nullptr;
            c.QuitaBicho();
        }
    } quita{mundo, interior, sector};
    // The result of the cast is dereferenced at once, so the door must already have its sector
    // door data by this point.
    auto& datos = *dynamic_cast<DatosPuertaSector*>(interior.datosTipo);

    // Not the carrying action's before the pick-up.
    Orden puerta;
    puerta.tipo = AULlevarMuerto::V_PUERTA_INTERIOR;
    puerta.SetRef(0, &interior);
    EXPECT_FALSE(accion->OnEvento(puerta));
    Ordena(AULlevarMuerto::V_COGE_CUERPO, cuerpo.get());
    // During the approach the action is active but carries nothing yet, and it still leaves the
    // door order to others.
    EXPECT_FALSE(accion->OnEvento(puerta));
    // Cancels the approach so that the first round below starts from rest.
    Ordena(AULlevarMuerto::V_DEJA_DE_IR);

    // Here abierta applies from the start of the round, while the lock and the bar are set after
    // the walk has been accepted, so they test the check made on arrival.
    struct Caso {
        const char* nombre;
        uint8_t abierta, bloqueada, atrancada;
        int32_t movimiento;
        std::vector<int32_t> eventos; // what the door hears at the end of the walk
    };
    const Caso casos[] = {
        {"closed: opened", 0, 0, 0, GestorMovimiento::HECHO, {MSG_ABRIR}},
        {"open: closed", 1, 0, 0, GestorMovimiento::HECHO, {MSG_CERRAR}},
        {"walk failed", 0, 0, 0, GestorMovimiento::FALLIDO, {}},
        {"locked on the way", 0, 1, 0, GestorMovimiento::HECHO, {}},
        {"barred on the way", 1, 0, 1, GestorMovimiento::HECHO, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        datos.Abierta = c.abierta;
        // The door has to be free when the order is given, or it would be refused at once as in
        // the second table. The values also clear what the previous round left.
        datos.Bloqueada = datos.Atrancada = 0;
        sector.eventos.clear();
        Cargado();
        gestor->ordenes.clear();
        gestor->puntos = 0;
        Ordena(AULlevarMuerto::V_PUERTA_INTERIOR, &interior);
        ASSERT_EQ(accion->estado, AULlevarMuerto::HACIA_PUERTA);
        EXPECT_EQ(accion->GetPuerta(), &interior);
        EXPECT_EQ(gestor->puntos, 2);
        // A single walk is ordered, offering both standing points together, not one walk for each.
        EXPECT_EQ(gestor->ordenes, std::vector<int32_t>{GestorMovimiento::GO_POS});
        EXPECT_EQ(bicho->accionEnCurso, 1);
        // The door is not touched when the order is accepted; it hears its message on arrival.
        EXPECT_TRUE(sector.eventos.empty());
        if (!std::strcmp(c.nombre, "closed: opened")) {
            // Saved on the way, it loads on the way to the same door.
            const auto bytes = GrabaCarga(*accion);
            AULlevarMuerto otra;
            auto r = Lector(bytes);
            ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
            EXPECT_EQ(otra.estado, AULlevarMuerto::HACIA_PUERTA);
            EXPECT_EQ(otra.GetPuerta(), &interior);
        }
        datos.Bloqueada = c.bloqueada;
        datos.Atrancada = c.atrancada;
        Tick(c.movimiento);
        // This holds for all five cases: a failed walk, or a door found locked or barred on
        // arrival, leaves the door alone and keeps the body. The same door already locked when the
        // order is given puts the body down, as the second table shows.
        EXPECT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
        EXPECT_TRUE(bicho->remolque->Has(cuerpo.get()));
        EXPECT_TRUE(oyente.eventos.empty());
        EXPECT_EQ(sector.eventos, c.eventos);
        Ordena(AULlevarMuerto::V_DEJA_DE_IR);
        EsperaSoltado({AULlevarMuerto::kEventoSoltado});
    }

    // A locked or barred door, or a walk refused, puts the body down; an order naming no door
    // changes nothing.
    struct Rechazo {
        const char* nombre;
        uint8_t bloqueada, atrancada;
        int respuesta;
    };
    // The first two cases are refused because of the door itself. In the third the door is free
    // and the manager answers 1, so the walk cannot start.
    const Rechazo rechazos[] = {{"locked", 1, 0, 0}, {"barred", 0, 1, 0}, {"no way there", 0, 0, 1}};
    for (const Rechazo& c : rechazos) {
        SCOPED_TRACE(c.nombre);
        datos.Bloqueada = c.bloqueada;
        datos.Atrancada = c.atrancada;
        Cargado();
        Ordena(AULlevarMuerto::V_PUERTA_INTERIOR, nullptr);
        EXPECT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
        gestor->respuesta = c.respuesta;
        Ordena(AULlevarMuerto::V_PUERTA_INTERIOR, &interior);
        // Reset straight away, since the next Cargado needs its approach to be accepted.
        gestor->respuesta = 0;
        EsperaSoltado({AULlevarMuerto::kEventoSoltado});
    }
}

// Covers movement that the motor performs directly, without a walk of the movement manager: first
// the pad, then the keyboard under water. In both the body stays on the carrier.
TEST_F(AULlevarMuertoPrueba, PadYTecladoMuevenConElCuerpo) {
    // The pad order is not the action's before it carries.
    Orden pad;
    pad.tipo = AULlevarMuerto::V_AVANZA_SEGUN_PAD;
    EXPECT_FALSE(accion->OnEvento(pad));
    Cargado();
    Ordena(AULlevarMuerto::V_AVANZA_SEGUN_PAD);
    EXPECT_EQ(accion->estado, AULlevarMuerto::CON_PAD);
    // The motor is handed the pad's direction, the approach distance and the run flag.
    pad.SetPalabra(0, 0x40000000);
    pad.valor = 1;
    EXPECT_TRUE(accion->OnEvento(pad));
    // Two calls: the order that entered the pad state and the one sent now. A repeated pad order
    // thus updates the movement without leaving CON_PAD.
    EXPECT_EQ(motor.pads, 2);
    EXPECT_EQ(motor.rumbo, 0x40000000u);
    EXPECT_EQ(motor.corre, 1);
    EXPECT_EQ(motor.distancia, bicho->GetDistanciaAproximacion(true));
    // The motor moves by itself: the first tick only waits, the next one rests carrying.
    Tick(GestorMovimiento::PARADO);
    EXPECT_EQ(accion->estado, AULlevarMuerto::CON_PAD);
    // The wait is used up by the first tick. Without it, a manager that reports itself stopped
    // would end the pad movement at once.
    EXPECT_EQ(accion->esperaPad, 0);
    Tick(GestorMovimiento::PARADO);
    EXPECT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
    EXPECT_TRUE(bicho->remolque->Has(cuerpo.get()));

    struct Caso {
        const char* nombre;
        std::vector<int> teclas;
        int32_t flags;
    };
    // The keys do not map to bits by position: the ones at 0 and 2 give 0x1 and 0x8, so 9 and not
    // 5. The one at 4 does nothing alone, yet all seven together give 0x7F.
    const Caso casos[] = {
        {"none", {}, 0},
        {"fifth key alone", {4}, 0},
        {"third and first", {2, 0}, 0x1 | 0x8},
        {"every key", {0, 1, 2, 3, 4, 5, 6}, 0x7F},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cleared each round so that a zero result shows that no flags were set, not that old ones
        // survived. The state is forced back for the same reason.
        motor.flagsDirectos = 0;
        accion->estado = AULlevarMuerto::CARGANDO;
        Orden o;
        o.tipo = AULlevarMuerto::V_BUCEA_CON_TECLADO;
        for (int t : c.teclas) o.parametros[t] = 1;
        EXPECT_TRUE(accion->OnEvento(o));
        EXPECT_EQ(motor.flagsDirectos, c.flags);
        // With no resulting flags the order is still taken, but the carrier stays at rest instead
        // of entering the diving state.
        EXPECT_EQ(accion->estado, c.flags ? AULlevarMuerto::BUCEANDO_TECLADO : AULlevarMuerto::CARGANDO);
    }
    EXPECT_TRUE(bicho->remolque->Has(cuerpo.get()));
}

// Thrown into the water: walked to the last dry spot on the way to the point, turned to the water
// when needed, the body lands in the water just ahead and leaves play.
TEST_F(AULlevarMuertoPrueba, TirarAlAguaDesdeLaOrilla) {
    // The first round faces the water, which lies to the east at angle 0; the second faces west,
    // half a turn away, and so needs the turning state before the throw.
    for (bool deEspaldas : {false, true}) {
        SCOPED_TRACE(deEspaldas);
        cuerpo->SetVisible(true);
        bicho->angulo = deEspaldas ? 0x80000000u : 0;
        Cargado();
        OrdenaPunto(AULlevarMuerto::V_TIRA_CUERPO_AGUA, 400, 50, agua);
        ASSERT_EQ(accion->estado, AULlevarMuerto::HACIA_AGUA);
        // The straight way from (50, 50) to (400, 50) crosses the shore at x = 300, so the spot
        // must lie on the dry polygon within ten units of it, with y unchanged.
        EXPECT_EQ(accion->posSoltar.poligono, suelo);
        EXPECT_GT(accion->posSoltar.x, 290.0f);
        EXPECT_LE(accion->posSoltar.x, 300.0f);
        EXPECT_NEAR(accion->posSoltar.y, 50.0f, 0.01f);
        EXPECT_EQ(accion->anguloSoltar, 0u);
        EXPECT_TRUE(bicho->remolque->Has(cuerpo.get()));
        Tick(GestorMovimiento::HECHO);
        if (deEspaldas) {
            ASSERT_EQ(accion->estado, AULlevarMuerto::GIRANDO_AGUA);
            EXPECT_TRUE(bicho->remolque->Has(cuerpo.get()));
            Tick(GestorMovimiento::HECHO);
        }
        EsperaSoltado({AULlevarMuerto::kEventoSoltado, AULlevarMuerto::kEventoFuera});
        // The body goes to the water's polygon, past the edge, although the carrier's own spot is
        // on the dry side.
        EXPECT_EQ(cuerpo->poligono, agua);
        EXPECT_GT(cuerpo->pos[0], 300.0f);
        EXPECT_EQ(cuerpo->visible, 0);
    }
    // A failed walk keeps the body.
    cuerpo->SetVisible(true);
    Cargado();
    OrdenaPunto(AULlevarMuerto::V_TIRA_CUERPO_AGUA, 400, 50, agua);
    Tick(GestorMovimiento::FALLIDO);
    EXPECT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
    EXPECT_TRUE(bicho->remolque->Has(cuerpo.get()));
    // No polygon in the order: taken, nothing done.
    OrdenaPunto(AULlevarMuerto::V_TIRA_CUERPO_AGUA, 400, 50, nullptr);
    EXPECT_EQ(accion->estado, AULlevarMuerto::CARGANDO);
    EXPECT_TRUE(bicho->remolque->Has(cuerpo.get()));
    // A point on dry ground is no water to throw into: the body is put down beside the carrier.
    OrdenaPunto(AULlevarMuerto::V_TIRA_CUERPO_AGUA, 200, 50, suelo);
    // The single return to foot counted here also shows that the failed walk and the order without
    // a polygon before it did not put the body down.
    EsperaSoltado({AULlevarMuerto::kEventoSoltado});
    EXPECT_EQ(cuerpo->visible, 1);
}

// The shore search: the last dry spot on the straight way to deep water of the character's sector,
// and the heading to the point; nothing for other ground or from the water.
TEST_F(AULlevarMuertoPrueba, PuntoDeLanzamientoAlAgua) {
    float pie[3];
    PoligonoSuelo* pol = nullptr;
    // Starts at a value that is not a plain default, so the heading check depends on the search
    // having written it.
    uint32_t angulo = 1;
    const float haciaElAgua[3] = {400, 200, 0};
    ASSERT_TRUE(BuscaPuntoLanzamientoAgua(bicho.get(), haciaElAgua, agua, pie, &pol, &angulo));
    EXPECT_EQ(pol, suelo);
    EXPECT_GT(pie[0], 290.0f);
    EXPECT_LE(pie[0], 300.0f);
    // The spot must lie on the line from (50, 50) to (400, 200), whose slope is 150/350, about
    // 0.43. At the shore, x = 300, that gives y of about 157.
    const float pendiente = (pie[1] - 50.0f) / (pie[0] - 50.0f);
    EXPECT_NEAR(pendiente, 150.0f / 350.0f, 0.01f);
    // Converts to radians with 2^31 units for half a turn. The heading is measured from the spot
    // found to the point, about 0.405 here.
    const double a = double(angulo) * 3.14159265358979323846 / 2147483648.0;
    EXPECT_NEAR(std::atan2(200.0 - pie[1], 400.0 - pie[0]), a, 1e-3);
    const float seco[3] = {200, 50, 0};
    EXPECT_FALSE(BuscaPuntoLanzamientoAgua(bicho.get(), seco, suelo, pie, &pol, &angulo));
    EXPECT_FALSE(BuscaPuntoLanzamientoAgua(bicho.get(), haciaElAgua, nullptr, pie, &pol, &angulo));
    Coloca(bicho.get(), 350, 50);
    // Coloca has just named the dry polygon, so the water one must be set after it for the carrier
    // to count as being in the water.
    bicho->poligono = agua;
    EXPECT_FALSE(BuscaPuntoLanzamientoAgua(bicho.get(), haciaElAgua, agua, pie, &pol, &angulo));
    Coloca(bicho.get(), 50, 50);
}

// A body thrown into the water splashes where it lands ("JumpSplash01", handed to the world).
TEST_F(AULlevarMuertoPrueba, ElCuerpoSalpicaAlCaerAlAgua) {
    // The splash needs a graphics library and a scene to be drawn in, so the test builds the
    // smallest ones that work: one image in a temporary file and a single empty stage.
    FicherosTemporales tmp;
    ImagenGrl im;
    im.nombre = "JumpSplash01";
    im.ancho = im.alto = 4;
    im.puntoX = im.puntoY = 2;
    // One index for each of the 4 x 4 pixels; the palette written below has 768 bytes, three for
    // each of 256 colours, so index 5 is valid.
    im.indices.assign(16, 5);
    const std::vector<uint8_t> grl = EscribeGrl({{"p", std::vector<uint8_t>(768, 100)}}, {im});
    ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir() / "FX.GRL", grl.data(), grl.size()));
    GELibreriaGrafica lib;
    ASSERT_EQ(lib.Carga("FX.GRL"), 0);
    GestorEscenarios escenarios;
    escenarios.escenarios = std::make_unique<Escenario[]>(1);
    escenarios.numEscenarios = 1;
    escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
    ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
    escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
    // Declared after the library and the stages, so it runs before they are destroyed, even if an
    // ASSERT returns early. It empties the effects first, while their scene still exists, and then
    // clears the pointers to both.
    struct Deshace {
        Mundo& m;
        ~Deshace() {
            m.VaciaChuminadas();
            // The splash's ground effect lives in this test's scene.
            m.BorraEfectos();
            m.gestorEscenarios = nullptr;
            SetLibreriaEfectos(nullptr);
        }
    } deshace{mundo};
    SetLibreriaEfectos(&lib);
    mundo.gestorEscenarios = &escenarios;
    mundo.escenariosMostrados.assign(1, 0);

    Cargado();
    OrdenaPunto(AULlevarMuerto::V_TIRA_CUERPO_AGUA, 400, 50, agua);
    ASSERT_EQ(accion->estado, AULlevarMuerto::HACIA_AGUA);
    // Checked during the walk, so the splash counted later can come only from the tick that ends
    // it.
    EXPECT_EQ(mundo.salpicaduras.GetNumElementos(), 0);
    Tick(GestorMovimiento::HECHO);
    EsperaSoltado({AULlevarMuerto::kEventoSoltado, AULlevarMuerto::kEventoFuera});
    ASSERT_EQ(mundo.salpicaduras.GetNumElementos(), 1);
    EXPECT_FALSE(mundo.salpicaduras.GetPrimero()->IsAcabado());
}
