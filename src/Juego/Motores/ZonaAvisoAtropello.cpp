// Run-over warning zones: reading, the saved form and the escape points.
#include "Juego/Motores/ZonaAvisoAtropello.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// Reads a vehicle's two warning zones, saves them, and works out where an entity should step to
// get out of one. Load fills the zones in the vehicle's own frame and only sizes the placed
// copies, whose points come from TestDelante or TestDetras. One of these must therefore run before
// the matching escape call, which works on the placed copy. cargado tells whether the data is
// complete and decides how much is saved.
bool LeeZona(const NodoMsb* nodo, const char* clave, Poligono2D& zona, Poligono2D& colocada) {
    const NodoMsb* l = nodo->FindTag(clave);
    if (!l || l->GetNumElementos() != 4) return false;
    if (zona.SetNumVertices(4) || colocada.SetNumVertices(4)) return false;
    for (int32_t i = 0; i < 4; i++) {
        const NodoMsb* e = l->GetElemento(i);
        if (!e) return false;
        e->GetPunto(zona.GetVertices()[i].x, zona.GetVertices()[i].y);
    }
    return true;
}

bool LeeAristas(const NodoMsb* nodo, const char* clave, int32_t (&aristas)[2][2]) {
    const NodoMsb* l = nodo->FindTag(clave);
    if (!l || l->GetNumElementos() != 2) return false;
    for (int32_t i = 0; i < 2; i++) {
        const NodoMsb* e = l->GetElemento(i);
        if (!e) return false;
        e->GetParInt(aristas[i][0], aristas[i][1]);
    }
    return true;
}

} // namespace

int ZonaAvisoAtropello::Load(const NodoMsb* nodo) {
    // Cleared first, so a failure at any key leaves the zones marked as not loaded even if some of
    // them were already filled.
    cargado = 0;
    if (!nodo || !LeeZona(nodo, "ZONA_AVISO_ATROPELLO_DELANTE", delante, delanteColocada) ||
        !LeeZona(nodo, "ZONA_AVISO_ATROPELLO_DETRAS", detras, detrasColocada) ||
        !LeeAristas(nodo, "ARISTAS_ESCAPE_DELANTE", aristasDelante) ||
        !LeeAristas(nodo, "ARISTAS_ESCAPE_DETRAS", aristasDetras))
        return 1;
    cargado = 1;
    return 0;
}

int ZonaAvisoAtropello::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return 1;
    // An unloaded zone takes up a single byte in the stream, and reading one leaves the other
    // fields as they were.
    if (!cargado) return 0;
    for (auto& a : aristasDelante)
        for (int32_t& v : a) s->SerializaInt32(grabar, v);
    for (auto& a : aristasDetras)
        for (int32_t& v : a) s->SerializaInt32(grabar, v);
    s->SerializaUint8(grabar, cargado);
    for (Poligono2D* p : {&delante, &detras, &delanteColocada, &detrasColocada}) {
        if (s->HayError() || SerializaPoligono(grabar, *p, s)) {
            // A failure empties all four polygons, not just the one at fault. With no vertices,
            // each edge index is out of range in Escape, which then leaves its output untouched.
            for (Poligono2D* q : {&delante, &detras, &delanteColocada, &detrasColocada}) q->SetNumVertices(0);
            cargado = 0;
            return 1;
        }
    }
    return 0;
}

void ZonaAvisoAtropello::Escape(const Poligono2D& zona, const int32_t (&aristas)[2][2], const Bicho* b, float* salida) {
    if (!b || !salida) return;
    const int32_t n = zona.GetNumVertices();
    float mejor = 0;
    bool primero = true;
    for (const auto& a : aristas) {
        // A saved or read index outside the zone names no edge.
        if (a[0] < 0 || a[0] >= n || a[1] < 0 || a[1] >= n) continue;
        const Vertice2D& va = zona.GetVertices()[a[0]];
        const Vertice2D& vb = zona.GetVertices()[a[1]];
        const double ex = double(vb.x) - va.x, ey = double(vb.y) - va.y;
        const double ux = double(b->pos[0]) - va.x, uy = double(b->pos[1]) - va.y;
        const double e2 = ex * ex + ey * ey;
        const double ue = ux * ex + uy * ey;
        // t is the entity's projection along the edge, held off the corners. For the edge (0, 0)
        // to (10, 0), an entity at (3, 4) gets t = 0.3 and the point (3, 0), while one at (-5, 2)
        // projects to -0.5 and gets 0.1, the point (1, 0).
        double t = (ue == 0 || e2 == 0) ? 0.1 : ue / e2;
        if (!std::isfinite(t) || t < 0.1) t = 0.1;
        if (t > 0.9) t = 0.9;
        // The cross product over the edge's length gives the distance to the edge's whole line,
        // not to the clamped point: 4 for the entity at (3, 4).
        double d = e2 > 0 ? std::fabs(ex * uy - ey * ux) / std::sqrt(e2) : 0;
        if (!std::isfinite(d)) d = 0;
        // primero lets the first usable edge in whatever its distance, since mejor holds no real
        // distance yet.
        if (primero || d < mejor) {
            primero = false;
            mejor = float(d);
            salida[0] = float(va.x + t * ex);
            salida[1] = float(va.y + t * ey);
            // z must be set before the test, because salida is also the end of the tested segment,
            // and a second edge that wins must not keep the first one's height.
            salida[2] = 0;
            Sector* sec = b->poligono ? b->poligono->GetSector() : nullptr;
            ResultadoSegmento r;
            if (sec && sec->TestSegmento(b->pos, salida, b->poligono, 10.0f, 10.0f, &r) && r.poligono)
                salida[2] = r.poligono->GetAlturaEn(salida[0], salida[1]);
        }
    }
}
