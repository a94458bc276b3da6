// The occupant list of a passage entity and the free-slot search over it.
#pragma once

#include <vector>

class Bicho;
class DatosAlambrada;
class Transfer;

class ListaOcupantes {
public:
    // The last character in the list, walking from the end, whose activity (its motor's order
    // state word) is 0; null when there is none or the list is empty.
    Bicho* FindUltimoLibre() const;
    // A wire fence's last free waiting place, in the order its description lists them (the record
    // keeps them last first); null when every one is taken or missing.
    static Transfer* FindUltimoLibre(const DatosAlambrada& valla);

    std::vector<Bicho*> bichos;
};
