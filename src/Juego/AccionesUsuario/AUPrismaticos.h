// Looks at a window, a soldier or a patroller through the binoculars (order 171): the turn, taking
// them out, the camera event and the turn that follows the target while it stays in sight, then
// putting them away after 8 ticks out of sight or on order 172.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AUPrismaticos : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, GIRANDO = 1, SACANDO = 2, GUARDANDO = 3, MIRANDO = 4 };
    static constexpr int32_t kCodigo = 45;
    static constexpr int32_t kOrdenMirar = 171, kOrdenGuardar = 172;
    static constexpr uint32_t kTipoPrismaticos = 42;
    // 5 degrees as a binary angle; the pedestrian state that skips the turn.
    static constexpr uint32_t kAnguloMirar = 59652323;
    static constexpr uint32_t kEstadoSinGiro = 20;
    static constexpr int32_t kTicksGracia = 8;
    // The drama manager's kinds: a window, a character, a character at a passage.
    static constexpr int32_t kDramaVentana = 1, kDramaBicho = 6, kDramaBichoAcceso = 7;

    ~AUPrismaticos() override;
    void Release() override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    // The binoculars bit while held and the window looked at while the camera event runs; no
    // portrait gesture.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the target, the look position, the event byte, the grace ticks,
    // the passage byte, the event id and the passage. A missing reference or a state out of range
    // fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    Bicho* GetAcceso() const { return static_cast<Bicho*>(acceso.objetivo); }

    int32_t estado = REPOSO;
    PosMundo posMirada;
    uint8_t eventoActivo = 0;
    int32_t perdidoVista = 0;
    uint8_t enAcceso = 0;
    RefSegura acceso;
    int32_t idEvento = -1;

private:
    void Limpia() override;
    void SetAcceso(Bicho* a);
    void Empieza(Bicho* objetivo);
    void EventoCamara();
    void QuitaEvento();
    void Guarda();
    void Mira();
    // The point the target is watched at: the passage's view point or its raised position; false
    // when it no longer uses the passage it was seen at.
    bool PuntoMirada(float punto[3]) const;
    int32_t Anim(int32_t normal, int32_t enTierra) const;
};
