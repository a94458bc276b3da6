// The drawn shape of a rope between two anchors in one scenario: a chain of straight segments split
// where the line crosses into another floor polygon, each tinted like the floor under it, and an
// optional shadow chain laid on the floor under the anchors.
#pragma once

#include "EngineGrafico/GEObjetoCuerda.h"

#include <array>
#include <cstdint>
#include <vector>

class GEObjeto3D;
class PoligonoSuelo;
class StreamGrabacion;

// The engine's line object drawn for each segment.
using SegmentoCuerda = GEObjetoCuerda;

class GeometriaCuerda {
public:
    enum { TIPO_CUERDA = 0, TIPO_SOMBRA = 1 };
    // Bytes of the saved block between the built flag and the segment counts.
    static constexpr int32_t kTamanoBloque = 72;
    // A kept point is at least this far (horizontally) from the previous one.
    static constexpr float kTramoMinimo = 2.0f;
    // Half width of a segment's collision box, and how far it reaches above the higher end.
    static constexpr float kAnchoCaja = 3.0f;
    // The shade bit of a floor polygon's flags.
    static constexpr uint32_t kFlagSombra = 0x8000;

    GeometriaCuerda() = default;
    virtual ~GeometriaCuerda();
    GeometriaCuerda(const GeometriaCuerda&) = delete;
    GeometriaCuerda& operator=(const GeometriaCuerda&) = delete;

    // Builds both chains anew from these anchors; 0.
    int Init(PoligonoSuelo* poligonoA, const float a[3], const float b[3], int32_t escenario, uint8_t r, uint8_t g,
             uint8_t bl, uint8_t sombra);
    // Moves the anchors of a built geometry and rebuilds it; nothing before Init.
    void SetExtremos(PoligonoSuelo* poligonoA, const float a[3], const float b[3]);
    // Releases the segments and the working lists; IsConstruida is false afterwards.
    void Clear();
    // Two-way save; a load rebuilds the segments. 0, or 1 on failure (the geometry is then empty).
    virtual int Serializa(int grabar, StreamGrabacion* s);

    bool IsConstruida() const { return construida != 0; }
    bool IsSombraConstruida() const { return sombraConstruida != 0; }
    uint32_t GetNumSegmentos() const { return numSegmentos; }
    uint32_t GetNumSegmentosSombra() const { return numSegmentosSombra; }
    // A segment's scene object; null past the end or where the scene could not make it.
    GEObjeto3D* GetSegmento(uint32_t i) const { return i < segmentos.size() ? segmentos[i] : nullptr; }
    GEObjeto3D* GetSegmentoSombra(uint32_t i) const {
        return i < segmentosSombra.size() ? segmentosSombra[i] : nullptr;
    }
    const float* GetSombraA() const { return sombraA; }
    const float* GetSombraB() const { return sombraB; }

private:
    using Punto = std::array<float, 3>;

    void ColocaSombra();
    void Reconstruye();
    void LiberaSegmentos();
    void VaciaListas();
    void TrazaLinea(const float p[3], const float q[3], PoligonoSuelo* inicio, std::vector<Punto>& puntos,
                    std::vector<PoligonoSuelo*>& poligonos) const;
    void CreaSegmentos(int32_t tipo);
    GEObjeto3D* CreaSegmento(const Punto& p1, const Punto& p2, uint8_t sombreado, int32_t tipo) const;
    int SerializaBloque(int grabar, StreamGrabacion* s);

    uint8_t construida = 0;
    float extremoA[3] = {}, extremoB[3] = {};
    float sombraA[3] = {}, sombraB[3] = {};
    uint8_t sombraPedida = 0;
    uint8_t sombraConstruida = 0;
    uint8_t color[3] = {};
    int32_t escenario = -1;
    uint32_t numSegmentos = 0, numSegmentosSombra = 0;
    PoligonoSuelo* poligono = nullptr;
    PoligonoSuelo* poligonoSombra = nullptr;
    std::vector<GEObjeto3D*> segmentos, segmentosSombra;
    std::vector<Punto> puntos, puntosSombra;
    std::vector<PoligonoSuelo*> poligonos, poligonosSombra;
};
