// The CHUSMA panel.
#include "Pantalla/Interfaz/PanelChusma.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/ItemsPanel.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>

namespace {

constexpr int32_t V_ATIENDE_USUARIO_CHUSMA = 137;
// The crowd member's condition word: blocked, busy, commanded; posted, attacking.
constexpr uint32_t kBloqueadoChusma = 0x2000, kOcupadoChusma = 0xe00, kMandado = 0x400000;
constexpr uint32_t kApostable = 0x100000, kAtacando = 0x200000;
// Tested against flagsEstado, not against the condition word like the masks above.
constexpr uint8_t kAgachadoChusma = 0x80;
constexpr int32_t kBytesItemChusma = 5;

enum SituacionChusma { kInactivo, kVentana, kPie };

// A missing character or interface block gives 0. That lacks kMandado, so Situacion treats it as
// inactive.
uint32_t CondicionChusma(const Bicho* b) { return b && b->interfaz ? b->interfaz->p.flagsSituacion : 0; }

int32_t ModoChusma(const Bicho* b) { return b && b->interfaz ? b->interfaz->p.palabra24 : 0; }

bool EstadoDePie(uint32_t e) {
    switch (e) {
        case 1:
        case 11:
        case 13:
        case 16:
        case 17:
        case 18:
        case 19:
        case 25:
        case 26:
        case 29: return true;
        default: return false;
    }
}

// These states are a subset of those in EstadoDePie; they decide whether the page offers crouching
// or standing up.
bool EstadoAgachado(uint32_t e) { return e == 11 || e == 16 || e == 17 || e == 18 || e == 26; }

// The blocking conditions come first, so a character at a window is still inactive while busy. For
// example 0x400200 is commanded but has a busy bit, which gives kInactivo. A result other than
// kInactivo also guarantees that b is not null, and GetElementos relies on this.
SituacionChusma Situacion(const Bicho* b) {
    const uint32_t c = CondicionChusma(b);
    if (!b || (b->flagsEstado & Bicho::kFueraDeAccion) || (c & kBloqueadoChusma) || (c & kOcupadoChusma) ||
        !(c & kMandado) || ModoChusma(b) == 2)
        return kInactivo;
    if (b->ventana) return kVentana;
    return EstadoDePie(b->tipoMotor) ? kPie : kInactivo;
}

} // namespace

void PanelChusma::Reset() {
    armada = nullptr;
    bicho = nullptr;
    indiceAliado = 0;
    cursorAccion = 0;
    accion = nullptr;
    indiceAccion = 0;
    // -1 stands for no followed scenario, as in SetBicho with a null character.
    escenarioSeguido = -1;
    seguimientoArmado = 0;
    armado = 0;
    conBarraVida = 0;
}

int PanelChusma::Init(uint32_t i, const NodoMsb* definicion) {
    Reset();
    char token[GestorInterfaz::kLargoNombrePanel + 1] = {};
    if (!definicion || !definicion->FindTag("TOKEN")) {
        // Without a TOKEN the panel stays, nameless and with no items; the caller is told.
        SubInterfaz::Init(i, nullptr);
        // Even the nameless panel gets a default action, since Reset has just cleared it.
        EligeAccion();
        return 1;
    }
    definicion->GetCadenaTag("TOKEN", token, sizeof token, "");
    SubInterfaz::Init(i, token);
    cursorAccion = 1;
    indiceAccion = 0;
    EligeAccion();
    for (const char* lista : {"ITEMS_BASICOS", "ITEMS"})
        if (int r = LoadItems(definicion->FindTag(lista))) {
            // A failure in either list releases the whole panel, including the entries already
            // loaded from the first.
            Libera();
            return r;
        }
    conBarraVida = GetVidaComandoToken(nombre) != -1 ? 1 : 0;
    return RegistraBarras();
}

// The life bar depends on the token having a life value. The condition bars are registered if that
// step did not fail, and the first nonzero code is returned.
int PanelChusma::RegistraBarras() {
    int r = GetVidaComandoToken(nombre) != -1
                ? RegistraElemento(GestorInterfaz::kDuenoChusma, ElementoPanel::kBarraVida)
                : 0;
    if (r == 0) r = RegistraElemento(GestorInterfaz::kDuenoChusma, ElementoPanel::kTriBarras);
    return r;
}

// Items go before the bars, the same order as in Init. The first failure stops the page, and items
// with element 0 have nothing to register.
void PanelChusma::RegistraPagina() {
    for (const auto& item : items)
        if (item->elemento && RegistraElemento(GestorInterfaz::kDuenoChusma, item->elemento) != 0) return;
    RegistraBarras();
}

// The shared loader gets two callbacks: one creates an entry from its name, the other registers
// its element under the crowd panel's owner id.
int PanelChusma::LoadItems(const NodoMsb* lista) {
    return CargaItemsPanel(
        lista, items, [](const char* n) { return CreaAccionNombrada(n); },
        [this](int32_t id) { return RegistraElemento(GestorInterfaz::kDuenoChusma, id); });
}

void PanelChusma::Libera() {
    if (puesto) {
        items.clear();
        // armada points into items, so it has to be dropped together with them.
        armada = nullptr;
    }
    SubInterfaz::Libera();
}

void PanelChusma::SueltaArmada() {
    // An entry that has already come up by itself is not released again. accion is left as it was:
    // callers run EligeAccion afterwards, or the next Update does.
    if (armada && armada->pulsada) armada->Suelta(GetBicho());
    armada = nullptr;
    armado = 0;
}

void PanelChusma::SetBicho(Bicho* b) {
    // The marks and the armed entry belong to the previous character, so both are cleared before
    // bicho changes. Done later, the new character would lose its marks and receive the release
    // instead.
    QuitaIndicadores();
    SueltaArmada();
    bicho = b;
    // A crowd member that watches becomes the world's observed one.
    if (b && b->GetVistaActiva() && g_Mundo) {
        g_Mundo->SetBichoObservado(b);
        g_Mundo->LimpiaTestigos();
    }
    escenarioSeguido = b ? b->escenario : -1;
    seguimientoArmado = 0;
    EligeAccion();
}

// Picks the default action from the motor state and the modes. In state 11, mode A gives 38
// whatever mode C says; without mode A, mode C gives 35 and otherwise 34. States 2, 14 and 15 give
// 13, and the states not listed give 34 even with mode C. Without a character or its interface
// block only mode C counts.
int32_t PanelChusma::EligeAccion() {
    const int32_t r = modoC ? kAccionActuarSobre : kAccionAndar;
    int32_t elegida = r;
    const Bicho* b = GetBicho();
    if (b && b->interfaz) {
        switch (b->tipoMotor) {
            case 1:
            case 11:
            case 16:
            case 17:
            case 18:
            case 19:
            case 25:
            case 26:
            case 28:
            case 29:
            case 38: elegida = modoA ? kAccionApostarse : r; break;
            case 2:
            case 14:
            case 15: elegida = kAccionEscalar; break;
            default: elegida = kAccionAndar; break;
        }
    }
    // The action is looked up again when the index changes or no pointer is held, which covers the
    // state left by Reset.
    if (elegida != indiceAccion || !accion) {
        indiceAccion = elegida;
        accion = GetAccionInterfaz(elegida);
    }
    return indiceAccion;
}

// Without an action or pointer data the previous cursor stays.
void PanelChusma::PideCursor(const InfoPuntero* info) {
    if (accion && info) cursorAccion = accion->GetCursor(*info, GetBicho());
}

void PanelChusma::Update() {
    if (!armada)
        EligeAccion();
    else if (!armada->pulsada) {
        armada = nullptr;
        armado = 0;
        EligeAccion();
    }
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    // Asking again on each tick lets the cursor follow changes in the character or the scene while
    // the mouse is still.
    if (gi && gi->hayInfoPuntero) PideCursor(&gi->infoPuntero);
    if (Bicho* b = GetBicho()) {
        // The follow state is copied in and back out, because SigueEscenario works on a structure
        // shared with other panels and may change it.
        EstadoSeguimiento e;
        e.escenario = escenarioSeguido;
        e.armado = seguimientoArmado;
        ReglasSeguimiento r;
        r.marcas = false;
        SigueEscenario(b, e, r);
        escenarioSeguido = e.escenario;
        seguimientoArmado = e.armado;
    }
}

bool PanelChusma::OnRaton(const MensajeRaton& m) {
    if (!accion) return false;
    // The action handles the message before it is asked whether a right release ends it, so its
    // answer reflects the new state.
    accion->OnRaton(m, GetBicho());
    if (m.GetCodigo() == MensajeRaton::kDerechoSoltado && accion->TerminaConBotonDerecho(GetBicho()) && armada) {
        SueltaArmada();
        EligeAccion();
    }
    return false;
}

void PanelChusma::OnElemento(int32_t id) {
    AccionNombrada* e = nullptr;
    for (const auto& item : items)
        if (item->elemento == id) {
            e = item.get();
            break;
        }
    // Pressing the armed entry again changes nothing. An id with no entry gives null, which goes
    // on to release the armed one.
    if (e == armada) return;
    SueltaArmada();
    if (!e) return;
    e->Pulsa(GetBicho());
    // An entry that does not stay pressed after Pulsa leaves nothing armed.
    if (!e->pulsada) return;
    AccionInterfaz* a = GetAccionInterfaz(e->GetIndiceAccion());
    if (!a) {
        e->pulsada = 0;
        return;
    }
    armada = e;
    armado = 1;
    // Set directly, because Update does not run EligeAccion while an entry is armed.
    accion = a;
    indiceAccion = e->GetIndiceAccion();
}

bool PanelChusma::IsAplicable(const Bicho* b) const { return accion && accion->IsAplicable(b, GetBicho()); }

bool PanelChusma::TestObjetivo(const AreaFachada* area) const {
    return accion && accion->TestObjetivo(area, GetBicho());
}

bool PanelChusma::AceptaClicEnAliado() const { return accion && accion->AceptaClicEnAliado(); }

bool PanelChusma::PreguntaAccionB() const { return accion && accion->PreguntaB(); }

// Writes the page into the caller's array and its length into cuenta. An item takes two places,
// life bar and button, or just the button when inactive; the condition bars take one more at the
// end.
void PanelChusma::GetElementos(int32_t& cuenta, ElementoPanel* elementos) {
    cuenta = 0;
    Bicho* b = GetBicho();
    const SituacionChusma s = Situacion(b);
    const uint32_t c = CondicionChusma(b);
    const bool modo2 = ModoChusma(b) == 2;
    // Bit 0x2 of flagsCautivo disables the attack items and elements 108 to 111 on foot, but not
    // crouching or standing up.
    const bool libre = !(b && (b->flagsCautivo & 0x2));
    const bool agachado = b && (EstadoAgachado(b->tipoMotor) || (b->flagsEstado & kAgachadoChusma));
    // Room for each entry's life bar and button, and the bars.
    const size_t maximo = size_t(kMaxElementos - 1) / 2;
    // Items beyond the limit are left out of the page. If kMaxElementos were 21, ten items would
    // fill 20 places and leave the last for the bars.
    for (size_t i = 0; i < items.size() && i < maximo; i++) {
        AccionNombrada* e = items[i].get();
        if (s == kInactivo) {
            // An armed entry cannot outlive the character's availability, so it is released while
            // the page is written and the default action returns.
            if (e == armada) {
                SueltaArmada();
                EligeAccion();
            }
            elementos[cuenta++] = ElementoPanel::Boton(e->elemento, false, -1, false, false, false);
            continue;
        }
        elementos[cuenta++] = ElementoPanel::BarraVida(b->vida, b->vidaMaxima);
        bool disponible = false;
        if (s == kVentana) {
            // At a window only the two attack items can be available. They exclude each other:
            // with kApostable set, kAtacando decides which one shows.
            disponible = !modo2 && ((e->elemento == kElementoAtacar && (c & kApostable) && !(c & kAtacando)) ||
                                    (e->elemento == kElementoNoAtacar && (c & kApostable) && (c & kAtacando)));
        } else {
            switch (e->elemento) {
                case kElementoAgacharse: disponible = !agachado; break;
                case kElementoLevantarse: disponible = agachado; break;
                case 108:
                case 109:
                case 110:
                case 111: disponible = libre && (c & kApostable); break;
                case kElementoAtacar: disponible = libre && (c & kApostable) && !(c & kAtacando) && !modo2; break;
                case kElementoNoAtacar: disponible = libre && (c & kApostable) && (c & kAtacando) && !modo2; break;
                default: disponible = true; break;
            }
        }
        elementos[cuenta++] = ElementoPanel::Boton(e->elemento, disponible, -1, false, e == armada, false);
    }
    // The three condition bars are written with zero values, at positions 0, 1 and 2.
    const int32_t ceros[3] = {};
    const uint8_t ninguna[3] = {};
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    ElementoPanel barras = ElementoPanel::Barras(uint8_t(gi && gi->consola), ceros, ninguna);
    barras.posiciones[0] = 0, barras.posiciones[1] = 1, barras.posiciones[2] = 2;
    elementos[cuenta++] = barras;
}

void PanelChusma::OnOrden(const Orden& orden, int32_t) {
    Orden o = orden;
    const EstadoPartida& e = GetEstadoPartida();
    // In a network game the order carries the local side when it is above 0; otherwise it carries
    // 0. The copy is needed because the received order is const.
    o.jugador = e.red && e.bandoLocal > 0 ? e.bandoLocal : 0;
    if (g_SupraInterfaz && GetBicho()) g_SupraInterfaz->DaOrden(GetBicho(), o);
}

void PanelChusma::Show() {
    Orden o;
    o.tipo = V_ATIENDE_USUARIO_CHUSMA;
    OnOrden(o, 0);
    MarcaIndicadores();
    Destella();
    EligeAccion();
}

void PanelChusma::Hide() {
    // The release and the marks need the character, so it is cleared after them.
    SueltaArmada();
    QuitaIndicadores();
    bicho = nullptr;
    modoA = modoB = modoC = 0;
}

void PanelChusma::MarcaIndicadores() {
    if (Bicho* b = GetBicho()) b->SetIndicadorOpcion(1);
}

void PanelChusma::QuitaIndicadores() {
    if (Bicho* b = GetBicho()) b->SetIndicadorOpcion(0);
}

void PanelChusma::Destella() {
    if (Bicho* b = GetBicho()) b->SetFlashFijo();
}

void PanelChusma::SetModoA(uint8_t m, bool recalcula, const InfoPuntero* info) {
    if (m == modoA) return;
    modoA = m;
    // With an entry armed the new mode is just stored; it takes effect when the default action is
    // next chosen.
    if (!armada && recalcula) {
        EligeAccion();
        PideCursor(info);
    }
}

void PanelChusma::SetModoC(uint8_t m, bool recalcula, const InfoPuntero* info) {
    if (m == modoC) return;
    modoC = m;
    if (!armada && recalcula) {
        EligeAccion();
        PideCursor(info);
    }
}

// Common exit for errors, returning 1. The reason is set if the stream holds no error yet, so the
// first cause survives. A failed save leaves the live panel untouched, while a failed load empties
// it.
int PanelChusma::FallaCarga(int grabar, StreamGrabacion* s, const char* motivo) {
    if (s && motivo && !s->HayError()) s->MarcaError(motivo);
    if (!grabar) {
        // Cleared here as well because Libera empties the items only when the panel is in place.
        items.clear();
        armada = nullptr;
        Libera();
    }
    return 1;
}

int PanelChusma::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Loading starts from an empty panel, so nothing from the previous state mixes with the values
    // read.
    if (!grabar) {
        items.clear();
        Reset();
        ResetEstado();
    }
    if (SubInterfaz::Serializa(grabar, s)) return FallaCarga(grabar, s, nullptr);
    // A panel that is not in place has nothing after the common block.
    if (!puesto) return 0;
    Bicho* b = bicho;
    if (SerializaRefBicho(grabar, b, s)) return FallaCarga(grabar, s, "CHUSMA panel: bad character");
    if (!grabar) bicho = b;
    s->SerializaInt32(grabar, indiceAliado);
    s->SerializaInt32(grabar, cursorAccion);
    s->SerializaInt32(grabar, indiceAccion);
    if (s->HayError()) return FallaCarga(grabar, s, nullptr);
    // The index is checked before it is used to look up the action.
    if (!grabar && (indiceAccion < 0 || indiceAccion >= kNumAccionesInterfaz))
        return FallaCarga(grabar, s, "CHUSMA panel: bad action");
    if (SerializaItems(grabar, s)) return FallaCarga(grabar, s, nullptr);
    s->SerializaInt32(grabar, escenarioSeguido);
    s->SerializaUint8(grabar, seguimientoArmado);
    if (s->HayError()) return FallaCarga(grabar, s, nullptr);
    // These fields are not in the stream and are rebuilt from what was read. armada was set by
    // SerializaItems, so this has to come after it.
    if (!grabar) {
        conBarraVida = GetBicho() && GetVidaComandoToken("CHUSMA") != -1 ? 1 : 0;
        accion = GetAccionInterfaz(indiceAccion);
        armado = armada ? 1 : 0;
    }
    return 0;
}

// The last callback accepts all entries as armable, unlike the character panel, which requires an
// action in the table.
int PanelChusma::SerializaItems(int grabar, StreamGrabacion* s) {
    return SerializaItemsPanel(
        grabar, s, items, armada, kBytesItemChusma, "CHUSMA panel",
        [](int32_t id) { return CreaAccionNombradaDeId(id); }, [](const AccionNombrada&) { return true; });
}
