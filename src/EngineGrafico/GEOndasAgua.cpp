// Water ripple frames and the ring of a noise.
#include "EngineGrafico/GEOndasAgua.h"

#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Shared by all the noises and not owned here: replacing it deletes nothing. While it is null,
// noises are set up without a ring.
GEOndasAgua* ondasPantalla = nullptr;

// Work-image indexes are 16-bit: the 2W x 2H work image must fit them.
constexpr int64_t kMaxPixelesTrabajo = 65536;

bool HuecoValido(int slot) { return slot >= 0 && slot < NUM_HUECOS_VISTA; }

// Codes one ring row: 0 clear, anything else solid; runs of at most 255.
int32_t CodificaFila(const uint16_t* px, int32_t n, uint8_t* out, int32_t capacidad) {
    // Follows the four-count groups of the run-length format, leaving both edge counts (classes 1
    // and 3) at 0. The row 0, 0, 5, 5, 0 becomes 2, 0, 2, then the two pixels in four bytes, then
    // 0, 1. Coding stops as soon as the row is covered, even in mid-group.
    int32_t pos = 0, x = 0, clase = 0;
    auto pon = [&](uint8_t b) {
        if (pos < capacidad) out[pos] = b;
        // The position advances even when the byte does not fit, so the result is the length
        // needed, not the length stored.
        pos++;
    };
    while (x < n) {
        int32_t k = 0;
        bool solido = clase == 2;
        if (clase == 0 || clase == 2)
            while (x + k < n && k < 255 && ((px[x + k] != 0) == solido)) k++;
        pon(uint8_t(k));
        if (clase != 0)
            for (int32_t i = 0; i < k; i++) {
                pon(uint8_t(px[x + i] & 0xFF));
                pon(uint8_t(px[x + i] >> 8));
            }
        x += k;
        clase = (clase + 1) & 3;
    }
    return pos;
}

} // namespace

void SetOndasAgua(GEOndasAgua* o) { ondasPantalla = o; }
GEOndasAgua* GetOndasAgua() { return ondasPantalla; }

GEOndasAgua::GEOndasAgua() = default;
GEOndasAgua::~GEOndasAgua() { Libera(); }

int32_t GEOndasAgua::TamanoAnillo(int32_t w, int32_t h) {
    // Each coloured pixel between clear ones costs three bytes (a clear count, an empty half
    // count and its two bytes over a solid count shared with the next); long runs add three
    // bytes per 255 pixels; a row ends with at most four counts.
    int64_t fila = 3 * int64_t(w) + 3 * (int64_t(w) / 255 + 1) + 8;
    // Worked in 64 bits so that large sizes cannot wrap before the test; too large a total gives
    // -1, which callers must check. A ring of 100 x 100 needs 311 bytes a row, 31100 in all.
    int64_t t = fila * std::max<int64_t>(h, 0);
    return t > INT32_MAX / 2 ? -1 : int32_t(t);
}

// Takes the size of a quarter ring from the first frame and allocates the tables. They start
// zeroed, so until Carga fills them each lookup ends at work pixel 0, which RenderOnda keeps
// clear. Returns 1 on failure, with nothing left allocated.
int GEOndasAgua::Init() {
    Libera();
    GELibreriaGrafica* lib = GetLibreriaEscena("ONDAS.GRL");
    GEBitmap* base = lib ? lib->GetBitmap("ONDA_00D") : nullptr;
    // A quarter of 128 x 128 is just accepted: its work image has 65536 pixels, and the last
    // index, 65535, still fits 16 bits.
    if (!base || base->ancho <= 0 || base->alto <= 0 ||
        4 * int64_t(base->ancho) * int64_t(base->alto) > kMaxPixelesTrabajo)
        return 1;
    ancho = base->ancho;
    alto = base->alto;
    size_t n = size_t(ancho) * size_t(alto);
    filas.reset(new (std::nothrow) uint16_t[size_t(alto)]);
    bool ok = filas != nullptr;
    for (auto& c : cuadros) ok = ok && (c.reset(new (std::nothrow) uint16_t[n]()), c != nullptr);
    for (auto& c : cuadrantes) ok = ok && (c.reset(new (std::nothrow) uint16_t[n]()), c != nullptr);
    trabajo.reset(new (std::nothrow) GEBitmapPlano());
    ok = ok && trabajo && trabajo->Crea(2 * ancho, 2 * alto, 16) == 0;
    if (!ok) {
        // Libera returns at once unless preparado is set, so it is set here to have the partial
        // allocations freed.
        preparado = 1;
        Libera();
        return 1;
    }
    trabajo->puntoX = ancho;
    trabajo->puntoY = alto;
    for (int32_t i = 0; i < alto; i++) filas[i] = uint16_t(i * ancho);
    preparado = 1;
    return 0;
}

// Fills the frame tables, which say where each pixel of the quarter looks, and the quadrant
// tables, which turn that place into a work-image index. Needs a successful Init.
void GEOndasAgua::Carga() {
    if (!preparado) return;
    GELibreriaGrafica* lib = GetLibreriaEscena("ONDAS.GRL");
    const int32_t w = ancho, h = alto;
    std::vector<uint8_t> fila(static_cast<size_t>(w));
    for (int f = 0; f < kNumCuadros; f++) {
        char nombre[16];
        std::snprintf(nombre, sizeof nombre, "ONDA_%02dD", f);
        GEBitmap* im = lib ? lib->GetBitmap(nombre) : nullptr;
        uint16_t* t = cuadros[f].get();
        std::fill(t, t + size_t(w) * size_t(h), uint16_t(0));
        // A missing frame, or one of another size or depth, keeps its zeroed table and so shows as
        // fully clear.
        if (!im || im->ancho != w || im->alto != h || im->GetBytesPixel() != 1) continue;
        for (int32_t i = 0; i < h; i++) {
            im->LeeFila(fila.data(), i, 0, w);
            for (int32_t j = 0; j < w; j++) {
                uint8_t e = fila[size_t(j)];
                // Index 0 stands for clear, so pixels without ripple keep it.
                if (e == 0) continue;
                // The frame's value sets the strength of a shift away from the ring's centre,
                // which lies at the quarter's bottom right. With w = 64, j = 31 and e = 100, px is
                // about -5.56, dx is -6 and the pixel reads column 25.
                float px = float(j - (w - 1)) / float(9 * w) * float(e);
                float py = float(e) * (float(i - (h - 1)) / float(9 * h));
                int32_t dx = int32_t(std::floor(px)), dy = int32_t(std::floor(py));
                int32_t x = std::clamp(j + dx, 0, w - 1), y = std::clamp(i + dy, 0, h - 1);
                t[size_t(i) * size_t(w) + size_t(j)] = uint16_t(x + y * w);
            }
        }
    }
    for (int32_t i = 0; i < h; i++) {
        for (int32_t j = 0; j < w; j++) {
            size_t k = size_t(j) + size_t(i) * size_t(w);
            // The quarter is top left; the other three tables mirror it across and down. With w =
            // h = 64, row 1 and column 2 map to work pixels 130, 253, 16130 and 16253.
            cuadrantes[0][k] = uint16_t(i * 2 * w + j);
            cuadrantes[1][k] = uint16_t((i + 1) * 2 * w - j - 1);
            cuadrantes[2][k] = uint16_t((2 * h - i - 1) * 2 * w + j);
            cuadrantes[3][k] = uint16_t((2 * h - i) * 2 * w - j - 1);
        }
    }
    // Has to follow the loop, which gave entry 0 of three of the tables the index of another
    // corner. Now all four lead to work pixel 0, the clear one.
    for (auto& c : cuadrantes) c[0] = 0;
}

void GEOndasAgua::Libera() {
    if (!preparado) return;
    filas.reset();
    for (auto& c : cuadros) c.reset();
    for (auto& c : cuadrantes) c.reset();
    trabajo.reset();
    preparado = 0;
}

// Copies the background around (x, y), resamples it to the fixed work image, then writes the ring
// by reading that image through the frame and quadrant tables. c is the view's zoom and d the
// ring's scale. On an early return the ring keeps its previous contents.
void GEOndasAgua::RenderOnda(GEBitmapRLE16& anillo, GEAreaDibujo& area, int32_t x, int32_t y, int32_t cuadro, float c,
                             float d) {
    if (!preparado || cuadro < 0 || cuadro >= kNumCuadros || !(d > 0.0f) || !anillo.bloque) return;
    float o = c * d;
    // Written as a negated test so that a NaN is rejected too; the upper bound keeps the capture's
    // size within reach.
    if (!(o > 0.0f) || o > 64.0f) return;
    int32_t w = int32_t(float(2 * ancho) * o), h = int32_t(float(2 * alto) * o);
    if (w <= 0 || h <= 0) return;
    GERectangulo r{x - int32_t(uint32_t(w) / 2), y - int32_t(uint32_t(h) / 2), w, h};
    GERectangulo clip;
    GEDesplazamiento desp;
    if (!area.Clip(clip, desp, r)) return;
    GEBitmapPlano temp;
    if (temp.Crea(w, h, 16)) return;
    // When the clip is three columns wide or less the capture is skipped, and these zeros make the
    // ring entirely clear.
    for (int32_t f = 0; f < h; f++) std::memset(temp.GetFila(f), 0, size_t(w) * 2);
    if (clip.ancho > 3) area.CapturaRect(&temp, r);
    // Resample the capture into the work image.
    const int32_t W2 = 2 * ancho, H2 = 2 * alto;
    auto* dst = reinterpret_cast<uint16_t*>(trabajo->datos);
    // The step is 16.16 fixed point. With o = 1.5 it is 98304, so work row 3 reads captured row 4;
    // the minimum below keeps the last rows and columns inside the capture.
    int64_t paso = int64_t(o * 65536.0f);
    for (int32_t fr = 0; fr < H2; fr++) {
        int32_t sf = std::min(int32_t((int64_t(fr) * paso) >> 16), h - 1);
        const auto* src = reinterpret_cast<const uint16_t*>(temp.GetFila(sf));
        uint16_t* out = reinterpret_cast<uint16_t*>(trabajo->GetFila(fr));
        for (int32_t k = 0; k < W2; k++) out[k] = src[std::min(int32_t((int64_t(k) * paso) >> 16), w - 1)];
    }
    // Must come after the resampling, which writes this pixel as well. It is the target of index
    // 0, and a 0 is coded as clear.
    dst[0] = 0;
    // Write the ring, row by row, through the frame and the four quadrant tables.
    const int32_t N = anillo.ancho, M = anillo.alto;
    // A ring image without room for its worst rows is left as it is.
    int32_t necesario = TamanoAnillo(N, M);
    if (N <= 0 || M <= 0 || necesario < 0 || anillo.tamano < necesario) return;
    // The inverse of the ring's scale in 16.16: with d = 2 the step is 32768, so two ring pixels
    // share one table cell.
    const int64_t s = int64_t(65536.0f / d);
    if (s <= 0) return;
    const uint16_t* tabla = cuadros[cuadro].get();
    std::vector<uint16_t> px(size_t(std::max(N, 1)));
    std::vector<int64_t> valoresV, valoresR;
    // Gives N / 2 positions for the left half. The right half walks them backwards, so both halves
    // mirror each other about the centre.
    for (int64_t V = 0; V < s * (N / 2); V += s) valoresV.push_back(V);
    for (int64_t R = 0; R < s * (M / 2); R += s) valoresR.push_back(R);
    const size_t n = size_t(ancho) * size_t(alto);
    auto muestra = [&](int q, int32_t fila, int64_t V) -> uint16_t {
        int32_t col = std::min(int32_t(V >> 16), ancho - 1);
        size_t k = size_t(filas[size_t(std::min(fila, alto - 1))]) + size_t(col);
        // Two lookups in a row: the frame's table gives the shifted place within the quarter, and
        // the quadrant's table turns it into a work-image pixel. An index out of range falls back
        // to 0, which is clear.
        uint16_t idx = k < n ? tabla[k] : 0;
        uint16_t t = size_t(idx) < n ? cuadrantes[q][idx] : 0;
        return dst[t];
    };
    int32_t offset = 0, filaAnillo = 0;
    auto escribe = [&](int qIzq, int qDer, int64_t R) {
        if (filaAnillo >= M) return;
        int32_t fila = int32_t(R >> 16);
        int32_t k = 0;
        for (int64_t V : valoresV) px[size_t(k++)] = muestra(qIzq, fila, V);
        for (auto it = valoresV.rbegin(); it != valoresV.rend(); ++it) px[size_t(k++)] = muestra(qDer, fila, *it);
        while (k < N) px[size_t(k++)] = 0;
        // The row's start is recorded before its bytes are added, since offset then moves on to
        // the next row.
        anillo.SetOffsetFila(filaAnillo++, uint32_t(offset));
        offset += CodificaFila(px.data(), N, anillo.datos + offset, std::max(anillo.tamano - offset, 0));
    };
    // The top half runs from the outer edge to the centre and the bottom half back out, because
    // quadrants 2 and 3 are stored mirrored downwards.
    for (int64_t R : valoresR) escribe(0, 1, R);
    for (auto it = valoresR.rbegin(); it != valoresR.rend(); ++it) escribe(2, 3, *it);
    // Rows the walk did not reach (rounding) stay clear.
    std::vector<uint16_t> vacia(size_t(std::max(N, 1)), 0);
    while (filaAnillo < M) {
        anillo.SetOffsetFila(filaAnillo++, uint32_t(offset));
        offset += CodificaFila(vacia.data(), N, anillo.datos + offset, std::max(anillo.tamano - offset, 0));
    }
}

// ---- the noise ring ----

GERuido::GERuido() = default;
GERuido::~GERuido() { GERuido::Libera(); }

// Makes a ring bitmap large enough for its worst case; its pixels are written at draw time.
// Returns 0 even when no ring could be made, and the noise then stays in use but draws nothing.
int GERuido::InitOnda(float radio) {
    Libera();
    flags = 0;
    for (int i = 0; i < NUM_HUECOS_VISTA; i++) extension[i] = rectPantalla[i] = GERectangulo{0, 0, 0, 0};
    GEOndasAgua* ondas = GetOndasAgua();
    // Rings larger than any view are not made.
    if (ondas && ondas->IsPreparado() && radio > 0.0f && radio < 8192.0f) {
        escalaAnillo = radio / float(ondas->ancho);
        // Rounds the size down to an even number, so the ring splits into equal halves. With ancho
        // = 64 and radio = 50.5 the width comes to 101 and becomes 100.
        anchoAnillo = 2 * (int32_t(float(2 * ondas->ancho) * escalaAnillo) >> 1);
        altoAnillo = 2 * (int32_t(float(2 * ondas->alto) * escalaAnillo) >> 1);
        // RenderOnda checks the ring against this same function, so both must go on using it.
        int32_t bytes = GEOndasAgua::TamanoAnillo(anchoAnillo, altoAnillo);
        anillo.reset(new (std::nothrow) GEBitmapRLE16());
        if (!anillo || bytes < 0 || anchoAnillo <= 0 || altoAnillo <= 0 ||
            anillo->Crea(anchoAnillo, altoAnillo, bytes)) {
            anillo.reset();
        } else {
            anillo->puntoX = anchoAnillo / 2;
            anillo->puntoY = altoAnillo / 2;
            anillo->paleta = nullptr;
        }
        zoomVisto = escalaAnillo;
    }
    tipo = kTipo;
    enUso = true;
    return 0;
}

void GERuido::Libera() {
    if (!enUso) return;
    anillo.reset();
    enUso = false;
}

void GERuido::PreparaVista(int slot, const VistaDibujo& vista, const Vec3* pos, uint32_t, const ZoomPar* z, int32_t) {
    if (!HuecoValido(slot)) return;
    if (z) {
        zoom = z->zoom;
        zoomInverso = z->inverso;
    }
    if (pos) posicion = *pos;
    // A width of 0 marks the slot as empty, and DibujaMascara skips it unless the ring is placed
    // below.
    extension[slot].ancho = 0;
    rectPantalla[slot].ancho = 0;
    GEOndasAgua* ondas = GetOndasAgua();
    if (!ondas || !ondas->IsPreparado() || !anillo || !vista.proyeccion) return;
    Vec2 s;
    vista.proyeccion->Proyecta(s, posicion);
    // Uses the same halves as the ring's reference point, so DibujaMascara can add that point to
    // get the centre back.
    float x0 = s.x - float(anchoAnillo / 2), y0 = s.y - float(altoAnillo / 2);
    extension[slot] = GERectangulo{RedondeaAbajo(x0), RedondeaAbajo(y0), anchoAnillo, altoAnillo};
    // This rectangle is in screen pixels, hence the zoom, while extension stays in projected
    // units.
    rectPantalla[slot] = GERectangulo{RedondeaAbajo(x0 * zoom), RedondeaAbajo(y0 * zoom),
                                      int32_t(float(anchoAnillo) * zoom), int32_t(float(altoAnillo) * zoom)};
    flags |= FLAG_VISIBLE;
}

void GERuido::DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                            GEElementoGrafico* mascara) {
    // Placed and scaled as the view draws its background.
    const float Z = vista.escala > 0.0f ? vista.escala : zoom;
    if (!HuecoValido(slot) || !origen || extension[slot].ancho == 0 || !anillo) return;
    GEOndasAgua* ondas = GetOndasAgua();
    if (!ondas || !ondas->IsPreparado()) return;
    float sx = (float(extension[slot].x + anillo->puntoX) - origen->x) * Z;
    float sy = (float(extension[slot].y + anillo->puntoY) - origen->y) * Z;
    // No ripple while the view is zooming.
    if (std::fabs(Z - zoomVisto) < 0.05f) {
        // The ring has to be rebuilt before it is drawn, because its pixels come from what the
        // area holds at this moment.
        ondas->RenderOnda(*anillo, area, RedondeaAbajo(sx), RedondeaAbajo(sy), cuadro, Z, escalaAnillo);
        GEElementoGrafico* m = mascara && mascara->EsDibujable() ? mascara : nullptr;
        area.DrawBitmapZoom(sx, sy, Z, anillo.get(), 0, nullptr, DIBUJO_NORMAL, 32, m, 0, 1.0f);
    }
    // Updated even when the ripple was skipped. A jump from 1.0 to 1.2 hides it for one draw, and
    // the next draw at 1.2 shows it again.
    zoomVisto = Z;
}
