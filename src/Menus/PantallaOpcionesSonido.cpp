// The sound options.
#include "Menus/PantallaOpcionesSonido.h"

#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorMusica.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Main/EstadoMenuJuego.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Menus/PantallaOpciones.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/DispositivoSonido.h"
#include "Ventanas/V_Deslizador.h"
#include "utils/Opciones.h"

#include <new>

namespace {

// Design positions by slider: effects, music, general, allies, briefing.
constexpr int32_t kYVolumen[PantallaOpcionesSonido::kNumVolumenes] = {169, 129, 88, 210, 248};

// Ties each volume slider to its field in g_Opciones and sends changes on to whatever is playing.
// CampoVolumen does the mapping for both Abre, which reads the fields, and CambiaVolumen, which
// writes them; it gives null without options or for an unknown index. The enum value is at once
// the index into volumenes, the index into kYVolumen and the case here, so a new volume has to be
// added to all of them. A slider move enters through OnNotificaHija and goes to CambiaVolumen or
// CambiaMusica, which save first and then update the sound.
float* CampoVolumen(int32_t cual) {
    if (!g_Opciones) return nullptr;
    switch (cual) {
        case PantallaOpcionesSonido::VOL_EFECTOS: return &g_Opciones->volEfectosJuego;
        case PantallaOpcionesSonido::VOL_MUSICA: return &g_Opciones->volMusicaJuego;
        case PantallaOpcionesSonido::VOL_GENERAL: return &g_Opciones->volGeneral;
        case PantallaOpcionesSonido::VOL_ALIADOS: return &g_Opciones->volAllied;
        case PantallaOpcionesSonido::VOL_BRIEFING: return &g_Opciones->volBriefing;
        default: return nullptr;
    }
}

// Also serves as the null check for callers that go on to use g_SupraInterfaz.
bool HayMision() { return g_SupraInterfaz && g_SupraInterfaz->IsInicializado(); }

} // namespace

float PantallaOpcionesSonido::VolumenDePosicion(int32_t v) {
    // The single-precision hundredth lies just below 0.01: 70 stores a little under 0.7.
    const float f = float(double(v) * double(0.01f));
    return f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
}

int32_t PantallaOpcionesSonido::PosicionDeVolumen(float volumen) {
    const double p = double(volumen) * 100.0;
    // A NaN is not equal to itself, so it gives 0. Both limits are applied before the cast,
    // because converting an out-of-range double to an integer is undefined. A volume of 0.756
    // gives 75.
    if (!(p == p) || p <= 0.0) return 0;
    return p >= 100.0 ? 100 : int32_t(p);
}

void PantallaOpcionesSonido::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    // Taken by reference, so the array entries themselves are cleared and not copies of them.
    for (V_Deslizador*& d : volumenes) d = nullptr;
    musica = nullptr;
}

int PantallaOpcionesSonido::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                                 const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    // The reference stores each new slider in its array slot, in enum order, which OnNotificaHija
    // relies on to find the volume.
    for (V_Deslizador*& d : volumenes) {
        d = new (std::nothrow) V_Deslizador;
        if (!d) return 1;
        d->Init(256, 30, 16, 18, 27, 15);
        // Position 50 is only the starting value; Abre replaces it when there are options.
        d->SetRango(0, 100, 50);
        AddHija(d);
    }
    musica = new (std::nothrow) V_Deslizador;
    if (!musica) return 1;
    musica->Init(187, 30, 66, 18, 27, 15);
    musica->SetRango(0, 1, 0);
    AddHija(musica);
    return 0;
}

void PantallaOpcionesSonido::Abre() {
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    for (int32_t i = 0; i < kNumVolumenes; i++) {
        const float* campo = CampoVolumen(i);
        // Without options there is no field, and the slider keeps the position it had.
        if (campo) volumenes[i]->SetValor(PosicionDeVolumen(*campo));
    }
    // The switch is inverted: music on is position 0, matching the v == 0 test in CambiaMusica.
    if (g_Opciones) musica->SetValor(g_Opciones->musicaJuego ? 0 : 1);
    SetEnfocada(nullptr);
    CargaLibreriaOpciones(*this, kLibreria, kFondo);
    // Has to follow the library load, which provides the image shared by all six sliders.
    GEBitmap* barra = dueno ? BuscaGrafico("botonbarra") : nullptr;
    for (V_Deslizador* d : volumenes) d->imagenPulgar = barra;
    musica->imagenPulgar = barra;
}

void PantallaOpcionesSonido::Cierra() {
    // The bar image belongs to the library the owner frees.
    for (V_Deslizador* d : volumenes)
        if (d) d->imagenPulgar = nullptr;
    if (musica) musica->imagenPulgar = nullptr;
}

void PantallaOpcionesSonido::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    // The enum order is not the order on screen: from the top come general at 88, music at 129,
    // effects at 169, allies at 210 and briefing at 248.
    for (int32_t i = 0; i < kNumVolumenes; i++)
        if (volumenes[i]) volumenes[i]->SetPos(offsetX + 354, offsetY + kYVolumen[i]);
    if (musica) musica->SetPos(offsetX + 248, offsetY + 329);
}

void PantallaOpcionesSonido::CambiaVolumen(int32_t cual, int32_t v) {
    float* campo = CampoVolumen(cual);
    // Past this point g_Opciones is known to exist, since CampoVolumen returns null without it.
    if (!campo) return;
    const float volumen = VolumenDePosicion(v);
    *campo = volumen;
    // Saved before any sound is touched, so the choice is kept even when nothing is playing. The
    // allies and briefing volumes go no further than this.
    g_Opciones->Save();
    if (cual == VOL_MUSICA) {
        // A music change can reach two places: the running mission's music and the music of the
        // menu that owns this screen.
        if (HayMision() && g_SupraInterfaz->musica) g_SupraInterfaz->musica->SetVolumen(volumen);
        if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
            static_cast<EstadoMenuPrincipal*>(dueno)->SetVolumenMusicaB(volumen);
        else if (dueno && tipoDueno == DUENO_MENU_JUEGO)
            static_cast<EstadoMenuJuego*>(dueno)->SetVolumenMusicaC(volumen);
    } else if (cual == VOL_EFECTOS) {
        // Effects have a target only while a mission is running and its world has a sound manager.
        if (HayMision() && g_Mundo && g_Mundo->GetGestorSndFis())
            g_Mundo->GetGestorSndFis()->SetVolumenGeneral(volumen);
    } else if (cual == VOL_GENERAL) {
        if (g_DispositivoSonido) g_DispositivoSonido->SetVolumen(volumen);
    }
}

void PantallaOpcionesSonido::CambiaMusica(int32_t v) {
    if (!g_Opciones) return;
    // The flag is set and saved before the owner is told to update its menu music.
    g_Opciones->musicaJuego = v == 0;
    g_Opciones->Save();
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
        static_cast<EstadoMenuPrincipal*>(dueno)->UpdateMusicaMenu();
    else if (dueno && tipoDueno == DUENO_MENU_JUEGO)
        static_cast<EstadoMenuJuego*>(dueno)->UpdateMusicaMenuC();
}

void PantallaOpcionesSonido::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija || codigo != NOTIF_SLIDER_H_MUEVE) return;
    if (hija == musica) {
        // The position is read from the slider itself; the value sent with the notification is not
        // used.
        CambiaMusica(musica->valor);
        return;
    }
    for (int32_t i = 0; i < kNumVolumenes; i++)
        if (hija == volumenes[i]) CambiaVolumen(i, volumenes[i]->valor);
}

bool PantallaOpcionesSonido::OnKey(int32_t contexto, const EventoInput& e) {
    // This screen does not derive from PantallaNavegable, so it handles Escape and the right
    // button itself.
    if (e.tipo == EVT_TECLA_ABAJO && e.modificadores == 0 && e.a == 27) {
        VuelveAOpciones(*this);
        return true;
    }
    return PantallaMenu::OnKey(contexto, e);
}

void PantallaOpcionesSonido::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        VuelveAOpciones(*this);
        // The click ends here and is not passed on to the sliders.
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}
