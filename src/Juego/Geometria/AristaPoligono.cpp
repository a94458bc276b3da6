// Edges of floor polygons: ray crossings, door links and the nearest point.
#include "Juego/Geometria/AristaPoligono.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Geometria/PoligonoSuelo.h"

#include <cmath>

namespace {

// Parameter of the crossing of the ray with the edge's line when it falls on the edge (with a
// tolerance of 1% at each end), else kSinCorte.
float CorteLado(const AristaPoligono& e, float ox, float oy, float dx, float dy) {
    float x0 = e.v0->x, y0 = e.v0->y;
    // l is the cross product of edge and ray, and o / l the place along the edge, 0 at v0 and 1 at
    // v1. For the edge (0,0)-(10,0) and a ray from (4,5) along (0,-1), l = -10 and o = -4, so the
    // place is 0.4 and the result -50 / -10 = 5.
    float l = e.dx * dy - e.dy * dx;
    float o = (ox - x0) * dy - (oy - y0) * dx;
    bool enArista = (l > 0 && o >= 0 && o <= l) || (l < 0 && o >= l && o <= 0);
    if (!enArista && l != 0) {
        float f = o / l;
        enArista = f > -0.01f && f < 1.01f;
    }
    // A parallel ray has l = 0 and leaves here, before the division by l.
    if (!enArista) return kSinCorte;
    return (e.dy * (ox - x0) - e.dx * (oy - y0)) / l;
}

// Cross product, so the distance to the edge's line times the edge's length; the cuts below take
// positive as inside.
float Lado(const AristaPoligono& e, float x, float y) { return e.dx * (y - e.v0->y) - e.dy * (x - e.v0->x); }

// The other door edge of the door's behaviour.
AristaPoligono* OtraAristaPuerta(const AristaPoligono* e, Bicho* puerta) {
    // A ladder closes an edge with its twin.
    if (puerta && dynamic_cast<ComporEscala*>(puerta->GetComportamiento())) return e->gemela;
    auto* c = puerta ? dynamic_cast<ComporPuerta*>(puerta->GetComportamiento()) : nullptr;
    if (!c) return nullptr;
    return c->aristas[1] == e ? c->aristas[0] : c->aristas[1];
}

} // namespace

float AristaPoligono::CorteSalida(float ox, float oy, float ddx, float ddy) const {
    float s = Lado(*this, ox, oy);
    if (s <= 0) {
        // On the line itself the side is undecided, so a short step back along the ray tells
        // whether it came from inside.
        if (std::fabs(s) < 0.001f && Lado(*this, ox - 0.02f * ddx, oy - 0.02f * ddy) > 0) return 0;
        return kSinCorte;
    }
    return CorteLado(*this, ox, oy, ddx, ddy);
}

float AristaPoligono::CorteEntrada(float ox, float oy, float ddx, float ddy) const {
    float s = Lado(*this, ox, oy);
    if (s >= 0) {
        if (std::fabs(s) < 0.001f && Lado(*this, ox - 0.02f * ddx, oy - 0.02f * ddy) < 0) return 0;
        return kSinCorte;
    }
    return CorteLado(*this, ox, oy, ddx, ddy);
}

float AristaPoligono::CorteRecta(float ox, float oy, float ddx, float ddy) const {
    return CorteLado(*this, ox, oy, ddx, ddy);
}

bool AristaPoligono::CierraPuerta(Bicho* p) {
    if (!p || puerta) return false;
    AristaPoligono* otra = OtraAristaPuerta(this, p);
    // Both edges get linked or neither does: an edge that already has a door refuses the new one.
    if (!otra || otra->puerta) return false;
    flags |= kPuertaCerrada;
    otra->flags |= kPuertaCerrada;
    puerta = p;
    otra->puerta = p;
    return true;
}

bool AristaPoligono::AbrePuerta() {
    // The other edge is found through puerta, so the lookup has to come before the link is
    // cleared.
    AristaPoligono* otra = puerta ? OtraAristaPuerta(this, puerta) : nullptr;
    if (otra && otra->puerta) {
        otra->flags &= ~kPuertaCerrada;
        otra->puerta = nullptr;
    }
    flags &= ~kPuertaCerrada;
    puerta = nullptr;
    return true;
}

bool AristaPoligono::IsPuertaCerrada() const {
    return gemela && (gemela->flags & kCaida) && (gemela->flags & kPuertaCerrada);
}

void AristaPoligono::PuntoMasCercano(const Vertice2D& p, Vertice2D& out) const {
    float px = p.x - v0->x, py = p.y - v0->y;
    float punto = px * dx + py * dy;
    float l2 = dx * dx + dy * dy;
    // Zero also covers an edge without length, where l2 is 0; the second test catches a quotient
    // too large for a float.
    if (punto == 0 || std::fabs(punto) >= l2 * 3.4028235e38f) {
        out = *v0;
        return;
    }
    // Projection onto the edge: for (0,0)-(10,0) and p = (4,3), t = 40 / 100 = 0.4 and the point
    // is (4,0).
    float t = punto / l2;
    if (t >= 1)
        out = *v1;
    else if (t > 0)
        out = {v0->x + t * dx, v0->y + t * dy};
    else
        out = *v0;
}
