/*
 * Builds numbered collectable characters, loads a mission that names a flag for having them all,
 * and checks when that flag is set. The set is valid only if the piece numbers run from 0 without
 * gaps and agree with the count given by servicios.trozos. Marking a piece counts it once, and the
 * last one sets the flag; an invalid set ignores marks.
 */
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GestorChichinabos.h"
#include "comun/StreamBytes.h"
#include "PruebaMision.h"

#include <gtest/gtest.h>

#include <initializer_list>

class ChichinabosPrueba : public PruebaMision {
protected:
    // The number goes in the first word of the type data. The character gets a raw pointer to it,
    // while datos keeps ownership.
    void Piezas(std::initializer_list<int32_t> numeros) {
        for (int32_t n : numeros) {
            Bicho* b = Crea(("PIEZA" + std::to_string(n)).c_str(), TPB_CHICHINABO);
            datos.push_back(std::make_unique<DatosEspecificos>());
            datos.back()->palabras[0] = n;
            b->datosTipo = datos.back().get();
        }
    }
    // Detaches the borrowed data first, so the base cleanup never meets pointers to blocks it does
    // not own.
    void TearDown() override {
        for (auto& b : bichos) b->datosTipo = nullptr;
        PruebaMision::TearDown();
    }
    // Held by unique_ptr so the addresses given out stay valid when the vector grows.
    std::vector<std::unique_ptr<DatosEspecificos>> datos;
};

TEST_F(ChichinabosPrueba, PiezasSinHuecosMarcanElFlag) {
    // Out of order on purpose: only the numbers matter, not the order of creation.
    Piezas({2, 0, 1});
    servicios.trozos = 3;
    ASSERT_EQ(Carga("[ .FLAGS ( TODAS ) .GESTOR_CHICHINABOS [ .FLAG_TODOS_CONSEGUIDOS TODAS ] ]"), 0);
    mision.Update();
    GestorChichinabos& g = *mision.GetGestorChichinabos();
    ASSERT_TRUE(g.HayChichinabos());
    EXPECT_EQ(g.numero, 3);
    mision.MarcaChichinabo(1);
    mision.MarcaChichinabo(1);
    EXPECT_EQ(g.conseguidos, 1) << "a collectable taken twice counts once";
    mision.MarcaChichinabo(0);
    EXPECT_EQ(mision.GetFlags()->GetValor("TODAS"), 0);
    mision.MarcaChichinabo(2);
    EXPECT_TRUE(g.TodosConseguidos());
    EXPECT_EQ(mision.GetFlags()->GetValor("TODAS"), 1);

    StreamBytes s;
    ASSERT_EQ(g.Serializa(1, &s), 0);
    GestorChichinabos h;
    ASSERT_EQ(h.Serializa(0, &s), 0);
    EXPECT_TRUE(h.TodosConseguidos());
    EXPECT_EQ(h.IsConseguido(2), 1);
}

TEST_F(ChichinabosPrueba, PiezasQueNoCuadranNoSonValidas) {
    // Three pieces match the expected 3, but number 2 is missing, so a matching count alone is not
    // enough.
    Piezas({0, 1, 3});
    servicios.trozos = 3;
    ASSERT_EQ(Carga("[ .FLAGS ( TODAS ) .GESTOR_CHICHINABOS [ .FLAG_TODOS_CONSEGUIDOS TODAS ] ]"), 0);
    mision.Update();
    GestorChichinabos& g = *mision.GetGestorChichinabos();
    EXPECT_FALSE(g.HayChichinabos());
    g.MarcaTodos();
    EXPECT_EQ(g.IsConseguido(0), 0);
    EXPECT_EQ(mision.GetFlags()->GetValor("TODAS"), 0);
    // A collection window with a different number of collectables, or none.
    for (int32_t trozos : {4, -1}) {
        servicios.trozos = trozos;
        g.Start();
        EXPECT_FALSE(g.HayChichinabos());
    }
}
