// The movement manager: the step catalogue and tables, the step loop through the orders, and
// stop, abort, pause and resume.
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/PasosMovimiento.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A motor that counts what the manager asks of it; its order state is the test's to set.
class MotorGestor : public Motor {
public:
    // Accepts whatever it is given and marks the motor as under way, so a walking order keeps
    // waiting until the test changes estado by hand. With a null x the last coordinates stay as
    // they were.
    bool SetDestino(PoligonoSuelo* p, const float* x, uint32_t, int, int) override {
        destinos++;
        poligonoDestino = p;
        if (x) ultimoDestino[0] = x[0], ultimoDestino[1] = x[1];
        estado = ESTADO_EN_CURSO;
        return true;
    }
    // Records the heading but, unlike SetDestino, leaves estado alone: a test that wants the turn
    // to stay pending must set ESTADO_EN_CURSO before ordering it.
    intptr_t Girar(const ArgsMotor& a) override {
        giros.push_back(uint32_t(a.v[0]));
        return 0;
    }
    // Kept in a list of its own so that a test can tell a carried turn from a plain one. The
    // second argument is stored as signed.
    intptr_t GirarLlevado(const ArgsMotor& a) override {
        girosLlevado.push_back({uint32_t(a.v[0]), int32_t(a.v[1])});
        return 0;
    }
    // The three calls below only count. They do not touch estado, so after a stop or a pause the
    // manager still reads the motor state the test set last.
    void Stop() override { paradas++; }
    void Pausar() override { pausas++; }
    void Reanudar() override { reanudaciones++; }
    int32_t destinos = 0, paradas = 0, pausas = 0, reanudaciones = 0;
    std::vector<uint32_t> giros;
    std::vector<std::pair<uint32_t, int32_t>> girosLlevado;
    PoligonoSuelo* poligonoDestino = nullptr;
    float ultimoDestino[2] = {};
};

// Three squares of 100 by 100 in a row: polygon i covers x from 100*i to 100*(i+1). Vertices are
// numbered from 0 in the order listed, so polygons 0 and 1 share the edge 1-6, and 1 and 2 share
// 2-5. A path from 0 to 2 therefore has to cross 1.
const char* const kFilaGestor = R"(NOMBRE FILA
V 0 0
V 100 0
V 200 0
V 300 0
V 300 100
V 200 100
V 100 100
V 0 100
POLIGONO 0 1 6 7 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 1 2 5 6 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 2 3 4 5 ALTURA 0 FLAGS TRANSITABLE
)";

// Puts one owner on the left square with a counting motor and a prepared manager. Tests drive it
// by giving an order, setting motor.estado or other owner state, and calling Update, then reading
// the manager's state and current step.
class GestorMovimientoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path nodes and the path-tool table must exist before the manager is prepared: its
        // Init answers 1 when the table is missing.
        ASSERT_EQ(BuscadorCaminos::InitNodos(16), 0);
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        tabla = CargaFuenteSector(kFilaGestor);
        ASSERT_NE(tabla, nullptr);
        bicho.motor = &motor;
        bicho.bando = BANDO_ALIADO;
        bicho.tipoMotor = 1;
        bicho.poligono = P(0);
        bicho.pos[0] = 50, bicho.pos[1] = 50, bicho.pos[2] = 0;
        // Gives each test the same starting tick count instead of the one the previous test left.
        SetContadorTicksCaminos(1);
        gestor = std::make_unique<GestorMovimiento>();
        ASSERT_EQ(gestor->Init(nullptr), 0);
        ASSERT_EQ(gestor->SetBicho(&bicho), 0);
    }
    void TearDown() override {
        // Undoes SetUp in reverse, so the manager is gone before the tables it was prepared with
        // are freed.
        gestor.reset();
        PathTool::LiberaTabla();
        BuscadorCaminos::LiberaNodos();
    }
    // The pointer belongs to tabla. A test that loads another floor must fetch its polygons again,
    // the owner's included.
    PoligonoSuelo* P(int32_t i) { return tabla->GetSector(0)->GetPoligono(i); }
    // Orders a walk, not a run, along y = 50, the owner's own line. IrA(50, 0) is the spot where
    // the owner already stands and IrA(250, 2) lies two squares away. The polygon is not derived
    // from x, so the caller has to pass the matching one.
    int IrA(float x, int32_t poligono) {
        return gestor->GoToPos(PosMundo{x, 50, 0, P(poligono)}, 3.5f, 0, 0, 0, GestorMovimiento::kTipoMovimientoDefecto,
                               GestorMovimiento::kFlagsMovimientoDefecto);
    }
    std::string PasoActual() const { return PasosMovimiento::GetPaso(gestor->GetPasoActual()).nombre; }

    std::unique_ptr<TablaSectores> tabla;
    MotorGestor motor;
    Bicho bicho;
    std::unique_ptr<GestorMovimiento> gestor;
};

// A table is a run of bytes, each an index into the step catalogue. Turning them into names lets
// the tests compare sequences without depending on the numbering.
std::vector<std::string> Nombres(int32_t tipo) {
    int32_t n = 0;
    const uint8_t* t = PasosMovimiento::GetTabla(tipo, &n);
    std::vector<std::string> r;
    for (int32_t i = 0; i < n; i++) r.push_back(PasosMovimiento::GetPaso(t[i]).nombre);
    return r;
}

} // namespace

TEST(PasosMovimiento, CatalogoYTablas) {
    std::set<std::string> nombres;
    std::set<std::string> moviendo;
    // The names go into a set, so two steps sharing one name would bring the count below the
    // expected 53.
    for (int32_t i = 0; i < PasosMovimiento::kNumPasos; i++) {
        const EntradaPaso& p = PasosMovimiento::GetPaso(i);
        ASSERT_NE(p.funcion, nullptr);
        nombres.insert(p.nombre);
        if (p.moviendo) moviendo.insert(p.nombre);
    }
    EXPECT_EQ(nombres.size(), 53u);
    // These are the steps flagged as moving. EsperaPathTool is among them, and it is the step on
    // which the footstep tests need the order to be when they tick.
    EXPECT_EQ(moviendo, (std::set<std::string>{"EsperaLlegaATr", "PegateACulo", "EsperaPathTool",
                                               "EsperaPathToolParaSiVesDestino", "EsperaPuntoManejo"}));
    // Every table ends in Nula, so running past its last step fails.
    for (int32_t k = 0; k < GestorMovimiento::kNumOrdenes; k++) {
        const std::vector<std::string> t = Nombres(k);
        ASSERT_FALSE(t.empty()) << k;
        EXPECT_EQ(t.back(), "Nula") << k;
        // An index one past the end answers P_NULA too, so a step counter that overruns its table
        // still lands on the failing step.
        EXPECT_EQ(PasosMovimiento::PasoEn(k, int32_t(t.size())), P_NULA) << k;
    }
    // Kinds outside the range on either side give a null table, and the count pointer may be null
    // here.
    EXPECT_EQ(PasosMovimiento::GetTabla(24, nullptr), nullptr);
    EXPECT_EQ(PasosMovimiento::GetTabla(-1, nullptr), nullptr);
    // Nine preparation steps shared by the go-to and follow tables. EsperaDisparador stands on
    // both sides of EnfundaArma, so the order waits for the shooter again after that step and not
    // only before it.
    const std::vector<std::string> p = {"LiberaPosicion",  "EsperaPosturaSF",  "EsperaDisparador",
                                        "EnfundaArma",     "EsperaDisparador", "SalDeFSTChungo",
                                        "EsperaFSTChungo", "CambiaPostura",    "EsperaPostura"};
    std::vector<std::string> ir = p;
    ir.insert(ir.end(), {"VeADescPos", "EsperaPathTool", "Cumple", "Nula"});
    EXPECT_EQ(Nombres(2), ir);
    // The follow table has no Cumple: after PegateACulo only Nula is left, so its own steps give
    // it no successful end.
    std::vector<std::string> siguiendo = p;
    siguiendo.insert(siguiendo.end(), {"PegateACulo", "Nula"});
    EXPECT_EQ(Nombres(21), siguiendo);
    EXPECT_EQ(Nombres(18), (std::vector<std::string>{"Frena", "EsperaFrenadaPT", "Cumple", "Nula"}));
    // The table of a turn has no LiberaPosicion and no EsperaDisparador, so its steps neither give
    // up a held position nor wait for a shot.
    EXPECT_EQ(Nombres(12), (std::vector<std::string>{"EsperaPosturaSF", "SalDeFSTChungo", "EsperaFSTChungo", "Gira",
                                                     "EsperaMotor", "Cumple", "Nula"}));
    // Both counts include the closing Nula.
    EXPECT_EQ(Nombres(7).size(), 21u);
    EXPECT_EQ(Nombres(8).size(), 20u);
}

// Runs outside the fixture on purpose: no path-tool table has been created, which is what makes
// Init fail.
TEST(GestorMovimientoSinPreparar, SinTablaDeHerramientasFallaYGuardaLaOrden) {
    GestorMovimiento g;
    EXPECT_EQ(g.GetEstado(), GestorMovimiento::PARADO);
    EXPECT_EQ(g.Init(nullptr), 1); // no table of live path tools
    EXPECT_FALSE(g.IsListo());
    Bicho b;
    g.SetBicho(&b);
    GestorMovimiento::OrdenMovimiento o;
    o.tipo = GestorMovimiento::GO_POS;
    o.corriendo = 1;
    // The answer is 0 although nothing starts: the order is only kept in ultima and the state
    // stays PARADO. A 0 from an unprepared manager therefore does not mean the order is running;
    // IsListo tells the two apart.
    EXPECT_EQ(g.Ordena(o), 0);
    EXPECT_EQ(g.ultima.corriendo, 1);
    EXPECT_EQ(g.GetEstado(), GestorMovimiento::PARADO);
}

TEST_F(GestorMovimientoTest, IrAlPropioSitioTerminaEnLaLlamada) {
    // Steps run inside the call until one has to wait. Here the target equals the owner's
    // position, none waits, and the order is done with the motor never given a destination.
    EXPECT_EQ(IrA(50, 0), 0);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
    EXPECT_EQ(motor.destinos, 0);
    // Without a floor polygon there is no path: failed within the call.
    EXPECT_EQ(gestor->GoToPos(PosMundo{10, 10, 0, nullptr}, 3.5f, 0, 0, 0, 7, 75), 1);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::FALLIDO);
}

TEST_F(GestorMovimientoTest, EsperarTerminaEnLaEnesimaActualizacion) {
    // Zero and negative counts finish inside the call, with no Update needed.
    for (int32_t n : {0, -5}) {
        EXPECT_EQ(gestor->Esperar(n), 0);
        EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO) << n;
    }
    // For n = 3 the first two updates leave the order under way and the third ends it.
    for (int32_t n : {1, 3, 7}) {
        ASSERT_EQ(gestor->Esperar(n), 0);
        for (int32_t i = 1; i < n; i++) {
            gestor->Update();
            ASSERT_EQ(gestor->GetEstado(), GestorMovimiento::EN_CURSO) << n << " " << i;
        }
        gestor->Update();
        EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO) << n;
    }
}

TEST_F(GestorMovimientoTest, StopSinOrdenYConOrden) {
    // Even with nothing ordered, Stop moves a fresh manager from PARADO to HECHO.
    gestor->Stop();
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
    // A turn waiting for the motor: Stop calls the motor's stop once.
    motor.estado = Motor::ESTADO_EN_CURSO;
    // Headings use the whole 32-bit range for one turn, so 0x40000000 is 90 degrees.
    gestor->GirarA(0x40000000u);
    ASSERT_EQ(gestor->GetEstado(), GestorMovimiento::EN_CURSO);
    EXPECT_EQ(PasoActual(), "EsperaMotor");
    EXPECT_TRUE(gestor->IsEsperandoMotor());
    EXPECT_EQ(motor.giros, (std::vector<uint32_t>{0x40000000u}));
    gestor->Stop();
    // The motor still reports ESTADO_EN_CURSO here, so the finished state comes from the manager's
    // own stop and not from the motor.
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
    EXPECT_EQ(motor.paradas, 1);
    // A finished order is not stopped again.
    gestor->Stop();
    EXPECT_EQ(motor.paradas, 1);
}

TEST_F(GestorMovimientoTest, ElGiroEnUnHabitaculoEsElGiroLlevadoDelMotor) {
    // The turn inside a compartment asks the motor for the carried turn, from the owner's heading.
    bicho.angulo = 0x10000000u;
    motor.estado = Motor::ESTADO_EN_CURSO;
    gestor->GirarB(0x20000000u);
    ASSERT_EQ(gestor->GetEstado(), GestorMovimiento::EN_CURSO);
    EXPECT_EQ(PasoActual(), "EsperaMotor");
    EXPECT_TRUE(motor.giros.empty());
    ASSERT_EQ(motor.girosLlevado.size(), 1u);
    // The angle given is relative: 0x10000000 of the owner's heading plus 0x20000000 asked for
    // makes 0x30000000. A plain turn passes its heading on unchanged.
    EXPECT_EQ(motor.girosLlevado[0].first, 0x30000000u);
    EXPECT_EQ(motor.girosLlevado[0].second, 0);
    // The order ends only when an update sees the motor's new state; changing the motor alone does
    // nothing.
    motor.estado = Motor::ESTADO_HECHO;
    gestor->Update();
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
}

TEST_F(GestorMovimientoTest, UnaOrdenNuevaReemplazaSinElManejadorDeParada) {
    motor.estado = Motor::ESTADO_EN_CURSO;
    gestor->GirarA(0x1000);
    ASSERT_EQ(gestor->GetEstado(), GestorMovimiento::EN_CURSO);
    EXPECT_EQ(IrA(50, 0), 0);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
    // The pending turn was dropped without calling the motor's Stop. Had it ended the way an
    // explicit Stop ends it, the count would be 1.
    EXPECT_EQ(motor.paradas, 0);
}

TEST_F(GestorMovimientoTest, AbortarSegunElPaso) {
    // Waiting for the motor: the order fails at once.
    motor.estado = Motor::ESTADO_EN_CURSO;
    gestor->GirarA(0x1000);
    gestor->AbortaOrden();
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::FALLIDO);
    // An order that fails through the abort also loses its kind, unlike a refused position order,
    // which keeps it.
    EXPECT_EQ(gestor->GetTipoOrden(), GestorMovimiento::ORDEN_NULA);

    // Walking a path: it brakes (kind 18) and ends done once the motor has stopped.
    motor.estado = Motor::ESTADO_INACTIVO;
    ASSERT_EQ(IrA(250, 2), 0);
    ASSERT_EQ(gestor->GetEstado(), GestorMovimiento::EN_CURSO);
    EXPECT_EQ(PasoActual(), "EsperaPathTool");
    gestor->AbortaOrden();
    EXPECT_EQ(gestor->GetTipoOrden(), GestorMovimiento::ORDEN_FRENAR_CAMINO);
    // Set by hand, because this motor's Stop does not change its state and the braking order would
    // go on waiting.
    motor.estado = Motor::ESTADO_HECHO;
    // The limit of 20 updates turns a brake that never finishes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 20 && gestor->GetEstado() == GestorMovimiento::EN_CURSO; i++) gestor->Update();
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
}

TEST_F(GestorMovimientoTest, PausaYReanuda) {
    motor.estado = Motor::ESTADO_EN_CURSO;
    gestor->GirarA(0x1000);
    gestor->Pausa();
    EXPECT_EQ(motor.pausas, 1);
    // A paused order reads PARADO, the same value as a manager that was never given one, so the
    // state alone does not tell them apart.
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::PARADO);
    // The motor finishes during the pause. The update below must not notice it; the one after
    // Reanuda does.
    motor.estado = Motor::ESTADO_HECHO;
    gestor->Update(); // paused: the step is not called
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::PARADO);
    gestor->Reanuda();
    EXPECT_EQ(motor.reanudaciones, 1);
    gestor->Update();
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
    // A finished order does not resume.
    gestor->Reanuda();
    EXPECT_EQ(motor.reanudaciones, 1);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
}

// Getting into the water needs a way in from the owner's ground: toward dry ground the order fails
// within the call; toward water beside the owner's ground it walks to the way in at the shared edge.
TEST_F(GestorMovimientoTest, EntrarEnAguaPorLaOrilla) {
    // Two squares sharing the edge at x = 100: polygon 0 is dry and polygon 1, with SUELO 2, is
    // water. Replacing tabla destroys the old floor, so the owner's polygon pointer is invalid
    // until it is set again below.
    tabla = CargaFuenteSector("NOMBRE ORILLA\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                              "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                              "POLIGONO 1 4 5 2 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n");
    ASSERT_NE(tabla, nullptr);
    bicho.poligono = P(0);
    motor.destinos = 0;
    // The point (150, 50) lies over the water, but it is given with the dry polygon, and the
    // polygon decides: the order is refused before the motor hears of it.
    EXPECT_EQ(gestor->GoToPosEntrandoEnAgua(PosMundo{150, 50, 0, P(0)}, 3.5f, 0, 0, 0,
                                            GestorMovimiento::kTipoMovimientoDefecto,
                                            GestorMovimiento::kFlagsMovimientoDefecto),
              1);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::FALLIDO);
    EXPECT_EQ(motor.destinos, 0);
    EXPECT_EQ(gestor->GoToPosEntrandoEnAgua(PosMundo{150, 50, 0, P(1)}, 3.5f, 0, 0, 0,
                                            GestorMovimiento::kTipoMovimientoDefecto,
                                            GestorMovimiento::kFlagsMovimientoDefecto),
              0);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::EN_CURSO);
    EXPECT_EQ(PasoActual(), "EsperaPathTool");
}

TEST_F(GestorMovimientoTest, SumergirYEmergerSegunElEstadoFisico) {
    // Each order is refused from the state it would lead to: no submerging while already diving,
    // no surfacing while on foot.
    bicho.tipoMotor = 6; // diving
    EXPECT_EQ(gestor->Sumergirse(), 1);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::FALLIDO);
    bicho.tipoMotor = 1;
    EXPECT_EQ(gestor->Emerger(), 1);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::FALLIDO);
}

// Every preparation waits for the shooting component: a shot, a lowering or a raising under way is
// waited for, a lost weapon fails the order.
TEST_F(GestorMovimientoTest, EsperaAlDisparador) {
    Disparador d;
    ASSERT_EQ(gestor->SetDisparador(&d), 0);
    struct Caso {
        int32_t disparo;
        int32_t estado;
    };
    // DISP_NINGUNO, DISP_TERMINADO and DISP_PERDIDO let the order finish within the call, the
    // three states under way hold it, and 8 fails it.
    for (const Caso& c :
         {Caso{Disparador::DISP_NINGUNO, GestorMovimiento::HECHO},
          Caso{Disparador::DISP_DISPARANDO, GestorMovimiento::EN_CURSO},
          Caso{Disparador::DISP_TERMINADO, GestorMovimiento::HECHO},
          Caso{Disparador::DISP_BAJANDO, GestorMovimiento::EN_CURSO},
          Caso{Disparador::DISP_LEVANTANDO, GestorMovimiento::EN_CURSO},
          Caso{Disparador::DISP_PERDIDO, GestorMovimiento::HECHO}, Caso{8, GestorMovimiento::FALLIDO}}) {
        d.estado = c.disparo;
        // The target is the owner's own spot, so nothing except the shooter can keep this order
        // from ending at once.
        IrA(50, 0);
        EXPECT_EQ(gestor->GetEstado(), c.estado) << c.disparo;
        if (c.estado != GestorMovimiento::EN_CURSO) continue;
        EXPECT_EQ(PasoActual(), "EsperaDisparador");
        // Once the weapon is down the order goes on.
        d.estado = Disparador::DISP_BAJADO;
        gestor->Update();
        EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO) << c.disparo;
    }
    // A raised weapon is lowered first and the order waits for it; stopping cancels the lowering.
    d.estado = Disparador::DISP_LEVANTADO;
    // The test raises the weapon through both the state and the flag. The order itself must then
    // start the lowering and clear the flag, as checked below.
    d.levantada = 1;
    IrA(50, 0);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::EN_CURSO);
    EXPECT_EQ(PasoActual(), "EsperaDisparador");
    EXPECT_EQ(d.estado, Disparador::DISP_BAJANDO);
    EXPECT_EQ(d.levantada, 0);
    gestor->Stop();
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
    // Cancelling leaves DISP_TERMINADO rather than DISP_BAJADO, and that is a state from which a
    // later order need not wait.
    EXPECT_EQ(d.estado, Disparador::DISP_TERMINADO);
    // The shooter is a local that dies before the fixture releases the manager, so it is detached
    // first.
    gestor->SetDisparador(nullptr);
}

TEST_F(GestorMovimientoTest, EstadosFisicosQueNoSePuedenDejar) {
    // Turning goes through SalDeFSTChungo: a state it does not list fails the order.
    struct Caso {
        uint32_t fisico;
        int32_t estado;
    };
    // Of these states only 1 and 13 let the turn reach the motor; the others fail inside the call.
    for (const Caso& c : {Caso{1, GestorMovimiento::EN_CURSO}, Caso{13, GestorMovimiento::EN_CURSO},
                          Caso{3, GestorMovimiento::FALLIDO}, Caso{7, GestorMovimiento::FALLIDO},
                          Caso{43, GestorMovimiento::FALLIDO}, Caso{99, GestorMovimiento::FALLIDO}}) {
        bicho.tipoMotor = c.fisico;
        // Keeps an accepted turn waiting, so that EN_CURSO means the state was let through and
        // FALLIDO that it was refused.
        motor.estado = Motor::ESTADO_EN_CURSO;
        gestor->GirarA(0);
        EXPECT_EQ(gestor->GetEstado(), c.estado) << c.fisico;
        // State 13 is exempt: either answer passes for it.
        EXPECT_TRUE(gestor->IsInterrumpible() || c.fisico == 13) << c.fisico;
    }
}

TEST_F(GestorMovimientoTest, CambioDePosturaEsperaAlMotorYLoAplica) {
    EstadoLogico postura;
    ASSERT_EQ(postura.Init(nullptr), 0);
    postura.SetBicho(&bicho);
    // The link is needed both ways: the posture knows its owner and the owner its posture. It is
    // cut at the end because the posture is a local and the owner outlives it.
    bicho.estadoLogico = &postura;
    bicho.tipoMotor = 11; // crouched: the restore rule keeps AGACHADO
    motor.estado = Motor::ESTADO_EN_CURSO;
    gestor->CambiarPostura(EL_AGACHADO, nullptr);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(gestor->IsEsperandoPostura());
    EXPECT_FALSE(gestor->IsInterrumpible());
    // The new posture is only pending while the motor works. It becomes the current one when an
    // update sees the motor done, and until then the order cannot be interrupted.
    EXPECT_EQ(postura.actual, EL_NORMAL);
    motor.estado = Motor::ESTADO_HECHO;
    gestor->Update();
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::HECHO);
    EXPECT_EQ(postura.actual, EL_AGACHADO);
    EXPECT_EQ(bicho.cambioEstadoPendiente, 0);
    // A refused change fails the order and keeps the current state.
    motor.estado = Motor::ESTADO_EN_CURSO;
    gestor->CambiarPostura(EL_TUMBADO, nullptr);
    motor.estado = Motor::ESTADO_FALLIDO;
    gestor->Update();
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::FALLIDO);
    EXPECT_EQ(postura.actual, EL_AGACHADO);
    bicho.estadoLogico = nullptr;
}

// Taking up a window opens it, and an open one is refused; leaving it for a posture away from it
// closes it, while moving between window states or to half height keeps it open.
TEST_F(GestorMovimientoTest, LaPosturaDeVentanaAbreYCierraLaVentana) {
    EstadoLogico postura;
    ASSERT_EQ(postura.Init(nullptr), 0);
    postura.SetBicho(&bicho);
    bicho.estadoLogico = &postura;
    Bicho ventana{"VENTANA1"};
    ComporVentana compor;
    ventana.compor = &compor;
    // The entity's type decides, not its behaviour: the posture is granted, but nothing opens
    // until tipo is TPB_VENTANA.
    EXPECT_TRUE(gestor->PideEstadoLogico(EL_VENTANA_ABAJO, &ventana)); // not a window entity
    EXPECT_FALSE(compor.IsAbierta());
    ventana.tipo = TPB_VENTANA;
    EXPECT_TRUE(gestor->PideEstadoLogico(EL_VENTANA_ABAJO, &ventana));
    EXPECT_TRUE(compor.IsAbierta());
    // The owner has not yet taken the window's posture, so to it this is just an open window and
    // the request is refused.
    EXPECT_FALSE(gestor->PideEstadoLogico(EL_VENTANA_LATERAL, &ventana));
    // Makes the owner the window's user. From here the same open window is accepted, because the
    // request is a move between window states and not a new arrival.
    postura.SetEstado(EL_VENTANA_ABAJO, &ventana);
    EXPECT_TRUE(gestor->PideEstadoLogico(EL_VIGILANDO_VENTANA, &ventana));
    EXPECT_TRUE(gestor->PideEstadoLogico(EL_MEDIA_ALTURA, nullptr));
    EXPECT_TRUE(compor.IsAbierta());
    EXPECT_TRUE(gestor->PideEstadoLogico(EL_AGACHADO, nullptr));
    EXPECT_FALSE(compor.IsAbierta());
    // Once closed, a window in use stays closed whatever follows.
    EXPECT_TRUE(gestor->PideEstadoLogico(EL_NORMAL, nullptr));
    EXPECT_FALSE(compor.IsAbierta());
    // The behaviour object and the posture are locals, so both links are cut before they are
    // destroyed.
    ventana.compor = nullptr;
    bicho.estadoLogico = nullptr;
}

TEST_F(GestorMovimientoTest, MejorPosicionEsLaDelCaminoMasCorto) {
    int32_t indice = -1;
    // The owner stands at x = 50, so the paths are 200 and 100 long and the second candidate wins.
    const PosMundo dos[2] = {{250, 50, 0, P(2)}, {150, 50, 0, P(1)}};
    EXPECT_EQ(gestor->TestMejorPos(dos, 2, &indice, 3.5f, 0, 7, 75), 0);
    EXPECT_EQ(indice, 1);
    // Unreachable candidates are passed over; none reachable, or none at all, answers 1.
    const PosMundo conSuelta[2] = {{10, 10, 0, nullptr}, {250, 50, 0, P(2)}};
    // The index counts in the caller's array, skipped candidates included: slot 0 has no polygon
    // and the answer is still 1.
    EXPECT_EQ(gestor->TestMejorPos(conSuelta, 2, &indice, 3.5f, 0, 7, 75), 0);
    EXPECT_EQ(indice, 1);
    indice = -1;
    // A count of 1 leaves only the candidate without a polygon. On refusal the index is not
    // written, so it keeps its -1.
    EXPECT_EQ(gestor->TestMejorPos(conSuelta, 1, &indice, 3.5f, 0, 7, 75), 1);
    EXPECT_EQ(gestor->TestMejorPos(dos, 0, &indice, 3.5f, 0, 7, 75), 1);
    EXPECT_EQ(indice, -1);
    // The query leaves no route legs behind and no order started.
    EXPECT_EQ(gestor->GetPathTool()->GetNumTramosRuta(), 0);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::PARADO);
}

TEST_F(GestorMovimientoTest, IrALaMejorPosicionOrdenaLaElegida) {
    const PosMundo dos[2] = {{250, 50, 0, P(2)}, {150, 50, 0, P(1)}};
    // A template order: its kind and destination are deliberately wrong and must be replaced by
    // GO_POS and the chosen position, while the rest, such as postura, is carried over.
    GestorMovimiento::OrdenMovimiento o;
    o.tipo = GestorMovimiento::GO_BICHO;
    o.destino = PosMundo{999, 999, 0, nullptr};
    o.modo = 7;
    o.mascara = 75;
    o.postura = 5;
    int32_t elegido = -1;
    EXPECT_EQ(gestor->GoToMejorPos(dos, 2, o, &elegido), 0);
    EXPECT_EQ(elegido, 1);
    EXPECT_EQ(gestor->ultima.tipo, GestorMovimiento::GO_POS);
    EXPECT_EQ(gestor->ultima.destino.poligono, P(1));
    EXPECT_FLOAT_EQ(gestor->ultima.destino.x, 150);
    EXPECT_EQ(gestor->ultima.postura, 5);
    // None reachable: refused, nothing ordered, the index untouched.
    gestor->ultima = GestorMovimiento::OrdenMovimiento{};
    elegido = -1;
    const PosMundo suelta[1] = {{10, 10, 0, nullptr}};
    EXPECT_EQ(gestor->GoToMejorPos(suelta, 1, o, &elegido), 1);
    EXPECT_EQ(gestor->GoToMejorPos(dos, 0, o, nullptr), 1);
    EXPECT_EQ(elegido, -1);
    EXPECT_EQ(gestor->ultima.tipo, 0);
}

// The list form takes up to eight candidates: a ninth refuses the whole list, ordering nothing.
TEST_F(GestorMovimientoTest, IrALaMejorDeLaListaHastaOcho) {
    PosMundo lista[9];
    for (auto& p : lista) p = PosMundo{250, 50, 0, P(2)};
    // The nearest candidate sits in slot 7, the last one allowed, so choosing it shows that all
    // eight were weighed.
    lista[7] = PosMundo{150, 50, 0, P(1)};
    lista[8] = PosMundo{150, 60, 0, P(1)};
    GestorMovimiento::OrdenMovimiento o;
    o.modo = 7;
    o.mascara = 75;
    int32_t elegido = -1;
    // Nine are refused outright. Cutting the list to eight would have answered 0 and chosen 7.
    EXPECT_EQ(gestor->GoToMejorPosLista(lista, 9, o, &elegido), 1);
    EXPECT_EQ(gestor->GoToMejorPosLista(lista, 0, o, &elegido), 1);
    EXPECT_EQ(elegido, -1);
    EXPECT_EQ(gestor->ultima.tipo, 0);
    EXPECT_EQ(gestor->GoToMejorPosLista(lista, 8, o, &elegido), 0);
    EXPECT_EQ(elegido, 7);
    EXPECT_EQ(gestor->ultima.tipo, GestorMovimiento::GO_POS);
    EXPECT_EQ(gestor->ultima.destino.poligono, P(1));
}

// Of two positions the path tool's choice is ordered (the nearer here); without a floor polygon
// at either end nothing is ordered and 1 is answered.
TEST_F(GestorMovimientoTest, IrALaMejorDeDosPosicionesOrdenaLaQueEligeElCamino) {
    GestorMovimiento::OrdenMovimiento o;
    o.tipo = GestorMovimiento::GO_BICHO;
    o.modo = 7;
    o.mascara = 75;
    o.postura = 5;
    int32_t elegido = -1;
    const PosMundo lejos{250, 50, 0, P(2)}, cerca{150, 50, 0, P(1)};
    EXPECT_EQ(gestor->GoToMejorDeDosPos(lejos, cerca, o, &elegido), 0);
    EXPECT_EQ(elegido, 1);
    EXPECT_EQ(gestor->ultima.tipo, GestorMovimiento::GO_POS);
    EXPECT_EQ(gestor->ultima.destino.poligono, P(1));
    EXPECT_EQ(gestor->ultima.postura, 5);
    // The same pair swapped, with no index wanted: polygon 1 is chosen again, so length decides
    // and not the order of the arguments.
    EXPECT_EQ(gestor->GoToMejorDeDosPos(cerca, lejos, o, nullptr), 0);
    EXPECT_EQ(gestor->ultima.destino.poligono, P(1));
    gestor->ultima = GestorMovimiento::OrdenMovimiento{};
    elegido = -1;
    // One missing polygon refuses the pair even though the other position is reachable, whereas
    // TestMejorPos would pass over the bad candidate.
    EXPECT_EQ(gestor->GoToMejorDeDosPos(PosMundo{10, 10, 0, nullptr}, cerca, o, &elegido), 1);
    EXPECT_EQ(elegido, -1);
    EXPECT_EQ(gestor->ultima.tipo, 0);
}

namespace {

// The manager's owner is a crowd member (its footstep row) in a world with a noise manager.
class RuidoPasosTest : public GestorMovimientoTest {
protected:
    void SetUp() override {
        GestorMovimientoTest::SetUp();
        ruidos.Init();
        mundo.gestorRuidos = &ruidos;
        // The world is a global, so the previous one is kept and put back in TearDown for the
        // tests that follow.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        bicho.tipo = TPB_CHUSMA;
        personaje.tipoTraje = 0;
        bicho.personaje = &personaje;
    }
    void TearDown() override {
        // The manager may still hold a footstep noise, so it goes while the noise manager and the
        // world are in place. The base TearDown then resets an already empty pointer.
        gestor.reset();
        bicho.personaje = nullptr;
        bicho.ventana = nullptr;
        bicho.dummy = nullptr;
        g_Mundo = anterior;
        mundo.gestorRuidos = nullptr;
        ruidos.QuitaTodos();
        GestorMovimientoTest::TearDown();
    }
    // The order starts on foot; the physical state is then the given one for the tick.
    void Corre(uint8_t corriendo, uint32_t fisico = 1) {
        bicho.tipoMotor = 1;
        ASSERT_EQ(gestor->GoToPos(PosMundo{250, 50, 0, P(2)}, 3.5f, corriendo, 0, 0,
                                  GestorMovimiento::kTipoMovimientoDefecto, GestorMovimiento::kFlagsMovimientoDefecto),
                  0);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(PasoActual(), "EsperaPathTool");
        // Set after the order has started, because the preparation steps fail on some physical
        // states and would end the order before any footstep.
        bicho.tipoMotor = fisico;
        Tick();
    }
    void Tick() {
        // The counter moves on before each update. It starts at 1, the value the base SetUp sets,
        // so the first tick is number 2.
        SetContadorTicksCaminos(++cuadro);
        gestor->Update();
    }
    // A noise counts as over when it is marked as ended or is no longer in the list. Only pointers
    // are compared until a match is found, so it can be asked about a noise that has already been
    // removed.
    bool Terminado(const Ruido* r) const {
        for (const Ruido* x : ruidos.GetNuevos())
            if (x == r) return x->terminado != 0;
        return true;
    }

    GestorRuidos ruidos;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Personaje personaje;
    int32_t cuadro = 1;
};

// Packs four letters into one integer, the first in the highest byte: "AN20" gives 0x414E3230. The
// array of 5 counts the closing null, so a literal of another length does not compile. The casts
// to uint8_t keep a negative char from spreading its sign over the other letters.
constexpr int32_t Clave(const char (&c)[5]) {
    return int32_t((uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
                   uint32_t(uint8_t(c[3])));
}

} // namespace

TEST_F(RuidoPasosTest, SoloLosAliadosQueCorrenHacenRuido) {
    struct Caso {
        const char* que;
        int32_t bando;
        uint8_t corriendo, silencioso;
        uint32_t fisico, flagsEstado, flagsEstado2;
        bool dentro;
        // Expected radius: -1 when the owner makes no footsteps at all, and 0 for the crouching
        // walk of state 12, which has a radius but no noise.
        float radio;
        int32_t clave;
    };
    const Caso casos[] = {
        {"andando", BANDO_ALIADO, 1, 0, 1, 0, 0, false, 125, Clave("AN20")},
        {"llevando algo", BANDO_ALIADO, 1, 0, 27, 0, 0, false, 125, Clave("AN20")},
        {"nadando", BANDO_ALIADO, 1, 0, 5, 0, 0, false, 150, Clave("NA30")},
        {"agachado", BANDO_ALIADO, 1, 0, 11, 0, 0, false, 75, Clave("AR10")},
        {"encorvado", BANDO_ALIADO, 1, 0, 12, 0, 0, false, 0, 0},
        {"sin correr", BANDO_ALIADO, 0, 0, 1, 0, 0, false, -1, 0},
        {"silencioso", BANDO_ALIADO, 1, 1, 1, 0, 0, false, -1, 0},
        {"enemigo", BANDO_ALEMAN, 1, 0, 1, 0, 0, false, -1, 0},
        {"neutral", BANDO_NEUTRAL, 1, 0, 1, 0, 0, false, -1, 0},
        {"caido", BANDO_ALIADO, 1, 0, 1, 0x20, 0, false, -1, 0},
        {"0x200", BANDO_ALIADO, 1, 0, 1, 0x200, 0, false, -1, 0},
        {"invisible", BANDO_ALIADO, 1, 0, 1, 0, 0x2, false, -1, 0},
        {"dentro de algo", BANDO_ALIADO, 1, 0, 1, 0, 0, true, -1, 0},
    };
    // Stands for whatever the owner is inside. It lives outside the loop and is unlinked at the
    // end, so dentroDe never points to a destroyed object.
    Bicho jeep;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        bicho.bando = c.bando;
        bicho.flagsEstado = c.flagsEstado;
        bicho.flagsEstado2 = c.flagsEstado2;
        bicho.dentroDe = c.dentro ? &jeep : nullptr;
        gestor->silencioso = c.silencioso;
        Corre(c.corriendo, c.fisico);
        EXPECT_EQ(gestor->GetRadioRuido(), c.radio);
        Ruido* r = gestor->GetRuidoPasos();
        // A noise object exists only for a positive radius, so 0 and -1 both expect none.
        ASSERT_EQ(r != nullptr, c.radio > 0);
        if (r) {
            EXPECT_EQ(r->clave, c.clave);
            EXPECT_EQ(r->fuente, &bicho);
            EXPECT_EQ(r->poligono, bicho.poligono);
        }
        // Once the order is over the step moves no more and the noise ends.
        gestor->Stop();
        Tick();
        EXPECT_EQ(gestor->GetRuidoPasos(), nullptr);
        EXPECT_EQ(gestor->GetRadioRuido(), -1.0f);
        if (r) {
            EXPECT_TRUE(Terminado(r));
        }
    }
    bicho.dentroDe = nullptr;
}

TEST_F(RuidoPasosTest, ElRuidoSigueAlDuenoYAcabaAlAndarOAlSoltarlo) {
    Corre(1);
    Ruido* r = gestor->GetRuidoPasos();
    ASSERT_NE(r, nullptr);
    bicho.pos[0] = 120, bicho.pos[1] = 40;
    bicho.poligono = P(1);
    Tick();
    // The same noise is moved along with the owner; a new one is not made on each tick.
    EXPECT_EQ(gestor->GetRuidoPasos(), r);
    EXPECT_EQ(r->x, 120.0f);
    EXPECT_EQ(r->y, 40.0f);
    EXPECT_EQ(r->poligono, P(1));
    // A walking order ends it; running again makes a new one, which the release ends.
    Corre(0);
    EXPECT_EQ(gestor->GetRuidoPasos(), nullptr);
    EXPECT_TRUE(Terminado(r));
    Corre(1);
    r = gestor->GetRuidoPasos();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(Terminado(r));
    gestor->Release();
    EXPECT_EQ(gestor->GetRuidoPasos(), nullptr);
    EXPECT_TRUE(Terminado(r));
}

TEST_F(RuidoPasosTest, EnUnaVentanaElDummyMiraRelativoAElla) {
    Bicho ventana;
    Dummy dummy;
    ventana.angulo = 0x10000000u;
    bicho.angulo = 0x30000000u;
    // With no window and no dummy linked, a tick must leave the dummy's offset alone. No order is
    // given in this test, so the offset is updated even when the manager is idle.
    Tick();
    EXPECT_EQ(dummy.sesgo, 0u);
    bicho.ventana = &ventana;
    bicho.dummy = &dummy;
    Tick();
    // The offset is the owner's heading less the window's, plus half a turn: 0x30000000 -
    // 0x10000000 + 0x80000000 = 0xa0000000.
    EXPECT_EQ(dummy.sesgo, 0xa0000000u);
    bicho.angulo = 0x00000000u;
    Tick();
    // The same sum wraps around: 0 - 0x10000000 is 0xf0000000, and adding half a turn gives
    // 0x70000000.
    EXPECT_EQ(dummy.sesgo, 0x70000000u);
    bicho.ventana = nullptr;
    bicho.dummy = nullptr;
}

TEST_F(RuidoPasosTest, GirarHaciaUnPuntoDesdeLaVentanaMiraDesdeElDummy) {
    Bicho ventana;
    Dummy dummy;
    ventana.angulo = 0xc0000000u; // its back faces north
    dummy.pos[0] = 100, dummy.pos[1] = 100;
    // The dummy's facing is its angle plus this offset: 0x10000000 + 0x08000000 = 0x18000000, the
    // amount subtracted in the expected heading below.
    dummy.angulo = 0x10000000u;
    dummy.sesgo = 0x08000000u;
    bicho.angulo = 0x20000000u;
    // Straight above the dummy at (100, 100), so from there the bearing is exactly 0x40000000.
    // From the owner at (50, 50) it is the angle of (50, 150).
    const float norte[3] = {100, 200, 0};
    struct Caso {
        bool enVentana;
        uint32_t rumbo;
    };
    // Away from the window the owner's own place counts (from (50, 50): 71.57 degrees); at it, the
    // dummy's place (straight north) less its facing and plus the owner's.
    const Caso casos[] = {{false, 853804317u}, {true, 0x40000000u - 0x18000000u + 0x20000000u}};
    for (const Caso& c : casos) {
        bicho.ventana = c.enVentana ? &ventana : nullptr;
        bicho.dummy = c.enVentana ? &dummy : nullptr;
        motor.giros.clear();
        gestor->GirarHaciaPos(norte);
        ASSERT_EQ(motor.giros.size(), 1u) << c.enVentana;
        // At the window the heading is 0x48000000, or 101.25 degrees. Two units of slack cover
        // rounding in the computed angle, and doubles hold 32-bit values exactly, so the
        // difference cannot wrap.
        EXPECT_NEAR(double(motor.giros[0]), double(c.rumbo), 2.0) << c.enVentana;
    }
    // The window and the dummy are locals, so the owner lets go of them before the fixture is torn
    // down.
    bicho.ventana = nullptr;
    bicho.dummy = nullptr;
}
