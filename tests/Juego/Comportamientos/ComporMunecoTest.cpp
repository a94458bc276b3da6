// The wind-up dummy: sent to a point it walks there, makes its noise for the active ticks and walks
// back into its owner's contents; failed walks, the retry and an owner out of play; its saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporMuneco.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for the real movement manager: it carries nobody anywhere, only notes each order in
// llamadas and answers GetEstado with dado, so a test decides on which tick a walk ends or fails.
class GestorMunecoDoble : public GestorMovimiento {
public:
    int GoToPos(const PosMundo& p, float v, uint8_t corre, int32_t est, uint8_t opcion, int32_t tipo,
                int32_t flags) override {
        // The leading 1 marks a walk to a position and 2, below, a walk to an entity. For the
        // second kind aprox is stored in the opcion field, so a test reads it there.
        llamadas.push_back({1, v, corre, est, opcion, tipo, flags});
        destino = p;
        return 0;
    }
    int GoToBicho(Bicho* b, float v, uint8_t corre, int32_t est, int32_t aprox, int32_t tipo, int32_t flags) override {
        llamadas.push_back({2, v, corre, est, aprox, tipo, flags});
        objetivo = b;
        return 0;
    }
    int32_t GetEstado() const override { return dado; }
    struct Llamada {
        int clase;
        float velocidad;
        int corre, estado, opcion, tipo, flags;
    };
    std::vector<Llamada> llamadas;
    PosMundo destino;
    Bicho* objetivo = nullptr;
    int32_t dado = EN_CURSO;
};

// Puts a dummy and its owner in a private world with one scripted manager. The behaviour is a
// member of the fixture, so each test starts from a fresh one.
class ComporMunecoPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // Taken before the behaviour is set up and given back by LiberaTabla in TearDown, so each
        // test has its own path table.
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ruidos.Init();
        mundo.gestorRuidos = &ruidos;
        RegistraBichos(mundo, {&muneco, &dueno});
        dueno.contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(dueno.contenido->Init(&dueno), 0);
        ASSERT_EQ(c.Init(nullptr), 0);
        ASSERT_EQ(c.SetBicho(&muneco), 0);
        // The plain pointer is kept to script the manager and read its orders after the behaviour
        // has received it; the fixture itself does not delete it.
        gestor = new GestorMunecoDoble;
        c.SetGestorMovimiento(gestor);
        muneco.compor = &c;
        // Three active ticks keep the noise short: the arrival tick starts it, the next two leave
        // it running and the third ends it.
        c.ticksActivo = 3;
        c.dueno = &dueno;
    }
    void TearDown() override {
        // The entity lets go of the behaviour first, then the behaviour of the entity. The old
        // g_Mundo returns only after the contents, entities and sounds of this world have been
        // released.
        muneco.compor = nullptr;
        c.QuitaBicho();
        DestruyeObjeto(dueno.contenido);
        VaciaBichos(mundo);
        ruidos.QuitaTodos();
        mundo.gestorRuidos = nullptr;
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // The event carries the address of a local position as an integer, and that local is cleared
    // right afterwards. A behaviour that kept the pointer instead of the values would lose its
    // 300, 200.
    void Lanza(float x, float y) {
        PosMundo p{x, y, 0, nullptr};
        muneco.NotifyEvento(ComporMuneco::kEventoAndar, reinterpret_cast<intptr_t>(&p));
        // The record is gone once the event is over.
        p = PosMundo{};
    }
    void Tick(int32_t mov) {
        gestor->dado = mov;
        c.Update();
    }
    // A sound that is still pointed to but already marked as finished counts as silence.
    bool Suena() const { return c.ruido && !c.ruido->terminado; }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    Bicho muneco{"MUNECO"};
    Bicho dueno{"RATERO"};
    ComporMuneco c;
    GestorMunecoDoble* gestor = nullptr;
};

} // namespace

TEST_F(ComporMunecoPrueba, AndaDistraeYVuelveConSuDueno) {
    EXPECT_EQ(muneco.tipo, uint32_t(TPB_MUNECO));
    Lanza(300, 200);
    EXPECT_EQ(c.estado, ComporMuneco::ANDANDO);
    EXPECT_EQ(c.destino.x, 300.0f);
    ASSERT_EQ(gestor->llamadas.size(), 1u);
    // This refers to an element of the vector, which a later push_back may move, so its fields are
    // all read before the dummy gives its next order.
    const auto& ida = gestor->llamadas[0];
    EXPECT_EQ(ida.clase, 1);
    EXPECT_EQ(ida.velocidad, 15.0f);
    EXPECT_EQ(ida.corre, 0);
    EXPECT_EQ(ida.estado, 5);
    EXPECT_EQ(ida.opcion, 1);
    EXPECT_EQ(ida.tipo, 6);
    EXPECT_EQ(ida.flags, 79);
    EXPECT_EQ(gestor->destino.y, 200.0f);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(c.estado, ComporMuneco::ANDANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(c.estado, ComporMuneco::DISTRAYENDO);
    ASSERT_TRUE(Suena());
    EXPECT_EQ(c.ruido->clave, IdCuatroLetras("RATA"));
    // Kept apart so the end of the sound can be checked on the object itself, whatever the
    // behaviour does with its own pointer when it goes quiet.
    Ruido* ruido = c.ruido;
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(c.estado, ComporMuneco::DISTRAYENDO);
    // Third tick after the arrival: the count reaches ticksActivo, 3. The two ticks before it
    // answered HECHO and changed nothing, so it is the count and not the manager's answer that
    // ends the noise.
    Tick(GestorMovimiento::EN_CURSO);
    // After the active ticks: quiet, on its way back.
    EXPECT_EQ(c.estado, ComporMuneco::VOLVIENDO);
    EXPECT_TRUE(ruido->terminado);
    ASSERT_EQ(gestor->llamadas.size(), 2u);
    // The way back is ordered towards the owner as an entity, not towards a stored position.
    EXPECT_EQ(gestor->llamadas[1].clase, 2);
    EXPECT_EQ(gestor->llamadas[1].opcion, 2);
    EXPECT_EQ(gestor->llamadas[1].flags, 79);
    EXPECT_EQ(gestor->objetivo, &dueno);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(c.estado, ComporMuneco::QUIETO);
    EXPECT_EQ(muneco.contenedor, &dueno);
    EXPECT_EQ(c.contadorDistraccion, 0);
}

TEST_F(ComporMunecoPrueba, CaminosFallidosYReintento) {
    struct Caso {
        const char* nombre;
        bool fueraDeJuego;
        int32_t estadoFinal;
        size_t llamadas;
    } casos[] = {
        {"owner in play", false, ComporMuneco::VOLVIENDO, 3},
        {"owner out of play", true, ComporMuneco::QUIETO, 2},
    };
    // Each case makes the same failed trip. With the owner in play the orders are go, return and
    // retry, 3 in all; out of play the first return is still ordered but the retry is not, which
    // leaves 2.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        gestor->llamadas.clear();
        dueno.flagsEstado = k.fueraDeJuego ? 0x1 : 0;
        Lanza(300, 200);
        // No way there: straight back.
        Tick(GestorMovimiento::FALLIDO);
        EXPECT_EQ(c.estado, ComporMuneco::VOLVIENDO);
        EXPECT_FALSE(Suena());
        // No way back: it waits 50 ticks.
        Tick(GestorMovimiento::FALLIDO);
        EXPECT_EQ(c.estado, ComporMuneco::ESPERANDO);
        // Stops one tick short of the wait, to show that the state holds until the very last tick;
        // the Tick after the loop is the one that ends it.
        for (int i = 0; i < ComporMuneco::kTicksReintento - 1; i++) Tick(GestorMovimiento::FALLIDO);
        EXPECT_EQ(c.estado, ComporMuneco::ESPERANDO);
        Tick(GestorMovimiento::FALLIDO);
        EXPECT_EQ(c.estado, k.estadoFinal);
        ASSERT_EQ(gestor->llamadas.size(), k.llamadas);
        if (k.llamadas == 3) {
            EXPECT_EQ(gestor->llamadas[2].flags, ComporMuneco::kOpcionesReintento);
        }
        // Being picked up stops the dummy and makes it forget its owner, which is why the owner is
        // put back by hand before the next case.
        muneco.NotifyEvento(ComporMuneco::kEventoCogido, 0);
        EXPECT_EQ(c.estado, ComporMuneco::QUIETO);
        EXPECT_EQ(c.dueno, nullptr);
        c.dueno = &dueno;
    }
}

TEST_F(ComporMunecoPrueba, GrabaYRecupera) {
    Lanza(300, 200);
    Tick(GestorMovimiento::HECHO);
    // The first HECHO is the arrival and this one spends an active tick, so the block is saved
    // with a count of 1 out of 3.
    Tick(GestorMovimiento::HECHO);
    const std::vector<uint8_t> bloque = GrabaBloque(c);
    ComporMuneco otro;
    ASSERT_EQ(otro.Serializa(0, Lector(bloque).get()), 0);
    EXPECT_EQ(otro.estado, ComporMuneco::DISTRAYENDO);
    EXPECT_EQ(otro.contadorDistraccion, 1);
    EXPECT_EQ(otro.ticksActivo, 3);
    EXPECT_EQ(otro.dueno, &dueno);
    EXPECT_NE(otro.GetGestorMovimiento(), nullptr);
    // A state past the last fails and releases it.
    std::vector<uint8_t> malo = bloque;
    bool hecho = false;
    // The offset of the state is not fixed here, so it is searched for by value: DISTRAYENDO, with
    // the 3 active ticks 8 bytes on and the count of 1 16 bytes on. The limit i + 17 keeps the
    // last read inside the block, and 7 is a state that does not exist.
    for (size_t i = 0; i + 17 <= malo.size() && !hecho; i++)
        if (malo[i] == ComporMuneco::DISTRAYENDO && malo[i + 8] == 3 && malo[i + 16] == 1) malo[i] = 7, hecho = true;
    ASSERT_TRUE(hecho);
    ComporMuneco tercero;
    EXPECT_EQ(tercero.Serializa(0, Lector(malo).get()), 1);
    EXPECT_FALSE(tercero.IsActivo());
    EXPECT_EQ(tercero.GetGestorMovimiento(), nullptr);
}

TEST_F(ComporMunecoPrueba, UnBucleGuardadoNoSeReusaTrasLaCarga) {
    Lanza(300, 200);
    Tick(GestorMovimiento::HECHO);
    ruidos.Update();
    ASSERT_EQ(c.estado, ComporMuneco::DISTRAYENDO);
    // A made-up number that goes into the block. The load must not bring it back, while the sound
    // itself must come back as the same object.
    c.loop = 4321;
    const std::vector<uint8_t> bloque = GrabaBloque(c);
    ComporMuneco otro;
    ASSERT_EQ(otro.Serializa(0, Lector(bloque).get()), 0);
    EXPECT_NE(otro.loop, 4321);
    EXPECT_EQ(otro.ruido, c.ruido);
    EXPECT_NE(otro.ruido, nullptr);
}

// Keeps the position it is handed after activation.
class MotorRepuestoMuneco : public Motor {
public:
    void ReponPosicion(const float* p, int32_t e) override {
        veces++;
        pos[0] = p[0], pos[1] = p[1], pos[2] = p[2];
        escenario = e;
    }
    int veces = 0;
    float pos[3] = {};
    int32_t escenario = -1;
};

TEST_F(ComporMunecoPrueba, MarcaSuMotorComoMunecoYLeDaSuPosicionAlActivarse) {
    MotorRepuestoMuneco motor;
    Bicho otro{"MUNECO2"};
    otro.motor = &motor;
    ComporMuneco m;
    ASSERT_EQ(m.Init(nullptr), 0);
    ASSERT_EQ(m.SetBicho(&otro), 0);
    EXPECT_NE(motor.flags & 0x4, 0);
    EXPECT_NE(otro.flagsEstado & 0x400, 0u);
    EXPECT_EQ(motor.veces, 0);
    // Set after the attachment and before PostInit, so the values the motor receives can only have
    // been read at activation. The motor's own scenario starts at -1, which cannot be mistaken for
    // the 2 expected.
    otro.pos[0] = 12, otro.pos[1] = 34, otro.pos[2] = 5;
    otro.escenario = 2;
    m.PostInit();
    EXPECT_EQ(motor.veces, 1);
    EXPECT_FLOAT_EQ(motor.pos[0], 12);
    EXPECT_FLOAT_EQ(motor.pos[1], 34);
    EXPECT_FLOAT_EQ(motor.pos[2], 5);
    EXPECT_EQ(motor.escenario, 2);
    m.QuitaBicho();
    otro.motor = nullptr;
}
