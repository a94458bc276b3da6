// Switching a decoy on and off by remote.
#include "Juego/AccionesUsuario/AUManejarSenuelo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Ordenes/Orden.h"

// Turns an on or off order into an event for the remote the character carries, and reports the
// decoy's state to the interface. Both paths find the remote among the character's contents and
// reach the decoy through the remote's type data. Orders are settled within one call, so no state
// is kept between updates.
Bicho* AUManejarSenuelo::GetSenueloDe(const Bicho* activador) {
    return activador && activador->datosTipo ? static_cast<Bicho*>(activador->datosTipo->GetObjeto()) : nullptr;
}

bool AUManejarSenuelo::IsSenueloSano(const Bicho* senuelo) {
    return senuelo && senuelo->datosTipo && !senuelo->datosTipo->GetFlagA();
}

bool AUManejarSenuelo::IsSenueloSonando(const Bicho* senuelo) {
    return senuelo && senuelo->datosTipo && senuelo->datosTipo->GetFlagB();
}

bool AUManejarSenuelo::OnEvento(const Orden& o) {
    if (o.tipo != V_ACTIVA_SENUELO && o.tipo != V_DESACTIVA_SENUELO) return false;
    if (!bicho || !compor) return true;
    Bicho* activador = bicho->FindContenidoTipo(TPB_ACTIVADOR);
    if (!activador) return true;
    const Bicho* senuelo = GetSenueloDe(activador);
    // A decoy still held in a container is refused like a destroyed one; it has to lie in the
    // world.
    if (IsSenueloSano(senuelo) && !senuelo->contenedor) {
        compor->SetAccionEnCurso(1);
        const bool enciende = o.tipo == V_ACTIVA_SENUELO;
        // Event numbers run one above the order numbers: order 47 sends event 48, and order 48
        // sends event 49.
        activador->NotifyEvento(enciende ? kEventoEnciende : kEventoApaga, 0);
        if (enciende)
            MarcaOrdenAceptada(bicho, 2);
        else
            MarcaObjetivo(bicho, 4);
    } else {
        MarcaOrdenRechazada(bicho, 3);
    }
    Terminar(TERMINA_PROPIA);
    return true;
}

void AUManejarSenuelo::Terminar(int32_t) {
    if (compor) compor->SetAccionEnCurso(0);
}

void AUManejarSenuelo::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    const Bicho* activador = bicho ? bicho->FindContenidoTipo(TPB_ACTIVADOR) : nullptr;
    if (!activador) return;
    e.p.flagsObjetos2 |= 0x80000;
    // A remote naming no decoy, or a decoy that publishes no state, shows nothing more.
    const Bicho* senuelo = GetSenueloDe(activador);
    if (!senuelo || !senuelo->datosTipo || senuelo->contenedor) return;
    e.p.flagsObjetos &= ~0x10u;
    const bool sonando = IsSenueloSonando(senuelo);
    float d2 = 0;
    // Squared distances avoid a root: the limit 360000 is 600 squared. Offsets of 300, 400 and 0
    // give 250000, so near; exactly 600 already counts as far, as does another escenario.
    for (int i = 0; i < 3; i++) d2 += (senuelo->pos[i] - bicho->pos[i]) * (senuelo->pos[i] - bicho->pos[i]);
    if (senuelo->escenario == bicho->escenario && d2 < kDistanciaCerca2)
        e.p.flagsSituacion |= sonando ? 0x4u : 0x8u;
    else
        e.p.flagsMarca |= sonando ? 0x200u : 0x400u;
}
