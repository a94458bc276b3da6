// The in-game interface's input: mouse messages from the viewers, the mapped input actions, the
// selection tests and selecting by click, face and rectangle.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/ManejadorModal.h"
#include "Pantalla/Interfaz/PanelChusma.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Sonido/EventoInput.h"
#include "Sonido/MapeadorInput.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/Opciones.h"

#include <algorithm>
#include <cstdint>

namespace {

// Input actions the interface reads.
enum : int32_t {
    // These numbers go unchanged to the input mapper through IsAccion and IsAccionEnEvento, so
    // they must agree with its own numbering.
    TOGGLE_INTERFAZ = 13,
    CURSOR_SENSIBLE = 14,
    CURSOR_ARMAS = 15,
    CURSOR_VISTA_A = 16,
    CURSOR_VISTA_B = 17,
    CURSOR_CAMARA = 18,
    CURSOR_GIRA_INTERIOR = 19,
    CURSOR_CAMARA_LEFT = 20,
    CURSOR_CAMARA_RIGHT = 21,
    QUITAPONUNO_MULTISELECCION = 24,
    DESACTIVAR_CURSOR_ACTIVO = 25,
    USAR_CURSOR_ACTIVO = 27,
    FLASHEAR_OBJETOS = 33,
    FLASHEAR_ENEMIGOS = 34,
};

// The limit of the multiple selection, applied by click, face, list and group alike.
constexpr int32_t kMaxSeleccionados = 10;
// The allied index that can be selected while out of combat at every difficulty.
constexpr int32_t kIndicePerro = 9;
// The place in cursores, not the cursor number itself.
constexpr int32_t kCursorSeleccion = 3;
// One degree of binary angle per pixel.
constexpr double kGiroPorPixel = 11930464.711111112;

// Everyone is controlled locally unless the game shares control by character; then the side must
// be the local one.
bool ControlaLocal(const Bicho* b) {
    const EstadoPartida& partida = GetEstadoPartida();
    return b && !(partida.controlPorPersonaje && partida.bandoLocal != b->bando);
}

bool EsPersonaje(const Bicho* b) { return IsComando(b); }

bool EsChusma(const Bicho* b) { return b && b->tipo == TPB_CHUSMA; }

bool FueraDeCombate(const Bicho* b) { return b && (b->flagsEstado & 0x1); }

// Without a polygon, a world point of exactly 0, 0, 0 means that the pointer hit nothing.
bool PickValido(const InfoPuntero& i) { return i.poligono || i.mundo[0] != 0 || i.mundo[1] != 0 || i.mundo[2] != 0; }

// The reply to a selection is allowed for a character that can answer.
bool RespuestaPermitida(const Bicho* b) {
    // The mask 0x21 is wider than FueraDeCombate, which tests bit 0x1 alone: bit 0x20 also
    // silences the reply.
    return b && b->interfaz && GestorInterfaz::IsBichoSeleccionable(b) && !(b->flagsEstado & 0x21);
}

Bicho* OcupanteSeleccionable(const Bicho* v) { return GestorInterfaz::GetOcupanteSeleccionable(v); }

// The drag pixels gathered until the next tick, kept within 32 bits.
int32_t Acumula(int32_t total, int64_t paso) {
    // The sum is made in 64 bits before it is clamped, so a total at INT32_MAX stays there instead
    // of wrapping to a negative drag.
    return int32_t(std::clamp<int64_t>(total + paso, INT32_MIN, INT32_MAX));
}

void InfoDesdePick(const PickVisor& p, InfoPuntero& i) {
    // Cleared first so that nothing of the previous pick survives in the fields not copied below.
    i = InfoPuntero{};
    i.pantalla[0] = p.vista[0];
    i.pantalla[1] = p.vista[1];
    for (int k = 0; k < 3; k++) i.mundo[k] = p.mundo[k];
    i.proyeccion = p.proyeccion;
    i.poligono = p.poligono;
    i.bicho = p.bicho;
    i.escenario = p.escenario;
}

} // namespace

// The driver comes first and is returned without a further test; only when there is no driver
// entry are the seats searched, in order, for the first commando.
Bicho* GestorInterfaz::GetOcupanteSeleccionable(const Bicho* v) {
    const Habitaculo* h = v ? v->habitaculo : nullptr;
    if (!h) return nullptr;
    if (const OcupanteHabitaculo* c = h->GetConductor()) return c->bicho;
    // The smaller of the two counts keeps the loop inside the vector.
    const size_t n = std::min<size_t>(h->numPlazas, h->plazas.size());
    for (size_t i = 0; i < n; i++) {
        const PlazaHabitaculo& p = h->plazas[i];
        if (p.ocupada && p.ocupante && p.ocupante->bicho && IsComando(p.ocupante->bicho)) return p.ocupante->bicho;
    }
    return nullptr;
}

// Asks whether the action is held now. An installed hook replaces the mapper, and without either
// the answer is no.
bool GestorInterfaz::IsAccion(int32_t accion) {
    if (s_AccionActiva) return s_AccionActiva(accion);
    ServiciosPantalla* s = GetServiciosPantalla();
    MapeadorInput* m = s ? s->GetMapeador() : nullptr;
    return m && m->IsAccionActiva(accion);
}

// Unlike IsAccion this looks at one event, so an action runs once per event and not for as long as
// its key is down.
bool GestorInterfaz::IsAccionEnEvento(int32_t accion, const EventoInput& e) {
    if (s_AccionEnEvento) return s_AccionEnEvento(accion, e);
    ServiciosPantalla* s = GetServiciosPantalla();
    MapeadorInput* m = s ? s->GetMapeador() : nullptr;
    return m && m->IsAccionEnEvento(accion, e);
}

// The pick belongs to the viewer manager; callers use it at once and must expect null while there
// is no interface.
const PickVisor* GestorInterfaz::GetPickPrincipal() {
    GestorVisores* gv = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    return gv ? &gv->GetPickRaton() : nullptr;
}

bool GestorInterfaz::IsBichoSeleccionable(const Bicho* b) { return b && !b->noSeleccionable; }

// Polled, so both highlights last just as long as their keys are held.
void GestorInterfaz::ActualizaTeclasResaltado() {
    if (!g_SupraInterfaz) return;
    if (IsAccion(FLASHEAR_OBJETOS))
        g_SupraInterfaz->SetFlags(kEstadoObjetos);
    else
        g_SupraInterfaz->ClearFlags(kEstadoObjetos);
    if (IsAccion(FLASHEAR_ENEMIGOS))
        g_SupraInterfaz->SetFlags(kEstadoEnemigos);
    else
        g_SupraInterfaz->ClearFlags(kEstadoEnemigos);
}

// Reads the modifier keys afresh before every mouse message, because the selection tests and the
// cursor rely on these fields and not on the keys.
void GestorInterfaz::ResetModificadores() {
    teclaSensible = teclaArmas = teclaCamara = teclasArrastre = 0;
    // Camera mode outlives the message only if it was fixed through its element; otherwise it
    // falls back to the default mode here.
    if (modo == 1 && !camaraFijada) {
        modoAnterior = modo;
        modo = 0;
    }
    teclaSensible = IsAccion(CURSOR_SENSIBLE);
    teclaArmas = IsAccion(CURSOR_ARMAS);
    teclaCamara = IsAccion(CURSOR_CAMARA);
    // The sensitive key rules out dragging, even with a camera key held.
    teclasArrastre =
        !teclaSensible && (teclaCamara || IsAccion(CURSOR_CAMARA_LEFT) || IsAccion(CURSOR_CAMARA_RIGHT)) ? 1 : 0;
}

// Tells the active panel about its two modifier modes. Needs a pointer position, so nothing
// happens before the first mouse packet.
void GestorInterfaz::PasaModosPanel() {
    if (!hayInfoPuntero || !subInterfazActiva) return;
    teclaSensible = IsAccion(CURSOR_SENSIBLE);
    teclaArmas = IsAccion(CURSOR_ARMAS);
    subInterfazActiva->SetModoA(teclaArmas, punteroMovido != 0, &infoPuntero);
    subInterfazActiva->SetModoC(teclaSensible, punteroMovido != 0, &infoPuntero);
}

// Keeps a copy of the packet and handles it at once. infoPuntero must be filled before the call,
// since the message only points to it and to p, and PasaModosPanel uses it again later.
void GestorInterfaz::OnClick(const PaqueteRaton& p) {
    clics.push_back(p);
    InfoDesdePick(p.pick, infoPuntero);
    hayInfoPuntero = 1;
    MensajeRaton m;
    m.evento = &p.evento;
    m.modificadores = p.modificadores;
    m.info = &infoPuntero;
    OnRatonVisor(m);
}

// The same path as OnClick, but with its own list and ending in OnMueveVisor.
void GestorInterfaz::OnMove(const PaqueteRaton& p) {
    movimientos.push_back(p);
    InfoDesdePick(p.pick, infoPuntero);
    hayInfoPuntero = 1;
    MensajeRaton m;
    m.evento = &p.evento;
    m.modificadores = p.modificadores;
    m.info = &infoPuntero;
    OnMueveVisor(m);
}

// Routes a mouse button: first an armed element's action, then selection, then the active panel.
// The modifiers are refreshed before anything else because the selection tests read them.
bool GestorInterfaz::OnRatonVisor(const MensajeRaton& m) {
    punteroMovido = 1;
    ResetModificadores();
    const uint32_t c = m.GetCodigo();
    if ((c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble) && m.info && PickValido(*m.info) &&
        m.info->bicho)
        m.info->bicho->SetFlashTemporal();
    // An armed element's action takes the event.
    if (accionElementoArmada) {
        // The event is used up even if the armed action is null.
        if (accionElemento) accionElemento->OnRaton(m, GetBichoActivo());
        return false;
    }
    if (modo == 0 || modo == 2) {
        SubInterfaz* panel = subInterfazActiva;
        // With nothing selected, a left click selects what it points at.
        if (!panel) {
            // With a drag key held the click belongs to the camera and selects nothing.
            if (c == MensajeRaton::kIzquierdoPulsado && m.info && !teclasArrastre) SeleccionaBajoPuntero(*m.info);
            return false;
        }
        if (c == MensajeRaton::kIzquierdoPulsado) {
            // The press is kept from the panel too, or a camera drag would begin with an order.
            if (teclasArrastre) return false;
            // Over a character the select cursor offers, the click selects him, as the cursor says.
            if (m.info && SeleccionaBajoPuntero(*m.info)) return false;
            return panel->OnRaton(m);
        }
        // A right release that follows a selection made by DesactivaCursorActivo is swallowed
        // once, so that the new panel does not take it as its own. It is also dropped when that
        // input action is not active.
        if (c == MensajeRaton::kDerechoSoltado) {
            if (seleccionTragada || !IsAccion(DESACTIVAR_CURSOR_ACTIVO)) {
                seleccionTragada = 0;
                return false;
            }
        }
        return panel->OnRaton(m);
    }
    // In help mode a right release returns to the default mode.
    if (modo == 4 && c == MensajeRaton::kDerechoSoltado) {
        modoAnterior = 4;
        modo = 0;
    }
    return false;
}

// One movement serves a single purpose, by priority: turning the camera, dragging it, the cursor
// of modes 1 and 3, and last the active panel.
void GestorInterfaz::OnMueveVisor(const MensajeRaton& m) {
    punteroMovido = 1;
    ResetModificadores();
    // Without an event the last position is reused, which makes every difference 0.
    const int32_t x = m.evento ? m.evento->a : ultimoX, y = m.evento ? m.evento->b : ultimoY;
    if (teclaGiro && visorCamara) {
        // Moving from x 110 to x 100 gives 10 degrees, which adds 119304647 binary units to giro.
        const double grados = double(int64_t(ultimoX) - x);
        // The addition is unsigned so that passing a full turn wraps; in signed arithmetic the
        // overflow would be undefined.
        giro = int32_t(uint32_t(giro) + uint32_t(int64_t(grados * kGiroPorPixel)));
    } else if (teclaCamara && visorCamara && !teclaSensible) {
        // The differences add up, because several movements can arrive between two ticks.
        arrastreX = Acumula(arrastreX, int64_t(x) - ultimoX);
        arrastreY = Acumula(arrastreY, int64_t(y) - ultimoY);
    } else if (modo == 1) {
        cursores[5] = m.info && m.info->bicho ? 20 : 19;
    } else if (modo == 3) {
        cursores[7] = m.info && IsExaminable(m.info->bicho) ? 22 : 21;
    } else if ((modo == 0 || modo == 2) && subInterfazActiva) {
        const Bicho* b = m.info ? m.info->bicho : nullptr;
        // Over another character or a rabble member the panel is not told, unless it accepts
        // clicks on allies: there the pointer offers a selection and not the panel's action.
        if (!b || !(EsPersonaje(b) || EsChusma(b)) || subInterfazActiva->AceptaClicEnAliado() ||
            b == subInterfazActiva->GetBicho())
            subInterfazActiva->OnMueve(m);
    }
    // Updated last, since the differences above are taken against the previous position.
    ultimoX = x;
    ultimoY = y;
}

// Chooses the cursor with nearly the same priorities as OnRatonVisor, so that it announces what a
// click would do: no cursor under the console, then camera drag, armed action, selection and the
// panel's own.
int32_t GestorInterfaz::GetCursor() {
    if (consola) return 0;
    if (teclasArrastre) return cursores[6];
    const PickVisor* pick = GetPickPrincipal();
    if (accionElementoArmada && accionElemento) {
        InfoPuntero i;
        if (pick) InfoDesdePick(*pick, i);
        return accionElemento->GetCursor(i, GetBichoActivo());
    }
    const Bicho* b = pick ? pick->bicho : nullptr;
    int32_t candidato = cursores[0];
    // The same tests that SeleccionaBajoPuntero uses, so the cursor offers only what the click can
    // select.
    if (IsSeleccionableComando(b) || IsVehiculoSeleccionable(b))
        candidato = cursores[kCursorSeleccion];
    else if (IsChusmaSeleccionable(b))
        candidato = cursores[4];
    // A selection is recognised by the candidate no longer being the default cursor.
    const bool seleccion = candidato != cursores[0];
    switch (modo) {
        // Writes the cursor back into the table as it returns it; while the camera follows someone
        // the default one is shown.
        case 1: return siguiendo ? cursores[0] : (cursores[5] = b ? 20 : 19);
        case 3: return cursores[7] = IsExaminable(b) ? 22 : 21;
        case 0:
        // The panel's cursor gives way when there is someone to select under the pointer.
        case 2: return subInterfazActiva && !seleccion ? subInterfazActiva->GetCursor() : candidato;
        case 4: return PunteroAyuda::kCursorAyuda;
        default: return candidato;
    }
}

// Tells whether a click would select this commando. The sensitive key suspends all selection, and
// only modes 0 and 2 allow it.
bool GestorInterfaz::IsSeleccionableComando(const Bicho* b) const {
    if (!b || teclaSensible || !ControlaLocal(b) || (modo != 0 && modo != 2) || !EsPersonaje(b)) return false;
    // At difficulty 0 a fallen commando can still be selected; at higher ones only index 9 can.
    if (FueraDeCombate(b) && GetEstadoPartida().dificultad != 0 && GetIndiceComando(b) != kIndicePerro) return false;
    if (EsChusma(b)) return false;
    if (!subInterfazActiva) return true;
    // A panel that takes clicks on allies keeps the click. The character already selected alone is
    // not offered again, but a member of a multiple selection is.
    return !subInterfazActiva->AceptaClicEnAliado() &&
           (subInterfazActiva == multiple.get() || b != subInterfazActiva->GetBicho());
}

// A vehicle stands for its selectable occupant, who must be a locally controlled commando and not
// already selected alone.
bool GestorInterfaz::IsVehiculoSeleccionable(const Bicho* b) const {
    if (!b || teclaSensible || b->tipo != TPB_VEHICULO || (modo != 0 && modo != 2)) return false;
    const Bicho* o = OcupanteSeleccionable(b);
    if (!o || !EsPersonaje(o) || !ControlaLocal(o)) return false;
    // Stricter than for a commando on foot: bit 0x20 also counts and index 9 has no exception.
    if ((o->flagsEstado & 0x21) && GetEstadoPartida().dificultad != 0) return false;
    return !subInterfazActiva || subInterfazActiva == multiple.get() || o != subInterfazActiva->GetBicho();
}

bool GestorInterfaz::IsChusmaSeleccionable(const Bicho* b) const {
    if (!b || teclaSensible || (modo != 0 && modo != 2) || !EsChusma(b) || !IsAliadoSeleccionable(b)) return false;
    // With no panel active even a fallen one can be selected; otherwise it must be fit and the
    // panel must not want the click for itself.
    return !subInterfazActiva || (!FueraDeCombate(b) && !subInterfazActiva->AceptaClicEnAliado());
}

// The meaning depends on the mode: mode 1 accepts anyone, mode 3 needs an active view, and modes 0
// and 2 take characters, rabble and vehicles with allies aboard.
bool GestorInterfaz::IsExaminable(const Bicho* b) const {
    if (!b) return false;
    switch (modo) {
        case 1: return true;
        case 3: {
            if (b->GetVistaActiva()) return true;
            // A vehicle without a view of its own counts through its driver's.
            const OcupanteHabitaculo* c = b->habitaculo ? b->habitaculo->GetConductor() : nullptr;
            return c && c->bicho && c->bicho->GetVistaActiva();
        }
        case 0:
        case 2:
            if (teclaSensible) return false;
            if (EsPersonaje(b) || EsChusma(b)) return true;
            return b->tipo == TPB_VEHICULO && b->habitaculo && b->habitaculo->GetNumAliados() > 0;
        default: return false;
    }
}

// Decides whether the pointer has something to aim at. Without a panel, or in modes 1 and 3, the
// answer is IsExaminable; otherwise the active panel has its say.
bool GestorInterfaz::IsApuntable(const Bicho* b) const {
    if (!b || modo == 4) return false;
    if (modo == 1 || modo == 3 || !subInterfazActiva) return IsExaminable(b);
    if (modo != 0 && modo != 2) return false;
    if (EsPersonaje(b) || EsChusma(b)) {
        // With the sensitive key, or over the selected character himself, the question is whether
        // the panel's action applies to him; any other character counts at once.
        if (teclaSensible || b == subInterfazActiva->GetBicho()) return subInterfazActiva->IsAplicable(b);
        return true;
    }
    if (b->tipo == TPB_VEHICULO && b->habitaculo && b->habitaculo->GetNumAliados() > 0) {
        const OcupanteHabitaculo* c = b->habitaculo->GetConductor();
        // The driver speaks for the vehicle if he is controlled locally, and otherwise the
        // selectable occupant. A vehicle carrying the character already selected is no target.
        const Bicho* o = c && c->bicho && ControlaLocal(c->bicho) ? c->bicho : OcupanteSeleccionable(b);
        return o != subInterfazActiva->GetBicho();
    }
    return subInterfazActiva->IsAplicable(b);
}

// Selects by allied index. A fallen character is only brought into view and the current selection
// stays.
void GestorInterfaz::SeleccionaComando(int32_t indiceAliado) {
    QuitaModal();
    Bicho* b = GetBichoComando(indiceAliado);
    if (!b || !ControlaLocal(b)) return;
    SubInterfaz* panel = FindPanelPorIndice(indiceAliado);
    Bicho* suyo = panel ? panel->GetBicho() : nullptr;
    if (!suyo) return;
    if (FueraDeCombate(suyo))
        EnfocaBichoEscenario(suyo, -1);
    else
        SeleccionaPanel(panel, true, false);
}

// Takes a character out of the current selection, whichever form it has; for anyone not selected
// nothing changes.
void GestorInterfaz::QuitaBicho(Bicho* b) {
    if (!b || !subInterfazActiva) return;
    if (subInterfazActiva == multiple.get()) {
        if (!multiple->Contiene(b)) return;
        auto& lista = multiple->entradas;
        // A multiple selection is not left with one member: the other one's own panel takes over.
        // If he has no panel, the plain removal below is used.
        if (lista.size() == 2) {
            Bicho* otro = lista[0] == b ? lista[1] : lista[0];
            if (auto* p = dynamic_cast<SubInterfaz*>(FindElementoDeBicho(otro))) {
                SeleccionaPanel(p, false, false);
                return;
            }
        }
        multiple->QuitaBicho(b);
        // lista refers to the panel's own entries, so it already shows the removal.
        if (lista.empty()) DesactivaPanel();
        return;
    }
    if (subInterfazActiva->GetBicho() == b) DesactivaPanel();
}

// Selects one character, or with the weapons key adds him to the selection or takes him out. The
// result is 1 when the click was used and 0 when it was not, which lets OnRatonVisor pass it on to
// the panel.
int32_t GestorInterfaz::SeleccionaAliado(Bicho* b) {
    if (!b || teclaSensible) return 0;
    auto* panel = dynamic_cast<SubInterfaz*>(FindElementoDeBicho(b));
    if (!panel) return 0;
    if (teclaArmas && subInterfazActiva) {
        auto& lista = multiple->entradas;
        if (subInterfazActiva == multiple.get()) {
            if (multiple->Contiene(b)) {
                multiple->QuitaBicho(b);
                // Down to one member, the selection returns to that character's own panel.
                if (lista.size() == 1)
                    if (auto* p = dynamic_cast<SubInterfaz*>(FindElementoDeBicho(lista.front())))
                        SeleccionaPanel(p, false, false);
                return 1;
            }
            if (int32_t(lista.size()) >= kMaxSeleccionados) return 0;
            multiple->PurgaMuertos();
            multiple->AddBicho(b);
            return 1;
        }
        // Read before DesactivaPanel, since the old panel is no longer the active one afterwards.
        Bicho* anterior = subInterfazActiva->GetBicho();
        if (anterior && anterior != b) {
            DesactivaPanel();
            multiple->PonBichos({anterior, b});
            SeleccionaPanel(multiple.get(), false, false);
            return 1;
        }
    }
    // Also reached with the key held when the same character is clicked again: he is simply
    // selected once more.
    SeleccionaPanel(panel, false, false);
    if (RespuestaPermitida(b)) SelectBicho(b, 0);
    return 1;
}

// Without a selectable occupant the null goes through and gives 0.
int32_t GestorInterfaz::SeleccionaVehiculo(Bicho* v) { return SeleccionaAliado(OcupanteSeleccionable(v)); }

int32_t GestorInterfaz::SeleccionaChusma(Bicho* b) {
    if (!b || teclaSensible || !chusma || !IsAliadoSeleccionable(b)) return 0;
    // All rabble members share one panel, so it must be given the new one before it is selected.
    chusma->SetBicho(b);
    SeleccionaPanel(chusma.get(), false, false);
    if (RespuestaPermitida(b)) SelectBicho(b, 0);
    return 1;
}

// The face version of SeleccionaAliado. It uses its own add-or-remove key and returns nothing, and
// pressing the face of the only selected character with that key clears the selection.
void GestorInterfaz::SeleccionaPorCara(int32_t indiceAliado) {
    Bicho* b = GetBichoComando(indiceAliado);
    if (!b || !ControlaLocal(b)) return;
    // The same rule as IsSeleccionableComando, here with the index already known.
    if (FueraDeCombate(b) && GetEstadoPartida().dificultad != 0 && indiceAliado != kIndicePerro) return;
    auto* panel = FindPanelPorIndice(indiceAliado);
    if (!panel) return;
    const bool quitaPon = IsAccion(QUITAPONUNO_MULTISELECCION);
    if (subInterfazActiva && quitaPon) {
        auto& lista = multiple->entradas;
        if (subInterfazActiva == multiple.get()) {
            if (multiple->Contiene(b)) {
                // From two members the other one's panel takes over; from three or more the
                // character just leaves the list.
                if (lista.size() == 2) {
                    Bicho* otro = lista[0] == b ? lista[1] : lista[0];
                    if (auto* p = dynamic_cast<SubInterfaz*>(FindElementoDeBicho(otro)))
                        SeleccionaPanel(p, false, false);
                } else {
                    multiple->QuitaBicho(b);
                }
            } else if (int32_t(lista.size()) < kMaxSeleccionados) {
                multiple->PurgaMuertos();
                multiple->AddBicho(b);
            }
            return;
        }
        Bicho* anterior = subInterfazActiva->GetBicho();
        if (anterior == b) {
            DesactivaPanel();
            return;
        }
        if (anterior) {
            DesactivaPanel();
            multiple->PonBichos({anterior, b});
            ActivaPanel(multiple.get());
            return;
        }
    }
    // Without the key the second argument is true, which the click selection never passes.
    SeleccionaPanel(panel, !quitaPon, false);
}

// Selects the characters of a rectangle. The caller's list is changed: null and foreign entries
// are erased until ten good ones have been seen. The later entries stay unchecked, which does no
// harm because only the first ten are used.
void GestorInterfaz::SeleccionaLista(std::vector<Bicho*>& lista) {
    int32_t vistos = 0;
    for (size_t i = 0; i < lista.size() && vistos < kMaxSeleccionados;) {
        if (!lista[i] || !ControlaLocal(lista[i])) {
            // The index stays put after an erase, since the next entry has moved into its place.
            lista.erase(lista.begin() + std::ptrdiff_t(i));
        } else {
            ++vistos;
            ++i;
        }
    }
    // If nobody remains, the present selection is kept.
    if (lista.empty() || (lista.size() > 1 && !multiple)) return;
    DesactivaPanel();
    if (lista.size() > 1) {
        // With 14 entries n is 10, which leaves out the four that the loop above did not check.
        const size_t n = std::min(lista.size(), size_t(kMaxSeleccionados));
        multiple->PonBichos(std::vector<Bicho*>(lista.begin(), lista.begin() + std::ptrdiff_t(n)));
        ActivaPanel(multiple.get());
        // The last one taken into the selection gives the reply.
        if (RespuestaPermitida(lista[n - 1])) SelectBicho(lista[n - 1], 0);
        return;
    }
    Bicho* b = lista.front();
    if (EsChusma(b)) {
        // From here on the old selection is already gone, so a character without a panel leaves
        // nothing selected.
        if (!chusma) return;
        chusma->SetBicho(b);
        SeleccionaPanel(chusma.get(), false, false);
    } else if (auto* panel = dynamic_cast<SubInterfaz*>(FindElementoDeBicho(b))) {
        SeleccionaPanel(panel, false, false);
    } else {
        return;
    }
    if (RespuestaPermitida(b)) SelectBicho(b, 0);
}

// Runs the actions bound to one input event. They are tested one by one, so an event bound to
// several runs them all, in this order; with the console open none runs.
void GestorInterfaz::OnAccionesInput(const EventoInput& e) {
    if (consola) return;
    if (IsAccionEnEvento(TOGGLE_INTERFAZ, e)) ToggleInterfaz();
    if (IsAccionEnEvento(CURSOR_CAMARA_LEFT, e)) CambiaVistaCamara(false);
    if (IsAccionEnEvento(CURSOR_CAMARA_RIGHT, e)) CambiaVistaCamara(true);
    OnTeclasGrupo(e);
    if (IsAccionEnEvento(DESACTIVAR_CURSOR_ACTIVO, e)) DesactivaCursorActivo();
    if (IsAccionEnEvento(USAR_CURSOR_ACTIVO, e)) UsaCursorActivo();
    // The items panel's keys: each shown control bound to the event's action is clicked.
    if (terminal) terminal->OnInput(e);
}

void GestorInterfaz::CambiaVistaCamara(bool siguiente) {
    const PickVisor* p = GetPickPrincipal();
    GestorVisores* gv = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    // The viewer under the pointer is used, which need not be the main one.
    Visor* v = p && gv ? gv->FindVisorPorId(p->idVisor) : nullptr;
    if (!v) return;
    // Remembered because OnMueveVisor turns or drags only while visorCamara is set.
    visorCamara = v;
    // A 2D scenario steps through its viewpoints; a 3D camera turns to the next preset angle.
    if (v->IsEscenario2d()) {
        if (siguiente)
            v->PuntoVistaSiguiente();
        else
            v->PuntoVistaAnterior();
    } else if (siguiente) {
        v->AnguloPresetSiguiente();
    } else {
        v->AnguloPresetAnterior();
    }
}

// Does one thing per call: it uses up a pending swallowed selection, leaves the current mode, or
// in mode 0 selects what is under the pointer.
void GestorInterfaz::DesactivaCursorActivo() {
    if (seleccionTragada) {
        seleccionTragada = 0;
        return;
    }
    if (modo >= 1 && modo <= 4) {
        // While the camera follows someone this action cannot leave camera mode.
        if (modo == 1 && siguiendo) return;
        // The fixed flags have to fall with their mode: camaraFijada is what ResetModificadores
        // consults.
        if (modo == 1) camaraFijada = 0;
        if (modo == 3) ojoFijado = 0;
        // The help pointer lets the mouse go with its mode.
        if (modo == 4) QuitaModal();
        modoAnterior = modo;
        modo = 0;
        return;
    }
    const PickVisor* p = GetPickPrincipal();
    if (!p) return;
    InfoPuntero i;
    InfoDesdePick(*p, i);
    // A successful selection sets the mark that makes OnRatonVisor drop the release that follows.
    seleccionTragada = uint8_t(SeleccionaBajoPuntero(i));
}

// The one place where a pointed-at character becomes a selection; it returns 1 if something was
// selected. The tests run from commando to rabble to vehicle, and the first that accepts decides.
int32_t GestorInterfaz::SeleccionaBajoPuntero(const InfoPuntero& i) {
    if (!PickValido(i) || !i.bicho) return 0;
    if (IsSeleccionableComando(i.bicho)) return SeleccionaAliado(i.bicho);
    if (IsChusmaSeleccionable(i.bicho)) return SeleccionaChusma(i.bicho);
    if (IsVehiculoSeleccionable(i.bicho)) return SeleccionaVehiculo(i.bicho);
    return 0;
}

// In mode 3 it observes, and in mode 1 it steers the main camera by what another viewer shows; in
// other modes it does nothing.
void GestorInterfaz::UsaCursorActivo() {
    if (modo == 3) {
        ObservaConCursor();
        return;
    }
    if (modo != 1 || siguiendo) return;
    const PickVisor* p = GetPickPrincipal();
    GestorVisores* gv = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    Visor* principal = gv ? gv->GetVisorPrincipal() : nullptr;
    // A pick in the main viewer itself is ignored.
    if (!p || !principal || p->idVisor == principal->id) return;
    InfoPuntero i;
    InfoDesdePick(*p, i);
    if (!PickValido(i)) return;
    // What another viewer shows: the main camera follows it, or travels to the point.
    constexpr float kAceleracionCursor = 4.0f, kVelocidadCursor = 40.0f;
    if (i.bicho && IsExaminable(i.bicho))
        principal->SetCamaraSigueBicho(i.bicho, 1, kAceleracionCursor, kVelocidadCursor);
    else
        principal->MoveCamaraA(i.mundo, kAceleracionCursor, kVelocidadCursor);
}

// Chooses whose view the world displays, or else which witnesses see the chosen point.
void GestorInterfaz::ObservaConCursor() {
    const PickVisor* p = GetPickPrincipal();
    if (!p || !g_Mundo) return;
    InfoPuntero i;
    InfoDesdePick(*p, i);
    // A vehicle is observed through its driver.
    Bicho* b = i.bicho;
    // An empty vehicle leaves no one to observe, so the pointed-at place is used instead.
    if (b && b->habitaculo) {
        const OcupanteHabitaculo* c = b->habitaculo->GetConductor();
        b = c ? c->bicho : nullptr;
    }
    if (b && IsExaminable(b)) {
        g_Mundo->SetBichoObservado(b);
        // The witnesses of an earlier point would otherwise remain beside the observed view.
        g_Mundo->LimpiaTestigos();
    } else if (PickValido(i)) {
        g_Mundo->MuestraTestigos(i.mundo, i.poligono);
    }
}

namespace {

// The interface's own elements.
enum : int32_t {
    kElemOjo = 82,
    kElemCamino = 83,
    kElemColeccionario = 84,
    kElemCamara = 87,
    kElemMapa = 88,
    kElemCuaderno = 92,
    kElemInterrogacion = 106,
    kElemCaraSeleccionada = 124,
    kElemCaraSinDefinir = 126,
    kElemPlayBatchGlobal = 134,
};
constexpr int32_t DESACTIVAR_CHIVATO = 22, ACTIVAR_CHIVATO = 23;

// The allied index of a face element (94 to 104 but 102); 0 for any other element.
int32_t IndiceDeCara(int32_t id) {
    // Element 94 gives index 1, 95 gives 4 and 103 gives 9. Entry 102 holds 0, so OnElemento
    // treats it as no face and goes on to its switch.
    static constexpr int32_t kIndices[] = {1, 4, 2, 3, 6, 5, 7, 8, 0, 9, 10};
    return id >= 94 && id <= 104 ? kIndices[id - 94] : 0;
}

void ParaCamaraPrincipal() {
    GestorVisores* gv = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    if (Visor* v = gv ? gv->GetVisorPrincipal() : nullptr) v->StopCamara();
}

} // namespace

void GestorInterfaz::QuitaModal() {
    if (GestorVentanas* g = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVentanas() : nullptr) g->SetModal(nullptr);
}

// Handles a left press on the items panel. Panel index 0 means the interface's own elements, dealt
// with here; any other index belongs to the active panel.
void GestorInterfaz::OnElemento(int32_t indicePanel, int32_t id) {
    // Any element press leaves help mode and lets the mouse go back to the windows.
    if (modo == 4 || modoAnterior == 4) QuitaModal();
    if (modo == 4) {
        modoAnterior = 4;
        modo = 0;
    }
    if (indicePanel != 0) {
        if (!subInterfazActiva) return;
        // The mode is left before the indices are compared, so a press meant for another panel
        // also resets it.
        modoAnterior = modo;
        modo = 0;
        if (uint32_t(indicePanel) == subInterfazActiva->indice) subInterfazActiva->OnElemento(id);
        return;
    }
    // Toggles a mode an element chose; leaving it through the element puts the default cursor back.
    auto alterna = [this](int32_t m) {
        // Returns true if the mode is now on, a value the eye and camera cases store as their
        // fixed flag.
        modoAnterior = modo;
        if (modo == m) {
            modo = 0;
            cursores[0] = 1;
            return false;
        }
        modo = m;
        return true;
    };
    if (const int32_t indice = IndiceDeCara(id)) {
        SeleccionaPorCara(indice);
        return;
    }
    switch (id) {
        case kElemOjo:
            // With this key held the press changes the witness mode and leaves the cursor mode
            // alone.
            if (IsAccion(ACTIVAR_CHIVATO)) {
                // The enemies' views show by themselves.
                if (g_Mundo) g_Mundo->SetModoTestigos(1);
                if (g_Opciones) g_Opciones->permiteVistasAlemanes = true;
                break;
            }
            ojoFijado = uint8_t(alterna(3));
            break;
        case kElemCamino: MuestraFlecha(); break;
        case kElemColeccionario:
            if (ServiciosPantalla* s = GetServiciosPantalla()) s->PideColeccion();
            break;
        case kElemCamara:
            // Mode 1 is not toggled while the camera follows someone.
            if (siguiendo) break;
            // Without this flag ResetModificadores would drop mode 1 at the next mouse message.
            camaraFijada = uint8_t(alterna(1));
            if (!camaraFijada) ParaCamaraPrincipal();
            break;
        case kElemMapa: alterna(2); break;
        case kElemCuaderno:
            if (ServiciosPantalla* s = GetServiciosPantalla()) s->PideManual();
            break;
        case kElemInterrogacion: {
            modoAnterior = modo;
            modo = 4;
            // Built on first use and kept; Init prepares it again each time before it becomes
            // modal.
            if (!punteroAyuda) punteroAyuda = std::make_unique<PunteroAyuda>();
            punteroAyuda->Init();
            if (GestorVentanas* g = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVentanas() : nullptr)
                g->SetModal(punteroAyuda.get());
            break;
        }
        case kElemCaraSeleccionada:
        case kElemCaraSinDefinir:
            // Both elements flip the same flag, so either can undo the other.
            carasMostradas = !carasMostradas;
            grupos[1] = mostrado && carasMostradas;
            if (terminal) terminal->SetActivoGrupo(1, carasMostradas != 0);
            break;
        case kElemPlayBatchGlobal: {
            // Two passes: the first finds whether any batch has orders and whether all of those
            // are playing, the second acts on all. With two filled batches and one playing, both
            // get Reproduce; only when both play are they stopped.
            bool enUso = false, todosSuenan = true;
            for (const auto& l : lotes)
                if (l->GetNumOrdenes() > 0) {
                    enUso = true;
                    todosSuenan = todosSuenan && l->IsReproduciendo();
                }
            if (!enUso) break;
            for (const auto& l : lotes)
                if (todosSuenan)
                    l->Para();
                else if (l->GetNumOrdenes() > 0)
                    l->Reproduce();
            break;
        }
        default: break;
    }
    // Every case that breaks out also arrives here, so a mission element sharing one of those ids
    // reacts too; an id with no additional element is ignored.
    PulsaElementoAdicional(id);
}

// Handles the right press: on a face it opens that character's inventory, and on the interface's
// own elements it undoes what the left press started. Any other element just stops the main
// camera.
void GestorInterfaz::OnElementoDerecho(int32_t indicePanel, int32_t id) {
    if (indicePanel != 0) {
        if (subInterfazActiva && subInterfazActiva != multiple.get())
            subInterfazActiva->OnElementoSecundario(indicePanel, id);
        return;
    }
    Bicho* b = nullptr;
    if (const int32_t indice = IndiceDeCara(id))
        b = GetBichoComando(indice);
    else if (id == kElemCaraSeleccionada && subInterfazActiva && subInterfazActiva != multiple.get())
        b = subInterfazActiva->GetBicho();
    else if (id == kElemCamara) {
        if (!siguiendo) ParaCamaraPrincipal();
        return;
    } else if (id == kElemCamino) {
        // The counterpart of MuestraFlecha.
        QuitaFlecha();
        return;
    } else if (id == kElemOjo) {
        ParaCamaraPrincipal();
        // Turns off the witness mode that OnElemento sets to 1 under its key.
        if (g_Mundo) g_Mundo->SetModoTestigos(0);
        // DESACTIVAR_CHIVATO also switches the enemies' views off, on the next tick.
        if (IsAccion(DESACTIVAR_CHIVATO))
            reinicioTestigo = 1;
        else if (g_Mundo)
            g_Mundo->LimpiaTestigos();
        return;
    } else {
        ParaCamaraPrincipal();
        return;
    }
    // The inventory needs both contenido and cuadricula, so a character lacking either is passed
    // over.
    if (!b || !IsBichoSeleccionable(b) || !b->contenido || !b->cuadricula || !ControlaLocal(b)) return;
    // There is no exception for index 9 here, unlike in SeleccionaPorCara.
    if (FueraDeCombate(b) && GetEstadoPartida().dificultad != 0) return;
    auto* panel = dynamic_cast<SubInterfaz*>(FindElementoDeBicho(b));
    if (!panel) return;
    Orden o;
    o.tipo = GetTipoOrdenDeNombre("V_ABRE_INVENTARIO");
    // Sent as an order to his own panel, which need not be the active one.
    panel->OnOrden(o, 0);
}

namespace {

// CREAR_GRUPO_1..9 and SELECCIONAR_GRUPO_1..9.
constexpr int32_t CREAR_GRUPO_1 = 172, SELECCIONAR_GRUPO_1 = 181;

} // namespace

// Creation is looked for before selection and the first match ends the search, so one event
// changes at most one group.
void GestorInterfaz::OnTeclasGrupo(const EventoInput& e) {
    if (!gruposSeleccion) return;
    for (int32_t g = 0; g < GruposSeleccion::kNumGrupos; g++)
        if (IsAccionEnEvento(CREAR_GRUPO_1 + g, e)) {
            CreaGrupo(g);
            return;
        }
    for (int32_t g = 0; g < GruposSeleccion::kNumGrupos; g++)
        if (IsAccionEnEvento(SELECCIONAR_GRUPO_1 + g, e)) {
            SeleccionaGrupo(g);
            return;
        }
}

// Replaces the group with the present selection. Without an active panel it returns before
// emptying, so the old group is kept.
void GestorInterfaz::CreaGrupo(int32_t g) {
    if (!gruposSeleccion || !subInterfazActiva) return;
    gruposSeleccion->Vacia(g);
    if (subInterfazActiva == multiple.get()) {
        for (Bicho* b : multiple->entradas) gruposSeleccion->Add(b, g);
    } else if (Bicho* b = subInterfazActiva->GetBicho()) {
        gruposSeleccion->Add(b, g);
    }
}

// Selects a stored group in three steps: it prepares the right panel, selects it, and moves the
// view to the group's current member. A group of one goes to that character's own panel, a larger
// one to the multiple panel.
void GestorInterfaz::SeleccionaGrupo(int32_t g) {
    if (!gruposSeleccion || g < 0 || g >= GruposSeleccion::kNumGrupos) return;
    const std::vector<Bicho*>& lista = gruposSeleccion->GetGrupo(g);
    if (lista.empty()) return;
    SubInterfaz* destino = nullptr;
    if (lista.size() == 1) {
        Bicho* m = gruposSeleccion->SelectPrimero(g);
        if (EsChusma(m)) {
            if (chusma) {
                chusma->bicho = m;
                destino = chusma.get();
            }
        } else {
            destino = dynamic_cast<SubInterfaz*>(FindElementoDeBicho(m));
        }
    } else {
        const std::vector<Bicho*>* miembros = gruposSeleccion->SelectLista(g);
        // The MULTIPLE panel lets its selection go and takes the group's.
        multiple->entradas.clear();
        for (Bicho* b : *miembros)
            if (b && int32_t(multiple->entradas.size()) < kMaxSeleccionados) multiple->entradas.push_back(b);
        if (!multiple->entradas.empty()) destino = multiple.get();
    }
    // If no panel can take the group, the view does not move.
    if (!destino) return;
    SeleccionaPanel(destino, false, false);
    // For a group the first member replies, whereas in SeleccionaLista it is the last.
    Bicho* respuesta = destino == multiple.get() ? multiple->entradas.front() : destino->GetBicho();
    if (RespuestaPermitida(respuesta)) SelectBicho(respuesta, 0);
    // Tested after the selection: the view moves only if g is still the current group and a panel
    // is active.
    if (gruposSeleccion->grupoActual != g || !subInterfazActiva) return;
    EnfocaBichoEscenario(gruposSeleccion->GetMiembroActual(g), -1);
    subInterfazActiva->TransicionZoom();
    subInterfazActiva->MarcaVisto();
}
