// The squad registry and the impact templates.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"

#include <gtest/gtest.h>

namespace {

// A world with some of the squad; RARUVU is missing.
class Escuadra : public ::testing::Test {
protected:
    // The world is filled and installed as g_Mundo before InitRegistroAliados runs, because that
    // call takes no arguments and the registry hands out entities of the current world.
    void SetUp() override {
        anterior = g_Mundo;
        RegistraBichos(mundo, {&comando, &ratero, &ravevur, &vaziri, &espia, &chusma, &ajeno});
        g_Mundo = &mundo;
        // 28 is the code of TPB_CHUSMA in the type table; it is set before the registry is built.
        chusma.tipo = 28;
        InitRegistroAliados();
    }
    // The registry gives out pointers to members of this fixture, so it is emptied before the
    // fixture dies, and the previous world is put back for the tests that follow.
    void TearDown() override {
        ClearRegistroAliados();
        g_Mundo = anterior;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho comando{"comando"}, ratero{"RATERO"}, ravevur{"RAVEVUR"}, vaziri{"Vaziri"}, espia{"ESPIA"};
    Bicho chusma{"CHUSMA"}, ajeno{"SOLDADO_1"};
};

} // namespace

TEST_F(Escuadra, IndicesPorTokenYPorEntidad) {
    struct Caso {
        const char* texto;
        int32_t indice;
    };
    // Tokens match by exact case: "COMANDO" gives 1 but "comando" gives 0, the value for no index.
    // RARUVU still gives 10 although no such entity is in this world, so the token form does not
    // depend on who is present.
    const Caso tokens[] = {{"comando", 0}, {"COMANDO", 1}, {"CHUSMA", 11}, {"RARUVU", 10},
                           {"RATERO", 8},  {"", 0},        {nullptr, 0}};
    for (const Caso& c : tokens) EXPECT_EQ(GetIndiceComandoToken(c.texto), c.indice) << (c.texto ? c.texto : "null");

    // The world's look-up ignores case.
    EXPECT_EQ(GetBichoComando(1), &comando);
    EXPECT_EQ(GetBichoComando(9), &vaziri);
    // Index 10 is a valid row whose member is absent, which reads as null.
    EXPECT_EQ(GetBichoComando(10), nullptr);
    // Row 11 has a token and a registered CHUSMA, yet it yields no entity here, just like the
    // out-of-range 12 and -1.
    for (int32_t i : {0, 11, 12, -1}) EXPECT_EQ(GetBichoComando(i), nullptr) << i;

    EXPECT_EQ(GetIndiceComando(&ratero), 8);
    EXPECT_EQ(GetIndiceComando(&chusma), 11);
    EXPECT_EQ(GetIndiceComando(&ajeno), 0);
    EXPECT_EQ(GetIndiceComando(nullptr), 0);
    EXPECT_FALSE(IsComando(&chusma));
    EXPECT_TRUE(IsComando(&vaziri));
    EXPECT_FALSE(IsComando(nullptr));
    EXPECT_TRUE(IsComandoNormal(&ratero));
    EXPECT_FALSE(IsComandoNormal(&ravevur));
    EXPECT_FALSE(IsComandoNormal(&chusma));

    // Clearing empties both directions, from index to entity and from entity to index.
    ClearRegistroAliados();
    EXPECT_EQ(GetBichoComando(1), nullptr);
    EXPECT_EQ(GetIndiceComando(&comando), 0);
}

TEST_F(Escuadra, SeleccionableCercaDeUnComandoNormalODeUnFlag) {
    comando.pos[0] = 0;
    for (Bicho* b : {&ratero, &ravevur, &vaziri, &espia}) b->pos[0] = 5000; // far away
    EXPECT_FALSE(IsAliadoSeleccionable(&comando));

    // At 100 units the squared distance is 10000, well inside 50000, so the refusal comes from who
    // they are and not from how far they stand.
    ravevur.pos[0] = 100, vaziri.pos[0] = 100;
    EXPECT_FALSE(IsAliadoSeleccionable(&comando)); // special characters do not count
    EXPECT_TRUE(IsComandoCercaPos(&comando, 50000, nullptr));
    vaziri.pos[0] = 5000;
    EXPECT_FALSE(IsComandoCercaPos(&comando, 50000, &ravevur)); // the excluded one does not count

    // Distances are compared squared and the limit is inclusive: 200 * 200 + 100 * 100 = 50000.
    ratero.pos[0] = 200, ratero.pos[1] = 100; // 50000 exactly
    EXPECT_TRUE(IsAliadoSeleccionable(&comando));
    ratero.escenario = 1;
    EXPECT_FALSE(IsAliadoSeleccionable(&comando));
    // RAVEVUR is still 100 away in the same scenario, inside this radius, so IsComandoCerca passes
    // over special characters where IsComandoCercaPos counted him.
    EXPECT_FALSE(IsComandoCerca(&comando, 1e6f));
    EXPECT_FALSE(IsComandoCerca(nullptr, 1e9f));

    comando.flagsA = 0x80;
    EXPECT_TRUE(IsAliadoSeleccionable(&comando));
    comando.flagsA = 0;

    EstadoPartida& partida = GetEstadoPartida();
    // The game state is shared between tests, so it is copied whole here and written back at the
    // end.
    const EstadoPartida guardado = partida;
    partida.controlables = true;
    EXPECT_TRUE(IsAliadoSeleccionable(&comando));
    partida.controlables = false;
    partida.versus = true;
    EXPECT_TRUE(IsAliadoSeleccionable(&comando));
    // The side check outranks the other grants: versus is still on and flag 0x80 is set, yet side
    // 0 against local side 1 is refused.
    partida.controlPorPersonaje = true, partida.bandoLocal = 1;
    comando.bando = 0;
    comando.flagsA = 0x80;
    EXPECT_FALSE(IsAliadoSeleccionable(&comando)); // another side's character
    partida = guardado;
}

TEST(PlantillaOrden, ValidaSoloTrasSetYCopiaSuFila) {
    PlantillaOrden p;
    EXPECT_FALSE(p.IsValida());
    // A parameter alone does not make the template valid; a kind has to be set as well.
    p.SetParametro(40);
    EXPECT_FALSE(p.IsValida());

    struct Caso {
        int32_t tipo, modo, cantidad;
    };
    const Caso filas[] = {{0, 2, -1},  {1, 0, 34},   {4, 3, -1}, {5, 0, 100},
                          {10, 3, -1}, {19, 0, 200}, {20, 0, 0}, {24, 0, 5}};
    for (const Caso& c : filas) {
        PlantillaOrden q;
        q.Set(c.tipo);
        DatosOrden d;
        q.Get(d);
        EXPECT_TRUE(q.IsValida());
        EXPECT_EQ(d.tipo, c.tipo);
        EXPECT_EQ(d.argumento, 0);
        EXPECT_EQ(d.modoDano, c.modo) << c.tipo;
        EXPECT_EQ(d.cantidad, c.cantidad) << c.tipo;
    }

    PlantillaOrden arg;
    // SetParametro comes after SetConArg and replaces the amount taken from the row, while kind
    // and argument stay.
    arg.SetConArg(8, 1234);
    arg.SetParametro(17);
    DatosOrden d;
    EXPECT_EQ(&arg.Get(d), &d);
    EXPECT_TRUE(arg.IsValida());
    EXPECT_EQ(d.tipo, 8);
    EXPECT_EQ(d.argumento, 1234);
    EXPECT_EQ(d.cantidad, 17);

    PlantillaOrden fuera;
    // Kinds 25 and -1 lie outside the table, whose row 24 is accepted above; a refused kind leaves
    // the template invalid.
    fuera.Set(25);
    fuera.SetConArg(-1, 3);
    EXPECT_FALSE(fuera.IsValida());
}
