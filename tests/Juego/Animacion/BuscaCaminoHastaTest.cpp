// A character's path search: the missing arguments that stop it and where it starts.
#include "Juego/Animacion/BuscaCaminoHasta.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Geometria/PoligonoSuelo.h"

#include <gtest/gtest.h>

// Each row drops exactly one of the six arguments and keeps the other five valid, so a return of 1
// can be put down to that argument alone. The same camino serves every row, which means a search
// that started for one of them would also show up in the rows after it.
TEST(BuscaCaminoHasta, SinArgumentosNoSeBusca) {
    Bicho b;
    PoligonoSuelo origen, destino;
    ResultadoCamino camino;
    const float pos[3] = {1, 2, 3}, fin[3] = {4, 5, 6};
    struct Caso {
        const char* nombre;
        Bicho* bicho;
        const float* pos;
        PoligonoSuelo* poligono;
        const float* fin;
        PoligonoSuelo* poligonoFin;
        ResultadoCamino* camino;
    };
    const Caso casos[] = {
        {"no character", nullptr, pos, &origen, fin, &destino, &camino},
        {"no position", &b, nullptr, &origen, fin, &destino, &camino},
        {"no start polygon", &b, pos, nullptr, fin, &destino, &camino},
        {"no target", &b, pos, &origen, nullptr, &destino, &camino},
        {"no target polygon", &b, pos, &origen, fin, nullptr, &camino},
        {"no path", &b, pos, &origen, fin, &destino, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(BuscaCaminoHasta(c.bicho, c.pos, c.poligono, c.fin, c.poligonoFin, c.camino), 1);
        // Refused before the result was touched.
        EXPECT_FALSE(camino.IsActivo());
    }
}

TEST(BuscaCaminoHasta, UnPersonajeOcupadoSaleDeSuAproximacion) {
    // The interaction stand-in knows no approach point, so an engaged character finds no start.
    Bicho b;
    InteraccionBicho interaccion;
    // All six arguments are valid in this call, so the refusal comes from the character's state
    // and not from the null checks of the test above.
    b.SetUsaHab(&interaccion);
    PoligonoSuelo origen, destino;
    ResultadoCamino camino;
    const float pos[3] = {1, 2, 3}, fin[3] = {4, 5, 6};
    EXPECT_EQ(BuscaCaminoHasta(&b, pos, &origen, fin, &destino, &camino), 1);
    EXPECT_FALSE(camino.IsActivo());
    // interaccion is declared after b and so is destroyed first. Clearing the link keeps b from
    // still pointing at it when b itself is destroyed.
    b.SetUsaHab(nullptr);
}
