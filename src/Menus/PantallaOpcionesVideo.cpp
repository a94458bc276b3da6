// The video options.
#include "Menus/PantallaOpcionesVideo.h"

#include "Main/EstadoMenuJuego.h"
#include "Main/FuentesAplicacion.h"
#include "Menus/PantallaOpciones.h"
#include "Ventanas/V_BotonTexto.h"
#include "Ventanas/V_Deslizador.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <new>

namespace {

// Lets the player pick a display mode with a four-step slider. CreaDeslizadorVideo builds each
// slider, Init makes them children of the screen together with the accept button, and Abre
// refreshes the stored mode and the thumb images at each opening. The choice lives only in the
// resolution slider until OnNotificaHija or Sale hands it to g_Opciones, and both then end in
// VuelveAOpciones. Init must have succeeded before Abre, which uses the sliders without checking
// them.
V_Deslizador* CreaDeslizadorVideo(const char* const (&ids)[4], int32_t valor) {
    auto* d = new (std::nothrow) V_Deslizador;
    if (!d) return nullptr;
    d->Init(226, 19, 6, 48, 18, 15);
    d->SetRango(0, 3, valor);
    uint32_t textos[4];
    for (int i = 0; i < 4; i++) textos[i] = IdCadena(ids[i]);
    d->SetTextos(textos, 4, Fuente14, 0xF81F);
    return d;
}

} // namespace

void PantallaOpcionesVideo::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    // The children go with the base Free, so the pointers are only cleared here, not deleted.
    resolucion = detalle = nullptr;
    botonAceptar = nullptr;
}

int PantallaOpcionesVideo::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                                const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    static const char* const kResoluciones[4] = {"R640", "R800", "R024", "R280"};
    static const char* const kDetalles[4] = {"DET0", "DET1", "DET2", "DET3"};
    resolucion = CreaDeslizadorVideo(kResoluciones, 0);
    if (!resolucion) return 1;
    AddHija(resolucion);
    // The detail slider is made with 4, clamped into its range.
    detalle = CreaDeslizadorVideo(kDetalles, 4);
    if (!detalle) return 1;
    AddHija(detalle);
    botonAceptar = new (std::nothrow) V_BotonTexto;
    if (!botonAceptar) return 1;
    // Without a string table the id itself becomes the caption; an id the table does not know
    // gives an empty one.
    const char* texto = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre("MVOK") : "MVOK";
    botonAceptar->Init(Fuente26, kColorMenuNormal, kColorMenuResaltado, texto ? texto : "", -1, nullptr);
    AddHija(botonAceptar);
    return 0;
}

void PantallaOpcionesVideo::Abre() {
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    // The slider is set from the options at each opening, so a move that was never stored does not
    // survive.
    resolucion->SetValor(g_Opciones ? g_Opciones->modoVideo : 0);
    SetEnfocada(nullptr);
    // The library has to be loaded before BuscaGrafico can find the thumb image in it.
    CargaLibreriaOpciones(*this, kLibreria, kFondo);
    GEBitmap* barra = dueno ? BuscaGrafico("botonbarra") : nullptr;
    resolucion->imagenPulgar = barra;
    detalle->imagenPulgar = barra;
}

void PantallaOpcionesVideo::Cierra() {
    // The bar image belongs to the library the owner frees.
    if (resolucion) resolucion->imagenPulgar = nullptr;
    if (detalle) detalle->imagenPulgar = nullptr;
}

void PantallaOpcionesVideo::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    // The checks let this run before Init has made the children.
    if (resolucion) resolucion->SetPos(offsetX + 305, offsetY + 100);
    if (detalle) detalle->SetPos(offsetX + 305, offsetY + 180);
    if (botonAceptar) botonAceptar->SetPosCentro(offsetX + 320, offsetY + 419);
}

void PantallaOpcionesVideo::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (hija != botonAceptar || codigo != NOTIF_BOTON_ACTIVADO) return;
    if (g_Opciones) g_Opciones->SetModoVideo(resolucion->valor);
    VuelveAOpciones(*this);
}

void PantallaOpcionesVideo::Sale() {
    // The comparison comes before the store, which would make both values equal. With mode 1
    // stored and the slider on 2, mode 2 is stored and an in-game owner is marked; with the slider
    // on 1, nothing is written.
    if (g_Opciones && resolucion->valor != g_Opciones->modoVideo) {
        g_Opciones->SetModoVideo(resolucion->valor);
        if (dueno && tipoDueno == DUENO_MENU_JUEGO) static_cast<EstadoMenuJuego*>(dueno)->MarcaModoVideoCambiado();
    }
    VuelveAOpciones(*this);
}

bool PantallaOpcionesVideo::OnKey(int32_t contexto, const EventoInput& e) {
    // 27 is the Escape key, taken only without modifiers; other keys go on to the base screen.
    if (e.tipo == EVT_TECLA_ABAJO && e.modificadores == 0 && e.a == 27) {
        Sale();
        return true;
    }
    return PantallaMenu::OnKey(contexto, e);
}

void PantallaOpcionesVideo::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        Sale();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}
