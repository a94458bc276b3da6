// The animal motor: forward, driven, turning and drift steps, arrival by distance and heading, the
// lock after a change between land and water and the animator's requests at the shore.
#include "Juego/Motores/MotorAnimal.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// Headings use a full 32-bit turn, so two degrees is 2^32 / 180 = 23860929.4, rounded up here.
// Unsigned wraparound then does the modulo 360 for free.
constexpr uint32_t kDosGradosAnimal = 23860930u;
constexpr uint32_t kGiroRumboAnimal = 23860928u;
constexpr uint32_t kMedioGiroAnimal = 0x80000000u;
constexpr uint32_t kNoventaAnimal = 0x40000000u;
// Turning speeds closer than this are taken as reached.
const uint32_t kUmbralGiroAnimal = GradosAAnguloMotor(1.6);
// One of these bits is enough to refuse a polygon, even when it is marked walkable.
constexpr uint32_t kFlagsVetadosAnimal = 0x20000u | 0x20u | 0x40000000u | 0x20000000u;

bool AguaProfunda(const PoligonoSuelo* p) { return p && p->tipoSuelo == 2; }

// Null polygons are refused, so callers can pass the result of a failed search directly. Ground
// type 2, which AguaProfunda treats as deep water, is the only type that depends on the amphibious
// flag.
bool SueloAnimal(const PoligonoSuelo* p, bool anfibio) {
    if (!p || !(p->flags & PoligonoSuelo::kTransitable) || (p->flags & kFlagsVetadosAnimal)) return false;
    return p->tipoSuelo == 0 || p->tipoSuelo == 1 || p->tipoSuelo == 3 || (anfibio && p->tipoSuelo == 2);
}

// The turn magnitude of a signed binary angle.
uint32_t Modulo(uint32_t a) { return int32_t(a) < 0 ? 0u - a : a; }

} // namespace

bool FiltroSueloAnimal(const PoligonoSuelo* p) { return SueloAnimal(p, false); }
bool FiltroSueloAnimalAnfibio(const PoligonoSuelo* p) { return SueloAnimal(p, true); }

// Shared by Init and by loading, so both start from the same blank state. The two height limits
// are the only fields left nonzero.
void MotorAnimal::Limpia() {
    estadoMov = estadoGuardado = 0;
    anfibio = direccionBloqueo = teclaGiro = peticionSuperRapida = acercandose = superRapido = sinDeslizar = 0;
    controlDirecto = teclaMarcha = conducido = segundaPuesta = teclaSegunda = 0;
    bloqueoMedio = palabraMedio = 0;
    ultimaDistancia = maniobrabilidad = 0;
    paso = pasoAnterior = PasoMotor{};
    rumboObjetivo = velAngularMax = velGiroDeseada = velGiroActual = acelAngular = 0;
    std::memset(objetivo, 0, sizeof objetivo);
    std::memset(ultimoDesp, 0, sizeof ultimoDesp);
    reversa = 0;
    velMax = velocidad = acel = 0;
    std::memset(velocidades, 0, sizeof velocidades);
    suavizado = 0;
    sumaEmpuje[0] = sumaEmpuje[1] = 0;
    numEmpujes = 0;
    palabraLibre = 0;
    movido = byteFinal = 0;
    limiteAltura1 = 10.0f;
    limiteAltura2 = 15.0f;
}

// Keeps kActivo in step with the state, and Tick computes steps only while that flag is set.
// States without a case, such as FRENANDO, leave the flag as it was.
void MotorAnimal::SetEstadoMov(int32_t nuevo) {
    estadoMov = nuevo;
    switch (nuevo) {
        case INACTIVO:
        case LLEGADO:
        case FALLIDO:
            // The resting states clear the displacement but not paso.pos, so TomaPaso can declare
            // arrival first and still apply the final position.
            SetModoVelocidad(0);
            ultimoDesp[0] = ultimoDesp[1] = 0;
            paso.dx = paso.dy = 0;
            flags &= ~kActivo;
            if (nuevo == LLEGADO) estado = ESTADO_HECHO;
            if (nuevo == FALLIDO) estado = ESTADO_FALLIDO;
            break;
        case DESACTIVADO: flags &= ~kActivo; break;
        case EMPUJADO:
            // A push acts at full strength: with smoothing on, PasoDeriva would let only 5% of it
            // through in each step.
            suavizado = 0;
            flags |= kActivo;
            break;
        case GIRA_HACIA:
        case RECTO:
        case DIRECTO:
        case GIRANDO: flags |= kActivo; break;
        default: break;
    }
}

// Returns 1 on failure, before any tag is read. Without a node the defaults hold: maneuverability
// 0.5 and not amphibious.
int MotorAnimal::Init(NodoMsb* nodo, Bicho* b) {
    Limpia();
    if (InitVehiculo(nodo, b, {4.0f, 0.8f, 7.0f, 0.5f, 10.0f, 15.0f})) return 1;
    auto lee = [nodo](const char* clave, float defecto) { return nodo ? nodo->GetFloatTag(clave, defecto) : defecto; };
    maniobrabilidad = lee("MANIOBRABILIDAD", 0.5f);
    anfibio = nodo && nodo->GetIntTag("ANFIBIO", 0) == 1;
    dueno->tipoMotor = kEnTierra;
    SetEstadoMov(INACTIVO);
    tipoMotor = 10;
    filtroPoligono = anfibio ? FiltroSueloAnimalAnfibio : FiltroSueloAnimal;
    return 0;
}

void MotorAnimal::SetModoVelocidad(float v) {
    if (Desactivado()) return;
    // Written as a negated comparison so that NaN is caught too and becomes -velMax. With velMax
    // 2, a request of 5 gives 2 and one of -7 gives -2.
    if (!(v >= -velMax)) v = -velMax;
    if (v > velMax) v = velMax;
    velocidad = v;
}

void MotorAnimal::SetDestinoVehiculoB(const float* punto, float v) {
    // The speed must be set before the target, because IrAPunto reads its sign and may flip it.
    SetModoVelocidad(v);
    IrAPunto(punto);
}

void MotorAnimal::IrAPunto(const float* punto) {
    if (Desactivado() || !dueno || !punto) return;
    const float d2 = Dist2PlanoMotor(dueno->pos, punto);
    if (d2 <= 4) {
        SetEstadoMov(LLEGADO);
        return;
    }
    std::memcpy(objetivo, punto, sizeof objetivo);
    const uint32_t meta = RumboDe(punto[0] - dueno->pos[0], punto[1] - dueno->pos[1]);
    const uint32_t dif = DifAngulo(meta, dueno->angulo);
    // A point behind is walked to backward.
    if (dif > kNoventaAnimal ? velocidad > 0 : velocidad < 0) velocidad = -velocidad;
    // A small heading error goes straight to RECTO. Otherwise GIRA_HACIA turns while walking; a
    // point behind also starts there, since the half turn for walking backward is added later, in
    // CalculaPaso.
    if (dif >= kDosGradosAnimal) {
        rumboObjetivo = meta;
        acercandose = 0;
        ultimaDistancia = d2;
        SetEstadoMov(GIRA_HACIA);
    } else {
        SetEstadoMov(RECTO);
    }
    estado = ESTADO_EN_CURSO;
}

void MotorAnimal::GirarA(uint32_t angulo) {
    if (Desactivado() || !dueno) return;
    if (DifAngulo(angulo, dueno->angulo) > kGiroRumboAnimal) {
        rumboObjetivo = angulo;
        // The target becomes the animal's own position, since a turn on the spot has nowhere to
        // walk to.
        std::memcpy(objetivo, dueno->pos, sizeof objetivo);
        SetEstadoMov(GIRANDO);
        estado = ESTADO_EN_CURSO;
    } else {
        SetEstadoMov(LLEGADO);
    }
}

void MotorAnimal::Desactivar() {
    if (Desactivado()) return;
    MotorVehiculoTierra::Desactivar();
    estado = ESTADO_HECHO;
}

// Enters direct control and clears the pending keys, so no order from before this call moves the
// animal. Returns false, with the speeds untouched, if direct control cannot start.
bool MotorAnimal::SetVelocidadVehiculo(uint32_t giro, float normal, float rapida, float superRapida, float atras) {
    if (Desactivado() || !dueno || !IniciaControlDirecto()) return false;
    SetVelocidadGiro(giro);
    // The array order differs from the parameter order: 0 is backward, 1 normal, 2 fast, 3 super
    // fast. VelocidadMarcha relies on these indices.
    velocidades[0] = atras, velocidades[1] = normal, velocidades[2] = rapida, velocidades[3] = superRapida;
    teclaMarcha = teclaGiro = teclaSegunda = peticionSuperRapida = 0;
    rumboObjetivo = dueno->angulo;
    controlDirecto = 1;
    suavizado = 1;
    SetEstadoMov(DIRECTO);
    return true;
}

bool MotorAnimal::TestAndClearFlag10() {
    if (Desactivado()) return false;
    return MotorVehiculoTierra::TestAndClearFlag10();
}

// Gears are tested from the top down, and only the lowest one looks at reversa. The backward speed
// is stored as a magnitude and negated here.
float MotorAnimal::VelocidadMarcha() const {
    if (superRapido) return velocidades[3];
    if (segundaPuesta) return velocidades[2];
    return reversa ? -velocidades[0] : velocidades[1];
}

float MotorAnimal::GetVelocidadMax() {
    if (estadoMov != DIRECTO) return velocidad;
    return conducido ? VelocidadMarcha() : 0.0f;
}

// Being pushed or braking does not count as moving, and under direct control only a driven animal
// does.
bool MotorAnimal::IsMovil() {
    switch (estadoMov) {
        case GIRA_HACIA:
        case RECTO:
        case GIRANDO: return true;
        case DIRECTO: return conducido != 0;
        default: return false;
    }
}

void MotorAnimal::OrdenMarcha(int signo) {
    if (!controlDirecto || Desactivado()) return;
    SetEstadoMov(DIRECTO);
    teclaMarcha = 1;
    reversa = signo < 0;
    // The second gear exists only forward; walking backward drops it even while its key is set.
    segundaPuesta = signo > 0 ? teclaSegunda : 0;
}

void MotorAnimal::OrdenGiro(int signo) {
    if (!controlDirecto || Desactivado()) return;
    SetEstadoMov(DIRECTO);
    teclaGiro = 1;
    // Only the sign changes; the magnitude set earlier is kept. A stored -3 degrees with a
    // positive signo becomes +3 degrees, and a signo of zero turns to the negative side.
    const uint32_t m = Modulo(velGiroDeseada);
    velGiroDeseada = signo > 0 ? m : 0u - m;
}

void MotorAnimal::Resincroniza() {
    if (!cargado || !dueno) return;
    if (!ColocaPasoEnDueno(dueno, paso)) return;
    // After being placed anew the animal turns from rest, and the previous step is made equal to
    // the current one so that no jump is left between them.
    velGiroActual = 0;
    pasoAnterior = paso;
}

// A step whose segment test failed carries a null polygon and is refused here. Without a collision
// volume only the polygon itself is judged.
bool MotorAnimal::TestPasoMapa(PasoMotor* p) {
    if (!p || !p->poligono) return false;
    if (dueno && dueno->volumen) return TestVolumenMapa(dueno->volumen, p->pos, p->poligono, p->angulo);
    return IsPoligonoTransitable(p->poligono);
}

bool MotorAnimal::TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) {
    if (anfibio)
        return VolColision::TestMapa(
            v, pos, pol, angulo, [](PoligonoSuelo* q) { return FiltroSueloAnimalAnfibio(q); }, 10.0f, 0);
    return VolColision::TestMapa(
        v, pos, pol, angulo, [](PoligonoSuelo* q) { return FiltroSueloAnimal(q); }, 10.0f, 0);
}

bool MotorAnimal::IsPoligonoTransitable(PoligonoSuelo* p) { return SueloAnimal(p, anfibio); }

// Recomputes the step as pure drift, overwriting the displacement and position in p. Sliding is
// tried only when the map refuses the drift; a collision with another Bicho refuses it outright.
bool MotorAnimal::ValidaPaso(PasoMotor* p) {
    if (!p || !dueno) return false;
    PasoDeriva(*p);
    if (TestPasoMapa(p)) return !TestChoqueBichos(p);
    return DeslizaPaso(p);
}

// Moves the turning speed by acelAngular toward the wanted one and lands on it exactly once within
// 1.6 degrees. With a wanted speed of 6, an acceleration of 2.5 and each result fed back, it gives
// 2.5, 5, then 6. The signed difference picks the shorter way round.
uint32_t MotorAnimal::AcercaGiro(uint32_t deseada) const {
    if (DifAngulo(deseada, velGiroActual) <= kUmbralGiroAnimal) return deseada;
    return int32_t(deseada - velGiroActual) > 0 ? velGiroActual + acelAngular : velGiroActual - acelAngular;
}

// Needs dx and dy already set, and derives the end point from the owner's position. On failure the
// polygon is nulled, which makes TestPasoMapa refuse the step unless the caller fills in another
// one.
bool MotorAnimal::Segmento(PasoMotor& p, float u, float l, ResultadoSegmento* r) {
    p.pos[0] = dueno->pos[0] + p.dx;
    p.pos[1] = dueno->pos[1] + p.dy;
    p.pos[2] = dueno->pos[2];
    Sector* s = dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    ResultadoSegmento propio;
    if (!r) r = &propio;
    if (!s || !s->TestSegmento(dueno->pos, p.pos, dueno->poligono, u, l, r)) {
        p.poligono = nullptr;
        return false;
    }
    p.poligono = r->poligono;
    if (p.poligono) p.pos[2] = p.poligono->GetAlturaEn(p.pos[0], p.pos[1]);
    return true;
}

// Dot product of the vectors from q to the target and from q to the owner. With the owner at 0 and
// the target at 10, q = 4 gives 6 * -4 < 0, not passed, and q = 12 gives -2 * -12 > 0, passed.
// Exactly on the target it is 0, so callers also test the distance. It is positive behind the
// owner as well.
bool MotorAnimal::Pasado(const float* q) const {
    return (objetivo[0] - q[0]) * (dueno->pos[0] - q[0]) + (objetivo[1] - q[1]) * (dueno->pos[1] - q[1]) > 0;
}

void MotorAnimal::Suaviza(PasoMotor& p) {
    if (!suavizado) return;
    p.dx = 0.7f * p.dx + 0.3f * ultimoDesp[0];
    p.dy = 0.7f * p.dy + 0.3f * ultimoDesp[1];
}

void MotorAnimal::PasoDeriva(PasoMotor& p) {
    p.dx = CombinaEmpuje(p.dx, sumaEmpuje[0]);
    p.dy = CombinaEmpuje(p.dy, sumaEmpuje[1]);
    if (suavizado) {
        // Far heavier than the blend in Suaviza: the last displacement carries 95%, so a step of 2
        // from rest yields only 0.1.
        p.dx = 0.05f * p.dx + 0.95f * ultimoDesp[0];
        p.dy = 0.05f * p.dy + 0.95f * ultimoDesp[1];
    }
    Segmento(p, 10.0f, 10.0f, nullptr);
}

void MotorAnimal::PasoAvance(PasoMotor& p, bool frenando) {
    p.angulo = dueno->angulo;
    p.velocidadGiro = 0;
    if (frenando) {
        // While braking the animal's own speed adds nothing; only the pushes move it.
        p.dx = sumaEmpuje[0], p.dy = sumaEmpuje[1];
    } else {
        double x, y;
        VectorRumbo(dueno->angulo, x, y);
        p.dx = CombinaEmpuje(float(velocidad * x), sumaEmpuje[0]);
        p.dy = CombinaEmpuje(float(velocidad * y), sumaEmpuje[1]);
    }
    Suaviza(p);
    ResultadoSegmento r;
    if (Segmento(p, 10.0f, 15.0f, &r)) {
        // A step past the target into another polygon stops on the target.
        if (p.poligono != dueno->poligono && Pasado(p.pos)) {
            // The polygon must be searched again from the owner's position, because the one found
            // belongs to the overshot point. If none is found it stays null and the step is
            // refused later. An overshoot inside the same polygon is left for TomaPaso to detect.
            p.pos[0] = objetivo[0], p.pos[1] = objetivo[1];
            Sector* s = dueno->poligono->GetSector();
            p.poligono = s->FindPoligonoDesde2D(dueno->pos[0], dueno->pos[1], p.pos[0], p.pos[1], dueno->poligono);
            if (p.poligono) p.pos[2] = p.poligono->GetAlturaEn(p.pos[0], p.pos[1]);
        }
        return;
    }
    // Blocked short of the target: refused; at the target or past it, the step ends at the block.
    if (Dist2PlanoMotor(r.punto, objetivo) >= 4 && !Pasado(r.punto)) return;
    std::memcpy(p.pos, r.punto, sizeof p.pos);
    p.poligono = r.poligono;
}

void MotorAnimal::PasoDirecto(PasoMotor& p) {
    const uint32_t rumbo = dueno->angulo;
    // Right after a change of medium the animal keeps its direction of travel.
    if (bloqueoMedio > 0 && (reversa == 0) != (direccionBloqueo != 0)) {
        // Applies when the order opposes the direction of the crossing. After entering water
        // forward, reversing keeps the animal in place until the lock runs out, while going on
        // forward is free. This stops it from flickering between the two media at the shore.
        p.angulo = rumbo;
        p.velocidadGiro = 0;
        std::memcpy(p.pos, dueno->pos, sizeof p.pos);
        p.poligono = dueno->poligono;
        p.dx = p.dy = 0;
        return;
    }
    uint32_t giro;
    // The turn builds up only with both the walk and turn keys. Otherwise it fades by 0.7 a step,
    // for example 10, 7, 4.9; the signed conversion keeps turns to the negative side negative.
    if (teclaMarcha && teclaGiro)
        giro = AcercaGiro(velGiroDeseada);
    else
        giro = uint32_t(int32_t(0.7 * double(int32_t(p.velocidadGiro))));
    p.velocidadGiro = giro;
    // Walking backward mirrors the turn, but velocidadGiro keeps the unmirrored sign, so the
    // fading and AcercaGiro work the same in both directions.
    p.angulo = reversa ? rumbo - giro : rumbo + giro;
    double x, y;
    VectorRumbo(rumbo, x, y);
    if (teclaMarcha) {
        const double v = VelocidadMarcha(), m = std::fabs(v);
        // The last displacement is added, the sum is capped at the gear speed and then projected
        // on the heading, which removes sideways sliding. Heading along x at speed 2 with a last
        // displacement of (0, 1.5): (2, 1.5) has length 2.5, is scaled to (1.6, 1.2) and leaves
        // (1.6, 0).
        double sx = v * x + ultimoDesp[0], sy = v * y + ultimoDesp[1];
        const double largo = std::sqrt(sx * sx + sy * sy);
        if (largo > m && largo > 0) sx *= m / largo, sy *= m / largo;
        const double proy = sx * x + sy * y;
        p.dx = float(proy * x), p.dy = float(proy * y);
    } else {
        // p still holds the previous step, so without the walk key the animal coasts, halving its
        // displacement each time before pushes and smoothing.
        p.dx *= 0.5f, p.dy *= 0.5f;
    }
    p.dx = CombinaEmpuje(p.dx, sumaEmpuje[0]);
    p.dy = CombinaEmpuje(p.dy, sumaEmpuje[1]);
    Suaviza(p);
    Segmento(p, 15.0f, 20.0f, nullptr);
}

void MotorAnimal::PasoGiro(PasoMotor& p) {
    const uint32_t rumbo = dueno->angulo;
    p.dx = p.dy = 0;
    std::memcpy(p.pos, dueno->pos, sizeof p.pos);
    p.poligono = dueno->poligono;
    // When what remains is no more than the last turning speed, the step lands exactly on the
    // heading instead of swinging past it. With 3 degrees left and a speed of 5, it turns 3.
    if (DifAngulo(rumboObjetivo, rumbo) <= Modulo(p.velocidadGiro)) {
        p.angulo = rumboObjetivo;
        p.velocidadGiro = rumboObjetivo - rumbo;
        return;
    }
    // Without a turn order the animal turns at its top turning speed.
    const uint32_t m = velGiroDeseada ? Modulo(velGiroDeseada) : velAngularMax;
    // The signed difference chooses the shorter side, and AcercaGiro limits how fast the turn
    // builds up.
    const uint32_t giro = AcercaGiro(int32_t(rumboObjetivo - rumbo) > 0 ? m : 0u - m);
    p.velocidadGiro = giro;
    p.angulo = rumbo + giro;
}

void MotorAnimal::CalculaPaso(PasoMotor& p) {
    if (!dueno) return;
    const uint32_t rumbo = dueno->angulo;
    switch (estadoMov) {
        case EMPUJADO: PasoDeriva(p); break;
        case FRENANDO: PasoAvance(p, true); break;
        case GIRA_HACIA: {
            // The advance runs first because it resets the angle to the owner's. The step
            // therefore follows the old heading, and the new one counts from the next step.
            PasoAvance(p, false);
            // An animal walking backward must point its tail at the target. With a heading of 0
            // and a target at 170 degrees, the aim is 350, so it turns 10 degrees and backs up.
            const uint32_t meta = RumboDe(objetivo[0] - dueno->pos[0], objetivo[1] - dueno->pos[1]) +
                                  (velocidad > 0 ? 0u : kMedioGiroAnimal);
            // The turn limit grows with speed: at speed 4 and maneuverability 0.5 it is 2 degrees
            // a step.
            const uint32_t maximo = GradosAAnguloMotor(double(GetVelocidad()) * maniobrabilidad);
            if (DifAngulo(meta, rumbo) < maximo)
                p.angulo = meta;
            else
                p.angulo = int32_t(meta - rumbo) > 0 ? rumbo + maximo : rumbo - maximo;
            rumboObjetivo = p.angulo;
            p.velocidadGiro = p.angulo - rumbo;
            break;
        }
        case RECTO: PasoAvance(p, false); break;
        case DIRECTO: PasoDirecto(p); break;
        case GIRANDO: PasoGiro(p); break;
        default: break;
    }
}

void MotorAnimal::TomaPaso() {
    movido = 1;
    sinDeslizar = 0;
    // When the push handling takes the step itself, the state rules below must not apply it a
    // second time.
    if (TomaPasoEmpuje(FRENANDO)) return;
    switch (estadoMov) {
        case GIRA_HACIA:
            EvaluaAcercamiento(RECTO, acercandose, ultimaDistancia);
            AplicaGiro(&paso);
            AplicaPaso(&paso);
            break;
        case RECTO:
            // Arrival clears kActivo and the displacement, yet the step is still applied below, so
            // the animal ends at the computed position. The Pasado test catches steps long enough
            // to jump over the arrival radius.
            if (Dist2PlanoMotor(paso.pos, objetivo) < 4 || Pasado(paso.pos)) SetEstadoMov(LLEGADO);
            AplicaPaso(&paso);
            break;
        case DIRECTO:
            if (paso.poligono) paso.pos[2] = paso.poligono->GetAlturaEn(paso.pos[0], paso.pos[1]);
            AplicaPaso(&paso);
            AplicaGiro(&paso);
            break;
        case GIRANDO:
            if (DifAngulo(paso.angulo, rumboObjetivo) <= kDosGradosAnimal) SetEstadoMov(LLEGADO);
            AplicaGiro(&paso);
            break;
        default: break;
    }
}

// Called only after the map and collision tests accept the step. It decides whether the step stays
// in the same medium, crosses over or is refused, and only the first two reach TomaPaso.
void MotorAnimal::CambiaMedio() {
    const bool agua = AguaProfunda(paso.poligono);
    if (dueno->tipoMotor != kEnTierra && dueno->tipoMotor != kNadando) {
        ManejaBloqueo(nullptr, true);
        return;
    }
    if (agua == (dueno->tipoMotor == kNadando)) {
        TomaPaso();
        return;
    }
    // A crossing refused by the lock leaves the word and the model as they were.
    if (bloqueoMedio > 0) {
        ManejaBloqueo(nullptr, true);
        return;
    }
    dueno->tipoMotor = agua ? kNadando : kEnTierra;
    dueno->SetModoModelo(agua ? 4 : 0);
    bloqueoMedio = kBloqueoMedio;
    // Remembers whether the crossing was made forward, which PasoDirecto compares with the current
    // direction while the lock lasts.
    direccionBloqueo = !reversa;
    TomaPaso();
}

// Compares the owner's real polygon before and after the tick, so a refused crossing asks for no
// animation.
void MotorAnimal::Transiciones(const float* inicial, bool aguaAntes) {
    const bool agua = AguaProfunda(dueno->poligono);
    if (agua == aguaAntes || !dueno->animador) return;
    double x, y;
    VectorRumbo(dueno->angulo, x, y);
    // The displacement projected on the heading tells forward from backward, whichever way the
    // step came about, pushes included. No displacement counts as forward.
    const bool adelante = (dueno->pos[0] - inicial[0]) * x + (dueno->pos[1] - inicial[1]) * y >= 0;
    const int32_t peticion =
        aguaAntes ? (adelante ? SALE_AGUA : SALE_AGUA_ATRAS) : (adelante ? ENTRA_AGUA : ENTRA_AGUA_ATRAS);
    if (dueno->animador->GetAnimAvance() != peticion) dueno->animador->SetAnimNivel2(peticion);
}

void MotorAnimal::Tick() {
    movido = 0;
    if (!dueno) {
        Motor::Tick();
        return;
    }
    // Medium and position are taken before any step, because Transiciones needs the state from the
    // start of the tick.
    const bool aguaAntes = AguaProfunda(dueno->poligono);
    float inicial[3];
    std::memcpy(inicial, dueno->pos, sizeof inicial);
    // A resting animal is woken by a push and drifts in this same tick.
    if (!(flags & kActivo) && numEmpujes > 0) SetEstadoMov(EMPUJADO);
    if (flags & kActivo) {
        pasoAnterior = paso;
        CalculaPaso(paso);
        // Comes after CalculaPaso, which needs the keys as the orders left them.
        if (estadoMov == DIRECTO) TomaTeclas();
        AvanzaEstampaColision();
        if (!TestPasoMapa(&paso) || TestChoqueBichos(&paso))
            ManejaBloqueo(nullptr, true);
        else
            CambiaMedio();
    }
    // Tested again rather than joined to the block above, because the step just taken may have
    // ended the movement and cleared kActivo.
    if (!(flags & kActivo)) {
        movido = 1;
        sinDeslizar = 0;
    }
    // The lock runs down in every tick, driven or not, so that a crossing made while walking to a
    // point does not hold the animal for good.
    if (bloqueoMedio > 0) bloqueoMedio--;
    ResetVelocidad();
    Transiciones(inicial, aguaAntes);
    Motor::Tick();
}

// One sequence of calls both writes and reads, so the order and widths here are the recording
// format, and a change breaks existing recordings. Returns 1 on failure, after releasing the motor
// for errors in its own fields.
int MotorAnimal::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Limpia();
    if (Motor::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    auto falla = [this] {
        Release();
        return 1;
    };
    uint8_t relleno[3] = {};
    auto rellena = [&](int32_t n) {
        // Cleared before each use, so bytes read into the padding earlier never carry over and
        // written padding is always zero.
        std::memset(relleno, 0, sizeof relleno);
        s->Serializa(grabar, relleno, n);
    };
    s->SerializaInt32(grabar, estadoMov);
    s->SerializaInt32(grabar, estadoGuardado);
    s->SerializaUint8(grabar, anfibio);
    rellena(3);
    s->SerializaInt32(grabar, bloqueoMedio);
    s->SerializaUint8(grabar, direccionBloqueo);
    rellena(3);
    s->SerializaInt32(grabar, palabraMedio);
    for (uint8_t* b : {&controlDirecto, &teclaMarcha, &teclaGiro, &teclaSegunda, &peticionSuperRapida, &acercandose,
                       &conducido, &segundaPuesta, &superRapido, &sinDeslizar})
        s->SerializaUint8(grabar, *b);
    rellena(2);
    s->SerializaFloat(grabar, ultimaDistancia);
    s->SerializaFloat(grabar, maniobrabilidad);
    if (SerializaPasos(grabar, s)) return falla();
    for (float* v : {&objetivo[0], &objetivo[1], &objetivo[2], &ultimoDesp[0], &ultimoDesp[1]})
        s->SerializaFloat(grabar, *v);
    s->SerializaUint8(grabar, reversa);
    rellena(3);
    for (float* v : {&velMax, &velocidades[0], &velocidades[1], &velocidades[2], &velocidades[3], &velocidad, &acel})
        s->SerializaFloat(grabar, *v);
    s->SerializaUint8(grabar, suavizado);
    rellena(3);
    s->SerializaFloat(grabar, sumaEmpuje[0]);
    s->SerializaFloat(grabar, sumaEmpuje[1]);
    s->SerializaUint32(grabar, numEmpujes);
    // Two words that hold nothing: written as zeros, and discarded when read.
    int32_t ceros[2] = {};
    s->SerializaInt32(grabar, ceros[0]);
    s->SerializaInt32(grabar, ceros[1]);
    s->SerializaInt32(grabar, palabraLibre);
    s->SerializaUint8(grabar, movido);
    s->SerializaUint8(grabar, byteFinal);
    if (s->HayError()) return falla();
    if (!grabar) {
        // Values that no motion rule could have left.
        if (EstadosImposibles() || bloqueoMedio < 0 || bloqueoMedio > kBloqueoMedio) {
            s->MarcaError("animal motor state out of range");
            return falla();
        }
        // The filter is a function pointer and is not recorded, so it is chosen again from the
        // loaded amphibious flag, as in Init.
        filtroPoligono = anfibio ? FiltroSueloAnimalAnfibio : FiltroSueloAnimal;
    }
    return 0;
}
