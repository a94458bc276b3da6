// The start of a character's path and the search for it.
#include "Juego/Animacion/BuscaCaminoHasta.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"

int BuscaCaminoHasta(Bicho* personaje, const float posicion[3], PoligonoSuelo* poligono, const float destino[3],
                     PoligonoSuelo* poligonoDestino, ResultadoCamino* camino) {
    if (!personaje || !posicion || !destino || !poligonoDestino || !camino) return 1;
    float inicio[3] = {posicion[0], posicion[1], posicion[2]};
    PoligonoSuelo* poligonoInicio = poligono;
    if (personaje->interaccion) {
        if (personaje->interaccion->GetPosAproximacion(inicio, poligonoInicio)) return 1;
    }
    if (!poligonoInicio) return 1;
    camino->Reset();
    const OpcionesCamino opciones;
    return BuscadorCaminos::BuscaCamino(personaje, poligonoInicio, inicio, poligonoDestino, destino, *camino,
                                        kTipoMovimientoCaminoHasta, kCapacidadesCaminoHasta, opciones, 1, 0, -1.0f);
}
