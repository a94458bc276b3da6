// The balloon's motor: turning on the spot, placing the balloon, and the low-over-marked-floor
// mark for its animator.
#include "Juego/Motores/MotorGlobo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {
constexpr uint32_t kMovidoGlobo = 0x4000;
constexpr uint32_t kVetadosGlobo = 0x40000000u | 0x20000000u;
constexpr uint32_t kMarcaSueloGlobo = 0x8000u | 0x20000u;
constexpr float kAlturaMarcaGlobo = 200.0f;

// The signed remaining turn from a to b.
int32_t GiroRestanteGlobo(uint32_t a, uint32_t b) { return int32_t(b - a); }
} // namespace

// A null polygon counts as unfit floor, so TestPasoMapa can pass a step's polygon straight in
// without checking it first.
bool MotorGlobo::FiltroSuelo(const PoligonoSuelo* p) {
    return p && (p->flags & PoligonoSuelo::kTransitable) && !(p->flags & kVetadosGlobo);
}

// A nonzero result from the base Init means failure: the motor is released and 1 is returned. On
// success the motor starts idle with kActivo clear, so Tick computes no turn until GirarA sets the
// state to GIRANDO.
int MotorGlobo::Init(NodoMsb* nodo, Bicho* b) {
    if (Motor::Init(nodo, b)) {
        Release();
        return 1;
    }
    // A null node is accepted, in which case the default passed with the key is used.
    auto lee = [nodo](const char* clave, float defecto) { return nodo ? nodo->GetFloatTag(clave, defecto) : defecto; };
    estadoGuardado = 0;
    paso = PasoMotor{};
    pasoAnterior = PasoMotor{};
    velAngularMax = GradosAAnguloMotor(lee("VELANGULARMAX", 45.0f));
    acelAngular = GradosAAnguloMotor(lee("ACELANGULAR", 5.0f));
    SetVelocidadGiro(GradosAAnguloMotor(45.0));
    giroActual = 0;
    rumboObjetivo = 0;
    if (dueno) dueno->tipoMotor = 1;
    estadoGlobo = INACTIVO;
    flags &= ~kActivo;
    tipoMotor = 13;
    filtroPoligono = FiltroSuelo;
    return 0;
}

// Keeps estadoGlobo, the kActivo flag and the order result in step. INACTIVO and DESACTIVADO leave
// estado alone, because Stop, Parar and Desactivar each set their own result afterwards.
void MotorGlobo::SetEstadoGlobo(int32_t nuevo) {
    estadoGlobo = nuevo;
    switch (nuevo) {
        case INACTIVO:
        case DESACTIVADO: flags &= ~kActivo; break;
        case GIRANDO: flags |= kActivo; break;
        case LLEGADO:
            estado = ESTADO_HECHO;
            flags &= ~kActivo;
            break;
        case FALLIDO:
            estado = ESTADO_FALLIDO;
            flags &= ~kActivo;
            break;
        default: break;
    }
}

void MotorGlobo::GirarA(uint32_t angulo) {
    if ((flags & kDesactivado) || !dueno) return;
    // A heading less than one degree away counts as reached at once, and the owner's angle is left
    // as it is instead of being snapped to the wanted one.
    if (DifAngulo(angulo, dueno->angulo) > kUnGrado - 1) {
        rumboObjetivo = angulo;
        SetEstadoGlobo(GIRANDO);
        estado = ESTADO_EN_CURSO;
    } else {
        dueno->tipoMotor = 1;
        SetEstadoGlobo(LLEGADO);
    }
}

bool MotorGlobo::SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int) {
    if ((flags & kDesactivado) || !dueno || !punto) return false;
    paso.angulo = angulo;
    std::memcpy(paso.pos, punto, sizeof paso.pos);
    paso.poligono = pol;
    // The check covers the floor alone; other bodies are not tested here. A refused place leaves
    // the owner where it was, though paso already holds the refused position.
    if (comprueba && !TestPasoMapa(&paso)) {
        SetEstadoGlobo(FALLIDO);
        return false;
    }
    SetEstadoGlobo(LLEGADO);
    const float p[3] = {punto[0], punto[1], punto[2]};
    dueno->SetPosicionPoligono(p, pol, angulo);
    return true;
}

bool MotorGlobo::SetDestinoB(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba) {
    return SetDestino(pol, punto, angulo, comprueba, 0);
}

void MotorGlobo::Stop() {
    SetEstadoGlobo(INACTIVO);
    estado = ESTADO_HECHO;
}

void MotorGlobo::Parar() {
    SetEstadoGlobo(INACTIVO);
    estado = ESTADO_INACTIVO;
}

void MotorGlobo::Desactivar() {
    SetEstadoGlobo(DESACTIVADO);
    estado = ESTADO_HECHO;
    flags |= kDesactivado;
}

void MotorGlobo::Pausar() {
    // Pausing twice must do nothing: a second pass would store PAUSADO in estadoGuardado, and
    // Reanudar could then not bring the turn back.
    if ((flags & kDesactivado) || estadoGlobo == PAUSADO) return;
    estadoGuardado = estadoGlobo;
    // Written directly instead of through SetEstadoGlobo, so kActivo and estado survive the pause.
    // Tick keeps running, but CalculaGiro yields no turn and nothing is applied.
    estadoGlobo = PAUSADO;
}

void MotorGlobo::Reanudar() {
    if (estadoGlobo == PAUSADO) estadoGlobo = estadoGuardado;
}

void MotorGlobo::GetRumboObjetivo(uint32_t* salida) {
    if (salida) *salida = rumboObjetivo;
}

void MotorGlobo::GetAnguloA(uint32_t* salida) {
    if (salida) *salida = giroActual;
}

void MotorGlobo::GetAnguloB(uint32_t* salida) {
    if (salida) *salida = giroDeseado;
}

bool MotorGlobo::TestPasoMapa(PasoMotor* p) { return p && FiltroSuelo(p->poligono); }

bool MotorGlobo::TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) {
    // Without both volumes and both polygons there is nothing to compare, and the answer is no
    // collision. Bodies in different sectors do not collide either, even when their volumes would
    // overlap.
    if (!p || !e || !pos || !dueno || !dueno->volumen || !e->volumen || !p->poligono || !e->poligono) return false;
    if (p->poligono->GetSector() != e->poligono->GetSector()) return false;
    return VolColision::Intersecta(dueno->volumen, p->pos, p->angulo, e->volumen, pos, angulo);
}

bool MotorGlobo::TestColisionCon(PasoMotor* p, Bicho* e) { return e && TestColisionBicho(p, e, e->pos, e->angulo); }

bool MotorGlobo::TestChoqueBichos(PasoMotor* p) {
    if (!p || !dueno || !g_Mundo) return false;
    ListaEnlazada<Bicho*>& cuerpos = g_Mundo->categorias[3].miembros;
    for (NodoLista* n = cuerpos.GetPrimerNodo(); n; n = cuerpos.GetSiguiente(n)) {
        Bicho* e = ListaEnlazada<Bicho*>::GetElemento(n);
        // The owner is skipped, since it would hit itself, and so are bodies without a motor or
        // with motor kind 0. The first hit ends the search.
        if (e != dueno && e->motor && e->motor->tipoMotor != 0 && TestColisionCon(p, e)) return true;
    }
    return false;
}

bool MotorGlobo::GetMarcaAnimador() {
    if (!dueno || !dueno->poligono || !(dueno->poligono->flags & kMarcaSueloGlobo)) return false;
    // The limit is exclusive: over floor at height 50, a balloon at 249 gets the mark and one at
    // 250 does not.
    return dueno->pos[2] - dueno->poligono->GetAlturaEn(dueno->pos[0], dueno->pos[1]) < kAlturaMarcaGlobo;
}

// Commits the heading and turning speed but not the position, which this motor leaves to whoever
// moves the balloon.
void MotorGlobo::AplicaGiro(PasoMotor* p) {
    if (!p || !dueno) return;
    giroActual = p->velocidadGiro;
    dueno->angulo = p->angulo;
    dueno->flagsEstado |= kMovidoGlobo;
}

void MotorGlobo::Resincroniza() {
    if (!cargado || !dueno) return;
    paso.poligono = dueno->poligono;
    paso.angulo = dueno->angulo;
    paso.velocidadGiro = 0;
    giroActual = 0;
    pasoAnterior = paso;
}

void MotorGlobo::CalculaGiro() {
    paso.poligono = dueno->poligono;
    std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
    paso.angulo = dueno->angulo;
    paso.velocidadGiro = 0;
    if (estadoGlobo != GIRANDO) return;
    // The speed moves by acelAngular a tick and takes the wanted value once within ten degrees of
    // it. With the tag defaults, a 12 degree turn from rest covers 5 degrees on the first tick; on
    // the second the speed would be 10, more than the 7 left, so the step lands exactly on the
    // goal.
    uint32_t v = giroDeseado;
    if (DifAngulo(giroDeseado, giroActual) > kDiezGrados)
        v = int32_t(giroDeseado - giroActual) > 0 ? giroActual + acelAngular : giroActual - acelAngular;
    // The sign of the wrapped difference picks the shorter way round: from 350 to 10 degrees it is
    // +20, not -340. The speed itself is used as a magnitude.
    const int32_t resto = GiroRestanteGlobo(dueno->angulo, rumboObjetivo);
    const uint32_t falta = DifAngulo(dueno->angulo, rumboObjetivo);
    if (v < falta) {
        paso.angulo = resto > 0 ? dueno->angulo + v : dueno->angulo - v;
        paso.velocidadGiro = v;
    } else {
        paso.angulo = rumboObjetivo;
    }
}

void MotorGlobo::Tick() {
    if ((flags & kActivo) && dueno) {
        if (dueno->dentroDe) {
            // Carried by another body: it does not turn.
            flags &= ~kActivo;
        } else {
            // Saved before CalculaGiro overwrites paso.
            pasoAnterior = paso;
            CalculaGiro();
            if (!TestPasoMapa(&paso) || TestChoqueBichos(&paso)) {
                if (estadoGlobo == GIRANDO) SetEstadoGlobo(FALLIDO);
            } else if (estadoGlobo == GIRANDO) {
                // Arrival is declared before the step is applied, so the last piece of the turn
                // still reaches the owner.
                if (DifAngulo(rumboObjetivo, paso.angulo) < kUnGrado) SetEstadoGlobo(LLEGADO);
                AplicaGiro(&paso);
            }
        }
    }
    Motor::Tick();
}

int MotorGlobo::Serializa(int grabar, StreamGrabacion* s) {
    if (Motor::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    s->SerializaInt32(grabar, estadoGlobo);
    s->SerializaInt32(grabar, estadoGuardado);
    // A state no rule reaches is a damaged save.
    auto valido = [](int32_t e) { return e >= INACTIVO && e <= FALLIDO && e != 3; };
    // The state range is checked only when loading. The calls run in stream order, so reordering
    // them changes the save layout.
    if (s->HayError() || (!grabar && (!valido(estadoGlobo) || !valido(estadoGuardado))) || paso.Serializa(grabar, s) ||
        pasoAnterior.Serializa(grabar, s)) {
        Release();
        return 1;
    }
    for (uint32_t* a : {&rumboObjetivo, &velAngularMax, &giroDeseado, &giroActual, &acelAngular})
        s->SerializaUint32(grabar, *a);
    if (s->HayError()) {
        Release();
        return 1;
    }
    // The filter is a function pointer and is not stored in the stream, so it is set again here.
    filtroPoligono = FiltroSuelo;
    return 0;
}
