// A box that characters carry and force open, and a safe that swings its door open once: each
// publishes its record as its entity's type data.
#pragma once

#include "Juego/Comportamientos/ComporMarco.h"
#include "Juego/Comportamientos/DatosCaja.h"

#include <cstdint>

// Shut unless "CERRADA" says otherwise; "EVENTO_SELECCIONABLE" names a mission event that makes
// it selectable (until then it stays out of the selection list).
class ComporCaja : public ComporMarco {
public:
    static constexpr uint32_t kTipo = 43;
    static constexpr uint32_t kCategoria = 0x10000; // owner's flagsC
    static constexpr uint32_t kCaja = 0x8000000;    // owner's flagsB
    static constexpr uint32_t kConContenido = 0x10; // owner's flagsA, once open

    ~ComporCaja() override { LiberaPropia(); }
    int Init(NodoMsb* parametros) override;
    // Shows the model and marks the owner a box (and searchable when open).
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // Registers for its selectable event and leaves the selection list until it fires.
    void PostInit() override;
    // 50 its event: selectable; 132 forced open; 197 taken up by the carrier (once); 198 put down.
    void Mensaje(int32_t evento, intptr_t parametro) override;

    DatosCaja datosCaja;
    Bicho* portador = nullptr;

protected:
    void LiberaPropia() override;
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return kTipo; }
    DatosEspecificos* GetDatosTipo() override { return &datosCaja; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return kCategoria; }
};

// Event 46 opens a closed safe; its door swings open on the next update.
class ComporCajaFuerte : public ComporMarco {
public:
    static constexpr uint32_t kTipo = 20;
    static constexpr uint32_t kCerrada = 0x800;     // owner's flagsB: may be opened
    static constexpr uint32_t kConContenido = 0x10; // owner's flagsA, once open

    ~ComporCajaFuerte() override { LiberaPropia(); }
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // Plays the opening once and leaves the per-tick list.
    void Update() override;

    DatosCajaFuerte datosCajaFuerte;
    uint8_t abriendo = 0;

protected:
    void LiberaPropia() override;
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return kTipo; }
    DatosEspecificos* GetDatosTipo() override { return &datosCajaFuerte; }
};
