// The neck break: behind the victim, its heading, the same posture, the close approach, the break.
#include "Juego/AccionesUsuario/AURomperCuello.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// Runs the attack as a state machine: order 191 picks the victim and starts the walk, and Update
// enters the next state once the movement started by the previous one is done. Acercate and Rompe
// are the last two steps before the animation plays out. The flags sujetando and animEnlazada
// record what has been done to the victim, and Terminar uses them to undo it however the action
// ends.
constexpr int32_t kOrdenRomperCuello = 191;
constexpr int32_t kAproxCercaCuello = 5;
// Bit 0x04 of flagsEstado: an enemy saw the character during the last tick.
constexpr uint32_t kVistoRomperCuello = 0x04;

} // namespace

// The ids are looked up by name on the first call and kept; an index other than 0 or 1 gives -1.
int32_t AURomperCuello::IdAnim(int32_t cual) {
    static const int32_t ids[2] = {FindIdAnimacion("ROMPER_CUELLO"), FindIdAnimacion("ROMPER_CUELLO_EN_TIERRA")};
    return cual >= 0 && cual < 2 ? ids[cual] : -1;
}

void AURomperCuello::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
    sujetando = animEnlazada = 0;
}

bool AURomperCuello::PuedeSeguir() const {
    return VictimaValida(GetVictima()) && bicho && !(bicho->flagsEstado & kVistoRomperCuello);
}

bool AURomperCuello::OnEvento(const Orden& o) {
    if (o.tipo == kOrdenRomperCuello) {
        Inicia(o);
        return true;
    }
    if (o.tipo != kOrdenDejaDeIr) return false;
    // A missing logical state counts as standing. Only a standing character still on its first
    // walk goes through PARANDO, where Update waits for the aborted movement; any other case ends
    // at once.
    const bool dePie = !bicho || !bicho->estadoLogico || bicho->estadoLogico->actual == EL_NORMAL;
    if (estado == ANDANDO && dePie && compor) {
        compor->AbortaMovimiento();
        estado = PARANDO;
    } else {
        Terminar(TERMINA_PROPIA);
    }
    return true;
}

void AURomperCuello::Inicia(const Orden& o) {
    if (!bicho || !compor) return;
    // The order can arrive with a victim already held, so the old hold and animation link go
    // before SetVictima replaces that victim.
    if (sujetando) SueltaVictima();
    sujetando = 0;
    if (animEnlazada) EnlazaAnim(nullptr);
    animEnlazada = 0;
    SetVictima(o.GetRef<Bicho>(0));
    Bicho* v = GetVictima();
    if (v == bicho || !PuedeSeguir()) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // One turn spans the whole 32-bit range, so the signed angle times pi / 2^31 gives radians. An
    // angle of 0x40000000 becomes pi/2, and the target is then the victim's x and its y minus 30.
    const double h = double(int32_t(v->angulo)) * 3.14159265358979323846 / 2147483648.0;
    const float x = v->pos[0] - kDistanciaDetras * float(std::cos(h));
    const float y = v->pos[1] - kDistanciaDetras * float(std::sin(h));
    if (compor->IrAPosB(x, y, v->pos[2], v->poligono, o.valor == 1, compor->TestGestorPostura()) != 0) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // Done only after the walk was accepted, so a refused walk leaves Terminar nothing to release.
    SujetaVictima();
    sujetando = 1;
    compor->SetAccionEnCurso(1);
    estado = ANDANDO;
}

void AURomperCuello::Acercate() {
    if (!PuedeSeguir() || IrAVictima(false, compor->TestGestorPostura(), kAproxCercaCuello) != 0) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    estado = ACERCANDOSE;
}

void AURomperCuello::Rompe() {
    Bicho* v = GetVictima();
    EnlazaAnim(v);
    animEnlazada = 1;
    ReproductorAnim* r = compor->GetReproductorAnim();
    // The victim's angle is added to the clip's value and wraps at a full turn: 0x20000000 +
    // 0xF0000000 gives 0x10000000. Without an animation player the offset is 0.
    compor->Girar(uint32_t(r ? r->GetValorAnim(IdAnim(ANIM_DE_PIE)) : 0) + v->angulo);
    compor->StartAnim(IdAnim(bicho->tipoMotor == kEstadoAgachado ? ANIM_EN_TIERRA : ANIM_DE_PIE));
    EnviaImpacto(kPlantillaCuello);
    estado = ROMPIENDO;
}

int AURomperCuello::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    // Read once before the switch, so a movement started in this tick is judged on the next one
    // and the finished walk is not taken for a finished turn.
    const int32_t mov = EstadoMovimiento();
    const bool hecho = mov == GestorMovimiento::HECHO, fallido = mov == GestorMovimiento::FALLIDO;
    Bicho* v = GetVictima();
    // The cases for these states read v without a null check and rely on this test. ROMPIENDO
    // makes its own, and PARANDO no longer needs the victim.
    if (estado >= ANDANDO && estado <= ACERCANDOSE && (fallido || !PuedeSeguir())) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    switch (estado) {
        case ANDANDO:
            if (hecho) {
                compor->Girar(v->angulo);
                estado = GIRANDO;
            }
            break;
        case GIRANDO:
            if (!hecho) break;
            // Rompe picks the clip by the attacker's posture, so the two must match first: a
            // standing attacker takes posture 5 for a crouched victim, a crouched one takes 0 for
            // a standing victim.
            if (v->tipoMotor == kEstadoAgachado && bicho->tipoMotor != kEstadoAgachado) {
                compor->CambiarPostura(5);
                estado = AGACHANDOSE;
            } else if (bicho->tipoMotor == kEstadoAgachado && v->tipoMotor != kEstadoAgachado) {
                compor->CambiarPostura(0);
                estado = LEVANTANDOSE;
            } else {
                Acercate();
            }
            break;
        case LEVANTANDOSE:
        case AGACHANDOSE:
            if (hecho) Acercate();
            break;
        case ACERCANDOSE:
            if (hecho) Rompe();
            break;
        case ROMPIENDO:
            if (!AnimandoUnidad() || !PuedeSeguir()) Terminar(TERMINA_PROPIA);
            break;
        case PARANDO:
            if (mov != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AURomperCuello::Terminar(int32_t razon) {
    // Both undo steps come before Limpia, which drops the victim and zeroes the flags tested here.
    if (sujetando) SueltaVictima();
    if (animEnlazada) EnlazaAnim(nullptr);
    ParaUnidad(razon != TERMINA_MUERTE);
    Limpia();
}

int AURomperCuello::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        // The result is held back rather than returned at once, so the two flags that follow still
        // go through the stream.
        const int fallo = SerializaVictima(grabar, s);
        s->SerializaUint8(grabar, sujetando);
        s->SerializaUint8(grabar, animEnlazada);
        return fallo || estado < REPOSO || estado > PARANDO;
    });
}
