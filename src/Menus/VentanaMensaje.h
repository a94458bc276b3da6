// The window of the developer test screen: three text buttons that print which one was pressed,
// a box that can be dragged, and the message (or the title while there is none) at its corner.
#pragma once

#include "Ventanas/V_Ventana.h"

class GEFuente;
class V_BotonTexto;
class V_VentanaArrastrable;

class VentanaMensaje : public V_Ventana {
public:
    static constexpr const char* kFuente = "DATA\\FONTS\\Font_14.fnm";

    ~VentanaMensaje() override;
    void Free() override;
    int Init(const char* titulo, const GERectangulo& r);
    void Draw(GEAreaDibujo& area) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;

    const char* mensaje = nullptr;
    V_BotonTexto* botones[3] = {};
    V_VentanaArrastrable* arrastrable = nullptr;
    // The buttons' font, owned.
    GEFuente* fuente = nullptr;
};
