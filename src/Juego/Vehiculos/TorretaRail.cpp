// The rail patrol's turret helper: aims, the wait for the turret to stop, stopping, the on-target
// test and the saved block.
#include "Juego/Vehiculos/TorretaRail.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// The kinds whose kind data show their turret's turn control: the tank and the patrol boat.
constexpr int32_t kSubtipoTanqueRail = 6;
constexpr int32_t kSubtipoPatrulleraRail = 12;
// Half a turn is 2^31 units, so a quarter turn is 2^30 and uint32_t arithmetic wraps exactly at a
// full turn.
constexpr double kRadABinTorretaRail = 2147483648.0 / 3.14159265358979323846;

// The binary angle of the direction from a to b on the ground.
uint32_t RumboTorretaRail(const float* a, const float* b) {
    const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1];
    if (dx == 0 && dy == 0) return 0;
    // Going through int64_t lets negative angles wrap: -90 degrees is about -2^30 and becomes
    // about 3 * 2^30, or 270 degrees. A negative double cast straight to uint32_t would be
    // undefined.
    return uint32_t(int64_t(std::atan2(dy, dx) * kRadABinTorretaRail));
}

} // namespace

int TorretaRail::Init(Bicho* v, Bicho* p) {
    Release();
    vehiculo = v;
    parte = p;
    cargado = 1;
    return 0;
}

// Only drops the pointers; neither entity is deleted. Init and loading both start from this idle
// state.
void TorretaRail::Release() {
    cargado = seguir = centrando = 0;
    estado = QUIETA;
    resultado = HECHO;
    tipo = NINGUNO;
    vehiculo = parte = nullptr;
    anguloReposo = 0;
}

const ControlGiro* TorretaRail::Control() const {
    const DatosEspecificos* d = vehiculo ? vehiculo->datosTipo : nullptr;
    // The kind check must come before the static_cast below, which verifies nothing by itself.
    if (!d || (d->GetTipo() != kSubtipoTanqueRail && d->GetTipo() != kSubtipoPatrulleraRail)) return nullptr;
    return static_cast<const ControlGiro*>(d->GetRepresentacion());
}

uint32_t TorretaRail::GetAnguloActual() const {
    const ControlGiro* c = Control();
    return c ? c->GetAngulo() : 0u;
}

// Every aim ends here. The state changes before the vehicle check, so an aim without a vehicle
// still counts as turning until the next Update, which finds no control and finishes it.
void TorretaRail::Gira(uint32_t relativo, int32_t tipoNuevo, uint8_t seguirNuevo) {
    estado = GIRANDO;
    resultado = EN_CURSO;
    tipo = tipoNuevo;
    seguir = seguirNuevo ? 1 : 0;
    if (!vehiculo) return;
    Giro g;
    g.angulo = relativo;
    // The event carries the address of a local, valid only until this method returns.
    vehiculo->NotifyEvento(kEventoGira, reinterpret_cast<intptr_t>(&g));
}

uint32_t TorretaRail::RelativoAPunto(const float* p) const {
    if (!vehiculo || !p) return 0;
    // Unsigned subtraction wraps to the right turn: bearing 0 with heading 270 degrees
    // (0xC0000000) gives 0x40000000, a turn of 90 degrees.
    return RumboTorretaRail(vehiculo->pos, p) - vehiculo->angulo;
}

void TorretaRail::GiraA(uint32_t local, uint8_t s) { Gira(local, A_ANGULO, s); }

void TorretaRail::ApuntarAnguloMundo(uint32_t mundo, uint8_t s) {
    Gira(mundo - (vehiculo ? vehiculo->angulo : 0u), A_ANGULO, s);
}

void TorretaRail::ApuntarABicho(const float* posicion, uint8_t s) {
    if (posicion) Gira(RelativoAPunto(posicion), A_POSICION, s);
}

void TorretaRail::ApuntarAPos(const float* posicion, uint8_t s) {
    if (posicion) Gira(RelativoAPunto(posicion), A_POSICION, s);
}

void TorretaRail::ApuntarAObjeto(const Bicho* objeto, uint8_t s) {
    // The position is read once, at the time of the call. Update does not aim again, so a moving
    // target needs a new call.
    if (objeto) Gira(RelativoAPunto(objeto->pos), A_OBJETO, s);
}

void TorretaRail::Centrar() {
    anguloReposo = GetAnguloActual();
    centrando = 1;
}

// Until Centrar has recorded an angle, the rest angle after Init is 0, which is the vehicle's own
// heading.
void TorretaRail::Disparar() { Gira(anguloReposo, A_REPOSO, 0); }

void TorretaRail::Update() {
    if (estado != GIRANDO) return;
    const ControlGiro* c = Control();
    // Done before the stop test, so the part also receives the angle at which the turret came to
    // rest.
    if (seguir && parte && vehiculo) parte->angulo = vehiculo->angulo + GetAnguloActual();
    // Without a turn control there is nothing to wait for.
    if (c && c->GetModo() != ControlGiro::PARADO) return;
    estado = QUIETA;
    resultado = HECHO;
    tipo = NINGUNO;
}

// Leaves the same state and result as a turn that ended by itself, so GetResultado does not tell
// the two apart. The stop event is sent only while turning.
void TorretaRail::Stop() {
    if (estado != GIRANDO) return;
    if (vehiculo) vehiculo->NotifyEvento(kEventoPara, 0);
    estado = QUIETA;
    resultado = HECHO;
    tipo = NINGUNO;
}

bool TorretaRail::EnObjetivo(const Bicho* objetivo) const {
    if (!vehiculo || !objetivo) return false;
    const uint32_t apunta = vehiculo->angulo + GetAnguloActual();
    // The signed reading gives the shorter way round: bearing 10 degrees against an aim of 350
    // gives 20, not -340.
    const int32_t diferencia = int32_t(RumboTorretaRail(vehiculo->pos, objetivo->pos) - apunta);
    // Widened before negating, because the negative of the lowest int32_t does not fit in 32 bits.
    const int64_t absoluta = diferencia < 0 ? -int64_t(diferencia) : int64_t(diferencia);
    return absoluta < int64_t(kMargenObjetivo);
}

int TorretaRail::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A failed load ends released, so no half-read state stays behind; a failed save leaves the
    // helper as it was.
    auto falla = [&](const char* mensaje) {
        if (mensaje) s->MarcaError(mensaje);
        if (!grabar) Release();
        return 1;
    };
    if (!grabar) Release();
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return falla(nullptr);
    if (cargado > 1) return falla("saved rail turret: bad loaded byte");
    if (!cargado) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, seguir);
    s->SerializaInt32(grabar, resultado);
    s->SerializaInt32(grabar, tipo);
    if (s->HayError()) return falla(nullptr);
    if (SerializaRefBicho(grabar, vehiculo, s) || SerializaRefBicho(grabar, parte, s)) return falla(nullptr);
    s->SerializaUint32(grabar, anguloReposo);
    s->SerializaUint8(grabar, centrando);
    if (s->HayError()) return falla(nullptr);
    if (grabar) return 0;
    // The gaps in the kind values rule out a plain range test: 2 lies between valid kinds but is
    // not one.
    const bool tipoBueno =
        tipo == NINGUNO || tipo == A_ANGULO || tipo == A_POSICION || tipo == A_OBJETO || tipo == A_REPOSO;
    if ((estado != QUIETA && estado != GIRANDO) || seguir > 1 || (resultado != HECHO && resultado != EN_CURSO) ||
        !tipoBueno || centrando > 1)
        return falla("saved rail turret out of range");
    return 0;
}
