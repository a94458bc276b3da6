// The animator in a world with scenes: its scene object and draw lists, scenario changes, lights,
// hooking onto a carrier, references that outlive their entity, and bone queries.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/SOLDADO.h"
#include "EngineGrafico/Animacion/GEControlJuntas.h"

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/SOLDADO.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Sonidos/SonidosPasos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/DocumentoMsb.h"

#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A quarter of the 32-bit range, so a full turn is 2^32 and angles wrap by themselves in unsigned
// arithmetic. PosicionesDeHuesos shows the direction: this angle turns an offset along +x into one
// along +y.
constexpr uint32_t kAngulo90 = 0x40000000u;

// Scenarios 0 and 1 have scenes, 2 has none.
class AnimadorEscena : public DemoModelos {
protected:
    // The base fixture comes up first, then the representation manager, then the scenarios, and
    // the world is published last through g_Mundo, when its scenario manager already has scenes to
    // offer. A failed assertion here ends SetUp at once.
    void SetUp() override {
        DemoModelos::SetUp();
        SetGestorRepresentaciones(&gestor);
        // Three entries, but the loop below gives a scene to the first two. Index 2 stays a valid
        // scenario with a null scene, which the tests use for the refused and the model-less
        // paths.
        escenarios.escenarios = std::make_unique<Escenario[]>(3);
        escenarios.numEscenarios = 3;
        for (int i = 0; i < 2; ++i) {
            Escenario& e = escenarios.escenarios[size_t(i)];
            e.escena = std::make_unique<GEEscena>();
            ASSERT_EQ(e.escena->CreaVacia(i + 1, 1), 0);
            e.tipo = Escenario::TIPO_3D;
        }
        // The world borrows the fixture's manager and g_Mundo borrows the fixture's world;
        // TearDown clears both pointers, because the global outlives the test.
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
    }
    // The animators are released first, while the scenes, the world and the representation manager
    // are still reachable, because releasing takes their objects out of the scene lists. The base
    // fixture goes down last, mirroring SetUp.
    void TearDown() override {
        animador.Libera();
        otro.Libera();
        g_Mundo = nullptr;
        mundo.gestorEscenarios = nullptr;
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    // Valid for 0 and 1; for index 2 it would dereference a null scene.
    GEEscena& Escena(int i) { return *escenarios.escenarios[size_t(i)].escena; }
    // Wraps the node text in an .ANIMADOR tag, parses it and hands the tag to the animator. It
    // gives -1 when the text does not parse, a value no case expects, so a broken test text is not
    // mistaken for a refusal by Init.
    int Init(Animador& a, const std::string& nodo, int32_t escenario) {
        DocumentoMsb* d = parser.ParseTexto(("[ .ANIMADOR [ " + nodo + " ] ]").c_str(), nullptr);
        EXPECT_NE(d, nullptr);
        if (!d) return -1;
        const int r = a.Init("PRUEBA", d->GetRaiz()->FindTag("ANIMADOR"), escenario, 1);
        // The document is freed before the animator is used, so the tests that follow also need
        // the animator to work without the parsed text.
        parser.FreeDocumento(d);
        return r;
    }
    // Saves the animator (first argument 1 writes, 0 reads) and returns the bytes. Tests compare
    // two such results to show that an operation changed nothing that is saved.
    static std::vector<uint8_t> Graba(Animador& a) {
        StreamGrabacionEscritura w(64, 64);
        EXPECT_EQ(a.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }
    // The draw list the scene object says it is in, or -1 without an object. The tests compare it
    // with the lists' own counts, since the object's field and the list's contents must agree.
    static int32_t Lista(const Animador& a) { return a.GetObjetoEscena() ? a.GetObjetoEscena()->tipo : -1; }

    GestorEscenarios escenarios;
    Mundo mundo;
    // Two animators, so that one can be loaded from the other's save or act as its carrier, leader
    // or follower.
    Animador animador, otro;
};

const char* const kNodoHumano = ".VOL ( Cilindro [ .RADIO 2 .ALTURA 10 ] ) .ANIM HUMANO.ANI";

TEST_F(AnimadorEscena, InitCreaElObjetoYFallaSinVolumenNiRepresentacion) {
    struct Caso {
        const char* nodo;
        int32_t escenario;
        int resultado;
        int32_t lista; // -1: no scene object
    };
    // Result 1 goes with no object and an unloaded animator. The volume is required, as is a
    // representation that exists, and the volume's type name is case sensitive: "cilindro" is
    // refused where "Cilindro" loads. Scenario 7 lies outside the three entries and behaves like
    // scenario 2, which has no scene.
    const Caso casos[] = {
        {kNodoHumano, 0, 0, 0},
        {".ORDENACION_PREFERENTE 1 .VOL ( Cilindro [ .RADIO 2 ] ) .ANIM HUMANO.ANI", 1, 0, 1},
        {".ANIM HUMANO.ANI", 0, 1, -1},
        {".VOL ( Cilindro [ .RADIO 2 ] )", 0, 1, -1},
        {".VOL ( Cilindro [ .RADIO 2 ] ) .ANIM NOEXISTE.ANI", 0, 1, -1},
        {".VOL ( cilindro [ .RADIO 2 ] ) .ANIM HUMANO.ANI", 0, 1, -1},
        // Without a scene nothing is read and the animator is loaded.
        {".ANIM NOEXISTE.ANI", 2, 0, -1},
        {kNodoHumano, 7, 0, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nodo);
        SCOPED_TRACE(c.escenario);
        EXPECT_EQ(Init(animador, c.nodo, c.escenario), c.resultado);
        // Loaded follows the result, not the object: the two cases without a scene are loaded and
        // still have no scene object.
        EXPECT_EQ(animador.IsCargado(), c.resultado == 0);
        EXPECT_EQ(Lista(animador), c.lista);
        // The same animator serves the next case, so it has to be emptied here, after failures as
        // well as after successes.
        animador.Libera();
        EXPECT_EQ(animador.GetObjetoEscena(), nullptr);
        // Both scenes and their whole set of lists are checked, so that neither a failed Init nor
        // a release can leave an object behind in a list other than the expected one.
        for (int i = 0; i < 2; i++)
            for (int l = 0; l < GEEscena::NUM_LISTAS; l++) EXPECT_EQ(Escena(i).GetLista(l).GetNumElementos(), 0);
    }
}

// Unlike Init from a document node, which accepts a scenario without a scene and loads without a
// model, the calls made from code return 1 there and leave the animator unloaded.
TEST_F(AnimadorEscena, InitDesdeCodigoNecesitaEscena) {
    EXPECT_EQ(animador.InitAnim(2, "HUMANO.ANI", 2.0f, 10.0f, 1), 1);
    EXPECT_FALSE(animador.IsCargado());
    EXPECT_EQ(animador.InitAnim(0, "NOEXISTE.ANI", 2.0f, 10.0f, 1), 1);
    // A representation that cannot be found must not leave a half-made object in the scene, and
    // the same animator can be started properly right afterwards.
    EXPECT_EQ(Escena(0).GetLista(GEEscena::LISTA_TIPO0).GetNumElementos(), 0);
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    float radio = 0.0f;
    EXPECT_TRUE(animador.GetRadioCilindro(&radio));
    EXPECT_EQ(radio, 2.0f);
    ASSERT_NE(animador.GetDibujableModelo(), nullptr);
    EXPECT_EQ(animador.GetObjetoEscena()->numObjetos, 7u);

    // Four x, y pairs in order round a square of side 4: (0,0), (4,0), (4,4), (0,4). The count
    // passed with them is of points, 4, not of the 8 floats.
    const float cuadrado[8] = {0, 0, 4, 0, 4, 4, 0, 4};
    EXPECT_EQ(otro.InitConPuntos(2, "HUMANO.ANI", 4, cuadrado, 5.0f, 1), 1);
    ASSERT_EQ(otro.InitConPuntos(1, "HUMANO.ANI", 4, cuadrado, 5.0f, 1), 0);
    EXPECT_EQ(otro.GetVolumen()->GetTipo(), GEVolumenObjeto::TIPO_POLIGONO);
    EXPECT_EQ(Escena(1).GetLista(GEEscena::LISTA_TIPO0).GetNumElementos(), 1);
}

TEST_F(AnimadorEscena, UnCambioDeAnimacionDevuelveALaListaCeroDesdeUnoYTres) {
    // Pairs an ordering call with the list it puts the object in and the list the object is in
    // after an animation change.
    struct Caso {
        void (Animador::*orden)(bool);
        int32_t antes, despues;
    };
    // Lists 1 and 3 are given up when an animation starts, while 2 and 4 are kept. The calls are
    // made with false, which does not fix the list; a fixed list 1 is tried after the loop.
    const Caso casos[] = {
        {&Animador::SetOrdenPreferente, 1, 0},
        {&Animador::SetOrdenLista3, 3, 0},
        {&Animador::SetOrdenLista2, 2, 2},
        {&Animador::SetOrdenLista4, 4, 4},
    };
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes);
        (animador.*c.orden)(false);
        EXPECT_EQ(Lista(animador), c.antes);
        ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion("ANDAR"), -1.0f, true), 0);
        EXPECT_EQ(Lista(animador), c.despues);
        // Checks the list itself as well as the object's field: one element means the object
        // really moved and was not inserted twice.
        EXPECT_EQ(Escena(0).GetListaTipo(c.despues)->GetNumElementos(), 1);
        // Cases that end in list 2 or 4 would otherwise hand that list on to the next case; this
        // takes the object out of it before the order is updated.
        animador.SetOrdenLista3(false);
        animador.UpdateOrdenacion();
    }
    // A fixed list 1 survives animation changes until the order is updated.
    animador.SetOrdenPreferente(true);
    // The animation change that took an unfixed object from list 1 to 0 in the loop must leave
    // this one alone, because it was put there with true. UpdateOrdenacion then lets go of it.
    ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion("CORRER"), -1.0f, true), 0);
    EXPECT_EQ(Lista(animador), 1);
    animador.UpdateOrdenacion();
    EXPECT_EQ(Lista(animador), 0);
}

TEST_F(AnimadorEscena, QuitarElOrdenPreferenteDevuelveALaListaCeroDesdeCualquierLista) {
    // Ordered so that entry n - 1 is the call that leads to list n; the loop below relies on it.
    // For list 3 it calls entry 2, SetOrdenLista3.
    void (Animador::*const ordenes[])(bool) = {&Animador::SetOrdenPreferente, &Animador::SetOrdenLista2,
                                               &Animador::SetOrdenLista3, &Animador::SetOrdenLista4};
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    // The object is put in the list as fixed, the harder case, and the same object goes through
    // the four lists in turn, starting again from list 0.
    for (int32_t lista = 1; lista <= 4; lista++) {
        SCOPED_TRACE(lista);
        (animador.*ordenes[lista - 1])(true);
        ASSERT_EQ(Lista(animador), lista);
        animador.QuitaOrdenPreferente(true);
        EXPECT_EQ(Lista(animador), 0);
        EXPECT_EQ(Escena(0).GetListaTipo(0)->GetNumElementos(), 1);
        // With one element in list 0 and none in the list it left, the object was moved and not
        // merely added to a second list.
        EXPECT_EQ(Escena(0).GetListaTipo(lista)->GetNumElementos(), 0);
    }
    // Without the flag a fixed list 1 stays fixed: the next move into list 1 outlives an
    // animation change; with it the fixing goes too.
    for (const bool fijos : {false, true}) {
        // The steps are the same in both passes apart from the flag. With false the object is
        // still in list 1 after the animation change; with true the earlier fixing is gone, so the
        // change sends it to list 0.
        SCOPED_TRACE(fijos);
        animador.SetOrdenPreferente(true);
        animador.QuitaOrdenPreferente(fijos);
        animador.SetOrdenPreferente(false);
        // A different animation for each pass, so the second pass is a real change and not a
        // repeat of what the first left playing.
        ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion(fijos ? "CORRER" : "ANDAR"), -1.0f, true), 0);
        EXPECT_EQ(Lista(animador), fijos ? 0 : 1);
    }
    // Without a scene object nothing breaks.
    otro.QuitaOrdenPreferente(true);
    // This animator was not initialised, so there is no object to move, and the call must not
    // create one.
    EXPECT_EQ(Lista(otro), -1);
}

TEST_F(AnimadorEscena, CambioDeEscenarioMueveElObjetoYTomaLaSombra) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    Escenario& destino = escenarios.escenarios[1];
    // The shadow values of both scenarios are set after InitAnim, so the instance does not hold
    // them yet. The red herring is 70: it would appear in the instance if asking for the current
    // scenario read the shadow again.
    destino.colorSombra[0] = 40;
    destino.anguloSombra = 90.0f;
    escenarios.escenarios[0].colorSombra[0] = 70;
    // Gives the object a place and an angle that differ from the defaults, so the checks after the
    // move can tell a carried-over placement from a newly made object at the origin.
    animador.UpdateModelo(kAngulo90, {5.0f, 6.0f, 7.0f}, nullptr);

    animador.SetEscenario(0, nullptr);
    EXPECT_NE(animador.GetInstancia()->colorSombra[0], 70) << "the same index changes nothing";
    // The refusal must leave the animator where it was: its scenario is still 0 and the object is
    // still in a scene it can be removed from.
    animador.SetEscenario(2, nullptr);
    EXPECT_EQ(animador.GetEscenario(), 0) << "a scenario without scene is refused";
    animador.SetEscenario(1, nullptr);
    EXPECT_EQ(animador.GetEscenario(), 1);
    // The object leaves one scene and enters the other, so the counts go from 1 and 0 to 0 and 1.
    EXPECT_EQ(Escena(0).GetLista(GEEscena::LISTA_TIPO0).GetNumElementos(), 0);
    EXPECT_EQ(Escena(1).GetLista(GEEscena::LISTA_TIPO0).GetNumElementos(), 1);
    EXPECT_EQ(animador.GetInstancia()->colorSombra[0], 40);
    EXPECT_EQ(animador.GetInstancia()->anguloSombra, 90.0f);
    // The position, the volume's position and the angle survive the change of scene without
    // another placement call.
    const GEObjeto3D* o = animador.GetObjetoEscena();
    EXPECT_EQ(o->posicion.x, 5.0f);
    EXPECT_EQ(o->posicionVolumen.z, 7.0f);
    EXPECT_EQ(o->angulo, kAngulo90);
    // Released from the scene it is in now.
    animador.Libera();
    // The release has to look at the current scenario and not at the one the animator was created
    // in; otherwise scene 1 would keep a pointer to a dead object.
    EXPECT_EQ(Escena(1).GetLista(GEEscena::LISTA_TIPO0).GetNumElementos(), 0);
}

TEST_F(AnimadorEscena, LucesPreferentesEnsanchanElCilindroCadaVez) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    const GEObjeto3D* o = animador.GetObjetoEscena();
    // With false neither the volume nor the list changes, unlike the call with true further down.
    animador.SetLucesPreferente(false);
    EXPECT_EQ(animador.GetVolumen()->radio, 2.0f);
    EXPECT_EQ(Lista(animador), 0);
    // SetLuces writes the same value, 1 or 0, into the whole of lucesVista, so the object is lit
    // or unlit alike throughout that array.
    animador.SetLuces(true);
    for (uint32_t l : o->lucesVista) EXPECT_EQ(l, 1u);
    animador.SetLuces(false);
    for (uint32_t l : o->lucesVista) EXPECT_EQ(l, 0u);

    animador.SetLucesPreferente(true);
    // The radius grows by half, 2 x 1.5 = 3, the height drops from 10 to 0, and the object moves
    // to list 1 with its lights on.
    EXPECT_EQ(animador.GetVolumen()->radio, 3.0f);
    EXPECT_EQ(animador.GetVolumen()->altura, 0.0f);
    EXPECT_EQ(Lista(animador), 1);
    EXPECT_TRUE(animador.IsLucesEncendidas());
    // The call is not idempotent: it widens the current radius again, 3 x 1.5 = 4.5, so a caller
    // that repeats it gets a larger cylinder each time.
    animador.SetLucesPreferente(true);
    EXPECT_EQ(animador.GetVolumen()->radio, 4.5f);
}

// At night a character's model and a dummy's take the light of their place: lit, the light flags
// on and the shadow cast away from the lamp; in the dark, the flags off and the scenario's shadow.
TEST_F(AnimadorEscena, LaLuzDeSuSitioLlegaAlModeloDelBichoYDelDummy) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    ASSERT_EQ(otro.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    ASSERT_NE(animador.GetInstancia(), nullptr);
    TablaSectores tabla;
    ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 3}}), 0);
    Escenario& e = escenarios.escenarios[0];
    e.modoVisual = Escenario::MODO_NOCHE;
    // The scenario's own shadow, which the case in the dark must end up with. Both numbers differ
    // from those the lamp gives, so the two sources cannot be confused.
    e.anguloSombra = 45.0f, e.elongSombra = 0.7f;
    mundo.modoLuz = 1;
    // A lamp 200 above (100, 0) lights a spot of radius 20 about it.
    LuzDinamica* farol = mundo.CreaLuz("FAROL", 0);
    ASSERT_NE(farol, nullptr);
    const float foco[3] = {100, 0, 200}, bajo[3] = {100, 0, 0};
    farol->Coloca(0, foco, bajo, 20);
    farol->Enciende(1);
    Bicho b("B");
    // The character and the dummy use separate animators with the same model, so the loop below
    // can hold both to the same expected light.
    b.animador = &animador;
    b.escenario = 0;
    Dummy d;
    d.animador = &otro;
    d.poligono = tabla.GetSector(0)->GetPoligono(0);
    struct Caso {
        const char* nombre;
        float x;
        bool iluminado;
        float angulo, elongacion;
    };
    // Lit 10 beyond the lamp's foot: the shadow points away from it, 10 / 200 long.
    const Caso casos[] = {{"in the spot", 110, true, 0.0f, 0.05f}, {"in the dark", 400, false, 45.0f, 0.7f}};
    // At x = 110 the models are 10 from the lamp's foot, inside the radius of 20; at 400 they are
    // 300 away. The lit case runs first, so the dark one also shows that flags and shadow are
    // taken back and not just left at their defaults.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The lamp is brought up to date before the entities ask for their light.
        farol->Actualiza();
        b.pos[0] = d.pos[0] = c.x;
        // The two kinds of entity reach the light by different calls: the character through
        // UpdateIluminacion, the dummy as part of being inserted in the world.
        b.UpdateIluminacion();
        d.InsertaEnMundo();
        for (const Animador* a : {&animador, &otro}) {
            EXPECT_EQ(a->IsLucesEncendidas(), c.iluminado);
            for (uint32_t l : a->GetObjetoEscena()->lucesVista) EXPECT_EQ(l, c.iluminado ? 1u : 0u);
            EXPECT_FLOAT_EQ(a->GetInstancia()->anguloSombra, c.angulo);
            EXPECT_FLOAT_EQ(a->GetInstancia()->elongacionSombra, c.elongacion);
        }
        // The lamp keeps characters and dummies in separate lists. The expected 0 in the second
        // pass means an entity that has left the spot must not remain listed from the first.
        EXPECT_EQ(farol->bichosIluminados.GetNumElementos(), c.iluminado ? 1 : 0);
        EXPECT_EQ(farol->objetosIluminados.GetNumElementos(), c.iluminado ? 1 : 0);
    }
    // The animators belong to the fixture, so the entities let go of them before they go out of
    // scope. The lights are removed after the last use of farol.
    b.animador = nullptr;
    d.animador = nullptr;
    mundo.BorraLuces();
}

TEST_F(AnimadorEscena, EngancheUneLosDibujosYSeOlvidaDelPortadorBorrado) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    ASSERT_EQ(otro.InitAnim(0, "CAMION.ANI", 2.0f, 10.0f, 1), 0);
    // Held by pointer so that the test can delete the carrier halfway while both animators live
    // on.
    auto portador = std::make_unique<Bicho>("CAMION");
    portador->animador = &otro;
    // Turned on beforehand so that the hook has something to turn off: the checks below expect the
    // carrier's lights to go out in the flag and in the object's array.
    otro.SetLuces(true);

    animador.SetEnganche(portador.get());
    EXPECT_EQ(animador.GetEnganche(), portador.get());
    // Hooking makes the rider's drawable a child of the carrier's drawable, so the two are drawn
    // together; RemoveEnganche must take out that same child.
    ASSERT_EQ(otro.GetDibujableModelo()->GetNumHijos(), 1);
    EXPECT_EQ(otro.GetDibujableModelo()->GetHijo(0), animador.GetDibujableModelo());
    EXPECT_FALSE(otro.IsLucesEncendidas());
    for (uint32_t l : otro.GetObjetoEscena()->lucesVista) EXPECT_EQ(l, 0u);

    animador.RemoveEnganche();
    EXPECT_EQ(animador.GetEnganche(), nullptr);
    EXPECT_EQ(otro.GetDibujableModelo()->GetNumHijos(), 0);

    // A carrier without animator is only forgotten; a deleted one reads null.
    animador.SetEnganche(portador.get());
    // The same entity is carrier, follower and leader, so that deleting it once tests the three
    // references.
    animador.SetSeguidor(portador.get());
    animador.SetLider(portador.get());
    // Without its animator there is no way from the carrier to its drawable, so RemoveEnganche
    // clears the reference and the child stays joined.
    portador->animador = nullptr;
    animador.RemoveEnganche();
    EXPECT_EQ(animador.GetEnganche(), nullptr);
    EXPECT_EQ(otro.GetDibujableModelo()->GetNumHijos(), 1);
    // Undoes by hand the join that RemoveEnganche could not reach.
    otro.GetDibujableModelo()->QuitaHijo(animador.GetDibujableModelo());
    animador.SetEnganche(portador.get());
    // The animator is not told of the deletion by the test; its getters must still give null and
    // not the old address.
    portador.reset();
    EXPECT_EQ(animador.GetEnganche(), nullptr);
    EXPECT_EQ(animador.GetSeguidor(), nullptr);
    EXPECT_EQ(animador.GetLider(), nullptr);
    // Saving after the entity went writes absent references.
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(animador.Serializa(1, &w), 0);
}

TEST_F(AnimadorEscena, ElSeguidorSeColocaConSuLider) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    ASSERT_EQ(otro.InitAnim(0, "PERRO.ANI", 1.0f, 5.0f, 1), 0);
    Bicho lider("LIDER"), seguidor("SEGUIDOR");
    lider.animador = &animador;
    seguidor.animador = &otro;
    // The follower's own place, (3, 4, 5), is unlike the arguments of both placement calls below,
    // so the coordinates found in its object show where they came from.
    const float p[3] = {3.0f, 4.0f, 5.0f};
    for (int k = 0; k < 3; k++) seguidor.pos[k] = p[k];
    seguidor.angulo = kAngulo90;
    animador.SetSeguidor(&seguidor);
    otro.SetLider(&lider);

    // With a leader set, the follower's own placement call is ignored and its object stays at 0.
    otro.SetPosicion(0, 9.0f, 9.0f, 9.0f, nullptr, 0);
    EXPECT_EQ(otro.GetObjetoEscena()->posicion.x, 0.0f) << "a follower waits for its leader";
    // Placing the leader also places its follower, at the follower entity's own position and
    // angle, not at the leader's (1, 2, 3) nor at the (9, 9, 9) refused before.
    animador.SetPosicion(0, 1.0f, 2.0f, 3.0f, nullptr, 0);
    EXPECT_EQ(animador.GetObjetoEscena()->posicion.x, 1.0f);
    const GEObjeto3D* o = otro.GetObjetoEscena();
    EXPECT_EQ(o->posicion.x, 3.0f);
    EXPECT_EQ(o->posicionVolumen.z, 5.0f);
    EXPECT_EQ(o->angulo, kAngulo90);

    // Followers that loop back to the leader end.
    otro.SetSeguidor(&lider);
    // The leader follows the follower and the other way round. What is tested is that both the
    // placement and the model update come back from this loop instead of recursing without end.
    animador.SetPosicion(0, 1.0f, 2.0f, 3.0f, nullptr, 0);
    animador.UpdateModelo(0, p, nullptr);
    lider.animador = seguidor.animador = nullptr;
}

TEST_F(AnimadorEscena, ElObjetoEstaDondeSuBichoDesdeLaActivacionYLeSigueCadaTick) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    Bicho b("QUIETO");
    // The link is made both ways: the entity holds the animator, and SetBicho tells the animator
    // whose model it is.
    b.animador = &animador;
    animador.SetBicho(&b);
    b.pos[0] = 120.0f, b.pos[1] = 240.0f, b.pos[2] = 3.0f;
    b.angulo = kAngulo90;
    b.escenario = 0;
    // This pointer is read again after the activation and after the tick, so the same object is
    // expected to be moved, not replaced.
    const GEObjeto3D* o = animador.GetObjetoEscena();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->posicion.x, 0.0f) << "an unplaced object stands at the scene origin";

    // Activation alone must carry the entity's position, angle and scenario to the object; no
    // model update has run yet.
    b.Activa();
    EXPECT_EQ(o->posicion.x, 120.0f) << "in place before any tick";
    EXPECT_EQ(o->posicion.y, 240.0f);
    EXPECT_EQ(o->posicionVolumen.z, 3.0f);
    EXPECT_EQ(o->angulo, kAngulo90);
    EXPECT_EQ(o->escenario, 0);

    // The tick moves it with its entity: 40 units along x.
    b.pos[0] += 40.0f;
    b.angulo = 0;
    // The object goes from 120 to 160, and its volume with it; if the volume stayed behind, the
    // two would disagree about where the model is.
    animador.UpdateModelo(b.angulo, b.pos, nullptr);
    EXPECT_EQ(o->posicion.x, 160.0f);
    EXPECT_EQ(o->posicionVolumen.x, 160.0f);
    EXPECT_EQ(o->angulo, 0u);

    // Restored from a save, the new object is placed by the entity's restore step.
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(animador.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    auto r = Lector(bytes);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0);
    // Taken after loading and before placing, as the reference for the last check:
    // PostCargaPartida may move the object but may not alter these bytes.
    const std::vector<uint8_t> cargados = Graba(otro);
    Bicho c("CARGADO");
    c.animador = &otro;
    std::memcpy(c.pos, b.pos, sizeof c.pos);
    c.escenario = 0;
    // The loaded object gets its place from the entity, whose position was copied from the first
    // one, hence x = 160.
    c.PostCargaPartida();
    ASSERT_NE(otro.GetObjetoEscena(), nullptr);
    EXPECT_EQ(otro.GetObjetoEscena()->posicion.x, 160.0f);
    EXPECT_EQ(Graba(otro), cargados) << "placing it changes nothing that is saved";
    b.animador = c.animador = nullptr;
}

TEST_F(AnimadorEscena, GuardadoEnEscenaRecreaElObjetoEnSuLista) {
    ASSERT_EQ(animador.InitAnim(1, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    // List 4 in scenario 1 is neither the default list nor the first scenario, so a load that fell
    // back to defaults would show.
    animador.SetOrdenLista4(true);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(animador.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    auto r = Lector(bytes);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0);
    EXPECT_EQ(Lista(otro), 4);
    // Two elements: the original, which is still alive, and the one made by loading.
    EXPECT_EQ(Escena(1).GetListaTipo(4)->GetNumElementos(), 2);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    // Saving the loaded animator must give the same bytes again, so nothing was lost or altered on
    // the way through.
    EXPECT_EQ(BytesEscritos(w2), bytes);
}

TEST_F(AnimadorEscena, PosicionesDeHuesos) {
    float p[3] = {9, 9, 9};
    bool encontrado = true;
    // The index of the bone that is later asked for by name as "Bip01 Head"; both ways of asking
    // must agree on its height.
    const int32_t cabeza = 3;
    // Nothing is written without an instance.
    float lista[2][3] = {{9, 9, 9}, {9, 9, 9}};
    // The result is 0 even though nothing was computed, so a caller cannot tell this case by the
    // return value: the buffer keeps the 9s it came with.
    EXPECT_EQ(animador.GetPosHuesosIndice(1, &cabeza, lista, 0, 0.0f, false), 0);
    EXPECT_EQ(lista[0][2], 9.0f);

    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    // FindIdAnimacion gives the identifier of a definition, while the bone queries take the
    // animation index stored in it; the two must not be mixed up.
    const int32_t andar = animador.GetRepresentacion()->GetDefinicion(FindIdAnimacion("ANDAR"))->animacion;
    ASSERT_GE(andar, 0);
    // The root track rises by 0.5 over the animation: the head follows it.
    EXPECT_EQ(animador.GetPosHuesosIndice(1, &cabeza, lista, andar, 0.0f, false), 0);
    const float inicio = lista[0][2];
    EXPECT_GT(inicio, 0.0f);
    // The time is passed in, so the pose at 15 is asked for without playing the animation. The
    // difference of 0.5 in height is the root's rise.
    EXPECT_EQ(animador.GetPosHuesosIndice(1, &cabeza, lista, andar, 15.0f, false), 0);
    EXPECT_NEAR(lista[0][2] - inicio, 0.5f, 1e-4f);

    // An unknown bone gives zero and 1; the other is still computed.
    const char* nombres[2] = {"NoExiste", "Bip01 Head"};
    // A result of 1 means that at least one bone failed, not that the output is useless: the
    // unknown one is zeroed and the known one is filled in.
    EXPECT_EQ(animador.GetPosHuesos(2, nombres, lista, andar, 15.0f, false), 1);
    EXPECT_EQ(lista[0][0], 0.0f);
    EXPECT_EQ(lista[0][2], 0.0f);
    EXPECT_NEAR(lista[1][2], inicio + 0.5f, 1e-4f);
    // The two values just outside the valid indices, one below 0 and one at the limit. Asking for
    // no bones at all is also answered with 1.
    const int32_t fuera[2] = {-1, Animador::kMaxHuesos};
    EXPECT_EQ(animador.GetPosHuesosIndice(2, fuera, lista, andar, 0.0f, false), 1);
    EXPECT_EQ(animador.GetPosHuesos(0, nombres, lista, andar, 0.0f, false), 1);

    // Current animation and time; the world form turns an offset by the angle.
    ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion("ANDAR"), -1.0f, true), 0);
    // This form takes the animation being played and its time, here just started, so the head is
    // back at its initial height. Whether the name was found comes through the flag, not through a
    // result.
    animador.GetPosHueso("Bip01 Head", p, &encontrado);
    EXPECT_TRUE(encontrado);
    EXPECT_NEAR(p[2], inicio, 1e-4f);
    animador.GetPosHueso("NoExiste", p, &encontrado);
    EXPECT_FALSE(encontrado);
    EXPECT_EQ(p[2], 0.0f);
    // Placed at the origin, so that the world position holds nothing but the bone, the offset and
    // the turn.
    animador.UpdateModelo(kAngulo90, {0.0f, 0.0f, 0.0f}, nullptr);
    const float desplazamiento[3] = {1.0f, 0.0f, 2.0f};
    // The offset (1, 0, 2) turned by 90 degrees becomes (0, 1, 2): x goes into y, and z is simply
    // added to the head's height.
    animador.GetPosHuesoMundo("Bip01 Head", desplazamiento, p);
    EXPECT_NEAR(p[0], 0.0f, 1e-5f);
    EXPECT_NEAR(p[1], 1.0f, 1e-5f);
    EXPECT_NEAR(p[2], inicio + 2.0f, 1e-4f);
}

// A walk with an origin offset, a separate shadow and a step mark; a run with an overlay span.
const char* const kAniDibujo =
    "[ .REPRESENTACIONES ( [ .FIGRAF \"HUMANO.ABI\" .FILTRO SOLDADO .BAJO_DETALLE 0 "
    ".LISTADELISTASDESECUENCIAS ( [ .SECUENCIAS ( [ .SEC QUIETO_DE_PIE .CICLICA 1 ] "
    "[ .SEC ANDAR .CICLICA 1 .ORG ( 1 2 3 ) .SOMBRASEPARADA 1 .MARCAS_TIEMPO_PASOS ( [ .POS 3 ] ) ] "
    "[ .SEC CORRER .CICLICA 1 .FRAMES_REPRESENTATIVOS [ .FRAME_INICIAL 1 .FRAME_FINAL 3 ] ] ) ] ) ] ) ]\n";

// The pose inside the instance's controller. Comparing addresses with it tells whether a drawable
// shares the live pose or has a copy of its own.
const GEAnimacion3d* PoseViva(const Animador& a) { return a.GetInstancia()->GetControlador()->GetPose(); }

TEST_F(AnimadorEscena, LaPoseElOrigenYElSueloLleganAlDibujoConUnaCopiaParaLaSombraSeparada) {
    EscribeAni("DIBUJO.ANI", kAniDibujo);
    ASSERT_EQ(animador.InitAnim(0, "DIBUJO.ANI", 2.0f, 10.0f, 1), 0);
    GEObjetoAnimCache* d = animador.GetDibujableModelo();
    ASSERT_NE(PoseViva(animador), nullptr);
    // With no separate shadow the drawable points straight at the live pose, so nothing has to be
    // copied.
    EXPECT_EQ(d->GetModelo(), PoseViva(animador));
    const GEObjeto3D* o = animador.GetObjetoEscena();
    PoligonoSuelo suelo;
    animador.SetPosicion(0, 1.0f, 2.0f, 3.0f, &suelo, 0);
    EXPECT_EQ(o->poligonoSuelo, &suelo);
    EXPECT_EQ(o->escenario, 0);
    EXPECT_EQ(o->desplazamientoOrg.x, 0.0f);

    // Starts at frame 2, just before the step mark at 3, so that the next advance crosses it.
    ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion("ANDAR"), 2.0f, true), 0);
    GEObjetoAnimCache* sombra = animador.GetDibujableSombra();
    ASSERT_NE(sombra, nullptr);
    animador.UpdateModelo(0, {1.0f, 2.0f, 3.0f}, &suelo);
    // The count of requested steps is not reset by the test, so the difference is compared and not
    // the total.
    const int32_t pasos = GetNumPasosPedidos();
    // 2 + 1.5 = 3.5, which passes the mark at 3 once. The same 3.5 is expected in both copies of
    // the pose.
    animador.AvanzaAnimacion(1.5f);
    EXPECT_EQ(GetNumPasosPedidos(), pasos + 1) << "the step mark at frame 3 was crossed";
    // The copies and the origin offset are read after this placement. The offset (1, 2, 3) of .ORG
    // goes into a field of its own and is not added to the object's position.
    animador.SetPosicion(0, 1.0f, 2.0f, 3.0f, &suelo, 0);
    EXPECT_EQ(o->desplazamientoOrg.x, 1.0f);
    EXPECT_EQ(o->desplazamientoOrg.z, 3.0f);
    ASSERT_NE(sombra->GetModelo(), nullptr);
    EXPECT_NE(sombra->GetModelo(), d->GetModelo()) << "each drawable draws its own copy";
    EXPECT_NE(d->GetModelo(), PoseViva(animador));
    // The copies are distinct objects but hold the same frame; a stale copy would make the shadow
    // lag behind the model.
    EXPECT_EQ(d->GetModelo()->canal1.frame, 3.5f);
    EXPECT_EQ(sombra->GetModelo()->canal1.frame, 3.5f);

    // Without the separate shadow the model draws the live pose again.
    ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion("QUIETO_DE_PIE"), -1.0f, true), 0);
    // The second drawable goes away with the animation that needed it, and the model drawable
    // returns from its copy to the live pose.
    EXPECT_EQ(animador.GetDibujableSombra(), nullptr);
    EXPECT_EQ(d->GetModelo(), PoseViva(animador));
    // A new representation hands its own pose over at once.
    ASSERT_EQ(animador.LoadRepresentacion("HUMANO.ANI"), 0);
    EXPECT_EQ(d->GetModelo(), PoseViva(animador));
}

TEST_F(AnimadorEscena, ElOverlayCuentaSusFramesYUnaCacheSinDibujarSeSuelta) {
    EscribeAni("DIBUJO.ANI", kAniDibujo);
    ASSERT_EQ(animador.InitAnim(0, "DIBUJO.ANI", 2.0f, 10.0f, 1), 0);
    GEObjetoAnimCache* d = animador.GetDibujableModelo();
    // An identifier of -1 starts no overlay.
    animador.SetAnimacionBase(-1);
    EXPECT_FALSE(animador.GetInstancia()->overlayActivo);
    animador.SetAnimacionBase(FindIdAnimacion("CORRER"));
    ASSERT_TRUE(animador.GetInstancia()->overlayActivo);
    // Kept so that its time can be followed tick by tick in the loop; while the overlay runs, the
    // drawable shows this controller's pose instead of the base one.
    const ControladorModelo* overlay = animador.GetInstancia()->GetControladorOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(d->GetModelo(), animador.GetInstancia()->GetControladorOverlay()->GetPose());
    // Two frames to play: it advances on two drawn frames and ends on the third.
    for (int i = 0; i < 2; i++) {
        // The span runs from frame 1 to frame 3. The first update takes the overlay to 2, the
        // second to 3, and it is still active after both; the third finds no frame left and ends
        // it.
        animador.UpdateModelo(0, {0.0f, 0.0f, 0.0f}, nullptr);
        EXPECT_TRUE(animador.GetInstancia()->overlayActivo);
        EXPECT_EQ(overlay->GetTiempo(), float(2 + i));
    }
    animador.UpdateModelo(0, {0.0f, 0.0f, 0.0f}, nullptr);
    EXPECT_FALSE(animador.GetInstancia()->overlayActivo);
    // The drawable must go back to the base pose at once, because the overlay is no longer
    // playing.
    EXPECT_EQ(d->GetModelo(), PoseViva(animador));

    // A drawing makes the cache and sets the countdown; two undrawn ticks release it.
    d->CreaCache();
    ASSERT_NE(d->GetCache(), nullptr);
    // The first tick uses up part of the countdown and the cache is still there. The second, run
    // with the model hidden, is the one that releases it.
    animador.UpdateModelo(0, {0.0f, 0.0f, 0.0f}, nullptr);
    EXPECT_NE(d->GetCache(), nullptr);
    animador.SetVisible(false);
    animador.UpdateModelo(0, {0.0f, 0.0f, 0.0f}, nullptr);
    EXPECT_EQ(d->GetCache(), nullptr) << "the countdown runs for a hidden model too";
}

// The world never asks what the screen drew: a model the last frame did not draw plays on as one
// it did, so that a run drawn at any rate, or not at all, plays the same.
TEST_F(AnimadorEscena, ElModeloAvanzaDibujadoONo) {
    EscribeAni("DIBUJO.ANI", kAniDibujo);
    ASSERT_EQ(animador.InitAnim(0, "DIBUJO.ANI", 2.0f, 10.0f, 1), 0);
    SupraInterfaz pantalla;
    g_SupraInterfaz = &pantalla;
    // The screen's counter says 7 and the object's stamp 6, so by those numbers the model was not
    // drawn in the last frame. It must still count as painted and advance.
    pantalla.contadorDibujo = 7;
    animador.GetObjetoEscena()->sello = 6; // drawn a frame ago, not in the last one
    animador.SetAnimacionBase(FindIdAnimacion("CORRER"));
    ASSERT_TRUE(animador.GetInstancia()->overlayActivo);
    const ControladorModelo* overlay = animador.GetInstancia()->GetControladorOverlay();
    ASSERT_NE(overlay, nullptr);
    animador.UpdateModelo(0, {0.0f, 0.0f, 0.0f}, nullptr);
    EXPECT_TRUE(animador.IsPintado());
    // The overlay starts at frame 1 and one update takes it to 2, the same step as for a drawn
    // model.
    EXPECT_EQ(overlay->GetTiempo(), 2.0f);
    // The interface is a local object, so the global has to let go of it before the test ends.
    g_SupraInterfaz = nullptr;
}

// A walk that fixes its ordering point and lifts it by its relative position as it starts.
const char* const kAniElevada =
    "[ .REPRESENTACIONES ( [ .FIGRAF \"HUMANO.ABI\" .FILTRO SOLDADO .BAJO_DETALLE 0 "
    ".LISTADELISTASDESECUENCIAS ( [ .SECUENCIAS ( [ .SEC QUIETO_DE_PIE .CICLICA 1 ] "
    "[ .SEC ANDAR .CICLICA 1 .FIJARPOSORD 1 .ACTUALIZAPOSORDWITHPOSRELGEN 1 .POSRELGEN ( 0 0 2 ) ] ) ] ) ] ) ]\n";

// A new animation's offset is the tick's: the first model update applies it once and clears the
// start bit; a drawn frame's placement, before the tick or after it, moves no saved point.
TEST_F(AnimadorEscena, ElDesplazamientoDeUnaAnimacionNuevaEsDelTickNoDelDibujo) {
    EscribeAni("ELEVADA.ANI", kAniElevada);
    ASSERT_EQ(animador.InitAnim(0, "ELEVADA.ANI", 2.0f, 10.0f, 1), 0);
    const GEObjeto3D* o = animador.GetObjetoEscena();
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion("ANDAR"), -1.0f, true), 0);
    // Bit 2 of the start flags says that the new animation's offset is still to be applied. It is
    // set by playing and stays set until a model update.
    EXPECT_EQ(animador.GetArranque() & 2, 2);
    const std::vector<uint8_t> jugada = Graba(animador);

    animador.SetPosicion(0, 1.0f, 2.0f, 3.0f, nullptr, 0);
    // 3 is the height passed in; 5 would mean that a mere drawing had already applied the lift of
    // 2 from .POSRELGEN.
    EXPECT_EQ(o->posicion.z, 3.0f) << "drawn before the tick: where the entity stands";
    EXPECT_EQ(animador.GetArranque() & 2, 2);
    EXPECT_EQ(Graba(animador), jugada);

    // Two ticks, because a lift applied again would show on the second: 3 + 2 = 5 must stay 5 and
    // not become 7.
    for (int tick = 0; tick < 2; tick++) {
        SCOPED_TRACE(tick);
        animador.UpdateModelo(0, {1.0f, 2.0f, 3.0f}, nullptr);
        EXPECT_EQ(o->posicion.z, 5.0f) << "lifted once";
        EXPECT_EQ(animador.GetArranque() & 2, 0);
        const std::vector<uint8_t> tras = Graba(animador);
        // Called with the entity's height of 3, yet the object stays at 5: the fixed ordering
        // point wins over the placement, before and after the second tick alike.
        animador.SetPosicion(0, 1.0f, 2.0f, 3.0f, nullptr, 0);
        EXPECT_EQ(o->posicion.z, 5.0f);
        EXPECT_EQ(Graba(animador), tras) << "a drawn frame changes nothing that is saved";
    }
}

TEST_F(AnimadorEscena, OcultarQuitaElChorroLosEmisoresYLaSangreYNoMueveElModelo) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    // Blood is created first so that hiding has something to remove.
    animador.CreaSangre(1);
    ASSERT_NE(animador.GetSangre(), nullptr);
    animador.SetPosicion(0, 1.0f, 1.0f, 1.0f, nullptr, 0);
    animador.SetVisible(false);
    EXPECT_FALSE(animador.IsVisible());
    EXPECT_TRUE(animador.GetObjetoEscena()->flags & GEObjeto3D::FLAG_OCULTO);
    EXPECT_EQ(animador.GetSangre(), nullptr);
    for (int i = 0; i < Animador::NUM_EMISORES; i++) EXPECT_EQ(animador.GetEmisor(i), nullptr);
    // While hidden the object ignores placements and keeps x = 1. Once shown again it does not
    // catch up by itself: the next placement is what takes it to 7.
    animador.SetPosicion(0, 7.0f, 7.0f, 7.0f, nullptr, 0);
    EXPECT_EQ(animador.GetObjetoEscena()->posicion.x, 1.0f);

    // Saved hidden, loaded hidden.
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(animador.Serializa(1, &w), 0);
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(otro.Serializa(0, r.get()), 0);
    // The hidden state travels in the save and has to reach the flag of the newly made object;
    // otherwise a hidden model would appear after loading.
    EXPECT_TRUE(otro.GetObjetoEscena()->flags & GEObjeto3D::FLAG_OCULTO);

    animador.SetVisible(true);
    EXPECT_FALSE(animador.GetObjetoEscena()->flags & GEObjeto3D::FLAG_OCULTO);
    animador.SetPosicion(0, 7.0f, 7.0f, 7.0f, nullptr, 0);
    EXPECT_EQ(animador.GetObjetoEscena()->posicion.x, 7.0f);
}

TEST_F(AnimadorEscena, NivelDeActivacionDelDibujo) {
    animador.ActivaDibujo(1.0f); // no model: nothing
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    const GEObjetoAnimCache* d = animador.GetDibujableModelo();
    struct Caso {
        float x;
        int32_t nivel;
    };
    // The level is 32 times the value, rounded to the nearest: 0.51 gives 16.32 and so 16, while
    // 0.52 gives 16.64 and so 17.
    const Caso casos[] = {{1.0f, 32}, {0.5f, 16}, {0.51f, 16}, {0.52f, 17}, {0.0f, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        animador.ActivaDibujo(c.x);
        EXPECT_TRUE(d->flags & GEObjetoEngine::FLAG_VALOR);
        EXPECT_EQ(d->valor, c.nivel);
    }
    // Takes away the flag that makes the drawable use its level. A level of 0 is different: there
    // the flag is still set.
    animador.DesactivaDibujo();
    EXPECT_FALSE(d->flags & GEObjetoEngine::FLAG_VALOR);
}

TEST_F(AnimadorEscena, ColorDeSombraDeZonaYDireccionDeSombraSoloAlCambiar) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    Escenario& e = escenarios.escenarios[0];
    // Both colours are set after InitAnim, so a 10 or a 90 in the instance can only have come from
    // one of the zone calls below.
    e.colorSombra[0] = 10;
    e.colorSombraAlternativo[0] = 90;
    InstanciaModelo* i = animador.GetInstancia();
    animador.UpdateSector(nullptr);
    animador.SaleZona(0);
    EXPECT_NE(i->colorSombra[0], 10) << "not in a zone: leaving changes nothing";
    animador.EntraZona(5);
    EXPECT_FALSE(animador.IsEnZona()) << "a scenario outside the array";
    animador.EntraZona(0);
    EXPECT_TRUE(animador.IsEnZona());
    EXPECT_EQ(i->colorSombra[0], 90);
    // Overwritten by hand as a marker: if entering a second time applied the colour again, the 0
    // would turn back into 90.
    i->colorSombra[0] = 0;
    animador.EntraZona(0);
    EXPECT_EQ(i->colorSombra[0], 0) << "only once";
    animador.SaleZona(0);
    EXPECT_FALSE(animador.IsEnZona());
    EXPECT_EQ(i->colorSombra[0], 10);

    struct Caso {
        float grados, elongacion;
        bool forzado, aplicada;
    };
    // Gives the first row something to compare with. The rows run in order, and each is judged
    // against the direction left by the one before.
    animador.SetDireccionSombra(45.0f, 0.5f, false);
    const Caso casos[] = {
        {45.0f, 0.5f, false, false},
        {45.0f, 0.5f, true, true},
        {45.0f, 0.7f, false, true},
        {30.0f, 0.7f, false, true},
    };
    // Row 1 repeats the direction and must not mark it; row 2 repeats it forced; row 3 changes
    // just the length, 0.5 to 0.7, and row 4 just the angle, 45 to 30.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grados);
        // Cleared before the call, so that the bit found afterwards was set by this call and not
        // by an earlier row.
        i->bits &= ~uint32_t(INST_DIRECCION_SOMBRA);
        animador.SetDireccionSombra(c.grados, c.elongacion, c.forzado);
        EXPECT_EQ((i->bits & INST_DIRECCION_SOMBRA) != 0, c.aplicada);
        EXPECT_EQ(i->anguloSombra, c.grados);
        EXPECT_EQ(i->elongacionSombra, c.elongacion);
    }
}

TEST_F(AnimadorEscena, LasArticulacionesSeAtanALaPoseDeUnVehiculoPortador) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    ASSERT_EQ(otro.InitAnim(0, "CAMION.ANI", 2.0f, 10.0f, 1), 0);
    FiltroModelo3d* f = animador.GetFiltroModelo();
    ASSERT_NE(f, nullptr);
    Bicho camion("CAMION"), persona("PERSONA");
    // Both entities share one animator, so the type given to the lorry is the difference that
    // decides whether the joints are bound.
    camion.animador = &otro;
    persona.animador = &otro;
    camion.tipo = TPB_VEHICULO;

    animador.SetEnganche(&persona);
    EXPECT_FALSE(f->GetMarca()) << "only a vehicle's pose binds the joints";
    // Hooking onto another carrier without unhooking first is allowed; the mark now appears
    // because this one is a vehicle.
    animador.SetEnganche(&camion);
    EXPECT_TRUE(f->GetMarca());
    // The riders turn about the lorry's body node at rest, on both sides of the reference.
    const GEControlJuntasSOLDADO* c = static_cast<SOLDADO*>(f)->GetControl();
    ASSERT_NE(c->referencia, nullptr);
    const char* const chasis[1] = {"LP_MERCEDES_L3000"};
    float cuerpo[1][3] = {};
    // The node's position at rest is read from the carrier itself, so the checks do not depend on
    // the measures of the model.
    ASSERT_EQ(otro.GetPosicionNodos(1, chasis, cuerpo), 0);
    for (int k = 0; k < 3; k++) {
        EXPECT_FLOAT_EQ(c->referencia->a[k], cuerpo[0][k]) << k;
        EXPECT_FLOAT_EQ(c->referencia->b[k], cuerpo[0][k]) << k;
    }
    // The lorry's binder raising its body raises the riders' point with it, from the next pose the
    // rider's model hands its drawing on; the turning point stays at rest.
    otro.SetArticulacion5(3.5f);
    // Moving the carrier's joint does not touch the rider's reference by itself; it is still the
    // old height here.
    EXPECT_FLOAT_EQ(c->referencia->b[2], cuerpo[0][2]);
    // Starting an animation makes the rider's model hand on a new pose, and that is when the
    // reference is brought up to date: b rises by 3.5, while a and the x coordinate stay.
    animador.SetAnimacionBase(FindIdAnimacion("ANDAR"));
    ASSERT_NE(c->referencia, nullptr);
    EXPECT_FLOAT_EQ(c->referencia->b[2], cuerpo[0][2] + 3.5f);
    EXPECT_FLOAT_EQ(c->referencia->a[2], cuerpo[0][2]);
    EXPECT_FLOAT_EQ(c->referencia->b[0], cuerpo[0][0]);
    otro.SetArticulacion5(0.0f);
    animador.RemoveEnganche();
    EXPECT_FALSE(f->GetMarca());
    // Unhooking has to drop the pointer as well as the mark, because the reference describes a
    // carrier the rider no longer has.
    EXPECT_EQ(c->referencia, nullptr);

    // After the world is prepared: bound again unless already bound.
    animador.SetEnganche(&camion);
    // Removes the mark by hand to imitate joints that are not bound yet, leaving the hook itself
    // in place.
    f->ClearMarca();
    animador.PreparaEnganche();
    EXPECT_TRUE(f->GetMarca());
    // After a saved game: the drawing is joined again and the joints bound.
    otro.GetDibujableModelo()->QuitaHijo(animador.GetDibujableModelo());
    f->ClearMarca();
    animador.PostCargaPartida();
    EXPECT_EQ(otro.GetDibujableModelo()->GetHijo(0), animador.GetDibujableModelo());
    // One child and not two: the drawing is joined again without a duplicate.
    EXPECT_EQ(otro.GetDibujableModelo()->GetNumHijos(), 1);
    EXPECT_TRUE(f->GetMarca());
    animador.RemoveEnganche();
    camion.animador = persona.animador = nullptr;
}

} // namespace

namespace {

// Each forwarding method of the animator passes a call to the model's filter. The list macro is
// expanded here just to count its entries, so adding or removing one makes this test fail until
// the number is updated.
TEST(AnimadorArticulaciones, CuarentaYTresReenviosQueSinFiltroDanCero) {
    int n = 0;
// The parameters match the entries of the list but are not used; an entry simply becomes one
// increment.
#define KSTV_X(N, V, R) n++;
    KSTV_ARTICULACIONES_FILTRO(KSTV_X)
#undef KSTV_X
    EXPECT_EQ(n, 43);
    // Not initialised, hence without a filter. The forwarders must check for that and return the
    // zero of their type: 0 for numbers, null for pointers.
    Animador a;
    EXPECT_EQ(a.GetFiltroModelo(), nullptr);
    EXPECT_EQ(a.SetArticulacion14(1, 2, 3, 4, 5, 6), 0);
    EXPECT_EQ(a.SetArticulacion28(), nullptr);
    EXPECT_EQ(a.SetArticulacion44(1, 2), 0);
}

} // namespace

// Releasing the 3D parts empties the scene and drops the model; the animator stays loaded, takes
// its usual calls without drawing and saves and loads without a model.
TEST_F(AnimadorEscena, LiberarLasPartesVaciaLaEscenaYSigueCargado) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    animador.UpdateModelo(kAngulo90, {5.0f, 6.0f, 7.0f}, nullptr);
    // Drops the object and the instance but not the loaded state, which is what separates it from
    // Libera.
    animador.LiberaPartes();
    EXPECT_TRUE(animador.IsCargado());
    EXPECT_EQ(animador.GetObjetoEscena(), nullptr);
    EXPECT_EQ(animador.GetInstancia(), nullptr);
    for (int l = 0; l < GEEscena::NUM_LISTAS; l++) EXPECT_EQ(Escena(0).GetLista(l).GetNumElementos(), 0) << l;
    // These three calls run without a model. They must neither fail nor put a new object into the
    // scene.
    animador.SetAnimacion(1, -1.0f, 1.0f);
    animador.UpdateModelo(0, {1.0f, 2.0f, 3.0f}, nullptr);
    animador.SetPosicion(0, 1.0f, 2.0f, 3.0f, nullptr, 0);
    EXPECT_EQ(Escena(0).GetLista(GEEscena::LISTA_TIPO0).GetNumElementos(), 0);
    const std::vector<uint8_t> bytes = Graba(animador);
    auto r = Lector(bytes);
    // A save made without a model is loaded without one, and the second save is identical, so the
    // missing parts are recorded as missing.
    ASSERT_EQ(otro.Serializa(0, r.get()), 0);
    EXPECT_EQ(otro.GetInstancia(), nullptr);
    EXPECT_EQ(Graba(otro), bytes);
    // A second release finds nothing; the full one clears the loaded byte.
    animador.LiberaPartes();
    animador.Libera();
    EXPECT_FALSE(animador.IsCargado());
}

// The representation's transparency level is round(32 x the fraction), the fraction taken within
// 0..1 (a value that is no number as 0); FinTransparencia ends it. Without a representation there
// is nothing to make transparent.
TEST_F(AnimadorEscena, LaTransparenciaVaDeTreintaYDosACeroYSoloConRepresentacion) {
    // Without a representation the call is ignored, and the level stays at -1, which means no
    // transparency in force. That is not the same as 0, which is a level of its own.
    otro.SetTransparencia(0.5f);
    EXPECT_EQ(otro.GetNivelTransparencia(), -1);
    ASSERT_EQ(Init(animador, kNodoHumano, 0), 0);
    ASSERT_NE(animador.GetRepresentacion(), nullptr);
    EXPECT_EQ(animador.GetNivelTransparencia(), -1);
    // 49/50 gives 31.36 and so 31; 1/50 gives 0.64 and so 1, not 0. 2 and -1 are brought to the
    // ends of the range first, and the last value checks that a NaN does not reach the conversion
    // to an integer.
    const struct {
        float fraccion;
        int32_t nivel;
    } casos[] = {{1.0f, 32}, {49.0f / 50.0f, 31}, {0.5f, 16}, {1.0f / 50.0f, 1},
                 {0.0f, 0},  {2.0f, 32},          {-1.0f, 0}, {std::nanf(""), 0}};
    for (const auto& k : casos) {
        animador.SetTransparencia(k.fraccion);
        EXPECT_EQ(animador.GetNivelTransparencia(), k.nivel) << k.fraccion;
    }
    animador.FinTransparencia();
    EXPECT_EQ(animador.GetNivelTransparencia(), -1);
}

// The model drawable draws blended with the transparency level as its weight (32 opaque, 0
// unseen), and without a weight once the transparency ends.
TEST_F(AnimadorEscena, ElDibujableDelModeloSeMezclaAlNivelDeTransparencia) {
    ASSERT_EQ(Init(animador, kNodoHumano, 0), 0);
    GEObjetoAnimCache* d = animador.GetDibujableModelo();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->flags & GEObjetoEngine::FLAG_VALOR, 0u);
    for (const float fraccion : {1.0f, 0.5f, 0.0f}) {
        animador.SetTransparencia(fraccion);
        // The flag must be set even for fraction 0: with the flag off, a model that should be
        // unseen would be drawn opaque.
        EXPECT_NE(d->flags & GEObjetoEngine::FLAG_VALOR, 0u) << fraccion;
        EXPECT_EQ(d->valor, animador.GetNivelTransparencia()) << fraccion;
    }
    animador.FinTransparencia();
    EXPECT_EQ(d->flags & GEObjetoEngine::FLAG_VALOR, 0u);
}

// Leaning out of a window the model is cut to the window's frame, tick after tick; another
// placement, or a frame without height, draws it whole.
TEST_F(AnimadorEscena, AsomadoRecortaElModeloAlMarcoDeLaVentana) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    const GEObjeto3D* o = animador.GetObjetoEscena();
    ASSERT_NE(o, nullptr);
    TablaSectores tabla;
    ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 3}}), 0);
    Dummy d;
    d.animador = &animador;
    DatosVentana v;
    // The frame is given by the two ends of its lower edge and a height; the polygon places the
    // dummy in the world.
    v.poligono = tabla.GetSector(0)->GetPoligono(0);
    v.tieneMarco = 1;
    const float p1[3] = {40, 5, 12}, p2[3] = {60, 5, 12};
    std::memcpy(v.marco[0], p1, sizeof p1);
    std::memcpy(v.marco[1], p2, sizeof p2);
    v.alturaMarco = 30;
    d.CopiaDe(v);
    ASSERT_EQ(o->conRecorte, 1);
    // The order goes round the opening: first end, second end, then the points above the second
    // and the first. The upper ones are at 12 + 30 = 42.
    const Vec3 esquinas[4] = {{40, 5, 12}, {60, 5, 12}, {60, 5, 42}, {40, 5, 42}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(o->recorte[i].x, esquinas[i].x);
        EXPECT_EQ(o->recorte[i].y, esquinas[i].y);
        EXPECT_EQ(o->recorte[i].z, esquinas[i].z);
    }
    // The insertion is the tick's placement and UpdateGrafico the frame's; neither may be taken
    // for a new placement that drops the cut.
    d.InsertaEnMundo();
    d.UpdateGrafico();
    EXPECT_EQ(o->conRecorte, 1) << "the tick's and the frame's placements keep it";
    // A plain placement on the same polygon, without window data, so the cut has to go even though
    // the dummy has not changed polygon.
    Dummy::Colocacion c;
    c.poligono = v.poligono;
    d.CopiaPosicion(c);
    EXPECT_EQ(o->conRecorte, 0);
    v.alturaMarco = 0;
    // A window again, but its upper corners would coincide with the lower ones, so no cut is set.
    d.CopiaDe(v);
    EXPECT_EQ(o->conRecorte, 0) << "a frame without height would hide it all";
    d.animador = nullptr;
}

namespace {

// A motor that just counts its resynchronisations, to tell one call from none or from several.
class MotorResincronizado : public Motor {
public:
    void Resincroniza() override { veces++; }
    int veces = 0;
};

} // namespace

// A restored world stands a dummy's model where the dummy stands before any tick, as a character's
// does, and changes nothing the model saves; every motor takes up its owner's place once.
TEST_F(AnimadorEscena, LaRestauracionColocaElModeloDelDummyYResincronizaLosMotores) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
    auto r = Lector(Graba(animador));
    ASSERT_EQ(otro.Serializa(0, r.get()), 0);
    // Taken before the world is prepared, so that the comparison at the end shows that placing the
    // model left the saved state alone.
    const std::vector<uint8_t> cargados = Graba(otro);
    ASSERT_NE(otro.GetObjetoEscena(), nullptr);
    EXPECT_EQ(otro.GetObjetoEscena()->posicion.x, 0.0f) << "a restored object stands at the scene origin";

    TablaSectores tabla;
    ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 3}}), 0);
    Dummy d;
    d.cargado = 1;
    d.animador = &otro;
    d.poligono = tabla.GetSector(0)->GetPoligono(0);
    d.pos[0] = 60.0f, d.pos[1] = 80.0f, d.pos[2] = 2.0f;
    d.angulo = kAngulo90;
    // Entities are queued and join the lists when AplicaColas runs; without that step
    // PreparaRestauracion would find neither the dummy nor the character.
    mundo.dummies.Encola(CMD_LISTA_ALTA, &d);
    MotorResincronizado motor;
    Bicho b("CONDUCTOR");
    b.motor = &motor;
    mundo.bichos.Encola(CMD_LISTA_ALTA, &b);
    mundo.AplicaColas();

    // One call has to reach both: the dummy's model goes from the origin to (60, 80, 2) with its
    // angle and scenario, and the character's motor is resynchronised.
    mundo.PreparaRestauracion();
    const GEObjeto3D* o = otro.GetObjetoEscena();
    EXPECT_EQ(o->posicion.x, 60.0f);
    EXPECT_EQ(o->posicion.y, 80.0f);
    EXPECT_EQ(o->posicionVolumen.z, 2.0f);
    EXPECT_EQ(o->angulo, kAngulo90);
    EXPECT_EQ(o->escenario, 0);
    EXPECT_EQ(Graba(otro), cargados);
    EXPECT_EQ(motor.veces, 1);

    // The lists hold pointers to local objects while the world belongs to the fixture, so they are
    // emptied before the dummy, the character and the motor go out of scope.
    mundo.dummies.VaciaYAplica();
    mundo.bichos.VaciaYAplica();
    d.animador = nullptr;
    d.cargado = 0;
    b.motor = nullptr;
}

TEST_F(AnimadorEscena, SacarDeLaEscenaGuardaLaListaYVolverLaRecupera) {
    ASSERT_EQ(Init(animador, kNodoHumano, 0), 0);
    // List 2 and not the default 0, so that coming back to the right list can be told from simply
    // being inserted anew.
    animador.SetOrdenLista2(false);
    ASSERT_EQ(Lista(animador), 2);
    EXPECT_TRUE(animador.IsEnEscena());
    // The object is taken out of the list but not destroyed, which is why it can come back without
    // another Init.
    EXPECT_EQ(animador.RemoveGraficoEscena(), 0);
    EXPECT_FALSE(animador.IsEnEscena());
    EXPECT_EQ(Escena(0).GetListaTipo(2)->GetNumElementos(), 0);
    // Repeating either call is harmless and counts as success. The count of 1 further down shows
    // that a second insertion does not list the object twice.
    EXPECT_EQ(animador.RemoveGraficoEscena(), 0) << "already out";
    EXPECT_EQ(animador.AddGraficoEscena(), 0);
    EXPECT_EQ(Lista(animador), 2);
    EXPECT_EQ(animador.AddGraficoEscena(), 0) << "already in";
    EXPECT_EQ(Escena(0).GetListaTipo(2)->GetNumElementos(), 1);
    // Released while out of the scene, the object goes with it.
    EXPECT_EQ(animador.RemoveGraficoEscena(), 0);
    // The object is in no list at this point, so the release must destroy it without expecting to
    // find it in the scene.
    animador.Libera();
    for (int l = 0; l < GEEscena::NUM_LISTAS; l++) EXPECT_EQ(Escena(0).GetLista(l).GetNumElementos(), 0);
    Animador sinObjeto;
    // Result 1 is kept for having no object at all, as opposed to 0 for an object already in the
    // requested state.
    EXPECT_EQ(sinObjeto.AddGraficoEscena(), 1);
    EXPECT_EQ(sinObjeto.RemoveGraficoEscena(), 1);
}

TEST_F(AnimadorEscena, PeticionesDeDibujoDelModelo) {
    ASSERT_EQ(Init(animador, kNodoHumano, 0), 0);
    Bicho b("NADADOR");
    b.animador = &animador;
    float h = -1.0f;
    EXPECT_FALSE(b.GetAlturaCorte(h)) << "no cut record before a height is set";
    // The value alone cannot be set until SetAlturaCorte has made the record. Note the two
    // conventions: SetAlturaCorte returns 0 on success, while this one returns true.
    EXPECT_FALSE(b.SetAlturaCorteValor(8.0f));
    EXPECT_EQ(b.SetAlturaCorte(30.0f), 0);
    EXPECT_TRUE(b.GetAlturaCorte(h));
    EXPECT_EQ(h, 30.0f);
    // 0 is refused and the height stays at 30; the next call replaces it with 8.
    EXPECT_FALSE(b.SetAlturaCorteValor(0.0f)) << "0 changes nothing";
    EXPECT_TRUE(b.SetAlturaCorteValor(8.0f));
    EXPECT_TRUE(b.GetAlturaCorte(h));
    EXPECT_EQ(h, 8.0f);

    EXPECT_EQ(animador.GetPuntoMirada(), nullptr);
    b.SetPuntoMirada({1.0f, 2.0f, -48.0f});
    // The pointer is null while no point is set, so it is tested before being read.
    const float* mira = animador.GetPuntoMirada();
    EXPECT_TRUE(mira && mira[2] == -48.0f);
    b.ClearPuntoMirada();
    EXPECT_EQ(animador.GetPuntoMirada(), nullptr);

    // The mode has to reach both the instance and the drawable, and the drawable is marked to be
    // drawn again; otherwise the old picture would stay. The call hands back the instance it
    // changed.
    EXPECT_EQ(b.SetModoModelo(7), animador.GetInstancia());
    EXPECT_EQ(animador.GetInstancia()->modo, 7);
    EXPECT_EQ(animador.GetDibujableModelo()->modoModelo, 7);
    EXPECT_EQ(animador.GetDibujableModelo()->reRender, 1) << "the model draws again";

    b.SetPosModeloAux(3.0f, 4.0f, -45.0f);
    b.SetValorModeloAux(0.75f);
    const float* aux = animador.GetPosModeloAux();
    EXPECT_TRUE(aux && aux[2] == -45.0f);
    EXPECT_EQ(animador.GetValorModeloAux(), 0.75f);

    animador.SetModeloEnAgua(true);
    EXPECT_EQ(animador.GetObjetoEscena()->enAgua, 1);
    animador.SetModeloEnAgua(false);
    EXPECT_FALSE(animador.IsModeloEnAgua());

    // -1 until something is requested, so the first request is a change whether it asks for true
    // or false.
    EXPECT_EQ(animador.GetPartesVisibles(), -1);
    b.SetPartesVisibles(true);
    EXPECT_EQ(animador.GetPartesVisibles(), 1);
    EXPECT_EQ(animador.GetDibujableModelo()->dibujoCompleto, 1);
    b.SetPartesVisibles(false);
    EXPECT_EQ(animador.GetDibujableModelo()->dibujoCompleto, 0);

    b.SetResaltado(10.0f, 20.0f, 30.0f, 5.0f);
    EXPECT_TRUE(animador.GetInstancia()->bits & INST_RESALTE);
    // The fourth value arrives as a float, 5.0, and is stored as 5 next to the colour. Clearing
    // the selection turns off the bit that makes the highlight count.
    EXPECT_EQ(animador.GetInstancia()->resalte[3], 5);
    b.ClearSeleccionModelo();
    EXPECT_FALSE(animador.GetInstancia()->bits & INST_RESALTE);

    EXPECT_EQ(b.GetEscalaModelo(), 1.0f);
    const int32_t quieto = FindIdAnimacion("QUIETO");
    // Compared with HasAnimacion instead of a fixed answer, so the check holds whether or not this
    // model has the animation. The identifier -1 must be refused and not used as an index.
    EXPECT_EQ(b.HasPuntoAnimacion(quieto), b.HasAnimacion(quieto));
    EXPECT_FALSE(b.HasPuntoAnimacion(-1));
    b.animador = nullptr;
}
