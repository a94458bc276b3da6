// The smoker: the walk to a packet nobody holds, the wait, the pick-up that re-arms his idle event,
// the three smoking stages on his own packet, the idle smoke started in place, the refusals, and
// the packet in the saved block.
#include "SoldadoPatio.h"

#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporLanzable.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/UtilesCompor/Muerte.h"

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

class FumarSoldado : public SoldadoPatio {
protected:
    void SetUp() override {
        SoldadoPatio::SetUp();
        ASSERT_EQ(contenido.Init(&b), 0);
        b.contenido = &contenido;
        otro.tipo = TPB_TABACO;
        otro.bandoOriginal = otro.bando = BANDO_NEUTRAL;
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
    void TearDown() override {
        if (otro.contenedor) contenido.Remove(&otro);
        b.contenido = nullptr;
        SoldadoPatio::TearDown();
    }
    ContenidoBicho contenido;
};

} // namespace

TEST_F(FumarSoldado, AndaAlTabacoEsperaLoCogeYRearmaSuEventoOcioso) {
    ASSERT_EQ(s.tiempoTabaco, 3);
    s.PreparaAccion();
    s.IniciaFumar(&otro);
    ASSERT_TRUE(EnAccion(27));
    EXPECT_EQ(s.fase, 88);
    EXPECT_EQ(GetObjetivo<Bicho>(s.tabaco), &otro);
    EXPECT_EQ(gm->ordenes, 1);
    EXPECT_EQ(gm->destino.x, 150.0f);
    EXPECT_EQ(gm->corre, 0);
    EXPECT_EQ(gm->velocidadOrden, 3.0f);
    EXPECT_EQ(s.indicadorVisible, 1);
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 88);

    // At the packet: the wait of TIEMPO_TABACO ticks, then the pick-up; without an animation its
    // event frame is the first, so the packet is taken at once.
    s.FaseFumar(89);
    s.ticksTabaco = s.tiempoTabaco;
    EXPECT_EQ(s.indicadorVisible, 0) << "leaving the walk hides the indicator";
    for (int i = 0; i < 3; ++i) {
        s.ActualizaAccion();
        ASSERT_EQ(s.fase, 89) << i;
    }
    s.GetMuerte()->animAccionEnUso = 1;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 90);
    EXPECT_EQ(s.GetMuerte()->animAccionEnUso, 0) << "the pick-up does not keep its animation";
    s.ActualizaAccion();
    EXPECT_EQ(otro.contenedor, &b) << "the packet is his";
    EXPECT_EQ(s.ticksEventoOcioso, 40);
    while (EnAccion(27) && s.fase == 90) s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(27));
    EXPECT_EQ(GetObjetivo<Bicho>(s.tabaco), nullptr);
}

TEST_F(FumarSoldado, SuPropioTabacoSeFumaEnTresEtapas) {
    ASSERT_EQ(contenido.Add(&otro), 0);
    // Not in a state to smoke (his state word): nothing starts.
    b.tipoMotor = 3;
    s.PreparaAccion();
    s.IniciaFumar(&otro);
    EXPECT_FALSE(EnAccion(27));
    b.tipoMotor = 1;
    s.PreparaAccion();
    s.IniciaFumar(&otro);
    ASSERT_TRUE(EnAccion(27));
    EXPECT_EQ(s.fase, 91);
    EXPECT_EQ(s.fumaPropio, 1);
    EXPECT_EQ(s.etapaFumar, 1);
    EXPECT_EQ(gm->ordenes, 0) << "no walk to his own packet";
    // No posture: the first stage plays nothing and ends on its countdown (0), the middle one lasts
    // TIEMPO_FUMANDO_PITILLO ticks.
    s.ActualizaAccion();
    ASSERT_EQ(s.etapaFumar, 2);
    EXPECT_EQ(s.ticksTabaco, 6);
    EXPECT_EQ(s.GetMuerte()->animAccionEnUso, 1) << "the smoke keeps its animation";
    for (int i = 0; i < 5; ++i) s.ActualizaAccion();
    EXPECT_EQ(s.etapaFumar, 2);
    s.ActualizaAccion();
    EXPECT_EQ(s.etapaFumar, 3);
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(27));
    EXPECT_EQ(s.etapaFumar, 0);
    EXPECT_EQ(otro.contenedor, &b) << "his own packet stays his";
}

TEST_F(FumarSoldado, TabacoAjenoOFallidoSeAbandona) {
    // Somebody else holds it: the walk does not start.
    Bicho ajeno{"AJENO9"};
    otro.contenedor = &ajeno;
    EXPECT_FALSE(s.PuedeRecoger(&otro));
    s.PreparaAccion();
    s.IniciaFumar(&otro);
    EXPECT_FALSE(EnAccion(27));
    otro.contenedor = nullptr;
    EXPECT_TRUE(s.PuedeRecoger(&otro));
    otro.flagsEstado |= 0x1u;
    EXPECT_FALSE(s.PuedeRecoger(&otro)) << "out of action";
    otro.flagsEstado &= ~0x1u;

    // A failed walk mutes the tobacco kind for a while.
    s.PreparaAccion();
    s.IniciaFumar(&otro);
    ASSERT_TRUE(EnAccion(27));
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(27));
    EXPECT_EQ(sen->estimulos[47].cuentaAtras, 1000);
    // Arrived but not touching the packet: abandoned.
    s.PreparaAccion();
    s.IniciaFumar(&otro);
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(27));
    EXPECT_EQ(otro.contenedor, nullptr);
}

TEST_F(FumarSoldado, ElPaqueteReclamadoNoSeBuscaYElPropioSeSuelta) {
    ComporTabaco paquete;
    ASSERT_EQ(paquete.Init(nullptr), 0);
    ASSERT_EQ(paquete.SetBicho(&otro), 0);
    otro.compor = &paquete;
    // Another soldier is on his way to it: nothing starts.
    Bicho ajeno{"AJENO9"};
    otro.NotifyEvento(ComporTabaco::kMsgReclamado, reinterpret_cast<intptr_t>(&ajeno));
    s.PreparaAccion();
    s.IniciaFumar(&otro);
    EXPECT_FALSE(EnAccion(27));
    EXPECT_EQ(gm->ordenes, 0);
    EXPECT_EQ(paquete.GetReclamante(), &ajeno);

    // Let go: he claims it as he sets off and lets it go when the action ends.
    otro.NotifyEvento(ComporTabaco::kMsgLibre, reinterpret_cast<intptr_t>(&ajeno));
    s.PreparaAccion();
    s.IniciaFumar(&otro);
    ASSERT_TRUE(EnAccion(27));
    EXPECT_EQ(paquete.GetReclamante(), &b);
    EXPECT_NE(otro.flagsPercepcion2 & ComporTabaco::kBitReclamado, 0u);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(27));
    EXPECT_EQ(paquete.GetReclamante(), nullptr);
    EXPECT_EQ(otro.flagsPercepcion2 & ComporTabaco::kBitReclamado, 0u);
    otro.compor = nullptr;
    paquete.QuitaBicho();
    otro.tipo = TPB_TABACO;
}

// His idle smoke (kind 50) starts in place, without the preparation that leaves his mode first; an
// alert, a forced alert or a busy shooter keeps him from it.
TEST_F(FumarSoldado, SuTabacoOciosoEmpiezaSinDejarSuModo) {
    ASSERT_EQ(contenido.Add(&otro), 0);
    struct Caso {
        const char* nombre;
        bool latch, forzar;
        int32_t disparo;
        bool fuma;
    };
    const Caso casos[] = {
        {"at ease", false, false, Disparador::DISP_NINGUNO, true},
        {"alert latched", true, false, Disparador::DISP_NINGUNO, false},
        {"alert forced", false, true, Disparador::DISP_NINGUNO, false},
        {"firing", false, false, Disparador::DISP_DISPARANDO, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        s.EntraRutinaPorDefecto();
        ASSERT_EQ(b.fuenteControl, 5);
        s.latchAlerta = c.latch ? 1 : 0;
        s.forzarAlerta = c.forzar ? 1 : 0;
        s.GetDisparador()->estado = c.disparo;
        PonEstimulo(50, Punto(100, 100), &otro);
        EXPECT_EQ(s.ReaccionaEstimulo(false), c.fuma);
        s.GetDisparador()->estado = Disparador::DISP_NINGUNO;
        s.latchAlerta = s.forzarAlerta = 0;
        EXPECT_EQ(EnAccion(27), c.fuma);
        EXPECT_EQ(b.fuenteControl, 5) << "the routine's control source stays";
        if (c.fuma) {
            EXPECT_EQ(s.fase, 91);
            s.AbandonaAccion();
        }
    }
}
