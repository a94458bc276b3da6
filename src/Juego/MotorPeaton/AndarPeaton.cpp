// The pedestrian's steps on foot and at the water surface: turning toward the point, moving to it,
// the braking glides, the straight advance and the turn on the spot.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

#include <cmath>

namespace {

using andar::Dist2;
using andar::kGiroAndar;
using andar::kGiroCorrer;
// Advances a pedestrian by one tick for each movement state, on foot or swimming. The usual tick
// computes a heading and a step into pasoMov, asks PasoAdmisible, adjusts the step near the target
// and then applies it to the owner. States 35 and 37 follow puntosCamino, swapping between turning
// and moving, while 44 follows puntosAvance. Near the last point they hand over to a braking
// glide, whose ticks slow the owner until it rests. Angles are unsigned 32-bit fractions of a
// turn, so their differences wrap by themselves.
constexpr uint32_t kAndar15 = 178956970;
// A sixth of the 2^32 units in a full turn, rounded down; 15 degrees is likewise a twenty-fourth.
constexpr uint32_t kAndar60 = 715827882;
constexpr uint32_t kAndar90 = 0x40000000;

} // namespace

// The reach is a squared distance: a point 1.5 away gives 2.25 and is stepped onto, one 3 away
// gives 9 and is not. Either way the animation stops and the state becomes quiet.
void MotorPeaton::ParaEnDestino() {
    if (!dueno) return;
    // Only a point within reach is stepped onto; a blocked walker stops where it stands.
    if (Dist2(dueno->pos, puntoDestino) <= 4 && dueno->poligono) {
        pasoMov.pos[0] = puntoDestino[0], pasoMov.pos[1] = puntoDestino[1];
        pasoMov.pos[2] = dueno->poligono->GetAlturaEn(puntoDestino[0], puntoDestino[1]);
        pasoMov.poligono = dueno->poligono;
        // The step is rewritten to match the snap, so that it does not keep the length of the
        // refused or longer move.
        pasoMov.dx = pasoMov.pos[0] - dueno->pos[0], pasoMov.dy = pasoMov.pos[1] - dueno->pos[1];
        AplicaPosicionDestino();
    }
    StopAnim();
    SetEstadoQuieto();
}

// States 35 and 37 share their start; 35 turns before moving, 37 moves.
void MotorPeaton::PasoEstado35() {
    if (!dueno) return;
    RevisaEsquiva();
    anguloDestino = RumboDe(puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]);
    velAngular = corriendo ? kGiroCorrer : kGiroAndar;
    CalculaGiro();
    AplicaAnguloDestino();
    // While a start-turn animation plays the body turns without stepping.
    if (animGiro) {
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
        pasoMov.poligono = dueno->poligono;
        pasoMov.dx = pasoMov.dy = 0;
    } else {
        PasoAndar(false);
    }
    // The heading has already been applied, so a refused step can still turn the body. Contact
    // with a character aborts; a freshly chosen point gets one more tick, since clearing
    // nuevoPunto makes the next refusal stop the walk.
    if (!PasoAdmisible()) {
        if (bichosMov[0]) return Abortar();
        if (nuevoPunto) {
            nuevoPunto = 0;
            // Within 60 degrees the walk may start at once; PasoEstado37 uses the same limit the
            // other way to fall back to turning.
            if (DifAngulo(anguloDestino, dueno->angulo) <= kAndar60) {
                SetEstado(37);
                PlayArranque();
            }
            return;
        }
        return ParaEnDestino();
    }
    if (tramo == dueno->poligono) RecortaPasoPoligono();
    const float n = Dist2(pasoMov.pos, puntoDestino);
    if (n >= 4) {
        // Still outside the arrival radius, so walking starts once the remaining turn is at most
        // 15 degrees. Until then the state stays 35 and later ticks keep turning.
        if (DifAngulo(anguloDestino, pasoMov.angulo) <= kAndar15) {
            SetEstado(37);
            animGiro = 0;
            PlayArranque();
            giroIniciado = 1;
        }
    } else if (puntosCamino.size() < 2) {
        return ParaEnDestino();
    } else {
        // A detour point reached while turning: on to the next point.
        puntosCamino.erase(puntosCamino.begin());
        const PosMundo& p = puntosCamino.front();
        puntoDestino[0] = p.x, puntoDestino[1] = p.y, puntoDestino[2] = p.z;
        // Marks the target as fresh, which earns one refused step before the walk gives up.
        nuevoPunto = 1;
        // Measured from the owner's position before this tick's step is applied below.
        anguloDestino = RumboDe(puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]);
        if (DifAngulo(anguloDestino, dueno->angulo) <= kAndar15) {
            SetEstado(37);
            animGiro = 0;
            PlayArranque();
        }
    }
    AplicaPosicionDestino();
}

void MotorPeaton::PasoEstado37() {
    if (!dueno) return;
    RevisaEsquiva();
    // Entry 0 is the point being walked to, so entry 1 is the one after it and exists only with
    // two or more points.
    if (puntosCamino.size() >= 2) {
        const PosMundo& q = puntosCamino[1];
        const float siguiente[3] = {q.x, q.y, q.z};
        ladoCamino = LadoCamino(siguiente);
    }
    anguloDestino = RumboDe(puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]);
    velAngular = corriendo ? kGiroCorrer : kGiroAndar;
    CalculaGiro();
    AplicaAnguloDestino();
    PasoAndar(false);
    if (!PasoAdmisible()) {
        if (bichosMov[0]) return Abortar();
        if (nuevoPunto) {
            nuevoPunto = 0;
            // A refusal with the new point far off the heading goes back to turning on the spot,
            // and the step is reset to where the owner stands. At 60 degrees or less state 37
            // simply tries again next tick.
            if (DifAngulo(anguloDestino, dueno->angulo) > kAndar60) {
                SetEstado(35);
                pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
                pasoMov.poligono = dueno->poligono;
                PlayAvanceAnimalAgua();
            }
            return;
        }
        return ParaEnDestino();
    }
    // An accepted step uses up the tolerance given to a fresh point.
    nuevoPunto = 0;
    // The walk keeps to the owner's polygon unless the order's target lies in another.
    if (tramo == dueno->poligono) RecortaPasoPoligono();
    const float n = Dist2(pasoMov.pos, puntoDestino);
    const float s = Dist2(dueno->pos, puntoDestino);
    const float dp[2] = {pasoMov.pos[0] - puntoDestino[0], pasoMov.pos[1] - puntoDestino[1]};
    const float dd[2] = {pasoMov.pos[0] - dueno->pos[0], pasoMov.pos[1] - dueno->pos[1]};
    // The step has passed the target when the vector from target to new position points along the
    // step. Going from x = 9 to 12 with the target at 10 gives 2 * 3 = 6, so it passed; from 5 to
    // 8 gives -2 * 3 = -6, so it did not. The 0.1 margin ignores steps that leave the squared
    // distance practically unchanged.
    const bool pasado = std::fabs(s - n) > 0.1f && dp[0] * dd[0] + dp[1] * dd[1] >= 0;
    const float v2 = pasoMov.dx * pasoMov.dx + pasoMov.dy * pasoMov.dy;
    // Braking is considered only for the last point, so intermediate points are taken without
    // slowing. When it is not needed, frenando keeps its earlier value.
    if (puntosCamino.size() <= 1 && NecesitaFrenada(v2, true)) {
        const float d = postura == 1 ? 37.2f : 55.0f;
        // n is squared, hence d * d: outside posture 1 braking starts below 55 * 55 = 3025.
        frenando = n < d * d;
    }
    // Tested before braking and arrival, because a charge at a door takes over the rest of the
    // tick.
    if (CargaContraPuerta(n, pasado)) {
        AplicaPosicionDestino();
        return;
    }
    if (frenando) {
        // A step that would move away from the target or beyond it is replaced by standing still
        // before the glide begins.
        if (n > s || pasado) {
            pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
            pasoMov.poligono = dueno->poligono;
        }
        const float v[2] = {pasoMov.dx, pasoMov.dy};
        ProyectaFrenada(v);
        if (postura == 1)
            EntraFrenadaNado();
        else
            EntraFrenadaCorrer(v, 40);
        AplicaPosicionDestino();
        return;
    }
    // On the last point an overshoot is trimmed back, while a step ending less than 2 units short
    // is placed exactly on the target. With more points left, the step stands and the next point
    // becomes the target.
    if (n < 4 || pasado) {
        if (puntosCamino.size() < 2) {
            if (pasado)
                RecortaPasoLlegada();
            else {
                pasoMov.pos[0] = puntoDestino[0], pasoMov.pos[1] = puntoDestino[1];
                pasoMov.pos[2] = pasoMov.poligono->GetAlturaEn(puntoDestino[0], puntoDestino[1]);
            }
            StopAnim();
            SetEstadoQuieto();
        } else {
            puntosCamino.erase(puntosCamino.begin());
            const PosMundo& p = puntosCamino.front();
            puntoDestino[0] = p.x, puntoDestino[1] = p.y, puntoDestino[2] = p.z;
            nuevoPunto = 1;
            anguloDestino = RumboDe(puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]);
            // A sharp corner cancels this tick's step and returns to state 35, so the body turns
            // before it walks on. Gentler corners are turned while walking.
            if (DifAngulo(anguloDestino, dueno->angulo) > kAndar60) {
                SetEstado(35);
                pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
                pasoMov.poligono = dueno->poligono;
                PlayAvanceAnimalAgua();
            }
        }
    }
    AplicaPosicionDestino();
}

// The glide of a runner told to stop: 20 ticks slowing by 0.16 along the run, then the end point.
void MotorPeaton::PasoEstado39() {
    if (!dueno) return;
    if (ticksFrenada > 0) {
        ticksFrenada--;
        // Moves with the current speed; the reduced one computed below serves the next tick. Along
        // an axis where vecFrenada is 1, a speed of 3.2 loses 0.16 a tick and reaches 0 after 20.
        float p[3] = {dueno->pos[0] + velocidadMov[0], dueno->pos[1] + velocidadMov[1], dueno->pos[2]};
        const float nueva[2] = {velocidadMov[0] - 0.16f * vecFrenada[0], velocidadMov[1] - 0.16f * vecFrenada[1]};
        const Sector* s = andar::SectorDueno(dueno);
        PoligonoSuelo* pol = s ? s->FindPoligonoDesde(dueno->pos, p, dueno->poligono) : nullptr;
        if (!pol) return;
        p[2] = pol->GetAlturaEn(p[0], p[1]);
        ResultadoSegmento r;
        // A blocked or impassable segment leaves the owner where it is, but the speed still drops,
        // so the glide runs out on time.
        if (s->TestSegmento(dueno->pos, p, dueno->poligono, andar::kLimitePeldano, andar::kLimitePeldano, &r) &&
            r.poligono && r.poligono->IsTransitable()) {
            SetPosicionBicho(p, r.poligono);
        }
        velocidadMov[0] = nueva[0], velocidadMov[1] = nueva[1];
        return;
    }
    // The glide's end, unless a wall stands between.
    if (posicionFinal.poligono) {
        // The height is taken anew from the final polygon instead of from the stored point.
        const float p[3] = {posicionFinal.x, posicionFinal.y,
                            posicionFinal.poligono->GetAlturaEn(posicionFinal.x, posicionFinal.y)};
        const Sector* s = andar::SectorDueno(dueno);
        ResultadoSegmento r;
        if (s && s->TestSegmento(dueno->pos, p, dueno->poligono, andar::kLimitePeldano, andar::kLimitePeldano, &r) &&
            r.poligono == posicionFinal.poligono)
            SetPosicionBicho(p, posicionFinal.poligono);
    }
    SetEstadoReposo();
    estado = ESTADO_HECHO;
    StopAnim();
    peticionAnim.SetQuieto(CodigoQuietoDePie());
}

namespace {

// One tick of the end-of-move glides (states 40 and 41); whether the glide is over.
struct Deslizamiento {
    static void Paso(MotorPeaton& m, float deceleracion, bool nado) {
        Bicho* b = m.dueno;
        if (!b) return;
        float p[3] = {b->pos[0] + m.pasoMov.dx, b->pos[1] + m.pasoMov.dy, b->pos[2]};
        // Speed for the next tick, stored only if the glide goes on; this tick still moves by the
        // old one.
        const float v[2] = {m.pasoMov.dx - deceleracion * m.vecFrenada[0],
                            m.pasoMov.dy - deceleracion * m.vecFrenada[1]};
        m.anguloDestino = RumboDe(m.pasoMov.dx, m.pasoMov.dy);
        m.CalculaGiro();
        m.AplicaAnguloDestino();
        const Sector* s = andar::SectorDueno(b);
        ResultadoSegmento r;
        // The glide must end on the polygon it started from, so it does not cross onto a neighbour
        // even where the way is clear.
        const bool libre = s &&
                           s->TestSegmento(b->pos, p, b->poligono, andar::kLimitePeldano, andar::kLimitePeldano, &r) &&
                           r.poligono == b->poligono;
        if (libre) {
            p[2] = b->poligono->GetAlturaEn(p[0], p[1]);
            m.pasoMov.pos[0] = p[0], m.pasoMov.pos[1] = p[1], m.pasoMov.pos[2] = p[2];
        } else if (nado && m.posicionFinal.poligono == b->poligono) {
            // A blocked swimmer jumps to the planned end point if that lies on its own polygon;
            // anyone else who is blocked stays put.
            m.pasoMov.pos[0] = m.posicionFinal.x, m.pasoMov.pos[1] = m.posicionFinal.y;
            m.pasoMov.pos[2] = m.posicionFinal.z;
        } else {
            m.pasoMov.pos[0] = b->pos[0], m.pasoMov.pos[1] = b->pos[1], m.pasoMov.pos[2] = b->pos[2];
        }
        m.pasoMov.poligono = b->poligono;
        if (!m.PasoAdmisible()) return m.Abortar();
        const float n = Dist2(m.pasoMov.pos, m.puntoDestino);
        const float d = Dist2(b->pos, m.puntoDestino);
        // Latched as soon as a tick fails to bring the owner closer, and not cleared in this
        // function.
        if (!(n < d)) m.pasadoDestino = 1;
        const double a = double(b->angulo) * (2 * 3.14159265358979323846 / 4294967296.0);
        const float haciaObjetivo[2] = {m.puntoDestino[0] - m.pasoMov.pos[0], m.puntoDestino[1] - m.pasoMov.pos[1]};
        // The dot product of the facing and the direction to the target is negative when the
        // target lies behind the owner.
        const bool detras = float(std::cos(a)) * haciaObjetivo[0] + float(std::sin(a)) * haciaObjetivo[1] < 0;
        // Braking must not push the owner backwards: a dx of 0.1 reduced by 0.16 becomes -0.06,
        // the product is negative and the glide ends.
        const bool invertida = (v[0] * m.pasoMov.dx < 0) || (v[1] * m.pasoMov.dy < 0);
        const bool fin = m.ticksFrenada <= 0 || n < 4 || (m.pasadoDestino && n > d) || detras || invertida;
        if (!fin) {
            m.ticksFrenada--;
            m.AplicaPosicionDestino();
            // Written after the position is applied, so that the applied step still carries the
            // speed it was made with.
            m.pasoMov.dx = v[0], m.pasoMov.dy = v[1];
            return;
        }
        // With the target behind, the last step is dropped and the owner ends where it stood.
        if (detras) {
            m.pasoMov.pos[0] = b->pos[0], m.pasoMov.pos[1] = b->pos[1], m.pasoMov.pos[2] = b->pos[2];
        }
        m.AplicaPosicionDestino();
        // Read before the state is reset, so the choice below rests on the advance that was
        // playing during the glide.
        const int32_t avance = m.peticionAnim.avanceAplicado;
        m.SetEstadoReposo();
        m.estado = MotorPeaton::ESTADO_HECHO;
        if (nado) {
            if ((avance == 41 || avance == 42) && m.tieneNadoQuieto && !m.desactivado)
                m.peticionAnim.SetAnim(GetIdAnimPeaton(ANP_NADAR_A_QUIETO_NADAR));
        } else {
            m.StopAnim();
        }
    }
};

} // namespace

void MotorPeaton::PasoEstado40() { Deslizamiento::Paso(*this, 0.16f, false); }

void MotorPeaton::PasoEstado41() { Deslizamiento::Paso(*this, 0.12f, true); }

void MotorPeaton::PasoEstado42() { GiraYAvanza(44); }

void MotorPeaton::PasoEstado43() { GiraYAvanza(45); }

// Turning on the spot before a straight advance; within a degree the advance state follows.
void MotorPeaton::GiraYAvanza(int32_t siguiente) {
    if (!dueno) return;
    CalculaGiro();
    if (!PasoAdmisible()) return Abortar();
    // Compares the angle this tick is about to reach, not the owner's present one; the turn itself
    // is applied at the end, also on the tick that changes state.
    if (DifAngulo(pasoMov.angulo, anguloDestino) <= kUnGrado) {
        SetEstado(siguiente);
        if (!tomandoCurva) PlayAvancePostura();
        if (postura == 1 && desdeReposo && peticionAnim.animAplicada < 0)
            PlayAnim(GetIdAnimPeaton(ANP_QUIETO_NADAR_A_NADAR), -1);
        giroIniciado = 1;
    }
    AplicaAnguloDestino();
}

void MotorPeaton::PasoEstado44() {
    // The front point is the target, so without points there is nothing to advance to and the
    // order aborts.
    if (!dueno || puntosAvance.empty()) return Abortar();
    const PosMundo& cabeza = puntosAvance.front();
    puntoDestino[0] = cabeza.x, puntoDestino[1] = cabeza.y, puntoDestino[2] = cabeza.z;
    anguloDestino = RumboDe(puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]);
    velAngular = corriendo ? kGiroCorrer : kGiroAndar;
    CalculaGiro();
    AplicaAnguloDestino();
    PasoAndar(true);
    if (!PasoAdmisible()) return Abortar();
    nuevoPunto = 0;
    RecortaPasoPoligono();
    const float n = Dist2(pasoMov.pos, puntoDestino);
    const float s = Dist2(dueno->pos, puntoDestino);
    const float v2 = pasoMov.dx * pasoMov.dx + pasoMov.dy * pasoMov.dy;
    if (puntosAvance.size() == 1 && NecesitaFrenada(v2, true)) {
        const float d = postura == 1 ? 37.2f : 55.0f;
        frenando = n < d * d;
    }
    if (frenando) {
        const float v[2] = {pasoMov.dx, pasoMov.dy};
        ProyectaFrenada(v);
        if (postura == 1)
            EntraFrenadaNado();
        else
            EntraFrenadaCorrer(v, 40);
        AplicaPosicionDestino();
        return;
    }
    // Moving away counts as passing the target only once some step has come closer, so an advance
    // that starts by curving away is not ended early.
    if (n < s) pasadoDestino = 1;
    const float radio = corriendo ? 4.0f : 2.0f;
    // All three tests are on squared distances. The radius is 2 units running and about 1.41
    // walking, and the last test also accepts any point nearer than velocidad, which a fast step
    // could otherwise jump over.
    if (n < radio || (pasadoDestino && n > s) || n < velocidad * velocidad) {
        if (puntosAvance.size() < 2) {
            StopAnim();
            SetEstadoQuieto();
        } else {
            // The owner is set on the point just reached, using puntoDestino because the front
            // entry is gone; the next tick loads the new front.
            puntosAvance.erase(puntosAvance.begin());
            pasoMov.pos[0] = puntoDestino[0], pasoMov.pos[1] = puntoDestino[1];
        }
    }
    // x and y may have been moved onto the point, so the height is taken again before applying.
    pasoMov.pos[2] = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    AplicaPosicionDestino();
}

// Turning on the spot at velGiroFijo to anguloDestino.
void MotorPeaton::PasoEstado46() {
    if (!dueno) return;
    const uint32_t h = dueno->angulo;
    // Picks the shorter way round through wrapping subtraction: from 350 to 10 degrees the
    // difference is 20, so the turn is positive; from 10 to 350 it is 340, so the turn is
    // negative.
    const uint32_t giro = (anguloDestino - h) < 0x80000000u ? velGiroFijo : 0u - velGiroFijo;
    pasoMov.angulo = h + giro;
    pasoMov.velocidadGiro = giro;
    const int32_t antes = int32_t(h - anguloDestino);
    const int32_t despues = int32_t(pasoMov.angulo - anguloDestino);
    // A sign change between the offsets before and after means the target was crossed: with 3
    // degrees to go and a turn of 5 they are -3 and 2, so the angle snaps to the target. The
    // offset also changes sign on the opposite side of the circle, which the 90 degree limit rules
    // out.
    if (DifAngulo(pasoMov.angulo, anguloDestino) < kAndar90 && (despues == 0 || (antes < 0) != (despues < 0))) {
        pasoMov.angulo = anguloDestino;
        pasoMov.velocidadGiro = anguloDestino - h;
    }
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    // With giroEnPoste set, the turn goes on even where the standing position is refused.
    if (!PasoAdmisible() && !giroEnPoste) return Abortar();
    AplicaAnguloDestino();
    if (DifAngulo(dueno->angulo, anguloDestino) <= kUnGrado) {
        SetEstadoQuieto();
        peticionAnim.SetGiro(0, 0);
        dueno->SetArticulacion6(0);
        if (actividad == 0) PlayQuietoPostura();
    }
}

// The glide after bursting through a door: slowing by an eighth a tick, kept on the owner's polygon,
// over when the burst animation reaches its last frame.
void MotorPeaton::PasoEstado148() {
    if (!dueno) return;
    const float v[2] = {velocidadMov[0], velocidadMov[1]};
    // At zero speed there is no direction to take, so the last target heading is kept.
    if (v[0] != 0 || v[1] != 0) anguloDestino = RumboDe(v[0], v[1]);
    CalculaGiro();
    estado = ESTADO_EN_CURSO;
    float p[3] = {dueno->pos[0] + v[0], dueno->pos[1] + v[1], dueno->pos[2]};
    const Sector* s = andar::SectorDueno(dueno);
    ResultadoSegmento r;
    if (s && s->TestSegmento(dueno->pos, p, dueno->poligono, andar::kLimitePeldano, andar::kLimitePeldano, &r) &&
        r.poligono && r.poligono == dueno->poligono && r.poligono->IsTransitable()) {
        p[2] = r.poligono->GetAlturaEn(p[0], p[1]);
    } else {
        p[0] = dueno->pos[0], p[1] = dueno->pos[1], p[2] = dueno->pos[2];
    }
    pasoMov.pos[0] = p[0], pasoMov.pos[1] = p[1], pasoMov.pos[2] = p[2];
    pasoMov.poligono = dueno->poligono;
    // Seven eighths of the speed remain, 4 becoming 3.5, even on a tick whose movement was
    // blocked.
    pasoMov.dx = 0.875f * v[0], pasoMov.dy = 0.875f * v[1];
    if (!PasoAdmisible()) return Abortar();
    AplicaAnguloDestino();
    AplicaPosicionDestino();
    const int32_t id = GetIdAnimPeaton(ANP_DERRIBAR_PUERTA_T2);
    const int32_t ultimo = dueno->GetFramesAnimacion(id) - 1;
    // A burst the animator has already played out and left has reached its last frame too.
    const Animador* a = dueno->animador;
    // The time is cut to whole frames, so with 20 frames a time of 18.9 is still frame 18 and the
    // glide lasts until 19.
    const int32_t frame = a && a->GetEstadoActual() == id ? int32_t(a->GetTiempo()) : ultimo;
    if (frame >= ultimo) {
        SetEstadoReposo();
        estado = ESTADO_HECHO;
    }
}
