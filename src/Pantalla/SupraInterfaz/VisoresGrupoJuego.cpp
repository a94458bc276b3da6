// The group programs' viewer commands on the game screen's viewers.
#include "Pantalla/SupraInterfaz/VisoresGrupoJuego.h"

#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"

namespace {

// Viewer commands are passed on to the manager that supra supplies, which is asked for again on
// each call; with no manager the command does nothing. The camera commands ignore their viewer
// number and act on the manager's main viewer, so that viewer has to be chosen before them.
// Layout, zoom and the next or previous step go to the manager itself.
constexpr float kAceleracion = 4.0f;
constexpr float kVelocidad = 40.0f;

} // namespace

// Null both without a manager and when the manager has no main viewer, so callers need a single
// test.
Visor* VisoresGrupoJuego::Principal() const {
    GestorVisores* g = supra.GetGestorVisores();
    return g ? g->GetVisorPrincipal() : nullptr;
}

void VisoresGrupoJuego::SetVisorPrincipal(int32_t visor) {
    // A number that names no viewer leaves the main one as it is.
    if (GestorVisores* g = supra.GetGestorVisores())
        if (Visor* v = g->GetVisor(visor)) g->SetVisorPrincipal(v);
}

void VisoresGrupoJuego::SetCamaraSigueBicho(int32_t, Bicho* b) {
    // A null b is dropped here, leaving the camera as it was.
    if (Visor* v = Principal(); v && b) v->SetCamaraSigueBicho(b, 1, kAceleracion, kVelocidad);
}

void VisoresGrupoJuego::MoveCamaraA(int32_t, float x, float y) {
    if (Visor* v = Principal()) v->MoveCamaraAVista(x, y, kAceleracion, kVelocidad);
}

void VisoresGrupoJuego::StopCamara(int32_t) {
    if (Visor* v = Principal()) v->StopCamara();
}

void VisoresGrupoJuego::SetLayout(int32_t layout) {
    if (GestorVisores* g = supra.GetGestorVisores()) g->SetLayout(layout, true, nullptr);
}

void VisoresGrupoJuego::SetZoom(int32_t, float zoom) {
    if (GestorVisores* g = supra.GetGestorVisores()) g->SetZoom(zoom);
}

void VisoresGrupoJuego::VisorPrincipalSiguiente() {
    if (GestorVisores* g = supra.GetGestorVisores()) g->CamaraSiguiente();
}

void VisoresGrupoJuego::VisorPrincipalAnterior() {
    if (GestorVisores* g = supra.GetGestorVisores()) g->CamaraAnterior();
}
