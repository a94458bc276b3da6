// The enemy soldier finding a body (the run, the look round, the walk up to it, the wait, the
// warning to the bodies round it, the alert and the alarm over a comrade) and watching the spot of a
// noticed character (the call to the nearest soldier who can cover it, the walk, the watch); the
// shorter look at a body met in a fight, the fallen character, the sight-line pair; what stops them,
// the stimuli that start them, and their fields in the saved block.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Criaturas/ListaLineasVision.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ZonasAlarmaDinamicas.h"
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
struct GestorCuerpo : GestorMovimiento {
    // The actions poll this status tick by tick, so a test ends or fails a run by writing
    // estadoForzado instead of moving the soldier. Orders still go through the base class, which
    // is why GetDestino can tell where he was sent.
    int32_t GetEstado() const override { return estadoForzado; }
    int32_t estadoForzado = GM::PARADO;
};

// An entity that keeps the messages it gets.
struct CuerpoOyente : Bicho {
    using Bicho::Bicho;
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        // The parameter is cut to 32 bits. That keeps small values whole, such as the 50 that
        // comes with event 271, but not a pointer on a 64-bit build, so for events 207 and 208 the
        // tests compare the event number alone.
        recibidos.push_back({evento, int32_t(parametro)});
        Bicho::NotifyEvento(evento, parametro);
    }
    std::vector<std::pair<int32_t, int32_t>> recibidos;
};

// A floor 300 units on a side at height 0, with its west edge at x0. The vertices are listed row
// by row, so the polygon names them 0 1 3 2 to go round the outline; 0 1 2 3 would cross itself.
std::unique_ptr<TablaSectores> CuadradoGrande(int x0) {
    const std::string a = std::to_string(x0), b = std::to_string(x0 + 300);
    return CargaFuenteSector("ZONA A\nV " + a + " 0\nV " + b + " 0\nV " + a + " 300\nV " + b +
                             " 300\nPOLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
}

// The soldier b stands at x = 20 and the body at x = 150, both at y = 100. Two more bodies lie 30
// and 45 units beyond it, one on each side of the 40-unit reach of the warning. The tests drive
// the soldier tick by tick and read his action, phase and counters directly.
class CuerpoYLugar : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 ) ( TICKS_DURACION_ZONA_ALARMA INT 1000 )"));
        tabla = CuadradoGrande(0);
        // The second square covers x 400 to 700, so it does not touch the first. The world is
        // given the first table alone; a polygon of this one stands for the floor of another
        // scenario.
        otra = CuadradoGrande(400);
        ASSERT_TRUE(tabla && otra);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        fuera = otra->GetSector(0)->GetPoligono(0);
        g_Mundo = &mundo;
        mundo.tablaSectores = tabla.get();
        gestores.zonasAlarma = std::make_unique<ZonasAlarmaDinamicas>();
        gestores.zonasAlarma->Start();
        ASSERT_TRUE(gestores.zonasAlarma->IsActivo());
        gestores.lineasVision = std::make_unique<ListaLineasVision>();
        mundo.gestoresMapa = &gestores;
        // The order of this list matters: otroSoldado comes before tirador, and the test of the
        // nearest shooter relies on that to settle a tie.
        RegistraBichos(mundo, {&b, &muerto, &cerca, &lejos, &otroSoldado, &tirador, &personaje});
        Coloca(b, 20, 100);
        Coloca(muerto, 150, 100);
        Coloca(cerca, 180, 100);
        Coloca(lejos, 195, 100);
        Coloca(otroSoldado, 20, 200);
        Coloca(tirador, 200, 150);
        Coloca(personaje, 150, 50);
        // Bit 0x1 of flagsEstado marks a dead entity. The two soldiers and the character do not
        // get it here, so they count as living until a test changes them.
        muerto.flagsEstado = cerca.flagsEstado = lejos.flagsEstado = 0x1;
        // The body was seen somewhere: by default it has a remembered position.
        muerto.SetPosicionesGuardadas(PosGuardada{{150, 100, 0}, suelo}, PosGuardada{});
        ASSERT_EQ(s.LoadDescripcion(Nodo("[ ]")), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        s.gestorMovimiento->Release();
        // The reset destroys the manager that Attach made, so the watcher and the death helper
        // must be handed the new one before the first Update. The soldier owns it from here on.
        s.gestorMovimiento.reset(gm = new GestorCuerpo);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        // The body belongs to a comrade by default, which is what allows the straight run and the
        // alarm. Tests about an enemy's body change the side themselves.
        b.bando = muerto.bando = otroSoldado.bando = BANDO_ALEMAN;
        // A short wait beside the body: with 4, phase 29 lasts 6 ticks.
        s.tiempoCadaver = 4;
        sen = s.GetSentidos();
    }
    void TearDown() override {
        // The soldier lets go first, while the world, its managers and the other entities are
        // still in place. The global pointer is cleared last, just before the base fixture ends.
        s.Detach();
        // The logical state is a member declared after the character and so is destroyed before
        // him; the pointer to it must not outlive it.
        personaje.estadoLogico = nullptr;
        VaciaBichos(mundo);
        mundo.tablaSectores = nullptr;
        mundo.gestoresMapa = nullptr;
        g_Mundo = nullptr;
        PruebaNodosMsb::TearDown();
    }
    void Coloca(Bicho& x, float px, float py) {
        x.pos[0] = px, x.pos[1] = py, x.pos[2] = 0;
        // The floor is set to the first square whatever the coordinates are. A test that wants
        // another floor must change poligono after this call, as the shooter at x = 2000 does.
        x.poligono = suelo;
    }
    // The target keeps the body's position as it is at the time of the call. Moving the body
    // afterwards leaves this copy behind, and that difference is how the actions notice that it
    // was moved.
    Objetivo Cuerpo() {
        Objetivo o;
        o.SetBichoPos(&muerto, PosMundo{muerto.pos[0], muerto.pos[1], muerto.pos[2], muerto.poligono});
        return o;
    }
    // Action 6 is the finding of a body. Its phases: 27 the run and the look round, 28 the walk
    // up, 29 the wait and the look, 30 the alert, 31 the shout, and 32 the straight run to a
    // comrade with no remembered position.
    bool En(int32_t fase) const { return s.modo == CAS::MSA_ACCION && s.accion == 6 && s.fase == fase; }
    size_t Zonas() const { return gestores.zonasAlarma->GetZonas().size(); }
    // From the start to the wait beside the body: the run, the 25-tick look round, the walk.
    void HastaLaEspera() {
        s.IniciaCadaver(Cuerpo());
        ASSERT_TRUE(En(27));
        // The status stays HECHO from here on, so the run and the later walk both end on the first
        // tick that asks. The helper takes 28 ticks in all: 1 for the arrival, 25 for the look
        // round, 1 to start the walk and 1 to end it.
        gm->estadoForzado = GM::HECHO;
        s.ActualizaAccion();
        ASSERT_EQ(s.cadaverVisto, 1);
        for (int i = 0; i < 25; i++) s.ActualizaAccion();
        ASSERT_TRUE(En(27));
        s.ActualizaAccion();
        ASSERT_TRUE(En(28));
        s.ActualizaAccion();
        ASSERT_TRUE(En(29));
    }

    ParametrosPrueba parametros;
    std::unique_ptr<TablaSectores> tabla, otra;
    // Both polygons belong to the tables above and are valid as long as those are.
    PoligonoSuelo* suelo = nullptr;
    PoligonoSuelo* fuera = nullptr;
    Mundo mundo;
    GestoresMapa gestores;
    Bicho b{"SOLDADO3"};
    Bicho muerto{"MUERTO1"};
    CuerpoOyente cerca{"MUERTO2"};
    CuerpoOyente lejos{"MUERTO3"};
    CuerpoOyente otroSoldado{"SOLDADO4"};
    CuerpoOyente tirador{"SOLDADO5"};
    Bicho personaje{"COMANDO"};
    EstadoLogico logico;
    CAS s;
    // Borrowed: the soldier's gestorMovimiento owns it.
    GestorCuerpo* gm = nullptr;
    Sentidos* sen = nullptr;
};

// Whether the senses hold the body as dealt with: it raises no body kind any more.
bool CuerpoTratado(const Sentidos* sen, const Bicho* b) {
    // The first entry for the body decides, and a value other than 0 means dealt with. A body that
    // is not in the list counts as not dealt with.
    for (const RefSeguraConValor& e : sen->vistos.elementos)
        if (GetObjetivo<Bicho>(e.ref) == b) return e.valor != 0;
    return false;
}

} // namespace

// The whole action in order, with nothing failing. The alarm needs two things: the wait beside the
// body has to run out, which sets alarmaTrasCadaver, and the watcher has to settle afterwards.
TEST_F(CuerpoYLugar, CorreMiraAlrededorSeAcercaMiraAvisaYDaLaAlarma) {
    s.IniciaCadaver(Cuerpo());
    ASSERT_TRUE(En(27));
    EXPECT_EQ(s.cadaver.GetBicho(), &muerto);
    EXPECT_EQ(s.ticksIndicador, 15);
    // The run ends 40 units beyond the body on the line from the soldier.
    EXPECT_NEAR(gm->GetDestino().x, 190.0f, 0.01f);
    EXPECT_NEAR(gm->GetDestino().y, 100.0f, 0.01f);
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.cadaverVisto, 0);
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    EXPECT_EQ(s.cadaverVisto, 1);
    EXPECT_EQ(s.ticksCadaver, 25);
    // These ticks use up the look round but leave the phase at 27; the walk is ordered on the tick
    // after them.
    for (int i = 0; i < 25; i++) s.ActualizaAccion();
    // The walk stops 10 units short of the body, seen from where the soldier now stands.
    Coloca(b, 190, 100);
    s.ActualizaAccion();
    ASSERT_TRUE(En(28));
    // The soldier is now east of the body, so the point 10 units short of it is 150 + 10 = 160.
    // Had the place where he started been used, it would be 140.
    EXPECT_NEAR(gm->GetDestino().x, 160.0f, 0.01f);
    s.ActualizaAccion();
    ASSERT_TRUE(En(29));
    EXPECT_EQ(s.ticksCadaver, 4);
    // The wait, then the look (no animation here): phase 29 lasts TIEMPO_CADAVER + 2 ticks.
    for (int i = 0; i < 5; i++) s.ActualizaAccion();
    // Five of the six ticks are gone. Nobody has been warned yet, because the warning goes out on
    // the tick that leaves phase 29.
    ASSERT_TRUE(En(29));
    EXPECT_TRUE(cerca.recibidos.empty());
    s.ActualizaAccion();
    ASSERT_TRUE(En(30));
    EXPECT_EQ(s.alarmaTrasCadaver, 1);
    EXPECT_EQ(s.indicadorFijo, 1);
    // Only the body within 40 units is warned.
    ASSERT_EQ(cerca.recibidos.size(), 1u);
    // This body lies 180 - 150 = 30 units from the one found and gets event 271 once. The other
    // lies 195 - 150 = 45 units away and hears nothing.
    EXPECT_EQ(cerca.recibidos[0], std::make_pair(271, 50));
    EXPECT_TRUE(lejos.recibidos.empty());
    // The warned body is dealt with for his senses; the far one is not.
    EXPECT_TRUE(CuerpoTratado(sen, &cerca));
    EXPECT_FALSE(CuerpoTratado(sen, &lejos));
    // Alert until the watcher settles, then the shout: the body is his, one alarm zone.
    s.ActualizaAccion();
    EXPECT_TRUE(En(30));
    const size_t antes = Zonas();
    // Phase 30 holds for as long as the watcher is alert, as the tick above shows. Resetting his
    // view is how the test lets him settle.
    s.GetVigilador()->ResetVista();
    s.ActualizaAccion();
    EXPECT_EQ(Zonas(), antes + 1);
    // descubridor is the claim on a body. It is set when the alarm is raised, and it keeps a
    // second finder, or the same one again, from raising another.
    EXPECT_EQ(GetObjetivo<Bicho>(muerto.descubridor), &b);
    ASSERT_TRUE(En(31));
    s.ActualizaAccion();
    EXPECT_EQ(Zonas(), antes + 1) << "the repeated call opens no second zone";
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO) << "without the shout animation the action ends";
    EXPECT_EQ(s.alarmaTrasCadaver, 0);
    EXPECT_EQ(s.indicadorVisible, 0);
    // Finding the same body again: he claimed it already.
    s.IniciaCadaver(Cuerpo());
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}

TEST_F(CuerpoYLugar, LaEsperaDuraElTiempoDelCadaverMasDos) {
    for (int32_t tiempo : {0, 1, 9}) {
        SCOPED_TRACE(tiempo);
        // Each round stops at phase 30, before the body is claimed, so the same body can be found
        // again in the next round.
        s.EntraRutinaPorDefecto();
        gm->estadoForzado = GM::PARADO;
        s.tiempoCadaver = tiempo;
        HastaLaEspera();
        int ticks = 0;
        while (En(29) && ticks < 100) s.ActualizaAccion(), ticks++;
        // Two ticks are added to the wait: a time of 0 gives 2, 1 gives 3 and 9 gives 11. The
        // limit of 100 in the loop keeps a phase that never ends from hanging the test.
        EXPECT_EQ(ticks, tiempo + 2);
        EXPECT_TRUE(En(30));
    }
}

TEST_F(CuerpoYLugar, UnCuerpoMovidoDiezUnidadesTerminaLaAccion) {
    struct Caso {
        float dx;
        bool termina;
    };
    // The move is measured from the position stored when the action began, in either direction,
    // and the limit itself counts as moved: 9.99 goes on, 10 ends the action.
    for (const Caso& c : {Caso{9.99f, false}, Caso{10.0f, true}, Caso{-30.0f, true}}) {
        SCOPED_TRACE(c.dx);
        s.EntraRutinaPorDefecto();
        gm->estadoForzado = GM::PARADO;
        // The round before moved the body, so it is put back before a new target copies its
        // position.
        Coloca(muerto, 150, 100);
        s.IniciaCadaver(Cuerpo());
        gm->estadoForzado = GM::HECHO;
        // 1 tick for the arrival, 25 for the look round and 1 to order the walk.
        for (int i = 0; i < 27; i++) s.ActualizaAccion();
        ASSERT_TRUE(En(28));
        muerto.pos[0] += c.dx;
        s.ActualizaAccion();
        if (c.termina)
            EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        else
            EXPECT_TRUE(En(29));
    }
}

TEST_F(CuerpoYLugar, UnaMarchaFallidaAlertaSinGritar) {
    // Failing the run, the walk up, or the straight run to an unseen comrade.
    for (int fallo : {0, 1, 2}) {
        // 0 fails the run in phase 27, 1 the walk in phase 28 and 2 the straight run in phase 32.
        // All three lead to the same alert in phase 30.
        SCOPED_TRACE(fallo);
        s.EntraRutinaPorDefecto();
        gm->estadoForzado = GM::PARADO;
        RefSegura::Reset(&muerto.descubridor);
        // An empty remembered position is what sends him straight to the comrade in phase 32; with
        // one stored he starts in phase 27.
        muerto.SetPosicionesGuardadas(fallo == 2 ? PosGuardada{} : PosGuardada{{150, 100, 0}, suelo}, PosGuardada{});
        s.IniciaCadaver(Cuerpo());
        ASSERT_TRUE(En(fallo == 2 ? 32 : 27));
        if (fallo == 1) {
            gm->estadoForzado = GM::HECHO;
            for (int i = 0; i < 27; i++) s.ActualizaAccion();
            ASSERT_TRUE(En(28));
        }
        gm->estadoForzado = GM::FALLIDO;
        s.ActualizaAccion();
        ASSERT_TRUE(En(30));
        // A failed approach leaves this flag at 0, so he returns to his routine when the watcher
        // settles. No zone is opened and the body stays unclaimed, free for another soldier to
        // report.
        EXPECT_EQ(s.alarmaTrasCadaver, 0);
        const size_t antes = Zonas();
        s.GetVigilador()->ResetVista();
        s.ActualizaAccion();
        EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        EXPECT_EQ(Zonas(), antes);
        EXPECT_EQ(muerto.descubridor.objetivo, nullptr);
    }
}

TEST_F(CuerpoYLugar, SoloElPrimeroEnAccionReclamaLaAlarma) {
    struct Caso {
        const char* que;
        int32_t bando;
        Bicho* previo;
        uint32_t estadoPrevio;
        bool grita;
    };
    // Two conditions decide the shout: the body must be a comrade's, and no soldier still in
    // action may have claimed it. Bit 0x20 puts the earlier finder out of action, and his claim
    // then no longer counts.
    const Caso casos[] = {
        {"nobody claimed it", BANDO_ALEMAN, nullptr, 0, true},
        {"claimed by a comrade in action", BANDO_ALEMAN, &otroSoldado, 0, false},
        {"claimed by a comrade out of action", BANDO_ALEMAN, &otroSoldado, 0x20, true},
        {"an enemy's body", BANDO_ALIADO, nullptr, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        s.EntraRutinaPorDefecto();
        gm->estadoForzado = GM::PARADO;
        gestores.zonasAlarma->Start();
        muerto.bando = c.bando;
        RefSegura::Set(&muerto.descubridor, c.previo);
        otroSoldado.flagsEstado = c.estadoPrevio;
        s.tiempoCadaver = 0;
        HastaLaEspera();
        // With a time of 0 the wait lasts 0 + 2 ticks, which brings him to the alert.
        for (int i = 0; i < 2; i++) s.ActualizaAccion();
        ASSERT_TRUE(En(30));
        s.GetVigilador()->ResetVista();
        const size_t antes = Zonas();
        s.ActualizaAccion();
        EXPECT_EQ(Zonas(), antes + (c.grita ? 1u : 0u));
        if (c.grita) {
            EXPECT_TRUE(En(31));
            s.ActualizaAccion();
        }
        EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        if (c.bando == BANDO_ALEMAN) {
            // A soldier who shouts takes the claim over, even from an earlier finder who is out of
            // action. One who stays silent leaves the claim as it was.
            EXPECT_EQ(GetObjetivo<Bicho>(muerto.descubridor), c.grita ? &b : c.previo);
        }
        gestores.zonasAlarma->Free();
    }
}

TEST_F(CuerpoYLugar, UnCompaneroSinPosicionGuardadaSeAlcanzaDirectoYSeVigilaSuPosicion) {
    muerto.SetPosicionesGuardadas(PosGuardada{}, PosGuardada{});
    s.IniciaCadaver(Cuerpo());
    ASSERT_TRUE(En(32));
    EXPECT_NEAR(gm->GetDestino().x, 150.0f, 0.01f) << "straight to where it lies";
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.vigilandoPosGuardada, 0);
    // Someone remembered it meanwhile, here; then in another scenario.
    muerto.SetPosicionesGuardadas(PosGuardada{{120, 90, 0}, suelo}, PosGuardada{});
    s.ActualizaAccion();
    // The flag is worked out again on each tick of the run. A remembered position on his own floor
    // turns it on, and one at x = 450 on the other square turns it off.
    EXPECT_EQ(s.vigilandoPosGuardada, 1);
    muerto.SetPosicionesGuardadas(PosGuardada{{450, 90, 0}, fuera}, PosGuardada{});
    s.ActualizaAccion();
    EXPECT_EQ(s.vigilandoPosGuardada, 0);
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    // The straight run ends beside the body, so the look round and the walk up are skipped and the
    // wait starts at once.
    EXPECT_TRUE(En(29));
    EXPECT_EQ(s.ticksCadaver, 4);

    // An enemy's body is never run to straight.
    s.EntraRutinaPorDefecto();
    muerto.bando = BANDO_ALIADO;
    s.IniciaCadaver(Cuerpo());
    EXPECT_TRUE(En(27));
}

TEST_F(CuerpoYLugar, LoQueImpideLaAccionYQuienDebeQuedarse) {
    // No body, an invading soldier: nothing starts.
    s.IniciaCadaver(Objetivo());
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    b.flagsMarcha |= 0x10;
    s.IniciaCadaver(Cuerpo());
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    b.flagsMarcha = 0;
    // Kept at his post: the body kinds are set aside and he shrugs.
    s.flags &= ~0x4u;
    // Without bit 0x4 in flags the soldier may not leave his place. The start then turns into
    // action 42, the shrug, and the four body kinds get a countdown so that the same sight does
    // not call him again straight away.
    s.IniciaCadaver(Cuerpo());
    EXPECT_EQ(s.modo, CAS::MSA_ACCION);
    EXPECT_EQ(s.accion, 42);
    for (int32_t tipo : {30, 31, 35, 36}) EXPECT_EQ(sen->estimulos[tipo].cuentaAtras, 3000) << tipo;
    // Kind 37, the fallen character, is not one of the body kinds and is set aside by its own
    // action.
    EXPECT_EQ(sen->estimulos[37].cuentaAtras, 0);
}

TEST_F(CuerpoYLugar, LosEstimulosDeCuerpoArrancanLaAccion) {
    for (int32_t tipo : {30, 31, 35, 36}) {
        SCOPED_TRACE(tipo);
        s.EntraRutinaPorDefecto();
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = tipo;
        e.objetivo = Cuerpo();
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
        s.GetDisparador()->estado = Disparador::DISP_DISPARANDO;
        EXPECT_FALSE(s.ReaccionaEstimulo(false)) << "busy";
        s.GetDisparador()->estado = Disparador::DISP_NINGUNO;
        // The refused stimulus is still pending. Raising releer has it read a second time, now
        // with the weapon idle, and no new one needs to be added.
        sen->releer = 1;
        ASSERT_TRUE(s.ReaccionaEstimulo(false));
        EXPECT_TRUE(En(27));
        EXPECT_EQ(s.hayPuntoInteres, 1);
        // The point of interest comes from the stimulus target, the body at x = 150; the
        // stimulus's own position was never filled in.
        EXPECT_EQ(s.puntoInteres.x, 150.0f);
    }
    // A stimulus without a target starts nothing.
    s.EntraRutinaPorDefecto();
    sen->pendientes.Clear();
    Estimulo vacio;
    vacio.tipo = 30;
    ASSERT_TRUE(sen->pendientes.Add(vacio));
    sen->nuevoEstimulo = 1;
    EXPECT_FALSE(s.ReaccionaEstimulo(false));
}

TEST_F(CuerpoYLugar, ElCuerpoVuelveEnteroEnElBloque) {
    s.IniciaCadaver(Cuerpo());
    // The counter and the three flags get values that a fresh start does not leave, so a field
    // missing from the block would show up after loading.
    s.ticksCadaver = 17;
    s.cadaverVisto = 1;
    s.alarmaTrasCadaver = 1;
    s.vigilandoPosGuardada = 1;
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);

    CAS c;
    {
        auto l = Lector(a);
        // The reading soldier has had neither a description nor an Attach: the block alone brings
        // back his action and his references.
        ASSERT_EQ(c.Serializa(0, l.get()), 0);
    }
    EXPECT_EQ(c.accion, 6);
    EXPECT_EQ(c.fase, 27);
    EXPECT_EQ(c.cadaver.GetBicho(), &muerto);
    EXPECT_EQ(c.cadaver.posicion.x, 150.0f);
    EXPECT_EQ(c.cadaver.posicion.poligono, suelo);
    EXPECT_EQ(c.ticksCadaver, 17);
    EXPECT_EQ(c.cadaverVisto, 1);
    EXPECT_EQ(c.alarmaTrasCadaver, 1);
    EXPECT_EQ(c.vigilandoPosGuardada, 1);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(c.Serializa(1, &w2), 0);
    // Writing the loaded soldier again must give the same bytes. This also covers the fields that
    // are not compared one by one above.
    EXPECT_EQ(BytesEscritos(w2), a);
    c.Detach();
}

// ---- Watching a spot.

TEST_F(CuerpoYLugar, LlamaAlTiradorMasCercanoAndaMasAllaDelLugarYVigilaDoscientosTicks) {
    // Bit 0x10000 marks a soldier who can be called to cover a spot. From (150, 100) the shooter
    // at (200, 150) is about 71 units away and the other soldier at (20, 200) about 164, so the
    // shooter is called.
    otroSoldado.flagsEstado = tirador.flagsEstado = 0x10000;
    // The remembered position differs from the spot on purpose. The walk must end at 150 + 40 =
    // 190, which is reckoned from the spot and not from x = 140.
    personaje.SetPosicionesGuardadas(PosGuardada{{140, 60, 0}, suelo}, PosGuardada{});
    Objetivo lugar;
    lugar.SetBichoPos(&personaje, PosMundo{150, 100, 0, suelo});
    s.IniciaVigilarLugar(lugar);
    ASSERT_EQ(s.modo, CAS::MSA_ACCION);
    ASSERT_EQ(s.accion, 7);
    EXPECT_EQ(s.fase, 33);
    EXPECT_EQ(s.ticksIndicador, 50);
    // The soldier nearer the spot is called, with the spot's position.
    ASSERT_EQ(tirador.recibidos.size(), 1u);
    EXPECT_EQ(tirador.recibidos[0].first, 207);
    EXPECT_TRUE(otroSoldado.recibidos.empty());
    EXPECT_NEAR(gm->GetDestino().x, 190.0f, 0.01f) << "40 units beyond the spot";
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 33);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 34) << "a failed walk still watches";
    EXPECT_EQ(s.ticksVigilarLugar, 200);
    int ticks = 0;
    while (s.modo == CAS::MSA_ACCION && ticks < 1000) s.ActualizaAccion(), ticks++;
    EXPECT_EQ(ticks, 201) << "200 ticks of watch, the action ends on the next";
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(s.indicadorVisible, 0);
}

TEST_F(CuerpoYLugar, ElTiradorMasCercanoSeBuscaEnTodosLosEscenarios) {
    struct Caso {
        const char* que;
        uint32_t estadoOtro, estadoTirador, estadoSoldado;
        float xTirador;
        PoligonoSuelo** polTirador;
        Bicho* esperado;
    };
    // From the spot (100, 120) the shooter is 10 units away, the soldier himself about 82 and the
    // other soldier about 113. In the last case the shooter stands 1900 units off, so the soldier
    // himself is the nearest. The value 0x10021 still has the calling bit but adds the bits that
    // put him out of action.
    const Caso casos[] = {
        {"none can be called", 0, 0, 0, 110, &suelo, nullptr},
        {"the nearer one", 0x10000, 0x10000, 0, 110, &suelo, &tirador},
        {"another scenario counts", 0x10000, 0x10000, 0, 110, &fuera, &tirador},
        {"out of action is skipped", 0x10000, 0x10021, 0, 110, &suelo, &otroSoldado},
        {"the soldier himself", 0x10000, 0x10000, 0x10000, 2000, &fuera, &b},
    };
    const PosMundo lugar{100, 120, 0, suelo};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        otroSoldado.flagsEstado = c.estadoOtro;
        tirador.flagsEstado = c.estadoTirador;
        b.flagsEstado = c.estadoSoldado;
        Coloca(tirador, c.xTirador, 120);
        tirador.poligono = *c.polTirador;
        EXPECT_EQ(CAS::BuscaTiradorCercano(lugar), c.esperado);
    }
    // A tie keeps the first in the world's list.
    b.flagsEstado = 0;
    Coloca(otroSoldado, 100, 100);
    Coloca(tirador, 100, 140);
    // Both are now exactly 20 units from the spot, one on each side. The other soldier still has
    // his calling bit from the last case.
    tirador.flagsEstado = 0x10000;
    EXPECT_EQ(CAS::BuscaTiradorCercano(lugar), &otroSoldado);
}

TEST_F(CuerpoYLugar, SinPersonajeSeQuedaEnElLugarYSinPermisoSeEncoge) {
    tirador.flagsEstado = 0x10000;
    Objetivo soloPos;
    // A position without a character: the action still starts, but it has nobody to call others
    // for and orders no walk.
    soloPos.posicion = PosMundo{150, 100, 0, suelo};
    s.IniciaVigilarLugar(soloPos);
    ASSERT_EQ(s.accion, 7);
    EXPECT_EQ(s.fase, 33);
    EXPECT_EQ(s.indicadorVisible, 1);
    EXPECT_TRUE(tirador.recibidos.empty()) << "nobody is called without a character";
    EXPECT_NE(gm->GetDestino().x, 190.0f) << "no walk";
    for (int i = 0; i < 10; i++) s.ActualizaAccion();
    EXPECT_EQ(s.fase, 33);

    s.EntraRutinaPorDefecto();
    s.flags &= ~0x4u;
    Objetivo lugar;
    lugar.SetBichoPos(&personaje, PosMundo{150, 100, 0, suelo});
    s.IniciaVigilarLugar(lugar);
    EXPECT_EQ(s.accion, 42);
    for (int32_t tipo : {30, 31, 35, 36}) EXPECT_EQ(sen->estimulos[tipo].cuentaAtras, 3000) << tipo;
    EXPECT_FALSE(CuerpoTratado(sen, &personaje)) << "a living one is not left for good";
    // Kept at his post over a dead one: the body is left to others.
    s.EntraRutinaPorDefecto();
    // Being dead changes what is left behind. The countdowns are the same, but a dead character is
    // also marked as dealt with in the senses, while a living one must be able to draw attention
    // again.
    personaje.flagsEstado |= 0x1u;
    s.IniciaVigilarLugar(lugar);
    EXPECT_EQ(s.accion, 42);
    EXPECT_TRUE(CuerpoTratado(sen, &personaje));
}

TEST_F(CuerpoYLugar, UnaFuenteTumbadaConLaAlertaEchadaSeVigila) {
    logico.Init(nullptr);
    personaje.estadoLogico = &logico;
    struct Caso {
        uint8_t latch;
        int32_t estado;
        int32_t accion;
    };
    // Watching needs both the alert latch and a source in logical state 2 or 5. Without the latch,
    // or with the source in state 1, the same stimulus starts action 23.
    for (const Caso& c : {Caso{1, 2, 7}, Caso{1, 5, 7}, Caso{0, 2, 23}, Caso{1, 1, 23}}) {
        SCOPED_TRACE(testing::Message() << "latch " << int(c.latch) << " state " << c.estado);
        s.EntraRutinaPorDefecto();
        s.latchAlerta = c.latch;
        logico.actual = c.estado;
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = 25;
        // The noise is placed away from its source, which stands at (150, 50), so the checks below
        // can tell which of the two positions was taken.
        e.pos = PosMundo{60, 60, 0, suelo};
        e.SetObjeto(&personaje);
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
        ASSERT_TRUE(s.ReaccionaEstimulo(false));
        EXPECT_EQ(s.accion, c.accion);
        // Free to move: the source's own place, not the noise's.
        EXPECT_EQ(s.puntoInteres.x, 150.0f);
        if (c.accion == 7) {
            EXPECT_EQ(s.lugarVigilado.GetBicho(), &personaje);
            EXPECT_EQ(s.lugarVigilado.posicion.y, 50.0f);
        }
    }
}

TEST_F(CuerpoYLugar, ElLugarVigiladoVuelveEnteroEnElBloque) {
    Objetivo lugar;
    lugar.SetBichoPos(&personaje, PosMundo{150, 100, 0, suelo});
    s.IniciaVigilarLugar(lugar);
    s.ticksVigilarLugar = 123;
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    CAS c;
    {
        auto l = Lector(a);
        ASSERT_EQ(c.Serializa(0, l.get()), 0);
    }
    EXPECT_EQ(c.accion, 7);
    EXPECT_EQ(c.lugarVigilado.GetBicho(), &personaje);
    EXPECT_EQ(c.lugarVigilado.posicion.x, 150.0f);
    EXPECT_EQ(c.ticksVigilarLugar, 123);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(c.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    c.Detach();
}

// ---- The look at a body met in a fight.

namespace {

// Action 5 is the shorter look: phase 24 is the walk, 25 the look and 26 the alert.
bool EnMirar(const ComporAlemanScript& s, int32_t fase) {
    return s.modo == ComporAlemanScript::MSA_ACCION && s.accion == 5 && s.fase == fase;
}

} // namespace

TEST_F(CuerpoYLugar, LaMiradaAlCuerpoSoloSeHaceSiSigueDondeEstaba) {
    struct Caso {
        const char* que;
        int32_t estado;
        float dx;
        bool otroSuelo;
        bool mira;
    };
    // This look is stricter than the finding of a body: there a move under 10 units is ignored,
    // here half a unit is enough to skip the look. The floor must be the same as well, even if the
    // coordinates are.
    const Caso casos[] = {
        {"arrived, the body in place", GM::HECHO, 0, false, true},
        {"arrived, the body moved a little", GM::HECHO, 0.5f, false, false},
        {"arrived, the body on another floor", GM::HECHO, 0, true, false},
        {"the walk failed", GM::FALLIDO, 0, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        s.EntraRutinaPorDefecto();
        Coloca(muerto, 150, 100);
        gm->estadoForzado = GM::EN_CURSO;
        s.IniciaMirarCadaver(Cuerpo());
        ASSERT_TRUE(EnMirar(s, 24));
        EXPECT_EQ(s.cadaver2.GetBicho(), &muerto);
        // The walk stops 10 units short of the body.
        EXPECT_NEAR(gm->GetDestino().x, 140.0f, 0.01f);
        s.ActualizaAccion();
        ASSERT_TRUE(EnMirar(s, 24));
        muerto.pos[0] += c.dx;
        if (c.otroSuelo) muerto.poligono = fuera;
        gm->estadoForzado = c.estado;
        s.ActualizaAccion();
        if (c.mira) {
            ASSERT_TRUE(EnMirar(s, 25));
            // Without the look animation the look is over at the next tick.
            s.ActualizaAccion();
        }
        // The look may be skipped, but the alert is not: arriving, finding the body moved and
        // failing the walk all end up here.
        ASSERT_TRUE(EnMirar(s, 26));
        s.GetVigilador()->estado = Vigilador::ALERTA;
        s.ActualizaAccion();
        EXPECT_TRUE(EnMirar(s, 26)) << "alert until the watcher settles";
        s.GetVigilador()->estado = Vigilador::OBJETIVO_PERDIDO;
        s.ActualizaAccion();
        EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
}

TEST_F(CuerpoYLugar, LaMiradaAlCuerpoSinPermisoParaMoverseSeEncoge) {
    s.flags &= ~0x4u;
    s.IniciaMirarCadaver(Cuerpo());
    EXPECT_EQ(s.accion, 42);
    for (int32_t tipo : {30, 31, 35, 36}) EXPECT_EQ(sen->estimulos[tipo].cuentaAtras, 3000) << tipo;
    EXPECT_TRUE(CuerpoTratado(sen, &muerto)) << "the body he may not go to is left to others";
}

TEST_F(CuerpoYLugar, LaMiradaAlCuerpoYElCaidoVuelvenEnterosEnElBloque) {
    s.IniciaMirarCadaver(Cuerpo());
    RefSegura::Set(&s.bichoCaido, &cerca);
    // The pair is given a countdown of 40, so the reference and its remaining ticks both have
    // something to bring back.
    s.RegistraApuntado(&personaje, 40);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);

    CAS c;
    {
        auto l = Lector(a);
        ASSERT_EQ(c.Serializa(0, l.get()), 0);
    }
    EXPECT_EQ(c.accion, 5);
    EXPECT_EQ(c.fase, 24);
    EXPECT_EQ(c.cadaver2.GetBicho(), &muerto);
    EXPECT_EQ(c.cadaver2.posicion.x, 150.0f);
    EXPECT_EQ(c.cadaver2.posicion.poligono, suelo);
    EXPECT_EQ(GetObjetivo<Bicho>(c.bichoCaido), &cerca);
    EXPECT_EQ(GetObjetivo<Bicho>(c.apuntadoPorBicho), &personaje);
    EXPECT_EQ(c.ticksEspera, 40);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(c.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    c.Detach();
}

// ---- The sight-line pair.

TEST_F(CuerpoYLugar, ElParEnLasLineasDeVistaSeSustituyeYCaduca) {
    ListaLineasVision& lineas = *gestores.lineasVision;
    // Counts the target lines from the soldier to one entity. A count, rather than a yes or no,
    // would also show a pair that was entered twice.
    auto pares = [&](const Bicho* otro) {
        int n = 0;
        for (int32_t i = 0; i < lineas.GetNumEntradas(); i++)
            if (lineas.GetEntrada(i)->GetObservador() == &b && lineas.GetEntrada(i)->GetBicho() == otro &&
                lineas.GetEntrada(i)->tipo == kTipoLineaObjetivo)
                n++;
        return n;
    };
    // With -1 the pair has no countdown and stays until it is replaced or removed.
    s.RegistraApuntado(&personaje, -1);
    EXPECT_EQ(pares(&personaje), 1);
    // A second pair takes the place of the first.
    s.RegistraApuntado(&muerto, 2);
    EXPECT_EQ(pares(&personaje), 0);
    EXPECT_EQ(pares(&muerto), 1);
    EXPECT_EQ(lineas.GetNumEntradas(), 1);
    // The countdown removes it.
    s.Update();
    EXPECT_EQ(pares(&muerto), 1);
    s.Update();
    EXPECT_EQ(pares(&muerto), 0);
    EXPECT_EQ(s.apuntadoPorBicho.objetivo, nullptr);
    // A null character only removes the pair.
    s.RegistraApuntado(&personaje, -1);
    s.RegistraApuntado(nullptr, 5);
    EXPECT_EQ(lineas.GetNumEntradas(), 0);
    // The 5 passed with the null character is ignored, and the countdown goes back to -1.
    EXPECT_EQ(s.ticksEspera, -1);
    // Finding a body pairs the soldier with it until the action is left.
    s.IniciaCadaver(Cuerpo());
    EXPECT_EQ(pares(&muerto), 1);
    s.AbandonaAccion();
    EXPECT_EQ(pares(&muerto), 0);
    // A stimulus set aside pairs its character for 25 ticks while he shrugs.
    s.flags &= ~0x4u;
    sen->pendientes.Clear();
    Estimulo e;
    // He may not move, so this kind of stimulus is answered with the shrug. The pair it makes has
    // its own end after 25 ticks and does not rely on the action being left.
    e.tipo = 32;
    e.objetivo.SetBichoPos(&personaje, PosMundo{150, 50, 0, suelo});
    ASSERT_TRUE(sen->pendientes.Add(e));
    sen->nuevoEstimulo = 1;
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    EXPECT_EQ(s.accion, 42);
    EXPECT_EQ(pares(&personaje), 1);
    EXPECT_EQ(s.ticksEspera, 25);
}

// ---- The fallen character.

namespace {

// Action 41 is the visit to a fallen character. The phases do not run in number order: 141 is the
// walk, 143 the look, made when a shout is asked for, and 142 the alert.
bool EnCaido(const ComporAlemanScript& s, int32_t fase) {
    return s.modo == ComporAlemanScript::MSA_ACCION && s.accion == 41 && s.fase == fase;
}

} // namespace

TEST_F(CuerpoYLugar, ElCaidoSeVisitaYSiLoPideSeGritaLaAlarma) {
    struct Caso {
        const char* que;
        bool grito;
        uint32_t estadoVigilador;
        bool alarma;
    };
    // The shout depends on how the alert ends. NORMAL lets a requested shout go ahead;
    // OBJETIVO_PERDIDO ends the visit in silence although it was asked for.
    const Caso casos[] = {
        {"no shout asked, the watcher settles", false, Vigilador::NORMAL, false},
        {"a shout asked, the watcher settles", true, Vigilador::NORMAL, true},
        {"a shout asked, the watcher lost the spot", true, Vigilador::OBJETIVO_PERDIDO, false},
    };
    DatosEspecificos datos;
    cerca.datosTipo = &datos;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        s.EntraRutinaPorDefecto();
        gestores.zonasAlarma->Start();
        cerca.recibidos.clear();
        // Bit 0x10000 in the first word of the fallen character's data is what asks for the shout.
        datos.palabras[0] = c.grito ? 0x10000 : 0;
        gm->estadoForzado = GM::EN_CURSO;
        s.IniciaBichoCaido(&cerca);
        ASSERT_TRUE(EnCaido(s, 141));
        EXPECT_EQ(GetObjetivo<Bicho>(s.apuntadoPorBicho), &cerca);
        EXPECT_EQ(s.ticksEspera, -1);
        s.ActualizaAccion();
        EXPECT_TRUE(cerca.recibidos.empty());
        gm->estadoForzado = GM::HECHO;
        s.ActualizaAccion();
        ASSERT_EQ(cerca.recibidos.size(), 1u);
        // Event 183 tells the fallen character that the soldier has reached him. It is sent on
        // arrival and not while he is still running.
        EXPECT_EQ(cerca.recibidos[0], std::make_pair(183, 0));
        if (c.grito) {
            ASSERT_TRUE(EnCaido(s, 143));
            s.ActualizaAccion(); // no look animation: the look is over
        }
        ASSERT_TRUE(EnCaido(s, 142));
        EXPECT_EQ(s.ticksIndicador, 15);
        s.ActualizaAccion();
        ASSERT_TRUE(EnCaido(s, 142)) << "alert until the watcher settles";
        const size_t antes = Zonas();
        s.GetVigilador()->estado = c.estadoVigilador;
        s.ActualizaAccion();
        // Without a shout animation the alarm goes up as the shout begins, and the action ends.
        if (c.alarma && s.modo == CAS::MSA_ACCION) s.ActualizaAccion();
        EXPECT_EQ(Zonas(), antes + (c.alarma ? 1u : 0u));
        EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        EXPECT_EQ(s.indicadorVisible, 0);
        EXPECT_EQ(s.apuntadoPorBicho.objetivo, nullptr);
    }
    // The data is local to this test and the entity outlives it, so the pointer is taken back.
    cerca.datosTipo = nullptr;
}

TEST_F(CuerpoYLugar, ElCaidoInalcanzableOSinPermisoApartaElTipo) {
    gm->estadoForzado = GM::EN_CURSO;
    s.IniciaBichoCaido(&cerca);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    // A visit that fails on the way sets the kind aside for 1000 ticks, against 3000 when he may
    // not move at all. He never arrived, so the fallen character gets no message.
    EXPECT_EQ(sen->estimulos[37].cuentaAtras, 1000);
    EXPECT_TRUE(cerca.recibidos.empty());
    s.flags &= ~0x4u;
    s.IniciaBichoCaido(&cerca);
    EXPECT_EQ(s.accion, 42);
    EXPECT_EQ(sen->estimulos[37].cuentaAtras, 3000);
}

TEST_F(CuerpoYLugar, ElEstimuloDeCaidoArrancaLaVisitaSalvoEnAlerta) {
    struct Caso {
        const char* que;
        int32_t disparo;
        uint8_t forzar, latch;
        bool yaEnCaido;
        bool arranca;
    };
    const Caso casos[] = {
        {"free", Disparador::DISP_NINGUNO, 0, 0, false, true},
        {"busy with the weapon", Disparador::DISP_DISPARANDO, 0, 0, false, false},
        {"forced alert", Disparador::DISP_NINGUNO, 1, 0, false, false},
        {"alert latched", Disparador::DISP_NINGUNO, 0, 1, false, false},
        {"already over a fallen one", Disparador::DISP_NINGUNO, 0, 0, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        s.EntraRutinaPorDefecto();
        gm->estadoForzado = GM::EN_CURSO;
        // He is already over a different fallen character, which shows that a new one does not
        // take him away from the first.
        if (c.yaEnCaido) s.IniciaBichoCaido(&lejos);
        // Set after the visit above has begun, so that they affect the reading of the stimulus and
        // not that start.
        s.forzarAlerta = c.forzar, s.latchAlerta = c.latch;
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = 37;
        e.objetivo.SetBichoPos(&cerca, PosMundo{180, 100, 0, suelo});
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
        s.GetDisparador()->estado = c.disparo;
        EXPECT_EQ(s.ReaccionaEstimulo(false), c.arranca);
        s.GetDisparador()->estado = Disparador::DISP_NINGUNO;
        s.forzarAlerta = s.latchAlerta = 0;
        if (c.arranca) {
            EXPECT_TRUE(EnCaido(s, 141));
            EXPECT_EQ(GetObjetivo<Bicho>(s.bichoCaido), &cerca);
            EXPECT_EQ(s.puntoInteres.x, 180.0f);
        }
    }
}

// An enemy at a window seen by a soldier without grenades: the nearest grenadier in action of the
// window's sector is asked to throw at the window point; one with grenades asks nobody.
TEST_F(CuerpoYLugar, ElEnemigoEnVentanaLlamaAlGranaderoDelSector) {
    PuntoManejo ventana;
    ventana.dueno = &personaje;
    // Distances are measured from this point and not from the enemy who owns the window. From here
    // cerca is 10 units away, otroSoldado 30 and tirador about 149; from the enemy at (150, 50)
    // otroSoldado would be nearer than cerca.
    const PosMundo punto{60, 100, 0, suelo};
    Objetivo o;
    o.SetPuntoManejoPos(&ventana, punto);
    struct Caso {
        const char* que;
        int32_t granadas;
        uint32_t estadoCerca;    // nearest, with grenades unless out of action
        PoligonoSuelo** polOtro; // the soldier with grenades nearer than the shooter
        CuerpoOyente* esperado;
    };
    // Bit 0x1000000 marks a soldier who has grenades, and 0x1000021 is the same soldier out of
    // action. Each case rules out one more of the nearer ones until the far shooter is left; in
    // the last the soldier has grenades himself and asks nobody.
    const Caso casos[] = {
        {"the nearest of the sector", 0, 0x1000000, &suelo, &cerca},
        {"out of action is skipped", 0, 0x1000021, &suelo, &otroSoldado},
        {"another sector is skipped", 0, 0x1000021, &fuera, &tirador},
        {"with grenades, nobody", 2, 0x1000000, &suelo, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(cerca, 70, 100);
        Coloca(otroSoldado, 90, 100);
        Coloca(tirador, 200, 150);
        cerca.flagsEstado = c.estadoCerca;
        otroSoldado.flagsEstado = tirador.flagsEstado = 0x1000000;
        otroSoldado.poligono = *c.polOtro;
        b.flagsEstado = c.granadas ? 0x1000000 : 0;
        s.numGranadas = c.granadas;
        // Messages pile up from case to case, and the check below counts them from zero.
        for (CuerpoOyente* x : {&cerca, &otroSoldado, &tirador}) x->recibidos.clear();
        s.EntraRutinaPorDefecto();
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = 6;
        e.objetivo = o;
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = 1;
        // The result is not looked at: the test is about who gets the call, not about what this
        // soldier does next.
        s.ReaccionaEstimulo(false);
        for (CuerpoOyente* x : {&cerca, &otroSoldado, &tirador}) {
            const bool llamado = x == c.esperado;
            // All three are checked, so a call sent to a second soldier fails the test as well as
            // one sent to the wrong man.
            ASSERT_EQ(x->recibidos.size(), llamado ? 1u : 0u);
            if (llamado) {
                EXPECT_EQ(x->recibidos[0].first, 208);
            }
        }
    }
}
