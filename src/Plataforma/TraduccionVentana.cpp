// Window events into window messages: size changes, activation, close and display changes.
#include "Plataforma/Mensajes.h"
#include "Plataforma/Video.h"

#include <SDL.h>

bool PlataformaTraduceVentana(const void* eventoSdl, HVentana ventana) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(eventoSdl);
    if (e.type == SDL_DISPLAYEVENT) {
        if (ventana) PlataformaPostMensaje(ventana, WM_DISPLAYCHANGE, 0, 0);
        return true;
    }
    if (e.type != SDL_WINDOWEVENT) return false;
    // Where the pointer stands is known again at its next motion over the window: after it leaves,
    // and after the window moves or changes size under a still pointer (SDL's copy then is where the
    // pointer was over the old window, the top left corner of a window laid over the screen).
    switch (e.window.event) {
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: PlataformaRatonConocido(false); break;
        default: break;
    }
    if (!ventana) return true;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: PlataformaPostMensaje(ventana, WM_SIZE, SIZE_MINIMIZED, 0); break;
        case SDL_WINDOWEVENT_RESTORED: PlataformaPostMensaje(ventana, WM_SIZE, SIZE_RESTORED, 0); break;
        case SDL_WINDOWEVENT_MAXIMIZED: PlataformaPostMensaje(ventana, WM_SIZE, SIZE_MAXIMIZED, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: PlataformaPostMensaje(ventana, WM_ACTIVATE, WA_ACTIVE, 0); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: PlataformaPostMensaje(ventana, WM_ACTIVATE, WA_INACTIVE, 0); break;
        case SDL_WINDOWEVENT_CLOSE: PlataformaPostMensaje(ventana, WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: PlataformaPostMensaje(ventana, WM_DISPLAYCHANGE, 0, 0); break;
        default: break;
    }
    return true;
}
