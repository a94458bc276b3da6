// The water aircraft's escape over the demo's world: the fixed propeller delays, the run on the
// water, the engine loop's start, the end event, the world's deletion and the saved form.
#include "Juego/Efectos/HuidaHidroavion.h"

#include "Juego/Registros/RegistrosClases.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamBytes.h"
#include "utils/Memoria.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Counts the start sounds, the engine loop's calls and the end events; the start sounds play
// for "duracionArranque" ticks of its own.
struct HidroavionContado : HuidaHidroavion {
    // The returned 7 is the number that SuenaAun recognises as a start sound, and the tests look
    // for it in sonidoArranque.
    int32_t SuenaArranque(const Helice&) override {
        arranques++;
        return 7;
    }
    // The result is not zero because a nonzero loopMotor is what the tests take as the loop
    // running.
    int32_t SuenaMotor() override {
        motor++;
        return 3;
    }
    // The countdown moves only when sound 7 is asked about, since the comparison comes first. With
    // ticksSonando at 5, five queries answer true and the sixth false; at the initial 0 the sound
    // is over at once.
    bool SuenaAun(int32_t sonido) override { return sonido == 7 && ticksSonando-- > 0; }
    void LanzaFin() override { fines++; }
    int arranques = 0, motor = 0, fines = 0, ticksSonando = 0;
};

using HuidaHidroavionPuerto = MundoPuerto;

// Ticks from the take-off order until the four propellers run.
int TicksHastaElAgua(HuidaHidroavion& h) {
    // Steps the aircraft with Update and returns the number of ticks. The limit of 1000 ends the
    // loop even if EN_AGUA is never reached, so a caller has to check the state itself.
    int t = 0;
    while (h.estado != HuidaHidroavion::EN_AGUA && t < 1000) {
        h.Update();
        t++;
    }
    return t;
}

TEST_F(HuidaHidroavionPuerto, DosDespeguesDanLosMismosRetardos) {
    int32_t retardos[2][HuidaHidroavion::kNumHelices] = {};
    // Each pass builds a new aircraft and fills its own row, so equal rows mean that the delays do
    // not carry over from one escape to the next.
    for (auto& r : retardos) {
        HidroavionContado h;
        ASSERT_EQ(h.Lanza(10, 0), 0);
        h.Update();
        EXPECT_EQ(h.estado, HuidaHidroavion::ESPERANDO) << "nothing before the take-off order";
        EXPECT_FALSE(h.cuerpo.creado);
        h.Despega();
        // The order alone changes nothing visible; this next Update creates the graphics, draws
        // the delays and enters ARRANCANDO.
        h.Update();
        ASSERT_EQ(h.estado, HuidaHidroavion::ARRANCANDO);
        EXPECT_TRUE(h.cuerpo.creado && h.ala.creado && h.sombra.creado);
        EXPECT_EQ(h.sombra.listaEscena, 1);
        EXPECT_FLOAT_EQ(h.sombra.pos[2], -1.0f);
        for (int i = 0; i < HuidaHidroavion::kNumHelices; i++) {
            EXPECT_TRUE(h.helices[i].grafico.creado);
            EXPECT_GE(h.helices[i].retardo, 10);
            EXPECT_LE(h.helices[i].retardo, 150);
            r[i] = h.helices[i].retardo;
        }
    }
    EXPECT_EQ(std::memcmp(retardos[0], retardos[1], sizeof retardos[0]), 0);
}

TEST_F(HuidaHidroavionPuerto, LasHelicesEsperanSuRetardoYElMotorAlPrimerArranque) {
    HidroavionContado h;
    ASSERT_EQ(h.Lanza(10, 0), 0);
    h.Despega();
    // This Update only sets up the start, so the ticks counted below begin with the following one.
    h.Update();
    int32_t retardos[HuidaHidroavion::kNumHelices];
    // Starts above the largest possible delay of 150, so that the first propeller always replaces
    // it.
    int32_t minimo = 1000;
    for (int i = 0; i < HuidaHidroavion::kNumHelices; i++) {
        retardos[i] = h.helices[i].retardo;
        minimo = std::min(minimo, retardos[i]);
    }
    h.ticksSonando = 5;
    // A propeller with a delay of 20 is started at t = 21. If that is the shortest delay, its
    // sound is still playing on ticks 21 to 25, and the engine loop starts at t = 26, the first t
    // above 20 + 5.
    for (int t = 1; h.estado == HuidaHidroavion::ARRANCANDO && t < 1000; t++) {
        h.Update();
        for (int i = 0; i < HuidaHidroavion::kNumHelices; i++)
            EXPECT_EQ(h.helices[i].arrancada != 0, t > retardos[i]) << "propeller " << i << " tick " << t;
        // The loop waits for the first start sound: it plays five more ticks after its start.
        EXPECT_EQ(h.loopMotor != 0, t > minimo + 5) << t;
    }
    // One start sound for each propeller, although the engine loop waits only for the first.
    EXPECT_EQ(h.arranques, 4);
    EXPECT_EQ(h.sonidoArranque, 7);
    EXPECT_EQ(h.estado, HuidaHidroavion::EN_AGUA);
}

TEST_F(HuidaHidroavionPuerto, UnaPrimeraCuentaDeUnoCorreUnTickEnElAgua) {
    HidroavionContado h;
    // The first argument is the number of ticks on the water, here one; the second is only stored,
    // and 99 shows that it does not lengthen the run.
    ASSERT_EQ(h.Lanza(1, 99), 0);
    h.Despega();
    TicksHastaElAgua(h);
    ASSERT_EQ(h.estado, HuidaHidroavion::EN_AGUA);
    EXPECT_FALSE(h.HaTerminado());
    // The position is read before the only tick on the water, so the differences below are the
    // movement of that one tick.
    const float x = h.pos[0], y = h.pos[1];
    h.Update();
    EXPECT_EQ(h.estado, HuidaHidroavion::TERMINADA);
    // Backwards from its heading, at a hundredth of its full 4 units (to the floats near 2200).
    EXPECT_NEAR(h.pos[0] - x, 0.01f * 4.0f * 208.0f / std::hypot(208.0f, 248.0f), 5e-4f);
    // The distance from (0, 0) to (208, 248) is about 323.7, so the tick moves the aircraft about
    // 0.0257 in x and 0.0306 in y.
    EXPECT_NEAR(h.pos[1] - y, 0.01f * 4.0f * 248.0f / std::hypot(208.0f, 248.0f), 5e-4f);
    EXPECT_FLOAT_EQ(h.cuerpo.pos[0], h.pos[0]);
    // The propeller starts at x = 746 and the body at 742, and the gap of 4 must stay as they move
    // together.
    EXPECT_FLOAT_EQ(h.helices[3].pos[0], 746.0f + (h.pos[0] - 742.0f));
    // Reaching TERMINADA sends nothing; the event goes out from the HaTerminado query that answers
    // true.
    EXPECT_EQ(h.fines, 0);
    EXPECT_TRUE(h.HaTerminado());
    EXPECT_EQ(h.fines, 1);
}

TEST_F(HuidaHidroavionPuerto, ElMundoLoBorraTrasSuFin) {
    // Created on the heap with CreaObjeto because the world deletes it when it has finished.
    auto* h = CreaObjeto<HidroavionContado>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->Lanza(3, 0), 0);
    h->Despega();
    // The id is kept because h may be deleted inside the loop; from there on the aircraft is
    // looked up by id and the pointer is not used.
    const int32_t id = h->GetId();
    mundo.AddChuminada(h);
    int t = 0;
    while (mundo.FindChuminadaClave(id) && t < 2000) {
        mundo.ActualizaChuminadas();
        t++;
    }
    EXPECT_EQ(mundo.FindChuminadaClave(id), nullptr);
    EXPECT_LT(t, 2000);
}

TEST_F(HuidaHidroavionPuerto, SinSonidosNoSeLanza) {
    GestorSndFis* snd = mundo.gestorSndFis;
    mundo.gestorSndFis = nullptr;
    HuidaHidroavion h;
    // These checks are EXPECT and not ASSERT, so the test goes on to put the sound manager back
    // even when one fails.
    EXPECT_EQ(h.Lanza(5, 0), 1);
    EXPECT_FALSE(h.IsActivo());
    mundo.gestorSndFis = snd;
}

TEST_F(HuidaHidroavionPuerto, SeGuardaYSigueIgual) {
    HuidaHidroavion inactivo;
    StreamBytes s0;
    ASSERT_EQ(inactivo.Serializa(1, &s0), 0);
    EXPECT_EQ(s0.datos.size(), 1u);

    HidroavionContado h;
    ASSERT_EQ(h.Lanza(4, 33), 0);
    h.Despega();
    for (int i = 0; i < 40; i++) h.Update();
    ASSERT_EQ(h.estado, HuidaHidroavion::ARRANCANDO);
    StreamBytes s;
    ASSERT_EQ(h.Serializa(1, &s), 0);
    // Head, fields, then four propellers and three graphics, each graphic with its presence word.
    ASSERT_GT(s.datos.size(), size_t(9 + HuidaHidroavion::kBytesCampos + 4 * (HuidaHidroavion::kBytesHelice + 4) + 12));
    EXPECT_EQ(s.datos[9 + 4], 1) << "the take-off flag";

    HidroavionContado c;
    ASSERT_EQ(c.Serializa(0, &s), 0);
    EXPECT_EQ(s.GetRestante(), 0);
    EXPECT_EQ(c.id, h.id);
    EXPECT_EQ(c.segunda, 33);
    // The four ticks for the water are still whole, as the aircraft was saved during the start of
    // its propellers.
    EXPECT_EQ(c.ticksAgua, 4);
    EXPECT_TRUE(c.ala.creado);
    for (int i = 0; i < HuidaHidroavion::kNumHelices; i++) {
        EXPECT_EQ(c.helices[i].retardo, h.helices[i].retardo);
        EXPECT_EQ(c.helices[i].arrancada, h.helices[i].arrancada);
        EXPECT_TRUE(c.helices[i].grafico.creado);
    }
    // Original and copy finish the start separately, then four updates use up their water ticks.
    // Equal final positions show that the load lost nothing that affects the movement.
    TicksHastaElAgua(h);
    TicksHastaElAgua(c);
    for (int i = 0; i < 4; i++) {
        h.Update();
        c.Update();
    }
    EXPECT_EQ(c.estado, HuidaHidroavion::TERMINADA);
    EXPECT_EQ(h.estado, HuidaHidroavion::TERMINADA);
    EXPECT_EQ(c.pos[1], h.pos[1]);
}

TEST_F(HuidaHidroavionPuerto, UnBloqueDanadoLoDejaInactivo) {
    HuidaHidroavion h;
    // Saved without a take-off order, so the block describes an aircraft that is still waiting.
    ASSERT_EQ(h.Lanza(4, 0), 0);
    StreamBytes s;
    ASSERT_EQ(h.Serializa(1, &s), 0);
    struct Caso {
        size_t offset;
        uint8_t valor;
    };
    // The state 3 is never entered; a scenario past the world's; a cut stream.
    for (const Caso& caso : {Caso{9 + 8, 3}, Caso{9 + 3, 0x40}}) {
        StreamBytes d;
        d.datos = s.datos;
        // Offset 9 + 8 falls in the state. Offset 9 + 3 is the high byte of the scenario number,
        // so 0x40 there turns scenario 0 into 0x40000000.
        d.datos[caso.offset] = caso.valor;
        HuidaHidroavion c;
        EXPECT_EQ(c.Serializa(0, &d), 1) << caso.offset;
        EXPECT_FALSE(c.IsActivo());
    }
    StreamBytes corto;
    // Three bytes less leave the last word of the block incomplete.
    corto.datos.assign(s.datos.begin(), s.datos.end() - 3);
    HuidaHidroavion c;
    EXPECT_EQ(c.Serializa(0, &corto), 1);
    EXPECT_FALSE(c.IsActivo());
}

TEST_F(HuidaHidroavionPuerto, ElRegistroLoCreaYLoNombra) {
    AnimadorEscenario* a = RegistroChuminadas::Create("HUIDA_HIDROAVION");
    ASSERT_NE(dynamic_cast<HuidaHidroavion*>(a), nullptr);
    EXPECT_STREQ(RegistroChuminadas::GetNombreDe(a), "HUIDA_HIDROAVION");
    RegistroChuminadas::Destruye(a);
}

} // namespace
