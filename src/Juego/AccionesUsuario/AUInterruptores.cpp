// Working switches, acting on listed objects and interacting with characters.
#include "Juego/AccionesUsuario/AUInterruptores.h"

#include "Juego/AccionesUsuario/AUAbrirPuerta.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporInterruptor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstring>

namespace {

// Three actions share one course: an order names a target, the unit walks to it, turns to face it
// and then sends it an event carrying the acting character. Each Update reads the movement result
// once and takes at most one step, so a new state is first judged on the next call. Working a
// switch adds an animation after the turn, and the event is tied to its progress. Terminar stops
// the movement and clears the target, so the event has to go out before that. Loading starts from
// a cleared action, and a record that fails its checks releases it.
constexpr uint32_t kBuceoActuar = 6;

// Both names are looked up once, on the first call, and kept for the whole run. Init makes a call
// just for that and drops the result.
int32_t IdAnimInterruptor(bool tumbado) {
    static const int32_t ids[2] = {FindIdAnimacion("USAR_INTERRUPTOR"), FindIdAnimacion("USAR_INTERRUPTOR_EN_TIERRA")};
    return ids[tumbado ? 1 : 0];
}

} // namespace

// --- AUUsarInterruptor ---

void AUUsarInterruptor::Limpia() {
    // The switch mask is left out on purpose: it comes from the description and must outlast each
    // use.
    estado = REPOSO;
    hecho = 0;
    objetivo = nullptr;
}

int AUUsarInterruptor::Init(NodoMsb* definicion) {
    Limpia();
    IdAnimInterruptor(false);
    // The base types are always in the mask; each listed name can only add bits to it.
    mascaraInterruptores = kMascaraBase;
    if (const NodoMsb* lista = definicion ? definicion->FindTag("INTERRUPTORES") : nullptr) {
        for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
            char nombre[32] = {};
            if (const NodoMsb* e = lista->GetElemento(i)) e->GetNombre(nombre);
            mascaraInterruptores |= ComporInterruptor::TipoDeNombre(nombre);
        }
    }
    return AccionUsuario::Init(definicion);
}

int AUUsarInterruptor::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

// Worked out from the current posture on each call, so the start, the event test and the base
// animation agree only while the posture stays the same.
int32_t AUUsarInterruptor::GetAnimUsar() const {
    return IdAnimInterruptor(bicho && bicho->estadoLogico && bicho->estadoLogico->actual == EL_TUMBADO);
}

void AUUsarInterruptor::Empieza(Bicho* interruptor, bool corriendo) {
    if (!interruptor) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    objetivo = interruptor;
    // A unit already touching the switch skips the walk and goes straight to the turn.
    if (bicho->TestContacto(interruptor)) {
        GiraHaciaBicho(compor, bicho, interruptor);
        estado = GIRANDO;
        return;
    }
    if (compor->IrABicho(interruptor, corriendo, compor->TestGestorPostura(), 2) == 0) {
        MarcaOrdenAceptada(bicho, 2);
        compor->SetAccionEnCurso(1);
        estado = ANDANDO;
    } else {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
    }
}

bool AUUsarInterruptor::OnEvento(const Orden& o) {
    if (!bicho || !compor || o.tipo != V_USA_INTERRUPTOR) return false;
    Empieza(o.GetRef<Bicho>(0), o.valor == 1);
    return true;
}

void AUUsarInterruptor::Avisa() {
    if (objetivo) objetivo->NotifyEvento(kEventoUsar, reinterpret_cast<intptr_t>(bicho));
    // Set even when there is no target left, so one use never tries to notify twice.
    hecho = 1;
}

int AUUsarInterruptor::Update() {
    if (!bicho || !compor || estado == REPOSO) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (m == GestorMovimiento::HECHO) {
                GiraHaciaBicho(compor, bicho, objetivo);
                estado = GIRANDO;
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case GIRANDO:
            if (m == GestorMovimiento::HECHO) {
                const auto* info = objetivo ? dynamic_cast<const InfoInterruptor*>(objetivo->datosTipo) : nullptr;
                // The camera event is started only for a switch whose camera position has a
                // polygon; other switches go straight to the animation.
                if (info && info->camara.pos.poligono) compor->SetEventoDrama(objetivo, 0, info->flag);
                compor->StartAnim(GetAnimUsar());
                estado = USANDO;
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case USANDO: {
            const int32_t a = compor->GetEstadoAnim();
            if (a == ReproductorAnim::REPRODUCIENDO) {
                const ReproductorAnim* r = compor->GetReproductorAnim();
                const int32_t anim = GetAnimUsar();
                const bool conPunto = r && r->HasPuntoEvento(anim);
                // With an event point in the animation the switch is told when that point is
                // reached; without one, on the first update that finds the animation playing.
                if (!hecho && (!conPunto || r->IsEnEvento(anim, nullptr))) Avisa();
            } else if (a == ReproductorAnim::TERMINADA) {
                // Catches an animation that ended before any update saw its event point. Avisa
                // sets hecho, so the Terminar below doesn't notify again.
                if (!hecho) Avisa();
                MarcaObjetivo(bicho, 4);
                Terminar(TERMINA_PROPIA);
            }
            break;
        }
        default: break;
    }
    return 0;
}

void AUUsarInterruptor::Terminar(int32_t razon) {
    if (compor && razon != TERMINA_MUERTE) compor->StopAnim();
    // Once the animation has started the use can't be cancelled: a stop, or even death, before the
    // event point still works the switch. This must run before Limpia, which clears the state, the
    // flag and the target tested here.
    if (estado == USANDO && !hecho) {
        if (ReproductorAnim* r = compor ? compor->GetReproductorAnim() : nullptr) r->SetAnimacionBase(GetAnimUsar());
        Avisa();
    }
    if (compor) {
        compor->SetAccionEnCurso(0);
        compor->StopMovimiento();
    }
    Limpia();
}

void AUUsarInterruptor::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    e.p.flagsAcciones |= 0x4000000;
    e.p.mascaraInterruptores = uint32_t(mascaraInterruptores);
    if (estado == USANDO) e.p.flagsSituacion |= 0x20000000;
}

int AUUsarInterruptor::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // The load overwrites the mask, so the value from the description is kept here and put back if
    // the record turns out bad.
    const int32_t mascara = mascaraInterruptores;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    // An action that isn't loaded has nothing after its base fields, so this is a success and not
    // a failure.
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, mascaraInterruptores);
    s->SerializaUint8(grabar, hecho);
    const int fallo = SerializaRefBicho(grabar, objetivo, s);
    // The range checks apply only to loading. Any state but rest needs a target, since the later
    // steps work on it.
    if (fallo || s->HayError() ||
        (!grabar && (estado < REPOSO || estado > USANDO || hecho > 1 || (estado != REPOSO && !objetivo)))) {
        if (!grabar) {
            Release();
            Limpia();
            mascaraInterruptores = mascara;
        }
        return 1;
    }
    return 0;
}

// --- AUActuarSobre ---

void AUActuarSobre::Limpia() {
    estado = REPOSO;
    objetivo = nullptr;
}

int AUActuarSobre::Init(NodoMsb* definicion) {
    Limpia();
    tokensActuaSobre.clear();
    objetosActuaSobre.clear();
    if (const NodoMsb* lista = definicion ? definicion->FindTag("TOKENSACTUASOBRE") : nullptr) {
        for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
            std::array<char, 32> t{};
            if (const NodoMsb* e = lista->GetElemento(i)) e->GetNombre(t.data());
            // Forces an end on a name that fills all 32 bytes, because PostInit passes it on as a
            // C string.
            t[31] = 0;
            if (t[0]) tokensActuaSobre.push_back(t);
        }
    }
    return AccionUsuario::Init(definicion);
}

int AUActuarSobre::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

// Turns the names collected by Init into pointers. Names that match no character are dropped, and
// clearing the list makes a second call add nothing.
void AUActuarSobre::PostInit() {
    for (const std::array<char, 32>& t : tokensActuaSobre)
        if (Bicho* b = g_Mundo ? g_Mundo->FindBicho(t.data()) : nullptr) objetosActuaSobre.push_back(b);
    tokensActuaSobre.clear();
}

// While this holds, the action gives no order or target marks; the movement and the event are the
// same.
bool AUActuarSobre::Buceando() const { return bicho && bicho->tipoMotor == kBuceoActuar; }

void AUActuarSobre::Empieza(Bicho* b, bool corriendo) {
    if (!b) {
        if (!Buceando()) MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    objetivo = b;
    if (bicho->TestContacto(b)) {
        GiraHaciaBicho(compor, bicho, b);
        estado = GIRANDO;
        return;
    }
    if (compor->IrABicho(b, corriendo, compor->TestGestorPostura(), 2) == 0) {
        if (!Buceando()) MarcaOrdenAceptada(bicho, 2);
        compor->SetAccionEnCurso(1);
        estado = ANDANDO;
    } else {
        if (!Buceando()) MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
    }
}

bool AUActuarSobre::OnEvento(const Orden& o) {
    if (bicho && compor && o.tipo == V_ACTUA_SOBRE) Empieza(o.GetRef<Bicho>(0), o.valor == 1);
    return false;
}

int AUActuarSobre::Update() {
    if (bicho && compor && estado != REPOSO) {
        const int32_t m = compor->GetEstadoMovimiento();
        // A failed movement ends the action in either state, so the branches below only deal with
        // success.
        if (m == GestorMovimiento::FALLIDO) {
            Terminar(TERMINA_PROPIA);
        } else if (m == GestorMovimiento::HECHO && estado == ANDANDO) {
            if (objetivo) {
                GiraHaciaBicho(compor, bicho, objetivo);
                estado = GIRANDO;
            } else {
                Terminar(TERMINA_PROPIA);
            }
        } else if (m == GestorMovimiento::HECHO && estado == GIRANDO) {
            if (!Buceando()) MarcaObjetivo(bicho, 4);
            // The target is told before Terminar, which sets objetivo to null.
            if (objetivo) objetivo->NotifyEvento(kEventoActuar, reinterpret_cast<intptr_t>(bicho));
            Terminar(TERMINA_PROPIA);
        }
    }
    // Runs on each update, also when the action is at rest.
    LimpiaMarca();
    return 0;
}

void AUActuarSobre::Terminar(int32_t razon) {
    if (compor) {
        if (razon != TERMINA_MUERTE) compor->StopAnim();
        compor->SetAccionEnCurso(0);
        compor->StopMovimiento();
    }
    Limpia();
}

void AUActuarSobre::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // An object that another entry already added is not added again.
    for (Bicho* b : objetosActuaSobre)
        if (b && !e.actuables.Contiene(b)) e.actuables.Add(b);
}

int AUActuarSobre::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Limpia();
        // The loop below appends, so the list must start empty: with two objects already resolved,
        // loading a record of two would otherwise leave four.
        objetosActuaSobre.clear();
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    int fallo = SerializaRefBicho(grabar, objetivo, s);
    int32_t n = int32_t(objetosActuaSobre.size());
    // Each object is at least its name's length word.
    if (!fallo && !SerializaCuenta(grabar, s, n, 4, kMaxObjetos)) fallo = 1;
    for (int32_t i = 0; !fallo && i < n; i++) {
        Bicho* b = grabar ? objetosActuaSobre[size_t(i)] : nullptr;
        // On loading, each listed object must resolve to a character; a single null makes the
        // whole record fail.
        fallo = SerializaRefBichoExistente(grabar, b, s) || (!grabar && !b);
        if (!grabar && !fallo) objetosActuaSobre.push_back(b);
    }
    if (fallo || s->HayError() ||
        (!grabar && (estado < REPOSO || estado > GIRANDO || (estado != REPOSO && !objetivo)))) {
        if (!grabar) {
            Release();
            Limpia();
            objetosActuaSobre.clear();
        }
        return 1;
    }
    return 0;
}

// --- AUInteractuar ---

bool AUInteractuar::TestObjetivo(const Bicho* b) {
    // The order of the tests matters: presence is checked by pointer first, and the flags are read
    // only if the character is still in the world. That lets Update pass a target that may have
    // gone since the order.
    return b && g_Mundo && g_Mundo->bichos.EstaPresente(const_cast<Bicho*>(b)) && !(b->flagsEstado & kFlagBloqueado);
}

void AUInteractuar::Limpia() {
    objetivo = nullptr;
    estado = REPOSO;
}

int AUInteractuar::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

int AUInteractuar::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

void AUInteractuar::Empieza(Bicho* b, bool corriendo) {
    if (!TestObjetivo(b)) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->SetAccionEnCurso(1);
    // A tied captive who is inside something is reached by walking to what holds them; objetivo
    // still names the captive, who gets the event.
    Bicho* destino = (b->flagsCautivo & kCautivoAtado) && b->dentroDe ? b->dentroDe : b;
    if (compor->IrABicho(destino, corriendo, compor->TestGestorPostura(), 2) != 0) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    objetivo = b;
    MarcaOrdenAceptada(bicho, 2);
    estado = ANDANDO;
}

bool AUInteractuar::OnEvento(const Orden& o) {
    if (!bicho || !compor || o.tipo != V_INTERACTUA) return false;
    Empieza(o.GetRef<Bicho>(0), o.valor == 1);
    return true;
}

int AUInteractuar::Update() {
    if (bicho && compor && estado != REPOSO) {
        const int32_t m = compor->GetEstadoMovimiento();
        // Tested again at each update, before objetivo is used below; a null target fails the test
        // too.
        if (!TestObjetivo(objetivo) || m == GestorMovimiento::FALLIDO) {
            Terminar(TERMINA_PROPIA);
        } else if (m == GestorMovimiento::HECHO && estado == ANDANDO) {
            // Turns towards the character's own position, even when the walk led to what holds
            // them.
            compor->GirarHaciaPos(PosMundo{objetivo->pos[0], objetivo->pos[1], objetivo->pos[2], objetivo->poligono});
            estado = GIRANDO;
        } else if (m == GestorMovimiento::HECHO && estado == GIRANDO) {
            objetivo->NotifyEvento(kEventoInteractuar, reinterpret_cast<intptr_t>(bicho));
            Terminar(TERMINA_PROPIA);
        }
    }
    return AccionUsuario::Update();
}

// The reason makes no difference here: this action plays no animation, so there is none to stop or
// to leave running on death.
void AUInteractuar::Terminar(int32_t) {
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    Limpia();
}

int AUInteractuar::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    const int fallo = SerializaRefBicho(grabar, objetivo, s);
    // The state must lie between rest and turning, and a state other than rest must come with a
    // target; a bad record leaves the action released and at rest.
    if (fallo || s->HayError() ||
        (!grabar && (estado < REPOSO || estado > GIRANDO || (estado != REPOSO && !objetivo)))) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    return 0;
}
