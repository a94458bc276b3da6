// The scripted steps that take a crowd person up to an entity: using a radio (221), getting into a
// vehicle (27) and acting on one of the listed entities (341).
#pragma once

#include "Juego/AccionesScript/AccionScript.h"

#include <string>
#include <vector>

class ASUsarRadio : public AccionScriptEstado {
public:
    enum : int32_t { REPOSO = 0, ACERCANDO = 1, GIRANDO = 2, PARANDO = 3 };
    int Init(NodoMsb* nodo) override;
    void UpdateActiva() override;
    bool ProcesaOrden(const Orden& o) override;
    void Terminar(int32_t razon) override;
    int32_t GetTipo() override { return 6; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

    Bicho* radio = nullptr;

protected:
    void LimpiaPropios() override {
        estado = REPOSO;
        radio = nullptr;
    }
    int SerializaPropios(int grabar, StreamGrabacion* s) override;
    // Message 46 to the radio; the step ends.
    void Usa();
};

class ASEntrarEnVehiculo : public AccionScriptEstado {
public:
    enum : int32_t { REPOSO = 0, ACERCANDO = 1, LEVANTANDO = 2, DENTRO = 3 };
    int Init(NodoMsb* nodo) override;
    void UpdateActiva() override;
    bool ProcesaOrden(const Orden& o) override;
    void Terminar(int32_t razon) override;
    int32_t GetTipo() override { return 8; }

    Bicho* vehiculo = nullptr;

protected:
    void LimpiaPropios() override {
        estado = REPOSO;
        vehiculo = nullptr;
    }
    int SerializaPropios(int grabar, StreamGrabacion* s) override;
    // Asks the owner's interaction to get in; inside, the walk stops.
    void IntentaEntrar();
};

class ASActuarSobre : public AccionScriptEstado {
public:
    enum : int32_t { REPOSO = 0, ACERCANDO = 1 };
    static constexpr int32_t kLargoToken = 32;
    // The most targets a load takes.
    static constexpr int32_t kMaxObjetivos = 4096;
    // Reads TOKENS_ACTUA_SOBRE (each kept to 31 characters).
    int Init(NodoMsb* nodo) override;
    // Resolves every token to its entity once; a token that names none is dropped.
    void Update() override;
    void UpdateActiva() override;
    bool ProcesaOrden(const Orden& o) override;
    void Terminar(int32_t razon) override;
    int32_t GetTipo() override { return 9; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

    Bicho* objetivo = nullptr;
    std::vector<std::string> tokens;
    std::vector<Bicho*> objetivos;

protected:
    void LimpiaPropios() override {
        estado = REPOSO;
        objetivo = nullptr;
    }
    // The state, the current target, then the target list (the tokens are not saved).
    int SerializaPropios(int grabar, StreamGrabacion* s) override;
};
