// The difficulty chooser: easy, normal or hard for the session's profile, then the session's
// mission starts. Escape or the right button goes back to the campaign missions screen.
#pragma once

#include "Menus/PantallaMenu.h"

class V_BotonGrafico;

class PantallaDificultad : public PantallaMenu {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\DIFICULTAD.GRL";
    static constexpr const char* kFondo = "DIFICULTAD";
    static constexpr int kNumBotones = 3;
    struct Boton {
        const char* imagen;
        int32_t x, y;
    };
    // By difficulty: easy, normal, hard.
    static const Boton kBotones[kNumBotones];

    ~PantallaDificultad() override { PantallaDificultad::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t contexto, const EventoInput& evento) override;

    V_BotonGrafico* botones[kNumBotones] = {};

private:
    void VuelveCampana();
};
