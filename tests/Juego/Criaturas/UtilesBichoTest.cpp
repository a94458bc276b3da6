// Entity helpers: the life icon level.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Criaturas/UtilesBicho.h"

#include <gtest/gtest.h>

namespace {

TEST(UtilesBicho, NivelVida) {
    struct Caso {
        const char* que;
        int32_t vida;
        float vida1, vida2;
        int32_t nivel;
    };
    const Caso casos[] = {
        {"150 of 200", 150, 1, 1, 0},        {"133 of 200", 133, 1, 1, 0},
        {"132 of 200", 132, 1, 1, 3},        {"100 of 200", 100, 1, 1, 3},
        {"66 of 200", 66, 1, 1, 3},          {"60 of 200", 60, 1, 1, 4},
        {"first gauge empty", 200, 0, 1, 1}, {"second gauge empty", 200, 1, -1, 2},
    };
    Personaje p;
    Bicho b("SOLDADO");
    EXPECT_EQ(GetNivelVida(&b), 0) << "without a character record";
    b.personaje = &p;
    b.vidaMaxima = 200;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        b.vida = c.vida;
        p.vida1 = c.vida1;
        p.vida2 = c.vida2;
        EXPECT_EQ(GetNivelVida(&b), c.nivel);
    }
    b.personaje = nullptr;
    EXPECT_EQ(GetNivelVida(nullptr), 0);
}

} // namespace
