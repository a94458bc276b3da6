// Lying in wait: the prepare orders, the watch, the target choice, the fallback to the pistol,
// the holstering end and the saved block.
#include "Juego/AccionesUsuario/AUApostarse.h"

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

constexpr uint32_t kSituacionApostado = 0x40000000;
constexpr uint32_t kModoApostarse = 0x4000;
// flagsVisibilidad down or stunned, flagsPersonaje down, flagsEstado dead: never a target.
constexpr uint32_t kVisExcluido = 0x8000000 | 0x80000;
constexpr uint32_t kPersonajeCaido = 0x2;
constexpr uint32_t kMuerto = 0x1;

// A null pointer counts as excluded, so callers may pass an entry's character untested. Death is
// not looked at here; EligeBlanco tests kMuerto itself.
bool Excluido(const Bicho* b) {
    return !b || (b->flagsVisibilidad & kVisExcluido) || (b->flagsPersonaje & kPersonajeCaido);
}

} // namespace

AUApostarse::AUApostarse() = default;

AUApostarse::~AUApostarse() { Limpia(); }

// The old link is undone before a new one is made, so a reference is never linked twice. A null
// character just leaves it empty.
void AUApostarse::SetRef(RefSegura& r, Bicho* b) {
    RefSegura::Reset(&r);
    if (b) RefSegura::Link(&r, b, b->GetAncla());
}

// Drops the weapon reference without removing its mark in the contents; that is LiberaArma's work,
// which needs the reference and so has to run before this.
void AUApostarse::Limpia() {
    estado = REPOSO;
    SetRef(blanco, nullptr);
    SetRef(candidato, nullptr);
    SetRef(armaEnUso, nullptr);
    dummyBlanco = nullptr;
    posBlanco = posEncarar = PosMundo{};
    rumboGuardia = 0;
    girarTrasPreparar = 0;
}

// Does nothing on an action that is not loaded, which is why a failed load in SerializaDatos also
// frees the component and clears the fields itself.
void AUApostarse::Release() {
    if (!cargada) return;
    AccionUsuario::Release();
    Limpia();
    vigilador.reset();
}

// The first nonzero result is returned. Without a definition the watch component is still created
// and gets a null node.
int AUApostarse::Init(NodoMsb* definicion) {
    Limpia();
    const int r = AccionUsuario::Init(definicion);
    if (r) return r;
    vigilador.reset(new (std::nothrow) Vigilador);
    if (!vigilador) return 1;
    return vigilador->Init(definicion ? definicion->FindTag("VIGILADOR") : nullptr);
}

int AUApostarse::SetBicho(Bicho* b, ComporUsuario* c) {
    const int r = AccionUsuario::SetBicho(b, c);
    if (r) return r;
    if (vigilador) {
        vigilador->SetBicho(b);
        // The controller is used untested here, so it must not be null once the watch component
        // exists.
        vigilador->SetGestorMovimiento(c->GetGestorMovimiento());
    }
    ApagaVista();
    // The vision starts switched off with the kinds merely added to its mask; Prepara later
    // replaces the whole mask and switches it on.
    if (b && b->vista) b->vista->mascara |= kTiposVista;
    return 0;
}

int AUApostarse::ClearBicho() {
    if (vigilador) {
        vigilador->ClearGestorMovimiento();
        vigilador->ClearBicho();
    }
    return AccionUsuario::ClearBicho();
}

// Loading a game can replace the watch component with a new one, which has no movement manager
// until it is handed over here.
void AUApostarse::PostCargaPartida() {
    if (vigilador && compor) vigilador->SetGestorMovimiento(compor->GetGestorMovimiento());
    if (bicho && bicho->vista) bicho->vista->mascara |= kTiposVista;
}

ArmaEnMano* AUApostarse::Arma() const { return compor ? compor->GetArmaEnMano() : nullptr; }

// Turns false as soon as holstering is requested or running, even with the weapon still in hand.
// The holstering states in Update wait for that change.
bool AUApostarse::ArmaLista() const {
    const ArmaEnMano* a = Arma();
    if (!a || !a->IsDesenfundada() || a->pideEnfundar) return false;
    return !(a->accion == ArmaEnMano::ENFUNDAR && a->GetEstado() == ArmaEnMano::EN_CURSO);
}

bool AUApostarse::ArmaOcupada() const {
    const ArmaEnMano* a = Arma();
    return a && a->GetEstado() == ArmaEnMano::EN_CURSO;
}

bool AUApostarse::EnVentana() const { return bicho && bicho->ventana; }

// Squared distance, which spares the root; compare it only with other squares, such as
// kDistanciaAtacante2 (300 * 300 = 90000). The character must exist.
float AUApostarse::Distancia2(const float p[3]) const {
    const float dx = p[0] - bicho->pos[0], dy = p[1] - bicho->pos[1], dz = p[2] - bicho->pos[2];
    return dx * dx + dy * dy + dz * dz;
}

uint32_t AUApostarse::RumboHacia(const PosMundo& p) const {
    return AccionCuerpoACuerpo::AnguloBinario(p.x - bicho->pos[0], p.y - bicho->pos[1]);
}

// Emptying both lists keeps old sightings from being chosen as targets when the vision is next
// switched on.
void AUApostarse::ApagaVista() {
    if (!bicho || !bicho->vista) return;
    bicho->vista->SetActiva(false);
    bicho->vista->percibidos.clear();
    bicho->vista->dummiesPercibidos.clear();
}

// The mark is removed first, while the reference still tells which item carries it.
void AUApostarse::LiberaArma() {
    if (Bicho* arma = GetArmaEnUso()) MarcaContenido(bicho, arma, 0);
    SetRef(armaEnUso, nullptr);
}

// All the refusals come before the vision, the kApostado flag and the weapon mark are touched.
// Callers answer false by ending the action.
bool AUApostarse::Prepara() {
    ArmaEnMano* arma = Arma();
    if (!bicho || !compor || !arma) return false;
    const uint32_t peaton = bicho->tipoMotor;
    if (peaton != 1 && peaton != 11 && peaton != 17) return false;
    // Both calls report success with 0, and the pistol is tried only when the current weapon
    // cannot be confirmed.
    const bool ok = arma->ConfirmaArma() == 0 || arma->SeleccionaPistola() == 0;
    if (!ok) return false;
    if (bicho->vista) {
        // With the bazooka it looks for vehicles, else for soldiers.
        bicho->vista->mascara = arma->tipoActual == ArmaEnMano::BAZOOKA ? kTiposVistaBazooka : kTiposVista;
        bicho->vista->SetActiva(true);
        if (g_Mundo) g_Mundo->SetBichoObservado(bicho);
        arma->CambiaArma();
    }
    compor->SetAccionEnCurso(1);
    bicho->flagsEstado |= kApostado;
    // The previous item loses its mark before another gets one, so preparing again, for instance
    // after a posture change, leaves a single weapon marked.
    LiberaArma();
    Bicho* enUso = nullptr;
    if (bicho->contenido) {
        // The unlimited weapon is preferred to the limited one. When neither is found the
        // reference stays empty and the preparation still succeeds.
        enUso = bicho->contenido->FindArmaIlimitada(arma->tipoActual);
        if (!enUso) enUso = bicho->contenido->FindArmaLimitada(arma->tipoActual);
    }
    SetRef(armaEnUso, enUso);
    if (enUso) MarcaContenido(bicho, enUso, 1);
    return true;
}

void AUApostarse::Desenfunda() {
    if (!ArmaLista() && Arma()) Arma()->Desenfundar();
}

// The present facing becomes the guard heading until a turn sets another. The motor flag cleared
// here is set again by Terminar. Needs a character, which OnEvento has checked.
void AUApostarse::EmpiezaOrden() {
    if (vigilador) vigilador->ResetVista();
    rumboGuardia = bicho->angulo;
    bicho->SetMotorFlag(0);
}

void AUApostarse::Rechaza() {
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

// A posture change comes before drawing, which Update does once the movement is over. A character
// without a logical posture counts as standing. During ENFUNDANDO_FIN the weapon is drawn again
// even if it still looks ready.
void AUApostarse::DePie() {
    if (!Prepara()) return Rechaza();
    if (bicho->estadoLogico && bicho->estadoLogico->actual != EL_NORMAL) {
        compor->CambiarPostura(EL_NORMAL);
        estado = CAMBIANDO_POSTURA;
    } else if (estado != ENFUNDANDO_FIN && ArmaLista()) {
        estado = VIGILANDO;
    } else {
        Arma()->Desenfundar();
        estado = DESENFUNDANDO;
    }
}

// The posture taken is EL_AGACHADO. If already in it, only the weapon is drawn. A character
// watching with the weapon out holsters first, and Update then changes the posture and draws
// again; otherwise the posture changes at once.
void AUApostarse::Tumbado() {
    if (!Prepara()) return Rechaza();
    if (bicho->estadoLogico && bicho->estadoLogico->actual == EL_AGACHADO) {
        Desenfunda();
        estado = VIGILANDO;
    } else if (estado == VIGILANDO && ArmaLista()) {
        Arma()->PideEnfundar();
        estado = ENFUNDANDO_POSTURA;
    } else {
        compor->CambiarPostura(EL_AGACHADO);
        estado = CAMBIANDO_POSTURA;
    }
}

void AUApostarse::ComoEstes() {
    if (!EnVentana()) {
        // Read once, before DePie can start a change, so at most one of the two calls runs. Any
        // other posture leaves the state as it was.
        const int32_t postura = bicho->estadoLogico ? bicho->estadoLogico->actual : EL_NORMAL;
        if (postura == EL_NORMAL) DePie();
        if (postura == EL_AGACHADO) Tumbado();
        return;
    }
    if (!Prepara()) return Rechaza();
    Desenfunda();
    estado = VIGILANDO;
}

// With the weapon ready the turn starts at once. Otherwise the normal preparation runs and the
// point is kept in posEncarar, for Update to turn to when it leaves DESENFUNDANDO.
void AUApostarse::VigilaZona(const Orden& o) {
    const PosMundo punto{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
    // A failed prepare ends the ambush rather than watch with whatever weapon is out.
    if (estado == REPOSO && !Prepara()) return Rechaza();
    if (estado != ENFUNDANDO_FIN && ArmaLista()) {
        if (vigilador) vigilador->ResetVista();
        rumboGuardia = RumboHacia(punto);
        compor->GirarHaciaPos(punto);
        estado = GIRANDO;
        return;
    }
    ComoEstes();
    girarTrasPreparar = 1;
    posEncarar = punto;
}

bool AUApostarse::OnEvento(const Orden& o) {
    // Cleared for every event, handled or not, so a turn pending from an earlier zone order cannot
    // follow a newer one.
    girarTrasPreparar = 0;
    const bool orden = o.tipo == V_SET_AP_DEPIE || o.tipo == V_SET_AP_TUMBADO || o.tipo == V_VIGILA_ZONA ||
                       o.tipo == V_VIGILA_COMO_ESTES || o.tipo == V_VIGILA_EN_VENTANA;
    if (o.tipo == V_DEJA_DE_IR || o.tipo == V_DESAPOSTATE) {
        Terminar(TERMINA_PROPIA);
        return true;
    }
    if (!orden) return false;
    // The order still counts as handled without a character or controller, though nothing is
    // started.
    if (!bicho || !compor) return true;
    EmpiezaOrden();
    switch (o.tipo) {
        case V_SET_AP_DEPIE: DePie(); break;
        case V_SET_AP_TUMBADO: Tumbado(); break;
        case V_VIGILA_ZONA: VigilaZona(o); break;
        case V_VIGILA_COMO_ESTES: ComoEstes(); break;
        default:
            if (!Prepara()) return Rechaza(), true;
            Desenfunda();
            estado = VIGILANDO;
            break;
    }
    return true;
}

bool AUApostarse::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != kMensajeAtacante) return AccionUsuario::OnMensaje(codigo, parametro);
    Bicho* atacante = reinterpret_cast<Bicho*>(parametro);
    if (!atacante || !bicho) return true;
    // Only a strictly nearer attacker replaces the one noted. One at 200 units gives 40000 and is
    // accepted; one at exactly 300 gives 90000 and is ignored.
    const float d2 = Distancia2(atacante->pos);
    if (d2 >= kDistanciaAtacante2) return true;
    const Bicho* previo = GetCandidato();
    if (previo && !(d2 < Distancia2(previo->pos))) return true;
    SetRef(candidato, atacante);
    return true;
}

// Starts from nothing on each call: seen characters first, then dummies, then the announced
// attacker, all compared by squared distance with the best so far.
void AUApostarse::EligeBlanco() {
    SetRef(blanco, nullptr);
    dummyBlanco = nullptr;
    posBlanco = PosMundo{};
    float mejor = 0;
    bool hay = false;
    if (bicho->vista) {
        for (const EntradaPercibida& e : bicho->vista->percibidos) {
            Bicho* b = e.GetBicho();
            if (Excluido(b) || (b->flagsEstado & kMuerto)) continue;
            const float d2 = Distancia2(e.pos);
            if (hay && d2 >= mejor) continue;
            hay = true, mejor = d2;
            SetRef(blanco, b);
            posBlanco = PosMundo{e.pos[0], e.pos[1], e.pos[2], e.poligono};
        }
        for (const EntradaPercibida& e : bicho->vista->dummiesPercibidos) {
            Dummy* d = e.GetDummy();
            if (!d || Excluido(d->bicho)) continue;
            const float d2 = Distancia2(e.pos);
            // The first dummy is taken whatever its distance; later ones only when strictly nearer.
            if (dummyBlanco && d2 >= mejor) continue;
            // A first dummy that is farther than the best character must not raise the limit: with
            // a character at 100 and a dummy at 400, mejor stays 100 for the comparisons that
            // follow.
            if (!hay || d2 < mejor) mejor = d2;
            hay = true;
            dummyBlanco = d;
            posBlanco = PosMundo{e.pos[0], e.pos[1], e.pos[2], e.poligono};
        }
    }
    Bicho* c = GetCandidato();
    // The attacker wins unless something seen is as near or nearer. Against a seen enemy at 100,
    // an attacker at 81 is taken and one at 100 is not.
    if (c && !(hay && Distancia2(c->pos) >= mejor)) {
        SetRef(blanco, c);
        dummyBlanco = nullptr;
        posBlanco = PosMundo{c->pos[0], c->pos[1], c->pos[2], c->poligono};
    }
    // A notice serves for one choice only; the attacker has to be announced again to be considered
    // next time.
    SetRef(candidato, nullptr);
}

void AUApostarse::EligeBlancoSimple() {
    SetRef(blanco, nullptr);
    dummyBlanco = nullptr;
    if (!bicho->vista) return;
    float mejor = 0;
    bool hay = false;
    for (const EntradaPercibida& e : bicho->vista->percibidos) {
        Bicho* b = e.GetBicho();
        // The distance comes from the entry's own position, so it can be worked out before the
        // character is tested for null.
        const float d2 = Distancia2(e.pos);
        if (!b || (hay && d2 >= mejor)) continue;
        hay = true, mejor = d2;
        SetRef(blanco, b);
        posBlanco = PosMundo{e.pos[0], e.pos[1], e.pos[2], e.poligono};
    }
}

// Runs on every update while watching: the component first, then a fresh choice of target, then
// the ammunition, and only then aiming and firing. The guard heading matters only when no target
// was found.
void AUApostarse::Vigila() {
    ArmaEnMano* arma = Arma();
    if (vigilador) vigilador->Update();
    if (arma && arma->tipoActual == ArmaEnMano::BAZOOKA)
        EligeBlancoSimple();
    else
        EligeBlanco();
    if (!arma || !arma->TieneBalas()) {
        if (arma) arma->PideEnfundar();
        // Update leaves this state once the weapon no longer counts as ready, and then tries the
        // pistol.
        estado = ENFUNDANDO_SIN_BALAS;
        return;
    }
    Bicho* b = GetBlanco();
    if (b || dummyBlanco) {
        // A character takes precedence when both targets are set; the dummy is used only while
        // blanco is empty.
        const float* p = b ? b->pos : dummyBlanco->pos;
        PoligonoSuelo* pol = b ? b->poligono : dummyBlanco->poligono;
        if (vigilador) vigilador->MirarPos(PosMundo{p[0], p[1], p[2], pol}, kFlagsMirar);
        // The gaze has already been directed, so the character keeps following the target while
        // the weapon is busy or not yet ready; only the shot waits.
        if (ArmaOcupada() || !ArmaLista()) return;
        if (b)
            arma->DispararABicho(b);
        else
            arma->DispararAPos(p[0], p[1], p[2]);
        return;
    }
    // Small drift is tolerated so that the character does not keep correcting itself: 3 degrees
    // off is left alone, 5 degrees starts a turn back.
    if (DiferenciaAngulo(bicho->angulo, rumboGuardia) > kDerivaGuardia) compor->Girar(rumboGuardia);
}

void AUApostarse::Fin() {
    if (EnVentana()) {
        ID_ANIMACION(MIRAR_POR_VENTANA);
        compor->StartAnim(MIRAR_POR_VENTANA);
        compor->SetAnimDummy(MIRAR_POR_VENTANA);
    }
    Terminar(TERMINA_PROPIA);
}

int AUApostarse::Update() {
    if (estado == REPOSO) return 0;
    if (!bicho || !compor || !Arma()) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    // Anything but a movement in progress counts as over, so a turn or posture change that failed
    // also moves on instead of leaving the ambush stuck.
    const bool movido = compor->GetEstadoMovimiento() != GestorMovimiento::EN_CURSO;
    switch (estado) {
        case GIRANDO:
            if (movido) {
                // Takes the heading really reached, not the one requested, so Vigila does not go
                // on turning after a movement that fell short.
                rumboGuardia = bicho->angulo;
                estado = VIGILANDO;
            }
            break;
        case CAMBIANDO_POSTURA:
            if (movido) {
                Desenfunda();
                estado = VIGILANDO;
            }
            break;
        case VIGILANDO: Vigila(); break;
        case ENFUNDANDO_FIN:
            // The state is still ENFUNDANDO_FIN when Fin calls Terminar, which makes that second
            // call put the weapon away for good instead of asking to holster again.
            if (!ArmaLista()) Fin();
            break;
        case DESENFUNDANDO:
            if (!ArmaLista()) break;
            if (girarTrasPreparar) {
                if (vigilador) vigilador->ResetVista();
                rumboGuardia = RumboHacia(posEncarar);
                compor->GirarHaciaPos(posEncarar);
                estado = GIRANDO;
            } else {
                estado = VIGILANDO;
            }
            break;
        case ENFUNDANDO_SIN_BALAS:
            if (ArmaLista()) break;
            // The pistol is chosen only after the empty weapon has stopped being ready. With no
            // pistol to select, the ambush ends.
            if (Arma()->SeleccionaPistola() == 0) {
                Arma()->Desenfundar();
                estado = VIGILANDO;
            } else {
                Fin();
            }
            break;
        // Terminar found the weapon busy and put the holstering off; the request is made here on
        // the next update, and the ending goes on as usual.
        case ESPERANDO_ARMA:
            Arma()->PideEnfundar();
            estado = ENFUNDANDO_FIN;
            break;
        case ENFUNDANDO_POSTURA:
            if (!ArmaLista()) {
                const bool normal = !bicho->estadoLogico || bicho->estadoLogico->actual == EL_NORMAL;
                // Switches to the opposite posture: from standing to EL_AGACHADO, from any other
                // to standing.
                compor->CambiarPostura(normal ? EL_AGACHADO : EL_NORMAL);
                estado = POSTURA_TRAS_ENFUNDAR;
            }
            break;
        case POSTURA_TRAS_ENFUNDAR:
            if (!movido) break;
            // The weapon was put away for the posture change, so it has to be confirmed and marked
            // again before it is drawn.
            if (!Prepara()) {
                Terminar(TERMINA_PROPIA);
            } else {
                Desenfunda();
                estado = VIGILANDO;
            }
            break;
        default: break;
    }
    return 0;
}

// May only begin the ending: with a weapon out or busy the action stays active, and Update
// completes the holstering. Callers cannot take it as stopped when this returns; IsActiva tells.
void AUApostarse::Terminar(int32_t razon) {
    ArmaEnMano* arma = Arma();
    // Compares the controller's last order with the firing code of the weapon in hand, so that
    // order must already be recorded when this is called.
    const bool disparo = arma && compor && arma->tipoActual != ArmaEnMano::NINGUNA &&
                         compor->codigoUltimaOrden == ArmaEnMano::GetCodigoDisparo(arma->tipoActual);
    if (disparo) {
        // The firing action takes over with the weapon still out.
        estado = REPOSO;
        if (bicho) bicho->flagsEstado &= ~kApostado;
        SetRef(blanco, nullptr);
        dummyBlanco = nullptr;
        ApagaVista();
        return;
    }
    // The final step: the weapon is stored, its mark removed and the action set to rest. On the
    // deferred paths kApostado stays set until this runs.
    const auto guarda = [&](bool paraAnim) {
        if (arma) arma->Guardar();
        if (paraAnim && compor) compor->StopAnim();
        estado = REPOSO;
        LiberaArma();
        if (bicho) bicho->flagsEstado &= ~kApostado;
    };
    if (razon == TERMINA_ORDEN_ALT || estado == ENFUNDANDO_FIN) {
        guarda(true);
    } else if (ArmaLista()) {
        // From here Update waits in ENFUNDANDO_FIN and calls Fin, which comes back to this method
        // and takes the branch above.
        arma->PideEnfundar();
        estado = ENFUNDANDO_FIN;
    } else if (ArmaOcupada()) {
        estado = ESPERANDO_ARMA;
    } else {
        // At a window the current animation is left playing.
        guarda(!EnVentana());
    }
    // Also done when the ending is deferred, so no target is sought while the weapon is being
    // holstered.
    ApagaVista();
    if (compor) compor->SetAccionEnCurso(0);
    if (bicho) bicho->SetMotorFlag(1);
    SetRef(blanco, nullptr);
    dummyBlanco = nullptr;
    girarTrasPreparar = 0;
}

void AUApostarse::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // Shown through the holstering as well, since the state is not at rest until the weapon is
    // stored. The mode flag below is set even at rest.
    if (estado != REPOSO) e.p.flagsSituacion |= kSituacionApostado;
    e.p.flagsModos |= kModoApostarse;
}

int AUApostarse::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Loading starts from cleared fields, so links to earlier characters are undone and the
    // pointers read below start out null.
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    // An action that is not loaded has nothing beyond the base fields, for writing and reading
    // alike.
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // References go through plain pointers and are linked only after the whole block has passed
    // its checks, so a failed load leaves no link behind.
    Bicho* refs[3] = {GetBlanco(), nullptr, nullptr};
    int fallo = SerializaRefBichoExistente(grabar, refs[0], s);
    fallo |= SerializaRefDummy(grabar, dummyBlanco, s);
    refs[1] = GetCandidato(), refs[2] = GetArmaEnUso();
    fallo |= SerializaRefBichoExistente(grabar, refs[1], s);
    fallo |= SerializaRefBichoExistente(grabar, refs[2], s);
    fallo |= SerializaPosMundo(grabar, posBlanco, s);
    fallo |= SerializaPosMundo(grabar, posEncarar, s);
    s->SerializaUint8(grabar, girarTrasPreparar);
    s->SerializaUint32(grabar, rumboGuardia);
    uint32_t presente = vigilador ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    // A new component replaces the existing one before reading, so nothing of its earlier state
    // survives the load.
    if (!grabar && !fallo && !s->HayError() && presente == 1) {
        vigilador.reset(new (std::nothrow) Vigilador);
        fallo |= vigilador ? 0 : 1;
    }
    if (!fallo && !s->HayError() && presente == 1 && vigilador) fallo |= vigilador->Serializa(grabar, s);
    // The states run without gaps from GIRANDO (0) to POSTURA_TRAS_ENFUNDAR (9). A new state has
    // to extend this range, or games saved in it will not load.
    const bool malo = fallo || s->HayError() || estado < GIRANDO || estado > POSTURA_TRAS_ENFUNDAR || presente > 1 ||
                      girarTrasPreparar > 1;
    if (!grabar) {
        if (malo) {
            vigilador.reset();
            Release();
            Limpia();
            return 1;
        }
        SetRef(blanco, refs[0]);
        SetRef(candidato, refs[1]);
        SetRef(armaEnUso, refs[2]);
        // A game saved without a watch component drops the one made by Init, so the loaded action
        // matches the saved one.
        if (!presente) vigilador.reset();
    }
    return malo ? 1 : 0;
}
