// The patrol boat's pilot: reading, the link with its boat, target tracking, the sweep, the alarm
// run and look-around, the return, the attack and the saved block.
#include "Juego/Comportamientos/ComporConductorPatrullera.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Comportamientos/ComporConductorAleman.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Vehiculos/RecPatrullaRail.h"
#include "Juego/Vehiculos/TorretaRail.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <new>

namespace {

// A full turn is 2^32 in the game's angle words, so 90 degrees is 1073741824, or 0x40000000.
constexpr double kGradosABinarioPatrullera = 4294967296.0 / 360.0;
constexpr double kRadABinarioPatrullera = 2147483648.0 / 3.14159265358979323846;
constexpr int32_t kLargoEventoPatrullera = 33;

// Goes through a signed 64-bit value so that negative angles wrap: -90 degrees becomes -1073741824
// and then 0xC0000000, the same direction as 270.
uint32_t BinarioPatrullera(float grados) { return uint32_t(int64_t(double(grados) * kGradosABinarioPatrullera)); }

bool FueraDeAccionPatrullera(const Bicho* b) { return !b || (b->flagsEstado & Bicho::kFueraDeAccion) != 0; }

} // namespace

ComporConductorPatrullera::ComporConductorPatrullera() = default;

ComporConductorPatrullera::~ComporConductorPatrullera() {
    ComporConductorPatrullera::Libera();
    LiberaPartes();
    DestroyBase();
}

// The patrol is stopped while its route and turret still exist, then lets go of both before they
// are destroyed.
void ComporConductorPatrullera::LiberaPartes() {
    if (patrulla) {
        patrulla->Detener();
        patrulla->ClearSeguidor();
        patrulla->ClearTorreta();
    }
    if (torreta) torreta->Release();
    patrulla.reset();
    torreta.reset();
    LiberaRutaRed(ruta);
    RefSegura::Reset(&objetivo);
}

void ComporConductorPatrullera::Limpia() {
    LiberaPartes();
    estado = ESPERANDO;
    flags = 0;
    eventoInicio = 0;
    recarga = 0;
    velocidadRuta = kVelocidadDefecto;
    subiendo = 1;
    anguloVuelta = anguloBarrido = 0;
    barco = nullptr;
    inicio = destino = PosMundo();
}

void ComporConductorPatrullera::Libera() {
    if (activo) LiberaPartes();
    Compor::Libera();
}

int ComporConductorPatrullera::Init(NodoMsb* p) {
    Limpia();
    if (Compor::Init(p)) return 1;
    auto falla = [this] {
        Libera();
        return 1;
    };
    patrulla.reset(new (std::nothrow) RecPatrullaRail);
    if (!patrulla) return falla();
    // A patrol that does not read stays failed and never starts an order.
    patrulla->Init(p ? p->FindTag("PATRULLAJE_RAIL") : nullptr);
    recarga = p ? p->GetIntTag("TIEMPO_RECARGA", kRecarga) : kRecarga;
    // With the tag missing the pilot waits; only an explicit false raises FL_ARRANCAR, which
    // Update acts on in ESPERANDO.
    if (p && !p->GetBoolTag("EMPIEZA_PARADA", true)) flags |= FL_ARRANCAR;
    if (const NodoMsb* n = p ? p->FindTag("EV_INICIO_PATRULLA_RAIL") : nullptr) {
        char texto[kLargoEventoPatrullera] = {};
        n->CopyCadena(texto, kLargoEventoPatrullera);
        eventoInicio = IdCuatroLetras(texto);
    }
    if (RutaNodos::Crea(&ruta) || !ruta || ruta->Init()) return falla();
    torreta.reset(new (std::nothrow) TorretaRail);
    if (!torreta) return falla();
    velocidadRuta = g_ParametrosGlobales
                        ? g_ParametrosGlobales->GetParametroFloat("VELOCIDAD_PATRULLERA_RAILES", kVelocidadDefecto)
                        : kVelocidadDefecto;
    estado = ESPERANDO;
    return 0;
}

int ComporConductorPatrullera::SetBicho(Bicho* b) {
    const int r = Compor::SetBicho(b);
    // VOLVIENDO steers back to this place. The polygon is kept with it because PlanificaRuta
    // refuses a place without one.
    if (r == 0 && bicho) inicio = PosMundo{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
    return r;
}

void ComporConductorPatrullera::QuitaBicho() {
    if (torreta) torreta->Release();
    if (patrulla) {
        patrulla->ClearSeguidor();
        patrulla->ClearTorreta();
    }
    Compor::QuitaBicho();
}

// Gives a loaded patrol its plain pointers to the route and turret again, since loading made both
// objects anew.
void ComporConductorPatrullera::PostCargaPartida() {
    if (!patrulla) return;
    patrulla->SetSeguidor(ruta);
    patrulla->SetTorreta(torreta.get());
}

void ComporConductorPatrullera::PostInit() {
    if (!activo || !bicho) return;
    if (bicho->vista) bicho->vista->mascara |= kFlagsVista;
    barco = bicho->dentroDe;
    if (!barco || !ruta || !torreta || !patrulla) return;
    ruta->SetBicho(barco);
    torreta->Init(barco, bicho);
    patrulla->SetVehiculo(barco);
    patrulla->SetSeguidor(ruta);
    patrulla->SetTorreta(torreta.get());
    if (::Motor* m = barco->motor) {
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(barco->pos);
        a.v[1] = reinterpret_cast<intptr_t>(barco->poligono);
        a.v[2] = intptr_t(barco->angulo);
        m->SetRutaRailDesdePunto(a);
    }
    torreta->Centrar();
    if (eventoInicio)
        if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr) m->AddReceptorEvento(eventoInicio, bicho);
}

Bicho* ComporConductorPatrullera::GetObjetivo() const { return ::GetObjetivo<Bicho>(objetivo); }

void ComporConductorPatrullera::Ordena(int32_t orden) {
    // The boat reads the word behind the pointer while the call lasts.
    if (barco) barco->NotifyEvento(kMensajeMotor, reinterpret_cast<intptr_t>(&orden));
}

void ComporConductorPatrullera::MiraA(float grados) {
    if (bicho && bicho->vista) bicho->vista->SetDireccion(BinarioPatrullera(grados));
}

void ComporConductorPatrullera::MiraAlObjetivo(const Bicho* b) {
    if (!bicho || !bicho->vista || !b) return;
    const double dx = double(b->pos[0]) - bicho->pos[0], dy = double(b->pos[1]) - bicho->pos[1];
    const uint32_t rumbo = dx == 0 && dy == 0 ? 0u : uint32_t(int64_t(std::atan2(dy, dx) * kRadABinarioPatrullera));
    // SetDireccion takes an angle relative to the body, so the pilot's own heading is taken off
    // the world bearing. A target straight along +y (0x40000000) seen by a pilot facing 0x20000000
    // gives 0x20000000; the unsigned subtraction wraps past a full turn.
    bicho->vista->SetDireccion(rumbo - bicho->angulo);
}

// Asks for a route to destino, which the caller must set beforehand; true only when CalculaRuta
// returns 0. No order goes to the motor here.
bool ComporConductorPatrullera::PlanificaRuta() {
    if (!ruta || !destino.poligono) return false;
    const float punto[3] = {destino.x, destino.y, destino.z};
    return ruta->CalculaRuta(destino.poligono, punto, velocidadRuta, 0) == 0;
}

// Keeps the current target for as long as it is among the perceived hostiles. When it is gone, the
// loop runs to its end and leaves the last candidate found, or null.
void ComporConductorPatrullera::SigueObjetivo() {
    Bicho* actual = GetObjetivo();
    Bicho* hallado = nullptr;
    if (bicho && bicho->vista) {
        for (const EntradaPercibida& e : bicho->vista->percibidos) {
            Bicho* b = e.GetBicho();
            if (!b || !(b->GetBitsTipo() & kFlagsHostil) || FueraDeAccionPatrullera(b)) continue;
            hallado = b;
            if (b == actual) break;
            // Without a current target the first candidate is taken.
            if (!actual) break;
        }
    }
    if (hallado == actual) return;
    RefSegura::Reset(&objetivo);
    flags &= ~FL_HOSTIL;
    // No new target is taken in the middle of an attack: the old one is dropped, Update sees null
    // and ends the attack, and a later tick picks a new one in the state that follows.
    if (estado != ATACANDO && hallado) {
        RefSegura::Set(&objetivo, hallado);
        flags |= FL_HOSTIL;
    }
}

// Looks in the current direction first, then steps. The sweep turns back only once the angle has
// passed kBarrido, so it may overshoot by up to one step.
void ComporConductorPatrullera::Barre() {
    MiraA(anguloBarrido);
    anguloBarrido += subiendo ? kPasoGrados : -kPasoGrados;
    if (subiendo && anguloBarrido > kBarrido)
        subiendo = 0;
    else if (!subiendo && anguloBarrido < -kBarrido)
        subiendo = 1;
}

// Priority is enemy, then alarm, then patrol start. Flags of lower rank stay set and can be acted
// on later; with none of them set the state stays as it is.
void ComporConductorPatrullera::EligePorFlags() {
    if (flags & FL_HOSTIL)
        Entra(ATACANDO);
    else if (flags & FL_ALARMA)
        Entra(YENDO_A_ALARMA);
    else if (flags & FL_ARRANCAR)
        Entra(PATRULLANDO);
}

// Picks what to go back to after an attack or a look-around: an alarm run that was cut short goes
// on, a patrol already begun resumes, and otherwise the boat heads for its starting place.
void ComporConductorPatrullera::TrasAtaque() {
    if (flags & FL_EN_ALARMA)
        Entra(YENDO_A_ALARMA);
    else if (flags & FL_PATRULLA_EMPEZADA)
        Entra(PATRULLANDO);
    else
        Entra(VOLVIENDO);
}

void ComporConductorPatrullera::Entra(int32_t nuevo) {
    if (s_CambioEstado && nuevo != estado) s_CambioEstado(bicho, nuevo, 0);
    estado = nuevo;
    switch (nuevo) {
        case ESPERANDO:
            anguloBarrido = 0;
            MiraA(0);
            break;
        case PATRULLANDO:
            flags &= ~FL_ARRANCAR;
            // Stays set until Limpia, so later states know there is a patrol to stop and to come
            // back to.
            flags |= FL_PATRULLA_EMPEZADA;
            if (patrulla) patrulla->Reanudar();
            break;
        case YENDO_A_ALARMA:
            flags &= ~FL_ALARMA;
            // The patrol is stopped only if it was running. FL_EN_ALARMA already set means the run
            // is being taken up again with the patrol stopped before, so this test must come
            // before the next line sets the bit.
            if ((flags & FL_PATRULLA_EMPEZADA) && !(flags & FL_EN_ALARMA) && patrulla) patrulla->Detener();
            flags |= FL_EN_ALARMA;
            if (PlanificaRuta()) Ordena(MOTOR_AVANZA);
            break;
        case MIRANDO_ALREDEDOR: anguloVuelta = 0; break;
        case VOLVIENDO:
            destino = inicio;
            if (PlanificaRuta()) Ordena(MOTOR_AVANZA);
            break;
        case ATACANDO: {
            Bicho* b = GetObjetivo();
            if (!b) break;
            if (ruta) ruta->Pausa();
            Ordena(MOTOR_PAUSA);
            MiraAlObjetivo(b);
            if ((flags & FL_PATRULLA_EMPEZADA) && !(flags & FL_EN_ALARMA) && patrulla) patrulla->Detener();
            if (torreta) torreta->ApuntarAObjeto(b, 0);
            break;
        }
        default: break;
    }
}

void ComporConductorPatrullera::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo) return;
    // The patrol's own orders may wait for mission events.
    if (patrulla) patrulla->OnMensaje(evento, parametro);
    if (evento == MSG_EVENTO_MISION) {
        const bool espera = estado == ESPERANDO || estado == YENDO_A_ALARMA || estado == VOLVIENDO;
        // Only raises a flag, which Update acts on in ESPERANDO or VOLVIENDO. An event that comes
        // during an alarm run waits through the look-around: TrasAtaque then picks VOLVIENDO,
        // whose next tick starts the patrol if nothing more urgent is set.
        if (espera && eventoInicio && int32_t(parametro) == eventoInicio && !(flags & FL_PATRULLA_EMPEZADA))
            flags |= FL_ARRANCAR;
    } else if (evento == kMensajeAlarma) {
        // A pilot already on an alarm run or attacking keeps to it, so a second alarm does not
        // redirect the boat.
        if (estado == YENDO_A_ALARMA || estado == ATACANDO || (flags & FL_EN_ALARMA) || !parametro) return;
        destino = *reinterpret_cast<const PosMundo*>(parametro);
        flags |= FL_ALARMA;
    }
}

// SigueObjetivo runs first so that the state below sees FL_HOSTIL as it stands this tick. Route,
// patrol and turret advance last, after any orders the state gave them.
void ComporConductorPatrullera::Update() {
    if (!activo || !bicho) return;
    SigueObjetivo();
    constexpr uint32_t kCualquiera = FL_ARRANCAR | FL_ALARMA | FL_HOSTIL;
    switch (estado) {
        case ESPERANDO:
            if (flags & kCualquiera) EligePorFlags();
            break;
        case PATRULLANDO:
            if (flags & FL_HOSTIL)
                Entra(ATACANDO);
            else if (flags & FL_ALARMA)
                Entra(YENDO_A_ALARMA);
            else
                Barre();
            break;
        case YENDO_A_ALARMA:
            // FL_EN_ALARMA is left set, so TrasAtaque takes the run up again.
            if (flags & FL_HOSTIL) {
                Entra(ATACANDO);
                break;
            }
            Barre();
            if (!ruta || (ruta->estado != 1 && ruta->estado != 4)) {
                Ordena(MOTOR_PARA);
                // Must be cleared before the look-around ends, or TrasAtaque would send the boat
                // on the same alarm run again.
                flags &= ~FL_EN_ALARMA;
                Entra(MIRANDO_ALREDEDOR);
            }
            break;
        case MIRANDO_ALREDEDOR:
            if (flags & FL_HOSTIL) {
                Entra(ATACANDO);
                break;
            }
            // anguloVuelta is added to the angle where the sweep stopped and grows in the sweep's
            // direction until it passes 360 degrees either way.
            MiraA(anguloBarrido + anguloVuelta);
            anguloVuelta += subiendo ? kPasoGrados : -kPasoGrados;
            if (anguloVuelta > 360.0f || anguloVuelta < -360.0f) TrasAtaque();
            break;
        case VOLVIENDO:
            if (flags & kCualquiera) {
                // Route and motor are stopped before the new state is entered, since that state
                // may give the boat orders of its own.
                if (ruta) ruta->Para();
                Ordena(MOTOR_PARA);
                EligePorFlags();
                break;
            }
            Barre();
            if (ruta && ruta->estado == 1) break;
            // Route state 1 goes on, and 4 asks for a fresh plan to the same destino; anything
            // else, or a failed plan, ends in ESPERANDO.
            if (ruta && ruta->estado == 4) {
                if (PlanificaRuta())
                    Ordena(MOTOR_AVANZA);
                else
                    Entra(ESPERANDO);
            } else {
                Ordena(MOTOR_PARA);
                Entra(ESPERANDO);
            }
            break;
        case ATACANDO: {
            Bicho* b = GetObjetivo();
            if (FueraDeAccionPatrullera(b)) {
                if (torreta) torreta->GiraA(0, 0);
                TrasAtaque();
                break;
            }
            MiraAlObjetivo(b);
            if (!torreta) break;
            if (!torreta->EnObjetivo(b)) {
                // The target can move, so the turret is aimed anew, but only once its last turn is
                // over; otherwise a turn under way would be ordered again on each tick.
                if (torreta->GetResultado() != TorretaRail::EN_CURSO) torreta->ApuntarAObjeto(b, 0);
            } else {
                const DatosEspecificos* d = barco ? barco->datosTipo : nullptr;
                if ((!d || !d->GetFlag()) && recarga == 0 && barco) {
                    float punto[3] = {b->pos[0], b->pos[1], b->pos[2]};
                    if (s_Disparo) s_Disparo(bicho, b);
                    barco->NotifyEvento(kMensajeDisparo, reinterpret_cast<intptr_t>(punto));
                    // The count drops at the end of this same tick, so the next shot can come
                    // kRecarga ticks later: a value of 3 would read 2, 1 and 0 on the following
                    // ticks, and the third may fire.
                    recarga = kRecarga;
                }
            }
            break;
        }
        default: break;
    }
    if (ruta) ruta->Avanza();
    if (patrulla) patrulla->Update();
    if (torreta) torreta->Update();
    if (recarga > 0) recarga--;
}

// ---- save and load ----

int ComporConductorPatrullera::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    auto falla = [&](const char* mensaje) {
        if (mensaje) s->MarcaError(mensaje);
        if (!grabar) {
            Limpia();
            Compor::Libera();
        }
        return 1;
    };
    uint32_t reservados[3] = {};
    uint8_t relleno[3] = {};
    s->SerializaInt32(grabar, estado);
    s->SerializaUint32(grabar, flags);
    s->SerializaInt32(grabar, eventoInicio);
    // These words and the three bytes below are written as 0 and dropped on load; they hold the
    // block's layout.
    for (uint32_t& r : reservados) s->SerializaUint32(grabar, r);
    s->SerializaInt32(grabar, recarga);
    s->SerializaFloat(grabar, velocidadRuta);
    s->SerializaUint8(grabar, subiendo);
    for (uint8_t& r : relleno) s->SerializaUint8(grabar, r);
    s->SerializaFloat(grabar, anguloVuelta);
    s->SerializaFloat(grabar, anguloBarrido);
    if (s->HayError() || SerializaRefBicho(grabar, barco, s) || SerializaRefSeguraBicho(grabar, objetivo, s) ||
        SerializaPosMundo(grabar, destino, s) || SerializaPosMundo(grabar, inicio, s))
        return falla(nullptr);
    // A negative recarga must be refused: a shot needs exactly 0 and the countdown only runs above
    // 0, so the boat would not fire again.
    if (!grabar && (estado < ESPERANDO || estado > ATACANDO || subiendo > 1 || recarga < 0 ||
                    !std::isfinite(velocidadRuta) || !std::isfinite(anguloVuelta) || !std::isfinite(anguloBarrido)))
        return falla("saved patrol boat pilot: field out of range");
    if (SerializaPatrullaRail(grabar, patrulla, s) || SerializaTorretaRail(grabar, torreta, s) ||
        SerializaRutaRed(grabar, ruta, s))
        return falla(nullptr);
    if (!grabar) PostCargaPartida();
    return 0;
}
