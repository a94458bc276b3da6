// A fixed lamp: one dynamic light of the world aimed at a point, which may circle round it, blink,
// be switched on and off and be broken by a hit.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <cstdint>

class LuzDinamica;

class ComporBombilla : public Compor {
public:
    static constexpr int kLargoDestrozo = 50;
    static constexpr uint32_t kFlagLuzEncendida = 0x2; // owner's flagsA
    static constexpr float kRadioPorDefecto = 64.0f;
    // Ticks between blink toggles, used in turn.
    static constexpr int32_t kTablaParpadeo[] = {20, 2, 30, 3, 3, 20, 30, 1};
    static constexpr int32_t kNumParpadeos = 8;
    // The saved record's size, before the light's name.
    static constexpr int32_t kTamRegistro = 100;

    ~ComporBombilla() override;
    void Libera() override;
    // 1 (inactive) without POS_TARGET_LUZ.
    int Init(NodoMsb* parametros) override;
    // Makes, places and lights the world light and shows the associated scene object.
    int SetBicho(Bicho* dueno) override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint8_t giratoria = 0;
    uint8_t parpadeante = 0;
    uint8_t conFoco = 0;
    uint8_t encendida = 0;
    uint8_t rota = 0;
    uint8_t rompible = 0;
    int32_t objetoEscena = -1;
    int32_t velGiro = 0;
    int32_t indiceParpadeo = 0;
    int32_t cuentaParpadeo = 0;
    float radioLuz = kRadioPorDefecto;
    float radioGiro = 0;
    char destrozo[kLargoDestrozo] = {};
    uint32_t anguloGiro = 0;
    float objetivo[3] = {};
    LuzDinamica* luz = nullptr;

private:
    void Limpia();
    void Enciende(bool on);
    void MuestraDestrozo(bool visible);
};
