// Tools and gear: wire cutters, a spade with its uses, rags for sewing uniforms, a backpack that
// belongs to one squad member, a plain item, and the leg-hold trap that catches soldiers.
#pragma once

#include "Juego/Comportamientos/ComporMarco.h"

#include <cstdint>

class ComporTenazas : public ComporMarco {
protected:
    bool SerializaItems(int, StreamGrabacion*) override { return true; }
    uint32_t GetTipoDueno() const override { return 32; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return 0x200; }
};

// Word 0: the uses left ("NUMDEUSOS", 3).
class ComporPala : public ComporMarco {
public:
    int Init(NodoMsb* parametros) override;
    // "\t999uses".
    bool GetTextoInfo(char* texto, int32_t tamano) override;

    int32_t GetUsos() const { return datosPala.palabras[0]; }

    DatosEspecificos datosPala;

protected:
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 72; }
    DatosEspecificos* GetDatosTipo() override { return &datosPala; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return 0x40000; }
};

// Word 0: the scraps ("NUMRETALES", 1000); word 1: the rank of uniform they mend ("TIPO_TRAPOS").
class ComporTrapo : public ComporMarco {
public:
    static constexpr int kLargoTipo = 200;

    int Init(NodoMsb* parametros) override;

    int32_t GetRetales() const { return datosTrapo.palabras[0]; }
    int32_t GetRango() const { return datosTrapo.palabras[1]; }

    DatosEspecificos datosTrapo;

protected:
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 107; }
    DatosEspecificos* GetDatosTipo() override { return &datosTrapo; }
    bool EsObjeto() const override { return true; }
};

// Word 0: the owner, the index 1..11 of the allied character named by "PROPIETARIO" (0: nobody's).
class ComporMochila : public ComporMarco {
public:
    static constexpr int kLargoNombre = 100;
    // What "PROPIETARIO" holds when the backpack is nobody's.
    static constexpr const char* kSinPropietario = "SIN_PROPIETARIO";

    int Init(NodoMsb* parametros) override;
    // Finds the owner by name.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;

    int32_t GetPropietario() const { return datosMochila.palabras[0]; }
    const char* GetNombrePropietario() const { return nombre; }

    DatosEspecificos datosMochila;

protected:
    void LiberaPropia() override;
    // The owner index, then the 100-byte name.
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 81; }
    DatosEspecificos* GetDatosTipo() override { return &datosMochila; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return 0x100000; }

private:
    char nombre[kLargoNombre] = {};
};

// An item with no type of its own.
class ComporGenerico : public ComporMarco {
protected:
    bool SerializaItems(int, StreamGrabacion*) override { return true; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return 0x40000; }
};

// Set (185) it shows "ABIERTO"; the first soldier or patrol leader who touches it (38) is hit
// (message 5, template 10) and the trap shuts ("CERRADO", sound "CEPO") until set again.
class ComporCepo : public ComporMarco {
public:
    static constexpr int32_t kArmar = 185, kTocado = 38;
    static constexpr int32_t kPlantillaCepo = 10;
    static constexpr float kVolumen = 0.75f;

    int Init(NodoMsb* parametros) override;
    void Mensaje(int32_t evento, intptr_t parametro) override;

    bool IsAbierto() const { return abierto != 0; }

protected:
    void LiberaPropia() override { abierto = 0; }
    // The open byte.
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 71; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return 0x40000; }

private:
    uint8_t abierto = 0;
};
