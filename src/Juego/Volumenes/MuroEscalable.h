// The selection area of a climbable wall: a "Pared" volume over a floor edge.
#pragma once

#include "Juego/Volumenes/Area.h"

class MuroEscalable : public Muro {
public:
    static constexpr int32_t kTipo = 1;

    MuroEscalable() { tipo = kTipo; }
    // The wall over the edge in that scenario; 0 when the area owns a volume, else 1.
    int Load(int32_t identificador, AristaPoligono* arista);
    // The string table's "MESC".
    const char* GetNombre() override;
};
