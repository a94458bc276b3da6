// Doors and locks: opening an interior door by hand or with a key, the padlock, picking a lock,
// kicking and charging a door, cracking a safe, and the saved blocks with their damaged forms.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/Proceso.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUAbrirPuerta.h"
#include "Juego/AccionesUsuario/AUColarsePorTransfer.h"
#include "Juego/AccionesUsuario/AUForzar.h"
#include "Juego/AccionesUsuario/AUIrPegaoAPared.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporCaja.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/DatosCaja.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Movement double. It stores each order instead of moving anyone, answers with respuesta, and
// reports as its state whatever the test last put in dado, so a walk or a turn ends exactly when
// the test says so.
class GestorCerraduraDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        return respuesta;
    }
    // The better of the points is the first.
    int GoToMejorPos(const PosMundo* posiciones, int32_t n, const OrdenMovimiento& o, int32_t* elegido) override {
        // The count is kept so that a test can tell a choice between standing points from a plain
        // order. The order is then stored through Ordena with the first point as its destination,
        // so ordenes holds one entry for either kind of call.
        puntos = n;
        if (elegido) *elegido = 0;
        OrdenMovimiento primera = o;
        primera.destino = posiciones[0];
        return Ordena(primera);
    }
    int32_t puntos = 0;
    int32_t GetEstado() const override { return dado; }
    void Stop() override {}
    // Aborts are counted and leave dado alone, so an action that is stopping still sees the walk
    // in progress until the test reports its end.
    void AbortaOrden() override { abortos++; }
    std::vector<OrdenMovimiento> ordenes;
    int respuesta = 0;
    int32_t dado = EN_CURSO;
    int32_t abortos = 0;
};

// Reports the state it is given; records the animations started and set on the model.
class ReproductorCerraduraDoble : public ReproductorAnim {
public:
    // The return value says the animation is playing, but GetEstado answers with dado, which
    // starts as TERMINADA. Unless a test asks for REPRODUCIENDO, an animation is therefore over at
    // the first poll after its start.
    int32_t Start(int32_t a) override {
        iniciadas.push_back(a);
        return REPRODUCIENDO;
    }
    void Stop() override { paradas++; }
    int32_t GetEstado() const override { return dado; }
    void SetAnimacionBase(int32_t a) override { bases.push_back(a); }
    std::vector<int32_t> iniciadas, bases;
    int32_t paradas = 0;
    int32_t dado = TERMINADA;
};

// The events a lock hears.
class CerraduraOyente : public Compor {
public:
    // Only the event number is kept and nothing else happens: the door or box record stays as the
    // test set it. Tests that need the record to change after the event must use the real
    // behaviours.
    void Mensaje(int32_t e, intptr_t) override { oidos.push_back(e); }
    std::vector<int32_t> oidos;
};

// Game services that do nothing except remember the kinds of selection asked for and the
// characters or objects the view was turned to, in call order.
class ServiciosCerradura : public ServiciosPartida {
public:
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void SelectBicho(Bicho*, int32_t tipo) override { selecciones.push_back(tipo); }
    void EnfocaBichoDesde(Bicho*, Bicho* paso, int32_t) override { enfoques.push_back(paso); }
    std::vector<int32_t> selecciones;
    std::vector<Bicho*> enfoques;
};

// One character with a unit behaviour, a door, a second door, a box, a safe and an interior door.
// The first four have listeners that only record events, while the interior door runs its real
// behaviour, so its tests look at its state instead of a list of events.
class CerradurasPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // The world pointer is global, so the earlier one is kept here and put back by TearDown;
        // otherwise later tests would be left with a pointer to a destroyed fixture.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestorRuidos = &ruidos;
        ruidos.Init();
        SetServiciosPartida(&servicios);
        // A copy of the shared game state, taken before a test changes it. The interior door test
        // sets its invulnerable switch, and TearDown writes this copy back.
        partida = GetEstadoPartida();
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->motor = &motor;
        llave.tipo = TPB_LLAVE;
        ganzua.tipo = TPB_GANZUA;
        // A key-locked, forcible door whose far side is scenario 3.
        puerta.tipo = TPB_PUERTA;
        puerta.datosTipo = &datosPuerta;
        puerta.compor = &oyentePuerta;
        // A heading other than zero, so that the expected turn really depends on the door:
        // 0x10000000 plus the half turn 0x80000000 gives 0x90000000.
        puerta.angulo = 0x10000000u;
        datosPuerta.escenario = 3;
        datosPuerta.forzableAhora = datosPuerta.forzable = 1;
        otra.tipo = TPB_PUERTA;
        otra.datosTipo = &datosOtra;
        otra.compor = &oyenteOtra;
        caja.tipo = TPB_CAJA;
        caja.datosTipo = &datosCaja;
        caja.compor = &oyenteCaja;
        fuerte.tipo = TPB_CAJAFUERTE;
        fuerte.datosTipo = &datosFuerte;
        fuerte.compor = &oyenteFuerte;
        // Places the safe on the positive x axis. A character at heading 0 already faces it, and
        // one at 0x80000000 has its back to it, which the safe test uses to go through or skip the
        // turn.
        fuerte.pos[0] = 40;
        // The fixture gives the interior door no record of its own, unlike the other targets.
        // DatosInterior relies on datosTipo pointing to a DatosPuertaSector once this binding is
        // done.
        ASSERT_EQ(sector.SetBicho(&interior), 0);
        interior.compor = &sector;
        interior.pos[0] = 30;
        // The targets must be known to the world because loading a saved action looks for its
        // target there; a block whose target has been removed fails to load.
        RegistraBichos(mundo, {bicho.get(), &puerta, &otra, &caja, &fuerte, &interior, &llave, &ganzua});
        bicho->contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // The unit is handed this double and the animation one below. The fixture keeps plain
        // pointers to steer them and does not delete them, so neither pointer may be used once the
        // unit has been reset.
        gestor = new GestorCerraduraDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorCerraduraDoble;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
    }
    void TearDown() override {
        // The unit lets go of the character before it is destroyed, and the character itself goes
        // only after its contents are destroyed and the world is emptied, so nothing is torn down
        // while another object still refers to it.
        unidad->QuitaBicho();
        unidad.reset();
        // The listeners are declared after the two doors and so are destroyed before them, as
        // sector is before interior. Clearing the pointers keeps the longer-lived objects from
        // holding a dead behaviour.
        for (Bicho* b : {&puerta, &otra, &caja, &fuerte, &interior}) b->compor = nullptr;
        sector.QuitaBicho();
        bicho->motor = nullptr;
        DestruyeObjeto(bicho->contenido);
        VaciaBichos(mundo);
        bicho.reset();
        ruidos.QuitaTodos();
        mundo.gestorRuidos = nullptr;
        GetEstadoPartida() = partida;
        SetServiciosPartida(nullptr);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Finds the action's class by its registered name and has the unit create it. The cast is not
    // checked, so the name and T must agree; an unknown name gives null, which the tests assert
    // against.
    template <class T> T* Accion(const char* nombre) {
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), nombre)) return static_cast<T*>(unidad->CreaAccionIndice(i));
        return nullptr;
    }
    // A failed ASSERT in a helper leaves only the helper, so the test goes on after it, with the
    // failure recorded.
    void Lleva(Bicho* objeto) { ASSERT_EQ(bicho->contenido->Add(objeto), 0); }
    // Sends the order through the unit as message 4, the way an action gets it in play, and not
    // straight to the action under test. The order is a local, so its address is good only during
    // the call.
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // Sets what both doubles will report and then runs one update. With the default animation
    // state, Tick(HECHO) completes whichever step is current, be it a walk, a turn or an
    // animation; passing REPRODUCIENDO holds an action in its animation step.
    void Tick(int32_t movimiento, int32_t animacion = ReproductorAnim::TERMINADA) {
        gestor->dado = movimiento;
        anim->dado = animacion;
        unidad->Update();
    }
    // Gives the halt order, type 21, directly to the action and requires that the action accepts
    // it. The action may still be active afterwards, until a later tick reports that the walk has
    // settled.
    static void Para(AccionUsuario& a) {
        Orden o;
        o.tipo = 21;
        EXPECT_TRUE(a.OnEvento(o));
    }
    DatosPuertaSector& DatosInterior() { return *dynamic_cast<DatosPuertaSector*>(interior.datosTipo); }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    ServiciosCerradura servicios;
    EstadoPartida partida;
    EstadoLogico postura;
    Motor motor;
    std::unique_ptr<Bicho> bicho;
    Bicho llave{"LLAVE1"}, ganzua{"GANZUA1"};
    Bicho puerta{"PU_CERRADA"}, otra{"PU_OTRA"};
    DatosPuerta datosPuerta, datosOtra;
    CerraduraOyente oyentePuerta, oyenteOtra, oyenteCaja, oyenteFuerte;
    Bicho caja{"CAJA1"}, fuerte{"FUERTE1"};
    DatosCaja datosCaja;
    DatosCajaFuerte datosFuerte;
    Bicho interior{"PS_INTERIOR"};
    ComporPuertaSector sector;
    std::unique_ptr<ComporUsuario> unidad;
    GestorCerraduraDoble* gestor = nullptr;
    ReproductorCerraduraDoble* anim = nullptr;
};

using Eventos = std::vector<int32_t>;

// Saves through the same method that loads: a first argument of 1 writes and 0 reads, and a result
// of 0 means success.
std::vector<uint8_t> GrabaCerradura(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

// Saves the action as it stands, loads it into a fresh one that must save the same bytes, then
// checks that a bad state at the state's place, a cut block and a missing target fail the load
// and leave the fresh action released.
template <class T>
void PruebaBloque(T& accion, int32_t& estado, int32_t otroEstado, const std::vector<int32_t>& malos, Bicho* objetivo,
                  Mundo& mundo) {
    const auto bytes = GrabaCerradura(accion);
    {
        T copia;
        auto r = Lector(bytes);
        ASSERT_EQ(copia.SerializaDatos(0, r.get()), 0);
        // Comparing the bytes of a second save covers each field in the block without naming it: a
        // value lost on loading would be written differently here.
        EXPECT_EQ(GrabaCerradura(copia), bytes);
    }
    // The state's offset is found by experiment: the action is saved again with only the state
    // changed, and the first byte that differs is where the state begins. This needs otroEstado to
    // differ from the current state in its first stored byte, as small values such as 1 and 2 do.
    const int32_t guardado = estado;
    estado = otroEstado;
    const auto otro = GrabaCerradura(accion);
    // The real state goes back before anything is asserted, so the action is left as it was
    // received even if a check below returns early.
    estado = guardado;
    ASSERT_EQ(otro.size(), bytes.size());
    size_t lugar = 0;
    while (lugar < bytes.size() && bytes[lugar] == otro[lugar]) lugar++;
    // Guards the four-byte overwrite below. If the two saves were identical, lugar would equal the
    // size and this would stop the test instead of writing past the end.
    ASSERT_LE(lugar + 4, bytes.size());
    std::vector<std::pair<std::string, std::vector<uint8_t>>> casos;
    for (int32_t e : malos) {
        auto b = bytes;
        std::memcpy(&b[lugar], &e, 4);
        casos.push_back({"state " + std::to_string(e), b});
    }
    // Dropping a single byte is the smallest cut, so the loader has to notice a short read even in
    // the last field.
    casos.push_back({"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)});
    // The bytes are intact here and only the world changes. This case must stay last, because the
    // target is not put back: a case after it would fail for the missing target and prove nothing
    // about its own damage.
    casos.push_back({"target gone", bytes});
    for (const auto& [nombre, datos] : casos) {
        SCOPED_TRACE(nombre);
        if (nombre == "target gone") QuitaBicho(mundo, objetivo);
        T copia;
        auto r = Lector(datos);
        EXPECT_EQ(copia.SerializaDatos(0, r.get()), 1);
        // A refused load must not leave a half-filled action: it has to be not loaded, without a
        // character and inactive.
        EXPECT_EQ(copia.cargada, 0);
        EXPECT_EQ(copia.bicho, nullptr);
        EXPECT_FALSE(copia.IsActiva());
    }
}

} // namespace

// Each case goes through the whole order: walk to a standing point, turn, then act on the door.
// The door's state has to stay the same until the turn ends.
TEST_F(CerradurasPrueba, PuertaInteriorAbreCierraYLlave) {
    auto* accion = Accion<AUAbrirPuertaInterior>("AUAbrirPuertaInterior");
    ASSERT_NE(accion, nullptr);
    struct Caso {
        const char* nombre;
        uint8_t abierta, conLlave, llevaLlave, interruptor;
        bool acepta;
        int32_t estadoPuerta; // after the order, when accepted
        uint8_t llaveQueda;   // the door's key-locked flag afterwards
    };
    // The key's effect depends on the direction. Opening a locked door with the key clears the
    // locked flag, 1 to 0, while closing an open door leaves the flag at 1. With the switch on, a
    // locked door opens without a key and its flag also stays at 1.
    const Caso casos[] = {
        {"closed", 0, 0, 0, 0, true, ComporPuertaSector::ABRIENDO, 0},
        {"locked, no key", 0, 1, 0, 0, false, ComporPuertaSector::CERRADA, 1},
        {"locked, key", 0, 1, 1, 0, true, ComporPuertaSector::ABRIENDO, 0},
        {"locked, switch", 0, 1, 0, 1, true, ComporPuertaSector::ABRIENDO, 1},
        {"open, locked flag, key", 1, 1, 1, 0, true, ComporPuertaSector::CERRANDO, 1},
        {"open, no key", 1, 0, 0, 0, true, ComporPuertaSector::CERRANDO, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one door, so both its behaviour and its record are set again each time;
        // the previous case has left them opening or closing.
        sector.Mensaje(c.abierta ? MSG_ABRIR : MSG_CERRAR, 0);
        DatosInterior().Abierta = c.abierta;
        DatosInterior().Candada = c.conLlave;
        // The key stays carried from one case to the next, so it is added or removed only when the
        // new case differs from what the character already holds.
        if (c.llevaLlave && !bicho->HasContenidoTipo(TPB_LLAVE)) Lleva(&llave);
        if (!c.llevaLlave && bicho->HasContenidoTipo(TPB_LLAVE)) bicho->contenido->Remove(&llave);
        GetEstadoPartida().invulnerable = c.interruptor;
        // Set to 1 so that a 0 found after the action can only come from this case.
        llave.sigueContenedor = 1;
        const int32_t antes = sector.GetEstado();
        gestor->ordenes.clear();
        Ordena(218, &interior);
        EXPECT_EQ(accion->IsActiva(), c.acepta);
        if (!c.acepta) {
            EXPECT_TRUE(gestor->ordenes.empty());
            EXPECT_EQ(sector.GetEstado(), antes);
            unidad->Update();
            continue;
        }
        // The better of the door's two standing points.
        ASSERT_EQ(gestor->ordenes.size(), 1u);
        EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_POS);
        EXPECT_EQ(gestor->puntos, 2);
        // The end of the walk starts the turn and nothing more. The door is acted on at the end of
        // the turn, one tick later.
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(accion->estado, AUAbrirPuertaInterior::GIRANDO);
        EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_ANGULO);
        EXPECT_EQ(gestor->ordenes.back().angulo, 0u); // the door stands due east
        EXPECT_EQ(sector.GetEstado(), antes);
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(sector.GetEstado(), c.estadoPuerta);
        EXPECT_EQ(DatosInterior().Candada, c.llaveQueda);
        // The key is never used up; a key-locked door leaves it unmarked.
        EXPECT_EQ(bicho->HasContenidoTipo(TPB_LLAVE), c.llevaLlave != 0);
        // The mark is cleared when the door is flagged locked, the key is carried and the switch
        // is off. So it is 0 for the locked door opened with the key and also for the open door
        // with the flag, though that one is only being closed.
        EXPECT_EQ(llave.sigueContenedor, c.conLlave && c.llevaLlave && !c.interruptor ? 0 : 1);
        unidad->Update();
    }
}

// Whether to open or close is decided when the order is taken. If the door no longer matches that
// choice on arrival, the action ends without touching it.
TEST_F(CerradurasPrueba, PuertaInteriorCambiadaPorOtroTerminaSinEvento) {
    auto* accion = Accion<AUAbrirPuertaInterior>("AUAbrirPuertaInterior");
    ASSERT_NE(accion, nullptr);
    Ordena(218, &interior);
    ASSERT_TRUE(accion->IsActiva());
    EXPECT_TRUE(accion->abrir);
    // Someone else opens it on the way.
    DatosInterior().Abierta = 1;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    // Only the record was changed above, without a message to the door's behaviour, so a state
    // still at CERRADA shows that the action sent none either.
    EXPECT_EQ(sector.GetEstado(), ComporPuertaSector::CERRADA);
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsAcciones & 0x400000u);
}

TEST_F(CerradurasPrueba, CandadoConLlave) {
    auto* accion = Accion<AUAbrirPuertaConLlave>("AUAbrirPuertaConLlave");
    ASSERT_NE(accion, nullptr);
    // Without a key, or at a door that is not padlocked, the order is ignored.
    datosPuerta.cerradaMapa = 1;
    // Two refusals, each lacking one condition: here the door is padlocked but no key is carried,
    // and in the next order the key is carried but there is no padlock. Both are silent, with no
    // gesture pending.
    Ordena(190, &puerta);
    datosPuerta.cerradaMapa = 0;
    Lleva(&llave);
    Ordena(190, &puerta);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(gestor->ordenes.empty());
    EXPECT_EQ(accion->gestoPendiente, 0);

    datosPuerta.cerradaMapa = 1;
    Ordena(190, &puerta, 1);
    ASSERT_TRUE(accion->IsActiva());
    ASSERT_EQ(gestor->ordenes.size(), 1u);
    EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_BICHO);
    EXPECT_EQ(gestor->ordenes[0].aproximacion, 3);
    EXPECT_EQ(accion->gestoRetrato, 2);
    EXPECT_EQ(llave.sigueContenedor, 1);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUAbrirPuertaConLlave::GIRANDO);
    // The character has to end up facing against the door's own heading, half a turn from it:
    // 0x90000000 for this door.
    EXPECT_EQ(gestor->ordenes.back().angulo, puerta.angulo + 0x80000000u);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUAbrirPuertaConLlave::EN_CANDADO);
    EXPECT_TRUE(oyentePuerta.oidos.empty());
    // The movement is reported as done but the animation is still playing, so the padlock must
    // stay on. The event belongs to the end of the animation.
    Tick(GestorMovimiento::HECHO, ReproductorAnim::REPRODUCIENDO);
    EXPECT_TRUE(oyentePuerta.oidos.empty());
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(oyentePuerta.oidos, Eventos{MSG_CANDADO_QUITADO});
    EXPECT_EQ(servicios.enfoques, std::vector<Bicho*>{&puerta});
    EXPECT_TRUE(bicho->HasContenidoTipo(TPB_LLAVE));
    // The key is still carried after use, and only its mark has changed from the 1 checked when
    // the order was given.
    EXPECT_EQ(llave.sigueContenedor, 0);
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsObjetos2 & 0x10000u);
}

TEST_F(CerradurasPrueba, SegundoCandadoAbreElPrimeroEnSeguida) {
    auto* accion = Accion<AUAbrirPuertaConLlave>("AUAbrirPuertaConLlave");
    ASSERT_NE(accion, nullptr);
    Lleva(&llave);
    datosPuerta.cerradaMapa = datosOtra.cerradaMapa = 1;
    Ordena(190, &puerta);
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUAbrirPuertaConLlave::EN_CANDADO);
    // No tick runs between this order and the checks below, so the first padlock must come off
    // while the new order is being handled. Work already begun on a lock is completed, not lost.
    Ordena(190, &otra);
    EXPECT_EQ(oyentePuerta.oidos, Eventos{MSG_CANDADO_QUITADO});
    EXPECT_EQ(servicios.enfoques, std::vector<Bicho*>{&puerta});
    EXPECT_EQ(accion->estado, AUAbrirPuertaConLlave::ANDANDO);
    EXPECT_EQ(accion->puerta, &otra);
    EXPECT_EQ(gestor->ordenes.back().bicho, &otra);
    // A hit at the second lock still unlocks it.
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUAbrirPuertaConLlave::EN_CANDADO);
    // The count is taken just before the hit, because a death must not stop the animation player
    // even though the padlock's event is still sent.
    const int32_t paradas = anim->paradas;
    accion->Terminar(TERMINA_MUERTE);
    EXPECT_EQ(anim->paradas, paradas);
    EXPECT_EQ(oyenteOtra.oidos, Eventos{MSG_CANDADO_QUITADO});
}

// Tries the conditions for forcing one at a time. A door needs both forzableAhora and forzable, a
// box must be shut, and an interior door must be blocked or barred, its Forzable flag alone not
// being enough. A safe is refused even with a lockpick in hand.
TEST_F(CerradurasPrueba, PruebaDeForzar) {
    auto* accion = Accion<AUForzarCerradura>("AUForzarCerradura");
    ASSERT_NE(accion, nullptr);
    struct Caso {
        const char* nombre;
        Bicho* objetivo;
        std::function<void()> prepara;
        bool acepta;
        int32_t aproximacion; // 0: the interior door's standing points
    };
    auto ganzuaEnMano = [&] { Lleva(&ganzua); };
    auto llaveEnMano = [&] { Lleva(&llave); };
    const Caso casos[] = {
        {"door, nothing held", &puerta, [] {}, false, 0},
        {"door, lockpick", &puerta, ganzuaEnMano, true, 3},
        {"door, only a key", &puerta, llaveEnMano, true, 3},
        {"padlocked only", &puerta,
         [&] {
             ganzuaEnMano();
             // This leaves forzable at 1, so the refusal comes from forzableAhora alone; the next
             // case does the reverse. The padlock flag does not make up for either.
             datosPuerta.forzableAhora = 0;
             datosPuerta.cerradaMapa = 1;
         },
         false, 0},
        {"key-locked, not forcible", &puerta,
         [&] {
             ganzuaEnMano();
             datosPuerta.forzable = 0;
         },
         false, 0},
        {"box shut", &caja,
         [&] {
             ganzuaEnMano();
             datosCaja.cerrada = 1;
         },
         true, 2},
        {"box open", &caja, ganzuaEnMano, false, 0},
        {"interior forcible only", &interior,
         [&] {
             ganzuaEnMano();
             DatosInterior().Forzable = 1;
         },
         false, 0},
        {"interior blocked", &interior,
         [&] {
             ganzuaEnMano();
             DatosInterior().Bloqueada = 1;
         },
         true, 0},
        {"interior barred", &interior,
         [&] {
             ganzuaEnMano();
             DatosInterior().Atrancada = 1;
         },
         true, 0},
        {"safe", &fuerte, ganzuaEnMano, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Puts back the common starting point before prepara runs: nothing carried, the door
        // forcible, the box open and the interior door unobstructed. Each case then changes only
        // what its name says.
        bicho->contenido->Remove(&ganzua);
        bicho->contenido->Remove(&llave);
        datosPuerta.forzableAhora = datosPuerta.forzable = 1;
        datosPuerta.cerradaMapa = 0;
        datosCaja.cerrada = 0;
        DatosInterior().Forzable = DatosInterior().Bloqueada = DatosInterior().Atrancada = 0;
        c.prepara();
        gestor->ordenes.clear();
        accion->gestoPendiente = 0;
        Ordena(188, c.objetivo);
        EXPECT_EQ(accion->IsActiva(), c.acepta);
        // A refusal here leaves no gesture pending, unlike the refusals of the safe's own action,
        // which leave one.
        EXPECT_EQ(accion->gestoPendiente, c.acepta ? 1 : 0);
        if (c.acepta) {
            ASSERT_EQ(gestor->ordenes.size(), 1u);
            // Doors and boxes are approached as objects, with approach 3 or 2. An interior door
            // has a position as its destination instead, so 0 in the table also selects the
            // expected order type.
            EXPECT_EQ(gestor->ordenes[0].tipo, c.aproximacion ? GestorMovimiento::GO_BICHO : GestorMovimiento::GO_POS);
            EXPECT_EQ(gestor->ordenes[0].aproximacion, c.aproximacion);
            // An accepted order is halted straight away and the ticks below let it settle, so the
            // next case starts from an inactive action.
            Para(*accion);
        } else {
            EXPECT_TRUE(gestor->ordenes.empty());
        }
        Tick(GestorMovimiento::HECHO);
        unidad->Update();
        EXPECT_FALSE(accion->IsActiva());
    }
}

TEST_F(CerradurasPrueba, ForzarPuertaYSegundaPuerta) {
    auto* accion = Accion<AUForzarCerradura>("AUForzarCerradura");
    ASSERT_NE(accion, nullptr);
    Lleva(&ganzua);
    datosOtra.forzableAhora = datosOtra.forzable = 1;
    Ordena(188, &puerta);
    EXPECT_EQ(ganzua.sigueContenedor, 1);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUForzarCerradura::GIRANDO);
    EXPECT_EQ(gestor->ordenes.back().angulo, puerta.angulo + 0x80000000u);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUForzarCerradura::FORZANDO);
    EXPECT_EQ(anim->iniciadas, std::vector<int32_t>{FindIdAnimacion("FORZAR")});
    // The animation is held unfinished so that the second order arrives in the middle of the work;
    // an event heard before that order would mean the door was forced too early.
    Tick(GestorMovimiento::HECHO, ReproductorAnim::REPRODUCIENDO);
    EXPECT_TRUE(oyentePuerta.oidos.empty());
    // A second door: the first is forced at once, then the walk to the second.
    Ordena(188, &otra);
    EXPECT_EQ(oyentePuerta.oidos, Eventos{MSG_PUERTA_FORZADA});
    EXPECT_EQ(anim->bases, std::vector<int32_t>{FindIdAnimacion("FORZAR")});
    EXPECT_EQ(accion->objetivo, &otra);
    EXPECT_EQ(accion->estado, AUForzarCerradura::ANDANDO);
    // Three ticks finish the second door: the end of the walk, the end of the turn and the end of
    // the animation.
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO, ReproductorAnim::TERMINADA);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(oyenteOtra.oidos, Eventos{MSG_PUERTA_FORZADA});
    // The first door must not hear its event again when the second one is finished.
    EXPECT_EQ(oyentePuerta.oidos.size(), 1u);
    EXPECT_EQ(ganzua.sigueContenedor, 0);
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsObjetos & 0x40000000u);
    EXPECT_TRUE(e.p.flagsAcciones & 0x8000000u);
}

TEST_F(CerradurasPrueba, ForzarInterrumpido) {
    // A hit while working: a door or a box still gets its event, an interior door does not.
    struct Caso {
        Bicho* objetivo;
        CerraduraOyente* oyente;
        Eventos esperados;
    };
    Lleva(&ganzua);
    datosCaja.cerrada = 1;
    DatosInterior().Bloqueada = 1;
    auto* accion = Accion<AUForzarCerradura>("AUForzarCerradura");
    ASSERT_NE(accion, nullptr);
    for (const Caso& c : {Caso{&puerta, &oyentePuerta, {MSG_PUERTA_FORZADA}},
                          Caso{&caja, &oyenteCaja, {MSG_CAJA_ABIERTA}}, Caso{&interior, nullptr, {}}}) {
        SCOPED_TRACE(c.objetivo->GetNombreToken());
        Ordena(188, c.objetivo);
        Tick(GestorMovimiento::HECHO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUForzarCerradura::FORZANDO);
        // The hit comes at the working step, with no tick after it, so an event found below was
        // sent by Terminar itself.
        accion->Terminar(TERMINA_MUERTE);
        if (c.oyente) {
            EXPECT_EQ(c.oyente->oidos, c.esperados);
        }
        // The interior door has no listener, so its state is checked instead: it has to remain
        // closed. For the door and the box this check simply holds as well.
        EXPECT_EQ(sector.GetEstado(), ComporPuertaSector::CERRADA);
        unidad->Update();
    }
}

TEST_F(CerradurasPrueba, DerribarPatadaYCarga) {
    auto* accion = Accion<AUDerribarPuerta>("AUDerribarPuerta");
    ASSERT_NE(accion, nullptr);
    // Not key-locked, or already knocked down: nothing.
    datosPuerta.forzableAhora = 0;
    Ordena(288, &puerta);
    datosPuerta.forzableAhora = datosPuerta.derribada = 1;
    Ordena(288, &puerta);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(gestor->ordenes.empty());
    datosPuerta.derribada = 0;

    // Walking: a kick and its noise; the door stays shut.
    Ordena(288, &puerta);
    ASSERT_EQ(accion->estado, AUDerribarPuerta::ANDANDO);
    EXPECT_FALSE(accion->IsInterrumpible());
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GO_POS);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUDerribarPuerta::PATEANDO);
    EXPECT_EQ(anim->iniciadas.back(), FindIdAnimacion("GOLPEAR_PUERTA"));
    // The kick makes exactly one noise, at its start, with a radius of 150 and the character as
    // its source.
    ASSERT_EQ(ruidos.GetNuevos().size(), 1u);
    EXPECT_EQ(ruidos.GetNuevos()[0]->clave, IdCuatroLetras("DPIN"));
    EXPECT_EQ(ruidos.GetNuevos()[0]->radio, 150.0f);
    EXPECT_EQ(ruidos.GetNuevos()[0]->fuente, bicho.get());
    Tick(GestorMovimiento::HECHO, ReproductorAnim::REPRODUCIENDO);
    // The end of the animation leads to HECHA and not straight to the end; the action is released
    // one tick later.
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUDerribarPuerta::HECHA);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_FALSE(datosPuerta.derribada);
    EXPECT_TRUE(oyentePuerta.oidos.empty());
    unidad->Update();

    // Running: the door is the object in use for the charge, and the view turns once.
    Ordena(288, &puerta, 1);
    ASSERT_EQ(accion->estado, AUDerribarPuerta::CARGANDO);
    EXPECT_FALSE(accion->IsInterrumpible());
    EXPECT_EQ(bicho->objetoEnUso, &puerta);
    EXPECT_EQ(bicho->valorObjetoEnUso, 3u);
    EXPECT_EQ(oyentePuerta.oidos, Eventos{ComporPuerta::EV_EMPIEZA_USO});
    // From here on the movement is reported as still in progress, so the charge has to follow the
    // motor's state and the character's scenario and not the end of a walk.
    motor.estado = 1;
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(servicios.enfoques.empty());
    // The character is now in scenario 3, the far side of the door. The view turns on the first
    // tick that sees this, and the second tick must not turn it again.
    bicho->escenario = datosPuerta.escenario;
    Tick(GestorMovimiento::EN_CURSO);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(servicios.enfoques, std::vector<Bicho*>{&puerta});
    // The motor's change from 1 to 2 ends the charge. The door must then be released as the object
    // in use and told so, to match the event it heard at the start.
    motor.estado = 2;
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(bicho->objetoEnUso, nullptr);
    EXPECT_EQ(oyentePuerta.oidos, (Eventos{ComporPuerta::EV_EMPIEZA_USO, ComporPuerta::EV_TERMINA_USO}));
}

TEST_F(CerradurasPrueba, CajaFuerte) {
    auto* accion = Accion<AUAbrirCajaFuerte>("AUAbrirCajaFuerte");
    ASSERT_NE(accion, nullptr);
    struct Caso {
        const char* nombre;
        Bicho* objeto;
        uint8_t abierta;
    };
    // Refused with gesture 5: an open safe, a character with only a key.
    for (const Caso& c : {Caso{"open", &ganzua, 1}, Caso{"only a key", &llave, 0}}) {
        SCOPED_TRACE(c.nombre);
        bicho->contenido->Remove(&ganzua);
        bicho->contenido->Remove(&llave);
        Lleva(c.objeto);
        datosFuerte.abierta = c.abierta;
        accion->gestoPendiente = 0;
        Ordena(134, &fuerte);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(accion->gestoRetrato, 5);
        EXPECT_EQ(accion->gestoPendiente, 1);
        EXPECT_TRUE(gestor->ordenes.empty());
        unidad->Update();
    }
    bicho->contenido->Remove(&llave);
    Lleva(&ganzua);
    datosFuerte.abierta = 0;
    // Facing away: it turns first; the work lasts the frames of the animation, plus one tick.
    bicho->angulo = 0x80000000u;
    Ordena(134, &fuerte);
    ASSERT_EQ(accion->estado, AUAbrirCajaFuerte::ANDANDO);
    EXPECT_EQ(gestor->ordenes[0].aproximacion, 4);
    EXPECT_EQ(ganzua.sigueContenedor, 1);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUAbrirCajaFuerte::GIRANDO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_POS);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUAbrirCajaFuerte::TRABAJANDO);
    const int32_t frames = bicho->GetFramesAnimacion(FindIdAnimacion("FORZAR"));
    EXPECT_EQ(accion->contador, frames);
    // Runs the counter down without the safe hearing anything; the event comes on the tick after
    // it. With 20 frames, for example, that is the 21st tick of work.
    for (int32_t i = 0; i < frames; i++) Tick(GestorMovimiento::HECHO);
    EXPECT_TRUE(oyenteFuerte.oidos.empty());
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(oyenteFuerte.oidos, Eventos{46});
    EXPECT_EQ(accion->estado, AUAbrirCajaFuerte::ABIERTA);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(ganzua.sigueContenedor, 0);
    EXPECT_EQ(servicios.selecciones.back(), 4);
    unidad->Update();

    // Halted on the way: ends when the walk settles, the safe untouched.
    Ordena(134, &fuerte);
    Para(*accion);
    EXPECT_EQ(accion->estado, AUAbrirCajaFuerte::PARANDO);
    EXPECT_EQ(gestor->abortos, 1);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(accion->IsActiva());
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(oyenteFuerte.oidos.size(), 1u);
    unidad->Update();

    // A hit while working opens it at once.
    bicho->angulo = 0;
    Ordena(134, &fuerte);
    // One tick is enough to reach the work this time, since the character already faces the safe
    // and needs no turn.
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUAbrirCajaFuerte::TRABAJANDO);
    accion->Terminar(TERMINA_MUERTE);
    EXPECT_EQ(oyenteFuerte.oidos, (Eventos{46, 46}));
}

// With the real box and safe behaviours: the forced box and the cracked safe publish their open
// records, so the same order on them is refused afterwards.
TEST_F(CerradurasPrueba, CajaYCajaFuerteRealesSeAbren) {
    ComporCaja compCaja;
    ComporCajaFuerte compFuerte;
    ASSERT_EQ(compCaja.Init(Nodo("[ ]")), 0);
    ASSERT_EQ(compCaja.SetBicho(&caja), 0);
    // Replaces the recording listener for this test, so the event sent by the action reaches a
    // behaviour that really changes the box's record.
    caja.compor = &compCaja;
    ASSERT_EQ(compFuerte.Init(Nodo("[ ]")), 0);
    ASSERT_EQ(compFuerte.SetBicho(&fuerte), 0);
    fuerte.compor = &compFuerte;
    Lleva(&ganzua);
    auto* forzar = Accion<AUForzarCerradura>("AUForzarCerradura");
    ASSERT_NE(forzar, nullptr);
    Ordena(188, &caja);
    ASSERT_TRUE(forzar->IsActiva());
    // The limit of ten ticks makes an action that gets stuck fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 10 && forzar->IsActiva(); i++) Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(forzar->IsActiva());
    EXPECT_EQ(compCaja.datosCaja.cerrada, 0);
    EXPECT_NE(caja.flagsA & ComporCaja::kConContenido, 0u);
    unidad->Update();
    Ordena(188, &caja);
    EXPECT_FALSE(forzar->IsActiva());
    unidad->Update();

    auto* abrir = Accion<AUAbrirCajaFuerte>("AUAbrirCajaFuerte");
    ASSERT_NE(abrir, nullptr);
    bicho->angulo = 0;
    Ordena(134, &fuerte);
    ASSERT_TRUE(abrir->IsActiva());
    // The limit must stay above the number of frames in the animation plus the few ticks for
    // walking and finishing, because the work on a safe lasts one tick per frame.
    for (int i = 0; i < 200 && abrir->IsActiva(); i++) Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(abrir->IsActiva());
    EXPECT_EQ(compFuerte.datosCajaFuerte.abierta, 1);
    EXPECT_EQ(fuerte.flagsB & ComporCajaFuerte::kCerrada, 0u);
    unidad->Update();
    // Cleared so that the 5 checked below can only come from this refusal.
    abrir->gestoRetrato = 0;
    Ordena(134, &fuerte);
    EXPECT_FALSE(abrir->IsActiva());
    EXPECT_EQ(abrir->gestoRetrato, 5);
    // Both behaviours are locals and die before TearDown runs, while the box and the safe live on
    // in the fixture, so they have to be detached here.
    compCaja.QuitaBicho();
    compFuerte.QuitaBicho();
}

// The actions are put into a mid-work state by hand, without playing their orders. PruebaBloque
// takes each target out of the world for good, so the five blocks need five different targets. The
// -1 in each list catches a range check that tests only the upper end.
TEST_F(CerradurasPrueba, BloquesGuardados) {
    {
        auto* a = Accion<AUAbrirPuertaInterior>("AUAbrirPuertaInterior");
        a->estado = AUAbrirPuertaInterior::GIRANDO;
        a->puerta = &interior;
        a->abrir = a->conLlave = 1;
        SCOPED_TRACE("interior door");
        PruebaBloque(*a, a->estado, AUAbrirPuertaInterior::ANDANDO, {3, -1}, &interior, mundo);
    }
    {
        auto* a = Accion<AUAbrirPuertaConLlave>("AUAbrirPuertaConLlave");
        a->estado = AUAbrirPuertaConLlave::EN_CANDADO;
        a->puerta = &puerta;
        SCOPED_TRACE("padlock");
        PruebaBloque(*a, a->estado, AUAbrirPuertaConLlave::GIRANDO, {5, -1}, &puerta, mundo);
    }
    {
        auto* a = Accion<AUForzarCerradura>("AUForzarCerradura");
        a->estado = AUForzarCerradura::FORZANDO;
        a->objetivo = &caja;
        a->ganzua = 1;
        SCOPED_TRACE("lock");
        PruebaBloque(*a, a->estado, AUForzarCerradura::GIRANDO, {5, -1}, &caja, mundo);
    }
    {
        auto* a = Accion<AUDerribarPuerta>("AUDerribarPuerta");
        a->estado = AUDerribarPuerta::CARGANDO;
        // The second door is used because the first one left the world with the padlock block.
        a->puerta = &otra;
        a->enUso = 1;
        SCOPED_TRACE("charge");
        // Here 4 has to be refused as well as 6 and -1, so comparing with the highest state alone
        // would not do.
        PruebaBloque(*a, a->estado, AUDerribarPuerta::HECHA, {4, 6, -1}, &otra, mundo);
    }
    {
        auto* a = Accion<AUAbrirCajaFuerte>("AUAbrirCajaFuerte");
        a->estado = AUAbrirCajaFuerte::TRABAJANDO;
        a->cajaFuerte = &fuerte;
        // A value other than zero, so a counter lost on loading would show up as different bytes
        // in the second save.
        a->contador = 7;
        SCOPED_TRACE("safe");
        PruebaBloque(*a, a->estado, AUAbrirCajaFuerte::ABIERTA, {6, -1}, &fuerte, mundo);
    }
}

namespace {

// Loads a seed into a fresh action and saves it again. A failed load returns from this helper
// alone, so the remaining seeds are still tried.
template <class T> void PruebaSemilla(const std::vector<uint8_t>& bytes) {
    T a;
    auto r = Lector(bytes);
    ASSERT_EQ(a.SerializaDatos(0, r.get()), 0);
    EXPECT_TRUE(a.cargada);
    EXPECT_EQ(GrabaCerradura(a), bytes);
}

} // namespace

// The fuzz seeds of these actions' blocks are whole blocks that load and save again unchanged.
TEST_F(CerradurasPrueba, SemillasDeFuzzCargan) {
    // An extra door for this test. It is registered before the seeds are read, since a block whose
    // target is not in the world cannot load.
    Bicho muelle{"PU_MUELLE"};
    RegistraBichos(mundo, {&muelle});
    struct Semilla {
        const char* nombre;
        // A plain function pointer lets one table hold the checks for seven unrelated action
        // types, each an instance of PruebaSemilla.
        void (*prueba)(const std::vector<uint8_t>&);
    };
    const Semilla semillas[] = {
        {"abrir_puerta_interior", PruebaSemilla<AUAbrirPuertaInterior>},
        {"abrir_candado", PruebaSemilla<AUAbrirPuertaConLlave>},
        {"forzar_cerradura", PruebaSemilla<AUForzarCerradura>},
        {"derribar_puerta", PruebaSemilla<AUDerribarPuerta>},
        {"abrir_caja_fuerte", PruebaSemilla<AUAbrirCajaFuerte>},
        {"colarse_ventana", PruebaSemilla<AUColarsePorTransfer>},
        {"pegado_a_pared", PruebaSemilla<AUIrPegaoAPared>},
    };
    for (const Semilla& s : semillas) {
        SCOPED_TRACE(s.nombre);
        const std::string leido = LeeFichero(std::string(KSTV_DIR_TESTS) + "/fuzz/semillas/acciones_paso/" + s.nombre);
        // Demands at least one byte after the leading one, so an empty seed is reported here and
        // not as a failed load.
        ASSERT_GT(leido.size(), 1u);
        // The first byte chooses the action in the fuzz target.
        s.prueba(std::vector<uint8_t>(leido.begin() + 1, leido.end()));
    }
    // The door is a local of this test, while the world is emptied later in TearDown; left
    // registered, it would be a dangling entry by then.
    QuitaBicho(mundo, &muelle);
}
