// Telephones: one end of a line. Using it calls the partner, which rings until its named soldier
// answers or the ring time runs out; when the call ends the soldier is sent off or told it is over.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/ComporInterruptor.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

// The public part of a telephone, given to its entity as type data.
class InfoTelefono : public DatosEspecificos {
public:
    uint8_t enLlamada = 0;
    uint8_t sonando = 0;
    Bicho* pareja = nullptr;
    InfoCompPos vistaDramatica;
};

// The record of a use (236): who uses it and whether the call is a good one (0 when answering).
struct UsoTelefono {
    Bicho* usuario = nullptr;
    uint8_t buena = 0;
};

class ComporTelefono : public Compor {
public:
    static constexpr uint32_t kTipoTelefono = 97;
    static constexpr uint32_t kFlagUsable = 0x80; // owner's flagsB
    static constexpr int kLargoNombre = 32;

    enum Estado : int32_t {
        REPOSO = 0,
        LLAMANDO_ERRONEA = 1,
        LLAMANDO_BUENA = 2,
        SONANDO_ERRONEA = 3,
        SONANDO_BUENA = 4,
        CONTESTADA_ERRONEA = 5,
        CONTESTADA_BUENA = 6,
    };
    // Messages between the two ends and to the called soldier.
    static constexpr int32_t kMsgUsar = 236;
    static constexpr int32_t kMsgColgado = 237;
    static constexpr int32_t kMsgLlamadaEntrante = 238;
    static constexpr int32_t kMsgVeAContestar = 239;
    static constexpr int32_t kMsgLlamadaTerminada = 240;
    static constexpr int32_t kMsgVeAPosicion = 241;

    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void PostInit() override;
    void PostCargaPartida() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    void Libera() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    char nombrePareja[kLargoNombre] = {};
    char nombreLlamado[kLargoNombre] = {};
    Bicho* usuario = nullptr;
    Bicho* llamado = nullptr;
    PosMundo posMandar;
    int32_t tiempoBuena = 100;
    int32_t tiempoErronea = 50;
    int32_t tiempoSonando = 100;
    int32_t tiempoCoger = 50;
    int32_t cuenta = 0;
    int32_t eventoBuena = 0;
    int32_t loopTimbre = 0;
    InfoTelefono info;

private:
    void Limpia();
    void Usa(const UsoTelefono& uso);
    void Entrante(bool buena);
    void Termina();
    void PonUsable(bool usable);
};
