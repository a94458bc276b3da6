// Edge moves: standing at a floor edge facing it, going over to its far side and back, and
// leaving it on foot.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"

#include <cmath>

namespace {

// Runs the moves a pedestrian makes at a polygon edge. AccionArista places the owner just inside
// the edge and turns it to face outward in state 23, or goes straight to 24 if it already does.
// From 24, AristaCruzar starts state 27, which ends in 25 on the far side; from 25, AristaVolver
// starts 26, which ends in 24 again. Both crossings spread their distance and a half turn over
// framesAnim, counted down by PasoGiroContado, and AristaSalir leaves the edge.
constexpr float kSeparacionArista = 0.1f;
constexpr double kPiArista = 3.14159265358979323846;
constexpr double kRadianesArista = 2 * kPiArista / 4294967296.0;
constexpr uint32_t kMediaVueltaArista = 0x80000000u;

// Half a turn spread over the animation's frames, turned the other way when asked.
uint32_t GiroAristaPorFrame(int32_t frames, bool negativo) {
    // With 30 frames each tick turns 6 degrees; a count of zero or less is treated as one frame,
    // which avoids dividing by zero.
    const uint32_t g = kMediaVueltaArista / uint32_t(frames > 0 ? frames : 1);
    return negativo ? 0u - g : g;
}

} // namespace

intptr_t MotorPeaton::AccionArista(const ArgsMotor& a) {
    AccionArista(reinterpret_cast<AristaPoligono*>(a.v[0]), uint8_t(a.v[1] != 0), int32_t(a.v[2]), int32_t(a.v[3]),
                 int32_t(a.v[4]), int32_t(a.v[5]));
    return estado;
}

void MotorPeaton::AccionArista(AristaPoligono* e, uint8_t lado, int32_t ida, int32_t vuelta, int32_t salida,
                               int32_t entrada) {
    if (desactivado) return;
    abortoPendiente = 0;
    // Needs an edge with a twin, a polygon and a first vertex, and an owner whose motor is in
    // activity 0; otherwise the order aborts before anything is moved.
    if (!dueno || !e || !e->gemela || !e->poligono || !e->v0 || actividad != 0) return Abortar();
    animIda = ida, animVuelta = vuelta, animSalida = salida, animEntrada = entrada;
    ladoArista = lado;
    aristaAccion = e;
    Vertice2D pie;
    e->PuntoMasCercano(Vertice2D{dueno->pos[0], dueno->pos[1]}, pie);
    const float base[2] = {pie.x, pie.y};
    float en[2];
    // Stands the owner 0.1 inside the edge's own polygon, starting from the edge point nearest to
    // it.
    AristaPoligono::PuntoInterior(e, base, kSeparacionArista, en);
    const float pos[3] = {en[0], en[1], e->poligono->GetAlturaEn(en[0], en[1])};
    SetPosicionBicho(pos, e->poligono);
    // Facing the edge: its outward normal.
    const uint32_t rumbo = RumboDe(e->dy, -e->dx);
    pasoMov = PasoMotor{};
    pasoMov.pos[0] = pos[0], pasoMov.pos[1] = pos[1], pasoMov.pos[2] = pos[2];
    pasoMov.poligono = e->poligono;
    pasoMov.angulo = dueno->angulo;
    if (DifAngulo(rumbo, dueno->angulo) > kUnGrado) {
        anguloDestino = rumbo;
        velAngular = velAngularMax;
        SetEstado(23);
        PlayGiro(rumbo);
    } else {
        SetEstado(24);
        PlayAnim(animEntrada, -1);
        FijaEstadoFisico(28);
    }
    // Remembered as the way back: AristaVolver aims at this point and PasoEstado26 puts the owner
    // exactly on it.
    for (int i = 0; i < 3; i++) puntoArista[i] = pos[i];
    estado = ESTADO_EN_CURSO;
}

intptr_t MotorPeaton::AristaCruzar(const ArgsMotor&) {
    // Crossing is accepted only while standing in state 24, so a call during the turn or another
    // crossing changes nothing.
    if (!dueno || actividad != 2 || estadoPeaton != 24) return actividad;
    SetEstado(27);
    PlayAnim(animIda, -1);
    // The far side's named point: a heading offset in degrees and a distance.
    float rel[3] = {};
    dueno->GetPuntoAnimacion(animSalida, rel);
    const double a = double(dueno->angulo) * kRadianesArista + double(rel[0]) * (kPiArista / 180.0);
    const double n = double(framesAnim > 0 ? framesAnim : 1);
    // The distance is shared out per frame: 60 units over 30 frames give 2 a tick along the offset
    // heading.
    desplazamientoSalto[0] = float(double(rel[1]) * std::cos(a) / n);
    desplazamientoSalto[1] = float(double(rel[1]) * std::sin(a) / n);
    giroPorTick = GiroAristaPorFrame(framesAnim, !ladoArista);
    estado = ESTADO_EN_CURSO;
    return estado;
}

intptr_t MotorPeaton::AristaVolver(const ArgsMotor&) {
    if (!dueno || actividad != 2 || estadoPeaton != 25) return actividad;
    SetEstado(26);
    PlayAnim(animVuelta, -1);
    const float n = float(framesAnim > 0 ? framesAnim : 1);
    // Aims from wherever the owner now stands, so the return does not depend on how far the
    // crossing really got.
    desplazamientoSalto[0] = (puntoArista[0] - dueno->pos[0]) / n;
    desplazamientoSalto[1] = (puntoArista[1] - dueno->pos[1]) / n;
    // The side flag is used the other way round from AristaCruzar, so the return turns back in the
    // opposite direction.
    giroPorTick = GiroAristaPorFrame(framesAnim, ladoArista);
    estado = ESTADO_EN_CURSO;
    return estado;
}

intptr_t MotorPeaton::AristaSalir(const ArgsMotor&) {
    if (desactivado) return estado;
    abortoPendiente = 0;
    // Outside activity 2 there is no edge to leave, and the call aborts the motor.
    if (actividad != 2) {
        Abortar();
        return estado;
    }
    SetEstadoReposo();
    actividad = 0;
    FijaEstadoFisico(1);
    PlayAvancePostura();
    estado = ESTADO_HECHO;
    return estado;
}

void MotorPeaton::PasoGiroEstado24() {
    if (!dueno) return;
    CalculaGiro();
    // Judged on the angle about to be applied, so the turn and the change to state 24 happen in
    // the same tick.
    const bool encarado = DifAngulo(pasoMov.angulo, anguloDestino) <= kUnGrado;
    AplicaAnguloDestino();
    if (!encarado) return;
    StopGiro();
    SetEstado(24);
    PlayAnim(animEntrada, 0);
    FijaEstadoFisico(28);
    estado = ESTADO_HECHO;
}

bool MotorPeaton::PasoGiroContado() {
    // Tests before decrementing: a count of 30 gives 29 ticks of movement, and the thirtieth
    // returns false to let the caller finish the state.
    if (framesAnim-- <= 1) return false;
    // A refused step does not move but the count goes on.
    PasoSaltoSuelo();
    // Adds to the owner's present heading, so the turn of a refused tick is not made up later.
    pasoMov.angulo = dueno->angulo + giroPorTick;
    if (PasoValido(pasoMov) && !HayObstaculoEn(pasoMov)) AplicaPosicionYAngulo();
    return true;
}

void MotorPeaton::PasoEstado26() {
    if (!dueno) return;
    if (PasoGiroContado()) return;
    SetEstado(24);
    PlayAnim(animEntrada, 0);
    FijaEstadoFisico(28);
    PoligonoSuelo* p = aristaAccion ? aristaAccion->poligono : dueno->poligono;
    // The counted steps stop one short of the frame count and some may be refused, so the owner is
    // set on the remembered point to close the gap.
    SetPosicionBicho(puntoArista, p);
    estado = ESTADO_HECHO;
}

void MotorPeaton::PasoCuentaEstado25() {
    if (!dueno) return;
    if (PasoGiroContado()) return;
    SetEstado(25);
    PlayAnim(animSalida, 0);
    estado = ESTADO_HECHO;
}
