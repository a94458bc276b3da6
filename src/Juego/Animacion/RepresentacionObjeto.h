// Stand-in for the 2D animator until the 2D representations are built: it has no sequences.
#pragma once

#include <cstdint>

class RepresentacionObjeto {
public:
    // 0 when the named sequence starts at that frame; there are none yet.
    int SetSecuencia(const char*, int32_t) { return 1; }
    void SetMarcoEscena(int32_t marco) { marcoEscena = marco; }
    int SetIndicador(int32_t) { return 0; }

    int32_t marcoEscena = 0;
};
