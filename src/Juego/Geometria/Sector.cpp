// Sectors: building, zones, flood stamps and the polygon lookups.
#include "Juego/Geometria/Sector.h"

#include "Juego/Geometria/UtilesGeometria.h"
#include "utils/Poligono2D.h"
#include "Juego/Geometria/TablaSectores.h"

#include <cmath>
#include <cstring>
#include <new>

// Builds a sector from arrays it takes over, keeps its named zones and flood stamps, and finds the
// polygon at a point or along a ray. Construye comes first: it works out the bounds that
// ConstruyeRejilla needs for the grid and that most point lookups test before asking that grid.
// The ray walks go from polygon to polygon through the edges' neighbours instead, and two of them
// fall back on the grid when the walk finds nothing. Ground and overlay polygons share one array,
// so a loop over both counts reaches the two sets.
int Sector::Construye(int32_t nv, int32_t n1, int32_t n2, int32_t nz, int32_t na, std::unique_ptr<Vertice2D[]> v,
                      std::unique_ptr<PoligonoSuelo[]> p, std::unique_ptr<ZonaSector[]> z,
                      std::unique_ptr<AristaPoligono[]> e) {
    if (construido) Destruye();
    numVertices = nv;
    vertices = std::move(v);
    numPoligonos1 = uint32_t(n1 > 0 ? n1 : 0);
    numPoligonos2 = uint32_t(n2 > 0 ? n2 : 0);
    poligonos = std::move(p);
    // The overlay set has no array of its own: with n1 = 100 and n2 = 20 it starts at
    // &poligonos[100], so this pointer must go whenever poligonos does.
    poligonos2 = numPoligonos2 && poligonos ? poligonos.get() + numPoligonos1 : nullptr;
    numAristas = na;
    aristas = std::move(e);
    if (!z && nz > 0) z.reset(new (std::nothrow) ZonaSector[size_t(nz)]);
    zonas = std::move(z);
    capacidadZonas = zonasUsadas = zonas ? nz : 0;
    zonasLibres = 0;
    std::memset(zonasOcupadas, 0, sizeof zonasOcupadas);
    if (!poligonos || numPoligonos1 == 0 || !vertices) return 1;

    minX = minY = minZ = 1e8f;
    maxX = maxY = maxZ = -10000.0f;
    for (uint32_t i = 0; i < numPoligonos1 + numPoligonos2; i++) {
        const PoligonoSuelo& q = poligonos[i];
        if (q.numAristas == 0) continue; // an empty entry has no outline
        minX = std::fmin(minX, q.minX);
        minY = std::fmin(minY, q.minY);
        maxX = std::fmax(maxX, q.maxX);
        maxY = std::fmax(maxY, q.maxY);
        for (int32_t k = 0; k < q.numAristas; k++) {
            minZ = std::fmin(minZ, q.aristas[k].h0);
            maxZ = std::fmax(maxZ, q.aristas[k].h0);
        }
    }
    marcaVisita = marcaVisita2 = marcaAristas = 1;
    for (RejillaBichos& r : rejillasBichos)
        if (r.Init(minX, minY, maxX, maxY, kTamCeldaBichos) != 0) return 1;
    construido = true;
    return 0;
}

// A grid already there is kept. Failures are gathered with OR, so after one list cannot grow the
// remaining polygons are still entered and the result is non-zero.
int Sector::ConstruyeRejilla() {
    if (rejilla.IsConstruida()) return 0;
    if (rejilla.Init(minX, minY, maxX, maxY) != 0) return 1;
    int r = 0;
    for (uint32_t i = 0; i < numPoligonos2; i++) r |= rejilla.AddPoligono(&poligonos2[i]);
    for (uint32_t i = 0; i < numPoligonos1; i++) r |= rejilla.AddPoligono(&poligonos[i]);
    return r;
}

void Sector::Destruye() {
    if (poligonos)
        for (uint32_t i = 0; i < numPoligonos1 + numPoligonos2; i++) poligonos[i].Destruye();
    poligonos.reset();
    poligonos2 = nullptr;
    numPoligonos1 = numPoligonos2 = 0;
    vertices.reset();
    numVertices = 0;
    aristas.reset();
    numAristas = 0;
    zonas.reset();
    capacidadZonas = zonasUsadas = zonasLibres = 0;
    rejilla.Libera();
    for (RejillaBichos& r : rejillasBichos) r.Destruye();
    construido = false;
}

PoligonoSuelo* Sector::GetPoligono(int32_t i) const {
    return poligonos && i >= 0 && uint32_t(i) < numPoligonos1 ? &poligonos[size_t(i)] : nullptr;
}

PoligonoSuelo* Sector::GetPoligono2(int32_t i) const {
    return poligonos2 && i >= 0 && uint32_t(i) < numPoligonos2 ? &poligonos2[size_t(i)] : nullptr;
}

// The index counts within the polygon's own set, chosen by kEncima: with 100 ground polygons, the
// overlay one at poligonos[105] gives 5, which is the index GetPoligono2 takes.
int32_t Sector::GetIndicePoligono(const PoligonoSuelo* p) const {
    if (!p || !poligonos) return -1;
    const PoligonoSuelo* base = (p->flags & PoligonoSuelo::kEncima) ? poligonos2 : poligonos.get();
    return base ? int32_t(p - base) : -1;
}

ZonaSector* Sector::GetZona(int32_t i) const {
    return zonas && i >= 0 && i < capacidadZonas ? &zonas[size_t(i)] : nullptr;
}

int32_t Sector::FindZona(const char* n) const {
    if (!n || !zonas) return -1;
    for (int32_t i = 0; i < capacidadZonas; i++)
        if (std::strcmp(zonas[size_t(i)].nombre, n) == 0) return i;
    return -1;
}

ZonaSector* Sector::GetZonaPorNombre(const char* n) const { return GetZona(FindZona(n)); }

int32_t Sector::GetIndiceZona(const ZonaSector* z) const {
    if (!zonas || !z || z < zonas.get() || z >= zonas.get() + capacidadZonas) return -1;
    return int32_t(z - zonas.get());
}

// Moves the zones to a larger array, handing on each name through Init. Indices stay valid, but
// pointers from GetZona do not. After Construye with 3 zones, ReservaZonas(2) gives capacity 5
// with 2 free, and the next AddZona fills index 3. When memory runs out the old array is left as
// it was.
int Sector::ReservaZonas(int32_t n) {
    if (n <= 0) return 0;
    std::unique_ptr<ZonaSector[]> nuevas(new (std::nothrow) ZonaSector[size_t(capacidadZonas) + size_t(n)]);
    if (!nuevas) return 1;
    for (int32_t i = 0; i < capacidadZonas; i++) nuevas[size_t(i)].Init(zonas[size_t(i)].nombre);
    zonas = std::move(nuevas);
    capacidadZonas += n;
    zonasLibres += n;
    return 0;
}

// Needs room from ReservaZonas first, since Construye leaves none free. Names are not compared,
// and FindZona returns the first match, so a repeated name keeps finding the earlier zone.
int Sector::AddZona(const char* n) {
    if (zonasLibres <= 0 || !zonas || zonasUsadas >= capacidadZonas) return 1;
    zonas[size_t(zonasUsadas)].Init(n);
    zonasUsadas++;
    zonasLibres--;
    return 0;
}

void Sector::AsignaZona(const char* n) {
    int32_t z = FindZona(n);
    // An unknown name, or a zone whose index is 128 or more, leaves the polygons unchanged without
    // any report.
    if (z < 0 || z >= 128) return;
    for (uint32_t i = 0; i < numPoligonos1 + numPoligonos2; i++) poligonos[i].SetZona(z);
}

void Sector::AsignaZonaPoligonos(const char* n, const Poligono2D& contorno) {
    int32_t z = FindZona(n);
    if (z < 0 || z >= 128) return;
    for (uint32_t i = 0; i < numPoligonos1 + numPoligonos2; i++) poligonos[i].AsignaZona(z, contorno);
}

int32_t& Sector::Contador(Marca m) {
    return m == Marca::Visita ? marcaVisita : m == Marca::Visita2 ? marcaVisita2 : marcaAristas;
}

void Sector::LimpiaMarcas(Marca m) {
    for (uint32_t i = 0; poligonos && i < numPoligonos1 + numPoligonos2; i++) {
        PoligonoSuelo& p = poligonos[i];
        if (m == Marca::Visita) {
            p.marca = 0;
            for (GrupoConvexo& g : p.grupos) g.marca = 0;
            for (RegistroMarcado& r : p.marcados) r.marca = 0;
        } else if (m == Marca::Visita2) {
            p.marca2 = 0;
        }
        // Edges have one mark field, cleared for both the Visita and the Aristas stamps.
        if (m != Marca::Visita2)
            for (int32_t k = 0; k < p.numAristas; k++) p.aristas[k].marca = 0;
    }
}

void Sector::NuevaMarca(Marca m) {
    int32_t n = tabla ? tabla->GetNumSectores() : 1;
    auto sector = [&](int32_t i) { return tabla ? tabla->GetSector(i) : this; };
    // Starting a flood costs one increment per sector instead of clearing every mark. From -1 the
    // next value would be 0, which is what cleared marks hold, so untouched polygons would pass
    // for visited; the marks are wiped and counting restarts at 1. Only this sector's counter is
    // tested, so the table's counters have to advance together.
    if (Contador(m) != -1) {
        for (int32_t i = 0; i < n; i++) sector(i)->Contador(m)++;
        return;
    }
    // The counter has gone through every value: old marks could match again.
    for (int32_t i = 0; i < n; i++) {
        sector(i)->LimpiaMarcas(m);
        sector(i)->Contador(m) = 1;
    }
}

void Sector::NuevaMarcaVisita() { NuevaMarca(Marca::Visita); }
void Sector::NuevaMarcaVisita2() { NuevaMarca(Marca::Visita2); }
void Sector::NuevaMarcaAristas() { NuevaMarca(Marca::Aristas); }

PoligonoSuelo* Sector::FindPoligono(float x, float y) const {
    // The grid clamps a point to its cells, so without this test a point outside the bounds would
    // be looked up in a border cell.
    return EnLimites(x, y) ? rejilla.FindPoligono(x, y) : nullptr;
}

PoligonoSuelo* Sector::FindPoligonoFirme(float x, float y) const {
    return EnLimites(x, y) ? rejilla.FindPoligonoFirme(x, y) : nullptr;
}

PoligonoSuelo* Sector::FindPoligonoFiltro(float x, float y, const std::function<bool(PoligonoSuelo*)>& filtro) const {
    return EnLimites(x, y) ? rejilla.FindPoligonoFiltro(x, y, filtro) : nullptr;
}

PoligonoSuelo* Sector::FindPoligonoZ(float x, float y, float z) const {
    return EnLimites(x, y) ? rejilla.FindPoligonoZ(x, y, z) : nullptr;
}

PoligonoSuelo* Sector::FindPoligonoEncima(float x, float y, float z) const {
    return EnLimites(x, y) ? rejilla.FindPoligonoEncima(x, y, z) : nullptr;
}

// Here t is the position along origin to target, 1 being the target. If the start is left at t =
// 0.4 and the next polygon at t = 1.2, the target lies in that next polygon, which is returned.
// Leaving through an edge without a neighbour before the target gives null.
PoligonoSuelo* Sector::SiguePoligonos(float ox, float oy, float tx, float ty, PoligonoSuelo* s) const {
    if (!s) return nullptr;
    if (s->ContienePunto(tx, ty)) return s;
    float dx = tx - ox, dy = ty - oy;
    AristaPoligono* e = nullptr;
    float t = s->FindAristaSalida(ox, oy, dx, dy, &e);
    if (!e) return nullptr;
    PoligonoSuelo* p = e->vecino;
    // Each step moves forward along the ray; the count bounds a walk on malformed geometry.
    for (uint32_t paso = 0; paso <= numPoligonos1 + numPoligonos2; paso++) {
        if (t >= 1 || t == 0) return p;
        if (!p) return nullptr;
        t = p->FindAristaSalida(ox, oy, dx, dy, &e);
        if (!e) return nullptr;
        if (t >= 1 || t == 0) return p;
        p = e->vecino;
    }
    return nullptr;
}

PoligonoSuelo* Sector::FindPoligonoDesde(const float o[3], const float d[3], PoligonoSuelo* s) const {
    PoligonoSuelo* p = SiguePoligonos(o[0], o[1], d[0], d[1], s);
    // The walk also fails on a null start; the target's height then picks among polygons lying
    // above one another.
    if (!p && EnLimites(d[0], d[1])) p = rejilla.FindPoligonoZ(d[0], d[1], d[2]);
    return p;
}

PoligonoSuelo* Sector::FindPoligonoDesdeXY(float ox, float oy, float tx, float ty, PoligonoSuelo* s) const {
    PoligonoSuelo* p = SiguePoligonos(ox, oy, tx, ty, s);
    if (!p) p = rejilla.FindPoligono(tx, ty);
    return p;
}

// A walkable start returns the point unchanged, height included. Otherwise polygons are crossed
// along dir until a walkable one is entered; out is not written when none is found.
PoligonoSuelo* Sector::BuscaTransitable(const float punto[3], const float dir[2], PoligonoSuelo* s,
                                        float out[3]) const {
    if (!s) return nullptr;
    if (s->IsTransitable()) {
        out[0] = punto[0], out[1] = punto[1], out[2] = punto[2];
        return s;
    }
    PoligonoSuelo* p = s;
    float t = 0;
    for (uint32_t paso = 0; paso <= numPoligonos1 + numPoligonos2 && !p->IsTransitable(); paso++) {
        AristaPoligono* e = nullptr;
        t = p->FindAristaSalida(punto[0], punto[1], dir[0], dir[1], &e);
        if (!e || !e->vecino) return nullptr;
        p = e->vecino;
    }
    if (!p->IsTransitable()) return nullptr;
    // t is where the last unwalkable polygon was left, in multiples of dir, so this point lies
    // right on the edge.
    float x = punto[0] + t * dir[0], y = punto[1] + t * dir[1];
    float dx = p->cx - x, dy = p->cy - y;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d > 0) {
        // Moves the point off the edge towards (cx, cy) by 0.2, or by half the distance when that
        // is nearer than 0.2, so it cannot overshoot: at 0.1 away the step is 0.05.
        float paso = d < 0.2f ? d / 2 : 0.2f;
        x += dx / d * paso;
        y += dy / d * paso;
    }
    out[0] = x, out[1] = y, out[2] = GetAlturaPlano(p, x, y);
    return p;
}
