// Hanging from cables: taking hold from the ground, moving hand over hand along the cable and on to
// the cables joined to it, turning round, letting go, and hanging beside a window (activity 6).
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/IteradorRayo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/AccesoCable.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"
#include "Juego/Volumenes/VolColision.h"

#include <cmath>
#include <cstdlib>

namespace {

// Runs a character along a cable as numbered states: 95 and 96 take hold, 101 hangs still, 99 and
// 100 turn round, 97 and 98 move, and 108 hangs beside a window. barra is the cable in use and
// sentidoBarra the direction on it, 0 from first to last node and 1 back. Steps are computed on
// the straight chord between the two end nodes, while the height comes from the cable itself. The
// cable keeps a list of its characters, so letting go or changing cable takes the owner off it
// before barra changes.
constexpr uint32_t kMedioGiro = 0x80000000u;
constexpr uint32_t kCuartoGiro = 0x40000000u;
// The hanging step a tick, how near an end counts as reached, and the let-go's search reach.
constexpr float kPasoCable = 2.0f;
constexpr float kLlegadaCable = 2.0f;
constexpr float kAlcanceAterrizaje = 80.0f;
// The animator codes of the hanging moves.
constexpr int32_t kQuietoBarra = 14;
constexpr int32_t kAvanceBarra = 38;
constexpr int32_t kGiroBarra = 11;

// Ignores height, so the cable's slope does not affect when an end counts as reached.
float Dist2D(const float* a, float x, float y) {
    const float dx = a[0] - x, dy = a[1] - y;
    return std::sqrt(dx * dx + dy * dy);
}

// Null for a null body, another type or a record of another class; callers need one test only.
RegistroAccesoCable* Acceso(Bicho* a) {
    return a && a->tipo == TPB_ACCESO_CABLE ? dynamic_cast<RegistroAccesoCable*>(a->datosTipo) : nullptr;
}

// Floor a character may drop to: walkable and without the 0x800 bit. PuedeAtravesar is asked
// separately because it depends on the character.
bool SueloDeSalida(const PoligonoSuelo* p) { return p && p->IsTransitable() && !(p->flags & 0x800); }

} // namespace

// Common opening of the cable orders. On false the caller must return without touching the state;
// on true a pending abort is forgotten and any transition under way has been closed.
bool MotorPeaton::EmpiezaOperacion() {
    if (desactivado || !dueno) return false;
    abortoPendiente = 0;
    TerminaTransicion();
    return true;
}

// Heading of the chord in the direction of travel. With sentidoBarra 1 half a turn is added, so 90
// degrees becomes 270; the sum wraps by itself. Without a usable cable it is the owner's present
// angle.
uint32_t MotorPeaton::RumboCable() const {
    if (!barra || barra->GetNumNodos() < 2) return dueno ? dueno->angulo : 0;
    const Cable::Nodo& a = barra->GetNodo(0);
    const Cable::Nodo& b = barra->GetNodo(barra->GetNumNodos() - 1);
    const uint32_t r = RumboDe(b.x - a.x, b.y - a.y);
    return sentidoBarra ? r + kMedioGiro : r;
}

// Picks the direction toward the farther end: nearer the last node gives 1, travel to the first. A
// tie gives 0. Needs an owner and a cable with nodes.
uint8_t MotorPeaton::SentidoHaciaInicio(const Cable* c) const {
    const Cable::Nodo& a = c->GetNodo(0);
    const Cable::Nodo& b = c->GetNodo(c->GetNumNodos() - 1);
    auto d2 = [this](const Cable::Nodo& n) {
        const float x = dueno->pos[0] - n.x, y = dueno->pos[1] - n.y, z = dueno->pos[2] - n.z;
        return x * x + y * y + z * z;
    };
    return d2(b) < d2(a) ? 1 : 0;
}

// Height of the owner, not of the cable: with the cable at 300 and alturaPropia 90 he is placed at
// 210.
float MotorPeaton::AlturaCableEn(const float* punto) const {
    if (!barra || barra->GetNumNodos() < 2) return dueno ? dueno->pos[2] : 0.0f;
    float p[3] = {punto[0], punto[1], 0};
    barra->AlturaEnPunto(p, false);
    return p[2] - alturaPropia;
}

// Vertical offset of the reference point of the animation that climbs off a pole; ProyectaEnCable
// subtracts it.
float MotorPeaton::AlturaSalPalo() const {
    if (!dueno) return 0;
    float rel[3];
    dueno->GetPuntoAnimacion(GetIdAnimPeaton(ANP_SAL_PALO_POR_ARRIBA), rel);
    return rel[2];
}

// Puts the step on the nearest point of the chord. With nodes at (0, 0) and (100, 0), an owner at
// (30, 5) gives t = 0.3 and the point (30, 0). The height set here is provisional; the callers put
// their own in its place.
void MotorPeaton::ProyectaEnCable() {
    if (!dueno || !barra || barra->GetNumNodos() < 2) return;
    const Cable::Nodo& a = barra->GetNodo(0);
    const Cable::Nodo& b = barra->GetNodo(barra->GetNumNodos() - 1);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float l2 = dx * dx + dy * dy;
    const float punto = (dueno->pos[0] - a.x) * dx + (dueno->pos[1] - a.y) * dy;
    float t = 0;
    // Only a chord long enough for the quotient to stay finite.
    if (punto != 0 && l2 > std::fabs(punto) / 3.4028235e38f) t = punto / l2;
    // Beyond an end the node itself is used, with the polygon stored in it.
    if (t > 1) {
        pasoMov.pos[0] = b.x, pasoMov.pos[1] = b.y;
        pasoMov.poligono = b.poligono;
    } else if (t < 0) {
        pasoMov.pos[0] = a.x, pasoMov.pos[1] = a.y;
        pasoMov.poligono = a.poligono;
    } else {
        pasoMov.pos[0] = a.x + t * dx, pasoMov.pos[1] = a.y + t * dy;
        Sector* s = andar::SectorDueno(dueno);
        PoligonoSuelo* p =
            s ? s->FindPoligonoDesde2D(dueno->pos[0], dueno->pos[1], pasoMov.pos[0], pasoMov.pos[1], dueno->poligono)
              : nullptr;
        pasoMov.poligono = p ? p : dueno->poligono;
    }
    // A node may carry no polygon; the owner's is kept then.
    if (!pasoMov.poligono) pasoMov.poligono = dueno->poligono;
    pasoMov.pos[2] = dueno->pos[2] - AlturaSalPalo();
    pasoMov.dx = pasoMov.dy = 0;
}

// Advances two units toward the end that sentidoBarra points at and leaves the result in pasoMov
// for the state to test. It does not move the owner.
void MotorPeaton::PasoEnCable() {
    if (!dueno || !barra || barra->GetNumNodos() < 2) return;
    const Cable::Nodo& a = barra->GetNodo(0);
    const Cable::Nodo& b = barra->GetNodo(barra->GetNumNodos() - 1);
    const Cable::Nodo& fin = sentidoBarra ? a : b;
    float vx = fin.x - dueno->pos[0], vy = fin.y - dueno->pos[1];
    const float l2 = vx * vx + vy * vy;
    // Practically on the end node there is no direction to normalise, so the step is zero.
    if (l2 > 1.0000001e-6f) {
        const float l = std::sqrt(l2);
        vx = vx / l * kPasoCable, vy = vy / l * kPasoCable;
    } else {
        vx = vy = 0;
    }
    pasoMov.dx = vx, pasoMov.dy = vy;
    pasoMov.pos[0] = dueno->pos[0] + vx, pasoMov.pos[1] = dueno->pos[1] + vy;
    pasoMov.angulo = dueno->angulo;
    pasoMov.velocidadGiro = 0;
    // Kept on the chord: past an end the step stops on its node.
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float cl2 = dx * dx + dy * dy;
    // t serves only to notice an overrun: on a chord of 100, going from 99 to 101 gives 1.01 and
    // the step is put on the last node with no speed.
    const float t = cl2 > 0 ? ((pasoMov.pos[0] - a.x) * dx + (pasoMov.pos[1] - a.y) * dy) / cl2 : 0.0f;
    if (t < 0 || t > 1) {
        const Cable::Nodo& n = t < 0 ? a : b;
        pasoMov.pos[0] = n.x, pasoMov.pos[1] = n.y;
        pasoMov.dx = pasoMov.dy = 0;
    }
    // Read again at the new point, since the cable need not be level.
    pasoMov.pos[2] = AlturaCableEn(pasoMov.pos);
    Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* p = s ? s->FindPoligonoZ(pasoMov.pos[0], pasoMov.pos[1], pasoMov.pos[2] + 50) : nullptr;
    pasoMov.poligono = p ? p : dueno->poligono;
}

// Carries the character over to the cable joined at the end he is heading for. False, with nothing
// changed, when there is none. On success pasoMov is already on the new cable and the caller only
// has to apply it.
bool MotorPeaton::PasaACableContiguo() {
    if (!dueno || !barra) return false;
    const bool alFin = !sentidoBarra;
    Cable* otro = barra->GetCableUnido(alFin);
    if (!otro || otro->GetNumNodos() < 2) return false;
    // Joined by the first node, travel runs away from it, so the direction is 0; otherwise 1. It
    // is asked of the old cable and must come before barra is replaced.
    sentidoBarra = barra->IsUnidoPorPrimerNodo(alFin) ? 0 : 1;
    barra->QuitaBicho(dueno);
    barra = otro;
    anguloDestino = RumboCable();
    // The new heading is taken at once, with no turning state between cables.
    dueno->angulo = anguloDestino;
    pasoMov.angulo = anguloDestino;
    // Projects onto the new cable, since barra has changed by now.
    ProyectaEnCable();
    pasoMov.pos[2] = AlturaCableEn(pasoMov.pos);
    barra->AddBicho(dueno);
    return true;
}

// Follows the floor polygons from the owner toward a point and reports where he could land. Fails
// when the last polygon reached is no floor for him. The outputs are written only on success.
bool MotorPeaton::RayoTransitable(const float* hasta, float* punto, PoligonoSuelo** poligono) const {
    IteradorRayo it;
    if (!dueno || it.Inicia(dueno->pos, hasta, dueno->poligono)) return false;
    while (it.AvanzaConCaida()) {
    }
    PoligonoSuelo* p = it.actual;
    if (!SueloDeSalida(p) || !PuedeAtravesar(p)) return false;
    // Blocked on the way: the landing is the point just before the obstacle. Otherwise it is the
    // point asked for.
    if (it.terminado) {
        it.GetPuntoAntesBloqueo(punto);
    } else {
        punto[0] = hasta[0], punto[1] = hasta[1], punto[2] = hasta[2];
    }
    *poligono = p;
    return true;
}

// Looks for a landing around a hanging character when the floor below will not do. Cables without
// horizontal length are refused, because they give no directions.
bool MotorPeaton::BuscaAterrizajeCable() {
    if (!dueno || actividad != 5 || !barra || barra->GetNumNodos() < 2) return false;
    const Cable::Nodo& a = barra->GetNodo(0);
    const Cable::Nodo& b = barra->GetNodo(barra->GetNumNodos() - 1);
    float cx = b.x - a.x, cy = b.y - a.y;
    const float l = std::sqrt(cx * cx + cy * cy);
    if (!(l > 0)) return false;
    cx = cx / l * kAlcanceAterrizaje, cy = cy / l * kAlcanceAterrizaje;
    // Left, right, ahead and behind along the cable, in that order.
    const float direcciones[4][2] = {{-cy, cx}, {cy, -cx}, {cx, cy}, {-cx, -cy}};
    // The starting speed has to match the one SaltaAlAterrizaje sets, or the computed number of
    // ticks would not fit the real fall.
    return BuscaAterrizajeEn(direcciones, 4, -1.0f);
}

// Takes the first direction that works, so their order is their priority. Sets the step's sideways
// speed and puntoAterrizaje; neither is changed when nothing is found.
bool MotorPeaton::BuscaAterrizajeEn(const float (*direcciones)[2], int32_t n, float velInicial) {
    for (int32_t i = 0; i < n; i++) {
        const float* d = direcciones[i];
        const float hasta[3] = {dueno->pos[0] + d[0], dueno->pos[1] + d[1], dueno->pos[2]};
        float punto[3];
        PoligonoSuelo* p = nullptr;
        if (!RayoTransitable(hasta, punto, &p)) continue;
        p->AcercaPuntoAlCentro(punto[0], punto[1]);
        const float h = p->GetAlturaEn(punto[0], punto[1]);
        // The ticks of the drop from the owner's height with gravity 3.
        float z = dueno->pos[2], v = velInicial;
        int32_t ticks = 0;
        // Simulates the drop: from 100 to a floor at 80 with speed -1 the heights are 99, 95, 88
        // and 78, four ticks. The body runs at least once, so the division below never meets zero,
        // and the bound ends a fall that does not arrive.
        do {
            z += v;
            v -= 3;
            ticks++;
        } while (z > h && ticks < 100000);
        // Spreads the way over the ticks, so he arrives as he touches down: 80 units in 4 ticks is
        // 20 a tick.
        pasoMov.dx = (punto[0] - dueno->pos[0]) / float(ticks);
        pasoMov.dy = (punto[1] - dueno->pos[1]) / float(ticks);
        puntoAterrizaje = PosMundo{punto[0], punto[1], h, p};
        return true;
    }
    return false;
}

// One tick of falling. The height takes the old speed and then the speed drops by 3, the same
// order and amount as in BuscaAterrizajeEn; both must change together.
void MotorPeaton::PasoCaida() {
    if (!dueno) return;
    pasoMov.pos[0] = dueno->pos[0] + pasoMov.dx, pasoMov.pos[1] = dueno->pos[1] + pasoMov.dy;
    pasoMov.pos[2] = dueno->pos[2] + velVertical;
    velVertical -= 3;
    Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* p = s ? s->FindPoligonoDesde(dueno->pos, pasoMov.pos, dueno->poligono) : nullptr;
    // Where no polygon is found, the owner's is kept so the fall can go on.
    pasoMov.poligono = p ? p : dueno->poligono;
}

// The packed-argument forms give back estado, which tells the caller whether the order is running,
// done or aborted.
intptr_t MotorPeaton::ColgarseDesdeAcceso(const ArgsMotor& a) {
    ColgarseDesdeAcceso(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

intptr_t MotorPeaton::ColgarseDeCable(const ArgsMotor& a) {
    ColgarseDeCable(reinterpret_cast<Cable*>(a.v[0]));
    return estado;
}

// Takes hold at an access point. All conditions are checked before anything moves, so a refused
// order leaves the owner in place.
void MotorPeaton::ColgarseDesdeAcceso(Bicho* acceso) {
    if (!EmpiezaOperacion()) return;
    RegistroAccesoCable* r = Acceso(acceso);
    if (actividad != 0 || !r || !r->cable || r->cable->GetNumNodos() < 2 || !acceso->poligono || !dueno->volumen ||
        dueno->volumen->GetTipo() != 1)
        return Abortar();
    StopAnim();
    barra = r->cable;
    // Chosen from where the owner stands now, before he is moved to the access point.
    sentidoBarra = SentidoHaciaInicio(barra);
    SetPosicionBicho(acceso->pos, acceso->poligono);
    ColgarseA(barra, RumboCable());
}

// The same without an access point: he starts from where he is.
void MotorPeaton::ColgarseDeCable(Cable* c) {
    if (!EmpiezaOperacion()) return;
    if (actividad != 0 || !c || c->GetNumNodos() < 2) return Abortar();
    StopAnim();
    barra = c;
    sentidoBarra = SentidoHaciaInicio(c);
    ColgarseA(c, RumboCable());
}

// Faces the cable's heading first. More than a degree off he turns in state 95, which calls Cuelga
// itself when done; nearer than that the angle is set and he takes hold at once.
void MotorPeaton::ColgarseA(Cable*, uint32_t rumbo) {
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = dueno->pos[i];
    pasoMov.poligono = dueno->poligono;
    pasoMov.dx = pasoMov.dy = 0;
    estado = ESTADO_EN_CURSO;
    anguloDestino = rumbo;
    if (DifAngulo(dueno->angulo, rumbo) > kUnGrado) {
        velAngular = velAngularMax;
        SetEstado(95);
        PlayGiro(rumbo);
        return;
    }
    pasoMov.angulo = rumbo;
    pasoMov.velocidadGiro = 0;
    AplicaAnguloDestino();
    Cuelga();
}

// Starts the taking-hold animation under the cable. The owner is kept at floor height for now;
// PasoEstado96 lifts him when the animation is over.
void MotorPeaton::Cuelga() {
    SetEstado(96);
    FijaEstadoFisico(andar::kEstadoColgado);
    ProyectaEnCable();
    if (pasoMov.poligono) pasoMov.pos[2] = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    SetPosicionBicho(pasoMov.pos, pasoMov.poligono);
    PlayAnim(GetIdAnimPeaton(ANP_COLGARSE_BARRA), -1);
}

// Turns on the spot. The last degree is snapped, so he hangs exactly along the cable.
void MotorPeaton::PasoEstado95() {
    if (!dueno) return;
    CalculaGiro();
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    if (!PasoAdmisible()) {
        Abortar();
    } else if (DifAngulo(pasoMov.angulo, anguloDestino) <= kUnGrado) {
        StopGiro();
        pasoMov.angulo = anguloDestino;
        AplicaAnguloDestino();
        return Cuelga();
    }
    AplicaAnguloDestino();
}

// Waits for the animation to run out, then raises the owner to hanging height.
void MotorPeaton::PasoEstado96() {
    if (!dueno || --framesAnim > 0) return;
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
    pasoMov.pos[2] = AlturaCableEn(dueno->pos);
    pasoMov.poligono = dueno->poligono;
    pasoMov.dx = pasoMov.dy = 0;
    // Only now does he join the cable's list; while turning and reaching he was not on it.
    if (barra) barra->AddBicho(dueno);
    ParaEnBarra(false);
    AplicaPosicionDestino();
}

// Leaves the character hanging still and the order done. It does not apply a position, so callers
// that changed pasoMov apply it afterwards.
void MotorPeaton::ParaEnBarra(bool conAnim) {
    SetEstado(101);
    listo = 0;
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(kQuietoBarra);
    // Settling after taking hold stops the free animation instead of playing the stop.
    if (conAnim)
        PlayAnim(GetIdAnimPeaton(ANP_PARAR_EN_BARRA), -1);
    else
        StopAnim();
    FijaEstadoFisico(andar::kEstadoColgado);
    estado = ESTADO_HECHO;
}

// Heads for the end of the cable in the point's direction and goes on to joined cables. The B form
// stops at the point itself.
intptr_t MotorPeaton::MoverEnBarraA(const ArgsMotor& a) {
    MoverEnBarra(reinterpret_cast<const float*>(a.v[0]), false);
    return estado;
}

intptr_t MotorPeaton::MoverEnBarraB(const ArgsMotor& a) {
    MoverEnBarra(reinterpret_cast<const float*>(a.v[0]), true);
    return estado;
}

// Completes a turn that a new order interrupts. sentidoBarra was already flipped when the turn
// began, so the angle has to be brought to match it before the new direction is compared. Other
// states are left alone.
void MotorPeaton::TerminaGiroEnBarra() {
    if (estadoPeaton != 99 && estadoPeaton != 100) return;
    dueno->angulo = anguloDestino;
    dueno->flagsEstado |= kMovidoPeaton;
    StopGiro();
    peticionAnim.SetQuieto(kQuietoBarra);
    MarcaTerminado();
}

// Uses the point's projection on the chord to choose a direction, then moves at once or turns
// round first. aPunto selects the states that stop at the point.
void MotorPeaton::MoverEnBarra(const float* punto, bool aPunto) {
    if (!EmpiezaOperacion()) return;
    if (actividad != 5 || !barra || barra->GetNumNodos() < 2 || !punto) return Abortar();
    StopAnim();
    TerminaGiroEnBarra();
    for (int i = 0; i < 3; i++) puntoDestino[i] = punto[i];
    const Cable::Nodo& f = barra->GetNodo(0);
    const Cable::Nodo& u = barra->GetNodo(barra->GetNumNodos() - 1);
    const float dx = u.x - f.x, dy = u.y - f.y;
    const float l2 = dx * dx + dy * dy;
    // With nodes at (0, 0) and (100, 0), a point at (30, 10) gives t = 0.3 and a target x of 30.
    // An owner at 50 then gets a negative product, hence direction 1. Values outside 0 to 1 are
    // held at the end nodes.
    const float t = l2 > 0 ? ((punto[0] - f.x) * dx + (punto[1] - f.y) * dy) / l2 : 0.0f;
    float tx = f.x + t * dx, ty = f.y + t * dy;
    if (t < 0) tx = f.x, ty = f.y;
    if (t >= 1) tx = f.x + dx, ty = f.y + dy;
    uint8_t nuevo = 0;
    if (tx != dueno->pos[0] || ty != dueno->pos[1]) {
        nuevo = (tx - dueno->pos[0]) * dx + (ty - dueno->pos[1]) * dy < 0 ? 1 : 0;
        // Already heading that way, so no turn is needed.
        if (nuevo == sentidoBarra) {
            SetEstado(aPunto ? 98 : 97);
            peticionAnim.SetAvance(kAvanceBarra);
            estado = ESTADO_EN_CURSO;
            return;
        }
    } else {
        // Standing exactly on the target there is no vector to compare. On the first node heading
        // to it, or elsewhere heading to the last, he just stops; otherwise he turns round.
        const uint8_t enInicio = dueno->pos[0] == f.x && dueno->pos[1] == f.y ? 1 : 0;
        if (enInicio == sentidoBarra) return ParaEnBarra(true);
        nuevo = sentidoBarra ? 0 : 1;
    }
    // Turning round first, always the negative way.
    velAngular = kDiezGrados;
    // Flipped before the turn starts, because RumboCable reads it to give the new heading.
    sentidoBarra = nuevo;
    anguloDestino = RumboCable();
    SetEstado(aPunto ? 100 : 99);
    peticionAnim.SetGiro(kGiroBarra, int32_t(kMedioGiro));
    if (!aPunto) peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(0);
    estado = ESTADO_EN_CURSO;
}

// Turns step by step in the negative direction and then starts the movement that was waiting: 99
// leads to 97 and 100 to 98.
void MotorPeaton::PasoGiroBarra() {
    if (!dueno) return;
    const uint32_t h = dueno->angulo;
    if (anguloDestino == h) {
        pasoMov.angulo = anguloDestino;
        pasoMov.velocidadGiro = 0;
    } else {
        pasoMov.velocidadGiro = 0u - velAngular;
        pasoMov.angulo = h + pasoMov.velocidadGiro;
        // Widened to 64 bits because the absolute value of the lowest 32-bit number does not fit
        // in 32 bits.
        const int64_t d = int64_t(int32_t(pasoMov.angulo - anguloDestino));
        const uint32_t g = h - anguloDestino;
        // Detects passing the target. From 185 to 180 a step of 10 lands on 175 and is set to 180.
        // The quarter-turn limit protects the start: from 0 toward 180 the first step gives 350,
        // whose difference of 170 would otherwise look like a crossing.
        if (std::llabs(d) < int64_t(kCuartoGiro) && ((g < kMedioGiro && d < 0) || (g >= kMedioGiro && d >= 0))) {
            pasoMov.angulo = anguloDestino;
            pasoMov.velocidadGiro = 0;
        }
    }
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    if (!PasoAdmisible()) {
        Abortar();
    } else if (DifAngulo(pasoMov.angulo, anguloDestino) <= kUnGrado) {
        StopGiro();
        // A pending abort waits until here, so it does not leave him facing halfway round.
        if (abortoPendiente) {
            Abortar();
        } else if (estadoPeaton == 99) {
            peticionAnim.SetQuieto(kQuietoBarra);
            SetEstado(97);
            peticionAnim.SetAvance(kAvanceBarra);
        } else {
            SetEstado(98);
            peticionAnim.SetAvance(kAvanceBarra);
        }
    }
    AplicaAnguloDestino();
}

// Moves toward the cable's end and then on to a joined cable, or stops.
void MotorPeaton::PasoEstado97() {
    if (!dueno || !barra || barra->GetNumNodos() < 2) return;
    PasoEnCable();
    // Emptied before the test, so an entry from an earlier step cannot pass for this one.
    bichosMov[0] = nullptr;
    if (HayObstaculoEn(pasoMov)) return Abortar();
    const Cable::Nodo& fin = sentidoBarra ? barra->GetNodo(0) : barra->GetNodo(barra->GetNumNodos() - 1);
    const float dPaso = Dist2D(pasoMov.pos, fin.x, fin.y);
    // Keeps going while the end is more than two units away and the step brings him no farther
    // from it; the second test catches an overrun.
    if (dPaso > kLlegadaCable && dPaso <= Dist2D(dueno->pos, fin.x, fin.y)) return AplicaPosicionDestino();
    if (!PasaACableContiguo()) {
        // Without a joined cable the character stops on the end node.
        pasoMov.pos[0] = fin.x, pasoMov.pos[1] = fin.y;
        pasoMov.pos[2] = AlturaCableEn(pasoMov.pos);
        pasoMov.dx = pasoMov.dy = 0;
        ParaEnBarra(true);
    }
    AplicaPosicionDestino();
}

// Moves to puntoDestino and stops there, without changing cable.
void MotorPeaton::PasoEstado98() {
    if (!dueno || !barra) return;
    PasoEnCable();
    bichosMov[0] = nullptr;
    if (HayObstaculoEn(pasoMov)) return Abortar();
    const float dPaso = Dist2D(pasoMov.pos, puntoDestino[0], puntoDestino[1]);
    if (dPaso > kLlegadaCable && dPaso <= Dist2D(dueno->pos, puntoDestino[0], puntoDestino[1]))
        return AplicaPosicionDestino();
    pasoMov.pos[0] = puntoDestino[0], pasoMov.pos[1] = puntoDestino[1];
    // The last step jumps onto the point, so the height is taken there and not at the step just
    // computed.
    pasoMov.pos[2] = AlturaCableEn(puntoDestino);
    Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* p = s ? s->FindPoligonoZ(pasoMov.pos[0], pasoMov.pos[1], pasoMov.pos[2] + 50) : nullptr;
    // Without a polygon at that height, the one from PasoEnCable stays.
    if (p) pasoMov.poligono = p;
    pasoMov.dx = pasoMov.dy = 0;
    ParaEnBarra(true);
    AplicaPosicionDestino();
}

intptr_t MotorPeaton::SoltarBarra(const ArgsMotor&) {
    SoltarBarra();
    return estado;
}

// Lets go and drops, straight down if the floor below allows it, otherwise to a landing found
// around. The cable is released only after a landing is certain, so a refusal leaves him hanging.
void MotorPeaton::SoltarBarra() {
    if (!EmpiezaOperacion()) return;
    if (actividad != 5 || !barra) return AbortarDiferido();
    PoligonoSuelo* p = dueno->poligono;
    // The default is straight below with no sideways speed; BuscaAterrizajeCable overwrites both
    // when it is needed.
    puntoAterrizaje = PosMundo{dueno->pos[0], dueno->pos[1], p ? p->GetAlturaEn(dueno->pos[0], dueno->pos[1]) : 0, p};
    pasoMov.dx = pasoMov.dy = 0;
    if (!(SueloDeSalida(p) && PuedeAtravesar(p)) && !BuscaAterrizajeCable()) return AbortarDiferido();
    StopAnim();
    barra->QuitaBicho(dueno);
    barra = nullptr;
    estado = ESTADO_EN_CURSO;
    // This looks at the floor under the cable, whichever landing was chosen. Type 2 has its own
    // fall.
    if (p && p->tipoSuelo == 2) return EntraCaidaDeCabezaBarra();
    SaltaAlAterrizaje();
}

// Starts the drop toward puntoAterrizaje. The step's dx and dy must already be set, as they carry
// him there.
void MotorPeaton::SaltaAlAterrizaje() {
    velVertical = -1;
    PlayAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T3), 0);
    SetMarcaSalto(true);
    SetEstado(136);
    tipoSalto = 1;
    aterrizajeSuave = 0;
    FijaEstadoFisico(andar::kEstadoCayendo);
    peticionAnim.SetGiro(0, 0);
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(0);
    // CaidaAlAgua measures the depth of the fall from this height.
    alturaCaida = dueno->pos[2];
}

intptr_t MotorPeaton::BarraAVentana(const ArgsMotor& a) {
    BarraAVentana(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

// Accepted only while hanging on a cable and with a window that IsAbierta reports as not open.
// State 115 does the rest.
void MotorPeaton::BarraAVentana(Bicho* ventana) {
    if (!EmpiezaOperacion()) return;
    ComporVentana* c = andar::VentanaDe(ventana);
    if (actividad != 5 || !c || c->IsAbierta()) return Abortar();
    // Into the window from the cable; the cable keeps the character on its list.
    objetoUso = ventana;
    ventanaAlLado = 0;
    EntraEstado115();
    estado = ESTADO_EN_CURSO;
}

intptr_t MotorPeaton::SalirActividad6(const ArgsMotor&) {
    SalirActividad6();
    return estado;
}

// Drops from beside a window. No landing is searched for: unless the floor of the owner's own
// polygon will do, the order aborts and he keeps hanging.
void MotorPeaton::SalirActividad6() {
    if (desactivado || !dueno) return;
    abortoPendiente = 0;
    PoligonoSuelo* p = dueno->poligono;
    if (actividad != 6 || !SueloDeSalida(p) || !PuedeAtravesar(p)) return Abortar();
    StopAnim();
    if (barra) barra->QuitaBicho(dueno);
    barra = nullptr;
    velVertical = -1;
    PlayAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T3), 0);
    // The fall starts 40 units lower than he hung, on the same polygon.
    const float abajo[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2] - 40};
    SetPosicionBicho(abajo, p);
    velocidadMov[0] = velocidadMov[1] = 0;
    CaeDesdeAgarre();
}

// Starts a straight fall from the owner's present place. The vertical speed is not set here, so
// the caller has to do it first, as SalirActividad6 does with -1.
void MotorPeaton::CaeDesdeAgarre() {
    if (!dueno) return;
    SetMarcaSalto(true);
    SetEstado(133);
    tipoSalto = 1;
    aterrizajeSuave = 0;
    deCabeza = 0;
    FijaEstadoFisico(andar::kEstadoCayendo);
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = dueno->pos[i];
    pasoMov.poligono = dueno->poligono;
    pasoMov.dx = pasoMov.dy = 0;
    poligonoAterrizaje = nullptr;
    alturaCaida = dueno->pos[2];
    estado = ESTADO_EN_CURSO;
}

// Goes in through a window from beside it. Returns 1 when started and estado otherwise.
intptr_t MotorPeaton::Actividad6Accion(const ArgsMotor& a) {
    if (desactivado || !dueno) return estado;
    abortoPendiente = 0;
    TerminaTransicion();
    ComporVentana* c = andar::VentanaDe(reinterpret_cast<Bicho*>(a.v[0]));
    if (actividad != 6 || !c || c->IsAbierta()) {
        Abortar();
        return estado;
    }
    // The partner's partner: the window the character comes out of.
    ComporVentana* g = andar::VentanaDe(c->GetBichoPareja());
    // May end up null when the partner has no window behaviour; PasoEstado109 then skips the
    // placing.
    objetoUso = g ? g->GetBichoPareja() : nullptr;
    ventanaAlLado = 0;
    SetEstado(109);
    tipoSalto = 5;
    FijaEstadoFisico(andar::kEstadoPorVentana);
    // One frame, so state 109 acts the first time it runs.
    framesAnim = 1;
    estado = ESTADO_EN_CURSO;
    return 1;
}

// Places the owner at the window and returns him to activity 0, standing and with the order done.
void MotorPeaton::PasoEstado109() {
    if (!dueno || --framesAnim > 0) return;
    // Into the window's far side: its reference point, floor and angle.
    if (ComporVentana* c = andar::VentanaDe(objetoUso)) {
        const DatosVentana& d = c->GetDatos();
        if (d.poligono)
            ColocaEnVentana(d.pos, d.poligono, d.angulo);
        else
            dueno->SetReferencia1(objetoUso);
    }
    StopAnim();
    actividad = 0;
    FijaEstadoFisico(1);
    SetEstadoQuieto();
    PlayQuietoPostura();
    estado = ESTADO_HECHO;
}

// Waits for the animation, then settles him beside the window.
void MotorPeaton::PasoEstado106() {
    if (!dueno || --framesAnim > 0) return;
    TerminaColgadoVentana();
}

// Sets the step to the owner's own place, at the cable's height there, before hanging him.
void MotorPeaton::TerminaColgadoVentana() {
    if (!dueno) return;
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
    pasoMov.pos[2] = AlturaCableEn(dueno->pos);
    pasoMov.poligono = dueno->poligono;
    pasoMov.dx = pasoMov.dy = 0;
    CuelgaJuntoVentana();
}

// Shared ending for arrivals from state 106 and from a facade. The caller prepares pasoMov, which
// is applied first so that everything after it works from the final place.
void MotorPeaton::CuelgaJuntoVentana() {
    AplicaPosicionDestino();
    if (desactivado) {
        EntraCaidaHeridoColgado(18);
        return EntraCaidaHeridoColgado(19);
    }
    // Joins the cable's list only now, and only if there is a cable; a window may be reached
    // without one.
    if (barra) barra->AddBicho(dueno);
    SetEstado(108);
    listo = 0;
    FijaEstadoFisico(andar::kEstadoJuntoVentana);
    estado = ESTADO_HECHO;
}

intptr_t MotorPeaton::CableDesdeFachada(const ArgsMotor& a) {
    CableDesdeFachada(reinterpret_cast<Cable*>(a.v[0]));
    return estado;
}

// Changes from a facade to a cable. Only activity 15 may do it, and a cable with fewer than two
// nodes is refused because it has no direction.
void MotorPeaton::CableDesdeFachada(Cable* c) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!dueno || actividad != 15 || !c || c->GetNumNodos() < 2) return Abortar();
    EntraCableDesdeFachada(c);
}

// The step repeats the owner's place, so he stays put while the animation plays. barra is set
// already, but he enters its list only when state 164 ends.
void MotorPeaton::EntraCableDesdeFachada(Cable* c) {
    barra = c;
    sentidoBarra = SentidoHaciaInicio(c);
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = dueno->pos[i];
    pasoMov.poligono = dueno->poligono;
    pasoMov.angulo = dueno->angulo;
    pasoMov.velocidadGiro = 0;
    AplicaPosicionYAngulo();
    listo = 0;
    estado = ESTADO_EN_CURSO;
    SetEstado(164);
    PlayAnim(GetIdAnimPeaton(ANP_SAL_PALO_POR_ARRIBA), -1);
    // Gives back the cut height saved earlier, now that the facade is being left.
    dueno->SetAlturaCorte(alturaCorteGuardada);
}

// Ends the change: once the animation is over, the owner is projected onto the cable, taken off
// the facade and hung.
void MotorPeaton::PasoEstado164() {
    if (!dueno || --framesAnim > 0) return;
    ProyectaEnCable();
    pasoMov.pos[2] = AlturaCableEn(pasoMov.pos);
    pasoMov.dx = pasoMov.dy = 0;
    // On the cable the owner is off the facade.
    QuitaDeFachada();
    dueno->ClearSeleccionModelo();
    StopAnim();
    CuelgaJuntoVentana();
    // Must follow CuelgaJuntoVentana, which sets listo to 0.
    listo = 1;
}

// Answers 1 only while the floor polygon under the hanging character is walkable, not merely for
// being in activity 5.
intptr_t MotorPeaton::IsEnBarra(const ArgsMotor&) {
    return actividad == 5 && dueno && dueno->poligono && dueno->poligono->IsTransitable() ? 1 : 0;
}

// The same question for activity 6, with the same condition on the floor.
intptr_t MotorPeaton::IsEnActividad6(const ArgsMotor&) {
    return actividad == 6 && dueno && dueno->poligono && dueno->poligono->IsTransitable() ? 1 : 0;
}
