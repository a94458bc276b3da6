// What the window system asks of the application: the pointer, its capture, the cursor, the
// input method and the application's fonts. The application sets it when it starts.
#pragma once

#include <cstdint>

class GEFuente;

// The application fonts the windows draw with.
enum FuenteVentanas { FUENTE_VENTANAS_CHAT, FUENTE_VENTANAS_12_COLOR, FUENTE_VENTANAS_8_LIBRETA };

struct ServiciosVentanas {
    // A pointer move has been seen since the window was last deactivated; only then is the
    // position meaningful.
    virtual bool IsRatonVisto() const = 0;
    virtual int32_t GetRatonX() const = 0;
    virtual int32_t GetRatonY() const = 0;
    // The system's pointer capture, held while a window has the tree's capture.
    virtual void SetCapturaRaton() = 0;
    virtual void ReleaseCapturaRaton() = 0;
    // The game cursor, hidden while a window has the focus.
    virtual void ShowCursor(bool mostrar) = 0;
    // A message state is current: tooltips are not drawn over it.
    virtual bool IsEstadoMensaje() const = 0;
    // The input method, on while an oriental text field is edited.
    virtual void ActivaIME() = 0;
    virtual void DesactivaIME() = 0;
    // The field being edited with it, in screen pixels: where the system shows its candidates.
    virtual void ColocaIME(int32_t x, int32_t y, int32_t ancho, int32_t alto) = 0;
    // Null when the font is not loaded: the built-in character set then measures and draws.
    virtual const GEFuente* GetFuenteVentanas(FuenteVentanas fuente) const = 0;
    virtual ~ServiciosVentanas() = default;
};

// Null until the application starts, and after it ends: windows then work without a pointer,
// cursor or fonts.
void SetServiciosVentanas(ServiciosVentanas* servicios);
ServiciosVentanas* GetServiciosVentanas();
