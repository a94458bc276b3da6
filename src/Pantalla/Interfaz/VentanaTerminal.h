// The window of a visible items-panel control: placed from its attribute record, anchored to the
// right or bottom screen edge by negative coordinates, turning mouse presses and releases into
// the control's clicks.
#pragma once

#include "Ventanas/V_Ventana.h"

#include <cstdint>

class ControlTerminal;
class NodoMsb;

class VentanaTerminal : public V_Ventana {
public:
    enum : uint32_t {
        PINTARCENTRADO = 1u << 0,
        AREARECTANGULAR = 1u << 1,
        ANCLADA_DERECHA = 1u << 2,
        ANCLADA_ABAJO = 1u << 3,
        PULSADA = 1u << 4,
        RATON_ENCIMA = 1u << 5,
        DOBLECLICKCOMOCLICK = 1u << 6,
        MARCADA = 1u << 17,
    };
    static constexpr int32_t kCapaBase = 200;
    // Height and width changes of a MINICARA window with 3D faces.
    static constexpr int32_t kMiniCaraAlto = 29, kMiniCaraAncho = 6;

    // Reads the placement keys of the node; 0, or 1 with the window released.
    int Init(ControlTerminal* dueno, const NodoMsb* nodo);
    // The kind's own keys and pictures, then Init; 0, or 1 when the window cannot be made.
    virtual int InitVentana(ControlTerminal* d, const NodoMsb* nodo) { return Init(d, nodo); }

    // Nothing while the terminal is switched off; else the children.
    void Draw(GEAreaDibujo& area) override {
        if (IsDibujable()) V_Ventana::Draw(area);
    }
    void OnMouseEnter() override { flags |= RATON_ENCIMA; }
    void OnMouseLeave() override;
    void OnMouse(int32_t manejado, const EventoInput& e) override;
    void OnPierdeCaptura() override { flags &= ~uint32_t(PULSADA); }
    int IsInside(int32_t x, int32_t y) override;
    const char* GetTooltip(int32_t, int32_t) override;
    int32_t GetCursor() override { return cursor; }

    // A copy of the window state into the buffer; false when the kind keeps none.
    virtual bool GetEstado(void*, int32_t) const { return false; }
    virtual void SetEstado(const void*, int32_t) {}
    // Whether the picture is opaque at that window point.
    virtual bool IsPixelOpaco(int32_t, int32_t) const { return false; }
    virtual int32_t GetAnchoDefecto() const { return 0; }
    virtual int32_t GetAltoDefecto() const { return 0; }
    // The window's key text, at most tamano - 1 characters (empty in the base); the buffer.
    virtual char* GetClave(char* buffer, int32_t tamano) const;
    // The key name of an element id into the buffer (empty for an id without one).
    static char* TextoClave(int32_t id, char* buffer, int32_t tamano);

    // Drawn only while the owner's terminal is visible and not hidden.
    bool IsDibujable() const;
    // Moves the window by a screen size on its anchored axes (subtracted with signo -1).
    void DesplazaAnclaje(int32_t ancho, int32_t alto, int32_t signo);

    ControlTerminal* dueno = nullptr;
    int32_t cursor = 0;
    uint32_t flags = 0;
    uint8_t ignorarRaton = 0;

private:
    void Coloca(int32_t peso, bool centrado, bool rectangular, bool dobleClick, int32_t x, int32_t y, int32_t ancho,
                int32_t alto);
};

// The rank's name (0 to 3) from the string table; empty outside that range.
const char* GetTextoRango(int32_t rango);
// The countdown text: "mm:ss:d" with three parts, else "ss:d"; minutes and seconds below 10 get a 0.
void TextoContador(int32_t minutos, int32_t segundos, int32_t decimas, bool tresPartes, char* buffer, int32_t tamano);
// The rows a bar of that height shows at that percent (clamped to 0..100), counted from the bottom.
int32_t FilasBarra(int32_t alto, int32_t porcentaje);
