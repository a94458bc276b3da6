// The sound options: five volume sliders (0-100) and the music switch (0 on, 1 off). Every move
// is stored in the options file at once and reaches what plays: the mission's music and effects,
// the menu music, the sound device's master volume. Escape or the right button goes back.
#pragma once

#include "Menus/PantallaMenu.h"

class V_Deslizador;

class PantallaOpcionesSonido : public PantallaMenu {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\soundopts.GRL";
    static constexpr const char* kFondo = "soundopts";
    enum { VOL_EFECTOS, VOL_MUSICA, VOL_GENERAL, VOL_ALIADOS, VOL_BRIEFING, kNumVolumenes };

    ~PantallaOpcionesSonido() override { PantallaOpcionesSonido::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    // A slider position as a stored volume: v times the single-precision hundredth, in 0-1.
    static float VolumenDePosicion(int32_t v);
    // A stored volume as a slider position, truncated toward zero.
    static int32_t PosicionDeVolumen(float volumen);

    V_Deslizador* volumenes[kNumVolumenes] = {};
    V_Deslizador* musica = nullptr;

private:
    void CambiaVolumen(int32_t cual, int32_t v);
    void CambiaMusica(int32_t v);
};
