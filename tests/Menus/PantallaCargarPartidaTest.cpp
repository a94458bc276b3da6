// The load-game screen in the main menu and in the in-game menu: the profile's slots, loading a
// used slot only when its file is there, the quick load, and the way back.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "Main/EstadoMenuJuego.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/PeticionAplicacion.h"
#include "Menus/PantallaCargarPartida.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Opens the load screen inside the two real menu states, over a temporary game folder, and feeds
// it keys, mouse events and button notifications directly. Each outcome is read in two places: the
// request pending in g_GestorAplicacion and the screen the state has current. A load that goes
// through leaves a PeticionCargaPartida and no current screen, while a refused one leaves no
// request and the same screen open. The request is global, so a test that loads and then goes
// round again has to clear it first.
EventoInput EventoCargar(int32_t tipo, int32_t a = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    return e;
}

class PantallaCargarPartidaTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        parser_.Init();
        g_ParserMsb = &parser_;
        CargaCadenasPrueba(*g_TablaCadenas, {"UNUS", "CONF", "MING"});
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        ASSERT_EQ(g_Perfiles->Load(), 0);
        opciones_.musicaJuego = true;
        // The previous options are kept because opciones_ dies with the fixture; TearDown puts the
        // old pointer back once both states are gone.
        antes_ = g_Opciones;
        g_Opciones = &opciones_;
        principal_ = std::make_unique<EstadoMenuPrincipal>();
        ASSERT_EQ(principal_->Init(), 0);
        juego_ = std::make_unique<EstadoMenuJuego>();
        ASSERT_EQ(juego_->Init(), 0);
        id_ = g_Perfiles->GetPerfil(0)->id;
        // A new profile comes with free slots; these tests start from none.
        g_Perfiles->FindPorId(id_)->huecos.clear();
    }
    // Runs SetUp backwards: the states go first, while the options, fonts and parser they were
    // built with still exist.
    void TearDown() override {
        juego_.reset();
        principal_.reset();
        g_Opciones = antes_;
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    // The load screen of the main menu (kind 0) or of the in-game menu (kind 1), just opened.
    PantallaCargarPartida& Abre(int32_t tipo) {
        PantallaMenu* p = nullptr;
        if (tipo == DUENO_MENU_PRINCIPAL) {
            principal_->SetVentana(principal_->pantallaCargarPartida);
            p = principal_->GetPantallaActual();
        } else {
            juego_->SetVentanaC(juego_->pantallaCargarPartida);
            p = juego_->GetPantallaActual();
        }
        // The cast is unchecked, so it holds only because the switch above has just made the load
        // screen current.
        return *static_cast<PantallaCargarPartida*>(p);
    }
    PantallaMenu* Actual(int32_t tipo) const {
        return tipo == DUENO_MENU_PRINCIPAL ? principal_->GetPantallaActual() : juego_->GetPantallaActual();
    }
    // Puts each row in one string: name, an asterisk if the slot is used, then the slot number. A
    // used slot 0 gives "PUERTO tarde*0" and a free slot 1 gives "UNUS1".
    std::vector<std::string> Filas(PantallaCargarPartida& p) {
        std::vector<std::string> f;
        for (int i = 0; i < p.lista->GetNumItems(); i++) {
            auto* item = static_cast<ItemCargaPartida*>(p.lista->GetItem(i));
            f.push_back(item->nombre + (item->usado ? "*" : "") + std::to_string(item->numero));
        }
        return f;
    }
    // Gives null both when no request is pending and when the pending one is of another kind.
    const PeticionCargaPartida* Carga() const {
        return dynamic_cast<const PeticionCargaPartida*>(g_GestorAplicacion->GetPeticion());
    }

    ParserMsb parser_;
    Opciones opciones_;
    Opciones* antes_ = nullptr;
    std::unique_ptr<EstadoMenuPrincipal> principal_;
    std::unique_ptr<EstadoMenuJuego> juego_;
    int32_t id_ = -1;
};

constexpr int32_t kTiposDueno[] = {DUENO_MENU_PRINCIPAL, DUENO_MENU_JUEGO};

TEST_F(PantallaCargarPartidaTest, SinPerfilOSinHuecosLaListaEstaVaciaYNadaSeCarga) {
    for (int32_t tipo : kTiposDueno) {
        SCOPED_TRACE(tipo);
        // -1 stands for no profile and id_ for a profile whose slots SetUp cleared; both must give
        // an empty list.
        for (int32_t perfil : {-1, id_}) {
            g_SesionJuego->idPerfil = perfil;
            PantallaCargarPartida& p = Abre(tipo);
            ASSERT_NE(p.lista, nullptr);
            EXPECT_EQ(p.lista->GetNumItems(), 0);
            p.OnKey(0, EventoCargar(EVT_TECLA_ABAJO, 13));
            p.OnNotificaHija(p.botonCargar, NOTIF_BOTON_ACTIVADO, 0);
            EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
            EXPECT_EQ(Actual(tipo), &p);
        }
    }
}

TEST_F(PantallaCargarPartidaTest, SoloUnHuecoUsadoConFicheroCargaYCierra) {
    Perfil* perfil = g_Perfiles->FindPorId(id_);
    perfil->AddHueco("PUERTO tarde", "12/14/26", "10:11:12");
    // Null texts make a free slot, which the list shows under the table's "UNUS" with no asterisk.
    perfil->AddHueco(nullptr, nullptr, nullptr);
    g_SesionJuego->idPerfil = id_;
    for (int32_t tipo : kTiposDueno) {
        SCOPED_TRACE(tipo);
        PantallaCargarPartida& p = Abre(tipo);
        EXPECT_EQ(Filas(p), (std::vector<std::string>{"PUERTO tarde*0", "UNUS1"}));
        // A free slot does nothing; a used one without its file leaves the screen open.
        p.lista->SetSeleccion(1);
        p.OnKey(0, EventoCargar(EVT_TECLA_ABAJO, 13));
        p.lista->SetSeleccion(0);
        p.OnNotificaHija(p.lista, NOTIF_LISTA_DOBLE_CLICK, 0);
        EXPECT_EQ(Carga(), nullptr);
        EXPECT_EQ(Actual(tipo), &p);
        char nombre[32];
        // The id is padded to four digits and the last 000 is slot 0, so id 3 gives
        // OUTPUT/P0003000.SAV.
        std::snprintf(nombre, sizeof nombre, "OUTPUT/P%04d000.SAV", int(id_));
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // the button is pressed.
        std::ofstream(dir_ / nombre) << "x";
        p.OnNotificaHija(p.botonCargar, NOTIF_BOTON_ACTIVADO, 0);
        ASSERT_NE(Carga(), nullptr);
        // Skips the seven characters of "OUTPUT/", so the check does not depend on which separator
        // the request uses.
        EXPECT_NE(std::string(Carga()->fichero.Get()).find(nombre + 7), std::string::npos);
        EXPECT_EQ(Actual(tipo), nullptr);
        // The second menu starts with the same refusals, so both the file and the pending request
        // must be gone before the next pass.
        std::filesystem::remove(dir_ / nombre);
        g_GestorAplicacion->PideEstado(ESTADO_NINGUNO);
    }
}

TEST_F(PantallaCargarPartidaTest, LaCargaRapidaSinPartidaDejaLaPantallaYLaMusicaDelMenu) {
    g_SesionJuego->idPerfil = id_;
    PantallaCargarPartida& p = Abre(DUENO_MENU_PRINCIPAL);
    principal_->SetMusicaMenu(false);
    p.OnNotificaHija(p.botonCargaRapida, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
    EXPECT_EQ(Actual(DUENO_MENU_PRINCIPAL), &p);
    EXPECT_NE(principal_->canalMusica, -1);
    PantallaCargarPartida& q = Abre(DUENO_MENU_JUEGO);
    q.OnNotificaHija(q.botonCargaRapida, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(Actual(DUENO_MENU_JUEGO), &q);
    char nombre[32];
    // The quick save has one file per profile and no slot number: id 3 gives OUTPUT/QS0003.SAV.
    std::snprintf(nombre, sizeof nombre, "OUTPUT/QS%04d.SAV", int(id_));
    std::ofstream(dir_ / nombre) << "x";
    // The screen has not been reopened since the refusal, so the file must be looked for when the
    // button is pressed.
    q.OnNotificaHija(q.botonCargaRapida, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_NE(Carga(), nullptr);
    EXPECT_EQ(Actual(DUENO_MENU_JUEGO), nullptr);
}

TEST_F(PantallaCargarPartidaTest, EscapeYBotonDerechoVuelvenASuPantalla) {
    const struct {
        int32_t tipo;
        PantallaMenu* vuelta;
    } casos[] = {{DUENO_MENU_PRINCIPAL, principal_->pantallaCampana}, {DUENO_MENU_JUEGO, juego_->pantallaInGame}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Each way back leaves the load screen, so it is opened again before the right click is
        // tried.
        Abre(c.tipo).OnKey(0, EventoCargar(EVT_TECLA_ABAJO, 27));
        EXPECT_EQ(Actual(c.tipo), c.vuelta);
        Abre(c.tipo).OnMouse(0, EventoCargar(EVT_DCHO_ABAJO));
        EXPECT_EQ(Actual(c.tipo), c.vuelta);
    }
}

} // namespace
