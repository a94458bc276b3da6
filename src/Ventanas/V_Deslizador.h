// Sliders: an integer value between a minimum and a maximum set by dragging the thumb or by page
// clicks beside it. The horizontal one reports 5 (value changed) and 6 (right press) to its
// parent and may show a label per value under it; the vertical one reports 7 and 8.
#pragma once

#include "Ventanas/V_Ventana.h"

class GEBitmap;
class GEFuente;

class V_Deslizador : public V_Ventana {
public:
    ~V_Deslizador() override { V_Deslizador::Free(); }

    void Free() override;
    void Draw(GEAreaDibujo& area) override;
    void OnMouseEnter() override { resaltado = true; }
    void OnMouseLeave() override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void OnPierdeCaptura() override { arrastrando = false; }
    void OnGanaFoco() override;
    void OnPierdeFoco() override;

    int Init(int32_t anchoVentana, int32_t altoVentana, int32_t margen, int32_t anchoPulgar, int32_t altoPulgar,
             int32_t desplazamientoEtiqueta);
    void SetPos(int32_t x, int32_t y);
    void SetRango(int32_t minimo, int32_t maximo, int32_t valor);
    void SetValor(int32_t valor);
    // One label per value index, texts of the string table by four-character id.
    void SetTextos(const uint32_t* ids, int32_t cuenta, GEFuente* fuente, int32_t color);
    void RecalculaPulgar();

    bool resaltado = false;
    int32_t anchoVentana = 0;
    int32_t altoVentana = 0;
    int32_t margen = 0;
    int32_t anchoPulgar = 0;
    int32_t altoPulgar = 0;
    int32_t inicioPista = 0;
    int32_t largoPista = 0;
    int32_t minimo = 0;
    int32_t maximo = 0;
    int32_t rango = 0;
    int32_t valor = 0;
    bool arrastrando = false;
    bool activo = false;
    int32_t desplazamientoEtiqueta = 0;
    GERectangulo rectPulgar;
    GEBitmap* imagenPulgar = nullptr;
    const char** etiquetas = nullptr;
    int32_t numEtiquetas = 0;
    int32_t colorEtiqueta = 0;
    GEFuente* fuenteEtiqueta = nullptr;

protected:
    // The horizontal slider works along x, the vertical one along y.
    bool vertical_ = false;
};

class V_DeslizadorV : public V_Deslizador {
public:
    V_DeslizadorV() { vertical_ = true; }
    int Init(int32_t anchoVentana, int32_t altoVentana, int32_t margen, int32_t anchoPulgar, int32_t altoPulgar);
};
