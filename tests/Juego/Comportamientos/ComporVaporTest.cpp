// Steam vents: the switch cycle, early stop, scalding and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporVapor.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the scalding impacts it is sent and the template kind of each.
class VaporVictima : public Compor {
public:
    // An impact whose template is null is recorded as -1 instead of being dropped, so it would
    // show up in the compared list.
    void Mensaje(int32_t evento, intptr_t parametro) override {
        if (evento != MSG_IMPACTO || !parametro) return;
        const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
        tipos.push_back(m->plantilla ? m->plantilla->datos.tipo : -1);
    }
    std::vector<int32_t> tipos;
};

class VaporMundo : public ::testing::Test {
protected:
    // The parameter table is written before the vent exists, because its 30 blowing ticks come
    // from there, and g_Mundo is set before either behaviour is attached.
    void SetUp() override {
        ASSERT_TRUE(parametros.Escribe("( TICKS_SALIENDO_VAPOR INT 30 )"));
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&vent, &victima});
        ASSERT_EQ(c.Init(nullptr), 0);
        ASSERT_EQ(c.SetBicho(&vent), 0);
        vent.compor = &c;
        ASSERT_EQ(v.Reset(), 0);
        ASSERT_EQ(v.SetBicho(&victima), 0);
        victima.compor = &v;
    }
    void TearDown() override {
        // The behaviours are declared after the Bichos and so are destroyed before them. Clearing
        // the links first leaves no Bicho pointing at a dead behaviour.
        vent.compor = victima.compor = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }
    // Ticks until the vent is idle again (at most 200).
    int TicksHastaReposo() {
        // Counting from 1 makes the result the number of Update calls, the one that reaches idle
        // included.
        for (int t = 1; t <= 200; t++) {
            c.Update();
            if (c.estado == ComporVapor::kReposo) return t;
        }
        return -1;
    }

    ParametrosPrueba parametros;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho vent{"VAPOR_1"};
    Bicho victima{"SOLDADO_1"};
    ComporVapor c;
    VaporVictima v;
};

} // namespace

TEST_F(VaporMundo, HiddenTypedAndIdleUntilSwitched) {
    EXPECT_EQ(vent.tipo, 69u);
    EXPECT_FALSE(vent.visibleDeseado);
    EXPECT_EQ(c.ticksSoplando, 30);
    for (int i = 0; i < 10; i++) c.Update();
    EXPECT_EQ(c.estado, ComporVapor::kReposo);
}

TEST_F(VaporMundo, BlowsForItsTimeOrStopsOnASecondSwitch) {
    // Without a graphic, starting and ending take 5 ticks each: 1 + 5 + 30 + 5 in full.
    for (int32_t msg : {int32_t(MSG_APAGAR), int32_t(MSG_ENCENDER)}) {
        // Either message starts an idle vent, so both runs must take the same time.
        c.Mensaje(msg, 0);
        EXPECT_EQ(TicksHastaReposo(), 41) << msg;
    }
    c.Mensaje(MSG_ENCENDER, 0);
    // One update takes up the switch and five start the vent, so the sixth is the first to leave
    // it in kSoplando.
    for (int i = 0; i < 6; i++) c.Update();
    ASSERT_EQ(c.estado, ComporVapor::kSoplando);
    EXPECT_TRUE(vent.visibleDeseado);
    for (int i = 0; i < 10; i++) c.Update();
    // Only 10 of the 30 blowing ticks have passed. The message leaves a request, and the next
    // Update acts on it.
    c.Mensaje(MSG_ENCENDER, 0);
    c.Update();
    EXPECT_EQ(c.estado, ComporVapor::kAcabando);
    EXPECT_EQ(TicksHastaReposo(), 5);
    EXPECT_FALSE(vent.visibleDeseado);
    // The stop request was used up: the vent stays idle.
    for (int i = 0; i < 10; i++) c.Update();
    EXPECT_EQ(c.estado, ComporVapor::kReposo);
}

TEST_F(VaporMundo, ScaldsOncePerTickWhatTouchesItOnlyWhileOn) {
    // The message carries the Bicho pointer as an integer. This touch must not be kept for later
    // either, or the final list would hold a fourth entry.
    c.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&victima));
    c.Update();
    EXPECT_TRUE(v.tipos.empty()) << "an idle vent does not scald";
    c.Mensaje(MSG_ENCENDER, 0);
    c.Update();
    // These are updates 2 to 4 after the switch, still within the five starting ticks: the vent
    // scalds before it reaches kSoplando.
    for (int i = 0; i < 3; i++) {
        // Touching twice in one tick still scalds once.
        c.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&victima));
        c.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&victima));
        c.Update();
    }
    // A tick without a touch adds nothing, which shows that the touched list is emptied after each
    // tick.
    c.Update();
    EXPECT_EQ(v.tipos, (std::vector<int32_t>{17, 17, 17}));
}

TEST_F(VaporMundo, SavedBlockRoundTripsAndRefusesBadCounts) {
    c.Mensaje(MSG_ENCENDER, 0);
    for (int i = 0; i < 8; i++) c.Update();
    // No Update follows, so the touch is still pending when the block is written.
    c.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&victima));
    const std::vector<uint8_t> datos = GrabaBloque(c);
    ComporVapor leido;
    ASSERT_EQ(leido.Serializa(0, Lector(datos).get()), 0);
    EXPECT_EQ(leido.estado, ComporVapor::kSoplando);
    EXPECT_EQ(leido.ticksRestantes, c.ticksRestantes);
    EXPECT_EQ(leido.flags, c.flags);
    EXPECT_EQ(leido.tocados, (std::vector<Bicho*>{&victima}));
    EXPECT_EQ(GrabaBloque(leido), datos);
    leido.ClearBicho();

    // The touched count is the last word before the one reference: patch it.
    const size_t cuenta = datos.size() - 4 - 4 - sizeof "SOLDADO_1" + 1;
    // A negative count, one reference more than the block holds, and a huge one. Each must be
    // refused with nothing left behind.
    for (int32_t mala : {-1, 2, 1 << 30}) {
        std::vector<uint8_t> roto = datos;
        // The low byte goes first, so 2 is written as 02 00 00 00. The unsigned cast lets -1 be
        // shifted as a plain bit pattern.
        for (int k = 0; k < 4; k++) roto[cuenta + size_t(k)] = uint8_t(uint32_t(mala) >> (8 * k));
        ComporVapor otro;
        EXPECT_EQ(otro.Serializa(0, Lector(roto).get()), 1) << mala;
        EXPECT_FALSE(otro.IsActivo());
        EXPECT_TRUE(otro.tocados.empty());
    }
}
