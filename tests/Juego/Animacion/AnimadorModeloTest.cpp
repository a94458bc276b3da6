// The animator over the demo's representations and models: loading, playing, transitions,
// per-tick node switches, events, the picking volume and the saved form.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/ControladorRegistro.h"

#include "EngineGrafico/GEEscena.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"

#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "utils/DocumentoMsb.h"

#include "comun/StreamsGrabacion.h"

#include <memory>
#include <vector>

namespace {

// Drives a single animator by hand through loading, playing, advancing and serialising over the
// demo's models, and checks what its getters and its controller report after each step. The setup
// installs the globals the animator works against: the model source, the representation manager
// and g_Mundo, so it has to run before anything is loaded. The model source is a recording
// wrapper, which lets the transition test read back what was asked of the controller. Most tests
// load without a scene, while the volume tests create a scene object in scenario 0. Teardown frees
// the shared animator before it takes those globals away.
class AnimadorModelo : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        // The recording source wraps the demo's own, so the models stay the demo's while
        // registro.ultimo exposes the controller last handed out.
        SetFuenteModelos(&registro);
        SetGestorRepresentaciones(&gestor);
        // Scenario 0 has a scene for the models that need a scene object; 1 has none.
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
        // A fatal failure here leaves SetUp before g_Mundo is set. GoogleTest then skips the test
        // body but still runs TearDown.
        ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        // The animator is a fixture member, so its destructor runs only after TearDown. Freeing it
        // here lets it release its model while the world and the representation manager are still
        // in place.
        animador.Libera();
        g_Mundo = nullptr;
        // The manager is a member of the fixture and the world merely borrows it, so the link is
        // cut before either is destroyed.
        mundo.gestorEscenarios = nullptr;
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    // A loaded animator without a scene, on that representation.
    int Carga(const char* ani) {
        // EXPECT and not ASSERT, because the fatal macros need a function returning void. The
        // load's result goes back to the caller, which lets a test check a failing load too.
        EXPECT_EQ(animador.Init("PRUEBA", nullptr, 1, 1), 0);
        return animador.LoadRepresentacion(ani);
    }
    std::vector<uint8_t> Graba(Animador& a) {
        StreamGrabacionEscritura w(64, 64);
        // A first argument of 1 writes the record and 0 reads it back. Both return 0 on success.
        EXPECT_EQ(a.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }

    // Members are destroyed in reverse order of declaration, so the animator goes before the
    // world, the scenarios and the source it was loaded from. Keep it last.
    FuenteRegistro registro{&fuente};
    GestorEscenarios escenarios;
    Mundo mundo;
    Animador animador;
};

// Mask of the node that DISPARAR_PISTOLA switches off and on, in the first word of the instance's
// visibility bits.
constexpr uint32_t kCabeza = 1u << 3;

TEST_F(AnimadorModelo, CargaRepresentacionYEmpiezaQuieto) {
    EXPECT_EQ(Carga("NOEXISTE.ANI"), 1);
    // A failed load leaves no representation behind, and the same animator can load again without
    // another Init.
    EXPECT_EQ(animador.GetRepresentacion(), nullptr);
    ASSERT_EQ(animador.LoadRepresentacion("HUMANO.ANI"), 0);
    ASSERT_NE(animador.GetInstancia(), nullptr);
    EXPECT_EQ(animador.GetEstadoActual(), FindIdAnimacion("QUIETO_DE_PIE"));
    EXPECT_TRUE(animador.HasAnimacion(FindIdAnimacion("ANDAR")));
    EXPECT_FALSE(animador.HasAnimacion(FindIdAnimacion("DERRIBAR_PUERTA")));
    EXPECT_EQ(animador.GetNumFrames(FindIdAnimacion("ANDAR")), 16);
    // A state outside the set still answers 1 frame, so the frame count cannot tell whether an
    // animation is present. HasAnimacion does that.
    EXPECT_EQ(animador.GetNumFrames(FindIdAnimacion("DERRIBAR_PUERTA")), 1);
    // The hanging set, with the pull-up's height at a pole's top.
    EXPECT_EQ(animador.GetNumFrames(FindIdAnimacion("COLGARSE_BARRA")), 8);
    // Zeroed first, so a call that wrote nothing would leave 0 and fail the check against 20.
    float alto[3] = {};
    animador.GetPuntoAnimacion(FindIdAnimacion("SAL_PALO_POR_ARRIBA"), alto);
    EXPECT_FLOAT_EQ(alto[2], 20);
    // The water and air set, with the hop's mark.
    EXPECT_EQ(animador.GetNumFrames(FindIdAnimacion("NADAR")), 16);
    EXPECT_EQ(animador.GetFrameMarca(FindIdAnimacion("SALTITO"), "CAMBIO_POS_DESTINO"), 6);
    EXPECT_EQ(animador.GetFrameMarca(FindIdAnimacion("DISPARAR_PISTOLA"), "disparo"), 7);
    // A null name gives -1 here, whereas FindPuntoAnimacion takes null as a request for the first
    // mark.
    EXPECT_EQ(animador.GetFrameMarca(FindIdAnimacion("ANDAR"), nullptr), -1);
    EXPECT_FLOAT_EQ(animador.GetInstancia()->factorCorpulencia, 1.0f);
    EXPECT_TRUE(animador.GetInstancia()->bits & INST_CORPULENCIA);
}

TEST_F(AnimadorModelo, PuntosDeAnimacionPorNombre) {
    // ANDAR has no marks but has an angle, DISPARAR_PISTOLA has two marks and no angle, and NADAR
    // is left out of the set on purpose, so the three answer differently below.
    EscribeAni("PUNTOS.ANI", "[ .REPRESENTACIONES ( [ .FIGRAF \"HUMANO.ABI\" .FILTRO NINGUNO .BAJO_DETALLE 0 "
                             ".LISTADELISTASDESECUENCIAS ( [ .SECUENCIAS ( [ .SEC QUIETO_DE_PIE .CICLICA 1 ] "
                             "[ .SEC ANDAR .CICLICA 1 .ANGGEN 90 ] [ .SEC DISPARAR_PISTOLA .MARCAS_TIEMPO ( "
                             "[ .NOMBRE DISPARO .POS 7 ] [ .NOMBRE FIN .POS 9 ] ) ] ) ] ) ] ) ]\n");
    ASSERT_EQ(Carga("PUNTOS.ANI"), 0);
    const int32_t andar = FindIdAnimacion("ANDAR"), disparar = FindIdAnimacion("DISPARAR_PISTOLA");
    const int32_t nadar = FindIdAnimacion("NADAR");
    const int32_t framesAndar = animador.GetNumFrames(andar);
    struct Caso {
        int32_t estado;
        const char* nombre;
        int32_t frame;
    } casos[] = {
        {disparar, nullptr, 7}, // the first mark
        {disparar, "fin", 9},   // by name, case ignored
        {disparar, "NINGUNA", animador.GetNumFrames(disparar) + 1},
        {andar, nullptr, framesAndar + 1}, // no marks at all
        {nadar, nullptr, -1},              // not in the set
        {-1, "DISPARO", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre ? c.nombre : "(first)");
        // A mark that is not found gives the frame count plus one, a frame the animation never
        // reaches. That keeps it apart from -1, which means the state itself is not in the set.
        EXPECT_EQ(animador.FindPuntoAnimacion(c.estado, c.nombre), c.frame) << c.estado;
    }
    EXPECT_TRUE(animador.HasAnimacionParam(disparar));
    EXPECT_FALSE(animador.HasAnimacionParam(andar));
    EXPECT_FALSE(animador.HasAnimacionParam(nadar));
    // Despite the method's name this is the .ANGGEN angle, in units where a full turn is 2^32: 90
    // degrees is 2^32 / 4 = 0x40000000. Without an angle, or without the animation, it is 0.
    EXPECT_EQ(animador.GetDuracionAnimacion(andar), 0x40000000u);
    EXPECT_EQ(animador.GetDuracionAnimacion(disparar), 0u);
    EXPECT_EQ(animador.GetDuracionAnimacion(nadar), 0u);

    EXPECT_EQ(animador.FindAnimacionNombre("andar"), andar);
    // NADAR is a state the full human set has, but the lookup by name covers just the loaded
    // representation.
    EXPECT_EQ(animador.FindAnimacionNombre("NADAR"), -1);
    EXPECT_EQ(animador.FindAnimacionNombre("NO_ES_UN_ESTADO"), -1);
    EXPECT_EQ(animador.FindAnimacionNombre(nullptr), -1);
    EXPECT_FALSE(animador.PlayAnimacionNombre("NADAR"));
    EXPECT_FALSE(animador.PlayAnimacionIndice(-1));
    // The two refused plays must leave the current animation alone, so ANDAR is still not the one
    // playing.
    EXPECT_FALSE(animador.TestAnimacionActual(andar));
    ASSERT_TRUE(animador.PlayAnimacionNombre("ANDAR"));
    EXPECT_TRUE(animador.TestAnimacionActual(andar));
    EXPECT_FALSE(animador.TestAnimacionActual(disparar));
    EXPECT_FLOAT_EQ(animador.GetTiempo(), 0.0f);
    EXPECT_TRUE(animador.TestAnimacionUnica(andar, 0));
    EXPECT_FALSE(animador.TestAnimacionUnica(andar, framesAndar - 1));
    ASSERT_TRUE(animador.PlayAnimacionIndice(disparar));
    EXPECT_TRUE(animador.TestAnimacionActual(disparar));
    EXPECT_TRUE(animador.TestAnimacionUnica(disparar, 0));
    // Both the state and the frame have to match: the right state at the wrong frame fails, and so
    // does another state at the right frame.
    EXPECT_FALSE(animador.TestAnimacionUnica(disparar, 7));
    EXPECT_FALSE(animador.TestAnimacionUnica(andar, 0));
    animador.AvanzaAnimacion(7.0f);
    EXPECT_TRUE(animador.TestAnimacionUnica(disparar, 7));
    EXPECT_FALSE(animador.TestAnimacionUnica(disparar, 0));

    // Never initialised or loaded: lookups give -1 and plays are refused. Asking for state -1 is
    // false too, so "no animation" does not count as a match.
    Animador sinCargar;
    EXPECT_EQ(sinCargar.FindPuntoAnimacion(disparar, nullptr), -1);
    EXPECT_EQ(sinCargar.FindAnimacionNombre("ANDAR"), -1);
    EXPECT_FALSE(sinCargar.PlayAnimacionIndice(andar));
    EXPECT_FALSE(sinCargar.TestAnimacionActual(-1));
}

TEST_F(AnimadorModelo, SinEstadoQuietoEmpiezaPorElMenorYSinAnimacionesNoJuegaNada) {
    EscribeAni("SINQUIETO.ANI", "[ .REPRESENTACIONES ( [ .FIGRAF \"HUMANO.ABI\" .FILTRO NINGUNO .BAJO_DETALLE 0 "
                                ".LISTADELISTASDESECUENCIAS ( [ .SECUENCIAS ( [ .SEC ANDAR ] [ .SEC CORRER ] "
                                "[ .SEC CORRER_FRENADA ] ) ] ) ] ) ]\n");
    EscribeAni("VACIA.ANI", "[ .REPRESENTACIONES ( [ .FIGRAF \"HUMANO.ABI\" .FILTRO NINGUNO .BAJO_DETALLE 0 ] ) ]\n");
    ASSERT_EQ(Carga("SINQUIETO.ANI"), 0);
    // The lowest id is worked out at run time, so the expectation does not depend on how the state
    // table happens to be ordered.
    int32_t menor = -1;
    for (const char* n : {"ANDAR", "CORRER", "CORRER_FRENADA"})
        if (menor == -1 || FindIdAnimacion(n) < menor) menor = FindIdAnimacion(n);
    EXPECT_EQ(animador.GetEstadoActual(), menor);
    Animador vacio;
    ASSERT_EQ(vacio.Init("VACIO", nullptr, 1, 1), 0);
    ASSERT_EQ(vacio.LoadRepresentacion("VACIA.ANI"), 0);
    EXPECT_EQ(vacio.GetEstadoActual(), -1);
    EXPECT_EQ(vacio.GetAnimacionActual(), nullptr);
    // The direct play returns an error code, 0 for started and 1 for not in the set, unlike the
    // by-name and by-index plays, which return true on success.
    EXPECT_EQ(vacio.PlayAnimacionDirecta(FindIdAnimacion("ANDAR"), -1.0f, true), 1);
}

TEST_F(AnimadorModelo, CambiarDeRepresentacionSigueElEstadoEnSuFraccion) {
    ASSERT_EQ(Carga("PERRO.ANI"), 0);
    const int32_t andar = FindIdAnimacion("ANDAR");
    ASSERT_EQ(animador.PlayAnimacionDirecta(andar, 5.5f, true), 0); // 12 frames: fraction 0.5
    ASSERT_EQ(animador.LoadRepresentacion("HUMANO.ANI"), 0);
    EXPECT_EQ(animador.GetEstadoActual(), andar);
    // 5.5 is the middle of frames 0 to 11, hence one half. A plain 5.5 / 12 would give about 7.33
    // here.
    EXPECT_FLOAT_EQ(animador.GetTiempo(), 8.0f); // 0.5 of 16 frames
}

TEST_F(AnimadorModelo, EleccionDeTransicion) {
    EscribeAni(
        "TRANS.ANI",
        "[ .REPRESENTACIONES ( [ .FIGRAF \"HUMANO.ABI\" .FILTRO NINGUNO .BAJO_DETALLE 0 .LISTADELISTASDESECUENCIAS ( [ "
        ".SECUENCIAS ( "
        "[ .SEC ANDAR .TRANSICIONES [ .TICKSATODAS 5 .APARTICULARES ( [ .SEC CORRER .TICKS 3 "
        ".SINCRONIZADA 1 ] [ .SEC QUIETO_GIRO_90_IZQ .TICKS 0 ] ) ] ] "
        "[ .SEC CORRER .TRANSICIONES [ .TICKSDETODAS 7 ] ] "
        "[ .SEC QUIETO_DE_PIE .TRANSICIONES [ .TICKSDETODAS 6 ] ] "
        "[ .SEC CORRER_FRENADA .TRANSICIONES [ .DENINGUNO 1 .TICKSDETODAS 8 ] ] "
        "[ .SEC QUIETO_GIRO_90_DRH ] [ .SEC QUIETO_GIRO_90_IZQ ] ) ] ) ] ) ]\n");
    struct Caso {
        const char* destino;
        bool sinDefectos;
        int32_t ticks; // -1: played directly
        bool sincronizada;
    };
    // The particular entry beats the target's own value (3 over 7 for CORRER). DENINGUNO also wins
    // over the TICKSDETODAS of 8 beside it. Then come the target's 6, the current animation's 5
    // and last the caller's 9.
    const Caso casos[] = {
        {"CORRER", false, 3, true},               // the current animation's particular entry
        {"CORRER", true, 3, true},                // ... even without defaults
        {"QUIETO_GIRO_90_IZQ", false, -1, false}, // a particular entry of 0 ticks plays directly
        {"QUIETO_DE_PIE", false, 6, false},       // the target's TICKSDETODAS over TICKSATODAS
        {"QUIETO_GIRO_90_DRH", false, 5, false},  // the current one's TICKSATODAS over the caller's
        {"QUIETO_GIRO_90_DRH", true, 9, false},   // without defaults the caller's own
        {"CORRER_FRENADA", false, -1, false},     // DENINGUNO
    };
    ASSERT_EQ(Carga("TRANS.ANI"), 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.destino) + (c.sinDefectos ? " sin defectos" : ""));
        // The previous case left its target playing, so ANDAR is started again to make its
        // transition table the one consulted.
        ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion("ANDAR"), -1.0f, true), 0);
        ASSERT_NE(registro.ultimo, nullptr);
        ASSERT_EQ(animador.PlayAnimacion(FindIdAnimacion(c.destino), c.sinDefectos, true, 9, false, -1.0f, true), 0);
        EXPECT_EQ(animador.GetEstadoActual(), FindIdAnimacion(c.destino));
        EXPECT_EQ(registro.ultimo->ticks, c.ticks);
        if (c.ticks != -1) {
            EXPECT_EQ(registro.ultimo->sincronizada, c.sincronizada);
        }
    }
    // A target missing from the set is refused with 1.
    EXPECT_EQ(animador.PlayAnimacion(FindIdAnimacion("COLGARSE_BARRA"), false, false, 0, false, -1.0f, true), 1);
}

TEST_F(AnimadorModelo, PorTickCambiaNodosAlCruzarSuTick) {
    ASSERT_EQ(Carga("HUMANO.ANI"), 0);
    ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion("DISPARAR_PISTOLA"), 0.0f, true), 0);
    const InstanciaModelo* inst = animador.GetInstancia();
    ASSERT_TRUE(inst->visible.w[0] & kCabeza);
    // Head off at tick 2, on again at tick 9: trunc(t0) < tick <= trunc(t1).
    struct Paso {
        float paso;
        bool cabeza;
    };
    // The times reached are 1.0, 1.9, 2.0, 8.5, 8.9 and 9.1. The head goes off when the truncated
    // time becomes 2 and returns when it goes from 8 to 9.
    const Paso pasos[] = {{1.0f, true}, {0.9f, true}, {0.1f, false}, {6.5f, false}, {0.4f, false}, {0.2f, true}};
    for (const Paso& p : pasos) {
        animador.AvanzaAnimacion(p.paso);
        SCOPED_TRACE(animador.GetTiempo());
        EXPECT_EQ((inst->visible.w[0] & kCabeza) != 0, p.cabeza);
    }
    // Re-applied from the start: only the entries below the truncated time.
    animador.AplicaPorTick(5.0f);
    EXPECT_FALSE(inst->visible.w[0] & kCabeza);
}

TEST_F(AnimadorModelo, EventosEntreDosTiempos) {
    struct Caso {
        float t0, t1, f;
        bool dispara;
    };
    // The start of the interval counts and its end does not, the reverse of the per-tick switches,
    // so back-to-back steps fire a frame once. When t1 is below t0 the loop has wrapped: from 14
    // to 2, frame 15 fires but 13 and 2 do not.
    const Caso casos[] = {
        {0.0f, 1.0f, 0.0f, true},   {0.5f, 1.5f, 0.0f, false},   {3.0f, 5.0f, 3.0f, true},
        {3.0f, 5.0f, 5.0f, false},  {15.0f, 0.5f, 0.0f, true}, // a loop wrapping over frame 0
        {14.0f, 2.0f, 15.0f, true}, {14.0f, 2.0f, 13.0f, false}, {14.0f, 2.0f, 2.0f, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.t0 << " -> " << c.t1 << " at " << c.f);
        EXPECT_EQ(Animador::IsEventoEntre(c.t0, c.t1, c.f, 16.0f), c.dispara);
    }
}

TEST_F(AnimadorModelo, UnEncadenadoPasaASerElEstadoActual) {
    ASSERT_EQ(Carga("HUMANO.ANI"), 0);
    ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion("CORRER_FRENADA"), 4.0f, true), 0);
    // The braking run has 6 frames, so 4 + 3 = 7 overshoots it by 1. The remainder carries into
    // the chained animation, which is why its time is 1 and not 0.
    animador.AvanzaAnimacion(3.0f);
    EXPECT_EQ(animador.GetEstadoActual(), FindIdAnimacion("QUIETO_DE_PIE"));
    EXPECT_FLOAT_EQ(animador.GetTiempo(), 1.0f);
}

TEST_F(AnimadorModelo, GuardadoCargadoYGuardadoDaLosMismosBytes) {
    ASSERT_EQ(animador.InitAnim(0, "HUMANO.ANI", 1.0f, 1.0f, 1), 0);
    const float vertices[6] = {0, 0, 10, 0, 0, 10};
    animador.SetPoligono(3, vertices, 5.0f);
    // The normal has an x component, so the lid is tilted. The flag checked after reading back
    // shows that the plane was saved.
    animador.SetPlanoVolumen(0.5f, 0.0f, 1.0f, -4.0f);
    ASSERT_EQ(animador.PlayAnimacionDirecta(FindIdAnimacion("ANDAR"), 3.0f, true), 0);
    animador.AvanzaAnimacion(2.5f);
    const std::vector<uint8_t> primero = Graba(animador);
    Animador b;
    auto r = Lector(primero);
    // No Init beforehand: the record alone has to rebuild the animator, representation included.
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(b.GetEstadoActual(), FindIdAnimacion("ANDAR"));
    EXPECT_FLOAT_EQ(b.GetTiempo(), 5.5f);
    EXPECT_TRUE(b.GetVolumen()->flags & GEVolumenObjeto::FLAG_INCLINADO);
    // Saving the copy again compares the whole record, including state that the getters above do
    // not show.
    EXPECT_EQ(Graba(b), primero);
    // Every cut of the record fails cleanly.
    for (size_t n = 1; n < primero.size(); n += 7) {
        SCOPED_TRACE(n);
        Animador c;
        auto rc = Lector(std::vector<uint8_t>(primero.begin(), primero.begin() + long(n)));
        EXPECT_EQ(c.Serializa(0, rc.get()), 1);
        EXPECT_FALSE(c.IsCargado());
    }
}

// VOL nodes parsed from text.
class VolumenAnimador : public AnimadorModelo {
protected:
    int Lee(const std::string& texto, Animador& a) {
        DocumentoMsb* d = parser.ParseTexto(("[ .VOL " + texto + " ]").c_str(), nullptr);
        EXPECT_NE(d, nullptr);
        // -1 is neither of the results the cases expect, so a text that does not parse cannot pass
        // for a rejected volume.
        if (!d) return -1;
        // The volume belongs to the scene object, made in scenario 0's scene.
        EXPECT_EQ(a.CreaObjetoEscena(), 0);
        // The node belongs to the parsed document, so the volume has to be read before the
        // document is freed.
        const int r = a.LeeVolumen(d->GetRaiz()->FindTag("VOL"));
        parser.FreeDocumento(d);
        return r;
    }
};

TEST_F(VolumenAnimador, LecturaDelNodoVol) {
    struct Caso {
        const char* texto;
        int resultado;
        int tipo;
    };
    // The type left behind shows how far the reading got. A bad outline, empty or with its points
    // in one line, leaves no shape, while a lid with too few points or with points in one line
    // fails after the polygon was already stored.
    const Caso casos[] = {
        {"( Cilindro [ .RADIO 3 .ALTURA 20 ] )", 0, GEVolumenObjeto::TIPO_CILINDRO},
        {"( cilindro [ .RADIO 3 ] )", 1, GEVolumenObjeto::TIPO_NINGUNO},
        {"( Esfera [ ] )", 1, GEVolumenObjeto::TIPO_NINGUNO},
        {"( Poligono [ .VERTICES ( ( 0 0 ) ( 4 0 ) ( 4 4 ) ) .ALTURA 7 ] )", 0, GEVolumenObjeto::TIPO_POLIGONO},
        {"( Poligono [ .VERTICES ( ) ] )", 1, GEVolumenObjeto::TIPO_NINGUNO},
        {"( Poligono [ .VERTICES ( ( 0 0 ) ( 4 4 ) ( 8 8 ) ) ] )", 1, GEVolumenObjeto::TIPO_NINGUNO},
        {"( Poligono [ .VERTICES ( ( 0 0 ) ( 4 0 ) ( 4 4 ) ) .TAPA ( ( 0 0 1 ) ( 1 0 1 ) ) ] )", 1,
         GEVolumenObjeto::TIPO_POLIGONO},
        {"( Poligono [ .VERTICES ( ( 0 0 ) ( 4 0 ) ( 4 4 ) ) .TAPA ( ( 0 0 1 ) ( 1 1 1 ) ( 2 2 1 ) ) ] )", 1,
         GEVolumenObjeto::TIPO_POLIGONO},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // A fresh animator for each case, since a shape left by an earlier one would hide a
        // rejected outline.
        Animador a;
        EXPECT_EQ(Lee(c.texto, a), c.resultado);
        EXPECT_EQ(a.GetVolumen()->GetTipo(), c.tipo);
    }
}

TEST_F(VolumenAnimador, PoligonoHorarioSeGuardaAntihorarioYTapaInclinada) {
    // The outline is given clockwise. The lid's points lie on z = 7 + x, so it is tilted.
    ASSERT_EQ(Lee("( Poligono [ .VERTICES ( ( 0 0 ) ( 0 4 ) ( 4 4 ) ( 4 0 ) ) .ALTURA 7 "
                  ".TAPA ( ( 0 0 7 ) ( 4 0 11 ) ( 4 4 11 ) ) ] )",
                  animador),
              0);
    const GEVolumenObjeto* v = animador.GetVolumen();
    ASSERT_EQ(v->numVertices, 4);
    // Twice the signed area by the shoelace sum. In the order written above it would be -32, so a
    // positive value proves that the vertices were reversed.
    double area = 0.0;
    for (int32_t i = 0; i < 4; i++) {
        const Vec2 &a = v->vertices[i], &b = v->vertices[(i + 1) % 4];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    EXPECT_GT(area, 0.0);
    EXPECT_TRUE(v->flags & GEVolumenObjeto::FLAG_INCLINADO);
    // Setting a height replaces the tilted lid with a level one. The plane's d is the height
    // negated, so 3 becomes -3.
    animador.SetAlturaVolumen(3.0f);
    EXPECT_FALSE(v->flags & GEVolumenObjeto::FLAG_INCLINADO);
    EXPECT_FLOAT_EQ(v->plano.d, -3.0f);
    // A rectangle has four vertices as well, so the count alone would not reveal a replaced
    // outline. The x of one vertex is kept for comparison.
    const float x1 = v->vertices[1].x;
    animador.SetRectanguloVolumen(0.0f, 0, 1, 0, 1); // no height: unchanged
    EXPECT_EQ(v->numVertices, 4);
    EXPECT_FLOAT_EQ(v->vertices[1].x, x1);
    // The radius can be changed only while the volume is a cylinder, so the polygon refuses it. A
    // radius of 0 is refused as well and leaves the 2 set before it.
    EXPECT_FALSE(animador.SetRadioCilindro(2.0f));
    animador.SetCilindro(1.0f, 2.0f);
    EXPECT_TRUE(animador.SetRadioCilindro(2.0f));
    EXPECT_FALSE(animador.SetRadioCilindro(0.0f));
    float r = 0.0f;
    EXPECT_TRUE(animador.GetRadioCilindro(&r));
    EXPECT_FLOAT_EQ(r, 2.0f);
}

} // namespace
