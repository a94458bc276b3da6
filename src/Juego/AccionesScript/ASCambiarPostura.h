// The scripted step that changes a crowd person's logical posture by order (23-25, 144-148).
#pragma once

#include "Juego/AccionesScript/AccionScript.h"

class ASCambiarPostura : public AccionScript {
public:
    ~ASCambiarPostura() override {
        LimpiaPropios();
        DestroyBase();
    }
    int Init(NodoMsb* nodo) override;
    void Libera() override;
    void UpdateActiva() override;
    // In the change every posture order is taken and ignored.
    bool ProcesaOrden(const Orden& o) override;
    void Ejecuta(const Orden& o) override { ProcesaOrden(o); }
    // A change under way is stopped and the posture put at once.
    void Terminar(int32_t razon) override;
    bool IsEjecutando() override { return estado != 0; }
    bool IsInterrumpiblePorGoTo() override { return true; }
    int32_t GetTipo() override { return 4; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

    // 0 idle, 1 changing.
    int32_t estado = 0;
    int32_t postura = 0;

protected:
    void LimpiaPropios() override { estado = postura = 0; }
    int SerializaPropios(int grabar, StreamGrabacion* s) override;
};
