// The developer dialogs' window layer: their life through the list, the filter, the control helpers
// and the test lines, with and without the developer window.
#include "Desarrollo/InformeDesarrollo.h"
#include "Desarrollo/ListaDialogos.h"
#include "Desarrollo/ObjetoWin.h"
#include "Desarrollo/PruebasDesarrollo.h"
#include "Plataforma/Mensajes.h"
#include "Plataforma/VentanaDesarrollo.h"

#include "comun/Proceso.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The two radio ids are neighbours, since CheckRadio is given them as the first and last of a
// group. The CONTROL lines further down write 100 and 101 as plain numbers, so a change here must
// be made there too.
constexpr int32_t kBoton = 100, kCasilla = 101, kLista = 102, kRadio1 = 103, kRadio2 = 104, kTexto = 105,
                  kMultiple = 106, kCombo = 107;

// Counts destructor runs. It lives outside the dialogs because a deleted one can no longer be
// asked.
int g_borrados = 0;

// What the dialogs of one test were told, shared by all that are opened on it: a count here does
// not say which dialog it came from.
struct Registro {
    std::vector<std::pair<int32_t, int32_t>> comandos; // (code, id)
    int aplicados = 0, destruidos = 0;
};

// A dialog whose answers are fixed when it is built and whose hooks only note that they ran, so a
// test can drive it by messages and then read the Registro.
class DialogoPrueba : public DialogoWin {
public:
    DialogoPrueba(Registro& r, bool valido = true, bool cancela = true) : r_(r), valido_(valido), cancela_(cancela) {}
    ~DialogoPrueba() override { g_borrados++; }
    // The id travels in the low word of wParam, while the notification code comes apart in codigo.
    // OK and Cancel are not noted here: they go to Validate, Apply and OnCancel instead.
    int64_t OnCommand(int32_t codigo, uint64_t wParam, int64_t) override {
        r_.comandos.push_back({codigo, PalabraBaja(wParam)});
        return 1;
    }
    // False keeps the dialog open on OK, and Apply is then not run.
    bool Validate() override { return valido_; }
    void Apply() override { r_.aplicados++; }
    // False refuses the Cancel, and the dialog stays open.
    bool OnCancel() override { return cancela_; }
    void OnDestroy() override { r_.destruidos++; }

private:
    Registro& r_;
    bool valido_, cancela_;
};

// Gives each test a running platform, two registered templates and an empty list. The dialogs
// reach that list through g_ListaDialogos, which is why no test hands it to them.
class ListaDialogosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PlataformaInicia(), 0);
        PlantillaDialogo p;
        p.nombre = "PRUEBA";
        p.titulo = "Prueba";
        p.w = 200;
        p.h = 160;
        // Each control is id, kind, text, then x, y, width and height inside the dialog. The mouse
        // test works out the centre of kBoton from the first row, 10 + 60 / 2 and 30 + 20 / 2, and
        // must follow any change to it.
        p.controles = {{kBoton, TipoControl::Boton, "Uno", 10, 30, 60, 20},
                       {kCasilla, TipoControl::Casilla, "Casilla", 10, 55, 100, 20},
                       {kLista, TipoControl::Lista, "", 10, 80, 100, 60},
                       {kRadio1, TipoControl::Radio, "A", 120, 30, 40, 20},
                       {kRadio2, TipoControl::Radio, "B", 120, 55, 40, 20},
                       {kTexto, TipoControl::Texto, "Etiqueta", 120, 80, 60, 20},
                       {kMultiple, TipoControl::ListaMultiple, "", 120, 100, 60, 40},
                       {kCombo, TipoControl::Combo, "", 120, 140, 60, 20}};
        RegistraPlantillaDialogo(p);
        // The same dialog made larger than the desk, for the centring test.
        PlantillaDialogo grande = p;
        grande.nombre = "GRANDE";
        grande.w = 5000;
        grande.h = 4000;
        RegistraPlantillaDialogo(grande);
        // Must be set before the first Create, or the dialog would have no list of this test to
        // join.
        g_ListaDialogos = &lista_;
        g_borrados = 0;
    }
    void TearDown() override {
        // The dialogs go first, while the list pointer and the platform they use are still in
        // place.
        lista_.DestroyAll();
        g_ListaDialogos = nullptr;
        PlataformaTermina();
    }
    // Opens a dialog that the test must not delete: the list owns it and deletes it in Update or
    // DestroyAll. "prueba" finds the template registered as "PRUEBA", so template names ignore
    // case.
    DialogoPrueba* Abre(const char* nombre, bool valido = true, bool cancela = true) {
        auto* d = new DialogoPrueba(reg_, valido, cancela);
        EXPECT_EQ(d->Create("prueba", 0, 1), 0);
        d->SetNombre(nombre);
        return d;
    }
    ListaDialogos lista_;
    // Members are destroyed in reverse order, so reg_ goes before lista_. The dialogs hold a
    // reference to reg_, and they must already be gone by then, which TearDown sees to.
    Registro reg_;
};

TEST_F(ListaDialogosTest, CerrarBorraUnaVezAlFrameSiguiente) {
    // cierra is the expected outcome: OK closes if Validate agrees, Cancel if OnCancel does. The
    // other flag has no say.
    struct Caso {
        int32_t boton;
        bool valido, cancela, cierra;
    };
    const Caso casos[] = {{IDOK, true, true, true},
                          {IDOK, false, true, false},
                          {IDCANCEL, true, true, true},
                          {IDCANCEL, true, false, false}};
    for (const Caso& c : casos) {
        // Packs the case into one number for the failure text, different for each of the four
        // rows.
        SCOPED_TRACE(c.boton * 10 + c.valido * 2 + c.cancela);
        reg_ = {};
        g_borrados = 0;
        DialogoPrueba* d = Abre("D", c.valido, c.cancela);
        EXPECT_EQ(EnviaMensajeWin(d->hwnd, WM_COMMAND, HazWParam(c.boton, BN_CLICKED), 0), 1);
        EXPECT_EQ(reg_.aplicados, c.boton == IDOK && c.valido ? 1 : 0);
        // OnDestroy runs inside the message itself; only the deletion waits for the next Update.
        EXPECT_EQ(reg_.destruidos, c.cierra ? 1 : 0);
        EXPECT_TRUE(reg_.comandos.empty());
        // Until the next frame the closed dialog is still found and still filtered.
        EXPECT_EQ(lista_.FindPorNombre("d"), d);
        EXPECT_EQ(lista_.IsPorBorrar(d), c.cierra);
        EXPECT_EQ(d->IsVisible(), !c.cierra);
        lista_.Update();
        // From here d may dangle, so the checks that follow ask the list and the counter and no
        // longer touch the object.
        EXPECT_EQ(g_borrados, c.cierra ? 1 : 0);
        EXPECT_EQ(lista_.FindPorNombre("D") == nullptr, c.cierra);
        // A second Update must not delete again. DestroyAll then removes the dialogs that refused
        // to close, so both kinds end with exactly one deletion.
        lista_.Update();
        lista_.DestroyAll();
        EXPECT_EQ(g_borrados, 1);
        EXPECT_EQ(lista_.GetNumAbiertos(), 0u);
    }
}

TEST_F(ListaDialogosTest, NombresPlantillasYFiltro) {
    DialogoPrueba* a = Abre("MISMO");
    DialogoPrueba* b = Abre("mismo");
    // Names ignore case and may repeat; of two with the same name the one opened last is found.
    EXPECT_EQ(lista_.FindPorNombre("Mismo"), b);
    EXPECT_EQ(lista_.FindPorNombre("OTRO"), nullptr);
    EXPECT_EQ(ObjetoWin().nombre, std::string("DESCONOCIDO"));

    // An unknown template: no window, but listed and deleted at the end.
    auto* sin = new DialogoPrueba(reg_);
    // Create reports the failure with 1, yet the object already belongs to the list, so the caller
    // must not delete it.
    EXPECT_EQ(sin->Create("NO_HAY", 0, 1), 1);
    EXPECT_FALSE(sin->creado);
    EXPECT_EQ(sin->hwnd, 0u);
    EXPECT_EQ(lista_.GetNumAbiertos(), 3u);
    // The dialog without a window has handle 0, and a message for handle 0 must not be taken as
    // its own.
    EXPECT_FALSE(lista_.FiltraMensaje({0, WM_COMMAND, HazWParam(kBoton, 0), 0}));

    // Any number of dialogs is filtered: a message to the last of 30 reaches it.
    std::vector<DialogoPrueba*> muchos;
    for (int i = 0; i < 30; i++) muchos.push_back(Abre("M"));
    // True means the message was for a dialog and has been dealt with, so the caller should not
    // pass it on.
    EXPECT_TRUE(lista_.FiltraMensaje({muchos.back()->hwnd, WM_COMMAND, HazWParam(kBoton, BN_CLICKED), 0}));
    ASSERT_EQ(reg_.comandos.size(), 1u);
    EXPECT_EQ(reg_.comandos[0], std::make_pair(int32_t(BN_CLICKED), kBoton));
    // The game's window is not theirs.
    EXPECT_FALSE(lista_.FiltraMensaje({1, WM_KEYDOWN, 65, 0}));
    EXPECT_EQ(reg_.comandos.size(), 1u);

    // Before WM_INITDIALOG nothing is bound to a handle: 0, no hook.
    EXPECT_EQ(DialogoWin::DlgProcDialogo(0x7FFFFFFF, WM_COMMAND, HazWParam(kBoton, 0), 0), 0);
    EXPECT_EQ(EnviaMensajeWin(a->hwnd, WM_GETDLGCODE, 0, 0), 4);
    EXPECT_EQ(EnviaMensajeWin(a->hwnd, WM_KEYDOWN, 65, 0), 1);
    // A closed dialog's handle takes no more messages.
    a->Close(0);
    // The same message gave 4 while the dialog was open. The object can still be read here because
    // no Update has run since Close.
    EXPECT_EQ(EnviaMensajeWin(a->hwnd, WM_GETDLGCODE, 0, 0), 0);
}

TEST_F(ListaDialogosTest, SeCentraEnElEscritorio) {
    struct Caso {
        const char* plantilla;
        int x, y;
    };
    // The size to centre on when there is no developer window. With it PRUEBA lands at (800 - 200)
    // / 2 = 300 and (600 - 160) / 2 = 220.
    int w = 800, h = 600;
    auto* primero = new DialogoPrueba(reg_);
    ASSERT_EQ(primero->Create("PRUEBA", 0, 1), 0);
    // Asked only once a first dialog exists, so that the size is the one the dialogs below are
    // centred on.
    if (PlataformaIsDesarrolloAbierta()) PlataformaTamanoDesarrollo(w, h);
    // GRANDE would come out at a negative place, (800 - 5000) / 2 = -2100, and is held at 0 so
    // that its top left corner stays in view.
    for (const Caso& c : {Caso{"PRUEBA", (w - 200) / 2, (h - 160) / 2}, Caso{"GRANDE", 0, 0}}) {
        auto* d = new DialogoPrueba(reg_);
        ASSERT_EQ(d->Create(c.plantilla, 0, 1), 0);
        EXPECT_EQ(d->GetX(), c.x) << c.plantilla;
        EXPECT_EQ(d->GetY(), c.y) << c.plantilla;
    }
    EXPECT_TRUE(primero->DestroyWindow());
    // The window is already gone, so the second call has nothing to destroy and says so; the
    // object itself stays with the list until TearDown.
    EXPECT_FALSE(primero->DestroyWindow());
}

TEST_F(ListaDialogosTest, AyudantesDeLosControles) {
    DialogoPrueba* d = Abre("A");
    // Adding returns the new row's index. The list does not sort: "beta" stays ahead of "Alfa".
    EXPECT_EQ(d->ListAddString(kLista, "beta"), 0);
    EXPECT_EQ(d->ListAddString(kLista, "Alfa"), 1);
    EXPECT_EQ(d->ListInsertString(kLista, 0, "gamma"), 0);
    // Row 9 lies past the end of a list of three, so the insert is refused and the count stays at
    // 3.
    EXPECT_EQ(d->ListInsertString(kLista, 9, "x"), LB_ERR);
    EXPECT_EQ(d->ListGetCount(kLista), 3);
    EXPECT_EQ(d->GetFilas(kLista), (std::vector<std::string>{"gamma", "beta", "Alfa"}));
    struct Busqueda {
        int inicio;
        const char* texto;
        bool exacta;
        int esperado;
    };
    // The rows are 0 gamma, 1 beta, 2 Alfa. A search starts at the row after inicio and wraps
    // round: from 2, "b" goes on to row 0 and finds 1, and from 0, "g" comes full circle to row 0
    // itself. Case is ignored; the plain search takes a prefix, the exact one the whole text.
    for (const Busqueda& b :
         {Busqueda{-1, "AL", false, 2}, Busqueda{-1, "al", true, LB_ERR}, Busqueda{-1, "ALFA", true, 2},
          Busqueda{0, "g", false, 0}, Busqueda{2, "b", false, 1}, Busqueda{-1, "z", false, LB_ERR}}) {
        const int r =
            b.exacta ? d->ListFindStringExact(kLista, b.inicio, b.texto) : d->ListFindString(kLista, b.inicio, b.texto);
        EXPECT_EQ(r, b.esperado) << b.inicio << " " << b.texto;
    }
    EXPECT_EQ(d->ListSetCurSel(kLista, 1), 1);
    EXPECT_EQ(d->ListGetSel(kLista, 1), 1);
    // Deleting returns how many rows are left, not the index.
    EXPECT_EQ(d->ListDeleteString(kLista, 0), 2);
    EXPECT_EQ(d->ListGetCurSel(kLista), 0); // the selected row moved up
    EXPECT_EQ(d->ListSetItemData(kLista, 1, 77), 0);
    EXPECT_EQ(d->ListGetItemData(kLista, 1), 77);
    EXPECT_EQ(d->ListGetItemData(kLista, 5), LB_ERR);
    char corto[4];
    // The buffer takes three characters and the terminator, but the result is the full length of
    // "Alfa". It can exceed what was copied and must not be used as an index into the buffer.
    EXPECT_EQ(d->ListGetText(kLista, 1, corto, sizeof corto), 4);
    EXPECT_STREQ(corto, "Alf");
    EXPECT_EQ(d->ListGetText(kLista, 2, corto, sizeof corto), LB_ERR);
    // A row out of range is an error and also clears the selection, as the next check shows. The
    // later test of an empty selection rests on this.
    EXPECT_EQ(d->ListSetCurSel(kLista, 7), LB_ERR);
    EXPECT_EQ(d->ListGetCurSel(kLista), -1);

    // A refill keeps the first visible row.
    for (int i = 0; i < 10; i++) d->ListAddString(kLista, "fila");
    // Two rows were left and ten were added, so there are twelve and row 6 can stand at the top.
    ASSERT_EQ(d->SendItem(kLista, LB_SETTOPINDEX, 6, 0), 0);
    // Saves the list's place and stops its redrawing until EndRellenoLista is given the same
    // pointer. Between the two calls the list may be emptied and filled freely.
    int* estado = d->BeginRellenoLista(kLista);
    EXPECT_FALSE(d->GetControles()[size_t(d->GetItem(kLista))].redibuja);
    d->ListResetContent(kLista);
    // Twelve rows again, so that the saved top row 6 still exists.
    for (int i = 0; i < 12; i++) d->ListAddString(kLista, "otra");
    d->EndRellenoLista(kLista, estado);
    EXPECT_TRUE(d->GetControles()[size_t(d->GetItem(kLista))].redibuja);
    EXPECT_EQ(d->SendItem(kLista, LB_GETTOPINDEX, 0, 0), 6);

    // Nothing selected: the message box and the negative value.
    EXPECT_EQ(d->GetSeleccionLista(kLista), -1);
    EXPECT_EQ(d->GetTituloAviso(), "Imposible");
    EXPECT_EQ(d->GetAviso(), "No hay nada seleccionado en la lista");

    // Several selected rows, checks, radios, texts and combos.
    d->ListAddString(kMultiple, "a");
    d->ListAddString(kMultiple, "b");
    // Row -1 stands for every row: both are selected, then row 0 is taken out again.
    EXPECT_EQ(d->ListSetSel(kMultiple, -1, true), 0);
    EXPECT_EQ(d->ListSetSel(kMultiple, 0, false), 0);
    EXPECT_EQ(d->ListGetSel(kMultiple, 0), 0);
    EXPECT_EQ(d->ListGetSel(kMultiple, 1), 1);
    // kLista allows a single selection, so setting rows one by one is refused there.
    EXPECT_EQ(d->ListSetSel(kLista, 0, true), LB_ERR);
    d->CheckItem(kCasilla, BST_CHECKED);
    EXPECT_TRUE(d->IsChecked(kCasilla));
    // Checks the first id given and clears the others from the second id to the third.
    d->CheckRadio(kRadio2, kRadio1, kRadio2);
    EXPECT_FALSE(d->IsChecked(kRadio1));
    EXPECT_TRUE(d->IsChecked(kRadio2));
    char texto[5];
    d->SetItemText(kTexto, "Cambiado");
    // Unlike ListGetText, this returns the characters copied: 4 of the 8 in "Cambiado".
    EXPECT_EQ(d->GetItemText(kTexto, texto, sizeof texto), 4);
    EXPECT_STREQ(texto, "Camb");
    EXPECT_EQ(d->ComboAddString(kCombo, "uno"), 0);
    EXPECT_EQ(d->ComboAddString(kCombo, "dos"), 1);
    EXPECT_EQ(d->ComboFindStringExact(kCombo, -1, "DOS"), 1);
    EXPECT_EQ(d->ComboSetCurSel(kCombo, 1), 1);
    EXPECT_EQ(d->ComboGetCurSel(kCombo), 1);
    EXPECT_EQ(d->ComboGetLBText(kCombo, 0, texto, sizeof texto), 3);
    EXPECT_STREQ(texto, "uno");
    // No such control.
    EXPECT_EQ(d->GetItem(999), -1);
    EXPECT_EQ(d->ListAddString(999, "x"), LB_ERR);
}

TEST_F(ListaDialogosTest, LineasControlEInforme) {
    DialogoPrueba* d = Abre("LISTA");
    d->ListAddString(kLista, "primera fila");
    d->ListAddString(kLista, "segunda");
    Abre("OTRO");
    // valida and ejecuta are apart because a line is checked by its words alone when its file is
    // read, while the dialog it names is looked for only when it runs.
    struct Caso {
        std::vector<std::string> palabras;
        bool valida, ejecuta;
        const char* motivo;
    };
    const Caso casos[] = {
        {{"CONTROL", "lista", "101"}, true, true, ""},
        {{"CONTROL", "LISTA"}, false, false, "expected CONTROL NAME ID"},
        {{"CONTROL", "LISTA", "x1"}, false, false, "bad control id x1"},
        {{"CONTROL", std::string(40, 'N'), "1"}, false, false, "bad dialog name"},
        {{"CONTROL", "NADA", "101"}, true, false, "no open dialog NADA"},
        {{"CONTROL", "LISTA", "555"}, true, false, "dialog LISTA has no control 555"},
    };
    for (const Caso& c : casos) {
        std::string motivo;
        EXPECT_EQ(ListaDialogos::ValidaLineaControl(c.palabras, motivo), c.valida) << motivo;
        motivo.clear();
        // The malformed rows are run too: they must fail here with the same reason as in the
        // check, not reach a dialog.
        EXPECT_EQ(lista_.EjecutaLineaControl(c.palabras, motivo), c.ejecuta);
        // Compares only the start of the reason, so the empty text of the good row matches
        // anything.
        EXPECT_EQ(motivo.rfind(c.motivo, 0), 0u) << motivo;
    }
    // The click toggled the check box and reached the dialog as its command.
    EXPECT_TRUE(d->IsChecked(kCasilla));
    // Both dialogs write to the same reg_, so one entry also shows that no other row of the table
    // clicked anything.
    ASSERT_EQ(reg_.comandos.size(), 1u);
    EXPECT_EQ(reg_.comandos[0], std::make_pair(int32_t(BN_CLICKED), kCasilla));

    const DirTemporal dir;
    const std::string ruta = dir / "informe_dialogos.txt";
    {
        InformeDesarrollo informe;
        ASSERT_TRUE(informe.Abre(ruta));
        lista_.Informe(informe);
    }
    std::ifstream in(ruta);
    const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Dialogs come in the order they were opened, each followed by its list rows. The empty lists
    // and the other controls add nothing, so OTRO is its name alone.
    EXPECT_EQ(texto, "DIALOGO LISTA\nFILA LISTA primera fila\nFILA LISTA segunda\nDIALOGO OTRO\n");
    std::remove(ruta.c_str());
}

TEST_F(ListaDialogosTest, VentanaWinRegistraLaClaseMientrasViva) {
    struct Ventana : VentanaWin {
        bool crea = true, cierra = true;
        int destruidas = 0;
        bool OnCreate(int64_t) override { return crea; }
        bool OnClose() override { return cierra; }
        void OnDestroy() override { destruidas++; }
        // Claims id 7 only, so the two commands sent below take different paths.
        bool OnCommand(int32_t, uint64_t w, int64_t) override { return PalabraBaja(w) == 7; }
    };
    auto* a = new Ventana;
    auto* b = new Ventana;
    b->crea = false;
    EXPECT_EQ(a->Create(), 0);
    EXPECT_TRUE(VentanaWin::IsClaseRegistrada());
    // OnCreate refused: Create fails and the window does not count as alive, yet the object is
    // listed and deleted with the rest.
    EXPECT_EQ(b->Create(), 1);
    EXPECT_FALSE(b->creado);
    EXPECT_EQ(VentanaWin::GetVentanasVivas(), 1);
    // A command the window handles answers 0 and one it leaves answers 1.
    EXPECT_EQ(EnviaMensajeWin(a->hwnd, WM_COMMAND, 7, 0), 0);
    EXPECT_EQ(EnviaMensajeWin(a->hwnd, WM_COMMAND, 8, 0), 1);
    a->cierra = false;
    // OnClose says no, so the handle stays and OnDestroy is not run; the second WM_CLOSE, with
    // cierra set, does both.
    EnviaMensajeWin(a->hwnd, WM_CLOSE, 0, 0);
    EXPECT_NE(a->hwnd, 0u);
    a->cierra = true;
    EnviaMensajeWin(a->hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(a->hwnd, 0u);
    EXPECT_EQ(a->destruidas, 1);
    // The closed window stays listed and keeps the class until it is deleted.
    EXPECT_EQ(lista_.GetNumAbiertos(), 2u);
    EXPECT_TRUE(VentanaWin::IsClaseRegistrada());
    lista_.DestroyAll();
    EXPECT_FALSE(VentanaWin::IsClaseRegistrada());
    EXPECT_EQ(VentanaWin::GetVentanasVivas(), 0);
}

// With the developer window open, a click of the mouse on a button reaches the dialog's command.
TEST_F(ListaDialogosTest, UnClicEnLaVentanaLlegaAlDialogo) {
    DialogoPrueba* d = Abre("CLIC");
    // Without a developer window there is nothing to click on, so the test is skipped and not
    // failed.
    if (!PlataformaIsDesarrolloAbierta()) GTEST_SKIP() << "no developer window";
    lista_.Update();
    // The button's centre on the window: the dialog's place, then the control's.
    const int x = d->GetX() + 10 + 30, y = d->GetY() + 30 + 10;
    uint32_t id = 0;
    // The window's id is not known to the test, so the low SDL ids are tried until one has the
    // title "Developer". A change of that title breaks the search.
    for (uint32_t i = 1; i < 64 && !id; i++)
        if (SDL_Window* w = SDL_GetWindowFromID(i); w && SDL_GetWindowTitle(w) == std::string("Developer")) id = i;
    ASSERT_NE(id, 0u);
    // Plays one mouse event as a frame would: push it, empty the platform's queue, then update the
    // list.
    auto raton = [&](uint32_t tipo) {
        SDL_Event e{};
        e.type = tipo;
        if (tipo == SDL_MOUSEMOTION) {
            e.motion.windowID = id;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = tipo == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
        MensajeVentana m;
        // The messages drawn are dropped; the click is judged only by what the dialog records.
        while (PlataformaSacaMensaje(m)) {
        }
        lista_.Update();
    };
    raton(SDL_MOUSEMOTION);
    raton(SDL_MOUSEBUTTONDOWN);
    // The press alone sends nothing: the command comes with the release over the same button.
    EXPECT_TRUE(reg_.comandos.empty());
    raton(SDL_MOUSEBUTTONUP);
    ASSERT_EQ(reg_.comandos.size(), 1u);
    EXPECT_EQ(reg_.comandos[0], std::make_pair(int32_t(BN_CLICKED), kBoton));
}

} // namespace

namespace {

std::string EscribeEntradaDialogos(const DirTemporal& dir, const char* nombre, const std::string& texto) {
    const std::string ruta = dir / nombre;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when its path is returned.
    std::ofstream(ruta) << texto;
    return ruta;
}

// "-Entrada" clicks the open dialogs' controls on their ticks and stops the run at a click that
// cannot be made; "-Informe" ends with the open dialogs, even without a world.
TEST_F(ListaDialogosTest, EntradaEInformeDeLaEjecucion) {
    const DirTemporal dir;
    const std::string mala =
        EscribeEntradaDialogos(dir, "entrada_mala.txt", "0 CONTROL LISTA 101\n3 PULSA LISTA 100\n");
    PruebasDesarrollo p;
    std::string error;
    // One bad line refuses the whole file. The sixth text is the input file and the fourth the
    // report.
    EXPECT_FALSE(p.Configura({"", "", "", "", "", mala, ""}, error));
    EXPECT_EQ(error, mala + ":2: expected CONTROL NAME ID");

    DialogoPrueba* d = Abre("LISTA");
    d->ListAddString(kLista, "fila");
    // Both clicks of tick 0 are played by one call in file order, the check box and then the
    // button. The names ignore case, as "lista" shows.
    const std::string entrada = EscribeEntradaDialogos(
        dir, "entrada.txt", "# clicks\n0 CONTROL lista 101\n0 CONTROL LISTA 100\n4 CONTROL OTRO 100\n");
    const std::string informe = dir / "informe_entrada.txt";
    ASSERT_TRUE(p.Configura({"", "", "", informe, "", entrada, ""}, error)) << error;
    EXPECT_TRUE(p.DaEntrada(0));
    EXPECT_TRUE(d->IsChecked(kCasilla));
    ASSERT_EQ(reg_.comandos.size(), 2u);
    EXPECT_EQ(reg_.comandos[1], std::make_pair(int32_t(BN_CLICKED), kBoton));
    EXPECT_TRUE(p.DaEntrada(3)); // nothing due
    EXPECT_FALSE(p.HayFallo());
    EXPECT_FALSE(p.DaEntrada(4)); // OTRO is not open
    EXPECT_TRUE(p.HayFallo());
    // The click that could not be made left no command behind.
    EXPECT_EQ(reg_.comandos.size(), 2u);
    p.Fin();
    p.Reinicia();
    // The dialog is still open at Fin and so is listed. The failed click adds no line, since the
    // text is compared whole.
    EXPECT_EQ(LeeFichero(informe), "DIALOGO LISTA\nFILA LISTA fila\n");
    for (const std::string& r : {mala, entrada, informe}) std::remove(r.c_str());
}

} // namespace
