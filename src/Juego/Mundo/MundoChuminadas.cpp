// The world's decorative effect objects: the mission's CHUMINADAS section, the list and its tick.
#include "Juego/Mundo/Mundo.h"

#include "Juego/ObjetosMundo/AnimadorEscenario.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/NodoMsb.h"

int Mundo::LoadChuminadas(const NodoMsb* nodo) {
    if (!nodo) return 0;
    for (int32_t i = 0; i < nodo->GetNumElementos(); i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        if (!e) return 1;
        char clase[61] = {};
        if (const NodoMsb* n = e->GetElemento(0)) n->CopyCadena(clase, int32_t(sizeof clase));
        AnimadorEscenario* a = RegistroChuminadas::Create(clase);
        if (!a) return 1;
        if (a->Init(e->GetElemento(1))) {
            RegistroChuminadas::Destruye(a);
            return 1;
        }
        AddChuminada(a);
    }
    return 0;
}

void Mundo::AddChuminada(AnimadorEscenario* a) {
    if (a) chuminadas.push_back(a);
}

void Mundo::ActualizaChuminadas() {
    // Objects added during the walk wait for the next tick.
    const size_t n = chuminadas.size();
    size_t quedan = 0;
    for (size_t i = 0; i < chuminadas.size(); i++) {
        AnimadorEscenario* a = chuminadas[i];
        if (i < n) {
            a->Update();
            if (a->IsTerminado()) {
                RegistroChuminadas::Destruye(a);
                continue;
            }
        }
        chuminadas[quedan++] = a;
    }
    chuminadas.resize(quedan);
}

void Mundo::VaciaChuminadas() {
    for (AnimadorEscenario* a : chuminadas) RegistroChuminadas::Destruye(a);
    chuminadas.clear();
}
