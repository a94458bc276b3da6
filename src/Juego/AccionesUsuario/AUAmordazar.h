// Ties and gags a stunned character (order 246): the approach, the turn and the gag animation.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AUAmordazar : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, APROXIMANDO = 1, GIRANDO = 2, AMORDAZANDO = 3 };
    static constexpr int32_t kEventoAmordazado = 147;

    static int32_t IdAnim();

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 72; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, the accepted flag and the victim by name. A missing victim or a
    // state outside 0-3 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    uint8_t enCurso = 0;

private:
    void Limpia() override;
    void Inicia(const Orden& o);
    bool VictimaAturdida() const;
};
