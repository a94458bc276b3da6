// The inventory window's controls: its buttons, the portraits of the exchange candidates and the
// backpack grids. They draw from the window's graphic set and report clicks to the window; they
// never change an inventory themselves.
#pragma once

#include "Ventanas/V_Ventana.h"

#include <cstdint>
#include <memory>

class AnimacionCara;
class Bicho;
class CaraRetrato;
class CuadriculaMochila;
class GEBitmap;
class GestorLibreriasGraficas;
class InventarioIntercambio;

// A grid control's cells: 50 pixels square, the first one 15 right of and 18 below its corner.
constexpr int32_t kLadoCeldaInventario = 50;
constexpr int32_t kMargenXRejilla = 15;
constexpr int32_t kMargenYRejilla = 18;

// A control pressed with the left button: it holds the pointer while pressed and reports a click
// when released over it; a right press cancels the window's mode.
class PulsableInventario : public V_Ventana {
public:
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void OnPierdeCaptura() override { pulsado = 0; }

    InventarioIntercambio* ventana = nullptr;
    uint8_t pulsado = 0;

protected:
    // A left press released over the control.
    virtual void OnClick() = 0;
};

class BotonInventario : public PulsableInventario {
public:
    enum { IMAGEN_NORMAL = 0, IMAGEN_ACTIVA = 1, IMAGEN_ENCIMA = 2 };

    ~BotonInventario() override = default;
    void Draw(GEAreaDibujo& area) override;
    void OnMouseEnter() override { encima = 1; }
    void OnMouseLeave() override;
    const char* GetTooltip(int32_t x, int32_t y) override;

    // The three images from the window's graphic set (a missing one stays null), placed at (x, y)
    // with the size of the largest. 0, or the window base's failure.
    int Init(int32_t capa, const char* normal, const char* activa, const char* bajoPuntero,
             InventarioIntercambio* ventana, int32_t id, const char* nombre, int32_t x, int32_t y);
    // The image drawn now: active while pressed or active, else under the pointer, else normal.
    GEBitmap* GetImagenActual() const;

    GEBitmap* imagenes[3] = {};
    int32_t id = 0;
    uint8_t activo = 0, encima = 0;

protected:
    void OnClick() override;
};

class RetratoInventario : public PulsableInventario {
public:
    static constexpr int32_t kAncho = 70;
    static constexpr int32_t kAlto = 100;
    // The face shown for a character without a face of its own.
    static constexpr int32_t kCaraGenerica = 11;

    RetratoInventario();
    ~RetratoInventario() override;
    void Draw(GEAreaDibujo& area) override;

    // At (x, y), 70 x 100 pixels, with the portrait face of the named face picture; an allied
    // character (index 1 to 10) also gets its own 3D face with its calm sequence while alive, on the
    // easy difficulty or when it is VAZIRI, else the generic face.
    int Init(int32_t capa, InventarioIntercambio* ventana, Bicho* bicho, int32_t x, int32_t y, const char* nombreCara);

    Bicho* bicho = nullptr;
    std::unique_ptr<CaraRetrato> retrato;
    std::unique_ptr<AnimacionCara> animacion;
    int32_t cara = kCaraGenerica;
    char nombreCara[32] = {};
    uint8_t seleccionado = 0;

protected:
    void OnClick() override;
};

class RejillaInventario : public V_Ventana {
public:
    ~RejillaInventario() override = default;
    void Draw(GEAreaDibujo& area) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    const char* GetTooltip(int32_t x, int32_t y) override;

    // Background by the grid's graphic set, weapon-cell image by its kind; the control takes the
    // background's size (none without one). 0, or 1 without a grid.
    int Init(int32_t capa, CuadriculaMochila* cuadricula, InventarioIntercambio* ventana, int32_t x, int32_t y);
    Bicho* GetDueno() const;

    // Cell (column, row) to screen pixels and back (integer division toward zero); the cell area.
    void CeldaAPixel(int32_t columna, int32_t fila, int32_t& x, int32_t& y) const;
    void PixelACelda(int32_t x, int32_t y, int32_t& columna, int32_t& fila) const;
    GERectangulo GetAreaCeldas() const;

    // Drag state: the item in the hand, the drag image's corner and the pointer's offset in it.
    void SetArrastre(Bicho* objeto, int32_t x, int32_t y, int32_t dx, int32_t dy);
    void ClearArrastre() { arrastrado = nullptr; }
    void SetEsquinas(Bicho* objeto) { enmarcado = objeto; }
    void SetPendiente(Bicho* objeto) { pendiente = objeto; }

    CuadriculaMochila* cuadricula = nullptr;
    InventarioIntercambio* ventana = nullptr;
    GEBitmap* fondo = nullptr;
    GEBitmap* celdaArma = nullptr;
    Bicho* arrastrado = nullptr;
    int32_t arrastreX = 0, arrastreY = 0, offsetX = 0, offsetY = 0;
    // The item framed by the corners, and the one whose order is pending (drawn as absent).
    Bicho* enmarcado = nullptr;
    Bicho* pendiente = nullptr;

private:
    void DibujaPrevia(GEAreaDibujo& area);
    void DibujaEsquinas(GEAreaDibujo& area);
    void DibujaObjetos(GEAreaDibujo& area);
};

// The item lies hidden in its container's contents.
bool IsOcultoEnContenedor(const Bicho* o);
// The parts of a document held, in drawing order ("CDOCMAP", "CDOCREF", "CCODEBOOK"): bits 4, 2
// and 1 of its data byte. The number written to nombres.
int32_t GetPartesDocumento(uint8_t dato, const char* nombres[3]);
// Draws a document as its parts, one over the other at (x, y).
void DibujaDocumento(GEAreaDibujo& area, GestorLibreriasGraficas* graficos, const Bicho* documento, int32_t x,
                     int32_t y);
// The item's icon, or a document's parts, at (x, y).
void DibujaIconoObjeto(GEAreaDibujo& area, GestorLibreriasGraficas* graficos, const Bicho* objeto, int32_t x, int32_t y,
                       ModoDibujo modo);
