// Small stateless helpers over entities shared by the user actions, behaviours and interface.
#pragma once

#include <cstdint>

class Bicho;

// The life icon level of a character: 0 healthy or without a record (and out of action on a
// harder difficulty), 1 and 2 for an empty first or second gauge, else 0, 3 or 4 by thirds of
// the life points.
int32_t GetNivelVida(const Bicho* b);

// The first visible held item of the type; when found, its follow-the-holder byte and its entry's
// in-hand mark take the value. Null for no holder, no contents or no such item.
Bicho* FindContenidoMarca(Bicho* contenedor, uint32_t tipo, uint8_t sigue);
// When the holder's contents list the item, its follow-the-holder byte and its entry's in-hand
// mark take the value.
void MarcaContenido(Bicho* contenedor, Bicho* objeto, uint8_t sigue);
// A used-up or absorbed object leaves its holder hidden and the world disposes of it.
void RetiraGastado(Bicho* objeto);
// The first held costume whose type data's first two words are the two keys, in contents order;
// null when none.
Bicho* FindTrajeClave(const Bicho* b, int32_t clave1, int32_t clave2);

// Entries of fifteen words, the eighth holding the object: the first entry of the object, or
// null.
constexpr int32_t kPalabrasEntradaObjeto = 15;
constexpr int32_t kPalabraObjeto = 7;
int32_t* FindEntradaPorObjeto(int32_t* entradas, uint16_t num, int32_t objeto);

// The scenario index kept by a window's or a door's passage record; -1 for anything else.
int32_t GetValorAcceso(const Bicho* b);
// A window's best angle, when it has one, goes to out; the answer is always false.
bool GetParamVentana(const Bicho* ventana, uint32_t* angulo);
// A door's best angle, when it has one, goes to out and the answer is true.
bool GetParamPuerta(const Bicho* puerta, uint32_t* angulo);

// Hangs the entity's dummy at a window (its passage record set up): the dummy stands in the
// window's view and joins the world's active dummies; a soldier is marked as leaning out. 0 on
// success, 1 when the entity, its dummy, the window or its record is missing.
int AttachDummy(Bicho* b, Bicho* ventana);
// Hides the dummy and takes it out of the world's active dummies.
void DetachDummy(Bicho* b);
// The same pair for a dummy standing at the reference point, polygon and angle of a door's or a
// window's passage record.
int AttachDummy2(Bicho* b, Bicho* objeto);
void DetachDummy2(Bicho* b);

// Turns the entity's motor towards the target; the motor's answer (0 without a motor).
int OrientaMotorHacia(Bicho* b, const Bicho* objetivo);

// The heading of the entity that stands for a window's other side, or of a door's linked entity;
// 0 without one.
void GetAnguloVista(uint32_t* angulo, const Bicho* b);
void GetAnguloVista2(uint32_t* angulo, const Bicho* b);
// Whether a lies in the front half of b, each seen at its own position when they share a
// scenario, or through the dummy that stands in the other's scenario.
bool TestPosicionVision(const Bicho* a, const Bicho* b);

// Sorts fixed-size records in place by an unsigned byte key (selection sort: among equal keys
// the earliest is taken first).
void OrdenaPorByte(void* registros, int32_t tamano, int32_t num, int32_t offsetClave, bool ascendente);
