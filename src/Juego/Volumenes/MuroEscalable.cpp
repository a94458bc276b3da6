// The climbable wall's load and name.
#include "Juego/Volumenes/MuroEscalable.h"

#include "utils/TablaCadenas.h"

// Demands propio and volumen after Muro::Load, because that also returns 0 when no Pared could be
// created.
int MuroEscalable::Load(int32_t identificador, AristaPoligono* arista) {
    if (Muro::Load(identificador, arista) != 0) return 1;
    return propio && volumen ? 0 : 1;
}

const char* MuroEscalable::GetNombre() {
    return g_TablaCadenas ? g_TablaCadenas->GetCadena(uint32_t(EmpaquetaIdTexto("MESC"))) : nullptr;
}
