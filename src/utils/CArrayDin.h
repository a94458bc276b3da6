// Growable arrays: a buffer from AllocMemoria that grows by at least a step, with a label naming
// its owner for the memory traces.
#pragma once

#include "utils/Memoria.h"

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

inline constexpr const char* kUsuarioArrayDin = "CArrayDin sin USER";

template <class T> class CArrayDin {
public:
    CArrayDin() = default;
    ~CArrayDin() { Free(); }
    CArrayDin(const CArrayDin&) = delete;
    CArrayDin& operator=(const CArrayDin&) = delete;
    // Takes the other's buffer (records that embed arrays move when their array grows).
    CArrayDin(CArrayDin&& o) noexcept
        : iniciado_(o.iniciado_), paso_(o.paso_), capacidad_(o.capacidad_), cuenta_(o.cuenta_),
          elementos_(o.elementos_), usuario_(o.usuario_) {
        o.iniciado_ = false;
        o.capacidad_ = o.cuenta_ = 0;
        o.elementos_ = nullptr;
    }

    // Room for n elements (none when n is 0), count 0, growth step (1 when 0). False when the
    // buffer cannot be had.
    bool Init(int32_t n, int32_t paso) {
        if (iniciado_) Free();
        if (n < 0) n = 0;
        if (n > 0) {
            elementos_ = static_cast<T*>(AllocMemoria(size_t(n) * sizeof(T)));
            if (!elementos_) return false;
        }
        capacidad_ = n;
        cuenta_ = 0;
        paso_ = paso > 0 ? paso : 1;
        iniciado_ = true;
        return true;
    }

    // Reserves n more elements at the end; the index of the first, or -1 when n is not positive
    // or memory runs out (the array is then unchanged).
    int32_t AddElementos(int32_t n) {
        if (n <= 0 || n > INT32_MAX - cuenta_) return -1;
        if (cuenta_ + n > capacidad_) {
            int32_t mas = paso_ > n ? paso_ : n;
            if (mas > INT32_MAX - cuenta_) mas = n;
            int32_t nueva = cuenta_ + mas;
            T* buffer = static_cast<T*>(AllocMemoria(size_t(nueva) * sizeof(T)));
            if (!buffer) return -1;
            for (int32_t i = 0; i < cuenta_; i++) {
                new (&buffer[i]) T(std::move(elementos_[i]));
                elementos_[i].~T();
            }
            FreeMemoria(elementos_);
            elementos_ = buffer;
            capacidad_ = nueva;
        }
        int32_t primero = cuenta_;
        for (int32_t i = 0; i < n; i++) new (&elementos_[primero + i]) T();
        cuenta_ += n;
        iniciado_ = true;
        return primero;
    }

    // Destroys the elements and frees the buffer; Init is needed again.
    void Free() {
        for (int32_t i = 0; i < cuenta_; i++) elementos_[i].~T();
        FreeMemoria(elementos_);
        elementos_ = nullptr;
        capacidad_ = cuenta_ = 0;
        iniciado_ = false;
    }

    T& operator[](int32_t i) { return elementos_[i]; }
    const T& operator[](int32_t i) const { return elementos_[i]; }
    // Null outside 0 .. count - 1.
    T* GetItem(int32_t i) { return i >= 0 && i < cuenta_ ? &elementos_[i] : nullptr; }
    int32_t GetNumElementos() const { return cuenta_; }
    int32_t GetCapacidad() const { return capacidad_; }
    int32_t GetPaso() const { return paso_; }
    bool IsIniciado() const { return iniciado_; }
    void SetUsuario(const char* usuario) { usuario_ = usuario ? usuario : kUsuarioArrayDin; }
    const char* GetUsuario() const { return usuario_; }

private:
    bool iniciado_ = false;
    int32_t paso_ = 0;
    int32_t capacidad_ = 0;
    int32_t cuenta_ = 0;
    T* elementos_ = nullptr;
    const char* usuario_ = kUsuarioArrayDin;
};
