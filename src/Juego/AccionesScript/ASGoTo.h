// The scripted steps that walk a crowd person to a point: the plain walk (20, stopped by 21) and
// the guide's walk, which also tells a guided person to follow (160) or stay (161).
#pragma once

#include "Juego/AccionesScript/AccionScript.h"

class ASGoTo : public AccionScriptEstado {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 2, PARANDO = 3 };

    int Init(NodoMsb* nodo) override;
    void UpdateActiva() override;
    bool ProcesaOrden(const Orden& o) override;
    void Terminar(int32_t razon) override;
    int32_t GetTipo() override { return 1; }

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
