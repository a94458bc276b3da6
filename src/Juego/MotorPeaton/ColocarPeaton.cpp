// Placing a pedestrian at once where it is teleported, a push from another body, a dead body left
// to float, and the explosion that hit the owner.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/EnlacesTransfer.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"

#include <cmath>

namespace {

constexpr uint32_t kPoligonoAlambrada = 0x800;

} // namespace

// For fence polygons the motor's own flag replaces IsTransitable altogether. PuedeAtravesar must
// agree in both cases, and null is refused.
bool MotorPeaton::PuedePisarTeleporte(const PoligonoSuelo* p) const {
    if (!p) return false;
    // A wire fence is ground exactly for a motor that crosses them.
    const bool pisable = (p->flags & kPoligonoAlambrada) ? (flags & kAtraviesaAlambradas) != 0 : p->IsTransitable();
    return pisable && PuedeAtravesar(p);
}

// Places the owner at once and closes the order as done. Refusals after the first test go through
// Abortar, and they all come before the owner is moved. With comprueba at 0 neither the ground nor
// obstacles are tested.
bool MotorPeaton::SetDestinoB(PoligonoSuelo* p, const float* q, uint32_t rumbo, int comprueba) {
    if (!dueno || !q) return false;
    abortoPendiente = 0;
    // A refused placement fails the order.
    auto rechaza = [this] {
        Abortar();
        return false;
    };
    float punto[3] = {q[0], q[1], q[2]};
    // A link polygon sends the owner to the link's exit, with the exit's heading. This comes
    // before the tests, so it is the exit that gets checked.
    if (p && (p->flags & kPoligonoEnlace) && g_Mundo)
        if (const EnlaceTransfer* e = g_Mundo->FindEnlaceTransfer(p); e && e->poligono) {
            punto[0] = e->pos[0], punto[1] = e->pos[1], punto[2] = e->pos[2];
            p = e->poligono;
            rumbo = e->angulo;
        }
    if (!p) return rechaza();
    if (comprueba) {
        PasoMotor destino;
        destino.pos[0] = punto[0], destino.pos[1] = punto[1], destino.pos[2] = punto[2];
        destino.poligono = p;
        destino.angulo = rumbo;
        if (!PuedePisarTeleporte(p) || HayObstaculoEn(destino)) return rechaza();
    }
    nuevoPunto = 0;
    velocidadMov[0] = velocidadMov[1] = 0;
    pasoMov.velocidad = 0;
    pasoMov.dx = pasoMov.dy = 0;
    if (!desactivado) PosModeloBuceo(p, punto);
    // The cable and the facade are let go while actividad still tells which of them holds the
    // owner, and before it is moved.
    SueltaCable(actividad);
    if (actividad == 15 && dueno->fachada) dueno->fachada->QuitaBicho(dueno);
    if (GetFila(estadoPeaton).flags & FL_PEATON_ANIM_LIBRE) StopAnim();
    dueno->ClearSeleccionModelo();
    dueno->SetPosicionPoligono(punto, p, rumbo);
    // The pending step is brought to the new place as well, so that no later step starts from the
    // old one.
    pasoMov.pos[0] = punto[0], pasoMov.pos[1] = punto[1], pasoMov.pos[2] = punto[2];
    pasoMov.poligono = p;
    pasoMov.angulo = rumbo;
    if (!desactivado) {
        if (actividad == 11) CambiaEstadoBicho();
        if (!dueno->portador) UpdateTerreno();
        if (actividad == 0) {
            corriendo = 0;
            SetEstadoReposo();
        }
    }
    estado = ESTADO_HECHO;
    peticionAnim.Aplica();
    if (dueno->animador) dueno->animador->SetVelocidad(0);
    dueno->ClearPuntoMirada();
    return true;
}

namespace {

// Gives null for a negative scenario number, without a world, or when the sector has no polygon
// there.
PoligonoSuelo* PoligonoBajo(const float* punto, int32_t escenario) {
    Sector* s = g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
    return s ? s->FindPoligonoZ(punto[0], punto[1], punto[2]) : nullptr;
}

} // namespace

void MotorPeaton::ColocaEnSuelo(const float* punto, int32_t escenario, int32_t) {
    if (!dueno || !punto) return;
    PoligonoSuelo* p = PoligonoBajo(punto, escenario);
    if (!p) return;
    // The caller's z only helps to find the polygon; the owner is put at the height of its plane.
    // The placement is then made without tests, so occupied ground is accepted.
    const float q[3] = {punto[0], punto[1], GetAlturaPlano(p, punto[0], punto[1])};
    SetDestinoB(p, q, dueno->angulo, 0);
}

// Resets only the motor's pending step, not the owner's position. If no polygon is found at the
// point, the owner's current one is kept.
void MotorPeaton::ReponPosicion(const float* punto, int32_t escenario) {
    if (!cargado || !dueno || !punto) return;
    PoligonoSuelo* p = PoligonoBajo(punto, escenario);
    pasoMov.pos[0] = punto[0], pasoMov.pos[1] = punto[1], pasoMov.pos[2] = punto[2];
    pasoMov.poligono = p ? p : dueno->poligono;
    pasoMov.angulo = dueno->angulo;
}

// Only a motor in state 1 that is not deactivated takes a push. A positive force acts against the
// pusher's heading: heading 0 and force 2 give (-2, 0).
void MotorPeaton::Empujar(Bicho* empujador, float fuerza) {
    if (desactivado || estadoPeaton != 1 || !empujador) return;
    const double a = double(empujador->angulo) * (2 * 3.14159265358979323846 / 4294967296.0);
    const float v[2] = {float(-fuerza * std::cos(a)), float(-fuerza * std::sin(a))};
    AcumulaEmpuje(v);
}

void MotorPeaton::FlotarCuerpo() {
    if (!dueno) return;
    const PoligonoSuelo* p = dueno->poligono;
    if (!p || p->tipoSuelo < 2 || p->tipoSuelo > 4) {
        dueno->SetModoModelo(0);
        return;
    }
    dueno->SetModoModelo(7);
    // Cleared as a whole, so that no speed or turn from the last step carries over into the
    // drifting that PasoEstado8 does from here on.
    pasoMov = PasoMotor{};
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    pasoMov.angulo = dueno->angulo;
    SetEstado(8);
    dueno->ClearPuntoMirada();
    velAngular = GradosAAnguloMotor(2);
    corrienteAgua = 1.0f;
    listo = 0;
    desactivado = 1;
    velVertical = 0;
    flags |= kDesactivado;
    aguaProfunda = p->tipoSuelo == 4 ? 1 : 0;
}

void MotorPeaton::GuardaExplosion() {
    // A missing reference leaves the explosion stored before untouched. LanzaPorExplosion reads it
    // and PasoDerribo clears it.
    if (Bicho* e = dueno ? dueno->GetReferencia1() : nullptr) explosionRecibida = e;
}
