// The network in-game menu inside its state: the way back to the game, the leave, restart and
// quick load and save going through the network game, and the options screens behind it.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/GrlMenuJuego.h"
#include "Main/EstadoMenuJuegoRed.h"
#include "Main/PeticionAplicacion.h"
#include "Menus/PantallaInGameRed.h"
#include "Red/PartidaRed.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_BotonGrafico.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Drives the network in-game menu through its state and reads the outcome in three places: the
// state's current screen, the application's pending request and the request flags of a PartidaRed.
// Nothing carries those requests out, so a test sees what was asked for, not its effect. SetUp
// hands partida_ to the state and opens the menu, so a test starts with that screen current. Tecla
// enters through the state and so covers its routing of keys, while Pulsa sends the screen a
// button's activation notification directly. This helper builds their events; for a key event, a
// is the key code.
EventoInput EventoMenuJuegoRed(int32_t tipo, int32_t a = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    return e;
}

class PantallaInGameRedTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        CargaCadenasPrueba(*g_TablaCadenas, {"CONF", "MING", "MSDA", "MSGA", "MOPT", "MOPV", "MOPS", "MOPJ"});
        const std::vector<uint8_t> grl = GrlMenuJuegoDemo();
        std::filesystem::create_directories(dir_ / "DATA/MENUS");
        // The stream is a temporary, so the file is closed at the end of this statement, before
        // the state that needs it is created.
        std::ofstream(dir_ / "DATA/MENUS/INGAME.GRL", std::ios::binary)
            .write(reinterpret_cast<const char*>(grl.data()), std::streamsize(grl.size()));
        ASSERT_EQ(g_Perfiles->Load(), 0);
        g_SesionJuego->SetMision("PUERTO", "PUERTO");
        estado_ = std::make_unique<EstadoMenuJuegoRed>();
        ASSERT_EQ(estado_->Init(), 0);
        // Set after Init and before Activa, so the screen opens with the test's own game and its
        // flags can be read from partida_.
        estado_->partida = &partida_;
        estado_->Activa();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so Menu can cast the
        // screen without checking it.
        ASSERT_EQ(estado_->GetPantallaActual(), estado_->pantallaInGame);
    }
    void TearDown() override {
        estado_.reset();
        EntornoMenus::TearDown();
    }

    PantallaInGameRed& Menu() { return *static_cast<PantallaInGameRed*>(estado_->pantallaInGame); }
    void Pulsa(int32_t boton) { Menu().OnNotificaHija(Menu().botones[boton], NOTIF_BOTON_ACTIVADO, 0); }
    void Tecla(int32_t codigo) { estado_->OnInput(EventoMenuJuegoRed(EVT_TECLA_ABAJO, codigo)); }

    const PeticionAplicacion* Peticion() const { return g_GestorAplicacion->GetPeticion(); }
    // Gives -1 both when nothing is pending and when the request is of another class, as
    // dynamic_cast turns either into null.
    int32_t EstadoPedido() const {
        auto* p = dynamic_cast<const PeticionCambiaEstado*>(Peticion());
        return p ? p->estado : -1;
    }
    // Looks in the fixture's partida_ alone; a flag raised in the application's own partidaRed
    // does not show here.
    bool AlgunaPeticionRed() {
        for (int32_t p = 0; p < kNumPeticionesRed; ++p)
            if (partida_.Peticion(p)) return true;
        return false;
    }

    // Declared before estado_ so that it is destroyed after it: the state holds its address.
    PartidaRed partida_;
    std::unique_ptr<EstadoMenuJuegoRed> estado_;
};

TEST_F(PantallaInGameRedTest, AbrirPoneSuFondoYSusCincoBotones) {
    EXPECT_EQ(Menu().tipoDueno, DUENO_MENU_JUEGO_RED);
    for (V_BotonGrafico* b : Menu().botones) {
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->grafico, nullptr);
    }
    EXPECT_EQ(estado_->GetModoFondo(), EstadoMenuJuego::FONDO_IMAGEN);
    ASSERT_NE(estado_->imagenFondo, nullptr);
    EXPECT_EQ(estado_->imagenFondo, estado_->GetGraficoFondoB(PantallaInGameRed::kFondo));
    // The exit button has the focus the first time; then the one left focused.
    EXPECT_EQ(Menu().enfocada, Menu().botones[PantallaInGameRed::BOTON_SALIR]);
    Tecla(40);
    Tecla(40);
    EXPECT_EQ(Menu().enfocada, Menu().botones[PantallaInGameRed::BOTON_GRABA_RAPIDA]);
    // The root window goes away but the screen object stays, and with it the focused button that
    // the next Activa shows again.
    estado_->Desactiva();
    EXPECT_EQ(estado_->gestor->GetRaiz(), nullptr);
    estado_->Activa();
    EXPECT_EQ(Menu().enfocada, Menu().botones[PantallaInGameRed::BOTON_GRABA_RAPIDA]);
}

TEST_F(PantallaInGameRedTest, EscapeYBotonDerechoVuelvenAlJuegoSinPedirNada) {
    const EventoInput eventos[] = {EventoMenuJuegoRed(EVT_TECLA_ABAJO, 27), EventoMenuJuegoRed(EVT_DCHO_ABAJO)};
    for (const EventoInput& e : eventos) {
        SCOPED_TRACE(e.tipo);
        // The previous pass closed the menu, so it has to be opened again here.
        estado_->Activa();
        if (e.tipo == EVT_TECLA_ABAJO)
            estado_->OnInput(e);
        else
            Menu().OnMouse(0, e);
        EXPECT_EQ(EstadoPedido(), ESTADO_JUEGO);
        EXPECT_EQ(estado_->GetPantallaActual(), nullptr);
        EXPECT_FALSE(AlgunaPeticionRed());
        // Replaces the pending request; otherwise the ESTADO_JUEGO of this pass would satisfy the
        // next one.
        g_GestorAplicacion->PideEstado(ESTADO_NINGUNO);
    }
}

TEST_F(PantallaInGameRedTest, SalirYReiniciarLevantanLaPeticionDeRedSinPreguntar) {
    struct Caso {
        int32_t boton;
        int32_t peticion;
    };
    for (const Caso& c : {Caso{PantallaInGameRed::BOTON_SALIR, PETICION_ABANDONAR},
                          Caso{PantallaInGameRed::BOTON_REINICIAR, PETICION_RESTART}}) {
        SCOPED_TRACE(c.boton);
        // Without this the flag raised by the exit case would still be set in the restart case.
        partida_.LimpiaPeticiones();
        estado_->Activa();
        Pulsa(c.boton);
        // This is the screen's own confirmation question, not the application request that
        // Peticion() reads.
        EXPECT_EQ(Menu().GetPeticion(), nullptr);
        // The restart goes through the game session to the application's runner.
        PartidaRed& red = c.peticion == PETICION_RESTART ? g_GestorAplicacion->partidaRed : partida_;
        EXPECT_TRUE(red.Peticion(c.peticion));
        EXPECT_EQ(estado_->GetPantallaActual(), nullptr);
        EXPECT_EQ(estado_->gestor->GetRaiz(), nullptr);
        // Every machine acts at the request's turn: nothing is launched here.
        EXPECT_EQ(Peticion(), nullptr);
    }
}

TEST_F(PantallaInGameRedTest, CargaYGrabacionRapidas) {
    // There is no OUTPUT/QS.SAV yet, so the quick load must ask for nothing and leave the menu
    // open.
    Pulsa(PantallaInGameRed::BOTON_CARGA_RAPIDA);
    EXPECT_EQ(Peticion(), nullptr);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaInGame);
    Pulsa(PantallaInGameRed::BOTON_GRABA_RAPIDA);
    auto* g = dynamic_cast<const PeticionGrabaPartida*>(Peticion());
    ASSERT_NE(g, nullptr);
    EXPECT_NE(std::string(g->fichero.Get() ? g->fichero.Get() : "").find("QS.SAV"), std::string::npos);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaInGame);
    // The save was requested but not run, so the test writes the file itself. One byte is enough
    // for the menu to ask for the load.
    std::ofstream(dir_ / "OUTPUT/QS.SAV") << "x";
    Pulsa(PantallaInGameRed::BOTON_CARGA_RAPIDA);
    EXPECT_NE(dynamic_cast<const PeticionCargaPartida*>(Peticion()), nullptr);
    EXPECT_EQ(estado_->GetPantallaActual(), nullptr);
    EXPECT_FALSE(AlgunaPeticionRed());
}

TEST_F(PantallaInGameRedTest, OpcionesYSuVueltaAlMenuDeRed) {
    // Four steps down reach options, the last button.
    for (int i = 0; i < 4; i++) Tecla(40);
    Tecla(13);
    ASSERT_EQ(estado_->GetPantallaActual(), estado_->pantallaOpciones);
    EXPECT_EQ(estado_->gestor->GetRaiz(), estado_->pantallaOpciones);
    // Escape goes back one level here, to the menu and not to the game, so no change of state is
    // requested.
    Tecla(27);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaInGame);
    EXPECT_EQ(Peticion(), nullptr);
}

} // namespace
