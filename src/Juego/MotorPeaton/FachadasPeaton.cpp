// Facades: getting onto a climbable wall face from the ground and hanging still on it.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/ComporValla.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

#include <algorithm>
#include <cmath>

namespace {

// Brings the owner onto a facade from the ground, from above, out of a window or by a hop over a
// fence, and leaves it hanging there. An order checks its data and starts a transitional state;
// the per-tick steps then turn the owner or count framesAnim down until the next stage. The target
// travels between stages in members such as fachadaDestino, puntoDestino and pasoMov. TomaFachada
// links owner and facade before the later steps read fachada(), and all routes meet in
// AsientaEnFachada, which enters state 149.
constexpr float kCorteEnFachada = 12.0f;
// From above the owner starts this far below the top element.
constexpr float kBajoElemento = 54.0f;
// The body rises onto the wall at the end of the sticking animation.
constexpr float kSubidaPegarse = 21.32f;
constexpr float kMedidaEnFachada = 50.0f;
constexpr float kRadioSelEnFachada = 10.0f;
// Over a fence: the cut height during the hop, how far under the fence's top the owner hangs
// afterwards, the hop's top and its length along the base.
constexpr float kCorteSobreValla = 8.0f;
constexpr float kBajoValla = 24.42f;
constexpr float kPicoSaltoValla = 35.99f;
constexpr float kAvanceSaltoValla = 24.0f;
using andar::kEstadoEnFachada;
using andar::kQuietoFachada;

// The point on the top edge of the facade's element nearest to p: the element whose edge spans p
// along the base, else the nearest element end; false without elements.
bool FindElementoCercano(const DescFachada* f, const float* p, float salida[3]) {
    const ElementoFachada* mapa = f->GetMapa();
    if (!mapa) return false;
    Vertice2D w;
    mapa->GetDistanciaAltura(p, w);
    bool hay = false;
    float mejor = 0;
    Vertice2D punto;
    for (int32_t i = 0; i < f->GetNumElementos(); i++) {
        // The two ends of an element's edge are contour vertices arista + 2 and arista + 3. A pair
        // outside the contour is skipped, as there is no vertex to read.
        const int32_t k = f->GetElementoN(i).arista + 2;
        if (k < 0 || k + 1 >= mapa->GetNumContorno()) continue;
        const Vertice2D& a = mapa->GetContorno(k);
        const Vertice2D& b = mapa->GetContorno(k + 1);
        if (w.x >= std::min(a.x, b.x) && w.x <= std::max(a.x, b.x)) {
            // With a = (10, 100), b = (30, 120) and w.x = 15, t is 0.25 and the point is (15,
            // 105). An edge with both ends at the same x takes t = 0, which avoids a division by
            // zero.
            const float t = b.x != a.x ? (w.x - a.x) / (b.x - a.x) : 0.0f;
            punto = {w.x, a.y + (b.y - a.y) * t};
            hay = true;
            // A spanning element replaces any nearest end noted before it, and the first one in
            // the list wins.
            break;
        }
        for (const Vertice2D* e : {&a, &b}) {
            const float d = std::fabs(e->x - w.x);
            if (!hay || d < mejor) mejor = d, punto = *e, hay = true;
        }
    }
    if (hay) mapa->ProyectaEnBase(punto, salida);
    return hay;
}

} // namespace

// Asks the sector of desde for a polygon, 15 units above p. The result is null when desde or its
// sector is missing or nothing is found, so callers have to test it.
PoligonoSuelo* andar::PoligonoEnFachada(const PoligonoSuelo* desde, const float* p) {
    const Sector* s = desde ? desde->GetSector() : nullptr;
    return s ? s->FindPoligonoZ(p[0], p[1], p[2] + 15.0f) : nullptr;
}

ComporVentana* andar::VentanaDe(Bicho* v) {
    return v && v->tipo == TPB_VENTANA ? dynamic_cast<ComporVentana*>(v->GetComportamiento()) : nullptr;
}

// Clears the engine's own facade state only. The facade's list and the owner's link to it are
// handled by TomaFachada and QuitaDeFachada.
void MotorPeaton::ResetFachada() {
    alturaCorteGuardada = 30.0f;
    marcaFinFachada = 0;
    fachada() = fachadaDestino() = nullptr;
    direccionBase[0] = direccionBase[1] = direccionBase[2] = 0;
    hayContactoArriba = hayFachadaContigua = exploradoVertical = exploradoHorizontal = 0;
    for (int k = 0; k < 3; k++) puntoProyectado[k] = puntoEsquina[k] = pivoteEsquina[k] = 0;
    pasoAnguloEsquina = pasoOrbitaEsquina = anguloEsquina = anguloOrbitaEsquina = anguloInicioEsquina = 0;
    framesEsquina = tipoContacto = faseCaida = faseCaidaHerido = 0;
    objetoContacto = nullptr;
    elementoContacto = 0;
    esquinaGirable = puedeSoltarse = dirVertical = dirPositiva = dirExplorada = animCaidaPuesta = animHeridoPuesta = 0;
    salidaColocada = 0;
}

intptr_t MotorPeaton::PegarseFachada(const ArgsMotor& a) {
    PegarseFachada(reinterpret_cast<DescFachada*>(a.v[0]), false);
    return estado;
}

intptr_t MotorPeaton::PegarseFachadaB(const ArgsMotor& a) {
    PegarseFachada(reinterpret_cast<DescFachada*>(a.v[0]), true);
    return estado;
}

// Places the owner at the foot of the wall and leaves it turning toward it, in state 156, or in
// 157 when no sticking animation is wanted. A null facade is ignored without aborting, whereas a
// foot point with no polygon aborts.
void MotorPeaton::PegarseFachada(DescFachada* f, bool sinAnim) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!f || !dueno || !dueno->poligono) return;
    fachadaDestino() = f;
    // The owner's ground point projected on the base, clamped to its ends.
    float izq[3] = {}, der[3] = {};
    f->GetBase3D(izq, der);
    const float bx = der[0] - izq[0], by = der[1] - izq[1];
    const float l2 = bx * bx + by * by;
    // With a base from (0, 0) to (100, 0) and the owner at (130, 40), t is 1.3 and is clamped to
    // 1, the right end. A base of no length gives the left end.
    float t = l2 > 0 ? ((dueno->pos[0] - izq[0]) * bx + (dueno->pos[1] - izq[1]) * by) / l2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const float base[3] = {izq[0] + t * bx, izq[1] + t * by, izq[2] + t * (der[2] - izq[2])};
    float p[3] = {base[0], base[1], base[2]};
    f->ProyectaPunto(base, p, true);
    PoligonoSuelo* pol = andar::PoligonoEnFachada(dueno->poligono, p);
    if (!pol) return Abortar();
    p[2] = pol->GetAlturaEn(p[0], p[1]);
    dueno->SetPosicionPoligono(p, pol, dueno->angulo);
    pasoMov.pos[0] = p[0], pasoMov.pos[1] = p[1], pasoMov.pos[2] = p[2];
    pasoMov.poligono = pol;
    listo = 0;
    exploradoVertical = exploradoHorizontal = hayContactoArriba = hayFachadaContigua = 0;
    anguloDestino = f->GetAnguloDorso();
    velAngular = velAngularMax;
    estado = ESTADO_EN_CURSO;
    SetEstado(sinAnim ? 157 : 156);
    PlayGiro(anguloDestino);
}

// Links owner and facade both ways and keeps the base direction as a unit vector. AddBicho runs
// only if one of the links differs, so a repeated call does not list the owner twice.
void MotorPeaton::TomaFachada(DescFachada* f) {
    if (!f || !dueno) return;
    if (fachada() != f || dueno->fachada != f) f->AddBicho(dueno);
    fachada() = f;
    dueno->fachada = f;
    f->GetVectorBase(direccionBase);
    const float l = std::sqrt(direccionBase[0] * direccionBase[0] + direccionBase[1] * direccionBase[1] +
                              direccionBase[2] * direccionBase[2]);
    if (l > 0)
        for (float& c : direccionBase) c /= l;
}

// Turns in place until the owner is within one degree of the target, then takes the facade. State
// 156 goes on to the animation of 153, while 157 hangs the owner at once.
void MotorPeaton::PasoEstado156() {
    if (!dueno) return;
    if (!GiroEnSitio()) return Abortar();
    const bool encarado = DifAngulo(anguloDestino, pasoMov.angulo) < kUnGrado;
    AplicaAnguloDestino();
    if (!encarado) return;
    TomaFachada(fachadaDestino());
    StopGiro();
    FijaEstadoFisico(kEstadoEnFachada);
    if (estadoPeaton == 156) {
        SetEstado(153);
        PlayAnim(GetIdAnimPeaton(ANP_FACHADA_PEGARSE), -1);
        return;
    }
    SetEstado(154);
    peticionAnim.SetQuieto(kQuietoFachada);
    dueno->ClearPuntoMirada();
    dueno->SetAlturaCorte(kMedidaEnFachada);
    dueno->SetZonaSeleccionMedidas(kRadioSelEnFachada, kMedidaEnFachada);
    // Without an animation the owner hangs on the wall in the same tick.
    EntraEstado149B();
}

void MotorPeaton::PasoEstado157() { PasoEstado156(); }

void MotorPeaton::PasoEstado153() {
    if (--framesAnim > 0) return;
    EntraEstado149A();
}

void MotorPeaton::PasoEstado154() { EntraEstado149B(); }

// A body standing at height 100 hangs at 121.32. The raise goes through pasoMov so that it and the
// owner agree on the height.
void MotorPeaton::EntraEstado149A() {
    if (!dueno) return;
    pasoMov.pos[2] += kSubidaPegarse;
    dueno->SetPosicionPoligono(pasoMov.pos, pasoMov.poligono, pasoMov.angulo);
    AsientaEnFachada();
}

void MotorPeaton::EntraEstado149B() {
    if (!dueno) return;
    dueno->SetPosicionPoligono(pasoMov.pos, pasoMov.poligono, dueno->angulo);
    AsientaEnFachada();
}

bool MotorPeaton::ParaEnFachada() {
    velocidad = 0;
    giroActual = 0;
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(kQuietoFachada);
    TerminaEsquina();
    // Also clears the velocity and the vertical step.
    SetEstadoReposo();
    return true;
}

// Common end of every route onto the wall. Callers must have placed the owner already, since
// nothing here moves it; this only settles its measures, animation and state.
void MotorPeaton::AsientaEnFachada() {
    float corte = alturaCorteGuardada;
    // Saved before the hanging value replaces it, because letting go of the facade restores the
    // cut height from here. If the owner reports none, the earlier saved value stays.
    if (dueno->GetAlturaCorte(corte)) alturaCorteGuardada = corte;
    dueno->SetAlturaCorte(kCorteEnFachada);
    StopAnim();
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(kQuietoFachada);
    SetEstado(149);
    FijaEstadoFisico(kEstadoEnFachada);
    MarcaTerminado();
}

intptr_t MotorPeaton::UsarTransfer(const ArgsMotor& a) {
    UsarTransfer(reinterpret_cast<DescFachada*>(a.v[0]));
    return estado;
}

// Starts the route from above. It only picks the hanging point and begins the turn; the owner
// stays where it is until PasoEstado155 moves it.
void MotorPeaton::UsarTransfer(DescFachada* f) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (actividad != 0 || !f || !dueno || !dueno->poligono) return Abortar();
    fachadaDestino() = f;
    float p[3] = {};
    if (!FindElementoCercano(f, dueno->pos, p)) return Abortar();
    p[2] -= kBajoElemento;
    f->DesplazaAlFrente(p, puntoDestino);
    anguloDestino = f->GetAnguloDorso();
    velAngular = velAngularMax;
    estado = ESTADO_EN_CURSO;
    SetEstado(159);
    PlayGiro(anguloDestino);
    listo = 0;
}

void MotorPeaton::PasoEstado159() {
    if (!dueno) return;
    if (!GiroEnSitio()) return Abortar();
    if (DifAngulo(anguloDestino, pasoMov.angulo) >= kUnGrado) return AplicaAnguloDestino();
    TomaFachada(fachadaDestino());
    StopGiro();
    const Sector* s = dueno->poligono->GetSector();
    PoligonoSuelo* pol = s ? s->FindPoligonoDesde(dueno->pos, puntoDestino, dueno->poligono) : nullptr;
    if (!pol) return Abortar();
    pasoMov.pos[0] = puntoDestino[0], pasoMov.pos[1] = puntoDestino[1], pasoMov.pos[2] = puntoDestino[2];
    // On a low wall the point 54 units below the edge can lie under the floor, so the higher of
    // the two heights is taken.
    pasoMov.pos[2] = std::max(pasoMov.pos[2], pol->GetAlturaEn(puntoDestino[0], puntoDestino[1]));
    pasoMov.poligono = pol;
    pasoMov.angulo = fachada()->GetAnguloDorso();
    SetEstado(155);
    FijaEstadoFisico(kEstadoEnFachada);
    const int32_t anim = GetIdAnimPeaton(ANP_FACHADA_PEGARSE_POR_ARRIBA);
    PlayAnim(anim, -1);
    // On a small facade the animation is cut at its named point: 40 frames with the point at 25
    // give 15, so PasoEstado155 ends when 15 frames remain. Other facades do not use the mark
    // there.
    marcaFinFachada = fachada()->IsPequenia() ? framesAnim - dueno->FindPuntoAnimacion(anim, "ACABA_FCHD_TXIKI") : 1;
    // The drawing keeps the old height while the body goes to the hanging point. dueno->pos still
    // holds that height here, as the body is moved only by the next step.
    dueno->SetPosGrafico({puntoDestino[0], puntoDestino[1], dueno->pos[2]});
    dueno->SetAnguloGrafico(pasoMov.angulo);
}

void MotorPeaton::PasoEstado155() {
    if (!dueno) return;
    dueno->SetPosicionPoligono(pasoMov.pos, pasoMov.poligono, pasoMov.angulo);
    --framesAnim;
    if (framesAnim <= 0 || (fachada() && fachada()->IsPequenia() && framesAnim <= marcaFinFachada)) EntraEstado149C();
}

void MotorPeaton::EntraEstado149C() {
    if (!dueno) return;
    dueno->SetPosicionPoligono(pasoMov.pos, pasoMov.poligono, pasoMov.angulo);
    StopAnim();
    dueno->ClearPosGrafico();
    dueno->ClearAnguloGrafico();
    AsientaEnFachada();
}

intptr_t MotorPeaton::AsomarseVentana(const ArgsMotor& a) {
    VentanaAFachada(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

// Starts the route out of a window, played in two halves, 165 and 166. An order repeated during
// either is ignored, so it cannot restart them.
void MotorPeaton::VentanaAFachada(Bicho* ventana) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (estadoPeaton == 165 || estadoPeaton == 166) return;
    ComporVentana* c = andar::VentanaDe(ventana);
    if (actividad != 0 || !dueno || !c || !c->GetFachada() || !ventana->poligono) return Abortar();
    objetoUso = ventana;
    pasoMov.pos[0] = ventana->pos[0], pasoMov.pos[1] = ventana->pos[1];
    pasoMov.pos[2] = ventana->poligono->GetAlturaEn(ventana->pos[0], ventana->pos[1]);
    pasoMov.poligono = ventana->poligono;
    // One full turn spans 32 bits, so this adds half a turn and wraps by itself: 0xC0000000
    // becomes 0x40000000.
    pasoMov.angulo = ventana->angulo + 0x80000000u;
    dueno->SetPosicionPoligono(pasoMov.pos, pasoMov.poligono, pasoMov.angulo);
    estado = ESTADO_EN_CURSO;
    SetEstado(165);
    FijaEstadoFisico(andar::kEstadoPorVentana);
    PlayAnim(GetIdAnimPeaton(ANP_PASAR_VENTANA_A_FACHADA_T1), -1);
    listo = 0;
}

// Moves the owner from the window to its point on the facade between the two animations. Window
// and facade are looked up again, since ticks have passed since the order.
void MotorPeaton::PasoEstado165() {
    if (--framesAnim > 0 || !dueno) return;
    ComporVentana* c = andar::VentanaDe(objetoUso);
    DescFachada* f = c ? c->GetFachada() : nullptr;
    if (!f) return Abortar();
    TomaFachada(f);
    float izq[2] = {}, der[2] = {};
    f->GetBase2D(izq, der);
    const float* salida = c->GetPuntoFachada();
    PoligonoSuelo* pol = andar::PoligonoEnFachada(objetoUso->poligono, salida);
    if (!pol) return Abortar();
    pasoMov.pos[0] = salida[0], pasoMov.pos[1] = salida[1], pasoMov.pos[2] = salida[2];
    pasoMov.poligono = pol;
    // The direction from left end to right end plus a quarter turn faces the wall: for a base
    // along +x it gives +y, while BuscaSalidaSuelo takes -y as the way out.
    pasoMov.angulo = RumboDe(der[0] - izq[0], der[1] - izq[1]) + 0x40000000u;
    dueno->SetPosicionPoligono(pasoMov.pos, pol, pasoMov.angulo);
    dueno->SetReferencia1(objetoUso);
    SetEstado(166);
    FijaEstadoFisico(kEstadoEnFachada);
    PlayAnim(GetIdAnimPeaton(ANP_PASAR_VENTANA_A_FACHADA_T2), -1);
    exploradoVertical = exploradoHorizontal = hayContactoArriba = hayFachadaContigua = 0;
}

void MotorPeaton::PasoEstado166() {
    if (--framesAnim > 0 || !dueno) return;
    AsientaEnFachada();
}

intptr_t MotorPeaton::SaltarValla(const ArgsMotor& a) {
    PegarsePorValla(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

// Prepares a hop over a fence that is an element of the facade, with the hanging point below the
// fence, and starts the turn. The hop itself runs in PasoEstado167, after PasoEstado168 has
// finished the turn.
void MotorPeaton::PegarsePorValla(Bicho* valla) {
    if (desactivado) return;
    abortoPendiente = 0;
    const auto* c =
        valla && valla->tipo == TPB_VALLA ? dynamic_cast<const ComporValla*>(valla->GetComportamiento()) : nullptr;
    DescFachada* f = c ? c->fachada : nullptr;
    const ElementoSobreFachada* e = f ? f->FindElementoDeObjeto(valla) : nullptr;
    const ElementoFachada* mapa = f ? f->GetMapa() : nullptr;
    if (actividad != 0 || !dueno || !e || !mapa) return Abortar();
    const int32_t k = e->arista + 2;
    if (k < 0 || k + 1 >= mapa->GetNumContorno()) return Abortar();
    float a[3] = {}, b[3] = {};
    mapa->ProyectaEnBase(mapa->GetContorno(k), a);
    mapa->ProyectaEnBase(mapa->GetContorno(k + 1), b);
    fachadaDestino() = f;
    // The owner's ground point projected on the fence's edge, its height under the fence's top.
    const float ex = b[0] - a[0], ey = b[1] - a[1];
    const float l2 = ex * ex + ey * ey;
    const float t =
        l2 > 0 ? std::clamp(((dueno->pos[0] - a[0]) * ex + (dueno->pos[1] - a[1]) * ey) / l2, 0.0f, 1.0f) : 0.0f;
    const float p[3] = {a[0] + t * ex, a[1] + t * ey, valla->pos[2] - kBajoValla};
    if (!f->IsPuntoEnFachada(p)) return Abortar();
    f->DesplazaAlFrente(p, puntoDestino);
    anguloDestino = f->GetAnguloFrente();
    // The hop: from the owner's height down to the point, a fixed length along the base by its
    // first animation point.
    limiteSalto = std::max(dueno->FindPuntoAnimacion(GetIdAnimPeaton(ANP_FACHADA_PEGAR_POR_VALLA), nullptr), 1);
    float v[3] = {};
    f->GetVectorBase(v);
    const float lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A fraction of the base vector: with a length of 100 and 12 frames it is 0.02, so each frame
    // moves 2 units and twelve make 24. The limit is at least 1, which keeps the division valid.
    const float paso = lv > 0 ? kAvanceSaltoValla / (lv * float(limiteSalto)) : 0.0f;
    desplazamientoSalto[0] = v[0] * paso, desplazamientoSalto[1] = v[1] * paso;
    alturaSalto() = dueno->pos[2];
    CalculaParabola(-kBajoValla, kPicoSaltoValla, curvaSaltoA(), curvaSaltoB());
    velAngular = velAngularMax;
    estado = ESTADO_EN_CURSO;
    SetEstado(168);
    PlayGiro(anguloDestino);
    listo = 0;
}

void MotorPeaton::PasoEstado168() {
    if (!dueno) return;
    if (!GiroEnSitio()) return Abortar();
    const bool encarado = DifAngulo(anguloDestino, pasoMov.angulo) < kUnGrado;
    AplicaAnguloDestino();
    if (!encarado) return;
    dueno->SetAlturaCorte(kCorteSobreValla);
    dueno->SetPosGrafico({dueno->pos[0], dueno->pos[1], dueno->pos[2]});
    TomaFachada(fachadaDestino());
    StopGiro();
    SetEstado(167);
    FijaEstadoFisico(kEstadoEnFachada);
    const int32_t anim = GetIdAnimPeaton(ANP_FACHADA_PEGAR_POR_VALLA);
    PlayAnim(anim, -1);
    limiteSalto = std::max(dueno->FindPuntoAnimacion(anim, nullptr), 1);
    // With 30 frames and a limit of 12 the mark is 18. PasoEstado167 counts down before comparing,
    // so it steps at 29 to 19, eleven times, and EntraEstado149D then sets the exact end position.
    marcaFinFachada = framesAnim - limiteSalto;
    const int32_t cambio = dueno->FindPuntoAnimacion(anim, "CAMBIO_POS_DESTINO");
    // Without such a point the value is -1, which the countdown does not meet because the hop ends
    // at 0.
    frameCambioPos = cambio > 0 ? framesAnim - cambio : -1;
    framesSalto = 0;
}

// framesSalto advances even when a step is blocked, so an obstacle does not lengthen the hop.
void MotorPeaton::PasoEstado167() {
    if (!dueno) return;
    --framesAnim;
    ++framesSalto;
    if (framesAnim == frameCambioPos) dueno->SetPuntoMirada(puntoDestino);
    if (framesAnim > marcaFinFachada) {
        PasoSaltoFrame(framesSalto, limiteSalto);
        bichosMov[0] = nullptr;
        // A blocked step waits; a step onto a floor the owner may not stand on ends the hop.
        if (!HayObstaculoEn(pasoMov)) {
            if (!PasoValido(pasoMov)) {
                dueno->SetAlturaCorte(alturaCorteNormal);
                dueno->ClearPosGrafico();
                return Abortar();
            }
            AplicaPosicionDestino();
        }
    }
    if (framesAnim <= 0) EntraEstado149D();
}

void MotorPeaton::EntraEstado149D() {
    if (!dueno) return;
    StopAnim();
    dueno->ClearPuntoMirada();
    // Must come before AsientaEnFachada, which saves the current cut height; otherwise the low
    // value of the hop would be restored on leaving the wall.
    dueno->SetAlturaCorte(alturaCorteNormal);
    dueno->ClearPosGrafico();
    // Taken already over the fence: the owner stays once in its list.
    fachadaDestino() = fachada();
    TomaFachada(fachada());
    PoligonoSuelo* pol = fachada() ? andar::PoligonoEnFachada(dueno->poligono, puntoDestino) : nullptr;
    if (!pol) return Abortar();
    pasoMov.pos[0] = puntoDestino[0], pasoMov.pos[1] = puntoDestino[1], pasoMov.pos[2] = puntoDestino[2];
    pasoMov.poligono = pol;
    pasoMov.angulo = fachada()->GetAnguloDorso();
    dueno->SetPosicionPoligono(pasoMov.pos, pol, pasoMov.angulo);
    exploradoVertical = exploradoHorizontal = hayContactoArriba = hayFachadaContigua = 0;
    AsientaEnFachada();
}
