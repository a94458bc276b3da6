// Entity helpers: the life icon level, held-item marks and byte-key sorting.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Criaturas/UtilesBicho.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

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

namespace {

TEST(UtilesBicho, OrdenaPorByte) {
    struct Caso {
        const char* antes;
        bool ascendente;
        const char* despues;
    };
    // Records of two bytes: the key, then the original position.
    const Caso casos[] = {
        {"c0a1b2", true, "a1b2c0"},      {"c0a1b2", false, "c0b2a1"}, {"b0a1b2a3", true, "a1a3b2b0"},
        {"b0a1b2a3", false, "b0b2a1a3"}, {"z0", true, "z0"},          {"", true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes);
        std::string r = c.antes;
        OrdenaPorByte(r.data(), 2, int32_t(r.size() / 2), 0, c.ascendente);
        EXPECT_EQ(r, c.despues);
    }
}

class Marcas : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mochila.Init(&dueno);
        dueno.contenido = &mochila;
    }
    void TearDown() override {
        dueno.contenido = nullptr;
        mochila.Destroy();
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }
    Bicho* Objeto(uint32_t tipo) {
        auto b = std::make_unique<Bicho>("OBJ");
        b->tipo = tipo;
        b->datosTipo = &datos.emplace_back();
        RegistraBichos(mundo, {b.get()});
        objetos.push_back(std::move(b));
        return objetos.back().get();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho dueno{"DUENO"};
    ContenidoBicho mochila;
    std::vector<std::unique_ptr<Bicho>> objetos;
    std::deque<DatosEspecificos> datos;
};

TEST_F(Marcas, FindContenidoMarcaYMarcaContenido) {
    Bicho* pistola = Objeto(TPB_PISTOLA);
    Bicho* granada = Objeto(TPB_GRANADA);
    Bicho* suelta = Objeto(TPB_GRANADA);
    ASSERT_EQ(mochila.Add(pistola), 0);
    ASSERT_EQ(mochila.Add(granada), 0);
    mundo.AplicaColas();
    pistola->sigueContenedor = granada->sigueContenedor = suelta->sigueContenedor = 1;

    EXPECT_EQ(FindContenidoMarca(nullptr, TPB_GRANADA, 0), nullptr);
    EXPECT_EQ(FindContenidoMarca(suelta, TPB_GRANADA, 0), nullptr) << "a holder without contents";
    EXPECT_EQ(FindContenidoMarca(&dueno, TPB_TRAJEGENERICO, 0), nullptr);
    EXPECT_EQ(pistola->sigueContenedor + granada->sigueContenedor, 2) << "nothing marked";
    EXPECT_EQ(FindContenidoMarca(&dueno, TPB_GRANADA, 0), granada);
    EXPECT_EQ(granada->sigueContenedor, 0);
    EXPECT_EQ(pistola->sigueContenedor, 1);

    MarcaContenido(&dueno, suelta, 0);
    EXPECT_EQ(suelta->sigueContenedor, 1) << "an item the holder does not hold";
    MarcaContenido(&dueno, pistola, 0);
    EXPECT_EQ(pistola->sigueContenedor, 0);
}

} // namespace
