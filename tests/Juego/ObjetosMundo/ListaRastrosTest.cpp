// The trace list: lives counted down and spent traces deleted, traces where an owner stands, lookups
// by name, the saved block.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Efectos/Rastro.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/ObjetosMundo/ListaRastros.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <string>

TEST(ListaRastros, VidasCuentanHaciaAbajo) {
    ListaRastros l;
    ASSERT_EQ(l.Init(), 0);
    const float p[3] = {1, 2, 3};
    Rastro* dos = l.Add(nullptr, p, nullptr, 4, 5, 2);
    Rastro* siempre = l.Add(nullptr, p, nullptr, 0, 0, -1);
    ASSERT_NE(dos, nullptr);
    ASSERT_NE(siempre, nullptr);
    l.Add(nullptr, p, nullptr, 0, 0, 0);
    const std::string nombre = dos->nombre;
    EXPECT_EQ(l.FindPorNombre(nombre.c_str()), dos);
    EXPECT_EQ(l.FindPorNombre("NADA"), nullptr);
    // Life 2: counted down on two ticks, deleted on the third; a spent trace goes at once.
    l.Update();
    EXPECT_EQ(l.GetNumRastros(), 2);
    EXPECT_EQ(dos->vida, 1);
    l.Update();
    EXPECT_EQ(dos->vida, 0);
    l.Update();
    EXPECT_EQ(l.FindPorNombre(nombre.c_str()), nullptr);
    EXPECT_EQ(l.GetNumRastros(), 1);
    EXPECT_EQ(siempre->vida, -1);
}

TEST(ListaRastros, BloqueGrabadoIdaYVuelta) {
    ListaRastros l;
    ASSERT_EQ(l.Init(), 0);
    const float p[3] = {1.5f, -2, 3};
    Rastro* r = l.Add(nullptr, p, nullptr, 7, -8, 30);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(l.SerializaEnMundo(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    // Active byte, count, a 60-byte trace with its polygon and owner, the empty waiting list.
    ASSERT_GE(a.size(), 1u + 4u + 60u + 8u + 8u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&a[9]), 6), "RASTRO");

    ListaRastros vuelta;
    auto lector = Lector(a);
    ASSERT_EQ(vuelta.SerializaEnMundo(0, lector.get()), 0) << lector->GetError();
    EXPECT_EQ(lector->GetRestante(), 0);
    Rastro* v = vuelta.FindPorNombre(r->nombre);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->vida, 30);
    EXPECT_EQ(v->valores[1], -8);
    EXPECT_FLOAT_EQ(v->pos[0], 1.5f);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(vuelta.SerializaEnMundo(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);

    std::vector<uint8_t> corto(a.begin(), a.begin() + 40);
    auto lector2 = Lector(corto);
    EXPECT_NE(vuelta.SerializaEnMundo(0, lector2.get()), 0);
    EXPECT_EQ(vuelta.GetNumRastros(), 0);
}

// The owner's form takes the place, floor polygon and trace words from the owner as it stands when
// the trace is left; later moves of the owner do not carry the trace along.
TEST(ListaRastros, ElRastroDelDuenoQuedaDondeEstaba) {
    ListaRastros l;
    ASSERT_EQ(l.Init(), 0);
    EXPECT_EQ(l.Add(nullptr, 5), nullptr);
    EXPECT_EQ(l.GetNumRastros(), 0);

    PoligonoSuelo suelo;
    Bicho b;
    b.pos[0] = 10;
    b.pos[1] = -20;
    b.pos[2] = 3.5f;
    b.poligono = &suelo;
    b.tipoTraza = 2;
    b.valorTraza = 7;
    Rastro* r = l.Add(&b, -1);
    ASSERT_NE(r, nullptr);
    b.pos[0] = 99;
    b.poligono = nullptr;
    EXPECT_EQ(r->GetBicho(), &b);
    EXPECT_FLOAT_EQ(r->pos[0], 10);
    EXPECT_FLOAT_EQ(r->pos[1], -20);
    EXPECT_FLOAT_EQ(r->pos[2], 3.5f);
    EXPECT_EQ(r->poligono, &suelo);
    EXPECT_EQ(r->valores[0], 2);
    EXPECT_EQ(r->valores[1], 7);
    EXPECT_EQ(r->vida, -1);
    EXPECT_EQ(l.FindPorNombre(r->nombre), r);
}
