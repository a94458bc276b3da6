// Stand-in for the 2D animator until the 2D representations are built: it has no sequences, but
// keeps its record and saved form so that an entity with one saves and loads whole.
#pragma once

#include <cstdint>
#include <vector>

class NodoMsb;
class StreamGrabacion;

class RepresentacionObjeto {
public:
    // 0 when the named sequence starts at that frame; there are none yet.
    int SetSecuencia(const char*, int32_t) { return 1; }
    void SetMarcoEscena(int32_t marco) { marcoEscena = marco; }
    int SetIndicador(int32_t) { return 0; }
    // The description's parameters in a scenario; 0.
    int Load(const NodoMsb* nodo, int32_t escenario);
    void Update() {}
    // Re-creates the attached sub-object after a restore.
    void Refresca() {}

    // The record (78 bytes, field by field), the presence word of the point array, the points
    // (8 bytes each), the 100-byte name and the attached sub-object's byte. The point count is
    // checked against the stream. 0 on success.
    int Serializa(int grabar, StreamGrabacion* s);

    int32_t marcoEscena = 0;
    int32_t escenario = 0;
    int32_t numPuntos = 0;
    float pos[3] = {};
    uint32_t angulo = 0;
    int32_t valores[13] = {};
    uint8_t visible = 1;
    uint8_t construido = 0;
    std::vector<float> puntos; // x, y pairs
    char nombre[100] = {};
};
