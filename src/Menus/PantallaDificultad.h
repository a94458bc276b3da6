// The difficulty chooser: easy, normal or hard for the session's profile, then the session's
// mission starts. Escape or the right button goes back to the campaign missions screen.
#pragma once

#include "Menus/PantallaBotones.h"

class PantallaDificultad : public PantallaBotones {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\DIFICULTAD.GRL";
    static constexpr const char* kFondo = "DIFICULTAD";
    static constexpr int kNumBotones = 3;
    // By difficulty: easy, normal, hard.
    static const Boton kBotones[kNumBotones];

    PantallaDificultad() : PantallaBotones(botones, kBotones) {}
    ~PantallaDificultad() override { PantallaBotones::Free(); }
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Notifica(int32_t contexto, const EventoInput& evento) override { NotificaMando(contexto, evento); }

    V_BotonGrafico* botones[kNumBotones] = {};

private:
    // Sets the profile's difficulty and starts the session's mission.
    void Pulsa(int32_t boton) override;
    // Back to the campaign missions screen.
    void Vuelve() override;
};
