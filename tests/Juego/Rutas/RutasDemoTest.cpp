// The demo mission's patrol route read with its world: the points stand on the quay's floor.
#include "comun/MundoPuerto.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Rutas/Ruta.h"

#include <gtest/gtest.h>

TEST_F(MundoPuerto, LaPatrullaDelPuertoPisaElMuelle) {
    ASSERT_NE(mundo.mision, nullptr);
    Ruta* patrulla = mundo.mision->rutas.FindRuta("PATRULLA");
    ASSERT_NE(patrulla, nullptr);
    int puntos = 0;
    for (const RefPaso& r : patrulla->pasos) {
        if (r.GetTipo() != PR_IR_A_PUNTO) continue;
        const auto* p = static_cast<const PasoIrAPunto*>(r.paso);
        EXPECT_EQ(p->escenario, 0);
        EXPECT_NE(p->pos.poligono, nullptr) << p->pos.x << " " << p->pos.y;
        puntos++;
    }
    EXPECT_EQ(puntos, 4);
}
