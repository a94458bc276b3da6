// The window of the developer test screen: shows its message, or its title while there is none.
// Its buttons and draggable box come with the widgets.
#pragma once

#include "utils/V_Ventana.h"

class VentanaMensaje : public V_Ventana {
public:
    ~VentanaMensaje() override { VentanaMensaje::Free(); }
    int Init(const char* titulo, const GERectangulo& r);
    void Draw(GEAreaDibujo& area) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;

    const char* mensaje = nullptr;
};
