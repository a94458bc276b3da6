// The developer list dialogs: the character filter, the entes, the mission list's button, and
// the openers that focus an open dialog instead of making a second one.
#include "comun/MundoPrueba.h"
#include "comun/Proceso.h"
#include "Pantalla/SupraInterfaz/CursorMundoPrueba.h"
#include "ConstructorDatos/EscritorInterfaz.h"
#include "ConstructorDatos/Ordenes.h"
#include "Desarrollo/DialogosListas.h"
#include "Desarrollo/ListaDialogos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Mundo/Mundo.h"
#include "Ventanas/V_Ventana.h"
#include "utils/MensajePantalla.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Escenario.h"
#include "EngineGrafico/GEEscena.h"
#include "Main/GestorAplicacion.h"
#include "Plataforma/Mensajes.h"
#include "Plataforma/Rutas.h"
#include "utils/RutasInstalacion.h"
#include "utils/VariablesTipadas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

// Reads a control's text through a fixed 300-byte buffer, so the strings compared with it have to
// stay shorter than that.
std::string Texto(const DialogoWin& d, int32_t id) {
    char b[300];
    d.GetItemText(id, b, sizeof b);
    return b;
}

// Puts four characters in a private world and points the global dialog list and world at the
// fixture's own objects. Members are destroyed from the last declared to the first, so the
// characters die before the world; TearDown therefore has to empty the world while they still
// exist.
class DialogosListasTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PlataformaInicia(), 0);
        g_ListaDialogos = &lista_;
        anterior_ = g_Mundo;
        g_Mundo = &mundo_;
        // The table order is the row order the tests expect, and the scenario is the number shown
        // in brackets. MEDIO has only LISTA_SELE and OTRO only LISTA_SELP, so a filter asking for
        // both flags must reject each of them; matching on a single bit would let them through.
        const struct {
            Bicho* b;
            uint16_t listas;
            int32_t escenario;
        } bichos[] = {
            {&sel_, LISTA_SELE | LISTA_SELP | LISTA_VISI, 2},
            {&medio_, LISTA_SELE | LISTA_VISI, 0},
            {&otro_, LISTA_SELP, 1},
            {&choca_, LISTA_SELE | LISTA_SELP | LISTA_CHOC | LISTA_EJEC, 3},
        };
        for (const auto& x : bichos) {
            x.b->escenario = x.escenario;
            RegistraBichos(mundo_, {x.b});
        }
        // The flags are set after registering: only the dialog reads them here.
        for (const auto& x : bichos) x.b->listasMundo = x.listas;
    }
    void TearDown() override {
        // The dialogs go first, while the list pointer, the world and its characters are all still
        // in place.
        lista_.DestroyAll();
        g_ListaDialogos = nullptr;
        // These flags were written by hand, not by the world, so they return to 0 before the world
        // lets go of the characters.
        for (Bicho* b : {&sel_, &medio_, &otro_, &choca_}) b->listasMundo = 0;
        VaciaBichos(mundo_);
        mundo_.entes.Vacia();
        g_Mundo = anterior_;
        PlataformaTermina();
    }
    // Gives null both when no dialog has that name and when the one found is of another type, so a
    // single ASSERT_NE on the result checks the two things.
    template <class D> D* Abierto(const char* clave) { return dynamic_cast<D*>(lista_.FindPorNombre(clave)); }

    ListaDialogos lista_;
    Mundo mundo_;
    Mundo* anterior_ = nullptr;
    Bicho sel_{"SEL"}, medio_{"MEDIO"}, otro_{"OTRO"}, choca_{"CHOCA"};
};

// Each box adds its list flags to the filter; a character is listed when it has every bit.
TEST_F(DialogosListasTest, BichosSeFiltranPorLasListas) {
    AbreDialogoBichos();
    D_BICHOS* d = Abierto<D_BICHOS>("LISTABICHOS");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFilas(IDC_LISTA_BICHOS), (std::vector<std::string>{"SEL(2)", "MEDIO(0)", "OTRO(1)", "CHOCA(3)"}));
    char total[32];
    d->GetItemText(IDC_TOTAL_BICHOS, total, sizeof total);
    EXPECT_STREQ(total, "Total   4");
    // The cases build on each other: every click toggles a box on top of the state the previous
    // case left. The mask goes 0, 3, 3+4=7, 7-3=4, then 4-4+8=8, then 8+64+16=88, and back to 0.
    // At 88 CHOCA drops out because it has no occluder flag; at 0 no bit is asked for, so the four
    // rows return.
    const struct {
        std::vector<int32_t> pulsa; // boxes toggled, in order
        uint32_t mascara;
        std::vector<std::string> filas;
    } casos[] = {
        {{IDC_SELECCIONABLES}, 3, {"SEL(2)", "CHOCA(3)"}},
        {{IDC_VISIBLES}, 7, {"SEL(2)"}},
        {{IDC_SELECCIONABLES}, 4, {"SEL(2)", "MEDIO(0)"}},
        {{IDC_VISIBLES, IDC_CHOCABLES}, 8, {"CHOCA(3)"}},
        {{IDC_EJECUTABLE, IDC_OCLUSORES}, 8 | 64 | 16, {}},
        {{IDC_OCLUSORES, IDC_CHOCABLES, IDC_EJECUTABLE}, 0, {"SEL(2)", "MEDIO(0)", "OTRO(1)", "CHOCA(3)"}},
    };
    for (const auto& c : casos) {
        for (int32_t id : c.pulsa) ASSERT_TRUE(d->Pulsa(id));
        EXPECT_EQ(d->GetMascara(), c.mascara);
        EXPECT_EQ(d->GetFilas(IDC_LISTA_BICHOS), c.filas) << c.mascara;
        char esperado[32];
        // The count is padded to three places, so 4 rows read "Total", three spaces and "4".
        std::snprintf(esperado, sizeof esperado, "Total %3d", int(c.filas.size()));
        d->GetItemText(IDC_TOTAL_BICHOS, total, sizeof total);
        EXPECT_STREQ(total, esperado);
    }
    // The selected row leads back to its character; the list's first row is selected on a refill.
    EXPECT_EQ(d->BuscaSeleccionado(), &sel_);
    // The last case left all four rows listed, so row 3 is CHOCA.
    d->ListSetCurSel(IDC_LISTA_BICHOS, 3);
    EXPECT_EQ(d->BuscaSeleccionado(), &choca_);
    ASSERT_TRUE(d->Pulsa(IDC_DEBUG));
    EXPECT_EQ(Abierto<D_BICHOS>("LISTABICHOS"), d); // stays open
    // A second request only focuses it.
    AbreDialogoBichos();
    EXPECT_EQ(lista_.GetNumAbiertos(), 1u);
}

// With no world both dialogs must still open, show nothing, and take a press of the debug button
// with no row selected.
TEST_F(DialogosListasTest, SinMundoLasListasQuedanVacias) {
    g_Mundo = nullptr;
    AbreDialogoBichos();
    AbreDialogoEntes();
    D_BICHOS* b = Abierto<D_BICHOS>("LISTABICHOS");
    // The other tests look this dialog up as "LISTAENTES"; the lower-case name here requires the
    // search to ignore case.
    D_ENTES* e = Abierto<D_ENTES>("listaentes");
    ASSERT_TRUE(b && e);
    EXPECT_TRUE(b->GetFilas(IDC_LISTA_BICHOS).empty());
    EXPECT_TRUE(e->GetFilas(IDC_LISTA_ENTES).empty());
    char total[32];
    b->GetItemText(IDC_TOTAL_BICHOS, total, sizeof total);
    EXPECT_STREQ(total, "Total   0");
    EXPECT_EQ(b->BuscaSeleccionado(), nullptr);
    EXPECT_EQ(e->BuscaSeleccionado(), nullptr);
    ASSERT_TRUE(b->Pulsa(IDC_DEBUG));
    ASSERT_TRUE(e->Pulsa(IDC_DEBUG));
    // The world is put back before TearDown destroys the two dialogs.
    g_Mundo = &mundo_;
}

TEST_F(DialogosListasTest, EntesEnElOrdenDeLaLista) {
    Ente uno("UNO"), dos("DOS");
    mundo_.entes.Add(&uno);
    mundo_.entes.Add(&dos);
    AbreDialogoEntes();
    D_ENTES* d = Abierto<D_ENTES>("LISTAENTES");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFilas(IDC_LISTA_ENTES), (std::vector<std::string>{"UNO", "DOS"}));
    EXPECT_EQ(d->BuscaSeleccionado(), &uno);
    d->ListSetCurSel(IDC_LISTA_ENTES, 1);
    EXPECT_EQ(d->BuscaSeleccionado(), &dos);
    // The list holds pointers to entes that are locals of this test. TearDown also empties it, but
    // only after they have been destroyed.
    mundo_.entes.Vacia();
}

// Debug on a character shows its scenario in the main viewer (centred on it, within the camera's
// limits) and names it in the notice line; on an ente (no place) the line gives its kind and state.
TEST_F(DialogosListasTest, DebugMuestraElBichoOElEnte) {
    CursorMundoPrueba cursor;
    // The viewers' drama manager needs the binocular window's pictures, beside the cursor's.
    const std::vector<uint8_t> info = GrlInfoPrismaticosDemo();
    // The picture goes in the folder the test cursor already set up, and has to be there before
    // the viewers are loaded further down.
    ASSERT_TRUE(EscribeFicheroDatos(cursor.ficheros.Dir().Ruta() + "/DATA/INTERFAZ/InfoPrismaticos.grl", info.data(),
                                    info.size()));
    GestorEscenarios gestor;
    // Four scenarios make index 3, the one CHOCA stands in, a valid destination. Each gets an
    // empty scene of its own.
    gestor.escenarios = std::make_unique<Escenario[]>(4);
    gestor.numEscenarios = 4;
    for (int i = 0; i < 4; ++i) {
        gestor.escenarios[size_t(i)].escena = std::make_unique<GEEscena>();
        gestor.escenarios[size_t(i)].escena->CreaVacia(i + 1, 4);
        gestor.escenarios[size_t(i)].tipo = Escenario::TIPO_3D;
    }
    mundo_.gestorEscenarios = &gestor;
    V_Ventana raiz;
    GERectangulo r{0, 0, 640, 480};
    raiz.Init(0, "RAIZ JUEGO", &r);
    MensajePantalla aviso;
    aviso.Init();
    MensajePantalla* avisoPrevio = g_MensajePantalla;
    g_MensajePantalla = &aviso;
    {
        // The screen lives in an inner block so that it is destroyed before the root window, the
        // notice line and the scenarios declared above, which its viewers use.
        SupraInterfaz pantalla;
        pantalla.gestorVisores = std::make_unique<GestorVisores>();
        pantalla.gestorVisores->SetRaiz(&raiz);
        RegistroCamara inicio;
        // The viewer starts in scenario 0, so finding it in 3 later can only come from the debug
        // button.
        inicio.escenario = 0;
        ASSERT_EQ(pantalla.gestorVisores->Load(&inicio), 0);
        g_SupraInterfaz = &pantalla;
        Visor* v = pantalla.gestorVisores->GetVisorPrincipal();
        ASSERT_NE(v, nullptr);
        choca_.pos[0] = 120.0f, choca_.pos[1] = 80.0f, choca_.pos[2] = 0.0f;

        AbreDialogoBichos();
        D_BICHOS* d = Abierto<D_BICHOS>("LISTABICHOS");
        ASSERT_NE(d, nullptr);
        // A newly filled list has its first row selected, which is SEL in scenario 2; row 3 is
        // CHOCA.
        d->ListSetCurSel(IDC_LISTA_BICHOS, 3);
        ASSERT_TRUE(d->Pulsa(IDC_DEBUG));
        EXPECT_EQ(v->escenario, 3);
        ASSERT_NE(v->vista, nullptr);
        ASSERT_NE(aviso.GetTexto(), nullptr);
        EXPECT_STREQ(aviso.GetTexto(), "CHOCA: escenario 3, (120, 80, 0)");

        Ente uno("UNO");
        uno.tipo = 7;
        // The active flag is the only one set, which is what the notice shows as 0x1.
        uno.flags = FL_ENTE_ACTIVO;
        mundo_.entes.Add(&uno);
        AbreDialogoEntes();
        D_ENTES* e = Abierto<D_ENTES>("LISTAENTES");
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->Pulsa(IDC_DEBUG));
        EXPECT_STREQ(aviso.GetTexto(), "UNO: tipo 7, flags 0x1, sin cargar");
        EXPECT_EQ(v->escenario, 3); // an ente moves no viewer
        // Order matters here. The dialogs close while what they show still exists, the world drops
        // the ente local to this block, the global stops pointing at the screen, and the viewers
        // are released while their root window is alive.
        lista_.DestroyAll();
        mundo_.entes.Vacia();
        g_SupraInterfaz = nullptr;
        pantalla.gestorVisores->Libera();
    }
    // Both the notice line and the scenario manager are locals, so the globals and the world must
    // stop pointing at them before the test returns.
    g_MensajePantalla = avisoPrevio;
    mundo_.gestorEscenarios = nullptr;
}

// "Arrancar" closes the dialog even with nothing to start; it is found until the next frame and
// then deleted; Escape closes it the same way.
TEST_F(DialogosListasTest, MisionesSeCierranTrasElBoton) {
    // The second pass opens the dialog again under the same name, which works only if the first
    // one was really removed.
    for (int32_t boton : {int32_t(IDC_ARRANCAR), int32_t(IDCANCEL)}) {
        AbreDialogoMisiones();
        D_MISIONES* d = Abierto<D_MISIONES>("LISTAMISIONES");
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Pulsa(boton));
        EXPECT_TRUE(lista_.IsPorBorrar(d));
        EXPECT_EQ(Abierto<D_MISIONES>("LISTAMISIONES"), d);
        // The update deletes the dialog, so from here on d must not be used; the checks go by name
        // and by count.
        lista_.Update();
        EXPECT_EQ(lista_.FindPorNombre("LISTAMISIONES"), nullptr);
        EXPECT_EQ(lista_.GetNumAbiertos(), 0u);
        EXPECT_EQ(lista_.GetNumPorBorrar(), 0u);
    }
}

} // namespace

namespace {

VariableTipada Real(const char* n, float v, float mn, float mx) {
    VariableTipada x;
    x.nombre = n;
    x.tipo = VAR_FLOAT;
    x.valorFloat = v, x.minFloat = mn, x.maxFloat = mx;
    return x;
}

VariableTipada Entera(const char* n, int32_t v, int32_t mn, int32_t mx) {
    VariableTipada x;
    x.nombre = n;
    x.tipo = VAR_INT;
    x.valorInt = v, x.minInt = mn, x.maxInt = mx;
    return x;
}

// Adds an empty set of global variables to the world fixture; each test fills it through Carga.
class DialogoVariablesTest : public DialogosListasTest {
protected:
    void SetUp() override {
        DialogosListasTest::SetUp();
        // A file that does not exist still has to give 0 and leave an empty set to work with.
        ASSERT_EQ(LoadVariables("/nonexistent/VAR.DAT"), 0);
    }
    void TearDown() override {
        // The variables are freed before the base class destroys the dialogs, so a variables
        // dialog must be able to go away without reading them.
        FreeVariables();
        DialogosListasTest::TearDown();
    }
    // Writes the variables out as text and reads them back, replacing the whole previous set. The
    // size check catches a variable lost on the way; being an ASSERT in a helper, it leaves only
    // the helper and not the calling test.
    static void Carga(const std::vector<VariableTipada>& v) {
        const std::string texto = VariablesTipadas::Texto(v);
        GetVariablesTipadas()->LoadTexto(texto.data(), texto.size());
        ASSERT_EQ(GetVariablesTipadas()->GetVariables().size(), v.size());
    }
};

TEST(DialogoVariables, EscalaDeLaBarra) {
    const struct {
        double minimo, maximo, base, escala;
    } casos[] = {
        {-500, 500, 100, 10},
        {0, 5, 100, 100},
        {-327.67, 327.67, 100, 100},
        {0, 327.68, 100, 10},
        {0, 1e6, 100, 0.01},
        {-1e6, 0, 100, 0.01},
        {0, 32767, 1, 1},
        {-32768, 0, 1, 0.1},
        {0, 100000, 1, 0.1},
        {-2147483648.0, 2147483647.0, 1, 1e-5},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(D_VARIABLES::EscalaBarra(c.minimo, c.maximo, c.base), c.escala) << c.minimo << " " << c.maximo;
    // Limits that never fit end the search.
    const double inf = std::numeric_limits<double>::infinity();
    // The result must stay above zero because a bar position is divided by the scale to get the
    // variable's value back.
    EXPECT_GT(D_VARIABLES::EscalaBarra(0, inf, 100), 0.0);
    EXPECT_GT(D_VARIABLES::EscalaBarra(std::nan(""), 1, 100), 0.0);
}

TEST_F(DialogoVariablesTest, FilasBarrasYSincronizacion) {
    VariableTipada b, s;
    b.nombre = "Bool", b.tipo = VAR_BOOL;
    s.nombre = "Cadena", s.tipo = VAR_CADENA, s.cadena = "hola";
    // The rows follow this order: 0 to 2 and 5 have track bars, 3 is the check box and 4 the text
    // edit.
    Carga({Real("Ancho", 100, -500, 500), Real("Poco", 1, 0, 5), Entera("Mucho", 50000, 0, 100000), b, s,
           Real("Lejos", 0, -1e6f, 1e6f)});
    AbreDialogoVariables(true);
    auto* d = Abierto<D_VARIABLES>("VARIABLESGENERALES");
    ASSERT_NE(d, nullptr);
    const std::vector<FilaVariable>& f = d->GetFilasVariables();
    ASSERT_EQ(f.size(), 6u);
    // Four ids a row from 1000, the "Save" button next; the dialog fits the lowest and widest one.
    for (size_t i = 0; i < f.size(); i++) {
        const int32_t base = D_VARIABLES::kPrimerId + 4 * int32_t(i);
        EXPECT_EQ(f[i].idNombre, base);
        EXPECT_EQ(f[i].idTextoValor, base + 1);
        EXPECT_EQ(f[i].idRango, base + 2);
        EXPECT_EQ(f[i].idValor, base + 3);
    }
    // Six rows of four ids take 1000 to 1023, so the button gets 1024.
    EXPECT_EQ(d->GetIdGuardar(), 1024);
    EXPECT_EQ(Texto(*d, 1024), "Save");
    EXPECT_EQ(d->GetAncho(), 430);
    // Rows are 34 apart, so five steps lead from the first to the sixth; the total is 284.
    EXPECT_EQ(d->GetAlto(), 10 + 34 * 5 + 39 + 30 + 35);

    // Limits and position are the variable's numbers times the scale: 100 on -500..500 at scale 10
    // is position 1000 on -5000..5000, and 50000 at 0.1 is 5000. Floats are printed with two
    // decimals in at least five places, hence the space in " 1.00", and the range text ends in a
    // space.
    const struct {
        size_t fila;
        double escala;
        int32_t minimo, maximo, posicion;
        const char *valor, *rango;
    } barras[] = {
        {0, 10, -5000, 5000, 1000, "100.00", "-500.00/500.00 "},
        {1, 100, 0, 500, 100, " 1.00", " 0.00/ 5.00 "},
        {2, 0.1, 0, 10000, 5000, "50000", "0/100000 "},
        {5, 0.01, -10000, 10000, 0, " 0.00", "-1000000.00/1000000.00 "},
    };
    for (const auto& c : barras) {
        const FilaVariable& x = f[c.fila];
        EXPECT_DOUBLE_EQ(x.escala, c.escala) << x.nombre;
        EXPECT_EQ(d->SendItem(x.idValor, TBM_GETRANGEMIN, 0, 0), c.minimo) << x.nombre;
        EXPECT_EQ(d->SendItem(x.idValor, TBM_GETRANGEMAX, 0, 0), c.maximo) << x.nombre;
        EXPECT_EQ(d->SendItem(x.idValor, TBM_GETPOS, 0, 0), c.posicion) << x.nombre;
        EXPECT_EQ(Texto(*d, x.idNombre), x.nombre);
        EXPECT_EQ(Texto(*d, x.idTextoValor), c.valor) << x.nombre;
        EXPECT_EQ(Texto(*d, x.idRango), c.rango) << x.nombre;
    }
    EXPECT_FALSE(d->IsChecked(f[3].idValor));
    EXPECT_EQ(Texto(*d, f[4].idValor), "hola");

    // The track bar moved to 250 on 0..5 stores 2.5; 2500 on the coarse integer stores 25000.
    d->SendItem(f[1].idValor, TBM_SETPOS, 1, 250);
    d->SendItem(f[2].idValor, TBM_SETPOS, 1, 2500);
    EnviaMensajeWin(d->hwnd, WM_HSCROLL, HazWParam(TB_THUMBTRACK, 250), 0);
    EXPECT_FLOAT_EQ(GetVariableFloat("Poco"), 2.5f);
    EXPECT_EQ(Texto(*d, f[1].idTextoValor), " 2.50");
    EXPECT_EQ(GetVariableInt("Mucho"), 25000);
    // A scroll code past the thumb's is not a move.
    d->SendItem(f[1].idValor, TBM_SETPOS, 1, 400);
    EnviaMensajeWin(d->hwnd, WM_HSCROLL, HazWParam(8, 0), 0);
    EXPECT_FLOAT_EQ(GetVariableFloat("Poco"), 2.5f);
    // Any notification of a value control stores them all.
    d->SetItemText(f[4].idValor, "adios");
    ASSERT_TRUE(d->Pulsa(f[3].idValor));
    EXPECT_TRUE(GetVariableBool("Bool"));
    EXPECT_STREQ(GetVariableCadena("Cadena"), "adios");
    EXPECT_FLOAT_EQ(GetVariableFloat("Poco"), 4.0f);

    // A variable no longer there is skipped both ways; the others still follow.
    Carga({Real("Ancho", 7, -500, 500)});
    // Apply copies the variables to the controls with the scale each row got when the dialog was
    // built: 7 * 10 = 70.
    d->Apply();
    EXPECT_EQ(d->SendItem(f[0].idValor, TBM_GETPOS, 0, 0), 70);
    // Row 1 has lost its variable, yet its notification still stores the remaining rows, and
    // "Ancho" comes back as 70 / 10 = 7.
    ASSERT_TRUE(d->Pulsa(f[1].idValor));
    EXPECT_FLOAT_EQ(GetVariableFloat("Ancho"), 7.0f);
    // The dialog stays open after "Save" and a second request only focuses it.
    ASSERT_TRUE(d->Pulsa(d->GetIdGuardar()));
    AbreDialogoVariables(true);
    EXPECT_EQ(lista_.GetNumAbiertos(), 1u);
    EXPECT_FALSE(lista_.IsPorBorrar(d));
}

// With no variables the dialog still opens, but without controls; the button's id stays 0 and the
// height is the bare 60.
TEST_F(DialogoVariablesTest, SinVariablesNoSeConstruyeNada) {
    AbreDialogoVariables();
    auto* d = Abierto<D_VARIABLES>("VARIABLESGENERALES");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->GetFilasVariables().empty());
    EXPECT_EQ(d->GetIdGuardar(), 0);
    EXPECT_TRUE(d->GetControles().empty());
    EXPECT_EQ(d->GetAncho(), 430);
    EXPECT_EQ(d->GetAlto(), 60);
}

} // namespace

namespace {

namespace fs = std::filesystem;

// The rolling dialogs read the output folder and the install's mission folders.
class DialogosRollingTest : public DialogosListasTest {
protected:
    // The tree mixes entries that must be listed with ones that must not: a folder named like a
    // demo, a file called just "ROL", other extensions, and a mission outside any subfolder.
    void SetUp() override {
        DialogosListasTest::SetUp();
        raiz_ = fs::path(dir_.Ruta());
        fs::create_directories(raiz_ / "out" / "C.ROL");
        for (const char* f : {"B.ROL", "a.rol", "x.txt", "ROL"}) Toca(raiz_ / "out" / f);
        const fs::path m = raiz_ / "DATA" / "MISIONES";
        fs::create_directories(m / "GOLD");
        fs::create_directories(m / "BETA");
        for (const char* f : {"GOLD/G01.MIS", "GOLD/A.MIS", "GOLD/.mis", "GOLD/notas.txt", "BETA/B1.mis", "TOP.mis"})
            Toca(m / f);
        const char* previo = std::getenv("KSTV2_OUTPUT");
        // The old value is copied because the pointer from getenv may stop being valid after
        // setenv. The separate flag tells a variable that was unset from one that was empty.
        if (previo) salidaPrevia_ = previo;
        haySalidaPrevia_ = previo != nullptr;
        setenv("KSTV2_OUTPUT", (raiz_ / "out").c_str(), 1);
        // The platform remembers the output folder, so it has to forget it after the variable
        // changes, or it would keep using the earlier one.
        PlataformaOlvidaDirOutput();
        rutas_.SetValor("DirIns", raiz_.c_str());
        g_RutasInstalacion = &rutas_;
    }
    void TearDown() override {
        g_RutasInstalacion = nullptr;
        if (haySalidaPrevia_)
            setenv("KSTV2_OUTPUT", salidaPrevia_.c_str(), 1);
        else
            unsetenv("KSTV2_OUTPUT");
        // Forgotten again once the variable is restored, so that later tests do not go on using
        // this test's folder.
        PlataformaOlvidaDirOutput();
        DialogosListasTest::TearDown();
    }
    // Creates a small file. The parent folder must exist already, since a failed open goes
    // unnoticed here.
    static void Toca(const fs::path& p) { std::ofstream(p) << "x"; }

    DirTemporal dir_;
    fs::path raiz_;
    RutasInstalacion rutas_;
    std::string salidaPrevia_;
    bool haySalidaPrevia_ = false;
};

TEST_F(DialogosRollingTest, DemosDeLaCarpetaDeSalida) {
    AbreDialogoRolling();
    auto* d = Abierto<D_ROLLING>("LISTAROLLING");
    ASSERT_NE(d, nullptr);
    // Extensions match in either case and names are ordered by character code, so "B" (66) comes
    // before "a" (97). The folder C.ROL is left out.
    EXPECT_EQ(d->GetFilas(IDC_LISTA_ROLLING), (std::vector<std::string>{"B.ROL", "a.rol"}));
    EXPECT_EQ(d->ListGetCurSel(IDC_LISTA_ROLLING), 0);
    EXPECT_EQ(Texto(*d, IDC_DIR_CAPTURAS), "\\Kstv2\\OUTPUT\\CAPTURAS\\");
    EXPECT_TRUE(d->IsChecked(IDC_INFO_DEBUG));
    EXPECT_FALSE(d->IsChecked(IDC_VER_CURSOR));

    // The folder chooser keeps the upper-cased folder part; Cancel, or a path without one, keeps the edit.
    const struct {
        bool ok;
        const char* ruta;
        const char* queda;
    } casos[] = {
        {true, "c:\\videos\\toma\\x.bmp", "C:\\VIDEOS\\TOMA\\"},
        {false, "d:\\otro\\", "C:\\VIDEOS\\TOMA\\"},
        {true, "sinbarra", "C:\\VIDEOS\\TOMA\\"},
        {true, "e:", "E:"},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(d->Pulsa(IDC_CAMBIA_CAPTURAS));
        ASSERT_TRUE(d->HayEleccionRuta());
        // The button only leaves a choice pending; this call gives the answer a user would have
        // given in the chooser.
        d->ResuelveEleccionRuta(c.ok, c.ruta);
        EXPECT_FALSE(d->HayEleccionRuta());
        EXPECT_EQ(Texto(*d, IDC_DIR_CAPTURAS), c.queda) << c.ruta;
    }
    // "Play" closes the dialog whatever happens.
    ASSERT_TRUE(d->Pulsa(IDC_ARRANCAR));
    EXPECT_TRUE(lista_.IsPorBorrar(d));
}

TEST_F(DialogosRollingTest, MisionesDeLasCarpetasDeLaInstalacion) {
    AbreDialogoRollingRec();
    auto* d = Abierto<D_ROLLINGREC>("LISTAROLLINGREC");
    ASSERT_NE(d, nullptr);
    // Each row is the subfolder and the mission name without its extension, ordered by character
    // code. A file that is nothing but ".mis" keeps its whole name, and TOP.mis, lying outside the
    // subfolders, does not appear.
    EXPECT_EQ(d->GetFilas(IDC_LISTA_MISIONES),
              (std::vector<std::string>{"BETA\\B1", "GOLD\\.mis", "GOLD\\A", "GOLD\\G01"}));
    EXPECT_EQ(Texto(*d, IDC_FICHERO_REC), "\\Kstv2\\OUTPUT\\ROLLING.ROL");
    EXPECT_TRUE(d->IsChecked(IDC_INFO_DEBUG_REC));
    // The file chooser keeps the whole upper-cased path.
    ASSERT_TRUE(d->Pulsa(IDC_CAMBIA_FICHERO_REC));
    d->ResuelveEleccionRuta(true, "c:\\demos\\nueva.rol");
    EXPECT_EQ(Texto(*d, IDC_FICHERO_REC), "C:\\DEMOS\\NUEVA.ROL");
    // The quick-rolling button asks the next update to continue from the rolling quick save,
    // and leaves the dialog open.
    GestorAplicacion app;
    // The manager is local and is set for this one press only. "Play" is then pressed without a
    // manager and must still close the dialog.
    g_GestorAplicacion = &app;
    ASSERT_TRUE(d->Pulsa(IDC_CONTINUA_QUICK));
    g_GestorAplicacion = nullptr;
    EXPECT_TRUE(app.IsCargaRollingPendiente());
    EXPECT_FALSE(lista_.IsPorBorrar(d));
    ASSERT_TRUE(d->Pulsa(IDC_ARRANCAR));
    EXPECT_TRUE(lista_.IsPorBorrar(d));
}

// "\Kstv2\OUTPUT\..." is the output folder; other rooted paths are left alone.
TEST_F(DialogosRollingTest, LaRaizPropiaEsLaCarpetaDeSalida) {
    const std::string salida = PlataformaDirOutput();
    // The prefix is recognised in either case, while the rest of the path keeps its own case and
    // only has its backslashes turned into slashes.
    EXPECT_EQ(PlataformaRutaReal("\\Kstv2\\OUTPUT\\B.ROL"), salida + "/B.ROL");
    EXPECT_EQ(PlataformaRutaReal("\\kstv2\\output\\a.rol"), salida + "/a.rol");
    // Outside the output folder the path is not redirected; just the separators change.
    EXPECT_EQ(PlataformaRutaReal("\\Kstv2\\DATA\\x"), "/Kstv2/DATA/x");
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(PlataformaListaCarpeta("\\Kstv2\\OUTPUT\\NADA\\", false).empty());
}

} // namespace
