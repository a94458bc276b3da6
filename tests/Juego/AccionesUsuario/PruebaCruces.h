// The doubles of the water, wall and springboard action tests: a movement manager that answers as
// told, a motor that records its operations, services that record the view requests, and a
// player unit carrying the action under test.
#pragma once

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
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

// Lets a test drive an action through a real ComporUsuario while everything around it is scripted.
// The fixture wires the doubles into a unit, sends orders with Ordena, and steps it with Tick,
// which sets the movement and motor states before one Update. The test then reads what the action
// asked for in ordenes, ops and llamadas, each kept in call order. The doubles carry out no
// movement, so a state changes only when the test changes it.
class GestorCruceDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        // The order is recorded before the answer is given, so a refused one also appears in
        // ordenes.
        ordenes.push_back(o);
        return respuesta;
    }
    // The first candidate on a floor polygon, unless told otherwise.
    int GoToMejorPos(const PosMundo* posiciones, int32_t n, const OrdenMovimiento& o, int32_t* elegido) override {
        // Copied, so the test can inspect the candidates after the caller's array is gone, even
        // when none is chosen.
        candidatos.assign(posiciones, posiciones + n);
        // A negative elegir starts the search: with polygons null, null, set, the result is index
        // 2. An index of zero or more is taken as it stands, without looking at its polygon.
        int32_t mejor = elegir;
        if (mejor < 0)
            for (int32_t i = 0; i < n && mejor < 0; i++)
                if (posiciones[i].poligono) mejor = i;
        // No usable candidate, an empty list included, returns 1 with no order recorded and
        // elegido untouched.
        if (mejor < 0 || mejor >= n) return 1;
        if (elegido) *elegido = mejor;
        // The caller's order is const, so a copy takes the chosen position as its destination and
        // keeps the other fields.
        OrdenMovimiento orden = o;
        orden.destino = posiciones[mejor];
        return Ordena(orden);
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override { paradas++; }
    void AbortaOrden() override { abortos++; }
    std::vector<OrdenMovimiento> ordenes;
    std::vector<PosMundo> candidatos;
    int respuesta = 0;
    int32_t elegir = -1;
    int32_t dado = EN_CURSO;
    int32_t paradas = 0, abortos = 0;
};

// Records the operations in order; the look-ups answer the polygons it is given.
class MotorCruceDoble : public Motor {
public:
    int32_t GetEstado() override { return dado; }
    void Stop() override { ops.push_back("Stop"); }
    intptr_t UsarTransferPoligono(const ArgsMotor&) override { return Op("UsarTransferPoligono"); }
    // The queries answer from fields and leave ops alone, so a test can compare ops without
    // counting how often the action asked.
    intptr_t PuedeEstadoBicho1(const ArgsMotor&) override { return puedeDePie; }
    intptr_t PuedeEstadoBicho11(const ArgsMotor&) override { return puedeAgachado; }
    intptr_t CambiaEstadoBicho1(const ArgsMotor&) override { return Op("CambiaEstadoBicho1"); }
    intptr_t CambiaEstadoBicho11(const ArgsMotor&) override { return Op("CambiaEstadoBicho11"); }
    // The polygon pointer travels as an integer, so the default null reads as 0, meaning none
    // found.
    intptr_t FindPoligonoEn(const ArgsMotor&) override { return reinterpret_cast<intptr_t>(poligonoBuceo); }
    intptr_t FindPoligonoAccion(const ArgsMotor&) override { return reinterpret_cast<intptr_t>(poligonoSalida); }
    bool SumergeAEscenario(const float* p, int32_t e, int32_t) override {
        Op("SumergeAEscenario");
        escenario = e;
        // Three floats are copied because p belongs to the caller. EmergeAEscenario stores only
        // the scenario, so punto keeps the last submerge point.
        punto[0] = p[0], punto[1] = p[1], punto[2] = p[2];
        return true;
    }
    bool EmergeAEscenario(const float*, int32_t e) override {
        Op("EmergeAEscenario");
        escenario = e;
        return true;
    }
    void SubirAqui() override { Op("SubirAqui"); }
    bool SetDestino(PoligonoSuelo* p, const float*, uint32_t, int, int tipo) override {
        Op("SetDestino");
        destino = p;
        tipoDestino = tipo;
        return true;
    }
    intptr_t CogerMuro(const ArgsMotor& a) override { return Arg("CogerMuro", a); }
    intptr_t SaltitoA(const ArgsMotor& a) override { return Arg("SaltitoA", a); }
    intptr_t SaltarBaranda(const ArgsMotor& a) override { return Arg("SaltarBaranda", a); }
    intptr_t TirarseDeCabeza(const ArgsMotor& a) override { return Arg("TirarseDeCabeza", a); }
    intptr_t SalirActividad(const ArgsMotor&) override { return Op("SalirActividad"); }
    intptr_t SalirEscala(const ArgsMotor&) override { return Op("SalirEscala"); }
    intptr_t Op(const char* n) {
        ops.push_back(n);
        return 0;
    }
    intptr_t Arg(const char* n, const ArgsMotor& a) {
        // Only the latest arguments are kept: a second operation of this kind overwrites them,
        // while those that go straight to Op leave them as they were.
        args = a;
        return Op(n);
    }
    std::vector<std::string> ops;
    ArgsMotor args;
    int32_t dado = ESTADO_EN_CURSO;
    intptr_t puedeDePie = 1, puedeAgachado = 1;
    PoligonoSuelo* poligonoBuceo = nullptr;
    PoligonoSuelo* poligonoSalida = nullptr;
    PoligonoSuelo* destino = nullptr;
    int tipoDestino = 0;
    int32_t escenario = -1;
    float punto[3] = {};
};

class ServiciosCruce : public ServiciosPartida {
public:
    // These five requests are dropped and do not show up in llamadas.
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void SelectBicho(Bicho*, int32_t tipo) override { Anota("SelectBicho", tipo); }
    void EnfocaBichoDesde(Bicho*, Bicho*, int32_t) override { Anota("EnfocaBichoDesde"); }
    void EnfocaBicho(Bicho*) override { Anota("EnfocaBicho"); }
    void EnfocaBichoReferencia(Bicho*, const float* p, uint32_t angulo) override {
        Anota("EnfocaBichoReferencia");
        Guarda(p);
        anguloDado = angulo;
    }
    void EnfocaBichoPos(Bicho*, const float* p) override {
        Anota("EnfocaBichoPos");
        Guarda(p);
    }
    void EnfocaBichoPos2(Bicho*, const float* p) override {
        Anota("EnfocaBichoPos2");
        Guarda(p);
    }
    void EnfocaPosicion(const float* p, const PosMundo& o, uint32_t) override {
        Anota("EnfocaPosicion");
        Guarda(p);
        ojo = o;
    }
    void EnfocaPosicion2(const float* p, const PosMundo& o, uint32_t) override {
        Anota("EnfocaPosicion2");
        Guarda(p);
        ojo = o;
    }
    void Anota(const char* n, int32_t tipo = -1) {
        llamadas.push_back(n);
        // The default of -1 keeps the earlier type: after SelectBicho with type 2, a call to
        // EnfocaBicho leaves tipoSeleccion at 2.
        tipoSeleccion = tipo >= 0 ? tipo : tipoSeleccion;
    }
    void Guarda(const float* p) { punto[0] = p[0], punto[1] = p[1], punto[2] = p[2]; }
    std::vector<std::string> llamadas;
    float punto[3] = {};
    PosMundo ojo;
    uint32_t anguloDado = 0;
    int32_t tipoSeleccion = -1;
};

// The saved shared fields of an action whose owner is "COMANDO": the loaded byte, the name, the
// mark, the gesture and its pending byte. A block's own fields start here.
constexpr size_t kBytesBaseComando = 1 + 4 + 8 + 1 + 4 + 1;

// Overwrites the 32-bit word at that offset of a saved block.
inline void PonPalabraBloque(std::vector<uint8_t>& bloque, size_t desplazamiento, int32_t v) {
    // The whole word must fit: in a block of 23 bytes offset 19 passes, since 19 + 4 is 23, and
    // offset 20 fails. A failed assertion leaves this helper only, with the block unchanged.
    ASSERT_LE(desplazamiento + 4, bloque.size());
    // memcpy is used because the offset need not be a multiple of four; the shared fields alone
    // take 19 bytes.
    std::memcpy(bloque.data() + desplazamiento, &v, 4);
}

// A player unit of the character token given, carrying the action of that class name.
template <class T> class PruebaCruce : public PruebaNodosMsb {
public:
    // Only the pointers are stored, so both strings must outlive the fixture, as literals do.
    explicit PruebaCruce(const char* clase, const char* token = "COMANDO") : clase_(clase), token_(token) {}
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        SetServiciosPartida(&servicios);
        bicho = std::make_unique<Bicho>(token_);
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        // The posture and the motor are members of the fixture, lent to the unit by address;
        // TearDown takes both back.
        bicho->estadoLogico = &postura;
        bicho->motor = &motor;
        RegistraBichos(mundo, {bicho.get()});
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // The fixture keeps a plain pointer for scripting the answers and never deletes the
        // manager itself.
        gestor = new GestorCruceDoble;
        unidad->SetGestorMovimiento(gestor);
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++) {
            // The cast is unchecked, so T must be the class that clase_ names. The next line also
            // gives the unit an AUGoTo beside the action under test.
            if (!std::strcmp(RegistroAU::GetNombre(i), clase_)) accion = static_cast<T*>(unidad->CreaAccionIndice(i));
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUGoTo")) unidad->CreaAccionIndice(i);
        }
        // accion is still null here if no registered class bears the name given.
        ASSERT_NE(accion, nullptr);
    }
    void TearDown() override {
        // The unit is detached and destroyed first, while the bicho, the motor and the services it
        // may use still exist.
        unidad->QuitaBicho();
        unidad.reset();
        // The world lets go of the bicho before it is destroyed, so it is not left holding a dead
        // pointer.
        VaciaBichos(mundo);
        // Cleared before the reset so that the bicho's destructor finds no pointer to members of
        // the fixture.
        bicho->motor = nullptr;
        bicho->estadoLogico = nullptr;
        bicho.reset();
        SetServiciosPartida(nullptr);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // The order travels as an address inside the integer argument, so the receiver works on the
    // caller's own object.
    void Ordena(Orden& o) { unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o)); }
    static Orden OrdenTipo(int32_t tipo, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        return o;
    }
    // A point order: x, y, z and the polygon at the offset given.
    static void PonPunto(Orden& o, int32_t d, float x, float y, float z, PoligonoSuelo* p) {
        // Each float takes four bytes: with d at 8, x, y and z go to 8, 12 and 16, and the polygon
        // to 20.
        o.SetFloat(d, x), o.SetFloat(d + 4, y), o.SetFloat(d + 8, z);
        o.SetRef(d + 12, p);
    }
    void Tick(int32_t estadoMovimiento, int32_t estadoMotor = Motor::ESTADO_EN_CURSO) {
        // Both states are set before Update, so the action sees them in this same step. Leaving
        // out the second argument puts the motor back in progress, even after a Tick that had set
        // another state.
        gestor->dado = estadoMovimiento;
        motor.dado = estadoMotor;
        unidad->Update();
    }

    // Members are destroyed in reverse order, so the unit would go before the bicho, and both
    // before the motor, services and world declared above them.
    Mundo mundo;
    Mundo* anterior = nullptr;
    ServiciosCruce servicios;
    EstadoLogico postura;
    MotorCruceDoble motor;
    std::unique_ptr<Bicho> bicho;
    std::unique_ptr<ComporUsuario> unidad;
    GestorCruceDoble* gestor = nullptr;
    T* accion = nullptr;

private:
    const char* clase_;
    const char* token_;
};
