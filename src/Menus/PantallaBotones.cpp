// The fixed-button screen base.
#include "Menus/PantallaBotones.h"

#include "Ventanas/V_BotonGrafico.h"

#include <algorithm>
#include <new>

// Runs a menu screen's buttons from two arrays that the derived class owns and that must outlive
// the spans. Index i ties a button to its picture, its place and the number Pulsa receives.
// CreaBotones has to come first, since MuestraBotones and SetRect skip null buttons. The table is
// cut to the button count, so loops over it stay inside both arrays.
PantallaBotones::PantallaBotones(std::span<V_BotonGrafico*> botones, std::span<const Boton> tabla)
    : botones_(botones), tabla_(tabla.first(std::min(tabla.size(), botones.size()))) {}

void PantallaBotones::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    for (V_BotonGrafico*& b : botones_) b = nullptr;
}

int PantallaBotones::CreaBotones(bool enNavegacion) {
    // The first failure returns at once: earlier buttons stay made, later entries stay as they
    // were.
    for (V_BotonGrafico*& b : botones_) {
        b = CreaBotonGrafico();
        if (!b) return 1;
        if (enNavegacion) AddNavegable(b);
    }
    return 0;
}

void PantallaBotones::MuestraBotones() {
    for (size_t i = 0; i < tabla_.size(); ++i)
        if (botones_[i]) botones_[i]->SetGrafico(BuscaGrafico(tabla_[i].imagen));
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    // Goes through the virtual SetRect, which places the buttons.
    SetRect(r);
    EnfocaActual();
}

void PantallaBotones::Cierra() {
    for (V_BotonGrafico* b : botones_)
        if (b) b->SetGrafico(nullptr);
    SetEnfocada(nullptr);
}

void PantallaBotones::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    for (size_t i = 0; i < tabla_.size(); ++i)
        if (botones_[i]) botones_[i]->SetPos(offsetX + tabla_[i].x, offsetY + tabla_[i].y);
}

void PantallaBotones::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija || codigo != NOTIF_BOTON_ACTIVADO) return;
    for (size_t i = 0; i < botones_.size(); ++i) {
        if (botones_[i] == hija) {
            Pulsa(int32_t(i));
            return;
        }
    }
}
