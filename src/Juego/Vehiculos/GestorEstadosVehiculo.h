// The engine of a driven vehicle as it sounds: starting, idling, moving at three speeds, stopping
// (and an inflatable boat's inflating, deflating and puncture), with frequency ramps between the
// states, extra loops for turret, gun and skid, and the continuous noise that soldiers hear.
#pragma once

#include <cstdint>
#include <string>

class Bicho;
class NodoMsb;
class StreamGrabacion;
struct Ruido;

class GestorEstadosVehiculo {
public:
    // Engine states.
    enum : int32_t {
        ST_INACTIVO = 0,
        ST_ARRANCANDO = 1,
        ST_RALENTI = 2,
        ST_MOVIENDOSE = 3,
        ST_MOVIENDOSE_RAPIDO = 4,
        ST_MOVIENDOSE_SUPER_RAPIDO = 5,
        ST_APAGANDO = 6,
        ST_INFLANDO = 7,
        ST_DESINFLANDO = 8,
        ST_PINCHADO = 9
    };
    // Extra sound bits.
    enum : int32_t { STX_GIRATORRETA = 1, STX_INCLINACANION = 2, STX_DERRAPANDO = 4 };
    // The sound codes, in saved order.
    enum : int32_t {
        S_ARRANCAR,
        S_RALENTI,
        S_MOVIENDOSE,
        S_MOVIENDOSERAPIDO,
        S_MOVIENDOSESRAPIDO,
        S_APAGANDO,
        S_LOGICO,
        S_INFLAR,
        S_DESINFLAR,
        S_PINCHAR,
        S_GIRATORRETA,
        S_DERRAPE,
        S_INCLINACANION,
        kNumSonidos
    };
    // The ramp constants, in saved order.
    enum : int32_t {
        FREQ_MOV,
        FREQ_MOV_RAP,
        FREQ_MOV_SRAP,
        FREQ_FINAL_RAL_A_MOV,
        VEL_RAL_A_MOV,
        FREQ_FINAL_RAL_A_MOV_RAP,
        VEL_RAL_A_MOV_RAP,
        FREQ_FINAL_RAL_A_MOV_SRAP,
        VEL_RAL_A_MOV_SRAP,
        FREQ_FINAL_MOV_A_RAL,
        VEL_MOV_A_RAL,
        FREQ_FINAL_MOV_A_APAGANDO,
        VEL_MOV_A_APAGANDO,
        FREQ_FINAL_MOV_RAP_A_RAL,
        VEL_MOV_RAP_A_RAL,
        FREQ_FINAL_MOV_SRAP_A_RAL,
        VEL_MOV_SRAP_A_RAL,
        FREQ_FINAL_MOV_RAP_A_APAGANDO,
        VEL_MOV_RAP_A_APAGANDO,
        FREQ_FINAL_MOV_SRAP_A_APAGANDO,
        VEL_MOV_SRAP_A_APAGANDO,
        VEL_MOV_RAP_MOV,
        VEL_MOV_SRAP_MOV,
        VEL_MOV_SRAP_MOV_RAP,
        VEL_VOL_SLIDE,
        kNumRampas
    };
    static const char* const kClavesSonido[kNumSonidos];
    static const char* const kClavesRampa[kNumRampas];

    GestorEstadosVehiculo() { Reset(); }
    GestorEstadosVehiculo(const GestorEstadosVehiculo&) = delete;
    GestorEstadosVehiculo& operator=(const GestorEstadosVehiculo&) = delete;

    // From the behaviour's GESTOR_ESTADOS node; 0, or 1 with the reason in GetError (the entity's
    // name, when given, opens it).
    int Init(const NodoMsb* nodo, const char* entidad = nullptr);
    void Release();
    void ReleaseB() { Release(); }
    void Reset();
    void SetBicho(Bicho* b) { vehiculo = b; }
    void ClearBicho() { vehiculo = nullptr; }
    void CambiaEstado(int32_t nuevo);
    void Update();
    void ActivaExtra(int32_t bit);
    void DesactivaExtra(int32_t bit);
    bool TieneFlag(int32_t bits) const { return (extras & bits) != 0; }
    bool IsSinMovimiento() const { return estado == ST_INACTIVO || estado == ST_RALENTI; }
    int32_t GetEstado() const { return estado; }
    const std::string& GetError() const { return error; }
    // The loaded byte, then the manager's fields; 0, or 1 when the vehicle is not found.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    int32_t estado = ST_INACTIVO;
    int32_t origenRampa = 0;
    int32_t extras = 0;
    int32_t tipo = -1;
    Bicho* vehiculo = nullptr;
    uint8_t sonidoEsLoop = 0;
    uint8_t motorSonando = 0;
    uint8_t loopTorreta = 0;
    uint8_t loopDerrape = 0;
    uint8_t loopCanion = 0;
    int32_t hSonido = 0;
    int32_t hReservado = 0;
    int32_t hTorreta = 0;
    int32_t hDerrape = 0;
    int32_t hCanion = 0;
    Ruido* ruido = nullptr;
    int32_t sonidos[kNumSonidos] = {};
    float rampas[kNumRampas] = {};
    float frecuencia = 0;
    float objetivoRampa = 0;
    float pasoRampa = 0;
    uint8_t enRampa = 0;
    float frecDinamica = 0;
    float factorDinamico = 1.0f;
    uint8_t reservado[20] = {};
    int32_t historia[10] = {};
    int32_t posHistoria = 1;
    int32_t numHistoria = 1;
    uint8_t sonidoInit = 0;
    uint8_t sonido = 0;
    uint8_t controlDinamico = 0;
    // Set by a load: the saved handles are kept for the saved form, never played with; the next
    // Update starts the sounds again.
    uint8_t handlesDeCarga = 0;

private:
    void SetEstado(int32_t s);
    void PlaySonidoEstado(int32_t clave, bool loop);
    void StopSonidoEstado();
    void StopExtrasYNada();
    bool AvanzaRampa();
    void Rampa(float objetivo, float paso);
    bool RampasPermitidas() const { return sonido && !sonidoInit; }
    bool SonandoEstado() const;
    void FrecuenciaSonido(float f);
    void InicioRuido();
    void FinRuido();
    void StopLoop(int32_t& h);
    void Reanuda();
    void Falla(const char* entidad, const char* motivo, const char* clave);

    std::string error;
};
