// The entity's per-tick update, its activation and the step after a saved game was restored.
#include "Juego/Acciones/Accion.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sentidos/Sentidos.h"
#include "utils/Memoria.h"

namespace {

bool PercepcionCongelada() { return GetEstadoPartida().percepcionCongelada; }

template <class F> void ParaCadaAccion(ListaEnlazada<Accion*>& acciones, F f) {
    for (NodoLista* n = acciones.GetPrimerNodo(); n; n = acciones.GetSiguiente(n))
        if (Accion* a = ListaEnlazada<Accion*>::GetElemento(n)) f(a);
}

} // namespace

void Bicho::Actualiza() {
    // A held entity only thinks: body, senses and graphics stand still.
    if (flagsEstado & 0x4000000) {
        if (compor) compor->Update();
        return;
    }
    if (teleportPendiente) {
        pos[0] = posPendiente[0], pos[1] = posPendiente[1], pos[2] = posPendiente[2];
        angulo = anguloPendiente;
        poligono = poligonoPendiente;
        flagsEstado |= 0x4000;
        teleportPendiente = 0;
    }
    // The body moves first, the senses see the result, the behaviour decides, the graphics follow.
    if (motor) motor->Tick();
    const bool congelada = PercepcionCongelada();
    if (vista && !congelada) vista->Update();
    if (oido) oido->Update();
    if (olfato && !congelada) olfato->Update();
    if (interaccion) interaccion->MarcaFin();
    if (habitaculo) habitaculo->UpdatePosicion();
    if (compor) compor->Update();
    UpdateIluminacion();
    if (apuntadoVertical && !apuntadoVertical->Update()) {
        DestruyeObjeto(apuntadoVertical);
        if (animador) animador->ReanudaAnimacion();
    }
    if (animador) {
        animador->SetModeloEnAgua(motor ? motor->GetMarcaAnimador() : (poligono && poligono->IsAguaProfunda()));
        animador->UpdateModelo(angulo, pos, poligono);
    } else if (animador2d) {
        animador2d->Update();
    }
    ParaCadaAccion(acciones, [](Accion* a) { a->Tick(); });
    UpdateZonaSeleccion();
    if (contenido) contenido->UpdatePosiciones();
    if (remolque) remolque->UpdatePosiciones();
    // Bit 0x2 lasts one tick, seen as bit 0x4 during the next.
    flagsEstado = (flagsEstado & ~0x6u) | ((flagsEstado & 0x2u) << 1);
}

void Bicho::Activa() {
    if (motor) {
        motor->Resincroniza();
        motor->Activa();
    }
    if (interaccion) interaccion->Update();
    if (habitaculo) habitaculo->SavePosDueno();
    if (animador) {
        animador->Activa();
        animador->UpdateSector(poligono);
        // Drawn where it stands from the first frame, before any tick.
        animador->ColocaObjetoEscena(angulo, pos, poligono, escenario);
    }
    if ((animador || animador2d) && g_Mundo) g_Mundo->AddActivado(this);
    if (compor) compor->PostInit();
    ParaCadaAccion(acciones, [](Accion* a) { a->Activa(); });
    UpdateZonaSeleccion();
    if (modoSilueta == 2) CreaSiluetaZona();
}

void Bicho::PostCargaPartida() {
    if (interaccion) interaccion->UpdateAproximacion();
    if (animador) {
        animador->PostCargaPartida();
        animador->ColocaObjetoEscena(angulo, pos, poligono, escenario);
    }
    if (animador2d && animador2d->creado) animador2d->Refresca();
    if (silueta) {
        if (modoSilueta == 2) CreaSiluetaZona();
        silueta->Refresca();
    }
    if (compor) compor->PostCargaPartida();
    // The facades' lists are not saved: an entity on one joins it again.
    if (fachada && !fachada->GetBichos().Contiene(this)) fachada->AddBicho(this);
    posDibujada[0] = posDibujada[1] = posDibujada[2] = 1e8f;
    valorDibujado = 0;
    if (apuntadoVertical) apuntadoVertical->Update();
}
