// Drugs a bottle, dog food or an undrugged box of bottles with the narcotics carried: on an
// object in the world by walking up and working crouched (order 298), or on two backpack items at
// once (order 299). Each use takes one dose; the last one drops the narcotics.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>
#include <utility>

class AUNarcotizar : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, APROXIMANDO = 1, GIRANDO = 2, AGACHANDOSE = 3, TRABAJANDO = 4, LEVANTANDOSE = 5 };
    // Sent to the object: it is drugged now.
    static constexpr int32_t kEventoNarcotizado = 242;

    enum : int32_t { ANIM_AGACHARSE, ANIM_TRABAJO, ANIM_LEVANTARSE };
    static int32_t IdAnim(int32_t cual);

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 87; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, object by name and the applied flag. A missing object or a state
    // outside 0-5 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The object being drugged, held as the target.
    Bicho* GetObjetivo() const { return GetVictima(); }
    // The object exists, the character carries narcotics, and it is a bottle, dog food or a box of
    // bottles not drugged yet.
    bool IsObjetivoValido(const Bicho* o) const;
    // One dose of the narcotics on the object: event 242, the box byte, the spent item dropped.
    void Narcotiza(Bicho* narcoticos, Bicho* o);

    int32_t estado = REPOSO;
    uint8_t golpeDado = 0;

private:
    void Limpia() override;
    void Inicia(const Orden& o);
    void UsaInventario(const Orden& o);
    // Applies the narcotic to the object when still valid; false (and the action ended) when not.
    bool AplicaOTermina();
};
