// Weapon items: their keys by kind, the stack and bullet limits, the info texts, joining and
// leaving an owner, and their saved blocks.
#include "comun/ComporRegistrado.h"
#include "Juego/Comportamientos/ComporArmaFuego.h"
#include "Juego/Comportamientos/ComporLanzallamas.h"
#include "Juego/Comportamientos/ComporTirachinas.h"

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using DestruyeArma = DestruyeComporRegistrado;
using PtrArma = std::unique_ptr<ComporArmaFuego, DestruyeArma>;

// Gets the object from the class registry and keeps it only if it is a firearm. An object of
// another kind goes back to the registry at once, and the caller gets null, as it does for a name
// the registry cannot create. Callers therefore check the result before using it.
PtrArma CreaArma(const char* clase) {
    Compor* c = RegistroCompor::Create(clase);
    auto* a = dynamic_cast<ComporArmaFuego*>(c);
    if (!a && c) RegistroCompor::Destruye(c);
    return PtrArma(a);
}

std::vector<uint8_t> GrabaArma(Compor& c) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// Two registered entities to act as weapon owners, and a set of global parameters that supplies
// the limits and default counts. The world is made current because loading a block looks its owner
// up by token.
class ArmasObjeto : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistraBichos(mundo, {&dueno, &otro});
        anteriorMundo = g_Mundo;
        g_Mundo = &mundo;
        // Each kind has three values here: how many units may be stacked, how many bullets it may
        // hold, and the count a German one starts with. For the pistol they are 4, 48 and 7, and
        // the expected numbers in the tables below come from this list.
        ASSERT_TRUE(parametros.Escribe(
            "( MAXPISTOLASFUSIONABLES INT 4 ) ( MAXMUNICIONPISTOLA INT 48 ) ( MAXARPONESFUSIONABLES INT 2 )"
            " ( MAXMUNICIONARPON INT 6 ) ( MAXBAZOOKASFUSIONABLES INT 1 ) ( MAXMUNICIONBAZOOKA INT 5 )"
            " ( MAXRIFLESFUSIONABLES INT 2 ) ( MAXMUNICIONRIFLE INT 30 ) ( MAXMETRALLETASFUSIONABLES INT 2 )"
            " ( MAXMUNICIONMETRALLETA INT 120 ) ( MAXRIFLEFSRANCOFUSIONABLES INT 1 )"
            " ( MAXMUNICIONRIFLEFRANCO INT 20 )"
            " ( NUMBALASPISTOLAALEMANA INT 7 ) ( NUMBALASRIFLEALEMAN INT 5 ) ( NUMBALASRIFLEFRANCOALEMAN INT 4 )"
            " ( NUMBALASMETRALLETAALEMANA INT 32 ) ( NUMBALASARPONALEMAN INT 3 ) ( NUMBALASBAZOOKAALEMAN INT 2 )"));
    }
    void TearDown() override {
        // The entities outlive the weapons created inside each test, so a data pointer left over
        // from one of those weapons is cleared here.
        dueno.datosTipo = otro.datosTipo = nullptr;
        g_Mundo = anteriorMundo;
        PruebaNodosMsb::TearDown();
    }

    Mundo mundo;
    Mundo* anteriorMundo = nullptr;
    Bicho dueno{"ARMA_1"}, otro{"ARMA_2"};
    ParametrosPrueba parametros;
};

} // namespace

TEST_F(ArmasObjeto, ClavesPorClase) {
    struct Caso {
        const char* clase;
        const char* texto; // null: no description
        int32_t unidades, balas;
        bool japo;
    };
    const Caso casos[] = {
        // An allied weapon: unlimited bullets and one unit, whatever else the description says.
        {"ComporPistola", nullptr, 1, 32000, false},
        {"ComporPistola", "[ .ALEMANA 0 .NUMBALAS 5 .NUMUNIDADES 3 .ARMAJAPO 1 ]", 1, 32000, false},
        {"ComporMetralleta", "[ .NUMBALAS 5 ]", 1, 32000, false},
        {"ComporArpon", "[ ]", 1, 32000, false},
        // A German one without NUMBALAS takes its kind's global parameter.
        {"ComporPistola", "[ .ALEMANA 1 ]", 1, 7, false},
        {"ComporRifle", "[ .ALEMANA 1 .ARMAJAPO 1 ]", 1, 5, true},
        {"ComporMetralleta", "[ .ALEMANA 1 .NUMUNIDADES 2 ]", 2, 32, false},
        {"ComporArpon", "[ .ALEMANA 1 ]", 1, 3, false},
        {"ComporPistola", "[ .ALEMANA 1 .NUMBALAS 0 .NUMUNIDADES 3 .ARMAJAPO 1 ]", 3, 0, true},
        // The sniper rifle and the bazooka never read ALEMANA: always counted.
        {"ComporRifleFranco", nullptr, 1, 4, false},
        {"ComporRifleFranco", "[ .NUMBALAS 9 .ARMAJAPO 1 ]", 1, 9, true},
        {"ComporBazooka", "[ .ALEMANA 0 ]", 1, 2, false},
        {"ComporBazooka", "[ .NUMBALAS 3 .NUMUNIDADES 2 ]", 2, 3, false},
        // Only the pistol and the two rifles have a Japanese model.
        {"ComporMetralleta", "[ .ALEMANA 1 .ARMAJAPO 1 ]", 1, 32, false},
        {"ComporBazooka", "[ .ARMAJAPO 1 ]", 1, 2, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.clase) + " " + (c.texto ? c.texto : "(none)"));
        PtrArma a = CreaArma(c.clase);
        ASSERT_NE(a, nullptr);
        a->datos.palabras[2] = 1; // a previous model is forgotten
        // A null description is accepted and gives the defaults of the kind: unlimited 32000 for
        // the pistol, but the counted 4 for the sniper rifle.
        ASSERT_EQ(a->Init(c.texto ? Nodo(c.texto) : nullptr), 0);
        EXPECT_TRUE(a->IsActivo());
        EXPECT_EQ(a->GetUnidades(), c.unidades);
        EXPECT_EQ(a->GetBalas(), c.balas);
        EXPECT_EQ(a->IsJapo(), c.japo);
    }
}

TEST_F(ArmasObjeto, LimitesAlActivarse) {
    struct Caso {
        const char* clase;
        const char* texto;
        int32_t unidades, balas;
    };
    // Units are held between 1 and the stack limit: 9 pistols become 4, and 0 or -2 become 1.
    // Bullets are cut to the kind's limit whatever the number of units, so two harpoon guns with 7
    // bullets keep 6 and not 12.
    const Caso casos[] = {
        {"ComporPistola", "[ .ALEMANA 1 .NUMBALAS 8 .NUMUNIDADES 0 ]", 1, 8},
        {"ComporPistola", "[ .ALEMANA 1 .NUMBALAS 60 .NUMUNIDADES 9 ]", 4, 48},
        {"ComporPistola", "[ .ALEMANA 1 .NUMBALAS 60 .NUMUNIDADES -2 ]", 1, 48},
        // Unlimited bullets are never cut.
        {"ComporPistola", "[ ]", 1, 32000},
        {"ComporBazooka", "[ .NUMBALAS 32000 .NUMUNIDADES 3 ]", 1, 32000},
        {"ComporArpon", "[ .ALEMANA 1 .NUMBALAS 7 .NUMUNIDADES 2 ]", 2, 6},
        {"ComporRifleFranco", "[ .NUMBALAS 21 ]", 1, 20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.clase) + " " + c.texto);
        PtrArma a = CreaArma(c.clase);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->Init(Nodo(c.texto)), 0);
        // The limits are applied in this step, when the weapon enters play, so a description with
        // excessive counts still loads.
        a->PostInit();
        EXPECT_EQ(a->GetUnidades(), c.unidades);
        EXPECT_EQ(a->GetBalas(), c.balas);
    }
}

TEST_F(ArmasObjeto, TextosDeInformacion) {
    struct Caso {
        const char* clase;
        int32_t unidades, balas;
        const char* texto; // null: none
    };
    // A tab and three digits form a colour code in front of the text. With 8 bullets and 2 units,
    // the pistol's text is code 999 and 8, 999 and /48, then 999 and 2/4. With no bullets the
    // first code is 900. The limits 48 and 4 come from the global parameters.
    const Caso casos[] = {
        {"ComporPistola", 2, 8, "\t9998\t999/48 \t9992/4"},
        // No bullets: the count in red.
        {"ComporPistola", 1, 0, "\t9000\t999/48 \t9991/4"},
        {"ComporRifle", 1, 5, "\t9995\t999/30        \t9991/2"},
        {"ComporRifleFranco", 1, 4, "\t9994\t999/20        \t9991/1"},
        {"ComporMetralleta", 2, 0, "\t9000\t999/120     \t9992/2"},
        // Units first.
        {"ComporArpon", 1, 3, "\t9991/2     \t9993\t999/6"},
        {"ComporBazooka", 1, 0, "\t9991/1     \t9000\t999/5      "},
        // Unlimited: no text.
        {"ComporPistola", 1, 32000, nullptr},
        {"ComporBazooka", 1, 32000, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        PtrArma a = CreaArma(c.clase);
        ASSERT_NE(a, nullptr);
        // The words are written directly, without Init: word 0 holds the units and word 1 the
        // bullets. The text then depends on these two values and the parameters alone.
        a->datos.palabras[0] = c.unidades;
        a->datos.palabras[1] = c.balas;
        char texto[64] = "x";
        EXPECT_EQ(a->GetTextoInfo(texto, sizeof texto), c.texto != nullptr);
        if (!c.texto) continue;
        EXPECT_STREQ(texto, c.texto);
        // A buffer one short gives no text and an empty one.
        std::vector<char> corto(std::string(c.texto).size());
        // The size equals the text's length and leaves no room for the final zero, so the call
        // must refuse instead of giving a cut text.
        EXPECT_FALSE(a->GetTextoInfo(corto.data(), int32_t(corto.size())));
        EXPECT_EQ(corto[0], 0);
    }
}

TEST_F(ArmasObjeto, UnirseYSalirPorClase) {
    struct Caso {
        const char* clase;
        uint32_t tipo, bits;
        bool conDatos;
        // After leaving.
        uint32_t tipoTras, bitsTras;
    };
    // While owned, a weapon gives the entity its type and its bits in flagsC. On leaving, the
    // pistol, sniper rifle, harpoon and slingshot drop their bits but leave the type. The bazooka
    // clears the type and its 0x2000 but leaves 0x10, so 0x2010 becomes 0x10.
    const Caso casos[] = {
        {"ComporPistola", TPB_PISTOLA, 0x10, true, TPB_PISTOLA, 0},
        {"ComporRifleFranco", TPB_RIFLE_FRANCO, 0x10, true, TPB_RIFLE_FRANCO, 0},
        {"ComporArpon", TPB_ARPON, 0x10, true, TPB_ARPON, 0},
        // The bazooka and the flame-thrower take their type and own bit with them.
        {"ComporBazooka", TPB_BAZOOKA, 0x2010, true, 0, 0x10},
        {"ComporLanzallamas", TPB_LANZALLAMAS, 0x800, true, 0, 0},
        {"ComporTirachinas", TPB_TIRACHINAS, 0x40000, false, TPB_TIRACHINAS, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        // Held through the base type, since the test needs nothing beyond the operations that
        // Compor offers.
        std::unique_ptr<Compor, DestruyeArma> a(RegistroCompor::Create(c.clase));
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->Init(nullptr), 0);
        // A bit that none of these weapons uses. It must survive both joining and leaving, which
        // shows that the weapon changes its own bits and does not overwrite the whole word.
        dueno.flagsC = 0x40000000;
        dueno.datosTipo = nullptr;
        ASSERT_EQ(a->SetBicho(&dueno), 0);
        EXPECT_EQ(dueno.tipo, c.tipo);
        EXPECT_EQ(dueno.datosTipo != nullptr, c.conDatos);
        EXPECT_EQ(dueno.flagsC, 0x40000000u | c.bits);
        // A second owner is refused, the entity untouched.
        otro.tipo = 77;
        otro.flagsC = 0;
        // The values set just before, type 77 and no flags, must come through unchanged: the
        // refusal has to happen before anything is written to the second entity.
        EXPECT_EQ(a->SetBicho(&otro), 1);
        EXPECT_EQ(otro.tipo, 77u);
        EXPECT_EQ(otro.datosTipo, nullptr);
        EXPECT_EQ(otro.flagsC, 0u);
        a->QuitaBicho();
        EXPECT_EQ(a->GetBicho(), nullptr);
        EXPECT_EQ(dueno.tipo, c.tipoTras);
        EXPECT_EQ(dueno.datosTipo, nullptr);
        EXPECT_EQ(dueno.flagsC, 0x40000000u | c.bitsTras);
    }
}

TEST_F(ArmasObjeto, LanzallamasCombustibleYLlama) {
    struct Caso {
        const char* texto;
        int32_t capacidad;
        float ancho, largo, alto;
    };
    // Fuel that is missing, zero or negative gives a capacity of 100, and missing flame sizes give
    // 60, 150 and 60. The last row shows that given values are taken as they are.
    const Caso casos[] = {
        {"[ ]", 100, 60.0f, 150.0f, 60.0f},
        {"[ .CANT_DE_COMBUSTIBLE -5 ]", 100, 60.0f, 150.0f, 60.0f},
        {"[ .CANT_DE_COMBUSTIBLE 0 ]", 100, 60.0f, 150.0f, 60.0f},
        {"[ .CANT_DE_COMBUSTIBLE 40 .ANCHO_LLAMA 20.5 .LARGO_LLAMA 90 .ALTO_LLAMA 30 ]", 40, 20.5f, 90.0f, 30.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ComporLanzallamas a;
        // A leftover amount that Init must replace: the tank starts full, with the fuel equal to
        // the capacity.
        a.datos.palabras[0] = 3;
        ASSERT_EQ(a.Init(Nodo(c.texto)), 0);
        EXPECT_TRUE(a.IsActivo());
        EXPECT_EQ(a.GetCapacidad(), c.capacidad);
        EXPECT_EQ(a.GetCombustible(), c.capacidad);
        EXPECT_EQ(a.GetAnchoLlama(), c.ancho);
        EXPECT_EQ(a.GetLargoLlama(), c.largo);
        EXPECT_EQ(a.GetAltoLlama(), c.alto);
        // No stack rule.
        a.SetCombustible(5000);
        a.PostInit();
        // PostInit keeps 5000 even though the capacity is at most 100 in these rows, unlike the
        // firearms, which are cut at this step.
        EXPECT_EQ(a.GetCombustible(), 5000);
        char texto[16];
        ASSERT_TRUE(a.GetTextoInfo(texto, sizeof texto));
        EXPECT_STREQ(texto, "\t9995000");
        // The text is a tab, the code 999 and 5000, eight characters, so it needs nine bytes with
        // the final zero and a buffer of 8 is refused.
        EXPECT_FALSE(a.GetTextoInfo(texto, 8));
    }
}

TEST_F(ArmasObjeto, BloquesGuardados) {
    // A firearm: the frame's block, units, bullets and the model byte.
    PtrArma a = CreaArma("ComporRifle");
    ASSERT_EQ(a->Init(Nodo("[ .ALEMANA 1 .NUMBALAS 17 .NUMUNIDADES 2 .ARMAJAPO 1 ]")), 0);
    ASSERT_EQ(a->SetBicho(&dueno), 0);
    auto bytes = GrabaArma(*a);
    // Units 2 and bullets 17 as 32-bit values with the low byte first, then 1 for the Japanese
    // model. Only these last nine bytes are compared, because the part before them depends on the
    // owner's token.
    const std::vector<uint8_t> cola = {2, 0, 0, 0, 17, 0, 0, 0, 1};
    ASSERT_GE(bytes.size(), cola.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 9, bytes.end()), cola);
    a->QuitaBicho();
    // Leaving keeps the rifle's type on the entity, so type and flags are cleared by hand. What is
    // found there after the load can then come only from the load.
    dueno.tipo = 0;
    dueno.flagsC = 0;

    PtrArma b = CreaArma("ComporRifle");
    auto r = Lector(bytes);
    ASSERT_EQ(b->Serializa(0, r.get()), 0);
    EXPECT_EQ(b->GetBicho(), &dueno);
    EXPECT_EQ(dueno.tipo, uint32_t(TPB_RIFLE));
    EXPECT_EQ(dueno.datosTipo, &b->datos);
    EXPECT_EQ(dueno.flagsC, 0x10u);
    EXPECT_EQ(b->GetUnidades(), 2);
    EXPECT_EQ(b->GetBalas(), 17);
    EXPECT_TRUE(b->IsJapo());
    EXPECT_EQ(GrabaArma(*b), bytes);
    b->QuitaBicho();

    // A cut block fails and leaves it inactive.
    bytes.pop_back();
    PtrArma c = CreaArma("ComporRifle");
    auto r2 = Lector(bytes);
    // The byte removed above was the model, the last value of the block. Even when everything
    // before it can be read, the weapon must not stay active.
    EXPECT_EQ(c->Serializa(0, r2.get()), 1);
    EXPECT_FALSE(c->IsActivo());

    // The flame-thrower: five 32-bit values after the frame's block.
    ComporLanzallamas l;
    ASSERT_EQ(l.Init(Nodo("[ .CANT_DE_COMBUSTIBLE 40 .LARGO_LLAMA 90 ]")), 0);
    // The fuel is made different from the capacity of 40, so that swapping the two in the block
    // would be noticed.
    l.SetCombustible(12);
    ASSERT_EQ(l.SetBicho(&otro), 0);
    auto bl = GrabaArma(l);
    ASSERT_GE(bl.size(), 20u);
    // In order: fuel 12, capacity 40, and the flame's sizes as floats, 60, 90 and 60. The 90 is
    // the length given above, and the other two are defaults.
    const std::vector<uint8_t> valores = {12,   0,    0, 0, 40,   0,    0, 0, 0,    0,
                                          0x70, 0x42, 0, 0, 0xb4, 0x42, 0, 0, 0x70, 0x42};
    EXPECT_EQ(std::vector<uint8_t>(bl.end() - 20, bl.end()), valores);
    l.QuitaBicho();
    ComporLanzallamas m;
    auto r3 = Lector(bl);
    ASSERT_EQ(m.Serializa(0, r3.get()), 0);
    EXPECT_EQ(otro.tipo, uint32_t(TPB_LANZALLAMAS));
    // The entity must point to the data of the loaded object, not to that of l, which gave it up
    // before the load.
    EXPECT_EQ(otro.datosTipo, &m.datos);
    EXPECT_EQ(m.GetCombustible(), 12);
    EXPECT_EQ(m.GetLargoLlama(), 90.0f);
    EXPECT_EQ(GrabaArma(m), bl);
    m.QuitaBicho();

    // The slingshot saves the frame's block alone, and a load types its owner again.
    ComporTirachinas t;
    ASSERT_EQ(t.Init(nullptr), 0);
    ASSERT_EQ(t.SetBicho(&dueno), 0);
    auto bt = GrabaArma(t);
    t.QuitaBicho();
    // The slingshot also leaves its type behind, so it is cleared to show that the load sets it
    // again.
    dueno.tipo = 0;
    dueno.flagsC = 0;
    ComporTirachinas u;
    auto r4 = Lector(bt);
    ASSERT_EQ(u.Serializa(0, r4.get()), 0);
    EXPECT_EQ(u.GetBicho(), &dueno);
    EXPECT_EQ(dueno.tipo, uint32_t(TPB_TIRACHINAS));
    EXPECT_EQ(dueno.flagsC, 0x40000u);
    EXPECT_EQ(GrabaArma(u), bt);
    u.QuitaBicho();
}
