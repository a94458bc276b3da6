/*
 * Builds joint controllers, sets a few of their public values and compares what they do to single
 * bones with quaternions and offsets worked out by hand. Controla answers from those values
 * whether a bone is driven. CalculaHueso takes a TransformNodo holding the animated pose and
 * overwrites the parts the controller decides, so several checks seed the node first to see what
 * survives. The soldier controller adds limited joints and a byte key of its pose. The last test
 * runs a controller inside a whole model's pose.
 */
#include "ConstructorDatos/EscritorModelos.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEControlJuntas.h"
#include "EngineGrafico/GEEsqueleto_Objetos3d.h"
#include "comun/FicheroMemoria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

// b is negated when the dot product is negative, so (0, 0, 0, -1) passes for the identity (0, 0,
// 0, 1).
void ExpectQ(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same turn.
    float s = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(a.x, s * b.x, 1e-5f);
    EXPECT_NEAR(a.y, s * b.y, 1e-5f);
    EXPECT_NEAR(a.z, s * b.z, 1e-5f);
    EXPECT_NEAR(a.w, s * b.w, 1e-5f);
}

// A root bone at rest at (1, 2, 3).
GEHueso Raiz() {
    GEHueso h;
    h.x = 1;
    h.y = 2;
    h.z = 3;
    return h;
}

} // namespace

TEST(GEControlJuntas, SoloSeControlaLoQueTieneValores) {
    struct Caso {
        const char* que;
        // A factory rather than an object, because each row needs its own controller class with
        // its own values.
        std::function<std::unique_ptr<GEControlJuntas>()> crea;
        uint32_t hueso;
        bool esperado;
    };
    const Caso casos[] = {
        {"wheel all zero", [] { return std::make_unique<GEControlJuntasWILLIS>(); }, 1, false},
        {"wheel spinning",
         [] {
             auto c = std::make_unique<GEControlJuntasWILLIS>();
             // Wheel slot 0 belongs to bone 1 here, just as slot 3 belongs to bone 4 in the pivot
             // test.
             c->giroRueda[0] = 1.0f;
             return c;
         },
         1, true},
        {"rear wheel while steering",
         [] {
             auto c = std::make_unique<GEControlJuntasL3000>();
             c->direccion = 0.3f;
             return c;
         },
         1, false},
        {"front wheel while steering",
         [] {
             auto c = std::make_unique<GEControlJuntasL3000>();
             c->direccion = 0.3f;
             return c;
         },
         4, true},
        {"lorry's fourth wheel steers",
         [] {
             auto c = std::make_unique<GEControlJuntasCAMIONJAPO>();
             c->direccion = 0.3f;
             return c;
         },
         4, true},
        {"lorry's common spin",
         [] {
             auto c = std::make_unique<GEControlJuntasCAMIONJAPO>();
             c->giroRueda[0] = 2.0f;
             return c;
         },
         6, true},
        {"tracked root with only C",
         [] {
             auto c = std::make_unique<GEControlJuntasPANZER3>();
             c->valorC = 1.0f;
             return c;
         },
         0, true},
        {"sprocket with its side's travel",
         [] {
             auto c = std::make_unique<GEControlJuntasPANZER3>();
             // Slot 1 drives bone 22 and leaves bone 21 alone, as the next row checks with the
             // same value.
             c->recorrido[1] = 1.0f;
             return c;
         },
         22, true},
        {"sprocket of the other side",
         [] {
             auto c = std::make_unique<GEControlJuntasPANZER3>();
             c->recorrido[1] = 1.0f;
             return c;
         },
         21, false},
        {"SDK wheel spinning alone",
         [] {
             auto c = std::make_unique<GEControlJuntasSDK>();
             // huesoRueda maps a wheel slot to a bone of the model. Spin in slot 0 does not make
             // its bone driven, whereas direccion1 does so for slot 5 in the next row.
             c->huesoRueda[0] = 5;
             c->giroRueda[0] = 1.0f;
             return c;
         },
         5, false},
        {"SDK wheel of the steered group",
         [] {
             auto c = std::make_unique<GEControlJuntasSDK>();
             c->huesoRueda[5] = 5;
             c->direccion1 = 1.0f;
             return c;
         },
         5, true},
        {"elephant never", [] { return std::make_unique<GEControlJuntasELEFANTE>(); }, 0, false},
        {"lift door opening",
         [] {
             auto c = std::make_unique<GEControlJuntasASCENSOR>();
             c->huesoPuertaIzq = 2;
             c->apertura = 1.0f;
             return c;
         },
         2, true},
        {"walrus chest by its angle",
         [] {
             auto c = std::make_unique<GEControlJuntasMORSA>();
             // The two slots differ: bone 7 is found in slot 5 of huesos but is driven by slot 1
             // of angulos.
             c->huesos[5] = 7;
             c->angulos[1] = 0.5f;
             return c;
         },
         7, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(c.crea()->Controla(c.hueso), c.esperado);
    }
}

// The parent's turn of 1 rad must leave no trace in the wheel's world quaternion, and the animated
// x and y offsets survive only while guinada is 0.
TEST(GEControlJuntas, RuedasEnOrientacionAbsolutaYPivote) {
    GEControlJuntasWILLIS w;
    w.giroRueda[3] = 0.7f;
    w.direccion = 0.2f;
    w.alturaRueda[3] = 1.5f;
    w.pivote = 1;
    TransformNodo padre;
    padre.mundo = QuaternionEje(0, 0, 1, 1.0f);
    QuaternionAMatriz(padre.matriz, padre.mundo);
    GEHueso hp, h = Raiz();
    TransformNodo s;
    s.traslacion[0] = 4;
    s.traslacion[1] = 5;
    w.CalculaHueso(4, s, &padre, &hp, h);
    // The wheel's world turn is its own, whatever the parent's.
    ExpectQ(s.mundo, Por(QY(-0.7f), QZ(-0.2f)));
    EXPECT_EQ(s.traslacion[2], 1.5f);
    EXPECT_EQ(s.traslacion[0], 4.0f) << "a yaw of 0 keeps the animated offsets";
    EXPECT_EQ(s.traslacion[1], 5.0f);

    // A yaw turns the rest position about the pivot.
    w.guinada = kPi / 2;
    // Relative to the pivot the rest point is (0, 2), which the turn carries to (2, 0), hence (3,
    // 0) once the pivot is added back. The node stores the offset from rest, so (3, 0) - (1, 2) =
    // (2, -2) is expected.
    w.puntoPivote[0] = 1;
    w.puntoPivote[1] = 0;
    TransformNodo t;
    w.CalculaHueso(4, t, nullptr, nullptr, h);
    // (1, 2) about (1, 0) by -90 degrees is (3, 0).
    EXPECT_NEAR(t.traslacion[0], 2.0f, 1e-5f);
    EXPECT_NEAR(t.traslacion[1], -2.0f, 1e-5f);
    ExpectQ(t.mundo, Por(Por(QY(-0.7f), QZ(-0.2f)), QZ(kPi / 2)));
}

TEST(GEControlJuntas, VehiculosDeOrugas) {
    GEControlJuntasPANZER3 p;
    p.anguloB = 0.3f;
    GEHueso h = Raiz();
    TransformNodo s;
    p.CalculaHueso(0, s, nullptr, nullptr, h);
    ExpectQ(s.local, QY(0.6f)); // the root applies its second angle twice
    p.anguloB = 0.0f;
    p.valorC = 1.0f;
    // valorC makes the root driven, as the first test checks, yet it adds no turn.
    p.CalculaHueso(0, s, nullptr, nullptr, h);
    ExpectQ(s.local, Quaternion{});
    p.retroceso = -0.5f;
    s.local = QX(0.25f);
    p.CalculaHueso(16, s, nullptr, nullptr, h);
    EXPECT_EQ(s.traslacion[0], -0.5f);
    ExpectQ(s.local, QX(0.25f)); // the barrel keeps its animated turn
    p.CalculaHueso(17, s, nullptr, nullptr, h);
    p.apertura = 0.5f;
    // s still holds the previous result here, and the expected turn depends on apertura alone, so
    // hatch angles do not build up from call to call.
    p.CalculaHueso(17, s, nullptr, nullptr, h);
    ExpectQ(s.local, QX(-kPi * 0.5f));
    p.CalculaHueso(18, s, nullptr, nullptr, h);
    ExpectQ(s.local, QX(kPi * 0.5f));

    struct Caso {
        const char* que;
        std::unique_ptr<GEControlJuntasOruga> c;
        bool usa;
        // Multiplied by the track's travel and 4096 to give v. With a travel of -1, PANZER3
        // expects -0.043 * 4096 = -176.128 and TIGER -0.023 * 4096 = -94.208.
        float factor;
    };
    Caso casos[] = {
        {"PANZER3", std::make_unique<GEControlJuntasPANZER3>(), true, 0.043f},
        {"TIGER", std::make_unique<GEControlJuntasTIGER>(), true, 0.023f},
        {"T18", std::make_unique<GEControlJuntasT18>(), false, 0.043f},
        {"TANKE97", std::make_unique<GEControlJuntasTANKE97>(), true, 0.043f},
        {"ANFIBIO", std::make_unique<GEControlJuntasANFIBIO>(), true, 0.043f},
    };
    for (Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Materials 3 and 4 name the tracks of slots 0 and 1, so asking for 4 must pick the travel
        // of -1 and not the other slot's 2.
        c.c->materialOruga[0] = 3;
        c.c->materialOruga[1] = 4;
        c.c->recorrido[0] = 2.0f;
        c.c->recorrido[1] = -1.0f;
        EXPECT_EQ(c.c->UsaDesplazamiento(), c.usa);
        EXPECT_EQ(c.c->DesplazaMaterial(4), c.usa);
        EXPECT_FALSE(c.c->DesplazaMaterial(5));
        // Starting at 7 shows that both outputs are written, u included. T18 fills them too,
        // although UsaDesplazamiento is false for it.
        float u = 7, v = 7;
        c.c->GetDesplazamiento(4, u, v);
        EXPECT_EQ(u, 0.0f);
        EXPECT_FLOAT_EQ(v, -c.factor * 4096.0f);
    }
    // The single hatch opens one way.
    GEControlJuntasT18 t;
    t.apertura = 0.25f;
    t.CalculaHueso(17, s, nullptr, nullptr, h);
    ExpectQ(s.local, QX(kPi * 0.25f));
}

TEST(GEControlJuntas, RaizConControladorInactivoConservaSuMundo) {
    GEControlJuntasFOCO f;
    f.huesoFoco = 0;
    f.angulo = 1.0f;
    GEHueso h = Raiz();
    TransformNodo s;
    // Inactive, these seeded values have to survive; active, the position becomes the rest x of 1
    // and the world turn comes from angulo.
    s.posicion[0] = 42;
    s.mundo = QZ(2.0f);
    f.SetActivo(0);
    f.CalculaHueso(0, s, nullptr, nullptr, h);
    EXPECT_EQ(s.posicion[0], 42.0f);
    ExpectQ(s.mundo, QZ(2.0f));
    f.SetActivo(1);
    f.CalculaHueso(0, s, nullptr, nullptr, h);
    EXPECT_EQ(s.posicion[0], 1.0f);
    ExpectQ(s.mundo, QY(1.0f));
}

TEST(GEControlJuntasSOLDADO, GirosYLimites) {
    GEControlJuntasSOLDADO c;
    c.Init();
    EXPECT_FALSE(c.Controla(2)) << "bone 2 has no joint";
    EXPECT_FALSE(c.Controla(25));
    EXPECT_FALSE(c.Controla(1));
    // Bit n of mascara stands for bone n. Setting it, or fija on the joint itself as done for bone
    // 7, is enough for Controla with the angles untouched.
    c.mascara = 1u << 1;
    EXPECT_TRUE(c.Controla(1));
    c.GetJunta(7)->fija = 1;
    EXPECT_TRUE(c.Controla(7));

    GEHueso h = Raiz();
    TransformNodo s;
    // Bone 1: X, Y and Z limited; with Z at 0 the turn is qX(X) qY(Y).
    JuntaSoldado& j1 = *c.GetJunta(1);
    j1.x = 0.4f;
    j1.y = -0.3f;
    c.CalculaHueso(1, s, nullptr, nullptr, h);
    ExpectQ(s.local, Por(QX(0.4f), QY(-0.3f)));
    // Only Z limited: qZ(Z).
    JuntaSoldado& j7 = *c.GetJunta(7);
    j7.fija = 0;
    j7.flags = JuntaSoldado::LIMITE_Z;
    j7.z = 0.5f;
    c.CalculaHueso(7, s, nullptr, nullptr, h);
    ExpectQ(s.local, QZ(0.5f));
    // Nothing limited: no turn.
    j7.flags = 0;
    c.CalculaHueso(7, s, nullptr, nullptr, h);
    ExpectQ(s.local, Quaternion{});

    // Bone 0 leads with Y: at its maximum the other limited axes keep 70 % of their range.
    JuntaSoldado& j0 = *c.GetJunta(0);
    // The upper limit comes first, then the lower one: Z may run from -2 to 1.
    c.SetLimitesZ(0, 1.0f, -2.0f);
    j0.y = 10.0f;
    j0.z = 5.0f;
    GEControlJuntasSOLDADO::LimitaAngulos(j0);
    EXPECT_FLOAT_EQ(j0.y, 2.3561945f);
    EXPECT_FLOAT_EQ(j0.z, 0.7f);
    // Half way to the leading axis's limit costs half of the 30 %: 1 - 0.3 * 0.5 = 0.85, so Z
    // stops at -1.7. Y counts by its distance from 0, here on the negative side.
    j0.y = -2.3561945f / 2;
    j0.z = -5.0f;
    GEControlJuntasSOLDADO::LimitaAngulos(j0);
    EXPECT_FLOAT_EQ(j0.z, -2.0f * 0.85f);
    // Without a leading axis each is held to its own range.
    JuntaSoldado& j11 = *c.GetJunta(11);
    j11.z = -3.0f;
    j11.y = 4.0f;
    GEControlJuntasSOLDADO::LimitaAngulos(j11);
    EXPECT_FLOAT_EQ(j11.z, -1.0471976f);
    EXPECT_FLOAT_EQ(j11.y, kPi);

    // A joint under a turned parent: its world turn is its own.
    TransformNodo padre;
    padre.mundo = QZ(1.2f);
    QuaternionAMatriz(padre.matriz, padre.mundo);
    GEHueso hp;
    c.CalculaHueso(1, s, &padre, &hp, h);
    // The same quaternion as for this joint without a parent, so the local turn has to cancel the
    // parent's 1.2 rad.
    ExpectQ(s.mundo, Por(QX(0.4f), QY(-0.3f)));
}

// The state a render keys its pose on: whole when the controller is active and posing would not
// clamp a joint; any value posing reads changes it.
TEST(GEControlJuntasSOLDADO, LaClaveDePoseRecogeLoQueLeeLaPose) {
    GEControlJuntasSOLDADO c;
    c.Init();
    ReferenciaSoldado ref;
    // Turns a refusal into an empty vector, so the checks for a non-empty key also check that
    // ClavePose returned true.
    auto Clave = [&c]() {
        std::vector<uint8_t> k;
        return c.ClavePose(k) ? k : std::vector<uint8_t>{};
    };
    const std::vector<uint8_t> base = Clave();
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(Clave(), base);
    struct Caso {
        const char* nombre;
        std::function<void()> cambia;
    };
    // Changes pile up, and each key is compared with the one before it. Order matters: the
    // reference's point can alter the key only once the row before has attached ref.
    const Caso casos[] = {
        {"a joint's angle", [&] { c.GetJunta(1)->x = 0.25f; }}, {"a fixed joint", [&] { c.GetJunta(7)->fija = 1; }},
        {"the bones driven", [&] { c.mascara ^= 1u << 5; }},    {"a reference", [&] { c.referencia = &ref; }},
        {"the reference's point", [&] { ref.b[2] = 3.0f; }},
    };
    std::vector<uint8_t> previa = base;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        k.cambia();
        const std::vector<uint8_t> ahora = Clave();
        ASSERT_FALSE(ahora.empty());
        EXPECT_NE(ahora, previa);
        previa = ahora;
    }
    // Posing would clamp a joint past its limit: no key.
    c.GetJunta(0)->y = 10.0f;
    std::vector<uint8_t> k;
    EXPECT_FALSE(c.ClavePose(k));
    c.GetJunta(0)->y = 0.0f;
    EXPECT_TRUE(c.ClavePose(k));
    // Inactive, the root keeps world values the controller does not hold.
    c.SetActivo(0);
    EXPECT_FALSE(c.ClavePose(k));
    // Other controllers give none.
    GEControlJuntasWILLIS w;
    EXPECT_FALSE(w.ClavePose(k));
}

TEST(GEControlJuntas, LaPoseLlamaAlControlador) {
    ModeloEscrito e = ModeloDemo("1060");
    auto d = std::make_unique<GEDatosAnimacion3d>();
    FicheroMemoria f(EscribeModelo(e));
    ASSERT_EQ(d->Lee(&f, 0), 0);
    GEControlJuntasFOCO foco;
    foco.huesoFoco = 1;
    foco.angulo = kPi / 2;
    GEParametrosDibujo3D p;
    GEBufferNodos n;
    ASSERT_EQ(d->GetMalla()->CalculaPose(&p, n, &foco, -1, nullptr), 0);
    ExpectQ(n.nodos[1].mundo, QY(kPi / 2));
    // The child follows: the head, 10 above the torso, now lies along x.
    EXPECT_NEAR(n.nodos[2].posicion[0], -10.0f, 1e-3f);
    // The torso stands at z 14, so an upright head would be at z 24. The quarter turn about Y
    // carries its offset (0, 0, 10) to (-10, 0, 0), leaving the height at 14.
    EXPECT_NEAR(n.nodos[2].posicion[2], 14.0f, 1e-3f);
}
