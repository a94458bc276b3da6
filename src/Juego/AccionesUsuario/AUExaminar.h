// Examines a character or a switch (orders 95, 96): the walk to it, then a switch's camera view or
// the inventory view of both characters, which a network game may first ask the other player for.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AUExaminar : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, VIENDO_INTERRUPTOR = 2, EXAMINANDO = 3 };
    static constexpr int32_t kCodigo = 22;
    enum : int32_t {
        V_EXAMINA_BICHO = 95,
        V_EXAMINA_INTERRUPTOR = 96,
        V_DEJA_DE_EXAMINAR = 97,
        V_ABRE_INVENTARIO = 343,
        V_CONFIRMA_PETICION_INTERCAMBIO = 348,
        V_CANCELA_PETICION_INTERCAMBIO = 349,
        V_CANCELA_PROPUESTA_INTERCAMBIO = 350,
    };
    // flagsEstado: being examined, or locked for an examination.
    static constexpr uint32_t kExaminado = 0x2000000;
    // The drama manager's kind of a camera shot.
    static constexpr int32_t kDramaCamara = 8;

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    // The base gesture; the backpack mode bit when the examiner has contents and a grid.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the target, the switch byte and the event id (the window bytes
    // are not saved). A missing target or a state out of range fails the load (1).
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // Marked 0x10 or 0x20 in flagsControl, neither it nor the examiner being examined, not towed.
    bool IsObjetivoValido(const Bicho* b) const;

    int32_t estado = REPOSO;
    uint8_t esInterruptor = 0;
    int32_t idEvento = -1;
    uint8_t peticionAbierta = 0;
    uint8_t propuestaAbierta = 0;

private:
    void Limpia() override;
    void Empieza(const Orden& o, bool interruptor);
    void Llega();
    void Examina();
    void Confirma();
    void LiberaObjetivo();
    void CierraVentanas();
    void QuitaEvento();
};
