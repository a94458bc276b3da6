// The dashed line drawn from the floor up to a hanging pedestrian: a 4 x 400 run-length image on a
// camera-facing effect in the scenario's scene, whose dashes move 2 rows a tick, and a base marker
// at its floor end.
#pragma once

#include <cstdint>

class GEBitmapRLE16;
class GEObjeto3D;
class RepresentacionObjeto;

class LineaAltura {
public:
    static constexpr int32_t kAncho = 4;
    static constexpr int32_t kFilas = 400;
    static constexpr int32_t kBytesProgramas = 64;
    // The dash pattern's period in rows.
    static constexpr int32_t kPeriodo = 8;

    LineaAltura() = default;
    ~LineaAltura() { Libera(); }
    LineaAltura(const LineaAltura&) = delete;
    LineaAltura& operator=(const LineaAltura&) = delete;

    // Builds the graphics at the floor point of a scenario for a pedestrian that high above it (an
    // active line is released first); the phase is kept. 0.
    int Init(const float punto[3], int32_t escenario, float altura);
    void Libera();
    void SetPos(const float punto[3]);
    void SetAltura(float altura);
    // One tick: the dashes move 2 rows, the base marker animates.
    void Avanza();

    // The rows the line covers for a height: cos 40 degrees of it, toward zero.
    static int32_t FilasLinea(float altura);
    // The offset of the row program row r of the image shows; -1 without an image.
    int32_t ProgramaDeFila(int32_t r) const;

    uint8_t activa = 0;
    float posicion[3] = {};
    int32_t escenario = 0;
    int32_t fase = 0;
    float altura = 0;
    int32_t filaVacia = 0, filaExtremo = 0, filaAncha = 0, filaLateral = 0;
    RepresentacionObjeto* base = nullptr;
    GEBitmapRLE16* bitmap = nullptr;
    GEObjeto3D* objeto3D = nullptr;

private:
    void Crea();
    void Rellena();
};
