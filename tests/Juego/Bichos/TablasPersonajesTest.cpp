// The squad members' figure tables: token and entity forms, air by difficulty, suit-dependent
// approach distances and footstep noises.
#include "comun/MundoPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"

#include <gtest/gtest.h>

namespace {

// Codes of this kind pack four characters into one integer, the first in the top byte, so this one
// reads "ERR ".
constexpr int32_t kErr = ('E' << 24) | ('R' << 16) | ('R' << 8) | ' ';

// Three members with a Personaje each, so that a test can change a suit through the array and read
// the tables by entity or by token.
class EscuadraConTrajes : public ::testing::Test {
protected:
    // Entities go into the world, and the world into g_Mundo, before the registry is built; the
    // game state is copied last, before any test changes it.
    void SetUp() override {
        anterior = g_Mundo;
        RegistraBichos(mundo, {&lanchero, &espia, &chusma});
        g_Mundo = &mundo;
        chusma.tipo = 28;
        // The comparison serves as the index: ESPIA gets element 1 and the other two get element
        // 0. CHUSMA is then moved to element 2, so that its suit can differ from LANCHERO's.
        for (Bicho* b : {&lanchero, &espia, &chusma}) b->personaje = &personajes[b == &espia];
        chusma.personaje = &personajes[2];
        InitRegistroAliados();
        partidaAnterior = GetEstadoPartida();
    }
    void TearDown() override {
        GetEstadoPartida() = partidaAnterior;
        ClearRegistroAliados();
        // The Personaje objects are elements of the fixture's own array, so the entities let go of
        // them before they are taken out of the world.
        for (Bicho* b : {&lanchero, &espia, &chusma}) b->personaje = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    EstadoPartida partidaAnterior;
    Personaje personajes[3];
    Bicho lanchero{"LANCHERO"}, espia{"ESPIA"}, chusma{"CHUSMA"};
};

} // namespace

TEST(TablasPersonajes, VidaAyudaYCuadriculaPorToken) {
    struct Caso {
        const char* token;
        int32_t vida;
        int32_t ancho, alto, juego;
    };
    // Tokens match by exact case. An unknown one gives a life of -1, but its grid is a real row
    // with zero size and graphic set 5, so the pointer can be read without a null check.
    const Caso casos[] = {
        {"COMANDO", 200, 4, 6, 0}, {"VAZIRI", 75, 4, 3, 1}, {"CHUSMA", 150, 4, 6, 0},
        {"comando", -1, 0, 0, 5},  {"", -1, 0, 0, 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(GetVidaComandoToken(c.token), c.vida);
        const CuadriculaComando* g = GetFilaComando2Token(c.token);
        EXPECT_EQ(g->ancho, c.ancho);
        EXPECT_EQ(g->alto, c.alto);
        EXPECT_EQ(g->juegoGrafico, c.juego);
    }
    // The value is four packed characters, here "CRAT".
    EXPECT_EQ(GetDatoComandoToken("RATERO"), ('C' << 24u) | ('R' << 16) | ('A' << 8) | 'T');
    EXPECT_EQ(GetVidaComandoToken(nullptr), -1);
}

TEST_F(EscuadraConTrajes, AireSegunDificultad) {
    // The first three entries are difficulties 0 to 2, with less air as the number rises; 3 has no
    // figure and gives 0. COMANDO is not in this world, yet his token still finds his row.
    const float comando[] = {1600, 1300, 1000, 0};
    const float otro[] = {320, 260, 200, 0};
    for (int32_t d = 0; d < 4; d++) {
        SCOPED_TRACE(d);
        GetEstadoPartida().dificultad = d;
        EXPECT_EQ(GetValorDificultad2("COMANDO"), comando[d]);
        EXPECT_EQ(GetValorDificultad2("ESPIA"), otro[d]);
        EXPECT_EQ(GetValorDificultad(&espia), otro[d]);
    }
}

TEST_F(EscuadraConTrajes, DistanciasSegunTraje) {
    personajes[0].tipoTraje = 1; // LANCHERO diving
    EXPECT_EQ(GetParamDistancia4(&lanchero), 3.0f);
    EXPECT_EQ(GetParamDistancia5(&lanchero), 4.5f);
    EXPECT_EQ(GetParamDistancia6(&lanchero), 2.5f);
    EXPECT_EQ(GetParamDistancia7(&lanchero), 3.5f);
    // LANCHERO is registered, so the token leads to his entity and gives the same 4.5 as the
    // entity form.
    EXPECT_EQ(GetParamTokenDistancia5("LANCHERO"), 4.5f); // in the mission: his suit counts
    // Suits 0 and 5 give the same figures: -1 for distances 4 and 6, and 1.5 for distance 7.
    for (int32_t traje : {0, 5}) {
        personajes[0].tipoTraje = traje;
        EXPECT_EQ(GetParamDistancia4(&lanchero), -1.0f);
        EXPECT_EQ(GetParamDistancia6(&lanchero), -1.0f);
        EXPECT_EQ(GetParamDistancia7(&lanchero), 1.5f);
    }
    // Suit 7 has no parameter row, so the look-up gives null, as it does below for an entity
    // without a Personaje.
    personajes[0].tipoTraje = 7;
    EXPECT_EQ(GetParamsPersonaje(&lanchero), nullptr);
    // The crowd reads row 11 by entity; by token it is never in the registry, so the plain table.
    personajes[2].tipoTraje = 0;
    EXPECT_EQ(GetParamDistancia5(&chusma), 3.5f);
    EXPECT_EQ(GetParamDistancia1(&chusma), -1.0f);
    // The two forms disagree for the crowd: -1 by entity and 3.2 by token, so one cannot stand in
    // for the other.
    EXPECT_EQ(GetParamTokenDistancia1("CHUSMA"), 3.2f);
    Bicho sinPersonaje("X");
    EXPECT_EQ(GetParamsPersonaje(&sinPersonaje), nullptr);
}

TEST_F(EscuadraConTrajes, PasosSegunTraje) {
    personajes[1].tipoTraje = 4; // ESPIA in an enemy uniform: silent
    // The five functions share a signature, which lets the loop call them through one pointer
    // type.
    for (auto f : {GetRuidoAndarRapido, GetRuidoAndar, GetRuidoNadar, GetRuidoNadarRapido, GetRuidoAgachado})
        EXPECT_EQ(f(&espia), 0);
    personajes[1].tipoTraje = 1;
    // The same character in suit 1 reads a cell holding the error code, which differs from the 0
    // of a silent step.
    EXPECT_EQ(GetRuidoAndarRapido(&espia), kErr);
    personajes[0].tipoTraje = 1;
    // The noise code is packed in the same way and reads "AN30".
    EXPECT_EQ(GetRuidoAndarRapido(&lanchero), ('A' << 24) | ('N' << 16) | ('3' << 8) | '0');
    EXPECT_EQ(GetMarcaTipo(&lanchero), 1);
    EXPECT_EQ(GetFlagTipoNombre("LANCHERO"), 1);
    EXPECT_EQ(GetFlagTipoNombre("COMANDO"), 1); // not in the mission: plain table
    EXPECT_EQ(GetRuidoAgachado(&chusma), ('A' << 24) | ('R' << 16) | ('1' << 8) | '0');
}
