// Switches (wheels, levers and generic switches) that drive doors, lamps, electrified entities,
// cables and brother switches, and the scenery that fires one mission event when used.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <string>
#include <vector>

class Cable;

// A camera shot: where it stands, its scenario, turn and tilt (binary angles) and zoom.
struct InfoCompPos {
    PosMundo pos;
    int32_t escenario = 0;
    uint32_t giro = 0;
    uint32_t inclinacion = 0;
    float zoom = 1.0f;
};

// The switch record other code reads through the entity's type data.
class InfoInterruptor : public DatosEspecificos {
public:
    enum Tipo : int32_t { NULO = 0, RUEDA = 1, PALANCA = 2, GENERICO = 4 };

    int32_t tipo = GENERICO;
    uint8_t visualizacionLarga = 0;
    uint8_t encendido = 0;
    InfoCompPos camara;
};

class ComporInterruptor : public Compor {
public:
    static constexpr uint32_t kTipoInterruptor = 68;
    static constexpr uint32_t kFlagInterruptor = 0x4000000; // owner's flagsB
    static constexpr uint32_t kFlagCamara = 0x20;           // owner's flagsA
    // Request bits.
    static constexpr uint32_t kConmutar = 0x1;
    static constexpr uint32_t kTieneCamara = 0x2;
    static constexpr uint32_t kEncender = 0x4;
    static constexpr uint32_t kApagar = 0x8;
    // A saved list or event count above this is a damaged save.
    static constexpr int32_t kMaxLista = 4096;

    ~ComporInterruptor() override;
    void Libera() override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void PostInit() override;
    void PostCargaPartida() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The kind named by TIPO_INTERRUPTOR, without case; 0 for an unknown name.
    static int32_t TipoDeNombre(const char* nombre);

    InfoInterruptor info;
    uint32_t peticiones = 0;
    uint8_t peticionesExtra = 0;
    std::vector<Bicho*> activables;
    std::vector<std::string> nombresActivables;
    std::vector<Cable*> cables;
    std::vector<std::string> nombresCables;
    std::vector<Bicho*> hermanos;
    std::vector<std::string> nombresHermanos;
    std::vector<std::string> nombresElectrificados;
    std::vector<Bicho*> electrificados;
    std::vector<int32_t> eventosActivadores;
    std::vector<int32_t> eventosDesactivadores;
    int32_t eventoAlActivarse = 0;
    int32_t eventoAlDesactivarse = 0;

private:
    void LiberaTodo();
    void PonEstado(bool encender);
    void Anima(bool encendido, float a, float b);
};

class ComporLanzaEvento : public Compor {
public:
    static constexpr int kLargoTexto = 32;

    int Init(NodoMsb* parametros) override;
    void PostInit() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t evento = 0;
    char textoAyuda[kLargoTexto] = {};
};
