// Explosive scenery and its kin: barrels, explodable scenery, the detonator cut with pliers and the
// grenadier's endless grenades; what sets each off, what each fires, and their saved blocks.
#include "Juego/Comportamientos/ComporBarril.h"
#include "Juego/Comportamientos/ComporDetonadorAlicates.h"
#include "Juego/Comportamientos/ComporExplotable.h"
#include "Juego/Comportamientos/ComporGranadaGranadero.h"

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Keeps the mission events it hears.
class OyenteExplosivos : public Bicho {
public:
    explicit OyenteExplosivos(const char* n) : Bicho(n) {}
    // Records events only while it has no behaviour: oyente has none and so keeps what the mission
    // sends, while item, which carries the behaviour under test, passes its events on to Bicho.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        if (compor) return Bicho::NotifyEvento(evento, parametro);
        recibidos.push_back(evento);
    }
    std::vector<int32_t> recibidos;
};

// Each test attaches a behaviour of its own to item. oyente is registered with the mission for the
// event ROTO, so a fired event shows up in its list; jeep has a motor and serves as the vehicle
// that touches.
class ExplosivosEscenario : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("ROTO"), &oyente), 0);
        RegistraBichos(mundo, {&item, &oyente, &portador, &jeep});
        jeep.motor = &motor;
    }
    // A test's behaviour is a local that is already destroyed here, so item's pointers to it are
    // cleared before the Bichos are taken out of the world. The explosions and the mission link go
    // while g_Mundo is still this world.
    void TearDown() override {
        jeep.motor = nullptr;
        item.compor = nullptr;
        item.datosTipo = nullptr;
        VaciaBichos(mundo);
        mundo.BorraExplosiones();
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // New explosions wait in explosionesNuevas, so both lists are added and a test can count right
    // after a message, without a world step.
    int32_t Explosiones() const {
        return mundo.explosiones.GetNumElementos() + mundo.explosionesNuevas.GetNumElementos();
    }
    int32_t Eventos() const {
        int32_t n = 0;
        for (int32_t e : oyente.recibidos) n += e == MSG_EVENTO_MISION;
        return n;
    }
    // An impact of that order kind and argument (for kind 8, the explosion kind).
    static void Impacta(Compor& c, int32_t tipo, int32_t argumento = 0) {
        PlantillaOrden plantilla;
        plantilla.datos.tipo = tipo;
        plantilla.datos.argumento = argumento;
        MensajeImpacto m;
        m.plantilla = &plantilla;
        c.Mensaje(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
    }
    // An explosion kind of that intensity class.
    static int32_t KindDeClase(int32_t clase) {
        for (int32_t k = 0; k < kNumTiposExplosion; k++)
            if (GetTipoExplosion(k).clase == clase && GetTipoExplosion(k).duracion > 0) return k;
        ADD_FAILURE() << "no explosion kind of class " << clase;
        return 0;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    Motor motor;
    OyenteExplosivos item{"OBJETO_1"}, oyente{"OYENTE"};
    Bicho portador{"PORTADOR"}, jeep{"JEEP"};
};

} // namespace

TEST_F(ExplosivosEscenario, ElBarrilSaltaConExplosionesYVehiculosSiNoLoLlevan) {
    struct Caso {
        const char* nombre;
        int32_t impacto;   // 0: a touch instead
        uint32_t colision; // the toucher's collision kind
        bool conMotor;     // the toucher has a motor
        bool llevado;      // carried when it happens
        bool salta;
    };
    // An impact of kind 4, 8 or 13 sets the barrel off, and kind 4 does so even while it is
    // carried. A touch needs more: a vehicle's collision kind, a motor and a barrel that nobody
    // carries. So the same jeep sets off a standing barrel but not a carried one.
    const Caso casos[] = {
        {"grenade blast", 4, 0, false, false, true},
        {"explosion", 8, 0, false, false, true},
        {"kind 13", 13, 0, false, false, true},
        {"a shot", 2, 0, false, false, false},
        {"a blast while carried", 4, 0, false, true, true},
        {"a jeep", 0, ComporBarril::kColisionVehiculo, true, false, true},
        {"a tank", 0, ComporBarril::kColisionVehiculoPesado, true, false, true},
        {"a walking soldier", 0, 6, true, false, false},
        {"a vehicle without motor", 0, ComporBarril::kColisionVehiculo, false, false, false},
        {"a jeep into a carried barrel", 0, ComporBarril::kColisionVehiculo, true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        mundo.BorraExplosiones();
        // A barrel that blew up in the case before left this at 0.
        item.visibleDeseado = 1;
        ComporBarril b;
        ASSERT_EQ(b.Init(nullptr), 0);
        ASSERT_EQ(b.SetBicho(&item), 0);
        EXPECT_EQ(item.tipo, ComporBarril::kTipoBarril);
        EXPECT_EQ(item.datosTipo, nullptr);
        EXPECT_TRUE(item.flagsC & ComporBarril::kBitCarga);
        if (c.llevado) {
            b.Mensaje(MSG_CARGA_COGIDA, reinterpret_cast<intptr_t>(&portador));
            EXPECT_EQ(b.portador, &portador);
            EXPECT_EQ(item.remolcador, &portador);
        }
        jeep.tipoColision = c.colision;
        jeep.motor = c.conMotor ? &motor : nullptr;
        if (c.impacto)
            Impacta(b, c.impacto);
        else
            b.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&jeep));
        EXPECT_EQ(Explosiones(), c.salta ? 1 : 0);
        EXPECT_EQ(item.visibleDeseado, c.salta ? 0 : 1);
        // Once: a second blast finds nothing left.
        Impacta(b, 4);
        // One explosion in every case: where the case already set the barrel off, the second blast
        // adds none; where it did not, as with the shot, this blast is the first.
        EXPECT_EQ(Explosiones(), 1);
        b.Mensaje(MSG_CARGA_DEJADA, 0);
        // b ends with this iteration while item stays for the next, so neither the pointer nor the
        // carrier link may remain.
        item.compor = nullptr;
    }
}

TEST_F(ExplosivosEscenario, ElBarrilSeCogeYSeDejaUnaVez) {
    ComporBarril b;
    ASSERT_EQ(b.Init(nullptr), 0);
    ASSERT_EQ(b.SetBicho(&item), 0);
    b.Mensaje(MSG_CARGA_COGIDA, reinterpret_cast<intptr_t>(&portador));
    // A second carrier is refused while the first holds it.
    b.Mensaje(MSG_CARGA_COGIDA, reinterpret_cast<intptr_t>(&oyente));
    EXPECT_EQ(b.portador, &portador);
    EXPECT_EQ(item.remolcador, &portador);

    // The carrier is saved; a carrier that is gone loads as none.
    const auto bytes = GrabaBloque(b);
    ComporBarril c;
    auto r = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, r.get()), 0);
    EXPECT_EQ(c.portador, &portador);
    EXPECT_EQ(GrabaBloque(c), bytes);
    c.ClearBicho();
    // Without its last byte the block is incomplete: the load returns 1 and leaves the behaviour
    // inactive.
    auto cortado = bytes;
    cortado.pop_back();
    ComporBarril d;
    auto rc = Lector(cortado);
    EXPECT_EQ(d.Serializa(0, rc.get()), 1);
    EXPECT_FALSE(d.IsActivo());

    b.Mensaje(MSG_CARGA_DEJADA, 0);
    EXPECT_EQ(b.portador, nullptr);
    EXPECT_EQ(item.remolcador, nullptr);
    // Standing again, a jeep sets it off.
    b.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&jeep));
    // The jeep has its motor from SetUp but not yet a vehicle's collision kind, so this first
    // touch does nothing.
    EXPECT_EQ(Explosiones(), 0);
    jeep.tipoColision = ComporBarril::kColisionVehiculo;
    b.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&jeep));
    EXPECT_EQ(Explosiones(), 1);
}

TEST_F(ExplosivosEscenario, LoExplotableSeRompeConSuClaseDeExplosionUnaVez) {
    struct Caso {
        const char* umbral;
        int32_t clase; // of the explosion
        bool rompe;
    };
    // A class at or above the threshold breaks it: MENOR needs 0, MEDIANA 1 and MAYOR 2, so class
    // 1 breaks a MEDIANA one but not a MAYOR one. CUALQUIERA, which is none of the three names,
    // already breaks at class 0.
    const Caso casos[] = {
        {"EXPLOSION_MEDIANA", 0, false}, {"EXPLOSION_MEDIANA", 1, true}, {"EXPLOSION_MEDIANA", 2, true},
        {"EXPLOSION_MAYOR", 1, false},   {"EXPLOSION_MAYOR", 2, true},   {"EXPLOSION_MENOR", 0, true},
        {"CUALQUIERA", 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.umbral) + " " + std::to_string(c.clase));
        oyente.recibidos.clear();
        ComporExplotable e;
        const std::string texto = std::string("[ .INTENSIDAD_DETECCION ") + c.umbral +
                                  " .EVENTO ROTO .DESTROZOOGRAFICO BRCH .SCRIPTEVENTOS BRCHX .ANIEXPLOSION"
                                  " Caja.ani .CACHE 1 ]";
        ASSERT_EQ(e.Init(Nodo(texto.c_str())), 0);
        ASSERT_EQ(e.SetBicho(&item), 0);
        EXPECT_EQ(item.tipo, ComporExplotable::kTipoExplotable);
        EXPECT_EQ(e.script, IdCuatroLetras("BRCH"));
        // Other impacts never break it.
        Impacta(e, 4, KindDeClase(2));
        EXPECT_EQ(e.explotado, 0);
        Impacta(e, 8, KindDeClase(c.clase));
        EXPECT_EQ(e.explotado, c.rompe ? 1 : 0);
        EXPECT_EQ(Eventos(), c.rompe ? 1 : 0);
        // A major blast breaks what is left, and nothing breaks twice.
        Impacta(e, 8, KindDeClase(2));
        Impacta(e, 8, KindDeClase(2));
        EXPECT_EQ(e.explotado, 1);
        EXPECT_EQ(Eventos(), 1);
        // The destruction plays out and stops.
        if (c.rompe) {
            EXPECT_GT(e.ticksAnimacion, 0);
            // The bound of 1000 ends the loop if the count never reaches 0, and the check below
            // then fails.
            for (int i = 0; i < 1000 && e.ticksAnimacion > 0; i++) e.Update();
            EXPECT_EQ(e.ticksAnimacion, 0);
        }
    }
}

TEST_F(ExplosivosEscenario, LoExplotableGuardaSuBloque) {
    ComporExplotable e;
    ASSERT_EQ(e.Init(Nodo("[ .INTENSIDAD_DETECCION EXPLOSION_MAYOR .EVENTO ROTO .ANIEXPLOSION Caja.ani ]")), 0);
    ASSERT_EQ(e.SetBicho(&item), 0);
    Impacta(e, 8, KindDeClase(2));
    auto bytes = GrabaBloque(e);
    // Active byte and owner "OBJETO_1", event, two bytes, 100-byte name, four words.
    EXPECT_EQ(bytes.size(), size_t(1 + 13 + 4 + 2 + 100 + 16));
    ComporExplotable c;
    auto r = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, r.get()), 0);
    EXPECT_EQ(c.explotado, 1);
    EXPECT_EQ(c.umbral, ComporExplotable::EXPLOSION_MAYOR);
    EXPECT_STREQ(c.animacion, "Caja.ani");
    EXPECT_EQ(GrabaBloque(c), bytes);
    // A threshold outside the three classes, or negative ticks, fail the load.
    const size_t umbralEn = 1 + 13 + 4 + 2 + 100;
    for (size_t en : {umbralEn, umbralEn + 12}) {
        auto m = bytes;
        const int32_t malo = en == umbralEn ? 3 : -1;
        std::memcpy(&m[en], &malo, 4);
        ComporExplotable d;
        auto rm = Lector(m);
        EXPECT_EQ(d.Serializa(0, rm.get()), 1) << en;
        EXPECT_FALSE(d.IsActivo());
    }
}

TEST_F(ExplosivosEscenario, ElDetonadorSeCortaUnaVez) {
    ComporDetonadorAlicates d;
    ASSERT_EQ(d.Init(Nodo("[ .EVENTO_AL_DESACTIVARSE ROTO ]")), 0);
    EXPECT_EQ(d.armado, 1);
    EXPECT_EQ(d.evento, IdCuatroLetras("ROTO"));
    // The position is set before SetBicho, because that is when the light takes it as its own
    // place.
    item.pos[0] = 40;
    ASSERT_EQ(d.SetBicho(&item), 0);
    EXPECT_TRUE(item.flagsControl & ComporDetonadorAlicates::kBitDetonador);
    // Without POS_LUZ the light stands at the entity.
    EXPECT_FLOAT_EQ(d.posLuz.x, 40.0f);
    // Other messages do nothing.
    d.Mensaje(MSG_IMPACTO, 0);
    EXPECT_EQ(d.armado, 1);
    // The cut disarms it, clears the control bit, takes the light away and sends the event. The
    // second MSG_USADO below finds it disarmed and sends no second event.
    d.Mensaje(MSG_USADO, 0);
    EXPECT_EQ(d.armado, 0);
    EXPECT_FALSE(item.flagsControl & ComporDetonadorAlicates::kBitDetonador);
    EXPECT_EQ(d.GetLuz(), nullptr);
    EXPECT_EQ(Eventos(), 1);
    d.Mensaje(MSG_USADO, 0);
    EXPECT_EQ(Eventos(), 1);

    auto bytes = GrabaBloque(d);
    ComporDetonadorAlicates c;
    auto r = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, r.get()), 0);
    EXPECT_EQ(c.armado, 0);
    EXPECT_EQ(c.evento, IdCuatroLetras("ROTO"));
    EXPECT_EQ(GrabaBloque(c), bytes);
    // The light's presence word is 0 or 1; anything else fails.
    auto m = bytes;
    const int32_t dos = 2;
    std::memcpy(&m[m.size() - 4], &dos, 4);
    ComporDetonadorAlicates e;
    auto rm = Lector(m);
    EXPECT_EQ(e.Serializa(0, rm.get()), 1);
    EXPECT_FALSE(e.IsActivo());
}

TEST_F(ExplosivosEscenario, LasGranadasDelGranaderoNoSeAcaban) {
    ComporGranadaGranadero g;
    ASSERT_EQ(g.Init(nullptr), 0);
    // The count is there right after Init, with no node and before SetBicho.
    EXPECT_EQ(g.GetGranadas(), ComporGranadaGranadero::kGranadasIlimitadas);
    ASSERT_EQ(g.SetBicho(&item), 0);
    EXPECT_EQ(item.tipo, ComporGranadaGranadero::kTipoGranadaGranadero);
    EXPECT_EQ(item.datosTipo, &g.datos);
    EXPECT_TRUE(item.flagsC & ComporGranadaGranadero::kBitArma);

    auto bytes = GrabaBloque(g);
    // Active byte and owner "OBJETO_1", then the 9-byte block.
    EXPECT_EQ(bytes.size(), size_t(1 + 13 + 9));
    g.QuitaBicho();
    EXPECT_EQ(item.datosTipo, nullptr);
    // QuitaBicho has cleared datosTipo and tipo is zeroed by hand, so the values checked after the
    // load can only come from the load.
    item.tipo = 0;
    ComporGranadaGranadero c;
    auto r = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, r.get()), 0);
    EXPECT_EQ(item.tipo, ComporGranadaGranadero::kTipoGranadaGranadero);
    EXPECT_EQ(item.datosTipo, &c.datos);
    EXPECT_EQ(c.GetGranadas(), ComporGranadaGranadero::kGranadasIlimitadas);
    EXPECT_EQ(GrabaBloque(c), bytes);
    c.QuitaBicho();
    // A negative count fails the load.
    auto m = bytes;
    const int32_t negativo = -5;
    // The count sits 4 bytes into the 9-byte block, after the active byte and the owner: offset 1
    // + 13 + 4 = 18.
    std::memcpy(&m[1 + 13 + 4], &negativo, 4);
    ComporGranadaGranadero d;
    auto rm = Lector(m);
    EXPECT_EQ(d.Serializa(0, rm.get()), 1);
    EXPECT_FALSE(d.IsActivo());
    item.datosTipo = nullptr;
    // Released, the supply is gone.
    g.Libera();
    EXPECT_EQ(g.GetGranadas(), 0);
}
