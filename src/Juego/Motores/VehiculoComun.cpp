// The wheeled and tracked motors' shared rules.
#include "Juego/Motores/VehiculoComun.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Volumenes/VolColision.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Supplies the helpers that vehicle motors use around a PasoMotor. One group keeps the step and
// its owner in line: the step is laid where the owner stands, its displacement is turned into a
// place and polygon, and the owner is finally moved to it. Another shapes that displacement from
// headings and pushes, and the floor filters judge polygons by flags and ground kind. An automatic
// transfer rewrites the step and sends the motor to the destination. The one state kept here is
// the hook that refocuses the views.
constexpr uint32_t kFlagsVetados = 0x20000u | 0x40000000u | 0x20000000u;
constexpr uint32_t kFlagPisable = 0x8000000u;
FnEnfoqueTransfer enfoqueTransfer = nullptr;

bool Pisable(const PoligonoSuelo* p) {
    return p && (p->flags & (PoligonoSuelo::kTransitable | kFlagPisable)) && !(p->flags & kFlagsVetados);
}

} // namespace

void VectorRumbo(uint32_t angulo, double& x, double& y) {
    // Read as signed, the angle covers half a turn to either side of east: 0x40000000 gives about
    // (0, 1) and 0xC0000000 about (0, -1).
    const double a = double(int32_t(angulo)) * (6.283185307179586 / 4294967296.0);
    x = std::cos(a), y = std::sin(a);
}

void VectorAvanceVehiculo(const Bicho* dueno, float velocidad, float* salida) {
    double x = 1, y = 0;
    if (dueno) VectorRumbo(dueno->angulo, x, y);
    salida[0] = float(velocidad * x), salida[1] = float(velocidad * y);
}

EmpujeMotor EmpujeDeBicho(Bicho* b, float fuerza) {
    EmpujeMotor e;
    e.empujador = b;
    std::memcpy(e.pos, b->pos, sizeof e.pos);
    double x, y;
    VectorRumbo(b->angulo, x, y);
    e.vector[0] = float(fuerza * x), e.vector[1] = float(fuerza * y);
    return e;
}

bool ColocaPasoEnDueno(const Bicho* dueno, PasoMotor& paso) {
    // The position is compared byte by byte, so the smallest move of the owner lays the step
    // again. The step's velocidad is left alone in both cases.
    if (paso.angulo == dueno->angulo && paso.poligono == dueno->poligono &&
        std::memcmp(paso.pos, dueno->pos, sizeof paso.pos) == 0)
        return false;
    paso.angulo = dueno->angulo;
    paso.velocidadGiro = 0;
    std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
    paso.poligono = dueno->poligono;
    paso.dx = paso.dy = 0;
    return true;
}

void MueveDuenoAlPaso(Bicho* dueno, const PasoMotor& p) {
    std::memcpy(dueno->pos, p.pos, sizeof dueno->pos);
    // The comparison must come before the assignment, or a change of polygon would never show and
    // the animator would not be told. The step's heading is not copied here.
    const bool cambia = dueno->poligono != p.poligono;
    dueno->poligono = p.poligono;
    dueno->flagsEstado |= kMovidoVehiculo;
    if (cambia && dueno->animador) dueno->animador->UpdateSector(p.poligono);
}

bool ColisionVehiculoBicho(const Bicho* dueno, const PasoMotor& p, const Bicho* e, const float* pos, uint32_t angulo) {
    if (!e || !pos || !dueno || !dueno->volumen || !e->poligono || !e->volumen) return false;
    // The owner's polygon goes first because the step's may already lie in another sector.
    const PoligonoSuelo* propio = dueno->poligono ? dueno->poligono : p.poligono;
    if (!propio || propio->GetSector() != e->poligono->GetSector()) return false;
    return VolColision::Intersecta(dueno->volumen, p.pos, p.angulo, e->volumen, pos, angulo);
}

bool FiltroSueloRuedas(const PoligonoSuelo* p) { return Pisable(p) && !(p->flags & 0x20u) && p->tipoSuelo <= 1; }
bool FiltroSueloOrugas(const PoligonoSuelo* p) { return Pisable(p) && p->tipoSuelo <= 1; }
bool FiltroSueloAnfibio(const PoligonoSuelo* p) { return Pisable(p) && p->tipoSuelo <= 4; }
bool EsSueloAgua(const PoligonoSuelo* p) { return p && p->tipoSuelo >= 2 && p->tipoSuelo <= 4; }

float CombinaEmpuje(float d, float e) {
    // Zero counts as not positive. Displacement 3 with push -1 gives 2, 3 with 5 gives 5, and -2
    // with -4 gives -4, so a push in the direction of travel never adds to the speed.
    if ((d > 0) != (e > 0)) return d + e;
    return std::fabs(d) >= std::fabs(e) ? d : e;
}

void SumaEmpujeEje(uint32_t angulo, const EmpujeMotor& e, float (&suma)[2]) {
    double ux, uy;
    VectorRumbo(angulo, ux, uy);
    const double px = e.vector[0], py = e.vector[1];
    const double up = ux * px + uy * py, pp = px * px + py * py;
    double f = 0;
    // f is the cosine between axis and push divided by the push's length, so dividing the axis by
    // f gives the move along the axis whose projection on the push equals the push. A push of
    // length 2 at 60 degrees gives f = 0.25 and adds 4 along the axis. A push from ahead makes f
    // negative and the move backward. The 0.09 limit keeps each contribution under about 11.1,
    // where a push almost across the axis would otherwise give a huge one.
    if (up != 0 && pp > 0) f = up / pp;
    if (!std::isfinite(f)) f = 0;
    if (std::fabs(f) > 0.09) {
        suma[0] += float(ux / f);
        suma[1] += float(uy / f);
    }
}

void ColocaPasoEnSuelo(const Bicho* b, PasoMotor& paso) {
    paso.pos[0] = b->pos[0] + paso.dx;
    paso.pos[1] = b->pos[1] + paso.dy;
    paso.pos[2] = b->pos[2];
    Sector* s = b->poligono ? b->poligono->GetSector() : nullptr;
    // The search starts from the owner's polygon and place. When it finds nothing, z stays the
    // owner's and the null polygon tells the caller that the step has no floor.
    paso.poligono = s ? s->FindPoligonoDesde2D(b->pos[0], b->pos[1], paso.pos[0], paso.pos[1], b->poligono) : nullptr;
    if (paso.poligono) paso.pos[2] = paso.poligono->GetAlturaEn(paso.pos[0], paso.pos[1]);
}

bool TomaAutoTransfer(Motor& m, PasoMotor& paso, PoligonoSuelo* origen) {
    Bicho* b = m.GetBicho();
    const GestorAutoTransfers* g =
        g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->autoTransfers.get() : nullptr;
    const AutoTransfer* t = g && origen ? g->FindAutoTransfer(origen) : nullptr;
    if (!b || !t || !t->destino || !(t->flags & AutoTransfer::kVehiculos)) return false;
    // The old place and heading are copied before SetDestino, which may move the owner, because
    // the views need them afterwards.
    float pos[3];
    std::memcpy(pos, b->pos, sizeof pos);
    const uint32_t angulo = b->angulo;
    b->SetReferencia2(origen);
    // Keeps the owner's heading relative to the transfer, with unsigned wrap: entering at 10
    // degrees with origin 0 and destination 90 leaves at 100.
    const uint32_t nuevo = t->anguloDestino + b->angulo - t->anguloOrigen;
    paso.poligono = t->destino;
    std::memcpy(paso.pos, t->pos, sizeof paso.pos);
    paso.angulo = nuevo;
    m.SetDestino(t->destino, t->pos, nuevo, 1, 0);
    EnfocaTrasTransfer(b, pos, angulo);
    return true;
}

void SuenaRozamiento(const Bicho* b, float velocidad) {
    if (!b) return;
    // Speed 2 gives 0.3, raised to 0.5; speed 5 gives 0.75; from about 6.7 upward the volume stays
    // at 1.
    const float volumen = std::clamp(0.15f * velocidad, 0.5f, 1.0f);
    PlaySonidoEnPos(kSonidoRozamiento, Vec3{b->pos[0], b->pos[1], b->pos[2]}, b->escenario, b->GetNombreToken(),
                    volumen);
}

void SetEnfoqueTransfer(FnEnfoqueTransfer f) { enfoqueTransfer = f; }

void EnfocaTrasTransfer(Bicho* b, const float* pos, uint32_t angulo) {
    if (enfoqueTransfer && b && pos) enfoqueTransfer(b, pos, angulo);
}
