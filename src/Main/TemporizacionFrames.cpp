// Frame timing arithmetic.
#include "Main/TemporizacionFrames.h"

float CalculaKminSalto(int n) {
    if (n < 1) n = 1;
    float k = 1.0f + 1.0f / float(n);
    const float minimo = 25.0f / 24.0f;
    return k < minimo ? minimo : k;
}

void RecalculaSalto(float F, float U, float D, float kMin, float& N, float& K) {
    float u = U < 1.0f ? 1.0f : U;
    float d = D < 1.0f ? 1.0f : D;
    N = ((1000.0f / F) * F - u * F) / d;
    if (F - N < 1.0f) {
        K = F;
    } else {
        K = F / (F - N);
        if (K < kMin) K = kMin;
    }
}

float EsperaLimitador(float msFrame, float F, bool limitadorActivo) {
    float periodo = 1000.0f / F;
    if (!limitadorActivo || msFrame >= periodo) return 0.0f;
    return periodo - msFrame;
}

bool CalibracionVelocidad::CuentaFrame(float msFrame) {
    if (fase != 1) return false;
    if (indice > 50) suma += msFrame;
    indice++;
    if (indice < 500) return false;
    float media = suma * (1.0f / 450.0f);
    fase = 2;
    resultado = media < 39.0f ? 3 : (media < 49.0f ? 2 : 1);
    return true;
}

bool PatronSalto::Salta(float K, float F) {
    if (!(K < F)) return false;
    cuenta++;
    if (cuenta != int(umbral)) return false;
    umbral += K;
    return true;
}
