// The mission's named route list: a route is found by its exact name, the first of that name.
#include "Juego/Mision/RutasMision.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(ListaNombrada, LaPrimeraDeEseNombreExacto) {
    RutasMision rutas;
    for (const char* n : {"RONDA", "ronda", "RONDA", ""}) {
        rutas.rutas.push_back(std::make_unique<Ruta>());
        std::strcpy(rutas.rutas.back()->nombre, n);
    }
    const ListaNombrada& lista = rutas;
    struct Caso {
        const char* nombre;
        int indice; // -1: none
    } casos[] = {
        {"RONDA", 0}, {"ronda", 1}, {"Ronda", -1}, {"RON", -1}, {"", -1}, {nullptr, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre ? c.nombre : "(null)");
        EntradaListaNombrada* e = lista.FindPorNombre(c.nombre);
        EXPECT_EQ(e, c.indice < 0 ? nullptr : rutas.rutas[size_t(c.indice)].get());
        EXPECT_EQ(rutas.FindRuta(c.nombre), e);
    }
}
