// Items made during play from the builder's item macros, and stack splitting.
#include "ConstructorDatos/EscritorMacros.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "comun/MacrosObjetosPrueba.h"
#include "utils/GestorFicheros.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the functions that make items from macros during play and those that split one unit off a
// stack. The makers fill an item's type data words and register it in the world, and the splitters
// make a second item and move part of the first one's count into it. Most tests therefore set a
// word through W, call a splitter and compare the words of both items. A refused creation or split
// returns null, and the tests also check that the world or the stack is left as it was.
class Creacion : public PruebaMacrosObjetos {
protected:
    // Registration is queued, so the count is only right once the queues have been applied.
    int32_t Registrados() {
        mundo.AplicaColas();
        return mundo.bichos.miembros.GetNumElementos();
    }
    // Returns a reference, so a test can set a word as well as read it.
    static int32_t& W(Bicho* b, int i) { return b->datosTipo->palabras[i]; }
};

} // namespace

// A name is a prefix followed by a five-digit counter, which goes from 00000 to 00001 for the
// second item of the same kind.
TEST_F(Creacion, DosBotiquinesTienenElPrefijoYContadoresSeguidos) {
    Bicho* a = CreaBotiquin();
    Bicho* b = CreaBotiquin();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(a->GetNombreToken(), "13NIUQITOB1300000");
    EXPECT_STREQ(b->GetNombreToken(), "13NIUQITOB1300001");
    EXPECT_EQ(a->tipo, TPB_BOTIQUIN);
    EXPECT_EQ(GetCantidadObjeto(a), 1);
    EXPECT_EQ(a->visible, 1);
    EXPECT_EQ(Registrados(), 2);
    EXPECT_EQ(a->listasMundo, 193);
}

// Both kinds use one prefix and one counter, so the smoke bomb made second gets 00001. The
// argument sets whether the item starts visible.
TEST_F(Creacion, HumoYGasCompartenContador) {
    Bicho* gas = CreaBombaGas(false);
    Bicho* humo = CreaBombaHumo(true);
    ASSERT_NE(gas, nullptr);
    ASSERT_NE(humo, nullptr);
    EXPECT_STREQ(gas->GetNombreToken(), "13SAGABMOB1300000");
    EXPECT_STREQ(humo->GetNombreToken(), "13SAGABMOB1300001");
    EXPECT_EQ(gas->visible, 0);
    EXPECT_EQ(humo->visible, 1);
}

// A missing or broken macro leaves nothing made and nothing registered.
TEST_F(Creacion, UnTextoQueNoSeLeeNoRegistraNada) {
    // The entity and its position list are never closed, so the text fails to parse.
    ASSERT_TRUE(EscribeFichero(dir / "DATA/MACROS/ROTO.MAC", "* PARAM Token\n---\n[ .TOKEN $Token .POS [ "));
    ASSERT_TRUE(
        EscribeFichero(dir / "DATA/MACROS/SINPOS.MAC", "* PARAM Token\n* PARAM PosMundo\n---\n[ .TOKEN $Token ]"));
    EXPECT_EQ(CreaObjetoNombre("NOEXISTE"), nullptr);
    EXPECT_EQ(CreaObjetoNombre("ROTO"), nullptr);
    EXPECT_EQ(CreaObjetoNombre("SINPOS"), nullptr); // loads no entity: no position
    EXPECT_EQ(CreaObjetoNombre(nullptr), nullptr);
    // These three arguments have no matching item: the result is null, with nothing registered.
    EXPECT_EQ(CreaTrapo(0, false), nullptr);
    EXPECT_EQ(CreaTraje(38), nullptr);
    EXPECT_EQ(CreaArmaNombre(6, false), nullptr);
    EXPECT_EQ(Registrados(), 0);
    // A valid rag still registers, which shows that the zero above comes from the refusals and
    // that they did no lasting harm.
    EXPECT_NE(CreaTrapo(5, true), nullptr);
    EXPECT_EQ(Registrados(), 1);
}

TEST_F(Creacion, ArmasYCargadoresRecibenSusPalabras) {
    Bicho* arma = CreaArmaNombre(1, true);
    ASSERT_NE(arma, nullptr);
    EXPECT_STREQ(arma->GetNombreToken(), "13AMRA1300000");
    EXPECT_EQ(arma->tipo, TPB_PISTOLA);
    EXPECT_EQ(W(arma, 0), 1);
    EXPECT_EQ(W(arma, 1), 0);
    EXPECT_EQ(W(arma, 2), 1); // the second model
    Bicho* c = CreaCargador(1, 3, 0, true);
    ASSERT_NE(c, nullptr);
    // Magazines get one fixed token instead of a numbered name.
    EXPECT_STREQ(c->GetNombreToken(), kTokenFijoObjeto);
    // The 3 rounds asked for go to word 0 and the weapon kind to word 2.
    EXPECT_EQ(W(c, 0), 3);
    EXPECT_EQ(W(c, 1), 1);
    EXPECT_EQ(W(c, 2), 1);
}

// The magazine takes the smaller of the rifle's rounds and its own capacity of 10: all 5 of 5,
// then 10 of 25, leaving 15. A rifle with 0 or 32000 rounds gives no magazine.
TEST_F(Creacion, CargadorDeUnRifleDeCincoSeLlevaLasCinco) {
    Bicho* rifle = CreaArmaNombre(3, false);
    ASSERT_NE(rifle, nullptr);
    W(rifle, 1) = 5;
    Bicho* c = CreaCargadorArma(rifle);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tipo, TPB_CARGADOR);
    EXPECT_EQ(W(c, 2), 3);
    EXPECT_EQ(W(c, 0), 5);
    EXPECT_EQ(W(rifle, 1), 0);
    // With more rounds than a magazine holds, the rifle keeps the rest.
    W(rifle, 1) = 25;
    c = CreaCargadorArma(rifle);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(W(c, 0), 10);
    EXPECT_EQ(W(rifle, 1), 15);
    W(rifle, 1) = 0;
    EXPECT_EQ(CreaCargadorArma(rifle), nullptr);
    W(rifle, 1) = 32000;
    EXPECT_EQ(CreaCargadorArma(rifle), nullptr);
}

// Word 0 counts the loose cigarettes and word 1 the packets. With 15, no more than a packet's 20,
// the stack keeps them all and the new packet gets 0; only the packet count drops, from 3 to 2.
TEST_F(Creacion, SeparaTabacoDeTresPaquetesDeQuince) {
    Bicho* pila = CreaTabaco();
    ASSERT_NE(pila, nullptr);
    EXPECT_EQ(W(pila, 0), 20);
    W(pila, 0) = 15, W(pila, 1) = 3;
    Bicho* nuevo = SeparaTabaco(pila);
    ASSERT_NE(nuevo, nullptr);
    EXPECT_EQ(W(nuevo, 0), 0);
    EXPECT_EQ(W(pila, 0), 15);
    EXPECT_EQ(W(pila, 1), 2);
    // Thirty cigarettes: the new packet keeps its twenty.
    W(pila, 0) = 30;
    nuevo = SeparaTabaco(pila);
    ASSERT_NE(nuevo, nullptr);
    EXPECT_EQ(W(nuevo, 0), 20);
    // 30 - 20 = 10 stay behind in the last packet, and a stack of one packet cannot be split
    // again.
    EXPECT_EQ(W(pila, 0), 10);
    EXPECT_EQ(W(pila, 1), 1);
    EXPECT_EQ(SeparaTabaco(pila), nullptr);
}

TEST_F(Creacion, SepararUnaUnidad) {
    struct Caso {
        Bicho* (*crea)();
        Bicho* (*separa)(Bicho*);
        // Index of the word that holds the stack's count: 2 for mines, 0 for the other kinds here.
        int palabra;
    };
    const Caso casos[] = {
        {CreaBotiquin, SeparaBotiquin, 0},
        {[] { return CreaGranada(true); }, SeparaGranada, 0},
        {[] { return CreaMolotov(true); }, SeparaMolotov, 0},
        {[] { return CreaArmaNombre(4, false); }, SeparaArma, 0},
        {[] { return CreaMina(1, 2, 3, nullptr, false); }, SeparaMina, 2},
    };
    for (const Caso& c : casos) {
        Bicho* pila = c.crea();
        ASSERT_NE(pila, nullptr);
        SCOPED_TRACE(pila->GetNombreToken());
        // A count of 1 must be refused without changing it, while 2 gives one new item of the same
        // type and leaves 1.
        W(pila, c.palabra) = 1;
        EXPECT_EQ(c.separa(pila), nullptr);
        EXPECT_EQ(W(pila, c.palabra), 1);
        W(pila, c.palabra) = 2;
        Bicho* uno = c.separa(pila);
        ASSERT_NE(uno, nullptr);
        EXPECT_EQ(uno->tipo, pila->tipo);
        EXPECT_EQ(W(pila, c.palabra), 1);
    }
}

TEST_F(Creacion, SeparaCargadorConUnCargadorJustoNoSepara) {
    Bicho* pila = CreaCargador(1, 0, 0, false);
    ASSERT_NE(pila, nullptr);
    // Asking for 0 rounds gives a full magazine, 8 for this weapon kind.
    EXPECT_EQ(W(pila, 0), 8);
    EXPECT_EQ(SeparaCargador(pila), nullptr);
    EXPECT_EQ(W(pila, 0), 8);
    // The magazine made for nothing leaves the world.
    ASSERT_EQ(mundo.bichosABorrar.GetNumElementos(), 1);
    // The item queued for deletion must be the new magazine, not the stack being split.
    EXPECT_NE(mundo.bichosABorrar.GetPrimero(), pila);
    // More than one full magazine can be split: 8 rounds go to the new one and 20 - 8 = 12 stay.
    W(pila, 0) = 20;
    Bicho* uno = SeparaCargador(pila);
    ASSERT_NE(uno, nullptr);
    EXPECT_EQ(W(uno, 0), 8);
    EXPECT_EQ(W(pila, 0), 12);
}

TEST_F(Creacion, UnaMinaTomaElEscenarioYLaPosicion) {
    Bicho* m = CreaMina(10, 20, 0, nullptr, true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->tipo, TPB_MINACONTRACARRO);
    EXPECT_FLOAT_EQ(m->pos[1], 20);
    // Mines join other world lists than the first-aid kits above: 13 is 8 + 4 + 1, against 193,
    // which is 128 + 64 + 1.
    EXPECT_EQ(m->listasMundo, 13);
}
