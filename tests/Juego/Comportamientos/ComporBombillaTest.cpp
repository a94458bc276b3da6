// Fixed lamps: reading, the world light they own, turning round the target, blinking, switching,
// breaking and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/MundoPuerto.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporBombilla.h"
#include "Juego/Comportamientos/ComporInterruptor.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Each test gets its own world, made the global one, with a registered owner named FAROL and one
// lamp. Crea reads the lamp from text and attaches it, which puts its light in mundo.luces; the
// tests then drive it through Mensaje and Update and check both the lamp and the light.
class Bombillas : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&dueno});
    }
    // The lamp gives up its light while this world is still the global one; only after the owner
    // and the other lights are gone does the old global come back. A test may already have called
    // Libera, so a second call has to be accepted.
    void TearDown() override {
        c.Libera();
        VaciaBichos(mundo);
        mundo.BorraLuces();
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Init only reads and SetBicho makes the light, so the light is checked after both. A failed
    // ASSERT leaves this helper, not the calling test.
    void Crea(const char* texto) {
        ASSERT_EQ(c.Init(Nodo(texto)), 0);
        ASSERT_EQ(c.SetBicho(&dueno), 0);
        ASSERT_NE(c.luz, nullptr);
    }
    // The ticks between the light's toggles over the given number of updates.
    std::vector<int32_t> Intervalos(int32_t ticks) {
        // The first interval counts from the start of the call, later ones from the toggle before:
        // toggles at updates 20 and 22 give 20 and 2. Updates after the last toggle are not
        // reported.
        std::vector<int32_t> r;
        bool antes = c.luz->IsEncendida();
        int32_t desde = 0;
        for (int32_t t = 1; t <= ticks; t++) {
            c.Update();
            if (c.luz->IsEncendida() != antes) {
                r.push_back(t - desde);
                desde = t;
                antes = c.luz->IsEncendida();
            }
        }
        return r;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho dueno{"FAROL"};
    ComporBombilla c;
};

} // namespace

TEST_F(Bombillas, LecturaYLaLuzQueColocaEnElMundo) {
    ComporBombilla sin;
    // The target is the one required key: without it Init returns 1, the lamp stays inactive and
    // SetBicho refuses it too.
    EXPECT_EQ(sin.Init(Nodo("[ .RADIO_LUZ 30 ]")), 1);
    EXPECT_FALSE(sin.IsActivo());
    EXPECT_EQ(sin.SetBicho(&dueno), 1);
    ComporBombilla corto;
    EXPECT_EQ(corto.Init(Nodo("[ .POS_TARGET_LUZ ( 1 2 ) ]")), 1);
    EXPECT_TRUE(mundo.luces.empty());

    // Set before Crea, because the light takes the owner's scene and position when the lamp is
    // attached.
    dueno.escenario = 0;
    dueno.pos[0] = 5;
    Crea("[ .POS_TARGET_LUZ ( 10 20 0 ) .RADIO_LUZ 30 .DESTROZO_ASOCIADO NO_ESTA .ROMPIBLE 1 ]");
    EXPECT_EQ(c.radioLuz, 30.0f);
    EXPECT_EQ(c.giratoria, 0);
    EXPECT_EQ(c.rompible, 1);
    EXPECT_STREQ(c.destrozo, "NO_ESTA");
    EXPECT_EQ(c.objetoEscena, -1);
    ASSERT_EQ(mundo.luces.size(), 1u);
    EXPECT_EQ(mundo.FindLuz("FAROL"), c.luz);
    EXPECT_TRUE(c.luz->IsEncendida());
    EXPECT_EQ(c.luz->radio, 30.0f);
    EXPECT_EQ(c.luz->escenario, 0);
    EXPECT_EQ(c.luz->posicion[0], 5.0f);
    EXPECT_EQ(c.luz->objetivo[1], 20.0f);
    EXPECT_TRUE(dueno.flagsA & ComporBombilla::kFlagLuzEncendida);

    ComporBombilla porDefecto;
    // This lamp is read but not attached, so it adds no light and the empty check after c.Libera()
    // still holds.
    ASSERT_EQ(porDefecto.Init(Nodo("[ .POS_TARGET_LUZ ( 0 0 0 ) ]")), 0);
    EXPECT_EQ(porDefecto.radioLuz, 64.0f);
    EXPECT_EQ(porDefecto.encendida, 1);
    EXPECT_EQ(porDefecto.parpadeante, 0);
    EXPECT_EQ(porDefecto.rompible, 0);

    c.Libera();
    EXPECT_TRUE(mundo.luces.empty());
    EXPECT_EQ(c.luz, nullptr);
    // A light the world already let go of is not freed twice.
    Crea("[ .POS_TARGET_LUZ ( 0 0 0 ) ]");
    mundo.BorraLuces();
    c.Libera();
}

TEST_F(Bombillas, ParpadeaConLaTablaYSoloEncendida) {
    Crea("[ .POS_TARGET_LUZ ( 0 0 0 ) .PARPADEANTE 1 ]");
    // Eight intervals and then the first again, which shows the table wrapping round. They add up
    // to 129, so the ninth toggle falls on the last update.
    EXPECT_EQ(Intervalos(129), (std::vector<int32_t>{20, 2, 30, 3, 3, 20, 30, 1, 20}));

    // Off by a switch: no blinking, and the light stays off.
    uint8_t r = 0;
    // An odd number of toggles has left the light dark, yet the lamp still counts as switched on,
    // so turning it off writes 1.
    c.Mensaje(MSG_APAGAR, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(c.luz->IsEncendida());
    const int32_t cuenta = c.cuentaParpadeo;
    EXPECT_TRUE(Intervalos(100).empty());
    EXPECT_EQ(c.cuentaParpadeo, cuenta);
}

TEST_F(Bombillas, EncenderApagarYRomper) {
    Crea("[ .POS_TARGET_LUZ ( 0 0 0 ) .ROMPIBLE 1 ]");
    // On already: 227 leaves the result alone.
    uint8_t r = 7;
    c.Mensaje(MSG_ENCENDER, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(r, 7);
    c.Mensaje(MSG_APAGAR, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c.encendida, 0);
    EXPECT_FALSE(c.luz->IsEncendida());
    EXPECT_FALSE(dueno.flagsA & ComporBombilla::kFlagLuzEncendida);
    // The mission's alarm sends them with no result byte.
    c.Mensaje(MSG_ENCENDER, 0);
    EXPECT_TRUE(c.luz->IsEncendida());
    EXPECT_TRUE(dueno.flagsA & ComporBombilla::kFlagLuzEncendida);

    // A lamp breaks when it is breakable and the message is MSG_IMPACTO or 223. The third case
    // lacks .ROMPIBLE and the fourth sends another message, so both stay lit.
    struct Caso {
        int32_t golpe;
        bool rompible;
        bool rompe;
    } casos[] = {{MSG_IMPACTO, true, true}, {223, true, true}, {MSG_IMPACTO, false, false}, {38, true, false}};
    for (const Caso& k : casos) {
        ComporBombilla b;
        Bicho otro("FAROL2");
        ASSERT_EQ(b.Init(Nodo(k.rompible ? "[ .POS_TARGET_LUZ ( 0 0 0 ) .ROMPIBLE 1 .PARPADEANTE 1 ]"
                                         : "[ .POS_TARGET_LUZ ( 0 0 0 ) .PARPADEANTE 1 ]")),
                  0);
        ASSERT_EQ(b.SetBicho(&otro), 0);
        b.Mensaje(k.golpe, 0);
        EXPECT_EQ(b.rota, k.rompe ? 1 : 0) << k.golpe;
        EXPECT_EQ(b.luz->IsEncendida(), !k.rompe) << k.golpe;
        if (k.rompe) {
            // Broken for good: deaf to switches and still.
            uint8_t x = 0;
            b.Mensaje(MSG_ENCENDER, reinterpret_cast<intptr_t>(&x));
            b.Mensaje(MSG_APAGAR, reinterpret_cast<intptr_t>(&x));
            EXPECT_EQ(x, 0);
            for (int i = 0; i < 50; i++) b.Update();
            EXPECT_FALSE(b.luz->IsEncendida());
            // Still the first table entry: in 50 updates an unbroken lamp would have toggled at 20
            // and 22.
            EXPECT_EQ(b.cuentaParpadeo, 20);
        }
        // otro is declared after b and so destroyed before it; the light is released here while
        // the owner still exists.
        b.Libera();
    }
}

TEST_F(Bombillas, GiraAlrededorDelObjetivo) {
    dueno.pos[0] = 0;
    dueno.pos[1] = 0;
    dueno.pos[2] = 0;
    // The radius of the turn is the distance from owner to target, height included: sqrt(30*30 + 0
    // + 40*40) = 50.
    Crea("[ .POS_TARGET_LUZ ( 30 0 40 ) .VEL_GIRO 90 ]");
    EXPECT_EQ(c.giratoria, 1);
    EXPECT_FLOAT_EQ(c.radioGiro, 50.0f);
    // A full turn is 2^32, so 90 degrees a tick adds 0x40000000 and the fourth step wraps to 0.
    // The aim is the target plus 50 times cosine and sine: (30 + 0, 0 + 50) at a quarter turn, (30
    // - 50, 0) at half a turn.
    struct Paso {
        uint32_t angulo;
        float x, y;
    } pasos[] = {{0x40000000u, 30, 50}, {0x80000000u, -20, 0}, {0xC0000000u, 30, -50}, {0, 80, 0}};
    for (const Paso& p : pasos) {
        c.Update();
        EXPECT_EQ(c.anguloGiro, p.angulo);
        EXPECT_NEAR(c.luz->objetivo[0], p.x, 1e-3);
        EXPECT_NEAR(c.luz->objetivo[1], p.y, 1e-3);
        EXPECT_EQ(c.luz->objetivo[2], 40.0f);
    }
    // Backwards, a third of a degree short of a whole step.
    ComporBombilla atras;
    Bicho otro("FAROL2");
    ASSERT_EQ(atras.Init(Nodo("[ .POS_TARGET_LUZ ( 0 0 0 ) .VEL_GIRO -1 ]")), 0);
    ASSERT_EQ(atras.SetBicho(&otro), 0);
    atras.Update();
    // One degree is 2^32 / 360, about 11930464.7, taken here as 11930465. Going back from 0 wraps
    // the unsigned angle to just below a full turn.
    EXPECT_EQ(atras.anguloGiro, uint32_t(-11930465));
    atras.Libera();
}

TEST_F(Bombillas, GrabaCargaYGrabaIgual) {
    Crea("[ .POS_TARGET_LUZ ( 30 0 40 ) .VEL_GIRO 7 .PARPADEANTE 1 .CON_FOCOGRAFICO 0 .DESTROZO_ASOCIADO ROTO "
         ".ROMPIBLE 1 .RADIO_LUZ 25 ]");
    // Stops in the middle of a blink: toggles at 20 and 22, then one tick of the next interval of
    // 30, hence the count 29 below. The index 3 already points at the entry to load next.
    for (int i = 0; i < 23; i++) c.Update();
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);

    ComporBombilla copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.GetBicho(), &dueno);
    EXPECT_EQ(copia.luz, c.luz);
    EXPECT_EQ(copia.anguloGiro, c.anguloGiro);
    EXPECT_EQ(copia.indiceParpadeo, 3);
    EXPECT_EQ(copia.cuentaParpadeo, 29);
    EXPECT_STREQ(copia.destrozo, "ROTO");
    EXPECT_EQ(copia.radioLuz, 25.0f);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // Loading found the light already in the world, so both lamps hold the same one. copia drops
    // its pointer and c alone releases it.
    copia.luz = nullptr;
    copia.ClearBicho();

    // Damaged: short, or a blink index outside the table (the index word follows the active byte,
    // the owner's name, six flag bytes, padding, the scene object and the speed).
    for (size_t largo = 1; largo < bytes.size(); largo += 7) {
        ComporBombilla x;
        auto rr = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << largo;
        EXPECT_FALSE(x.IsActivo());
    }
    // Counted back from the end: 4 + 5 + 1 = 10 bytes for the name FAROL, then kTamRegistro - 16
    // bytes from the index word on.
    const size_t indice = bytes.size() - (ComporBombilla::kTamRegistro - 16) - (4 + std::strlen("FAROL") + 1);
    // The table has eight entries, so -1 and 8 sit just outside the valid 0 to 7.
    for (int32_t malo : {-1, 8, 1000}) {
        auto v = bytes;
        std::memcpy(v.data() + indice, &malo, 4);
        ComporBombilla x;
        auto rr = Lector(v);
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << malo;
        EXPECT_FALSE(x.IsActivo());
    }
    EXPECT_EQ(mundo.luces.size(), 1u);
}

// The quay's lamp is lit at the start; its switch turns it off and on again, and a hit breaks it.
TEST_F(MundoPuerto, ElFarolDelMuelleYSuInterruptor) {
    mundo.AplicaColas();
    Bicho* farol = mundo.FindBicho("FAROL_MUELLE");
    Bicho* sw = mundo.FindBicho("SW_FAROL");
    ASSERT_TRUE(farol && sw);
    auto* b = dynamic_cast<ComporBombilla*>(farol->GetComportamiento());
    auto* c = dynamic_cast<ComporInterruptor*>(sw->GetComportamiento());
    ASSERT_TRUE(b && c);
    LuzDinamica* luz = mundo.FindLuz("FAROL_MUELLE");
    ASSERT_NE(luz, nullptr);
    EXPECT_EQ(b->luz, luz);
    EXPECT_TRUE(luz->IsEncendida());
    EXPECT_EQ(luz->escenario, farol->escenario);
    EXPECT_EQ(c->activables, std::vector<Bicho*>{farol});
    EXPECT_EQ(c->info.encendido, 1);
    // Each press gets one Update of the switch before the results are read; the hit on the lamp
    // further down shows at once, with no update.
    sw->NotifyEvento(MSG_USADO, 0);
    c->Update();
    EXPECT_EQ(c->info.encendido, 0);
    EXPECT_FALSE(luz->IsEncendida());
    sw->NotifyEvento(MSG_USADO, 0);
    c->Update();
    EXPECT_TRUE(luz->IsEncendida());
    farol->NotifyEvento(MSG_IMPACTO, 0);
    EXPECT_FALSE(luz->IsEncendida());
    // Broken: the switch's targets all refuse, so it does not toggle.
    sw->NotifyEvento(MSG_USADO, 0);
    c->Update();
    EXPECT_EQ(c->info.encendido, 1);
    EXPECT_FALSE(luz->IsEncendida());
}
