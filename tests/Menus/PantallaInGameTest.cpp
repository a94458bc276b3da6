// The in-game menu inside its state: the way back to the game, the questions before leaving or
// restarting, the quick load and save, and the screens it leads to.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/GrlMenuJuego.h"
#include "Main/EstadoMenuJuego.h"
#include "Main/PeticionAplicacion.h"
#include "Menus/PantallaInGame.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_BotonGrafico.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Runs the in-game menu state over a demo graphics library and a mission set in the session, and
// checks what each action leaves behind: the state's current screen and the pending request in
// g_GestorAplicacion. The requests are not executed, so their class and fields show what was asked
// for. Leaving and restarting take two notifications from the same button: the first opens the
// question, then SetRespuesta stores the answer, and the second acts on it. Tecla passes through
// the state, while Pulsa talks to the screen directly.
EventoInput EventoMenuJuego(int32_t tipo, int32_t a = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    return e;
}

// Get may give null, and a std::string must not be built from a null pointer. With empty text a
// comparison fails instead of crashing.
std::string TextoPeticionMenuJuego(const TextoPeticion& t) { return t.Get() ? t.Get() : ""; }

class PantallaInGameTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        CargaCadenasPrueba(*g_TablaCadenas, {"CONF", "MING", "MSDA", "MSGA", "MOPT", "MOPV", "MOPS", "MOPJ"});
        const std::vector<uint8_t> grl = GrlMenuJuegoDemo();
        std::filesystem::create_directories(dir_ / "DATA/MENUS");
        std::ofstream(dir_ / "DATA/MENUS/INGAME.GRL", std::ios::binary)
            .write(reinterpret_cast<const char*>(grl.data()), std::streamsize(grl.size()));
        ASSERT_EQ(g_Perfiles->Load(), 0);
        // The restart test expects this mission name back in its load request.
        g_SesionJuego->SetMision("PUERTO", "PUERTO");
        estado_ = std::make_unique<EstadoMenuJuego>();
        ASSERT_EQ(estado_->Init(), 0);
        estado_->Activa();
        ASSERT_EQ(estado_->GetPantallaActual(), estado_->pantallaInGame);
    }
    void TearDown() override {
        // The state goes first, while the environment it was built on is still standing.
        estado_.reset();
        EntornoMenus::TearDown();
    }

    PantallaInGame& Menu() { return *static_cast<PantallaInGame*>(estado_->pantallaInGame); }
    // Serves both as the press and as the return from the question: once an answer has been set,
    // the same notification makes the screen act on it.
    void Pulsa(int32_t boton) { Menu().OnNotificaHija(Menu().botones[boton], NOTIF_BOTON_ACTIVADO, 0); }
    void Tecla(int32_t codigo) { estado_->OnInput(EventoMenuJuego(EVT_TECLA_ABAJO, codigo)); }

    const PeticionAplicacion* Peticion() const { return g_GestorAplicacion->GetPeticion(); }
    int32_t EstadoPedido() const {
        auto* p = dynamic_cast<const PeticionCambiaEstado*>(Peticion());
        return p ? p->estado : -1;
    }

    std::unique_ptr<EstadoMenuJuego> estado_;
};

TEST_F(PantallaInGameTest, AbrirPoneLasImagenesYReescribeLosPerfiles) {
    for (V_BotonGrafico* b : Menu().botones) {
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->grafico, nullptr);
    }
    EXPECT_EQ(estado_->GetModoFondo(), EstadoMenuJuego::FONDO_IMAGEN);
    EXPECT_NE(estado_->imagenFondo, nullptr);
    // Removing the file first means that its presence at the end can only come from the second
    // Activa. The assertion also proves it existed, since remove returns false for a missing file.
    ASSERT_TRUE(std::filesystem::remove(RutaPerfiles()));
    estado_->Desactiva();
    EXPECT_EQ(estado_->GetPantallaActual(), nullptr);
    EXPECT_EQ(estado_->gestor->GetRaiz(), nullptr);
    estado_->Activa();
    EXPECT_TRUE(std::filesystem::exists(RutaPerfiles()));
}

TEST_F(PantallaInGameTest, EscapeBotonDerechoYMandoVuelvenAlJuego) {
    // Each event has its own way in: the key through the state's OnInput, the right button through
    // the screen's OnMouse and the user press through its Notifica.
    const EventoInput eventos[] = {EventoMenuJuego(EVT_TECLA_ABAJO, 27), EventoMenuJuego(EVT_DCHO_ABAJO),
                                   EventoMenuJuego(EVT_USUARIO_PULSA, 0)};
    for (const EventoInput& e : eventos) {
        SCOPED_TRACE(e.tipo);
        // Going back to the game closed the menu in the previous pass, so it must be opened again.
        estado_->Activa();
        if (e.tipo == EVT_TECLA_ABAJO)
            estado_->OnInput(e);
        else if (e.tipo == EVT_DCHO_ABAJO)
            Menu().OnMouse(0, e);
        else
            Menu().Notifica(0, e);
        EXPECT_EQ(EstadoPedido(), ESTADO_JUEGO);
        EXPECT_EQ(estado_->GetPantallaActual(), nullptr);
        // A request of another state, so the next case's own shows.
        g_GestorAplicacion->PideEstado(ESTADO_NINGUNO);
    }
}

TEST_F(PantallaInGameTest, SalirYReiniciarSoloActuanTrasElSi) {
    // The order of the buttons matters. Leaving ends with no request pending, as the check inside
    // the question loop needs, while restarting leaves a mission load behind and so has to come
    // last.
    for (int32_t boton : {int32_t(PantallaInGame::BOTON_SALIR), int32_t(PantallaInGame::BOTON_REINICIAR)}) {
        SCOPED_TRACE(boton);
        estado_->Activa();
        // No comes first because it keeps the menu open, and the same button must then be able to
        // ask again. Yes closes the menu and ends the case.
        for (int32_t respuesta :
             {int32_t(PeticionConfirmacion::RESPUESTA_NO), int32_t(PeticionConfirmacion::RESPUESTA_SI)}) {
            Pulsa(boton);
            ASSERT_NE(Menu().GetPeticion(), nullptr);
            EXPECT_EQ(Peticion(), nullptr);
            EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaInGame);
            // This only records the answer; the menu acts when the button notifies again on the
            // next line.
            Menu().SetRespuesta(respuesta);
            Pulsa(boton);
        }
        EXPECT_EQ(Menu().GetPeticion(), nullptr);
        EXPECT_EQ(estado_->GetPantallaActual(), nullptr);
        if (boton == PantallaInGame::BOTON_REINICIAR) {
            auto* p = dynamic_cast<const PeticionCargaMision*>(Peticion());
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(TextoPeticionMenuJuego(p->nombre), "PUERTO");
            EXPECT_FALSE(p->previa);
        } else {
            // Leaving destroys the mission at once, with nothing left to run.
            EXPECT_EQ(Peticion(), nullptr);
        }
    }
}

TEST_F(PantallaInGameTest, LaCargaRapidaSinFicheroDejaElMenuYConFicheroLoCarga) {
    Pulsa(PantallaInGame::BOTON_CARGA_RAPIDA);
    EXPECT_EQ(Peticion(), nullptr);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaInGame);
    EXPECT_EQ(estado_->gestor->GetRaiz(), estado_->pantallaInGame);
    // The content does not matter to the menu, which asks for the load once the file is there. The
    // OUTPUT folder must already exist, because ofstream creates no folders.
    std::ofstream(dir_ / "OUTPUT/QS.SAV") << "x";
    Pulsa(PantallaInGame::BOTON_CARGA_RAPIDA);
    auto* p = dynamic_cast<const PeticionCargaPartida*>(Peticion());
    ASSERT_NE(p, nullptr);
    EXPECT_NE(TextoPeticionMenuJuego(p->fichero).find("QS.SAV"), std::string::npos);
    EXPECT_EQ(estado_->GetPantallaActual(), nullptr);
}

TEST_F(PantallaInGameTest, LaGrabacionRapidaPideGrabarYElMenuSigue) {
    Pulsa(PantallaInGame::BOTON_GRABA_RAPIDA);
    auto* p = dynamic_cast<const PeticionGrabaPartida*>(Peticion());
    ASSERT_NE(p, nullptr);
    EXPECT_NE(TextoPeticionMenuJuego(p->fichero).find("QS.SAV"), std::string::npos);
    // Unlike the quick load, the quick save leaves the menu open.
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaInGame);
}

TEST_F(PantallaInGameTest, ElTecladoRecorreLosBotonesEnSuOrden) {
    // Exit, quick load, quick save, then restart before load: three steps down reach restart.
    for (int i = 0; i < 3; i++) Tecla(40);
    Tecla(13);
    ASSERT_NE(Menu().GetPeticion(), nullptr);
    // The question keeps the button that raised it, which shows where the three steps ended.
    EXPECT_EQ(Menu().GetPeticion()->hija, Menu().botones[PantallaInGame::BOTON_REINICIAR]);
    // The question has to be answered before the keys can move the focus again; No leaves the menu
    // open with restart as the starting point.
    Menu().SetRespuesta(PeticionConfirmacion::RESPUESTA_NO);
    Pulsa(PantallaInGame::BOTON_REINICIAR);
    // From restart up past the first button wraps round to options, the last.
    for (int i = 0; i < 4; i++) Tecla(38);
    Tecla(13);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaOpciones);
}

TEST_F(PantallaInGameTest, CargarGrabarYOpcionesLlevanASusPantallasYEscapeVuelveAlMenu) {
    // Pointers to members let the table name the target screens without a state object; they are
    // resolved against estado_ inside the loop.
    const struct {
        int32_t boton;
        PantallaMenu* EstadoMenuJuego::*pantalla;
    } casos[] = {
        {PantallaInGame::BOTON_CARGAR, &EstadoMenuJuego::pantallaCargarPartida},
        {PantallaInGame::BOTON_GRABAR, &EstadoMenuJuego::pantallaGrabarPartida},
        {PantallaInGame::BOTON_OPCIONES, &EstadoMenuJuego::pantallaOpciones},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        Pulsa(c.boton);
        ASSERT_EQ(estado_->GetPantallaActual(), (*estado_).*c.pantalla);
        EXPECT_EQ(estado_->gestor->GetRaiz(), (*estado_).*c.pantalla);
        // Escape also prepares the next case, which presses its button on the menu without calling
        // Activa again.
        Tecla(27);
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaInGame);
        // These screens change inside the state, so the application is asked for nothing.
        EXPECT_EQ(Peticion(), nullptr);
    }
}

} // namespace
