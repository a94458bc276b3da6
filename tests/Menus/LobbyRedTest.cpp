// The two network lobbies of a host and a player joined on 127.0.0.1, each with its own runner:
// sharing out the cooperative characters, the start's checks, chat, the versus sides and option,
// the start on every machine and the lost session.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/GrlMenusRed.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/PeticionAplicacion.h"
#include "Menus/PantallaConexion.h"
#include "Menus/PantallaPartidaRed.h"
#include "Menus/PantallaSesiones.h"
#include "Menus/PantallaVersus.h"
#include "comun/FicheroMemoria.h"
#include "comun/ServiciosVentanasPrueba.h"
#include "Red/ColaMensajesRed.h"
#include "Red/ListaMisionesRed.h"
#include "Red/PartidaRed.h"
#include "Red/SesionRed.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_BotonTexto.h"
#include "Ventanas/ServiciosVentanas.h"
#include "Ventanas/V_Deslizador.h"
#include "utils/ConfigFuentes.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace {

// Builds an input event from its type and first value, which for key events is the key code.
EventoInput EventoLobbyRed(int32_t tipo, int32_t a = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    return e;
}

// Host and player live in one process and on one thread. Nothing arrives unless both sessions are
// served, so each wait goes through Bombea. Each side has its own session and its own PartidaRed,
// but g_ModoJuegoRed is a single global that both share.
class LobbyRedTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        CargaCadenasPrueba(*g_TablaCadenas, {"AJSC", "NTAE", "NQLO", "EMPE", "RALI", "RALE", "ALOM", "BALI", "BALE"});
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        // Row 0 cooperative on PUERTO, row 1 versus.
        const std::string texto =
            "( [ .MIS C0 .CAMPAIGN PUERTO .DIR D0 .TIPO COOPERATIVA ] [ .MIS V1 .CAMPAIGN PUERTO .DIR D0 .TIPO "
            "VERSUS ] )";
        ASSERT_EQ(misiones_.LoadTexto(texto.data(), texto.size()), 0);
        g_ListaMisionesRed = &misiones_;
        // COMANDO, ESPIA and RATERO are characters 2, 0 and 7 of the cooperative screen. NADIE
        // matches none and must add no button.
        const std::string campana = "( [ .MIS PUERTO .DIR D0 .ALIADOS ( COMANDO ESPIA RATERO NADIE ) ] )";
        Campana(campana);
        // The current difficulty is not part of the objects the base deletes, so it is kept here
        // and put back in TearDown.
        dificultadAntes_ = Perfiles::GetDificultadActual();
    }
    void TearDown() override {
        SetDificultad(dificultadAntes_);
        // The queues belong to the sessions, so both runners let go of them before the sessions
        // are freed.
        hostP_.Cola = clienteP_.Cola = nullptr;
        cliente_.Free();
        host_.Free();
        g_ListaMisionesRed = nullptr;
        LiberaFuentesAplicacion();
        EntornoMenus::TearDown();
    }

    // The host's session of that network mission and the player BEA in it.
    void Junta(int32_t mision) {
        host_.Init();
        // Port 0 lets the system choose a free port, so that tests running at once do not collide.
        // The player is then given the port that was really opened.
        host_.Puerto = 0;
        ASSERT_EQ(host_.CreaSesion("(ANA)", "ANA", mision, 7, 11), 0);
        cliente_.Init();
        cliente_.Puerto = host_.GetPuertoAbierto();
        ASSERT_EQ(cliente_.InicializaConexionTipo(ConexionRed::kDireccion, "127.0.0.1"), 0);
        cliente_.EnumeraSesiones();
        // No lobby exists yet, so the list of screens is empty and just the two sessions are
        // served until the host's session is found.
        ASSERT_TRUE(Bombea({}, [this] { return cliente_.GetNumSesiones() == 1; }));
        // The join waits for the host's answer inside the call. With a single thread the host has
        // to be served from there, or nobody would reply.
        cliente_.MientrasUne = [this] { host_.Recibe(); };
        ASSERT_EQ(cliente_.UneSesion(0, "BEA"), 0);
        // The runners get their queues once the join has succeeded, before any lobby is opened on
        // them.
        hostP_.Cola = host_.GetCola();
        clienteP_.Cola = cliente_.GetCola();
    }
    // Puts the screen up as the runner's lobby on that session.
    void Abre(PantallaLobbyRed& p, PartidaRed& partida, SesionRed& sesion, const char* titulo) {
        GERectangulo r{0, 0, 640, 480};
        ASSERT_EQ(p.Init(nullptr, DUENO_MENU_PRINCIPAL, titulo, &r), 0);
        // The runner and the session are set between Init and Abre, because the lobby opens on
        // them.
        p.partida = &partida;
        p.sesion = &sesion;
        p.Abre();
    }
    // Serves both sessions and updates the lobbies until cond holds or ten seconds pass.
    bool Bombea(std::initializer_list<PantallaLobbyRed*> pantallas, const std::function<bool()>& cond) {
        // The limit uses the steady clock, so a change of the system time cannot shorten or
        // stretch it.
        auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < fin) {
            // Messages are received first, then the listed lobbies are updated and the condition
            // is tried last. A lobby left out of the list does not react to what its session has
            // received.
            host_.Recibe();
            cliente_.Recibe();
            for (PantallaLobbyRed* p : pantallas) p->Update();
            if (cond()) return true;
            std::this_thread::yield();
        }
        return false;
    }
    // The lobby drawn on a 640 x 480 picture: the pixel at (x, y).
    static uint16_t PixelLobby(PantallaLobbyRed& p, int32_t x, int32_t y) {
        // A surface that cannot be created or locked gives 0, which then fails the caller's colour
        // check.
        GESuperficieMemoria s;
        if (s.CreaOffscreen(640, 480, 16, 0xF800, 0x07E0, 0x001F) != 0) return 0;
        GEAreaDibujo area;
        area.Init(&s);
        p.Draw(area);
        GEDatosSuperficie* d = nullptr;
        if (s.Lock(d) != 0 || !d) return 0;
        uint16_t v;
        // Two bytes per pixel, copied out because the address is a byte position within the row.
        std::memcpy(&v, d->pixels + y * d->pitch + x * 2, 2);
        s.Unlock(d);
        return v;
    }
    int32_t IdHost() { return host_.GetIdJugadorLocal(); }
    int32_t IdCliente() { return cliente_.GetIdJugadorLocal(); }
    // Gives an empty text when no notice is open, so the text checks never receive null.
    static const char* Aviso(PantallaMenuRed& p) { return p.avisoAbierto && p.peticion.texto ? p.peticion.texto : ""; }

    ListaMisionesRed misiones_;
    SesionRed host_, cliente_;
    PartidaRed hostP_, clienteP_;
    int32_t dificultadAntes_ = 0;
};

TEST_F(LobbyRedTest, CooperativoRepartoAvisosYArranque) {
    Junta(0);
    PantallaPartidaRed ph, pc;
    Abre(ph, hostP_, host_, "MFPC");
    Abre(pc, clienteP_, cliente_, "MFPC");
    // Both runners must know both players first, since the clicks below are checked on the two
    // sides.
    ASSERT_TRUE(Bombea({&ph, &pc}, [&] { return hostP_.GetNumJugadores() == 2 && clienteP_.GetNumJugadores() == 2; }));
    // Only the mission's squad characters, in its order; the host's controls only on the host.
    for (int32_t i = 0; i < PantallaPartidaRed::kNumPersonajes; ++i)
        EXPECT_EQ(pc.IsPersonajeVisible(i), i == 0 || i == 2 || i == 7) << i;
    EXPECT_EQ(pc.botonesPersonaje[2]->rect.x, 49);
    // The buttons follow the mission's order and not their own: COMANDO takes the first place at
    // 49 and ESPIA the next, 77 pixels further on.
    EXPECT_EQ(pc.botonesPersonaje[0]->rect.x, 49 + 77);
    EXPECT_TRUE(ph.IsHija(ph.botonStart) && ph.IsHija(ph.botonQuickload) && ph.deslizadorDificultad->activo);
    // On the player's side the start and quick load buttons are not in the window at all, while
    // the slider is there but inactive.
    EXPECT_FALSE(pc.IsHija(pc.botonStart) || pc.IsHija(pc.botonQuickload) || pc.deslizadorDificultad->activo);

    // A click takes effect through the session, so this waits until both lobbies name the same
    // holder. An id of -1 means that nobody holds the character.
    auto ambos = [&](int32_t personaje, int32_t id) {
        return Bombea({&ph, &pc}, [&] { return ph.asignacion[personaje] == id && pc.asignacion[personaje] == id; });
    };
    // The player takes the commando, and a second click frees it; then the host takes it over.
    pc.OnNotificaHija(pc.botonesPersonaje[2], NOTIF_BOTON_ACTIVADO, 0);
    ASSERT_TRUE(ambos(2, IdCliente()));
    // The player's lobby frames the held face in the holder's colour and squares each name in it.
    const JugadorRed* bea = clienteP_.FindJugador(uint32_t(IdCliente()));
    const JugadorRed* ana = clienteP_.FindJugador(uint32_t(IdHost()));
    // The colours arrive with later messages and are negative until then, so comparing them
    // earlier would mean nothing.
    ASSERT_TRUE(Bombea({&ph, &pc}, [&] { return bea->Color >= 0 && ana->Color >= 0; }));
    EXPECT_NE(bea->Color, ana->Color);
    const GERectangulo& cara = pc.botonesPersonaje[2]->rect;
    // Three pixels outside the corner of the face, which is where the frame is drawn.
    EXPECT_EQ(PixelLobby(pc, cara.x - 3, cara.y - 3), GetColorJugador(bea->Color));
    // The first player's square has its corner at (59, 232), and the sample is taken 8 pixels
    // inside, at (67, 240).
    EXPECT_EQ(PixelLobby(pc, 80 - 21 + 8, 232 + 8), GetColorJugador(clienteP_.GetJugador(0)->Color));
    // The character is given up with the right button's notification, and the host takes it once
    // it is free on both sides.
    pc.OnNotificaHija(pc.botonesPersonaje[2], NOTIF_BOTON_DCHO, 0);
    ASSERT_TRUE(ambos(2, -1));
    ph.OnNotificaHija(ph.botonesPersonaje[2], NOTIF_BOTON_ACTIVADO, 0);
    ASSERT_TRUE(ambos(2, IdHost()));
    ph.OnNotificaHija(ph.botonesPersonaje[0], NOTIF_BOTON_ACTIVADO, 0);
    ASSERT_TRUE(ambos(0, IdHost()));
    // Read from the player's copy of the host's data: the host now holds characters 2 and 0.
    EXPECT_EQ(clienteP_.FindJugador(uint32_t(IdHost()))->PersonajesAsignados, 2);

    // The player holds nothing: no start.
    ph.OnNotificaHija(ph.botonStart, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_STREQ(Aviso(ph), "AJSC");
    EXPECT_TRUE(hostP_.Cola->LobbyAbierto);
    ph.OnNotificaHija(ph.botonStart, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_FALSE(ph.avisoAbierto) << "the notice's answer only closes it";
    // The ratero is held by nobody.
    pc.OnNotificaHija(pc.botonesPersonaje[0], NOTIF_BOTON_ACTIVADO, 0);
    ASSERT_TRUE(ambos(0, IdCliente()));
    ph.OnNotificaHija(ph.botonStart, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_STREQ(Aviso(ph), "NTAE");
    ph.CierraAviso();
    // No common quick save.
    ph.OnNotificaHija(ph.botonQuickload, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_STREQ(Aviso(ph), "NQLO");
    ph.CierraAviso();

    // Chat reaches both lobbies under the sender's name.
    pc.editChat.SetTexto("hola");
    // Enter (code 13) sends the line.
    EXPECT_TRUE(pc.OnKey(0, EventoLobbyRed(EVT_TECLA_ABAJO, 13)));
    ASSERT_TRUE(Bombea({&ph, &pc}, [&] { return hostP_.NumChat == 1 && clienteP_.NumChat == 1; }));
    EXPECT_EQ(hostP_.LineasChat[0].Texto, "BEA: hola");
    // Once the line is sent the edit box holds a single blank and not an empty text.
    EXPECT_STREQ(pc.editChat.GetTexto(), " ");

    // The difficulty moved on the host reaches the player; then the start runs on both machines.
    ph.OnNotificaHija(ph.botonesPersonaje[7], NOTIF_BOTON_ACTIVADO, 0);
    ASSERT_TRUE(ambos(7, IdHost()));
    // Setting the value is followed by the slider's notification, handed to the lobby by the test
    // itself, so that the change is sent.
    ph.deslizadorDificultad->SetValor(2);
    ph.OnNotificaHija(ph.deslizadorDificultad, NOTIF_SLIDER_H_MUEVE, 0);
    ASSERT_TRUE(Bombea({&ph, &pc}, [&] { return pc.deslizadorDificultad->valor == 2; }));
    ph.OnNotificaHija(ph.botonStart, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_FALSE(ph.avisoAbierto);
    ASSERT_TRUE(Bombea({&ph, &pc}, [&] { return !ph.abierta && !pc.abierta; }));
    EXPECT_FALSE(hostP_.Cola->LobbyAbierto);
    // Both starts have written the one shared g_ModoJuegoRed. In a cooperative game they agree, so
    // the order does not matter here.
    EXPECT_FALSE(g_ModoJuegoRed->Versus);
    EXPECT_TRUE(g_ModoJuegoRed->ControlPorPersonaje);
    // One place per character: 0 is the player's, 2 and 7 are the host's, and -1 marks those
    // without a controller.
    const int32_t esperados[] = {IdCliente(), -1, IdHost(), -1, -1, -1, -1, IdHost(), -1, -1};
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(g_ModoJuegoRed->Controladores[i], esperados[i]) << i;
    EXPECT_EQ(Perfiles::GetDificultadActual(), 2);
}

TEST_F(LobbyRedTest, VersusLosBandosYLaOpcionLleganATodos) {
    Junta(1);
    PantallaVersus ph, pc;
    Abre(ph, hostP_, host_, "MFPV");
    Abre(pc, clienteP_, cliente_, "MFPV");
    ASSERT_TRUE(Bombea({&ph, &pc}, [&] { return hostP_.GetNumJugadores() == 2 && clienteP_.GetNumJugadores() == 2; }));
    // Here the host's controls exist on both sides and are merely inactive on the player's, unlike
    // the cooperative lobby's start button.
    EXPECT_TRUE(ph.botonEmpezar->activo && ph.botonOpcion->activo);
    EXPECT_FALSE(pc.botonEmpezar->activo || pc.botonOpcion->activo);

    auto bando = [&](PartidaRed& p, int32_t id) { return p.FindJugador(uint32_t(id))->Bando; };
    // Each side button, from either machine, reaches both lobbies.
    const struct {
        // The last press counts for later: the player stays on side 1 and the host goes from side
        // 1 back to 0, which the start's checks rely on.
        PantallaVersus* p;
        bool uno;
    } pulsaciones[] = {{&pc, true}, {&ph, true}, {&ph, false}};
    for (const auto& c : pulsaciones) {
        SCOPED_TRACE(c.p == &ph ? "host" : "player");
        c.p->OnNotificaHija(c.uno ? c.p->botonBando1 : c.p->botonBando0, NOTIF_BOTON_ACTIVADO, 0);
        const int32_t id = c.p == &ph ? IdHost() : IdCliente(), esperado = c.uno ? 1 : 0;
        // The side is looked up by player id in both runners, so the press has to travel to the
        // other machine's copy.
        ASSERT_TRUE(
            Bombea({&ph, &pc}, [&] { return bando(hostP_, id) == esperado && bando(clienteP_, id) == esperado; }));
    }
    // Each row shows its player's colour square.
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(PixelLobby(pc, 53 + 8, 151 + 20 * i + 8), GetColorJugador(clienteP_.GetJugador(i)->Color)) << i;
    // The option, and a later change, reach the player.
    for (bool opcion : {true, false}) {
        // The mark is set by hand and then notified. The loop ends with the option off, which the
        // allies' marking below depends on.
        ph.botonOpcion->marcado = opcion;
        ph.OnNotificaHija(ph.botonOpcion, NOTIF_BOTON_ACTIVADO, 0);
        ASSERT_TRUE(Bombea({&ph, &pc}, [&] { return pc.opcionVersus == opcion && pc.botonOpcion->marcado == opcion; }));
    }
    // The start: the player on side 1 without the option sees his allies marked; the host, who
    // went back to side 0, does not.
    ph.OnNotificaHija(ph.botonEmpezar, NOTIF_BOTON_ACTIVADO, 0);
    // Just the player's lobby is updated here, though both sessions are served. Both starts write
    // the same g_ModoJuegoRed, so the player's values must be read before the host's lobby runs
    // its own start.
    ASSERT_TRUE(Bombea({&pc}, [&] { return !pc.abierta; }));
    EXPECT_TRUE(g_ModoJuegoRed->Versus);
    EXPECT_EQ(g_ModoJuegoRed->BandoLocal, 1);
    EXPECT_TRUE(g_ModoJuegoRed->ResaltaAliados);
    // Now the host's lobby runs its start and overwrites the side and the marking with its own.
    ASSERT_TRUE(Bombea({&ph}, [&] { return !ph.abierta; }));
    EXPECT_EQ(g_ModoJuegoRed->BandoLocal, 0);
    EXPECT_FALSE(g_ModoJuegoRed->ResaltaAliados);
}

TEST_F(LobbyRedTest, LaSesionPerdidaYEscapeCierranLaCola) {
    Junta(1);
    PantallaVersus pc;
    Abre(pc, clienteP_, cliente_, "MFPV");
    ASSERT_TRUE(Bombea({&pc}, [&] { return clienteP_.GetNumJugadores() == 2; }));
    // Freeing the host's session breaks the link, and the player's lobby must notice it while
    // updating and let go of its queue in the runner and in the screen.
    host_.Free();
    ASSERT_TRUE(Bombea({&pc}, [&] { return clienteP_.Cola == nullptr; }));
    EXPECT_EQ(pc.cola, nullptr);

    // Escape leaves a cooperative lobby; from the command line it quits instead.
    Junta(0);
    PantallaPartidaRed pp;
    Abre(pp, clienteP_, cliente_, "MFPC");
    // The request to quit is global to the process. It is forgotten below if it was not already
    // set, so that this test does not pass it on to others.
    const bool salirAntes = IsSalirPedido();
    clienteP_.DesdeLineaOrdenes = true;
    // Code 27 is Escape. With DesdeLineaOrdenes set it asks to quit and leaves the queue in place.
    pp.OnKey(0, EventoLobbyRed(EVT_TECLA_ABAJO, 27));
    EXPECT_TRUE(IsSalirPedido());
    EXPECT_NE(clienteP_.Cola, nullptr);
    if (!salirAntes) OlvidaSalirPedido();
    clienteP_.DesdeLineaOrdenes = false;
    // With the flag off, the right mouse button is used to leave: the runner drops its queue and
    // the session's queue is marked closed.
    pp.OnMouse(0, EventoLobbyRed(EVT_DCHO_ABAJO));
    EXPECT_EQ(clienteP_.Cola, nullptr);
    EXPECT_TRUE(cliente_.GetCola()->Cerrada);
}

TEST_F(LobbyRedTest, ElArranqueCargaLaMisionEnRedConservandoElReparto) {
    EstadoMenuPrincipal estado;
    ASSERT_EQ(estado.Init(), 0);
    estado.SetVentana(estado.pantallaPartidaRed);
    // Folder first, then mission name, and the request at the end must carry both in those places.
    g_SesionJuego->SetMision("D0", "C0");
    // An arbitrary controller, put there to show that the launch keeps the sharing-out made in the
    // lobby and does not reset it.
    g_ModoJuegoRed->Controladores[2] = 5;
    estado.LanzaMisionRed(false);
    // The launch takes the lobby down, so no screen is left when the mission is requested.
    EXPECT_EQ(estado.GetPantallaActual(), nullptr);
    EXPECT_TRUE(g_ModoJuegoRed->RedActiva);
    EXPECT_EQ(g_ModoJuegoRed->Controladores[2], 5);
    auto* pet = dynamic_cast<const PeticionCargaMisionRed*>(g_GestorAplicacion->GetPeticion());
    ASSERT_NE(pet, nullptr);
    EXPECT_STREQ(pet->directorio.Get(), "D0");
    EXPECT_STREQ(pet->nombre.Get(), "C0");
}

// Window services that only count the input method's switches.
struct ImeLobbyRedContado : ServiciosVentanasPrueba {
    void ActivaIME() override { ++activaciones; }
    void DesactivaIME() override { ++desactivaciones; }
    int activaciones = 0, desactivaciones = 0;
};

TEST_F(LobbyRedTest, ElMetodoDeEntradaSigueAlLobbySoloSiLaConfiguracionLoPide) {
    ImeLobbyRedContado servicios;
    // Takes the place of the application manager that the base had set as the window services.
    SetServiciosVentanas(&servicios);
    ConfigFuentes config;
    ConfigFuentes* anterior = g_ConfigFuentes;
    g_ConfigFuentes = &config;
    for (bool oriental : {false, true}) {
        SCOPED_TRACE(oriental);
        config.idiomaOriental = oriental;
        // The counters start from zero for each language setting.
        servicios.activaciones = servicios.desactivaciones = 0;
        PantallaPartidaRed coop;
        PantallaVersus versus;
        for (PantallaLobbyRed* p : {static_cast<PantallaLobbyRed*>(&coop), static_cast<PantallaLobbyRed*>(&versus)}) {
            // Each lobby is opened and closed once, so an eastern language gives 2 switches on and
            // 2 off, and any other language gives none.
            Abre(*p, clienteP_, cliente_, "MFPC");
            p->Cierra();
        }
        EXPECT_EQ(servicios.activaciones, oriental ? 2 : 0);
        EXPECT_EQ(servicios.desactivaciones, oriental ? 2 : 0);
    }
    g_ConfigFuentes = anterior;
    // The services are a local object, so the manager is put back before they are destroyed.
    SetServiciosVentanas(g_GestorAplicacion);
}

} // namespace

// Every picture the network screens ask for is in the builder's library.
TEST(LobbyRedGrl, ElConstructorDaCadaImagenPedida) {
    std::vector<std::string> partida = {"partidared", "start", "quickload", "BotonBarra"};
    // The faces come from the screen's own table, so a face added there is checked here without
    // changing the test.
    for (const char* cara : PantallaPartidaRed::kCaras) partida.push_back(cara);
    const struct {
        std::vector<uint8_t> grl;
        std::vector<std::string> imagenes;
    } casos[] = {
        {GrlPartidaRedDemo(), partida},
        {GrlVersusDemo(), {PantallaVersus::kFondo}},
        {GrlConexionDemo(), {PantallaConexion::kFondo, "START", PantallaConexion::kEtiquetaDireccion}},
        {GrlSesionesDemo(), {PantallaSesiones::kFondo, "JOIN", "CREATE", "REFRESH"}},
    };
    for (const auto& c : casos) {
        // Each library is loaded straight from memory, so this test needs neither an install
        // folder nor the fixture.
        FicheroMemoria f(c.grl);
        GELibreriaGrafica lib;
        ASSERT_EQ(lib.CargaDeStream(&f), 0);
        // EXPECT and not ASSERT, so one run names all the missing pictures.
        for (const std::string& nombre : c.imagenes) EXPECT_NE(lib.GetBitmap(nombre.c_str()), nullptr) << nombre;
    }
}
