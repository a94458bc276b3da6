// The scripted action steps' kind names and their lookups.
#include "Juego/AccionesScript/TiposPasoAccion.h"

#include <gtest/gtest.h>

// Names and numbers are checked both ways. The lookup by name ignores case but wants the whole
// name, so ASGoToo gives 0, the same answer as an empty or null name.
TEST(TiposPasoAccion, NombreYNumero) {
    struct Caso {
        const char* nombre;
        int32_t tipo;
    };
    const Caso casos[] = {{"ASGoTo", 1},         {"asgoto", 1},  {"ASGOTO", 1}, {"ASActuarSobre", 9},
                          {"asusartransfer", 3}, {"ASGoToo", 0}, {"", 0},       {nullptr, 0}};
    for (const Caso& c : casos) EXPECT_EQ(FindPasoAccion(c.nombre), c.tipo) << (c.nombre ? c.nombre : "null");
    // Number 0 has an empty name, while -1 and 10, just outside the table, give null.
    EXPECT_STREQ(GetNombrePasoAccion(0), "");
    EXPECT_STREQ(GetNombrePasoAccion(9), "ASActuarSobre");
    EXPECT_STREQ(GetNombrePasoAccion(1), "ASGoTo");
    EXPECT_EQ(GetNombrePasoAccion(-1), nullptr);
    EXPECT_EQ(GetNombrePasoAccion(10), nullptr);
    for (int32_t i = 1; i <= 9; i++) EXPECT_EQ(FindPasoAccion(GetNombrePasoAccion(i)), i);
}
