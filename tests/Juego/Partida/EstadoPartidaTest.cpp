// The session state: which squad characters the local player may order.
#include "Juego/Partida/EstadoPartida.h"

#include <gtest/gtest.h>

TEST(EstadoPartida, PuedeControlarSegunSuBit) {
    EstadoPartida e;
    // The mask is assigned whole, so RATERO's bit is the only one set and ESPIA and RARUVU must be
    // refused.
    e.personajesControlables = 1u << GetIndicePersonajeRed("RATERO");
    struct Caso {
        const char* nombre;
        bool puede;
    };
    // Lower case finds the same bit; SOLDADO and a null name are expected to pass although the
    // mask holds only RATERO's bit.
    const Caso casos[] = {
        {"RATERO", true},  {"ratero", true}, {"ESPIA", false}, {"RARUVU", false},
        {"SOLDADO", true}, {"", true},       {nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre ? c.nombre : "(null)");
        EXPECT_EQ(e.PuedeControlar(c.nombre), c.puede);
    }
    EXPECT_TRUE(EstadoPartida{}.PuedeControlar("RARUVU")) << "every character by default";
}
