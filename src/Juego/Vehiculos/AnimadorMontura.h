// The seat animation manager: puts the characters seated on a piece of furniture at their places
// and links their animators to the seat's model.
#pragma once

#include <cstdint>

class Bicho;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;
struct AvisoSubida;

class AnimadorMontura {
public:
    // SIN_ANIMADOR and FLOTANTE; 1 without a node.
    int Init(const NodoMsb* nodo);
    void Release();
    // Keeps the entity when SIN_ANIMADOR is set or the entity has an animator; 1 otherwise.
    int SetBicho(Bicho* b);
    void ClearBicho() { dueno = nullptr; }
    bool IsListo() const { return true; }
    // Every seated occupant at its place position, floor polygon and heading.
    void Update();
    // The character becomes visible, takes the place, stands at it and sees and hears; it stays
    // out of the world's collision list only.
    void Sienta(const AvisoSubida* aviso);
    // The character leaves the place: shown as the place draws its sitter, stopped, put at the
    // place's outside point and back out of the lists it left on entering; vision and hearing go
    // off unless mantieneSentidos is set.
    void Levanta(Bicho* b, int32_t numPlaza, int32_t mantieneSentidos);
    // The world point, floor and heading of a place: inside while it is taken, outside otherwise;
    // false for an unloaded manager or a place it does not have.
    bool GetPosicionPlaza(int32_t numPlaza, float (&pos)[3], PoligonoSuelo** pol, uint32_t* angulo) const;
    // The loaded byte and, when set, "GEST", the owner, the two options and "GEST"; 0 or 1.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    Bicho* dueno = nullptr;
    uint8_t sinAnimador = 0;
    uint8_t flotante = 0;
};

// Every seated occupant of the mount's compartment at its place position, floor polygon and
// heading.
void ColocaOcupantesMontura(Bicho* montura);
// One character at the mount's place of that number.
void ColocaEnPlazaMontura(Bicho* montura, Bicho* b, int32_t numPlaza);
