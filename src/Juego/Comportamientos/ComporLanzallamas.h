// The flame-thrower item: its fuel and the size of its flame.
#pragma once

#include "Juego/Comportamientos/ComporObjeto.h"

// Item data words: 0 fuel left, 1 fuel capacity, 2..4 the flame's width, length and height as
// the bits of their floats.
class ComporLanzallamas : public ComporObjeto {
public:
    static constexpr int32_t kCapacidadPorDefecto = 100;

    ComporLanzallamas() : ComporObjeto(FichaObjeto{TPB_LANZALLAMAS, CATEG_LANZALLAMAS}) {}

    // CANT_DE_COMBUSTIBLE (0 or less: 100) fills the tank; ANCHO_LLAMA, LARGO_LLAMA, ALTO_LLAMA.
    int Init(NodoMsb* parametros) override;
    // A refused attach is returned, changing nothing.
    int SetBicho(Bicho* dueno) override;
    // Leaving takes the type code, the item data and the flame-thrower bit.
    void QuitaBicho() override;
    // No stack rule.
    void PostInit() override {}
    // "\t999fuel".
    bool GetTextoInfo(char* texto, int32_t tamano) override;
    // The frame's block, then the five values (20 bytes).
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t GetCombustible() const { return datos.palabras[0]; }
    void SetCombustible(int32_t c) { datos.palabras[0] = c; }
    int32_t GetCapacidad() const { return datos.palabras[1]; }
    float GetAnchoLlama() const;
    float GetLargoLlama() const;
    float GetAltoLlama() const;

private:
    void SetMedida(int i, float v);
};
