// The credits and the difficulty screens inside the main menu state.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/GrlMenuDificultad.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/PeticionAplicacion.h"
#include "Menus/PantallaCreditos.h"
#include "Menus/PantallaDificultad.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

EventoInput EventoCreditos(int32_t tipo, int32_t a = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    return e;
}

void EscribeDatoCreditos(const std::filesystem::path& ruta, const std::vector<uint8_t>& datos) {
    std::filesystem::create_directories(ruta.parent_path());
    std::ofstream(ruta, std::ios::binary)
        .write(reinterpret_cast<const char*>(datos.data()), std::streamsize(datos.size()));
}

class CreditosDificultadTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        parser_.Init();
        g_ParserMsb = &parser_;
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        EscribeDatoCreditos(dir_ / "DATA/CREDITOS/0.jpg", JpegCreditosDemo());
        EscribeDatoCreditos(dir_ / "DATA/MENUS/DIFICULTAD.GRL", GrlDificultadDemo());
        ASSERT_EQ(g_Perfiles->Load(), 0);
        opciones_.musicaJuego = true;
        antes_ = g_Opciones;
        g_Opciones = &opciones_;
        estado_ = std::make_unique<EstadoMenuPrincipal>();
        ASSERT_EQ(estado_->Init(), 0);
    }
    void TearDown() override {
        estado_.reset();
        g_Opciones = antes_;
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    PantallaCreditos& Creditos() {
        estado_->SetVentana(estado_->pantallaPrincipal);
        estado_->SetMusicaMenu(true);
        estado_->SetVentana(estado_->pantallaCreditos);
        return *static_cast<PantallaCreditos*>(estado_->pantallaCreditos);
    }
    PantallaDificultad& Dificultad() {
        estado_->SetVentana(estado_->pantallaDificultad);
        return *static_cast<PantallaDificultad*>(estado_->pantallaDificultad);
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
    c.OnKey(0, EventoCreditos(EVT_TECLA_ABAJO, 37));
    EXPECT_EQ(c.pagina, 0);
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
        c.OnMouse(0, EventoCreditos(i % 2 ? EVT_IZQ_ABAJO : EVT_IZQ_DOBLE));
        EXPECT_EQ(c.pagina, i);
    }
    ASSERT_EQ(estado_->GetPantallaActual(), estado_->pantallaCreditos);
    c.OnMouse(0, EventoCreditos(EVT_IZQ_ABAJO));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaPrincipal);
    // Reopened, it starts again from the first page.
    EXPECT_EQ(Creditos().pagina, 0);
}

TEST_F(CreditosDificultadTest, SalirDeLosCreditosDevuelveLaMusicaDelMenu) {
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
    for (int32_t d : {2, 0, 1}) {
        SCOPED_TRACE(d);
        const int32_t id = g_Perfiles->GetPerfil(0)->id;
        g_SesionJuego->idPerfil = id;
        g_SesionJuego->SetMision("PUERTO", "PUERTO");
        PantallaDificultad& p = Dificultad();
        p.OnNotificaHija(p.botones[d], NOTIF_BOTON_ACTIVADO, 0);
        EXPECT_EQ(g_Perfiles->FindPorId(id)->dificultad, d);
        EXPECT_EQ(Perfiles::GetDificultadActual(), d);
        auto* pet = dynamic_cast<const PeticionCargaMision*>(g_GestorAplicacion->GetPeticion());
        ASSERT_NE(pet, nullptr);
        EXPECT_STREQ(pet->nombre.Get(), "PUERTO");
        EXPECT_FALSE(pet->previa);
        EXPECT_EQ(estado_->GetPantallaActual(), nullptr);
        g_GestorAplicacion->PideEstado(ESTADO_NINGUNO);
    }
}

TEST_F(CreditosDificultadTest, LaDificultadVuelveALasMisionesConEscapeOBotonDerecho) {
    PantallaDificultad& p = Dificultad();
    EXPECT_NE(p.botones[0]->grafico, nullptr);
    p.OnKey(0, EventoCreditos(EVT_TECLA_ABAJO, 27));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaCampana);
    Dificultad().OnMouse(0, EventoCreditos(EVT_DCHO_ABAJO));
    EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaCampana);
    EXPECT_EQ(g_GestorAplicacion->GetPeticion(), nullptr);
}

} // namespace
