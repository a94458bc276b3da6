// Stand-in for the weapon in hand until it is built: it keeps the weapon kind asked for and writes
// that kind into the unit's interface record.
#pragma once

#include <cstdint>

class Bicho;
class ComporUsuario;
class EstadoInterfazUnidad;

class ArmaEnMano {
public:
    virtual ~ArmaEnMano() = default;
    virtual int Init(ComporUsuario* c) {
        compor = c;
        return 0;
    }
    virtual void SetBicho(Bicho* b) { bicho = b; }
    // The kind to hold: 1 pistol, 3 short rifle, 4 machine gun, 5 harpoon gun, 7 bazooka.
    virtual void SelectArma(int32_t tipo) { tipoPedido = tipo; }
    // The kind's bit of flagsSituacion and word 74; the stand-in draws and holsters nothing.
    virtual void AplicaRepresentacion(EstadoInterfazUnidad& e) const;
    virtual bool GetFlagObjetivo() const { return flagObjetivo != 0; }

    ComporUsuario* compor = nullptr;
    Bicho* bicho = nullptr;
    int32_t tipoPedido = 0;
    int32_t tipoActual = 0;
    uint8_t flagObjetivo = 0;
};
