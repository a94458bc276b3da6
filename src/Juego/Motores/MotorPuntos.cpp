// The point-network motor: reading the point list, go-to orders, the step between points with its
// slow-down near the start and the target, scenario changes and the saved form.
#include "Juego/Motores/MotorPuntos.h"

#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Carries an owner along a numbered list of points, each with its own place, scenario, look and
// visibility. Accion104 takes a point number and sets the motor moving; each Tick then has
// CalculaPaso aim at the neighbouring point, and TomaPaso applies the step or ends the trip at the
// goal. posicion holds the number of the last point reached and advances inside CalculaPaso,
// before the step is tested. Pushes gather in sumaEmpuje between ticks and are dropped at the end
// of each one. Init fills the list from a node, Serializa from a stream.
constexpr float kSinLimitePuntos = 1e8f;
// The slow-down near a stop: this times the height left, plus the floor below.
constexpr float kPendienteFrenado = 0.0096993213f;
// Keeps the lift creeping when the height left is zero, as at the very start of a trip, where the
// factor would otherwise be 0 and it could not leave.
constexpr float kMinimoFrenado = 0.03f;
// The slope fits this height: at 100 units the factor is 0.97 + 0.03, almost exactly 1, so
// entering or leaving the slow zone causes no jump in speed.
constexpr float kAlturaFrenado = 100.0f;
// Compared with differences between whole point numbers, so it accepts 0 and 1 and refuses 2.
constexpr float kCercaniaPunto = 1.999f;
// Upper limit for a stored count, tested before memory is set aside for it.
constexpr int32_t kMaxPuntosSimples = 4096;

bool AceptaTodoPuntos(const PoligonoSuelo*) { return true; }

Sector* SectorDeEscenario(int32_t escenario) {
    // A negative index must stop here, since the cast would turn it into a huge unsigned one.
    return g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
}

// The floor at the point in its scenario: by height, else the polygon above.
PoligonoSuelo* SueloEnPunto(const PuntoMotorPuntos& p, bool encima) {
    Sector* s = SectorDeEscenario(p.escenario);
    if (!s) return nullptr;
    PoligonoSuelo* pol = s->FindPoligonoZ(p.pos[0], p.pos[1], p.pos[2]);
    if (!pol && encima) pol = s->FindPoligonoEncima(p.pos[0], p.pos[1], p.pos[2]);
    return pol;
}

// Returns a negative index for an unknown name, which the callers treat as a failed read. A
// missing tag is looked up as "Unknown" and normally ends the same way.
int32_t EscenarioDeNodo(const NodoMsb* n, const char* que) {
    char nombre[32];
    n->GetNombreTag("ESC", nombre, "Unknown");
    const int32_t e = g_Mundo ? g_Mundo->FindIndiceEscenario(nombre) : -1;
    if (e < 0) std::fprintf(stderr, "MotorPuntos: %s names an unknown scenario \"%s\"\n", que, nombre);
    return e;
}

// The 81 bytes of a point as they lie.
int SerializaPuntoMotor(int grabar, PuntoMotorPuntos& p, StreamGrabacion* s) {
    // The sizes add up as 12 + 4 + 4 + 1 + 1 + 2 + 12 + 4 + 32 + 4 + 4 + 1 = 81, so a changed
    // field changes the layout of stored points.
    for (float& f : p.pos) s->SerializaFloat(grabar, f);
    s->SerializaUint32(grabar, p.angulo);
    s->SerializaInt32(grabar, p.escenario);
    s->SerializaUint8(grabar, p.cambiaEscenario);
    s->SerializaUint8(grabar, p.esDePaso);
    uint8_t relleno[2] = {};
    s->Serializa(grabar, relleno, sizeof relleno);
    for (float& f : p.acceso) s->SerializaFloat(grabar, f);
    s->SerializaUint32(grabar, p.anguloAcceso);
    if (grabar) {
        // Copied through a zeroed buffer, so the bytes after the end of the name are zeros and not
        // leftovers.
        char nombre[32] = {};
        std::strncpy(nombre, p.conjunto, sizeof nombre - 1);
        s->Serializa(grabar, nombre, sizeof nombre);
    } else {
        s->Serializa(grabar, p.conjunto, sizeof p.conjunto);
        // The stored bytes may lack a terminator, and later code reads this as a string.
        p.conjunto[sizeof p.conjunto - 1] = 0;
    }
    s->SerializaInt32(grabar, p.zBias);
    s->SerializaFloat(grabar, p.factorVolumen);
    s->SerializaUint8(grabar, p.visible);
    return s->HayError() ? 1 : 0;
}

} // namespace

// Gives the defaults that Init also uses for missing tags, and empties both lists. Serializa calls
// it before loading.
void MotorPuntos::Limpia() {
    estadoMov = estadoGuardado = 0;
    byteCero = 0;
    paso = pasoAnterior = PasoMotor{};
    ultimoDesp[0] = ultimoDesp[1] = 0;
    posicion = 0;
    velMax = 7;
    velocidad = 0;
    acel = 0.1f;
    pasoVertical = 0;
    std::memset(conjuntoActual, 0, sizeof conjuntoActual);
    zBiasActual = 0;
    suavizado = 0;
    sumaEmpuje[0] = sumaEmpuje[1] = 0;
    numEmpujes = 0;
    objetivo = siguiente = inicio = 0;
    factorVolumen = 1.0f;
    numPuntosSimples = 0;
    escenarioMotor = 0;
    movido = 0;
    puntosSimples.clear();
    puntos.clear();
    multiescenario = 0;
}

int MotorPuntos::Release() {
    puntos.clear();
    puntosSimples.clear();
    return Motor::Release();
}

// Sets the active flag that Tick looks at. INACTIVO leaves the reported result alone, so a caller
// that ends an order this way has to set estado itself, after the call.
void MotorPuntos::SetEstadoMov(int32_t nuevo) {
    estadoMov = nuevo;
    switch (nuevo) {
        case MOVIENDO: flags |= kActivo; break;
        case EMPUJADO:
            flags |= kActivo;
            suavizado = 0;
            break;
        case INACTIVO: velocidad = 0, flags &= ~kActivo; break;
        case DESACTIVADO: flags &= ~kActivo; break;
        case LLEGADO:
            velocidad = 0, flags &= ~kActivo;
            estado = ESTADO_HECHO;
            break;
        case FALLIDO:
            velocidad = 0, flags &= ~kActivo;
            estado = ESTADO_FALLIDO;
            break;
        default: break;
    }
}

// Returns 1 as soon as a point cannot be read. The list may then be half filled; Init releases it.
int MotorPuntos::LeePuntos(const NodoMsb* lista) {
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    if (n <= 0) {
        std::fprintf(stderr, "MotorPuntos: PUNTOS_INTERESCENARIO has no points\n");
        return 1;
    }
    if (n > kMaxPuntos) {
        std::fprintf(stderr, "MotorPuntos: PUNTOS_INTERESCENARIO has %d points, at most %d\n", int(n), int(kMaxPuntos));
        return 1;
    }
    puntos.resize(size_t(n));
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e) return 1;
        PuntoMotorPuntos& p = puntos[size_t(i)];
        e->GetVector3Tag("XYZ", p.pos[0], p.pos[1], p.pos[2], 0, 0, 0);
        p.angulo = GradosAAnguloMotor(double(e->GetFloatTag("ANG", 0)));
        p.escenario = EscenarioDeNodo(e, "a point's ESC");
        if (p.escenario < 0) return 1;
        p.esDePaso = e->GetBoolTag("ES_DE_PASO", true) ? 1 : 0;
        // The access place is read for points that are stops, not for those merely passed through.
        if (!p.esDePaso) {
            e->GetVector3Tag("XYZ_ACCESO", p.acceso[0], p.acceso[1], p.acceso[2], 0, 0, 0);
            p.anguloAcceso = GradosAAnguloMotor(double(e->GetFloatTag("ANGULO_ACCESO", 0)));
        }
        e->GetNombreTag("ABI", p.conjunto, "Unknown");
        p.zBias = e->GetIntTag("ZBIAS", 0);
        p.factorVolumen = e->GetFloatTag("FACTOR_VOL", 1.0f);
        p.visible = e->GetBoolTag("VISIBLE_HASTA_SIGUIENTE_NODO_ASCENDENTE", true) ? 1 : 0;
    }
    // Marks both ends of each change of scenario: with scenarios 3, 3, 5 the second and third
    // points are marked and the first is not. CalculaPaso asks for both marks before it jumps.
    for (size_t i = 0; i + 1 < puntos.size(); i++)
        if (puntos[i].escenario != puntos[i + 1].escenario)
            puntos[i].cambiaEscenario = puntos[i + 1].cambiaEscenario = 1;
    multiescenario = 1;
    return 0;
}

// Starts by releasing and clearing, so calling it again on a used motor leaves nothing of the old
// list. Any failure releases the motor and returns 1.
int MotorPuntos::Init(NodoMsb* nodo, Bicho* b) {
    Release();
    Limpia();
    if (Motor::Init(nodo, b)) {
        Release();
        return 1;
    }
    // Height differences between floors must not stop a motor that travels vertically, so the
    // limits are set out of reach.
    limiteAltura1 = limiteAltura2 = kSinLimitePuntos;
    filtroPoligono = AceptaTodoPuntos;
    tipoMotor = kTipoMotor;
    auto falla = [this] {
        Release();
        return 1;
    };
    if (!nodo) return falla();
    velMax = nodo->GetFloatTag("VELMAX", 7);
    acel = nodo->GetFloatTag("ACEL", 0.1f);
    escenarioMotor = EscenarioDeNodo(nodo, "ESC");
    if (escenarioMotor < 0 || LeePuntos(nodo->FindTag("PUNTOS_INTERESCENARIO"))) return falla();
    const int32_t ultimo = int32_t(puntos.size()) - 1;
    const int32_t pedido = nodo->GetIntTag("PUNTOINICIAL", 0);
    // A start point outside the list moves to the nearest end: 9 in a list of four becomes 3. The
    // clamp needs at least one point, which LeePuntos has made sure of.
    const int32_t primero = std::clamp(pedido, 0, ultimo);
    const PuntoMotorPuntos& p = puntos[size_t(primero)];
    posicion = float(primero);
    dueno->SetVisible(p.visible != 0);
    ColocaEnPunto(p);
    velocidad = 0;
    suavizado = 0;
    SetEstadoMov(INACTIVO);
    return 0;
}

// Looks for a floor by height alone, without trying the polygon above. If there is none the owner
// stays where it is and the result is false.
bool MotorPuntos::ColocaEnPunto(const PuntoMotorPuntos& p) {
    PoligonoSuelo* pol = SueloEnPunto(p, false);
    if (!pol || !dueno) return false;
    const float pos[3] = {p.pos[0], p.pos[1], p.pos[2]};
    dueno->SetPosicionPoligono(pos, pol, p.angulo);
    return true;
}

// Returns null outside the list. The pointer goes into the vector, so it is not to be kept across
// a load or a new Init.
const PuntoMotorPuntos* MotorPuntos::GetPunto(int32_t indice) const {
    return indice >= 0 && indice < int32_t(puntos.size()) ? &puntos[size_t(indice)] : nullptr;
}

// Orders a trip to a point by its number. It is ignored while a trip is under way; a number
// outside the list fails, and the current point reports success at once.
void MotorPuntos::Accion104(int32_t indice) {
    if (Desactivado() || estadoMov == MOVIENDO) return;
    if (indice < 0 || indice >= int32_t(puntos.size())) {
        SetEstadoMov(FALLIDO);
        return;
    }
    if (float(indice) == posicion) {
        SetEstadoMov(INACTIVO);
        estado = ESTADO_HECHO;
        return;
    }
    // Rounds to the nearest point. From 2 to 5 this gives inicio 2 and siguiente 3; CalculaPaso
    // works out siguiente again on each tick.
    const int32_t actual = int32_t(std::floor(posicion + 0.5f));
    inicio = actual;
    objetivo = indice;
    siguiente = indice > actual ? actual + 1 : actual - 1;
    SetEstadoMov(MOVIENDO);
    estado = ESTADO_EN_CURSO;
}

// std::clamp requires the lower bound not to exceed the upper one, so velMax must not be negative.
void MotorPuntos::SetModoVelocidad(float v) { velocidad = std::clamp(v, -velMax, velMax); }

void MotorPuntos::Stop() {
    SetEstadoMov(INACTIVO);
    estado = ESTADO_HECHO;
}

void MotorPuntos::Desactivar() {
    flags |= kDesactivado;
    SetEstadoMov(DESACTIVADO);
    estado = ESTADO_HECHO;
}

// Measures the last displacement in the plane, not the field velocidad, so a lift going straight
// up gives 0.
float MotorPuntos::GetVelocidad() { return std::sqrt(ultimoDesp[0] * ultimoDesp[0] + ultimoDesp[1] * ultimoDesp[1]); }

void MotorPuntos::GetVectorAvance(float* salida) {
    if (salida) VectorAvanceVehiculo(dueno, velocidad, salida);
}

// Lists the states at rest and counts the others as moving, so a pushed lift is moving here.
bool MotorPuntos::IsMovil() {
    switch (estadoMov) {
        case INACTIVO:
        case DESACTIVADO:
        case LLEGADO:
        case 5:
        case FALLIDO: return false;
        default: return true;
    }
}

void MotorPuntos::RecibeEmpuje(const EmpujeMotor& e) {
    if (Desactivado() || !dueno) return;
    numEmpujes++;
    SumaEmpujeEje(dueno->angulo, e, sumaEmpuje);
    suavizado = 0;
    // A moving lift keeps its order; the push only combines with its step.
    if (estadoMov != MOVIENDO) SetEstadoMov(EMPUJADO);
}

// Clears the gathered pushes and nothing else; velocidad keeps its value.
void MotorPuntos::ResetVelocidad() {
    sumaEmpuje[0] = sumaEmpuje[1] = 0;
    numEmpujes = 0;
}

void MotorPuntos::AplicaPaso(PasoMotor* p) {
    if (!p || !dueno) return;
    ultimoDesp[0] = p->dx, ultimoDesp[1] = p->dy;
    // Compared before the owner is placed, because placing it changes the polygon the comparison
    // needs.
    const bool cambia = p->poligono != dueno->poligono;
    const float pos[3] = {p->pos[0], p->pos[1], p->pos[2]};
    // Keeps the owner's own heading; CalculaPaso has already turned the owner to the heading of
    // its point.
    dueno->SetPosicionPoligono(pos, p->poligono, dueno->angulo);
    dueno->flagsEstado |= kMovidoVehiculo;
    if (cambia && dueno->animador) dueno->animador->UpdateSector(p->poligono);
}

// Takes every kind of floor and, in effect, any height, so a lift can pass between levels.
bool MotorPuntos::TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) {
    return VolColision::TestMapa(
        v, pos, pol, angulo, [](PoligonoSuelo*) { return true; }, kSinLimitePuntos, 0);
}

// A polygon counts as reachable when it lies in the owner's sector and a straight segment leads to
// it. The segment ends at the first vertex drawn toward the centre, which avoids testing a point
// right on the corner.
bool MotorPuntos::IsPoligonoTransitable(PoligonoSuelo* p) {
    if (!p || !dueno || !dueno->poligono || p->GetSector() != dueno->poligono->GetSector() || p->GetNumAristas() <= 0)
        return false;
    float x = p->GetVertice(0).x, y = p->GetVertice(0).y;
    p->AcercaPuntoAlCentro(x, y);
    const float hasta[3] = {x, y, p->GetAlturaEn(x, y)};
    return p->GetSector()->TestSegmento(dueno->pos, hasta, dueno->poligono, kSinLimitePuntos, kSinLimitePuntos);
}

bool MotorPuntos::TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) {
    return p && ColisionVehiculoBicho(dueno, *p, e, pos, angulo);
}

bool MotorPuntos::TestColisionCon(PasoMotor* p, Bicho* e) { return e && TestColisionBicho(p, e, e->pos, e->angulo); }

// Does work only where the point differs from what is shown, so CalculaPaso can call it twice a
// tick at little cost. The volume factor is looked at just when the animation set changes.
void MotorPuntos::AplicaPresentacion(const PuntoMotorPuntos& p) {
    if (!dueno) return;
    if (std::strncmp(p.conjunto, conjuntoActual, sizeof conjuntoActual) != 0) {
        std::memcpy(conjuntoActual, p.conjunto, sizeof conjuntoActual);
        conjuntoActual[sizeof conjuntoActual - 1] = 0;
        dueno->SetConjuntoAnimaciones(conjuntoActual);
        // The new set's volume is scaled by the point's factor over the one in use.
        const float escala = factorVolumen != 0 ? p.factorVolumen / factorVolumen : 0.0f;
        if (dueno->animador && std::isfinite(escala) && escala != 1.0f) dueno->animador->EscalaVolumen(escala);
        factorVolumen = p.factorVolumen;
    }
    if (p.zBias != zBiasActual) {
        zBiasActual = p.zBias;
        UpdateGrafico();
    }
}

void MotorPuntos::UpdateGrafico() {
    // An owner may have no animator or no scene object; the bias then waits in zBiasActual for a
    // later call.
    GEObjeto3D* o = dueno && dueno->animador ? dueno->animador->GetObjetoEscena() : nullptr;
    if (o) o->sesgo = zBiasActual;
}

// Places the step record on the owner and then puts the owner at its point, whereas
// ResincronizaCarga leaves the records as they were loaded.
void MotorPuntos::Resincroniza() {
    if (!cargado || !dueno) return;
    if (ColocaPasoEnDueno(dueno, paso)) pasoAnterior = paso;
    if (dueno->animador) dueno->animador->UpdateSector(paso.poligono);
    AplicaPuntoActual();
}

void MotorPuntos::ResincronizaCarga() {
    if (!cargado || !dueno) return;
    // The loaded owner stands where the saved one stood, and the step records are the saved ones:
    // both stay (an arrived lift's last step lies short of its stop, as it did before the save).
    if (dueno->animador) dueno->animador->UpdateSector(dueno->poligono);
    AplicaPuntoActual();
}

void MotorPuntos::AplicaPuntoActual() {
    const PuntoMotorPuntos* p = GetPunto(int32_t(std::floor(posicion + 0.5f)));
    if (!p) return;
    // After a load zBiasActual may already equal the point's value, and this call then leaves the
    // model alone. Hence the separate update below.
    AplicaPresentacion(*p);
    // A loaded model starts without the bias its point gives.
    UpdateGrafico();
    // A lift between two points stays where it is.
    if (estadoMov != MOVIENDO) ColocaEnPunto(*p);
}

// Builds the next step toward the neighbouring point and moves posicion on when that point is
// reached. Other states return at once, leaving paso as Tick prepared it.
void MotorPuntos::CalculaPaso() {
    if (estadoMov != MOVIENDO || !dueno || puntos.empty()) return;
    const int32_t ultimo = int32_t(puntos.size()) - 1;
    const int32_t n = std::clamp(int32_t(std::floor(posicion + 0.5f)), 0, ultimo);
    const PuntoMotorPuntos& actual = puntos[size_t(n)];
    AplicaPresentacion(actual);
    const bool sube = posicion <= float(objetivo);
    // The sign records the direction along the list. The step length uses the absolute value,
    // capped by velMax, and the vector to the point gives the direction in space.
    SetModoVelocidad(sube ? kVelocidadRecorrido : -kVelocidadRecorrido);
    // At the goal the next point is the goal itself, so the remaining distance is still covered
    // without running past the end of the list.
    siguiente = n == objetivo ? n : std::clamp(sube ? n + 1 : n - 1, 0, ultimo);
    const PuntoMotorPuntos& sig = puntos[size_t(siguiente)];
    paso.angulo = dueno->angulo = actual.angulo;
    paso.velocidadGiro = 0;
    dueno->flagsEstado |= kMovidoVehiculo;

    // Speed factor by height left to the next point, or by height climbed from the start. With 50
    // units left it is 0.485 + 0.03, about half speed. A level last stretch has no height left and
    // runs at 0.03 throughout.
    float f = 1.0f;
    const float dzObjetivo = std::fabs(sig.pos[2] - dueno->pos[2]);
    const float dzInicio = std::fabs(puntos[size_t(std::clamp(inicio, 0, ultimo))].pos[2] - dueno->pos[2]);
    if (std::fabs(float(objetivo - n)) <= kCercaniaPunto && dzObjetivo <= kAlturaFrenado)
        f = kPendienteFrenado * dzObjetivo + kMinimoFrenado;
    else if (std::fabs(float(n - inicio)) <= kCercaniaPunto && dzInicio <= kAlturaFrenado)
        f = kPendienteFrenado * dzInicio + kMinimoFrenado;

    const float d[3] = {sig.pos[0] - dueno->pos[0], sig.pos[1] - dueno->pos[1], sig.pos[2] - dueno->pos[2]};
    const float largo = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Guards the division when the owner already stands on the point; the step is then zero.
    const float k = largo > 0 ? std::fabs(velocidad) / largo : 0.0f;
    paso.dx = d[0] * k * f, paso.dy = d[1] * k * f;
    pasoVertical = d[2] * k * f;
    // Pushes and smoothing change the horizontal part alone; the climb stays as planned.
    if (numEmpujes > 0) {
        paso.dx = CombinaEmpuje(paso.dx, sumaEmpuje[0]);
        paso.dy = CombinaEmpuje(paso.dy, sumaEmpuje[1]);
    }
    if (suavizado) {
        paso.dx = 0.3f * paso.dx + 0.7f * ultimoDesp[0];
        paso.dy = 0.3f * paso.dy + 0.7f * ultimoDesp[1];
    }
    paso.pos[0] = dueno->pos[0] + paso.dx;
    paso.pos[1] = dueno->pos[1] + paso.dy;
    paso.pos[2] = dueno->pos[2] + pasoVertical;

    bool alcanzado = false, nuevoEscenario = false;
    if (siguiente != n) {
        // Two scenarios share no path between them, so the crossing is a jump to the next point
        // and not a stretch to travel.
        if (actual.cambiaEscenario && sig.cambiaEscenario && actual.escenario != sig.escenario) {
            alcanzado = nuevoEscenario = true;
        } else if (dueno->escenario == sig.escenario) {
            // Reached once this step takes it to or past the point (a level stretch too).
            const float avance = std::sqrt(paso.dx * paso.dx + paso.dy * paso.dy + pasoVertical * pasoVertical);
            // Checked on the side the lift comes from, so it works going up and down. Near a stop,
            // with velocidad 7 and 0.2 units of pure climb left, the factor is about 0.032 and the
            // step 0.22, which reaches the point.
            const bool altura = sig.pos[2] >= dueno->pos[2] ? paso.pos[2] >= sig.pos[2] : paso.pos[2] <= sig.pos[2];
            alcanzado = altura && avance >= largo;
        }
    }
    bool colocado = false;
    if (alcanzado) {
        posicion = float(siguiente);
        // Landing exactly on the point keeps the overshoot of the last step from building up along
        // the route.
        std::memcpy(paso.pos, sig.pos, sizeof paso.pos);
        if (nuevoEscenario) {
            paso.angulo = dueno->angulo = sig.angulo;
            PoligonoSuelo* pol = SueloEnPunto(sig, true);
            if (pol) {
                const float pos[3] = {sig.pos[0], sig.pos[1], sig.pos[2]};
                // The owner is moved right here, ahead of the tests in Tick, so that the step and
                // its owner lie in the same scenario when they are tested.
                dueno->SetPosicionPoligono(pos, pol, sig.angulo);
                paso.poligono = pol;
                colocado = true;
            }
        } else {
            paso.poligono = SueloEnPunto(sig, true);
            colocado = paso.poligono != nullptr;
        }
    }
    // Between points, or where the reached point has no floor, the polygon is followed from the
    // owner's place to the new one. With no sector the step has no polygon.
    if (!colocado) {
        Sector* s = dueno->poligono ? dueno->poligono->GetSector() : SectorDeEscenario(dueno->escenario);
        paso.poligono = s ? s->FindPoligonoDesde(dueno->pos, paso.pos, dueno->poligono) : nullptr;
    }
    // posicion may have changed above, so the look and visibility of the reached point apply
    // within the same tick.
    const PuntoMotorPuntos& ahora = puntos[size_t(std::clamp(int32_t(std::floor(posicion + 0.5f)), 0, ultimo))];
    AplicaPresentacion(ahora);
    dueno->SetVisible(ahora.visible != 0);
}

// Accepts the tested step. Closer to the goal than kDistanciaLlegada it puts the owner on the goal
// itself; otherwise it applies the step as it is.
void MotorPuntos::TomaPaso() {
    if (estadoMov == EMPUJADO) {
        // A push does not move it: it rests again once the pushes stop.
        if (numEmpujes == 0) SetEstadoMov(INACTIVO);
        return;
    }
    if (estadoMov != MOVIENDO) return;
    movido = 1;
    const PuntoMotorPuntos* meta = GetPunto(objetivo);
    if (!meta || Dist3Motor(paso.pos, meta->pos) >= kDistanciaLlegada) {
        AplicaPaso(&paso);
        return;
    }
    posicion = float(objetivo);
    // AplicaPaso is not called on arrival, so the last displacement that GetVelocidad reads is
    // stored here.
    ultimoDesp[0] = paso.dx, ultimoDesp[1] = paso.dy;
    ColocaEnPunto(*meta);
    AplicaPresentacion(*meta);
    dueno->SetVisible(meta->visible != 0);
    SetEstadoMov(INACTIVO);
    // Must follow SetEstadoMov, because INACTIVO does not report the trip as done.
    estado = ESTADO_HECHO;
    suavizado = 0;
}

// Prepares the step, tests it and takes it. A motor at rest without pushes goes straight to the
// base tick.
void MotorPuntos::Tick() {
    movido = 0;
    if (!(flags & kActivo) && numEmpujes > 0 && !Desactivado() && dueno) SetEstadoMov(EMPUJADO);
    if (!(flags & kActivo) || !dueno) {
        ResetVelocidad();
        Motor::Tick();
        return;
    }
    pasoAnterior = paso;
    if (estadoMov == EMPUJADO) {
        // A pushed lift proposes the place where it already stands, so the tests below check that
        // place and CalculaPaso adds nothing.
        std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
        paso.poligono = dueno->poligono;
        paso.dx = paso.dy = 0;
    }
    CalculaPaso();
    AvanzaEstampaColision();
    // Tries the step as built, then a sliding one. Sliding changes the step, so the creatures are
    // tested again. If both are blocked, a moving lift keeps its order and tries again next tick,
    // while a pushed one fails.
    if ((TestPasoMapa(&paso) && !TestChoqueBichos(&paso)) || (DeslizaPaso(&paso) && !TestChoqueBichos(&paso)))
        TomaPaso();
    else if (estadoMov != MOVIENDO)
        SetEstadoMov(FALLIDO);
    // Comes after the step, because CalculaPaso and TomaPaso both read the pushes of this tick.
    ResetVelocidad();
    Motor::Tick();
}

// Saves and loads with the same calls, so their order is the stored layout. Loading checks each
// count before using it and the state at the end; a failure releases the motor and returns 1.
int MotorPuntos::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Limpia();
    if (Motor::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    auto falla = [this, s](const char* por) {
        // An error already in the stream is kept, so the first cause is the one reported.
        if (por && !s->HayError()) s->MarcaError(por);
        Release();
        return 1;
    };
    s->SerializaInt32(grabar, estadoMov);
    s->SerializaInt32(grabar, estadoGuardado);
    s->SerializaUint8(grabar, byteCero);
    if (s->HayError() || paso.Serializa(grabar, s) || pasoAnterior.Serializa(grabar, s)) return falla(nullptr);
    for (float* v : {&ultimoDesp[0], &ultimoDesp[1], &posicion, &velMax, &velocidad, &acel, &pasoVertical})
        s->SerializaFloat(grabar, *v);
    if (grabar) conjuntoActual[sizeof conjuntoActual - 1] = 0;
    s->Serializa(grabar, conjuntoActual, sizeof conjuntoActual);
    conjuntoActual[sizeof conjuntoActual - 1] = 0;
    s->SerializaInt32(grabar, zBiasActual);
    s->SerializaUint8(grabar, suavizado);
    uint8_t relleno[8] = {};
    s->Serializa(grabar, relleno, 3);
    s->SerializaFloat(grabar, sumaEmpuje[0]);
    s->SerializaFloat(grabar, sumaEmpuje[1]);
    s->SerializaUint32(grabar, numEmpujes);
    std::memset(relleno, 0, sizeof relleno);
    s->Serializa(grabar, relleno, 8);
    for (int32_t* v : {&objetivo, &siguiente, &inicio}) s->SerializaInt32(grabar, *v);
    s->SerializaFloat(grabar, factorVolumen);
    // Three floats make one point, so 12 floats are stored as 4 points. Taking the count from the
    // list keeps both in step.
    if (grabar) numPuntosSimples = int32_t(puntosSimples.size() / 3);
    s->SerializaInt32(grabar, numPuntosSimples);
    s->SerializaInt32(grabar, escenarioMotor);
    s->SerializaUint8(grabar, movido);
    uint32_t haySimples = puntosSimples.empty() ? 0 : 1;
    s->SerializaUint32(grabar, haySimples);
    if (s->HayError()) return falla(nullptr);
    // Checked before the list is resized, so a bad count cannot ask for more than 4096 points. A
    // list announced with no points is refused as well.
    if (haySimples > 1 || numPuntosSimples < 0 || numPuntosSimples > kMaxPuntosSimples ||
        (haySimples && numPuntosSimples == 0))
        return falla("point motor: single-scenario points out of range");
    if (haySimples) {
        if (!grabar) puntosSimples.assign(size_t(numPuntosSimples) * 3, 0.0f);
        for (float& f : puntosSimples) s->SerializaFloat(grabar, f);
    } else if (!grabar) {
        // A count without its list would describe points that are not there.
        numPuntosSimples = 0;
    }
    s->SerializaInt32(grabar, multiescenario);
    // The factor appears twice in the layout; on a load this second value is the one that stays.
    s->SerializaFloat(grabar, factorVolumen);
    int32_t n = int32_t(puntos.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return falla(nullptr);
    if (n < 0 || n > kMaxPuntos) return falla("point motor: point count out of range");
    if (!grabar) puntos.assign(size_t(n), PuntoMotorPuntos{});
    for (PuntoMotorPuntos& p : puntos)
        if (SerializaPuntoMotor(grabar, p, s)) return falla(nullptr);
    if (!grabar) {
        const bool estadoValido = estadoMov == INACTIVO || estadoMov == DESACTIVADO || estadoMov == MOVIENDO ||
                                  estadoMov == EMPUJADO || estadoMov == LLEGADO || estadoMov == FALLIDO;
        // With no points the one valid index is 0, the value Limpia leaves; otherwise it must lie
        // from 0 to n - 1.
        const auto indice = [n](int32_t i) { return n == 0 ? i == 0 : i >= 0 && i < n; };
        // With five points the position may run from 0 to 4. The finite test comes first, and
        // rejects values that are not numbers.
        const bool posValida = std::isfinite(posicion) && posicion >= 0 && posicion <= float(std::max(n - 1, 0));
        if (!estadoValido || !indice(objetivo) || !indice(siguiente) || !indice(inicio) || !posValida ||
            (estadoMov == MOVIENDO && n == 0))
            return falla("point motor state out of range");
        // The filter is a function pointer and is not stored, so a load has to set it again.
        filtroPoligono = AceptaTodoPuntos;
    }
    return 0;
}
