// The sector overlays' polygon cache and the 3D recorders.
#include "Desarrollo/CachePoligonosTraza.h"

#include "Desarrollo/DibujoTrazas.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/ListaProyecciones.h"

#include <cmath>

// Keeps sector outlines ready for the debug overlays and turns them into projection records. Get
// builds the cache for the whole table on first use and afterwards refreshes a sector only when
// MarcaCambiado has flagged it or its floor count has moved. The two recorders take one cached
// polygon, drop it if its circle misses the screen, then add its outline and, on request, its wall
// faces through AddCara. Cached edges and polygon edges share their indices, and the recorders
// rely on that.
CachePoligonosSector g_CachePoligonosSector;

namespace {

// Drops the low bits of 8-bit channels and packs them 5-6-5: (255, 128, 0) becomes 31, 32, 0,
// which is 0xFC00.
int32_t Color565(int32_t r, int32_t g, int32_t b) { return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3); }

float Distancia(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void LlenaRegistros(std::vector<CachePoligono>& registros, const Sector& s, int32_t n, bool segundo) {
    registros.resize(size_t(n));
    for (int32_t i = 0; i < n; i++) {
        CachePoligono& r = registros[size_t(i)];
        r.poligono = segundo ? s.GetPoligono2(i) : s.GetPoligono(i);
        CalculaCachePoligono(r);
    }
}

void Recalcula(std::vector<CachePoligono>& registros, bool todos) {
    for (CachePoligono& r : registros)
        if (todos || r.cambiado) CalculaCachePoligono(r);
}

// The order decides: the 0x20000 flag wins over everything, then polygons that can't be walked
// turn grey, and only the rest are coloured by ground type.
int32_t ColorPorFlags(const PoligonoSuelo& p) {
    if (p.flags & 0x20000) return Color565(0, 0, 50);
    if (!(p.flags & PoligonoSuelo::kTransitable)) return Color565(16, 16, 16);
    switch (p.tipoSuelo) {
        case 0: return Color565(255, 128, 0);
        case 1: return Color565(255, 255, 255);
        case 2: return Color565(0, 0, 255);
        case 3: return Color565(15, 135, 255);
        case 4: return Color565(16, 96, 112);
        default: return Color565(255, 0, 0);
    }
}

int32_t ColorPorZonas(const PoligonoSuelo& p, const Sector* s) {
    static const uint8_t kZonas[12][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {191, 0, 0}, {0, 191, 0}, {0, 0, 191},
                                          {127, 0, 0}, {0, 127, 0}, {0, 0, 127}, {64, 0, 0},  {0, 64, 0},  {0, 0, 64}};
    if (!s) return 0;
    // -1 marks that no zone has been met, since 0 is a valid colour (black).
    int32_t color = -1;
    for (int32_t i = 0; i < s->zonasUsadas; i++) {
        if (!p.IsEnZona(i)) continue;
        const uint8_t* z = kZonas[i % 12];
        const int32_t c = Color565(z[0], z[1], z[2]);
        // Averages two packed colours at once. The mask clears the lowest bit of each channel so
        // that halving can't spill into the next one: red 0xF800 and green 0x07E0 give (0xF000 +
        // 0x07C0) / 2 = 0x7BE0. With three zones the last one weighs half.
        color = color < 0 ? c : ((color & 0xF7DE) + (c & 0xF7DE)) / 2;
    }
    return color < 0 ? Color565(64, 64, 64) : color;
}

// Fills a face between two levels of an edge: a triangle where they meet at one end.
void AddCara(ListaProyecciones& lista, int32_t modo, int32_t estilo, const Vec3& a, const Vec3& b, const Vec3& c,
             const Vec3& d, int32_t color, int32_t segundo) {
    // a and b lie on one level, c and d below or above them on the other. Ends closer than 0.99
    // count as meeting: gaps of 50 and 0 give the triangle a, b, c, and two small gaps give no
    // face.
    const bool igual0 = std::fabs(a.z - c.z) < 0.99f, igual1 = std::fabs(b.z - d.z) < 0.99f;
    if (igual0 && igual1) return;
    const int32_t n = igual0 || igual1 ? 3 : 4;
    RegistroProyeccion* r = lista.Add(modo, uint8_t(estilo), n, color, segundo, 1);
    if (!r) return;
    if (igual0) {
        r->puntos = {a, b, d};
    } else if (igual1) {
        r->puntos = {a, b, c};
    } else {
        // d comes before c so that the points run round the face; a, b, c, d would cross over.
        r->puntos = {a, b, d, c};
    }
    r->numPuntos = n;
}

} // namespace

void CalculaCachePoligono(CachePoligono& r) {
    // Cleared before the early return too, so a record without a usable polygon counts as
    // computed, with no edges and radius 0.
    r.cambiado = 0;
    r.aristas.clear();
    r.radio = 0;
    r.centro = Vec3{};
    const PoligonoSuelo* p = r.poligono;
    if (!p || !p->aristas || p->GetNumAristas() <= 0) return;
    const int32_t n = p->GetNumAristas();
    r.aristas.resize(size_t(n));
    double sx = 0, sy = 0, sz = 0;
    for (int32_t i = 0; i < n; i++) {
        const AristaPoligono& e = p->aristas[i];
        AristaCacheTraza& c = r.aristas[size_t(i)];
        if (!e.v0 || !e.v1) continue;
        // An edge without a neighbour uses the polygon's own plane, so c and d equal a and b and
        // AddCara finds no wall there.
        const PoligonoSuelo* vecino = e.vecino ? e.vecino : p;
        c.a = Vec3{e.v0->x, e.v0->y, GetAlturaPlano(p, e.v0->x, e.v0->y)};
        c.b = Vec3{e.v1->x, e.v1->y, GetAlturaPlano(p, e.v1->x, e.v1->y)};
        c.c = Vec3{e.v0->x, e.v0->y, GetAlturaPlano(vecino, e.v0->x, e.v0->y)};
        c.d = Vec3{e.v1->x, e.v1->y, GetAlturaPlano(vecino, e.v1->x, e.v1->y)};
        // Only start points are summed, because in a closed outline each vertex starts one edge.
        // Both levels count, hence the division by 2 * n: a square at height 0 with one neighbour
        // at 40 gets a centre height of 40 / 8 = 5.
        sx += double(c.a.x) + c.c.x, sy += double(c.a.y) + c.c.y, sz += double(c.a.z) + c.c.z;
    }
    r.centro = Vec3{float(sx / (2 * n)), float(sy / (2 * n)), float(sz / (2 * n))};
    for (const AristaCacheTraza& c : r.aristas)
        r.radio = std::fmax(r.radio, std::fmax(Distancia(r.centro, c.a), Distancia(r.centro, c.c)));
}

// The returned entry belongs to the cache and dies with Libera or a rebuild for another table, so
// callers shouldn't keep it.
CachePoligonosSector::Entrada* CachePoligonosSector::Get(const TablaSectores* tabla, int32_t sector) {
    if (!tabla) return nullptr;
    // A cache built for another table (a new mission without teardown) is not used.
    if (construida && tablaConstruida != tabla) Libera();
    if (!construida) Construye(*tabla);
    if (sector < 0 || sector >= int32_t(sectores.size()) || sector >= tabla->GetNumSectores()) return nullptr;
    Entrada& e = sectores[size_t(sector)];
    const Sector* s = tabla->GetSector(sector);
    // Compared for inequality, so a counter that wraps round still shows a change.
    const bool suelo = s->cambiosSuelo != e.cambiosSuelo;
    if (e.cambiado || suelo) {
        e.cambiado = 0;
        e.cambiosSuelo = s->cambiosSuelo;
        Recalcula(e.registros1, suelo);
        Recalcula(e.registros2, suelo);
    }
    return &e;
}

// Only sets flags; the work waits for the next Get. The polygon number runs through both lists:
// with 10 records in the first, 12 means record 2 of the second. Before the cache is built there
// is nothing to mark, and building computes everything anyway.
void CachePoligonosSector::MarcaCambiado(int32_t sector, int32_t poligono) {
    if (sector < 0 || sector >= int32_t(sectores.size())) return;
    Entrada& e = sectores[size_t(sector)];
    e.cambiado = 1;
    const int32_t n1 = int32_t(e.registros1.size());
    if (poligono >= 0 && poligono < n1)
        e.registros1[size_t(poligono)].cambiado = 1;
    else if (poligono >= n1 && poligono - n1 < int32_t(e.registros2.size()))
        e.registros2[size_t(poligono - n1)].cambiado = 1;
}

void CachePoligonosSector::Libera() {
    sectores.clear();
    sectores.shrink_to_fit();
    tablaConstruida = nullptr;
    construida = false;
}

// Computes every polygon of every sector at once, so the first Get bears the whole cost. Storing
// each floor count here stops that same Get from computing its sector again.
void CachePoligonosSector::Construye(const TablaSectores& tabla) {
    const int32_t n = tabla.GetNumSectores();
    sectores.assign(size_t(n > 0 ? n : 0), Entrada{});
    for (int32_t i = 0; i < n; i++) {
        const Sector& s = *tabla.GetSector(i);
        Entrada& e = sectores[size_t(i)];
        e.cambiosSuelo = s.cambiosSuelo;
        LlenaRegistros(e.registros1, s, s.GetNumPoligonos1(), false);
        LlenaRegistros(e.registros2, s, s.GetNumPoligonos2(), true);
    }
    tablaConstruida = &tabla;
    construida = true;
}

bool IsCacheEnPantalla(const GEAreaDibujo& area, const CamaraTraza& camara, const CachePoligono& r) {
    const Vec2 c = ProyectaPuntoPantalla(camara, r.centro);
    const float m = r.radio * camara.transformacion.escala;
    // These limits come before the conversions to int32_t, which are undefined for values that are
    // not finite or don't fit; they also keep 2 * mi from overflowing.
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(m) || std::fabs(m) > 1e8f) return false;
    if (std::fabs(c.x) > 1e9f || std::fabs(c.y) > 1e9f) return false;
    const int32_t mi = int32_t(m);
    // For a 640 x 480 area and a radius of 50 pixels the rectangle starts at -50, -50 and measures
    // 740 x 580.
    const GERectangulo rect{-mi, -mi, area.ancho + 2 * mi, area.alto + 2 * mi};
    return PuntoEnRect(rect, int32_t(c.x), int32_t(c.y));
}

void RegistraPoligonoTraza(ListaProyecciones& lista, int32_t modo, int32_t estilo, int32_t colorido,
                           const GEAreaDibujo& area, const CamaraTraza& camara, const Sector* sector,
                           const CachePoligono& r, uint16_t color, bool paredes, uint32_t mascara,
                           bool soloResaltados) {
    const PoligonoSuelo* p = r.poligono;
    if (!p || !IsCacheEnPantalla(area, camara, r)) return;
    int32_t c = color;
    if (colorido == 1) c = ColorPorFlags(*p);
    if (colorido == 2) c = ColorPorZonas(*p, sector);
    // Tested after colorido so that the highlight overrides any chosen colouring. A zero mask
    // matches nothing, and with soloResaltados that records no polygon at all.
    if (p->flags & mascara)
        c = Color565(0, 255, 0);
    else if (soloResaltados)
        return;
    const int32_t n = int32_t(r.aristas.size());
    if (n < 3) return;
    if (RegistroProyeccion* q = lista.Add(modo, uint8_t(estilo), n, c, Color565(128, 0, 0), 1))
        for (int32_t i = 0; i < n; i++) q->puntos[size_t(i)] = r.aristas[size_t(i)].a;
    if (!paredes) return;
    for (int32_t i = 0; i < n; i++) {
        const AristaPoligono& e = p->aristas[i];
        if (!e.gemela) continue;
        // Stops a shared wall from being recorded twice. When two edges name each other as twins,
        // the polygon with the lower index draws it: between 3 and 7, polygon 3 does. If the twin
        // doesn't point back, this side draws it.
        const bool deEsteLado = e.gemela->gemela != &e || (e.vecino && e.vecino->GetIndice() > p->GetIndice());
        if (!deEsteLado) continue;
        const AristaCacheTraza& a = r.aristas[size_t(i)];
        AddCara(lista, modo, estilo, a.a, a.b, a.c, a.d, Color565(160, 160, 160), Color565(64, 0, 0));
    }
}

void RegistraOclusorTraza(float altura, ListaProyecciones& lista, int32_t modo, int32_t estilo,
                          const GEAreaDibujo& area, const CamaraTraza& camara, const CachePoligono& r, bool paredes) {
    const PoligonoSuelo* p = r.poligono;
    if (!p || !IsCacheEnPantalla(area, camara, r)) return;
    const int32_t n = int32_t(r.aristas.size());
    if (n < 3) return;
    if (RegistroProyeccion* q = lista.Add(modo, uint8_t(estilo), n, Color565(50, 100, 50), Color565(128, 0, 0), 1))
        for (int32_t i = 0; i < n; i++)
            q->puntos[size_t(i)] = Vec3{r.aristas[size_t(i)].a.x, r.aristas[size_t(i)].a.y, altura};
    if (!paredes) return;
    for (int32_t i = 0; i < n; i++) {
        const AristaPoligono& e = p->aristas[i];
        // An edge shared with another occluder lies inside the raised block, so it gets no face.
        if (e.vecino && (e.vecino->flags & PoligonoSuelo::kOclusor)) continue;
        const AristaCacheTraza& a = r.aristas[size_t(i)];
        const Vec3 arriba0{a.a.x, a.a.y, altura}, arriba1{a.b.x, a.b.y, altura};
        // The face runs from the given height to the neighbour's level, or to the polygon's own
        // level where there is no neighbour.
        AddCara(lista, modo, estilo, arriba0, arriba1, a.c, a.d, Color565(25, 50, 25), Color565(64, 0, 0));
    }
}
