// Passing a door: the refusals and the developer switches, the small door's crouch, the far-side
// step, the stop order and the saved block with its damaged forms.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUUsarTransfer.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Takes every movement order and reports the state it is given.
class GestorTransferDoble : public GestorMovimiento {
public:
    // Keeps a copy of each order, so a test can check its type, target and posture afterwards, and
    // returns the answer the test has set.
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        // A posture order puts the reported state back to EN_CURSO. Without this, the HECHO that
        // ended the walk would still be showing and could pass for the end of the posture change.
        if (o.tipo == CAMBIA_POSTURA) dado = EN_CURSO;
        return respuesta;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override { paradas++; }
    void AbortaOrden() override { abortos++; }
    std::vector<OrdenMovimiento> ordenes;
    int respuesta = 0;
    // The test moves this by hand through Tick; nothing here advances it, so a walk lasts exactly
    // as long as the test says.
    int32_t dado = EN_CURSO;
    int32_t paradas = 0, abortos = 0;
};

// Records the viewer turns and selections the simulation asks for.
class ServiciosTransfer : public ServiciosPartida {
public:
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void SelectBicho(Bicho*, int32_t tipo) override { selecciones.push_back(tipo); }
    // Keeps the second entity, the one the view passes through, which the door tests compare with
    // the door itself.
    void EnfocaBichoDesde(Bicho*, Bicho* paso, int32_t) override { enfoques.push_back(paso); }
    std::vector<int32_t> selecciones;
    std::vector<Bicho*> enfoques;
};

class AUUsarTransferPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // The global world pointer and the game state are kept here and put back in TearDown,
        // because the tests write to both globals.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        SetServiciosPartida(&servicios);
        partida = GetEstadoPartida();
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        puerta.tipo = TPB_PUERTA;
        puerta.datosTipo = &datos;
        // The scenario on the far side of the door. PasoDelOtroLadoUnaSolaVez moves the character
        // to this number to play the crossing.
        datos.escenario = 2;
        gemela.datosTipo = &datosGemela;
        // The twin has a record of its own, so it can be welded while the door being used is not.
        datos.gemela = &gemela;
        RegistraBichos(mundo, {bicho.get(), &puerta});
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorTransferDoble;
        unidad->SetGestorMovimiento(gestor);
        // Looks the action up by its registered name, so the test does not depend on the order of
        // registration. If the name is not found, accion stays null and the assertion below stops
        // the test.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUUsarTransfer"))
                accion = static_cast<AUUsarTransfer*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
    }
    // The order matters: the unit lets go of the character before either is destroyed, the world's
    // lists are emptied while the character still exists, and the globals are put back last.
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        VaciaBichos(mundo);
        bicho.reset();
        GetEstadoPartida() = partida;
        SetServiciosPartida(nullptr);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, objetivo);
        // Message 4 carries the address of a local Orden, so the pointer is good just for the
        // length of this call.
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // Sets what the movement manager will report and then runs one update, so the action reads
    // that state in the same tick.
    void Tick(int32_t estadoMovimiento) {
        gestor->dado = estadoMovimiento;
        unidad->Update();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    ServiciosTransfer servicios;
    EstadoPartida partida;
    EstadoLogico postura;
    std::unique_ptr<Bicho> bicho;
    Bicho puerta{"PU_PRUEBA"};
    DatosPuerta datos;
    Bicho gemela{"PU_GEMELA"};
    DatosPuerta datosGemela;
    std::unique_ptr<ComporUsuario> unidad;
    GestorTransferDoble* gestor = nullptr;
    AUUsarTransfer* accion = nullptr;
};

// The first argument of SerializaDatos chooses the direction: 1 writes, as here, and 0 reads. It
// returns 0 on success, and the tests expect 1 for a block it cannot load.
std::vector<uint8_t> GrabaTransfer(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

// Each row sets up the door and the two developer switches and says if the order must be taken.
// Either switch opens a welded door, and the first also opens a padlocked one, but no switch helps
// a door without its record.
TEST_F(AUUsarTransferPrueba, PuertaCerradaSeRechazaSalvoConInvulnerable) {
    struct Caso {
        const char* nombre;
        bool soldada, conDatos;
        int32_t marcasMision;
        bool invulnerable, invulnerableProtas;
        bool acepta;
    };
    const Caso casos[] = {
        {"free", false, true, 0, false, false, true},
        {"welded", true, true, 0, false, false, false},
        {"padlocked", false, true, GestorPuertas::CANDADA, false, false, false},
        {"disabled", false, true, GestorPuertas::INUTILIZADA, false, false, false},
        {"twin welded", false, true, 0, false, false, false},
        {"padlocked, switch", false, true, GestorPuertas::CANDADA, true, false, true},
        {"welded, switch", true, true, 0, true, false, true},
        {"welded, squad switch", true, true, 0, false, true, true},
        {"no record", false, false, 0, true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        datos.cerradaSoplete = c.soldada;
        // The row is picked by its name because the table has no column for the twin. The door's
        // own record stays unwelded there, so the refusal must come from the other side.
        datosGemela.cerradaSoplete = !std::strcmp(c.nombre, "twin welded");
        puerta.datosTipo = c.conDatos ? &datos : nullptr;
        // The mission marks live in the world and would otherwise carry over from one row to the
        // next.
        mundo.estadosPuertas.clear();
        if (c.marcasMision) mundo.SetEstadoPuerta("PU_PRUEBA", c.marcasMision);
        GetEstadoPartida().invulnerable = c.invulnerable;
        GetEstadoPartida().invulnerableProtas = c.invulnerableProtas;
        gestor->ordenes.clear();
        // The same action object serves all the rows, so an earlier row's gesture has to be
        // cleared before the check on this one.
        accion->gestoPendiente = 0;
        Ordena(43, &puerta);
        EXPECT_EQ(unidad->accionActual == accion, c.acepta);
        EXPECT_EQ(accion->IsActiva(), c.acepta);
        // A refusal gives no order and no gesture.
        EXPECT_EQ(gestor->ordenes.size(), c.acepta ? 1u : 0u);
        EXPECT_EQ(accion->gestoPendiente, c.acepta ? 1 : 0);
        // The door is not crouch-only, so a single HECHO ends the whole action, with no posture
        // change in between.
        if (c.acepta) Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(accion->IsActiva());
        // The action goes inactive first; after one more update the unit no longer holds it as its
        // current action.
        unidad->Update();
        EXPECT_EQ(unidad->accionActual, nullptr);
    }
}

// Follows a crouch-only door through its stages: walk to it, crouch (CRUZANDO), get placed beyond
// it and stand up (LEVANTANDO), then end. The movement double changes no posture, so the test sets
// tipoMotor by hand before each HECHO.
TEST_F(AUUsarTransferPrueba, PuertaSoloAgachadoSeCruzaAgachadoYSeLevanta) {
    datos.soloAgachado = datos.soloCanijos = 1;
    Ordena(43, &puerta, 1);
    ASSERT_EQ(unidad->accionActual, accion);
    ASSERT_EQ(gestor->ordenes.size(), 1u);
    EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_BICHO);
    EXPECT_EQ(gestor->ordenes[0].bicho, &puerta);
    EXPECT_EQ(accion->gestoRetrato, 2);

    // Arrived standing: the character crouches.
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarTransfer::CRUZANDO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::CAMBIA_POSTURA);
    EXPECT_EQ(gestor->ordenes.back().postura, 5);
    // Bit 0x80 is set on the character while it crouches for the door and is cleared again once it
    // has been placed on the other side.
    EXPECT_TRUE(bicho->flagsEstado & 0x80);
    EXPECT_TRUE(servicios.enfoques.empty());

    // Crouched, it is placed beyond the door and stands up.
    bicho->tipoMotor = AUUsarTransfer::kAgachado;
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarTransfer::LEVANTANDO);
    EXPECT_EQ(gestor->ordenes.back().postura, 0);
    EXPECT_FALSE(bicho->flagsEstado & 0x80);
    EXPECT_EQ(servicios.enfoques, std::vector<Bicho*>{&puerta});
    // The move to the other world list is queued, so the list bit is checked after the queues have
    // been applied.
    mundo.AplicaColas();
    EXPECT_TRUE(bicho->listasMundo & 4);

    bicho->tipoMotor = 1;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    // The accepted order selected it with kind 2; standing again selects it with kind 4.
    EXPECT_EQ(servicios.selecciones, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(bicho->accionEnCurso, 0);
}

TEST_F(AUUsarTransferPrueba, PasoDelOtroLadoUnaSolaVez) {
    Ordena(43, &puerta);
    ASSERT_EQ(gestor->ordenes.size(), 1u);
    // A plain door is a waypoint of the route, crossed on to its far side.
    EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_RUTA);
    EXPECT_EQ(gestor->ordenes[0].bicho, &puerta);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(servicios.enfoques.empty());
    // Plays the moment of crossing: the character's scenario now equals the door's far side while
    // the route is still running. The three ticks that follow must turn the view once, not three
    // times.
    bicho->escenario = datos.escenario;
    for (int i = 0; i < 3; i++) Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(servicios.enfoques.size(), 1u);
    EXPECT_TRUE(accion->IsActiva());
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(servicios.enfoques.size(), 1u);
}

// Standing (posture 0), a stop order aborts the movement once and the action waits for the manager
// to finish. In posture 5 the action ends at once and no abort is sent.
TEST_F(AUUsarTransferPrueba, OrdenDeParar) {
    struct Caso {
        int32_t postura;
        bool sigueTrasParar;
    };
    for (const Caso& c : {Caso{0, true}, Caso{5, false}}) {
        SCOPED_TRACE(c.postura);
        postura.actual = c.postura;
        // The counter is never reset between rows, so each row measures the difference from its
        // own start.
        const int32_t abortos = gestor->abortos;
        Ordena(43, &puerta);
        // Order 21 is handed straight to the action instead of going through the unit, because the
        // returned true, meaning the order was taken, is part of the check.
        ASSERT_TRUE(accion->OnEvento([] {
            Orden o;
            o.tipo = 21;
            return o;
        }()));
        EXPECT_EQ(accion->IsActiva(), c.sigueTrasParar);
        EXPECT_EQ(gestor->abortos - abortos, c.sigueTrasParar ? 1 : 0);
        Tick(GestorMovimiento::EN_CURSO);
        EXPECT_EQ(accion->IsActiva(), c.sigueTrasParar);
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(accion->IsActiva());
        unidad->Update();
    }
    // Any other order is not this action's.
    Orden o;
    o.tipo = 20;
    EXPECT_FALSE(accion->OnEvento(o));
}

TEST_F(AUUsarTransferPrueba, BloqueGuardadoYDanado) {
    // The fields are set by hand to get a block from the middle of a crossing without playing the
    // walk.
    accion->estado = AUUsarTransfer::CRUZANDO;
    accion->agachadoPorAccion = 1;
    accion->transfer = &puerta;
    const auto bytes = GrabaTransfer(*accion);
    {
        AUUsarTransfer otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.transfer, &puerta);
        EXPECT_EQ(otra.estado, AUUsarTransfer::CRUZANDO);
        EXPECT_EQ(GrabaTransfer(otra), bytes);
    }
    // The state's place: where the saved forms of two states differ.
    accion->estado = AUUsarTransfer::LEVANTANDO;
    // The two blocks differ in the state alone, so the first byte that differs marks where it
    // starts. This works because the state is stored low byte first and its values are small
    // enough to differ in that byte.
    const auto otroEstado = GrabaTransfer(*accion);
    ASSERT_EQ(otroEstado.size(), bytes.size());
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    // The state is four bytes wide, so all four must fit before conEstado writes over them.
    ASSERT_LE(estado + 4, bytes.size());
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    auto conEstado = [&](int32_t e) {
        auto b = bytes;
        std::memcpy(&b[estado], &e, 4);
        return b;
    };
    auto sinFinal = bytes;
    sinFinal.pop_back();
    const Caso casos[] = {
        {"state 5", conEstado(5)}, {"state -1", conEstado(-1)}, {"cut short", sinFinal}, {"door gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // This row has to stay last: the door leaves the world for good, and any row after it
        // would fail to load for that reason instead of its own.
        if (!std::strcmp(c.nombre, "door gone")) QuitaBicho(mundo, &puerta);
        AUUsarTransfer otra;
        auto r = Lector(c.datos);
        // A failed load must also leave the object empty, with no character, no door and state 0,
        // and not half filled from the damaged block.
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.bicho, nullptr);
        EXPECT_EQ(otra.transfer, nullptr);
        EXPECT_EQ(otra.estado, 0);
    }
    // An idle action without a door saves and loads.
    AUUsarTransfer libre;
    // Marked as loaded and given its character by hand, with the door left null. The door has
    // already left the world here, so this load cannot depend on it.
    libre.cargada = 1;
    libre.bicho = bicho.get();
    auto b = GrabaTransfer(libre);
    AUUsarTransfer otra;
    auto r = Lector(b);
    EXPECT_EQ(otra.SerializaDatos(0, r.get()), 0);
}
