// The path search stand-in: records the request and finds nothing.
#include "Juego/Caminos/BuscadorCaminos.h"

namespace {
PeticionCamino g_ultima;
int32_t g_numPeticiones = 0;
} // namespace

int BuscadorCaminos::BuscaCamino(Bicho* bicho, PoligonoSuelo* poligonoOrigen, const float origen[3],
                                 PoligonoSuelo* poligonoDestino, const float destino[3], ResultadoCamino& resultado,
                                 int32_t tipoMovimiento, uint32_t capacidades, const OpcionesCamino& opciones,
                                 int32_t a, int32_t b, float c) {
    PeticionCamino p;
    p.bicho = bicho;
    p.poligonoOrigen = poligonoOrigen;
    p.poligonoDestino = poligonoDestino;
    for (int i = 0; i < 3; i++) {
        p.origen[i] = origen ? origen[i] : 0.0f;
        p.destino[i] = destino ? destino[i] : 0.0f;
    }
    p.resultado = &resultado;
    p.tipoMovimiento = tipoMovimiento;
    p.capacidades = capacidades;
    p.opciones = opciones;
    p.a = a, p.b = b, p.c = c;
    g_ultima = p;
    if (g_numPeticiones < INT32_MAX) g_numPeticiones++;
    return 1;
}

const PeticionCamino& BuscadorCaminos::GetUltimaPeticion() { return g_ultima; }

int32_t BuscadorCaminos::GetNumPeticiones() { return g_numPeticiones; }
