// Passing through doors and stepping off a polygon onto its neighbour.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"

#include <cmath>

namespace {

// Adding it to a heading wraps within 32 bits: 0xC0000000 becomes 0x40000000.
constexpr uint32_t kMediaVuelta = 0x80000000u;

// Gives null for a null body, another type or data of another class, so callers need a single
// test.
DatosPuerta* Puerta(Bicho* b) {
    return b && b->tipo == TPB_PUERTA ? dynamic_cast<DatosPuerta*>(b->datosTipo) : nullptr;
}

DatosPuertaSector* PuertaSector(Bicho* b) {
    return b && b->tipo == uint32_t(ComporPuertaSector::kTipo) ? dynamic_cast<DatosPuertaSector*>(b->datosTipo)
                                                               : nullptr;
}

} // namespace

// Unless the engine is disabled, each path ends in Abortar, the successful one after moving the
// owner.
void MotorPeaton::SalirAPoligono(PoligonoSuelo* destino) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (actividad == 5 || actividad == 6 || actividad == 10) return Abortar();
    // A polygon that is not a neighbour leaves the owner where it stands.
    AristaPoligono* a = dueno && dueno->poligono && destino ? dueno->poligono->FindAristaHacia(destino) : nullptr;
    if (!a || !a->v0) return Abortar();
    const float l2 = a->dx * a->dx + a->dy * a->dy;
    float t = 0;
    // Projects the owner onto the edge: on an edge from (0,0) with dx 10, an owner at x 3 gives t
    // 0.3. An edge of no length keeps t at 0, its first vertex.
    if (l2 > 0) t = ((dueno->pos[0] - a->v0->x) * a->dx + (dueno->pos[1] - a->v0->y) * a->dy) / l2;
    if (t >= 1)
        t = 1;
    else if (t <= 0)
        t = 0;
    float p[3] = {a->v0->x + t * a->dx, a->v0->y + t * a->dy, 0};
    p[2] = destino->GetAlturaEn(p[0], p[1]);
    destino->AcercaPuntoAlCentro(p[0], p[1]);
    dueno->Teleporta(p, dueno->angulo, dueno->escenario, destino, 0);
    Abortar();
}

// The passage needs an open door and actividad 0. A body that is not a plain door is tried as a
// sector door.
void MotorPeaton::CruzarPuerta(Bicho* puerta) {
    if (desactivado) return;
    abortoPendiente = 0;
    DatosPuerta* d = Puerta(puerta);
    DatosPuertaSector* ds = d ? nullptr : PuertaSector(puerta);
    if (!dueno || actividad != 0 || !((d && d->abierta) || (ds && ds->Abierta))) return Abortar();
    puertaCruce() = puerta;
    // A plain door is crossed against its own angle, a sector door toward the midpoint of its two
    // access points.
    if (d) {
        anguloDestino = puerta->angulo + kMediaVuelta;
    } else {
        const float mx = (ds->PuntoAcceso1.x + ds->PuntoAcceso2.x) / 2,
                    my = (ds->PuntoAcceso1.y + ds->PuntoAcceso2.y) / 2;
        anguloDestino = RumboDe(mx - dueno->pos[0], my - dueno->pos[1]);
    }
    estado = ESTADO_EN_CURSO;
    // Already facing within a degree, the turn of state 144 is skipped and the same values are set
    // as at its end.
    if (DifAngulo(anguloDestino, dueno->angulo) <= kUnGrado) {
        SetEstado(d ? 145 : 147);
        framesAnim = 1;
        tipoSalto = 6;
        return;
    }
    velAngular = velAngularMax;
    SetEstado(144);
    PlayGiro(anguloDestino);
    corriendo = 0;
}

void MotorPeaton::PasoEstado144() {
    if (!dueno) return;
    if (!GiroEnSitio()) return Abortar();
    // The planned angle is tested, so the last bit of the turn is still applied below on the tick
    // that changes the state.
    if (DifAngulo(anguloDestino, pasoMov.angulo) <= kUnGrado) {
        PlayQuietoPostura();
        SetEstado(Puerta(puertaCruce()) ? 145 : 147);
        tipoSalto = 6;
        framesAnim = 1;
    }
    AplicaAnguloDestino();
}

void MotorPeaton::PasoEstado145() {
    framesAnim--;
    // Compared as unsigned: a frameCambioPos of -1 becomes the largest value and lets the first
    // tick pass.
    if (uint32_t(framesAnim) > uint32_t(frameCambioPos)) return;
    SetEstado(146);
    tipoSalto = 6;
    DatosPuerta* d = Puerta(puertaCruce());
    // The door is looked up again on this tick; without it, or without its polygon, there is
    // nowhere to place the owner.
    if (!dueno || !d || !d->poligono) return Abortar();
    pasoMov.pos[0] = d->pos[0], pasoMov.pos[1] = d->pos[1], pasoMov.pos[2] = d->pos[2];
    pasoMov.poligono = d->poligono;
    pasoMov.angulo = d->angulo;
    dueno->SetPosicionPoligono(d->pos, d->poligono, d->angulo);
}

// Entered with the owner at the passage target: the passage ends on its first tick.
void MotorPeaton::PasoEstado146() { TerminaCruce(); }

void MotorPeaton::PasoEstado147() {
    // CruzarPuerta and PasoEstado144 leave framesAnim at 1, so the first tick reaches 0 and waits,
    // and the second, at -1, ends the passage.
    if (--framesAnim == 0) return;
    TerminaCruce();
}

// Common end of the passages of states 146 and 147.
void MotorPeaton::TerminaCruce() {
    StopAnim();
    actividad = 0;
    UpdateTerreno();
    PlayQuietoPostura();
    SetEstadoQuieto();
    MarcaTerminado();
}
