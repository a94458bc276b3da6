// The entity's placement: positions, teleports, holder and tower links, visibility.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"

#include <cstring>

namespace {

// Moves an entity and keeps what depends on its place in step: a move stores position and floor
// polygon, cancels a pending teleport, raises the moved flag and then passes the polygon to the
// animator. A teleport also lets go of the access the entity is using and tells its behaviour
// last, once the new place is complete. The link setters stop a running flash before they change
// the link.
constexpr uint32_t FL_ESTADO_MOVIDO = 0x4000;
constexpr uint32_t FL_DUMMY_EN_ACCESO = 0x8;

} // namespace

void Bicho::SetPosicion(int32_t escenarioNuevo, const float (&p)[3], PoligonoSuelo* pol) {
    std::memcpy(pos, p, sizeof(pos));
    // Stored even when null, whereas Teleporta keeps the old polygon in that case.
    poligono = pol;
    teleportPendiente = 0;
    flagsEstado |= FL_ESTADO_MOVIDO;
    if (escenarioNuevo != escenario) escenario = escenarioNuevo;
    if (animador) animador->UpdateSector(poligono);
}

// The first link set wins, in this order; the result is null when none is set.
Bicho* Bicho::GetAccesoEnUso() const {
    if (acceso) return acceso;
    if (ventana) return ventana;
    if (puerta) return puerta;
    return escala ? escala : accesoEscala;
}

bool Bicho::Teleporta(const float (&p)[3], uint32_t anguloNuevo, int32_t escenarioNuevo, PoligonoSuelo* pol, int) {
    // Refused before anything changes: an entity with a motor needs a floor polygon at its
    // destination.
    if (motor && !pol) return false;
    std::memcpy(pos, p, sizeof(pos));
    if (pol) poligono = pol;
    if (dummy) {
        if (Bicho* a = GetAccesoEnUso()) {
            Bicho** campo = nullptr;
            if (a->tipo == TPB_VENTANA && a == ventana)
                campo = &ventana;
            else if (a->tipo == TPB_PUERTA && a == puerta)
                campo = &puerta;
            else if (a->tipo == TPB_ESCALA && a == escala)
                campo = &escala;
            else if (a->tipo == TPB_ACCESOESCALA && a == accesoEscala)
                campo = &accesoEscala;
            // Stays null when the access in use came from "acceso" and matches none of the four
            // typed links; then neither link nor dummy flag changes.
            if (campo) {
                dummy->flags &= ~FL_DUMMY_EN_ACCESO;
                *campo = nullptr;
            }
        }
    }
    angulo = anguloNuevo;
    teleportPendiente = 0;
    flagsEstado |= FL_ESTADO_MOVIDO;
    if (escenarioNuevo != escenario) escenario = escenarioNuevo;
    if (animador) animador->UpdateSector(poligono);
    if (compor) compor->OnTeleporta();
    return true;
}

void Bicho::SetContenedor(Bicho* b) {
    ticksFlash = 0;
    ClearFlashGrafico();
    contenedor = b;
}

void Bicho::SetRemolcador(Bicho* b) {
    ticksFlash = 0;
    ClearFlashGrafico();
    remolcador = b;
}

void Bicho::SetDentroDe(Bicho* b) {
    ticksFlash = 0;
    ClearFlashGrafico();
    dentroDe = b;
}

void Bicho::SetVisible(bool v) {
    visibleDeseado = v ? 1 : 0;
    // The wish is kept apart from the result: with visiblePermitido 0, asking for true stores
    // visibleDeseado 1 but visible 0, and the model is hidden.
    visible = v && visiblePermitido ? 1 : 0;
    if (animador) animador->ShowModelo(visible != 0);
}
