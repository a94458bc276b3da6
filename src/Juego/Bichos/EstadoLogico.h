// The logical posture state of a person (upright, kneeling, lying, at a window, behind a
// parapet...): the record an entity owns when its description holds GEL, and the state table with
// its heights, motor states, window test, shooting, wounded, death and still animations.
//
// How the movement manager changes a posture (the contract this record is built for):
//  1. a request (s, o) releases a window in use when s is not 3, 4, 9, 10 or 11; takes a free
//     window entity o when none is in use and s is one of those (an occupied one fails); ends at
//     once when (s, o) is the current pair; else SetPendiente (s, o) and asks the motor for owner
//     state GetPostura (s) toward o;
//  2. once a tick while the owner's change-pending byte is set: the motor done gives
//     ClearVentana on the owner when the current state is 10, AplicaPendiente, and SetVentana
//     with the current object when the new state is 10; the motor failed gives GuardaActual;
//  3. direct changes use SetEstado: an owner on foot (owner state 1) in a state other than 0
//     goes to 0; an owner in owner state 11 goes to 5 unless it is in 2 or 5.
#pragma once

#include "Juego/Bichos/NombresEstadoLogico.h"

#include <cstdint>

class Bicho;
class DatosEspecificos;
class NodoMsb;
class StreamGrabacion;

// The states by number.
enum : int32_t {
    EL_NORMAL = 0,
    EL_ARRODILLADO = 1,
    EL_TUMBADO = 2,
    EL_VENTANA_ABAJO = 3,
    EL_VENTANA_LATERAL = 4,
    EL_AGACHADO = 5,
    EL_PARAPETADO_ABAJO = 6,
    EL_PARAPETADO_LATERAL = 7,
    EL_PARAPETADO_DE_PIE = 8,
    EL_MEDIA_ALTURA = 9,
    EL_VIGILANDO_VENTANA = 10,
    EL_BUSCANDO_EN_VENTANA = 11,
};
// Weapon kinds that select a row of the shooting tables.
constexpr int32_t kNumTiposArmaEstado = 21;
// The owner's low-posture bit of flagsEstado.
constexpr uint32_t kFlagPosturaBaja = 0x80;

// The height a state gives to the table's users (35 for MEDIA_ALTURA); -1 outside 0..11.
float GetAlturaEstado(int32_t estado);
// The same as IsEstadoVentana.
inline bool IsEstadoLogicoVentana(int32_t estado) { return IsEstadoVentana(estado); }

class EstadoLogico {
public:
    // Valid, no owner, both states 0, no objects; the node is not read. 0.
    int Init(const NodoMsb* nodo);
    void SetBicho(Bicho* b) { dueno = b; }
    void Release() { valido = 0; }
    // Owner, both states and both objects to zero.
    void Clear();

    // The pending pair and the owner's change-pending byte.
    void SetPendiente(int32_t estado, Bicho* objeto);
    // The pending pair becomes current (the low-flag rule applies); the change-pending byte clears.
    void AplicaPendiente();
    // A failed change: the current pair becomes pending again, the low-flag rule applies once
    // more and the change-pending byte clears.
    void GuardaActual();
    // SetPendiente and AplicaPendiente in one step; the owner.
    Bicho* SetEstado(int32_t estado, Bicho* objeto);

    bool IsEnVentana() const { return IsEstadoVentana(actual); }
    // In a window state, the current object's type data (the window's record); else null.
    DatosEspecificos* GetObjetoVentana() const;
    // The body height of the current state; outside 0..11, or with the owner in water (owner
    // state 6), the height of the owner's collision volume.
    float GetAltura() const;
    float GetAltura2() const { return GetAltura(); }
    float GetAltura3() const { return GetAltura(); }
    // The draw or aim, fire and holster animations of the current state for the weapon kind; -1
    // outside the table.
    int32_t GetDato() const;
    int32_t GetDato3() const;
    int32_t GetDato2() const;
    // The same from the window shooting tables, for the window states only.
    int32_t GetAnimacion() const;
    int32_t GetAnimacion3() const;
    int32_t GetAnimacion2() const;
    // The wounded and the death animation, cycling through the state's list by the frame stamp
    // and preferring one the owner's animation set holds.
    int32_t GetAnimCiclo1() const;
    int32_t GetAnimCiclo2() const;
    // The still animation paired with a death animation; -1 when it has none.
    static int32_t GetDatoClave(int32_t animacion);
    // The owner state the motor takes on for a state; 44 outside 0..11.
    static int32_t GetPostura(int32_t estado);
    // Turns the owner's selection zone into a ground patch.
    void SetZonaCharco();

    // Valid byte; owner; current, pending state and weapon kind; current and pending object. A
    // load clears the record first; a failed reference fails it and leaves it not valid.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t valido = 0;
    Bicho* dueno = nullptr;
    int32_t actual = EL_NORMAL;
    int32_t pendiente = EL_NORMAL;
    Bicho* objetoActual = nullptr;
    Bicho* objetoPendiente = nullptr;
    int32_t tipoArma = 0;

private:
    void AplicaFlagBajo() const;
    int32_t AnimDisparo(int columna) const;
    int32_t AnimVentana(int columna) const;
    int32_t AnimCiclo(bool muerte) const;
};
