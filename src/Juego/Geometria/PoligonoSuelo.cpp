// Floor polygon operations: containment, neighbours, groups, zones, current, doors, overlap and
// the ray crossings of the outline.
#include "Juego/Geometria/PoligonoSuelo.h"

#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Bichos/Bicho.h"
#include "utils/CruceSegmentos.h"
#include "utils/PoligonoAristas.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "utils/TextoSinCaso.h"

#include <cmath>

// Holds the geometry tests of one floor polygon and its flags, zones, current and visit marks. The
// outline is read through the edge pointer, which Init leaves null although it sets the count, so
// the edges have to be attached before any outline test runs. Solapa builds on ContienePunto, and
// RecogeCubiertos on Solapa and the links between neighbouring edges; the two ray searches share
// one walk around the outline. Marks are compared with the sector's current visit stamp, so old
// ones stop matching once that stamp changes, without being cleared.
void PoligonoSuelo::Init(Sector* s, int32_t indiceGlobal, int32_t n) {
    Libera();
    sector = s;
    indice = indiceGlobal;
    numAristas = uint16_t(n);
    aristas = nullptr;
    for (uint32_t& z : zonas) z = 0;
    marca = marca2 = 0;
    corriente = 0;
    barreraEnemigo = 0;
    extra = 0;
    puertaRegistrada = nullptr;
}

void PoligonoSuelo::Libera() {
    ocupantes.clear();
    ocupacion.reset();
    grupos.clear();
    marcados.clear();
}

// Records which quadrants around the point the outline passes through. A convex outline surrounds
// the point when all four are seen; from outside it reaches three at most. The bounds test first
// rejects far points cheaply.
bool PoligonoSuelo::ContienePunto(float x, float y) const {
    if (x < minX || x > maxX || y < minY || y > maxY || numAristas == 0) return false;
    auto cuadrante = [](float ddx, float ddy) { return (ddx >= 0 ? 0 : 1) | (ddy >= 0 ? 0 : 2); };
    const Vertice2D& v0 = GetVertice(0);
    float dxAnt = v0.x - x, dyAnt = v0.y - y;
    int qAnt = cuadrante(dxAnt, dyAnt);
    uint32_t mascara = 1u << qAnt;
    static const int kHorario[4] = {2, 0, 3, 1};
    static const int kAntihorario[4] = {1, 3, 0, 2};
    for (int32_t i = 1; i <= numAristas; i++) {
        const Vertice2D& v = GetVertice(i < numAristas ? i : 0);
        float ddx = v.x - x, ddy = v.y - y;
        // A point exactly on a vertex counts as inside.
        if (ddx == 0 && ddy == 0) return true;
        int q = cuadrante(ddx, ddy);
        mascara |= 1u << q;
        if (mascara == 15) break;
        // Codes that differ in both bits are opposite quadrants, so the edge crossed a third one,
        // and the turn direction tells which. From (1, 2) to (-2, -1) the test is -1 < -4, false,
        // so the turn is anticlockwise and quadrant 1, upper left, is added.
        if ((q ^ qAnt) == 3) mascara |= 1u << (ddy * dxAnt < ddx * dyAnt ? kHorario[qAnt] : kAntihorario[qAnt]);
        if (mascara == 15) break;
        qAnt = q;
        dxAnt = ddx;
        dyAnt = ddy;
    }
    return mascara == 15;
}

AristaPoligono* PoligonoSuelo::FindAristaHacia(const PoligonoSuelo* otro) const {
    for (int32_t i = 0; i < numAristas; i++)
        if (aristas[i].vecino == otro) return &aristas[i];
    return nullptr;
}

AristaPoligono* PoligonoSuelo::GetAristaContigua(const AristaPoligono* e, const Vertice2D* v) const {
    int32_t i = GetIndiceArista(e);
    if (i < 0) return nullptr;
    // The vertex is matched by address, not by coordinates, so a copy of the end vertex would
    // select the previous edge.
    if (e->v1 == v) return &aristas[i + 1 < numAristas ? i + 1 : 0];
    return &aristas[i > 0 ? i - 1 : numAristas - 1];
}

void PoligonoSuelo::AcercaPuntoAlCentro(float& x, float& y) const {
    float ddx = cx - x, ddy = cy - y;
    float d2 = ddx * ddx + ddy * ddy;
    if (d2 <= 0) return;
    // The step never passes the centre: from 0.2 squared distance up, the centre is at least 0.44
    // away and the step is 0.2; nearer, it is half the squared distance, so 0.3 away gives 0.045.
    float paso = d2 >= 0.2f ? 0.2f : d2 / 2;
    float d = std::sqrt(d2);
    x += ddx / d * paso;
    y += ddy / d * paso;
}

int32_t PoligonoSuelo::FindGrupo(float x, float y) const {
    for (const GrupoConvexo& g : grupos) {
        bool dentro = true;
        for (int32_t k = 0; g.segmentos && k < g.numSegmentos && dentro; k++) {
            const float* s = &g.segmentos[size_t(k) * 4];
            // The point must lie strictly left of each segment, so one exactly on a segment is
            // outside the group. A group without segments accepts any point.
            dentro = (s[2] - s[0]) * (y - s[1]) - (s[3] - s[1]) * (x - s[0]) > 0;
        }
        if (dentro) return g.clave;
    }
    return -1;
}

void PoligonoSuelo::MarcaGrupo(int32_t clave) {
    for (GrupoConvexo& g : grupos)
        if (g.clave == clave) {
            g.marca = sector ? sector->marcaVisita : 0;
            return;
        }
}

bool PoligonoSuelo::IsGrupoMarcado(int32_t clave) const {
    // The first group with the key decides, as in MarcaGrupo; without a sector no group counts as
    // marked.
    for (const GrupoConvexo& g : grupos)
        if (g.clave == clave) return sector && g.marca == sector->marcaVisita;
    return false;
}

bool PoligonoSuelo::IsEnZona(int32_t zona) const {
    if (zona < 0 || zona >= 128) return false;
    // The 128 zones fill four 32-bit words: zone 70 is bit 6 of word 2.
    return (zonas[zona / 32] >> (zona % 32)) & 1u;
}

bool PoligonoSuelo::IsEnZonasEscenario(const Escenario* e) const {
    if (!e) return false;
    // The count is also held to the array's capacity, so a larger one cannot read past its end.
    for (int32_t i = 0; i < e->numZonasSombra && i < Escenario::kMaxZonasSombra; i++)
        if (IsEnZona(e->zonasSombra[i])) return true;
    return false;
}

void PoligonoSuelo::SetZona(int32_t zona) {
    if (zona < 0 || zona >= 128) return;
    zonas[zona / 32] |= 1u << (zona % 32);
}

void PoligonoSuelo::AsignaZona(int32_t zona, const Poligono2D& contorno) {
    PoligonoAristas propio, otro;
    if (propio.SetNumVertices(numAristas) != 0) return;
    for (int32_t i = 0; i < numAristas; i++) {
        propio.GetVertices()[i].x = GetVertice(i).x;
        propio.GetVertices()[i].y = GetVertice(i).y;
    }
    // The edges are derived from the vertices, so this comes after the copy and before the
    // intersection test.
    propio.CalculaAristas();
    int32_t n = contorno.GetNumVertices();
    if (otro.SetNumVertices(n) != 0) return;
    for (int32_t i = 0; i < n; i++) {
        otro.GetVertices()[i].x = contorno.GetVertices()[i].x;
        otro.GetVertices()[i].y = contorno.GetVertices()[i].y;
    }
    otro.CalculaAristas();
    // The bit is only ever set here; an outline that does not overlap leaves an earlier assignment
    // in place.
    if (propio.Intersecta(otro)) SetZona(zona);
}

void PoligonoSuelo::GetCorriente(float& x, float& y) const {
    // Strength is in the top two bits and direction in the low six: 80 is strength 1 and step 16,
    // or 90 degrees, which gives about (0, 1).
    float s = float(corriente >> 6);
    // Direction steps of 5.625 degrees, through a binary angle as the rest of the game keeps them.
    uint32_t angulo = uint32_t(double(corriente & 63) * 5.625 * 2147483648.0 / 180.0);
    // Read as signed, angles from 180 degrees up become negative but keep their direction: step
    // 48, 270 degrees, turns into -90.
    double r = double(int32_t(angulo)) * 3.14159265358979323846 / 2147483648.0;
    x = s * float(std::cos(r));
    y = s * float(std::sin(r));
}

void PoligonoSuelo::SetCorriente(int32_t fuerza, uint32_t angulo) {
    if (fuerza < 0) fuerza = 0;
    if (fuerza > 3) fuerza = 3;
    // The mask wraps negative steps into 0..63: -90 degrees gives -16, stored as 48. The
    // conversion drops fractions, so 89 degrees becomes step 15.
    int32_t dir = int32_t(double(int32_t(angulo)) * 180.0 / 2147483648.0 / 5.625) & 63;
    corriente = uint8_t(dir | fuerza << 6);
}

void PoligonoSuelo::SetPlano(float h) {
    a = b = 0;
    c = h;
    if (sector) ++sector->cambiosSuelo;
    for (int32_t i = 0; i < numAristas; i++) {
        AristaPoligono& e = aristas[i];
        e.h0 = e.h1 = h;
        if (e.gemela) {
            // The step is the larger height difference to the twin's two ends: h = 3 against 1 and
            // 2 gives 2. It is written to both twins so that either side reads the same value.
            e.escalon = std::fmax(std::fabs(h - e.gemela->h0), std::fabs(h - e.gemela->h1));
            e.gemela->escalon = e.escalon;
        } else {
            e.escalon = AristaPoligono::kSinEscalon;
        }
    }
}

bool PoligonoSuelo::Bloquea(Bicho* puerta) {
    // A door or a hooked hook: any entity with a behaviour.
    if (!puerta || !puerta->GetComportamiento()) return false;
    // An already locked polygon returns false, so true tells the caller that this call set the
    // lock.
    if (flags & kBloqueado) return false;
    flags |= kBloqueado;
    return true;
}

bool PoligonoSuelo::Desbloquea() {
    if (!(flags & kBloqueado)) return false;
    flags &= ~kBloqueado;
    return true;
}

bool PoligonoSuelo::Solapa(const PoligonoSuelo& otro) const {
    // Whether the outlines have a corner with equal coordinates. It stays -1 until some vertex
    // tests outside the other outline, so the comparison of all pairs runs at most once.
    int comparte = -1; // not computed yet
    auto calculaComparte = [&] {
        for (int32_t i = 0; i < numAristas; i++)
            for (int32_t j = 0; j < otro.numAristas; j++)
                if (GetVertice(i).x == otro.GetVertice(j).x && GetVertice(i).y == otro.GetVertice(j).y) return 1;
        return 0;
    };
    bool dentro = false;
    for (int32_t j = 0; j < otro.numAristas && !dentro; j++) {
        if (ContienePunto(otro.GetVertice(j).x, otro.GetVertice(j).y)) {
            if (comparte != 1) dentro = true;
        } else if (comparte < 0) {
            comparte = calculaComparte();
        }
    }
    for (int32_t i = 0; i < numAristas && !dentro; i++) {
        if (otro.ContienePunto(GetVertice(i).x, GetVertice(i).y)) {
            if (comparte != 1) dentro = true;
        } else if (comparte < 0) {
            comparte = calculaComparte();
        }
    }
    // With a known shared corner the vertex tests alone decide. The edge test serves outlines that
    // cross with no vertex inside the other, such as two bars forming a plus sign.
    if (comparte == 1 || dentro) return dentro;
    for (int32_t i = 0; i < numAristas; i++)
        for (int32_t j = 0; j < otro.numAristas; j++)
            if (CruzaSegmentos(*aristas[i].v0, *aristas[i].v1, *otro.aristas[j].v0, *otro.aristas[j].v1)) return true;
    return false;
}

void PoligonoSuelo::RecogeCubiertos(std::vector<PoligonoSuelo*>& lista) {
    if (!sector) return;
    sector->NuevaMarcaVisita();
    const int32_t m = sector->marcaVisita;
    // Neighbours and every polygon around each vertex are not covered by this one: turn around the
    // start vertex of each edge through twins until a border or a polygon already stamped.
    for (int32_t i = 0; i < numAristas; i++) {
        if (aristas[i].vecino) aristas[i].vecino->marca = m;
        const AristaPoligono* e = &aristas[i];
        // The step limit, the sector's total of polygons, ends the turn even if the links never
        // lead back to a stamped polygon.
        for (uint32_t paso = 0; paso <= sector->numPoligonos1 + sector->numPoligonos2; paso++) {
            const AristaPoligono* g = e->gemela;
            // The first step ignores the stamp because direct neighbours were stamped just above,
            // which would otherwise end the turn at once.
            if (!g || g->poligono == this || (paso > 0 && g->poligono->marca == m)) break;
            g->poligono->marca = m;
            // The edge after the twin starts where the twin ends, at the vertex being turned
            // around.
            e = g->poligono->GetAristaContigua(g, g->v1);
            if (!e) break;
        }
    }
    // The caller's list may already hold entries; the flood works only on those added from here
    // on.
    size_t primero = lista.size();
    PoligonoSuelo* s = sector->FindPoligonoFirme(cx, cy);
    if (s) {
        lista.push_back(s);
        s->marca = m;
        // The list grows while it is walked, so it is indexed: push_back may move its storage.
        for (size_t k = primero; k < lista.size(); k++) {
            PoligonoSuelo* p = lista[k];
            for (int32_t i = 0; i < p->numAristas; i++) {
                PoligonoSuelo* v = p->aristas[i].vecino;
                if (!v || v->marca == m || v->IsEncima()) continue;
                // Stamped before the overlap test so that a rejected neighbour is not tested again
                // from another polygon.
                v->marca = m;
                if (Solapa(*v)) lista.push_back(v);
            }
        }
    }
    for (uint32_t i = 0; i < sector->numPoligonos2; i++) {
        PoligonoSuelo* o = &sector->poligonos2[i];
        // Polygons of the second set are compared by centre height, and only lower ones can be
        // covered. The stamp leaves out those touching this polygon's edges or vertices.
        if (o == this || o->marca == m || o->cz >= cz) continue;
        if (Solapa(*o)) lista.push_back(o);
    }
}

namespace {

float CalculaCruce(const PoligonoSuelo& p, float ox, float oy, float dx, float dy, AristaPoligono** salida,
                   bool entrada) {
    if (salida) *salida = nullptr;
    float t = kSinCorte;
    if (p.numAristas == 0) return t;
    // The sign gives the side of the ray's line: for O (0, 0) and D (1, 0), vertex (2, 3) gives 3,
    // on the left. An edge is worth cutting only when its ends differ in side.
    auto lado = [&](const Vertice2D& v) { return dx * (v.y - oy) - dy * (v.x - ox); };
    float c = lado(p.GetVertice(0));
    bool ladoActual = c >= 0;
    for (int32_t i = 0; i < p.numAristas; i++) {
        AristaPoligono& e = p.aristas[i];
        bool nuevo;
        // A vertex exactly on the line has no clear side. The value stays 0 from then on, so each
        // later edge is tried until one gives a cut.
        if (c == 0) {
            nuevo = !ladoActual;
        } else {
            c = lado(*e.v1);
            nuevo = c >= 0;
        }
        if (nuevo != ladoActual) {
            t = entrada ? e.CorteEntrada(ox, oy, dx, dy) : e.CorteSalida(ox, oy, dx, dy);
            // A negative parameter is no hit; the side is updated and the walk goes on to the next
            // change.
            if (t >= 0) {
                if (salida) *salida = &e;
                return t;
            }
            ladoActual = nuevo;
        }
    }
    return t;
}

} // namespace

float PoligonoSuelo::FindAristaSalida(float ox, float oy, float dx, float dy, AristaPoligono** arista) const {
    return CalculaCruce(*this, ox, oy, dx, dy, arista, false);
}

float PoligonoSuelo::FindAristaEntrada(float ox, float oy, float dx, float dy, AristaPoligono** arista) const {
    return CalculaCruce(*this, ox, oy, dx, dy, arista, true);
}

bool PoligonoSuelo::CortesRecta(float ox, float oy, float dx, float dy, float& t1, float& t2, AristaPoligono** a1,
                                AristaPoligono** a2) const {
    t1 = t2 = kSinCorte;
    if (a1) *a1 = nullptr;
    if (a2) *a2 = nullptr;
    bool cambio = false;
    bool hay1 = false, hay2 = false;
    if (numAristas == 0) return false;
    auto lado = [&](const Vertice2D& v) { return dx * (v.y - oy) - dy * (v.x - ox); };
    float lc = lado(GetVertice(0));
    bool ladoActual = lc >= 0;
    for (int32_t i = 0; i < numAristas; i++) {
        AristaPoligono& e = aristas[i];
        bool nuevo;
        if (lc == 0) {
            nuevo = !ladoActual;
        } else {
            lc = lado(*e.v1);
            nuevo = lc >= 0;
        }
        if (nuevo != ladoActual) {
            cambio = true;
            float t = e.CorteRecta(ox, oy, dx, dy);
            // A change from left to right fills the first cut, the opposite change the second. For
            // the anticlockwise square (1, -1), (3, -1), (3, 1), (1, 1) and a ray from the origin
            // along x, the edge at x = 1 goes to t1 and the one at x = 3 to t2.
            if (ladoActual) {
                t1 = t, hay1 = true;
                if (a1) *a1 = &e;
            } else {
                t2 = t, hay2 = true;
                if (a2) *a2 = &e;
            }
            ladoActual = nuevo;
        }
    }
    // A single cut is no usable pair, so both results are reset rather than leaving one filled.
    if (hay1 != hay2) {
        t1 = t2 = kSinCorte;
        if (a1) *a1 = nullptr;
        if (a2) *a2 = nullptr;
        return false;
    }
    return cambio;
}

uint32_t GetFlagPoligonoPorNombre(const char* nombre, int32_t* noEncontrado) {
    // These values repeat the class's flag constants and have to change together with them.
    static const struct {
        const char* nombre;
        uint32_t flag;
    } kFlags[] = {
        {"TRANSITABLE", 0x1}, {"OCLUSOR", 0x2}, {"NOVISTAS", 0x10}, {"SOLOAGACHADO", 0x20}, {"OCLUSOREXPLOS", 0x40}};
    for (const auto& f : kFlags)
        if (IgualTextoSinCaso(nombre, f.nombre)) {
            if (noEncontrado) *noEncontrado = 0;
            return f.flag;
        }
    if (noEncontrado) *noEncontrado = 1;
    return 0;
}
