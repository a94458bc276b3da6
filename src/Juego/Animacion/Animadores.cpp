// Stand-ins for the registered animators.
#include "Juego/Animacion/Animadores.h"

#include "utils/StreamGrabacion.h"

#include <cstring>

// Saves or loads N raw bytes after the base's block; a load zeroes them first, and a stream error
// releases the model and returns 1.
template <int32_t N> int AnimadorConBloque<N>::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) std::memset(bloque_, 0, sizeof bloque_);
    int r = Animador::Serializa(grabar, s);
    if (r || !cargado) return r;
    s->Serializa(grabar, bloque_, N);
    if (!s->HayError()) return 0;
    Libera();
    return 1;
}

// The body lives in this source file, so each size used elsewhere must be instantiated here.
template class AnimadorConBloque<17>;
