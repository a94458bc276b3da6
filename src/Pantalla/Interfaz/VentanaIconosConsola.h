// A row of equal cells of pictures for the console interface, centred on a point and kept inside
// the screen, with a two-frame blinking cursor over the selected cell.
#pragma once

#include "Ventanas/V_Ventana.h"

#include <cstdint>
#include <vector>

class GEBitmap;

class VentanaIconosConsola : public V_Ventana {
public:
    // Frames alternate every this many drawn frames.
    static constexpr int32_t kTicksFrameCursor = 8;

    ~VentanaIconosConsola() override;
    // Layer, cell size, capacity in cells and cursor frames (none: no cursor is drawn).
    int Init(int32_t capa, int32_t anchoCelda, int32_t altoCelda, int32_t capacidad,
             std::vector<GEBitmap*> framesCursor);
    void Free() override;
    void Draw(GEAreaDibujo& area) override;

    // Places a row: columns x rows cells of pictures (cut to the capacity), the selected cell
    // (column, row) and the screen it must stay inside.
    void Coloca(const PuntoVentana& centro, const PuntoVentana& seleccion, int32_t columnas, int32_t filas,
                GEBitmap* const* imagenes, int32_t anchoPantalla, int32_t altoPantalla);

    int32_t GetColumnas() const { return columnas; }
    int32_t GetFilas() const { return filas; }
    int32_t GetSeleccion() const { return seleccion; }
    PuntoVentana GetCentroPrimera() const { return centroPrimera; }
    GEBitmap* GetImagen(int32_t i) const;
    // The cursor frame drawn at a drawing counter; null without frames.
    GEBitmap* GetFrameCursor(int32_t contador) const;

private:
    int32_t columnas = 0, filas = 0;
    int32_t anchoCelda = 0, altoCelda = 0;
    PuntoVentana centroPrimera;
    int32_t seleccion = -1;
    std::vector<GEBitmap*> imagenes; // the capacity's cells
    std::vector<GEBitmap*> frames;
};
