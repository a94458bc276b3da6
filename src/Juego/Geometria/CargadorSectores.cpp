// Sector files: a single forward pass through a bounds-checked cursor; every count and index is
// checked before it is used.
#include "Juego/Geometria/CargadorSectores.h"

#include "Juego/Geometria/UtilesGeometria.h"
#include "utils/GestorFicheros.h"
#include "utils/LectorBytes.h"
#include "utils/MensajePantalla.h"
#include "utils/MotivosAviso.h"
#include "utils/TablaCadenas.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Files that need their known data faults mended, matched exactly.
constexpr const char* kFicheroCz = "DATA\\MISIONES\\CZ\\CZP00.SEC";
constexpr const char* kFicheroSb = "DATA\\MISIONES\\SB\\SBEX.SEC";

// An edge as the file stores it, still holding indices. LoadCuerpo checks them, then turns them
// into pointers when a polygon claims the edge; a vecino of -1 means no neighbour.
struct RegistroArista {
    int32_t vertice = 0;
    int32_t vecino = -1;
    uint32_t flags = 0;
};

// Horizontal length only: the heights h0 and h1 play no part. It needs dx and dy, which LoadCuerpo
// fills once both ends of an edge are known.
float Longitud(const AristaPoligono& e) { return std::sqrt(e.dx * e.dx + e.dy * e.dy); }

// A map lies well inside this many units of the origin; anything beyond is damage, refused before a
// grid is sized from it.
constexpr float kLimiteMapa = 1e7f;

bool EnMapa(float v) { return std::isfinite(v) && std::fabs(v) <= kLimiteMapa; }

} // namespace

// Starts a load of n files, dropping whatever an earlier one left. Returns 1 for a negative n or
// when memory runs out. With n of 0 it succeeds without a sector array, so a LoadSEC after it is
// refused.
int CargadorSectores::Init(int32_t n) {
    Libera();
    if (n < 0) return 1;
    tabla_.reset(new (std::nothrow) TablaSectores);
    if (n > 0) sectores_.reset(new (std::nothrow) Sector[size_t(n)]);
    if (!tabla_ || (n > 0 && !sectores_)) {
        Libera();
        return 1;
    }
    numSectores_ = n;
    cargados_ = 0;
    listo_ = true;
    return 0;
}

// Also clears abandonada_, so an Init after a failed load starts afresh. The last error text
// stays.
void CargadorSectores::Libera() {
    sectores_.reset();
    tabla_.reset();
    numSectores_ = cargados_ = 0;
    listo_ = entregada_ = conRejilla_ = abandonada_ = false;
}

// Stores and shows the reason, then drops the load unless the table was already delivered. The
// result is 1 on both paths, so callers can return it directly.
int CargadorSectores::Falla(const char* nombre, const std::string& motivo) {
    error_ = std::string("sector file ") + (nombre ? nombre : "") + ": " + motivo;
    std::fprintf(stderr, "kstv2: %s\n", error_.c_str());
    AvisaJugador(FormatoAviso("NSEC", "Fichero de sectores %s: %s"), nombre ? nombre : "", MotivoAviso(motivo).c_str());
    if (entregada_) return 1; // a finished load keeps its table
    // The whole mission's geometry is lost: the loader refuses further files.
    sectores_.reset();
    tabla_.reset();
    numSectores_ = cargados_ = 0;
    entregada_ = false;
    abandonada_ = true;
    return 1;
}

int CargadorSectores::LoadSEC(const char* nombre, int32_t indice) {
    // After one failed file the rest of the mission's files fail quietly here, so the player sees
    // one warning and not one for each file.
    if (!sectores_ && abandonada_) return 1;
    if (!sectores_) return Falla(nombre, "no load in progress");
    std::vector<uint8_t> datos;
    if (!g_GestorFicheros || !nombre || g_GestorFicheros->LeeFicheroEntero(nombre, datos) != 0)
        return Falla(nombre, "cannot be opened");
    return LoadSECDatos(nombre, datos.data(), datos.size(), indice);
}

// Loads one file into the sector at indice. Indices may come in any order but each only once; the
// file that completes the count also installs the table, which ends the load.
int CargadorSectores::LoadSECDatos(const char* nombre, const uint8_t* datos, size_t tamano, int32_t indice) {
    if (!sectores_ && abandonada_) return 1;
    if (!sectores_ || entregada_) return Falla(nombre, "no load in progress");
    // A null buffer is read as an empty one, so it ends as a normal "ends before its header"
    // failure.
    LectorBytes r(datos, datos ? tamano : 0);
    int32_t version = 0, uno = 0;
    if (!r.LeeInt32(version) || !r.LeeInt32(uno)) return Falla(nombre, "ends before its header");
    // Only version 1 has its grid block read; with other versions LoadCuerpo builds the grid from
    // the polygons.
    conRejilla_ = version == 1;
    if (uno != 1) return Falla(nombre, "second word is not 1");
    if (indice < 0 || indice >= numSectores_) return Falla(nombre, "sector index out of range");
    Sector& s = sectores_[size_t(indice)];
    // Loading the same index twice would raise cargados_ twice, and the table would then be
    // installed with another sector still empty.
    if (s.IsConstruido()) return Falla(nombre, "its sector is already loaded");
    // At most size - 1 bytes are copied over the zeros, so a longer name is cut but stays
    // terminated.
    std::memset(s.fichero, 0, sizeof s.fichero);
    if (nombre) std::memcpy(s.fichero, nombre, strnlen(nombre, sizeof s.fichero - 1));
    std::string motivo;
    int rc = LoadCuerpo(r, s, nombre, motivo);
    cargados_++;
    if (rc != 0) return Falla(nombre, motivo);
    // With three sectors, the first two files return 0 here and the third goes on to hand the
    // whole array to the table.
    if (cargados_ < numSectores_) return 0;
    if (tabla_->Instala(numSectores_, std::move(sectores_)) != 0) return Falla(nombre, "no sector table");
    entregada_ = true;
    return 0;
}

// Reads the body in file order: zones, sector name, counts, vertices, edges, polygons with their
// edge indices, then the grid. The arrays belong to local pointers until Construye takes them, so
// an early return frees them. On failure it returns 1 with motivo set.
int CargadorSectores::LoadCuerpo(LectorBytes& r, Sector& s, const char* nombre, std::string& motivo) {
    const bool esCz = nombre && std::strcmp(nombre, kFicheroCz) == 0;
    const bool esSb = nombre && std::strcmp(nombre, kFicheroSb) == 0;
    auto falla = [&](const char* m) {
        motivo = m;
        return 1;
    };

    int32_t nz = 0;
    // A zone name takes 32 bytes, so 100 remaining bytes allow at most 3 zones. Dividing what
    // remains, instead of multiplying the count, cannot overflow, and it bounds the allocation by
    // the real file size.
    if (!r.LeeInt32(nz) || nz < 0 || size_t(nz) > r.Restante() / 32) return falla("bad zone count");
    std::unique_ptr<ZonaSector[]> zonas;
    if (nz > 0) {
        zonas.reset(new (std::nothrow) ZonaSector[size_t(nz)]);
        if (!zonas) return falla("out of memory");
    }
    for (int32_t i = 0; i < nz; i++) {
        std::string n;
        if (!r.LeeCadenaFija(n, 32)) return falla("zone name not terminated");
        zonas[size_t(i)].Init(n.c_str());
    }
    std::string nombreSector;
    if (!r.LeeCadenaFija(nombreSector, 32)) return falla("sector name not terminated");
    std::memset(s.nombre, 0, sizeof s.nombre);
    std::memcpy(s.nombre, nombreSector.data(), nombreSector.size());

    int32_t nv = 0, na = 0, np = 0, np2 = 0;
    if (!r.LeeInt32(nv) || !r.LeeInt32(na) || !r.LeeInt32(np) || !r.LeeInt32(np2)) return falla("ends in its counts");
    if (nv <= 0 || size_t(nv) > r.Restante() / 8) return falla("bad vertex count");
    if (na < 0 || size_t(na) > r.Restante() / kBytesArista) return falla("bad edge count");
    if (np < 0 || np2 < 0 || np2 > np || size_t(np) > r.Restante() / kBytesPoligono) return falla("bad polygon count");
    // Ground polygons come first and overlays last: with np 10 and np2 3, indices 0 to 6 are
    // ground and 7 to 9 overlay.
    const int32_t np1 = np - np2;
    if (np1 <= 0) return falla("no ground polygons");

    std::unique_ptr<Vertice2D[]> vertices(new (std::nothrow) Vertice2D[size_t(nv)]);
    std::unique_ptr<RegistroArista[]> registros(new (std::nothrow) RegistroArista[size_t(na > 0 ? na : 1)]);
    std::unique_ptr<AristaPoligono[]> aristas(new (std::nothrow) AristaPoligono[size_t(na > 0 ? na : 1)]);
    std::unique_ptr<PoligonoSuelo[]> poligonos(new (std::nothrow) PoligonoSuelo[size_t(np)]);
    // The trailing parentheses set every entry to false; the duplicate check below relies on it.
    std::unique_ptr<bool[]> usada(new (std::nothrow) bool[size_t(na > 0 ? na : 1)]());
    if (!vertices || !registros || !aristas || !poligonos || !usada) return falla("out of memory");
    for (int32_t i = 0; i < nv; i++)
        if (!r.LeeFloat(vertices[size_t(i)].x) || !r.LeeFloat(vertices[size_t(i)].y))
            return falla("ends in its vertices");
    for (int32_t i = 0; i < nv; i++)
        if (!EnMapa(vertices[size_t(i)].x) || !EnMapa(vertices[size_t(i)].y))
            return falla("vertex outside the map's range");
    for (int32_t i = 0; i < na; i++) {
        RegistroArista& e = registros[size_t(i)];
        if (!r.LeeInt32(e.vertice) || !r.Salta(8) || !r.LeeInt32(e.vecino) || !r.LeeUint32(e.flags))
            return falla("ends in its edges");
        if (e.vertice < 0 || e.vertice >= nv) return falla("edge vertex out of range");
        // The neighbour index counts through ground and overlay polygons together, hence the limit
        // np and not np1.
        if (e.vecino < -1 || e.vecino >= np) return falla("edge neighbour out of range");
    }
    // Must come before the polygon loop, which derives corner heights, centres and edge vectors
    // from the vertices.
    if (esCz && nv > 41) vertices[41] = {-916.0f, -358.0f};

    // The polygons: each takes the next run of edges in the order its indices give.
    int32_t siguiente = 0;
    for (int32_t g = 0; g < np; g++) {
        PoligonoSuelo& p = poligonos[size_t(g)];
        int32_t n = 0;
        uint8_t tipo = 0, terreno = 0;
        uint32_t flags = 0;
        float a = 0, b = 0, c = 0, mnx = 0, mny = 0, mxx = 0, mxy = 0, z;
        uint32_t zonasP[4];
        // The two heights of the bounding box are read into z only to move the cursor; the polygon
        // keeps just its x and y bounds.
        if (!r.LeeInt32(n) || !r.LeeUint8(tipo) || !r.LeeUint8(terreno) || !r.Salta(2) || !r.LeeUint32(flags) ||
            !r.LeeFloat(a) || !r.LeeFloat(b) || !r.LeeFloat(c) || !r.Salta(8) || !r.LeeUint32(zonasP[0]) ||
            !r.LeeUint32(zonasP[1]) || !r.LeeUint32(zonasP[2]) || !r.LeeUint32(zonasP[3]) || !r.LeeFloat(mnx) ||
            !r.LeeFloat(mny) || !r.LeeFloat(z) || !r.LeeFloat(mxx) || !r.LeeFloat(mxy) || !r.LeeFloat(z))
            return falla("ends in its polygons");
        if (n < 0 || n > PoligonoSuelo::kMaxVertices) return falla("polygon with more than 20 vertices");
        // siguiente never passes na, so the subtraction cannot go negative, and the run of n edges
        // taken below stays inside the array.
        if (n > na - siguiente) return falla("polygons use more edges than the file has");
        if (n > 0 && (!EnMapa(mnx) || !EnMapa(mny) || !EnMapa(mxx) || !EnMapa(mxy)))
            return falla("polygon bound outside the map's range");
        if (n > 0 && (!std::isfinite(a) || !std::isfinite(b) || !EnMapa(c)))
            return falla("polygon plane not finite or outside the map's range");
        // Runs before the empty polygon is skipped, so its slot is still initialised and the
        // indices of later polygons keep their meaning.
        p.Init(&s, g, n);
        if (n == 0) continue;
        p.tipoSuelo = tipo;
        p.terreno = terreno;
        p.flags = flags;
        // Overlay polygons, and only they, carry the overlay flag.
        if (g >= np1)
            p.flags |= PoligonoSuelo::kEncima;
        else
            p.flags &= ~PoligonoSuelo::kEncima;
        if (esSb && (g == 533 || g == 1819)) c = 0;
        // A level polygon within 0.05 of a whole height is snapped to it: 12.97 becomes 13, while
        // 12.90 stays. This has to precede the corner heights, which are computed from the plane.
        if (a == 0 && b == 0) {
            float redondo = std::floor(c + 0.5f);
            if (std::fabs(redondo - c) < 0.05f) c = redondo;
        }
        p.a = a, p.b = b, p.c = c;
        std::memcpy(p.zonas, zonasP, sizeof p.zonas);
        p.minX = mnx, p.maxX = mxx, p.minY = mny, p.maxY = mxy;
        // Edges are copied out of file order into one contiguous run per polygon: with 4 and then
        // 3 edges, the first owns entries 0 to 3 and the second 4 to 6.
        p.aristas = &aristas[size_t(siguiente)];
        float sx = 0, sy = 0, sz = 0;
        for (int32_t k = 0; k < n; k++) {
            int32_t ie = 0;
            if (!r.LeeInt32(ie)) return falla("ends in its polygons");
            if (ie < 0 || ie >= na) return falla("polygon edge index out of range");
            if (usada[size_t(ie)]) return falla("edge used by two polygons");
            usada[size_t(ie)] = true;
            const RegistroArista& reg = registros[size_t(ie)];
            AristaPoligono& e = p.aristas[k];
            e = AristaPoligono();
            e.v0 = &vertices[size_t(reg.vertice)];
            e.flags = reg.flags;
            e.poligono = &p;
            // The neighbour may be a polygon not read yet; only its address is taken. Moving the
            // unique_ptr to the sector later leaves the array in place, so these pointers stay
            // valid.
            e.vecino = reg.vecino < 0 ? nullptr : &poligonos[size_t(reg.vecino)];
            e.h0 = GetAlturaPlano(&p, e.v0->x, e.v0->y);
            // An edge ends where the next one starts, so its v1 and h1 are filled in when the next
            // corner arrives. The last edge is closed onto the first after the loop.
            if (k > 0) {
                p.aristas[k - 1].v1 = e.v0;
                p.aristas[k - 1].h1 = e.h0;
            }
            sx += e.v0->x, sy += e.v0->y, sz += e.h0;
        }
        p.aristas[n - 1].v1 = p.aristas[0].v0;
        p.aristas[n - 1].h1 = p.aristas[0].h0;
        float inv = 1.0f / float(n);
        p.cx = sx * inv, p.cy = sy * inv, p.cz = sz * inv;
        // A loop of its own, because v1 of the last edge is known only after all corners have been
        // read.
        for (int32_t k = 0; k < n; k++) {
            AristaPoligono& e = p.aristas[k];
            e.dx = e.v1->x - e.v0->x;
            e.dy = e.v1->y - e.v0->y;
        }
        p.SetCorriente(0, 0);
        siguiente += n;
        if (esCz && g == 22) {
            // The box starts inside out, at the map limit, so the first corner replaces both the
            // minimum and the maximum.
            p.minX = p.minY = 1e7f;
            p.maxX = p.maxY = -1e7f;
            for (int32_t k = 0; k < n; k++) {
                p.minX = std::fmin(p.minX, p.GetVertice(k).x), p.maxX = std::fmax(p.maxX, p.GetVertice(k).x);
                p.minY = std::fmin(p.minY, p.GetVertice(k).y), p.maxY = std::fmax(p.maxY, p.GetVertice(k).y);
            }
        }
    }
    // Too many edges were refused inside the loop, so this catches leftovers. Together with usada
    // it proves that each edge belongs to exactly one polygon.
    if (siguiente != na) return falla("edge count differs from the polygons' vertex counts");
    registros.reset();
    usada.reset();

    // From here the sector holds the arrays, so each later failure must call Destruye before
    // returning.
    if (s.Construye(nv, np1, np2, nz, na, std::move(vertices), std::move(poligonos), std::move(zonas),
                    std::move(aristas)) != 0) {
        s.Destruye();
        return falla("the sector cannot be built");
    }
    // The file with mended geometry skips its stored grid and gets one built below. The plain
    // return 1 keeps the reason LoadHash wrote.
    if (conRejilla_ && !esCz && LoadHash(r, s, motivo) != 0) {
        s.Destruye();
        return 1;
    }
    if (!s.rejilla.IsConstruida() && s.ConstruyeRejilla() != 0) {
        s.Destruye();
        return falla("the polygon grid cannot be built");
    }
    // Twins must be linked before drops are marked, since the drop tests compare heights across
    // the twin. Overlays go second so that what they write on ground edges is not reset by the
    // ground pass.
    PoligonoSuelo* suelo = s.poligonos.get();
    EnlazaGemelas(suelo, s.numPoligonos1);
    EnlazaGemelas(s.poligonos2, s.numPoligonos2);
    MarcaCaidas(suelo, s.numPoligonos1);
    MarcaCaidas(s.poligonos2, s.numPoligonos2);
    MarcaCaidasAltas(suelo, s.numPoligonos1);
    return 0;
}

// Reads the stored grid in one of two layouts: HAS2 cells are slices of one shared pool whose size
// is given first, while HASH cells each get a list of their own. The cells follow row by row, each
// as a count and that many polygon indices.
int CargadorSectores::LoadHash(LectorBytes& r, Sector& s, std::string& motivo) {
    auto falla = [&](const char* m) {
        motivo = m;
        s.rejilla.OrdenaPorAltura();
        return 1;
    };
    uint32_t etiqueta = 0;
    if (!r.LeeUint32(etiqueta)) return falla("ends before its grid block");
    if (etiqueta != kEtiquetaHash && etiqueta != kEtiquetaHas2) return falla("grid block is neither HASH nor HAS2");
    const bool has2 = etiqueta == kEtiquetaHas2;
    int32_t tamPool = 0, reservado = 0, columnas = 0, filas = 0;
    if (has2 && (!r.LeeInt32(tamPool) || tamPool < 0 || size_t(tamPool) > r.Restante() / 4))
        return falla("bad grid pool size");
    std::unique_ptr<PoligonoSuelo*[]> pool;
    if (has2) {
        pool.reset(new (std::nothrow) PoligonoSuelo*[size_t(tamPool > 0 ? tamPool : 1)]);
        if (!pool) return falla("out of memory");
    }
    if (!r.LeeInt32(reservado) || !r.LeeInt32(columnas) || !r.LeeInt32(filas)) return falla("ends in its grid block");
    s.rejilla.Prepara(s.minX, s.minY, s.maxX, s.maxY, std::move(pool));
    // The dimensions in the file are accepted only if they equal those the grid derives from the
    // sector's bounds.
    if (columnas != s.rejilla.GetColumnasDerivadas() || filas != s.rejilla.GetFilasDerivadas())
        return falla("grid size differs from the sector's bounds");
    if (!s.rejilla.CreaCeldas(columnas, filas, !has2)) return falla("out of memory");
    // The pool now belongs to the grid, so its address is fetched back from there.
    PoligonoSuelo** base = s.rejilla.GetPool();
    const int32_t np = int32_t(s.numPoligonos1 + s.numPoligonos2);
    int32_t usado = 0;
    for (int32_t f = 0; f < filas; f++)
        for (int32_t c = 0; c < columnas; c++) {
            int32_t n = 0;
            if (!r.LeeInt32(n)) return falla("ends in its grid block");
            // The count must stay below kVacia before it is narrowed to the 16-bit capacity.
            if (n < 0 || n >= CeldaRejilla::kVacia || size_t(n) > r.Restante() / 4) return falla("bad grid cell count");
            if (n == 0) continue;
            CeldaRejilla* celda = s.rejilla.GetCeldaPtr(c, f);
            celda->capacidad = uint16_t(n);
            if (has2) {
                // With a pool of 10 and 8 entries used, a cell of 3 is refused, as only 2 remain.
                if (n > tamPool - usado) return falla("grid cells hold more than the pool");
                // The count grows as entries arrive, so a cut block leaves no unread entry listed.
                celda->lista = base + usado;
                celda->num = 0;
                usado += n;
            } else {
                if (celda->Init(uint16_t(n)) != 0) return falla("out of memory");
            }
            for (int32_t k = 0; k < n; k++) {
                int32_t g = 0;
                if (!r.LeeInt32(g)) return falla("ends in its grid block");
                if (g < 0 || g >= np) return falla("grid polygon index out of range");
                if (has2)
                    celda->lista[celda->num++] = s.GetPoligonoGlobal(uint32_t(g));
                else
                    celda->Add(s.GetPoligonoGlobal(uint32_t(g)), 4);
            }
        }
    // The pool is not zeroed when allocated, so a smaller total would leave unset pointers at its
    // end.
    if (has2 && usado != tamPool) return falla("grid pool size differs from its cells");
    if (!s.rejilla.CreaCeldasLineas()) return falla("out of memory");
    s.rejilla.OrdenaPorAltura();
    return 0;
}

// Pairs each edge with the neighbour's edge over the same two vertices and links both ways. An
// edge without a match keeps a null gemela, and CalculaEscalon still runs for it.
void CargadorSectores::EnlazaGemelas(PoligonoSuelo* p, uint32_t n) {
    for (uint32_t i = 0; p && i < n; i++) {
        PoligonoSuelo& q = p[i];
        for (int32_t k = 0; k < q.numAristas; k++) {
            AristaPoligono& e = q.aristas[k];
            e.gemela = nullptr;
            if (e.vecino) {
                PoligonoSuelo& v = *e.vecino;
                for (int32_t j = 0; j < v.numAristas; j++) {
                    AristaPoligono& o = v.aristas[j];
                    // Twins run in opposite directions: an edge from A to B matches one from B to
                    // A. Comparing pointers is enough because a sector's polygons share one vertex
                    // array.
                    if (o.v0 != e.v1 || o.v1 != e.v0) continue;
                    e.gemela = &o;
                    o.gemela = &e;
                    // A ground edge that meets an overlay is redirected to it, which also lets the
                    // mutual neighbour test in CalculaEscalon pass.
                    if (q.IsEncima() && !v.IsEncima()) o.vecino = &q;
                    if ((e.flags | o.flags) & 0x1) {
                        e.flags |= 0x1;
                        o.flags |= 0x1;
                    }
                    break;
                }
            }
            CalculaEscalon(e);
        }
    }
}

// Derives the step height across an edge from both of its ends and decides whether it can be
// climbed. For an overlay the result is copied to the twin too, whose own turn may already have
// passed.
void CargadorSectores::CalculaEscalon(AristaPoligono& e) {
    e.flags &= ~AristaPoligono::kEscalonTrepable;
    AristaPoligono* g = e.gemela;
    if (!g) {
        e.escalon = AristaPoligono::kSinEscalon;
        return;
    }
    // The twin runs backwards, so its h1 lies over this edge's h0. With this side at 100 and the
    // other at 140, both differences are 40, a step inside the 35 to 50 climbable range.
    // Differences under 0.2 count as level.
    float d0 = g->h1 - e.h0, d1 = g->h0 - e.h1;
    if (std::fabs(d0) < 0.2f) d0 = 0;
    if (std::fabs(d1) < 0.2f) d1 = 0;
    e.escalon = std::fmax(std::fabs(d0), std::fabs(d1));
    const PoligonoSuelo& p = *e.poligono;
    if (p.IsEncima()) g->escalon = e.escalon;
    const PoligonoSuelo* v = e.vecino;
    // One end rises while the other falls, so the two surfaces cross along the edge. Differences
    // of 40 and -40 give a step of 40 that still isn't climbable.
    bool opuestos = (d0 > 0 && d1 < 0) || (d0 < 0 && d1 > 0);
    if (p.IsTransitable() && !p.IsAguaProfunda() && v && v->IsTransitable() && !v->IsAguaProfunda() && !opuestos &&
        e.escalon >= 35 && e.escalon <= 50 && !((e.flags | g->flags) & AristaPoligono::kNuncaEscalon) &&
        g->vecino == &p)
        e.flags |= AristaPoligono::kEscalonTrepable;
    if (p.IsEncima())
        g->flags = (g->flags & ~AristaPoligono::kEscalonTrepable) | (e.flags & AristaPoligono::kEscalonTrepable);
    // The differences are the other side minus this one, so one negative end is enough.
    if (d0 < 0 || d1 < 0) e.flags |= AristaPoligono::kOtroLadoMasBajo;
}

// Marks drops on the higher side of an edge. It needs a length of at least 20, a walkable
// neighbour and a start corner that lies above the twin's.
void CargadorSectores::MarcaCaidas(PoligonoSuelo* p, uint32_t n) {
    for (uint32_t i = 0; p && i < n; i++)
        for (int32_t k = 0; k < p[i].numAristas; k++) {
            AristaPoligono& e = p[i].aristas[k];
            AristaPoligono* g = e.gemela;
            if ((e.flags & AristaPoligono::kNuncaCaida) || !g) continue;
            const PoligonoSuelo& dueno = *e.poligono;
            const PoligonoSuelo& vecino = *g->poligono;
            if (Longitud(e) < 20 || !(g->h1 < e.h0) ||
                !(dueno.flags & (PoligonoSuelo::kTransitable | PoligonoSuelo::kTransitableCaidas)) ||
                !vecino.IsTransitable())
                continue;
            // The smaller drop of the two ends decides: 70 and 65 qualify anywhere, while 70 and
            // 45 qualify only over a neighbour of tipoSuelo 2.
            float m = std::fmin(e.h1 - g->h0, e.h0 - g->h1);
            if (m >= 60 || (m >= 40 && vecino.tipoSuelo == 2)) e.flags |= AristaPoligono::kCaida;
        }
}

// Differs from MarcaCaidas in accepting edges from length 12, refusing deep water on either side,
// and requiring more than 60 at both ends. An edge of length 15 with a drop of 80 gets only this
// mark; a drop of exactly 60 can get only the other.
void CargadorSectores::MarcaCaidasAltas(PoligonoSuelo* p, uint32_t n) {
    for (uint32_t i = 0; p && i < n; i++)
        for (int32_t k = 0; k < p[i].numAristas; k++) {
            AristaPoligono& e = p[i].aristas[k];
            AristaPoligono* g = e.gemela;
            if ((e.flags & AristaPoligono::kNuncaCaidaAlta) || !g || Longitud(e) < 12) continue;
            const PoligonoSuelo& dueno = *e.poligono;
            const PoligonoSuelo& vecino = *g->poligono;
            float mx = e.v0->x + e.dx * 0.5f, my = e.v0->y + e.dy * 0.5f;
            float h = GetAlturaPlano(&dueno, mx, my), hv = GetAlturaPlano(&vecino, mx, my);
            if (hv < h && (dueno.flags & (PoligonoSuelo::kTransitable | PoligonoSuelo::kTransitableCaidas)) &&
                !dueno.IsAguaProfunda() && vecino.IsTransitable() && !vecino.IsAguaProfunda() && e.h0 - g->h1 > 60 &&
                e.h1 - g->h0 > 60)
                e.flags |= AristaPoligono::kCaidaAlta;
        }
}

// Does nothing until the last file has delivered the table, since covered polygons are searched
// for in finished sectors.
void CargadorSectores::Finaliza(TablaSectores* tabla) {
    if (!tabla || !entregada_) return;
    for (int32_t i = 0; i < tabla->GetNumSectores(); i++) FinalizaSector(*tabla->GetSector(i));
}

// Each overlay polygon collects the polygons it covers, and those get kCubierto. One covered by
// several overlays is simply flagged again. The list is cleared for each overlay but keeps its
// memory.
void CargadorSectores::FinalizaSector(Sector& s) {
    std::vector<PoligonoSuelo*> cubiertos;
    for (uint32_t i = 0; i < s.numPoligonos2; i++) {
        cubiertos.clear();
        s.poligonos2[i].RecogeCubiertos(cubiertos);
        for (PoligonoSuelo* p : cubiertos) p->flags |= PoligonoSuelo::kCubierto;
    }
}
