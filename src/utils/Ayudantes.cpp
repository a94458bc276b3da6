// Small shared helpers.
#include "utils/Ayudantes.h"

namespace {
// Serves unrelated small needs: bit tests, zoom look-ups, a vector step and progress reports. The
// searches for a neighbouring zoom level depend on this table running from largest to smallest,
// and progress goes to one shared callback.
const float kFactoresZoom[] = {4.0f, 2.8f, 2.0f, 1.4f, 1.0f, 0.7f, 0.5f, 0.35f, 0.25f, 0.17f};
constexpr int kNumNivelesZoom = 10;
constexpr int kNivelUnidad = 4;
} // namespace

// Bit 37 is bit 5 of word 1; n is not checked against the array's length.
int TestBit(const uint32_t* palabras, uint32_t n) { return int((palabras[n / 32] >> (n % 32)) & 1u); }

void SetBit(uint32_t* palabras, uint32_t n) { palabras[n / 32] |= 1u << (n % 32); }

int GetNumNivelesZoom() { return kNumNivelesZoom; }

float GetFactorZoom(int i) { return i >= 0 && i < kNumNivelesZoom ? kFactoresZoom[i] : 0.0f; }

int FindNivelZoom(float f) {
    // The comparison is exact, so f has to be one of the table's own values.
    for (int i = 0; i < kNumNivelesZoom; i++) {
        if (kFactoresZoom[i] == f) return i;
    }
    return -1;
}

int GetNivelZoomRelativo(int i) { return i >= 0 && i < kNumNivelesZoom ? i - kNivelUnidad : -1; }

int FindNivelZoomRelativo(float f) {
    int i = FindNivelZoom(f);
    return i < 0 ? -1 : i - kNivelUnidad;
}

// For 1.0 this gives level 5, factor 0.7.
int FindNivelZoomInferior(float f) {
    for (int i = 0; i < kNumNivelesZoom; i++) {
        if (kFactoresZoom[i] < f) return i;
    }
    return -1;
}

// Searching from the small end finds the nearest larger factor: for 1.0, level 3 with 1.4.
int FindNivelZoomSuperior(float f) {
    for (int i = kNumNivelesZoom - 1; i >= 0; i--) {
        if (kFactoresZoom[i] > f) return i;
    }
    return -1;
}

void MultiplicaSuma(Vector3Float& salida, const Vector3Float& base, const Vector3Float& direccion, float t) {
    salida.x = base.x + t * direccion.x;
    salida.y = base.y + t * direccion.y;
    salida.z = base.z + t * direccion.z;
}

namespace {
AvisoProgreso g_AvisoProgreso = nullptr;
} // namespace

void SetAvisoProgreso(AvisoProgreso aviso) { g_AvisoProgreso = aviso; }

int AvanzaProgreso(int porcentaje) {
    if (g_AvisoProgreso) g_AvisoProgreso(porcentaje);
    return 0;
}

float GetTiempoFrame() { return 0.0f; }
float GetTiempoFlip() { return 0.0f; }
