// Making room among crowding characters of the pedestrian's side: the separation step and state 140.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kPasoApartarse = 1.6f;
constexpr double kDesvioGrados = 10.0;
constexpr uint32_t kCanijoApartarse = 0x400;

// Signed degrees of a binary angle, in (-180, 180].
double GradosCon(uint32_t a) { return double(int32_t(a)) / kBinarioPorGrado; }

// A touching character the owner makes room for: of its side or neutral, moving with a motor that
// is not after the owner.
bool Apartarse(const Bicho* dueno, const Bicho* b) {
    if (!b || b == dueno || !b->motor) return false;
    if (b->bando != BANDO_NEUTRAL && b->bando != dueno->bando) return false;
    return b->motor->GetBichoVinculado() != dueno;
}

// The polygon sends whoever enters it elsewhere at once.
bool OrigenTransfer(const PoligonoSuelo* p) {
    return p && (p->flags & GestorAutoTransfers::kFlagPoligono) && g_Mundo && g_Mundo->FindEnlaceTransfer(p);
}

} // namespace

bool MotorPeaton::PasoApartarse() {
    if (!dueno) return false;
    const float* o = dueno->pos;
    pasoMov.pos[0] = o[0], pasoMov.pos[1] = o[1], pasoMov.pos[2] = o[2];
    pasoMov.poligono = dueno->poligono;
    pasoMov.angulo = dueno->angulo;
    pasoMov.velocidadGiro = giroActual;
    pasoMov.dx = pasoMov.dy = 0;
    float p[2] = {o[0], o[1]};
    // The away directions are summed as turns from the heading, so that they average across 0.
    double suma = 0;
    int32_t n = 0;
    for (const Bicho* b : contactosA) {
        if (!Apartarse(dueno, b)) continue;
        const float d[2] = {o[0] - b->pos[0], o[1] - b->pos[1]};
        const bool encima = std::fabs(d[0]) <= 1e-6f && std::fabs(d[1]) <= 1e-6f;
        const uint32_t lejos = encima ? DireccionNombre(dueno->GetNombreToken()) : RumboDe(d[0], d[1]);
        // One coming at the owner is stepped round on one side, any other on the other.
        const auto* suyo = dynamic_cast<const MotorPeaton*>(b->motor);
        const bool viene = suyo && suyo->velocidadMov[0] * d[0] + suyo->velocidadMov[1] * d[1] > 0;
        const double grados = GradosCon(lejos - dueno->angulo) + (viene ? kDesvioGrados : -kDesvioGrados);
        const double a = (GradosCon(dueno->angulo) + grados) * kPi / 180;
        p[0] += kPasoApartarse * float(std::cos(a));
        p[1] += kPasoApartarse * float(std::sin(a));
        suma += grados;
        n++;
    }
    if (n == 0) return false;
    const float v[2] = {p[0] - o[0], p[1] - o[1]};
    const float l2 = v[0] * v[0] + v[1] * v[1];
    if (l2 > 3) {
        p[0] = o[0] + v[0] * 3 / l2;
        p[1] = o[1] + v[1] * 3 / l2;
    }
    const double media = suma / n;
    if (std::fabs(media) > kDesvioGrados) {
        const uint32_t giro = GradosAAnguloMotor(media > 0 ? kDesvioGrados : -kDesvioGrados);
        pasoMov.angulo = dueno->angulo + giro;
        pasoMov.velocidadGiro = giro;
    }
    pasoMov.pos[0] = p[0], pasoMov.pos[1] = p[1];
    pasoMov.poligono = nullptr;
    const Sector* s = andar::SectorDueno(dueno);
    ResultadoSegmento r;
    if (s && s->TestSegmento(o, pasoMov.pos, dueno->poligono, andar::kLimitePeldano, andar::kLimitePeldano, &r) &&
        r.poligono) {
        pasoMov.poligono = r.poligono;
        pasoMov.pos[2] = r.poligono->GetAlturaEn(p[0], p[1]);
    }
    pasoMov.dx = p[0] - o[0];
    pasoMov.dy = p[1] - o[1];
    return true;
}

void MotorPeaton::PasoEstado140() {
    if (!dueno) return;
    PasoApartarse();
    if (OrigenTransfer(dueno->poligono)) return;
    bool aplica = PasoAdmisible();
    // A refused or blocked step still goes where the motor's own slide lets it.
    if (!aplica)
        aplica = TestColisionMovimiento(&pasoMov, nullptr) && pasoMov.poligono &&
                 (!(pasoMov.poligono->flags & kPoligonoSoloCanijos) || (dueno->flagsEstado & kCanijoApartarse)) &&
                 !OrigenTransfer(pasoMov.poligono);
    if (aplica) {
        AplicaAnguloDestino();
        AplicaPosicionDestino();
    }
    cuentaContactos = contactosA.empty() ? cuentaContactos + 1 : 0;
    if (!puedeApartarse || !listo || cuentaContactos >= 3) {
        PlayQuietoPostura();
        SetEstadoReposo();
    }
}
