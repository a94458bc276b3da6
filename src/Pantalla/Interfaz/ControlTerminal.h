// A control of the items panel: one element of a page built from a DUENOS entry of INTERFAZ.MSB.
// The base is also the TECLA kind, an invisible keyboard shortcut.
#pragma once

#include "Pantalla/Interfaz/ElementoPanel.h"

#include <cstdint>
#include <memory>

class NodoMsb;
class VentanaTerminal;
class Terminal;
struct InfoBoton;

class ControlTerminal {
public:
    static constexpr int32_t kSinAccion = 255;
    static constexpr int32_t kSinTooltip = -1;

    ControlTerminal();
    virtual ~ControlTerminal();
    ControlTerminal(const ControlTerminal&) = delete;
    ControlTerminal& operator=(const ControlTerminal&) = delete;

    // The common initialisation, then the kind's own; 0, or 1 when the entry cannot make a control.
    int Init(Terminal* terminal, int32_t pagina, const NodoMsb* atributos, ControlTerminal* contenedor);
    virtual int InitTipo(const NodoMsb*) { return 0; }
    virtual void Libera();
    // A shown control's window is a child of the terminal's root window; a hidden one is in no tree.
    virtual void Muestra();
    virtual void Oculta();
    virtual bool IsPulsable() const { return true; }
    // The tooltip text, or null; valid until the next tooltip of its kind is built.
    virtual const char* GetTooltip();
    virtual void AplicaEstado(const ElementoPanel& e);
    virtual void AddHijo(ControlTerminal*) {}
    // Whether the control settled itself as a container (it then takes no records).
    virtual bool ActualizaContenedor() { return false; }
    virtual void Pulsa();
    virtual void PulsaDerecho();
    virtual void HijoPulsado(ControlTerminal*) {}
    virtual void HijoPulsadoDerecho(ControlTerminal*) {}
    virtual void Notifica(int32_t, const int32_t*) {}
    virtual void HijoCambiaActivo(ControlTerminal*) {}
    virtual void HijoCambiaDisponible(ControlTerminal*) {}
    // The window's position; (-1, -1) without a window.
    virtual void GetPos(int32_t& x, int32_t& y) const;
    // Moves the window to the point keeping its size.
    virtual void SetPos(int32_t x, int32_t y);
    virtual bool IsHijoVisible(const ControlTerminal*) const { return true; }
    // TECLA and GESTORCARAS have no window and never show.
    virtual bool TieneVentana() const { return false; }
    // The kind's window, placed from the node by Init.
    virtual std::unique_ptr<VentanaTerminal> CreaVentana();
    // CARA, BOTON and MULTI place their window from the LAYOUT record.
    virtual bool VentanaDeLayout() const { return false; }

    void SetActivo(bool v);
    void SetDisponible(bool v);
    // Moves the window by a screen size on its anchored axes.
    void AddOrigen(int32_t ancho, int32_t alto);
    void QuitaOrigen(int32_t ancho, int32_t alto);
    // Shown while available, enabled and accepted by its container; hidden otherwise.
    void Refresca();
    // The LAYOUT record the entry names, else the entry's own record.
    const NodoMsb* GetLayoutNodo() const;
    const InfoBoton* GetInfoBoton() const;

    uint8_t inicializado = 0;
    int32_t idElemento = 0;
    Terminal* terminal = nullptr;
    int32_t pagina = 0;
    int32_t grupo = 0;
    uint8_t disponible = 0;
    uint8_t activo = 0;
    uint8_t gris = 0;
    ControlTerminal* contenedor = nullptr;
    int32_t accion = kSinAccion;
    int32_t tooltip = kSinTooltip;
    std::unique_ptr<VentanaTerminal> ventana;
    // Whether the window is shown, and the last state record the control took.
    uint8_t mostrado = 0;
    ElementoPanel estado;
    uint8_t letraTecla = kSinAccion;

protected:
    const NodoMsb* atributos = nullptr;
    char bmps[32] = {};
};

// A tooltip for that element, text id and action, written into the buffer; null without text.
const char* TooltipControl(const Terminal* t, int32_t pagina, int32_t id, int32_t texto, int32_t accion, char* buffer,
                           int32_t tamano);
