// Tools and gear: what each gives its entity, the spade's text, the backpack's owner, the leg-hold
// trap's catch, and their saved blocks.
#include "comun/ComporRegistrado.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporUtensilios.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using HerramientasDestruye = DestruyeComporRegistrado;
using HerramientasPtr = std::unique_ptr<Compor, HerramientasDestruye>;

// A character that keeps the impacts it receives.
class HerramientasVictima : public Bicho {
public:
    explicit HerramientasVictima(const char* n) : Bicho(n) {}
    // Records the shooter of each impact, so the length of the list is the number of hits. Other
    // events, and an impact without a message, are ignored; the parameter is read as a
    // MensajeImpacto only after both checks.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        if (evento != MSG_IMPACTO || !parametro) return;
        const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
        tiradores.push_back(m->tirador);
        EXPECT_NE(m->plantilla, nullptr);
    }
    std::vector<Bicho*> tiradores;
};

class ComporUtensiliosPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&dueno, &victima});
    }
    void TearDown() override {
        // The tool that last filled this in was a local of the test body and is already destroyed,
        // so the pointer is dropped before the entity is unregistered.
        dueno.datosTipo = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Makes a tool by its registered class name and runs Init, SetBicho and PostInit on the shared
    // owner. It returns a value, so it cannot use the ASSERT macros; an unknown class gives a null
    // pointer that the caller has to check.
    HerramientasPtr Crea(const char* clase, const char* texto) {
        HerramientasPtr c(RegistroCompor::Create(clase));
        EXPECT_NE(c, nullptr);
        if (!c) return c;
        // The owner is reused by tool after tool, so type and bits start from zero and what is
        // read afterwards comes from this tool alone.
        dueno.tipo = 0;
        dueno.flagsC = 0;
        // A null text means Init gets no node at all, which is how the tests reach the default
        // values.
        EXPECT_EQ(c->Init(texto ? Nodo(texto) : nullptr), 0);
        EXPECT_EQ(c->SetBicho(&dueno), 0);
        c->PostInit();
        return c;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho dueno{"HERRAMIENTA"};
    HerramientasVictima victima{"VICTIMA"};
};

} // namespace

TEST_F(ComporUtensiliosPrueba, LoQueCadaUnaDaASuBicho) {
    struct Caso {
        const char* clase;
        const char* texto;
        // The bits are compared with the whole of flagsC, so a tool that sets one bit too many
        // fails its row too.
        uint32_t tipo, bits;
        // The first item data words; none when the tool has no item data.
        std::vector<int32_t> palabras;
    } casos[] = {
        {"ComporTenazas", nullptr, 32, 0x200, {}},
        {"ComporPala", nullptr, 72, 0x40000, {3}},
        {"ComporPala", "[ .NUMDEUSOS 1 ]", 72, 0x40000, {1}},
        {"ComporTrapo", nullptr, 107, 0, {1000, 0}},
        {"ComporTrapo", "[ .NUMRETALES 40 .TIPO_TRAPOS RANGO_CABO ]", 107, 0, {40, 2}},
        {"ComporTrapo", "[ .TIPO_TRAPOS RANGO_SOLDADO ]", 107, 0, {1000, 1}},
        // Without an owner, or with a name no squad member has, the backpack is nobody's.
        {"ComporMochila", nullptr, 81, 0x100000, {0}},
        {"ComporMochila", "[ .PROPIETARIO ESPIA ]", 81, 0x100000, {5}},
        {"ComporMochila", "[ .PROPIETARIO RATERO ]", 81, 0x100000, {8}},
        {"ComporMochila", "[ .PROPIETARIO sin_propietario ]", 81, 0x100000, {0}},
        {"ComporMochila", "[ .PROPIETARIO NADIE ]", 81, 0x100000, {0}},
        {"ComporGenerico", nullptr, 0, 0x40000, {}},
        {"ComporCepo", nullptr, 71, 0x40000, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.clase) + " " + (c.texto ? c.texto : "-"));
        HerramientasPtr h = Crea(c.clase, c.texto);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(dueno.tipo, c.tipo);
        EXPECT_EQ(dueno.flagsC, c.bits);
        // The item record must be there exactly when the row lists words: tongs, generic tool and
        // trap leave it null.
        EXPECT_EQ(dueno.datosTipo != nullptr, !c.palabras.empty());
        // A missing record has already failed the check above; the second condition keeps the loop
        // from reading through null.
        for (size_t i = 0; i < c.palabras.size() && dueno.datosTipo; i++)
            EXPECT_EQ(dueno.datosTipo->palabras[i], c.palabras[i]) << i;
        // Taking the tool off must undo its record and its bits before h is destroyed at the end
        // of the pass.
        h->QuitaBicho();
        EXPECT_EQ(dueno.datosTipo, nullptr);
        EXPECT_EQ(dueno.flagsC, 0u);
    }
}

TEST_F(ComporUtensiliosPrueba, LaPalaMuestraSusUsos) {
    // Two uses differ from the default of three, so the text cannot come from the default.
    HerramientasPtr h = Crea("ComporPala", "[ .NUMDEUSOS 2 ]");
    char texto[16] = {};
    ASSERT_TRUE(h->GetTextoInfo(texto, sizeof texto));
    EXPECT_STREQ(texto, "\t9992");
    h->QuitaBicho();
}

TEST_F(ComporUtensiliosPrueba, ElCepoAtrapaAlPrimerSoldadoUnaVezArmado) {
    HerramientasPtr h = Crea("ComporCepo", nullptr);
    auto* cepo = dynamic_cast<ComporCepo*>(h.get());
    ASSERT_NE(cepo, nullptr);
    struct Paso {
        const char* nombre;
        int32_t evento;
        uint32_t tipoVictima;
        bool abierto;
        // Impacts counted since the start of the test, not per step: the second catch brings it to
        // 2.
        size_t impactos;
    } pasos[] = {
        {"a soldier passes an unset trap", ComporCepo::kTocado, 30, false, 0},
        {"set", ComporCepo::kArmar, 30, true, 0},
        {"a civilian does not shut it", ComporCepo::kTocado, 55, true, 0},
        {"an animal does not shut it", ComporCepo::kTocado, 59, true, 0},
        {"a soldier is caught", ComporCepo::kTocado, 30, false, 1},
        {"the next one passes", ComporCepo::kTocado, 30, false, 1},
        {"set again", ComporCepo::kArmar, 8, true, 1},
        {"a patrol leader is caught", ComporCepo::kTocado, 8, false, 2},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        victima.tipo = p.tipoVictima;
        // Touching passes the toucher as the parameter. An open trap shuts on types 30 and 8 and
        // sends one impact, stays open for 55 and 59, and does nothing more until it is set again.
        cepo->Mensaje(p.evento, reinterpret_cast<intptr_t>(&victima));
        EXPECT_EQ(cepo->IsAbierto(), p.abierto);
        EXPECT_EQ(victima.tiradores.size(), p.impactos);
    }
    // The impact names the trap's own entity as the shooter.
    for (Bicho* t : victima.tiradores) EXPECT_EQ(t, &dueno);
    // Touched without a toucher, nothing happens.
    cepo->Mensaje(ComporCepo::kArmar, 0);
    cepo->Mensaje(ComporCepo::kTocado, 0);
    EXPECT_TRUE(cepo->IsAbierto());
    h->QuitaBicho();
}

TEST_F(ComporUtensiliosPrueba, BloquesGuardadosYValoresFueraDeRango) {
    struct Caso {
        const char* clase;
        const char* texto;
        // Bytes the class adds after the part common to all tools.
        size_t propios;
        // A byte of the class's own part (counted from its start) and a value that must not load;
        // none when the part has none to check.
        int32_t malo;
        uint8_t valor;
    } casos[] = {
        {"ComporTenazas", nullptr, 0, -1, 0},
        {"ComporGenerico", nullptr, 0, -1, 0},
        {"ComporPala", "[ .NUMDEUSOS 2 ]", 4, 3, 0x80},
        {"ComporTrapo", "[ .TIPO_TRAPOS RANGO_CABO ]", 8, 7, 0x80},
        {"ComporMochila", "[ .PROPIETARIO ESPIA ]", 104, 0, 12},
        {"ComporCepo", nullptr, 1, 0, 2},
    };
    // The tongs save nothing of their own, so the size of their block is the size of the common
    // part, and a class's own bytes start at that offset.
    HerramientasPtr vacio = Crea("ComporTenazas", nullptr);
    const size_t marco = GrabaBloque(*vacio).size();
    vacio->QuitaBicho();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        HerramientasPtr h = Crea(c.clase, c.texto);
        // Sent to each class in turn, but meant for the trap, whose single byte is then saved in
        // the set state.
        h->Mensaje(ComporCepo::kArmar, 0);
        std::vector<uint8_t> bytes = GrabaBloque(*h);
        ASSERT_EQ(bytes.size(), marco + c.propios);
        const uint32_t tipo = dueno.tipo;
        h->QuitaBicho();
        dueno.tipo = 0;
        // The new tool gets neither Init nor SetBicho: the type must return to the owner from the
        // block alone, and saving again must give the same bytes.
        HerramientasPtr q(RegistroCompor::Create(c.clase));
        auto r = Lector(bytes);
        ASSERT_EQ(q->Serializa(0, r.get()), 0);
        EXPECT_EQ(dueno.tipo, tipo);
        EXPECT_EQ(GrabaBloque(*q), bytes);
        q->QuitaBicho();
        dueno.datosTipo = nullptr;
        if (c.malo < 0) continue;
        std::vector<uint8_t> malos = bytes;
        // For the spade this is byte 3 of a 4-byte count; in little-endian order 0x80 there sets
        // the sign bit and makes the count negative. The rag's byte 7 does the same to its second
        // word. The trap's byte gets 2.
        malos[marco + size_t(c.malo)] = c.valor;
        HerramientasPtr m(RegistroCompor::Create(c.clase));
        auto rm = Lector(malos);
        EXPECT_EQ(m->Serializa(0, rm.get()), 1);
        EXPECT_FALSE(m->IsActivo());
        // The rejected tool is destroyed without QuitaBicho, so any pointer it left on the owner
        // is cleared by hand.
        dueno.datosTipo = nullptr;
    }
}
