// Stuns a character (order 213) with a punch, a push or a bottle broken on it, as the action's
// definition says: the approach, the turn, the blow animation by posture, the noise and the stun.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AUAtontar : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, APROXIMANDO = 1, GIRANDO = 2, GOLPEANDO = 3, PARANDO = 4 };
    static constexpr int32_t kEventoAturdido = 146;

    // Reads the boolean settings "EMPUJA" and "USANDO_BOTELLAS" of the definition.
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    // The blow animation cannot be cut by another order.
    bool IsInterrumpible() override { return estado != GOLPEANDO; }
    int32_t GetCodigo() override { return 56; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, blow, victim by name, item type and the three flags. A missing
    // victim or a state outside 0-4 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The blow animation for the postures now: pushing or punching, standing or crouched, on a
    // victim standing or lying or crouched.
    int32_t GetAnimacion() const;

    int32_t estado = REPOSO;
    uint8_t golpeDado = 0;
    uint8_t empuja = 0;
    uint8_t enCurso = 0;
    uint8_t usandoBotellas = 0;
    int32_t tipoObjeto = 0;

private:
    void Limpia() override;
    void Inicia(const Orden& o);
    // Holds the item the blow needs (a drugged bottle serves for a bottle, and is then the one).
    bool TieneObjeto();
    // The noise, the stun and, with bottles, the bottle used up.
    void Golpea();
    void CierraGolpe();
};
