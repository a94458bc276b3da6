// A planar cubic curve in Hermite form, as vehicles follow the edges of the manoeuvre graph.
#pragma once

#include <cstdint>

class CurvaManiobra {
public:
    // Clears every field, keeps the density (samples per unit of chord) and marks it valid.
    int32_t Reset(float densidad);
    void Fin() { valida = 0; }
    // Ends and tangents; a z after x and y is ignored.
    void SetHermite(const float* p0, const float* p1, const float* t0, const float* t1);
    // Point and tangent at t; either may be null.
    void Evalua(float t, float* punto, float* tangente) const;
    // Evalua at the sample i; not for a curve with no samples.
    void EvaluaPaso(int32_t i, float* punto, float* tangente) const;
    // As Evalua, running past either end onto the next curve, or clamped without one.
    void EvaluaExtendida(float t, const CurvaManiobra* siguiente, float* tSalida, bool* enSiguiente, bool* recortado,
                         float* punto, float* tangente) const;
    // Sampled length; the stored value when asked again with the same step; FLT_MAX when not
    // built or the step is not positive.
    float CalculaLongitud(float paso);
    // Squared distance from the point to the nearest sample, with that sample's point and t.
    float DistanciaPunto(const float* punto, float* cercano, float* t, float paso) const;
    // The parameter of the point at that distance ahead of the point at t.
    float AvanzaDistancia(float t, float distancia, CurvaManiobra* siguiente, bool* enSiguiente, bool* recortado);
    float AvanzaDistancia(float t, float distancia, bool* recortado);
    // The first sampled t whose point lies at least the distance from the start, at most 1.
    float ParametroADistancia(float distancia, float paso) const;

    bool IsValida() const { return valida != 0; }
    bool IsConstruida() const { return construida != 0; }
    int32_t GetNumMuestras() const { return numMuestras; }
    float GetPasoMuestra() const { return pasoMuestra; }
    float GetCuerda() const;

private:
    uint8_t valida = 0;
    uint8_t construida = 0;
    float p0[2] = {}, p1[2] = {}, t0[2] = {}, t1[2] = {};
    float cx[4] = {}, cy[4] = {}; // a, b, c, d
    float densidad = 0;
    float pasoMuestra = 0; // 0 when the ends coincide
    int32_t numMuestras = 0;
    float longitud = -1.0f;
    float pasoLongitud = 0;
};

// Binary angle of a direction (a half turn is 0x80000000).
uint32_t AnguloBinario(float x, float y);
