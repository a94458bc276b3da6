// The window manager of one window tree.
#include "Ventanas/GestorVentanas.h"

#include "LibreriaGrafica/GEFuente.h"
#include "Sonido/GestorEventosInput.h"
#include "Ventanas/ServiciosVentanas.h"
#include "Ventanas/V_Ventana.h"
#include "utils/Opciones.h"

#include <cstdlib>
#include <cstring>

namespace {

void SueltaCapturaSistema() {
    if (ServiciosVentanas* s = GetServiciosVentanas()) s->ReleaseCapturaRaton();
}

} // namespace

// Deletes the tree left by an earlier Init before resetting the state.
int GestorVentanas::Init() {
    Destroy();
    ratonMovido = false;
    raiz = capturada = foco = duenoTooltip = nullptr;
    esperaTooltip = 0;
    textoTooltip = nullptr;
    minimoTooltip = 0;
    manejadorModal = nullptr;
    modoModal = 0;
    inicializado = true;
    return 0;
}

// Deletes the root, so the manager owns the tree. The modal handler is not deleted and remains its
// setter's property.
void GestorVentanas::Destroy() {
    if (!inicializado) return;
    if (capturada) SueltaCapturaSistema();
    capturada = nullptr;
    foco = nullptr;
    duenoTooltip = nullptr;
    if (raiz) {
        V_Ventana* r = raiz;
        // The root, like the other window pointers, is cleared before the delete, so calls that
        // come back during destruction find no window here.
        raiz = nullptr;
        delete r;
    }
    BorraTextoTooltip();
}

// Does not delete a previous root; it only replaces the pointer.
void GestorVentanas::SetRaiz(V_Ventana* w) {
    raiz = w;
    if (w) w->SetGestor(this);
}

// A focused window takes every key event, and the event counts as handled whatever that window
// does with it. Otherwise Alt hotkeys go first and the root's normal handling second.
bool GestorVentanas::OnKey(int32_t contexto, const EventoInput& evento) {
    if (!raiz) return false;
    if (foco) {
        foco->OnKey(contexto, evento);
        return true;
    }
    // Requires Alt as the exact modifier value and a zero low byte in b. A hotkey nobody takes
    // still reaches the root as a normal key.
    if (evento.tipo == EVT_TECLA_ABAJO && (evento.b & 0xFF) == 0 && evento.modificadores == MOD_ALT) {
        if (raiz->OnTeclaHotkey(contexto, evento.a)) return true;
    }
    return raiz->OnKey(contexto, evento);
}

// A modal handler receives all mouse events, bypassing capture and hit test. Without one, the
// capturing window gets them even when the pointer lies outside it.
void GestorVentanas::OnMouse(int32_t contexto, const EventoInput& evento) {
    // Every mouse event restarts the wait. Starting at kEsperaTooltip - 1 makes the very next
    // Update reach the threshold.
    esperaTooltip = (manejadorModal && manejadorModal->TooltipInmediato()) ? kEsperaTooltip - 1 : 0;
    if (minimoTooltip == 0 && evento.tipo == EVT_RATON_MOVIDO) BorraTextoTooltip();
    if (modoModal == 0) {
        if (!raiz) return;
        if (capturada)
            capturada->OnMouse(contexto, evento);
        else if (raiz->IsInside(evento.a, evento.b))
            raiz->OnMouse(contexto, evento);
    } else if (manejadorModal && raiz) {
        manejadorModal->OnRaton(contexto, raiz, evento);
    }
}

void GestorVentanas::Notifica(int32_t contexto, const EventoInput& evento) {
    if (raiz) raiz->Notifica(contexto, evento);
}

void GestorVentanas::OnDesactiva() {
    if (raiz) raiz->OnMouseLeave();
}

void GestorVentanas::OnPierdeCaptura() {
    if (capturada) capturada->OnPierdeCaptura();
}

// Passing the capture between windows leaves the system capture as it is. The new holder is stored
// before the old one is told, so a ReleaseCaptura the old one makes from its callback is ignored.
void GestorVentanas::SetCaptura(V_Ventana* w) {
    if (capturada == w) return;
    if (capturada) {
        V_Ventana* viejo = capturada;
        capturada = w;
        viejo->OnPierdeCaptura();
        return;
    }
    if (ServiciosVentanas* s = GetServiciosVentanas()) s->SetCapturaRaton();
    capturada = w;
}

// Only the current holder can release. The pointer is cleared before the callback, so the window
// no longer counts as holder while it runs.
void GestorVentanas::ReleaseCaptura(V_Ventana* w) {
    if (w != capturada) return;
    capturada = nullptr;
    if (w) w->OnPierdeCaptura();
    SueltaCapturaSistema();
}

// Unlike ReleaseCaptura, drops the window without calling it back.
void GestorVentanas::OlvidaVentana(V_Ventana* w) {
    if (!w) return;
    if (w == capturada) {
        capturada = nullptr;
        SueltaCapturaSistema();
    }
    if (w == duenoTooltip) duenoTooltip = nullptr;
}

// Clears the manager's references into w's subtree; it deletes no window.
void GestorVentanas::OlvidaSubarbol(V_Ventana* w) {
    if (!w) return;
    if (capturada && w->Contiene(capturada)) OlvidaVentana(capturada);
    if (duenoTooltip && w->Contiene(duenoTooltip)) duenoTooltip = nullptr;
    if (foco && w->Contiene(foco)) foco = nullptr;
    if (raiz == w) raiz = nullptr;
}

// The new focus is in place before the old window is told. The new window gets no call, and null
// just removes the focus.
void GestorVentanas::SetFoco(V_Ventana* w) {
    if (w == foco) return;
    V_Ventana* viejo = foco;
    foco = w;
    if (viejo) viejo->OnPierdeTeclado();
}

void GestorVentanas::SueltaFoco() {
    V_Ventana* viejo = foco;
    foco = nullptr;
    if (viejo) viejo->OnPierdeCaptura();
}

// modoModal follows the pointer, so null returns the mouse to the window tree.
void GestorVentanas::SetModal(ManejadorRatonModal* m) {
    manejadorModal = m;
    modoModal = m ? 1 : 0;
}

void GestorVentanas::BorraTextoTooltip() {
    std::free(textoTooltip);
    textoTooltip = nullptr;
}

// Keeps its own copy, so the caller's text may go away afterwards. The old copy is freed first, so
// texto must not be that copy, nor null.
void GestorVentanas::PonTextoTooltip(const char* texto, V_Ventana* dueno) {
    BorraTextoTooltip();
    size_t n = std::strlen(texto) + 1;
    textoTooltip = static_cast<char*>(std::malloc(n));
    if (textoTooltip) std::memcpy(textoTooltip, texto, n);
    duenoTooltip = dueno;
    minimoTooltip = kMinimoTooltip;
}

// A text replaces the current tooltip whoever owns it; null asks to clear it.
void GestorVentanas::SetTooltip(const char* texto, V_Ventana* dueno) {
    if (texto) {
        PonTextoTooltip(texto, dueno);
        return;
    }
    // A window cannot clear another window's tooltip.
    if (dueno == duenoTooltip || !dueno || !duenoTooltip) BorraTextoTooltip();
}

// Does nothing during a modal mode or a capture, when the tree does not get the mouse by position.
void GestorVentanas::ActualizaHover() {
    if (modoModal == 0 && !capturada && raiz) raiz->ActualizaHoverRaton();
}

void GestorVentanas::Update() {
    if (minimoTooltip > 0) minimoTooltip--;
    if (!raiz) return;
    // Stops at INT32_MAX, which avoids overflow and a second pass through the threshold.
    if (esperaTooltip < INT32_MAX) esperaTooltip++;
    const ServiciosVentanas* s = GetServiciosVentanas();
    // The equality makes the lookup happen once per rest of the mouse, not on each later Update.
    if (esperaTooltip == kEsperaTooltip && s && s->IsRatonVisto()) {
        int32_t x = s->GetRatonX(), y = s->GetRatonY();
        if (V_Ventana* w = raiz->GetHijaEn(x, y)) {
            if (const char* t = w->GetTooltip(x, y)) PonTextoTooltip(t, w);
        }
    }
    raiz->ActualizaHoverRaton();
    // The hover step may have taken the root away (a window that deletes the screen).
    if (raiz) raiz->Update();
}

// The tooltip is drawn after the tree so that it lies on top, and is left out during playback.
void GestorVentanas::Draw(GEAreaDibujo& area) {
    if (raiz) raiz->Draw(area);
    if (g_GestorEventosInput && g_GestorEventosInput->GetModoDemo() != GestorEventosInput::MODO_REPRODUCIENDO &&
        textoTooltip)
        DibujaTooltip(area);
}

void GestorVentanas::DibujaTooltip(GEAreaDibujo& area) {
    const ServiciosVentanas* s = GetServiciosVentanas();
    if (!s || !s->IsRatonVisto() || !textoTooltip) return;
    if (g_Opciones && !g_Opciones->tooltip) return;
    if (s->IsEstadoMensaje()) return;
    int32_t px = s->GetRatonX(), py = s->GetRatonY();
    // The chat font; without the manager's fonts the built-in set measures and draws.
    const GEFuente* fuente = s->GetFuenteVentanas(FUENTE_VENTANAS_CHAT);
    // Adds a margin of 4 pixels on each side. With the built-in characters, a text 50 wide gives a
    // box of 58 by 24.
    auto caja = [&](int32_t x, int32_t y) {
        GERectangulo r{x, y, 0, 16};
        if (fuente)
            fuente->GetRectTexto(x, y, textoTooltip, r);
        else
            r.ancho = GEAreaDibujo::MideTextoSistema(textoTooltip);
        return GERectangulo{r.x - 4, r.y - 4, r.ancho + 8, r.alto + 8};
    };
    // Returns the part of the box inside the area, empty when there is none; comparing sizes then
    // shows whether it was cut.
    auto dentro = [&](const GERectangulo& r) {
        GERectangulo c;
        GEDesplazamiento d;
        if (!area.Clip(c, d, r)) return GERectangulo{};
        return c;
    };
    // Below the pointer is preferred; if the area cuts the box's height, it goes above.
    int32_t tx = px, ty = py + 66;
    GERectangulo box = caja(tx, ty);
    if (dentro(box).alto != box.alto) {
        ty = py - 12;
        box = caja(tx, ty);
    }
    GERectangulo vis = dentro(box);
    // A box cut at the right edge slides left by the hidden width: at x 600, 100 wide in an area
    // of 640, 60 are hidden and x becomes 540. The text moves by the same amount to keep its
    // margin.
    if (vis.ancho != box.ancho) {
        int32_t nuevoX = vis.ancho > 0 ? box.x - (box.ancho - vis.ancho) : area.ancho - box.ancho;
        tx += nuevoX - box.x;
        box.x = nuevoX;
    }
    area.FillRect(box, 0, DIBUJO_MEDIO);
    area.DrawRect(box, area.GetColor(64, 64, 64), DIBUJO_NORMAL);
    if (fuente)
        area.DrawTexto(*fuente, tx, ty, 0xFFFF, textoTooltip, DIBUJO_NORMAL);
    else
        area.DrawTextoSistema(tx, ty, 0xFFFF, 0, textoTooltip);
}
