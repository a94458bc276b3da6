// The ray walk through floor polygons and the points it reports.
#include "Juego/Geometria/IteradorRayo.h"

#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"

#include <cmath>

// Walks a segment by asking the current polygon for its exit edge and stepping to the neighbour
// across it. One of the Inicia methods must succeed first, since the step methods do not look at
// valido. Avanza or AvanzaConCaida is then called until it returns false, and terminado tells a
// border or the step limit from reaching the end. Progress is t, a fraction of the segment, and
// the point getters derive positions from it and from the polygons and edge of the last step.
int IteradorRayo::Inicia(const float desde[3], const float hasta[3], PoligonoSuelo* inicio) {
    valido = 0;
    terminado = 0;
    caida[0] = caida[1] = caida[2] = 0;
    poligonoCaida = nullptr;
    tAnterior = 0;
    pasos = 0;
    if (!inicio) return 1;
    dx = hasta[0] - desde[0], dy = hasta[1] - desde[1], dz = hasta[2] - desde[2];
    ox = desde[0], oy = desde[1], oz = desde[2];
    actual = inicio;
    arista = nullptr;
    sector = inicio->GetSector();
    if (dx == 0 && dy == 0) {
        anterior = nullptr;
        t = 1;
    } else {
        anterior = inicio;
        t = 0;
    }
    valido = 1;
    return 0;
}

int IteradorRayo::Inicia2D(const float desde[2], const float hasta[2], PoligonoSuelo* inicio) {
    if (!inicio || !inicio->ContienePunto(desde[0], desde[1])) {
        valido = 0;
        return 1;
    }
    float d[3] = {desde[0], desde[1], oz}, h[3] = {hasta[0], hasta[1], oz + dz};
    float z = oz, zd = dz;
    int r = Inicia(d, h, inicio);
    // Restores the heights because (oz + dz) - oz can round: with oz = 1e8 and dz = 1 the
    // difference comes out as 0 in float.
    oz = z, dz = zd;
    return r;
}

bool IteradorRayo::Paso() {
    if (t >= 1 || terminado) return false;
    // Degenerate outlines could hand the walk back and forth at one crossing.
    // A line enters an outline of at most 20 vertices at most 10 times.
    if (sector && ++pasos > (sector->numPoligonos1 + sector->numPoligonos2) * 10u + 2u) {
        // With 3 and 2 polygons the limit is 52, so the 53rd call ends here and looks like a
        // border to the caller. Without a sector there is no limit.
        terminado = 1;
        return false;
    }
    return true;
}

bool IteradorRayo::Avanza() {
    if (!Paso()) return false;
    tAnterior = t;
    t = actual->FindAristaSalida(ox, oy, dx, dy, &arista);
    // The segment ends inside actual. t keeps its value above 1, so GetPunto then lies past the
    // end and the next Paso returns false.
    if (t > 1) return false;
    // Set before the border test, so at a border anterior is the polygon the walk stopped in.
    anterior = actual;
    if (arista && arista->vecino) {
        actual = arista->vecino;
        return true;
    }
    terminado = 1;
    return false;
}

bool IteradorRayo::AvanzaConCaida() {
    if (!Paso()) return false;
    tAnterior = t;
    t = actual->FindAristaSalida(ox, oy, dx, dy, &arista);
    if (t > 1) return false;
    if (arista && arista->vecino) {
        anterior = actual;
        actual = arista->vecino;
        return true;
    }
    if (actual->IsEncima() && actual->GetSector()) {
        float cx = ox + t * dx, cy = oy + t * dy;
        float h = GetAlturaPlano(actual, cx, cy);
        // Searches from one unit below the overlay's plane at the crossing, so a height of 5 asks
        // at 4.
        PoligonoSuelo* abajo = actual->GetSector()->FindPoligonoZ(cx, cy, h - 1);
        if (abajo) {
            anterior = actual;
            actual = abajo;
            // t stays at the crossing, and the next step continues from there in the lower
            // polygon. A later drop overwrites this one, so only the last is kept.
            poligonoCaida = abajo;
            caida[0] = cx, caida[1] = cy, caida[2] = GetAlturaPlano(abajo, cx, cy);
            return true;
        }
    }
    terminado = 1;
    return false;
}

float IteradorRayo::GetLongitud2D() const { return std::sqrt(dx * dx + dy * dy); }

void IteradorRayo::GetPunto2D(float out[2]) const { out[0] = ox + t * dx, out[1] = oy + t * dy; }

void IteradorRayo::GetPunto(float out[3]) const { out[0] = ox + t * dx, out[1] = oy + t * dy, out[2] = oz + t * dz; }

void IteradorRayo::GetPuntoSalida(float out[2]) const {
    // Passing null for the edge leaves arista as the last step set it.
    float s = actual ? actual->FindAristaSalida(ox, oy, dx, dy, nullptr) : t;
    out[0] = ox + s * dx, out[1] = oy + s * dy;
}

void IteradorRayo::GetPuntoDentro(float out[3]) const {
    float l = GetLongitud2D();
    // Dividing by the length turns 0.2 ground units into a fraction: on a segment of length 10, t
    // goes from 0.5 to 0.52.
    float c = l > 0 ? t + 0.2f / l : t;
    out[0] = ox + c * dx, out[1] = oy + c * dy, out[2] = oz + c * dz;
    if (!actual || actual->ContienePunto(out[0], out[1])) return;
    float s = actual->FindAristaSalida(ox, oy, dx, dy, nullptr);
    // The polygon is too narrow there for 0.2, so the midpoint between entry and exit is used.
    c = (s + t) / 2;
    out[0] = ox + c * dx, out[1] = oy + c * dy, out[2] = oz + c * dz;
}

void IteradorRayo::GetPuntoFinal(float out[2], const float fin[2]) const {
    if (actual && actual->ContienePunto(fin[0], fin[1])) {
        out[0] = fin[0], out[1] = fin[1];
        return;
    }
    GetPunto2D(out);
    if (actual) actual->AcercaPuntoAlCentro(out[0], out[1]);
}

void IteradorRayo::GetPuntoBloqueo(float out[3]) const {
    // Blocked practically at the start: the start point is returned unchanged, without pulling it
    // toward a centre.
    if (t < 0.001f) {
        out[0] = ox, out[1] = oy, out[2] = oz;
        return;
    }
    GetPunto(out);
    if (anterior) {
        anterior->AcercaPuntoAlCentro(out[0], out[1]);
        // The pull moved the point off the ray, so its height comes from the polygon's plane.
        out[2] = GetAlturaPlano(anterior, out[0], out[1]);
    }
}

void IteradorRayo::GetPuntoAntesBloqueo(float out[3]) const {
    if (t < 0.001f) {
        out[0] = ox, out[1] = oy, out[2] = oz;
        return;
    }
    // The last open polygon; the start polygon when nothing was crossed.
    PoligonoSuelo* p = actual;
    // After a step, actual lies beyond the crossing and the point belongs in anterior. At a border
    // the edge has no neighbour, and actual is still the polygon before it.
    if (arista && arista->vecino && anterior) p = anterior;
    float l = GetLongitud2D();
    float c = l > 0 ? t - 0.2f / l : t;
    out[0] = ox + c * dx, out[1] = oy + c * dy, out[2] = oz + c * dz;
    if (!p || p->ContienePunto(out[0], out[1])) return;
    float s = p->FindAristaEntrada(ox, oy, dx, dy, nullptr);
    // A negative entry lies behind the segment's start, so the previous crossing serves as the
    // lower bound; with 0.3 and t = 0.32 the point is taken at 0.31.
    if (s < 0) s = tAnterior;
    c = (s + t) / 2;
    out[0] = ox + c * dx, out[1] = oy + c * dy, out[2] = oz + c * dz;
}
