// The interface manager's weapon slots.
#include "Juego/Bichos/TablasBicho.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"

#include <gtest/gtest.h>

TEST(GestorInterfaz, IndiceArmaDeTipo) {
    // Order matters here: each type's position plus one is its expected slot, so TPB_RIFLE_FRANCO
    // at position 1 must give 2.
    const uint32_t tipos[] = {TPB_PISTOLA, TPB_RIFLE_FRANCO, TPB_RIFLE,   TPB_METRALLETA,
                              TPB_ARPON,   TPB_LANZALLAMAS,  TPB_BAZOOKA, TPB_TIRACHINAS};
    for (int32_t i = 0; i < 8; i++) EXPECT_EQ(GestorInterfaz::GetIndiceArmaDeTipo(tipos[i]), i + 1) << tipos[i];
    // Slots start at 1, which leaves 0 to mean no weapon slot.
    for (uint32_t t : {0u, uint32_t(TPB_GRANADA), uint32_t(TPB_CARGADOR), 0xffffffffu})
        EXPECT_EQ(GestorInterfaz::GetIndiceArmaDeTipo(t), 0) << t;
}
