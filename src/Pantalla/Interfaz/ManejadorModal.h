// Modal mouse handlers: while one is set, the window manager hands it every mouse event of its tree
// instead of the windows, and the game screen takes the pointer's cursor from it. The help pointer
// is one: a left press opens the manual at the page of what lies under the pointer.
#pragma once

#include "Ventanas/GestorVentanas.h"

#include <cstdint>

class ManejadorModal : public ManejadorRatonModal {
public:
    ~ManejadorModal() override { puesto = 0; }
    // Clears the set byte; its old value.
    virtual uint8_t Libera() {
        const uint8_t antes = puesto;
        puesto = 0;
        return antes;
    }
    void OnRaton(int32_t, V_Ventana*, const EventoInput&) override {}
    virtual int32_t GetCursor() { return 0; }
    bool TooltipInmediato() override { return false; }
    // Releases (through the derived class's own release) and sets the set byte; 0.
    int Init() {
        Libera();
        puesto = 1;
        return 0;
    }
    bool IsPuesto() const { return puesto != 0; }

protected:
    uint8_t puesto = 0;
};

class PunteroAyuda final : public ManejadorModal {
public:
    static constexpr int32_t kCursorAyuda = 10;

    uint8_t Libera() override {
        puesto = 0;
        return 0;
    }
    // A right press leaves the window manager without its modal handler; a left press asks the
    // window under the pointer what lies there and opens the manual at its page.
    void OnRaton(int32_t contexto, V_Ventana* raiz, const EventoInput& evento) override;
    int32_t GetCursor() override { return kCursorAyuda; }
    bool TooltipInmediato() override { return true; }
    // The manual page of the window or entity under the screen point; empty when it has none.
    static void GetPaginaAyuda(V_Ventana* raiz, int32_t x, int32_t y, char* pagina, int32_t largo);
};
