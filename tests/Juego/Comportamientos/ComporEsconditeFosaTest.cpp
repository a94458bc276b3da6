// The foxhole: capacity, the blast shared among those inside, the conspicuous time after entries,
// exits back into the lists, the other-side query, the saved form; the cupboard's text and type.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporEsconditeFosa.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the impact orders it is sent.
class Receptor : public Compor {
public:
    // Copies each order out of its template with Get, so the vector stays good after the sender's
    // message and template are gone. Other events return before the cast, because only event 5 is
    // read here as a MensajeImpacto.
    void Mensaje(int32_t evento, intptr_t parametro) override {
        if (evento != 5) return;
        DatosOrden d;
        reinterpret_cast<const MensajeImpacto*>(parametro)->plantilla->Get(d);
        ordenes.push_back(d);
    }
    std::vector<DatosOrden> ordenes;
};

// One world with a 200 by 200 floor, a foxhole in its middle and three characters at (50, 50),
// each with its own Receptor, so a test can tell who was sent what. Crea attaches the behaviour;
// Entra and Sale drive it through its messages.
class Fosas : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector("V 0 0\nV 200 0\nV 200 200\nV 0 200\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        fosa.pos[0] = fosa.pos[1] = 100;
        fosa.volumen = &cilindro;
        cilindro.Set(20, 10);
        for (int i = 0; i < 3; i++) {
            Bicho& b = gente[i];
            b.pos[0] = 50, b.pos[1] = 50, b.poligono = tabla->GetSector(0)->FindPoligono(50, 50);
            b.compor = &receptores[i];
        }
        RegistraBichos(mundo, {&fosa, &gente[0], &gente[1], &gente[2]});
        // Only gente[0] is put in the lists. AplicaColas then carries out the queued change, as
        // the tests do again before they read listasMundo.
        mundo.AddBichoAListas(&gente[0], LISTA_SELE | LISTA_VISI);
        mundo.AplicaColas();
    }
    // Members are destroyed in reverse order, the receivers before the Bichos, so the compor
    // pointers are cleared first. The behaviour lets go of the foxhole while g_Mundo is still this
    // world, and the sector table, owned by the fixture, is unhooked before the previous world
    // comes back.
    void TearDown() override {
        for (Bicho& b : gente) b.compor = nullptr;
        if (c) c->QuitaBicho();
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Init reads the settings, SetBicho attaches to the foxhole and PostInit follows, in that
    // order. An ASSERT here leaves only this helper, not the calling test. A test that calls it
    // twice must call QuitaBicho in between, or the old behaviour is destroyed while still
    // attached.
    void Crea(const char* texto) {
        c = std::make_unique<ComporEsconditeFosa>();
        ASSERT_EQ(c->Init(Nodo(texto)), 0);
        ASSERT_EQ(c->SetBicho(&fosa), 0);
        c->PostInit();
    }
    void Entra(Bicho& b) { c->Mensaje(ComporEscondite::EV_ENTRA, reinterpret_cast<intptr_t>(&b)); }
    // EV_SALE_EN carries the exact place in its record, here (50, 50) at height 0 on the
    // character's own polygon. The record lives on the stack, so it is valid only during the call.
    void Sale(Bicho& b) {
        SalidaEscondite s{&b, 0, PosMundo{50, 50, 0, b.poligono}};
        c->Mensaje(ComporEscondite::EV_SALE_EN, reinterpret_cast<intptr_t>(&s));
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    ColisionCilindro cilindro;
    Bicho fosa{"FOSA"};
    Bicho gente[3] = {Bicho{"UNO"}, Bicho{"DOS"}, Bicho{"TRES"}};
    Receptor receptores[3];
    std::unique_ptr<ComporEsconditeFosa> c;
};

} // namespace

TEST_F(Fosas, TipoYCapacidadUno) {
    Crea("[ ]");
    EXPECT_EQ(fosa.tipo, ComporEsconditeFosa::kTipoFosa);
    EXPECT_TRUE(fosa.flagsB & 0x2000000u);
    Entra(gente[0]);
    Entra(gente[1]);
    EXPECT_TRUE(c->GetGestor().Contiene(&gente[0]));
    EXPECT_FALSE(c->GetGestor().Contiene(&gente[1]));
    // One who is not inside changes nothing by leaving.
    Sale(gente[1]);
    EXPECT_EQ(c->GetDatos().ocupantes, 1);
    Sale(gente[0]);
    EXPECT_EQ(c->GetDatos().ocupantes, 0);
    Entra(gente[1]);
    EXPECT_TRUE(c->GetGestor().Contiene(&gente[1]));
}

TEST_F(Fosas, ImpactoRepartidoEntreLosDeDentro) {
    struct Caso {
        const char* nombre;
        int32_t modo, cantidad;
        int dentro;
        uint32_t fueraDeCombate; // occupants with bit 0 set, from the first
        // The amount each one still in action must receive. Kind 1 shares out 100: 100 / 3 = 33,
        // rounded down. Kind 0 shares out cantidad: 90 / 3 = 30. Kinds 2 and 3 give 100 to each,
        // undivided.
        int32_t cuota;
    } casos[] = {
        {"kind 1 on three", DANO_MITAD, 0, 3, 0, 33},
        {"kind 2 on two", DANO_MATA, 0, 2, 0, 100},
        {"kind 3 on two", DANO_MATA_B, 0, 2, 0, 100},
        {"kind 0 on three with 90", DANO_RESTA, 90, 3, 0, 30},
        {"one out of action counts for nothing", DANO_MATA, 0, 3, 1, 100},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        Crea("[ .CUANTOS_CABEN 3 ]");
        for (int i = 0; i < k.dentro; i++) {
            Entra(gente[i]);
            // The receivers live through all the cases, so orders from the case before would
            // otherwise be counted again.
            receptores[i].ordenes.clear();
            gente[i].flagsEstado = uint32_t(i) < k.fueraDeCombate ? 1u : 0u;
        }
        PlantillaOrden p;
        p.datos.modoDano = k.modo;
        p.datos.cantidad = k.cantidad;
        MensajeImpacto m;
        m.plantilla = &p;
        c->Mensaje(ComporEsconditeFosa::kEventoImpacto, reinterpret_cast<intptr_t>(&m));
        for (int i = 0; i < k.dentro; i++) {
            if (uint32_t(i) < k.fueraDeCombate) {
                EXPECT_TRUE(receptores[i].ordenes.empty());
                continue;
            }
            ASSERT_EQ(receptores[i].ordenes.size(), 1u);
            EXPECT_EQ(receptores[i].ordenes[0].tipo, ListaPasajeros::kPlantillaReparto);
            EXPECT_EQ(receptores[i].ordenes[0].cantidad, k.cuota);
        }
        for (int i = 0; i < k.dentro; i++) gente[i].flagsEstado = 0, Sale(gente[i]);
        c->QuitaBicho();
    }
    // The share comes from mode, amount and head count. Mode 7 is none of kinds 0 to 3 and gives 0
    // even with 500 to share; with nobody inside the result is 0 even for a killing kind.
    EXPECT_EQ(ListaPasajeros::CuotaImpacto(7, 500, 2), 0);
    EXPECT_EQ(ListaPasajeros::CuotaImpacto(DANO_MATA_B, 0, 0), 0);
}

// A plain hiding place shares a hit among those inside as the foxhole does.
TEST_F(Fosas, ElEsconditeRepartaElImpactoComoLaFosa) {
    // The fixture's c stays null here, so TearDown does not detach e; the test must call
    // QuitaBicho itself while e still exists.
    ComporEscondite e;
    ASSERT_EQ(e.Init(Nodo("[ .CUANTOS_CABEN 2 ]")), 0);
    ASSERT_EQ(e.SetBicho(&fosa), 0);
    e.PostInit();
    for (Bicho* b : {&gente[0], &gente[1]}) e.Mensaje(ComporEscondite::EV_ENTRA, reinterpret_cast<intptr_t>(b));
    PlantillaOrden p;
    p.datos.modoDano = DANO_RESTA;
    p.datos.cantidad = 90;
    MensajeImpacto m;
    m.plantilla = &p;
    e.Mensaje(ComporEscondite::kEventoImpactoEscondite, reinterpret_cast<intptr_t>(&m));
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(receptores[i].ordenes.size(), 1u);
        EXPECT_EQ(receptores[i].ordenes[0].tipo, ListaPasajeros::kPlantillaReparto);
        EXPECT_EQ(receptores[i].ordenes[0].cantidad, 45);
    }
    EXPECT_TRUE(receptores[2].ordenes.empty());
    for (Bicho* b : {&gente[0], &gente[1]}) {
        SalidaEscondite s{b, 0, PosMundo{50, 50, 0, b->poligono}};
        e.Mensaje(ComporEscondite::EV_SALE_EN, reinterpret_cast<intptr_t>(&s));
    }
    e.QuitaBicho();
}
// The time runs from the latest entry. The first comes one Update before the second, so at t = 30
// it is already 31 Updates old and would be spent; the place being still active then shows that
// the second entry counts.
TEST_F(Fosas, DosEntradasLaMantienenTreintaYUnTicksTrasLaUltima) {
    Crea("[ .CUANTOS_CABEN 2 ]");
    Entra(gente[0]);
    c->Update();
    Entra(gente[1]);
    mundo.AplicaColas();
    EXPECT_EQ(fosa.listasMundo & 68, 68);
    for (int t = 1; t <= 30; t++) {
        c->Update();
        ASSERT_TRUE(c->IsActiva()) << t;
    }
    c->Update(); // the 31st after the later entry
    mundo.AplicaColas();
    EXPECT_FALSE(c->IsActiva());
    EXPECT_EQ(fosa.listasMundo & 68, 0);

    // A soldier busy with the place keeps it conspicuous.
    Sale(gente[0]);
    // Leaving and entering again starts a new time, which the 40 Updates below more than use up.
    // From then on the counter alone keeps the place active, so a single Update after DecC is
    // enough to end it.
    Entra(gente[0]);
    ContadoresBicho cont;
    cont.IncC();
    fosa.contadores = &cont;
    for (int t = 0; t < 40; t++) c->Update();
    EXPECT_TRUE(c->IsActiva());
    cont.DecC();
    c->Update();
    EXPECT_FALSE(c->IsActiva());
    // cont is local to this test, while the foxhole is used again in TearDown, so the pointer must
    // not outlive it.
    fosa.contadores = nullptr;
}

TEST_F(Fosas, QuienSaleVuelveASusListasYOtroBando) {
    Crea("[ .CUANTOS_CABEN 2 ]");
    const uint16_t antes = gente[0].listasMundo;
    gente[0].bando = BANDO_ALIADO;
    Entra(gente[0]);
    mundo.AplicaColas();
    EXPECT_EQ(gente[0].visible, 0);
    EXPECT_EQ(gente[0].contenedor, &fosa);
    EXPECT_TRUE(HayOcupanteDeOtroBando(&fosa, BANDO_ALEMAN));
    EXPECT_FALSE(HayOcupanteDeOtroBando(&fosa, BANDO_ALIADO));
    // The hideout's own query does not take a foxhole.
    EXPECT_FALSE(Escondite::HayOcupanteAjeno(&fosa, BANDO_ALEMAN));
    gente[0].escenario = 5;
    Sale(gente[0]);
    mundo.AplicaColas();
    EXPECT_EQ(gente[0].visible, 1);
    EXPECT_EQ(gente[0].listasMundo, antes);
    EXPECT_TRUE(gente[0].flagsEstado & 0x4000u) << "marked as just placed";
    EXPECT_EQ(gente[0].escenario, 0) << "in the scenario of the exit polygon's sector";
    EXPECT_FALSE(HayOcupanteDeOtroBando(&fosa, BANDO_ALEMAN));
}

TEST_F(Fosas, GuardadaVuelveIgualYCortadaFalla) {
    Crea("[ .CUANTOS_CABEN 3 .SOLO_CANIJOS 0 ]");
    Entra(gente[0]);
    Entra(gente[1]);
    c->Update();
    StreamGrabacionEscritura w(64, 64);
    // Serializa writes when its first argument is 1 and reads when it is 0; it returns 0 on
    // success and 1 on failure.
    ASSERT_EQ(c->Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ComporEsconditeFosa d;
    auto r = Lector(bytes);
    ASSERT_EQ(d.Serializa(0, r.get()), 0);
    EXPECT_EQ(fosa.tipo, ComporEsconditeFosa::kTipoFosa);
    EXPECT_EQ(d.GetDatos().ocupantes, 2);
    EXPECT_TRUE(d.GetGestor().Contiene(&gente[1]));
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(d.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    d.QuitaBicho();
    // d was the last to hold the foxhole, so its data pointer is set back to c, which TearDown
    // will detach.
    fosa.datosTipo = &c->GetDatos();
    for (size_t n = 1; n < bytes.size(); n += 5) {
        ComporEsconditeFosa e;
        auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        EXPECT_EQ(e.Serializa(0, corto.get()), 1) << n;
    }
}

TEST_F(Fosas, LosOcupantesCargadosAntesQueEllosSeResuelvenDespues) {
    ListaPasajeros dentro;
    dentro.SetDueno(&fosa);
    ASSERT_EQ(dentro.AddPasajero(&gente[0]), 0);
    ASSERT_EQ(dentro.AddPasajero(&gente[2]), 0);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(dentro.Serializa(1, &w), 0);
    // Loaded while the world holds no characters yet, as a save restores its lists first.
    Mundo vacio;
    // Names cannot be found in an empty world. The load still succeeds and keeps both entries,
    // with a null bicho and a null dueno, until ResuelveReferencias looks them up in whatever
    // world g_Mundo then points to.
    g_Mundo = &vacio;
    ListaPasajeros l;
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(l.Serializa(0, r.get()), 0);
    ASSERT_EQ(l.pasajeros.size(), 2u);
    EXPECT_EQ(l.pasajeros[0].bicho, nullptr);
    EXPECT_EQ(l.dueno, nullptr);
    g_Mundo = &mundo;
    l.ResuelveReferencias();
    EXPECT_EQ(l.dueno, &fosa);
    ASSERT_EQ(l.pasajeros.size(), 2u);
    EXPECT_EQ(l.pasajeros[1].bicho, &gente[2]);
    EXPECT_EQ(l.pasajeros[0].flags, dentro.pasajeros[0].flags);
    // One that no longer exists is dropped.
    ListaPasajeros m;
    g_Mundo = &vacio;
    auto r2 = Lector(BytesEscritos(w));
    ASSERT_EQ(m.Serializa(0, r2.get()), 0);
    // The saved name is what ResuelveReferencias looks up: with an unknown one the first entry is
    // removed and gente[2] moves from index 1 to 0.
    std::strcpy(m.pasajeros[0].nombre, "NADIE");
    g_Mundo = &mundo;
    m.ResuelveReferencias();
    ASSERT_EQ(m.pasajeros.size(), 1u);
    EXPECT_EQ(m.pasajeros[0].bicho, &gente[2]);
}

TEST_F(Fosas, CamasFijas) {
    EXPECT_TRUE(ComporEsconditeFosa::IsCamaFija("ESCON_CAMA_SBE04_3"));
    EXPECT_FALSE(ComporEsconditeFosa::IsCamaFija("ESCON_CAMA_SBE04_5"));
    EXPECT_FALSE(ComporEsconditeFosa::IsCamaFija(nullptr));
}

TEST_F(Fosas, ArmarioTextoTipoYGuardado) {
    ComporArmario a;
    ASSERT_EQ(a.Init(Nodo("[ .TOOLTIP \"ARMA\" ]")), 0);
    Bicho armario("ARMARIO");
    ASSERT_EQ(a.SetBicho(&armario), 0);
    a.PostInit();
    EXPECT_EQ(armario.tipo, ComporArmario::kTipoArmario);
    EXPECT_TRUE(armario.flagsA & 0x10u);
    EXPECT_EQ(armario.codigoAyuda, ComporArmario::CodigoTexto("ARMA"));
    // The code packs the letters from the top byte down: 'A' is 0x41 and 'R' is 0x52, and the two
    // missing letters leave zero bytes.
    EXPECT_EQ(ComporArmario::CodigoTexto("AR"), 0x41520000u);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(a.Serializa(1, &w), 0);
    ComporArmario b;
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_STREQ(b.texto, "ARMA");
    b.QuitaBicho();
    a.QuitaBicho();
    EXPECT_EQ(armario.tipo, 0u);
    // The registry makes the real classes by name.
    Compor* x = RegistroCompor::Create("ComporEsconditeFosa");
    EXPECT_NE(dynamic_cast<ComporEscondite*>(x), nullptr);
    RegistroCompor::Destruye(x);
    x = RegistroCompor::Create("ComporArmario");
    EXPECT_NE(dynamic_cast<ComporArmario*>(x), nullptr);
    RegistroCompor::Destruye(x);
}

TEST(ListaPasajerosSalida, HaciaElPuntoPulsadoPorLaPrimeraAristaCruzada) {
    struct Caso {
        const char* segundo; // the flags of the square beyond x = 100
        float x, y;          // the clicked ground point
        int32_t escenarioVisor;
        bool hay;
    };
    const Caso casos[] = {
        {"FLAGS TRANSITABLE", 300.0f, 50.0f, 0, true},   {"", 300.0f, 50.0f, 0, false}, // closed to the character
        {"FLAGS TRANSITABLE", -100.0f, 50.0f, 0, false}, // through an edge with nothing beyond
        {"FLAGS TRANSITABLE", 300.0f, 50.0f, 1, false},  // another scenario shown
        {"FLAGS TRANSITABLE", 60.0f, 50.0f, 0, false},   // a click inside crosses no edge
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.segundo) + " " + std::to_string(c.x) + " " + std::to_string(c.escenarioVisor));
        // The first square covers x from 0 to 100 at height 0; the second shares the edge x = 100
        // (vertices 1 and 2) and lies at height 10.
        auto tabla = CargaFuenteSector(std::string("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\n"
                                                   "V 200 100\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                                   "POLIGONO 1 4 5 2 ALTURA 10 ") +
                                       c.segundo + "\n");
        ASSERT_TRUE(tabla);
        Bicho escondite{"FOSA"}, b{"UNO"};
        escondite.escenario = 0;
        escondite.poligono = tabla->GetSector(0)->FindPoligono(50, 50);
        ASSERT_NE(escondite.poligono, nullptr);
        GEProyeccion proyeccion;
        ASSERT_EQ(proyeccion.Init(ANGULO_30, ANGULO_45, Vec3{10.0f, 20.0f, 0.0f}), 0);
        Vec2 pantalla;
        proyeccion.Proyecta(pantalla, Vec3{c.x, c.y, 0.0f});
        PosMundo salida;
        uint32_t angulo = 7;
        ASSERT_EQ(ListaPasajeros::PuntoSalida(salida, angulo, &escondite, &b, pantalla, proyeccion, c.escenarioVisor),
                  c.hay);
        if (!c.hay) continue;
        // The line from the middle of the first square, (50, 50), to the click at (300, 50) meets
        // x = 100 at y = 50. The exit stands there but already belongs to the polygon beyond, the
        // one found at (150, 50).
        EXPECT_EQ(salida.poligono, tabla->GetSector(0)->FindPoligono(150, 50));
        EXPECT_NEAR(salida.x, 100.0f, 0.1f);
        EXPECT_NEAR(salida.y, 50.0f, 0.01f);
        EXPECT_FLOAT_EQ(salida.z, 10.0f) << "the level edge's height";
        // Angles are 32-bit and wrap, so a tiny negative one is close to 2^32. Adding 0x100000
        // first moves the range around zero to 0 up to 0x1FFFFF: 0xFFFFFFFF becomes 0x0FFFFF and
        // passes. The tolerance is about 0.09 degrees each way.
        EXPECT_LT(angulo + 0x100000u, 0x200000u) << "heading east: " << angulo;
    }
}
