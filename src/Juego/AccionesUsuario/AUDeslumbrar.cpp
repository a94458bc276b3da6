// Dazzling with a mirror: the turn, the event with the mirror's value and the saved block.
#include "Juego/AccionesUsuario/AUDeslumbrar.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

// Carries out a dazzle order in two steps. OnEvento links the target, starts the turn and enters
// GIRANDO; the next Update calls Deslumbra if the movement is already done and ends the action
// either way. The target is held as a link in objetivoBicho, so SetObjetivo drops the old link
// before making a new one, and the destructor, Release, Terminar and a failed load all clear it.
AUDeslumbrar::~AUDeslumbrar() {
    if (cargada) estado = REPOSO;
    RefSegura::Reset(&objetivoBicho);
}

void AUDeslumbrar::Release() {
    if (!cargada) return;
    AccionUsuario::Release();
    estado = REPOSO;
    RefSegura::Reset(&objetivoBicho);
}

void AUDeslumbrar::SetObjetivo(Bicho* b) {
    RefSegura::Reset(&objetivoBicho);
    if (b) RefSegura::Link(&objetivoBicho, b, b->GetAncla());
}

int AUDeslumbrar::Init(NodoMsb* definicion) {
    estado = REPOSO;
    SetObjetivo(nullptr);
    return AccionUsuario::Init(definicion);
}

bool AUDeslumbrar::OnEvento(const Orden& o) {
    if (o.tipo != kOrdenDeslumbrar) return false;
    Bicho* objetivo = o.GetRef<Bicho>(0);
    // Runs before the null test, so an order without a target also drops the one from an earlier
    // order.
    SetObjetivo(objetivo);
    if (!objetivo || !compor) {
        Terminar(TERMINA_PROPIA);
        return true;
    }
    // Paired with the 0 that Terminar sets.
    compor->SetAccionEnCurso(1);
    compor->GirarHaciaPos(PosMundo{objetivo->pos[0], objetivo->pos[1], objetivo->pos[2], objetivo->poligono});
    estado = GIRANDO;
    return true;
}

void AUDeslumbrar::Deslumbra() {
    Bicho* objetivo = GetObjetivo();
    // The mirror is looked up now, not when the order came, so one lost in between sends no event.
    Bicho* espejo = bicho ? bicho->FindContenidoTipo(kTipoEspejo) : nullptr;
    if (objetivo && espejo && espejo->datosTipo)
        objetivo->NotifyEvento(kEventoDeslumbrado, espejo->datosTipo->palabras[0]);
}

int AUDeslumbrar::Update() {
    LimpiaMarca();
    if (estado != GIRANDO) return 0;
    // One step: only a character already facing the target dazzles it; a longer turn goes on
    // after the action has ended, and a second order then dazzles.
    if (compor && compor->GetEstadoMovimiento() == GestorMovimiento::HECHO) Deslumbra();
    Terminar(TERMINA_PROPIA);
    return 0;
}

void AUDeslumbrar::Terminar(int32_t) {
    if (compor) compor->SetAccionEnCurso(0);
    estado = REPOSO;
    SetObjetivo(nullptr);
}

void AUDeslumbrar::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (bicho && bicho->FindContenidoTipo(kTipoEspejo))
        e.SetPalabra(kPalabraEspejo, e.GetPalabra(kPalabraEspejo) | kBitEspejo);
}

int AUDeslumbrar::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        estado = REPOSO;
        SetObjetivo(nullptr);
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    int32_t e = estado;
    s->SerializaInt32(grabar, e);
    Bicho* objetivo = grabar ? GetObjetivo() : nullptr;
    const int fallo = s->HayError() ? 1 : SerializaRefBichoExistente(grabar, objetivo, s);
    if (!grabar) {
        // A saved target that is gone or a state out of range fails the load.
        const bool objetivoPerdido = e == GIRANDO && !objetivo;
        // State 0 with no target loads normally; state 1 needs one, since Update would have nobody
        // to dazzle.
        if (fallo || s->HayError() || e < REPOSO || e > GIRANDO || objetivoPerdido) {
            Release();
            estado = REPOSO;
            SetObjetivo(nullptr);
            return 1;
        }
        estado = e;
        // The link is made only here, after the checks; until then the target is a plain local
        // pointer.
        SetObjetivo(objetivo);
        return 0;
    }
    return fallo || s->HayError() ? 1 : 0;
}
