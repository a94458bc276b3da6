// What the driver's and the gunner's seats inside a crewed tank share: finding the tank by its
// token, taking and leaving the seat and the common part of the saved block.
#pragma once

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/Compor.h"

#include <cstdint>

class DatosInteriorVehiculo;

class ComporAsientoInterior : public Compor {
public:
    enum : int32_t { LIBRE = 0, SIN_ENLAZAR = 1, SIN_TANQUE = 2, SENTANDOSE = 3, OCUPADO = 4 };
    enum : int32_t { EV_SIENTA = 104, EV_SENTADO = 105, EV_LEVANTA = 106 };
    static constexpr int32_t kLongToken = 32;
    static constexpr uint32_t kListaPersonajes = 8;

    ~ComporAsientoInterior() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    void PostCargaPartida() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    Bicho* tanque = nullptr;
    Bicho* sentado = nullptr;
    char token[kLongToken] = {};
    int32_t estado = SIN_ENLAZAR;
    uint8_t aproximando = 0;
    uint8_t sacadoDeLista = 0;
    int32_t cuenta = 0;
    DatosInteriorVehiculo* datos = nullptr;

protected:
    // The description key naming the tank.
    virtual const char* GetClaveToken() const = 0;
    virtual uint32_t GetTipo() const = 0;
    // The offer bit of flagsA: take this seat.
    virtual uint32_t GetBitOferta() const = 0;
    virtual const char* GetAnimSentar() const = 0;
    // The character's reference to the seat it sits in.
    virtual Bicho* Bicho::*GetRefAsiento() const = 0;
    // Linked: what the seat copies from the record.
    virtual void Enlazado() {}
    // Seated, and left: the engine and the seat's own state.
    virtual void Sentado() {}
    virtual void Levantado() {}
    // Each tick while occupied.
    virtual void Ocupado() {}
    // Other messages.
    virtual void MensajePropio(int32_t, intptr_t) {}
    // The seat's own fields after the common ones; false on a stream error.
    virtual bool SerializaPropio(int grabar, StreamGrabacion* s) = 0;
    // Clears the seat's own fields before a load.
    virtual void LimpiaPropio() {}
    void Limpia();

private:
    // The fields both seats save; false on a stream error or a bad value.
    bool SerializaComun(int grabar, StreamGrabacion* s);
    void Enlaza();
    void Sentandose();
    void Sienta();
};
