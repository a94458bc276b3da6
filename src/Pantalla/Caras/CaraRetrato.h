// A portrait face: a 2D face picture with pressed, selected and hovered looks, a dead look, a life
// bar and, when a head file is named, a small 3D head rendered into a picture.
#pragma once

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/Animacion/GERenderModelo.h"
#include "LibreriaGrafica/GEBitmap.h"

#include <cstdint>
#include <memory>

class GEAreaDibujo;
class GestorLibreriasGraficas;

// Draws "CARACHAP" at (x, y) and the frame "MARCOCARA" at (x, y + 45), looked up in the set (the
// game screen's face set when none is given); a missing picture is skipped.
void DrawMarcoCara(GEAreaDibujo& area, int32_t x, int32_t y, GestorLibreriasGraficas* graficos = nullptr);

class CaraRetrato {
public:
    static constexpr const char* kCarpetaCabezas = "DATA\\CARAANIM\\";

    CaraRetrato() = default;
    ~CaraRetrato() { Libera(); }
    CaraRetrato(const CaraRetrato&) = delete;
    CaraRetrato& operator=(const CaraRetrato&) = delete;

    // The face and dead pictures by name (the hovered and pressed names are not used), and the head
    // file below DATA\CARAANIM\ (empty: none). Pictures are looked up in the set (the game screen's
    // terminal set when none is given). May be repeated. 0.
    int Init(const char* cara, const char* encima, const char* pulsada, const char* muerta, const char* cabeza,
             GestorLibreriasGraficas* graficos = nullptr);
    void Libera();
    // Background, life bar, face (or the dead look) and frame, in the rectangle (x, y, w, h).
    void Draw(GEAreaDibujo& area, int32_t x, int32_t y, int32_t w, int32_t h);
    // Steps the head one frame and renders it when its time moved, or when forced.
    void Avanza(bool forzar);
    // Plays the head's opening forward when selected and back when not, from where it stands.
    void SetSeleccionada(bool v);

    bool IsValida() const { return valida != 0; }
    bool IsPerro() const { return perro != 0; }
    GEBitmap* GetImagenCabeza() const { return imagenCabeza.get(); }
    const GEAnimacion3d* GetCabeza() const { return cabeza.get(); }
    int32_t GetNumRenders() const { return numRenders; }

    uint8_t seleccionada = 0;
    uint8_t pulsada = 0;
    uint8_t encima = 0;
    uint8_t estadoNormal = 1;
    int32_t vida = 100;
    GEBitmap* imagen = nullptr;
    GEBitmap* muerta = nullptr;

private:
    GEBitmap* Grafico(const char* nombre) const;

    uint8_t valida = 0;
    uint8_t perro = 0;
    GestorLibreriasGraficas* graficos = nullptr;
    std::unique_ptr<GEBitmap> imagenCabeza;
    std::unique_ptr<GEDatosAnimacion3d> modelo;
    std::unique_ptr<GEAnimacion3d> cabeza;
    GERenderModelo render;
    int32_t numRenders = 0;
};
