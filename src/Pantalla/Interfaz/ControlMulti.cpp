// A button that stands for one of its contained buttons.
#include "Pantalla/Interfaz/ControlMulti.h"

#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/Interfaz/VentanasTerminal.h"

#include <algorithm>

// Lets one button stand for a list of child buttons and runs the popup with the others.
// ActualizaContenedor settles the choice on each pass, and Elige copies that child's action, state
// and pictures here. Pulsa reports the chosen child, PulsaDerecho opens or closes the list, and a
// click on a listed child returns through HijoPulsado as the new choice. The list counts as open
// only while the terminal names this control for its page and cuentaCierre is above zero.
ControlMulti::~ControlMulti() { ControlMulti::Libera(); }

std::unique_ptr<VentanaTerminal> ControlMulti::CreaVentana() {
    auto v = std::make_unique<VentanaBoton>();
    v->multi = 1;
    return v;
}

int ControlMulti::InitTipo(const NodoMsb*) {
    idPropio = idElemento;
    eleccion = 0;
    if (terminal) terminal->AddMulti(this);
    return 0;
}

// The common Init calls this before it stores its new terminal, so the control leaves the one it
// was registered with.
void ControlMulti::Libera() {
    hijos.clear();
    if (terminal) terminal->RemoveMulti(this);
    ControlTerminal::Libera();
}

void ControlMulti::SetListaAbierta(uint8_t v) {
    listaAbierta = v;
    if (auto* w = static_cast<VentanaBoton*>(ventana.get())) w->SetListaAbierta(v);
}

bool ControlMulti::IsAbierto() const {
    if (!terminal || terminal->GetMultiAbierto(pagina) != idPropio) return false;
    return cuentaCierre > 0;
}

void ControlMulti::Oculta() {
    ControlTerminal::Oculta();
    cuentaCierre = 0;
    if (terminal) terminal->CierraMulti(this);
    SetListaAbierta(0);
}

bool ControlMulti::Contiene(const ControlTerminal* hijo) const {
    return std::find(hijos.begin(), hijos.end(), hijo) != hijos.end();
}

void ControlMulti::AddHijo(ControlTerminal* hijo) {
    if (hijo && !Contiene(hijo)) hijos.push_back(hijo);
}

void ControlMulti::Elige(const ControlTerminal* hijo) {
    eleccion = hijo->idElemento;
    tooltip = hijo->tooltip;
    accion = hijo->accion;
    estado = hijo->estado;
    gris = hijo->gris;
    // The window shows the chosen button's pictures and state.
    VentanaBoton::Estado e;
    if (ventana && hijo->ventana && hijo->ventana->GetEstado(&e, int32_t(sizeof e))) {
        ventana->SetEstado(&e, int32_t(sizeof e));
        if (auto* v = static_cast<VentanaBoton*>(ventana.get())) v->accion = hijo->letraTecla;
    }
}

bool ControlMulti::ActualizaContenedor() {
    const bool encima = ratonEncima || (ventana && (ventana->flags & VentanaTerminal::RATON_ENCIMA));
    // The pointer over an open list renews the count. The same pass takes it from 8 to 7; seven
    // passes without the pointer bring it to 0, where IsAbierto turns false, and the next one
    // closes the list.
    if (encima && terminal && terminal->GetMultiAbierto(pagina) == idPropio) cuentaCierre = kCuentaCierre;
    if (cuentaCierre < 1) {
        if (terminal) terminal->CierraMulti(this);
        SetListaAbierta(0);
    } else {
        --cuentaCierre;
    }
    const ControlTerminal* elegido = nullptr;
    for (const ControlTerminal* h : hijos) {
        if (!h->disponible || !h->IsPulsable()) continue;
        if (h->idElemento == eleccion) {
            elegido = h;
            break;
        }
        // The first usable child stands in when the choice is not usable. Elige then records it,
        // so the former choice does not return by itself.
        if (!elegido) elegido = h;
    }
    if (elegido) Elige(elegido);
    // Without a usable child the whole button becomes unavailable.
    SetDisponible(elegido != nullptr);
    return true;
}

// The id reported is the chosen child's, not this control's own. A missing or grey choice ignores
// the click.
void ControlMulti::Pulsa() {
    const ControlTerminal* elegido = nullptr;
    for (const ControlTerminal* h : hijos)
        if (h->idElemento == eleccion) elegido = h;
    if (!elegido || elegido->gris) return;
    if (terminal) terminal->CierraMulti(this);
    SetListaAbierta(0);
    if (terminal) terminal->NotificaPulsado(pagina, eleccion);
    if (contenedor) contenedor->HijoPulsado(this);
}

void ControlMulti::PulsaDerecho() {
    if (IsAbierto()) {
        if (terminal) terminal->CierraMulti(this);
        SetListaAbierta(0);
        cuentaCierre = 0;
        return;
    }
    if (terminal) terminal->ResetMultiAbierto(pagina);
    int32_t n = 0;
    for (const ControlTerminal* h : hijos) n += h->disponible && h->IsPulsable();
    // One usable child is not enough, since IsHijoVisible keeps the chosen one out of the list.
    if (n >= 2 && terminal && terminal->AbreMulti(this)) {
        SetListaAbierta(1);
        cuentaCierre = kCuentaCierre;
    }
}

// With the common Pulsa the terminal has already heard of the child's click, so only the choice is
// changed and stored here.
void ControlMulti::HijoPulsado(ControlTerminal* hijo) {
    if (!hijo) return;
    if (terminal) terminal->CierraMulti(this);
    SetListaAbierta(0);
    cuentaCierre = 0;
    Elige(hijo);
    if (terminal) terminal->GuardaEleccionMulti(this, hijo->idElemento);
}

bool ControlMulti::IsHijoVisible(const ControlTerminal* hijo) const {
    return hijo && IsAbierto() && hijo->idElemento != eleccion;
}

const char* ControlMulti::GetTooltip() {
    static char buffer[1024];
    return TooltipControl(terminal, pagina, eleccion, tooltip, accion, buffer, int32_t(sizeof buffer));
}
