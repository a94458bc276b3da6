// Views for tests and benchmarks: a memory canvas and a test sprite, an engine object that draws a
// plain rectangle standing on its position in its second pass, through the mask it is given.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace vista_prueba {

// A 16-bit 5:6:5 canvas in memory; error is what making the surface returned.
struct LienzoMemoria {
    explicit LienzoMemoria(int32_t w = 640, int32_t h = 480) : ancho(w), alto(h) {
        error = sup.CreaOffscreen(w, h, 16, 0xF800, 0x07E0, 0x001F);
        area.Init(&sup);
        Llena(0x1234);
    }
    void Llena(uint16_t v) {
        for (int32_t y = 0; y < alto; y++)
            for (int32_t x = 0; x < ancho; x++) Pixel(x, y) = v;
    }
    uint16_t& Pixel(int32_t x, int32_t y) {
        GEDatosSuperficie* d = nullptr;
        sup.Lock(d);
        uint16_t* p = reinterpret_cast<uint16_t*>(d->pixels + y * d->pitch) + x;
        sup.Unlock(d);
        return *p;
    }
    std::vector<uint16_t> Pixeles() {
        std::vector<uint16_t> v;
        for (int32_t y = 0; y < alto; y++)
            for (int32_t x = 0; x < ancho; x++) v.push_back(Pixel(x, y));
        return v;
    }
    int32_t ancho, alto;
    int error = 0;
    GESuperficieMemoria sup;
    GEAreaDibujo area;
};

// Extents and screen rectangles are in projected units; the sprite's feet are at its position.
class SpritePrueba : public GEObjetoEngine {
public:
    SpritePrueba(int32_t w, int32_t h, uint16_t color) {
        imagen.Crea(w, h, 16);
        for (int32_t y = 0; y < h; y++) {
            auto* f = reinterpret_cast<uint16_t*>(imagen.GetFila(y));
            for (int32_t x = 0; x < w; x++) f[x] = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 0xFFFF : color;
        }
    }
    void PreparaVista(int slot, const VistaDibujo& v, const Vec3* pos, uint32_t, const ZoomPar*, int32_t) override {
        Vec2 s;
        v.proyeccion->Proyecta(s, *pos);
        extension[slot] = GERectangulo{int32_t(std::floor(s.x)) - imagen.ancho / 2,
                                       int32_t(std::floor(s.y)) - imagen.alto, imagen.ancho, imagen.alto};
        rectPantalla[slot] = extension[slot];
        flags |= FLAG_VISIBLE;
        preparados++;
    }
    void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo&, const Vec2* origen,
                       GEElementoGrafico* m) override {
        const GERectangulo& r = rectPantalla[slot];
        area.DrawBitmap(r.x - int32_t(std::floor(origen->x)), r.y - int32_t(std::floor(origen->y)), &imagen, 0, nullptr,
                        DIBUJO_NORMAL, 32, m);
        dibujos++;
        conMascara += m && m->EsDibujable() ? 1 : 0;
    }
    GEBitmapPlano imagen;
    int preparados = 0, dibujos = 0, conMascara = 0;
};

} // namespace vista_prueba
