/*
 * Stores and looks up one character through a RefSegura, replacing its target on assignment.
 */
#include "Pantalla/Interfaz/RefBichoInterfaz.h"

#include "Juego/Bichos/Bicho.h"

RefBichoInterfaz& RefBichoInterfaz::operator=(Bicho* b) {
    RefSegura::Set(&ref_, b);
    return *this;
}

Bicho* RefBichoInterfaz::Get() const { return GetObjetivo<Bicho>(ref_); }
