// The main menu screen inside its state: the two looks, keyboard navigation, developer keys,
// what opening it forgets, and its buttons' targets.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorConfigFuentes.h"
#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/GrlPrincipal.h"
#include "ConstructorDatos/Ordenes.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Menus/PantallaPrincipal.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_BotonTexto.h"
#include "utils/ParserMsb.h"

namespace {

// Builds the main menu state from files written for each test, sends it keys and notifications,
// and reads the focus, the current screen and the globals it changes. Instala has to run before
// AbreMenu, because the font configuration and the library on disk decide whether the buttons are
// pictures or text. AbreMenu creates the state and updates it past the intro. The state stays in
// estado_, which the fixture owns and TearDown deletes. The test of the centring function needs
// none of this and runs without the fixture.
EventoInput Tecla(int32_t codigo, uint32_t modificadores = 0, int32_t tipo = EVT_TECLA_ABAJO) {
    EventoInput e;
    e.tipo = tipo;
    e.a = codigo;
    e.modificadores = modificadores;
    return e;
}

class PantallaPrincipalTest : public EntornoMenus {
protected:
    // Installs no fonts or library: each test picks its own through Instala before it creates the
    // state.
    void SetUp() override {
        EntornoMenus::SetUp();
        parser_.Init();
        g_ParserMsb = &parser_;
    }
    void TearDown() override {
        // The state goes before the fonts and the parser it was using. Deleting null is harmless,
        // so a test that has already deleted its state may leave null here.
        delete estado_;
        estado_ = nullptr;
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    // The install folder: the menu switch, the main menu library and the fonts, as asked.
    void Instala(bool grafico, bool libreria) {
        // The configuration and the fonts must be on disk before CargaFuentesAplicacion runs. The
        // library can follow, as it is needed when the state is built. Asking for the graphic look
        // without the library is a valid mix, used to test the fallback to text.
        ASSERT_TRUE(EscribeFicheroDatos(dir_ / "DATA/FONTS/FONT.CFG", TextoConfigFuentes(false, 0, 0, grafico)));
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        if (libreria) {
            std::vector<uint8_t> grl = GrlPrincipalDemo();
            ASSERT_TRUE(EscribeFicheroDatos(dir_ / "DATA/MENUS/PRINCIPAL.GRL", grl.data(), grl.size()));
        }
    }

    // The main menu state, past its intro, showing the main menu screen.
    PantallaPrincipal& AbreMenu() {
        // Expects estado_ to hold no state, since the pointer is simply overwritten. A test that
        // opens the menu more than once has to delete the earlier state first.
        estado_ = new EstadoMenuPrincipal;
        EXPECT_EQ(estado_->Init(), 0);
        estado_->Activa();
        // Without intro videos each step of the intro takes one update.
        for (int i = 0; i < 8 && estado_->GetPantallaActual() != estado_->pantallaPrincipal; ++i) estado_->Update();
        // The loop above gives up after 8 updates, so an intro that does not end fails here and
        // does not hang the run.
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPrincipal);
        return *static_cast<PantallaPrincipal*>(estado_->pantallaPrincipal);
    }

    // Null means either that no screen is showing or that the screen has nothing focused.
    V_Ventana* Enfocada() { return estado_->GetPantallaActual() ? estado_->GetPantallaActual()->enfocada : nullptr; }

    ParserMsb parser_;
    EstadoMenuPrincipal* estado_ = nullptr;
};

} // namespace

TEST(CentradoMenu, DesplazamientosSegunElModo) {
    struct Caso {
        int32_t ancho, alto, x, y;
    };
    // The offsets are half of what the mode has beyond 640x480: for 1024x768, (1024 - 640) / 2 =
    // 192 and (768 - 480) / 2 = 144. A smaller mode is not cut off at 0: 512x384 gives -64 and
    // -48.
    const Caso casos[] = {{640, 480, 0, 0}, {800, 600, 80, 60}, {1024, 768, 192, 144}, {512, 384, -64, -48}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ancho);
        // Started at 1 so that the 640x480 row, which expects 0 and 0, fails if the function
        // leaves them untouched.
        int32_t x = 1, y = 1;
        CalculaCentrado(c.ancho, c.alto, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(PantallaPrincipalTest, AspectoGraficoColocaCincoBotonesConSusImagenes) {
    Instala(true, true);
    PantallaPrincipal& p = AbreMenu();
    ASSERT_TRUE(p.grafico);
    // The gaps are 55, 55, 57 and 57, so the rows are listed and cannot be worked out from one
    // step.
    const int32_t ys[] = {184, 239, 294, 351, 408};
    for (int i = 0; i < PantallaPrincipal::NUM_BOTONES; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(p.botonesGraficos[i], nullptr);
        // A button has two pictures: the unlit one is kept by the screen, and the lit one is
        // handed to the button.
        EXPECT_NE(p.imagenesOff[i], nullptr);
        EXPECT_NE(p.botonesGraficos[i]->grafico, nullptr) << "the lit image is set on opening";
        EXPECT_EQ(p.botonesGraficos[i]->rect.x, 206);
        EXPECT_EQ(p.botonesGraficos[i]->rect.y, ys[i]);
        EXPECT_EQ(p.botonesGraficos[i]->rect.ancho, kAnchoBotonPrincipal);
    }
    // Opening focuses the first choice.
    EXPECT_EQ(Enfocada(), p.botonesGraficos[0]);
}

TEST_F(PantallaPrincipalTest, AspectoTextoCentraLosBotonesEnElDiseno) {
    Instala(false, false);
    PantallaPrincipal& p = AbreMenu();
    ASSERT_FALSE(p.grafico);
    // These are the centres of the captions, 56 apart, and not their top edges as in the graphic
    // look.
    const int32_t ys[] = {194, 250, 306, 362, 418};
    for (int i = 0; i < PantallaPrincipal::NUM_BOTONES; ++i) {
        SCOPED_TRACE(i);
        V_BotonTexto* b = p.botonesTexto[i];
        ASSERT_NE(b, nullptr);
        EXPECT_GT(b->rect.ancho, 0) << "the caption has a width in the menu font";
        // 320 is the middle of the 640 wide design. One pixel of slack is allowed because halving
        // drops the remainder: a caption 101 wide counts as 50 to its middle.
        EXPECT_NEAR(b->rect.x + b->rect.ancho / 2, 320, 1);
        EXPECT_NEAR(b->rect.y + b->rect.alto / 2, ys[i], 1);
        EXPECT_EQ(b->color, 0xD634);
        EXPECT_EQ(b->colorResaltado, 0xFFFF);
    }
}

// Codes 38 and 40 are the up and down arrows. OnKey returns true when the screen has used the key.
TEST_F(PantallaPrincipalTest, NavegacionConFlechasDaLaVuelta) {
    Instala(true, true);
    PantallaPrincipal& p = AbreMenu();
    auto* salir = p.botonesGraficos[PantallaPrincipal::BOTON_SALIR];
    auto* unJugador = p.botonesGraficos[PantallaPrincipal::BOTON_UN_JUGADOR];
    // Up on the first choice goes to exit, down on exit back to the first.
    EXPECT_TRUE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla(38)));
    EXPECT_EQ(Enfocada(), salir);
    // The highlight has to move together with the focus, so it is checked both when exit gains the
    // focus and when it loses it.
    EXPECT_TRUE(salir->resaltado);
    EXPECT_TRUE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla(40)));
    EXPECT_EQ(Enfocada(), unJugador);
    EXPECT_FALSE(salir->resaltado);
    EXPECT_TRUE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla(40)));
    EXPECT_EQ(Enfocada(), p.botonesGraficos[PantallaPrincipal::BOTON_MULTIJUGADOR]);
    // With nothing focused or hovered, either key focuses the first.
    p.SetEnfocada(nullptr);
    EXPECT_TRUE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla(38)));
    EXPECT_EQ(Enfocada(), unJugador);
}

TEST_F(PantallaPrincipalTest, TeclasConModificadorOSoltadasNoSeAtienden) {
    Instala(true, true);
    PantallaPrincipal& p = AbreMenu();
    // Remembered so that the end of the test can show that none of the refused keys moved the
    // focus.
    V_Ventana* antes = Enfocada();
    for (uint32_t mod : {MOD_SHIFT, MOD_CONTROL, MOD_ALT}) {
        SCOPED_TRACE(mod);
        EXPECT_FALSE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla(40, mod)));
    }
    EXPECT_FALSE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla(40, 0, EVT_TECLA_ARRIBA)));
    EXPECT_FALSE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla(27))) << "Escape does nothing on the main menu";
    EXPECT_EQ(Enfocada(), antes);
    EXPECT_EQ(estado_->GetPantallaActual(), &p);
}

TEST_F(PantallaPrincipalTest, TeclasDeDesarrolloSoloEnModoDesarrollo) {
    Instala(true, true);
    PantallaPrincipal& p = AbreMenu();
    // Outside developer mode, Alt+R, Alt+P and M do nothing.
    g_GestorAplicacion->modoDesarrollo = false;
    EXPECT_FALSE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla('R', MOD_ALT)));
    EXPECT_FALSE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla('P', MOD_ALT)));
    EXPECT_FALSE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla('M')));
    // Refusing the keys is not enough; the screen and the focus must also be as they were on
    // opening.
    EXPECT_EQ(estado_->GetPantallaActual(), &p);
    EXPECT_EQ(Enfocada(), p.botonesGraficos[0]);
    // In developer mode, M shows the mission file list.
    g_GestorAplicacion->modoDesarrollo = true;
    // Just the return value is checked for Alt+R: the same key that was refused above is now
    // taken.
    EXPECT_TRUE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla('R', MOD_ALT)));
    EXPECT_TRUE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla('M')));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaMisiones);
}

TEST_F(PantallaPrincipalTest, AbrirOlvidaRedPerfilYMision) {
    Instala(true, true);
    AbreMenu();
    // As after a network game or a campaign mission.
    g_ModoJuegoRed->RedActiva = true;
    g_SesionJuego->idPerfil = 2;
    g_SesionJuego->SetMision("MIS01", "M01");
    // The clearing happens when the menu opens, so the test leaves for another screen and comes
    // back. The values were set after AbreMenu, whose own opening would have wiped them.
    estado_->SetVentana(estado_->pantallaCreditos);
    estado_->SetVentana(estado_->pantallaPrincipal);
    EXPECT_FALSE(g_ModoJuegoRed->RedActiva);
    // -1 stands for no profile chosen.
    EXPECT_EQ(g_SesionJuego->idPerfil, -1);
    EXPECT_FALSE(g_SesionJuego->nombreMision.has_value());
    EXPECT_FALSE(g_SesionJuego->dirMision.has_value());
}

TEST_F(PantallaPrincipalTest, CadaBotonMuestraSuPantalla) {
    Instala(true, true);
    PantallaPrincipal& p = AbreMenu();
    struct Caso {
        int boton;
        // The table names a field of the state, and the screen behind it is read from estado_ when
        // the row is checked.
        PantallaMenu* EstadoMenuPrincipal::*destino;
    };
    const Caso casos[] = {
        {PantallaPrincipal::BOTON_UN_JUGADOR, &EstadoMenuPrincipal::pantallaJugadores},
        {PantallaPrincipal::BOTON_MULTIJUGADOR, &EstadoMenuPrincipal::pantallaJugadoresRed},
        {PantallaPrincipal::BOTON_OPCIONES, &EstadoMenuPrincipal::pantallaOpciones},
        {PantallaPrincipal::BOTON_CREDITOS, &EstadoMenuPrincipal::pantallaCreditos},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        // Back to the main menu for each row. The loop below then presses down until the wanted
        // button has the focus, which relies on the arrows passing through each button and
        // wrapping round.
        estado_->SetVentana(&p);
        // Enter on the focused choice.
        while (Enfocada() != p.GetBoton(c.boton)) p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla(40));
        EXPECT_TRUE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla(13)));
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->*c.destino);
        // The root of the window tree has to follow the current screen.
        EXPECT_EQ(estado_->gestor->GetRaiz(), estado_->*c.destino);
        // Escape on the screen below goes back to the main menu.
        estado_->OnInput(Tecla(27));
        // This Escape went in through the state's OnInput, so the state had to pass it on to the
        // screen that was showing.
        EXPECT_EQ(estado_->GetPantallaActual(), &p);
    }
    EXPECT_FALSE(IsSalirPedido());
    // Exit is kept out of the table because it shows no screen: it raises the quit request, which
    // the line above needs to find unset.
    p.OnNotificaHija(p.GetBoton(PantallaPrincipal::BOTON_SALIR), NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_TRUE(IsSalirPedido());
}

TEST_F(PantallaPrincipalTest, ActivacionesEligenPantallaUnaVez) {
    Instala(true, true);
    // Built by hand and not with AbreMenu, because the intro that AbreMenu skips is part of what
    // is checked here.
    estado_ = new EstadoMenuPrincipal;
    ASSERT_EQ(estado_->Init(), 0);
    // The first activation shows the intro, which hands over to the main menu.
    estado_->Activa();
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaVideo);
    for (int i = 0; i < 8 && estado_->GetPantallaActual() == estado_->pantallaVideo; ++i) estado_->Update();
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPrincipal);
    estado_->Desactiva();
    // Deactivating takes the screen out of the window tree.
    EXPECT_EQ(estado_->gestor->GetRaiz(), nullptr);
    struct Caso {
        // A pointer to the method that leaves the mark, called while the state is inactive so that
        // the next activation finds it.
        void (EstadoMenuPrincipal::*marca)();
        PantallaMenu* EstadoMenuPrincipal::*pantalla;
    };
    const Caso casos[] = {
        {&EstadoMenuPrincipal::MarcaVueltaOpciones, &EstadoMenuPrincipal::pantallaOpcionesJuego},
        {&EstadoMenuPrincipal::MarcaVueltaTutorial, &EstadoMenuPrincipal::pantallaTutorial},
        {&EstadoMenuPrincipal::MarcaVueltaPartidas, &EstadoMenuPrincipal::pantallaCampana},
    };
    for (const Caso& c : casos) {
        (estado_->*c.marca)();
        estado_->Activa();
        // The first activation after a mark goes to the marked screen and uses the mark up, so the
        // second one below falls back to the main menu.
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->*c.pantalla);
        estado_->Desactiva();
        // Each choice acts once.
        estado_->Activa();
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPrincipal);
        estado_->Desactiva();
    }
    // Showing no screen leaves the window tree without a root.
    estado_->Activa();
    estado_->SetVentana(nullptr);
    EXPECT_EQ(estado_->gestor->GetRaiz(), nullptr);
    EXPECT_EQ(estado_->GetPantallaActual(), nullptr);
}

// Enter on exit leaves the quit request set for the rest of the run: kept last in the file.
TEST_F(PantallaPrincipalTest, SinLibreriaTomaElAspectoTextoYSeSaleConArribaEnter) {
    struct Caso {
        const char* que;
        std::string bytes; // empty: no file
    };
    // One row has no library at all, the other has a file of 300 equal bytes that is not a
    // library. Both must end in the text look although the configuration asks for the graphic one.
    const Caso casos[] = {{"missing", ""}, {"garbled", std::string(300, '\x7f')}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Instala(true, false);
        if (!c.bytes.empty()) {
            ASSERT_TRUE(EscribeFicheroDatos(dir_ / "DATA/MENUS/PRINCIPAL.GRL", c.bytes.data(), c.bytes.size()));
        }
        // Capture starts before the menu is built, as the complaint about the library is written
        // during that step.
        testing::internal::CaptureStderr();
        PantallaPrincipal& p = AbreMenu();
        const std::string err = testing::internal::GetCapturedStderr();
        // The message gives the path with backslashes, while the file is written under forward
        // slashes.
        EXPECT_NE(err.find("DATA\\MENUS\\PRINCIPAL.GRL"), std::string::npos) << err;
        EXPECT_FALSE(p.grafico);
        for (int i = 0; i < PantallaPrincipal::NUM_BOTONES; ++i) EXPECT_NE(p.botonesTexto[i], nullptr) << i;
        EXPECT_EQ(Enfocada(), p.botonesTexto[PantallaPrincipal::BOTON_UN_JUGADOR]);
        EXPECT_TRUE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla(38)));
        EXPECT_EQ(Enfocada(), p.botonesTexto[PantallaPrincipal::BOTON_SALIR]);
        // AbreMenu overwrites the pointer, so the state is deleted at the end of each pass.
        delete estado_;
        estado_ = nullptr;
    }
    // The garbled library from the last pass is still on disk, so this menu has the text look too.
    // Up wraps from the first choice to exit, and Enter (13) activates it.
    PantallaPrincipal& p = AbreMenu();
    p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla(38));
    EXPECT_TRUE(p.OnKey(CONTEXTO_MENU_PRINCIPAL, Tecla(13)));
    EXPECT_TRUE(IsSalirPedido());
}
