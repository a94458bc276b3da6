// The knife attack: approach, neck or side stab, the blow and letting the victim go.
#include "Juego/AccionesUsuario/AUAcuchillar.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Sonido/GestorDatosSonido.h"
#include "utils/StreamGrabacion.h"

namespace {

// Runs a knife attack as a state machine, from the order to the release of the victim.
// IniciaAtaque takes the victim and Aproxima starts the walk; Update then picks a second, closer
// approach and ends it in IniciaCuello or IniciaCostado. The neck blow is dealt as its animation
// starts, while the side blow waits for a frame of its animation. golpeDado records that the blow
// has been dealt, so the paths that cut an attack short do not strike twice. Terminar frees the
// victim and returns the action to idle.
constexpr int32_t kSonidoCuchillo = ClaveSonido("CUCH");
constexpr int32_t kOrdenAcuchillar = 19;
constexpr uint32_t kVisEnSueloCuchillo = 0x8000000;
constexpr uint32_t kPersonajeEnSuelo = 0x2;

int32_t PosturaCuchillo(const Bicho* b) { return b && b->estadoLogico ? b->estadoLogico->actual : EL_NORMAL; }

bool FueraDeAccion(const Bicho* b) { return b->flagsEstado & (0x01 | 0x20); }

} // namespace

int32_t AUAcuchillar::IdAnim(int32_t cual) {
    // The names are looked up once, on the first call. An index outside 0 to 4 gives -1, the value
    // animacion holds when there is no animation.
    static const int32_t ids[5] = {FindIdAnimacion("CUCHILLO_CUELLO"), FindIdAnimacion("CUCHILLO_COSTADO"),
                                   FindIdAnimacion("CUCHILLO_ENEMIGO_EN_TIERRA"), FindIdAnimacion("CUCHILLO_EN_TIERRA"),
                                   FindIdAnimacion("CUCH_EN_TIERRA_A_EN_TIERRA")};
    return cual >= 0 && cual < 5 ? ids[cual] : -1;
}

AUAcuchillar::~AUAcuchillar() {
    if (cargada) ReleaseB();
}

void AUAcuchillar::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
    correr = reservado = 0;
    frameGolpe = 0;
    golpeDado = 0;
    animacion = -1;
}

int AUAcuchillar::Init(NodoMsb* definicion) {
    Limpia();
    const int r = AccionUsuario::Init(definicion);
    if (r == 0) PrecargaSonido(kSonidoCuchillo);
    return r;
}

bool AUAcuchillar::VictimaEnSuelo(const Bicho* v) {
    if (!v) return false;
    // These flags outrank the posture, and the motor type is consulted only for an entity without
    // a logical state. Crouching counts as being on the ground.
    if ((v->flagsVisibilidad & (kVisAturdido | kVisEnSueloCuchillo)) || (v->flagsPersonaje & kPersonajeEnSuelo))
        return true;
    if (v->estadoLogico) return v->estadoLogico->actual == EL_TUMBADO || v->estadoLogico->actual == EL_AGACHADO;
    return v->tipoMotor == 11 || v->tipoMotor == 17;
}

bool AUAcuchillar::PuedeCuello() const {
    const Bicho* v = GetVictima();
    if (!v || !bicho || bicho->tipoMotor == kEstadoAgachado || v->dentroDe) return false;
    const float dz = v->pos[2] - bicho->pos[2];
    // The bounds are exclusive, and the negated form also rejects a height difference that is not
    // a number.
    if (!(dz > -kMaxAlturaCuello && dz < kMaxAlturaCuello)) return false;
    const uint32_t d = AnguloBinario(v->pos[0] - bicho->pos[0], v->pos[1] - bicho->pos[1]);
    // A small difference means that the victim faces the way the attacker looks at it, so the
    // attacker is behind. The unsigned subtraction wraps, which keeps headings around zero close:
    // 0x10000000 minus 0xF0000000 gives 0x20000000.
    const int32_t diferencia = int32_t(v->angulo - d);
    // The most negative value has no positive counterpart, so an exactly opposite heading is taken
    // as 0x7fffffff instead of overflowing.
    const uint32_t absoluta =
        diferencia == INT32_MIN ? 0x7fffffffu : uint32_t(diferencia < 0 ? -diferencia : diferencia);
    return absoluta < kMaxAnguloCuello;
}

bool AUAcuchillar::OnEvento(const Orden& o) {
    if (o.tipo == kOrdenAcuchillar) {
        IniciaAtaque(o);
        return true;
    }
    if (o.tipo != kOrdenDejaDeIr) return false;
    // The range relies on the numeric order of the approach states. During a blow the stop order
    // is taken but has no effect.
    if (estado >= APROXIMANDO && estado <= APROX_CUELLO) {
        if (PosturaCuchillo(bicho) != EL_NORMAL) {
            Terminar(TERMINA_PROPIA);
        } else {
            estado = PARANDO;
            if (compor) compor->AbortaMovimiento();
        }
    }
    return true;
}

void AUAcuchillar::IniciaAtaque(const Orden& o) {
    if (!bicho || !compor) return;
    // A blow in progress is settled while its victim is still set; the lines below forget that
    // victim and clear golpeDado for the new one.
    if (estado == COSTADO || estado == CUELLO) CierraGolpe();
    SueltaVictima();
    SetVictima(nullptr);
    golpeDado = 0;
    animacion = -1;
    Bicho* v = o.GetRef<Bicho>(0);
    if (!v || v == bicho || !AdmiteCuerpoACuerpo(v)) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    SetVictima(v);
    if (bicho->motor) bicho->motor->SetPareja(v);
    // The victim is told before any approach has been found, so it hears of the attack even when
    // the walk is then refused.
    v->NotifyEvento(kEventoAtacado, reinterpret_cast<intptr_t>(bicho));
    FindContenidoMarca(bicho, TPB_CUCHILLO, 1);
    Aproxima(o.valor == 1);
}

void AUAcuchillar::Aproxima(bool corriendo) {
    const int32_t postura = compor->TestGestorPostura();
    const Bicho* v = GetVictima();
    // The close approach behind the neck first, the ordinary one when that is not to be had.
    bool tomada = false;
    if (bicho->tipoMotor != kEstadoAgachado && v && !v->dentroDe)
        tomada = IrAVictima(corriendo, postura, kAproxCuello) == 0;
    // IrAVictima answers 0 on success, so the order is refused only when neither approach can be
    // had.
    if (!tomada && IrAVictima(corriendo, postura, kAproxNormal) != 0) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    estado = APROXIMANDO;
    correr = corriendo ? 1 : 0;
    compor->SetAccionEnCurso(1);
    MarcaOrdenAceptada(bicho, 2);
}

int AUAcuchillar::Update() {
    LimpiaMarca();
    if (estado == REPOSO) return 0;
    Bicho* v = GetVictima();
    // A victim out of action ends the approach but not a blow under way, whose animation plays on.
    // Losing the knife ends the attack in any state.
    if (!v || !bicho || !compor || (FueraDeAccion(v) && estado != COSTADO && estado != CUELLO) ||
        !bicho->HasContenidoTipo(TPB_CUCHILLO)) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    const int32_t mov = compor->GetEstadoMovimiento();
    const bool hecho = mov == GestorMovimiento::HECHO, fallido = mov == GestorMovimiento::FALLIDO;
    const bool animando = compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO;
    switch (estado) {
        case APROXIMANDO:
            if (fallido) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                // The choice is made again on arrival, since the victim may have turned or moved
                // during the walk.
                if (PuedeCuello() && IrAVictima(correr, compor->TestGestorPostura(), kAproxCuello) == 0) {
                    estado = APROX_CUELLO;
                } else {
                    estado = APROX_COSTADO;
                    IrAVictima(correr, compor->TestGestorPostura(), kAproxNormal);
                }
            }
            break;
        case APROX_COSTADO:
            if (fallido) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                IniciaCostado();
            }
            break;
        case APROX_CUELLO:
            if (fallido) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                const int32_t pv = PosturaCuchillo(v);
                // The neck stab needs both of them upright. If either has gone down during the
                // last approach, the side stab takes over and picks an animation to suit.
                const bool victimaDePie =
                    pv == EL_NORMAL || pv == EL_VENTANA_LATERAL || pv == EL_PARAPETADO_DE_PIE || pv == EL_MEDIA_ALTURA;
                if (PosturaCuchillo(bicho) == EL_NORMAL && victimaDePie)
                    IniciaCuello();
                else
                    IniciaCostado();
            }
            break;
        case COSTADO:
            if (!animando) {
                // golpeDado keeps the blow from being dealt again if the frame test holds on more
                // than one tick.
                Terminar(TERMINA_PROPIA);
            } else if (!golpeDado && compor->GetReproductorAnim() &&
                       compor->GetReproductorAnim()->IsEnFrame(animacion, frameGolpe)) {
                Golpea(kPlantillaCostado, true);
            }
            break;
        case CUELLO:
            // The blow was dealt in IniciaCuello, so only the end of the animation is awaited.
            if (!animando) Terminar(TERMINA_PROPIA);
            break;
        case PARANDO:
            if (mov != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUAcuchillar::IniciaCostado() {
    Bicho* v = GetVictima();
    SetContacto(0);
    compor->GirarHaciaPos(PosMundo{v->pos[0], v->pos[1], v->pos[2], v->poligono});
    const int32_t p = PosturaCuchillo(bicho);
    const bool atacanteEnSuelo = p == EL_TUMBADO || p == EL_AGACHADO || p > 9;
    const bool victimaEnSuelo = VictimaEnSuelo(v);
    // Each side's posture counts: a crouched attacker and a standing victim give ANIM_EN_TIERRA, a
    // standing attacker and a lying victim ANIM_ENEMIGO_EN_TIERRA.
    const int32_t anim = atacanteEnSuelo ? IdAnim(victimaEnSuelo ? ANIM_TIERRA_A_TIERRA : ANIM_EN_TIERRA)
                                         : IdAnim(victimaEnSuelo ? ANIM_ENEMIGO_EN_TIERRA : ANIM_COSTADO);
    compor->StartAnim(anim);
    animacion = anim;
    golpeDado = 0;
    frameGolpe = 0;
    const bool conEventos = bicho->HasAnimacionParam(anim);
    // The blow falls four frames ahead of the animation's point: a point at frame 20 gives 16.
    if (conEventos) frameGolpe = bicho->FindPuntoAnimacion(anim, nullptr) - 4;
    v->NotifyEvento(kEventoParate, 0);
    estado = COSTADO;
    // Without animation data there is no frame to wait for, so the blow is dealt at once.
    if (!conEventos) Golpea(kPlantillaCostado, true);
}

void AUAcuchillar::IniciaCuello() {
    Bicho* v = GetVictima();
    SetContacto(0);
    ReproductorAnim* r = compor->GetReproductorAnim();
    EnlazaAnim(v);
    animacion = IdAnim(ANIM_CUELLO);
    // The attacker turns relative to the victim's heading, offset by the animation's own value, or
    // by nothing when there is no player.
    compor->Girar((r ? r->GetValorAnim(animacion) : 0) + v->angulo);
    compor->StartAnim(animacion);
    Golpea(kPlantillaCuello, false);
    // Holds the animation's length here rather than a blow frame; Update does not read it in this
    // state, but it is saved.
    frameGolpe = r ? r->GetNumFrames(animacion) : 0;
    estado = CUELLO;
}

void SuenaCuchillo(const float (&pos)[3], int32_t escenario, const Bicho* atacante) {
    if (!atacante) return;
    PlaySonidoEnPos(kSonidoCuchillo, Vec3{pos[0], pos[1], pos[2]}, escenario, atacante->GetNombreToken(),
                    AUAcuchillar::kVolumenGolpe);
}

void AUAcuchillar::Golpea(int32_t plantilla, bool sonido) {
    Bicho* v = GetVictima();
    if (!v || !bicho) return;
    if (sonido) SuenaCuchillo(bicho->pos, bicho->escenario, bicho);
    // Set before the impact goes out, so anything that leads back into this action meanwhile finds
    // the blow already dealt.
    golpeDado = 1;
    EnviaImpacto(plantilla);
}

void AUAcuchillar::CierraGolpe() {
    if (!compor) return;
    if (estado == CUELLO) EnlazaAnim(nullptr);
    compor->StopAnim();
    // Matters for a side stab cut off before its frame; a neck stab has set golpeDado from the
    // start.
    if (!golpeDado && GetVictima()) Golpea(kPlantillaCostado, true);
    if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(animacion);
}

void AUAcuchillar::Terminar(int32_t razon) {
    SueltaVictima();
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
        EnlazaAnim(nullptr);
        // A teleport or the action's own end stops the animation without striking, while a new
        // order completes a pending blow. Other reasons leave the animation alone.
        if (razon == TERMINA_TELEPORTE || razon == TERMINA_PROPIA) {
            compor->StopAnim();
        } else if (razon == TERMINA_ORDEN || razon == TERMINA_ORDEN_ALT) {
            compor->StopAnim();
            if (estado == COSTADO || estado == CUELLO) {
                // A new order before the blow frame still kills.
                if (!golpeDado && GetVictima()) Golpea(kPlantillaCostado, true);
                if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(animacion);
            }
        }
    }
    if (bicho) FindContenidoMarca(bicho, TPB_CUCHILLO, 0);
    // Cleared only now, because the blow above still needs the victim.
    SetVictima(nullptr);
    estado = REPOSO;
    golpeDado = 0;
    animacion = -1;
}

void AUAcuchillar::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // The word is read and written back with one bit added, which keeps what other actions have
    // set in it.
    if (bicho && bicho->HasContenidoTipo(TPB_CUCHILLO)) e.SetPalabra(11, e.GetPalabra(11) | 0x80);
}

int AUAcuchillar::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // The result is kept and judged after the last field, together with the stream error and the
    // state range.
    const int fallo = SerializaVictima(grabar, s);
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, correr);
    s->SerializaUint8(grabar, reservado);
    // Two filler bytes complete a group of four with the two flags before them, as three do after
    // golpeDado. They are written as zero and ignored on load, but must stay for the layout to
    // match.
    s->Serializa(grabar, relleno, 2);
    s->SerializaInt32(grabar, frameGolpe);
    s->SerializaUint8(grabar, golpeDado);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, animacion);
    if (fallo || s->HayError() || estado < REPOSO || estado > PARANDO) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    return 0;
}
