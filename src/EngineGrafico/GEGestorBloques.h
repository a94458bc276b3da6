// The scene description: the items whose blocks switch per viewpoint, the per-viewpoint sub-mask
// lists and the registered users, as read from the scene's "FDES" section.
#pragma once

#include "utils/CArrayDin.h"

#include <cstdint>

class Fichero;
class GEEscena;
class GECapaSuperposicion;
class GEPuntoVista;

struct GEItemBloquesPuntoVista {
    // 0-1: overlay entries removed and added; 2-3: sub-masks switched off and on while registered.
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
    // The same, -1 without a description.
    int32_t Find(const char* nombre) const { return escena ? FindItem(nombre) : -1; }
    // Registers an item and applies it to every loaded viewpoint; true when all went well.
    bool AddUsuario(int32_t item);
    // Unregisters an item (the last registered one takes its place) and marks every viewpoint again.
    void QuitaUsuario(int32_t item);
    // Sets a viewpoint's state from the scratch: all sub-masks on, its base list off, the overlay
    // entries of items dropped, then every registered item in order. True when done.
    bool MarcaPuntoVista(int32_t i);
    // One item's removals and additions for viewpoint i. True when done.
    bool AplicaUsuario(int32_t item, int32_t i, GEPuntoVista* v, GECapaSuperposicion* capa);
    // The scene tells which viewpoints are loaded.
    void SetCargado(int32_t i, bool cargado);
    bool IsCargado(int32_t i) const;
    int32_t GetNumItems() const { return items.GetNumElementos(); }
    int32_t GetNumPuntosVista() const { return listasPuntoVista.GetNumElementos(); }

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
