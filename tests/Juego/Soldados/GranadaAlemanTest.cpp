// The enemy soldier's grenades in the open: the reach of a throw, the throw at a target with its
// pause and the throw again, the range of an enemy met on the way, the throw from the ground, the
// single throw at a point, and the stimuli that start them.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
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

struct GestorGranada : GestorMovimiento {
    int32_t GetEstado() const override { return estadoForzado; }
    int GoToPos(const PosMundo& p, float, uint8_t, int32_t, uint8_t, int32_t, int32_t) override {
        ordenes.push_back(p);
        return 0;
    }
    int32_t estadoForzado = GM::EN_CURSO;
    std::vector<PosMundo> ordenes;
};

// Keeps the animations it is asked for.
struct ReproductorGranada : ReproductorAnim {
    int32_t Start(int32_t a) override {
        iniciadas.push_back(a);
        animacion = a;
        return estado = REPRODUCIENDO;
    }
    std::vector<int32_t> iniciadas;
};

class GranadaSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 ) ( DISTANCIA_LANZAMIENTO_GRUPO FLOAT 100.0 )"));
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        g_Mundo = &mundo;
        mundo.tablaSectores = tabla.get();
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->granadas = std::make_unique<ListaGranadas>();
        mundo.gestoresMapa->granadas->Init();
        RegistraBichos(mundo, {&b, &enemigo});
        Coloca(b, 10, 20);
        Coloca(enemigo, 60, 20);
        ASSERT_EQ(s.LoadDescripcion(Nodo("[ ( NUM_GRANADAS INT 2 ) ]")), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = new GestorGranada);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        s.reproductorAnim.reset(anim = new ReproductorGranada);
        anim->SetBicho(&b);
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        s.numGranadas = 2;
        b.flagsEstado |= 0x1000000u;
        sen = s.GetSentidos();
    }
    void TearDown() override {
        s.Detach();
        VaciaBichos(mundo);
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
        PruebaNodosMsb::TearDown();
    }
    void Coloca(Bicho& x, float px, float py) {
        x.pos[0] = px, x.pos[1] = py, x.pos[2] = 0;
        x.poligono = suelo;
    }
    Objetivo Enemigo() {
        Objetivo o;
        o.SetBichoPos(&enemigo, PosMundo{enemigo.pos[0], enemigo.pos[1], enemigo.pos[2], suelo});
        return o;
    }
    void Pon(int32_t tipo, const Objetivo& o) {
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = tipo;
        e.objetivo = o;
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
    }
    void Nada() {
        sen->pendientes.Clear();
        sen->nuevoEstimulo = sen->releer = sen->nuevoEstimuloTick = 0;
    }
    const std::vector<RegistroGranada>& Cola() const { return mundo.gestoresMapa->granadas->GetGranadas(); }
    bool EnAccion(int32_t a) const { return s.modo == CAS::MSA_ACCION && s.accion == a; }

    ParametrosPrueba parametros;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Mundo mundo;
    Bicho b{"SOLDADO3"};
    Bicho enemigo{"ENEMIGO1"};
    CAS s;
    GestorGranada* gm = nullptr;
    ReproductorGranada* anim = nullptr;
    Sentidos* sen = nullptr;
};

} // namespace

TEST_F(GranadaSoldado, SoloLanzaAUnPuntoDeSuEscenarioAMenosDeNovecientas) {
    struct Caso {
        float x;
        bool suelo;
        bool puede;
    };
    for (const Caso& c :
         {Caso{10.0f + 899.0f, true, true}, Caso{10.0f + 900.0f, true, false}, Caso{100.0f, false, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(s.PuedeLanzarGranadaA(PosMundo{c.x, 20.0f, 0.0f, c.suelo ? suelo : nullptr}), c.puede);
    }
    // The start with a point throws at once when it can, else walks there first.
    s.IniciaGranadaEnPos(PosMundo{300.0f, 20.0f, 0.0f, suelo});
    EXPECT_TRUE(EnAccion(10));
    EXPECT_EQ(s.fase, 44);
    s.EntraRutinaPorDefecto();
    s.IniciaGranadaEnPos(PosMundo{1500.0f, 20.0f, 0.0f, suelo});
    EXPECT_EQ(s.fase, 42);
    ASSERT_FALSE(gm->ordenes.empty());
    EXPECT_FLOAT_EQ(gm->ordenes.back().x, 1500.0f);
}

TEST_F(GranadaSoldado, AUnObjetivoLanzaEsperaYVuelveALanzarMientrasLeQuedan) {
    Pon(3, Enemigo());
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    ASSERT_TRUE(EnAccion(10));
    EXPECT_EQ(s.fase, 43);
    ASSERT_EQ(anim->iniciadas.size(), 1u);
    EXPECT_EQ(anim->iniciadas[0], FindIdAnimacion("LANZA_GRANADA"));
    // The throw ends: the explosion is queued 10 ticks ahead where the target stands now.
    enemigo.pos[0] = 70.0f;
    const int32_t frames = s.ticksGranada;
    for (int32_t i = 0; i < frames; i++) {
        Nada();
        s.ActualizaAccion();
    }
    ASSERT_EQ(Cola().size(), 1u);
    EXPECT_FLOAT_EQ(Cola()[0].pos[0], 70.0f);
    EXPECT_EQ(Cola()[0].cuenta, 10);
    EXPECT_EQ(Cola()[0].fuente, &b);
    EXPECT_EQ(s.numGranadas, 1);
    ASSERT_EQ(s.fase, 45);
    EXPECT_EQ(s.ticksGranada, 15);
    // The enemy seen again on the pause's last tick: straight to the next throw, the last one.
    for (int i = 0; i < 14; i++) {
        Nada();
        s.ActualizaAccion();
    }
    EXPECT_EQ(s.fase, 45);
    Pon(3, Enemigo());
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 43);
    while (EnAccion(10) && s.fase == 43) {
        Nada();
        s.ActualizaAccion();
    }
    EXPECT_EQ(Cola().size(), 2u);
    EXPECT_EQ(s.numGranadas, 0);
    EXPECT_FALSE(EnAccion(10));
    EXPECT_EQ(b.flagsEstado & 0x1000000u, 0u) << "the grenade bit goes with the last grenade";
    // Without grenades the stimulus starts no throw.
    Pon(3, Enemigo());
    EXPECT_FALSE(s.ReaccionaEstimulo(false));
}

TEST_F(GranadaSoldado, EnCaminoSoloLanzaAUnEnemigoDentroDelAlcance) {
    // Exactly at the range: not thrown at; just inside: thrown at.
    for (float d : {100.0f, 99.0f}) {
        SCOPED_TRACE(d);
        s.EntraRutinaPorDefecto();
        s.IniciaGranadaPos(PosMundo{1500.0f, 20.0f, 0.0f, suelo});
        ASSERT_EQ(s.fase, 42);
        Coloca(enemigo, 10.0f + d, 20.0f);
        Pon(3, Enemigo());
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, d < 100.0f ? 43 : 42);
    }
    // Arrived without anybody to throw at: the alert, then the end, nothing thrown.
    s.EntraRutinaPorDefecto();
    s.IniciaGranadaPos(PosMundo{1500.0f, 20.0f, 0.0f, suelo});
    gm->estadoForzado = GM::HECHO;
    Nada();
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 46);
    int ticks = 0;
    while (EnAccion(10) && ticks < 200) {
        Nada();
        s.ActualizaAccion();
        ticks++;
    }
    EXPECT_EQ(ticks, 100);
    EXPECT_TRUE(Cola().empty());
    EXPECT_EQ(s.numGranadas, 2);
}

TEST_F(GranadaSoldado, UnSoloLanzamientoAUnPuntoYDesdeElSueloSiEstaTumbado) {
    b.tipoMotor = 11;
    s.numGranadas = 1;
    s.IniciaGranadaPosDirecta(PosMundo{300.0f, 40.0f, 0.0f, suelo});
    ASSERT_EQ(anim->iniciadas.size(), 1u);
    EXPECT_EQ(anim->iniciadas[0], FindIdAnimacion("LANZA_GRANADA_EN_TIERRA"));
    while (EnAccion(10)) {
        Nada();
        s.ActualizaAccion();
    }
    ASSERT_EQ(Cola().size(), 1u);
    EXPECT_FLOAT_EQ(Cola()[0].pos[1], 40.0f);
    EXPECT_EQ(s.numGranadas, 0);
    EXPECT_EQ(b.flagsEstado & 0x1000000u, 0u);

    // A point without a floor: nothing thrown, nothing spent, the action ends.
    s.numGranadas = 1;
    s.IniciaGranadaPosDirecta(PosMundo{300.0f, 40.0f, 0.0f, nullptr});
    Nada();
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(10));
    EXPECT_EQ(Cola().size(), 1u);
    EXPECT_EQ(s.numGranadas, 1);
}

TEST_F(GranadaSoldado, DesdeUnPuntoDeLanzamientoUnLanzamientoUnaPausaYFin) {
    const DatosDosPosiciones puntos{PosMundo{100.0f, 20.0f, 0.0f, suelo}, PosMundo{250.0f, 30.0f, 0.0f, suelo}};
    auto PonPuntos = [&] {
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = 15;
        e.datosA = puntos;
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
    };
    PonPuntos();
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    ASSERT_TRUE(EnAccion(11));
    EXPECT_EQ(s.fase, 47);
    ASSERT_FALSE(gm->ordenes.empty());
    EXPECT_FLOAT_EQ(gm->ordenes.back().x, 100.0f);
    // Any stimulus on the way ends it.
    PonPuntos();
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(11));

    // Arrived: one throw at the target point, a 15-tick pause although a grenade is left, the end.
    Nada();
    s.IniciaLanzarGranada(puntos);
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 48);
    int ticks = 0;
    while (EnAccion(11) && s.fase == 48 && ticks < 100) {
        s.ActualizaAccion();
        ticks++;
    }
    ASSERT_EQ(Cola().size(), 1u);
    EXPECT_FLOAT_EQ(Cola()[0].pos[0], 250.0f);
    EXPECT_EQ(Cola()[0].cuenta, 10);
    EXPECT_EQ(s.numGranadas, 1);
    ASSERT_EQ(s.fase, 49);
    ticks = 0;
    while (EnAccion(11) && ticks < 100) {
        s.ActualizaAccion();
        ticks++;
    }
    EXPECT_EQ(ticks, 15);

    // A target point without a floor: no explosion queued, no grenade spent, the action ends.
    s.IniciaLanzarGranada(DatosDosPosiciones{puntos.a, PosMundo{250.0f, 30.0f, 0.0f, nullptr}});
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 48);
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(11));
    EXPECT_EQ(Cola().size(), 1u);
    EXPECT_EQ(s.numGranadas, 1);
}
