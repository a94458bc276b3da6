// The game screen's window of the viewers' frame buttons: it sits over every viewer, holds the
// buttons the viewers place in it, and takes the pointer only over one of them. The buttons stay
// their viewers': the window never deletes them.
#pragma once

#include "Ventanas/V_Ventana.h"

class VentanaBotonesVisor : public V_Ventana {
public:
    // Above the main viewers (layer 100) and the dramatic one (105).
    static constexpr int32_t kCapa = 106;

    VentanaBotonesVisor() = default;
    ~VentanaBotonesVisor() override;
    VentanaBotonesVisor(const VentanaBotonesVisor&) = delete;
    VentanaBotonesVisor& operator=(const VentanaBotonesVisor&) = delete;

    // Window init over the screen rectangle.
    int Init(const GERectangulo& r);
    void Free() override;
    int IsInside(int32_t x, int32_t y) override;

private:
    // Every button leaves the window without being deleted.
    void SueltaBotones();
};
