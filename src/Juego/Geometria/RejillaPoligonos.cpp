// The polygon grid of a sector and its cell lookups.
#include "Juego/Geometria/RejillaPoligonos.h"

#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Caminos/ContornosCaminos.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/LineaRoce.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Grids larger than this are refused: no scenario comes near it.
constexpr int64_t kMaxCeldas = int64_t(1) << 22;

// Truncation toward zero that stays defined for any float.
int32_t Trunca(float v) {
    // Written as a negated comparison so that a NaN also ends here. It then shifts to cell
    // -31250000, which the range checks treat as off the grid.
    if (!(v > -2.0e9f)) return -2000000000;
    if (!(v < 2.0e9f)) return 2000000000;
    return int32_t(v);
}

// Bounds 0 to 640 give 641 >> 6 = 10, plus 1 makes 11 cells. A maximum far enough below the
// minimum gives zero or less, which Init refuses.
int32_t Derivado(float minimo, float maximo) { return (Trunca(maximo + 1 - minimo) >> 6) + 1; }

} // namespace

template <class T> int CeldaRejillaT<T>::Init(uint16_t n) {
    lista = new (std::nothrow) T*[n];
    if (!lista) return 1;
    capacidad = n;
    num = 0;
    return 0;
}

// Appends without looking for duplicates. Returns 1 when the cell has no list, is at its limit or
// cannot grow; the existing list is then unchanged.
template <class T> int CeldaRejillaT<T>::Add(T* e, uint16_t paso) {
    if (num == kVacia || num >= kMaxEntradas) return 1;
    if (num >= capacidad) {
        // The sum is made in 32 bits so it cannot wrap before being limited to kMaxEntradas.
        uint32_t nueva = uint32_t(capacidad) + paso;
        if (nueva > kMaxEntradas) nueva = kMaxEntradas;
        T** l = new (std::nothrow) T*[nueva];
        if (!l) return 1;
        std::copy(lista, lista + num, l);
        delete[] lista;
        lista = l;
        capacidad = uint16_t(nueva);
    }
    lista[num++] = e;
    return 0;
}

// The kVacia mark, unlike a count of zero, makes Add refuse the cell until Init gives it a list
// again. When propia is false the array is just forgotten, since someone else owns it.
template <class T> void CeldaRejillaT<T>::Libera(bool propia) {
    if (propia) delete[] lista;
    lista = nullptr;
    num = kVacia;
    capacidad = 0;
}

// The template's members are defined in this source file, so other sources can link against them
// only for the types instantiated here.
template struct CeldaRejillaT<PoligonoSuelo>;
template struct CeldaRejillaT<LineaRoce>;

void RejillaPoligonos::SetLimites(float minX, float minY, float maxX, float maxY) {
    minX_ = minX, minY_ = minY, maxX_ = maxX, maxY_ = maxY;
    // These are the counts the bounds call for; columnas_ and filas_ describe the cells really
    // allocated and change only when cells are created or emptied.
    columnasDerivadas_ = Derivado(minX, maxX);
    filasDerivadas_ = Derivado(minY, maxY);
}

// Builds an empty grid that owns its lists, dropping whatever was there. Any allocation failure
// releases the whole grid, so no half-built one remains.
int RejillaPoligonos::Init(float minX, float minY, float maxX, float maxY) {
    Libera();
    SetLimites(minX, minY, maxX, maxY);
    if (columnasDerivadas_ <= 0 || filasDerivadas_ <= 0 || int64_t(columnasDerivadas_) * filasDerivadas_ > kMaxCeldas)
        return 1;
    if (!CreaCeldas(columnasDerivadas_, filasDerivadas_, true) || !CreaCeldasLineas()) {
        Libera();
        return 1;
    }
    // CreaCeldas has just set this to true, so it must be cleared after that call.
    leidaDeFichero_ = false;
    size_t n = size_t(columnas_) * size_t(filas_);
    for (size_t i = 0; i < n; i++)
        if (celdas_[i].Init(4) || lineas_[i].Init(1)) {
            Libera();
            return 1;
        }
    return 0;
}

// Stores the bounds and takes ownership of the pool, but creates no cells: lookups return nothing
// until CreaCeldas has run.
void RejillaPoligonos::Prepara(float minX, float minY, float maxX, float maxY, std::unique_ptr<PoligonoSuelo*[]> pool) {
    SetLimites(minX, minY, maxX, maxY);
    pool_ = std::move(pool);
}

// Takes the counts from the caller, so they may differ from those derived from the bounds. The
// members change only once the allocation has succeeded.
bool RejillaPoligonos::CreaCeldas(int32_t columnas, int32_t filas, bool propias) {
    if (columnas <= 0 || filas <= 0 || int64_t(columnas) * filas > kMaxCeldas) return false;
    celdas_.reset(new (std::nothrow) CeldaRejilla[size_t(columnas) * size_t(filas)]);
    if (!celdas_) return false;
    columnas_ = columnas;
    filas_ = filas;
    propias_ = propias;
    leidaDeFichero_ = true;
    return true;
}

// Copies the dimensions of the polygon cells, so CreaCeldas has to come first.
bool RejillaPoligonos::CreaCeldasLineas() {
    size_t n = size_t(columnas_) * size_t(filas_);
    lineas_.reset(new (std::nothrow) CeldaLineas[n]);
    if (!lineas_) return false;
    // Zero, as opposed to kVacia, makes the cells accept entries through Add.
    for (size_t i = 0; i < n; i++) lineas_[i].num = 0;
    columnasLineas_ = columnas_;
    filasLineas_ = filas_;
    lineasPropias_ = true;
    return true;
}

void RejillaPoligonos::AddPoligonos(PoligonoSuelo* const* poligonos, int32_t n) {
    for (int32_t i = 0; i < n; i++) AddPoligono(poligonos[i]);
}

void RejillaPoligonos::AddPoligonos(PoligonoSuelo* poligonos, int32_t n) {
    for (int32_t i = 0; i < n; i++) AddPoligono(&poligonos[i]);
}

// Lists the polygon in each cell its outline touches. Returns 1 if some cell could not take it,
// though other cells may have; a polygon that is ignored or off the grid returns 0.
int RejillaPoligonos::AddPoligono(PoligonoSuelo* p) {
    // The upper limit protects the fixed-size outline buffer below.
    if (!celdas_ || !p || p->numAristas == 0 || p->numAristas > kMaxVerticesPoligono) return 0;
    Vertice2D contorno[kMaxVerticesPoligono];
    for (int32_t i = 0; i < p->numAristas; i++) contorno[i] = p->GetVertice(i);
    // The maximum is widened by one unit so that a polygon ending at a cell border is also tested
    // against the next cell. Offsets 70 to 127.5 give columns 1 to 2, since 128 >> 6 is 2.
    int32_t c0 = Trunca(p->minX - minX_) >> 6, c1 = Trunca(p->maxX + 1 - minX_) >> 6;
    int32_t f0 = Trunca(p->minY - minY_) >> 6, f1 = Trunca(p->maxY + 1 - minY_) >> 6;
    if (c1 < 0 || f1 < 0 || c0 >= columnas_ || f0 >= filas_) return 0;
    c0 = std::max(c0, 0), f0 = std::max(f0, 0);
    c1 = std::min(c1, columnas_ - 1), f1 = std::min(f1, filas_ - 1);
    int r = 0;
    for (int32_t f = f0; f <= f1; f++)
        for (int32_t c = c0; c <= c1; c++) {
            Vertice2D mn{GetXCelda(c), GetYCelda(f)}, mx{GetXCelda(c + 1), GetYCelda(f + 1)};
            // The bounding box only preselects cells; a slanted polygon may miss the corner ones,
            // and this test leaves them out.
            if (RectanguloTocaContorno(mn, mx, contorno, p->numAristas)) r |= GetCeldaPtr(c, f)->Add(p, 4);
        }
    return r;
}

// Works like AddPoligono with a segment test, and grows the cell lists one slot at a time. The end
// points may come in either order.
int RejillaPoligonos::AddLinea(LineaRoce* l) {
    if (!lineas_ || !l) return 0;
    Vertice2D p0{l->p0[0], l->p0[1]}, p1{l->p1[0], l->p1[1]};
    int32_t c0 = Trunca(std::min(p0.x, p1.x) - minX_) >> 6, c1 = Trunca(std::max(p0.x, p1.x) + 1 - minX_) >> 6;
    int32_t f0 = Trunca(std::min(p0.y, p1.y) - minY_) >> 6, f1 = Trunca(std::max(p0.y, p1.y) + 1 - minY_) >> 6;
    if (c1 < 0 || f1 < 0 || c0 >= columnasLineas_ || f0 >= filasLineas_) return 0;
    c0 = std::max(c0, 0), f0 = std::max(f0, 0);
    c1 = std::min(c1, columnasLineas_ - 1), f1 = std::min(f1, filasLineas_ - 1);
    int r = 0;
    for (int32_t f = f0; f <= f1; f++)
        for (int32_t c = c0; c <= c1; c++) {
            Vertice2D mn{GetXCelda(c), GetYCelda(f)}, mx{GetXCelda(c + 1), GetYCelda(f + 1)};
            if (RectanguloTocaSegmento(mn, mx, p0, p1))
                r |= lineas_[size_t(f) * size_t(columnasLineas_) + size_t(c)].Add(l, 1);
        }
    return r;
}

// The result is not limited to the grid. Offset 130 gives column 2 and offset -70 gives column -2.
void RejillaPoligonos::GetCelda(float x, float y, int32_t& columna, int32_t& fila) const {
    columna = Trunca(x - minX_) >> 6;
    fila = Trunca(y - minY_) >> 6;
}

// Hands out the cell's own array and not a copy, so the pointer is stale once the cell grows or is
// released. Null always comes with num = 0.
PoligonoSuelo** RejillaPoligonos::GetPoligonosCelda(int32_t columna, int32_t fila, int32_t& num) const {
    num = 0;
    if (!celdas_ || columna < 0 || fila < 0 || columna >= columnas_ || fila >= filas_) return nullptr;
    const CeldaRejilla& c = celdas_[size_t(fila) * size_t(columnas_) + size_t(columna)];
    if (c.IsVacia()) return nullptr;
    num = c.num;
    return c.lista;
}

// Appends the polygons listed in the cells under the square of half size r, so some may lie
// outside the radius itself. Existing entries of lista are kept.
void RejillaPoligonos::GetPoligonosZona(float x, float y, float r, PoligonoSuelo* p,
                                        CArrayDin<PoligonoSuelo*>& lista) const {
    if (!celdas_) return;
    if (!lista.IsIniciado()) lista.Init(0, 4);
    Sector* s = p ? p->sector : nullptr;
    // A polygon spans several cells, so a fresh visit mark tells which ones were already taken.
    // Another search that renews the same sector's mark must not run in between.
    if (s) s->NuevaMarcaVisita();
    int32_t c0, f0, c1, f1;
    GetCelda(x - r, y - r, c0, f0);
    GetCelda(x + r, y + r, c1, f1);
    c0 = std::max(c0, 0), f0 = std::max(f0, 0);
    c1 = std::min(c1, columnas_ - 1), f1 = std::min(f1, filas_ - 1);
    for (int32_t f = f0; f <= f1; f++)
        for (int32_t c = c0; c <= c1; c++) {
            int32_t n = 0;
            PoligonoSuelo** l = GetPoligonosCelda(c, f, n);
            for (int32_t i = 0; i < n; i++) {
                PoligonoSuelo* q = l[i];
                if (s) {
                    if (q->marca == s->marcaVisita) continue;
                    q->marca = s->marcaVisita;
                } else {
                    bool esta = false;
                    // Without a sector there is no mark to use, so the list itself is searched;
                    // the cost grows with its length.
                    for (int32_t k = 0; k < lista.GetNumElementos() && !esta; k++) esta = lista[k] == q;
                    if (esta) continue;
                }
                // A negative index means the list could not grow, and that polygon is left out.
                int32_t k = lista.AddElementos(1);
                if (k >= 0) lista[k] = q;
            }
        }
}

// Nothing filters repeats here: a line listed in three of the covered cells is appended three
// times, so callers must cope with duplicates.
void RejillaPoligonos::GetLineasZona(float x, float y, float r, CArrayDin<LineaRoce*>& lista) const {
    if (!lineas_) return;
    if (!lista.IsIniciado()) lista.Init(0, 4);
    int32_t c0, f0, c1, f1;
    GetCelda(x - r, y - r, c0, f0);
    GetCelda(x + r, y + r, c1, f1);
    c0 = std::max(c0, 0), f0 = std::max(f0, 0);
    c1 = std::min(c1, columnasLineas_ - 1), f1 = std::min(f1, filasLineas_ - 1);
    for (int32_t f = f0; f <= f1; f++)
        for (int32_t c = c0; c <= c1; c++) {
            const CeldaLineas& celda = lineas_[size_t(f) * size_t(columnasLineas_) + size_t(c)];
            if (celda.IsVacia()) continue;
            for (int32_t i = 0; i < celda.num; i++) {
                int32_t k = lista.AddElementos(1);
                if (k >= 0) lista[k] = celda.lista[i];
            }
        }
}

// The first-match searches depend on this order: where polygons overlap, the one with the greatest
// cz is returned. Call it after the polygons are added, because Add appends at the end.
void RejillaPoligonos::OrdenaPorAltura() {
    if (!celdas_) return;
    size_t n = size_t(columnas_) * size_t(filas_);
    for (size_t i = 0; i < n; i++) {
        CeldaRejilla& c = celdas_[i];
        if (c.IsVacia() || c.num < 2) continue;
        // Values 10, 50, 30 become 50, 30, 10. Equal values keep the order in which they were
        // added, so results stay repeatable.
        std::stable_sort(c.lista, c.lista + c.num,
                         [](const PoligonoSuelo* a, const PoligonoSuelo* b) { return a->cz > b->cz; });
    }
}

// A point outside the bounds is looked up in the nearest border cell. Callers still test the
// original point against each polygon, so this alone does not produce a match.
const CeldaRejilla* RejillaPoligonos::CeldaDe(float x, float y) const {
    if (!celdas_) return nullptr;
    x = std::clamp(x, minX_, maxX_);
    y = std::clamp(y, minY_, maxY_);
    int32_t c, f;
    GetCelda(x, y, c, f);
    // Still needed after clamping the point: a NaN passes through std::clamp, and the cell counts
    // may not match the bounds.
    c = std::clamp(c, 0, columnas_ - 1);
    f = std::clamp(f, 0, filas_ - 1);
    const CeldaRejilla* celda = &celdas_[size_t(f) * size_t(columnas_) + size_t(c)];
    return celda->IsVacia() ? nullptr : celda;
}

template <class F> PoligonoSuelo* RejillaPoligonos::Busca(float x, float y, F acepta) const {
    const CeldaRejilla* celda = CeldaDe(x, y);
    if (!celda) return nullptr;
    for (int32_t i = 0; i < celda->num; i++) {
        PoligonoSuelo* p = celda->lista[i];
        // The filter runs before the containment test, so it may be called for polygons that do
        // not hold the point.
        if (acepta(p) && p->ContienePunto(x, y)) return p;
    }
    return nullptr;
}

PoligonoSuelo* RejillaPoligonos::FindPoligono(float x, float y) const {
    return Busca(x, y, [](PoligonoSuelo*) { return true; });
}

PoligonoSuelo* RejillaPoligonos::FindPoligonoFiltro(float x, float y,
                                                    const std::function<bool(PoligonoSuelo*)>& filtro) const {
    // An empty std::function would throw when called, so it is taken as accepting every polygon.
    return Busca(x, y, [&](PoligonoSuelo* p) { return !filtro || filtro(p); });
}

PoligonoSuelo* RejillaPoligonos::FindPoligonoFirme(float x, float y) const {
    return Busca(x, y, [](PoligonoSuelo* p) { return !p->IsEncima(); });
}

// Picks the polygon closest below z. For z = 100 and heights 80 and 95 the distances are 20 and 5,
// so the second wins.
PoligonoSuelo* RejillaPoligonos::FindPoligonoZ(float x, float y, float z) const {
    const CeldaRejilla* celda = CeldaDe(x, y);
    if (!celda) return nullptr;
    PoligonoSuelo* r = nullptr;
    // Starts above any useful distance, so a floor farther down than this is not found. The loop
    // stops as soon as a distance is 0.1 or less, without comparing the remaining polygons.
    float mejor = 1.0001e8f;
    for (int32_t i = 0; i < celda->num && mejor > 0.1f; i++) {
        PoligonoSuelo* p = celda->lista[i];
        if (!p->ContienePunto(x, y)) continue;
        float d = z - GetAlturaPlano(p, x, y);
        // The tolerance accepts a point that sits slightly under the floor: z = 9.95 still matches
        // height 10, but 9.8 does not.
        if (d > -0.1f && d < mejor) {
            r = p;
            mejor = d;
        }
    }
    return r;
}

// Picks the lowest floor strictly above z. With z = 10 and heights 10, 40 and 25, the first is
// rejected and 25 replaces 40.
PoligonoSuelo* RejillaPoligonos::FindPoligonoEncima(float x, float y, float z) const {
    const CeldaRejilla* celda = CeldaDe(x, y);
    if (!celda) return nullptr;
    PoligonoSuelo* r = nullptr;
    float mejor = 0;
    for (int32_t i = 0; i < celda->num; i++) {
        PoligonoSuelo* p = celda->lista[i];
        if (!p->ContienePunto(x, y)) continue;
        float h = GetAlturaPlano(p, x, y);
        // The test on r comes first because mejor holds no real height until a polygon has been
        // chosen.
        if (h > z && (!r || h < mejor)) {
            r = p;
            mejor = h;
        }
    }
    return r;
}

void RejillaPoligonos::Vacia() {
    if (celdas_) {
        size_t n = size_t(columnas_) * size_t(filas_);
        // Lists are released while the counts and the ownership flag still describe them;
        // resetting those members earlier would skip cells or free arrays the grid does not own.
        for (size_t i = 0; i < n; i++) celdas_[i].Libera(propias_);
    }
    celdas_.reset();
    columnas_ = filas_ = 0;
    leidaDeFichero_ = false;
    propias_ = true;
}

void RejillaPoligonos::VaciaLineas() {
    if (lineas_) {
        size_t n = size_t(columnasLineas_) * size_t(filasLineas_);
        // Uses the line grid's own counts and ownership flag, which are kept apart from those of
        // the polygon cells.
        for (size_t i = 0; i < n; i++) lineas_[i].Libera(lineasPropias_);
    }
    lineas_.reset();
    columnasLineas_ = filasLineas_ = 0;
    lineasLeidas_ = false;
    lineasPropias_ = true;
}

void RejillaPoligonos::Libera() {
    Vacia();
    VaciaLineas();
    // Goes last, when no cell holds a list pointer any more.
    pool_.reset();
}
