// Proximity questions an entity asks of its sector's character grid.
#pragma once

class Bicho;

// Whether another entity of the same current side stands less than 100 units away (horizontally),
// among the characters the world entered in the grid this tick. False for an entity out of action
// or on no floor.
bool MarcaBichosCerca(Bicho* b);
