// Hanging from cables, poles and the falls off them: taking hold, moving along and on to a joined
// cable, the sag, letting go over ground, a gap and water, wounded falls, the springboard dive and
// climbing a pole, over ground, a gap, a pool and a northern bank.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPoste.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/AccesoCable.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// West to east: ground at 0 (x 0..300), a gap 200 deep without floor to stand on (300..600), a pool
// 40 below (600..900); north of the gap a bank at 0 (y 300..400).
const char* const kTerreno = "VERSION 0\n"
                             "V 0 0\nV 300 0\nV 600 0\nV 900 0\nV 0 300\nV 300 300\nV 600 300\nV 900 300\n"
                             "V 300 400\nV 600 400\n"
                             "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 1 2 6 5 ALTURA -200 FLAGS 0\n"
                             "POLIGONO 2 3 7 6 ALTURA -40 SUELO 2 FLAGS TRANSITABLE\n"
                             "POLIGONO 5 6 9 8 ALTURA 0 FLAGS TRANSITABLE\n";

constexpr uint32_t kGrado = kUnGrado;
// Angles here are unsigned 32-bit fractions of a turn, 2^32 making a full circle, so half a turn
// is 0x80000000 and 0u - x is x measured the negative way by wraparound. Heading 0 is +x, which
// the terrain calls east.
constexpr uint32_t kMedio = 0x80000000u;
constexpr float kAltoCable = 100.0f; // every cable hangs 100 over its nodes
// Subtracted from the cable's height it gives where a hanging body's position ends up: 100 - 50 =
// 50 on a cable that does not sag.
constexpr float kCuerpo = 50.0f;     // the hanging body's own height

// Builds the node text of a cable with two nodes on the scenery PRUEBA. The token is a fixed C
// that NuevoCable swaps for the real name, and extra lands after the node list, so it can add any
// further fields. The text is cut at 255 characters, which keeps extra to a few short fields.
std::string Nodos(float x0, float y0, float x1, float y1, const char* extra = "") {
    char t[256];
    std::snprintf(t, sizeof t,
                  "[ .ESC PRUEBA .TOKEN %s .NODOS ( [ .POS ( %g %g 0 ) .ALTURA 100 ] [ .POS ( %g %g 0 ) .ALTURA 100 ] "
                  ") %s ]",
                  "C", x0, y0, x1, y1, extra);
    return t;
}

// Fixture with one character b, driven by the motor m, in a small world of four polygons that is
// installed as g_Mundo for the length of a test. Tests set a pose with DePie or Colgado, give the
// motor one order and then step it with EjecutaPaso until a state ends, reading the outcome from
// the public fields of m and b.
class Colgarse : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector(kTerreno);
        ASSERT_TRUE(tabla);
        // The sector and the four polygons are borrowed from tabla, so they are valid only while
        // it lives. Each lookup uses a point well inside its area, away from the shared edges.
        sector = tabla->GetSector(0);
        suelo = sector->FindPoligono(150, 150);
        hueco = sector->FindPoligono(450, 150);
        agua = sector->FindPoligono(750, 150);
        norte = sector->FindPoligono(450, 350);
        ASSERT_TRUE(suelo && hueco && agua && norte);
        mundo.tablaSectores = tabla.get();
        // The same name as the .ESC field of the cable texts, so that the cables belong to a
        // scenery this world has.
        mundo.nombresEscenarios = {"PRUEBA"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        b.tipo = TPB_SOLDADO;
        b.bando = b.bandoOriginal = BANDO_ALEMAN;
        // The cylinder is given the same height as alturaPropia below; the expected hanging
        // heights in the tests all subtract kCuerpo, so the two have to stay equal.
        ASSERT_EQ(cilindro.Set(kCuerpo, 12), 0);
        b.volumen = &cilindro;
        ASSERT_EQ(m.SetBicho(&b), 0);
        b.motor = &m;
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        m.cargado = 1;
        // Fifteen degrees, which is deliberately not the ten a tick that the turns on the bar are
        // expected to make: those tests would notice if the turn took this limit instead.
        m.velAngularMax = 15 * kGrado;
        m.alturaPropia = kCuerpo;
        RegistraBichos(mundo, {&b});
    }
    // Undoes the links between the members before they are destroyed. The pole's behaviour is
    // bound only in the tests that call CreaPoste, hence the check, and b gives up the cylinder
    // and motor because both are members of the fixture and not its own.
    void TearDown() override {
        if (compor.GetBicho()) compor.QuitaBicho();
        poste.compor = nullptr;
        VaciaBichos(mundo);
        mundo.cables.clear();
        b.volumen = nullptr;
        b.motor = nullptr;
        LiberaPartesCreadas(b);
        // Puts back the world that was current before SetUp, since the fixture's own world is
        // about to go and g_Mundo would be left pointing at it.
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // A cable of two nodes; the joins named in extra are resolved once every cable is made.
    Cable* NuevoCable(const char* nombre, float x0, float y0, float x1, float y1, const char* extra = "") {
        std::string t = Nodos(x0, y0, x1, y1, extra);
        // Replaces the eight characters of \".TOKEN C\" at their first occurrence, which comes
        // before extra, so a cable named there as a join keeps its name.
        t.replace(t.find(".TOKEN C"), 8, std::string(".TOKEN ") + nombre);
        // Cables are held through unique_ptr so that the raw pointers kept by mundo.cables and by
        // the tests stay valid when the vector grows.
        cables.push_back(std::make_unique<Cable>());
        Cable* c = cables.back().get();
        // EXPECT and not ASSERT, because the fatal checks of GoogleTest return without a value and
        // this helper has to return the cable.
        EXPECT_EQ(c->Load(Nodo(t.c_str())), 0);
        EXPECT_TRUE(c->IsCargado());
        mundo.cables.push_back(c);
        return c;
    }
    // A second pass is needed because a cable can name one that is made after it: C1 with
    // .CABLE_FIN C2 is loaded before C2 exists. Tests without joins can leave it out.
    void UneCables() {
        for (auto& c : cables) c->ResuelveReferencias2();
    }
    // Standing at rest at (x, y) on the floor there.
    void DePie(float x, float y, uint32_t rumbo) {
        // Puts the character and the motor in the same place by hand, without going through an
        // order. Loops over several cases call it again, so it also wipes what the previous case
        // left: the step data, the activity, the disabled flag and the polygon filter.
        PoligonoSuelo* p = sector->FindPoligono(x, y);
        const float en[3] = {x, y, p->GetAlturaEn(x, y)};
        b.SetPosicionPoligono(en, p, rumbo);
        m.pasoMov = PasoMotor{};
        m.pasoMov.pos[0] = en[0], m.pasoMov.pos[1] = en[1], m.pasoMov.pos[2] = en[2];
        m.pasoMov.poligono = p;
        m.pasoMov.angulo = rumbo;
        // Activity 0 is being on foot, which the window exits demand; hanging sets 5 or 6 and
        // holding a pole 9.
        m.actividad = 0;
        m.postura = 2;
        m.estadoFisico = m.estadoBicho = 1;
        m.desactivado = 0;
        m.SetFiltroPoligonos(0);
        m.SetEstado(141);
        // Written after SetEstado so that the motor starts out as done, and an ESTADO_EN_CURSO
        // seen later comes from the order under test.
        m.estado = Motor::ESTADO_HECHO;
    }
    // Hanging still on the cable at (x, y), facing its first node when sentido.
    void Colgado(Cable* c, float x, float y, uint8_t sentido) {
        DePie(x, y, 0);
        // The cable and the direction go in before the height and the heading are asked for, as
        // AlturaCableEn and RumboCable work from the motor's current bar.
        m.barra = c;
        m.sentidoBarra = sentido;
        // Asked before AddBicho, so on an elastic cable this is the height without the character's
        // own load.
        const float en[3] = {x, y, m.AlturaCableEn(b.pos)};
        b.SetPosicionPoligono(en, b.poligono, m.RumboCable());
        m.pasoMov.pos[2] = en[2];
        c->AddBicho(&b);
        m.SetEstado(101);
        m.estadoFisico = m.estadoBicho = 3;
    }
    // Steps the motor while its order is in progress and returns the ticks used. The limit only
    // keeps a stuck order from hanging the test, so callers have to check the final state
    // themselves.
    int Hasta(int limite) {
        int n = 0;
        while (m.estado == Motor::ESTADO_EN_CURSO && n < limite) {
            m.EjecutaPaso();
            n++;
        }
        return n;
    }
    // Ticks until the pedestrian state is another one.
    int MientrasEstado(int32_t e, int limite) {
        // Watches the pedestrian state and not the order's, so it can stop between two stages of
        // the same order. The count includes the tick that leaves the state; 0 means the motor was
        // not in it.
        int n = 0;
        while (m.estadoPeaton == e && n < limite) {
            m.EjecutaPaso();
            n++;
        }
        return n;
    }
    void CreaPoste(const char* texto, float x, float y) {
        // A test may call this twice to move the pole, so the behaviour is first taken off the
        // entity it is bound to.
        if (compor.GetBicho()) compor.QuitaBicho();
        poste.pos[0] = x, poste.pos[1] = y, poste.pos[2] = 0;
        // The pole faces +x, which puts its climb point 18 to the west: 182 for a pole at x 200.
        poste.angulo = 0;
        poste.poligono = sector->FindPoligono(x, y);
        ASSERT_EQ(compor.Init(Nodo(texto)), 0);
        ASSERT_EQ(compor.SetBicho(&poste), 0);
        poste.compor = &compor;
        // Runs last, once the node is read and the entity bound. Tests whose pole names a cable
        // create that cable before calling this, and then find it in datosPoste.cable.
        compor.PostInit();
    }

    std::unique_ptr<TablaSectores> tabla;
    Sector* sector = nullptr;
    PoligonoSuelo *suelo = nullptr, *hueco = nullptr, *agua = nullptr, *norte = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    std::vector<std::unique_ptr<Cable>> cables;
    ColisionCilindro cilindro;
    Bicho b{"COLGADO"};
    MotorPeaton m;
    Bicho poste{"POSTE_1"};
    ComporPoste compor;
};

} // namespace

TEST_F(Colgarse, AgarrarseEncaradoCuelgaEnSeguidaYLaDistanciaIgualMiraAlUltimoNodo) {
    Cable* c = NuevoCable("C1", 100, 150, 250, 150);
    // The middle of this span is 175, with 75 to each end, and the tie gives sentido 0, toward the
    // last node. At 240 the ends are 140 and 10 away, so the character faces the first node and
    // has the longer stretch ahead. Half a degree off goes straight to state 96, while two degrees
    // pass through the turn in 95.
    const struct {
        const char* que;
        float x;
        uint32_t rumbo;
        uint8_t sentido;
        int32_t estadoInicial;
    } casos[] = {
        {"level with both ends, facing the last node", 175, kGrado / 2, 0, 96},
        {"level with both ends, two degrees off turns first", 175, 2 * kGrado, 0, 95},
        {"nearer the last node faces the first", 240, kMedio, 1, 96},
        {"nearer the last node, facing away, turns first", 240, 0, 1, 95},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        DePie(k.x, 150, k.rumbo);
        m.ColgarseDeCable(c);
        EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.estadoPeaton, k.estadoInicial);
        EXPECT_EQ(m.sentidoBarra, k.sentido);
        Hasta(40);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoPeaton, 101);
        EXPECT_EQ(m.actividad, 5);
        EXPECT_EQ(m.estadoFisico, 3);
        EXPECT_EQ(static_cast<Motor&>(m).GetBarra(), c) << "the cable asked through any motor";
        // A degree of slack, because the case that starts half a degree off may hang without
        // turning.
        EXPECT_LE(DifAngulo(b.angulo, k.sentido ? kMedio : 0u), kGrado);
        EXPECT_FLOAT_EQ(b.pos[2], kAltoCable - kCuerpo);
        EXPECT_EQ(c->GetNumBichos(), 1);
        // The next case expects a count of 1 on the same cable, so the character is taken off by
        // hand.
        c->QuitaBicho(&b);
        m.actividad = 0;
        // The test clears m.barra only on the next line, so this null depends on the activity
        // being no longer a hanging one.
        EXPECT_EQ(static_cast<Motor&>(m).GetBarra(), nullptr) << "off the cable the bar is not answered";
        m.barra = nullptr;
    }
}

TEST_F(Colgarse, AvanzaHastaElFinYSigueSoloPorUnCableUnido) {
    Cable* c1 = NuevoCable("C1", 100, 150, 250, 150, ".CABLE_FIN C2");
    Cable* c2 = NuevoCable("C2", 250, 150, 250, 280);
    UneCables();
    ASSERT_EQ(c1->GetCableUnido(true), c2);
    Colgado(c1, 150, 150, 0);
    // Due east of both cables. Its foot on C2, which runs north from (250, 150), would be the
    // joint itself, yet the movement is expected to go on to C2's far node and not to stop there.
    const float lejos[3] = {400, 150, 0};
    m.MoverEnBarra(lejos, false);
    EXPECT_EQ(m.estadoPeaton, 97);
    Hasta(300);
    // On along the joined cable away from the joint, and stopped on its last node.
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 101);
    EXPECT_EQ(m.barra, c2);
    // C2 is entered at its first node, so going away from the joint is going toward its last one,
    // sentido 0.
    EXPECT_EQ(m.sentidoBarra, 0);
    EXPECT_NEAR(b.pos[0], 250, 1e-3f);
    EXPECT_NEAR(b.pos[1], 280, 1e-3f);
    EXPECT_EQ(c1->GetNumBichos(), 0);
    EXPECT_EQ(c2->GetNumBichos(), 1);
    EXPECT_LE(DifAngulo(b.angulo, RumboDe(0, 1)), kGrado);

    // Toward the end without a joined cable: stops on the end node.
    const float atras[3] = {250, -100, 0};
    // C2 names no join of its own. C1 does end at this node, but the join was declared only on
    // C1's side, so the character stops at y 150 and stays on C2.
    m.MoverEnBarra(atras, false);
    Hasta(300);
    EXPECT_EQ(m.barra, c2);
    EXPECT_EQ(m.estadoPeaton, 101);
    EXPECT_NEAR(b.pos[1], 150, 1e-3f);
}

TEST_F(Colgarse, UnPuntoDetrasDaLaVueltaADiezPorTickYUnSoltarSinSueloAbortaAlAcabarla) {
    Cable* c = NuevoCable("C3", 350, 150, 550, 150);
    Colgado(c, 450, 150, 0);
    const float detras[3] = {380, 150, 0};
    m.MoverEnBarra(detras, true);
    EXPECT_EQ(m.estadoPeaton, 100);
    // The direction flips as soon as the order is given, while the body still faces the old way;
    // state 100 then brings the angle round to match.
    EXPECT_EQ(m.sentidoBarra, 1);
    // Always the negative way, 10 degrees a tick.
    m.EjecutaPaso();
    EXPECT_EQ(b.angulo, 0u - kDiezGrados);
    EXPECT_EQ(m.estadoPeaton, 100);
    // Over the gap nothing is reachable: the let-go waits for the turn to end and aborts there.
    m.SoltarBarra();
    // The request is only noted for now. The character keeps its cable, and the failure shows up
    // when the turn is over.
    EXPECT_EQ(m.abortoPendiente, 1);
    EXPECT_EQ(m.estadoPeaton, 100);
    EXPECT_EQ(m.barra, c);
    const int n = MientrasEstado(100, 40);
    // One tick was made before the loop, so it is added here: 18 ticks of ten degrees are the 180
    // of the half turn, to within the degree allowed below.
    EXPECT_EQ(n + 1, 18);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.estadoPeaton, 101);
    EXPECT_LE(DifAngulo(b.angulo, kMedio), kGrado);
    // Turning does not move the character along the cable, and the aborted order drops the rest of
    // the way to 380.
    EXPECT_FLOAT_EQ(b.pos[0], 450);

    // The same turn without a let-go goes on to the point and stops there.
    m.sentidoBarra = 0;
    // Back to facing the last node by hand, so that the point at 380 is behind again and the same
    // half turn is needed.
    b.angulo = 0;
    m.MoverEnBarra(detras, true);
    Hasta(200);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 101);
    EXPECT_NEAR(b.pos[0], 380, 1e-3f);

    // A move to where it hangs, facing the last node, is done at once.
    Colgado(c, 450, 150, 0);
    const float aqui[3] = {450, 150, 0};
    m.MoverEnBarra(aqui, true);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 101);
}

TEST_F(Colgarse, LaCuerdaElasticaCuelgaMasEnMedioYSoloConAlguienColgado) {
    Cable* c = NuevoCable("C1", 100, 150, 300, 150, ".ELASTICIDAD 6");
    // Setting the bar is enough for AlturaCableEn. Nobody hangs on the cable in these cases, and
    // the share of the sag that comes from its elasticity is there all the same.
    m.barra = c;
    const struct {
        const char* que;
        float x;
        float altura;
    } casos[] = {
        {"at an end the cable does not sag", 100, kAltoCable},
        {"a quarter in sags 3/4 of half the elasticity", 150, kAltoCable - 6 * 0.5f * 0.75f},
        {"at mid-span the sag is half the elasticity", 200, kAltoCable - 6 * 0.5f},
    };
    // The three values fit 6 / 2 * 4t(1 - t), with t the fraction along the cable. At x 150, t is
    // 0.25 and the sag 3 * 0.75 = 2.25, so the cable is at 97.75 and the body at 47.75; at
    // mid-span the sag is the full 3.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        const float p[3] = {k.x, 150, 0};
        EXPECT_NEAR(m.AlturaCableEn(p), k.altura - kCuerpo, 1e-4f);
    }
    const float medio[3] = {200, 150, 0};
    const float sinCarga = m.AlturaCableEn(medio);
    // The load of someone hanging at mid-span adds its own sag.
    Colgado(c, 200, 150, 0);
    // The load counts only after the cable has been updated; Colgado placed the character at the
    // height without it.
    c->Actualiza();
    EXPECT_GT(c->GetCargaFlexion(), 0);
    EXPECT_NEAR(m.AlturaCableEn(medio), sinCarga - c->GetCargaFlexion() * 0.5f, 1e-4f);
    // Taking the character off is enough to bring back the unloaded height, with no further update
    // of the cable.
    c->QuitaBicho(&b);
    EXPECT_NEAR(m.AlturaCableEn(medio), sinCarga, 1e-4f);

    // A segment without length hangs at the node's height.
    Cable* punto = NuevoCable("C9", 100, 150, 100, 150, ".ELASTICIDAD 6");
    // Both nodes coincide, so there is no length to divide by when working out the fraction along
    // the cable. It has an elasticity of 6 but is expected to show no sag.
    m.barra = punto;
    const float en[3] = {100, 150, 0};
    EXPECT_FLOAT_EQ(m.AlturaCableEn(en), kAltoCable - kCuerpo);
}

TEST_F(Colgarse, SoltarseCaeRectoEnSueloYSobreElHuecoBuscaIzquierdaDerechaDelanteDetras) {
    Cable* sobreSuelo = NuevoCable("C1", 100, 150, 250, 150);
    Cable* junto = NuevoCable("C3", 350, 150, 550, 150);
    Cable* orilla = NuevoCable("C4", 350, 250, 550, 250);
    Cable* orillaAlReves = NuevoCable("C5", 550, 250, 350, 250);
    // The search looks 80 out from the cable. From (450, 250) heading east the left is y 330, on
    // the bank; C5 runs west along the same line, so the bank is on its right. From (360, 150) the
    // left (230), the right (70) and ahead (x 440) all fall in the gap, and only 280 behind is
    // ground.
    const struct {
        const char* que;
        Cable* c;
        float x, y;
        PoligonoSuelo* llega;
        float lx, ly;
        bool recto;
    } casos[] = {
        {"over ground it drops straight down", sobreSuelo, 175, 150, suelo, 175, 150, true},
        {"the bank to the left of the cable", orilla, 450, 250, norte, 450, 330, false},
        {"the bank to the right of the cable", orillaAlReves, 450, 250, norte, 450, 330, false},
        {"only the ground behind", junto, 360, 150, suelo, 280, 150, false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        Colgado(k.c, k.x, k.y, 0);
        m.SoltarBarra();
        ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.estadoPeaton, 136);
        // The cable is let go in the order itself, before the first tick of the fall.
        EXPECT_EQ(m.barra, nullptr);
        EXPECT_EQ(k.c->GetNumBichos(), 0);
        EXPECT_EQ(m.puntoAterrizaje.poligono, k.llega);
        // With ground right below, the fall has no horizontal part. Otherwise the landing point is
        // searched for and the character drifts to it, so only its neighbourhood is checked here.
        if (k.recto) {
            EXPECT_EQ(m.pasoMov.dx, 0);
            EXPECT_EQ(m.pasoMov.dy, 0);
        } else {
            // Nudged toward the landing polygon's centre from 80 out.
            EXPECT_NEAR(m.puntoAterrizaje.x, k.lx, 25);
            EXPECT_NEAR(m.puntoAterrizaje.y, k.ly, 25);
        }
        MientrasEstado(136, 100);
        EXPECT_EQ(m.estadoPeaton, 137);
        EXPECT_EQ(b.poligono, k.llega);
        EXPECT_FLOAT_EQ(b.pos[2], 0);
        // The fall has to end exactly on the point chosen when letting go, whatever nudge that
        // point was given.
        EXPECT_NEAR(b.pos[0], m.puntoAterrizaje.x, 1e-3f);
        EXPECT_NEAR(b.pos[1], m.puntoAterrizaje.y, 1e-3f);
    }
}

TEST_F(Colgarse, SoltarseSobreElAguaCaeDeCabezaConDiezTicksSinAnimacion) {
    Cable* c = NuevoCable("C6", 650, 150, 850, 150);
    Colgado(c, 750, 150, 0);
    m.SoltarBarra();
    ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.estadoPeaton, 104);
    EXPECT_EQ(m.tipoSalto, 4);
    EXPECT_EQ(m.estadoFisico, 23);
    // "CAER_BARRA_DE_CABEZA" of fewer than 3 frames: a budget of 10 ticks.
    EXPECT_EQ(m.framesAnim, 10);
    // The character hangs at 50. A drop of 82.87 leaves it at -32.87, still 7.13 above the pool's
    // surface at -40, which is why the next state goes on falling.
    const float z0 = b.pos[2];
    // The whole budget is used: the state lasts ten ticks and changes on the tenth.
    EXPECT_EQ(MientrasEstado(104, 40), 10);
    EXPECT_EQ(m.estadoPeaton, 135);
    // The drop ended at the default point's height below where it hung.
    EXPECT_NEAR(b.pos[2], z0 - 82.87f, 1e-2f);
    EXPECT_NEAR(b.pos[0], 750 + 16.72f, 1e-2f);
}

TEST_F(Colgarse, HeridoEnElCableSobreAguaFlotaYSobreSueloQuedaMuerto) {
    Cable* sobreAgua = NuevoCable("C6", 650, 150, 850, 150);
    Cable* sobreSuelo = NuevoCable("C1", 100, 150, 250, 150);
    const struct {
        const char* que;
        Cable* c;
        float x;
        int32_t final;
    } casos[] = {
        {"over water it floats", sobreAgua, 750, 8},
        {"over ground it lies dead", sobreSuelo, 175, 1},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        Colgado(k.c, k.x, 150, 0);
        // One call does it all at once: the motor is disabled, the cable released and the wounded
        // fall begun in state 18.
        m.Muere();
        EXPECT_EQ(m.estadoPeaton, 18);
        EXPECT_EQ(m.desactivado, 1);
        EXPECT_EQ(m.estadoFisico, 8);
        EXPECT_EQ(k.c->GetNumBichos(), 0);
        std::vector<int32_t> visto;
        for (int i = 0; i < 200 && m.estadoPeaton != k.final; i++) {
            // Notes a state only when it changes, and before the tick, so the final state that
            // ends the loop is not in the list.
            if (visto.empty() || visto.back() != m.estadoPeaton) visto.push_back(m.estadoPeaton);
            m.EjecutaPaso();
        }
        EXPECT_EQ(m.estadoPeaton, k.final);
        EXPECT_EQ(visto.front(), 18);
        EXPECT_TRUE(std::find(visto.begin(), visto.end(), 19) != visto.end());
        // State 20 belongs to the fall that ends on ground. Over water it must not appear, so the
        // check compares its presence with the expected ending.
        EXPECT_EQ(std::find(visto.begin(), visto.end(), 20) != visto.end(), k.final == 1);
        // Only the pool lies beyond x 600, so its case has to end at or below the surface at -40
        // and the other at or below the ground at 0.
        EXPECT_LE(b.pos[2], k.x > 600 ? -40 + 1e-3f : 1e-3f);
    }
}

TEST_F(Colgarse, ElTrampolinSeTomaPorLaDiferenciaConSignoYElSaltoCubre70) {
    RegistroTrampolin r;
    Bicho trampolin{"TRAMPOLIN"};
    trampolin.tipo = TPB_TRAMPOLIN;
    // The record is a local of the test, lent to the entity only while orders need it. The pointer
    // is taken off again before the end, so the entity does not hold it when it is destroyed.
    trampolin.datosTipo = &r;
    const struct {
        const char* que;
        uint32_t angulo, rumbo;
        int32_t estado;
    } casos[] = {
        {"179 against -179 degrees lies 2 apart", uint32_t(179.0 / 360 * 4294967296.0),
         uint32_t(181.0 / 360 * 4294967296.0), Motor::ESTADO_EN_CURSO},
        {"4 degrees off", 0, 4 * kGrado, Motor::ESTADO_EN_CURSO},
        {"6 degrees off", 0, 0u - 6 * kGrado, Motor::ESTADO_FALLIDO},
    };
    // The tolerance lies somewhere from 4 to 6 degrees. The first pair sits on both sides of the
    // half turn, and the last heading is 6 degrees the negative way, which only a signed
    // difference reads as 6 and not as 354.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        DePie(100, 150, k.rumbo);
        r.angulo = k.angulo;
        m.SaltarDeTrampolin(&trampolin);
        EXPECT_EQ(m.estado, k.estado);
    }
    trampolin.datosTipo = nullptr;

    // Facing east from 100: 70 forward, up to 60 above the start and 20 below it at the end.
    DePie(100, 150, 0);
    trampolin.datosTipo = &r;
    r.angulo = 0;
    m.SaltarDeTrampolin(&trampolin);
    trampolin.datosTipo = nullptr;
    ASSERT_EQ(m.estadoPeaton, 91);
    EXPECT_EQ(m.estadoFisico, 9);
    // The height curve s (s A + B) over the dive's fraction s peaks at 60.
    const float a = m.curvaSaltoA(), bb = m.curvaSaltoB();
    // For s(sA + B) the peak is -B*B / 4A, at s = -B / 2A. A peak of 60 with an end of -20 gives B
    // near 258.56 and A near -278.56, so the top comes at about 0.46 of the dive.
    EXPECT_NEAR(-bb * bb / (4 * a), 60, 1e-3f);
    EXPECT_NEAR(a + bb, -20, 1e-3f);
    float pico = -1e9f;
    while (m.estadoPeaton == 91) {
        m.EjecutaPaso();
        // The height is sampled once a tick and may step over the exact top, so further down it is
        // only checked not to exceed 60.
        pico = std::max(pico, b.pos[2]);
    }
    EXPECT_EQ(m.estadoPeaton, 135);
    EXPECT_NEAR(b.pos[0], 170, 1e-3f);
    // x 170 is still over the ground polygon at 0: the dive follows its curve to the end without
    // stopping on the floor, and state 135 takes over from there.
    EXPECT_NEAR(b.pos[2], -20, 1e-3f);
    EXPECT_LE(pico, 60 + 1e-3f);
}

// The headfirst dive from a point: placed there facing the heading, the curve peaks 40 above the
// start and ends at the animation point's height (0 here), then the headfirst fall follows.
TEST_F(Colgarse, TirarseDeCabezaDesdeUnPunto) {
    DePie(100, 150, 0);
    const float punto[3] = {250, 150, 0};
    ArgsMotor a;
    // The order's arguments are integer slots: the address of the point, then the polygon, then
    // the heading. The point is passed by address, so the array has to outlive the call.
    a.v[0] = reinterpret_cast<intptr_t>(punto);
    a.v[1] = reinterpret_cast<intptr_t>(suelo);
    a.v[2] = intptr_t(90 * kGrado);
    m.TirarseDeCabeza(a);
    ASSERT_EQ(m.estadoPeaton, 122);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.estadoFisico, 23);
    // The character stood at 100, so this shows that the order moves it to the given point at
    // once, before any tick.
    EXPECT_EQ(b.pos[0], 250.0f);
    EXPECT_EQ(b.angulo, 90 * kGrado);
    const float ca = m.curvaSaltoA(), cb = m.curvaSaltoB();
    // A peak of 40 that ends level means B = 160 and A = -160: 160 * 160 / 640 = 40, reached
    // halfway through.
    EXPECT_NEAR(-cb * cb / (4 * ca), 40, 1e-3f);
    EXPECT_NEAR(ca + cb, 0, 1e-3f);
    for (int i = 0; i < 200 && m.estadoPeaton == 122; i++) m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 135);
    EXPECT_EQ(m.deCabeza, 1);
    EXPECT_EQ(m.estadoFisico, 8);
    // Without a polygon it fails; a disabled motor ignores it.
    DePie(100, 150, 0);
    a.v[1] = 0;
    m.TirarseDeCabeza(a);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    DePie(100, 150, 0);
    m.desactivado = 1;
    a.v[1] = reinterpret_cast<intptr_t>(suelo);
    m.TirarseDeCabeza(a);
    // Being ignored is not the same as failing: the check is only that the dive state was not
    // entered.
    EXPECT_NE(m.estadoPeaton, 122);
    m.desactivado = 0;
}

TEST_F(Colgarse, TropezarConUnCableAvanzaYVuelveAlReposo) {
    DePie(100, 150, 0);
    m.TropezarCable();
    EXPECT_EQ(m.estadoPeaton, 180);
    // Fixes the length of the stumble so that the distance can be worked out: with 5 frames the
    // character advances on 4 ticks of 1.5, which is 6.
    m.framesAnim = 5;
    Hasta(20);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 0);
    EXPECT_NEAR(b.pos[0], 100 + 4 * 1.5f, 1e-3f);
    // A disabled motor ignores it.
    m.desactivado = 1;
    m.TropezarCable();
    EXPECT_EQ(m.estadoPeaton, 0);
}

TEST_F(Colgarse, UnPosteSinCableAcabaBajoSuTopeYAlBajarASuAltura) {
    CreaPoste("[ .ALTURA 300 .RADIO_POSTE_OCLUSOR 6 .POSICION_POSTE_OCLUSOR ( 200 150 0 ) ]", 200, 150);
    // The pole's climb point lies 18 behind it (its heading is east): facing the pole at once.
    DePie(150, 150, 0);
    m.CogerPoste(&poste, true);
    EXPECT_EQ(m.estadoPeaton, 81);
    // This pole names no cable, so the climb ends under the top of the pole. With a cable the flag
    // is 1 and the climb ends hanging from it.
    EXPECT_EQ(m.haciaCable, 0);
    EXPECT_EQ(m.oclusorPuesto, 1);
    EXPECT_NEAR(b.pos[0], 182, 1e-3f);
    Hasta(20);
    EXPECT_EQ(m.estadoPeaton, 85);
    EXPECT_EQ(m.actividad, 9);
    m.SubirPoste(true);
    EXPECT_EQ(m.estadoPeaton, 84);
    Hasta(400);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 85);
    // The body's own 50 and a margin of 20 come off the pole's 300, which leaves the character at
    // 230.
    EXPECT_FLOAT_EQ(b.pos[2], 0 + 300 - kCuerpo - 20);

    m.BajarPoste();
    EXPECT_EQ(m.estadoPeaton, 84);
    EXPECT_EQ(m.velVertical, -2);
    MientrasEstado(84, 400);
    // Reaching the floor does not end the order yet. State 83 is the stage of getting off, and
    // only after it are the activity and the occluder cleared.
    EXPECT_EQ(m.estadoPeaton, 83);
    EXPECT_FLOAT_EQ(b.pos[2], 0);
    Hasta(20);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_EQ(m.oclusorPuesto, 0);

    // Taken hold again, letting go drops with the first fall speed.
    m.CogerPoste(&poste, false);
    Hasta(20);
    m.SubirPoste(false);
    // Some ticks of climbing, so that there is a height to fall from when the pole is let go.
    for (int i = 0; i < 10; i++) m.EjecutaPaso();
    m.SoltarPoste();
    EXPECT_EQ(m.estadoPeaton, 133);
    EXPECT_EQ(m.velVertical, -1);
    // The motor forgets the pole as soon as it is let go, before the fall is over.
    EXPECT_EQ(m.poste(), nullptr);
    Hasta(100);
    EXPECT_FLOAT_EQ(b.pos[2], 0);
}

TEST_F(Colgarse, UnPosteConCableSubeYQuedaColgadoMirandoAlNodoCercano) {
    // The first node is at 182, exactly the climb point of a pole at 200 that faces east, so the
    // character comes up right at that end.
    Cable* c = NuevoCable("C2", 182, 150, 282, 150);
    CreaPoste("[ .ALTURA 300 .CABLE C2 ]", 200, 150);
    ASSERT_EQ(compor.datosPoste.cable, c);
    DePie(150, 150, 0);
    m.CogerPoste(&poste, true);
    EXPECT_EQ(m.haciaCable, 1);
    Hasta(20);
    m.SubirPoste(true);
    Hasta(400);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 102);
    EXPECT_EQ(m.actividad, 5);
    EXPECT_EQ(m.barra, c);
    EXPECT_EQ(c->GetNumBichos(), 1);
    // The cable decides the final height, 100 - 50, and not the pole, whose own top would have
    // given 230.
    EXPECT_FLOAT_EQ(b.pos[2], kAltoCable - kCuerpo);
    // Up at the first node's end, facing it.
    EXPECT_EQ(m.sentidoBarra, 1);
    // It ends up facing the node it is already at, so a later move toward the other end begins
    // with a turn. Climbing from an access, in a later test, faces the farther end.
    EXPECT_LE(DifAngulo(b.angulo, kMedio), kGrado);
}

// Up the pole and onto its cable, the owner carries the motor's physical state at each stage, as
// the actions that read the owner's see it.
TEST_F(Colgarse, ElDuenoLlevaElEstadoFisicoDelPosteYDelCable) {
    Cable* c = NuevoCable("C9", 182, 150, 282, 150);
    CreaPoste("[ .ALTURA 300 .CABLE C9 ]", 200, 150);
    ASSERT_EQ(compor.datosPoste.cable, c);
    DePie(150, 150, 0);
    m.CogerPoste(&poste, true);
    Hasta(20);
    EXPECT_EQ(b.tipoMotor, uint32_t(m.estadoFisico));
    m.SubirPoste(true);
    // The check runs after each tick, so a stage that changes the motor's state without passing it
    // on to the owner fails there, with the state's number in the message.
    for (int i = 0; i < 400 && m.estado == Motor::ESTADO_EN_CURSO; i++) {
        m.EjecutaPaso();
        ASSERT_EQ(b.tipoMotor, uint32_t(m.estadoFisico)) << "state " << m.estadoPeaton;
    }
    EXPECT_EQ(m.estadoPeaton, 102);
    EXPECT_EQ(m.estadoFisico, 3);
    EXPECT_EQ(b.tipoMotor, 3u);
}

TEST_F(Colgarse, DesdeUnAccesoSeCuelgaAlLadoOTrepaSuPosteHastaElCable) {
    Cable* c = NuevoCable("C7", 100, 150, 250, 150);
    RegistroAccesoCable r;
    r.cable = c;
    // Distinct from the access's own position (120, 150), because the two orders use different
    // places: hanging starts at the access, while the climb first turns toward this point.
    r.punto[0] = 110, r.punto[1] = 250;
    Bicho acceso{"ACCESO"};
    acceso.tipo = TPB_ACCESO_CABLE;
    acceso.datosTipo = &r;
    const float en[3] = {120, 150, 0};
    acceso.SetPosicionPoligono(en, suelo, 0);

    // Hanging from beside the access: placed at it, facing the last node.
    DePie(110, 150, 0);
    m.ColgarseDesdeAcceso(&acceso);
    EXPECT_EQ(m.estadoPeaton, 96);
    // Moved at once from 110 to the access at 120. From there the ends are 20 and 130 away, hence
    // the last node as the one to face.
    EXPECT_FLOAT_EQ(b.pos[0], 120);
    Hasta(20);
    EXPECT_EQ(m.estadoPeaton, 101);
    EXPECT_EQ(m.sentidoBarra, 0);
    EXPECT_FLOAT_EQ(b.pos[2], kAltoCable - kCuerpo);
    c->QuitaBicho(&b);

    // Up the post: a turn toward the access's point, the climb, then facing the farther end.
    DePie(110, 150, 0);
    m.SubirACableDesdeAcceso(&acceso);
    EXPECT_EQ(m.estadoPeaton, 92);
    EXPECT_EQ(m.oclusorPuesto, 1);
    std::vector<int32_t> visto;
    for (int i = 0; i < 200 && m.estadoPeaton != 102; i++) {
        if (visto.empty() || visto.back() != m.estadoPeaton) visto.push_back(m.estadoPeaton);
        m.EjecutaPaso();
    }
    // The stages before the hang, in order. The loop notes a state before stepping and stops on
    // 102, so that one is checked apart.
    EXPECT_EQ(visto, (std::vector<int32_t>{92, 82, 93, 94}));
    EXPECT_EQ(m.estadoPeaton, 102);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.sentidoBarra, 0);
    EXPECT_LE(DifAngulo(b.angulo, 0), kGrado);
    EXPECT_FLOAT_EQ(b.pos[2], kAltoCable - kCuerpo);
    EXPECT_EQ(c->GetNumBichos(), 1);
    EXPECT_EQ(m.oclusorPuesto, 0);
    acceso.datosTipo = nullptr;
}

TEST_F(Colgarse, DelCableAlPosteGiraHaciaElPosteYQuedaEnEl) {
    Cable* c = NuevoCable("C1", 100, 150, 250, 150);
    CreaPoste("[ .ALTURA 300 ]", 200, 160);
    Colgado(c, 150, 150, 0);
    m.BarraAPoste(&poste);
    EXPECT_EQ(m.estadoPeaton, 105);
    EXPECT_EQ(m.barra, nullptr);
    EXPECT_EQ(c->GetNumBichos(), 0);
    // Where the cable crosses 18 around the pole, on the character's side.
    const float x = 200 - std::sqrt(18.0f * 18 - 10 * 10);
    // The pole is 10 to the side of the cable, so the circle of 18 cuts it sqrt(324 - 100) = 14.97
    // to either side. The character came from x 150, which picks the cut at 185.03 and not the one
    // at 214.97.
    EXPECT_NEAR(b.pos[0], x, 1e-3f);
    Hasta(20);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 85);
    EXPECT_EQ(m.actividad, 9);
    EXPECT_EQ(m.poste(), &poste);
    EXPECT_LE(DifAngulo(b.angulo, RumboDe(200 - x, 10)), kGrado);

    // Off a cable that passes too far from the pole it fails.
    Colgado(c, 150, 150, 0);
    // Now the pole is 40 from the cable, more than 18, so there is no crossing point. The failed
    // order leaves the character on its cable.
    CreaPoste("[ .ALTURA 300 ]", 200, 190);
    m.BarraAPoste(&poste);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.barra, c);
}

TEST_F(Colgarse, LaCaidaHeridoDeUnPosteQuitaSuOclusor) {
    CreaPoste("[ .ALTURA 300 .RADIO_POSTE_OCLUSOR 6 .POSICION_POSTE_OCLUSOR ( 200 150 0 ) ]", 200, 150);
    DePie(150, 150, 0);
    m.CogerPoste(&poste, false);
    Hasta(20);
    ASSERT_EQ(m.oclusorPuesto, 1);
    // The occluder was confirmed in place just before, so the 0 that follows is the work of this
    // call. The argument is the pedestrian state the fall starts in.
    m.EntraCaidaHeridoColgado(15);
    EXPECT_EQ(m.oclusorPuesto, 0);
    EXPECT_EQ(m.estadoPeaton, 15);
}

namespace {

// A window at (200, 150) facing +x whose jump start lies at (190, 150), with its cables.
struct VentanaCable {
    Bicho bicho{"VE_CABLE"};
    ComporVentana compor;

    explicit VentanaCable(PoligonoSuelo* p) {
        bicho.tipo = TPB_VENTANA;
        const float en[3] = {200, 150, 0};
        bicho.SetPosicionPoligono(en, p, 0);
        EXPECT_EQ(compor.SetBicho(&bicho), 0);
        bicho.compor = &compor;
        // Several points that must not be confused: the entity at 200, its inside point at 230,
        // the jump start at 190 and the gutter at (180, 240). The tests tell from the final
        // coordinates which of them was used.
        DatosVentana& d = compor.GetDatos();
        d.pos[0] = 230, d.pos[1] = 150, d.pos[2] = 0;
        d.poligono = p;
        d.tieneInicioSalto = 1;
        d.inicioSalto[0] = 190, d.inicioSalto[1] = 150;
        d.canalon = PosMundo{180, 240, 0, p};
    }
    ~VentanaCable() {
        // The behaviour is declared after the entity and so is destroyed first; both ends of the
        // link are cut before that.
        compor.QuitaBicho();
        bicho.compor = nullptr;
    }
};

} // namespace

TEST_F(Colgarse, PorLaVentanaAlCanalonCuelgaDondeSeProyectaYHeridoCae) {
    Cable* c = NuevoCable("C1", 100, 250, 250, 250);
    Cable* punto = NuevoCable("C9", 150, 250, 150, 250);
    const struct {
        const char* que;
        Cable* c;
        bool herido;
        float x;
        int32_t estadoPeaton;
    } casos[] = {
        {"hangs beside the window where the gutter projects", c, false, 180, 108},
        {"a cable without length hangs at its node", punto, false, 150, 108},
        {"disabled on the way out falls wounded at once", c, true, 180, 19},
    };
    // The gutter point (180, 240) projects onto the cable at (180, 250), so the character hangs at
    // x 180. The second cable has both nodes at x 150 and no direction to project on, so it hangs
    // there.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        VentanaCable v(suelo);
        v.compor.GetDatos().cableCanalon = k.c;
        DePie(210, 150, 0);
        m.VentanaAccionB(&v.bicho);
        ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.estadoPeaton, 110);
        EXPECT_EQ(m.estadoFisico, 21);
        // The motor notes the cable from the start of the exit, but the character is not counted
        // on it until it really hangs.
        EXPECT_EQ(m.barra, k.c);
        EXPECT_EQ(b.angulo, kMedio);
        MientrasEstado(110, 10);
        ASSERT_EQ(m.estadoPeaton, 112);
        // Out at the gutter point, referring to the window.
        EXPECT_FLOAT_EQ(b.pos[1], 240);
        EXPECT_EQ(m.objetoUso, &v.bicho);
        // Disabled in the middle of the way out: state 112 still runs its course and its end
        // chooses the wounded fall in place of the hang.
        if (k.herido) m.desactivado = 1;
        MientrasEstado(112, 10);
        EXPECT_EQ(m.estadoPeaton, k.estadoPeaton);
        if (k.herido) {
            EXPECT_EQ(k.c->GetNumBichos(), 0);
            EXPECT_EQ(m.barra, nullptr);
            continue;
        }
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        // Hanging by the window is an activity of its own, 6 with physical state 22, unlike the 5
        // and 3 of an ordinary hang. The way back in, Actividad6Accion, starts from it.
        EXPECT_EQ(m.actividad, 6);
        EXPECT_EQ(m.estadoFisico, 22);
        EXPECT_FLOAT_EQ(b.pos[0], k.x);
        EXPECT_FLOAT_EQ(b.pos[1], 250);
        EXPECT_FLOAT_EQ(b.pos[2], kAltoCable - kCuerpo);
        EXPECT_EQ(k.c->GetNumBichos(), 1);
        k.c->QuitaBicho(&b);
    }
    // An operation arriving on the way out finishes the hanging at once.
    VentanaCable v(suelo);
    v.compor.GetDatos().cableCanalon = c;
    DePie(210, 150, 0);
    m.VentanaAccionB(&v.bicho);
    MientrasEstado(110, 10);
    ASSERT_EQ(m.estadoPeaton, 112);
    // Skips what is left of state 112, but the result must be the full one: placed under the
    // cable, counted on it and the order done.
    m.TerminaTransicion();
    EXPECT_EQ(m.estadoPeaton, 108);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_FLOAT_EQ(b.pos[1], 250);
    EXPECT_EQ(c->GetNumBichos(), 1);
    c->QuitaBicho(&b);
}

// From the gutter back in through a window's twin: the partner's partner is the window gone
// through, and the character lands on its far side (its reference point, floor and angle), not at
// the window entity itself.
TEST_F(Colgarse, DelCanalonSeEntraPorLaGemelaASuPuntoDeReferencia) {
    Cable* c = NuevoCable("C1", 100, 250, 250, 250);
    VentanaCable v(suelo);
    VentanaCable clon(suelo);
    const float fuera[3] = {240, 150, 0};
    clon.bicho.SetPosicionPoligono(fuera, suelo, kMedio);
    DatosVentana& d = clon.compor.GetDatos();
    // Away from both window entities (200 and 240) and from the other window's inside point (230,
    // 150), so the landing place shows whose data was read.
    d.pos[0] = 205, d.pos[1] = 160, d.pos[2] = 0;
    d.angulo = 0x40000000u;
    // The two windows have to name each other, since the way in goes from the window given to its
    // partner and back.
    v.compor.GetDatos().gemela = &clon.bicho;
    d.gemela = &v.bicho;
    v.compor.GetDatos().cableCanalon = c;
    DePie(210, 150, 0);
    m.VentanaAccionB(&v.bicho);
    MientrasEstado(110, 10);
    MientrasEstado(112, 10);
    ASSERT_EQ(m.actividad, 6);
    EXPECT_EQ(m.Actividad6Accion([&] {
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(&clon.bicho);
        return a;
    }()),
              1);
    EXPECT_EQ(m.estadoPeaton, 109);
    EXPECT_EQ(m.objetoUso, &clon.bicho);
    m.EjecutaPaso();
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_EQ(m.estadoFisico, 1);
    EXPECT_FLOAT_EQ(b.pos[0], 205);
    EXPECT_FLOAT_EQ(b.pos[1], 160);
    EXPECT_EQ(b.angulo, 0x40000000u);
    c->QuitaBicho(&b);
}

TEST_F(Colgarse, PorLaVentanaAlCableCuelgaDelExtremoCercanoMirandoAlOtro) {
    Cable* c = NuevoCable("C1", 100, 250, 250, 250);
    Cable* alReves = NuevoCable("C2", 250, 250, 100, 250);
    // The same span in both node orders. In both the nearer end is x 250 and the character must
    // face west, so only the sentido differs.
    for (Cable* k : {c, alReves}) {
        VentanaCable v(suelo);
        v.compor.GetDatos().cable = k;
        DePie(210, 150, 0);
        m.VentanaAccionC(&v.bicho);
        ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.estadoPeaton, 113);
        EXPECT_EQ(m.estadoFisico, 21);
        m.EjecutaPaso();
        // At the window's inside point first.
        ASSERT_EQ(m.estadoPeaton, 114);
        EXPECT_FLOAT_EQ(b.pos[0], 230);
        m.EjecutaPaso();
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoPeaton, 101);
        EXPECT_EQ(m.actividad, 5);
        EXPECT_EQ(m.estadoFisico, 3);
        EXPECT_FLOAT_EQ(b.pos[0], 250);
        EXPECT_FLOAT_EQ(b.pos[1], 250);
        EXPECT_FLOAT_EQ(b.pos[2], kAltoCable - kCuerpo);
        // Facing along the cable away from the end taken.
        EXPECT_LE(DifAngulo(b.angulo, kMedio), kGrado);
        // On C1 the end taken is the last node, so it faces the first and the sentido is 1. On the
        // reversed cable the end taken is the first node, which gives 0.
        EXPECT_EQ(m.sentidoBarra, k == c ? 1 : 0);
        EXPECT_EQ(k->GetNumBichos(), 1);
        k->QuitaBicho(&b);
    }
}

TEST_F(Colgarse, LasSalidasAlCableSinSuPuntoOSuCableFallan) {
    Cable* c = NuevoCable("C1", 100, 250, 250, 250);
    // Every row breaks just one condition and leaves the others met, so each failure can be put
    // down to that condition.
    const struct {
        const char* que;
        bool canalon;
        uint8_t inicio;
        Cable* cable;
        int32_t actividad;
    } casos[] = {
        {"gutter: no jump start", true, 0, c, 0},  {"gutter: no gutter cable", true, 1, nullptr, 0},
        {"gutter: not on foot", true, 1, c, 13},   {"cable: no jump start", false, 0, c, 0},
        {"cable: no cable", false, 1, nullptr, 0}, {"cable: not on foot", false, 1, c, 13},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        VentanaCable v(suelo);
        v.compor.GetDatos().tieneInicioSalto = k.inicio;
        (k.canalon ? v.compor.GetDatos().cableCanalon : v.compor.GetDatos().cable) = k.cable;
        DePie(210, 150, 0);
        m.actividad = k.actividad;
        // Set to in progress beforehand, so that the failed state has to be written by the order
        // itself.
        m.estado = Motor::ESTADO_EN_CURSO;
        if (k.canalon)
            m.VentanaAccionB(&v.bicho);
        else
            m.VentanaAccionC(&v.bicho);
        EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
        // A refused exit must not have moved the character to the jump start or to the window's
        // inside point.
        EXPECT_FLOAT_EQ(b.pos[0], 210);
    }
}

TEST_F(Colgarse, GuiadoEnLaBarraAvanzaYDaLaVueltaADiezPorTickSiSeLePideElOtroSentido) {
    Cable* c = NuevoCable("C1", 100, 150, 250, 150);
    Colgado(c, 150, 150, 0);
    // Up to 90 degrees off the bar still goes along it.
    m.MoverEnDireccion(80 * kGrado, 3, 0);
    EXPECT_EQ(m.estadoPeaton, 174);
    m.EjecutaPaso();
    // One order is good for one tick and 2 units of cable; a heading 80 degrees off the bar does
    // not shorten the step.
    EXPECT_FLOAT_EQ(b.pos[0], 152);
    EXPECT_FLOAT_EQ(b.pos[2], kAltoCable - kCuerpo);
    // A tick without an order hangs still.
    m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 101);
    EXPECT_FLOAT_EQ(b.pos[0], 152);

    // The other way: round first, always the negative way, 10 degrees a tick, without moving.
    m.MoverEnDireccion(kMedio, 3, 0);
    m.EjecutaPaso();
    // The first tick only switches to the turn and flips the direction; the angle begins to change
    // on the next one.
    EXPECT_EQ(m.estadoPeaton, 175);
    EXPECT_EQ(m.sentidoBarra, 1);
    m.EjecutaPaso();
    EXPECT_EQ(b.angulo, 0u - kDiezGrados);
    // Eighteen steps of ten binary degrees stop just short of the half turn; the next lands on it.
    const int n = MientrasEstado(175, 40);
    // One step was made before the loop, so it is added. This turn must land exactly on the half
    // turn, and so takes one tick more than the 18 of the turn in MoverEnBarra, which may end
    // within a degree.
    EXPECT_EQ(n + 1, 19);
    EXPECT_EQ(m.estadoPeaton, 101);
    EXPECT_EQ(b.angulo, kMedio);
    EXPECT_FLOAT_EQ(b.pos[0], 152);
    // Then along toward the first node.
    m.MoverEnDireccion(kMedio + 30 * kGrado, 3, 0);
    m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 174);
    // After the turn the heading of 210 degrees is 30 off the bar, so the character moves on the
    // very first tick, from 152 back to 150.
    EXPECT_FLOAT_EQ(b.pos[0], 150);
}

TEST_F(Colgarse, GuiadoEnLaBarraParaEnElFinOSigueAlCableUnido) {
    Cable* c1 = NuevoCable("C1", 100, 150, 250, 150, ".CABLE_FIN C2");
    Cable* c2 = NuevoCable("C2", 250, 150, 250, 280);
    Cable* solo = NuevoCable("C3", 350, 150, 550, 150);
    UneCables();
    const struct {
        const char* que;
        Cable* c;
        float x;
        Cable* acaba;
        float fx, fy;
    } casos[] = {
        {"without a joined cable it stops on the end node", solo, 545, solo, 550, 150},
        {"a joined cable takes it on", c1, 245, c2, 250, 150 + 2 * 3},
    };
    // From 245, two ticks reach 249 and the third meets the end. Without a join the character
    // stays at 550. With one, that third tick already makes a whole step of 2 on C2 and two more
    // follow, so y is 150 + 2 * 3 = 156.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        Colgado(k.c, k.x, 150, 0);
        for (int i = 0; i < 5; i++) {
            // The order is repeated because it lasts a single tick. The heading of 30 degrees is
            // within 90 of both C1 (0) and C2 (90), so the same order keeps going forward across
            // the joint.
            m.MoverEnDireccion(30 * kGrado, 3, 0);
            m.EjecutaPaso();
        }
        EXPECT_EQ(m.barra, k.acaba);
        EXPECT_NEAR(b.pos[0], k.fx, 1e-3f);
        EXPECT_NEAR(b.pos[1], k.fy, 1e-3f);
        EXPECT_EQ(k.acaba->GetNumBichos(), 1);
        k.acaba->QuitaBicho(&b);
    }
}
