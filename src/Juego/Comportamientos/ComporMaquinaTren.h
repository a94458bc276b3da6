// The scripted train: when the mission fires its departure event the engine appears at its start
// point and runs straight at a constant speed to its end point, pulling up to five wagons,
// whistling once, puffing smoke and playing its running sound. The wagons do nothing by themselves.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <cstdint>

class PoligonoSuelo;

class ComporMaquinaTren : public Compor {
public:
    static constexpr int32_t kMaxVagones = 5;
    static constexpr int32_t kLargoNombreVagon = 20;
    // The saved block from the start point through the heading.
    static constexpr int32_t kBytesBloque = 208;
    static constexpr float kRadioLlegada = 15.0f;
    static constexpr int32_t kTicksHumo = 5;

    ComporMaquinaTren();
    ~ComporMaquinaTren() override;
    void Libera() override;
    // The start tick after the departure event; the move steps while running.
    void Update() override;
    // 50 with the departure event: the train sets off on the next tick.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // FLI_SALIDA_TREN, POS_A, POS_B, POS_PITIDO, VEL, TIEMPO_ESPERA, VAGONES (at most five names,
    // each cut to 19 characters), OFFSETS.
    int Init(NodoMsb* parametros) override;
    // The headings, the wagons by name (a name that finds no entity leaves that wagon out), the
    // start polygon, the sounds and the departure event's receiver.
    void PostInit() override;
    // The owner, the block, the wagons and the start polygon; no tag.
    int Serializa(int grabar, StreamGrabacion* s) override;

    float posA[3] = {};
    float posB[3] = {};
    float velocidad[3] = {};
    int32_t reservados[3] = {};
    int32_t numVagones = 0;
    char nombresVagones[kMaxVagones][kLargoNombreVagon] = {};
    int32_t offsets[kMaxVagones] = {};
    int32_t evento = 0;
    int32_t enMarcha = 0;
    int32_t tiempoEspera = 0;
    int32_t cuentaHumo = kTicksHumo;
    int32_t loopMaquina = 0;
    int32_t loopCola = 0;
    uint8_t pitado = 0;
    uint8_t salir = 0;
    float distanciaPitido = 0.0f;
    uint32_t rumbo = 0;
    Bicho* vagones[kMaxVagones] = {};
    PoligonoSuelo* poligonoInicio = nullptr;

private:
    void Limpia();
    void Arranca();
    void Avanza();
    void ParaLoops();
    // The last wagon found, or null.
    Bicho* GetCola() const;
    // The unit vector from the start point to the end point (zero when they meet).
    void Direccion(float dir[3]) const;
    // The block's fields in their saved order; false on a stream error.
    bool SerializaBloque(int grabar, StreamGrabacion* s);
};

// A wagon: passive; the engine places it through its motor.
class ComporVagonTren : public Compor {
public:
    int Init(NodoMsb* parametros) override;
};
