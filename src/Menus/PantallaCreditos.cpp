// The credits screen.
#include "Menus/PantallaCreditos.h"

#include "Main/EstadoMenuPrincipal.h"
#include "Sonido/Musica.h"
#include "utils/Opciones.h"

#include <cstdio>

// Shows one picture per page and swaps the menu music for the credits' own while open. Keys and
// clicks change pagina and then call MuestraPagina, which loads the picture through the main menu
// state. Abre silences the menu music and arms retardoMusica; Update starts the new music, and
// Cierra undoes both.
const char* const PantallaCreditos::kPaginas[kNumPaginas] = {"0.jpg", "0.jpg", "0.jpg", "0.jpg", "0.jpg",
                                                             "0.jpg", "0.jpg", "0.jpg", "0.jpg"};

void PantallaCreditos::MuestraPagina() {
    if (!dueno || tipoDueno != DUENO_MENU_PRINCIPAL || pagina < 0 || pagina >= kNumPaginas) return;
    char ruta[260];
    std::snprintf(ruta, sizeof ruta, "%s%s", kCarpeta, kPaginas[pagina]);
    static_cast<EstadoMenuPrincipal*>(dueno)->LoadGrlNombre(ruta, kImagen, nullptr);
}

void PantallaCreditos::VuelvePrincipal() {
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->GetPantallaPrincipal());
}

void PantallaCreditos::Abre() {
    pagina = 0;
    MuestraPagina();
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    EnfocaActual();
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL) static_cast<EstadoMenuPrincipal*>(dueno)->SetMusicaMenu(false);
    // The credits' own music starts on the next frame.
    retardoMusica = 1;
}

void PantallaCreditos::Update() {
    // Abre sets the counter to 1, so the first Update brings it to 0 and starts the music; later
    // ones skip the block. With game music off, musica stays 0 and Cierra has nothing to stop.
    if (retardoMusica > 0) {
        --retardoMusica;
        if (retardoMusica == 0 && g_Opciones && g_Opciones->musicaJuego)
            musica = PlayMusica(kMusica, g_Opciones->volMusicaJuego, 0);
    }
    PantallaMenu::Update();
}

void PantallaCreditos::Cierra() {
    if (musica != 0) StopMusica(musica);
    musica = 0;
    // Cancels a start still pending when the screen closes before its first Update.
    retardoMusica = 0;
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL) static_cast<EstadoMenuPrincipal*>(dueno)->SetMusicaMenu(true);
    SetEnfocada(nullptr);
}

bool PantallaCreditos::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: ActivaFoco(); return true;
        case 27: VuelvePrincipal(); return true;
        case 37:
            // The pages do not wrap: the arrows stop at 0 and 8, yet the key still counts as
            // handled.
            if (pagina > 0) {
                --pagina;
                MuestraPagina();
            }
            return true;
        case 39:
            if (pagina < kNumPaginas - 1) {
                ++pagina;
                MuestraPagina();
            }
            return true;
        case 38:
        case 40: Navega(e.a); return true;
        default: return false;
    }
}

void PantallaCreditos::OnMouse(int32_t, const EventoInput& e) {
    if (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_IZQ_DOBLE) {
        // From page 0, eight clicks reach page 8 and the ninth leaves. A double-click event counts
        // as a click too, so quick clicking loses no pages.
        if (pagina >= kNumPaginas - 1) {
            VuelvePrincipal();
            return;
        }
        ++pagina;
        MuestraPagina();
    } else if (e.tipo == EVT_DCHO_ABAJO) {
        VuelvePrincipal();
    }
}

void PantallaCreditos::Notifica(int32_t contexto, const EventoInput& e) {
    if (e.tipo != EVT_USUARIO_PULSA) {
        V_Ventana::Notifica(contexto, e);
        return;
    }
    // Codes 4 and 5 become the up and down arrow keys for Navega; codes without a case are
    // dropped.
    switch (e.a) {
        case 1: ActivaFoco(); break;
        case 4: Navega(38); break;
        case 5: Navega(40); break;
        default: break;
    }
}
