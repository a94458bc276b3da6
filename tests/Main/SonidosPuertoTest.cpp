// The world's sounds over the demo: the game screen answers their questions about viewers and
// scenarios, a loop is heard by where it lies on the main viewer, and a saved game brings the
// quay's water loop back where it was.
#include "comun/DemoEnProceso.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/AmbientesEscenarios.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Sonidos/ServiciosSonidos.h"
#include "Main/WinMain.h"
#include "Plataforma/Reloj.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/GestorSonidosStatic.h"

#include <gtest/gtest.h>

namespace {

class SonidosPuerto : public DemoEnProceso {
protected:
    static const Visor* VisorSonidos() {
        GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
        Visor* p = v ? v->GetVisorPrincipal() : nullptr;
        return p && p->vista ? p : nullptr;
    }
    static GestorSndFis* Sonidos() { return g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr; }
    void SetUp() override {
        DemoEnProceso::SetUp();
        ASSERT_TRUE(app_.Arranca("-Warp PUERTO"));
        // The main viewer becomes the first listener as the game screen ticks, after the initial briefing.
        for (int f = 0; f < 2000 && !(VisorSonidos() && Sonidos() && Sonidos()->GetOyente(VisorSonidos()->escenario));
             f++) {
            PlataformaAvanzaReloj(PlataformaFrecuencia() / 50);
            ASSERT_TRUE(app_.EjecutaFrames(1));
        }
        ASSERT_NE(VisorSonidos(), nullptr);
        ASSERT_NE(Sonidos()->GetOyente(VisorSonidos()->escenario), nullptr);
    }
    void TearDown() override {
        if (!apagada_) {
            EXPECT_EQ(app_.Apaga(), 0);
        }
        DemoEnProceso::TearDown();
    }
    // The volume the loop's channel plays at; -1 when it holds no channel.
    static float VolumenLoop(int32_t id) {
        const LoopSonido* l = Sonidos()->FindLoop(id);
        const int32_t c = l && g_GestorSonidosStatic ? g_GestorSonidosStatic->GetCanal(l->canal) : -1;
        return c < 0 ? -1.0f : g_GestorSonidosStatic->GetCanalStatic(c).reproduccion.volumen;
    }
    // Runs frames until the world has ticked to at least `tick`.
    void HastaTick(uint32_t tick) {
        for (int f = 0; f < 4000 && g_Mundo->tickJuego < tick; f++) {
            PlataformaAvanzaReloj(PlataformaFrecuencia() / 50);
            ASSERT_TRUE(app_.EjecutaFrames(1));
        }
        ASSERT_GE(g_Mundo->tickJuego, tick);
    }
    // The loops of the key.
    static std::vector<LoopSonido> LoopsDe(int32_t clave) {
        std::vector<LoopSonido> r;
        for (const LoopSonido& l : Sonidos()->GetLoops())
            if (l.clave == clave) r.push_back(l);
        return r;
    }
    Aplicacion app_;
    bool apagada_ = false;
};

TEST_F(SonidosPuerto, LaPantallaDeJuegoContestaPorVisoresYEscenarios) {
    const ServiciosSonidos& sv = GetServiciosSonidos();
    EXPECT_TRUE(sv.IsVisoresIniciados());
    EXPECT_EQ(sv.GetEscenarioVisorPrincipal(), VisorSonidos()->escenario);
    EXPECT_EQ(sv.GetNumEscenarios(), g_Mundo->GetNumEscenarios());
    EXPECT_GT(sv.GetNumEscenarios(), 1);
    EXPECT_EQ(sv.FindEscenario("PUERTO2"), g_Mundo->FindIndiceEscenario("PUERTO2"));
    EXPECT_GE(sv.FindEscenario("PUERTO2"), 0);
    EXPECT_EQ(sv.FindEscenario("NINGUNO"), -1);
    EXPECT_EQ(sv.FindEscenario(nullptr), -1);
    EXPECT_STREQ(sv.GetMusicaEscenario(-1), "");
    EXPECT_STREQ(sv.GetMusicaEscenario(sv.GetNumEscenarios()), "");
    EXPECT_FALSE(sv.IsReproduciendo());
    // With the game screen gone they answer as with no viewer.
    EXPECT_EQ(app_.Apaga(), 0);
    apagada_ = true;
    const ServiciosSonidos& sin = GetServiciosSonidos();
    EXPECT_FALSE(sin.IsVisoresIniciados());
    EXPECT_EQ(sin.GetEscenarioVisorPrincipal(), -1);
    EXPECT_EQ(sin.GetNumEscenarios(), 0);
}

// A loop at the centre of the main viewer is heard; one 900 pixels to the side of it is not.
TEST_F(SonidosPuerto, UnLoopSeOyeEnElCentroDeLaVistaYNoANovecientosPixeles) {
    const Visor& visor = *VisorSonidos();
    const GEVista& vista = *visor.vista;
    Vec3 centro, lejos;
    vista.GetCentroMundo(centro);
    vista.PantallaAMundo(lejos, Vec2{float(vista.ancho) * 0.5f + 900.0f, float(vista.alto) * 0.5f}, centro.z);
    const int32_t clave = ClaveSonido("LLV1");
    ASSERT_TRUE(GestorSndFis::ExisteTipoSonido(clave));
    const int32_t cerca =
        Sonidos()->PlaySonidoLoopEnPos(clave, centro, visor.escenario, 1.0f, GestorSonidosStatic::CAT_AMBIENTE);
    const int32_t aparte =
        Sonidos()->PlaySonidoLoopEnPos(clave, lejos, visor.escenario, 1.0f, GestorSonidosStatic::CAT_AMBIENTE);
    ASSERT_NE(cerca, 0);
    ASSERT_NE(aparte, 0);
    EXPECT_GT(VolumenLoop(cerca), 0.9f);
    EXPECT_LE(VolumenLoop(aparte), 0.0f);
    // Each frame the loops follow the listener: still heard, still silent.
    ASSERT_TRUE(app_.EjecutaFrames(2));
    EXPECT_GT(VolumenLoop(cerca), 0.9f);
    EXPECT_LE(VolumenLoop(aparte), 0.0f);
    Sonidos()->StopSonidoLoop(cerca);
    Sonidos()->StopSonidoLoop(aparte);
}

// The quay's ambient source: the basin's water, a loop that starts with the world's ticks while
// the main viewer shows the quay.
TEST_F(SonidosPuerto, ElAguaDeLaDarsenaSeOyeEnElMuelle) {
    for (int f = 0; f < 200 && g_Mundo->tickJuego < 2; f++) {
        PlataformaAvanzaReloj(PlataformaFrecuencia() / 50);
        ASSERT_TRUE(app_.EjecutaFrames(1));
    }
    ASSERT_GE(g_Mundo->tickJuego, 2u);
    int32_t agua = 0;
    for (const LoopSonido& l : Sonidos()->GetLoops())
        if (l.clave == ClaveSonido("RIOS")) agua = l.id;
    ASSERT_NE(agua, 0);
    EXPECT_GT(VolumenLoop(agua), 0.2f);
}

// Saved while the water laps, loaded after the run went on: the one water loop is back with its id
// and its place in the recording, the quay's source still names it, and the next tick moves it on.
TEST_F(SonidosPuerto, UnaPartidaCargadaDevuelveElLoopDondeIba) {
    const int32_t rios = ClaveSonido("RIOS");
    HastaTick(30);
    const std::vector<LoopSonido> antes = LoopsDe(rios);
    ASSERT_EQ(antes.size(), 1u);
    EXPECT_GT(antes[0].posicionCanal, 0);
    EXPECT_TRUE(FindTipoSonido(rios)->sonado);
    const uint32_t tick = g_Mundo->tickJuego;
    const std::string fichero = dir_ / "agua.sav";
    ASSERT_EQ(g_SupraInterfaz->SavePartida(fichero.c_str()), 0);
    HastaTick(tick + 20);
    EXPECT_NE(LoopsDe(rios)[0].posicionCanal, antes[0].posicionCanal);

    ASSERT_EQ(g_SupraInterfaz->LoadPartida(fichero.c_str()), 0);
    ASSERT_NE(Sonidos(), nullptr);
    EXPECT_EQ(g_Mundo->tickJuego, tick);
    const std::vector<LoopSonido> despues = LoopsDe(rios);
    ASSERT_EQ(despues.size(), 1u);
    EXPECT_EQ(despues[0].id, antes[0].id);
    EXPECT_EQ(despues[0].posicionCanal, antes[0].posicionCanal);
    EXPECT_NE(despues[0].canal, 0);
    EXPECT_TRUE(Sonidos()->IsSonandoLoop(despues[0].id));
    const AmbientesEscenarios* amb = g_Mundo->ambientes;
    ASSERT_NE(amb, nullptr);
    const int32_t puerto1 = g_Mundo->FindIndiceEscenario("PUERTO1");
    ASSERT_GE(puerto1, 0);
    ASSERT_EQ(amb->GetGrupo(puerto1).size(), 1u);
    EXPECT_EQ(amb->GetGrupo(puerto1)[0].loop, antes[0].id);
    // Going on does not start the source a second time.
    HastaTick(tick + 2);
    ASSERT_EQ(LoopsDe(rios).size(), 1u);
    EXPECT_NE(LoopsDe(rios)[0].posicionCanal, antes[0].posicionCanal);
}

} // namespace
