// Windows: passing through to the window's partner and jumping down from it, jumping out (at once
// or with a run-up onto the landing in front), squeezing in, and climbing out onto the window's
// ladder, its cable or its gutter cable.
#include "EngineGrafico/GEEfectosParticulas.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Efectos/EfectoSalpicadura.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Headings are unsigned 32-bit fractions of a turn, so 0x40000000 becomes a quarter turn, about
// 1.571 rad.
constexpr double kRadianesVentana = 2 * 3.14159265358979323846 / 4294967296.0;
// Adding this relies on unsigned wrap-around: 0xC0000000 plus half a turn is 0x40000000.
constexpr uint32_t kMediaVueltaVentana = 0x80000000u;
constexpr int32_t kEstadoSaltando = 8, kEstadoEnEscala = 2;
// The jump: the distance covered without forward speed, the frames it adds, the progress a tick.
constexpr float kAlcanceSinAvance = 38.5f;
constexpr float kFramesExtraSalto = 3.0f - 0.3f;
constexpr float kProgresoSalto = 0.7f, kProgresoLento = 0.1f, kInicioLento = 0.3f;
constexpr float kGravedadSalto = 0.17f;
constexpr float kBajoAterrizaje = 5.0f;
constexpr float kMargenAterrizaje = 3.0f;
constexpr float kBajadaInicioSalto = 20.0f;
constexpr float kCorteEnEscala = 8.0f;
// How a window move ends its landing: after the run-up jump, the plain jump, squeezing in.
constexpr int32_t kAterrizaSalto = 0, kAterrizaSaltoBajo = 1, kAterrizaColandose = 2;

// A clone window is made at set-up and carries no description of its own.
bool EsClon(const ComporVentana* c) { return !c->GetDatos().descrita; }

// The idle on a ladder: a sheet ladder has its own.
int32_t QuietoEscala(const Bicho* e) {
    // The cast also yields null when the entity's type data is not a ladder's, and that case takes
    // the plain idle, as a null entity does.
    const auto* r = e ? dynamic_cast<const RegistroEscala*>(e->datosTipo) : nullptr;
    return r && r->sabana ? 12 : 11;
}

bool TieneAterrizaje(const ComporVentana* c) { return (c->GetDatos().flags & DatosVentana::ATERRIZAJE) != 0; }

// A cable a character can hang on.
bool CableUsable(const Cable* c) { return c && c->GetNumNodos() >= 2; }

// The jump window: through the partner link and back again.
ComporVentana* VentanaSalto(Bicho* ventana) {
    // Null as soon as one link is missing. The result is whatever window the partner points back
    // to, and it is not compared with the starting one, so callers must read the landing from the
    // result.
    ComporVentana* c = andar::VentanaDe(ventana);
    ComporVentana* otra = c ? andar::VentanaDe(c->GetDatos().gemela) : nullptr;
    return otra ? andar::VentanaDe(otra->GetDatos().gemela) : nullptr;
}

} // namespace

// True means the motor is deactivated, and then the pending abort is kept. The window actions
// below make the same test inline before they clear it.
bool MotorPeaton::LimpiaAbortoPendiente() {
    if (!desactivado) abortoPendiente = 0;
    return desactivado != 0;
}

void MotorPeaton::ColocaEnVentana(const float* punto, PoligonoSuelo* p, uint32_t rumbo) {
    if (!dueno) return;
    // Callers pass pasoMov.pos or the window's own data, so the owner's setter is handed a copy
    // instead of either of them.
    const float en[3] = {punto[0], punto[1], punto[2]};
    dueno->SetPosicionPoligono(en, p, rumbo);
    dueno->SetReferencia1(objetoUso);
}

// Spreads the distance beyond the fixed reach over the frames held in framesAnim at the call. For
// 60 units and 8 frames this is 21.5 / 10.7, about 2.0 a tick, which counts as a long jump. A
// distance under 38.5 gives a negative speed, and the divisor never drops below 2.7.
void MotorPeaton::VelocidadSaltoVentana(const float* desde, const float* aterrizaje) {
    const float d = std::hypot(aterrizaje[0] - desde[0], aterrizaje[1] - desde[1]);
    // A counter left below zero by an earlier state counts as no frames.
    const float frames = float(framesAnim > 0 ? framesAnim : 0);
    avanceSaltoVentana = (d - kAlcanceSinAvance) / (frames + kFramesExtraSalto);
    saltoLargo = avanceSaltoVentana > 0.2f ? 1 : 0;
    progresoSalto = 0;
}

// Moves the owner to the partner window at once, then lets it drop. A clone goes through the
// guided flight of state 21, a described window straight to the free fall of state 22. Failure
// sets estado directly and does not go through Abortar.
void MotorPeaton::UsarVentana(Bicho* ventana) {
    ComporVentana* c = andar::VentanaDe(ventana);
    Bicho* gemela = c ? c->GetDatos().gemela : nullptr;
    // The middle test turns away only a clone without a landing; a described window needs none
    // here because it falls freely.
    if (!dueno || !c || !(TieneAterrizaje(c) || !EsClon(c)) || !gemela) {
        estado = ESTADO_FALLIDO;
        return;
    }
    objetoUso = ventana;
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = gemela->pos[i];
    pasoMov.poligono = gemela->poligono;
    pasoMov.angulo = gemela->angulo;
    pasoMov.velocidadGiro = 0;
    ColocaEnVentana(pasoMov.pos, pasoMov.poligono, pasoMov.angulo);
    velocidadMov[0] = velocidadMov[1] = 0;
    velVertical = -3.0f;
    AplicaPosicionYAngulo();
    estado = ESTADO_EN_CURSO;
    if (EsClon(c)) return EntraSaltoVentana();
    tipoSalto = 1;
    FijaEstadoFisico(kEstadoSaltando);
    peticionAnim.SetAvance(0);
    saltoLargo = 0;
    progresoSalto = 0;
    framesAnim = 5;
    nuevoPunto = 0;
    pasoMov.dx = pasoMov.dy = 0;
    SetEstado(22);
}

// The motor's argument block carries the window as an integer in its first slot. Returning estado
// after the call lets the caller tell a refused order from a running one; the other wrappers of
// this kind work alike.
intptr_t MotorPeaton::UsarVentana(const ArgsMotor& a) {
    UsarVentana(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

void MotorPeaton::EntraSaltoVentana() {
    SetEstado(21);
    tipoSalto = 1;
    FijaEstadoFisico(kEstadoSaltando);
    peticionAnim.SetAvance(0);
    const ComporVentana* s = VentanaSalto(objetoUso);
    // State 21 is already set here, so a broken partner link ends through Abortar and not through
    // a plain return.
    if (!s) return Abortar();
    const DatosVentana& d = s->GetDatos();
    const float aterrizaje[3] = {d.aterrizaje.x, d.aterrizaje.y, d.aterrizaje.z};
    VelocidadSaltoVentana(d.pos, aterrizaje);
    const float caida = std::fabs(d.aterrizaje.z - d.pos[2]);
    // The height difference picks how long PasoEstado21 flies: a drop of 60 gives 8, 40 gives 5
    // and 20 gives 1. The speed was worked out just before, from the earlier count.
    framesAnim = caida >= 55.0f ? 8 : caida >= 35.0f ? 5 : 1;
}

// Starts the plain jump, which runs through states 110 and 111. Clearing ventanaAlLado is what
// sends PasoEstado110 to the jump point and not to the gutter cable.
void MotorPeaton::SaltarPorVentana(Bicho* ventana) {
    if (desactivado) return;
    abortoPendiente = 0;
    ComporVentana* c = andar::VentanaDe(ventana);
    if (!dueno || actividad != 0 || !c) return Abortar();
    objetoUso = ventana;
    ventanaAlLado = 0;
    barra = nullptr;
    c->GetPosicionB(pasoMov.pos, &pasoMov.poligono, &pasoMov.angulo);
    AplicaPosicionYAngulo();
    SetEstado(110);
    tipoSalto = 5;
    FijaEstadoFisico(andar::kEstadoPorVentana);
    // The step functions decrement before they test, so a count of 1 lets the very next step act,
    // and a count of 5 acts on the fifth.
    framesAnim = 1;
    estado = ESTADO_EN_CURSO;
}

// Starts the run-up jump: state 120 plays the approach, 121 flies to the landing. Unlike its
// sibling actions, a busy owner or an entity that is not a window returns without aborting, so
// what is under way goes on.
void MotorPeaton::VentanaAccionA(Bicho* ventana) {
    if (desactivado) return;
    abortoPendiente = 0;
    ComporVentana* c = andar::VentanaDe(ventana);
    if (!dueno || actividad != 0 || !c) return;
    if (!TieneAterrizaje(c)) return Abortar();
    ventanaAlLado = 0;
    objetoUso = ventana;
    SetEstado(120);
    tipoSalto = 5;
    FijaEstadoFisico(andar::kEstadoPorVentana);
    const int32_t id = GetIdAnimPeaton(ANP_SALTO_VENTANA_T1);
    PlayAnim(id, -1);
    const int32_t impulso = dueno->FindPuntoAnimacion(id, "FRAME_SALTO_IMPULSO");
    // The wait ends at the push-off frame if that comes first: with 20 frames and the mark at 12,
    // state 120 acts on its twelfth step. A later mark leaves the count alone.
    if (impulso < framesAnim) framesAnim = impulso;
    estado = ESTADO_EN_CURSO;
}

// Leaves by the gutter cable. State 110 sees ventanaAlLado set, moves on to 112, and
// ColgarDesdeCanalon then hangs the owner on barra, so both fields have to be set here.
void MotorPeaton::VentanaAccionB(Bicho* ventana) {
    if (desactivado) return;
    abortoPendiente = 0;
    ComporVentana* c = andar::VentanaDe(ventana);
    PosMundo p;
    uint32_t rumbo = 0;
    if (!dueno || actividad != 0 || !c || !c->GetDatos().tieneInicioSalto || !CableUsable(c->GetDatos().cableCanalon) ||
        !c->GetPuntoDelante(dueno, p, rumbo))
        return Abortar();
    objetoUso = ventana;
    ventanaAlLado = 1;
    barra = c->GetDatos().cableCanalon;
    SalidaHaciaCable(p, rumbo, 110);
    PlayAnim(GetIdAnimPeaton(ANP_SALTO_VENTANA_T1), -1);
}

// Leaves by the window's own cable, through states 113 and 114. PasoEstado114 takes the cable from
// barra and tests it again before hanging the owner on it.
void MotorPeaton::VentanaAccionC(Bicho* ventana) {
    if (desactivado) return;
    abortoPendiente = 0;
    ComporVentana* c = andar::VentanaDe(ventana);
    PosMundo p;
    uint32_t rumbo = 0;
    if (!dueno || actividad != 0 || !c || !c->GetDatos().tieneInicioSalto || !CableUsable(c->GetDatos().cable) ||
        !c->GetPuntoSalto(p, rumbo))
        return Abortar();
    objetoUso = ventana;
    ventanaAlLado = 1;
    barra = c->GetDatos().cable;
    SalidaHaciaCable(p, rumbo, 113);
    // No animation is started on this route, so the count is set by hand to let state 113 act on
    // its next step.
    framesAnim = 1;
}

// Common start of both cable exits: the owner is put at the departure point before the state
// changes. A point without a polygon keeps the owner's current one, so pasoMov does not lose its
// floor.
void MotorPeaton::SalidaHaciaCable(const PosMundo& p, uint32_t rumbo, int32_t e) {
    pasoMov.pos[0] = p.x, pasoMov.pos[1] = p.y, pasoMov.pos[2] = p.z;
    pasoMov.poligono = p.poligono ? p.poligono : dueno->poligono;
    pasoMov.angulo = rumbo;
    pasoMov.velocidadGiro = 0;
    AplicaPosicionYAngulo();
    SetEstado(e);
    tipoSalto = 5;
    FijaEstadoFisico(andar::kEstadoPorVentana);
    estado = ESTADO_EN_CURSO;
}

// Climbs out to the window's ladder through states 118 and 119. The ladder is kept in escala for
// the idle choice in 119, and ventanaAEscala tells 118 to use the ladder point and not the
// window's own place.
void MotorPeaton::VentanaAccionD(Bicho* ventana) {
    if (desactivado) return;
    abortoPendiente = 0;
    ComporVentana* c = andar::VentanaDe(ventana);
    if (!dueno || actividad != 0 || !c || !c->GetDatos().bicho1 || !c->GetDatos().tieneInicioSalto) return Abortar();
    objetoUso = ventana;
    ventanaAlLado = 1;
    escala = c->GetDatos().bicho1;
    c->GetPosicion(pasoMov.pos, &pasoMov.poligono, &pasoMov.angulo);
    AplicaPosicionYAngulo();
    ventanaAEscala = 1;
    listo = 0;
    SetEstado(118);
    FijaEstadoFisico(andar::kEstadoPorVentana);
    PlayAnim(GetIdAnimPeaton(ANP_SALIR_VENTANA_A_ESCALA_T1), -1);
    estado = ESTADO_EN_CURSO;
}

// Squeezes in through states 116 and 117. Only windows marked colarse and standing on a polygon
// qualify, since the start height is taken from that polygon.
void MotorPeaton::VentanaAccionF(Bicho* ventana) {
    if (desactivado) return;
    abortoPendiente = 0;
    ComporVentana* c = andar::VentanaDe(ventana);
    if (!dueno || actividad != 0 || !c || !c->GetDatos().colarse || !ventana->poligono) return Abortar();
    objetoUso = ventana;
    pasoMov.pos[0] = ventana->pos[0], pasoMov.pos[1] = ventana->pos[1];
    pasoMov.pos[2] = ventana->poligono->GetAlturaEn(ventana->pos[0], ventana->pos[1]);
    pasoMov.poligono = ventana->poligono;
    // The owner faces opposite to the window's own heading.
    pasoMov.angulo = ventana->angulo + kMediaVueltaVentana;
    AplicaPosicionYAngulo();
    SetEstado(116);
    tipoSalto = 5;
    FijaEstadoFisico(andar::kEstadoPorVentana);
    PlayAnim(GetIdAnimPeaton(ANP_COLARSE_VENTANA_T1), -1);
    estado = ESTADO_EN_CURSO;
}

intptr_t MotorPeaton::VentanaAccionA(const ArgsMotor& a) {
    VentanaAccionA(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

intptr_t MotorPeaton::SaltarPorVentana(const ArgsMotor& a) {
    SaltarPorVentana(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

intptr_t MotorPeaton::VentanaAccionB(const ArgsMotor& a) {
    VentanaAccionB(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

intptr_t MotorPeaton::VentanaAccionC(const ArgsMotor& a) {
    VentanaAccionC(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

intptr_t MotorPeaton::VentanaAccionD(const ArgsMotor& a) {
    VentanaAccionD(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

intptr_t MotorPeaton::VentanaAccionF(const ArgsMotor& a) {
    VentanaAccionF(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

// Flies one tick and returns false until the progress reaches framesAnim. On true, x, y and
// polygon are already set to the landing but not yet applied, and the height is still the
// flight's; the caller settles the height and applies the position.
bool MotorPeaton::VueloSaltoVentana(bool propia, const PosMundo& aterrizaje) {
    if (!dueno) return false;
    const int32_t id = GetIdAnimPeaton(propia ? ANP_SALTA_VENTANA_IMPULSO : ANP_EXPLOSION_0);
    const int32_t frames = dueno->GetFramesAnimacion(id);
    // An animation of one frame shows it whole.
    float fraccion = frames > 1 ? progresoSalto / float(frames - 1) : 1.0f;
    if (propia && fraccion > 1.0f) fraccion = 1.0f;
    if (dueno->animador) dueno->animador->SetFraccion(fraccion);
    // A long jump holds back its first frames: it gains 0.1 a tick until 0.3 and 0.7 after that. A
    // short one gains 0.7 from the start.
    progresoSalto += (saltoLargo && progresoSalto < kInicioLento) ? kProgresoLento : kProgresoSalto;
    const double a = double(dueno->angulo) * kRadianesVentana;
    pasoMov.dx = avanceSaltoVentana * float(std::cos(a));
    pasoMov.dy = avanceSaltoVentana * float(std::sin(a));
    pasoMov.pos[0] = dueno->pos[0] + pasoMov.dx;
    pasoMov.pos[1] = dueno->pos[1] + pasoMov.dy;
    pasoMov.pos[2] = dueno->pos[2] + velVertical;
    const Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* p = nullptr;
    if (s && propia) {
        // The run-up jump follows the floor from the owner's polygon to the new point. The other
        // flight looks the floor up by height, then above it, and does not let the body sink under
        // what it finds. With no result the previous polygon stays.
        p = s->FindPoligonoDesde(dueno->pos, pasoMov.pos, dueno->poligono);
    } else if (s) {
        p = s->FindPoligonoZ(pasoMov.pos[0], pasoMov.pos[1], dueno->pos[2]);
        if (!p) p = s->FindPoligonoEncima(pasoMov.pos[0], pasoMov.pos[1], dueno->pos[2]);
        if (p) pasoMov.pos[2] = std::max(pasoMov.pos[2], p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]));
    }
    if (p) pasoMov.poligono = p;
    // The flight may dip at most 5 under the landing: for a landing at 100 the height stops at 95.
    pasoMov.pos[2] = std::max(pasoMov.pos[2], aterrizaje.z - kBajoAterrizaje);
    // Gravity is taken off after the move, so a start speed of -2 drops 2, then 2.17, then 2.34.
    velVertical -= kGravedadSalto;
    AplicaPosicionDestino();
    // With a count of 5 and a gain of 0.7, progress is 4.9 after seven ticks and 5.6 after eight,
    // so the eighth tick ends the flight.
    if (float(framesAnim) > progresoSalto) return false;
    pasoMov.pos[0] = aterrizaje.x, pasoMov.pos[1] = aterrizaje.y;
    if (aterrizaje.poligono) pasoMov.poligono = aterrizaje.poligono;
    return true;
}

// Decides between standing and falling on at the end of a window move. Horizontal motion is
// cleared in both cases, and modo picks the closing animation and the start speed of the fall.
void MotorPeaton::PruebaAterrizajeVentana(int32_t modo) {
    nuevoPunto = 0;
    velocidadMov[0] = velocidadMov[1] = 0;
    pasoMov.dx = pasoMov.dy = 0;
    PoligonoSuelo* p = pasoMov.poligono;
    // Feet up to 3 above the floor count as landed: over a floor at 50, a height of 52.5 snaps to
    // 50 and 53.5 goes on falling. Without a polygon it falls too.
    if (p && p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]) + kMargenAterrizaje >= pasoMov.pos[2]) {
        actividad = 0;
        FijaEstadoFisico(1);
        pasoMov.pos[2] = p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        SetEstadoQuieto();
        if (modo == kAterrizaSalto) {
            PlayAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T4), 0);
        } else {
            if (modo == kAterrizaColandose) StopAnim();
            PlayQuietoPostura();
        }
    } else {
        // The run-up jump keeps the falling speed its flight built up; the other two moves had no
        // flight and start at -1.
        if (modo != kAterrizaSalto) velVertical = -1.0f;
        PlayAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T3), 0);
        EntraCaidaSalto(133);
        SetMarcaSalto(true);
    }
    AplicaPosicionYAngulo();
}

void MotorPeaton::SonidoAterrizajeVentana() {
    if (!dueno) return;
    PoligonoSuelo* p = pasoMov.poligono;
    const int32_t suelo = p ? p->tipoSuelo : 0;
    // The sound is placed in the sector of the landing polygon; without a polygon or sector it
    // falls back to the owner's scene.
    const int32_t escenario = p && p->GetSector() ? p->GetSector()->GetIndice() : dueno->escenario;
    const Vec3 en{pasoMov.pos[0], pasoMov.pos[1], pasoMov.pos[2]};
    const int32_t categoria = dueno->bando != BANDO_ALIADO ? 2 : 1;
    PlaySonidoEnPosCategoria(IdCuatroLetras(suelo == 3 ? "NDR4" : "SAHI"), en, escenario, categoria, nullptr, 0.75f);
    if (suelo == 3) PlaySplash(dueno->pos, dueno->poligono);
    if (suelo == 2 || suelo == 4) LanzaSalpicaduraSalto(dueno, pasoMov.pos, p);
}

// Guided flight of a clone window. It holds until VueloSaltoVentana reports the end, then either
// finishes on the landing or hands over to the free fall of state 22.
void MotorPeaton::PasoEstado21() {
    if (!dueno) return;
    const ComporVentana* s = VentanaSalto(objetoUso);
    if (!s) return Abortar();
    const PosMundo& aterrizaje = s->GetDatos().aterrizaje;
    if (!VueloSaltoVentana(false, aterrizaje)) return;
    // The test also holds when the flight has dipped under the landing, and then the body is
    // lifted back to its height.
    if (aterrizaje.z + kMargenAterrizaje >= pasoMov.pos[2]) {
        pasoMov.pos[2] = aterrizaje.z;
        SonidoAterrizajeVentana();
        poligonoAterrizaje = nullptr;
        actividad = 0;
        FijaEstadoFisico(1);
        SetEstadoReposo();
        estado = ESTADO_HECHO;
    } else {
        SetEstado(22);
    }
    // The flight applied its position before moving x and y to the landing, so the final place has
    // to be applied again, whichever branch was taken.
    AplicaPosicionDestino();
    AplicaPosicionYAngulo();
}

// Free fall after the window, one step a tick until the floor is reached or the way is blocked. A
// blocked step ends the move where the owner is, or beside the character it would have fallen
// onto.
void MotorPeaton::PasoEstado22() {
    if (!dueno) return;
    PasoLento();
    // Cleared before the tests, so that a character found here afterwards comes from this step and
    // not from an earlier one.
    bichosMov[0] = nullptr;
    poligonoAterrizaje = nullptr;
    if (!PasoValido(pasoMov) || HayObstaculoEn(pasoMov)) {
        if (Bicho* otro = bichosMov[0]) {
            const PoligonoSuelo* bajo = dueno->poligono;
            // Over ground types 2 to 4 the search accepts any valid place; elsewhere it is limited
            // to the land and shore search.
            const bool agua = bajo && bajo->tipoSuelo >= 2 && bajo->tipoSuelo <= 4;
            float p[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2]};
            PoligonoSuelo* q = nullptr;
            // The heading runs from the other character to the owner, so the search is given the
            // side the owner is already on.
            const uint32_t rumbo = RumboDe(dueno->pos[0] - otro->pos[0], dueno->pos[1] - otro->pos[1]);
            if (!FindPosicionLibreCerca(otro, dueno, p, &q, agua ? BUSQUEDA_VALIDO : BUSQUEDA_TERRESTRE_ORILLA, nullptr,
                                        false, rumbo) ||
                !q)
                return AvisaCaidaSobreBicho();
            p[2] = q->GetAlturaEn(p[0], p[1]);
            SetPosicionBicho(p, q);
        }
        actividad = 0;
        FijaEstadoFisico(1);
        SetEstadoReposo();
        estado = ESTADO_HECHO;
        return;
    }
    // The polygon is used without a null test, which relies on PasoValido having passed above.
    const float h = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    // A step that would end at 48 over a floor at 50 is raised to 50 and ends the fall. One still
    // above the floor is just applied, and the next tick goes on.
    if (h >= pasoMov.pos[2]) {
        pasoMov.pos[2] = h;
        SonidoAterrizajeVentana();
        poligonoAterrizaje = nullptr;
        actividad = 0;
        FijaEstadoFisico(1);
        velVertical = 0;
        SetEstadoReposo();
        estado = ESTADO_HECHO;
    }
    AplicaPosicionDestino();
}

// Puts the owner outside the window once the wait is over. ventanaAlLado chooses between the
// gutter point with state 112 and the jump point with state 111.
void MotorPeaton::PasoEstado110() {
    if (--framesAnim > 0 || !dueno) return;
    ComporVentana* c = andar::VentanaDe(objetoUso);
    if (!c) return Abortar();
    const DatosVentana& d = c->GetDatos();
    pasoMov.angulo = d.angulo;
    tipoSalto = 5;
    const PosMundo& destino = ventanaAlLado ? d.canalon : d.salto;
    if (ventanaAlLado) {
        SetEstado(112);
        PlayAnim(GetIdAnimPeaton(ANP_SALTO_VENTANA_T2), -1);
    } else {
        SetEstado(111);
        framesAnim = 1;
    }
    pasoMov.pos[0] = destino.x, pasoMov.pos[1] = destino.y, pasoMov.pos[2] = destino.z;
    pasoMov.poligono = destino.poligono;
    ColocaEnVentana(pasoMov.pos, pasoMov.poligono, pasoMov.angulo);
}

void MotorPeaton::PasoEstado111() {
    if (--framesAnim > 0 || !dueno) return;
    float rel[3] = {};
    dueno->GetPuntoAnimacion(GetIdAnimPeaton(ANP_SALTO_VENTANA_T2), rel);
    const double a = double(pasoMov.angulo) * kRadianesVentana;
    // The animation's second component is used as the forward distance along the heading and its
    // third as height. With heading 0x40000000 and 10 forward, y grows by 10 and x hardly changes.
    pasoMov.pos[0] += rel[1] * float(std::cos(a));
    pasoMov.pos[1] += rel[1] * float(std::sin(a));
    pasoMov.pos[2] += rel[2];
    if (!PasoValido(pasoMov)) return Abortar();
    PruebaAterrizajeVentana(kAterrizaSaltoBajo);
}

void MotorPeaton::PasoEstado112() {
    // Deactivation skips the rest of the wait, so the owner is hung on the cable at once.
    if (!dueno || (!desactivado && --framesAnim > 0)) return;
    ColgarDesdeCanalon();
}

// Moves the owner to the nearest point of the straight line between the cable's two ends, then
// hangs it there. Only x and y come from that line; the height is read from the cable at the point
// found, so it must be computed after them.
void MotorPeaton::ColgarDesdeCanalon() {
    if (!dueno) return;
    if (!CableUsable(barra)) return Abortar();
    const Cable::Nodo& a = barra->GetNodo(0);
    const Cable::Nodo& b = barra->GetNodo(barra->GetNumNodos() - 1);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float l2 = dx * dx + dy * dy;
    // A chord of length 0 is its first node.
    const float t = l2 > 0 ? ((pasoMov.pos[0] - a.x) * dx + (pasoMov.pos[1] - a.y) * dy) / l2 : 0.0f;
    if (t >= 1) {
        pasoMov.pos[0] = b.x, pasoMov.pos[1] = b.y;
    } else if (t >= 0) {
        pasoMov.pos[0] = a.x + t * dx, pasoMov.pos[1] = a.y + t * dy;
    } else {
        pasoMov.pos[0] = a.x, pasoMov.pos[1] = a.y;
    }
    pasoMov.pos[2] = AlturaCableEn(pasoMov.pos);
    const Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* p = s ? s->FindPoligonoDesde(dueno->pos, pasoMov.pos, dueno->poligono) : nullptr;
    // If the floor search fails the owner's polygon is kept, so the hanging body still has one.
    pasoMov.poligono = p ? p : dueno->poligono;
    pasoMov.dx = pasoMov.dy = 0;
    CuelgaJuntoVentana();
}

// Sets the owner at the window itself, facing out by the window's angle, for one tick before
// PasoEstado114 takes it to the cable.
void MotorPeaton::PasoEstado113() {
    if (--framesAnim > 0 || !dueno) return;
    ComporVentana* c = andar::VentanaDe(objetoUso);
    if (!c) return Abortar();
    const DatosVentana& d = c->GetDatos();
    pasoMov.angulo = d.angulo;
    SetEstado(114);
    tipoSalto = 5;
    peticionAnim.SetQuieto(14);
    framesAnim = 1;
    ColocaEnVentana(d.pos, d.poligono, d.angulo);
}

void MotorPeaton::PasoEstado114() {
    if (--framesAnim > 0 || !dueno) return;
    if (!CableUsable(barra)) return Abortar();
    const Cable::Nodo& a = barra->GetNodo(0);
    const Cable::Nodo& b = barra->GetNodo(barra->GetNumNodos() - 1);
    auto d2 = [this](const Cable::Nodo& n) {
        const float x = dueno->pos[0] - n.x, y = dueno->pos[1] - n.y;
        return x * x + y * y;
    };
    // The nearer end by horizontal distance is taken, and a tie goes to the first node. The choice
    // is stored because it gives the direction along the cable.
    sentidoBarra = d2(b) < d2(a) ? 1 : 0;
    const Cable::Nodo& n = sentidoBarra ? b : a;
    pasoMov.pos[0] = n.x, pasoMov.pos[1] = n.y;
    anguloDestino = RumboCable();
    dueno->angulo = pasoMov.angulo = anguloDestino;
    pasoMov.velocidadGiro = 0;
    pasoMov.pos[2] = AlturaCableEn(pasoMov.pos);
    const Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* p = s ? s->FindPoligonoDesde(dueno->pos, pasoMov.pos, dueno->poligono) : nullptr;
    // Floor by preference: the polygon reached from the owner, then the node's own, then the
    // owner's current one.
    pasoMov.poligono = p ? p : n.poligono ? n.poligono : dueno->poligono;
    pasoMov.dx = pasoMov.dy = 0;
    // The owner is entered on the cable before it is brought to rest there.
    barra->AddBicho(dueno);
    ParaEnBarra(true);
    AplicaPosicionDestino();
}

void MotorPeaton::EntraEstado115() {
    SetEstado(115);
    tipoSalto = 5;
    FijaEstadoFisico(andar::kEstadoPorVentana);
    framesAnim = 1;
}

// Ends a move back at the window: the owner is placed on it, returned to the normal physical state
// and left in its idle pose.
void MotorPeaton::PasoEstado115() {
    if (--framesAnim > 0 || !dueno) return;
    ComporVentana* c = andar::VentanaDe(objetoUso);
    if (!c) return Abortar();
    const DatosVentana& d = c->GetDatos();
    ColocaEnVentana(d.pos, d.poligono, d.angulo);
    actividad = 0;
    FijaEstadoFisico(1);
    SetEstadoQuieto();
    PlayQuietoPostura();
    peticionAnim.StopAnim();
}

void MotorPeaton::PasoEstado116() {
    if (--framesAnim > 0 || !dueno) return;
    PasaVentanaT2(117);
}

// Second half of squeezing in, shared by the entry from the ground (117) and from a facade (161).
// It carries the owner to the window's inner place and leaves the landing test to the state given.
void MotorPeaton::PasaVentanaT2(int32_t siguiente) {
    ComporVentana* c = andar::VentanaDe(objetoUso);
    if (!c || !c->GetDatos().poligono) return Abortar();
    const DatosVentana& d = c->GetDatos();
    pasoMov.angulo = d.angulo;
    SetEstado(siguiente);
    tipoSalto = 5;
    PlayAnim(GetIdAnimPeaton(ANP_COLARSE_VENTANA_T2), -1);
    pasoMov.pos[0] = d.pos[0], pasoMov.pos[1] = d.pos[1], pasoMov.pos[2] = d.pos[2];
    // A clone's height is taken from the floor polygon at its position, while a described window
    // keeps its own.
    if (EsClon(c)) pasoMov.pos[2] = d.poligono->GetAlturaEn(d.pos[0], d.pos[1]);
    pasoMov.poligono = d.poligono;
    ColocaEnVentana(pasoMov.pos, pasoMov.poligono, pasoMov.angulo);
}

void MotorPeaton::PasoEstado117() {
    if (--framesAnim > 0 || !dueno) return;
    if (!PasoValido(pasoMov)) return Abortar();
    PruebaAterrizajeVentana(kAterrizaColandose);
}

intptr_t MotorPeaton::VentanaDesdeFachada(const ArgsMotor& a) {
    VentanaDesdeFachada(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

// Counterpart of VentanaAccionF for an owner on a facade: it demands activity 15, not 0, and keeps
// the window's own height instead of dropping to the floor. Its states are 160 and 161.
void MotorPeaton::VentanaDesdeFachada(Bicho* ventana) {
    if (desactivado) return;
    abortoPendiente = 0;
    ComporVentana* c = andar::VentanaDe(ventana);
    if (!dueno || actividad != 15 || !c || !c->GetDatos().colarse || !ventana->poligono) return Abortar();
    objetoUso = ventana;
    for (int k = 0; k < 3; k++) pasoMov.pos[k] = ventana->pos[k];
    pasoMov.poligono = ventana->poligono;
    pasoMov.angulo = ventana->angulo + kMediaVueltaVentana;
    pasoMov.velocidadGiro = 0;
    AplicaPosicionYAngulo();
    SetEstado(160);
    tipoSalto = 5;
    FijaEstadoFisico(andar::kEstadoPorVentana);
    PlayAnim(GetIdAnimPeaton(ANP_COLARSE_VENTANA_DESDE_FCHD_T1), -1);
    estado = ESTADO_EN_CURSO;
    // Puts back the cut height saved earlier; listo then stays 0 until PasoEstado161 has tried the
    // landing.
    dueno->SetAlturaCorte(alturaCorteGuardada);
    listo = 0;
}

void MotorPeaton::PasoEstado160() {
    if (--framesAnim > 0 || !dueno) return;
    // Through the window the owner is off the facade.
    QuitaDeFachada();
    PasaVentanaT2(161);
}

void MotorPeaton::PasoEstado161() {
    if (--framesAnim > 0 || !dueno) return;
    if (!PasoAdmisible()) return Abortar();
    PruebaAterrizajeVentana(kAterrizaColandose);
    listo = 1;
}

// Places the owner either at the ladder point, keeping its heading, or at the window with the
// window's angle. This must come before EntraEstado119, which derives the drawn position from the
// owner's place.
void MotorPeaton::PasoEstado118() {
    if (--framesAnim > 0 || !dueno) return;
    ComporVentana* c = andar::VentanaDe(objetoUso);
    if (!c) return Abortar();
    const DatosVentana& d = c->GetDatos();
    if (ventanaAEscala) {
        const float en[3] = {d.escala.x, d.escala.y, d.escala.z};
        ColocaEnVentana(en, d.escala.poligono, dueno->angulo);
    } else {
        ColocaEnVentana(d.pos, d.poligono, d.angulo);
    }
    EntraEstado119();
    // Cleared after use so that a later pass through state 118 does not take the ladder point by
    // mistake.
    ventanaAEscala = 0;
}

void MotorPeaton::EntraEstado119() {
    SetEstado(119);
    peticionAnim.SetQuieto(QuietoEscala(escala));
    FijaEstadoFisico(kEstadoEnEscala);
    const int32_t id = GetIdAnimPeaton(ANP_SALIR_VENTANA_A_ESCALA_T2);
    PlayAnim(id, -1);
    if (!dueno) return;
    float rel[3] = {};
    dueno->GetPuntoAnimacion(id, rel);
    // Only the drawn body is shifted by the animation's height; the logical position stays at the
    // ladder point. PasoEstado119 removes the shift when the animation is over.
    const float grafico[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2] + rel[2]};
    dueno->SetPosGrafico(grafico);
}

// Hands the owner over to the ladder: state 52 takes over, the order is reported done and the
// ladder's points are worked out. The occupant is counted only if the ladder has its behaviour.
void MotorPeaton::PasoEstado119() {
    if (--framesAnim > 0 || !dueno) return;
    StopAnim();
    peticionAnim.SetAvance(0);
    ComporEscala* e = GetComporEscala();
    peticionAnim.SetQuieto(QuietoEscala(escala));
    SetEstado(52);
    listo = 0;
    estado = ESTADO_HECHO;
    encaramarse = 0;
    PuntosEscala();
    dueno->SetAlturaCorteValor(kCorteEnEscala);
    dueno->ClearPosGrafico();
    if (e) e->AddOcupanteC();
}

void MotorPeaton::PasoEstado120() {
    if (--framesAnim > 0 || !dueno) return;
    ComporVentana* c = andar::VentanaDe(objetoUso);
    if (!c || !c->GetDatos().poligono) return Abortar();
    const DatosVentana& d = c->GetDatos();
    const float aterrizaje[3] = {d.aterrizaje.x, d.aterrizaje.y, d.aterrizaje.z};
    // The jump heads straight for the landing, whatever the window's own angle, because the flight
    // advances along the owner's heading.
    pasoMov.angulo = RumboDe(aterrizaje[0] - d.pos[0], aterrizaje[1] - d.pos[1]);
    // The body starts 20 below the window's position; the flight only lowers it from there.
    pasoMov.pos[0] = d.pos[0], pasoMov.pos[1] = d.pos[1], pasoMov.pos[2] = d.pos[2] - kBajadaInicioSalto;
    pasoMov.poligono = d.poligono;
    ColocaEnVentana(pasoMov.pos, pasoMov.poligono, pasoMov.angulo);
    SetEstado(121);
    PlayAnim(GetIdAnimPeaton(ANP_SALTA_VENTANA_IMPULSO), -1);
    if (dueno->animador) dueno->animador->SetFraccion(0);
    // Called after PlayAnim, so the speed is worked out with the same framesAnim that
    // PasoEstado121 then flies against.
    VelocidadSaltoVentana(d.pos, aterrizaje);
    velVertical = -2.0f;
}

// Flies the run-up jump until its end, then tests the floor at the landing. If the body is still
// more than 3 above it, the jump turns into a fall that keeps its speed.
void MotorPeaton::PasoEstado121() {
    if (!dueno) return;
    ComporVentana* c = andar::VentanaDe(objetoUso);
    if (!c) return Abortar();
    if (!VueloSaltoVentana(true, c->GetDatos().aterrizaje)) return;
    PruebaAterrizajeVentana(kAterrizaSalto);
}
