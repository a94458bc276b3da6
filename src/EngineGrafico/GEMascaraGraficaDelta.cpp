// Delta masks: plain rows, 8-row bands in span or cell form (span bands decoded once and kept),
// the conversion to bands and the groups of one scene object.
#include "EngineGrafico/GEMascaraGraficaDelta.h"

#include "utils/LectorBytes.h"
#include "utils/Memoria.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

// Value of a run by its position in the row, repeating every four: open, edge, covered, edge.
constexpr uint8_t kValorRun[4] = {0, 1, 2, 1};
constexpr int32_t kRegistrosBanda = 64; // decoded records of a band: 8 rows of 8

// A span while its band is decoded, with the deltas that move it from row to row.
struct RegistroSpan {
    uint8_t bordeInicio = 0, bordeFin = 0;
    int32_t inicio = 0, fin = 0, deltaInicio = 0, deltaFin = 0;
};

using SpanFila = GEMascaraDeltaRLE::SpanFila;

int32_t Limita(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Decodes the span form of a band of filas rows. salida, when given, receives 8 records a row
// (header then spans). False when the data runs out or breaks the row's or the mask's limits.
bool DecodificaSpans(const uint8_t* p, uint32_t restante, int32_t filas, int32_t ancho, SpanFila* salida) {
    LectorBytes r(p, restante);
    uint8_t cabecera = 0;
    // Bit 0 does two jobs: it marks the span form and says that row 0 has a descriptor, which it
    // needs because no spans exist yet.
    if (!r.LeeUint8(cabecera) || !(cabecera & 1)) return false;
    RegistroSpan s[GEMascaraDeltaRLE::kMaxSpans];
    int32_t n = 0;
    for (int32_t f = 0; f < filas; f++) {
        // Every span first moves by its deltas; a descriptor for the row then corrects the result.
        // Rows whose header bit is clear follow from the deltas alone.
        for (int32_t i = 0; i < n; i++) {
            s[i].inicio += s[i].deltaInicio;
            s[i].fin += s[i].deltaFin;
        }
        if (cabecera & (1u << f)) {
            uint8_t d = 0;
            if (!r.LeeUint8(d)) return false;
            uint32_t bits;
            // An odd descriptor sets the number of spans and gives an entry for each: 5 means 2
            // spans, with bits = 3. Spans that already existed keep their state, so a short entry
            // can still adjust them; new ones start from zero.
            if (d & 1) {
                if ((d >> 1) > GEMascaraDeltaRLE::kMaxSpans) return false;
                for (int32_t i = n; i < int32_t(d >> 1); i++) s[i] = RegistroSpan{};
                n = d >> 1;
                bits = (1u << n) - 1;
            } else {
                // An even descriptor keeps the number of spans, and its upper bits pick those to
                // update: 4 gives bits = 2, which is span 1 only.
                bits = uint32_t(d) >> 1;
                if (bits >> n) return false; // an update of a span the row does not have
            }
            for (int32_t i = 0; i < n; i++) {
                if (!(bits & (1u << i))) continue;
                uint8_t b = 0;
                if (!r.LeeUint8(b)) return false;
                s[i].bordeFin = (b >> 2) & 1;
                s[i].bordeInicio = (b >> 3) & 1;
                // Bit 0 marks a long entry of four bytes, low byte first. It replaces the span's
                // positions for this row and sets the deltas, stored with 7 added, that act from
                // the next row on.
                if (b & 1) {
                    uint8_t resto[3];
                    if (!r.LeeBytes(resto, 3)) return false;
                    uint32_t v = b | uint32_t(resto[0]) << 8 | uint32_t(resto[1]) << 16 | uint32_t(resto[2]) << 24;
                    s[i].deltaFin = int32_t((v >> 4) & 15) - 7;
                    s[i].deltaInicio = int32_t((v >> 8) & 15) - 7;
                    s[i].fin = int32_t((v >> 12) & 1023);
                    s[i].inicio = int32_t((v >> 22) & 1023);
                    // Only positions read from the data are checked here. Deltas may later carry a
                    // span past the mask's sides, and EscribeSpans cuts it to the pixels asked
                    // for.
                    if (s[i].fin > ancho || s[i].inicio > ancho) return false;
                } else {
                    // A short entry leaves the positions alone and changes the deltas by the
                    // stored value minus 1, so a field of 1 means no change.
                    s[i].deltaFin += int32_t((b >> 4) & 3) - 1;
                    s[i].deltaInicio += int32_t((b >> 6) & 3) - 1;
                }
            }
        }
        if (salida) {
            // Each row owns 8 records whatever its number of spans, so a row is found by f * 8.
            // The first record carries the count in inicio.
            SpanFila* fila = salida + f * 8;
            fila[0] = SpanFila{};
            fila[0].inicio = n;
            for (int32_t i = 0; i < n; i++)
                fila[1 + i] = SpanFila{s[i].inicio, s[i].fin, s[i].bordeInicio, s[i].bordeFin};
        }
    }
    return true;
}

// Two bits per cell, plus slot 0 in front, which belongs to no cell. A width of 20 has 3 cells and
// needs 4 slots, one byte; a width of 24 gets 2 bytes.
int32_t BytesCodigos(int32_t ancho) { return ((ancho / 8 + 1) / 4) + 1; }
int32_t Codigo(const uint8_t* codigos, int32_t celda) {
    // The cell's slot is one higher than its number: cell 3 uses slot 4, the lowest two bits of
    // byte 1.
    int32_t k = celda + 1;
    return (codigos[k >> 2] >> (2 * (k & 3))) & 3;
}

// Writes the spans of a decoded row for buffer pixels [0, cuenta) starting at mask column columna.
void EscribeSpans(const SpanFila* fila, int32_t columna, int32_t cuenta, uint8_t* d, bool mezcla) {
    int32_t n = fila[0].inicio;
    for (int32_t i = 0; i < n; i++) {
        const SpanFila& s = fila[1 + i];
        int64_t a = int64_t(s.inicio) - columna, b = int64_t(s.fin) - columna;
        if (b <= 0 || a >= cuenta || a >= b) continue;
        // Edge pixels are left out of the covered middle and written apart. A span 10 to 15 with
        // both edges, seen from column 12, gives a = -2 and b = 3: pixels 0 and 1 become 2, pixel
        // 2 becomes 1 and the first edge falls outside.
        int64_t medioA = a + (s.bordeInicio ? 1 : 0), medioB = b - (s.bordeFin ? 1 : 0);
        for (int64_t k = std::max<int64_t>(medioA, 0); k < std::min<int64_t>(medioB, cuenta); k++) d[k] = 2;
        if (s.bordeInicio && a >= 0) d[a] = mezcla && d[a] != 0 ? d[a] : 1;
        // When the span is one pixel wide and its start edge has just been written, the end edge
        // is the same pixel and is skipped.
        if (s.bordeFin && b - 1 < cuenta && b - 1 >= 0 && (b - 1 != a || !s.bordeInicio))
            d[b - 1] = mezcla && d[b - 1] != 0 ? d[b - 1] : 1;
    }
}

} // namespace

// ---- base ----

int GEMascaraGraficaDelta::Prepara(int, const GERectangulo& c) {
    // Intersects the mask with the area c. The vis values are measured from c, the salto values
    // from the mask's own corner. A mask at x = 10, 20 wide, in an area starting at 15 and wide
    // enough gives visX = 0, saltoX = 5 and visAncho = 15.
    int64_t x0 = std::max<int64_t>(rect.x, c.x), y0 = std::max<int64_t>(rect.y, c.y);
    int64_t x1 = std::min<int64_t>(int64_t(rect.x) + rect.ancho, int64_t(c.x) + c.ancho);
    int64_t y1 = std::min<int64_t>(int64_t(rect.y) + rect.alto, int64_t(c.y) + c.alto);
    if (x1 <= x0 || y1 <= y0) {
        // With no overlap the zero sizes make ClipFila and FilasPlano report nothing for any row.
        visX = visY = visAncho = visAlto = saltoX = saltoY = 0;
        return 0;
    }
    visX = Limita(x0 - c.x);
    visY = Limita(y0 - c.y);
    visAncho = Limita(x1 - x0);
    visAlto = Limita(y1 - y0);
    saltoX = Limita(x0 - rect.x);
    saltoY = Limita(y0 - rect.y);
    return 0;
}

// Turns a row span given in the prepared area's coordinates into a mask row and column plus the
// offset i0 in the caller's buffer. With visX = 5, visAncho = 10 and saltoX = 0, a span x = 2, n =
// 8 gives i0 = 3, columna = 0 and cuenta = 5. The outputs are set only when it returns true.
bool GEMascaraGraficaDelta::ClipFila(int32_t fila, int32_t x, int32_t n, int32_t& filaMascara, int32_t& i0,
                                     int32_t& columna, int32_t& cuenta) const {
    if (!creada || n <= 0 || visAncho <= 0 || visAlto <= 0) return false;
    if (fila < visY || int64_t(fila) >= int64_t(visY) + visAlto) return false;
    int64_t a = std::max<int64_t>(x, visX), b = std::min<int64_t>(int64_t(x) + n, int64_t(visX) + visAncho);
    if (a >= b) return false;
    filaMascara = fila - visY + saltoY;
    i0 = int32_t(a - x);
    columna = int32_t(a - visX + saltoX);
    cuenta = int32_t(b - a);
    return true;
}

// Lets a caller read several rows straight from the plane. It returns 1 with a pointer and step, 0
// when the mask has nothing there, and -1 when there is no plane and the rows must be asked for
// one by one. filas tells for how many rows the answer holds.
int GEMascaraGraficaDelta::FilasPlano(int32_t fila, int32_t x, int32_t n, const uint8_t*& bytes, int64_t& paso,
                                      int32_t& desde, int32_t& hasta, int32_t& filas) const {
    filas = INT32_MAX;
    const int64_t fin = int64_t(x) + n, finVis = int64_t(visX) + visAncho, finFilas = int64_t(visY) + visAlto;
    // Rows or columns outside the visible part: none of them, to the part's first row at most.
    if (!creada || n <= 0 || visAncho <= 0 || visAlto <= 0 || fin <= visX || x >= finVis || fila >= finFilas) return 0;
    if (fila < visY) {
        // The span lies above the visible part, so the answer is good only until its first row,
        // where the caller has to ask again.
        filas = visY - fila;
        return 0;
    }
    filas = int32_t(finFilas - fila);
    if (!plano_) return -1;
    // The pixels the visible part holds; the rest of the span is 0 for this mask.
    const int64_t a = std::max<int64_t>(x, visX), b = std::min(fin, finVis);
    desde = int32_t(a - x);
    hasta = int32_t(b - x);
    paso = int64_t(pasoPlano_);
    bytes = plano_.get() + size_t(int64_t(fila) - visY + saltoY) * pasoPlano_ + size_t(a - visX + saltoX);
    return 1;
}

size_t GEMascaraGraficaDelta::PasoPlano() const {
    const size_t ancho = size_t(std::max(rect.ancho, 0));
    // Narrow planes are packed without padding. From 256 on, the width is rounded up to a multiple
    // of 64 and 64 more are added: 300 gives 320 + 64 = 384.
    return ancho < 256 ? ancho : (ancho + 63) / 64 * 64 + 64;
}

std::unique_ptr<uint8_t[]> GEMascaraGraficaDelta::NuevoPlano(size_t& paso) {
    // The old plane goes first, so if the new one cannot be had the mask falls back to decoding
    // its rows. The new one is zeroed, which callers rely on for pixels they do not write.
    plano_.reset();
    if (!creada || rect.ancho <= 0 || rect.alto <= 0 || int64_t(rect.ancho) * rect.alto > kMaxPlano) return nullptr;
    paso = PasoPlano();
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[paso * size_t(rect.alto)]());
}

// False means that no plane exists and the caller must decode the row itself. True means the
// buffer is finished, even when nothing of the mask is visible there.
bool GEMascaraGraficaDelta::FilaPlano(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, bool mezcla) const {
    if (!plano_) return false;
    if (n <= 0) return true;
    int32_t f, i0, columna, cuenta;
    if (!ClipFila(fila, x, n, f, i0, columna, cuenta)) {
        if (!mezcla) std::memset(buffer, 0, size_t(n));
        return true;
    }
    const uint8_t* s = plano_.get() + size_t(f) * pasoPlano_ + size_t(columna);
    uint8_t* d = buffer + i0;
    if (!mezcla) {
        // Filling must set all n pixels: zeros before the visible part, the copy, then zeros after
        // it.
        std::memset(buffer, 0, size_t(i0));
        std::memcpy(d, s, size_t(cuenta));
        std::memset(d + cuenta, 0, size_t(n - i0 - cuenta));
        return true;
    }
    // Covered pixels become 2, edges raise 0 to 1, open ones leave the buffer.
    for (int32_t k = 0; k < cuenta; k++) d[k] = s[k] == 2 ? uint8_t(2) : std::max(d[k], s[k]);
    return true;
}

// ---- plain form ----

int GEMascaraDelta::Crea(const GERectangulo& r, uint32_t tamanoRuns) {
    Libera();
    if (r.ancho < 0 || r.alto < 0) return 1;
    // A table of one 4-byte offset per row comes before the runs. The total is added in 64 bits so
    // that the limit check sees the true size.
    uint64_t bytes = 4 * uint64_t(r.alto) + tamanoRuns;
    if (bytes > UINT32_MAX) return 1;
    datos = static_cast<uint8_t*>(AllocMemoria(bytes ? size_t(bytes) : 1));
    if (!datos) return 1;
    std::memset(datos, 0, size_t(bytes));
    rect = r;
    tamano = uint32_t(bytes);
    creada = activa = 1;
    return 0;
}

int GEMascaraDelta::CreaPrueba(const GERectangulo& r) {
    if (r.alto < 0 || r.ancho < 0 || Crea(r, 6) != 0) return 1;
    // Each step is a quarter of the width, held to 255 because a run length is one byte. A width
    // of 100 gives 25 open pixels, 25 covered, 25 open and 25 edge; the zero runs only keep the
    // cycle of values in step.
    uint8_t w = uint8_t(std::min(r.ancho / 4, 255));
    uint8_t* runs = datos + 4 * size_t(r.alto);
    const uint8_t fila[6] = {w, 0, w, 0, w, w};
    std::memcpy(runs, fila, 6);
    // Every row shares the same runs: all offsets 0.
    return 0;
}

void GEMascaraDelta::Libera() {
    plano_.reset();
    FreeMemoria(datos);
    datos = nullptr;
    tamano = 0;
    creada = 0;
    rect = GERectangulo{};
}

bool GEMascaraDelta::Runs(int32_t f, const uint8_t*& inicio, const uint8_t*& fin) const {
    if (!datos || f < 0 || f >= rect.alto) return false;
    uint64_t tabla = 4 * uint64_t(rect.alto);
    if (tabla > tamano) return false;
    uint32_t o = 0;
    std::memcpy(&o, datos + 4 * size_t(f), 4);
    // The offset counts from the end of the table and must point at a byte that exists.
    if (o >= tamano - tabla) return false;
    inicio = datos + tabla + o;
    // This is the end of all the data, not of the row: runs carry no end mark, so the walker stops
    // once it has covered the pixels asked for.
    fin = datos + tamano;
    return true;
}

namespace {
// Walks the runs of one row from the clipped start: each run's value and the span of the buffer
// it covers, in order.
template <class F>
void RecorreRuns(const uint8_t* p, const uint8_t* fin, int32_t salto, int32_t falta, uint8_t* d, F&& escribe) {
    // The index advances for skipped and empty runs too, or the values would slip out of step.
    // Runs 3, 1, 4 with salto = 2 and falta = 5 produce 1 pixel of 0, 1 of 1 and 3 of 2.
    for (int32_t i = 0; p < fin && falta > 0; ++p, ++i) {
        int32_t l = *p;
        if (salto >= l) {
            salto -= l;
            continue;
        }
        l = std::min(l - salto, falta);
        salto = 0;
        escribe(d, kValorRun[i & 3], l);
        d += l;
        falta -= l;
    }
}
} // namespace

bool GEMascaraDelta::ConstruyePlano() {
    size_t ancho = 0;
    std::unique_ptr<uint8_t[]> plano = NuevoPlano(ancho);
    if (!plano) return false;
    for (int32_t f = 0; f < rect.alto; f++) {
        const uint8_t *p, *fin;
        // A row without usable runs stays 0 in the plane, the same result LlenaFila gives when it
        // decodes.
        if (!Runs(f, p, fin)) continue;
        RecorreRuns(p, fin, 0, rect.ancho, plano.get() + size_t(f) * ancho,
                    [](uint8_t* d, uint8_t v, int32_t l) { std::memset(d, v, size_t(l)); });
    }
    plano_ = std::move(plano);
    pasoPlano_ = ancho;
    return true;
}

void GEMascaraDelta::LlenaFila(int, int32_t fila, int32_t x, int32_t n, uint8_t* buffer) {
    if (FilaPlano(fila, x, n, buffer, false) || n <= 0) return;
    // The walker writes only the pixels its runs reach, so the whole span is cleared first.
    std::memset(buffer, 0, size_t(n));
    int32_t f, i0, salto, falta;
    const uint8_t *p, *fin;
    if (!ClipFila(fila, x, n, f, i0, salto, falta) || !Runs(f, p, fin)) return;
    RecorreRuns(p, fin, salto, falta, buffer + i0,
                [](uint8_t* d, uint8_t v, int32_t l) { std::memset(d, v, size_t(l)); });
}

int GEMascaraDelta::MezclaFila(int, int32_t fila, int32_t x, int32_t n, uint8_t* buffer) {
    if (FilaPlano(fila, x, n, buffer, true)) return 0;
    int32_t f, i0, salto, falta;
    const uint8_t *p, *fin;
    if (!ClipFila(fila, x, n, f, i0, salto, falta) || !Runs(f, p, fin)) return 0;
    // Merging keeps the stronger value: covered overwrites, an edge only lifts 0 to 1 and open
    // pixels are left as they were.
    RecorreRuns(p, fin, salto, falta, buffer + i0, [](uint8_t* d, uint8_t v, int32_t l) {
        if (v == 2) {
            std::memset(d, 2, size_t(l));
        } else if (v == 1) {
            for (int32_t k = 0; k < l; k++) d[k] = std::max<uint8_t>(d[k], 1);
        }
    });
    return 0;
}

// ---- band form ----

GEMascaraDeltaRLE::GEMascaraDeltaRLE() = default;
GEMascaraDeltaRLE::~GEMascaraDeltaRLE() { GEMascaraDeltaRLE::Libera(); }

int GEMascaraDeltaRLE::Crea(const GERectangulo& r, uint32_t t) {
    Libera();
    if (r.ancho < 0 || r.alto < 0) return 1;
    // The table has alto / 8 + 1 entries. A height of 20 uses all 3, while a height of 16 has 2
    // real bands and a spare entry.
    uint64_t bytes = 4 * (uint64_t(r.alto / 8) + 1) + t;
    if (bytes > UINT32_MAX) return 1;
    auto* d = static_cast<uint8_t*>(AllocMemoria(size_t(bytes)));
    if (!d) return 1;
    std::memset(d, 0, size_t(bytes));
    datos = d;
    tamano = uint32_t(bytes);
    propios = 1;
    rect = r;
    creada = activa = 1;
    return 0;
}

// Uses the caller's bytes without copying them: propios stays 0, so Libera will not free them and
// they must outlive their use here.
int GEMascaraDeltaRLE::SetDatos(const GERectangulo& r, const uint8_t* d, uint32_t t) {
    Libera();
    if (r.ancho < 0 || r.alto < 0 || !d) return 1;
    rect = r;
    datos = d;
    tamano = t;
    // The check needs rect, datos and tamano in place, which is why they are set first. creada is
    // raised only once it passes, so refused data is never drawn.
    if (!ValidaDatos()) {
        datos = nullptr;
        tamano = 0;
        return 1;
    }
    creada = activa = 1;
    return 0;
}

void GEMascaraDeltaRLE::Libera() {
    plano_.reset();
    // Only a block obtained by Crea or taken over in Construye is freed; data bound by SetDatos
    // stays with its owner.
    if (propios) FreeMemoria(const_cast<uint8_t*>(datos));
    datos = nullptr;
    tamano = 0;
    propios = 0;
    creada = 0;
    rect = GERectangulo{};
    LiberaDecodificadas();
}

void GEMascaraDeltaRLE::LiberaDecodificadas() {
    filas_.reset();
    estados_.reset();
    decodificadas_ = 0;
}

const uint8_t* GEMascaraDeltaRLE::Banda(int32_t b, uint32_t& restante) const {
    uint64_t tabla = 4 * uint64_t(NumBandas());
    if (!datos || b < 0 || b >= NumBandas() || tabla > tamano) return nullptr;
    uint32_t o = 0;
    std::memcpy(&o, datos + 4 * size_t(b), 4);
    if (o >= tamano - tabla) return nullptr;
    // Counts the bytes up to the end of all the data, since the table does not hold a band's own
    // length.
    restante = uint32_t(tamano - tabla - o);
    return datos + tabla + o;
}

int GEMascaraDeltaRLE::FormaBanda(int32_t b) const {
    uint32_t resto = 0;
    const uint8_t* p = Banda(b, resto);
    return p ? p[0] : -1;
}

bool GEMascaraDeltaRLE::ValidaDatos() const {
    if (4 * (uint64_t(NumBandas())) > tamano) return false;
    // Counts only bands that hold rows, rounding up, so the spare table entry of a height
    // divisible by 8 is not checked.
    int32_t reales = int32_t((int64_t(rect.alto) + 7) / 8);
    int32_t celdas = int32_t((int64_t(rect.ancho) + 7) / 8);
    int32_t bytesCodigos = BytesCodigos(rect.ancho);
    for (int32_t b = 0; b < reales; b++) {
        uint32_t resto = 0;
        const uint8_t* p = Banda(b, resto);
        if (!p) return false;
        if (p[0] & 1) {
            // The last band may be short: with a height of 20, band 2 has only 4 rows to decode.
            if (!DecodificaSpans(p, resto, std::min(8, rect.alto - 8 * b), rect.ancho, nullptr)) return false;
            continue;
        }
        // Cell form: slot 0 holds 0 (else fill and merge would read different forms).
        if ((p[0] & 3) != 0 || uint32_t(bytesCodigos) > resto) return false;
        uint64_t literales = 0;
        for (int32_t c = 0; c < celdas; c++) literales += Codigo(p, c) == 3;
        // Each cell of code 3 has 16 bytes after the codes: 8 rows of 8 pixels at two bits each.
        // All of them must fit in what is left.
        if (uint64_t(bytesCodigos) + 16 * literales > resto) return false;
    }
    return true;
}

const SpanFila* GEMascaraDeltaRLE::FilasBanda(int32_t b, const uint8_t* p, uint32_t restante) {
    const int32_t bandas = NumBandas();
    if (b < 0 || b >= bandas) return nullptr;
    // The storage for all bands is made on the first span band asked for. If either array fails
    // both are dropped, and a later call tries again.
    if (!filas_) {
        filas_.reset(new (std::nothrow) SpanFila[size_t(bandas) * kRegistrosBanda]);
        estados_.reset(new (std::nothrow) uint8_t[size_t(bandas)]());
        if (!filas_ || !estados_) {
            LiberaDecodificadas();
            return nullptr;
        }
    }
    SpanFila* filas = filas_.get() + size_t(b) * kRegistrosBanda;
    uint8_t& estado = estados_[size_t(b)];
    // State 0 is not tried yet, 1 is decoded and 2 is failed. Keeping the failure avoids decoding
    // a bad band again for every row.
    if (estado == 0) {
        estado = DecodificaSpans(p, restante, std::min(8, rect.alto - 8 * b), rect.ancho, filas) ? 1 : 2;
        if (estado == 1) decodificadas_++;
    }
    return estado == 1 ? filas : nullptr;
}

void GEMascaraDeltaRLE::Fila(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, bool mezcla) {
    if (FilaPlano(fila, x, n, buffer, mezcla) || n <= 0) return;
    if (!mezcla) std::memset(buffer, 0, size_t(n));
    int32_t f, i0, columna, cuenta;
    if (!ClipFila(fila, x, n, f, i0, columna, cuenta)) return;
    FilaMascara(f, columna, cuenta, buffer + i0, mezcla);
}

bool GEMascaraDeltaRLE::ConstruyePlano() {
    size_t ancho = 0;
    std::unique_ptr<uint8_t[]> plano = NuevoPlano(ancho);
    if (!plano) return false;
    for (int32_t f = 0; f < rect.alto; f++) FilaMascara(f, 0, rect.ancho, plano.get() + size_t(f) * ancho, false);
    // Once the plane exists rows are read from it, so the decoded spans would only hold memory.
    LiberaDecodificadas();
    plano_ = std::move(plano);
    pasoPlano_ = ancho;
    return true;
}

// Works in the mask's own rows and columns, already clipped. When not merging it counts on a
// zeroed buffer, because the span form writes nothing for open pixels.
void GEMascaraDeltaRLE::FilaMascara(int32_t f, int32_t columna, int32_t cuenta, uint8_t* d, bool mezcla) {
    int32_t b = f / 8, r = f % 8;
    uint32_t resto = 0;
    const uint8_t* p = Banda(b, resto);
    if (!p) return;
    if (p[0] & 1) {
        if (const SpanFila* filas = FilasBanda(b, p, resto)) EscribeSpans(filas + r * 8, columna, cuenta, d, mezcla);
        return;
    }
    // Cell form: count the literals of the cells left of the first one asked.
    int32_t celda = columna >> 3;
    const uint8_t* literal = p + BytesCodigos(rect.ancho);
    // Literal blocks follow each other in cell order with no index, so the place of a block is
    // known only by counting the code 3 cells before it.
    for (int32_t k = 0; k < celda; k++)
        if (Codigo(p, k) == 3) literal += 16;
    for (int32_t k = 0; k < cuenta;) {
        // The first and last cells may be used in part: column 13 is pixel 5 of cell 1, which
        // leaves at most 3 pixels before the next cell.
        int32_t col = columna + k, c = col >> 3, dentro = col & 7;
        int32_t l = std::min(8 - dentro, cuenta - k);
        int32_t codigo = Codigo(p, c);
        if (codigo == 3) {
            // Each row of a literal is two bytes, low byte first, with the leftmost pixel in the
            // lowest two bits.
            uint32_t bits = literal[2 * r] | uint32_t(literal[2 * r + 1]) << 8;
            for (int32_t j = 0; j < l; j++) {
                uint8_t v = uint8_t((bits >> (2 * (dentro + j))) & 3);
                d[k + j] = mezcla ? std::max(d[k + j], v) : v;
            }
            // Moves on by the whole block even when only some of its pixels were used, to stay in
            // step with the codes.
            literal += 16;
        } else if (!mezcla) {
            std::memset(d + k, codigo, size_t(l));
        } else if (codigo != 0) {
            for (int32_t j = 0; j < l; j++) d[k + j] = std::max(d[k + j], uint8_t(codigo));
        }
        k += l;
    }
}

void GEMascaraDeltaRLE::LlenaFila(int, int32_t fila, int32_t x, int32_t n, uint8_t* buffer) {
    Fila(fila, x, n, buffer, false);
}

int GEMascaraDeltaRLE::MezclaFila(int, int32_t fila, int32_t x, int32_t n, uint8_t* buffer) {
    if (!creada) return 1;
    Fila(fila, x, n, buffer, true);
    return 0;
}

// ---- building the band form ----

namespace {

struct SpanFuente {
    int32_t inicio = 0, fin = 0;
    uint8_t bordeInicio = 0, bordeFin = 0;
    int32_t deltaInicio = 0, deltaFin = 0;
};

// The spans of one row (at most kMaxSpans + 1 are extracted, so that too many shows).
int32_t ExtraeSpans(const uint8_t* px, int32_t ancho, SpanFuente* s) {
    int32_t n = 0;
    for (int32_t i = 0; i < ancho && n <= GEMascaraDeltaRLE::kMaxSpans;) {
        if (px[i] == 0) {
            i++;
            continue;
        }
        // A span is an optional edge, a covered stretch and an optional edge. The row 0 1 2 2 1 0
        // gives one span from 1 to 5 with both edges, and 1 1 1 gives two, 0 to 2 and 2 to 3.
        SpanFuente& o = s[n++];
        o = SpanFuente{};
        o.inicio = i;
        if (px[i] == 1) {
            o.bordeInicio = 1;
            i++;
        }
        while (i < ancho && px[i] >= 2) i++;
        if (i < ancho && px[i] == 1) {
            o.bordeFin = 1;
            i++;
        }
        o.fin = i;
    }
    return n;
}

bool CabeLarga(const SpanFuente& s) {
    // The limits follow the long entry's fields: a delta is kept in four bits with 7 added, so it
    // can run from -7 to 8.
    return s.inicio >= 0 && s.inicio <= GEMascaraDeltaRLE::kMaxPosicion && s.fin >= 0 &&
           s.fin <= GEMascaraDeltaRLE::kMaxPosicion && s.deltaInicio >= -7 && s.deltaInicio <= 8 && s.deltaFin >= -7 &&
           s.deltaFin <= 8;
}

void EscribeLarga(std::vector<uint8_t>& out, const SpanFuente& s) {
    // Mirrors the long branch of DecodificaSpans; the fields of the two must change together.
    uint32_t v = 1u | uint32_t(s.bordeFin) << 2 | uint32_t(s.bordeInicio) << 3 | uint32_t(s.deltaFin + 7) << 4 |
                 uint32_t(s.deltaInicio + 7) << 8 | uint32_t(s.fin) << 12 | uint32_t(s.inicio) << 22;
    for (int k = 0; k < 4; k++) out.push_back(uint8_t(v >> (8 * k)));
}

// The span form of a band; false when it is not available (too many spans, too wide, positions
// or deltas that do not fit their fields).
bool CodificaSpans(const uint8_t* img, int32_t ancho, int32_t filas, std::vector<uint8_t>& out) {
    out.clear();
    if (ancho > GEMascaraDeltaRLE::kMaxAnchoSpans) return false;
    SpanFuente s[8][GEMascaraDeltaRLE::kMaxSpans + 1];
    int32_t n[8] = {};
    for (int32_t r = 0; r < filas; r++) {
        n[r] = ExtraeSpans(img + size_t(r) * size_t(ancho), ancho, s[r]);
        if (n[r] > 6) return false;
    }
    // Deltas exist only between rows with equal numbers of spans. The last row, and a row before a
    // change of number, keep 0.
    for (int32_t r = 0; r + 1 < filas; r++)
        if (n[r + 1] == n[r])
            for (int32_t i = 0; i < n[r]; i++) {
                s[r][i].deltaInicio = s[r + 1][i].inicio - s[r][i].inicio;
                s[r][i].deltaFin = s[r + 1][i].fin - s[r][i].fin;
            }
    uint8_t cabecera = 0;
    // Holds the place of the header byte, whose bits are known only after all the rows are
    // written.
    out.push_back(0);
    for (int32_t r = 0; r < filas; r++) {
        bool ultima = r == filas - 1;
        // A new number of spans is written as n * 2 + 1, with a long entry for each span. Row 0
        // always comes this way, so header bit 0 is set as the decoder demands.
        if (r == 0 || n[r] != n[r - 1]) {
            cabecera |= uint8_t(1u << r);
            out.push_back(uint8_t(n[r] * 2 + 1));
            for (int32_t i = 0; i < n[r]; i++) {
                if (!CabeLarga(s[r][i])) return false;
                EscribeLarga(out, s[r][i]);
            }
            continue;
        }
        uint8_t desc = 0;
        std::vector<uint8_t> cambios;
        for (int32_t i = 0; i < n[r]; i++) {
            const SpanFuente &a = s[r - 1][i], &c = s[r][i];
            // Nothing follows the last row, so its deltas do not matter and count as unchanged.
            int32_t ci = ultima ? 0 : c.deltaInicio - a.deltaInicio, cf = ultima ? 0 : c.deltaFin - a.deltaFin;
            // The encoder uses short entries only for delta changes of -1, 0 or 1. Larger ones
            // take the long entry, which states the deltas outright.
            bool larga = !ultima && (std::abs(ci) > 1 || std::abs(cf) > 1 || a.deltaInicio < -7 || a.deltaInicio > 7 ||
                                     a.deltaFin < -7 || a.deltaFin > 7);
            bool corta = ci != 0 || cf != 0 || c.bordeInicio != a.bordeInicio || c.bordeFin != a.bordeFin;
            if (larga) {
                if (!CabeLarga(c)) return false;
                EscribeLarga(cambios, c);
            } else if (corta) {
                cambios.push_back(uint8_t(c.bordeFin << 2 | c.bordeInicio << 3 | (cf + 1) << 4 | (ci + 1) << 6));
            } else {
                continue;
            }
            // Span i takes bit i + 1, leaving bit 0 clear to mark an update rather than a new
            // count.
            desc |= uint8_t(1u << (i + 1));
        }
        // A row that needs no correction writes nothing and leaves its header bit clear; the
        // decoder gets it from the deltas.
        if (desc) {
            cabecera |= uint8_t(1u << r);
            out.push_back(desc);
            out.insert(out.end(), cambios.begin(), cambios.end());
        }
    }
    out[0] = cabecera;
    // What decodes must be what was asked for; anything else takes the cell form.
    SpanFila registros[kRegistrosBanda];
    if (!DecodificaSpans(out.data(), uint32_t(out.size()), filas, ancho, registros)) return false;
    std::vector<uint8_t> fila(static_cast<size_t>(ancho));
    for (int32_t r = 0; r < filas; r++) {
        std::fill(fila.begin(), fila.end(), uint8_t(0));
        EscribeSpans(registros + r * 8, 0, ancho, fila.data(), false);
        // Compares pixel by pixel with the source. A source value above 2, for example, comes back
        // from the spans as 2, so its band is left to the cell form.
        if (std::memcmp(fila.data(), img + size_t(r) * size_t(ancho), size_t(ancho)) != 0) return false;
    }
    return true;
}

void CodificaCeldas(const uint8_t* img, int32_t ancho, int32_t filas, std::vector<uint8_t>& out) {
    int32_t bytesCodigos = BytesCodigos(ancho), celdas = (ancho + 7) / 8;
    // Slot 0 is left at 0, so the low two bits of the first byte are clear and the band reads as
    // cell form.
    out.assign(size_t(bytesCodigos), 0);
    for (int32_t c = 0; c < celdas; c++) {
        uint8_t literal[16] = {};
        uint8_t primero = img[size_t(c) * 8];
        bool igual = true;
        for (int32_t r = 0; r < filas; r++)
            for (int32_t k = 0; k < 8 && c * 8 + k < ancho; k++) {
                uint8_t v = img[size_t(r) * size_t(ancho) + size_t(c) * 8 + size_t(k)] & 3;
                // Four pixels go in a byte: pixel 5 of row 2 lands in byte 5, bits 2 and 3. Rows
                // or columns beyond the mask stay 0.
                literal[2 * r + k / 4] |= uint8_t(v << (2 * (k & 3)));
                igual = igual && v == primero;
            }
        // Codes 0 to 2 stand for a cell filled with that value and 3 announces a literal, so a
        // cell full of 3s has to be stored as a literal.
        uint32_t codigo = igual && primero < 3 ? primero : 3;
        out[size_t((c + 1) >> 2)] |= uint8_t(codigo << (2 * ((c + 1) & 3)));
        if (codigo == 3) out.insert(out.end(), literal, literal + 16);
    }
}

} // namespace

bool GEMascaraDeltaRLE::Construye(GEMascaraGraficaDelta& fuente) {
    // The source cannot be this mask, because its data is released further on.
    if (&fuente == this || !fuente.IsCreada()) return false;
    GERectangulo r = fuente.rect;
    if (r.ancho < 0 || r.alto < 0 || int64_t(r.ancho) * r.alto > (int64_t(1) << 26)) return false;
    std::vector<uint8_t> img(size_t(r.ancho) * size_t(r.alto));
    // Preparing with the mask's own rectangle makes all of it visible, so rows and columns start
    // at 0. It also replaces the source's clipping, which must be prepared again before the source
    // is drawn in another area.
    fuente.Prepara(0, r);
    for (int32_t y = 0; y < r.alto; y++) fuente.LlenaFila(0, y, 0, r.ancho, img.data() + size_t(y) * size_t(r.ancho));
    int32_t reales = (r.alto + 7) / 8, nb = r.alto / 8 + 1;
    std::vector<std::vector<uint8_t>> bandas(static_cast<size_t>(reales));
    std::vector<uint8_t> spans, celdas;
    uint64_t total = 0;
    for (int32_t b = 0; b < reales; b++) {
        const uint8_t* p = img.data() + size_t(b) * 8 * size_t(r.ancho);
        int32_t filas = std::min(8, r.alto - 8 * b);
        bool conSpans = CodificaSpans(p, r.ancho, filas, spans);
        CodificaCeldas(p, r.ancho, filas, celdas);
        // The smaller form wins band by band, and the spans win a tie.
        bandas[size_t(b)] = conSpans && spans.size() <= celdas.size() ? spans : celdas;
        total += bandas[size_t(b)].size();
    }
    if (total > UINT32_MAX - 4 * uint64_t(nb)) return false;
    // The memory is obtained through a temporary mask, so a failure up to here leaves this one as
    // it was.
    GEMascaraDeltaRLE nueva;
    if (nueva.Crea(r, uint32_t(total)) != 0) return false;
    Libera();
    // Take over the new mask's data.
    datos = nueva.datos;
    tamano = nueva.tamano;
    propios = 1;
    rect = r;
    creada = activa = 1;
    // Gives up ownership before the release, or the block just taken over would be freed.
    nueva.propios = 0;
    nueva.Libera();
    auto* d = const_cast<uint8_t*>(datos);
    // Offsets count from the end of the table and grow with each band: bands of 10 and 7 bytes
    // start at 0 and 10. A spare last entry keeps the 0 from Crea.
    uint32_t o = 0;
    for (int32_t b = 0; b < reales; b++) {
        std::memcpy(d + 4 * size_t(b), &o, 4);
        std::memcpy(d + 4 * size_t(nb) + o, bandas[size_t(b)].data(), bandas[size_t(b)].size());
        o += uint32_t(bandas[size_t(b)].size());
    }
    return true;
}

// ---- groups ----

int GEConjuntoMascaras::Crea(uint32_t n, uint32_t obj) {
    Libera();
    objeto = obj;
    bandas = 0;
    if (n == 0) return 0;
    planas = new (std::nothrow) GEMascaraDelta[n];
    if (!planas) return 1;
    // Set only after the allocation succeeds, so GetMascara has no valid index on an empty or
    // failed group.
    numMascaras = n;
    return 0;
}

int GEConjuntoMascaras::CreaRLE(uint32_t n, uint32_t obj) {
    Libera();
    objeto = obj;
    bandas = 1;
    if (n == 0) return 0;
    mascaras = new (std::nothrow) GEMascaraDeltaRLE[n];
    if (!mascaras) return 1;
    numMascaras = n;
    return 0;
}

void GEConjuntoMascaras::Libera() {
    // At most one of the two arrays exists, as each creation starts by releasing both; delete[] on
    // the null one does nothing. objeto and bandas keep their values.
    delete[] mascaras;
    mascaras = nullptr;
    delete[] planas;
    planas = nullptr;
    numMascaras = 0;
    rect = GERectangulo{};
}

GEMascaraGraficaDelta* GEConjuntoMascaras::GetMascara(uint32_t i) const {
    if (i >= numMascaras) return nullptr;
    return mascaras ? static_cast<GEMascaraGraficaDelta*>(&mascaras[i]) : planas ? &planas[i] : nullptr;
}

void GEConjuntoMascaras::CalculaRect() {
    bool alguno = false;
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (uint32_t i = 0; i < numMascaras; i++) {
        const GERectangulo& r = GetMascara(i)->rect;
        // Empty masks are skipped, otherwise their position would stretch the union.
        if (r.ancho <= 0 || r.alto <= 0) continue;
        int64_t rx1 = int64_t(r.x) + r.ancho, ry1 = int64_t(r.y) + r.alto;
        if (!alguno) {
            x0 = r.x, y0 = r.y, x1 = rx1, y1 = ry1;
            alguno = true;
            continue;
        }
        x0 = std::min<int64_t>(x0, r.x);
        y0 = std::min<int64_t>(y0, r.y);
        x1 = std::max(x1, rx1);
        y1 = std::max(y1, ry1);
    }
    // Masks at x = 10 with width 5 and x = 20 with width 10 give x = 10 and width 20. The sums are
    // made in 64 bits and limited only here; with no usable mask the rectangle is empty.
    rect = alguno ? GERectangulo{Limita(x0), Limita(y0), Limita(x1 - x0), Limita(y1 - y0)} : GERectangulo{};
}
