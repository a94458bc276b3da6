// Footprint actions: footprint entities that soldiers can find and follow, left every 60 units,
// and marks printed on the ground every 20 units, alternating 6 units to each side of the path.
#pragma once

#include "Juego/Acciones/Accion.h"

class Ac_DejarPisadasLogicas : public Accion {
public:
    static constexpr float kDistancia2 = 3600.0f;
    // The ticks a footprint lasts.
    static constexpr int32_t kTicksPisada = 150;

    ~Ac_DejarPisadasLogicas() { DestroyBase(); }
    int Init(NodoMsb* parametros) override;
    void Activa() override;
    void Update() override;
    // Always takes the owner; 0.
    int SetBicho(Bicho* b) override;
    void QuitaBicho() override { bicho = nullptr; }
    // The base form, then the count and the last footprint position.
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t cuenta = 0;
    float ultima[3] = {};

protected:
    // Leaves one footprint entity at the owner's place; the count is its number. True when made.
    virtual bool CreaPisada(int32_t numero);
};

class Ac_DejarPisadasGraficas : public Accion {
public:
    static constexpr float kPaso = 20.0f;
    static constexpr float kLado = 6.0f;
    static constexpr int32_t kValorMarca = 200;

    ~Ac_DejarPisadasGraficas() { DestroyBase(); }
    int Init(NodoMsb* parametros) override;
    void Activa() override;
    void Update() override;
    int SetBicho(Bicho* b) override;
    void QuitaBicho() override { bicho = nullptr; }
    // The base form, then the 36-byte state.
    int Serializa(int grabar, StreamGrabacion* s) override;

    float anterior[3] = {};
    float movimiento[3] = {};
    uint32_t reservado = 0;
    int32_t cuenta = 0;
    float distancia = 0;

protected:
    // Prints one mark at p on the ground of the owner's scenario.
    virtual void ImprimeMarca(const float p[3], uint32_t angulo, int32_t clase);
};

// The mark kind of a footprint tone name ("TONO_GRIS" 2, "TONO_AZUL" 4, "TONO_AZULADO" 6, else 0).
int32_t GetClaseTonoHuellas(const char* tono);
