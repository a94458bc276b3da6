// The occupant list's search.
#include "Juego/Vehiculos/ListaOcupantes.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Motores/Motor.h"

// Finds a free slot in two kinds of list. Characters are scanned from the end, free when they have
// no motor or its state is 0; fence places are scanned from the front, being stored last first.
Bicho* ListaOcupantes::FindUltimoLibre() const {
    for (size_t i = bichos.size(); i-- > 0;) {
        Bicho* b = bichos[i];
        if (b && (!b->motor || b->motor->GetEstado() == 0)) return b;
    }
    return nullptr;
}

Transfer* ListaOcupantes::FindUltimoLibre(const DatosAlambrada& valla) {
    for (Transfer* t : valla.esperas)
        if (t && !t->GetOcupante()) return t;
    return nullptr;
}
