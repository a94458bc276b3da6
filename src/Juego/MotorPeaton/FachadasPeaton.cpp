// Facades: getting onto a climbable wall face from the ground and hanging still on it.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"

#include <cmath>

namespace {

constexpr float kCorteEnFachada = 12.0f;
// The body rises onto the wall at the end of the sticking animation.
constexpr float kSubidaPegarse = 21.32f;
constexpr float kMedidaEnFachada = 50.0f;
constexpr float kRadioSelEnFachada = 10.0f;
// Idle request code of the hanging pose.
constexpr int32_t kQuietoFachada = 30;
// Physical state on a facade.
constexpr int32_t kEstadoEnFachada = 37;

// The floor polygon under a point on the facade, looked up in the sector of `desde`.
PoligonoSuelo* PoligonoEnFachada(const PoligonoSuelo* desde, const float* p) {
    const Sector* s = desde ? desde->GetSector() : nullptr;
    return s ? s->FindPoligonoZ(p[0], p[1], p[2] + 15.0f) : nullptr;
}

} // namespace

void MotorPeaton::ResetFachada() {
    alturaCorteGuardada = 30.0f;
    fachada = fachadaDestino = nullptr;
    direccionBase[0] = direccionBase[1] = direccionBase[2] = 0;
    hayContactoArriba = hayFachadaContigua = exploradoVertical = exploradoHorizontal = 0;
}

intptr_t MotorPeaton::PegarseFachada(const ArgsMotor& a) {
    PegarseFachada(reinterpret_cast<DescFachada*>(a.v[0]), false);
    return estado;
}

intptr_t MotorPeaton::PegarseFachadaB(const ArgsMotor& a) {
    PegarseFachada(reinterpret_cast<DescFachada*>(a.v[0]), true);
    return estado;
}

void MotorPeaton::PegarseFachada(DescFachada* f, bool sinAnim) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!f || !dueno || !dueno->poligono) return;
    fachadaDestino = f;
    // The owner's ground point projected on the base, clamped to its ends.
    float izq[3] = {}, der[3] = {};
    f->GetBase3D(izq, der);
    const float bx = der[0] - izq[0], by = der[1] - izq[1];
    const float l2 = bx * bx + by * by;
    float t = l2 > 0 ? ((dueno->pos[0] - izq[0]) * bx + (dueno->pos[1] - izq[1]) * by) / l2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const float base[3] = {izq[0] + t * bx, izq[1] + t * by, izq[2] + t * (der[2] - izq[2])};
    float p[3] = {base[0], base[1], base[2]};
    f->ProyectaPunto(base, p, true);
    PoligonoSuelo* pol = PoligonoEnFachada(dueno->poligono, p);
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

void MotorPeaton::TomaFachada(DescFachada* f) {
    if (!f || !dueno) return;
    if (fachada != f || dueno->fachada != f) f->AddBicho(dueno);
    fachada = f;
    dueno->fachada = f;
    f->GetVectorBase(direccionBase);
    const float l = std::sqrt(direccionBase[0] * direccionBase[0] + direccionBase[1] * direccionBase[1] +
                              direccionBase[2] * direccionBase[2]);
    if (l > 0)
        for (float& c : direccionBase) c /= l;
}

void MotorPeaton::PasoEstado156() {
    if (!dueno) return;
    CalculaGiro();
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    if (!PasoAdmisible()) return Abortar();
    const bool encarado = DifAngulo(anguloDestino, pasoMov.angulo) < kUnGrado;
    AplicaAnguloDestino();
    if (!encarado) return;
    TomaFachada(fachadaDestino);
    StopGiro();
    estadoFisico = estadoBicho = kEstadoEnFachada;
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

void MotorPeaton::AsientaEnFachada() {
    float corte = alturaCorteGuardada;
    if (dueno->GetAlturaCorte(corte)) alturaCorteGuardada = corte;
    dueno->SetAlturaCorte(kCorteEnFachada);
    StopAnim();
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(kQuietoFachada);
    SetEstado(149);
    estadoFisico = estadoBicho = kEstadoEnFachada;
    MarcaTerminado();
}
