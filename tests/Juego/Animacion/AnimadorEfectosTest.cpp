// The animator's bone-attached effects: blood and its switch, shore splashes by floor kind, the
// blowtorch's frames, the flamethrower jet against a wall, and body fire.
#include "Juego/Animacion/Animador.h"

#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/EscritorParametros.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/ParteEfecto.h"
#include "Juego/Efectos/EfectoNombradoMundo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/ParametrosGlobales.h"

#include "comun/FicheroMemoria.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

// Describes one model whose sections each switch on a single effect, so a test gets the effect it
// wants by starting a state with Juega. QUIETO_DE_PIE has no effect flag and serves to switch the
// others off. The state names say nothing about the effect: bubbles hang on QUIETO_GIRO_90_IZQ and
// the bazooka on QUIETO_GIRO_90_DRH. CORRER_FRENADA also has two time marks, at 2 and 5, which set
// the frames of its flame and sparks.
const char* const kAni =
    "[ .REPRESENTACIONES ( [ .FIGRAF \"HUMANO.ABI\" .FILTRO NINGUNO .BAJO_DETALLE 0 .LISTADELISTASDESECUENCIAS ( [ "
    ".SECUENCIAS ( "
    "[ .SEC QUIETO_DE_PIE ] "
    "[ .SEC ANDAR .CHAPOTEO_ORILLA 1 ] "
    "[ .SEC CORRER .BLOOD 1 ] "
    "[ .SEC QUIETO_GIRO_90_IZQ .BUBBLES_SUPERFICIE 1 ] "
    "[ .SEC DISPARAR_PISTOLA .LANZALLAMAS 1 ] "
    "[ .SEC QUIETO_GIRO_90_DRH .BAZOOKA 1 ] "
    "[ .SEC CORRER_FRENADA .SOPLETE 1 .MARCAS_TIEMPO ( [ .NOMBRE INI_LLAMA .POS 2 ] [ .NOMBRE FIN_CHISPAS .POS 5 ] "
    ") ] ) ] ) ] ) ]\n";

// Scenarios 0 and 1 have scenes; 0 has the sector of a floor with a wall at x = 200 and is shown
// in a viewer.
class AnimadorEfectos : public DemoModelos {
protected:
    // The order counts at the end: the flamethrower tables take their images from the effects
    // library, so the library must be loaded and installed before they are created.
    void SetUp() override {
        DemoModelos::SetUp();
        SetGestorRepresentaciones(&gestor);
        EscribeAni("EFECTOS.ANI", kAni);
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        for (int i = 0; i < 2; i++) {
            Escenario& e = escenarios.escenarios[size_t(i)];
            e.escena = std::make_unique<GEEscena>();
            ASSERT_EQ(e.escena->CreaVacia(i + 1, 1), 0);
            e.tipo = Escenario::TIPO_3D;
        }
        // Three squares of side 100 in a row along x, with y from 0 to 100. The third is raised to
        // 500, which makes the step at x = 200 a wall for anything travelling low over the first
        // two.
        sectores = CargaFuenteSector("V 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                                     "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 2 3 7 6 ALTURA 500 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(sectores);
        mundo.gestorEscenarios = &escenarios;
        mundo.tablaSectores = sectores.get();
        // The single nonzero entry marks scenario 0 as shown. The bubble test sets it to 0 to hide
        // the surface.
        mundo.escenariosMostrados.assign(1, 1);
        g_Mundo = &mundo;
        FicheroMemoria fx(GrlEfectosDemo());
        ASSERT_EQ(libreria.CargaDeStream(&fx), 0);
        SetLibreriaEfectos(&libreria);
        CreaTablasLanzallamas();
    }
    void TearDown() override {
        // Effects are released with the animator while the scenes, the tables and the library are
        // still there; the globals are cleared after that.
        animador.Libera();
        LiberaTablasLanzallamas();
        SetLibreriaEfectos(nullptr);
        g_ParametrosGlobales = nullptr;
        g_Mundo = nullptr;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    void Carga() { ASSERT_EQ(animador.InitAnim(0, "EFECTOS.ANI", 2.0f, 10.0f, 1), 0); }
    void Juega(const char* estado) { ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion(estado), 0.0f, true), 0); }
    // One update at a given position. Tests that depend on the kind of floor pass the polygon
    // under the feet; the others leave it null.
    void Tick(float x, float y, float z, PoligonoSuelo* p = nullptr) {
        const float pos[3] = {x, y, z};
        animador.UpdateModelo(0, pos, p);
    }
    // Gives the effect hanging from a slot of the main object, or null when the slot is empty. The
    // cast is unchecked, so it may only be asked for slots that hold a ParteEfecto, here 2 for
    // blood and 5 for fire.
    GEObjetoMultiCanal* EnParte(int i) {
        auto* p = static_cast<ParteEfecto*>(animador.GetObjetoEscena()->GetObjeto(i));
        return p ? p->efecto : nullptr;
    }

    GestorEscenarios escenarios;
    std::unique_ptr<TablaSectores> sectores;
    Mundo mundo;
    GELibreriaGrafica libreria;
    ParametrosGlobales parametros;
    Animador animador;
};

TEST_F(AnimadorEfectos, LaSangreSigueALaAnimacionYSuInterruptor) {
    for (bool sinSangre : {false, true}) {
        SCOPED_TRACE(sinSangre);
        ParametrosDemo p;
        p.nombrados = {{"NO_QUIERO_SANGRE", "BOOL", sinSangre ? "1" : "0"}};
        // The switch is read from a data file, so each round writes it again and reloads the
        // parameters before the animation that would bleed is started.
        ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/PARGLOBAL.DAT", TextoParametros(p)));
        ASSERT_EQ(parametros.Reload(), 0);
        g_ParametrosGlobales = &parametros;
        Carga();
        Juega("CORRER");
        EXPECT_EQ(animador.GetEstadoActual(), FindIdAnimacion("CORRER")) << "the animation plays either way";
        if (sinSangre) {
            EXPECT_EQ(animador.GetSangre(), nullptr);
        } else {
            ASSERT_NE(animador.GetSangre(), nullptr);
            EXPECT_EQ(EnParte(2), animador.GetSangre());
        }
        // The burst runs out by itself and its part is emptied.
        for (int i = 0; i < 2000 && animador.GetSangre(); i++) Tick(50, 50, 0);
        EXPECT_EQ(animador.GetSangre(), nullptr);
        EXPECT_EQ(EnParte(2), nullptr);
        // Releases the animator so that the next round loads it afresh, with nothing left from
        // this one.
        animador.Libera();
    }
}

TEST_F(AnimadorEfectos, ElChapoteoDeOrillaSoloEnSueloDeTipoTres) {
    Carga();
    Juega("ANDAR");
    // Type 3 comes last on purpose: the other types must find no emitter, and the loop has to end
    // with the splash alive for the checks that follow.
    for (uint8_t tipo : {0, 1, 2, 4, 3}) {
        SCOPED_TRACE(int(tipo));
        PoligonoSuelo p;
        p.tipoSuelo = tipo;
        Tick(50, 50, 0, &p);
        EXPECT_EQ(animador.GetEmisor(Animador::EMISOR_ORILLA) != nullptr, tipo == 3);
    }
    EmisorParticulas* e = animador.GetEmisor(Animador::EMISOR_ORILLA);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetNumParticulas(), 2u);
    EXPECT_EQ(e->dueno, &animador) << "the animator's time drives it";
    // A change of scenario takes the splash along.
    PoligonoSuelo orilla;
    orilla.tipoSuelo = 3;
    // The polygon handed over is shore as well, so the splash has no reason to end during the
    // move. The same emitter object must change scenario, which is why the old pointer is asked.
    animador.SetEscenario(1, &orilla);
    EXPECT_EQ(e->GetEscenario(), 1);
    // The second scene was created empty, so the 2 elements are the animator's main object and the
    // splash.
    EXPECT_EQ(escenarios.escenarios[1].escena->GetListaTipo(0)->GetNumElementos(), 2);
    animador.SetEscenario(0, &orilla);
    // Off the shore the emitter is told to end and goes once it has run out.
    PoligonoSuelo seco;
    // A default polygon is not of type 3, which counts as leaving the shore. The emitter pointer
    // taken earlier must not be used after this loop.
    for (int i = 0; i < 2000 && animador.GetEmisor(Animador::EMISOR_ORILLA); i++) Tick(50, 50, 0, &seco);
    EXPECT_EQ(animador.GetEmisor(Animador::EMISOR_ORILLA), nullptr);
}

TEST_F(AnimadorEfectos, ElSopleteTomaSusFramesDeLasMarcas) {
    Carga();
    Juega("CORRER_FRENADA");
    Tick(50, 50, 0);
    EmisorParticulas* e = animador.GetEmisor(Animador::EMISOR_SOPLETE);
    ASSERT_NE(e, nullptr);
    const int32_t ultimo = animador.GetNumFramesActual() - 1;
    struct Caso {
        uint32_t i;
        int32_t tipo, inicio, fin;
    };
    // Each mark fixes one end and the other falls back to the animation's limits. The flame starts
    // at INI_LLAMA, 2, and with no end mark lasts to the final frame; the sparks have no start
    // mark, so they run from 0 to FIN_CHISPAS, 5.
    const Caso casos[] = {{0, LLAMA_SOPLETE, 2, ultimo}, {1, CHISPA_SMALL, 0, 5}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.i);
        const ParticulaEmisor* p = e->GetParticula(c.i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->tipo, c.tipo);
        EXPECT_EQ(p->inicio, c.inicio);
        EXPECT_EQ(p->fin, c.fin);
    }
    // The sparks sit 20 further along the heading than the flame.
    EXPECT_NEAR(e->GetParticula(1)->pos[0] - e->GetParticula(0)->pos[0], 20.0f, 1e-3f);
    EXPECT_NEAR(e->pos[2], e->GetParticula(0)->pos[2], 1e-3f);
    Juega("QUIETO_DE_PIE");
    // A single update is enough, unlike the shore splash, which is given time to run out.
    Tick(50, 50, 0);
    EXPECT_EQ(animador.GetEmisor(Animador::EMISOR_SOPLETE), nullptr) << "without the flag it goes at once";
}

TEST_F(AnimadorEfectos, ElChorroSeCortaContraUnMuro) {
    struct Caso {
        const char* nombre;
        float x;
        float largo;
        bool corte;
    };
    // The wall stands at x = 200 and the jet reaches 120. From 150 there are 50 left, so it is
    // cut; from 10 there are 190, more than its reach, so it keeps the full 120 and has no cutting
    // plane.
    const Caso casos[] = {
        {"wall 50 ahead", 150.0f, 50.0f, true},
        {"wall beyond reach", 10.0f, 120.0f, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Carga();
        Juega("DISPARAR_PISTOLA");
        ASSERT_NE(animador.GetChorro(), nullptr);
        // y = 90 keeps the jet inside the strip of floor, and z = 5 keeps it above the floor at 0
        // and well under the top of the wall at 500.
        Tick(c.x, 90.0f, 5.0f);
        const GEObjeto3D* o = animador.GetObjetoChorro();
        ASSERT_NE(o, nullptr);
        ASSERT_EQ(o->volumen.GetTipo(), int(GEVolumenObjeto::TIPO_POLIGONO));
        ASSERT_EQ(o->volumen.numVertices, 4);
        // The jet starts at the flamethrower tip, a little off the animator's position.
        const float largo = c.corte ? 200.0f - o->posicion.x : 120.0f;
        // The loose margin of 25 only absorbs the offset of the tip from the animator. The exact
        // check comes next, against the length measured from the jet object's own position.
        EXPECT_NEAR(largo, c.largo, 25.0f);
        // The volume's vertices are relative to the jet object: 1 and 2 form the far end and move
        // with the length, while vertex 0 sits 1 behind the start.
        EXPECT_NEAR(o->volumen.vertices[1].x, largo, 1e-2f);
        EXPECT_NEAR(o->volumen.vertices[2].x, largo, 1e-2f);
        EXPECT_FLOAT_EQ(o->volumen.vertices[0].x, -1.0f);
        EXPECT_FLOAT_EQ(o->volumen.GetAlturaEn(0.0f, 0.0f), 10.0f);
        const GEPlanoParticula* p = animador.GetCorteChorro();
        ASSERT_EQ(p != nullptr, c.corte);
        if (p) {
            // A vertical surface at x = 200 whose normal points back to the start.
            EXPECT_NEAR(p->a, -1.0f, 1e-4f);
            EXPECT_NEAR(p->b, 0.0f, 1e-4f);
            EXPECT_NEAR(p->c, 0.0f, 1e-4f);
            // The plane is a*x + b*y + c*z + d = 0. At the wall -200 + 200 gives 0, and at x = 150
            // it gives 50, so the start lies on the positive side and particles are stopped on the
            // way out.
            EXPECT_NEAR(p->d, 200.0f, 1e-3f);
            EXPECT_EQ(p->flags, int32_t(GEPlanoParticula::FLAG_REBOTA));
            EXPECT_FLOAT_EQ(p->restitucion, 0.2f);
        }
        // Without the flag the jet stops, runs out and takes its object with it.
        Juega("QUIETO_DE_PIE");
        // The jet needs further updates after its flag is gone, and they are given at the same
        // spot. Object and cutting plane must disappear together with it.
        for (int i = 0; i < 2000 && animador.GetChorro(); i++) Tick(c.x, 90.0f, 5.0f);
        EXPECT_EQ(animador.GetChorro(), nullptr);
        EXPECT_EQ(animador.GetObjetoChorro(), nullptr);
        EXPECT_EQ(animador.GetCorteChorro(), nullptr);
        EXPECT_EQ(escenarios.escenarios[0].escena->GetListaTipo(0)->GetNumElementos(), 1) << "the main object stays";
        animador.Libera();
    }
}

TEST_F(AnimadorEfectos, LaBurbujaDeSuperficieDerivaHaciaLaCabezaCadaCincuentaTicks) {
    // The way out of the water leads to scenario 0 itself, so the surface is looked for in the
    // same scenario the diver is in.
    escenarios.escenarios[0].destinoSalidaBuceo = 0;
    sectores->GetSector(0)->GetPoligono(0)->tipoSuelo = 2; // water over x 0..100, its surface at 0
    Carga();
    Juega("QUIETO_GIRO_90_IZQ");
    // This is tick 1 of the count below, with the head 40 under the surface.
    Tick(50, 50, -40);
    EmisorParticulas* e = animador.GetEmisor(Animador::EMISOR_BURBUJAS);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetParticula(0)->tipo, BUBBLES_SUPERFICIE);
    EXPECT_FLOAT_EQ(e->pos[2], 0.0f) << "on the water surface, not at the head";
    const float x0 = e->pos[0];
    // The head moves 10 along x; the target is re-aimed on the 51st tick only.
    for (int t = 2; t <= 50; t++) Tick(60, 50, -40);
    EXPECT_FLOAT_EQ(e->pos[0], x0);
    // Tick 51 takes the new target. The 10 units are spread over the 50 ticks until the next aim,
    // 10 / 50 = 0.2 per tick, so this tick gives 0.2 and the following one 0.4.
    Tick(60, 50, -40);
    EXPECT_NEAR(e->pos[0], x0 + 0.2f, 1e-4f);
    Tick(60, 50, -40);
    EXPECT_NEAR(e->pos[0], x0 + 0.4f, 1e-4f);
    EXPECT_NEAR(e->GetParticula(0)->pos[0], e->pos[0], 1e-6f);
    EXPECT_FLOAT_EQ(e->pos[2], 0.0f);

    // With the scenario hidden the drift stops as well: one more tick would otherwise have reached
    // 0.6.
    mundo.escenariosMostrados[0] = 0;
    Tick(60, 50, -40);
    EXPECT_NEAR(e->pos[0], x0 + 0.4f, 1e-4f) << "nothing while the surface is not shown";
}

TEST_F(AnimadorEfectos, ElFuegoDelCuerpoArrancaYSeApaga) {
    Carga();
    animador.SetEfectoModelo(true);
    ASSERT_NE(animador.GetFuego(), nullptr);
    EXPECT_EQ(EnParte(5), animador.GetFuego());
    EXPECT_EQ(animador.GetFuego()->numCanales, 8u);
    Tick(50, 50, 0);
    // Switching the fire off only tells it to end. It stays in slot 5 until its particles have run
    // out, hence the updates that follow.
    animador.SetEfectoModelo(false);
    for (int i = 0; i < 2000 && animador.GetFuego(); i++) Tick(50, 50, 0);
    EXPECT_EQ(animador.GetFuego(), nullptr);
    EXPECT_EQ(EnParte(5), nullptr);

    // Fire needs two things, and each is taken away in turn. Here the tables exist but were built
    // without a library, so they hold no images; afterwards the library is back but the tables are
    // released. TearDown releases the tables again, so that call must stand being repeated.
    SetLibreriaEfectos(nullptr);
    CreaTablasLanzallamas();
    animador.SetEfectoModelo(true);
    EXPECT_EQ(animador.GetFuego(), nullptr) << "no flame images, no fire";
    SetLibreriaEfectos(&libreria);
    LiberaTablasLanzallamas();
    animador.SetEfectoModelo(true);
    EXPECT_EQ(animador.GetFuego(), nullptr) << "no tables, no fire";
}

TEST(GraficosAnimacion, LasTablasDeLlamasSonLasImagenesDeLaLibreriaDeEfectos) {
    GELibreriaGrafica libreria;
    FicheroMemoria fx(GrlEfectosDemo());
    ASSERT_EQ(libreria.CargaDeStream(&fx), 0);
    struct Caso {
        const char* nombre;
        GELibreriaGrafica* libreria;
    };
    const Caso casos[] = {{"with the effects library", &libreria}, {"without one", nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The library has to be chosen before InitGraficosAnimacion, which fills the tables from
        // whatever is installed at that moment.
        SetLibreriaEfectos(c.libreria);
        ASSERT_EQ(InitGraficosAnimacion(), 0);
        for (int t = 0; t < 2; t++) {
            // Both tables exist even without a library, only with null entries, so a caller has to
            // check the images and not just the table. Index 2 is past the last table and gives
            // null.
            GEBitmap* const* tabla = GetTablaLanzallamas(t);
            ASSERT_NE(tabla, nullptr);
            for (int i = 0; i < kImagenesLanzallamas; i++) {
                // Images are found by name, Lanzallamas00, Lanzallamas01 and so on, and both
                // tables hold the same bitmaps in the same order.
                const std::string n = "Lanzallamas0" + std::to_string(i);
                GEBitmap* esperada = c.libreria ? libreria.GetBitmap(n.c_str()) : nullptr;
                EXPECT_EQ(tabla[i], esperada) << n;
                if (c.libreria) {
                    EXPECT_NE(tabla[i], nullptr) << n;
                }
            }
        }
        EXPECT_EQ(GetTablaLanzallamas(2), nullptr);
        LiberaGraficosAnimacion();
        EXPECT_EQ(GetTablaLanzallamas(0), nullptr);
        EXPECT_EQ(GetTablaLanzallamas(1), nullptr);
    }
    // The library is local to this test, so the global must not keep pointing at it.
    SetLibreriaEfectos(nullptr);
}

} // namespace

TEST_F(AnimadorEfectos, ElFogonazoDelBazookaVaALosEfectosDelMundo) {
    Carga();
    Tick(50.0f, 50.0f, 0.0f);
    // Counted after a first update, so the baseline already holds whatever that update leaves in
    // the scene and the later difference comes from the muzzle flash alone.
    const int32_t antes = escenarios.escenarios[0].escena->GetListaTipo(0)->GetNumElementos();
    Juega("QUIETO_GIRO_90_DRH");
    // The burst belongs to the world's effect list and not to the animator, so changing the
    // animation does not take it away.
    ASSERT_EQ(mundo.efectos.GetNumElementos(), 1);
    EXPECT_NE(dynamic_cast<EfectoNombradoMundo*>(mundo.efectos.GetPrimero()), nullptr);
    EXPECT_GT(escenarios.escenarios[0].escena->GetListaTipo(0)->GetNumElementos(), antes);
    // Each start of the animation fires once more; other animations fire nothing.
    Juega("QUIETO_DE_PIE");
    Juega("QUIETO_GIRO_90_DRH");
    // The world's pass has not run yet, so the first burst is still listed and the second start
    // makes it 2.
    EXPECT_EQ(mundo.efectos.GetNumElementos(), 2);
    // The world's pass plays the bursts out and takes their puffs away.
    for (int i = 0; i < 100 && !mundo.efectos.IsVacia(); i++) mundo.ActualizaEfectos();
    EXPECT_TRUE(mundo.efectos.IsVacia());
    EXPECT_EQ(escenarios.escenarios[0].escena->GetListaTipo(0)->GetNumElementos(), antes);
}
