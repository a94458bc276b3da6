// The occupant manager of hiding places: the characters inside an entity, each with the world
// list flags it had, and the saved form of that list.
#pragma once

#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <vector>

class Bicho;
class StreamGrabacion;

class ListaPasajeros {
public:
    // A saved occupant count above this is a damaged save.
    static constexpr int32_t kMaxPasajeros = 1024;

    struct Pasajero {
        Bicho* bicho = nullptr;
        uint16_t flags = 0;
    };

    // On load the list is cleared first; a failure clears it and its active byte. 0, or 1.
    int Serializa(int grabar, StreamGrabacion* s);
    void Vacia() { pasajeros.clear(); }

    uint8_t activo = 0;
    Bicho* dueno = nullptr;
    std::vector<Pasajero> pasajeros;
};

class GestorOcupantesEscondite {
public:
    // Always 0.
    int Init(Bicho* dueno);
    // Hides the character inside: it leaves its world lists (kept in its record) and gets the
    // owner as container. 0, or 1 when it cannot be added (already inside, none).
    int AddPasajero(Bicho* b);
    // Lets the character out at the place with the heading, back into its lists. 1 when it is
    // not inside.
    int SacaPasajero(Bicho* b, const PosMundo& sitio, uint32_t angulo);
    // An exit place of the manager's own for the character; 0 when none was found.
    int BuscaSalida(Bicho* b, PosMundo& sitio, uint32_t& angulo) const;
    bool Contiene(const Bicho* b) const;

    ListaPasajeros lista;
};
