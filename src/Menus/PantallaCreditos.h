// The credits: a slide show of full-screen pictures with a music of its own. The arrows turn the
// pages; a click turns to the next one and leaves from the last; Escape or the right button goes
// back to the main menu, whose music comes back.
#pragma once

#include "Menus/PantallaMenu.h"

class PantallaCreditos : public PantallaMenu {
public:
    static constexpr int32_t kNumPaginas = 9;
    static constexpr const char* kCarpeta = "DATA\\CREDITOS\\";
    static constexpr const char* kImagen = "CREDITOS_0";
    static constexpr const char* kMusica = "M_CREDIT.WAV";
    // The picture of each page, in the folder above.
    static const char* const kPaginas[kNumPaginas];

    ~PantallaCreditos() override { PantallaCreditos::Free(); }
    void Abre() override;
    void Cierra() override;
    void Update() override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t contexto, const EventoInput& evento) override;
    void OnNotificaHija(V_Ventana*, int32_t, int32_t) override {}

    int32_t pagina = 0;
    // The credits music's play handle, 0 for none.
    int32_t musica = 0;
    int32_t retardoMusica = 0;

private:
    void MuestraPagina();
    void VuelvePrincipal();
};
