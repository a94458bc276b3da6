// Getting into a compartment and out of it again.
#include "Juego/Bichos/InteraccionBicho.h"

#include "Juego/Animacion/PuntosMundo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TipoAproximacion.h"
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Geometria/GeometriaPlano.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/MotorPuntos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A full turn is 2^32 units, so sums of angles wrap around by themselves in uint32_t arithmetic.
constexpr double kRadianesPorBinario = 2.0 * kPi / 4294967296.0;
constexpr uint32_t kMediaVuelta = 0x80000000u;
// The world lists an occupant leaves besides the extra ones.
constexpr int32_t kListasOcupante = 0xd;
// Gap left between the container's outline and the owner's body when an exit point is computed.
constexpr float kHolgura = 0.5f;
// Ground kinds of water.
bool EsAgua(int32_t t) { return t >= 2 && t <= 4; }

// Rounds to the nearest unit and goes through int64_t so that a negative angle wraps instead of
// overflowing: -pi/2 becomes -1073741824, which is kept as 0xC0000000.
uint32_t ABinario(double radianes) {
    return uint32_t(int64_t(std::floor(radianes / kRadianesPorBinario + 0.5)) & 0xffffffffLL);
}

// One degree step of the search: +1, -1, +2, -2 ... for k = 1, 2, 3...
uint32_t AnguloCandidato(int32_t k) {
    if (k == 0) return 0;
    const int64_t grados = (k + 1) / 2;
    // Multiplying before dividing keeps the error below one unit at any step. For k = 4, grados is
    // 2 and binario 23860929; k is even, so the result is its negative, 0xFE93E93F.
    const int64_t binario = grados * 2147483648LL / 180;
    return uint32_t((k % 2 ? binario : -binario) & 0xffffffffLL);
}

// Scales v to the length, measured over x, y and z; a null vector points along +x.
void Escala(float v[3], float longitud) {
    const double l = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    // Guards the division below, which has no direction to keep when the vector is null.
    if (l <= 0.0) {
        v[0] = longitud, v[1] = v[2] = 0;
        return;
    }
    for (int i = 0; i < 3; i++) v[i] = float(v[i] * (longitud / l));
}

} // namespace

// Indexed by mode, and the first column must repeat the row's index because SetModo checks it.
// Rows 1 and 0 also serve as the alternatives tried for modes 2 and above, and GetPosAproximacion
// picks row 1 or 2 by the ground. Rows 2 and 4 differ only in the mode, which makes Termina choose
// a random facing for 4.
const InteraccionBicho::ModoSalida InteraccionBicho::kModosSalida[kNumModosSalida] = {
    {0, 11, TMOV_ALIADO_AGACHADO}, {1, 1, TMOV_ALIADO},         {2, 5, TMOV_ALIADO_NADANDO},
    {3, 6, TMOV_ALIADO_BUCEANDO},  {4, 5, TMOV_ALIADO_NADANDO},
};

InteraccionBicho::~InteraccionBicho() {
    activo = 0;
    aleatorio.Clear();
}

// Only drops pointers: the occupant record belongs to the compartment. The owner is dropped too,
// so a caller that still needs it has to keep it aside, as Serializa does.
void InteraccionBicho::Reset() {
    activo = fin = 0;
    dueno = nullptr;
    ocupanteHab = nullptr;
    listasQuitadas = listasExtra = 0;
    conductor = saliendo = listasSuspendidas = 0;
    estadoGuardado = estadoSalida = tipoMovimiento = 0;
    anguloForzado = 0;
    hayAnguloForzado = 0;
    modo = dentro = 0;
    colocadoDentro = 0;
    contenedorPendiente = nullptr;
    aleatorio.Clear();
}

int InteraccionBicho::Load(Bicho* d, const NodoMsb*) {
    Reset();
    dueno = d;
    activo = 1;
    // Seeding from the owner's name ties the sequence of random facings to the entity.
    aleatorio.SetSemillaNombre(d ? d->GetNombreToken() : nullptr);
    return 0;
}

// The entry is deferred to the next Update, which treats the owner as already inside. A null
// container is ignored and does not cancel a pending entry.
void InteraccionBicho::SetBicho(Bicho* contenedor) {
    if (contenedor) contenedorPendiente = contenedor;
}

Bicho* InteraccionBicho::Contenedor() const { return dueno ? dueno->dentroDe : nullptr; }

// The stored record pointer is only compared with the one the compartment holds now, never
// followed, so the test also works after the compartment has destroyed the record.
bool InteraccionBicho::TieneOcupante() const {
    const Bicho* c = Contenedor();
    return c && c->habitaculo && ocupanteHab && c->habitaculo->FindOcupante(dueno) == ocupanteHab;
}

// The owner's tipoMotor holds its physical state number, which is why Start and Avisa read it from
// there.
void InteraccionBicho::SetEstadoDueno(int32_t estado) {
    if (dueno) dueno->tipoMotor = uint32_t(estado);
}

// An owner without a motor accepts everything. Otherwise the motor judges the state, and the point
// and polygon travel as pointers in integer slots, valid only during the call.
bool InteraccionBicho::AceptaMotor(int32_t estado, const float punto[3], PoligonoSuelo* poligono) const {
    if (!dueno->motor) return true;
    ArgsMotor a;
    a.v[0] = estado;
    a.v[1] = reinterpret_cast<intptr_t>(punto);
    a.v[2] = reinterpret_cast<intptr_t>(poligono);
    return dueno->motor->PuedeAccion(a) != 0;
}

// The owner is told first, with the container as argument, even if it has no occupant record. The
// record is looked up after that call, so ocupanteHab is refreshed with whatever the compartment
// holds by then. The container's argument carries the owner's current state in valor and lives on
// the stack, so a receiver must not keep its address.
void InteraccionBicho::Avisa(int32_t evento) {
    Bicho* c = Contenedor();
    if (!c || !c->habitaculo) return;
    dueno->NotifyEvento(evento, reinterpret_cast<intptr_t>(c));
    OcupanteHabitaculo* o = c->habitaculo->FindOcupante(dueno);
    if (!o) return;
    ocupanteHab = o;
    AvisoSubida ev{o, int32_t(dueno->tipoMotor), 0};
    c->NotifyEvento(evento, reinterpret_cast<intptr_t>(&ev));
}

void InteraccionBicho::Update() {
    if (!activo || !dueno) return;
    if (Bicho* c = contenedorPendiente) {
        // Cleared before Start so that a refused entry is not tried again on every update.
        contenedorPendiente = nullptr;
        Start(c, true);
    }
    Avisa(34);
}

void InteraccionBicho::UpdateAproximacion() {
    if (!activo || !dueno) return;
    // The container seats the owner again, but the place and facing saved are the ones the game had:
    // an occupant turned inside (a sleeper woken in his bed) keeps his facing.
    float pos[3];
    std::memcpy(pos, dueno->pos, sizeof pos);
    const uint32_t angulo = dueno->angulo;
    // The position and facing are put back after the event; the polygon stays as the event leaves
    // it.
    Avisa(33);
    std::memcpy(dueno->pos, pos, sizeof pos);
    dueno->angulo = angulo;
}

// Boards the container. The state and the world lists are changed before the compartment is asked,
// so a refusal has to undo both. With dentroYa set, the exit point is not recorded from the
// owner's position, since that is no longer the place it boarded from.
bool InteraccionBicho::Start(Bicho* contenedor, bool dentroYa) {
    if (!activo || !dueno || !contenedor || !contenedor->habitaculo || !contenedor->habitaculo->cargado) return false;
    colocadoDentro = dentroYa ? 1 : 0;
    estadoGuardado = int32_t(dueno->tipoMotor);
    SetEstadoDueno(EST_ENTRANDO_HAB);
    listasSuspendidas = 0;
    // Remembers exactly what is taken away, so that the exit can give it back. With listasMundo
    // 0x7 and no extra lists this is 0x5, and the owner stays on list 0x2.
    listasQuitadas = listasExtra | (int32_t(dueno->listasMundo) & kListasOcupante);
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(dueno, uint32_t(listasQuitadas));
    // Copied before Entra so that the exit point is the place held before boarding, whatever the
    // entry does to the owner.
    float posPropia[3];
    std::memcpy(posPropia, dueno->pos, sizeof posPropia);
    PoligonoSuelo* poligonoPropio = dueno->poligono;
    const uint32_t anguloPropio = dueno->angulo;

    ocupanteHab = nullptr;
    // The saved state is passed because tipoMotor already holds the entering state.
    OcupanteHabitaculo* o = contenedor->habitaculo->Entra(dueno, estadoGuardado);
    if (!o) {
        if (g_Mundo) g_Mundo->AddBichoAListas(dueno, uint32_t(listasQuitadas));
        SetEstadoDueno(estadoGuardado);
        return false;
    }
    ocupanteHab = o;
    // The container's pose is stored beside the owner's so that SalePorPuntoGuardado can carry the
    // point along if the container moves meanwhile.
    if (!dentroYa && o->sentado) {
        std::memcpy(o->posA, posPropia, sizeof posPropia);
        o->poligonoA = poligonoPropio;
        o->valorA = anguloPropio;
        std::memcpy(o->posB, contenedor->pos, sizeof o->posB);
        o->poligonoB = contenedor->poligono;
        o->valorB = contenedor->angulo;
    }
    // The approach component that would compute the exit point of a vehicle, lift or seat is not
    // attached here: the exit point stays as the compartment set it.
    dentro = 1;
    conductor = o->plaza && o->plaza->conductor && o->plaza->ocupada ? 1 : 0;
    return true;
}

// A mode outside the table is refused before anything changes; a valid one stays in modo even when
// the exit fails.
bool InteraccionBicho::SetModo(int32_t m, bool anima) {
    if (m < 0 || m >= kNumModosSalida || kModosSalida[m].modo != m) return false;
    modo = m;
    return Sale(kModosSalida[m].estado, kModosSalida[m].tipoMovimiento, anima);
}

// The forced facing is stored first because the exit may complete inside SetModo. Completa or
// Termina, whichever places the owner, consumes it.
bool InteraccionBicho::SetModo2(int32_t m, uint32_t anguloFinal, bool anima) {
    anguloForzado = anguloFinal;
    hayAnguloForzado = 1;
    return SetModo(m, anima);
}

// Leaves by the place's animation when it has one for the requested state and marcaB does not
// forbid it, otherwise by a direct exit. A direct exit is finished on return; an animated one sets
// saliendo and waits for Termina. True is also returned when there is no container.
bool InteraccionBicho::Sale(int32_t estado, int32_t tipo, bool anima) {
    saliendo = 0;
    if (!activo || !dueno) return false;
    Bicho* c = Contenedor();
    if (!c) return true; // nothing to leave
    if (!c->habitaculo || !TieneOcupante()) return false;
    SetEstadoDueno(EST_SALIENDO_HAB);
    estadoSalida = estado;
    tipoMovimiento = tipo;
    bool ok;
    if (c->habitaculo->HasAnimPlaza(ocupanteHab, estadoSalida) && !ocupanteHab->marcaB)
        ok = SaleAnimada(anima);
    else
        ok = BuscaSalida(true, false);
    if (ok) {
        if (dueno->motor) dueno->motor->SetTickMarca(ArgsMotor{});
        return true;
    }
    // A failed exit puts back the state the owner had before boarding and drops the exit polygon.
    SetEstadoDueno(estadoGuardado);
    if (ocupanteHab) ocupanteHab->poligonoA = nullptr;
    return false;
}

// Tries the animated exit of one row. It overwrites estadoSalida and tipoMovimiento and leaves
// them so, because Termina needs them after a success; after a failure the caller restores them.
bool InteraccionBicho::PruebaAnimada(const ModoSalida& fila, bool anima) {
    Bicho* c = Contenedor();
    estadoSalida = fila.estado;
    tipoMovimiento = fila.tipoMovimiento;
    float p[3] = {};
    PoligonoSuelo* pol = nullptr;
    bool existe = false;
    c->habitaculo->GetPosAnimPlaza(ocupanteHab, estadoSalida, p, &pol, nullptr, nullptr, &existe);
    const TipoMovimiento* t = GetTipoMovimiento(tipoMovimiento);
    if (!existe || !t) return false;
    const float paso = p[2] - dueno->pos[2];
    // A rise is compared with escalon and a drop with escalonBajo: for an exit 1.5 below the
    // owner, paso is -1.5 and 1.5 must not exceed escalonBajo.
    if (paso > 0 ? paso > t->escalon : -paso > t->escalonBajo) return false;
    if (!AceptaMotor(estadoSalida, p, pol)) return false;
    const bool r = c->habitaculo->AnimaOcupante(dueno, estadoSalida, anima);
    saliendo = r ? 1 : 0;
    return r;
}

// Modes 0 and 1 try their own animation and then a direct exit. Modes 2 and above prefer the
// alternatives: animated rows 1 and 0, then a direct exit with those rows, and last the requested
// row's own animation, with anima off and no further search.
bool InteraccionBicho::SaleAnimada(bool anima) {
    const int32_t estadoPedido = estadoSalida, tipoPedido = tipoMovimiento;
    if (modo >= 2) {
        for (int32_t alternativa : {1, 0}) {
            const ModoSalida& fila = kModosSalida[alternativa];
            if (PruebaAnimada(fila, anima)) return true;
            // A failed attempt may still have cost the owner its record, and the next one would
            // use it.
            if (!TieneOcupante()) return false;
        }
        estadoSalida = estadoPedido;
        tipoMovimiento = tipoPedido;
        anima = false;
        if (BuscaSalida(true, true)) return true;
        if (!TieneOcupante()) return false;
    }
    const ModoSalida pedida{modo, estadoPedido, tipoPedido};
    if (PruebaAnimada(pedida, anima)) return true;
    estadoSalida = estadoPedido;
    tipoMovimiento = tipoPedido;
    if (modo >= 2 || !TieneOcupante()) return false;
    return BuscaSalida(true, false);
}

// Tries each way out with a short list of rows: for modes 2 and above rows 1 and 0 come first and
// the request last, for modes 0 and 1 only the request. The compartment's flags choose at most one
// preferred way, in the order tested, and the general search follows if it fails.
bool InteraccionBicho::BuscaSalida(bool alternativas, bool soloAlternativas) {
    if (modo == 0 || modo == 1) alternativas = false;
    const int32_t estadoPedido = estadoSalida, tipoPedido = tipoMovimiento;
    ModoSalida candidatos[3];
    int n = 0;
    if (alternativas) candidatos[n++] = kModosSalida[1], candidatos[n++] = kModosSalida[0];
    if (!soloAlternativas) candidatos[n++] = ModoSalida{modo, estadoPedido, tipoPedido};
    const Habitaculo* h = Contenedor() ? Contenedor()->habitaculo : nullptr;
    if (!h) return false;
    // Each candidate is installed in the members because the exit methods read them there, and the
    // request is restored after every attempt, successful or not. By then Completa has already
    // used the candidate's state.
    auto prueba = [&](bool (InteraccionBicho::*salida)(), bool filtro) {
        for (int i = 0; i < n; i++) {
            if (!TieneOcupante()) return false;
            estadoSalida = candidatos[i].estado;
            tipoMovimiento = candidatos[i].tipoMovimiento;
            const bool valida = !filtro || (estadoSalida < 44 && tipoMovimiento < kNumTiposMovimiento);
            const bool ok = valida && (this->*salida)();
            estadoSalida = estadoPedido;
            tipoMovimiento = tipoPedido;
            if (ok) return true;
        }
        return false;
    };
    if (h->usaSalidaDefecto) {
        if (prueba(&InteraccionBicho::SalePorDefecto, false)) return true;
    } else if (h->salidaPuntoManejo) {
        const Bicho* c = Contenedor();
        const bool ascensor = c->aproximacion && c->aproximacion->tipo == APROX_ASCENSOR;
        if (prueba(ascensor ? &InteraccionBicho::SalePorParada : &InteraccionBicho::SalePorPuntoGuardado, true))
            return true;
    } else if (h->salidaFueraHab) {
        if (prueba(&InteraccionBicho::SalePorFuera, false)) return true;
    }
    return prueba(&InteraccionBicho::SalePorBusqueda, false);
}

// Uses a point whose height is still open: the ground is sought from the container's top downwards
// in level, and p[2] becomes that ground's height. If there is no ground, the step is too big or
// the motor refuses, the general search takes over.
bool InteraccionBicho::SalePorPunto(float p[3], uint32_t angulo) {
    Bicho* c = Contenedor();
    const TipoMovimiento* t = GetTipoMovimiento(tipoMovimiento);
    Sector* sector = c->poligono ? c->poligono->GetSector() : nullptr;
    const float techo = c->pos[2] + (c->volumen ? c->volumen->GetAltura() : 0.0f);
    PoligonoSuelo* pol = sector && t ? sector->FindPoligonoZ(p[0], p[1], techo) : nullptr;
    if (pol) {
        p[2] = pol->GetAlturaEn(p[0], p[1]);
        const float paso = p[2] - dueno->pos[2];
        const bool enLimites = paso > 0 ? paso <= t->escalon : -paso <= t->escalonBajo;
        if (enLimites && AceptaMotor(estadoSalida, p, pol)) return Completa(p, pol, angulo);
    }
    return SalePorBusqueda();
}

bool InteraccionBicho::SalePorDefecto() {
    Bicho* c = Contenedor();
    const Habitaculo* h = c->habitaculo;
    if (!c->poligono) return SalePorBusqueda();
    float p[3] = {};
    uint32_t angulo = 0;
    GetPuntoMundo(h->posSalidaDefecto, &h->anguloSalidaDefecto, c->pos, c->poligono, &c->angulo, p, &angulo);
    return SalePorPunto(p, angulo);
}

bool InteraccionBicho::SalePorFuera() {
    Bicho* c = Contenedor();
    const PlazaHabitaculo* plaza = ocupanteHab->plaza;
    if (!plaza) return SalePorBusqueda();
    // The cast to signed gives an angle between minus and plus half a turn. At a quarter turn,
    // posFuera (2, 0) becomes the world offset (0, 2).
    const double a = double(int32_t(c->angulo)) * kRadianesPorBinario;
    const double cs = std::cos(a), sn = std::sin(a);
    float p[3] = {float(c->pos[0] + plaza->posFuera[0] * cs - plaza->posFuera[1] * sn),
                  float(c->pos[1] + plaza->posFuera[0] * sn + plaza->posFuera[1] * cs), c->pos[2]};
    return SalePorPunto(p, c->angulo + plaza->anguloFuera);
}

bool InteraccionBicho::SalePorParada() {
    // A lift moved by the point-network motor lets its riders out at the access of the stop it
    // stands at, facing away from the lift; a passing point has none.
    Bicho* c = Contenedor();
    Motor* m = c->motor;
    // The motor type must be checked before the static_cast below.
    if (!m || m->tipoMotor != MotorPuntos::kTipoMotor || !c->aproximacion || c->aproximacion->tipo != APROX_ASCENSOR)
        return SalePorBusqueda();
    const auto* lista = static_cast<const MotorPuntos*>(m);
    const int32_t n = int32_t(lista->puntos.size());
    if (n <= 0) return SalePorBusqueda();
    // Rounds to the nearest stop and clamps to the list: with three stops, 1.6 gives stop 2, and
    // 2.5 rounds to 3 and is clamped to 2.
    const int32_t i = std::clamp(int32_t(std::floor(lista->posicion + 0.5f)), 0, n - 1);
    const PuntoMotorPuntos* parada = lista->GetPunto(i);
    if (!parada || parada->esDePaso) return SalePorBusqueda();
    float p[3] = {parada->acceso[0], parada->acceso[1], parada->acceso[2]};
    return SalePorPunto(p, parada->anguloAcceso + kMediaVuelta);
}

// Expresses the saved exit relative to the container's recorded pose, then applies the current
// pose. With no rotation, an exit at (12, 0) recorded with the container at (10, 0) becomes (52,
// 5) once it stands at (50, 5). Failure returns false without searching, because BuscaSalida goes
// on to the next row and then to the search.
bool InteraccionBicho::SalePorPuntoGuardado() {
    Bicho* c = Contenedor();
    OcupanteHabitaculo* o = ocupanteHab;
    if (!c->poligono) return false;
    float local[3];
    uint32_t anguloLocal = 0;
    GetPuntoLocal(o->posA, &o->valorA, o->posB, c->poligono, &o->valorB, local, &anguloLocal);
    float p[3];
    uint32_t angulo = 0;
    GetPuntoMundo(local, &anguloLocal, c->pos, c->poligono, &c->angulo, p, &angulo);
    Sector* sector = c->poligono->GetSector();
    PoligonoSuelo* pol = sector ? sector->FindPoligonoDesde(c->pos, p, c->poligono) : nullptr;
    if (!pol) return false;
    return Completa(p, pol, angulo + kMediaVuelta);
}

bool InteraccionBicho::SalePorBusqueda() {
    float p[3];
    PoligonoSuelo* pol = nullptr;
    uint32_t angulo = 0;
    if (!GetPosSalida(p, &pol, &angulo, estadoSalida, tipoMovimiento)) return false;
    return Completa(p, pol, angulo);
}

// Finds a point just outside the container, in the direction from its centre through the seat,
// turned by anguloExtra. The owner must be a cylinder, the container a cylinder or a polygon. With
// a container radius of 2, an owner radius of 0.5 and a seat at (1, 0, 0), the local point is (3,
// 0, 0).
bool InteraccionBicho::GetPuntoSalida(const Bicho* c, const Bicho* d, const OcupanteHabitaculo* o, float punto[3],
                                      uint32_t* angulo, uint32_t anguloExtra) {
    if (!c || !d || !o || !o->plaza || !punto || !angulo || !c->volumen || !d->volumen || !c->poligono) return false;
    if (d->volumen->GetTipo() != VolColision::kCilindro) return false;
    const int32_t tipoC = c->volumen->GetTipo();
    if (tipoC != VolColision::kCilindro && tipoC != VolColision::kPoligono) return false;
    const float radioDueno = static_cast<ColisionCilindro*>(d->volumen)->radio;
    float dentroPlaza[3] = {o->plaza->posDentro[0], o->plaza->posDentro[1], o->plaza->posDentro[2]};
    // A seat at the centre gives no direction to cross the outline with, so +x is used; for
    // cylinders Escala covers the null vector.
    if (tipoC == VolColision::kPoligono && dentroPlaza[0] == 0 && dentroPlaza[1] == 0) dentroPlaza[0] = 1;
    const double a = double(int32_t(anguloExtra)) * kRadianesPorBinario;
    const double cs = std::cos(a), sn = std::sin(a);
    float dir[3] = {float(dentroPlaza[0] * cs - dentroPlaza[1] * sn), float(dentroPlaza[0] * sn + dentroPlaza[1] * cs),
                    dentroPlaza[2]};
    uint32_t anguloLocal = ABinario(std::atan2(double(dentroPlaza[1]), double(dentroPlaza[0]))) + anguloExtra;
    float local[3];
    if (tipoC == VolColision::kCilindro) {
        Escala(dir, static_cast<ColisionCilindro*>(c->volumen)->radio + radioDueno + kHolgura);
        std::memcpy(local, dir, sizeof local);
    } else {
        const Poligono2D& contorno = static_cast<Poligono*>(c->volumen)->contorno;
        const int32_t n = contorno.GetNumVertices();
        const Vertice2D* v = contorno.GetVertices();
        // Stays at the seat itself if the ray crosses no edge.
        float corte[2] = {dentroPlaza[0], dentroPlaza[1]};
        const float origen[2] = {0, 0};
        const float d2[2] = {dir[0], dir[1]};
        for (int32_t i = 0; i < n; i++) {
            const float p0[2] = {v[i].x, v[i].y};
            // The modulo joins the last vertex to the first, closing the outline.
            const float p1[2] = {v[(i + 1) % n].x, v[(i + 1) % n].y};
            float q[2];
            if (IntersectaSegmentoSemirrecta(p0, p1, origen, d2, q)) {
                corte[0] = q[0];
                corte[1] = q[1];
                break;
            }
        }
        Escala(dir, radioDueno + kHolgura);
        local[0] = corte[0] + dir[0];
        local[1] = corte[1] + dir[1];
        local[2] = dir[2];
    }
    GetPuntoMundo(local, &anguloLocal, c->pos, c->poligono, &c->angulo, punto, angulo);
    return true;
}

// Checks a candidate and fills in its height and polygon. It relies on the container having a
// polygon and a volume, which GetPuntoSalida has already required. The step is measured from the
// container's height, not from the owner's as in SalePorPunto.
bool InteraccionBicho::TestPosSalida(float p[3], PoligonoSuelo** poligono, int32_t estado, int32_t tipo) const {
    const Bicho* c = Contenedor();
    const TipoMovimiento* t = GetTipoMovimiento(tipo);
    Sector* sector = c->poligono->GetSector();
    if (!t || !sector) return false;
    p[2] = c->pos[2] + c->volumen->GetAltura();
    PoligonoSuelo* pol = sector->FindPoligonoZ(p[0], p[1], p[2]);
    if (!pol || !PoligonoSuelo::AdmiteTipoMovimiento(tipo, pol, nullptr)) return false;
    if (!AceptaMotor(estado, p, pol)) return false;
    const float h = pol->GetAlturaEn(p[0], p[1]);
    const float paso = h - c->pos[2];
    const bool globo = c->tipo == TPB_GLOBOAEROSTATICO;
    bool ok = paso > 0 ? paso <= t->escalon : -paso <= t->escalonBajo;
    // A balloon may let its occupant out above ground at any depth, and a seat ignores the step
    // limits both ways.
    if (globo && paso <= 0) ok = true;
    if (c->tipo == TPB_ASIENTO) ok = true;
    if (!ok) return false;
    // For a balloon p[2] stays at the container's top instead of dropping to the ground.
    if (!globo) p[2] = h;
    *poligono = pol;
    return true;
}

// Takes the first acceptable angle, starting straight out through the seat and widening a degree
// at a time to alternate sides. The outputs are written only on success.
bool InteraccionBicho::GetPosSalida(float punto[3], PoligonoSuelo** poligono, uint32_t* angulo, int32_t estado,
                                    int32_t tipo) const {
    if (!TieneOcupante() || estado < 0 || estado >= 44 || tipo < 0 || tipo >= kNumTiposMovimiento) return false;
    const Bicho* c = Contenedor();
    for (int32_t k = 0; k < kNumCandidatos; k++) {
        float p[3];
        uint32_t a = 0;
        // Ends the search instead of continuing, since none of the reasons for failure depends on
        // the angle.
        if (!GetPuntoSalida(c, dueno, ocupanteHab, p, &a, AnguloCandidato(k))) return false;
        PoligonoSuelo* pol = nullptr;
        if (!TestPosSalida(p, &pol, estado, tipo)) continue;
        std::memcpy(punto, p, sizeof p);
        *poligono = pol;
        *angulo = a;
        return true;
    }
    return false;
}

// Finishes a direct exit. The compartment is asked first, so a refusal leaves the owner's lists,
// container and position alone. The record pointer is dropped at once, as it is not to be used
// after the occupant has left.
bool InteraccionBicho::Completa(const float punto[3], PoligonoSuelo* poligono, uint32_t angulo) {
    Bicho* c = Contenedor();
    if (!c || !c->habitaculo || !c->habitaculo->AnimaOcupante(dueno, estadoSalida, false)) return false;
    ocupanteHab = nullptr;
    conductor = 0;
    dueno->dentroDe = nullptr;
    // While the lists are suspended, SuspendFlags has already given them back, except the masked
    // ones.
    if (!listasSuspendidas && g_Mundo) g_Mundo->AddBichoAListas(dueno, uint32_t(listasQuitadas));
    if (hayAnguloForzado) angulo = anguloForzado, hayAnguloForzado = 0;
    Coloca(punto, poligono, angulo, estadoSalida);
    dentro = 0;
    return true;
}

void InteraccionBicho::Coloca(const float punto[3], PoligonoSuelo* poligono, uint32_t angulo, int32_t estado) {
    // Copied in case the point lies in the owner's own data, which the next call changes.
    const float p[3] = {punto[0], punto[1], punto[2]};
    dueno->SetPosicionPoligono(p, poligono, angulo);
    SetEstadoDueno(estado);
}

// Ends an animated exit, doing what Completa does for a direct one but at the position the owner
// has now. The facing is the forced one if set, a random one in mode 4, or else the current one.
// The animation is reset even when no exit was under way.
void InteraccionBicho::Termina() {
    if (saliendo) {
        if (!listasSuspendidas && g_Mundo) g_Mundo->AddBichoAListas(dueno, uint32_t(listasQuitadas));
        dentro = 0;
        ocupanteHab = nullptr;
        saliendo = 0;
        conductor = 0;
        dueno->dentroDe = nullptr;
        uint32_t angulo = dueno->angulo;
        if (hayAnguloForzado) {
            angulo = anguloForzado;
            hayAnguloForzado = 0;
        } else if (modo == 4) {
            // Maps 0 to 32767 onto 0 to 359 degrees; 16384 gives about 179.5.
            const double grados = double(aleatorio.Next()) * 359.0 / 32767.0;
            angulo = ABinario(grados * kPi / 180.0);
        }
        const float p[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2]};
        Coloca(p, dueno->poligono, angulo, estadoSalida);
    }
    if (dueno) dueno->ResetAnimacion();
}

void InteraccionBicho::Cancela(bool mantieneEstado) {
    if (!ocupanteHab) return;
    if (!mantieneEstado) SetEstadoDueno(ocupanteHab->plaza && ocupanteHab->plaza->marca ? 39 : 7);
    // With the mark cleared, a later Sale may use the place's animated exit again.
    ocupanteHab->marcaB = 0;
}

// Returns the owner to its lists while it is still inside, except those in mascara: with 0xd
// removed and mask 0x4, it goes back on 0x9. Further calls do nothing until RestoreFlags.
void InteraccionBicho::SuspendFlags(int32_t mascara) {
    if (listasSuspendidas || !dueno) return;
    listasExtra = mascara;
    listasSuspendidas = 1;
    if (g_Mundo) g_Mundo->AddBichoAListas(dueno, uint32_t(listasQuitadas & ~mascara));
}

void InteraccionBicho::RestoreFlags() {
    if (!dueno) return;
    listasSuspendidas = 0;
    // The masked lists are added back through listasExtra because the owner is no longer on them:
    // 0x4 with current lists 0x9 gives 0xd again.
    listasQuitadas = listasExtra | (int32_t(dueno->listasMundo) & kListasOcupante);
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(dueno, uint32_t(listasQuitadas));
}

// Only computes where the owner could get out, moving nobody. It returns 0 on success and 1
// otherwise, and poligono is set only on success.
int InteraccionBicho::GetPosAproximacion(float punto[3], PoligonoSuelo*& poligono) const {
    if (!activo || !dueno || !TieneOcupante()) return 1;
    const Bicho* c = Contenedor();
    if (!c->poligono) return 1;
    const int32_t suelo = c->poligono->tipoSuelo;
    int32_t fila;
    if (EsAgua(suelo))
        fila = 2;
    else if (suelo == 0 || suelo == 1)
        fila = 1;
    else
        return 1;
    uint32_t angulo = 0;
    PoligonoSuelo* pol = nullptr;
    if (!GetPosSalida(punto, &pol, &angulo, kModosSalida[fila].estado, kModosSalida[fila].tipoMovimiento)) return 1;
    poligono = pol;
    return 0;
}

// The order and width of the fields are the saved format, so both directions share this code. An
// inactive component is just its first byte. The occupant pointer is not saved: after a load it
// stays null until Avisa finds the record again.
int InteraccionBicho::Serializa(int g, StreamGrabacion* s) {
    if (!g) {
        // Reset clears the owner, which must survive when the saved component turns out to be
        // inactive.
        Bicho* d = dueno;
        Reset();
        dueno = d;
    }
    s->SerializaUint8(g, activo);
    if (!activo) return s->HayError() ? 1 : 0;
    s->SerializaUint8(g, fin);
    if (SerializaRefBicho(g, dueno, s)) return activo = 0, 1;
    // Filler bytes that hold their place in the format; what is read into them is discarded.
    uint8_t libre = 0, libres[3] = {};
    s->SerializaInt32(g, listasQuitadas);
    s->SerializaInt32(g, listasExtra);
    s->SerializaUint8(g, conductor);
    s->SerializaUint8(g, saliendo);
    s->SerializaUint8(g, listasSuspendidas);
    s->SerializaUint8(g, libre);
    s->SerializaInt32(g, estadoGuardado);
    s->SerializaInt32(g, estadoSalida);
    s->SerializaInt32(g, tipoMovimiento);
    s->SerializaUint32(g, anguloForzado);
    s->SerializaUint8(g, hayAnguloForzado);
    for (uint8_t& b : libres) s->SerializaUint8(g, b);
    s->SerializaInt32(g, modo);
    s->SerializaInt32(g, dentro);
    if (aleatorio.Serializa(g, s)) return activo = 0, 1;
    if (s->HayError()) return activo = 0, 1;
    if (!g) {
        // Saved values outside their tables would index past them later.
        const bool malos = estadoSalida < 0 || estadoSalida >= 44 || tipoMovimiento < 0 ||
                           tipoMovimiento >= kNumTiposMovimiento || modo < 0 || modo >= kNumModosSalida;
        if (malos) {
            s->MarcaError("saved compartment exit out of range");
            activo = 0;
            return 1;
        }
    }
    return 0;
}
