// The enemy who drives a vehicle along a rail patrol of orders. It sits in the vehicle and runs
// the patrol; when its senses report an enemy it stops, turns the vehicle's turret on it and has
// the vehicle fire; a heard blast makes it turn the turret there and watch a while; then the
// patrol goes on. Mission events wake a vehicle that starts hidden, stop it, or switch its patrol
// to a named route. A hit on the driver can kill it, which stops the vehicle for good.
#pragma once

#include "Juego/Bichos/Objetivo.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <memory>
#include <vector>

class RecPatrullaRail;
class RutaNodos;
class Sentidos;
class TorretaRail;

// The optional parts of a rail patrol in a saved block, each behind a 4-byte presence word. On
// load a part that was saved is made anew (the route at its saved slot of the table of live
// routes); one that was not is released. 0, or 1 on a bad block (the part then released).
int SerializaPatrullaRail(int grabar, std::unique_ptr<RecPatrullaRail>& patrulla, StreamGrabacion* s);
int SerializaTorretaRail(int grabar, std::unique_ptr<TorretaRail>& torreta, StreamGrabacion* s);
int SerializaRutaRed(int grabar, RutaNodos*& ruta, StreamGrabacion* s);
// Frees a network route, out of the table when it is there.
void LiberaRutaRed(RutaNodos*& ruta);

class ComporConductorAleman : public Compor {
public:
    enum : int32_t {
        SIN_ENLAZAR = 1,
        FALLIDO = 2,
        OCULTO = 3,
        PATRULLANDO = 4,
        ATACANDO = 5,
        VIGILANDO = 6,
        PARADO = 7,
        MUERTO = 8,
    };
    enum : int32_t { PASO_NINGUNO = 0, PASO_APUNTA = 1, PASO_DISPARO = 2, PASO_GIRA_A_POS = 3, PASO_VIGILA = 4 };
    static constexpr int32_t kTicksVigilancia = 20;
    static constexpr uint32_t kFlagsVista = 0x4802;
    // The vehicle's bits while it is in play: its flagsA bit and its flagsControl bit.
    static constexpr uint32_t kFlagVehiculoActivo = 0x2;
    static constexpr uint32_t kFlagVehiculoConducido = 0x10000;
    // The shot at a point, to the vehicle.
    static constexpr int32_t kMensajeDisparo = 11;
    static constexpr int32_t kMaxEventosRuta = 64;

    // Told of each change of the state or the reaction step, and of each shot ordered at an entity.
    static inline void (*s_CambioEstado)(const Bicho* conductor, int32_t estado, int32_t paso) = nullptr;
    static inline void (*s_Disparo)(const Bicho* conductor, const Bicho* objetivo) = nullptr;

    ComporConductorAleman();
    ~ComporConductorAleman() override;

    // QUITARVISTA, PATRULLAJE_RAIL, EMPIEZA_FANTASMA, EVENTO_REACCION, EVENTO_PARADA and
    // EVENTOS_RUTA. 0; 1 (state FALLIDO) when the parts cannot be made.
    int Init(NodoMsb* parametros) override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t estado = SIN_ENLAZAR;
    int32_t paso = PASO_NINGUNO;
    Bicho* vehiculo = nullptr;
    uint8_t empiezaFantasma = 0;
    int32_t eventoReaccion = 0;
    int32_t eventoParada = 0;
    uint32_t mascaraVehiculo = 0;
    uint32_t mascaraConductor = 0;
    RutaNodos* ruta = nullptr;
    std::unique_ptr<RecPatrullaRail> patrulla;
    std::unique_ptr<TorretaRail> torreta;
    std::unique_ptr<Sentidos> sentidos;
    int32_t reservado = 0;
    uint8_t sinTorreta = 0;
    std::vector<int32_t> eventosRuta;
    uint8_t detenido = 0;
    // The entity being engaged and where it was seen.
    Objetivo objetivo;
    PosMundo posVigilada;
    int32_t cuentaVigilancia = 0;

private:
    void Limpia();
    void LiberaPartes();
    void Enlaza();
    void SaleDeEstado();
    void Reanuda();
    void Para();
    void Muere();
    // Engages or watches what the pending stimulus reports; false when there is none to act on.
    bool AtiendeEstimulo();
    void Ataca(const Objetivo& o);
    void Vigila(const PosMundo& p);
    void SentidosActivos(bool activos);
    // Reports a state or step other than the last one reported.
    void AvisaCambio();

    // The state and step last reported (not saved: a loaded game starts from its own).
    int32_t estadoAvisado = SIN_ENLAZAR;
    int32_t pasoAvisado = PASO_NINGUNO;
};
