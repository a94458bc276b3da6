// The advance code asked for a walk or a run: the posture's codes, the stairs codes by whether the
// owner rose, the first stride after a start turn, and a runner's lean into the bend ahead.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/MotorPeaton/MotorPeaton.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks which advance code a pedestrian's motor requests, using small flat fields built from text
// and rows of input values. The fixture stands one owner on a single walkable polygon, and its
// tests set the motor's fields by hand and compare the code left in the animation request. The
// motor keeps its state from row to row, so a row sets again the inputs it depends on. The
// sneaking test builds its own longer field instead, because it also needs a second character and
// the sector's grid of characters.
const char* const kCampoAvance = "NOMBRE AVANCE\n"
                                 "V 0 0\nV 300 0\nV 0 300\nV 300 300\n"
                                 "POLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n";

class AvanceElegidoPeaton : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector(kCampoAvance);
        ASSERT_NE(tabla, nullptr);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        ASSERT_NE(suelo, nullptr);
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        b.pos[0] = 50, b.pos[1] = 50, b.pos[2] = 0;
        b.poligono = suelo;
        m.actividad = 0;
        m.postura = 2;
    }
    void TearDown() override { suelo->flags &= ~kEscaleras; }
    int32_t Avance() {
        // -1 marks the request as untouched, so a returned -1 means the motor asked for no advance
        // at all. The lean test relies on this.
        m.peticionAnim.SetAvance(-1);
        m.PlayAvancePostura();
        return m.peticionAnim.avance;
    }

    static constexpr uint32_t kEscaleras = 0x200;
    std::unique_ptr<TablaSectores> tabla;
    // Points into `tabla`, which owns the polygon.
    PoligonoSuelo* suelo = nullptr;
    // Declared before the motor, so it is destroyed after it: SetUp hands the motor this object's
    // address.
    Bicho b{"ANDARIN"};
    MotorPeaton m;
};

} // namespace

TEST_F(AvanceElegidoPeaton, CodigoPorPosturaEscalerasYPrimeraZancada) {
    const struct {
        const char* que;
        int32_t postura, variacion;
        bool corre, escaleras, sube;
        // Used only on stairs: 0x1 allows the climbing walk (13), 0x2 the descending walk (12),
        // 0x4 the climbing run (15) and 0x8 the run that does not climb (14). Without the matching
        // bit the code falls back to the plain walk 1 or run 22.
        uint32_t capacidades;
        int32_t avance;
    } casos[] = {
        {"walk", 2, 0, false, false, false, 0xF, 1},
        {"walk, variation 2", 2, 2, false, false, false, 0, 4},
        {"walk, posture 4", 4, 0, false, false, false, 0, 46},
        {"run", 2, 0, true, false, false, 0xF, 22},
        {"run, variation 2", 2, 2, true, false, false, 0, 24},
        {"run, posture 4", 4, 0, true, false, false, 0, 46},
        {"walk down stairs", 2, 0, false, true, false, 0x2, 12},
        {"walk up stairs", 2, 0, false, true, true, 0x1, 13},
        {"walk up stairs, no climbing walk", 2, 0, false, true, true, 0x2, 1},
        {"walk down stairs, no descending walk", 2, 0, false, true, false, 0x1, 1},
        {"run level on stairs", 2, 0, true, true, false, 0x8, 14},
        {"run up stairs", 2, 0, true, true, true, 0x4, 15},
        {"run up stairs, no climbing run", 2, 0, true, true, true, 0x8, 22},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        m.postura = c.postura;
        m.variacionAndar = c.variacion;
        m.corriendo = c.corre;
        m.capacidades = c.capacidades;
        if (c.escaleras)
            suelo->flags |= kEscaleras;
        else
            suelo->flags &= ~kEscaleras;
        // The owner stands at height 0, so a previous height of -1 means it has just risen, while
        // 0 means it has not. A walk that has not risen takes the descending code.
        m.alturaPrevia = c.sube ? -1.0f : 0.0f;
        EXPECT_EQ(Avance(), c.avance);
    }
    // The first stride of a run after a start turn is a walk, once.
    suelo->flags &= ~kEscaleras;
    m.postura = 2;
    m.variacionAndar = 0;
    m.corriendo = 1;
    m.giroIniciado = m.animGiro = 1;
    EXPECT_EQ(Avance(), 1);
    // The request itself clears the flag, which is why the same call repeated next gives the run
    // code 22.
    EXPECT_EQ(m.giroIniciado, 0);
    EXPECT_EQ(Avance(), 22);
}

TEST_F(AvanceElegidoPeaton, ElCorredorSeInclinaEnLaCurvaYVuelveSinPasarse) {
    m.corriendo = 1;
    m.capacidades = 0x80;
    m.inclinaEnCurvas = 1;
    // At 5 units a tick, 35 units are 7 ticks and count as near the bend; 40 units are 8 ticks and
    // do not.
    m.velocidad = 5;
    // Same y as the owner, so the distance to the target is just the difference in x.
    m.puntoDestino[1] = 50;
    const struct {
        const char* que;
        // Side 1 leans toward -1, side 2 toward +1, and side 0 has no bend to lean into.
        int32_t estado, variacion, lado;
        float distancia;
        bool curva;
        float objetivo;
    } casos[] = {
        {"7 ticks from a left bend", 44, 0, 1, 35, true, -1},
        {"7 ticks from a right bend", 45, 0, 2, 35, true, 1},
        {"on a leg", 38, 0, 2, 20, true, 1},
        {"8 ticks away", 44, 0, 1, 40, false, 0},
        {"straight on", 44, 0, 0, 10, false, 0},
        {"moving to a path point", 37, 0, 1, 10, false, 0},
        {"another walk variation", 44, 3, 1, 10, false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        m.SetEstado(c.estado);
        m.variacionAndar = c.variacion;
        m.ladoCamino = c.lado;
        m.puntoDestino[0] = 50 + c.distancia;
        // Cleared so that a row cannot pass on the bend or lean left by the row before.
        m.tomandoCurva = 0;
        m.inclinacionCurva = m.inclinacionCurvaObjetivo = 0;
        m.PlayAvancePostura();
        EXPECT_EQ(m.tomandoCurva, c.curva);
        EXPECT_EQ(m.inclinacionCurvaObjetivo, c.objetivo);
    }
    // Leaning left: the lean reaches -1 in 5 steps and the advance turns to the lean code.
    m.SetEstado(44);
    m.variacionAndar = 0;
    m.ladoCamino = 1;
    m.puntoDestino[0] = 60;
    m.tomandoCurva = 0;
    m.inclinacionCurva = 0;
    // This call only sets the target to -1; the lean itself is still 0, so the plain run code is
    // asked.
    EXPECT_EQ(Avance(), 22);
    for (int i = 0; i < 5; i++) m.AcercaInclinacionCurva();
    EXPECT_EQ(m.inclinacionCurva, -1.0f);
    EXPECT_EQ(Avance(), 26);
    // Past the bend the target is upright again: the lean comes back to exactly 0 and stays there.
    m.ladoCamino = 0;
    // Called for its side effect: it works out the lean target again from the new side.
    Avance();
    EXPECT_EQ(m.inclinacionCurvaObjetivo, 0.0f);
    // A step is about 0.2, so four of them bring -1 to about -0.2, still leaning.
    for (int i = 0; i < 4; i++) m.AcercaInclinacionCurva();
    EXPECT_LT(m.inclinacionCurva, 0.0f);
    // The side is already 0, yet the code stays 26: the lean the body still has decides it, not
    // the bend ahead.
    EXPECT_EQ(Avance(), 26);
    for (int i = 0; i < 3; i++) {
        m.AcercaInclinacionCurva();
        EXPECT_EQ(m.inclinacionCurva, 0.0f);
    }
    // Upright, the lean code is not asked: the advance request stays as it was.
    EXPECT_EQ(Avance(), -1);
    m.ladoCamino = 2;
    // A partial lean is enough to get the right-hand code.
    m.inclinacionCurva = 0.4f;
    EXPECT_EQ(Avance(), 27);
}

TEST(SigiloPeaton, SoloConUnEnemigoCercaALaVista) {
    // A long field of 64-unit cells: an enemy soldier within 5 cells, in action, makes a sneaker
    // with the sneaking walk walk (21) and stand (7) sneaking.
    std::unique_ptr<TablaSectores> tabla = CargaFuenteSector("NOMBRE SIGILO\n"
                                                             "V 0 0\nV 1200 0\nV 0 100\nV 1200 100\n"
                                                             "POLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_NE(tabla, nullptr);
    Sector* s = tabla->GetSector(0);
    PoligonoSuelo* suelo = s->GetPoligono(0);
    // The rows below fill this grid by hand, so it must have been built with the sector.
    ASSERT_TRUE(suelo && s->rejillasBichos[0].IsConstruida());
    Bicho b{"SIGILOSO"}, e{"CENTINELA"};
    MotorPeaton m;
    ASSERT_EQ(m.SetBicho(&b), 0);
    ASSERT_EQ(m.peticionAnim.Init(&b), 0);
    m.actividad = 0;
    m.postura = 2;
    constexpr uint32_t kSigilo = 0x40, kSinSigilo = 0x20;
    struct Caso {
        const char* que;
        // The sneaker stands at x 50 and five cells span 320 units: an enemy at 300 is 250 away,
        // within reach, and one at 480 is 430 away, beyond it.
        float x;
        int32_t bando;
        uint32_t estadoEnemigo, flags, flags2;
        uint8_t animacion;
        bool sigilo;
    } casos[] = {
        {"enemy 4 cells off", 300, BANDO_ALEMAN, 0, kSigilo, 0, 1, true},
        {"enemy 6 cells off", 480, BANDO_ALEMAN, 0, kSigilo, 0, 1, false},
        {"an ally near", 300, BANDO_ALIADO, 0, kSigilo, 0, 1, false},
        {"enemy out of action", 300, BANDO_ALEMAN, Bicho::kFueraDeAccion, kSigilo, 0, 1, false},
        {"not sneaking", 300, BANDO_ALEMAN, 0, 0, 0, 1, false},
        {"stance forbidden", 300, BANDO_ALEMAN, 0, kSigilo, kSinSigilo, 1, false},
        {"no sneaking walk", 300, BANDO_ALEMAN, 0, kSigilo, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        b.pos[0] = 50, b.pos[1] = 50, b.pos[2] = 0;
        b.poligono = suelo;
        e.pos[0] = c.x, e.pos[1] = 50, e.pos[2] = 0;
        e.poligono = suelo;
        e.bando = c.bando;
        e.flagsEstado = c.estadoEnemigo;
        b.flagsEstado = c.flags;
        b.flagsEstado2 = c.flags2;
        m.tieneSigilo = c.animacion;
        // Both characters are added again in each row, so the grid is emptied first to avoid
        // duplicates.
        s->rejillasBichos[0].Vacia();
        s->rejillasBichos[0].AddBicho(&b);
        s->rejillasBichos[0].AddBicho(&e);
        EXPECT_EQ(m.IsSigiloso(), c.sigilo);
        m.tomandoCurva = 0;
        m.corriendo = 0;
        m.PlayAvancePostura();
        EXPECT_EQ(m.peticionAnim.avance, c.sigilo ? 21 : 1);
        m.PlayQuietoPostura();
        EXPECT_EQ(m.peticionAnim.quieto, c.sigilo ? 7 : MotorPeaton::CodigoVariacion(0, 2));
    }
    // Taking a bend keeps the plain walk.
    m.tomandoCurva = 1;
    m.PlayAvancePostura();
    EXPECT_EQ(m.peticionAnim.avance, 1);
    // The characters are destroyed before the sector table, so the grid must not keep them.
    s->rejillasBichos[0].Vacia();
}
