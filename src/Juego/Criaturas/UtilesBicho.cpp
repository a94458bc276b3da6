// Small stateless helpers over entities.
#include "Juego/Criaturas/UtilesBicho.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Menus/Perfiles.h"

int32_t GetNivelVida(const Bicho* b) {
    if (!b || !b->personaje) return 0;
    // Out of action on a harder difficulty shows nothing, except for the one character who
    // always shows his life.
    constexpr int32_t kVaziri = 9;
    if ((b->flagsEstado & 0x21) && Perfiles::GetDificultadActual() != 0 && GetIndiceComando(b) != kVaziri) return 0;
    if (!(b->personaje->vida1 > 0)) return 1;
    if (!(b->personaje->vida2 > 0)) return 2;
    const int32_t m = b->vidaMaxima, v = b->vida;
    if (v >= 2 * m / 3) return 0;
    if (v < m / 3) return 4;
    return 3;
}
