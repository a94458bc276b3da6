// The enemy soldier's grenades in the open: the reach of a throw, the throw at a target with its
// pause and the throw again, the range of an enemy met on the way, the throw from the ground, the
// single throw at a point, and the stimuli that start them. The grenade through a window: the range,
// the throw into the building, the watch and the walk to the next window, the closed window at the
// point, and the stimuli that start it. The danger area each throw leaves with the world, and the
// grenade or the grenadier's call a body leads to; a soldier felled indoors leads the nearest
// grenadier to a window.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sentidos/Estimulo.h"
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

#include <algorithm>
#include <memory>
#include <string>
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
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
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
    void PonEnPos(int32_t tipo, const PosMundo& p) {
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = tipo;
        e.pos = p;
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

TEST_F(GranadaSoldado, AbatidoConLaGranadaEnLaManoSeLeCaeYExplotaDondeCae) {
    const struct {
        int32_t accion, fase, vida;
        bool cae;
    } casos[] = {{10, 43, 0, true}, {10, 43, 1000, false}, {10, 42, 0, false}, {1, 43, 0, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.accion << "/" << c.fase << " life " << c.vida);
        mundo.gestoresMapa->granadas->Libera();
        s.flags &= ~CAS::FL_IMPACTO;
        s.ticksSinImpacto = 0;
        s.modo = CAS::MSA_ACCION;
        s.accion = c.accion;
        s.fase = c.fase;
        b.vida = b.vidaMaxima = c.vida;
        b.flagsMarcha &= ~0x4u;
        s.GetSentidos()->opciones &= ~0x1;
        MensajeImpacto m;
        m.tirador = &enemigo;
        s.Mensaje(5, reinterpret_cast<intptr_t>(&m));
        ASSERT_NE(s.flags & CAS::FL_IMPACTO, 0u);
        // Any hit alerts him and his senses.
        EXPECT_NE(b.flagsMarcha & 0x4u, 0u);
        EXPECT_NE(s.GetSentidos()->opciones & 0x1, 0);
        ASSERT_EQ(Cola().size(), c.cae ? 1u : 0u);
        if (!c.cae) continue;
        EXPECT_EQ(Cola()[0].cuenta, 10);
        EXPECT_EQ(Cola()[0].valor, 100.0f);
        EXPECT_EQ(Cola()[0].fuente, &b);
        EXPECT_EQ(Cola()[0].pos[0], 10.0f);
        EXPECT_EQ(Cola()[0].poligono, suelo);
    }
}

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

// A low block between him and the point stops the straight line but not the lob over it; a wall
// taller than the lob's top stops both. The reach still ends at 900.
TEST_F(GranadaSoldado, PorEncimaDeUnBloqueBajoSoloSiElArcoPasa) {
    struct Caso {
        const char* que;
        int alto; // the block's height
        float x;
        bool puede;
    };
    const Caso casos[] = {
        {"lob over a low block", 50, 10.0f + 899.0f, true},
        {"lob over a low block, out of reach", 50, 10.0f + 900.0f, false},
        {"wall above the lob", 400, 10.0f + 899.0f, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const std::string alto = std::to_string(c.alto);
        auto muro = CargaFuenteSector("ZONA A\nV 0 0\nV 400 0\nV 500 0\nV 2000 0\nV 0 100\nV 400 100\nV 500 100\n"
                                      "V 2000 100\nPOLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                      "POLIGONO 1 2 6 5 ALTURA " +
                                      alto +
                                      " FLAGS TRANSITABLE\n"
                                      "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(muro);
        Sector* sector = muro->GetSector(0);
        // A unit over the floor, so the straight line meets the block's face, not its foot.
        b.poligono = sector->GetPoligono(0);
        b.pos[2] = 1.0f;
        const float ojos[3] = {10.0f, 20.0f, 1.0f}, punto[3] = {c.x, 20.0f, 1.0f};
        EXPECT_FALSE(sector->TestTrayectoria(ojos, punto)); // never the straight line
        EXPECT_EQ(s.PuedeLanzarGranadaA(PosMundo{c.x, 20.0f, 1.0f, sector->GetPoligono(2)}), c.puede);
        b.poligono = suelo;
        b.pos[2] = 0.0f;
    }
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

// The grenade requests as a comrade or a script sends them (208 toward a window's point, 209 at a
// point, 210 from a throwing point at a target point) reach his senses, which hand them on with
// their points as the stimulus's own: each starts its throw toward those points.
TEST_F(GranadaSoldado, LasPeticionesDeGranadaArrancanSuLanzamiento) {
    const PosMundo punto{300.0f, 20.0f, 0.0f, suelo};
    const DatosDosPosiciones dos{PosMundo{100.0f, 20.0f, 0.0f, suelo}, punto};
    const struct {
        int32_t mensaje, accion, fase;
        float x; // where he walks, or where he throws at once
    } casos[] = {{208, 9, 37, 300.0f}, {209, 10, 44, 300.0f}, {210, 11, 47, 100.0f}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        s.EntraRutinaPorDefecto();
        Nada();
        gm->ordenes.clear();
        s.Mensaje(c.mensaje, c.mensaje == 210 ? intptr_t(&dos) : intptr_t(&punto));
        sen->Update();
        ASSERT_TRUE(s.ReaccionaEstimulo(false));
        ASSERT_TRUE(EnAccion(c.accion));
        EXPECT_EQ(s.fase, c.fase);
        if (c.mensaje == 209) {
            EXPECT_FLOAT_EQ(s.posGranada.x, c.x);
            EXPECT_EQ(s.posGranada.poligono, suelo);
        } else {
            ASSERT_FALSE(gm->ordenes.empty());
            EXPECT_FLOAT_EQ(gm->ordenes.back().x, c.x);
        }
    }
    // A point off the floor starts nothing.
    s.EntraRutinaPorDefecto();
    Nada();
    const PosMundo fuera{300.0f, 20.0f, 0.0f, nullptr};
    s.Mensaje(209, intptr_t(&fuera));
    sen->Update();
    EXPECT_FALSE(s.ReaccionaEstimulo(false));
    EXPECT_FALSE(EnAccion(10));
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

namespace {

// Keeps the messages it is sent.
struct ComporOido : Compor {
    void Mensaje(int32_t evento, intptr_t) override { eventos.push_back(evento); }
    std::vector<int32_t> eventos;
};

// Two windows, each seen from outside (where the soldier walks) and from inside the building.
class GranadaVentanaSoldado : public GranadaSoldado {
protected:
    void SetUp() override {
        GranadaSoldado::SetUp();
        Ventana(fuera, dFuera, oFuera, 300, dentro);
        Ventana(dentro, dDentro, oDentro, 310, fuera);
        Ventana(otraFuera, dOtraFuera, oOtraFuera, 600, otraDentro);
        Ventana(otraDentro, dOtraDentro, oOtraDentro, 610, otraFuera);
        RegistraBichos(mundo, {&fuera, &dentro, &otraFuera, &otraDentro, &companero});
        Coloca(companero, 500, 500);
        s.distLanzamientoVentana = 300.0f;
        punto.dueno = &enemigo;
        // The soldier's side is not the enemy's.
        enemigo.bando = companero.bando = BANDO_ALIADO;
        enemigo.ventana = &dentro;
    }
    void TearDown() override {
        for (Bicho* v : {&fuera, &dentro, &otraFuera, &otraDentro}) v->compor = nullptr, v->datosTipo = nullptr;
        enemigo.ventana = nullptr;
        GranadaSoldado::TearDown();
    }
    void Ventana(Bicho& v, DatosVentana& d, ComporOido& o, float x, Bicho& gemela) {
        v.tipo = TPB_VENTANA;
        v.datosTipo = &d, v.compor = &o;
        d.gemela = &gemela;
        Coloca(v, x, 20);
    }
    // The enemy at the inner window, as the senses report him.
    Objetivo EnVentana() {
        Objetivo o;
        o.SetPuntoManejoPos(&punto, PosMundo{enemigo.pos[0], enemigo.pos[1], 0.0f, suelo});
        return o;
    }
    void Ticks(int n) {
        for (int i = 0; i < n; i++) {
            Nada();
            s.ActualizaAccion();
        }
    }

    Bicho fuera{"VENTANA1"}, dentro{"VENTANA2"}, otraFuera{"VENTANA3"}, otraDentro{"VENTANA4"};
    Bicho companero{"ENEMIGO2"};
    DatosVentana dFuera, dDentro, dOtraFuera, dOtraDentro;
    ComporOido oFuera, oDentro, oOtraFuera, oOtraDentro;
    PuntoManejo punto;
};

} // namespace

TEST_F(GranadaVentanaSoldado, LanzaPorLaVentanaVigilaYSigueHastaLaUltimaGranada) {
    // On the way, a window just out of range is not thrown through; one within range is.
    for (float x : {310.0f, 309.0f}) {
        SCOPED_TRACE(x);
        fuera.pos[0] = x;
        s.EntraRutinaPorDefecto();
        s.IniciaGranadaVentanaPos(PosMundo{1500.0f, 20.0f, 0.0f, suelo});
        ASSERT_TRUE(EnAccion(9));
        ASSERT_EQ(s.fase, 37);
        Pon(6, EnVentana());
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, x < 310.0f ? 38 : 37);
    }
    ASSERT_EQ(s.objetivoGranadaVentana.GetBicho(), &fuera);
    ASSERT_FALSE(anim->iniciadas.empty());
    EXPECT_EQ(anim->iniciadas.back(), FindIdAnimacion("LANZA_GRANADA"));
    // The throw ends: the explosion goes inside, at the window's other side, and the windows there
    // give up their in-use state.
    int ticks = 0;
    while (s.fase == 38 && ticks++ < 200) Ticks(1);
    ASSERT_EQ(Cola().size(), 1u);
    EXPECT_FLOAT_EQ(Cola()[0].pos[0], 310.0f);
    EXPECT_FLOAT_EQ(Cola()[0].valor, 200.0f);
    EXPECT_EQ(Cola()[0].cuenta, 10);
    EXPECT_EQ(s.numGranadas, 1);
    EXPECT_EQ(oDentro.eventos, std::vector<int32_t>{232});
    EXPECT_EQ(oFuera.eventos, (std::vector<int32_t>{232, 232}));
    // The watch: nobody seen again, so after 40 ticks the walk to the nearest window a character
    // stands at, which replaces the target.
    ASSERT_EQ(s.fase, 39);
    otraDentro.flagsControl2 |= 0x10;
    Ticks(39);
    EXPECT_EQ(s.fase, 39);
    Ticks(1);
    EXPECT_EQ(s.fase, 37);
    EXPECT_FLOAT_EQ(gm->ordenes.back().x, 610.0f);
    EXPECT_EQ(s.objetivoGranadaVentana.GetBicho(), nullptr);
    // The last grenade ends the action and takes the grenade bit with it.
    Coloca(b, 400, 20);
    Pon(5, [&] {
        Objetivo o;
        o.SetBicho(&otraFuera);
        return o;
    }());
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 38);
    ticks = 0;
    while (EnAccion(9) && ticks++ < 200) Ticks(1);
    EXPECT_FALSE(EnAccion(9));
    ASSERT_EQ(Cola().size(), 2u);
    EXPECT_FLOAT_EQ(Cola()[1].pos[0], 610.0f);
    EXPECT_EQ(s.numGranadas, 0);
    EXPECT_EQ(b.flagsEstado & 0x1000000u, 0u);
}

TEST_F(GranadaVentanaSoldado, EnLaVigilanciaElEnemigoVistoOtraVezTraeOtroLanzamiento) {
    Objetivo o;
    o.SetBicho(&fuera);
    s.IniciaGranadaVentana(o);
    ASSERT_EQ(s.fase, 38);
    int ticks = 0;
    while (s.fase == 38 && ticks++ < 200) Ticks(1);
    ASSERT_EQ(s.fase, 39);
    Ticks(39);
    Pon(6, EnVentana());
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 38);
    // A target window without another side: the grenade is spent, nothing explodes.
    s.EntraRutinaPorDefecto();
    s.numGranadas = 2;
    const size_t antes = Cola().size();
    dFuera.gemela = nullptr;
    s.IniciaGranadaVentana(o);
    ticks = 0;
    while (s.fase == 38 && ticks++ < 200) Ticks(1);
    EXPECT_EQ(Cola().size(), antes);
    EXPECT_EQ(s.numGranadas, 1);
    // Without a target the throw falls back to the alert and the end.
    s.EntraRutinaPorDefecto();
    s.IniciaGranadaVentana(Objetivo());
    EXPECT_EQ(s.fase, 40);
}

TEST_F(GranadaVentanaSoldado, UnaVentanaCerradaEnElPuntoSeVuelveElObjetivo) {
    struct Caso {
        uint8_t abierta;
        float ventanaX;
        int32_t fase;
        float destino;
    };
    // Closed and at the point: the walk goes on to its other side. Open, or farther than 2 from the
    // point: the walk to the point goes on.
    for (const Caso& c : {Caso{0, 300.0f, 37, 310.0f}, Caso{1, 300.0f, 37, 300.0f}, Caso{0, 302.0f, 37, 300.0f}}) {
        SCOPED_TRACE(testing::Message() << int(c.abierta) << " " << c.ventanaX);
        dFuera.abierta = c.abierta;
        fuera.pos[0] = c.ventanaX;
        s.EntraRutinaPorDefecto();
        s.IniciaGranadaVentanaPos(PosMundo{300.0f, 20.0f, 0.0f, suelo});
        Ticks(1);
        EXPECT_EQ(s.fase, c.fase);
        ASSERT_FALSE(gm->ordenes.empty());
        EXPECT_FLOAT_EQ(gm->ordenes.back().x, c.destino);
    }
    // Arrived without a throw: the alert, then the end after 100 ticks.
    gm->estadoForzado = GM::HECHO;
    Ticks(1);
    ASSERT_EQ(s.fase, 40);
    int ticks = 0;
    while (EnAccion(9) && ticks++ < 200) Ticks(1);
    EXPECT_EQ(ticks, 100);
    EXPECT_EQ(s.numGranadas, 2);
}

TEST_F(GranadaVentanaSoldado, LosEstimulosQueEmpiezanElLanzamientoPorLaVentana) {
    Objetivo ventana;
    ventana.SetBicho(&fuera);
    Objetivo lugar;
    lugar.posPunto = PosMundo{400.0f, 60.0f, 0.0f, suelo};
    struct Caso {
        int32_t tipo;
        bool granadas;
        bool companero;
        int32_t fase; // -1: no grenade through the window
    };
    for (const Caso& c :
         {Caso{5, true, true, 38}, Caso{5, false, true, -1}, Caso{13, true, true, 37}, Caso{13, false, true, -1},
          Caso{6, true, true, 37}, Caso{6, true, false, -1}, Caso{6, false, true, -1}}) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.granadas << " " << c.companero);
        s.EntraRutinaPorDefecto();
        s.numGranadas = c.granadas ? 2 : 0;
        Coloca(companero, c.companero ? enemigo.pos[0] + 50.0f : 500.0f, c.companero ? 20.0f : 500.0f);
        // A window's point comes as the stimulus's own position.
        if (c.tipo == 13)
            PonEnPos(c.tipo, lugar.posPunto);
        else
            Pon(c.tipo, c.tipo == 5 ? ventana : EnVentana());
        s.ReaccionaEstimulo(false);
        if (c.fase < 0) {
            EXPECT_FALSE(EnAccion(9));
            continue;
        }
        ASSERT_TRUE(EnAccion(9));
        EXPECT_EQ(s.fase, c.fase);
        if (c.tipo == 13) {
            EXPECT_FLOAT_EQ(gm->ordenes.back().x, 400.0f);
        }
        // The enemy at a window: the walk to the floor straight ahead of the window's outer side.
        if (c.tipo == 6) {
            EXPECT_FLOAT_EQ(gm->ordenes.back().x, 301.0f);
        }
    }
}

TEST_F(GranadaSoldado, CadaLanzamientoDejaEnElMundoSuZonaDePeligroMientrasDura) {
    const auto& eventos = mundo.GetEventosMundo();
    // A point without a floor registers nothing.
    s.PonEventoMundo(PosMundo{300.0f, 40.0f, 0.0f, nullptr});
    EXPECT_TRUE(eventos.empty());
    EXPECT_EQ(s.idEventoMundo, -1);
    // The throw at a point registers the area where the grenade falls: the blast's radius and 100
    // more, for the throw and the explosion's 10 ticks.
    s.IniciaGranadaEnPos(PosMundo{300.0f, 40.0f, 0.0f, suelo});
    ASSERT_EQ(s.fase, 44);
    ASSERT_EQ(eventos.size(), 1u);
    const TipoExplosion& t = GetTipoExplosion(kExplosionGranada);
    EXPECT_EQ(eventos[0].clave, s.idEventoMundo);
    EXPECT_FLOAT_EQ(eventos[0].pos[0], 300.0f);
    EXPECT_FLOAT_EQ(eventos[0].pos[1], 40.0f);
    EXPECT_EQ(eventos[0].poligono, suelo);
    EXPECT_FLOAT_EQ(eventos[0].radio, t.radioInicial + 100.0f);
    EXPECT_EQ(eventos[0].valor, int32_t(t.radioMaximo));
    EXPECT_EQ(s.ticksEventoMundo, s.ticksGranada + 10);
    // A second throw replaces the soldier's area under a new key.
    const int32_t primera = s.idEventoMundo;
    s.PonEventoMundo(PosMundo{320.0f, 40.0f, 0.0f, suelo});
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_NE(s.idEventoMundo, primera);
    EXPECT_FLOAT_EQ(eventos[0].pos[0], 320.0f);
    // Counted down each tick; gone on the tick its count reaches 0.
    const int32_t ticks = s.ticksEventoMundo;
    ASSERT_GT(ticks, 1);
    for (int32_t i = 1; i < ticks; i++) s.ActualizaTemporizadores();
    EXPECT_EQ(eventos.size(), 1u);
    EXPECT_EQ(s.ticksEventoMundo, 1);
    s.ActualizaTemporizadores();
    EXPECT_TRUE(eventos.empty());
    EXPECT_EQ(s.idEventoMundo, -1);
    EXPECT_EQ(s.ticksEventoMundo, -1);
    // A count already at 0 or below (a damaged save) ends at once.
    s.PonEventoMundo(PosMundo{320.0f, 40.0f, 0.0f, suelo});
    s.ticksEventoMundo = -5;
    s.ActualizaTemporizadores();
    EXPECT_TRUE(eventos.empty());
}

TEST_F(GranadaSoldado, DesdeUnPuntoDeLanzamientoLaZonaDuraSuLanzamientoYDiezTicks) {
    s.IniciaLanzarGranada(
        DatosDosPosiciones{PosMundo{100.0f, 20.0f, 0.0f, suelo}, PosMundo{250.0f, 30.0f, 0.0f, suelo}});
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 48);
    ASSERT_EQ(mundo.GetEventosMundo().size(), 1u);
    EXPECT_FLOAT_EQ(mundo.GetEventosMundo()[0].pos[0], 250.0f);
    EXPECT_EQ(s.ticksEventoMundo, s.ticksLanzamiento + 10);
}

TEST_F(GranadaVentanaSoldado, UnCadaverLlevaUnaVezALaGranadaOAlGranaderoDondeEstabaSuAsesino) {
    Bicho muerto{"MUERTO1"};
    ComporOido granadero;
    RegistraBichos(mundo, {&muerto});
    Coloca(muerto, 200, 20);
    b.bando = BANDO_ALEMAN;
    muerto.flagsEstado |= 0x1;
    // The grenadier: a comrade carrying grenades, nearer the points than the soldier.
    companero.compor = &granadero;
    companero.bando = b.bando;
    Coloca(companero, 320, 40);
    companero.flagsEstado |= 0x1000000u;
    // The killer stood by the inner window; among his own, he stood at 700,20.
    PosGuardada lugar;
    lugar.pos[0] = 700.0f, lugar.pos[1] = 20.0f, lugar.poligono = suelo;
    muerto.SetPosicionesGuardadas(lugar, lugar);
    struct Caso {
        const char* nombre;
        int32_t codigo;
        bool ventana, matador, suyo, granadas, marcado;
        int32_t accion; // the action started
        float destino;  // x of the walk, for the grenades
        int32_t evento; // sent to the grenadier, 0 none
    };
    const Caso casos[] = {
        {"from a window, with grenades", 2, true, true, true, true, false, 9, 301.0f, 0},
        {"from a window, no grenades", 2, true, true, true, false, false, 6, 0.0f, 208},
        {"from a window, already used", 2, true, true, true, true, true, 6, 0.0f, 0},
        {"from a window that is not kept", 2, false, true, true, true, false, 6, 0.0f, 0},
        {"among his own, with grenades", 4, false, true, true, true, false, 10, 700.0f, 0},
        {"among his own, no grenades", 4, false, true, true, false, false, 6, 0.0f, 209},
        {"among his own, no killer kept", 4, false, false, true, true, false, 6, 0.0f, 0},
        {"among his own, an enemy's body", 4, false, true, false, true, false, 6, 0.0f, 0},
        {"killer lying", 1, false, true, true, true, false, 6, 0.0f, 0},
        {"nothing known", 0, false, false, true, true, false, 6, 0.0f, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        s.EntraRutinaPorDefecto();
        gm->ordenes.clear();
        granadero.eventos.clear();
        oFuera.eventos.clear();
        s.numGranadas = c.granadas ? 2 : 0;
        if (c.granadas)
            b.flagsEstado |= 0x1000000u;
        else
            b.flagsEstado &= ~0x1000000u;
        muerto.codigoMuerte = c.codigo;
        muerto.bando = c.suyo ? b.bando : BANDO_ALIADO;
        muerto.flagsVisualizacion = c.marcado ? Bicho::kCadaverUsado : 0u;
        if (c.ventana)
            RefSegura::Set(&muerto.ventanaMuerte, &dentro);
        else
            RefSegura::Reset(&muerto.ventanaMuerte);
        if (c.matador)
            RefSegura::Set(&muerto.matador, &enemigo);
        else
            RefSegura::Reset(&muerto.matador);
        Objetivo cuerpo;
        cuerpo.SetBichoPos(&muerto, PosMundo{200.0f, 20.0f, 0.0f, suelo});
        Pon(30, cuerpo);
        EXPECT_TRUE(s.ReaccionaEstimulo(false));
        EXPECT_TRUE(EnAccion(c.accion));
        // Through the window: the walk to the floor before its outer side. At the group: the throw at
        // where the killer stood, from where the soldier is.
        if (c.accion == 9) {
            ASSERT_FALSE(gm->ordenes.empty());
            EXPECT_FLOAT_EQ(gm->ordenes.back().x, c.destino);
        }
        if (c.accion == 10) {
            EXPECT_FLOAT_EQ(s.posGranada.x, c.destino);
        }
        EXPECT_EQ(granadero.eventos, c.evento ? std::vector<int32_t>{c.evento} : std::vector<int32_t>{});
        // A grenade or a call marks the body; the windows near the killer's are told of him.
        const bool usado = c.accion != 6 || c.evento != 0;
        EXPECT_EQ((muerto.flagsVisualizacion & Bicho::kCadaverUsado) != 0, usado || c.marcado);
        const bool avisadas = c.codigo == 2 && c.ventana && !c.marcado;
        EXPECT_EQ(std::count(oFuera.eventos.begin(), oFuera.eventos.end(), 231) > 0, avisadas);
    }
    s.EntraRutinaPorDefecto();
    companero.compor = nullptr;
    RefSegura::Reset(&muerto.matador);
    RefSegura::Reset(&muerto.ventanaMuerte);
    VaciaBichos(mundo);
}

namespace {

// A behaviour that keeps the two places of each event 210.
struct ComporDosPosiciones : Compor {
    void Mensaje(int32_t evento, intptr_t parametro) override {
        if (evento == 210 && parametro) recibidas.push_back(*reinterpret_cast<const DatosDosPosiciones*>(parametro));
    }
    std::vector<DatosDosPosiciones> recibidas;
};

} // namespace

// Felled indoors on a floor of kind 4 once the alert was given, he leads the grenadier nearest to
// the outside of a shut window with a floor, within 200 units, to it: event 210 with the window's
// outside and where he fell. Any condition missing, nobody hears anything.
TEST_F(GranadaVentanaSoldado, AbatidoDentroLlevaAlGranaderoMasCercanoALaVentana) {
    GestorEscenarios escenarios;
    escenarios.escenarios = std::make_unique<Escenario[]>(1);
    escenarios.numEscenarios = 1;
    mundo.gestorEscenarios = &escenarios;
    ComporDosPosiciones oido;
    companero.compor = &oido;
    struct Caso {
        const char* que;
        bool latch, interior, abierta, conSuelo;
        uint8_t suelo;
        float x;
        int32_t vida;
        bool avisa;
        bool granadero = false;
    } casos[] = {
        {"all met", true, true, false, true, 4, 200, 0, true},
        {"a grenadier himself, nearer: still the comrade", true, true, false, true, 4, 200, 0, true, true},
        {"window 199 units off", true, true, false, true, 4, 101, 0, true},
        {"window 210 units off", true, true, false, true, 4, 90, 0, false},
        {"no alert latched", false, true, false, true, 4, 200, 0, false},
        {"outdoors", true, false, false, true, 4, 200, 0, false},
        {"another floor kind", true, true, false, true, 0, 200, 0, false},
        {"the inside is open", true, true, true, true, 4, 200, 0, false},
        {"the inside has no floor", true, true, false, false, 4, 200, 0, false},
        {"still standing", true, true, false, true, 4, 200, 1000, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        oido.recibidas.clear();
        s.flags &= ~CAS::FL_IMPACTO;
        s.ticksSinImpacto = 0;
        s.latchAlerta = c.latch ? 1 : 0;
        escenarios.escenarios[0].tipo = c.interior ? Escenario::TIPO_3D : Escenario::TIPO_2D;
        suelo->tipoSuelo = c.suelo;
        dDentro.abierta = c.abierta ? 1 : 0;
        dDentro.flags = c.conSuelo ? uint16_t(DatosVentana::TIENE_SUELO) : uint16_t(0);
        // The comrade beyond the windows is a grenadier.
        b.flagsEstado = c.granadero ? 0x1000000u : 0u;
        Coloca(b, c.x, 20);
        companero.flagsEstado = 0x1000000;
        Coloca(companero, 450, 20);
        b.vida = b.vidaMaxima = c.vida;
        MensajeImpacto m;
        m.tirador = &enemigo;
        s.Mensaje(5, reinterpret_cast<intptr_t>(&m));
        ASSERT_NE(s.flags & CAS::FL_IMPACTO, 0u);
        ASSERT_EQ(oido.recibidas.size(), c.avisa ? 1u : 0u);
        if (!c.avisa) continue;
        const DatosDosPosiciones& d = oido.recibidas[0];
        EXPECT_EQ(d.a.x, 310.0f) << "the window seen from inside";
        EXPECT_EQ(d.a.poligono, suelo);
        EXPECT_EQ(d.b.x, c.x) << "where he fell";
        EXPECT_EQ(d.b.poligono, suelo);
        EXPECT_EQ(b.flagsEstado & 0x1000000u, c.granadero ? 0x1000000u : 0u) << "his own mark stays";
    }
    suelo->tipoSuelo = 0;
    companero.compor = nullptr;
    mundo.gestorEscenarios = nullptr;
}

namespace {

// Keeps the points of the window calls it is sent.
struct ComporLlamada : Compor {
    void Mensaje(int32_t evento, intptr_t parametro) override {
        if (evento == 208 && parametro) recibidas.push_back(*reinterpret_cast<const PosMundo*>(parametro));
    }
    std::vector<PosMundo> recibidas;
};

} // namespace

TEST_F(GranadaVentanaSoldado, MuertoConLaPercepcionDelInvasorAvisaLaVentanaAbiertaYLlamaAlGranadero) {
    ComporLlamada llamada;
    companero.compor = &llamada;
    struct Caso {
        const char* que;
        bool latch;
        int32_t escenario;
        bool abierta;
        float x;
        bool granadero;
        bool marca, llama;
        bool granaderoEl = false;
    } casos[] = {
        {"all met", true, 1, true, 200, true, true, true},
        {"a grenadier himself, nearer: still the comrade", true, 1, true, 200, true, true, true, true},
        {"window 199 units off", true, 1, true, 111, true, true, true},
        {"window 210 units off", true, 1, true, 100, true, false, false},
        {"no alert latched", false, 1, true, 200, true, false, false},
        {"in the first scenario", true, 0, true, 200, true, false, false},
        {"the window is closed", true, 1, false, 200, true, false, false},
        {"no grenadier: the window is still marked", true, 1, true, 200, false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        llamada.recibidas.clear();
        oDentro.eventos.clear(), oFuera.eventos.clear();
        s.modo = CAS::MSA_POR_DEFECTO;
        s.latchAlerta = c.latch ? 1 : 0;
        dDentro.abierta = c.abierta ? 1 : 0;
        Coloca(b, c.x, 20);
        b.escenario = c.escenario;
        b.flagsEstado = c.granaderoEl ? 0x1000000u : 0u;
        companero.flagsEstado = c.granadero ? 0x1000000u : 0u;
        Coloca(companero, 450, 20);
        s.EntraMuerto();
        const auto marcada = [](const ComporOido& o) {
            return std::count(o.eventos.begin(), o.eventos.end(), 231) > 0;
        };
        EXPECT_EQ(marcada(oDentro), c.marca) << "the open window itself";
        EXPECT_EQ(marcada(oFuera), c.marca) << "its far side";
        ASSERT_EQ(llamada.recibidas.size(), c.llama ? 1u : 0u);
        if (!c.llama) continue;
        EXPECT_EQ(llamada.recibidas[0].x, 300.0f) << "the far side's point";
        EXPECT_EQ(llamada.recibidas[0].poligono, suelo);
        EXPECT_EQ(b.flagsEstado & 0x1000000u, c.granaderoEl ? 0x1000000u : 0u) << "his own mark stays";
    }
    b.escenario = 0;
    companero.compor = nullptr;
}
