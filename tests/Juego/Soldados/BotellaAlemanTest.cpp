// The soldier and a bottle: the walk to one lying free that reserves it, the wait, the pick-up on the
// event frame that arms his idle drink, the drink of his own bottle that leaves him drunk or knocked
// out, a comrade's reservation, the failed walk, and the saved block.
#include "SoldadoPatio.h"

#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "comun/StreamsGrabacion.h"

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

constexpr uint32_t kBotellaReservadaPrueba = 0x800;

class BotellaSoldado : public SoldadoPatio {
protected:
    void SetUp() override {
        SoldadoPatio::SetUp();
        ASSERT_EQ(contenido.Init(&b), 0);
        b.contenido = &contenido;
        ASSERT_EQ(cuerpo.Set(60.0f, 12.0f), 0);
        b.volumen = &cuerpo;
        otro.tipo = TPB_BOTELLA;
        otro.bandoOriginal = otro.bando = BANDO_NEUTRAL;
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        s.flags |= CAS::FL_PUEDE_SALIR;
    }
    void TearDown() override {
        if (otro.contenedor) contenido.Remove(&otro);
        b.contenido = nullptr;
        b.volumen = nullptr;
        mundo.bichosABorrar.Vacia();
        SoldadoPatio::TearDown();
    }
    // He sees the bottle (kind 46) and sets off for it.
    void VeBotella() {
        PonEstimulo(46, Punto(150, 100), &otro);
        ASSERT_TRUE(s.ReaccionaEstimulo(false));
        ASSERT_TRUE(EnAccion(36));
    }
    ContenidoBicho contenido;
    ColisionCilindro cuerpo;
};

} // namespace

TEST_F(BotellaSoldado, AndaLaReservaEsperaYLaCogeEnElFotogramaDelEvento) {
    VeBotella();
    EXPECT_EQ(s.fase, 123);
    EXPECT_EQ(gm->destino.x, 150.0f);
    EXPECT_EQ(gm->corre, 0);
    EXPECT_EQ(gm->velocidadOrden, 3.0f);
    EXPECT_EQ(gm->flagsOrden, 75);
    EXPECT_EQ(s.indicadorVisible, 1);
    EXPECT_NE(otro.flagsControl2 & kBotellaReservadaPrueba, 0u);
    EXPECT_EQ(s.hayPuntoInteres, 1);
    // Walking, not yet at it.
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 123);
    // Within reach while walking: he stops and waits 50 ticks.
    Situa(b, 140, 100);
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 124);
    EXPECT_EQ(s.indicadorVisible, 0);
    EXPECT_EQ(s.ticksBotella, 50);
    for (int i = 0; i < 49; ++i) s.ActualizaAccion();
    EXPECT_EQ(s.fase, 124);
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 125);
    // No animation: the event frame is the first, so the bottle is his at once; the pick-up keeps
    // the reservation.
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(36));
    EXPECT_EQ(otro.contenedor, &b);
    EXPECT_NE(s.flags & CAS::FL_BEBIDA_NARCOTIZADA, 0u) << "his next idle event drinks it";
    EXPECT_EQ(s.ticksEventoOcioso, 30);
    EXPECT_NE(otro.flagsControl2 & kBotellaReservadaPrueba, 0u);

    // A pick-up whose event frame is still ahead when it ends leaves the bottle on the ground.
    contenido.Remove(&otro);
    otro.contenedor = nullptr;
    otro.flagsControl2 = 0;
    s.flags &= ~CAS::FL_BEBIDA_NARCOTIZADA;
    VeBotella();
    s.FaseBeberBotella(125, true);
    s.ticksBotella = 2, s.ticksEventoCoger = 5;
    s.ActualizaAccion();
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(36));
    EXPECT_EQ(otro.contenedor, nullptr);
}

// His idle event hands the bottle back (kind 49): he drinks it in place, without leaving his mode
// first, and is drunk, or knocked out by a drugged one; the bottle leaves him for good.
TEST_F(BotellaSoldado, SuBotellaSeBebeYLoEmborrachaOLoDuerme) {
    struct Caso {
        const char* nombre;
        uint32_t tipo;
        int32_t modo;
        bool narcotizado;
    };
    const Caso casos[] = {
        {"plain bottle", TPB_BOTELLA, CAS::MSA_BEODO, false},
        {"drugged bottle", TPB_BOTELLA_NARCOTIZADA, CAS::MSA_ATONTADO, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        s.EntraRutinaPorDefecto();
        s.flags &= ~(CAS::FL_NARCOTIZADO | CAS::FL_ATONTADO | CAS::FL_INCAPACITADO);
        otro.tipo = c.tipo;
        otro.flagsControl2 = kBotellaReservadaPrueba;
        ASSERT_EQ(contenido.Add(&otro), 0);
        ASSERT_EQ(b.fuenteControl, 5);
        PonEstimulo(49, Punto(100, 100), &otro);
        ASSERT_TRUE(s.ReaccionaEstimulo(false));
        ASSERT_TRUE(EnAccion(36));
        EXPECT_EQ(b.fuenteControl, 5) << "started in place";
        EXPECT_EQ(s.fase, 126);
        EXPECT_EQ(gm->ordenes, 0) << "no walk to his own bottle";
        // No posture: no animation, the drink takes effect on the first tick.
        s.ActualizaAccion();
        EXPECT_EQ(s.modo, c.modo);
        EXPECT_EQ((s.flags & CAS::FL_NARCOTIZADO) != 0, c.narcotizado);
        EXPECT_EQ(otro.contenedor, nullptr);
        EXPECT_TRUE(mundo.bichosABorrar.Contiene(&otro));
        EXPECT_EQ(otro.flagsControl2 & kBotellaReservadaPrueba, 0u) << "the drink frees the mark";
        mundo.bichosABorrar.Vacia();
        otro.marcasMundo &= uint16_t(~FL_BICHO_A_BORRAR);
    }
}

// Refusals: a bottle a comrade is on his way to, a failed walk (which frees it and mutes the kind),
// a soldier held at his post (who shrugs), the alert, a busy shooter.
TEST_F(BotellaSoldado, LaBotellaAjenaOElCaminoFallidoSeAbandonan) {
    otro.flagsControl2 = kBotellaReservadaPrueba;
    PonEstimulo(46, Punto(150, 100), &otro);
    EXPECT_TRUE(s.ReaccionaEstimulo(false));
    EXPECT_FALSE(EnAccion(36)) << "reserved by another";
    EXPECT_EQ(gm->ordenes, 0);
    otro.flagsControl2 = 0;

    VeBotella();
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(36));
    EXPECT_EQ(otro.flagsControl2 & kBotellaReservadaPrueba, 0u);
    EXPECT_EQ(sen->estimulos[46].cuentaAtras, 1000);
    sen->SetCuentaAtras(46, 0);

    // Arrived but someone holds it, or not within reach.
    for (bool ajena : {true, false}) {
        SCOPED_TRACE(ajena ? "held by another" : "out of reach");
        s.EntraRutinaPorDefecto();
        otro.flagsControl2 = 0;
        VeBotella();
        Bicho ajeno{"AJENO9"};
        if (ajena) otro.contenedor = &ajeno;
        gm->estadoForzado = GM::HECHO;
        s.ActualizaAccion();
        otro.contenedor = nullptr;
        EXPECT_FALSE(EnAccion(36));
        EXPECT_NE(otro.flagsControl2 & kBotellaReservadaPrueba, 0u) << "left reserved";
    }
    otro.flagsControl2 = 0;

    struct Caso {
        const char* nombre;
        bool movil, latch;
        int32_t disparo;
        bool reacciona;
        int32_t accion;
    };
    const Caso casos[] = {
        {"held at his post", false, false, Disparador::DISP_NINGUNO, true, 42},
        {"alert latched", true, true, Disparador::DISP_NINGUNO, false, 0},
        {"firing", true, false, Disparador::DISP_DISPARANDO, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        s.EntraRutinaPorDefecto();
        s.flags = c.movil ? (s.flags | CAS::FL_PUEDE_SALIR) : (s.flags & ~CAS::FL_PUEDE_SALIR);
        s.latchAlerta = c.latch ? 1 : 0;
        s.GetDisparador()->estado = c.disparo;
        PonEstimulo(46, Punto(150, 100), &otro);
        EXPECT_EQ(s.ReaccionaEstimulo(false), c.reacciona);
        s.GetDisparador()->estado = Disparador::DISP_NINGUNO;
        s.latchAlerta = 0;
        EXPECT_EQ(s.modo == CAS::MSA_ACCION ? s.accion : 0, c.accion);
        EXPECT_EQ(otro.flagsControl2 & kBotellaReservadaPrueba, 0u);
    }
}

TEST_F(BotellaSoldado, LaBotellaVuelveEnteraEnElBloque) {
    VeBotella();
    s.FaseBeberBotella(124, true);
    s.ticksBotella = 23;
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    CAS c;
    auto l = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, l.get()), 0) << l->GetError();
    EXPECT_EQ(c.accion, 36);
    EXPECT_EQ(c.fase, 124);
    EXPECT_EQ(c.botella.GetBicho(), &otro);
    EXPECT_EQ(c.botella.posicion.x, 150.0f);
    EXPECT_EQ(c.ticksBotella, 23);
    c.Detach();
}
