// Animal animators: requests and states, strides, cross-fades, turning, the one-off animation that
// ends without starting the next state, and the saved form.
#include "Juego/Animacion/AnimadorAnimal.h"

#include "Juego/Animacion/AnimadoresDemo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <cstring>
#include <string>

namespace {

// Reaches the drawn angle that the turn corrects.
class AnimalPrueba : public AnimadorAnimal {
public:
    uint32_t GetAnguloVisual() const { return anguloVisual; }
};

// Degrees to a binary angle in which 180 degrees is 2^31 and a whole turn wraps at 2^32: 45 gives
// 0x20000000. The step through int64_t lets negative degrees wrap, so -90 gives 0xC0000000;
// converting a negative double straight to unsigned is undefined.
constexpr uint32_t Grados(double g) { return uint32_t(int64_t(g * 2147483648.0 / 180.0)); }

// Looks up the animation ids by name when the fixture is built, after the base constructor and
// before SetUp. Tests load an animator with Carga, which returns the recording controller, move it
// with Paso and read what the controller noted since the last Limpia.
class AnimadorAnimalDemo : public AnimadoresDemo {
protected:
    const int32_t quietoDePie = FindIdAnimacion("QUIETO_DE_PIE");
    const int32_t andar = FindIdAnimacion("ANDAR");
    const int32_t correr = FindIdAnimacion("CORRER");
    const int32_t nadar = FindIdAnimacion("NADAR");
};

TEST_F(AnimadorAnimalDemo, AvanceSegunLaZancadaDeCadaTipo) {
    // These two sets give ANDAR a stride of their own, which replaces the one of the moving kind:
    // 40 in the first and 0 in the second.
    EscribeSecs("PASO40.ANI", "PERRO.ABI", "[ .SEC QUIETO_DE_PIE ] [ .SEC ANDAR .CICLICA 1 .PASOAVANCEPORVALOR 40 ]");
    EscribeSecs("PASO0.ANI", "PERRO.ABI", "[ .SEC QUIETO_DE_PIE ] [ .SEC ANDAR .CICLICA 1 .PASOAVANCEPORVALOR 0 ]");
    struct Caso {
        const char* ani;
        int32_t tipo;
        const char* animacion;
        float avance; // over 240 units
    };
    // The advance is distance over stride times the animation's length: kind 1 walks 240 / 80 = 3
    // cycles of 12, that is 36, while a stride of 40 makes it 72. A stride of 0 must give no
    // advance instead of a division by zero.
    const Caso casos[] = {
        {"PERRO.ANI", 1, "ANDAR", 240.0f / 80.0f * 12.0f},  {"PERRO.ANI", 2, "ANDAR", 240.0f / 60.0f * 12.0f},
        {"PERRO.ANI", 4, "CORRER", 240.0f / 80.0f * 8.0f},  {"PERRO.ANI", 5, "CORRER", 240.0f / 60.0f * 8.0f},
        {"PERRO.ANI", 8, "NADAR", 240.0f / 80.0f * 14.0f},  {"PERRO.ANI", 10, "NADAR", 240.0f / 60.0f * 14.0f},
        {"PASO40.ANI", 1, "ANDAR", 240.0f / 40.0f * 12.0f}, {"PASO0.ANI", 1, "ANDAR", 0.0f},
        {"PERRO.ANI", 12, "QUIETO_DE_PIE", 0.0f}, // a kind without animation or stride
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ani) + " " + std::to_string(c.tipo));
        AnimadorAnimal a;
        ControladorRegistro* cc = Carga(a, c.ani);
        ASSERT_NE(cc, nullptr);
        a.SetAnimNivel2(c.tipo);
        EXPECT_EQ(a.GetEstado(), AnimadorAnimal::AVANCE);
        EXPECT_EQ(a.GetEstadoActual(), FindIdAnimacion(c.animacion));
        // The first update after a start does not advance the animation. It is spent here, at the
        // origin, so that the eight moves below are measured whole.
        Paso(a, 0, 0); // started since the last update
        cc->Limpia();
        // Positions are absolute. Each step moves 18 and 24, a distance of 30, so eight steps make
        // the 240 units of the table.
        for (int i = 1; i <= 8; i++) Paso(a, 18.0f * float(i), 24.0f * float(i));
        EXPECT_NEAR(cc->avance, c.avance, 1e-3f);
    }
}

TEST_F(AnimadorAnimalDemo, FundidosDeLasTablas) {
    struct Caso {
        const char* paso;
        void (*pide)(AnimadorAnimal&);
        int32_t ticks; // -1: started without a cross-fade
        bool sincronizada;
        int32_t estado;
    };
    // The rows run in order on one animator, and each starts from the state the previous one left,
    // so they cannot be reordered or removed on their own.
    const Caso casos[] = {
        {"QUIETO 1 -> AVANCE 1", [](AnimadorAnimal& a) { a.SetAnimNivel2(1); }, 3, false, AnimadorAnimal::AVANCE},
        {"AVANCE 1 -> 4", [](AnimadorAnimal& a) { a.SetAnimNivel2(4); }, 5, true, AnimadorAnimal::AVANCE},
        {"AVANCE 4 -> QUIETO 1",
         [](AnimadorAnimal& a) {
             // The move is withdrawn first because a standing request waits while the animal
             // moves. The withdrawal starts nothing itself, which is why the row still counts a
             // single start.
             a.SetAnimNivel2(0);
             a.SetAnimNivel3(1);
         },
         15, false, AnimadorAnimal::QUIETO},
        {"QUIETO 1 -> AVANCE 2", [](AnimadorAnimal& a) { a.SetAnimNivel2(2); }, 3, false, AnimadorAnimal::AVANCE},
        {"AVANCE 2 -> QUIETO 1",
         [](AnimadorAnimal& a) {
             a.SetAnimNivel2(0);
             a.SetAnimNivel3(1);
         },
         10, false, AnimadorAnimal::QUIETO},
        {"QUIETO 1 -> AVANCE 8 (no row)", [](AnimadorAnimal& a) { a.SetAnimNivel2(8); }, -1, false,
         AnimadorAnimal::AVANCE},
        {"AVANCE 8 -> 1 (no row)", [](AnimadorAnimal& a) { a.SetAnimNivel2(1); }, -1, false, AnimadorAnimal::AVANCE},
    };
    AnimadorAnimal a;
    ControladorRegistro* c = Carga(a, "PERRO.ANI");
    ASSERT_NE(c, nullptr);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.paso);
        c->Limpia();
        k.pide(a);
        EXPECT_EQ(c->arranques, 1);
        EXPECT_EQ(a.GetEstado(), k.estado);
        EXPECT_EQ(c->ticks, k.ticks);
        // Synchronisation is a property of the cross-fade, so it is compared just for the rows
        // that have one.
        if (k.ticks != -1) {
            EXPECT_EQ(c->sincronizada, k.sincronizada);
        }
        Paso(a, 0, 0);
    }
    // The same moving kind again starts nothing; a standing request while moving waits.
    c->Limpia();
    a.SetAnimNivel2(1);
    a.SetAnimNivel3(1);
    EXPECT_EQ(c->arranques, 0);
    EXPECT_EQ(a.GetEstado(), AnimadorAnimal::AVANCE);
}

TEST_F(AnimadorAnimalDemo, ElFundidoDuraSusTicks) {
    AnimadorAnimal a;
    ControladorRegistro* c = Carga(a, "PERRO.ANI");
    ASSERT_NE(c, nullptr);
    a.SetAnimNivel2(1);
    Paso(a, 0, 0);
    // Going from kind 1 to kind 4 takes a cross-fade of 5 ticks, as in the table of the previous
    // test.
    a.SetAnimNivel2(4);
    Paso(a, 0, 0); // started: no step
    EXPECT_EQ(c->pasosMezcla, 0);
    // One mixing step per update: five updates after the starting one complete the five ticks.
    for (int i = 1; i <= 5; i++) Paso(a, float(i), 0);
    EXPECT_EQ(c->pasosMezcla, 5);
}

TEST_F(AnimadorAnimalDemo, GiroAvanzaPorGradosYCompensaElAngulo) {
    struct Caso {
        double pedido, porPaso; // degrees
        float avance;           // per step
        double compensa;        // degrees added to the drawn angle per step
    };
    // The advance spreads the 12 frames over the requested turn: 10 of 30 degrees give 4 frames.
    // The correction spreads the difference between the request and 22 degrees in the same way:
    // (30 - 22) / 30 * 10 is about 2.67 degrees per step, mirrored for a left or right turn. A
    // request of 11 is below 22, so its correction goes backwards, 5.5 degrees per step.
    const Caso casos[] = {
        {30.0, 10.0, 12.0f / 30.0f * 10.0f, (30.0 - 22.0) / 30.0 * 10.0},
        {-30.0, -10.0, 12.0f / 30.0f * 10.0f, -(30.0 - 22.0) / 30.0 * 10.0},
        {11.0, 5.5, 12.0f / 11.0f * 5.5f, (11.0 - 22.0) / 11.0 * 5.5},
        {0.0, 10.0, 0.0f, 0.0}, // a turn of 0: no advance, no correction
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.pedido);
        AnimalPrueba a;
        ControladorRegistro* c = Carga(a, "PERRO.ANI");
        ASSERT_NE(c, nullptr);
        // The signed conversion comes first so that a negative request becomes its two's
        // complement angle; the sign is recovered when it is passed as int32_t.
        const uint32_t pedido = uint32_t(int32_t(k.pedido * 2147483648.0 / 180.0));
        a.SetAnimNivel1(1, int32_t(pedido));
        EXPECT_EQ(a.GetEstado(), AnimadorAnimal::GIRO);
        EXPECT_EQ(a.GetEstadoActual(), andar);
        // Spends the starting update, with the animal's angle still at 0.
        Paso(a, 0, 0);
        uint32_t angulo = 0;
        const uint32_t paso = uint32_t(int32_t(k.porPaso * 2147483648.0 / 180.0));
        // At 5.5 degrees per step the third step goes past the 11 requested, and the same advance
        // and correction are still expected.
        for (int i = 0; i < 3; i++) {
            c->Limpia();
            const uint32_t antes = a.GetAnguloVisual();
            angulo += paso;
            Paso(a, 0, 0, angulo);
            EXPECT_NEAR(c->avance, k.avance, 1e-3f);
            // The difference is taken in 32 bits and read as signed, so it stays right when the
            // angle wraps through zero. It contains the correction alone, not the degrees the
            // animal itself turned.
            const double girado = double(int32_t(a.GetAnguloVisual() - antes)) * 180.0 / 2147483648.0;
            EXPECT_NEAR(girado, k.compensa, 1e-4);
        }
    }
}

TEST_F(AnimadorAnimalDemo, TrasUnaPonerYOlvidarNadaSeMueveHastaUnaPeticion) {
    EscribeSecs("UNAVEZ.ANI", "PERRO.ABI",
                "[ .SEC QUIETO_DE_PIE .CICLICA 1 ] [ .SEC ANDAR .CICLICA 1 ] [ .SEC CORRER .PONERYOLVIDAR 1 ]");
    AnimadorAnimal a;
    ControladorRegistro* c = Carga(a, "UNAVEZ.ANI");
    ASSERT_NE(c, nullptr);
    // An id of -1 is no animation: the request is ignored and the state does not become LIBRE.
    a.SetAnimacion(-1, 0.0f, 1.0f);
    EXPECT_EQ(a.GetEstado(), AnimadorAnimal::QUIETO);
    a.SetAnimacion(correr, 0.0f, 1.0f);
    EXPECT_EQ(a.GetEstado(), AnimadorAnimal::LIBRE);
    EXPECT_STREQ(a.GetNombreEstado(), "LIBRE");
    Paso(a, 0, 0);
    // A standing request while the one-off plays waits.
    a.SetAnimNivel3(1);
    EXPECT_EQ(a.GetEstado(), AnimadorAnimal::LIBRE);
    // At speed 1 each update advances one frame, so seven updates go from frame 0 to frame 7,
    // where the animation stays.
    for (int i = 1; i <= 7; i++) Paso(a, 0, 0);
    EXPECT_FLOAT_EQ(a.GetTiempo(), 7.0f); // its last frame
    EXPECT_TRUE(a.IsIndefinido());
    // The state name is padded to seven columns before the mark, hence two spaces here, three
    // after GIRO and one after AVANCE.
    EXPECT_STREQ(a.GetNombreEstado(), "LIBRE  (Indef)");
    c->Limpia();
    // The animal moves 50 units, yet nothing advances or starts. The standing request made while
    // the one-off played is not taken up when it ends; it has to be made again.
    for (int i = 1; i <= 5; i++) Paso(a, 10.0f * float(i), 0);
    EXPECT_EQ(c->avances, 0);
    EXPECT_EQ(c->arranques, 0);
    EXPECT_EQ(a.GetEstadoActual(), correr);
    // The standing request now starts QUIETO at once.
    a.SetAnimNivel3(1);
    EXPECT_EQ(a.GetEstado(), AnimadorAnimal::QUIETO);
    EXPECT_FALSE(a.IsIndefinido());
    EXPECT_EQ(a.GetEstadoActual(), quietoDePie);
}

TEST_F(AnimadorAnimalDemo, RetiradasDejanElEstadoIndefinido) {
    AnimadorAnimal a;
    ASSERT_NE(Carga(a, "PERRO.ANI"), nullptr);
    a.SetAnimacion(correr, 0.0f, 1.0f);
    a.QuitaAnimacion();
    EXPECT_TRUE(a.IsIndefinido());
    // Indefinite with no one-off pending: a turn starts at once, and its withdrawal ends it.
    a.SetAnimNivel1(3, int32_t(Grados(45.0)));
    EXPECT_EQ(a.GetEstado(), AnimadorAnimal::GIRO);
    EXPECT_EQ(a.GetEstadoActual(), nadar);
    EXPECT_FALSE(a.IsIndefinido());
    a.SetAnimNivel2(1); // turning: the move waits
    EXPECT_EQ(a.GetEstado(), AnimadorAnimal::GIRO);
    // Kind 0 withdraws the turn. The state keeps its name but becomes indefinite, and the move
    // that was waiting does not start by itself, so it is requested again below.
    a.SetAnimNivel1(0, 0);
    EXPECT_STREQ(a.GetNombreEstado(), "GIRO   (Indef)");
    a.SetAnimNivel2(1);
    EXPECT_EQ(a.GetEstado(), AnimadorAnimal::AVANCE);
    a.SetAnimNivel2(0);
    EXPECT_STREQ(a.GetNombreEstado(), "AVANCE (Indef)");
    // QUIETO kind 2 without its animation in the set keeps the previous one.
    a.SetAnimNivel3(2);
    EXPECT_EQ(a.GetEstado(), AnimadorAnimal::QUIETO);
    // The state changes and is no longer indefinite even though the animation shown is still the
    // walking one.
    EXPECT_EQ(a.GetEstadoActual(), andar);
    EXPECT_STREQ(a.GetNombreEstado(), "QUIETO");
}

TEST_F(AnimadorAnimalDemo, InitSinTokenONodoNoCarga) {
    // The base class and its two variants are made by name through the registry and must share the
    // same Init contract; what Create returns is given back with Destruye.
    for (const char* clase : {"AnimadorAnimal", "AnimadorAnimalElefante", "AnimadorAnimalCaballo"}) {
        SCOPED_TRACE(clase);
        Animador* a = RegistroAnimadores::Create(clase);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Init("X", nullptr, 0, 0), 1);
        EXPECT_FALSE(a->IsCargado());
        EXPECT_EQ(a->Init(nullptr, NodoVacio(), 0, 0), 1);
        // The same object accepts a valid Init after two failed ones, so a failure leaves nothing
        // that blocks a later load.
        EXPECT_EQ(a->Init("X", NodoVacio(), 0, 0), 0);
        EXPECT_TRUE(a->IsCargado());
        RegistroAnimadores::Destruye(a);
    }
}

TEST_F(AnimadorAnimalDemo, GuardadoDeLosCatorceCampos) {
    AnimadorAnimalCaballo a;
    ASSERT_NE(Carga(a, "PERRO.ANI"), nullptr);
    // A turn is requested and withdrawn before the move so that the saved fields show what a
    // withdrawal leaves: its angle must be back to 0 and not at -40 degrees.
    a.SetAnimNivel1(1, int32_t(Grados(-40.0)));
    a.SetAnimNivel1(0, 0);
    a.SetAnimNivel2(4);
    a.SetVelocidad(2.5f);
    Paso(a, 0, 0);
    Paso(a, 30.0f, 40.0f);
    const std::vector<uint8_t> d = Graba(a);
    ASSERT_GE(d.size(), size_t(AnimadorAnimal::kTamanoBloque));
    int32_t w[14] = {};
    // The fourteen fields are the last 56 bytes of the saved data, 4 bytes each. Floats are
    // compared by their bit pattern, so the check is exact.
    std::memcpy(w, d.data() + d.size() - 56, 56);
    const int32_t esperado[14] = {AnimadorAnimal::AVANCE,
                                  0, // indefinido and its padding
                                  -1,
                                  int32_t(0xBF800000u), // -1.0
                                  0x40200000,           // 2.5
                                  0,
                                  0, // the withdrawn turn's angle
                                  int32_t(AnimadorAnimal::kAnguloReferencia),
                                  4,
                                  1,
                                  -1,
                                  1,
                                  4,
                                  1};
    for (int i = 0; i < 14; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w[i], esperado[i]);
    }
    AnimadorAnimalCaballo b;
    ASSERT_EQ(b.Init("PRUEBA", NodoVacio(), 0, 1), 0);
    auto r = Lector(d);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    // Saving the loaded animator must give the same bytes, which also covers the data in front of
    // the fourteen fields.
    EXPECT_EQ(Graba(b), d);
    EXPECT_EQ(b.GetEstado(), AnimadorAnimal::AVANCE);
    // Cut anywhere in the fields: fails and unloads.
    for (size_t n : {d.size() - 56, d.size() - 30, d.size() - 1}) {
        SCOPED_TRACE(n);
        AnimadorAnimal c;
        auto rc = Lector(std::vector<uint8_t>(d.begin(), d.begin() + long(n)));
        EXPECT_EQ(c.Serializa(0, rc.get()), 1);
        EXPECT_FALSE(c.IsCargado());
    }
}

} // namespace
