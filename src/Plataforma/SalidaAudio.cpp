// The SDL audio device; SDL converts the mixer's format to the device's when they differ.
#include "Plataforma/SalidaAudio.h"

#include "Plataforma/MezcladorAudio.h"
#include "Plataforma/RegistroSistema.h"

#include <SDL.h>

namespace {

void LlamadaAudio(void* datos, Uint8* flujo, int bytes) {
    static_cast<MezcladorAudio*>(datos)->Mezcla(reinterpret_cast<int16_t*>(flujo), bytes / 4);
}

} // namespace

int SalidaAudio::Abre(MezcladorAudio* mezclador) {
    Cierra();
    if (!mezclador) return 1;
    // Probing for a device that is not there is the log's business, not the player's.
    PlataformaDesviaMensajesSistema();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
    subsistema_ = true;
    SDL_AudioSpec deseada{};
    deseada.freq = mezclador->GetFrecuenciaSalida();
    deseada.format = AUDIO_S16SYS;
    deseada.channels = 2;
    deseada.samples = 1024;
    deseada.callback = LlamadaAudio;
    deseada.userdata = mezclador;
    SDL_AudioSpec obtenida{};
    dispositivo_ = SDL_OpenAudioDevice(nullptr, 0, &deseada, &obtenida, 0);
    if (dispositivo_ == 0) {
        Cierra();
        return 1;
    }
    SDL_PauseAudioDevice(dispositivo_, 0);
    return 0;
}

void SalidaAudio::Cierra() {
    if (dispositivo_ != 0) SDL_CloseAudioDevice(dispositivo_);
    dispositivo_ = 0;
    if (subsistema_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsistema_ = false;
}
