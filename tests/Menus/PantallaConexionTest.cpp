// The connection and session list screens inside the main menu state, against a session hosted on
// 127.0.0.1: the connection table, the address field and its check, the notices, the session
// list's probing, the version check and joining into the lobby of the mission's kind.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/GrlMenusRed.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Menus/PantallaConexion.h"
#include "Menus/Perfiles.h"
#include "Menus/PantallaSesiones.h"
#include "Menus/SesionJuego.h"
#include "Red/ListaMisionesRed.h"
#include "Red/PartidaRed.h"
#include "Red/SesionRed.h"
#include "Ventanas/V_BotonGrafico.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the connection and session list screens against a second SesionRed that hosts in the same
// process and thread. Nothing is served in the background: Espera alternates the host's Recibe
// with the current screen's Update, and the MientrasUne hook serves the host during a join. The
// usual path is Aloja, then ConectaYEspera, then a key or button on the session list. A successful
// join changes the screen and leaves partida_.Cola pointing at the client's own queue, so that
// pointer is cleared before the client is initialised again or freed.
EventoInput EventoConexionRed(int32_t tipo, int32_t a = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    return e;
}

class PantallaConexionRedTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        CargaCadenasPrueba(*g_TablaCadenas, {"CIPX", "CTCL", "CTCI", "NODI", "IPIN", "ECON", "ANJS", "VJUI"});
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        std::filesystem::create_directories(dir_ / "DATA/MENUS");
        const std::pair<const char*, std::vector<uint8_t>> grls[] = {{"CONECION.GRL", GrlConexionDemo()},
                                                                     {"SESSION.GRL", GrlSesionesDemo()}};
        // The two libraries are written before the state is built and the connection screen
        // opened, so they are on disk whenever a screen loads its own.
        for (const auto& [nombre, datos] : grls)
            std::ofstream(dir_ / (std::string("DATA/MENUS/") + nombre), std::ios::binary)
                .write(reinterpret_cast<const char*>(datos.data()), std::streamsize(datos.size()));
        // Row 0 cooperative, row 1 versus.
        const std::string texto =
            "( [ .MIS C0 .CAMPAIGN PUERTO .DIR D0 .TIPO COOPERATIVA ] [ .MIS V1 .CAMPAIGN PUERTO .DIR D0 .TIPO "
            "VERSUS ] )";
        ASSERT_EQ(misiones_.LoadTexto(texto.data(), texto.size()), 0);
        // A hosted session carries only a mission number, which is a row of this list: 0 is C0, 1
        // is V1, and 5 matches nothing.
        g_ListaMisionesRed = &misiones_;
        anterior_ = g_SesionRed;
        cliente_.Init();
        g_SesionRed = &cliente_;
        // Aloja hosts with program version 11 and a data version chosen by the test, so 7 is the
        // data version that can be joined.
        partida_.VersionDatos = 7;
        partida_.VersionPrograma = 11;
        estado_ = std::make_unique<EstadoMenuPrincipal>();
        ASSERT_EQ(estado_->Init(), 0);
        // Both screens share one partida_, which is where the tests look for the joined queue.
        Conexion().partida = &partida_;
        Sesiones().partida = &partida_;
        estado_->SetVentana(estado_->pantallaConexion);
    }
    // The state goes first because its screens point at partida_, and Cola is cleared before
    // cliente_.Free because it may still point at the client's queue.
    void TearDown() override {
        estado_.reset();
        partida_.Cola = nullptr;
        cliente_.Free();
        host_.Free();
        g_SesionRed = anterior_;
        g_ListaMisionesRed = nullptr;
        LiberaFuentesAplicacion();
        EntornoMenus::TearDown();
    }

    PantallaConexion& Conexion() { return *static_cast<PantallaConexion*>(estado_->pantallaConexion); }
    PantallaSesiones& Sesiones() { return *static_cast<PantallaSesiones*>(estado_->pantallaSesiones); }
    // Gives an empty string when no notice is open, so text left over from a closed notice is not
    // mistaken for a current one.
    const char* TextoAviso(PantallaMenuRed& p) { return p.avisoAbierto && p.peticion.texto ? p.peticion.texto : ""; }

    // Hosts a session of that network mission and versions on a free port the client probes.
    void Aloja(int32_t mision, int32_t versionDatos) {
        host_.Init();
        // Port 0 lets the system choose a free port, so the real number can be read only after
        // CreaSesion has opened it.
        host_.Puerto = 0;
        ASSERT_EQ(host_.CreaSesion("(ANA)", "ANA", mision, versionDatos, 11), 0);
        cliente_.Puerto = host_.GetPuertoAbierto();
        // The join waits for the host's answer on this same thread, so the host has to be served
        // from inside that wait.
        cliente_.MientrasUne = [this] { host_.Recibe(); };
    }
    // Serves the host and runs the screen on show until cond holds or ten seconds pass.
    bool Espera(const std::function<bool()>& cond) {
        auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < fin) {
            host_.Recibe();
            // The current screen is asked for on every pass, since an Update may have changed it.
            estado_->GetPantallaActual()->Update();
            if (cond()) return true;
            std::this_thread::yield();
        }
        return false;
    }
    // Connects by address to 127.0.0.1 and waits for the host's session in the list.
    void ConectaYEspera() {
        Conexion().lista->SetSeleccion(2);
        // Selecting the row is not enough: it is Update that makes the address field active for
        // the chosen connection.
        Conexion().Update();
        Conexion().editDireccion.SetTexto("127.0.0.1");
        Conexion().OnKey(0, EventoConexionRed(EVT_TECLA_ABAJO, 13));
        ASSERT_EQ(estado_->GetPantallaActual(), estado_->pantallaSesiones);
        ASSERT_TRUE(Espera([this] { return Sesiones().lista->GetNumItems() == 1; }));
    }

    ListaMisionesRed misiones_;
    SesionRed host_, cliente_;
    SesionRed* anterior_ = nullptr;
    PartidaRed partida_;
    std::unique_ptr<EstadoMenuPrincipal> estado_;
};

TEST_F(PantallaConexionRedTest, LaTablaYElCampoDeDireccion) {
    PantallaConexion& p = Conexion();
    EXPECT_NE(p.botonStart->grafico, nullptr);
    ASSERT_NE(p.libreria, nullptr);
    ASSERT_EQ(p.lista->GetNumItems(), 3);
    // Only the last row takes an address, and the first is listed although it is not available.
    const struct {
        const char* nombre;
        bool disponible, direccion;
    } filas[] = {{"CIPX", false, false}, {"CTCL", true, false}, {"CTCI", true, true}};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* item = static_cast<ItemConexion*>(p.lista->GetItem(i));
        EXPECT_EQ(item->nombre, filas[i].nombre);
        EXPECT_EQ(item->disponible, filas[i].disponible);
        p.lista->SetSeleccion(i);
        p.Update();
        EXPECT_EQ(p.editActivo != nullptr, filas[i].direccion);
    }
    // The address takes the keys while it is active; keys go nowhere once another row is chosen.
    p.editDireccion.SetTexto("");
    EventoInput c = EventoConexionRed(EVT_CARACTER, '9');
    EXPECT_TRUE(p.OnKey(0, c));
    EXPECT_STREQ(p.editDireccion.GetTexto(), "9");
    p.lista->SetSeleccion(1);
    p.Update();
    EXPECT_FALSE(p.OnKey(0, c));
    EXPECT_STREQ(p.editDireccion.GetTexto(), "9");
}

TEST_F(PantallaConexionRedTest, AvisosDeDireccionYDeConexion) {
    PantallaConexion& p = Conexion();
    // A short address is refused before any connection is tried.
    p.lista->SetSeleccion(2);
    p.Update();
    // Two number groups where an address needs four.
    p.editDireccion.SetTexto(" 1.2");
    p.OnNotificaHija(p.botonStart, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_STREQ(TextoAviso(p), "IPIN");
    EXPECT_NE(cliente_.EnumeraSesiones(), 0) << "no connection was opened";
    // The notice's answer, a click on Start, only closes it.
    p.OnNotificaHija(p.botonStart, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_FALSE(p.avisoAbierto);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaConexion);
    // The unavailable connection can be chosen, and fails.
    p.lista->SetSeleccion(0);
    p.Update();
    // A double click on the row takes the same path as the Start button.
    p.OnNotificaHija(p.lista, NOTIF_LISTA_DOBLE_CLICK, 0);
    EXPECT_STREQ(TextoAviso(p), "ECON");
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaConexion);
}

TEST_F(PantallaConexionRedTest, VolverCierraLaSesion) {
    for (const EventoInput& e : {EventoConexionRed(EVT_TECLA_ABAJO, 27), EventoConexionRed(EVT_DCHO_ABAJO)}) {
        SCOPED_TRACE(e.tipo);
        // The first way back has already closed the client, so without a new Init the second pass
        // would find zero connections and prove nothing.
        cliente_.Init();
        estado_->SetVentana(estado_->pantallaConexion);
        if (e.tipo == EVT_DCHO_ABAJO)
            Conexion().OnMouse(0, e);
        else
            Conexion().OnKey(0, e);
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaJugadoresRed);
        EXPECT_EQ(cliente_.GetNumConexiones(), 0);
    }
}

TEST_F(PantallaConexionRedTest, LaListaDeSesionesSeRellenaYSeUneAlLobbyDeSuTipo) {
    // The joining player greets by his profile's name: the host refuses a nameless greeting.
    ASSERT_NE(g_Perfiles, nullptr);
    ASSERT_NE(g_SesionJuego, nullptr);
    g_SesionJuego->idPerfil = g_Perfiles->AddPerfil("BEA");
    ASSERT_NE(g_SesionJuego->idPerfil, -1);
    for (int32_t mision : {0, 1}) {
        SCOPED_TRACE(mision);
        // The previous pass ended joined and in a lobby, so both sessions and the screen are put
        // back to the start.
        host_.Free();
        cliente_.Init();
        estado_->SetVentana(estado_->pantallaConexion);
        Aloja(mision, 7);
        ConectaYEspera();
        auto* item = static_cast<ItemSesionRed*>(Sesiones().lista->GetItem(0));
        EXPECT_EQ(item->sesion.Nombre, "(ANA)");
        // The title is looked up in the mission list by the number the session carries: 0 gives C0
        // and 1 gives V1.
        EXPECT_EQ(item->titulo, mision == 0 ? "C0" : "V1");
        EXPECT_EQ(item->sesion.NumJugadores, 1);
        // The first session to appear is selected by itself, so Join works without a click on the
        // row.
        EXPECT_EQ(Sesiones().lista->seleccionado, 0);
        Sesiones().OnNotificaHija(Sesiones().botonJoin, NOTIF_BOTON_ACTIVADO, 0);
        EXPECT_FALSE(Sesiones().avisoAbierto) << TextoAviso(Sesiones());
        // Row 1 is VERSUS and goes to its own lobby; row 0 is COOPERATIVA and goes to the network
        // game screen.
        EXPECT_EQ(estado_->GetPantallaActual(), mision == 1 ? estado_->pantallaVersus : estado_->pantallaPartidaRed);
        ASSERT_NE(partida_.Cola, nullptr);
        EXPECT_EQ(partida_.Cola, cliente_.GetCola());
        partida_.Cola = nullptr;
    }
}

// A join right after a refresh, before the session has answered the new probe, joins the session
// the list shows.
TEST_F(PantallaConexionRedTest, SeUneTrasUnRefrescoSinRespuestaAun) {
    ASSERT_NE(g_Perfiles, nullptr);
    ASSERT_NE(g_SesionJuego, nullptr);
    g_SesionJuego->idPerfil = g_Perfiles->AddPerfil("BEA");
    Aloja(0, 7);
    ConectaYEspera();
    // The refresh empties the client's own session list but keeps the row on screen. The host is
    // not served between here and the join, so the join has only the shown row to go by.
    Sesiones().Refresca();
    ASSERT_EQ(Sesiones().lista->GetNumItems(), 1);
    ASSERT_EQ(cliente_.GetNumSesiones(), 0) << "the host has not been served since the probe";
    Sesiones().OnNotificaHija(Sesiones().botonJoin, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_FALSE(Sesiones().avisoAbierto) << TextoAviso(Sesiones());
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPartidaRed);
    EXPECT_EQ(partida_.Cola, cliente_.GetCola());
    partida_.Cola = nullptr;
}

TEST_F(PantallaConexionRedTest, OtraVersionOUnaMisionDesconocidaNoSeUnen) {
    // Each case breaks one condition. Mission 0 is known but data version 8 is not our 7, which
    // gives "VJUI"; version 7 matches but the list has no row 5, which gives "ANJS".
    const struct {
        int32_t mision, versionDatos;
        const char* aviso;
    } casos[] = {{0, 8, "VJUI"}, {5, 7, "ANJS"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aviso);
        host_.Free();
        cliente_.Init();
        estado_->SetVentana(estado_->pantallaConexion);
        Aloja(c.mision, c.versionDatos);
        ConectaYEspera();
        Sesiones().OnKey(0, EventoConexionRed(EVT_TECLA_ABAJO, 13));
        EXPECT_STREQ(TextoAviso(Sesiones()), c.aviso);
        EXPECT_EQ(partida_.Cola, nullptr);
        // The one player is the host itself, so the refused join took no place in the session.
        EXPECT_EQ(host_.GetCola()->NumJugadores, 1);
        // While the notice is open, Join counts as its answer: it closes the notice and does not
        // try to join again.
        Sesiones().OnNotificaHija(Sesiones().botonJoin, NOTIF_BOTON_ACTIVADO, 0);
        EXPECT_FALSE(Sesiones().avisoAbierto);
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaSesiones);
    }
}

TEST_F(PantallaConexionRedTest, LaListaSeSondeaCadaVeinticincoFramesYLasTeclasLlevanAOtrasPantallas) {
    Aloja(0, 7);
    ConectaYEspera();
    // The session gone: the next refresh after its answer is missed empties the list.
    host_.Free();
    ASSERT_TRUE(Espera([this] { return Sesiones().lista->GetNumItems() == 0; }));
    EXPECT_EQ(Sesiones().lista->seleccionado, -1);
    EXPECT_LE(Sesiones().cuentaRefresco, PantallaSesiones::kFramesRefresco);

    const struct {
        EventoInput e;
        // A pointer to member lets the table name a screen of the state, which is resolved through
        // estado_ when the result is compared.
        PantallaMenu* EstadoMenuPrincipal::*destino;
    } teclas[] = {{EventoConexionRed(EVT_CARACTER, 'c'), &EstadoMenuPrincipal::pantallaMisionesRed},
                  {EventoConexionRed(EVT_TECLA_ABAJO, 34), &EstadoMenuPrincipal::pantallaMisionesRed},
                  {EventoConexionRed(EVT_TECLA_ABAJO, 27), &EstadoMenuPrincipal::pantallaConexion}};
    for (const auto& t : teclas) {
        SCOPED_TRACE(t.e.a);
        // Each key leaves the session list, so it is opened again for the next one.
        estado_->SetVentana(estado_->pantallaSesiones);
        EXPECT_TRUE(Sesiones().OnKey(0, t.e));
        EXPECT_EQ(estado_->GetPantallaActual(), (*estado_).*t.destino);
    }
}

} // namespace
