// Charging through a door at the end of a walk: the noise and the door's knock-down event, then the
// owner at the door's stand point sets off on the glide of state 148.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"
#include "Juego/Sonidos/SonidosJuego.h"

#include <cmath>

namespace {

constexpr uint32_t kUsoDerribar = 3;
constexpr float kVelocidadCarga = 9.0f;
constexpr float kVelocidadDeslizamiento = 4.27f;
constexpr int32_t kRuidoDerribo = int32_t((uint32_t('D') << 24) | (uint32_t('P') << 16) | (uint32_t('D') << 8) | 'E');
// A full turn is 2^32 angle units, so 0x40000000 becomes a quarter turn, pi/2.
constexpr double kRadianesCarga = 2 * 3.14159265358979323846 / 4294967296.0;

} // namespace

// Starts the charge when the walk is within 4 of its end or past it, and the object in use is a
// door to be knocked down. Each false return comes before any change, so the caller can carry on
// with its walk.
bool MotorPeaton::CargaContraPuerta(float n, bool pasado) {
    if (!dueno || !cargaPuerta || !(n < 4 || pasado)) return false;
    uint32_t uso = 0;
    Bicho* puerta = dueno->GetObjetoEnUso(&uso);
    if (!puerta || uso != kUsoDerribar) return false;
    // The stand point comes from the door's passage record; a door without one is not charged.
    auto* datos = puerta->tipo == TPB_PUERTA ? dynamic_cast<DatosPuerta*>(puerta->datosTipo) : nullptr;
    if (!datos || !datos->poligono) return false;
    AddRuido(kRuidoDerribo, dueno->pos, dueno->poligono, dueno);
    puerta->NotifyEvento(ComporPuerta::EV_DERRIBAR, reinterpret_cast<intptr_t>(dueno));
    pasoMov.pos[0] = datos->pos[0], pasoMov.pos[1] = datos->pos[1], pasoMov.pos[2] = datos->pos[2];
    pasoMov.poligono = datos->poligono;
    pasoMov.angulo = datos->angulo;
    // Unsigned subtraction wraps, so a turn across zero stays short: from 0xF0000000 to 0x10000000
    // it is 0x20000000.
    pasoMov.velocidadGiro = datos->angulo - dueno->angulo;
    pasoMov.dx = pasoMov.dy = 0;
    AplicaAnguloDestino();
    // The owner must be put on the stand point now, because pasoMov is filled again below with the
    // end of the glide.
    AplicaPosicionDestino();
    const double a = double(datos->angulo) * kRadianesCarga;
    const float dir[2] = {float(std::cos(a)), float(std::sin(a))};
    // The glide aims 9 units past the stand point along the door's angle: from x 100 at angle 0,
    // to x 109.
    float p[3] = {datos->pos[0] + kVelocidadCarga * dir[0], datos->pos[1] + kVelocidadCarga * dir[1], datos->pos[2]};
    PoligonoSuelo* pol = datos->poligono;
    ResultadoSegmento r;
    const Sector* s = pol->GetSector();
    if (s && s->TestSegmento(datos->pos, p, pol, andar::kLimitePeldano, andar::kLimitePeldano, &r) && r.poligono) {
        pol = r.poligono;
        p[2] = pol->GetAlturaEn(p[0], p[1]);
    } else {
        // If the way beyond is blocked, the goal falls back to the stand point itself, with its
        // polygon still in pol.
        p[0] = datos->pos[0], p[1] = datos->pos[1], p[2] = datos->pos[2];
    }
    posicionFinal.x = p[0], posicionFinal.y = p[1], posicionFinal.z = p[2];
    posicionFinal.poligono = pol;
    puntoDestino[0] = p[0], puntoDestino[1] = p[1], puntoDestino[2] = p[2];
    pasoMov.pos[0] = p[0], pasoMov.pos[1] = p[1], pasoMov.pos[2] = p[2];
    pasoMov.poligono = pol;
    SetEstado(148);
    PlayAnim(GetIdAnimPeaton(ANP_DERRIBAR_PUERTA_T2), 0);
    peticionAnim.Aplica();
    vecFrenada[0] = dir[0], vecFrenada[1] = dir[1];
    // The goal and the speed are only stored here; no step of the glide is applied before state
    // 148 runs.
    pasoMov.dx = kVelocidadDeslizamiento * dir[0];
    pasoMov.dy = kVelocidadDeslizamiento * dir[1];
    return true;
}
