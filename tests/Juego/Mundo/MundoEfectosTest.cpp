// The world's graphic effects, splashes and projectiles: refusal while their list is walked, the
// passes that end them, the projectile's one-tick hit test, the explosion's effects by ground
// kind, and the saved projectiles, explosions and decorative effects.
#include "ConstructorDatos/EscritorGrl.h"
#include "EngineGrafico/EfectoMundo.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEfectosSuelo.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEFondoObjetos.h"
#include "Juego/Acciones/AccionesPisadas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Efectos/EfectoSalpicadura.h"
#include "Juego/Efectos/EfectosEscenario.h"
#include "Juego/Efectos/EfectosHumo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/AvisosVisores.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"
#include "Juego/Proyectiles/BalaExplosiva.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"
#include "utils/StreamGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// An effect with a fixed life: v counts the updates it lasts, and the last one clears escena, by
// which the world's pass knows it has ended and deletes it. With v = 1 it goes in the first pass,
// with v = 3 in the third. Deletions are counted through an int owned by the test, which must
// outlive the effect.
class EfectoContado : public EfectoMundo {
public:
    EfectoContado(GEEscena* e, int v, int* b) : vida(v), borrados(b) { escena = e; }
    ~EfectoContado() override { ++*borrados; }
    void Update() override {
        actualizaciones++;
        // The hook runs before the life is counted down, so it also runs on the last update, while
        // the world is still walking its list.
        if (alActualizar) alActualizar();
        if (--vida <= 0) escena = nullptr;
    }
    int vida, actualizaciones = 0;
    int* borrados;
    std::function<void()> alActualizar;
};

// The splash counterpart of EfectoContado. It signals its end through acabado instead of a cleared
// scene, so acabado has to start at 0. With v = 2 it ends on the second update.
class SalpicaduraContada : public EfectoPuntual {
public:
    SalpicaduraContada(int v, int* b) : vida(v), borrados(b) { acabado = 0; }
    ~SalpicaduraContada() override { ++*borrados; }
    void Arranca() override {}
    void Update() override {
        if (--vida <= 0) acabado = 1;
    }
    int vida;
    int* borrados;
};

// A projectile that notes whom it hits, in order, instead of harming them, and that refuses the
// one character in rechazado. This leaves the choice of targets as the thing under test.
class BalaPrueba : public BalaExplosiva {
public:
    bool IsObjetivoValido(Bicho* b) override { return b != rechazado; }
    void ImpactaBicho(Bicho* b) override { golpes.push_back(b); }
    float GetParametroA() const override { return 10.0f; }
    float GetParametroB() const override { return 15.0f; }
    int32_t GetValor() const override { return 1; }
    void Update() override {
        BalaExplosiva::Update();
        // The base update runs first, so ticks already counts the current update. Starting from 0,
        // it reaches 3 on the third update and the projectile reports itself idle then.
        if (ticks >= 3) ocioso = 1;
    }
    Bicho* rechazado = nullptr;
    std::vector<Bicho*> golpes;
};

// A cylinder of radius 10 and height 10 standing at (x, 50, z).
struct Blanco {
    // The character points at the cylinder inside this same object, so a Blanco must stay where it
    // was built: a copy would still point at the first one's cylinder.
    Blanco(const char* nombre, float x, float z, PoligonoSuelo* pol) : bicho(nombre) {
        vol.Set(10, 10);
        bicho.volumen = &vol;
        bicho.pos[0] = x, bicho.pos[1] = 50, bicho.pos[2] = z;
        bicho.poligono = pol;
    }
    // vol is declared after bicho and so is destroyed before it. Clearing the pointer here keeps
    // the character's own destruction from meeting a dead cylinder.
    ~Blanco() { bicho.volumen = nullptr; }
    Bicho bicho;
    ColisionCilindro vol;
};

// Scenario 0 has a scene and the sector of two floors; the effects library is the demo's.
class MundoEfectosLista : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the first ASSERT, because TearDown runs even when SetUp stops halfway and
        // puts this value back.
        anterior = g_Mundo;
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        Escenario& e = escenarios.escenarios[0];
        e.escena = std::make_unique<GEEscena>();
        ASSERT_EQ(e.escena->CreaVacia(1, 1), 0);
        e.tipo = Escenario::TIPO_3D;
        // Two floors side by side that share the edge at x = 200: pol[0] covers x 0 to 200 and
        // pol[1] x 200 to 400, both with y 0 to 100. The second has ground kind 2.
        sectores = CargaFuenteSector("V 0 0\nV 200 0\nV 400 0\nV 0 100\nV 200 100\nV 400 100\n"
                                     "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 1 2 5 4 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(sectores);
        mundo.gestorEscenarios = &escenarios;
        mundo.tablaSectores = sectores.get();
        g_Mundo = &mundo;
        FicheroMemoria fx(GrlEfectosDemo());
        ASSERT_EQ(libreria.CargaDeStream(&fx), 0);
        // The global keeps pointing at the fixture's library, so TearDown has to clear it before
        // the fixture is destroyed.
        SetLibreriaEfectos(&libreria);
        for (int i = 0; i < 2; i++) pol[i] = sectores->GetSector(0)->GetPoligono(i);
    }
    void TearDown() override {
        // Tests list characters that live on their own stack, and those are gone by the time
        // TearDown runs. The lists are emptied first, so that nothing below reaches a dead
        // character. Effects, explosions and decorative effects go next, while the library, the
        // scenario and the floors are still in place.
        mundo.categorias[3].miembros.Vacia();
        mundo.bichos.miembros.Vacia();
        mundo.BorraEfectos();
        mundo.BorraExplosiones();
        mundo.VaciaChuminadas();
        SetLibreriaEfectos(nullptr);
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
    GEEscena* Escena() { return escenarios.escenarios[0].escena.get(); }
    // Counts what the scene holds over its four list types, skipping a type without a list. A
    // count of 0 after the effects end shows that they took their objects out of the scene.
    int32_t ObjetosEscena() {
        int32_t n = 0;
        for (int l = 0; l < 4; l++)
            if (auto* lista = Escena()->GetListaTipo(l)) n += lista->GetNumElementos();
        return n;
    }

    // Members are destroyed in reverse order, so the world goes before the sectors and scenarios
    // it refers to. Keep mundo declared after both.
    GestorEscenarios escenarios;
    std::unique_ptr<TablaSectores> sectores;
    Mundo mundo;
    Mundo* anterior = nullptr;
    GELibreriaGrafica libreria;
    PoligonoSuelo* pol[2] = {};
};

// Saves through f, whose first argument is the mode (1 writes, 0 reads), and returns the bytes
// written. It uses EXPECT because gtest's ASSERT macros need a function that returns void, so a
// failed save is reported and the test goes on.
template <class F> std::vector<uint8_t> Graba(F f) {
    StreamGrabacionEscritura w(1024, 1024);
    EXPECT_EQ(f(1, &w), 0) << w.GetError();
    return BytesEscritos(w);
}

} // namespace

TEST_F(MundoEfectosLista, EfectosYSalpicadurasDuranHastaSuFinYRechazanAltasDuranteLaPasada) {
    int borrados = 0, salpicadurasBorradas = 0;
    auto* corto = new EfectoContado(Escena(), 1, &borrados);
    auto* largo = new EfectoContado(Escena(), 3, &borrados);
    ASSERT_EQ(mundo.AddEfecto(corto), 0);
    ASSERT_EQ(mundo.AddEfecto(largo), 0);
    // An effect made during the pass is refused and stays with its maker.
    EfectoContado tardio(Escena(), 1, &borrados);
    // Starts at -1, a value AddEfecto is not expected to return, so the check for 1 below also
    // fails if the hook did not run.
    int rechazo = -1;
    largo->alActualizar = [&] { rechazo = mundo.AddEfecto(&tardio); };
    ASSERT_EQ(mundo.AddSalpicadura(new SalpicaduraContada(2, &salpicadurasBorradas)), 0);

    mundo.ActualizaEfectos();
    mundo.ActualizaSalpicaduras();
    // After one pass the short effect has ended and been deleted, the long one has 2 updates left
    // and the splash 1. The refused effect is on the stack; had the list taken it, the world would
    // delete memory it does not own.
    EXPECT_EQ(rechazo, 1);
    EXPECT_EQ(borrados, 1);
    EXPECT_EQ(mundo.efectos.GetNumElementos(), 1);
    EXPECT_EQ(mundo.salpicaduras.GetNumElementos(), 1);
    largo->alActualizar = nullptr;
    for (int i = 0; i < 2; i++) {
        mundo.ActualizaEfectos();
        mundo.ActualizaSalpicaduras();
    }
    // Two more passes end the long effect on its third update and the splash on its second. The
    // count is 2 and not 3 because tardio, which stayed out of the list, is destroyed only when
    // the test returns.
    EXPECT_EQ(borrados, 2);
    EXPECT_EQ(salpicadurasBorradas, 1);
    EXPECT_TRUE(mundo.efectos.IsVacia());
    EXPECT_TRUE(mundo.salpicaduras.IsVacia());
    EXPECT_EQ(mundo.AddEfecto(nullptr), 1);
}

TEST_F(MundoEfectosLista, ProyectilPruebaUnSoloTickYAvisaATodosLosAlcanzados) {
    auto otra = CargaFuenteSector("V 0 0\nV 200 0\nV 0 100\nV 200 100\nPOLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(otra);
    // The projectile will stand at (100, 50, 0). CERCA is 10 units away and TOCANDO 15, while
    // LEJOS is 30 away, past the 10 of its own radius plus either of the projectile's parameters,
    // 10 or 15. ENCIMA begins at height 16 and DEBAJO ends at -1, so both miss by height alone.
    Blanco cerca("CERCA", 110, 0, pol[0]);
    Blanco tocando("TOCANDO", 85, 0, pol[0]);
    Blanco lejos("LEJOS", 130, 0, pol[0]);
    Blanco encima("ENCIMA", 100, 16, pol[0]);
    Blanco debajo("DEBAJO", 100, -11, pol[0]);
    // The next three stand exactly where the projectile is, so distance cannot excuse them: one is
    // on a floor of another sector, one is refused by IsObjetivoValido and one loses its volume
    // below.
    Blanco otroSector("OTRO", 100, 0, otra->GetSector(0)->GetPoligono(0));
    Blanco rechazado("RECHAZADO", 100, 0, pol[0]);
    Blanco sinVolumen("SINVOLUMEN", 100, 0, pol[0]);
    sinVolumen.bicho.volumen = nullptr;
    // The targets go straight into the members of category 3, without the queue, and into no other
    // list, so this is where the projectile has to find them.
    for (Blanco* b : {&cerca, &tocando, &lejos, &encima, &debajo, &otroSector, &rechazado, &sinVolumen})
        mundo.categorias[3].miembros.Add(&b->bicho);

    struct Caso {
        const char* nombre;
        uint8_t prueba, golpeado;
        size_t golpes;
    };
    const Caso casos[] = {
        {"started for hitting", 1, 0, 2},
        {"started without hit test", 0, 0, 0},
        {"already delivered a hit", 1, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto* b = new BalaPrueba;
        // The state is set by hand instead of through Init and Dispara, so that each case chooses
        // flagDisparo and flagTipo itself and ticks starts at 0.
        b->pos[0] = 100, b->pos[1] = 50, b->pos[2] = 0;
        b->poligono = pol[0];
        b->rechazado = &rechazado.bicho;
        b->activo = 1;
        b->flagDisparo = c.prueba;
        b->flagTipo = c.golpeado;
        b->ocioso = 0;
        b->ticks = 0;
        ASSERT_EQ(mundo.AddProyectil(b), 0);
        // Tested on the second pass only, after its first update.
        mundo.ActualizaProyectiles();
        EXPECT_TRUE(b->golpes.empty());
        mundo.ActualizaProyectiles();
        // Fatal, since the hits are indexed next. They come in the order in which the targets were
        // listed, CERCA before TOCANDO.
        ASSERT_EQ(b->golpes.size(), c.golpes);
        if (c.golpes == 2) {
            EXPECT_EQ(b->golpes[0], &cerca.bicho);
            EXPECT_EQ(b->golpes[1], &tocando.bicho);
        }
        // It reports its end on the third update and leaves the list.
        mundo.ActualizaProyectiles();
        EXPECT_TRUE(mundo.proyectiles.IsVacia());
    }
}

TEST(EfectoExplosion, FilasDeTamanoYPlanPorTerreno) {
    // Outside the table an empty row: no mark, no smoke, no fire.
    for (int32_t t : {-1, 11, 1000}) {
        const DatosExplosion& d = GetDatosExplosion(t);
        EXPECT_EQ(d.marca + d.fuego + d.humo + d.variante + d.nivel, 0) << t;
    }
    EXPECT_EQ(GetDatosExplosion(7).humo, 30);
    EXPECT_EQ(GetDatosExplosion(2).variante, 5);

    // A ground and size with the plan expected for them. imagenes and alzados run in parallel, one
    // entry per step; the number of steps is checked against imagenes alone, so a new row must
    // give both the same length.
    struct Caso {
        const char* nombre;
        uint8_t terreno, suelo;
        int32_t tamano;
        std::vector<std::string> imagenes;
        std::vector<float> alzados;
        bool marca;
    };
    // The terrain decides first: deep water gives its splash although its row also has ground kind
    // 2. Terrain 0 leads to the soil and flash steps. The last two rows differ only in ground
    // kind, 4 against 3, so the mark hangs on that.
    const Caso casos[] = {
        {"snow: no asphalt effect", TERRENOGRAFICO_NIEVE, 0, 1, {"ExplAdd00", "exp_hl"}, {0, 0}, true},
        {"ice", TERRENOGRAFICO_HIELO, 0, 3, {"ExplAdd00", "exp_hl"}, {0, 0}, false},
        {"shore: raised spray and the splash", TERRENOGRAFICO_ORILLA, 0, 2, {"exp_pl", "JumpSplash"}, {1, 0}, true},
        {"deep water: only the splash", TERRENOGRAFICO_AGUA_PROFUNDA, 2, 2, {"JumpSplash"}, {0}, false},
        {"asphalt: soil and a raised flash", 0, 0, 5, {"ExplSol00", "ExplAdd00"}, {0, 1}, true},
        {"ground kind 4 keeps no mark", 0, 4, 1, {"ExplSol00", "ExplAdd00"}, {0, 1}, false},
        {"ground kind 3 keeps the mark", 0, 3, 1, {"ExplSol00", "ExplAdd00"}, {0, 1}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const PlanEfectoExplosion plan = PlanificaEfectoExplosion(c.terreno, c.suelo, c.tamano);
        ASSERT_EQ(plan.numPasos, int32_t(c.imagenes.size()));
        for (int32_t i = 0; i < plan.numPasos; i++) {
            EXPECT_EQ(plan.pasos[i].Imagenes(), c.imagenes[size_t(i)]);
            EXPECT_FLOAT_EQ(plan.pasos[i].alzado, c.alzados[size_t(i)]);
            if (!plan.pasos[i].nombrado) continue;
            EXPECT_EQ(plan.pasos[i].imagenes, 25);
        }
        EXPECT_EQ(plan.marca, c.marca);
    }
    // The asphalt soil takes the row's variant and level; the flash is variant 0, additive.
    const PlanEfectoExplosion p5 = PlanificaEfectoExplosion(0, 0, 2);
    // The row for size 2 has variant 5, as checked at the top of this test, and the soil step
    // carries it with level 3.
    EXPECT_STREQ(p5.pasos[0].base, "CscAsfalto");
    EXPECT_EQ(p5.pasos[0].variante, 5);
    EXPECT_EQ(p5.pasos[0].nivel, 3);
    EXPECT_EQ(p5.pasos[1].variante, 0);
    EXPECT_EQ(p5.pasos[1].flag, 1);
    EXPECT_FLOAT_EQ(PlanificaEfectoExplosion(TERRENOGRAFICO_ORILLA, 0, 0).pasos[1].tam, 30.0f);
}

// Runs the explosion in a real scene, with one row for each count of effects and decorative
// effects. Size 9 gives 11 fires and 1 smoke, 12 in all; size 7 gives the smoke alone. Without a
// floor nothing is made, even at size 9.
TEST_F(MundoEfectosLista, EfectoDeExplosionEnLaEscena) {
    struct Caso {
        const char* nombre;
        int poligono; // -1: none
        uint8_t terreno;
        int32_t tamano;
        int32_t efectos, chuminadas;
    };
    const Caso casos[] = {
        {"dry ground", 0, 0, 2, 2, 0},
        {"size beyond the table", 0, 0, 99, 2, 0},
        {"smoke of size 7", 0, 0, 7, 2, 1},
        {"size 9 adds eleven fires and smoke", 0, 0, 9, 2, 12},
        {"deep water", 1, TERRENOGRAFICO_AGUA_PROFUNDA, 2, 1, 0},
        {"shore", 0, TERRENOGRAFICO_ORILLA, 2, 2, 0},
        {"no floor", -1, 0, 9, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const float p[3] = {50, 50, 0};
        // The terrain is written into the fixture's own floor, so it is put back to 0 at the end
        // of the case; otherwise the next row on that floor would inherit it.
        if (c.poligono >= 0) pol[c.poligono]->terreno = c.terreno;
        mundo.AddEfectoExplosion(p, c.poligono < 0 ? nullptr : pol[c.poligono], c.tamano);
        EXPECT_EQ(mundo.efectos.GetNumElementos(), c.efectos);
        EXPECT_EQ(int32_t(mundo.chuminadas.size()), c.chuminadas);
        if (EfectoMundo* e = mundo.efectos.GetPrimero()) {
            // typeid compares the exact class, so a class derived from it would fail here, where a
            // dynamic_cast would let it pass.
            EXPECT_EQ(typeid(*e), typeid(GEEfectoSueloNombrado));
        }
        if (c.chuminadas > 0) {
            int32_t fuegos = 0;
            for (AnimadorEscenario* a : mundo.chuminadas) fuegos += dynamic_cast<FUEGO*>(a) != nullptr;
            EXPECT_EQ(fuegos, c.tamano == 9 ? 11 : 0);
        }
        if (c.efectos > 0) {
            EXPECT_GT(ObjetosEscena(), 0);
        }
        // The effects play out in the world's pass and take their scene objects with them.
        for (int i = 0; i < 1000 && !mundo.efectos.IsVacia(); i++) mundo.ActualizaEfectos();
        EXPECT_TRUE(mundo.efectos.IsVacia());
        // Emptied before the scene is counted, so their objects do not show up in it, and so the
        // next case counts from zero.
        mundo.VaciaChuminadas();
        EXPECT_EQ(ObjetosEscena(), 0);
        if (c.poligono >= 0) pol[c.poligono]->terreno = 0;
    }
}

TEST_F(MundoEfectosLista, UnaExplosionDejaSuMarcaEnElSueloYHaceTemblarLaCamara) {
    struct Temblores : AvisosVisores {
        // Notes the scenario and x of each shake. A shake without a position is stored as -1,
        // which none of the explosions here use as their x.
        void Tiembla(int32_t e, const float* p) override {
            escenarios.push_back(e);
            x.push_back(p ? p[0] : -1.0f);
        }
        std::vector<int32_t> escenarios;
        std::vector<float> x;
    } temblores;
    // The world's notices now go to an object on this test's stack, so it is taken out again
    // before the test returns.
    SetAvisosVisores(&temblores);
    GEFondoObjetos& marcas = Escena()->objetosFondo;
    ASSERT_TRUE(marcas.iniciado);
    // Dry ground: a scorch of 500 ticks where it burst.
    const float seco[3] = {50, 50, 0};
    mundo.AddEfectoExplosion(seco, pol[0], 2);
    ASSERT_EQ(marcas.GetNumSprites(), 1);
    EXPECT_EQ(marcas.GetSprite(0)->vida, GEFondoObjetos::kVidaSprite);
    EXPECT_EQ(marcas.GetSprite(0)->pos.x, 50.0f);
    // Water keeps no mark, a size without one leaves none; both shake the camera.
    const float agua[3] = {300, 50, 0};
    mundo.AddEfectoExplosion(agua, pol[1], 2);
    mundo.AddEfectoExplosion(seco, pol[0], 3);
    // Of the three explosions only the first leaves a mark: the second falls on pol[1], and the
    // third repeats the first's place and floor with size 3, so the size alone makes the
    // difference. The shakes arrive in the order of the calls.
    EXPECT_EQ(marcas.GetNumSprites(), 1);
    EXPECT_EQ(temblores.escenarios, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(temblores.x, (std::vector<float>{50.0f, 300.0f, 50.0f}));
    // The mark fades with the scene's ticks and goes.
    for (int32_t i = 0; i < GEFondoObjetos::kVidaSprite; i++) Escena()->Update();
    EXPECT_EQ(marcas.GetNumSprites(), 0);
    SetAvisosVisores(nullptr);
}

TEST_F(MundoEfectosLista, LasPisadasDeUnAndarinQuedanEnElSueloDeSuEscenario) {
    // A motor with a constant speed of 1, so that the character counts as walking although the
    // test moves it by hand.
    struct MotorAndando : Motor {
        float GetVelocidad() override { return 1.0f; }
    } motor;
    Bicho andarin("COMANDO");
    pol[0]->flags |= 0x400;
    andarin.poligono = pol[0];
    andarin.motor = &motor;
    andarin.tipoMotor = 1;
    andarin.pos[0] = 10;
    andarin.pos[1] = 50;
    Ac_DejarPisadasGraficas pisadas;
    ASSERT_EQ(pisadas.Init(nullptr), 0);
    ASSERT_EQ(pisadas.SetBicho(&andarin), 0);
    pisadas.Activa();
    // The walk covers 65 units, one per tick. At a mark every 20 units that gives 3 footprints,
    // with 5 units left over.
    for (int i = 0; i < 65; i++) {
        andarin.pos[0] += 1;
        pisadas.Tick();
    }
    // A mark every 20 units, 6 units to either side of the path.
    GEFondoObjetos& marcas = Escena()->objetosFondo;
    ASSERT_EQ(marcas.GetNumHuellas(), 3);
    EXPECT_EQ(marcas.GetHuella(0)->vida, GEFondoObjetos::kVidaHuella);
    EXPECT_NEAR(std::fabs(marcas.GetHuella(0)->pos.y - 50.0f), 6.0f, 1e-3);
    // The path runs along y = 50. Two prints 6 units off it add up to 100 only when they lie on
    // opposite sides, 44 and 56, so this shows that the feet alternate.
    EXPECT_NEAR(marcas.GetHuella(0)->pos.y + marcas.GetHuella(1)->pos.y, 100.0f, 1e-3);
    andarin.motor = nullptr;
    pol[0]->flags &= ~0x400u;
}

TEST_F(MundoEfectosLista, ProyectilesGuardadosVuelvenPorSuTipo) {
    Bicho tirador("TIRADOR");
    // The shooter has to be among the world's characters, since the load must find it there to
    // restore the projectile's reference to it.
    mundo.bichos.miembros.Add(&tirador);
    auto* b = new BalaExplosivaTipo1;
    const float p[3] = {10, 20, 0};
    // Not drawn: no scene is needed.
    ASSERT_EQ(b->Init(&tirador, p, pol[0], 6, 0, 0, 0, 0, 0), 0);
    b->Dispara(0);
    // A count that a fresh shot would not have, so the check after loading shows that it came from
    // the saved bytes.
    b->ticks = 4;
    ASSERT_EQ(mundo.AddProyectil(b), 0);
    const auto a = Graba([&](int g, StreamGrabacion* s) { return mundo.SerializaProyectiles(g, s); });

    auto r = Lector(a);
    ASSERT_EQ(mundo.SerializaProyectiles(0, r.get()), 0) << r->GetError();
    // One and not two: loading replaces the projectiles in the list instead of adding to them.
    // From here on the test uses the loaded one, not b.
    ASSERT_EQ(mundo.proyectiles.GetNumElementos(), 1);
    BalaExplosiva* vuelta = mundo.proyectiles.GetPrimero();
    EXPECT_NE(dynamic_cast<BalaExplosivaTipo1*>(vuelta), nullptr);
    EXPECT_EQ(vuelta->GetTirador(), &tirador);
    EXPECT_EQ(vuelta->poligono, pol[0]);
    EXPECT_EQ(vuelta->ticks, 4);
    EXPECT_EQ(Graba([&](int g, StreamGrabacion* s) { return mundo.SerializaProyectiles(g, s); }), a);

    // An unknown kind fails the load; no projectile is given no stream.
    std::vector<uint8_t> mala = a;
    // The count takes the first 4 bytes, so byte 4 is the start of the first projectile's kind.
    mala[4] = 7;
    auto rm = Lector(mala);
    EXPECT_EQ(mundo.SerializaProyectiles(0, rm.get()), 1);
    EXPECT_EQ(mundo.SerializaProyectiles(1, nullptr), 1);
}

TEST_F(MundoEfectosLista, ExplosionesYChuminadasGuardadasDanLosMismosBytes) {
    Bicho causante("CAUSANTE"), herido("HERIDO");
    mundo.bichos.miembros.Add(&causante);
    mundo.bichos.miembros.Add(&herido);
    const float p[3] = {50, 50, 0};
    ASSERT_EQ(mundo.AddExplosion(p, pol[0], 3, &causante), 0);
    Explosion* e = mundo.explosiones.GetPrimero();
    // One growth takes the explosion to tick 1 and radius 20. Both are checked after the load, so
    // it has to resume midway instead of starting over.
    e->Crece();
    e->golpeados.Add(&herido);
    ASSERT_EQ(mundo.AddHumo(0, p, 10, 20, 0, 30, nullptr), 0);
    ASSERT_EQ(mundo.chuminadas.size(), 1u);
    // Taken before the load, which makes a new object; the loaded effect must be found under the
    // same key.
    const int32_t id = mundo.chuminadas[0]->GetId();
    // Both lists share one stream, so they must be read in the order they were written. If the
    // explosions fail, the decorative effects are not tried and the result is 1.
    auto graba = [&](int g, StreamGrabacion* s) {
        return mundo.SerializaExplosiones(g, s) || mundo.SerializaChuminadas(g, s) ? 1 : 0;
    };
    const auto a = Graba(graba);

    auto r = Lector(a);
    ASSERT_EQ(graba(0, r.get()), 0) << r->GetError();
    // Nothing is left over, so the two loaders read exactly as many bytes as the two savers wrote.
    EXPECT_EQ(r->GetRestante(), 0);
    ASSERT_EQ(mundo.explosiones.GetNumElementos(), 1);
    e = mundo.explosiones.GetPrimero();
    EXPECT_EQ(e->causante, &causante);
    EXPECT_TRUE(e->golpeados.Contiene(&herido));
    EXPECT_FLOAT_EQ(e->radio, 20.0f);
    EXPECT_EQ(e->ticks, 1);
    EXPECT_EQ(e->poligono, pol[0]);
    ASSERT_EQ(mundo.chuminadas.size(), 1u);
    EXPECT_NE(dynamic_cast<HUMO*>(mundo.chuminadas[0]), nullptr);
    EXPECT_EQ(mundo.FindChuminadaClave(id), mundo.chuminadas[0]);
    EXPECT_EQ(Graba(graba), a);
}

TEST_F(MundoEfectosLista, ExplosionOChuminadaDanadaFallaLaCarga) {
    const float p[3] = {50, 50, 0};
    ASSERT_EQ(mundo.AddExplosion(p, pol[0], 4, nullptr), 0);
    const auto explosion = Graba([&](int g, StreamGrabacion* s) { return mundo.SerializaExplosiones(g, s); });
    ASSERT_EQ(mundo.AddHumo(0, p, 10, 20, 0, 30, nullptr), 0);
    const auto humo = Graba([&](int g, StreamGrabacion* s) { return mundo.SerializaChuminadas(g, s); });
    // The explosion's last word is its ticks, after its duration.
    std::vector<uint8_t> tardia = explosion;
    // Words are stored low byte first, so the byte 4 from the end is the low byte of ticks. The
    // explosion has not grown yet, and 99 there makes ticks 99.
    tardia[tardia.size() - 4] = 99;
    // The kind name "HUMO" follows the count and the name's length.
    std::vector<uint8_t> desconocida = humo;
    // Count and length take 4 bytes each, so the name starts at byte 8 and becomes "XUMO", a kind
    // that is not registered.
    desconocida[8] = 'X';
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> bytes;
        bool chuminada;
    };
    // The first cut leaves a single byte of the last word. The second keeps 10 bytes: the count,
    // the name's length and "HU", so the stream ends inside the name.
    const Caso casos[] = {
        {"ticks past the duration", tardia, false},
        {"cut explosion", std::vector<uint8_t>(explosion.begin(), explosion.end() - 3), false},
        {"unknown decorative kind", desconocida, true},
        {"cut decorative effect", std::vector<uint8_t>(humo.begin(), humo.begin() + 10), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto r = Lector(c.bytes);
        EXPECT_EQ(c.chuminada ? mundo.SerializaChuminadas(0, r.get()) : mundo.SerializaExplosiones(0, r.get()), 1);
    }
}

// Saves a whole game, loads it into the same world and saves it again: the two runs of bytes must
// match, which shows that neither the load nor the second save loses or reorders anything.
TEST_F(MundoPuerto, PartidaConBoteDeHumoSalpicaduraYHumoDaLosMismosBytes) {
    FicheroMemoria fx(GrlEfectosDemo());
    GELibreriaGrafica libreria;
    ASSERT_EQ(libreria.CargaDeStream(&fx), 0);
    SetLibreriaEfectos(&libreria);
    PoligonoSuelo* poligono = mundo.GetSector(0)->GetPoligono(0);
    const float p[3] = {10, 10, 0};
    ASSERT_NE(mundo.CreaBoteHumo(p, poligono, 0x2000u), nullptr);
    int borradas = 0;
    ASSERT_EQ(mundo.AddSalpicadura(new SalpicaduraContada(5, &borradas)), 0);
    ASSERT_EQ(mundo.AddHumo(0, p, 10, 20, 0, 30, nullptr), 0);
    // Applies the queued additions, so that what was just created is in the lists when the game is
    // saved.
    mundo.AplicaColas();
    auto graba = [&]() {
        StreamGrabacionEscritura w(4096, 4096);
        EXPECT_EQ(mundo.SerializaPartida(1, &w), 0) << w.GetError();
        return BytesEscritos(w);
    };
    const auto a = graba();
    auto r = Lector(a);
    ASSERT_EQ(mundo.SerializaPartida(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(mundo.chuminadas.size(), 4u); // the demo's three and the smoke
    const auto b = graba();
    // The sizes are compared first because the loop indexes both by the length of a. Going byte by
    // byte names the offset of the first difference, which a comparison of whole vectors would
    // not.
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(b[i], a[i]) << "first difference at byte " << i;
    // The library and the deletion counter belong to this test and are gone before the fixture's
    // own cleanup. The world is emptied while both still exist, and then the global stops pointing
    // at the library.
    mundo.Vacia();
    SetLibreriaEfectos(nullptr);
}
