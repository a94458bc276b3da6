// The binoculars: the turn, the take-out, following the target while it is in sight, the grace
// ticks, the camera event and the saved block.
#include "Juego/AccionesUsuario/AUPrismaticos.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/Volumenes/VolColision.h"

namespace {

constexpr uint32_t kBitPrismaticos = 0x2000000;

// Without a volume the height is 0, which puts the eye or the watched point at the creature's own
// position.
float AlturaVolumen(const Bicho* b) { return b && b->volumen ? b->volumen->GetAltura() : 0.0f; }

// The scenario a passage shows its far side in: the passage record's, else the user's dummy's.
int32_t EscenarioVista(const Bicho* usuario, const Bicho* paso) {
    // A negative value means the record names no scenario. Without a dummy either, the result is
    // -1.
    const int32_t e = GetValorAcceso(paso);
    if (e >= 0) return e;
    return usuario && usuario->dummy ? usuario->dummy->GetEscenario() : -1;
}

// The passage's view point: where the user's dummy stands, else the passage itself.
void PuntoVistaPaso(const Bicho* usuario, const Bicho* paso, float punto[3]) {
    const float* p = usuario && usuario->dummy ? usuario->dummy->pos : paso->pos;
    for (int i = 0; i < 3; i++) punto[i] = p[i];
}

} // namespace

AUPrismaticos::~AUPrismaticos() { RefSegura::Reset(&acceso); }

// Does nothing for an action that is not loaded.
void AUPrismaticos::Release() {
    if (!cargada) return;
    AccionCuerpoACuerpo::Release();
    Limpia();
}

void AUPrismaticos::Limpia() {
    AccionCuerpoACuerpo::Limpia();
    SetAcceso(nullptr);
    estado = REPOSO;
    posMirada = PosMundo{};
    eventoActivo = 0;
    perdidoVista = 0;
    enAcceso = 0;
    idEvento = -1;
}

void AUPrismaticos::SetAcceso(Bicho* a) {
    RefSegura::Reset(&acceso);
    if (a) RefSegura::Link(&acceso, a, a->GetAncla());
}

// Any logical posture other than EL_NORMAL counts as on the ground. The posture is read again at
// each animation start, so take-out, look and put-away each follow the posture of that moment.
int32_t AUPrismaticos::Anim(int32_t normal, int32_t enTierra) const {
    const bool tierra = bicho && bicho->estadoLogico && bicho->estadoLogico->actual != EL_NORMAL;
    return tierra ? enTierra : normal;
}

bool AUPrismaticos::OnEvento(const Orden& o) {
    if (o.tipo == kOrdenMirar) {
        Bicho* objetivo = o.GetRef<Bicho>(0);
        // A look order during a running look, or one without a target, is taken but changes
        // nothing.
        if (estado == REPOSO && objetivo) Empieza(objetivo);
        return true;
    }
    if (o.tipo != kOrdenGuardar) return false;
    // The put-away animation is played just from MIRANDO. While the binoculars are already going
    // away the order is ignored, and during the turn or the take-out the action ends at once.
    if (estado == MIRANDO)
        Guarda();
    else if (estado != GUARDANDO)
        Terminar(TERMINA_PROPIA);
    return true;
}

void AUPrismaticos::Empieza(Bicho* objetivo) {
    if (!bicho || !compor) return;
    // This byte and the mark on the binoculars below are both undone in Terminar.
    compor->SetAccionEnCurso(1);
    FindContenidoMarca(bicho, kTipoPrismaticos, 1);
    SetVictima(objetivo);
    Bicho* paso = objetivo->GetAccesoEnUso();
    // A target using a passage is watched there when the passage shows into the watcher's own
    // scenario. Otherwise it is treated as a target in the open and no passage is kept.
    enAcceso = paso && EscenarioVista(objetivo, paso) == bicho->escenario;
    SetAcceso(enAcceso ? paso : nullptr);
    float punto[3] = {objetivo->pos[0], objetivo->pos[1], objetivo->pos[2]};
    PoligonoSuelo* poligono = objetivo->poligono;
    // The view point replaces the target's position, so the target's floor polygon no longer
    // belongs to it and is dropped.
    if (enAcceso) PuntoVistaPaso(objetivo, paso, punto), poligono = nullptr;
    ID_ANIMACION(SACAR_PRISMATICOS);
    ID_ANIMACION(SACAR_PRISMATICOS_EN_TIERRA);
    // A target 2 degrees off the heading needs no turn and goes straight to SACANDO; one 30
    // degrees off goes through GIRANDO first. In the pedestrian state kEstadoSinGiro the turn is
    // skipped whatever the angle.
    if (TestAnguloVentana(bicho, punto, kAnguloMirar) || bicho->tipoMotor == kEstadoSinGiro) {
        compor->StopMovimiento();
        compor->StartAnim(Anim(SACAR_PRISMATICOS, SACAR_PRISMATICOS_EN_TIERRA));
        estado = SACANDO;
    } else {
        compor->GirarHaciaPos(PosMundo{punto[0], punto[1], punto[2], poligono});
        estado = GIRANDO;
    }
}

// Fails without a target, or when the target has left the passage it was seen at. In the open the
// point is raised by the height of the target's volume, so the sight line aims at its top.
bool AUPrismaticos::PuntoMirada(float punto[3]) const {
    const Bicho* objetivo = GetVictima();
    if (!objetivo) return false;
    if (enAcceso) {
        const Bicho* paso = GetAcceso();
        if (!paso || objetivo->GetAccesoEnUso() != paso) return false;
        PuntoVistaPaso(objetivo, paso, punto);
        return true;
    }
    for (int i = 0; i < 3; i++) punto[i] = objetivo->pos[i];
    punto[2] += AlturaVolumen(objetivo);
    return true;
}

// Runs on every update in MIRANDO: tests the sight line, then either follows the target or spends
// a grace tick.
void AUPrismaticos::Mira() {
    float punto[3];
    const Bicho* objetivo = GetVictima();
    // A target seen at a passage is lost at once when it leaves it.
    if (enAcceso && objetivo && objetivo->GetAccesoEnUso() != GetAcceso()) return Guarda();
    if (PuntoMirada(punto)) {
        const float ojo[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] + AlturaVolumen(bicho)};
        // A watcher with no floor polygon has no sector to test in, which counts as the target
        // being out of sight.
        Sector* sector = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
        if (sector && sector->TestTrayectoria(ojo, punto)) {
            // The turn is asked for again on each tick in sight, which keeps the character facing
            // a moving target, and the grace count is refilled.
            compor->GirarHaciaPos(PosMundo{punto[0], punto[1], punto[2], nullptr});
            perdidoVista = kTicksGracia;
            return;
        }
    }
    // Lost: the grace ticks run out first, unless the look began with none left.
    const int32_t antes = perdidoVista;
    if (perdidoVista > 0) perdidoVista--;
    if (antes >= 2) return;
    Guarda();
}

// Starts the put-away and leaves the ending to Update, which calls Terminar when the animation is
// over.
void AUPrismaticos::Guarda() {
    QuitaEvento();
    ID_ANIMACION(GUARDAR_PRISMATICOS);
    ID_ANIMACION(GUARDAR_PRISMATICOS_EN_TIERRA);
    if (compor) compor->StartAnim(Anim(GUARDAR_PRISMATICOS, GUARDAR_PRISMATICOS_EN_TIERRA));
    estado = GUARDANDO;
}

void AUPrismaticos::QuitaEvento() {
    // Guarda and Terminar both come through here in a normal ending; the byte makes the second
    // call do nothing.
    if (!eventoActivo) return;
    if (ServiciosPartida* s = GetServiciosPartida()) s->RemoveEventoDrama(idEvento);
    eventoActivo = 0;
}

void AUPrismaticos::EventoCamara() {
    Bicho* objetivo = GetVictima();
    ServiciosPartida* s = GetServiciosPartida();
    if (s && objetivo) {
        // The kind of event depends on the target: 1 for a window, and for a patroller or soldier
        // 6 in the open or 7 at a passage. Other targets add no event.
        if (objetivo->tipo == TPB_VENTANA)
            idEvento = s->AddEventoDrama(bicho, kDramaVentana, objetivo);
        else if (objetivo->tipo == TPB_PATRULLERO || objetivo->tipo == TPB_SOLDADO)
            idEvento = s->AddEventoDrama(bicho, enAcceso ? kDramaBichoAcceso : kDramaBicho, objetivo);
    }
    eventoActivo = 1;
}

int AUPrismaticos::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    // Read before the switch, so an animation started in this update is first judged in the next
    // one.
    const int32_t anim = compor->GetEstadoAnim();
    switch (estado) {
        case GIRANDO: {
            // The take-out waits for the turn to finish. A turn that fails ends the action with no
            // animation played.
            const int32_t mov = EstadoMovimiento();
            if (mov == GestorMovimiento::HECHO) {
                compor->StopMovimiento();
                ID_ANIMACION(SACAR_PRISMATICOS);
                ID_ANIMACION(SACAR_PRISMATICOS_EN_TIERRA);
                compor->StartAnim(Anim(SACAR_PRISMATICOS, SACAR_PRISMATICOS_EN_TIERRA));
                estado = SACANDO;
            } else if (mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        }
        case SACANDO:
            // Once the binoculars are out, the look animation and the camera event begin together;
            // the first sight test comes on the next update.
            if (anim == ReproductorAnim::TERMINADA) {
                ID_ANIMACION(MIRAR_PRISMATICOS);
                ID_ANIMACION(MIRAR_PRISMATICOS_EN_TIERRA);
                compor->StartAnim(Anim(MIRAR_PRISMATICOS, MIRAR_PRISMATICOS_EN_TIERRA));
                EventoCamara();
                estado = MIRANDO;
            }
            break;
        case GUARDANDO:
            if (anim == ReproductorAnim::TERMINADA) {
                compor->StopAnim();
                Terminar(TERMINA_PROPIA);
            }
            break;
        case MIRANDO: Mira(); break;
        default: break;
    }
    return 0;
}

// Ends the same way for any reason and plays no put-away animation. The grace count is not reset
// here.
void AUPrismaticos::Terminar(int32_t) {
    QuitaEvento();
    if (bicho) FindContenidoMarca(bicho, kTipoPrismaticos, 0);
    if (compor) {
        compor->StopAnim();
        // The byte is cleared as every other action does when it ends.
        compor->SetAccionEnCurso(0);
    }
    SetVictima(nullptr);
    SetAcceso(nullptr);
    estado = REPOSO;
}

void AUPrismaticos::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    // The bit tells that the binoculars are carried, whether or not they are in use.
    if (bicho && bicho->FindContenidoTipo(kTipoPrismaticos)) e.p.flagsObjetos |= kBitPrismaticos;
    Bicho* objetivo = GetVictima();
    if (eventoActivo && objetivo && objetivo->tipo == TPB_VENTANA) e.ventanaObservada = objetivo;
}

int AUPrismaticos::SerializaDatos(int grabar, StreamGrabacion* s) {
    // One field list serves both saving and loading, so its order is the layout of the saved
    // block.
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        int fallo = SerializaVictima(grabar, s);
        fallo |= SerializaPosMundo(grabar, posMirada, s);
        s->SerializaUint8(grabar, eventoActivo);
        s->SerializaInt32(grabar, perdidoVista);
        s->SerializaUint8(grabar, enAcceso);
        s->SerializaInt32(grabar, idEvento);
        Bicho* paso = grabar ? GetAcceso() : nullptr;
        // Failures are gathered with |= instead of returning early, so the remaining fields are
        // still passed through the stream.
        fallo |= SerializaRefBichoExistente(grabar, paso, s);
        if (!grabar) SetAcceso(paso);
        // Every state but REPOSO needs a target.
        const bool sinObjetivo = estado != REPOSO && !GetVictima();
        return fallo || estado < REPOSO || estado > MIRANDO || sinObjetivo || perdidoVista < 0 ||
               perdidoVista > kTicksGracia;
    });
}
