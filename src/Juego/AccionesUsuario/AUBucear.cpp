// Diving: the dive and the way up between the surface and dive scenarios, dives to a point or
// through a passage, keyboard steering and the peek.
#include "Juego/AccionesUsuario/AUBucear.h"

#include "Juego/AccionesUsuario/AUNadar.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// Values of the unit's tipoMotor: the first is for swimming on the surface, the second for being
// under water.
constexpr uint32_t kNadandoBuceo = 5, kBuceandoBuceo = 6;
// The key bytes of a keyboard order and the steering flag each gives.
constexpr int32_t kFlagsTeclasBuceo[7] = {0x8, 0x4, 0x1, 0x2, 0x40, 0x10, 0x20};
constexpr int32_t kSoloModoBuceo = 0x40;

// The sector of the polygon underfoot wins over the unit's own escenario field, which serves only
// when there is no polygon or sector. A null unit gives -1.
int32_t EscenarioBuceoDe(const Bicho* b) {
    if (b && b->poligono && b->poligono->GetSector()) return b->poligono->GetSector()->GetIndice();
    return b ? b->escenario : -1;
}

// The motor receives the address of the point, so callers pass a local array instead of the unit's
// own position. The last argument chooses between the motor's two searches: the dive uses
// FindPoligonoEn, the way up FindPoligonoAccion.
PoligonoSuelo* BuscaAguaEn(Motor* m, float* punto, int32_t escenario, bool accion) {
    if (!m) return nullptr;
    ArgsMotor a;
    a.v[0] = reinterpret_cast<intptr_t>(punto);
    a.v[1] = escenario;
    return reinterpret_cast<PoligonoSuelo*>(accion ? m->FindPoligonoAccion(a) : m->FindPoligonoEn(a));
}

} // namespace

// Full reset for Init, a new unit and a load. Terminar clears less, because a peek has to outlast
// the end of the action.
void AUBucear::Limpia() {
    estado = REPOSO;
    escenarioBuceo = escenarioSuperficie = -1;
    asomado = saltaTick = 0;
    paso = nullptr;
    puntoSuperficie = PosMundo{};
    trabajo[0] = trabajo[1] = trabajo[2] = 0;
    refTrabajo = nullptr;
}

int AUBucear::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

int AUBucear::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    AccionUsuario::SetBicho(b, c);
    return 0;
}

// Fills the point with the unit's x and y and the surface height of the dive scenario. The return
// value tells whether water was found there; the point may have been written even when the result
// is -1.
int32_t AUBucear::DestinoBuceo(float punto[3]) const {
    if (!bicho || !g_Mundo) return -1;
    const int32_t destino =
        bicho->poligono ? g_Mundo->GetDestinoBuceo(bicho->poligono) : g_Mundo->GetDestinoBuceo(EscenarioBuceoDe(bicho));
    const Escenario* e = destino >= 0 ? g_Mundo->GetEscenario(destino) : nullptr;
    if (!e) return -1;
    punto[0] = bicho->pos[0], punto[1] = bicho->pos[1];
    punto[2] = e->GetZSuperficie(bicho->poligono, bicho->pos);
    return BuscaAguaEn(bicho->motor, punto, destino, false) ? destino : -1;
}

int32_t AUBucear::DestinoSalida() const {
    return bicho && g_Mundo ? g_Mundo->GetDestinoSalidaBuceo(EscenarioBuceoDe(bicho)) : -1;
}

bool AUBucear::PuedeEmerger(int32_t escenario) const {
    if (!bicho || escenario < 0) return false;
    float punto[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    return BuscaAguaEn(bicho->motor, punto, escenario, true) != nullptr;
}

// Reached through SUMERGETE or through the SUMERGIR state. With no destination or no motor it just
// ends the action.
void AUBucear::Sumergete() {
    float punto[3] = {};
    const int32_t destino = DestinoBuceo(punto);
    if (destino >= 0 && bicho->motor) {
        escenarioBuceo = destino;
        escenarioSuperficie = bicho->escenario;
        // Copied before the motor moves the unit, since the focus call needs the position it left.
        const float antes[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
        bicho->motor->SumergeAEscenario(punto, destino, 0);
        if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaBichoPos(bicho, antes);
        asomado = 0;
    }
    Terminar(TERMINA_PROPIA);
}

void AUBucear::Emerge() {
    const int32_t destino = DestinoSalida();
    // The failures here return without Terminar, so whatever was in progress goes on.
    if (destino < 0) return;
    escenarioSuperficie = destino;
    if (!PuedeEmerger(destino) || !bicho->motor) return;
    // Movement is stopped before the motor starts the climb. Update then watches the motor's state
    // to learn when the unit is up.
    compor->StopMovimiento();
    bicho->motor->EmergeAEscenario(bicho->pos, destino);
    estado = EMERGIENDO;
}

// The order holds three floats at offsets 0, 4 and 8 and the polygon at 12. Only a unit already
// under water may go; otherwise the action ends.
void AUBucear::BuceaAPunto(const Orden& o) {
    auto* p = o.GetRef<PoligonoSuelo>(12);
    if (bicho->tipoMotor != kBuceandoBuceo || !p) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    const Sector* sector = p->GetSector();
    if (sector && sector->GetIndice() != EscenarioBuceoDe(bicho)) {
        // A point on the surface: up there instead.
        Emerge();
        return;
    }
    float objetivo[3] = {o.GetFloat(0), o.GetFloat(4), o.GetFloat(8) + kAlturaBuceo};
    PoligonoSuelo* destino = p;
    if (!PoligonoSuelo::AdmiteBicho(p, bicho, 0, 0)) {
        // AjustaPosicionBicho writes its result into objetivo, so the requested point is passed as
        // a separate copy. The polygon may change too, which is why destino is used from here on.
        const float pedido[3] = {objetivo[0], objetivo[1], objetivo[2]};
        if (!PoligonoSuelo::AjustaPosicionBicho(pedido, p, bicho, &destino, objetivo, 0, 0) || !destino) {
            Terminar(TERMINA_PROPIA);
            return;
        }
    }
    // A nonzero result means the move was refused.
    if (compor->IrAPosB(objetivo[0], objetivo[1], objetivo[2], destino, o.valor == 1, compor->TestGestorPostura())) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->SetAccionEnCurso(1);
    estado = A_PUNTO;
    asomado = 0;
}

// Turns the first seven parameter bytes into steering flags. Bytes 0 and 2 set give 0x8 | 0x1 =
// 0x9 and steer; byte 4 alone gives 0x40, which carries no direction and is ignored.
void AUBucear::SegunTeclado(const Orden& o) {
    int32_t flags = 0;
    for (int i = 0; i < 7; i++)
        if (o.parametros[i]) flags |= kFlagsTeclasBuceo[i];
    if (flags == 0 || flags == kSoloModoBuceo) return;
    compor->SetAccionEnCurso(1);
    if (bicho->motor) bicho->motor->SetFlagsMovimiento(flags);
    estado = TECLADO;
    // Gives the order one tick of life. The next Update only clears this, and the one after ends
    // the action unless a new keyboard order has set it again, so steering lasts while orders keep
    // coming.
    saltaTick = 1;
    asomado = 0;
}

void AUBucear::UsaTransferSumergido(const Orden& o) {
    // Stored before the checks. A null reference leaves estado alone, but an action already in
    // A_PASO then ends on its next Update.
    paso = o.GetRef<Bicho>(0);
    if (!paso) return;
    // The passage is tested first, so no move is requested towards one that cannot be used.
    if (!PasoAcuaticoUsable(paso) || compor->IrAPosB(paso->pos[0], paso->pos[1], paso->pos[2], paso->poligono,
                                                     o.valor == 1, compor->TestGestorPostura())) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->SetAccionEnCurso(1);
    estado = A_PASO;
}

// Only starts the rise. Update calls FinAsomar once the motor reports it done, or ends the action
// if it fails.
void AUBucear::Asoma() {
    const int32_t destino = DestinoSalida();
    if (destino < 0 || !bicho->motor) return;
    escenarioSuperficie = destino;
    compor->StopMovimiento();
    bicho->motor->SubirAqui();
    estado = ASOMANDO;
}

void AUBucear::FinAsomar() {
    escenarioSuperficie = DestinoSalida();
    const Sector* s = g_Mundo && escenarioSuperficie >= 0 ? g_Mundo->GetSector(uint32_t(escenarioSuperficie)) : nullptr;
    // Looks for surface ground at the same x and y. If there is none, the action ends with no
    // peek.
    PoligonoSuelo* p = s ? s->FindPoligono(bicho->pos[0], bicho->pos[1]) : nullptr;
    if (p) {
        // Kept after the action ends, because Desasoma needs this point to bring the focus back.
        puntoSuperficie = {bicho->pos[0], bicho->pos[1], p->GetAlturaEn(bicho->pos[0], bicho->pos[1]), p};
        const PosMundo ojo{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
        const float objetivo[3] = {puntoSuperficie.x, puntoSuperficie.y, puntoSuperficie.z};
        if (ServiciosPartida* sp = GetServiciosPartida()) sp->EnfocaPosicion(objetivo, ojo, bicho->angulo);
        // Terminar does not clear this flag, so the peek stays on while the action is at rest. A
        // later dive, move or steering order turns it off.
        asomado = 1;
        estado = REPOSO;
    }
    Terminar(TERMINA_PROPIA);
}

// The reverse of FinAsomar: the focus goes from the stored surface point to the unit. Without a
// stored polygon there is nothing to return from.
void AUBucear::Desasoma() {
    if (!puntoSuperficie.poligono) return;
    const float objetivo[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaPosicion2(objetivo, puntoSuperficie, bicho->angulo);
    asomado = 0;
}

bool AUBucear::OnEvento(const Orden& o) {
    // This first switch only decides whether the order belongs here, so a known order is claimed
    // even when bicho or compor is missing. The second one does the work.
    switch (o.tipo) {
        case V_SUMERGETE:
        case V_EMERGE:
        case V_BUCEA_A_PUNTO:
        case V_EMERGE_A_ORILLA_EN_PUNTO:
        case V_PARA_BUCEAR:
        case V_BUCEA_SEGUN_TECLADO:
        case V_USA_TRANSFER_SUMERGIDO:
        case V_ASOMA_BUCEANDO:
        case V_DESASOMA_BUCEANDO: break;
        default: return false;
    }
    if (!bicho || !compor) return true;
    switch (o.tipo) {
        case V_SUMERGETE: Sumergete(); break;
        case V_EMERGE: Emerge(); break;
        case V_BUCEA_A_PUNTO: BuceaAPunto(o); break;
        case V_PARA_BUCEAR: Terminar(TERMINA_PROPIA); break;
        case V_BUCEA_SEGUN_TECLADO: SegunTeclado(o); break;
        case V_USA_TRANSFER_SUMERGIDO: UsaTransferSumergido(o); break;
        case V_ASOMA_BUCEANDO: Asoma(); break;
        case V_DESASOMA_BUCEANDO: Desasoma(); break;
        default: break;
    }
    return true;
}

bool AUBucear::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != kMensajeSumergir) return AccionUsuario::OnMensaje(codigo, parametro);
    // The dive itself waits for the next Update, which runs Sumergete in this state.
    estado = SUMERGIR;
    return true;
}

int AUBucear::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    const int32_t mov = compor->GetEstadoMovimiento();
    const bool hecho = mov == GestorMovimiento::HECHO, fallido = mov == GestorMovimiento::FALLIDO;
    // A missing motor reads as failed, so EMERGIENDO and ASOMANDO end instead of waiting for good.
    const int32_t mot = bicho->motor ? bicho->motor->GetEstado() : Motor::ESTADO_FALLIDO;
    switch (estado) {
        case SUMERGIR: Sumergete(); break;
        case A_PUNTO:
            // Only a real arrival takes the polygon's passage; a failed move just ends the action.
            if (hecho) TomaTransferPoligono(bicho);
            if (hecho || fallido) Terminar(TERMINA_PROPIA);
            break;
        case TECLADO:
            if (saltaTick) {
                saltaTick = 0;
                break;
            }
            TomaTransferPoligono(bicho);
            Terminar(TERMINA_PROPIA);
            break;
        case A_PASO:
            if (!paso) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho || fallido) {
                // Must come before Terminar, which sets paso to null.
                if (hecho) UsaPasoAcuatico(bicho, paso);
                Terminar(TERMINA_PROPIA);
            }
            break;
        case EMERGIENDO:
            if (mot == Motor::ESTADO_HECHO) {
                // The focus and the selection change only once the motor has finished the climb.
                if (ServiciosPartida* s = GetServiciosPartida()) {
                    s->EnfocaBichoPos2(bicho, bicho->pos);
                    s->SelectBicho(bicho, 4);
                }
                Terminar(TERMINA_PROPIA);
            } else if (mot == Motor::ESTADO_FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case ASOMANDO:
            if (mot == Motor::ESTADO_HECHO)
                FinAsomar();
            else if (mot == Motor::ESTADO_FALLIDO)
                Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUBucear::Terminar(int32_t) {
    // Tested before estado is reset, since only an unfinished climb needs the motor stopped.
    if (estado == EMERGIENDO && bicho && bicho->motor) bicho->motor->Stop();
    estado = REPOSO;
    if (compor) compor->StopMovimiento();
    trabajo[0] = trabajo[1] = trabajo[2] = 0;
    refTrabajo = nullptr;
    paso = nullptr;
    saltaTick = 0;
    if (compor) compor->SetAccionEnCurso(0);
}

void AUBucear::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // A swimmer with water to dive into gets 0x20 | 0x80 = 0xA0 here, and a diver who can come up
    // gets 0x60. The point filled by DestinoBuceo is discarded, as only its return value matters.
    e.p.flagsModos |= 0x20;
    if (!bicho) return;
    float punto[3];
    if (bicho->tipoMotor == kNadandoBuceo && DestinoBuceo(punto) >= 0) e.p.flagsModos |= 0x80;
    if (bicho->tipoMotor == kBuceandoBuceo && PuedeEmerger(DestinoSalida())) e.p.flagsModos |= 0x40;
    if (asomado) e.p.flagsMarca |= 0x100;
}

int AUBucear::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    for (int32_t& w : trabajo) s->SerializaInt32(grabar, w);
    // The state is checked before the reference is read, so a bad stream stops here. Loaded values
    // go straight into the members, which is why a failed load must call Release.
    if (s->HayError() || estado < REPOSO || estado > ASOMANDO || SerializaRefBichoExistente(grabar, refTrabajo, s)) {
        if (!grabar) Release();
        return 1;
    }
    s->SerializaInt32(grabar, escenarioBuceo);
    s->SerializaInt32(grabar, escenarioSuperficie);
    s->SerializaUint8(grabar, asomado);
    s->SerializaUint8(grabar, saltaTick);
    // The operands are also reads and writes: paso comes before puntoSuperficie in the stream, so
    // reordering this condition would change the saved layout.
    if (s->HayError() || asomado > 1 || saltaTick > 1 || SerializaRefBichoExistente(grabar, paso, s) ||
        SerializaPosMundo(grabar, puntoSuperficie, s)) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
