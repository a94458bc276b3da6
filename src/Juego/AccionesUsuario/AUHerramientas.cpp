// Wire cutters, blowtorch and repair.
#include "Juego/AccionesUsuario/AUHerramientas.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/ComporVallaElectrificable.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Sonido/GestorDatosSonido.h"

namespace {

// Carries out three tool jobs on a single target, which each action holds through SetVictima and
// GetVictima. OnEvento takes the order and starts the walk, and Update moves the job on as the
// movement and the animation report progress. The cutters and the blowtorch turn, animate and
// apply their effect at an event point, or in Terminar if they are stopped while working before it
// was applied. The repair has no work animation and just plays a sound at the target. Terminar
// undoes the marks set at the start and then calls Limpia, which forgets the target.
constexpr int32_t kAproxHerramienta = 2;
constexpr int32_t kSonidoReparar = ClaveSonido("REPA");
constexpr uint32_t kMedioGiroSoplete = 0x80000000u;

bool HerramientaEnTierra(const Bicho* b) { return b && b->tipoMotor == AccionCuerpoACuerpo::kEstadoAgachado; }

// Reads the logical state, whereas HerramientaEnTierra reads the motor type. A missing character
// or logical state counts as standing.
bool UnidadDePie(const Bicho* b) { return !b || !b->estadoLogico || b->estadoLogico->actual == EL_NORMAL; }

// A missing target counts as out of service, so callers need no separate null test.
bool FueraDeServicio(const Bicho* b) { return !b || (b->flagsEstado & 0x01); }

int32_t AnimHerramienta(const char* nombre, const char* enTierra, const Bicho* b) {
    return FindIdAnimacion(HerramientaEnTierra(b) ? enTierra : nombre);
}

// The two approach positions a fence lists; false for anything else.
bool PosicionesValla(const Bicho* b, PosMundo (&p)[2]) {
    // The type tag picks the branch and the cast confirms the data. When either does not match, p
    // is left as it was and the result is false.
    if (!b || !b->datosTipo) return false;
    if (b->tipo == TPB_ALAMBRADA)
        if (const auto* d = dynamic_cast<const DatosAlambrada*>(b->datosTipo)) {
            p[0] = d->posA, p[1] = d->posB;
            return true;
        }
    if (b->tipo == TPB_VALLA_ELECTRIFICABLE)
        if (const auto* d = dynamic_cast<const DatosVallaElectrificable*>(b->datosTipo)) {
            p[0] = d->PuntoAccesoA, p[1] = d->PuntoAccesoB;
            return true;
        }
    return false;
}

// At the animation's named or default event point; without the animation or its point, once it
// is over.
bool EnPuntoTrabajo(const ComporUsuario* c, const Bicho* b, int32_t anim, const char* evento) {
    const ReproductorAnim* r = c ? c->GetReproductorAnim() : nullptr;
    const bool acabada = !c || c->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO;
    // With no animation to wait for, the work is due at once, on the first tick of the working
    // state.
    if (!b || !b->HasAnimacion(anim) || !r) return true;
    if (evento ? r->HasEvento(anim, evento) : r->HasPuntoEvento(anim)) return r->IsEnEvento(anim, evento);
    // The animation exists but has no such point, so the work waits until it stops playing.
    return acabada;
}

} // namespace

// The wire cutters.

void AUUsarTenazas::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
    cortado = 0;
}

int32_t AUUsarTenazas::GetAnim() const { return AnimHerramienta("USAR_CIZALLAS", "USAR_CIZALLAS_EN_TIERRA", bicho); }

bool AUUsarTenazas::EsTimon() const {
    const Bicho* o = GetVictima();
    return o && o->tipo == kTipoTimon;
}

bool AUUsarTenazas::OnEvento(const Orden& o) {
    if (o.tipo == kOrdenCortar) {
        Empieza(o);
        return true;
    }
    if (o.tipo != kOrdenDejaDeIr) return false;
    // A standing walker stops first and PARANDO waits for the movement to settle. In any other
    // state or posture the action ends now, which completes a cut already under way.
    if (estado == ANDANDO && UnidadDePie(bicho) && compor) {
        compor->AbortaMovimiento();
        estado = PARANDO;
    } else {
        Terminar(TERMINA_PROPIA);
    }
    return true;
}

void AUUsarTenazas::Empieza(const Orden& o) {
    Bicho* objetivo = o.GetRef<Bicho>(0);
    // A new order may redirect a walk but not a turn, a cut or a halt. OnEvento still reports the
    // order as handled when it is dropped here.
    if (!objetivo || !bicho || !compor || (estado != REPOSO && estado != ANDANDO)) return;
    compor->SetAccionEnCurso(1);
    const bool corre = o.valor == 1;
    SetVictima(objetivo);
    // Marks the cutters in the character's contents; Terminar calls it again with 0, also when the
    // order is rejected below.
    FindContenidoMarca(bicho, TPB_TENAZAS, 1);
    PosMundo lados[2];
    // A fence is approached at the better of its two listed sides. If neither can be walked to,
    // the code falls through to the rejection, since a fence is not a helm.
    if (PosicionesValla(objetivo, lados) && compor->IrAMejorPos(lados, 2, corre, compor->TestGestorPostura()) == 0) {
        MarcaOrdenAceptada(bicho, 2);
        estado = ANDANDO;
        return;
    }
    if (objetivo->tipo == kTipoTimon) {
        compor->IrABicho(objetivo, corre, 0, kAproxHerramienta);
        MarcaOrdenAceptada(bicho, 2);
        estado = ANDANDO;
        return;
    }
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

void AUUsarTenazas::Corta() {
    Bicho* o = GetVictima();
    if (!o) return;
    o->NotifyEvento(kEventoCorte, reinterpret_cast<intptr_t>(bicho));
    // The mission event is raised for fences and not for the helm, which would otherwise raise it
    // on every tick of the work.
    if (!EsTimon() && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(int32_t(CodigoEvento("FACT")));
    cortado = 1;
}

int AUUsarTenazas::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    const bool hecho = mov == GestorMovimiento::HECHO, fallido = mov == GestorMovimiento::FALLIDO;
    switch (estado) {
        case ANDANDO:
            // The target can vanish during the walk, so it is tested before it is used for the
            // turn.
            if (!GetVictima() || fallido) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                estado = GIRANDO;
                GirarHaciaPosDe(GetVictima());
            }
            break;
        case GIRANDO:
            if (fallido) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                estado = CORTANDO;
                AvisaYAnimaCorte();
            }
            break;
        case CORTANDO: {
            if (!GetVictima()) {
                Terminar(TERMINA_PROPIA);
                break;
            }
            const int32_t anim = GetAnim();
            // The helm is worked on every tick; a fence is cut once.
            if (EsTimon() || (!cortado && EnPuntoTrabajo(compor, bicho, anim, "CORTA_ALAMBRADA"))) Corta();
            // A character without the animation cuts and finishes in the same tick: EnPuntoTrabajo
            // is true at once, Corta runs, and this test then ends the action.
            if (!bicho->HasAnimacion(anim) || compor->GetEstadoAnim() == ReproductorAnim::TERMINADA) {
                MarcaObjetivo(bicho, 4);
                compor->StopAnim();
                // If no tick landed on the event point, cortado is still 0 and Terminar makes the
                // cut.
                Terminar(TERMINA_PROPIA);
            }
            break;
        }
        case PARANDO:
            if (hecho || fallido) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUUsarTenazas::AvisaYAnimaCorte() {
    compor->StartAnim(GetAnim());
    // The target may have gone during the turn. The animation then starts anyway, and the CORTANDO
    // step ends the action on the next tick without cutting.
    if (Bicho* o = GetVictima()) o->NotifyEvento(kEventoEmpiezaCorte, reinterpret_cast<intptr_t>(bicho));
}

bool AUUsarTenazas::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != 5) return AccionUsuario::OnMensaje(codigo, parametro);
    const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
    // A discharge impact ends the job with TERMINA_MUERTE, the reason for which Terminar skips the
    // pending cut. It also skips StopAnim, hence the call here. The message still goes on to the
    // base class.
    if (m && m->plantilla && m->plantilla->datos.tipo == kImpactoDescarga) {
        if (compor) compor->StopAnim();
        Terminar(TERMINA_MUERTE);
    }
    AccionUsuario::OnMensaje(codigo, parametro);
    return true;
}

void AUUsarTenazas::Terminar(int32_t razon) {
    if (razon != TERMINA_MUERTE && compor) {
        compor->StopAnim();
        // Cutting short a job in CORTANDO still delivers its cut, once. This has to precede
        // Limpia, which drops the target that Corta notifies.
        if (!cortado && estado == CORTANDO && GetVictima()) {
            if (bicho) bicho->SetAnimacionBase(GetAnim());
            Corta();
        }
    }
    if (bicho) FindContenidoMarca(bicho, TPB_TENAZAS, 0);
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    Limpia();
}

void AUUsarTenazas::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (bicho && bicho->HasContenidoTipo(TPB_TENAZAS)) e.p.flagsObjetos |= 0x100000;
    e.p.flagsAcciones |= 0x10000000;
    // Bits are added with OR so that those already set in the shared state survive; this one is
    // set while cutting.
    if (estado == CORTANDO) e.SetPalabra(20, e.GetPalabra(20) | 0x20000000u);
}

int AUUsarTenazas::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        const int fallo = SerializaVictima(grabar, s);
        s->SerializaUint8(grabar, cortado);
        // The checks do not look at grabar, so a value out of range is reported on saving as well
        // as on loading.
        return fallo || estado < REPOSO || estado > PARANDO || cortado > 1;
    });
}

// The blowtorch.

void AUUsarSoplete::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
    hecho = dispara = 0;
}

int32_t AUUsarSoplete::GetAnim() const {
    // Depends on dispara and on the present posture, so dispara has to keep its value until the
    // work is over.
    return dispara ? AnimHerramienta("DISPARAR_SOPLETE", "DISPARAR_SOPLETE_EN_TIERRA", bicho)
                   : AnimHerramienta("USAR_SOPLETE", "USAR_SOPLETE_EN_TIERRA", bicho);
}

bool AUUsarSoplete::OnEvento(const Orden& o) {
    if (o.tipo == kOrdenUsar || o.tipo == kOrdenDisparar) {
        Empieza(o, o.tipo == kOrdenDisparar);
        return true;
    }
    if (o.tipo != kOrdenDejaDeIr) return false;
    if (estado == ANDANDO && UnidadDePie(bicho) && compor) {
        compor->AbortaMovimiento();
        estado = PARANDO;
    } else {
        Terminar(TERMINA_PROPIA);
    }
    return true;
}

void AUUsarSoplete::Empieza(const Orden& o, bool fuego) {
    Bicho* objetivo = o.GetRef<Bicho>(0);
    if (!objetivo || !bicho || !compor || (estado != REPOSO && estado != ANDANDO)) return;
    // Set after the guard, so an order that is ignored cannot switch a running job between welding
    // and firing.
    dispara = fuego ? 1 : 0;
    compor->SetAccionEnCurso(1);
    SetVictima(objetivo);
    FindContenidoMarca(bicho, TPB_SOPLETE, 1);
    if (compor->IrABicho(objetivo, o.valor == 1, compor->TestGestorPostura(), kAproxHerramienta) == 0) {
        if (!dispara) MarcaOrdenAceptada(bicho, 2);
        estado = ANDANDO;
    } else {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
    }
}

// The same test serves welding and firing. Doors and windows must have the matching flag in their
// data, people must have bit 0x01 of flagsEstado clear, and any other type is refused.
bool AUUsarSoplete::ObjetivoValido() const {
    const Bicho* o = GetVictima();
    if (!o) return false;
    if (o->tipo == TPB_PUERTA) {
        const auto* d = dynamic_cast<const DatosPuerta*>(o->datosTipo);
        return d && d->cerradaSoplete;
    }
    if (o->tipo == TPB_VENTANA) {
        const auto* d = dynamic_cast<const DatosVentana*>(o->datosTipo);
        return d && d->abierta2;
    }
    if (o->tipo == TPB_PATRULLERO || o->tipo == TPB_SOLDADO) return !(o->flagsEstado & 0x01);
    return false;
}

void AUUsarSoplete::Efecto() {
    Bicho* o = GetVictima();
    Bicho* soplete = bicho ? bicho->FindContenidoTipo(TPB_SOPLETE) : nullptr;
    if (!o || !bicho) return;
    if (dispara) {
        EnviaImpactoCuerpo(bicho, o, kImpactoSoplete);
        // palabras[0] of the blowtorch is its charge count, the number AplicaRepresentacion shows.
        // Firing and welding each use up one.
        if (soplete && soplete->datosTipo) soplete->datosTipo->palabras[0]--;
    } else {
        o->NotifyEvento(kEventoSoldar, 0);
        // The door state is read after the weld event, so it includes whatever that event changed.
        // A padlocked door gets a second event.
        if (g_Mundo && (g_Mundo->GetEstadoPuerta(o->GetNombreToken()) & GestorPuertas::CANDADA))
            o->NotifyEvento(kEventoCandado, 0);
        if (soplete && soplete->datosTipo) {
            soplete->datosTipo->palabras[0]--;
            soplete->datosTipo->palabras[1] = 1;
        }
    }
    // Keeps later ticks and Terminar from applying the effect and using a charge again.
    hecho = 1;
}

int AUUsarSoplete::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    const bool llega = mov == GestorMovimiento::HECHO || mov == GestorMovimiento::FALLIDO;
    // Checked on each tick until the work begins, which also guarantees a target for the turn
    // below. Once TRABAJANDO is reached, a target that stops being valid no longer cancels the
    // job.
    if ((estado == ANDANDO || estado == GIRANDO) && !ObjetivoValido()) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    switch (estado) {
        case ANDANDO:
            if (mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (mov == GestorMovimiento::HECHO) {
                if (dispara)
                    GirarHaciaPosDe(GetVictima());
                else
                    compor->Girar(GetVictima()->angulo + kMedioGiroSoplete);
                estado = GIRANDO;
            }
            break;
        case GIRANDO:
            // llega covers failure too, so a turn that fails still leads to the work, unlike with
            // the cutters.
            if (!llega) break;
            compor->StartAnim(GetAnim());
            estado = TRABAJANDO;
            break;
        case TRABAJANDO: {
            const int32_t anim = GetAnim();
            if (!hecho && EnPuntoTrabajo(compor, bicho, anim, nullptr)) Efecto();
            // Any state other than playing ends the job. If the effect has not been applied by
            // then, Terminar applies it.
            if (!bicho->HasAnimacion(anim) || compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) {
                MarcaObjetivo(bicho, 4);
                Terminar(TERMINA_PROPIA);
            }
            break;
        }
        case PARANDO:
            if (llega) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// The reason is ignored, so a job stopped in TRABAJANDO has its effect even on TERMINA_MUERTE.
// Efecto needs both the target and dispara, and so runs before Limpia.
void AUUsarSoplete::Terminar(int32_t) {
    if (compor) compor->StopAnim();
    if (!hecho && estado == TRABAJANDO && GetVictima()) {
        if (bicho) bicho->SetAnimacionBase(GetAnim());
        Efecto();
    }
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    if (bicho) FindContenidoMarca(bicho, TPB_SOPLETE, 0);
    Limpia();
}

void AUUsarSoplete::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    const Bicho* soplete = bicho ? bicho->FindContenidoTipo(TPB_SOPLETE) : nullptr;
    if (!soplete) return;
    e.p.flagsObjetos |= 0x200000;
    e.p.cargasSoplete = soplete->datosTipo ? soplete->datosTipo->palabras[0] : 0;
}

int AUUsarSoplete::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        const int fallo = SerializaVictima(grabar, s);
        s->SerializaUint8(grabar, dispara);
        s->SerializaUint8(grabar, hecho);
        // State 2 is refused on its own, besides the two bounds. dispara is stored before hecho,
        // and that order is part of the saved format.
        return fallo || estado < REPOSO || estado > PARANDO || estado == 2 || dispara > 1 || hecho > 1;
    });
}

// Repair.

void AUReparar::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
}

int AUReparar::Init(NodoMsb* definicion) {
    // The base result is dropped, so Init reports 0 whatever it was.
    AccionCuerpoACuerpo::Init(definicion);
    return 0;
}

int AUReparar::SetBicho(Bicho* b, ComporUsuario* c) {
    // The old target is let go while the action still belongs to its previous character.
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

bool AUReparar::OnEvento(const Orden& o) {
    if (o.tipo == kOrdenReparar) {
        Bicho* objetivo = o.GetRef<Bicho>(0);
        // Returns before anything is changed, so a job already in progress goes on.
        if (!objetivo || !bicho || !compor) return true;
        // There is no state test here: a repair order replaces the target in any state, even while
        // the character is standing up.
        SetVictima(objetivo);
        compor->SetAccionEnCurso(1);
        if (compor->IrABicho(objetivo, o.valor == 1, compor->TestGestorPostura(), kAproxHerramienta) == 0) {
            MarcaOrdenAceptada(bicho, 2);
            estado = ANDANDO;
        } else {
            MarcaOrdenRechazada(bicho, 3);
            Terminar(TERMINA_PROPIA);
        }
    } else if (o.tipo == kOrdenDejaDeIr && estado == ANDANDO) {
        if (!UnidadDePie(bicho)) {
            Terminar(TERMINA_PROPIA);
        } else {
            estado = PARANDO;
            if (compor) compor->AbortaMovimiento();
        }
    }
    return true;
}

// Changes nothing in the target: the whole effect is a sound at its position, credited to the
// character's name.
void AUReparar::Repara() {
    const Bicho* o = GetVictima();
    if (!o || !bicho) return;
    PlaySonidoEnPos(kSonidoReparar, Vec3{o->pos[0], o->pos[1], o->pos[2]}, o->escenario, bicho->GetNombreToken(),
                    kVolumenReparar);
}

int AUReparar::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (FueraDeServicio(GetVictima()) || mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (mov == GestorMovimiento::HECHO) {
                // A character that is down has to stand up first, and the sound waits for
                // LEVANTANDOSE. One already up finishes in this tick.
                if (HerramientaEnTierra(bicho)) {
                    compor->CambiarPostura(EL_NORMAL, nullptr);
                    estado = LEVANTANDOSE;
                } else {
                    Repara();
                    Terminar(TERMINA_PROPIA);
                }
            }
            break;
        case LEVANTANDOSE:
            if (mov != GestorMovimiento::HECHO) break;
            // Standing up takes time, so the target is tested again; one that has gone out of
            // service meanwhile turns the order into a rejected one.
            if (FueraDeServicio(GetVictima())) {
                MarcaOrdenRechazada(bicho, 3);
            } else {
                MarcaObjetivo(bicho, 4);
                Repara();
            }
            Terminar(TERMINA_PROPIA);
            break;
        case PARANDO:
            if (mov == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// Nothing is owed when a repair is cut short, so unlike the other two tools this applies no late
// effect.
void AUReparar::Terminar(int32_t) {
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    Limpia();
}

int AUReparar::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        const int fallo = SerializaVictima(grabar, s);
        // REPOSO is the highest state value here and ANDANDO the lowest, the reverse of the bounds
        // used by the other two actions.
        return fallo || estado < ANDANDO || estado > REPOSO;
    });
}
