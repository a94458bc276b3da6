// A sector's character grid: square cells of 64 units over its ground extent. Each cell lists the
// characters and dummies entered since the last emptying (nodes from a block store rewound
// every tick, newest first) and keeps counted arrays of obstacle and loose-object characters.
#pragma once

#include "utils/ArenaBloques.h"

#include <cstdint>
#include <memory>

class Bicho;
class Dummy;

// A node of a cell list; a list's head links to itself when the list is empty.
struct NodoRejilla {
    NodoRejilla* siguiente = nullptr;
    void* entrada = nullptr;
};

// A growable array of characters that callers may walk under its lock count.
struct ArrayBichos {
    static constexpr int32_t kCapacidadInicial = 8;
    static constexpr int32_t kCrecimiento = 4;

    uint8_t propio = 0;
    std::unique_ptr<Bicho*[]> entradas;
    int32_t num = 0;
    int32_t bloqueo = 0;
    int32_t capacidad = 0;

    // False when the storage cannot grow.
    bool Add(Bicho* b);
    // Removes every occurrence, keeping the others in order; the count removed.
    int32_t Quita(Bicho* b);
};

struct CeldaBichos {
    uint8_t hayAliado = 0;
    NodoRejilla bichos;
    NodoRejilla entes;
    std::unique_ptr<ArrayBichos> obstaculos;
    std::unique_ptr<ArrayBichos> objetos;

    bool ListasVacias() const { return bichos.siguiente == &bichos && entes.siguiente == &entes; }
};

class RejillaBichos {
public:
    static constexpr int32_t kNodosBloque = 500;
    static constexpr int32_t kCeldasUsadasIniciales = 200;
    static constexpr int32_t kCrecimientoCeldasUsadas = 4;
    static constexpr int32_t kDesplazamiento = 6;

    RejillaBichos() = default;
    ~RejillaBichos() { Destruye(); }
    RejillaBichos(const RejillaBichos&) = delete;
    RejillaBichos& operator=(const RejillaBichos&) = delete;

    // Cells are 64 units square whatever size is passed; 1 when the used-cell array cannot be had.
    int Init(float minX, float minY, float maxX, float maxY, float tamCelda);
    void Destruye();
    bool IsConstruida() const { return celdas_ != nullptr; }

    // The cell of a point, without a bounds check (a far point gives a cell outside the grid).
    void GetCelda(float x, float y, int32_t& columna, int32_t& fila) const;
    // The cell of the point clamped to the bounds: always inside a built grid.
    void GetCeldaAcotada(float x, float y, int32_t& columna, int32_t& fila) const;
    // Null outside the grid.
    CeldaBichos* GetCeldaEn(int32_t columna, int32_t fila) const;

    // Empties the lists of the cells used since the last emptying; 1 before Init.
    int Vacia();
    // Enters a character (a dummy) in the cell of its position, clamped to the grid; null is
    // ignored. False when the character could not be listed.
    bool AddBicho(Bicho* b);
    void AddEnte(Dummy* d);
    // Takes a dummy out of the cell it was entered in; false when that cell does not list it.
    bool QuitaEnte(const Dummy* d, int32_t columna, int32_t fila);

    // Walks a cell's lists, newest first.
    template <class F> void RecorreBichos(const CeldaBichos& c, F f) const {
        for (const NodoRejilla* n = c.bichos.siguiente; n != &c.bichos; n = n->siguiente)
            f(static_cast<Bicho*>(n->entrada));
    }
    template <class F> void RecorreEntes(const CeldaBichos& c, F f) const {
        for (const NodoRejilla* n = c.entes.siguiente; n != &c.entes; n = n->siguiente)
            f(static_cast<Dummy*>(n->entrada));
    }

    float GetMinX() const { return minX_; }
    float GetMinY() const { return minY_; }
    float GetMaxX() const { return maxX_; }
    float GetMaxY() const { return maxY_; }
    int32_t GetColumnas() const { return columnas_; }
    int32_t GetFilas() const { return filas_; }
    int32_t GetDesplazamiento() const { return desplazamiento_; }
    bool HayAliado() const { return hayAliado_; }
    int32_t GetNumCeldasUsadas() const { return numUsadas_; }
    // The used cell i as (column, row).
    void GetCeldaUsada(int32_t i, int32_t& columna, int32_t& fila) const {
        columna = usadas_[size_t(2 * i)], fila = usadas_[size_t(2 * i + 1)];
    }

    // Characters, dummies, obstacle characters and object characters entered.
    int32_t contadores[4] = {};
    // The farthest a collision volume of a character entered in the lists reaches from its
    // position; infinite when one could not be measured.
    float GetAlcanceMax() const { return alcanceMax_; }

private:
    friend class RejillaObstaculos;
    friend class RejillaObjetos;

    void Limpia();
    // Links the entry after the head; false when no node could be had.
    bool Enlaza(int32_t columna, int32_t fila, NodoRejilla CeldaBichos::*lista, void* entrada);
    bool AddCeldaUsada(int32_t columna, int32_t fila);
    // Float to cell index with the conversion kept inside int's range.
    int32_t Indice(float d) const;

    std::unique_ptr<CeldaBichos[]> celdas_;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    int32_t columnas_ = 0, filas_ = 0;
    bool hayAliado_ = false;
    ArenaBloques nodos_;
    int32_t desplazamiento_ = 5;
    std::unique_ptr<int32_t[]> usadas_; // (column, row) pairs
    int32_t numUsadas_ = 0;
    int32_t capacidadUsadas_ = 0;
    float alcanceMax_ = 0;
};

// The obstacle arrays: a character is entered in every cell its collision volume covers.
class RejillaObstaculos {
public:
    static void AddBicho(RejillaBichos& r, Bicho* b);
    static void QuitaBicho(RejillaBichos& r, Bicho* b);
};

// The object arrays: a character is entered in the single cell of its position.
class RejillaObjetos {
public:
    static void AddBicho(RejillaBichos& r, Bicho* b);
    static void QuitaBicho(RejillaBichos& r, Bicho* b);
};
