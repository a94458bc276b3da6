// Text buttons: a caption that lights up under the pointer or with the screen's focus and reports
// clicks to its parent (code 1 left, 2 right); the variant with a tick box beside the caption.
#pragma once

#include "Ventanas/V_Ventana.h"

class GEFuente;

class V_BotonTexto : public V_Ventana {
public:
    ~V_BotonTexto() override { V_BotonTexto::Free(); }

    void Draw(GEAreaDibujo& area) override;
    void OnMouseEnter() override { resaltado = true; }
    void OnMouseLeave() override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Pulsa(int32_t) override;
    void Activa() override;
    void OnGanaFoco() override;
    void OnPierdeFoco() override;

    // The caption's first '&' gives the hotkey (the character after it); a hotkey other than -1
    // replaces it.
    virtual int Init(GEFuente* fuente, int32_t color, int32_t colorResaltado, const char* texto, int32_t hotkey,
                     const GERectangulo* r);
    virtual int32_t GetAncho();
    void SetPosCentro(int32_t cx, int32_t cy);

    bool resaltado = false;
    GEFuente* fuente = nullptr;
    int32_t color = 0;
    int32_t colorResaltado = 0;
    bool activo = false;

protected:
    // The caption's rectangle at (0, 0) and its drawing point in the button's own area.
    void DibujaTitulo(GEAreaDibujo& sub, const PuntoVentana& p, GERectangulo& r);
    // The window, then the caption in the button's own area sub; r as DibujaTitulo gives it.
    void DibujaBoton(GEAreaDibujo& area, GEAreaDibujo& sub, GERectangulo& r);
};

class V_BotonTextoColor : public V_BotonTexto {
public:
    using V_BotonTexto::Init;
    int Init(GEFuente* fuente, int32_t color, int32_t colorResaltado, const char* texto, bool marcadoInicial,
             int32_t hotkey, const GERectangulo* r);
    void Draw(GEAreaDibujo& area) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    // The caption and the tick box.
    int32_t GetAncho() override;

    bool marcado = false;
};
