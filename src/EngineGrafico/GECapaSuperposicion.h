// The overlay layer of a scene: small images placed at world points and drawn over the
// viewpoint pictures, with the list of items each viewpoint shows.
#pragma once

#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/CArrayDin.h"

#include <cstdint>

class Fichero;
class GEBitmap;

class GEMascaraPlana {
public:
    GEMascaraPlana() = default;
    virtual ~GEMascaraPlana() = default;

    virtual void Libera() {
        imagen = nullptr;
        creado = 0;
    }
    virtual int32_t GetTipo() { return 0; }
    virtual GEBitmap* GetBitmap() { return imagen; }
    virtual void Nada() {}

    // True when created (an image is needed).
    bool Crea(float x, float y, int32_t valor, float f0, float f1, GEBitmap* imagen);

    uint8_t creado = 0;
    float x = 0.0f, y = 0.0f;
    int32_t valor = 0;
    float f0 = 0.0f, f1 = 0.0f;
    GEBitmap* imagen = nullptr;
};

struct EntradaCapa {
    GEMascaraPlana* item = nullptr;
    uint8_t marcado = 0; // added by the block manager
};

class GECapaSuperposicion {
public:
    GECapaSuperposicion() = default;
    ~GECapaSuperposicion() { Libera(); }
    GECapaSuperposicion(const GECapaSuperposicion&) = delete;
    GECapaSuperposicion& operator=(const GECapaSuperposicion&) = delete;

    // Binds the stream to read from: 2 without one, else 0.
    int Init(Fichero* f);
    // Reads the section from the bound stream: 0, or the failure's code.
    int Lee();
    void Libera();
    // Item n: the first array, then the second; null out of range.
    GEMascaraPlana* GetItem(int32_t n);
    int32_t GetNumItems() const { return items.GetNumElementos() + items2.GetNumElementos(); }

    // Lists the item in the viewpoint's list unless it is there already. False when the layer is
    // not valid, the viewpoint or item does not exist, or memory runs out.
    bool AddItem(GEMascaraPlana* item, int32_t puntoVista, bool marcado);
    bool AddItemIndice(int32_t item, int32_t puntoVista, bool marcado);
    // Removes the item from the viewpoint's list, keeping the order of the rest; true also when it
    // was not listed. False when the layer is not valid or the viewpoint does not exist.
    bool QuitaItem(const GEMascaraPlana* item, int32_t puntoVista);
    bool QuitaItemIndice(int32_t item, int32_t puntoVista);
    // Removes the entries the block manager added.
    bool QuitaMarcados(int32_t puntoVista);

    bool valida = false;
    Fichero* fichero = nullptr;
    GELibreriaGrafica libreria;
    CArrayDin<GEMascaraPlana> items;
    CArrayDin<GEMascaraPlana> items2;
    CArrayDin<CArrayDin<EntradaCapa>> listas;
};
