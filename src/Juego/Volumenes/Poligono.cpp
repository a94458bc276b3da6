// Polygon collision volumes: loading with clockwise reordering and no-slide marks, setters, the
// placed-outline and radius caches, and the save.
#include "Juego/Volumenes/Poligono.h"

#include "EngineGrafico/GEProyeccion.h"
#include "utils/NodoMsb.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

// Drops only the marks and the valid flag; the vertices and the radius and placement caches stay
// as they were, so Load and SetContorno reset the radii themselves.
void Poligono::Libera() {
    marcasArrastre.clear();
    valido = 0;
}

// LoadAltura already sets valido, so each later failure has to leave through falla, which
// withdraws it. A missing or empty VERTICES list is no failure: the volume loads with zero
// vertices.
int Poligono::Load(const NodoMsb* nodo) {
    Libera();
    radioCache = radio2Cache = -1.0f;
    if (!LoadAltura(nodo, kPoligono)) return 1;
    auto falla = [&] {
        marcasArrastre.clear();
        valido = 0;
        return 1;
    };
    NodoMsb* lista = nodo->FindTag("VERTICES");
    int32_t n = lista ? lista->GetNumElementos() : 0;
    if (n <= 0) contorno.SetNumVertices(0);
    if (n > 0) {
        if (contorno.SetNumVertices(n) != 0) return falla();
        marcasArrastre.assign(size_t(n), 0);
        for (int32_t i = 0; i < n; i++) {
            NodoMsb* e = lista->GetElemento(i);
            if (!e) return falla();
            e->GetPunto(contorno.GetVertices()[i].x, contorno.GetVertices()[i].y);
        }
        // The index lists below refer to the vertices in the node's order, so a reversal must be
        // noticed. A different first vertex after OrientaInversa is taken as the sign of one.
        Vertice2D primero = contorno.GetVertices()[0];
        if (!contorno.OrientaInversa()) return falla();
        bool invertido = primero.x != contorno.GetVertices()[0].x || primero.y != contorno.GetVertices()[0].y;
        const struct {
            const char* clave;
            int32_t bit;
        } kListas[] = {{"VERTICES_CLOCKWISE_NOARRASCAR", kMarcaHorario},
                       {"VERTICES_ANTICLOCKWISE_NOARRASCAR", kMarcaAntihorario}};
        for (const auto& l : kListas) {
            NodoMsb* indices = nodo->FindTag(l.clave);
            int32_t m = indices ? indices->GetNumElementos() : 0;
            for (int32_t k = 0; k < m; k++) {
                NodoMsb* e = indices->GetElemento(k);
                if (!e) return falla();
                int32_t i = e->GetInt();
                if (i < 0 || i >= n) return falla();
                // After a reversal index i sits at n - 1 - i: with 5 vertices, 1 becomes 3. The
                // bits are ORed, so a vertex named in both lists ends with the value 3.
                marcasArrastre[size_t(invertido ? n - 1 - i : i)] |= l.bit;
            }
        }
    }
    // Keeps an outline placed before this load from being returned: the sentinel matches no
    // ordinary position, so the next GetContornoMundo places the new vertices.
    posicionCache[0] = posicionCache[1] = posicionCache[2] = kSinCache;
    return 0;
}

// The distance from the owner's position to the farthest vertex, which turning cannot change, so
// no angle is needed. Either cache at -1 triggers a new pass. Vertices (3, 4) and (1, 0) give 5,
// with 25 as the square; an empty outline gives 0.
float Poligono::GetRadio() {
    if (radioCache == -1.0f || radio2Cache == -1.0f) {
        float m = 0;
        for (int32_t i = 0; i < contorno.GetNumVertices(); i++) {
            const Vertice2D& v = contorno.GetVertices()[i];
            m = std::fmax(m, v.x * v.x + v.y * v.y);
        }
        radioCache = std::sqrt(m);
        radio2Cache = radioCache * radioCache;
    }
    return radioCache;
}

float Poligono::GetRadio2() {
    GetRadio();
    return radio2Cache;
}

int Poligono::SetContorno(float alturaNueva, int32_t n, const Vertice2D* puntos) {
    Libera();
    radioCache = radio2Cache = -1.0f;
    if (n <= 0 || !puntos || contorno.SetNumVertices(n) != 0) return 1;
    for (int32_t i = 0; i < n; i++) contorno.GetVertices()[i] = puntos[i];
    tipo = kPoligono;
    altura = alturaNueva;
    // The cached position and angle may still match the next request, so this flag is what forces
    // the new points to be placed.
    contornoSucio = 1;
    valido = 1;
    return 0;
}

int Poligono::SetContornoDesde(float alturaNueva, const Poligono2D& origen) {
    // An empty source returns before SetContorno releases anything, so here the current volume
    // survives the failure.
    if (origen.GetNumVertices() <= 0) return 1;
    return SetContorno(alturaNueva, origen.GetNumVertices(), origen.GetVertices());
}

void Poligono::SetVertice(int32_t i, const Vertice2D& p) {
    if (i < 0 || i >= contorno.GetNumVertices()) return;
    contorno.GetVertices()[i] = p;
    radioCache = radio2Cache = -1.0f;
    GetRadio2();
}

bool Poligono::PuedeArrastrarSentido(int32_t i) const {
    if (i < 0 || i >= contorno.GetNumVertices()) return false;
    return size_t(i) >= marcasArrastre.size() || !(marcasArrastre[size_t(i)] & kMarcaHorario);
}

bool Poligono::PuedeArrastrar(int32_t i) const {
    if (i < 0 || i >= contorno.GetNumVertices()) return false;
    return size_t(i) >= marcasArrastre.size() || !(marcasArrastre[size_t(i)] & kMarcaAntihorario);
}

namespace {

// The outline turned by ang and moved to pos into destino's vertices; false when they cannot be had.
template <class Destino>
bool ColocaVertices(const Poligono2D& contorno, Destino& destino, const float pos[3], uint32_t ang) {
    int32_t n = contorno.GetNumVertices();
    if (destino.SetNumVertices(n) != 0) return false;
    // Scales 2^32 units to one turn: 0x40000000 becomes a quarter turn, so vertex (1, 0) lands at
    // about pos + (0, 1).
    float r = float(ang) * (6.2831855f / 4294967296.0f);
    float c = std::cos(r), s = std::sin(r);
    for (int32_t i = 0; i < n; i++) {
        const Vertice2D& v = contorno.GetVertices()[i];
        destino.GetVertices()[i].x = pos[0] + c * v.x - s * v.y;
        destino.GetVertices()[i].y = pos[1] + s * v.x + c * v.y;
    }
    return true;
}

} // namespace

void Poligono::Coloca(PoligonoAristas& destino, const float pos[3], uint32_t ang) const {
    if (ColocaVertices(contorno, destino, pos, ang)) destino.CalculaAristas();
}

// A hit needs exact equality of x, y, z and angle, with contornoSucio clear. The result refers to
// the member itself, so a later call on this volume with another placement changes what an earlier
// caller sees.
const PoligonoAristas& Poligono::GetContornoMundo(const float pos[3], uint32_t ang) {
    if (contornoSucio == 0 && pos[0] == posicionCache[0] && pos[1] == posicionCache[1] && pos[2] == posicionCache[2] &&
        ang == anguloCache)
        return contornoMundo;
    contornoSucio = 0;
    Coloca(contornoMundo, pos, ang);
    posicionCache[0] = pos[0], posicionCache[1] = pos[1], posicionCache[2] = pos[2];
    anguloCache = ang;
    return contornoMundo;
}

void Poligono::TransformaContorno(PoligonoAristas& destino, const float pos[3], uint32_t ang) const {
    Coloca(destino, pos, ang);
}

void Poligono::TransformaPuntos(Poligono2D& destino, const float pos[3], uint32_t ang) const {
    ColocaVertices(contorno, destino, pos, ang);
}

void Poligono::ProyectaContorno(const GEProyeccion& proyeccion, const float pos[3], uint32_t ang,
                                std::vector<Vec2>& puntos) const {
    Poligono2D colocado;
    TransformaPuntos(colocado, pos, ang);
    puntos.clear();
    for (int32_t i = 0; i < colocado.GetNumVertices(); i++) {
        Vec2 p;
        proyeccion.Proyecta(p, Vec3{colocado.GetVertices()[i].x, colocado.GetVertices()[i].y, pos[2]});
        puntos.push_back(p);
    }
}

void Poligono::Reconstruye() {
    int32_t sucio = contornoSucio;
    // The save holds the placement but not the placed vertices. Without this rebuild, a cache hit
    // after loading would return an outline from before it.
    Coloca(contornoMundo, posicionCache, anguloCache);
    contornoSucio = sucio;
}

int Poligono::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Loading refuses a valid outline without vertices, so saving one stops before anything is
    // written, and the volume itself is released.
    if (grabar && valido && contorno.GetNumVertices() == 0) {
        Libera();
        return 1;
    }
    auto falla = [&] {
        if (!grabar) Libera();
        return 1;
    };
    if (!SerializaCabecera(grabar, s, kPoligono)) return falla();
    // An invalid volume is saved as its flag alone and counts as success.
    if (!valido) return 0;
    if (SerializaPoligono(grabar, contorno, s) != 0 || contorno.GetNumVertices() == 0) return falla();
    int32_t n = contorno.GetNumVertices();
    uint32_t hayMarcas = marcasArrastre.empty() ? 0 : 1;
    s->SerializaUint32(grabar, hayMarcas);
    if (s->HayError()) return falla();
    if (hayMarcas) {
        if (!grabar) {
            // The number of marks is not stored, being n. At four bytes each they must fit in what
            // remains before the vector is sized: 40 bytes left admit at most 10.
            if (int64_t(n) > s->GetRestante() / 4) return falla();
            marcasArrastre.assign(size_t(n), 0);
        }
        for (int32_t i = 0; i < n; i++) s->SerializaInt32(grabar, marcasArrastre[size_t(i)]);
    } else if (!grabar) {
        marcasArrastre.clear();
    }
    for (float& v : posicionCache) s->SerializaFloat(grabar, v);
    s->SerializaUint32(grabar, anguloCache);
    s->SerializaInt32(grabar, contornoSucio);
    s->SerializaFloat(grabar, radioCache);
    s->SerializaFloat(grabar, radio2Cache);
    if (s->HayError()) return falla();
    if (!grabar) Reconstruye();
    return 0;
}
