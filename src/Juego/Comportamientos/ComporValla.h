// The fence: a line across a scenario's floor that walkers cross only the ways it allows, and that
// an order or message 51 marks for good.
#pragma once

#include "Juego/Comportamientos/ComporMarco.h"
#include "Juego/Bichos/DatosEspecificos.h"

// The fence's item data head; the fence record's fields are the behaviour's own.
class DatosValla : public DatosEspecificos {};

class ComporValla : public ComporMarco {
public:
    static constexpr int kLargoAbi = 80;

    // The fence line, its scenario and height; 1 without a floor polygon at the start.
    int Init(NodoMsb* parametros) override;
    // 51, or 6 with an order of type 8 or 9 (a PlantillaOrden), mark the fence for good.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // Joins the scenario's fence list.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;

    DatosValla datosValla;
    float posIni[3] = {};
    float posFin[3] = {};
    int32_t indiceEscenario = 0;
    float altura = 0;
    float holguraDerecha = 0;
    // Which ways the fence may be crossed.
    uint8_t haciaDerecha = 1;
    float holguraIzquierda = 0;
    uint8_t marcada = 0;
    uint8_t haciaIzquierda = 1;
    uint8_t especial = 0;
    PoligonoSuelo* sector = nullptr;
    DescFachada* fachada = nullptr;
    int32_t reservado = 0;
    char abi[kLargoAbi] = {};

    // The facade the fence stands on, told by the facade's map preparation.
    void SetFachada(DescFachada* d) override { fachada = d; }

protected:
    void LiberaPropia() override;
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 4; }
    DatosEspecificos* GetDatosTipo() override { return &datosValla; }
};
