// Explodable scenery: a strong enough blast plays its destruction once and fires its mission
// event, its graphic destruction and its destruction script.
#pragma once

#include "Juego/Comportamientos/Compor.h"

class ComporExplotable : public Compor {
public:
    static constexpr uint32_t kTipoExplotable = 64;
    static constexpr int kLargoAnimacion = 100;
    // The detection thresholds: the explosion classes minor, medium and major.
    enum : int32_t { EXPLOSION_MENOR = 0, EXPLOSION_MEDIANA = 1, EXPLOSION_MAYOR = 2 };

    ~ComporExplotable() override;
    void Libera() override;
    // INTENSIDAD_DETECCION (unknown text: minor), EVENTO, DESTROZOOGRAFICO, SCRIPTEVENTOS (four
    // characters each), ANIEXPLOSION, CACHE.
    int Init(NodoMsb* parametros) override;
    // Type 64, no item data.
    int SetBicho(Bicho* dueno) override;
    // Counts the destruction down; with CACHE its last tick applies the model display option.
    void Update() override;
    // 5: an explosion of at least the threshold's class.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, event, exploded and cache bytes, the 100-byte animation set name,
    // threshold, graphic destruction, script, ticks left.
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t evento = 0;
    uint8_t explotado = 0;
    uint8_t cache = 0;
    char animacion[kLargoAnimacion] = {};
    int32_t umbral = EXPLOSION_MENOR;
    int32_t destrozoGrafico = 0;
    int32_t script = 0;
    int32_t ticksAnimacion = 0;

private:
    void Limpia();
    void Explota();
};
