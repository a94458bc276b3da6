// The 3D-model binders: the human binder's exclusive joints and head lock, the vehicle binders'
// setters into their controllers, node look-up on the demo models, and every saved block.
#include "Juego/Animacion/FiltroModelo3d.h"

#include "EngineGrafico/Animacion/GEControlJuntas.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/FiltrosAnimales.h"
#include "Juego/Animacion/FiltrosVehiculos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/SDK.h"
#include "Juego/Animacion/SOLDADO.h"
#include "Juego/Registros/RegistrosClases.h"

#include "comun/StreamBytes.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Binders come from the registry's Create, so they go back through its Destruye and not through a
// plain delete. unique_ptr does not call this for a null pointer.
struct BorraFiltro {
    void operator()(FiltroModelo3d* f) const { RegistroModelos3d::Destruye(f); }
};
using FiltroPtr = std::unique_ptr<FiltroModelo3d, BorraFiltro>;

FiltroPtr Crea(const char* nombre) { return FiltroPtr(RegistroModelos3d::Create(nombre)); }

// Serializa writes with 1 and reads with 0. The check is an EXPECT because an ASSERT cannot be
// used in a function that returns a value.
std::vector<uint8_t> Graba(FiltroModelo3d& f) {
    StreamBytes s;
    EXPECT_EQ(f.Serializa(1, &s), 0);
    return s.datos;
}

// Loads the bytes into a new binder of that class; null when the load fails.
FiltroPtr Carga(const char* nombre, const std::vector<uint8_t>& datos, int32_t limiteNodos = -1) {
    // The result is used without a null check, so nombre must be a registered class.
    FiltroPtr f = Crea(nombre);
    StreamBytes s;
    s.datos = datos;
    // Has to come before the load, which compares the saved node numbers with this limit. -1 means
    // no limit.
    f->SetLimiteNodos(limiteNodos);
    if (f->Serializa(0, &s) != 0) return nullptr;
    return f;
}

// 2 to the power 30, a quarter of the 2 to the power 32 units of a full turn. A float holds it
// exactly; times kRad it gives about 1.5708.
constexpr float kCuarto = 1073741824.0f; // a quarter turn as a binary angle
constexpr float kRad = FiltroModelo3d::kBinarioARadianes;

TEST(SOLDADO, ElBloqueoSoloSueltaLaCabeza) {
    SOLDADO s;
    ASSERT_EQ(s.Init(nullptr), 0);
    GEControlJuntasSOLDADO& c = *s.GetControl();
    const float p[3] = {1, 2, 3};
    s.SetArticulacion7(1, p);
    // Joint 5 is the head. SetArticulacion7 aims it at a point and SetArticulacion8 turns it by an
    // angle; both claim the same mask bit but set different flags.
    EXPECT_EQ(c.mascara, 1u << 5);
    EXPECT_EQ(s.flags, uint32_t(SOLDADO::BIT_PUNTO));

    s.SetArticulacion6(1);
    EXPECT_EQ(c.mascara, 0u) << "locking releases the head";
    EXPECT_EQ(s.flags, 0u);
    s.SetArticulacion7(1, p);
    s.SetArticulacion8(1, kCuarto);
    EXPECT_EQ(c.mascara, 0u) << "locked: the head is not taken";
    EXPECT_EQ(s.flags, 0u);

    s.SetArticulacion6(0);
    s.SetArticulacion8(1, kCuarto);
    EXPECT_EQ(c.mascara, 1u << 5);
    // The angle reaches the joint in radians and with its sign turned round: a quarter turn gives
    // about -1.5708.
    EXPECT_FLOAT_EQ(c.GetJunta(5)->z, -kCuarto * kRad);
    EXPECT_EQ(s.flags, uint32_t(SOLDADO::BIT_CABEZA));
    // With 0 as the first argument the angle beside it is ignored: the joint is freed and the kept
    // angle goes back to 0.
    s.SetArticulacion8(0, kCuarto);
    EXPECT_EQ(c.mascara, 0u);
    EXPECT_EQ(s.anguloCabeza, 0.0f);
}

TEST(SOLDADO, TorsionAsientoYEspaldaSeExcluyen) {
    SOLDADO s;
    ASSERT_EQ(s.Init(nullptr), 0);
    GEControlJuntasSOLDADO& c = *s.GetControl();
    struct Caso {
        const char* que;
        void (*antes)(SOLDADO&);
    };
    const Caso casos[] = {
        {"seat", [](SOLDADO& x) { x.SetArticulacion19(0.5f, 0.25f); }},
        {"spine", [](SOLDADO& x) { x.SetArticulacion20(0.5f, 0.25f); }},
        {"twist", [](SOLDADO& x) { x.SetArticulacion9(0.5f); }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        k.antes(s);
        EXPECT_NE(c.mascara & 0xBu, 0u);
        // A twist of zero clears whichever of the three poses is active and not just a twist, so
        // each row ends with the joints free for the next one.
        s.SetArticulacion9(0.0f);
        EXPECT_EQ(c.mascara & 0xBu, 0u) << "root and spine ids 0, 1 and 3 freed";
        EXPECT_EQ(s.flags & (SOLDADO::BIT_TORSION | SOLDADO::BIT_ASIENTO | SOLDADO::BIT_ESPALDA), 0u);
    }
    s.SetArticulacion19(0.5f, 0.25f);
    // 0xB selects bits 0, 1 and 3. The seat holds only joint 0.
    EXPECT_EQ(c.mascara & 0xBu, 1u);
    EXPECT_FLOAT_EQ(c.GetJunta(0)->y, 0.5f);
    EXPECT_FLOAT_EQ(c.GetJunta(0)->x, 0.25f);
    EXPECT_NE(c.GetJunta(0)->flags & JuntaSoldado::REFERENCIA, 0u);
    s.SetArticulacion20(0.5f, 0.75f);
    // The spine takes over from the seat without a release in between: bits 1 and 3 are set (0xA),
    // bit 0 is freed and the seat's flag goes with it.
    EXPECT_EQ(c.mascara & 0xBu, 0xAu);
    EXPECT_FLOAT_EQ(c.GetJunta(3)->y, 0.25f);
    EXPECT_EQ(s.flags & SOLDADO::BIT_ASIENTO, 0u);

    // Arms at zero free their joints but keep their bit.
    s.SetArticulacion10(0.5f, 0.25f);
    // Non-zero arms claim joints 7, 14 and 17. The release check below covers joint 11 as well, so
    // all four must end up free.
    EXPECT_EQ(c.mascara & ((1u << 7) | (1u << 14) | (1u << 17)), (1u << 7) | (1u << 14) | (1u << 17));
    EXPECT_FLOAT_EQ(c.GetJunta(17)->z, -0.25f);
    s.SetArticulacion10(0.0f, 0.0f);
    EXPECT_EQ(c.mascara & ((1u << 7) | (1u << 11) | (1u << 14) | (1u << 17)), 0u);
    EXPECT_NE(s.flags & SOLDADO::BIT_BRAZOS, 0u);
}

TEST(SOLDADO, GrabaCargaYReconstruyeSinReferenciaDelPortador) {
    SOLDADO s;
    ASSERT_EQ(s.Init(nullptr), 0);
    const float p[3] = {1, 2, 3}, piv[3] = {4, 5, 6};
    s.SetArticulacion8(1, kCuarto);
    s.SetArticulacion19(0.5f, 0.25f);
    s.SetArticulacion10(0.1f, 0.2f);
    s.SetArticulacion21(piv);
    s.SetArticulacion22(kCuarto);
    s.SetArticulacion7(1, p);
    ReferenciaSoldado ref;
    ref.a[0] = 7.0f, ref.b[2] = 9.0f;
    s.SetMarca(&ref);
    EXPECT_TRUE(s.GetMarca());
    // Changing the original after SetMarca shows when the copy is made: the controller must still
    // read 7.
    ref.a[0] = 0.0f;
    ASSERT_NE(s.GetControl()->referencia, nullptr);
    EXPECT_NE(s.GetControl()->referencia, &ref) << "the binder keeps its own copy";
    EXPECT_EQ(s.GetControl()->referencia->a[0], 7.0f);
    EXPECT_EQ(s.GetControl()->referencia->b[2], 9.0f);

    const std::vector<uint8_t> a = Graba(s);
    ASSERT_EQ(a.size(), 65u);
    EXPECT_EQ(a[6] | a[7] | a[8] | a[46] | a[47] | a[48], 0) << "padding is zero";
    FiltroPtr f = Carga("SOLDADO", a);
    ASSERT_NE(f, nullptr);
    SOLDADO& t = static_cast<SOLDADO&>(*f);
    EXPECT_FALSE(t.GetMarca());
    EXPECT_EQ(t.GetControl()->referencia, nullptr);
    // s still has its mark and t has none, yet both save the same bytes, so the mark is no part of
    // the block and has to be given again after a load.
    EXPECT_EQ(Graba(t), a);
    const GEControlJuntasSOLDADO& c = *s.GetControl();
    const GEControlJuntasSOLDADO& d = *t.GetControl();
    EXPECT_EQ(d.mascara, c.mascara);
    // The joints touched above: 0 by the seat, 5 by the head, and 7, 14 and 17 by the arms.
    for (uint32_t id : {0u, 5u, 7u, 14u, 17u}) {
        SCOPED_TRACE(id);
        // GetJunta has no const form, hence the casts. The joints are only read.
        const JuntaSoldado& x = *const_cast<GEControlJuntasSOLDADO&>(c).GetJunta(id);
        const JuntaSoldado& y = *const_cast<GEControlJuntasSOLDADO&>(d).GetJunta(id);
        EXPECT_EQ(y.x, x.x);
        EXPECT_EQ(y.y, x.y);
        EXPECT_EQ(y.z, x.z);
        EXPECT_EQ(y.flags, x.flags);
        EXPECT_EQ(y.pivoteX, x.pivoteX);
        EXPECT_EQ(y.giraPivote, x.giraPivote);
    }
}

TEST(FiltrosVehiculos, ElPivoteGiraSoloEncendido) {
    for (const char* nombre : {"WILLIS", "CAMION_JAPO"}) {
        SCOPED_TRACE(nombre);
        FiltroPtr f = Crea(nombre);
        ASSERT_EQ(f->Init(nullptr), 0);
        // The unchecked cast holds because both classes named in the loop build a wheel controller
        // of this type.
        auto& c = static_cast<GEControlJuntasRuedas&>(*f->GetControlJuntas());
        // Set while the pivot is off, the angle is kept and not lost: the later SetArticulacion26
        // turns the pivot on and this same quarter turn appears in guinada.
        f->SetArticulacion27(kCuarto);
        EXPECT_EQ(c.pivote, 0) << "the angle waits for the pivot";
        const float p[3] = {1, 2, 0};
        f->SetArticulacion26(p);
        EXPECT_EQ(c.pivote, 1);
        EXPECT_FLOAT_EQ(c.guinada, kCuarto * kRad);
        EXPECT_EQ(c.puntoPivote[1], 2.0f);
        f->SetArticulacion28();
        EXPECT_EQ(c.pivote, 0);
        EXPECT_FLOAT_EQ(c.guinada, kCuarto * kRad) << "the angle stays for the next pivot";
    }
}

TEST(FiltrosVehiculos, RuedasPorBanderaEIndice) {
    WILLIS w;
    ASSERT_EQ(w.Init(nullptr), 0);
    GEControlJuntasRuedas& c = *w.GetRuedas();
    // Four flags, then four heights in the same order. The two 9.0 values belong to false flags,
    // so if either were applied the sum below would be far above 0.75 (0.5 + 0.25).
    w.SetArticulacion33(1, 0, 0, 1, 0.5f, 9.0f, 9.0f, 0.25f);
    EXPECT_EQ(w.alturas[FiltroRuedas4::FI], 0.0f) << "a false flag leaves its wheel";
    EXPECT_EQ(w.flags, uint32_t(FiltroRuedas4::BIT_RUEDA0 | (FiltroRuedas4::BIT_RUEDA0 << 3)));
    float suma = 0.0f;
    // Only the sum is compared, so this checks that the right heights arrive and not which
    // controller slot each wheel uses.
    for (int i = 0; i < 4; i++) suma += c.alturaRueda[i];
    EXPECT_FLOAT_EQ(suma, 0.75f);
    w.SetArticulacion29(kCuarto);
    EXPECT_FLOAT_EQ(c.direccion, kCuarto * kRad);

    CAMION_JAPO j;
    ASSERT_EQ(j.Init(nullptr), 0);
    // The index is a float and is checked at both ends: 6 is the first one refused and 5 the last
    // accepted. A refused index must not mark any wheel as set.
    for (float i : {-1.0f, 6.0f, 100.0f}) j.SetArticulacion44(i, 3.0f);
    for (int i = 0; i < CAMION_JAPO::kRuedas; i++) EXPECT_EQ(j.puestas[i], 0);
    j.SetArticulacion44(5, 3.0f);
    EXPECT_EQ(j.puestas[5], 1);
    EXPECT_EQ(j.GetRuedas()->alturaRueda[5], 3.0f);
}

// Each built binder with every value it keeps set, as a tick of vehicle code would leave it.
struct Binder {
    const char* nombre;
    size_t bytes; // the block with its loaded byte
};
// The sizes are exact, so adding, dropping or widening a saved field of one of these classes makes
// its row fail.
const Binder kBinders[] = {
    {"WILLIS", 93},  {"L3000", 93},    {"CAMION_JAPO", 101},  {"PATRULLERA", 37},
    {"BARCAZA", 21}, {"ZODIAK", 21},   {"LANCHA_MOTORA", 21}, {"AVION_CAZA", 21},
    {"FOCO", 13},    {"ASCENSOR", 21}, {"SOLDADO", 65},       {"SDK", 137},
};

// Calls the setters of all kinds of binder on whichever it is given, and so relies on a setter
// that is not the binder's own doing nothing. This lets one list serve every class, and a new
// setter needs a line here before the save tests can cover its value.
void PonValores(FiltroModelo3d& f) {
    const float p[3] = {1.5f, -2.5f, 0.5f};
    f.SetArticulacion4(kCuarto, -kCuarto / 2);
    f.SetArticulacion5(0.75f);
    f.SetArticulacion26(p);
    f.SetArticulacion27(kCuarto / 4);
    f.SetArticulacion29(-kCuarto / 3);
    // The rebuild gives the common spin before the wheels' own.
    f.SetArticulacion32(kCuarto / 5);
    f.SetArticulacion31(1, 2, 3, 4);
    // The third flag is false, so 0.3 is a height that must not be taken and the saved block also
    // carries a wheel left unset.
    f.SetArticulacion33(1, 1, 0, 1, 0.1f, 0.2f, 0.3f, 0.4f);
    f.SetArticulacion44(2, 0.6f);
    f.SetArticulacion37(0.3f);
    f.SetArticulacion11(0.4f);
    f.SetArticulacion48(0.9f);
    f.SetArticulacion9(0.2f);
    f.SetArticulacion8(1, kCuarto);
    f.SetArticulacion12(0.15f);
    f.SetArticulacion13(0.1f, 0.2f, 0.3f, 0.4f);
    f.SetArticulacion16(-0.1f, -0.2f, -0.3f, -0.4f);
    f.SetArticulacion14(1, 2, 3, 4, 5, 6);
    f.SetArticulacion15(6, 5, 4, 3, 2, 1);
    if (auto* e = dynamic_cast<ELEFANTE*>(&f)) e->SetValores(-7, 9);
    f.SetArticulacion34(12.5f);
    f.SetArticulacion35(-3.0f);
    f.SetArticulacion36(0.05f);
    f.SetArticulacion38(-0.4f);
    f.SetArticulacion39(-0.5f);
    f.SetArticulacion42(3, 0.25f);
    f.SetArticulacion43(0, -0.25f);
    f.SetArticulacion45(1, 2, 3);
    f.SetArticulacion30(kCuarto / 7);
    f.SetArticulacion40(-0.6f);
    f.SetArticulacion41(-0.35f);
}

TEST(FiltrosVehiculos, GrabarCargarGrabarDaLosMismosBytes) {
    for (const Binder& b : kBinders) {
        SCOPED_TRACE(b.nombre);
        FiltroPtr f = Crea(b.nombre);
        ASSERT_NE(f, nullptr);
        // Unbound: only the loaded byte.
        EXPECT_EQ(Graba(*f), std::vector<uint8_t>(1, 0));
        FiltroPtr vacio = Carga(b.nombre, {0});
        ASSERT_NE(vacio, nullptr);
        // A zero loaded byte is a valid block: the load succeeds, reads no more and leaves the
        // binder without a controller, just as it was before Init.
        EXPECT_EQ(vacio->GetControlJuntas(), nullptr);

        ASSERT_EQ(f->Init(nullptr), 0);
        PonValores(*f);
        const std::vector<uint8_t> a = Graba(*f);
        EXPECT_EQ(a.size(), b.bytes);
        // Init is not called on the new binder, so a load whose loaded byte is set has to build
        // the controller by itself.
        FiltroPtr g = Carga(b.nombre, a);
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->GetControlJuntas(), nullptr);
        EXPECT_EQ(Graba(*g), a);

        // Every shorter block with its loaded byte set fails.
        for (size_t n = 1; n < a.size(); n++) {
            SCOPED_TRACE(n);
            // Cutting the block at every length makes each read in turn the one that runs out, so
            // an ignored read error anywhere in the class shows up. Length 0 is not tried.
            ASSERT_EQ(Carga(b.nombre, std::vector<uint8_t>(a.begin(), a.begin() + long(n))), nullptr);
        }
    }
}

// Equal bytes are not enough to prove a load, since they could come from the binder's own fields
// while its controller was never given them. This compares what the controllers hold.
TEST(FiltrosVehiculos, LaCargaRestauraElControlador) {
    WILLIS w;
    ASSERT_EQ(w.Init(nullptr), 0);
    PonValores(w);
    FiltroPtr g = Carga("WILLIS", Graba(w));
    ASSERT_NE(g, nullptr);
    const GEControlJuntasRuedas& a = *w.GetRuedas();
    const GEControlJuntasRuedas& b = static_cast<GEControlJuntasRuedas&>(*g->GetControlJuntas());
    EXPECT_EQ(b.anguloA, a.anguloA);
    EXPECT_EQ(b.anguloB, a.anguloB);
    EXPECT_EQ(b.direccion, a.direccion);
    EXPECT_EQ(b.alturaCuerpo, a.alturaCuerpo);
    EXPECT_EQ(b.pivote, a.pivote);
    EXPECT_EQ(b.guinada, a.guinada);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(b.giroRueda[i], a.giroRueda[i]);
        EXPECT_EQ(b.alturaRueda[i], a.alturaRueda[i]);
    }
}

TEST(FiltrosVehiculos, NodosGrabadosFueraDelEsqueletoFaltan) {
    FOCO f;
    ASSERT_EQ(f.Init(nullptr), 0);
    f.nodo = 7;
    const std::vector<uint8_t> a = Graba(f);
    struct Caso {
        int32_t limite, nodo;
    };
    // The limit is a bone count, so node 7 fits a skeleton of 8 but not one of 7, and a skeleton
    // of 0 refuses every node. A refused node becomes -1 and the load still succeeds.
    const Caso casos[] = {{-1, 7}, {8, 7}, {7, -1}, {0, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.limite);
        FiltroPtr g = Carga("FOCO", a, c.limite);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(static_cast<FOCO&>(*g).nodo, c.nodo);
        EXPECT_EQ(static_cast<GEControlJuntasFOCO*>(g->GetControlJuntas())->huesoFoco, c.nodo);
    }
    std::vector<uint8_t> b = a;
    // The node fills the last four of the block's 13 bytes, lowest byte first: F0 FF FF FF is -16.
    // A negative node is turned into -1 even with no limit set.
    b[9] = b[10] = b[11] = b[12] = 0xFF;
    b[9] = 0xF0; // -16
    FiltroPtr g = Carga("FOCO", b);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(static_cast<FOCO&>(*g).nodo, -1);
}

TEST(FiltrosAnimales, LaCurvaLlegaASusHuesos) {
    COCODRILO c;
    ASSERT_EQ(c.Init(nullptr), 0);
    // Seven different numbers, so that the load's reordering can be followed: the node at index 3,
    // which is 13, has to arrive in slot 1, the first of the tail.
    for (int32_t i = 0; i < 7; i++) c.nodos[i] = 10 + i;
    FiltroPtr g = Carga("COCODRILO", Graba(c));
    ASSERT_NE(g, nullptr);
    auto& cc = static_cast<GEControlJuntasCuadrupedo&>(*g->GetControlJuntas());
    // Centre, the tail's four, chest, neck.
    const int32_t esperado[7] = {10, 13, 14, 15, 16, 11, 12};
    for (int i = 0; i < 7; i++) EXPECT_EQ(cc.huesos[i], esperado[i]);
    // The six arguments fill slots 1 to 6, and SetArticulacion12 below fills slot 0, the centre.
    g->SetArticulacion15(1, 2, 3, 4, 5, 6);
    g->SetArticulacion12(0.5f);
    const float angulos[7] = {0.5f, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 7; i++) EXPECT_EQ(cc.angulos[i], angulos[i]);
    g->SetArticulacion14(9, 9, 9, 9, 9, 9);
    EXPECT_EQ(cc.angulos[1], 1.0f) << "the walrus's setter is not the crocodile's";

    TIBURON t;
    ASSERT_EQ(t.Init(nullptr), 0);
    // Only the fourth argument is non-zero, so its way can be followed: it lands in slot 4, and
    // the zero sum shows that it did not also reach another one.
    t.SetArticulacion13(0, 0, 0, 0.7f);
    auto& ct = static_cast<GEControlJuntasTIBURON&>(*t.GetControlJuntas());
    EXPECT_EQ(ct.a[4], 0.7f);
    EXPECT_EQ(ct.a[0] + ct.a[1] + ct.a[2] + ct.a[3], 0.0f);
}

TEST(FiltrosVehiculos, OrugasRuedasPorLadoYRestauracion) {
    TIGER t;
    ASSERT_EQ(t.Init(nullptr), 0);
    GEControlJuntasOruga& c = *t.GetOruga();
    t.SetArticulacion42(3, 0.5f);
    EXPECT_EQ(c.alturaRodillo[3], 0.5f) << "index 3 is the tiger's last left wheel";
    // 4 is the first index past the tiger's left wheels. Each bad index goes to both sides, with
    // 9.0 as a height that no valid call here uses, so finding it in any slot means that a refused
    // call got through.
    for (float i : {4.0f, 5.0f, -1.0f}) {
        t.SetArticulacion42(i, 9.0f);
        t.SetArticulacion43(i, 9.0f);
    }
    for (float h : c.alturaRodillo) EXPECT_NE(h, 9.0f);
    t.SetArticulacion36(0.3f);
    EXPECT_EQ(t.flags & (1u << 4), 0u) << "the tiger keeps no elevation";

    PANZER3 p;
    ASSERT_EQ(p.Init(nullptr), 0);
    PonValores(p);
    p.SetArticulacion46(7);
    FiltroPtr g = Carga("PANZER3", Graba(p));
    ASSERT_NE(g, nullptr);
    const GEControlJuntasOruga& a = *p.GetOruga();
    const GEControlJuntasOruga& b = static_cast<GEControlJuntasOruga&>(*g->GetControlJuntas());
    EXPECT_EQ(b.cascoH1, a.cascoH1);
    EXPECT_EQ(b.alturaCasco, a.alturaCasco);
    EXPECT_EQ(b.anguloTorreta, a.anguloTorreta);
    EXPECT_EQ(b.elevacion, a.elevacion);
    EXPECT_EQ(b.retroceso, a.retroceso);
    EXPECT_EQ(b.apertura, a.apertura);
    EXPECT_EQ(b.valorC, a.valorC);
    for (int i = 0; i < 12; i++) EXPECT_EQ(b.alturaRodillo[i], a.alturaRodillo[i]);
    EXPECT_EQ(b.materialOruga[0], -1) << "track materials come again from the animator";
}

TEST(FiltrosVehiculos, BlindadoEjesRuedasYEscotillas) {
    SDK f;
    ASSERT_EQ(f.Init(nullptr), 0);
    // Look-up order puts the wheels a pair at a time; the save puts the right ones first.
    f.nodoCuerpo = 0, f.nodoTorreta = 1, f.nodoEscotilla = 10, f.nodoTrasera[0] = 11, f.nodoTrasera[1] = 12;
    f.nodoSobrante = 13;
    // Right wheels get 2, 4, 6 and 8 and left ones 3, 5, 7 and 9. With every node different, the
    // saved bytes show which side was written first.
    for (int i = 0; i < 4; i++) f.nodoRueda[SDK::DER][i] = 2 + 2 * i, f.nodoRueda[SDK::IZQ][i] = 3 + 2 * i;
    GEControlJuntasSDK& c = *f.GetSDK();
    f.SetArticulacion29(kCuarto);
    f.SetArticulacion30(-kCuarto);
    EXPECT_FLOAT_EQ(c.direccion1, kCuarto * kRad);
    EXPECT_FLOAT_EQ(c.direccion2, -kCuarto * kRad);
    EXPECT_EQ(f.flags, SDK::BIT_DIRECCION | SDK::BIT_DIRECCION2);

    // Four wheels a side: left into the first four slots, right into the last four.
    struct Caso {
        bool izquierda;
        float indice;
        int32_t hueco; // -1: ignored
    };
    // The range is checked on the float before it becomes a whole number: 3.5 is accepted and cut
    // to 3, giving slot 4 + 3 = 7 on the right, while -0.5 is refused although cutting it would
    // give 0.
    const Caso casos[] = {{true, 0, 0},  {true, 3, 3},   {false, 0, 4},  {false, 3.5f, 7},
                          {true, 4, -1}, {false, 4, -1}, {true, -1, -1}, {false, -0.5f, -1}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.indice);
        // Clears the controller's heights directly, so each row sees only its own write. The
        // binder's kept heights are not cleared by this, which matters for the last loop of the
        // test.
        for (float& h : c.alturaRueda) h = 0.0f;
        const float h = k.izquierda ? 0.25f : -0.25f;
        // The setters return 0 for an ignored index too, so a caller cannot tell from the result
        // that nothing was set.
        EXPECT_EQ(k.izquierda ? f.SetArticulacion42(k.indice, h) : f.SetArticulacion43(k.indice, h), 0);
        for (int32_t i = 0; i < 8; i++) EXPECT_EQ(c.alturaRueda[i], i == k.hueco ? h : 0.0f) << i;
    }

    // One call sets the spin of all the wheels. This is why PonValores gives the common spin
    // first: coming later, it would overwrite the wheels' own.
    f.SetArticulacion32(kCuarto / 2);
    for (float g : c.giroRueda) EXPECT_FLOAT_EQ(g, kCuarto / 2 * kRad);
    f.SetArticulacion4(kCuarto / 4, -kCuarto / 4);
    f.SetArticulacion5(0.3f);
    f.SetArticulacion37(1.25f);
    f.SetArticulacion40(-0.5f);
    f.SetArticulacion41(0.75f);
    EXPECT_EQ(c.anguloTorreta, 1.25f);
    EXPECT_EQ(c.aperturaTorreta, -0.5f);
    EXPECT_EQ(c.aperturaTrasera, 0.75f);
    // Bits 0 to 4, 6, 8 and 9. Bits 5 and 7 stay clear after all the setters called so far.
    EXPECT_EQ(f.flags, 0x35Fu);

    const std::vector<uint8_t> a = Graba(f);
    ASSERT_EQ(a.size(), 137u);
    // The right wheel nodes follow body and turret.
    const size_t nodos = 1 + 80;
    EXPECT_EQ(a[nodos + 8], 2);
    EXPECT_EQ(a[nodos + 24], 3);
    FiltroPtr g = Carga("SDK", a, 13);
    ASSERT_NE(g, nullptr);
    const GEControlJuntasSDK& b = static_cast<GEControlJuntasSDK&>(*g->GetControlJuntas());
    EXPECT_EQ(b.huesoCuerpo, 0);
    EXPECT_EQ(b.huesoTorreta, 1);
    EXPECT_EQ(b.huesoEscotillaTorreta, 10);
    EXPECT_EQ(b.huesoTrasera[0], 11);
    EXPECT_EQ(b.huesoTrasera[1], 12);
    EXPECT_EQ(b.huesoSinUso, -1) << "13 lies outside a 13-bone skeleton";
    for (int i = 0; i < 4; i++) {
        // The controller holds the left wheels first, the reverse of the saved order, so the load
        // has to swap the sides: 3, 5, 7 and 9 go to slots 0 to 3.
        EXPECT_EQ(b.huesoRueda[i], 3 + 2 * i);
        EXPECT_EQ(b.huesoRueda[4 + i], 2 + 2 * i);
    }
    EXPECT_EQ(b.anguloA, c.anguloA);
    EXPECT_EQ(b.anguloB, c.anguloB);
    EXPECT_EQ(b.alturaCuerpo, c.alturaCuerpo);
    EXPECT_EQ(b.direccion1, c.direccion1);
    EXPECT_EQ(b.direccion2, c.direccion2) << "the second steering is restored too";
    EXPECT_EQ(b.anguloTorreta, c.anguloTorreta);
    EXPECT_EQ(b.aperturaTorreta, c.aperturaTorreta);
    EXPECT_EQ(b.aperturaTrasera, c.aperturaTrasera);
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(b.giroRueda[i], c.giroRueda[i]);
    }
    // Each wheel given a height keeps its last one; the others stay untouched.
    for (int l = 0; l < 2; l++)
        for (int i = 0; i < 4; i++) {
            // Compared with the binder's kept heights and not with c, whose heights the table loop
            // set back to zero. The loaded controller must show 0.25 in slots 0 and 3, -0.25 in
            // slots 4 and 7, and 0 elsewhere.
            const int m = l == SDK::IZQ ? i : 4 + i;
            EXPECT_EQ(b.alturaRueda[m], f.puestas[l][i] ? f.alturas[l][i] : 0.0f) << m;
            EXPECT_EQ(f.puestas[l][i], i == 0 || i == 3);
        }
}

class FiltrosDemo : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        SetGestorRepresentaciones(&gestor);
    }
    void TearDown() override {
        // The animator is let go while the representation manager and the model source it loaded
        // from are still in place; the base class takes those down last.
        animador.Libera();
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    Animador animador;
};

TEST_F(FiltrosDemo, BuscaLosNodosDeLosModelosDeLaDemo) {
    struct Caso {
        const char* ani;
        const char* filtro;
        std::vector<int32_t> nodos;
    };
    const Caso casos[] = {
        {"JEEP.ANI", "WILLIS", {0, 1, 2, 3, 4}},
        // The demo lorry's body is its first bone; its wheels come after three bones.
        {"CAMION.ANI", "L3000", {0, 3, 5, 4, 6}},
        {"BOTE.ANI", "ZODIAK", {0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ani);
        Representacion* rep = gestor.GetRepresentacion(c.ani);
        ASSERT_NE(rep, nullptr);
        std::unique_ptr<InstanciaModelo> i(rep->CreaInstancia(0));
        ASSERT_NE(i, nullptr);
        FiltroModelo3d* f = i->GetFiltro();
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(RegistroModelos3d::GetNombreDe(f), c.filtro);
        std::vector<int32_t> nodos;
        // The two families keep their nodes in different members. A binder of neither kind leaves
        // the list empty, which then fails against the expected nodes.
        if (auto* r = dynamic_cast<FiltroRuedas4*>(f)) {
            nodos.push_back(r->nodoCuerpo);
            for (int32_t n : r->nodoRueda) nodos.push_back(n);
        } else if (auto* b = dynamic_cast<FiltroCuerpo*>(f)) {
            nodos.push_back(b->nodo);
        }
        EXPECT_EQ(nodos, c.nodos);
    }
}

// The demo tank's model has every PANZER3 node and both track materials; its wheels stand a row
// a side for the hull to fit the ground to, the turret above the hull.
TEST_F(FiltrosDemo, ElTanqueDeLaDemoTieneSusNodosYSusOrugas) {
    Representacion* rep = gestor.GetRepresentacion("TANQUE.ANI");
    ASSERT_NE(rep, nullptr);
    EXPECT_GE(rep->matCadenaIzq, 0);
    EXPECT_GE(rep->matCadenaDer, 0);
    // Both tracks need a material of their own. With a shared one, scrolling one side would move
    // the other with it.
    EXPECT_NE(rep->matCadenaIzq, rep->matCadenaDer);
    std::unique_ptr<InstanciaModelo> i(rep->CreaInstancia(0));
    ASSERT_NE(i, nullptr);
    auto* f = dynamic_cast<PANZER3*>(i->GetFiltro());
    ASSERT_NE(f, nullptr);
    for (int32_t r = 0; r < FiltroOruga::kRoles; r++) EXPECT_GE(f->nodos[r], 0) << r;
    EXPECT_EQ(f->materiales[0], rep->matCadenaIzq);
    EXPECT_EQ(f->materiales[1], rep->matCadenaDer);
    auto* oruga = f->GetOruga();
    ASSERT_NE(oruga, nullptr);
    EXPECT_TRUE(oruga->DesplazaMaterial(rep->matCadenaIzq));
    EXPECT_TRUE(oruga->DesplazaMaterial(rep->matCadenaDer));

    ASSERT_EQ(animador.LoadRepresentacion("TANQUE.ANI"), 0);
    static const char* const kNodos[13] = {"torreta",     "rueda_izq01", "rueda_izq02", "rueda_izq03", "rueda_izq04",
                                           "rueda_izq05", "rueda_izq06", "rueda_drh01", "rueda_drh02", "rueda_drh03",
                                           "rueda_drh04", "rueda_drh05", "rueda_drh06"};
    // One x, y, z row per name, in the order of kNodos: row 0 is the turret, rows 1 to 6 the left
    // wheels and rows 7 to 12 the right ones.
    float p[13][3] = {};
    EXPECT_EQ(animador.GetPosicionNodos(13, kNodos, p), 0);
    EXPECT_GT(p[0][2], 30.0f);
    for (int k = 0; k < 6; k++) {
        EXPECT_GT(p[1 + k][1], 20.0f) << k;
        EXPECT_LT(p[7 + k][1], -20.0f) << k;
        // Wheels with the same number face each other, so rows 1 + k and 7 + k must have the same
        // x and differ in side only.
        EXPECT_FLOAT_EQ(p[1 + k][0], p[7 + k][0]) << k;
        // Row k is the wheel before row 1 + k on the left side, and x must fall from one to the
        // next. For k = 0 the row before is the turret, so that comparison is left out.
        if (k > 0) {
            EXPECT_LT(p[1 + k][0], p[k][0]) << k;
        }
    }
}

} // namespace
