// The crowd person's modes: the script a group starts on it (the decision that turns the script's
// waiting instruction into a task, the task ticks, the walk back that resumes an interrupted
// script), the autonomous combat (the decision on what the attention chose, the attack, the
// investigation, the defence in place, the walk to a window post, the look-around), and the
// attention itself.
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/AccionesScript/AccionScript.h"
#include "Juego/Armas/DatosArma.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/ObjetosMundo/PuntosHuidaDisimulo.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Criaturas/AtencionChusma.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/ObjetosMundo/AnimSimple.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Mision/ListaMiembros.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/RutasMision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestorAtropellos.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/ConsultasInterfaz.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Patrullas/UtilesPatrulla.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Soldados/VariacionesAndar.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/TextoSinCaso.h"
#include "Juego/UtilesCompor/VistaCompartida.h"

#include <new>
#include <numbers>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr int32_t kModoScript = 2;

// The script's waiting instructions, by code.
enum : int32_t {
    COD_ESPERAR = 35,
    COD_ESPERAR_SIEMPRE = 36,
    COD_IRAPOS = 37,
    COD_IRAPOSP = 38,
    COD_USAR_OBJETO = 39,
    COD_APUNTAR_POS = 40,
    COD_GIRAR = 41,
    COD_PARAPETO_ABAJO = 42,
    COD_POSTURA = 43,
    COD_RUTA = 45,
    COD_OCULTAR = 46,
    COD_MOSTRAR = 47,
    COD_NADA_A = 48,
    COD_NADA_B = 49,
    COD_IR_A_BICHO_4 = 50,
    COD_IR_A_BICHO_3 = 51,
    COD_PARAPETO_LADO = 52,
    COD_ANIMACION = 53,
    COD_APUNTAR = 54,
    COD_GUARDIA = 56,
    COD_INVISIBLE = 58,
    COD_CICLO = 74,
    COD_EMERGER = 75,
    COD_VARIACION_ANDAR = 76,
    COD_ANDAR_NORMAL = 77,
};

// The script mode's tasks.
enum : int32_t {
    TS_DECIDIR = 1,
    TS_ESPERAR = 2,
    TS_ANDAR = 3,
    TS_APUNTAR = 4,
    TS_RUTA = 5,
    TS_POSTURA = 6,
    TS_GIRAR = 7,
    TS_IR_A_BICHO = 8,
    TS_IR_A_OBJETO = 9,
    TS_USAR_OBJETO = 10,
    TS_GUARDIA = 11,
    TS_CICLO = 12,
    TS_ANIMACION = 13,
    TS_EMERGER = 14,
};

// Phases of the guard: waiting for the post, pausing, raising, firing bursts, lowering.
enum : int32_t { FG_PUESTO = 10, FG_PAUSA = 11, FG_APUNTA = 12, FG_RAFAGA = 13, FG_BAJA = 14 };
// Phases of the idle cycle: start, choose the repetitions, A, B, intro, exit.
enum : int32_t { FC_INICIO = 15, FC_REPETICIONES = 16, FC_A = 17, FC_B = 18, FC_INTRO = 19, FC_SALIDA = 20 };

// Phases of the walk, the aim and the approach.
enum : int32_t {
    // The phase numbers of the script tasks do not overlap (1 to 9 here, 10 to 14 for the guard,
    // 15 to 20 for the cycle). One field, faseScript, holds whichever set the current task uses,
    // so keep new numbers distinct.
    FS_ANDANDO = 1,
    FS_GIRO_FINAL = 2,
    FS_LEVANTANDO = 3,
    FS_MIRANDO = 4,
    FS_DISPARANDO = 5,
    FS_BAJANDO = 6,
    FS_HACIA_BICHO = 7,
    FS_MIRANDO_BICHO = 8,
    FS_POSTURA_BICHO = 9,
};

// How the watcher looks at an aimed point and at an approached entity.
constexpr uint32_t kFlagsMirarApuntado = 73;
// The approach to an entity: running, movement kind 7, options 75.
constexpr int32_t kTipoMovAproximacion = 7;
constexpr int32_t kFlagsAproximacion = 75;
// A script wait without end.
constexpr int32_t kEsperaSiempre = -1;

// A failed movement counts as finished, so a walk that cannot be completed lets the script go on
// instead of holding it.
bool Acabado(int32_t estadoMovimiento) {
    return estadoMovimiento == GestorMovimiento::HECHO || estadoMovimiento == GestorMovimiento::FALLIDO;
}

// Without a watcher the look counts as done, so the aim and the approach do not wait for a turn of
// the head that nobody will make.
bool VigiladorListo(const Vigilador* v) {
    const int32_t c = v ? v->GetClaseEstado() : 1;
    return c == 1 || c == 2;
}

} // namespace

void ComporAliadoScript::SetMotor(bool encendido) {
    if (bicho) bicho->SetMotorFlag(encendido ? 1 : 0);
}

// Refused while one of three state bits is set (0x40000 is the stun), without a script object, or
// in the dying task. The person's own kind bits are put back first, because an earlier script may
// have taken them out with COD_INVISIBLE.
void ComporAliadoScript::ArrancaScript(PeticionScript& peticion) {
    if ((estado & (0x8 | 0x40000 | 0x80000)) || !script) return;
    if (modo == kModoAutonomoChusma && tareaAuto == kTareaMoribundo) return;
    if (bicho) bicho->SetBitsTipo(bicho->GetBitsTipo() | bitsPropios);
    script->Start(peticion, &resultadoScript);
    // The started script stands at its first instruction: the next decision must not run past it.
    if (modo == kModoScript)
        saltarAvance = 1;
    else
        scriptArrancado = 0;
    // A start that was not valid leaves the present mode and task running.
    if (resultadoScript.valido) ReiniciaScript();
}

void ComporAliadoScript::ReiniciaScript() { IniciaTareaScript(TS_DECIDIR); }

// Ends a step that has nothing to wait for. Task 0 matches no case of UpdateScript, so a tick that
// falls in between does nothing.
void ComporAliadoScript::AvanzaScript() {
    // The task ends now, so that its tick does not decide a second time before the advance.
    IniciaTareaScript(0);
    avanzar = 1;
}

// The phase and the task are ended while modo, tareaScript and faseScript still name the old ones,
// because the ending code chooses what to undo by them. Assigning the new task first would undo
// the wrong one.
void ComporAliadoScript::IniciaTareaScript(int32_t tarea) {
    TerminaFase();
    TerminaTarea();
    SetModo(kModoScript);
    tareaScript = tarea;
    AvisaCambio();
}

// Moves the script on and hands the instruction it stops at to EjecutaCodigoScript. Without a
// program, with one that has ended or with a negative code, the person falls back to the
// autonomous mode.
void ComporAliadoScript::DecideScript() {
    if (!script || !script->programa) {
        IniciaAutonomo();
        return;
    }
    if (scriptArrancado) {
        if (saltarAvance)
            saltarAvance = 0;
        else
            script->Run();
    }
    // From now on a decision advances the script first, unless saltarAvance asks for one
    // exception.
    scriptArrancado = 1;
    if (!script->programa || script->terminado || script->GetCodigo() < 0) {
        IniciaAutonomo();
        return;
    }
    // A run of instructions that act at once goes on from the next tick.
    if (++cadenaScript > kMaxCadenaScript) {
        // The instruction reached has not been carried out yet. The flag makes the next decision
        // find it again instead of running past it.
        saltarAvance = 1;
        IniciaTareaScript(TS_DECIDIR);
        return;
    }
    EjecutaCodigoScript(*script);
}

// Instructions that last open a task and return, and UpdateScript decides again when the task
// ends. Those that act at once do their work and move on directly. An unknown code moves on too,
// so it cannot hold the script.
void ComporAliadoScript::EjecutaCodigoScript(InstanciaScript& is) {
    switch (is.GetCodigo()) {
        case COD_ESPERAR:
        case COD_ESPERAR_SIEMPRE:
            IniciaTareaScript(TS_ESPERAR);
            SetOpcionModelo(true);
            // The motor stays off for the whole wait; TerminaTareaScript turns it on again when
            // the task ends.
            SetMotor(false);
            // An argument of 3 is counted down on three ticks and the fourth decides. An argument
            // of -1 equals kEsperaSiempre, so a timed wait with that value does not end either.
            esperaScript = is.GetCodigo() == COD_ESPERAR ? is.GetArg0() : kEsperaSiempre;
            return;
        case COD_IRAPOS:
        case COD_IRAPOSP: {
            ArgsAccionScript a;
            is.GetArgsAccion(a);
            PosMundo p;
            // COD_IRAPOSP reads no point. It is meant to carry an object in a.posicion, which
            // sends the person down the IrAObjetoScript branch; without one, p keeps its default.
            if (is.GetCodigo() == COD_IRAPOS) {
                float punto[3] = {};
                is.GetArg0Pos(punto, &p.poligono);
                p.x = punto[0], p.y = punto[1], p.z = punto[2];
            }
            int32_t postura = a.entero;
            // A posture of -1 means the one the person has now, taken from its logical state.
            // Running needs posture 0, so a request to run in another posture becomes a walk.
            if (postura == -1 && bicho && bicho->estadoLogico) postura = bicho->estadoLogico->actual;
            const bool correr = postura == 0 && a.byte2;
            if (Transfer* objeto = static_cast<Transfer*>(a.posicion)) {
                IrAObjetoScript(objeto, correr, a.byte3 != 0, postura);
                return;
            }
            IniciaTareaScript(TS_ANDAR);
            SetOpcionModelo(false);
            IniciaMarcha(p, correr, a.byte3 != 0, postura);
            return;
        }
        case COD_USAR_OBJETO: {
            ArgsAccionScript a;
            is.GetArgsAccion(a);
            IniciaTareaScript(TS_USAR_OBJETO);
            SetOpcionModelo(false);
            // The movement calls in these modes answer nonzero when they refuse. A refused use, or
            // a person without a movement manager, skips the instruction.
            if (!gestorMovimiento || gestorMovimiento->UsarObjeto(static_cast<Transfer*>(a.posicion))) AvanzaScript();
            return;
        }
        case COD_APUNTAR_POS:
        case COD_APUNTAR: {
            Bicho* objetivo = is.GetCodigo() == COD_APUNTAR ? is.GetArg0Bicho() : nullptr;
            PosMundo p = objetivo ? PosDeBicho(objetivo) : PosMundo{};
            if (!objetivo) {
                float punto[3] = {};
                is.GetArg0Pos(punto, &p.poligono);
                p.x = punto[0], p.y = punto[1], p.z = punto[2];
            }
            // A bare point needs a floor polygon, and without one the instruction is skipped. An
            // entity is not held to this, since its position was taken from the entity itself.
            if (!objetivo && !p.poligono) {
                AvanzaScript();
                return;
            }
            IniciaTareaScript(TS_APUNTAR);
            SetOpcionModelo(false);
            bichoApuntado = objetivo;
            posObjetivo = p;
            IniciaApuntado();
            return;
        }
        case COD_GIRAR:
            IniciaTareaScript(TS_GIRAR);
            SetOpcionModelo(false);
            // The turn has no phases: UpdateScript waits for the movement state to end, and a
            // person without a movement manager relies on that same state.
            if (gestorMovimiento) {
                gestorMovimiento->Stop();
                gestorMovimiento->GirarA(uint32_t(is.GetArgAngulo()));
            }
            return;
        case COD_PARAPETO_ABAJO: IniciaPostura(6); return;
        case COD_PARAPETO_LADO: IniciaPostura(7); return;
        case COD_POSTURA: {
            // A posture of -1, or the one already held, moves on at once, since there would be no
            // change of posture to wait for.
            const int32_t p = is.GetArg0();
            if (p == -1 || (bicho && bicho->estadoLogico && bicho->estadoLogico->actual == p))
                AvanzaScript();
            else
                IniciaPostura(p);
            return;
        }
        case COD_RUTA: {
            const TextoArgumento nombre = is.GetArg0Texto();
            // With no world, no mission or no route of that name there is nothing to walk and the
            // script goes on to its next instruction.
            Ruta* r = g_Mundo && g_Mundo->mision ? g_Mundo->mision->rutas.FindRuta(nombre.c_str()) : nullptr;
            if (!r || !gestorMovimiento) {
                AvanzaScript();
                return;
            }
            IniciaTareaScript(TS_RUTA);
            SetOpcionModelo(false);
            // Walked through a patrol record of its own when its description gives none, from
            // where the person stands.
            if (!gestorMovimiento->CreaPatrulla() && !gestorMovimiento->SetPatrullaDestinoYPausa(r))
                gestorMovimiento->ReanudaPatrulla();
            return;
        }
        case COD_OCULTAR:
            if (bicho) {
                // The lists the person is in are noted before it is taken out of them. COD_MOSTRAR
                // puts it back into exactly these, so the two instructions work as a pair.
                flagsEntidad = bicho->listasMundo;
                if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, uint32_t(flagsEntidad), 1);
                bicho->SetVisible(false);
            }
            AvanzaScript();
            return;
        case COD_MOSTRAR:
            if (bicho) {
                if (g_Mundo) g_Mundo->AddBichoAListas(bicho, uint32_t(flagsEntidad), 1);
                bicho->SetVisible(true);
            }
            AvanzaScript();
            return;
        case COD_NADA_A:
        // These do nothing themselves; they open a new decision, which advances the script.
        case COD_NADA_B: ReiniciaScript(); return;
        case COD_IR_A_BICHO_4: IrABichoScript(is.GetArg0Bicho(), 4); return;
        case COD_IR_A_BICHO_3: IrABichoScript(is.GetArg0Bicho(), 3); return;
        case COD_ANIMACION: {
            TextoArgumento nombre;
            uint8_t mantener = 0;
            is.GetArgTextoByte(nombre, mantener);
            const int32_t id = FindIdAnimacion(nombre.c_str());
            // The task is opened before the animation starts, because ending the previous task may
            // stop whatever is playing. An unknown name gives a negative id, so the length is 0
            // and the task ends on its first tick.
            IniciaTareaScript(TS_ANIMACION);
            duracionAnim = id >= 0 && bicho ? bicho->GetFramesAnimacion(id) : 0;
            pararAlFinal = mantener ? 0 : 1;
            SetMotor(false);
            if (id >= 0 && reproductor) reproductor->Start(id);
            return;
        }
        case COD_GUARDIA:
            // Opens the guard in FG_PUESTO, which waits until the person has settled on its post.
            // The eye height set here for the posture is put back to 0 by TerminaTareaScript.
            IniciaTareaScript(TS_GUARDIA);
            SetOpcionModelo(true);
            AlturaVistaSegunEstado();
            duracionGuardia = is.GetArg0();
            if (vigilador) vigilador->ResetVista();
            faseScript = FG_PUESTO;
            SetMotor(true);
            return;
        case COD_INVISIBLE:
            // Unseen, the person leaves its own kinds out of what others perceive.
            if (bicho) {
                const uint64_t m = bicho->GetBitsTipo();
                // bitsPropios itself is not changed, so a later instruction with argument 0 can
                // give the same bits back.
                bicho->SetBitsTipo(is.GetArg0Byte() ? m & ~bitsPropios : m | bitsPropios);
            }
            AvanzaScript();
            return;
        case COD_CICLO: IniciaCiclo(is); return;
        case COD_EMERGER: {
            // Up to the scenario the dive leaves by; a motor that cannot take it ends the step.
            const int32_t destino = g_Mundo && bicho ? g_Mundo->GetDestinoSalidaBuceo(bicho->escenario) : -1;
            if (destino < 0 || !bicho->motor || !bicho->motor->EmergeAEscenario(bicho->pos, destino)) {
                DecideSiguiente();
                return;
            }
            IniciaTareaScript(TS_EMERGER);
            return;
        }
        case COD_VARIACION_ANDAR:
        case COD_ANDAR_NORMAL:
            // COD_ANDAR_NORMAL goes back to variation 0, while the other code looks its variation
            // up by name. Neither takes time, so a decision follows at once.
            if (bicho && bicho->motor)
                bicho->motor->SetVariacionAndar(
                    is.GetCodigo() == COD_ANDAR_NORMAL ? 0 : GetVariacionAndar(is.GetArg0Texto().c_str()));
            DecideSiguiente();
            return;
        default: AvanzaScript(); return;
    }
}

// A posture without a positive height sets 0, the same value the end of the guard restores.
void ComporAliadoScript::AlturaVistaSegunEstado() {
    if (!bicho || !bicho->vista) return;
    const float h = GetAlturaEstado(bicho->estadoLogico ? bicho->estadoLogico->actual : 0);
    bicho->vista->alturaOjos = h > 0 ? h : 0;
}

bool ComporAliadoScript::IsPuestoListo() const {
    return bicho && bicho->transfer && !bicho->transfer->IsLlegadaPendiente();
}

// The sign bit is masked off so that the remainders taken by the callers cannot be negative.
// Without a generator the answer is 0, which gives the lowest value of a range.
int32_t ComporAliadoScript::Azar() { return aleatorio ? aleatorio->Next() & 0x7FFFFFFF : 0; }

// The duration runs in whatever phase the guard is in, and a negative one is not touched, so that
// guard has no end of its own. When it reaches 0 during the aim, the burst or the lowering, those
// phases finish first, so the weapon is down before the script moves on.
void ComporAliadoScript::Guardia() {
    if (duracionGuardia > 0) duracionGuardia--;
    const bool acaba = duracionGuardia == 0;
    if (acaba && faseScript != FG_APUNTA && faseScript != FG_RAFAGA && faseScript != FG_BAJA) {
        DecideSiguiente();
        return;
    }
    // Checked after the countdown, so a guard without a weapon still ends on time.
    if (!(estado & kArmado) || !disparador) return;
    const bool listo = IsPuestoListo();
    const int32_t d = disparador->GetEstado();
    // The wait is base plus a random part below margen: pausa(1, 5) gives 1 to 5 ticks and
    // pausa(5, 11) gives 5 to 15.
    auto pausa = [&](int32_t base, int32_t margen) {
        modoGuardia = 1;
        faseScript = FG_PAUSA;
        SetMotor(true);
        esperaDisparo = base + Azar() % margen;
    };
    auto baja = [&] {
        faseScript = FG_BAJA;
        disparador->Bajar();
        SetMotor(true);
    };
    switch (faseScript) {
        case FG_PUESTO:
            if (!listo) break;
            pausa(1, 5);
            // Set after the call, because pausa itself leaves modoGuardia at 1.
            modoGuardia = 0;
            break;
        case FG_PAUSA:
            if (esperaDisparo > 0) esperaDisparo--;
            // The post is tested again when the pause is over: a person no longer settled returns
            // to FG_PUESTO and waits there instead of raising its weapon.
            if (esperaDisparo == 0) {
                if (listo) {
                    faseScript = FG_APUNTA;
                    disparador->Apuntar();
                } else {
                    faseScript = FG_PUESTO;
                }
            }
            SetMotor(true);
            break;
        case FG_APUNTA:
            if (d != Disparador::DISP_LEVANTADO) break;
            faseScript = FG_RAFAGA;
            // Half of the draws give one shot and the other half give 1 to 3 with equal weight.
            // The first shot is fired here and the rest by FG_RAFAGA.
            rafagas = Azar() % 2 ? 1 + Azar() % 3 : 1;
            disparador->DispararAlFrente();
            SetMotor(true);
            break;
        case FG_RAFAGA: {
            if (d != Disparador::DISP_TERMINADO && d != Disparador::DISP_PERDIDO) break;
            if (acaba) {
                baja();
                break;
            }
            // The count is read before it is lowered. With 3, the first shot has been fired
            // already; its end finds 3 and fires the second, the next finds 2 and fires the third,
            // and the last finds 1 and stops. After the burst a person in logical state 0 pauses
            // with no call to Bajar, while in other states the weapon is lowered first.
            const int32_t quedan = rafagas;
            if (rafagas > 0) rafagas--;
            if (quedan >= 2 && listo)
                disparador->DispararAlFrente();
            else if (bicho && bicho->estadoLogico && bicho->estadoLogico->actual != 0)
                baja();
            else
                pausa(5, 11);
            break;
        }
        case FG_BAJA:
            if (d != Disparador::DISP_BAJADO) break;
            if (listo)
                pausa(5, 11);
            else
                faseScript = FG_PUESTO;
            break;
        default: break;
    }
}

void ComporAliadoScript::IniciaCiclo(InstanciaScript& is) {
    // The record is allocated once and filled again for later cycles. If there is no memory for
    // it, the instruction is skipped.
    if (!cicloAnim) cicloAnim.reset(new (std::nothrow) CicloAnim);
    if (!cicloAnim) {
        AvanzaScript();
        return;
    }
    // A name beginning with "*" leaves that part out; a name no state has plays nothing.
    auto anim = [&](int32_t i, int32_t* tiene) {
        const TextoArgumento nombre = is.GetArgTexto(i);
        if (tiene) *tiene = nombre.empty() || nombre[0] != '*' ? 1 : 0;
        return tiene && !*tiene ? -1 : FindIdAnimacion(nombre.c_str());
    };
    CicloAnim& c = *cicloAnim;
    c.duracion = is.GetArgEntero(0);
    // Animation A has no flag of its own, so its name is looked up as written and the asterisk
    // rule does not apply to it.
    c.animA = anim(1, nullptr);
    c.minA = is.GetArgEntero(2), c.maxA = is.GetArgEntero(3);
    c.animB = anim(4, &c.tieneB);
    c.minB = is.GetArgEntero(5), c.maxB = is.GetArgEntero(6);
    c.intro = anim(7, &c.tieneIntro);
    c.salida = anim(8, &c.tieneSalida);
    IniciaTareaScript(TS_CICLO);
    contadorCiclo = c.duracion;
    SetMotor(false);
    // The first phase passes straight on to the intro or to the choice of repetitions.
    FaseCiclo(FC_INICIO);
}

// The range includes both ends: 2 and 5 give a margin of 4 and results 2 to 5. The margin is
// worked out in 64 bits so that distant limits do not overflow, and a minimum that is not below
// the maximum is returned as it is.
int32_t ComporAliadoScript::Repeticiones(int32_t minimo, int32_t maximo) {
    if (minimo >= maximo) return minimo;
    const int64_t margen = int64_t(maximo) - minimo + 1;
    return int32_t(minimo + int64_t(Azar()) % margen);
}

// Unknown animations, a missing player and negative counts all give 0, which FaseCiclo reads as
// nothing to play.
int32_t ComporAliadoScript::FramesAnim(int32_t id) const {
    const int32_t n = id >= 0 && reproductor ? reproductor->GetNumFrames(id) : 0;
    return n > 0 ? n : 0;
}

// TerminaFase goes first, while faseScript still names the phase being left, so that its animation
// can be stopped. FC_INICIO and FC_REPETICIONES are stops on the way: they choose and call this
// method again, and faseScript does not take their values.
void ComporAliadoScript::FaseCiclo(int32_t f) {
    TerminaFase();
    const CicloAnim* c = cicloAnim.get();
    if (!c) {
        DecideSiguiente();
        return;
    }
    switch (f) {
        case FC_INICIO: FaseCiclo(c->tieneIntro ? FC_INTRO : FC_REPETICIONES); return;
        case FC_REPETICIONES:
            esperaAnim = 0;
            // Drawn anew on each round of A and B, so the number of plays may vary from one round
            // to the next.
            repeticionesA = Repeticiones(c->minA, c->maxA);
            repeticionesB = c->tieneB ? Repeticiones(c->minB, c->maxB) : 0;
            // Nothing to play: the cycle ends rather than restarting every tick.
            if (FramesAnim(c->animA) == 0 && (!c->tieneB || FramesAnim(c->animB) == 0)) {
                DecideSiguiente();
                return;
            }
            FaseCiclo(FC_A);
            return;
        case FC_A:
            faseScript = FC_A;
            esperaAnim = LanzaAnimacion(c->animA);
            // The play just started is discounted at once. A count of 3 gives three plays, and a
            // count of 0 still gives one, because the test comes after the animation.
            if (repeticionesA > 0) repeticionesA--;
            return;
        case FC_B:
            // Without a B part, asking for it ends the cycle; CicloTick avoids this by going from
            // A straight back to the choice of repetitions.
            if (!c->tieneB) {
                DecideSiguiente();
                return;
            }
            faseScript = FC_B;
            esperaAnim = LanzaAnimacion(c->animB);
            if (repeticionesB > 0) repeticionesB--;
            return;
        case FC_INTRO:
        case FC_SALIDA:
            faseScript = f;
            esperaAnim = LanzaAnimacion(f == FC_INTRO ? c->intro : c->salida);
            return;
        default: DecideSiguiente(); return;
    }
}

// Two counters run here: contadorCiclo for the whole cycle, which stands still during the intro
// and the exit, and esperaAnim for the animation playing.
void ComporAliadoScript::CicloTick() {
    const CicloAnim* c = cicloAnim.get();
    if (!c) {
        DecideSiguiente();
        return;
    }
    // A negative duration lasts for ever.
    if (contadorCiclo > 0 && faseScript != FC_INTRO && faseScript != FC_SALIDA) contadorCiclo--;
    if (esperaAnim > 0) esperaAnim--;
    if (contadorCiclo == 0 && faseScript != FC_SALIDA) {
        if (esperaAnim != 0) {
            // The time ran out in the middle of an animation. With 12 frames left the cycle is
            // given 12 more ticks, both counters reach 0 together, and the exit starts from a
            // finished pose.
            contadorCiclo = esperaAnim;
        } else {
            if (c->tieneSalida)
                FaseCiclo(FC_SALIDA);
            else
                DecideSiguiente();
            return;
        }
    }
    if (esperaAnim != 0) return;
    // A repeats until its count is spent, then B does the same if there is one, and new counts are
    // drawn. The intro joins that loop, and the exit ends the task.
    switch (faseScript) {
        case FC_A: FaseCiclo(repeticionesA > 0 ? FC_A : c->tieneB ? FC_B : FC_REPETICIONES); break;
        case FC_B: FaseCiclo(repeticionesB > 0 ? FC_B : FC_REPETICIONES); break;
        case FC_INTRO: FaseCiclo(FC_REPETICIONES); break;
        case FC_SALIDA: DecideSiguiente(); break;
        default: break;
    }
}

// A refused walk does not skip the instruction. IniciaMirarFijo leaves script mode for a fixed
// look, and when that look ends continuarScript is raised so that the script can be taken up
// again.
void ComporAliadoScript::IniciaMarcha(const PosMundo& p, bool correr, bool mitad, int32_t postura) {
    TerminaFase();
    faseScript = FS_ANDANDO;
    if (!gestorMovimiento ||
        gestorMovimiento->GoToPos(p, VelocidadPaso(correr, mitad), correr, postura, 0, PosturaPaso(), OpcionesPaso()))
        IniciaMirarFijo();
}

// The walk with a final facing: girarAlFinal makes UpdateScript add the turn to anguloFinal once
// the person arrives. ContinuaScript uses it to return to the place and angle the script had
// noted.
void ComporAliadoScript::IrAPosScript(const PosMundo& p, bool correr, bool mitad, int32_t postura, uint32_t angulo) {
    anguloFinal = angulo;
    girarAlFinal = 1;
    IniciaTareaScript(TS_ANDAR);
    SetOpcionModelo(false);
    IniciaMarcha(p, postura == 0 && correr, mitad, postura);
}

// Unlike a walk to a point, a refused walk to an object simply moves the script on. Running again
// needs posture 0.
void ComporAliadoScript::IrAObjetoScript(Transfer* objeto, bool correr, bool mitad, int32_t postura) {
    IniciaTareaScript(TS_IR_A_OBJETO);
    SetOpcionModelo(false);
    const bool r = postura == 0 && correr;
    if (!gestorMovimiento ||
        gestorMovimiento->GoToObjeto(objeto, VelocidadPaso(r, mitad), r, postura, PosturaPaso(), OpcionesPaso()))
        AvanzaScript();
}

void ComporAliadoScript::IniciaPostura(int32_t postura) {
    IniciaTareaScript(TS_POSTURA);
    SetOpcionModelo(false);
    if (gestorMovimiento) {
        gestorMovimiento->Stop();
        gestorMovimiento->CambiarPostura(postura, nullptr);
    }
    // Raised so that the task does not end before the change has begun. UpdateScript raises it
    // again while the motor is awaited, and decides when it finds the flag down with nothing
    // pending.
    flagsAcciones |= kAccionPostura;
}

// The approach has three phases: run to the entity, look at it, then take the requested posture
// facing it. Without a target or a movement manager, or when the walk is refused, the instruction
// is skipped.
void ComporAliadoScript::IrABichoScript(Bicho* objetivo, int32_t postura) {
    IniciaTareaScript(TS_IR_A_BICHO);
    SetOpcionModelo(true);
    posturaDestino = postura;
    bichoDestino = objetivo;
    faseScript = FS_HACIA_BICHO;
    if (!objetivo || !gestorMovimiento) {
        AvanzaScript();
        return;
    }
    if (gestorMovimiento->GoToPos(PosDeBicho(objetivo), VelocidadPaso(true, false), 1, 0, 0, kTipoMovAproximacion,
                                  kFlagsAproximacion)) {
        AvanzaScript();
        return;
    }
    SetMotor(false);
}

// A person in a window posture that holds no window raises its weapon before looking; others look
// first and raise it later. Both ways meet in FS_MIRANDO.
void ComporAliadoScript::IniciaApuntado() {
    const bool enVentana = bicho && bicho->estadoLogico && bicho->estadoLogico->IsEnVentana();
    if (enVentana && bicho && !bicho->ventana && disparador) {
        faseScript = FS_LEVANTANDO;
        disparador->Apuntar();
        return;
    }
    faseScript = FS_MIRANDO;
    if (vigilador) vigilador->MirarPos(posObjetivo, kFlagsMirarApuntado);
}

// Goes from raising to looking, firing and lowering, moving on when the watcher or the weapon
// reports that its part is done.
void ComporAliadoScript::TickApuntado() {
    const int32_t disparo = disparador ? disparador->GetEstado() : int32_t(Disparador::DISP_BAJADO);
    switch (faseScript) {
        case FS_LEVANTANDO:
            if (disparo == Disparador::DISP_LEVANTADO) {
                faseScript = FS_MIRANDO;
                if (vigilador) vigilador->MirarPos(posObjetivo, kFlagsMirarApuntado);
            }
            break;
        case FS_MIRANDO:
            if (!VigiladorListo(vigilador.get())) break;
            // Unarmed, the look is all there is.
            if (!disparador) {
                DecideSiguiente();
                break;
            }
            faseScript = FS_DISPARANDO;
            // A true answer from ApuntarSiNo puts the shot off: FS_DISPARANDO fires when it sees
            // the weapon raised. Otherwise the shot is ordered now.
            if (!disparador->ApuntarSiNo()) disparador->DispararAPos(posObjetivo);
            break;
        case FS_DISPARANDO:
            if (disparo == Disparador::DISP_TERMINADO) {
                // The aimed entity is sent event 5, the one MensajeReaccion treats as an impact,
                // with the shooter's own position as its origin. The record lives on this stack
                // frame, so a receiver must copy what it needs during the call.
                if (bichoApuntado && bicho) {
                    MensajeImpacto impacto;
                    impacto.tirador = bicho;
                    impacto.pos[0] = bicho->pos[0], impacto.pos[1] = bicho->pos[1], impacto.pos[2] = bicho->pos[2];
                    impacto.poligono = bicho->poligono;
                    bichoApuntado->NotifyEvento(5, reinterpret_cast<intptr_t>(&impacto));
                }
                faseScript = FS_BAJANDO;
                disparador->Bajar();
            } else if (disparo == Disparador::DISP_LEVANTADO) {
                disparador->DispararAPos(posObjetivo);
            }
            break;
        case FS_BAJANDO:
            if (disparo == Disparador::DISP_BAJADO) DecideSiguiente();
            break;
        default: break;
    }
}

// Ticks the current task and decides again when it ends. Before that, a civilian (kinds 7 and 8)
// whose attention chose AT_ENEMIGO abandons the script and escapes.
void ComporAliadoScript::UpdateScript() {
    if ((tipoPersona == 7 || tipoPersona == 8) && TipoEleccion() == AtencionChusma::AT_ENEMIGO) {
        IniciaHuida();
        return;
    }
    const int32_t mov = GetEstadoMovimiento();
    switch (tareaScript) {
        case TS_DECIDIR: DecideScript(); break;
        case TS_ESPERAR:
            if (esperaScript == kEsperaSiempre) break;
            if (esperaScript <= 0) {
                DecideSiguiente();
                break;
            }
            esperaScript--;
            break;
        case TS_ANDAR:
            if (!Acabado(mov)) break;
            // The first arrival leads to the turn when a final facing was asked for. The end of
            // that turn, in another phase, leads to the decision.
            if (faseScript == FS_ANDANDO && girarAlFinal) {
                faseScript = FS_GIRO_FINAL;
                if (gestorMovimiento) gestorMovimiento->GirarA(anguloFinal);
            } else {
                DecideSiguiente();
            }
            break;
        case TS_APUNTAR: TickApuntado(); break;
        case TS_RUTA:
        case TS_GIRAR:
            if (Acabado(mov)) DecideSiguiente();
            break;
        case TS_POSTURA:
            if (IsEsperandoMotor())
                flagsAcciones |= kAccionPostura;
            else if (!(flagsAcciones & kAccionPostura))
                DecideSiguiente();
            break;
        case TS_IR_A_BICHO:
            if (faseScript == FS_HACIA_BICHO) {
                if (mov == GestorMovimiento::HECHO) {
                    faseScript = FS_MIRANDO_BICHO;
                    // An entity lost during the approach is replaced by a default position, so the
                    // phases still follow one another to the end.
                    if (vigilador) vigilador->MirarPos(bichoDestino ? PosDeBicho(bichoDestino) : PosMundo{}, 0);
                    SetMotor(false);
                } else if (mov == GestorMovimiento::FALLIDO) {
                    DecideSiguiente();
                }
            } else if (faseScript == FS_MIRANDO_BICHO) {
                if (!VigiladorListo(vigilador.get())) break;
                faseScript = FS_POSTURA_BICHO;
                if (gestorMovimiento) gestorMovimiento->CambiarPostura(posturaDestino, bichoDestino);
                flagsAcciones |= kAccionPostura;
                SetMotor(false);
            } else if (faseScript == FS_POSTURA_BICHO && !IsEsperandoMotor()) {
                DecideSiguiente();
            }
            break;
        case TS_IR_A_OBJETO:
        case TS_USAR_OBJETO:
            if (Acabado(mov)) DecideSiguiente();
            break;
        case TS_GUARDIA: Guardia(); break;
        case TS_CICLO: CicloTick(); break;
        case TS_EMERGER:
            if (bicho && bicho->motor && (bicho->motor->GetEstado() == 2 || bicho->motor->GetEstado() == 3))
                DecideSiguiente();
            break;
        case TS_ANIMACION:
            if (duracionAnim <= 0) {
                if (pararAlFinal) PararAnim();
                pararAlFinal = 0;
                DecideSiguiente();
            }
            duracionAnim--;
            break;
        default: break;
    }
}

// Undoes what the task changed: the motor is turned on for tasks that kept it off, the eye height
// goes back to 0 after a guard, and movement tasks are stopped so that the next one does not
// inherit a walk.
void ComporAliadoScript::TerminaTareaScript() {
    switch (tareaScript) {
        case TS_ESPERAR: SetMotor(true); break;
        case TS_ANDAR:
        case TS_RUTA:
        case TS_POSTURA:
        case TS_GIRAR: Stop(); break;
        case TS_ANIMACION:
            // A person out of action keeps its animation, since stopping it here would cut the
            // pose of the fallen body.
            if (bicho && !(bicho->flagsEstado & Bicho::kFueraDeAccion)) PararAnim();
            SetMotor(true);
            break;
        case TS_GUARDIA:
            if (bicho && bicho->vista) bicho->vista->alturaOjos = 0;
            SetMotor(true);
            break;
        case TS_CICLO: SetMotor(true); break;
        default: break;
    }
}

// The range test relies on the cycle's playing phases, FC_A to FC_SALIDA, having consecutive
// numbers.
void ComporAliadoScript::TerminaFaseScript() {
    if (tareaScript == TS_CICLO && faseScript >= FC_A && faseScript <= FC_SALIDA && bicho &&
        !(bicho->flagsEstado & Bicho::kFueraDeAccion))
        PararAnim();
}

// Takes an interrupted script up again by walking back first, to its object if it noted one,
// otherwise to its position and angle. False means there is no script to resume.
bool ComporAliadoScript::ContinuaScript() {
    if (!script || !script->programa) return false;
    script->Recontinua();
    // Makes the decision after the walk carry out the instruction the script stands at instead of
    // advancing past it.
    scriptArrancado = 0;
    if (Transfer* objeto = static_cast<Transfer*>(script->posRecontinuar)) {
        IrAObjetoScript(objeto, true, false, 0);
        return true;
    }
    PosMundo p;
    p.x = script->posicion[0], p.y = script->posicion[1], p.z = script->posicion[2];
    p.poligono = script->poligono;
    IrAPosScript(p, false, false, GetPosturaSegunEstado(), uint32_t(script->angulo));
    return true;
}

// The autonomous combat.

namespace {

// The autonomous tasks.
enum : int32_t {
    // Tasks are started with kTareaDefensa and kTareaPuesto but ticked and ended by TA_DEFENSA and
    // TA_PUESTO, so each pair has to keep the same value.
    TA_DECIDIR = 1,
    TA_DEFENSA = 2,
    TA_PUESTO = 3,
    TA_ATAQUE = 4,
    TA_INVESTIGA = 9,
    TA_MIRAR_FIJO = 12,
};

// Phases of the defence, the post, the attack and the investigation.
enum : int32_t {
    // The autonomous phases share faseAuto and their numbers do not overlap, including those of
    // the vigil (23 and 24) and of the tied prisoner (32 to 36) defined further down.
    FD_POSTURA = 1,
    FD_VIGILA = 2,
    FD_GIRO = 3,
    FD_APUNTA = 4,
    FD_DISPARANDO = 5,
    FD_PAUSA = 6,
    FD_HACIA_RUIDO = 7,
    FD_BAJA = 8,
    FP_ANDANDO = 9,
    FP_GIRO = 10,
    FP_COLOCA = 11,
    FP_APUNTA = 12,
    FP_VIGILA = 13,
    FP_APUNTANDO = 14,
    FP_DISPARANDO = 15,
    FP_VUELTA = 16,
    FP_REGRESA = 17,
    FP_PAUSA = 18,
    FA_MIRA = 19,
    FA_DISPARA = 20,
    FA_PAUSA = 21,
    FA_BAJA = 22,
    FI_GIRO = 29,
    FI_BARRIDO = 30,
    FI_BAJA = 31,
};

// The tied phases: tied, being freed, free, walking to another prisoner, freeing it.
enum : int32_t { FT_ATADO = 32, FT_LIBERADO = 33, FT_LIBRE = 34, FT_HACIA_PRESO = 35, FT_LIBERANDO = 36 };

// The threat summaries of the defence and the investigation.
enum : int32_t { AM_NADA = 1, AM_ENEMIGO = 4, AM_POSICION = 16 };

constexpr uint32_t kFlagsMirarBicho = 146;
constexpr int32_t kEsperaAtaque = 50;
constexpr int32_t kEsperaBarrido = 50;
constexpr int32_t kEsperaDefensa = 25;
// Ticks of watch from a post before aiming at a target (or, with none, before the watch starts
// over), and of the pause after a shot.
constexpr int32_t kEsperaVigiliaPuesto = 25;
// How far from its post a person watching without its window may stand before it walks back.
constexpr float kAlcancePuesto = 25.0f;
constexpr int32_t kEsperaPausaPuesto = 50;
// The logical state of a person leaning at a window.
constexpr int32_t kEstadoEnVentana = 3;
// The entity's state word while it stands posed for a defence or a post.
constexpr uint32_t kBichoPosado = 0x80000;

bool Acaba(int32_t estadoMovimiento) {
    return estadoMovimiento == GestorMovimiento::HECHO || estadoMovimiento == GestorMovimiento::FALLIDO;
}

// No watcher reads as class 1, a finished look, which keeps the attack from waiting for it.
int32_t ClaseVigilador(const Vigilador* v) { return v ? v->GetClaseEstado() : 1; }

} // namespace

bool ComporAliadoScript::IsCombatiente() const { return (estado & 0x1000) != 0; }

// Gives 0 when nothing was chosen. The ticks below test the plain numbers: 1 to 3 are targets to
// attack, while 4 and 5 bring a position to turn to.
int32_t ComporAliadoScript::TipoEleccion() const { return atencion && atencion->hayObjetivo ? atencion->tipo : 0; }

void ComporAliadoScript::TomaObjetivo(Objetivo& destino) {
    if (atencion) {
        TomaObjetivoDe(destino, atencion->objetivo);
    } else {
        SueltaObjetivo(destino);
    }
}

// Keeps the count of attackers in step: the old target loses one and the new one gains one.
// atacado records which entity includes this person, so that CargaDe can leave it out.
void ComporAliadoScript::TomaObjetivoDe(Objetivo& destino, const Objetivo& fuente) {
    // Copied first, because releasing destino would empty fuente if both were the same object.
    const Objetivo copia = fuente;
    SueltaObjetivo(destino);
    destino = copia;
    Bicho* b = destino.GetBicho();
    if (b) b->numAtacantes++;
    if (atencion) atencion->atacado = b;
}

// The entity is read before the reference is cleared, since afterwards there would be no way to
// reach its count. The count does not go below 0, and atacado is forgotten when it names this same
// entity.
void ComporAliadoScript::SueltaObjetivo(Objetivo& o) {
    Bicho* b = o.IsVacio() ? nullptr : o.GetBicho();
    if (b && b->numAtacantes > 0) b->numAtacantes--;
    if (atencion && b && atencion->atacado == b) atencion->atacado = nullptr;
    o.Clear();
}

// Counts the targets held in the three fields once more without taking them again. It suits
// entities whose counts do not include them yet; on targets already counted it would count them
// twice.
void ComporAliadoScript::CuentaObjetivosTomados() {
    for (Objetivo* o : {&objetivoDefensa, &objetivoPuesto, &objetivoAtaque})
        if (Bicho* b = o->IsVacio() ? nullptr : o->GetBicho()) b->numAtacantes++;
}

// The old phase is ended while faseAuto still names it, because TerminaFaseAuto decides what to
// stop by that value.
void ComporAliadoScript::SetFaseAuto(int32_t f) {
    TerminaFaseAuto();
    faseAuto = f;
}

// Turns the attention's choice into a task. Damage, an enemy heard and a vehicle heard are
// investigated at their position; the kinds from AT_ENEMIGO to AT_SENTIDO are attacked, a test
// that relies on the order of those values. Persons that are not combatants stay in the decision.
void ComporAliadoScript::DecideAutonomo() {
    const int32_t t = TipoEleccion();
    if (!t) return;
    // Civilians never attack: a body or a fallen person in sight makes them escape.
    if (tipoPersona == 7 || tipoPersona == 8) {
        if (t == AtencionChusma::AT_ENEMIGO) IniciaHuida();
        return;
    }
    if (!IsCombatiente()) return;
    if (t == AtencionChusma::AT_DANO || t == AtencionChusma::AT_VEHICULO_OIDO)
        IniciaInvestiga(atencion->pos);
    else if (t >= AtencionChusma::AT_ENEMIGO && t <= AtencionChusma::AT_SENTIDO)
        IniciaAtaque(atencion->objetivo);
}

void ComporAliadoScript::IniciaAtaque(const Objetivo& objetivo) {
    // Callers pass fields such as objetivoInvestiga, which the ending of the current task clears.
    // The copy keeps the target alive across IniciaTareaAutonoma.
    const Objetivo copia = objetivo;
    IniciaTareaAutonoma(TA_ATAQUE);
    SetOpcionModelo(false);
    TomaObjetivoDe(objetivoAtaque, copia);
    MiraAtaque();
}

// The person stops before looking, so that the aim starts from a standstill. TickAtaque fires when
// the watcher has finished.
void ComporAliadoScript::MiraAtaque() {
    SetFaseAuto(FA_MIRA);
    Stop();
    if (vigilador) vigilador->MirarBicho(objetivoAtaque, kFlagsMirarBicho);
}

void ComporAliadoScript::DisparaAtaque() {
    if (!objetivoAtaque.IsVacio()) {
        SetFaseAuto(FA_DISPARA);
        if (!disparador) {
            SetFaseAuto(FA_PAUSA);
            esperaAtaque = kEsperaAtaque;
            return;
        }
        // A true answer leaves the person in FA_DISPARA, and the tick fires when the weapon
        // reports that it is up.
        if (disparador->ApuntarSiNo()) return;
        // A shot is ordered only at a target the watcher perceives. If it is unseen or the shot is
        // refused, control falls through to the pause.
        if (vigilador && vigilador->IsPercibido(objetivoAtaque) &&
            disparador->DispararABicho(objetivoAtaque.GetBicho()))
            return;
    }
    SetFaseAuto(FA_PAUSA);
    esperaAtaque = kEsperaAtaque;
}

// The target is released and taken again on each tick, so the field follows the attention and is
// empty when nothing was chosen. The first part decides whether the attack still makes sense; the
// second advances its phase.
void ComporAliadoScript::TickAtaque() {
    SueltaObjetivo(objetivoAtaque);
    const int32_t t = TipoEleccion();
    if (atencion && atencion->hayObjetivo) {
        if (t < 1 || t > 6) {
            DecideSiguiente();
            return;
        }
        // The enemy is no longer seen but a position is known, so the attack gives way to an
        // investigation of it.
        if ((t == 4 || t == 5) && IsCombatiente()) {
            IniciaInvestiga(atencion->pos);
            return;
        }
        if (t >= 1 && t <= 3) {
            if (IsCombatiente()) {
                TomaObjetivo(objetivoAtaque);
                if (faseAuto == FA_PAUSA || faseAuto == FA_BAJA) MiraAtaque();
            } else if (faseAuto != FA_BAJA) {
                if (disparador) disparador->SetEstadoEspera();
                SetFaseAuto(FA_BAJA);
                if (disparador) disparador->Bajar();
            }
        }
    }
    const int32_t disparo = disparador ? disparador->GetEstado() : int32_t(Disparador::DISP_BAJADO);
    switch (faseAuto) {
        case FA_MIRA: {
            const int32_t c = ClaseVigilador(vigilador.get());
            // Class 0 is a look still under way. Classes 1 and 2 are a finished one, and others
            // give the attack up.
            if (c == 0) break;
            if (c == 1 || c == 2) {
                if (!objetivoAtaque.IsVacio()) DisparaAtaque();
            } else {
                DecideSiguiente();
            }
            break;
        }
        case FA_DISPARA:
            // While the weapon rises or fires there is nothing to do. A raised weapon fires if the
            // target is still perceived; a shot that ended or was lost leads to the pause.
            if (disparo == Disparador::DISP_DISPARANDO || disparo == Disparador::DISP_LEVANTANDO) break;
            if (disparo == Disparador::DISP_TERMINADO || disparo == Disparador::DISP_PERDIDO) {
                SetFaseAuto(FA_PAUSA);
                esperaAtaque = kEsperaAtaque;
            } else if (disparo == Disparador::DISP_LEVANTADO) {
                if (vigilador && vigilador->IsPercibido(objetivoAtaque)) {
                    disparador->DispararABicho(objetivoAtaque.GetBicho());
                } else {
                    SetFaseAuto(FA_PAUSA);
                    esperaAtaque = kEsperaAtaque;
                }
            } else {
                DecideSiguiente();
            }
            break;
        case FA_PAUSA:
            if (esperaAtaque > 0) esperaAtaque--;
            if (!objetivoAtaque.IsVacio()) {
                DisparaAtaque();
            } else if (esperaAtaque == 0) {
                SetFaseAuto(FA_BAJA);
                if (disparador) disparador->Bajar();
            }
            break;
        case FA_BAJA:
            if (disparo != Disparador::DISP_BAJANDO) DecideSiguiente();
            break;
        default: break;
    }
}

// The task has three phases: turn to the position, sweep the surroundings with the eyes, and
// return to rest with the weapon down.
void ComporAliadoScript::IniciaInvestiga(const PosMundo& p) {
    IniciaTareaAutonoma(TA_INVESTIGA);
    SetOpcionModelo(false);
    posInvestiga = p;
    FaseInvestiga(FI_GIRO);
}

void ComporAliadoScript::FaseInvestiga(int32_t f) {
    SetFaseAuto(f);
    if (f == FI_GIRO) {
        if (vigilador) vigilador->ResetVista();
        GirarHacia(posInvestiga);
    } else if (f == FI_BARRIDO) {
        esperaBarrido = kEsperaBarrido;
        if (vigilador) vigilador->Barrer();
    } else if (f == FI_BAJA) {
        if (vigilador) vigilador->ResetVista();
        if (disparador) disparador->BajarSiApuntando();
    }
}

// The threat is summed up anew on each tick from the attention and then read by the phase. An
// enemy in sight turns the investigation into an attack from whichever phase it is in.
void ComporAliadoScript::TickInvestiga() {
    if (esperaBarrido > 0) esperaBarrido--;
    amenazaInvestiga = AM_NADA;
    objetivoInvestiga.Clear();
    const int32_t t = IsCombatiente() ? TipoEleccion() : 0;
    if (t == 4 || t == 5) {
        amenazaInvestiga = AM_POSICION;
        // A newer position replaces the old one at once, but the person turns to it only from
        // FI_BAJA; a turn or a sweep under way is not started over.
        posInvestiga = atencion->pos;
    } else if (t >= 1 && t <= 3) {
        amenazaInvestiga = AM_ENEMIGO;
        objetivoInvestiga = atencion->objetivo;
    }
    switch (faseAuto) {
        case FI_GIRO:
            if (amenazaInvestiga == AM_ENEMIGO)
                IniciaAtaque(objetivoInvestiga);
            else if (GetEstadoMovimiento() != GestorMovimiento::EN_CURSO)
                FaseInvestiga(FI_BARRIDO);
            break;
        case FI_BARRIDO:
            if (amenazaInvestiga == AM_ENEMIGO)
                IniciaAtaque(objetivoInvestiga);
            else if (esperaBarrido == 0)
                FaseInvestiga(FI_BAJA);
            break;
        case FI_BAJA:
            if (amenazaInvestiga == AM_ENEMIGO)
                IniciaAtaque(objetivoInvestiga);
            else if (amenazaInvestiga == AM_POSICION)
                FaseInvestiga(FI_GIRO);
            else if (disparador && disparador->GetEstado() != Disparador::DISP_BAJANDO)
                DecideSiguiente();
            break;
        default: break;
    }
}

// Common entry of both kinds of defence. With buscaEnemigos at 0 the attention skips its search by
// hearing; TerminaTareaAuto sets it to 1 again when the defence ends.
void ComporAliadoScript::EntraDefensa() {
    IniciaTareaAutonoma(kTareaDefensa);
    SetOpcionModelo(true);
    Stop();
    if (vigilador) vigilador->ActivaVista();
    if (atencion) atencion->buscaEnemigos = 0;
}

// Defends in the direction the body already faces, so the cover and the posed bit are set at once.
// DefiendeHacia differs: it may have to turn first, and the cover waits for that turn.
void ComporAliadoScript::IniciaDefensa(int32_t postura) {
    EntraDefensa();
    posturaDefensa = postura;
    anguloDefensa = bicho ? bicho->angulo : 0;
    PonParapetoDefensa();
    if (bicho) bicho->flagsEstado |= kBichoPosado;
    FaseDefensa(FD_POSTURA);
}

// Converts the 32-bit angle of the body to degrees, 0x40000000 being 90. Once the cover has been
// used up, parapetoAgotado keeps a new one from being placed.
void ComporAliadoScript::PonParapetoDefensa() {
    if (parapetoAgotado || !bicho) return;
    const float grados = float(double(bicho->angulo) * (360.0 / 4294967296.0));
    parapeto.PonParapeto(kMaxImpactosCubierta, grados, kAnchoParapeto, kAnchoParapeto, bicho);
}

// A person already defending keeps its posture and just turns. Otherwise the defence is opened
// with a posture chosen from the present one.
void ComporAliadoScript::DefiendeHacia(uint32_t angulo) {
    anguloDefensa = angulo;
    if (IsDefendiendo()) {
        FaseDefensa(FD_GIRO);
        return;
    }
    EntraDefensa();
    const int32_t e = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
    // States 0, 7 and 8 lead to 8, states 2 and 5 to 2, and the rest up to 8 to 1. A state above 8
    // leaves the posture of the previous defence.
    if (e == 0 || e == 7 || e == 8)
        posturaDefensa = 8;
    else if (e == 2 || e == 5)
        posturaDefensa = 2;
    else if (e <= 8)
        posturaDefensa = 1;
    FaseDefensa(FD_POSTURA);
}

// Holds the actions made on entering a phase. Those that need none, such as FD_DISPARANDO, are set
// by the tick through SetFaseAuto.
void ComporAliadoScript::FaseDefensa(int32_t f) {
    SetFaseAuto(f);
    switch (f) {
        case FD_POSTURA: CambiarPosturaHacia(posturaDefensa, nullptr); break;
        case FD_VIGILA:
            if (vigilador) vigilador->ResetVista();
            break;
        case FD_GIRO:
            if (vigilador) vigilador->ResetVista();
            if (gestorMovimiento) gestorMovimiento->GirarA(anguloDefensa);
            break;
        case FD_APUNTA:
            if (objetivoDefensa.IsVacio()) break;
            if (vigilador) vigilador->MirarBicho(objetivoDefensa, kFlagsMirarBicho);
            if (disparador) disparador->ApuntarSiNo();
            break;
        case FD_PAUSA:
            // TickDefensa lowers this wait in whatever phase it is, so the time keeps running
            // while the person turns to a noise.
            esperaDisparoDefensa = kEsperaDefensa;
            if (disparador) disparador->BajarSiApuntando();
            break;
        case FD_HACIA_RUIDO:
            if (vigilador) vigilador->ResetVista();
            GirarHacia(posDefensa);
            break;
        case FD_BAJA:
            if (disparador) disparador->BajarSiApuntando();
            esperaApuntarDefensa = kEsperaDefensa;
            break;
        default: break;
    }
}

void ComporAliadoScript::MiraDefensa() {
    if (vigilador) vigilador->MirarBicho(objetivoDefensa, kFlagsMirarBicho);
}

// As in the investigation, the threat is rebuilt on each tick. The old target is released before
// the new one is taken, which keeps its attacker count right.
void ComporAliadoScript::TickDefensa() {
    if (esperaDisparoDefensa > 0) esperaDisparoDefensa--;
    amenazaDefensa = AM_NADA;
    SueltaObjetivo(objetivoDefensa);
    posDefensa = PosMundo{};
    const int32_t t = IsCombatiente() ? TipoEleccion() : 0;
    if (t == 4 || t == 5) {
        amenazaDefensa = AM_POSICION;
        posDefensa = atencion->pos;
    } else if (t >= 1 && t <= 3) {
        amenazaDefensa = AM_ENEMIGO;
        TomaObjetivo(objetivoDefensa);
    }
    const int32_t mov = GetEstadoMovimiento();
    const bool posado = bicho && (bicho->flagsEstado & kBichoPosado);
    const int32_t disparo = disparador ? disparador->GetEstado() : 0;
    switch (faseAuto) {
        case FD_POSTURA:
            // A failed change of posture also leads to the turn, so the defence is set up in the
            // posture the person has.
            if (Acaba(mov)) FaseDefensa(FD_GIRO);
            break;
        case FD_VIGILA:
            if (amenazaDefensa == AM_ENEMIGO) {
                MiraDefensa();
                FaseDefensa(FD_APUNTA);
            } else if (amenazaDefensa == AM_POSICION) {
                FaseDefensa(FD_HACIA_RUIDO);
            }
            break;
        case FD_GIRO:
            // A threat interrupts the turn only when the person is already posed. One that is
            // still setting up its defence finishes the turn first, since otherwise it would fight
            // without its cover.
            if (posado && amenazaDefensa == AM_ENEMIGO) {
                Stop();
                MiraDefensa();
                FaseDefensa(FD_APUNTA);
            } else if (posado && amenazaDefensa == AM_POSICION) {
                Stop();
                FaseDefensa(FD_HACIA_RUIDO);
            } else if (mov != GestorMovimiento::EN_CURSO) {
                // The cover is placed after the turn because it takes its centre from the body's
                // angle at that moment.
                if (Acaba(mov) && bicho && !posado) {
                    bicho->flagsEstado |= kBichoPosado;
                    PonParapetoDefensa();
                }
                FaseDefensa(FD_VIGILA);
            }
            break;
        case FD_APUNTA: {
            const bool capaz = disparador && disparo != Disparador::DISP_LEVANTANDO;
            if (amenazaDefensa == AM_ENEMIGO) {
                if (!capaz) break;
                MiraDefensa();
                // A refused shot leaves the phase as it is, and the next tick tries again for as
                // long as the enemy is the threat.
                if (disparador->DispararABicho(objetivoDefensa.GetBicho())) SetFaseAuto(FD_DISPARANDO);
            } else if (amenazaDefensa == AM_POSICION) {
                FaseDefensa(FD_HACIA_RUIDO);
            } else if (capaz) {
                FaseDefensa(FD_BAJA);
            }
            break;
        }
        case FD_DISPARANDO:
            if (disparo == Disparador::DISP_TERMINADO || disparo == Disparador::DISP_PERDIDO) FaseDefensa(FD_PAUSA);
            break;
        case FD_PAUSA: {
            const bool capaz = disparador && disparo != Disparador::DISP_BAJANDO;
            if (amenazaDefensa == AM_ENEMIGO) {
                MiraDefensa();
                // The person keeps its eyes on the enemy during the pause and aims again when the
                // wait is over and the weapon is not on its way down.
                if (esperaDisparoDefensa == 0 && capaz) FaseDefensa(FD_APUNTA);
            } else if (amenazaDefensa == AM_POSICION) {
                FaseDefensa(FD_HACIA_RUIDO);
            } else if (esperaDisparoDefensa == 0 && capaz) {
                FaseDefensa(FD_BAJA);
            }
            break;
        }
        case FD_HACIA_RUIDO:
            if (amenazaDefensa == AM_ENEMIGO) {
                Stop();
                MiraDefensa();
                // The enemy is looked at straight away, but the aim waits for what is left of the
                // pause after the last shot.
                if (esperaDisparoDefensa == 0) FaseDefensa(FD_APUNTA);
            } else if (Acaba(mov)) {
                FaseDefensa(FD_VIGILA);
            }
            break;
        case FD_BAJA:
            // Counts the ticks since the weapon was lowered. With no threat by the end, the person
            // turns back to the direction it defends.
            esperaApuntarDefensa--;
            if (amenazaDefensa == AM_ENEMIGO) {
                MiraDefensa();
                FaseDefensa(FD_APUNTA);
            } else if (amenazaDefensa == AM_POSICION) {
                FaseDefensa(FD_HACIA_RUIDO);
            } else if (esperaApuntarDefensa <= 0) {
                FaseDefensa(FD_GIRO);
            }
            break;
        default: break;
    }
}

namespace {

// Gives null when the post's type data are not those of a window; the callers then work without a
// point to look at.
const DatosVentana* DatosDePuesto(const Bicho* puesto) {
    return puesto ? dynamic_cast<const DatosVentana*>(puesto->datosTipo) : nullptr;
}

// The window's behaviour is asked first, as it knows the present state. Without one, a mark in its
// type data counts as open.
bool PuestoAbierto(const Bicho* puesto) {
    if (!puesto) return false;
    if (auto* c = dynamic_cast<const ComporVentana*>(puesto->compor)) return c->IsAbierta();
    const DatosVentana* d = DatosDePuesto(puesto);
    return d && d->AlgunaMarca();
}

} // namespace

// The post goes through a walk, a turn, the placing at the window, the raising of the weapon and
// the watch. TickPuesto leads from one to the next.
void ComporAliadoScript::IniciaPuesto(Bicho* puestoNuevo, bool correr) {
    if (!puestoNuevo) return;
    IniciaTareaAutonoma(kTareaPuesto);
    SetOpcionModelo(true);
    // Assigned after the task is opened: if the person was already at a post, ending that task
    // sets puesto to null.
    puesto = puestoNuevo;
    posPuesto = PosMundo{};
    if (const DatosVentana* d = DatosDePuesto(puesto)) {
        posPuesto.x = d->pos[0], posPuesto.y = d->pos[1], posPuesto.z = d->pos[2];
        posPuesto.poligono = d->poligono;
    }
    if (bicho) bicho->flagsEstado |= kBichoPosado;
    if (atencion) atencion->buscaEnemigos = 0;
    Stop();
    if (vigilador) vigilador->ActivaVista();
    SetFaseAuto(FP_ANDANDO);
    if (gestorMovimiento)
        gestorMovimiento->GoToPos(PosDeBicho(puesto), VelocidadPaso(correr, false), correr, 0, 0, 7, 75);
}

void ComporAliadoScript::GiraAPuesto() {
    SetFaseAuto(FP_GIRO);
    // Facing out of the window.
    if (gestorMovimiento && puesto) gestorMovimiento->GirarA(puesto->angulo + 0x80000000u);
}

// The walk may end a little off, so the body is set exactly at the post and facing out before it
// takes the window posture. The motor stays off until the task ends.
void ComporAliadoScript::ColocaEnPuesto() {
    SetFaseAuto(FP_COLOCA);
    if (bicho && puesto) {
        const float p[3] = {puesto->pos[0], puesto->pos[1], puesto->pos[2]};
        bicho->Teleporta(p, puesto->angulo + 0x80000000u, puesto->escenario, puesto->poligono, 0);
    }
    parapeto.PonPuesto(kMaxImpactosCubierta, bicho, puesto);
    SetMotor(false);
    CambiarPosturaHacia(kEstadoEnVentana, puesto);
}

// Starts the watch with its counter at 0. The turn towards the point to watch is made only when
// the person holds its window.
void ComporAliadoScript::EntraVigiliaPuesto() {
    SetFaseAuto(FP_VIGILA);
    if (vigilador) vigilador->ResetVista();
    esperaPuesto = 0;
    if (bicho && bicho->ventana) GirarHacia(posPuesto);
}

// A look under way is left to finish, because starting it again on each tick would keep it from
// ending.
void ComporAliadoScript::MiraPuesto() {
    if (vigilador && !vigilador->IsOcupado()) vigilador->MirarBicho(objetivoPuesto, kFlagsMirarBicho);
}

// At a window the person goes straight back to its watch. In another posture it keeps looking at
// the target through a pause, after which it takes its place again from the turn.
void ComporAliadoScript::PausaPuesto() {
    const int32_t e = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
    if (e == kEstadoEnVentana) {
        SetFaseAuto(FP_VUELTA);
        EntraVigiliaPuesto();
        return;
    }
    MiraPuesto();
    SetFaseAuto(FP_PAUSA);
    esperaPuesto = kEsperaPausaPuesto;
}

// Compares squared distances on the plane and so needs no root: 15 and 20 give 625, exactly the
// limit, which is not yet far. Holding the window counts as being at the post.
bool ComporAliadoScript::LejosDelPuesto() const {
    if (!bicho || !puesto || bicho->ventana == puesto) return false;
    const float dx = bicho->pos[0] - puesto->pos[0], dy = bicho->pos[1] - puesto->pos[1];
    return dx * dx + dy * dy > kAlcancePuesto * kAlcancePuesto;
}

// A slow walk back to the post. The watch resumes when it ends, even if it failed.
void ComporAliadoScript::RegresaAPuesto() {
    SetFaseAuto(FP_REGRESA);
    Stop();
    if (gestorMovimiento) gestorMovimiento->GoToPos(PosDeBicho(puesto), VelocidadPaso(false, false), 0, 0, 0, 7, 75);
}

void ComporAliadoScript::ApuntaDesdePuesto() {
    SetFaseAuto(FP_APUNTANDO);
    SetFaseAuto(FP_DISPARANDO);
    // A shot that cannot be made pauses as a shot that ended.
    if (!objetivoPuesto.IsVacio() && disparador && vigilador && vigilador->IsPercibido(objetivoPuesto) &&
        disparador->DispararABicho(objetivoPuesto.GetBicho()))
        return;
    PausaPuesto();
}

// Choices 1 to 5 are taken as targets here, including those the defence treats as mere positions,
// because a person at a post aims from where it is.
void ComporAliadoScript::TickPuesto() {
    SueltaObjetivo(objetivoPuesto);
    const int32_t t = IsCombatiente() ? TipoEleccion() : 0;
    if (t >= 1 && t <= 5) TomaObjetivo(objetivoPuesto);
    const bool conObjetivo = !objetivoPuesto.IsVacio();
    const int32_t mov = GetEstadoMovimiento();
    const int32_t disparo = disparador ? disparador->GetEstado() : 0;
    switch (faseAuto) {
        case FP_ANDANDO:
            if (PuestoAbierto(puesto)) {
                // Somebody opened the window: the post is no use.
                Stop();
                // Opening another task ends this one, which gives back the cover, the motor and
                // the hearing.
                IniciaTareaAutonoma(TA_DECIDIR);
                SetOpcionModelo(true);
            } else if (Acaba(mov)) {
                GiraAPuesto();
            }
            break;
        case FP_GIRO:
            if (Acaba(mov)) ColocaEnPuesto();
            break;
        case FP_COLOCA:
            if (Acaba(mov)) {
                SetFaseAuto(FP_APUNTA);
                if (disparador) disparador->Apuntar();
            }
            break;
        case FP_APUNTA:
            // The window is taken when the weapon is up, not on arrival. It is not taken when the
            // game services call the scenario reached through the post an interior.
            if (disparo != Disparador::DISP_LEVANTADO) break;
            if (bicho && puesto) {
                ServiciosPartida* s = GetServiciosPartida();
                if (!s || !s->IsEscenarioInterior(GetValorAcceso(puesto))) {
                    bicho->SetVentana(puesto, 1);
                    if (s) s->EnfocaDesdeVentana(bicho, puesto);
                }
            }
            EntraVigiliaPuesto();
            break;
        case FP_VIGILA:
            // Only an idle watcher is given the new target, so the look chosen by the watch is not
            // cut short.
            if (conObjetivo && vigilador && !vigilador->IsOcupado()) {
                Stop();
                MiraPuesto();
            }
            // The counter starts at 0, so the choice falls on the 25th tick: fire if there is a
            // target, walk back if the person has drifted away, otherwise begin the watch again.
            if (++esperaPuesto >= kEsperaVigiliaPuesto) {
                if (conObjetivo) {
                    Stop();
                    ApuntaDesdePuesto();
                } else if (LejosDelPuesto()) {
                    RegresaAPuesto();
                } else {
                    EntraVigiliaPuesto();
                }
            }
            break;
        case FP_DISPARANDO:
            if (disparo == Disparador::DISP_TERMINADO || disparo == Disparador::DISP_PERDIDO) PausaPuesto();
            break;
        case FP_REGRESA:
            if (Acaba(mov)) EntraVigiliaPuesto();
            break;
        case FP_PAUSA:
            if (esperaPuesto > 0) {
                esperaPuesto--;
                // A target seen during the pause is fired at without waiting for the rest of it.
                if (conObjetivo) {
                    MiraPuesto();
                    ApuntaDesdePuesto();
                }
            } else {
                GiraAPuesto();
            }
            break;
        default: break;
    }
}

// Resumes the watch of the present post towards another point, without walking or placing the
// person again. Placing the cover anew also starts its count of hits from 0.
bool ComporAliadoScript::VigilaDesdePuesto(const PosMundo& punto) {
    if (!puesto) return false;
    posPuesto = punto;
    EntraVigiliaPuesto();
    parapeto.PonPuesto(kMaxImpactosCubierta, bicho, puesto);
    if (bicho) bicho->flagsEstado |= kBichoPosado;
    if (atencion) atencion->buscaEnemigos = 0;
    return true;
}

// The fallback of a walk that was refused: the person looks ahead for a while before the script
// tries again.
void ComporAliadoScript::IniciaMirarFijo() {
    IniciaTareaAutonoma(TA_MIRAR_FIJO);
    if (vigilador) vigilador->MirarFijo(7);
}

void ComporAliadoScript::UpdateAutonomo() {
    switch (tareaAuto) {
        case TA_DECIDIR: DecideAutonomo(); break;
        case TA_DEFENSA: TickDefensa(); break;
        case TA_PUESTO: TickPuesto(); break;
        case TA_ATAQUE: TickAtaque(); break;
        case TA_INVESTIGA: TickInvestiga(); break;
        case kTareaMoribundo: TickMoribundo(); break;
        case kTareaCurado: TickCurado(); break;
        // 7 and 10 are the watch of an entity and the tied prisoner, named kTareaVigilaBicho and
        // kTareaAtado further down.
        case 7: TickVigilaBicho(); break;
        case 10: TickAtado(); break;
        case kTareaHuida: TickHuida(); break;
        case kTareaSalida: TickSalida(); break;
        case kTareaDisfraz: TickDisfraz(); break;
        case TA_MIRAR_FIJO: {
            const int32_t c = ClaseVigilador(vigilador.get());
            if (c == 1 || c == 2) {
                // The look is over: the flag asks for the interrupted script to be resumed, and
                // the decision acts on it.
                continuarScript = 1;
                DecideSiguiente();
            }
            break;
        }
        default: break;
    }
}

// Returns what a task borrowed. It has to run while tareaAuto still names that task, and the code
// here must match whatever the start of the task set.
void ComporAliadoScript::TerminaTareaAuto() {
    switch (tareaAuto) {
        case TA_DEFENSA:
        case TA_PUESTO:
            if (vigilador) vigilador->ResetVista();
            Stop();
            // One branch serves both tasks, so the field to release depends on which is ending;
            // releasing the wrong one would leave an entity with one attacker too many.
            SueltaObjetivo(tareaAuto == TA_DEFENSA ? objetivoDefensa : objetivoPuesto);
            if (tareaAuto == TA_PUESTO) {
                // Leaving the post gives the window back and the body its motor.
                if (bicho && puesto && bicho->ventana == puesto) bicho->ClearVentana();
                SetMotor(true);
                // Forgotten last, because the window is given back by comparing it with this
                // pointer.
                puesto = nullptr;
            }
            parapeto.QuitaCubierta(bicho);
            if (bicho) bicho->flagsEstado &= ~kBichoPosado;
            if (atencion) atencion->buscaEnemigos = 1;
            break;
        case TA_ATAQUE:
            SueltaObjetivo(objetivoAtaque);
            if (vigilador) vigilador->ResetVista();
            Stop();
            break;
        case TA_INVESTIGA: objetivoInvestiga.Clear(); break;
        case kTareaCurado:
            if (vigilador) vigilador->ActivaVista();
            SetMotor(true);
            PararAnim();
            NotificaEventoBichoInterfaz(bicho, 2);
            break;
        case 7:
            // The bit that VigilaBicho set on the person.
            if (bicho) bicho->flagsEstado &= ~0x10u;
            break;
        case kTareaDisfraz:
            // Leaves the list that IniciaDisfraz joined.
            if (g_Mundo && bicho) g_Mundo->QuitaBichoDeListas(bicho, 4, 1);
            break;
        default: break;
    }
}

// Stops what the phase being left had under way: a shot, a turn, a sweep or the freeing of a
// prisoner. The last test relies on the phases FT_LIBRE to FT_LIBERANDO being consecutive.
void ComporAliadoScript::TerminaFaseAuto() {
    if ((faseAuto == FA_DISPARA || faseAuto == FA_PAUSA) && tareaAuto == TA_ATAQUE && disparador)
        disparador->SetEstadoEspera();
    else if (faseAuto == FI_GIRO && tareaAuto == TA_INVESTIGA && GetEstadoMovimiento() == GestorMovimiento::EN_CURSO)
        Stop();
    else if (faseAuto == FI_BARRIDO && tareaAuto == TA_INVESTIGA && vigilador)
        vigilador->ResetVista();
    else if (tareaAuto == kTareaAtado && faseAuto >= FT_LIBRE && faseAuto <= FT_LIBERANDO) {
        if (vigilador) vigilador->ResetVista();
        // While liberandoPreso is set the prisoner has not been reached, so its mark is taken off
        // and another person may go to it. TickAtado clears the flag on contact, and the prisoner
        // then stays claimed into the next phase.
        if (faseAuto == FT_HACIA_PRESO && liberandoPreso) SueltaPresoLiberando(true);
        if (faseAuto == FT_LIBERANDO) {
            SueltaPresoLiberando(true);
            PararAnim();
        }
    }
}

// The attention.

namespace {

// The hearing's stimulus kind of an enemy heard.
constexpr int32_t kClaseRuidoEnemigo = 1;

float Distancia2(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

// Passes a target in one fixed order for both directions. The reference to the point itself is not
// kept: an empty one takes its place in the save, and after reading it is reset while the noted
// positions remain.
void PasaObjetivo(PasadaCampos& p, Objetivo& o) {
    p.RefSeg(o.bicho);
    p.Pos(o.posicion);
    p.RefDuenoVacia();
    p.Pos(o.posPunto);
    p.Pos(o.posDueno);
    p.U8(o.tipo);
    if (!p.g) RefSegura::Reset(&o.punto);
}

int AtencionChusma::Init() {
    tipo = AT_NINGUNA;
    objetivo.Clear();
    pos = PosMundo{};
    hayObjetivo = noScript = bazooka = sentidoPendiente = vistaCompartida = danoPendiente = esCivil = 0;
    // Hearing is on from the start. The defence and the post turn it off for as long as they last.
    buscaEnemigos = 1;
    bicho = atacado = nullptr;
    miembro = nullptr;
    return 0;
}

namespace {

// The entity of a sight entry: the entity itself, or the dummy's.
Bicho* EntidadVistaChusma(const EntradaPercibida& e, bool dummy) {
    if (!dummy) return e.GetBicho();
    const Dummy* d = e.GetDummy();
    return d ? d->bicho : nullptr;
}

// Where a sight entry stands: the entity, or the dummy.
const float* PosVistaChusma(const EntradaPercibida& e, bool dummy) {
    // Needs the entry's entity or dummy to exist. BuscaEnemigoEn has already dropped the entries
    // without one when it calls this.
    if (dummy) return e.GetDummy()->pos;
    return e.GetBicho()->pos;
}

// A sight entry as a target: the entity, or the dummy as a handling point.
void ApuntaVistaChusma(Objetivo& o, const EntradaPercibida& e, bool dummy) {
    if (dummy)
        o.SetPuntoManejo(e.GetDummy()->GetPuntoManejo());
    else
        o.SetBicho(e.GetBicho());
}

} // namespace

// Leaves this person out of the count: a target with 3 attackers, one of them this person, weighs
// 2. Without that, its own attack would make it turn away from the target it already has.
int32_t AtencionChusma::CargaDe(const Bicho* b) const {
    if (!b) return 0;
    return b == atacado ? b->numAtacantes - 1 : b->numAtacantes;
}

// Gives the index of the chosen enemy, or -1. Those passed over are the person itself, its own
// side, anyone out of action, and the stunned, tied or otherwise marked.
int32_t AtencionChusma::BuscaEnemigoEn(const std::vector<EntradaPercibida>& lista, bool dummies) const {
    int32_t mejor = -1;
    const Bicho* mejorBicho = nullptr;
    float mejorDist = 0;
    int32_t mejorCarga = 0;
    for (size_t i = 0; i < lista.size(); i++) {
        const EntradaPercibida& e = lista[i];
        const Bicho* b = EntidadVistaChusma(e, dummies);
        if (!b || b == bicho || b->bando == bicho->bando || (b->flagsEstado & Bicho::kFueraDeAccion)) continue;
        // The bit marks an entity that is watching another by order of VigilaBicho. It is ignored
        // as a target unless noScript is set.
        if (!noScript && (b->flagsEstado & 0x10)) continue;
        if (b->GetBitsTipo() & (kBitAtontado | kBitAtadoJugador | kBit33)) continue;
        const int32_t carga = CargaDe(b);
        const float d = Distancia2(PosVistaChusma(e, dummies), bicho->pos);
        // The first candidate is taken as it is. A later one must be nearer and also less loaded,
        // or equally loaded with a higher priority. One at squared distance 100 with 2 attackers
        // does not replace one at 400 with 1.
        if (mejorBicho && !(d < mejorDist && (carga < mejorCarga ||
                                              (carga == mejorCarga && b->prioridadBicho > mejorBicho->prioridadBicho))))
            continue;
        mejor = int32_t(i), mejorBicho = b, mejorDist = d, mejorCarga = carga;
    }
    return mejor;
}

// A query over the entities seen, without their dummies; it does not touch the attention's own
// choice.
Bicho* AtencionChusma::BuscaEnemigo() const {
    const Vista* v = bicho ? bicho->vista : nullptr;
    if (!v) return nullptr;
    const int32_t i = BuscaEnemigoEn(v->percibidos, false);
    return i < 0 ? nullptr : v->percibidos[size_t(i)].GetBicho();
}

// Shares with the group all it perceives, whichever side it is on, using the key of its
// membership. Does nothing without a membership or with sharing off.
void AtencionChusma::PublicaVista() {
    const Vista* v = bicho ? bicho->vista : nullptr;
    if (!vistaCompartida || !miembro || !v) return;
    Objetivo o;
    for (const EntradaPercibida& e : v->percibidos)
        if (e.GetBicho()) {
            o.SetBicho(e.GetBicho());
            g_VistaCompartida.Comparte(miembro->clave, o, miembro);
        }
    for (const EntradaPercibida& e : v->dummiesPercibidos)
        if (e.GetDummy()) {
            o.SetPuntoManejo(e.GetDummy()->GetPuntoManejo());
            g_VistaCompartida.Comparte(miembro->clave, o, miembro);
        }
}

// Looks through what the eyes perceive and writes the target and its kind. A false answer leaves
// both as they were, so a later search may fill them.
bool AtencionChusma::BuscaEnSight() {
    const Vista* v = bicho ? bicho->vista : nullptr;
    if (!v) return false;
    if (esCivil) {
        // A civilian notices the fallen, the stunned and the tied, and the fallen behind a window.
        constexpr uint64_t kCaidos = kBitAtontado | kBitAtadoJugador | kBit33;
        for (const EntradaPercibida& e : v->percibidos) {
            Bicho* b = e.GetBicho();
            if (b && b != bicho && ((b->flagsEstado & Bicho::kFueraDeAccion) || (b->GetBitsTipo() & kCaidos))) {
                objetivo.SetBicho(b);
                tipo = AT_ENEMIGO;
                return true;
            }
        }
        for (const EntradaPercibida& e : v->dummiesPercibidos) {
            const Bicho* b = EntidadVistaChusma(e, true);
            if (b && b != bicho && (b->flagsEstado & Bicho::kFueraDeAccion)) {
                ApuntaVistaChusma(objetivo, e, true);
                tipo = AT_ENEMIGO;
                return true;
            }
        }
        return false;
    }
    // Dummies are searched only when no entity seen qualifies.
    for (const bool dummies : {false, true}) {
        const std::vector<EntradaPercibida>& lista = dummies ? v->dummiesPercibidos : v->percibidos;
        const int32_t i = BuscaEnemigoEn(lista, dummies);
        if (i < 0) continue;
        ApuntaVistaChusma(objetivo, lista[size_t(i)], dummies);
        tipo = AT_ENEMIGO;
        return true;
    }
    return false;
}

// Takes over the target the group gave this person, provided the membership is marked as adopted.
// A vehicle keeps its own kind.
bool AtencionChusma::BuscaGrupo() {
    if (!vistaCompartida || !miembro || !(miembro->flags & MiembroVistaCompartida::FL_ADOPTADO) ||
        miembro->objetivo.IsVacio())
        return false;
    objetivo.Copy(miembro->objetivo);
    pos = objetivo.GetPosicion();
    const Bicho* b = objetivo.GetBicho();
    tipo = b && (b->GetBitsTipo() & kBitVehiculo) ? AT_VEHICULO : AT_ENEMIGO;
    return true;
}

// Relies on Update having checked that there is an entity. A vehicle in sight comes before one
// heard, and among those seen the one with fewest attackers wins, the first of them on a tie.
bool AtencionChusma::BuscaVehiculo() {
    if (const Vista* v = bicho->vista) {
        Bicho* mejor = nullptr;
        int32_t mejorCarga = 0;
        for (const EntradaPercibida& e : v->percibidos) {
            Bicho* b = e.GetBicho();
            if (!b || !(b->GetBitsTipo() & kBitVehiculo)) continue;
            const int32_t carga = CargaDe(b);
            if (!mejor || carga < mejorCarga) mejor = b, mejorCarga = carga;
        }
        if (mejor) {
            objetivo.SetBicho(mejor);
            tipo = AT_VEHICULO;
            return true;
        }
    }
    const Oido* o = buscaEnemigos ? bicho->oido : nullptr;
    if (!o) return false;
    for (const Ruido* r : o->GetOidos()) {
        Bicho* b = r ? r->fuente : nullptr;
        if (!b || b == bicho || !(b->GetBitsTipo() & kBitVehiculo)) continue;
        tipo = AT_VEHICULO_OIDO;
        objetivo.SetBicho(b);
        pos = objetivo.GetPosicion();
        return true;
    }
    return false;
}

// Takes the nearest noise of the enemy kind made by another side. It is reported as AT_DANO, so
// the behaviour investigates the place instead of attacking.
bool AtencionChusma::BuscaOido() {
    const Oido* o = bicho ? bicho->oido : nullptr;
    if (!o) return false;
    const Ruido* mejor = nullptr;
    float mejorDist = 0;
    for (const Ruido* r : o->GetOidos()) {
        if (!r || r->clase != kClaseRuidoEnemigo || !r->fuente || r->fuente == bicho ||
            r->fuente->bando == bicho->bando)
            continue;
        const float p[3] = {r->x, r->y, r->z};
        const float d = Distancia2(p, bicho->pos);
        if (!mejor || d < mejorDist) mejor = r, mejorDist = d;
    }
    if (!mejor) return false;
    tipo = AT_DANO;
    pos = PosMundo{};
    // The position is that of the noise, not of its source, which may have moved since.
    pos.x = mejor->x, pos.y = mejor->y, pos.z = mejor->z;
    pos.poligono = mejor->poligono;
    // Heard at a window: the target is its dummy.
    Bicho* fuente = mejor->fuente;
    if (fuente->ventana && fuente->dummy)
        objetivo.SetPuntoManejo(fuente->dummy->GetPuntoManejo());
    else
        objetivo.SetBicho(fuente);
    return true;
}

// Takes the nearest prisoner in sight, leaving out those already claimed by somebody on the way to
// free them.
bool AtencionChusma::BuscaPreso() {
    const Vista* v = bicho ? bicho->vista : nullptr;
    if (!v) return false;
    Bicho* mejor = nullptr;
    float mejorDist = 0;
    for (const EntradaPercibida& e : v->percibidos) {
        Bicho* b = e.GetBicho();
        if (!b || b == bicho || !(b->GetBitsTipo() & kBitPreso) || (b->flagsEstado & kBichoLiberandose)) continue;
        const float d = Distancia2(b->pos, bicho->pos);
        if (!mejor || d < mejorDist) mejor = b, mejorDist = d;
    }
    if (!mejor) return false;
    objetivo.SetBicho(mejor);
    tipo = AT_PRESO;
    return true;
}

// The searches run by priority and stop at the first find: sight, the group, a pending hit, a
// pending sense, vehicles for a bazooka carrier, hearing, and last a prisoner to free. What the
// person sees is shared first, whatever the outcome.
bool AtencionChusma::Update() {
    hayObjetivo = 0;
    if (!bicho) return false;
    PublicaVista();
    bool hallado = BuscaEnSight() || BuscaGrupo();
    // No search is needed here: SetDano and OnSentido noted the target when the event came. The
    // flag is spent, so one event gives one choice.
    if (!hallado && danoPendiente) {
        danoPendiente = 0;
        hallado = true;
    } else if (!hallado && sentidoPendiente) {
        sentidoPendiente = 0;
        hallado = true;
    } else if (!hallado && bazooka) {
        hallado = BuscaVehiculo();
    }
    if (!hallado && buscaEnemigos) hallado = BuscaOido();
    if (!hallado) hallado = BuscaPreso();
    hayObjetivo = hallado ? 1 : 0;
    return hallado;
}

void AtencionChusma::SetDano(const PosMundo& p, Bicho* atacante) {
    tipo = AT_DANO;
    pos = p;
    objetivo.SetBicho(atacante);
    danoPendiente = 1;
}

// An allied person accepts soldiers and patrol soldiers, and vehicles if it carries a bazooka. One
// of the German side accepts entities of another side with certain kind bits. The rest are
// ignored.
void AtencionChusma::OnSentido(Bicho* b) {
    if (!b || !bicho) return;
    bool acepta = false;
    if (bicho->bando == BANDO_ALIADO)
        acepta = b->tipo == TPB_SOLDADO || b->tipo == TPB_PATRULLERO || (bazooka && (b->GetBitsTipo() & kBitVehiculo));
    else if (bicho->bando == BANDO_ALEMAN)
        acepta = b->bando != bicho->bando && (b->GetBitsTipo() & kBitsSentidoAleman);
    if (!acepta) return;
    objetivo.SetBicho(b);
    tipo = AT_SENTIDO;
    sentidoPendiente = 1;
}

// The order of the fields is the saved form, the same for writing and reading. miembro and noise
// lists are not part of it.
int AtencionChusma::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    constexpr char kSinEtiqueta[4] = {};
    PasadaCampos p(grabar, s, kSinEtiqueta);
    p.I32(tipo);
    PasaObjetivo(p, objetivo);
    p.Pos(pos);
    p.U8(hayObjetivo);
    p.Ref(bicho);
    p.U8(noScript);
    p.U8(bazooka);
    p.U8(sentidoPendiente);
    p.Ref(atacado);
    p.U8(vistaCompartida);
    p.U8(danoPendiente);
    p.U8(buscaEnemigos);
    p.U8(esCivil);
    // A kind outside the known range would match none of the comparisons the tasks make, so the
    // read fails instead.
    if (p.Sigue() && !grabar && (tipo < AT_NINGUNA || tipo > AT_PRESO)) p.Falla("attention: choice kind out of range");
    return p.Sigue() ? 0 : 1;
}

// The reactions: hits, stuns and pushes, and the flight from a danger.

namespace {

constexpr int32_t kModoVidaPropia = 3;
constexpr int32_t kModoAtontado = 6;
constexpr int32_t kModoHuida = 8;
// The behaviour's state bits of the reactions.
constexpr uint32_t kEstadoAtontado = 0x40000;
constexpr uint32_t kEstadoHuyendo = 0x200000;
constexpr uint32_t kEstadoNino = 0x400000;
constexpr uint32_t kGolpeNuevo = 0x40000000;
// The stun's phases: falling standing, crouched or lying, down, waking, getting up.
enum : int32_t { FAT_DE_PIE = 1, FAT_AGACHADO = 2, FAT_TUMBADO = 3, FAT_CAIDO = 4, FAT_DESPERTANDO = 5, FAT_FIN = 6 };
// The stun's causes.
enum : int32_t { CAUSA_ATONTAR = 1, CAUSA_EMPUJAR = 2 };
// The selection bit a stun takes away, and the entity's incapacity code while stunned.
constexpr uint32_t kSeleccionDespierto = 0x40;
// The motor's pedestrian animation entry of a person lying stunned.
constexpr intptr_t kEntradaMotorAtontado = 4;

// The motor plays its stunned entry, then, on waking, the entry of its current state.
void MotorChusmaAtontado(Bicho* b) {
    if (!b || !b->motor) return;
    ArgsMotor a;
    a.v[0] = kEntradaMotorAtontado;
    b->motor->PlayAnimacion(a);
}

void MotorChusmaDespierta(Bicho* b) {
    if (b && b->motor) b->motor->PlayAnimacionEstado(ArgsMotor{});
}
constexpr uint8_t kIncapacidadAtontado = 4;

// Chooses the fall by the logical state: 1, 3 and 6 fall from crouched, 2 and 5 from lying, and
// the rest, or no state, from standing.
int32_t FaseCaida(const Bicho* b) {
    const int32_t e = b && b->estadoLogico ? b->estadoLogico->actual : 0;
    if (e == 1 || e == 3 || e == 6) return FAT_AGACHADO;
    if (e == 2 || e == 5) return FAT_TUMBADO;
    return FAT_DE_PIE;
}

// The fall of a stun (cause 1) or a push (cause 2) from that posture phase; -1 for another cause.
int32_t AnimacionCaida(int32_t fase, int32_t causa) {
    static const int32_t kCaidas[2][3] = {
        {FindIdAnimacion("CAER_ATONTADO"), FindIdAnimacion("CAER_ATONTADO_ARROD"),
         FindIdAnimacion("CAER_ATONTADO_TUMB")},
        {FindIdAnimacion("SER_EMPUJADO"), FindIdAnimacion("SER_EMPUJADO_ARROD"), FindIdAnimacion("SER_EMPUJADO_TUMB")},
    };
    // The cause is checked before it is used as an index. The phase is not, so callers must pass
    // one of the three falling phases, as TickAtontado does. The names are looked up on the first
    // call alone.
    if (causa != CAUSA_ATONTAR && causa != CAUSA_EMPUJAR) return -1;
    return kCaidas[causa - 1][fase - FAT_DE_PIE];
}

} // namespace

// Starts the animation and gives its length, which the callers use as a number of ticks to wait.
// Nothing to play gives 0, so they do not wait.
int32_t ComporAliadoScript::LanzaAnimacion(int32_t id) {
    if (id < 0 || !reproductor) return 0;
    reproductor->Start(id);
    const int32_t n = reproductor->GetNumFrames(id);
    return n > 0 ? n : 0;
}

// Takes a hit unless the person is out of action or has the state bit kEstadoNino. The cover is
// asked first; if it stops the hit, nothing else changes, not even the attention.
void ComporAliadoScript::Impacto(const RegistroImpacto* impacto) {
    if (!impacto || !bicho || (bicho->flagsEstado & Bicho::kFueraDeAccion) || (estado & kEstadoNino)) return;
    // Posed behind its cover, the cover may take the hit.
    if ((bicho->flagsEstado & kBichoPosado) && !parapetoAgotado &&
        parapeto.CuentaImpacto(bicho, *impacto, parapetoAgotado))
        return;
    if (disparador) disparador->SetEstadoEspera();
    SetOpcionModelo(false);
    posDano = PosMundo{};
    posDano.x = impacto->pos[0], posDano.y = impacto->pos[1], posDano.z = impacto->pos[2];
    posDano.poligono = impacto->poligono;
    // With no known attacker the person itself is noted, so the field is not null afterwards.
    atacante = impacto->atacante ? impacto->atacante : bicho;
    // Gives the attention a position to investigate even though nobody was seen firing.
    if (atencion) atencion->SetDano(posDano, atacante);
    if (vigilador) vigilador->Pausar();
    if (muerte) muerte->RecibeImpacto(*impacto);
    // Left raised for the behaviour's later handling; the hit itself has been passed to muerte by
    // now.
    estado |= kImpactoPendiente;
}

void ComporAliadoScript::Atonta(int32_t duracion) {
    if (estado & kEstadoAtontado) {
        // In this phase the person already lies stunned and its wait is running, so another stun
        // is ignored. In the other phases the fall begins again with the new duration.
        if (faseAtontado == FAT_DESPERTANDO) return;
        faseAtontado = FaseCaida(bicho);
        contadorAtontado = 0;
        extraAtontado = duracion;
        return;
    }
    // The running task is ended under its own mode; SetModo comes at the end, when the stun's
    // fields are ready.
    TerminaFase();
    TerminaTarea();
    if (disparador) {
        const int32_t d = disparador->GetEstado();
        // The weapon is cancelled only in the middle of a movement or a shot; at rest there is
        // nothing to cut.
        if (d == Disparador::DISP_DISPARANDO || d == Disparador::DISP_BAJANDO || d == Disparador::DISP_LEVANTANDO)
            disparador->Cancelar();
    }
    if (vigilador) vigilador->Detener();
    if (bicho) {
        bicho->SetBitsTipo(bicho->GetBitsTipo() | AtencionChusma::kBitAtontado);
        // The kind bit, the incapacity and the selection bit make the stun visible to others.
        // FinAtontado takes back the kind bit, the selection bit and the motor.
        bicho->tipoIncapacidad = kIncapacidadAtontado;
        bicho->flagsSeleccion &= ~kSeleccionDespierto;
        bicho->SetMotorFlag(0);
    }
    estado |= kEstadoAtontado;
    contadorAtontado = 0;
    extraAtontado = duracion;
    faseAtontado = FaseCaida(bicho);
    SetModo(kModoAtontado);
}

// The phase names what is to be started when the counter reaches 0: the fall, the lying, the
// waking, and the return to the autonomous mode.
void ComporAliadoScript::TickAtontado() {
    if (faseAtontado < FAT_FIN && contadorAtontado != 0) {
        contadorAtontado--;
        return;
    }
    switch (faseAtontado) {
        case FAT_DE_PIE:
        case FAT_AGACHADO:
        case FAT_TUMBADO: {
            const int32_t id = AnimacionCaida(faseAtontado, causaAtontado);
            contadorAtontado = id < 0 ? 0 : LanzaAnimacion(id);
            faseAtontado = FAT_CAIDO;
            break;
        }
        case FAT_CAIDO:
            MotorChusmaAtontado(bicho);
            // Lying lasts its animation plus the duration asked for: 40 frames and a duration of
            // 100 give 140 ticks.
            contadorAtontado = LanzaAnimacion(FindIdAnimacion("ESTAR_ATONTADO")) + extraAtontado;
            if (bicho) bicho->SetIndicador(24);
            faseAtontado = FAT_DESPERTANDO;
            break;
        case FAT_DESPERTANDO:
            MotorChusmaDespierta(bicho);
            contadorAtontado = LanzaAnimacion(FindIdAnimacion("DESPERTAR_DE_ATONTADO"));
            if (bicho) {
                bicho->SetIndicador(0);
                bicho->SetBitsTipo(bicho->GetBitsTipo() & ~AtencionChusma::kBitAtontado);
            }
            faseAtontado = FAT_FIN;
            break;
        default:
            // In the last phase the counter is lowered here and not above, so the waking animation
            // still plays to its end.
            if (contadorAtontado > 0) {
                contadorAtontado--;
                break;
            }
            PararAnim();
            IniciaAutonomo();
            break;
    }
}

// Also serves a stun cut short, which is why it repeats steps the waking may have done already,
// such as removing the kind bit and the indicator.
void ComporAliadoScript::FinAtontado() {
    if (vigilador) vigilador->ActivaVista();
    if (bicho) {
        bicho->SetBitsTipo(bicho->GetBitsTipo() & ~AtencionChusma::kBitAtontado);
        bicho->SetMotorFlag(1);
        bicho->flagsSeleccion |= kSeleccionDespierto;
        bicho->SetIndicador(0);
    }
    CambiarPosturaYa(0);
    causaAtontado = 0;
    estado &= ~kEstadoAtontado;
}

// Only kind 7 reacts, and only in script mode or in flight. Five warnings are counted and the
// sixth makes the person flee, after which the count starts again.
void ComporAliadoScript::Amenaza(const PosMundo& punto) {
    if (tipoPersona != 7 || (estado & (0x8 | kEstadoAtontado | 0x80000))) return;
    if (modo != kModoScript && modo != kModoHuida) return;
    if (contadorAmenaza >= 5) {
        contadorAmenaza = 0;
        Huye(punto);
    } else {
        contadorAmenaza++;
    }
}

int ComporAliadoScript::Huye(const PosMundo& punto) {
    if (disparador) {
        const int32_t d = disparador->GetEstado();
        if (d == Disparador::DISP_DISPARANDO || d == Disparador::DISP_BAJANDO || d == Disparador::DISP_LEVANTANDO)
            disparador->Cancelar();
    }
    // A point without a floor polygon cannot be walked to, and somebody out of action cannot flee;
    // both answer 0.
    if (!punto.poligono || (bicho && (bicho->flagsEstado & Bicho::kFueraDeAccion))) return 0;
    // A person already fleeing keeps its mode and just receives a new destination.
    if (modo != kModoHuida) {
        TerminaFase();
        TerminaTarea();
        SetModo(kModoHuida);
        estado |= kEstadoHuyendo;
        if (disparador) disparador->SetEstadoEspera();
        if (vigilador) vigilador->ResetVista();
    }
    if (gestorMovimiento) gestorMovimiento->GoToPos(punto, VelocidadPaso(true, false), 1, 0, 0, 7, 75);
    return 1;
}

// parametro carries a pointer, or nothing, and the event number alone says of which type. Sender
// and receiver must agree on each number used here.
void ComporAliadoScript::MensajeReaccion(int32_t evento, intptr_t parametro) {
    switch (evento) {
        case 5:
            if (parametro) {
                const RegistroImpacto r = RegistroDeImpacto(*reinterpret_cast<const MensajeImpacto*>(parametro));
                Impacto(&r);
            }
            break;
        // The entity noted by event 98 is left out until event 99 clears it.
        case 38: {
            Bicho* b = reinterpret_cast<Bicho*>(parametro);
            if (atencion && b && b != ignorado) atencion->OnSentido(b);
            break;
        }
        case ListaMiembros::kEventoEstadoScript:
            // Hands out the address of this behaviour's own result, so it must not be used after
            // the behaviour is gone.
            if (parametro) *reinterpret_cast<ResultadoScript**>(parametro) = &resultadoScript;
            break;
        case 98: ignorado = reinterpret_cast<Bicho*>(parametro); break;
        case 99: ignorado = nullptr; break;
        case 146:
            causaAtontado = CAUSA_ATONTAR;
            Atonta(tiempoAtontado);
            break;
        case 153:
            causaAtontado = CAUSA_EMPUJAR;
            Atonta(tiempoEmpujado);
            break;
        case 160:
            // The run-over warnings send their escape record: the point and its floor polygon.
            if (const auto* e = reinterpret_cast<const RegistroEscape*>(parametro)) {
                PosMundo punto;
                punto.x = e->pos[0], punto.y = e->pos[1], punto.z = e->pos[2];
                punto.poligono = e->poligono;
                Amenaza(punto);
            }
            break;
        case 81:
            if (parametro) DescribeObjetivo(*reinterpret_cast<RespuestaAlerta*>(parametro));
            break;
        // Says whether a group may take this person for a script: it may in script mode, or when
        // it is deciding by itself with nothing else to do.
        case 95:
            if (parametro)
                reinterpret_cast<RespuestaTomaScript*>(parametro)->libre =
                    modo == kModoScript || (modo == kModoVidaPropia && tareaAuto == 1) ? 1 : 0;
            break;
        case 96: VigilaBicho(reinterpret_cast<Bicho*>(parametro)); break;
        case 111: IniciaCurado(); break;
        case 150:
        case 151:
        case 152: CambiaObjeto(evento, reinterpret_cast<Bicho*>(parametro)); break;
        case 197:
        case 201:
        case 198:
        case 202: Transporte(evento, reinterpret_cast<Bicho*>(parametro)); break;
        case 205:
            // Sent by the person that frees it. The bit is a request that TickAtado takes up, and
            // the event is raised for a prisoner still in its tied task.
            if (modo == kModoVidaPropia && tareaAuto == 10) {
                estado |= 0x400;
                LanzaEventoChusma(eventoLiberado);
            }
            break;
        case 221: estado |= 0x2000000; break;
        case 235:
            if (!bicho) break;
            // The first interaction spends the mark. A person that could not be handled until now
            // becomes selectable, as free and already ordered.
            bicho->flagsSeleccion &= ~kSeleccionInteractuable;
            LanzaEventoChusma(eventoInteractuar);
            if (estado & kNoManejable) {
                estado &= ~kNoManejable;
                flagsSeleccion |= 0xC0;
                bicho->flagsSeleccion = flagsSeleccion;
            }
            break;
        default: break;
    }
}

// Code 0 means that the person has no event for that occasion.
void ComporAliadoScript::LanzaEventoChusma(int32_t codigo) {
    if (codigo && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(codigo);
}

// Answers with the target of the running task: 3 for an entity, 4 for a handling point. In other
// modes and tasks the answer keeps its defaults.
void ComporAliadoScript::DescribeObjetivo(RespuestaAlerta& consulta) {
    consulta = RespuestaAlerta{};
    if (modo != kModoVidaPropia) return;
    const Objetivo* o = tareaAuto == kTareaDefensa  ? &objetivoDefensa
                        : tareaAuto == kTareaPuesto ? &objetivoPuesto
                        : tareaAuto == TA_ATAQUE    ? &objetivoAtaque
                                                    : nullptr;
    if (!o) return;
    if (Bicho* b = o->GetBicho()) {
        consulta.respuesta = 3;
        consulta.bicho = b;
    } else {
        consulta.respuesta = 4;
        consulta.punto = o->GetPuntoManejo();
    }
}

void ComporAliadoScript::CambiaObjeto(int32_t evento, Bicho* item) {
    if (!item) return;
    // The flag is raised for a costume that leaves as well as for one that arrives; ProcesaTraje
    // looks at what the person holds by then and handles both cases.
    if (evento != 152 && item->tipo == kTipoTraje) {
        if (estado & kPuedeDisfrazarse) estado |= kTrajeRecibido;
        return;
    }
    // The other items matter only when they are weapons and the weapon manager is active.
    if (!disparador || !disparador->IsActivo() || !EsArma(item->tipo)) return;
    disparador->HandleMensaje(evento, item);
    // 150 is an item that left the person; 151 and 152 one it holds.
    OnCambioArma(item, evento != 150);
}

// Handles changes that other methods only noted as state bits. Each one is cleared, the selection
// and vision words are worked out by AplicaTipoInterfaz where they may differ, and
// ActualizaInterfaz passes them to the entity.
void ComporAliadoScript::ProcesaCambios() {
    if (estado & kPideNoSeleccionable) {
        estado = (estado & ~(kPideNoSeleccionable | kCombatiente)) | kNoSeleccionable;
        DeseleccionaBichoInterfaz(bicho);
        AplicaTipoInterfaz(tipoPersona);
        ActualizaInterfaz();
    }
    if (estado & kOrdenAtendida) {
        // Read before the bits are cleared, because the next step depends on whether this was the
        // first order.
        const bool primera = estado & kSinOrden;
        estado &= ~(kOrdenAtendida | kSinOrden);
        // The first order shows an allied soldier that started unseen.
        const bool invisible = estado & kInvisibleHastaOrden;
        estado &= ~kInvisibleHastaOrden;
        if (invisible || primera) {
            AplicaTipoInterfaz(tipoPersona);
            ActualizaInterfaz();
        }
    }
    if (estado & kArmaCambiada) {
        estado &= ~kArmaCambiada;
        const bool armado = disparador && disparador->SelectMejorArma();
        // Only passing from armed to unarmed, or back, changes the appearance. Exchanging one
        // weapon for another skips this part.
        if (armado != bool(estado & kArmado)) {
            MuestraArma(armado);
            if (!armado) {
                if (disparador && disparador->GetEstado() == Disparador::DISP_DISPARANDO) disparador->Cancelar();
                // Posed without a weapon: it stands as its body allows and decides again.
                if (bicho && (bicho->flagsEstado & 0x80000)) {
                    CambiarPosturaHacia(GetPosturaSegunEstado(), nullptr);
                    IniciaAutonomo();
                }
            }
            AplicaTipoInterfaz(tipoPersona);
            ActualizaInterfaz();
        }
        if (s_CambioArma) s_CambioArma(bicho, estado & kArmado, llevaBazooka);
    }
    if (estado & kEstadoLiberadoChusma) {
        estado &= ~kEstadoLiberadoChusma;
        ActualizaInterfaz();
        if (bicho) bicho->SetBitsTipo(bicho->GetBitsTipo() & ~uint64_t(0x8000));
        if (g_Mundo && bicho && (estado & 0x1)) g_Mundo->AddBichoAListas(bicho, 8, 1);
    }
    if (estado & kTrajeRecibido) ProcesaTraje();
}

// While the entity is kept from changing, kTrajeRecibido stays raised, so the costume is looked at
// again on a later pass.
void ComporAliadoScript::ProcesaTraje() {
    // Nothing while the entity is kept from changing its look.
    if (!bicho || (bicho->GetBitsTipo() & 0x2000000)) return;
    estado &= ~kTrajeRecibido;
    if (bicho->FindContenidoTipo(kTipoTraje)) {
        static constexpr struct {
            const char* anim;
            int32_t evento;
        } kPresos[] = {{"PresoAme.ani", 8}, {"PresoFrances.ani", 9}, {"PresoHolan.ani", 11}, {"PresoIngles.ani", 10}};
        for (const auto& p : kPresos)
            if (IgualTextoSinCaso(animInicial, p.anim)) NotificaEventoBichoInterfaz(bicho, p.evento);
        // With a costume in hand, the person leaves whatever it was doing for the disguise task.
        IniciaDisfraz();
        return;
    }
    // The costume went again before it was put on: a prisoner still tied stays as it lies.
    if (estado & 0x8) return;
    // With no costume left, the person returns to what it did before: an interrupted script walks
    // back to its place, a running one decides again, and an autonomous person starts over.
    modo = modoAnterior;
    if (continuarScript) {
        if (!sinVuelta) ContinuaScript();
        continuarScript = 0;
    } else if (modoAnterior == kModoScript) {
        DecideScript();
    } else if (modoAnterior == 1 || modoAnterior == kModoVidaPropia || modoAnterior == 4) {
        IniciaAutonomo();
    }
}

void ComporAliadoScript::Transporte(int32_t evento, Bicho* portador) {
    if (!bicho) return;
    // A body out of action is handled as a corpse by muerte. What follows is for a living, tied
    // person.
    if (Bicho::FueraDeAccion(bicho)) {
        if (muerte) muerte->HandleMensaje(evento, portador);
        return;
    }
    // On being taken up, the own model is hidden and the animation is tied to the carrier; the
    // other two events undo both.
    if (evento == 197 || evento == 201) {
        bicho->ShowModelo(false);
        bicho->SetAnimadorEnlace(portador);
        return;
    }
    // Put down: seen again where it lies, tied.
    bicho->UnlinkAnimador();
    bicho->ShowModelo(true);
    LanzaAnimacion(FindIdAnimacion("ESTAR_ATADO"));
}

// The tied prisoner and the watch of an entity.

namespace {

constexpr int32_t kTareaAtado = 10;
constexpr int32_t kTareaVigilaBicho = 7;
// The threat summary of a freed prisoner: nothing, an enemy, a position, a prisoner to free.
enum : int32_t { AA_NADA = 1, AA_ENEMIGO = 4, AA_POSICION = 16, AA_PRESO = 128 };
constexpr float kVelocidadHaciaPreso = 2.5f;
// The approach kind of the walk to a prisoner: the general search for a place beside it.
constexpr int32_t kAproximacionPreso = 2;
constexpr int32_t kTipoLibre = 5;
// The state word of a person freed.
constexpr uint32_t kEstadoLiberado = 0x1000000;
// The vigil of an entity: looking, firing.
enum : int32_t { FV_MIRA = 23, FV_DISPARA = 24 };
constexpr uint32_t kEstadoAtado = 0x1 | 0x8;
constexpr uint32_t kPeticionLibera = 0x400;
constexpr uint32_t kBichoVigilando = 0x10;
// The World's category lists a tied prisoner leaves.
constexpr uint32_t kListaCategoriaAtado = 8;
constexpr uint32_t kFlagsMirarVigilado = 73;

} // namespace

// Opens the task of a prisoner that lies tied and takes it out of the world's list of that
// category.
void ComporAliadoScript::IniciaAtado() {
    SetOpcionModelo(false);
    IniciaTareaAutonoma(kTareaAtado);
    SetOpcionModelo(false);
    FaseAtado(FT_ATADO);
    if (g_Mundo && bicho) g_Mundo->QuitaBichoDeListas(bicho, kListaCategoriaAtado, 1);
}

void ComporAliadoScript::FaseAtado(int32_t f) {
    SetFaseAuto(f);
    if (f == FT_ATADO) {
        LanzaAnimacion(FindIdAnimacion("ESTAR_ATADO"));
    } else if (f == FT_LIBERADO) {
        // The bit of a prisoner goes at the start of the animation, so from here others no longer
        // choose it as someone to free.
        esperaAtado = LanzaAnimacion(FindIdAnimacion("SER_LIBERADO"));
        if (bicho) bicho->SetBitsTipo(bicho->GetBitsTipo() & ~uint64_t(AtencionChusma::kBitPreso));
    } else if (f == FT_LIBRE) {
        if (vigilador) vigilador->Alertar();
    } else if (f == FT_HACIA_PRESO) {
        Bicho* preso = presoALiberar.GetBicho();
        if (!preso || (preso->flagsEstado & AtencionChusma::kBichoLiberandose)) return;
        // The prisoner is marked before the walk, and BuscaPreso skips marked ones, so two persons
        // do not go to the same prisoner. This flag remembers that the mark must be undone if the
        // walk is cut short.
        liberandoPreso = 1;
        const PosMundo p = PosDeBicho(preso);
        if (vigilador) vigilador->VigilarPos(p, kFlagsMirarVigilado);
        presoLiberando = presoALiberar;
        preso->flagsEstado |= AtencionChusma::kBichoLiberandose;
        const int32_t logico = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
        // Approached, not walked onto: the prisoner's own place is taken by the prisoner.
        if (gestorMovimiento)
            gestorMovimiento->GoToBicho(preso, kVelocidadHaciaPreso, 0, logico, kAproximacionPreso, 7, 75);
    } else if (f == FT_LIBERANDO) {
        Stop();
        const int32_t frames = LanzaAnimacion(FindIdAnimacion("LIBERAR"));
        Bicho* preso = presoLiberando.GetBicho();
        // The prisoner is told at the start of the animation and plays its own at the same time.
        // Once told, the flag is lowered so that the end of this phase leaves the mark in place.
        if (bicho && preso && bicho->TestContacto(preso)) {
            preso->NotifyEvento(205, 0);
            liberandoPreso = 0;
            esperaAtado = frames;
        } else {
            // Out of reach: phase 34 tries again.
            liberandoPreso = 1;
            esperaAtado = 1;
        }
    }
}

// Turns the prisoner into a free person of kind 5. Without a weapon it loses its combat bits but
// keeps the wish to fight, and MuestraArma makes it a combatant when it gets one.
void ComporAliadoScript::Liberado() {
    tipoPersona = kTipoLibre;
    estado = (estado & ~kEstadoAtado) | kEstadoLiberado;
    if (!disparador || !disparador->SelectMejorArma()) {
        quiereCombatir = 1;
        estado &= ~uint32_t(0x1002);
    }
    AplicaTipoInterfaz(kTipoLibre);
}

// With true, the mark is taken off only while the prisoner has not been freed yet. The reference
// is forgotten either way.
void ComporAliadoScript::SueltaPresoLiberando(bool siLiberando) {
    Bicho* preso = presoLiberando.GetBicho();
    if (preso && (!siLiberando || liberandoPreso)) preso->flagsEstado &= ~AtencionChusma::kBichoLiberandose;
    presoLiberando.Clear();
}

// Threats come before freeing others. In spite of its name, presoALiberar holds the enemy when the
// threat is AA_ENEMIGO, because TickAtado uses one field for both.
bool ComporAliadoScript::ReaccionaLibre() {
    if (amenazaAtado == AA_ENEMIGO) {
        Stop();
        IniciaAtaque(presoALiberar);
        return true;
    }
    if (amenazaAtado == AA_POSICION) {
        IniciaInvestiga(posAmenazaAtado);
        return true;
    }
    return false;
}

// Sums up the threats first and then advances the phase. A person still tied takes none into
// account, since it cannot act on them.
void ComporAliadoScript::TickAtado() {
    amenazaAtado = AA_NADA;
    presoALiberar.Clear();
    posAmenazaAtado = PosMundo{};
    if (esperaAtado > 0) esperaAtado--;
    if (!(estado & 0x8)) {
        const int32_t t = TipoEleccion();
        if ((t == 4 || t == 5) && IsCombatiente()) {
            amenazaAtado = AA_POSICION;
            posAmenazaAtado = atencion->pos;
        } else if (t == AtencionChusma::AT_PRESO) {
            amenazaAtado = AA_PRESO;
            presoALiberar = atencion->objetivo;
        } else if (t >= 1 && t <= 3 && IsCombatiente()) {
            amenazaAtado = AA_ENEMIGO;
            presoALiberar = atencion->objetivo;
        }
    }
    // The request counts only while the person is tied, and is spent as soon as it is read, so it
    // frees the prisoner once.
    const bool liberar = (estado & 0x8) && (estado & kPeticionLibera);
    if (liberar) estado &= ~kPeticionLibera;
    switch (faseAuto) {
        case FT_ATADO:
            if (liberar) FaseAtado(FT_LIBERADO);
            break;
        case FT_LIBERADO:
            if (esperaAtado != 0) break;
            Liberado();
            PararAnim();
            FaseAtado(FT_LIBRE);
            break;
        case FT_LIBRE: {
            if (ReaccionaLibre()) break;
            if (amenazaAtado == AA_PRESO) {
                Bicho* preso = presoALiberar.GetBicho();
                // A prisoner somebody else has claimed is not approached; the person stays in this
                // phase and looks again on the next tick.
                if (preso && !(preso->flagsEstado & AtencionChusma::kBichoLiberandose)) FaseAtado(FT_HACIA_PRESO);
            } else if (!vigilador || !vigilador->IsOcupado()) {
                IniciaAutonomo();
            }
            break;
        }
        case FT_HACIA_PRESO: {
            if (ReaccionaLibre()) break;
            Bicho* preso = presoLiberando.GetBicho();
            if (!preso) {
                DecideSiguiente();
            } else if (bicho && bicho->TestContacto(preso)) {
                // Contact confirms the claim: with the flag down, leaving this phase keeps both
                // the mark and the reference that FT_LIBERANDO needs.
                liberandoPreso = 0;
                FaseAtado(FT_LIBERANDO);
            } else if (Acaba(GetEstadoMovimiento())) {
                // The walk ended short of the prisoner: the attempt out of reach tries again.
                FaseAtado(FT_LIBERANDO);
            }
            break;
        }
        case FT_LIBERANDO:
            if (ReaccionaLibre()) break;
            if (esperaAtado == 0) FaseAtado(FT_LIBRE);
            break;
        default: break;
    }
}

// Script order to aim at an entity: the person looks at it, then raises its weapon and fires. Bit
// 0x10 marks it meanwhile, and TerminaTareaAuto takes it off.
void ComporAliadoScript::VigilaBicho(Bicho* vigilado) {
    IniciaTareaAutonoma(kTareaVigilaBicho);
    SetOpcionModelo(false);
    if (vigilador) vigilador->Detener();
    bichoVigilado = vigilado;
    if (bicho) bicho->flagsEstado |= kBichoVigilando;
    SetFaseAuto(FV_MIRA);
    if (vigilador) vigilador->MirarPos(vigilado ? PosDeBicho(vigilado) : PosMundo{}, kFlagsMirarVigilado);
    SetMotor(false);
}

// Leaves the person lying without motor or sight. ArrancaScript refuses to start a script while
// this task lasts.
void ComporAliadoScript::IniciaMoribundo() {
    IniciaTareaAutonoma(kTareaMoribundo);
    SetOpcionModelo(true);
    esperaMoribundo = 0;
    estadoHerido = 2;
    if (vigilador) vigilador->Detener();
    SetMotor(false);
}

// Plays the dying animation at irregular intervals and reports it to the interface each time.
void ComporAliadoScript::TickMoribundo() {
    if (esperaMoribundo > 0) esperaMoribundo--;
    if (esperaMoribundo > 0) return;
    const int32_t id = FindIdAnimacion("MORIBUNDO");
    int32_t frames = 0;
    if (reproductor && reproductor->GetEstado() != ReproductorAnim::REPRODUCIENDO)
        frames = LanzaAnimacion(id);
    else if (reproductor && id >= 0)
        frames = reproductor->GetNumFrames(id);
    // The random part goes from 0 to kMaxPausaMoribundo inclusive. An animation of 60 frames with
    // a draw of 20 waits 80 ticks.
    const int32_t pausa = aleatorio ? aleatorio->Next() % (kMaxPausaMoribundo + 1) : 0;
    esperaMoribundo = frames + pausa;
    NotificaEventoBichoInterfaz(bicho, 1);
}

void ComporAliadoScript::IniciaCurado() {
    IniciaTareaAutonoma(kTareaCurado);
    SetOpcionModelo(false);
    if (eventoCuracion && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(eventoCuracion);
    // -1 means that the cure has not begun to play; TickCurado first lets the present animation
    // finish.
    esperaCurado = -1;
    estadoHerido = 1;
    if (vigilador) vigilador->Detener();
}

void ComporAliadoScript::TickCurado() {
    if (esperaCurado == -1) {
        if (reproductor && reproductor->GetEstado() == ReproductorAnim::REPRODUCIENDO) return;
        esperaCurado = LanzaAnimacion(FindIdAnimacion("SIENDO_CURADO"));
        return;
    }
    // From here the wait is the length of the animation. Without one it is 0, and the next tick
    // decides.
    if (esperaCurado > 0) esperaCurado--;
    if (esperaCurado == 0) DecideSiguiente();
}

// The entity's position is read again on each tick, so a raised weapon fires at where the target
// stands now.
void ComporAliadoScript::TickVigilaBicho() {
    const PosMundo p = bichoVigilado ? PosDeBicho(bichoVigilado) : PosMundo{};
    if (faseAuto == FV_MIRA) {
        const int32_t c = vigilador ? vigilador->GetClaseEstado() : 1;
        if (c != 1 && c != 2) return;
        SetFaseAuto(FV_DISPARA);
        if (disparador && !disparador->ApuntarSiNo()) disparador->DispararAPos(p);
        SetMotor(false);
    } else if (faseAuto == FV_DISPARA && disparador && disparador->GetEstado() == Disparador::DISP_LEVANTADO) {
        disparador->DispararAPos(p);
    }
}

// The civilian's escape.

void ComporAliadoScript::IniciaHuida() {
    IniciaTareaAutonoma(kTareaHuida);
    if (vigilador) vigilador->Detener();
    PararAnim();
    if (!gestorMovimiento) return;
    const float v = VelocidadPaso(true, false);
    if (huidaLocal) {
        // A refuge of its own: POS_HUIDA first, then the map's named positions in order.
        const BancoPosiciones* banco =
            g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->bancoPosiciones.get() : nullptr;
        if (banco) {
            Transfer* propia = posHuida[0] ? banco->FindTransfer(posHuida) : nullptr;
            // GoToObjeto answers 0 when it accepts the walk, and that ends the search.
            if (propia && !gestorMovimiento->GoToObjeto(propia, v, 1, 0, PosturaPaso(), 75)) return;
            for (int32_t i = 0; i < banco->GetNumTransfers(); i++)
                if (Transfer* t = banco->GetTransfer(i);
                    t && !gestorMovimiento->GoToObjeto(t, v, 1, 0, PosturaPaso(), 75))
                    return;
        }
        if (bicho) gestorMovimiento->GoToPos(PosDeBicho(bicho), v, 1, 0, 0, 7, 75);
        return;
    }
    const GestorPuntosHuida* g = g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->puntosHuida.get() : nullptr;
    if (g)
        for (Transfer* t : g->GetPuntos())
            if (t && !gestorMovimiento->GoToPos(t->GetPosicion(), v, 1, 0, 0, PosturaPaso(), kOpcionesHuida)) return;
    // No escape point takes it: it runs to its own place and leaves from there.
    if (bicho) gestorMovimiento->GoToPos(PosDeBicho(bicho), v, 1, 0, 0, 7, 75);
}

// A walk that fails counts as an arrival, so the escape does not hang on a blocked path.
void ComporAliadoScript::TickHuida() {
    // Gone from sight, it has left the map.
    if (!bicho || !bicho->visibleDeseado) return;
    const int32_t e = GetEstadoMovimiento();
    if (e != GestorMovimiento::HECHO && e != GestorMovimiento::FALLIDO) return;
    // At its refuge it stays in the map and decides again.
    if (huidaLocal)
        IniciaAutonomo();
    else
        Sale();
}

// The entity is not deleted: it is taken out of the lists it is in, hidden, and left without
// sight.
void ComporAliadoScript::Sale() {
    if (bicho) bicho->tipoIncapacidad = 0;
    if (g_Mundo && bicho) g_Mundo->QuitaBichoDeListas(bicho, bicho->listasMundo, 0);
    if (bicho) bicho->SetVisible(false);
    if (vigilador) vigilador->Detener();
}

// The cover.

namespace {

constexpr double kGradosBinParapeto = 11930464.711111112;
constexpr double kRadianesBinParapeto = 683565256.5544953;
constexpr uint32_t kBichoPosadoParapeto = 0x80000;

// Degrees (any sign) as a 32-bit binary angle on the circle.
uint32_t GradosBinParapeto(double grados) { return uint32_t(int64_t(grados * kGradosBinParapeto)); }

// Tells which impact kinds the cover can stop. An impact without a template has kind 0 and goes
// through.
bool ImpactoCubribleParapeto(const RegistroImpacto& i) {
    const int32_t t = i.plantilla ? i.plantilla->datos.tipo : 0;
    return t == 1 || t == 4 || t == 5 || t == 6;
}

} // namespace

ParapetoChusma::ParapetoChusma() = default;
ParapetoChusma::~ParapetoChusma() { DestruyeObjeto(); }

// The object is stopped before it is freed, and calling it with none does nothing.
void ParapetoChusma::DestruyeObjeto() {
    if (objeto) objeto->Para();
    objeto.reset();
}

void ParapetoChusma::Limpia() {
    DestruyeObjeto();
    flags = 0;
    maxImpactos = impactosPuesto = 0;
    angulo = anchoIzq = anchoDer = 0;
    puesto = nullptr;
    escenario = -1;
    posObjeto[0] = posObjeto[1] = posObjeto[2] = 0;
    anguloObjeto = 0;
}

// Replaces any earlier object, so there is one at most. Without memory the cover still counts
// hits, just without something to see.
void ParapetoChusma::CreaObjeto() {
    DestruyeObjeto();
    objeto.reset(new (std::nothrow) ANIM_SIMPLE);
    if (objeto) objeto->Lanza("parapeto.abi", "BASE", escenario, posObjeto, anguloObjeto, 0, 10, 10, 0);
}

// Sets a cover over a sector in front of the person: a centre angle in degrees and a width to each
// side.
void ParapetoChusma::PonParapeto(int32_t max, float anguloNuevo, float izq, float der, Bicho* bicho) {
    Limpia();
    if (!bicho) return;
    flags = kActiva | kModoFrente;
    maxImpactos = max;
    angulo = anguloNuevo, anchoIzq = izq, anchoDer = der;
    escenario = bicho->escenario;
    anguloObjeto = bicho->angulo;
    // The object stands kDistanciaObjeto ahead of the body. An angle of 0x40000000 is a quarter
    // turn, which puts it along the y axis.
    const double h = double(bicho->angulo) * (2.0 * std::numbers::pi / 4294967296.0);
    posObjeto[0] = float(bicho->pos[0] + kDistanciaObjeto * std::cos(h));
    posObjeto[1] = float(bicho->pos[1] + kDistanciaObjeto * std::sin(h));
    posObjeto[2] = bicho->pos[2];
    CreaObjeto();
}

// The cover of a window post. It places no object, since the window itself is there to be seen,
// and it marks the person as posed.
void ParapetoChusma::PonPuesto(int32_t max, Bicho* bicho, Bicho* puestoNuevo) {
    Limpia();
    if (!bicho || !puestoNuevo) return;
    flags = kActiva | kModoPuesto;
    impactosPuesto = 0;
    puesto = puestoNuevo;
    maxImpactos = max;
    bicho->flagsEstado |= kBichoPosadoParapeto;
}

void ParapetoChusma::QuitaCubierta(Bicho* bicho) {
    Limpia();
    if (bicho) bicho->flagsEstado &= ~kBichoPosadoParapeto;
}

// Answers true when the cover takes the hit. With a maximum of 3 and a counter at 0, three hits
// are stopped; the fourth makes 4, sets agotado and reaches the person. Hits that do not come from
// the covered side are neither counted nor stopped.
bool ParapetoChusma::CuentaImpacto(const Bicho* bicho, const RegistroImpacto& impacto, uint8_t& agotado) {
    if (!bicho || !ImpactoCubribleParapeto(impacto)) return false;
    const uint32_t modo = flags & kModos;
    bool cuenta = false;
    int32_t* contador = nullptr;
    if (modo == kModoFrente && impactosSector <= maxImpactos) {
        contador = &impactosSector;
        const Bicho* fuente = impacto.atacante;
        // The direction is taken from the shooter's dummy if it has one, then from the shooter,
        // and from the point of the impact when no shooter is known.
        const float* desde = fuente && fuente->dummy ? fuente->dummy->pos : fuente ? fuente->pos : impacto.pos;
        const uint32_t a = GradosBinParapeto(double(angulo) - anchoIzq);
        const uint32_t b = GradosBinParapeto(double(angulo) + anchoDer);
        const double dir = std::atan2(double(desde[1]) - bicho->pos[1], double(desde[0]) - bicho->pos[0]);
        const uint32_t c = uint32_t(int64_t(dir * kRadianesBinParapeto));
        // The sector may cross zero. A centre of 10 degrees with 30 to each side runs from 340 to
        // 40, so a is above b, and the direction is inside when it is past a or before b.
        cuenta = a <= b ? (c >= a && c <= b) : (c >= a || c <= b);
    } else if (modo == kModoPuesto && impactosPuesto <= maxImpactos) {
        contador = &impactosPuesto;
        const Bicho* fuente = impacto.atacante;
        const PoligonoSuelo* suyo = fuente && fuente->dummy && fuente->dummy->poligono ? fuente->dummy->poligono
                                    : fuente && fuente->poligono                       ? fuente->poligono
                                                                                       : impacto.poligono;
        // At a post the cover works against fire from the sector where the person's own dummy
        // stands, that is, from the other side of the window.
        cuenta = bicho->dummy && MismoSector(suyo, bicho->dummy->poligono);
    }
    if (!contador) return false;
    if (cuenta) ++*contador;
    agotado = *contador > maxImpactos ? 1 : 0;
    if (agotado) {
        // A used-up cover loses its object at once, and without this bit it is not created again
        // when a save is read.
        flags &= ~kModoFrente;
        DestruyeObjeto();
    }
    return cuenta && !agotado;
}

void ParapetoChusma::Update() {
    if (objeto) objeto->Update();
}

// Reading clears the present cover first. The object itself is not saved; it is made again from
// its scenario, position and angle.
void ParapetoChusma::Serializa(PasadaCampos& p) {
    if (!p.g) Limpia();
    p.U32(flags);
    p.I32(impactosSector);
    p.I32(maxImpactos);
    p.I32(impactosPuesto);
    p.F32(angulo);
    p.F32(anchoIzq);
    p.F32(anchoDer);
    p.Ref(puesto);
    p.I32(escenario);
    p.F32(posObjeto[0]);
    p.F32(posObjeto[1]);
    p.F32(posObjeto[2]);
    p.U32(anguloObjeto);
    if (!p.g && p.Sigue() && (flags & kModoFrente)) CreaObjeto();
}

// What a crowd person shows others: its kind bits for their senses, its selection word for the
// player interface, the kinds its vision looks for, its weapon in view and its action word.

namespace {

// Selection bits: selectable, and selectable with its panel; a tied prisoner lying tied and one
// to be freed; ordered at least once.
constexpr uint32_t kSelSeleccionable = 0x10;
constexpr uint32_t kSelPanel = 0x50;
constexpr uint32_t kSelAtado = 0x100;
constexpr uint32_t kSelLibre = 0x40;
constexpr uint32_t kSelOrdenada = 0x80;
// The side bit an enemy carries in its selection word.
constexpr uint32_t kSelAleman = 0x2;
// The bits of the selection word that others own: stabbable and interactable.
constexpr uint32_t kSelAjenos = 0x4 | 0x800;
// State bits: its first order not yet handled, unseen until then.
constexpr uint32_t kEstadoSinOrden = 0x4000;
constexpr uint32_t kEstadoInvisible = 0x8000;
constexpr uint32_t kEstadoPreso = 0x40;
// The vision words: an armed person looks for soldiers, every allied one for patrol soldiers, a
// bazooka carrier for vehicles.
constexpr uint32_t kInterfazArmado = 9;
constexpr uint32_t kInterfazAliado = 0x80000000u;
constexpr uint32_t kInterfazBazooka = 0x10000;
constexpr int32_t kArmaBazookaChusma = 10;
// The action word: running, at a window, waiting for the body, shown, armed, combatant.
constexpr uint32_t kAccCorriendo = 0x80;
constexpr uint32_t kAccVentana = 0x100;
constexpr uint32_t kAccMotor = 0x2000;
constexpr uint32_t kAccMostrado = 0x400000;
constexpr uint32_t kAccArmado = 0x100000;
constexpr uint32_t kAccCombatiente = 0x200000;
// The weapon kind whose model part shows in hand.
constexpr int32_t kArmaFusilChusma = 9;

uint32_t SigueBitChusma(uint32_t palabra, uint32_t bit, bool on) { return on ? palabra | bit : palabra & ~bit; }

} // namespace

// Works out the person's words by its kind and leaves them in the members. Nothing reaches the
// entity until ActualizaInterfaz is called, so the two go together. A person that cannot be
// handled gets no panel bits.
void ComporAliadoScript::AplicaTipoInterfaz(int32_t tipo) {
    const uint32_t armado = estado & kArmado ? kInterfazArmado : 0;
    const uint32_t seleccion = estado & kNoManejable ? kSelSeleccionable : kSelPanel;
    flagsInterfaz2 = 0;
    switch (tipo) {
        case 1:
            bitsPropios = 0x1;
            flagsInterfaz = 0x4002;
            flagsSeleccion = seleccion;
            break;
        case 2:
            // Asked anew here, so the vision word and the attention agree on whether vehicles are
            // of interest.
            llevaBazooka = disparador && disparador->TieneArma(kArmaBazookaChusma) ? 1 : 0;
            bitsPropios = estado & kEstadoInvisible ? 0 : 0x4000;
            flagsInterfaz = armado | kInterfazAliado | (llevaBazooka ? kInterfazBazooka : 0);
            flagsSeleccion |= kSelSeleccionable;
            // Replaces the low byte and keeps the higher bits, unlike the kinds that set the whole
            // word.
            if (!(estado & kNoManejable)) flagsSeleccion = (flagsSeleccion & ~0xFFu) | kSelPanel;
            if (atencion) atencion->bazooka = llevaBazooka;
            break;
        case 4:
            bitsPropios = 0x80000000u;
            flagsInterfaz = 0;
            // Bit 0x8 tells a prisoner still tied from one already free, and each has its own
            // selection bit.
            if (!(estado & kNoManejable)) flagsSeleccion = estado & 0x8 ? kSelAtado : kSelLibre;
            estado |= kEstadoPreso;
            break;
        case 5:
        case 6:
            bitsPropios = 0x4000;
            flagsInterfaz = armado | kInterfazAliado;
            flagsSeleccion = seleccion;
            if (tipo == 5) estado &= ~kEstadoPreso;
            if (tipo == 6 && bicho) bicho->flagsHerido |= Bicho::kHerido;
            break;
        case 7:
        case 8:
            bitsPropios = 0;
            flagsInterfaz = 0x8380004;
            // Switches the attention to the civilian search, which looks for the fallen instead of
            // enemies.
            if (atencion) atencion->esCivil = 1;
            break;
        case 9:
            bitsPropios = 0;
            if (!(estado & kNoManejable)) flagsSeleccion = kSelLibre;
            break;
        case 10:
            // The bit lies above the 32nd, so it has to be widened before the shift.
            bitsPropios = uint64_t(0x400) << 32;
            flagsInterfaz = 0;
            break;
        default:
            bitsPropios = 0;
            flagsInterfaz = 0;
            flagsSeleccion = 0;
            break;
    }
    // Added once no first order is pending and the person can be handled. Kind 1 does not carry
    // it.
    if (tipo != 1 && !(estado & (kEstadoSinOrden | kNoManejable))) flagsSeleccion |= kSelOrdenada;
}

// Passes the members to the entity. The selection bits that others own are kept, the rest are
// replaced, and the two vision words are joined into one mask of 64 bits.
void ComporAliadoScript::ActualizaInterfaz() {
    if (!bicho) return;
    bicho->SetBitsTipo(bitsPropios);
    uint32_t seleccion = estado & kNoSeleccionable ? 0 : flagsSeleccion;
    if (bicho->bando == BANDO_ALEMAN) seleccion |= kSelAleman;
    bicho->flagsSeleccion = (bicho->flagsSeleccion & kSelAjenos) | seleccion;
    if (bicho->vista) bicho->vista->mascara = uint64_t(flagsInterfaz2) << 32 | flagsInterfaz;
}

void ComporAliadoScript::OnCambioArma(const Bicho* item, bool tiene) {
    if (item && item->tipo == TPB_BAZOOKA) {
        // A bazooka without ammunition counts as none, so its carrier stops looking for vehicles.
        llevaBazooka = tiene && GetMunicionObjeto(item) != 0 ? 1 : 0;
        flagsInterfaz = SigueBitChusma(flagsInterfaz, kInterfazBazooka, llevaBazooka);
        if (atencion) atencion->bazooka = llevaBazooka;
        ActualizaInterfaz();
    }
    // The choice of the best weapon is left to ProcesaCambios, so several changes before it runs
    // are handled together.
    estado |= kArmaCambiada;
}

// Shows or hides the state of being armed. The combat bit comes back only if the person wants to
// fight, and the rifle part of the model is touched only for those whose initial animation names a
// rifle.
void ComporAliadoScript::MuestraArma(bool visible) {
    const bool fusil = animInicial[0] && GetTipoArmaPorNombre(animInicial) == kArmaFusilChusma;
    if (visible) {
        estado = (estado | kArmado | (quiereCombatir ? kCombatiente : 0)) & ~uint32_t(0x200);
        if (fusil && bicho) bicho->ShowParteModelo("fusil");
    } else {
        estado &= ~(kArmado | kCombatiente);
        if (fusil && bicho) bicho->HideParteModelo("fusil");
    }
}

void ComporAliadoScript::ActualizaFlagsAcciones() {
    // Without an interface record on the entity, the behaviour's own one is written instead.
    EstadoInterfazUnidad& r = bicho && bicho->interfaz ? *bicho->interfaz : registroInterfaz;
    uint32_t& f = r.p.flagsAcciones;
    f = SigueBitChusma(f, kAccCorriendo, GetEstadoMovimiento() == GestorMovimiento::EN_CURSO);
    f = SigueBitChusma(f, kAccVentana, bicho && bicho->ventana);
    f = SigueBitChusma(f, kAccMotor, IsEsperandoMotor());
    // The steps may change the record in between, so the shown, armed and combatant bits are
    // written after them and have the last word.
    for (IteradorLista<AccionScript*> it(pasos); !it.IsFin(); it.Next()) it.Get()->AplicaRepresentacion(r);
    f |= kAccMostrado;
    f = SigueBitChusma(f, kAccArmado, estado & kArmado);
    f = SigueBitChusma(f, kAccCombatiente, estado & kCombatiente);
}

// The crowd person's disguise: a costume received is put on once the entity is free, and the
// person then walks out of the map by a disguise point.

namespace {

// The world's category list a person waiting for its costume joins.
constexpr uint32_t kListaDisfraz = 4;
// The entity is busy (its state word).
constexpr uint32_t kBichoOcupadoDisfraz = 0x4;
// The mission event of a costume put on.
constexpr int32_t kEventoDisfraz = int32_t(uint32_t('E') << 24 | uint32_t('L') << 16 | uint32_t('R') << 8 | 'D');
// The marching walk.
constexpr int32_t kVariacionMarcial = 5;

} // namespace

// Joins the list of those waiting for a costume; TerminaTareaAuto leaves it again.
void ComporAliadoScript::IniciaDisfraz() {
    IniciaTareaAutonoma(kTareaDisfraz);
    if (g_Mundo && bicho) g_Mundo->AddBichoAListas(bicho, kListaDisfraz, 1);
    esperaMontar = kEsperaMontar;
    PararAnim();
}

// The wait starts over while the entity is busy, so the full time has to pass undisturbed before
// the costume goes on.
void ComporAliadoScript::TickDisfraz() {
    if (!bicho) return;
    if (bicho->flagsEstado & kBichoOcupadoDisfraz)
        esperaMontar = kEsperaMontar;
    else if (esperaMontar > 0)
        esperaMontar--;
    if (esperaMontar > 0) return;
    // A costume taken back meanwhile: the person waits for another.
    Bicho* traje = bicho->FindContenidoTipo(kTipoTraje);
    if (!traje) return;
    PonDisfraz(traje);
    IniciaSalida();
}

void ComporAliadoScript::PonDisfraz(Bicho* traje) {
    if (!bicho || !traje) return;
    // A costume without its own data gives look 0.
    auto* datos = dynamic_cast<DatosTraje*>(traje->datosTipo);
    const int32_t aspecto = datos ? datos->Aspecto() : 0;
    bicho->SetAnimacionForzada(0);
    if (bicho->dummy) bicho->dummy->SetAnimacionForzada(0);
    bicho->SetAnimacionForzada(aspecto);
    if (bicho->dummy) bicho->dummy->SetAnimacionForzada(aspecto);
    // The costume may lie inside another container, so it is taken out of the one that holds it
    // before it is queued for deletion.
    Bicho* dueno = traje->contenedor ? traje->contenedor : bicho;
    dueno->RemoveContenido(traje);
    if (g_Mundo) g_Mundo->AddBichoABorrar(traje);
    LanzaEventoChusma(kEventoDisfraz);
}

// The person stops being anything others look for and walks out by the first disguise point that
// accepts it. TickSalida takes it off the map at the end.
void ComporAliadoScript::IniciaSalida() {
    IniciaTareaAutonoma(kTareaSalida);
    if (vigilador) vigilador->Detener();
    flagsInterfaz = flagsInterfaz2 = 0;
    bitsPropios = 0;
    if (bicho) {
        // Disguised, nobody takes it for what it was.
        bicho->SetBitsTipo(0);
        bicho->flagsSeleccion = 0;
    }
    PararAnim();
    if (bicho && bicho->motor) bicho->motor->SetVariacionAndar(kVariacionMarcial);
    if (!gestorMovimiento) return;
    const float v = VelocidadPaso(false, false);
    PuntosHuidaDisimulo* puntos =
        g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->puntosDisimulo.get() : nullptr;
    if (puntos) {
        puntos->Rota();
        // Raised for the length of the walk over the points. An accepted destination leaves by
        // break and not by return, so that the flag is lowered in that case too.
        puntos->recorriendo = true;
        bool aceptado = false;
        for (const PuntoDisimulo& p : puntos->GetPuntos()) {
            // A point that has no floor polygon cannot be a destination.
            if (!p.poligono) continue;
            PosMundo destino;
            destino.x = p.pos[0], destino.y = p.pos[1], destino.z = p.pos[2];
            destino.poligono = p.poligono;
            if (!gestorMovimiento->GoToPos(destino, v, 0, 0, 0, 7, kOpcionesSalida)) {
                aceptado = true;
                break;
            }
        }
        puntos->recorriendo = false;
        if (aceptado) return;
    }
    // No point takes it: it walks to its own place and leaves from there.
    if (bicho) gestorMovimiento->GoToPos(PosDeBicho(bicho), v, 0, 0, 0, 7, 75);
}

// Leaves the map whether the walk arrived or failed, so a blocked path does not keep a disguised
// person there.
void ComporAliadoScript::TickSalida() {
    // Gone from sight, it has left the map.
    if (!bicho || !bicho->visibleDeseado) return;
    const int32_t e = GetEstadoMovimiento();
    if (e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO) Sale();
}
