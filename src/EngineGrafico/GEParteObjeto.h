// Footprint of a volume in one view slot: its screen rectangle and outline, and in the
// view-rotated ground frame (x' across the screen, y' away from the viewer) a point with a radius
// or a polygon of edge lines, under a flat or sloped top. Footprints decide, pair by pair, which
// of two things is drawn first.
#pragma once

#include "EngineGrafico/GEProyeccion.h"
#include "utils/PoligonoAristas.h"
#include "LibreriaGrafica/GEAreaDibujo.h"

#include <cstdint>
#include <memory>

// A top plane: a point is above it when a x + b y + c z + d > 0.
struct Plano {
    float a = 0.0f, b = 0.0f, c = 1.0f, d = 0.0f;
};

// A top plane as it is kept: an inclined one as given, a flat one normalised to c = 1 (a zero c
// would leave no height at all). True for an inclined plane.
bool NormalizaPlano(const Plano& p, Plano& salida);

class GEParteObjeto {
public:
    enum { TIPO_VACIO = 0, TIPO_PUNTO = 1, TIPO_POLIGONO = 2 };
    enum : uint32_t { FLAG_INCLINADO = 0x10, FLAG_R = 0x20, FLAG_SENTIDO_MAS = 0x100, FLAG_SENTIDO_MENOS = 0x200 };

    GEParteObjeto() = default;
    GEParteObjeto(const GEParteObjeto&) = delete;
    GEParteObjeto& operator=(const GEParteObjeto&) = delete;

    int GetTipo() const { return int(flags & 0xF); }
    bool IsVacia() const { return GetTipo() == TIPO_VACIO || rect.ancho <= 0 || rect.alto <= 0; }
    // A point footprint (mark R always set) with a flat top altura above the base.
    void SetAltura(const Vec3& base, float radio, float altura);
    // A polygon footprint of n zeroed edge lines under a plane (flat planes normalised to c = 1).
    int SetAlturaVertices(const Vec3& base, int32_t n, const Plano& plano);
    void SetSentido(int32_t s);
    void Libera();

    // -1 this is drawn before the other, 1 after, 0 undecided.
    int Compara(const GEParteObjeto& otra) const;
    // Where a rotated point stands against the footprint: -1 behind it, 1 in front or on it.
    int Clasifica(const Vec3& p) const;
    // Rectangles overlap and either both are points or their outlines intersect.
    bool Solapa(const GEParteObjeto& otra) const;

    uint8_t solapa = 0;
    uint32_t flags = 0;
    Vec3 base;
    Plano plano;
    GERectangulo rect;
    PoligonoAristas contorno;
    int32_t n = 0;                    // radius of a point, edge lines of a polygon
    std::unique_ptr<Vec3[]> vertices; // edge lines A, B, C: positive outside
    float izquierdo[2] = {0.0f, 0.0f};
    float derecho[2] = {0.0f, 0.0f};
    float cima = 0.0f;

private:
    bool EncimaDe(const GEParteObjeto& q) const;
    // The first edge line with a positive value at (x, y): its B; false when none.
    bool PrimeraArista(float x, float y, float& b) const;
    int ComparaTipos(const GEParteObjeto& q) const;
};
