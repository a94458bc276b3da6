// The backpack grid: where each carried item lies in a rectangle of cells, and the fit tests that
// place items in it.
#pragma once

#include "utils/ListaEnlazada.h"

#include <cstdint>

class Bicho;
class StreamGrabacion;

// One placed item: its top-left cell; a rotated item's footprint has width and height swapped.
// A lifted record (held in the hand) occupies no cell and is not found by FindItem.
struct ColocacionMochila {
    int32_t x = 0, y = 0;
    uint8_t rotado = 0;
    uint8_t levantado = 0;
    Bicho* objeto = nullptr;
};

class CuadriculaMochila {
public:
    // The largest side a grid may have.
    static constexpr int32_t kLadoMaximo = 64;

    CuadriculaMochila() = default;
    ~CuadriculaMochila() { VaciaColocaciones(); }
    CuadriculaMochila(const CuadriculaMochila&) = delete;
    CuadriculaMochila& operator=(const CuadriculaMochila&) = delete;

    // Graphic 5, no owner, size 0; the set flag and placements stay.
    void Reset();
    // 0; 1 for a side outside 1..kLadoMaximo.
    int Init(Bicho* dueno, int32_t ancho, int32_t alto, int32_t grafico);
    // Frees the placements of a set grid.
    void Libera();
    void VaciaColocaciones();

    // 0 placed, 1 not. Unforced: at the first free place; forced: at (0, 0) with no test.
    int AddItemLibre(Bicho* objeto, bool forzado);
    // Appends a record with these values, no test made.
    int AddItem(Bicho* objeto, int32_t x, int32_t y, bool rotado);
    // The item's first record, lifted or not, takes the values / goes; nothing without one.
    void MueveItem(const Bicho* objeto, int32_t x, int32_t y, bool rotado);
    void RemoveItem(const Bicho* objeto);
    // The item's first record not lifted, or null.
    ColocacionMochila* FindItem(const Bicho* objeto) const;
    // The first record not lifted that covers the cell, skipping items a and b (either null).
    ColocacionMochila* GetColocacionEn(int32_t x, int32_t y) const;
    ColocacionMochila* GetColocacionEnExcepto(int32_t x, int32_t y, const Bicho* a, const Bicho* b) const;
    // True when every covered cell is free or of one other item, whose record goes in *otra
    // (null when none); the item's own record and the excluded item's count as free.
    bool Cabe(const Bicho* objeto, int32_t x, int32_t y, bool rotado, ColocacionMochila** otra,
              const Bicho* excluido) const;
    // The top-left-most place where the item fits unrotated on free cells; outputs written on success.
    bool FindHueco(const Bicho* objeto, int32_t* x, int32_t* y) const;
    int32_t GetNumColocaciones() const { return colocaciones.GetNumElementos(); }

    // The saved grid after its presence word: set byte, then (when set) size and graphic, owner
    // and placements. A failed load leaves the grid unset and empty.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    int32_t ancho = 0, alto = 0, grafico = 5;
    Bicho* dueno = nullptr;
    ListaEnlazada<ColocacionMochila*> colocaciones;
};

// The footprint of an item: its grid size (1 by 1 without one), swapped when rotated.
// For a crowd person (type 28) whose grid has graphic set 2, 3 or 4: whether the item at cell
// (0, 0) is that set's weapon (rifle, pistol, bazooka). False for anyone else.
bool HasArmaEnCuadricula(const Bicho* b);

void GetHuellaMochila(const Bicho* objeto, bool rotado, int32_t* ancho, int32_t* alto);
