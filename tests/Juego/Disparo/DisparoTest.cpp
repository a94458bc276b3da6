// Firing objects: classes by kind, sounds and noises, hit messages and the aim test, delayed
// strikes, the burst's arc, and the saved blocks.
#include "Juego/Disparo/Disparo.h"

#include "ApoyoDisparo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

namespace {

// The first seven codes are sounds, compared with sonidos.disparo or counted with CuentaSonidos.
// The last three, kDISP, kFOGU and kPING, are noises, counted with CuentaRuidos. The two are
// recorded apart, so a shot can make noises and play no sound.
constexpr int32_t kPIST = CodigoDisparo("PIST"), kPIS2 = CodigoDisparo("PIS2"), kDRFL = CodigoDisparo("DRFL"),
                  kRS2E = CodigoDisparo("RS2E"), kDMEL = CodigoDisparo("DMEL"), kROSA = CodigoDisparo("ROSA"),
                  kDTNK = CodigoDisparo("DTNK"), kDISP = CodigoDisparo("DISP"), kFOGU = CodigoDisparo("FOGU"),
                  kPING = CodigoDisparo("PING");

class DisparoTest : public ::testing::Test {
protected:
    // Declared before mundo, so it is built first and destroyed last: it still exists while mundo
    // is torn down. GoogleTest makes a new fixture per test, so records do not leak between tests,
    // but loops inside one test must call Vacia.
    ServiciosRegistrados registro;
    MundoDisparo mundo;
};

// Saves with mode 1 (0 loads) and returns the bytes for comparing or corrupting. The check is an
// EXPECT because ASSERT macros return void and cannot be used in a function that returns a value.
std::vector<uint8_t> GrabaDisparo(Disparo& d) {
    StreamGrabacionEscritura w(256, 256);
    EXPECT_EQ(d.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST_F(DisparoTest, ClasePorTipoYSonidoPorBando) {
    // Expected class and firing sound for one kind. There is no column for the neutral side, whose
    // expected sound is 0 for the whole table.
    struct Caso {
        int32_t tipo;
        const std::type_info* clase;
        int32_t aliado, aleman;
    };
    const Caso casos[] = {
        {1, &typeid(DisparoRafaga), kDMEL, kDMEL},
        {2, &typeid(DisparoPistola), kPIST, kPIS2},
        {15, &typeid(DisparoPistola), kPIST, kPIS2},
        {7, &typeid(DisparoFusil), kDRFL, kDRFL},
        {16, &typeid(DisparoFusil), kDRFL, kDRFL},
        {5, &typeid(DisparoRifleFranco), kDRFL, kRS2E},
        {18, &typeid(DisparoRifleFranco), kDRFL, kRS2E},
        {11, &typeid(DisparoArpon), 0, kROSA},
        {10, &typeid(DisparoBazooka), 0, 0},
        {20, &typeid(DisparoBazooka), 0, 0},
        {13, &typeid(DisparoGranadero), 0, 0},
        {21, &typeid(DisparoGranadero), 0, 0},
    };
    Bicho* aliado = mundo.Personaje("ALIADO1", BANDO_ALIADO, 0, 0);
    Bicho* aleman = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    Bicho* neutral = mundo.Personaje("NEUTRAL1", BANDO_NEUTRAL, 0, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        for (Bicho* b : {aliado, aleman, neutral}) {
            // A new object per shooter, so a sound code set by an earlier Init cannot satisfy the
            // next check.
            std::unique_ptr<Disparo> d(CreaDisparoTipo(c.tipo));
            ASSERT_NE(d, nullptr);
            // typeid on the dereferenced pointer compares the exact dynamic class; a dynamic_cast
            // would also accept a class derived from the expected one.
            EXPECT_EQ(typeid(*d), *c.clase);
            ASSERT_EQ(d->Init(b), 0);
            int32_t esperado = b == aliado ? c.aliado : b == aleman ? c.aleman : 0;
            // sonidos is read through two separate types, here and just below. An object that is
            // neither skips both checks, so for it the sound columns of the table are not
            // compared.
            if (auto* dd = dynamic_cast<DisparoDirecto*>(d.get())) {
                EXPECT_EQ(dd->sonidos.disparo, esperado);
            }
            if (auto* r = dynamic_cast<DisparoRafaga*>(d.get())) {
                EXPECT_EQ(r->sonidos.disparo, esperado);
            }
        }
    }
    // Kinds with no class give null instead of a default object, so a caller must test the result
    // before using it.
    for (int32_t tipo : {0, 17, 22, -1}) EXPECT_EQ(CreaDisparoTipo(tipo), nullptr) << tipo;
}

TEST_F(DisparoTest, PistolaNeutralHaceRuidosPeroNoSuena) {
    Bicho* tirador = mundo.Personaje("CHUSMA1", BANDO_NEUTRAL, 0, 0);
    Bicho* blanco = mundo.Personaje("BLANCO1", BANDO_ALIADO, 50, 0);
    DisparoPistola d;
    d.Init(tirador);
    // A null check position leaves the target as the character himself, which gives the hit
    // message. A position outside his volume would turn this into a shot at a point, with no
    // message.
    d.DispararABicho(blanco, nullptr);
    EXPECT_TRUE(registro.sonidos.empty());
    EXPECT_EQ(registro.CuentaRuidos(kDISP), 1);
    EXPECT_EQ(registro.CuentaRuidos(kPING), 1);
    ASSERT_EQ(registro.impactos.size(), 1u);
    EXPECT_EQ(registro.impactos[0].plantilla, 1);
    EXPECT_EQ(registro.impactos[0].tirador, tirador);
}

TEST_F(DisparoTest, RuidosPorTipoDeDestino) {
    Bicho* tirador = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    struct Caso {
        // The function fires one way; the numbers are the noises expected of each code, and balas
        // is the count of projectiles created.
        const char* nombre;
        void (*dispara)(Disparo&);
        int32_t disp, fogu, ping;
        size_t balas;
    };
    // The lambdas capture nothing, which is what lets them convert to plain function pointers. The
    // rows differ in more than noise: a plain position gives two kFOGU, while the impact and world
    // variants give one kDISP and one kPING, and of these two just the impact one creates a
    // projectile.
    const Caso casos[] = {
        {"straight ahead", [](Disparo& d) { d.DispararAlFrente(); }, 0, 1, 0, 0},
        {"position",
         [](Disparo& d) {
             d.DispararAPos(PosMundo{10, 0, 0, nullptr});
         },
         0, 2, 0, 0},
        {"position with impact",
         [](Disparo& d) {
             d.DispararAPosImpacto(PosMundo{10, 0, 0, nullptr});
         },
         1, 0, 1, 1},
        {"world position",
         [](Disparo& d) {
             d.DispararAPosMundo(PosMundo{10, 0, 0, nullptr});
         },
         1, 0, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The record is shared by the loop, so without this the counts would add up from case to
        // case.
        registro.Vacia();
        DisparoFusil d;
        d.Init(tirador);
        c.dispara(d);
        EXPECT_EQ(registro.CuentaSonidos(kDRFL), 1);
        EXPECT_EQ(registro.CuentaRuidos(kDISP), c.disp);
        EXPECT_EQ(registro.CuentaRuidos(kFOGU), c.fogu);
        EXPECT_EQ(registro.CuentaRuidos(kPING), c.ping);
        // An ASSERT, since the lines below index balas[0] and would read past the end of an empty
        // list.
        ASSERT_EQ(registro.balas.size(), c.balas);
        if (c.balas) {
            EXPECT_EQ(registro.balas[0]->codigo, 5);
            EXPECT_EQ(registro.balas[0]->flag, 0);
        }
    }
}

TEST_F(DisparoTest, ProyectilDePistolaAlemanaLlevaFlagYValor) {
    Bicho* aleman = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    Bicho* aliado = mundo.Personaje("ALIADO1", BANDO_ALIADO, 0, 0);
    // The same pistol shot from both sides: the aleman mark follows the shooter's side, while
    // codigo 1 and valor 51 stay the same.
    for (Bicho* b : {aleman, aliado}) {
        registro.Vacia();
        DisparoPistola d;
        d.Init(b);
        d.DispararAPosImpacto(PosMundo{5, 5, 0, nullptr});
        ASSERT_EQ(registro.balas.size(), 1u);
        EXPECT_EQ(registro.balas[0]->codigo, 1);
        EXPECT_EQ(registro.balas[0]->aleman, b == aleman ? 1 : 0);
        EXPECT_EQ(registro.balas[0]->valor, 51);
        // At the point as given, drawn.
        EXPECT_EQ(registro.balas[0]->enSuelo, 0);
        EXPECT_EQ(registro.balas[0]->dibujada, 1);
    }
    // The harpoon is fired in three ways, and the impact position alone creates a projectile. Init
    // gives an ALEMAN harpoon the kROSA sound, as the class table expects, yet none of these shots
    // plays it or makes a noise.
    registro.Vacia();
    DisparoArpon arpon;
    arpon.Init(aleman);
    arpon.DispararAPosImpacto(PosMundo{5, 5, 0, nullptr});
    arpon.DispararAPos(PosMundo{5, 5, 0, nullptr});
    arpon.DispararAlFrente();
    EXPECT_TRUE(registro.sonidos.empty());
    EXPECT_TRUE(registro.ruidos.empty());
    ASSERT_EQ(registro.balas.size(), 1u);
    EXPECT_EQ(registro.balas[0]->codigo, 0);
    EXPECT_EQ(registro.balas[0]->valor, 0);
}

TEST_F(DisparoTest, PosicionDeComprobacionFueraDelVolumenDisparaAEsaPosicion) {
    Bicho* tirador = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    Bicho* blanco = mundo.Personaje("BLANCO1", BANDO_ALIADO, 100, 0, 12.0f);
    struct Caso {
        PosMundo comprobar;
        bool golpe;
    };
    // The cases lie on both sides of the 12 given to the target at x 100. Along x, 111 is 11 away
    // and hits, 113 is 13 away and does not; in height 11.9 hits and 12.5 does not. The last point
    // is about 57 units off to the side.
    const Caso casos[] = {{{100, 0, 0, nullptr}, true},      {{111, 0, 0, nullptr}, true},
                          {{100, 0, 11.9f, nullptr}, true},  {{113, 0, 0, nullptr}, false},
                          {{100, 0, 12.5f, nullptr}, false}, {{60, 40, 0, nullptr}, false}};
    for (const Caso& c : casos) {
        // The sum is just a label that tells the cases apart: 100, 111, 111.9, 113, 112.5 and 60.
        SCOPED_TRACE(c.comprobar.x + c.comprobar.z);
        registro.Vacia();
        DisparoPistola d;
        d.Init(tirador);
        d.DispararABicho(blanco, &c.comprobar);
        EXPECT_EQ(registro.impactos.size(), c.golpe ? 1u : 0u);
        // The aim test rewrites the destination: on a miss the kind changes from character to
        // world point, and pos takes the check position, so the shot still goes somewhere.
        EXPECT_EQ(d.destino.tipo, c.golpe ? DestinoDisparo::DEST_BICHO : DestinoDisparo::DEST_MUNDO);
        EXPECT_EQ(registro.CuentaSonidos(kPIS2), 1) << "the shot sounds either way";
        if (c.golpe) {
            EXPECT_EQ(registro.impactos[0].cantidad, 51) << "an ALEMAN pistol's value";
        } else {
            EXPECT_FLOAT_EQ(d.destino.pos.x, c.comprobar.x);
        }
    }
}

TEST_F(DisparoTest, BazookaYGranadaGolpeanTrasElVuelo) {
    // cuenta is the number of updates that pass before the one that strikes. The values fit one
    // per 30 units for the bazooka and one per 10 for the grenade, rounded down: 95 / 30 gives 3,
    // 25 / 10 gives 2, and 29 or 9 gives 0.
    struct Caso {
        bool bazooka;
        float distancia;
        int32_t cuenta;
    };
    const Caso casos[] = {{true, 29.0f, 0}, {true, 95.0f, 3}, {false, 9.0f, 0}, {false, 25.0f, 2}};
    Bicho* tirador = mundo.Personaje("ALIADO1", BANDO_ALIADO, 0, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.distancia);
        registro.Vacia();
        Bicho* blanco = mundo.Personaje(c.bazooka ? "B1" : "G1", BANDO_ALEMAN, c.distancia, 0);
        std::unique_ptr<Disparo> d(c.bazooka ? static_cast<Disparo*>(new DisparoBazooka) : new DisparoGranadero);
        d->Init(tirador);
        const PosMundo lejos{500, 500, 0, nullptr}; // ignored by these weapons
        d->DispararABicho(blanco, &lejos);
        auto& r = static_cast<DisparoRetardado&>(*d);
        // The delay follows the distance to the character, not to the far position, which is some
        // 700 units away and would give a much larger count.
        EXPECT_EQ(r.cuenta, c.cuenta);
        EXPECT_TRUE(registro.sonidos.empty() && registro.ruidos.empty());
        // Uses up the delay with no strike; the Update after the loop delivers it. At 95 units
        // that is the fourth Update, and with cuenta 0 the loop does not run and the first one
        // strikes.
        for (int32_t i = 0; i < c.cuenta; i++) d->Update();
        EXPECT_TRUE(registro.interacciones.empty());
        d->Update();
        ASSERT_EQ(registro.interacciones.size(), 1u);
        EXPECT_EQ(registro.interacciones[0].numero, 5);
        EXPECT_EQ(registro.interacciones[0].objetivo, blanco);
        EXPECT_EQ(registro.CuentaSonidos(kDTNK), c.bazooka ? 1 : 0);
        // A further Update checks that the finished strike is not repeated, since an owner may go
        // on updating the object.
        d->Update();
        EXPECT_EQ(registro.interacciones.size(), 1u) << "one strike only";
        mundo.mundo.AplicaColas();
    }
}

TEST_F(DisparoTest, BazookaAOtroEscenarioUsaLaInteraccion6) {
    Bicho* tirador = mundo.Personaje("ALIADO1", BANDO_ALIADO, 0, 0);
    Bicho* blanco = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 10, 0);
    // Another scenario than the shooter's is what selects interaction 6 in place of the usual 5.
    // At 10 units the delay is 0, so a single Update is enough to strike.
    blanco->escenario = 1;
    DisparoBazooka d;
    d.Init(tirador);
    d.DispararABichoVentana(blanco, nullptr);
    d.Update();
    ASSERT_EQ(registro.interacciones.size(), 1u);
    EXPECT_EQ(registro.interacciones[0].numero, 6);
    EXPECT_EQ(registro.CuentaSonidos(kDTNK), 1) << "no dummy: the second sound has nowhere to play";
}

TEST_F(DisparoTest, RifleFrancoPoneEfectoSoloConPoligono) {
    Bicho* tirador = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    DisparoRifleFranco d;
    d.Init(tirador);
    d.DispararAPosMundo(PosMundo{10, 0, 0, nullptr});
    EXPECT_TRUE(registro.efectos.empty());
    TablaSectores sectores;
    // The effect needs a real floor polygon, so a small sector table supplies one. It is a local
    // of the test and must outlive the shots that use pol.
    ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 3}}), 0);
    PoligonoSuelo* pol = sectores.GetSector(0)->GetPoligono(0);
    DisparoRifleFranco otro;
    otro.Init(tirador);
    // Two rifles of the same shooter fire in turn, so entries i and i + 1 are the same step of two
    // sequences. d has already fired once without a polygon; for the pairs to match, that shot
    // must not have advanced its sequence.
    for (int i = 0; i < 6; i++) {
        d.DispararAPosMundo(PosMundo{10, 0, 0, pol});
        otro.DispararAPosMundo(PosMundo{10, 0, 0, pol});
    }
    ASSERT_EQ(registro.efectos.size(), 12u);
    for (size_t i = 0; i < 12; i += 2) {
        EXPECT_EQ(registro.efectos[i], registro.efectos[i + 1]) << "the same name gives the same sequence";
        EXPECT_TRUE(registro.efectos[i] == "BalaExpl_1_1" || registro.efectos[i] == "BalaExpl_2_1" ||
                    registro.efectos[i] == "BalaExpl_3_1");
    }
}

TEST_F(DisparoTest, RafagaBarreElArcoYGolpeaAlQueCruza) {
    Bicho* tirador = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    DisparoRafaga d;
    d.Init(tirador);
    // A position 200 units ahead: the arc spans about 60 units there.
    d.DispararAPos(PosMundo{200, 0, 0, nullptr});
    EXPECT_EQ(registro.CuentaSonidos(kDMEL), 1);
    ASSERT_EQ(d.activo, 1);
    // atan2(60, 200) is about 0.291 radians, or 16.7 degrees, scaled to the integer angle units of
    // desfase and paso. The burst starts half an arc to one side and moves a sixth per shot, so
    // seven shots run from -1/2 to +1/2 and the fourth is at the centre.
    const int32_t arco = int32_t(std::atan2(60.0, 200.0) * 683565256.55);
    EXPECT_EQ(d.desfase, -(arco / 2));
    EXPECT_EQ(d.paso, arco / 6);
    float ys[7];
    for (int i = 0; i < 7; i++) {
        float p[3];
        PoligonoSuelo* pol = nullptr;
        // The point is read before Update, which fires the current shot and moves on to the next
        // offset. Reading afterwards would miss the first shot and shift the results by one.
        d.GetPuntoDisparo(p, pol);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 200.0f, 0.01f);
        ys[i] = p[1];
        d.Update();
    }
    // The outer shots keep the radius of 200 at 8.35 degrees, so y is 200 * sin(8.35), about 29
    // and not 30; the tolerance of 2 covers this.
    EXPECT_NEAR(ys[0], -30.0f, 2.0f);
    EXPECT_NEAR(ys[3], 0.0f, 0.5f);
    EXPECT_NEAR(ys[6], 30.0f, 2.0f);
    EXPECT_EQ(d.disparados, 7);
    EXPECT_TRUE(registro.balas.empty()) << "no floor polygons: no projectile";
    // After the seventh shot, one more Update must leave the burst inactive.
    d.Update();
    EXPECT_EQ(d.activo, 0);

    // A character standing on the line of fire takes the middle shots; the outer ones pass by.
    // The check position lies beyond it: the arc is swept at that distance.
    Bicho* blanco = mundo.Personaje("BLANCO1", BANDO_ALIADO, 100, 0, 8.0f);
    const PosMundo detras{200, 0, 0, nullptr};
    d.DispararABicho(blanco, &detras);
    int golpes = 0;
    for (int i = 0; i < 7; i++) {
        float p[3];
        PoligonoSuelo* pol = nullptr;
        d.GetPuntoDisparo(p, pol);
        // A shot stopped by the character returns his own position, so exact comparison works; a
        // free shot would lie 200 units out. Steps are about 2.8 degrees: at 100 units the shots
        // beside the centre pass 4.9 from him, within his 8, and the next ones 9.7, outside. That
        // makes three hits.
        golpes += p[0] == 100.0f && p[1] == 0.0f;
        d.Update();
    }
    EXPECT_EQ(golpes, 3);
    // Behind the shooter nothing is hit.
    blanco->pos[0] = -50.0f;
    d.DispararABicho(blanco, nullptr);
    d.puntoObjetivo[0] = 100.0f; // aim ahead, away from the character
    for (int i = 0; i < 7; i++) {
        float p[3];
        PoligonoSuelo* pol = nullptr;
        d.GetPuntoDisparo(p, pol);
        // A hit would return the character's position, with x -50, so a positive x shows that the
        // shot did not turn back to him.
        EXPECT_GT(p[0], 0.0f);
        d.Update();
    }
}

TEST_F(DisparoTest, BloquesGrabanYCarganLosMismosBytes) {
    Bicho* tirador = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    Bicho* blanco = mundo.Personaje("BLANCO1", BANDO_ALIADO, 200, 0);
    // One kind for each of the seven classes, so each class's own block is covered.
    for (int32_t tipo : {1, 2, 5, 7, 11, 10, 13}) {
        SCOPED_TRACE(tipo);
        std::unique_ptr<Disparo> d(CreaDisparoTipo(tipo));
        d->Init(tirador);
        d->DispararABicho(blanco, nullptr);
        // One Update before saving puts the kinds that last several updates part way through, so
        // that their running state is saved too and not just the values set at firing.
        d->Update();
        const std::vector<uint8_t> bytes = GrabaDisparo(*d);
        std::unique_ptr<Disparo> l(CreaDisparoTipo(tipo));
        auto r = Lector(bytes);
        ASSERT_EQ(l->Serializa(0, r.get()), 0) << r->GetError();
        // The block stores names, so loading finds the live characters in the world and gives back
        // the same pointers. They must exist before the load.
        EXPECT_EQ(l->dueno, tirador);
        EXPECT_EQ(l->destino.bicho, blanco);
        // Saving the loaded object again compares the whole block, which also catches fields that
        // have no check of their own here.
        EXPECT_EQ(GrabaDisparo(*l), bytes);
        // Every cut of the block fails and leaves the object invalid.
        for (size_t n = 0; n < bytes.size(); n += 3) {
            std::unique_ptr<Disparo> c(CreaDisparoTipo(tipo));
            auto rc = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
            EXPECT_NE(c->Serializa(0, rc.get()), 0) << n;
            EXPECT_EQ(c->valido, 0);
        }
    }
}

TEST_F(DisparoTest, TipoDeDestinoFueraDeRangoFallaLaCarga) {
    Bicho* tirador = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    DisparoFusil d;
    d.Init(tirador);
    d.DispararAlFrente();
    std::vector<uint8_t> bytes = GrabaDisparo(d);
    // valid byte, owner (4-byte length, 7 characters with the terminator), origin: shooter (the
    // same), window byte, position (12 bytes and a polygon reference), scenario; then the kind.
    StreamGrabacionEscritura w(64, 64);
    PosMundo p;
    SerializaPosMundo(1, p, &w);
    // Offset of the destination kind: 26 bytes up to the window byte, then the position, then 4
    // for the scenario. The size of a position is measured by saving one, so a change in its
    // format moves the offset with it.
    const size_t kind = 1 + 4 + 8 + 4 + 8 + 1 + size_t(w.GetTamano()) + 4;
    // Guards the offset: if the layout changes, the test stops here instead of corrupting some
    // other field and passing for the wrong reason.
    ASSERT_EQ(bytes[kind], 5); // straight ahead
    for (uint8_t malo : {7, 0xFF}) {
        std::vector<uint8_t> b = bytes;
        b[kind] = malo;
        DisparoFusil l;
        auto r = Lector(b);
        EXPECT_NE(l.Serializa(0, r.get()), 0);
        EXPECT_EQ(l.valido, 0);
    }
}

// A shot leaves from the shooter's floor; a passenger, who stands on none, shoots from his
// vehicle's.
TEST_F(DisparoTest, OrigenDeUnPasajeroTomaElSueloDeSuVehiculo) {
    PoligonoSuelo propio, delVehiculo;
    Bicho* tirador = mundo.Personaje("COPILOTO1", BANDO_ALEMAN, 100, 120);
    Bicho* vehiculo = mundo.Personaje("CAMION2", BANDO_ALEMAN, 100, 120);
    vehiculo->poligono = &delVehiculo;
    struct Caso {
        PoligonoSuelo* suelo;
        Bicho* dentroDe;
        PoligonoSuelo* esperado;
    };
    // The shooter's own floor wins, even inside a vehicle; the vehicle's is used when he has none;
    // with neither, the polygon stays null. The position still comes from the shooter, at x 100.
    for (const Caso& c : {Caso{&propio, nullptr, &propio}, Caso{&propio, vehiculo, &propio},
                          Caso{nullptr, vehiculo, &delVehiculo}, Caso{nullptr, nullptr, nullptr}}) {
        tirador->poligono = c.suelo;
        tirador->dentroDe = c.dentroDe;
        OrigenDisparo o;
        o.Set(tirador, false);
        EXPECT_EQ(o.pos.poligono, c.esperado);
        EXPECT_EQ(o.pos.x, 100.0f);
        EXPECT_EQ(o.tirador, tirador);
    }
    // The polygons are locals and die when the test body ends, before the fixture destroys mundo.
    // Clearing the pointers keeps the characters from holding dangling ones during that teardown.
    tirador->poligono = nullptr;
    tirador->dentroDe = nullptr;
    vehiculo->poligono = nullptr;
}
