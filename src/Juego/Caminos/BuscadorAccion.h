// The best-first search over the facades: the chain of connected facades from a character's
// facade to a target facade, written into a facade path. One search at a time, on the main
// thread, over a pool sized at mission set-up.
#pragma once

#include <cstdint>

class DescFachada;
class RutaFachada;

class BuscadorAccion {
public:
    // A pool of capacity nodes; 0 always, but no search runs when the allocation failed.
    static int32_t InitNodos(int32_t capacidad);
    static void LiberaNodos();
    static bool IsListo();
    // 0 when the chain was written into the path; 1 when there is none, an argument is missing,
    // a facade is not loaded or the pool runs out.
    static int32_t Busca(const float inicio[3], DescFachada* fachadaInicio, const float fin[3], DescFachada* destino,
                         RutaFachada* ruta);
};
