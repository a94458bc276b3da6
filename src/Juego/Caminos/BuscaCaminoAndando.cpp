/*
 * Turns a walk request into one call of the polygon search, choosing the movement kind by the
 * character's side and fitting the capabilities to the character first.
 */
#include "Juego/Caminos/BuscaCaminoAndando.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/TiposMovimiento.h"

int BuscaCaminoAndando(Bicho* b, const float objetivo[3], PoligonoSuelo* poligono, ResultadoCamino& r) {
    r.Reset();
    if (!b || !objetivo || !poligono || !b->poligono) return 1;
    if (b->poligono == poligono) return 1;
    const bool aliado = b->bando == BANDO_ALIADO;
    CapacidadesMovimiento c;
    CapacidadesMovimiento::AjustaABicho(b, &c, 0);
    const int32_t tipo = aliado ? TMOV_ALIADO_ANFIBIO : TMOV_ALEMAN_ANFIBIO;
    // The physical state is checked, twin doors count for allies, and -1 sets no cost limit.
    return BuscadorCaminos::BuscaCamino(b, b->poligono, b->pos, poligono, objetivo, r, tipo,
                                        FL_USA_VALLAS | FL_USA_SALTO_DE_ACANTILADOS_A_AGUA, &c, aliado ? 1 : 0, 1,
                                        -1.0f) == 0
               ? 0
               : 1;
}
