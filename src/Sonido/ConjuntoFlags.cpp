// The key table of the polled keys.
#include "Sonido/ConjuntoFlags.h"

namespace {

// Up, down, left, right, Control, Shift, Alt, space, keypad + - * /, Home, End, F10, F11, Enter, Tab.
constexpr uint32_t kClaves[ConjuntoFlags::kNumClaves] = {38,  40,  37,  39, 17, 16,  18,  32, 107,
                                                         109, 106, 111, 36, 35, 121, 122, 13, 9};

int Posicion(uint32_t clave) {
    for (int i = 0; i < ConjuntoFlags::kNumClaves; ++i)
        if (kClaves[i] == clave) return i;
    return -1;
}

} // namespace

uint32_t ConjuntoFlags::GetClave(int posicion) const {
    return posicion >= 0 && posicion < kNumClaves ? kClaves[posicion] : 0;
}

void ConjuntoFlags::Set(uint32_t clave, bool activa) {
    int i = Posicion(clave);
    if (i >= 0) SetBits(1u << (i + 1), activa);
}

bool ConjuntoFlags::Test(uint32_t clave) const {
    int i = Posicion(clave);
    return i >= 0 && TestBits(1u << (i + 1));
}
