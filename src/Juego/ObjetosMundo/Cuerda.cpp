// The rope's drawn shape: created, moved, dropped and saved with its owner.
#include "Juego/ObjetosMundo/Cuerda.h"

#include "utils/StreamGrabacion.h"

#include <new>

int Cuerda::InitGeometria(PoligonoSuelo* poligonoA, const float a[3], const float b[3], int32_t escenario, uint8_t r,
                          uint8_t g, uint8_t bl, uint8_t sombra) {
    if (!geometria) geometria.reset(new (std::nothrow) GeometriaCuerda());
    if (!geometria) return 1;
    return geometria->Init(poligonoA, a, b, escenario, r, g, bl, sombra);
}

void Cuerda::MueveExtremos(PoligonoSuelo* poligonoA, const float a[3], const float b[3]) {
    if (geometria) geometria->SetExtremos(poligonoA, a, b);
}

void Cuerda::QuitaGeometria() {
    if (geometria) geometria->Clear();
    geometria.reset();
}

int Cuerda::SerializaGeometria(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    uint32_t presente = geometria ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return 1;
    if (grabar) return presente ? geometria->Serializa(grabar, s) : 0;
    geometria.reset();
    if (!presente) return 0;
    geometria.reset(new (std::nothrow) GeometriaCuerda());
    if (!geometria || geometria->Serializa(grabar, s)) {
        geometria.reset();
        return 1;
    }
    return 0;
}
