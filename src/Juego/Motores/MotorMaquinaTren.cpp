// The train's motor: placements checked against the map, the displacement they make, and the
// heavier bodies that stop a train.
#include "Juego/Motores/MotorMaquinaTren.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

// Moves a train body by placement alone, with no steps of its own. SetDestinoB builds a candidate
// step, tests it with TestPasoMapa and TestChoqueBichos when asked, then records the displacement
// and moves the owner. paso holds the latest accepted step and pasoAnterior the one before it.
// Init must have succeeded first, since placements need an owner.
bool MotorMaquinaTren::FiltroSuelo(const PoligonoSuelo* p) { return p && (p->flags & PoligonoSuelo::kTransitable); }

void MotorMaquinaTren::LimpiaPropios() {
    estadoTren = INACTIVO;
    reservado = 0;
    desplazamiento[0] = desplazamiento[1] = 0.0f;
    paso = PasoMotor{};
    pasoAnterior = PasoMotor{};
}

void MotorMaquinaTren::SetEstadoTren(int32_t nuevo) {
    estadoTren = nuevo;
    if (nuevo == FALLIDO) estado = ESTADO_FALLIDO;
    // Whatever the new state, kActivo goes down.
    flags &= ~kActivo;
}

int MotorMaquinaTren::Init(NodoMsb* nodo, Bicho* b) {
    Release();
    LimpiaPropios();
    if (Motor::Init(nodo, b)) {
        Release();
        return 1;
    }
    dueno->tipoMotor = 1;
    tipoMotor = 12;
    filtroPoligono = FiltroSuelo;
    return 0;
}

bool MotorMaquinaTren::SetDestinoB(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba) {
    if (estadoTren == DESACTIVADO || (flags & kDesactivado) || !dueno || !punto) return false;
    // The candidate starts as a copy of paso, so fields not set below, such as velocidadGiro,
    // carry over.
    PasoMotor nuevo = paso;
    std::memcpy(nuevo.pos, punto, sizeof nuevo.pos);
    nuevo.poligono = pol;
    nuevo.angulo = angulo;
    // A checked placement needs walkable floor and no heavier body in the way.
    if (comprueba && (!TestPasoMapa(&nuevo) || TestChoqueBichos(&nuevo))) {
        // FALLIDO does not block the next placement; the guard above looks at DESACTIVADO and
        // kDesactivado.
        SetEstadoTren(FALLIDO);
        return false;
    }
    // Measured before paso is replaced: from (10, 4) to (13, 8) gives (3, 4), which
    // GetVelocidadMax reports as 5.
    desplazamiento[0] = punto[0] - paso.pos[0];
    desplazamiento[1] = punto[1] - paso.pos[1];
    pasoAnterior = paso;
    paso = nuevo;
    const float p[3] = {punto[0], punto[1], punto[2]};
    dueno->SetPosicionPoligono(p, pol, angulo);
    return true;
}

bool MotorMaquinaTren::TestPasoMapa(PasoMotor* p) { return p && FiltroSuelo(p->poligono); }

bool MotorMaquinaTren::TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) {
    if (!p || !e || !pos || !dueno || !e->volumen || !e->poligono || !dueno->poligono) return false;
    // With an owner of class 3, a body of class 2 can stop it, while classes 3 and 4 are ignored.
    if (e->poligono->GetSector() != dueno->poligono->GetSector() || e->tipoColision >= dueno->tipoColision)
        return false;
    const float radio = dueno->volumen ? dueno->volumen->GetRadio() : 0.0f;
    if (!VolColision::IntersectaCirculo(p->pos, radio, e->volumen, pos, angulo)) return false;
    const float alto = dueno->volumen ? dueno->volumen->GetAltura() : 0.0f;
    // The height ranges touch inclusively: an owner at 10 is hit by a body at 6 that is 4 tall,
    // but not by one at 5.
    return pos[2] + e->volumen->GetAltura() >= p->pos[2] && pos[2] <= p->pos[2] + alto;
}

bool MotorMaquinaTren::TestColisionCon(PasoMotor* p, Bicho* e) {
    return e && TestColisionBicho(p, e, e->pos, e->angulo);
}

void MotorMaquinaTren::Resincroniza() {
    if (!cargado || !dueno) return;
    // An owner standing on the step (a loaded game's) keeps the saved steps and state.
    if (paso.angulo == dueno->angulo && paso.poligono == dueno->poligono &&
        std::memcmp(paso.pos, dueno->pos, sizeof paso.pos) == 0)
        return;
    // The owner was moved by other means, so both steps are rebuilt from where it stands.
    std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
    paso.poligono = dueno->poligono;
    paso.angulo = dueno->angulo;
    paso.velocidadGiro = 0;
    SetEstadoTren(INACTIVO);
    pasoAnterior = paso;
}

// The length of the last accepted displacement, so a distance per placement and not an upper
// limit.
float MotorMaquinaTren::GetVelocidadMax() {
    return std::sqrt(desplazamiento[0] * desplazamiento[0] + desplazamiento[1] * desplazamiento[1]);
}

int MotorMaquinaTren::Serializa(int grabar, StreamGrabacion* s) {
    if (Motor::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    // Clears on loading alone; on saving it would wipe the values about to be written.
    if (!grabar) LimpiaPropios();
    s->SerializaInt32(grabar, estadoTren);
    s->SerializaInt32(grabar, reservado);
    s->SerializaFloat(grabar, desplazamiento[0]);
    s->SerializaFloat(grabar, desplazamiento[1]);
    // A state no rule reaches, or a displacement that is no number, is a damaged save.
    const bool valido = estadoTren >= INACTIVO && estadoTren <= FALLIDO && std::isfinite(desplazamiento[0]) &&
                        std::isfinite(desplazamiento[1]);
    // The checks run left to right, so a bad state or a stream error ends the load before the
    // steps are read.
    if (s->HayError() || (!grabar && !valido) || paso.Serializa(grabar, s) || pasoAnterior.Serializa(grabar, s) ||
        s->HayError()) {
        Release();
        return 1;
    }
    // The filter is a function pointer and not among the fields written here, so it is set again.
    filtroPoligono = FiltroSuelo;
    return 0;
}
