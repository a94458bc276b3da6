// The credits, difficulty and decorations screens inside the main menu state.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/GrlMenuDificultad.h"
#include "ConstructorDatos/GrlMenusCampana.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/PeticionAplicacion.h"
#include "Menus/PantallaCreditos.h"
#include "Menus/PantallaCampana.h"
#include "Menus/PantallaDificultad.h"
#include "Menus/PantallaFondo.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// What a and b hold depends on the type: the key code for a key press, the position for a mouse
// move, and the code in a for EVT_USUARIO_PULSA.
EventoInput EventoCreditos(int32_t tipo, int32_t a = 0, int32_t b = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    e.b = b;
    return e;
}

void EscribeDatoCreditos(const std::filesystem::path& ruta, const std::vector<uint8_t>& datos) {
    // ofstream does not create directories, so the parents come first. The stream below is a
    // temporary, closed at the end of its statement, so the file is complete on return.
    std::filesystem::create_directories(ruta.parent_path());
    std::ofstream(ruta, std::ios::binary)
        .write(reinterpret_cast<const char*>(datos.data()), std::streamsize(datos.size()));
}

// Runs a real EstadoMenuPrincipal over demo data and drives its screens directly, without a window
// loop. A test opens a screen through Creditos, Dificultad or Fondo, feeds it events or child
// notifications, and then checks the state's current screen, the profile or the pending
// application request. The screens belong to estado_ and are reused, so opening one again must
// refresh what it shows.
class CreditosDificultadTest : public EntornoMenus {
protected:
    void SetUp() override {
        // The base goes first because the steps below use its dir_ and g_Perfiles. Fonts,
        // graphics, profiles and options must all be in place before the state's Init.
        EntornoMenus::SetUp();
        parser_.Init();
        g_ParserMsb = &parser_;
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        EscribeDatoCreditos(dir_ / "DATA/CREDITOS/0.jpg", JpegCreditosDemo());
        EscribeDatoCreditos(dir_ / "DATA/MENUS/DIFICULTAD.GRL", GrlDificultadDemo());
        EscribeDatoCreditos(dir_ / "DATA/MENUS/DECORATIONS.GRL", GrlDecoracionesDemo());
        EscribeDatoCreditos(dir_ / "DATA/MENUS/MISSIONS.GRL", GrlMisionesDemo());
        ASSERT_EQ(g_Perfiles->Load(), 0);
        // Music is on because the credits test expects the menu to have a music channel again on
        // leaving.
        opciones_.musicaJuego = true;
        antes_ = g_Opciones;
        g_Opciones = &opciones_;
        estado_ = std::make_unique<EstadoMenuPrincipal>();
        ASSERT_EQ(estado_->Init(), 0);
    }
    void TearDown() override {
        // The state goes first, while the fonts, options and parser it was started with still
        // exist. The rest is undone after it and the base comes last.
        estado_.reset();
        g_Opciones = antes_;
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    PantallaCreditos& Creditos() {
        estado_->SetVentana(estado_->pantallaPrincipal);
        // Starting the menu music on the main screen gives the credits something to stop;
        // otherwise a channel of -1 would prove nothing.
        estado_->SetMusicaMenu(true);
        estado_->SetVentana(estado_->pantallaCreditos);
        return *static_cast<PantallaCreditos*>(estado_->pantallaCreditos);
    }
    PantallaDificultad& Dificultad() {
        estado_->SetVentana(estado_->pantallaDificultad);
        return *static_cast<PantallaDificultad*>(estado_->pantallaDificultad);
    }

    PantallaFondo& Fondo() {
        estado_->SetVentana(estado_->pantallaFondo);
        return *static_cast<PantallaFondo*>(estado_->pantallaFondo);
    }

    // Gives the entries their names as titles, so a slot's text shows its mission.
    void Titula(ListaMisiones& campana) {
        for (int i = 0; i < campana.GetNumMisiones(); i++)
            campana.GetMision(i)->titulo = campana.GetMision(i)->mis.c_str();
    }

    void Bonus(const char* mis, int32_t d, int32_t bonus) {
        Perfil* p = g_Perfiles->GetPerfil(0);
        // The record is created with empty results when the mission has none, and only the bonus
        // of difficulty d is set. Repeated calls for one mission thus build up a single record, as
        // with D05 at difficulties 1 and 0.
        RegistroMision* r = p->FindMision(mis, mis);
        if (!r) r = p->AddMision(mis, mis, ResultadosMision{}, 0, 0, 0, 0, 0, 0);
        r->bonus[d] = bonus;
    }

    ParserMsb parser_;
    Opciones opciones_;
    Opciones* antes_ = nullptr;
    std::unique_ptr<EstadoMenuPrincipal> estado_;
};

TEST_F(CreditosDificultadTest, LasFlechasPasanPaginaSinSalirDeLasNueve) {
    PantallaCreditos& c = Creditos();
    EXPECT_EQ(c.pagina, 0);
    EXPECT_NE(estado_->imagenFondo, nullptr);
    // Key 37 is the left arrow and 39 the right one. Left on the first page does nothing.
    c.OnKey(0, EventoCreditos(EVT_TECLA_ABAJO, 37));
    EXPECT_EQ(c.pagina, 0);
    // Ten presses for nine pages: the eighth reaches page 8, and the ninth and tenth must stay
    // there without leaving the screen.
    for (int i = 1; i <= 10; i++) {
        c.OnKey(0, EventoCreditos(EVT_TECLA_ABAJO, 39));
        EXPECT_EQ(c.pagina, std::min(i, 8));
        EXPECT_NE(estado_->imagenFondo, nullptr) << i;
    }
    c.OnKey(0, EventoCreditos(EVT_TECLA_ABAJO, 37));
    EXPECT_EQ(c.pagina, 7);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaCreditos);
}

TEST_F(CreditosDificultadTest, UnClicPasaPaginaYEnLaUltimaSale) {
    PantallaCreditos& c = Creditos();
    for (int i = 1; i <= 8; i++) {
        // Odd turns send a single click and even ones a double click. Both advance exactly one
        // page, so fast clicking loses none.
        c.OnMouse(0, EventoCreditos(i % 2 ? EVT_IZQ_ABAJO : EVT_IZQ_DOBLE));
        EXPECT_EQ(c.pagina, i);
    }
    ASSERT_EQ(estado_->GetPantallaActual(), estado_->pantallaCreditos);
    // The ninth click, made on page 8, leaves instead of turning the page, unlike the right arrow.
    c.OnMouse(0, EventoCreditos(EVT_IZQ_ABAJO));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPrincipal);
    // Reopened, it starts again from the first page.
    EXPECT_EQ(Creditos().pagina, 0);
}

TEST_F(CreditosDificultadTest, SalirDeLosCreditosDevuelveLaMusicaDelMenu) {
    // Escape (27) and the right button are the two ways out at any page; both must stop the
    // credits' music and bring the menu's back.
    const EventoInput salidas[] = {EventoCreditos(EVT_TECLA_ABAJO, 27), EventoCreditos(EVT_DCHO_ABAJO)};
    for (const EventoInput& e : salidas) {
        SCOPED_TRACE(e.tipo);
        PantallaCreditos& c = Creditos();
        // The menu's music stops while the credits show theirs.
        EXPECT_EQ(estado_->canalMusica, -1);
        EXPECT_EQ(c.retardoMusica, 1);
        if (e.tipo == EVT_TECLA_ABAJO)
            c.OnKey(0, e);
        else
            c.OnMouse(0, e);
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPrincipal);
        EXPECT_NE(estado_->canalMusica, -1);
        EXPECT_EQ(c.musica, 0);
    }
}

TEST_F(CreditosDificultadTest, CadaDificultadVaAlPerfilYAlJuegoAntesDeLanzarLaMision) {
    // Each value differs from the one before, so a difficulty left over from the previous turn
    // cannot pass the checks.
    for (int32_t d : {2, 0, 1}) {
        SCOPED_TRACE(d);
        const int32_t id = g_Perfiles->GetPerfil(0)->id;
        // The button only chooses the difficulty; the player and the mission it launches come from
        // the session, so they are set first.
        g_SesionJuego->idPerfil = id;
        g_SesionJuego->SetMision("PUERTO", "PUERTO");
        PantallaDificultad& p = Dificultad();
        // The notification is sent by hand in place of a click. The button's index is the
        // difficulty: botones[2] stores 2.
        p.OnNotificaHija(p.botones[d], NOTIF_BOTON_ACTIVADO, 0);
        EXPECT_EQ(g_Perfiles->FindPorId(id)->dificultad, d);
        EXPECT_EQ(Perfiles::GetDificultadActual(), d);
        // The cast gives null both when there is no request and when it is of another kind, so the
        // check below covers the two.
        auto* pet = dynamic_cast<const PeticionCargaMision*>(g_GestorAplicacion->GetPeticion());
        ASSERT_NE(pet, nullptr);
        EXPECT_STREQ(pet->nombre.Get(), "PUERTO");
        EXPECT_FALSE(pet->previa);
        EXPECT_EQ(estado_->GetPantallaActual(), nullptr);
        // Drops the request, so that the next turn cannot pass by finding this one.
        g_GestorAplicacion->PideEstado(ESTADO_NINGUNO);
    }
}

TEST_F(CreditosDificultadTest, LaDificultadVuelveALasMisionesConEscapeOBotonDerecho) {
    PantallaDificultad& p = Dificultad();
    EXPECT_NE(p.botones[0]->grafico, nullptr);
    p.OnKey(0, EventoCreditos(EVT_TECLA_ABAJO, 27));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaCampana);
    // Escape has already left the screen, so it is opened again before the second way out is
    // tried.
    Dificultad().OnMouse(0, EventoCreditos(EVT_DCHO_ABAJO));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaCampana);
    // Going back must not launch the mission.
    EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
}

TEST_F(CreditosDificultadTest, LosDiezPrimerosPrincipalesSeEncienden_ConElBonusDeSuDependiente) {
    g_SesionJuego->idPerfil = g_Perfiles->GetPerfil(0)->id;
    // Eleven main missions; M02 and M05 have dependent bonus missions, E1 a bonus mission of its own, RY
    // stands for itself.
    ListaMisiones& campana = Campana(TextoCampana(
        {"M01", "M02", "D02>M02*", "E1*", "M03", "RY", "M05", "D05>M05*", "M06", "M07", "M08", "M09", "M10", "M11"}));
    Titula(campana);
    Bonus("M01", 1, 3); // a main mission's own record does not count
    Bonus("D02", 1, 2); // lit through its dependent
    Bonus("RY", 1, 1);  // lit by its own record
    Bonus("D05", 1, 0); // no decoration
    Bonus("D05", 0, 4); // at another difficulty
    Bonus("E1", 1, 5);  // bonus missions have no slot
    // The bonuses and the difficulty must be set before Fondo, since the slots are worked out when
    // the screen opens.
    SetDificultad(1);
    PantallaFondo& f = Fondo();
    EXPECT_NE(f.imagenEncendida, nullptr);
    const char* textos[] = {"M01", "M02", "M03", "RY", "M05", "M06", "M07", "M08", "M09", "M10"};
    // At difficulty 1, slot 1 (M02) is lit by D02's bonus of 2 and slot 3 (RY) by its own 1. M01
    // stays dark despite its 3, and so does M05, because D05 has 0 here and its 4 belongs to
    // difficulty 0.
    const bool encendidos[] = {false, true, false, true, false, false, false, false, false, false};
    for (int i = 0; i < PantallaFondo::kNumHuecos; i++) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(f.textos[i], textos[i]);
        EXPECT_EQ(f.encendidos[i], encendidos[i]);
    }

    // Without a selected player the slots keep what they showed.
    g_SesionJuego->idPerfil = -1;
    // At difficulty 0 a fresh calculation would turn M02 off, as D02 has a bonus only at 1. Slot 1
    // still being lit shows that nothing was recalculated.
    SetDificultad(0);
    PantallaFondo& otra = Fondo();
    EXPECT_STREQ(otra.textos[3], "RY");
    EXPECT_TRUE(otra.encendidos[1]);
}

TEST_F(CreditosDificultadTest, ElRatonPoneElTituloDelHuecoYCualquierPulsacionVuelve) {
    g_SesionJuego->idPerfil = g_Perfiles->GetPerfil(0)->id;
    ListaMisiones& campana = Campana(TextoCampana({"M01", "M02", "M03", "M04", "M05", "M06"}));
    Titula(campana);
    PantallaFondo& f = Fondo();
    ASSERT_NE(f.gestor, nullptr);
    struct Caso {
        int32_t x, y;
        const char* tooltip;
    };
    // The first slot still answers at x 134 and no longer at 135. Slots are 114 apart: 47 + 4 *
    // 114 = 503 is the fifth, M05, and M06 starts the second row. The slot at 47 + 114 = 161 in
    // that row is empty with six missions, so it has no title.
    const Caso casos[] = {{47, 144, "M01"}, {134, 253, "M01"},   {135, 144, nullptr}, {503, 200, "M05"},
                          {47, 338, "M06"}, {161, 338, nullptr}, {47, 74, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The points without a title at x 135 and 161 come right after a hit, so the move has to
        // clear the old tooltip, not just leave it alone.
        f.OnMouse(0, EventoCreditos(EVT_RATON_MOVIDO, c.x, c.y));
        if (c.tooltip)
            EXPECT_STREQ(f.gestor->textoTooltip, c.tooltip);
        else
            EXPECT_EQ(f.gestor->textoTooltip, nullptr);
    }

    // Other keys and codes stay; Enter, Escape, both buttons and codes 1, 4-7 go back.
    f.OnKey(0, EventoCreditos(EVT_TECLA_ABAJO, 39));
    f.Notifica(0, EventoCreditos(EVT_USUARIO_PULSA, 0));
    f.Notifica(0, EventoCreditos(EVT_USUARIO_PULSA, 2));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaFondo);
    // Each way out takes the screen as a parameter because it needs it freshly opened. Codes 4 and
    // 7 are the two ends of their range.
    const auto salidas = std::vector<std::function<void(PantallaFondo&)>>{
        [](PantallaFondo& p) { p.OnKey(0, EventoCreditos(EVT_TECLA_ABAJO, 13)); },
        [](PantallaFondo& p) { p.OnKey(0, EventoCreditos(EVT_TECLA_ABAJO, 27)); },
        [](PantallaFondo& p) { p.OnMouse(0, EventoCreditos(EVT_IZQ_ABAJO, 300, 300)); },
        [](PantallaFondo& p) { p.OnMouse(0, EventoCreditos(EVT_DCHO_ABAJO, 300, 300)); },
        [](PantallaFondo& p) { p.Notifica(0, EventoCreditos(EVT_USUARIO_PULSA, 1)); },
        [](PantallaFondo& p) { p.Notifica(0, EventoCreditos(EVT_USUARIO_PULSA, 4)); },
        [](PantallaFondo& p) { p.Notifica(0, EventoCreditos(EVT_USUARIO_PULSA, 7)); },
    };
    for (size_t i = 0; i < salidas.size(); i++) {
        SCOPED_TRACE(i);
        // Fondo opens the screen again on each turn, since the previous way out left the missions
        // screen showing.
        salidas[i](Fondo());
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaCampana);
    }
}

TEST_F(CreditosDificultadTest, ElBotonDeLasMisionesTieneImagenYLlevaALasDecoraciones) {
    Campana(TextoCampana({"M01"}));
    estado_->SetVentana(estado_->pantallaCampana);
    auto* campana = static_cast<PantallaCampana*>(estado_->pantallaCampana);
    // The button must exist before its image is read and before it is passed as the sender of the
    // notification.
    ASSERT_NE(campana->botonDecoraciones, nullptr);
    EXPECT_NE(campana->botonDecoraciones->grafico, nullptr);
    campana->OnNotificaHija(campana->botonDecoraciones, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaFondo);
}

} // namespace
