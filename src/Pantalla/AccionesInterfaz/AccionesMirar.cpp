// The examining and leaning-out actions.
#include "Pantalla/AccionesInterfaz/AccionesMirar.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Volumenes/AreaFachada.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesDesplazar.h"
#include "Pantalla/AccionesInterfaz/GestorCursores.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/StreamGrabacion.h"

#include <cfloat>

namespace {

// Entity types only these actions name.
enum : uint32_t {
    // These values share switches on Bicho::tipo with the TPB_ types, so each one must differ from
    // the others and from the TPB_ labels beside it, or the duplicate case will not compile.
    kTipoCajaFuerte = 20,
    kTipoCaja = 43,
    kTipoPuertaSector = 52,
    kTipoCajaGranadas = 63,
    kTipoInterruptor = 68,
    kTipoCajaDelOro = 79,
    kTipoArmario = 95,
};

// Use-mask bits of the target.
constexpr uint32_t kUsoExaminable = 1u << 4;
// Tested after kUsoExaminable, so an entity with both bits set goes by the stricter rule of that
// first bit.
constexpr uint32_t kUsoSiempreExaminable = 1u << 5;
// A state flag: not to be examined or picked up.
constexpr uint32_t kNoExaminar = 1u << 25;

// Covers the change between façades as well as the settled state; a null character answers false.
bool EnFachada(const Bicho* b) {
    return b && (b->tipoMotor == FST_CAMBIANDO_DE_FACHADA || b->tipoMotor == FST_ENFACHADA);
}

// The window is one end of the cable the character hangs from.
bool VentanaDelCable(const Bicho* ventana, const Bicho* dueno) {
    // A missing owner, interface state or cable ends in a refusal, so the caller needs no checks
    // of its own.
    const Cable* c = dueno && dueno->interfaz ? dueno->interfaz->cable : nullptr;
    if (!c) return false;
    Bicho* const par[2] = {c->GetVentana(false), c->GetVentana(true)};
    return IsLibreParaUsar(ventana, par, dueno);
}

// With no interface or no dispatcher yet, the game counts as not networked.
bool JuegoEnRed() {
    SupraInterfaz* s = g_SupraInterfaz;
    DespachadorOrdenes* d = s ? s->GetDespachadorOrdenes() : nullptr;
    return d && d->IsRed();
}

bool IsClicIr(const MensajeRaton& m) {
    const uint32_t c = m.GetCodigo();
    return c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble;
}

// The target-or-walk click: the order on an accepted entity, else the walk where the owner may.
void ClicObjetivoOAndar(const AccionInterfaz& a, const MensajeRaton& m, Bicho* dueno,
                        int32_t (*orden)(const Bicho*, const Bicho*), bool anda) {
    // Callers must have checked that m.info is not null, because it is dereferenced here. One
    // orden function serves each action, and it is called with a target that IsAplicable has
    // accepted.
    Orden o;
    // The modifier applies to both outcomes: a double click gives 1 whether the order goes to an
    // entity or to the floor, a single press gives 0.
    o.valor = m.GetCodigo() == MensajeRaton::kIzquierdoDoble ? 1 : 0;
    const InfoPuntero& info = *m.info;
    if (info.bicho && a.IsAplicable(info.bicho, dueno)) {
        o.tipo = orden(info.bicho, dueno);
        o.SetRef(0, info.bicho);
    } else if (info.poligono && anda) {
        // The walk order packs its destination by offset: x at 0, y at 4, z at 8 and the floor
        // polygon reference at 12. A target order uses slot 0 for its reference instead, so the
        // type must be set together with the matching layout.
        o.tipo = V_VETE_A_PUNTO;
        o.SetFloat(0, info.mundo[0]);
        o.SetFloat(4, info.mundo[1]);
        o.SetFloat(8, info.mundo[2]);
        o.SetRef(12, info.poligono);
    }
    AccionInterfaz::EnviaOrdenAPanel(o, 0);
}

// Both pointers are dereferenced unchecked: OnRaton has already returned for a null owner and
// IsAplicable refuses a null target. The owner's movement state matters for windows alone; doors
// and ladder accesses fall through to the general order.
int32_t OrdenAsomarse(const Bicho* e, const Bicho* dueno) {
    if (e->tipo == TPB_ESCALA) return V_ASOMATE_A_ESCALA;
    if (e->tipo == TPB_VENTANA) {
        if (dueno->tipoMotor == FST_PASANDO_CABLE) return V_ASOMATE_A_TRANSFER_EN_CABLE;
        if (EnFachada(dueno)) return V_ASOMATE_A_TRANSFER_EN_PARED;
    }
    return V_ASOMATE_A_TRANSFER;
}

} // namespace

bool AIExaminar::IsAplicable(const Bicho* e, const Bicho* c) const {
    if (!e || e == c) return false;
    if (e->flagsA & kUsoExaminable) {
        if (!e->cuadricula || !c || !c->cuadricula || (e->flagsEstado & kNoExaminar)) return false;
        // An entity held inside another one can be examined in a local game but not in a networked
        // one.
        return GestorInterfaz::IsBichoSeleccionable(e) && (!e->dentroDe || !JuegoEnRed());
    }
    if (e->flagsA & kUsoSiempreExaminable) return true;
    // This must come before the switch: a character on a cable is judged by the two windows at the
    // cable's ends, not by the ordinary window rule.
    if (c && c->tipoMotor == FST_PASANDO_CABLE && e->tipo == TPB_VENTANA) return VentanaDelCable(e, c);
    switch (e->tipo) {
        case TPB_VENTANA: return PuedeUsarVentana(e, c);
        case TPB_PUERTA: return PuedeUsarPuerta(e, c);
        case TPB_ESCALA: return PuedeUsarEscala(e, c);
        case TPB_ACCESOESCALA: return PuedeUsarAccesoEscala(e, c);
        default: return false;
    }
}

// Stricter than EnFachada: a character still changing façade is refused.
bool AIExaminar::TestObjetivo(const AreaFachada* area, const Bicho* c) const {
    return area && c && c->tipoMotor == FST_ENFACHADA && area->tipo == AreaFachada::kTipo;
}

int32_t AIExaminar::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    const Bicho* e = info.bicho;
    // A null target leaves here too, since IsAplicable refuses it, so e can be dereferenced below.
    if (!IsAplicable(e, dueno)) return IndiceCursor("NExam");
    // Side and command index are looked at before the type, so an allied entity gets this cursor
    // whatever its type.
    if (e->bando == BANDO_ALIADO || GetIndiceComando(e) == GetIndiceComandoToken("ESPIA"))
        return IndiceCursor("EMuerto");
    switch (e->tipo) {
        case TPB_VENTANA:
        case TPB_PUERTA:
        case TPB_ESCALA:
        case kTipoPuertaSector:
        case TPB_ACCESOESCALA: return IndiceCursor("EAgujero");
        case TPB_PATRULLERO:
        case TPB_SOLDADO: return IndiceCursor("EMuerto");
        case kTipoCajaFuerte:
        case kTipoCaja:
        case kTipoCajaGranadas:
        case kTipoCajaDelOro:
        case kTipoArmario: return IndiceCursor("ECaja");
        default: return IndiceCursor("Exam1");
    }
}

// Returns 0 when there is no order to give. The window case depends on how the character is
// moving, while the other types give the same order in any movement state.
int32_t AIExaminar::GetOrden(const Bicho* e, const Bicho* c) {
    if (!e || !c) return 0;
    switch (e->tipo) {
        case TPB_VENTANA:
            switch (c->tipoMotor) {
                // The state alone is not enough: the motor must really hold a ladder, or a hook in
                // the case further down, for the look through the window to be ordered.
                case FST_ESCALANDO: return c->motor && c->motor->GetEscala() ? V_MIRAR_POR_VENTANA_DESDE_ESCALA : 0;
                case FST_PASANDO_CABLE: return V_ASOMATE_A_TRANSFER_EN_CABLE;
                case FST_CAMBIANDO_DE_FACHADA:
                case FST_ENFACHADA: return V_ASOMATE_A_TRANSFER_EN_PARED;
                case FST_TREPANDO_GARFIO:
                    return c->motor && c->motor->GetGancho() ? V_MIRAR_POR_VENTANA_DESDE_GARFIO : 0;
                default: return V_ASOMATE_A_TRANSFER;
            }
        case TPB_PUERTA:
        case TPB_ACCESOESCALA: return V_ASOMATE_A_TRANSFER;
        case TPB_ESCALA: return V_ASOMATE_A_ESCALA;
        case kTipoInterruptor: return V_EXAMINA_INTERRUPTOR;
        default: return GestorInterfaz::IsBichoSeleccionable(e) ? V_EXAMINA_BICHO : 0;
    }
}

void AIExaminar::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    if (m.GetCodigo() == MensajeRaton::kDerechoSoltado) {
        Orden o;
        // A character on a ladder or hook gets V_DEJA_DE_IR even at rest. For example, one
        // standing still on the ground gets V_DEJA_DE_EXAMINAR, and one still on a ladder gets
        // V_DEJA_DE_IR. The façade test comes first and overrides both.
        const bool enPaso = dueno->motor && (dueno->motor->GetEscala() || dueno->motor->GetGancho());
        if (EnFachada(dueno))
            o.tipo = V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED;
        else
            o.tipo = !IsMoviendose(dueno) && !enPaso ? int32_t(V_DEJA_DE_EXAMINAR) : int32_t(V_DEJA_DE_IR);
        EnviaOrdenAPanel(o, 0);
        return;
    }
    if (!IsClicIr(m) || !m.info) return;
    // In any other movement state a click on the floor yields no walk order, though a click on an
    // accepted entity still works.
    const bool anda = dueno->tipoMotor == FST_ANDANDO || dueno->tipoMotor == FST_AGACHADO;
    ClicObjetivoOAndar(*this, m, dueno, &AIExaminar::GetOrden, anda);
}

// False while the owner moves: off a façade, OnRaton answers that same button by stopping the
// movement.
bool AIExaminar::TerminaConBotonDerecho(const Bicho* dueno) const { return !IsMoviendose(dueno); }

bool AIAsomarse::IsAplicable(const Bicho* e, const Bicho* c) const {
    if (!e) return false;
    // On a cable a window is settled here; other types go on to the ordinary tests. Unlike
    // AIExaminar, the use-mask bits play no part.
    if (c && c->tipoMotor == FST_PASANDO_CABLE && e->tipo == TPB_VENTANA) return VentanaDelCable(e, c);
    return PuedeUsarVentana(e, c) || PuedeUsarPuerta(e, c) || PuedeUsarEscala(e, c) || PuedeUsarAccesoEscala(e, c);
}

bool AIAsomarse::TestObjetivo(const AreaFachada* area, const Bicho* c) const {
    return area && c && c->tipoMotor == FST_ENFACHADA && area->tipo == AreaFachada::kTipo;
}

int32_t AIAsomarse::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return info.bicho && IsAplicable(info.bicho, dueno) ? cursorSi : cursorNo;
}

void AIAsomarse::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    if (m.GetCodigo() == MensajeRaton::kDerechoSoltado) {
        Orden o;
        o.tipo = EnFachada(dueno) ? int32_t(V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED) : int32_t(V_DEJA_DE_IR);
        EnviaOrdenAPanel(o, 0);
        return;
    }
    if (!IsClicIr(m) || !m.info) return;
    // Walking is barred just on a façade, a wider permission than AIExaminar gives, which demands
    // a walking or crouched owner.
    ClicObjetivoOAndar(*this, m, dueno, &OrdenAsomarse, !EnFachada(dueno));
}

int AIAsomarse::Serializa(int grabar, StreamGrabacion* s) {
    // The base part must go first, because inicializada, tested next, decides whether the two
    // cursors are in the stream at all. Their order must stay the same for saving and loading.
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    if (!grabar) cursorNo = cursorSi = 0;
    s->SerializaInt32(grabar, cursorNo);
    s->SerializaInt32(grabar, cursorSi);
    return s->HayError() ? 1 : 0;
}

namespace {

// Angles here are 32-bit fractions of a turn, so half a turn is 0x80000000 and sums wrap round by
// themselves.
constexpr uint32_t kMediaVueltaMirar = 0x80000000u;
constexpr uint32_t kPasoAutomaticoMirar = 1u << 23;

// The -1 for a missing polygon or sector is what makes GetOtroLado report failure at its end.
int32_t EscenarioPoligonoMirar(const PoligonoSuelo* p) {
    return p && p->GetSector() ? p->GetSector()->GetIndice() : -1;
}

void CopiaPunto(float destino[3], const float origen[3]) {
    destino[0] = origen[0], destino[1] = origen[1], destino[2] = origen[2];
}

// Opens the main viewer on the scenario at the point, turned by the angle from where it looks now.
void AbreVisorMirando(int32_t escenario, const float punto[3], uint32_t angulo) {
    GestorVisores* g = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    const Visor* v = g ? g->GetVisorPrincipal() : nullptr;
    if (!v) return;
    uint32_t camara = 0;
    v->GetAngulo(camara);
    // The sum wraps in 32 bits before it becomes degrees, which keeps the result within one turn.
    // For example, 0xC0000000 plus a camera at 0x80000000 wraps to 0x40000000, which gives 90
    // degrees.
    const float grados = float(double(uint32_t(angulo + camara)) * 180.0 / 2147483648.0);
    g->AbreVisorPrincipalEn(escenario, punto, -1, FLT_MAX, grados);
}

// Focuses the view where the automatic passage or the water under the pointer leads.
void EnfocaDestinoSuelo(const InfoPuntero& info) {
    const PoligonoSuelo* p = info.poligono;
    if (!p || !g_Mundo || !GetVisorPrincipalJuego()) return;
    const uint32_t camara = GetAnguloCamara();
    // A passage polygon is settled in this branch, even when it has no destination, and never
    // reaches the water rules. It takes the passage's own angle, while water keeps the current
    // camera angle.
    if (p->flags & kPasoAutomaticoMirar) {
        const GestorAutoTransfers* g = g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->autoTransfers.get() : nullptr;
        const AutoTransfer* t = g ? g->FindAutoTransfer(p) : nullptr;
        if (!t || !t->destino) return;
        EnfocaPosicion(t->pos, PosMundo{t->pos[0], t->pos[1], t->pos[2], t->destino}, t->anguloDestino);
        return;
    }
    int32_t escenario = -1;
    PoligonoSuelo* destino = nullptr;
    // The two water cases search differently: type 2 starts from the polygon and uses the
    // pointer's height, while type 4 starts from the pointer's scenario and searches by x and y
    // alone.
    if (p->tipoSuelo == 2) {
        escenario = g_Mundo->GetDestinoBuceo(p);
        // The sign must be tested before the cast, since -1 would turn into the index 4294967295.
        const Sector* s = escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
        destino = s ? s->FindPoligonoZ(info.mundo[0], info.mundo[1], info.mundo[2]) : nullptr;
    } else if (p->tipoSuelo == 4) {
        escenario = g_Mundo->GetDestinoSalidaBuceo(info.escenario);
        const Sector* s = escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
        destino = s ? s->FindPoligonoFirme(info.mundo[0], info.mundo[1]) : nullptr;
    }
    if (!destino) return;
    EnfocaPosicion(info.mundo, PosMundo{info.mundo[0], info.mundo[1], info.mundo[2], destino}, camara);
}

} // namespace

// The outputs are meaningful only when this returns true; on failure some may be untouched and
// others already written.
bool AIMirarDestino::GetOtroLado(const Bicho* l, float punto[3], int32_t& escenario, uint32_t& angulo) {
    if (!l || !l->datosTipo) return false;
    switch (l->tipo) {
        case TPB_VENTANA:
        case TPB_PUERTA: {
            const auto* v = l->tipo == TPB_VENTANA ? dynamic_cast<const DatosVentana*>(l->datosTipo) : nullptr;
            const auto* d = l->tipo == TPB_PUERTA ? dynamic_cast<const DatosPuerta*>(l->datosTipo) : nullptr;
            // A record of the wrong class fails its cast and stops here, so below exactly one of v
            // and d is set.
            if (!v && !d) return false;
            CopiaPunto(punto, v ? v->pos : d->pos);
            escenario = v ? v->escenario : d->escenario;
            // The turn to add to the camera when passing through. If this side faces 0xC0000000
            // and the other 0x40000000, the difference is 0x80000000, and taking off the half turn
            // leaves 0: the view keeps its direction.
            angulo = (v ? v->angulo : d->angulo) - l->angulo - kMediaVueltaMirar;
            break;
        }
        case TPB_ESCALA: {
            // The second exit when it is set, else the first.
            const auto* d = dynamic_cast<const RegistroEscala*>(l->datosTipo);
            const DestinoEscala* salida = !d                          ? nullptr
                                          : d->destinoBajada.poligono ? &d->destinoBajada
                                          : d->destinoSubida.poligono ? &d->destinoSubida
                                                                      : nullptr;
            if (!salida) return false;
            CopiaPunto(punto, salida->pos);
            escenario = EscenarioPoligonoMirar(salida->poligono);
            angulo = salida->angulo;
            break;
        }
        case TPB_ACCESOESCALA: {
            const auto* d = dynamic_cast<const DatosAccesoEscala*>(l->datosTipo);
            const Bicho* escala = d ? d->escala : nullptr;
            if (!escala) return false;
            // The angle needs the wider record; without it the turn is 0 and the camera angle
            // stays as it is.
            const auto* r = dynamic_cast<const RegistroAccesoEscala*>(d);
            CopiaPunto(punto, escala->pos);
            escenario = EscenarioPoligonoMirar(escala->poligono);
            angulo = r ? r->angulo : 0;
            break;
        }
        default: return false;
    }
    return escenario >= 0;
}

int32_t AIMirarDestino::GetCursor(const InfoPuntero&, Bicho*) { return IndiceCursor("Sensi1"); }

void AIMirarDestino::OnRaton(const MensajeRaton& m, Bicho*) {
    if (!m.info) return;
    const InfoPuntero& info = *m.info;
    // The entity under the pointer wins over the one behind a dummy; l stays null when neither
    // exists.
    Bicho* l = info.bicho ? info.bicho : info.dummy ? info.dummy->bicho : nullptr;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        if (l) l->NotifyEvento(kEventoDejarDeMirar, 0);
        return;
    }
    if (c != MensajeRaton::kIzquierdoPulsado) return;
    if (!l) {
        EnfocaDestinoSuelo(info);
        return;
    }
    // The event goes out before the other side is looked up, so the entity receives it even when
    // no view can be opened.
    l->NotifyEvento(kEventoMirar, 0);
    float punto[3];
    int32_t escenario = -1;
    uint32_t angulo = 0;
    // punto has no initial value, so it may be read only after GetOtroLado has returned true.
    if (GetOtroLado(l, punto, escenario, angulo)) AbreVisorMirando(escenario, punto, angulo);
}
