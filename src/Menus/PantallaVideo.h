// The intro video screen: plays the three opening videos one after another, any key or button
// skipping the current one, then shows the main menu.
#pragma once

#include "Menus/PantallaMenu.h"

#include <cstdint>

class GEVideoStream;

class PantallaVideo : public PantallaMenu {
public:
    static constexpr int32_t kPasoMenu = 3;

    PantallaVideo() = default;
    ~PantallaVideo() override { PantallaVideo::Free(); }
    void Free() override;

    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    // Closes the current video and takes the next step.
    void Siguiente();

    int32_t GetIndice() const { return indice; }
    const GEVideoStream* GetVideo() const { return video; }

    int32_t indice = 0;
    bool saltar = false;
    GEVideoStream* video = nullptr;
};
