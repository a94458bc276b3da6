// A character held by an interface element or batch: it reads null once the character has left
// the world, so nothing reaches a destroyed character.
#pragma once

#include "Juego/Bichos/RefSegura.h"

class Bicho;

class RefBichoInterfaz {
public:
    RefBichoInterfaz() = default;
    RefBichoInterfaz(const RefBichoInterfaz&) = delete;
    RefBichoInterfaz& operator=(const RefBichoInterfaz&) = delete;
    ~RefBichoInterfaz() { RefSegura::Reset(&ref_); }

    RefBichoInterfaz& operator=(Bicho* b);
    Bicho* Get() const;
    operator Bicho*() const { return Get(); }
    Bicho* operator->() const { return Get(); }

private:
    RefSegura ref_;
};
