// The enemy soldier's own routine (walking back to his post, turning to it, keeping it, standing
// still after a failed walk) and the look at a creature or at the point ahead of him.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// A movement manager whose status the test sets; its orders run as usual.
struct GestorDoble : GestorMovimiento {
    int32_t GetEstado() const override { return estadoForzado; }
    int32_t estadoForzado = GM::EN_CURSO;
};

class RutinaSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 )"));
        b.pos[0] = 10.0f, b.pos[1] = 20.0f;
        b.angulo = 0x40000000u;
        b.poligono = &pol;
        otro.poligono = &pol;
        NodoMsb* n = Nodo("[ ]");
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(s.LoadDescripcion(n), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        ASSERT_NE(s.GetGestorMovimiento(), nullptr);
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = new GestorDoble);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        // The first tick: at his post he turns to it.
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        ASSERT_EQ(s.tipoPorDefecto, 0);
    }
    void TearDown() override {
        s.Detach();
        PruebaNodosMsb::TearDown();
    }
    // Ticks the routine with the manager reporting the status.
    void Tick(int32_t estado) {
        gm->estadoForzado = estado;
        s.ActualizaPorDefecto();
    }

    ParametrosPrueba parametros;
    PoligonoSuelo pol;
    Bicho b{"SOLDADO3"};
    Bicho otro{"PRESA"};
    CAS s;
    GestorDoble* gm = nullptr;
};

} // namespace

TEST_F(RutinaSoldado, EnSuPuestoSoloVuelveSiSeMueveOGiraTresGrados) {
    EXPECT_EQ(gm->GetTipoOrden(), GM::ORDEN_GIRAR);
    EXPECT_EQ(s.volviendoAPuesto, 0);
    Tick(GM::HECHO);
    ASSERT_EQ(s.tipoPorDefecto, 1);

    constexpr uint32_t kGrado = 11930465; // 2^32 / 360, rounded
    struct Caso {
        float dx;
        uint32_t giro;
        int32_t tipo, orden;
        uint8_t volviendo;
    };
    const Caso casos[] = {
        {0.0f, 2 * kGrado, 1, GM::ORDEN_STOP, 0},      // within three degrees: stays
        {0.0f, 0u - 2 * kGrado, 1, GM::ORDEN_STOP, 0}, // either side
        {0.0f, 3 * kGrado + 1, 0, GM::ORDEN_GIRAR, 0}, // turns back only
        {0.0f, 0x80000000u, 0, GM::ORDEN_GIRAR, 0},    // facing the other way
        {0.01f, 0, 0, GM::ORDEN_IR_A_POS_Y_GIRAR, 1},  // any displacement: walks back
        {-5.0f, 2 * kGrado, 0, GM::ORDEN_IR_A_POS_Y_GIRAR, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dx * 100 + float(c.giro / kGrado));
        s.QuedateEnPuesto();
        gm->Stop();
        b.pos[0] = 10.0f + c.dx;
        b.angulo = s.anguloInicial + c.giro;
        b.flagsEstado |= 0x10u;
        Tick(GM::PARADO);
        EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        EXPECT_EQ(s.tipoPorDefecto, c.tipo);
        EXPECT_EQ(gm->GetTipoOrden(), c.orden);
        EXPECT_EQ(s.volviendoAPuesto, c.volviendo);
        // Walking back is never running.
        if (c.volviendo) {
            EXPECT_EQ(b.flagsEstado & 0x10u, 0u);
        }
        b.pos[0] = 10.0f;
        b.angulo = s.anguloInicial;
    }
}

TEST_F(RutinaSoldado, LaVueltaAlPuestoAndaGiraYSeQueda) {
    b.pos[0] = 40.0f;
    s.VuelveAPuesto(0);
    ASSERT_EQ(s.volviendoAPuesto, 1);
    ASSERT_EQ(gm->GetTipoOrden(), GM::ORDEN_IR_A_POS_Y_GIRAR);
    // Still walking: he waits.
    Tick(GM::EN_CURSO);
    EXPECT_EQ(s.volviendoAPuesto, 1);
    EXPECT_EQ(s.tipoPorDefecto, 0);
    // Arrived: he turns to the angle he started with.
    b.pos[0] = 10.0f;
    Tick(GM::HECHO);
    EXPECT_EQ(s.volviendoAPuesto, 0);
    EXPECT_EQ(gm->GetTipoOrden(), GM::ORDEN_GIRAR);
    EXPECT_EQ(s.tipoPorDefecto, 0);
    Tick(GM::EN_CURSO);
    EXPECT_EQ(s.tipoPorDefecto, 0);
    // Turned: he keeps his post.
    Tick(GM::HECHO);
    EXPECT_EQ(s.tipoPorDefecto, 1);
    EXPECT_EQ(b.flagsA, 0x220Eu);
}

TEST_F(RutinaSoldado, UnaVueltaOGiroFallidoLoDejaQuieto) {
    for (int girar : {0, 1}) {
        SCOPED_TRACE(girar);
        b.pos[0] = girar ? 10.0f : 40.0f;
        s.VuelveAPuesto(uint8_t(girar));
        EXPECT_EQ(s.volviendoAPuesto, girar ? 0 : 1);
        Tick(GM::FALLIDO);
        EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        EXPECT_EQ(s.tipoPorDefecto, 3);
        // Standing still lasts.
        Tick(GM::HECHO);
        EXPECT_EQ(s.tipoPorDefecto, 3);
    }
}

TEST_F(RutinaSoldado, ElArmaEnAltoAparcaLaVueltaConSuGiro) {
    s.EntraAccion(7, 0);
    s.GetDisparador()->levantada = 1;
    s.VuelveAPuesto(1);
    EXPECT_EQ(s.modo, CAS::MSA_ESPERA_ARMA);
    EXPECT_EQ(s.girarPendiente, 1);
    s.GetDisparador()->estado = Disparador::DISP_BAJADO;
    s.Update();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(s.tipoPorDefecto, 0);
    // Parked with the turn only: no walk.
    EXPECT_EQ(gm->GetTipoOrden(), GM::ORDEN_GIRAR);
    EXPECT_EQ(s.volviendoAPuesto, 0);
}

TEST_F(RutinaSoldado, MirarAUnBichoGiraApuntaYAcaba) {
    otro.pos[0] = 60.0f, otro.pos[1] = 20.0f;
    Disparador& d = *s.GetDisparador();
    ASSERT_TRUE(s.IniciaAccionBicho(2, &otro, 0));
    EXPECT_EQ(s.modo, CAS::MSA_ACCION);
    EXPECT_EQ(s.accion, 2);
    EXPECT_EQ(s.fase, 20);
    EXPECT_EQ(b.fuenteControl, 2);
    EXPECT_EQ(s.miradaSinBicho, 0);
    EXPECT_EQ(s.objetivoMirada.GetBicho(), &otro);
    EXPECT_FLOAT_EQ(s.objetivoMirada.posicion.x, 60.0f);
    // Told to look; this world has no scenarios, so the turn is set by hand.
    EXPECT_NE(s.GetVigilador()->GetEstado(), uint32_t(Vigilador::NORMAL));
    s.GetVigilador()->estado = Vigilador::GIRANDO_A_POS;
    // The watcher still turning: nothing.
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 20);
    // The watch ended: he aims.
    s.GetVigilador()->ResetVistaB();
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 21);
    // The shooter down: the look is over and the routine follows.
    d.estado = Disparador::DISP_BAJADO;
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(s.accion, 2); // left as it was
}

TEST_F(RutinaSoldado, SinBichoMiraAlPuntoDeDelanteYOtroEscenarioNoMira) {
    // Without a creature: the point 50 units ahead, which lies on no floor here, so he does not
    // look and the action ends at once.
    ASSERT_TRUE(s.IniciaAccionBicho(2, nullptr, 0));
    EXPECT_EQ(s.miradaSinBicho, 1);
    EXPECT_NEAR(s.objetivoMirada.posicion.x, 10.0f, 1e-3f);
    EXPECT_NEAR(s.objetivoMirada.posicion.y, 70.0f, 1e-3f);
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);

    // A creature on another floor: the same.
    Sector suyo, ajeno;
    pol.sector = &suyo;
    PoligonoSuelo lejos;
    lejos.sector = &ajeno;
    otro.poligono = &lejos;
    ASSERT_TRUE(s.IniciaAccionBicho(2, &otro, 1));
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    // An action that is not a look at a creature starts nothing.
    EXPECT_FALSE(s.IniciaAccionBicho(41, &otro, 0));
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    pol.sector = nullptr;
}

TEST_F(RutinaSoldado, ApuntandoAvisaAlBichoYSalirBajaLaEspera) {
    Disparador& d = *s.GetDisparador();
    ASSERT_TRUE(s.IniciaAccionBicho(2, &otro, 0));
    s.MirarObjetivoFase21();
    ASSERT_EQ(s.fase, 21);
    struct Caso {
        int32_t estado;
        int32_t fase;
    };
    for (const Caso& c : {Caso{Disparador::DISP_TERMINADO, 21}, Caso{Disparador::DISP_PERDIDO, 21},
                          Caso{Disparador::DISP_LEVANTANDO, 21}}) {
        SCOPED_TRACE(c.estado);
        d.estado = c.estado;
        s.ActualizaAccion();
        EXPECT_EQ(s.modo, CAS::MSA_ACCION);
        EXPECT_EQ(s.fase, c.fase);
    }
    // Leaving in phase 21 puts the shooter back to waiting.
    d.estado = Disparador::DISP_LEVANTADO;
    b.flagsControl |= 0x400u;
    s.SalMirarObjetivo(1);
    EXPECT_EQ(d.GetEstado(), Disparador::DISP_TERMINADO);
    EXPECT_EQ(b.flagsControl & 0x400u, 0u);
}

TEST_F(RutinaSoldado, ElEncogimientoDuraLoQueSuAnimacionYNoSeRepite) {
    ReproductorAnim& r = *s.GetReproductorAnim();
    ASSERT_TRUE(s.IniciaAccionSimple(42));
    EXPECT_EQ(s.modo, CAS::MSA_ACCION);
    EXPECT_EQ(s.accion, 42);
    EXPECT_EQ(s.fase, 145);
    EXPECT_EQ(b.fuenteControl, 2);
    EXPECT_EQ(gm->GetTipoOrden(), GM::ORDEN_STOP);
    // This soldier's model has no shrug; play one by hand.
    s.animAccion = 7;
    r.estado = ReproductorAnim::REPRODUCIENDO;
    // A second request while shrugging changes nothing.
    s.SetFase(20);
    s.IniciaEncogerHombros();
    EXPECT_EQ(s.fase, 20);
    EXPECT_EQ(s.animAccion, 7);
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_ACCION);
    // The animation over: back to the routine, the animation let go.
    r.estado = ReproductorAnim::TERMINADA;
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(s.animAccion, -1);

    // Without a shrug for his posture he ends on the first tick.
    ASSERT_TRUE(s.IniciaAccionSimple(42));
    EXPECT_EQ(s.animAccion, -1);
    s.Update();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    // An action this start does not list starts nothing.
    EXPECT_FALSE(s.IniciaAccionSimple(1));
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}

TEST_F(RutinaSoldado, LaAlertaBreveAndaMiraAlertadoYAcaba) {
    Sentidos& sn = *s.GetSentidos();
    Vigilador& v = *s.GetVigilador();
    const PosMundo punto{30.0f, 25.0f, 0.0f, &pol};
    ASSERT_TRUE(s.IniciaAccionPos(38, punto));
    EXPECT_EQ(s.accion, 38);
    EXPECT_EQ(s.fase, 134);
    EXPECT_EQ(b.fuenteControl, 2);
    EXPECT_FLOAT_EQ(s.posAlerta.x, 30.0f);
    EXPECT_EQ(sn.estimulos[51].cuentaAtras, 1000);
    EXPECT_EQ(gm->GetTipoOrden(), GM::ORDEN_IR_A_POS);
    // Walking.
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 134);
    // Arrived: he looks round alerted under his indicator.
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 135);
    EXPECT_EQ(v.GetEstado(), uint32_t(Vigilador::ALERTA));
    EXPECT_EQ(s.indicadorVisible, 1);
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 135);
    // The look settled: the alert is over and its point forgotten.
    v.ResetVistaB();
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(s.indicadorVisible, 0);
    EXPECT_EQ(s.posAlerta.x, 0.0f);
    EXPECT_EQ(s.posAlerta.poligono, nullptr);

    // A failed walk ends it, with the own-position stimulus set aside again.
    ASSERT_TRUE(s.IniciaAccionPos(38, punto));
    sn.SetCuentaAtras(51, 3);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(sn.estimulos[51].cuentaAtras, 1000);
    // An action this start does not list starts nothing.
    EXPECT_FALSE(s.IniciaAccionPos(7, punto));
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}
