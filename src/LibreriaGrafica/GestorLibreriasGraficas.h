// A set of graphic libraries loaded on demand by file name and shared until the set is emptied.
#pragma once

#include "utils/ListaEnlazada.h"

class GEBitmap;
class GELibreriaGrafica;

class GestorLibreriasGraficas {
public:
    GestorLibreriasGraficas() = default;
    ~GestorLibreriasGraficas() { LiberaEntradas(); }
    GestorLibreriasGraficas(const GestorLibreriasGraficas&) = delete;
    GestorLibreriasGraficas& operator=(const GestorLibreriasGraficas&) = delete;

    int Activa();
    void Vacia();
    void Descarga();
    // The library loaded from that file (names compare ignoring case), loading it when absent;
    // null when it cannot be loaded.
    GELibreriaGrafica* GetLibreria(const char* nombre);
    // The first image of that name in load order.
    GEBitmap* FindGrafico(const char* nombre);

    bool IsActivo() const { return activo; }
    int32_t GetNumLibrerias() const { return entradas.GetNumElementos(); }

    struct Entrada;

private:
    void LiberaEntradas();

    bool activo = false;
    ListaEnlazada<Entrada*> entradas;
};
