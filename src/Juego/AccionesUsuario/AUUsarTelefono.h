// Using objects of the world. AUUsarTelefono walks to a telephone (order 302), stands up, turns to
// it, picks up and calls, and always hangs up with its animation before it is free. AUUsarRadio
// walks to a radio (order 221), turns to it and uses it (event 46). AUUsarComidaPeces throws one
// portion of fish food to a shoal (order 228).
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AUUsarTelefono : public AccionCuerpoACuerpo {
public:
    enum : int32_t {
        REPOSO = 0,
        ANDANDO = 1,
        LEVANTANDOSE = 2,
        GIRANDO = 3,
        DESCOLGANDO = 4,
        HABLANDO = 5,
        COLGANDO = 6,
        PARANDO = 7,
    };
    static constexpr int32_t kCodigo = 89;
    static constexpr int32_t V_USA_TELEFONO = 302, V_CUELGA_TELEFONO = 303;
    static constexpr int32_t kEventoLlamar = 236, kEventoColgar = 237;
    // The telephone's message when the call is over.
    static constexpr int32_t kMensajeFinLlamada = 240;
    static constexpr int32_t kDramaCamara = 8;

    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Outside the walk and the hang-up, the hang-up animation plays first and the action ends
    // with it.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the telephone, the flag and the event id. A missing telephone
    // or a state out of range fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // Usable, publishing its record and not busy.
    static bool IsLibre(const Bicho* telefono);

    int32_t estado = REPOSO;
    uint8_t puedoMandarAPunto = 0;
    int32_t idEvento = -1;

private:
    void Limpia() override;
    void Empieza(Bicho* telefono, bool corriendo);
    void Habla();
};

class AUUsarRadio : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, GIRANDO = 2, PARANDO = 3 };
    static constexpr int32_t kCodigo = 60;
    static constexpr int32_t V_USA_RADIO = 221;
    static constexpr int32_t kEventoUsar = 46;
    static constexpr float kGradosDeFrente = 5.0f;

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state and the radio; a missing radio or a state out of range fails the
    // load (1).
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;

private:
    void Limpia() override;
};

class AUUsarComidaPeces : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, ECHANDO = 1 };
    static constexpr int32_t kCodigo = 65;
    static constexpr int32_t V_USARCOMIDAPECES = 228;
    static constexpr uint32_t kTipoComida = 60;
    static constexpr int32_t kEventoRacion = 166, kEventoAlimentado = 162;

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado != ECHANDO; }
    int32_t GetCodigo() override { return kCodigo; }
    // The fish-food bit while it is held; no portrait gesture.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state and the shoal; a missing shoal or a state out of range fails the
    // load (1).
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The portions left in the held fish food; 0 without it.
    int32_t GetRaciones() const;

    int32_t estado = REPOSO;

private:
    void Limpia() override;
    void Usa();
};
