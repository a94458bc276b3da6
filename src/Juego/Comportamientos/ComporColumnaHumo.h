// A column of smoke rising from a fixed point: one smoke effect that lets out its particles at an
// even rate.
#pragma once

#include "Juego/Comportamientos/Compor.h"
#include "Juego/Efectos/EfectosHumo.h"

class ComporColumnaHumo : public Compor {
public:
    static constexpr int32_t kNumTamanos = 7;
    static constexpr int32_t kVidaInicial = 150;
    static constexpr float kRadioObjeto = 30.0f;

    ~ComporColumnaHumo() override;
    void Libera() override;
    // POSICION, CANTIDAD, DURACION, TAMANO (1..7, else 7), RADIO, OSCURO.
    int Init(NodoMsb* parametros) override;
    // Type code, no item data.
    int SetBicho(Bicho* dueno) override;
    // Both build the smoke when the owner's scenario has a scene.
    void PostInit() override;
    void PostCargaPartida() override;
    // While the scenario is shown: lets out the whole particles owed and steps the effect.
    void Update() override;
    // The frame's block, then amount to rate (40 bytes).
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The particle image of a size index; "Smoke" outside 0..5.
    static const char* GetImagenTamano(int32_t indice);

    int32_t cantidad = 0;
    int32_t duracion = 40;
    int32_t tamano = kNumTamanos - 1;
    int32_t radio = 15;
    int32_t oscuro = 0;
    float pos[3] = {};
    float acumulador = 0.0f;
    float ritmo = 0.0f;
    CuerpoHumo cuerpo;

private:
    void Limpia();
    void Construye();
};
