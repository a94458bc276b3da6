// Impact templates: the ready-made impact records handed to an entity when something hits, shoots,
// crushes or stuns it (event 5 of its notification).
#pragma once

#include <cstdint>

constexpr int32_t kNumPlantillasOrden = 25;

// Damage modes.
enum : int32_t {
    DANO_RESTA = 0, // the amount is subtracted from the life
    DANO_MITAD = 1, // half of the full life is subtracted
    DANO_MATA = 2,  // the life drops to 0 (2 and 3)
    DANO_MATA_B = 3,
};

// The four words of a template.
struct DatosOrden {
    int32_t tipo = 0;
    int32_t argumento = 0;
    int32_t modoDano = 0;
    int32_t cantidad = 0;
};

class PlantillaOrden {
public:
    PlantillaOrden() = default;

    // Copies the table row of that kind and makes the record valid; a kind outside 0..24 leaves
    // the record as it was.
    void Set(int32_t tipo);
    // As Set, then stores the argument.
    void SetConArg(int32_t tipo, int32_t argumento);
    // Overwrites the amount; does not make the record valid.
    void SetParametro(int32_t cantidad) { datos.cantidad = cantidad; }
    DatosOrden& Get(DatosOrden& salida) const {
        salida = datos;
        return salida;
    }
    bool IsValida() const { return valida != 0; }

    DatosOrden datos;
    uint8_t valida = 0;
};

// The row of a kind 0..24.
const DatosOrden& GetFilaPlantillaOrden(int32_t tipo);

class Bicho;
class PoligonoSuelo;

// What an impact hands its receiver (event and message 5): the attacker, a second character, the
// template with its kind and damage, and where the attacker stood. It lives for the call only:
// a receiver that keeps it copies it.
struct RegistroImpacto {
    Bicho* atacante = nullptr;
    Bicho* segundo = nullptr;
    const PlantillaOrden* plantilla = nullptr;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    // Ticks before the receiver's life takes the damage.
    int32_t retardo = 0;
};
