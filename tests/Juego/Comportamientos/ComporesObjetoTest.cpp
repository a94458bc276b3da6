// The item frame: type codes and category bits given on joining, the stack rule once active, a
// refused attach, and the saved block of an item on the bare frame.
#include "comun/ComporRegistrado.h"
#include "comun/MundoPrueba.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporesRegistrados.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using DestruyeObjeto = DestruyeComporRegistrado;
using PtrCompor = std::unique_ptr<Compor, DestruyeObjeto>;

// An item on the bare frame: its 48 data words are its block.
class ObjetoLlano : public ComporObjeto {
public:
    ObjetoLlano() : ComporObjeto(FichaObjeto{TPB_JERINGUILLA, CATEG_USABLE}) {}
};

std::vector<uint8_t> GrabaObjeto(Compor& c) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// The world with the owner registered and the limits the stack cases use.
class FrameObjetos : public ::testing::Test {
protected:
    void SetUp() override {
        RegistraBichos(mundo, {&dueno, &otro});
        anteriorMundo = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_TRUE(parametros.Escribe("( MAXPISTOLASFUSIONABLES INT 5 ) ( MAXMUNICIONPISTOLA INT 25 )"
                                       " ( MAXGRANADASFUSIONABLES INT 4 ) ( MAXTABACOSFUSIONABLES INT 3 )"
                                       " ( MAXMINASFUSIONABLES INT 2 ) ( MAXMOLOTOVSFUSIONABLES INT 0 )"));
    }
    void TearDown() override {
        dueno.datosTipo = otro.datosTipo = nullptr;
        g_Mundo = anteriorMundo;
    }

    Mundo mundo;
    Mundo* anteriorMundo = nullptr;
    Bicho dueno{"OBJETO_1"}, otro{"OBJETO_2"};
    ParametrosPrueba parametros;
};

} // namespace

TEST_F(FrameObjetos, TipoYBitsDeCategoriaAlUnirseYSalir) {
    struct Caso {
        const char* clase;
        uint32_t tipo;
        uint32_t bits;
        uint32_t bitsTrasSalir;
    };
    const Caso casos[] = {
        {"ComporPistola", TPB_PISTOLA, 0x10, 0},
        {"ComporMetralleta", TPB_METRALLETA, 0x10, 0},
        {"ComporCargador", TPB_CARGADOR, 0x20, 0},
        {"ComporTabaco", TPB_TABACO, 0x80, 0},
        {"ComporGranada", TPB_GRANADA, 0x10, 0},
        {"ComporJeringuilla", TPB_JERINGUILLA, 0x40000, 0},
        // A mine leaves disarmed, which makes it pickable.
        {"ComporMina", TPB_MINA, 0, 0x1000},
        {"ComporBotiquin", 29, 0x100, 0},
        // Leaving, the bazooka clears only its own bit.
        {"ComporBazooka", 36, 0x2010, 0x10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        dueno.flagsC = 0x40000000; // a compartment offer bit stays
        PtrCompor a(RegistroCompor::Create(c.clase));
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->Init(nullptr), 0);
        ASSERT_EQ(a->SetBicho(&dueno), 0);
        EXPECT_EQ(dueno.tipo, c.tipo);
        EXPECT_NE(dueno.datosTipo, nullptr);
        EXPECT_EQ(dueno.flagsC, 0x40000000u | c.bits);
        a->QuitaBicho();
        EXPECT_EQ(dueno.datosTipo, nullptr);
        EXPECT_EQ(dueno.flagsC, 0x40000000u | c.bitsTrasSalir);
    }
}

TEST_F(FrameObjetos, UnaUnionRechazadaDejaElBichoIntacto) {
    const char* const clases[] = {"ComporPistola", "ComporCargador",    "ComporTabaco",    "ComporAmpolla",
                                  "ComporTraje",   "ComporBotiquin",    "ComporBazooka",   "ComporValla",
                                  "ComporPuerta",  "ComporVentana",     "ComporEscondite", "ComporPuertaSector",
                                  "ComporEscala",  "ComporAccesoEscala"};
    for (const char* clase : clases) {
        SCOPED_TRACE(clase);
        PtrCompor a(RegistroCompor::Create(clase));
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->SetBicho(&dueno), 0);
        otro.tipo = 77;
        otro.datosTipo = nullptr;
        otro.flagsA = otro.flagsB = otro.flagsC = otro.flagsControl = otro.flagsControl2 = 0;
        EXPECT_EQ(a->SetBicho(&otro), 1);
        EXPECT_EQ(a->GetBicho(), &dueno);
        EXPECT_EQ(otro.tipo, 77u);
        EXPECT_EQ(otro.datosTipo, nullptr);
        EXPECT_EQ(otro.flagsA | otro.flagsB | otro.flagsC | otro.flagsControl | otro.flagsControl2, 0u);
        a->QuitaBicho();
        dueno.datosTipo = nullptr;
        dueno.flagsA = dueno.flagsB = dueno.flagsC = dueno.flagsControl = dueno.flagsControl2 = 0;
    }
}

TEST_F(FrameObjetos, ReglaDePilaAlActivarse) {
    struct Caso {
        const char* clase;
        std::vector<int32_t> antes, despues;
    };
    const Caso casos[] = {
        // Units 0 become 1; bullets above the limit are cut.
        {"ComporPistola", {0, 30}, {1, 25}},
        {"ComporPistola", {9, 3}, {5, 3}},
        // Unlimited bullets stay.
        {"ComporPistola", {2, 32000}, {2, 32000}},
        {"ComporGranada", {7}, {4}},
        {"ComporGranada", {0}, {1}},
        {"ComporGranada", {-3}, {1}},
        // Tobacco counts its packets, not its cigarettes.
        {"ComporTabaco", {20, 0}, {20, 1}},
        {"ComporTabaco", {20, 8}, {20, 3}},
        {"ComporMina", {0, 0, 6}, {0, 0, 2}},
        // A type without a limit in the parameters keeps its count.
        {"ComporMolotov", {9}, {9}},
        // A magazine may hold more than its kind's limit.
        {"ComporCargador", {99, 0, 1}, {99, 0, 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        PtrCompor a(RegistroCompor::Create(c.clase));
        auto* o = dynamic_cast<ComporObjeto*>(a.get());
        ASSERT_NE(o, nullptr);
        ASSERT_EQ(o->Init(nullptr), 0);
        for (size_t i = 0; i < c.antes.size(); i++) o->datos.palabras[i] = c.antes[i];
        o->PostInit();
        for (size_t i = 0; i < c.despues.size(); i++) EXPECT_EQ(o->datos.palabras[i], c.despues[i]) << "word " << i;
    }
}

TEST_F(FrameObjetos, BloqueGuardadoDelObjeto) {
    ObjetoLlano a;
    a.Init(nullptr);
    a.datos.palabras[0] = 3;
    a.datos.palabras[47] = -8;
    ASSERT_EQ(a.SetBicho(&dueno), 0);
    auto bytes = GrabaObjeto(a);
    // The active byte, the owner reference, the 48 words.
    ObjetoLlano sinUnir;
    const auto inactivo = GrabaObjeto(sinUnir);
    EXPECT_EQ(inactivo, std::vector<uint8_t>{0});

    // A load types its owner again.
    a.QuitaBicho();
    dueno.tipo = 0;
    dueno.flagsC = 0;
    ObjetoLlano b;
    auto r = Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(b.GetBicho(), &dueno);
    EXPECT_EQ(dueno.tipo, uint32_t(TPB_JERINGUILLA));
    EXPECT_EQ(dueno.datosTipo, &b.datos);
    EXPECT_EQ(dueno.flagsC, 0x40000u);
    EXPECT_EQ(b.datos.palabras[0], 3);
    EXPECT_EQ(b.datos.palabras[47], -8);
    EXPECT_EQ(GrabaObjeto(b), bytes);
    b.QuitaBicho();

    // An owner reference that cannot be read: inactive, the words skipped.
    const std::vector<uint8_t> sinDueno(bytes.begin(), bytes.begin() + 3);
    ObjetoLlano c;
    c.datos.palabras[0] = 55;
    auto r2 = Lector(sinDueno);
    EXPECT_EQ(c.Serializa(0, r2.get()), 1);
    EXPECT_FALSE(c.IsActivo());
    EXPECT_EQ(c.GetBicho(), nullptr);
    EXPECT_EQ(c.datos.palabras[0], 0);

    // A cut block fails and leaves it inactive.
    bytes.pop_back();
    ObjetoLlano d;
    auto r3 = Lector(bytes);
    EXPECT_EQ(d.Serializa(0, r3.get()), 1);
    EXPECT_FALSE(d.IsActivo());
}

TEST_F(FrameObjetos, TextoDeLaPila) {
    struct Caso {
        const char* clase;
        std::vector<int32_t> palabras;
        const char* texto; // null: none
    };
    const Caso casos[] = {
        {"ComporGranada", {3}, "\t9993/4"},
        {"ComporTabaco", {20, 2}, "\t9992/3"},
        {"ComporMina", {0, 0, 1}, "\t9991/2"},
        // Firearms write bullets before units; a magazine without an owner knows no limit.
        {"ComporPistola", {1, 8}, "\t9998\t999/25 \t9991/5"},
        {"ComporCargador", {8, 1, 1}, "\t9998/0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        PtrCompor a(RegistroCompor::Create(c.clase));
        auto* o = dynamic_cast<ComporObjeto*>(a.get());
        ASSERT_NE(o, nullptr);
        for (size_t i = 0; i < c.palabras.size(); i++) o->datos.palabras[i] = c.palabras[i];
        char texto[32] = "x";
        EXPECT_EQ(o->GetTextoInfo(texto, sizeof texto), c.texto != nullptr);
        if (c.texto) {
            EXPECT_STREQ(texto, c.texto);
            // A buffer too small gives no text.
            char corto[4];
            EXPECT_FALSE(o->GetTextoInfo(corto, sizeof corto));
        }
    }
}
