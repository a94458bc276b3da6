// The exchange pop-ups.
#include "Pantalla/Interfaz/VentanaPeticionInventario.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/TextosInterfaz.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <new>

namespace {

// Shows two full-screen pop-ups about an exchange between bichoPide and bichoPedido: one with a
// single button that cancels, the other with yes and no. The shared base loads the libraries, lays
// out panel and portraits and takes the input capture and focus when SetPadre hangs it from a
// parent; each pop-up adds its buttons. Keys, mouse and pad all end in Responde, which sends an
// order to the panel of bichoPide. Both characters must be set before SetPadre, since the
// portraits are looked up there.
int32_t AnchoPopUp(const GEBitmap* b) { return b ? b->ancho : 0; }
int32_t AltoPopUp(const GEBitmap* b) { return b ? b->alto : 0; }

// Strictly inside the image placed at (x, y): its edges do not count.
bool DentroEstricto(const GEBitmap* b, int32_t bx, int32_t by, int32_t x, int32_t y) {
    // An image at x 100 and 50 wide answers to x 101 to 149; a missing image answers to nothing.
    // The sums are made in 64 bits so they cannot overflow.
    return b && x > bx && int64_t(x) < int64_t(bx) + b->ancho && y > by && int64_t(y) < int64_t(by) + b->alto;
}

void DibujaEn(GEAreaDibujo& area, int32_t x, int32_t y, GEBitmap* b) {
    if (b) area.DrawBitmap(x, y, b);
}

// The caller owns the library returned. A failed allocation or load gives null, and a library that
// did not load is deleted here.
GELibreriaGrafica* CargaLibreria(const char* ruta) {
    auto* l = new (std::nothrow) GELibreriaGrafica;
    if (l && l->Carga(ruta) != 0) {
        delete l;
        l = nullptr;
    }
    return l;
}

// A missing library, name or picture ends as a null image, which the layout counts as size 0 and
// the drawing skips.
GEBitmap* Imagen(GELibreriaGrafica* l, const char* nombre) { return l && nombre ? l->GetBitmap(nombre) : nullptr; }

constexpr int32_t kTeclaEnter = 13, kTeclaEscape = 27, kTeclaIzquierda = 37, kTeclaDerecha = 39;
constexpr int32_t kBotonPad1 = 1, kBotonPad6 = 6, kBotonPad7 = 7;

// Pad buttons other than the ones a pop-up answers are swallowed, not passed on.
bool IsEventoPad(const EventoInput& e) { return e.tipo == EVT_USUARIO_PULSA || e.tipo == EVT_USUARIO_SUELTA; }

} // namespace

// ---- Shared.

PopUpIntercambio::~PopUpIntercambio() { PopUpIntercambio::Free(); }

int PopUpIntercambio::Create() {
    // The window covers the screen from (0, 0), so the buttons, placed in screen pixels, are
    // compared with the mouse position without any conversion.
    const GERectangulo r{0, 0, g_Opciones ? g_Opciones->GetAnchoPantalla() : 0,
                         g_Opciones ? g_Opciones->GetAltoPantalla() : 0};
    return V_Ventana::Init(9999, "VENTANA_PETICION_INVENTARIO", &r);
}

void PopUpIntercambio::Free() {
    // Capture and focus are given back before the base releases the window; the focus only if it
    // is still this window's.
    if (gestor) {
        gestor->ReleaseCaptura(this);
        if (gestor->foco == this) gestor->SueltaFoco();
    }
    delete libConfirmacion;
    delete libRetratos;
    libConfirmacion = libRetratos = nullptr;
    // These images came from the libraries just deleted, so the pointers must not outlive them.
    panel = retrato1 = retrato2 = nullptr;
    V_Ventana::Free();
}

void PopUpIntercambio::SetPadre(V_Ventana* p) {
    if (p) {
        // Hung first, because the manager is needed afterwards for the capture and the focus.
        V_Ventana::SetPadre(p);
        Construye();
        if (gestor) {
            gestor->SetCaptura(this);
            gestor->SetFoco(this);
        }
        return;
    }
    // When taken down, the window lets go of the input while it still has its manager, and only
    // then leaves its parent.
    if (gestor) {
        gestor->ReleaseCaptura(this);
        if (gestor->foco == this) gestor->SueltaFoco();
    }
    V_Ventana::SetPadre(nullptr);
}

void PopUpIntercambio::Construye() {
    // The confirmation library marks the work as done, so hanging the window again does not load
    // twice. If it failed to load, the next attempt retries it and keeps the portraits already
    // loaded.
    if (libConfirmacion) return;
    libConfirmacion = CargaLibreria(kLibreriaConfirmacion);
    if (!libRetratos) libRetratos = CargaLibreria(kLibreriaRetratos);
    panel = Imagen(libConfirmacion, "VEntanaPopUp");
    retrato1 = Imagen(libRetratos, GetNombreSeleccion(bichoPide));
    retrato2 = Imagen(libRetratos, GetNombreSeleccion(bichoPedido));
    const int32_t ancho = g_Opciones ? g_Opciones->GetAnchoPantalla() : 0;
    const int32_t alto = g_Opciones ? g_Opciones->GetAltoPantalla() : 0;
    // Centred on the screen: 800 wide with a panel of 300 gives 400 - 150 = 250.
    xPanel = ancho / 2 - AnchoPopUp(panel) / 2;
    yPanel = alto / 2 - AltoPopUp(panel) / 2;
    // With that panel and a first portrait 60 wide, the portraits start at 250 + 20 = 270 and 250
    // + 300 - 60 - 20 = 470.
    xRetrato1 = xPanel + 20;
    yRetrato1 = alto / 2 - AltoPopUp(retrato1) / 2;
    // The second portrait keeps clear of the edge by the first one's width.
    xRetrato2 = xPanel + AnchoPopUp(panel) - AnchoPopUp(retrato1) - 20;
    yRetrato2 = alto / 2 - AltoPopUp(retrato2) / 2;
    // Comes last because the buttons are placed from the panel's position and size.
    CargaBotones();
}

void PopUpIntercambio::DibujaPopUp(GEAreaDibujo& area, const char* idTexto) {
    DibujaEn(area, xPanel, yPanel, panel);
    DibujaEn(area, xRetrato1, yRetrato1, retrato1);
    DibujaEn(area, xRetrato2, yRetrato2, retrato2);
    DibujaBotones(area);
    ServiciosPantalla* s = GetServiciosPantalla();
    // Without a font the pop-up still shows its pictures and buttons, only without text.
    if (const GEFuente* f = s ? s->GetFuentePequena() : nullptr) {
        const uint16_t blanco = area.GetColor(255, 255, 255);
        const int32_t centro = xPanel + AnchoPopUp(panel) / 2;
        if (g_TablaCadenas)
            DrawTextoAjustado(area, *f, centro, yPanel + f->altoLinea + 15, AnchoPopUp(panel) - 40, blanco,
                              g_TablaCadenas->GetCadena(IdCadena(idTexto)));
        // The player's name is centred across the panel, starting at half its height; an empty
        // name draws nothing.
        if (!nombreJugador.empty())
            area.DrawTexto(*f, centro - f->GetAnchoTexto(nombreJugador.c_str()) / 2, yPanel + AltoPopUp(panel) / 2,
                           blanco, nombreJugador.c_str(), DIBUJO_NORMAL);
    }
    V_Ventana::Draw(area);
}

void PopUpIntercambio::Responde(const char* tipo, Bicho* parametro) {
    Orden o;
    o.tipo = GetTipoOrdenDeNombre(tipo);
    if (parametro) o.SetRef(0, parametro);
    // With the hook set, the order goes to it alone and the interface is not touched.
    if (s_Orden) {
        s_Orden(bichoPide, o);
        return;
    }
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    // If bichoPide has no panel, or the element found is not a SubInterfaz, the order is dropped
    // silently.
    if (auto* sub = gi ? dynamic_cast<SubInterfaz*>(gi->FindElementoDeBicho(bichoPide)) : nullptr) sub->OnOrden(o, 0);
}

// ---- The proposal.

void VentanaPeticionInventario::CargaBotones() {
    no1 = Imagen(libConfirmacion, "No1");
    no2 = Imagen(libConfirmacion, "No2");
    // Both pictures of the button share the place worked out from no1, centred and 15 pixels above
    // the panel's bottom.
    xNo = xPanel + AnchoPopUp(panel) / 2 - AnchoPopUp(no1) / 2;
    yNo = yPanel + AltoPopUp(panel) - AltoPopUp(no1) - 15;
}

void VentanaPeticionInventario::DibujaBotones(GEAreaDibujo& area) { DibujaEn(area, xNo, yNo, noLuce ? no2 : no1); }

bool VentanaPeticionInventario::EnNo(int32_t x, int32_t y) const { return DentroEstricto(no1, xNo, yNo, x, y); }

void VentanaPeticionInventario::Cancela() { Responde("V_CANCELA_PROPUESTA_INTERCAMBIO"); }

bool VentanaPeticionInventario::OnKey(int32_t contexto, const EventoInput& e) {
    // With a single answer possible, Enter and Escape do the same; with any modifier held the key
    // goes to the base.
    if (e.tipo == EVT_TECLA_ABAJO && e.modificadores == 0 && (e.a == kTeclaEnter || e.a == kTeclaEscape)) {
        Cancela();
        return true;
    }
    return V_Ventana::OnKey(contexto, e);
}

void VentanaPeticionInventario::OnMouse(int32_t contexto, const EventoInput& e) {
    switch (e.tipo) {
        case EVT_DCHO_ABAJO: Cancela(); return;
        case EVT_IZQ_ABAJO:
            // A press anywhere arms the button, so the mouse may go down outside, slide onto it
            // and release there.
            pulsado = 1;
            noLuce = EnNo(e.a, e.b);
            return;
        case EVT_RATON_MOVIDO:
            if (!pulsado) break;
            noLuce = EnNo(e.a, e.b);
            return;
        case EVT_IZQ_ARRIBA: {
            // Worked out before the flags are cleared on the next line. It takes an earlier press,
            // a lit button and a release over it.
            const bool cancela = pulsado && noLuce && EnNo(e.a, e.b);
            pulsado = noLuce = 0;
            if (cancela) Cancela();
            return;
        }
        default: break;
    }
    V_Ventana::OnMouse(contexto, e);
}

void VentanaPeticionInventario::Notifica(int32_t a, const EventoInput& e) {
    if (!IsEventoPad(e)) {
        V_Ventana::Notifica(a, e);
        return;
    }
    // Other pad buttons, and every release, stop here without effect.
    if (e.tipo == EVT_USUARIO_PULSA && e.a == kBotonPad1) Cancela();
}

// ---- The request.

void VentanaPopUp2::CargaBotones() {
    si1 = Imagen(libConfirmacion, "PequeYes1");
    si2 = Imagen(libConfirmacion, "PequeYes2");
    no1 = Imagen(libConfirmacion, "PequeNo1");
    no2 = Imagen(libConfirmacion, "PequeNo2");
    // The buttons are centred on the thirds of the panel: 300 wide at x 250, with buttons of 60,
    // gives 320 for yes and 420 for no.
    const int32_t tercio = AnchoPopUp(panel) / 3;
    xSi = xPanel + tercio - AnchoPopUp(si1) / 2;
    xNo = xPanel + tercio * 2 - AnchoPopUp(no1) / 2;
    ySi = yPanel + AltoPopUp(panel) - AltoPopUp(si1) - 15;
    yNo = yPanel + AltoPopUp(panel) - AltoPopUp(no1) - 15;
}

void VentanaPopUp2::DibujaBotones(GEAreaDibujo& area) {
    DibujaEn(area, xSi, ySi, siLuce ? si2 : si1);
    DibujaEn(area, xNo, yNo, noLuce ? no2 : no1);
}

// Accepting names bichoPedido in the order; refusing sends it without a parameter.
void VentanaPopUp2::Elige(bool si) {
    if (si)
        Responde("V_CONFIRMA_PETICION_INTERCAMBIO", bichoPedido);
    else
        Responde("V_CANCELA_PETICION_INTERCAMBIO");
}

bool VentanaPopUp2::OnKey(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_TECLA_ABAJO && e.modificadores == 0) {
        switch (e.a) {
            // Enter accepts only while yes is lit; otherwise it refuses.
            case kTeclaEnter: Elige(siLuce != 0); return true;
            case kTeclaIzquierda:
            // The arrows change siLuce alone: a yes that is not lit stands for refusal, whatever
            // noLuce says.
            case kTeclaDerecha: siLuce = !siLuce; return true;
            // Escape refuses and still goes on to the window base.
            case kTeclaEscape: Elige(false); break;
            default: break;
        }
    }
    return V_Ventana::OnKey(contexto, e);
}

void VentanaPopUp2::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        Elige(false);
        return;
    }
    if (e.tipo != EVT_RATON_MOVIDO && e.tipo != EVT_IZQ_ABAJO && e.tipo != EVT_IZQ_ARRIBA) {
        V_Ventana::OnMouse(contexto, e);
        return;
    }
    if (e.tipo == EVT_IZQ_ABAJO) ratonPulsado = 1;
    // Cleared on each move, press or release, even with no button down, so moving the mouse undoes
    // a yes chosen with the arrows and Enter then refuses.
    siLuce = noLuce = 0;
    if (ratonPulsado) {
        siLuce = DentroEstricto(si1, xSi, ySi, e.a, e.b);
        noLuce = DentroEstricto(no1, xNo, yNo, e.a, e.b);
    }
    // The lights were just worked out at the release point, so letting go outside both buttons, or
    // without an earlier press, answers nothing.
    if (e.tipo == EVT_IZQ_ARRIBA) {
        if (siLuce)
            Elige(true);
        else if (noLuce)
            Elige(false);
        ratonPulsado = 0;
    }
}

void VentanaPopUp2::Notifica(int32_t a, const EventoInput& e) {
    if (!IsEventoPad(e)) {
        V_Ventana::Notifica(a, e);
        return;
    }
    if (e.tipo != EVT_USUARIO_PULSA) return;
    // Follows the keyboard: button 1 confirms the lit state as Enter does, and 6 and 7 switch it
    // as the arrows do.
    if (e.a == kBotonPad1)
        Elige(siLuce != 0);
    else if (e.a == kBotonPad6 || e.a == kBotonPad7)
        siLuce = !siLuce;
}
