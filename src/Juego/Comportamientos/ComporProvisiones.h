// Stacks a character carries to feed, drug or heal: food cans, sleeping pills, vials, first-aid
// kits, and the crate of bottles that can be drugged. Each keeps its counts in its item data words,
// where the stacking rules and the actions read them.
#pragma once

#include "Juego/Comportamientos/ComporMarco.h"

#include <cstdint>

// Word 0: the cans ("NUMUNIDADES", 1).
class ComporLataComida : public ComporMarco {
public:
    int Init(NodoMsb* parametros) override;
    // The count cut to the stack limit; 0 becomes 1.
    void PostInit() override;
    bool GetTextoInfo(char* texto, int32_t tamano) override;

    int32_t GetUnidades() const { return datosLata.palabras[0]; }

    DatosEspecificos datosLata;

protected:
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 94; }
    DatosEspecificos* GetDatosTipo() override { return &datosLata; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return 0x40000; }
};

// Word 0: the pills ("NUM_PASTILLAS", 3); the low byte of word 1 is set once they were used on a
// crate of bottles.
class ComporNarcoticos : public ComporMarco {
public:
    int Init(NodoMsb* parametros) override;
    // "\t900n" with one pill left, else "\t999n".
    bool GetTextoInfo(char* texto, int32_t tamano) override;

    int32_t GetPastillas() const { return datosNarcoticos.palabras[0]; }

    DatosEspecificos datosNarcoticos;

protected:
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 98; }
    DatosEspecificos* GetDatosTipo() override { return &datosNarcoticos; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return 0x40000; }
};

// The low byte of word 0 is the drugged byte; drugging (242) sets it and fires the mission event
// "EVENTO_AL_ENVENENARSE" when one is given.
class ComporCajaDeBotellas : public ComporMarco {
public:
    static constexpr int32_t kNarcotizada = 242;

    int Init(NodoMsb* parametros) override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    char* GetNombreIcono(char* nombre) override;

    bool IsNarcotizada() const { return (datosCaja.palabras[0] & 0xff) != 0; }

    DatosEspecificos datosCaja;
    int32_t evento = 0;

protected:
    void LiberaPropia() override;
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 99; }
    DatosEspecificos* GetDatosTipo() override { return &datosCaja; }
    bool EsObjeto() const override { return true; }
};

// Word 0: the vials ("NUMUNIDADES", 1); word 1: their doses, three to a vial.
class ComporAmpolla : public ComporMarco {
public:
    static constexpr int32_t kDosisPorAmpolla = 3;

    int Init(NodoMsb* parametros) override;
    // The vials cut to the stack limit (0 becomes 1); a changed count gives three doses a vial.
    void PostInit() override;
    bool GetTextoInfo(char* texto, int32_t tamano) override;

    int32_t GetUnidades() const { return datosAmpolla.palabras[0]; }
    int32_t GetDosis() const { return datosAmpolla.palabras[1]; }

    DatosEspecificos datosAmpolla;

protected:
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 82; }
    DatosEspecificos* GetDatosTipo() override { return &datosAmpolla; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return 0x40000; }
};

// Word 0 is the dose count ("CANT_DE_DOSIS", 1 when absent or 0); event 110 spends one while any is
// left.
class ComporBotiquin : public ComporMarco {
public:
    static constexpr int32_t kDosisUsada = 110;

    int Init(NodoMsb* parametros) override;
    // The doses cut to the stack limit; 0 becomes 1.
    void PostInit() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    bool GetTextoInfo(char* texto, int32_t tamano) override;
    // Leaves its entity untyped as well.
    void QuitaBicho() override;

    int32_t GetDosis() const { return datosBotiquin.palabras[0]; }

    DatosEspecificos datosBotiquin;

protected:
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 29; }
    bool TipoAlGrabar() const override { return true; }
    DatosEspecificos* GetDatosTipo() override { return &datosBotiquin; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return 0x100; }
};
