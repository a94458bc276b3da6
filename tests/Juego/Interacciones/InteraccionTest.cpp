// The interaction tester's gates and launch, the spatial relations it stands on, and the weapon
// usability rules, on one open floor.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/NodosMsb.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Proyectiles/BalaExplosiva.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Partida/EstadoPartida.h"

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.14159265358979f;

// Records what a launch hands to the world.
class Registro : public ServiciosInteraccion {
public:
    // Keeps position and type together as four floats, so a test can compare a whole explosion
    // with one vector. The polygon and the author are dropped.
    void AddExplosion(const float p[3], PoligonoSuelo*, int32_t tipo, Bicho*) override {
        explosiones.push_back({p[0], p[1], p[2], float(tipo)});
    }
    void Impacta(Bicho*, const MensajeImpacto& m) override { impactos.push_back(m.plantilla->datos.tipo); }
    // Counts the request and gives no projectile, so a launch under test has to carry on with a
    // null one. Row 33 goes through here.
    BalaExplosiva* CreaBala(const Bicho*) override {
        ++proyectiles;
        return nullptr;
    }
    void PlaySonido(int32_t clave, const float*, int32_t, int32_t, float) override { sonidos.push_back(clave); }
    void AddRuido(int32_t clave, const float*, PoligonoSuelo*, Bicho*) override { ruidos.push_back(clave); }
    std::vector<std::vector<float>> explosiones;
    std::vector<int32_t> impactos, sonidos, ruidos;
    int proyectiles = 0;
};

// The actor stands at (500, 500) and the target 100 units along x, on a flat floor 2000 units
// wide. What a launch does to the world goes to registro, so tests check the calls and not their
// effects.
class Interaccion : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla =
            CargaFuenteSector("V 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        anteriorMundo = g_Mundo, g_Mundo = &mundo;
        // The whole game state is copied, not just the difficulty, so TearDown can put it back
        // whatever a test changed in it.
        anteriorPartida = GetEstadoPartida();
        GetEstadoPartida().dificultad = 1;
        suelo = tabla->GetSector(0)->FindPoligono(10, 10);
        ASSERT_NE(suelo, nullptr);
        cuerpo.Set(18, 3);
        Coloca(actor, 500, 500, 0);
        Coloca(blanco, 600, 500, 0);
        // The launch code reaches the recorder through a global, which holds the address of this
        // member. TearDown sets it to null before the fixture goes.
        SetServiciosInteraccion(&registro);
    }
    void TearDown() override {
        SetServiciosInteraccion(nullptr);
        mundo.tablaSectores = nullptr;
        // Tests leave addresses of their own local children in this list, and those locals are
        // gone by now. The entries are dropped without being followed.
        mundo.ninos.clear();
        g_Mundo = anteriorMundo;
        GetEstadoPartida() = anteriorPartida;
        PruebaNodosMsb::TearDown();
    }
    // Places a character without checking the point: the floor polygon is assigned even for a
    // position beyond its edge, and z is kept as given. The floor's own list of occupants is not
    // touched.
    void Coloca(Bicho& b, float x, float y, float z) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = z;
        b.poligono = suelo, b.volumen = &cuerpo, b.escenario = 0;
    }

    Mundo mundo;
    Mundo* anteriorMundo = nullptr;
    EstadoPartida anteriorPartida;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    ColisionCilindro cuerpo;
    Bicho actor{"ACTOR"}, blanco{"BLANCO"};
    Registro registro;
};

} // namespace

// The reach lies between 124 and 126 units, and a multiplier of 2 moves it to between 249 and 251.
// With the option that skips distance, the same four positions all pass.
TEST_F(Interaccion, AlcanceHorizontalDeLaPistola) {
    struct Caso {
        float distancia, multiplicador;
        bool pasa;
    } casos[] = {{124, 1, true}, {126, 1, false}, {249, 2, true}, {251, 2, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.distancia);
        Coloca(blanco, 500 + c.distancia, 500, 0);
        EXPECT_EQ(TestInteraccion2(&actor, &blanco, 2, 0, c.multiplicador), c.pasa);
        EXPECT_TRUE(TestInteraccion2(&actor, &blanco, 2, OPCION_INTERACCION_SIN_DISTANCIA, c.multiplicador));
    }
}

TEST_F(Interaccion, AlcanceConAlturaDelFusil) {
    GetEstadoPartida().dificultad = 0;
    // 100 units up: range 413 - 70 = 343, measured in 3D.
    for (auto [h, pasa] : {std::pair{328.0f, true}, std::pair{329.0f, false}}) {
        SCOPED_TRACE(h);
        // At 328 across and 100 up the distance is the root of 117584, about 342.9, just inside
        // 343. At 329 it is about 343.9 and fails, although the horizontal part alone would pass.
        Coloca(blanco, 500 + h, 500, 100);
        // Works on a copy of the row, since SetBichos stores this test's characters in it. Doing
        // so on the table entry would leave them there for later tests.
        InteraccionRec r = TablaInteracciones[9];
        r.SetBichos(&actor, &blanco);
        EXPECT_EQ(r.TestDistancia2(0), pasa);
    }
    // The crowd column has range 0 for every weapon.
    Coloca(blanco, 520, 500, 0);
    InteraccionRec r = TablaInteracciones[2];
    r.SetBichos(&actor, &blanco);
    // The same target, 20 units away, passes in column 0 on the next line, so the refusal comes
    // from the column and not from the distance.
    EXPECT_FALSE(r.TestDistancia(8, 1.0f));
    EXPECT_TRUE(r.TestDistancia(0, 1.0f));
}

TEST_F(Interaccion, DistanciaMinimaYAvance) {
    struct Caso {
        int fila;
        float distancia;
        bool pasa;
    } casos[] = {{57, 100, false}, {57, 120, true}, {35, 50, false}, {35, 100, true}};
    for (const Caso& c : casos) {
        // Packs row and distance into one number for the failure message: row 57 at 100 units
        // shows as 57100.
        SCOPED_TRACE(c.fila * 1000 + int(c.distancia));
        const float p[3] = {500 + c.distancia, 500, 0};
        InteraccionRec r = TablaInteracciones[c.fila];
        // Aims at a point instead of a character. Both rows refuse targets that are too near: row
        // 57 fails at 100 and passes at 120, row 35 fails at 50 and passes at 100.
        r.SetPos(&actor, p, 0);
        EXPECT_EQ(r.TestDistancia(0, 1.0f), c.pasa);
    }
    const float lejos[3] = {700, 500, 0};
    EXPECT_TRUE(TestInteraccion57(&actor, lejos, 0, 0, 1.0f));
}

TEST_F(Interaccion, FilasSinPuertasYEntradasMalas) {
    Bicho otro{"OTRO"};
    // The other character is in another scenario and has no place on the floor, yet row 64 accepts
    // him. It still refuses a null target.
    otro.escenario = 7;
    EXPECT_TRUE(TestInteraccion64(&actor, &otro, 0, 0, 1.0f));
    EXPECT_FALSE(TestInteraccion64(&actor, nullptr, 0, 0, 1.0f));
    // The far corner is about 1980 units from the actor. Row 70 accepts it while row 2 refuses the
    // same pair.
    Coloca(blanco, 1900, 1900, 0);
    EXPECT_TRUE(TestInteraccion70(&actor, &blanco, 0, 1.0f));
    EXPECT_FALSE(TestInteraccion2(&actor, &blanco, 2, 0, 1.0f));
    const float enSuelo[3] = {100, 100, 0}, fuera[3] = {5000, 5000, 0};
    EXPECT_TRUE(TestInteraccion59(&actor, enSuelo, 0, 0, 0, 1.0f));
    EXPECT_FALSE(TestInteraccion59(&actor, fuera, 0, 0, 0, 1.0f));
    // Brings the target to 50 units, so that what is left to explain the next refusals is the bad
    // row, the bad fourth argument or the null actor.
    Coloca(blanco, 550, 500, 0);
    EXPECT_FALSE(TestInteraccion(-1, &actor, &blanco, 0, 0, 1.0f));
    EXPECT_FALSE(TestInteraccion(kNumInteracciones, &actor, &blanco, 0, 0, 1.0f));
    EXPECT_FALSE(TestInteraccion(2, &actor, &blanco, 9, 0, 1.0f));
    EXPECT_FALSE(TestInteraccion(2, nullptr, &blanco, 0, 0, 1.0f));
    // A launch with a row past the table or without an actor must do nothing at all, which the
    // three empty records confirm.
    StartInteraccion(83, &actor, &blanco, 0, 0, 1.0f);
    StartInteraccionZona(2, nullptr, 0, 0, 0, 1.0f);
    EXPECT_TRUE(registro.impactos.empty() && registro.ruidos.empty() && registro.sonidos.empty());
    EXPECT_STREQ(GetNombreInteraccion(33), "ALIADO_DISPARA_PISTOLA_FOGUEO_POS");
    EXPECT_EQ(GetNombreInteraccion(83), nullptr);
}

TEST_F(Interaccion, FogueoNoImpactaPeroHaceRuido) {
    for (int fila : {32, 33}) {
        SCOPED_TRACE(fila);
        // Assigning over the recorder empties it in place. Its address stays the same, so the
        // services global remains valid.
        registro = Registro();
        InteraccionRec r = TablaInteracciones[fila];
        r.SetBichos(&actor, &blanco);
        r.Lanza();
        // Row 32 delivers an impact directly and asks for no projectile; row 33 does the reverse.
        // Both noises come in the same order either way, even though the projectile request was
        // answered with null.
        EXPECT_EQ(registro.impactos.size(), fila == 32 ? 1u : 0u);
        EXPECT_EQ(registro.proyectiles, fila == 32 ? 0 : 1);
        EXPECT_EQ(registro.ruidos, (std::vector<int32_t>{CodigoInteraccion("DISP"), CodigoInteraccion("PING")}));
    }
}

TEST_F(Interaccion, BazookaExplotaEnElSuelo) {
    const float p[3] = {700, 500, 40};
    StartInteraccion60(&actor, p, 0, 0, 1.0f);
    ASSERT_EQ(registro.explosiones.size(), 1u);
    // The target point was 40 units up, but the blast is placed at floor height 0. The last number
    // is the explosion type.
    EXPECT_EQ(registro.explosiones[0], (std::vector<float>{700, 500, 0, 7}));
    EXPECT_TRUE(registro.impactos.empty());
    EXPECT_EQ(registro.ruidos, (std::vector<int32_t>{0, CodigoInteraccion("EXPL")}));
    EXPECT_EQ(registro.sonidos, (std::vector<int32_t>{CodigoInteraccion("EXB2")}));
}

TEST_F(Interaccion, SinSueloNoHayExplosion) {
    const float fuera[3] = {5000, 5000, 0}, dentro[3] = {300, 300, 0};
    // A point off the floor with no polygon gives no blast, noise or sound. The same call with a
    // point and polygon on the floor does explode.
    StartInteraccion82(fuera, nullptr, 0, 0, 1.0f);
    EXPECT_TRUE(registro.explosiones.empty() && registro.ruidos.empty() && registro.sonidos.empty());
    StartInteraccion82(dentro, suelo, 0, 0, 1.0f);
    EXPECT_EQ(registro.explosiones.size(), 1u);
}

TEST_F(Interaccion, VentanaA91GradosSoloDisparaSinComprobar) {
    // The facing is the passage record's angle; the window entity itself faces the other way.
    Bicho ventana{"VENTANA"};
    Coloca(ventana, 500, 500, 0);
    DatosVentana datos;
    datos.angulo = 0;
    // Angles use the full 32-bit range for one turn, so this is 180 degrees. A rule that read the
    // entity's angle instead of the record's would give the opposite results.
    ventana.angulo = 0x80000000u;
    ventana.tipo = TPB_VENTANA, ventana.datosTipo = &datos;
    actor.ventana = &ventana;
    for (auto [grados, pasa] : {std::pair{89.0f, true}, std::pair{91.0f, false}}) {
        SCOPED_TRACE(grados);
        float a = grados * kPi / 180.0f;
        // The target moves on a circle of 100 units around the actor, so distance stays the same
        // and only direction decides.
        Coloca(blanco, 500 + 100 * std::cos(a), 500 + 100 * std::sin(a), 0);
        EXPECT_EQ(TestInteraccion11(&actor, &blanco, 2, 0, 1.0f), pasa);
        registro = Registro();
        // With the check option the launch runs the test first and fires only if it passes. The
        // next launch, without it, fires anyway, so the running count goes 1, 2 at 89 degrees and
        // 0, 1 at 91.
        StartInteraccion11(&actor, &blanco, 2, OPCION_INTERACCION_COMPRUEBA, 1.0f);
        EXPECT_EQ(registro.impactos.size(), pasa ? 1u : 0u);
        StartInteraccion11(&actor, &blanco, 2, 0, 1.0f);
        EXPECT_EQ(registro.impactos.size(), pasa ? 2u : 1u);
    }
    actor.ventana = nullptr;
    EXPECT_FALSE(TestInteraccion11(&actor, &blanco, 2, 0, 1.0f));
    // The record was declared after the window and is destroyed before it, so the pointer is
    // dropped here.
    ventana.datosTipo = nullptr;
}

TEST_F(Interaccion, AccesoresYConstantes) {
    EXPECT_EQ(GetColumnaComando(2), 4);
    EXPECT_EQ(GetColumnaComando(11), 8);
    EXPECT_EQ(GetColumnaComando(9), 0);
    for (int d = 0; d < 3; ++d) {
        dificultadMision = d;
        EXPECT_EQ(GetTablaDificultad1(3), 600.0f);
        EXPECT_EQ(GetTablaDificultad4(8), 0.0f);
    }
    dificultadMision = 0;
    // Each row has 27 values in groups of three, so index 143 is row 5, group 2, third value.
    EXPECT_EQ(TablaAlcances[5 * 27 + 2 * 3 + 2], 172.5f);
    EXPECT_EQ(GetCodigoSonidoPIS2(), CodigoInteraccion("PIS2"));
}

TEST_F(Interaccion, Relaciones) {
    PosMundo a{0, 0, 0, suelo}, b{5, 0, 0, suelo}, c{5.01f, 0, 0, suelo}, d{1, 0, 0, nullptr};
    // A distance of exactly 5 still counts as near and 5.01 does not. A position without a polygon
    // is near nobody, even at 1 unit, and its distance is the not-comparable value.
    EXPECT_TRUE(IsPosicionCerca(a, b));
    EXPECT_FALSE(IsPosicionCerca(a, c));
    EXPECT_FALSE(IsPosicionCerca(a, d));
    EXPECT_EQ(Distancia2Posiciones(a, d), kDistanciaNoComparable);
    EXPECT_EQ(DiferenciaAngulo(0, 0x80000000u), 0x7FFFFFFFu);
    EXPECT_EQ(DiferenciaAngulo(10, 0xFFFFFFF6u), 20u);
    const float puntos[][2] = {{600, 500}, {400, 500}, {500, 600}, {500, 400}, {450, 520}};
    // The angle is taken to each side of the facing: 180 covers the full circle, 0 covers nothing,
    // not even straight ahead, and 179.9 still misses the point directly behind.
    for (const auto& p : puntos) {
        EXPECT_TRUE(TestAnguloVision(&actor, p, 180));
        EXPECT_FALSE(TestAnguloVision(&actor, p, 0));
    }
    const float detras[2] = {400, 500};
    EXPECT_FALSE(TestAnguloVision(&actor, detras, 179.9f));
    // Radius 10 in the fourth word: 5099 kept, 5100 out of reach.
    DatosEspecificos datos;
    datos.palabras[3] = std::bit_cast<int32_t>(10.0f);
    blanco.datosTipo = &datos;
    // The result is a squared distance: 71, 7 and 3 give 5041 + 49 + 9 = 5099. The next position,
    // 70, 14 and 2, gives 4900 + 196 + 4 = 5100 and is already out.
    Coloca(blanco, 571, 507, 3);
    EXPECT_EQ(DistanciaCercania(&actor, &blanco), 5099.0f);
    Coloca(blanco, 570, 514, 2);
    EXPECT_EQ(DistanciaCercania(&actor, &blanco), kDistanciaNoComparable);
    blanco.escenario = 1;
    EXPECT_EQ(Distancia2Bichos(&actor, &blanco), kDistanciaNoComparable);
    blanco.datosTipo = nullptr;
}

// Near and visible: the other's own body, where the segment to him ends, does not hide him; a third
// body between the two does.
TEST_F(Interaccion, CercaYVisibleNoLoTapaElOtro) {
    Bicho medio{"MEDIO"};
    Coloca(blanco, 530, 500, 0);
    Coloca(medio, 800, 500, 0);
    // The sight line looks at the floor's occupant list, which Coloca does not fill. All three
    // bodies are entered, including both ends of the line, so ignoring the ends is really tested.
    for (Bicho* b : {&actor, &blanco, &medio}) {
        Ocupante o;
        o.SetBicho(b);
        suelo->ocupantes.push_back(o);
    }
    // The flag and the list go together: both are set here, and both are cleared at the end,
    // because the list names a local character.
    suelo->flags |= PoligonoSuelo::kConOcupantes;
    EXPECT_TRUE(TestCercaYVisible(&actor, &blanco, 7, 1500));
    EXPECT_TRUE(TestCercaYVisible(&blanco, &actor, 7, 1500));
    EXPECT_FALSE(TestCercaYVisible(&actor, &blanco, 7, 900)); // 30 away: 900 is not below the limit
    // Moves the third body from beyond the target to halfway between the two. The limit is still
    // 1500, so only the blocked line can make this fail.
    Coloca(medio, 515, 500, 0);
    EXPECT_FALSE(TestCercaYVisible(&actor, &blanco, 7, 1500));
    suelo->ocupantes.clear();
    suelo->flags &= ~PoligonoSuelo::kConOcupantes;
}

TEST_F(Interaccion, ImpactoActivaExplosivo) {
    DatosEspecificos datos;
    datos.palabras[3] = std::bit_cast<int32_t>(10.0f);
    blanco.datosTipo = &datos;
    PlantillaOrden p;
    MensajeImpacto m;
    m.plantilla = &p;
    p.Set(2);
    EXPECT_FALSE(ImpactoActivaExplosivo(&blanco, m));
    p.Set(1);
    EXPECT_TRUE(ImpactoActivaExplosivo(&blanco, m));
    Bicho nino{"NINO"};
    // A child 110 units from the explosive stops it from being set off, until bit 0x2 of his
    // flagsD takes him out of the check.
    Coloca(nino, 600 + 110, 500, 0);
    mundo.ninos.push_back(&nino);
    EXPECT_FALSE(ImpactoActivaExplosivo(&blanco, m));
    nino.flagsD = 0x2;
    EXPECT_TRUE(ImpactoActivaExplosivo(&blanco, m));
    blanco.datosTipo = nullptr;
}

TEST_F(Interaccion, ReglasDeArma) {
    Personaje p;
    actor.personaje = &p;
    blanco.flagsA = 0x2;
    EXPECT_FALSE(TestAccionSobreBicho(&blanco, &actor, ACCION_ARMA_PISTOLA, false));
    EXPECT_TRUE(TestAccionSobreBicho(&blanco, &actor, ACCION_ARMA_PISTOLA_LIBRE, false));
    EXPECT_FALSE(TestAccionSobreBicho(&blanco, &actor, 6, false));
    // Carrying the scoped rifle is not enough: the action is allowed only once capability bit 8 is
    // set as well.
    p.armaFusilMirilla = 1;
    EXPECT_FALSE(TestAccionSobreBicho(&blanco, &actor, ACCION_ARMA_MIRILLA, false));
    p.capacidades[0] = 1u << 8;
    EXPECT_TRUE(TestAccionSobreBicho(&blanco, &actor, ACCION_ARMA_MIRILLA, false));
    // A barrel with a child near is not shot at.
    blanco.tipo = 66;
    Bicho nino{"NINO"};
    mundo.ninos.push_back(&nino);
    // The free pistol action passed on this same target before its type became 66. Now a child 150
    // units away blocks it and one at 200 does not.
    for (auto [d, pasa] : {std::pair{150.0f, false}, std::pair{200.0f, true}}) {
        SCOPED_TRACE(d);
        Coloca(nino, 600 + d, 500, 0);
        EXPECT_EQ(TestAccionSobreBicho(&blanco, &actor, ACCION_ARMA_PISTOLA_LIBRE, false), pasa);
    }
    actor.personaje = nullptr;
}

TEST_F(Interaccion, GastaMunicionRifle) {
    ContenidoBicho contenido;
    contenido.Init(&actor);
    actor.contenido = &contenido;
    Bicho rifle{"RIFLE"};
    DatosEspecificos datos;
    rifle.tipo = TPB_RIFLE_FRANCO, rifle.datosTipo = &datos;
    ASSERT_EQ(contenido.Add(&rifle), 0);
    // 32000 stays as it is when fired, so it works as an endless supply. Other counts go down by
    // one, and 0 stays 0 instead of turning negative.
    for (auto [antes, despues] : {std::pair{32000, 32000}, std::pair{1, 0}, std::pair{0, 0}}) {
        datos.palabras[1] = antes;
        GastaMunicionRifle(&actor);
        EXPECT_EQ(datos.palabras[1], despues);
    }
    // The rifle was declared after the contents and is destroyed first, so it must leave the list
    // before the test ends.
    contenido.Remove(&rifle);
    actor.contenido = nullptr;
}
