// The player-side script executor: its states, the per-tick step and the action statements.
#include "Juego/Scripts/EjecutorScript.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comportamientos/ComporPoste.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Statement codes that Ejecuta acts on. Any other code is passed over through its default case.
enum : int32_t {
    SENT_ESPERAR_TIEMPO = 35,
    SENT_ESPERAR_INFINITO = 36,
    SENT_IRAPOS = 37,
    SENT_IRAPOSP = 38,
    SENT_ENGANCHA_POSICION = 39,
    SENT_SET_ANGULO = 41,
    SENT_SET_ESTADO_LOGICO = 43,
    SENT_SET_INSTANTANEO_ESTADO_LOGICO = 44,
    SENT_USA_RUTA = 45,
    SENT_SE_FANTASMA = 46,
    SENT_NOSEAS_FANTASMA = 47,
    SENT_PON_ANIMSECUENCIA = 53,
    SENT_TELEPORT = 57,
    SENT_SET_INVISIBLE = 58,
    SENT_ENGANCHA_POSTE = 66,
    SENT_BAJA_DE_POSTE = 67,
    SENT_SUBE_POSTE = 68,
    SENT_SET_CONTROLABLE = 78,
    SENT_SET_NO_CONTROLABLE = 79,
};

// The only two postures a walk statement accepts; Ejecuta turns any other into the normal one.
constexpr int32_t kPosturaNormal = 0;
constexpr int32_t kPosturaAgachado = 5;
// This bit belongs to flagsControl, while kBitDetectable is used in flagsVisibilidad and in the
// dummy's percepcion.
constexpr uint32_t kBitControlable = 0x1;
constexpr uint32_t kBitDetectable = 0x2;
// Allied characters SET_INVISIBLE FALSE leaves undetectable.
constexpr int32_t kIndicePerroEjecutor = 9;
constexpr int32_t kIndiceRaruvuEjecutor = 10;

} // namespace

EjecutorScript::EjecutorScript() = default;

EjecutorScript::~EjecutorScript() = default;

// Must come before SetBicho and Start, which do nothing useful without an instance. An earlier
// instance is destroyed first, and the result is that of Recrea.
int EjecutorScript::Init(NodoMsb*) {
    Libera();
    instancia = std::make_unique<InstanciaScript>();
    return instancia->Recrea();
}

// Destroy runs while the instance still exists. The bicho and unidad links are not touched here,
// so they survive a new Init.
void EjecutorScript::Libera() {
    if (instancia) instancia->Destroy();
    instancia.reset();
    iniciado = 0;
    estado = estadoSiguiente = INACTIVO;
    correr = 0;
    estadoLogico = 0;
    std::memset(destino, 0, sizeof destino);
    poligonoDestino = nullptr;
    posPredef = nullptr;
    angulo = 0;
    resultado = ResultadoScript();
    animacion = -1;
    mantenerAnimacion = 0;
    ticksAnimacion = 0;
    esperaInfinita = 0;
    ticksEspera = 0;
    ruta = nullptr;
    hecho = 0;
    controlableGuardado = 0;
    fantasmaActivo = 0;
    flagsFantasma = 0;
    poste = nullptr;
}

// The instance and the executor each keep the character, so both are set together; without an
// instance neither changes and the result is 1.
int EjecutorScript::SetBicho(Bicho* b) {
    if (!instancia) return 1;
    instancia->SetYo(b);
    bicho = b;
    return 0;
}

void EjecutorScript::QuitaBicho() {
    if (instancia) instancia->ResetCreatura();
    bicho = nullptr;
}

// With iniciado at 0, Avanza executes the statement the instance already stands on; otherwise it
// would call Run first and pass over it.
void EjecutorScript::Start(PeticionScript& peticion) {
    if (!instancia) return;
    instancia->Start(peticion, nullptr);
    TomaResultado();
    iniciado = 0;
    Avanza();
}

// Going through SetEstado also stops the movement and drops any queued state.
void EjecutorScript::Para() {
    if (estado != INACTIVO) SetEstado(INACTIVO);
}

// Stops the current movement, then asks the unit or the motor for the new one. The arguments are
// taken from the fields, so callers fill destino, angulo, ruta and the rest beforehand. A refused
// request leaves the executor INACTIVO and returns 1.
int EjecutorScript::SetEstado(int32_t n) {
    if (unidad) unidad->StopMovimiento();
    int r = 0;
    switch (n) {
        case INACTIVO:
        case ESPERANDO: break;
        case YENDO_A_POS: r = unidad ? unidad->IrAPos(destino, poligonoDestino, correr, estadoLogico) : 1; break;
        case YENDO_A_POSPREDEF: r = unidad ? unidad->IrAPosPredef(posPredef, correr, estadoLogico) : 1; break;
        case SIGUIENDO_RUTA: r = unidad && ruta ? unidad->SetPatrullaDestinoYPausa(ruta) : 1; break;
        case CAMBIANDO_POSTURA:
            if (unidad)
                unidad->CambiarPostura(estadoLogico);
            else
                r = 1;
            break;
        case GIRANDO: r = unidad ? unidad->Girar(angulo) : 1; break;
        case ANIMANDO:
            // Update counts this length down, so every restart of the animation has to set it
            // again.
            ticksAnimacion = bicho ? bicho->GetFramesAnimacion(animacion) : 0;
            if (unidad)
                unidad->StartAnim(animacion);
            else
                r = 1;
            break;
        case SUBIENDO_POSTE:
        case BAJANDO_POSTE: r = poste ? PideAlMotor(n) : 1; break;
        case YENDO_A_POSTE: {
            // Walking to the post is the first half; Update starts the taking once the walk has
            // ended.
            estadoSiguiente = COGIENDO_POSTE;
            if (!poste) break;
            PosMundo p;
            if (!ComporPoste::GetPuntoSubida(poste, p) || !unidad) {
                r = 1;
                break;
            }
            const float punto[3] = {p.x, p.y, p.z};
            r = unidad->IrAPos(punto, p.poligono, correr, estadoLogico);
            break;
        }
        case COGIENDO_POSTE: r = poste ? PideAlMotor(n) : 1; break;
        default: r = 1; break;
    }
    // A queued state must not outlive a failure: a walk waiting behind a refused posture change
    // would otherwise start after some later, unrelated state.
    if (r || n == INACTIVO) estadoSiguiente = INACTIVO;
    estado = r ? INACTIVO : n;
    return r ? 1 : 0;
}

// Handles the three post states, with lowering as the remaining case. Only taking passes the post,
// as an address in the first argument. Just an immediate failure is reported here; Update follows
// the rest through the motor's GetEstado.
int EjecutorScript::PideAlMotor(int32_t n) {
    Motor* m = bicho ? bicho->motor : nullptr;
    if (!m) return 1;
    ArgsMotor a;
    intptr_t e = 0;
    if (n == COGIENDO_POSTE) {
        a.v[0] = reinterpret_cast<intptr_t>(poste);
        e = m->CogerPoste(a);
    } else if (n == SUBIENDO_POSTE) {
        e = m->SubirPoste(a);
    } else {
        e = m->BajarPoste(a);
    }
    return e == Motor::ESTADO_FALLIDO ? 1 : 0;
}

// For statements that take no time. Avanza is not called from here but by the next Update, so a
// run of such statements advances one per tick without recursion.
void EjecutorScript::Hecho() {
    ticksEspera = 0;
    esperaInfinita = 0;
    estado = ESPERANDO;
    hecho = 1;
}

// GetResultado is given the whole structure, so valido is put back to keep the executor's own
// value. Callers make sure the instance exists.
void EjecutorScript::TomaResultado() {
    const uint8_t libre = resultado.valido;
    instancia->GetResultado(&resultado);
    resultado.valido = libre;
}

// Each tick either returns because the current action is still going, becomes INACTIVO because it
// failed, or passes on to the queued state or the next statement.
void EjecutorScript::Update() {
    // Tested before estado, because a finished statement may have left any state behind.
    if (hecho) {
        Avanza();
        return;
    }
    switch (estado) {
        case INACTIVO: return;
        case ESPERANDO:
            if (esperaInfinita) return;
            // The value is compared before it is lowered: a wait of 3 returns on two ticks and
            // goes on at the third, while 1, 0 or a negative value goes on at the first.
            if (ticksEspera-- >= 2) return;
            break;
        case ANIMANDO:
            if (ticksAnimacion-- >= 2) return;
            // A held animation starts over with a fresh count, so the script stays on this
            // statement until something else changes the state.
            if (mantenerAnimacion) {
                SetEstado(ANIMANDO);
                return;
            }
            break;
        case SUBIENDO_POSTE:
        case BAJANDO_POSTE:
        case COGIENDO_POSTE: {
            // Losing the character or its motor counts as a failure, which stops the script
            // instead of leaving it waiting.
            const int32_t e = bicho && bicho->motor ? bicho->motor->GetEstado() : Motor::ESTADO_FALLIDO;
            if (e == Motor::ESTADO_FALLIDO) {
                SetEstado(INACTIVO);
                return;
            }
            if (e != Motor::ESTADO_HECHO) return;
            break;
        }
        // Walks, routes, turns and posture changes end here, all judged by the unit's movement
        // state. Any value other than failed or finished means still under way.
        default: {
            const int32_t e = unidad ? unidad->GetEstadoMovimiento() : UnidadEjecutor::kFallido;
            if (e == UnidadEjecutor::kFallido) {
                SetEstado(INACTIVO);
                return;
            }
            if (e != UnidadEjecutor::kTerminado) return;
            break;
        }
    }
    if (estadoSiguiente != INACTIVO) {
        // Copied and cleared before the call; if it stayed set, the same state would start again
        // when it ended. A walk statement thus goes from CAMBIANDO_POSTURA to YENDO_A_POS and only
        // then to the next statement.
        const int32_t siguiente = estadoSiguiente;
        estadoSiguiente = INACTIVO;
        SetEstado(siguiente);
        return;
    }
    Avanza();
}

void EjecutorScript::Avanza() {
    // Cleared before the new statement executes, since Ejecuta may set it again.
    hecho = 0;
    if (unidad) unidad->StopMovimiento();
    if (!instancia || !instancia->programa) {
        estado = INACTIVO;
        return;
    }
    // The first call after Start skips Run, as the current statement has not been executed yet.
    if (iniciado) {
        instancia->Run();
        // Taken before the check for the end, so the result of the last run is kept even when the
        // script finishes.
        TomaResultado();
        if (instancia->terminado || !instancia->programa) {
            estado = INACTIVO;
            return;
        }
    }
    Ejecuta(instancia->GetCodigo());
    iniciado = 1;
}

// Each case stores its arguments and then either starts a state that Update will follow or marks
// the statement as done. Needs a live instance, which Avanza has checked.
void EjecutorScript::Ejecuta(int32_t id) {
    InstanciaScript& is = *instancia;
    switch (id) {
        case SENT_ESPERAR_TIEMPO:
            ticksEspera = is.GetArg0();
            esperaInfinita = 0;
            SetEstado(ESPERANDO);
            break;
        case SENT_ESPERAR_INFINITO:
            ticksEspera = -1;
            // Update looks at this flag before the counter, so the wait never runs out by
            // counting.
            esperaInfinita = 1;
            SetEstado(ESPERANDO);
            break;
        case SENT_IRAPOS:
        case SENT_IRAPOSP: {
            ArgsAccionScript a;
            is.GetArgsAccion(a);
            correr = a.byte2;
            // -1 keeps the unit's present posture. Whatever results is then limited to 0 or 5: an
            // argument of 3 becomes 0, and -1 on a crouching unit at 5 stays 5.
            estadoLogico = a.entero != -1 ? a.entero : (unidad ? unidad->GetPostura() : kPosturaNormal);
            if (estadoLogico != kPosturaNormal && estadoLogico != kPosturaAgachado) estadoLogico = kPosturaNormal;
            if (id == SENT_IRAPOSP) {
                posPredef = a.posicion;
                estadoSiguiente = YENDO_A_POSPREDEF;
            } else {
                std::memcpy(destino, a.punto, sizeof destino);
                // The polygon is taken from the argument itself, and only when its type tag allows
                // the cast; otherwise the walk gets a null polygon.
                const ValorPosXYZEsc* p = nullptr;
                if (Variable* v = is.GetArg(0); v && v->valor && v->valor->tipo == TDS_POSXYZESC)
                    p = static_cast<const ValorPosXYZEsc*>(v->valor.get());
                poligonoDestino = p ? p->poligono : nullptr;
                estadoSiguiente = YENDO_A_POS;
            }
            // The posture changes first and the walk follows as the queued state. The queue is
            // filled before this call so that a failure here clears it.
            SetEstado(CAMBIANDO_POSTURA);
            break;
        }
        case SENT_ENGANCHA_POSICION: {
            Variable* v = is.GetArg(0);
            // The type tag is checked before the cast; any other argument gives a null position.
            // The walk also uses correr and estadoLogico as earlier statements left them.
            posPredef = v && v->valor && v->valor->tipo == TDS_POSPREDEF
                            ? static_cast<const ValorPosPredef*>(v->valor.get())->entrada
                            : nullptr;
            SetEstado(YENDO_A_POSPREDEF);
            break;
        }
        case SENT_SET_ANGULO:
            angulo = uint32_t(is.GetArgAngulo());
            SetEstado(GIRANDO);
            break;
        case SENT_SET_ESTADO_LOGICO: {
            const int32_t e = is.GetArg0();
            // Nothing to change, so no state is started and the script goes on at the next tick.
            if (e == -1 || (unidad && e == unidad->GetPostura())) {
                Hecho();
            } else {
                estadoLogico = e;
                SetEstado(CAMBIANDO_POSTURA);
            }
            break;
        }
        case SENT_SET_INSTANTANEO_ESTADO_LOGICO: {
            const int32_t e = is.GetArg0();
            if (e != -1) {
                estadoLogico = e;
                // Sets the posture directly, without a state to wait for, unlike
                // SET_ESTADO_LOGICO.
                if (unidad) unidad->PonPostura(e);
            }
            Hecho();
            break;
        }
        case SENT_USA_RUTA:
            // An unknown name or the lack of a mission gives null, which SetEstado refuses, so the
            // script stops.
            ruta = g_Mundo && g_Mundo->mision ? g_Mundo->mision->rutas.FindRuta(is.GetArg0Texto().c_str()) : nullptr;
            SetEstado(SIGUIENDO_RUTA);
            break;
        case SENT_SE_FANTASMA:
            // The guard keeps a second SE_FANTASMA from overwriting the saved lists with those the
            // character has after its removal.
            if (!fantasmaActivo && bicho) {
                bicho->SetVisible(false);
                // Saved before the removal, as NOSEAS_FANTASMA puts the character back into
                // exactly these lists.
                flagsFantasma = bicho->listasMundo;
                if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, flagsFantasma);
                fantasmaActivo = 1;
            }
            Hecho();
            break;
        case SENT_NOSEAS_FANTASMA:
            // Cleared again, so that a second NOSEAS adds nothing twice and SE_FANTASMA works again.
            if (fantasmaActivo && bicho) {
                bicho->SetVisible(true);
                if (g_Mundo) g_Mundo->AddBichoAListas(bicho, flagsFantasma);
                fantasmaActivo = 0;
            }
            Hecho();
            break;
        case SENT_PON_ANIMSECUENCIA: {
            const int32_t a = FindIdAnimacion(is.GetArg0Texto().c_str());
            // An unknown animation is skipped and does not stop the script.
            if (a < 0) {
                Hecho();
                break;
            }
            animacion = a;
            mantenerAnimacion = uint8_t(is.GetArgEntero(1) != 0);
            SetEstado(ANIMANDO);
            break;
        }
        case SENT_TELEPORT: {
            Variable* v = is.GetArg(0);
            if (bicho && v && v->valor && v->valor->tipo == TDS_POSXYZESC) {
                const auto* p = static_cast<const ValorPosXYZEsc*>(v->valor.get());
                const float punto[3] = {p->x, p->y, p->z};
                // The stage index follows the target polygon's sector; without one the character
                // keeps its present stage.
                Sector* s = p->poligono ? p->poligono->GetSector() : nullptr;
                bicho->Teleporta(punto, bicho->angulo, s ? s->indice : bicho->escenario, p->poligono, 0);
            }
            // estado is left as it was; the flag alone is enough for the next Update to go on.
            hecho = 1;
            break;
        }
        case SENT_SET_INVISIBLE:
            if (bicho) {
                if (is.GetArgEntero(0)) {
                    // A non-zero argument clears the bit on the character and on its dummy, which
                    // have to agree; zero sets it again on both.
                    bicho->flagsVisibilidad &= ~kBitDetectable;
                    if (bicho->dummy) bicho->dummy->percepcion &= ~kBitDetectable;
                } else if (const int32_t i = GetIndiceComando(bicho);
                           i != kIndicePerroEjecutor && i != kIndiceRaruvuEjecutor) {
                    bicho->flagsVisibilidad |= kBitDetectable;
                    if (bicho->dummy) bicho->dummy->percepcion |= kBitDetectable;
                }
            }
            Hecho();
            break;
        case SENT_ENGANCHA_POSTE:
            // Kept after this statement, because climbing and descending use the same post later.
            poste = g_Mundo ? g_Mundo->FindBicho(is.GetArg0Texto().c_str()) : nullptr;
            SetEstado(YENDO_A_POSTE);
            break;
        // Relies on an earlier ENGANCHA_POSTE: with no post stored, SetEstado fails and the script
        // stops.
        case SENT_BAJA_DE_POSTE: SetEstado(BAJANDO_POSTE); break;
        case SENT_SUBE_POSTE: SetEstado(SUBIENDO_POSTE); break;
        case SENT_SET_CONTROLABLE:
            // Control is given back only if SET_NO_CONTROLABLE took it away, so a character that
            // was never controllable does not gain it.
            if (controlableGuardado && bicho) bicho->flagsControl |= kBitControlable;
            Hecho();
            break;
        case SENT_SET_NO_CONTROLABLE:
            if (bicho && (bicho->flagsControl & kBitControlable)) {
                controlableGuardado = 1;
                bicho->flagsControl &= ~kBitControlable;
            }
            Hecho();
            break;
        default: hecho = 1; break;
    }
}

// A presence word comes first, then the instance when there is one. Loading follows the saved
// word: it drops the present instance or replaces it with a new one.
int EjecutorScript::Serializa(int grabar, StreamGrabacion* s) {
    int32_t hay = instancia ? 1 : 0;
    s->SerializaInt32(grabar, hay);
    if (s->HayError()) return 1;
    if (!hay) {
        if (!grabar) instancia.reset();
        return 0;
    }
    if (!grabar) {
        instancia = std::make_unique<InstanciaScript>();
        // The new instance is set up before SerializaInstanciaScript fills it from the stream.
        instancia->Recrea();
    }
    return SerializaInstanciaScript(*instancia, grabar, s);
}
