/*
 * Keeps the age in ticks of each approaching character, in step with a second list owned by the
 * caller. Anota resets an age or adds to both lists, Envejece drops expired entries from both, and
 * Serializa transfers the entries alone, not the caller's list.
 */
#include "Juego/Comportamientos/Aproximaciones.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>

bool Aproximaciones::Anota(Bicho* b, std::vector<Bicho*>& lista) {
    for (Entrada& e : entradas)
        if (e.bicho == b) {
            e.ticks = 0;
            return false;
        }
    entradas.push_back({0, b});
    if (std::find(lista.begin(), lista.end(), b) == lista.end()) lista.push_back(b);
    // Renewing a known character returned false above, even when it is alone, so true marks the
    // change from none to one.
    return entradas.size() == 1;
}

bool Aproximaciones::Envejece(int32_t ticks, std::vector<Bicho*>& lista) {
    if (entradas.empty()) return false;
    for (std::size_t i = 0; i < entradas.size();) {
        // With ticks at 3, a fresh entry reaches 1, then 2, and goes on the third call. After an
        // erase i stays put, because the next entry has moved into its place.
        if (++entradas[i].ticks < ticks) {
            i++;
            continue;
        }
        std::erase(lista, entradas[i].bicho);
        entradas.erase(entradas.begin() + std::ptrdiff_t(i));
    }
    return entradas.empty();
}

bool Aproximaciones::Serializa(int grabar, StreamGrabacion* s, int32_t maximo) {
    int32_t n = int32_t(entradas.size());
    if (!SerializaCuenta(grabar, s, n, 8, maximo)) return false;
    // A load makes room for the checked count first, so one loop serves both directions.
    if (!grabar) entradas.assign(std::size_t(n), Entrada{});
    for (Entrada& e : entradas) {
        s->SerializaInt32(grabar, e.ticks);
        if (s->HayError() || SerializaRefBicho(grabar, e.bicho, s) != 0) return false;
    }
    return true;
}
