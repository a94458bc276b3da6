// Friction lines: derived fields and the stored block.
#include "Juego/Mundo/LineaRoce.h"

#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>

// Derives a friction line's geometry from two end points and moves the record to or from a stream.
// Init and loading both clear the object first, so a field they do not set stays zero. When
// iniciada is zero, nothing follows the presence byte.
void LineaRoce::Limpia() { *this = LineaRoce(); }

void LineaRoce::Init(const float a[3], const float b[3], int32_t giro, int32_t indiceEscenario) {
    // The clearing comes before a and b are read, so neither may point into this object's own
    // fields.
    Limpia();
    for (int i = 0; i < 3; i++) {
        p0[i] = a[i];
        p1[i] = b[i];
        delta[i] = b[i] - a[i];
    }
    fin[0] = fin2[0] = b[0];
    fin[1] = fin2[1] = b[1];
    // The length ignores z: from (0,0,0) to (3,4,2) it is 5 and direccion becomes (0.6, 0.8). With
    // equal x and y the direction stays zero, avoiding a division by zero.
    float l = std::sqrt(delta[0] * delta[0] + delta[1] * delta[1]);
    if (l > 0) {
        direccion[0] = delta[0] / l;
        direccion[1] = delta[1] / l;
    }
    minX = std::min(a[0], b[0]);
    minY = std::min(a[1], b[1]);
    maxX = std::max(a[0], b[0]);
    maxY = std::max(a[1], b[1]);
    giroPermitido = giro;
    escenario = indiceEscenario;
    iniciada = 1;
}

int LineaRoce::Serializa(int grabar, StreamGrabacion& s) {
    if (!grabar) Limpia();
    s.SerializaUint8(grabar, iniciada);
    if (iniciada) {
        s.SerializaUint8(grabar, iniciada);
        uint8_t relleno[3] = {};
        s.Serializa(grabar, relleno, 3);
        s.SerializaInt32(grabar, giroPermitido);
        float* campos[] = {p0, p1, vector, delta};
        for (float* c : campos)
            for (int i = 0; i < 3; i++) s.SerializaFloat(grabar, c[i]);
        float* pares[] = {fin, fin2, par, direccion};
        for (float* c : pares)
            for (int i = 0; i < 2; i++) s.SerializaFloat(grabar, c[i]);
        for (float* v : {&minX, &minY, &maxX, &maxY}) s.SerializaFloat(grabar, *v);
        s.SerializaInt32(grabar, escenario);
    }
    if (s.HayError()) {
        if (!grabar) Limpia();
        return 1;
    }
    return 0;
}
