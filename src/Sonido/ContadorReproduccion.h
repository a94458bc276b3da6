// The playback counter of a recording being replayed, stepped by the application's draw and (while
// adaptive framing is off) by its frame limiter. Fast playback: the call that finds it at 25 acts
// and restarts it; otherwise every call acts.
#pragma once

struct ContadorReproduccion {
    int contador = 0;
    // True when this call acts.
    bool Paso(bool rapido) {
        if (!rapido) {
            contador = 0;
            return true;
        }
        const bool actua = contador == 25;
        if (actua) contador = 0;
        contador++;
        return actua;
    }
};
