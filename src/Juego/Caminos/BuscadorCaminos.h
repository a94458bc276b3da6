// Stand-in for the path search until path finding is built: it finds no path. It keeps the last
// request it was given, so its callers can be checked until then.
#pragma once

#include "Juego/Caminos/BuscaCaminoAndando.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;

// The search's option block.
struct OpcionesCamino {
    int32_t valores[8] = {};
};

// What a search was asked for.
struct PeticionCamino {
    Bicho* bicho = nullptr;
    PoligonoSuelo* poligonoOrigen = nullptr;
    float origen[3] = {};
    PoligonoSuelo* poligonoDestino = nullptr;
    float destino[3] = {};
    ResultadoCamino* resultado = nullptr;
    int32_t tipoMovimiento = 0;
    uint32_t capacidades = 0;
    OpcionesCamino opciones;
    int32_t a = 0, b = 0;
    float c = 0;
};

class BuscadorCaminos {
public:
    // 0 when a path was found (it then fills the result); the stand-in gives 1.
    static int BuscaCamino(Bicho* bicho, PoligonoSuelo* poligonoOrigen, const float origen[3],
                           PoligonoSuelo* poligonoDestino, const float destino[3], ResultadoCamino& resultado,
                           int32_t tipoMovimiento, uint32_t capacidades, const OpcionesCamino& opciones, int32_t a,
                           int32_t b, float c);
    static const PeticionCamino& GetUltimaPeticion();
    static int32_t GetNumPeticiones();
};
