// Diving: under from the surface, up again, to a point or through an underwater passage, steered
// from the keyboard, and the peek at the surface from below.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AUBucear : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        SUMERGIR = 1,
        A_PUNTO = 2,
        TECLADO = 4,
        A_PASO = 5,
        EMERGIENDO = 6,
        ASOMANDO = 7,
    };
    enum : int32_t {
        V_SUMERGETE = 84,
        V_EMERGE = 85,
        V_BUCEA_A_PUNTO = 86,
        V_EMERGE_A_ORILLA_EN_PUNTO = 87,
        V_PARA_BUCEAR = 88,
        V_BUCEA_SEGUN_TECLADO = 89,
        V_USA_TRANSFER_SUMERGIDO = 90,
        V_ASOMA_BUCEANDO = 305,
        V_DESASOMA_BUCEANDO = 306,
    };
    // Dives on the next tick.
    static constexpr int32_t kMensajeSumergir = 216;
    // A point to dive to is taken this far above its floor.
    static constexpr float kAlturaBuceo = 20.0f;

    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void IniciaPorMensaje(int32_t codigo, intptr_t parametro) override { OnMensaje(codigo, parametro); }
    // Keeps the dive and surface scenarios, the peek and its surface point.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 18; }
    // The diving bit always; the dive bit at the surface and the surfacing bit below when the
    // motor finds where to go; the peek's mark.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, 16 bytes (state, three working words), a working reference, 10 bytes (dive
    // and surface scenarios, peeking, skip tick), the passage and the surface point. A state out
    // of range, a missing entity or polygon fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The dive scenario of the character's polygon and the entry point there; -1 when none or
    // the motor finds no water at it.
    int32_t DestinoBuceo(float punto[3]) const;
    // The surface scenario above the character's and whether the motor finds where to come up.
    int32_t DestinoSalida() const;
    bool PuedeEmerger(int32_t escenario) const;

    int32_t estado = REPOSO;
    int32_t escenarioBuceo = -1;
    int32_t escenarioSuperficie = -1;
    uint8_t asomado = 0;
    uint8_t saltaTick = 0;
    Bicho* paso = nullptr;
    PosMundo puntoSuperficie;
    int32_t trabajo[3] = {};
    Bicho* refTrabajo = nullptr;

private:
    void Limpia();
    void Sumergete();
    void Emerge();
    void BuceaAPunto(const Orden& o);
    void SegunTeclado(const Orden& o);
    void UsaTransferSumergido(const Orden& o);
    void Asoma();
    void Desasoma();
    void FinAsomar();
};
