// The entity list with countdown values.
#include "Juego/Vehiculos/ListaBichos.h"

#include <algorithm>

// Keeps entries in order of arrival, duplicates included. iteraciones counts the walks in
// progress: Recorre raises it around its callback, so an Add made from inside one is refused,
// while Clear sets it back to zero.
int ListaBichos::Clear() {
    entradas.clear();
    iteraciones = 0;
    return 0;
}

void ListaBichos::PurgaYBloquea() {
    entradas.clear();
    cerrada = 1;
}

void ListaBichos::PurgaYDesbloquea() {
    entradas.clear();
    cerrada = 0;
}

bool ListaBichos::Add(Bicho* b) {
    if (iteraciones != 0) return false;
    entradas.push_back({b, kValorInicial});
    return true;
}

bool ListaBichos::Contiene(const Bicho* b) {
    bool hay = false;
    Recorre([&](const Entrada& e) { hay = hay || e.bicho == b; });
    return hay;
}

void ListaBichos::Purga() {
    iteraciones++;
    std::erase_if(entradas, [](const Entrada& e) { return e.valor == 1; });
    iteraciones--;
}
