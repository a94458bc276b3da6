// Pole climbing: the walk to the pole's climbing point, taking hold, climbing with or without
// going onto the cable, the world's visible list left and restored, climbing down, pausing, grip
// loss, window orders off the cable, the interface bits and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUTreparCable.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPoste.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Movement manager that walks nobody: it logs each order's type and keeps the last destination,
// and its state is whatever the test writes in dado. The action therefore believes it has arrived
// only when a Tick passes HECHO.
class GestorPosteDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o.tipo);
        destino = o.destino;
        // Nonzero means the walk is refused. The order and its destination are recorded even then.
        return rechaza;
    }
    int32_t GetEstado() const override { return dado; }
    std::vector<int32_t> ordenes;
    PosMundo destino;
    // Starts as under way, so a fresh order stays walking until a test says otherwise.
    int32_t dado = EN_CURSO;
    int rechaza = 0;
};

// Motor that performs no movement: the pole operations append their name to ops, so a test can
// check both which ones ran and in what order, and GetState's answer comes from dado. Nothing
// finishes until a test sets ESTADO_HECHO or ESTADO_FALLIDO.
class MotorPosteDoble : public Motor {
public:
    int32_t GetEstado() override { return dado; }
    void Stop() override { ops.push_back("Stop"); }
    intptr_t CogerPoste(const ArgsMotor& a) override {
        // The first argument carries the pole's pointer as an integer.
        cogido = reinterpret_cast<Bicho*>(a.v[0]);
        return Op("CogerPoste");
    }
    intptr_t SubirPoste(const ArgsMotor& a) override {
        // Here the same first argument is a flag: 1 to go on to the cable, 0 to stay on the pole.
        aCable = a.v[0];
        return Op("SubirPoste");
    }
    intptr_t BajarPoste(const ArgsMotor&) override { return Op("BajarPoste"); }
    intptr_t SalirActividad(const ArgsMotor&) override { return Op("SalirActividad"); }
    intptr_t SoltarBarra(const ArgsMotor&) override { return Op("SoltarBarra"); }
    // A query, left out of ops on purpose of the checks: a refused let-go can then be recognised
    // by an empty log.
    intptr_t IsEnBarra(const ArgsMotor&) override { return enBarra; }
    intptr_t Op(const char* n) {
        ops.push_back(n);
        return 0;
    }
    std::vector<std::string> ops;
    int32_t dado = ESTADO_EN_CURSO;
    Bicho* cogido = nullptr;
    // Neither 0 nor 1, so a climb that was never ordered can't pass for one without cable.
    intptr_t aCable = -1;
    intptr_t enBarra = 0;
};

// Small world with a climber, a pole and a window, where the action is driven through a real
// ComporUsuario while walking and motor are doubles. Tests send orders with Ordena and advance
// with Tick, choosing what both doubles report before each update.
class AUTreparCablePrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // One walkable square of 400 by 400 at height 0; the climber at (100, 100) and the pole at
        // (200, 200) both stand on it.
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 400 0\nV 400 400\nV 0 400\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        // The global world is swapped for the fixture's own and must be put back in TearDown, or
        // later tests would be left with a pointer to a destroyed one.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.tablaSectores = tabla.get();
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        // With motor type 1 the action goes from the walk straight to taking hold. Other tests
        // change it to 11, which makes it stand up first, or to 6, which leads to the water state.
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->pos[0] = 100, bicho->pos[1] = 100;
        bicho->poligono = suelo;
        bicho->motor = &motor;
        poste = std::make_unique<Bicho>("POSTE1");
        poste->tipo = TPB_POSTE;
        poste->pos[0] = 200, poste->pos[1] = 200;
        poste->poligono = suelo;
        ASSERT_EQ(poste->SetComportamiento(&comporPoste), 0);
        ventana = std::make_unique<Bicho>("VENTANA1");
        ventana->tipo = TPB_VENTANA;
        ASSERT_EQ(ventana->SetComportamiento(&cv), 0);
        RegistraBichos(mundo, {bicho.get(), poste.get(), ventana.get()});
        mundo.AddBichoAListas(bicho.get(), LISTA_VISI);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // Handed over to the unit on the next line; the fixture keeps the pointer only to steer
        // the double and never deletes it.
        gestor = new GestorPosteDoble;
        unidad->SetGestorMovimiento(gestor);
        // The action is looked up by class name, so the test doesn't depend on its position in the
        // registry. The unit creates it and the fixture only borrows it.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUTreparCable"))
                accion = static_cast<AUTreparCable*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
    }
    // Order matters: the unit goes first, while its climber still exists; then the climber leaves
    // the world's lists, and behaviours and motor, which are members of the fixture, are unhooked
    // before the Bichos that point to them are destroyed. The global world is restored only after
    // that.
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        mundo.QuitaBichoDeListas(bicho.get(), LISTA_VISI);
        // List changes are queued, so they are applied here, before the climber is destroyed.
        mundo.AplicaColas();
        comporPoste.QuitaBicho();
        poste->compor = nullptr;
        cv.QuitaBicho();
        ventana->compor = nullptr;
        bicho->motor = nullptr;
        VaciaBichos(mundo);
        bicho.reset();
        poste.reset();
        ventana.reset();
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Sends the order as message 4 to the unit, not to the action, so the unit's own handling
    // takes part. The target travels as a reference at offset 0 and is null for orders that need
    // none.
    void Ordena(int32_t tipo, Bicho* ref = nullptr) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(0, ref);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // One step of the unit with chosen answers from walk and motor. The world's queues are applied
    // afterwards so that EnLista sees the list changes made in this step.
    void Tick(int32_t movimiento, int32_t motorDado) {
        gestor->dado = movimiento;
        motor.dado = motorDado;
        unidad->Update();
        mundo.AplicaColas();
    }
    bool EnLista() const { return (bicho->listasMundo & LISTA_VISI) != 0; }
    // Walked to the pole, took hold and climbed it: at rest on it.
    void SubeAlPoste() {
        // Each Tick advances one state: ANDANDO, COGIENDO, SUBIENDO, EN_POSTE. The motor is still
        // busy in the first one because only the walk has ended. A failed ASSERT leaves just this
        // helper, and the calling test carries on.
        Ordena(AUTreparCable::V_USA_POSTE_CON_CABLE, poste.get());
        ASSERT_EQ(accion->estado, AUTreparCable::ANDANDO);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        ASSERT_EQ(accion->estado, AUTreparCable::COGIENDO);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ASSERT_EQ(accion->estado, AUTreparCable::SUBIENDO);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ASSERT_EQ(accion->estado, AUTreparCable::EN_POSTE);
    }

    // Owns the sector and its polygon; suelo only points into it.
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    EstadoLogico postura;
    MotorPosteDoble motor;
    ComporPoste comporPoste;
    ComporVentana cv;
    std::unique_ptr<Bicho> bicho, poste, ventana;
    std::unique_ptr<ComporUsuario> unidad;
    GestorPosteDoble* gestor = nullptr;
    AUTreparCable* accion = nullptr;
};

} // namespace

// The walk goes to the climbing point 18 behind the pole; on arrival the motor takes the pole and
// climbs it, going onto the cable only with "USO_CABLES" and the unit's cable mode bit.
TEST_F(AUTreparCablePrueba, SubeConOSinCable) {
    struct Caso {
        uint8_t usoCables;
        uint32_t modo;
        // Both conditions are needed: 1 with bit 0x1 gives 1, while dropping either the setting or
        // the bit gives 0.
        intptr_t aCable;
    } casos[] = {{1, 0x1, 1}, {0, 0x1, 0}, {1, 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.usoCables) << " " << c.modo);
        accion->usoCables = c.usoCables;
        motor.ops.clear();
        Ordena(AUTreparCable::V_USA_POSTE_CON_CABLE, poste.get());
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        ASSERT_EQ(accion->estado, AUTreparCable::COGIENDO);
        // The unit rebuilds word 22 each tick: the action's own step reads the bit set here.
        unidad->estadoInterfaz.p.flagsModos = c.modo;
        motor.dado = Motor::ESTADO_HECHO;
        accion->Update();
        ASSERT_EQ(accion->estado, AUTreparCable::SUBIENDO);
        EXPECT_EQ(motor.cogido, poste.get());
        EXPECT_EQ(motor.aCable, c.aCable);
        EXPECT_EQ(motor.ops, (std::vector<std::string>{"CogerPoste", "SubirPoste"}));
        // The pole stands at x = 200, and 200 - 18 = 182.
        EXPECT_NEAR(gestor->destino.x, 182, 1e-3);
        EXPECT_EQ(bicho->accionEnCurso, 1);
        // Ends the action by hand so that the next case starts from idle, and checks that the
        // unit's action mark goes back to 0.
        accion->Terminar(TERMINA_ORDEN);
        EXPECT_EQ(bicho->accionEnCurso, 0);
    }
}

// Not flagged, the climber leaves the visible list once it holds the pole and comes back on every
// way down; flagged when it took hold, or while climbing, it stays.
TEST_F(AUTreparCablePrueba, ListaVisibleFueraMientrasTrepa) {
    struct Caso {
        const char* nombre;
        bool flagAlCoger, flagSubiendo;
        int salida; // 0 climbs down, 1 pause, 2 grip loss, 3 new order
        bool fueraEnElPoste;
    } casos[] = {
        {"down", false, false, 0, true},
        {"pause", false, false, 1, true},
        {"grip", false, false, 2, true},
        {"new order", false, false, 3, true},
        {"flagged at start", true, false, 0, false},
        {"flagged climbing", false, true, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // In the "flagged at start" case the flag is already there for the order and the arrival.
        bicho->flagsA = c.flagAlCoger ? AUTreparCable::kFlagConservaLista : 0;
        Ordena(AUTreparCable::V_USA_POSTE_CON_CABLE, poste.get());
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        if (c.flagSubiendo) bicho->flagsA = AUTreparCable::kFlagConservaLista;
        // The motor is still busy, so this extra tick is the only one that sees the flag in the
        // "flagged climbing" case. The flag is cleared right after, which shows that having been
        // seen once is enough to keep the climber listed up to the top.
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        bicho->flagsA = 0;
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ASSERT_EQ(accion->estado, AUTreparCable::EN_POSTE);
        EXPECT_EQ(EnLista(), !c.fueraEnElPoste);
        switch (c.salida) {
            case 0:
                Ordena(AUTreparCable::V_BAJA_POSTE);
                EXPECT_EQ(accion->estado, AUTreparCable::BAJANDO);
                Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
                break;
            case 1:
                Ordena(AUTreparCable::V_PAUSA_ESCALADA_POSTE);
                EXPECT_EQ(accion->estado, AUTreparCable::SALIENDO);
                // Applies the queues without updating the unit: the pause order itself must have
                // put the climber back, before the motor finishes leaving the pole.
                mundo.AplicaColas();
                EXPECT_TRUE(EnLista());
                Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
                break;
            case 2:
                unidad->Mensaje(AUTreparCable::kMensajeAgarre, 0);
                EXPECT_EQ(accion->estado, AUTreparCable::SALIENDO);
                EXPECT_EQ(motor.ops.back(), "SalirActividad");
                Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
                break;
            default: accion->Terminar(TERMINA_ORDEN); break;
        }
        // Needed above all for the new order, which ends the action without a Tick and so leaves
        // its list change queued.
        mundo.AplicaColas();
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_TRUE(EnLista());
    }
}

// A refused walk, a pole that becomes unusable on the way, or a failed grab ends the action; a
// crouched climber stands up first; the stop order ends the walk.
TEST_F(AUTreparCablePrueba, CaminoYAgarre) {
    gestor->rechaza = 1;
    Ordena(AUTreparCable::V_USA_POSTE_CON_CABLE, poste.get());
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(bicho->accionEnCurso, 0);
    gestor->rechaza = 0;
    Ordena(AUTreparCable::V_USA_POSTE_CON_CABLE, poste.get());
    // The pole becomes unusable in mid-walk. The next tick keeps the walk under way, so the action
    // can only have ended because of the pole.
    poste->flagsA |= 0x1;
    Tick(GestorMovimiento::EN_CURSO, Motor::ESTADO_EN_CURSO);
    EXPECT_FALSE(accion->IsActiva());
    poste->flagsA = 0;
    Ordena(AUTreparCable::V_USA_POSTE_CON_CABLE, poste.get());
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_FALLIDO);
    EXPECT_FALSE(accion->IsActiva());
    bicho->tipoMotor = 11;
    Ordena(AUTreparCable::V_USA_POSTE_CON_CABLE, poste.get());
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(accion->estado, AUTreparCable::LEVANTANDO);
    // Once the motor type is back to 1 the climber counts as standing, and the next tick takes
    // hold.
    bicho->tipoMotor = 1;
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(accion->estado, AUTreparCable::COGIENDO);
    accion->Terminar(TERMINA_ORDEN);
    Ordena(AUTreparCable::V_USA_POSTE_CON_CABLE, poste.get());
    Ordena(AUTreparCable::V_DEJA_DE_IR);
    // The stop order doesn't end the action at once: it waits in PARANDO until the movement
    // manager reports that it is done.
    EXPECT_EQ(accion->estado, AUTreparCable::PARANDO);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_FALSE(accion->IsActiva());
}

// Off the cable a window order ends the action; letting go where the motor finds no walkable
// floor does nothing; a hit waits for the impact to end and then falls.
TEST_F(AUTreparCablePrueba, VentanaSueltaYGolpe) {
    SubeAlPoste();
    Ordena(AUTreparCable::V_ASOMATE_A_TRANSFER_EN_CABLE, ventana.get());
    EXPECT_FALSE(accion->IsActiva());
    SubeAlPoste();
    // Empties the log of the climb, so the checks below see only what letting go does.
    motor.ops.clear();
    Ordena(AUTreparCable::V_DEJA_CABLE);
    EXPECT_EQ(accion->estado, AUTreparCable::EN_POSTE);
    EXPECT_TRUE(motor.ops.empty());
    motor.enBarra = 1;
    Ordena(AUTreparCable::V_DEJA_CABLE);
    EXPECT_EQ(accion->estado, AUTreparCable::SOLTANDO);
    EXPECT_EQ(motor.ops, (std::vector<std::string>{"SoltarBarra"}));
    // Type 6 when the release finishes sends the action to EN_AGUA instead of ending it.
    bicho->tipoMotor = 6;
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    ASSERT_EQ(accion->estado, AUTreparCable::EN_AGUA);
    // Runs one tick less than the limit, which must leave the action in the water; the next one,
    // number kTicksEnfoqueAgua, ends it.
    for (int i = 0; i < AUTreparCable::kTicksEnfoqueAgua - 1; i++) Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_EQ(accion->estado, AUTreparCable::EN_AGUA);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());
    // Back to type 1, or SubeAlPoste would not find the usual path to the pole.
    bicho->tipoMotor = 1;
    SubeAlPoste();
    accion->OnMensaje(AUTreparCable::kMensajeImpacto, 0);
    EXPECT_EQ(accion->estado, AUTreparCable::GOLPEADO);
    // The action's own step: the unit would close the impact itself.
    motor.dado = Motor::ESTADO_HECHO;
    // With 1 the impact is still running, so the action stays GOLPEADO although the motor is done;
    // with 2 it is over and the action ends.
    unidad->estadoImpacto = 1;
    accion->Update();
    EXPECT_EQ(accion->estado, AUTreparCable::GOLPEADO);
    unidad->estadoImpacto = 2;
    accion->Update();
    EXPECT_FALSE(accion->IsActiva());
}

// Idle and walking the action offers the pole; climbing it marks word 21.
TEST_F(AUTreparCablePrueba, BitsDeInterfaz) {
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.p.flagsAcciones & 0x1000000u, 0x1000000u);
    EXPECT_EQ(e.p.flagsModos & 0x400u, 0x400u);
    EXPECT_EQ(e.p.flagsMarca & 0x80u, 0u);
    SubeAlPoste();
    Ordena(AUTreparCable::V_BAJA_POSTE);
    EstadoInterfazUnidad f;
    accion->AplicaRepresentacion(f);
    EXPECT_EQ(f.p.flagsAcciones & 0x1000000u, 0u);
    EXPECT_EQ(f.p.flagsMarca & 0x80u, 0x80u);
    // Climbing down the pole isn't being on a cable, so none is published.
    EXPECT_EQ(f.cable, nullptr);
    accion->Terminar(TERMINA_ORDEN);
}

// The saved block comes back the same; a state out of range, a cut block or a missing pole fails
// the load and releases the action.
TEST_F(AUTreparCablePrueba, BloqueGrabado) {
    SubeAlPoste();
    accion->usoCables = 0;
    accion->idEvento = 9;
    const auto bytes = GrabaDatos(*accion);
    {
        AUTreparCable b;
        auto r = Lector(bytes);
        ASSERT_EQ(b.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(b.estado, AUTreparCable::EN_POSTE);
        EXPECT_EQ(b.poste, poste.get());
        EXPECT_EQ(b.usoCables, 0);
        EXPECT_EQ(b.idEvento, 9);
        // Saving the copy again compares the whole block, including fields not checked one by one
        // above.
        EXPECT_EQ(GrabaDatos(b), bytes);
    }
    accion->estado = AUTreparCable::BAJANDO;
    // Saves a second block that differs only in the state, to find where the state is stored
    // without fixing the block's layout in the test.
    const auto otro = GrabaDatos(*accion);
    accion->estado = AUTreparCable::EN_POSTE;
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otro[estado]) estado++;
    // Also fails when the blocks are equal, since estado would then be the size of the block. The
    // first differing byte is the start of the field because the two small values differ in their
    // lowest byte, stored first on a little-endian machine.
    ASSERT_LE(estado + 4, bytes.size());
    auto malEstado = bytes;
    const int32_t veinte = 20;
    std::memcpy(&malEstado[estado], &veinte, 4);
    auto corto = bytes;
    corto.pop_back();
    struct Caso {
        const char* nombre;
        // "pole gone" has to come last: its bytes are intact, but it takes the pole out of the
        // world for good.
        std::vector<uint8_t> datos;
    } casos[] = {{"state 20", malEstado}, {"cut short", corto}, {"pole gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!std::strcmp(c.nombre, "pole gone")) {
            // The live action still refers to the pole, so it ends before the pole is removed.
            accion->Terminar(TERMINA_ORDEN);
            comporPoste.QuitaBicho();
            poste->compor = nullptr;
            QuitaBicho(mundo, poste.get());
        }
        AUTreparCable b;
        auto r = Lector(c.datos);
        EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(b.cargada, 0);
        EXPECT_EQ(b.estado, 0);
        EXPECT_EQ(b.poste, nullptr);
    }
}
