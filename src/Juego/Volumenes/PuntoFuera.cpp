// A point taken out of a placed volume onto the floor beside it.
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/VolColision.h"

#include <cmath>

void VolColision::PuntoFuera(float out[2], const float p[3], float a, VolColision* v, const float pos[3], uint32_t ang,
                             float b, int32_t tipo, const CapacidadesMovimiento* filtro, PoligonoSuelo** poligono,
                             PoligonoSuelo* inicio) {
    out[0] = out[1] = 0;
    if (poligono) *poligono = nullptr;
    if (!v || !v->valido || !p || !pos) return;
    const float p2[2] = {p[0], p[1]};
    if (v->tipo == kCilindro) {
        // Straight away from the axis (along x from the axis itself) to the radius and both margins.
        const float r = static_cast<ColisionCilindro*>(v)->radio;
        const float dx = p[0] - pos[0], dy = p[1] - pos[1];
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d > r) return;
        const float ux = d > 0 ? dx / d : 1.0f, uy = d > 0 ? dy / d : 0.0f;
        const float falta = r + a + b - d;
        out[0] = ux * falta, out[1] = uy * falta;
    } else {
        VectorSeparacion(out, p2, a, v, pos, ang, b);
    }
    const Sector* s = inicio ? inicio->GetSector() : nullptr;
    if (!poligono || !s) return;
    const float destino[3] = {p[0] + out[0], p[1] + out[1], p[2]};
    PoligonoSuelo* q = s->FindPoligonoDesde(p, destino, inicio);
    if (q && PoligonoSuelo::AdmiteTipoMovimiento(tipo, q, filtro, false, false)) *poligono = q;
}
