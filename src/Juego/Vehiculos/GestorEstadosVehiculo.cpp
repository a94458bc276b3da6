// The engine-state manager: the sound sets by vehicle type, the transition table, the frequency
// ramps, the extra loops, the continuous noise and the saved form.
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Vehiculos/TipoVehiculo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Plays a vehicle's engine sounds as a state machine. Init reads the type, the sound codes and the
// ramp values; CambiaEstado then takes a requested state and either swaps the sound at once or
// starts a frequency ramp on the loop already playing. Update moves the ramp on, changes to the
// new state's loop when the ramp ends and follows the vehicle's position. Turret, gun and skid
// loops run beside the engine under the bits of extras, and the engine, turret and gun share one
// continuous noise. After a load the saved handles stay untouched until the next Update passes
// them through Reanuda.
const char* const GestorEstadosVehiculo::kClavesSonido[kNumSonidos] = {"FLI_ST_ARRANCAR",
                                                                       "FLI_ST_RALENTI",
                                                                       "FLI_ST_MOVIENDOSE",
                                                                       "FLI_ST_MOVIENDOSERAPIDO",
                                                                       "FLI_ST_MOVIENDOSESRAPIDO",
                                                                       "FLI_ST_APAGANDO",
                                                                       "FLI_LOGICO",
                                                                       "FLI_ST_INFLAR",
                                                                       "FLI_ST_DESINFLAR",
                                                                       "FLI_ST_PINCHAR",
                                                                       "FLI_ST_EXTRA_GIRATORRETA",
                                                                       "FLI_ST_DERRAPE",
                                                                       "FLI_ST_EXTRA_INCLINACANION"};

// Init fills rampas with the same index it uses here, so the order must match the ramp
// enumerators; a key moved alone would feed another ramp's value to CambiaEstado.
const char* const GestorEstadosVehiculo::kClavesRampa[kNumRampas] = {
    "FREQ_MOV",
    "FREQ_MOV_RAP",
    "FREQ_MOV_SRAP",
    "FREQ_FINAL_RAL_A_MOV",
    "VEL_RAL_A_MOV",
    "FREQ_FINAL_RAL_A_MOV_RAP",
    "VEL_RAL_A_MOV_RAP",
    "FREQ_FINAL_RAL_A_MOV_SRAP",
    "VEL_RAL_A_MOV_SRAP",
    "FREQ_FINAL_MOV_A_RAL",
    "VEL_MOV_A_RAL",
    "FREQ_FINAL_MOV_A_APAGANDO",
    "VEL_MOV_A_APAGANDO",
    "FREQ_FINAL_MOV_RAP_A_RAL",
    "VEL_MOV_RAP_A_RAL",
    "FREQ_FINAL_MOV_SRAP_A_RAL",
    "VEL_MOV_SRAP_A_RAL",
    "FREQ_FINAL_MOV_RAP_A_APAGANDO",
    "VEL_MOV_RAP_A_APAGANDO",
    "FREQ_FINAL_MOV_SRAP_A_APAGANDO",
    "VEL_MOV_SRAP_A_APAGANDO",
    "VEL_MOV_RAP_MOV",
    "VEL_MOV_SRAP_MOV",
    "VEL_MOV_SRAP_MOV_RAP",
    "VEL_VOL_SLIDE",
};

namespace {

using G = GestorEstadosVehiculo;

// A loop's volume is passed when it starts and again by Update with each new position, so both
// places must use the same constant or the loudness would jump on the first tick.
constexpr float kVolumenMotor = 0.75f;
constexpr float kVolumenTorreta = 0.375f;
constexpr float kVolumenDerrape = 0.75f;

// The sounds each type reads, as bits of the sound indices.
constexpr uint32_t B(int32_t i) { return 1u << i; }
// S_LOGICO stands in each set because InicioRuido hands its code to the continuous noise; it is
// never played as an engine sound.
constexpr uint32_t kTierra = B(G::S_LOGICO) | B(G::S_ARRANCAR) | B(G::S_RALENTI) | B(G::S_MOVIENDOSE) |
                             B(G::S_MOVIENDOSERAPIDO) | B(G::S_MOVIENDOSESRAPIDO) | B(G::S_APAGANDO);
// Has no S_MOVIENDOSESRAPIDO, so that code stays 0 for these types and PlaySonidoEstado plays
// nothing for it.
constexpr uint32_t kTorreta = B(G::S_LOGICO) | B(G::S_ARRANCAR) | B(G::S_RALENTI) | B(G::S_MOVIENDOSE) |
                              B(G::S_MOVIENDOSERAPIDO) | B(G::S_APAGANDO) | B(G::S_GIRATORRETA) | B(G::S_INCLINACANION);

// The set decides which keys Init demands. An empty set means the type has no engine sounds, which
// makes Init fail and also makes Serializa reject a loaded type.
uint32_t SonidosDeTipo(int32_t tipo) {
    switch (tipo) {
        case TV_WILLIS:
        case TV_KUBEL:
        case TV_SCOUT: return kTierra | B(G::S_DERRAPE);
        case TV_CAMION:
        case TV_LANCHA_MOTORA: return kTierra;
        case TV_TANQUE:
        case TV_PATRULLERA:
        case TV_BARCAZA: return kTorreta;
        case TV_ZODIAC: return B(G::S_LOGICO) | B(G::S_INFLAR) | B(G::S_DESINFLAR) | B(G::S_PINCHAR);
        case TV_CANION_ESTATICO: return B(G::S_LOGICO) | B(G::S_GIRATORRETA) | B(G::S_INCLINACANION);
        default: return 0;
    }
}

// The sounds that mark a change and not a lasting state. With sonidoInit set and sonido clear,
// PlaySonidoEstado lets just these through.
bool EsTransicion(int32_t i) {
    return i == G::S_ARRANCAR || i == G::S_APAGANDO || i == G::S_INFLAR || i == G::S_DESINFLAR || i == G::S_PINCHAR;
}

// Packs up to four characters into one number, the first in the highest byte, so "ABCD" gives
// 0x41424344 and "AB" gives 0x41420000. Characters after the fourth are ignored, so two names that
// differ only there get the same code.
int32_t CodigoDe(const char* texto) {
    uint32_t c = 0;
    for (int i = 0; i < 4 && texto[i]; i++) c |= uint32_t(uint8_t(texto[i])) << (24 - 8 * i);
    return int32_t(c);
}

// The loop of a moving state and the frequency it settles at.
int32_t LoopDeEstado(int32_t estado) {
    // States that are not moving ones fall back to the idle loop, which Reanuda relies on when it
    // restarts the sound of a loaded state.
    switch (estado) {
        case G::ST_MOVIENDOSE: return G::S_MOVIENDOSE;
        case G::ST_MOVIENDOSE_RAPIDO: return G::S_MOVIENDOSERAPIDO;
        case G::ST_MOVIENDOSE_SUPER_RAPIDO: return G::S_MOVIENDOSESRAPIDO;
        default: return G::S_RALENTI;
    }
}

Vec3 PosDe(const Bicho* b) { return Vec3{b->pos[0], b->pos[1], b->pos[2]}; }

} // namespace

// Forgets handles and the noise pointer without stopping anything, so a manager with running
// sounds has to go through Release first.
void GestorEstadosVehiculo::Reset() {
    cargado = 0;
    estado = ST_INACTIVO;
    origenRampa = extras = 0;
    tipo = -1;
    vehiculo = nullptr;
    sonidoEsLoop = motorSonando = loopTorreta = loopDerrape = loopCanion = 0;
    hSonido = hReservado = hTorreta = hDerrape = hCanion = 0;
    ruido = nullptr;
    std::memset(sonidos, 0, sizeof sonidos);
    std::memset(rampas, 0, sizeof rampas);
    frecuencia = objetivoRampa = pasoRampa = 0;
    enRampa = 0;
    frecDinamica = 0;
    factorDinamico = 1.0f;
    std::memset(reservado, 0, sizeof reservado);
    std::memset(historia, 0, sizeof historia);
    // Slot 0, just zeroed, counts as the first entry of the history, so the next state is written
    // to slot 1.
    posHistoria = numHistoria = 1;
    sonidoInit = sonido = controlDinamico = 0;
    handlesDeCarga = 0;
}

// Keeps the message in error for the owner and prints it too. The entity and the key may both be
// null and are then left out; text beyond the buffer is cut by snprintf.
void GestorEstadosVehiculo::Falla(const char* entidad, const char* motivo, const char* clave) {
    char texto[300];
    std::snprintf(texto, sizeof texto, "%s%sGESTOR_ESTADOS: %s %s", entidad ? entidad : "", entidad ? ": " : "", motivo,
                  clave ? clave : "");
    error = texto;
    std::fprintf(stderr, "kstv2: %s\n", texto);
}

// Release comes before Reset, which would lose the handles of running loops. Reset also clears the
// vehicle, so one has to be attached after Init before anything can sound. A failure returns 1
// with cargado still 0, so CambiaEstado, Update and ActivaExtra do nothing, although the type and
// the ramp values may already be filled in.
int GestorEstadosVehiculo::Init(const NodoMsb* nodo, const char* entidad) {
    Release();
    Reset();
    error.clear();
    if (!nodo) {
        Falla(entidad, "missing section", nullptr);
        return 1;
    }
    char texto[100];
    nodo->GetCadenaTag("TIPO", texto, sizeof texto, "INDEFINIDO");
    const int32_t t = TipoVehiculoDeNombre(texto);
    const uint32_t conjunto = SonidosDeTipo(t);
    if (!conjunto) {
        Falla(entidad, "no engine sounds for TIPO", texto);
        return 1;
    }
    tipo = t;
    // A missing ramp key is no error and reads as 0, unlike a missing sound key below, which makes
    // Init fail.
    for (int32_t i = 0; i < kNumRampas; i++) rampas[i] = nodo->GetFloatTag(kClavesRampa[i], 0.0f);
    controlDinamico = nodo->GetBoolTag("CONTROL_DINAMICO_FRECUENCIA", false);
    factorDinamico = nodo->GetFloatTag("FACTOR_FRECUENCIA_DINAMICA", 1.0f);
    // Without this list both flags stay 0: the states still run and the continuous noise still
    // starts, but no engine sound or extra loop is played.
    if (const NodoMsb* f = nodo->FindTag("FLAGS")) {
        for (int32_t i = 0; i < f->GetNumElementos(); i++) {
            const NodoMsb* e = f->GetElemento(i);
            if (!e) continue;
            e->CopyCadena(texto, sizeof texto);
            if (std::strcmp(texto, "SONIDO_INIT") == 0) sonidoInit = 1;
            if (std::strcmp(texto, "SONIDO") == 0) sonido = 1;
        }
    }
    for (int32_t i = 0; i < kNumSonidos; i++) {
        // The set's bits, the key table and sonidos share one index. Sounds outside the type's set
        // keep code 0, which PlaySonidoEstado takes as nothing to play.
        if (!(conjunto & B(i))) continue;
        const NodoMsb* n = nodo->FindTag(kClavesSonido[i]);
        if (!n) {
            Falla(entidad, "missing key", kClavesSonido[i]);
            return 1;
        }
        n->CopyCadena(texto, sizeof texto);
        sonidos[i] = CodigoDe(texto);
        // The logical code goes to the noise manager and not to the sound player, so it is neither
        // looked up here nor preloaded below.
        if (i != S_LOGICO && !GestorSndFis::ExisteTipoSonido(sonidos[i])) {
            Falla(entidad, "unknown sound in", kClavesSonido[i]);
            return 1;
        }
    }
    for (int32_t i : {S_ARRANCAR, S_RALENTI, S_MOVIENDOSE, S_MOVIENDOSERAPIDO, S_MOVIENDOSESRAPIDO, S_APAGANDO,
                      S_INFLAR, S_DESINFLAR, S_PINCHAR, S_DERRAPE, S_GIRATORRETA, S_INCLINACANION}) {
        if (!sonidos[i]) continue;
        // The turret and gun loops are preloaded for the tank alone; for the other types that have
        // them the code has merely been checked to exist.
        if ((i == S_GIRATORRETA || i == S_INCLINACANION) && tipo != TV_TANQUE) continue;
        if (PrecargaSonido(sonidos[i]) != 0) {
            Falla(entidad, "sound could not be preloaded:", kClavesSonido[i]);
            return 1;
        }
    }
    cargado = 1;
    return 0;
}

// Handles that came from a saved game may belong to no loop of this manager, so until Reanuda has
// run they are forgotten without a stop. The handle ends at 0 either way, which makes a second
// call harmless.
void GestorEstadosVehiculo::StopLoop(int32_t& h) {
    if (h && !handlesDeCarga) StopSonidoLoop(h);
    h = 0;
}

// Keeps one noise per manager: further calls while it exists do nothing, so PlaySonidoEstado and
// ActivaExtra can both ask for it without counting.
void GestorEstadosVehiculo::InicioRuido() {
    if (ruido || !vehiculo) return;
    ruido = AddRuidoContinuo(sonidos[S_LOGICO], vehiculo->pos, vehiculo->poligono, vehiculo);
}

void GestorEstadosVehiculo::FinRuido() {
    if (ruido) QuitaRuidoContinuo(ruido);
    ruido = nullptr;
}

void GestorEstadosVehiculo::Release() {
    if (cargado && vehiculo) {
        FinRuido();
        StopSonidoEstado();
        StopLoop(hReservado);
        StopLoop(hTorreta);
        StopLoop(hCanion);
        motorSonando = loopTorreta = loopCanion = 0;
    }
    cargado = 0;
}

// The history is a ring of ten. After slot 9 the next write goes to slot 0 and replaces the oldest
// entry, while numHistoria stops at 10. Repeating the present state adds no entry.
void GestorEstadosVehiculo::SetEstado(int32_t s) {
    if (s == estado) return;
    estado = s;
    historia[posHistoria] = s;
    posHistoria = posHistoria >= 9 ? 0 : posHistoria + 1;
    if (numHistoria < 10) numHistoria++;
}

// Loops and single plays have separate kinds of handle, so sonidoEsLoop must always describe the
// present hSonido. With no handle the answer is false, which lets a muted vehicle pass through its
// timed states: ARRANCANDO becomes RALENTI on the next Update.
bool GestorEstadosVehiculo::SonandoEstado() const {
    if (!hSonido || handlesDeCarga) return false;
    return sonidoEsLoop ? IsSonandoLoop(hSonido) : IsSonandoCanal(hSonido);
}

// Starts the noise before looking at the sound flags, so a muted vehicle is still heard by
// whatever uses the noise. With sonidoInit alone, S_ARRANCAR plays and S_RALENTI returns at the
// flag test. A running single play is not stopped here, only its handle is replaced; callers that
// want it cut call StopSonidoEstado first.
void GestorEstadosVehiculo::PlaySonidoEstado(int32_t i, bool loop) {
    if (!vehiculo) return;
    InicioRuido();
    if (!sonido && !(sonidoInit && EsTransicion(i))) return;
    const int32_t codigo = sonidos[i];
    // A code the type does not read plays nothing and leaves the running sound its handle.
    if (!codigo) return;
    // A loop is never left running without its handle.
    if (sonidoEsLoop && hSonido) StopLoop(hSonido);
    if (loop)
        hSonido = PlaySonidoLoopEnPosSimple(codigo, PosDe(vehiculo), vehiculo->escenario, kVolumenMotor);
    else
        hSonido =
            PlaySonidoEnPos(codigo, PosDe(vehiculo), vehiculo->escenario, vehiculo->GetNombreToken(), kVolumenMotor);
    sonidoEsLoop = loop;
    motorSonando = 1;
    // A loop begun in the middle of a ramp takes the ramp's present frequency at once, so its
    // pitch does not jump on the next tick.
    if (enRampa && loop) SetFrecuenciaSonidoLoop(hSonido, frecuencia);
}

// Ends the noise as well, so a caller that goes on with another sound depends on PlaySonidoEstado
// to start it again.
void GestorEstadosVehiculo::StopSonidoEstado() {
    FinRuido();
    if (hSonido && !handlesDeCarga) {
        if (sonidoEsLoop)
            StopSonidoLoop(hSonido);
        else
            StopCanalSonido(hSonido);
    }
    hSonido = 0;
    motorSonando = 0;
}

// Single plays keep their own pitch: the call does nothing for them, so Update can call it right
// after changing from a loop to the shutdown sound.
void GestorEstadosVehiculo::FrecuenciaSonido(float f) {
    if (hSonido && sonidoEsLoop && !handlesDeCarga) SetFrecuenciaSonidoLoop(hSonido, f);
}

// The sign of the step gives the direction, and AvanzaRampa needs it to point at the target. That
// is why falling ramps pass the speed negated.
void GestorEstadosVehiculo::Rampa(float objetivo, float paso) {
    objetivoRampa = objetivo;
    pasoRampa = paso;
    enRampa = 1;
}

bool GestorEstadosVehiculo::AvanzaRampa() {
    frecuencia += pasoRampa;
    // The ramp ends when the frequency has passed the target, not when it meets it. From 1.0 to
    // 1.25 by 0.125 the calls give 1.125, 1.25 and then 1.375, which is set back to 1.25 and
    // returns true on the third call. enRampa is already 0 when the caller starts the next loop.
    if ((pasoRampa > 0 && frecuencia > objetivoRampa) || (pasoRampa < 0 && frecuencia < objetivoRampa)) {
        frecuencia = objetivoRampa;
        enRampa = 0;
        return true;
    }
    return false;
}

void GestorEstadosVehiculo::StopExtrasYNada() {
    DesactivaExtra(STX_GIRATORRETA);
    DesactivaExtra(STX_INCLINACANION);
}

// The state changes at once while the sound may lag behind it: during a ramp the old state's loop
// plays on with a shifting pitch, and Update swaps loops at the end. origenRampa notes where the
// ramp began: 2 from starting or idle, 3 from MOVIENDOSE, 4 from the two faster states. A change
// of mind in mid-ramp uses it to pick values that suit the loop still playing.
void GestorEstadosVehiculo::CambiaEstado(int32_t nuevo) {
    if (!cargado) return;
    // Switching to inactive skips ramps and the shutdown sound; the normal way to stop an engine
    // is ST_APAGANDO, which gets here by itself once its sound is over.
    if (nuevo == ST_INACTIVO) {
        FinRuido();
        StopSonidoEstado();
        StopLoop(hReservado);
        StopLoop(hTorreta);
        StopLoop(hCanion);
        loopTorreta = loopCanion = 0;
        SetEstado(ST_INACTIVO);
        return;
    }
    // The starter can only be asked for from rest, so a repeated start order does not interrupt a
    // running engine.
    if (nuevo == ST_ARRANCANDO && estado != ST_INACTIVO) return;
    if (nuevo == estado) return;
    // A step toward the target from the present frequency.
    auto hacia = [this](float objetivo, float paso) {
        const float v = std::fabs(paso);
        Rampa(objetivo, objetivo >= frecuencia ? v : -v);
    };
    const bool permitidas = RampasPermitidas();
    const bool desdeRalenti = enRampa && origenRampa == 2;
    const bool moviendose = nuevo >= ST_MOVIENDOSE && nuevo <= ST_MOVIENDOSE_SUPER_RAPIDO;
    const int32_t k = nuevo - ST_MOVIENDOSE; // 0, 1, 2 for the moving states
    // Under dynamic control the pitch being heard is frecDinamica, not frecuencia. Starting the
    // ramp from it avoids a jump: with 1.0 stored and 0.8 heard, the ramp begins at 0.8.
    auto dinamica = [this] {
        if (controlDinamico) frecuencia = frecDinamica;
    };
    switch (estado) {
        case ST_INACTIVO:
            if (tipo == TV_ZODIAC) {
                origenRampa = 0;
            } else {
                PlaySonidoEstado(S_ARRANCAR, false);
                SetEstado(ST_ARRANCANDO);
                frecuencia = 1.0f;
                enRampa = 0;
            }
            break;
        case ST_ARRANCANDO:
            // The starter is a single play, which PlaySonidoEstado would leave running under the
            // idle loop, so it is cut first.
            StopSonidoEstado();
            if (moviendose) {
                if (k > 0) frecuencia = 1.0f;
                // A vehicle that moves off during the start still goes through the idle loop,
                // whose pitch is then ramped toward the moving one as if it had been idling.
                PlaySonidoEstado(S_RALENTI, true);
                const int32_t f[3] = {FREQ_FINAL_RAL_A_MOV, FREQ_FINAL_RAL_A_MOV_RAP, FREQ_FINAL_RAL_A_MOV_SRAP};
                const int32_t v[3] = {VEL_RAL_A_MOV, VEL_RAL_A_MOV_RAP, VEL_RAL_A_MOV_SRAP};
                Rampa(rampas[f[k]], rampas[v[k]]);
                origenRampa = 2;
            } else if (nuevo == ST_APAGANDO) {
                PlaySonidoEstado(S_APAGANDO, false);
                StopExtrasYNada();
                enRampa = 0;
            }
            break;
        case ST_RALENTI:
            if (moviendose && permitidas) {
                // Idle with a ramp still running means the vehicle was slowing down and the idle
                // loop has not come in yet. The pitch is turned back from where it is toward the
                // moving state's settled frequency.
                if (enRampa) {
                    const int32_t f[3] = {FREQ_MOV, FREQ_MOV_RAP, FREQ_MOV_SRAP};
                    const int32_t v[3] = {VEL_MOV_RAP_MOV, VEL_MOV_RAP_MOV, VEL_MOV_SRAP_MOV};
                    hacia(rampas[f[k]], rampas[v[k]]);
                } else {
                    const int32_t f[3] = {FREQ_FINAL_RAL_A_MOV, FREQ_FINAL_RAL_A_MOV_RAP, FREQ_FINAL_RAL_A_MOV_SRAP};
                    const int32_t v[3] = {VEL_RAL_A_MOV, VEL_RAL_A_MOV_RAP, VEL_RAL_A_MOV_SRAP};
                    Rampa(rampas[f[k]], rampas[v[k]]);
                }
            } else if (nuevo == ST_APAGANDO) {
                // From idle there is no pitch to bring down, so the shutdown sound starts at once;
                // from the moving states a ramp runs first and Update plays it.
                StopSonidoEstado();
                PlaySonidoEstado(S_APAGANDO, false);
                StopExtrasYNada();
                enRampa = 0;
            } else if (nuevo == ST_DESINFLANDO || nuevo == ST_PINCHADO) {
                PlaySonidoEstado(nuevo == ST_DESINFLANDO ? S_DESINFLAR : S_PINCHAR, false);
            }
            origenRampa = 2;
            break;
        case ST_MOVIENDOSE:
            if (nuevo == ST_RALENTI && permitidas) {
                if (!enRampa) {
                    Rampa(rampas[FREQ_FINAL_MOV_A_RAL], -rampas[VEL_MOV_A_RAL]);
                    origenRampa = 3;
                } else if (origenRampa == 2) {
                    // The rise from idle had not finished, so the idle loop is still sounding. The
                    // ramp is run backwards at its own speed to 1.0, that loop's normal frequency.
                    Rampa(1.0f, -rampas[VEL_RAL_A_MOV]);
                } else if (origenRampa == 4) {
                    Rampa(rampas[FREQ_FINAL_MOV_RAP_A_RAL], -rampas[VEL_MOV_RAP_A_RAL]);
                }
                enRampa = 1;
            } else if ((nuevo == ST_MOVIENDOSE_RAPIDO || nuevo == ST_MOVIENDOSE_SUPER_RAPIDO) && permitidas) {
                const bool super = nuevo == ST_MOVIENDOSE_SUPER_RAPIDO;
                if (!enRampa) {
                    Rampa(rampas[super ? FREQ_MOV_SRAP : FREQ_MOV_RAP],
                          rampas[super ? VEL_MOV_SRAP_MOV : VEL_MOV_RAP_MOV]);
                    origenRampa = 3;
                    dinamica();
                } else if (desdeRalenti) {
                    hacia(rampas[super ? FREQ_FINAL_RAL_A_MOV_SRAP : FREQ_FINAL_RAL_A_MOV_RAP],
                          rampas[super ? VEL_RAL_A_MOV_SRAP : VEL_RAL_A_MOV_RAP]);
                }
                enRampa = 1;
            } else if (nuevo == ST_APAGANDO) {
                StopExtrasYNada();
                // Only the falling ramp begins here. The loop keeps playing in ST_APAGANDO until
                // Update sees the ramp end and plays the shutdown sound.
                Rampa(rampas[FREQ_FINAL_MOV_A_APAGANDO], -rampas[VEL_MOV_A_APAGANDO]);
            } else if (nuevo == ST_DESINFLANDO || nuevo == ST_PINCHADO) {
                StopSonidoEstado();
                PlaySonidoEstado(nuevo == ST_DESINFLANDO ? S_DESINFLAR : S_PINCHAR, false);
            }
            break;
        case ST_MOVIENDOSE_RAPIDO:
        case ST_MOVIENDOSE_SUPER_RAPIDO: {
            const bool super = estado == ST_MOVIENDOSE_SUPER_RAPIDO;
            if (nuevo == ST_RALENTI && permitidas) {
                if (!enRampa) {
                    if (super)
                        Rampa(rampas[FREQ_FINAL_MOV_SRAP_A_RAL], -rampas[VEL_MOV_SRAP_A_RAL]);
                    else
                        Rampa(rampas[FREQ_FINAL_MOV_RAP_A_RAL], -rampas[VEL_MOV_RAP_A_RAL]);
                    origenRampa = 4;
                    dinamica();
                } else if (origenRampa == 2) {
                    Rampa(1.0f, -rampas[super ? VEL_RAL_A_MOV_SRAP : VEL_RAL_A_MOV_RAP]);
                } else if (origenRampa == 3) {
                    if (super)
                        Rampa(rampas[FREQ_FINAL_MOV_SRAP_A_RAL], -rampas[VEL_MOV_SRAP_A_RAL]);
                    else
                        Rampa(rampas[FREQ_FINAL_MOV_A_RAL], -rampas[VEL_MOV_A_RAL]);
                }
                enRampa = 1;
            } else if (moviendose && permitidas) {
                // To a slower or faster moving state.
                if (!enRampa) {
                    float objetivo = 0, paso = 0;
                    if (nuevo == ST_MOVIENDOSE)
                        objetivo = rampas[FREQ_MOV], paso = -rampas[super ? VEL_MOV_SRAP_MOV : VEL_MOV_RAP_MOV];
                    else if (nuevo == ST_MOVIENDOSE_SUPER_RAPIDO)
                        objetivo = rampas[FREQ_MOV_SRAP], paso = rampas[VEL_MOV_SRAP_MOV_RAP];
                    else
                        objetivo = rampas[FREQ_MOV_RAP], paso = rampas[VEL_MOV_SRAP_MOV_RAP];
                    Rampa(objetivo, paso);
                    origenRampa = 4;
                    dinamica();
                } else if (desdeRalenti) {
                    const int32_t f[3] = {FREQ_FINAL_RAL_A_MOV, FREQ_FINAL_RAL_A_MOV_RAP, FREQ_FINAL_RAL_A_MOV_SRAP};
                    const int32_t v = super ? VEL_RAL_A_MOV_SRAP : VEL_RAL_A_MOV_RAP;
                    // For the other fast state the speed is the target's own: from super fast to
                    // fast it is VEL_RAL_A_MOV_RAP, from fast to super fast VEL_RAL_A_MOV_SRAP.
                    // Dropping to MOVIENDOSE uses the speed of the state being left.
                    hacia(rampas[f[k]],
                          rampas[nuevo == ST_MOVIENDOSE ? v : (super ? VEL_RAL_A_MOV_RAP : VEL_RAL_A_MOV_SRAP)]);
                }
                enRampa = 1;
            } else if (nuevo == ST_APAGANDO) {
                StopExtrasYNada();
                if (super)
                    Rampa(rampas[FREQ_FINAL_MOV_SRAP_A_APAGANDO], -rampas[VEL_MOV_SRAP_A_APAGANDO]);
                else
                    Rampa(rampas[FREQ_FINAL_MOV_RAP_A_APAGANDO], -rampas[VEL_MOV_RAP_A_APAGANDO]);
                dinamica();
            } else if (nuevo == ST_DESINFLANDO || nuevo == ST_PINCHADO) {
                PlaySonidoEstado(nuevo == ST_DESINFLANDO ? S_DESINFLAR : S_PINCHAR, false);
            }
            break;
        }
        case ST_INFLANDO:
            // PlaySonidoEstado stops only a running loop, so a single inflating sound has to be
            // stopped here or it would overlap the next one.
            StopSonidoEstado();
            if (nuevo == ST_DESINFLANDO || nuevo == ST_PINCHADO)
                PlaySonidoEstado(nuevo == ST_DESINFLANDO ? S_DESINFLAR : S_PINCHAR, false);
            break;
        default: break;
    }
    // Comes last because the cases above read the old state. It also applies where no ramp was
    // started: when ramps are not permitted the state still changes.
    SetEstado(nuevo);
}

// Runs from Update after its vehicle check and uses vehiculo without testing it. The mark is
// cleared first, so that the stop and frequency calls act on handles again.
void GestorEstadosVehiculo::Reanuda() {
    handlesDeCarga = 0;
    const GestorSndFis* snd = g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr;
    // A saved loop id is taken up again only when the world's loop of that id plays that sound.
    auto propio = [snd](int32_t h, int32_t codigo) {
        const LoopSonido* l = snd && h ? snd->FindLoop(h) : nullptr;
        return l && codigo && l->clave == codigo;
    };
    if (motorSonando && sonidoEsLoop) {
        // A ramp begun from idle still sounds on the idle loop although the state is already a
        // moving one, so that loop is the one to look for.
        const int32_t i = enRampa && origenRampa == 2 ? S_RALENTI : LoopDeEstado(estado);
        if (!propio(hSonido, sonidos[i])) {
            // The unmatched id is cleared before playing, otherwise PlaySonidoEstado would stop a
            // loop that may belong to something else. motorSonando is cleared too, since the call
            // sets it again only if a sound really starts.
            hSonido = 0;
            motorSonando = 0;
            PlaySonidoEstado(i, true);
        }
    }
    // A single play keeps its saved handle, as the running game keeps it until the state sound stops.
    struct Extra {
        uint8_t& on;
        int32_t& h;
        int32_t sonidoExtra;
        float volumen;
    };
    Extra extrasLoop[] = {{loopTorreta, hTorreta, S_GIRATORRETA, kVolumenTorreta},
                          {loopCanion, hCanion, S_INCLINACANION, kVolumenTorreta},
                          {loopDerrape, hDerrape, S_DERRAPE, kVolumenDerrape}};
    for (Extra& e : extrasLoop) {
        if (!e.on || propio(e.h, sonidos[e.sonidoExtra])) continue;
        e.h = PlaySonidoLoopEnPosSimple(sonidos[e.sonidoExtra], PosDe(vehiculo), vehiculo->escenario, e.volumen);
    }
    hReservado = 0;
}

void GestorEstadosVehiculo::Update() {
    if (!cargado || !vehiculo) return;
    // Must precede the state switch, where SonandoEstado would take unresolved handles for
    // finished sounds and move the state on.
    if (handlesDeCarga) Reanuda();
    switch (estado) {
        case ST_ARRANCANDO:
            if (!SonandoEstado()) {
                StopSonidoEstado();
                PlaySonidoEstado(S_RALENTI, true);
                SetEstado(ST_RALENTI);
                frecuencia = 1.0f;
                enRampa = 0;
            }
            break;
        case ST_RALENTI:
            if (enRampa) {
                if (AvanzaRampa()) {
                    StopSonidoEstado();
                    PlaySonidoEstado(S_RALENTI, true);
                    // The ramp's last value belonged to the moving loop. The idle loop just
                    // started needs 1.0, so this is set before FrecuenciaSonido applies it.
                    frecuencia = 1.0f;
                }
                FrecuenciaSonido(frecuencia);
            }
            break;
        case ST_MOVIENDOSE:
        case ST_MOVIENDOSE_RAPIDO:
        case ST_MOVIENDOSE_SUPER_RAPIDO:
            if (enRampa) {
                if (AvanzaRampa()) {
                    StopSonidoEstado();
                    PlaySonidoEstado(LoopDeEstado(estado), true);
                    const int32_t f[3] = {FREQ_MOV, FREQ_MOV_RAP, FREQ_MOV_SRAP};
                    // The ramp's target was a pitch for the old loop; the new recording has its
                    // own settled frequency, taken from FREQ_MOV, FREQ_MOV_RAP or FREQ_MOV_SRAP by
                    // the state's distance from ST_MOVIENDOSE.
                    frecuencia = rampas[f[estado - ST_MOVIENDOSE]];
                }
                FrecuenciaSonido(frecuencia);
            } else if (controlDinamico) {
                Motor* m = vehiculo->motor;
                const float v = m ? std::fabs(m->GetVelocidad()) : 0.0f;
                const float max = m ? std::fabs(m->GetVelocidadMax()) : 0.0f;
                if (v == 0 && max == 0) {
                    frecDinamica = 0.75f * frecuencia;
                } else {
                    const float r = max == 0 ? 1.0f : std::fmin(v / max, 1.0f);
                    // Lowers the pitch with the share of top speed, never below three quarters of
                    // frecuencia. With a factor of 0.5 and 60% of top speed the result is 1 - 0.4
                    // x 0.5 = 0.8 of it; with a factor of 1 and 25% the 0.25 is raised to 0.75.
                    // frecuencia itself is left alone, so the reduction does not build up from
                    // tick to tick. A top speed of 0 counts as full share, which avoids the
                    // division.
                    frecDinamica = (1 - (1 - r) * factorDinamico) * frecuencia;
                    if (frecDinamica < 0.75f * frecuencia) frecDinamica = 0.75f * frecuencia;
                }
                FrecuenciaSonido(frecDinamica);
            }
            break;
        case ST_APAGANDO:
            // Two stages: first the moving loop falls in pitch and gives way to the shutdown
            // sound, then a later tick finds that sound over and goes inactive.
            if (enRampa) {
                if (AvanzaRampa()) {
                    StopSonidoEstado();
                    PlaySonidoEstado(S_APAGANDO, false);
                    frecuencia = 1.0f;
                }
                FrecuenciaSonido(frecuencia);
            } else if (!SonandoEstado()) {
                StopSonidoEstado();
                SetEstado(ST_INACTIVO);
            }
            break;
        case ST_INFLANDO:
        case ST_DESINFLANDO:
            if (!SonandoEstado()) {
                StopSonidoEstado();
                SetEstado(estado == ST_INFLANDO ? ST_RALENTI : ST_INACTIVO);
            }
            break;
        case ST_PINCHADO:
            if (!SonandoEstado()) {
                StopSonidoEstado();
                // A puncture runs on by itself into deflating, whose end then leaves the vehicle
                // inactive.
                PlaySonidoEstado(S_DESINFLAR, false);
                SetEstado(ST_DESINFLANDO);
            }
            break;
        default: break;
    }
    const Vec3 p = PosDe(vehiculo);
    // Done after the state switch so that a loop started in this same call also gets the present
    // position and stage.
    if (hSonido && sonidoEsLoop) SetPosSonidoLoop(hSonido, p, vehiculo->escenario, kVolumenMotor);
    if (loopTorreta && hTorreta) SetPosSonidoLoop(hTorreta, p, vehiculo->escenario, kVolumenTorreta);
    if (loopCanion && hCanion) SetPosSonidoLoop(hCanion, p, vehiculo->escenario, kVolumenTorreta);
    if (loopDerrape && hDerrape) SetPosSonidoLoop(hDerrape, p, vehiculo->escenario, kVolumenDerrape);
    if (ruido) {
        ruido->x = p.x, ruido->y = p.y, ruido->z = p.z;
        ruido->poligono = vehiculo->poligono;
    }
}

void GestorEstadosVehiculo::ActivaExtra(int32_t bit) {
    if (!cargado || !vehiculo || (bit != STX_GIRATORRETA && bit != STX_INCLINACANION && bit != STX_DERRAPANDO) ||
        (extras & bit))
        return;
    // The bit is set even when sound is off, so that it tells what the vehicle is doing; a second
    // call for the same extra returns above and starts no second loop.
    extras |= bit;
    if (!sonido) return;
    const Vec3 p = PosDe(vehiculo);
    // The skid loop starts no continuous noise, so DesactivaExtra does not weigh it when deciding
    // whether to end the noise.
    if (bit == STX_DERRAPANDO) {
        hDerrape = PlaySonidoLoopEnPosSimple(sonidos[S_DERRAPE], p, vehiculo->escenario, kVolumenDerrape);
        loopDerrape = 1;
        return;
    }
    InicioRuido();
    if (bit == STX_GIRATORRETA) {
        hTorreta = PlaySonidoLoopEnPosSimple(sonidos[S_GIRATORRETA], p, vehiculo->escenario, kVolumenTorreta);
        loopTorreta = 1;
    } else {
        hCanion = PlaySonidoLoopEnPosSimple(sonidos[S_INCLINACANION], p, vehiculo->escenario, kVolumenTorreta);
        loopCanion = 1;
    }
}

void GestorEstadosVehiculo::DesactivaExtra(int32_t bit) {
    if (!(extras & bit) || (bit != STX_GIRATORRETA && bit != STX_INCLINACANION && bit != STX_DERRAPANDO)) return;
    extras &= ~bit;
    if (bit == STX_DERRAPANDO) {
        StopLoop(hDerrape);
        loopDerrape = 0;
        return;
    }
    if (bit == STX_GIRATORRETA) {
        StopLoop(hTorreta);
        loopTorreta = 0;
        // The noise is shared and goes when its last user does. With the engine silent and both
        // loops on, stopping the turret keeps it for the gun, and stopping the gun then ends it.
        if (!motorSonando && !loopCanion) FinRuido();
    } else {
        StopLoop(hCanion);
        loopCanion = 0;
        if (!motorSonando && !loopTorreta) FinRuido();
    }
}

// The same calls save and load, so their order and widths are the saved form, and moving one
// breaks existing recordings. Loading resets first, which also drops the vehicle and any handles.
// An unloaded manager is just its first byte. A failure in either direction returns 1 and leaves
// the manager unloaded.
int GestorEstadosVehiculo::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Reset();
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) {
        cargado = 0;
        return 1;
    }
    if (!cargado) return 0;
    auto falla = [this] {
        cargado = 0;
        return 1;
    };
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, origenRampa);
    s->SerializaInt32(grabar, extras);
    s->SerializaInt32(grabar, tipo);
    // A vehicle is required both ways: saving without one fails before its reference is written,
    // and loading fails if the reference leads to none.
    if (s->HayError() || (grabar && !vehiculo) || SerializaRefBicho(grabar, vehiculo, s) || !vehiculo) return falla();
    for (uint8_t* b : {&sonidoEsLoop, &motorSonando, &loopTorreta, &loopDerrape, &loopCanion})
        s->SerializaUint8(grabar, *b);
    for (int32_t* h : {&hSonido, &hReservado, &hTorreta, &hDerrape, &hCanion}) s->SerializaInt32(grabar, *h);
    if (s->HayError() || SerializaIndiceMundo(grabar, ruido, s)) return falla();
    for (int32_t& c : sonidos) s->SerializaInt32(grabar, c);
    for (float& r : rampas) s->SerializaFloat(grabar, r);
    s->SerializaFloat(grabar, frecuencia);
    s->SerializaFloat(grabar, objetivoRampa);
    s->SerializaFloat(grabar, pasoRampa);
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, enRampa);
    // Three filler bytes after the one-byte flag bring it to four; they are written as zeros and
    // ignored on loading.
    s->Serializa(grabar, relleno, 3);
    s->SerializaFloat(grabar, frecDinamica);
    s->SerializaFloat(grabar, factorDinamico);
    s->Serializa(grabar, reservado, sizeof reservado);
    for (int32_t& h : historia) s->SerializaInt32(grabar, h);
    s->SerializaInt32(grabar, posHistoria);
    s->SerializaInt32(grabar, numHistoria);
    s->SerializaUint8(grabar, sonidoInit);
    s->SerializaUint8(grabar, sonido);
    s->SerializaUint8(grabar, controlDinamico);
    if (s->HayError()) return falla();
    if (!grabar) {
        // posHistoria is used as an index by SetEstado, so a value outside 0 to 9 would write
        // beyond the array. The type must be one that has a sound set, as in Init.
        bool valido = estado >= ST_INACTIVO && estado <= ST_PINCHADO && posHistoria >= 0 && posHistoria <= 9 &&
                      numHistoria >= 1 && numHistoria <= 10 && SonidosDeTipo(tipo) != 0;
        for (int32_t h : historia) valido = valido && h >= ST_INACTIVO && h <= ST_PINCHADO;
        if (!valido) {
            s->MarcaError("engine state manager out of range");
            ruido = nullptr;
            return falla();
        }
        // Set on loading and not stored: it keeps the saved ids from being stopped or retuned
        // until Reanuda has compared them with the world's loops.
        handlesDeCarga = 1;
    }
    return 0;
}
