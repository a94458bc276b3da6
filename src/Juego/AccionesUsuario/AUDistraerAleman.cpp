// Distracting a soldier: the walk to him, the turn, the talk, and the look and go orders given to
// him while he is distracted.
#include "Juego/AccionesUsuario/AUDistraerAleman.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Sonido/GestorDatosSonido.h"
#include "utils/StreamGrabacion.h"

namespace {

// The soldier's answers, played by him.
constexpr int32_t kSonidosDistraer[] = {ClaveSonido("ESE1"), ClaveSonido("ESE2"), ClaveSonido("ESE3"),
                                        ClaveSonido("ESMA"), ClaveSonido("ESVA"), ClaveSonido("NAE1"),
                                        ClaveSonido("NAE2"), ClaveSonido("NAE3")};

// Interface events for the character: distracted by the spy or another, look order, go order.
constexpr int32_t kInterfazEspia = 3, kInterfazOtro = 6, kInterfazMirar = 4, kInterfazIr = 5;

// The first pair of masks is tested in the unit's flagsUnidad and the second pair is set in the
// interface's flagsObjetos. The bit positions differ, so they cannot be swapped:
// AplicaRepresentacion turns 0x4 into 0x800 and 0x40 into 0x1000.
constexpr uint32_t kUnidadDisfrazado = 0x4, kUnidadVestidoRavevur = 0x40;
constexpr uint32_t kObjetosDisfrazado = 0x800, kObjetosVestidoRavevur = 0x1000;

// A character with no logical state counts as EL_NORMAL, so a stop order takes the gradual path in
// OnEvento instead of ending the action at once.
int32_t PosturaDistraer(const Bicho* b) { return b && b->estadoLogico ? b->estadoLogico->actual : EL_NORMAL; }

// The point is read by byte offset: floats at 0, 4 and 8, then the floor polygon at 12. The
// polygon can come back null, so callers test it before using the point.
PosMundo PosOrden(const Orden& o) {
    return PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
}

} // namespace

// The name is looked up on the first call only; later calls return the stored id.
int32_t AUDistraerAleman::AnimSenalar() {
    static const int32_t id = FindIdAnimacion("SENALAR");
    return id;
}

// Bit 0x1 of flagsEstado rules a soldier out whatever the masks say. Either mask is enough
// otherwise: flagsControl 0 with flagsA 0x8 gives 0x8 and passes.
bool AUDistraerAleman::IsDistraible(const Bicho* s) {
    return s && !(s->flagsEstado & 0x1) && ((s->flagsControl | s->flagsA) & kBitDistraible);
}

AUDistraerAleman::~AUDistraerAleman() {
    if (cargada) ReleaseB();
    RefSegura::Reset(&soldado);
}

// The old link is undone before a new one is made, so the reference follows one soldier at a time.
// Null just leaves it empty.
void AUDistraerAleman::SetSoldado(Bicho* b) {
    RefSegura::Reset(&soldado);
    if (b) RefSegura::Link(&soldado, b, b->GetAncla());
}

// Resets the fields without touching the unit, so it suits moments when nothing is moving or being
// animated. Terminar is the one that also stops the walk and the pointing.
void AUDistraerAleman::Limpia() {
    SetSoldado(nullptr);
    estado = REPOSO;
    modo = MODO_NADA;
    posOrden = PosMundo{};
    reservado = senalando = 0;
}

int AUDistraerAleman::Init(NodoMsb* definicion) {
    Limpia();
    const int r = AccionUsuario::Init(definicion);
    // The answers are preloaded only when the base accepted the definition; its result is returned
    // unchanged.
    if (r == 0)
        for (int32_t clave : kSonidosDistraer) PrecargaSonido(clave);
    return r;
}

int AUDistraerAleman::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

bool AUDistraerAleman::MiraAlSoldado() const { return TestAnguloBicho(bicho, GetSoldado(), kGradosSoldado); }

// Only x and y are compared, so the height of the point does not matter. The tolerance is a binary
// angle, where a full turn is 2^32: 2 degrees is 4294967296 * 2 / 360, about 23860929.
// MiraAlSoldado takes plain degrees instead.
bool AUDistraerAleman::MiraAlPunto() const {
    const float punto[2] = {posOrden.x, posOrden.y};
    return TestAnguloVentana(bicho, punto, kAnguloPunto);
}

// A refusal also ends whatever this action was doing, because Terminar stops the movement and goes
// back to REPOSO.
void AUDistraerAleman::Rechaza() {
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

// The result says whether the order belongs to this action, not whether it succeeded: a refused
// order still returns true. The check on bicho and compor lets the order handlers below use both
// without testing them.
bool AUDistraerAleman::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    switch (o.tipo) {
        case V_DEJA_DE_IR:
            // Outside the normal posture there is no gradual stop and the action ends at once.
            // Otherwise a walk is aborted and its PARANDO state waits in Update for the movement
            // to settle. A turn or a pointing in progress ignores the order.
            if (PosturaDistraer(bicho) != EL_NORMAL) {
                Terminar(TERMINA_PROPIA);
            } else if (estado == HACIA_SOLDADO || estado == ANDANDO_DISTRAYENDO) {
                estado = estado == HACIA_SOLDADO ? PARANDO_HACIA_SOLDADO : PARANDO_DISTRAYENDO;
                compor->AbortaMovimiento();
            }
            return true;
        case V_DISTRAE_A_BICHO: Distrae(o); return true;
        case V_DEJA_DE_DISTRAER:
            // Terminar does not touch the distraction held by the unit, so it has to be released
            // here or it would outlast the action.
            if (compor->soldadoDistraido) compor->SetDistrayendo(nullptr);
            Terminar(TERMINA_PROPIA);
            return true;
        case V_VETE_A_PUNTO_DISTRAYENDO: IrDistrayendo(o); return true;
        case V_ORDENA_IR_A_PUNTO: Ordena(o, MODO_IR); return true;
        case V_ORDENA_MIRAR: Ordena(o, MODO_MIRAR); return true;
        default: return false;
    }
}

bool AUDistraerAleman::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo == 87 || codigo == 88) {
        // Only 87 releases the distraction; 88 ends the action and leaves soldadoDistraido as it
        // is.
        if (codigo == 87 && compor && compor->soldadoDistraido) compor->SetDistrayendo(nullptr);
        Terminar(TERMINA_PROPIA);
        return true;
    }
    return AccionUsuario::OnMensaje(codigo, parametro);
}

// There are three ways on: near and facing him, the talk starts at once; near but turned away, the
// character turns first; farther off or out of sight, he walks. Update carries on from the last
// two.
void AUDistraerAleman::Distrae(const Orden& o) {
    Bicho* s = o.GetRef<Bicho>(0);
    if (!s || s == bicho) return Rechaza();
    SetSoldado(s);
    modo = MODO_DISTRAER;
    // The limit is a squared distance: 5000 is reached at about 70.7 units.
    if (compor->TestCercaYVisible(s, kCercaDistraer2)) {
        if (MiraAlSoldado()) {
            Aplica();
            Terminar(TERMINA_PROPIA);
            return;
        }
        MarcaOrdenAceptada(bicho, 2);
        compor->GirarHaciaPos(PosMundo{s->pos[0], s->pos[1], s->pos[2], s->poligono});
        estado = GIRANDO;
        return;
    }
    // A valor of 1 asks for running. The state changes only once the walk has been accepted, as a
    // result other than 0 means that there is no path to follow.
    if (compor->IrABicho(s, o.valor == 1, compor->TestGestorPostura(), 2) != 0) return Rechaza();
    estado = HACIA_SOLDADO;
    MarcaOrdenAceptada(bicho, 2);
}

// The order carries only the point. The soldier is the one the unit is already distracting, so
// with nobody distracted, or with a point lacking a polygon, the order is refused.
void AUDistraerAleman::Ordena(const Orden& o, int32_t nuevoModo) {
    modo = nuevoModo;
    SetSoldado(compor->soldadoDistraido);
    const PosMundo p = PosOrden(o);
    if (!GetSoldado() || !p.poligono) return Rechaza();
    posOrden = p;
    // Already facing the point: the order goes at once, without pointing.
    if (MiraAlPunto()) {
        Aplica();
        Terminar(TERMINA_PROPIA);
        return;
    }
    // The pointing runs together with the turn. The senalando mark makes PasoGirando wait for the
    // gesture and makes Terminar cut it short.
    compor->StartAnim(AnimSenalar());
    senalando = 1;
    MarcaOrdenAceptada(bicho, 2);
    compor->GirarHaciaPos(posOrden);
    estado = GIRANDO;
}

void AUDistraerAleman::IrDistrayendo(const Orden& o) {
    const bool corriendo = o.valor == 1;
    if (senalando) {
        senalando = 0;
        compor->StopAnim();
    }
    PosMundo p = PosOrden(o);
    if (!p.poligono) return Rechaza();
    const int32_t modoMovimiento = compor->GetModoMovimiento();
    // When the polygon does not admit the character in his current movement mode, the point is
    // moved to one that does. Coordinates and polygon are replaced together, since the walk needs
    // them to match.
    if (!PoligonoSuelo::AdmiteBicho(p.poligono, bicho, modoMovimiento, 0)) {
        const float x[3] = {p.x, p.y, p.z};
        float fuera[3];
        PoligonoSuelo* pol = nullptr;
        if (!PoligonoSuelo::AjustaPosicionBicho(x, p.poligono, bicho, &pol, fuera, modoMovimiento, 0) || !pol)
            return Rechaza();
        p = PosMundo{fuera[0], fuera[1], fuera[2], pol};
    }
    if (compor->IrAPosB(p.x, p.y, p.z, p.poligono, corriendo, compor->TestGestorPostura()) != 0) return Rechaza();
    // Walking off ends the spy's distraction, but only after the walk was accepted, so a refused
    // order leaves it standing. Another character keeps it, subject to the sight test in Update.
    if (compor->soldadoDistraido && GetIndiceComando(bicho) == kIndiceEspia) compor->SetDistrayendo(nullptr);
    MarcaOrdenAceptada(bicho, 2);
    estado = ANDANDO_DISTRAYENDO;
}

void AUDistraerAleman::Aplica() {
    Bicho* s = GetSoldado();
    if (!s) return;
    switch (modo) {
        case MODO_DISTRAER:
            s->NotifyEvento(kEventoDistrae, reinterpret_cast<intptr_t>(bicho));
            compor->SetDistrayendo(s);
            NotificaEventoBichoInterfaz(bicho,
                                        GetIndiceComando(bicho) == kIndiceEspia ? kInterfazEspia : kInterfazOtro);
            break;
        case MODO_MIRAR:
        case MODO_IR: {
            // The soldier keeps his own copy of the point.
            PosMundo punto = posOrden;
            // The event carries the address of a local, valid only while the call lasts.
            s->NotifyEvento(modo == MODO_MIRAR ? kEventoMirar : kEventoIr, reinterpret_cast<intptr_t>(&punto));
            NotificaEventoBichoInterfaz(bicho, modo == MODO_MIRAR ? kInterfazMirar : kInterfazIr);
            break;
        }
        default: break;
    }
}

// Runs on each update of the walk. Coming near and in view is enough to stop early, while a
// finished walk goes on to the turn even if that test still fails.
void AUDistraerAleman::PasoHaciaSoldado(int32_t movimiento) {
    Bicho* s = GetSoldado();
    if (!IsDistraible(s)) return Terminar(TERMINA_PROPIA);
    if (!compor->TestCercaYVisible(s, kCercaDistraer2)) {
        if (movimiento == GestorMovimiento::FALLIDO) return Terminar(TERMINA_PROPIA);
        if (movimiento != GestorMovimiento::HECHO) return;
    }
    compor->StopMovimiento();
    if (MiraAlSoldado()) {
        Aplica();
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->GirarHaciaPos(PosMundo{s->pos[0], s->pos[1], s->pos[2], s->poligono});
    estado = GIRANDO;
}

// While pointing, the soldier may lose the distractible bit without ending the action, but bit 0x1
// of flagsEstado still ends it. Without pointing both conditions apply.
void AUDistraerAleman::PasoGirando(int32_t movimiento) {
    Bicho* s = GetSoldado();
    if (!s || (s->flagsEstado & 0x1) || (!IsDistraible(s) && !senalando)) return Terminar(TERMINA_PROPIA);
    if (movimiento == GestorMovimiento::FALLIDO) return Terminar(TERMINA_PROPIA);
    if (movimiento != GestorMovimiento::HECHO) return;
    if (!senalando) {
        Aplica();
        Terminar(TERMINA_PROPIA);
        return;
    }
    // With the turn done, the order is held until the gesture reaches its event. If the animation
    // has already stopped there is nothing to wait for, and the order goes now.
    if (compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) {
        const ReproductorAnim* r = compor->GetReproductorAnim();
        if (!r || !bicho->HasAnimacion(AnimSenalar()) || !r->IsEnEvento(AnimSenalar(), nullptr)) return;
    }
    Aplica();
    // The rest of the gesture is left to play; Update ends the action when it stops.
    estado = SENALANDO;
}

int AUDistraerAleman::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case HACIA_SOLDADO: PasoHaciaSoldado(m); break;
        case GIRANDO: PasoGirando(m); break;
        case ANDANDO_DISTRAYENDO:
            // This character keeps the soldier busy only while the line of sight between them
            // holds. Losing it drops the distraction but not the walk.
            if (GetIndiceComando(bicho) == kIndiceRavevur && compor->soldadoDistraido &&
                !TestLineaVisionSimple(compor->soldadoDistraido, bicho))
                compor->SetDistrayendo(nullptr);
            if (m == GestorMovimiento::HECHO || m == GestorMovimiento::FALLIDO) Terminar(TERMINA_PROPIA);
            break;
        case PARANDO_HACIA_SOLDADO:
            if (m == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        case PARANDO_DISTRAYENDO:
            if (m != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        case SENALANDO:
            if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUDistraerAleman::Terminar(int32_t) {
    SetSoldado(nullptr);
    reservado = 0;
    // The mark has to be read before it is cleared, or the gesture would go on playing after the
    // action ended.
    if (senalando && compor) compor->StopAnim();
    senalando = 0;
    if (compor) compor->StopMovimiento();
    estado = REPOSO;
}

void AUDistraerAleman::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (!compor) return;
    if (compor->flagsUnidad & kUnidadDisfrazado) e.p.flagsObjetos |= kObjetosDisfrazado;
    if (compor->flagsUnidad & kUnidadVestidoRavevur) e.p.flagsObjetos |= kObjetosVestidoRavevur;
}

// Saving and loading share this sequence, so the order of the calls is the stream format. A load
// starts from clean fields.
int AUDistraerAleman::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    // An action that is not loaded has only the base fields in the stream.
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, modo);
    Bicho* b = grabar ? GetSoldado() : nullptr;
    int fallo = SerializaRefBichoExistente(grabar, b, s);
    s->SerializaUint8(grabar, reservado);
    s->SerializaUint8(grabar, senalando);
    fallo |= SerializaPosMundo(grabar, posOrden, s);
    // All fields are checked together after reading; a senalando of 2, for example, is rejected. A
    // failed save returns 1 but changes nothing in the action.
    if (fallo || s->HayError() || estado < REPOSO || estado > SENALANDO || modo < MODO_DISTRAER || modo > MODO_NADA ||
        senalando > 1) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    // The soldier is linked only after every check has passed.
    if (!grabar) SetSoldado(b);
    return 0;
}
