/*
 * Exercises three tables of named values: filling them, finding entries by name, and saving and
 * restoring them through Serializa, where 1 writes to the stream and 0 reads from it. Their name
 * rules differ: flags match case exactly, while variables and unlocks ignore it. Asking the unlock
 * table for an index also registers an unknown name, which the other two never do here.
 */
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/TablaDesbloqueos.h"
#include "Juego/Mision/VariablesMision.h"
#include "comun/NodosMsb.h"
#include "comun/StreamBytes.h"

#include <gtest/gtest.h>

class TablasMision : public PruebaNodosMsb {};

TEST_F(TablasMision, FlagsPorNombreExactoYElUltimoGana) {
    FlagsMision f;
    ASSERT_EQ(f.Load(Nodo("( A B A )")), 0);
    // Of the entries A, B, A the last one answers, so writes go to index 2 and index 0 keeps its
    // 0.
    EXPECT_EQ(f.GetIndice("A"), 2);
    EXPECT_EQ(f.GetIndice("a"), -1);
    EXPECT_EQ(f.GetIndice(nullptr), -1);
    f.SetValor("A", 3);
    EXPECT_EQ(f.flags[2].valor, 3);
    EXPECT_EQ(f.flags[0].valor, 0);
    // An unknown name reads 0 and writes nothing.
    f.SetValor("NO", 1);
    EXPECT_EQ(f.GetValor("NO"), 0);
    for (const FlagsMision::Flag& x : f.flags) EXPECT_NE(x.valor, 1);
    FlagsMision vacia;
    ASSERT_EQ(vacia.Load(nullptr), 0);
    EXPECT_EQ(vacia.GetIndice("A"), -1);

    StreamBytes s;
    ASSERT_EQ(f.Serializa(1, &s), 0);
    // Three flags at 33 bytes each plus 12 more give 111 bytes.
    EXPECT_EQ(s.datos.size(), 8u + 4u + 3u * 33u);
    FlagsMision g;
    ASSERT_EQ(g.Serializa(0, &s), 0);
    EXPECT_EQ(g.GetValor("A"), 3);
    EXPECT_STREQ(g.flags[1].nombre, "B");
}

TEST_F(TablasMision, VariablesPorTipoSinCaso) {
    VariablesMision v;
    ASSERT_EQ(v.Load(Nodo(
                  "( [ .VAR Presos .TIPO int .VALOR 4 ] [ .VAR R .TIPO Float .VALOR 2.5 ] "
                  "[ .VAR T .TIPO STR .VALOR hola ] [ .VAR B .TIPO bool .VALOR 1 ] [ .VAR X .TIPO LISTA .VALOR 9 ] )")),
              0);
    ASSERT_EQ(v.variables.size(), 5u);
    EXPECT_EQ(v.GetIndice("PRESOS"), 0);
    EXPECT_EQ(v.variables[0].entero, 4);
    EXPECT_EQ(v.variables[1].real, 2.5f);
    EXPECT_EQ(v.variables[2].texto, "hola");
    EXPECT_EQ(v.variables[3].booleano, 1);
    // An unknown type keeps its entry, so later indices would not shift, but its value 9 is
    // dropped.
    EXPECT_EQ(v.variables[4].tipo, VariablesMision::TIPO_DESCONOCIDO);
    EXPECT_EQ(v.variables[4].entero, 0);

    StreamBytes s;
    ASSERT_EQ(v.Serializa(1, &s), 0);
    VariablesMision w;
    ASSERT_EQ(w.Serializa(0, &s), 0);
    // Saving and loading must agree on skipping that value; otherwise the read position would miss
    // the end.
    EXPECT_EQ(s.pos, int32_t(s.datos.size())) << "the unknown type is saved without a value";
    EXPECT_EQ(w.variables[2].texto, "hola");
    EXPECT_EQ(w.variables[1].real, 2.5f);
    EXPECT_EQ(w.variables[4].tipo, VariablesMision::TIPO_DESCONOCIDO);
}

TEST_F(TablasMision, DesbloqueosRegistranUnaVezPorNombre) {
    TablaDesbloqueos t;
    ASSERT_EQ(t.Reset(), 0);
    EXPECT_EQ(t.GetIndice("Boton"), 0);
    EXPECT_EQ(t.GetIndice("OTRO"), 1);
    EXPECT_EQ(t.GetIndice("BOTON"), 0);
    EXPECT_EQ(t.valores.size(), 2u);
    EXPECT_EQ(t.GetIndice(nullptr), -1);
    // FindIndice only searches, so the table still has two entries afterwards.
    EXPECT_EQ(t.FindIndice("NUEVO"), -1);
    t.SetValor(1, 7);
    // Index 5 is outside the two entries: the write is ignored and the read gives 0.
    t.SetValor(5, 7);
    EXPECT_EQ(t.GetValor(1), 7);
    EXPECT_EQ(t.GetValor(5), 0);
    EXPECT_EQ(t.GetValor(-1), 0);

    StreamBytes s;
    ASSERT_EQ(t.Serializa(1, &s), 0);
    TablaDesbloqueos u;
    ASSERT_EQ(u.Serializa(0, &s), 0);
    EXPECT_EQ(u.FindIndice("otro"), 1);
    EXPECT_EQ(u.GetValor(1), 7);
}
