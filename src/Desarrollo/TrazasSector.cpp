// The sector overlays: floor polygons with their levels, their indices, their 3D shapes and the
// occluders, over the sector of the viewer's scenario.
#include "Desarrollo/CachePoligonosTraza.h"
#include "Desarrollo/DibujoTrazas.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "Desarrollo/VentanaTrazas.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Geometria/ZonaSector.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/ListaProyecciones.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <algorithm>
#include <cmath>

namespace {

// The viewer's camera, its sector and that sector's cache; false for anything missing.
struct SectorTraza {
    CamaraTraza camara;
    const Sector* sector = nullptr;
    CachePoligonosSector::Entrada* cache = nullptr;
};

// Every handler below that works on a sector calls this first and returns on false. True
// guarantees that g_Mundo and the cache entry are not null, which is why those handlers use both
// without testing them again. On false, s may be partly filled and must not be used.
bool GetSectorTraza(const Visor& visor, SectorTraza& s) {
    if (!g_Mundo || !GetCamaraTraza(visor, s.camara)) return false;
    const TablaSectores* tabla = g_Mundo->GetTablaSectores();
    // The scenario number doubles as the index into the sector table, so it is checked against the
    // table's size before GetSector and the cache use it.
    if (!tabla || s.camara.escenario < 0 || s.camara.escenario >= tabla->GetNumSectores()) return false;
    s.sector = tabla->GetSector(s.camara.escenario);
    s.cache = g_CachePoligonosSector.Get(tabla, s.camara.escenario);
    return s.cache != nullptr;
}

// Converting a float that is NaN, infinite or too large for int32_t is undefined behaviour, so
// such coordinates become 0. Others lose their fraction towards zero: 12.9 gives 12.
int32_t EnteroPixel(float v) { return std::isfinite(v) && std::fabs(v) < 1e7f ? int32_t(v) : 0; }

// V2, V3: the filters of options 2-6 and their names.
uint32_t MascaraResaltados(GEAreaDibujo& area, int32_t opciones) {
    static const struct {
        const char* nombre;
        uint32_t flags;
    } kFiltros[] = {
        {"VALLA", 0x2000}, {"HUELLAS", 0x400}, {"AGACHADO", 0x20}, {"ENTERRABLE", 0x100}, {"ESCALERAS", 0x200}};
    // Filter i is switched on by bit 2 << i, leaving bit 1 for the caller. Options 6 has bits 2
    // and 4, so it selects VALLA and HUELLAS, writes their names at heights 50 and 70, and returns
    // 0x2000 | 0x400 = 0x2400.
    uint32_t mascara = 0;
    for (int32_t i = 0; i < 5; i++) {
        if (!(opciones & (2 << i))) continue;
        area.DrawTextoSistema(area.ancho - 100, 50 + 20 * i, 0xFFFF, 0, kFiltros[i].nombre);
        mascara |= kFiltros[i].flags;
    }
    return mascara;
}

// V6: where each page starts, supply zones first, then physical zones.
int32_t g_InicioPaginaZonas[2] = {0, 0};

constexpr uint8_t kColoresZonaTraza[6][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                             {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};

} // namespace

// The polygons of the array in the zone, filled in the row's colour; the label once per zone at the
// mean of their centres.
void DibujaZonaTraza(GEAreaDibujo& area, const CamaraTraza& camara, const std::vector<CachePoligono>& registros,
                     int32_t zona, int32_t fila, const char* etiqueta, bool& hecho) {
    // The unsigned cast keeps the remainder within the table even for a negative row; row 7 takes
    // entry 1.
    const uint8_t* rgb = kColoresZonaTraza[uint32_t(fila) % 6];
    const uint16_t color = area.GetColor(rgb[0], rgb[1], rgb[2]);
    Vec3 suma{0, 0, 0};
    int32_t n = 0;
    for (const CachePoligono& r : registros) {
        if (!r.poligono || !r.poligono->IsEnZona(zona)) continue;
        DibujaPoligonoSueloTraza(area, camara, r, color);
        // The sum includes polygons that DibujaPoligonoSueloTraza skipped for being off screen, so
        // the label does not shift as the camera moves over a zone.
        suma.x += r.centro.x, suma.y += r.centro.y, suma.z += r.centro.z;
        n++;
    }
    // With no match, hecho stays false, so the caller's next array can still place the label, and
    // the division by n below never sees zero. Once an array has matched, later ones only draw:
    // the mean covers the first matching array alone.
    if (hecho || n == 0) return;
    const Vec2 q = ProyectaPuntoPantalla(camara, Vec3{suma.x / float(n), suma.y / float(n), suma.z / float(n)});
    area.DrawTextoSistema(EnteroPixel(q.x), EnteroPixel(q.y), 0xFFFF, 0, etiqueta ? etiqueta : "");
    hecho = true;
}

namespace {

// The transfers of the viewer's sector whose destination zone is on the page: a circle of radius 10
// round each and a 20-unit line along its heading, in its zone's colour.
void DibujaTransfersZonas(GEAreaDibujo& area, const SectorTraza& s, int32_t inicio, int32_t fin) {
    // The loop condition tests banco, so without map managers or a position bank nothing is drawn.
    const BancoPosiciones* banco = g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->bancoPosiciones.get() : nullptr;
    for (int32_t i = 0; banco && i < banco->GetNumTransfers(); i++) {
        const Transfer* t = banco->GetTransfer(i);
        if (!t || !t->GetNombreZona()[0] || t->GetIndiceSector() != s.camara.escenario) continue;
        const int32_t zona = s.sector->FindZona(t->GetNombreZona());
        // The page is the half-open range from inicio to fin. As inicio is never negative, a
        // negative index is rejected here too.
        if (zona < inicio || zona >= fin) continue;
        const uint8_t* rgb = kColoresZonaTraza[uint32_t(zona) % 6];
        const uint16_t color = area.GetColor(rgb[0], rgb[1], rgb[2]);
        const PosMundo& p = t->GetPosicion();
        const Vec3 centro{p.x, p.y, p.z};
        // A full turn is 2^32 angle units, and a twentieth rounds down to 214748364. Twenty such
        // steps fall 16 units short, so the last arc ends at 0 explicitly to close the circle.
        constexpr uint32_t kPaso = uint32_t(0x100000000ull / 20);
        for (uint32_t k = 0; k < 20; k++)
            DibujaArcoTraza(area, s.camara, centro, 10.0f, k * kPaso, k == 19 ? 0u : (k + 1) * kPaso, color);
        DibujaRadioTextoTraza(area, s.camara, centro, t->GetAngulo(), 20.0f, 0.0f, color, nullptr);
    }
}

} // namespace

// Moves on by one page and wraps to the start past the end. With 14 zones and pages of 6, the
// starts run 0, 6, 12, and then 18 >= 14 gives 0. An empty list also gives 0.
int32_t AvanzaPaginaZonasTraza(int32_t inicio, int32_t largo, int32_t total) {
    inicio += largo;
    return inicio >= total ? 0 : inicio;
}

int32_t GetInicioPaginaZonasTraza(int32_t fisicas) { return g_InicioPaginaZonas[fisicas ? 1 : 0]; }

void TrazaZonasSectores(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    SectorTraza s;
    if (!GetSectorTraza(visor, s)) return;
    // Taken by reference because bit 1 is a one-shot request: it is read and then cleared in the
    // stored options, so the page advances once and not at every call. Bit 2 chooses physical
    // zones and bit 4 a page of one zone instead of six.
    int32_t& opciones = OpcionesTrazasVisor[id];
    const bool avanza = opciones & 1;
    opciones &= ~1;
    const bool fisicas = opciones & 2;
    const int32_t largo = (opciones & 4) ? 1 : 6;
    int32_t& inicio = g_InicioPaginaZonas[fisicas ? 1 : 0];
    // Stays null for physical zones or without a mission. In the second case total is 0, so the
    // loop that dereferences mapa never runs.
    const ListaZonasMapa* mapa = !fisicas && g_Mundo->mision ? g_Mundo->mision->GetZonas() : nullptr;
    const int32_t total = fisicas ? s.sector->zonasUsadas : mapa ? int32_t(mapa->GetNumZonas()) : 0;
    if (avanza) inicio = AvanzaPaginaZonasTraza(inicio, largo, total);
    // The start is kept between calls while the total depends on the current sector or mission, so
    // a start left from a longer list is reset here.
    if (inicio >= total) inicio = 0;
    // The last page may be short: from 12 with pages of 6 and 14 zones, fin is 14.
    const int32_t fin = std::min(inicio + largo, total);
    const std::vector<CachePoligono>* const arrays[2] = {&s.cache->registros1, &s.cache->registros2};
    for (int32_t z = inicio; z < fin; z++) {
        if (fisicas) {
            const ZonaSector* zs = s.sector->GetZona(z);
            // Shared by both arrays, so a zone with polygons in each is labelled once.
            bool hecho = false;
            for (const auto* registros : arrays)
                DibujaZonaTraza(area, s.camara, *registros, z, z, zs ? zs->nombre : "", hecho);
            continue;
        }
        // A supply zone is made of parts, each naming a sector and a zone in it. Only parts in the
        // viewer's scenario are drawn; they take their colour from the supply zone's index z, so
        // all parts of one zone match, and each part gets its own label.
        for (uint32_t k = 0; k < mapa->GetNumPartes(uint32_t(z)); k++) {
            if (mapa->GetSectorParte(uint32_t(z), k) != s.camara.escenario) continue;
            bool hecho = false;
            for (const auto* registros : arrays)
                DibujaZonaTraza(area, s.camara, *registros, mapa->GetZonaParte(uint32_t(z), k), z,
                                mapa->GetNombreZona(uint32_t(z)), hecho);
        }
    }
    // Transfers are matched by the sector's own zone indices, which agree with the page range only
    // when it pages physical zones.
    if (fisicas) DibujaTransfersZonas(area, s, inicio, fin);
    // The start is zero-based and fin is exclusive, so adding 1 to the start alone gives an
    // inclusive range from one: 6 and 12 print as 7-12.
    area.PrintfSistema(300, 0, 0xFFFF, 0, fisicas ? "Zonas 'Fisicas: %d-%d / %d'" : "Zonas Intendencia: %d-%d / %d",
                       int(inicio + 1), int(fin), int(total));
}

// Draws each edge at both its levels, then the optional fill and the current. A relleno of 0 means
// no fill, so a colour whose value is 0 cannot be used to fill.
void DibujaPoligonoSueloTraza(GEAreaDibujo& area, const CamaraTraza& camara, const CachePoligono& r, uint16_t relleno) {
    const PoligonoSuelo* p = r.poligono;
    if (!p || !IsCacheEnPantalla(area, camara, r)) return;
    const uint16_t rojo = area.GetColor(255, 0, 0), verde = area.GetColor(0, 255, 0), cian = area.GetColor(0, 255, 255);
    for (const AristaCacheTraza& e : r.aristas) {
        DibujaSegmentoTraza(area, camara, e.a, e.c, cian);
        DibujaSegmentoTraza(area, camara, e.b, e.d, cian);
        // The higher level is red and the lower green, whichever pair holds it: with a.z = 50 and
        // c.z = 0, a-b is red and c-d green. At equal heights a-b is green and c-d, drawn later,
        // red.
        const bool arriba = e.a.z > e.c.z;
        DibujaSegmentoTraza(area, camara, e.a, e.b, arriba ? rojo : verde);
        DibujaSegmentoTraza(area, camara, e.c, e.d, arriba ? verde : rojo);
    }
    if (relleno && r.aristas.size() >= 3) {
        std::vector<GEVerticeArea> v;
        // The outline takes the first point of each edge, so the fill lies on the a-b level and
        // relies on the edges being stored in order round the polygon.
        for (const AristaCacheTraza& e : r.aristas) {
            const Vec2 q = ProyectaPuntoPantalla(camara, e.a);
            v.push_back(GEVerticeArea{q.x, q.y});
        }
        area.FillPoligono(int32_t(v.size()), v.data(), relleno, DIBUJO_MEDIO);
    }
    float cx = 0, cy = 0;
    p->GetCorriente(cx, cy);
    if (cx != 0 || cy != 0)
        DibujaSegmentoTraza(area, camara, r.centro, Vec3{r.centro.x + 30 * cx, r.centro.y + 30 * cy, r.centro.z},
                            area.GetColor(255, 255, 70));
}

void DibujaSectorTraza(GEAreaDibujo& area, const CamaraTraza& camara, const Sector& sector,
                       const std::vector<CachePoligono>& registros1, const std::vector<CachePoligono>& registros2) {
    for (const CachePoligono& r : registros1) DibujaPoligonoSueloTraza(area, camara, r, 0);
    for (const CachePoligono& r : registros2) DibujaPoligonoSueloTraza(area, camara, r, 0);
    const float x[2] = {sector.minX, sector.maxX}, y[2] = {sector.minY, sector.maxY}, z[2] = {sector.minZ, sector.maxZ};
    const uint16_t color = area.GetColor(100, 200, 70);
    // Four edges along each axis.
    for (int32_t i = 0; i < 2; i++)
        for (int32_t j = 0; j < 2; j++) {
            // Each pass draws one edge per axis, with i and j choosing the ends of the other two
            // axes, so the four passes give the box's 12 edges.
            DibujaSegmentoTraza(area, camara, Vec3{x[0], y[i], z[j]}, Vec3{x[1], y[i], z[j]}, color);
            DibujaSegmentoTraza(area, camara, Vec3{x[i], y[0], z[j]}, Vec3{x[i], y[1], z[j]}, color);
            DibujaSegmentoTraza(area, camara, Vec3{x[i], y[j], z[0]}, Vec3{x[i], y[j], z[1]}, color);
        }
}

void TrazaSectores(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    SectorTraza s;
    if (!GetSectorTraza(visor, s)) return;
    DibujaSectorTraza(area, s.camara, *s.sector, s.cache->registros1, s.cache->registros2);
}

void TrazaSectoresId(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    SectorTraza s;
    if (!GetSectorTraza(visor, s)) return;
    const uint16_t rojo = area.GetColor(255, 0, 0);
    for (const auto* registros : {&s.cache->registros1, &s.cache->registros2})
        for (const CachePoligono& r : *registros) {
            if (!r.poligono || !IsCacheEnPantalla(area, s.camara, r)) continue;
            // The number goes at the polygon's own cx, cy, but at the height of the cached centre.
            const Vec2 q = ProyectaPuntoPantalla(s.camara, Vec3{r.poligono->cx, r.poligono->cy, r.centro.z});
            area.PrintfSistema(EnteroPixel(q.x), EnteroPixel(q.y), rojo, 0, "%d", r.poligono->GetIndice());
        }
}

// Registers the polygons in the list obtained for this camera and does not call Draw on it, unlike
// TrazaZonas3D, which owns its list.
void TrazaSectores3D(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    SectorTraza s;
    if (!GetSectorTraza(visor, s)) return;
    const int32_t opciones = OpcionesTrazasVisor[id];
    const uint32_t mascara = MascaraResaltados(area, opciones);
    // The same handler serves more than one trace: id 2 registers with different mode arguments
    // from the rest.
    const bool solidos = id == 2;
    ListaProyecciones& lista = GetListaProyeccionesTrazas(s.camara);
    for (const auto* registros : {&s.cache->registros1, &s.cache->registros2})
        for (const CachePoligono& r : *registros)
            RegistraPoligonoTraza(lista, solidos ? 1 : 3, solidos ? 1 : 0, 1, area, s.camara, s.sector, r, 0, true,
                                  mascara, opciones & 1);
}

void TrazaOclusores(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    SectorTraza s;
    if (!GetSectorTraza(visor, s)) return;
    ListaProyecciones& lista = GetListaProyeccionesTrazas(s.camara);
    for (const auto* registros : {&s.cache->registros1, &s.cache->registros2})
        for (const CachePoligono& r : *registros)
            if (r.poligono && (r.poligono->flags & PoligonoSuelo::kOclusor))
                RegistraOclusorTraza(s.sector->minZ + 100, lista, 3, 0, area, s.camara, r, true);
}

void TrazaObjetosEscena(int32_t, GEAreaDibujo&, Visor& visor, int32_t) {
    CamaraTraza c;
    // The returned list is not used here: obtaining it for the camera is all this handler does.
    if (GetCamaraTraza(visor, c)) GetListaProyeccionesTrazas(c);
}

void TrazaZonas3D(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    SectorTraza s;
    if (!GetSectorTraza(visor, s)) return;
    // This list is local, so it must be initialised with the camera before anything is registered,
    // and drawn before the function returns and destroys it.
    ListaProyecciones lista;
    lista.Init(s.camara.proyeccion, s.camara.transformacion, s.camara.giro, s.camara.inclinacion);
    for (const auto* registros : {&s.cache->registros1, &s.cache->registros2})
        for (const CachePoligono& r : *registros)
            RegistraPoligonoTraza(lista, 3, 0, 2, area, s.camara, s.sector, r, 0, true, 0, false);
    lista.Draw(area);
}

void TrazaRejillaHash(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    SectorTraza s;
    if (!GetSectorTraza(visor, s)) return;
    const RejillaPoligonos& r = s.sector->rejilla;
    // The grid is drawn flat at the sector's lowest height, whatever the floor above it.
    const float lado = float(RejillaPoligonos::GetTamCelda()), z = s.sector->minZ;
    const uint16_t colores[4] = {area.GetColor(144, 144, 255), area.GetColor(32, 32, 255), area.GetColor(0, 0, 255),
                                 area.GetColor(32, 32, 255)};
    for (int32_t f = 0; f < r.GetFilas(); f++)
        for (int32_t c = 0; c < r.GetColumnas(); c++) {
            const float x0 = r.GetXCelda(c), y0 = r.GetYCelda(f), x1 = x0 + lado, y1 = y0 + lado;
            const Vec3 esquinas[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
            // Side i joins corner i to the next, and the remainder brings the last side back to
            // corner 0. Each side has its own entry in colores.
            for (int32_t i = 0; i < 4; i++)
                DibujaSegmentoTraza(area, s.camara, esquinas[i], esquinas[(i + 1) % 4], colores[i]);
        }
}
