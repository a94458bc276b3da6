// The motor operations the path follower and the path tool need: a floor entry becomes the
// pedestrian's own move order (Motor::SetDestino for other motors and for passages), the outcome
// Motor::GetEstado, a stop Motor::Stop and a brake Motor::Parar; the pedestrian motor answers
// whether it may be interrupted, keeps whether it may step aside and ends its transitions.
#pragma once

#include <cstdint>

class AristaPoligono;
class Bicho;
class PoligonoSuelo;

// Move flags of the follower's orders.
enum : uint32_t { MOV_CORRER = 0x1, MOV_SIN_TRANSICIONES = 0x2, MOV_GIRO_PRIMERO = 0x4 };

// Walk (run with MOV_CORRER) to the point; kind names the order for the motor.
void MotorIrA(Bicho* b, const float punto[3], PoligonoSuelo* poligono, float velocidad, uint32_t flags, int32_t tipo);
// Walk along a leg entry that ends across the edge arista into the polygon; siguiente is the point
// after it (the bend side). Without a pedestrian motor or an edge, as MotorIrA.
void MotorIrAExt(Bicho* b, const float punto[3], PoligonoSuelo* poligono, AristaPoligono* arista,
                 const float siguiente[3], float velocidad, uint32_t flags);
// The straight advance round the obstacles standing in the owner's polygon, to the point or along
// a leg entry ending across the edge (may be null). Without a pedestrian motor, as MotorIrA.
void MotorAvanzarA(Bicho* b, const float punto[3], PoligonoSuelo* poligono, AristaPoligono* arista, float velocidad,
                   uint32_t flags);
// Under water toward the point (3D). Without a pedestrian motor nothing.
void MotorBucearA(Bicho* b, const float punto[3], float velocidad);
// Under water along a leg entry into the polygon across the edge; without an edge, MotorBucearA.
void MotorBucearAExt(Bicho* b, const float punto[3], PoligonoSuelo* poligono, AristaPoligono* arista, float velocidad);
// Posture orders: stand (physical state 1) or crouch (11); the physical state, -1 without a
// pedestrian motor.
void MotorCambiaEstadoBicho(Bicho* b, int32_t codigo);
int32_t MotorGetEstadoFisico(const Bicho* b);
// Start swimming where the owner is; headfirst (tipo 1) or stepping (0) into the water from the
// first point toward the second, each with its floor polygon. Without a pedestrian motor nothing.
void MotorNadarAqui(Bicho* b);
void MotorDeCabezaExt(Bicho* b, const float primero[3], PoligonoSuelo* p1, const float segundo[3], PoligonoSuelo* p2,
                      int32_t tipo);
// A hop over the edge from the first manoeuvre point to the second; a jump down the cliff edge.
void MotorSaltitoA(Bicho* b, AristaPoligono* arista, const float primero[3], const float segundo[3]);
void MotorSaltarPrecipicio(Bicho* b, AristaPoligono* arista);
// Vaults the fence entity from the start point to the landing point.
void MotorSaltarBarandaDesde(Bicho* b, Bicho* valla, const float desde[3], const float destino[3]);
// Ladders: take one (the allied approach distance), mount one from its foot access, climb or
// descend the ladder held, leave it; the ladder held or null.
void MotorUsarEscala(Bicho* b, Bicho* escala);
// From the water a ladder is mounted as over a fence.
void MotorSubirEscalaPorValla(Bicho* b, Bicho* escala);
void MotorSubirEscalaDesdeAbajo(Bicho* b, Bicho* acceso);
void MotorSubirBajarEscala(Bicho* b, bool subir);
void MotorSalirEscala(Bicho* b);
Bicho* MotorGetEscala(const Bicho* b);
// Through the owner's polygon's automatic transfer.
void MotorUsarTransferPoligono(Bicho* b);
// 0 idle, 1 running, 2 done, 3 failed; 0 without motor.
int32_t MotorGetEstado(const Bicho* b);
void MotorStop(Bicho* b);
void MotorFrenar(Bicho* b);
void MotorSetPuedeApartarse(Bicho* b, int32_t puede);
bool MotorIsEstadoInterrumpible(const Bicho* b);
void MotorTerminaTransicion(Bicho* b);

// The mission tick (the session's frame stamp), against which a path tool runs at most once per
// tick.
int32_t GetContadorTicksCaminos();
void SetContadorTicksCaminos(int32_t ticks);
