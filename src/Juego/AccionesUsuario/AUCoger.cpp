// Picking up an object: the walk, the turn, the pick animation and the taking step.
#include "Juego/AccionesUsuario/AUCoger.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/DatosAcceso.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/Memoria.h"
#include "utils/StreamGrabacion.h"

namespace {

// Carries one pick from order 44 to its end as a state machine that Update advances a step per
// tick. Empieza stores the target and starts the walk, the walk and turn steps lead to
// RecogeOCoge, and EmpiezaCoger plays the animation whose event triggers Toma. A deployed ladder
// or hook first waits in ESPERA_RECOGIDA for its message. PuedeCoger is asked again at each stage,
// because the target may change meanwhile, and hecho records that the object has been taken. The
// steps all end through Terminar, which undoes the motor, movement and animation settings and may
// still do the taking.
constexpr int32_t kEventoCogiendo = 109;
constexpr int32_t kEventoEscalaNoRecogida = 66;
constexpr int32_t kEventoGanchoNoRecogido = 73;
constexpr int32_t kEventoMinaCogida = 125;
constexpr int32_t kMensajeEscalaRecogida = 67;
constexpr int32_t kMensajeGanchoRecogido = 74;
constexpr uint32_t kListasTodasCoger = 0x1FF;
constexpr int32_t kPosturaNormalCoger = 0, kPosturaAgachadoCoger = 5;
constexpr uint32_t kBuceandoCoger = 6;

// A unit without a logical state counts as posture 0, the normal standing one.
int32_t PosturaCoger(const Bicho* b) { return b && b->estadoLogico ? b->estadoLogico->actual : 0; }

bool EsEscalaRecogible(const Bicho* o) { return o->tipo == TPB_ESCALA_ENROLLABLE || o->tipo == TPB_ESCALA_SABANA; }

DatosAcceso* AccesoDe(const Bicho* o) { return o ? dynamic_cast<DatosAcceso*>(o->datosTipo) : nullptr; }

int32_t PalabraDatos(const Bicho* o, int i) { return o && o->datosTipo ? o->datosTipo->palabras[i] : 0; }

// An object lying on the unit's own spot (one it has just put down at its feet) has no direction to
// turn to, and the turn in place would be refused from inside its body.
bool EnSuSitio(const Bicho* b, const Bicho* o) { return b->pos[0] == o->pos[0] && b->pos[1] == o->pos[1]; }

// Bits 0x20, 0x40 and 0x100 of flagsUnidad each rule the costume out: with 0x20 set, 0x20 & 0x160
// is not zero and the answer is false. A null c also gives false.
bool EsTrajePropio(const Bicho* o, const ComporUsuario* c) {
    return o->tipo == TPB_TRAJEGENERICO && o->datosTipo && o->datosTipo->palabras[0] == 5 && c &&
           !(c->flagsUnidad & 0x160);
}

// The names are looked up once, on the first call, and kept. The index is not checked and must be
// 0 to 3: standing, zodiak, ground, diving.
int32_t IdAnimCoger(int i) {
    static const int32_t ids[4] = {FindIdAnimacion("COGER"), FindIdAnimacion("COGER_ZODIAK"),
                                   FindIdAnimacion("COGER_EN_TIERRA"), FindIdAnimacion("COGER_BUCEANDO")};
    return ids[i];
}

void QuitaDelMundo(Bicho* b, uint32_t mascara) {
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(b, mascara, 1);
}

// The unit's contents and its character's backpack grid, made when missing; false when the
// character has no grid of its own.
bool CreaMochila(Bicho* b) {
    if (!b->contenido) {
        b->contenido = CreaObjeto<ContenidoBicho>();
        if (!b->contenido || b->contenido->Init(b)) {
            DestruyeObjeto(b->contenido);
            return false;
        }
    }
    // A grid the unit already has is kept; only a missing one is built.
    if (b->cuadricula) return true;
    const CuadriculaComando* fila = GetFilaComando2Token(b->GetNombreToken());
    if (!fila || uint32_t(fila->juegoGrafico) == kNumGraficosCuad) return false;
    auto* c = CreaObjeto<CuadriculaMochila>();
    if (!c || c->Init(b, fila->ancho, fila->alto, fila->juegoGrafico)) {
        DestruyeObjeto(c);
        return false;
    }
    // Assigned only after Init has succeeded, so the unit never holds a half-built grid.
    b->cuadricula = c;
    return true;
}

} // namespace

AUCoger::~AUCoger() {
    if (cargada) ReleaseB();
    RefSegura::Reset(&objetivo);
}

// The old link is dropped before the new one is made; null just clears the target.
void AUCoger::SetObjetivo(Bicho* b) {
    RefSegura::Reset(&objetivo);
    if (b) RefSegura::Link(&objetivo, b, b->GetAncla());
}

void AUCoger::Limpia() {
    SetObjetivo(nullptr);
    estado = REPOSO;
    contador = 0;
    animEmpezada = 0;
    mascaraCoger = 0;
    escalaRecogida = ganchoRecogido = hecho = 0;
}

int AUCoger::Init(NodoMsb* definicion) {
    Limpia();
    const int r = AccionUsuario::Init(definicion);
    // Set after Limpia, which zeroes the mask, and only when the base accepted the definition.
    // 0xEFFFE holds bits 1 to 19 except 16, so an object whose only class bit is 0x8 passes this
    // mask, while one with only 0x1 needs that bit from another source.
    if (r == 0) mascaraCoger |= kMascaraInicial;
    return r;
}

bool AUCoger::PuedeCoger() const {
    // Once taken, the object may sit in the backpack or be due for deletion, so the tests below
    // would no longer fit; the animation must still run out. While hecho is 0, a true answer also
    // means that target and unit exist, and the steps dereference them on that ground.
    if (hecho) return true;
    const Bicho* o = GetObjetivo();
    if (!o || !bicho) return false;
    if (o->tipo == TPB_CHICHINABO || o->tipo == kTipoMochila) return true;
    if (o->contenedor == bicho) return true;
    // Bits 0x1 and 0x20 of flagsEstado refuse the object, and so does lying inside another
    // container. The unit's own container was accepted just above, so the order of these two tests
    // matters.
    if ((o->flagsEstado & 0x21) || o->contenedor) return false;
    if (EsTrajePropio(o, compor)) return true;
    if (bicho->CanCoger(o)) return true;
    // An object refused by CanCoger can still be taken if it joins an equal one already carried.
    const Bicho* igual = bicho->FindContenidoIgual(o);
    return igual && PuedeJuntarObjetos(igual, o);
}

int32_t AUCoger::GetAnimCoger() const {
    const Bicho* o = GetObjetivo();
    const bool zodiak = o && (o->flagsExtra & 0x8);
    // Diving is tested before posture and overrides it.
    if (bicho && bicho->tipoMotor == kBuceandoCoger) return IdAnimCoger(3);
    switch (PosturaCoger(bicho)) {
        case kPosturaNormalCoger: return IdAnimCoger(zodiak ? 1 : 0);
        // A crouched unit has no animation for a 0x8 object. The -1 does not forbid the pick:
        // EmpiezaCoger then takes the object at once.
        case kPosturaAgachadoCoger: return zodiak ? -1 : IdAnimCoger(2);
        default: return -1;
    }
}

int32_t AUCoger::GetAnimInterrumpida() const {
    if (bicho && bicho->tipoMotor == kBuceandoCoger) return IdAnimCoger(3);
    return IdAnimCoger(PosturaCoger(bicho) == kPosturaNormalCoger ? 0 : 2);
}

bool AUCoger::OnEvento(const Orden& o) {
    if (o.tipo == 44) {
        Empieza(o);
        return true;
    }
    if (o.tipo != 21) return false;
    // Order 21 stops only a walk; in other states it is reported as handled but changes nothing. A
    // standing unit passes through PARANDO until its movement has come to rest, while in other
    // postures the action ends immediately.
    if (estado == ANDANDO) {
        if (PosturaCoger(bicho) != kPosturaNormalCoger) {
            Terminar(TERMINA_PROPIA);
        } else {
            if (compor) compor->AbortaMovimiento();
            estado = PARANDO;
        }
    }
    return true;
}

bool AUCoger::OnMensaje(int32_t codigo, intptr_t parametro) {
    // Only flags are set here and Update reads them, so a message that arrives before estado
    // becomes ESPERA_RECOGIDA is not lost.
    if (codigo == kMensajeEscalaRecogida) escalaRecogida = 1;
    if (codigo == kMensajeGanchoRecogido) ganchoRecogido = 1;
    return AccionUsuario::OnMensaje(codigo, parametro);
}

void AUCoger::Empieza(const Orden& orden) {
    Bicho* o = orden.GetRef<Bicho>(0);
    if (!o || !bicho || !compor) return;
    // Repeating the order for the same object must not restart its animation.
    if (estado == COGIENDO && o == GetObjetivo()) return;
    // The previous pick is dropped here without Terminar, so its object is not taken. The flags
    // have to be cleared before the world is asked to take up a ladder or hook, or an old message
    // would end the new wait.
    SetObjetivo(nullptr);
    estado = REPOSO;
    hecho = escalaRecogida = ganchoRecogido = 0;
    contador = 0;
    if (animEmpezada) {
        compor->StopAnim();
        animEmpezada = 0;
    }
    // Set before the first test that can fail, since Terminar resets it to 0 on each of those
    // exits.
    compor->SetAccionEnCurso(1);
    SetObjetivo(o);
    const bool corriendo = orden.valor == 1;
    if (!PuedeCoger()) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    if (bicho->ventana) {
        EmpiezaEnVentana(o);
        return;
    }
    if (compor->IrABicho(o, corriendo, compor->TestGestorPostura(), 7) == 0) {
        estado = ANDANDO;
        MarcaOrdenAceptada(bicho, 2);
    } else {
        Terminar(TERMINA_PROPIA);
        MarcaOrdenRechazada(bicho, 3);
    }
}

void AUCoger::EmpiezaEnVentana(Bicho* o) {
    Bicho* ventana = bicho->ventana;
    const DatosAcceso* d = AccesoDe(o);
    // The object must have access data, be unoccupied and be deployed (listo). A result of 0 from
    // the world's calls below means that the taking up has begun.
    const bool libre = d && !d->IsOcupado() && d->listo;
    if (EsEscalaRecogible(o)) {
        if (libre && g_Mundo && g_Mundo->RecogeEscala(bicho, reinterpret_cast<intptr_t>(ventana), o) == 0) {
            estado = ESPERA_RECOGIDA;
            return;
        }
    } else if (o->tipo == TPB_GANCHO) {
        const auto* dv = dynamic_cast<const DatosVentana*>(ventana->datosTipo);
        if (libre && dv && dv->ganchoPosible && g_Mundo && g_Mundo->RecogeGancho(bicho, dv->ganchoPosible, o) == 0) {
            estado = ESPERA_RECOGIDA;
            return;
        }
    }
    // Nothing else is reached from a window.
    Terminar(TERMINA_PROPIA);
}

int AUCoger::Update() {
    AccionUsuario::Update();
    if (!compor || !bicho) return 0;
    switch (estado) {
        case ANDANDO: PasoAproximacion(); break;
        case GIRANDO: PasoGiro(); break;
        case COGIENDO: PasoCogiendo(); break;
        case PARANDO:
            if (compor->GetEstadoMovimiento() == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        case ESPERA_RECOGIDA:
            // Either flag ends the wait, whichever kind of object it was for.
            if (escalaRecogida || ganchoRecogido) EmpiezaCoger();
            break;
        default: break;
    }
    return 0;
}

void AUCoger::PasoAproximacion() {
    const int32_t m = compor->GetEstadoMovimiento();
    if (!PuedeCoger() || m == GestorMovimiento::FALLIDO) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    if (m != GestorMovimiento::HECHO) return;
    compor->StopMovimiento();
    Bicho* o = GetObjetivo();
    // An item that carries no object-class bits at all is not filtered by the unit's mask.
    if (o->flagsExtra && !(o->flagsExtra & compor->estadoInterfaz.p.mascaraObjetos)) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // Terminar sets this flag back to 1, so a way out that skipped it would leave the motor
    // changed.
    bicho->SetMotorFlag(0);
    // Without a turn to make, the pick goes on in the same tick.
    if (!EnSuSitio(bicho, o) && !TestAnguloBicho(bicho, o, 2.0f)) {
        compor->GirarHaciaPos(PosMundo{o->pos[0], o->pos[1], o->pos[2], o->poligono});
        estado = GIRANDO;
        return;
    }
    RecogeOCoge();
}

void AUCoger::PasoGiro() {
    const int32_t m = compor->GetEstadoMovimiento();
    // A refused turn ends the pick as a failed walk does, instead of waiting for ever.
    if (!PuedeCoger() || m == GestorMovimiento::FALLIDO) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    if (m == GestorMovimiento::HECHO) RecogeOCoge();
}

// Sorts the target by what must happen before the animation. Ordinary items go straight to it, an
// occupied ladder or hook ends the action, and a deployed one is first taken up by the world.
void AUCoger::RecogeOCoge() {
    Bicho* o = GetObjetivo();
    const bool escala = EsEscalaRecogible(o);
    if (!escala && o->tipo != TPB_GANCHO) return EmpiezaCoger();
    const DatosAcceso* d = AccesoDe(o);
    if (!d || d->IsOcupado()) return Terminar(TERMINA_PROPIA);
    // Not deployed: a plain item.
    if (!d->listo) return EmpiezaCoger();
    if (g_Mundo) {
        if (escala)
            g_Mundo->RecogeEscala2(o, bicho);
        else
            g_Mundo->RecogeGancho2(o, bicho);
    }
    estado = ESPERA_RECOGIDA;
}

void AUCoger::EmpiezaCoger() {
    if (!PuedeCoger()) return Terminar(TERMINA_PROPIA);
    Bicho* o = GetObjetivo();
    o->NotifyEvento(kEventoCogiendo, reinterpret_cast<intptr_t>(bicho));
    // 1 stands for no animation to wait for. It stays so when there is no animation or no player,
    // and a one-frame animation gives the same value; the object is then taken in this very call.
    contador = 1;
    const int32_t anim = GetAnimCoger();
    if (anim >= 0) {
        if (ReproductorAnim* r = compor->GetReproductorAnim()) contador = r->GetNumFrames(anim);
        compor->StartAnim(anim);
    }
    if (contador == 1) {
        Toma();
        hecho = 1;
        Terminar(TERMINA_PROPIA);
        return;
    }
    // Lets a later Empieza know that there is an animation to stop.
    animEmpezada = 1;
    estado = COGIENDO;
}

void AUCoger::PasoCogiendo() {
    // Terminar asks PuedeCoger again, so a target lost in mid-animation is not taken there either.
    if (!PuedeCoger()) return Terminar(TERMINA_PROPIA);
    if (!hecho) {
        const int32_t anim = GetAnimCoger();
        const ReproductorAnim* r = compor->GetReproductorAnim();
        // The object changes hands at the animation's event, not at its end; hecho keeps the
        // following ticks from taking it twice.
        if (anim >= 0 && r && r->IsEnEvento(anim, nullptr)) {
            Toma();
            hecho = 1;
            contador--;
            return;
        }
    }
    // With 10 frames, ten ticks bring the counter to 0 and the eleventh ends the action. If the
    // event never came, hecho is still 0 and Terminar does the taking.
    if (contador > 0)
        contador--;
    else
        Terminar(TERMINA_PROPIA);
}

void AUCoger::Toma() {
    Bicho* o = GetObjetivo();
    if (!o) return;
    if (o->tipo == TPB_CHICHINABO) {
        // The mission counts the collectable and the world disposes of it.
        if (o->datosTipo && g_Mundo) {
            if (g_Mundo->mision) g_Mundo->mision->MarcaChichinabo(o->datosTipo->palabras[0]);
            g_Mundo->AddBichoABorrar(o);
        }
        // A collectable ends here and never reaches Coger or the backpack.
        return;
    }
    Coger(o);
}

void AUCoger::AvisaObjetoNuevo(Bicho* o) {
    // Never in a network game.
    if (DespachadorOrdenes::s_EnRed && DespachadorOrdenes::s_EnRed()) return;
    o->MuestraManualTipo(false);
}

void AUCoger::Coger(Bicho* o) {
    // Every caller has just asked the pick test.
    if (g_Mundo && g_Mundo->mision) g_Mundo->mision->OnInteraccion(o, bicho);
    // Tested before the contents, so a unit without a backpack can still put on a costume.
    if (EsTrajePropio(o, compor)) {
        AvisaObjetoNuevo(o);
        o->SetVisible(false);
        compor->SetTraje(o);
        return;
    }
    // Without contents the unit can take only a backpack, which creates them.
    if (!bicho->contenido) {
        if (o->tipo == kTipoMochila) CogeMochila(o);
        return;
    }
    AvisaObjetoNuevo(o);
    if ((o->tipo == TPB_MINA || o->tipo == TPB_MINACONTRACARRO) && (PalabraDatos(o, 0) & 0x4))
        o->NotifyEvento(kEventoMinaCogida, 0);
    if (EsObjetoApilable(o)) {
        if (Bicho* igual = bicho->FindContenidoIgual(o)) return CogeApilable(o, igual);
    }
    if (o->tipo == kTipoCajaGranadas) {
        o->TransfiereContenidos(bicho);
        // What did not fit stays in the box, and the box stays in the world; only an emptied one
        // disappears.
        if (o->GetNumContenidos() == 0) {
            o->SetVisible(false);
            QuitaDelMundo(o, 1);
        }
        return;
    }
    // PuedeCoger also accepts objects on other grounds, such as an equal one being held, so room
    // for this one is checked here.
    if (!bicho->CanCoger(o)) return;
    compor->AvisaObjeto(o);
    // A result other than 0 means the object was not added, and it must not be registered with the
    // unit's behaviour.
    if (bicho->AddContenido(o)) return;
    compor->AddObjeto(o);
    if (o->tipo == kTipoBombaActiva && GetIndiceComando(bicho) == kIndiceArtificiero) SueltaNumeroBomba(o);
}

void AUCoger::CogeMochila(Bicho* mochila) {
    if (!CreaMochila(bicho)) return;
    mochila->TransfiereContenidos(bicho);
    if (mochila->GetNumContenidos() == 0) {
        QuitaDelMundo(mochila, kListasTodasCoger);
        mochila->SetVisible(false);
    }
}

void AUCoger::CogeApilable(Bicho* o, Bicho* igual) {
    if (!PuedeJuntarObjetos(igual, o)) return;
    compor->AvisaObjeto(o);
    Bicho* resto = bicho->JuntaContenido(o);
    if (!resto) return;
    // The object returned is the one to dispose of. If it is the new one, the held stack has
    // absorbed it; otherwise the held one goes and the new one takes its place, so the old is
    // dropped before the new is added.
    if (resto == o) {
        o->SetVisible(false);
        QuitaDelMundo(o, kListasTodasCoger);
    } else {
        bicho->DropContenidoOculto(resto);
        QuitaDelMundo(resto, kListasTodasCoger);
        if (bicho->AddContenido(o) == 0) compor->AddObjeto(o);
    }
    if (resto->compor) resto->compor->Desactiva();
    if (g_Mundo) g_Mundo->AddBichoABorrar(resto);
}

// Closes the gap a bomb leaves in the numbering. With bombs 1, 2 and 3, taking back 2 sets its
// number to 0, turns 3 into 2 and leaves 1 alone. Bombs outside the trap list change nothing, and
// those with bit 0x1 or carried by this unit are not renumbered.
void AUCoger::SueltaNumeroBomba(Bicho* bomba) {
    bool puesta = false;
    for (NodoLista* n = compor->objetosTrampa.GetPrimerNodo(); n; n = compor->objetosTrampa.GetSiguiente(n))
        puesta = puesta || ListaEnlazada<Bicho*>::GetElemento(n) == bomba;
    if (!puesta || !bomba->datosTipo) return;
    int32_t* palabras = bomba->datosTipo->palabras;
    const int32_t numero = palabras[1];
    palabras[1] = 0;
    palabras[0] &= ~0x8;
    // Zero means the bomb had no number, so there is no gap to close.
    if (numero <= 0) return;
    for (NodoLista* n = compor->objetosTrampa.GetPrimerNodo(); n; n = compor->objetosTrampa.GetSiguiente(n)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (!b || b == bomba || !b->datosTipo || b->contenedor == bicho) continue;
        int32_t* p = b->datosTipo->palabras;
        if (!(p[0] & 0x1) && p[1] > numero) p[1]--;
    }
}

void AUCoger::Terminar(int32_t) {
    if (bicho) bicho->SetMotorFlag(1);
    if (compor) {
        compor->StopMovimiento();
        compor->StopAnim();
    }
    animEmpezada = 0;
    // Kept because the state is cleared before the taking below, which depends on it: a pick cut
    // short while walking, turning or stopping takes nothing.
    const int32_t era = estado;
    estado = REPOSO;
    Bicho* o = GetObjetivo();
    if (!hecho && o && bicho && compor && (era == COGIENDO || era == ESPERA_RECOGIDA) && PuedeCoger()) {
        // An interrupted pick still takes the object, its pose set on the model.
        if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(GetAnimInterrumpida());
        // The taking up was cut short before its message came, so the ladder is told; the hook
        // likewise below.
        if (EsEscalaRecogible(o) && !escalaRecogida) o->NotifyEvento(kEventoEscalaNoRecogida, 0);
        if (o->tipo == TPB_GANCHO && !ganchoRecogido) o->NotifyEvento(kEventoGanchoNoRecogido, 0);
        Toma();
    }
    // Only now, because Toma reads the target.
    SetObjetivo(nullptr);
    hecho = escalaRecogida = ganchoRecogido = 0;
    contador = 0;
    if (compor) compor->SetAccionEnCurso(0);
}

void AUCoger::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    e.p.flagsModos |= 0x8;
    e.p.mascaraObjetos |= mascaraCoger;
}

int AUCoger::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    uint8_t relleno[3] = {};
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, contador);
    s->SerializaUint8(grabar, animEmpezada);
    s->Serializa(grabar, relleno, 3);
    s->SerializaUint32(grabar, mascaraCoger);
    s->SerializaUint8(grabar, escalaRecogida);
    s->SerializaUint8(grabar, ganchoRecogido);
    s->SerializaUint8(grabar, hecho);
    Bicho* b = grabar ? GetObjetivo() : nullptr;
    // The target is read only if the fields before it were good. A failed save leaves the running
    // action untouched; only a failed load releases it.
    if (s->HayError() || estado < REPOSO || estado > ESPERA_RECOGIDA || SerializaRefBichoExistente(grabar, b, s)) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    if (!grabar) SetObjetivo(b);
    return 0;
}
