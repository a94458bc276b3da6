// Scenery and item behaviours whose saved state is built while their reading and per-tick code
// is not: each keeps the members its saved block holds, in the block's order and sizes. Members
// with no known meaning yet are kept as raw blocks.
#pragma once

#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Vehiculos/ListaOcupantes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class AristaPoligono;
class Cable;
class DescFachada;
class EntradaNombre;
class PoligonoSuelo;
struct Ruido;

template <std::size_t N> using Bloque = std::array<uint8_t, N>;

// The common frame of the saved block: the active byte, the owner, the class's items, then the
// owner's type code for the classes that give one.
class ComporGrabado : public Compor {
public:
    ~ComporGrabado() override { Compor::Libera(); }
    int Serializa(int grabar, StreamGrabacion* s) override;
    // Items give their owner their type code, with their data words, on joining it.
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;

protected:
    // The class's own release of its state; the base has none.
    virtual void LiberaPropia() {}
    // The items after the owner; false when one cannot be transferred.
    virtual bool SerializaItems(int grabar, StreamGrabacion* s) = 0;
    // The type code given to the owner (0: none) and whether saving gives it too.
    virtual uint32_t GetTipoDueno() const { return 0; }
    virtual bool TipoAlGrabar() const { return false; }
    virtual DatosEspecificos* GetDatosTipo() { return nullptr; }
    virtual bool EsObjeto() const { return false; }
    // The item-category bits of the owner's flagsC that an item sets on joining and clears on
    // leaving it.
    virtual uint32_t GetCategoria() const { return 0; }
};

class ComporValla : public ComporGrabado {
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
