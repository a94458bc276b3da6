// The game layer's sound and noise helpers over a world with both managers.
#include "Juego/Sonidos/SonidosJuego.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/EntornoSndFis.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Partida/EstadoPartida.h"
#include "comun/SectoresPrueba.h"

namespace {

// Fixture that joins a one-sector world to the noise manager and the sound environment it
// inherits, then installs that world in g_Mundo for the helpers under test. The tests call a
// helper and read both sides: the noise manager for what was raised, the sound channels or loops
// for what plays.
class Ayudantes : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 3}}), 0);
        mundo.tablaSectores = &sectores;
        mundo.gestorRuidos = &ruidos;
        mundo.gestorSndFis = &snd;
        ruidos.Init();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Points into sectores, so the test sectors must be installed first.
        poligono = sectores.GetSector(0)->GetPoligono(0);
    }
    void TearDown() override {
        // The global is put back before the fixture's world is destroyed, so it does not keep
        // pointing at it.
        g_Mundo = anterior;
        ruidos.QuitaTodos();
        EntornoSndFis::TearDown();
    }
    int32_t Sonando() const {
        int32_t n = 0;
        // Counts active static channels among the first 16, so a silent call shows as an unchanged
        // total.
        for (int32_t i = 0; i < 16; i++) n += estatico.GetCanalStatic(i).activo ? 1 : 0;
        return n;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    TablaSectores sectores;
    GestorRuidos ruidos;
    PoligonoSuelo* poligono = nullptr;
    Bicho tirador{"TIRADOR"};
    const float pos[3] = {0, 0, 0};
};

} // namespace

TEST_F(Ayudantes, RuidoYSonidoVanJuntos) {
    // A refused code must leave both sides untouched: no new noise and no busy channel.
    EXPECT_FALSE(AddRuidoYSonido(ClaveSonido("ZZZZ"), pos, poligono, &tirador, 1.0f));
    EXPECT_TRUE(ruidos.GetNuevos().empty());
    EXPECT_EQ(Sonando(), 0);
    ASSERT_TRUE(AddRuidoYSonido(ClaveSonido("PIST"), pos, poligono, &tirador, 1.0f));
    EXPECT_EQ(ruidos.GetNuevos().size(), 1u);
    ASSERT_EQ(Sonando(), 1);
    // A noise code without a sound kind raises the noise silently.
    EXPECT_TRUE(AddRuidoYSonido(ClaveSonido("CAAL"), pos, poligono, nullptr, 1.0f));
    EXPECT_EQ(ruidos.GetNuevos().size(), 2u);
    EXPECT_EQ(Sonando(), 1);
}

TEST_F(Ayudantes, RuidoContinuoYLoopResponde) {
    Ruido* r = nullptr;
    // The odd start value tells a loop left alone (-7) from one set to "none started" (0).
    int32_t loop = -7;
    EXPECT_FALSE(AddRuidoContinuoYLoop(ClaveSonido("DISP"), r, loop, pos, poligono, nullptr, 1.0f));
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(loop, -7);
    // The answer is whether the noise was raised, even when no loop could start.
    EXPECT_TRUE(AddRuidoContinuoYLoop(ClaveSonido("AN10"), r, loop, pos, poligono, nullptr, 1.0f));
    EXPECT_NE(r, nullptr);
    EXPECT_EQ(loop, 0);
    ASSERT_TRUE(AddRuidoContinuoYLoop(ClaveSonido("RATA"), r, loop, pos, poligono, nullptr, 1.0f));
    EXPECT_NE(loop, 0);
    EXPECT_NE(snd.FindLoop(loop), nullptr);
    // A null noise is refused before the loop is touched, so the loop is still found two lines
    // below.
    EXPECT_FALSE(QuitaRuidoContinuoYLoop(nullptr, loop));
    EXPECT_FALSE(QuitaRuidoContinuo(nullptr));
    EXPECT_NE(snd.FindLoop(loop), nullptr);
    EXPECT_TRUE(QuitaRuidoContinuoYLoop(r, loop));
    EXPECT_EQ(snd.FindLoop(loop), nullptr);
    // Removal marks the noise as finished rather than destroying it at once, so r can still be
    // read here.
    EXPECT_TRUE(r->terminado);
}

TEST_F(Ayudantes, PreparacionRegistraLaDificultadSoloSiSaleBien) {
    // Saves the global game state; the checks below are all non-fatal, so the last line restores
    // it even when one fails.
    const EstadoPartida antes = GetEstadoPartida();
    GetEstadoPartida().dificultad = 2;
    EXPECT_EQ(PreparaSonidosMision(), 0);
    EXPECT_EQ(dificultadMision, 2);
    EXPECT_EQ(snd.GetPrecargas().size(), 14u);
    EXPECT_TRUE(LiberaSonidosMision());
    EXPECT_FALSE(LiberaSonidosMision());
    // Without the sound manager a preload fails: the previous difficulty stays.
    GetEstadoPartida().dificultad = 0;
    mundo.gestorSndFis = nullptr;
    EXPECT_EQ(PreparaSonidosMision(), 1);
    EXPECT_EQ(dificultadMision, 2);
    // The failed preload left nothing to release.
    EXPECT_FALSE(LiberaSonidosMision());
    GetEstadoPartida() = antes;
}
