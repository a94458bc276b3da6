// A sector's character grid, its obstacle arrays and its object arrays.
#include "Juego/Geometria/RejillaBichos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

// Sorts a sector's characters and dummies into square cells by position. A position becomes a cell
// by subtracting the grid's minimum corner and shifting the truncated offset. List entries are
// nodes drawn from one shared store and linked into circular lists, and a cell is recorded when it
// gets its first entry, so that Vacia resets just the recorded cells and rewinds the store. The
// obstacle and object arrays belong to the cells and are not emptied by Vacia, so they have their
// own removal calls. Init has to build the cells before anything can be entered.
bool ArrayBichos::Add(Bicho* b) {
    if (num == capacidad) {
        // Capacity goes 0, 8, 12, 16 and so on. The old array stays in place until the new one is
        // allocated and filled, so a failed allocation loses no entries.
        int32_t nueva = capacidad == 0 ? kCapacidadInicial : capacidad + kCrecimiento;
        std::unique_ptr<Bicho*[]> m(new (std::nothrow) Bicho*[size_t(nueva)]);
        if (!m) return false;
        std::copy(entradas.get(), entradas.get() + num, m.get());
        entradas = std::move(m);
        capacidad = nueva;
        propio = 1;
    }
    entradas[size_t(num++)] = b;
    return true;
}

// std::remove packs the kept pointers to the front, and the distance to its end gives the new
// count. Capacity is not reduced.
int32_t ArrayBichos::Quita(Bicho* b) {
    bloqueo++;
    Bicho** fin = std::remove(entradas.get(), entradas.get() + num, b);
    int32_t quitados = num - int32_t(fin - entradas.get());
    num -= quitados;
    bloqueo--;
    return quitados;
}

void RejillaBichos::Limpia() {
    celdas_.reset();
    // An inverted box, minimum above maximum, stands for no bounds until Init sets them.
    minX_ = minY_ = FLT_MAX;
    maxX_ = maxY_ = -FLT_MAX;
    columnas_ = filas_ = 0;
    hayAliado_ = false;
    desplazamiento_ = 5;
    usadas_.reset();
    numUsadas_ = capacidadUsadas_ = 0;
    std::fill(std::begin(contadores), std::end(contadores), 0);
    alcanceMax_ = 0;
}

namespace {

// Grids with more cells are refused: no scenario comes near it.
constexpr int64_t kMaxCeldasBichos = int64_t(1) << 22;

} // namespace

// Returns 0 without any cells when the extent is inverted or not a number; IsConstruida tells that
// case apart. A return of 1 leaves capacidadUsadas_ at 0, which Vacia also reports as 1.
int RejillaBichos::Init(float minX, float minY, float maxX, float maxY, float) {
    Destruye();
    Limpia();
    if (nodos_.Init(kNodosBloque, int32_t(sizeof(NodoRejilla))) != 0) return 1;
    minX_ = minX, minY_ = minY, maxX_ = maxX, maxY_ = maxY;
    // Must be set before Indice is called below, because Limpia left the shift at 5 and the cell
    // counts would come out for 32-unit cells.
    desplazamiento_ = kDesplazamiento;
    float anchoX = maxX + 1 - minX;
    // An extent of 640 gives 641 >> 6 = 10, plus 1 makes 11 cells, so a point exactly on the
    // maximum still has a cell.
    filas_ = Indice(maxY + 1 - minY) + 1;
    columnas_ = Indice(anchoX) + 1;
    if (anchoX >= 0 && filas_ > 0 && columnas_ > 0) {
        // The product is taken in 64 bits so that it cannot overflow before it is compared.
        if (int64_t(filas_) * columnas_ > kMaxCeldasBichos) {
            filas_ = columnas_ = 0;
            return 1;
        }
        size_t n = size_t(filas_) * size_t(columnas_);
        celdas_.reset(new (std::nothrow) CeldaBichos[n]);
        if (!celdas_) return 1;
        // Heads must link to themselves: a null link would make ListasVacias false and send the
        // list walks through a null pointer.
        for (size_t i = 0; i < n; i++) celdas_[i].bichos.siguiente = &celdas_[i].bichos;
        for (size_t i = 0; i < n; i++) celdas_[i].entes.siguiente = &celdas_[i].entes;
    } else {
        filas_ = columnas_ = 0;
    }
    usadas_.reset(new (std::nothrow) int32_t[2 * kCeldasUsadasIniciales]);
    if (!usadas_) return 1;
    capacidadUsadas_ = kCeldasUsadasIniciales;
    return 0;
}

void RejillaBichos::Destruye() {
    nodos_.Free();
    Limpia();
}

int32_t RejillaBichos::Indice(float d) const {
    // Truncation toward zero, kept inside int's range so far points stay defined.
    d = std::clamp(d, -2147483520.0f, 2147483520.0f);
    // std::clamp passes a NaN through, and converting it to an integer is undefined, so it becomes
    // offset 0.
    if (!(d == d)) d = 0;
    // The arithmetic shift rounds down, so an offset of -1 gives cell -1 and not cell 0; 130 gives
    // cell 2.
    return int32_t(d) >> desplazamiento_;
}

void RejillaBichos::GetCelda(float x, float y, int32_t& columna, int32_t& fila) const {
    columna = Indice(x - minX_);
    fila = Indice(y - minY_);
}

void RejillaBichos::GetCeldaAcotada(float x, float y, int32_t& columna, int32_t& fila) const {
    // fmin/fmax also take a NaN to the bound.
    x = std::fmax(minX_, std::fmin(x, maxX_));
    y = std::fmax(minY_, std::fmin(y, maxY_));
    GetCelda(x, y, columna, fila);
    // The inner max keeps the clamp range valid when there are no cells; GetCeldaEn then returns
    // null for cell 0.
    columna = std::clamp(columna, 0, std::max(columnas_ - 1, 0));
    fila = std::clamp(fila, 0, std::max(filas_ - 1, 0));
}

CeldaBichos* RejillaBichos::GetCeldaEn(int32_t columna, int32_t fila) const {
    if (!celdas_ || columna < 0 || fila < 0 || columna >= columnas_ || fila >= filas_) return nullptr;
    return &celdas_[size_t(fila) * size_t(columnas_) + size_t(columna)];
}

int RejillaBichos::Vacia() {
    if (capacidadUsadas_ == 0) return 1;
    // A cell may be recorded twice, for instance when QuitaEnte empties it and a later entry
    // records it again. Resetting it a second time does no harm.
    for (int32_t i = 0; i < numUsadas_; i++) {
        CeldaBichos* c = GetCeldaEn(usadas_[size_t(2 * i)], usadas_[size_t(2 * i + 1)]);
        if (!c) continue;
        c->hayAliado = 0;
        c->bichos.siguiente = &c->bichos;
        c->entes.siguiente = &c->entes;
    }
    // The rewound store hands the same memory out again, so no list may still reach its old nodes
    // once this has run.
    nodos_.Reset();
    numUsadas_ = 0;
    std::fill(std::begin(contadores), std::end(contadores), 0);
    hayAliado_ = false;
    alcanceMax_ = 0;
    return 0;
}

bool RejillaBichos::AddCeldaUsada(int32_t columna, int32_t fila) {
    if (numUsadas_ == capacidadUsadas_) {
        // The capacity counts pairs while the array holds two integers for each, hence the doubled
        // sizes here and in the copy.
        int32_t nueva = capacidadUsadas_ + kCrecimientoCeldasUsadas;
        std::unique_ptr<int32_t[]> m(new (std::nothrow) int32_t[size_t(2 * nueva)]);
        if (!m) return false;
        std::copy(usadas_.get(), usadas_.get() + 2 * numUsadas_, m.get());
        usadas_ = std::move(m);
        capacidadUsadas_ = nueva;
    }
    usadas_[size_t(2 * numUsadas_)] = columna;
    usadas_[size_t(2 * numUsadas_ + 1)] = fila;
    numUsadas_++;
    return true;
}

// The member pointer picks which of the cell's two lists receives the entry, so characters and
// dummies share the recording and allocation steps.
bool RejillaBichos::Enlaza(int32_t columna, int32_t fila, NodoRejilla CeldaBichos::*lista, void* entrada) {
    CeldaBichos* c = GetCeldaEn(columna, fila);
    if (!c) return false;
    // A cell whose lists are not empty is already recorded; a cell that cannot be recorded would
    // never be emptied, so nothing is linked into it.
    if (c->ListasVacias() && !AddCeldaUsada(columna, fila)) return false;
    void* m = nodos_.Alloc(int32_t(sizeof(NodoRejilla)));
    if (!m) return false;
    NodoRejilla* n = new (m) NodoRejilla;
    NodoRejilla& cabeza = c->*lista;
    n->entrada = entrada;
    n->siguiente = cabeza.siguiente;
    cabeza.siguiente = n;
    return true;
}

bool RejillaBichos::AddBicho(Bicho* b) {
    if (!b) return false;
    int32_t columna = 0, fila = 0;
    GetCeldaAcotada(b->pos[0], b->pos[1], columna, fila);
    CeldaBichos* c = GetCeldaEn(columna, fila);
    if (!c) return false;
    if (b->bando == BANDO_ALIADO) c->hayAliado = 1, hayAliado_ = true;
    const bool listado = Enlaza(columna, fila, &CeldaBichos::bichos, b);
    if (listado && b->volumen) {
        const float r = std::fabs(b->volumen->GetRadio());
        // A radius that is not a number makes the reach infinite, and fmax keeps it so until Vacia
        // or Limpia. Callers that widen a search by this reach then miss no one.
        alcanceMax_ = r == r ? std::fmax(alcanceMax_, r) : HUGE_VALF;
    }
    contadores[0]++;
    return listado;
}

void RejillaBichos::AddEnte(Dummy* d) {
    if (!d) return;
    int32_t columna = 0, fila = 0;
    GetCeldaAcotada(d->pos[0], d->pos[1], columna, fila);
    if (!GetCeldaEn(columna, fila)) return;
    Enlaza(columna, fila, &CeldaBichos::entes, d);
    contadores[1]++;
}

bool RejillaBichos::QuitaEnte(const Dummy* d, int32_t columna, int32_t fila) {
    CeldaBichos* c = d ? GetCeldaEn(columna, fila) : nullptr;
    if (!c) return false;
    // The node goes back to the store when the store is rewound; the cell stays recorded.
    for (NodoRejilla* n = &c->entes; n->siguiente != &c->entes; n = n->siguiente) {
        // The loop stands on the node before the candidate, so unlinking is one assignment and the
        // head needs no special case.
        if (n->siguiente->entrada != d) continue;
        n->siguiente = n->siguiente->siguiente;
        contadores[1]--;
        return true;
    }
    return false;
}

namespace {

// Half the size of a character's ground shape; negative without a volume.
float MitadVolumen(Bicho* b) {
    VolColision* v = b->volumen;
    if (!v) return -1;
    if (v->GetTipo() == VolColision::kCilindro) return static_cast<ColisionCilindro*>(v)->radio;
    return v->GetRadio();
}

// Walks the cells of the square of half size a around the character, inside the grid.
template <class F> void RecorreCeldasVolumen(RejillaBichos& r, Bicho* b, float a, F f) {
    int32_t c0 = 0, f0 = 0, c1 = 0, f1 = 0;
    // GetCelda is used without clamping the point, so a volume wholly off the grid yields an empty
    // range and not the border cells. Around offset 100 with a = 40, offsets 60 to 140 cover
    // columns 0 to 2.
    r.GetCelda(b->pos[0] - a, b->pos[1] - a, c0, f0);
    r.GetCelda(b->pos[0] + a, b->pos[1] + a, c1, f1);
    c0 = std::max(c0, 0), f0 = std::max(f0, 0);
    c1 = std::min(c1, r.GetColumnas() - 1), f1 = std::min(f1, r.GetFilas() - 1);
    for (int32_t fila = f0; fila <= f1; fila++)
        for (int32_t columna = c0; columna <= c1; columna++)
            if (CeldaBichos* c = r.GetCeldaEn(columna, fila)) f(*c);
}

bool AddArray(std::unique_ptr<ArrayBichos>& a, Bicho* b) {
    // Arrays are created on the first entry, so cells that never hold such a character carry just
    // a null pointer.
    if (!a) a.reset(new (std::nothrow) ArrayBichos);
    return a && a->Add(b);
}

} // namespace

void RejillaObstaculos::AddBicho(RejillaBichos& r, Bicho* b) {
    if (!b) return;
    float a = MitadVolumen(b);
    if (a < 0) return;
    bool alguna = false;
    RecorreCeldasVolumen(r, b, a, [&](CeldaBichos& c) { alguna |= AddArray(c.obstaculos, b); });
    // The counter rises once per character, however many cells took it.
    if (alguna) r.contadores[2]++;
}

// Recomputes the covered cells from the current position and size, so call it before either
// changes; otherwise cells covered earlier keep the pointer.
void RejillaObstaculos::QuitaBicho(RejillaBichos& r, Bicho* b) {
    if (!b) return;
    float a = MitadVolumen(b);
    if (a < 0) return;
    bool alguna = false;
    RecorreCeldasVolumen(r, b, a, [&](CeldaBichos& c) {
        if (c.obstaculos && c.obstaculos->Quita(b) > 0) alguna = true;
    });
    if (alguna) r.contadores[2]--;
}

void RejillaObjetos::AddBicho(RejillaBichos& r, Bicho* b) {
    if (!b || !b->volumen) return;
    int32_t columna = 0, fila = 0;
    r.GetCeldaAcotada(b->pos[0], b->pos[1], columna, fila);
    CeldaBichos* c = r.GetCeldaEn(columna, fila);
    if (c && AddArray(c->objetos, b)) r.contadores[3]++;
}

// The cell comes from the current position, so a character has to be removed before it moves to
// another cell.
void RejillaObjetos::QuitaBicho(RejillaBichos& r, Bicho* b) {
    if (!b || !b->volumen) return;
    int32_t columna = 0, fila = 0;
    r.GetCeldaAcotada(b->pos[0], b->pos[1], columna, fila);
    CeldaBichos* c = r.GetCeldaEn(columna, fila);
    if (c && c->objetos && c->objetos->Quita(b) > 0) r.contadores[3]--;
}
