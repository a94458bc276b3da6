// Stand-in weapon in hand.
#include "Juego/Armas/ArmaEnMano.h"

#include "Juego/Comando/EstadoInterfazUnidad.h"

void ArmaEnMano::AplicaRepresentacion(EstadoInterfazUnidad& e) const {
    switch (tipoActual) {
        case 1: e.p.flagsSituacion |= 0x1000000; break;
        case 3: e.p.flagsSituacion |= 0x8000000; break;
        case 4: e.p.flagsSituacion |= 0x4000000; break;
        case 5: e.p.flagsSituacion |= 0x2000000; break;
        default: break;
    }
    e.tipoArmaPedido = tipoPedido;
}
