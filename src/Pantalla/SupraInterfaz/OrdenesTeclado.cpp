// The game screen's keyboard orders.
#include "Pantalla/SupraInterfaz/OrdenesTeclado.h"

#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/VentanaManual.h"
#include "Sonido/EventoInput.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/MapeadorInput.h"
#include "utils/Opciones.h"

#include <algorithm>
#include <array>

namespace {

using O = OrdenesTeclado;

// Rows 12-29: the digit n's row has p1 = '0' + n.
constexpr OrdenTeclado Digito(int32_t id, OrdenTeclado::Manejador m, int32_t n) { return {id, m, '0' + n, -1}; }

constexpr std::array<OrdenTeclado, OrdenesTeclado::kNumOrdenes> kTabla = {{
    {190, &O::GrabaPartidaRapida, -1, -1},
    {191, &O::CargaPartidaGrabada, -1, -1}, // "Carga la partida grabada"
    {192, &O::IrAMenu, -1, -1},             // "Ir a Menu"
    {193, &O::Pausa, -1, -1},               // "Pausa"
    {205, &O::Ayuda, -1, -1},               // "Ayuda"
    {194, &O::CambiaPantallaCompleta, -1, -1},
    {195, &O::PintarSonidos, 0, -1},
    {196, &O::ModoVideo, 0, -1},
    {197, &O::ModoVideo, 1, -1},
    {198, &O::ModoVideo, 2, -1},
    {151, &O::DeseleccionaSubInterfaces, -1, -1},
    Digito(161, &O::SeleccionaSubInterfazAnade, 1),
    Digito(162, &O::SeleccionaSubInterfazAnade, 2),
    Digito(163, &O::SeleccionaSubInterfazAnade, 3),
    Digito(164, &O::SeleccionaSubInterfazAnade, 4),
    Digito(165, &O::SeleccionaSubInterfazAnade, 5),
    Digito(166, &O::SeleccionaSubInterfazAnade, 6),
    Digito(167, &O::SeleccionaSubInterfazAnade, 7),
    Digito(168, &O::SeleccionaSubInterfazAnade, 8),
    Digito(169, &O::SeleccionaSubInterfazAnade, 9),
    Digito(152, &O::SeleccionaSubInterfaz, 1),
    Digito(153, &O::SeleccionaSubInterfaz, 2),
    Digito(154, &O::SeleccionaSubInterfaz, 3),
    Digito(155, &O::SeleccionaSubInterfaz, 4),
    Digito(156, &O::SeleccionaSubInterfaz, 5),
    Digito(157, &O::SeleccionaSubInterfaz, 6),
    Digito(158, &O::SeleccionaSubInterfaz, 7),
    Digito(159, &O::SeleccionaSubInterfaz, 8),
    Digito(160, &O::SeleccionaSubInterfaz, 9),
    {199, &O::FormatoEscritorio, 0, -1},
    {200, &O::FormatoEscritorio, 1, 2},
    {201, &O::FormatoEscritorio, 3, 4},
    {202, &O::FormatoEscritorio, 6, 7},
    {203, &O::FormatoEscritorio, 8, -1},
    {204, &O::FormatoEscritorio, 9, -1},
    {10, &O::CamaraSiguiente, -1, -1},
    {9, &O::CamaraAnterior, -1, -1},
    {206, &O::TeclearChat, -1, -1},
}};

constexpr int32_t kIdIrAMenu = 192;

GestorInterfaz* Interfaz(SupraInterfaz* pantalla) { return pantalla ? pantalla->gestorInterfaz.get() : nullptr; }

GestorVisores* Visores(SupraInterfaz* pantalla) { return pantalla ? pantalla->GetGestorVisores() : nullptr; }

} // namespace

std::span<const OrdenTeclado> TablaOrdenesTeclado() { return kTabla; }

bool OrdenesTeclado::Dispatch(const EventoInput& evento) {
    if (evento.tipo != EVT_ACCIONES) return false;
    ServiciosPantalla* servicios = GetServiciosPantalla();
    const MapeadorInput* m = servicios ? servicios->GetMapeador() : nullptr;
    const ListaAcciones* lista = m ? m->GetListaAcciones(evento.a) : nullptr;
    if (!lista) return false;
    const int32_t n = std::clamp(lista->numAcciones, 0, MapeadorInput::kMaxAccionesTecla);
    bool ejecutada = false;
    for (const OrdenTeclado& orden : kTabla) {
        if (!orden.manejador || std::find(lista->acciones, lista->acciones + n, orden.id) == lista->acciones + n)
            continue;
        orden.manejador(g_SupraInterfaz, orden.p1, orden.p2);
        ejecutada = true;
    }
    return ejecutada;
}

bool OrdenesTeclado::OnEventoModo(const EventoInput& evento) {
    if (evento.tipo != EVT_USUARIO_PULSA || evento.a != kValorEventoModo) return false;
    for (const OrdenTeclado& orden : kTabla)
        if (orden.id == kIdIrAMenu) orden.manejador(g_SupraInterfaz, orden.p1, orden.p2);
    return true;
}

void OrdenesTeclado::GrabaPartidaRapida(SupraInterfaz*, int32_t, int32_t) {
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->GrabaRapida();
}

void OrdenesTeclado::CargaPartidaGrabada(SupraInterfaz*, int32_t, int32_t) {
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->CargaRapida();
}

void OrdenesTeclado::IrAMenu(SupraInterfaz*, int32_t, int32_t) {
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->PideMenuJuego();
}

void OrdenesTeclado::Pausa(SupraInterfaz*, int32_t, int32_t) {
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->PidePausa();
}

void OrdenesTeclado::Ayuda(SupraInterfaz*, int32_t, int32_t) {
    if (g_VentanaManual) g_VentanaManual->SetPaginaPorNombre("MENUPRIN");
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->PideManual();
}

void OrdenesTeclado::CambiaPantallaCompleta(SupraInterfaz*, int32_t, int32_t) {
    if (g_GestorEventosInput && g_GestorEventosInput->GetModoDemo() == GestorEventosInput::MODO_REPRODUCIENDO) return;
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->AlternaPantallaCompleta();
}

void OrdenesTeclado::PintarSonidos(SupraInterfaz* pantalla, int32_t, int32_t) {
    if (!g_Opciones) return;
    if (g_Opciones->pintarSonidos) {
        g_Opciones->SetFlagMision(false);
        return;
    }
    g_Opciones->SetFlagMision(true);
    if (pantalla) pantalla->CreaPintorSonidos();
}

void OrdenesTeclado::ModoVideo(SupraInterfaz*, int32_t modo, int32_t) {
    if (!g_Opciones) return;
    g_Opciones->SetModoVideo(modo);
    if (ServiciosPantalla* s = GetServiciosPantalla())
        s->CambiaModoVideo(g_Opciones->GetAnchoPantalla(), g_Opciones->GetAltoPantalla());
}

void OrdenesTeclado::DeseleccionaSubInterfaces(SupraInterfaz* pantalla, int32_t, int32_t) {
    if (GestorInterfaz* i = Interfaz(pantalla)) i->DeseleccionaSubInterfaces();
}

void OrdenesTeclado::SeleccionaSubInterfaz(SupraInterfaz* pantalla, int32_t digito, int32_t) {
    if (GestorInterfaz* i = Interfaz(pantalla)) i->SeleccionaSubInterfaz(digito, 0);
}

void OrdenesTeclado::SeleccionaSubInterfazAnade(SupraInterfaz* pantalla, int32_t digito, int32_t) {
    if (GestorInterfaz* i = Interfaz(pantalla)) i->SeleccionaSubInterfaz(digito, 1);
}

void OrdenesTeclado::FormatoEscritorio(SupraInterfaz* pantalla, int32_t a, int32_t b) {
    GestorVisores* v = Visores(pantalla);
    if (!v) return;
    const int32_t layout = (a == v->layout && b != -1) ? b : a;
    v->SetLayout(layout, true, nullptr);
}

void OrdenesTeclado::CamaraSiguiente(SupraInterfaz* pantalla, int32_t, int32_t) {
    if (GestorVisores* v = Visores(pantalla)) v->CamaraSiguiente();
}

void OrdenesTeclado::CamaraAnterior(SupraInterfaz* pantalla, int32_t, int32_t) {
    if (GestorVisores* v = Visores(pantalla)) v->CamaraAnterior();
}

void OrdenesTeclado::TeclearChat(SupraInterfaz*, int32_t, int32_t) {
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->AbreChat();
}
