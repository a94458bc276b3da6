// Mask lists, depth masks and background buffers.
#include "EngineGrafico/GEElementoGraficoBuffer.h"

#include "EngineGrafico/GEBufferFondo.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "LibreriaGrafica/GEBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {
// Rectangles that merely touch do not overlap: one from 0 to 10 and one starting at 10 give false.
// The sums are 64-bit so that an edge near the int limit cannot wrap.
bool Solapan(const GERectangulo& a, const GERectangulo& b) {
    return int64_t(a.x) < int64_t(b.x) + b.ancho && int64_t(b.x) < int64_t(a.x) + a.ancho &&
           int64_t(a.y) < int64_t(b.y) + b.alto && int64_t(b.y) < int64_t(a.y) + a.alto;
}
// The far corner is exclusive, and swapped corners give size 0: x0 5 with x1 3 has width 0, not
// -2.
GERectangulo RectDe(const GERectElemento& r) {
    return GERectangulo{r.x0, r.y0, int32_t(std::max<int64_t>(int64_t(r.x1) - r.x0, 0)),
                        int32_t(std::max<int64_t>(int64_t(r.y1) - r.y0, 0))};
}
} // namespace

// ---- mask list ----

int GEElementoGraficoBuffer::InitLista(int32_t capacidad) {
    // Not Init(): a derived Libera would release more than the list.
    inicializado = true;
    nivelResolucion = 0;
    // clear keeps the storage, so a reused crop normally fills up again without allocating.
    mascaras.clear();
    mascaras.reserve(size_t(std::max(capacidad, 0)));
    return 0;
}

void GEElementoGraficoBuffer::Libera() {
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<GEMascaraGraficaDelta*>().swap(mascaras);
    std::vector<uint8_t>().swap(filaCompleta_);
    delete recorteLibre_;
    recorteLibre_ = nullptr;
    GEElementoGrafico::Libera();
}

int GEElementoGraficoBuffer::AddMascara(GEMascaraGraficaDelta* m) {
    // The list stores the bare pointer and never deletes a mask, so each mask must stay alive for
    // as long as it is listed.
    if (!m || !m->activa || !m->IsCreada()) return 2;
    try {
        mascaras.push_back(m);
    } catch (const std::bad_alloc&) {
        return 2;
    }
    return 0;
}

int GEElementoGraficoBuffer::Prepara(const GERectangulo& rect) {
    // The position in the list is the slot that Llena later passes to the same mask. Adding at the
    // end is fine, but reordering between Prepara and a read would mix up the slots. A failure
    // leaves the masks after it unprepared.
    for (size_t k = 0; k < mascaras.size(); k++) {
        int r = mascaras[k]->Prepara(int(k), rect);
        if (r != 0) return r;
    }
    return 0;
}

void GEElementoGraficoBuffer::Llena(int32_t fila, int32_t x, int32_t n, uint8_t* buffer) {
    if (mascaras.empty()) {
        // The pattern counts from the start of the span, not from column x.
        for (int32_t i = 0; i < n; i++) buffer[i] = uint8_t(i & 1);
        return;
    }
    // The first mask has to write every byte of the span, because the buffer arrives with unknown
    // contents and the others only merge into it.
    mascaras[0]->LlenaFila(0, fila, x, n, buffer);
    for (size_t k = 1; k < mascaras.size(); k++) mascaras[k]->MezclaFila(int(k), fila, x, n, buffer);
}

int GEElementoGraficoBuffer::LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, int32_t nivel) {
    if (n <= 0) return 0;
    // Steps of halving between the requested level and the list's own. Zero, negative or more than
    // 12 steps are read without reduction.
    int32_t d = nivel - nivelResolucion;
    if (d <= 0 || d > 12) {
        Llena(fila, x, n, buffer);
        return 0;
    }
    // Full-resolution rows, every (1 << d)-th byte kept.
    int64_t total = int64_t(n) << d;
    // Caps the temporary row at 16 MiB. With n 100 and d 2, 400 bytes are read from row fila * 4
    // and column x * 4, and bytes 0, 4, 8 and so on are kept.
    if (total > (int64_t(1) << 24)) return 1;
    filaCompleta_.resize(size_t(total));
    Llena(fila << d, x << d, int32_t(total), filaCompleta_.data());
    for (int32_t i = 0; i < n; i++) buffer[i] = filaCompleta_[size_t(i) << d];
    return 0;
}

int GEElementoGraficoBuffer::LeeFilaEscalada(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, float) {
    if (n > 0) Llena(fila, x, n, buffer);
    return 0;
}

bool GEElementoGraficoBuffer::FilasEnSitio(int32_t fila, int32_t x, int32_t n, int32_t nivel, GEFilasMascara& filas) {
    // False sends the caller to LeeFila; plane rows exist only at full resolution and with at
    // least one mask.
    if (nivel > nivelResolucion || mascaras.empty()) return false;
    filas = GEFilasMascara{};
    // Rows every mask answers alike for, and those a mask that must be read asks for.
    int32_t cuantas = INT32_MAX, aparte = 0;
    for (const GEMascaraGraficaDelta* m : mascaras) {
        const uint8_t* bytes = nullptr;
        int64_t paso = 0;
        int32_t desde = 0, hasta = 0, k = 0;
        const int r = m->FilasPlano(fila, x, n, bytes, paso, desde, hasta, k);
        // The answer holds only for as many rows as the most limited mask allows: 8, 5 and 12 give
        // 5.
        cuantas = std::min(cuantas, k);
        if (r < 0) {
            aparte = std::max(aparte, k);
        } else if (r > 0 && filas.fuentes == GEFilasMascara::kMaxFuentes) {
            // No source slot is left for this mask, so at least this one row has to be merged
            // through LeeFila.
            aparte = std::max(aparte, 1);
        } else if (r > 0) {
            filas.bytes[filas.fuentes] = bytes;
            filas.paso[filas.fuentes] = paso;
            filas.desde[filas.fuentes] = desde;
            filas.hasta[filas.fuentes++] = hasta;
        }
    }
    // A single mask that needs reading spoils the direct path for those rows, so the sources
    // gathered so far are discarded and just the row count is reported.
    if (aparte > 0) {
        filas.fuentes = 0;
        filas.aparte = aparte;
    } else {
        filas.filas = cuantas;
    }
    return true;
}

GEElementoGrafico* GEElementoGraficoBuffer::CreaRecorte(const GERectElemento& r, int32_t) {
    // Takes the parked crop, if there is one, and clears the member so that the same element
    // cannot be handed out twice.
    GEElementoGraficoBuffer* e = recorteLibre_;
    recorteLibre_ = nullptr;
    if (!e) e = new (std::nothrow) GEElementoGraficoBuffer();
    if (!e) return nullptr;
    e->InitLista(0);
    GERectangulo rect = RectDe(r);
    // The crop points at the same mask objects as this list and does not copy them.
    for (GEMascaraGraficaDelta* m : mascaras)
        if (m->activa && Solapan(m->rect, rect)) e->AddMascara(m);
    e->Prepara(rect);
    return e;
}

void GEElementoGraficoBuffer::LiberaRecorte(GEElementoGrafico* recorte) {
    // Accepts only what CreaRecorte of this class returned, as the cast is unchecked.
    auto* e = static_cast<GEElementoGraficoBuffer*>(recorte);
    if (!e) return;
    // Drops the mask pointers at once, so a parked crop does not keep any that may die before its
    // next use.
    e->Vacia();
    // One region is kept for the next object; others go.
    if (!recorteLibre_) {
        recorteLibre_ = e;
    } else {
        delete e;
    }
}

// ---- depth mask ----

int GEMascaraProfundidad::Prepara(const GERectangulo& r) {
    // Moves the rectangle into depth image coordinates: with origenX 100, an x of 120 becomes 20.
    rect = GERectangulo{int32_t(int64_t(r.x) - origenX), int32_t(int64_t(r.y) - origenY), r.ancho, r.alto};
    return 0;
}

uint8_t GEMascaraProfundidad::Valor(int32_t filaImagen, int32_t columna, int32_t fila) const {
    // Pixels outside the depth image count as not hidden.
    if (!profundidad || !profundidad->datos || filaImagen < 0 || filaImagen >= profundidad->alto || columna < 0 ||
        columna >= profundidad->ancho)
        return 0;
    uint16_t palabra = 0;
    std::memcpy(&palabra, profundidad->GetDatosFila(filaImagen) + 2 * size_t(columna), 2);
    // Both branches lower the threshold inside the rectangle when the slopes are positive, so the
    // scenery must be nearer by more the further the row lies from its reference row. With base
    // 1000, height 40, filaCorte 30 and slopes 2 (above) and 3 (below), row 10 compares against
    // 940 and row 35 against 985. Smaller words are nearer, and an equal one does not hide.
    float m = fila < filaCorte ? pendienteArriba * float(fila - rect.alto) : -float(fila - filaCorte) * pendienteAbajo;
    return float(palabra) < float(base) + m ? 2 : 0;
}

int GEMascaraProfundidad::LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, int32_t nivel) {
    int32_t paso = 1 << std::clamp(nivel, 0, 12);
    // The image row is used for the depth lookup, while Valor also gets the plain row, since the
    // break row and slopes are counted from the top of the rectangle.
    int64_t filaImagen = int64_t(fila) + rect.y;
    for (int32_t i = 0; i < n; i++) {
        int64_t c = int64_t(rect.x) + x + int64_t(i) * paso;
        buffer[i] = filaImagen < INT32_MIN || filaImagen > INT32_MAX || c > INT32_MAX
                        ? 0
                        : Valor(int32_t(filaImagen), int32_t(c), fila);
    }
    return 0;
}

int GEMascaraProfundidad::LeeFilaEscalada(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, float factor) {
    // Column step in 16.16 fixed point: a factor of 0.5 gives 32768, which reads columns 0, 0, 1,
    // 1 and so on.
    int64_t paso = int64_t(double(factor) * 65536.0);
    int64_t filaImagen = int64_t(fila) + rect.y;
    int64_t pos = (int64_t(rect.x) + x) * 65536;
    for (int32_t i = 0; i < n; i++, pos += paso) {
        // The shift rounds down, so a position of -0.5 falls in column -1 and yields 0 instead of
        // repeating column 0.
        int64_t c = pos >> 16;
        buffer[i] = filaImagen < INT32_MIN || filaImagen > INT32_MAX || c < INT32_MIN || c > INT32_MAX
                        ? 0
                        : Valor(int32_t(filaImagen), int32_t(c), fila);
    }
    return 0;
}

GEElementoGrafico* GEMascaraProfundidad::CreaRecorte(const GERectElemento& r, int32_t) {
    // The copy shares the depth image without owning it, and keeps the base and slopes;
    // LiberaRecorte deletes the copy.
    auto* e = new (std::nothrow) GEMascaraProfundidad(*this);
    if (!e) return nullptr;
    // Adding the origin undoes the shift made by Prepara. The break row can then be moved to the
    // crop's top: with the old top at 200, the new one at 210 and filaCorte 30, it becomes 20, the
    // same image row.
    int64_t arriba = int64_t(rect.y) + origenY;
    e->filaCorte = int32_t(std::clamp<int64_t>(filaCorte - (int64_t(r.y0) - arriba), INT32_MIN, INT32_MAX));
    e->Prepara(RectDe(r));
    return e;
}

int GEMascaraProfundidad::GetValorFila(int32_t fila) { return fila >= filaCorte ? fila - filaCorte : rect.alto - fila; }

// ---- background buffer ----

int GEBufferFondo::Init(const GEProyeccion* p, const GERectangulo& r, bool conTercera, float c, float l, float arriba,
                        float abajo, float z) {
    // Starting from empty means that every early return below leaves no stale buffers behind.
    Libera();
    // Written as a negated comparison so that a NaN zoom is refused too.
    if (!(z > 0.0f) || r.ancho <= 0 || r.alto <= 0) return 1;
    if (p) parametros = *p;
    double x0 = std::floor(double(r.x) * z), y0 = std::floor(double(r.y) * z);
    double w = std::ceil(double(r.ancho) * z), h = std::ceil(double(r.alto) * z);
    // Checked as doubles before the casts, so the conversions to int32_t stay in range.
    if (w > 65536.0 || h > 65536.0 || std::fabs(x0) > 1e9 || std::fabs(y0) > 1e9) return 1;
    rect = GERectangulo{int32_t(x0), int32_t(y0), int32_t(w), int32_t(h)};
    origenX = rect.x;
    origenY = rect.y;
    cerca = c;
    lejos = l;
    zoom = z;
    // A range whose ends round together would divide by zero: one depth unit at least.
    double rango = std::ceil(double(l)) - std::floor(double(c));
    escalaProfundidad = float(double(kMaxProfundidad) / std::max(rango, 1.0));
    // Converts a slope into depth words per row. The sign is dropped, and a slope steeper than the
    // whole depth range counts as none instead of being capped.
    auto Pendiente = [this](float s) {
        float v = std::fabs(s * escalaProfundidad);
        return v > kMaxProfundidad ? 0.0f : v;
    };
    pendienteArriba = Pendiente(arriba);
    pendienteAbajo = Pendiente(abajo);
    color.reset(new (std::nothrow) GEBitmapPlano());
    profundidad.reset(new (std::nothrow) GEBitmapPlano());
    mascara.reset(new (std::nothrow) GEMascaraProfundidad());
    bool ok = color && profundidad && mascara && color->Crea(rect.ancho, rect.alto, 16) == 0 &&
              profundidad->Crea(rect.ancho, rect.alto, 16) == 0;
    if (ok && conTercera) {
        tercera.reset(new (std::nothrow) GEBitmapPlano());
        ok = tercera && tercera->Crea(rect.ancho, rect.alto, 16) == 0;
    }
    if (!ok) {
        Libera();
        return 1;
    }
    // Only the buffers are ready at this point; valido stays false as Libera left it, so Prepara
    // will not answer PREPARA_GUARDADA until it is set.
    listo = 1;
    return 0;
}

// Floats are compared exactly, so the slightest change of view forces a rebuild. A NaN never
// equals itself and therefore also rebuilds.
bool GEBufferFondo::Iguales(const Peticion& a, const Peticion& b) {
    for (int i = 0; i < 9; i++)
        if (!(a.parametros.m[i] == b.parametros.m[i])) return false;
    return a.parametros.ox == b.parametros.ox && a.parametros.oy == b.parametros.oy &&
           a.parametros.oz == b.parametros.oz && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
           a.rect.ancho == b.rect.ancho && a.rect.alto == b.rect.alto && a.tercera == b.tercera && a.cerca == b.cerca &&
           a.lejos == b.lejos && a.arriba == b.arriba && a.abajo == b.abajo && a.zoom == b.zoom && a.firma == b.firma;
}

int GEBufferFondo::Prepara(const GEProyeccion& p, const GERectangulo& r, bool conTercera, float c, float l,
                           float arriba, float abajo, float z, const GEFirmaFondo& firma) {
    Peticion nueva{p, r, conTercera, c, l, arriba, abajo, z, firma};
    if (valido && HayImagen() && (!conTercera || tercera) && Iguales(nueva, peticion_)) return PREPARA_GUARDADA;
    if (Init(&p, r, conTercera, c, l, arriba, abajo, z) != 0) return PREPARA_ERROR;
    // Stored only after Init succeeds; after a failure valido is false, so the old request cannot
    // match.
    peticion_ = nueva;
    return PREPARA_NUEVA;
}

// Also destroys the mask that GetMascara handed out, so no such pointer may be used after this or
// after a rebuild by Prepara.
void GEBufferFondo::Libera() {
    color.reset();
    profundidad.reset();
    tercera.reset();
    mascara.reset();
    listo = 0;
    valido = false;
}

int32_t GEBufferFondo::PalabraProfundidad(float d) const {
    // The far limit, anything beyond it and NaN share one fixed word.
    if (!(d < lejos)) return 65500;
    double v = double(d - cerca) * escalaProfundidad;
    // Clamped before the cast because converting an out-of-range double is undefined. A point
    // nearer than cerca gives a negative word, which is kept.
    return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

GEMascaraProfundidad* GEBufferFondo::GetMascara(const GERectangulo& r, int32_t filaCorte, int32_t prof) {
    if (!listo || !mascara || !profundidad) return nullptr;
    // There is one mask per buffer and it stays owned here: each call overwrites the answer of the
    // one before.
    GEMascaraProfundidad& m = *mascara;
    m.Init();
    m.profundidad = profundidad.get();
    m.origenX = origenX;
    m.origenY = origenY;
    m.base = prof;
    m.zoom = zoom;
    m.zoomInverso = 1.0f / zoom;
    m.filaCorte = filaCorte;
    m.pendienteArriba = pendienteArriba;
    m.pendienteAbajo = pendienteAbajo;
    m.escalaProfundidad = escalaProfundidad;
    m.cerca = cerca;
    // Has to come after the origin is set, since Prepara subtracts it from the rectangle.
    if (m.Prepara(r) != 0) return nullptr;
    return &m;
}
