// Frees a captive of the crowd (order 273): the approach, the turn, event 205 and "LIBERAR".
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AULiberarChusma : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, APROXIMANDO = 1, GIRANDO = 2, LIBERANDO = 3 };
    // Sent to the captive: it is being freed.
    static constexpr int32_t kEventoLiberado = 205;
    // flagsControl of a captive that can be freed.
    static constexpr uint32_t kLiberable = 0x100;

    static int32_t IdAnim();

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 79; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state and the captive by name. A missing captive or a state outside
    // 0-3 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;

private:
    void Limpia() override;
    void Inicia(const Orden& o);
    bool Liberable() const;
};
