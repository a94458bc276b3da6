// The examining and leaning-out actions.
#include "Pantalla/AccionesInterfaz/AccionesMirar.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Volumenes/AreaFachada.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesDesplazar.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/StreamGrabacion.h"

namespace {

// Entity types only these actions name.
enum : uint32_t {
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
constexpr uint32_t kUsoSiempreExaminable = 1u << 5;
// A state flag: not to be examined or picked up.
constexpr uint32_t kNoExaminar = 1u << 25;

bool EnFachada(const Bicho* b) {
    return b && (b->tipoMotor == FST_CAMBIANDO_DE_FACHADA || b->tipoMotor == FST_ENFACHADA);
}

// The window is one end of the cable the character hangs from.
bool VentanaDelCable(const Bicho* ventana, const Bicho* dueno) {
    const Cable* c = dueno && dueno->interfaz ? dueno->interfaz->cable : nullptr;
    if (!c) return false;
    Bicho* const par[2] = {c->GetVentana(false), c->GetVentana(true)};
    return IsLibreParaUsar(ventana, par, dueno);
}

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
    Orden o;
    o.valor = m.GetCodigo() == MensajeRaton::kIzquierdoDoble ? 1 : 0;
    const InfoPuntero& info = *m.info;
    if (info.bicho && a.IsAplicable(info.bicho, dueno)) {
        o.tipo = orden(info.bicho, dueno);
        o.SetRef(0, info.bicho);
    } else if (info.poligono && anda) {
        o.tipo = V_VETE_A_PUNTO;
        o.SetFloat(0, info.mundo[0]);
        o.SetFloat(4, info.mundo[1]);
        o.SetFloat(8, info.mundo[2]);
        o.SetRef(12, info.poligono);
    }
    AccionInterfaz::EnviaOrdenAPanel(o, 0);
}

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
        return GestorInterfaz::IsBichoSeleccionable(e) && (!e->dentroDe || !JuegoEnRed());
    }
    if (e->flagsA & kUsoSiempreExaminable) return true;
    if (c && c->tipoMotor == FST_PASANDO_CABLE && e->tipo == TPB_VENTANA) return VentanaDelCable(e, c);
    switch (e->tipo) {
        case TPB_VENTANA: return PuedeUsarVentana(e, c);
        case TPB_PUERTA: return PuedeUsarPuerta(e, c);
        case TPB_ESCALA: return PuedeUsarEscala(e, c);
        case TPB_ACCESOESCALA: return PuedeUsarAccesoEscala(e, c);
        default: return false;
    }
}

bool AIExaminar::TestObjetivo(const AreaFachada* area, const Bicho* c) const {
    return area && c && c->tipoMotor == FST_ENFACHADA && area->tipo == AreaFachada::kTipo;
}

int32_t AIExaminar::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    const Bicho* e = info.bicho;
    if (!IsAplicable(e, dueno)) return IndiceCursor("NExam");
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

int32_t AIExaminar::GetOrden(const Bicho* e, const Bicho* c) {
    if (!e || !c) return 0;
    switch (e->tipo) {
        case TPB_VENTANA:
            switch (c->tipoMotor) {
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
        const bool enPaso = dueno->motor && (dueno->motor->GetEscala() || dueno->motor->GetGancho());
        if (EnFachada(dueno))
            o.tipo = V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED;
        else
            o.tipo = !IsMoviendose(dueno) && !enPaso ? int32_t(V_DEJA_DE_EXAMINAR) : int32_t(V_DEJA_DE_IR);
        EnviaOrdenAPanel(o, 0);
        return;
    }
    if (!IsClicIr(m) || !m.info) return;
    const bool anda = dueno->tipoMotor == FST_ANDANDO || dueno->tipoMotor == FST_AGACHADO;
    ClicObjetivoOAndar(*this, m, dueno, &AIExaminar::GetOrden, anda);
}

bool AIExaminar::TerminaConBotonDerecho(const Bicho* dueno) const { return !IsMoviendose(dueno); }

bool AIAsomarse::IsAplicable(const Bicho* e, const Bicho* c) const {
    if (!e) return false;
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
    ClicObjetivoOAndar(*this, m, dueno, &OrdenAsomarse, !EnFachada(dueno));
}

int AIAsomarse::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    if (!grabar) cursorNo = cursorSi = 0;
    s->SerializaInt32(grabar, cursorNo);
    s->SerializaInt32(grabar, cursorSi);
    return s->HayError() ? 1 : 0;
}
