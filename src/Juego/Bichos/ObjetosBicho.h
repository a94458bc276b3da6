// Item questions on entities: stack counts, ammunition, and the rules by which two items of the
// same kind merge into one stack. A null entity gives false, 0 or null.
#pragma once

#include <cstdint>

class Bicho;

// The weapon type number of a weapon's entity type (pistol 1 ... catapult 8); 0 for others.
int32_t GetIndiceArmaDeTipo(uint32_t tipo);
bool EsArma(uint32_t tipo);

int32_t GetCantidadObjeto(const Bicho* b);
int32_t GetMunicionObjeto(const Bicho* b);
int32_t GetMunicion(const Bicho* b);
bool EsArmaConMunicion(const Bicho* b);
bool EsTipo80Sub4(const Bicho* b);
bool EsObjetoApilable(const Bicho* b);
bool IsDivisible(const Bicho* b);
// Whether the item may be taken out of its container, by the container's state and side.
bool IsCogibleDeContenedor(const Bicho* o);
// Whether "otro" can be merged into "b".
bool PuedeJuntarObjetos(const Bicho* b, const Bicho* otro);
bool PuedenJuntarse(const Bicho* b, const Bicho* otro);
// The first held entity of the holder (hidden ones included), other than the item, that is a
// weapon of its type with limited ammunition while the item has limited ammunition too.
Bicho* FindObjetoJuntable(const Bicho* portador, const Bicho* b);
void JuntaCargadores(Bicho* cargador, Bicho* otro);
void AddMunicionDeCargador(Bicho* arma, const Bicho* cargador);
