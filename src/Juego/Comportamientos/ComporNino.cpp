// The child behaviour's attachment.
#include "Juego/Comportamientos/ComporNino.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"

int ComporNino::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = TPB_NINO;
    if (g_Mundo) g_Mundo->AddNino(dueno);
    return 0;
}
