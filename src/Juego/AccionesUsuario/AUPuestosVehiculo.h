// The places of a crewed tank a player character uses: the tank's interior, the driver's and the
// gunner's seats and the hatch. Each action walks the character to its place, stands it up, asks
// the place to take it and waits for the place's answer; the seats then relay driving and gunnery
// orders.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

// What the four share: the walk, standing up, the request and the saved state and place.
class AUPuestoVehiculo : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, LEVANTANDO = 3 };
    static constexpr uint32_t kAgachado = 11;

    ~AUPuestoVehiculo() override {
        if (cargada) LimpiaPuesto();
    }
    void Release() override;
    int Init(NodoMsb* definicion) override;
    int Update() override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    bool IsActiva() override { return estado != REPOSO; }
    // The base fields, the state (4 bytes) and the place by name, then the class's own bytes. A
    // state out of range or a place naming nothing fails (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    Bicho* puesto = nullptr;

protected:
    // The walking state, the state once the place took the character, the last state.
    virtual int32_t GetAndando() const = 0;
    virtual int32_t GetAceptado() const = 0;
    virtual int32_t GetMaxEstado() const = 0;
    // The request the place answers.
    virtual int32_t GetPeticion() const = 0;
    // The place must be in the character's scenario.
    virtual bool MismoEscenario() const { return true; }
    // Clears the class's own fields.
    virtual void LimpiaPropio() {}
    virtual bool SerializaPropio(int, StreamGrabacion*) { return true; }
    // Each tick in a state the walk does not own.
    virtual void UpdatePropio(int32_t) {}

    // Walks to the order's place; false when the action ended instead.
    bool Empieza(const Orden& o);
    // Asks the place; ends the action when refused.
    void Pide();
    // The ending all four share: the walk stopped while walking, the fields cleared.
    void Acaba();
    void LimpiaPuesto();
};

class AUUsarInteriorVehiculo : public AUPuestoVehiculo {
public:
    enum : int32_t { DENTRO = 1, ANDANDO = 2, PARADO = 4 };
    enum : int32_t { O_PARA = 21, O_MONTA = 37 };
    enum : int32_t { EV_ENTRA = 102, MSG_DENTRO = 103 };

    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void Terminar(int32_t razon) override;
    bool IsInterrumpible() override { return estado != DENTRO; }
    bool SigueTrasTeleporte() override { return estado != DENTRO && estado != ANDANDO; }
    int32_t GetCodigo() override { return 34; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

protected:
    int32_t GetAndando() const override { return ANDANDO; }
    int32_t GetAceptado() const override { return DENTRO; }
    int32_t GetMaxEstado() const override { return PARADO; }
    int32_t GetPeticion() const override { return EV_ENTRA; }
    bool MismoEscenario() const override { return false; }
    void UpdatePropio(int32_t movimiento) override;
};

// The seats: walking (1), accepted (2), standing up (3), seated (5), with the seated mark the
// seat's message 105 sets.
class AUUsarAsiento : public AUPuestoVehiculo {
public:
    enum : int32_t { ANDANDO = 1, ACEPTADO = 2, SENTADO = 5 };
    enum : int32_t { O_INTERIOR_EXTERIOR = 42 };
    enum : int32_t { EV_SIENTA = 104, MSG_SENTADO = 105, EV_LEVANTA = 106 };

    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    bool IsInterrumpible() override { return estado != ACEPTADO; }
    bool SigueTrasTeleporte() override { return estado != ANDANDO && estado != ACEPTADO && estado != SENTADO; }

    uint8_t sentado = 0;

protected:
    int32_t GetAndando() const override { return ANDANDO; }
    int32_t GetAceptado() const override { return ACEPTADO; }
    int32_t GetMaxEstado() const override { return SENTADO; }
    int32_t GetPeticion() const override { return EV_SIENTA; }
    void LimpiaPropio() override { sentado = 0; }
    // Seated: what the seat does for the camera and the keyboard.
    virtual void Sentado() = 0;
    // The approach order, and the order's answer when taken.
    bool EmpiezaAsiento(const Orden& o);
    // Order 42: the camera between the character and the tank it is in.
    void CambiaVista();
    // Leaves the seat (event 106) when seated.
    void Levanta();
};

class AUUsarAsientoConductor : public AUUsarAsiento {
public:
    enum : int32_t {
        O_CONDUCE_A_PUNTO = 28,
        O_DEJA_DE_CONDUCIR = 29,
        O_EMPIEZA_TECLADO = 31,
        O_TERMINA_TECLADO = 32,
        O_CONDUCE_TECLADO = 35,
        O_SIENTATE = 38,
    };
    enum : int32_t { EV_IR_A = 7, EV_PARA = 9, EV_CONTROL_DIRECTO = 16, EV_TECLAS = 17, EV_FIN_CONTROL = 18 };
    // Event 7: the point, then a word the seat reads its fast byte from, then the run word.
    struct Destino {
        float pos[3] = {};
        int32_t rapido = 0;
        int32_t corre = 0;
    };

    bool OnEvento(const Orden& o) override;
    void Terminar(int32_t razon) override;
    int32_t GetCodigo() override { return 35; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

    uint8_t controlTeclado = 0;

protected:
    void LimpiaPropio() override { sentado = 0, controlTeclado = 0; }
    bool SerializaPropio(int grabar, StreamGrabacion* s) override;
    void Sentado() override;

private:
    bool Listo() const { return sentado && estado == SENTADO; }
};

class AUUsarAsientoArtillero : public AUUsarAsiento {
public:
    enum : int32_t { O_DISPARA_BICHO = 33, O_DISPARA_POSICION = 34, O_SIENTATE = 39, O_SAL = 40 };
    enum : int32_t { EV_APUNTA_BICHO = 10, EV_APUNTA_PUNTO = 11 };

    bool OnEvento(const Orden& o) override;
    void Terminar(int32_t razon) override;
    int32_t GetCodigo() override { return 36; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

protected:
    bool SerializaPropio(int grabar, StreamGrabacion* s) override;
    void Sentado() override;
};

class AUUsarEscotilla : public AUPuestoVehiculo {
public:
    enum : int32_t { ANDANDO = 1, SALIENDO = 2 };
    enum : int32_t { O_SAL = 41 };
    enum : int32_t { EV_SAL = 107, MSG_FUERA = 108 };

    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void Terminar(int32_t razon) override;
    bool IsInterrumpible() override { return estado != SALIENDO; }
    bool SigueTrasTeleporte() override { return estado != ANDANDO && estado != SALIENDO; }
    int32_t GetCodigo() override { return 37; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

protected:
    int32_t GetAndando() const override { return ANDANDO; }
    int32_t GetAceptado() const override { return SALIENDO; }
    int32_t GetMaxEstado() const override { return LEVANTANDO; }
    int32_t GetPeticion() const override { return EV_SAL; }
};
