// Using a ladder: the end chosen and the mount's direction, standing up first, the pause and the
// second pause, orders waiting while on the ladder, the look and its dramatic event, the grip
// running out and the saved block with its damaged forms.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "comun/FicherosTemporales.h"

#include "Juego/AccionesUsuario/AUUsarEscala.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/FuenteModelosMotor.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the movement manager without moving anything: it records the orders, answers with
// respuesta and reports the state in dado. A walk therefore lasts until the test says it is over.
class GestorEscalaDoble : public GestorMovimiento {
public:
    // 0 accepts the order and any other reply refuses it. The order is recorded in both cases, so
    // an entry in ordenes does not mean that the walk began.
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        return respuesta;
    }
    // The path lengths are the straight distances from the owner; a candidate off the floor is
    // out of reach.
    int GoToMejorPos(const PosMundo* posiciones, int32_t n, const OrdenMovimiento& o, int32_t* elegido) override {
        // Kept before any filtering, so a test sees the candidates just as the action offered
        // them, in their order.
        candidatos.assign(posiciones, posiciones + n);
        int32_t mejor = -1;
        float d2Mejor = 0;
        for (int32_t i = 0; i < n; i++) {
            const float dx = posiciones[i].x - desde[0], dy = posiciones[i].y - desde[1];
            const float dz = posiciones[i].z - desde[2], d2 = dx * dx + dy * dy + dz * dz;
            // Squared distances are enough to compare. The strict < keeps the earlier candidate on
            // a tie: from z = 100, ends at z = 200 and z = 0 both give 10000 and the first one
            // offered wins.
            if (posiciones[i].poligono && (mejor < 0 || d2 < d2Mejor)) mejor = i, d2Mejor = d2;
        }
        // With no candidate on the floor the refusal comes before Ordena, so nothing is recorded.
        if (mejor < 0) return 1;
        if (elegido) *elegido = mejor;
        // The caller's order is const and carries no choice yet; a copy takes the chosen end as
        // its destination and goes through the same recording and reply as a plain order.
        OrdenMovimiento orden = o;
        orden.destino = posiciones[mejor];
        return Ordena(orden);
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override { paradas++; }
    void AbortaOrden() override { abortos++; }
    std::vector<OrdenMovimiento> ordenes;
    std::vector<PosMundo> candidatos;
    // Points at the owner's own position array, not at a copy, so moving the character changes the
    // distances of the next choice.
    const float* desde = nullptr;
    int respuesta = 0;
    int32_t dado = EN_CURSO;
    int32_t paradas = 0, abortos = 0;
};

// Records the ladder operations in order.
class MotorEscalaDoble : public Motor {
public:
    int32_t GetEstado() override { return dado; }
    void Stop() override { ops.push_back("Stop"); }
    // The one operation whose arguments matter to the tests: the third is kept in paso for them to
    // check.
    intptr_t UsarEscala(const ArgsMotor& a) override {
        ops.push_back("UsarEscala");
        paso = a.v[2];
        return 0;
    }
    intptr_t SubirEscalaDesdeAbajo(const ArgsMotor&) override { return Op("SubirEscalaDesdeAbajo"); }
    intptr_t SubirEscala(const ArgsMotor&) override { return Op("SubirEscala"); }
    intptr_t BajarEscala(const ArgsMotor&) override { return Op("BajarEscala"); }
    intptr_t SalirEscala(const ArgsMotor&) override { return Op("SalirEscala"); }
    intptr_t SalirActividad(const ArgsMotor&) override { return Op("SalirActividad"); }
    intptr_t IrAAlturaVentana(const ArgsMotor&) override { return Op("IrAAlturaVentana"); }
    Bicho* GetEscala() override { return escalaMotor; }
    // Shared by the operations that need no more than their name in the list; 0 is returned to the
    // action each time.
    intptr_t Op(const char* n) {
        ops.push_back(n);
        return 0;
    }
    std::vector<std::string> ops;
    int32_t dado = ESTADO_EN_CURSO;
    intptr_t paso = 0;
    Bicho* escalaMotor = nullptr;
};

// Counts the camera calls and keeps the dramatic events still queued: adding one appends its id to
// eventos and removing it takes the id out, so an empty list means that none was left behind.
class ServiciosEscala : public ServiciosPartida {
public:
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void EnfocaBichoDesde(Bicho*, Bicho* paso, int32_t) override { enfoques.push_back(paso); }
    void EnfocaDesdeEscala(Bicho*, Bicho*) override { miradas++; }
    void EnfocaBichoEscala(Bicho*, Bicho*) override { vueltas++; }
    // Ids start at 41, since ultimo is 40 and is raised first, and no id is given twice. The
    // action has to hand the same id back to remove its event.
    int32_t AddEventoDrama(Bicho*, int32_t tipo, Bicho*) override {
        EXPECT_EQ(tipo, 2);
        eventos.push_back(++ultimo);
        return ultimo;
    }
    // An id that is not in the list erases nothing, so a removal with the wrong id shows up as an
    // event left in eventos.
    void RemoveEventoDrama(int32_t id) override { std::erase(eventos, id); }
    bool IsEscenarioInterior(int32_t) override { return interior; }
    bool GetAngulosCamara(uint32_t& inclinacion, uint32_t& giro) override {
        inclinacion = 11, giro = 22;
        return true;
    }
    std::vector<Bicho*> enfoques;
    std::vector<int32_t> eventos;
    int32_t ultimo = 40, miradas = 0, vueltas = 0;
    bool interior = false;
};

// Puts one unit with a ladder action in a world of its own, between a movement double and a motor
// double. Orders enter through Ordena as unit messages; Tick then sets what both doubles report
// and updates the unit, which is how the action moves from state to state.
class AUUsarEscalaPrueba : public PruebaNodosMsb {
public:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // The global world is swapped for the fixture's own and put back in TearDown, so later
        // tests find what was there before.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        SetServiciosPartida(&servicios);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->motor = &motor;
        escala.tipo = TPB_ESCALA;
        escala.datosTipo = registro.GetDatos();
        // The foot ends up at (100, 0, 0) and the top at (100, 0, 200), so z alone decides which
        // end is nearer to a character at x = 100.
        for (int i = 0; i < 3; i++) registro.puntoAbajo[i] = 0, registro.puntoArriba[i] = 0;
        registro.puntoAbajo[0] = 100;
        registro.puntoArriba[0] = 100, registro.puntoArriba[2] = 200;
        registro.poligonoAbajo = &polAbajo;
        registro.poligonoArriba = &polArriba;
        // The character, the ladder and the access must be in the world for a saved block that
        // names them to load again.
        RegistraBichos(mundo, {bicho.get(), &escala, &acceso});
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorEscalaDoble;
        // The unit works with the manager from here on; the fixture keeps a raw pointer to steer
        // it and must not use it once the unit is gone.
        unidad->SetGestorMovimiento(gestor);
        gestor->desde = bicho->pos;
        // Actions are made by their index in the class registry, so the index is looked up by
        // name. If AUUsarEscala is not registered, accion stays null and the assertion below stops
        // the test.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++) {
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUUsarEscala"))
                accion = static_cast<AUUsarEscala*>(unidad->CreaAccionIndice(i));
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUGoTo")) unidad->CreaAccionIndice(i);
        }
        ASSERT_NE(accion, nullptr);
    }
    void TearDown() override {
        // The unit lets go of the character and is destroyed first, while the world, the motor and
        // the services its actions may call are still there.
        unidad->QuitaBicho();
        unidad.reset();
        VaciaBichos(mundo);
        bicho->motor = nullptr;
        bicho.reset();
        SetServiciosPartida(nullptr);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        // The order lives on this stack frame and is passed by address inside the message, so it
        // is valid for the length of the call only.
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick(int32_t estadoMovimiento, int32_t estadoMotor = Motor::ESTADO_EN_CURSO) {
        // Both states are set before the update, so the action reads them in the same tick. The
        // motor counts as still busy unless a test says otherwise.
        gestor->dado = estadoMovimiento;
        motor.dado = estadoMotor;
        unidad->Update();
    }
    // Walked to the ladder from the point given and mounted it.
    void Monta(float x, float z) {
        // The character is placed before the order because the nearer end is chosen while the
        // order is handled. One finished walk is then enough for the action to start the mount.
        bicho->pos[0] = x, bicho->pos[2] = z;
        Ordena(AUUsarEscala::V_USA_ESCALA, &escala);
        ASSERT_EQ(unidad->accionActual, accion);
        Tick(GestorMovimiento::HECHO);
    }
    // On the ladder, climbing.
    void EnLaEscala() {
        // z = 190 is 10 from the top and 190 from the foot, so the mount is made from the top and
        // reaches EN_ESCALA in one tick, without passing through MONTANDO.
        Monta(100, 190);
        ASSERT_EQ(accion->estado, AUUsarEscala::EN_ESCALA);
        // The motor double does not change the character, so its motor type and the ladder
        // reported by the motor are set by hand to match a mounted character.
        bicho->tipoMotor = 2;
        motor.escalaMotor = &escala;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    ServiciosEscala servicios;
    EstadoLogico postura;
    MotorEscalaDoble motor;
    std::unique_ptr<Bicho> bicho;
    Bicho escala{"ESCALA_PRUEBA"};
    Bicho acceso{"EU_PRUEBA"};
    RegistroEscala registro;
    PoligonoSuelo polAbajo, polArriba;
    std::unique_ptr<ComporUsuario> unidad;
    GestorEscalaDoble* gestor = nullptr;
    AUUsarEscala* accion = nullptr;
};

// The character animated over the demo's human set, played by the unit's own animation player.
class EscalaAnimada : public AUUsarEscalaPrueba {
protected:
    void SetUp() override {
        AUUsarEscalaPrueba::SetUp();
        g_ParserMsb = &parser;
        // The demo files have to be on disk before the definitions cache is set up and HUMANO.ANI
        // is loaded from them.
        ASSERT_EQ(EscribeRepresentacionesDemo(ficheros.Dir().Ruta()), 0);
        SetFuenteModelos(&fuente);
        ASSERT_EQ(InitCacheDefinicionesAnimacion(), 0);
        ASSERT_EQ(representaciones.Init(), 0);
        SetGestorRepresentaciones(&representaciones);
        ASSERT_EQ(animador.Init("PRUEBA", nullptr, 1, 1), 0);
        ASSERT_EQ(animador.LoadRepresentacion("HUMANO.ANI"), 0);
        bicho->animador = &animador;
        reproductor = new ReproductorAnim;
        reproductor->Init();
        reproductor->SetBicho(bicho.get());
        unidad->SetReproductorAnim(reproductor);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the unit and the character drop the player and the animator
        // before the animation data behind them is released. The base comes last because it
        // destroys the unit and the character.
        if (unidad) unidad->SetReproductorAnim(nullptr);
        if (bicho) bicho->animador = nullptr;
        animador.Libera();
        SetGestorRepresentaciones(nullptr);
        representaciones.Libera();
        LiberaCacheDefinicionesAnimacion();
        SetFuenteModelos(nullptr);
        fuente.Libera();
        g_ParserMsb = nullptr;
        AUUsarEscalaPrueba::TearDown();
    }

    FicherosTemporales ficheros;
    FuenteModelosMotor fuente;
    GestorRepresentaciones representaciones;
    Animador animador;
    ReproductorAnim* reproductor = nullptr;
};

// The first argument of SerializaDatos chooses the direction: 1 writes, as here, and 0 reads.
std::vector<uint8_t> GrabaEscala(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

// The nearer end is walked to; from the top the mount goes straight onto the ladder (downward),
// from the foot the mount from below runs first and the climb follows on its own.
TEST_F(AUUsarEscalaPrueba, ExtremoMasCercanoYSentidoDeMontar) {
    // With the ends at z = 200 and z = 0, z = 190 is 10 from the top, z = 10 is 10 from the foot,
    // and z = 100 is 100 from both, where the top wins because it is offered first.
    struct Caso {
        const char* nombre;
        float x, z;
        PoligonoSuelo* destino;
        int32_t estado;
    };
    const Caso casos[] = {
        {"from the top", 100, 190, &polArriba, AUUsarEscala::EN_ESCALA},
        {"from the foot", 100, 10, &polAbajo, AUUsarEscala::MONTANDO},
        {"half way", 100, 100, &polArriba, AUUsarEscala::EN_ESCALA},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one fixture, so the records are emptied for the exact comparisons below.
        gestor->ordenes.clear();
        motor.ops.clear();
        Monta(c.x, c.z);
        ASSERT_EQ(gestor->ordenes.size(), 1u);
        EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_POS);
        EXPECT_EQ(gestor->ordenes[0].destino.poligono, c.destino);
        // Both ends go to the manager to choose from, the top first.
        ASSERT_EQ(gestor->candidatos.size(), 2u);
        EXPECT_EQ(gestor->candidatos[0].poligono, &polArriba);
        EXPECT_EQ(gestor->candidatos[1].poligono, &polAbajo);
        EXPECT_EQ(accion->estado, c.estado);
        EXPECT_EQ(motor.ops, std::vector<std::string>{"UsarEscala"});
        // The step is -1 for each case, the foot included; what tells the two mounts apart is the
        // state and the SubirEscala that follows.
        EXPECT_EQ(motor.paso, -1);
        EXPECT_FALSE(accion->IsInterrumpible());
        if (c.estado == AUUsarEscala::MONTANDO) {
            // In MONTANDO a finished motor means that the character has reached the ladder, and
            // the action orders the climb by itself. Once in EN_ESCALA the same report means that
            // the character has left it.
            Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
            EXPECT_EQ(accion->estado, AUUsarEscala::EN_ESCALA);
            EXPECT_EQ(motor.ops.back(), "SubirEscala");
        }
        // Stepped off the ladder: the action ends.
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        EXPECT_FALSE(accion->IsActiva());
        // One more update after the end lets the unit move on before the next case gives its
        // order.
        unidad->Update();
    }
}

TEST_F(AUUsarEscalaPrueba, AgachadoSeLevantaAntesDeMontar) {
    // Motor type 11 makes the action ask for posture 0 on arrival; with the 1 of SetUp it would
    // mount on that same tick.
    bicho->tipoMotor = 11;
    Ordena(AUUsarEscala::V_USA_ESCALA, &escala);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarEscala::LEVANTANDO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::CAMBIA_POSTURA);
    EXPECT_EQ(gestor->ordenes.back().postura, 0);
    EXPECT_TRUE(motor.ops.empty());
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(motor.ops.empty());
    // The doubles do not change the posture, so the type goes back to 1 by hand before the change
    // is reported as finished. Only then does the motor get its first operation.
    bicho->tipoMotor = 1;
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"UsarEscala"});
}

TEST_F(AUUsarEscalaPrueba, RechazosYEscalaNoLista) {
    struct Caso {
        const char* nombre;
        uint8_t ventana, sabana, llegaAlSuelo, portatil, desenrollada;
        int respuesta;
        bool acepta;
        // Tested after one tick with the walk still under way: the rolled-up ladder is accepted
        // with gesture 2 and the action drops it on that tick, before arriving.
        bool terminaAlLlegar;
    };
    const Caso casos[] = {
        {"fixed", 0, 0, 0, 0, 0, 0, true, false},
        {"no end reachable", 0, 0, 0, 0, 0, 1, false, false},
        {"rope at window, short", 1, 1, 0, 1, 1, 0, false, false},
        {"rope at window, to the ground", 1, 1, 1, 1, 1, 0, true, false},
        {"portable, rolled up", 0, 0, 0, 1, 0, 0, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        registro.colgadaDeVentana = c.ventana;
        registro.sabana = c.sabana;
        registro.llegaAlSuelo = c.llegaAlSuelo;
        registro.portatil = c.portatil;
        registro.desenrollada = c.desenrollada;
        // False for every portable case, so the rope that reaches the ground is accepted and
        // walked to even with usable off.
        registro.usable = !c.portatil;
        gestor->respuesta = c.respuesta;
        gestor->ordenes.clear();
        accion->gestoPendiente = 0;
        Ordena(AUUsarEscala::V_USA_ESCALA, &escala);
        EXPECT_EQ(accion->IsActiva(), c.acepta);
        EXPECT_EQ(accion->gestoRetrato, c.acepta ? 2 : 5);
        // The rope at a window is walked to at its foot only.
        if (c.ventana && c.acepta) {
            EXPECT_EQ(gestor->ordenes.at(0).destino.poligono, &polAbajo);
        } else if (c.ventana) {
            // The short rope is turned down without any order being recorded by the manager.
            EXPECT_TRUE(gestor->ordenes.empty());
        }
        if (c.acepta) {
            Tick(GestorMovimiento::EN_CURSO);
            EXPECT_EQ(accion->IsActiva(), !c.terminaAlLlegar);
            // Runs for the rolled-up ladder too, whose action has already ended. The next case
            // needs an idle action, and the check below needs the character free.
            accion->Terminar(TERMINA_PROPIA);
        }
        unidad->Update();
        EXPECT_EQ(bicho->accionEnCurso, 0);
    }
    // An order naming nothing is taken and changes nothing.
    Ordena(AUUsarEscala::V_USA_ESCALA, nullptr);
    EXPECT_FALSE(accion->IsActiva());
}

TEST_F(AUUsarEscalaPrueba, AccesoMontaDesdeAbajo) {
    Ordena(AUUsarEscala::V_USA_ACCESO_A_ESCALA, &acceso);
    ASSERT_EQ(unidad->accionActual, accion);
    // The access is walked to as an object, not as a choice between two ends, and the mount goes
    // to EN_ESCALA at once with its own motor operation, skipping MONTANDO.
    EXPECT_EQ(gestor->ordenes.at(0).tipo, GestorMovimiento::GO_BICHO);
    EXPECT_EQ(gestor->ordenes.at(0).aproximacion, 2);
    EXPECT_EQ(accion->porAcceso, 1);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"SubirEscalaDesdeAbajo"});
    EXPECT_EQ(accion->estado, AUUsarEscala::EN_ESCALA);
}

// The first pause holds the character (state 10), the second takes it off; up and down are
// obeyed on the ladder only; a walk order waits as the unit's pending order.
TEST_F(AUUsarEscalaPrueba, PausaSubirBajarYOrdenPendiente) {
    EnLaEscala();
    // Drops the UsarEscala of the mount, so that the list after the first pause can be compared
    // whole.
    motor.ops.clear();
    Ordena(AUUsarEscala::V_PAUSA_ESCALADA);
    EXPECT_EQ(accion->estado, AUUsarEscala::QUIETO);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"Stop"});
    // A finished motor ends the action in EN_ESCALA, but in QUIETO it must not: the stopped motor
    // would otherwise take the character off the ladder.
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_EQ(accion->estado, AUUsarEscala::QUIETO);

    Ordena(AUUsarEscala::V_BAJA_ESCALA);
    EXPECT_EQ(accion->estado, AUUsarEscala::EN_ESCALA);
    EXPECT_EQ(motor.ops.back(), "BajarEscala");
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    // Orders to move elsewhere wait while the character is on the ladder.
    Ordena(20, nullptr);
    EXPECT_EQ(unidad->accionActual, accion);
    EXPECT_EQ(unidad->ordenPendiente.tipo, 20);

    // The descent in between took the action out of QUIETO, so this pause counts as a first one
    // again and the next takes the character off.
    Ordena(AUUsarEscala::V_PAUSA_ESCALADA);
    EXPECT_EQ(accion->estado, AUUsarEscala::QUIETO);
    Ordena(AUUsarEscala::V_PAUSA_ESCALADA);
    EXPECT_EQ(accion->estado, AUUsarEscala::BAJANDO);
    EXPECT_EQ(motor.ops.back(), "SalirActividad");
    // BAJANDO waits for the motor: the action stays active until the motor reports that the
    // dismount is finished.
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_TRUE(accion->IsActiva());
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());
}

TEST_F(AUUsarEscalaPrueba, OrdenesFueraDeLaEscala) {
    Ordena(AUUsarEscala::V_USA_ESCALA, &escala);
    // Walking to the ladder: up and down do nothing, a pause ends the walk.
    for (int32_t tipo : {AUUsarEscala::V_SUBE_ESCALA, AUUsarEscala::V_BAJA_ESCALA}) {
        // The event is given to the action directly to see its answer: true means that the order
        // was taken, even though neither the state nor the motor changes.
        EXPECT_TRUE(accion->OnEvento([tipo] {
            Orden o;
            o.tipo = tipo;
            return o;
        }()));
        EXPECT_EQ(accion->estado, AUUsarEscala::ANDANDO);
    }
    EXPECT_TRUE(motor.ops.empty());
    // A stop in normal posture lets the walk's abort finish first.
    Orden parar;
    parar.tipo = AUUsarEscala::V_DEJA_DE_IR;
    EXPECT_TRUE(accion->OnEvento(parar));
    EXPECT_EQ(accion->estado, AUUsarEscala::PARANDO);
    // The abort is asked for once and the action stays in PARANDO until the manager reports the
    // movement as finished.
    EXPECT_EQ(gestor->abortos, 1);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(accion->IsActiva());
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    // The hang-down order has this action's code but is not taken.
    Orden o;
    o.tipo = 69;
    EXPECT_FALSE(accion->OnEvento(o));
}

// The look outdoors turns the view; indoors it queues a dramatic event, removed when the look
// ends, when the grip runs out, when the action ends and when a save is loaded over it.
TEST_F(AUUsarEscalaPrueba, MiradaYEventoDramatico) {
    EnLaEscala();
    Ordena(AUUsarEscala::V_ASOMATE_A_ESCALA, &escala);
    EXPECT_EQ(accion->estado, AUUsarEscala::A_VENTANA);
    EXPECT_EQ(motor.ops.back(), "IrAAlturaVentana");
    // This character has no animator, so the look starts on the tick the motor arrives. The wait
    // for the animation is tested with EscalaAnimada.
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_EQ(accion->estado, AUUsarEscala::MIRANDO);
    EXPECT_EQ(servicios.miradas, 1);
    EXPECT_TRUE(servicios.eventos.empty());
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.pasoObservado, &escala);
    // Comparing the masked value with the whole mask requires both bits, 0x200000 and 0x40; a test
    // against zero would pass with one of them.
    EXPECT_EQ(e.p.flagsAcciones & 0x200040u, 0x200040u);
    Ordena(AUUsarEscala::V_DEJA_DE_ASOMARTE);
    EXPECT_EQ(accion->estado, AUUsarEscala::QUIETO);
    EXPECT_EQ(servicios.vueltas, 1);

    servicios.interior = true;
    struct Caso {
        const char* nombre;
        // A plain function pointer: the lambdas capture nothing and get the fixture as an argument
        // instead.
        void (*fin)(AUUsarEscalaPrueba&);
    };
    const Caso casos[] = {
        {"stop looking", [](AUUsarEscalaPrueba& p) { p.Ordena(AUUsarEscala::V_DEJA_DE_ASOMARTE); }},
        {"grip gone", [](AUUsarEscalaPrueba& p) { p.unidad->Mensaje(AUUsarEscala::kMensajeAgarre, 0); }},
        {"ended", [](AUUsarEscalaPrueba& p) { p.accion->Terminar(TERMINA_ORDEN); }},
        {"loaded over",
         [](AUUsarEscalaPrueba& p) {
             // The block of an idle action is loaded over the one that is looking. The load
             // replaces its fields, so the queued event has to be removed then, while its id is
             // still known.
             AUUsarEscala libre;
             libre.cargada = 1;
             const auto b = GrabaEscala(libre);
             auto r = Lector(b);
             EXPECT_EQ(p.accion->SerializaDatos(0, r.get()), 0);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The first case goes on from the QUIETO left by the outdoor look; the later ones mount
        // again, because the action is ended after each case.
        if (!accion->IsActiva()) EnLaEscala();
        Ordena(AUUsarEscala::V_MIRAR_POR_VENTANA_DESDE_ESCALA, &escala);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ASSERT_EQ(accion->estado, AUUsarEscala::MIRANDO);
        ASSERT_EQ(servicios.eventos.size(), 1u);
        EXPECT_EQ(accion->idEvento, servicios.eventos[0]);
        c.fin(*this);
        EXPECT_TRUE(servicios.eventos.empty());
        EXPECT_EQ(accion->eventoEnCola, 0);
        // Losing the grip does more than end the look: the character starts to get off at once, as
        // with a second pause.
        if (!std::strcmp(c.nombre, "grip gone")) {
            EXPECT_EQ(accion->estado, AUUsarEscala::BAJANDO);
            EXPECT_EQ(motor.ops.back(), "SalirActividad");
        }
        if (accion->IsActiva()) accion->Terminar(TERMINA_PROPIA);
        unidad->Update();
    }
}

TEST_F(AUUsarEscalaPrueba, AgarreAgotadoSoloEnLaEscala) {
    Ordena(AUUsarEscala::V_USA_ESCALA, &escala);
    // The grip message arrives while the character is still walking, so it must neither change the
    // state nor reach the motor.
    unidad->Mensaje(AUUsarEscala::kMensajeAgarre, 0);
    EXPECT_EQ(accion->estado, AUUsarEscala::ANDANDO);
    EXPECT_TRUE(motor.ops.empty());
}

TEST_F(AUUsarEscalaPrueba, BloqueGuardadoYDanado) {
    // The fields are set directly instead of being played through, with values that make a swapped
    // or lost field show in the bytes.
    accion->estado = AUUsarEscala::QUIETO;
    accion->escala = &escala;
    accion->acceso = &acceso;
    accion->escenario = 3;
    accion->idEvento = 7;
    accion->porAcceso = 1;
    accion->mirarPedido = 1;
    accion->inclinacionCamara = 0x01020304;
    accion->giroCamara = 0x0A0B0C0D;
    const auto bytes = GrabaEscala(*accion);
    {
        AUUsarEscala otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.escala, &escala);
        EXPECT_EQ(otra.acceso, &acceso);
        EXPECT_EQ(otra.estado, AUUsarEscala::QUIETO);
        EXPECT_EQ(otra.escenario, 3);
        EXPECT_EQ(otra.giroCamara, 0x0A0B0C0Du);
        EXPECT_EQ(GrabaEscala(otra), bytes);
    }
    // The plain block closes the record: 20 bytes, the padding byte zero, little-endian words.
    ASSERT_GE(bytes.size(), 20u);
    // Counted back from the end, so the check does not depend on how long the shared fields before
    // it are.
    const std::vector<uint8_t> plano(bytes.end() - 20, bytes.end());
    // Escenario 3 and idEvento 7 take four bytes each, porAcceso and mirarPedido are the two ones,
    // followed by two zeros. Then come the camera angles, lowest byte first: 0x01020304 is written
    // as 4, 3, 2, 1.
    const std::vector<uint8_t> esperado = {3, 0, 0, 0, 7, 0, 0, 0, 1, 1, 0, 0, 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A};
    EXPECT_EQ(plano, esperado);

    // Finds where the state is stored: two saves that differ in the state alone first differ at
    // its lowest byte, which comes first in the block.
    accion->estado = AUUsarEscala::ANDANDO;
    const auto otroEstado = GrabaEscala(*accion);
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    // Fails if the two saves are equal, since the search then stops at the end, and it keeps the
    // four bytes written by conEstado inside the block.
    ASSERT_LE(estado + 4, bytes.size());
    auto conEstado = [&](int32_t e) {
        auto b = bytes;
        std::memcpy(&b[estado], &e, 4);
        return b;
    };
    auto sinFinal = bytes;
    sinFinal.pop_back();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    // QUIETO is 10, so 11 is the value just after it and -1 lies below zero; both have to be
    // refused.
    const Caso casos[] = {
        {"state 11", conEstado(11)}, {"state -1", conEstado(-1)}, {"cut short", sinFinal}, {"access gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The access leaves the world only for the last case, so the earlier ones fail by their
        // own damage. The ladder stays, yet its pointer must be null as well: a failed load keeps
        // nothing of what it had read.
        if (!std::strcmp(c.nombre, "access gone")) QuitaBicho(mundo, &acceso);
        AUUsarEscala otra;
        auto r = Lector(c.datos);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.escala, nullptr);
        EXPECT_EQ(otra.acceso, nullptr);
        EXPECT_EQ(otra.estado, 0);
    }
}

// With "MIRAR_POR_ESCALA" in the character's set the look waits for the animation's mark; a climb to
// the window's height that fails ends the action.
TEST_F(EscalaAnimada, LaMiradaEsperaLaMarcaDeSuAnimacion) {
    const int32_t mirar = FindIdAnimacion("MIRAR_POR_ESCALA");
    // Without this animation the look would start with no wait, as in the plain fixture, and the
    // test would prove nothing.
    ASSERT_TRUE(bicho->HasAnimacion(mirar));
    EnLaEscala();
    Ordena(AUUsarEscala::V_ASOMATE_A_ESCALA, &escala);
    ASSERT_EQ(accion->estado, AUUsarEscala::A_VENTANA);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(accion->estado, AUUsarEscala::A_VENTANA);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    ASSERT_EQ(accion->estado, AUUsarEscala::ANIM_MIRAR);
    EXPECT_EQ(reproductor->animacion, mirar);
    EXPECT_EQ(servicios.miradas, 0);
    int ticks = 0;
    // The limit of 30 ticks makes a mark that never comes fail at the state check below instead of
    // looping for ever.
    while (ticks < 30 && accion->estado == AUUsarEscala::ANIM_MIRAR) {
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ticks++;
    }
    EXPECT_EQ(accion->estado, AUUsarEscala::MIRANDO);
    EXPECT_EQ(servicios.miradas, 1);
    // More than one tick shows that the look waited for the animation and did not start on the
    // first update after it began.
    EXPECT_GT(ticks, 1);

    Ordena(AUUsarEscala::V_DEJA_DE_ASOMARTE);
    Ordena(AUUsarEscala::V_MIRAR_POR_VENTANA_DESDE_ESCALA, &escala);
    ASSERT_EQ(accion->estado, AUUsarEscala::A_VENTANA);
    // The same state that goes on to the look when the motor finishes has to end the action when
    // the motor fails, instead of waiting on the ladder.
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_FALLIDO);
    EXPECT_FALSE(accion->IsActiva());
}
