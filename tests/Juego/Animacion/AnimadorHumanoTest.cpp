// The human and simple animators over a small test figure: request ranking, the state tables'
// cross-fades, the advance in step with walking and turning, the wounded entry and the saved form.
#include "Juego/Animacion/AnimadorHumano.h"
#include "Juego/Animacion/ControladorRegistro.h"
#include "Juego/Animacion/AnimadorSimple.h"

#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"

#include "ConstructorDatos/EscritorModelos.h"
#include "comun/StreamsGrabacion.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Expected animations are written by name and turned into ids at run time, so the tables below
// hold no id numbers that would go stale if the numbering changed.
int32_t Id(const char* n) { return FindIdAnimacion(n); }

// Binary angle of a number of degrees (negative: a right turn).
uint32_t Grados(double g) { return uint32_t(int64_t(std::llround(g / 360.0 * 4294967296.0))); }

// One row feeds both sides of the fixture: nombre and frames go into the model file, nombre and
// extra into the .SEC record of the representation. Changing a frame count moves the expected
// frames and tick counts of the tests that play that animation.
struct Secuencia {
    const char* nombre;
    uint32_t frames;
    const char* extra;
};

// The test figure's animations; the wounded reaction is "HERIDO".
const Secuencia kSecuencias[] = {
    {"QUIETO_DE_PIE", 10, ".CICLICA 1"},
    {"ANDAR", 16, ".CICLICA 1"},
    {"CORRER", 10, ".CICLICA 1"},
    {"CORRER_AGUA", 10, ".CICLICA 1"},
    {"CORRER_GIRO_IZQ", 10, ".CICLICA 1"},
    {"CORRER_HERIDO", 12, ""},
    {"HERIDO", 8, ""},
    {"QUIETO_GIRO_90_IZQ", 8, ""},
    {"QUIETO_GIRO_90_DRH", 8, ""},
    {"BUCEAR", 20, ".CICLICA 1"},
    {"SUBIR_MURO", 10, ".CICLICA 1"},
    {"QUIETO_EN_BARRA", 6, ""},
    {"CORRER_FRENADA", 6, ".PONERYOLVIDAR 1"},
    {"HABLAR_1", 6, ""},
};

// Writes a figure and its representation to disk, then drives an animator by changing angulo and
// pos between updates. What the animator asks for is read back from the recording controller
// rather than from drawn poses.
class AnimadorHumanoPrueba : public DemoModelos {
protected:
    // The base set-up comes first because the later steps use its members: the manager, the file
    // directory and the demo figure. The model file is written before the representation that
    // names it.
    void SetUp() override {
        DemoModelos::SetUp();
        SetFuenteModelos(&registro);
        SetGestorRepresentaciones(&gestor);
        DescripcionFigura f = FiguraHumanoDemo();
        // The demo figure's own animations are dropped so the model holds exactly the rows of
        // kSecuencias, with the frame counts the tests rely on.
        f.animaciones.clear();
        for (const Secuencia& s : kSecuencias) f.animaciones.push_back({s.nombre, s.frames});
        const std::vector<uint8_t> b = EscribeModelo(ModeloFigura(f));
        ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/ANIMS/ABI/PERSONA.ABI", b.data(), b.size()));
        EscribeRepresentacion("PERSONA.ANI");
    }
    // The shared animator lets go of its model while the manager is still installed. Its
    // destructor would be too late for that, since GoogleTest destroys the fixture only after
    // TearDown. Animators local to a test are already gone by then.
    void TearDown() override {
        animador.Libera();
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    // A representation of the figure; "andar" is added to the walk's record, "sin" is left out.
    void EscribeRepresentacion(const std::string& fichero, const std::string& andar = "", float corpulencia = -1.0f,
                               const char* sin = nullptr) {
        DescripcionRepresentacion d;
        d.figraf = "PERSONA.ABI";
        d.factorCorpulencia = corpulencia;
        ListaSecuencias l;
        for (const Secuencia& s : kSecuencias) {
            // The sequence is missing only from the representation; the model file still contains
            // its frames. That is how a test gets a figure that lacks one reaction.
            if (sin && std::strcmp(sin, s.nombre) == 0) continue;
            std::string sec = std::string(".SEC ") + s.nombre + " " + s.extra;
            if (std::strcmp(s.nombre, "ANDAR") == 0) sec += " " + andar;
            l.secuencias.push_back(sec);
        }
        d.listas.push_back(l);
        // A failed assertion inside EscribeAni also ends this helper, but not the test that called
        // it, which would go on to its own load and fail there.
        ASSERT_NO_FATAL_FAILURE(EscribeAni(fichero, TextoRepresentacion(d)));
    }
    // Loads the animator and lets one update settle at the origin.
    void Carga(Animador& a, const char* ani = "PERSONA.ANI") {
        // These assertions return from Carga alone, so a caller continues after a failed load.
        // Loading also moves what C() refers to, so a test that inspects the controller must do so
        // for the animator it loaded last.
        ASSERT_EQ(a.Init("PRUEBA", nullptr, 0, 1), 0);
        ASSERT_EQ(a.LoadRepresentacion(ani), 0);
        ASSERT_NE(registro.ultimo, nullptr);
        Paso(a);
    }
    // Nothing is passed about speed: the animator only sees the new angle and position, and has to
    // work out the movement from the previous update.
    void Paso(Animador& a) { a.UpdateModelo(angulo, pos, nullptr); }
    ControladorRegistro& C() { return *registro.ultimo; }
    // A first argument of 1 writes and 0 reads; both return 0 on success. The bytes come back as a
    // vector so two saves can be compared whole.
    std::vector<uint8_t> Graba(Animador& a) {
        StreamGrabacionEscritura w(64, 64);
        EXPECT_EQ(a.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }

    // It is declared before animador, so it is destroyed after it: the animator never outlives the
    // source its model came from.
    FuenteRegistro registro{&fuente};
    AnimadorHumano animador;
    uint32_t angulo = 0;
    float pos[3] = {100.0f, 200.0f, 0.0f};
};

} // namespace

TEST(TablasAnimadorHumano, TablasCompletasYRegistrosEnOrden) {
    EXPECT_EQ(GetNombresDesconocidosHumano(), 0);
    struct Tabla {
        int32_t de, a, registros;
    };
    // The last three pairs have no records at all and must answer 0, just as a valid but empty
    // table would.
    const Tabla tablas[] = {
        {HUMANO_LIBRE, HUMANO_LIBRE, 12},  {HUMANO_AVANCE, HUMANO_LIBRE, 33},  {HUMANO_QUIETO, HUMANO_LIBRE, 10},
        {HUMANO_LIBRE, HUMANO_GIRO, 4},    {HUMANO_AVANCE, HUMANO_GIRO, 19},   {HUMANO_QUIETO, HUMANO_GIRO, 2},
        {HUMANO_LIBRE, HUMANO_AVANCE, 8},  {HUMANO_AVANCE, HUMANO_AVANCE, 50}, {HUMANO_QUIETO, HUMANO_AVANCE, 32},
        {HUMANO_LIBRE, HUMANO_QUIETO, 12}, {HUMANO_AVANCE, HUMANO_QUIETO, 41}, {HUMANO_QUIETO, HUMANO_QUIETO, 5},
        {HUMANO_GIRO, HUMANO_AVANCE, 0},   {HUMANO_GIRO, HUMANO_QUIETO, 0},    {HUMANO_HERIDO, HUMANO_QUIETO, 0},
    };
    for (const Tabla& t : tablas) {
        SCOPED_TRACE(testing::Message() << t.de << "->" << t.a);
        EXPECT_EQ(GetNumTransicionesHumano(t.de, t.a), t.registros);
    }
    // What a key means depends on its state: for AVANCE and QUIETO it is the kind number, for
    // LIBRE it is an animation id.
    struct Caso {
        int32_t de, a, claveDe, claveA;
        bool hay;
        int32_t ticks;
        bool sincronizada;
    };
    // A record may hold 0 ticks and still be found, as from CORRER_FRENADA to SALTITO, which
    // differs from having no record, as from AVANCE 29 to AVANCE 1. The id -1, meaning no
    // animation, matches nothing.
    const Caso casos[] = {
        {HUMANO_QUIETO, HUMANO_AVANCE, 1, 1, true, 5, false},
        {HUMANO_AVANCE, HUMANO_AVANCE, 22, 29, true, 5, true},
        {HUMANO_AVANCE, HUMANO_AVANCE, 26, 22, true, 10, true},
        {HUMANO_AVANCE, HUMANO_AVANCE, 31, 33, true, 3, false},
        {HUMANO_AVANCE, HUMANO_AVANCE, 29, 1, false, 0, false},
        // The first of two records for one pair wins.
        {HUMANO_AVANCE, HUMANO_LIBRE, 22, Id("CORRER_FRENADA"), true, 5, false},
        {HUMANO_LIBRE, HUMANO_LIBRE, Id("CORRER_FRENADA"), Id("SALTITO"), true, 0, true},
        {HUMANO_LIBRE, HUMANO_QUIETO, Id("FACHADA_PEGAR_POR_VALLA"), 30, true, 0, false},
        {HUMANO_AVANCE, HUMANO_QUIETO, 13, 1, true, 5, true},
        {HUMANO_QUIETO, HUMANO_QUIETO, 8, 30, true, 6, false},
        {HUMANO_LIBRE, HUMANO_LIBRE, -1, Id("SALTITO"), false, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.de << "->" << c.a << " " << c.claveDe << "->" << c.claveA);
        TransicionHumano t;
        ASSERT_EQ(BuscaTransicionHumano(c.de, c.a, c.claveDe, c.claveA, &t), c.hay);
        // The output is compared only after a hit; for a miss the test makes no demand on what t
        // holds.
        if (c.hay) {
            EXPECT_EQ(t.ticks, c.ticks);
            EXPECT_EQ(t.sincronizada, c.sincronizada);
        }
    }
}

TEST(TablasAnimadorHumano, AnimacionClaseYPasoDeCadaTipo) {
    struct Caso {
        int32_t tipo;
        const char* animacion;
        int32_t clase;
        float paso;
        bool reemplazable;
        DistanciaAvance distancia;
    };
    // Kinds without an animation give -1, a step of 0 and no distance measure. Kind 0 still has
    // class 0, while 28, 45, 66 and -3 share kClaseSinMovimiento, so a number with no entry, even
    // a negative one, gets a plain answer.
    const Caso casos[] = {
        {0, nullptr, 0, 0.0f, false, DISTANCIA_NINGUNA},
        {1, "ANDAR", 2, 52.0f, true, DISTANCIA_HORIZONTAL_GIRO},
        {9, "ANDAR_HACIA_DER", 1, 52.0f, true, DISTANCIA_3D},
        {12, "BAJAR_ESCALERAS", 2, 20.5f, true, DISTANCIA_HORIZONTAL},
        {22, "CORRER", 3, 120.0f, true, DISTANCIA_3D_GIRO},
        {25, "ANDAR_AMENAZANTE", 5, 120.0f, true, DISTANCIA_3D_GIRO},
        {28, nullptr, kClaseSinMovimiento, 0.0f, false, DISTANCIA_NINGUNA},
        {30, "ARRASTRARSE", 5, 50.0f, false, DISTANCIA_HORIZONTAL},
        {35, "SUBIR_GARFIO", kClaseSinMovimiento, 52.0f, false, DISTANCIA_ALTURA},
        {44, "BUCEAR", 5, 80.0f, false, DISTANCIA_3D},
        {45, nullptr, kClaseSinMovimiento, 0.0f, false, DISTANCIA_NINGUNA},
        {50, "FACHADA_MUEVE_ABAJO", 5, 25.46f, false, DISTANCIA_ALTURA},
        {61, "LLEVAR_CAJA_ANDAR", 2, 52.0f, true, DISTANCIA_HORIZONTAL_GIRO},
        {65, "ANDAR_PRESO", 2, 52.0f, true, DISTANCIA_HORIZONTAL_GIRO},
        {66, nullptr, kClaseSinMovimiento, 0.0f, false, DISTANCIA_NINGUNA},
        {-3, nullptr, kClaseSinMovimiento, 0.0f, false, DISTANCIA_NINGUNA},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // A null name in the table stands for the id -1, so Id is not called for it.
        EXPECT_EQ(GetAnimacionAvance(c.tipo), c.animacion ? Id(c.animacion) : -1);
        EXPECT_EQ(GetClaseAvance(c.tipo), c.clase);
        const PasoAvance p = GetPasoAvanceTipo(c.tipo);
        EXPECT_FLOAT_EQ(p.paso, c.paso);
        EXPECT_EQ(p.reemplazable, c.reemplazable);
        EXPECT_EQ(p.distancia, c.distancia);
    }
    EXPECT_EQ(GetAnimacionQuieto(15), Id("QUIETO_EN_BARRA"));
    EXPECT_EQ(GetAnimacionQuieto(34), Id("LLEVAR_CAJA_QUIETO"));
    EXPECT_EQ(GetAnimacionQuieto(10), -1);
    EXPECT_EQ(GetAnimacionQuieto(33), -1) << "the parameter's animation is the animator's";
    EXPECT_EQ(GetGiroHumano(2).izquierda, Id("QUIETO_GIRO_180_IZQ"));
    // Binary angles map a full circle to 2^32, so 0x80000000 is 180 degrees, in line with the 180
    // in the animation's name.
    EXPECT_EQ(GetGiroHumano(2).referencia, 0x80000000u);
    EXPECT_EQ(GetGiroHumano(11).derecha, Id("GIRAR_180_BARRA"));
    EXPECT_EQ(GetGiroHumano(20).referencia, 0u);
}

TEST_F(AnimadorHumanoPrueba, AndarAvanzaSusFramesCadaPasoPorLaEscala) {
    struct Caso {
        const char* nombre;
        std::string andar;
        float corpulencia;
        float d[3]; // per update, four updates
        float frames;
    };
    // Kind 1 has a step of 52 for the 16 frames of ANDAR. Four updates of 13 cover 52, hence 16
    // frames; the diagonal (7.8, -10.4) is also 13 long. A build factor of 2 stretches the step to
    // 104 and gives 8 frames, while a given step of 26 gives 32. A step or factor of 0 must yield
    // no advance rather than a division by zero, and a factor of -1 leaves the step as it is.
    const Caso casos[] = {
        {"a lo largo", "", -1.0f, {13.0f, 0.0f, 0.0f}, 16.0f},
        {"en diagonal", "", -1.0f, {7.8f, -10.4f, 0.0f}, 16.0f},
        {"la altura no cuenta", "", -1.0f, {0.0f, 0.0f, 13.0f}, 0.0f},
        {"quieto", "", -1.0f, {0.0f, 0.0f, 0.0f}, 0.0f},
        {"doble corpulencia", "", 2.0f, {13.0f, 0.0f, 0.0f}, 8.0f},
        {"paso dado", ".PASOAVANCEPORVALOR 26", -1.0f, {13.0f, 0.0f, 0.0f}, 32.0f},
        {"paso 0", ".PASOAVANCEPORVALOR 0", -1.0f, {13.0f, 0.0f, 0.0f}, 0.0f},
        {"corpulencia 0", "", 0.0f, {13.0f, 0.0f, 0.0f}, 0.0f},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case writes its own file name, so one case's representation is not mistaken for the
        // previous one's.
        const std::string fichero = "ANDAR" + std::to_string(n++) + ".ANI";
        EscribeRepresentacion(fichero, c.andar, c.corpulencia);
        AnimadorHumano a;
        // The previous case walked the shared position away, so it is put back before the new
        // animator takes its first reading.
        pos[0] = 100.0f, pos[1] = 200.0f, pos[2] = 0.0f;
        Carga(a, fichero.c_str());
        a.SetAnimAvance(1);
        EXPECT_EQ(a.GetEstadoActual(), Id("ANDAR"));
        // The update right after a request starts the animation without advancing it. It is spent
        // here and the counter cleared, so only the four measured moves are added up.
        Paso(a);
        C().avance = 0.0f;
        for (int i = 0; i < 4; i++) {
            for (int k = 0; k < 3; k++) pos[k] += c.d[k];
            Paso(a);
        }
        EXPECT_NEAR(C().avance, c.frames, 1e-3f);
        // Five updates have run since the request, but the one that started the animation does not
        // count towards the blend. The count is 4 even where the walk advanced 0 frames: the blend
        // runs on updates, not on distance.
        EXPECT_EQ(C().pasosMezcla, 4);
    }
}

TEST_F(AnimadorHumanoPrueba, GiroCubreSuAnimacionUnaVezEnElAnguloPedido) {
    struct Caso {
        double grados;
        const char* animacion;
        float frames;
    };
    // The angle is what the body will turn; the animation was made for 90 degrees.
    const Caso casos[] = {
        {60.0, "QUIETO_GIRO_90_IZQ", 8.0f},
        {-60.0, "QUIETO_GIRO_90_DRH", 8.0f},
        {0.0, "QUIETO_GIRO_90_IZQ", 0.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grados);
        AnimadorHumano a;
        // The body angle is shared by the cases and was turned by the last one, so each starts
        // again from 0.
        angulo = 0;
        Carga(a);
        // The unsigned binary angle is reinterpreted as signed, which is what makes -60 degrees a
        // right turn instead of a left turn of 300.
        a.SetAnimGiro(1, int32_t(Grados(c.grados)));
        EXPECT_EQ(a.GetEstadoActual(), Id(c.animacion));
        // The reference is 90 degrees, positive for both directions; only the requested angle
        // carries the sign.
        EXPECT_EQ(a.GetCampos().anguloReferencia, 0x40000000u);
        Paso(a);
        C().avance = 0.0f;
        // Taken after the settling update, so the later difference holds only the correction made
        // during the six turning updates.
        const uint32_t visual = a.GetAnguloVisual();
        // The body turns 60 degrees (or, asked for 0, still turns) in six updates.
        const double paso = c.grados != 0.0 ? c.grados / 6.0 : 10.0;
        for (int i = 0; i < 6; i++) {
            angulo += Grados(paso);
            Paso(a);
        }
        EXPECT_NEAR(C().avance, c.frames, 1e-3f);
        // Asking for 0 and then turning anyway would divide by the requested angle; the time must
        // not become infinite or NaN.
        EXPECT_TRUE(std::isfinite(a.GetTiempo()));
        if (c.grados == 0.0) {
            EXPECT_EQ(a.GetAnguloVisual(), visual) << "no correction for a turn of 0";
        } else {
            // Half the turn again (90 over 60) is taken back from the drawn angle.
            EXPECT_NEAR(double(int32_t(a.GetAnguloVisual() - visual)), -double(int32_t(Grados(c.grados / 2.0))), 64.0);
        }
    }
}

TEST_F(AnimadorHumanoPrueba, TransicionesDeLasTablas) {
    struct Caso {
        const char* nombre;
        int32_t primero, segundo; // AVANCE kinds; 0 stays standing
        const char* animacion;
        int32_t ticks;
        bool sincronizada;
    };
    // The -1 in the last row is what the controller receives when the tables hold no record for
    // the pair; a 0 would be a record that asks for an instant change.
    const Caso casos[] = {
        {"quieto a andar", 0, 1, "ANDAR", 5, false},
        {"correr a correr en el agua", 22, 29, "CORRER_AGUA", 5, true},
        {"andar a correr", 1, 22, "CORRER", 3, true},
        {"sin registro: sin transicion", 29, 1, "ANDAR", -1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        AnimadorHumano a;
        Carga(a);
        if (c.primero) a.SetAnimAvance(c.primero);
        // Lets the first animation settle, so the second request is a change from a running state
        // and not a replacement within the same update.
        Paso(a);
        a.SetAnimAvance(c.segundo);
        EXPECT_EQ(a.GetEstadoActual(), Id(c.animacion));
        EXPECT_EQ(C().ticks, c.ticks);
        EXPECT_EQ(C().sincronizada, c.sincronizada);
    }
}

TEST_F(AnimadorHumanoPrueba, MismoAvanceNoCambiaYElBuceoSigue) {
    Carga(animador);
    animador.SetAnimAvance(1);
    // Starts are counted rather than comparing animations, because restarting the same animation
    // would show the same id and yet jump back to its beginning.
    const int32_t arranques = C().arranques;
    animador.SetAnimAvance(1);
    EXPECT_EQ(C().arranques, arranques);
    animador.SetAnimAvance(43);
    EXPECT_EQ(animador.GetEstadoActual(), Id("BUCEAR"));
    const int32_t buceo = C().arranques;
    // These five kinds all play BUCEAR. Changing among them must update the current kind, which
    // other lookups use as their key, without starting the animation again.
    for (int32_t tipo : {44, 54, 55, 56, 43}) {
        animador.SetAnimAvance(tipo);
        EXPECT_EQ(animador.GetCampos().avanceActual, tipo);
    }
    EXPECT_EQ(C().arranques, buceo) << "the dive is not restarted";
    animador.SetAnimAvance(26);
    EXPECT_EQ(C().mezclas, 1) << "running with a turn is a blend of two";
    // Even with two animations blended, the state reported is the plain run, not the turning one.
    EXPECT_EQ(animador.GetEstadoActual(), Id("CORRER"));
}

TEST_F(AnimadorHumanoPrueba, HeridoSegunLaMarcha) {
    struct Caso {
        const char* nombre;
        const char* sin; // left out of the set
        int32_t avance;
        int32_t estado;
        const char* animacion;
        int32_t clase;
    };
    // The class follows the gait: running gives 3, with CORRER_HERIDO if the set has it and the
    // requested animation, in class 1, if not. Climbing gives class 5 and refuses the reaction:
    // the state stays AVANCE and SUBIR_MURO goes on playing.
    const Caso casos[] = {
        {"corriendo", nullptr, 22, HUMANO_HERIDO, "CORRER_HERIDO", 3},
        {"corriendo sin CORRER_HERIDO", "CORRER_HERIDO", 22, HUMANO_HERIDO, "HERIDO", 1},
        {"quieto", nullptr, 0, HUMANO_HERIDO, "HERIDO", 1},
        {"trepando", nullptr, 32, HUMANO_AVANCE, "SUBIR_MURO", 5},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string fichero = "HERIDO" + std::to_string(n++) + ".ANI";
        EscribeRepresentacion(fichero, "", -1.0f, c.sin);
        AnimadorHumano a;
        Carga(a, fichero.c_str());
        if (c.avance) a.SetAnimAvance(c.avance);
        Paso(a);
        a.SetAnimHerido(Id("HERIDO"));
        EXPECT_EQ(a.GetCampos().estado, c.estado);
        EXPECT_EQ(a.GetEstadoActual(), Id(c.animacion));
        EXPECT_EQ(a.GetCampos().claseHerido, c.clase);
        if (c.estado == HUMANO_HERIDO) {
            // The reaction does not begin at frame 0 but at 3, which the tick count of the next
            // test depends on.
            EXPECT_FLOAT_EQ(a.GetTiempo(), 3.0f);
        }
    }
}

TEST_F(AnimadorHumanoPrueba, HeridoTerminaYPasaALaPeticionPendiente) {
    Carga(animador);
    // No update runs between the request and the check: entering the wounded state takes effect
    // inside the call.
    animador.SetAnimHerido(Id("HERIDO"));
    ASSERT_EQ(animador.GetCampos().estado, HUMANO_HERIDO);
    // A one-off request waits for the wounded animation.
    animador.SetAnimacion(Id("HABLAR_1"), -1.0f, 1.0f);
    EXPECT_EQ(animador.GetEstadoActual(), Id("HERIDO"));
    EXPECT_EQ(animador.GetCampos().peticionLibre, Id("HABLAR_1"));
    int ticks = 0;
    // The tick limit keeps a reaction that never ends from hanging the test; the count check below
    // then fails instead.
    while (animador.GetCampos().estado == HUMANO_HERIDO && ticks < 20) {
        Paso(animador);
        ticks++;
    }
    // The first update only starts the reaction at frame 3; the next four move it to 4, 5, 6 and
    // 7, the last of 8 frames, which makes five.
    EXPECT_EQ(ticks, 5) << "from frame 3 to the last of 8, then the next request";
    EXPECT_EQ(animador.GetCampos().estado, HUMANO_LIBRE);
    EXPECT_EQ(animador.GetEstadoActual(), Id("HABLAR_1"));
    EXPECT_EQ(animador.GetCampos().peticionHerido, -1);

    // Without a one-off request pending, a turn request ends a wounded animation at once.
    animador.QuitaAnimacion();
    animador.SetAnimHerido(Id("HERIDO"));
    ASSERT_EQ(animador.GetCampos().estado, HUMANO_HERIDO);
    animador.SetAnimGiro(1, int32_t(Grados(45.0)));
    EXPECT_EQ(animador.GetCampos().estado, HUMANO_GIRO);
    EXPECT_EQ(animador.GetEstadoActual(), Id("QUIETO_GIRO_90_IZQ"));
    // The wounded request must be cleared along with the state, or it would outrank the turn again
    // at the next choice.
    EXPECT_EQ(animador.GetCampos().peticionHerido, -1);
}

TEST_F(AnimadorHumanoPrueba, UnaVezTerminaYVuelveAQuieto) {
    Carga(animador);
    // CORRER_FRENADA is played as a one-off at twice the normal speed, so it ends in few updates.
    animador.SetAnimacion(Id("CORRER_FRENADA"), -1.0f, 2.0f);
    EXPECT_EQ(animador.GetCampos().estado, HUMANO_LIBRE);
    EXPECT_STREQ(animador.GetNombreEstado(animador.GetCampos().estado), "LIBRE");
    int ticks = 0;
    // Bounded for the same reason as the other wait: a one-off that never ended would loop
    // forever.
    while (animador.GetCampos().estado == HUMANO_LIBRE && ticks < 10) {
        Paso(animador);
        ticks++;
    }
    // The update that started it does not advance; then 6 frames at 2 per update reach the end
    // on the third, and the standing request follows.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(animador.GetCampos().estado, HUMANO_QUIETO);
    EXPECT_EQ(animador.GetCampos().peticionLibre, -1);
    EXPECT_EQ(animador.GetEstadoActual(), Id("QUIETO_DE_PIE"));
    EXPECT_EQ(C().ticks, 5) << "LIBRE CORRER_FRENADA to QUIETO 1";
}

TEST_F(AnimadorHumanoPrueba, QuietoEnBarraYParametro) {
    Carga(animador);
    animador.SetAnimQuieto(15);
    EXPECT_EQ(animador.GetEstadoActual(), Id("QUIETO_EN_BARRA"));
    // The bar pose has 6 frames, numbered 0 to 5, and is entered at its end, with no lead-in
    // played.
    EXPECT_FLOAT_EQ(animador.GetTiempo(), 5.0f);
    Paso(animador);
    EXPECT_FLOAT_EQ(animador.GetTiempo(), 5.0f) << "held at the last frame";
    // Kind 33 plays nothing until a parameter is set.
    animador.SetAnimQuieto(33);
    // The kind is recorded although it has nothing to play, so the previous pose stays on the
    // figure. The recorded kind and the playing animation can therefore disagree.
    EXPECT_EQ(animador.GetCampos().quietoActual, 33);
    EXPECT_EQ(animador.GetEstadoActual(), Id("QUIETO_EN_BARRA"));
    animador.SetParametro(Id("HABLAR_1"));
    // Passing through kind 1 makes the next request for 33 a real change of kind, made now that
    // the parameter is set.
    animador.SetAnimQuieto(1);
    animador.SetAnimQuieto(33);
    EXPECT_EQ(animador.GetEstadoActual(), Id("HABLAR_1"));
}

TEST_F(AnimadorHumanoPrueba, GuardaYCargaEnCadaEstado) {
    struct Caso {
        const char* nombre;
        // A plain function pointer is enough because the lambdas capture nothing; each one brings
        // a freshly loaded animator into the state to be saved.
        void (*pide)(AnimadorHumano&);
    };
    const Caso casos[] = {
        {"recien cargado", [](AnimadorHumano&) {}},
        {"andando", [](AnimadorHumano& a) { a.SetAnimAvance(1); }},
        {"parando", [](AnimadorHumano& a) { a.SetAnimAvance(22), a.SetAnimAvance(0); }},
        {"girando", [](AnimadorHumano& a) { a.SetAnimGiro(1, int32_t(Grados(-120.0))); }},
        {"herido", [](AnimadorHumano& a) { a.SetAnimAvance(22), a.SetAnimHerido(Id("HERIDO")); }},
        {"una vez", [](AnimadorHumano& a) { a.SetVelocidad(-1.0f), a.SetAnimacion(Id("HABLAR_1"), 2.0f, 0.5f); }},
        {"parametro", [](AnimadorHumano& a) { a.SetParametro(Id("HABLAR_1")), a.SetAnimQuieto(33); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        AnimadorHumano a;
        Carga(a);
        c.pide(a);
        const std::vector<uint8_t> d = Graba(a);
        ASSERT_GE(d.size(), size_t(72));
        // The animator's own fields are the last 72 bytes. Offsets are counted from the end, so
        // the test does not depend on the length of what is written before them.
        const size_t cola = d.size() - 72;
        int32_t estado = 0;
        std::memcpy(&estado, d.data() + cola, 4);
        EXPECT_EQ(estado, a.GetCampos().estado);
        EXPECT_EQ(d[cola + 8], a.GetCampos().indefinido);
        // The flag takes one byte and the next field starts four bytes after it. The three bytes
        // between must be written as 0, otherwise equal states could give different saves.
        EXPECT_EQ(d[cola + 9] | d[cola + 10] | d[cola + 11], 0) << "padding";
        uint32_t giro = 0;
        std::memcpy(&giro, d.data() + cola + 32, 4);
        EXPECT_EQ(giro, a.GetCampos().anguloGiro);

        AnimadorHumano b;
        ASSERT_EQ(b.Init("PRUEBA", nullptr, 0, 1), 0);
        // A request made before reading leaves other values in the fields, so the comparison below
        // proves that loading overwrites them.
        b.SetAnimAvance(7);
        auto r = Lector(d);
        ASSERT_EQ(b.Serializa(0, r.get()), 0);
        EXPECT_TRUE(b.GetCampos() == a.GetCampos());
        EXPECT_EQ(b.GetEstadoActual(), a.GetEstadoActual());
        // Saving the loaded animator must reproduce every byte, which also covers what the field
        // comparison cannot see, such as the playing model's part of the save.
        EXPECT_EQ(Graba(b), d);
    }
    // A cut tail fails and leaves the fields reset.
    AnimadorHumano a;
    Carga(a);
    a.SetAnimAvance(1);
    std::vector<uint8_t> d = Graba(a);
    // Five bytes is less than the 72-byte tail, so everything before it is read whole and the
    // failure comes in the animator's own fields.
    d.resize(d.size() - 5);
    AnimadorHumano b;
    auto r = Lector(d);
    EXPECT_EQ(b.Serializa(0, r.get()), 1);
    // A failed read must not leave a half-restored animator: it reports 1, has no model loaded,
    // and its fields equal a default CamposHumano.
    EXPECT_FALSE(b.IsCargado());
    EXPECT_TRUE(b.GetCampos() == CamposHumano{});
}

TEST_F(AnimadorHumanoPrueba, NombresDeEstado) {
    Carga(animador);
    EXPECT_STREQ(animador.GetNombreEstado(HUMANO_QUIETO), "QUIETO");
    EXPECT_STREQ(animador.GetNombreEstado(7), "DESCONOCIDO");
    animador.SetAnimAvance(1);
    // Stopping is not settled in the call itself. The state remains AVANCE but is marked as
    // undetermined, and the mark appears in the name of whichever state is asked for.
    animador.SetAnimAvance(0);
    EXPECT_STREQ(animador.GetNombreEstado(HUMANO_AVANCE), "AVANCE (Indef)");
    EXPECT_STREQ(animador.GetNombreEstado(HUMANO_LIBRE), "LIBRE  (Indef)");
    // The next update, with no movement, resolves the mark, and the state becomes QUIETO with its
    // plain name.
    Paso(animador);
    EXPECT_STREQ(animador.GetNombreEstado(animador.GetCampos().estado), "QUIETO");
}

TEST_F(AnimadorHumanoPrueba, SimpleJuegaASuVelocidadYGuardaDoceBytes) {
    AnimadorSimple s;
    Carga(s);
    s.SetAnimacion(Id("ANDAR"), 4.0f, 0.0f);
    EXPECT_EQ(C().ticks, 5) << "a default 5-tick blend";
    for (int i = 0; i < 3; i++) Paso(s);
    EXPECT_FLOAT_EQ(s.GetTiempo(), 4.0f) << "speed 0 holds the start frame";
    // Asking for the animation already playing, with another start and speed, must still take
    // effect. As with the human animator, the update after the request does not advance, so it is
    // spent before the counter is cleared; the two that follow give 2 x 1.5 = 3 frames.
    s.SetAnimacion(Id("ANDAR"), 0.0f, 1.5f);
    Paso(s);
    C().avance = 0.0f;
    Paso(s);
    Paso(s);
    EXPECT_FLOAT_EQ(C().avance, 3.0f);
    // Withdrawing the animation sets only the id to -1 and keeps the speed. A request for -1 also
    // plays nothing, but its speed is stored all the same.
    s.QuitaAnimacion();
    EXPECT_EQ(s.GetAnimacionPedida(), -1);
    EXPECT_FLOAT_EQ(s.GetVelocidadPedida(), 1.5f);
    s.SetAnimacion(-1, 2.0f, 0.25f);
    EXPECT_EQ(s.GetAnimacionPedida(), -1);
    EXPECT_FLOAT_EQ(s.GetVelocidadPedida(), 0.25f);

    // Start frame and speed differ from each other and from the earlier values, so fields read in
    // the wrong order would show up.
    s.SetAnimacion(Id("CORRER"), 1.0f, 0.75f);
    const std::vector<uint8_t> d = Graba(s);
    // This one reads the save without Init or a representation of its own, so what it needs has to
    // come from the stream.
    AnimadorSimple b;
    auto r = Lector(d);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(b.GetAnimacionPedida(), Id("CORRER"));
    EXPECT_FLOAT_EQ(b.GetFrameInicio(), 1.0f);
    EXPECT_FLOAT_EQ(b.GetVelocidadPedida(), 0.75f);
    EXPECT_EQ(Graba(b), d);
    float v = 0.0f;
    // The requested speed is the last float written, so it sits in the final four bytes of the
    // save.
    std::memcpy(&v, d.data() + d.size() - 4, 4);
    EXPECT_FLOAT_EQ(v, 0.75f);
}
