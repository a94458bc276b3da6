// The enemy soldier's script: the member instructions he carries out, the instruction kinds of mode 3
// with their ticks and exits, the reactivity flags, the torturer, the walk back after an interruption,
// and the launch and stop of a script by its group.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Criaturas/LecturaScript.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Scripts/Script.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Soldados/VariacionesAndar.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/TextoSinCaso.h"

#include <cstring>
#include <vector>

namespace {

// The member instructions, by the code character of their keyword.
enum : int32_t {
    INS_ESPERAR_TIEMPO = '#',
    INS_ESPERAR_INFINITO = '$',
    INS_IRAPOS = '%',
    INS_IRAPOSP = '&',
    INS_ENGANCHA_POSICION = '\'',
    INS_DISPARA_POS = '(',
    INS_SET_ANGULO = ')',
    INS_PARAPETARSE_ABAJO = '*',
    INS_SET_ESTADO_LOGICO = '+',
    INS_USA_RUTA = '-',
    INS_SE_FANTASMA = '.',
    INS_NOSEAS_FANTASMA = '/',
    INS_ASOMA_POR_TRANSFER = '0',
    INS_DEJA_DE_ASOMARTE = '1',
    INS_SET_EL_VENTANA_LATERAL = '2',
    INS_SET_EL_VENTANA_ABAJO = '3',
    INS_PARAPETARSE_LATERAL = '4',
    INS_PON_ANIMSECUENCIA = '5',
    INS_DISPARA_MATA = '6',
    INS_SEGUIR_MAPA_INVASION = '7',
    INS_VIGILA_ZONAPOSACT = '8',
    INS_TELEPORT = '9',
    INS_SET_INVISIBLE = ':',
    INS_PONTE_A_ESCANEAR = ';',
    INS_DEJA_DE_ESCANEAR = '<',
    INS_PONTE_EN_MODO_ESPECIAL = '>',
    INS_SET_PERCEPCION_INVASION = '?',
    INS_SET_MODO_HUIDA = 'A',
    INS_PONTE_EN_HABITACULO = 'E',
    INS_TESTEA_CAJA_BOTELLAS = 'F',
    INS_ENTRA_EN_HABITACULO = 'G',
    INS_SAL_DEL_HABITACULO = 'H',
    INS_BEBE_LOGICO = 'I',
    INS_PON_ANIM_COSTUMBRISTA = 'J',
    INS_PON_VARIACION_ANDAR = 'L',
    INS_CORTA_ALAMBRADA = '@',
};

constexpr uint32_t kScriptSentado = 0x2000000;
// Set by LanzaScript when the current mode does not let the new script begin at once; the script
// is already loaded by then.
constexpr uint32_t kScriptEnEspera = 0x2000;
constexpr uint32_t kFlagVigilante = 0x1;
// This bit and the next are set together by the bottle test and used up by the next drink: the
// first stuns the drinker, the second sends the sleep message to those sitting with him.
constexpr uint32_t kFlagBotellaNarcotizada = 0x20000;
constexpr uint32_t kFlagCompanerosNarcotizados = 0x40000;
constexpr uint32_t kEstadoFantasma = 0x4000000;
constexpr uint32_t kControlInvisible = 0x1;
constexpr uint32_t kControlScriptOcupado = 0x400;
constexpr int32_t kEventoTortura = 161;
constexpr int32_t kMsjDormirLuego = 244;
constexpr int32_t kTicksVozTortura = 50;
constexpr float kVelocidadLenta = 1.5f;
constexpr float kVelocidadCorrer = 5.5f;
constexpr int32_t kTipoMovimientoScript = 7;
constexpr int32_t kFlagsIrAPos = 203;

// The stimulus kinds each reactivity bit switches.
constexpr int32_t kTiposEnemigos[] = {4, 6, 8, 10, 11};
constexpr int32_t kTiposCadaveres[] = {30, 31};
// Switched apart from usaOido: one reactivity bit enables these noise stimuli, another turns
// hearing as a whole on or off.
constexpr int32_t kTiposRuidos[] = {27, 34, 43, 46, 47, 48, 49, 50};

// The walking style of a posture: crouched for the low ones.
int32_t EstiloAndar(int32_t postura) {
    return postura == 1 || postura == 2 || postura == 3 || postura == 5 || postura == 6 ? 5 : 0;
}

} // namespace

// Assigns the whole word instead of adding bits, so whatever an earlier instruction published is
// replaced. SalInstruccion later clears the same bits by calling BitsInstruccion with the
// instruction being left.
void ComporAlemanScript::PublicaBitsInstruccion(int32_t k) {
    if (bicho) bicho->flagsA = BitsInstruccion(k);
}

// Each change of phase also puts the watcher back to its base behaviour, sweeping if a scan is on
// and resting otherwise. A caller that wants another view state must therefore ask for it after
// this call, as IniciaMirarAlrededor does.
void ComporAlemanScript::SetFaseInstruccion(int32_t nuevaFase) {
    faseInstruccion = nuevaFase;
    if (vigilador) {
        if (escaneando)
            vigilador->Barrer();
        else
            vigilador->ResetVista();
    }
    ActualizaFlagMotor();
}

// Common entry of the instruction kinds. It does not leave the previous one: the Inicia methods
// call SalModo first and come here only when that does not answer 1.
void ComporAlemanScript::EntraInstruccion(int32_t nueva, int32_t nuevaFase) {
    modo = MSA_SCRIPT;
    instruccion = nueva;
    SetFaseInstruccion(nuevaFase);
    PublicaBitsInstruccion(nueva);
}

// Writes each switch both ways, on and off, so a reactivity bit that was cleared takes effect as
// well as one that was set. It runs at launch and again before each instruction, so a change in
// the script's flags is picked up by the next instruction. Without a script the previous switches
// stay as they were.
void ComporAlemanScript::AplicaFlagsReactividad() {
    if (!script) return;
    const uint32_t f = script->flags;
    if (sentidos) {
        auto pon = [this](const int32_t* tipos, size_t n, bool si) {
            for (size_t i = 0; i < n; i++) sentidos->estimulos[tipos[i]].habilitado = si ? 1 : 0;
        };
        pon(kTiposEnemigos, std::size(kTiposEnemigos), f & REACTIVO_VER_ENEMIGOS);
        pon(kTiposCadaveres, std::size(kTiposCadaveres), f & 0x8);
        pon(kTiposRuidos, std::size(kTiposRuidos), f & 0x10);
        sentidos->usaOido = (f & REACTIVO_OIR_SONIDOS) ? 1 : 0;
    }
    // The sense of the bit is inverted: permission to leave the spot removes the guard flag, and
    // its absence sets it.
    if (f & SALIR_DEL_SITIO)
        flags &= ~kFlagVigilante;
    else
        flags |= kFlagVigilante;
}

// Moves the script on and carries out what it finds. An instruction that acts at once calls back
// here from EjecutaInstruccion, so a run of them is carried out by recursion within a single tick;
// one that takes time returns and is followed up by ActualizaInstruccion.
void ComporAlemanScript::ContinuaScript() {
    if (!ScriptValido()) {
        AbandonaAccion();
        return;
    }
    // A loop of instructions that act at once would recurse without end: past the cap the script
    // goes on after a one-tick wait.
    if (++cadenaScript > kMaxCadenaScript) {
        IniciaEsperaUnTick();
        return;
    }
    script->Run();
    EjecutaInstruccion();
}

// Carries out the instruction the script stands on without advancing it. ContinuaScript advances
// first; the walk back calls this directly, so the interrupted instruction is done again from its
// start. A script that is invalid or finished is stopped and he falls back to his default routine.
void ComporAlemanScript::EjecutaInstruccion() {
    scriptInterrumpido = 0;
    if (!ScriptValido() || script->terminado) {
        if (script) script->Stop(&pasoScript);
        EntraRutinaPorDefecto();
        return;
    }
    AplicaFlagsReactividad();
    InstanciaScript& is = *script;
    switch (is.GetCodigo()) {
        // "*" as the second argument means no animation and becomes -1. A tick count of -1 turns
        // this into the endless wait, since IniciaEspera tests for that value.
        case INS_ESPERAR_TIEMPO: {
            const TextoArgumento nombre = is.GetArgTexto(1);
            IniciaEspera(is.GetArg0(), nombre == "*" ? -1 : FindIdAnimacion(nombre.c_str()));
            break;
        }
        case INS_ESPERAR_INFINITO: IniciaEspera(-1, -1); break;
        case INS_IRAPOS: {
            PosMundo p;
            float punto[3];
            is.GetArg0Pos(punto, &p.poligono);
            p.x = punto[0], p.y = punto[1], p.z = punto[2];
            // Running wins over the slow pace when both arguments are set: with arguments 2 and 3
            // both 1 the speed is 5.5, with only argument 3 it is 1.5, and with neither it is the
            // normal walk.
            const float velocidad = is.GetArgEntero(2)   ? kVelocidadCorrer
                                    : is.GetArgEntero(3) ? kVelocidadLenta
                                                         : kVelocidadAndar;
            const int32_t estilo = is.GetArgEntero(1);
            IniciaIrAPos(p, estilo < 0 ? 0 : estilo, velocidad);
            break;
        }
        case INS_IRAPOSP:
        case INS_ENGANCHA_POSICION: {
            ArgsAccionScript a;
            is.GetArgsAccion(a);
            // A position the world's bank does not hold is skipped.
            if (!TransferDeEntrada(a.posicion)) {
                ContinuaScript();
                break;
            }
            // This variant takes no speed or style from the script: it runs at 5.5 with style 0
            // and differs from the other in the second parameter, 0 instead of 1.
            if (is.GetCodigo() == INS_ENGANCHA_POSICION) {
                IniciaEngancharPos(a.posicion, 0, 0, kVelocidadCorrer, 1);
                break;
            }
            const float velocidad = a.byte2 ? kVelocidadCorrer : a.byte3 ? kVelocidadLenta : kVelocidadAndar;
            IniciaEngancharPos(a.posicion, 1, a.entero < 0 ? 0 : a.entero, velocidad, 1);
            break;
        }
        // Only the start is made here; ActualizaPonteEnHabitaculo follows instruction 18 from the
        // next update.
        case INS_PONTE_EN_HABITACULO:
            // A missing compartment skips the instruction.
            if (Bicho* c = is.GetArg0Bicho())
                IniciaPonteEnHabitaculo(c, is.GetArgEntero(1));
            else
                ContinuaScript();
            break;
        case INS_DISPARA_POS:
            // Without a position argument there is nothing to aim at, so the instruction shrinks
            // to a one-tick wait.
            if (is.GetArg(0)) {
                PosMundo p;
                float punto[3];
                is.GetArg0Pos(punto, &p.poligono);
                p.x = punto[0], p.y = punto[1], p.z = punto[2];
                IniciaDisparar(p, nullptr);
            } else {
                IniciaEsperaUnTick();
            }
            break;
        case INS_DISPARA_MATA:
            // A missing creature, or one off the floor, skips the instruction.
            if (Bicho* objetivo = is.GetArg0Bicho(); objetivo && objetivo->poligono)
                IniciaDisparar(PosMundo{objetivo->pos[0], objetivo->pos[1], objetivo->pos[2], objetivo->poligono},
                               objetivo);
            else
                ContinuaScript();
            break;
        case INS_SET_ANGULO: IniciaGirar(uint32_t(is.GetArgAngulo())); break;
        // All three end as a posture change: the two parapet keywords have fixed postures, 6 and
        // 7, and the general one reads its posture from the first argument.
        case INS_SET_ESTADO_LOGICO:
        case INS_PARAPETARSE_ABAJO:
        case INS_PARAPETARSE_LATERAL: {
            const int32_t codigo = is.GetCodigo();
            const int32_t p = codigo == INS_PARAPETARSE_ABAJO     ? 6
                              : codigo == INS_PARAPETARSE_LATERAL ? 7
                                                                  : is.GetArg0();
            // These three postures are not taken from a script: the instruction is passed over and
            // the movement in progress is left alone.
            if (p == 3 || p == 4 || p == 10) {
                ContinuaScript();
                break;
            }
            if (gestorMovimiento) gestorMovimiento->Stop();
            // A posture he already holds is not requested again. The movement was stopped just
            // before, so he stands still even when the script goes straight on.
            if (bicho && bicho->estadoLogico && bicho->estadoLogico->actual == p)
                ContinuaScript();
            else
                IniciaPostura(p);
            break;
        }
        case INS_USA_RUTA: {
            Ruta* r = g_Mundo && g_Mundo->mision ? g_Mundo->mision->rutas.FindRuta(is.GetArg0Texto().c_str()) : nullptr;
            // An unknown route is skipped rather than started empty.
            if (r)
                IniciaUsarRuta(r);
            else
                ContinuaScript();
            break;
        }
        case INS_SE_FANTASMA:
            // The flag makes a repeated instruction harmless: flagsGuardados must hold the world
            // lists he was in before removal, and a second pass would overwrite it with what is
            // left after it.
            if (bicho && !(flags & FL_FANTASMA)) {
                bicho->SetVisible(false);
                flagsGuardados = bicho->listasMundo;
                if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, flagsGuardados);
                bicho->estadoAtontado = 0;
                bicho->flagsEstado |= kEstadoFantasma;
                if (sentidos) sentidos->percibe = 0;
                escuchaSonidos = 0;
                flags |= FL_FANTASMA;
                bicho->SetFantasma(1);
            }
            ContinuaScript();
            break;
        case INS_NOSEAS_FANTASMA:
            // Undoes the ghost state step by step, putting him back in the lists saved on entry.
            // Without the flag there is nothing saved to restore, so a stray instruction is passed
            // over.
            if (bicho && (flags & FL_FANTASMA)) {
                bicho->SetVisible(true);
                if (g_Mundo) g_Mundo->AddBichoAListas(bicho, flagsGuardados);
                bicho->estadoAtontado = 2;
                bicho->flagsEstado &= ~kEstadoFantasma;
                if (sentidos) sentidos->percibe = 1;
                escuchaSonidos = 1;
                flags &= ~FL_FANTASMA;
                bicho->SetFantasma(0);
            }
            ContinuaScript();
            break;
        case INS_ASOMA_POR_TRANSFER: IniciaAsomarse(); break;
        case INS_DEJA_DE_ASOMARTE: IniciaDejarDeAsomarse(); break;
        case INS_PON_ANIMSECUENCIA: {
            const TextoArgumento nombre = is.GetArg0Texto();
            // An unknown animation is skipped here, before IniciaAnimacionScript would enter
            // instruction 12 with a length of 0.
            if (FindIdAnimacion(nombre.c_str()) < 0) {
                ContinuaScript();
                break;
            }
            // The argument is inverted: non-zero means the animation is left running when its time
            // is up, zero means it is stopped.
            IniciaAnimacionScript(nombre.c_str(), is.GetArgEntero(1) ? 0 : 1);
            break;
        }
        case INS_SEGUIR_MAPA_INVASION: {
            // From the named node of the world's network; a world without one skips the walk.
            MapaInvasion* red = g_Mundo ? g_Mundo->GetMapaInvasion() : nullptr;
            if (!red) {
                ContinuaScript();
                break;
            }
            // A new follower replaces any earlier one, which is destroyed with it. It must be set
            // on the network before the change to invasion mode, where the walk goes on outside
            // instruction handling.
            seguidorRuta = std::make_unique<SeguidorRuta>();
            seguidorRuta->Init(red, is.GetArgTexto(1).c_str());
            EntraModoInvasion(3);
            break;
        }
        case INS_CORTA_ALAMBRADA: IniciaCortarAlambrada(is.GetArg0Bicho()); break;
        case INS_TELEPORT: {
            float punto[3];
            PoligonoSuelo* poligono = nullptr;
            is.GetArg0Pos(punto, &poligono);
            // The move keeps his heading. The sector index comes from the target polygon, or stays
            // the current one when the position has no polygon or the polygon no sector.
            if (bicho && is.GetArg(0)) {
                Sector* sector = poligono ? poligono->GetSector() : nullptr;
                bicho->Teleporta(punto, bicho->angulo, sector ? sector->indice : bicho->escenario, poligono, 0);
            }
            ContinuaScript();
            break;
        }
        case INS_SET_INVISIBLE:
            // The soldier's kind bits, in the control word and in the kind mask others' visions read.
            if (bicho) {
                // The two branches are not mirror images. A non-zero argument clears bits 0x1 and
                // 0x400 in both words, so 0x401 becomes 0; zero sets only 0x1 again. Both words
                // must change together, since other creatures' vision reads the mask and not the
                // control word.
                if (is.GetArgEntero(0)) {
                    bicho->flagsControl &= ~(kControlInvisible | kControlScriptOcupado);
                    bicho->flagsVisibilidad &= ~(kControlInvisible | kControlScriptOcupado);
                } else {
                    bicho->flagsControl |= kControlInvisible;
                    bicho->flagsVisibilidad |= kControlInvisible;
                }
            }
            ContinuaScript();
            break;
        case INS_PONTE_A_ESCANEAR:
            // The flag outlives this instruction: SetFaseInstruccion reads it on each later phase
            // change and resumes the sweep, until the opposite instruction clears it.
            escaneando = 1;
            if (vigilador) vigilador->Barrer();
            ContinuaScript();
            break;
        case INS_DEJA_DE_ESCANEAR:
            escaneando = 0;
            if (vigilador) vigilador->ResetVista();
            ContinuaScript();
            break;
        case INS_PONTE_EN_MODO_ESPECIAL:
            switch (is.GetArgModo()) {
                case ROL_VIGIA: IniciaVigia(is.GetArgEntero(1)); break;
                // The sniper takes his rifle, then waits the ticks given.
                case ROL_FRANCOTIRADOR:
                    // The wait that follows has no animation, and an argument of -1 keeps him at
                    // his post without end.
                    CogeFusilFrancotirador();
                    IniciaEspera(is.GetArgEntero(1), -1);
                    break;
                case ROL_TORTURADOR: IniciaTorturador(); break;
                default: break; // the other modes leave him as he is
            }
            break;
        case INS_VIGILA_ZONAPOSACT: IniciaVigilarZona(is.GetArgEntero(0)); break;
        case INS_SET_EL_VENTANA_LATERAL: IniciaVentana(EL_VENTANA_LATERAL, is.GetArg0Bicho()); break;
        case INS_SET_EL_VENTANA_ABAJO: IniciaVentana(EL_VENTANA_ABAJO, is.GetArg0Bicho()); break;
        case INS_SET_PERCEPCION_INVASION:
            ActivaPercepcionInvasion();
            ContinuaScript();
            break;
        case INS_SET_MODO_HUIDA:
            ActivaModoHuida();
            ContinuaScript();
            break;
        case INS_ENTRA_EN_HABITACULO:
            // A missing compartment skips the instruction.
            if (Bicho* c = is.GetArg0Bicho())
                IniciaEntraEnHabitaculo(c);
            else
                ContinuaScript();
            break;
        case INS_TESTEA_CAJA_BOTELLAS:
            // Only the low byte of the box's first data word counts: 0x100 leaves the flags alone,
            // 0x101 sets both. The flags are added and not cleared, so a later box that fails the
            // test does not undo an earlier one.
            if (const Bicho* caja = is.GetArg0Bicho();
                caja && caja->tipo == TPB_CAJADEBOTELLAS && caja->datosTipo && (caja->datosTipo->palabras[0] & 0xff))
                flags |= kFlagBotellaNarcotizada | kFlagCompanerosNarcotizados;
            ContinuaScript();
            break;
        case INS_SAL_DEL_HABITACULO:
            // Leaving is only requested, and the script goes on in the same tick. The seated flag
            // is cleared even if he was not inside anything.
            if (bicho && bicho->dentroDe && bicho->interaccion) bicho->interaccion->SetModo(1, true);
            flags &= ~kScriptSentado;
            ContinuaScript();
            break;
        case INS_BEBE_LOGICO:
            // The first drink after a positive test uses the flags up and marks him to be stunned;
            // further drinks do nothing until a box sets them again. The companions' flag is
            // cleared before the messages go out.
            if (flags & kFlagBotellaNarcotizada) {
                flags = (flags & ~kFlagBotellaNarcotizada) | FL_ATONTAR_PENDIENTE;
                if (flags & kFlagCompanerosNarcotizados) {
                    flags &= ~kFlagCompanerosNarcotizados;
                    DuermeCompaneros(bicho);
                }
            }
            ContinuaScript();
            break;
        case INS_PON_ANIM_COSTUMBRISTA: {
            auto r = NuevaAnimCostumbrista();
            auto anim = [&is](int32_t i) { return FindIdAnimacion(is.GetArgTexto(i).c_str()); };
            // "*" marks an optional part as absent. The second animation, the intro and the outro
            // each carry such a presence flag beside their id; the first animation has none.
            auto hay = [&is](int32_t i) { return is.GetArgTexto(i) != "*" ? 1 : 0; };
            r->ticks = is.GetArgEntero(0);
            r->anim = anim(1);
            r->minimo = is.GetArgEntero(2);
            r->maximo = is.GetArgEntero(3);
            r->haySegunda = hay(4);
            r->anim2 = anim(4);
            r->minimo2 = is.GetArgEntero(5);
            r->maximo2 = is.GetArgEntero(6);
            r->hayIntro = hay(7);
            r->intro = anim(7);
            r->hayOutro = hay(8);
            r->outro = anim(8);
            // Ownership of the filled record passes on here, so it must not be touched afterwards.
            IniciaAnimCostumbrista(std::move(r));
            break;
        }
        case INS_PON_VARIACION_ANDAR:
            // An instant setting, yet it costs a tick: the script goes on through a one-tick wait
            // and not through ContinuaScript.
            if (bicho && bicho->motor) bicho->motor->SetVariacionAndar(GetVariacionAndar(is.GetArg0Texto().c_str()));
            IniciaEsperaUnTick();
            break;
        default:
            // The keywords the soldier does not carry out: a one-tick wait.
            IniciaEsperaUnTick();
            break;
    }
}

// Notes the animation in animAccion only if the player really started it, so a refused or negative
// id leaves the previous note. The mark in muerte is written in either case, following mantener
// and not the result.
bool ComporAlemanScript::IniciaAnimAccion(int32_t id, int32_t mantener) {
    const bool suena = id >= 0 && reproductorAnim && reproductorAnim->Start(id) == ReproductorAnim::REPRODUCIENDO;
    if (suena) animAccion = id;
    if (muerte) muerte->animAccionEnUso = mantener ? 1 : 0;
    return suena;
}

// The length is at least 1: a negative id, no creature or a reported 0 all give 1, so a caller
// counting these frames gets a positive number.
int32_t ComporAlemanScript::FramesAnimAccion(int32_t id) const {
    const int32_t frames = bicho && id >= 0 ? bicho->GetFramesAnimacion(id) : 1;
    return frames < 1 ? 1 : frames;
}

// The pattern shared by the Inicia methods that follow: if SalModo answers 1, the instruction
// number and its parameters are stored as pending and nothing else is started; otherwise the
// instruction is entered at once. The pending number must match the one given to EntraInstruccion,
// here 2.
void ComporAlemanScript::IniciaEspera(int32_t ticks, int32_t anim) {
    if (SalModo(4) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = 2;
        ticksEsperaScript = ticks, animEsperaScript = anim;
        PosponCambio(1);
        return;
    }
    EntraInstruccion(2, 0);
    ticksEsperaScript = ticks;
    // The endless wait rests on this flag and not on the count, because the update that started it
    // may still take one off: -1 would then be -2.
    esperaInfinita = ticks == -1 ? 1 : 0;
    if (gestorMovimiento) gestorMovimiento->Stop();
    animEsperaScript = anim;
    IniciaAnimAccion(anim, 1);
    // Paired with ResetOpcionModelo in SalInstruccion, under instruction 2.
    if (bicho) bicho->ApplyOpcionModelo();
}

void ComporAlemanScript::IniciaEsperaUnTick() { IniciaEspera(1, -1); }

void ComporAlemanScript::IniciaIrAPos(const PosMundo& pos, int32_t postura, float velocidad) {
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = 1;
        posIrA = pos, posturaIrA = postura, velocidadIrA = velocidad;
        PosponCambio(1);
        return;
    }
    EntraInstruccion(1, 0);
    // A walk refused at the start, or with no movement manager, turns into looking around, which
    // ends by abandoning the action. A walk that fails later is treated otherwise:
    // ActualizaInstruccion counts it as finished and the script goes on.
    if (!gestorMovimiento || gestorMovimiento->GoToPos(pos, velocidad, velocidad > kVelocidadAndar ? 1 : 0, postura, 0,
                                                       kTipoMovimientoScript, kFlagsIrAPos) == 1)
        IniciaMirarAlrededor();
}

void ComporAlemanScript::IniciaUsarRuta(Ruta* ruta) {
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = 7, rutaScript = ruta;
        PosponCambio(1);
        return;
    }
    EntraInstruccion(7, 0);
    // The patrol is resumed only if the route was accepted with 0. Otherwise instruction 7 stays
    // entered and ends when the movement state reads done or failed.
    if (gestorMovimiento && gestorMovimiento->SetRutaPatrulla(ruta) == 0) gestorMovimiento->ReanudaPatrulla();
}

void ComporAlemanScript::IniciaPostura(int32_t postura) {
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = 8, posturaScript = postura;
        PosponCambio(1);
        return;
    }
    // The movement manager carries out the posture change too, so this ends through its state,
    // just like a route or a turn.
    EntraInstruccion(8, 0);
    if (gestorMovimiento) gestorMovimiento->CambiarPostura(postura, nullptr);
}

void ComporAlemanScript::IniciaGirar(uint32_t angulo) {
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = 10, anguloScript = angulo;
        PosponCambio(1);
        return;
    }
    EntraInstruccion(10, 0);
    if (gestorMovimiento) gestorMovimiento->GirarA(angulo);
}

void ComporAlemanScript::IniciaAsomarse() {
    if (SalModo(1) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = 5;
        PosponCambio(1);
        return;
    }
    EntraInstruccion(5, 0);
    // A weapon already raised is left alone, and the next update can then find the raised state
    // and go on.
    if (disparador && !disparador->levantada) {
        if (ticksVistaEspecial != 0)
            disparador->Apuntar();
        else
            disparador->SetEstado6();
    }
}

void ComporAlemanScript::IniciaDejarDeAsomarse() {
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = 6;
        PosponCambio(1);
        return;
    }
    EntraInstruccion(6, 0);
    if (disparador) disparador->CancelaPostura();
    // Comes after EntraInstruccion because that would have restarted the sweep of a scanning
    // soldier.
    if (vigilador) vigilador->ResetVista();
}

void ComporAlemanScript::IniciaAnimacionScript(const char* nombre, uint8_t parar) {
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = 12;
        // The name is copied because the change happens later, when the caller's text is gone.
        // strncpy adds no terminator to a name that fills the space, so the last byte is set by
        // hand and longer names are cut.
        std::strncpy(nombreAnimScript, nombre, kLargoTexto - 1);
        nombreAnimScript[kLargoTexto - 1] = 0;
        pararAnimScript = parar;
        PosponCambio(1);
        return;
    }
    const int32_t id = FindIdAnimacion(nombre);
    EntraInstruccion(12, 0);
    // An unknown animation lasts 0 ticks, so the next update already goes on with the script.
    ticksAnimScript = bicho && id >= 0 ? bicho->GetFramesAnimacion(id) : 0;
    pararAnimScript = parar;
    IniciaAnimAccion(id, 1);
}

void ComporAlemanScript::IniciaTorturador() {
    if (SalModo(4) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = 15;
        PosponCambio(1);
        return;
    }
    EntraInstruccion(15, 0);
    // The victim is looked up by its token only when no living reference is held, and only if a
    // token was given. With none found he still enters the instruction and simply has nobody to
    // torture.
    if (!GetObjetivo<Bicho>(torturado) && tokenTorturado[0] && g_Mundo)
        RefSegura::Set(&torturado, g_Mundo->FindBicho(tokenTorturado));
    if (vigilador) vigilador->ResetVista();
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (bicho) {
        bicho->ApplyOpcionModelo();
        // Motor flag and model option are both put back by SalInstruccion when instruction 15 is
        // left.
        bicho->SetMotorFlag(0);
    }
}

// One cycle is an animation followed by a random pause, both counted by ticksTortura; at 0 the
// next cycle is chosen. Nothing here moves the script on, so the instruction lasts until something
// else takes him out of it.
void ComporAlemanScript::ActualizaTorturador() {
    Bicho* victima = GetObjetivo<Bicho>(torturado);
    static const int32_t kAnims[2] = {FindIdAnimacion("TORTURAR_1"), FindIdAnimacion("TORTURAR_2")};
    if (ticksTortura != 0) {
        // The line is drawn once per cycle, as the count passes 50, with odds of 2 in 9. The tick
        // test comes first so that no random number is used on other ticks. A cycle that starts
        // below 50, such as 10 frames + 5 + 25 = 40, has no voice.
        if (ticksTortura == kTicksVozTortura && aleatorio.Next() % 9 < 2 && bicho && (bicho->hablaAL || bicho->hablaJP))
            PlayVozBicho(int32_t(CodigoEventoRuta(bicho->hablaJP ? "JP06" : "AL06")), *bicho, 0.75f);
        ticksTortura--;
        // The victim is told on the animation's own event, along with which of the two is playing,
        // so blow and reaction coincide.
        if (victima && reproductorAnim && reproductorAnim->IsEnEvento(kAnims[animTortura & 1], nullptr))
            victima->NotifyEvento(kEventoTortura, animTortura);
        return;
    }
    ParaAnimAccionSiHay();
    // Only a victim held for torture (captivity bit 0x4) is tortured.
    if (!victima || !(victima->flagsCautivo & 0x4)) return;
    // Remainders 0, 2, 4 and 6 give the first animation and 1, 3 and 5 the second, so the first is
    // slightly more frequent, 4 to 3.
    animTortura = int32_t((aleatorio.Next() % 7) & 1);
    const int32_t id = kAnims[animTortura];
    IniciaAnimAccion(id, 1);
    const int32_t frames = bicho && id >= 0 ? bicho->GetFramesAnimacion(id) : 0;
    // Animation length, a random 0 to 30, and a fixed pause of 25 or 35 ticks. With 60 frames, a
    // draw of 10 and the first animation the cycle lasts 60 + 10 + 25 = 95 ticks.
    ticksTortura = frames + int32_t(aleatorio.Next() % 31) + (animTortura == 0 ? 25 : 35);
}

void ComporAlemanScript::IniciaVueltaAPosScript() {
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = 16;
        PosponCambio(1);
        return;
    }
    EntraInstruccion(16, 0);
    const int32_t postura = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
    // Back to the creature he was inside or on when interrupted, else to where he stood.
    Bicho* const dentro = script ? script->dentroDe : nullptr;
    const PosMundo destino{script ? script->posicion[0] : 0.0f, script ? script->posicion[1] : 0.0f,
                           script ? script->posicion[2] : 0.0f, script ? script->poligono : nullptr};
    // Starts as failed, so having no movement manager leads to looking around, just like a refused
    // walk.
    int fallo = 1;
    if (gestorMovimiento && dentro)
        fallo = gestorMovimiento->GoToBicho(dentro, kVelocidadAndar, 0, EstiloAndar(postura), kAproximacionVuelta,
                                            kTipoMovimientoScript, kFlagsIrAPos);
    else if (gestorMovimiento)
        fallo = gestorMovimiento->GoToPos(destino, kVelocidadAndar, 0, EstiloAndar(postura), 0, kTipoMovimientoScript,
                                          kFlagsIrAPos);
    if (fallo == 1) IniciaMirarAlrededor();
}

// Last resort when a walk cannot begin. It replaces the instruction just entered without going
// through SalModo, and the alert is given last because SetFaseInstruccion has just set the watcher
// sweeping or resting. Once the watcher's state class is no longer 0, the action is abandoned.
void ComporAlemanScript::IniciaMirarAlrededor() {
    modo = MSA_SCRIPT;
    instruccion = 21;
    SetFaseInstruccion(0);
    PublicaBitsInstruccion(21);
    if (vigilador) vigilador->Alertar();
}

// The per-tick follow-up of the current instruction. Kinds with their own updater are handed over
// first; the rest share the code below, where a reaction to a stimulus comes before progress: if
// ReaccionaEstimulo answers true, the tick ends and the script does not advance.
void ComporAlemanScript::ActualizaInstruccion() {
    if (instruccion == 20) {
        ActualizaAnimCostumbrista();
        return;
    }
    if (instruccion == 19) {
        ActualizaEntraEnHabitaculo();
        return;
    }
    if (instruccion == 18) {
        ActualizaPonteEnHabitaculo();
        return;
    }
    if (instruccion == 13) {
        ActualizaEngancharPos();
        return;
    }
    if (instruccion == 3) {
        ActualizaVigia();
        return;
    }
    if (instruccion == 4) {
        ActualizaDisparar();
        return;
    }
    if (instruccion == 17) {
        ActualizaCortarAlambrada();
        return;
    }
    if (instruccion == 14) {
        ActualizaVigilarZona();
        return;
    }
    if (instruccion == 11) {
        ActualizaVentana();
        return;
    }
    if (instruccion == 1) {
        if (ReaccionaEstimulo(true)) return;
        const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
        if (e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO) ContinuaScript();
        return;
    }
    switch (instruccion) {
        case 2:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
        case 12:
        case 15:
        case 16:
        case 21: break;
        default: return; // any other kind: nothing
    }
    if (ReaccionaEstimulo(true)) return;
    const int32_t movimiento = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    // Failure counts as an end too, so a blocked route, posture or turn does not hold the script
    // up; with no movement manager it goes on at the first update.
    const bool movido = movimiento == GestorMovimiento::HECHO || movimiento == GestorMovimiento::FALLIDO;
    const int32_t disparo = disparador ? disparador->GetEstado() : Disparador::DISP_NINGUNO;
    switch (instruccion) {
        case 2:
            if (esperaInfinita) return;
            // A wait of 3 entered from another kind reads 3, 2, 1, 0 and goes on at the fourth
            // update. Entered from a previous wait, it has already lost one in the same tick and
            // goes on at the third.
            if (ticksEsperaScript < 1) ContinuaScript();
            // Also on the tick the script went on: a following wait of n ticks starts at n - 1.
            ticksEsperaScript--;
            break;
        case 5:
            // Having no shooter reads as DISP_NINGUNO, so the script is not held up waiting for a
            // weapon to rise.
            if (disparo == Disparador::DISP_LEVANTADO || disparo == Disparador::DISP_NINGUNO) ContinuaScript();
            break;
        case 6:
            if (disparo == Disparador::DISP_BAJADO || !disparador) ContinuaScript();
            break;
        case 7:
        case 8:
        case 10:
            if (movido) ContinuaScript();
            break;
        case 12:
            if (ticksAnimScript < 1) {
                // Stopped and cleared before the script goes on: the next instruction may be
                // another animation that sets its own flag, and clearing afterwards would wipe it.
                if (pararAnimScript) {
                    ParaAnimAccion();
                    pararAnimScript = 0;
                }
                ContinuaScript();
            }
            ticksAnimScript--;
            break;
        case 15: ActualizaTorturador(); break;
        case 16:
            // A walk back that fails later runs the instruction as well.
            if (movido) {
                // An alerted soldier whose alert count is at 0 gets the calm-down count once he is
                // back.
                if (alertado == 1 && ticksAlerta == 0) ticksAlerta = ticksCalma;
                // Got back to the creature he was in: he gets in again.
                if (movimiento == GestorMovimiento::HECHO && script && script->dentroDe && bicho && bicho->interaccion)
                    bicho->interaccion->Start(script->dentroDe, false);
                // The script is not advanced: the instruction that was interrupted is carried out
                // again from the start, after he has begun to get back in.
                EjecutaInstruccion();
            }
            break;
        case 21:
            if (!vigilador || vigilador->GetClaseEstado() != 0) AbandonaAccion();
            break;
        default: break;
    }
}

// Undoes what the current instruction set up and tells whether the change can go ahead: 0 for yes,
// 1 if a raised weapon holds it back. The clean-up is done in both cases, so it has to bear being
// run twice.
int ComporAlemanScript::SalInstruccion(uint32_t opciones) {
    switch (instruccion) {
        case 0:
        case 1:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
            // Shared by several kinds, though only the scripted animation sets the flag. It stops
            // an animation cut short before its time, unless the script asked to leave it running.
            if (pararAnimScript) {
                ParaAnimAccion();
                pararAnimScript = 0;
            }
            break;
        case 2:
            if (bicho) bicho->ResetOpcionModelo();
            break;
        case 3:
            if (sentidos) sentidos->SetModoVista(0);
            ParaAnimAccionSiHay();
            break;
        case 4:
            // Gives back what firing borrowed: the shooter's own burst mode, the 0x400 control
            // bit, the motor flag and the model option. Instruction 14 needs the same.
            if (disparador) disparador->SetModoRafaga(kModoRafagaPropio);
            if (bicho) {
                bicho->flagsControl &= ~kControlScriptOcupado;
                bicho->SetMotorFlag(1);
                bicho->ResetOpcionModelo();
            }
            break;
        case 14:
            if (disparador) disparador->SetModoRafaga(kModoRafagaPropio);
            if (bicho) {
                bicho->flagsControl &= ~kControlScriptOcupado;
                bicho->SetMotorFlag(1);
                bicho->ResetOpcionModelo();
            }
            break;
        case 19: CierraFaseEntraEnHabitaculo(); break;
        case 18: CierraFasePonteEnHabitaculo(); break;
        case 17: SalCortarAlambrada(opciones); break;
        case 20:
            SalAnimCostumbrista();
            SueltaAnimCostumbrista();
            break;
        case 15:
            if (bicho) {
                bicho->ResetOpcionModelo();
                bicho->SetMotorFlag(1);
            }
            ParaAnimAccionSiHay();
            break;
        default: break;
    }
    if (bicho) bicho->flagsA &= ~BitsInstruccion(instruccion);
    // Options 0x1 and 0x4 each let the change through even with the weapon raised. With levantada
    // at 1, options 0 answers 1 and options 4 answers 0.
    if ((opciones & 0x5) || !disparador || disparador->levantada != 1) {
        if (bicho) bicho->SetMotorFlag(1);
        return 0;
    }
    return 1;
}

// Reaches only those in the same loaded compartment, never the drinker himself. Outside a
// compartment it does nothing.
void ComporAlemanScript::DuermeCompaneros(Bicho* yo) {
    Habitaculo* h = yo && yo->dentroDe ? yo->dentroDe->habitaculo : nullptr;
    if (!h || !h->cargado) return;
    // The list is copied first: a message may change who sits there.
    std::vector<Bicho*> otros;
    for (const auto& o : h->ocupantes)
        if (o && o->bicho && o->bicho != yo) otros.push_back(o->bicho);
    for (Bicho* o : otros) o->NotifyEvento(kMsjDormirLuego, 0);
}

void ComporAlemanScript::LanzaScript(PeticionScript& peticion) {
    // A dead soldier takes no script, even if his mode has not yet changed to the dead one.
    if (modo == MSA_MUERTO || (bicho && bicho->vida <= 0)) return;
    if (!script) {
        script = std::make_unique<InstanciaScript>();
        // A non-zero answer means failure. The instance is dropped so that no half-made script
        // stays behind and the next launch tries again.
        if (script->Recrea()) {
            script.reset();
            return;
        }
        script->SetYo(bicho);
    }
    script->Start(peticion, &pasoScript);
    AplicaFlagsReactividad();
    if (forzarAlerta) {
        liberadoParaScript = 1;
        if (vigilador) vigilador->ActivaVista();
    }
    // He begins at once from the default routine, from another script, or from anything if the
    // request insists. Otherwise he finishes what he is doing: the script is loaded and its
    // reactivity already applies, but it only stays marked as waiting.
    if (modo == MSA_POR_DEFECTO || modo == MSA_SCRIPT || peticion.aTodaCosta) {
        escaneando = 1;
        ReanudaScript();
    } else {
        flags |= kScriptEnEspera;
    }
}

void ComporAlemanScript::ParaScript() {
    if (modo == MSA_MUERTO || (bicho && bicho->vida <= 0)) return;
    if (script) script->Stop(&pasoScript);
    // During an impact the script is stopped but the default routine is not entered, so the impact
    // is not cut short.
    if (!(flags & FL_IMPACTO)) EntraRutinaPorDefecto();
}
