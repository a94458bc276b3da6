// A character's path search: the missing arguments that stop it, where it starts, and what the
// search is asked for.
#include "Juego/Animacion/BuscaCaminoHasta.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Geometria/PoligonoSuelo.h"

#include <gtest/gtest.h>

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
        const int32_t antes = BuscadorCaminos::GetNumPeticiones();
        EXPECT_EQ(BuscaCaminoHasta(c.bicho, c.pos, c.poligono, c.fin, c.poligonoFin, c.camino), 1);
        EXPECT_EQ(BuscadorCaminos::GetNumPeticiones(), antes);
    }
}

TEST(BuscaCaminoHasta, PideElCaminoDesdeLaPosicionDelPersonaje) {
    Bicho b;
    PoligonoSuelo origen, destino;
    ResultadoCamino camino;
    camino.alcanzado = true;
    const float pos[3] = {1, 2, 3}, fin[3] = {4, 5, 6};
    const int32_t antes = BuscadorCaminos::GetNumPeticiones();
    // The search stand-in finds nothing, so the answer is 1; the request is what matters.
    EXPECT_EQ(BuscaCaminoHasta(&b, pos, &origen, fin, &destino, &camino), 1);
    ASSERT_EQ(BuscadorCaminos::GetNumPeticiones(), antes + 1);
    const PeticionCamino& p = BuscadorCaminos::GetUltimaPeticion();
    EXPECT_FALSE(camino.alcanzado); // cleared first
    EXPECT_EQ(p.bicho, &b);
    EXPECT_EQ(p.poligonoOrigen, &origen);
    EXPECT_EQ(p.poligonoDestino, &destino);
    EXPECT_EQ(p.resultado, &camino);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(p.origen[i], pos[i]);
        EXPECT_EQ(p.destino[i], fin[i]);
    }
    EXPECT_EQ(p.tipoMovimiento, 12);
    EXPECT_EQ(p.capacidades, 0x77Fu);
    for (int32_t v : p.opciones.valores) EXPECT_EQ(v, 0);
    EXPECT_EQ(p.a, 1);
    EXPECT_EQ(p.b, 0);
    EXPECT_EQ(p.c, -1.0f);
}

TEST(BuscaCaminoHasta, UnPersonajeOcupadoSaleDeSuAproximacion) {
    // The interaction stand-in knows no approach point, so an engaged character finds no start.
    Bicho b;
    InteraccionBicho interaccion;
    b.SetUsaHab(&interaccion);
    PoligonoSuelo origen, destino;
    ResultadoCamino camino;
    const float pos[3] = {1, 2, 3}, fin[3] = {4, 5, 6};
    const int32_t antes = BuscadorCaminos::GetNumPeticiones();
    EXPECT_EQ(BuscaCaminoHasta(&b, pos, &origen, fin, &destino, &camino), 1);
    EXPECT_EQ(BuscadorCaminos::GetNumPeticiones(), antes);
    b.SetUsaHab(nullptr);
}
