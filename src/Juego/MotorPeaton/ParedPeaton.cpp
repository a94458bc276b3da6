// Standing with the back to a wall and moving along it: the turn to face away from the wall, the
// walk along the chain of wall edges and its end.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/EnlacesTransfer.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLimitePared = 10.0f;
constexpr float kSeparacionPared = 0.1f;
// Edge changes looked at in one tick before the walk gives up.
constexpr int kMaxCambiosArista = 64;

// The parameter of p's foot on the edge's line (0 at v0, 1 at v1).
float ParametroEn(const AristaPoligono* e, const float p[2]) {
    const float l2 = e->dx * e->dx + e->dy * e->dy;
    if (!(l2 > 0)) return 0;
    return ((p[0] - e->v0->x) * e->dx + (p[1] - e->v0->y) * e->dy) / l2;
}

// Whether p lies on the inner side of the edge's line (the side of its polygon).
bool LadoInterior(const AristaPoligono* e, const float p[2]) {
    return e->dx * (p[1] - e->v0->y) - e->dy * (p[0] - e->v0->x) > 0;
}

// The edge that carries the wall on past the end (or, going back, the start) of e: the next edge
// of the outline when it is a wall, else the one after its twin in the neighbour, and so on.
// Null when the walk comes back to the polygon it started from or the chain is broken.
AristaPoligono* AristaSiguiente(AristaPoligono* e, bool adelante) {
    const PoligonoSuelo* inicio = e ? e->poligono : nullptr;
    for (int i = 0; i < kMaxCambiosArista && e && e->poligono; i++) {
        const PoligonoSuelo* p = e->poligono;
        const int32_t n = p->GetNumAristas();
        const int32_t k = p->GetIndiceArista(e);
        if (n <= 0 || k < 0) return nullptr;
        AristaPoligono* c = p->GetArista(adelante ? (k + 1) % n : (k + n - 1) % n);
        if (c->flags & AristaPoligono::kMuro) return c;
        AristaPoligono* g = c->gemela;
        if (!g || !g->poligono || g->poligono == inicio) return nullptr;
        e = g;
    }
    return nullptr;
}

// The automatic transfer the polygon is the source of; null when it is none.
const EnlaceTransfer* EnlaceDe(const PoligonoSuelo* p) {
    if (!p || !(p->flags & MotorPeaton::kPoligonoEnlace) || !g_Mundo) return nullptr;
    const EnlaceTransfer* e = g_Mundo->FindEnlaceTransfer(p);
    return e && e->poligono ? e : nullptr;
}

} // namespace

intptr_t MotorPeaton::PegarseAPared(const ArgsMotor& a) {
    PegarseAPared(reinterpret_cast<AristaPoligono*>(a.v[0]));
    return estado;
}

void MotorPeaton::PegarseAPared(AristaPoligono* e) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!dueno || !e || !e->poligono || !e->v0 || !(e->flags & AristaPoligono::kMuroTramo) || actividad != 0)
        return Abortar();
    aristaAccion = e;
    Vertice2D pie;
    e->PuntoMasCercano(Vertice2D{dueno->pos[0], dueno->pos[1]}, pie);
    const float base[2] = {pie.x, pie.y};
    float en[2];
    AristaPoligono::PuntoInterior(e, base, kSeparacionPared, en);
    const float pos[3] = {en[0], en[1], e->poligono->GetAlturaEn(en[0], en[1])};
    SetPosicionBicho(pos, e->poligono);
    puntoPared[0] = pie.x, puntoPared[1] = pie.y;
    // Facing away from the wall, along its inward normal.
    const uint32_t rumbo = RumboDe(-e->dy, e->dx);
    pasoMov = PasoMotor{};
    pasoMov.pos[0] = pos[0], pasoMov.pos[1] = pos[1], pasoMov.pos[2] = pos[2];
    pasoMov.poligono = e->poligono;
    pasoMov.angulo = dueno->angulo;
    if (DifAngulo(rumbo, dueno->angulo) > kUnGrado) {
        velAngular = velAngularMax;
        anguloDestino = rumbo;
        SetEstado(130);
        PlayGiro(rumbo);
        estado = ESTADO_EN_CURSO;
        return;
    }
    EntraPared();
}

// At rest against the wall: state 131, physical state 13.
void MotorPeaton::EntraPared() {
    estadoBicho = 13;
    CambiaEstadoBicho();
    SetEstado(131);
    listo = 0;
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(6);
    estado = ESTADO_HECHO;
}

void MotorPeaton::PasoEstado130() {
    if (!dueno) return;
    CalculaGiro();
    const bool encarado = DifAngulo(pasoMov.angulo, anguloDestino) <= kUnGrado;
    AplicaAnguloDestino();
    if (!encarado) return;
    StopGiro();
    EntraPared();
}

intptr_t MotorPeaton::Actividad7Accion(const ArgsMotor& a) {
    Actividad7Accion(reinterpret_cast<const float*>(a.v[0]));
    return estado;
}

void MotorPeaton::Actividad7Accion(const float* objetivo) {
    if (desactivado) return;
    abortoPendiente = 0;
    AristaPoligono* e = aristaAccion;
    if (!dueno || !objetivo || actividad != 7 || !e || !e->poligono || !e->v0) return Abortar();
    const float l = std::sqrt(e->dx * e->dx + e->dy * e->dy);
    if (!(l > 0)) return Abortar();
    // Ahead along the edge's direction: the target lies past the owner's foot.
    const bool adelante = (objetivo[0] - dueno->pos[0]) * e->dx + (objetivo[1] - dueno->pos[1]) * e->dy > 0;
    puntoDestino[0] = objetivo[0], puntoDestino[1] = objetivo[1], puntoDestino[2] = objetivo[2];
    ladoPared = LadoInterior(e, objetivo) ? 1 : 0;
    const float s = adelante ? 1.0f : -1.0f;
    direccionPared[0] = s * e->dx / l, direccionPared[1] = s * e->dy / l;
    normalPared[0] = -kSeparacionPared * e->dy / l, normalPared[1] = kSeparacionPared * e->dx / l;
    anguloDestino = RumboDe(normalPared[0], normalPared[1]);
    velAngular = velAngularMax;
    const float o[2] = {dueno->pos[0], dueno->pos[1]};
    const float t = std::clamp(ParametroEn(e, o), 0.0f, 1.0f);
    puntoPared[0] = e->v0->x + t * e->dx, puntoPared[1] = e->v0->y + t * e->dy;
    SetEstado(132);
    peticionAnim.SetQuieto(0);
    peticionAnim.SetAvance(adelante ? 10 : 11);
    estado = ESTADO_EN_CURSO;
}

bool MotorPeaton::PasoPared() {
    AristaPoligono* e = aristaAccion;
    pasoMov.poligono = nullptr;
    if (!dueno || !e || !e->poligono || !e->v0) return false;
    const bool adelante = direccionPared[0] * e->dx + direccionPared[1] * e->dy > 0;
    float t[2] = {puntoPared[0] + direccionPared[0], puntoPared[1] + direccionPared[1]};
    float c = ParametroEn(e, t);
    for (int i = 0; (c < 0 || c > 1) && i < kMaxCambiosArista; i++) {
        // Past the edge's end: the rest of the unit goes on along the next wall edge.
        const Vertice2D* v = adelante ? e->v1 : e->v0;
        const float resto = std::sqrt((t[0] - v->x) * (t[0] - v->x) + (t[1] - v->y) * (t[1] - v->y));
        AristaPoligono* n = AristaSiguiente(e, adelante);
        const float l = n ? std::sqrt(n->dx * n->dx + n->dy * n->dy) : 0.0f;
        if (!n || !(l > 0)) return false;
        e = n;
        const float s = adelante ? 1.0f : -1.0f;
        direccionPared[0] = s * e->dx / l, direccionPared[1] = s * e->dy / l;
        normalPared[0] = -kSeparacionPared * e->dy / l, normalPared[1] = kSeparacionPared * e->dx / l;
        anguloDestino = RumboDe(normalPared[0], normalPared[1]);
        const Vertice2D* desde = adelante ? e->v0 : e->v1;
        t[0] = desde->x + resto * direccionPared[0], t[1] = desde->y + resto * direccionPared[1];
        c = ParametroEn(e, t);
    }
    if (c < 0 || c > 1) return false;
    aristaAccion = e;
    // The wall point keeps off the edge's ends, where the floor beside it meets the next wall.
    const float l = std::sqrt(e->dx * e->dx + e->dy * e->dy);
    const float margen = std::min(0.5f, kSeparacionPared / l);
    c = std::clamp(c, margen, 1 - margen);
    const float pared[2] = {e->v0->x + c * e->dx, e->v0->y + c * e->dy};
    float f = e->poligono->FindAristaSalida(pared[0], pared[1], normalPared[0], normalPared[1], nullptr);
    if (f == kSinCorte) f = 0;
    if (f < 1) f *= 0.95f;
    f = std::min(f, 1.0f);
    pasoMov.pos[0] = pared[0] + f * normalPared[0], pasoMov.pos[1] = pared[1] + f * normalPared[1];
    pasoMov.pos[2] = dueno->pos[2];
    pasoMov.dx = pasoMov.pos[0] - dueno->pos[0], pasoMov.dy = pasoMov.pos[1] - dueno->pos[1];
    const Sector* sector = dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    ResultadoSegmento r;
    if (!sector || !sector->TestSegmento(dueno->pos, pasoMov.pos, dueno->poligono, kLimitePared, kLimitePared, &r) ||
        !r.poligono)
        return false;
    pasoMov.poligono = r.poligono;
    pasoMov.pos[2] = r.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    const float q = std::clamp(ParametroEn(e, pasoMov.pos), 0.0f, 1.0f);
    puntoPared[0] = e->v0->x + q * e->dx, puntoPared[1] = e->v0->y + q * e->dy;
    return true;
}

void MotorPeaton::PasoEstado132() {
    if (!dueno) return;
    const PoligonoSuelo* antes = dueno->poligono;
    const bool hayPaso = PasoPared();
    CalculaGiro();
    if (pasoMov.poligono && pasoMov.poligono != antes && aristaAccion)
        ladoPared = LadoInterior(aristaAccion, puntoDestino) ? 1 : 0;
    if (!hayPaso || !PasoAdmisible()) return Abortar();
    const float dx = puntoDestino[0] - puntoPared[0], dy = puntoDestino[1] - puntoPared[1];
    const bool delante = dx * direccionPared[0] + dy * direccionPared[1] > 0;
    if (dx * dx + dy * dy >= 4 && (delante || !ladoPared)) {
        AplicaPosicionYAngulo();
        // Onto an automatic transfer: carried through it, back on foot.
        const EnlaceTransfer* enlace = EnlaceDe(dueno->poligono);
        if (enlace && dueno->poligono != antes && !EnlaceDe(antes)) {
            dueno->SetPosicionPoligono(enlace->pos, enlace->poligono, enlace->angulo);
            // Off the wall first: standing is not admitted from the wall activity.
            actividad = 0;
            CambiaEstadoBicho1(ArgsMotor{});
        }
        return;
    }
    EntraPared();
}
