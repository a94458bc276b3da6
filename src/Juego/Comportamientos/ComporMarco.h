// The frame the item and scenery behaviours share: the saved block's head (the active byte and
// the owner) before the class's own fields, and for items the type code, item data and category
// bits they give their owner on joining it and take back on leaving.
#pragma once

#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class AristaPoligono;
class Cable;
class DescFachada;
class EntradaNombre;
class PoligonoSuelo;
struct Ruido;

// The saved block: the active byte, the owner, the class's own fields, then the owner's type
// code for the classes that give one.
class ComporMarco : public Compor {
public:
    ~ComporMarco() override { Compor::Libera(); }
    int Serializa(int grabar, StreamGrabacion* s) override;
    // Items give their owner their type code, with their data words, on joining it.
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;

protected:
    // The class's own release of its state; the base has none.
    virtual void LiberaPropia() {}
    // The class's own fields after the owner; false when one cannot be transferred.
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
