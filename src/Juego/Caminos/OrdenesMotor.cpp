// The follower's motor orders: a pedestrian's own move orders, the destination setting of the
// other motors.
#include "Juego/Caminos/OrdenesMotor.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/NodoCamino.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/PasoMotor.h"
#include "Juego/Motores/SecuenciaMotor.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Partida/EstadoPartida.h"

// Turns the path follower's movement decisions into calls on the motor a Bicho holds. Orders that
// only a pedestrian can carry out look for it with a dynamic_cast and do nothing without one; the
// floor moves, dives and postures also work on other motors through the base interface. The richer
// floor orders end here when their pedestrian, polygon or edge is lacking, so this function also
// does the null checks for them. Nothing is kept between calls: movement state lives in the motor
// and the tick count in the session state.
void MotorIrA(Bicho* b, const float punto[3], PoligonoSuelo* poligono, float velocidad, uint32_t flags, int32_t tipo) {
    if (!b || !b->motor || !punto) return;
    // A pedestrian walks a floor entry itself; passages still go through the destination setting.
    auto* peaton = dynamic_cast<MotorPeaton*>(b->motor);
    // The direct walk needs a pedestrian motor, a plain polygon entry and a known polygon. A
    // pedestrian with a NODO_TRANSFER entry therefore still reaches SetDestino, which gets tipo to
    // tell the passages apart.
    if (peaton && tipo == NODO_POLIGONO && poligono) {
        peaton->IrAExt(punto, poligono, velocidad, nullptr, flags);
        return;
    }
    // SetDestino takes no speed, so velocidad only counts for the pedestrian order above; the
    // heading passed is the one the Bicho has now.
    b->motor->SetDestino(poligono, punto, uint32_t(b->angulo), int(flags), tipo);
}

void MotorIrAExt(Bicho* b, const float punto[3], PoligonoSuelo* poligono, AristaPoligono* arista,
                 const float siguiente[3], float velocidad, uint32_t flags) {
    auto* peaton = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr;
    // A null b or punto is also left to MotorIrA, which returns without an order. The edge and
    // siguiente are dropped on this way.
    if (!peaton || !arista || !poligono || !punto) return MotorIrA(b, punto, poligono, velocidad, flags, NODO_POLIGONO);
    peaton->IrAExtTramo(punto, poligono, arista, velocidad, siguiente, flags);
}

void MotorAvanzarA(Bicho* b, const float punto[3], PoligonoSuelo* poligono, AristaPoligono* arista, float velocidad,
                   uint32_t flags) {
    auto* peaton = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr;
    // Unlike in MotorIrAExt, a null arista does not lead to the fallback: it is passed on, and the
    // advance then ends at the point itself.
    if (!peaton || !poligono || !punto) return MotorIrA(b, punto, poligono, velocidad, flags, NODO_POLIGONO);
    peaton->AvanzarAExt(punto, poligono, arista, velocidad, nullptr, flags);
}

// Other motors that swim under water (the shark's) take the dive as their generic swim orders:
// to a point (point, speed) and through an edge (point, edge, speed).
void MotorBucearA(Bicho* b, const float punto[3], float velocidad) {
    if (!b || !b->motor || !punto) return;
    if (auto* peaton = dynamic_cast<MotorPeaton*>(b->motor)) return peaton->BucearA(punto, velocidad);
    // The arguments travel as untyped words, the address of punto in slot 0 and the packed speed
    // in slot 1, so punto has to stay valid for the whole call.
    ArgsMotor a;
    a.v[0] = reinterpret_cast<intptr_t>(punto);
    a.v[1] = SecuenciaMotor::PalabraFloat(velocidad);
    b->motor->GirarHacia(a);
}

void MotorBucearAExt(Bicho* b, const float punto[3], PoligonoSuelo* poligono, AristaPoligono* arista, float velocidad) {
    if (!b || !b->motor || !punto) return;
    auto* peaton = dynamic_cast<MotorPeaton*>(b->motor);
    // Without a polygon or an edge there is nothing to cross, so a pedestrian and any other motor
    // alike get the plain dive to the point.
    if (!poligono || !arista) return MotorBucearA(b, punto, velocidad);
    if (peaton) return peaton->BucearAExt(punto, poligono, arista, velocidad);
    // The edge takes slot 1 here and moves the speed to slot 2, so this layout must not be mixed
    // up with the one in MotorBucearA.
    ArgsMotor a;
    a.v[0] = reinterpret_cast<intptr_t>(punto);
    a.v[1] = reinterpret_cast<intptr_t>(arista);
    a.v[2] = SecuenciaMotor::PalabraFloat(velocidad);
    b->motor->GirarHaciaExt(a);
}

void MotorCambiaEstadoBicho(Bicho* b, int32_t codigo) {
    if (!b || !b->motor) return;
    // Only 11 picks the crouch; whatever else is passed, not just 1, ends as the standing order.
    if (codigo == 11)
        b->motor->CambiaEstadoBicho11(ArgsMotor{});
    else
        b->motor->CambiaEstadoBicho1(ArgsMotor{});
}

int32_t MotorGetEstadoFisico(const Bicho* b) {
    const auto* peaton = b ? dynamic_cast<const MotorPeaton*>(b->motor) : nullptr;
    return peaton ? peaton->estadoFisico : -1;
}

void MotorNadarAqui(Bicho* b) {
    if (auto* peaton = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr) peaton->NadarAqui();
}

void MotorDeCabezaExt(Bicho* b, const float primero[3], PoligonoSuelo* p1, const float segundo[3], PoligonoSuelo* p2,
                      int32_t tipo) {
    auto* peaton = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr;
    // Both points must be non-null, as the heading is computed from them; p2 is required while p1
    // is passed on as it comes.
    if (!peaton || !p2) return;
    // One heading, taken in the ground plane from the first point toward the second, serves both
    // ends of the manoeuvre: from (1, 1) to (4, 5) RumboDe gets (3, 4).
    const uint32_t rumbo = RumboDe(segundo[0] - primero[0], segundo[1] - primero[1]);
    peaton->DeCabezaExt(primero, p1, rumbo, segundo, rumbo, tipo);
}

void MotorSaltitoA(Bicho* b, AristaPoligono* arista, const float primero[3], const float segundo[3]) {
    if (auto* peaton = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr) peaton->SaltitoA(arista, primero, segundo);
}

void MotorSaltarPrecipicio(Bicho* b, AristaPoligono* arista) {
    if (auto* peaton = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr) peaton->SaltarPrecipicio(arista);
}

void MotorSaltarBarandaDesde(Bicho* b, Bicho* valla, const float desde[3], const float destino[3]) {
    if (auto* peaton = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr)
        peaton->SaltarBarandaDesde(valla, desde, destino);
}

void MotorUsarEscala(Bicho* b, Bicho* escala) {
    if (auto* peaton = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr)
        peaton->UsarEscala(escala, 1, b->GetDistanciaAproxAliado());
}

void MotorSubirEscalaPorValla(Bicho* b, Bicho* escala) {
    if (auto* peaton = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr) peaton->SubirEscalaPorValla(escala, 1);
}

void MotorSubirEscalaDesdeAbajo(Bicho* b, Bicho* acceso) {
    if (auto* peaton = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr)
        peaton->SubirEscalaDesdeAbajo(acceso, b->GetDistanciaAproxAliado());
}

void MotorSubirBajarEscala(Bicho* b, bool subir) {
    auto* peaton = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr;
    if (!peaton) return;
    if (subir)
        peaton->SubirEscala();
    else
        peaton->BajarEscala();
}

void MotorSalirEscala(Bicho* b) {
    if (auto* peaton = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr) peaton->SalirEscala();
}

Bicho* MotorGetEscala(const Bicho* b) { return b && b->motor ? b->motor->GetEscala() : nullptr; }

void MotorUsarTransferPoligono(Bicho* b) {
    if (b && b->motor) b->motor->UsarTransferPoligono(ArgsMotor{});
}

int32_t MotorGetEstado(const Bicho* b) { return b && b->motor ? b->motor->GetEstado() : 0; }
void MotorStop(Bicho* b) {
    if (b && b->motor) b->motor->Stop();
}
void MotorFrenar(Bicho* b) {
    if (b && b->motor) b->motor->Parar();
}
void MotorSetPuedeApartarse(Bicho* b, int32_t puede) {
    if (auto* m = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr) m->puedeApartarse = puede ? 1 : 0;
}
bool MotorIsEstadoInterrumpible(const Bicho* b) {
    // No motor counts as not interruptible, so a caller that asks first does not go on to end a
    // transition.
    return b && b->motor && b->motor->IsEstadoInterrumpible(ArgsMotor{});
}
void MotorTerminaTransicion(Bicho* b) {
    if (auto* m = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr) m->TerminaTransicion();
}

// The session's frame stamp, which the game screen sets before each tick.
int32_t GetContadorTicksCaminos() { return GetEstadoPartida().cuadro; }
// This writes the session's own frame stamp, not a private copy. PathTool::Actualiza skips its
// step while the value equals that of its last one.
void SetContadorTicksCaminos(int32_t ticks) { GetEstadoPartida().cuadro = ticks; }
