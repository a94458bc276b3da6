// The decoy switched on and off, broken by a hit and mended by a pick-up, publishing its bytes; the
// remote finding its decoy by name and passing the switch on; both saved blocks.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporSenuelo.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives a decoy and its remote by sending numbered events to the two entities they are attached
// to, then reads the outcome from the behaviour, from the entity's type data and from the noise
// raised. The entities, the noise manager and the world are shared by the whole fixture, and the
// global world pointer is swapped for the duration of each test. A behaviour must be initialised
// and attached, and set as the entity's compor, before events are sent. The save tests write one
// behaviour to a block and load it into a fresh one, which takes over the same entity.
class ComporSenueloPrueba : public PruebaNodosMsb {
protected:
    // The world and its noise manager are in place before the decoy is attached, and the entities
    // are registered so that a load can find them again.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ruidos.Init();
        mundo.gestorRuidos = &ruidos;
        RegistraBichos(mundo, {&senuelo, &activador});
        ASSERT_EQ(decoy.Init(nullptr), 0);
        ASSERT_EQ(decoy.SetBicho(&senuelo), 0);
        senuelo.compor = &decoy;
    }
    // The decoy is declared last and so destroyed first; the entities would otherwise be left
    // pointing at it and at the type data inside it.
    void TearDown() override {
        senuelo.compor = activador.compor = nullptr;
        senuelo.datosTipo = activador.datosTipo = nullptr;
        VaciaBichos(mundo);
        ruidos.QuitaTodos();
        mundo.gestorRuidos = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // The decoy's noise raised and not ended.
    bool Suena() const { return decoy.ruido && !decoy.ruido->terminado; }

    Mundo mundo;
    // The global world found at the start, put back by TearDown.
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    Bicho senuelo{"SENUELO"};
    Bicho activador{"MANDO"};
    ComporSenuelo decoy;
};

} // namespace

TEST_F(ComporSenueloPrueba, SeAnunciaComoSenuelo) {
    EXPECT_EQ(senuelo.tipo, uint32_t(TPB_SENUELO));
    EXPECT_EQ(senuelo.datosTipo, &decoy.datosSenuelo);
    EXPECT_NE(senuelo.flagsC & 0x2, 0u);
    EXPECT_EQ(decoy.estado, ComporSenuelo::CALLADO);
    decoy.QuitaBicho();
    EXPECT_EQ(senuelo.tipo, 0u);
    EXPECT_EQ(senuelo.datosTipo, nullptr);
    EXPECT_EQ(senuelo.flagsC & 0x2, 0u);
    // Attached again, so the fixture ends as SetUp left it.
    ASSERT_EQ(decoy.SetBicho(&senuelo), 0);
}

// The rows are one continuous run, each starting from the state the row before left, so their
// order matters. Event 48 takes CALLADO to SONANDO in the second row but leaves ROTO as it is in
// the seventh; of the events tried, only 43 leads out of ROTO.
TEST_F(ComporSenueloPrueba, EnciendeApagaRompeYRecoge) {
    struct Paso {
        const char* nombre;
        int32_t evento;
        int32_t estado;
        bool roto, sonando;
    } pasos[] = {
        {"off while off", 49, ComporSenuelo::CALLADO, false, false},
        {"on", 48, ComporSenuelo::SONANDO, false, true},
        {"on again", 48, ComporSenuelo::SONANDO, false, true},
        {"off", 49, ComporSenuelo::CALLADO, false, false},
        {"on before the hit", 48, ComporSenuelo::SONANDO, false, true},
        {"hit", 5, ComporSenuelo::ROTO, true, false},
        {"on while broken", 48, ComporSenuelo::ROTO, true, false},
        {"hit again", 5, ComporSenuelo::ROTO, true, false},
        {"picked up", 43, ComporSenuelo::CALLADO, false, false},
        {"on after mending", 48, ComporSenuelo::SONANDO, false, true},
        {"picked up while on", 43, ComporSenuelo::CALLADO, false, false},
    };
    senuelo.pos[0] = 120, senuelo.pos[1] = 80;
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        // Taken before the event, since the decoy may drop or replace its pointer while handling
        // it; a noise held until then must be marked ended once the decoy is silent.
        Ruido* antes = decoy.ruido;
        senuelo.NotifyEvento(p.evento, 0);
        EXPECT_EQ(decoy.estado, p.estado);
        // What the actions read through the type data.
        EXPECT_EQ(senuelo.datosTipo->GetFlagA(), p.roto ? 1 : 0);
        EXPECT_EQ(senuelo.datosTipo->GetFlagB(), p.sonando ? 1 : 0);
        EXPECT_EQ(Suena(), p.sonando);
        if (antes && !p.sonando) {
            EXPECT_TRUE(antes->terminado);
        }
        if (p.sonando) {
            ASSERT_NE(decoy.ruido, nullptr);
            EXPECT_EQ(decoy.ruido->clave, IdCuatroLetras("DECO"));
            EXPECT_EQ(decoy.ruido->fuente, &senuelo);
            EXPECT_EQ(decoy.ruido->x, 120.0f);
        }
    }
}

TEST_F(ComporSenueloPrueba, ElMandoEncuentraSuSenueloPorNombreYLePasaElInterruptor) {
    struct Caso {
        const char* nombre;
        const char* parametros;
        bool encuentra;
    } casos[] = {
        {"default name", nullptr, true},
        {"named", "[ .TOKEN_SENUELO SENUELO ]", true},
        {"no such decoy", "[ .TOKEN_SENUELO OTRO ]", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ComporActivador mando;
        // The first row passes a null description, and the remote must still find SENUELO under
        // its default name.
        ASSERT_EQ(mando.Init(c.parametros ? Nodo(c.parametros) : nullptr), 0);
        ASSERT_EQ(mando.SetBicho(&activador), 0);
        activador.compor = &mando;
        mando.PostInit();
        EXPECT_EQ(activador.tipo, uint32_t(TPB_ACTIVADOR));
        EXPECT_NE(activador.flagsC & 0x40000, 0u);
        EXPECT_EQ(activador.datosTipo->GetObjeto(), c.encuentra ? &senuelo : nullptr);
        activador.NotifyEvento(ComporSenuelo::kEnciende, 0);
        // In the row with no match the remote has no target, so the switch must leave the decoy
        // silent.
        EXPECT_EQ(decoy.IsSonando(), c.encuentra);
        activador.NotifyEvento(ComporSenuelo::kApaga, 0);
        EXPECT_FALSE(decoy.IsSonando());
        // The remote lives for one pass only, so it is detached before the entity is used by the
        // next.
        mando.QuitaBicho();
        activador.compor = nullptr;
    }
}

TEST_F(ComporSenueloPrueba, GrabaYRecuperaSenueloYMando) {
    senuelo.NotifyEvento(5, 0);
    const std::vector<uint8_t> bloque = GrabaBloque(decoy);
    ComporSenuelo otro;
    // Cleared so that the check below proves the load itself set it.
    senuelo.datosTipo = nullptr;
    ASSERT_EQ(otro.Serializa(0, Lector(bloque).get()), 0);
    EXPECT_TRUE(otro.IsRoto());
    EXPECT_EQ(otro.estado, ComporSenuelo::ROTO);
    EXPECT_EQ(senuelo.datosTipo, &otro.datosSenuelo);
    // A state past the last does not load.
    // A state past the last does not load: the state word lies before the loop and the noise.
    std::vector<uint8_t> malo = bloque;
    ASSERT_GE(malo.size(), 12u);
    // Confirms that the byte 12 from the end is the state before it is overwritten; if the block's
    // layout changes, the test stops here instead of spoiling another field.
    ASSERT_EQ(malo[malo.size() - 12], ComporSenuelo::ROTO);
    malo[malo.size() - 12] = 9;
    ComporSenuelo tercero;
    EXPECT_EQ(tercero.Serializa(0, Lector(malo).get()), 1);
    EXPECT_FALSE(tercero.IsActivo());

    ComporActivador mando;
    ASSERT_EQ(mando.Init(Nodo("[ .TOKEN_SENUELO SENUELO ]")), 0);
    ASSERT_EQ(mando.SetBicho(&activador), 0);
    mando.PostInit();
    const std::vector<uint8_t> bMando = GrabaBloque(mando);
    // Type and data are wiped so that what is found afterwards comes from loading the copy, not
    // from the first remote.
    activador.datosTipo = nullptr;
    activador.tipo = 0;
    ComporActivador copia;
    ASSERT_EQ(copia.Serializa(0, Lector(bMando).get()), 0);
    // The target is back without PostInit being called on the copy.
    EXPECT_EQ(copia.GetSenuelo(), &senuelo);
    EXPECT_STREQ(copia.tokenSenuelo, "SENUELO");
    EXPECT_EQ(activador.tipo, uint32_t(TPB_ACTIVADOR));
    ASSERT_NE(activador.datosTipo, nullptr);
    EXPECT_EQ(activador.datosTipo->GetObjeto(), &senuelo);
}

TEST_F(ComporSenueloPrueba, ElBucleGuardadoQueNadieSuenaNoSeConserva) {
    // The decoy keeps a saved loop id only while the restored sound manager holds that loop (the
    // end-to-end reload scene shows it kept); here no manager holds it, so the id names nothing.
    for (bool sonando : {true, false}) {
        SCOPED_TRACE(sonando ? "sounding" : "silent");
        // Brings the decoy back to CALLADO, which the second pass needs because the first leaves
        // it sounding.
        senuelo.NotifyEvento(ComporSenuelo::kCogido, 0);
        if (sonando) senuelo.NotifyEvento(ComporSenuelo::kEnciende, 0);
        ruidos.Update();
        decoy.loop = 4321;
        const std::vector<uint8_t> bloque = GrabaBloque(decoy);
        ComporSenuelo otro;
        ASSERT_EQ(otro.Serializa(0, Lector(bloque).get()), 0);
        EXPECT_EQ(otro.loop, 0);
        EXPECT_EQ(otro.IsSonando(), sonando);
        // Unlike the loop id, the noise is matched again: the loaded decoy must hold the very
        // object the saved one holds.
        EXPECT_EQ(otro.ruido, decoy.ruido);
        // The load pointed the entity at the type data inside the local decoy, which dies with
        // this pass.
        senuelo.datosTipo = &decoy.datosSenuelo;
    }
}
