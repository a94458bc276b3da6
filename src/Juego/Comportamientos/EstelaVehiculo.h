// The wake a boat or an amphibious tank leaves on the water: a particle per wake point, emitted
// while the hull moves or turns fast enough.
#pragma once

#include "Juego/Animacion/EmisorParticulas.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;

// The emitter's area: a quadrilateral in the hull frame, x and y of each corner.
using AreaEstela = float[4][2];

// Gives the emitter the area, 1 high, as its volume; the emitter keeps none when its vertices
// cannot be had.
void VolumenEstelaVehiculo(EmisorParticulas& e, const AreaEstela& area);
// One tick of the wake. The point lists hold each side's forward points, then as many backward
// points (three floats each, hull frame); a new emitter takes the area, 1 high, as its volume. With
// emite clear, or without speed or turn, the wake is switched off and dies out; an emitter left in
// another scenario, or finished, is deleted.
void PasoEstelaVehiculo(Bicho* b, std::unique_ptr<EmisorParticulas>& estela, uint8_t& atras,
                        const std::vector<float>& puntosIzq, const std::vector<float>& puntosDer,
                        const AreaEstela& area, bool emite);
// Whether the wake is over: no emitter, or one that has finished.
inline bool IsEstelaAcabada(const std::unique_ptr<EmisorParticulas>& estela) { return !estela || estela->IsAcabado(); }
