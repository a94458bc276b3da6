// Documents and mission objects: the cipher machine with its papers and rotors, the password, the
// radio codes that fire a mission event once an ally holds them, the invasion map, the prison
// papers, the numbered trinkets, the mirror, and the two treasures carried in both arms. Most only
// give their entity its type code so that actions, the interface and the mission recognise it.
#pragma once

#include "Juego/Comportamientos/ComporMarco.h"

#include <cstdint>

// The marker bit of documents and small items in the entity's flagsC.
inline constexpr uint32_t kBitDocumento = 0x40000;

// A document with a type code and no item data.
template <uint32_t Tipo> class ComporDocumento : public ComporMarco {
public:
    static constexpr uint32_t kTipo = Tipo;

protected:
    bool SerializaItems(int, StreamGrabacion*) override { return true; }
    uint32_t GetTipoDueno() const override { return Tipo; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return kBitDocumento; }
};

class ComporEnigma : public ComporDocumento<85> {};
class ComporDocsEnigma : public ComporDocumento<89> {};
class ComporRodillosEnigma : public ComporDocumento<115> {};
class ComporSantoYSena : public ComporDocumento<90> {};

// Keeps the type and item data its entity's description gave it.
class ComporMapaInv : public ComporMarco {
public:
    int SetBicho(Bicho* dueno) override;

protected:
    bool SerializaItems(int, StreamGrabacion*) override { return true; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return kBitDocumento; }
};

// Fires its mission event ("EVENTO_CODIGOS") the first time it passes into the hands of an ally.
class ComporCodigosRadio : public ComporMarco {
public:
    static constexpr uint32_t kTipo = 96;

    int Init(NodoMsb* parametros) override;
    void Mensaje(int32_t evento, intptr_t parametro) override;

    bool IsLanzado() const { return lanzado != 0; }

    uint8_t lanzado = 0;
    int32_t evento = 0;

protected:
    void LiberaPropia() override;
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return kTipo; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return kBitDocumento; }
};

// Word 0: the document kind ("TIPODOC": 1 "CODEBOOK", 2 "DOCREF", 4 "DOCMAP", 0 anything else);
// word 1: the event ("EVENTO_A_LANZAR") that the action reading the document fires. The entity's
// graphic shows the sequence named after the kind.
class ComporDocsZezidiv : public ComporMarco {
public:
    static constexpr uint32_t kTipo = 125;
    static constexpr int kLargoTipoDoc = 100;
    static constexpr int kLargoEvento = 128;

    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;

    int32_t GetClase() const { return datosDoc.palabras[0]; }
    int32_t GetEvento() const { return datosDoc.palabras[1]; }
    // The kind of a "TIPODOC" text, compared exactly.
    static int32_t ClaseDeNombre(const char* nombre);
    // The graphic's sequence of a kind: "" for 0 or an unknown kind.
    static const char* SecuenciaDeClase(int32_t clase);

    DatosEspecificos datosDoc;

protected:
    void LiberaPropia() override;
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return kTipo; }
    DatosEspecificos* GetDatosTipo() override { return &datosDoc; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return kBitDocumento; }
};

// Word 0: the trinket's number ("ID_CHICHINABO", 0; -1 before it is read).
class ComporChichinabo : public ComporMarco {
public:
    static constexpr uint32_t kTipo = 123;

    ComporChichinabo() { datosChichinabo.palabras[0] = -1; }
    int Init(NodoMsb* parametros) override;

    int32_t GetNumero() const { return datosChichinabo.palabras[0]; }

    DatosEspecificos datosChichinabo;

protected:
    void LiberaPropia() override { datosChichinabo.palabras[0] = -1; }
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return kTipo; }
    DatosEspecificos* GetDatosTipo() override { return &datosChichinabo; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return kBitDocumento; }
};

// Word 0: how long a flash of the mirror dazzles (the global "TICKS_DESLUMBRADO"; 100 before Init).
class ComporEspejo : public ComporMarco {
public:
    static constexpr uint32_t kTipo = 102;
    static constexpr int32_t kTicksPorDefecto = 100;

    ComporEspejo() { datosEspejo.palabras[0] = kTicksPorDefecto; }
    int Init(NodoMsb* parametros) override;

    int32_t GetTicksDeslumbrado() const { return datosEspejo.palabras[0]; }

    DatosEspecificos datosEspejo;

protected:
    void LiberaPropia() override { datosEspejo.palabras[0] = kTicksPorDefecto; }
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return kTipo; }
    DatosEspecificos* GetDatosTipo() override { return &datosEspejo; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return kBitDocumento; }
};

// A heavy treasure carried in both arms: picked up (197, the carrier) it hides its model parts and
// follows the carrier; put down (198) it stands in its base pose, shown again.
class ComporTesoro : public ComporMarco {
public:
    // The carried-load bit of the entity's flagsC, as barrels set it.
    static constexpr uint32_t kBitCarga = 0x10000;

    void Mensaje(int32_t evento, intptr_t parametro) override;

    bool IsLlevado() const { return portador != nullptr; }
    Bicho* GetPortador() const { return portador; }

protected:
    void LiberaPropia() override { portador = nullptr; }
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return kBitCarga; }

    Bicho* portador = nullptr;
};

class ComporCajaDelOro : public ComporTesoro {
public:
    static constexpr uint32_t kTipo = 79;

    // Also shows its model parts.
    int SetBicho(Bicho* dueno) override;

protected:
    uint32_t GetTipoDueno() const override { return kTipo; }
};

class ComporMonoOro : public ComporTesoro {
public:
    static constexpr uint32_t kTipo = 118;

protected:
    uint32_t GetTipoDueno() const override { return kTipo; }
};
