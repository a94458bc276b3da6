// Silhouette descriptors: handing pictures to the silhouette, and the mask of a model's outline.
#include "EngineGrafico/GEDescriptorSilueta.h"

#include "EngineGrafico/GEObjetoSilueta.h"
#include "LibreriaGrafica/GEBitmap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstring>
#include <new>

namespace {

// Past this a mask is not worth building (and the float-to-int conversions stay defined).
constexpr float kMaxLado = 8192.0f;

// A run of one code, split in 255s with empty runs of the three codes between.
void Racha(std::vector<uint8_t>& s, int32_t n, bool opaca) {
    // Each turn writes one count of at most 255, and an opaque run adds that many mask bytes. The
    // row cycle is skip, edge, opaque, edge, so three zero counts lead back to the same code: a
    // skip of 300 becomes 255, 0, 0, 0, 45. A run of 0 still writes its count, which keeps the
    // cycle in step.
    for (;;) {
        const int32_t c = std::min(n, 255);
        s.push_back(uint8_t(c));
        if (opaca) s.insert(s.end(), size_t(c), uint8_t(1));
        n -= c;
        if (n == 0) return;
        s.insert(s.end(), {0, 0, 0});
    }
}

} // namespace

void GEDescriptorSilueta::Actualiza(const GEProyeccion* proy, int vista, GEBitmap* imagen, bool tamanoCompleto) {
    if (!silueta) return;
    if (modo == MODO_MODELO) {
        if (!modelo || !proy) return;
        std::vector<Vec2> puntos;
        Vec2 pos;
        modelo->GetContorno(*proy, puntos, pos);
        // The mask is only lent to CreaContorno: it is deleted when this block ends.
        std::unique_ptr<GEBitmapRLE> m(CreaMascaraModelo(puntos, pos));
        if (m) silueta->CreaContorno(vista, m.get(), false, true);
        return;
    }
    if (imagen && (imagen->tipo & 15) == GEBitmap::TIPO_RLE)
        silueta->CreaContorno(vista, imagen, (imagen->tipo & 0x10) != 0, tamanoCompleto);
}

GEBitmapRLE* GEDescriptorSilueta::CreaMascaraModelo(const std::vector<Vec2>& puntos, const Vec2& posicion) {
    if (puntos.size() < 3) return nullptr;
    float x0 = puntos[0].x, y0 = puntos[0].y, x1 = x0, y1 = y0;
    for (const Vec2& p : puntos) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return nullptr;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    if (x1 - x0 + 1.0f > kMaxLado || y1 - y0 + 1.0f > kMaxLado) return nullptr;
    const int32_t ancho = int32_t(x1 - x0 + 1.0f), alto = int32_t(y1 - y0 + 1.0f);
    // Leftmost and rightmost column met in each row; a mayor still at -1 marks a row that no edge
    // touched.
    std::vector<int32_t> menor(size_t(alto), INT32_MAX), mayor(size_t(alto), -1);
    const size_t n = puntos.size();
    for (size_t i = 0; i < n; i++) {
        const Vec2& a = puntos[i];
        const Vec2& b = puntos[(i + 1) % n];
        int32_t ax = int32_t(a.x - x0), ay = int32_t(a.y - y0), bx = int32_t(b.x - x0), by = int32_t(b.y - y0);
        // A level edge would divide by zero below; the extent of its row comes from the sloping
        // edges that meet it.
        if (ay == by) continue;
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        // Columns advance in 16.16 fixed point. From (0, 0) to (3, 2) the step is 98304, which
        // gives columns 0, 1 and 3 for rows 0 to 2.
        const int64_t paso = (int64_t(bx - ax) * 65536) / (by - ay);
        int64_t x = int64_t(ax) * 65536;
        for (int32_t y = ay; y <= by; y++, x += paso) {
            if (y < 0 || y >= alto) continue;
            const int32_t xi = std::clamp<int32_t>(int32_t(x >> 16), 0, ancho - 1);
            menor[size_t(y)] = std::min(menor[size_t(y)], xi);
            mayor[size_t(y)] = std::max(mayor[size_t(y)], xi);
        }
    }
    std::vector<uint8_t> datos;
    std::vector<int32_t> offsets(static_cast<size_t>(alto));
    for (int32_t y = 0; y < alto; y++) {
        offsets[size_t(y)] = int32_t(datos.size());
        if (mayor[size_t(y)] < 0) {
            Racha(datos, ancho, false);
            continue;
        }
        // The opaque run covers columns a to b - 1, and the counts of a row add up to ancho. With
        // ancho 10, a 2 and b 6 the bytes are 2, 0, 4, 1, 1, 1, 1, 0, 4.
        const int32_t a = menor[size_t(y)], b = mayor[size_t(y)];
        Racha(datos, a, false);
        datos.push_back(0);
        Racha(datos, b - a, true);
        datos.push_back(0);
        Racha(datos, ancho - b, false);
    }
    std::unique_ptr<GEBitmapRLE> m(new (std::nothrow) GEBitmapRLE);
    if (!m || m->Crea(ancho, alto, int32_t(datos.size())) != 0) return nullptr;
    std::copy(datos.begin(), datos.end(), m->datos);
    for (int32_t y = 0; y < alto; y++) std::memcpy(m->bloque + 4 * size_t(y), &offsets[size_t(y)], 4);
    // The hot spot is relative to the mask's corner and may lie outside the mask; the clamp bounds
    // it before the conversion.
    m->puntoX = int32_t(std::clamp(posicion.x - x0, -kMaxLado, kMaxLado));
    m->puntoY = int32_t(std::clamp(posicion.y - y0, -kMaxLado, kMaxLado));
    return m.release();
}
