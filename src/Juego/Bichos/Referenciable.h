// The common base of the named world objects that safe references may point at: the anchor of
// their ring and the 32-character token name.
#pragma once

#include "Juego/Bichos/RefSegura.h"

#include <cstdint>

class Referenciable {
public:
    Referenciable() { RefSegura::InitAncla(&ancla_); }
    // Clears every reference still pointing at the object; runs after the derived destructor.
    virtual ~Referenciable() { RefSegura::ClearAll(&ancla_); }
    Referenciable(const Referenciable&) = delete;
    Referenciable& operator=(const Referenciable&) = delete;

    virtual void NotifyEvento(int32_t evento, intptr_t parametro) = 0;

    RefSegura* GetAncla() { return &ancla_; }
    const char* GetNombreToken() const { return token_; }
    // Keeps at most 31 characters.
    void SetNombreToken(const char* token);

private:
    RefSegura ancla_;
    char token_[32] = {};
};

// The target of a reference made with RefSegura::Set, as the class the caller knows it by.
template <class T> T* GetObjetivo(const RefSegura& ref) {
    return static_cast<T*>(static_cast<Referenciable*>(ref.objetivo));
}
