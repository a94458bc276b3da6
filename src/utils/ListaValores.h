// Lists of small records kept by value: each node holds a copy of the record and comes from the
// global pool sized for it (pool 2 for records of up to 8 bytes, pool 4 up to 12).
#pragma once

#include "utils/ListaEnlazada.h"

#include <cstring>
#include <type_traits>

template <class T> constexpr int PoolParaValor() { return sizeof(T) <= 8 ? POOL_VALORES8 : POOL_VALORES12; }

template <class T> class ListaValores : public ListaBase {
    static_assert(std::is_trivially_copyable_v<T>, "value lists copy their records");
    static_assert(sizeof(T) <= 12 && alignof(T) <= alignof(void*), "value records fit pool 2 or 4");

public:
    ListaValores() : ListaBase(PoolParaValor<T>(), sizeof(NodoValor<sizeof(T)>), nullptr) {}

    // False while the list is walked or when no node can be had.
    bool Add(const T& v) { return Pon(AddNodo(), v); }
    bool AddCabeza(const T& v) { return Pon(AddCabezaNodo(), v); }
    bool PopUltimo(T* v = nullptr) { return PopUltimoCarga(v, sizeof(T)); }
    bool PopPrimero(T* v = nullptr) { return PopPrimeroCarga(v, sizeof(T)); }
    // The first node whose record equals v byte for byte.
    NodoLista* Find(const T& v) const {
        for (NodoLista* n = GetPrimerNodo(); n; n = GetSiguiente(n)) {
            if (std::memcmp(Carga(n), &v, sizeof(T)) == 0) return n;
        }
        return nullptr;
    }
    static T GetValor(const NodoLista* n) {
        T v;
        std::memcpy(&v, Carga(n), sizeof(T));
        return v;
    }
    int GetNumeroPool() const { return PoolParaValor<T>(); }

private:
    static bool Pon(NodoLista* n, const T& v) {
        if (n) std::memcpy(Carga(n), &v, sizeof(T));
        return n != nullptr;
    }
};

template <class T> class IteradorValores : public IteradorBase {
public:
    IteradorValores() = default;
    explicit IteradorValores(ListaValores<T>& lista, bool adelante = true) { Begin(lista, adelante); }
    T Get() const {
        T v{};
        if (const void* c = GetCarga()) std::memcpy(&v, c, sizeof(T));
        return v;
    }
    bool InsertaActual(const T& v) {
        NodoLista* n = InsertaNodo();
        if (n) std::memcpy(reinterpret_cast<uint8_t*>(n) + offsetof(NodoLista, elemento), &v, sizeof(T));
        return n != nullptr;
    }
};
