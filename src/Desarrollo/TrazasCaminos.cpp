// Path overlays: the path finder's cache of failed searches as a text page, the live path
// requests, route-node walks and path actions, the segment network and the invasion map.
#include "Desarrollo/DibujoTrazas.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/CurvaManiobra.h"
#include "Juego/Caminos/EstadoAccionCamino.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Menus/SesionJuego.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Builds one coloured line of the text page at the left edge, x = 0. The text is taken by value
// and moved in, so a temporary string passes through without a copy.
LineaTraza LineaCache(int32_t y, uint8_t r, uint8_t g, uint8_t b, std::string texto) {
    LineaTraza l;
    l.x = 0, l.y = y, l.r = r, l.g = g, l.b = b;
    l.texto = std::move(texto);
    return l;
}

// Gets the index by subtracting the table's first sector from the polygon's sector, which relies
// on the table keeping its sectors side by side in memory. A missing table, polygon or sector, an
// empty table, or a result outside 0 to the count less one gives -1.
int32_t IndiceSectorTraza(const TablaSectores* tabla, const PoligonoSuelo* p) {
    if (!tabla || !p || !p->GetSector() || tabla->GetNumSectores() <= 0) return -1;
    const ptrdiff_t i = p->GetSector() - tabla->GetSector(0);
    return i >= 0 && i < tabla->GetNumSectores() ? int32_t(i) : -1;
}

} // namespace

// Makes the page as data without drawing, so it needs no surface. The three heading lines sit at y
// 0, 12 and 36, and the entries start at 60 with 13 pixels between them: entry 2 lands at y 86. A
// null table is allowed and turns each sector index into -1.
std::vector<LineaTraza> LineasCacheBuscador(const TablaSectores* tabla) {
    std::vector<LineaTraza> l;
    l.push_back(LineaCache(0, 0, 255, 0, "Trazas Cache buscador"));
    l.push_back(LineaCache(12, 0, 255, 0, "---------------------"));
    l.push_back(LineaCache(36, 0, 255, 0, "Formato: Src y dest \"sector/escenario/grupo tramos\" + movilidad + flags"));
    const int32_t n = BuscadorCaminos::GetNumTrazas();
    if (n <= 0) {
        l.push_back(LineaCache(60, 255, 0, 0, "<No entries>"));
        return l;
    }
    for (int32_t i = 0; i < n; i++) {
        const int32_t y = 60 + 13 * i;
        const TrazaCamino* t = BuscadorCaminos::GetTraza(i, true);
        // An entry that can't be fetched still takes its row, so the rows below keep their
        // position and number.
        if (!t) {
            l.push_back(LineaCache(y, 255, 0, 0, "<FAILURE>\n"));
            continue;
        }
        const TipoMovimiento* tm = GetTipoMovimiento(t->tipo);
        char flags[2048] = {};
        CapacidadesMovimiento::Imprime(t->opciones, flags, 300, false);
        // The terminator at index 300 caps the flags at 300 characters, which together with the
        // other fields fit in the 2600 of texto. The array is zeroed beforehand, so it is also a
        // valid string if nothing is written.
        flags[300] = '\0';
        char texto[2600];
        // Entries are numbered downwards: with n = 5 the first row shows <04> and the last <00>. A
        // missing end prints its -1 padded with zeros, as -00001 for the polygon and -01 for the
        // sector.
        std::snprintf(texto, sizeof texto,
                      "<%02d> Src --> %06d/%03d/%01d Dest --> %06d/%03d/%01d Mov --> %s Flags --> %s", n - i - 1,
                      t->origen ? t->origen->GetIndice() : -1, IndiceSectorTraza(tabla, t->origen), t->grupoOrigen,
                      t->destino ? t->destino->GetIndice() : -1, IndiceSectorTraza(tabla, t->destino), t->grupoDestino,
                      tm && tm->nombre ? tm->nombre : "", flags);
        // Green and blue drop to 0 for entry 0, so the first row is red and the others white.
        const uint8_t v = i == 0 ? 0 : 255;
        l.push_back(LineaCache(y, 255, v, v, texto));
    }
    return l;
}

// Without a world the page is still drawn; the sector indices then read -1.
void TrazaCacheBuscador(int32_t, GEAreaDibujo& area, Visor&, int32_t) {
    DibujaLineasTraza(area, LineasCacheBuscador(g_Mundo ? g_Mundo->GetTablaSectores() : nullptr));
}

// ---- V25: path requests, route-node walks and path actions ----

namespace {

// Converting a NaN, an infinity or a float beyond the int32_t range is undefined in C++, so
// anything not finite or not below 1e7 in size becomes pixel 0. Other values are truncated towards
// zero.
int32_t EnteroPixelCaminos(float v) { return std::isfinite(v) && std::fabs(v) < 1e7f ? int32_t(v) : 0; }

// Compares sector addresses, so both must come from the same table. A null polygon or sector
// counts as outside.
bool EnSectorCaminos(const PoligonoSuelo* p, const Sector* s) { return p && s && p->GetSector() == s; }

// A point of the curve dropped onto the floor polygon found from the previous one; the height of
// the previous point where none is found.
Vec3 BajaAlSuelo(const Sector& s, const Vec3& anterior, PoligonoSuelo*& poligono, float x, float y) {
    // The polygon is passed by reference and carried from one point to the next. Once a search
    // finds none it stays null, and the remaining points of that walk keep the last height found.
    if (poligono) poligono = s.FindPoligonoDesdeXY(anterior.x, anterior.y, x, y, poligono);
    return Vec3{x, y, poligono ? poligono->GetAlturaEn(x, y) : anterior.z};
}

} // namespace

void DibujaPeticionesCaminoTraza(GEAreaDibujo& area, const CamaraTraza& c, const Sector* sector) {
    if (!sector) return;
    const uint16_t verde = area.GetColor(0, 255, 0), blanco = area.GetColor(255, 255, 255);
    for (int32_t i = 0; i < PathTool::GetNumVivos(); i++) {
        const PathTool* t = PathTool::GetVivo(i);
        const TramoCamino* tramo = t ? t->GetTramo() : nullptr;
        const Bicho* b = t ? t->GetBicho() : nullptr;
        // Takes part only when the request's path is ready and its character has bit 0x40 set in
        // listasMundo.
        if (!tramo || !tramo->listo || !b || !(b->listasMundo & 0x40)) continue;
        const PoligonoSuelo* p0 = tramo->cabeza.objeto;
        Vec3 anterior{tramo->inicio[0], tramo->inicio[1], tramo->inicio[2]};
        bool anteriorDentro = EnSectorCaminos(p0, sector);
        if (anteriorDentro) DibujaCruzTraza(area, c, anterior, c.escenario, verde);
        // The start cross above uses the stored height; from here on the start point takes its
        // polygon's height, and the first line leaves from there.
        if (p0) anterior.z = p0->GetAlturaEn(anterior.x, anterior.y);
        for (uint32_t k = 0; k < tramo->numSegmentos; k++) {
            const SegmentoTramo* s = tramo->GetSegmento(k);
            const Vec3 p{s->punto[0], s->punto[1], s->punto[2]};
            const bool dentro = EnSectorCaminos(s->nodo.objeto, sector);
            // Both ends must lie in the sector for a line and the cross at its far end. With a
            // start inside, then points outside, inside and inside, the crosses fall on the start
            // and the last point, and the one line joins the last two.
            if (dentro && anteriorDentro) {
                DibujaSegmentoTraza(area, c, anterior, p, blanco);
                DibujaCruzTraza(area, c, p, c.escenario, verde);
            }
            // Moves on even when nothing was drawn, so that the next line starts at its true
            // neighbour instead of bridging the skipped stretch.
            anterior = p, anteriorDentro = dentro;
        }
    }
}

// Joins each pair of neighbouring nodes with a Hermite curve, sampled in 16 steps and dropped onto
// the floor. Walks are chosen by c.escenario but heights come from sector, so the caller must pass
// that scenario's sector.
void DibujaRutasNodosTraza(GEAreaDibujo& area, const CamaraTraza& c, const Sector* sector) {
    if (!sector) return;
    const uint16_t blanco = area.GetColor(255, 255, 255);
    for (int32_t i = 0; i < RutaNodos::GetNumVivos(); i++) {
        const RutaNodos* r = RutaNodos::GetVivo(i);
        const EstadoRutaNodos* e = r ? r->secuencia.get() : nullptr;
        if (!e || e->sector != c.escenario) continue;
        // Written as k + 1 < size because the size is unsigned: size - 1 would wrap round to a
        // huge number for an empty list.
        for (size_t k = 0; k + 1 < e->nodos.size(); k++) {
            const NodoManiobras* a = e->nodos[k];
            const NodoManiobras* b = e->nodos[k + 1];
            if (!a || !b) continue;
            // The edge's tangents, turned round when it is walked from its second node.
            float t0[2] = {}, t1[2] = {};
            // Walking backwards swaps the two tangents and negates them: r1 = (3, 0) and r4 = (0,
            // 2) become t0 = (0, -2) and t1 = (-3, 0). With no segment between the nodes both stay
            // zero, which makes a Hermite curve a straight line.
            if (const TramoRed* t = e->GetTramo(int32_t(k))) {
                if (t->nodo0 == a)
                    t0[0] = t->r1[0], t0[1] = t->r1[1], t1[0] = t->r4[0], t1[1] = t->r4[1];
                else
                    t0[0] = -t->r4[0], t0[1] = -t->r4[1], t1[0] = -t->r1[0], t1[1] = -t->r1[1];
            }
            CurvaManiobra curva;
            curva.Reset(1.0f);
            curva.SetHermite(a->pos, b->pos, t0, t1);
            // Looked up afresh at the first node of each edge, so an edge that loses the floor
            // doesn't spoil the heights of the next one.
            PoligonoSuelo* poligono = sector->FindPoligonoZ(a->pos[0], a->pos[1], a->pos[2]);
            Vec3 anterior{a->pos[0], a->pos[1], poligono ? poligono->GetAlturaEn(a->pos[0], a->pos[1]) : a->pos[2]};
            for (int32_t paso = 1; paso <= 16; paso++) {
                float p[2];
                // 0.0625 is 1/16 and exact in binary, so step 8 gives 0.5 and step 16 exactly 1,
                // the second node. Step 0 is left out because anterior already holds the first
                // node.
                curva.Evalua(float(paso) * 0.0625f, p, nullptr);
                const Vec3 q = BajaAlSuelo(*sector, anterior, poligono, p[0], p[1]);
                DibujaSegmentoTraza(area, c, anterior, q, blanco);
                anterior = q;
            }
        }
    }
}

// Draws the route of each live action in the camera's scenario. A white line runs from the start
// through the exit point of each step, and a side line joins each exit to its entry point, white
// for an outer corner and red otherwise.
void DibujaAccionesCaminoTraza(GEAreaDibujo& area, const CamaraTraza& c) {
    const uint16_t verde = area.GetColor(0, 255, 0), blanco = area.GetColor(255, 255, 255),
                   rojo = area.GetColor(255, 0, 0);
    for (int32_t i = 0; i < EstadoAccionCamino::GetNumVivos(); i++) {
        EstadoAccionCamino* e = EstadoAccionCamino::GetVivo(i);
        RutaFachada* r = e ? e->ruta.get() : nullptr;
        if (!r || r->GetEscenario() != c.escenario) continue;
        Vec3 anterior{r->puntoInicio[0], r->puntoInicio[1], r->puntoInicio[2]};
        DibujaCruzTraza(area, c, anterior, c.escenario, verde);
        for (int32_t k = 0; k < r->GetNumPasos(); k++) {
            const PasoFachada* p = r->GetPaso(k);
            const Vec3 punto{p->salida[0], p->salida[1], p->salida[2]};
            DibujaSegmentoTraza(area, c, anterior, punto, blanco);
            DibujaCruzTraza(area, c, punto, c.escenario, verde);
            DibujaSegmentoTraza(area, c, punto, Vec3{p->entrada[0], p->entrada[1], p->entrada[2]},
                                p->esquinaExterior ? blanco : rojo);
            // The chain goes on from the exit point, not the entry, so the side lines remain
            // branches off the main line.
            anterior = punto;
        }
    }
}

void TrazaBuscadorCaminos(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    const TablaSectores* tabla = g_Mundo->GetTablaSectores();
    // The scenario is checked against the table before it is used as an index; the same sector
    // then serves the requests and the node walks.
    if (!tabla || c.escenario < 0 || c.escenario >= tabla->GetNumSectores()) return;
    const Sector* sector = tabla->GetSector(c.escenario);
    DibujaPeticionesCaminoTraza(area, c, sector);
    DibujaRutasNodosTraza(area, c, sector);
    DibujaAccionesCaminoTraza(area, c);
}

// ---- V34: the segment network ----

CacheRailesTraza g_CacheRailesTraza;

namespace {

// The name as the cache keeps it: at most 31 characters, compared without case.
bool MismaMisionRailes(const char* nombre, const char* guardado) {
    for (size_t i = 0; i < 31; i++) {
        // The casts matter because tolower is undefined for negative values, which accented
        // letters give where char is signed.
        const int a = std::tolower(static_cast<unsigned char>(nombre[i]));
        const int b = std::tolower(static_cast<unsigned char>(guardado[i]));
        if (a != b) return false;
        if (a == 0) return true;
    }
    // Reached when 31 characters match with no terminator, so longer names that differ only after
    // the 31st count as the same mission.
    return true;
}

} // namespace

// Clearing existe is what makes the next Actualiza start again, whatever tick and name it is
// given.
void CacheRailesTraza::Libera() {
    existe = false;
    reconstruir = false;
    puntos.clear();
    tick = 0;
    mision[0] = '\0';
}

// Keeps the entries while the mission is the same and the tick hasn't fallen below that of the
// last rebuild; the early return leaves the stored tick alone. Built at tick 500, the cache
// survives a call at 900 but is emptied by one at 20. It must run before DibujaRailesTraza, with
// the same graphs.
void CacheRailesTraza::Actualiza(const ListaGrafosManiobras& grafos, uint32_t tickActual, const char* nombre) {
    if (!nombre) nombre = "";
    if (existe && tickActual >= tick && MismaMisionRailes(nombre, mision)) return;
    tick = tickActual;
    std::snprintf(mision, sizeof mision, "%s", nombre);
    puntos.clear();
    const GrafoManiobras* g0 = grafos.GetGrafo(0);
    // One empty entry for each segment of group 0, the group that is cached. The points themselves
    // are worked out at the next draw, which sees reconstruir set.
    puntos.resize(g0 ? size_t(g0->GetNumTramos()) : 0);
    existe = true;
    reconstruir = true;
}

namespace {

constexpr int32_t kPasosRailes = 64;

// A NaN coordinate fails these comparisons and so counts as outside.
bool DentroArea(const GEAreaDibujo& area, const Vec2& p) {
    return p.x >= 0 && p.x < float(area.ancho) && p.y >= 0 && p.y <= float(area.alto);
}

// The format must take exactly one int. dy shifts the text in pixels after the projection, so the
// gap between two labels doesn't depend on the camera.
void TextoRailes(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& p, int32_t dy, uint16_t color,
                 const char* formato, int32_t valor) {
    const Vec2 q = ProyectaPuntoPantalla(c, p);
    area.PrintfSistema(EnteroPixelCaminos(q.x), EnteroPixelCaminos(q.y) + dy, color, 0, formato, int(valor));
}

// Draws one segment with its node and segment numbers. With a cache the points are read from it,
// or refilled first when calcula is set; without one they are computed into a local vector and
// dropped afterwards. Both nodes must exist, which the caller checks.
void DibujaTramoRailes(GEAreaDibujo& area, const CamaraTraza& c, const Sector& sector, const TramoRed& t,
                       std::vector<Vec3>* cache, bool calcula) {
    const uint16_t rojo = area.GetColor(255, 0, 0), blanco = area.GetColor(255, 255, 255),
                   verde = area.GetColor(0, 255, 0);
    for (const NodoManiobras* n : {t.nodo0, t.nodo1}) {
        Vec2 vista;
        c.proyeccion.Proyecta(vista, Vec3{n->pos[0], n->pos[1], n->pos[2]});
        DibujaPoligonoRegularTraza(area, c.transformacion, vista, 4, 20, rojo);
        TextoRailes(area, c, Vec3{n->pos[0], n->pos[1], n->pos[2]}, 0, blanco, "%d\n", n->GetId());
    }
    const float* n0 = t.nodo0->pos;
    PoligonoSuelo* poligono = sector.FindPoligonoZ(n0[0], n0[1], n0[2]);
    Vec3 anterior{n0[0], n0[1], poligono ? poligono->GetAlturaEn(n0[0], n0[1]) : n0[2]};
    // Declared outside the block below because puntos may point to it until the drawing loop ends.
    std::vector<Vec3> propios;
    const std::vector<Vec3>* puntos = cache;
    if (!cache || calcula) {
        CurvaManiobra curva;
        TramoRed::CreaCurva(&t, &curva, 1.0f);
        std::vector<Vec3>& destino = cache ? *cache : propios;
        destino.clear();
        // A separate running point is used here so that anterior still holds the first node when
        // the drawing loop starts.
        Vec3 previo = anterior;
        for (int32_t i = 1; i <= kPasosRailes; i++) {
            float p[2];
            curva.Evalua(float(i) / float(kPasosRailes), p, nullptr);
            previo = BajaAlSuelo(sector, previo, poligono, p[0], p[1]);
            destino.push_back(previo);
        }
        puntos = &destino;
    }
    for (size_t i = 0; i < puntos->size(); i++) {
        const Vec3& p = (*puntos)[i];
        // For a cached segment each piece needs both ends on the surface; for an uncached one
        // every piece is handed on to be drawn.
        if (!cache ||
            (DentroArea(area, ProyectaPuntoPantalla(c, anterior)) && DentroArea(area, ProyectaPuntoPantalla(c, p))))
            DibujaSegmentoTraza(area, c, anterior, p, blanco);
        // The middle sample carries the labels: with 64 steps that is index 31, where the curve
        // parameter is 32/64 = 0.5. The manoeuvre goes 15 pixels lower so that it doesn't cover
        // the number.
        if (int32_t(i) + 1 == kPasosRailes / 2) {
            TextoRailes(area, c, p, 0, rojo, "%d\n", t.id);
            if (cache && t.GetFlag()) TextoRailes(area, c, p, 15, verde, "Maniobra:%d\n", t.maniobra);
        }
        anterior = p;
    }
    // The last sample lies at floor height, so this joins it to the second node at the node's own
    // stored height.
    DibujaSegmentoTraza(area, c, anterior, Vec3{t.nodo1->pos[0], t.nodo1->pos[1], t.nodo1->pos[2]}, blanco);
}

} // namespace

void DibujaRailesTraza(GEAreaDibujo& area, const CamaraTraza& c, const ListaGrafosManiobras& grafos,
                       const TablaSectores& tabla, CacheRailesTraza& cache) {
    if (c.escenario < 0 || c.escenario >= tabla.GetNumSectores()) return;
    const Sector* sector = tabla.GetSector(c.escenario);
    for (int32_t g = 0; g < grafos.GetNumGrafos(); g++) {
        const GrafoManiobras* grafo = grafos.GetGrafo(g);
        if (!grafo || grafo->escenario != c.escenario) continue;
        for (int32_t i = 0; i < grafo->GetNumTramos(); i++) {
            const TramoRed* t = grafo->GetTramo(i);
            if (!t || !t->nodo0 || !t->nodo1) continue;
            std::vector<Vec3>* entrada = g == 0 && size_t(i) < cache.puntos.size() ? &cache.puntos[size_t(i)] : nullptr;
            // Group 0 always goes through its cache; a segment beyond it has no entry to keep.
            std::vector<Vec3> sinEntrada;
            if (g == 0 && !entrada) entrada = &sinEntrada;
            // The points are worked out afresh for groups other than 0, after a rebuild of the
            // cache, and for the temporary entry, which starts empty and would otherwise draw no
            // curve.
            DibujaTramoRailes(area, c, *sector, *t, entrada, g != 0 || cache.reconstruir || entrada == &sinEntrada);
        }
        // Cleared after the whole group, as clearing it inside the loop would leave the later
        // segments empty. If group 0 belongs to another scenario the loop skips it before this
        // line, and the request waits until that scenario is drawn.
        if (g == 0) cache.reconstruir = false;
    }
}

void TrazaRailes(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    const ListaGrafosManiobras* grafos = g_Mundo->GetGrafosManiobras();
    const TablaSectores* tabla = g_Mundo->GetTablaSectores();
    if (!grafos || grafos->GetNumGrafos() == 0 || !tabla) return;
    const uint32_t tick = g_SupraInterfaz ? uint32_t(g_SupraInterfaz->GetVueltaPrograma()) : 0;
    // The cache is brought up to date before drawing, so that its entries match the current
    // mission's segments. Without an interface the tick is 0, which forces a rebuild if the stored
    // tick is higher.
    g_CacheRailesTraza.Actualiza(*grafos, tick, g_SesionJuego ? g_SesionJuego->GetNombreMision() : nullptr);
    DibujaRailesTraza(area, c, *grafos, *tabla, g_CacheRailesTraza);
}

// ---- V35: the invasion map ----

void DibujaMapaInvasionTraza(GEAreaDibujo& area, const CamaraTraza& c, const MapaInvasion& mapa, const Sector* sector) {
    if (!sector) return;
    const uint16_t verdoso = area.GetColor(0, 250, 100), rojo = area.GetColor(255, 0, 0);
    // Runs from the last edge to the first, so the lower-numbered edges are drawn over the higher
    // ones.
    for (int32_t i = mapa.GetNumAristas() - 1; i >= 0; i--) {
        const AristaMapaInvasion* a = mapa.GetArista(i);
        if (!a || !a->nodoA || !a->nodoB) continue;
        Vec3 extremo[2];
        const Sector* sectorExtremo[2] = {};
        bool dentro = true;
        for (int32_t e = 0; e < 2; e++) {
            const PosMundo& p = a->GetNodo(e)->pos;
            extremo[e] = Vec3{p.x, p.y, p.z};
            sectorExtremo[e] = p.poligono ? p.poligono->GetSector() : nullptr;
            if (sectorExtremo[e] != sector) {
                // The passage's character stands in for an end outside the sector.
                if (const Bicho* b = a->GetBichoPaso(e == 1)) {
                    extremo[e] = Vec3{b->pos[0], b->pos[1], b->pos[2]};
                    sectorExtremo[e] = b->poligono ? b->poligono->GetSector() : nullptr;
                }
            }
            // Both ends, after any replacement by a character, must stand in the sector; otherwise
            // the edge is left out with its positions and number.
            dentro = dentro && sectorExtremo[e] == sector;
        }
        if (!dentro) continue;
        // Multiplies before dividing, as the integer quotient alone would be 0 for any timer below
        // the maximum, and in 64 bits so that the product can't overflow. The edge goes from white
        // at 0 to full red at kTimerMax: half way k is 127 and the colour (255, 128, 128).
        const uint8_t k = uint8_t(int64_t(a->GetTimer()) * 255 / AristaMapaInvasion::kTimerMax);
        const uint16_t color = area.GetColor(255, uint8_t(255 - k), uint8_t(255 - k));
        DibujaSegmentoTraza(area, c, extremo[0], extremo[1], color);
        if (a->GetTipoPaso() == PASO_POSICIONES)
            for (int32_t k2 = 0; k2 < a->GetNumPosiciones(); k2++) {
                const Transfer* t = a->GetPosicion(k2);
                // Positions without a polygon or in another sector are passed over; the rest are
                // joined to the edge's second end.
                if (!t || !t->GetPosicion().poligono || t->GetPosicion().poligono->GetSector() != sectorExtremo[1])
                    continue;
                const PosMundo& p = t->GetPosicion();
                DibujaSegmentoTraza(area, c, extremo[1], Vec3{p.x, p.y, p.z}, verdoso);
            }
        const Vec2 m =
            ProyectaPuntoPantalla(c, Vec3{(extremo[0].x + extremo[1].x) / 2, (extremo[0].y + extremo[1].y) / 2,
                                          (extremo[0].z + extremo[1].z) / 2});
        // The raw timer is written at the projected middle of the edge, in the edge's own colour.
        area.PrintfSistema(EnteroPixelCaminos(m.x), EnteroPixelCaminos(m.y), color, 0, "%d", int(a->GetTimer()));
    }
    // Names come after the edges so that the lines don't cover them.
    for (int32_t i = 0; i < mapa.GetNumNodos(); i++) {
        const NodoMapaInvasion* n = mapa.GetNodo(i);
        if (!n || n->GetToken().empty()) continue;
        const Vec2 q = ProyectaPuntoPantalla(c, Vec3{n->pos.x, n->pos.y, n->pos.z});
        // The token goes through "%s" so that a percent sign in it isn't read as a format.
        area.PrintfSistema(EnteroPixelCaminos(q.x), EnteroPixelCaminos(q.y), rojo, 0, "%s", n->GetToken().c_str());
    }
}

void TrazaMapaInvasion(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !g_Mundo->GetMapaInvasion() || !GetCamaraTraza(visor, c)) return;
    const TablaSectores* tabla = g_Mundo->GetTablaSectores();
    // Rejects a scenario outside the table before it is used as an index on the next line.
    if (!tabla || c.escenario < 0 || c.escenario >= tabla->GetNumSectores()) return;
    DibujaMapaInvasionTraza(area, c, *g_Mundo->GetMapaInvasion(), tabla->GetSector(c.escenario));
}
