// The intro video screen inside the main menu state: the three videos in turn, a missing one
// passing at the next update, a key or a button skipping, and the main menu at the end.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorVideo.h"
#include "EngineGrafico/GEVideoStream.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Menus/PantallaVideo.h"
#include "Plataforma/Reloj.h"

#include <cstring>

namespace {

EventoInput Evento(int32_t tipo, int32_t a = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    return e;
}

class PantallaVideoTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        PlataformaSetRelojManual(true);
    }
    void TearDown() override {
        delete estado_;
        estado_ = nullptr;
        PlataformaSetRelojManual(false);
        EntornoMenus::TearDown();
    }
    void EscribeVideo(const char* nombre) {
        DescripcionVideo d;
        d.ancho = 16;
        d.alto = 16;
        d.frames = 3;
        d.frecuenciaSonido = 0;
        ASSERT_EQ(::EscribeVideo(dir_ / (std::string("DATA/WOFIP/") + nombre), d), 0);
    }
    PantallaVideo& Abre() {
        estado_ = new EstadoMenuPrincipal;
        EXPECT_EQ(estado_->Init(), 0);
        estado_->Activa();
        EXPECT_EQ(estado_->GetPantallaActual(), estado_->pantallaVideo);
        return *static_cast<PantallaVideo*>(estado_->pantallaVideo);
    }
    bool EnMenu() const { return estado_->GetPantallaActual() == estado_->pantallaPrincipal; }
    const char* VideoAbierto(PantallaVideo& p) {
        return p.GetVideo() && p.GetVideo()->IsAbierto() ? p.GetVideo()->GetNombre() : "";
    }

    EstadoMenuPrincipal* estado_ = nullptr;
};

} // namespace

TEST_F(PantallaVideoTest, LosVideosEnOrdenYUnoQueFaltaPasaEnLaSiguienteActualizacion) {
    EscribeVideo("Data02.pop");
    EscribeVideo("Datalogo.pop");
    PantallaVideo& p = Abre();
    // Data01 is missing: the first update tries it, the next one goes on to Data02.
    estado_->Update();
    EXPECT_EQ(p.GetIndice(), 1);
    EXPECT_FALSE(p.GetVideo()->IsAbierto());
    estado_->Update();
    EXPECT_STREQ(VideoAbierto(p), "DATA\\WOFIP\\Data02.pop");
    // A playing video stays over updates until it ends or is skipped.
    estado_->Update();
    EXPECT_STREQ(VideoAbierto(p), "DATA\\WOFIP\\Data02.pop");
    p.OnKey(0, Evento(EVT_TECLA_ABAJO, ' '));
    estado_->Update();
    EXPECT_STREQ(VideoAbierto(p), "DATA\\WOFIP\\Datalogo.pop");
    EXPECT_FALSE(EnMenu());
    // Without a display to draw on the logo ends at its first frame; the menu follows.
    p.video->Update();
    EXPECT_TRUE(p.GetVideo()->IsTerminado());
    estado_->Update();
    EXPECT_TRUE(EnMenu());
}

TEST_F(PantallaVideoTest, TeclaOBotonSaltanYEnElUltimoVideoVanAlMenu) {
    EscribeVideo("Data01.pop");
    EscribeVideo("Data02.pop");
    EscribeVideo("Datalogo.pop");
    const struct {
        EventoInput evento;
        bool salta;
    } casos[] = {
        {Evento(EVT_TECLA_ABAJO, 'A'), true}, {Evento(EVT_IZQ_ABAJO), true},          {Evento(EVT_DCHO_ABAJO), true},
        {Evento(EVT_MEDIO_ABAJO), true},      {Evento(EVT_TECLA_ARRIBA, 'A'), false}, {Evento(EVT_IZQ_ARRIBA), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.evento.tipo);
        delete estado_;
        PantallaVideo& p = Abre();
        estado_->Update();
        ASSERT_STREQ(VideoAbierto(p), "DATA\\WOFIP\\Data01.pop");
        if (c.evento.tipo == EVT_TECLA_ABAJO || c.evento.tipo == EVT_TECLA_ARRIBA)
            p.OnKey(0, c.evento);
        else
            p.OnMouse(0, c.evento);
        estado_->Update();
        EXPECT_STREQ(VideoAbierto(p), c.salta ? "DATA\\WOFIP\\Data02.pop" : "DATA\\WOFIP\\Data01.pop");
    }
    // A key in the last video: the main menu at the next update, the cursor back.
    PantallaVideo& p = *static_cast<PantallaVideo*>(estado_->pantallaVideo);
    for (int i = 0; i < 2; ++i) {
        p.OnKey(0, Evento(EVT_TECLA_ABAJO, ' '));
        estado_->Update();
    }
    ASSERT_STREQ(VideoAbierto(p), "DATA\\WOFIP\\Datalogo.pop");
    p.OnKey(0, Evento(EVT_TECLA_ABAJO, ' '));
    estado_->Update();
    EXPECT_TRUE(EnMenu());
    EXPECT_FALSE(p.GetVideo()->IsAbierto());
}
