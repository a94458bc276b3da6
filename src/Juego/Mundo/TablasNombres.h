// The named tables of characters and entes that a restore fills before the objects' states are
// read, so that references by name resolve. The tables do not own the objects.
#pragma once

#include <cstdint>
#include <memory>

class Bicho;
class Ente;

template <class T> struct EntradaTablaNombres {
    T* objeto = nullptr;
    char nombre[32] = {};
};

template <class T> class TablaNombres {
public:
    void Clear() { Free(); }
    // Room for n entries, each empty; 0 on success.
    int Init(int32_t n);
    void Free();
    // The object of the last entry with exactly that name; null when none.
    T* FindPorNombre(const char* nombre) const;
    EntradaTablaNombres<T>* GetEntrada(int32_t i) const;
    bool IsAlocada() const { return alocada != 0; }
    int32_t GetCapacidad() const { return capacidad; }
    int32_t GetCuenta() const { return cuenta; }

protected:
    // Stores the object under the name in the next entry; false when the table is full.
    bool Guarda(T* objeto, const char* nombre);

    uint8_t alocada = 0;
    int32_t capacidad = 0;
    int32_t cuenta = 0;
    std::unique_ptr<EntradaTablaNombres<T>[]> entradas;
};

class TablaBichos : public TablaNombres<Bicho> {
public:
    // A new empty character under the name; null when the table is full.
    Bicho* CreaBicho(const char* nombre);
};

class TablaEntes : public TablaNombres<Ente> {
public:
    // A new ente of the registered class (no object for an unknown class) under the name.
    Ente* CreaEnte(const char* nombre, const char* clase);
};
