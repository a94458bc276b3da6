// The world's traces: timed, named marks left on the floor. Each tick counts their lives down and
// deletes the spent ones; traces added while the list is walked wait for the next tick.
#pragma once

#include "utils/ListaEnlazada.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;
class Rastro;

class ListaRastros {
public:
    ~ListaRastros() { Release(); }
    // Empties the lists and makes the list active; 0.
    int Init();
    // Deletes every trace.
    void Release();
    // A trace from explicit values (life -1: endless); null when it cannot be made.
    Rastro* Add(Bicho* dueno, const float (&pos)[3], PoligonoSuelo* poligono, int32_t valor1, int32_t valor2,
                int32_t vida);
    // A trace where the owner stands, with its trace kind and word; null without an owner.
    Rastro* Add(Bicho* dueno, int32_t vida);
    // Waiting traces join (spent ones go), then spent traces go and the others count down.
    void Update();
    // The trace of that name in the main list (any case); null when none.
    Rastro* FindPorNombre(const char* nombre) const;
    int32_t GetNumRastros() const { return lista.GetNumElementos(); }
    int32_t GetNumEsperando() const { return espera.GetNumElementos(); }

    int SerializaEnMundo(int grabar, StreamGrabacion* s);

private:
    static void Borra(ListaEnlazada<Rastro*>& l);
    static int SerializaLista(int grabar, ListaEnlazada<Rastro*>& l, StreamGrabacion* s);

    uint8_t activo = 0;
    bool recorriendo = false;
    ListaEnlazada<Rastro*> lista;
    ListaEnlazada<Rastro*> espera;
};
