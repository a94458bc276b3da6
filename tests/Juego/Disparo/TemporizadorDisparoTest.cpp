// The shooting timer: weapon times, the phase machine and its saved block.
#include "Juego/Disparo/TemporizadorDisparo.h"

#include "comun/StreamsGrabacion.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Runs the shooting timer tick by tick and checks how many calls each phase lasts. SetModo takes a
// weapon type, weighs its aiming time against the reload still running and picks the first phase:
// waiting, aiming or firing. Passes of TickEspera and then Update move it on until firing ends in
// rest with the next reload set. Pistol and rifle times come from the global parameters, which the
// fixture replaces and puts back. The last tests save, load and damage the block.
class TemporizadorDisparoTest : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_ParametrosGlobales;
        parametros.pistolaTicksRecargando = 25;
        parametros.rifleTicksRecargando = 40;
        parametros.pistolaTicksApuntarCorto = 5;
        parametros.pistolaTicksApuntarMedio = 10;
        parametros.pistolaTicksApuntarLargo = 15;
        parametros.rifleTicksApuntarCorto = 8;
        parametros.rifleTicksApuntarMedio = 16;
        parametros.rifleTicksApuntarLargo = 24;
        g_ParametrosGlobales = &parametros;
    }
    void TearDown() override { g_ParametrosGlobales = anterior; }

    // Update calls until the timer is back at rest (at most a bound, so a stuck timer fails).
    static int HastaReposo(TemporizadorDisparo& t) {
        int n = 0;
        while (t.GetFase() != TemporizadorDisparo::FASE_REPOSO && n < 1000) {
            t.TickEspera();
            t.Update();
            n++;
        }
        return n;
    }

    ParametrosGlobales parametros;
    ParametrosGlobales* anterior = nullptr;
};

std::vector<uint8_t> Graba(TemporizadorDisparo& t) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(t.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// Writes little-endian through an unsigned value, so -1 becomes four 0xFF bytes. The caller keeps
// pos + 4 within the block; the highest position used, 25, ends exactly at 29.
void PonInt32(std::vector<uint8_t>& b, size_t pos, int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; i++) b[pos + i] = uint8_t(u >> (8 * i));
}

} // namespace

TEST_F(TemporizadorDisparoTest, TiemposPorTipoYClase) {
    struct Caso {
        int32_t tipo;
        int32_t apuntar[4]; // classes 0..3
        int32_t fuego;
        int32_t recarga;
    };
    // Types 2 and 15 take the pistol values set above, 7 and 16 the rifle ones. Types 10, 11, 19
    // and 21 aim for the same time in each class, class 0 included. Types 0, 22 and -1 are out of
    // range and get zeros.
    const Caso casos[] = {
        {1, {0, 5, 20, 35}, 8, 3},     {17, {0, 5, 20, 35}, 4, 3},    {2, {0, 5, 10, 15}, 4, 25},
        {15, {0, 5, 10, 15}, 4, 25},   {7, {0, 8, 16, 24}, 4, 40},    {16, {0, 8, 16, 24}, 4, 40},
        {11, {20, 20, 20, 20}, 4, 30}, {19, {20, 20, 20, 20}, 4, 30}, {10, {35, 35, 35, 35}, 4, 30},
        {21, {35, 35, 35, 35}, 4, 30}, {5, {0, 0, 0, 0}, 4, 0},       {18, {0, 0, 0, 0}, 4, 0},
        {0, {0, 0, 0, 0}, 0, 0},       {22, {0, 0, 0, 0}, 0, 0},      {-1, {0, 0, 0, 0}, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        for (int clase = 0; clase < 4; clase++)
            EXPECT_EQ(TemporizadorDisparo::TicksApuntar(c.tipo, clase), c.apuntar[clase]) << "class " << clase;
        EXPECT_EQ(TemporizadorDisparo::TicksFuego(c.tipo), c.fuego);
        EXPECT_EQ(TemporizadorDisparo::TicksRecarga(c.tipo), c.recarga);
    }
}

TEST_F(TemporizadorDisparoTest, FrancotiradorDisparaSinApuntarNiRecargar) {
    for (int32_t tipo : {5, 8, 18}) {
        SCOPED_TRACE(tipo);
        TemporizadorDisparo t;
        t.Arma();
        t.SetModo(tipo);
        EXPECT_EQ(t.GetFase(), TemporizadorDisparo::FASE_FUEGO);
        EXPECT_EQ(t.ticksFuego, 4);
        EXPECT_EQ(HastaReposo(t), 5); // four firing ticks, then rest
        EXPECT_EQ(t.ticksRecarga, 0);
        t.SetModo(tipo); // the next shot starts at once
        EXPECT_EQ(t.GetFase(), TemporizadorDisparo::FASE_FUEGO);
    }
}

TEST_F(TemporizadorDisparoTest, RecargaMasCortaQueApuntarSeSolapa) {
    TemporizadorDisparo t;
    // Aiming takes 20 ticks at the default class 2, longer than the 3 of reload, so the reload
    // runs out while aiming and no waiting phase is needed.
    t.ticksRecarga = 3;
    t.SetModo(1);
    EXPECT_EQ(t.GetFase(), TemporizadorDisparo::FASE_APUNTAR);
    EXPECT_EQ(t.ticksApuntar, 20);
    EXPECT_EQ(t.ticksEspera, 0);
    // 20 aiming ticks, the step to fire, 8 firing ticks and the step to rest.
    EXPECT_EQ(HastaReposo(t), 30);
    EXPECT_EQ(t.ticksRecarga, 3);
}

TEST_F(TemporizadorDisparoTest, RecargaMasLargaEsperaSoloLoQueSobra) {
    TemporizadorDisparo t;
    // The class has to be set before SetModo, which uses it to find the 8 aiming ticks and the
    // wait of 40 - 8 = 32.
    t.claseApuntar = 1;
    t.ticksRecarga = 40; // rifle reload left
    t.SetModo(7);        // 8 aiming ticks
    EXPECT_EQ(t.GetFase(), TemporizadorDisparo::FASE_ESPERA);
    EXPECT_EQ(t.ticksEspera, 32);
    // These 32 passes use up the wait but stay in its phase; the next pass makes the change. That
    // takes 33 ticks off the reload, so 40 - 33 = 7 remain when aiming starts with its full 8.
    for (int i = 0; i < 32; i++) {
        t.TickEspera();
        t.Update();
    }
    EXPECT_EQ(t.GetFase(), TemporizadorDisparo::FASE_ESPERA);
    t.TickEspera();
    t.Update();
    EXPECT_EQ(t.GetFase(), TemporizadorDisparo::FASE_APUNTAR);
    EXPECT_EQ(t.ticksApuntar, 8);
    EXPECT_EQ(t.ticksRecarga, 7);
    EXPECT_EQ(HastaReposo(t), 8 + 1 + 4 + 1);
    // The 7 left would have run out during those 14 passes, so this 40 is the new reload set by
    // the shot.
    EXPECT_EQ(t.ticksRecarga, 40);
}

TEST_F(TemporizadorDisparoTest, SinParametrosPistolaYRifleDisparanAlMomento) {
    ParametrosGlobales vacios; // the section's keys missing: every field 0
    // A null pointer must act like parameters full of zeros: no aiming and no reload. The loop
    // ends on null, so the global does not keep pointing at vacios.
    for (ParametrosGlobales* p : {&vacios, static_cast<ParametrosGlobales*>(nullptr)}) {
        g_ParametrosGlobales = p;
        for (int32_t tipo : {2, 9}) {
            SCOPED_TRACE(tipo);
            TemporizadorDisparo t;
            t.SetModo(tipo);
            EXPECT_EQ(t.GetFase(), TemporizadorDisparo::FASE_FUEGO);
            EXPECT_EQ(t.ticksFuego, 4);
            HastaReposo(t);
            EXPECT_EQ(t.ticksRecarga, 0);
        }
    }
}

// An out-of-range type still enters the firing phase, but with 0 ticks, so the first Update
// already leads to rest.
TEST_F(TemporizadorDisparoTest, TipoFueraDeRangoNoApuntaNiDisparaNiRecarga) {
    for (int32_t tipo : {0, 22, -3}) {
        SCOPED_TRACE(tipo);
        TemporizadorDisparo t;
        t.SetModo(tipo);
        EXPECT_EQ(t.GetFase(), TemporizadorDisparo::FASE_FUEGO);
        EXPECT_EQ(t.ticksFuego, 0);
        t.Update();
        EXPECT_EQ(t.GetFase(), TemporizadorDisparo::FASE_REPOSO);
        EXPECT_EQ(t.ticksRecarga, 0);
    }
}

TEST_F(TemporizadorDisparoTest, SinArmarGrabaUnCeroYCargaInactivo) {
    TemporizadorDisparo t;
    // Fields set without Arma are not written: the block is a single 0 byte. Loading that byte
    // into an armed timer also clears its phase.
    t.fase = 2, t.ticksRecarga = 9;
    EXPECT_EQ(Graba(t), std::vector<uint8_t>{0});
    TemporizadorDisparo c;
    c.Arma();
    c.fase = 3;
    auto r = Lector({0});
    EXPECT_EQ(c.Serializa(0, r.get()), 0);
    EXPECT_FALSE(c.IsArmado());
    EXPECT_EQ(c.GetFase(), 0);
    EXPECT_EQ(c.claseApuntar, 2);
}

TEST_F(TemporizadorDisparoTest, EnMitadDelDisparoGrabaYCargaLosMismosBytes) {
    TemporizadorDisparo t;
    t.Arma();
    t.claseApuntar = 3;
    t.ticksRecarga = 50;
    t.SetModo(2);
    // Reload 50 less the pistol's 15 aiming ticks gives a wait of 35. Of the 40 passes, 35 wait,
    // one changes phase and 4 aim, so the save falls with 11 aiming ticks left.
    for (int i = 0; i < 40; i++) {
        t.TickEspera();
        t.Update();
    }
    ASSERT_EQ(t.GetFase(), TemporizadorDisparo::FASE_APUNTAR);
    std::vector<uint8_t> bytes = Graba(t);
    ASSERT_EQ(bytes.size(), 1u + 7 * 4);
    TemporizadorDisparo c;
    auto r = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, r.get()), 0);
    EXPECT_EQ(Graba(c), bytes);
    // Equal bytes could hide a field that is not saved; running both to rest shows that they also
    // behave alike.
    EXPECT_EQ(HastaReposo(c), HastaReposo(t));
}

TEST_F(TemporizadorDisparoTest, BloqueDanadoFallaYDejaElTemporizadorEnReposo) {
    TemporizadorDisparo t;
    t.Arma();
    t.SetModo(1);
    const std::vector<uint8_t> bueno = Graba(t);
    struct Caso {
        const char* nombre;
        size_t pos; // 0: the armed byte
        int32_t valor;
    };
    // Offset 0 is a single byte and the others are the starts of 32-bit values. Type 22 is refused
    // here although SetModo accepts it.
    const Caso casos[] = {
        {"armed byte 2", 0, 2},
        {"phase 4", 1, 4},
        {"phase -1", 1, -1},
        {"kind 22", 5, 22},
        {"kind -1", 5, -1},
        {"negative reload", 13, -1},
        {"negative firing", 17, -5},
        {"negative waiting", 21, -1},
        {"negative aiming", 25, INT32_MIN},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<uint8_t> b = bueno;
        if (c.pos == 0)
            b[0] = uint8_t(c.valor);
        else
            PonInt32(b, c.pos, c.valor);
        TemporizadorDisparo l;
        auto r = Lector(b);
        EXPECT_NE(l.Serializa(0, r.get()), 0);
        EXPECT_TRUE(r->HayError());
        EXPECT_FALSE(l.IsArmado());
        EXPECT_EQ(l.GetFase(), 0);
    }
    // The lengths tried are 1, 6, 11, 16, 21 and 26 of 29 bytes. The first holds just the armed
    // byte, which announces values that never come.
    for (size_t n = 1; n < bueno.size(); n += 5) {
        SCOPED_TRACE(n);
        TemporizadorDisparo l;
        auto r = Lector(std::vector<uint8_t>(bueno.begin(), bueno.begin() + long(n)));
        EXPECT_NE(l.Serializa(0, r.get()), 0);
        EXPECT_FALSE(l.IsArmado());
    }
}
