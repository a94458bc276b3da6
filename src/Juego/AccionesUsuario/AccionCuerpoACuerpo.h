// What the actions that work on another character or object at arm's length share: the target
// held by a safe reference, the approach to it, the turn to face it, holding and letting it go, the
// impact sent to it, the blow animation chosen by who is on the ground, the start of each tick,
// the unit's part of the end and the saved block's frame.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>

class AccionCuerpoACuerpo : public AccionUsuario {
public:
    ~AccionCuerpoACuerpo() override { RefSegura::Reset(&victima); }
    void Release() override {
        if (cargada) ReleaseB();
    }
    // Clears the fields, then the base Init.
    int Init(NodoMsb* definicion) override {
        Limpia();
        return AccionUsuario::Init(definicion);
    }

    Bicho* GetVictima() const { return static_cast<Bicho*>(victima.objetivo); }

    // Events sent to the victim: held, let go, a blow's impact.
    static constexpr int32_t kEventoAtacado = 98;
    static constexpr int32_t kEventoSoltado = 99;
    static constexpr int32_t kEventoImpacto = 5;
    // The order that stops the going; the pedestrian state of a crouched character.
    static constexpr int32_t kOrdenDejaDeIr = 21;
    static constexpr uint32_t kEstadoAgachado = 11;
    // Bit 0x80000 of flagsVisibilidad: stunned.
    static constexpr uint32_t kVisAturdido = 0x80000;

    // The binary angle (2^31 per half turn) of the vector.
    static uint32_t AnguloBinario(float dx, float dy);
    // Exists and is not dead (bit 0x01 of flagsEstado).
    static bool VictimaValida(const Bicho* v);
    // One of the four blow animations: standing or on the ground, on a victim standing or down.
    // The ids are standing, victim down, on the ground, both on the ground.
    // Byte i of the entity's type data (its words little-endian); 0 without type data.
    static uint8_t ByteDatosTipo(const Bicho* b, int32_t i);
    static int32_t AnimPorPosturas(const int32_t (&ids)[4], bool atacanteEnSuelo, bool victimaEnSuelo);

    RefSegura victima;

protected:
    // Clears the action's own fields (the victim and whatever the class adds).
    virtual void Limpia() { SetVictima(nullptr); }
    void SetVictima(Bicho* v);
    // The start of a tick: the hit mark lowered; false while idle, and when the owner is gone (the
    // action then ended).
    bool PasoActivo(bool activa);
    // The unit's state of the movement; 0 without a unit.
    int32_t EstadoMovimiento() const;
    bool AnimandoUnidad() const;
    // The unit's part of the end: the animation stopped when asked, the action-in-progress byte
    // cleared (kept while crouched) and the movement stopped.
    void ParaUnidad(bool paraAnim);
    // The turn done: the event (parameter 0) to the target and the unit's animation started.
    void AvisaYAnima(int32_t evento, int32_t animacion);
    // When the unit's animation no longer plays: the target marked (kind 4) and the action ended
    // (reason 4).
    void TerminaAlAcabarAnim();
    // The unit's turn order toward the entity's position; 0 when taken.
    int GirarHaciaPosDe(const Bicho* b);
    // The unit's go-to-character order toward the victim; 0 when taken.
    int IrAVictima(bool corriendo, int32_t postura, int32_t aproximacion);
    // The unit's turn order toward the victim; 0 when taken.
    int GirarHaciaVictima();
    // The pedestrian motor's contact flag of victim and attacker.
    void SetContacto(int32_t valor);
    // Event 98 and the contact flags off / event 99 and the contact flags back on.
    void SujetaVictima();
    void SueltaVictima();
    // The impact of the template from the attacker's position, as event 5 to the victim.
    void EnviaImpacto(int32_t plantilla);
    // The animation player moves the victim's model with the attacker's, or no longer does.
    void EnlazaAnim(Bicho* v);
    // The victim by name after the state; on a load the reference is taken only when it names a
    // character. 1 on a missing one or a short stream.
    int SerializaVictima(int grabar, StreamGrabacion* s);
    // The frame of the saved block: cleared before a load, the base fields, then, when loaded, the
    // class's fields, which "campos" saves or loads, answering 0, or 1 on a bad field (a missing
    // reference, a state out of range). A bad field or a short stream fails the load (1) and
    // releases the action.
    template <class F> int SerializaCampos(int grabar, StreamGrabacion* s, F campos) {
        if (!s) return 1;
        if (!grabar) Limpia();
        if (!SerializaBase(grabar, s)) return 1;
        if (!cargada) return 0;
        if (campos() == 0 && !s->HayError()) return 0;
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
};

// A blow's impact on the victim (event 5): the order template, the attacker and its position.
void EnviaImpactoCuerpo(Bicho* atacante, Bicho* victima, int32_t plantilla);
