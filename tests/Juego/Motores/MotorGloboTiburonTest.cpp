// The balloon's turning motor and the shark's swimming motor: turns, carried balloons, the floor
// mark, swims above and behind, the body's bend, stopping, surfacing and the saved blocks.
#include "utils/MsbPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorGlobo.h"
#include "Juego/Motores/MotorTiburon.h"
#include "Juego/Motores/SecuenciaMotor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Fixture for the balloon and shark motors: a flat floor of two polygons, land for x 0..500 and
// deep water for 500..1000, held by a world that stands in as g_Mundo while a test runs. A test
// places an entity by hand, binds a motor to it with Init, gives an order and calls Tick until the
// motor leaves its running state, then checks position, heading and state. Save tests write a
// block, load it into a fresh motor and compare the bytes of a second save.
class GloboTiburonPrueba : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Land on the left, deep water on the right.
        mundo.tablaSectores = CargaFuenteSector("ZONA A\nV 0 0\nV 500 0\nV 1000 0\nV 0 1000\nV 500 1000\nV 1000 1000\n"
                                                "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                                "POLIGONO 1 2 5 4 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n")
                                  .release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        // Polygons are numbered in the order of the POLIGONO lines above, so 0 is land and 1 is
        // the water (SUELO 2). Reordering the text would swap the two pointers.
        tierra = mundo.tablaSectores->GetSector(0)->GetPoligono(0);
        agua = mundo.tablaSectores->GetSector(0)->GetPoligono(1);
    }
    // The entities leave the world before its sectors are deleted. The table was released from its
    // unique_ptr in SetUp, so this delete is what frees it.
    void TearDown() override {
        VaciaBichos(mundo);
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaMsb::TearDown();
    }
    // Null when the text gives no document. Init also takes null, as a motor without keys, so a
    // mistake in the text shows up in the checks on values and not in Init.
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = Parse(texto);
        return d ? d->GetRaiz() : nullptr;
    }
    // Writes the place straight into the entity, past the motor's own checks. Nothing compares p
    // with x and y, so the caller must pass the polygon that holds the point.
    static void Coloca(Bicho& b, float x, float y, float z, PoligonoSuelo* p) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = z;
        b.poligono = p;
    }
    // Gives the swim order in its packed form: the address of the point in v[0], the speed in
    // v[1].
    void Nada(MotorTiburon& m, const float* punto, float v) {
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(punto);
        float copia = v;
        intptr_t palabra = 0;
        // The speed travels as its raw bits, not as a converted integer: 5.0f goes as 0x40A00000,
        // where a cast would send 5. The word starts at zero so that the bytes a float does not
        // fill are defined.
        std::memcpy(&palabra, &copia, sizeof copia);
        a.v[1] = palabra;
        m.GirarHacia(a);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* tierra = nullptr;
    PoligonoSuelo* agua = nullptr;
    // An entity the world's list knows, for saves that name their owner.
    Bicho registrado{"REGISTRADO"};
};

// The shark's joints hold radians while the description keys give degrees: 30 degrees become about
// 0.5236.
constexpr float kRadGloboTiburon = 3.14159265358979f / 180.0f;

} // namespace

TEST_F(GloboTiburonPrueba, GloboGiraAcelerandoYCompletaCercano) {
    Bicho b("GLOBO");
    Coloca(b, 100, 100, 0, tierra);
    MotorGlobo m;
    ASSERT_EQ(m.Init(Nodo("[ .ACELANGULAR 5 ]"), &b), 0);
    EXPECT_EQ(m.tipoMotor, 13);
    EXPECT_EQ(b.tipoMotor, 1u);
    m.Resincroniza();
    // Within a degree: done at once.
    m.GirarA(b.angulo + kUnGrado - 1);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoGlobo, MotorGlobo::LLEGADO);
    EXPECT_FALSE(m.IsMovil());
    m.GirarA(0x80000000u);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_EN_CURSO);
    EXPECT_TRUE(m.IsMovil());
    // GetAnguloA gives a value that follows the turning speed, not the heading: it levels off at
    // 45 degrees while the target lies 180 away. It grows by the 5 of .ACELANGULAR each tick and
    // takes 45 at once when ten degrees or less are left.
    const uint32_t cinco = GradosAAnguloMotor(5.0), deseada = GradosAAnguloMotor(45.0);
    uint32_t antes = 0;
    int ticks = 0;
    for (; m.GetEstado() == Motor::ESTADO_EN_CURSO && ticks < 100; ticks++) {
        m.Tick();
        uint32_t ahora = 0;
        m.GetAnguloA(&ahora);
        // The tick that completes the turn is not held to the ramp, which describes a turn still
        // running.
        if (m.GetEstado() != Motor::ESTADO_EN_CURSO) break;
        if (DifAngulo(deseada, antes) > kDiezGrados)
            EXPECT_EQ(ahora, antes + cinco) << ticks;
        else
            EXPECT_EQ(ahora, deseada) << ticks;
        antes = ahora;
    }
    // Done within a degree of the target.
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_LT(DifAngulo(b.angulo, 0x80000000u), kUnGrado);
    // At a steady 45 degrees a tick the half turn would take 4 ticks; more than 5 shows that the
    // ramp slows it.
    EXPECT_GT(ticks, 5);
    // Disabled: refused.
    const uint32_t final = b.angulo;
    m.Desactivar();
    m.GirarA(0);
    m.Tick();
    EXPECT_EQ(b.angulo, final);
    EXPECT_FALSE(m.SetDestinoB(tierra, b.pos, 0, 0));
}

// The order is accepted while the balloon is free; the tick that finds it inside another entity
// drops the active flag and leaves the heading alone.
TEST_F(GloboTiburonPrueba, GloboLlevadoNoGira) {
    Bicho b("GLOBO"), camion("CAMION");
    Coloca(b, 100, 100, 0, tierra);
    MotorGlobo m;
    ASSERT_EQ(m.Init(nullptr, &b), 0);
    m.GirarA(0x40000000u);
    ASSERT_TRUE(m.flags & Motor::kActivo);
    b.dentroDe = &camion;
    m.Tick();
    EXPECT_EQ(b.angulo, 0u);
    EXPECT_FALSE(m.flags & Motor::kActivo);
    // camion is destroyed before b, so the link is cut first.
    b.dentroDe = nullptr;
}

TEST_F(GloboTiburonPrueba, GloboColocaYMarcaElSuelo) {
    Bicho b("GLOBO");
    Coloca(b, 100, 100, 0, tierra);
    MotorGlobo m;
    ASSERT_EQ(m.Init(nullptr, &b), 0);
    const float p[3] = {200, 300, 0};
    // A forbidden floor fails a checked placement, not an unchecked one.
    tierra->flags |= 0x20000000u;
    // The fourth argument asks for the floor check. A refused placement marks the order as failed
    // and leaves the entity where it was.
    EXPECT_FALSE(m.SetDestino(tierra, p, 0, 1, 0));
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    EXPECT_FLOAT_EQ(b.pos[0], 100);
    EXPECT_TRUE(m.SetDestino(tierra, p, 0x1000, 0, 0));
    EXPECT_FLOAT_EQ(b.pos[1], 300);
    EXPECT_EQ(b.angulo, 0x1000u);
    // The polygon is shared with the cases below, so the forbidding flag is taken off again.
    tierra->flags &= ~0x20000000u;
    struct Caso {
        uint32_t marca;
        float z;
        bool esperado;
    };
    // The 0x8000 mark counts below a height of 200: 199 passes, 200 does not. The 0x20000 mark is
    // tried at floor level only, and a floor with neither mark gives false.
    const Caso casos[] = {{0x8000, 199, true}, {0x20000, 0, true}, {0x8000, 200, false}, {0, 10, false}};
    for (const Caso& c : casos) {
        tierra->flags |= c.marca;
        b.pos[2] = c.z;
        EXPECT_EQ(m.GetMarcaAnimador(), c.esperado) << c.marca << " " << c.z;
        // Marks must not pile up: a leftover 0x8000 could turn the last case, which expects no
        // mark at height 10, into a true.
        tierra->flags &= ~c.marca;
    }
}

TEST_F(GloboTiburonPrueba, GloboGuardaYCargaIgual) {
    Bicho& b = registrado;
    Coloca(b, 100, 100, 0, tierra);
    RegistraBichos(mundo, {&b});
    MotorGlobo m;
    ASSERT_EQ(m.Init(Nodo("[ .VELANGULARMAX 30 .ACELANGULAR 7 ]"), &b), 0);
    m.GirarA(0x60000000u);
    // Saved in mid-turn: even at the top speed of 30 degrees a tick, three ticks cover at most 90
    // of the 135 degrees ordered.
    for (int i = 0; i < 3; i++) m.Tick();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    MotorGlobo otro;
    ASSERT_EQ(otro.Serializa(0, Lector(a).get()), 0);
    EXPECT_EQ(otro.estadoGlobo, MotorGlobo::GIRANDO);
    EXPECT_EQ(otro.acelAngular, m.acelAngular);
    EXPECT_EQ(otro.velAngularMax, GradosAAnguloMotor(30.0));
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    // Equal bytes cover the whole block, including fields that the checks above do not name.
    EXPECT_EQ(BytesEscritos(w2), a);
    // States no rule reaches, and a cut block, fail the load.
    StreamGrabacionEscritura base(64, 64);
    // The qualified call writes the base part alone. Its size is the offset at which the balloon's
    // own block begins, with the state in its first four bytes.
    ASSERT_EQ(m.Motor::Serializa(1, &base), 0);
    const size_t propio = BytesEscritos(base).size();
    for (int32_t malo : {3, 7, -1}) {
        std::vector<uint8_t> roto = a;
        std::memcpy(&roto[propio], &malo, 4);
        MotorGlobo r;
        EXPECT_NE(r.Serializa(0, Lector(roto).get()), 0) << malo;
        EXPECT_EQ(r.cargado, 0);
    }
    std::vector<uint8_t> corto(a.begin(), a.end() - 4);
    MotorGlobo r;
    EXPECT_NE(r.Serializa(0, Lector(corto).get()), 0);
}

TEST_F(GloboTiburonPrueba, TiburonSubeRectoAUnPuntoAlto) {
    Bicho b("TIBURON");
    Coloca(b, 700, 500, 0, agua);
    MotorTiburon m;
    ASSERT_EQ(m.Init(nullptr, &b), 0);
    EXPECT_EQ(m.tipoMotor, 8);
    // Above and slightly behind: more than 45 degrees up, so it moves along the line at once.
    const float punto[3] = {690, 500, 100};
    Nada(m, punto, 5);
    EXPECT_EQ(m.estadoTiburon, MotorTiburon::NADANDO);
    // 100 up over 10 across gives atan(10), about 84 degrees, well past the 45 that allow moving
    // before the turn is done.
    EXPECT_NEAR(m.dobleObjetivo[MotorTiburon::RAIZ], std::atan(10.0f), 1e-5f);
    m.Tick();
    // About 100.5, so the first step takes some 0.30 off x and adds some 2.99 to z.
    const float largo = std::sqrt(10.0f * 10.0f + 100.0f * 100.0f);
    // The first step is smoothed against a still start: 0.6 of the speed along the line.
    EXPECT_NEAR(b.pos[0], 700 - 0.6f * 5 * 10 / largo, 1e-3f);
    EXPECT_NEAR(b.pos[2], 0.6f * 5 * 100 / largo, 1e-3f);
    // The heading has left 0 but has not reached its target: on a steep line the shark turns and
    // moves in the same ticks.
    EXPECT_NE(b.angulo, 0u);
    EXPECT_NE(b.angulo, m.rumboObjetivo);
    for (int i = 0; i < 100 && m.IsMovil(); i++) m.Tick();
    EXPECT_EQ(m.estadoTiburon, MotorTiburon::HECHO);
    EXPECT_NEAR(b.pos[2], 100, 6);
}

// The target lies level and straight behind, so unlike on a steep climb the shark must turn before
// it swims.
TEST_F(GloboTiburonPrueba, TiburonNoAvanzaHaciaAtras) {
    Bicho b("TIBURON");
    Coloca(b, 800, 500, 0, agua);
    MotorTiburon m;
    ASSERT_EQ(m.Init(nullptr, &b), 0);
    const float punto[3] = {700, 500, 0};
    Nada(m, punto, 5);
    const uint32_t ritmo = GradosAAnguloMotor(4.5);
    // Ten ticks at 4.5 degrees turn 45 of the 180, and x must stay at 800 throughout. The whole
    // half turn takes about 40 ticks, well within the limit of the loop below.
    for (int i = 1; i <= 10; i++) {
        m.Tick();
        EXPECT_FLOAT_EQ(b.pos[0], 800) << i;
        EXPECT_EQ(DifAngulo(b.angulo, 0), uint32_t(i) * ritmo) << i;
    }
    for (int i = 0; i < 200 && m.IsMovil(); i++) m.Tick();
    EXPECT_EQ(m.estadoTiburon, MotorTiburon::HECHO);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_NEAR(b.pos[0], 700, 6);
}

TEST_F(GloboTiburonPrueba, TiburonDoblaElCuerpo) {
    Bicho b("TIBURON");
    Coloca(b, 800, 500, 0, agua);
    // Without bend keys the body stays straight.
    {
        MotorTiburon m;
        ASSERT_EQ(m.Init(nullptr, &b), 0);
        m.GirarA(0x80000000u);
        for (int i = 0; i < 10; i++) m.Tick();
        for (float d : m.doble) EXPECT_EQ(d, 0.0f);
    }
    // The first motor turned this same entity, so its heading is put back before the second one
    // starts.
    b.angulo = 0;
    MotorTiburon m;
    ASSERT_EQ(m.Init(Nodo("[ .ACEL_TORSION_CABEZA 3 .MAX_TORSION_CABEZA 20 .MAX_VEL_ANG_TORSION_CABEZA 1"
                          "  .ACEL_TORSION_COLA 3 .MAX_TORSION_COLA 30 .MAX_VEL_ANG_TORSION_COLA 2"
                          "  .ACEL_TORSION_DORSAL 3 .MAX_TORSION_DORSAL 10 .MAX_VEL_ANG_TORSION_DORSAL 9 ]"),
                     &b),
              0);
    EXPECT_NEAR(m.dobleMax[MotorTiburon::COLA], 30 * kRadGloboTiburon, 1e-6f);
    m.GirarA(0x70000000u);
    // At 4.5 degrees a tick this covers 67.5 of the 157.5 ordered, so the shark is still turning
    // when the bends are read.
    for (int i = 0; i < 15; i++) m.Tick();
    // Turning at 4.5 degrees a tick: above the head's and tail's full-bend speed, they reach their
    // limits, the head against the turn; the dorsal bends in proportion.
    EXPECT_NEAR(m.doble[MotorTiburon::COLA], 30 * kRadGloboTiburon, 1e-5f);
    EXPECT_NEAR(m.doble[MotorTiburon::CABEZA], -20 * kRadGloboTiburon, 1e-5f);
    // 10 * 4.5 / 9 gives 5 degrees, half the dorsal's limit, since the turn runs at half its
    // full-bend speed.
    EXPECT_NEAR(m.doble[MotorTiburon::DORSAL], 10 * kRadGloboTiburon * 4.5f / 9, 1e-4f);
    EXPECT_EQ(m.doble[MotorTiburon::ANTECOLA], 0.0f);
    // A joint with no full-bend speed stays where it is while the shark does not turn.
    m.giroActual = 0;
    m.doble[MotorTiburon::ANTECOLA] = 0.25f;
    // Called directly, because a Tick could set giroActual again before the joints are worked out.
    m.DoblaCuerpo();
    EXPECT_EQ(m.doble[MotorTiburon::ANTECOLA], 0.25f);
    // A turn of 0 over a full-bend speed of 0 would be 0/0, which is NaN in floating point and
    // would spread to whatever is computed from it.
    EXPECT_FALSE(std::isnan(m.dobleObjetivo[MotorTiburon::ANTECOLA]));
    // Stopping clears the parameters read from the description.
    m.Parar();
    // The arrays decay to pointers in this list, so the joint count has to bound the inner loop.
    for (const float* v : {m.dobleAcel, m.dobleMax, m.dobleVelMax, m.doble})
        for (int j = 0; j < MotorTiburon::kArticulaciones; j++) EXPECT_EQ(v[j], 0.0f);
}

TEST_F(GloboTiburonPrueba, TiburonParaQuietoEmergeEInerte) {
    Bicho b("TIBURON");
    Coloca(b, 800, 500, -20, agua);
    MotorTiburon m;
    ASSERT_EQ(m.Init(nullptr, &b), 0);
    const float punto[3] = {900, 500, -20};
    Nada(m, punto, 5);
    m.Tick();
    EXPECT_EQ(m.peticiones.giroAplicado, MotorTiburon::kAnimNadar);
    m.Stop();
    // The idle request reaches the animator in the same call.
    EXPECT_EQ(m.peticiones.quietoAplicado, MotorTiburon::kAnimQuieto);
    EXPECT_EQ(m.peticiones.giroAplicado, 0);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_EQ(m.GetVelocidad(), 0.0f);
    // Surfacing runs while active: 3 a tick up to 38 over the floor, then inert.
    Nada(m, punto, 5);
    // Disabling a swimming shark does not stop it on the spot: it starts the climb, which needs
    // further ticks to reach the inert state.
    m.Desactivar();
    int ticks = 0;
    for (; ticks < 100 && m.estadoTiburon != MotorTiburon::INERTE; ticks++) m.Tick();
    EXPECT_EQ(m.estadoTiburon, MotorTiburon::INERTE);
    EXPECT_FLOAT_EQ(b.pos[2], 38);
    // The count fits a climb from floor height 0, not from the depth of -20: 12 ticks give 36 and
    // the 13th is held at 38 instead of 39. From -20 the 58 units would take 20 ticks.
    EXPECT_EQ(ticks, 13);
    // Inert: every order is refused.
    const float x = b.pos[0];
    Nada(m, punto, 5);
    m.GirarA(0x40000000u);
    m.Tick();
    EXPECT_EQ(m.estadoTiburon, MotorTiburon::INERTE);
    EXPECT_FLOAT_EQ(b.pos[0], x);
    // An inert shark answers true to a placement yet stays put, so the result alone does not tell
    // that it moved.
    EXPECT_TRUE(m.SetDestino(agua, punto, 0, 1, 0));
    EXPECT_FLOAT_EQ(b.pos[0], x);
}

TEST_F(GloboTiburonPrueba, TiburonFallosDeOrdenes) {
    Bicho b("TIBURON");
    Coloca(b, 800, 500, 0, agua);
    MotorTiburon m;
    ASSERT_EQ(m.Init(nullptr, &b), 0);
    // An edge that is not the shark's, a transfer from a polygon without one, a checked place on
    // land: each fails.
    const float punto[3] = {900, 500, 0};
    ArgsMotor a;
    a.v[0] = reinterpret_cast<intptr_t>(punto);
    m.GirarHaciaExt(a);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    // A new order comes between the two failures, so that the second check does not just read the
    // state left by the first.
    m.GirarA(0x40000000u);
    m.UsarTransferPoligono({});
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    const float enTierra[3] = {100, 100, 0};
    EXPECT_FALSE(m.SetDestino(tierra, enTierra, 0, 1, 0));
    EXPECT_FLOAT_EQ(b.pos[0], 800);
    // The same checked call passes for water, which shows that the floor caused the refusal above.
    EXPECT_TRUE(m.SetDestino(agua, punto, 0, 1, 0));
    EXPECT_FLOAT_EQ(b.pos[0], 900);
    // A point in the land polygon: one turn in place, then it fails.
    Nada(m, enTierra, 5);
    for (int i = 0; i < 500 && m.IsMovil(); i++) m.Tick();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    // The failed swim leaves the shark in its own polygon; it does not cross the border first.
    EXPECT_EQ(b.poligono, agua);
}

TEST_F(GloboTiburonPrueba, TiburonGuardaYCargaIgual) {
    Bicho& b = registrado;
    Coloca(b, 800, 500, 0, agua);
    RegistraBichos(mundo, {&b});
    MotorTiburon m;
    ASSERT_EQ(m.Init(Nodo("[ .ACEL_TORSION_COLA 3 .MAX_TORSION_COLA 30 .MAX_VEL_ANG_TORSION_COLA 2 ]"), &b), 0);
    const float punto[3] = {700, 600, 10};
    Nada(m, punto, 4);
    // The target lies 135 degrees round, about 30 ticks of turning, so the save catches the shark
    // in mid-turn with its tail bending.
    for (int i = 0; i < 12; i++) m.Tick();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    MotorTiburon otro;
    ASSERT_EQ(otro.Serializa(0, Lector(a).get()), 0);
    EXPECT_EQ(otro.estadoTiburon, m.estadoTiburon);
    EXPECT_EQ(otro.doble[MotorTiburon::COLA], m.doble[MotorTiburon::COLA]);
    // The loaded step points at the live world's polygon itself, so loading needs the same sectors
    // in place.
    EXPECT_EQ(otro.paso.poligono, agua);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    // The motion state opens the own block: one out of range fails the load; so does a cut block.
    StreamGrabacionEscritura base(64, 64);
    ASSERT_EQ(m.Motor::Serializa(1, &base), 0);
    const size_t propio = BytesEscritos(base).size();
    int32_t leido = 0;
    std::memcpy(&leido, &a[propio], 4);
    // Reading the state back proves the offset before the loop below overwrites it; with a wrong
    // offset the failures would say nothing about the state.
    ASSERT_EQ(leido, m.estadoTiburon);
    for (int32_t malo : {10, -1}) {
        std::vector<uint8_t> roto = a;
        std::memcpy(&roto[propio], &malo, 4);
        MotorTiburon r;
        EXPECT_NE(r.Serializa(0, Lector(roto).get()), 0) << malo;
        EXPECT_EQ(r.cargado, 0);
    }
    // Four bytes short, so the block ends before its last field has been read in full.
    std::vector<uint8_t> corto(a.begin(), a.end() - 4);
    MotorTiburon r;
    EXPECT_NE(r.Serializa(0, Lector(corto).get()), 0);
}

TEST_F(GloboTiburonPrueba, GloboChocaConCuerposQueNoSonPeatones) {
    ColisionCilindro volumen;
    // Both bodies share this cylinder of radius 50, so they touch when their centres are less than
    // 100 apart: 50 apart at x 150 they overlap, 300 apart at x 400 they do not.
    volumen.Set(100, 50);
    Bicho globo("GLOBO"), otro("OTRO");
    Coloca(globo, 100, 100, 0, tierra);
    Coloca(otro, 150, 100, 0, tierra);
    globo.volumen = otro.volumen = &volumen;
    MotorGlobo m;
    ASSERT_EQ(m.Init(nullptr, &globo), 0);
    Motor peaton; // motor type code 0: a walker
    MotorGlobo suyo;
    mundo.categorias[3].miembros.Add(&globo);
    // The balloon is in the list as well, and the cases that expect no hit show that it does not
    // collide with itself.
    mundo.categorias[3].miembros.Add(&otro);
    PasoMotor p;
    p.pos[0] = 100, p.pos[1] = 100;
    p.poligono = tierra;
    struct Caso {
        Motor* motor;
        float x;
        bool choca;
    };
    ASSERT_EQ(suyo.Init(nullptr, &otro), 0);
    // Distance alone does not decide: at x 150 the other body counts with a balloon motor, but not
    // with a walker's motor or with none.
    const Caso casos[] = {{&peaton, 150, false}, {&suyo, 150, true}, {&suyo, 400, false}, {nullptr, 150, false}};
    for (const Caso& c : casos) {
        otro.motor = c.motor;
        otro.pos[0] = c.x;
        EXPECT_EQ(m.TestChoqueBichos(&p), c.choca) << c.x;
    }
    // A turn into a body fails.
    otro.motor = &suyo;
    otro.pos[0] = 150;
    m.GirarA(0x40000000u);
    m.Tick();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    // The blocked turn is not applied even in part: the heading stays at 0.
    EXPECT_EQ(globo.angulo, 0u);
    // The list and the entities hold addresses of locals, and the motors are destroyed before the
    // entities, so these links are cut while everything still exists.
    mundo.categorias[3].miembros.Vacia();
    otro.motor = nullptr;
    globo.volumen = otro.volumen = nullptr;
}
