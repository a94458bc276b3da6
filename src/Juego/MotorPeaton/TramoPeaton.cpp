// Walking along a path leg (states 36 and 38): the walk toward the point tested against the leg's
// end edge, the clip of a step that crossed it, and the two steps.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

#include <algorithm>
#include <cmath>

namespace {

using andar::Dist2;
using andar::kGiroAndar;
using andar::kGiroCorrer;
constexpr uint32_t kTramo15 = 178956970;
constexpr uint32_t kTramo60 = 715827882;

} // namespace

void MotorPeaton::PasoAndarTramo(bool sinMezcla) {
    if (!dueno) return;
    // The plain walk gives the displacement; only the floor test differs.
    PasoAndar(sinMezcla);
    PruebaPasoTramo();
}

void MotorPeaton::PruebaPasoTramo() {
    if (!dueno) return;
    const float* o = dueno->pos;
    pasoMov.pos[0] = o[0] + pasoMov.dx;
    pasoMov.pos[1] = o[1] + pasoMov.dy;
    pasoMov.pos[2] = o[2];
    pasoMov.poligono = nullptr;
    const Sector* s = andar::SectorDueno(dueno);
    if (!s) return;
    ResultadoSegmento r;
    bool alcanzada = false;
    const bool libre = s->TestSegmentoHastaArista(o, pasoMov.pos, dueno->poligono, andar::kLimitePeldano,
                                                  andar::kLimitePeldano, aristaTramo, &alcanzada, &r);
    if (alcanzada) pararEnObjetivo = 1;
    if (!libre || !r.poligono) return;
    pasoMov.poligono = r.poligono;
    pasoMov.pos[2] = r.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
}

bool MotorPeaton::PasoRectoTramo() {
    if (!dueno) return false;
    const float v[2] = {puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]};
    const float d = std::hypot(v[0], v[1]);
    const float l = std::hypot(pasoMov.dx, pasoMov.dy);
    if (!(d > 0) || !(l > 0)) return false;
    const float f = std::fmin(1.0f, l / d);
    pasoMov.dx = f * v[0], pasoMov.dy = f * v[1];
    PruebaPasoTramo();
    if (f == 1.0f) pasoMov.pos[0] = puntoDestino[0], pasoMov.pos[1] = puntoDestino[1];
    return PasoAdmisible();
}

void MotorPeaton::RecortaPasoFinTramo() {
    if (!dueno) return;
    if (pararEnObjetivo && tramo) {
        // Measured from the owner: the leg's point may lie well beyond the edge.
        const float* o = dueno->pos;
        if (pasoMov.poligono != tramo && aristaTramo) {
            // Beyond the end polygon: half way from the end edge to where the step leaves it.
            float c = aristaTramo->CorteRecta(o[0], o[1], pasoMov.dx, pasoMov.dy);
            c = c == kSinCorte ? 0.0f : std::clamp(c, 0.0f, 1.0f);
            const float e[2] = {o[0] + c * pasoMov.dx, o[1] + c * pasoMov.dy};
            float t = tramo->FindAristaSalida(e[0], e[1], pasoMov.dx, pasoMov.dy, nullptr);
            t = t == kSinCorte || !(t > 0) ? 0.0f : std::fmin(t, 1.0f - c);
            pasoMov.pos[0] = e[0] + 0.5f * t * pasoMov.dx;
            pasoMov.pos[1] = e[1] + 0.5f * t * pasoMov.dy;
            pasoMov.poligono = tramo;
        }
        // Short of the bodies standing beyond.
        const float v[2] = {pasoMov.pos[0] - o[0], pasoMov.pos[1] - o[1]};
        const float f = FraccionLibreDesde(o, v);
        if (f >= 0 && f < 1) {
            pasoMov.pos[0] = o[0] + 0.5f * f * v[0];
            pasoMov.pos[1] = o[1] + 0.5f * f * v[1];
            // Cut short of the edge it stays on the owner's side.
            if (!tramo->ContienePunto(pasoMov.pos[0], pasoMov.pos[1])) {
                const Sector* s = andar::SectorDueno(dueno);
                PoligonoSuelo* p = s ? s->FindPoligonoDesde(o, pasoMov.pos, dueno->poligono) : nullptr;
                pasoMov.poligono = p ? p : dueno->poligono;
            }
        }
        pasoMov.pos[2] = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        pasoMov.dx = pasoMov.pos[0] - o[0];
        pasoMov.dy = pasoMov.pos[1] - o[1];
    }
    AplicaPosicionDestino();
}

bool MotorPeaton::PasoFinalTramo(bool pasado) {
    if (!dueno) return false;
    if (pasado) {
        RecortaPasoLlegada();
    } else {
        pasoMov.pos[0] = puntoDestino[0], pasoMov.pos[1] = puntoDestino[1];
    }
    const Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* p = s ? s->FindPoligonoDesde(dueno->pos, pasoMov.pos, dueno->poligono) : nullptr;
    pasoMov.poligono = p;
    // A leg point on the end edge itself: the step is taken across it, into the end polygon.
    if (p && p != tramo && aristaTramo && aristaTramo->v0 && aristaTramo->v1) {
        const float a[2] = {aristaTramo->v0->x, aristaTramo->v0->y}, b[2] = {aristaTramo->v1->x, aristaTramo->v1->y};
        float t = 0;
        if (EnSegmento(pasoMov.pos, a, b, &t)) {
            PasoPuntoTramo(t, a, b, tramo);
            return PasoValido(pasoMov);
        }
    }
    if (!p || !PasoValido(pasoMov)) return false;
    pasoMov.pos[2] = p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    pasoMov.dx = pasoMov.pos[0] - dueno->pos[0];
    pasoMov.dy = pasoMov.pos[1] - dueno->pos[1];
    return true;
}

void MotorPeaton::SiguientePuntoCamino() {
    if (puntosCamino.size() < 2 || !dueno) return;
    puntosCamino.erase(puntosCamino.begin());
    const PosMundo& p = puntosCamino.front();
    puntoDestino[0] = p.x, puntoDestino[1] = p.y, puntoDestino[2] = p.z;
    nuevoPunto = 1;
    anguloDestino = RumboDe(puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]);
}

namespace {

// The start shared by states 36 and 38: the avoidance re-check, the bend side and the heading.
struct InicioTramo {
    static void Aplica(MotorPeaton& m) {
        m.RevisaEsquiva();
        if (m.puntosCamino.size() >= 2) {
            const PosMundo& q = m.puntosCamino[1];
            const float siguiente[3] = {q.x, q.y, q.z};
            m.ladoCamino = m.LadoCamino(siguiente);
        }
        const float* o = m.dueno->pos;
        m.anguloDestino = RumboDe(m.puntoDestino[0] - o[0], m.puntoDestino[1] - o[1]);
        m.velAngular = m.corriendo ? kGiroCorrer : kGiroAndar;
        m.CalculaGiro();
        m.AplicaAnguloDestino();
    }
};

} // namespace

void MotorPeaton::PasoEstado36() {
    if (!dueno) return;
    InicioTramo::Aplica(*this);
    // While a start-turn animation plays the body turns without stepping.
    if (animGiro) {
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
        pasoMov.poligono = dueno->poligono;
        pasoMov.dx = pasoMov.dy = 0;
    } else {
        PasoAndarTramo(false);
    }
    if (!PasoAdmisible()) return Abortar();
    if (pasoMov.poligono != dueno->poligono && pararEnObjetivo) {
        RecortaPasoFinTramo();
        StopAnim();
        SetEstadoQuieto();
        return;
    }
    if (pasoMov.poligono == dueno->poligono) {
        // A body without a turn animation steps while it turns: at the leg's last point it would
        // circle it for ever, never facing it within the limit, so it ends there.
        if (!animGiro && puntosCamino.size() < 2 && Dist2(pasoMov.pos, puntoDestino) < 4) {
            if (!PasoFinalTramo(false)) return Abortar();
            AplicaPosicionDestino();
            StopAnim();
            SetEstadoQuieto();
            return;
        }
        if (puntosCamino.size() >= 2 && Dist2(pasoMov.pos, puntoDestino) < 4) SiguientePuntoCamino();
    } else {
        SiguientePuntoCamino();
        nuevoPunto = 0;
    }
    if (DifAngulo(anguloDestino, dueno->angulo) <= kTramo15) {
        SetEstado(38);
        animGiro = 0;
        PlayArranque();
        giroIniciado = 1;
    }
    AplicaPosicionDestino();
}

void MotorPeaton::PasoEstado38() {
    if (!dueno) return;
    InicioTramo::Aplica(*this);
    PasoAndarTramo(false);
    if (!PasoAdmisible()) {
        if (bichosMov[0]) return Abortar();
        nuevoPunto = 0;
        if (DifAngulo(anguloDestino, dueno->angulo) > kTramo15) {
            SetEstado(36);
            pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
            pasoMov.poligono = dueno->poligono;
            PlayAvanceAnimalAgua();
            return;
        }
        // An obstacle without a character: unless the straight step at the point is free, a leg
        // that cannot reach its end edge fails rather than ending short of it as done.
        if (!PasoRectoTramo()) return aristaTramo ? Abortar() : ParaEnDestino();
    }
    nuevoPunto = 0;
    const bool enPoligono = pasoMov.poligono == dueno->poligono;
    if (!enPoligono && pararEnObjetivo) {
        RecortaPasoFinTramo();
        StopAnim();
        SetEstadoQuieto();
        return;
    }
    const float n = Dist2(pasoMov.pos, puntoDestino);
    const float s = Dist2(dueno->pos, puntoDestino);
    const float dp[2] = {pasoMov.pos[0] - puntoDestino[0], pasoMov.pos[1] - puntoDestino[1]};
    const float dd[2] = {pasoMov.pos[0] - dueno->pos[0], pasoMov.pos[1] - dueno->pos[1]};
    const bool pasado = std::fabs(s - n) > 0.1f && dp[0] * dd[0] + dp[1] * dd[1] >= 0;
    if (CargaContraPuerta(n, pasado)) {
        AplicaPosicionDestino();
        return;
    }
    if (n < 4 || pasado) {
        if (puntosCamino.size() < 2) {
            if (!PasoFinalTramo(pasado)) return Abortar();
            AplicaPosicionDestino();
            StopAnim();
            SetEstadoQuieto();
            return;
        }
        SiguientePuntoCamino();
        // A sharp bend turns on the spot first (a gentler one off the polygon).
        if (DifAngulo(anguloDestino, dueno->angulo) > (enPoligono ? kTramo60 : kTramo15)) {
            SetEstado(36);
            PlayAvanceAnimalAgua();
        }
    }
    AplicaPosicionDestino();
}

void MotorPeaton::PasoEstado45() {
    if (!dueno) return;
    if (!tramo || puntosAvance.empty()) return Abortar();
    const PasoMotor guardado = pasoMov;
    const PosMundo& cabeza = puntosAvance.front();
    puntoDestino[0] = cabeza.x, puntoDestino[1] = cabeza.y, puntoDestino[2] = cabeza.z;
    ladoCamino = 0;
    anguloDestino = RumboDe(puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]);
    velAngular = corriendo ? kGiroCorrer : kGiroAndar;
    CalculaGiro();
    AplicaAnguloDestino();
    PasoAndarTramo(true);
    if (!PasoAdmisible()) {
        // Only the first step of the order is taken again, slower and round the obstacles anew.
        if (!nuevoPunto || !pasoMov.poligono) {
            StopGiro();
            return Abortar();
        }
        nuevoPunto = 0;
        pasoMov = guardado;
        velocidad *= 0.8f;
        PlanificaAvance();
        return PasoEstado45();
    }
    nuevoPunto = 0;
    if (pararEnObjetivo) {
        RecortaPasoFinTramo();
        StopAnim();
        SetEstadoQuieto();
        return;
    }
    if (tramo == dueno->poligono) RecortaPasoPoligono();
    const float n = Dist2(pasoMov.pos, puntoDestino);
    const float s = Dist2(dueno->pos, puntoDestino);
    const float dp[2] = {puntoDestino[0] - pasoMov.pos[0], puntoDestino[1] - pasoMov.pos[1]};
    const float dd[2] = {puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]};
    const bool detras = dp[0] * dd[0] + dp[1] * dd[1] < 0;
    const float radio = corriendo ? 4.0f : 2.0f;
    const bool llegado = n < radio || n < velocidad * velocidad || (detras && n > s);
    if (llegado && puntosAvance.size() < 2) {
        if (!PasoFinalTramo(detras)) return Abortar();
        AplicaPosicionDestino();
        StopAnim();
        SetEstadoQuieto();
        return;
    }
    if (llegado) {
        // A detour point reached: stood on, then on toward the next.
        if (detras) {
            pasoMov.pos[0] = puntoDestino[0], pasoMov.pos[1] = puntoDestino[1];
            pasoMov.poligono = dueno->poligono;
        }
        puntosAvance.erase(puntosAvance.begin());
    }
    pasoMov.pos[2] = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    AplicaPosicionDestino();
}
