// Tripwires: the cable stretched between two points and explosives attached to a laid one.
#include "Juego/AccionesUsuario/AUTrampaCable.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/DatosTrampaCable.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Two actions work on the same kind of cable object. The first lays a carried cable: one order
// gives the start point and begins the walk, a second gives the end point, and the motor then
// moves the character while Update reports the growing span to the cable. The second takes a
// carried explosive to a laid cable, turns, plays the drop animation and places it in Asociar.
// Both poll movement in Update, talk to the cable through events and finish in Terminar, which
// sets the motor flag back to 1 and clears the state.
constexpr uint32_t kTipoBomba = 6;
constexpr uint32_t kTipoBombaActiva = 7;
constexpr uint32_t kTipoTrampaCable = 77;
// The placed flag of an active bomb's first type-data word.
constexpr int32_t kBombaPuesta = 0x8;

// Reads x, y, z and the polygon from four consecutive 4-byte slots: with desde at 8 they lie at 8,
// 12, 16 and 20.
PosMundo PuntoOrdenCable(const Orden& o, int32_t desde) {
    return PosMundo{o.GetFloat(desde), o.GetFloat(desde + 4), o.GetFloat(desde + 8),
                    o.GetRef<PoligonoSuelo>(desde + 12)};
}

DatosTrampaCable* DatosCable(const Bicho* b) { return b ? dynamic_cast<DatosTrampaCable*>(b->datosTipo) : nullptr; }

// No motor reads as a failed one, so a laying that cannot run takes the failure path instead of
// waiting for ever.
int32_t EstadoMotorCable(const Bicho* b) { return b && b->motor ? b->motor->GetEstado() : Motor::ESTADO_FALLIDO; }

// The two ids are looked up on the first call. A missing character or posture record counts as
// standing.
int32_t IdAnimSoltarBomba(const Bicho* b) {
    static const int32_t ids[2] = {FindIdAnimacion("SOLTAR"), FindIdAnimacion("SOLTAR_EN_TIERRA")};
    const bool dePie = !b || !b->estadoLogico || b->estadoLogico->actual == EL_NORMAL;
    return ids[dePie ? 0 : 1];
}

} // namespace

// --- AUTenderTrampaCable ---

void AUTenderTrampaCable::Limpia() {
    // The cable pointer is not reset here, so it outlives Terminar and the next first-point order
    // can use it again. Init, SetBicho and a load clear it themselves.
    estado = REPOSO;
    enPrimerPunto = segundoPendiente = 0;
    // A point without a polygon means "not given yet"; SegundoPunto relies on this.
    primerPunto = segundoPunto = PosMundo{};
}

int AUTenderTrampaCable::Init(NodoMsb* definicion) {
    Limpia();
    cable = nullptr;
    return AccionUsuario::Init(definicion);
}

int AUTenderTrampaCable::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    cable = nullptr;
    return AccionUsuario::SetBicho(b, c);
}

void AUTenderTrampaCable::PrimerPunto(const Orden& o) {
    if (!cable) {
        // Only the first order searches the contents. Later orders keep the same cable and end the
        // action if the character no longer carries it.
        cable = bicho->FindContenidoTipo(kTipoTrampaCable);
        if (!cable) return Terminar(TERMINA_PROPIA);
        if (DatosTrampaCable* d = DatosCable(cable)) d->tendidoPor = bicho;
    } else if (cable->contenedor != bicho) {
        return Terminar(TERMINA_PROPIA);
    }
    const PosMundo punto = PuntoOrdenCable(o, 0);
    // A point with no ground under it is ignored, leaving the current state as it was.
    if (!punto.poligono) return;
    primerPunto = punto;
    if (compor->IrAPosDirecto(primerPunto, false, 0) != 0) return Terminar(TERMINA_PROPIA);
    // The marks and the new state come only after the walk was accepted, so a refused route leaves
    // none of them behind.
    MarcaContenido(bicho, cable, 1);
    MarcaOrdenAceptada(bicho, 2);
    compor->SetAccionEnCurso(1);
    estado = ANDANDO;
    enPrimerPunto = 1;
}

void AUTenderTrampaCable::EmpiezaTendido() {
    if (cable) {
        // The mark is taken off while the cable is still among the contents, before the drop
        // below.
        MarcaContenido(bicho, cable, 0);
        if (cable->contenedor == bicho) {
            const float p[3] = {primerPunto.x, primerPunto.y, primerPunto.z};
            // The cable is put down at the ordered first point, not at the character's exact
            // position.
            bicho->DropContenidoEnOculto(cable, p, primerPunto.poligono, bicho->escenario);
        }
    }
    // The motor gets the addresses of the two members, the second point first.
    if (bicho->motor) bicho->motor->IniciaEstado43(ArgsMotor{{intptr_t(&segundoPunto), intptr_t(&primerPunto)}});
    // Set even without a motor: the next Update then sees a failed one and takes the cable back.
    estado = TENDIENDO;
}

void AUTenderTrampaCable::SegundoPunto(const Orden& o) {
    const PosMundo punto = PuntoOrdenCable(o, 0);
    if (!primerPunto.poligono || !punto.poligono) return;
    // The first end point given wins; further orders during the walk do not replace it.
    if (!segundoPunto.poligono && estado != TENDIENDO) segundoPunto = punto;
    // If the character already waits at the first point, laying starts now. If it is still
    // walking, the flag makes Update start it on arrival.
    if (estado == EN_PRIMER_PUNTO) {
        MarcaOrdenAceptada(bicho, 2);
        bicho->SetMotorFlag(0);
        EmpiezaTendido();
    } else {
        segundoPendiente = 1;
    }
}

void AUTenderTrampaCable::RecuperaCable() {
    if (!cable || !bicho) return;
    DatosTrampaCable* d = DatosCable(cable);
    // A cable that cannot be picked up is told so and stays where it lies, still naming its layer.
    if (!bicho->CanCoger(cable) || !d) {
        cable->NotifyEvento(kEventoNoRecogido, 0);
        return;
    }
    d->tendidoPor = nullptr;
    if (compor) compor->AvisaObjeto(cable);
    // The object is added to compor only when the contents took it, which a result of 0 reports.
    if (bicho->AddContenido(cable, 0, -1, -1) == 0 && compor) compor->AddObjeto(cable);
}

void AUTenderTrampaCable::TerminaTendido() {
    if (bicho && bicho->motor) bicho->motor->TerminaEstado43(ArgsMotor{});
}

// What happens depends on the stage: a walk is aborted and waited out in PARANDO, a laying is
// undone and the cable taken back, and a character waiting at the first point just ends, as it
// still carries the cable.
void AUTenderTrampaCable::Recoge() {
    if (estado == ANDANDO) {
        compor->AbortaMovimiento();
        estado = PARANDO;
        return;
    }
    if (estado == TENDIENDO) {
        // The motor leaves its laying state before the cable is picked up, the same order as in
        // the failure case of Update.
        TerminaTendido();
        RecuperaCable();
    }
    Terminar(TERMINA_PROPIA);
}

bool AUTenderTrampaCable::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    switch (o.tipo) {
        case V_PRIMER_PUNTO: PrimerPunto(o); return true;
        case V_SEGUNDO_PUNTO: SegundoPunto(o); return true;
        case V_DEJA_DE_IR:
        case V_RECOGE_CABLE: Recoge(); return true;
        default: return false;
    }
}

bool AUTenderTrampaCable::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != kMensajeFinTendido) return AccionUsuario::OnMensaje(codigo, parametro);
    // Ends the laying without RecuperaCable, so the cable stays in the world.
    TerminaTendido();
    Terminar(TERMINA_PROPIA);
    return true;
}

int AUTenderTrampaCable::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor || estado == REPOSO) return 0;
    switch (estado) {
        case ANDANDO: {
            const int32_t m = compor->GetEstadoMovimiento();
            if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                // An end point received during the walk is used at once; otherwise the character
                // waits for the order.
                if (segundoPendiente)
                    EmpiezaTendido();
                else
                    estado = EN_PRIMER_PUNTO;
            }
            break;
        }
        case TENDIENDO:
            switch (EstadoMotorCable(bicho)) {
                case Motor::ESTADO_EN_CURSO:
                    if (cable) {
                        // The span runs from the first point to where the character is now, both
                        // ends raised by the same height. It is a local, so the address is good
                        // only during the call.
                        TramoCable t{{primerPunto.x, primerPunto.y, primerPunto.z + kAlturaCable},
                                     primerPunto.poligono,
                                     {bicho->pos[0], bicho->pos[1], bicho->pos[2] + kAlturaCable},
                                     bicho->poligono};
                        cable->NotifyEvento(kEventoTendiendo, reinterpret_cast<intptr_t>(&t));
                    }
                    break;
                case Motor::ESTADO_HECHO:
                    TerminaTendido();
                    // Has to precede Terminar, which wipes segundoPunto.
                    if (cable) cable->NotifyEvento(kEventoTendido, reinterpret_cast<intptr_t>(&segundoPunto));
                    Terminar(TERMINA_PROPIA);
                    break;
                case Motor::ESTADO_FALLIDO:
                    TerminaTendido();
                    RecuperaCable();
                    Terminar(TERMINA_PROPIA);
                    break;
                default: break;
            }
            break;
        case PARANDO:
            // A failed stop ends the action as well as a completed one, so PARANDO cannot hang on
            // it.
            if (compor->GetEstadoMovimiento() != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// The reason makes no difference here. The motor flag returns to 1 whether or not SegundoPunto had
// set it to 0.
void AUTenderTrampaCable::Terminar(int32_t) {
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    if (bicho) bicho->SetMotorFlag(1);
    Limpia();
}

void AUTenderTrampaCable::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // Shown whenever a cable is carried, even with the action idle.
    if (bicho && bicho->contenido && bicho->contenido->HasTipo(kTipoTrampaCable)) e.p.flagsObjetos2 |= 0x4000;
    if (enPrimerPunto) {
        // The bit and the position are set together, so the position is filled in only when the
        // bit is set.
        e.p.flagsSituacion |= 0x10;
        e.posTrampa = primerPunto;
    }
    if (estado == TENDIENDO) e.p.flagsMarca |= 0x8000;
}

int AUTenderTrampaCable::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        // Limpia leaves the cable alone, so a load has to null it separately.
        Limpia();
        cable = nullptr;
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, enPrimerPunto);
    s->SerializaUint8(grabar, segundoPendiente);
    int fallo = SerializaPosMundo(grabar, primerPunto, s);
    fallo |= SerializaPosMundo(grabar, segundoPunto, s);
    fallo |= SerializaRefBicho(grabar, cable, s);
    // The value checks apply only to loads. A running state needs its cable: ANDANDO with none
    // fails, REPOSO with none passes.
    if (fallo || s->HayError() ||
        (!grabar && (estado < REPOSO || estado > PARANDO || enPrimerPunto > 1 || segundoPendiente > 1 ||
                     (estado != REPOSO && !cable)))) {
        if (!grabar) {
            Release();
            Limpia();
            cable = nullptr;
        }
        return 1;
    }
    return 0;
}

// --- AUAsociarBombaATrampa ---

AUAsociarBombaATrampa::~AUAsociarBombaATrampa() {
    if (cargada) estado = REPOSO;
    RefSegura::Reset(&explosivo);
    RefSegura::Reset(&trampa);
}

// Does nothing on an action that is not loaded.
void AUAsociarBombaATrampa::Release() {
    if (!cargada) return;
    AccionUsuario::Release();
    Limpia();
}

// The old link is dropped before the new one is made; a null character just leaves the reference
// empty.
void AUAsociarBombaATrampa::Enlaza(RefSegura& ref, Bicho* b) {
    RefSegura::Reset(&ref);
    if (b) RefSegura::Link(&ref, b, b->GetAncla());
}

void AUAsociarBombaATrampa::Limpia() {
    estado = REPOSO;
    hecho = 0;
    RefSegura::Reset(&explosivo);
    RefSegura::Reset(&trampa);
}

int AUAsociarBombaATrampa::Init(NodoMsb* definicion) {
    Limpia();
    // Called with no character only to have the animation ids looked up ahead of play.
    IdAnimSoltarBomba(nullptr);
    return AccionUsuario::Init(definicion);
}

int AUAsociarBombaATrampa::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

bool AUAsociarBombaATrampa::TestTrampa() const { return TestTrampa(GetExplosivo(), GetTrampa()); }

// The cable must hold no explosive and be either free or reserved by this very character. The
// contents are checked by type, not for the particular object, so another explosive of the same
// type satisfies the test.
bool AUAsociarBombaATrampa::TestTrampa(const Bicho* e, const Bicho* t) const {
    const DatosTrampaCable* d = DatosCable(t);
    return e && d && !d->explosivo && (!d->asociando || d->asociando == bicho) && bicho && bicho->contenido &&
           bicho->contenido->HasTipo(e->tipo);
}

void AUAsociarBombaATrampa::Empieza(const Orden& o) {
    Bicho* e = o.GetRef<Bicho>(0);
    Bicho* t = o.GetRef<Bicho>(4);
    // The order carries the explosive at 0, the cable at 4 and the spot to walk to from 8. Testing
    // comes before linking, so a refused pair is not stored.
    if (!TestTrampa(e, t)) {
        MarcaOrdenRechazada(bicho, 3);
        return Terminar(TERMINA_PROPIA);
    }
    Enlaza(explosivo, e);
    Enlaza(trampa, t);
    compor->SetAccionEnCurso(1);
    // The result is not looked at here; a walk that fails is caught by Update through the movement
    // state.
    compor->IrAPosDirecto(PuntoOrdenCable(o, 8), o.valor == 1, compor->TestGestorPostura());
    estado = ANDANDO;
    FindContenidoMarca(bicho, e->tipo, 1);
    // Tells the cable who is coming; Terminar sends the matching end event.
    t->NotifyEvento(kEventoAsociando, reinterpret_cast<intptr_t>(bicho));
    MarcaOrdenAceptada(bicho, 2);
}

bool AUAsociarBombaATrampa::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    if (o.tipo == V_ASOCIA_BOMBA) {
        Empieza(o);
        return true;
    }
    if (o.tipo != V_DEJA_DE_IR) return false;
    // Only the walk is stopped gradually. During the drop animation the order goes to Terminar,
    // which still places the explosive.
    if (estado == ANDANDO) {
        compor->AbortaMovimiento();
        estado = PARANDO;
    } else {
        Terminar(TERMINA_PROPIA);
    }
    return true;
}

bool AUAsociarBombaATrampa::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo == kMensajeTrampaOcupada) {
        // With the link gone, Terminar neither sends the cable an end event nor places the
        // explosive.
        RefSegura::Reset(&trampa);
        Terminar(TERMINA_PROPIA);
    }
    return AccionUsuario::OnMensaje(codigo, parametro);
}

int AUAsociarBombaATrampa::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor || estado == REPOSO) return 0;
    // Repeated on each tick, because the cable may be used or the explosive lost while the
    // character walks, turns or drops.
    if (!TestTrampa()) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (m == GestorMovimiento::HECHO) {
                const Bicho* t = GetTrampa();
                compor->GirarHaciaPos(PosMundo{t->pos[0], t->pos[1], t->pos[2], t->poligono});
                estado = GIRANDO;
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case GIRANDO:
            // A failed turn also goes on to the drop, since facing the cable is not required for
            // placing.
            if (m != GestorMovimiento::EN_CURSO) {
                bicho->SetMotorFlag(0);
                compor->StartAnim(IdAnimSoltarBomba(bicho));
                estado = SOLTANDO;
            }
            break;
        case SOLTANDO: {
            const ReproductorAnim* r = compor->GetReproductorAnim();
            // This can hold on more than one tick; Asociar returns early once the explosive has no
            // container.
            if (r && r->estado == ReproductorAnim::REPRODUCIENDO && r->framesRestantes <= 0) Asociar();
            const int32_t a = compor->GetEstadoAnim();
            if (a == ReproductorAnim::TERMINADA || a == ReproductorAnim::PARADA) Terminar(TERMINA_PROPIA);
            break;
        }
        case PARANDO:
            if (m == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUAsociarBombaATrampa::Asociar() {
    Bicho* e = GetExplosivo();
    Bicho* t = GetTrampa();
    // Guards against a second placement from Update or Terminar after the explosive has left its
    // carrier.
    if (!e || !e->contenedor || !bicho) return;
    // The explosive goes down where the character stands, not at the cable's own position.
    const float aqui[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    switch (e->tipo) {
        case TPB_GRANADA:
            // One grenade is split off, linked as the explosive and put in the contents so that it
            // can be dropped alone. When nothing is split off, the object itself is dropped.
            if (Bicho* una = SeparaGranada(e)) {
                Enlaza(explosivo, una);
                bicho->AddContenido(una, 1, -1, -1);
                e = una;
            }
            [[fallthrough]];
        case kTipoBombaActiva:
            bicho->DropContenidoEn(e, aqui, bicho->poligono, bicho->escenario);
            if (t) t->NotifyEvento(kEventoAsociada, reinterpret_cast<intptr_t>(e));
            // Grenades arrive here too, so the type is checked again before writing the bomb's
            // words.
            if (e->tipo == kTipoBombaActiva && e->datosTipo && bicho->interfaz) {
                // The bomb's number is one more than the count placed so far: with 2 placed it
                // becomes 3.
                e->datosTipo->palabras[1] = bicho->interfaz->p.bombasPuestas + 1;
                e->datosTipo->palabras[0] |= kBombaPuesta;
            }
            break;
        case kTipoBomba:
            bicho->DropContenidoEn(e, aqui, bicho->poligono, bicho->escenario);
            if (t) t->NotifyEvento(kEventoAsociada, reinterpret_cast<intptr_t>(e));
            break;
        case TPB_MINA:
        case TPB_MINACONTRACARRO:
            // Split in the same way as a grenade, and the mine is told that it has been laid
            // before the cable hears of it.
            if (Bicho* una = SeparaMina(e)) {
                Enlaza(explosivo, una);
                bicho->AddContenido(una);
                e = una;
            }
            bicho->DropContenidoEn(e, aqui, bicho->poligono, bicho->escenario);
            e->NotifyEvento(kEventoMinaPuesta, 0);
            if (t) t->NotifyEvento(kEventoAsociada, reinterpret_cast<intptr_t>(e));
            break;
        // Other types are not placed, and hecho stays 0.
        default: return;
    }
    MarcaObjetivo(bicho, 4);
    hecho = 1;
}

void AUAsociarBombaATrampa::Terminar(int32_t razon) {
    if (compor && razon != TERMINA_MUERTE) compor->StopAnim();
    if (Bicho* t = GetTrampa()) {
        t->NotifyEvento(kEventoFinAsociar, reinterpret_cast<intptr_t>(bicho));
        // Cut off during the drop, the explosive is still placed at once. The links are needed for
        // this, so Limpia has to stay last.
        if (estado == SOLTANDO) Asociar();
    }
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    if (bicho) bicho->SetMotorFlag(1);
    Limpia();
}

int AUAsociarBombaATrampa::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    int fallo = SerializaRefSeguraBicho(grabar, explosivo, s);
    fallo |= SerializaRefSeguraBicho(grabar, trampa, s);
    s->SerializaUint8(grabar, hecho);
    // On a load, a state other than REPOSO needs both the explosive and the cable; idle with
    // neither is accepted.
    if (fallo || s->HayError() ||
        (!grabar && (estado < REPOSO || estado > PARANDO || hecho > 1 ||
                     (estado != REPOSO && (!GetExplosivo() || !GetTrampa()))))) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    return 0;
}
