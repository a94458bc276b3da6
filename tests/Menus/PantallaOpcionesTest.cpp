// The options hub and its video, sound and game screens in the main menu and the in-game menu:
// the resolution arrows, where each screen leads and returns, what each control stores in the
// options file and what it tells the menu music.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/GrlOpciones.h"
#include "Main/EstadoMenuJuego.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/PeticionAplicacion.h"
#include "comun/LienzoPrueba.h"
#include "Menus/PantallaOpciones.h"
#include "Menus/PantallaOpcionesJuego.h"
#include "Menus/PantallaOpcionesSonido.h"
#include "Menus/PantallaOpcionesVideo.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_BotonTexto.h"
#include "Ventanas/V_Deslizador.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Drives the option screens of two menu states with made-up key, mouse and slider events, then
// reads back the current screen, the options in memory and the options stored on disk. The fixture
// writes demo fonts and picture libraries under dir_, points g_Opciones at its own object and
// builds a main menu state and an in-game state. Tests show a screen through Hub, Video, Sonido or
// Juego, which take the kind of owner, so one test body can serve both. Leidas loads the file into
// a fresh object, which tells a stored value from one that is merely in memory.
EventoInput EventoOpciones(int32_t tipo, int32_t a = 0, int32_t b = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    e.b = b;
    return e;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the
// library can be opened as soon as this returns. Binary mode keeps the bytes from being changed by
// newline translation.
void EscribeGrlOpciones(const std::filesystem::path& ruta, const std::vector<uint8_t>& grl) {
    std::ofstream(ruta, std::ios::binary).write(reinterpret_cast<const char*>(grl.data()), std::streamsize(grl.size()));
}

class PantallaOpcionesTest : public EntornoMenus {
protected:
    // Order matters here. The fonts and libraries are on disk, and g_Opciones already points at
    // the test's own options, before either state is built and initialised.
    void SetUp() override {
        EntornoMenus::SetUp();
        parser_.Init();
        g_ParserMsb = &parser_;
        CargaCadenasPrueba(*g_TablaCadenas, {"R640", "R800", "R024", "R280", "DET0", "DET1", "DET2", "DET3", "MVOK",
                                             "PBAJ", "PMED", "PALT", "MOPT", "MOPV", "MOPS", "MOPJ"});
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        std::filesystem::create_directories(dir_ / "DATA/MENUS");
        EscribeGrlOpciones(dir_ / "DATA/MENUS/OPTIONS.GRL", GrlOpcionesDemo());
        EscribeGrlOpciones(dir_ / "DATA/MENUS/VIDEOOPTS.GRL", GrlOpcionesVideoDemo());
        EscribeGrlOpciones(dir_ / "DATA/MENUS/soundopts.GRL", GrlOpcionesSonidoDemo());
        EscribeGrlOpciones(dir_ / "DATA/MENUS/gameoptions.GRL", GrlOpcionesJuegoDemo());
        ASSERT_EQ(g_Perfiles->Load(), 0);
        // Kept so that TearDown can put it back; opciones_ belongs to the fixture and ends with
        // it.
        antes_ = g_Opciones;
        g_Opciones = &opciones_;
        principal_ = std::make_unique<EstadoMenuPrincipal>();
        ASSERT_EQ(principal_->Init(), 0);
        principal_->SetMusica(true);
        juego_ = std::make_unique<EstadoMenuJuego>();
        ASSERT_EQ(juego_->Init(), 0);
    }
    // Undoes SetUp from the end. The states go first, while the options, fonts and parser they
    // were built with are still in place, and the globals are reset before the objects they point
    // at are gone.
    void TearDown() override {
        juego_.reset();
        principal_.reset();
        g_Opciones = antes_;
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    // The screen of the main menu (kind 0) or of the in-game menu (kind 1) behind a field, opened.
    template <class T>
    T& Abre(int32_t tipo, PantallaMenu* EstadoMenuPrincipal::*campoPrincipal,
            PantallaMenu* EstadoMenuJuego::*campoJuego) {
        // The screen is shown again even if it is already the current one, so a test can call an
        // opener at any point. A kind other than DUENO_MENU_PRINCIPAL is taken as the in-game
        // menu.
        if (tipo == DUENO_MENU_PRINCIPAL) {
            principal_->SetVentana((*principal_).*campoPrincipal);
            // The field is a plain PantallaMenu pointer and the cast is not checked at run time,
            // so T has to be the class that the field really holds.
            return *static_cast<T*>((*principal_).*campoPrincipal);
        }
        // The in-game state shows its screens through SetVentanaC, where the main menu state uses
        // SetVentana.
        juego_->SetVentanaC((*juego_).*campoJuego);
        return *static_cast<T*>((*juego_).*campoJuego);
    }
    // Passes the field of the same screen in both owners; Abre follows just the one that matches
    // tipo. Video, Sonido and Juego work the same way.
    PantallaOpciones& Hub(int32_t tipo) {
        return Abre<PantallaOpciones>(tipo, &EstadoMenuPrincipal::pantallaOpciones, &EstadoMenuJuego::pantallaOpciones);
    }
    PantallaOpcionesVideo& Video(int32_t tipo) {
        return Abre<PantallaOpcionesVideo>(tipo, &EstadoMenuPrincipal::pantallaOpcionesVideo,
                                           &EstadoMenuJuego::pantallaOpcionesVideo);
    }
    PantallaOpcionesSonido& Sonido(int32_t tipo) {
        return Abre<PantallaOpcionesSonido>(tipo, &EstadoMenuPrincipal::pantallaOpcionesSonido,
                                            &EstadoMenuJuego::pantallaOpcionesSonido);
    }
    PantallaOpcionesJuego& Juego(int32_t tipo) {
        return Abre<PantallaOpcionesJuego>(tipo, &EstadoMenuPrincipal::pantallaOpcionesJuego,
                                           &EstadoMenuJuego::pantallaOpcionesJuego);
    }
    // Reads the current screen without changing it, to see where a key or a button led.
    PantallaMenu* Actual(int32_t tipo) const {
        return tipo == DUENO_MENU_PRINCIPAL ? principal_->GetPantallaActual() : juego_->GetPantallaActual();
    }
    // Unlike Hub, this gives the pointer without showing the screen. Calling Hub in an expectation
    // would open the hub and hide a control that led elsewhere.
    PantallaMenu* HubDe(int32_t tipo) const {
        return tipo == DUENO_MENU_PRINCIPAL ? principal_->pantallaOpciones : juego_->pantallaOpciones;
    }
    // Tests that care whether something was written remove this file first, so that finding it
    // afterwards proves a write.
    std::filesystem::path RutaOpciones() const { return dir_ / "OUTPUT/KSTV2.CFG"; }
    // The options as the file holds them now.
    std::unique_ptr<Opciones> Leidas() const {
        auto o = std::make_unique<Opciones>();
        o->SetDefaults();
        // ASSERT macros need a function that returns void, so a failed load is recorded here and
        // the caller goes on with what the object holds.
        EXPECT_EQ(o->Load(), 0);
        return o;
    }
    // Moves a slider as the player would and tells its screen.
    static void Mueve(PantallaMenu& p, V_Deslizador* d, int32_t v) {
        // A failure here leaves this helper but not the calling test, which carries on with its
        // next line.
        ASSERT_NE(d, nullptr);
        // The value goes in before the notification, which carries just 0 as its last argument:
        // the screen has to read the new position from the slider itself.
        d->SetValor(v);
        p.OnNotificaHija(d, NOTIF_SLIDER_H_MUEVE, 0);
    }
    // 27 is the key code of Escape. The event goes straight to the screen's OnKey, not through the
    // state.
    static void Escape(PantallaMenu& p) { p.OnKey(0, EventoOpciones(EVT_TECLA_ABAJO, 27)); }

    ParserMsb parser_;
    // g_Opciones points here during a test. It is declared before the two states, so it also
    // outlives them when the members are destroyed.
    Opciones opciones_;
    Opciones* antes_ = nullptr;
    std::unique_ptr<EstadoMenuPrincipal> principal_;
    std::unique_ptr<EstadoMenuJuego> juego_;
};

// Loops over this array run the same checks on the main menu first and on the in-game menu second.
constexpr int32_t kTiposDueno[] = {DUENO_MENU_PRINCIPAL, DUENO_MENU_JUEGO};

TEST_F(PantallaOpcionesTest, LasFlechasDelHubRecorrenLasResolucionesSinSalirDeLosExtremos) {
    // Each row is a start, an arrow and the result. At the ends the value stays put: 2 to the
    // right stays 2, 0 to the left stays 0. A start of 3, past the last resolution, goes to 2 with
    // the right arrow but to 0 with the left one, not to 2 as a plain step down would give.
    const struct {
        int32_t desde;
        bool derecha;
        int32_t hasta;
    } casos[] = {
        {0, true, 1},  {1, true, 2},  {2, true, 2},  {3, true, 2},
        {2, false, 1}, {1, false, 0}, {0, false, 0}, {3, false, 0},
    };
    for (int32_t tipo : kTiposDueno) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::to_string(tipo) + " " + std::to_string(c.desde) + (c.derecha ? " >" : " <"));
            // Set before the hub opens, because the screen takes its own copy of the mode on
            // opening; the ASSERT below checks that copy.
            opciones_.modoVideo = c.desde;
            std::filesystem::remove(RutaOpciones());
            PantallaOpciones& p = Hub(tipo);
            ASSERT_EQ(p.modoVideo, c.desde);
            // The middle of each arrow's box, and a point just outside it that does nothing.
            const int32_t x = p.offsetX + (c.derecha ? PantallaOpciones::kXFlechaDerecha + 10
                                                     : PantallaOpciones::kXFlechaIzquierda + 10);
            // Same x as the good click, but one row above the top of the arrow, so a change here
            // would mean that the box starts too high.
            p.OnMouse(0, EventoOpciones(EVT_IZQ_ABAJO, x, p.offsetY + PantallaOpciones::kYFlecha - 1));
            EXPECT_EQ(opciones_.modoVideo, c.desde);
            p.OnMouse(0, EventoOpciones(EVT_IZQ_ABAJO, x, p.offsetY + PantallaOpciones::kYFlecha + 17));
            EXPECT_EQ(p.modoVideo, c.hasta);
            EXPECT_EQ(opciones_.modoVideo, c.hasta);
            // Only a change is stored.
            ASSERT_EQ(std::filesystem::exists(RutaOpciones()), c.hasta != c.desde);
            // Without a change the file was removed above and not written again, so there is
            // nothing to load.
            if (c.hasta != c.desde) {
                EXPECT_EQ(Leidas()->modoVideo, c.hasta);
            }
        }
    }
}

TEST_F(PantallaOpcionesTest, ElHubLlevaASusPantallasYVuelveAlMenuDeSuDueno) {
    PantallaOpciones& principal = Hub(DUENO_MENU_PRINCIPAL);
    ASSERT_NE(principal.botonControles, nullptr);
    EXPECT_NE(principal.botonSonido->grafico, nullptr);
    // Pairs each door of the main menu's hub with the screen it must show.
    const struct {
        V_BotonGrafico* boton;
        PantallaMenu* destino;
    } casosPrincipal[] = {
        {principal.botonVideo, principal_->pantallaOpcionesVideo},
        {principal.botonControles, principal_->configuracionTeclas},
        {principal.botonSonido, principal_->pantallaOpcionesSonido},
        {principal.botonJuego, principal_->pantallaOpcionesJuego},
    };
    for (const auto& c : casosPrincipal) {
        // Each activation leaves the hub, so it is shown again before the next one. The reference
        // taken above is still used, as the state keeps the same screen object behind its field.
        Hub(DUENO_MENU_PRINCIPAL);
        principal.OnNotificaHija(c.boton, NOTIF_BOTON_ACTIVADO, 0);
        EXPECT_EQ(principal_->GetPantallaActual(), c.destino);
    }
    PantallaOpciones& juego = Hub(DUENO_MENU_JUEGO);
    // The in-game hub has no door to the key settings, so its pointer is null and must be checked
    // before use by code that serves both owners.
    EXPECT_EQ(juego.botonControles, nullptr);
    juego.OnNotificaHija(juego.botonSonido, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(juego_->GetPantallaActual(), juego_->pantallaOpcionesSonido);

    // Escape and the right button go back to the owner's first screen.
    for (int32_t tipo : kTiposDueno) {
        // The two owners keep their first screen in different places: a getter in the main menu, a
        // field in the in-game menu.
        PantallaMenu* primera =
            tipo == DUENO_MENU_PRINCIPAL ? principal_->GetPantallaPrincipal() : juego_->pantallaInGame;
        Escape(Hub(tipo));
        EXPECT_EQ(Actual(tipo), primera);
        Hub(tipo).OnMouse(0, EventoOpciones(EVT_DCHO_ABAJO));
        EXPECT_EQ(Actual(tipo), primera);
    }
}

// The button's rect has no width, so a hit cannot come from it and has to come from the opaque
// pixels of the picture. The misses sit close to the edge: 117,360 is one column left of the
// accepted 118, and 200,381 is two rows below the accepted 379.
TEST_F(PantallaOpcionesTest, ElBotonDeVideoSinTamanoSeAlcanzaPorSuImagen) {
    // The demo's video picture is opaque over the VIDEO box of the backgrounds only.
    const struct {
        int32_t x, y;
        bool video;
    } casos[] = {{118, 348, true}, {317, 379, true}, {10, 10, false}, {117, 360, false}, {200, 381, false}};
    for (int32_t tipo : kTiposDueno) {
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message() << tipo << ": " << c.x << "," << c.y);
            PantallaOpciones& hub = Hub(tipo);
            ASSERT_NE(hub.botonVideo->grafico, nullptr);
            EXPECT_EQ(hub.botonVideo->rect.ancho, 0);
            // A move to the same point comes before the press, as a real pointer would give.
            hub.OnMouse(0, EventoOpciones(EVT_RATON_MOVIDO, c.x, c.y));
            hub.OnMouse(0, EventoOpciones(EVT_IZQ_ABAJO, c.x, c.y));
            PantallaMenu* video =
                tipo == DUENO_MENU_PRINCIPAL ? principal_->pantallaOpcionesVideo : juego_->pantallaOpcionesVideo;
            // Comparing two booleans lets one line check both the hits and the misses.
            EXPECT_EQ(Actual(tipo) == video, c.video);
        }
    }
}

// Codes 38, 40 and 13 are up, down and Enter. The focus is on the first door when the hub opens,
// so two downs reach the third. The video button is not one of the stops: if it were the first,
// two downs in the main menu would end on sound.
TEST_F(PantallaOpcionesTest, ElTecladoDelHubRecorreSusPuertasEnOrden) {
    // Main menu: keyboard, sound, game; down twice reaches the game options.
    PantallaOpciones& p = Hub(DUENO_MENU_PRINCIPAL);
    p.OnKey(0, EventoOpciones(EVT_TECLA_ABAJO, 40));
    p.OnKey(0, EventoOpciones(EVT_TECLA_ABAJO, 40));
    p.OnKey(0, EventoOpciones(EVT_TECLA_ABAJO, 13));
    EXPECT_EQ(principal_->GetPantallaActual(), principal_->pantallaOpcionesJuego);
    // In a mission: sound, game; up from the first wraps round to the game options.
    PantallaOpciones& q = Hub(DUENO_MENU_JUEGO);
    q.OnKey(0, EventoOpciones(EVT_TECLA_ABAJO, 38));
    q.OnKey(0, EventoOpciones(EVT_TECLA_ABAJO, 13));
    EXPECT_EQ(juego_->GetPantallaActual(), juego_->pantallaOpcionesJuego);
}

TEST_F(PantallaOpcionesTest, ElHubDejaPasarLasTeclasQueNoSonDelMenu) {
    // A modified key, a key going up or a key the menus do not use is not the hub's: it stays open.
    const struct {
        // In this table tipo is the kind of key event; in the loops below, the variable of the
        // same name is the owner.
        int32_t tipo, tecla, modificadores;
        bool suya;
    } casos[] = {
        {EVT_TECLA_ABAJO, 27, MOD_SHIFT, false}, {EVT_TECLA_ARRIBA, 27, 0, false}, {EVT_TECLA_ABAJO, 65, 0, false},
        {EVT_TECLA_ABAJO, 40, MOD_SHIFT, false}, {EVT_TECLA_ABAJO, 40, 0, true},
    };
    for (int32_t tipo : kTiposDueno) {
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message() << tipo << ": " << c.tipo << " " << c.tecla << " " << c.modificadores);
            PantallaOpciones& hub = Hub(tipo);
            EventoInput e = EventoOpciones(c.tipo, c.tecla);
            e.modificadores = c.modificadores;
            // The return value says whether the hub used the key. The last row is used and still
            // leaves the hub open, because down just moves the focus.
            EXPECT_EQ(hub.OnKey(0, e), c.suya);
            EXPECT_EQ(Actual(tipo), HubDe(tipo));
        }
    }
}

TEST_F(PantallaOpcionesTest, LasOpcionesDeVideoGuardanLaResolucionSoloSiSeMovio) {
    for (int32_t tipo : kTiposDueno) {
        SCOPED_TRACE(tipo);
        // Put back for each owner, since the pass before ends with mode 0 stored.
        opciones_.modoVideo = 1;
        juego_->modoVideoCambiado = false;
        std::filesystem::remove(RutaOpciones());
        PantallaOpcionesVideo& p = Video(tipo);
        EXPECT_EQ(p.resolucion->valor, 1);
        EXPECT_EQ(p.detalle->valor, 3);
        EXPECT_NE(p.resolucion->imagenPulgar, nullptr);
        // Escape without moving stores nothing and arms nothing.
        Escape(p);
        EXPECT_EQ(Actual(tipo), HubDe(tipo));
        EXPECT_FALSE(std::filesystem::exists(RutaOpciones()));
        EXPECT_FALSE(juego_->modoVideoCambiado);
        // Moving alone stores nothing; the right button then stores and, in a mission, arms the switch.
        Video(tipo);
        Mueve(p, p.resolucion, 2);
        // The slider's new position stays in the screen until it closes, so the shared options
        // still hold the old mode.
        EXPECT_EQ(opciones_.modoVideo, 1);
        p.OnMouse(0, EventoOpciones(EVT_DCHO_ABAJO));
        EXPECT_EQ(Actual(tipo), HubDe(tipo));
        EXPECT_EQ(Leidas()->modoVideo, 2);
        // One line covers both owners: the flag must turn true in the in-game pass and stay false
        // in the main menu pass.
        EXPECT_EQ(juego_->modoVideoCambiado, tipo == DUENO_MENU_JUEGO);
        // Accept stores the slider's value.
        Video(tipo);
        // The options hold 2 by now, so a 0 in the file can come from nothing but the slider.
        Mueve(p, p.resolucion, 0);
        p.OnNotificaHija(p.botonAceptar, NOTIF_BOTON_ACTIVADO, 0);
        EXPECT_EQ(Actual(tipo), HubDe(tipo));
        EXPECT_EQ(Leidas()->modoVideo, 0);
    }
}

TEST_F(PantallaOpcionesTest, UnVolumenSeGuardaConLaCentesimaSimpleYSeReabreTruncado) {
    // 0.01f lies slightly below a hundredth. Position 1 is stored as 0.01f, a hundred times that
    // falls just short of 1, and truncation reopens the slider at 0. Position 70 is stored as
    // about 0.69999999, which gives 69.999999 and reopens at 69. For 50 and 100 the rounding to
    // float lands exactly on 0.5 and 1.0, so they come back unchanged.
    const struct {
        int32_t posicion;
        float guardado;
        int32_t reabierto;
    } casos[] = {
        {100, 1.0f, 100}, {0, 0.0f, 0}, {70, float(70 * double(0.01f)), 69}, {50, 0.5f, 50}, {1, 0.01f, 0},
    };
    // Index i ties a slider to its option, so this list and the one read from the file below must
    // keep the order of the screen's volumenes.
    float* const campos[] = {&opciones_.volEfectosJuego, &opciones_.volMusicaJuego, &opciones_.volGeneral,
                             &opciones_.volAllied, &opciones_.volBriefing};
    for (int32_t tipo : kTiposDueno) {
        for (const auto& c : casos) {
            for (int32_t i = 0; i < PantallaOpcionesSonido::kNumVolumenes; i++) {
                SCOPED_TRACE(std::to_string(tipo) + " slider " + std::to_string(i) + " at " +
                             std::to_string(c.posicion));
                PantallaOpcionesSonido& p = Sonido(tipo);
                Mueve(p, p.volumenes[i], c.posicion);
                EXPECT_EQ(*campos[i], c.guardado);
                // The file is read while the screen is still open: moving a volume stores it at
                // once, whereas the video screen waits until it is left.
                std::unique_ptr<Opciones> leidas = Leidas();
                const float* leido[] = {&leidas->volEfectosJuego, &leidas->volMusicaJuego, &leidas->volGeneral,
                                        &leidas->volAllied, &leidas->volBriefing};
                // The value in memory is compared exactly above; the one that has been through the
                // file is allowed a small float tolerance.
                EXPECT_FLOAT_EQ(*leido[i], c.guardado);
                Escape(p);
                EXPECT_EQ(Actual(tipo), HubDe(tipo));
                // Opening the screen again sets the slider from the stored float, and this is
                // where the truncation shows.
                EXPECT_EQ(Sonido(tipo).volumenes[i]->valor, c.reabierto);
            }
        }
    }
    EXPECT_LT(opciones_.volBriefing, 0.7f);
}

TEST_F(PantallaOpcionesTest, ElInterruptorDeMusicaEnciendeYApagaLaDelMenuAlMomento) {
    for (int32_t tipo : kTiposDueno) {
        SCOPED_TRACE(tipo);
        // The switch runs backwards: 0 is on and 1 is off. With music off in the options, the
        // slider must open at 1.
        opciones_.musicaJuego = false;
        PantallaOpcionesSonido& p = Sonido(tipo);
        EXPECT_EQ(p.musica->valor, 1);
        // A pointer to the state's own field, so that each check below reads the channel as it is
        // then. A value of -1 means that no music is playing.
        const int32_t* canal = tipo == DUENO_MENU_PRINCIPAL ? &principal_->canalMusica : &juego_->canalMusica;
        EXPECT_EQ(*canal, -1);
        Mueve(p, p.musica, 0);
        EXPECT_TRUE(opciones_.musicaJuego);
        EXPECT_TRUE(Leidas()->musicaJuego);
        EXPECT_NE(*canal, -1);
        Mueve(p, p.musica, 1);
        EXPECT_FALSE(Leidas()->musicaJuego);
        EXPECT_EQ(*canal, -1);
        EXPECT_EQ(Sonido(tipo).musica->valor, 1);
    }
}

TEST_F(PantallaOpcionesTest, LasOpcionesDeJuegoEnPartidaSoloTienenAyudasYRuidos) {
    PantallaOpcionesJuego& juego = Juego(DUENO_MENU_JUEGO);
    // In a mission these three controls are not created and their pointers stay null, so code
    // shared by both owners has to check them.
    EXPECT_EQ(juego.cargaDinamica, nullptr);
    EXPECT_EQ(juego.calidad, nullptr);
    EXPECT_EQ(juego.botonPrueba, nullptr);
    PantallaOpcionesJuego& principal = Juego(DUENO_MENU_PRINCIPAL);
    ASSERT_NE(principal.cargaDinamica, nullptr);
    ASSERT_NE(principal.calidad, nullptr);
    ASSERT_NE(principal.botonPrueba, nullptr);
    // The picture is in place once the screen is open. It is dropped on closing, so each opening
    // has to set it again.
    EXPECT_NE(principal.botonPrueba->grafico, nullptr);
    EXPECT_TRUE(principal.calidad->activo);
    // Closing lets go of the library's images.
    Escape(principal);
    EXPECT_EQ(principal.botonPrueba->grafico, nullptr);
}

TEST_F(PantallaOpcionesTest, LosInterruptoresDeJuegoMuestranYGuardanSuSentido) {
    // Tooltips and noise drawing: 0 is on. Dynamic loading: 1 is on.
    opciones_.tooltip = true;
    opciones_.pintarSonidos = false;
    // A stored 5 shows as 1: the switch tells just zero from nonzero. Moving it back to on further
    // down therefore stores 1, not 5.
    opciones_.cargaDinamicaEscenarios3D = 5;
    opciones_.nivel = 1;
    PantallaOpcionesJuego& p = Juego(DUENO_MENU_PRINCIPAL);
    EXPECT_EQ(p.tooltips->valor, 0);
    EXPECT_EQ(p.sonidos->valor, 1);
    EXPECT_EQ(p.cargaDinamica->valor, 1);
    EXPECT_EQ(p.calidad->valor, 1);

    Mueve(p, p.tooltips, 1);
    Mueve(p, p.sonidos, 0);
    EXPECT_FALSE(opciones_.tooltip);
    EXPECT_TRUE(opciones_.pintarSonidos);
    // The two moves so far changed the options in memory and marked them as modified.
    EXPECT_TRUE(opciones_.IsModificado());
    Mueve(p, p.calidad, 0);
    EXPECT_EQ(opciones_.nivel, 0);
    // The dynamic-loading switch writes the file, with what changed before it.
    Mueve(p, p.cargaDinamica, 0);
    std::unique_ptr<Opciones> leidas = Leidas();
    EXPECT_EQ(leidas->cargaDinamicaEscenarios3D, 0);
    EXPECT_FALSE(leidas->tooltip);
    EXPECT_TRUE(leidas->pintarSonidos);
    EXPECT_EQ(leidas->nivel, 0);
    Mueve(p, p.cargaDinamica, 1);
    EXPECT_EQ(Leidas()->cargaDinamicaEscenarios3D, 1);
    // Tooltips were turned off above, and off is 1 on this slider, so the reopened screen must
    // show 1.
    EXPECT_EQ(Juego(DUENO_MENU_PRINCIPAL).tooltips->valor, 1);
}

TEST_F(PantallaOpcionesTest, LaCalidadNuevaSeAvisaALaMisionEnCurso) {
    SupraInterfaz supra;
    supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
    // supra is local to this test, so the global must be put back before it goes out of scope. The
    // checks here are EXPECTs, which do not stop the test; an ASSERT that failed would skip the
    // last line and leave the global pointing at a dead object.
    SupraInterfaz* anterior = g_SupraInterfaz;
    g_SupraInterfaz = &supra;
    PantallaOpcionesJuego& p = Juego(DUENO_MENU_PRINCIPAL);
    // A game screen without a loaded mission is told nothing.
    Mueve(p, p.calidad, 2);
    EXPECT_EQ(opciones_.nivel, 2);
    EXPECT_EQ(supra.gestorInterfaz->calidadNueva, 0);
    supra.misionCargada = 1;
    Mueve(p, p.calidad, 1);
    EXPECT_EQ(opciones_.nivel, 1);
    EXPECT_EQ(supra.gestorInterfaz->calidadNueva, 1);
    // Clears the flag raised by the quality change, so that the next check can tell whether the
    // tooltips switch raises it again.
    supra.gestorInterfaz->Reset();
    EXPECT_EQ(supra.gestorInterfaz->calidadNueva, 0);
    // The other switches leave the flag alone.
    Mueve(p, p.tooltips, 1);
    EXPECT_EQ(supra.gestorInterfaz->calidadNueva, 0);
    supra.misionCargada = 0;
    g_SupraInterfaz = anterior;
}

TEST_F(PantallaOpcionesTest, LaPruebaDeRendimientoParaLaMusicaYVuelveALasOpcionesDeJuego) {
    opciones_.musicaJuego = true;
    PantallaOpcionesJuego& p = Juego(DUENO_MENU_PRINCIPAL);
    principal_->SetMusicaMenu(true);
    // Without music playing first, the -1 expected after the button would prove nothing.
    ASSERT_NE(principal_->canalMusica, -1);
    p.OnNotificaHija(p.botonPrueba, NOTIF_BOTON_ACTIVADO, 0);
    // dynamic_cast gives null both for a missing request and for one of another kind, so this
    // checks that a request exists and that it is the right one.
    EXPECT_NE(dynamic_cast<const PeticionCalibracion*>(g_GestorAplicacion->GetPeticion()), nullptr);
    EXPECT_EQ(principal_->canalMusica, -1);
    EXPECT_TRUE(principal_->vueltaOpciones);
}

TEST_F(PantallaOpcionesTest, ElHubEscribeLaResolucionSoloParaLosTresModosConNombre) {
    vista_prueba::LienzoMemoria lienzo;
    ASSERT_EQ(lienzo.error, 0);
    PantallaOpciones& p = Hub(DUENO_MENU_PRINCIPAL);
    // The text's box between the arrows.
    auto caja = [&](int32_t modo) {
        // Changes the screen's own copy of the mode and not the options, so values outside the
        // three named modes can be drawn directly.
        p.modoVideo = modo;
        // Wiped before each drawing, so that text left by an earlier mode cannot count as text of
        // this one.
        lienzo.Llena(0);
        p.Draw(lienzo.area);
        std::vector<uint16_t> v;
        for (int32_t y = p.offsetY + 120; y < p.offsetY + 150; y++)
            for (int32_t x = p.offsetX + 211; x < p.offsetX + 428; x++) v.push_back(lienzo.Pixel(x, y));
        return v;
    };
    // Mode 3 has no name, so its box holds whatever the screen draws there without text. The
    // others are compared with that picture and not with zeros, since a background may show
    // through.
    const std::vector<uint16_t> vacia = caja(3);
    EXPECT_EQ(caja(-1), vacia);
    for (int32_t modo : {0, 1, 2}) {
        SCOPED_TRACE(modo);
        EXPECT_NE(caja(modo), vacia);
    }
    // Being different from the empty box is not enough: two modes must also write different text.
    EXPECT_NE(caja(0), caja(2));
    // Every options screen of both owners draws, with and without its library.
    for (int32_t tipo : kTiposDueno) {
        Video(tipo).Draw(lienzo.area);
        Sonido(tipo).Draw(lienzo.area);
        Juego(tipo).Draw(lienzo.area);
    }
    g_GestorAplicacion->Calibracion().resultado = 2;
    Juego(DUENO_MENU_PRINCIPAL).Draw(lienzo.area);
    // Removing the folder makes the next openings find no library. The drawings from here on have
    // no expectation of their own; getting through them is the check.
    std::filesystem::remove_all(dir_ / "DATA/MENUS");
    Hub(DUENO_MENU_JUEGO).Draw(lienzo.area);
    Sonido(DUENO_MENU_JUEGO).Draw(lienzo.area);
}

} // namespace
