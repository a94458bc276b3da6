// The binocular information window: under the drama manager's extra view while it looks at an
// entity, a background with the entity's rank, weapon, a yes/no state and a life bar.
#pragma once

#include "Ventanas/V_Ventana.h"

#include <cstdint>
#include <memory>

class Bicho;
class GEBitmap;
class GELibreriaGrafica;

class VentanaInfoPrismaticos : public V_Ventana {
public:
    static constexpr const char* kLibreria = "DATA\\INTERFAZ\\InfoPrismaticos.grl";

    VentanaInfoPrismaticos();
    ~VentanaInfoPrismaticos() override;

    // The window's error when it cannot be made, 1 when the library or one of its two pictures
    // is missing, else 0.
    int Init(int32_t capaVentana);
    void Free() override;
    void Draw(GEAreaDibujo& area) override;
    // Sized to the background, its top-left at (x, y); nothing before Init.
    void SetPos(int32_t x, int32_t y);
    void SetPosicion(int32_t x, int32_t y) { SetPos(x, y); }
    void SetBicho(Bicho* b) { bicho = b; }

    // The life bar's rectangle: the bar of w x h cut to trunc(b / a x w) (at most w), its top-left
    // at (x0 + 5, y0 + 75 - h / 2). False when nothing is drawn (a = 0, an empty or negative share).
    static bool GetRectIndicador(int32_t a, int32_t b, int32_t ancho, int32_t alto, int32_t x0, int32_t y0,
                                 GERectangulo& r) {
        if (a == 0 || ancho <= 0 || alto <= 0) return false;
        const double w = double(b) / double(a) * double(ancho);
        if (!(w >= 1.0)) return false;
        r = GERectangulo{x0 + 5, y0 + 75 - alto / 2, w >= double(ancho) ? ancho : int32_t(w), alto};
        return true;
    }
    // The three text lines for an entity (empty when not shown); false without an entity.
    static bool GetLineas(const Bicho* b, char rango[128], char arma[128], char estado[128]);

    Bicho* bicho = nullptr;
    GEBitmap* fondo = nullptr;
    GEBitmap* barraVida = nullptr;

private:
    std::unique_ptr<GELibreriaGrafica> libreria;
};
