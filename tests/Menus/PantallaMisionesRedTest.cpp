// The network mission choice inside the main menu state: only the cooperative missions the profile
// has opened, the first wheel turn's long step, the ways back and hosting a session on 127.0.0.1.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/GrlMenusRed.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Menus/PantallaMisionesRed.h"
#include "Red/ListaMisionesRed.h"
#include "Red/PartidaRed.h"
#include "Red/SesionRed.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/ParserMsb.h"

#include <filesystem>
#include <fstream>

#include <memory>
#include <string>
#include <vector>

namespace {

// Shows the network mission screen over a hand-written mission list and a profile with one record
// per row of that list. The rows offered depend on both: the list gives type, campaign and folder,
// and the profile tells how far a mission has got. The screen fills its list on opening, so both
// must be ready before SetVentana, and a later change needs another SetVentana to be seen. The
// fixture points globals at its own members and clears them in TearDown; the tests that need a
// session replace g_SesionRed themselves and put it back. In a wheel event, c is the movement, 120
// to a notch.
EventoInput EventoMisionesRed(int32_t tipo, int32_t a = 0, int32_t c = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    e.c = c;
    return e;
}

class PantallaMisionesRedTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        parser_.Init();
        g_ParserMsb = &parser_;
        CargaCadenasPrueba(*g_TablaCadenas, {"MCSE", "NUSE"});
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        const std::vector<uint8_t> grl = GrlMisionesRedDemo();
        std::filesystem::create_directories(dir_ / "DATA/MENUS");
        std::ofstream(dir_ / "DATA/MENUS/missionsred.GRL", std::ios::binary)
            .write(reinterpret_cast<const char*>(grl.data()), std::streamsize(grl.size()));
        ASSERT_EQ(g_Perfiles->Load(), 0);
        // Twenty opened cooperative rows, then a versus row and a cooperative row not opened.
        std::string texto = "(";
        // C0 to C19 take rows 0 to 19, V takes row 20 and N row 21. With the rows left out at the
        // end, an item's position in the screen equals its row in the file.
        for (int i = 0; i < 20; ++i)
            texto += " [ .MIS C" + std::to_string(i) + " .CAMPAIGN PUERTO .DIR D" + std::to_string(i) +
                     " .TIPO COOPERATIVA ]";
        // Shares campaign PUERTO and folder D0 with the first row, so its record is as advanced as
        // that one's and only its type can keep it out.
        texto += " [ .MIS V .CAMPAIGN PUERTO .DIR D0 .TIPO VERSUS ]";
        texto += " [ .MIS N .CAMPAIGN PUENTE .DIR DN .TIPO COOPERATIVA ] )";
        ASSERT_EQ(lista_.LoadTexto(texto.data(), texto.size()), 0);
        ASSERT_EQ(lista_.GetNumMisiones(), 22);
        g_ListaMisionesRed = &lista_;
        Perfil* p = g_Perfiles->GetPerfil(0);
        ASSERT_NE(p, nullptr);
        g_SesionJuego->idPerfil = p->id;
        p->misiones.clear();
        for (const MisionRed& m : lista_.Misiones) {
            auto reg = std::make_unique<RegistroMision>();
            // The record takes the campaign here, not the .MIS name, so V and C0 end up with the
            // same pair of mis and dir.
            reg->mis = m.Campana;
            reg->dir = m.Dir;
            // Rows with kMisionAlcanzada are listed, while N, cooperative but with kMisionAbierta,
            // is not. That value is not enough to offer a mission here.
            reg->estado[0] = m.Mis == "N" ? kMisionAbierta : kMisionAlcanzada;
            p->misiones.push_back(std::move(reg));
        }
        estado_ = std::make_unique<EstadoMenuPrincipal>();
        ASSERT_EQ(estado_->Init(), 0);
        // Must be set before the screen opens, so that hosting and the ways back work on the
        // test's own game.
        Pantalla().partida = &partida_;
        estado_->SetVentana(estado_->pantallaMisionesRed);
    }
    void TearDown() override {
        // The state is destroyed while the list, fonts and parser set up for it are still in
        // place.
        estado_.reset();
        g_ListaMisionesRed = nullptr;
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    PantallaMisionesRed& Pantalla() { return *static_cast<PantallaMisionesRed*>(estado_->pantallaMisionesRed); }
    // Gives the row in the mission list, not the position on screen, or -1 when nothing is
    // selected.
    int32_t FilaSeleccionada() {
        auto* item = static_cast<ItemMisionRed*>(Pantalla().lista->GetSeleccionado());
        return item ? item->fila : -1;
    }

    ParserMsb parser_;
    ListaMisionesRed lista_;
    PartidaRed partida_;
    std::unique_ptr<EstadoMenuPrincipal> estado_;
};

TEST_F(PantallaMisionesRedTest, SoloLasCooperativasAbiertasYLaPrimeraRuedaBajaOnce) {
    PantallaMisionesRed& p = Pantalla();
    // The builder's library gives the background and the button.
    EXPECT_NE(p.botonStart->grafico, nullptr);
    EXPECT_NE(estado_->GetGrafico(PantallaMisionesRed::kFondo), nullptr);
    ASSERT_EQ(p.lista->GetNumItems(), 20);
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(static_cast<ItemMisionRed*>(p.lista->GetItem(i))->fila, i);
    p.lista->seleccionado = 0;
    // The first downward turn moves eleven rows whatever its size; later ones a row per notch.
    p.OnMouse(0, EventoMisionesRed(EVT_RUEDA, 0, -120));
    EXPECT_EQ(FilaSeleccionada(), 11);
    // Two notches of 120, so the selection goes from 11 to 13; the next event, one notch up,
    // brings it to 12.
    p.OnMouse(0, EventoMisionesRed(EVT_RUEDA, 0, -240));
    EXPECT_EQ(FilaSeleccionada(), 13);
    p.OnMouse(0, EventoMisionesRed(EVT_RUEDA, 0, 120));
    EXPECT_EQ(FilaSeleccionada(), 12);
    // A key taken first spends the long step too.
    estado_->SetVentana(estado_->pantallaMisionesRed);
    Pantalla().lista->seleccionado = 0;
    // Reopening made the long step available again. The key moves from 0 to 1 and the wheel then
    // adds a single row, giving 2 where the long step would have given 12.
    Pantalla().OnKey(0, EventoMisionesRed(EVT_TECLA_ABAJO, 40));
    Pantalla().OnMouse(0, EventoMisionesRed(EVT_RUEDA, 0, -120));
    EXPECT_EQ(FilaSeleccionada(), 2);
}

TEST_F(PantallaMisionesRedTest, SinPerfilAbiertoLaListaQuedaVacia) {
    // The mission list still has its 22 rows, so the empty screen comes from the profile alone.
    g_Perfiles->GetPerfil(0)->misiones.clear();
    estado_->SetVentana(estado_->pantallaMisionesRed);
    EXPECT_EQ(Pantalla().lista->GetNumItems(), 0);
    // Nothing selected: Start does nothing.
    Pantalla().OnNotificaHija(Pantalla().botonStart, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaMisionesRed);
}

TEST_F(PantallaMisionesRedTest, EscapeYBotonDerecho) {
    // The quit request outlives this test, so its earlier value is kept and the request is
    // withdrawn at the end only if it was not there before.
    const bool salirAntes = IsSalirPedido();
    // The session list probes on opening: it needs a connection to stay.
    SesionRed conectada;
    conectada.Init();
    ASSERT_EQ(conectada.InicializaConexionTipo(ConexionRed::kDireccion, "127.0.0.1"), 0);
    SesionRed* anterior = g_SesionRed;
    g_SesionRed = &conectada;
    for (const EventoInput& e : {EventoMisionesRed(EVT_TECLA_ABAJO, 27), EventoMisionesRed(EVT_DCHO_ABAJO)}) {
        SCOPED_TRACE(e.tipo);
        estado_->SetVentana(estado_->pantallaMisionesRed);
        if (e.tipo == EVT_DCHO_ABAJO)
            Pantalla().OnMouse(0, e);
        else
            Pantalla().OnKey(0, e);
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaSesiones);
        EXPECT_EQ(IsSalirPedido(), salirAntes);
    }
    // For a game started from the command line there is no session list to go back to: the right
    // button does nothing and Escape asks to quit. The right button is tried first, while no quit
    // is expected.
    partida_.DesdeLineaOrdenes = true;
    estado_->SetVentana(estado_->pantallaMisionesRed);
    Pantalla().OnMouse(0, EventoMisionesRed(EVT_DCHO_ABAJO));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaMisionesRed);
    Pantalla().OnKey(0, EventoMisionesRed(EVT_TECLA_ABAJO, 27));
    EXPECT_TRUE(IsSalirPedido());
    if (!salirAntes) OlvidaSalirPedido();
    g_SesionRed = anterior;
}

TEST_F(PantallaMisionesRedTest, EmpiezaAlojaLaSesionDeLaFilaYMuestraElLobby) {
    SesionRed host;
    host.Init();
    // In socket binding port 0 means any free port, so the test does not depend on a fixed one.
    host.Puerto = 0;
    SesionRed* anterior = g_SesionRed;
    // Without a session wrapper hosting fails and the screen stays.
    g_SesionRed = nullptr;
    Pantalla().lista->seleccionado = 3;
    Pantalla().OnKey(0, EventoMisionesRed(EVT_TECLA_ABAJO, 13));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaMisionesRed);
    EXPECT_EQ(partida_.Cola, nullptr);

    g_SesionRed = &host;
    // Row 3 is still selected after the failed attempt, so the double click hosts it and the
    // session reports mission 3.
    Pantalla().OnNotificaHija(Pantalla().lista, NOTIF_LISTA_DOBLE_CLICK, 0);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPartidaRed);
    ASSERT_NE(partida_.Cola, nullptr);
    EXPECT_TRUE(host.IsServidor());
    EXPECT_EQ(host.GetMisionSesion(), 3);

    // partida_ outlives the local host, so it must not keep the queue of a session that is about
    // to be freed.
    partida_.Cola = nullptr;
    host.Free();
    g_SesionRed = anterior;
}

} // namespace
