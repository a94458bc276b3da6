// Slipping through a window (order 173): the walk to it, standing up, facing it and the motor's
// pass through it. The window opened for the pass is closed again on every way out.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class AUColarsePorTransfer : public AccionUsuario {
public:
    // estado: idle, walking, facing, standing up, passing, halted.
    enum : int32_t { REPOSO = 0, ANDANDO = 1, GIRANDO = 2, LEVANTANDO = 3, PASANDO = 4, PARANDO = 5 };

    ~AUColarsePorTransfer() override {
        if (cargada) Limpia();
    }
    // Also closes a window this action opened.
    void Release() override;
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    // Orders 21 and 173 while interruptible; the answer is always false (the unit keeps a 173 for
    // the current action as its own).
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado != PASANDO; }
    int32_t GetCodigo() override { return 44; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, 9 bytes (estado, escenarioVisto, ventanaAbierta) and the window by name. A
    // window that names nothing or a state outside 0-5 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    int32_t escenarioVisto = -1;
    uint8_t ventanaAbierta = 0;
    Bicho* ventana = nullptr;

private:
    void Limpia();
    void CierraVentana();
};
