// Collections: a list behind an outer walk count. A collection cursor holds one outer lock and
// one cursor on the list; ending the walk gives both back.
#pragma once

#include "utils/ListaEnlazada.h"

template <class T> class IteradorColeccion;

template <class T> class CColeccion {
public:
    // False while the collection is walked, or when the list refuses.
    bool Add(T e) { return bloqueos_ == 0 && lista_.Add(e); }
    bool AddCabeza(T e) { return lista_.AddCabeza(e); }
    bool RemoveElemento(T e) { return lista_.RemoveElemento(e); }
    bool Contiene(T e) const { return lista_.Contiene(e); }
    // Empties the list; walks in progress lose their locks with it.
    void Vacia() {
        lista_.Vacia();
        bloqueos_ = 0;
        generacion_++;
    }
    int32_t GetNumElementos() const { return lista_.GetNumElementos(); }
    int32_t GetBloqueos() const { return bloqueos_; }
    ListaEnlazada<T>& GetLista() { return lista_; }

private:
    friend class IteradorColeccion<T>;
    int32_t bloqueos_ = 0;
    uint32_t generacion_ = 0;
    ListaEnlazada<T> lista_;
};

template <class T> class IteradorColeccion {
public:
    IteradorColeccion() = default;
    explicit IteradorColeccion(CColeccion<T>& c, bool adelante = true) { Begin(c, adelante); }
    ~IteradorColeccion() { Release(); }
    IteradorColeccion(const IteradorColeccion&) = delete;
    IteradorColeccion& operator=(const IteradorColeccion&) = delete;

    void Begin(CColeccion<T>& c, bool adelante = true) {
        Release();
        coleccion_ = &c;
        generacion_ = c.generacion_;
        c.bloqueos_++;
        interno_.Begin(c.lista_, adelante);
    }
    void Release() {
        if (coleccion_ && generacion_ == coleccion_->generacion_ && coleccion_->bloqueos_ > 0) coleccion_->bloqueos_--;
        coleccion_ = nullptr;
        interno_.Release();
    }
    void Next() { interno_.Next(); }
    bool IsFin() const { return interno_.IsFin(); }
    T Get() const { return interno_.Get(); }
    bool BorraActual() { return interno_.BorraActual(); }
    bool InsertaActual(T e) { return interno_.InsertaActual(e); }

private:
    CColeccion<T>* coleccion_ = nullptr;
    uint32_t generacion_ = 0;
    IteradorLista<T> interno_;
};
