// The patrol boat's pilot, with the quay's lorry as its boat: waiting without a start, the start
// event, the sweep, attacking a hostile with the reload, answering an alarm, looking round and
// returning, and the saved block.
#include "Juego/Comportamientos/ComporConductorPatrullera.h"

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/Vehiculos/PruebaRailes.h"
#include "Juego/Vehiculos/RecPatrullaRail.h"
#include "comun/StreamsGrabacion.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Tests the patrol boat's pilot by showing it enemies, sending it alarms and events, and reading
// the engine commands that reach its boat. The pilot waits or patrols; a hostile in view turns
// either into an attack, and an alarm sends the boat off to look round and come back. What it sees
// is a list that the tests fill by hand and that stays in force until changed. The boat is a lorry
// that records each message, so a test can check the order of commands and the ticks between
// shots. The patrol text has a single route along one edge.
constexpr const char* kPatrullaPiloto = "[ .RECPATRULLA_RAIL [ .RUTAS (\n"
                                        "  [ .NOMBRE IDA .ESCENARIO PUERTO1 .ESCALAS (\n"
                                        "    ( SIGUE_ARISTA [ .ID_ARISTA 10 .LAMBDA 0.9 ] ) ) ] ) ] ]";

using Piloto = ComporConductorPatrullera;

// Seats the pilot in the recording boat with a view of its own and one enemy standing near. The
// tick counter runs over the whole test, so the times of shots are counted from the start.
class ConductorPatrulleraPrueba : public PruebaRailes {
protected:
    void SetUp() override {
        PruebaRailes::SetUp();
        control.Init(0);
        control.SetLimites(0, 10.0f, 10.0f, 1.0f);
        datos.SetTipo(12);
        datos.SetRepresentacion(&control);
        camion.datosTipo = &datos;
        camion.compor = &vehiculo;
        vehiculo.control = &control;
        piloto.pos[0] = 20, piloto.pos[1] = 100;
        piloto.poligono = muelle;
        piloto.dentroDe = &camion;
        piloto.compor = &c;
        vista.tipo = 1;
        piloto.vista = &vista;
        enemigo.pos[0] = 60, enemigo.pos[1] = 160;
        // One of the kind marks that make an entity hostile; without it the enemy would be
        // ignored.
        enemigo.SetBitsTipo(0x4000);
        RegistraBichos(mundo, {&piloto, &enemigo});
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
    }
    void TearDown() override {
        // The view and the behaviour are unhooked first, because the entity holds plain pointers
        // to both.
        piloto.vista = nullptr;
        vista.percibidos.clear();
        piloto.compor = nullptr;
        c.Libera();
        camion.datosTipo = nullptr;
        mundo.mision = nullptr;
        PruebaRailes::TearDown();
    }
    void Arranca(const std::string& extra) {
        const std::string texto = std::string("[ .PATRULLAJE_RAIL ") + kPatrullaPiloto + " " + extra + " ]";
        ASSERT_EQ(c.Init(Nodo(texto.c_str())), 0);
        ASSERT_EQ(c.SetBicho(&piloto), 0);
        c.PostInit();
        // PostInit alone links the boat; no tick is needed.
        ASSERT_EQ(c.barco, &camion);
    }
    void Tick() {
        motor.Tick();
        control.Update();
        c.Update();
        ticks++;
    }
    // Ticks until the state changes and returns how many it took. The limit ends the loop if the
    // state never changes, and the check after it then fails.
    int Mientras(int32_t estado, int maximo = 600) {
        int n = 0;
        for (; c.estado == estado && n < maximo; n++) Tick();
        return n;
    }
    // Makes this the one entity in view, or empties the view when given null. The entry stays from
    // tick to tick, so an attack goes on until the view is changed.
    void Ve(Bicho* b) {
        vista.percibidos.clear();
        if (!b) return;
        EntradaPercibida e;
        RefSegura::Set(&e.ref, b);
        vista.percibidos.push_back(e);
    }
    void Alarma(float x, float y) {
        // The position is local and gone when this returns, so the pilot must take what it needs
        // during the call.
        PosMundo p{x, y, 0, muelle};
        c.Mensaje(Piloto::kMensajeAlarma, reinterpret_cast<intptr_t>(&p));
    }
    // The engine commands sent to the boat.
    std::vector<int64_t> Ordenes() const { return vehiculo.De(Piloto::kMensajeMotor); }
    // Read as signed, because the sweep goes to both sides of zero.
    int32_t Direccion() const { return int32_t(vista.direccion); }

    ControlGiro control;
    DatosEspecificos datos;
    ComporOyentePatrullaRail vehiculo;
    Bicho piloto{"PILOTO_PATRULLERA"};
    Bicho enemigo{"ENEMIGO_PATRULLERA"};
    VistaTriangular vista;
    Mision mision;
    Piloto c;
    int ticks = 0;
};

} // namespace

TEST_F(ConductorPatrulleraPrueba, AStoppedPilotNeverPatrolsButAttacksAndAnswersAlarms) {
    Arranca(".TIEMPO_RECARGA 30");
    EXPECT_FLOAT_EQ(c.velocidadRuta, 2.5f);
    EXPECT_EQ(c.flags, 0u);
    // Without a start event the pilot must stay put, however long it is ticked.
    for (int i = 0; i < 20; i++) Tick();
    EXPECT_EQ(c.estado, Piloto::ESPERANDO);

    // A hostile in sight: the boat pauses, the turret turns on it, and the shots come only once the
    // first reload has run out, then 100 ticks apart.
    Ve(&enemigo);
    Tick();
    ASSERT_EQ(c.estado, Piloto::ATACANDO);
    EXPECT_EQ(c.GetObjetivo(), &enemigo);
    EXPECT_EQ(Ordenes(), std::vector<int64_t>{Piloto::MOTOR_PAUSA});
    std::vector<int> disparos;
    // The loop ends at tick 271. Shots at least 100 ticks apart, the first no sooner than tick 30,
    // leave room for three, at about 30, 130 and 230.
    for (int i = 0; i < 250; i++) {
        const size_t antes = vehiculo.disparos.size();
        Tick();
        if (vehiculo.disparos.size() > antes) disparos.push_back(ticks);
    }
    ASSERT_EQ(disparos.size(), 3u);
    EXPECT_GE(disparos[0], 30);
    // Once the first shot is out the .TIEMPO_RECARGA value no longer sets the pace; the later gaps
    // are 100 ticks and not 30.
    for (size_t i = 1; i < disparos.size(); i++) EXPECT_GE(disparos[i] - disparos[i - 1], 100);
    EXPECT_FLOAT_EQ(vehiculo.disparos[0][1], 160.0f);
    EXPECT_EQ(c.patrulla->detenida, 1) << "the patrol never starts";
    EXPECT_EQ(Ordenes(), std::vector<int64_t>{Piloto::MOTOR_PAUSA});

    // An alarm during the attack is ignored.
    Alarma(180, 100);
    EXPECT_FALSE(c.flags & Piloto::FL_ALARMA);

    // The hostile falls: with no patrol started the boat heads back to where it started.
    enemigo.flagsEstado = 0x1;
    Tick();
    EXPECT_EQ(c.estado, Piloto::VOLVIENDO);
    EXPECT_FALSE(c.flags & Piloto::FL_HOSTIL);
    Mientras(Piloto::VOLVIENDO);
    EXPECT_EQ(c.estado, Piloto::ESPERANDO);
    vista.percibidos.clear();

    // An alarm: the boat goes there over the network, looks all round and returns.
    vehiculo.eventos.clear();
    Alarma(180, 100);
    Tick();
    ASSERT_EQ(c.estado, Piloto::YENDO_A_ALARMA);
    EXPECT_EQ(Ordenes(), std::vector<int64_t>{Piloto::MOTOR_AVANZA});
    // Sent while the boat is already under way; it must not be kept for later.
    Alarma(100, 100);
    EXPECT_FALSE(c.flags & Piloto::FL_ALARMA) << "one alarm at a time";
    Mientras(Piloto::YENDO_A_ALARMA);
    // Arrival is accepted near the point, not exactly on it.
    EXPECT_NEAR(camion.pos[0], 180.0f, 3.0f);
    ASSERT_EQ(c.estado, Piloto::MIRANDO_ALREDEDOR);
    EXPECT_EQ(Ordenes().back(), Piloto::MOTOR_PARA);
    const int vuelta = Mientras(Piloto::MIRANDO_ALREDEDOR);
    // At 5 degrees a tick a full turn takes 360 / 5 = 72 ticks, and one more is needed to get past
    // it.
    EXPECT_EQ(vuelta, 73) << "five degrees a tick past a full turn";
    EXPECT_EQ(c.estado, Piloto::VOLVIENDO);
    Mientras(Piloto::VOLVIENDO);
    EXPECT_EQ(c.estado, Piloto::ESPERANDO);
    // The alarm left no trace in the patrol: the boat made for its starting point, and the patrol
    // is still held and not marked as started.
    EXPECT_FLOAT_EQ(c.destino.x, 20.0f) << "it headed for where it started";
    EXPECT_EQ(c.patrulla->detenida, 1);
    EXPECT_FALSE(c.flags & Piloto::FL_PATRULLA_EMPEZADA);
}

// Only the kind marks of a hostile (a player's character, an allied crew, an allied soldier) make a
// target; the control word's bits do not, nor does a hostile who is down.
TEST_F(ConductorPatrulleraPrueba, OnlyTheKindMarksOfAHostileMakeATarget) {
    struct Caso {
        uint64_t tipo;
        uint32_t control;
        uint32_t estado;
        bool ataca;
    };
    // The fourth row sets the three hostile marks together, 0x4000 + 0x800 + 0x2 = 0x4802, but in
    // the control word, where they must not count. The fifth has a proper mark with a state bit
    // that rules it out, and the last has a high bit that is none of the three.
    const Caso casos[] = {{0x2, 0, 0, true},       {0x800, 0, 0, true},   {0x4000, 0, 0, true},
                          {0x1, 0x4802, 0, false}, {0x2, 0, 0x20, false}, {uint64_t(1) << 44, 0, 0, false}};
    Arranca("");
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << std::hex << k.tipo << " " << k.control << " " << k.estado);
        enemigo.SetBitsTipo(k.tipo);
        enemigo.flagsControl = k.control;
        enemigo.flagsEstado = k.estado;
        Ve(&enemigo);
        Tick();
        EXPECT_EQ(c.estado == Piloto::ATACANDO, k.ataca);
        EXPECT_EQ(c.GetObjetivo() == &enemigo, k.ataca);
        // Out of sight again, the pilot goes back to waiting.
        Ve(nullptr);
        // Rows that attacked need a few ticks to leave the attack and then the way back; the
        // others are waiting already and pass straight through.
        for (int i = 0; i < 3 && c.estado != Piloto::ESPERANDO; i++) Tick();
        Mientras(Piloto::VOLVIENDO);
        ASSERT_EQ(c.estado, Piloto::ESPERANDO);
    }
}

TEST_F(ConductorPatrulleraPrueba, TheStartEventOrTheDescriptionStartsThePatrolAndTheViewSweeps) {
    Arranca(".EV_INICIO_PATRULLA_RAIL ZARPA");
    // The event name is cut to four letters, so ZARPA answers to ZARP.
    EXPECT_EQ(c.eventoInicio, IdCuatroLetras("ZARP"));
    Tick();
    EXPECT_EQ(c.estado, Piloto::ESPERANDO);
    c.Mensaje(50, IdCuatroLetras("OTRO"));
    Tick();
    EXPECT_EQ(c.estado, Piloto::ESPERANDO);
    // The message alone does not change the state; the patrol starts on the tick after it.
    c.Mensaje(50, IdCuatroLetras("ZARP"));
    Tick();
    EXPECT_EQ(c.estado, Piloto::PATRULLANDO);
    EXPECT_TRUE(c.flags & Piloto::FL_PATRULLA_EMPEZADA);
    EXPECT_EQ(c.patrulla->detenida, 0);
    int32_t menor = 0, mayor = 0;
    // Sixty ticks are enough for the view to reach both ends of its sweep.
    for (int i = 0; i < 60; i++) {
        Tick();
        menor = std::min(menor, Direccion());
        mayor = std::max(mayor, Direccion());
    }
    EXPECT_GT(camion.pos[0], 20.0f);
    // The sweep turns back once it has passed 60 degrees, so it may overshoot by up to one step of
    // 5; the extra 1 allows for the fractions lost in these casts.
    const int32_t sesenta = int32_t(GradosPatrullaRail(60.0));
    const int32_t cinco = int32_t(GradosPatrullaRail(5.0));
    EXPECT_GE(mayor, sesenta);
    EXPECT_LE(mayor, sesenta + cinco + 1);
    EXPECT_LE(menor, -sesenta);
    EXPECT_GE(menor, -sesenta - cinco - 1);
    // The same pilot is released and read again, this time with a description that starts it
    // without an event.
    c.Libera();

    Arranca(".EMPIEZA_PARADA 0");
    Tick();
    EXPECT_EQ(c.estado, Piloto::PATRULLANDO);
}

TEST_F(ConductorPatrulleraPrueba, SavedBlockComesBackAndBadInputFails) {
    Arranca(".EMPIEZA_PARADA 0");
    Ve(&enemigo);
    // Leaves the pilot in the middle of an attack, so the block has to carry a target and a turret
    // in use.
    for (int i = 0; i < 5; i++) Tick();
    ASSERT_EQ(c.estado, Piloto::ATACANDO);
    const std::vector<uint8_t> bien = GrabaBloque(c);
    {
        auto r = Lector(bien);
        ASSERT_EQ(c.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(c.GetBicho(), &piloto);
        EXPECT_EQ(c.estado, Piloto::ATACANDO);
        EXPECT_EQ(c.barco, &camion);
        // The target must come back as the same entity in the world and not just as a position.
        EXPECT_EQ(c.GetObjetivo(), &enemigo);
        EXPECT_EQ(c.patrulla->rutaRed, c.ruta);
        EXPECT_EQ(c.patrulla->torreta, c.torreta.get());
        EXPECT_EQ(GrabaBloque(c), bien);
    }
    // The state word, found by the state and flags words that open the plain fields.
    uint32_t cabeza[2] = {uint32_t(Piloto::ATACANDO), c.flags};
    const auto en = std::search(bien.begin(), bien.end(), reinterpret_cast<const uint8_t*>(cabeza),
                                reinterpret_cast<const uint8_t*>(cabeza) + 8);
    ASSERT_NE(en, bien.end());
    // A state that the pilot does not accept must fail the whole load and leave it inactive.
    for (int32_t malo : {1, 8, -5}) {
        std::vector<uint8_t> d = bien;
        std::memcpy(&d[size_t(en - bien.begin())], &malo, 4);
        auto r = Lector(d);
        EXPECT_EQ(c.Serializa(0, r.get()), 1) << malo;
        EXPECT_FALSE(c.IsActivo());
    }
    // Cut almost at once, early on and just before the last byte; none of them may leave a patrol
    // behind.
    for (size_t corte : {size_t(3), size_t(40), bien.size() - 1}) {
        auto r = Lector(std::vector<uint8_t>(bien.begin(), bien.begin() + std::ptrdiff_t(corte)));
        EXPECT_EQ(c.Serializa(0, r.get()), 1) << corte;
        EXPECT_FALSE(c.IsActivo());
        EXPECT_EQ(c.patrulla, nullptr);
    }
    // The network routes made by the failed loads must have been given back.
    EXPECT_EQ(RutaNodos::GetNumVivos(), 0);
}

TEST_F(ConductorPatrulleraPrueba, AnEntityWithThePilotSavesAndLoadsWhole) {
    // The same round trip through the entity's own loader, which picks the behaviour by its class
    // name.
    const std::string texto = std::string("[ .TOKEN PILOTO_PATRULLERA2 .POS [ .ESC PUERTO1 .XYZ ( 20 100 0 ) ]\n"
                                          "  .COMPORTAMIENTO ( ComporConductorPatrullera [ .PATRULLAJE_RAIL ") +
                              kPatrullaPiloto + " .TIEMPO_RECARGA 40 .EV_INICIO_PATRULLA_RAIL ZARP ] ) ]";
    Bicho b;
    ASSERT_EQ(b.Load(Nodo(texto.c_str())), 0);
    ASSERT_NE(dynamic_cast<Piloto*>(b.GetComportamiento()), nullptr);
    RegistraBichos(mundo, {&b});
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(b.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // The original lets go of its parts first: its network route holds the slot the copy comes
    // back at.
    b.GetComportamiento()->Libera();
    {
        Bicho copia;
        auto r = Lector(bytes);
        ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
        const auto* cc = dynamic_cast<Piloto*>(copia.GetComportamiento());
        ASSERT_NE(cc, nullptr);
        // No tick has run, so the reload still holds the 40 from the description.
        EXPECT_EQ(cc->recarga, 40);
        EXPECT_EQ(cc->eventoInicio, IdCuatroLetras("ZARP"));
        EXPECT_FLOAT_EQ(cc->inicio.x, 20.0f);
        StreamGrabacionEscritura w2(256, 256);
        ASSERT_EQ(copia.Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), bytes);
        // The copy is released before the original is taken out of the world below.
        copia.ReleaseSiCargado();
    }
    QuitaBicho(mundo, &b);
    b.ReleaseSiCargado();
}
