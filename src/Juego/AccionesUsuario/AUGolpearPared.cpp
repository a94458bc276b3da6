// Knocking on walls.
#include "Juego/AccionesUsuario/AUGolpearPared.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// Runs a wall knock as a small state machine. An order reaches OnEvento, and Empieza stores the
// wall and the knock point and starts either a walk or, from the wall, a motor slide. Update polls
// the movement or the motor on each tick: a walk leads to a turn, a slide goes straight to the
// animation, and Golpe registers the noise. Terminar ends the knock and clears the shared fields
// through Limpia, so whatever needs the knock point has to run before that.
constexpr uint32_t kTipoPeatonPegado = 11;
constexpr char kEventoGolpe[] = "GOLPE";

struct AnimsGolpe {
    int32_t normal, enTierra, desdePared;
};

// The ids are looked up on the first call and kept for the rest of the run, so the animation names
// must be resolvable by then. Init calls it too, so that the lookup does not wait for a knock.
const AnimsGolpe& IdsGolpe() {
    static const AnimsGolpe ids{FindIdAnimacion("GOLPEAR_PARED"), FindIdAnimacion("GOLPEAR_PARED_EN_TIERRA"),
                                FindIdAnimacion("GOLPEAR_PARED_DESDE_PARED")};
    return ids;
}

} // namespace

uint32_t AUGolpearPared::RumboPared(const AristaPoligono* p) {
    if (!p) return 0;
    // Scales radians so that a full turn is 2^32. The step through int32_t keeps the sign and the
    // cast to uint32_t wraps it: dx = 1, dy = 0 gives -pi/2, about -1073741824, which becomes
    // about 0xC0000000.
    const double a = std::atan2(-double(p->dx), double(p->dy)) * (4294967296.0 / (2.0 * 3.14159265358979323846));
    return uint32_t(int32_t(a));
}

void AUGolpearPared::Limpia() {
    estado = REPOSO;
    posGolpe = PosMundo{};
    pared = nullptr;
    rumboPared = 0;
    golpeado = fuerte = desdePared = 0;
}

int AUGolpearPared::Init(NodoMsb* definicion) {
    Limpia();
    IdsGolpe();
    return AccionUsuario::Init(definicion);
}

int AUGolpearPared::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

int32_t AUGolpearPared::GetAnimGolpe() const {
    // The wall mode wins over the posture. Below, a character without a logical state counts as
    // standing.
    if (desdePared) return IdsGolpe().desdePared;
    const int32_t postura = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : EL_NORMAL;
    if (postura == EL_NORMAL) return IdsGolpe().normal;
    if (postura == EL_AGACHADO) return IdsGolpe().enTierra;
    return -1;
}

// Read again at the end of the walk, the slide and the turn, so a wall that is no longer knockable
// by then ends the action without a noise.
bool AUGolpearPared::Golpeable() const { return pared && (pared->flags & AristaPoligono::kMuroGolpeable); }

void AUGolpearPared::Ruido() {
    if (!golpeado && posGolpe.poligono) {
        const float p[3] = {posGolpe.x, posGolpe.y, posGolpe.z};
        AddRuido(IdCuatroLetras(fuerte ? "PUFU" : "PUNE"), p, posGolpe.poligono, bicho);
    }
    // Set even when the point has no polygon and nothing sounded, so later calls for the same
    // knock do nothing.
    golpeado = 1;
}

void AUGolpearPared::Empieza(const Orden& o) {
    fuerte = o.tipo == V_GOLPEA_FUERTE_PARED || o.tipo == V_GOLPEA_FUERTE_PARED_DESDE_PARED;
    desdePared = o.tipo == V_GOLPEA_PARED_DESDE_PARED || o.tipo == V_GOLPEA_FUERTE_PARED_DESDE_PARED;
    AristaPoligono* p = o.GetRef<AristaPoligono>(0);
    if (!p) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    pared = p;
    posGolpe = PosMundo{o.GetFloat(4), o.GetFloat(8), o.GetFloat(12), o.GetRef<PoligonoSuelo>(16)};
    // A new knock starts its own noise.
    golpeado = 0;
    if (!desdePared) {
        rumboPared = RumboPared(pared);
        // IrAPos gives 0 when the walk can start; any other result rejects the order.
        if (compor->IrAPos(posGolpe, o.valor == 1, compor->TestGestorPostura()) != 0) {
            MarcaOrdenRechazada(bicho, 3);
            Terminar(TERMINA_PROPIA);
            return;
        }
        if (estado == GOLPEANDO) compor->StopAnim();
        MarcaOrdenAceptada(bicho, 2);
        compor->SetAccionEnCurso(1);
        estado = ANDANDO;
        return;
    }
    const float punto[3] = {posGolpe.x, posGolpe.y, posGolpe.z};
    ArgsMotor a;
    // The motor gets the address of a local array, which is valid only until Empieza returns.
    a.v[0] = reinterpret_cast<intptr_t>(punto);
    if (bicho->motor) bicho->motor->Actividad7Accion(a);
    if (estado == GOLPEANDO) compor->StopAnim();
    compor->SetAccionEnCurso(1);
    estado = DESLIZANDO;
    MarcaOrdenAceptada(bicho, 2);
}

bool AUGolpearPared::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    switch (o.tipo) {
        case V_GOLPEA_PARED:
        case V_GOLPEA_FUERTE_PARED:
        case V_GOLPEA_PARED_DESDE_PARED:
        case V_GOLPEA_FUERTE_PARED_DESDE_PARED: Empieza(o); return true;
        case V_DEJA_DE_IR:
            // A standing walker comes to a halt first: PARANDO waits in Update until the movement
            // is no longer in progress. Any other posture or state ends at once, and a knock
            // already being animated still sounds through Terminar.
            if (estado == ANDANDO && (!bicho->estadoLogico || bicho->estadoLogico->actual == EL_NORMAL)) {
                compor->AbortaMovimiento();
                estado = PARANDO;
            } else {
                if (estado == DESLIZANDO && bicho->motor) bicho->motor->Stop();
                Terminar(TERMINA_PROPIA);
            }
            return true;
        default: return false;
    }
}

void AUGolpearPared::Golpe() {
    const int32_t a = compor->GetEstadoAnim();
    if (a == ReproductorAnim::REPRODUCIENDO) {
        const ReproductorAnim* r = compor->GetReproductorAnim();
        const int32_t anim = GetAnimGolpe();
        if (r && r->HasEvento(anim, kEventoGolpe)) {
            // Off the point this tick does nothing. If no tick lands on it, the noise is
            // registered when the animation ends.
            if (!r->IsEnEvento(anim, kEventoGolpe)) return;
            Ruido();
        } else {
            // Without the point the noise is registered on every tick of the animation.
            golpeado = 0;
            Ruido();
        }
    } else if (a == ReproductorAnim::TERMINADA || a == ReproductorAnim::PARADA) {
        Ruido();
        Terminar(TERMINA_PROPIA);
    }
}

int AUGolpearPared::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor || estado == REPOSO) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (m == GestorMovimiento::HECHO) {
                if (Golpeable()) {
                    compor->Girar(rumboPared);
                    estado = GIRANDO;
                } else {
                    Terminar(TERMINA_PROPIA);
                }
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case DESLIZANDO: {
            // Without a motor the slide counts as failed, so the action ends instead of waiting
            // for a state that cannot come.
            const int32_t e = bicho->motor ? bicho->motor->GetEstado() : Motor::ESTADO_FALLIDO;
            if (e == Motor::ESTADO_HECHO) {
                if (Golpeable()) {
                    compor->StartAnim(GetAnimGolpe());
                    estado = GOLPEANDO;
                } else {
                    Terminar(TERMINA_PROPIA);
                }
            } else if (e == Motor::ESTADO_FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        }
        case GIRANDO:
            if (m == GestorMovimiento::HECHO) {
                if (Golpeable()) {
                    compor->StartAnim(GetAnimGolpe());
                    estado = GOLPEANDO;
                } else {
                    Terminar(TERMINA_PROPIA);
                }
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case GOLPEANDO: Golpe(); break;
        case PARANDO:
            if (m != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUGolpearPared::Terminar(int32_t razon) {
    // Must come before Limpia, which clears the point, the loudness and golpeado. After a normal
    // finish golpeado is already 1 and this adds no second noise.
    if (estado == GOLPEANDO) Ruido();
    if (compor) {
        if (razon != TERMINA_MUERTE) compor->StopAnim();
        // A character whose motor type is still kTipoPeatonPegado keeps its action-in-progress
        // mark.
        if (!bicho || bicho->tipoMotor != kTipoPeatonPegado) compor->SetAccionEnCurso(0);
        compor->StopMovimiento();
    }
    Limpia();
}

int AUGolpearPared::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    // An action that is not loaded stores just its base fields, and the reader stops at the same
    // place.
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    int fallo = SerializaPosMundo(grabar, posGolpe, s);
    fallo |= SerializaRefPoligono(grabar, pared, s);
    s->SerializaUint32(grabar, rumboPared);
    s->SerializaUint8(grabar, golpeado);
    s->SerializaUint8(grabar, fuerte);
    s->SerializaUint8(grabar, desdePared);
    // The ranges are checked on loading alone, while a stream or reference failure counts in both
    // directions. A failed load leaves the action released and empty.
    if (fallo || s->HayError() ||
        (!grabar && (estado < REPOSO || estado > PARANDO || golpeado > 1 || fuerte > 1 || desdePared > 1))) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    return 0;
}
