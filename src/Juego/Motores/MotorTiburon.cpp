// The shark's motor: a swim step toward a point in three dimensions, a turn at a fixed rate, and
// the body bending with the turn.
#include "Juego/Motores/MotorTiburon.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/SecuenciaMotor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
constexpr uint32_t kMovidoTiburon = 0x4000;
constexpr float kPiTiburon = 3.14159265358979f;
constexpr float kGradoTiburon = kPiTiburon / 180.0f;
// The fixed turning rate and the tolerance of a finished turn: 4.5 degrees.
const uint32_t kGiroTiburon = GradosAAnguloMotor(4.5);
constexpr float kVelocidadReposo = 5.0f;
constexpr float kAlturaReposo = 38.0f;
constexpr float kSubidaEmerge = 3.0f;
// The window reaches 4.5 to either side of the rest height and one move is 3.0, so a body rising
// or sinking lands inside it and cannot hop back and forth across it.
constexpr float kToleranciaEmerge = 4.5f;
constexpr uint32_t kEstadoBajoAgua = 6;

// Gives the square of the distance, so limits compared with it are squares too: 4.0 means two
// units.
float Dist2Tiburon(const float* a, const float* b) {
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}
} // namespace

// A null polygon is refused. TestPasoMapa relies on this, because PasoDePosicion leaves the step
// without a polygon when it finds no way on.
bool MotorTiburon::FiltroAgua(const PoligonoSuelo* p) {
    return p && (p->flags & PoligonoSuelo::kTransitable) && p->tipoSuelo >= 2 && p->tipoSuelo <= 4;
}

// Zeroes the joint limits along with the motion, so Init has to call it before it reads the joint
// keys, and a load before it reads the block.
void MotorTiburon::Limpia() {
    estadoTiburon = INACTIVO;
    suavizado = marcaFin = 1;
    std::memset(ultimoDesplazamiento, 0, sizeof ultimoDesplazamiento);
    std::memset(objetivo, 0, sizeof objetivo);
    reservado = ultimaSubida = velocidad = alturaInicial = distanciaInicial = 0;
    rumboObjetivo = anguloReservado = ritmoGiro = giroActual = 0;
    aceleracionGiro = GradosAAnguloMotor(2.0);
    arista = nullptr;
    solapado = nullptr;
    aristaAlcanzada = 0;
    paso = PasoMotor{};
    for (float* v : {dobleObjetivo, doble, dobleAcel, dobleMax, dobleVelMax})
        std::memset(v, 0, sizeof(float) * kArticulaciones);
}

// Returns 1 after releasing everything when the base motor fails; otherwise the result of
// preparing the animation requests, which is kept until the joint keys have been read.
int MotorTiburon::Init(NodoMsb* nodo, Bicho* b) {
    Release();
    if (Motor::Init(nodo, b)) {
        Release();
        return 1;
    }
    Limpia();
    tipoMotor = 8;
    filtroPoligono = FiltroAgua;
    const int r = peticiones.Init(dueno);
    // Per joint: acceleration, limit, full-bend speed; the head's keys come first in the file.
    struct Clave {
        const char* nombre;
        int articulacion;
    };
    static constexpr Clave kClaves[] = {
        {"CABEZA", CABEZA}, {"RAIZ", RAIZ}, {"DORSAL", DORSAL}, {"ANTECOLA", ANTECOLA}, {"COLA", COLA}};
    for (const Clave& c : kClaves) {
        char clave[40];
        float* destinos[3] = {&dobleAcel[c.articulacion], &dobleMax[c.articulacion], &dobleVelMax[c.articulacion]};
        const char* prefijos[3] = {"ACEL_TORSION_", "MAX_TORSION_", "MAX_VEL_ANG_TORSION_"};
        for (int i = 0; i < 3; i++) {
            // Joins a prefix and a joint name, for example MAX_TORSION_COLA. The longest key has
            // 28 characters, so it fits the buffer; a longer joint name would be cut and its tag
            // not found. The tags hold degrees and the tables radians: 90 becomes about 1.57, and
            // a missing tag gives 0.
            std::snprintf(clave, sizeof clave, "%s%s", prefijos[i], c.nombre);
            *destinos[i] = (nodo ? nodo->GetFloatTag(clave, 0.0f) : 0.0f) * kPiTiburon / 180.0f;
        }
    }
    return r;
}

// Besides the shark's own state this keeps the generic estado and kActivo in step with it. Tick
// moves nothing without kActivo, so entering a swimming or turning state by a bare assignment from
// rest would leave the body still.
void MotorTiburon::SetEstadoTiburon(int32_t nuevo) {
    estadoTiburon = nuevo;
    switch (nuevo) {
        case INACTIVO:
        case FALLIDO:
            std::memset(ultimoDesplazamiento, 0, sizeof ultimoDesplazamiento);
            paso.dx = paso.dy = 0;
            ritmoGiro = kGiroTiburon;
            velocidad = kVelocidadReposo;
            estado = nuevo == FALLIDO ? ESTADO_FALLIDO : ESTADO_HECHO;
            flags &= ~kActivo;
            break;
        case INERTE:
        // The last displacement is kept here, unlike in the failed state, so a swim ordered
        // straight after an arrival blends on from the stride it had.
        case HECHO:
            estado = ESTADO_HECHO;
            flags &= ~kActivo;
            break;
        case GIRA_PARA_PUNTO:
        case GIRA_PARA_ARISTA:
            // A blocked swim leaves in the step a refused position, perhaps with no polygon.
            // Taking the owner's place again is what lets the turn pass TestPasoMapa in the next
            // Tick.
            if (dueno) {
                std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
                paso.poligono = dueno->poligono;
            }
            [[fallthrough]];
        case GIRANDO:
        case NADANDO:
        case NADANDO_ARISTA:
            estado = ESTADO_EN_CURSO;
            flags |= kActivo;
            break;
        default: break;
    }
}

void MotorTiburon::SetModoVelocidad(float v) { velocidad = v; }

void MotorTiburon::SetVelocidadGiro(uint32_t v) { ritmoGiro = v; }

// An order to a point less than two units away is done at once. Otherwise it prepares the step
// from the owner's place and leaves the movement to Tick, which works out the bearing anew each
// time.
void MotorTiburon::NadarHacia(const float* punto, float v) {
    if (estadoTiburon == INERTE || !dueno || !punto) return;
    if (Dist2Tiburon(punto, dueno->pos) < 4.0f) {
        SetEstadoTiburon(HECHO);
        return;
    }
    velocidad = v;
    ritmoGiro = kGiroTiburon;
    std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
    paso.poligono = dueno->poligono;
    std::memcpy(objetivo, punto, sizeof objetivo);
    suavizado = 1;
    alturaInicial = dueno->pos[2];
    const float dx = punto[0] - dueno->pos[0], dy = punto[1] - dueno->pos[1];
    const float plano = std::sqrt(dx * dx + dy * dy);
    // The floor of 0.1 keeps the pitch below from dividing by zero when the target lies straight
    // above or below.
    distanciaInicial = plano < 0.1f ? 0.1f : plano;
    rumboObjetivo = RumboDe(dx, dy);
    peticiones.SetGiro(kAnimNadar, 0);
    SetEstadoTiburon(NADANDO);
    // The root joint pitches toward the target and keeps this goal for the whole swim, since
    // DoblaCuerpo sets goals only from the head on. Ten up over ten along gives atan(1), about
    // 0.79 radians; ten straight up gives atan(100), about 1.56.
    dobleObjetivo[RAIZ] = std::atan((punto[2] - dueno->pos[2]) / distanciaInicial);
}

void MotorTiburon::PasoAlOtroLado() {
    std::memcpy(paso.pos, objetivo, sizeof paso.pos);
    // Without an edge or a neighbour the step ends with a null polygon, so callers must test it
    // before they apply the step.
    paso.poligono = arista ? arista->vecino : nullptr;
    if (paso.poligono) paso.poligono->AcercaPuntoAlCentro(paso.pos[0], paso.pos[1]);
}

void MotorTiburon::NadarHaciaArista(const float* punto, AristaPoligono* a, float v) {
    if (estadoTiburon == INERTE || !dueno || !punto) return;
    // The edge must belong to the polygon the owner is in now; an edge of another polygon fails
    // the order before anything is stored.
    if (!a || !dueno->poligono || a->GetPoligono() != dueno->poligono) {
        SetEstadoTiburon(FALLIDO);
        return;
    }
    arista = a;
    std::memcpy(objetivo, punto, sizeof objetivo);
    if (Dist2Tiburon(punto, dueno->pos) >= 4.0f) {
        NadarHacia(punto, v);
        // NadarHacia has already set the activity flag and the generic state, so only the number
        // changes here. From then on Tick runs NadaAArista, which may leave the polygon, where
        // NadaAPunto may not.
        if (estadoTiburon == NADANDO) estadoTiburon = NADANDO_ARISTA;
        return;
    }
    PasoAlOtroLado();
    if (TestPasoMapa(&paso)) {
        AplicaPaso(&paso);
        SetEstadoTiburon(HECHO);
    } else {
        SetEstadoTiburon(FALLIDO);
    }
}

intptr_t MotorTiburon::GirarHacia(const ArgsMotor& a) {
    NadarHacia(reinterpret_cast<const float*>(a.v[0]), SecuenciaMotor::FloatDePalabra(a.v[1]));
    return 0;
}

intptr_t MotorTiburon::GirarHaciaExt(const ArgsMotor& a) {
    NadarHaciaArista(reinterpret_cast<const float*>(a.v[0]), reinterpret_cast<AristaPoligono*>(a.v[1]),
                     SecuenciaMotor::FloatDePalabra(a.v[2]));
    return 0;
}

// Succeeds only when the owner's polygon carries the transfer flag and the manager has a
// destination for it. The owner is then placed there directly, with no map or collision test, and
// Stop ends any movement under way. A missing transfer sets the failed state and returns 0.
intptr_t MotorTiburon::UsarTransferPoligono(const ArgsMotor&) {
    if (estadoTiburon == INERTE || !dueno) return 0;
    PoligonoSuelo* origen = dueno->poligono;
    const GestorAutoTransfers* g =
        g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->autoTransfers.get() : nullptr;
    const AutoTransfer* t =
        origen && (origen->flags & GestorAutoTransfers::kFlagPoligono) && g ? g->FindAutoTransfer(origen) : nullptr;
    if (!t || !t->destino) {
        SetEstadoTiburon(FALLIDO);
        return 0;
    }
    paso.poligono = t->destino;
    std::memcpy(paso.pos, t->pos, sizeof paso.pos);
    paso.angulo = t->anguloDestino;
    const float p[3] = {t->pos[0], t->pos[1], t->pos[2]};
    dueno->SetPosicionPoligono(p, t->destino, t->anguloDestino);
    Stop();
    return 1;
}

void MotorTiburon::GirarA(uint32_t angulo) {
    if (estadoTiburon == INERTE || !dueno) return;
    // Within 4.5 degrees the order counts as done and the heading stays as it is: from 10 degrees,
    // an order to 13 leaves the body at 10.
    if (DifAngulo(angulo, dueno->angulo) <= kGiroTiburon) {
        SetEstadoTiburon(HECHO);
        return;
    }
    ritmoGiro = kGiroTiburon;
    std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
    paso.poligono = dueno->poligono;
    rumboObjetivo = angulo;
    SetEstadoTiburon(GIRANDO);
}

void MotorTiburon::QuietoAhora() {
    peticiones.SetGiro(0, 0);
    peticiones.SetQuieto(kAnimQuieto);
    // The idle request is applied on the spot and then cleared, so it neither waits for the end of
    // Tick nor is applied a second time there.
    peticiones.Aplica();
    peticiones.Limpia();
}

void MotorTiburon::Stop() {
    if (estadoTiburon == INERTE) return;
    giroActual = 0;
    // HECHO alone would keep the last displacement, and the next swim would start with a part of
    // it; a stop has to clear it first.
    std::memset(ultimoDesplazamiento, 0, sizeof ultimoDesplazamiento);
    SetEstadoTiburon(HECHO);
    QuietoAhora();
}

void MotorTiburon::Desactivar() {
    if (estadoTiburon == INERTE) return;
    SetEstadoTiburon(EMERGIENDO);
}

void MotorTiburon::Parar() {
    if (estadoTiburon == INERTE) return;
    Limpia();
}

bool MotorTiburon::SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int) {
    if (estadoTiburon == INERTE) return comprueba != 0;
    if (!dueno || !punto) return false;
    paso.angulo = angulo;
    std::memcpy(paso.pos, punto, sizeof paso.pos);
    paso.poligono = pol;
    // The step is filled before the test, so a refusal leaves the refused place in paso while the
    // owner stays where it was. Without comprueba the owner is placed with no test at all.
    if (comprueba && !TestPasoMapa(&paso)) {
        SetEstadoTiburon(FALLIDO);
        return false;
    }
    const float p[3] = {punto[0], punto[1], punto[2]};
    dueno->SetPosicionPoligono(p, pol, angulo);
    SetEstadoTiburon(HECHO);
    return true;
}

// Length of the last applied step on the plane: a displacement of 3 and 4 gives 5. The rise is
// left out, so a body going straight up reads 0.
float MotorTiburon::GetVelocidad() {
    return std::sqrt(ultimoDesplazamiento[0] * ultimoDesplazamiento[0] +
                     ultimoDesplazamiento[1] * ultimoDesplazamiento[1]);
}

void MotorTiburon::Resincroniza() {
    if (!cargado || !dueno) return;
    paso.angulo = dueno->angulo;
    std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
    paso.poligono = dueno->poligono;
    // A shark loaded while it swims keeps its turn, stride and swimming animation, so that the
    // loaded game goes on as the saved one did and saving it again gives the same block.
    if (!IsMovil()) {
        paso.velocidadGiro = 0;
        paso.dx = paso.dy = 0;
        giroActual = 0;
        QuietoAhora();
    }
    dueno->tipoMotor = kEstadoBajoAgua;
}

// Changes the heading and leaves the position alone. The auxiliary model position is set at the
// floor height under the body, not at the swimming height, and is skipped when there is no
// polygon.
void MotorTiburon::AplicaGiro(PasoMotor* p) {
    if (!p || !dueno) return;
    giroActual = p->velocidadGiro;
    dueno->angulo = p->angulo;
    dueno->flagsEstado |= kMovidoTiburon;
    if (dueno->poligono)
        dueno->SetPosModeloAux(dueno->pos[0], dueno->pos[1],
                               dueno->poligono->GetAlturaEn(dueno->pos[0], dueno->pos[1]));
}

// Moves the owner without touching its heading; a caller that wants both also calls AplicaGiro.
void MotorTiburon::AplicaPaso(PasoMotor* p) {
    if (!p || !dueno) return;
    ultimoDesplazamiento[0] = p->dx, ultimoDesplazamiento[1] = p->dy;
    std::memcpy(dueno->pos, p->pos, sizeof dueno->pos);
    dueno->poligono = p->poligono;
    dueno->flagsEstado |= kMovidoTiburon;
    if (dueno->animador) dueno->animador->UpdateSector(p->poligono);
    if (dueno->poligono)
        dueno->SetPosModeloAux(dueno->pos[0], dueno->pos[1],
                               dueno->poligono->GetAlturaEn(dueno->pos[0], dueno->pos[1]));
}

// Looks only at the polygon under the step's point; the body's volume is not tested against the
// map.
bool MotorTiburon::TestPasoMapa(PasoMotor* p) { return p && FiltroAgua(p->poligono); }

bool MotorTiburon::TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) {
    if (!p || !e || !pos || !dueno || !dueno->volumen || !e->volumen || !p->poligono || !e->poligono) return false;
    // Only bodies with a lower tipoColision than the owner's count: for an owner of 3, another 3
    // is ignored and a 2 is tested. Bodies in another sector, or lacking a volume or polygon,
    // never collide here.
    if (e->tipoColision >= dueno->tipoColision) return false;
    if (p->poligono->GetSector() != e->poligono->GetSector()) return false;
    return VolColision::Intersecta(dueno->volumen, p->pos, p->angulo, e->volumen, pos, angulo);
}

bool MotorTiburon::TestColisionCon(PasoMotor* p, Bicho* e) { return e && TestColisionBicho(p, e, e->pos, e->angulo); }

bool MotorTiburon::BuscaBichoSolapado(PasoMotor* p) {
    // Cleared before any test, so an early return cannot leave a body from an earlier search.
    solapado = nullptr;
    if (!dueno || !dueno->volumen || !dueno->poligono || !g_Mundo) return false;
    ListaEnlazada<Bicho*>& cuerpos = g_Mundo->categorias[3].miembros;
    for (NodoLista* n = cuerpos.GetPrimerNodo(); n; n = cuerpos.GetSiguiente(n)) {
        Bicho* e = ListaEnlazada<Bicho*>::GetElemento(n);
        if (e != dueno && TestColisionCon(p, e)) {
            solapado = e;
            return true;
        }
    }
    return false;
}

void MotorTiburon::PasoDeGiro() {
    paso.angulo = dueno->angulo;
    paso.velocidadGiro = 0;
    if (dueno->angulo == rumboObjetivo) {
        paso.angulo = rumboObjetivo;
        return;
    }
    // A full turn is the whole 32-bit range, so the signed difference picks the shorter way round.
    // From 350 degrees to 10 it wraps to plus 20 and the turn is positive; exactly half a turn
    // goes negative.
    const bool positivo = int32_t(rumboObjetivo - dueno->angulo) > 0;
    paso.velocidadGiro = positivo ? ritmoGiro : 0u - ritmoGiro;
    paso.angulo = dueno->angulo + paso.velocidadGiro;
    // When the heading after the step is within 4.5 degrees of the goal it lands on it, so the
    // body does not swing around it. At the usual rate, 8 degrees to go are turned in one tick,
    // and with 2 to go the overshoot is replaced by a turn of 2.
    if (DifAngulo(paso.angulo, rumboObjetivo) <= kGiroTiburon) {
        paso.angulo = rumboObjetivo;
        paso.velocidadGiro = rumboObjetivo - dueno->angulo;
    }
}

void MotorTiburon::PasoDePosicion() {
    const float* o = dueno->pos;
    float u[3] = {objetivo[0] - o[0], objetivo[1] - o[1], objetivo[2] - o[2]};
    const float largo = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (float& c : u) c = largo > 0 ? c / largo : 0.0f;
    const float plano2 = u[0] * u[0] + u[1] * u[1];
    float d[3] = {};
    // plano2 is the flat share of the unit direction. At 0.5 or less the target is at least 45
    // degrees above or below, and the body goes straight at it whatever its heading.
    if (plano2 <= 0.5f) {
        for (int i = 0; i < 3; i++) d[i] = velocidad * u[i];
    } else {
        const double a = double(dueno->angulo) / kBinarioPorRadian;
        // Scales the stride by how well the body faces the target: full when aligned, half at 60
        // degrees off on a level path, none at 0.1 or less. Dividing by plano2 makes the flat part
        // of the step equal the speed: with speed 5 and direction (0.8, 0, 0.6), t is 1.25 and the
        // step is 5 along and 3.75 up.
        const float t = (float(std::cos(a)) * u[0] + float(std::sin(a)) * u[1]) / plano2;
        if (t > 0.1f)
            for (int i = 0; i < 3; i++) d[i] = velocidad * t * u[i];
    }
    // Blends in two fifths of the last step, so speed builds up gradually: a stride of 5 from rest
    // gives 3, then 4.2, then 4.68.
    if (suavizado) {
        d[0] = 0.6f * d[0] + 0.4f * ultimoDesplazamiento[0];
        d[1] = 0.6f * d[1] + 0.4f * ultimoDesplazamiento[1];
        d[2] = 0.6f * d[2] + 0.4f * ultimaSubida;
    }
    for (int i = 0; i < 3; i++) paso.pos[i] = o[i] + d[i];
    aristaAlcanzada = 0;
    // Stays null unless the walk through the sector ends freely or at the wanted edge, and the
    // null polygon is what callers see as a blocked step.
    paso.poligono = nullptr;
    if (Sector* s = dueno->poligono ? dueno->poligono->GetSector() : nullptr) {
        ResultadoSegmento r;
        bool alcanzada = false;
        const bool libre = s->TestSegmentoHastaArista(o, paso.pos, dueno->poligono, 1e8f, 1e8f, arista, &alcanzada, &r);
        aristaAlcanzada = alcanzada ? 1 : 0;
        if (libre || alcanzada) {
            paso.poligono = r.poligono;
            std::memcpy(paso.pos, r.punto, sizeof paso.pos);
        }
    }
    // At the edge but more than two units below the target, the body rises in place by its speed.
    // Keeping its own polygon makes NadaAArista treat this as swimming on, not as a crossing.
    if (aristaAlcanzada && objetivo[2] > paso.pos[2] + 2.0f) {
        paso.pos[0] = o[0], paso.pos[1] = o[1];
        paso.pos[2] = o[2] + velocidad;
        paso.poligono = dueno->poligono;
    } else if (paso.poligono) {
        const float suelo = paso.poligono->GetAlturaEn(paso.pos[0], paso.pos[1]);
        if (paso.pos[2] < suelo) paso.pos[2] = suelo;
    }
    // Measured after the clipping and the floor, so the next blend and GetVelocidad work from the
    // movement really made.
    paso.dx = paso.pos[0] - o[0];
    paso.dy = paso.pos[1] - o[1];
    ultimaSubida = paso.pos[2] - o[2];
}

// The first block switches smoothing off, so the old stride no longer pushes the body aside, and a
// second one fails. If a turn in place comes between, Tick switches smoothing on again and the
// swim gets a fresh try.
void MotorTiburon::Bloqueado(int32_t estadoGiro) {
    if (!suavizado) {
        marcaFin = 1;
        SetEstadoTiburon(FALLIDO);
        return;
    }
    if (DifAngulo(rumboObjetivo, dueno->angulo) > kGiroTiburon) {
        SetEstadoTiburon(estadoGiro);
    } else {
        paso.angulo = rumboObjetivo;
        AplicaGiro(&paso);
    }
    suavizado = 0;
}

void MotorTiburon::NadaAPunto() {
    rumboObjetivo = RumboDe(objetivo[0] - dueno->pos[0], objetivo[1] - dueno->pos[1]);
    PasoDeGiro();
    AplicaGiro(&paso);
    PasoDePosicion();
    // A swim to a point must stay inside the owner's polygon, so a step that ends in another one
    // counts as blocked even if it is water.
    if (!TestPasoMapa(&paso) || paso.poligono != dueno->poligono) {
        Bloqueado(GIRA_PARA_PUNTO);
        return;
    }
    const float* o = dueno->pos;
    // A negative product means the step went past the target on that axis, and one axis is enough:
    // from 8 to 12 with the target at 10 gives -2 times 2. Without this a long stride could jump
    // over the target and turn back.
    const bool pasado = (o[0] - objetivo[0]) * (paso.pos[0] - objetivo[0]) < 0 ||
                        (o[1] - objetivo[1]) * (paso.pos[1] - objetivo[1]) < 0 ||
                        (o[2] - objetivo[2]) * (paso.pos[2] - objetivo[2]) < 0;
    if (Dist2Tiburon(paso.pos, objetivo) < paso.dx * paso.dx + paso.dy * paso.dy || pasado) {
        marcaFin = 1;
        SetEstadoTiburon(HECHO);
    }
    AplicaPaso(&paso);
}

void MotorTiburon::NadaAArista() {
    rumboObjetivo = RumboDe(objetivo[0] - dueno->pos[0], objetivo[1] - dueno->pos[1]);
    PasoDeGiro();
    AplicaGiro(&paso);
    PasoDePosicion();
    if (!TestPasoMapa(&paso)) {
        Bloqueado(GIRA_PARA_ARISTA);
        return;
    }
    PoligonoSuelo* otro = arista ? arista->vecino : nullptr;
    if (paso.poligono == dueno->poligono) {
        // Within two units of the target the body is put across the edge without waiting for a
        // step to cross it.
        if (Dist2Tiburon(paso.pos, objetivo) < 4.0f) {
            PasoAlOtroLado();
            SetEstadoTiburon(HECHO);
            marcaFin = 0;
        }
        if (paso.poligono) AplicaPaso(&paso);
    } else if (paso.poligono == otro && aristaAlcanzada) {
        AplicaPaso(&paso);
        SetEstadoTiburon(HECHO);
    } else if (!suavizado) {
        PasoAlOtroLado();
        if (paso.poligono) AplicaPaso(&paso);
        SetEstadoTiburon(paso.poligono ? HECHO : FALLIDO);
        marcaFin = 0;
    } else {
        Bloqueado(GIRA_PARA_ARISTA);
    }
}

void MotorTiburon::Emerge() {
    std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
    paso.poligono = dueno->poligono;
    paso.angulo = dueno->angulo;
    if (!TestPasoMapa(&paso)) {
        SetEstadoTiburon(FALLIDO);
        return;
    }
    const float reposo = paso.poligono->GetAlturaEn(paso.pos[0], paso.pos[1]) + kAlturaReposo;
    // With the floor at 100 the rest height is 138: a body at 130 goes to 133, then 136, then
    // lands on 138 and becomes inert, after which orders to swim or turn are ignored.
    if (std::fabs(dueno->pos[2] - reposo) <= kToleranciaEmerge) {
        paso.pos[2] = reposo;
        SetEstadoTiburon(INERTE);
    } else {
        paso.pos[2] += dueno->pos[2] < reposo ? kSubidaEmerge : -kSubidaEmerge;
    }
    paso.dx = paso.dy = 0;
    AplicaPaso(&paso);
}

void MotorTiburon::DoblaCuerpo() {
    // giroActual is unsigned, and a negative turn is stored as its wrapped value; the signed cast
    // gives it back its direction.
    const float w = float(double(int32_t(giroActual)) / kBinarioPorRadian);
    for (int j = CABEZA; j < kArticulaciones; j++) {
        const float tope = dobleVelMax[j];
        float meta;
        // The bend grows with the turning speed up to the joint's limit. With a limit of 30
        // degrees reached at 9 per tick, a turn of 4.5 bends 15, and faster turns stay at 30. The
        // head bends the opposite way.
        if (std::fabs(w) > tope)
            meta = std::copysign(dobleMax[j], w);
        else if (tope > 0)
            meta = w * dobleMax[j] / tope;
        else
            meta = doble[j]; // no defined bend at rest with a zero full-bend speed: it stays
        dobleObjetivo[j] = j == CABEZA ? -meta : meta;
    }
    // Each joint moves by its full rate while more than that remains, then by one degree, then
    // lands. At a rate of 5 toward 11.5 degrees it passes 5, 10 and 11 and ends on 11.5, without
    // overshooting.
    for (int j = 0; j < kArticulaciones; j++) {
        const float dif = dobleObjetivo[j] - doble[j];
        if (std::fabs(dif) > dobleAcel[j])
            doble[j] += std::copysign(dobleAcel[j], dif);
        else if (std::fabs(dif) > kGradoTiburon)
            doble[j] += std::copysign(kGradoTiburon, dif);
        else
            doble[j] = dobleObjetivo[j];
    }
    if (!dueno) return;
    dueno->SetArticulacion12(doble[RAIZ]);
    dueno->SetArticulacion13(doble[CABEZA], doble[DORSAL], doble[ANTECOLA], doble[COLA]);
}

void MotorTiburon::Tick() {
    if ((flags & kActivo) && dueno) {
        switch (estadoTiburon) {
            case EMERGIENDO: Emerge(); break;
            case GIRANDO:
            case GIRA_PARA_PUNTO:
            case GIRA_PARA_ARISTA:
                PasoDeGiro();
                if (!TestPasoMapa(&paso)) {
                    SetEstadoTiburon(FALLIDO);
                    break;
                }
                // Compares the heading from before this tick's turn, so a turn that reaches its
                // goal now is declared finished in the next tick, when the interrupted swim, if
                // there was one, goes on.
                if (DifAngulo(dueno->angulo, rumboObjetivo) <= kGiroTiburon) {
                    paso.angulo = rumboObjetivo;
                    suavizado = 1;
                    const int32_t siguiente = estadoTiburon == GIRANDO           ? HECHO
                                              : estadoTiburon == GIRA_PARA_PUNTO ? NADANDO
                                                                                 : NADANDO_ARISTA;
                    SetEstadoTiburon(siguiente);
                }
                AplicaGiro(&paso);
                break;
            case NADANDO: NadaAPunto(); break;
            case NADANDO_ARISTA: NadaAArista(); break;
            default: break;
        }
        DoblaCuerpo();
        Motor::Tick();
    }
    // Outside the activity test, so requests are also applied and cleared while the body is at
    // rest.
    peticiones.Aplica();
    peticiones.Limpia();
}

// One sequence both writes and reads, so the order of the calls is the save format. A failure
// releases the motor and returns 1.
int MotorTiburon::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Limpia();
    if (Motor::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    uint8_t relleno[2] = {};
    s->SerializaInt32(grabar, estadoTiburon);
    s->SerializaUint8(grabar, suavizado);
    s->SerializaUint8(grabar, marcaFin);
    s->Serializa(grabar, relleno, sizeof relleno);
    for (float* v : {&ultimoDesplazamiento[0], &ultimoDesplazamiento[1], &objetivo[0], &objetivo[1], &objetivo[2],
                     &reservado, &ultimaSubida, &velocidad, &alturaInicial, &distanciaInicial})
        s->SerializaFloat(grabar, *v);
    for (uint32_t* v : {&rumboObjetivo, &anguloReservado, &ritmoGiro, &giroActual, &aceleracionGiro})
        s->SerializaUint32(grabar, *v);
    bool falla = s->HayError() || SerializaRefPoligono(grabar, arista, s) || SerializaRefBicho(grabar, solapado, s);
    if (!falla) {
        s->SerializaUint8(grabar, aristaAlcanzada);
        falla = s->HayError() || paso.Serializa(grabar, s) || peticiones.Serializa(grabar, s);
    }
    if (!falla) {
        // The joint limits are saved as well, so after a load they replace those Init read from
        // the node.
        for (float* v : {dobleObjetivo, doble, dobleAcel, dobleMax, dobleVelMax})
            for (int j = 0; j < kArticulaciones; j++) s->SerializaFloat(grabar, v[j]);
        falla = s->HayError();
    }
    // A state no rule reaches is a damaged save.
    if (!grabar && (estadoTiburon < INACTIVO || estadoTiburon > FALLIDO)) falla = true;
    if (falla) {
        Release();
        return 1;
    }
    return 0;
}
