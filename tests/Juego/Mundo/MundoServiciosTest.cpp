// The world's services: floating zones added to the sectors, exit points, door zones and the
// creatures they collect, explosion detectors and street lamps with their explosions and saved
// forms.
#include "utils/MsbPrueba.h"

#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporRebote.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorRebote.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/Farola.h"
#include "Juego/ObjetosMundo/GestorDetectoresExplosion.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ZonaPuerta.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the loading, per-tick and saving calls of a small world and checks what they leave in it.
// The fixture lends its own world to g_Mundo, builds one scenario from text and parses section
// text into nodes for the loaders. Blasts placed by Explota act when ActualizaExplosiones runs;
// detectors they fire are carried out and dropped by ActualizaDetectoresExplosion, so that order
// matters. Saved forms are checked by loading them into a blank object and saving again, which has
// to give the same bytes. The last test uses the harbour map instead.
constexpr uint32_t kGrado = 11930465u; // 2^32 / 360, truncated

// Two scenarios: A with three squares in a row along x and one zone, B with one square.
constexpr const char* kFuenteA = "ZONA MUELLE\nV 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\n"
                                 "V 300 100\n"
                                 "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE ZONAS MUELLE\n"
                                 "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                 "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n";

class MundoServicios : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The world holds the table by raw pointer, so ownership is released to it here and
        // TearDown deletes it.
        mundo.tablaSectores = CargaFuenteSector(kFuenteA).release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        mundo.nombresEscenarios = {"MUELLE1"};
        sector = mundo.GetSector(0);
        // p[0], p[1] and p[2] cover x from 0 to 100, 100 to 200 and 200 to 300. The positions used
        // in the tests are chosen by that.
        for (int i = 0; i < 3; i++) p[i] = sector->GetPoligono(i);
    }
    void TearDown() override {
        // This list can still hold characters that were locals of the test body and are already
        // destroyed, so it is emptied before the world's own objects are deleted.
        mundo.categorias[3].miembros.Vacia();
        mundo.BorraExplosiones();
        mundo.BorraZonasPuerta();
        mundo.BorraDetectoresExplosion();
        mundo.BorraFarolas();
        // Lanterns thrown by fallen lamps.
        mundo.BorraBichos();
        // The table goes last because zones and lamps point at its polygons. The null matters too:
        // one test runs TearDown and SetUp by hand several times on the same world.
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaMsb::TearDown();
    }
    const NodoMsb* Nodo(const std::string& texto) { return Parse(texto.c_str())->GetRaiz(); }
    // The polygon is picked from x, a border value going to the square on its right: 100 gives
    // p[1] and 200 gives p[2]. A failed assertion here leaves only this helper, and the calling
    // test runs on.
    void Explota(float x, int32_t tipo) {
        const float pos[3] = {x, 50, 0};
        ASSERT_EQ(mundo.AddExplosion(pos, p[x < 100 ? 0 : x < 200 ? 1 : 2], tipo, nullptr), 0);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Sector* sector = nullptr;
    PoligonoSuelo* p[3] = {};
};

// A character of scenario 0 standing at x with a cylinder of radius 10.
struct Caminante {
    // The character is wired by hand and is not put in any list of the world; each test adds it
    // where it needs it.
    Caminante(const char* nombre, float x, PoligonoSuelo* pol) : bicho(nombre) {
        vol.Set(60, 10);
        bicho.volumen = &vol;
        bicho.escenario = 0;
        bicho.pos[0] = x, bicho.pos[1] = 50, bicho.pos[2] = 0;
        bicho.poligono = pol;
    }
    // vol is declared after bicho and so is destroyed first. Clearing the pointer keeps the
    // character's destructor from meeting a volume that is gone, or one it does not own.
    ~Caminante() { bicho.volumen = nullptr; }
    Bicho bicho;
    ColisionCilindro vol;
};

// The saved block of an object, and a load of it.
template <class T> std::vector<uint8_t> Graba(T& o) {
    StreamGrabacionEscritura w(256, 256);
    // Serializa writes when its first argument is 1 and reads when it is 0; a result of 0 means
    // success in both directions.
    EXPECT_EQ(o.Serializa(1, &w), 0);
    return BytesEscritos(w);
}
// The result is returned and not checked here, because a block cut short is expected to fail.
template <class T> int Lee(T& o, const std::vector<uint8_t>& datos) {
    auto r = Lector(datos);
    return o.Serializa(0, r.get());
}

} // namespace

// One entry covers the whole scenario and two give outlines. The MUELLE outline spans x 150 to
// 190, so p[1] joins p[0], which had the zone from the source text; CALLE spans 210 to 290 and
// takes p[2]. The scenario written in small letters is still matched.
TEST_F(MundoServicios, ZonasFlotantesSeAnadenYAsignan) {
    const int32_t muelle = sector->FindZona("MUELLE");
    ASSERT_GE(muelle, 0);
    ASSERT_EQ(mundo.LoadZonasFlotantes(Nodo(
                  "( [ .NOMBRE PLAYA .ESCENARIO muelle1 .TODO_EL_ESCENARIO 1 ]\n"
                  "  [ .NOMBRE MUELLE .ESCENARIO MUELLE1 .LISTA_POLYS ( ( ( 150 10 ) ( 190 10 ) ( 190 90 ) ) ) ]\n"
                  "  [ .NOMBRE CALLE .ESCENARIO MUELLE1 .LISTA_POLYS ( ( ( 210 10 ) ( 290 10 ) ( 290 90 ) ) ) ] )")),
              0);
    const int32_t playa = sector->FindZona("PLAYA"), calle = sector->FindZona("CALLE");
    ASSERT_GE(playa, 0);
    ASSERT_GE(calle, 0);
    // The name the sector had is not added again; its polygons are still assigned.
    EXPECT_EQ(sector->zonasUsadas, 3);
    // No reserved slot is left over: the source's one zone and the two new names make the three in
    // use.
    EXPECT_EQ(sector->zonasLibres, 0);
    for (int i = 0; i < 3; i++) EXPECT_TRUE(p[i]->IsEnZona(playa)) << i;
    EXPECT_TRUE(p[0]->IsEnZona(muelle));
    EXPECT_TRUE(p[1]->IsEnZona(muelle));
    EXPECT_FALSE(p[2]->IsEnZona(muelle));
    EXPECT_FALSE(p[1]->IsEnZona(calle));
    EXPECT_TRUE(p[2]->IsEnZona(calle));
}

// A bad entry turns the result into 1 without stopping the section. The cases are a repeated new
// name, an unknown scenario, a missing name, a missing scenario and a missing outline.
TEST_F(MundoServicios, ZonasFlotantesQueFallan) {
    struct Caso {
        const char* texto;
        int esperado;
    };
    const Caso casos[] = {
        // The same new name twice: two slots reserved, one filled.
        {"( [ .NOMBRE PLAYA .ESCENARIO MUELLE1 .TODO_EL_ESCENARIO 1 ]"
         "  [ .NOMBRE PLAYA .ESCENARIO MUELLE1 .TODO_EL_ESCENARIO 1 ] )",
         1},
        {"( [ .NOMBRE PLAYA .ESCENARIO OTRO .TODO_EL_ESCENARIO 1 ] )", 1},
        {"( [ .ESCENARIO MUELLE1 .TODO_EL_ESCENARIO 1 ] )", 1},
        {"( [ .NOMBRE PLAYA .TODO_EL_ESCENARIO 1 ] )", 1},
        // No outline: the read fails, the other entries are still done.
        {"( [ .NOMBRE PLAYA .ESCENARIO MUELLE1 ] [ .NOMBRE CALLE .ESCENARIO MUELLE1 .TODO_EL_ESCENARIO 1 ] )", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Each case needs a sector that still has only its source zone, so the fixture is taken
        // down and set up again. The final TearDown by the framework then matches the last SetUp.
        TearDown();
        SetUp();
        EXPECT_EQ(mundo.LoadZonasFlotantes(Nodo(c.texto)), c.esperado);
    }
    // SetUp renewed sector, so this looks at the last case alone: CALLE was assigned although the
    // entry before it failed.
    const int32_t calle = sector->FindZona("CALLE");
    ASSERT_GE(calle, 0);
    EXPECT_TRUE(p[2]->IsEnZona(calle));
}

TEST_F(MundoServicios, PuntosDeSalida) {
    EXPECT_EQ(mundo.LoadExitPoints(nullptr), 0);
    EXPECT_TRUE(mundo.puntosSalida.empty());
    ASSERT_EQ(mundo.LoadExitPoints(Nodo("( [ .ESC MUELLE1 .XYZ ( 150 50 0 ) ] [ .ESC NINGUNO .XYZ ( 1 2 3 ) ]\n"
                                        "  [ .ESC MUELLE1 .XYZ ( 5 5 ) ] [ .ESC MUELLE1 .XYZ ( 250 20 0 ) ] )")),
              0);
    // Entries that can't be placed still take a slot, so a point's index stays its position in the
    // section.
    ASSERT_EQ(mundo.puntosSalida.size(), 4u);
    EXPECT_EQ(mundo.puntosSalida[0].poligono, p[1]);
    EXPECT_FLOAT_EQ(mundo.puntosSalida[0].pos[0], 150);
    // Entry 1 names an unknown scenario and entry 2 has two coordinates instead of three. Both
    // stay without a polygon and with x at 0, not at the 1 or 5 that was written.
    for (int i : {1, 2}) {
        EXPECT_EQ(mundo.puntosSalida[size_t(i)].poligono, nullptr);
        EXPECT_FLOAT_EQ(mundo.puntosSalida[size_t(i)].pos[0], 0);
    }
    EXPECT_EQ(mundo.puntosSalida[3].poligono, p[2]);
}

TEST_F(MundoServicios, ZonasDePuertaRecogenCriaturas) {
    const float a[3] = {110, 50, 0}, b[3] = {150, 50, 0};
    ZonaPuerta* z0 = mundo.CreaZonaPuerta(0, a, 30, 1);
    ZonaPuerta* z1 = mundo.CreaZonaPuerta(0, b, 30, 1);
    ASSERT_NE(z0, nullptr);
    ASSERT_NE(z1, nullptr);
    // Keys are handed out in order of creation from 0, and FindZonaPuerta looks zones up by them.
    EXPECT_EQ(z0->clave, 0);
    EXPECT_EQ(z1->clave, 1);
    EXPECT_EQ(z0->poligono, p[1]);
    EXPECT_EQ(mundo.FindZonaPuerta(1), z1);
    EXPECT_EQ(mundo.FindZonaPuerta(2), nullptr);
    // A zone without extent is not created.
    EXPECT_EQ(mundo.CreaZonaPuerta(0, a, 0, 1), nullptr);
    EXPECT_EQ(mundo.zonasPuerta.GetNumElementos(), 2);

    // A zone reaches its radius plus the character's, 30 + 10 = 40. CERCA at 125 is 15 from the
    // first centre and 25 from the second, so both list it. SOLO at 75 is 35 from the first and 75
    // from the second, so only the first does. LEJOS at 250 is at least 100 from either.
    Caminante cerca("CERCA", 125, p[1]), lejos("LEJOS", 250, p[2]), solo("SOLO", 75, p[0]);
    // The characters are put in this category and nowhere else, so LlenaZonasPuerta has to find
    // them here.
    for (Bicho* c : {&cerca.bicho, &lejos.bicho, &solo.bicho}) mundo.categorias[3].miembros.Add(c);
    mundo.LlenaZonasPuerta();
    mundo.LlenaZonasPuerta(); // twice in a tick: listed once
    EXPECT_EQ(z0->bichos.GetNumElementos(), 2);
    EXPECT_TRUE(z0->Contiene(&cerca.bicho));
    EXPECT_TRUE(z0->Contiene(&solo.bicho));
    EXPECT_EQ(z1->bichos.GetNumElementos(), 1);
    EXPECT_TRUE(z1->Contiene(&cerca.bicho));
    EXPECT_FALSE(z1->Contiene(&lejos.bicho));
    // Only the collected characters are dropped; the zones themselves stay and are used again
    // below.
    mundo.VaciaZonasPuerta();
    EXPECT_TRUE(z0->bichos.IsVacia());
    EXPECT_TRUE(z1->bichos.IsVacia());

    // A light vehicle 55 from the first zone's centre: out of its reach of 30 + 10, within 60 + 10.
    Caminante coche("COCHE", 55, p[0]);
    for (uint32_t tipo : {6u, 3u}) {
        SCOPED_TRACE(tipo);
        // Toca is asked directly, with no list involved. Type 6 gets the plain reach of 40 and is
        // missed at 55, while type 3 gets 70 and is touched.
        coche.bicho.tipoColision = tipo;
        EXPECT_EQ(z0->Toca(&coche.bicho), tipo == 3);
    }
}

TEST_F(MundoServicios, DetectoresPorIntensidadYUnaSolaVez) {
    // A detector's cylinder can come from .RADIO and .ALTURA in the entry itself or from a
    // .VOLCOLISION block; one entry uses each form.
    ASSERT_EQ(mundo.LoadDetectoresExplosion(Nodo(
                  "( [ .TOKEN MURO .POSMUNDO [ .XYZ ( 250 50 0 ) .ESC MUELLE1 ] .RADIO 20 .ALTURA 30\n"
                  "    .INTENSIDAD_DETECCION EXPLOSION_MAYOR .FLI_DESTRUCCION_LOGICA MURO .FLI_SCRIPT_EVENTOS LARGO ]\n"
                  "  [ .TOKEN CAJA .POSMUNDO [ .XYZ ( 50 50 0 ) .ESC MUELLE1 ]\n"
                  "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 10 ] ) .INTENSIDAD_DETECCION EXPLOSION_MENOR ] )")),
              0);
    ASSERT_EQ(mundo.detectoresExplosion.GetNumElementos(), 2);
    GestorDetectoresExplosion* muro = mundo.detectoresExplosion.GetPrimero();
    EXPECT_EQ(muro->sensibilidad, GestorDetectoresExplosion::EXPLOSION_MAYOR);
    // A key packs four characters into one integer with the first in the highest byte: M is 4D, U
    // is 55, R is 52 and O is 4F.
    EXPECT_EQ(muro->claveDestrozoLogico, int32_t(0x4D55524F)); // "MURO"
    EXPECT_EQ(muro->claveEventos, -1);                         // not four characters

    // A grenade inside the wall's cylinder does not reach a detector for major blasts.
    Explota(250, kExplosionGranada);
    for (int i = 0; i < 3; i++) {
        mundo.ActualizaExplosiones();
        mundo.ActualizaDetectoresExplosion();
    }
    EXPECT_EQ(muro->estado, GestorDetectoresExplosion::ARMADO);
    mundo.BorraExplosiones();
    // Two bombs on one tick fire it once; it is gone at the end of that tick.
    Explota(240, 3);
    Explota(260, 3);
    mundo.ActualizaExplosiones();
    EXPECT_EQ(muro->estado, GestorDetectoresExplosion::DISPARADO);
    // The fired detector leaves the list in this call, so the checks after it go through the list
    // and no longer through muro.
    mundo.ActualizaDetectoresExplosion();
    EXPECT_EQ(mundo.detectoresExplosion.GetNumElementos(), 1);
    EXPECT_EQ(mundo.detectoresExplosion.GetPrimero()->estado, GestorDetectoresExplosion::ARMADO);

    // Missing position or intensity: each such entry is refused and the section goes on.
    EXPECT_EQ(
        mundo.LoadDetectoresExplosion(
            Nodo("( [ .TOKEN X .INTENSIDAD_DETECCION EXPLOSION_MENOR ] [ ]\n"
                 "  [ .TOKEN Y .POSMUNDO [ .XYZ ( 50 50 0 ) .ESC MUELLE1 ] .RADIO 5 .ALTURA 5 ]\n"
                 "  [ .TOKEN Z .POSMUNDO [ .XYZ ( 50 50 0 ) .ESC MUELLE1 ] .INTENSIDAD_DETECCION EXPLOSION_MENOR ] )")),
        0);
    // Of the four entries X has no position, the second is empty and Y has no intensity. Z alone
    // is added to the detector that was left, even though it has no shape, and the result is still
    // 0.
    ASSERT_EQ(mundo.detectoresExplosion.GetNumElementos(), 2);
    EXPECT_STREQ(mundo.detectoresExplosion.GetUltimo()->token, "Z");
}

TEST_F(MundoServicios, DetectorDisparadoLanzaSusClaves) {
    GestoresMapa g;
    g.destrozosLogicos = std::make_unique<GestorDestrozosLogicos>();
    g.destrozosGraficos = std::make_unique<GestorDestrozosGraficos>();
    g.eventosDestruccion = std::make_unique<GestorScriptsDestruccion>();
    g.destrozosLogicos->Load(Nodo("( [ .FLI BRCH ] [ .FLI OTRA ] )"));
    g.destrozosGraficos->Load(Nodo("( [ .FLI GRAF ] )"));
    g.eventosDestruccion->Load(
        Nodo("( [ .FLI EVNT .LISTA_EVENTOS ( [ .TIPO DESTRUCCION_LOGICA .FLI OTRA .TICK 9 ] ) ] )"));
    // The world only borrows these managers, which live in this test body.
    mundo.gestoresMapa = &g;
    // Both blasts reach both detectors; only the first names keys, and a volumeless one is never fired.
    ASSERT_EQ(mundo.LoadDetectoresExplosion(
                  Nodo("( [ .POSMUNDO [ .XYZ ( 150 50 0 ) .ESC MUELLE1 ] .RADIO 20 .ALTURA 30\n"
                       "    .INTENSIDAD_DETECCION EXPLOSION_MENOR .DESTRUCCIONES_MAPA ( BRECHA )\n"
                       "    .FLI_DESTRUCCION_LOGICA BRCH .FLI_DESTRUCCION_GRAFICA GRAF .FLI_SCRIPT_EVENTOS EVNT ]\n"
                       "  [ .POSMUNDO [ .XYZ ( 160 50 0 ) .ESC MUELLE1 ] .RADIO 20 .ALTURA 30\n"
                       "    .INTENSIDAD_DETECCION EXPLOSION_MENOR .FLI_DESTRUCCION_LOGICA BR ]\n"
                       "  [ .POSMUNDO [ .XYZ ( 150 50 0 ) .ESC MUELLE1 ] .INTENSIDAD_DETECCION EXPLOSION_MENOR ] )")),
              0);
    ASSERT_EQ(mundo.detectoresExplosion.GetNumElementos(), 3);
    // The scene object name BRECHA finds no match, yet it keeps its place in the list as -1.
    EXPECT_EQ(mundo.detectoresExplosion.GetPrimero()->objetosEscena, std::vector<int32_t>{-1});
    // The detectors stand at 150 and 160 with radius 20, so blasts at 150 and 155 fall inside
    // both. Each must still fire once. The second one's key BR is not four characters long and so
    // launches nothing.
    Explota(150, 3);
    Explota(155, 3);
    mundo.ActualizaExplosiones();
    mundo.ActualizaDetectoresExplosion();
    // "BRCH" and "GRAF" fired and gone, "EVNT" started.
    ASSERT_EQ(g.destrozosLogicos->entradas.size(), 1u);
    // OTRA is still waiting because the script that names it has only been started, and its event
    // is set for tick 9.
    EXPECT_EQ(g.destrozosLogicos->entradas[0].clave, int32_t(0x4F545241)); // "OTRA"
    EXPECT_TRUE(g.destrozosGraficos->entradas.empty());
    ASSERT_EQ(g.eventosDestruccion->scripts.size(), 1u);
    EXPECT_EQ(g.eventosDestruccion->scripts[0]->activo, 1);
    ASSERT_EQ(mundo.detectoresExplosion.GetNumElementos(), 1);
    EXPECT_EQ(mundo.detectoresExplosion.GetPrimero()->volumen, nullptr);
    // The managers are destroyed when this body ends, before TearDown runs, so the world has to
    // let go of them first.
    mundo.gestoresMapa = nullptr;
}

TEST_F(MundoServicios, DetectorGuardadoIgualConYSinForma) {
    ASSERT_EQ(mundo.LoadDetectoresExplosion(
                  Nodo("( [ .POSMUNDO [ .XYZ ( 50 50 0 ) .ESC MUELLE1 ] .INTENSIDAD_DETECCION EXPLOSION_MEDIANA ]\n"
                       "  [ .TOKEN CAJA .POSMUNDO [ .XYZ ( 50 50 0 ) .ESC MUELLE1 ] .DESTRUCCIONES_MAPA ( A B )\n"
                       "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 10 ] ) .INTENSIDAD_DETECCION OTRA ] )")),
              0);
    int tamano[2] = {};
    int i = 0;
    for (IteradorLista<GestorDetectoresExplosion*> it(mundo.detectoresExplosion); !it.IsFin(); it.Next(), i++) {
        const std::vector<uint8_t> a = Graba(*it.Get());
        tamano[i] = int(a.size());
        GestorDetectoresExplosion copia;
        ASSERT_EQ(Lee(copia, a), 0);
        // Comparing the bytes of a second save covers the whole saved form without naming its
        // fields one by one.
        EXPECT_EQ(Graba(copia), a);
        EXPECT_EQ(copia.volumen != nullptr, i == 1);
    }
    // No shape: the 72 bytes, an empty class name (its length word and terminator) and no scene
    // objects.
    EXPECT_EQ(tamano[0], 72 + 5 + 4);
    // This is a lower bound, since the volume's own size is not fixed here: 72 bytes, the name's
    // length word, the object count, and 8 bytes for the two scene objects A and B.
    EXPECT_GT(tamano[1], 72 + 4 + 4 + 8);
}

TEST(Farola, AnguloDeCaida) {
    struct Caso {
        uint32_t a, b, empuje, esperado;
    };
    // A push inside the arc from a to b is kept, and one outside goes to the nearer end. With an
    // arc of 0 to 90, a push of 180 is 90 from b and 180 from a, giving 90; a push of 300 is 60
    // from a through the wrap, giving 0. An empty arc gives its single angle.
    const Caso casos[] = {
        {0, 90 * kGrado, 45 * kGrado, 45 * kGrado},
        {0, 90 * kGrado, 180 * kGrado, 90 * kGrado},
        {0, 90 * kGrado, 300 * kGrado, 0},
        {0, 0, 120 * kGrado, 0},
        {300 * kGrado, 30 * kGrado, 10 * kGrado, 10 * kGrado}, // the arc wraps through 0
        {300 * kGrado, 30 * kGrado, 200 * kGrado, 300 * kGrado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.empuje / kGrado);
        EXPECT_EQ(Farola::AnguloCaida(c.a, c.b, c.empuje), c.esperado);
    }
}

TEST_F(MundoServicios, FarolasCaenConLaExplosionYSeGuardan) {
    ASSERT_EQ(
        mundo.LoadFarolas(Nodo("( [ .POSMUNDO [ .XYZ ( 250 50 0 ) .ESC MUELLE1 ] .ALTURA 80 .RADIO 5\n"
                               "    .ABI FAROLA.ABI .INIT_ANG 0 .OFFSET_ANG 90 ]\n"
                               "  [ .POSMUNDO [ .XYZ ( 50 50 0 ) .ESC MUELLE1 ] .ALTURA 80 .RADIO 5 .ABI F.ABI ] )")),
        0);
    ASSERT_EQ(mundo.farolas.GetNumElementos(), 2);
    Farola* f = mundo.farolas.GetPrimero();
    EXPECT_EQ(f->poligono, p[2]);
    // Loading a lamp closes its polygon to walkers, and the fall further down does not open it
    // again.
    EXPECT_FALSE(p[2]->IsTransitable());
    // A full turn is 2^32, so a quarter of it is 0x40000000. The second angle is the first plus
    // .OFFSET_ANG, here 0 + 90.
    EXPECT_EQ(f->angulo2, 0x40000000u); // 90 degrees
    // The other lamp is beyond the blast's reach.
    Explota(230, kExplosionGranada);
    mundo.ActualizaExplosiones();
    mundo.ActualizaExplosiones();
    EXPECT_EQ(f->derribada, 1);
    EXPECT_FLOAT_EQ(f->fuerzaCaida, 10); // half the growth of 20
    EXPECT_EQ(f->objeto.angulo, 0u);     // pushed along +x, inside the arc
    EXPECT_EQ(mundo.farolas.GetUltimo()->derribada, 0);
    // Its lantern is thrown as a bouncing entity from 70 above the lamp.
    mundo.bichos.Aplica();
    ASSERT_EQ(mundo.bichos.miembros.GetNumElementos(), 1);
    const Bicho* farol = mundo.bichos.miembros.GetPrimero();
    EXPECT_NE(dynamic_cast<MotorRebote*>(farol->motor), nullptr);
    const auto* rebote = dynamic_cast<const ComporRebote*>(farol->compor);
    ASSERT_NE(rebote, nullptr);
    EXPECT_STREQ(rebote->animacion, "FAROLA_FAROL.ABI");
    EXPECT_TRUE(rebote->IsActivo());
    EXPECT_EQ(farol->poligono, p[2]);
    EXPECT_FLOAT_EQ(farol->pos[2], 70.0f);
    const int32_t choque[3] = {Farola::IMPACTO_CHOQUE, 0, 0};
    // A further impact on a lamp already down is answered with 1, but the fall strength stays at
    // 10 and is not replaced.
    EXPECT_EQ(f->OnExplosion(choque, 0, 30), 1);
    EXPECT_FLOAT_EQ(f->fuerzaCaida, 10);
    EXPECT_FALSE(p[2]->IsTransitable());

    const std::vector<uint8_t> a = Graba(*f);
    Farola copia;
    ASSERT_EQ(Lee(copia, a), 0);
    EXPECT_EQ(copia.poligono, p[2]);
    EXPECT_EQ(copia.derribada, 1);
    EXPECT_EQ(Graba(copia), a);
    // A lamp without its graphic file or its place fails to read, ends the section and is named.
    std::string entrada;
    // On failure the second argument receives the section, the entry's index and the field that
    // was missing.
    EXPECT_EQ(mundo.LoadFarolas(Nodo("( [ .POSMUNDO [ .XYZ ( 50 50 0 ) .ESC MUELLE1 ] ] )"), &entrada), 1);
    EXPECT_EQ(entrada, "FAROLAS[0] ABI");
    EXPECT_EQ(mundo.LoadFarolas(Nodo("( [ .POSMUNDO [ .XYZ ( 50 50 0 ) .ESC MUELLE1 ] .ABI F.ABI ]\n"
                                     "  [ .ABI F.ABI ] [ .ABI F.ABI ] )"),
                                &entrada),
              1);
    EXPECT_EQ(entrada, "FAROLAS[1] POSMUNDO");
    // The second call kept its first lamp, failed on the next and never reached the third: two
    // from before and one new make 3.
    EXPECT_EQ(mundo.farolas.GetNumElementos(), 3);
}

TEST_F(MundoServicios, ZonaDePuertaGuardada) {
    const float a[3] = {110, 50, 0};
    ZonaPuerta* z = mundo.CreaZonaPuerta(0, a, 30, 1);
    ASSERT_NE(z, nullptr);
    Caminante cerca("CERCA", 115, p[1]);
    mundo.AddBicho(&cerca.bicho);
    // The character has to be in the world's list before the zone is saved, as the loaded copy is
    // expected to hold this very object and not another.
    mundo.AplicaColas();
    z->AddBicho(&cerca.bicho);
    const std::vector<uint8_t> s = Graba(*z);
    ZonaPuerta copia;
    ASSERT_EQ(Lee(copia, s), 0);
    EXPECT_TRUE(copia.Contiene(&cerca.bicho));
    EXPECT_EQ(copia.poligono, p[1]);
    EXPECT_FLOAT_EQ(copia.volumen.radio, 30);
    EXPECT_EQ(Graba(copia), s);
    // A short block fails the load.
    ZonaPuerta otra;
    EXPECT_NE(Lee(otra, std::vector<uint8_t>(s.begin(), s.end() - 8)), 0);
    // The character is a local that dies before TearDown, so it is taken out of the list here,
    // ahead of BorraBichos.
    mundo.bichos.VaciaYAplica();
}

// Checks what loading the harbour map left in the world, with no calls to the loaders here: two
// zones in the second scenario, the exit points, the door zones and the counts of smaller objects.
TEST_F(MundoPuerto, ServiciosDelPuerto) {
    const int32_t almacen = mundo.FindIndiceEscenario("PUERTO2");
    ASSERT_GE(almacen, 0);
    Sector* s = mundo.GetSector(uint32_t(almacen));
    ASSERT_NE(s, nullptr);
    const int32_t carga = s->FindZona("CARGA"), escondrijo = s->FindZona("ESCONDRIJO");
    ASSERT_GE(carga, 0);
    ASSERT_GE(escondrijo, 0);
    EXPECT_TRUE(s->GetPoligono(2)->IsEnZona(carga));
    EXPECT_FALSE(s->GetPoligono(0)->IsEnZona(carga));
    for (int32_t i = 0; i < 3; i++) EXPECT_TRUE(s->GetPoligono(i)->IsEnZona(escondrijo)) << i;
    ASSERT_EQ(mundo.puntosSalida.size(), 2u);
    EXPECT_EQ(mundo.puntosSalida[0].poligono, s->GetPoligono(2));
    EXPECT_EQ(mundo.puntosSalida[1].poligono, s->GetPoligono(0));
    // Each door made its zone.
    // Single, double, the one in the facade, the quay's and the hut's.
    ASSERT_EQ(mundo.zonasPuerta.GetNumElementos(), 5);
    // Five doors were given the keys 0 to 4 with no gap.
    for (int32_t clave = 0; clave < 5; clave++) EXPECT_NE(mundo.FindZonaPuerta(clave), nullptr) << clave;
    EXPECT_NE(mundo.FindBicho("CAJA_ESCONDITE"), nullptr);
    EXPECT_EQ(mundo.chuminadas.size(), 3u);
}
