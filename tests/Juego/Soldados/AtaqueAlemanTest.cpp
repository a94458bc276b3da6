// The enemy soldier's fight with an enemy: which sightings start it, turning, warning and shooting
// with the weapon raised first, the chase and its end, the counts kept on the enemy, and the start
// parked while the weapon comes down, and the search of a lost zone the enemy entered.
#include "SoldadoPatio.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Disparo/ApoyoDisparo.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ZonasPerdidas.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/TablaEstimulos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"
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
using D = Disparador;

// A movement manager whose status and order result the test sets; it keeps the posture ordered.
struct GestorAtaque : GestorMovimiento {
    int32_t GetEstado() const override { return estadoForzado; }
    uint32_t CambiarPostura(int32_t postura, Bicho*) override {
        posturaOrdenada = postura;
        return 0;
    }
    int32_t estadoForzado = GM::EN_CURSO;
    int32_t posturaOrdenada = -1;
};

class AtaqueSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 ) ( TIEMPO_APUNTANDO_FIJO INT 4 )"));
        pol.sector = &sector;
        b = mundo.Personaje("SOLDADO3", BANDO_ALEMAN, 10.0f, 20.0f);
        b->poligono = &pol;
        enemigo = mundo.Personaje("ENEMIGO1", BANDO_ALIADO, 110.0f, 20.0f);
        enemigo->poligono = &pol;
        contadores.Init();
        enemigo->contadores = &contadores;
        mundo.Objeto("PISTOLA1", TPB_PISTOLA, b);
        ASSERT_EQ(s.LoadDescripcion(Nodo("[ ]")), 0);
        ASSERT_EQ(s.Attach(b), 0);
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = new GestorAtaque);
        gm->SetBicho(b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        ASSERT_TRUE(s.GetDisparador()->SelectMejorArma());
        s.armaCorta = s.GetDisparador()->GetTipoArma();
        ASSERT_NE(s.armaCorta, 0);
        sen = s.GetSentidos();
    }
    void TearDown() override {
        s.Detach();
        enemigo->contadores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // One stimulus of that kind about the enemy, queued and marked new.
    void Pon(int32_t tipo) {
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = tipo;
        e.objetivo.SetBicho(enemigo);
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
    }
    // The soldier's vision holds the enemy, or not.
    void Ve(bool ve) {
        Vigilador* v = s.GetVigilador();
        v->vigilanciaCompartida = ve ? 1 : 0;
        if (ve)
            v->objetivoCompartido.SetBicho(enemigo);
        else
            v->objetivoCompartido.Clear();
    }
    // Back to his routine with the weapon counted as down, so nothing is parked.
    void Acaba() {
        s.GetDisparador()->levantada = 0;
        s.AbandonaAccion();
    }
    bool Atacando() const { return s.modo == CAS::MSA_ACCION && s.accion == 1; }
    Objetivo Enemigo() const {
        Objetivo o;
        o.SetBicho(enemigo);
        return o;
    }

    ParametrosPrueba parametros;
    ServiciosRegistrados registro;
    MundoDisparo mundo;
    Sector sector;
    PoligonoSuelo pol;
    ContadoresBicho contadores;
    Bicho* b = nullptr;
    Bicho* enemigo = nullptr;
    CAS s;
    GestorAtaque* gm = nullptr;
    Sentidos* sen = nullptr;
};

} // namespace

TEST_F(AtaqueSoldado, VerUnEnemigoEmpiezaElAtaqueSoloArmadoLibreYConElEnAccion) {
    struct Caso {
        const char* nombre;
        int32_t tipo;
        uint32_t estadoEnemigo; // the enemy's state flags
        int32_t disparo;        // the shooter's state
        bool armaPropia;        // the selected weapon is one of his own two
        bool movil;             // may leave his place
        int32_t accion;         // the action started, 0 for none
    };
    const Caso casos[] = {
        {"seen", 4, 0, D::DISP_NINGUNO, true, true, 1},
        {"warned of", 7, 0, D::DISP_TERMINADO, true, true, 1},
        {"another enemy kind", 19, 0, D::DISP_LEVANTADO, true, true, 1},
        {"dead", 4, 0x1, D::DISP_NINGUNO, true, true, 0},
        {"unconscious", 17, 0x20, D::DISP_NINGUNO, true, true, 0},
        {"busy raising", 4, 0, D::DISP_LEVANTANDO, true, true, 0},
        {"busy firing", 16, 0, D::DISP_DISPARANDO, true, true, 0},
        {"not his weapon: fists and feet", 4, 0, D::DISP_NINGUNO, false, true, 37},
        {"must keep his place: the sighting", 4, 0, D::DISP_NINGUNO, true, false, 12},
        {"far, calm: the sighting delay", 10, 0, D::DISP_NINGUNO, true, true, 33},
    };
    const int32_t propia = s.armaCorta;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        s.EntraRutinaPorDefecto();
        enemigo->flagsEstado = c.estadoEnemigo;
        s.GetDisparador()->estado = c.disparo;
        s.armaCorta = c.armaPropia ? propia : 0;
        s.flags = c.movil ? s.flags | 0x4u : s.flags & ~0x4u;
        Pon(c.tipo);
        EXPECT_EQ(s.ReaccionaEstimulo(false), c.accion != 0);
        EXPECT_EQ(s.modo == CAS::MSA_ACCION ? s.accion : 0, c.accion);
        if (c.accion == 1) {
            EXPECT_EQ(s.objetivoAtaque.GetBicho(), enemigo);
            EXPECT_EQ(contadores.contadorC, 1);
            EXPECT_TRUE(sen->opciones & 0x2);
            EXPECT_EQ(s.indicadorVisible, 1);
            EXPECT_EQ(s.ticksIndicador, 15);
        }
        Acaba();
        EXPECT_EQ(contadores.contadorC, 0) << "the pursuit count goes with the action";
        // The attack clears its mark when it ends; the sighting from a post leaves it.
        EXPECT_EQ((sen->opciones & 0x2) != 0, c.accion == 12);
        sen->opciones = 0;
    }
    // Far away but already alerted: he attacks.
    s.EntraRutinaPorDefecto();
    enemigo->flagsEstado = 0;
    s.GetDisparador()->estado = D::DISP_NINGUNO;
    s.armaCorta = propia;
    s.flags |= 0x4u;
    s.alertado = 1;
    Pon(11);
    EXPECT_TRUE(s.ReaccionaEstimulo(false));
    EXPECT_TRUE(Atacando());
}

TEST_F(AtaqueSoldado, ElVigiaAtacaHastaCuatrocientasUnidades) {
    s.rol = CAS::ROL_VIGIA;
    for (float d : {400.0f, 400.5f}) {
        SCOPED_TRACE(d);
        s.EntraRutinaPorDefecto();
        enemigo->pos[0] = b->pos[0] + d;
        Objetivo o = Enemigo();
        EXPECT_TRUE(s.ReaccionaConArma(o));
        EXPECT_EQ(s.accion, d <= 400.0f ? 1 : 24);
        Acaba();
    }
}

// Beyond 400 units the lookout watches; seeing the enemy confirms him and alerts the lookout, who
// orders the cannon every 100 ticks while the enemy is 400 or more away and fights him nearer.
// Lost from sight, he is reported after 30 ticks and the action ends.
TEST_F(AtaqueSoldado, ElVigiaVigilaAlLejanoYLoCombateAlAcercarse) {
    s.rol = CAS::ROL_VIGIA;
    s.flags |= 0x4u;
    enemigo->pos[0] = 1010.0f;
    Ve(true);
    ASSERT_TRUE(s.ReaccionaConArma(Enemigo()));
    ASSERT_EQ(s.accion, 24);
    EXPECT_EQ(s.fase, 84);
    EXPECT_EQ(s.ticksIndicador, 15);
    EXPECT_EQ(sen->modoVista, 1);
    EXPECT_EQ(contadores.contadorA, 1);
    s.GetVigilador()->ResetVista();
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 86);
    EXPECT_EQ(s.alertado, 1);
    for (float x : {1010.0f, 410.0f}) {
        SCOPED_TRACE(x);
        enemigo->pos[0] = x;
        s.ActualizaAccion();
        EXPECT_EQ(s.accion, 24);
        EXPECT_EQ(s.ticksAvisoArtillero, 100);
        for (int i = 0; i < 100; i++) s.ActualizaAccion();
        EXPECT_EQ(s.ticksAvisoArtillero, 0);
    }
    enemigo->pos[0] = 409.5f;
    s.ActualizaAccion();
    EXPECT_TRUE(Atacando());
    Acaba();
    EXPECT_EQ(contadores.contadorA, 0);

    enemigo->pos[0] = 1010.0f;
    ASSERT_TRUE(s.ReaccionaConArma(Enemigo()));
    Ve(false);
    s.GetVigilador()->ResetVista();
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 85);
    int ticks = 0;
    while (s.modo == CAS::MSA_ACCION && s.accion == 24 && ticks < 100) {
        s.ActualizaAccion();
        ticks++;
    }
    EXPECT_EQ(ticks, 31);
    EXPECT_EQ(contadores.contadorA, 0);
}

TEST_F(AtaqueSoldado, DeFrenteAvisaODisparaYSinVerloLoPersigue) {
    // Not facing him (he stands to the soldier's left): turning first.
    b->angulo = 0x40000000u;
    s.IniciaAtacar(Enemigo());
    ASSERT_TRUE(Atacando());
    EXPECT_EQ(s.fase, 1);
    // The turn is over and he sees him, calm: the warning.
    Ve(true);
    s.GetVigilador()->ResetVista();
    s.GetDisparador()->estado = D::DISP_TERMINADO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 7);
    EXPECT_EQ(contadores.contadorB, 1);
    EXPECT_EQ(s.ticksAviso, 4);
    EXPECT_EQ(s.apuntarAntes, 1);
    EXPECT_TRUE(b->flagsControl & 0x400u);

    // Facing him and seeing him while alerted: shoots, waiting for the weapon first.
    Acaba();
    EXPECT_EQ(contadores.contadorB, 0);
    EXPECT_FALSE(b->flagsControl & 0x400u);
    b->angulo = 0;
    s.alertado = 1;
    s.GetDisparador()->estado = D::DISP_TERMINADO;
    s.IniciaAtacar(Enemigo());
    ASSERT_EQ(s.fase, 5);
    EXPECT_EQ(contadores.contadorA, 1);
    EXPECT_EQ(s.apuntarAntes, 1);
    s.ActualizaAccion();
    EXPECT_EQ(s.apuntarAntes, 1) << "nothing fires before the weapon is up";
    s.GetDisparador()->estado = D::DISP_LEVANTADO;
    s.ActualizaAccion();
    EXPECT_EQ(s.apuntarAntes, 0);
    EXPECT_EQ(s.fase, 5);
    // The shot is over and he is gone from sight: the chase. This floor has no way to him, so the
    // run fails at once and he looks toward him instead (the weapon is already down: the run does
    // not wait for it to be lowered).
    Ve(false);
    s.GetDisparador()->estado = D::DISP_TERMINADO;
    s.GetDisparador()->levantada = 0;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 8);
    EXPECT_EQ(s.cuentaGiro, 100);
    EXPECT_EQ(contadores.contadorA, 0);
    EXPECT_EQ(contadores.contadorC, 1);

    // Facing him without seeing him: straight to the chase, here to the look.
    Acaba();
    s.IniciaAtacar(Enemigo());
    EXPECT_EQ(s.fase, 8);
    Acaba();
    EXPECT_EQ(contadores.contadorA + contadores.contadorB + contadores.contadorC, 0);
}

namespace {

std::vector<int32_t> g_vocesTocado;
void OyeVozTocado(int32_t clave, const Bicho*) { g_vocesTocado.push_back(clave); }

} // namespace

// A touch (message 38) reaches his senses as a touch by that body when it comes from in front of him,
// or from the enemy he pursues unless that one was named for the look test (98, 99); never while he
// is dead, down or out of action.
TEST_F(AtaqueSoldado, UnToqueLlegaASusSentidosDeFrenteOSiEsSuPerseguido) {
    sector.indice = 0;
    enemigo->flagsVisibilidad |= 0x2u;
    struct Caso {
        const char* nombre;
        uint32_t angulo; // the soldier's heading; the toucher stands east of him
        bool perseguido; // counted as pursuing him
        bool prueba;     // named by message 98
        uint32_t estado; // the soldier's state flags
        uint32_t flags;  // the behaviour's flags
        bool llega;
    };
    const Caso casos[] = {
        {"in front", 0, false, false, 0, 0, true},
        {"beside, toward his front", 0x3F000000u, false, false, 0, 0, true},
        {"behind", 0x80000000u, false, false, 0, 0, false},
        {"beside, toward his back", 0x41000000u, false, false, 0, 0, false},
        {"behind, the one he pursues", 0x80000000u, true, false, 0, 0, true},
        {"behind, pursued but named for the look test", 0x80000000u, true, true, 0, 0, false},
        {"in front, named for the look test", 0, false, true, 0, 0, true},
        {"dead", 0, false, false, 0x1u, 0, false},
        {"down", 0, true, false, 0x20u, 0, false},
        {"knocked out", 0, true, false, 0, 0x200u, false},
        {"tied", 0, false, false, 0, 0x8000u, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        b->angulo = c.angulo;
        b->flagsEstado = c.estado;
        const uint32_t antes = s.flags;
        s.flags |= c.flags;
        if (c.perseguido)
            RefSegura::Set(&s.contadoC, enemigo);
        else
            RefSegura::Reset(&s.contadoC);
        s.Mensaje(c.prueba ? 98 : 99, c.prueba ? intptr_t(enemigo) : 0);
        sen->avisos.clear();
        s.Mensaje(38, intptr_t(enemigo));
        ASSERT_EQ(sen->avisos.size(), c.llega ? 1u : 0u);
        if (c.llega) {
            EXPECT_EQ(sen->avisos[0].tipo, EST_CONTACTO);
            EXPECT_EQ(sen->avisos[0].objetivo.GetBicho(), enemigo);
        }
        s.flags = antes;
    }
    b->flagsEstado = 0;
    RefSegura::Reset(&s.contadoC);
    s.Mensaje(99, 0);
    EXPECT_EQ(GetObjetivo<Bicho>(s.bichoConPruebaVision), nullptr);
    // Nobody touching him: nothing.
    sen->avisos.clear();
    s.Mensaje(38, 0);
    EXPECT_TRUE(sen->avisos.empty());
}

// Touched from in front, a calm soldier turns on the toucher with the warning AL01; alerted, he
// shoots at once without it.
TEST_F(AtaqueSoldado, TocadoEnCalmaAvisaConAL01YAlertadoDisparaSinAviso) {
    sector.indice = 0;
    enemigo->flagsVisibilidad |= 0x2u;
    b->hablaAL = 1;
    s.flags |= 0x4u;
    Ve(true);
    const int32_t al01 = int32_t(CodigoEventoRuta("AL01"));
    g_VozBicho = OyeVozTocado;
    for (const bool alerta : {false, true}) {
        SCOPED_TRACE(alerta ? "alerted" : "calm");
        if (alerta) Acaba();
        s.GetDisparador()->estado = D::DISP_TERMINADO;
        s.alertado = alerta ? 1 : 0;
        g_vocesTocado.clear();
        s.Mensaje(38, intptr_t(enemigo));
        for (int tick = 0; tick < 10 && !Atacando(); tick++) s.Update();
        ASSERT_TRUE(Atacando());
        EXPECT_EQ(s.objetivoAtaque.GetBicho(), enemigo);
        const bool avisa = std::count(g_vocesTocado.begin(), g_vocesTocado.end(), al01) == 1;
        EXPECT_EQ(avisa, !alerta);
        EXPECT_EQ(s.fase, alerta ? 5 : 7);
    }
    g_VozBicho = nullptr;
}

TEST_F(AtaqueSoldado, ElAvisoCuentaAtrasYAcabaDisparando) {
    Ve(true);
    s.IniciaAtacar(Enemigo());
    ASSERT_EQ(s.fase, 7);
    EXPECT_EQ(s.alertado, 0);
    s.GetDisparador()->estado = D::DISP_LEVANTADO;
    int ticks = 0;
    while (s.fase == 7 && ticks < 20) {
        s.ActualizaAccion();
        ticks++;
    }
    // Four ticks of warning, then one that alerts him and aims again.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(s.alertado, 1);
    EXPECT_EQ(s.ticksAlerta, s.ticksCalma);
    EXPECT_TRUE(b->flagsMarcha & 0x4u);
    EXPECT_EQ(s.fase, 5);
    EXPECT_EQ(contadores.contadorB, 0);
    EXPECT_EQ(contadores.contadorA, 1);
}

// An enemy a script made act is shot at without a warning, even by a calm soldier, and one marked
// while he is being warned is shot at as soon as the weapon is up.
TEST_F(AtaqueSoldado, AQuienActuoPorUnScriptSeLeDisparaSinAviso) {
    Ve(true);
    const struct {
        uint8_t alertado, actuo;
        int32_t fase;
    } casos[] = {{0, 0, 7}, {0, 1, 5}, {1, 0, 5}, {1, 1, 5}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.alertado) << int(c.actuo));
        s.alertado = c.alertado;
        enemigo->actuoScript = c.actuo;
        s.GetDisparador()->estado = D::DISP_TERMINADO;
        s.IniciaAtacar(Enemigo());
        ASSERT_TRUE(Atacando());
        EXPECT_EQ(s.fase, c.fase);
        Acaba();
    }
    s.alertado = 0;
    enemigo->actuoScript = 0;
    s.IniciaAtacar(Enemigo());
    ASSERT_EQ(s.fase, 7);
    enemigo->actuoScript = 1;
    s.GetDisparador()->estado = D::DISP_LEVANTADO;
    int ticks = 0;
    while (s.fase == 7 && ticks < 20) {
        s.ActualizaAccion();
        ticks++;
    }
    // One tick for the weapon to come up, the next aims and fires, well before the warning's four.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(s.fase, 5);
    EXPECT_EQ(s.alertado, 1);
    enemigo->actuoScript = 0;
}

// At a window the soldier aims at an enemy beyond it, in the scenario of his double, and takes up
// the window's aiming posture instead of only raising his weapon; an enemy beyond it already down
// ends the attack; in a window posture without a window, an enemy beyond is chased and the weapon
// raised.
TEST_F(AtaqueSoldado, EnLaVentanaApuntaAlOtroLadoYTomaSuPostura) {
    Sector fuera;
    PoligonoSuelo polFuera;
    polFuera.sector = &fuera;
    EstadoLogico logico;
    ASSERT_EQ(logico.Init(nullptr), 0);
    logico.actual = logico.pendiente = EL_VENTANA_ABAJO;
    Bicho ventana{"VENTANA1"};
    Dummy doble;
    doble.poligono = &polFuera;
    // Whatever happens, the soldier and the enemy lose what lives only in this test.
    struct Restaura {
        Bicho* b;
        Bicho* enemigo;
        PoligonoSuelo* pol;
        ~Restaura() {
            b->estadoLogico = nullptr, b->dummy = nullptr, b->ventana = nullptr;
            enemigo->poligono = pol;
            enemigo->flagsEstado &= ~0x20u;
        }
    } restaura{b, enemigo, &pol};
    b->estadoLogico = &logico;
    b->dummy = &doble;
    // A manager whose stop leaves the posture alone (this soldier has no motor to keep it).
    struct GestorVentana : GestorAtaque {
        void Stop() override {}
    };
    s.gestorMovimiento->Release();
    s.gestorMovimiento.reset(gm = new GestorVentana);
    gm->SetBicho(b);
    gm->SetDisparador(s.GetDisparador());
    s.GetVigilador()->SetGestorMovimiento(gm);
    s.GetMuerte()->SetGestorMovimiento(gm);
    const struct {
        const char* nombre;
        bool usaVentana, enemigoFuera, enemigoCaido;
        bool ataca;
        int32_t fase, postura, apuntarAntes;
    } casos[] = {
        {"at the window, the enemy beyond it", true, true, false, true, 1, 1, 0},
        {"at the window, the enemy in his room", true, false, false, true, 1, 1, 0},
        {"at the window, the enemy beyond it down", true, true, true, false, 0, -1, 0},
        {"window posture without a window, the enemy beyond", false, true, false, true, 8, -1, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        b->ventana = c.usaVentana ? &ventana : nullptr;
        enemigo->poligono = c.enemigoFuera ? &polFuera : &pol;
        enemigo->flagsEstado = c.enemigoCaido ? enemigo->flagsEstado | 0x20u : enemigo->flagsEstado & ~0x20u;
        gm->posturaOrdenada = -1;
        gm->estadoForzado = GM::EN_CURSO;
        b->angulo = 0x40000000u;
        s.GetDisparador()->estado = D::DISP_TERMINADO;
        s.IniciaAtacar(Enemigo());
        EXPECT_EQ(Atacando(), c.ataca);
        EXPECT_EQ(gm->posturaOrdenada, c.postura);
        if (c.ataca) {
            EXPECT_EQ(s.fase, c.fase);
            EXPECT_EQ(s.cambiandoPostura, c.postura == 1 ? 1 : 0);
            EXPECT_EQ(s.apuntarAntes, c.apuntarAntes);
        }
        if (c.postura == 1) {
            // The posture taken, he keeps aiming: the enemy still counts as in his own scenario.
            gm->estadoForzado = GM::HECHO;
            s.ActualizaAccion();
            EXPECT_EQ(s.cambiandoPostura, 0);
            EXPECT_TRUE(Atacando());
        }
        if (Atacando()) Acaba();
    }
}

// Sighting from a window an enemy in his own scenario: the weapon comes down (or, still coming
// up, is waited for) and he stands up from the window before he faces the enemy.
TEST_F(AtaqueSoldado, AvistarDesdeLaVentanaBajaElArmaYSeLevantaAntesDeEncarar) {
    Bicho ventana{"VENTANA1"};
    struct Restaura {
        Bicho* b;
        ~Restaura() { b->ventana = nullptr; }
    } restaura{b};
    b->ventana = &ventana;
    struct GestorVentana : GestorAtaque {
        void Stop() override {}
    };
    s.gestorMovimiento->Release();
    s.gestorMovimiento.reset(gm = new GestorVentana);
    gm->SetBicho(b);
    gm->SetDisparador(s.GetDisparador());
    s.GetVigilador()->SetGestorMovimiento(gm);
    s.GetMuerte()->SetGestorMovimiento(gm);
    const struct {
        const char* nombre;
        int32_t estado;
        uint8_t levantada;
        uint8_t bajando;
    } casos[] = {
        {"weapon up: it comes down first", D::DISP_LEVANTADO, 1, 1},
        {"weapon coming up: he waits for it to be down", D::DISP_LEVANTANDO, 0, 1},
        {"weapon down: he stands up at once", D::DISP_TERMINADO, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        s.GetDisparador()->estado = c.estado;
        s.GetDisparador()->levantada = c.levantada;
        gm->posturaOrdenada = -1;
        gm->estadoForzado = GM::EN_CURSO;
        s.IniciaAvistar(Enemigo());
        ASSERT_EQ(s.accion, 12);
        EXPECT_EQ(s.fase, 13);
        EXPECT_EQ(s.bajandoArma, c.bajando);
        if (c.bajando) {
            EXPECT_EQ(gm->posturaOrdenada, -1);
            s.ActualizaAccion();
            EXPECT_EQ(gm->posturaOrdenada, -1);
            s.GetDisparador()->estado = D::DISP_BAJADO;
            s.ActualizaAccion();
            EXPECT_EQ(s.bajandoArma, 0);
        }
        EXPECT_EQ(gm->posturaOrdenada, 0);
        // Standing, he faces the enemy.
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, 13);
        gm->estadoForzado = GM::HECHO;
        s.ActualizaAccion();
        EXPECT_NE(s.fase, 13);
        EXPECT_EQ(s.accion, 12);
        s.GetDisparador()->levantada = 0;
        s.AbandonaAccion();
    }
    // Without a window the sighting faces the enemy at once.
    b->ventana = nullptr;
    s.IniciaAvistar(Enemigo());
    EXPECT_NE(s.fase, 13);
    s.GetDisparador()->levantada = 0;
    s.AbandonaAccion();
}

TEST_F(AtaqueSoldado, LaPersecucionAcabaAlertaYVuelveASuRutina) {
    for (int32_t final : {GM::HECHO, GM::FALLIDO}) {
        SCOPED_TRACE(final);
        s.IniciaAtacar(Enemigo());
        // Running to him (this floor has no way, so the test puts him on the run).
        s.SetFase(2);
        gm->estadoForzado = GM::EN_CURSO;
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, 2);
        gm->estadoForzado = final;
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, 3);
        EXPECT_EQ(s.indicadorVisible, 1);
        EXPECT_EQ(s.indicadorFijo, 1);
        // He stands alert until his watcher settles.
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, 3);
        s.GetVigilador()->ResetVista();
        gm->estadoForzado = GM::EN_CURSO;
        s.ActualizaAccion();
        EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        EXPECT_EQ(s.indicadorVisible, 0);
        EXPECT_EQ(contadores.contadorC, 0);
    }
    // Looking toward where he was lost, with the weapon up: the count, then back to the routine.
    s.IniciaAtacar(Enemigo());
    ASSERT_EQ(s.fase, 8);
    s.apuntarAntes = 0;
    s.cuentaGiro = 2;
    s.ActualizaAccion();
    s.ActualizaAccion();
    EXPECT_TRUE(Atacando());
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}

TEST_F(AtaqueSoldado, LosEstimulosRefrescanAlEnemigoOAcabanElAtaque) {
    Ve(true);
    s.alertado = 1;
    s.IniciaAtacar(Enemigo());
    ASSERT_EQ(s.fase, 5);
    s.GetDisparador()->estado = D::DISP_NINGUNO;
    for (int i = 0; i < 3; i++) s.ActualizaAccion();
    EXPECT_EQ(s.ticksSinVer, 3);
    // Seen again where he now stands.
    enemigo->pos[1] = 40.0f;
    Pon(4);
    s.ActualizaAccion();
    EXPECT_EQ(s.ticksSinVer, 0);
    EXPECT_FLOAT_EQ(s.objetivoAtaque.posicion.y, 40.0f);
    EXPECT_TRUE(Atacando());
    // A noise of the enemy while chasing him: the chase goes to where it came from. The weapon is
    // down, so the run does not wait for it to be lowered.
    s.GetDisparador()->levantada = 0;
    s.GetDisparador()->estado = D::DISP_NINGUNO;
    s.fase = 2;
    Estimulo e;
    e.tipo = 27;
    e.SetObjeto(enemigo);
    e.pos = PosMundo{60.0f, 70.0f, 0.0f, &pol};
    sen->pendientes.Clear();
    ASSERT_TRUE(sen->pendientes.Add(e));
    sen->nuevoEstimulo = 1;
    s.ActualizaAccion();
    EXPECT_FLOAT_EQ(s.objetivoAtaque.posicion.x, 60.0f);
    EXPECT_EQ(s.fase, 8) << "the new run fails at once on this floor";
    // The enemy is gone for good: the attack ends.
    s.GetDisparador()->levantada = 0;
    Pon(1);
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(contadores.contadorA + contadores.contadorB + contadores.contadorC, 0);
}

TEST_F(AtaqueSoldado, ConElArmaEnAltoElAtaqueEsperaAQueBaje) {
    s.EntraAccion(7, 0);
    s.GetDisparador()->levantada = 1;
    s.IniciaAtacar(Enemigo());
    EXPECT_EQ(s.modo, CAS::MSA_ESPERA_ARMA);
    EXPECT_EQ(s.accionPendiente, 1);
    EXPECT_EQ(s.objetivoAtaque.GetBicho(), enemigo);
    EXPECT_EQ(contadores.contadorC, 0);
    s.GetDisparador()->levantada = 0;
    s.GetDisparador()->estado = D::DISP_BAJADO;
    s.Update();
    EXPECT_TRUE(Atacando());
    EXPECT_EQ(s.objetivoAtaque.GetBicho(), enemigo);
    EXPECT_EQ(contadores.contadorC, 1);
}

TEST_F(AtaqueSoldado, ElCuerpoDeSuEnemigoAbatidoPorElSeMira) {
    Bicho* otroTirador = mundo.Personaje("SOLDADO4", BANDO_ALEMAN, 50.0f, 50.0f);
    struct Caso {
        const char* que;
        bool delEnemigo;
        Bicho* matador;
        int32_t accion; // 0: back to his routine
    };
    const Caso casos[] = {
        {"his enemy, killed by him", true, b, 5},
        {"his enemy, killed by another", true, otroTirador, 0},
        {"another body killed by him", false, b, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Ve(true);
        s.alertado = 1;
        s.IniciaAtacar(Enemigo());
        ASSERT_TRUE(Atacando());
        s.GetDisparador()->estado = D::DISP_NINGUNO;
        s.GetDisparador()->levantada = 0;
        Bicho* cuerpo = c.delEnemigo ? enemigo : otroTirador;
        cuerpo->flagsEstado |= 0x1;
        RefSegura::Set(&cuerpo->matador, c.matador);
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = 30;
        e.objetivo.SetBicho(cuerpo);
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = 1;
        s.ActualizaAccion();
        if (c.accion) {
            EXPECT_EQ(s.modo, CAS::MSA_ACCION);
            EXPECT_EQ(s.accion, c.accion);
            EXPECT_EQ(s.cadaver2.GetBicho(), enemigo);
            EXPECT_EQ(s.cadaver2.posicion.x, 110.0f);
        } else {
            EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        }
        Acaba();
        cuerpo->flagsEstado &= ~0x1u;
        RefSegura::Reset(&cuerpo->matador);
    }
}

TEST_F(AtaqueSoldado, QuienAbateASuEnemigoVaASuCuerpo) {
    for (bool suyo : {true, false}) {
        SCOPED_TRACE(suyo);
        Ve(true);
        s.alertado = 1;
        s.IniciaAtacar(Enemigo());
        ASSERT_EQ(s.fase, 5);
        enemigo->flagsEstado |= 0x1;
        if (suyo) RefSegura::Set(&enemigo->matador, b);
        s.apuntarAntes = 0;
        s.GetDisparador()->levantada = 0; // nothing to wait for before the change
        s.GetDisparador()->estado = D::DISP_TERMINADO;
        s.ActualizaAccion();
        if (suyo) {
            EXPECT_EQ(s.accion, 6);
            EXPECT_EQ(s.cadaver.GetBicho(), enemigo);
        } else {
            EXPECT_TRUE(Atacando());
            EXPECT_EQ(s.fase, 3);
        }
        s.GetDisparador()->estado = D::DISP_NINGUNO;
        Acaba();
        enemigo->flagsEstado &= ~0x1u;
        RefSegura::Reset(&enemigo->matador);
    }
}

// Held at his place: facing and seeing the enemy he fires once his weapon is up; out of sight he
// watches the place 30 ticks, then 40 more, and the action ends.
TEST_F(AtaqueSoldado, QuienNoPuedeMoverseAvistaDisparaYAcabaVigilando) {
    s.flags &= ~0x4u;
    Ve(true);
    Pon(4);
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    sen->pendientes.Clear();
    ASSERT_EQ(s.accion, 12);
    EXPECT_EQ(s.fase, 12);
    EXPECT_EQ(s.objetivoDisparo.GetBicho(), enemigo);
    EXPECT_EQ(s.ticksIndicador, 15);
    EXPECT_EQ(contadores.contadorA, 1);
    EXPECT_EQ(contadores.contadorB, 1);
    EXPECT_EQ(s.apuntarAntes, 1);
    EXPECT_TRUE(b->flagsControl & 0x400u);
    s.GetDisparador()->estado = D::DISP_LEVANTADO;
    s.ActualizaAccion();
    EXPECT_EQ(s.apuntarAntes, 0);

    // The shot is over and he is gone: a turn that finds nobody, the watch, the last ticks.
    Ve(false);
    b->angulo = 0x40000000u;
    s.GetDisparador()->estado = D::DISP_TERMINADO;
    s.GetDisparador()->levantada = 0;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 10);
    EXPECT_EQ(contadores.contadorB, 0);
    s.GetVigilador()->ResetVista();
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 11);
    EXPECT_EQ(s.ticksIndicador, 30);
    int ticks = 0;
    while (s.modo == CAS::MSA_ACCION && s.accion == 12 && ticks < 200) {
        s.ActualizaAccion();
        ticks++;
    }
    EXPECT_EQ(ticks, 71);
    EXPECT_EQ(contadores.contadorA, 0);
}

// A soldier already fighting gets no new attack indicator when he must hold his place, nor one
// already sighting.
TEST_F(AtaqueSoldado, YaAtacandoAvistaSinNuevoIndicador) {
    s.IniciaAtacar(Enemigo());
    ASSERT_TRUE(Atacando());
    for (int32_t accion : {1, 12}) {
        SCOPED_TRACE(accion);
        s.QuitaIndicador();
        s.flags &= ~0x4u;
        ASSERT_TRUE(s.ReaccionaConArma(Enemigo()));
        EXPECT_EQ(s.accion, 12);
        EXPECT_EQ(s.indicadorVisible, 0);
    }
}

// An enemy gone from the world while the soldier would chase him ends the fight.
TEST_F(AtaqueSoldado, SinEnemigoAlQuePerseguirAcabaElAtaque) {
    auto fugaz = std::make_unique<Bicho>("FUGAZ1");
    fugaz->poligono = &pol;
    fugaz->pos[0] = 110.0f, fugaz->pos[1] = 20.0f;
    Objetivo o;
    o.SetBicho(fugaz.get());
    Ve(true);
    s.GetVigilador()->objetivoCompartido.SetBicho(fugaz.get());
    s.IniciaAtacar(o);
    ASSERT_TRUE(Atacando());
    ASSERT_EQ(s.fase, 7);
    s.apuntarAntes = 0;
    s.alertado = 1;
    fugaz.reset();
    s.ActualizaAccion();
    EXPECT_FALSE(Atacando());
}

namespace {

// A movement manager whose runs go on once ordered, unless the test says they end at once.
struct GestorZonaPerdida : GestorSoldadoPatio {
    int GoToPos(const PosMundo& p, float v, uint8_t c, int32_t a, uint8_t d, int32_t t, int32_t f) override {
        estadoForzado = estadoTrasOrden;
        return GestorSoldadoPatio::GoToPos(p, v, c, a, d, t, f);
    }
    int32_t estadoTrasOrden = GM::EN_CURSO;
};

// The yard split in two: the west half, where the soldier stands, and the east half, the lost zone
// MUELLE. The soldier faces east and the enemy, out of his sight, stands in the zone.
class ZonaPerdidaAtaque : public SoldadoPatio {
protected:
    std::string FuenteSuelo() const override {
        return "ZONA MUELLE\nV 0 0\nV 1000 0\nV 2000 0\nV 0 2000\nV 1000 2000\nV 2000 2000\n"
               "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
               "POLIGONO 1 2 5 4 ALTURA 0 FLAGS TRANSITABLE ZONAS MUELLE\n";
    }
    void SetUp() override {
        SoldadoPatio::SetUp();
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = zona = new GestorZonaPerdida);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        muelle = tabla->GetSector(0)->GetPoligono(1);
        escenarios.escenarios[0].nombre = "PATIO";
        mundo.gestoresMapa = &gestores;
        gestores.zonasPerdidas = std::make_unique<ZonasPerdidas>();
        // The second entry is the yard's: the first names no known scenario.
        CargaZonas("( [ .ZONA MUELLE .ESC NINGUNO .PUNTOS ( ( 1 1 0 ) ) ]"
                   "  [ .ZONA MUELLE .ESC PATIO .PUNTOS ( ( 1200 100 0 ) ( 5000 5000 0 ) ( 1800 1900 0 ) ) ] )");
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        otro.bando = otro.bandoOriginal = BANDO_ALIADO;
        Situa(otro, 1500, 100);
        otro.poligono = muelle;
    }
    void TearDown() override {
        mundo.gestoresMapa = nullptr;
        SoldadoPatio::TearDown();
    }
    void CargaZonas(const char* texto) { ASSERT_EQ(gestores.zonasPerdidas->Load(Nodo(texto)), 0); }
    Objetivo Enemigo() {
        Objetivo o;
        o.SetBichoPos(&otro, PosMundo{otro.pos[0], otro.pos[1], otro.pos[2], otro.poligono});
        return o;
    }
    // Facing the enemy without seeing him: the attack goes straight to the chase.
    void Persigue() { s.IniciaAtacar(Enemigo()); }
    void Acaba() {
        if (s.modo == CAS::MSA_ACCION) s.AbandonaAccion();
        gm->estadoForzado = GM::EN_CURSO;
        zona->estadoTrasOrden = GM::EN_CURSO;
    }

    GestoresMapa gestores;
    GestorZonaPerdida* zona = nullptr;
    PoligonoSuelo* muelle = nullptr;
};

} // namespace

TEST_F(ZonaPerdidaAtaque, ElEnemigoEnUnaZonaPerdidaSeBuscaPorSusPuntos) {
    Persigue();
    ASSERT_TRUE(EnAccion(1));
    ASSERT_EQ(s.fase, 9);
    EXPECT_EQ(s.zonaPerdida, 1);
    EXPECT_EQ(s.puntoZona, 1);
    EXPECT_EQ(gm->destino.x, 1200.0f);
    EXPECT_EQ(gm->destino.y, 100.0f);
    EXPECT_EQ(gm->destino.poligono, muelle);
    EXPECT_EQ(gm->corre, 1);
    EXPECT_EQ(gm->velocidadOrden, 5.5f);
    EXPECT_EQ(gm->flagsOrden, 0x4B);
    // On the way.
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 9);
    // There: the next point, passing over the one without a floor.
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 9);
    EXPECT_EQ(s.puntoZona, 3);
    EXPECT_EQ(gm->destino.x, 1800.0f);
    EXPECT_EQ(gm->destino.y, 1900.0f);
    // A failed run also goes on; with no point left he stands alert.
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 3);
    EXPECT_EQ(s.indicadorVisible, 1);

    // A run that ends as it is ordered leaves him alert at once.
    Acaba();
    Persigue();
    ASSERT_EQ(s.fase, 9);
    zona->estadoTrasOrden = GM::HECHO;
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 3);
    EXPECT_EQ(s.puntoZona, 3);
    EXPECT_EQ(gm->destino.x, 1800.0f) << "the last point was ordered";
}

TEST_F(ZonaPerdidaAtaque, SinPuntosFueraDeLaZonaOSinZonasNoSeBuscaLaZona) {
    // A zone without points: straight to the alert.
    CargaZonas("( [ .ZONA MUELLE .ESC PATIO ] )");
    int antes = gm->ordenes;
    Persigue();
    EXPECT_EQ(s.fase, 3);
    EXPECT_EQ(gm->ordenes, antes);

    // Points without any floor: the same.
    Acaba();
    CargaZonas("( [ .ZONA MUELLE .ESC PATIO .PUNTOS ( ( 5000 5000 0 ) ( -10 -10 0 ) ) ] )");
    antes = gm->ordenes;
    Persigue();
    EXPECT_EQ(s.fase, 3);
    EXPECT_EQ(gm->ordenes, antes);

    // An enemy outside the zone is chased as ever.
    Acaba();
    CargaZonas("( [ .ZONA MUELLE .ESC PATIO .PUNTOS ( ( 1200 100 0 ) ) ] )");
    Situa(otro, 800, 100);
    Persigue();
    EXPECT_EQ(s.fase, 2);
    EXPECT_EQ(gm->destino.poligono, suelo);

    // A shout from the enemy in the zone during the chase: chased again, past the zone.
    Situa(otro, 1500, 100);
    otro.poligono = muelle;
    sen->pendientes.Clear();
    Estimulo e;
    e.tipo = 27;
    e.pos = PosMundo{1500.0f, 100.0f, 0.0f, muelle};
    RefSegura::Set(&e.objeto, &otro);
    ASSERT_TRUE(sen->pendientes.Add(e));
    sen->nuevoEstimulo = sen->releer = 1;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 2);
    EXPECT_EQ(s.objetivoAtaque.GetPosicion().x, 1500.0f);
    RefSegura::Reset(&e.objeto);
    sen->pendientes.Clear();
}
