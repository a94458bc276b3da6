// The tile cache's window: blocks, the grid over the level, and the requests to the loader.
#include "EngineGrafico/GECacheTiles.h"

#include "LibreriaGrafica/GEAreaDibujo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Float to integer without overflow: pictures and views are far smaller than the limit.
int32_t Acota(float v) {
    // Written as a negated test so that a NaN, which fails any comparison, also ends here and
    // never reaches the cast.
    if (!(v > -1.0e8f)) return -100000000;
    if (v > 1.0e8f) return 100000000;
    return int32_t(v);
}

} // namespace

// Sizes the window from the view and allocates all blocks at once, so Update only hands out blocks
// it already has. The former contents are released before the arguments are checked: a false
// result leaves an empty cache. SetFuente must follow before there is anything to show.
bool GECacheTiles::Init(GECargadorDinamico* c, int32_t w, int32_t h, int32_t f) {
    version++;
    Libera();
    if (!c || !c->IsListo() || w <= 0 || h <= 0 || w > (1 << 20) || h > (1 << 20)) return false;
    ancho = w;
    alto = h;
    cargador = c;
    // Both loaders serve blocks: the one without a thread reads them at once.
    dinamico = 1;
    factor = f > 0 ? f : 1;
    valido = 1;
    // Rounds up to 64-pixel tiles. A view 640 wide needs 10 columns, plus one because it rarely
    // starts on a tile edge, so columnasVista is 11.
    int32_t cv = (w + 63) >> 6, fv = (h + 63) >> 6;
    columnasVista = cv + 1;
    filasVista = fv + 1;
    if (factor == 1) {
        // With factor 1 there are two columns and two rows beyond the view's: 640 x 480 gives 13 x
        // 11, or 143 blocks.
        maxColumnas = cv + 3;
        maxFilas = fv + 3;
    } else {
        // A large factor is replaced before the product is formed, which keeps it from
        // overflowing; the limits below then cut the result.
        maxColumnas = factor > kMaxColumnasVentana ? kMaxColumnasVentana * 2 : factor * columnasVista;
        maxFilas = factor > 4096 ? 4096 : factor * filasVista;
    }
    maxColumnas = std::min(maxColumnas, kMaxColumnasVentana);
    // Block indexes are 16-bit, 0xFFFF meaning none.
    maxFilas = std::min(maxFilas, 0xFFFE / maxColumnas);
    numBloques = maxColumnas * maxFilas;
    const size_t n = size_t(numBloques);
    memoria.reset(new (std::nothrow) uint8_t[n * kTamanoTile]);
    bloques.reset(new (std::nothrow) RegistroTile[n]);
    estados.reset(new (std::nothrow) EstadoTile[n]);
    enCola.reset(new (std::nothrow) uint8_t[n]);
    if (!memoria || !bloques || !estados || !enCola) {
        Libera();
        return false;
    }
    std::memset(memoria.get(), 0, n * kTamanoTile);
    for (size_t i = 0; i < n; i++) {
        bloques[i].datos = memoria.get() + i * kTamanoTile;
        bloques[i].dibujo = 1;
        estados[i].estado.store(ESTADO_LIBRE);
        enCola[i] = 0;
    }
    // Room for every block is reserved now, so filling these lists in Update does not reallocate
    // them.
    libres.reserve(n);
    for (std::vector<uint16_t>& l : listas) l.reserve(n);
    columnasVentana = maxColumnas;
    filasVentana = maxFilas;
    fuente[0] = -1;
    return true;
}

void GECacheTiles::Libera() {
    version++;
    // The loader's requests are cancelled while the blocks still exist; released first, a pending
    // read would be left with memory that is gone.
    if (cargador && valido) cargador->Cancela(this);
    valido = 0;
    dinamico = 0;
    peticiones = 0;
    rejilla.reset();
    bloques.reset();
    estados.reset();
    enCola.reset();
    memoria.reset();
    numBloques = 0;
    libres.clear();
    for (std::vector<uint16_t>& l : listas) l.clear();
    nivel = nullptr;
    entradaNivel = nullptr;
    fuente[0] = -1;
    columnas = filas = anchoNivel = altoNivel = 0;
    visibles[0] = visibles[1] = 0;
    // Last below first makes an empty range, so loops over the visible tiles run zero times.
    visibles[2] = visibles[3] = -1;
}

// A factor of 0 keeps the current one. Any real change goes through Init, which drops the tiles
// and the source, so SetFuente has to be called again.
bool GECacheTiles::Redimensiona(int32_t w, int32_t h, int32_t f) {
    if (!valido || w <= 0 || h <= 0) return false;
    if (f == 0) f = factor;
    if (w == ancho && h == alto && f == factor) return true;
    return Init(cargador, w, h, f);
}

// Cancelling covers all of this cache's requests, so every queue mark is cleared with it. The
// blocks keep their waiting state, by which Update or PidePendientes later asks for them again.
void GECacheTiles::CancelaPeticiones() {
    if (cargador) cargador->Cancela(this);
    for (int32_t i = 0; i < numBloques; i++) enCola[size_t(i)] = 0;
}

bool GECacheTiles::SetFuente(int32_t idEscena, int32_t puntoVista, float escala, bool forzar) {
    if (!valido) return false;
    // Stored even when the source stays the same, because Update derives the drawing ratio from
    // it.
    escalaPedida = escala;
    int32_t n = cargador->GetMejorNivel(idEscena, puntoVista, escala);
    // entradaNivel is part of the test so that a level that was not available last time is looked
    // up again.
    if (!forzar && entradaNivel && fuente[0] == idEscena && fuente[1] == puntoVista && fuente[2] == n) return true;
    version++;
    // Must come before the grid and the block states are reset, or a late read could mark a block
    // that no longer holds its tile.
    CancelaPeticiones();
    columnasVentana = maxColumnas;
    filasVentana = maxFilas;
    dx = dy = 0;
    // While this is 0, Update assigns blocks but queues nothing; PidePendientes turns it on.
    peticiones = 0;
    rejilla.reset();
    nivel = nullptr;
    entradaNivel = nullptr;
    fuente[0] = -1;
    columnas = filas = anchoNivel = altoNivel = 0;
    GETablaTiles* t = cargador->GetTablaTiles(idEscena);
    EntradaTablaTiles* e = t ? t->GetEntrada(puntoVista, n) : nullptr;
    // A level that is not there is no error: the cache stays without a source and Update reports
    // an empty visible range.
    if (!e || !e->mapa.IsCreado()) return true;
    anchoNivel = int32_t(e->mapa.ancho);
    altoNivel = int32_t(e->mapa.alto);
    columnas = int32_t(e->mapa.columnas);
    filas = int32_t(e->mapa.filas);
    escalaEntrada = GECargadorDinamico::EscalaNivel(e->nivel);
    if (dinamico) {
        size_t celdas = size_t(columnas) * size_t(filas);
        rejilla.reset(new (std::nothrow) uint16_t[celdas ? celdas : 1]);
        if (!rejilla) {
            columnas = filas = anchoNivel = altoNivel = 0;
            return false;
        }
        std::fill(rejilla.get(), rejilla.get() + celdas, kSinTile);
        for (int32_t i = 0; i < numBloques; i++) estados[size_t(i)].SetEstado(ESTADO_LIBRE);
    } else if (!e->mapa.datos) {
        return false;
    }
    // The source is recorded last, so each failure above leaves the cache with none instead of a
    // half-made one.
    nivel = &e->mapa;
    entradaNivel = e;
    fuente[0] = idEscena;
    fuente[1] = puntoVista;
    fuente[2] = n;
    return true;
}

// Turns the view's corner into level pixels, finds the visible tiles, places a larger window
// around them, takes back the blocks outside it and gives them to window cells that have none.
// Without a usable level it returns true with nothing visible.
bool GECacheTiles::Update(float x, float y, bool rapido) {
    if (!valido) return false;
    float s = fuente[0] >= 0 ? cargador->GetEscalaBloque(fuente[0], fuente[1], fuente[2]) : -1.0f;
    escalaNivel = s;
    escalaNivelInversa = s > 0.0f ? 1.0f / s : 0.0f;
    // Ratio between the scale asked for and the level's own. A level at 0.5 shown at 1 gives razon
    // 2 and razonInversa 0.5, so a view 640 wide spans 320 level pixels.
    razon = escalaNivelInversa * escalaPedida;
    razonInversa = razon > 0.0f ? 1.0f / razon : 0.0f;
    visibles[0] = visibles[1] = 0;
    visibles[2] = visibles[3] = -1;
    if (s <= 0.0f || !nivel) return true;
    float ox = s * x, oy = s * y;
    // The motion since the last update, in level pixels; it has to be taken before origen is
    // overwritten.
    dx = Acota(ox - origen[0]);
    dy = Acota(oy - origen[1]);
    origen[0] = ox;
    origen[1] = oy;
    int32_t izquierda = Acota(std::floor(ox)), arriba = Acota(std::floor(oy));
    int32_t derecha = Acota(std::ceil(float(ancho) * razonInversa + ox));
    int32_t abajo = Acota(std::ceil(float(alto) * razonInversa + oy));
    // The shift rounds down for negative values too, so a view left of the level gives a negative
    // column that is raised to 0. With ox = 100 and 640 level pixels in view, the columns run from
    // 100 >> 6 = 1 to 740 >> 6 = 11.
    int32_t c0 = std::max(izquierda >> 6, 0), r0 = std::max(arriba >> 6, 0);
    int32_t c1 = std::min(derecha >> 6, columnas - 1), r1 = std::min(abajo >> 6, filas - 1);
    visibles[0] = c0;
    visibles[1] = r0;
    visibles[2] = c1;
    visibles[3] = r1;
    if (!dinamico || !rejilla) return true;

    // The window: the view's tiles, one more towards the motion, more when moving fast.
    int32_t cols = columnasVista, rows = filasVista;
    int32_t m0 = c0, m1 = c1, n0 = r0, n1 = r1;
    if (dx != 0) {
        cols++;
        (dx < 0 ? m0 : m1) += dx < 0 ? -1 : 1;
    }
    if (dy != 0) {
        rows++;
        (dy < 0 ? n0 : n1) += dy < 0 ? -1 : 1;
    }
    m0 = std::max(m0, 0);
    n0 = std::max(n0, 0);
    m1 = std::min(m1, columnas - 1);
    n1 = std::min(n1, filas - 1);
    if (rapido) {
        // Capping the motion at 65536 keeps the results below within 32 bits after a jump across
        // the level.
        int64_t adx = std::min<int64_t>(std::abs(int64_t(dx)), 1 << 16),
                ady = std::min<int64_t>(std::abs(int64_t(dy)), 1 << 16);
        // Spare columns are added in proportion to the motion, all of them at 64 pixels. With 12
        // columns, a maximum of 22 and dx = 16, the addition is 160 >> 6 = 2, giving 14.
        if (maxColumnas > cols) cols += int32_t((adx * (maxColumnas - cols)) >> 6);
        if (maxFilas > rows) rows += int32_t((ady * (maxFilas - rows)) >> 6);
    }
    cols = std::min(cols, maxColumnas);
    rows = std::min(rows, maxFilas);
    // Spreads the spare tiles on both sides of primera to ultima and returns ini up to, but not
    // including, fin. For 4 to 14 with tam 15, ini is 4 - 5 / 2 = 2 and fin is 17. At the level's
    // start ini stays at 0, and fin never passes total. An empty range gives an empty window,
    // which frees all blocks.
    auto Centra = [](int32_t primera, int32_t ultima, int32_t tam, int32_t total, int32_t& ini, int32_t& fin) {
        if (primera > ultima) {
            ini = fin = 0;
            return;
        }
        ini = primera - (tam + primera - ultima) / 2;
        ini = std::max(std::min(ini, primera), 0);
        fin = std::max(ini + tam, ultima + 2);
        fin = std::min(fin, total);
    };
    int32_t v0, v1, w0, w1;
    Centra(m0, m1, cols, columnas, v0, v1);
    Centra(n0, n1, rows, filas, w0, w1);
    columnasVentana = v1 - v0;
    filasVentana = w1 - w0;

    // Packs the point of view in the high four bits and the level in the low four: 2 and 3 give
    // 0x23. Together with the scene's low three bits it marks which source a block was filled for.
    const uint8_t fuenteTag = uint8_t((fuente[1] << 4) | (fuente[2] & 0xF));
    const uint8_t clave = uint8_t(fuente[0] & 7);
    // A block can be reused when it is free, was filled for another source, lies outside the new
    // window, or is no longer the one its grid cell names.
    auto Libre = [&](int32_t i) {
        const EstadoTile& t = estados[size_t(i)];
        int32_t c = t.columna.load(std::memory_order_relaxed), f = t.fila.load(std::memory_order_relaxed);
        return t.GetEstado() == ESTADO_LIBRE || t.GetClave() != clave ||
               t.fuente.load(std::memory_order_relaxed) != fuenteTag || c < v0 || c >= v1 || f < w0 || f >= w1 ||
               GetCelda(c, f) != i;
    };
    // A block whose request is still queued is reused only after the loader dropped it.
    for (int32_t i = 0; i < numBloques; i++)
        if (EnCola(i) && Libre(i)) {
            CancelaPeticiones();
            // One call drops all requests, so the first such block is enough.
            break;
        }
    libres.clear();
    for (int32_t i = 0; i < numBloques; i++) {
        if (!Libre(i)) continue;
        EstadoTile& t = estados[size_t(i)];
        int32_t c = t.columna.load(std::memory_order_relaxed), f = t.fila.load(std::memory_order_relaxed);
        // The cell is cleared only while it still names this block; otherwise it would lose the
        // block that took its place.
        if (GetCelda(c, f) == i) SetCelda(c, f, kSinTile);
        t.SetEstado(ESTADO_LIBRE);
        enCola[size_t(i)] = 0;
        libres.push_back(uint16_t(i));
    }
    // Requests not yet taken are dropped and their marks cleared, so the loop below queues the
    // blocks still needed again, under their present priority.
    for (std::vector<uint16_t>& l : listas) {
        for (uint16_t b : l) enCola[b] = 0;
        l.clear();
    }

    size_t siguiente = 0;
    for (int32_t k = 0; k < w1 - w0; k++) {
        // The row order decides which cells get a block when they run short, and the order of
        // requests within a list: from the last row up when dy is negative, else from the first
        // down.
        int32_t f = dy < 0 ? w1 - 1 - k : w0 + k;
        for (int32_t c = v0; c < v1; c++) {
            // Cells for which the level has no tile use up no block.
            if (nivel->GetTile(uint32_t(c), uint32_t(f)) == kSinTile) continue;
            bool visible = c >= c0 && c <= c1 && f >= r0 && f <= r1;
            bool margen = c >= m0 && c <= m1 && f >= n0 && f <= n1;
            // The three ranges are nested, so the narrowest is tested first: the view, then the
            // margin towards the motion, then the rest of the window.
            uint8_t estado = visible ? ESTADO_VISIBLE : margen ? ESTADO_MARGEN : ESTADO_PREVIO;
            int lista = visible ? LISTA_VISIBLES : margen ? LISTA_MARGEN : LISTA_PREVIA;
            uint16_t b = GetCelda(c, f);
            if (b == kSinTile) {
                // With no block left the cell stays empty, and a visible one keeps IsPreparada
                // false.
                if (siguiente >= libres.size()) continue;
                b = libres[siguiente++];
                version++;
                SetCelda(c, f, b);
                EstadoTile& t = estados[b];
                t.columna.store(uint8_t(c), std::memory_order_relaxed);
                t.fila.store(uint8_t(f), std::memory_order_relaxed);
                t.fuente.store(fuenteTag, std::memory_order_relaxed);
                // One store sets both parts: the scene key in bits 5 to 7 and the state below, so
                // key 3 adds 0x60.
                t.estado.store(uint8_t(clave << 5 | estado), std::memory_order_relaxed);
                // Drops what was made from the block's former tile, so that it is not shown in the
                // new place.
                bloques[b].imagen.reset();
                bloques[b].dibujo = 1;
            } else {
                // A failed read, or a queued block whose request was dropped, is asked for again.
                uint8_t e = estados[b].GetEstado();
                if (!(e == ESTADO_ERROR || (e >= ESTADO_PREVIO && !enCola[b]))) continue;
                estados[b].SetEstado(estado);
            }
            if (peticiones) {
                listas[lista].push_back(b);
                enCola[b] = 1;
            }
        }
    }
    return true;
}

// True when nothing visible is still to be loaded; an empty visible range counts as ready.
bool GECacheTiles::IsPreparada() const {
    if (!valido) return false;
    for (int32_t f = visibles[1]; f <= visibles[3]; f++)
        for (int32_t c = visibles[0]; c <= visibles[2]; c++) {
            if (!dinamico) {
                uint16_t t = nivel ? nivel->GetTile(uint32_t(c), uint32_t(f)) : kSinTile;
                if (t == kSinTile || !nivel->datos || !nivel->datos[t].datos) return false;
                continue;
            }
            uint16_t b = GetCelda(c, f);
            if (b == kSinTile) {
                // Ready only when the level has no tile there, not when no block could be had.
                if (nivel && nivel->GetTile(uint32_t(c), uint32_t(f)) != kSinTile) return false;
            } else if (estados[b].GetEstado() != ESTADO_CARGADO) {
                return false;
            }
        }
    return true;
}

// False only for a cache that is not set up; without a source, or with a negative level, nothing
// is asked for.
bool GECacheTiles::PidePreparacion(int32_t nivelPedido) {
    if (!valido) return false;
    // A level still loading, or one the source lacks, is no failure.
    if (fuente[0] >= 0 && nivelPedido >= 0) cargador->PreparaNivel(this, fuente[0], fuente[1], uint32_t(nivelPedido));
    return true;
}

void GECacheTiles::PidePendientes() {
    // The loader serves the cache from now on, as after a drawing: a view that waits for its
    // tiles before it draws would otherwise never get them.
    peticiones = 1;
    if (!valido || !dinamico || !rejilla) return;
    for (int32_t i = 0; i < numBloques; i++) {
        const uint8_t e = estados[size_t(i)].GetEstado();
        // Blocks already marked are skipped, so that none is queued twice.
        if (e < ESTADO_PREVIO || e > ESTADO_MARGEN || enCola[size_t(i)]) continue;
        const EstadoTile& t = estados[size_t(i)];
        if (GetCelda(t.columna.load(std::memory_order_relaxed), t.fila.load(std::memory_order_relaxed)) != i) continue;
        const int lista = e == ESTADO_VISIBLE ? LISTA_VISIBLES : e == ESTADO_MARGEN ? LISTA_MARGEN : LISTA_PREVIA;
        listas[lista].push_back(uint16_t(i));
        enCola[size_t(i)] = 1;
    }
}

// Gives the size of the level that would be chosen for this scale without changing the source; out
// is left alone on failure.
bool GECacheTiles::GetTamano(int32_t out[2], int32_t idEscena, int32_t puntoVista, float escala) {
    if (!valido || !out) return false;
    GETablaTiles* t = cargador->GetTablaTiles(idEscena);
    EntradaTablaTiles* e =
        t ? t->GetEntrada(puntoVista, cargador->GetMejorNivel(idEscena, puntoVista, escala)) : nullptr;
    if (!e) return false;
    out[0] = int32_t(e->mapa.ancho);
    out[1] = int32_t(e->mapa.alto);
    return true;
}

// Hands out the block whatever its load state, and discards the picture made from it, so call it
// only to have the tile drawn again. GetTileListo looks without that effect.
RegistroTile* GECacheTiles::GetTile(int32_t columna, int32_t fila) {
    version++;
    uint16_t b = GetCelda(columna, fila);
    if (b == kSinTile || b >= numBloques) return nullptr;
    RegistroTile* r = &bloques[b];
    r->imagen.reset();
    r->dibujo = 1;
    return r;
}

// Undoes the assignment made in Update, which may give the block to another cell the next time it
// runs.
void GECacheTiles::DevuelveBloque(uint16_t b) {
    version++;
    if (b >= numBloques) return;
    EstadoTile& t = estados[b];
    int32_t c = t.columna.load(std::memory_order_relaxed), f = t.fila.load(std::memory_order_relaxed);
    if (GetCelda(c, f) == b) SetCelda(c, f, kSinTile);
    t.SetEstado(ESTADO_LIBRE);
    enCola[b] = 0;
}

// Only tiles of the current source are held, so other requests end at once. Clearing the cell
// makes the next Update assign a block and read the tile again.
void GECacheTiles::InvalidaTile(int32_t puntoVista, int32_t nivelPedido, int32_t columna, int32_t fila) {
    version++;
    if (!valido || !dinamico || fuente[0] < 0 || puntoVista != fuente[1] || nivelPedido != fuente[2]) return;
    // Every block is searched, not just the one in the cell, since another may still carry the
    // same column and row.
    for (int32_t i = 0; i < numBloques; i++) {
        EstadoTile& t = estados[size_t(i)];
        if (t.GetEstado() == ESTADO_LIBRE || t.columna.load(std::memory_order_relaxed) != columna ||
            t.fila.load(std::memory_order_relaxed) != fila)
            continue;
        // Cancel first: a late read must not mark the block once it holds another tile.
        if (EnCola(i)) CancelaPeticiones();
        t.SetEstado(ESTADO_LIBRE);
    }
    SetCelda(columna, fila, kSinTile);
}

// Rounds a point down to a whole level pixel, using the scale of the last Update: at 0.5, 101
// becomes 50.5, then 50, then 100. Without a usable level the inverse is 0 and so is the result.
bool GECacheTiles::AjustaPunto(const float in[2], float out[2]) const {
    if (!valido) return false;
    for (int k = 0; k < 2; k++) out[k] = std::floor(in[k] * escalaNivel) * escalaNivelInversa;
    return true;
}

bool GECacheTiles::DrawEstados(GEAreaDibujo* area, int32_t x, int32_t y) {
    if (!valido || !area) return false;
    static const uint16_t kColores[6] = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0xFFE0, 0x07FF};
    for (int32_t f = 0; f < filas; f++)
        for (int32_t c = 0; c < columnas; c++) {
            uint16_t color = 0x07E0;
            if (dinamico) {
                uint16_t b = GetCelda(c, f);
                if (b == kSinTile) {
                    color = 0xFA1F;
                } else {
                    uint8_t e = estados[b].GetEstado();
                    if (e > ESTADO_MARGEN) continue;
                    color = kColores[e];
                }
            }
            // Each tile is a 3-pixel square on a 4-pixel grid: with x = 10, column 2 starts at 19.
            area->DrawRect({x + 4 * c + 1, y + 4 * f + 1, 3, 3}, color, DIBUJO_NORMAL);
        }
    return true;
}

// Three outcomes: vacio when the cell has no block, the block when it is loaded, and null while it
// is still awaited. Callers can thus tell an empty place from one that is not ready.
RegistroTile* GECacheTiles::GetTileCargado(int32_t columna, int32_t fila) {
    uint16_t b = GetCelda(columna, fila);
    if (b == kSinTile || b >= numBloques) return &vacio;
    return estados[b].GetEstado() == ESTADO_CARGADO ? &bloques[b] : nullptr;
}

RegistroTile* GECacheTiles::GetTileImagen(int32_t columna, int32_t fila) {
    if (!nivel || !nivel->datos || columna < 0 || fila < 0) return nullptr;
    uint16_t t = nivel->GetTile(uint32_t(columna), uint32_t(fila));
    return t == kSinTile ? nullptr : &nivel->datos[t];
}

// Unlike GetTileCargado, gives null for a cell without a block as well.
RegistroTile* GECacheTiles::GetTileListo(int32_t columna, int32_t fila) {
    uint16_t b = GetCelda(columna, fila);
    if (b == kSinTile || b >= numBloques || estados[b].GetEstado() != ESTADO_CARGADO) return nullptr;
    return &bloques[b];
}

// A cell without a block counts as ready, in step with GetTileCargado.
bool GECacheTiles::EsTileListo(int32_t columna, int32_t fila) const {
    uint16_t b = GetCelda(columna, fila);
    return b == kSinTile || (b < numBloques && estados[b].GetEstado() == ESTADO_CARGADO);
}

// Does not stop at the first missing tile, so every slot of out is written. Columns 5 to 8 fill
// out[0] to out[3]; the caller provides that room.
bool GECacheTiles::GetFilaTilesCargados(RegistroTile** out, int32_t fila, int32_t primera, int32_t ultima) {
    bool todos = true;
    for (int32_t c = primera; c <= ultima; c++) todos &= (out[c - primera] = GetTileCargado(c, fila)) != nullptr;
    return todos;
}

bool GECacheTiles::GetFilaTilesImagen(RegistroTile** out, int32_t fila, int32_t primera, int32_t ultima) {
    bool todos = true;
    for (int32_t c = primera; c <= ultima; c++) todos &= (out[c - primera] = GetTileImagen(c, fila)) != nullptr;
    return todos;
}

// Blocks come from the cache's grid, images straight from the level; with the latter, a place that
// has no tile also makes the result false.
bool GECacheTiles::GetFilaTiles(RegistroTile** out, int32_t fila, int32_t primera, int32_t ultima) {
    return dinamico ? GetFilaTilesCargados(out, fila, primera, ultima) : GetFilaTilesImagen(out, fila, primera, ultima);
}
