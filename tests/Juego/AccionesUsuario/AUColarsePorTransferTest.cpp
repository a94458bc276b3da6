// Slipping through a window: the approach, standing up and facing, the motor's pass with the window
// opened and closed again on every way out, the halt, and the saved block.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/MundoPuerto.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUColarsePorTransfer.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Checks the action that takes a character through a window, with recording doubles in place of
// the movement manager, the motor and the game services. An order enters through the unit's
// message 4; from then on Tick sets the movement and motor states by hand and updates the unit, so
// a test decides when a step ends and reads which order or motor call came of it. The fixture's
// small world is reached through g_Mundo, set for the test and put back afterwards. The last two
// tests run in the demo's harbour world and look at the permission bit and the rule behind the
// slip.
class GestorColarseDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        return 0;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override {}
    void AbortaOrden() override { abortos++; }
    std::vector<OrdenMovimiento> ordenes;
    int32_t dado = EN_CURSO;
    int32_t abortos = 0;
};

// The motor moves nothing: it notes the window passed as first argument and keeps whatever state
// Tick last wrote, so a pass can last as many ticks as a test needs.
class MotorColarseDoble : public Motor {
public:
    intptr_t VentanaAccionF(const ArgsMotor& a) override {
        pasos.push_back(reinterpret_cast<Bicho*>(a.v[0]));
        return 0;
    }
    std::vector<Bicho*> pasos;
};

class ServiciosColarse : public ServiciosPartida {
public:
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void EnfocaBichoDesde(Bicho*, Bicho* paso, int32_t) override { enfoques.push_back(paso); }
    std::vector<Bicho*> enfoques;
};

// Members are public because the exit cases reach them from captureless lambdas through an
// AUColarsePrueba reference. Protected members could not be used that way, since each test is a
// class derived from this one.
class AUColarsePrueba : public PruebaNodosMsb {
public:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // One walkable square, 2000 by 2000 at height 0, holds both the character and the window,
        // so the polygon found at (10, 10) serves for the two.
        tabla =
            CargaFuenteSector("V 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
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
        ventana.angulo = 0x40000000u;
        ASSERT_EQ(compVentana.SetBicho(&ventana), 0);
        ventana.compor = &compVentana;
        datos = dynamic_cast<DatosVentana*>(ventana.datosTipo);
        ASSERT_NE(datos, nullptr);
        // PASA and colarse let the character through; RechazoYParada shows that colarse at 0 is
        // enough to refuse. Scenario 2 is the value the action is later seen to keep in
        // escenarioVisto.
        datos->flags = DatosVentana::PASA;
        datos->colarse = 1;
        datos->escenario = 2;
        RegistraBichos(mundo, {bicho.get(), &ventana});
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // A record of its own, which the unit does not fill again each tick.
        bicho->personaje = &ficha;
        ficha.opcionesPaso = 0x100;
        gestor = new GestorColarseDoble;
        unidad->SetGestorMovimiento(gestor);
        // The action is found by its registered name, so the tests do not depend on the order of
        // registration. Without a match accion stays null and the assert below stops the setup.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUColarsePorTransfer"))
                accion = static_cast<AUColarsePorTransfer*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
    }
    // The order matters: the character first lets go of the record and motor that belong to the
    // fixture, then the unit is detached and destroyed while its character still exists. The
    // world's list is emptied before the character is freed, and g_Mundo is put back only after
    // that.
    void TearDown() override {
        bicho->personaje = nullptr;
        bicho->motor = nullptr;
        unidad->QuitaBicho();
        unidad.reset();
        ventana.compor = nullptr;
        compVentana.QuitaBicho();
        VaciaBichos(mundo);
        bicho.reset();
        mundo.tablaSectores = nullptr;
        SetServiciosPartida(nullptr);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // The message carries the address of a local order, which is gone once this returns, so
    // nothing may keep that pointer.
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // Both states are written before the update, so the action sees them in this same tick.
    void Tick(int32_t movimiento, int32_t estadoMotor = Motor::ESTADO_INACTIVO) {
        gestor->dado = movimiento;
        motor.estado = estadoMotor;
        unidad->Update();
    }
    // Up to the motor's pass through the window.
    void HastaElPaso() {
        // Each finished movement advances exactly one state: walk, stand up, turn, pass. The
        // asserts in between show at which step a changed sequence breaks.
        Ordena(173, &ventana);
        ASSERT_EQ(accion->estado, AUColarsePorTransfer::ANDANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUColarsePorTransfer::LEVANTANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUColarsePorTransfer::GIRANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUColarsePorTransfer::PASANDO);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    ServiciosColarse servicios;
    EstadoLogico postura;
    MotorColarseDoble motor;
    std::unique_ptr<Bicho> bicho;
    Bicho ventana{"VE_PRUEBA"};
    ComporVentana compVentana;
    DatosVentana* datos = nullptr;
    Personaje ficha;
    std::unique_ptr<ComporUsuario> unidad;
    GestorColarseDoble* gestor = nullptr;
    AUColarsePorTransfer* accion = nullptr;
};

} // namespace

TEST_F(AUColarsePrueba, PasaPorLaVentanaYLaCierra) {
    Ordena(173, &ventana);
    ASSERT_EQ(gestor->ordenes.size(), 1u);
    EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_BICHO);
    EXPECT_EQ(gestor->ordenes[0].aproximacion, 2);
    EXPECT_EQ(accion->escenarioVisto, 2);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::CAMBIA_POSTURA);
    // Posture 0 is ordered even though the character was never made to crouch here: the action
    // asks for it after each approach that succeeds.
    EXPECT_EQ(gestor->ordenes.back().postura, 0);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_ANGULO);
    // The window's angle is 0x40000000 and the expected one is that plus 0x80000000, half of the
    // 32-bit range, so the character ends up facing the opposite way.
    EXPECT_EQ(gestor->ordenes.back().angulo, 0xC0000000u);
    // The motor must not be called before the turn is done; the next finished movement starts the
    // pass.
    EXPECT_TRUE(motor.pasos.empty());
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(motor.pasos, std::vector<Bicho*>{&ventana});
    EXPECT_TRUE(compVentana.IsAbierta());
    EXPECT_EQ(datos->aproximandose, std::vector<Bicho*>{bicho.get()});
    // During the pass the window is open and lists the character as approaching, so the action may
    // not be interrupted halfway.
    EXPECT_FALSE(accion->IsInterrumpible());
    // A new scenario turns the view once.
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(servicios.enfoques, std::vector<Bicho*>{&ventana});
    // A second tick in the same pass must leave the count at one, or the view would be turned
    // again on each update.
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(servicios.enfoques.size(), 1u);
    EXPECT_TRUE(accion->IsActiva());
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_FALSE(compVentana.IsAbierta());
}

TEST_F(AUColarsePrueba, LaVentanaSeCierraEnCadaSalida) {
    struct Caso {
        const char* nombre;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // fixture as their argument.
        void (*sal)(AUColarsePrueba&);
    };
    const Caso casos[] = {
        {"motor failed", [](AUColarsePrueba& p) { p.Tick(GestorMovimiento::HECHO, Motor::ESTADO_FALLIDO); }},
        {"hit", [](AUColarsePrueba& p) { p.accion->Terminar(TERMINA_MUERTE); }},
        {"released", [](AUColarsePrueba& p) { p.accion->Release(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // An action that is no longer loaded gets its Init and its character again, so a case that
        // unloads it can stand anywhere in the table.
        if (!accion->cargada) {
            accion->Init(nullptr);
            accion->SetBicho(bicho.get(), unidad.get());
        }
        HastaElPaso();
        ASSERT_TRUE(compVentana.IsAbierta());
        c.sal(*this);
        EXPECT_FALSE(compVentana.IsAbierta());
        EXPECT_FALSE(accion->IsActiva());
        // The unit is updated once with the action already over, before the next round sends its
        // order.
        unidad->Update();
    }
}

TEST_F(AUColarsePrueba, RechazoYParada) {
    // A window that does not let it through: no walk, no gesture.
    datos->colarse = 0;
    Ordena(173, &ventana);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(gestor->ordenes.empty());
    EXPECT_EQ(accion->gestoPendiente, 0);
    datos->colarse = 1;

    Ordena(173, &ventana);
    Orden parar;
    parar.tipo = 21;
    // The stop order only aborts the walk and moves the action to PARANDO. It stays active while
    // the manager reports a movement in progress and ends on the first tick that reports it done.
    EXPECT_FALSE(accion->OnEvento(parar));
    EXPECT_EQ(accion->estado, AUColarsePorTransfer::PARANDO);
    EXPECT_EQ(gestor->abortos, 1);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(accion->IsActiva());
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(motor.pasos.empty());
}

TEST_F(AUColarsePrueba, BloqueGuardado) {
    accion->estado = AUColarsePorTransfer::GIRANDO;
    accion->escenarioVisto = 2;
    accion->ventana = &ventana;
    // Mode 1 writes the block and mode 0 reads it back; both return 0 on success.
    auto graba = [](AccionUsuario& a) {
        StreamGrabacionEscritura w(16, 16);
        EXPECT_EQ(a.SerializaDatos(1, &w), 0);
        return BytesEscritos(w);
    };
    const auto bytes = graba(*accion);
    {
        AUColarsePorTransfer otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        // The window comes back as the same object because it is still registered in the world
        // under the saved name.
        EXPECT_EQ(otra.ventana, &ventana);
        EXPECT_EQ(otra.escenarioVisto, 2);
        EXPECT_EQ(graba(otra), bytes);
    }
    // The 9 bytes end right before the window's name: estado is found where two states differ.
    accion->estado = AUColarsePorTransfer::PARANDO;
    const auto otro = graba(*accion);
    // The two saves differ only in estado, so the first unequal byte is its low byte, which is
    // stored first.
    size_t lugar = 0;
    while (lugar < bytes.size() && bytes[lugar] == otro[lugar]) lugar++;
    ASSERT_LE(lugar + 9, bytes.size());
    // One value lies past the last state and one below the first, so both ends of the range check
    // are tried.
    for (int32_t malo : {6, -1}) {
        SCOPED_TRACE(malo);
        auto b = bytes;
        // Only the four bytes of estado change; the rest still loads, so the failure can come from
        // nothing else.
        std::memcpy(&b[lugar], &malo, 4);
        AUColarsePorTransfer otra;
        auto r = Lector(b);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.ventana, nullptr);
    }
    // The same bytes that loaded above now fail, because their window name leads to nothing in the
    // world.
    QuitaBicho(mundo, &ventana);
    AUColarsePorTransfer otra;
    auto r = Lector(bytes);
    EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
    EXPECT_FALSE(otra.IsActiva());
}

// The demo's commando refreshes its record from its actions each tick: it knows the slip through a
// window, and the window rules see it.
TEST_F(MundoPuerto, ElComandoSabeColarsePorVentanas) {
    Bicho* comando = mundo.FindBicho("COMANDO");
    ASSERT_TRUE(comando && comando->personaje);
    // Cleared first, so that a set bit afterwards can only come from the updates.
    comando->personaje->opcionesPaso = 0;
    for (int i = 0; i < 3; i++) mundo.Actualiza();
    EXPECT_NE(comando->personaje->opcionesPaso & 0x100u, 0u);
    ASSERT_NE(comando->interfaz, nullptr);
    EXPECT_EQ(comando->personaje->opcionesPaso, comando->interfaz->p.flagsModos);
    EXPECT_EQ(comando->personaje->capacidades[2], comando->interfaz->p.flagsAcciones);
}

// The quay window leads into the warehouse: the commando on the quay may slip through it, but not
// while bound to another facade's scenario.
TEST_F(MundoPuerto, ElComandoSeCuelaPorLaVentanaDelMuelle) {
    Bicho* comando = mundo.FindBicho("COMANDO");
    Bicho* ventana = mundo.FindBicho("VE_PUERTO_01");
    ASSERT_TRUE(comando && comando->personaje && ventana);
    for (int i = 0; i < 3; i++) mundo.Actualiza();
    ASSERT_NE(comando->personaje->opcionesPaso & 0x100u, 0u);
    EXPECT_TRUE(PuedeColarsePorVentana(ventana, comando));
    // Any id other than the window's own would do; adding 7 guarantees a mismatch.
    comando->personaje->idEscenario = ventana->escenario + 7;
    EXPECT_FALSE(PuedeColarsePorVentana(ventana, comando));
    comando->personaje->idEscenario = -1;
    // No world update may come between this line and the check: the commando refreshes
    // opcionesPaso from its actions each tick and would get the bit back. The scenario id was
    // reset first so that the earlier mismatch is not what refuses here.
    comando->personaje->opcionesPaso &= ~0x100u;
    EXPECT_FALSE(PuedeColarsePorVentana(ventana, comando));
}
