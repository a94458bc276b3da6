// The enemy driver of a rail patrol on the quay's lorry: the link, the hidden start and its mission
// events, the stop that every resumption keeps, engaging a seen enemy, watching a blast, death and
// the saved block.
#include "Juego/Comportamientos/ComporConductorAleman.h"

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Vehiculos/PruebaRailes.h"
#include "Juego/Vehiculos/RecPatrullaRail.h"
#include "comun/StreamsGrabacion.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs an enemy driver through its states by feeding it stimuli, hits and mission events and then
// ticking the scene. The driver sits in the quay's lorry, which records the commands and shots it
// receives, so the tests can judge both sides. Control passes from linking to patrolling, and from
// there to watching or attacking and back, with a stopped flag that decides where each return
// ends. This text gives the driver two routes: IDA, the current one at the start, which follows an
// edge, and OTRA, which waits and is chosen by a route event of the same name.
constexpr const char* kPatrullaConductorAleman = "[ .RECPATRULLA_RAIL [ .RUTAS (\n"
                                                 "  [ .NOMBRE IDA .ESCENARIO PUERTO1 .ESCALAS (\n"
                                                 "    ( SIGUE_ARISTA [ .ID_ARISTA 11 .LAMBDA 0.5 ] ) ) ]\n"
                                                 "  [ .NOMBRE OTRA .ESCENARIO PUERTO1 .ESCALAS (\n"
                                                 "    ( ESPERA [ .TIEMPO 500 ] ) ) ] ) ] ]";

// Seats the driver in the lorry and gives both what the link needs: type data and a gun control
// for the vehicle, and a mission in the world. The helpers hide how input gets in: sights and
// blasts go into the pending stimuli of the senses, hits and events go through Mensaje.
class ConductorAlemanPrueba : public PruebaRailes {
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
        // Different list masks for lorry and driver, so that the hidden start can show that it
        // keeps one for each.
        camion.listasMundo = 0x5;
        conductor.listasMundo = 0x9;
        // Sitting inside the lorry is what gives the driver a vehicle; an entity that sits in
        // nothing ends in FALLIDO.
        conductor.dentroDe = &camion;
        conductor.vida = 10;
        conductor.compor = &c;
        enemigo.pos[0] = 100, enemigo.pos[1] = 180;
        RegistraBichos(mundo, {&conductor, &enemigo});
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        plantilla.Set(0);
    }
    void TearDown() override {
        conductor.compor = nullptr;
        // The driver drops its parts while the mission and the lorry's world are still in place.
        c.Libera();
        camion.datosTipo = nullptr;
        mundo.mision = nullptr;
        PruebaRailes::TearDown();
    }
    // Reads the driver with extra keys and links it on the first tick.
    void Arranca(const std::string& extra) {
        const std::string texto = std::string("[ .PATRULLAJE_RAIL ") + kPatrullaConductorAleman +
                                  " .EVENTO_REACCION REAC .EVENTO_PARADA PARA .EVENTOS_RUTA ( OTRA ) " + extra + " ]";
        ASSERT_EQ(c.Init(Nodo(texto.c_str())), 0);
        ASSERT_EQ(c.SetBicho(&conductor), 0);
        c.PostInit();
        // The link is made on the first tick and not in PostInit, so without this one the driver
        // would still be in SIN_ENLAZAR.
        Tick();
    }
    // The driver comes last, so it sees the vehicle's position and the gun's angle as they are
    // after this tick's movement.
    void Tick() {
        motor.Tick();
        control.Update();
        c.Update();
    }
    // Ticks while the driver keeps its state and step; how many.
    int Mientras(int32_t estado, int32_t paso, int maximo = 200) {
        int n = 0;
        for (; c.estado == estado && c.paso == paso && n < maximo; n++) Tick();
        return n;
    }
    // Puts the sighting straight into the queue, bypassing the view, and the driver reacts on its
    // next tick. The senses have to exist, so the driver must have been started first.
    void Ve(Bicho* b) {
        Estimulo e;
        e.tipo = EST_VISTO_ENEMIGO;
        e.objetivo.SetBichoPos(b, PosMundo{b->pos[0], b->pos[1], b->pos[2], nullptr});
        ASSERT_TRUE(c.sentidos->pendientes.Add(e));
    }
    void Oye(float x, float y) {
        Estimulo e;
        e.tipo = EST_OIDO_EXPLOSION;
        e.pos = PosMundo{x, y, 0, muelle};
        ASSERT_TRUE(c.sentidos->pendientes.Add(e));
    }
    // The template is shared and is rewritten for each hit; the message is local, so the driver
    // can use it only during the call.
    void Golpe(int32_t modo, int32_t cantidad) {
        plantilla.datos.modoDano = modo;
        plantilla.datos.cantidad = cantidad;
        MensajeImpacto m;
        m.plantilla = &plantilla;
        c.Mensaje(5, reinterpret_cast<intptr_t>(&m));
    }
    void Evento(const char* id) { c.Mensaje(50, IdCuatroLetras(id)); }
    // The name of the route in force, which shows whether a route event has really switched it.
    const char* RutaActual() const { return c.patrulla->GetRutas()->GetActual()->nombre; }

    ControlGiro control;
    DatosEspecificos datos;
    ComporOyentePatrullaRail vehiculo;
    Bicho conductor{"CONDUCTOR_ALEMAN"};
    Bicho enemigo{"ENEMIGO_ALEMAN"};
    Mision mision;
    PlantillaOrden plantilla;
    ComporConductorAleman c;
};

} // namespace

TEST_F(ConductorAlemanPrueba, ReadsItsKeysAndLinksOnTheFirstTick) {
    const std::string texto = std::string("[ .PATRULLAJE_RAIL ") + kPatrullaConductorAleman +
                              " .EVENTO_REACCION REACCION .EVENTO_PARADA PARA"
                              " .EVENTOS_RUTA ( OTRA_RUTA_LARGA \"\" ) ]";
    ASSERT_EQ(c.Init(Nodo(texto.c_str())), 0);
    EXPECT_EQ(c.eventoReaccion, 0) << "only names of exactly four characters count";
    EXPECT_EQ(c.eventoParada, IdCuatroLetras("PARA"));
    // Route events follow another rule than the reaction event: a longer name is cut to its first
    // four letters instead of being dropped.
    EXPECT_EQ(c.eventosRuta, (std::vector<int32_t>{IdCuatroLetras("OTRA"), 0}));
    EXPECT_EQ(c.estado, ComporConductorAleman::SIN_ENLAZAR);
    ASSERT_NE(c.torreta, nullptr);
    ASSERT_EQ(c.SetBicho(&conductor), 0);
    // One tick links the driver, starts the patrol and raises the two lorry flags checked below,
    // which death takes down again.
    Tick();
    EXPECT_EQ(c.estado, ComporConductorAleman::PATRULLANDO);
    EXPECT_EQ(c.vehiculo, &camion);
    EXPECT_EQ(c.patrulla->GetEstado(), RecPatrullaRail::SIGUIENDO);
    EXPECT_TRUE(camion.flagsA & 0x2);
    EXPECT_TRUE(camion.flagsControl & 0x10000);
    EXPECT_EQ(vehiculo.De(19), std::vector<int64_t>{0}) << "the route's gear";
    for (int i = 0; i < 10; i++) Tick();
    EXPECT_GT(camion.pos[0], 20.0f) << "the lorry runs the patrol";

    // A driver that sits in nothing fails and stays still.
    ComporConductorAleman solo;
    Bicho peaton{"PEATON_ALEMAN"};
    ASSERT_EQ(solo.Init(Nodo(texto.c_str())), 0);
    ASSERT_EQ(solo.SetBicho(&peaton), 0);
    solo.Update();
    EXPECT_EQ(solo.estado, ComporConductorAleman::FALLIDO);
    // Nothing is checked after this second update; it is there to show that a failed driver can go
    // on being ticked.
    solo.Update();
}

TEST_F(ConductorAlemanPrueba, WithoutTurretItNeverAimsNorFires) {
    VistaTriangular vista;
    vista.flags = Vista::FL_ACTIVA;
    conductor.vista = &vista;
    // This one key removes the turret as well as the eyes.
    Arranca(".QUITARVISTA 1");
    EXPECT_EQ(c.torreta, nullptr);
    EXPECT_FALSE(vista.flags & Vista::FL_ACTIVA) << "its eyes are off";
    for (int i = 0; i < 30; i++) {
        // Six sightings in thirty ticks, forced in past the switched-off view. Even so the driver
        // must stay on patrol, because it has no turret to aim.
        if (i % 5 == 0) Ve(&enemigo);
        Tick();
        EXPECT_EQ(c.estado, ComporConductorAleman::PATRULLANDO);
    }
    EXPECT_TRUE(vehiculo.disparos.empty());
    EXPECT_TRUE(vehiculo.De(13).empty()) << "no turret turns";
    // The view is local to this test, while the driver outlives it.
    conductor.vista = nullptr;
}

TEST_F(ConductorAlemanPrueba, AHiddenVehicleIgnoresHitsAndComesBackOnItsEvents) {
    struct Caso {
        const char* evento;
        int32_t estado;
        const char* ruta;
    };
    // Each event brings the vehicle back in its own way: the reaction event to patrolling, the
    // stop event to standing still in view, and the route event to patrolling on the other route.
    const Caso casos[] = {
        {"REAC", ComporConductorAleman::PATRULLANDO, "IDA"},
        {"PARA", ComporConductorAleman::PARADO, "IDA"},
        {"OTRA", ComporConductorAleman::PATRULLANDO, "OTRA"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.evento);
        // The flags are wiped and the dot colour is set to an odd value, so that the 0 while
        // hidden and the 2 afterwards must both have been written in this round.
        camion.flagsA = camion.flagsControl = 0;
        camion.colorPunto = 7;
        camion.SetFantasma(1);
        Arranca(".EMPIEZA_FANTASMA 1");
        EXPECT_EQ(c.estado, ComporConductorAleman::OCULTO);
        EXPECT_EQ(c.mascaraVehiculo, 0x5u);
        EXPECT_EQ(c.mascaraConductor, 0x9u);
        EXPECT_FALSE(camion.visiblePermitido);
        EXPECT_EQ(camion.colorPunto, 0u);
        // A killing hit, which would end a visible driver whatever its amount.
        Golpe(DANO_MATA, 0);
        EXPECT_EQ(conductor.vida, 10) << "hits on a hidden driver do nothing";
        EXPECT_EQ(c.estado, ComporConductorAleman::OCULTO);
        const float x = camion.pos[0];
        for (int i = 0; i < 5; i++) Tick();
        EXPECT_FLOAT_EQ(camion.pos[0], x);
        Evento(k.evento);
        EXPECT_EQ(c.estado, k.estado);
        EXPECT_STREQ(RutaActual(), k.ruta);
        EXPECT_TRUE(camion.visiblePermitido);
        EXPECT_EQ(camion.colorPunto, 2u);
        EXPECT_TRUE(camion.flagsA & 0x2);
        EXPECT_TRUE(camion.flagsControl & 0x10000);
        if (std::strcmp(k.evento, "REAC") == 0) {
            EXPECT_EQ(camion.fantasma, 0);
        }
        // The parts are released so that the next round can read and link the same driver anew.
        c.Libera();
    }
}

// The stop is kept apart from the state. Whatever interrupts the driver, its return looks at
// `detenido` and ends in PARADO until the reaction event clears it.
TEST_F(ConductorAlemanPrueba, WhileStoppedEveryResumptionEndsStopped) {
    Arranca("");
    Evento("PARA");
    EXPECT_EQ(c.estado, ComporConductorAleman::PARADO);
    EXPECT_EQ(c.detenido, 1);
    EXPECT_EQ(c.patrulla->detenida, 1);
    // A route event does change the route but does not set the lorry going. On a hidden driver
    // that was not stopped, the same event starts the patrol.
    Evento("OTRA");
    EXPECT_EQ(c.estado, ComporConductorAleman::PARADO) << "after a route event";
    EXPECT_STREQ(RutaActual(), "OTRA");
    Oye(100, 40);
    Tick();
    EXPECT_EQ(c.estado, ComporConductorAleman::VIGILANDO);
    // Watching has two steps, turning to the point and then counting down, so it takes two waits
    // to get through it.
    Mientras(ComporConductorAleman::VIGILANDO, ComporConductorAleman::PASO_GIRA_A_POS);
    Mientras(ComporConductorAleman::VIGILANDO, ComporConductorAleman::PASO_VIGILA);
    EXPECT_EQ(c.estado, ComporConductorAleman::PARADO) << "after watching";
    Ve(&enemigo);
    Tick();
    EXPECT_EQ(c.estado, ComporConductorAleman::ATACANDO);
    // An attack also has two steps, aiming and then waiting for the vehicle's shot to end.
    Mientras(ComporConductorAleman::ATACANDO, ComporConductorAleman::PASO_APUNTA);
    Mientras(ComporConductorAleman::ATACANDO, ComporConductorAleman::PASO_DISPARO);
    EXPECT_EQ(c.estado, ComporConductorAleman::PARADO) << "after an attack";
    Evento("REAC");
    EXPECT_EQ(c.estado, ComporConductorAleman::PATRULLANDO);
    EXPECT_EQ(c.detenido, 0);
    EXPECT_EQ(c.patrulla->detenida, 0);
}

TEST_F(ConductorAlemanPrueba, TheWatchCountdownStartsOnceTheTurretIsOnThePoint) {
    Arranca("");
    // A point far from where the gun rests, so that the turn takes long enough to be told apart
    // from the countdown.
    Oye(-200, 100);
    Tick();
    ASSERT_EQ(c.estado, ComporConductorAleman::VIGILANDO);
    // With the sense switched off, a second blast cannot restart the watch; it is switched on
    // again when the patrol resumes.
    EXPECT_EQ(c.sentidos->estimulos[EST_OIDO_EXPLOSION].habilitado, 0) << "blasts are not heard while watching";
    EXPECT_EQ(c.patrulla->detenida, 1);
    const int girando = Mientras(ComporConductorAleman::VIGILANDO, ComporConductorAleman::PASO_GIRA_A_POS);
    EXPECT_GT(girando, 5) << "the turret takes a while to turn round";
    EXPECT_EQ(c.torreta->GetResultado(), TorretaRail::HECHO);
    ASSERT_EQ(c.paso, ComporConductorAleman::PASO_VIGILA);
    // The countdown is still full when the turret arrives, so a long turn does not shorten the
    // watch.
    EXPECT_EQ(c.cuentaVigilancia, ComporConductorAleman::kTicksVigilancia);
    // Twenty ticks of watching; the patrol resumes on the next.
    const int vigilando = Mientras(ComporConductorAleman::VIGILANDO, ComporConductorAleman::PASO_VIGILA);
    EXPECT_EQ(vigilando, ComporConductorAleman::kTicksVigilancia + 1);
    EXPECT_EQ(c.estado, ComporConductorAleman::PATRULLANDO);
    EXPECT_EQ(c.sentidos->estimulos[EST_OIDO_EXPLOSION].habilitado, 1);
    EXPECT_EQ(c.patrulla->detenida, 0);
}

namespace {

// Told of the engagement's states and steps as they change and of the one shot, at its target.
std::vector<std::string> g_avisosConductor;
// Keeps the notices as state/step text, in one list with the shots, so that their order can be
// checked too.
void AnotaEstadoConductor(const Bicho*, int32_t estado, int32_t paso) {
    g_avisosConductor.push_back(std::to_string(estado) + "/" + std::to_string(paso));
}
void AnotaDisparoConductor(const Bicho* conductor, const Bicho* objetivo) {
    g_avisosConductor.push_back(std::string("shot ") + conductor->GetNombreToken() + " " + objetivo->GetNombreToken());
}

} // namespace

TEST_F(ConductorAlemanPrueba, EngagesASeenEnemyAndFiresOnceOnTarget) {
    // The list is global and would otherwise keep notices from an earlier run.
    g_avisosConductor.clear();
    ComporConductorAleman::s_CambioEstado = AnotaEstadoConductor;
    ComporConductorAleman::s_Disparo = AnotaDisparoConductor;
    Arranca("");
    Ve(&enemigo);
    Tick();
    ASSERT_EQ(c.estado, ComporConductorAleman::ATACANDO);
    EXPECT_EQ(c.objetivo.GetBicho(), &enemigo);
    Mientras(ComporConductorAleman::ATACANDO, ComporConductorAleman::PASO_APUNTA);
    // The shot goes out on the tick that ends the aiming, so it is already recorded when the step
    // changes.
    ASSERT_EQ(vehiculo.disparos.size(), 1u);
    // The second number of a recorded shot is the target's y, 180 from SetUp.
    EXPECT_FLOAT_EQ(vehiculo.disparos[0][1], 180.0f);
    EXPECT_TRUE(c.torreta->EnObjetivo(&enemigo));
    // The vehicle fires while its flag is up; then the patrol goes on.
    datos.SetFlag(1);
    for (int i = 0; i < 5; i++) Tick();
    EXPECT_EQ(c.paso, ComporConductorAleman::PASO_DISPARO);
    datos.SetFlag(0);
    Tick();
    EXPECT_EQ(c.estado, ComporConductorAleman::PATRULLANDO);
    EXPECT_EQ(vehiculo.disparos.size(), 1u);
    // These hooks are static and would go on being called by drivers in later tests.
    ComporConductorAleman::s_CambioEstado = nullptr;
    ComporConductorAleman::s_Disparo = nullptr;
    const std::string disparo = std::string("shot ") + c.GetBicho()->GetNombreToken() + " " + enemigo.GetNombreToken();
    // In order: patrolling, attacking and aiming, the shot, attacking and firing, and patrolling
    // again. The last entry is 4/2 and not 4/0 because the return to the patrol leaves the step as
    // it was.
    EXPECT_EQ(g_avisosConductor, (std::vector<std::string>{"4/0", "5/1", disparo, "5/2", "4/2"}));
}

TEST_F(ConductorAlemanPrueba, DiesOfEnoughDamageAndStopsForGood) {
    Arranca("");
    // Subtracting damage: 10 less 4 leaves 6, and the driver goes on patrolling.
    Golpe(DANO_RESTA, 4);
    EXPECT_EQ(conductor.vida, 6);
    EXPECT_EQ(c.estado, ComporConductorAleman::PATRULLANDO);
    Golpe(7, 100);
    EXPECT_EQ(conductor.vida, 6) << "other damage classes do nothing";
    // An impact message without a payload has to be tolerated.
    c.Mensaje(5, 0);
    // This class kills with an amount of 0, although 6 points of life are left.
    Golpe(DANO_MATA_B, 0);
    EXPECT_EQ(c.estado, ComporConductorAleman::MUERTO);
    EXPECT_TRUE(conductor.flagsEstado & 0x1);
    EXPECT_FALSE(camion.flagsA & 0x2);
    EXPECT_FALSE(camion.flagsControl & 0x10000);
    EXPECT_EQ(c.patrulla->detenida, 1);
    // Both events would move a living driver, the first even out of a stop.
    Evento("REAC");
    Evento("PARA");
    EXPECT_EQ(c.estado, ComporConductorAleman::MUERTO) << "death is final";
}

TEST_F(ConductorAlemanPrueba, SavedBlockComesBackAndBadInputFails) {
    Arranca("");
    Oye(100, 40);
    // Three ticks leave the driver in the middle of a watch, so the block holds a running state
    // and not a fresh one.
    for (int i = 0; i < 3; i++) Tick();
    const std::vector<uint8_t> bien = GrabaBloque(c);
    {
        auto r = Lector(bien);
        // Loads over the live driver, which therefore has to replace the parts it already has.
        ASSERT_EQ(c.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(c.GetBicho(), &conductor);
        EXPECT_EQ(c.estado, ComporConductorAleman::VIGILANDO);
        EXPECT_EQ(c.vehiculo, &camion);
        ASSERT_NE(c.patrulla, nullptr);
        // The patrol points at the network route and the turret that the driver owns; after a load
        // these must be the new ones.
        EXPECT_EQ(c.patrulla->rutaRed, c.ruta);
        EXPECT_EQ(c.patrulla->torreta, c.torreta.get());
        EXPECT_EQ(c.eventosRuta, std::vector<int32_t>{IdCuatroLetras("OTRA")});
        // Saving again must give the same bytes, which also covers the fields that have no check
        // of their own.
        EXPECT_EQ(GrabaBloque(c), bien);
    }
    // The route-event count sits before its presence word, one id and the stopped byte.
    const size_t cuenta = bien.size() - 1 - 4 - 4 - 4;
    int32_t leida = 0;
    std::memcpy(&leida, &bien[cuenta], 4);
    ASSERT_EQ(leida, 1);
    // One id follows in the block, so 2 disagrees with it; -1 and 0x10000000 must be refused
    // before they are used as a size.
    for (int32_t malo : {2, -1, 0x10000000}) {
        SCOPED_TRACE(malo);
        std::vector<uint8_t> d = bien;
        std::memcpy(&d[cuenta], &malo, 4);
        auto r = Lector(d);
        EXPECT_EQ(c.Serializa(0, r.get()), 1);
        EXPECT_FALSE(c.IsActivo());
        EXPECT_EQ(c.patrulla, nullptr);
    }
    // Cut near the start, in the middle and one byte before the end, to stop the load in different
    // parts.
    for (size_t corte : {size_t(9), bien.size() / 2, bien.size() - 1}) {
        auto r = Lector(std::vector<uint8_t>(bien.begin(), bien.begin() + std::ptrdiff_t(corte)));
        EXPECT_EQ(c.Serializa(0, r.get()), 1) << corte;
    }
    // Loads that broke off halfway must have given back the network routes they had created.
    EXPECT_EQ(RutaNodos::GetNumVivos(), 0);
}

TEST_F(ConductorAlemanPrueba, AnEntityWithTheDriverSavesAndLoadsWhole) {
    // Here the entity creates the driver from its own description, so the save has to carry the
    // behaviour's class as well as its data.
    const std::string texto = std::string("[ .TOKEN CONDUCTOR_ALEMAN2 .POS [ .ESC PUERTO1 .XYZ ( 20 100 0 ) ]\n"
                                          "  .COMPORTAMIENTO ( ComporConductorAleman [ .PATRULLAJE_RAIL ") +
                              kPatrullaConductorAleman + " .EVENTO_PARADA PARA .EVENTOS_RUTA ( OTRA ) ] ) ]";
    Bicho b;
    ASSERT_EQ(b.Load(Nodo(texto.c_str())), 0);
    ASSERT_NE(dynamic_cast<ComporConductorAleman*>(b.GetComportamiento()), nullptr);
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
        const auto* cc = dynamic_cast<ComporConductorAleman*>(copia.GetComportamiento());
        ASSERT_NE(cc, nullptr);
        EXPECT_EQ(cc->eventoParada, IdCuatroLetras("PARA"));
        ASSERT_NE(cc->patrulla, nullptr);
        EXPECT_EQ(cc->patrulla->GetRutas()->GetNumRutas(), 2);
        StreamGrabacionEscritura w2(256, 256);
        ASSERT_EQ(copia.Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), bytes);
        // The copy lets go of what it loaded before the block ends.
        copia.ReleaseSiCargado();
    }
    // Out of the world first, so that the lists do not keep an entity that is about to go.
    QuitaBicho(mundo, &b);
    b.ReleaseSiCargado();
}
