// A table of live objects of one kind with a fixed capacity: created objects are appended,
// destroyed ones leave their slot to the last, and loaded ones come back at their saved slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

template <class T> class TablaVivos {
public:
    // Frees an old table; 1 for capacity 0 or a failed allocation.
    int32_t Init(int32_t capacidad) {
        Libera();
        if (capacidad <= 0) return 1;
        tabla_ = new (std::nothrow) T*[size_t(capacidad)]();
        if (!tabla_) return 1;
        capacidad_ = capacidad;
        return 0;
    }
    void Libera() {
        delete[] tabla_;
        tabla_ = nullptr;
        capacidad_ = numVivos_ = 0;
    }
    // A new object in the next slot; 1 without table or slot pointer, when full or out of memory.
    int32_t Crea(T** slot) {
        if (!slot || !tabla_ || numVivos_ >= capacidad_ || tabla_[numVivos_]) return 1;
        T* o = new (std::nothrow) T;
        *slot = o;
        if (!o) return 1;
        o->registrado = 1;
        o->indiceTabla = numVivos_;
        tabla_[numVivos_++] = o;
        return 0;
    }
    // Frees the object and clears the pointer; one not in the table is left alone.
    void Destruye(T** slot) {
        if (!slot || !*slot || !tabla_) return;
        T* o = *slot;
        int32_t i = 0;
        while (i < capacidad_ && tabla_[i] != o) i++;
        if (i >= capacidad_) return;
        tabla_[i] = nullptr;
        const int32_t ultimo = numVivos_ - 1;
        if (i < ultimo && tabla_[ultimo]) {
            tabla_[i] = tabla_[ultimo];
            tabla_[ultimo] = nullptr;
            tabla_[i]->indiceTabla = i;
        }
        numVivos_--;
        delete o;
        *slot = nullptr;
    }
    // Puts a loaded object back at its saved slot; 1 when the slot lies outside the table or is
    // held by another object.
    int32_t Registra(T* o, int32_t indice) {
        if (!o || !tabla_ || indice < 0 || indice >= capacidad_) return 1;
        if (tabla_[indice] == o) return 0;
        if (tabla_[indice]) return 1;
        for (int32_t i = 0; i < capacidad_; i++)
            if (tabla_[i] == o) {
                tabla_[i] = nullptr;
                numVivos_--;
            }
        tabla_[indice] = o;
        o->registrado = 1;
        o->indiceTabla = indice;
        numVivos_++;
        return 0;
    }
    // Moves a live object to a slot among the live ones, trading places with the one there; a slot
    // past them leaves it where it is. 1 for an object not in the table.
    int32_t Recoloca(T* o, int32_t indice) {
        int32_t i = 0;
        while (o && i < numVivos_ && tabla_[i] != o) i++;
        if (!o || i >= numVivos_) return 1;
        if (indice < 0 || indice >= numVivos_ || indice == i) return 0;
        tabla_[i] = tabla_[indice];
        tabla_[i]->indiceTabla = i;
        tabla_[indice] = o;
        o->indiceTabla = indice;
        return 0;
    }
    T* GetVivo(int32_t i) const { return tabla_ && i >= 0 && i < capacidad_ ? tabla_[i] : nullptr; }
    int32_t GetNumVivos() const { return numVivos_; }
    int32_t GetCapacidad() const { return capacidad_; }

private:
    T** tabla_ = nullptr;
    int32_t capacidad_ = 0;
    int32_t numVivos_ = 0;
};
