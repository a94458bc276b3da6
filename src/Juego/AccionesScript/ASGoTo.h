// The scripted steps that walk a crowd person to a point: the plain walk (20, stopped by 21) and
// the guide's walk, which also tells a guided person to follow (160) or stay (161).
#pragma once

#include "Juego/AccionesScript/AccionScript.h"

class ASGoTo : public AccionScript {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 2, PARANDO = 3 };

    ~ASGoTo() override {
        LimpiaPropios();
        DestroyBase();
    }
    int Init(NodoMsb* nodo) override;
    void UpdateActiva() override;
    bool ProcesaOrden(const Orden& o) override;
    void Ejecuta(const Orden& o) override { ProcesaOrden(o); }
    void Terminar(int32_t razon) override;
    bool IsEjecutando() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetTipo() override { return 1; }

    int32_t estado = REPOSO;

protected:
    void LimpiaPropios() override { estado = REPOSO; }
    // "ACSC", the state, "ACSC".
    int SerializaPropios(int grabar, StreamGrabacion* s) override;
    // Order 20: walks to the order's point made admissible for the owner.
    void Anda(const Orden& o, bool informa);
};

class ASGuia : public ASGoTo {
public:
    void UpdateActiva() override;
    bool ProcesaOrden(const Orden& o) override;
    bool PermiteTeleporta() override { return true; }
    int32_t GetTipo() override { return 5; }
};
