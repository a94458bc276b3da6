// The mission's alarms (section ALARMAS): named sirens that ring a looping sound, light their lamps,
// fall to a lower volume after a while and fade out when their time is up or they are switched off.
#pragma once

#include "Juego/Mundo/ReferenciasDatos.h"

#include <cstdint>
#include <string>
#include <vector>

class NodoMsb;
class StreamGrabacion;

class Alarma {
public:
    enum : int32_t { APAGADA = 0, SONANDO = 1, TERMINANDO = 2 };
    // Lamp events: on when it starts ringing, off when it stops.
    static constexpr int32_t kEventoLuzEncendida = 227;
    static constexpr int32_t kEventoLuzApagada = 226;
    // Ticks at full volume, of the fall to the floor, and of the fade-out.
    static constexpr int32_t kTicksPleno = 125;
    static constexpr int32_t kTicksRampa = 75;
    static constexpr int32_t kTicksFin = 50;

    // Reads one LISTA_ALARMAS element; 0 always (without NOMBRE it stays unloaded).
    int Load(const NodoMsb* nodo);
    void Libera();
    void Arranca();
    void EmpiezaFin();
    void Tick();
    void SetSonido(bool on);
    void ResolveLuces();
    // The loop again after a saved game was loaded: the restored one when the sounds hold it.
    void ReanudaSonido();

    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargada = 0;
    uint8_t disparada = 0;
    int32_t cuenta = 0;
    int32_t duracion = 500;
    int32_t estado = APAGADA;
    int32_t sonido = 0;
    std::string nombre;
    bool hayNombre = false;
    std::vector<RefNombreBicho> luces;
    uint8_t sonidoActivo = 1;
    float volumen = 0.0f;
    int32_t ticks = 0;
    uint8_t rampaHecha = 0;
    uint8_t enRampa = 0;
    float sueloRampa = 0.0f;
    float pasoRampa = 0.0f;

private:
    void AvisaLuces(int32_t evento);
    void Apaga();
    void AplicaVolumen(float v);
};

class GestorAlarmas {
public:
    static constexpr uint32_t kMaxAlarmas = 4096;
    static constexpr int32_t kMaxLuces = 4096;

    // Every element of the node's LISTA_ALARMAS; always 0.
    int Load(const NodoMsb* nodo);
    void Libera();
    // The first alarm of that name, ignoring case; -1 when none.
    int32_t FindAlarma(const char* nombre) const;
    Alarma* GetAlarma(int32_t i) { return i >= 0 && size_t(i) < alarmas.size() ? &alarmas[size_t(i)] : nullptr; }
    void ResolveLuces();
    void ResolveLuces2();
    void Update();
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    std::vector<Alarma> alarmas;
};

// The volume the alarms ring at: the options' game effects volume.
float GetVolumenAlarmas();
