// Contents and tow lists: searches in insertion order, hidden entries, weights, the world lists
// an entity leaves and gets back, transfers and refused additions.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

// Checks the lists of things an entity carries or tows against a real world. Each test makes items
// with Objeto, which puts them in world lists, hands them to a container and then looks at three
// places that must agree: the container's searches, the item's own link, visibility and list word,
// and the world's category lists. World list changes are queued, so AplicaColas has to run between
// an operation and a check with EnLista. Items, their type data and the world belong to the
// fixture, while the containers hold plain pointers to them.
class Contenidos : public ::testing::Test {
protected:
    // The code under test reaches the world through g_Mundo, so the fixture's own world stands in
    // for it and the previous pointer is kept for TearDown. The owner's position and scene are
    // values that differ from an item's defaults, so UpdatePosiciones has something visible to
    // copy.
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        dueno.pos[0] = 10, dueno.pos[1] = 20, dueno.escenario = 2;
        mochila.Init(&dueno);
    }
    // The order matters: the container lets go of its entries while the items still exist and
    // g_Mundo still points at this world. The members are destroyed only afterwards, with objetos
    // going before mochila and mundo.
    void TearDown() override {
        mochila.Destroy();
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }
    // An item of the type, registered and in the world lists of the mask.
    Bicho* Objeto(uint32_t tipo, int32_t peso = 0, uint16_t listas = LISTA_VISI | LISTA_EJEC | LISTA_CHOC) {
        auto b = std::make_unique<Bicho>("OBJ");
        b->tipo = tipo;
        b->pesoGramos = peso;
        // The item keeps a pointer to this element, so datos is a deque: its emplace_back leaves
        // earlier elements where they are, while a vector could move them and leave older items
        // dangling.
        b->datosTipo = &datos.emplace_back();
        RegistraBichos(mundo, {b.get()});
        mundo.AddBichoAListas(b.get(), listas);
        mundo.AplicaColas();
        objetos.push_back(std::move(b));
        return objetos.back().get();
    }
    bool EnLista(Bicho* b, uint32_t bit) { return mundo.GetListaCategoria(bit)->EstaPresente(b); }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho dueno{"DUENO"};
    ContenidoBicho mochila;
    std::vector<std::unique_ptr<Bicho>> objetos;
    std::deque<DatosEspecificos> datos;
};

} // namespace

// Add clears the item's list word and saves the old one in the entry. RemoveToMundo puts the saved
// word back, together with the visibility and the empty container link.
TEST_F(Contenidos, AddSacaDelMundoYRemoveToMundoDevuelveLasListasGuardadas) {
    Bicho* p = Objeto(TPB_PISTOLA);
    ASSERT_EQ(mochila.Add(p), 0);
    mundo.AplicaColas();
    EXPECT_EQ(p->listasMundo, 0);
    EXPECT_FALSE(EnLista(p, LISTA_VISI));
    EXPECT_EQ(p->contenedor, &dueno);
    EXPECT_EQ(p->visible, 0);
    // A list joined while held is not what comes back: the saved word is.
    ASSERT_EQ(mochila.RemoveToMundo(p), 0);
    mundo.AplicaColas();
    EXPECT_EQ(p->listasMundo, LISTA_VISI | LISTA_EJEC | LISTA_CHOC);
    EXPECT_TRUE(EnLista(p, LISTA_EJEC));
    EXPECT_EQ(p->contenedor, nullptr);
    EXPECT_EQ(p->visible, 1);
    EXPECT_EQ(mochila.GetNum(), 0);
}

// Hiding leaves the entry in the list but takes it out of searches, counts and GetNum. The weight
// still sums both items, 900 + 400 = 1300.
TEST_F(Contenidos, UnaEntradaOcultaEscapaDeLasBusquedasPeroPesa) {
    Bicho* p = Objeto(TPB_PISTOLA, 900);
    Bicho* g = Objeto(TPB_GRANADA, 400);
    mochila.Add(p), mochila.Add(g);
    mochila.SetOculto(p, true);
    EXPECT_TRUE(mochila.IsOculto(p));
    EXPECT_FALSE(mochila.HasTipo(TPB_PISTOLA));
    EXPECT_EQ(mochila.CountTipo(TPB_PISTOLA), 0);
    EXPECT_EQ(mochila.FindEntrada(p), nullptr);
    EXPECT_EQ(mochila.GetNum(), 1);
    EXPECT_EQ(mochila.GetPrimero(), g);
    EXPECT_EQ(mochila.GetPeso(), 1300u);
    // The comparison is strict: a total of 1300 is not below 1300, but it is below 1301.
    EXPECT_FALSE(mochila.TestPesoMenor(1300));
    EXPECT_TRUE(mochila.TestPesoMenor(1301));
    // Removing a hidden entry does nothing.
    mochila.Remove(p);
    EXPECT_EQ(mochila.GetPeso(), 1300u);
    mochila.SetOculto(p, false);
    EXPECT_TRUE(mochila.HasTipo(TPB_PISTOLA));
}

TEST_F(Contenidos, LaPrimeraPistolaAnadidaSeEncuentraPrimero) {
    Bicho* a = Objeto(TPB_PISTOLA);
    Bicho* b = Objeto(TPB_PISTOLA);
    mochila.Add(a), mochila.Add(b);
    EXPECT_EQ(mochila.FindTipo(TPB_PISTOLA), a);
    // The second argument is the item to continue after, so passing the last result steps through
    // the items of one type.
    EXPECT_EQ(mochila.FindTipo(TPB_PISTOLA, a), b);
    EXPECT_EQ(mochila.CountTipo(TPB_PISTOLA), 2);
    mochila.Remove(a);
    EXPECT_EQ(mochila.FindTipo(TPB_PISTOLA), b);
    EXPECT_EQ(a->contenedor, nullptr);
    EXPECT_EQ(a->listasMundo, 0); // removed to nowhere
}

// Word 1 of a weapon holds its rounds and word 2 of a magazine the weapon kind it fits. The items
// go in with the unlimited pistol first, so each result shows which ones a search passes over.
TEST_F(Contenidos, BusquedasDeArmasPorMunicion) {
    Bicho* ilimitada = Objeto(TPB_PISTOLA);
    ilimitada->datosTipo->palabras[1] = MUNICION_ILIMITADA;
    Bicho* vacia = Objeto(TPB_PISTOLA);
    Bicho* limitada = Objeto(TPB_PISTOLA);
    limitada->datosTipo->palabras[1] = 7;
    Bicho* franco = Objeto(TPB_RIFLE_FRANCO);
    franco->datosTipo->palabras[1] = 4;
    Bicho* cargador = Objeto(TPB_CARGADOR);
    cargador->datosTipo->palabras[2] = ARMA_RIFLE;
    for (Bicho* b : {ilimitada, vacia, limitada, franco, cargador}) mochila.Add(b);

    EXPECT_EQ(mochila.FindMunicion(ARMA_PISTOLA, nullptr, false), ilimitada);
    // With true the unlimited pistol is skipped, and so is the one with no rounds set, which
    // leaves the pistol with 7.
    EXPECT_EQ(mochila.FindMunicion(ARMA_PISTOLA, nullptr, true), limitada);
    // The sniper rifle is only reached by the limited and unlimited searches.
    EXPECT_EQ(mochila.FindMunicion(ARMA_FRANCOTIRADOR, nullptr, false), nullptr);
    EXPECT_EQ(mochila.FindArmaLimitada(ARMA_FRANCOTIRADOR), franco);
    // This search asks only that the weapon is not unlimited, so the pistol without rounds, added
    // before the one with 7, is returned.
    EXPECT_EQ(mochila.FindArmaLimitada(ARMA_PISTOLA), vacia);
    EXPECT_EQ(mochila.FindArmaIlimitada(ARMA_PISTOLA), ilimitada);
    EXPECT_EQ(mochila.FindArmaIlimitada(ARMA_PISTOLA, ilimitada), nullptr);
    EXPECT_EQ(mochila.FindCargador(ARMA_RIFLE), cargador);
    EXPECT_EQ(mochila.FindCargador(ARMA_PISTOLA), nullptr);
    EXPECT_EQ(mochila.FindMunicion(6, nullptr, false), nullptr);
}

// Word 0 of a suit is its number. Suit 4 is further divided by a class in word 1, which
// FindTrajeClase4 compares; rags keep the value they are searched by in word 1 as well.
TEST_F(Contenidos, TrajesYTrapos) {
    Bicho* t3 = Objeto(TPB_TRAJEGENERICO);
    t3->datosTipo->palabras[0] = 3;
    Bicho* t4 = Objeto(TPB_TRAJEGENERICO);
    t4->datosTipo->palabras[0] = 4, t4->datosTipo->palabras[1] = 2;
    Bicho* trapos = Objeto(TPB_TRAPOS);
    trapos->datosTipo->palabras[1] = 2;
    for (Bicho* b : {t3, t4, trapos}) mochila.Add(b);
    EXPECT_EQ(mochila.FindTraje(3), t3);
    EXPECT_TRUE(mochila.HasTraje(4));
    EXPECT_FALSE(mochila.HasTraje(5));
    EXPECT_EQ(mochila.FindTrajeClase4(2), t4);
    EXPECT_FALSE(mochila.HasTrajeClase4(1));
    EXPECT_EQ(mochila.FindTrapos(2), trapos);
    EXPECT_EQ(mochila.FindTrapos(1), nullptr);
}

TEST_F(Contenidos, PesoDeUnaListaVaciaYActivos) {
    // An empty list weighs 0, and 0 is not below 0, so even a limit of zero fails the strict test.
    EXPECT_FALSE(mochila.TestPesoMenor(0));
    EXPECT_TRUE(mochila.TestPesoMenor(1));
    EXPECT_EQ(mochila.GetPrimero(), nullptr);
    Bicho* a = Objeto(TPB_BOTIQUIN);
    Bicho* b = Objeto(TPB_BOTIQUIN);
    // An item with this state bit still counts in GetNum but not in GetNumActivos, hence 2 against
    // 1 below.
    b->flagsEstado = 0x20;
    mochila.Add(a), mochila.Add(b);
    EXPECT_EQ(mochila.GetNum(), 2);
    EXPECT_EQ(mochila.GetNumActivos(), 1);
}

TEST_F(Contenidos, TransferMueveSinMostrarNiVolverAlMundo) {
    Bicho otro{"OTRO"};
    ContenidoBicho destino;
    destino.Init(&otro);
    Bicho* p = Objeto(TPB_PISTOLA);
    mochila.Add(p);
    mochila.SetOculto(p, true);
    EXPECT_EQ(mochila.Transfer(&destino, p), 1); // hidden: no visible entry
    mochila.SetOculto(p, false);
    ASSERT_EQ(mochila.Transfer(&destino, p), 0);
    mundo.AplicaColas();
    EXPECT_EQ(p->contenedor, &otro);
    EXPECT_EQ(p->visible, 0);
    EXPECT_EQ(p->listasMundo, 0);
    EXPECT_FALSE(mochila.HasTipo(TPB_PISTOLA));
    EXPECT_TRUE(destino.HasTipo(TPB_PISTOLA));
    // The saved lists travel with the entry.
    destino.RemoveToMundo(p);
    mundo.AplicaColas();
    EXPECT_TRUE(EnLista(p, LISTA_VISI));
}

TEST_F(Contenidos, DropColocaYMuestra) {
    Bicho* p = Objeto(TPB_GRANADA);
    mochila.Add(p);
    const float pos[3] = {5, 6, 7};
    // Drop does in one call what RemoveToMundo does, and also places the item at the given
    // position and scene.
    mochila.Drop(p, pos, nullptr, 3);
    mundo.AplicaColas();
    EXPECT_EQ(p->pos[0], 5);
    EXPECT_EQ(p->escenario, 3);
    EXPECT_EQ(p->visible, 1);
    EXPECT_TRUE(EnLista(p, LISTA_CHOC));
    EXPECT_EQ(mochila.GetNum(), 0);
}

// The owner stands at y 20 and new items at y 0, so the coordinate tells a moved item from one
// left alone. Clearing sigueContenedor is what keeps the second in place.
TEST_F(Contenidos, UpdatePosicionesSoloMueveLosQueSiguen) {
    Bicho* sigue = Objeto(TPB_GRANADA);
    Bicho* quieto = Objeto(TPB_GRANADA);
    quieto->sigueContenedor = 0;
    mochila.Add(sigue), mochila.Add(quieto);
    mochila.UpdatePosiciones();
    EXPECT_EQ(sigue->pos[1], 20);
    EXPECT_EQ(sigue->escenario, 2);
    EXPECT_EQ(quieto->pos[1], 0);
}

// Adding while the list is walked would take the item out of the world and list it nowhere.
TEST_F(Contenidos, AddDuranteUnRecorridoSeRechazaSinTocarElObjeto) {
    Bicho* a = Objeto(TPB_GRANADA);
    Bicho* b = Objeto(TPB_GRANADA);
    mochila.Add(a);
    mundo.AplicaColas();
    {
        // The list counts as walked for as long as this iterator lives. The braces end its life,
        // so the same Add is accepted at the end of the test.
        IteradorLista<EntradaContenido*> it(mochila.GetLista());
        EXPECT_EQ(mochila.Add(b), 1);
    }
    mundo.AplicaColas();
    EXPECT_EQ(b->contenedor, nullptr);
    EXPECT_EQ(b->visible, 1);
    EXPECT_TRUE(EnLista(b, LISTA_VISI));
    EXPECT_EQ(mochila.Add(b), 0);
}

// Towing differs from carrying: the item stays visible and keeps its LISTA_EJEC membership, losing
// the other lists, and its link is remolcador instead of contenedor.
TEST_F(Contenidos, UnRemolcadoSigueDibujadoYEnLaLista0x40) {
    RemolqueBicho remolque;
    remolque.Init(&dueno);
    Bicho* carro = Objeto(TPB_BOTIQUIN);
    ASSERT_EQ(remolque.Add(carro), 0);
    mundo.AplicaColas();
    EXPECT_EQ(carro->visible, 1);
    EXPECT_EQ(carro->listasMundo, LISTA_EJEC);
    EXPECT_TRUE(EnLista(carro, LISTA_EJEC));
    EXPECT_FALSE(EnLista(carro, LISTA_VISI));
    EXPECT_EQ(carro->remolcador, &dueno);
    EXPECT_TRUE(remolque.Has(carro));
    EXPECT_TRUE(remolque.HasTipo(TPB_BOTIQUIN));
    EXPECT_EQ(remolque.CountTipo(TPB_BOTIQUIN), 1);
    EntradaRemolque clave;
    remolque.FindClave(carro, clave);
    // The entry holds the full word from before towing, not the reduced one the item has now; Drop
    // restores the lists from it.
    EXPECT_EQ(clave.listas, LISTA_VISI | LISTA_EJEC | LISTA_CHOC);
    remolque.UpdatePosiciones();
    EXPECT_EQ(carro->pos[0], 10);

    const float pos[3] = {1, 2, 3};
    // No angles are passed to Drop, so the item must keep the one it has; a nonzero value makes a
    // reset show.
    carro->angulo = 0x4000;
    remolque.Drop(carro, pos, nullptr, 0);
    mundo.AplicaColas();
    EXPECT_EQ(carro->remolcador, nullptr);
    EXPECT_EQ(carro->angulo, 0x4000u);
    EXPECT_EQ(carro->pos[2], 3);
    EXPECT_TRUE(EnLista(carro, LISTA_VISI));
    EXPECT_FALSE(remolque.Has(carro));
}
