// Sibling transfers.
#include "Juego/ObjetosMundo/TransfersHermanos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"

// Reads pairs of names from a section, looks both up in the world and sends each entity the
// sibling event about the other. The world must already hold the entities, since an unresolved
// pair is not tried again.
int TransfersHermanos::Load(const NodoMsb* seccion) {
    if (!seccion) return 1;
    for (int32_t i = 0; i < seccion->GetNumElementos(); i++) {
        const NodoMsb* par = seccion->GetElemento(i);
        const NodoMsb* a = par ? par->GetElemento(0) : nullptr;
        const NodoMsb* b = par ? par->GetElemento(1) : nullptr;
        if (!a || !b || !g_Mundo) continue;
        char nombreA[32] = {};
        char nombreB[32] = {};
        a->CopyCadena(nombreA, int32_t(sizeof nombreA));
        b->CopyCadena(nombreB, int32_t(sizeof nombreB));
        Bicho* primero = nombreA[0] ? g_Mundo->FindBicho(nombreA) : nullptr;
        Bicho* segundo = nombreB[0] ? g_Mundo->FindBicho(nombreB) : nullptr;
        if (!primero || !segundo) continue;
        // The other entity's pointer travels as an integer, so a handler has to cast it back to
        // Bicho*.
        primero->NotifyEvento(kEventoHermano, reinterpret_cast<intptr_t>(segundo));
        segundo->NotifyEvento(kEventoHermano, reinterpret_cast<intptr_t>(primero));
        enlazados++;
    }
    activo = 1;
    return 0;
}
