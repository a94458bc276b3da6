// Mask elements handed to an engine object's second draw pass: the list of scenery delta masks in
// front of it (the view itself, for pre-drawn backgrounds) and the depth mask of a rendered 3D
// background.
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEElementoGrafico.h"

#include <cstdint>
#include <vector>

class GEMascaraGraficaDelta;

class GEElementoGraficoBuffer : public GEElementoGrafico {
public:
    GEElementoGraficoBuffer() = default;
    ~GEElementoGraficoBuffer() override { delete recorteLibre_; }
    GEElementoGraficoBuffer(const GEElementoGraficoBuffer&) = delete;
    GEElementoGraficoBuffer& operator=(const GEElementoGraficoBuffer&) = delete;

    // Initialised, empty, with room for capacidad masks (the list grows past it).
    int InitLista(int32_t capacidad);
    void Libera() override;
    // Prepares every mask for the rectangle, mask k with slot k; the first non-zero answer.
    int Prepara(const GERectangulo& rect);
    int Situa(const GEOrigenElemento&) override { return 0; }
    // The first mask fills, the others merge; without masks 0, 1, 0, 1...
    int LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, int32_t nivel) override;
    int LeeFilaEscalada(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, float factor) override;
    // The masks' plane rows while every mask meeting the span holds its part of it in its plane,
    // each such mask a source over the columns it covers; rows where one without a plane meets
    // it, or more masks meet it than a draw merges, are read through LeeFila. Full resolution only.
    bool FilasEnSitio(int32_t fila, int32_t x, int32_t n, int32_t nivel, GEFilasMascara& filas) override;
    bool EsDibujable() override { return inicializado && !mascaras.empty(); }
    float GetEscala() override { return 1.0f; }
    int GetTipo() override { return 1; }
    // An element holding the active masks of this list that overlap the rectangle, prepared for it.
    GEElementoGrafico* CreaRecorte(const GERectElemento& rect, int32_t parametro) override;
    void LiberaRecorte(GEElementoGrafico* recorte) override;
    int GetValorFila(int32_t) override { return 0; }
    void Vacia() { mascaras.clear(); }
    // 2 when the mask is switched off (or cannot be had), else appended: 0. The list grows.
    int AddMascara(GEMascaraGraficaDelta* m);
    int32_t GetNumMascaras() const { return int32_t(mascaras.size()); }

    std::vector<GEMascaraGraficaDelta*> mascaras;

private:
    void Llena(int32_t fila, int32_t x, int32_t n, uint8_t* buffer);
    std::vector<uint8_t> filaCompleta_;
    GEElementoGraficoBuffer* recorteLibre_ = nullptr;
};

// Hides an object's pixels where the background's depth image holds a nearer value.
class GEMascaraProfundidad : public GEElementoGrafico {
public:
    int Prepara(const GERectangulo& rect);
    int Situa(const GEOrigenElemento&) override { return 0; }
    int LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, int32_t nivel) override;
    int LeeFilaEscalada(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, float factor) override;
    float GetEscala() override { return zoom; }
    int GetTipo() override { return 2; }
    GEElementoGrafico* CreaRecorte(const GERectElemento& rect, int32_t parametro) override;
    void LiberaRecorte(GEElementoGrafico* recorte) override { delete recorte; }
    // Rows from the break row (below) or from the rectangle's end (above).
    int GetValorFila(int32_t fila) override;

    const GEBitmap* profundidad = nullptr; // 16-bit depth image
    int32_t origenX = 0, origenY = 0;
    int32_t base = 0;
    float zoom = 1.0f, zoomInverso = 1.0f;
    int32_t filaCorte = 0;
    float pendienteArriba = 0.0f, pendienteAbajo = 0.0f;
    GERectangulo rect;
    float escalaProfundidad = 0.0f, cerca = 0.0f;

private:
    uint8_t Valor(int32_t filaImagen, int32_t columna, int32_t fila) const;
};
