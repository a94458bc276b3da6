// The drifting mine: each tick a step along the water toward its target, its speed easing in.
#include "Juego/Motores/MotorMina.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {
// Drifts a mine toward objetivo in small steps. IrAPuntoConVelocidad stores the target and the
// wanted speed and enters DERIVANDO, which raises kActivo; from then on each Tick has CalculaPaso
// fill paso, TestPasoMapa judge it and AplicaPaso copy it to the owner. SetEstadoMina keeps the
// state, the active flag and the speed in agreement. velocidad carries over between ticks, because
// the next speed is eased from its length. SetDestino bypasses the drift and places the owner at
// once.
constexpr uint32_t kMovido = 0x4000;
} // namespace

bool MotorMina::FiltroAgua(const PoligonoSuelo* p) {
    return p && (p->flags & PoligonoSuelo::kTransitable) && p->tipoSuelo >= 2 && p->tipoSuelo <= 4;
}

void MotorMina::LimpiaPropios() {
    estadoMina = reservado = 0;
    std::memset(objetivo, 0, sizeof objetivo);
    std::memset(velocidad, 0, sizeof velocidad);
    rapidez = 0;
    paso = PasoMotor{};
    pasoAnterior = PasoMotor{};
}

int MotorMina::Init(NodoMsb* nodo, Bicho* b) {
    LimpiaPropios();
    if (Motor::Init(nodo, b)) {
        Release();
        return 1;
    }
    // The same pair of limits that IsPoligonoTransitable passes to TestSegmento.
    limiteAltura1 = 1e8f;
    limiteAltura2 = 0.9f;
    estadoMina = INACTIVO;
    tipoMotor = 7;
    filtroPoligono = FiltroAgua;
    return 0;
}

// The three rest states wipe the speed and the step's dx and dy. LLEGADO and FALLIDO also set the
// order status, but INACTIVO and DERIVANDO leave it to the caller, so callers write estado after
// this call.
void MotorMina::SetEstadoMina(int32_t nuevo) {
    estadoMina = nuevo;
    switch (nuevo) {
        case INACTIVO:
        case LLEGADO:
        case FALLIDO:
            rapidez = 0;
            std::memset(velocidad, 0, sizeof velocidad);
            paso.dx = paso.dy = 0;
            flags &= ~kActivo;
            if (nuevo == LLEGADO) estado = ESTADO_HECHO;
            if (nuevo == FALLIDO) estado = ESTADO_FALLIDO;
            break;
        case DESACTIVADO: flags &= ~kActivo; break;
        case DERIVANDO: flags |= kActivo; break;
        default: break;
    }
}

void MotorMina::SetModoVelocidad(float v) {
    // Changes the wanted speed alone; CalculaPaso brings the real one toward it over the following
    // ticks.
    if (!(flags & kDesactivado)) rapidez = v;
}

void MotorMina::IrAPuntoConVelocidad(const float* punto, float v) {
    if ((flags & kDesactivado) || !dueno || !punto) return;
    const float dx = punto[0] - dueno->pos[0], dy = punto[1] - dueno->pos[1], dz = punto[2] - dueno->pos[2];
    // Compares squares, so the limit is 2 units in three dimensions: a point 3 away starts a
    // drift, one exactly 2 away counts as reached. velocidad is not cleared, so a mine redirected
    // while drifting keeps its pace.
    if (dx * dx + dy * dy + dz * dz > 4.0f) {
        std::memcpy(objetivo, punto, sizeof objetivo);
        rapidez = v;
        SetEstadoMina(DERIVANDO);
        estado = ESTADO_EN_CURSO;
    } else {
        SetEstadoMina(LLEGADO);
    }
}

bool MotorMina::SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int) {
    if ((flags & kDesactivado) || !dueno || !punto) return false;
    pasoAnterior = paso;
    paso.angulo = angulo;
    std::memcpy(paso.pos, punto, sizeof paso.pos);
    paso.poligono = pol;
    // Without comprueba the map is not consulted. With it, a null polygon is refused and the owner
    // stays where it was.
    if (comprueba && !TestPasoMapa(&paso)) {
        SetEstadoMina(FALLIDO);
        return false;
    }
    SetEstadoMina(LLEGADO);
    const float p[3] = {punto[0], punto[1], punto[2]};
    dueno->SetPosicionPoligono(p, pol, angulo);
    return true;
}

// Stop and Parar both rest the mine and differ in the status they leave: ESTADO_HECHO here,
// ESTADO_INACTIVO there.
void MotorMina::Stop() {
    if (flags & kDesactivado) return;
    SetEstadoMina(INACTIVO);
    estado = ESTADO_HECHO;
}

void MotorMina::Parar() {
    if (flags & kDesactivado) return;
    SetEstadoMina(INACTIVO);
    estado = ESTADO_INACTIVO;
}

void MotorMina::Desactivar() {
    // A repeated call leaves the status alone. Once the flag is up, the movement orders and both
    // stops return at once.
    if (flags & kDesactivado) return;
    flags |= kDesactivado;
    SetEstadoMina(DESACTIVADO);
    estado = ESTADO_HECHO;
}

float MotorMina::GetVelocidad() { return std::sqrt(velocidad[0] * velocidad[0] + velocidad[1] * velocidad[1]); }

// Writes the owner's position and polygon directly, so it must also raise kMovido and tell the
// animador about a new polygon. The polygons are compared before the assignment, as afterwards
// they would be equal. The owner's angle is not touched.
void MotorMina::AplicaPaso(PasoMotor* p) {
    if (!p || !dueno) return;
    velocidad[0] = p->dx, velocidad[1] = p->dy;
    std::memcpy(dueno->pos, p->pos, sizeof dueno->pos);
    const bool cambia = dueno->poligono != p->poligono;
    dueno->poligono = p->poligono;
    dueno->flagsEstado |= kMovido;
    if (cambia && dueno->animador) dueno->animador->UpdateSector(p->poligono);
}

bool MotorMina::TestPasoMapa(PasoMotor* p) {
    if (!p || !p->poligono) return false;
    // With a volume its whole shape is tested at the step; without one the polygon under the point
    // decides.
    if (dueno && dueno->volumen)
        return VolColision::TestMapa(
            dueno->volumen, p->pos, p->poligono, p->angulo, [](PoligonoSuelo* q) { return FiltroAgua(q); }, 1e8f, 0);
    return FiltroAgua(p->poligono);
}

// Tests the straight line between the centres of the step's polygon and p, not from the mine's
// exact position.
bool MotorMina::IsPoligonoTransitable(PoligonoSuelo* p) {
    if (!FiltroAgua(p) || !paso.poligono || !paso.poligono->GetSector()) return false;
    const float desde[3] = {paso.poligono->cx, paso.poligono->cy, paso.poligono->cz};
    const float hasta[3] = {p->cx, p->cy, p->cz};
    return paso.poligono->GetSector()->TestSegmento(desde, hasta, paso.poligono, 1e8f, 0.9f);
}

bool MotorMina::TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) {
    return v && pol &&
           VolColision::TestMapa(
               v, pos, pol, angulo, [](PoligonoSuelo* q) { return FiltroAgua(q); }, 1e8f, 0);
}

bool MotorMina::TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) {
    if (!p || !e || !dueno || !dueno->volumen || !e->volumen || !p->poligono || !e->poligono) return false;
    if (p->poligono->GetSector() != e->poligono->GetSector()) return false;
    return VolColision::Intersecta(dueno->volumen, p->pos, p->angulo, e->volumen, pos, angulo);
}

bool MotorMina::TestColisionCon(PasoMotor* p, Bicho* e) { return e && TestColisionBicho(p, e, e->pos, e->angulo); }

void MotorMina::Resincroniza() {
    if (!cargado || !dueno) return;
    paso.dx = paso.dy = 0;
    paso.poligono = dueno->poligono;
    std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
    pasoAnterior = paso;
    const PoligonoSuelo* p = dueno->poligono;
    // Uses the ground kinds of FiltroAgua but does not require kTransitable.
    dueno->tipoMotor = p && p->tipoSuelo >= 2 && p->tipoSuelo <= 4 ? 5 : 1;
}

void MotorMina::CalculaPaso() {
    const float actual =
        std::sqrt(velocidad[0] * velocidad[0] + velocidad[1] * velocidad[1] + velocidad[2] * velocidad[2]);
    // A tenth of the wanted speed plus nine tenths of the present one: from rest with rapidez 1
    // the ticks give 0.1, 0.19, 0.271.
    const float v = rapidez * 0.10000002f + actual * 0.9f;
    float d[3] = {objetivo[0] - dueno->pos[0], objetivo[1] - dueno->pos[1], objetivo[2] - dueno->pos[2]};
    const float largo = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The direction is taken afresh from the owner's position each tick. A mine exactly on the
    // target gets zero instead of a division by zero.
    for (int i = 0; i < 3; i++) velocidad[i] = largo > 0 ? d[i] / largo * v : 0;
    paso.velocidad = v;
    paso.dx = velocidad[0], paso.dy = velocidad[1];
    for (int i = 0; i < 3; i++) paso.pos[i] = dueno->pos[i] + velocidad[i];
    Sector* s = dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    if (!s) {
        // A null polygon makes TestPasoMapa refuse the step, and Tick then ends in FALLIDO.
        paso.poligono = nullptr;
        return;
    }
    s->TestLineaVision(dueno->pos, paso.pos, dueno->poligono);
    paso.poligono = s->FindPoligonoDesde2D(dueno->pos[0], dueno->pos[1], paso.pos[0], paso.pos[1], dueno->poligono);
}

void MotorMina::Tick() {
    if (!(flags & kActivo) || !dueno) {
        // Idle: nothing moves, but the per-tick lists do not pile up.
        VaciaListasTick();
        return;
    }
    pasoAnterior = paso;
    CalculaPaso();
    if (!TestPasoMapa(&paso)) {
        SetEstadoMina(FALLIDO);
    } else if (estadoMina == DERIVANDO) {
        const float ox = paso.pos[0] - objetivo[0], oy = paso.pos[1] - objetivo[1], oz = paso.pos[2] - objetivo[2];
        const float mx = paso.pos[0] - dueno->pos[0], my = paso.pos[1] - dueno->pos[1];
        // Arrived when within 2 units, or when the step reaches or passes the target on the plane:
        // going from x 0 to 13 with the target at 10 gives 3 * 13 >= 0. A step with no horizontal
        // movement gives 0 and ends the drift too. dueno->pos must still be the old position here,
        // so AplicaPaso comes later.
        if (ox * ox + oy * oy + oz * oz < 4.0f || ox * mx + oy * my >= 0) SetEstadoMina(LLEGADO);
        if (dueno->poligono)
            dueno->SetPosModeloAux(dueno->pos[0], dueno->pos[1],
                                   dueno->poligono->GetAlturaEn(dueno->pos[0], dueno->pos[1]));
        // The arriving step is applied as well. LLEGADO has already zeroed dx and dy, so velocidad
        // stays at rest.
        AplicaPaso(&paso);
    }
    Motor::Tick();
}

int MotorMina::Serializa(int grabar, StreamGrabacion* s) {
    if (Motor::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    // Runs on loading alone, since saving needs the live values.
    if (!grabar) LimpiaPropios();
    s->SerializaInt32(grabar, estadoMina);
    s->SerializaInt32(grabar, reservado);
    for (float& v : objetivo) s->SerializaFloat(grabar, v);
    for (float& v : velocidad) s->SerializaFloat(grabar, v);
    s->SerializaFloat(grabar, rapidez);
    if (s->HayError() || paso.Serializa(grabar, s) || pasoAnterior.Serializa(grabar, s)) {
        Release();
        return 1;
    }
    return 0;
}
