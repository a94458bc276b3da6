// The decoy and the remote that switches it. The decoy publishes in its type data flagA (destroyed)
// and flagB (on); the remote names its decoy in the type data's object.
#pragma once

#include "Juego/Comportamientos/ComporMarco.h"

#include <cstdint>

class ComporSenuelo : public ComporMarco {
public:
    enum : int32_t { SONANDO = 0, CALLADO = 1, ROTO = 2 };
    // Switch on, switch off, taken into some contents, hit.
    static constexpr int32_t kEnciende = 48, kApaga = 49, kCogido = 43, kImpacto = 5;
    static constexpr float kVolumen = 0.75f;

    // Silent; the sound is loaded beforehand.
    int Init(NodoMsb* parametros) override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // Leaves its entity untyped as well.
    void QuitaBicho() override;

    bool IsRoto() const { return datosSenuelo.GetFlagA() != 0; }
    bool IsSonando() const { return datosSenuelo.GetFlagB() != 0; }

    DatosEspecificos datosSenuelo;
    int32_t estado = CALLADO;
    int32_t loop = 0;
    Ruido* ruido = nullptr;

protected:
    void LiberaPropia() override;
    // Destroyed and on bytes, state, loop, then the noise by its world index.
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 5; }
    DatosEspecificos* GetDatosTipo() override { return &datosSenuelo; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return 0x2; }

private:
    void CallaRuido();
};

// Finds its decoy by name once active ("TOKEN_SENUELO", "SENUELO" by default) and passes events
// 48 and 49 on to it.
class ComporActivador : public ComporMarco {
public:
    static constexpr int32_t kLargoToken = 32;

    int Init(NodoMsb* parametros) override;
    void PostInit() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;

    Bicho* GetSenuelo() const { return senuelo; }

    DatosEspecificos datosActivador;
    char tokenSenuelo[kLargoToken] = {};

protected:
    void LiberaPropia() override;
    // The decoy by reference, then its name (32 bytes).
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 93; }
    DatosEspecificos* GetDatosTipo() override { return &datosActivador; }
    bool EsObjeto() const override { return true; }
    uint32_t GetCategoria() const override { return 0x40000; }

private:
    void SetSenuelo(Bicho* b);
    Bicho* senuelo = nullptr;
};
