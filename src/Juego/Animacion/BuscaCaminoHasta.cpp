// The start of a character's path and the search for it.
#include "Juego/Animacion/BuscaCaminoHasta.h"

#include "Juego/Caminos/BuscadorCaminos.h"

int BuscaCaminoHasta(Bicho* personaje, const float posicion[3], PoligonoSuelo* poligono, const float destino[3],
                     PoligonoSuelo* poligonoDestino, ResultadoCamino* camino) {
    if (!personaje || !posicion || !destino || !poligonoDestino || !camino) return 1;
    return BuscaCaminoSiguienteObjetivo(personaje, posicion, poligono, destino, poligonoDestino, *camino);
}
