// Jumps over small differences of level: hops across a floor edge or up onto a raised place, and
// the jump down a precipice edge onto lower ground or into the water.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Comportamientos/ComporValla.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

#include <algorithm>
#include <cmath>

namespace {

// Radians in one unit of binary angle, so 0x40000000 becomes half of pi.
constexpr double kRadianesSalto = 2 * 3.14159265358979323846 / 4294967296.0;
// A hop moves the body this far over its edge; a climb raises it this much.
constexpr float kAvanceSaltito = 24.7757f;
constexpr float kSubidaEncaramarse = 45.0f;
// The precipice jump: how far behind the edge it starts, its line and the deepest drop it shapes.
constexpr float kRetrocesoPrecipicio = 12.0f;
constexpr float kLineaPrecipicio = 30.2f;
constexpr float kCaidaMaxPrecipicio = 23.5f;
// Lower limit for the length of the precipice jump, however short its animation is.
constexpr int32_t kFramesMinPrecipicio = 10;

// Unit vector of a heading: 0 gives (1, 0) and 0x40000000 gives (0, 1), up to rounding.
void Direccion(uint32_t rumbo, float& x, float& y) {
    const double a = double(rumbo) * kRadianesSalto;
    x = float(std::cos(a)), y = float(std::sin(a));
}

} // namespace

// Prepares a hop from inicio to llegada across the edge: checks the landing, fills pasoMov with
// the place the body takes during the animation and puntoDestino with the place it takes at the
// end, then turns in state 87 or goes straight to EntraSaltito.
void MotorPeaton::SaltitoA(AristaPoligono* arista, const float* inicio, const float* llegada) {
    if (desactivado || !dueno) return;
    if (actividad != 0 || !arista || !arista->gemela || !arista->gemela->poligono || !inicio || !llegada)
        return Abortar();
    Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* p = s ? s->FindPoligonoDesde(dueno->pos, inicio, dueno->poligono) : nullptr;
    // A trial step on the far polygon, tested for obstacles before the move's own fields are
    // changed.
    PasoMotor aterrizaje;
    aterrizaje.pos[0] = llegada[0], aterrizaje.pos[1] = llegada[1], aterrizaje.pos[2] = llegada[2];
    aterrizaje.poligono = arista->gemela->poligono;
    aterrizaje.angulo = dueno->angulo;
    if (!p || !PasoValido(pasoMov) || HayObstaculoEn(aterrizaje)) return Abortar();
    // A far side that is not marked lower counts as a climb.
    encaramarse = (arista->flags & AristaPoligono::kOtroLadoMasBajo) ? 0 : 1;
    // TerminaEncaramarse finds the landing polygon from this edge: through the twin for a climb,
    // directly for a hop. Both choices lead to the polygon across the edge, so this line and that
    // one must change together.
    aristaAccion = encaramarse ? arista : arista->gemela;
    pasoMov.dx = pasoMov.dy = 0;
    for (int i = 0; i < 3; i++) puntoDestino[i] = llegada[i], pasoMov.pos[i] = inicio[i];
    pasoMov.poligono = p;
    // Copied now, while pasoMov still holds the start; the branches below raise it or push it
    // forward.
    const float mira[3] = {pasoMov.pos[0], pasoMov.pos[1], pasoMov.pos[2]};
    dueno->SetPuntoMirada(mira);
    // The perpendicular on the right of the edge: an edge along (0, 1) gives the heading of (1,
    // 0).
    const uint32_t h = RumboDe(arista->dy, -arista->dx);
    if (encaramarse) {
        // A climb goes straight up, so the start's polygon stays valid; a hop moves sideways and
        // has to look its polygon up again.
        pasoMov.pos[2] += kSubidaEncaramarse;
    } else {
        float x = 0, y = 0;
        Direccion(h, x, y);
        pasoMov.pos[0] += kAvanceSaltito * x, pasoMov.pos[1] += kAvanceSaltito * y;
        pasoMov.poligono = s->FindPoligonoDesde2D(inicio[0], inicio[1], pasoMov.pos[0], pasoMov.pos[1], p);
    }
    // Remembered here because EntraSaltito overwrites estadoFisico, while the animation and the
    // final posture still depend on it.
    enTierra = estadoFisico == 11 ? 1 : 0;
    if (DifAngulo(dueno->angulo, h) > kUnGrado) {
        velAngular = velAngularMax;
        anguloDestino = h;
        SetEstado(87);
        PlayGiro(h);
    } else {
        EntraSaltito();
    }
    peticionAnim.Aplica();
    estado = ESTADO_EN_CURSO;
}

// Starts the animation with the body already at the place prepared in pasoMov. It holds that place
// until TerminaEncaramarse moves it to puntoDestino.
void MotorPeaton::EntraSaltito() {
    if (!dueno) return;
    SetEstado(88);
    FijaEstadoFisico(1);
    tipoSalto = 2;
    SetPosicionBicho(pasoMov.pos, pasoMov.poligono);
    const NombreAnimPeaton n = encaramarse ? (enTierra ? ANP_ENCARAMARSE_EN_TIERRA : ANP_ENCARAMARSE)
                                           : (enTierra ? ANP_SALTITO_EN_TIERRA : ANP_SALTITO);
    const int32_t id = GetIdAnimPeaton(n);
    framesAnim = dueno->GetFramesAnimacion(id);
    if (!desactivado) peticionAnim.SetAnim(id);
    // An animation without the mark changes the place one frame into the hop.
    const int32_t marca = dueno->FindPuntoAnimacion(id, "CAMBIO_POS_DESTINO");
    // The mark counts from the start and framesAnim counts down, so it is turned round: 20 frames
    // with the mark at 8 give 12, reached on the eighth tick. A mark outside the animation gives
    // 19, reached on the first.
    frameCambioPos = marca > 0 && marca <= framesAnim ? framesAnim - marca : framesAnim - 1;
}

// One tick of the turn that comes before a jump, shared by states 87, 89, 123 and 125. True means
// the body faces anguloDestino and the jump may start. False means it is still turning or the move
// was aborted, so callers must do nothing more on that tick.
bool MotorPeaton::GiroAntesDeSaltar() {
    if (!dueno) return false;
    CalculaGiro();
    if (!PasoAdmisible()) {
        Abortar();
        return false;
    }
    // Read before the angle is applied, so the tick that arrives both turns the body and reports
    // it.
    const bool encarado = DifAngulo(pasoMov.angulo, anguloDestino) <= kUnGrado;
    AplicaAnguloDestino();
    if (encarado) StopGiro();
    return encarado;
}

void MotorPeaton::PasoEstado87() {
    if (GiroAntesDeSaltar()) EntraSaltito();
}

void MotorPeaton::PasoEstado88() {
    if (!dueno) return;
    const int32_t antes = framesAnim--;
    // At the mark only the look point moves to the landing; the body itself waits for the end.
    if (framesAnim == frameCambioPos) {
        const float mira[3] = {puntoDestino[0], puntoDestino[1], puntoDestino[2]};
        dueno->SetPuntoMirada(mira);
    }
    // Tests the count from before the decrement, so a count of 1 ends the hop on this tick.
    if (antes > 1) return;
    TerminaEncaramarse();
}

// Puts the body on the landing if it is valid and free. If another body stands there it looks for
// a place beside it, and otherwise it aborts. A disabled engine ends in Muere on either outcome.
void MotorPeaton::TerminaEncaramarse() {
    if (!dueno) return;
    dueno->ClearPuntoMirada();
    // Stays null when the edge or its twin is gone, and the validity test below then gets a step
    // without a polygon.
    PoligonoSuelo* p = nullptr;
    if (aristaAccion)
        p = encaramarse ? (aristaAccion->gemela ? aristaAccion->gemela->poligono : nullptr) : aristaAccion->poligono;
    PasoMotor llegada;
    for (int i = 0; i < 3; i++) llegada.pos[i] = puntoDestino[i];
    llegada.poligono = p;
    llegada.angulo = dueno->angulo;
    pasoMov = llegada;
    if (PasoValido(llegada) && !HayObstaculoEn(llegada)) {
        SetPosicionBicho(llegada.pos, p);
        if (desactivado) return Muere();
        // Setting the posture's physical state stops the free animation.
        postura = enTierra ? 3 : 2;
        // Posture and state go in pairs: 3 with 11 for a hop begun in physical state 11, 2 with 1
        // for the rest.
        estadoBicho = enTierra ? 11 : 1;
        CambiaEstadoBicho();
        SetEstadoQuieto();
        actividad = 0;
        PlayQuietoPostura();
        return;
    }
    if (desactivado) return Muere();
    // The place is taken: beside the body that stands there, or the behaviour is told.
    if (Bicho* otro = bichosMov[0]) {
        // The search starts from the landing and writes the place it finds into punto and q.
        float punto[3] = {llegada.pos[0], llegada.pos[1], llegada.pos[2]};
        PoligonoSuelo* q = nullptr;
        if (FindPosicionLibreCerca(otro, dueno, punto, &q, BUSQUEDA_TERRESTRE_ORILLA, nullptr, false, dueno->angulo) &&
            q) {
            punto[2] = q->GetAlturaEn(punto[0], punto[1]);
            SetPosicionBicho(punto, q);
            Abortar();
            // Written after Abortar, so the move reports itself done whatever that call left in
            // estado.
            estado = ESTADO_HECHO;
            actividad = 0;
            UpdateTerreno();
            PlayQuietoPostura();
        } else {
            AvisaCaidaSobreBicho();
        }
        return;
    }
    Abortar();
}

// Only stores the edge and starts the turn toward its right-hand side. The take-off and landing
// are worked out in PasoEstado129, once the owner faces the edge.
void MotorPeaton::SaltarPrecipicio(AristaPoligono* arista) {
    if (desactivado || !dueno) return;
    abortoPendiente = 0;
    if (actividad != 0 || !arista || !arista->poligono) return Abortar();
    anguloDestino = RumboDe(arista->dy, -arista->dx);
    velAngular = velAngularMax;
    aristaAccion = arista;
    estado = ESTADO_EN_CURSO;
    SetEstado(129);
    // The turn advances from pasoMov, so it has to start as a copy of the owner's own place and
    // angle.
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    pasoMov.angulo = dueno->angulo;
    PlayGiro(anguloDestino);
}

// Turns the owner until it is within a degree of the heading, then on the same tick works out the
// jump, moves the owner to the take-off and enters state 128.
void MotorPeaton::PasoEstado129() {
    if (!dueno) return;
    CalculaGiro();
    giroActual = pasoMov.velocidadGiro;
    if (DifAngulo(pasoMov.angulo, anguloDestino) > kUnGrado) {
        dueno->angulo = pasoMov.angulo;
        dueno->flagsEstado |= kMovidoPeaton;
        return;
    }
    AristaPoligono* e = aristaAccion;
    // Checked again because ticks have passed since SaltarPrecipicio stored the edge.
    if (actividad != 0 || !e || !e->poligono || !e->v0 || !e->v1) return Abortar();
    PoligonoSuelo* cerca = e->poligono;
    // The direct neighbour goes first and the twin's polygon second; with neither there is nowhere
    // to land.
    PoligonoSuelo* lejos = e->vecino ? e->vecino : (e->gemela ? e->gemela->poligono : nullptr);
    if (!lejos) return Abortar();
    // The jump runs along the heading, across the edge; behind the edge lies the near side.
    float ux = 0, uy = 0;
    Direccion(anguloDestino, ux, uy);
    const float ax = e->v0->x, ay = e->v0->y;
    const float dx = e->v1->x - ax, dy = e->v1->y - ay;
    const float largo2 = dx * dx + dy * dy;
    // Written as a negation so that a NaN length is rejected along with zero.
    if (!(largo2 > 0)) return Abortar();
    const float w = ((dueno->pos[0] - ax) * dx + (dueno->pos[1] - ay) * dy) / largo2;
    // Where along the edge to jump. The owner's foot is used when it falls inside. Past an end, an
    // edge longer than 20 is crossed at 0.1 or 0.9 of its length and a shorter one in the middle:
    // a foot at 1.3 gives 0.9 on an edge of 100 and 0.5 on one of 15.
    float t = 0.5f;
    if (w > 0 && w < 1)
        t = w;
    else if (largo2 > 20 * 20)
        t = w >= 1 ? 0.9f : 0.1f;
    // The take-off, behind the edge and nudged toward the near polygon's centre.
    float salida[3] = {ax + t * dx - kRetrocesoPrecipicio * ux, ay + t * dy - kRetrocesoPrecipicio * uy, dueno->pos[2]};
    cerca->AcercaPuntoAlCentro(salida[0], salida[1]);
    // The landing, where the jump line leaves the far polygon within its length.
    const float lx = kLineaPrecipicio * ux, ly = kLineaPrecipicio * uy;
    const float c = lejos->FindAristaSalida(salida[0], salida[1], lx, ly, nullptr);
    // The cut is shortened by a hair so the landing stays inside the far polygon: a cut at 0.5
    // lands about 15.1 from the take-off instead of 30.2. With no usable cut the whole line is
    // jumped.
    const float f = c != kSinCorte && c > 0 && c < 1 ? c * 0.999999f : 1.0f;
    const float llegada[3] = {salida[0] + f * lx, salida[1] + f * ly, 0};
    const float alturaLlegada = lejos->GetAlturaEn(llegada[0], llegada[1]);
    pasoMov.pos[0] = salida[0], pasoMov.pos[1] = salida[1], pasoMov.pos[2] = salida[2];
    pasoMov.poligono = cerca;
    pasoMov.angulo = anguloDestino;
    // Must come before EntraSaltoPrecipicio, which measures the jump from the owner's position and
    // angle.
    AplicaPosicionYAngulo();
    for (int i = 0; i < 3; i++) posGrafica[i] = salida[i];
    dueno->SetPosGrafico(posGrafica);
    poligonoAterrizaje = lejos;
    EntraSaltoPrecipicio(llegada, alturaLlegada, 1.0f - f);
}

// Sets up the steps and the height curve for state 128. resto is the part of the jump line that
// was cut off, 0 when the full line fits.
void MotorPeaton::EntraSaltoPrecipicio(const float* llegada, float alturaLlegada, float resto) {
    if (!dueno) return;
    SetEstado(128);
    FijaEstadoFisico(8);
    tipoSalto = 7;
    // The same floor type decides in PasoEstado128 whether the jump goes on as a dive or as a
    // fall, though there it is read from the polygon the owner has reached.
    const bool agua = poligonoAterrizaje && poligonoAterrizaje->tipoSuelo == 2;
    const int32_t id = GetIdAnimPeaton(agua ? ANP_SALTAR_PRECIPICIO_AGUA : ANP_SALTAR_PRECIPICIO_TIERRA);
    if (!desactivado) peticionAnim.SetAnim(id);
    framesAnim = std::max(dueno->GetFramesAnimacion(id), kFramesMinPrecipicio);
    framesSalto = framesAnim;
    const float hx = llegada[0] - dueno->pos[0], hy = llegada[1] - dueno->pos[1];
    // The step is the distance over one more than the frames: 30.2 over 10 frames gives about
    // 2.75. PasoEstado128 stops when the count reaches 1, after nine ticks and about 24.7 of the
    // way, and the fall takes over from there.
    const float paso = std::sqrt(hx * hx + hy * hy) / float(framesAnim + 1);
    float ux = 0, uy = 0;
    Direccion(dueno->angulo, ux, uy);
    desplazamientoSalto[0] = paso * ux, desplazamientoSalto[1] = paso * uy;
    correccionGrafica[0] = correccionGrafica[1] = 0;
    // A cut line makes the graphic position slip back on each tick by the cut share of a step:
    // with half the line gone, by half a step.
    if (resto != 0)
        correccionGrafica[0] = -resto * desplazamientoSalto[0], correccionGrafica[1] = -resto * desplazamientoSalto[1];
    alturaSalto() = dueno->pos[2];
    // Only the size of the height difference counts, and a deeper drop is shaped like one of 23.5.
    const float caida = std::min(std::fabs(dueno->pos[2] - alturaLlegada), kCaidaMaxPrecipicio);
    // Chosen so that the curve peaks 2.5 above the take-off and ends at the drop. A drop of 20
    // gives B 20 and A -40: a quarter of the way along the height is 2.5, and at the end it is
    // -20.
    curvaSaltoB() = (std::sqrt((caida + 2.5f) * 0.4f) + 1) * 5;
    curvaSaltoA() = -caida - curvaSaltoB();
}

void MotorPeaton::PasoSaltoPlano() { PasoSaltoPlano(desplazamientoSalto); }

// Proposes the next horizontal step in pasoMov without moving the owner, and keeps the old height
// for the caller to replace. Where no polygon is found the step is dropped and the owner's own
// place is proposed.
void MotorPeaton::PasoSaltoPlano(const float* d) {
    if (!dueno) return;
    const float* o = dueno->pos;
    pasoMov.dx = d[0], pasoMov.dy = d[1];
    pasoMov.pos[0] = o[0] + pasoMov.dx, pasoMov.pos[1] = o[1] + pasoMov.dy;
    pasoMov.pos[2] = o[2];
    const Sector* s = andar::SectorDueno(dueno);
    pasoMov.poligono = s ? s->FindPoligonoDesde(o, pasoMov.pos, dueno->poligono) : nullptr;
    if (!pasoMov.poligono) {
        pasoMov.pos[0] = o[0], pasoMov.pos[1] = o[1];
        pasoMov.dx = pasoMov.dy = 0;
        pasoMov.poligono = dueno->poligono;
    }
}

// Height at fraction f of the jump: the start height at 0, and the start plus A plus B at 1.
void MotorPeaton::AlturaCurvaSalto(float f) {
    if (!dueno) return;
    const float z = alturaSalto() + f * (f * curvaSaltoA() + curvaSaltoB());
    // The rise of this one tick, so the owner must not have been moved yet.
    velVertical = z - dueno->pos[2];
    pasoMov.pos[2] = z;
}

// Turns the frames left into a fraction: of 10, a count of 10 gives 0.1 and a count of 1 gives 1.
// Whether framesAnim is decremented before or after the call therefore shifts the curve by a
// frame. The lower limit of 1 avoids dividing by zero.
void MotorPeaton::PasoSaltoCurva(int32_t presupuesto) {
    PasoSaltoPlano();
    const float n = float(std::max(presupuesto, 1));
    AlturaCurvaSalto((n - float(framesAnim) + 1) / n);
}

void MotorPeaton::PasoSaltoFrame(int32_t frame, int32_t presupuesto) {
    PasoSaltoPlano();
    // Here frame counts up from 0: of 10, frame 0 gives 0.1 and frame 9 gives 1.
    AlturaCurvaSalto(float(frame + 1) / float(std::max(presupuesto, 1)));
}

// Follows the ground instead of the curve.
void MotorPeaton::PasoSaltoSuelo() {
    PasoSaltoPlano();
    if (pasoMov.poligono) pasoMov.pos[2] = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
}

// One tick of the precipice jump. On the last one the curve is dropped and the body goes on
// falling, in state 135 over floor type 2 and in state 133 elsewhere.
void MotorPeaton::PasoEstado128() {
    if (!dueno) return;
    framesAnim--;
    // The count is already decremented here, so a jump of 10 frames starts at 0.2 of the curve and
    // its last tick, with a count of 1, is at 1.
    PasoSaltoCurva(framesSalto);
    for (int i = 0; i < 2; i++) posGrafica[i] += correccionGrafica[i];
    dueno->SetPosGrafico(posGrafica);
    AplicaPosicionDestino();
    if (framesAnim > 1) return;
    dueno->ClearPosGrafico();
    PoligonoSuelo* p = dueno->poligono;
    velocidadMov[0] = velocidadMov[1] = 0;
    // Replaces the speed the curve left, so the fall starts at the same rate whatever the jump
    // was.
    velVertical = -13;
    SetMarcaSalto(true);
    tipoSalto = 1;
    FijaEstadoFisico(8);
    peticionAnim.SetAvance(0);
    // Taken after the step is applied, so the fall is measured from where the curve ended.
    alturaCaida = dueno->pos[2];
    if (p && p->tipoSuelo == 2) {
        // Headfirst into the water.
        dueno->SetAnguloGrafico(dueno->angulo + 0x40000000u);
        dueno->SetZonaSeleccionCharco(30);
        if (!desactivado) peticionAnim.SetAnim(GetIdAnimPeaton(ANP_CAIDA_DE_CABEZA));
        SetEstado(135);
        deCabeza = 1;
        const Sector* s = p->GetSector();
        sectorSuperficie = s ? int32_t(s->GetIndice()) : 0;
        return;
    }
    if (!desactivado) peticionAnim.SetAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T3));
    SetEstado(133);
    deCabeza = 0;
    aterrizajeSuave = 0;
}

namespace {

// The vault: the take-off and the jump across the railing, and the fall below the take-off that
// ends its curve.
constexpr float kSalidaBaranda = 22.14f;
constexpr float kSaltoBaranda = 42.7f;
constexpr float kCaidaBaranda = 38.3671f;

} // namespace

// w is the height of the railing's top above the take-off. The curve peaks at exactly w and ends
// 38.3671 below the start: w 12.789 gives B about 76.73 and A about -115.1, with the peak a third
// of the way along. At 0 or less the root has no use, so B is 0 and the body just drops.
void MotorPeaton::CurvaBaranda(float w) {
    alturaBaranda() = w;
    // A railing whose top is not above the take-off: the plain falling curve.
    curvaSaltoB() = w > 0 ? (std::sqrt((w + kCaidaBaranda) / w) + 1) * 2 * w : 0.0f;
    curvaSaltoA() = -kCaidaBaranda - curvaSaltoB();
}

// Length of both animations together. The step size and framesSalto use this same total, so the
// steps add up to the whole jump. Without an owner it gives 2, which keeps it usable as a divisor.
int32_t MotorPeaton::FramesBaranda() const {
    if (!dueno) return 2;
    return dueno->GetFramesAnimacion(GetIdAnimPeaton(ANP_SALTO_BARANDA_T1)) +
           dueno->GetFramesAnimacion(GetIdAnimPeaton(ANP_SALTO_BARANDA_T2));
}

// Vaults a railing at the point nearest to desde, or to the owner when desde is null. Everything
// is checked first; the owner is placed at the take-off only once the landing, the take-off and
// the way to it are accepted.
void MotorPeaton::SaltarBaranda(const BarandaSalto& r, const float* desde) {
    if (desactivado || !dueno) return;
    abortoPendiente = 0;
    if (actividad != 0) return Abortar();
    const float o[3] = {desde ? desde[0] : dueno->pos[0], desde ? desde[1] : dueno->pos[1],
                        desde ? desde[2] : dueno->pos[2]};
    const float ex = r.fin[0] - r.inicio[0], ey = r.fin[1] - r.inicio[1];
    const float largo = std::sqrt(ex * ex + ey * ey);
    if (!(largo > 0)) return Abortar();
    // Unit normal on the left of the line from inicio to fin. For a railing from (0, 0) to (10, 0)
    // it is (0, 1), and a body at y -5 counts as behind.
    const float nx = -ey / largo, ny = ex / largo;
    const bool detras = (o[0] - r.inicio[0]) * nx + (o[1] - r.inicio[1]) * ny < 0;
    if (!(detras ? r.desdeDetras : r.desdeDelante)) return Abortar();
    // The crossing point on the railing, its ends included.
    const float t = ((o[0] - r.inicio[0]) * ex + (o[1] - r.inicio[1]) * ey) / (largo * largo);
    // A body beyond either end crosses at that end.
    const float u = std::clamp(t, 0.0f, 1.0f);
    const float cruce[2] = {r.inicio[0] + u * ex, r.inicio[1] + u * ey};
    const float lado = detras ? -1.0f : 1.0f;
    // The take-off lies 22.14 from the railing on the body's own side. The jump of 42.7 goes back
    // across it, so the landing lies 20.56 beyond.
    float salida[3] = {cruce[0] + lado * kSalidaBaranda * nx, cruce[1] + lado * kSalidaBaranda * ny, 0};
    const float jx = -lado * kSaltoBaranda * nx, jy = -lado * kSaltoBaranda * ny;
    Sector* s = andar::SectorDueno(dueno);
    if (!s) return Abortar();
    // The starting height serves only to search for the polygon; puntoDestino gets the real ground
    // height below.
    const float llegada[3] = {salida[0] + jx, salida[1] + jy, o[2]};
    PoligonoSuelo* destino = s->FindPoligonoDesde(o, llegada, dueno->poligono);
    PoligonoSuelo* despegue = s->FindPoligonoDesde(dueno->pos, salida, dueno->poligono);
    if (!destino || !destino->IsTransitable() || !despegue) return Abortar();
    salida[2] = despegue->GetAlturaEn(salida[0], salida[1]);
    // The owner has to be able to walk to the take-off within the step limits, since it is moved
    // there directly.
    if (!s->TestSegmento(dueno->pos, salida, dueno->poligono, andar::kLimitePeldano, andar::kLimitePeldano))
        return Abortar();
    SetPosicionBicho(salida, despegue);
    ladoBaranda = detras ? 1 : 0;
    poligonoAterrizaje = destino;
    puntoDestino[0] = llegada[0], puntoDestino[1] = llegada[1];
    puntoDestino[2] = destino->GetAlturaEn(llegada[0], llegada[1]);
    ArrancaSaltoBaranda(salida, despegue, cruce, r.altura, jx, jy);
}

// The same vault with the take-off and landing given by the caller. The railing then serves for
// the height of the curve and for the side, and its permitted directions are not consulted.
void MotorPeaton::SaltarBarandaDesde(Bicho* valla, const float* desde, const float* destino) {
    if (desactivado || !dueno) return;
    abortoPendiente = 0;
    // The type is checked before the cast; any other body leaves c null and the move aborts.
    const auto* c = valla && valla->tipo == 4 ? dynamic_cast<const ComporValla*>(valla->GetComportamiento()) : nullptr;
    if (!c || !desde || !destino || actividad != 0) return Abortar();
    const float ex = c->posFin[0] - c->posIni[0], ey = c->posFin[1] - c->posIni[1];
    const float largo = std::sqrt(ex * ex + ey * ey);
    Sector* s = andar::SectorDueno(dueno);
    if (!(largo > 0) || !s) return Abortar();
    const float nx = -ey / largo, ny = ex / largo;
    const float t = ((desde[0] - c->posIni[0]) * ex + (desde[1] - c->posIni[1]) * ey) / (largo * largo);
    // The point of the railing nearest to the take-off; only the ground height there is needed,
    // for the curve.
    const float u = std::clamp(t, 0.0f, 1.0f);
    const float cruce[2] = {c->posIni[0] + u * ex, c->posIni[1] + u * ey};
    PoligonoSuelo* aterrizaje = s->FindPoligonoDesde(dueno->pos, destino, dueno->poligono);
    PoligonoSuelo* despegue = s->FindPoligonoDesde(dueno->pos, desde, dueno->poligono);
    if (!aterrizaje || !aterrizaje->IsTransitable() || !despegue) return Abortar();
    const float salida[3] = {desde[0], desde[1], despegue->GetAlturaEn(desde[0], desde[1])};
    if (!s->TestSegmento(dueno->pos, salida, dueno->poligono, andar::kLimitePeldano, andar::kLimitePeldano))
        return Abortar();
    SetPosicionBicho(salida, despegue);
    // Side of the take-off point, not of wherever the owner stood before.
    ladoBaranda = (desde[0] - c->posIni[0]) * nx + (desde[1] - c->posIni[1]) * ny < 0 ? 1 : 0;
    poligonoAterrizaje = aterrizaje;
    puntoDestino[0] = destino[0], puntoDestino[1] = destino[1];
    puntoDestino[2] = aterrizaje->GetAlturaEn(destino[0], destino[1]);
    ArrancaSaltoBaranda(salida, despegue, cruce, c->altura, destino[0] - salida[0], destino[1] - salida[1]);
}

// Common start of both vaults. Callers must have checked the owner and its sector, which are used
// here untested, and must have placed the owner at salida.
void MotorPeaton::ArrancaSaltoBaranda(const float* salida, PoligonoSuelo* despegue, const float* cruce, float altura,
                                      float jx, float jy) {
    Sector* s = andar::SectorDueno(dueno);
    const int32_t frames = FramesBaranda();
    desplazamientoSalto[0] = jx / float(frames), desplazamientoSalto[1] = jy / float(frames);
    alturaSalto() = salida[2];
    PoligonoSuelo* bajo = s->FindPoligonoDesde2D(dueno->pos[0], dueno->pos[1], cruce[0], cruce[1], despegue);
    // Ground under the crossing point, or the take-off's height where no polygon is found.
    const float alturaCruce = bajo ? bajo->GetAlturaEn(cruce[0], cruce[1]) : salida[2];
    // Height of the top measured from the take-off: ground 2 higher at the crossing and a railing
    // of 10 give 12.
    CurvaBaranda(alturaCruce - alturaSalto() + altura);
    const uint32_t h = RumboDe(jx, jy);
    estado = ESTADO_EN_CURSO;
    pasoMov.pos[0] = salida[0], pasoMov.pos[1] = salida[1], pasoMov.pos[2] = salida[2];
    pasoMov.poligono = despegue;
    pasoMov.angulo = dueno->angulo;
    // The step and the curve are already stored, so after turning in state 89 the vault starts
    // without working them out again.
    if (DifAngulo(dueno->angulo, h) > kUnGrado) {
        velAngular = velAngularMax;
        anguloDestino = h;
        SetEstado(89);
        PlayGiro(h);
        return;
    }
    EntraSaltoBaranda();
}

void MotorPeaton::EntraSaltoBaranda() {
    if (!dueno) return;
    FijaEstadoFisico(9);
    SetEstado(90);
    tipoSalto = 3;
    framesSalto = FramesBaranda();
    PlayAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T1), framesSalto);
    // Fall height counted from the take-off; EntraCaidaSalto replaces it if the vault ends
    // falling.
    alturaCaida = dueno->pos[2];
}

void MotorPeaton::PasoEstado89() {
    if (GiroAntesDeSaltar()) EntraSaltoBaranda();
}

// One tick of the vault. It can end early on ground that rises above the body, or on the last
// frame, which lands when the ground is within 3 of the body and falls otherwise.
void MotorPeaton::PasoEstado90() {
    if (!dueno) return;
    // Runs before the count goes down, so the last tick is at the very end of the curve.
    PasoSaltoCurva(framesSalto);
    if (!PasoAdmisible()) return Abortar();
    const int32_t antes = framesAnim--;
    PoligonoSuelo* p = pasoMov.poligono;
    const float suelo = p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    bool aterriza = false;
    if (antes != 1) {
        const int32_t t2 = GetIdAnimPeaton(ANP_SALTO_BARANDA_T2);
        // The second animation starts when just its own length is left: with 12 and 8 frames,
        // after 12 of the 20 ticks.
        if (framesAnim == dueno->GetFramesAnimacion(t2) && !desactivado) peticionAnim.SetAnim(t2);
        aterriza = p->IsTransitable() && suelo > pasoMov.pos[2];
    } else if (std::fabs(suelo - pasoMov.pos[2]) > 3) {
        // Beyond the railing the ground lies lower: the vault ends falling.
        float ux = 0, uy = 0;
        Direccion(dueno->angulo, ux, uy);
        velVertical = -14.3671f;
        pasoMov.dx = 2.0333f * ux, pasoMov.dy = 2.0333f * uy;
        int32_t caida = 133;
        // Over a polygon that can't be walked the fall heads for the planned landing, a fifth of
        // the distance per tick, and uses state 134.
        if (!p->IsTransitable()) {
            pasoMov.dx = 0.2f * (puntoDestino[0] - pasoMov.pos[0]),
            pasoMov.dy = 0.2f * (puntoDestino[1] - pasoMov.pos[1]);
            caida = 134;
        }
        if (!desactivado) EntraCaidaSalto(caida);
    } else {
        aterriza = true;
    }
    if (aterriza) {
        Sector* s = andar::SectorDueno(dueno);
        // Follows the ground from the body to the planned landing; if that fails, the polygon
        // under the body is kept.
        PoligonoSuelo* q =
            s ? s->FindPoligonoDesde2D(pasoMov.pos[0], pasoMov.pos[1], puntoDestino[0], puntoDestino[1], p) : nullptr;
        pasoMov.poligono = q ? q : p;
        for (int i = 0; i < 3; i++) pasoMov.pos[i] = puntoDestino[i];
        // The height is taken again because the polygon found may not be the one puntoDestino was
        // measured on.
        pasoMov.pos[2] = pasoMov.poligono->GetAlturaEn(puntoDestino[0], puntoDestino[1]);
        AterrizaBaranda();
    }
    // Landing and falling both reach this line, so the last step is applied too. EntraCaidaSalto
    // has by then read the owner's height from before this step.
    AplicaPosicionDestino();
}

// Common entry into the falls of states 133 and 134.
void MotorPeaton::EntraCaidaSalto(int32_t caida) {
    SetMarcaSalto(false);
    SetEstado(caida);
    deCabeza = 0;
    tipoSalto = 1;
    aterrizajeSuave = 0;
    FijaEstadoFisico(8);
    peticionAnim.SetAvance(0);
    if (dueno) alturaCaida = dueno->pos[2];
}

void MotorPeaton::AterrizaBaranda() {
    const PoligonoSuelo* p = pasoMov.poligono;
    // Floor types 2 to 4, the ones PasoSaltoAlAgua lets a dive move over, are not landed on: the
    // body keeps falling.
    if (p && p->tipoSuelo >= 2 && p->tipoSuelo <= 4) return EntraCaidaSalto(133);
    poligonoAterrizaje = nullptr;
    AterrizaEnSuelo(pasoMov.pos[2]);
}

// Places the owner at the given point and heading and starts the dive of state 124 at once,
// without a turn.
void MotorPeaton::DeCabezaSobreBicho(const float* punto, PoligonoSuelo* p, uint32_t rumbo) {
    if (desactivado || !dueno) return;
    abortoPendiente = 0;
    if (actividad != 0 || !punto || !p) return Abortar();
    SetPosicionBicho(punto, p);
    dueno->angulo = rumbo;
    anguloDestino = rumbo;
    float ux = 0, uy = 0;
    Direccion(rumbo, ux, uy);
    // Sets the target 50 ahead, the same distance SaltoAlAgua uses for state 124.
    puntoDestino[0] = punto[0] + 50 * ux, puntoDestino[1] = punto[1] + 50 * uy, puntoDestino[2] = punto[2];
    pasoMov.pos[0] = punto[0], pasoMov.pos[1] = punto[1], pasoMov.pos[2] = punto[2];
    pasoMov.poligono = p;
    pasoMov.angulo = rumbo;
    estado = ESTADO_EN_CURSO;
    SaltoAlAgua(124);
}

// Dive from punto toward segundo, turning first when rumbo and rumboDestino differ by more than a
// degree.
void MotorPeaton::DeCabezaExt(const float* punto, PoligonoSuelo* p, uint32_t rumbo, const float* segundo,
                              uint32_t rumboDestino, int32_t tipo) {
    if (desactivado || !dueno) return;
    abortoPendiente = 0;
    if (actividad != 0 || !punto || !p || !segundo) return Abortar();
    // Kept in a field because the turn may take several ticks, and PasoEstado125 chooses between
    // states 126 and 127 from it.
    entrarDeCabeza = tipo != 0 ? 1 : 0;
    SetPosicionBicho(punto, p);
    dueno->angulo = rumbo;
    anguloDestino = rumboDestino;
    for (int i = 0; i < 3; i++) puntoDestino[i] = segundo[i], pasoMov.pos[i] = punto[i];
    pasoMov.poligono = p;
    pasoMov.angulo = rumbo;
    estado = ESTADO_EN_CURSO;
    if (DifAngulo(rumboDestino, rumbo) <= kUnGrado) {
        // Removes the last fraction of a degree, since SaltoAlAgua takes the jump's direction from
        // the owner's angle.
        dueno->angulo = pasoMov.angulo = rumboDestino;
        return SaltoAlAgua(entrarDeCabeza ? 126 : 127);
    }
    velAngular = velAngularMax;
    SetEstado(125);
    PlayGiro(rumboDestino);
}

void MotorPeaton::PasoEstado125() {
    if (GiroAntesDeSaltar()) SaltoAlAgua(entrarDeCabeza ? 126 : 127);
}

void MotorPeaton::PasoEstado123() {
    if (GiroAntesDeSaltar()) SaltoAlAgua(124);
}

// Sets up the dive for states 124, 126 and 127: its length in frames, the splash frame and the
// step. pasoMov, puntoDestino and the owner's angle must already be set.
void MotorPeaton::SaltoAlAgua(int32_t e) {
    if (!dueno) return;
    SetEstado(e);
    AplicaMedidasCuerpo(alturaPropia, alturaPropia, false);
    peticionAnim.SetAvance(0);
    velocidadMov[0] = velocidadMov[1] = 0;
    // Recorded before postura becomes 1 further down; PasoSaltoAlAgua uses it to end a dive begun
    // in posture 3 at half its count.
    aguaInmediata = postura == 3 ? 1 : 0;
    frameChapuzon = 1;
    if (postura == 3) {
        peticionAnim.SetQuieto(8);
        framesAnim = e == 127 ? 20 : 60;
        // The splash would need a count of 0, and a dive begun in posture 3 ends at half, before
        // reaching it.
        frameChapuzon = -1;
        if (!desactivado) peticionAnim.SetAnim(GetIdAnimPeaton(ANP_NADAR_A_QUIETO_NADAR));
    } else {
        framesAnim = 2;
        const int32_t id = GetIdAnimPeaton(ANP_DE_CABEZA);
        if (e != 127 && dueno->HasAnimacion(id)) {
            framesAnim = std::max(dueno->GetFramesAnimacion(id), 2);
            // Counted from the end, like framesAnim: 30 frames with the mark at 12 give 18, so the
            // splash plays on the twelfth tick.
            frameChapuzon = framesAnim - dueno->FindPuntoAnimacion(id, "CHAPUZON");
            if (!desactivado) peticionAnim.SetAnim(id);
        }
    }
    // Made even so that it halves exactly: 21 becomes 22, and the first 11 ticks carry the body
    // the whole distance. The smallest count is 2, so limiteSalto is never 0 as a divisor below.
    framesAnim += framesAnim & 1;
    limiteSalto = framesAnim / 2;
    float d = 50;
    if (e != 124) {
        const float dx = puntoDestino[0] - pasoMov.pos[0], dy = puntoDestino[1] - pasoMov.pos[1];
        d = std::sqrt(dx * dx + dy * dy);
    }
    float ux = 0, uy = 0;
    Direccion(dueno->angulo, ux, uy);
    desplazamientoSalto[0] = ux * d / float(limiteSalto), desplazamientoSalto[1] = uy * d / float(limiteSalto);
    FijaEstadoFisico(5);
    postura = 1;
    SetFiltroPoligonos(1);
}

// One tick of the dive. The body moves forward during the first half of the count and waits out
// the rest, unless the dive began in posture 3.
void MotorPeaton::PasoSaltoAlAgua() {
    if (!dueno) return;
    // Tested before the decrement, hence the extra 1.
    if (framesAnim == frameChapuzon + 1) PlaySplash(dueno->pos, dueno->poligono);
    framesAnim--;
    const float* o = dueno->pos;
    pasoMov.dx = pasoMov.dy = 0;
    if (framesAnim >= limiteSalto) {
        const float hacia[2] = {o[0] + desplazamientoSalto[0], o[1] + desplazamientoSalto[1]};
        const Sector* s = andar::SectorDueno(dueno);
        PoligonoSuelo* q = s ? s->FindPoligonoDesde2D(o[0], o[1], hacia[0], hacia[1], dueno->poligono) : nullptr;
        // The step is taken only onto floor types 2 to 4. Over anything else the body stays where
        // it is while the count goes on.
        if (q && q->tipoSuelo >= 2 && q->tipoSuelo <= 4) {
            pasoMov.pos[0] = hacia[0], pasoMov.pos[1] = hacia[1], pasoMov.pos[2] = q->GetAlturaEn(hacia[0], hacia[1]);
            pasoMov.poligono = q;
            pasoMov.dx = desplazamientoSalto[0], pasoMov.dy = desplazamientoSalto[1];
            // Once the splash has played, the look point sinks to 50 below the surface.
            if (framesAnim < frameChapuzon) {
                const float mira[3] = {hacia[0], hacia[1], pasoMov.pos[2] - 50};
                dueno->SetPuntoMirada(mira);
            }
            AplicaPosicionDestino();
        }
    }
    if (framesAnim > 0 && !(aguaInmediata && framesAnim < limiteSalto)) return;
    TerminaSaltoAlAgua();
}

// Takes the body to puntoDestino, or as near as the way allows, and hands over to the action of
// the polygon there.
void MotorPeaton::TerminaSaltoAlAgua() {
    if (!dueno) return;
    float punto[3] = {puntoDestino[0], puntoDestino[1], puntoDestino[2]};
    PoligonoSuelo* p = dueno->poligono;
    const Sector* s = andar::SectorDueno(dueno);
    ResultadoSegmento r;
    // Short of the target where the way there is blocked.
    const bool libre =
        s && s->TestSegmento(dueno->pos, punto, dueno->poligono, andar::kLimitePeldano, andar::kLimitePeldano, &r);
    // The test reports the polygon it reached, and the point where it stopped if it was blocked.
    // Blocked without a polygon, or with no sector to test in, the owner stays where it is.
    if (r.poligono) {
        p = r.poligono;
        if (!libre) punto[0] = r.punto[0], punto[1] = r.punto[1];
    } else if (!libre) {
        punto[0] = dueno->pos[0], punto[1] = dueno->pos[1];
    }
    dueno->ClearPuntoMirada();
    // A jump cut short over its landing polygon is not at the point yet (onto another polygon the
    // water action moves it).
    if (p && p == dueno->poligono && (punto[0] != dueno->pos[0] || punto[1] != dueno->pos[1])) {
        pasoMov.pos[0] = punto[0], pasoMov.pos[1] = punto[1], pasoMov.pos[2] = p->GetAlturaEn(punto[0], punto[1]);
        pasoMov.poligono = p;
        const float en[3] = {pasoMov.pos[0], pasoMov.pos[1], pasoMov.pos[2]};
        dueno->SetPosicionPoligono(en, p, dueno->angulo);
    }
    // When the polygon's action returns false, estado is left alone and the move is not marked
    // done here.
    if (!AccionEnPoligono(punto, p)) return;
    AplicaMedidasEstado(5);
    dueno->SetZonaSeleccionCharco(30);
    estado = ESTADO_HECHO;
}

// The arguments are the point, its polygon and the heading. It returns 0, not estado as the other
// calls of this kind do.
intptr_t MotorPeaton::DeCabezaSobreBicho(const ArgsMotor& a) {
    DeCabezaSobreBicho(reinterpret_cast<const float*>(a.v[0]), reinterpret_cast<PoligonoSuelo*>(a.v[1]),
                       uint32_t(a.v[2]));
    return 0;
}

intptr_t MotorPeaton::SaltitoA(const ArgsMotor& a) {
    auto* arista = reinterpret_cast<AristaPoligono*>(a.v[0]);
    const auto* inicio = reinterpret_cast<const float*>(a.v[1]);
    const auto* llegada = reinterpret_cast<const float*>(a.v[2]);
    // If either point is missing, both are worked out from the owner's foot on the edge, and one
    // that was given is ignored. Without an owner or vertices the nulls go on to the other
    // overload, which checks them.
    if (arista && dueno && arista->v0 && arista->v1 && (!inicio || !llegada)) {
        // The crossing points at the foot of the owner on the edge.
        const float ex = arista->dx, ey = arista->dy, largo2 = ex * ex + ey * ey;
        float t =
            largo2 > 0 ? ((dueno->pos[0] - arista->v0->x) * ex + (dueno->pos[1] - arista->v0->y) * ey) / largo2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float q[3] = {arista->v0->x + t * ex, arista->v0->y + t * ey, dueno->pos[2]};
        float cerca[3] = {}, aux[3] = {}, lejos[3] = {};
        arista->PuntosCruceAltura(q, cerca, aux, lejos);
        SaltitoA(arista, cerca, lejos);
        return estado;
    }
    SaltitoA(arista, inicio, llegada);
    return estado;
}

intptr_t MotorPeaton::SaltarBaranda(const ArgsMotor& a) {
    auto* valla = reinterpret_cast<Bicho*>(a.v[0]);
    const auto* c = valla ? dynamic_cast<const ComporValla*>(valla->GetComportamiento()) : nullptr;
    if (!c) {
        // A disabled engine is left as it is, as in the other overload.
        if (!desactivado) Abortar();
        return estado;
    }
    BarandaSalto r;
    r.inicio[0] = c->posIni[0], r.inicio[1] = c->posIni[1];
    r.fin[0] = c->posFin[0], r.fin[1] = c->posFin[1];
    r.altura = c->altura;
    // From the normal's side the vault goes right of the line, from the other side left.
    r.desdeDelante = c->haciaDerecha;
    r.desdeDetras = c->haciaIzquierda;
    // Called without a starting point, so the vault is measured from the owner's own position.
    SaltarBaranda(r);
    return estado;
}

intptr_t MotorPeaton::TirarseDeCabeza(const ArgsMotor& a) {
    TirarseDeCabeza(reinterpret_cast<const float*>(a.v[0]), reinterpret_cast<PoligonoSuelo*>(a.v[1]), uint32_t(a.v[2]));
    return estado;
}

// Dive from punto along rumbo, with its reach and final height read from the animation. The curve
// runs in state 122 and ends falling in state 135.
void MotorPeaton::TirarseDeCabeza(const float* punto, PoligonoSuelo* p, uint32_t rumbo) {
    if (desactivado || !dueno) return;
    abortoPendiente = 0;
    if (actividad != 0 || !punto || !p) return Abortar();
    pasoMov.pos[0] = punto[0], pasoMov.pos[1] = punto[1], pasoMov.pos[2] = punto[2];
    pasoMov.poligono = p;
    pasoMov.angulo = rumbo;
    pasoMov.dx = pasoMov.dy = 0;
    SetPosicionBicho(punto, p);
    dueno->angulo = rumbo;
    anguloDestino = rumbo;
    // The second animation's named point: how far ahead and how high the jump ends.
    float fin[3];
    dueno->GetPuntoAnimacion(GetIdAnimPeaton(ANP_TIRAR_CABEZA_T2), fin);
    const float alcance = std::sqrt(fin[0] * fin[0] + fin[1] * fin[1]);
    // The limit of 40 keeps the square root below from going negative.
    const float h = std::min(fin[2], 40.0f);
    const int32_t frames = std::max(dueno->GetFramesAnimacion(GetIdAnimPeaton(ANP_TIRAR_CABEZA_T1)), 1);
    float x = 0, y = 0;
    Direccion(rumbo, x, y);
    desplazamientoSalto[0] = alcance * x / float(frames);
    desplazamientoSalto[1] = alcance * y / float(frames);
    alturaSalto() = punto[2];
    // Makes the curve peak at 40 and end at h. With h 30, B is 120 and A is -90: the peak of 40
    // comes two thirds of the way along, and the end is at 30.
    curvaSaltoB() = (std::sqrt((40.0f - h) * 0.025f) + 1) * 80.0f;
    curvaSaltoA() = h - curvaSaltoB();
    SetEstado(122);
    tipoSalto = 4;
    FijaEstadoFisico(23);
    PlayAnim(GetIdAnimPeaton(ANP_TIRAR_CABEZA_T1), -1);
    // At least one frame, so PasoEstado122 has a tick on which to finish.
    framesAnim = framesSalto = std::max(framesAnim, 1);
    estado = ESTADO_EN_CURSO;
}

void MotorPeaton::PasoEstado122() {
    if (!dueno) return;
    PasoSaltoCurva(framesSalto);
    // Read before the decrement, so the tick that ends the jump is the one that reached the end of
    // the curve.
    const bool fin = framesAnim <= 1;
    framesAnim--;
    PoligonoSuelo* p = pasoMov.poligono;
    bool toca = false;
    if (!fin && p && p->IsTransitable()) {
        const float suelo = p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        // Ground above the body ends the jump early, with the body lifted onto it.
        if (suelo > pasoMov.pos[2]) pasoMov.pos[2] = suelo, toca = true;
    }
    AplicaPosicionDestino();
    if (!fin && !toca) return;
    // Only a jump that ran its full length gets the second animation; one stopped by the ground
    // keeps the first.
    if (fin && !desactivado) peticionAnim.SetAnim(GetIdAnimPeaton(ANP_TIRAR_CABEZA_T2));
    SetMarcaSalto(false);
    SetEstado(135);
    deCabeza = 1;
    tipoSalto = 1;
    FijaEstadoFisico(andar::kEstadoCayendo);
    const Sector* s = dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    sectorSuperficie = s ? int32_t(s->GetIndice()) : 0;
    peticionAnim.SetAvance(0);
    velocidadMov[0] = velocidadMov[1] = 0;
    // The fall is measured from the height just applied, not from the take-off.
    alturaCaida = dueno->pos[2];
}
