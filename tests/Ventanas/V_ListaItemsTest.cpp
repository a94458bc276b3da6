// The list box: selection by click, double click (3) and right press (4), paging, the visibility
// rule, in-place editing, and rows of height 0.
#include "Ventanas/V_ListaItems.h"

#include "EntornoWidgets.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Ventanas/EditTexto.h"

#include <string>

namespace {

// Checks the list box with entries that remember their name and every y they were drawn at. The
// fixture makes a list of 20-pixel rows in a 100-pixel window at (100, 100), and lends its font to
// the entries through this global, since they have no link to the fixture. Tests fill the list,
// move the selection by calls or mouse events, then compare seleccionado and primeraVisible. Both
// are indices into the entries, not screen rows: a click on row r concerns entry primeraVisible +
// r.
GEFuente* g_fuenteItems = nullptr;

// An entry with a name; only the top 10 pixels of its row take clicks.
class ItemNombre : public V_ItemLista {
public:
    explicit ItemNombre(std::string n) : nombre(std::move(n)) { Init(); }
    const char* GetTexto() override { return nombre.c_str(); }
    int32_t GetMaxLongitud() override { return 12; }
    void SetTexto(const char* t) override { nombre = t; }
    GEFuente* GetFuente() override { return g_fuenteItems; }
    bool AciertaY(int32_t dy) override { return dy < 10; }
    void Draw(GEAreaDibujo&, int32_t, int32_t y, bool, bool) override { dibujadas.push_back(y); }
    std::string nombre;
    std::vector<int32_t> dibujadas;
};

class Lista : public ArbolWidgets {
protected:
    void SetUp() override {
        ArbolWidgets::SetUp();
        g_fuenteItems = fuente.get();
        lista = Anade(new V_ListaItems);
        ASSERT_EQ(lista->Init(20, nullptr), 0);
        lista->SetRect({100, 100, 200, 100});
    }
    void TearDown() override { g_fuenteItems = nullptr; }
    void Llena(int n) {
        // Entries are allocated with new because the list takes over those it accepts; a refused
        // one stays with the caller.
        for (int i = 0; i < n; ++i) lista->AddItem(new ItemNombre("item" + std::to_string(i)));
    }
    ItemNombre* Item(int i) { return static_cast<ItemNombre*>(lista->GetItem(i)); }
    std::unique_ptr<GEFuente> fuente = FuentePrueba();
    V_ListaItems* lista = nullptr;
};

TEST_F(Lista, ElPrimerItemQuedaSeleccionadoYVisible) {
    EXPECT_EQ(lista->filasVisibles, 5);
    Llena(1);
    EXPECT_EQ(lista->seleccionado, 0);
    EXPECT_EQ(lista->primeraVisible, 0);
}

TEST_F(Lista, ClicksSobreFilas) {
    Llena(8);
    // The view scrolls just far enough to show the selection: with five rows, entry 7 goes on the
    // last one and the first visible becomes 7 - 4 = 3.
    lista->SetSeleccion(7);
    EXPECT_EQ(lista->primeraVisible, 3);
    // The lower part of a row misses its entry; the upper part hits it.
    Raton(EVT_IZQ_ABAJO, 150, 100 + 20 + 15);
    EXPECT_EQ(lista->seleccionado, 7);
    // This is row 1, and 3 + 1 gives entry 4.
    Raton(EVT_IZQ_ABAJO, 150, 100 + 20 + 5);
    EXPECT_EQ(lista->seleccionado, 4);
    // Scrolled: a double click on the first row selects the entry shown there and reports 3.
    lista->SetSeleccion(5);
    // Writing the field directly bypasses the visibility rule: entries 5 to 7 take rows 0 to 2,
    // and rows 3 and 4 stay empty. The right press at y 190 falls on empty row 4 and still reports
    // 4.
    lista->primeraVisible = 5;
    Raton(EVT_IZQ_DOBLE, 150, 102);
    EXPECT_EQ(lista->seleccionado, 5);
    Raton(EVT_DCHO_ABAJO, 150, 190);
    EXPECT_EQ(Codigos(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(pantalla->recibidas[0].hija, lista);
    // Below the last entry nothing is selected.
    Raton(EVT_IZQ_ABAJO, 150, 100 + 3 * 20 + 2);
    EXPECT_EQ(lista->seleccionado, 5);
}

TEST_F(Lista, Paginas) {
    Llena(12);
    struct Paso {
        const char* nombre;
        void (*op)(V_ListaItems&);
        int32_t seleccionado, primera;
    };
    // The steps share one list, so each starts from the state the previous one left and their
    // order matters. With 12 entries and 5 rows the first visible index stops at 12 - 5 = 7, which
    // is why the second page lands on 7 and not 10. Going back gives 7 - 5 = 2, then 0. Moving the
    // selection from 4 to 5 scrolls the view by one, while moving from 11 to 10 leaves it at 7
    // because 10 is already in view.
    const Paso pasos[] = {
        {"next page", [](V_ListaItems& l) { l.PaginaSiguiente(); }, 5, 5},
        {"next page, last full page", [](V_ListaItems& l) { l.PaginaSiguiente(); }, 7, 7},
        {"previous page", [](V_ListaItems& l) { l.PaginaAnterior(); }, 2, 2},
        {"last page", [](V_ListaItems& l) { l.UltimaPagina(); }, 7, 7},
        {"previous page again", [](V_ListaItems& l) { l.PaginaAnterior(); }, 2, 2},
        {"previous page at the top", [](V_ListaItems& l) { l.PaginaAnterior(); }, 0, 0},
        {"last visible", [](V_ListaItems& l) { l.SeleccionUltimaVisible(); }, 4, 0},
        {"next", [](V_ListaItems& l) { l.SeleccionSiguiente(); }, 5, 1},
        {"last", [](V_ListaItems& l) { l.SeleccionUltima(); }, 11, 7},
        {"previous", [](V_ListaItems& l) { l.SeleccionAnterior(); }, 10, 7},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        p.op(*lista);
        EXPECT_EQ(lista->seleccionado, p.seleccionado);
        EXPECT_EQ(lista->primeraVisible, p.primera);
    }
    // The steps end on entry 10. Deleting it leaves 11 entries, so the last index is 10; deleting
    // that one too leaves 10, with index 9 selected.
    lista->DeleteSeleccionado();
    lista->SeleccionUltima();
    lista->DeleteSeleccionado();
    EXPECT_EQ(lista->GetNumItems(), 10);
    EXPECT_EQ(lista->seleccionado, 9) << "deleting the last entry selects the new last one";
    lista->Clear(false);
    EXPECT_EQ(lista->seleccionado, -1);
    EXPECT_EQ(lista->primeraVisible, 7) << "the first visible index is kept";
}

TEST_F(Lista, EdicionEnElSitio) {
    Llena(3);
    lista->SetSeleccion(1);
    // The first argument opens or closes the edit; the second, when opening, ends up in the
    // field's entradaDoble.
    lista->EditaSeleccionado(true, false);
    ASSERT_EQ(lista->editado, Item(1));
    ASSERT_NE(Item(1)->edicion, nullptr);
    EXPECT_STREQ(Item(1)->edicion->texto, "item1");
    EXPECT_FALSE(Item(1)->edicion->entradaDoble);
    // While editing the list and the selection hold still and the mouse is ignored.
    lista->SeleccionSiguiente();
    ItemNombre otro("otro");
    EXPECT_FALSE(lista->AddItem(&otro)) << "a refused entry stays the caller's";
    lista->Clear(false);
    Raton(EVT_IZQ_DOBLE, 150, 102);
    EXPECT_EQ(lista->seleccionado, 1);
    EXPECT_EQ(lista->GetNumItems(), 3);
    EXPECT_TRUE(pantalla->recibidas.empty());
    // Typing replaces the initial text; Enter stores it.
    for (char c : std::string("Nuevo")) EXPECT_EQ(lista->OnKeyEdicion(Caracter(c)), 0);
    // OnKeyEdicion returns 0 while typing goes on, 1 when Enter ends it, and 2 for Escape or when
    // no entry is being edited.
    EXPECT_EQ(lista->OnKeyEdicion(TeclaAbajo(13)), 1);
    // The return value 1 does not close the field: further down, keys are still taken after an
    // Enter. This call is what ends the edit and leaves edicion null.
    lista->EditaSeleccionado(false, false);
    EXPECT_EQ(Item(1)->nombre, "Nuevo");
    EXPECT_EQ(Item(1)->edicion, nullptr);
    EXPECT_EQ(lista->OnKeyEdicion(TeclaAbajo(13)), 2) << "no entry edited";

    // Enter with only blanks keeps the old name; Escape too.
    lista->EditaSeleccionado(true, true);
    EXPECT_TRUE(Item(1)->edicion->entradaDoble);
    lista->OnKeyEdicion(TeclaAbajo(8));
    EXPECT_EQ(lista->OnKeyEdicion(TeclaAbajo(13)), 1);
    EXPECT_EQ(Item(1)->nombre, "Nuevo");
    lista->OnKeyEdicion(Caracter('Z'));
    EXPECT_EQ(lista->OnKeyEdicion(TeclaAbajo(27)), 2);
    lista->EditaSeleccionado(false, true);
    EXPECT_EQ(Item(1)->nombre, "Nuevo");
}

TEST_F(Lista, DibujaLasFilasVisiblesYElCampo) {
    GESuperficieMemoria sup;
    ASSERT_EQ(sup.CreaOffscreen(640, 480, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    area.Init(&sup);
    Llena(7);
    lista->SetSeleccion(6);
    lista->Draw(area);
    EXPECT_TRUE(Item(1)->dibujadas.empty());
    // Selecting entry 6 of 7 makes entry 2 the first visible. The y passed to Draw is relative to
    // the list, not the screen: 0 for entry 2 and (6 - 2) * 20 = 80 for entry 6.
    EXPECT_EQ(Item(2)->dibujadas, std::vector<int32_t>{0});
    EXPECT_EQ(Item(6)->dibujadas, std::vector<int32_t>{80});
    lista->EditaSeleccionado(true, false);
    lista->Draw(area);
    // The field's position is read after a Draw and uses the same list-relative coordinates, so
    // its y matches the row's 80.
    EXPECT_EQ(Item(6)->edicion->x, 4);
    EXPECT_EQ(Item(6)->edicion->y, 80);
}

TEST_F(Lista, FilasDeAltoCero) {
    V_ListaItems* plana = Anade(new V_ListaItems);
    // A row height of 0 cannot be used to divide the window height or a click's y, so the list
    // reports no visible rows and mouse events find no entry.
    ASSERT_EQ(plana->Init(0, nullptr), 0);
    plana->SetRect({400, 100, 100, 100});
    EXPECT_EQ(plana->filasVisibles, 0);
    plana->AddItem(new ItemNombre("a"));
    plana->AddItem(new ItemNombre("b"));
    Raton(EVT_IZQ_ABAJO, 450, 150);
    Raton(EVT_IZQ_DOBLE, 450, 150);
    EXPECT_EQ(plana->seleccionado, 0);
    plana->SeleccionSiguiente();
    plana->PaginaSiguiente();
    plana->SeleccionUltimaVisible();
    // Only the bounds are checked: with no visible rows, paging may settle on either entry but
    // must not leave the valid indices 0 and 1.
    EXPECT_GE(plana->seleccionado, 0);
    EXPECT_LT(plana->seleccionado, 2);
    EXPECT_TRUE(pantalla->recibidas.empty());
}

} // namespace
