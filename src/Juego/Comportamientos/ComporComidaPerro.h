// Dog food: thrown to a dog it flies for a tick per 30 units, smells while it lies in the world, is
// eaten a bite at a time, rots, can be drugged, and with "VUELVE_AL_AGOTARSE" comes back to the
// container or place it started in once used up or rotten.
#pragma once

#include "Juego/Comportamientos/ComporMarco.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class ComporComidaPerro : public ComporMarco {
public:
    static constexpr int32_t kSacada = 42, kMetida = 43, kLanzada = 129, kBocado = 222, kNarcotizada = 242;
    // Flight ticks per unit thrown (one tick each 30 units).
    static constexpr float kTicksPorUnidad = 0.033333335f;
    // The entity's dog-food bit (flagsControl2), food-and-drug category and lure bit (flagsA).
    static constexpr uint32_t kBitComida = 0x800000, kCategoria = 0x40000, kBitCebo = 0x1000;

    // "NUMBOCADOS" (-1: no limit), "TIEMPOPUDRIRSE" (ticks, -1: never), "VUELVE_AL_AGOTARSE".
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // The home it comes back to, and the smell when it lies in the world.
    void PostInit() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    char* GetNombreIcono(char* nombre) override;
    const char* GetTextoAyuda() override;

    // The item data words the dog reads: bites left, rot ticks left, flight ticks left.
    int32_t GetBocados() const { return datosComida.palabras[0]; }
    int32_t GetTicksPudrirse() const { return datosComida.palabras[1]; }
    int32_t GetTicksVuelo() const { return datosComida.palabras[2]; }
    bool IsNarcotizada() const { return narcotizada != 0; }
    Ruido* GetOlor() const { return olor; }
    Bicho* GetCasa() const { return casa; }

    DatosEspecificos datosComida;

protected:
    void LiberaPropia() override;
    // Bites, rot ticks, the smell by its world index, the home container, the home place, flight
    // ticks, then 20 bytes: returns, drugged, two zero bytes, the initial bites and rot ticks and the
    // two help-text ids.
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return narcotizada ? 113 : 59; }
    DatosEspecificos* GetDatosTipo() override { return &datosComida; }

private:
    void Huele();
    void CallaOlor();
    void SacaDelMundo();
    void Vuelve();

    Ruido* olor = nullptr;
    Bicho* casa = nullptr;
    PosMundo posCasa;
    uint8_t vuelve = 0;
    uint8_t narcotizada = 0;
    int32_t bocadosIniciales = -1;
    int32_t pudrirseIniciales = -1;
    int32_t ayuda = 0;
    int32_t ayudaNarcotizada = 0;
};
