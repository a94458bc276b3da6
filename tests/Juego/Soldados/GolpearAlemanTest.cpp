// The enemy soldier's fight with fists and feet: the stare, the chase, the blows on the event frame,
// the kick at a crouching enemy, the walk to where he was expected and the alert, the alarm when the
// chase cannot start.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

constexpr int32_t kFrameGolpe = 3;

// A movement manager whose status and order result the test sets.
struct GestorGolpe : GestorMovimiento {
    int32_t GetEstado() const override { return estadoForzado; }
    int GoToPos(const PosMundo& p, float, uint8_t, int32_t, uint8_t, int32_t, int32_t) override {
        ordenes.push_back(p);
        return resultado;
    }
    int32_t estadoForzado = GM::EN_CURSO;
    int resultado = 0;
    std::vector<PosMundo> ordenes;
};

// Plays every animation it is asked for; the event point of GOLPEAR lies on a fixed frame, the
// other animations' one frame later, so a blow timed by the one playing would show.
struct ReproductorGolpe : ReproductorAnim {
    int32_t Start(int32_t a) override {
        iniciadas.push_back(a);
        animacion = a;
        return estado = REPRODUCIENDO;
    }
    int32_t GetFrameEvento(int32_t a, const char*) const override {
        return a == FindIdAnimacion("GOLPEAR") ? kFrameGolpe : kFrameGolpe + 1;
    }
    std::vector<int32_t> iniciadas;
};

// Keeps the impacts it is sent.
struct Receptor : Compor {
    void Mensaje(int32_t evento, intptr_t parametro) override {
        if (evento != 5) return;
        const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
        DatosOrden d;
        m->plantilla->Get(d);
        golpes.push_back(d);
        tiradores.push_back(m->tirador);
    }
    std::vector<DatosOrden> golpes;
    std::vector<Bicho*> tiradores;
};

class GolpearSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 ) ( TIEMPO_APUNTANDO_FIJO INT 5 ) "
                                       "( TICKSENTREGOLPESJAIMITO INT 6 ) ( DISTANCIAGOLPEJAIMITO FLOAT 20.0 )"));
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 200 0\nV 200 200\nV 0 200\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        PoligonoSuelo* suelo = tabla->GetSector(0)->GetPoligono(0);
        g_Mundo = &mundo;
        mundo.tablaSectores = tabla.get();
        mundo.tickJuego = 100;
        RegistraBichos(mundo, {&b, &enemigo});
        b.pos[0] = 10.0f, b.pos[1] = 20.0f;
        b.poligono = suelo;
        enemigo.pos[0] = 20.0f, enemigo.pos[1] = 20.0f;
        enemigo.poligono = suelo;
        enemigo.compor = &receptor;
        ASSERT_EQ(s.LoadDescripcion(Nodo("[ ]")), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = new GestorGolpe);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        s.reproductorAnim.reset(anim = new ReproductorGolpe);
        anim->SetBicho(&b);
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        sen = s.GetSentidos();
    }
    void TearDown() override {
        enemigo.compor = nullptr;
        s.Detach();
        VaciaBichos(mundo);
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
        PruebaNodosMsb::TearDown();
    }
    Objetivo Enemigo() {
        Objetivo o;
        o.SetBichoPos(&enemigo, PosMundo{enemigo.pos[0], enemigo.pos[1], enemigo.pos[2], enemigo.poligono});
        return o;
    }
    // The enemy seen where he stands (kind 4), or nothing at all this tick.
    void Ve() {
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = 4;
        e.objetivo = Enemigo();
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
    }
    void NoVe() {
        sen->pendientes.Clear();
        sen->nuevoEstimulo = sen->releer = sen->nuevoEstimuloTick = 0;
    }
    void Tick(bool ve) {
        mundo.tickJuego++;
        if (ve)
            Ve();
        else
            NoVe();
        s.ActualizaAccion();
    }
    bool EnAccion(int32_t a) const { return s.modo == CAS::MSA_ACCION && s.accion == a; }

    ParametrosPrueba parametros;
    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Bicho b{"SOLDADO3"};
    Bicho enemigo{"ENEMIGO1"};
    Receptor receptor;
    CAS s;
    GestorGolpe* gm = nullptr;
    ReproductorGolpe* anim = nullptr;
    Sentidos* sen = nullptr;
};

} // namespace

TEST_F(GolpearSoldado, SinArmaPropiaLaReaccionAlEnemigoEsAGolpes) {
    ASSERT_TRUE(s.IniciaReaccionEnemigo(Enemigo()));
    EXPECT_TRUE(EnAccion(37));
    EXPECT_EQ(s.fase, 127) << "not alerted: he stares first";
    EXPECT_EQ(s.ticksGolpear, 5);
    EXPECT_EQ(s.objetivoGolpeado.GetBicho(), &enemigo);

    // An alerted soldier skips the stare and runs at once.
    s.EntraRutinaPorDefecto();
    s.AlertaSoldado();
    gm->ordenes.clear();
    s.IniciaGolpear(Enemigo());
    EXPECT_EQ(s.fase, 128);
    ASSERT_EQ(gm->ordenes.size(), 1u);
    EXPECT_FLOAT_EQ(gm->ordenes[0].x, 20.0f);
}

TEST_F(GolpearSoldado, LaMiradaFijaTerminaAunqueElTiempoSeaImpar) {
    // Two per tick: four ticks take two; five take three (the first decrement of the third reaches 0).
    for (int32_t tiempo : {4, 5}) {
        SCOPED_TRACE(tiempo);
        s.EntraRutinaPorDefecto();
        s.alertado = 0;
        s.tiempoApuntandoFijo = tiempo;
        s.IniciaGolpear(Enemigo());
        ASSERT_EQ(s.fase, 127);
        int ticks = 0;
        while (s.fase == 127 && ticks < 20) {
            Tick(true);
            ticks++;
        }
        EXPECT_EQ(ticks, (tiempo + 1) / 2);
        EXPECT_EQ(s.fase, 128);
        EXPECT_EQ(s.alertado, 1);
        EXPECT_EQ(s.indicadorVisible, 0) << "the stare's indicator goes with it";
    }
}

TEST_F(GolpearSoldado, ElEnemigoPerdidoLlevaAlSitioPrevistoYLuegoALaAlerta) {
    s.IniciaGolpear(Enemigo());
    ASSERT_EQ(s.fase, 127);
    Tick(false);
    EXPECT_EQ(s.fase, 130);
    EXPECT_EQ(s.alertado, 1) << "losing him while staring alerts the soldier";
    // Arrived: the 85-tick alert, then the end.
    gm->estadoForzado = GM::HECHO;
    Tick(false);
    ASSERT_EQ(s.fase, 131);
    EXPECT_EQ(s.ticksGolpear, 85);
    int ticks = 0;
    while (EnAccion(37) && ticks < 200) {
        Tick(false);
        ticks++;
    }
    EXPECT_EQ(ticks, 85);
    EXPECT_EQ(s.indicadorVisible, 0);
    EXPECT_EQ(s.bitsGolpear, 0u);
    EXPECT_EQ(s.objetivoGolpeado.GetBicho(), nullptr);
}

TEST_F(GolpearSoldado, ElGolpeCaeSoloEnElFrameDelEventoYHaceRuido) {
    s.AlertaSoldado();
    s.IniciaGolpear(Enemigo());
    ASSERT_EQ(s.fase, 128);
    Tick(true);
    ASSERT_EQ(s.fase, 129) << "close: the blows";
    ASSERT_EQ(anim->iniciadas.size(), 1u);
    const int32_t a = anim->iniciadas[0];
    EXPECT_TRUE(a == FindIdAnimacion("GOLPEAR") || a == FindIdAnimacion("GOLPEAR_2"));
    EXPECT_EQ(s.ticksGolpe, 6);
    // Six ticks a blow; the countdown meets the event frame once per blow.
    std::vector<int32_t> alGolpear;
    for (int i = 0; i < 12; i++) {
        const size_t antes = receptor.golpes.size();
        Tick(true);
        if (receptor.golpes.size() > antes) alGolpear.push_back(i);
    }
    EXPECT_EQ(alGolpear, (std::vector<int32_t>{2, 8}));
    ASSERT_FALSE(receptor.golpes.empty());
    EXPECT_EQ(receptor.golpes[0].tipo, GetFilaPlantillaOrden(21).tipo);
    EXPECT_EQ(receptor.tiradores[0], &b);
    EXPECT_EQ(anim->iniciadas.size(), 3u) << "a new animation for every blow";

    // Out of reach (but still close): the animation plays, nothing lands.
    receptor.golpes.clear();
    enemigo.pos[0] = 10.0f + 25.0f;
    for (int i = 0; i < 6; i++) Tick(true);
    EXPECT_TRUE(receptor.golpes.empty());
}

TEST_F(GolpearSoldado, AUnEnemigoAgachadoSiempreLeDaPatadas) {
    enemigo.tipoMotor = 11;
    s.AlertaSoldado();
    s.IniciaGolpear(Enemigo());
    Tick(true);
    ASSERT_EQ(s.fase, 129);
    // The kicks land where GOLPEAR's event lies, not the kick's own.
    std::vector<int32_t> alGolpear;
    for (int i = 0; i < 19; i++) {
        const size_t antes = receptor.golpes.size();
        Tick(true);
        if (receptor.golpes.size() > antes) alGolpear.push_back(i);
    }
    EXPECT_EQ(alGolpear, (std::vector<int32_t>{2, 8, 14}));
    ASSERT_GE(anim->iniciadas.size(), 3u);
    for (int32_t a : anim->iniciadas) EXPECT_EQ(a, FindIdAnimacion("GOLPEAR_PATADA"));
}

TEST_F(GolpearSoldado, LejosVuelveALaPersecucionYPerdidoAlSitioPrevisto) {
    s.AlertaSoldado();
    s.IniciaGolpear(Enemigo());
    Tick(true);
    ASSERT_EQ(s.fase, 129);
    // Far at the end of the blow: the chase again.
    enemigo.pos[0] = 10.0f + 30.0f;
    for (int i = 0; i < 6; i++) Tick(true);
    EXPECT_EQ(s.fase, 128);
    // Back close: while he is seen away from where his last move predicts him (the jump back, then
    // its echo in the prediction) the chase is renewed; once he stands still, the blows.
    enemigo.pos[0] = 20.0f;
    gm->ordenes.clear();
    Tick(true);
    Tick(true);
    EXPECT_EQ(s.fase, 128);
    EXPECT_EQ(gm->ordenes.size(), 2u);
    Tick(true);
    ASSERT_EQ(s.fase, 129);
    // Lost in the middle of a blow.
    Tick(false);
    EXPECT_EQ(s.fase, 130);
}

TEST_F(GolpearSoldado, UnaPersecucionQueNoArrancaDaLaAlarma) {
    gm->resultado = 1;
    s.AlertaSoldado();
    s.IniciaGolpear(Enemigo());
    ASSERT_EQ(s.fase, 132);
    EXPECT_EQ(s.ticksGolpear, 100);
    // He waits out the hundred ticks while he sees the enemy, then goes for him.
    for (int i = 0; i < 99; i++) Tick(true);
    EXPECT_EQ(s.fase, 132);
    gm->resultado = 0;
    Tick(true);
    EXPECT_EQ(s.fase, 129);
}
