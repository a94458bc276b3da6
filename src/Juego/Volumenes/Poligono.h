// A collision volume over an outline that turns with its owner, with the outline placed in the
// world cached for the last position and angle asked for, and movement's no-slide marks.
#pragma once

#include "utils/Poligono2D.h"
#include "utils/PoligonoAristas.h"
#include "Juego/Volumenes/VolColision.h"

#include <vector>

struct CapacidadesMovimiento;
class GEProyeccion;
class PoligonoSuelo;
struct Vec2;

// The vertex range a walk around an obstacle may use, and the side it chose (1 forward).
struct RangoContorno {
    int32_t desde = 0;
    int32_t hasta = 0;
    int32_t sentido = 0;
};

class Poligono : public VolColision {
public:
    static constexpr int32_t kMarcaHorario = 1;
    static constexpr int32_t kMarcaAntihorario = 2;
    static constexpr float kSinCache = 100000000.0f;

    Poligono() { tipo = kPoligono; }
    // "ALTURA" required; "VERTICES" a convex outline (made clockwise); the two NOARRASCAR lists.
    int Load(const NodoMsb* nodo) override;
    void Libera() override;
    float GetRadio() override;
    float GetRadio2() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Each setter releases the volume first; 0 on success.
    int SetContorno(float alturaNueva, int32_t n, const Vertice2D* puntos);
    int SetContornoDesde(float alturaNueva, const Poligono2D& origen);
    // The caller sets contornoSucio after its edits.
    void SetVertice(int32_t i, const Vertice2D& p);
    bool PuedeArrastrarSentido(int32_t i) const;
    bool PuedeArrastrar(int32_t i) const;

    // The outline placed at the position and angle, from the cache when nothing changed.
    const PoligonoAristas& GetContornoMundo(const float pos[3], uint32_t ang);
    void TransformaContorno(PoligonoAristas& destino, const float pos[3], uint32_t ang) const;
    // Plain placed points (count kept), and their screen points at the owner's z.
    void TransformaPuntos(Poligono2D& destino, const float pos[3], uint32_t ang) const;
    void ProyectaContorno(const GEProyeccion& proyeccion, const float pos[3], uint32_t ang,
                          std::vector<Vec2>& puntos) const;

    static void VectorSeparacion(float out[2], const float p[2], float a, Poligono* v, const float pos[3], uint32_t ang,
                                 float b);
    // Walking around this obstacle standing in floor polygon q: the corner target t beside the
    // chosen side of the vertex range; false when neither side lies in q.
    static bool RodeaContorno(PoligonoSuelo* q, Poligono* v, const float pos[3], uint32_t ang, const float o[2],
                              const float m[2], float t[2], RangoContorno& rango);
    static bool EsquinaContorno(PoligonoSuelo* q, Poligono* v, const float pos[3], uint32_t ang, float t[2], int32_t i,
                                bool siguiente);

    // The floor polygons a placed outline covers (defined with the map geometry).
    static void RecogePoligonos(const PoligonoAristas& contorno, PoligonoSuelo* inicio,
                                std::vector<PoligonoSuelo*>& lista, uint8_t* borde = nullptr);
    // Pushes the point of pos (on its polygon) out of the placed volume by margins a and b onto a
    // polygon the movement kind admits: the displacement and that polygon, false when none.
    static bool Empuja(float desplazamiento[2], const float p[3], PoligonoSuelo* poligonoP, float a, Poligono* v,
                       const float pos[3], uint32_t ang, float b, int32_t tipo,
                       const CapacidadesMovimiento* capacidades, PoligonoSuelo** salida);
    static bool EmpujaSiPoligono(float desplazamiento[2], const float p[3], PoligonoSuelo* poligonoP, float a,
                                 VolColision* v, const float pos[3], uint32_t ang, float b, int32_t tipo,
                                 const CapacidadesMovimiento* capacidades, PoligonoSuelo** salida);

    Poligono2D contorno;
    std::vector<int32_t> marcasArrastre; // empty: no marks
    PoligonoAristas contornoMundo;
    float posicionCache[3] = {kSinCache, kSinCache, kSinCache};
    uint32_t anguloCache = 0;
    int32_t contornoSucio = 0;
    float radioCache = -1.0f, radio2Cache = -1.0f;

private:
    void Coloca(PoligonoAristas& destino, const float pos[3], uint32_t ang) const;
    void Reconstruye();
};
