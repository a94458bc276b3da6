// Jumping out through a window (orders 307-312): the walk to it, standing up and facing it, and the
// exit the character knows and the window offers (impulse jump, hook rope, hung ladder, cable,
// facade, gutter); from the gutter the character lets go (132) or climbs in through a passage (133).
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class AUSaltarPorTransfer : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        ANDANDO = 1,
        GIRANDO = 2,
        LEVANTANDO = 3,
        EN_SALIDA = 4,
        COLGADO = 5,
        SOLTANDO = 6,
        CON_IMPULSO = 7,
        ENTRANDO = 8,
        PARANDO = 9,
    };
    // The size of the plain block after the window's name.
    static constexpr int32_t kBytesPlanos = 13;

    ~AUSaltarPorTransfer() override {
        if (cargada) Limpia();
    }
    void Release() override {
        ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    // Orders 21, 132, 133 and 307-312; 131 is not taken.
    bool OnEvento(const Orden& o) override;
    // A hit lets go of the gutter, then the base handles it.
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado < EN_SALIDA || estado > SOLTANDO; }
    int32_t GetCodigo() override { return 30; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the window by name and 13 bytes: escenarioVisto, marca, the seven
    // options and conImpulso. A window that names nothing or a state outside 0-9 fails the load (1)
    // and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    Bicho* ventana = nullptr;
    int32_t escenarioVisto = -1;
    uint8_t marca = 0;
    uint8_t fachada = 0, canalon = 0, calle = 0, cable = 0, escala = 0, gancho = 0, impulso = 0;
    uint8_t conImpulso = 0;

private:
    void Limpia();
    void Empieza(const Orden& o);
    void Salta();
};
