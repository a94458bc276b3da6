// Saved blocks of the scenery and item behaviours and the type codes they give their owner.
#include "comun/ComporRegistrado.h"
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporesRegistrados.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Checks that scenery behaviours survive a save and a load, and which type code they leave on
// their owner. A behaviour is joined to an entity, written with Serializa(1) into bytes, and read
// back from a Lector with Serializa(0) into a second instance, whose state or second save is
// compared with the first. Joining must come before saving, because a behaviour without an owner
// writes only an inactive byte. The fixture registers the owner in a world and makes that world
// g_Mundo, so a load can find the same entity again.
std::vector<uint8_t> Graba(Compor& c) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

using Destruye = DestruyeComporRegistrado;

// Registry names walked by the inactive and the round-trip tests; a class added here falls under
// both.
const char* const kClases[] = {"ComporEscala",    "ComporValla",        "ComporSenuelo",     "ComporPisada",
                               "ComporBotiquin",  "ComporLanzallamas",  "ComporLlama",       "ComporBazooka",
                               "ComporPoste",     "ComporAccesoEscala", "ComporBombilla",    "ComporPuertaGaraje",
                               "ComporLuzAlarma", "ComporGancho",       "ComporColumnaHumo", "ComporFogata",
                               "ComporCaja",      "ComporCajaFuerte",   "ComporCache"};

class ComporesEscenario : public ::testing::Test {
protected:
    void SetUp() override {
        RegistraBichos(mundo, {&dueno, &otro});
        // The garage door test takes polygons 0 and 2 of sector 0 and polygon 1 of sector 1, so
        // the table needs both sectors.
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{3, 0, 3}, {2, 0, 3}}), 0);
        mundo.tablaSectores = &sectores;
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    // The fixture's world dies with the test, so the global must not keep pointing at it.
    void TearDown() override { g_Mundo = anterior; }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho dueno{"OBJETO_1"}, otro{"COMANDO"};
    TablaSectores sectores;
};

} // namespace

TEST_F(ComporesEscenario, InactivoUnByteSinTocarAlDueno) {
    for (const char* clase : kClases) {
        SCOPED_TRACE(clase);
        std::unique_ptr<Compor, Destruye> c(RegistroCompor::Create(clase));
        ASSERT_NE(c, nullptr);
        // Never joined, so the whole block is the active byte at 0.
        EXPECT_EQ(Graba(*c), std::vector<uint8_t>{0});
        std::unique_ptr<Compor, Destruye> d(RegistroCompor::Create(clase));
        d->Init(nullptr);
        d->SetBicho(&dueno);
        dueno.tipo = 77; // items type their owner on joining; the load must leave it
        auto r = Lector({0});
        // Loading the inactive byte over a joined behaviour succeeds but drops its owner, without
        // touching the owner's type.
        EXPECT_EQ(d->Serializa(0, r.get()), 0);
        EXPECT_FALSE(d->IsActivo());
        EXPECT_EQ(d->GetBicho(), nullptr);
        EXPECT_EQ(dueno.tipo, 77u);
    }
}

TEST_F(ComporesEscenario, CadaClaseGuardaCargaYGuardaIgual) {
    for (const char* clase : kClases) {
        SCOPED_TRACE(clase);
        // A lamp stays inactive without its target point; its own tests cover its block.
        if (std::strcmp(clase, "ComporBombilla") == 0) continue;
        std::unique_ptr<Compor, Destruye> c(RegistroCompor::Create(clase));
        c->Init(nullptr);
        c->SetBicho(&dueno);
        auto bytes = Graba(*c);
        // No Init here: the load alone has to restore the state.
        std::unique_ptr<Compor, Destruye> d(RegistroCompor::Create(clase));
        auto r = Lector(bytes);
        ASSERT_EQ(d->Serializa(0, r.get()), 0);
        EXPECT_EQ(d->GetBicho(), &dueno);
        // Comparing a second save byte for byte catches a field that is written but not read back.
        EXPECT_EQ(Graba(*d), bytes);
        // A cut block fails and leaves the behaviour inactive.
        bytes.pop_back();
        std::unique_ptr<Compor, Destruye> e(RegistroCompor::Create(clase));
        auto r2 = Lector(bytes);
        EXPECT_EQ(e->Serializa(0, r2.get()), 1);
        EXPECT_FALSE(e->IsActivo());
    }
    // The behaviours are gone by now, while the entity outlives them and may still point at their
    // data.
    dueno.datosTipo = nullptr;
}

TEST_F(ComporesEscenario, TipoDelDueno) {
    struct Caso {
        const char* clase;
        uint32_t tipo;
        // True when saving already puts the type back on the owner; otherwise only the load does.
        bool alGrabar;
    };
    const Caso casos[] = {{"ComporValla", 4, false},         {"ComporSenuelo", 5, false},  {"ComporPisada", 9, false},
                          {"ComporBotiquin", 29, true},      {"ComporBazooka", 36, false}, {"ComporPoste", 53, false},
                          {"ComporAccesoEscala", 54, false}, {"ComporFogata", 77, false},  {"ComporCaja", 43, false},
                          {"ComporCajaFuerte", 20, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        std::unique_ptr<Compor, Destruye> a(RegistroCompor::Create(c.clase));
        a->Init(nullptr);
        a->SetBicho(&dueno);
        // Joining may have set the type, so 77 is written over it as a marker. After saving,
        // ComporValla must still show 77, while ComporBotiquin must show 29.
        dueno.tipo = 77;
        dueno.datosTipo = nullptr;
        auto bytes = Graba(*a);
        EXPECT_EQ(dueno.tipo, c.alGrabar ? c.tipo : 77u);
        dueno.tipo = 77;
        dueno.datosTipo = nullptr;
        std::unique_ptr<Compor, Destruye> b(RegistroCompor::Create(c.clase));
        auto r = Lector(bytes);
        ASSERT_EQ(b->Serializa(0, r.get()), 0);
        EXPECT_EQ(dueno.tipo, c.tipo);
        // ComporValla loads as type 4 with data attached. ComporFogata's own type is 77, and it
        // must leave datosTipo null.
        EXPECT_EQ(dueno.datosTipo != nullptr, c.tipo != 77);
        dueno.datosTipo = nullptr;
    }
    ComporValla valla;
    valla.Init(nullptr);
    valla.SetBicho(&dueno);
    auto r = Lector(Graba(valla));
    ComporValla otra;
    ASSERT_EQ(otra.Serializa(0, r.get()), 0);
    // The owner must point at the data inside the loaded instance, not at that of the instance
    // that was saved.
    EXPECT_EQ(dynamic_cast<DatosValla*>(dueno.datosTipo), &otra.datosValla);
    dueno.datosTipo = nullptr;
}

TEST_F(ComporesEscenario, PuertaGarajeConservaSusSectoresEnOrden) {
    ComporPuertaGaraje g;
    g.Init(nullptr);
    g.SetBicho(&dueno);
    // Sector 1 comes before sector 0, and polygon 2 before polygon 0, so a load that sorted them
    // would fail the comparison.
    g.SetPoligonosTransfer({sectores.GetSector(1)->GetPoligono(1), sectores.GetSector(0)->GetPoligono(2),
                            sectores.GetSector(0)->GetPoligono(0)});
    auto bytes = Graba(g);
    ComporPuertaGaraje h;
    auto r = Lector(bytes);
    ASSERT_EQ(h.Serializa(0, r.get()), 0);
    EXPECT_EQ(h.GetPoligonosTransfer(), g.GetPoligonosTransfer());
    // A count past what the block holds fails before anything is read.
    const size_t cuenta = bytes.size() - 3 * 8 - 4;
    // The block ends in a 4-byte count and three 8-byte references. A count of 4 would need 32
    // bytes where 24 remain, -1 is negative, and 1 << 30 times 8 would wrap to 0 in 32 bits.
    for (int32_t n : {-1, 4, 1 << 30}) {
        SCOPED_TRACE(n);
        auto malo = bytes;
        std::memcpy(malo.data() + cuenta, &n, 4);
        ComporPuertaGaraje k;
        auto r2 = Lector(malo);
        EXPECT_EQ(k.Serializa(0, r2.get()), 1);
        EXPECT_TRUE(k.GetPoligonosTransfer().empty());
        EXPECT_FALSE(k.IsActivo());
    }
}

TEST_F(ComporesEscenario, CacheSueltaSuMarcaAlDejarAlDueno) {
    ComporCache c;
    ASSERT_EQ(c.Reset(), 0);
    ASSERT_EQ(c.SetBicho(&dueno), 0);
    // Bit 0x1 stands beside the cache flag to prove that leaving clears the flag alone.
    dueno.flagsB |= ComporCache::kFlagCache | 0x1;
    c.QuitaBicho();
    EXPECT_EQ(dueno.flagsB & (ComporCache::kFlagCache | 0x1), 0x1u);
    EXPECT_EQ(c.GetBicho(), nullptr);
    dueno.flagsB = 0;
}
