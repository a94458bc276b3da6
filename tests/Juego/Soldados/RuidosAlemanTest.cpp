// The enemy soldier answering what he hears: a noise he runs to or looks at from his place, a
// noise's source, a far noise looked at and re-aimed, a knock on a wall (getting up from under a
// window first, the shrug when he must keep his place), and their fields in the saved block.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// A movement manager whose status the test sets.
struct GestorOido : GestorMovimiento {
    // Only the reported status is replaced; orders still go through GestorMovimiento. A run
    // therefore ends on the tick after the test writes HECHO or FALLIDO, not when the soldier gets
    // anywhere.
    int32_t GetEstado() const override { return estadoForzado; }
    int32_t estadoForzado = GM::PARADO;
};

// A floor square; a second one stands for another scenario.
std::unique_ptr<TablaSectores> Cuadrado(int x0) {
    // The vertices are listed row by row, so the polygon takes them as 0 1 3 2 to go round the
    // edge without crossing itself. Cuadrado(200) spans x 200 to 300 and y 0 to 100, which is why
    // the tests use (250, 50) as a point on the other floor.
    const std::string a = std::to_string(x0), b = std::to_string(x0 + 100);
    return CargaFuenteSector("ZONA A\nV " + a + " 0\nV " + b + " 0\nV " + a + " 100\nV " + b +
                             " 100\nPOLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
}

// Puts one soldier on a floor in his default mode, with the movement status under the test's
// control. The tests feed him a noise through PonRuido or start the action directly, then step
// ActualizaAccion by hand and check each phase.
class OidoSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 )"));
        tabla = Cuadrado(0);
        otra = Cuadrado(200);
        ASSERT_TRUE(tabla && otra);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        // This polygon comes from a table the world is never given, since mundo.tablaSectores
        // points at tabla alone. Positions on it stand for noises in another scenario.
        fuera = otra->GetSector(0)->GetPoligono(0);
        g_Mundo = &mundo;
        mundo.tablaSectores = tabla.get();
        RegistraBichos(mundo, {&b, &fuente});
        b.pos[0] = 20.0f, b.pos[1] = 20.0f;
        b.poligono = suelo;
        fuente.pos[0] = 80.0f, fuente.pos[1] = 70.0f;
        fuente.poligono = suelo;
        ASSERT_EQ(s.LoadDescripcion(Nodo("[ ]")), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        // The manager that Attach set up is swapped for the test's own. The new one needs the
        // creature and the shooter, and the watcher and the death helper must be given it as well,
        // or they would go on using the manager just replaced.
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = new GestorOido);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        sen = s.GetSentidos();
    }
    void TearDown() override {
        s.Detach();
        b.estadoLogico = nullptr;
        VaciaBichos(mundo);
        mundo.tablaSectores = nullptr;
        // The world is a member of the fixture, so the global must not keep pointing at it once
        // the test is over.
        g_Mundo = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // Leaves exactly one stimulus pending, with the same position in the stimulus and in its noise
    // record. Code 77 is an arbitrary mark that the knock test looks for later. Both flags are
    // raised so that the soldier reads the list again; an action that takes the noise clears
    // releer.
    void PonRuido(int32_t tipo, const PosMundo& p, Bicho* de = nullptr) {
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = tipo;
        e.pos = p;
        e.ruido.pos = p;
        e.ruido.codigo = 77;
        if (de) e.SetObjeto(de);
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
    }
    // The mode is checked too because accion keeps its last value after an action ends, so action
    // and phase alone could match a finished one.
    bool En(int32_t accion, int32_t fase) const {
        return s.modo == CAS::MSA_ACCION && s.accion == accion && s.fase == fase;
    }
    // Ticks the action until it ends (at most limite ticks): the ticks it took.
    int Dura(int limite) {
        // The tick that ends the action is counted. A result equal to limite can mean that the
        // action was still running when the count ran out.
        int n = 0;
        while (s.modo == CAS::MSA_ACCION && n < limite) s.ActualizaAccion(), n++;
        return n;
    }
    // Stands in for the watcher finishing its look. The soldier's phase does not change here, only
    // when the next ActualizaAccion notices it.
    void MiradaAcabada() { s.GetVigilador()->ResetVista(); }
    PosMundo Aqui(float x, float y) const { return PosMundo{x, y, 0.0f, suelo}; }

    ParametrosPrueba parametros;
    std::unique_ptr<TablaSectores> tabla, otra;
    PoligonoSuelo* suelo = nullptr;
    PoligonoSuelo* fuera = nullptr;
    Mundo mundo;
    // Both creatures are declared before the soldier's behaviour, so they are destroyed after it.
    Bicho b{"SOLDADO3"};
    Bicho fuente{"RADIO"};
    CAS s;
    // A borrowed pointer: s.gestorMovimiento owns the manager.
    GestorOido* gm = nullptr;
    Sentidos* sen = nullptr;
};

} // namespace

TEST_F(OidoSoldado, CorreAlRuidoYMiraAlrededorAunqueLaCarreraFalle) {
    // Arriving and failing must both lead from the run (phase 78) to the look round (79), for
    // either kind of noise: four passes in all.
    for (int32_t llegada : {GM::HECHO, GM::FALLIDO}) {
        for (int32_t tipo : {26, 29}) {
            SCOPED_TRACE(testing::Message() << "kind " << tipo << " status " << llegada);
            PonRuido(tipo, Aqui(60, 60));
            ASSERT_TRUE(s.ReaccionaEstimulo(false));
            ASSERT_TRUE(En(22, 78));
            EXPECT_EQ(s.posAcudir.x, 60.0f);
            EXPECT_EQ(s.hayPuntoInteres, 1);
            EXPECT_EQ(s.ticksIndicador, 25);
            gm->estadoForzado = GM::EN_CURSO;
            s.ActualizaAccion();
            EXPECT_TRUE(En(22, 78));
            gm->estadoForzado = llegada;
            s.ActualizaAccion();
            ASSERT_TRUE(En(22, 79));
            EXPECT_EQ(s.indicadorFijo, 1);
            s.ActualizaAccion();
            EXPECT_TRUE(En(22, 79)) << "still looking round";
            MiradaAcabada();
            s.ActualizaAccion();
            EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
            EXPECT_EQ(s.indicadorVisible, 0);
            // The next pass must start with a stopped manager, not one still reporting the end of
            // this run.
            gm->estadoForzado = GM::PARADO;
        }
    }
}

TEST_F(OidoSoldado, QuienDebeQuedarseMiraElRuidoCientoCincuentaYUnTicks) {
    // Without this flag he is not free to leave his place, so the same call goes straight to the
    // look in phase 80 and skips the run.
    s.flags &= ~0x4u;
    s.IniciaAcudirRuido(Aqui(60, 60));
    ASSERT_TRUE(En(22, 80));
    EXPECT_EQ(s.ticksAcudir, 150);
    EXPECT_EQ(s.indicadorFijo, 1);
    // A counter of 150 lasts 151 ticks, because the tick that ends the look comes after the 150
    // counted ones.
    EXPECT_EQ(Dura(1000), 151);
    EXPECT_EQ(s.indicadorVisible, 0);
    // A noise in another scenario: over at once.
    s.IniciaAcudirRuido(PosMundo{250, 50, 0, fuera});
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}

TEST_F(OidoSoldado, LaFuenteDelRuidoDaElPuntoYUnaCarreraFallidaSeQuedaMirando) {
    // Free to move: he runs to the source's own place, not the noise's.
    PonRuido(25, Aqui(60, 60), &fuente);
    ASSERT_TRUE(s.ReaccionaEstimulo(true));
    ASSERT_TRUE(En(23, 81));
    EXPECT_EQ(s.posAcudirFuente.x, 80.0f);
    EXPECT_EQ(s.posAcudirFuente.y, 70.0f);
    // A second start while it runs is ignored.
    s.IniciaAcudirRuidoFuente(Aqui(10, 10));
    // Still the source's x of 80, not the 10 of the second call.
    EXPECT_EQ(s.posAcudirFuente.x, 80.0f);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    // Here the two endings differ, unlike in action 22: a failed run goes to the timed look in
    // phase 83, an arrival to the look round in 82.
    ASSERT_TRUE(En(23, 83)) << "a failed run turns into a look from his place";
    EXPECT_EQ(s.ticksAcudirFuente, 150);
    EXPECT_EQ(Dura(1000), 151);

    // Arrived: a look round.
    gm->estadoForzado = GM::PARADO;
    s.IniciaAcudirRuidoFuente(Aqui(60, 60));
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_TRUE(En(23, 82));
    MiradaAcabada();
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);

    // Not free to move: a look from his place, or nothing for a source in another scenario.
    s.flags &= ~0x4u;
    s.IniciaAcudirRuidoFuente(Aqui(60, 60));
    EXPECT_TRUE(En(23, 83));
    // The running look has to be dropped first, since a start during action 23 is ignored and the
    // next check would prove nothing.
    s.AbandonaAccion();
    s.IniciaAcudirRuidoFuente(PosMundo{250, 50, 0, fuera});
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    // A source in another scenario, soldier bound to his place: the noise's own point.
    fuente.pos[0] = 250.0f, fuente.poligono = fuera;
    PonRuido(25, Aqui(60, 60), &fuente);
    ASSERT_TRUE(s.ReaccionaEstimulo(true));
    EXPECT_TRUE(En(23, 83));
    // The x of 60 is the noise's; the source now stands at 250, on a floor he cannot look at from
    // here.
    EXPECT_EQ(s.posAcudirFuente.x, 60.0f);
}

TEST_F(OidoSoldado, ElRuidoLejanoSeMiraYOtroLoReorienta) {
    for (int32_t tipo : {27, 28, 48}) {
        SCOPED_TRACE(tipo);
        PonRuido(tipo, Aqui(60, 60));
        ASSERT_TRUE(s.ReaccionaEstimulo(false));
        ASSERT_TRUE(En(17, 65));
        EXPECT_EQ(s.posMirarRuido.x, 60.0f);
        // Ends the look so that the next kind is seen starting the action, not re-aiming one
        // already running.
        s.AbandonaAccion();
    }
    s.IniciaMirarRuido(Aqui(60, 60));
    // Another far noise elsewhere: the look turns to it at once.
    PonRuido(48, Aqui(30, 80));
    s.ActualizaAccion();
    ASSERT_TRUE(En(17, 65));
    EXPECT_EQ(s.posMirarRuido.x, 30.0f);
    // The noise was taken in the same tick that turned the look, so it is not waiting to be read
    // again.
    EXPECT_EQ(sen->releer, 0);
    // The look ends: the wait.
    sen->pendientes.Clear();
    // The pending list was emptied first, so no noise is left to re-aim the look as it ends.
    MiradaAcabada();
    s.ActualizaAccion();
    ASSERT_TRUE(En(17, 66));
    EXPECT_EQ(s.ticksMirarRuido, 125);
    // This counter of 125 lasts exactly 125 ticks, without the extra tick of the 150-tick looks.
    EXPECT_EQ(Dura(1000), 125);
    // A noise in another scenario: only the wait.
    s.IniciaMirarRuido(PosMundo{250, 50, 0, fuera});
    EXPECT_TRUE(En(17, 66));
}

TEST_F(OidoSoldado, ElGolpeEnLaParedSeMiraSeVisitaSeEsperaYSeMiraAlrededor) {
    // A short wait for the test. It is copied into ticksGolpePared on entering phase 63, where 10
    // lasts 11 ticks.
    s.tiempoGolpePared = 10;
    PonRuido(34, Aqui(90, 50));
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    ASSERT_TRUE(En(16, 61));
    EXPECT_EQ(s.datosGolpePared.codigo, 77);
    EXPECT_EQ(s.datosGolpePared.pos.x, 90.0f);
    EXPECT_EQ(s.indicadorFijo, 1);
    s.ActualizaAccion();
    EXPECT_TRUE(En(16, 61)) << "waits for the look";
    MiradaAcabada();
    int ticks = 0;
    while (En(16, 61) && ticks < 100) s.ActualizaAccion(), ticks++;
    // One tick notices that the look is over and five more count down before he sets off.
    EXPECT_EQ(ticks, 6) << "the look, then five ticks";
    ASSERT_TRUE(En(16, 62));
    EXPECT_EQ(s.posDestinoGolpe.x, 90.0f);
    // A failed walk to the wall does not cut the action short: he goes on to the wait in phase 63.
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    ASSERT_TRUE(En(16, 63));
    EXPECT_EQ(s.ticksGolpePared, 10);
    ticks = 0;
    while (En(16, 63) && ticks < 100) s.ActualizaAccion(), ticks++;
    EXPECT_EQ(ticks, 11);
    ASSERT_TRUE(En(16, 64));
    EXPECT_EQ(s.indicadorVisible, 0);
    MiradaAcabada();
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}

TEST_F(OidoSoldado, BajoLaVentanaSeLevantaAntesDeMirarYSinPermisoSeEncoge) {
    // Crouched under a window in his routine.
    EstadoLogico estado;
    b.estadoLogico = &estado;
    estado.actual = 3;
    s.flags &= ~0x4u;
    // The manager stays busy, which holds him in the change of posture until the test reports
    // HECHO.
    gm->estadoForzado = GM::EN_CURSO;
    PonRuido(34, Aqui(90, 50));
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    ASSERT_TRUE(En(16, 61));
    EXPECT_EQ(s.cambiandoPosturaGolpe, 1);
    MiradaAcabada();
    for (int i = 0; i < 10; i++) s.ActualizaAccion();
    EXPECT_TRUE(En(16, 61)) << "still getting up";
    // Ten ticks with the look already ended have not touched the countdown: it starts only once he
    // is up.
    EXPECT_EQ(s.ticksGolpePared, 5);
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    EXPECT_EQ(s.cambiandoPosturaGolpe, 0);
    // The look has to be ended again now that he is standing. From here the count is the same six
    // ticks as for a soldier who was never crouched.
    MiradaAcabada();
    int ticks = 0;
    while (En(16, 61) && ticks < 100) s.ActualizaAccion(), ticks++;
    EXPECT_EQ(ticks, 6);
    // Action 42 takes the place of phases 62 to 64: he neither visits the wall nor waits there.
    EXPECT_TRUE(s.modo == CAS::MSA_ACCION && s.accion == 42) << "a soldier bound to his place shrugs";
    // A knock in another scenario: over at once.
    estado.actual = EL_NORMAL;
    s.AbandonaAccion();
    s.IniciaGolpePared(DatosEstimulo{0, 0, 0, 0, 0, PosMundo{250, 50, 0, fuera}, nullptr});
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}

// Nearly every field gets a different value, so a field lost or swapped with another on the way
// through the block shows up.
TEST_F(OidoSoldado, LosRuidosVuelvenEnterosEnElBloque) {
    s.posAcudir = Aqui(1, 2);
    s.ticksAcudir = 3;
    s.posAcudirFuente = Aqui(4, 5);
    s.ticksAcudirFuente = 6;
    s.posMirarRuido = Aqui(7, 8);
    s.ticksMirarRuido = 9;
    s.datosGolpePared = DatosEstimulo{10, 11, 12, 13.5f, 14, Aqui(15, 16), &fuente};
    s.ticksGolpePared = 17;
    s.miradaGolpeHecha = 1;
    s.posDestinoGolpe = Aqui(18, 19);
    s.cambiandoPosturaGolpe = 1;
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);

    // This one is neither loaded nor attached, so the values checked below can only come from the
    // block.
    CAS c;
    {
        auto l = Lector(a);
        ASSERT_EQ(c.Serializa(0, l.get()), 0);
    }
    EXPECT_EQ(c.posAcudir.y, 2.0f);
    // The polygon must come back as the very same object of the world's sector table, not merely
    // an equal one.
    EXPECT_EQ(c.posAcudir.poligono, suelo);
    EXPECT_EQ(c.ticksAcudir, 3);
    EXPECT_EQ(c.posAcudirFuente.y, 5.0f);
    EXPECT_EQ(c.ticksAcudirFuente, 6);
    EXPECT_EQ(c.posMirarRuido.y, 8.0f);
    EXPECT_EQ(c.ticksMirarRuido, 9);
    EXPECT_EQ(c.datosGolpePared.primera, 10);
    EXPECT_EQ(c.datosGolpePared.codigo, 11);
    EXPECT_EQ(c.datosGolpePared.clase, 12);
    EXPECT_EQ(c.datosGolpePared.radio2, 13.5f);
    EXPECT_EQ(c.datosGolpePared.duracion, 14);
    EXPECT_EQ(c.datosGolpePared.pos.y, 16.0f);
    EXPECT_EQ(c.datosGolpePared.fuente, nullptr) << "the knock's source is not kept";
    EXPECT_EQ(c.ticksGolpePared, 17);
    EXPECT_EQ(c.miradaGolpeHecha, 1);
    EXPECT_EQ(c.posDestinoGolpe.y, 19.0f);
    EXPECT_EQ(c.cambiandoPosturaGolpe, 1);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(c.Serializa(1, &w2), 0);
    // Writing the copy again must give identical bytes, which also covers saved fields that the
    // checks above do not name.
    EXPECT_EQ(BytesEscritos(w2), a);
    c.Detach();
}
