// What the world's sounds ask of the world, the game screen and the application: set by whoever owns
// them; without one, the answers are those of a world with no scenarios and no viewer.
#pragma once

#include <cstdint>

class PoligonoSuelo;
struct Ruido;

struct ServiciosSonidos {
    // The game screen's viewer manager exists.
    virtual bool IsVisoresIniciados() const { return false; }
    // The scenario the main viewer shows; -1 when none.
    virtual int32_t GetEscenarioVisorPrincipal() const { return -1; }
    // The scene of the scenario is held inside the scene of the container scenario.
    virtual bool IsEscenaDentroDe(int32_t /*escenario*/, int32_t /*contenedor*/) const { return false; }
    // The application shows a message (its state 10, or 11 in a network game).
    virtual bool IsMensajeEnPantalla() const { return false; }
    // The player typed the developers' code: their overlays may show.
    virtual bool IsModoDesarrollo() const { return false; }
    // A recording plays back (the input manager's playing mode).
    virtual bool IsReproduciendo() const { return false; }
    // The scenarios a noise of this scenario resonates in, in list order; n gets their count.
    virtual const int32_t* GetEscenariosResonantes(int32_t /*escenario*/, int32_t& n) const {
        n = 0;
        return nullptr;
    }
    // The first floor polygon of the scenario's sector and that polygon's centre; null when none.
    virtual PoligonoSuelo* GetPoligonoCentro(int32_t /*escenario*/, float /*centro*/[3]) const { return nullptr; }
    // A noise was added (the mission hears of it).
    virtual void OnRuido(Ruido* /*r*/) {}
    virtual int32_t GetNumEscenarios() const { return 0; }
    // The scenario of that name; -1 when none.
    virtual int32_t FindEscenario(const char* /*nombre*/) const { return -1; }
    // The piece of music the scenario names; "" when none.
    virtual const char* GetMusicaEscenario(int32_t /*escenario*/) const { return ""; }
    // The first-run calibration measures.
    virtual bool IsCalibrando() const { return false; }
    virtual ~ServiciosSonidos() = default;
};

// The services in force (never null: a default set while nobody has set one).
ServiciosSonidos& GetServiciosSonidos();
// Null restores the default set.
void SetServiciosSonidos(ServiciosSonidos* s);
