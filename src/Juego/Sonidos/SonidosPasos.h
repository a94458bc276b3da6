// Footstep sounds of the ground kinds: loaded with the mission, played by the animators' step marks.
#pragma once

#include <cstdint>

class PoligonoSuelo;
class StreamGrabacion;

// The footstep settings of the mission loaded: set by CargaSonidosPasos, cleared when the game
// screen starts a mission load, so a failed load leaves them unset.
struct SonidosPasos {
    static void Clear();
    static bool IsCargados();
};

// Seeds the footstep generator from its fixed name and preloads every footstep sound; 0.
int CargaSonidosPasos();
// One footstep of the polygon's terrain kind at the position, chosen by the footstep generator;
// segunda picks the table's second copy. Nothing without a position or polygon.
void ReproduceSonidoPasos(const float pos[3], PoligonoSuelo* poligono, uint8_t segunda, float volumen);
// Footsteps asked for since the start, and the sound code of the last one played (0 before any).
int32_t GetNumPasosPedidos();
int32_t GetUltimoSonidoPasos();
// The four sound codes of a terrain kind (0..15); false for another kind.
bool GetSonidosPasos(int32_t terreno, int32_t (&codigos)[4]);
// The footstep generator's state, which a saved game keeps so that a loaded run steps as the
// unbroken one; 0 on success.
int SerializaSonidosPasos(int grabar, StreamGrabacion* s);
