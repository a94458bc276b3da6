// The network game's set-up: the command-line start, the address check, colours, the player table
// kept from the session, the shared quick-save check, starting the game and the library.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/GrlRed.h"
#include "Main/GestorAplicacion.h"
#include "Red/ListaMisionesRed.h"
#include "Red/MensajeRed.h"
#include "Red/PartidaRed.h"
#include "Red/EntornoTurnosAplicacion.h"
#include "Red/SesionRed.h"
#include "utils/Opciones.h"
#include "utils/OpcionesLinea.h"

#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>

namespace {

// Serves every session until cond holds or ten seconds pass.
template <class F> bool EsperaPartidaRed(std::initializer_list<SesionRed*> sesiones, F cond) {
    auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < fin) {
        // Both ends of a connection live in this one thread, so each session has to be served in
        // turn; one left out of the list would never answer the other. The condition is tested
        // after serving, when new messages are already in.
        for (SesionRed* s : sesiones) s->Recibe();
        if (cond()) return true;
        std::this_thread::yield();
    }
    return false;
}

// Adds a network session, command-line options and a mission list to the menu environment and
// publishes them through the globals that the code under test reads. The objects belong to the
// fixture; the globals only point at them.
class PartidaRedTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        sesion_.Init();
        // Set before any session is opened, so the system picks the port. A test that needs the
        // real number asks GetPuertoAbierto once the session is up.
        sesion_.Puerto = 0;
        g_SesionRed = &sesion_;
        g_OpcionesLinea = &opciones_;
        g_ListaMisionesRed = &misiones_;
        // The size leaves out the literal's terminating zero.
        misiones_.LoadTexto(kLista, sizeof kLista - 1);
        g_Perfiles->Load();
    }
    void TearDown() override {
        // The globals are cleared before the session is freed, so none of them is left pointing at
        // a member of a finished test.
        g_ListaMisionesRed = nullptr;
        g_OpcionesLinea = nullptr;
        g_SesionRed = nullptr;
        sesion_.Free();
        EntornoMenus::TearDown();
    }
    // Makes a profile and selects it.
    Perfil& PerfilActual(const char* nombre) {
        // The selection is kept as an id, not a pointer, so a test can undo it by writing -1.
        int32_t id = g_Perfiles->AddPerfil(nombre);
        g_SesionJuego->idPerfil = id;
        return *g_Perfiles->FindPorId(id);
    }

    // The order matters: PUERTO is mission 0, the one the shared save test expects the session to
    // play.
    static constexpr char kLista[] = "( [ .MIS PUERTO .TIPO COOPERATIVA ] [ .MIS PUENTE .TIPO VERSUS ] )";
    SesionRed sesion_;
    OpcionesLinea opciones_;
    ListaMisionesRed misiones_;
};

} // namespace

// Leading spaces are skipped and the first word then needs at least four characters. The address
// followed by x passes on its first word, while "ab cd" fails although it has five characters in
// all.
TEST(PartidaRedTextos, DireccionValidaYColores) {
    struct {
        const char* texto;
        bool valido;
    } casos[] = {{"abcd", true}, {"   10.0.0.1 x", true}, {"abc", false}, {"ab cd", false}, {"   abc", false},
                 {"", false},    {nullptr, false}};
    for (auto c : casos) EXPECT_EQ(EsTextoValido(c.texto), c.valido) << (c.texto ? c.texto : "(null)");
    struct {
        int32_t indice;
        uint16_t color;
    } colores[] = {{0, 0xF800}, {3, 0xFFE0}, {7, 0x0410}, {8, 0xF800}, {-1, 0xF800}};
    // Indices outside 0 to 7 fall back to the colour of index 0, as 8 and -1 show.
    for (auto c : colores) EXPECT_EQ(GetColorJugador(c.indice), c.color) << c.indice;
}

// A start needs a player name and exactly one of host or address. Neither, both, or a name option
// without its name gives 1 and asks the program to quit. An empty line is no error: it gives 0 and
// asks for no screen.
TEST_F(PartidaRedTest, ArranqueDesdeLaLineaDeOrdenes) {
    PerfilActual("LUIS");
    // The profile must exist but not be selected, so that a selected one can only come from the
    // command line.
    g_SesionJuego->idPerfil = -1;
    struct {
        const char* linea;
        int resultado;
        bool salir, servidor;
        PantallaRedPedida pantalla;
        bool perfilElegido;
    } casos[] = {
        {"", 0, false, false, PantallaRedPedida::Ninguna, false},
        {"-playername LUIS -host", 0, false, true, PantallaRedPedida::MisionesRed, true},
        {"-playername LUIS -ip 127.0.0.1", 0, false, false, PantallaRedPedida::EsperaServidor, true},
        {"-playername NADIE -host", 0, false, true, PantallaRedPedida::PerfilRed, false},
        {"-playername LUIS", 1, true, false, PantallaRedPedida::Ninguna, false},
        {"-playername LUIS -ip 127.0.0.1 -host", 1, true, false, PantallaRedPedida::Ninguna, false},
        {"-playername -host", 1, true, false, PantallaRedPedida::Ninguna, false},
    };
    for (auto c : casos) {
        SCOPED_TRACE(c.linea);
        // Drops the options of the case before, so that an earlier -host or -ip does not count in
        // this one.
        opciones_.Free();
        opciones_.Parse(c.linea);
        g_SesionJuego->idPerfil = -1;
        // The quit request cannot be withdrawn: the cases that quit come last.
        bool antes = IsSalirPedido();
        PartidaRed p;
        EXPECT_EQ(p.StartDesdeOpciones(), c.resultado);
        // Once one case has asked to quit, the request stays on, so later cases have to accept the
        // earlier value too.
        EXPECT_EQ(IsSalirPedido(), c.salir || antes) << "ECON is fatal";
        EXPECT_EQ(p.PantallaPedida, c.pantalla);
        if (c.resultado == 0 && *c.linea) {
            EXPECT_TRUE(p.DesdeLineaOrdenes);
            EXPECT_EQ(p.ArrancaServidor, c.servidor);
            EXPECT_EQ(p.DireccionServidor, c.servidor ? "" : "127.0.0.1");
            // Both ends take the address connection: their turn buffers agree.
            EXPECT_TRUE(sesion_.EsConexionInternet());
        }
        // NADIE has no profile, so the start still succeeds but the profile screen is asked for in
        // place of the missions. The failing cases that name LUIS do not select him either.
        EXPECT_EQ(g_SesionJuego->GetPerfil() != nullptr, c.perfilElegido);
    }
}

TEST_F(PartidaRedTest, LaBibliotecaDelConstructorDaElMarcoDeLosAvisos) {
    PartidaRed p;
    EXPECT_NE(p.Start(), 0);
    EXPECT_FALSE(p.Arrancada) << "without Red.grl the game goes on unframed";
    EXPECT_EQ(p.VentanaPopup, nullptr);
    std::vector<uint8_t> grl = GrlRedDemo();
    ASSERT_TRUE(EscribeFichero(dir_ / "DATA/RED/Red.grl", std::string(grl.begin(), grl.end())));
    // The same object is started again once the file is there: a failed Start must leave it able
    // to try later.
    EXPECT_EQ(p.Start(), 0);
    EXPECT_TRUE(p.Arrancada);
    EXPECT_NE(p.VentanaPopup, nullptr);
    EXPECT_EQ(p.VersionPrograma, 2);
}

// Players 0 and 4 keep colours 2 and 0. The rest take the lowest free colour in table order:
// player 1 gets 1, player 2 gets 3, player 3 gets 4, and players 5 to 7 get 5 to 7. The ninth
// finds none left and stays at -1.
TEST_F(PartidaRedTest, ColoresParaCadaJugadorHastaOcho) {
    PartidaRed p;
    p.Jugadores.resize(9);
    p.Jugadores[0].Color = 2;
    p.Jugadores[4].Color = 0;
    p.AsignaColores();
    const int32_t esperados[] = {2, 1, 3, 4, 0, 5, 6, 7, -1};
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(p.Jugadores[size_t(i)].Color, esperados[i]) << i;
}

// The save is shared when both players report the session's mission and the same key as this
// machine's profile. Case does not count, which is why the profile's "puerto" matches PUERTO.
TEST_F(PartidaRedTest, PartidaGuardadaComun) {
    Perfil& yo = PerfilActual("LUIS");
    yo.SetMisionPartidaRed("puerto");
    yo.SetClavePartidaRed("CLAVE");
    // The session plays mission 0 (PUERTO); two players.
    struct {
        const char* mision1;
        const char* clave1;
        const char* mision2;
        const char* clave2;
        bool comun;
    } casos[] = {
        {"PUERTO", "clave", "Puerto", "CLAVE", true},  {"PUERTO", "CLAVE", "PUERTO", "OTRA", false},
        {"PUERTO", "CLAVE", "PUENTE", "CLAVE", false}, {"PUERTO", "CLAVE", nullptr, "CLAVE", false},
        {"PUERTO", "CLAVE", "PUERTO", nullptr, false},
    };
    for (auto c : casos) {
        SCOPED_TRACE(testing::Message() << (c.mision2 ? c.mision2 : "-") << "/" << (c.clave2 ? c.clave2 : "-"));
        PartidaRed p;
        p.Jugadores.resize(2);
        p.Jugadores[0].MisionGuardada = c.mision1;
        p.Jugadores[0].ClaveGuardada = c.clave1;
        // A null leaves the field as a new player has it, standing for one who has not told his
        // save yet; that is enough to prevent a shared load.
        if (c.mision2) p.Jugadores[1].MisionGuardada = c.mision2;
        if (c.clave2) p.Jugadores[1].ClaveGuardada = c.clave2;
        p.CompruebaPartidaGuardada();
        EXPECT_EQ(p.PartidaGuardadaComun, c.comun);
    }
    PartidaRed p;
    yo.SetMisionPartidaRed("PUENTE");
    p.CompruebaPartidaGuardada();
    EXPECT_FALSE(p.PartidaGuardadaComun) << "this machine's own save is for another mission";
}

// Runs a host and a joining player in one process over a real connection, from opening the session
// to the start message. The steps depend on each other: the table is filled from the session,
// colours go out from the table, and the start closes the session.
TEST_F(PartidaRedTest, ElLobbyDaColoresYEmpiezaLaPartida) {
    PerfilActual("ANA");
    PartidaRed host;
    host.ArrancaServidor = true;
    host.AbreSesion(0);
    ASSERT_NE(host.Cola, nullptr);
    EXPECT_EQ(sesion_.GetSesionActual().Nombre, "(ANA)");

    SesionRed otra;
    otra.Init();
    // The host was opened with port 0, so the other end has to look on the port it really got.
    otra.Puerto = sesion_.GetPuertoAbierto();
    ASSERT_EQ(otra.InicializaConexionTipo(ConexionRed::kLocal, nullptr), 0);
    otra.EnumeraSesiones();
    ASSERT_TRUE(EsperaPartidaRed({&sesion_, &otra}, [&] { return otra.GetNumSesiones() > 0; }));
    // UneSesion needs the host's answer before it returns, and the host runs in this same thread.
    // The callback serves it during the wait.
    otra.MientrasUne = [this] { sesion_.Recibe(); };
    ASSERT_EQ(otra.UneSesion(0, "BEA"), 0);
    ASSERT_TRUE(EsperaPartidaRed({&sesion_, &otra}, [&] { return host.Cola->NumJugadores == 2; }));

    ASSERT_TRUE(host.Cola->JugadoresCambiados);
    // Copies the session's players into the table, clears the change flag and hands out colours,
    // which are also sent to the other machine, as the loop below receives them.
    host.ActualizaJugadores();
    EXPECT_FALSE(host.Cola->JugadoresCambiados);
    ASSERT_EQ(host.GetNumJugadores(), 2);
    EXPECT_EQ(host.GetJugador(0)->Nombre, "ANA");
    EXPECT_EQ(host.GetJugador(0)->Color, 0);
    EXPECT_EQ(host.GetJugador(1)->Nombre, "BEA");
    EXPECT_EQ(host.GetJugador(1)->Color, 1);
    EXPECT_EQ(host.GetJugador(2), nullptr);
    EXPECT_EQ(host.FindJugador(99), nullptr);

    // The player learns both colours; a later refresh keeps them.
    PartidaRed cliente;
    cliente.Cola = otra.GetCola();
    int colores = 0;
    ASSERT_TRUE(EsperaPartidaRed({&sesion_, &otra}, [&] {
        while (auto m = otra.GetCola()->SacaMensaje()) {
            if (m->GetTipo() != SET_COLOR_JUGADOR) continue;
            // A colour can only be stored for a player already in the table, so the client fills
            // its table before applying the first one.
            if (cliente.GetNumJugadores() == 0) cliente.ActualizaJugadores();
            cliente.OnColorJugador(*m);
            ++colores;
        }
        // One message comes for each of the two players, the host included.
        return colores == 2;
    }));
    cliente.ActualizaJugadores();
    ASSERT_EQ(cliente.GetNumJugadores(), 2);
    EXPECT_EQ(cliente.FindJugador(uint32_t(otra.GetIdJugadorLocal()))->Color, 1);

    MensajeRed id = MensajeRed::IdGuardado("CLAVE", "PUERTO");
    // This message does not pass through a queue, so its sender is filled in by hand; the save is
    // stored under that player.
    id.De = uint32_t(otra.GetIdJugadorLocal());
    host.OnIdPartidaJugador(id);
    EXPECT_EQ(host.GetJugador(1)->ClaveGuardada, "CLAVE");
    EXPECT_EQ(host.GetJugador(1)->MisionGuardada, "PUERTO");
    // Nobody has id 99. The call has to ignore the message and not touch a player it did not find.
    id.De = 99;
    host.OnIdPartidaJugador(id);

    EXPECT_TRUE(sesion_.GetSesionActual().Unible);
    // Closes the session to newcomers and tells the players to start. The true travels in the
    // kCargar byte, which the other end must read as 1.
    host.EmpiezaPartida(true);
    EXPECT_FALSE(sesion_.GetSesionActual().Unible);
    bool empezada = false;
    ASSERT_TRUE(EsperaPartidaRed({&sesion_, &otra}, [&] {
        while (auto m = otra.GetCola()->SacaMensaje())
            if (m->GetTipo() == EMPEZAR_PARTIDA) empezada = m->LeeByte(CamposMensajeRed::kCargar) == 1;
        return empezada;
    }));
    otra.Free();
}

namespace {

// Records what the runner's program view is asked; a mission runs when told so.
class EntornoCheats : public EntornoTurnosRed {
public:
    // Stays false until the test sets it, which lets one object stand for both the lobby and a
    // running mission.
    bool HayMision() override { return mision; }
    bool ConsumeTick() override { return false; }
    void UpdateMundo(bool) override {}
    int32_t GetTotalOrdenes() override { return 0; }
    int32_t GetNumOrdenes() override { return 0; }
    int32_t VuelcaOrdenes(BufferMemoria&) override { return 0; }
    int RecibeOrden(BufferMemoria&, int32_t) override { return 0; }
    void SetCheats(bool inv, bool todos) override { cheats = {inv, todos}; }
    bool mision = false;
    std::pair<bool, bool> cheats{false, false};
};

} // namespace

TEST_F(PartidaRedTest, LosSwitchesDelLobbyYLaCargaRapidaDeRed) {
    // This is the application's own record, not a local one, so its view is swapped here and put
    // back at the end.
    PartidaRed& p = g_GestorAplicacion->partidaRed;
    EntornoCheats entorno;
    EntornoTurnosRed* antes = p.Entorno;
    p.Entorno = &entorno;

    MensajeRed m;
    ASSERT_EQ(m.Init(SET_DATOS_CHEATS, 2, 0), 0);
    // Init left the other switch's byte at 0, so the view must be told true for invisible and
    // false for the second.
    m.EscribeByte(CamposMensajeRed::kCheatInvisible, 1);
    p.OnDatosCheats(m);
    EXPECT_EQ(entorno.cheats, std::make_pair(true, false));

    // The program's own view sets the application's switches.
    EntornoTurnosAplicacion aplicacion;
    aplicacion.SetCheats(false, true);
    EXPECT_FALSE(g_GestorAplicacion->invisible);
    EXPECT_TRUE(g_GestorAplicacion->controlables);

    // The quick save's name: the profile's replay save, or the host's own while testing on one machine.
    Opciones opciones;
    Opciones* opcionesAntes = g_Opciones;
    // Points at a local object, so the old pointer has to return before the test ends.
    g_Opciones = &opciones;
    PerfilActual("RED");
    char nombre[64], rolling[64];
    g_SesionJuego->GetNombreCargaRolling(rolling, sizeof rolling);
    p.GetNombreCargaRapida(nombre, sizeof nombre);
    EXPECT_STREQ(nombre, rolling);
    // The option alone does not change the name; this machine must also be hosting, as it is after
    // CreaSesion below.
    opciones.probandoRedEnUnSoloOrdenata = true;
    p.GetNombreCargaRapida(nombre, sizeof nombre);
    EXPECT_STREQ(nombre, rolling) << "not hosting";
    ASSERT_EQ(sesion_.CreaSesion("(RED)", "RED", 0, 1, 1), 0);
    p.GetNombreCargaRapida(nombre, sizeof nombre);
    EXPECT_STREQ(nombre, "QUICKSAVERED_S.SAV");
    // Five bytes hold four characters and the terminator, so the name is cut and still ends
    // properly.
    p.GetNombreCargaRapida(nombre, 5);
    EXPECT_STREQ(nombre, "QUIC");

    // In a mission the load waits for a turn.
    entorno.mision = true;
    // Cleared first, so that a true afterwards can only come from CargaPartidaRed. It is cleared
    // again after the check because the application's record outlives this step.
    p.Peticion(PETICION_CARGAR) = false;
    p.CargaPartidaRed();
    EXPECT_TRUE(p.Peticion(PETICION_CARGAR));
    p.Peticion(PETICION_CARGAR) = false;

    // Freeing the session closes it; making it again leaves it ready to host.
    CierraSesionRed();
    EXPECT_FALSE(sesion_.IsServidor());
    ReiniciaSesionRed();
    EXPECT_EQ(sesion_.CreaSesion("(RED)", "RED", 0, 1, 1), 0);

    g_Opciones = opcionesAntes;
    p.Entorno = antes;
}
