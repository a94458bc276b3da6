// The enemy who drives a rail vehicle: it owns the vehicle's routes, starts the first when the
// mission begins, switches to the route a mission event names, and while its vision sees somebody
// pauses the route and makes the vehicle aim at everyone seen; otherwise it sweeps its view round.
// Hits lower its life; at 0 it stops for good.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <cstdint>
#include <memory>
#include <vector>

class RutasVehiculo;

class ComporConductorRailes : public Compor {
public:
    // Messages to the vehicle: aim and fire at a point, stop aiming.
    static constexpr int32_t kMensajeApuntaPunto = 11;
    static constexpr int32_t kMensajeDejaApuntar = 12;
    static constexpr int32_t kMensajeVehiculo = 33;
    // The notice a character riding in a vehicle from the start gets when it is activated: the
    // vehicle, taken as message 33 takes it.
    static constexpr int32_t kAvisoDentro = 34;
    // The view turns 5 degrees a tick while nobody is seen.
    static constexpr uint32_t kBarridoVista = 59652323;
    // The vision flags set on the first tick.
    static constexpr uint32_t kFlagsVistaConductor = 0x2 | 0x800;
    // The trace kind of an enemy.
    static constexpr int32_t kTrazaEnemigo = 3;

    ComporConductorRailes();
    ~ComporConductorRailes() override;

    // RUTAS (required) and EVENTOS_RUTA (optional names, four characters each counting); 1
    // without RUTAS or when the routes do not load.
    int Init(NodoMsb* parametros) override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override;
    void PostCargaPartida() override {}
    int Serializa(int grabar, StreamGrabacion* s) override;

    std::unique_ptr<RutasVehiculo> rutas;
    uint8_t primerTick = 0;
    uint32_t anguloBarrido = 0;
    uint8_t alerta = 0;
    uint8_t enMarcha = 0;
    std::vector<int32_t> eventos;

private:
    void Limpia();
    // Puts the vehicle on the start of route 0, or on the rail nearest to it without routes.
    void ColocaVehiculo();
    void Vigila();
};
