// The campaign road through the menus: the players screen, the campaign missions screen and the
// mission-end screens, each inside its state.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/GrlMenusCampana.h"
#include "ConstructorDatos/Ordenes.h"
#include "Juego/Mision/EstadisticasMision.h"
#include "Main/EstadoFinMision.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/PeticionAplicacion.h"
#include "Red/PartidaRed.h"
#include "Menus/PantallaCampana.h"
#include "Menus/PantallaJugadores.h"
#include "Menus/PantallaJugadoresRed.h"
#include "Menus/PantallaPrincipal.h"
#include "Ventanas/GestorVentanas.h"
#include "Menus/PantallaResultados.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_BotonTexto.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Works the menu screens with keys, characters, mouse events and button notifications, then checks
// the session, the saved profiles and the request left in g_GestorAplicacion. The fixture loads
// strings, fonts, campaign and profiles before it builds the EstadoMenuPrincipal whose screens the
// helpers open. Accepting a player leads to the campaign screen, where a selected mission or a
// typed code leaves a load request; nothing is loaded here. The mission-end tests build their own
// EstadoFinMision, which takes the mission from the shared session.
EventoInput TeclaCamino(int32_t codigo, int32_t tipo = EVT_TECLA_ABAJO) {
    EventoInput e;
    e.tipo = tipo;
    e.a = codigo;
    return e;
}

// The demo's campaign: the harbour, its bonus mission, the bridge and the fort, with codes.
const char* const kCampanaDemo =
    "(\n"
    "  [ .MIS PUERTO .HTIT MT01 .CLAVE_FACIL ANCLA .CLAVE_NORMAL BOYA .CLAVE_DIFICIL FARO "
    ".TIPO_MISION PRINCIPAL ]\n"
    "  [ .MIS PUERTO_B .DIR PUERTOB .HTIT MT02 .DEPENDE_DE PUERTO .TIPO_MISION CHICHINABO ]\n"
    "  [ .MIS PUENTE .HTIT MT03 .CLAVE_FACIL ARCO .CLAVE_NORMAL PILAR .CLAVE_DIFICIL RIO "
    ".TIPO_MISION PRINCIPAL ]\n"
    "  [ .MIS FORTIN .HTIT MT04 .CLAVE_FACIL MURO .CLAVE_NORMAL TORRE .CLAVE_DIFICIL FOSO "
    ".TIPO_MISION PRINCIPAL ]\n"
    ")\n";

class CaminoCampanaTest : public EntornoMenus {
protected:
    void SetUp() override {
        // The base goes first: the string table and the profiles used below are globals that this
        // function does not create itself.
        EntornoMenus::SetUp();
        parser_.Init();
        g_ParserMsb = &parser_;
        // The checks further down expect each of these keys back as its own text, such as "NUSE"
        // for a new player's name.
        CargaCadenasPrueba(*g_TablaCadenas, {"DEFA", "DIFF", "DIFN", "DIFD", "NUSE", "CONF", "KERR", "PREV", "PROM",
                                             "CONT", "MT01", "MT02", "MT03", "MT04", "MPLA", "MMIS"});
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        Campana(kCampanaDemo);
        ASSERT_EQ(g_Perfiles->Load(), 0);
        estado_ = std::make_unique<EstadoMenuPrincipal>();
        ASSERT_EQ(estado_->Init(), 0);
    }
    void TearDown() override {
        // Undone in reverse: the state and its screens go before the fonts, and the global parser
        // pointer is cleared before the parser is freed.
        estado_.reset();
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    PantallaJugadores& Jugadores() {
        estado_->SetVentana(estado_->pantallaJugadores);
        return *static_cast<PantallaJugadores*>(estado_->pantallaJugadores);
    }
    PantallaCampana& Campana(int32_t idPerfil) {
        // The profile is set before the screen opens, because the mission list is built for the
        // session's profile on opening.
        g_SesionJuego->idPerfil = idPerfil;
        estado_->SetVentana(estado_->pantallaCampana);
        return *static_cast<PantallaCampana*>(estado_->pantallaCampana);
    }
    using EntornoMenus::Campana;

    // The profiles as the file holds them.
    std::unique_ptr<Perfiles> Relee() {
        // The result owns its profiles and mission records: a pointer found in it is valid only
        // while it lives. Used as a temporary, it lasts to the end of that statement, so a name
        // has to be copied or compared there.
        auto p = std::make_unique<Perfiles>();
        EXPECT_EQ(p->LoadFichero(), 0);
        return p;
    }

    void Escribe(V_Ventana& w, const std::string& texto) {
        // Letters are sent as character events, but the Backspace in Borra (code 8) as a key
        // press; the edited name takes both kinds.
        for (char c : texto) w.OnKey(0, TeclaCamino(c, EVT_CARACTER));
    }
    void Borra(V_Ventana& w, int n) {
        for (int i = 0; i < n; i++) w.OnKey(0, TeclaCamino(8));
    }

    std::vector<std::string> TextosLista(PantallaCampana& c) {
        std::vector<std::string> t;
        for (int i = 0; i < c.lista->GetNumItems(); i++)
            t.push_back(static_cast<ItemMisionCampana*>(c.lista->GetItem(i))->texto);
        return t;
    }

    const PeticionCargaMision* Lanzamiento() const {
        // Gives null when no request is pending and also when it is of another kind, so a null
        // result alone does not tell the two apart.
        return dynamic_cast<const PeticionCargaMision*>(g_GestorAplicacion->GetPeticion());
    }
    int32_t EstadoPedido() const {
        // -1 stands for no pending change of state, whether nothing or something else was
        // requested.
        auto* p = dynamic_cast<const PeticionCambiaEstado*>(g_GestorAplicacion->GetPeticion());
        return p ? p->estado : -1;
    }

    ParserMsb parser_;
    std::unique_ptr<EstadoMenuPrincipal> estado_;
};

// A null text becomes an empty string, since a std::string cannot be built from a null pointer.
std::string TextoPet(const TextoPeticion& t) { return t.Get() ? t.Get() : ""; }

} // namespace

TEST_F(CaminoCampanaTest, NuevoJugadorTomaElSiguienteIdYSeEditaEnseguida) {
    PantallaJugadores& j = Jugadores();
    ASSERT_EQ(j.lista->GetNumItems(), 1);
    const int32_t idDefecto = static_cast<ItemJugador*>(j.lista->GetItem(0))->id;
    // The notification is sent straight to the screen, as if its button had been pressed, with no
    // pointer position involved.
    j.OnNotificaHija(j.botonNuevo, NOTIF_BOTON_ACTIVADO, 0);
    ASSERT_EQ(j.lista->GetNumItems(), 2);
    EXPECT_EQ(j.lista->seleccionado, 1);
    EXPECT_TRUE(j.IsEditando());
    auto* item = static_cast<ItemJugador*>(j.lista->GetItem(1));
    EXPECT_EQ(item->id, idDefecto + 1);
    EXPECT_EQ(item->nombre, "NUSE");
    // The file holds the new profile at once.
    EXPECT_EQ(Relee()->FindPorId(idDefecto + 1)->nombre, "NUSE");

    // Four Backspaces remove the four letters of "NUSE"; typing adds to the given name and does
    // not replace it.
    Borra(j, 4);
    Escribe(j, "ANA");
    // The first Enter only ends the edit and saves the name. It takes a second one, now on the
    // list, to accept the profile.
    j.OnKey(0, TeclaCamino(13));
    EXPECT_FALSE(j.IsEditando());
    EXPECT_EQ(Relee()->FindPorId(idDefecto + 1)->nombre, "ANA");
    // Back on the list, Enter accepts the selected profile.
    j.OnKey(0, TeclaCamino(13));
    EXPECT_EQ(g_SesionJuego->idPerfil, idDefecto + 1);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaCampana);
}

TEST_F(CaminoCampanaTest, EscapeEnLaEdicionGuardaElNombreDado) {
    PantallaJugadores& j = Jugadores();
    j.OnNotificaHija(j.botonNuevo, NOTIF_BOTON_ACTIVADO, 0);
    const int32_t id = static_cast<ItemJugador*>(j.lista->GetSeleccionado())->id;
    Escribe(j, "XYZ");
    // Escape drops the typed "XYZ": the file must still hold the name given on creation, and the
    // profile itself stays.
    j.OnKey(0, TeclaCamino(27));
    EXPECT_FALSE(j.IsEditando());
    EXPECT_EQ(Relee()->FindPorId(id)->nombre, "NUSE");
    // Escape on the list goes back to the main menu.
    j.OnKey(0, TeclaCamino(27));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPrincipal);
}

TEST_F(CaminoCampanaTest, AceptarDuranteLaEdicionRenombraYAcepta) {
    PantallaJugadores& j = Jugadores();
    j.OnNotificaHija(j.botonNuevo, NOTIF_BOTON_ACTIVADO, 0);
    const int32_t id = static_cast<ItemJugador*>(j.lista->GetSeleccionado())->id;
    Borra(j, 4);
    Escribe(j, "EVA");
    // Accepting in the middle of an edit does both steps at once: the new name reaches the file
    // and the profile becomes the session's.
    j.OnNotificaHija(j.botonAceptar, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(Relee()->FindPorId(id)->nombre, "EVA");
    EXPECT_EQ(g_SesionJuego->idPerfil, id);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaCampana);
}

TEST_F(CaminoCampanaTest, UnNombreNoPasaDeLosCaracteresPermitidos) {
    PantallaJugadores& j = Jugadores();
    j.OnNotificaHija(j.botonNuevo, NOTIF_BOTON_ACTIVADO, 0);
    const int32_t id = static_cast<ItemJugador*>(j.lista->GetSeleccionado())->id;
    Borra(j, 4);
    Escribe(j, std::string(300, 'I'));
    j.OnKey(0, TeclaCamino(13));
    const std::string nombre = Relee()->FindPorId(id)->nombre;
    // Not empty as well as not too long: the excess letters are dropped, but the name as a whole
    // is not refused.
    EXPECT_FALSE(nombre.empty());
    EXPECT_LE(nombre.size(), size_t(ItemJugador::kMaxLongitud));
}

TEST_F(CaminoCampanaTest, BorrarPreguntaYSoloBorraConSi) {
    PantallaJugadores& j = Jugadores();
    j.OnNotificaHija(j.botonNuevo, NOTIF_BOTON_ACTIVADO, 0);
    // Ends the edit that creation opened, so that the delete button acts on the list.
    j.OnKey(0, TeclaCamino(13));
    const int32_t id = static_cast<ItemJugador*>(j.lista->GetSeleccionado())->id;
    for (int32_t respuesta :
         {int32_t(PeticionConfirmacion::RESPUESTA_NO), int32_t(PeticionConfirmacion::RESPUESTA_SI)}) {
        SCOPED_TRACE(respuesta);
        // Deleting takes two notifications from the same button: the first only raises the
        // question, and the second, sent after SetRespuesta, acts on the answer. The file still
        // holds the profile while the question is open, which on the second pass also shows that
        // NO deleted nothing.
        j.OnNotificaHija(j.botonBorrar, NOTIF_BOTON_ACTIVADO, 0);
        ASSERT_NE(j.GetPeticion(), nullptr);
        EXPECT_NE(Relee()->FindPorId(id), nullptr);
        j.SetRespuesta(respuesta);
        j.OnNotificaHija(j.botonBorrar, NOTIF_BOTON_ACTIVADO, 0);
    }
    EXPECT_EQ(Relee()->FindPorId(id), nullptr);
    EXPECT_EQ(j.lista->GetNumItems(), 1);
    // The freed identifier is taken again by the next new profile.
    j.OnNotificaHija(j.botonNuevo, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(static_cast<ItemJugador*>(j.lista->GetSeleccionado())->id, id);
}

TEST_F(CaminoCampanaTest, AbrirJugadoresOlvidaElPerfilDeLaSesion) {
    // A valid profile is put in first, so that the -1 found afterwards can only come from opening
    // the screen.
    g_SesionJuego->idPerfil = g_Perfiles->GetPerfil(0)->id;
    Jugadores();
    EXPECT_EQ(g_SesionJuego->idPerfil, -1);
}

// The network profile screen: accepting leads into the network menus, from the menus through the
// connection screen, from the command line straight to the host's or the client's screen.
TEST_F(CaminoCampanaTest, JugadoresRedAceptarLlevaALaPantallaDeRed) {
    struct Caso {
        bool lineaOrdenes, servidor;
        // A pointer to member lets the table name the expected screen without a state at hand; it
        // is applied to estado_ in the check.
        PantallaMenu* EstadoMenuPrincipal::*pantalla;
    };
    const Caso casos[] = {
        {false, false, &EstadoMenuPrincipal::pantallaConexion},
        {true, true, &EstadoMenuPrincipal::pantallaMisionesRed},
        {true, false, &EstadoMenuPrincipal::pantallaEsperaServidor},
    };
    for (const Caso& c : casos) {
        // The trace reads 0, 3 and 2 for the three cases: twice the command-line flag plus the
        // server flag.
        SCOPED_TRACE(c.lineaOrdenes * 2 + c.servidor);
        // These flags belong to the shared application object and are set before the screen is
        // opened, which has to find them in place.
        PartidaRed& red = g_GestorAplicacion->partidaRed;
        red.DesdeLineaOrdenes = c.lineaOrdenes;
        red.ArrancaServidor = c.servidor;
        estado_->SetVentana(estado_->pantallaJugadoresRed);
        auto& j = *static_cast<PantallaJugadoresRed*>(estado_->pantallaJugadoresRed);
        ASSERT_EQ(j.lista->GetNumItems(), 1);
        auto* item = dynamic_cast<ItemJugadorRed*>(j.lista->GetItem(0));
        ASSERT_NE(item, nullptr);
        const int32_t id = item->id;
        EXPECT_EQ(g_SesionJuego->idPerfil, -1);
        j.OnKey(0, TeclaCamino(13));
        EXPECT_EQ(g_SesionJuego->idPerfil, id);
        EXPECT_EQ(estado_->GetPantallaActual(), (*estado_).*c.pantalla);
        EXPECT_EQ(red.PantallaPedida, PantallaRedPedida::Ninguna);
    }
}

TEST_F(CaminoCampanaTest, JugadoresRedEscapeYBotonDerecho) {
    PartidaRed& red = g_GestorAplicacion->partidaRed;
    // The quit request is sticky across the binary's tests.
    const bool salirAntes = IsSalirPedido();
    for (const EventoInput& e : {TeclaCamino(27), TeclaCamino(0, EVT_DCHO_ABAJO)}) {
        SCOPED_TRACE(e.tipo);
        red.DesdeLineaOrdenes = false;
        estado_->SetVentana(estado_->pantallaJugadoresRed);
        // The right button comes in through OnMouse and Escape through OnKey; started from the
        // menus, both lead back to the main screen without asking to quit.
        if (e.tipo == EVT_DCHO_ABAJO)
            estado_->pantallaJugadoresRed->OnMouse(0, e);
        else
            estado_->pantallaJugadoresRed->OnKey(0, e);
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPrincipal);
        EXPECT_EQ(IsSalirPedido(), salirAntes);
    }
    // From the command line the right button stays and Escape quits.
    red.DesdeLineaOrdenes = true;
    estado_->SetVentana(estado_->pantallaJugadoresRed);
    estado_->pantallaJugadoresRed->OnMouse(0, TeclaCamino(0, EVT_DCHO_ABAJO));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaJugadoresRed);
    EXPECT_EQ(IsSalirPedido(), salirAntes);
    estado_->pantallaJugadoresRed->OnKey(0, TeclaCamino(27));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaJugadoresRed);
    EXPECT_TRUE(IsSalirPedido());
    // The request is withdrawn only if this test was the one that raised it; one that was there
    // before stays.
    if (!salirAntes) OlvidaSalirPedido();
}

TEST_F(CaminoCampanaTest, UnPerfilNuevoVeElPuertoYLasDosPrincipalesPorVenir) {
    const int32_t id = g_Perfiles->GetPerfil(0)->id;
    PantallaCampana& c = Campana(id);
    // The bonus mission PUERTO_B depends on PUERTO, which this profile has not won, so it is left
    // out, while the later main missions are listed with the PREV mark.
    EXPECT_EQ(TextosLista(c), (std::vector<std::string>{"MT01", "MT03 ( PREV )", "MT04 ( PREV )"}));
    EXPECT_EQ(g_SesionJuego->GetNombreMision(), nullptr);
    // The normal tab: the profile and the game at normal, the list rebuilt for it.
    c.OnNotificaHija(c.botonNormal, NOTIF_BOTON_ACTIVADO, 0);
    // Difficulties run 0, 1, 2 for easy, normal and hard. Choosing a tab must reach the screen,
    // the current difficulty and the saved profile.
    EXPECT_EQ(c.dificultadMostrada, 1);
    EXPECT_EQ(Perfiles::GetDificultadActual(), 1);
    EXPECT_EQ(Relee()->FindPorId(id)->dificultad, 1);
    EXPECT_EQ(TextosLista(c).size(), 3u);
    // A mission open ahead starts without being marked reached.
    c.lista->SetSeleccion(1);
    c.OnKey(0, TeclaCamino(13));
    const PeticionCargaMision* p = Lanzamiento();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TextoPet(p->nombre), "PUENTE");
    EXPECT_TRUE(p->previa);
    // The record is indexed by difficulty. Started ahead of its turn, the bridge stays merely open
    // at normal, and previa tells the loader's side of the request the same.
    EXPECT_EQ(Relee()->FindPorId(id)->FindMision("PUENTE", "PUENTE")->estado[1], kMisionAbierta);
}

TEST_F(CaminoCampanaTest, LasClavesEligenMisionYDificultad) {
    const int32_t id = g_Perfiles->GetPerfil(0)->id;
    struct Caso {
        const char* clave;
        const char* mision;
        int32_t dificultad;
    };
    // The fort is not yet available to the profile.
    const Caso casos[] = {{"FOSO", "FORTIN", 2}, {"PILAR", "PUENTE", 1}, {"ANCLA", "PUERTO", 0}};
    // Each code belongs to one mission at one difficulty: FOSO is the fort's hard code, so it
    // gives difficulty 2 even though the fort is still ahead. Unlike a start from the list, a code
    // marks the mission as reached at that difficulty and leaves previa false. The cases go from
    // hard to easy, so each has to change the difficulty.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clave);
        PantallaCampana& c = Campana(id);
        Escribe(c, k.clave);
        c.OnNotificaHija(c.botonStart, NOTIF_BOTON_ACTIVADO, 0);
        const PeticionCargaMision* p = Lanzamiento();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(TextoPet(p->nombre), k.mision);
        EXPECT_FALSE(p->previa);
        EXPECT_EQ(Perfiles::GetDificultadActual(), k.dificultad);
        // The reread profiles hold the record: keep them while it is read.
        const std::unique_ptr<Perfiles> leidos = Relee();
        const RegistroMision* r = leidos->FindPorId(id)->FindMision(k.mision, k.mision);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->estado[k.dificultad], kMisionAlcanzada);
    }
}

TEST_F(CaminoCampanaTest, UnaClaveDesconocidaAvisaYNoLanzaNada) {
    PantallaCampana& c = Campana(g_Perfiles->GetPerfil(0)->id);
    Escribe(c, "NADA");
    c.OnKey(0, TeclaCamino(13));
    // A wrong code leaves no load request at all, just a question that can only be acknowledged,
    // and does not fall back on the selected mission.
    EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
    const PeticionConfirmacion* q = c.GetPeticion();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->tipo, PeticionConfirmacion::TIPO_ACEPTAR);
    ASSERT_NE(q->texto, nullptr);
    EXPECT_STREQ(q->texto, "KERR");
}

TEST_F(CaminoCampanaTest, UnaClaveDeBlancosIniciaLaMisionElegida) {
    const int32_t id = g_Perfiles->GetPerfil(0)->id;
    PantallaCampana& c = Campana(id);
    c.lista->SetSeleccion(0);
    // Three blanks count as no code: the selected mission starts and no error is raised.
    Escribe(c, "   ");
    c.OnNotificaHija(c.botonStart, NOTIF_BOTON_ACTIVADO, 0);
    const PeticionCargaMision* p = Lanzamiento();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TextoPet(p->nombre), "PUERTO");
    EXPECT_EQ(c.GetPeticion(), nullptr);
}

// EMPEZAR clicked with the pointer starts the selected mission as Enter does, also while the code
// field takes the keys, and a click beside it starts nothing.
TEST_F(CaminoCampanaTest, EmpezarConElRatonIniciaLaMisionComoEnter) {
    // The graphics file has to be on disk before the screen opens, since the start button takes
    // its picture from it and the test needs that button's rectangle.
    const std::vector<uint8_t> grl = GrlMisionesDemo();
    ASSERT_TRUE(EscribeFicheroDatos(dir_ / "DATA/MENUS/MISSIONS.GRL", grl.data(), grl.size()));
    PantallaCampana& c = Campana(g_Perfiles->GetPerfil(0)->id);
    ASSERT_NE(c.botonStart->grafico, nullptr);
    ASSERT_TRUE(c.listaClave->editado);
    const GERectangulo r = c.botonStart->rect;
    // Goes in through the state's OnInput, so that finding the window under the pointer is tested
    // too, which a direct notification to the screen would skip.
    auto raton = [&](int32_t tipo, int32_t x, int32_t y) {
        EventoInput e;
        e.tipo = tipo;
        e.a = x;
        e.b = y;
        estado_->OnInput(e);
    };
    // Forty pixels up and left of the button's corner lies outside it, so the full move, press and
    // release there must leave no request.
    raton(EVT_RATON_MOVIDO, r.x - 40, r.y - 40);
    raton(EVT_IZQ_ABAJO, r.x - 40, r.y - 40);
    raton(EVT_IZQ_ARRIBA, r.x - 40, r.y - 40);
    EXPECT_EQ(Lanzamiento(), nullptr);
    raton(EVT_RATON_MOVIDO, r.x + r.ancho / 2, r.y + r.alto / 2);
    raton(EVT_IZQ_ABAJO, r.x + r.ancho / 2, r.y + r.alto / 2);
    raton(EVT_IZQ_ARRIBA, r.x + r.ancho / 2, r.y + r.alto / 2);
    const PeticionCargaMision* p = Lanzamiento();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TextoPet(p->nombre), "PUERTO");
    EXPECT_FALSE(p->previa);
}

// The mission-end state.

TEST_F(CaminoCampanaTest, GanarRegistraLosResultadosYAbreLaSiguiente) {
    const int32_t id = g_Perfiles->GetPerfil(0)->id;
    g_SesionJuego->idPerfil = id;
    g_Perfiles->SetDificultad(2);
    g_SesionJuego->SetMision("PUERTO", "PUERTO");
    EstadoFinMision fin;
    ASSERT_EQ(fin.Init(), 0);
    const int32_t valores[9] = {4, 3, 2, 5, 1, 1, 2, 3, 4};
    fin.MuestraPantallaDatos(EstadoFinMision::TIPO_EXITO, "IT07", valores);
    EXPECT_EQ(fin.GetPantallaActual(), reinterpret_cast<PantallaResultado*>(fin.pantallaMisionCompleta));
    EXPECT_EQ(fin.texto, "IT07");
    // Kept in a variable because p, r and s all point into it.
    auto perfiles = Relee();
    const Perfil* p = perfiles->FindPorId(id);
    const RegistroMision* r = p->FindMision("PUERTO", "PUERTO");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->puntuacion[2], 4);
    // The result is filed under the difficulty played, 2; the entry for normal stays at zero.
    EXPECT_EQ(r->puntuacion[1], 0);
    // The next main mission is marked as reached at the same difficulty, even though the bonus
    // mission stands between the two in the list.
    const RegistroMision* s = p->FindMision("PUENTE", "PUENTE");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->estado[2], kMisionAlcanzada);

    // The score page's key leaves for the session's next mission.
    EstadisticasMision e;
    fin.OnDialogo(4, &e);
    EXPECT_EQ(fin.GetPantallaActual(), reinterpret_cast<PantallaResultado*>(fin.pantallaPuntos));
    fin.pantallaPuntos->OnKey(0, TeclaCamino(' '));
    const PeticionCargaMision* l = Lanzamiento();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(TextoPet(l->nombre), "PUENTE");
}

TEST_F(CaminoCampanaTest, FracasoEscapeAlMenuYContinuarReintenta) {
    g_SesionJuego->SetMision("PUERTO", "PUERTO");
    EstadoFinMision fin;
    ASSERT_EQ(fin.Init(), 0);
    fin.MuestraPantalla(EstadoFinMision::TIPO_FRACASO, "IT05");
    PantallaMisionFracasada& f = *fin.pantallaMisionFracasada;
    ASSERT_EQ(fin.GetPantallaActual(), static_cast<PantallaResultado*>(&f));
    EXPECT_TRUE(f.MuestraEstadoRed());
    // Escape asks for the main menu, but the request is only recorded, so the same screen can go
    // on to be tried with the button and with Enter.
    f.OnKey(0, TeclaCamino(27));
    EXPECT_EQ(EstadoPedido(), ESTADO_MENU_PRINCIPAL);
    for (bool conBoton : {true, false}) {
        SCOPED_TRACE(conBoton);
        if (conBoton)
            f.OnNotificaHija(f.botonContinuar, NOTIF_BOTON_ACTIVADO, 0);
        else
            f.OnKey(0, TeclaCamino(13));
        const PeticionCargaMision* p = Lanzamiento();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(TextoPet(p->nombre), "PUERTO");
        EXPECT_FALSE(p->previa);
    }
}

TEST_F(CaminoCampanaTest, ModoDePaginaDeLaPuntuacion) {
    ListaMisiones* lista = GetListaCampana();
    struct Caso {
        bool hayMision;
        const char* mis;
        const char* dir;
        int32_t puntuacion, condecoracion, modo;
    };
    // A main mission shows its points, and the decoration page too if one was earned. The bonus
    // mission never shows points, so without a decoration it shows nothing, like a mission missing
    // from the list. With no mission the score decides: 3 gives points, 0 the decoration.
    const Caso casos[] = {
        {true, "NOESTA", "NOESTA", 5, 1, PantallaPuntos::MODO_NADA},
        {true, "PUERTO", "PUERTO", 5, 0, PantallaPuntos::MODO_PUNTOS},
        {true, "PUERTO", "PUERTO", 5, 1, PantallaPuntos::MODO_PUNTOS_Y_CONDECORACION},
        {true, "PUERTO_B", "PUERTOB", 5, 1, PantallaPuntos::MODO_CONDECORACION},
        {true, "PUERTO_B", "PUERTOB", 5, 0, PantallaPuntos::MODO_NADA},
        {false, nullptr, nullptr, 3, 0, PantallaPuntos::MODO_PUNTOS},
        {false, nullptr, nullptr, 0, 0, PantallaPuntos::MODO_CONDECORACION},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.mis ? k.mis : "-") + " " + std::to_string(k.condecoracion));
        EXPECT_EQ(PantallaPuntos::CalculaModoDe(k.hayMision, lista, k.mis, k.dir, k.puntuacion, k.condecoracion),
                  k.modo);
    }
    // Medals go with marks 1 to 5: both ends are tried, along with the values just outside them, 0
    // and 6.
    for (int32_t n : {-1, 0, 6, 255}) EXPECT_FALSE(PantallaPuntos::IsNotaConMedallas(n)) << n;
    for (int32_t n : {1, 5}) EXPECT_TRUE(PantallaPuntos::IsNotaConMedallas(n)) << n;
}

TEST_F(CaminoCampanaTest, PuntosYCondecoracionLaPrimeraTeclaPasaDePagina) {
    g_SesionJuego->SetMision("PUERTO", "PUERTO");
    EstadoFinMision fin;
    ASSERT_EQ(fin.Init(), 0);
    PantallaPuntos& p = *fin.pantallaPuntos;
    p.modo = PantallaPuntos::MODO_PUNTOS_Y_CONDECORACION;
    // Leaving a double page first turns to the decoration and requests nothing; only the second
    // call asks for the next mission.
    p.Sale();
    EXPECT_EQ(p.modo, PantallaPuntos::MODO_CONDECORACION);
    EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
    p.Sale();
    ASSERT_NE(Lanzamiento(), nullptr);
    EXPECT_EQ(TextoPet(Lanzamiento()->nombre), "PUENTE");
}

TEST_F(CaminoCampanaTest, LosResultadosGuardadosSeMuestranSinTiemposNegativos) {
    EstadoFinMision fin;
    ASSERT_EQ(fin.Init(), 0);
    PantallaPuntos& p = *fin.pantallaPuntos;
    const int32_t notas[9] = {1, 2, 3, 4, 5, 6, 0, 1, 2};
    // Set beforehand, so that the zero checked below shows that loading a saved record clears the
    // decoration.
    p.condecoracion = 1;
    // The time parts -1, 7 and -5 are shown as 00:07:00: each negative part becomes zero on its
    // own and the valid one is kept.
    p.SetDatosRegistro(notas, -1, 7, -5, 3, "FARO");
    EXPECT_EQ(p.textoTiempo, "00:07:00");
    EXPECT_EQ(p.textoCuenta, "3");
    EXPECT_EQ(p.textoClave, "FARO");
    EXPECT_EQ(p.condecoracion, 0);
    EXPECT_EQ(p.notas[PantallaPuntos::NOTA_PUNTUACION], 2);
}

TEST_F(CaminoCampanaTest, ElCentradoTomaElTamanoDeMenuDeLasOpciones) {
    Opciones opciones;
    // The global options point to a local object for this test, so the old pointer must be back
    // before that object goes out of scope.
    Opciones* antes = g_Opciones;
    g_Opciones = &opciones;
    struct Caso {
        int32_t ancho, alto, x, y;
    };
    // Without a main window the mode is 640 x 480.
    const Caso casos[] = {{640, 480, 0, 0}, {800, 600, -80, -60}, {0, 0, 0, 0}, {512, 384, 64, 48}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ancho);
        opciones.anchoMenu = c.ancho;
        opciones.altoMenu = c.alto;
        // Opened anew for each case, because the offsets are worked out from the options when the
        // screen is set.
        estado_->SetVentana(estado_->pantallaJugadores);
        EXPECT_EQ(estado_->pantallaJugadores->offsetX, c.x);
        EXPECT_EQ(estado_->pantallaJugadores->offsetY, c.y);
    }
    g_Opciones = antes;
}

TEST_F(CaminoCampanaTest, UnJugadorLlevaALosJugadoresYSinMisionNoHayPuntos) {
    estado_->SetVentana(estado_->pantallaPrincipal);
    auto& principal = *static_cast<PantallaPrincipal*>(estado_->pantallaPrincipal);
    V_Ventana* boton = principal.GetBoton(PantallaPrincipal::BOTON_UN_JUGADOR);
    ASSERT_NE(boton, nullptr);
    principal.OnNotificaHija(boton, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaJugadores);
    // Without a mission-end state the score review goes back to the campaign screen at once.
    g_SesionJuego->idPerfil = g_Perfiles->GetPerfil(0)->id;
    estado_->SetVentana(estado_->pantallaVerPuntos);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaCampana);
    // The state's current screen and the window manager's root must agree after the detour;
    // otherwise input and drawing could go to different screens.
    EXPECT_EQ(estado_->gestor->GetRaiz(), estado_->pantallaCampana);
}
