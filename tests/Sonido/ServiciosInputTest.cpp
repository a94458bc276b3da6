// The input layer reaches the application only through the services it was given: the frame's
// events, the input switch, the close button and the calibration run.
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GestorSonidosStatic.h"
#include "Sonido/ListaEventosInput.h"
#include "Sonido/ServiciosInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the application: each notification appends a short text to one shared log, so a
// single comparison checks which calls came and in what order. The state queries leave no trace
// there and answer from fields a test can change midway.
class ServiciosFalsos : public ServiciosInput {
public:
    bool IsEntradaActiva() const override { return activa; }
    void ResetMapeo() override { log.push_back("reset"); }
    void OnEventoInput(const EventoInput& e) override { log.push_back("evento " + std::to_string(e.a)); }
    void OnActivaVentana() override { log.push_back("activa"); }
    void OnDesactivaVentana() override { log.push_back("desactiva"); }
    int GetFaseCalibracion() const override { return fase; }
    bool IsModoDesarrollo() const override { return false; }
    void PideSalir() override { log.push_back("salir"); }

    bool activa = true;
    int fase = 0;
    std::vector<std::string> log;
};

class ServiciosInputTest : public testing::Test {
protected:
    // The registered pointer outlives a test, while the object it points to is a fixture member.
    // Clearing it here avoids a dangling pointer and lets the next test start with no services.
    void TearDown() override { SetServiciosInput(nullptr); }
    static EventoInput Evento(int32_t a) {
        EventoInput e;
        e.tipo = EVT_TECLA_ABAJO;
        e.a = a;
        return e;
    }
    ServiciosFalsos servicios;
};

} // namespace

TEST_F(ServiciosInputTest, LosEventosDelFrameLleganEnOrdenSoloConEntradaActiva) {
    ListaEventosInput lista;
    lista.Add(Evento(1)); // no application yet: dropped
    SetServiciosInput(&servicios);
    lista.Add(Evento(2));
    EventoInput captura;
    captura.clase = CLASE_CAPTURA;
    lista.AddDirecto(captura);
    // Event 2 is already queued and is still delivered, so the switch counts when an event is
    // added, not when the list is dispatched.
    servicios.activa = false;
    lista.Add(Evento(3)); // input off while loading: dropped
    lista.Dispatch();
    // The capture entry arrives as a window activation, in its queued place, not as an ordinary
    // "evento" line.
    const std::vector<std::string> esperado = {"reset", "evento 2", "activa"};
    EXPECT_EQ(servicios.log, esperado);
}

TEST_F(ServiciosInputTest, ElBotonCerrarPideSalir) {
    GestorEventosInput gestor;
    gestor.OnClose(); // no application: nothing to ask
    SetServiciosInput(&servicios);
    gestor.OnClose();
    // Exactly one entry: the close made before registration is not kept for later.
    EXPECT_EQ(servicios.log, std::vector<std::string>{"salir"});
}

TEST_F(ServiciosInputTest, SonidosDeCalibracionSoloMientrasCorre) {
    EXPECT_FALSE(IsCalibracionSonido());
    SetServiciosInput(&servicios);
    // Indexed by phase: 1 and 2 count as running, 0 and 3 do not.
    const bool esperado[4] = {false, true, true, false};
    for (int fase = 0; fase < 4; fase++) {
        servicios.fase = fase;
        EXPECT_EQ(IsCalibracionSonido(), esperado[fase]) << fase;
    }
}
