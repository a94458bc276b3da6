// Pending grenades: the countdown, the explosion they leave in the world, and their saved block.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ListaGranadas.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Saves through the list's own Serializa in write mode (first argument 1) and returns the raw
// bytes, so that two lists can be compared byte for byte. A failed save is recorded without
// stopping the test.
std::vector<uint8_t> Graba(ListaGranadas& l) {
    StreamGrabacionEscritura w(256, 256);
    EXPECT_EQ(l.Serializa(1, &w), 0) << w.GetError();
    return BytesEscritos(w);
}

} // namespace

TEST(ListaGranadas, SinPoligonoSeQuitaSinExplotar) {
    Mundo* anterior = g_Mundo;
    g_Mundo = nullptr;
    ListaGranadas l;
    ASSERT_EQ(l.Init(), 0);
    EXPECT_EQ(l.Init(), 1) << "already active";
    const float p[3] = {1, 2, 3};
    l.Add(p, nullptr, 10, 100.0f, nullptr);
    l.Add(p, nullptr, 0, 200.0f, nullptr);
    // First of ten calls: it removes the grenade with count 0. The loop makes eight more (i = 2 to
    // 9), and the call after it is the tenth, on which the count of 10 runs out.
    l.Actualiza();
    ASSERT_EQ(l.GetGranadas().size(), 1u) << "a countdown of 0 goes on the next call";
    for (int i = 2; i < 10; i++) l.Actualiza();
    EXPECT_EQ(l.GetGranadas().size(), 1u) << "nine calls";
    l.Actualiza();
    EXPECT_TRUE(l.GetGranadas().empty()) << "the tenth call";
    EXPECT_FALSE(ExplotaGranada(RegistroGranada{}));
    g_Mundo = anterior;
}

TEST_F(MundoPuerto, GranadaExplotaEnElDecimoTick) {
    ListaGranadas* l = mundo.gestoresMapa ? mundo.gestoresMapa->granadas.get() : nullptr;
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->IsActivo());
    PoligonoSuelo* poligono = mundo.GetSector(0)->GetPoligono(0);
    ASSERT_NE(poligono, nullptr);
    const float p[3] = {5, 5, 0};
    // Both lists are summed, so the check holds whether the new explosion still waits in
    // explosionesNuevas or is already in explosiones.
    const int32_t antes = mundo.explosiones.GetNumElementos() + mundo.explosionesNuevas.GetNumElementos();
    l->Add(p, poligono, 10, 100.0f, mundo.bichos.miembros.GetPrimero());
    for (int i = 0; i < 9; i++) l->Actualiza();
    EXPECT_EQ(mundo.explosiones.GetNumElementos() + mundo.explosionesNuevas.GetNumElementos(), antes);
    l->Actualiza();
    EXPECT_TRUE(l->GetGranadas().empty());
    const int32_t despues = mundo.explosiones.GetNumElementos() + mundo.explosionesNuevas.GetNumElementos();
    EXPECT_EQ(despues, antes + 1);
}

TEST_F(MundoPuerto, GranadasPendientesSobrevivenALaPartida) {
    mundo.AplicaColas();
    ListaGranadas* l = mundo.gestoresMapa->granadas.get();
    ASSERT_NE(l, nullptr);
    Bicho* lanzador = mundo.bichos.miembros.GetPrimero();
    ASSERT_NE(lanzador, nullptr);
    PoligonoSuelo* poligono = mundo.GetSector(0)->GetPoligono(0);
    const float a[3] = {5, 6, 7}, b[3] = {-1, 0.5f, 2};
    // One grenade has a thrower and a polygon, the other has null for both, so the block carries
    // both forms of reference. The thrower belongs to the world because the load must give back
    // the same pointer.
    l->Add(a, poligono, 4, 100.0f, lanzador);
    l->Add(b, nullptr, 9, 200.0f, nullptr);
    const std::vector<uint8_t> d = Graba(*l);
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(d[1], 1) << "the active byte is written twice";
    ListaGranadas cargada;
    auto r = Lector(d);
    ASSERT_EQ(cargada.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_EQ(cargada.GetGranadas().size(), 2u);
    EXPECT_EQ(cargada.GetGranadas()[0].fuente, lanzador);
    EXPECT_EQ(cargada.GetGranadas()[0].poligono, poligono);
    EXPECT_EQ(cargada.GetGranadas()[0].cuenta, 4);
    EXPECT_EQ(cargada.GetGranadas()[1].valor, 200.0f);
    // Saving the loaded list again also covers the fields that are not compared one by one above.
    EXPECT_EQ(Graba(cargada), d);

    // A short stream frees what was read and leaves the list inactive.
    std::vector<uint8_t> corta(d.begin(), d.end() - 8);
    ListaGranadas rota;
    // Made active first, so that the inactive state after the failed load comes from the load
    // itself and not from a list that was never started.
    rota.Init();
    auto rc = Lector(corta);
    EXPECT_EQ(rota.Serializa(0, rc.get()), 1);
    EXPECT_FALSE(rota.IsActivo());
    EXPECT_TRUE(rota.GetGranadas().empty());

    ListaGranadas inactiva;
    // An inactive list writes a single zero byte: neither the second active byte nor any grenade
    // data follows.
    EXPECT_EQ(Graba(inactiva), std::vector<uint8_t>{0});
}
