// The entity's contents operations: events and weight in step, merging equal items and who may
// take an item out of a container.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Records the events it gets and the weight it is told of.
class ComporPeso : public Compor {
public:
    void Mensaje(int32_t evento, intptr_t) override { eventos.push_back(evento); }
    // The behaviour is told of differences and not totals, so the running sum returns to 0 only if
    // each weight added is taken off again by the same amount.
    void AddPeso(int32_t g) override { peso += g; }
    void RemovePeso(int32_t g) override { peso -= g; }
    std::vector<int32_t> eventos;
    int32_t peso = 0;
};

class OperacionesContenido : public ::testing::Test {
protected:
    // Gives both holders empty contents and a recording behaviour. The contents come from new and
    // are deleted in TearDown.
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        for (Bicho* x : {&a, &b}) {
            x->contenido = new ContenidoBicho;
            x->contenido->Init(x);
            x->SetComportamiento(&compores.emplace_back());
        }
        RegistraBichos(mundo, {&a, &b});
    }
    // Undoes SetUp while all members are still alive. The behaviours belong to the deque and not
    // to the entities, so the pointers to them are cleared before any entity is destroyed.
    void TearDown() override {
        for (Bicho* x : {&a, &b}) {
            delete x->contenido;
            x->contenido = nullptr;
            x->compor = nullptr;
        }
        for (auto& o : objetos) o->compor = nullptr;
        // The world must let go of the entities before the fixture's members, which it points to,
        // are destroyed.
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }
    // Builds an item with its own data and recording behaviour and registers it in the world. It
    // belongs to the fixture, weighs 100 unless told otherwise, and is held by nobody until
    // AddContenido.
    Bicho* Objeto(uint32_t tipo, std::initializer_list<std::pair<int, int32_t>> palabras, int32_t peso = 100) {
        objetos.push_back(std::make_unique<Bicho>("OBJ"));
        Bicho* o = objetos.back().get();
        o->tipo = tipo, o->pesoGramos = peso;
        o->datosTipo = &datos.emplace_back();
        for (auto [i, v] : palabras) o->datosTipo->palabras[i] = v;
        o->SetComportamiento(&compores.emplace_back());
        RegistraBichos(mundo, {o});
        return o;
    }
    // The cast holds only for entities whose behaviour was set by this fixture: a, b and whatever
    // Objeto returns. Entities made inside a test have no such behaviour.
    static ComporPeso* C(Bicho* b) { return static_cast<ComporPeso*>(b->compor); }

    Mundo mundo;
    Mundo* anterior = nullptr;
    // A deque, as with the data below, because entities keep pointers to the elements while more
    // are being added.
    std::deque<ComporPeso> compores;
    std::deque<DatosEspecificos> datos;
    std::vector<std::unique_ptr<Bicho>> objetos;
    Bicho a{"A"}, b{"B"};
};

} // namespace

TEST_F(OperacionesContenido, TomarDarYSoltarLlevanPesoYEventos) {
    Bicho* o = Objeto(TPB_GRANADA, {{0, 1}}, 600);
    ASSERT_EQ(a.AddContenido(o), 0);
    EXPECT_EQ(C(&a)->peso, 600);
    EXPECT_TRUE(a.HasContenidoTipo(TPB_GRANADA));
    // The 600 grams must leave a and reach b in the same operation, and the item's container must
    // change with them. A return of 0 means done, 1 refused.
    ASSERT_EQ(a.TransfiereContenido(o, &b), 0);
    EXPECT_EQ(C(&a)->peso, 0);
    EXPECT_EQ(C(&b)->peso, 600);
    EXPECT_EQ(o->contenedor, &b);
    EXPECT_EQ(a.GetNumContenidos(), 0);
    EXPECT_EQ(b.CountContenidoTipo(TPB_GRANADA), 1);
    const float p[3] = {1, 2, 3};
    ASSERT_EQ(b.DropContenidoEn(o, p, nullptr, 0), 0);
    EXPECT_EQ(C(&b)->peso, 0);
    EXPECT_EQ(o->visible, 1);
    // The whole list is compared, so a missing, repeated or misplaced event fails. The item itself
    // gets these, over being taken, passed on and dropped; 42 is the last one, from the drop.
    EXPECT_EQ(C(o)->eventos, (std::vector<int32_t>{43, 44, 45, 42}));
    // Not held any more: nothing happens.
    EXPECT_EQ(b.RemoveContenido(o), 1);
    EXPECT_EQ(a.TransfiereContenido(o, &b), 1);
    // This entity was given no contents object. Adding must be refused and the question by type
    // must answer false, without either one following a null pointer.
    Bicho sinContenido{"C"};
    EXPECT_EQ(sinContenido.AddContenido(o), 1);
    EXPECT_FALSE(sinContenido.HasContenidoTipo(TPB_GRANADA));
}

TEST_F(OperacionesContenido, JuntaContenidoPorTipo) {
    struct Caso {
        uint32_t tipo;
        // Data word that holds the quantity for the type.
        int palabra;
    };
    const Caso casos[] = {{TPB_BOTIQUIN, 0}, {TPB_GRANADA, 0}, {TPB_MINA, 2}, {TPB_TABACO, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Bicho* pila = Objeto(c.tipo, {{c.palabra, 2}});
        Bicho* uno = Objeto(c.tipo, {{c.palabra, 1}});
        a.AddContenido(pila);
        // FindContenidoIgual only looks, so the quantity is still 2 after it. JuntaContenido then
        // does the merge, 2 + 1 = 3, and returns the item that was absorbed, or null when nothing
        // took it in.
        EXPECT_EQ(a.FindContenidoIgual(uno), pila);
        EXPECT_EQ(a.JuntaContenido(uno), uno);
        EXPECT_EQ(pila->datosTipo->palabras[c.palabra], 3);
        // Takes the stack out again so that each case, and the pistol after them, starts with an
        // empty holder.
        a.RemoveContenido(pila);
    }
    // A magazine goes into a held pistol of limited ammunition; the magazine is merged away.
    Bicho* pistola = Objeto(TPB_PISTOLA, {{0, 1}, {1, 4}});
    // Only the 8 rounds pass to the pistol: 4 + 8 = 12. The weapon kind in word 2 is the pistol's.
    Bicho* cargador = Objeto(TPB_CARGADOR, {{0, 8}, {1, 1}, {2, 1}});
    a.AddContenido(pistola);
    EXPECT_EQ(a.JuntaContenido(cargador), cargador);
    EXPECT_EQ(pistola->datosTipo->palabras[1], 12);
    // An unlimited weapon merges with nothing.
    Bicho* ilimitada = Objeto(TPB_PISTOLA, {{0, 1}, {1, 32000}});
    EXPECT_EQ(a.FindContenidoIgual(ilimitada), nullptr);
    EXPECT_EQ(a.JuntaContenido(ilimitada), nullptr);
}

TEST_F(OperacionesContenido, QuienPuedeCogerDeUnContenedor) {
    Bicho aleman{"ALEMAN"}, aliado{"ALIADO"};
    aleman.bando = BANDO_ALEMAN, aliado.bando = BANDO_ALIADO;
    Bicho* uniforme = Objeto(TPB_TRAJEGENERICO, {});
    Bicho* botiquin = Objeto(TPB_BOTIQUIN, {});
    a.bando = BANDO_ALEMAN;
    a.AddContenido(uniforme), a.AddContenido(botiquin);
    // With no taker named, the uniform may be taken even though its living German holder would
    // refuse an Allied one.
    EXPECT_TRUE(uniforme->PuedeCogerse(nullptr));
    EXPECT_FALSE(uniforme->PuedeCogerse(&aliado)); // a living soldier keeps his uniform
    // The same holder gives up the first-aid kit, so the refusal depends on the item being a
    // uniform.
    EXPECT_TRUE(botiquin->PuedeCogerse(&aliado));
    a.flagsEstado = 0x1; // out of action
    EXPECT_TRUE(uniforme->PuedeCogerse(&aliado));
    // With an Allied holder in action again, his own side may take the uniform and a German may
    // not, until the item's own flag allows it.
    a.bando = BANDO_ALIADO, a.flagsEstado = 0;
    EXPECT_TRUE(uniforme->PuedeCogerse(&aliado));
    EXPECT_FALSE(uniforme->PuedeCogerse(&aleman));
    uniforme->transferibleAAleman = 1;
    EXPECT_TRUE(uniforme->PuedeCogerse(&aleman));
    // The lock outranks the rest: the Allied taker is refused here although he was accepted a few
    // lines above with the same holder.
    uniforme->bloqueadoEnContenedor = 1;
    EXPECT_FALSE(uniforme->PuedeCogerse(&aliado));
    // The question is about taking out of a container, so an item held by nobody answers no.
    Bicho* suelto = Objeto(TPB_BOTIQUIN, {});
    EXPECT_FALSE(suelto->PuedeCogerse(&aliado));
}

TEST_F(OperacionesContenido, SoltarSinSitioLibreDejaEnElSitioDelPortador) {
    // No volume and no floor to search: the item lands where its holder stands.
    a.pos[0] = 12, a.pos[1] = 34, a.escenario = 1;
    struct Caso {
        bool oculto;
    } casos[] = {{false}, {true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oculto);
        Bicho* o = Objeto(TPB_GRANADA, {{0, 1}}, 600);
        ASSERT_EQ(a.AddContenido(o), 0);
        // Both forms do the same work on contents, weight and place. They differ in visibility
        // alone, and the wanted visibility must follow the current one.
        ASSERT_EQ(c.oculto ? a.DropContenidoOculto(o) : a.DropContenido(o), 0);
        EXPECT_EQ(a.GetNumContenidos(), 0);
        EXPECT_EQ(C(&a)->peso, 0);
        EXPECT_EQ(o->pos[0], 12);
        EXPECT_EQ(o->pos[1], 34);
        EXPECT_EQ(o->escenario, 1);
        EXPECT_EQ(o->visible, c.oculto ? 0 : 1);
        EXPECT_EQ(o->visibleDeseado, c.oculto ? 0 : 1);
        // Only the last event is checked, since taking the item has already left others in the
        // list.
        EXPECT_EQ(C(o)->eventos.back(), 42);
        // Dropped already: a second drop is refused.
        EXPECT_EQ(a.DropContenido(o), 1);
    }
    const float p[3] = {1, 2, 3};
    Bicho* o = Objeto(TPB_GRANADA, {{0, 1}}, 600);
    a.AddContenido(o);
    // With a place given, the item lands there and not at its holder: z is 3. The hidden form
    // keeps it out of sight here too.
    ASSERT_EQ(a.DropContenidoEnOculto(o, p, nullptr, 0), 0);
    EXPECT_EQ(o->pos[2], 3);
    EXPECT_EQ(o->visible, 0);
}

namespace {

// Holders a and b with backpack grids of the given sizes.
class ContenidoConCuadricula : public OperacionesContenido {
protected:
    // May be called more than once in a test, as Init sets the grids up anew with other sizes. The
    // holders should be empty by then, or contents and grid would disagree.
    void Cuadriculas(int32_t anchoA, int32_t altoA, int32_t anchoB, int32_t altoB) {
        ASSERT_EQ(ca.Init(&a, anchoA, altoA, 1), 0);
        ASSERT_EQ(cb.Init(&b, anchoB, altoB, 1), 0);
        a.cuadricula = &ca, b.cuadricula = &cb;
    }
    // The grids are members of the derived class and are destroyed before a and b, which belong to
    // the base. The pointers are cleared first so that nothing reaches a dead grid.
    void TearDown() override {
        a.cuadricula = b.cuadricula = nullptr;
        OperacionesContenido::TearDown();
    }
    static bool En(const CuadriculaMochila& c, const Bicho* o, int32_t x, int32_t y) {
        // An item without a place in the grid gives null, which counts as not being at the cell.
        const ColocacionMochila* p = c.FindItem(o);
        return p && p->x == x && p->y == y;
    }
    CuadriculaMochila ca, cb;
};

} // namespace

TEST_F(ContenidoConCuadricula, ElGridSigueATomarDarYSoltar) {
    Cuadriculas(3, 2, 2, 2);
    Bicho* libre = Objeto(TPB_GRANADA, {});
    Bicho* celda = Objeto(TPB_GRANADA, {});
    Bicho* xy = Objeto(TPB_GRANADA, {});
    Bicho* fuera = Objeto(TPB_GRANADA, {});
    // With this flag the item joins the contents but takes no cell, so FindItem on the grid must
    // not find it.
    fuera->flagsControl = 0x4;
    ASSERT_EQ(a.AddContenido(libre), 0);
    // Cells are numbered along the rows: in a grid 3 wide, cell 4 is column 4 % 3 = 1, row 4 / 3 =
    // 1.
    ASSERT_EQ(a.AddContenido(celda, 4), 0);
    ASSERT_EQ(a.AddContenido(xy, 4, 2, 0), 0); // x given: the cell is ignored
    ASSERT_EQ(a.AddContenido(fuera), 0);
    EXPECT_TRUE(En(ca, libre, 0, 0));
    EXPECT_TRUE(En(ca, celda, 1, 1));
    EXPECT_TRUE(En(ca, xy, 2, 0));
    EXPECT_EQ(ca.FindItem(fuera), nullptr);
    EXPECT_TRUE(a.HasContenidoTipo(TPB_GRANADA));
    EXPECT_EQ(ca.GetColocacionEn(1, 1)->objeto, celda);
    EXPECT_EQ(ca.GetColocacionEn(0, 2), nullptr); // past the last row

    // Moving keeps the grid's cells apart.
    EXPECT_EQ(a.MueveEnCuadricula(celda, 2, 0, 0), 1);
    EXPECT_EQ(a.MueveEnCuadricula(celda, 3, 0, 0), 1);
    EXPECT_EQ(a.MueveEnCuadricula(celda, 1, 0, 0), 0);
    EXPECT_TRUE(En(ca, celda, 1, 0));
    // Cell 0, 1 is free, so the refusal is due to the item having no place in the grid to move
    // from.
    EXPECT_EQ(a.MueveEnCuadricula(fuera, 0, 1, 0), 1);

    // The transfer frees the giver's cell and takes the requested one in the receiver's grid; both
    // grids have to change along with the contents.
    ASSERT_EQ(a.TransfiereContenido(xy, &b, 1, 1, 0), 0);
    EXPECT_EQ(ca.FindItem(xy), nullptr);
    EXPECT_TRUE(En(cb, xy, 1, 1));
    ASSERT_EQ(a.TransfiereContenido(libre, &b), 0); // no place given: the first free one
    EXPECT_TRUE(En(cb, libre, 0, 0));
    ASSERT_EQ(a.RemoveContenido(celda), 0);
    EXPECT_EQ(ca.FindItem(celda), nullptr);
    const float p[3] = {1, 2, 3};
    ASSERT_EQ(b.DropContenidoEn(xy, p, nullptr, 0), 0);
    EXPECT_EQ(cb.FindItem(xy), nullptr);
    // Of the two items b received, only the one at 0, 0 is left.
    EXPECT_EQ(cb.GetNumColocaciones(), 1);
}

TEST_F(ContenidoConCuadricula, TransfiereSoloLoQueCabe) {
    struct Caso {
        const char* nombre;
        int32_t anchoB, altoB; // receiver's grid
        int32_t ocupadasB;     // cells of the receiver's taken beforehand
        int32_t pasan;         // of the giver's three items
    };
    // With a 2 by 2 grid and 3 cells taken, 4 - 3 = 1 item passes and 2 stay behind. The 1 by 1
    // grid is already full, so all three stay.
    const Caso casos[] = {
        {"sitio para todos", 2, 2, 0, 3},
        {"sitio para uno", 2, 2, 3, 1},
        {"lleno", 1, 1, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Cuadriculas(3, 1, c.anchoB, c.altoB);
        // Mines fill the receiver so that counting grenades afterwards gives only the items that
        // were passed on.
        for (int32_t i = 0; i < c.ocupadasB; i++) ASSERT_EQ(b.AddContenido(Objeto(TPB_MINA, {})), 0);
        Bicho* dados[3];
        // The reference to the array's element lets the item be stored and added at once. Three
        // grenades fill the giver's 3 by 1 grid exactly.
        for (Bicho*& o : dados) ASSERT_EQ(a.AddContenido(o = Objeto(TPB_GRANADA, {})), 0);
        a.TransfiereContenidos(&b);
        EXPECT_EQ(b.CountContenidoTipo(TPB_GRANADA), c.pasan);
        EXPECT_EQ(a.CountContenidoTipo(TPB_GRANADA), 3 - c.pasan);
        // In order: the first items go first.
        for (int32_t i = 0; i < 3; i++) EXPECT_EQ(dados[i]->contenedor, i < c.pasan ? &b : &a) << i;
        // Refused in each case, for one of two reasons: the receiver is full, or the giver has no
        // grenade left and the search returns null.
        EXPECT_FALSE(a.TransfiereSiCabe(a.FindContenidoTipo(TPB_GRANADA), &b));
        // The grenades are spread over both holders, so each is taken from whichever has it. Along
        // with the mines, this empties both grids before the next case sizes them anew.
        for (Bicho* o : dados) {
            if (o->contenedor) o->contenedor->RemoveContenido(o);
        }
        while (Bicho* m = b.FindContenidoTipo(TPB_MINA)) b.RemoveContenido(m);
    }
}

TEST_F(ContenidoConCuadricula, CanCogerPorSitioOPorFusion) {
    Bicho* doc = Objeto(TPB_DOCS_ZEZIDIV, {{0, 1}});
    // Contents alone are not enough to accept an item this way: without a grid the answer is 0,
    // although a holds nothing yet.
    EXPECT_EQ(a.CanCoger(doc), 0); // no grid
    Cuadriculas(1, 1, 1, 1);
    EXPECT_EQ(a.CanCoger(doc), 1);
    ASSERT_EQ(a.AddContenido(Objeto(TPB_GRANADA, {})), 0);
    EXPECT_EQ(a.CanCoger(doc), 0); // full, nothing to merge with
    ASSERT_EQ(a.RemoveContenido(a.FindContenidoTipo(TPB_GRANADA)), 0);
    // The single cell is taken again, this time by an item of the document's own type with another
    // value in word 0. Merging needs no free cell, so the answer changes to 1.
    ASSERT_EQ(a.AddContenido(Objeto(TPB_DOCS_ZEZIDIV, {{0, 2}})), 0);
    EXPECT_EQ(a.CanCoger(doc), 1); // full, but the held part takes it in
}
