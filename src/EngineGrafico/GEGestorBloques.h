// The scene description: the items whose blocks switch per viewpoint, the per-viewpoint sub-mask
// lists and the registered users, as read from the scene's "FDES" section.
#pragma once

#include "utils/CArrayDin.h"

#include <cstdint>

class Fichero;
class GEEscena;

struct GEItemBloquesPuntoVista {
    // 0-1: overlay entries to load; 2-3: sub-masks switched off and on while the item is a user.
    CArrayDin<int32_t> listas[4];
};

struct GEItemBloques {
    uint8_t reservado = 0;
    char nombre[33] = {};
    CArrayDin<GEItemBloquesPuntoVista> puntosVista;
};

class GEGestorBloques {
public:
    GEGestorBloques() = default;
    ~GEGestorBloques() { Libera(); }
    GEGestorBloques(const GEGestorBloques&) = delete;
    GEGestorBloques& operator=(const GEGestorBloques&) = delete;

    void Libera();
    // The item of that name (32 characters, any case), or -1.
    int32_t FindItem(const char* nombre) const;
    int32_t GetNumItems() const { return items.GetNumElementos(); }
    int32_t GetNumPuntosVista() const { return listasPuntoVista.GetNumElementos(); }
    // Marks the blocks of a viewpoint. Always true for now: no block is switched yet.
    bool MarcaBloques(int) { return true; }

    GEEscena* escena = nullptr;
    CArrayDin<GEItemBloques> items;
    CArrayDin<CArrayDin<int32_t>> listasPuntoVista;
    CArrayDin<uint8_t> estadoPuntoVista;
    CArrayDin<int32_t> comun;
};

// What LeeDescripcion reads from and into.
struct LectorDescripcion {
    Fichero* fichero = nullptr;
    GEGestorBloques* bloques = nullptr;
};

// The common head of "FDES" sections: tag, version and eight words.
struct CabeceraFdes {
    char version[4] = {};
    uint32_t w[8] = {};
};
