// The game's answer to what the storm ambience asks.
#include "Juego/Sonidos/ServiciosAmbienteJuego.h"

#include "Juego/Sonidos/ServiciosSonidos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Sonido/ServiciosAmbiente.h"

namespace {

// Passes the storm ambience's requests on to the game's free sound functions and to the services
// in force, keeping no state of its own. The ambience reaches it through a global pointer, which
// has to be installed before the game's answers can be had.
struct ServiciosAmbienteJuego : ServiciosAmbiente {
    bool IsMensajeEnPantalla() const override { return GetServiciosSonidos().IsMensajeEnPantalla(); }
    // With no viewer the services answer -1, so no scenario numbered from 0 counts as visible.
    bool IsEscenarioVisible(int32_t e) const override {
        return GetServiciosSonidos().GetEscenarioVisorPrincipal() == e;
    }
    // The leading :: reaches the free function; without it the name would find this method, which
    // would call itself without end.
    int PrecargaSonido(int32_t clave) override { return ::PrecargaSonido(clave); }
    int32_t PlaySonidoEscenario(int32_t clave, int32_t e, int32_t categoria, float volumen, float pan) override {
        return ::PlaySonidoEscenario(clave, e, categoria, volumen, pan);
    }
    int32_t PlaySonidoLoopEscenario(int32_t clave, int32_t e, int32_t categoria, float volumen, float pan) override {
        return ::PlaySonidoLoopEscenario(clave, e, categoria, volumen, pan);
    }
    void SetVolumenSonidoLoop(int32_t id, float volumen) override { ::SetVolumenSonidoLoop(id, volumen); }
    void SetFrecuenciaSonidoLoop(int32_t id, float factor) override { ::SetFrecuenciaSonidoLoop(id, factor); }
    void StopSonidoLoop(int32_t id) override { ::StopSonidoLoop(id); }
};

ServiciosAmbienteJuego g_serviciosJuego;

} // namespace

void InstalaServiciosAmbiente() { g_ServiciosAmbiente = &g_serviciosJuego; }
