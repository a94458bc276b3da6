// Collision volumes: upright prisms standing on their owner's position, from its z up to z plus
// the height, over a ground circle, a point or an outline that turns with the owner. A volume
// never keeps its position: every test is given the owner's position and binary angle.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class AristaPoligono;
struct CapacidadesMovimiento;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;

// What a ray crossing reports of each outline edge it meets.
struct DetalleCorteRayo {
    int32_t arista[2] = {-1, -1};
    float parametro[2] = {0, 0};
};

class VolColision {
public:
    enum : int32_t { kBase = 0, kCilindro = 1, kPoligono = 2, kPunto = 3 };

    VolColision() = default;
    VolColision(const VolColision&) = delete;
    VolColision& operator=(const VolColision&) = delete;
    virtual ~VolColision() { valido = 0; }

    // Reads the volume from its node; 0 on success, 1 (and invalid) on failure.
    virtual int Load(const NodoMsb* nodo);
    virtual void Libera() { valido = 0; }
    // Bounding radius of the ground shape around the owner's position, and its square.
    virtual float GetRadio() { return 0; }
    virtual float GetRadio2() { return 0; }
    // Two-way save (grabar non-zero saves); 0 on success.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    bool IsValido() const { return valido != 0; }
    int32_t GetTipo() const { return tipo; }
    float GetAltura() const { return altura; }

    // Pairwise tests; positions are (x, y, z), angles binary. Heights only where said.
    static bool Intersecta(VolColision* a, const float posA[3], uint32_t angA, VolColision* b, const float posB[3],
                           uint32_t angB);
    static bool ContienePunto(const float p[2], VolColision* v, const float pos[3], uint32_t ang);
    static bool IntersectaCirculo(const float c[2], float r, VolColision* v, const float pos[3], uint32_t ang);
    // Crossings of the segment o -> o + d with the ground shape: 0 none, 1 one, 2 entry and exit,
    // 3 the segment lies inside (cylinders). t receives the parameters.
    static int32_t IntersectaRayo(const float o[2], const float d[2], VolColision* v, const float pos[3], uint32_t ang,
                                  float t[2], DetalleCorteRayo* detalle = nullptr);
    // Support point of the shape in a direction of the volume's own frame, pushed out by margen;
    // the angle output is the direction's plus a half turn.
    static void GetPuntoExtremo(VolColision* v, const float d[2], float out[3], uint32_t* angOut, float margen);
    static void GetPuntoExtremoAngulo(VolColision* v, uint32_t anguloDireccion, float out[3], uint32_t* angOut,
                                      float margen);
    // Contact point of the shape nearest to p (own frame) and the angle of the contact.
    static void GetNormalContacto(VolColision* v, const float p[2], float out[3], uint32_t* angOut, float margen);

    // Squared distances between placed volumes (the vertical gap counts).
    static float DistanciaEntreCilindros2(VolColision* a, const float pa[3], VolColision* b, const float pb[3]);
    static float DistanciaCilindroPunto2(VolColision* a, const float pa[3], VolColision* b, const float pb[3]);
    static float DistanciaCilindros2(VolColision* a, const float pa[3], VolColision* b, const float pb[3]) {
        return DistanciaCilindroPunto2(a, pa, b, pb);
    }
    static float DistanciaPoligono2(VolColision* a, const float pa[3], VolColision* b, const float pb[3],
                                    uint32_t angB);
    // Whether the placed volume blocks the 3D segment o -> e.
    static bool BloqueaSegmento(const float o[3], const float e[3], VolColision* v, const float pos[3], uint32_t ang);
    static bool CalculaDeslizamiento(const float o[3], const float e[3], VolColision* v, const float pos[3],
                                     uint32_t ang) {
        return BloqueaSegmento(o, e, v, pos, ang);
    }
    // The displacement that puts p a + b outside the placed volume; (0, 0) when p is outside.
    static void VectorSeparacion(float out[2], const float p[2], float a, VolColision* v, const float pos[3],
                                 uint32_t ang, float b);
    // The displacement that takes p out of the placed volume (as VectorSeparacion) and, in
    // poligono, the floor polygon at the displaced point found from inicio when it admits the
    // movement kind under the filter; null when there is none.
    static void PuntoFuera(float out[2], const float p[3], float a, VolColision* v, const float pos[3], uint32_t ang,
                           float b, int32_t tipo, const CapacidadesMovimiento* filtro, PoligonoSuelo** poligono,
                           PoligonoSuelo* inicio);

    // Against the floor graph, from the polygon under the owner (defined with the map geometry).
    using FiltroSuelo = std::function<bool(PoligonoSuelo*)>;
    // The volume fits: every polygon it covers passes the filter and no touched edge blocks.
    static bool TestMapa(VolColision* v, const float pos[3], PoligonoSuelo* inicio, uint32_t ang,
                         const FiltroSuelo& filtro, float maxEscalon, int32_t borde);
    // The polygons the ground shape covers; borde (optional) is set when it reaches a border.
    static void RecogePoligonos(VolColision* v, const float pos[3], PoligonoSuelo* inicio, uint32_t ang,
                                std::vector<PoligonoSuelo*>& lista, uint8_t* borde = nullptr);
    // As RecogePoligonos, failing (with an empty list) on a step above 0.2 or a border.
    static bool RecogePoligonosLibres(VolColision* v, const float pos[3], PoligonoSuelo* inicio, uint32_t ang,
                                      std::vector<PoligonoSuelo*>& lista);
    // The nearest edge a cylinder touches that it may not cross; the caller starts the edge stamp.
    static bool FindAristaCercana(VolColision* v, const float pos[3], PoligonoSuelo* inicio, const FiltroSuelo& filtro,
                                  AristaPoligono** arista, float umbralEscalon);

    // The first floor edge that blocks a cylinder placed at pos: one the filter refuses on one side
    // only, or a step of at least the limit. False when none blocks.
    static bool BarreCilindro(VolColision* v, const float pos[3], PoligonoSuelo* inicio, const FiltroSuelo& filtro,
                              AristaPoligono** arista, float limite);

    uint8_t valido = 0;
    int32_t tipo = kBase;
    float altura = 0;

protected:
    // Height shared by every kind's load; false (invalid) when "ALTURA" is missing.
    bool LoadAltura(const NodoMsb* nodo, int32_t tipoPropio);
    // The common head of the save; false when the kind read back is not this class's.
    bool SerializaCabecera(int grabar, StreamGrabacion* s, int32_t tipoPropio);
};

// Binary angle of a direction (2^32 per turn).
uint32_t AnguloDeVector(float x, float y);
