// The rope object: its line, pixel classes and run-length packing.
#include "EngineGrafico/GEObjetoCuerda.h"

#include "EngineGrafico/GEBitmapRLE16.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GEFormatoPixel.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GETransformacionColor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Set 0 is the plain colour of the last Init of set 0; set 1 the brown rope.
uint8_t g_conjuntos[2][8][3] = {
    {},
    {{25, 20, 15}, {94, 64, 25}, {40, 30, 20}, {110, 70, 30}, {30, 25, 20}, {89, 60, 20}, {22, 16, 12}, {94, 64, 25}},
};

// Renders a rope between two world points into one run-length image per view slot and keeps it
// while the view's turn and tilt stay in the same step. Init builds the palette, PreparaVista
// marks the slot with width -1, and Dibuja answers the mark: it projects the ends, DibujaLinea
// writes colour indices into a work buffer and CreaImagen softens and packs them. DibujaMascara
// then blits the result. The plain colour set is shared by the whole program, but each Init copies
// it into its own palette, so earlier ropes keep their colour.
constexpr uint8_t kVacio = 255;
// 4194304 pixels, such as 2048 by 2048; Dibuja makes no image for a larger box.
constexpr size_t kMaxPixelesTrabajo = size_t(1) << 22;

bool HuecoValido(int slot) { return slot >= 0 && slot < NUM_HUECOS_VISTA; }

// Turns a binary angle, where 2^31 is 180 degrees, into steps of two degrees: 0x40000000 is 90
// degrees and gives 45. Results run from 0 to 179, so the -1 kept in an empty slot never matches.
int32_t GradosClave(uint32_t a) { return int32_t(std::floor(double(a) * 180.0 / 2147483648.0)) >> 1; }

} // namespace

GEObjetoCuerda::GEObjetoCuerda() = default;

GEObjetoCuerda::~GEObjetoCuerda() {
    // As Libera, whatever the in-use flag says.
    paleta.reset();
    for (Hueco& h : huecos) h.imagen.reset();
}

int GEObjetoCuerda::Init(const Vec3& a, const Vec3& b, int32_t c, uint8_t r, uint8_t g, uint8_t bl,
                         const GETransformacionColor* t, uint8_t trans) {
    Libera();
    flags = 0;
    for (int i = 0; i < NUM_HUECOS_VISTA; i++) extension[i] = rectPantalla[i] = GERectangulo{0, 0, 0, 0};
    extremos[0] = a;
    extremos[1] = b;
    translucida = trans;
    // Any other value falls back to the plain set; r, g and bl are used only there.
    conjunto = c == COLOR_CUERDA ? COLOR_CUERDA : COLOR_PLANO;
    // All eight entries get the same colour, so the index that cycles along the line shows no
    // pattern.
    if (conjunto == COLOR_PLANO)
        for (auto& col : g_conjuntos[0]) {
            col[0] = r;
            col[1] = g;
            col[2] = bl;
        }
    paleta.reset(new (std::nothrow) GEPaleta());
    if (paleta && paleta->Crea(8, 1) == 0) {
        std::memcpy(paleta->GetRGB(), g_conjuntos[conjunto], 24);
        if (t)
            paleta->CalculaFilaTransformada(FormatoRGB565, 1.0f, *t, 0);
        else
            paleta->CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
    } else {
        // The rope stays in use without a palette; CreaImagen then writes colour 0 for its pixels.
        paleta.reset();
    }
    for (Hueco& h : huecos) {
        h.imagen.reset();
        h.giro = h.inclinacion = -1;
    }
    tipo = kTipo;
    enUso = true;
    return 1;
}

void GEObjetoCuerda::Libera() {
    if (!enUso) return;
    paleta.reset();
    for (Hueco& h : huecos) h.imagen.reset();
    enUso = false;
}

void GEObjetoCuerda::PreparaVista(int slot, const VistaDibujo&, const Vec3*, uint32_t, const ZoomPar* z, int32_t) {
    if (!HuecoValido(slot)) return;
    if (z) {
        zoom = z->zoom;
        zoomInverso = z->inverso;
    }
    // Only asks Dibuja to run again. The kept image is not dropped here: the angle keys decide
    // that.
    extension[slot].ancho = -1;
    rectPantalla[slot].ancho = -1;
    flags |= FLAG_VISIBLE;
}

void GEObjetoCuerda::DibujaLinea(std::vector<uint8_t>& img, int32_t w, int32_t h, int32_t x0, int32_t y0, int32_t x1,
                                 int32_t y1) {
    // Below 3 there is no interior pixel, and the clamps below would get a lower limit above their
    // upper one.
    if (w < 3 || h < 3 || img.size() < size_t(w) * size_t(h)) return;
    x0 = std::clamp(x0, 1, w - 2);
    x1 = std::clamp(x1, 1, w - 2);
    y0 = std::clamp(y0, 1, h - 2);
    y1 = std::clamp(y1, 1, h - 2);
    // Equal ends would make n zero and divide by it; the buffer is left untouched.
    if (x0 == x1 && y0 == y1) return;
    const int32_t dx = x1 - x0, dy = y1 - y0;
    const int32_t n = std::max(std::abs(dx), std::abs(dy));
    // The line is thickened with one neighbour per axis, on the side it comes from. The clamps
    // above keep the centre off the border, so these neighbours fit.
    const int32_t vecinoX = x0 >= x1 ? 1 : -1, vecinoY = y0 >= y1 ? 1 : -1;
    // 16.16 along the longer axis.
    int64_t px = int64_t(x0) << 16, py = int64_t(y0) << 16;
    // From (2,2) to (10,6), n is 8 and y moves half a pixel per step; adding 0x8000 rounds to
    // nearest, so step 1 lands on y 3.
    const int64_t sx = (int64_t(dx) << 16) / n, sy = (int64_t(dy) << 16) / n;
    uint8_t c = 0;
    auto pon = [&](int32_t x, int32_t y) {
        if (x >= 0 && y >= 0 && x < w && y < h) img[size_t(y) * size_t(w) + size_t(x)] = c;
    };
    for (int32_t i = 0; i <= n; i++) {
        int32_t x = int32_t((px + 0x8000) >> 16), y = int32_t((py + 0x8000) >> 16);
        pon(x, y);
        pon(x + vecinoX, y);
        pon(x, y + vecinoY);
        c = uint8_t((c + 1) & 7);
        px += sx;
        py += sy;
    }
}

// Sorts pixels into classes 0 clear, 1 half and 2 solid, fills the empty half pixels in img, then
// packs the rows. Null when the sizes do not fit or the bitmap cannot be made.
std::unique_ptr<GEBitmapRLE16> GEObjetoCuerda::CreaImagen(std::vector<uint8_t>& img, int32_t w, int32_t h) const {
    if (w <= 0 || h <= 0 || img.size() < size_t(w) * size_t(h)) return nullptr;
    auto lleno = [&](int32_t x, int32_t y) { return img[size_t(y) * size_t(w) + size_t(x)] != kVacio; };
    std::vector<uint8_t> clase(img.size(), 0);
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            uint8_t& k = clase[size_t(y) * size_t(w) + size_t(x)];
            // Border pixels lack a full ring of neighbours, so a filled one is simply half.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                k = lleno(x, y) ? 1 : 0;
                continue;
            }
            int vecinos = 0;
            for (int j = -1; j <= 1; j++)
                for (int i = -1; i <= 1; i++)
                    if ((i || j) && lleno(x + i, y + j)) vecinos++;
            // Exactly four filled neighbours make a pixel half, even a filled one. An empty pixel
            // beside a long straight edge has three and stays clear.
            k = vecinos == 4 ? 1 : lleno(x, y) ? 2 : 0;
        }
    // Empty edge pixels take the halving average of four filled neighbours.
    const std::vector<uint8_t> original = img;
    static const int kOrden[8][2] = {{-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}};
    for (int32_t y = 1; y < h - 1; y++)
        for (int32_t x = 1; x < w - 1; x++) {
            size_t k = size_t(y) * size_t(w) + size_t(x);
            if (clase[k] != 1 || original[k] != kVacio) continue;
            uint32_t v[4] = {};
            int n = 0;
            for (const auto& o : kOrden) {
                uint8_t q = original[size_t(y + o[1]) * size_t(w) + size_t(x + o[0])];
                if (q != kVacio && n < 4) v[n++] = q;
            }
            const uint32_t M = 0xF7DE;
            // Averages colour indices, not colours. The mask drops their lowest bit before each
            // halving: 1, 2, 3, 4 give pairs 0 and 2, then 1.
            uint32_t r = (((((v[2] & M) + (v[3] & M)) >> 1) & M) + ((((v[0] & M) + (v[1] & M)) >> 1) & M)) >> 1;
            img[k] = uint8_t(r & 0xFF);
        }
    // Pack: clear, half, solid, half; a translucent rope puts its body into the half runs.
    const uint16_t* colores = paleta ? paleta->GetFila(0) : nullptr;
    auto claseDe = [&](size_t k) -> int { return clase[k] == 2 && translucida ? 1 : clase[k]; };
    // Each run is a count byte, followed by two bytes per pixel unless it is clear. A state that
    // does not match writes count 0, which keeps the cycle in step: 300 clear pixels become 255,
    // 0, 0, 0, 45.
    static const int kClaseEstado[4] = {0, 1, 2, 1};
    std::vector<uint8_t> datos;
    std::vector<uint32_t> offsets(static_cast<size_t>(h));
    for (int32_t y = 0; y < h; y++) {
        offsets[size_t(y)] = uint32_t(datos.size());
        int32_t x = 0, estado = 0;
        while (x < w) {
            int32_t k = 0;
            while (x + k < w && k < 255 && claseDe(size_t(y) * size_t(w) + size_t(x + k)) == kClaseEstado[estado]) k++;
            datos.push_back(uint8_t(k));
            if (estado != 0)
                for (int32_t i = 0; i < k; i++) {
                    uint8_t idx = img[size_t(y) * size_t(w) + size_t(x + i)];
                    uint16_t c = colores && idx != kVacio ? colores[idx & 7] : 0;
                    datos.push_back(uint8_t(c & 0xFF));
                    datos.push_back(uint8_t(c >> 8));
                }
            x += k;
            estado = (estado + 1) & 3;
        }
    }
    auto im = std::make_unique<GEBitmapRLE16>();
    if (datos.size() > size_t(INT32_MAX / 2) || im->Crea(w, h, int32_t(datos.size()))) return nullptr;
    if (!datos.empty()) std::memcpy(im->datos, datos.data(), datos.size());
    for (int32_t y = 0; y < h; y++) im->SetOffsetFila(y, offsets[size_t(y)]);
    return im;
}

bool GEObjetoCuerda::Dibuja(GEAreaDibujo&, int slot, const VistaDibujo& vista, const Vec2*, int32_t, int32_t) {
    if (!HuecoValido(slot) || !enUso || extension[slot].ancho != -1 || !vista.proyeccion) return false;
    Hueco& h = huecos[slot];
    int32_t giro = GradosClave(vista.giro), inclinacion = GradosClave(vista.inclinacion);
    // The projected ends are kept with the image, so on a match the box below comes out as it was
    // when the image was drawn.
    bool igual = h.imagen && h.giro == giro && h.inclinacion == inclinacion;
    if (!igual) {
        vista.proyeccion->Proyecta(h.extremos[0], extremos[0]);
        vista.proyeccion->Proyecta(h.extremos[1], extremos[1]);
    }
    const Vec2& a = h.extremos[0];
    const Vec2& b = h.extremos[1];
    int32_t x0 = RedondeaAbajo(std::min(a.x, b.x)), y0 = RedondeaAbajo(std::min(a.y, b.y));
    // The 4 extra pixels, with the offset of 2 given to the line, leave a clear margin: ends at
    // 10.2 and 14.6 give width 9 and pixels 2 and 6.
    int32_t w = RedondeaArriba(std::max(a.x, b.x)) - x0 + 4, alto = RedondeaArriba(std::max(a.y, b.y)) - y0 + 4;
    extension[slot] = GERectangulo{x0, y0, w, alto};
    rectPantalla[slot] = extension[slot];
    // True only when the kept image is used again; a fresh drawing or a failure returns false.
    if (igual) return true;
    h.imagen.reset();
    // Cleared before drawing, so a failure below cannot leave keys that belong to a dropped image.
    h.giro = h.inclinacion = -1;
    if (w <= 0 || alto <= 0 || size_t(w) * size_t(alto) > kMaxPixelesTrabajo) return false;
    std::vector<uint8_t> img(size_t(w) * size_t(alto), kVacio);
    DibujaLinea(img, w, alto, RedondeaAbajo(a.x) - x0 + 2, RedondeaAbajo(a.y) - y0 + 2, RedondeaAbajo(b.x) - x0 + 2,
                RedondeaAbajo(b.y) - y0 + 2);
    h.imagen = CreaImagen(img, w, alto);
    if (h.imagen) {
        h.giro = giro;
        h.inclinacion = inclinacion;
    }
    return false;
}

void GEObjetoCuerda::DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                                   GEElementoGrafico* mascara) {
    // Placed and scaled as the view draws its background.
    const float Z = vista.escala > 0.0f ? vista.escala : zoom;
    if (!HuecoValido(slot) || !origen || !huecos[slot].imagen) return;
    GEBitmapRLE16* im = huecos[slot].imagen.get();
    float x = (float(im->puntoX + extension[slot].x) - origen->x) * Z;
    float y = (float(im->puntoY + extension[slot].y) - origen->y) * Z;
    // As with no mask at all when the given one cannot be drawn.
    GEElementoGrafico* m = mascara && mascara->EsDibujable() ? mascara : nullptr;
    if (m)
        area.DrawBitmapZoom(x, y, Z, im, 0, nullptr, DIBUJO_NORMAL, 32, m, 0, Z);
    else
        area.DrawBitmapZoom(x, y, Z, im, 0, nullptr, DIBUJO_NORMAL, 32, nullptr, 0, 1.0f);
}
