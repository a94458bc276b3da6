// The record of flag changes of the floor polygons: the one road by which a mission changes its
// walkable geometry, kept so that a saved game can apply the changes again.
#pragma once

#include "utils/ListaEnlazada.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>

class PoligonoSuelo;

class GestorActivaciones {
public:
    // Flags the load does not restore: occupants register again by themselves.
    static constexpr uint32_t kNoRestaurado = 0x400000;

    ~GestorActivaciones() { Clear(); }
    int Init();
    // Forgets every change and unloads.
    void Clear();
    void SetFlags(PoligonoSuelo* poligono, uint32_t mascara);
    void ClearFlags(PoligonoSuelo* poligono, uint32_t mascara);
    // Gives every recorded polygon its recorded flags again, in the order made.
    void Aplica();
    int32_t GetNumCambios() const { return cambios.GetNumElementos(); }

    // The change list, then the polygons' use counters; a load applies the changes.
    int SerializaEnMundo(int grabar, StreamGrabacion* s);
    int Serializa(int grabar, StreamGrabacion* s);

private:
    struct Cambio {
        PoligonoSuelo* poligono = nullptr;
        uint32_t flags = 0;
    };
    void Registra(PoligonoSuelo* poligono);

    uint8_t cargado = 0;
    ListaEnlazada<Cambio*> cambios;
};
