// Jumping out through a window: the exit chosen by what the window offers and the character knows,
// hanging from the gutter until let go, the orders ignored while on an exit, and the saved block.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUSaltarPorTransfer.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/Sector.h"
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

class GestorSaltoDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        return 0;
    }
    int32_t GetEstado() const override { return dado; }
    // Stopping and aborting leave dado and the recorded orders alone, so the reported state
    // changes only through Tick.
    void Stop() override {}
    void AbortaOrden() override {}
    std::vector<OrdenMovimiento> ordenes;
    int32_t dado = EN_CURSO;
};

// Each exit from the window reaches the motor through a different method. Every such override logs
// its own word, so comparing ops with a one-element list proves both which exit was taken and that
// no other was tried.
class MotorSaltoDoble : public Motor {
public:
    intptr_t VentanaAccionA(const ArgsMotor&) override { return Anota("impulso"); }
    intptr_t VentanaAccionB(const ArgsMotor&) override { return Anota("canalon"); }
    intptr_t VentanaAccionE(const ArgsMotor&) override { return Anota("gancho"); }
    intptr_t AsomarseVentana(const ArgsMotor&) override { return Anota("fachada"); }
    // Stays at 1 in these tests, even after the release has been logged.
    intptr_t IsEnActividad6(const ArgsMotor&) override { return colgado; }
    intptr_t SalirActividad6(const ArgsMotor&) override { return Anota("soltar"); }
    intptr_t Anota(const char* op) {
        ops.push_back(op);
        return 0;
    }
    std::vector<std::string> ops;
    intptr_t colgado = 1;
};

// Puts one character and two windows on a single square floor, with the action created through a
// real unit. The tests drive the action directly through OnEvento, OnMensaje and Update, not
// through the unit.
class AUSaltarPrueba : public PruebaNodosMsb {
public:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // One walkable polygon from 0 to 2000 on both axes, so the probe at (10, 10), the
        // character at (500, 500) and the windows at (520, 500) all lie on it.
        tabla =
            CargaFuenteSector("V 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        // The global world is swapped for the fixture's own, and TearDown puts the previous one
        // back.
        g_Mundo = &mundo;
        suelo = tabla->GetSector(0)->FindPoligono(10, 10);
        ASSERT_NE(suelo, nullptr);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->motor = &motor;
        bicho->pos[0] = bicho->pos[1] = 500;
        bicho->poligono = suelo;
        for (Bicho* v : {&ventana, &otra}) {
            v->pos[0] = 520, v->pos[1] = 500;
            v->poligono = suelo;
        }
        ASSERT_EQ(compVentana.SetBicho(&ventana), 0);
        ventana.compor = &compVentana;
        ASSERT_EQ(compOtra.SetBicho(&otra), 0);
        otra.compor = &compOtra;
        // Both windows name otra as their twin, which makes otra its own twin. Neither has a hook
        // or a gutter yet; a test adds the exit it needs through datos.
        for (ComporVentana* c : {&compVentana, &compOtra}) {
            DatosVentana& d = c->GetDatos();
            d.flags = DatosVentana::PASA | DatosVentana::SALTA;
            d.gemela = &otra;
        }
        datos = &compVentana.GetDatos();
        // Registration is what lets a saved window be found again on loading; the last test
        // removes ventana to make that lookup fail.
        RegistraBichos(mundo, {bicho.get(), &ventana, &otra});
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // A record of its own that the unit does not refill: it may jump.
        bicho->personaje = &ficha;
        // Capability 69 sits in word 69 / 32 = 2, at bit 69 % 32 = 5.
        ficha.capacidades[69 / 32] |= 1u << (69 % 32);
        ficha.opcionesVentana = 0x1;
        gestor = new GestorSaltoDoble;
        unidad->SetGestorMovimiento(gestor);
        // Creation goes by index, so the class is searched by name first. The cast relies on that
        // name match, and accion stays null if no class has it.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUSaltarPorTransfer"))
                accion = static_cast<AUSaltarPorTransfer*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
        // All three optional exits are enabled here, so what a test sees depends on what the
        // window offers.
        ASSERT_EQ(accion->Init(Nodo("[ .FACHADA 1 .GANCHO 1 .CANALON 1 ]")), 0);
        ASSERT_EQ(accion->SetBicho(bicho.get(), unidad.get()), 0);
    }
    void TearDown() override {
        // The record and the motor are members of the fixture, so they are unhooked before the
        // character is destroyed. The unit then releases the character while it still exists, and
        // the world's list is emptied before bicho is reset.
        bicho->personaje = nullptr;
        bicho->motor = nullptr;
        unidad->QuitaBicho();
        unidad.reset();
        // The components are declared after the windows and so are destroyed first; clearing these
        // pointers keeps the windows from pointing at dead objects.
        ventana.compor = otra.compor = nullptr;
        compVentana.QuitaBicho();
        compOtra.QuitaBicho();
        VaciaBichos(mundo);
        bicho.reset();
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    bool Ordena(int32_t tipo, Bicho* objetivo = nullptr) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(0, objetivo);
        return accion->OnEvento(o);
    }
    void Tick(int32_t movimiento, int32_t estadoMotor = Motor::ESTADO_INACTIVO) {
        // Both states must be set before Update, which reads them during this same tick.
        gestor->dado = movimiento;
        motor.estado = estadoMotor;
        accion->Update();
    }
    // From the order to the jump.
    void Salta(int32_t orden) {
        ASSERT_TRUE(Ordena(orden, &ventana));
        ASSERT_EQ(accion->estado, AUSaltarPorTransfer::ANDANDO);
        // The first finished movement ends the walk and the second ends the turn. The exit is
        // chosen on that second tick, so the window's data must be ready before it. A failed
        // ASSERT leaves only this helper, not the calling test.
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUSaltarPorTransfer::GIRANDO);
        Tick(GestorMovimiento::HECHO);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    EstadoLogico postura;
    MotorSaltoDoble motor;
    std::unique_ptr<Bicho> bicho;
    Bicho ventana{"VE_PRUEBA"}, otra{"VE_OTRA"};
    ComporVentana compVentana, compOtra;
    DatosVentana* datos = nullptr;
    Personaje ficha;
    std::unique_ptr<ComporUsuario> unidad;
    GestorSaltoDoble* gestor = nullptr;
    AUSaltarPorTransfer* accion = nullptr;
};

} // namespace

// The order only picks the approach: a hook hung at the window wins over the facade asked for.
TEST_F(AUSaltarPrueba, ElGanchoAntesQueLaFachada) {
    Bicho gancho("GANCHO");
    datos->bicho2 = &gancho;
    Salta(311);
    // Index 0 is the first order since SetUp, as this test never clears the list. Order 311 walks
    // with approach 8, although the exit then taken is the hook.
    EXPECT_EQ(gestor->ordenes[0].aproximacion, 8);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"gancho"});
    EXPECT_EQ(accion->estado, AUSaltarPorTransfer::EN_SALIDA);
    EXPECT_FALSE(accion->IsInterrumpible());
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());
    // This prepares the case without an exit and also drops the pointer to a local object before
    // TearDown runs.
    datos->bicho2 = nullptr;
    // With no exit the window offers, the jump ends after the approach.
    motor.ops.clear();
    Salta(311);
    EXPECT_TRUE(motor.ops.empty());
    EXPECT_FALSE(accion->IsActiva());
}

// On the gutter the character hangs, not interruptible, until it lets go or is hit.
TEST_F(AUSaltarPrueba, ColgadoDelCanalon) {
    Cable canalon;
    datos->cableCanalon = &canalon;
    struct Caso {
        const char* nombre;
        void (*suelta)(AUSaltarPrueba&);
    };
    // Captureless lambdas convert to plain function pointers, so the running fixture is passed in.
    // Its members are public because a derived test could not reach protected ones through a base
    // reference.
    const Caso casos[] = {
        {"let go", [](AUSaltarPrueba& p) { EXPECT_TRUE(p.Ordena(132)); }},
        {"hit", [](AUSaltarPrueba& p) { p.accion->OnMensaje(5, 0); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        motor.ops.clear();
        Salta(310);
        EXPECT_EQ(motor.ops, std::vector<std::string>{"canalon"});
        // A finished motor ends the action on the hook, but here it only leads to hanging.
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ASSERT_EQ(accion->estado, AUSaltarPorTransfer::COLGADO);
        EXPECT_FALSE(accion->IsInterrumpible());
        // A jump order while hanging is ignored.
        Ordena(311, &otra);
        EXPECT_EQ(accion->estado, AUSaltarPorTransfer::COLGADO);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        EXPECT_EQ(accion->estado, AUSaltarPorTransfer::COLGADO);
        c.suelta(*this);
        EXPECT_EQ(accion->estado, AUSaltarPorTransfer::SOLTANDO);
        EXPECT_EQ(motor.ops.back(), "soltar");
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        EXPECT_FALSE(accion->IsActiva());
    }
    // canalon is local to the test, while the window's data lives on into TearDown.
    datos->cableCanalon = nullptr;
}

// 131 is not taken; a second jump order restarts the approach toward the new window except while on
// an exit.
TEST_F(AUSaltarPrueba, SegundaOrdenDeSalto) {
    EXPECT_FALSE(Ordena(131, &ventana));
    EXPECT_FALSE(accion->IsActiva());
    // States 4, 5 and 6 are the exits and come last. For 3 the order restarts the walk; for 4 it
    // is still accepted, but state, window and movement orders stay as they were.
    for (int32_t e : {1, 2, 3, 7, 8, 9, 4, 5, 6}) {
        SCOPED_TRACE(e);
        accion->estado = e;
        // Set again on each pass, because a restart replaces it with otra and would hide the next
        // change.
        accion->ventana = &ventana;
        gestor->ordenes.clear();
        EXPECT_TRUE(Ordena(312, &otra));
        const bool reinicia = e < 4 || e > 6;
        EXPECT_EQ(accion->estado, reinicia ? AUSaltarPorTransfer::ANDANDO : e);
        EXPECT_EQ(accion->ventana, reinicia ? &otra : &ventana);
        // Must be an ASSERT, since the approach is read from element 0 just below.
        ASSERT_EQ(gestor->ordenes.size(), reinicia ? 1u : 0u);
        if (reinicia) {
            EXPECT_EQ(gestor->ordenes[0].aproximacion, 12);
        }
    }
    // The loop leaves state 6 written by hand, with no real exit behind it, so the action is put
    // back to rest before TearDown.
    accion->estado = AUSaltarPorTransfer::REPOSO;
}

// The interface bits of the options, and the 13 bytes after the window's name.
TEST_F(AUSaltarPrueba, RepresentacionYBloqueGuardado) {
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    // An exact comparison, so an extra bit fails too; the check on flagsAcciones looks at one bit
    // only.
    EXPECT_EQ(e.p.flagsMarca, 0x1u | 0x8u | 0x2000u);
    EXPECT_NE(e.p.flagsAcciones & 0x20u, 0u);

    accion->estado = AUSaltarPorTransfer::CON_IMPULSO;
    accion->ventana = &ventana;
    accion->escenarioVisto = 3;
    accion->conImpulso = 1;
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(accion->SerializaDatos(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    // Checked first because the subtraction below would wrap on a shorter block. The tail is
    // located from the end, as the name before it varies in length.
    ASSERT_GE(bytes.size(), size_t(AUSaltarPorTransfer::kBytesPlanos));
    const uint8_t* fin = &bytes[bytes.size() - AUSaltarPorTransfer::kBytesPlanos];
    int32_t visto = 0;
    // Copied rather than read through a cast, since the tail need not be aligned for an int32_t.
    std::memcpy(&visto, fin, 4);
    EXPECT_EQ(visto, 3);
    EXPECT_EQ(std::vector<uint8_t>(fin + 4, fin + 13), (std::vector<uint8_t>{0, 1, 1, 0, 0, 0, 1, 0, 1}));
    {
        // This object gets neither Init nor SetBicho, so its window can only come from the block,
        // resolved to the same registered object.
        AUSaltarPorTransfer leida;
        auto r = Lector(bytes);
        ASSERT_EQ(leida.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(leida.ventana, &ventana);
        EXPECT_EQ(leida.conImpulso, 1);
        EXPECT_EQ(leida.gancho, 1);
    }
    // The same bytes now name a window the world no longer holds, so the load must fail and leave
    // the action unloaded and inactive.
    QuitaBicho(mundo, &ventana);
    AUSaltarPorTransfer leida;
    auto r = Lector(bytes);
    EXPECT_EQ(leida.SerializaDatos(0, r.get()), 1);
    EXPECT_EQ(leida.cargada, 0);
    EXPECT_FALSE(leida.IsActiva());
    accion->estado = AUSaltarPorTransfer::REPOSO;
    accion->ventana = nullptr;
}
