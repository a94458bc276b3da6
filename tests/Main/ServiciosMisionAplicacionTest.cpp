// The application's answers to the running mission: the demo mission, loaded by the game screen
// under a started application manager, reaches the end screens, the interlude, the string tables,
// the profile's difficulty and the viewer under the pointer.
#include "comun/JuegoInstalado.h"
#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Main/EstadoFinMision.h"
#include "Main/EstadoInterludio.h"
#include "Main/GestorAplicacion.h"
#include "Main/ServiciosMisionAplicacion.h"
#include "Menus/Perfiles.h"
#include "Red/ModoJuegoRed.h"
#include "utils/Memoria.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Members are built in the order declared and destroyed in reverse, so supra goes before gestor,
// and the tables and options outlive both. The engine reaches them through the g_ pointers, which
// own nothing here: each must be cleared or put back before the fixture dies.
class ServiciosMisionJuego : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        ASSERT_EQ(InitBase(), 0);
        g_Opciones = &opciones;
        g_ModoJuegoRed = &modoRed;
        g_GestorAplicacion = &gestor;
        g_Perfiles = &perfiles;
        // Saved before the replacement so that TearDown can put back whatever table was installed
        // before the test.
        tablaAnterior = g_TablaCadenas;
        ASSERT_EQ(cadenas.Load("DATA\\STR\\", "GLOBAL.STR"), 0);
        g_TablaCadenas = &cadenas;
        opciones.tipoCpu = 2;
        ASSERT_EQ(gestor.Init(), 0);
        ASSERT_EQ(supra.LoadMision("PUERTO", "PUERTO"), 0);
        g_SupraInterfaz = &supra;
        // GetMision dereferences both pointers unchecked, so a failed load has to stop the test
        // here.
        ASSERT_TRUE(g_Mundo && g_Mundo->mision && g_Mundo->mision->IsCargada());
    }
    // googletest calls this even when an ASSERT in SetUp failed, so it may run on a half-built
    // fixture. g_SupraInterfaz is cleared before gestor.Destruye because the manager frees the
    // screen it finds there, and supra is a member, not a heap object.
    void TearDown() override {
        g_SupraInterfaz = nullptr;
        supra.Libera();
        gestor.Destruye();
        g_TablaCadenas = tablaAnterior;
        g_Perfiles = nullptr;
        g_GestorAplicacion = nullptr;
        g_ModoJuegoRed = nullptr;
        g_Opciones = nullptr;
        FreeBase();
    }
    Mision& GetMision() { return *g_Mundo->mision; }
    // The cast is unchecked: it relies on the manager keeping an EstadoFinMision under
    // ESTADO_FIN_MISION.
    EstadoFinMision& Fin() { return *static_cast<EstadoFinMision*>(gestor.GetEstado(ESTADO_FIN_MISION)); }

    JuegoInstalado juego;
    Opciones opciones;
    ModoJuegoRed modoRed;
    Perfiles perfiles;
    TablaCadenas cadenas;
    TablaCadenas* tablaAnterior = nullptr;
    GestorAplicacion gestor;
    SupraInterfaz supra;
};

} // namespace

TEST_F(ServiciosMisionJuego, ElGestorLosInstalaHastaDestruye) {
    EXPECT_EQ(&GetServiciosMision(), &gestor.GetServiciosMisionAplicacion());
    EXPECT_TRUE(GetServiciosMision().HaySupraInterfaz());
    // 2 differs from the neutral answer, 1, so the two GetDificultad checks can tell the manager's
    // services from the ones left after it.
    perfiles.dificultad = 2;
    EXPECT_EQ(GetServiciosMision().GetDificultad(), 2);
    // The manager frees the game screen it knows of; this one belongs to the test.
    g_SupraInterfaz = nullptr;
    // TearDown calls Destruye again on the same manager, so it has to bear a second call.
    gestor.Destruye();
    EXPECT_NE(&GetServiciosMision(), &gestor.GetServiciosMisionAplicacion());
    EXPECT_EQ(GetServiciosMision().GetDificultad(), 1) << "the neutral answer once the manager is gone";
}

// The profile changes after the mission has loaded, so the answer must be read from it at each
// call; a value kept from Init would fail. 0 and 2 also differ from the neutral 1.
TEST_F(ServiciosMisionJuego, LaMisionJuegaEnLaDificultadDelPerfil) {
    for (int32_t dificultad : {0, 1, 2}) {
        SCOPED_TRACE(dificultad);
        perfiles.dificultad = dificultad;
        EXPECT_EQ(GetServiciosMision().GetDificultad(), dificultad);
    }
}

// Dispara only leaves the end pending and gestor.Update changes the state. Both cases use the same
// mission, so an end already fired must not block the next: final 5 gives tipo 2, then, back in
// ESTADO_JUEGO, final 9 gives tipo 3.
TEST_F(ServiciosMisionJuego, LosFinalesDeLaMisionLleganALaPantallaFinal) {
    struct Caso {
        int32_t final;
        int32_t tipo;
        const char* texto;
    };
    // The texts are compared byte by byte in a single-byte encoding, where \xF3 is the accented o;
    // the escape stops at the n because that is no hex digit.
    const Caso casos[] = {
        {5, 2, "Misi\xF3n fracasada"}, // the logic's failure: the mission-failed screen
        {9, 3, "Misi\xF3n cumplida"},  // success: the mission-accomplished screen with the results
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.final);
        gestor.CambiaEstado(ESTADO_JUEGO);
        GetMision().GetFinMision()->Dispara(c.final);
        EXPECT_EQ(gestor.GetNumEstadoActual(), ESTADO_JUEGO) << "the screen comes with the next update";
        gestor.Update();
        EXPECT_EQ(gestor.GetNumEstadoActual(), ESTADO_FIN_MISION);
        EXPECT_EQ(Fin().tipo, c.tipo);
        EXPECT_EQ(Fin().texto, c.texto);
    }
}

TEST_F(ServiciosMisionJuego, LosTextosVienenDeLaTablaGlobalODeLaDeLaMision) {
    EXPECT_STREQ(GetServiciosMision().GetTexto(int32_t(IdCadena("IT07")), false), "Misi\xF3n cumplida");
    EXPECT_EQ(GetServiciosMision().GetTexto(int32_t(IdCadena("ZZZZ")), false), nullptr)
        << "an unknown key is shown as itself";
    // propia is a local, so the global must stop pointing at it before the test ends. It is put
    // back ahead of the check, while propia still lives for the comparison of texto.
    TablaCadenas* mision = g_TablaCadenasMision;
    TablaCadenas propia;
    // The first word is the key and the rest of the line its text. The global table has no ZZZZ,
    // as checked above, so a hit can only come from this table.
    const std::string fichero = "ZZZZ de la mision\n";
    propia.LoadTexto(fichero.data(), fichero.size());
    g_TablaCadenasMision = &propia;
    const char* texto = GetServiciosMision().GetTexto(int32_t(IdCadena("ZZZZ")), true);
    g_TablaCadenasMision = mision;
    EXPECT_STREQ(texto, "de la mision");
}

TEST_F(ServiciosMisionJuego, UnInterludioAbreElVisorPrincipalYEntraEnSuEstado) {
    EventoInterludio e;
    e.evento = int32_t(IdCadena("INTE"));
    std::snprintf(e.fichero, sizeof e.fichero, "ESCENA");
    e.posVentana[0] = 4, e.posVentana[1] = 5;
    e.escenario = 0;
    e.posCamara[0] = 200.0f, e.posCamara[1] = 150.0f;
    e.zoom = 1.4f;
    gestor.CambiaEstado(ESTADO_JUEGO);
    // The viewers are checked before Update, so they must be ready as soon as the request returns;
    // the change of state is checked only after it.
    GetServiciosMision().PideInterludio(e);
    GestorVisores& visores = *supra.GetGestorVisores();
    EXPECT_EQ(visores.layout, 0);
    ASSERT_NE(visores.GetVisorPrincipal(), nullptr);
    EXPECT_EQ(visores.GetVisorPrincipal()->escenario, 0);
    gestor.Update();
    EXPECT_EQ(gestor.GetNumEstadoActual(), ESTADO_INTERLUDIO);
    EXPECT_EQ(static_cast<EstadoInterludio*>(gestor.GetEstado(ESTADO_INTERLUDIO))->nombre, "ESCENA");
}

// The selection is forgotten only if three conditions hold together: the pointer is inside the
// viewer, ratonVisores is not 0 and the scenario is the viewer's own.
TEST_F(ServiciosMisionJuego, ElVisorBajoElRatonOlvidaSuSeleccionSoloDeSuEscenario) {
    Visor* v = supra.GetGestorVisores()->GetVisorPrincipal();
    ASSERT_TRUE(v && v->padre);
    // The middle of the viewer, well away from its edges: x 2 and width 160 would give 82.
    const int32_t x = v->rect.x + v->rect.ancho / 2, y = v->rect.y + v->rect.alto / 2;
    struct Caso {
        const char* que;
        int32_t x, y;
        uint8_t ratonVisores;
        int32_t escenario;
        bool olvida;
    };
    // Each row after the first breaks just one of the conditions, so a failure names the one that
    // was ignored.
    const Caso casos[] = {
        {"its scenario under the pointer", x, y, 1, v->escenario, true},
        {"another scenario", x, y, 1, v->escenario + 1, false},
        {"pointer outside every viewer", -50, -50, 1, v->escenario, false},
        {"the screen keeps the pointer from the viewers", x, y, 0, v->escenario, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        gestor.MueveCursorJuego(c.x, c.y);
        supra.ratonVisores = c.ratonVisores;
        // 7 is a mark that differs from -1, the forgotten value. It is written again for each row
        // because the first one leaves -1 behind.
        v->pickCache[0] = v->pickCache[1] = 7;
        GetServiciosMision().OlvidaSeleccionEscenario(c.escenario);
        EXPECT_EQ(v->pickCache[0] == -1, c.olvida);
    }
}

// A creature that vanishes (a rule's OperSustituyeBicho) is no longer followed by any viewer; a
// viewer following another keeps it.
TEST_F(ServiciosMisionJuego, UnBichoQueDesapareceDejaDeSerSeguido) {
    Visor* v = supra.GetGestorVisores()->GetVisorPrincipal();
    ASSERT_NE(v, nullptr);
    Bicho* botiquin = g_Mundo->FindBicho("BOTIQUIN1");
    Bicho* comando = g_Mundo->FindBicho("COMANDO");
    ASSERT_TRUE(botiquin && comando);
    v->SetCamaraSigueBicho(botiquin, 1, 4.0f, 40.0f);
    GetServiciosMision().DejaDeSeguir(comando);
    EXPECT_EQ(v->GetBichoSeguido(), botiquin);
    GetServiciosMision().DejaDeSeguir(botiquin);
    EXPECT_EQ(v->GetBichoSeguido(), nullptr);
    // Nothing is followed by now, and a null creature must simply be accepted: the call passes by
    // returning.
    GetServiciosMision().DejaDeSeguir(nullptr);
}

// The main viewer's visible area, which the mini map outlines: centred on the viewer's centre, as
// wide as the view's corners lie apart on the ground, twice as wide at half the zoom; nothing
// without a main viewer.
TEST_F(ServiciosMisionJuego, ElAreaVisibleDelVisorPrincipalSigueSuZoom) {
    GestorVisores& gv = *supra.GetGestorVisores();
    Visor* v = gv.GetVisorPrincipal();
    ASSERT_TRUE(v && v->control);
    float c[3], e[3], centro[3];
    ASSERT_TRUE(gv.GetAreaVisible(c, e));
    v->GetCentro(centro, 0);
    for (int i = 0; i < 3; i++) EXPECT_FLOAT_EQ(c[i], centro[i]) << i;
    EXPECT_GT(e[0], 100.0f);
    EXPECT_GT(e[1], 100.0f);
    EXPECT_EQ(e[2], 0.0f);
    const float ancho = e[0], alto = e[1];
    // The extent goes with the inverse of the zoom: a view 800 wide becomes 1600 at half the zoom,
    // and the check allows 1% of the first width, here 8.
    v->control->zoom *= 0.5f;
    ASSERT_TRUE(gv.GetAreaVisible(c, e));
    EXPECT_NEAR(e[0], 2.0f * ancho, 0.01f * ancho);
    EXPECT_NEAR(e[1], 2.0f * alto, 0.01f * alto);

    // c and e still hold the main viewer's values, so the zeros show that a failed call clears its
    // outputs as well as returning false.
    GestorVisores vacio;
    EXPECT_FALSE(vacio.GetAreaVisible(c, e));
    for (int i = 0; i < 3; i++) EXPECT_EQ(c[i] + e[i], 0.0f) << i;
}
