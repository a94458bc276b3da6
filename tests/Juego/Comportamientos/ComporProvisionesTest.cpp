// The food, drug and medicine stacks: their counts from the description and the stack limits,
// their texts, drugging a crate of bottles, spending a first-aid dose, and their saved blocks.
#include "comun/ComporRegistrado.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporProvisiones.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ProvisionesDestruye = DestruyeComporRegistrado;
using ProvisionesPtr = std::unique_ptr<Compor, ProvisionesDestruye>;

// A mission event receiver that keeps what it is told.
class ProvisionesOyente : public Bicho {
public:
    explicit ProvisionesOyente(const char* n) : Bicho(n) {}
    void NotifyEvento(int32_t evento, intptr_t) override { recibidos.push_back(evento); }
    std::vector<int32_t> recibidos;
};

class ComporProvisionesPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&dueno, &oyente});
        ASSERT_TRUE(parametros.Escribe("( MAXLATASCOMIDAFUSIONABLES INT 6 ) ( MAXAMPOLLAS INT 4 )"
                                       " ( MAXBOTIQUINESFUSIONABLES INT 10 )"));
        // Has to come after the write, so that the stacks are measured against 6 cans, 4 vials and
        // 10 doses rather than limits read earlier.
        OlvidaLimitesInventario();
    }
    // The components are locals of the tests and are gone by now, so the owner's pointers to them
    // are cut before the world's entities are released. The mission is such a local as well.
    void TearDown() override {
        dueno.datosTipo = nullptr;
        dueno.compor = nullptr;
        VaciaBichos(mundo);
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Made by the registry, read, joined and activated.
    ProvisionesPtr Crea(const char* clase, const char* texto) {
        // EXPECT is used because ASSERT needs a function that returns nothing, so the null case
        // returns by hand. A null text stands for an entity without a description, and the
        // component takes its defaults.
        ProvisionesPtr c(RegistroCompor::Create(clase));
        EXPECT_NE(c, nullptr);
        if (!c) return c;
        EXPECT_EQ(c->Init(texto ? Nodo(texto) : nullptr), 0);
        EXPECT_EQ(c->SetBicho(&dueno), 0);
        c->PostInit();
        return c;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho dueno{"PROVISION"};
    ProvisionesOyente oyente{"OYENTE"};
    ParametrosPrueba parametros;
};

} // namespace

// Cans, vials and kits are brought into the range from 1 to their limit: 9 cans become 6, 50 doses
// become 10 and 0 becomes 1. Pills are not cut, so 7 stays 7. Vials have a second word with three
// doses for each: 7 vials are cut to 4, which gives 4 x 3 = 12. The crate starts at 0, not
// drugged.
TEST_F(ComporProvisionesPrueba, CuentasTrasActivarseYTipoDelDueno) {
    struct Caso {
        const char* clase;
        const char* texto;
        uint32_t tipo, bits;
        std::vector<int32_t> palabras;
    } casos[] = {
        {"ComporLataComida", nullptr, 94, 0x40000, {1}},
        {"ComporLataComida", "[ .NUMUNIDADES 9 ]", 94, 0x40000, {6}},
        {"ComporLataComida", "[ .NUMUNIDADES 0 ]", 94, 0x40000, {1}},
        {"ComporNarcoticos", nullptr, 98, 0x40000, {3, 0}},
        {"ComporNarcoticos", "[ .NUM_PASTILLAS 7 ]", 98, 0x40000, {7, 0}},
        // Three doses a vial; a cut or empty stack gets them again.
        {"ComporAmpolla", "[ .NUMUNIDADES 2 ]", 82, 0x40000, {2, 6}},
        {"ComporAmpolla", "[ .NUMUNIDADES 7 ]", 82, 0x40000, {4, 12}},
        {"ComporAmpolla", "[ .NUMUNIDADES 0 ]", 82, 0x40000, {1, 3}},
        {"ComporBotiquin", nullptr, 29, 0x100, {1}},
        {"ComporBotiquin", "[ .CANT_DE_DOSIS 0 ]", 29, 0x100, {1}},
        {"ComporBotiquin", "[ .CANT_DE_DOSIS 50 ]", 29, 0x100, {10}},
        {"ComporBotiquin", "[ .CANT_DE_DOSIS 4 ]", 29, 0x100, {4}},
        {"ComporCajaDeBotellas", "[ .EVENTO_AL_ENVENENARSE VENE ]", 99, 0, {0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.clase) + " " + (c.texto ? c.texto : "-"));
        // The flags are compared as a whole word below, so each case starts from none.
        dueno.flagsC = 0;
        ProvisionesPtr p = Crea(c.clase, c.texto);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(dueno.tipo, c.tipo);
        EXPECT_EQ(dueno.flagsC, c.bits);
        ASSERT_NE(dueno.datosTipo, nullptr);
        for (size_t i = 0; i < c.palabras.size(); i++) EXPECT_EQ(dueno.datosTipo->palabras[i], c.palabras[i]) << i;
        p->QuitaBicho();
        EXPECT_EQ(dueno.datosTipo, nullptr);
        EXPECT_EQ(dueno.flagsC, 0u);
        // The kit leaves its entity untyped.
        if (c.tipo == 29) {
            EXPECT_EQ(dueno.tipo, 0u);
        }
    }
}

// The text is a tab, three digits and the count: 2 cans of 6 give 999 followed by 2/6. Stacks with
// a limit show it after a slash and pills show the bare count. With one pill left the digits turn
// from 999 to 900.
TEST_F(ComporProvisionesPrueba, TextosDeInformacion) {
    struct Caso {
        const char* clase;
        const char* texto;
        const char* info;
    } casos[] = {
        {"ComporLataComida", "[ .NUMUNIDADES 2 ]", "\t9992/6"},
        {"ComporAmpolla", "[ .NUMUNIDADES 3 ]", "\t9993/4"},
        {"ComporBotiquin", "[ .CANT_DE_DOSIS 5 ]", "\t9995/10"},
        {"ComporNarcoticos", "[ .NUM_PASTILLAS 2 ]", "\t9992"},
        // The last pill shows in red.
        {"ComporNarcoticos", "[ .NUM_PASTILLAS 1 ]", "\t9001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.info);
        ProvisionesPtr p = Crea(c.clase, c.texto);
        char texto[32] = {};
        ASSERT_TRUE(p->GetTextoInfo(texto, sizeof texto));
        EXPECT_STREQ(texto, c.info);
        // A buffer too small writes no cut text.
        char corto[4] = {};
        // The shortest text has 5 characters and its end mark, 6 bytes in all, so 4 are too few
        // for each case.
        EXPECT_FALSE(p->GetTextoInfo(corto, sizeof corto));
        p->QuitaBicho();
    }
}

TEST_F(ComporProvisionesPrueba, ElBotiquinGastaDosisHastaCero) {
    ProvisionesPtr p = Crea("ComporBotiquin", "[ .CANT_DE_DOSIS 2 ]");
    // The doses are spent through the owner's NotifyEvento, which reaches the kit by this pointer.
    dueno.compor = p.get();
    // Two doses and three uses: 2 goes to 1, then to 0, and the third use leaves it at 0 instead
    // of below.
    for (int32_t esperado : {1, 0, 0}) {
        dueno.NotifyEvento(ComporBotiquin::kDosisUsada, 0);
        EXPECT_EQ(dueno.datosTipo->palabras[0], esperado);
    }
    p->QuitaBicho();
}

TEST_F(ComporProvisionesPrueba, LaCajaNarcotizadaLanzaSuEventoYCambiaDeIcono) {
    Mision mision;
    ASSERT_EQ(mision.Load(nullptr), 0);
    mundo.mision = &mision;
    const int32_t evento = IdCuatroLetras("VENE");
    ASSERT_EQ(mision.AddReceptorEvento(evento, &oyente), 0);
    ProvisionesPtr p = Crea("ComporCajaDeBotellas", "[ .EVENTO_AL_ENVENENARSE VENE ]");
    auto* caja = dynamic_cast<ComporCajaDeBotellas*>(p.get());
    ASSERT_NE(caja, nullptr);
    char icono[64] = {};
    EXPECT_STREQ(caja->GetNombreIcono(icono), "CCajaDeBotellas");
    EXPECT_TRUE(oyente.recibidos.empty());
    caja->Mensaje(ComporCajaDeBotellas::kNarcotizada, 0);
    EXPECT_TRUE(caja->IsNarcotizada());
    // What the drugging action reads: the first byte of the item data.
    EXPECT_EQ(dueno.datosTipo->palabras[0] & 0xff, 1);
    EXPECT_STREQ(caja->GetNombreIcono(icono), "CCajaDeBotellasNarcotizada");
    EXPECT_FALSE(oyente.recibidos.empty());
    // Without an event nothing is fired.
    oyente.recibidos.clear();
    p->QuitaBicho();
    // Mission and listener are still in place, so the silence comes from the crate having no
    // event.
    ProvisionesPtr q = Crea("ComporCajaDeBotellas", nullptr);
    q->Mensaje(ComporCajaDeBotellas::kNarcotizada, 0);
    EXPECT_TRUE(oyente.recibidos.empty());
    q->QuitaBicho();
}

TEST_F(ComporProvisionesPrueba, BloquesGuardadosYCuentasNegativasRechazadas) {
    struct Caso {
        const char* clase;
        const char* texto;
        // The item's own bytes after the frame (active byte and owner token).
        size_t propios;
    } casos[] = {
        {"ComporLataComida", "[ .NUMUNIDADES 3 ]", 4},
        {"ComporNarcoticos", "[ .NUM_PASTILLAS 2 ]", 5},
        {"ComporCajaDeBotellas", "[ .EVENTO_AL_ENVENENARSE VENE ]", 5},
        {"ComporAmpolla", "[ .NUMUNIDADES 2 ]", 8},
        {"ComporBotiquin", "[ .CANT_DE_DOSIS 3 ]", 4},
    };
    ProvisionesPtr vacio(RegistroCompor::Create("ComporLataComida"));
    vacio->Init(nullptr);
    vacio->SetBicho(&dueno);
    // A can's whole block less its own 4-byte count gives the length of the frame. The frame holds
    // the owner's token, so the length fits the other classes because they share this owner.
    const size_t marco = GrabaBloque(*vacio).size() - 4;
    vacio->QuitaBicho();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        ProvisionesPtr p = Crea(c.clase, c.texto);
        p->Mensaje(ComporCajaDeBotellas::kNarcotizada, 0);
        std::vector<uint8_t> bytes = GrabaBloque(*p);
        ASSERT_EQ(bytes.size(), marco + c.propios);
        // Copied because the data belongs to the component, which is about to let go of the owner.
        const std::vector<int32_t> antes(dueno.datosTipo->palabras, dueno.datosTipo->palabras + 2);
        p->QuitaBicho();
        // Type and data are wiped by hand, so that what is found after the load was put there by
        // the load.
        dueno.tipo = 0;
        dueno.datosTipo = nullptr;
        ProvisionesPtr q(RegistroCompor::Create(c.clase));
        auto r = Lector(bytes);
        ASSERT_EQ(q->Serializa(0, r.get()), 0);
        ASSERT_NE(dueno.datosTipo, nullptr);
        EXPECT_NE(dueno.tipo, 0u);
        EXPECT_EQ(std::vector<int32_t>(dueno.datosTipo->palabras, dueno.datosTipo->palabras + 2), antes);
        EXPECT_EQ(GrabaBloque(*q), bytes);
        q->QuitaBicho();
        dueno.datosTipo = nullptr;
        // A negative first count does not load (the crate's first item is its drugged byte).
        std::vector<uint8_t> malos = bytes;
        // Numbers are stored little-endian, so byte 3 of the first count is its top byte: 0x80
        // there turns 3 into 0x80000003, below zero. The crate begins with a single byte that
        // holds 0 or 1, so it is given 2. Its size of 5 is shared with the pills, hence the test
        // of the name.
        if (c.propios == 5 && std::string(c.clase) == "ComporCajaDeBotellas")
            malos[marco] = 2;
        else
            malos[marco + 3] = 0x80;
        ProvisionesPtr m(RegistroCompor::Create(c.clase));
        auto rm = Lector(malos);
        EXPECT_EQ(m->Serializa(0, rm.get()), 1);
        EXPECT_FALSE(m->IsActivo());
        dueno.datosTipo = nullptr;
    }
}
