// Message boxes over SDL, falling back to standard error.
#include "Plataforma/CajaMensaje.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Messages go to standard error first, then to an SDL box if the environment names a display.
// Without one the reply comes at once and nothing waits for a click; a question box that SDL fails
// to show gets that same reply, No or Abort.
bool HayPantalla() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
    // Another driver name, or none, still needs one of these two variables to be set.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

} // namespace

RespuestaCaja PlataformaCajaMensaje(const char* titulo, const char* texto, BotonesCaja botones,
                                    const EtiquetasSiNo& etiquetas) {
    std::fprintf(stderr, "%s: %s\n", titulo, texto);
    if (!HayPantalla()) {
        if (botones == BotonesCaja::Aceptar) return RespuestaCaja::Aceptar;
        return botones == BotonesCaja::SiNo ? RespuestaCaja::No : RespuestaCaja::Abortar;
    }
    if (botones == BotonesCaja::SiNo) {
        // The ids 0 and 1 are what SDL hands back in elegido; Escape picks No and Return picks
        // Yes.
        const SDL_MessageBoxButtonData siNo[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, etiquetas.no ? etiquetas.no : "No"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, etiquetas.si ? etiquetas.si : "S\xC3\xAD"},
        };
        SDL_MessageBoxData datos{SDL_MESSAGEBOX_WARNING, nullptr, titulo, texto, 2, siNo, nullptr};
        // A box closed without a button leaves -1, which counts as No.
        int elegido = -1;
        if (SDL_ShowMessageBox(&datos, &elegido) != 0) return RespuestaCaja::No;
        return elegido == 1 ? RespuestaCaja::Si : RespuestaCaja::No;
    }
    if (botones == BotonesCaja::Aceptar) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, titulo, texto, nullptr);
        return RespuestaCaja::Aceptar;
    }
    const SDL_MessageBoxButtonData botonesSdl[] = {
        {0, 0, "Abort"},
        {0, 1, "Retry"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 2, "Ignore"},
    };
    SDL_MessageBoxData datos{SDL_MESSAGEBOX_ERROR, nullptr, titulo, texto, 3, botonesSdl, nullptr};
    int elegido = -1;
    if (SDL_ShowMessageBox(&datos, &elegido) != 0) return RespuestaCaja::Abortar;
    if (elegido == 1) return RespuestaCaja::Reintentar;
    if (elegido == 2) return RespuestaCaja::Ignorar;
    // Reached by id 0 and by -1, so closing the box aborts.
    return RespuestaCaja::Abortar;
}
