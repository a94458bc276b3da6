// The weapon in hand: choosing the kind, bullets, the shots' interaction numbers and refusals, the
// slingshot, the machine gun's burst, the draw/holster cycle, the status record and the saved block.
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Tests the weapon through a subclass that turns its contacts with the world into records:
// interaction tests and starts go to one list of Llamada, messages and animations to two others,
// while the test sets the answers for difficulty, window, invulnerability and animation state. The
// fixture builds a shooter with contents and an interface record; Lleva puts items with a bullet
// count in those contents. A test chooses a kind, fires or draws, advances with Update, then
// compares the records, the bullets left and the weapon's state. A running shot refuses the next,
// so Termina plays it out in between.
struct Llamada {
    char clase; // 'T' test, 'S' start
    int32_t numero;
    Bicho* objetivo;
    float p[3];
    int32_t opciones;
};

// The weapon with the world and the unit replaced by records.
class ArmaPrueba : public ArmaEnMano {
public:
    std::vector<Llamada> llamadas;
    std::vector<int32_t> anims;
    struct Mensaje {
        Bicho* destino;
        int32_t numero;
        Bicho* objeto;
    };
    std::vector<Mensaje> mensajes;
    bool pasa = true;
    bool ventana = false;
    bool invulnerable = false;
    int32_t dificultad = 1;
    // Does not move by itself: a draw or holster goes on until the test writes another state here.
    int32_t estadoAnim = ReproductorAnim::REPRODUCIENDO;

    std::vector<Llamada> De(char clase) const {
        std::vector<Llamada> v;
        for (const Llamada& l : llamadas)
            if (l.clase == clase) v.push_back(l);
        return v;
    }

protected:
    // The comma notes the call first, then returns pasa, so failed tests are in the list too.
    // Tests have no options to note, hence the 0.
    bool TestBicho(int32_t n, Bicho* o, int32_t) override { return Anota('T', n, o, nullptr, 0), pasa; }
    bool TestBichoB(int32_t n, Bicho* o, int32_t) override { return Anota('T', n, o, nullptr, 0), pasa; }
    bool TestPos(int32_t n, const float p[3], int32_t, int32_t) override { return Anota('T', n, nullptr, p, 0), pasa; }
    void StartBicho(int32_t n, Bicho* o, int32_t, int32_t op) override { Anota('S', n, o, nullptr, op); }
    void StartBichoB(int32_t n, Bicho* o, int32_t, int32_t op) override { Anota('S', n, o, nullptr, op); }
    void StartPos(int32_t n, const float p[3], int32_t, int32_t, int32_t op) override { Anota('S', n, nullptr, p, op); }
    void EnviaMensaje(Bicho* d, int32_t m, Bicho* o) override { mensajes.push_back({d, m, o}); }
    void StartAnim(int32_t id) override { anims.push_back(id); }
    int32_t GetEstadoAnim() const override { return estadoAnim; }
    bool IsInvulnerable() const override { return invulnerable; }
    int32_t GetDificultad() const override { return dificultad; }
    bool UsaVentana() const override { return ventana; }

private:
    // The position is copied because p belongs to the caller; without one, the coordinates stay 0.
    void Anota(char c, int32_t n, Bicho* o, const float* p, int32_t op) {
        Llamada l{c, n, o, {}, op};
        if (p) l.p[0] = p[0], l.p[1] = p[1], l.p[2] = p[2];
        llamadas.push_back(l);
    }
};

// A carried item of a type with a bullet count.
struct Objeto {
    // The count goes in word 1 of the type data, which the weapon lowers when it spends a bullet.
    Objeto(uint32_t tipo, int32_t balas) : bicho("OBJETO") {
        bicho.tipo = tipo;
        datos.palabras[1] = balas;
        bicho.datosTipo = &datos;
    }
    // datos is destroyed before bicho, being declared after it, so the pointer is dropped first.
    ~Objeto() { bicho.datosTipo = nullptr; }
    int32_t Balas() const { return datos.palabras[1]; }
    Bicho bicho;
    DatosEspecificos datos;
};

// Init comes before SetBicho, and tests that need other parameters repeat the pair in that order.
// The shooter's contents are made with new and deleted by the destructor, while the items they
// refer to are still alive in objetos.
class ArmaEnManoPrueba : public ::testing::Test {
protected:
    ArmaEnManoPrueba() : tirador("COMANDO") {
        tirador.contenido = new ContenidoBicho;
        tirador.contenido->Init(&tirador);
        tirador.interfaz = &interfaz;
        arma.Init(static_cast<const NodoMsb*>(nullptr));
        arma.SetBicho(&tirador, nullptr);
    }
    ~ArmaEnManoPrueba() override {
        delete tirador.contenido;
        tirador.contenido = nullptr;
        tirador.interfaz = nullptr;
    }
    // Items sit behind unique_ptr, so the returned reference stays good when the vector grows, and
    // also after FreeEntradas, which empties the contents list and not objetos.
    Objeto& Lleva(uint32_t tipo, int32_t balas) {
        objetos.push_back(std::make_unique<Objeto>(tipo, balas));
        auto* e = new EntradaContenido;
        e->bicho = &objetos.back()->bicho;
        tirador.contenido->GetLista().Add(e);
        return *objetos.back();
    }
    // Ends a running shot: the countdown reaches 0.
    void Termina() {
        // Bounded at 1000 ticks so that a shot that does not end cannot hang the run.
        for (int i = 0; i < 1000 && arma.GetEstado() == ArmaEnMano::EN_CURSO; ++i) arma.Update();
    }

    std::vector<std::unique_ptr<Objeto>> objetos;
    Bicho tirador;
    EstadoInterfazUnidad interfaz;
    ArmaPrueba arma;
};

TEST_F(ArmaEnManoPrueba, SeleccionPideArmaConBalasYVuelveAlTipoEnMano) {
    Lleva(TPB_PISTOLA, 8);
    Lleva(TPB_RIFLE, 0);
    Lleva(TPB_METRALLETA, 32000);
    struct Caso {
        int32_t tipo;
        int r;
        int32_t enMano;
    };
    // In sequence: each starts from the previous case's kind in hand.
    const Caso casos[] = {
        {ArmaEnMano::PISTOLA, 0, 1},
        {ArmaEnMano::RIFLE_CORTO, 1, 1},
        {ArmaEnMano::FRANCOTIRADOR, 1, 1},
        {6, 1, 1},
        {ArmaEnMano::METRALLETA, 0, 4},
        {ArmaEnMano::BAZOOKA, 1, 4},
        {ArmaEnMano::NINGUNA, 0, 0},
        {ArmaEnMano::NINGUNA, 1, 0},
        {99, 1, 0},
    };
    // The kind in hand goes 1, 1, 1, 1, 4, 4, 0, 0, 0: refusals leave it alone. The rifle is
    // carried with 0 bullets and so is refused; NINGUNA works from 4 to 0 but is refused when
    // already 0.
    for (const Caso& c : casos) {
        // 42 matches no expected result, so a refused call must itself write the kind in hand back
        // into tipoPedido.
        arma.tipoPedido = 42;
        EXPECT_EQ(arma.SelectArma(c.tipo), c.r) << c.tipo;
        EXPECT_EQ(arma.tipoActual, c.enMano) << c.tipo;
        EXPECT_EQ(arma.tipoPedido, c.enMano) << c.tipo;
    }
    // Kind 0 during a holster is refused.
    ASSERT_EQ(arma.SelectArma(ArmaEnMano::PISTOLA), 0);
    arma.Enfundar();
    EXPECT_EQ(arma.SelectArma(ArmaEnMano::NINGUNA), 1);
    EXPECT_EQ(arma.tipoActual, ArmaEnMano::PISTOLA);

    // Confirming: 0 is refused unchanged, a kind not held returns to the one in hand.
    arma.tipoPedido = 0;
    EXPECT_EQ(arma.ConfirmaArma(), 1);
    EXPECT_EQ(arma.tipoPedido, 0);
    arma.tipoPedido = ArmaEnMano::RIFLE_CORTO;
    EXPECT_EQ(arma.CambiaArma(), 1);
    EXPECT_EQ(arma.tipoPedido, ArmaEnMano::PISTOLA);
    arma.tipoPedido = ArmaEnMano::METRALLETA;
    // A successful change drops the pending holster request and leaves the weapon posted, which
    // makes the next shot skip its test.
    arma.pideEnfundar = 1;
    EXPECT_EQ(arma.CambiaArma(), 0);
    EXPECT_EQ(arma.tipoActual, ArmaEnMano::METRALLETA);
    EXPECT_TRUE(arma.posteado);
    EXPECT_FALSE(arma.pideEnfundar);
}

TEST_F(ArmaEnManoPrueba, BalaIlimitadaNoSeGastaYSePrefiere) {
    Objeto& vacia = Lleva(TPB_PISTOLA, 0);
    Objeto& negativa = Lleva(TPB_PISTOLA, INT32_MIN);
    Objeto& limitada = Lleva(TPB_PISTOLA, 2);
    Objeto& ilimitada = Lleva(TPB_PISTOLA, 32000);
    Objeto& otra = Lleva(TPB_RIFLE, 5);
    arma.tipoActual = ArmaEnMano::PISTOLA;
    // The limited pistol comes earlier in the contents, yet the 32000 one is chosen and stays as
    // it is. Empty and negative counts are passed over; taking one from INT32_MIN would overflow.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(arma.GastaBala());
    EXPECT_EQ(ilimitada.Balas(), 32000);
    EXPECT_EQ(limitada.Balas(), 2);
    EXPECT_EQ(vacia.Balas(), 0);
    EXPECT_EQ(negativa.Balas(), INT32_MIN);
    EXPECT_EQ(otra.Balas(), 5);

    // With the unlimited item emptied the limited one pays: 2 to 1, still 1 while invulnerable,
    // then 0, and the next request fails.
    ilimitada.datos.palabras[1] = 0;
    EXPECT_TRUE(arma.GastaBala());
    EXPECT_EQ(limitada.Balas(), 1);
    arma.invulnerable = true;
    EXPECT_TRUE(arma.GastaBala());
    EXPECT_EQ(limitada.Balas(), 1);
    arma.invulnerable = false;
    EXPECT_TRUE(arma.GastaBala());
    EXPECT_FALSE(arma.GastaBala());
    EXPECT_EQ(limitada.Balas(), 0);

    // The rifle still holds 5, and it does not feed FRANCOTIRADOR.
    for (int32_t t : {ArmaEnMano::NINGUNA, ArmaEnMano::TIRACHINAS, ArmaEnMano::FRANCOTIRADOR}) {
        arma.tipoActual = t;
        EXPECT_FALSE(arma.GastaBala()) << t;
    }
}

// The weapon's own test at a window's occupant looks through the dummy the occupant shows there: one
// without a dummy is not shot at, from a window or otherwise, and keeps the bullets.
TEST_F(ArmaEnManoPrueba, UnOcupanteSinDummyNoRecibeDisparo) {
    // TestBichoB is left as the weapon has it, since its look for a dummy is what is tested;
    // ArmaPrueba would answer with pasa.
    struct ArmaSinDummy : ArmaEnMano {
        bool ventana = false;
        void StartAnim(int32_t) override {}
        bool UsaVentana() const override { return ventana; }
    } real;
    real.Init(static_cast<const NodoMsb*>(nullptr));
    real.SetBicho(&tirador, nullptr);
    Objeto& o = Lleva(TPB_PISTOLA, 10);
    Bicho ocupante("OCUPANTE");
    for (bool ventana : {false, true}) {
        real.tipoActual = ArmaEnMano::PISTOLA;
        real.ventana = ventana;
        EXPECT_EQ(real.DispararABichoB(&ocupante), 1) << ventana;
        EXPECT_EQ(o.Balas(), 10) << ventana;
        EXPECT_NE(real.accion, 3) << ventana;
    }
}

TEST_F(ArmaEnManoPrueba, CadaDisparoUsaSuNumeroDeInteraccion) {
    Bicho blanco("BLANCO");
    blanco.pos[0] = 300.0f;
    struct Caso {
        int32_t tipo;
        uint32_t objeto;
        int32_t numeros[3][2]; // character, window occupant, position; from a window, otherwise
    };
    // Read as numeros[target][v], where v = 0 is from a window: a pistol aimed at a position uses
    // 54 from a window and 32 otherwise.
    const Caso casos[] = {
        {ArmaEnMano::PISTOLA, TPB_PISTOLA, {{11, 2}, {26, 19}, {54, 32}}},
        {ArmaEnMano::RIFLE_CORTO, TPB_RIFLE, {{10, 9}, {25, 24}, {52, 51}}},
        {ArmaEnMano::ARPON, TPB_ARPON, {{1, 0}, {16, 15}, {31, 30}}},
        {ArmaEnMano::BAZOOKA, TPB_BAZOOKA, {{6, 5}, {18, 17}, {61, 60}}},
    };
    for (const Caso& c : casos)
        for (int blancoTipo = 0; blancoTipo < 3; ++blancoTipo)
            for (int v = 0; v < 2; ++v) {
                // A fresh item for each of the 24 shots; with the contents emptied at the end of
                // the pass, it is the one that must go from 10 to 9.
                Objeto& o = Lleva(c.objeto, 10);
                arma.tipoActual = c.tipo;
                arma.ventana = v == 0;
                arma.llamadas.clear();
                const int r = blancoTipo == 0   ? arma.DispararABicho(&blanco)
                              : blancoTipo == 1 ? arma.DispararABichoB(&blanco)
                                                : arma.DispararAPos(1.0f, 2.0f, 3.0f);
                const int32_t n = c.numeros[blancoTipo][v];
                ASSERT_EQ(r, 0) << c.tipo << " " << blancoTipo << " " << v;
                ASSERT_EQ(arma.De('S').size(), 1u) << c.tipo << " " << blancoTipo << " " << v;
                EXPECT_EQ(arma.De('S')[0].numero, n);
                EXPECT_EQ(arma.De('S')[0].opciones, 1);
                // The test must ask about the same interaction that is then started, or it would
                // approve a different one.
                for (const Llamada& l : arma.De('T')) EXPECT_EQ(l.numero, n);
                EXPECT_EQ(o.Balas(), 9);
                EXPECT_EQ(arma.accion, blancoTipo == 0 ? 4 : blancoTipo == 1 ? 3 : 5);
                EXPECT_TRUE(arma.IsDesenfundada());
                Termina();
                tirador.contenido->FreeEntradas();
            }

    // A posted weapon skips the test and starts without the test flag.
    Lleva(TPB_PISTOLA, 10);
    arma.tipoActual = ArmaEnMano::PISTOLA;
    arma.ventana = false;
    arma.posteado = 1;
    // A failing test would refuse the shot, so its success proves that no test was asked.
    arma.pasa = false;
    arma.llamadas.clear();
    ASSERT_EQ(arma.DispararABicho(&blanco), 0);
    ASSERT_EQ(arma.llamadas.size(), 1u);
    EXPECT_EQ(arma.llamadas[0].clase, 'S');
    EXPECT_EQ(arma.llamadas[0].opciones, 0);
}

TEST_F(ArmaEnManoPrueba, DisparoRechazadoDuranteRecargaOEnCurso) {
    ParametrosPrueba parametros;
    ASSERT_TRUE(parametros.Escribe("( TRECARGAPISTOLANORMAL INT 3 ) ( TRECARGAPISTOLADIFICIL INT 7 )"));
    // The constructor's Init ran before these parameters were written, so Init is repeated to read
    // them. Difficulty 1 takes the normal time 3, 2 takes the hard time 7, and 5, which matches
    // neither, gives 0.
    arma.Init(static_cast<const NodoMsb*>(nullptr));
    arma.SetBicho(&tirador, nullptr);
    EXPECT_EQ(arma.tiemposRecarga[ArmaEnMano::GetIndiceRecarga(ArmaEnMano::PISTOLA)], 3);
    arma.dificultad = 2;
    arma.Init(static_cast<const NodoMsb*>(nullptr));
    arma.SetBicho(&tirador, nullptr);
    EXPECT_EQ(arma.tiemposRecarga[0], 7);
    arma.dificultad = 5;
    arma.Init(static_cast<const NodoMsb*>(nullptr));
    arma.SetBicho(&tirador, nullptr);
    EXPECT_EQ(arma.tiemposRecarga[0], 0);
    arma.tiemposRecarga[0] = 3;

    Objeto& pistola = Lleva(TPB_PISTOLA, 10);
    Bicho blanco("BLANCO");
    ASSERT_EQ(arma.SelectArma(ArmaEnMano::PISTOLA), 0);
    ASSERT_EQ(arma.DispararAPos(1, 2, 3), 0);
    EXPECT_EQ(arma.recarga, 3);
    // The firing action runs: refused, the target kept.
    EXPECT_EQ(arma.DispararABicho(&blanco), 1);
    EXPECT_EQ(arma.destino[0], 1.0f);
    // The countdown goes from 3 to 2 to 1 with the shot still running, and the third tick brings
    // it to 0 and ends it; the whole shot cost one bullet.
    arma.Update();
    arma.Update();
    EXPECT_EQ(arma.GetEstado(), ArmaEnMano::EN_CURSO);
    arma.Update();
    EXPECT_EQ(arma.GetEstado(), ArmaEnMano::TERMINADO);
    EXPECT_EQ(pistola.Balas(), 9);

    // The countdown still runs: refused.
    arma.recarga = 1;
    // The state is already TERMINADO, so recarga alone causes this refusal.
    EXPECT_EQ(arma.DispararABicho(&blanco), 1);
    arma.recarga = 0;
    // A failed test is refused without a shot.
    arma.pasa = false;
    EXPECT_EQ(arma.DispararABicho(&blanco), 1);
    EXPECT_EQ(pistola.Balas(), 9);
    arma.pasa = true;
    // No bullet left: the shot still runs its animation and reload, with no interaction.
    pistola.datos.palabras[1] = 0;
    arma.llamadas.clear();
    EXPECT_EQ(arma.DispararABicho(&blanco), 0);
    EXPECT_TRUE(arma.De('S').empty());
    EXPECT_EQ(arma.recarga, 3);
}

TEST_F(ArmaEnManoPrueba, TirachinasEnviaMensajeSinGastarBalas) {
    Objeto& tirachinas = Lleva(TPB_TIRACHINAS, 1);
    Bicho blanco("BLANCO");
    ASSERT_EQ(arma.SelectArma(ArmaEnMano::TIRACHINAS), 0);
    ASSERT_EQ(arma.DispararABicho(&blanco), 0);
    ASSERT_EQ(arma.mensajes.size(), 1u);
    EXPECT_EQ(arma.mensajes[0].destino, &blanco);
    EXPECT_EQ(arma.mensajes[0].numero, 223);
    EXPECT_EQ(arma.mensajes[0].objeto, &tirador);
    EXPECT_TRUE(arma.De('S').empty());
    EXPECT_EQ(tirachinas.Balas(), 1);
    Termina();
    // A position has nobody to receive the message: the shot is accepted and sends nothing.
    ASSERT_EQ(arma.DispararAPos(5, 5, 0), 0);
    EXPECT_EQ(arma.mensajes.size(), 1u);
    EXPECT_TRUE(arma.De('S').empty());
}

TEST_F(ArmaEnManoPrueba, RafagaOchoDisparosUnoPorTickSinBalasSigueAvanzando) {
    Objeto& metralleta = Lleva(TPB_METRALLETA, 3);
    ASSERT_EQ(arma.SelectArma(ArmaEnMano::METRALLETA), 0);
    ASSERT_EQ(arma.DispararAPos(500.0f, 0.0f, 10.0f), 0);
    EXPECT_TRUE(arma.rafaga.activa);
    EXPECT_TRUE(arma.De('S').empty());
    // The aim is taken from x = -100, so d = 500 + 100. Three degrees at 600 are about 31.4 units,
    // over 30, and the step becomes about 1.43 degrees. paso is a binary angle, where 2^31 is half
    // a turn.
    const uint32_t paso = arma.rafaga.paso;
    // d = 600 spreads 3 degrees over more than 30 units: the step narrows to 15 units.
    EXPECT_NEAR(std::atan2(15.0, std::sqrt(600.0 * 600.0 - 15.0)), double(paso) * 3.14159265358979 / 2147483648.0,
                1e-6);
    std::vector<Llamada> tests;
    for (int tick = 0; tick < 8; ++tick) {
        arma.llamadas.clear();
        arma.Update();
        ASSERT_EQ(arma.De('T').size(), 1u) << tick;
        tests.push_back(arma.De('T')[0]);
        // Three bullets start three interactions; the other five ticks still test and advance, so
        // the burst keeps its length.
        EXPECT_EQ(arma.De('S').size(), tick < 3 ? 1u : 0u) << tick;
    }
    EXPECT_EQ(metralleta.Balas(), 0);
    for (int i = 0; i < 8; ++i) {
        // Shots run from -4 to +3 steps. The unsigned product wraps and the cast to int32_t makes
        // it negative again: shot 0 lands at y of about -59.9, shot 4 straight ahead at 0, shot 7
        // at about 45.
        const double a = double(int32_t(uint32_t(i - 4) * paso)) * 3.14159265358979 / 2147483648.0;
        EXPECT_EQ(tests[i].numero, 34);
        EXPECT_NEAR(tests[i].p[0], -100.0 + std::cos(a) * 600.0, 0.05) << i;
        EXPECT_NEAR(tests[i].p[1], std::sin(a) * 600.0, 0.05) << i;
        EXPECT_EQ(tests[i].p[2], 60.0f);
    }
    // A finished burst goes to INACTIVO, not to TERMINADO as a single shot does, and a further
    // tick does nothing.
    EXPECT_FALSE(arma.rafaga.activa);
    EXPECT_EQ(arma.accion, 0);
    EXPECT_EQ(arma.GetEstado(), ArmaEnMano::INACTIVO);
    arma.llamadas.clear();
    arma.Update();
    EXPECT_TRUE(arma.llamadas.empty());
}

TEST_F(ArmaEnManoPrueba, RafagaCercanaConservaTresGrados) {
    Lleva(TPB_METRALLETA, 32000);
    ASSERT_EQ(arma.SelectArma(ArmaEnMano::METRALLETA), 0);
    // The moved origin lies 2 units from the target: d^2 is below 10.
    ASSERT_EQ(arma.DispararAPos(-100.0f, 2.0f, 0.0f), 0);
    // 0x2222222 is 3 degrees, 2^32 / 120. The narrowed step of the previous test takes the square
    // root of d^2 - 15, which is negative for d^2 = 4, so a target this near must keep the plain
    // step.
    EXPECT_EQ(arma.rafaga.paso, 0x2222222u);
    for (int tick = 0; tick < 8; ++tick) arma.Update();
    const std::vector<Llamada> s = arma.De('S');
    ASSERT_EQ(s.size(), 8u);
    for (const Llamada& l : s) EXPECT_TRUE(std::isfinite(l.p[0]) && std::isfinite(l.p[1]));
}

TEST_F(ArmaEnManoPrueba, DesenfundarYEnfundarSegunElReproductor) {
    Lleva(TPB_PISTOLA, 5);
    ASSERT_EQ(arma.SelectArma(ArmaEnMano::PISTOLA), 0);
    ASSERT_EQ(arma.Desenfundar(), 0);
    EXPECT_EQ(arma.anims.size(), 1u);
    EXPECT_EQ(arma.Desenfundar(), 0);
    EXPECT_EQ(arma.anims.size(), 1u);
    EstadoInterfazUnidad e;
    arma.RellenaEstado(e);
    EXPECT_TRUE(e.p.flagsSituacion & 0x8000);
    arma.Update();
    EXPECT_EQ(arma.GetEstado(), ArmaEnMano::EN_CURSO);
    EXPECT_FALSE(arma.GetFlagObjetivo()); // not in the hand before the draw ends
    arma.estadoAnim = ReproductorAnim::TERMINADA;
    arma.Update();
    EXPECT_EQ(arma.GetEstado(), ArmaEnMano::TERMINADO);
    EXPECT_TRUE(arma.IsDesenfundada());
    EXPECT_TRUE(arma.GetFlagObjetivo());

    // A holster that the player reports stopped is interrupted and keeps the weapon.
    arma.PideEnfundar();
    // The request is turned into the ENFUNDAR action by Update, which also clears it.
    arma.estadoAnim = ReproductorAnim::REPRODUCIENDO;
    arma.Update();
    EXPECT_EQ(arma.accion, ArmaEnMano::ENFUNDAR);
    EXPECT_FALSE(arma.pideEnfundar);
    arma.estadoAnim = ReproductorAnim::PARADA;
    arma.Update();
    EXPECT_EQ(arma.GetEstado(), ArmaEnMano::INTERRUMPIDO);
    EXPECT_EQ(arma.tipoActual, ArmaEnMano::PISTOLA);

    arma.Enfundar();
    // The animation reported as finished, not stopped, is what takes the weapon out of the hand.
    arma.estadoAnim = ReproductorAnim::TERMINADA;
    arma.Update();
    EXPECT_EQ(arma.GetEstado(), ArmaEnMano::TERMINADO);
    EXPECT_EQ(arma.tipoActual, ArmaEnMano::NINGUNA);
    EXPECT_FALSE(arma.IsDesenfundada());
    EXPECT_FALSE(arma.GetFlagObjetivo());

    // An unknown action ends interrupted; putting away needs a weapon in hand.
    arma.accion = 9;
    arma.estado = ArmaEnMano::EN_CURSO;
    arma.Update();
    EXPECT_EQ(arma.accion, 0);
    EXPECT_EQ(arma.GetEstado(), ArmaEnMano::INTERRUMPIDO);
    EXPECT_EQ(arma.Guardar(), 1);
}

TEST_F(ArmaEnManoPrueba, EstadoSumaMunicionConTope) {
    Lleva(TPB_PISTOLA, 20000);
    Lleva(TPB_PISTOLA, 20000);
    Lleva(TPB_BAZOOKA, 2);
    Lleva(TPB_METRALLETA, 30);
    Lleva(TPB_ARPON, 4);
    Lleva(TPB_ARPON, -7);
    ASSERT_EQ(arma.SelectArma(ArmaEnMano::METRALLETA), 0);
    EstadoInterfazUnidad e;
    arma.RellenaEstado(e);
    // 20000 + 20000 = 40000 is capped at 32000. For the harpoon, the -7 is left out rather than
    // subtracted: 4, not -3.
    EXPECT_EQ(e.p.municionPistola, 32000);
    EXPECT_EQ(e.p.municionBazooka, 2);
    EXPECT_EQ(e.p.municionRifleCorto, 0);
    EXPECT_EQ(e.p.municionMetralleta, 30);
    EXPECT_EQ(e.p.municionArpon, 4);
    EXPECT_TRUE(e.p.flagsSituacion & 0x4000000);
    EXPECT_FALSE(e.p.flagsSituacion & 0x1000000);
    EXPECT_EQ(e.tipoArmaPedido, ArmaEnMano::METRALLETA);

    // Shown ammunition keeps the selection on the kind in hand.
    arma.RellenaEstado(interfaz);
    EXPECT_TRUE(arma.TieneBalas());
    // interfaz is the shooter's own record, filled just above; the earlier e was a local one that
    // the weapon does not keep.
    arma.tipoPedido = ArmaEnMano::PISTOLA;
    arma.Update();
    EXPECT_EQ(arma.tipoPedido, ArmaEnMano::METRALLETA);
}

TEST_F(ArmaEnManoPrueba, BloqueGuardadoCompletoYComprobado) {
    arma.accion = ArmaEnMano::DISPARO_POS;
    arma.estado = ArmaEnMano::EN_CURSO;
    arma.tipoActual = ArmaEnMano::METRALLETA;
    arma.tipoPedido = ArmaEnMano::PISTOLA;
    arma.destino[0] = 1.5f;
    arma.desenfundada = 1;
    arma.animActual = 17;
    for (int i = 0; i < ArmaEnMano::kNumRecargas; ++i) arma.tiemposRecarga[i] = 10 + i;
    arma.recarga = 4;
    arma.rafaga.activa = 1;
    arma.rafaga.ticks = 1;
    arma.rafaga.restantes = 5;
    arma.rafaga.direccion = 0x80000000u;
    arma.rafaga.altura = 9.0f;
    // Without a shooter the three references are saved empty, so the offsets checked below do not
    // depend on an entity.
    arma.SetBicho(nullptr, nullptr);

    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(arma.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // 36 bytes, three empty references, 28 bytes, then the 40-byte burst.
    ASSERT_GT(bytes.size(), 36u + 28u + 40u);
    // Counted back from the end, so the length of the saved references does not matter.
    const size_t rafaga = bytes.size() - 40u;
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[8], 4);
    EXPECT_EQ(bytes[29], 1);         // weapon drawn
    EXPECT_EQ(bytes[rafaga - 4], 4); // reload countdown
    EXPECT_EQ(bytes[rafaga], 1);     // burst active, then three zero bytes
    EXPECT_EQ(bytes[rafaga + 1] | bytes[rafaga + 2] | bytes[rafaga + 3], 0);

    ArmaPrueba leida;
    ASSERT_EQ(leida.Serializa(0, Lector(bytes).get()), 0);
    EXPECT_EQ(leida.accion, ArmaEnMano::DISPARO_POS);
    EXPECT_EQ(leida.tipoActual, ArmaEnMano::METRALLETA);
    EXPECT_EQ(leida.tipoPedido, ArmaEnMano::PISTOLA);
    EXPECT_EQ(leida.destino[0], 1.5f);
    EXPECT_TRUE(leida.IsDesenfundada());
    EXPECT_EQ(leida.animActual, 17);
    EXPECT_EQ(leida.tiemposRecarga[5], 15);
    EXPECT_EQ(leida.recarga, 4);
    EXPECT_EQ(leida.rafaga.restantes, 5);
    EXPECT_EQ(leida.rafaga.direccion, 0x80000000u);
    EXPECT_EQ(leida.rafaga.altura, 9.0f);

    // Out-of-range words and a short stream are refused, leaving the object as it was.
    struct Dano {
        size_t offset;
        uint8_t valor;
    };
    for (const Dano& d : {Dano{8, 99}, Dano{4, 7}, Dano{rafaga + 8, 9}, Dano{rafaga + 4, 0xff}}) {
        std::vector<uint8_t> malo = bytes;
        malo[d.offset] = d.valor;
        // 0xff stands for a whole word of -1, so the other three bytes are filled too; the other
        // cases change one byte.
        if (d.valor == 0xff) malo[d.offset + 1] = malo[d.offset + 2] = malo[d.offset + 3] = 0xff;
        ArmaPrueba otra;
        EXPECT_EQ(otra.Serializa(0, Lector(malo).get()), 1) << d.offset;
        // A refused load must not leave part of the block in the object: in the burst cases the
        // kind at byte 8 is still a good 4, yet tipoActual stays 0.
        EXPECT_EQ(otra.tipoActual, 0) << d.offset;
    }
    // One missing byte is enough; it belongs to the burst, the last part.
    std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 1);
    ArmaPrueba otra;
    EXPECT_EQ(otra.Serializa(0, Lector(corto).get()), 1);
    EXPECT_EQ(otra.accion, 0);
}

} // namespace
