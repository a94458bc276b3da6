// The briefing commands on viewers and camera, and the voice, music, fade and video commands.
#include "Juego/Mision/TablaAliasNombres.h"
#include "Pantalla/Briefing/ComandosSonido.h"
#include "Pantalla/Briefing/ComandosVisor.h"
#include "Pantalla/Briefing/ReproductorBriefing.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "../SupraInterfaz/VisoresPrueba.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Each test writes its script as text, which Carga parses and loads into the player; the test then
// calls Update tick by tick and checks the current index, the busy channels and the fields of
// single commands. A start command occupies a numbered channel and lets the script go on, while
// the matching wait command holds the index until that channel is free. Loading again within a
// test replaces the script, so one test can run several in turn.
class ComandosBriefingTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(parser.Init(), 0); }
    // The player is cleared here and not left to its destructor: a derived fixture's members, the
    // viewer manager among them, are destroyed before this class's own, and the player points at
    // that manager.
    void TearDown() override {
        rep.Clear();
        parser.Free();
    }
    // Returns -1 when the text does not parse, otherwise the reader's own result. The document is
    // freed before any tick runs. A result of 0 does not mean that each command was accepted: a
    // refused one stays in the list at its index with cargado false.
    int Carga(const std::string& lineas) {
        const std::string t = "[ .LINEAS ( " + lineas + " ) ]";
        DocumentoMsb* d = parser.ParseTexto(t.c_str(), nullptr);
        if (!d) return -1;
        const int r = rep.LoadDocumento(d->GetRaiz(), "prueba");
        parser.FreeDocumento(d);
        return r;
    }
    // Gives null when the command at that index is of another class, so a check for null also
    // proves which class the script word created.
    template <class T> T* Comando(int32_t i) { return dynamic_cast<T*>(rep.GetComando(i)); }

    ParserMsb parser;
    ReproductorBriefing rep;
};

// A world of two 3D scenarios and the viewer manager with viewers 0 and 1.
class ComandosVisorTest : public ComandosBriefingTest {
protected:
    // The base part must come first because it starts the parser. Only slots 0 and 1 of the
    // manager get a viewer, which the tests rely on when they name a viewer that is not there.
    void SetUp() override {
        ComandosBriefingTest::SetUp();
        for (int i = 0; i < 2; i++) {
            gestor.visores[i] = std::make_unique<Visor>();
            ASSERT_EQ(gestor.visores[i]->Init(&gestor, 100 + i, "VISOR", nullptr, 0), 0);
            gestor.visores[i]->SetRectVisor({0, 0, 640, 480});
        }
        rep.gestorVisores = &gestor;
    }
    // Declared before the manager, so the world is built first and outlives the manager and its
    // viewers.
    MundoVisores mundo;
    GestorVisores gestor;
};

} // namespace

TEST_F(ComandosVisorTest, ViajeEnSuCanalConOtroVisor) {
    // STARTGOTO3 moves viewer 3 by default; with VISOR 0 it moves viewer 0, still on channel 11.
    ASSERT_EQ(Carga("( STARTGOTO3 [ .VISOR 0 .POS ( 300 200 0 ) .VELOCIDAD lento ] ) ( WAITGOTO3 [ ] ) "
                    "( WAIT [ .TIMER 5 ] )"),
              0);
    auto* viaje = Comando<CBViaje>(0);
    ASSERT_NE(viaje, nullptr);
    EXPECT_EQ(viaje->canal, 11);
    EXPECT_FLOAT_EQ(viaje->velocidad, 20.0f);
    // One update both starts the journey and moves on to the wait at index 1, since starting does
    // not block.
    EXPECT_FALSE(rep.Update());
    EXPECT_EQ(viaje->visor, gestor.GetVisor(0));
    EXPECT_NE(gestor.GetVisor(0)->viaje, nullptr);
    EXPECT_TRUE(rep.IsEnCurso(11));
    EXPECT_EQ(rep.GetIndiceActual(), 1);
    rep.Update();
    EXPECT_EQ(rep.GetIndiceActual(), 1); // the wait holds while the camera travels
    // Stopping the camera from outside stands in for its arrival. The channel must be free after
    // the next update, but the index is checked only after a second one, which gives the wait its
    // turn to see it.
    gestor.GetVisor(0)->StopCamara();
    rep.Update();
    EXPECT_FALSE(rep.IsEnCurso(11));
    rep.Update();
    EXPECT_EQ(rep.GetIndiceActual(), 2);
}

TEST_F(ComandosVisorTest, ViajeSinVisorTerminaEnSeguida) {
    // STARTGOTO6 defaults to viewer 6, beyond the manager's viewers: the wait does not hold.
    ASSERT_EQ(Carga("( STARTGOTO6 [ ] ) ( WAITGOTO6 [ ] ) ( WAIT [ .TIMER 5 ] )"), 0);
    rep.Update();
    // The missing viewer leaves the pointer null and does not make the command fail; the journey
    // simply counts as over.
    EXPECT_EQ(Comando<CBViaje>(0)->visor, nullptr);
    rep.Update();
    rep.Update();
    EXPECT_EQ(rep.GetIndiceActual(), 2);
}

TEST_F(ComandosVisorTest, EscenarioGiraMientrasEsActual) {
    // GIRAR 2 with TIMER 20: current for 11 ticks, re-opened at 10, 12, ..., 30 degrees.
    ASSERT_EQ(Carga("( SETESCENARIO [ .ESCENARIO almacen .POS ( 10 20 0 ) .ANGULO 10 .GIRAR 2 .TIMER 20 ] ) "
                    "( WAIT [ .TIMER 50 ] )"),
              0);
    auto* esc = Comando<CBEscenario>(0);
    ASSERT_NE(esc, nullptr);
    // The scenario is given by name in lower case and resolves to the second of the world's two.
    EXPECT_EQ(esc->escenario, 1);
    int ticks = 0;
    // The test is "not above 0" because the index need not be 0 before the first update. The limit
    // of 40 keeps a scenario that never gives way from hanging the run.
    while (rep.GetIndiceActual() <= 0 && ticks < 40) {
        rep.Update();
        ticks++;
        if (rep.GetIndiceActual() == 0) {
            // Updates 1 to 10 leave the index at 0 and show 10, 12, ..., 28 degrees. The eleventh
            // shows 30 but already moves the index on, so that angle is checked after the loop.
            EXPECT_NEAR(gestor.GetVisor(0)->GetGiroGrados(), 10.0f + 2.0f * float(ticks - 1), 0.01f) << ticks;
        }
    }
    EXPECT_EQ(ticks, 11);
    // The stored angle is one step ahead of the viewer: 10 + 11 * 2 = 32, while the last angle
    // opened was 30.
    EXPECT_FLOAT_EQ(esc->anguloActual, 32.0f);
    EXPECT_NEAR(gestor.GetVisor(0)->GetGiroGrados(), 30.0f, 0.01f);
}

TEST_F(ComandosVisorTest, GiroUnTickYSigueSinBicho) {
    ASSERT_EQ(Carga("( STARTGIRACAMARA [ .INC_GIRO 90 .TICKS 1 .VISOR 1 ] ) ( WAIT [ .TIMER 9 ] )"), 0);
    auto* giro = Comando<CBGiro>(0);
    ASSERT_NE(giro, nullptr);
    // The step is a fraction of a full turn of 2^32: 90 / 360 * 2^32 = 0x40000000, all of it in
    // the single tick.
    EXPECT_EQ(giro->paso, 0x40000000u);
    const float antes = gestor.GetVisor(1)->GetGiroGrados();
    rep.Update();
    EXPECT_FALSE(rep.IsEnCurso(19)); // turned once and ended in the same step
    // The starting angle is read from the viewer instead of assumed, and the sum is wrapped at 360
    // to match the range the viewer reports.
    EXPECT_NEAR(gestor.GetVisor(1)->GetGiroGrados(), std::fmod(antes + 90.0f, 360.0f), 0.01f);
    // Zero ticks never end by themselves; another turn on the channel replaces it.
    ASSERT_EQ(Carga("( STARTGIRACAMARA [ .INC_GIRO 1 .TICKS 0 ] ) ( WAIT [ .TIMER 20 ] )"), 0);
    // Ten updates stay within the 20 of the WAIT, so the script is still running when the channel
    // is checked.
    for (int i = 0; i < 10; i++) rep.Update();
    EXPECT_TRUE(rep.IsEnCurso(19));
    ASSERT_EQ(Carga("( STARTSIGUEBICHO [ .BICHO NADIE .VELOCIDAD muy_lento ] ) ( WAIT [ .TIMER 3 ] )"), 0);
    // The same word gives 10 to a journey; following has no such entry and falls back to 40.
    EXPECT_FLOAT_EQ(Comando<CBSigue>(0)->velocidad, 40.0f);
    rep.Update();
    EXPECT_FALSE(rep.IsEnCurso(17));
}

TEST_F(ComandosVisorTest, FormatosZoomYCamara) {
    ASSERT_EQ(Carga("( SETFORMATOESCRITORIO_LIBRE [ ] ) ( setformatoescritorio_libre [ .RECTVENTANA ( 1 2 3 ) ] ) "
                    "( SETFORMATOESCRITORIO_LIBRE [ .RECTVENTANA ( 10 20 300 200 ) ] ) "
                    "( SETFORMATOESCRITORIO_CUATRO_1 [ ] ) ( SETZOOM [ .ZOOM 2 ] ) ( SETPOS [ .POS ( 5 6 7 ) ] )"),
              0);
    // A free layout needs a window rectangle of four numbers: without one, or with three, the
    // command is refused while the rest of the script still loads.
    EXPECT_FALSE(rep.GetComando(0)->cargado);
    EXPECT_FALSE(rep.GetComando(1)->cargado);
    auto* libre = Comando<CBFormato>(2);
    ASSERT_NE(libre, nullptr);
    EXPECT_TRUE(libre->cargado);
    EXPECT_EQ(libre->layout, 10);
    EXPECT_EQ(libre->rect[2], 300);
    EXPECT_EQ(Comando<CBFormato>(3)->layout, 7);
    // Runs to the end of the script, which shows that the two refused commands at its head do not
    // stop it. The zoom names no viewer and so lands on viewer 0.
    while (!rep.Update()) {
    }
    EXPECT_FLOAT_EQ(gestor.GetVisor(0)->GetZoom(), 2.0f);
}

// The flag picks the family: false for journeys, true for following. Letter case does not matter,
// and a word outside the family's list gives 40, as VELOZ does in both and MUY_LENTO does when
// following.
TEST(VelocidadBriefing, PalabrasPorFamilia) {
    const struct {
        const char* palabra;
        float viaje, sigue;
    } casos[] = {{"RAPIDO", 80, 80},     {"lento", 20, 20}, {"MUY_LENTO", 10, 40},
                 {"Ultra_Lento", 5, 40}, {"VELOZ", 40, 40}, {"", 40, 40}};
    for (const auto& c : casos) {
        EXPECT_FLOAT_EQ(VelocidadBriefing(c.palabra, false), c.viaje) << c.palabra;
        EXPECT_FLOAT_EQ(VelocidadBriefing(c.palabra, true), c.sigue) << c.palabra;
    }
}

// The folder need not repeat the speaker's name, as "ratero" shows, and it comes with its closing
// backslash so that a file name can be appended directly. An unknown name or a null one still gets
// a string back, not a null pointer.
TEST(TablaAliasNombres, CarpetasDeHablantes) {
    EXPECT_STREQ(TablaAliasNombres::Find("ratero"), "ESA\\LADRON\\");
    EXPECT_STREQ(TablaAliasNombres::Find("FRANCOTIRADOR"), "ESA\\FRANCO\\");
    EXPECT_STREQ(TablaAliasNombres::Find("Tripulacion"), "ESA\\TRIPULACION\\");
    EXPECT_STREQ(TablaAliasNombres::Find("NADIE"), "");
    EXPECT_STREQ(TablaAliasNombres::Find(nullptr), "");
}

TEST_F(ComandosBriefingTest, FundidoConLimitesYSinTicks) {
    ASSERT_EQ(Carga("( STARTFADE [ .INI 0.5 .FIN 0.2 .TICKS 4 ] ) ( WAITFADE [ ] ) "
                    "( STARTFADE [ .TICKS 0 .FIN 0.7 .RGB ( 255 255 255 ) ] ) ( WAITFADE [ ] ) ( WAIT [ .TIMER 9 ] )"),
              0);
    auto* f = Comando<CBFundido>(0);
    ASSERT_NE(f, nullptr);
    // A start above the end is brought down to the end: 0.5 becomes 0.2, so the factor stays at
    // 0.2 for the whole fade.
    EXPECT_FLOAT_EQ(f->inicio, 0.2f);
    for (int i = 0; i < 3; i++) {
        rep.Update();
        EXPECT_FLOAT_EQ(f->GetFactor(), 0.2f);
        EXPECT_TRUE(rep.IsEnCurso(21));
    }
    rep.Update(); // the fourth tick ends it
    EXPECT_FALSE(rep.IsEnCurso(21));
    auto* sinTicks = Comando<CBFundido>(2);
    // With zero ticks there is nothing to interpolate, and the factor is the end value itself.
    EXPECT_FLOAT_EQ(sinTicks->GetFactor(), 0.7f);
    // Three components of 255 become a 16-bit colour with all its bits set.
    EXPECT_EQ(sinTicks->GetColor(), 0xFFFFu);
    rep.Update();
    rep.Update();
    EXPECT_EQ(rep.GetIndiceActual(), 4); // it ended at its first step; the wait let go
}

TEST_F(ComandosBriefingTest, FundidoPorDefectoTreintaTicks) {
    ASSERT_EQ(Carga("( STARTFADE [ ] ) ( WAITFADE [ ] ) ( WAIT [ .TIMER 9 ] )"), 0);
    auto* f = Comando<CBFundido>(0);
    int ticks = 0;
    // The first update already counts as a tick of the fade, so the thirtieth ends it and the
    // thirty-first takes the index to 2.
    while (rep.GetIndiceActual() < 2 && ticks < 100) {
        rep.Update();
        ticks++;
    }
    EXPECT_EQ(ticks, 31); // 30 ticks of fading, the wait sees the end on the next
    EXPECT_FLOAT_EQ(f->GetFactor(), 1.0f);
}

TEST_F(ComandosBriefingTest, FundidoDeMusica) {
    Opciones opciones;
    // The options are a global shared with other tests, so the old pointer is kept and put back at
    // the end. The replacement is a local and must stay in place for as long as the script is
    // updated.
    Opciones* anteriores = g_Opciones;
    opciones.volMusicaJuego = 0.5f;
    g_Opciones = &opciones;
    ASSERT_EQ(Carga("( STARTWAVEMFADEOUT [ ] ) ( WAITWAVEMFADEOUT [ ] ) ( WAIT [ .TIMER 9 ] )"), 0);
    auto* f = Comando<CBFundidoMusica>(0);
    int bajadas = 0;
    float antes = 0.5f;
    int ticks = 0;
    // The channel is idle until the first update starts the fade, so the tick count lets the loop
    // in the first time.
    while (rep.IsEnCurso(7) || ticks == 0) {
        rep.Update();
        ticks++;
        // Counts only the updates that really lower the volume: 20 of the 21, so one update passes
        // without a drop.
        if (f->volumen < antes) bajadas++;
        antes = f->volumen;
        ASSERT_LT(ticks, 100);
    }
    EXPECT_EQ(bajadas, 20);
    EXPECT_EQ(ticks, 21);
    g_Opciones = anteriores;
}

TEST_F(ComandosBriefingTest, VocesYCaras) {
    // Without a playable file the voice ends at its first step; its face rule applies then.
    ASSERT_EQ(Carga("( STARTWAVE [ .FILE NOHAY.WAV .ESP comando .ANIM_CARA CARARAVEVUR .MANTENER_CARA 1 ] ) "
                    "( WAIT [ .TIMER 30 ] ) ( QUITAR_CARA [ ] ) ( WAIT [ .TIMER 2 ] )"),
              0);
    auto* voz = Comando<CBVoz>(0);
    ASSERT_NE(voz, nullptr);
    // The path is built from the speaker's folder, found by its alias in any letter case, and the
    // file name.
    EXPECT_EQ(voz->ruta, "ESA\\COMANDO\\NOHAY.WAV");
    EXPECT_EQ(voz->cara, 7);
    rep.Update();
    EXPECT_FALSE(rep.IsEnCurso(2));
    EXPECT_EQ(rep.cara, 7);
    // The value -1 marks a face with no countdown, which stays until something removes it.
    EXPECT_EQ(rep.ticksCara, -1);
    for (int i = 0; i < 30; i++) rep.Update();
    EXPECT_EQ(rep.cara, kSinCara); // held for ever, removed by QUITAR_CARA

    ASSERT_EQ(Carga("( STARTWAVE1 [ .FILE A.WAV .ANIM_CARA CARACOMANDO .TIME_MANTENER_CARA 3 ] ) "
                    "( WAIT [ .TIMER 10 ] )"),
              0);
    // With a hold of 3 the face shows after the first, second and third updates and is gone after
    // the fourth.
    rep.Update();
    EXPECT_EQ(rep.cara, 1);
    rep.Update();
    rep.Update();
    EXPECT_EQ(rep.cara, 1);
    rep.Update();
    EXPECT_EQ(rep.cara, kSinCara);

    // A second voice on channel 2 cuts the first: the first's hold 0 removes the face showing.
    ASSERT_EQ(Carga("( STARTWAVE [ .FILE A.WAV .ANIM_CARA CARACOMANDO .TIME_MANTENER_CARA 0 ] ) "
                    "( STARTWAVE [ .FILE B.WAV .ANIM_CARA CARAESPIA ] ) ( WAIT [ .TIMER 10 ] )"),
              0);
    // Neither start blocks, so a single update runs both voices and reaches the WAIT at index 2
    // with no face left.
    rep.Update();
    EXPECT_EQ(rep.cara, kSinCara);
    EXPECT_EQ(rep.GetIndiceActual(), 2);
}

TEST_F(ComandosBriefingTest, RutasYParametrosRechazados) {
    ASSERT_EQ(Carga("( STARTWAVE [ .FILE \"..\\X.WAV\" ] ) ( STARTWAVE [ ] ) ( STARTWAVE [ .FILE C:X.WAV ] ) "
                    "( STARTVIDEO [ ] ) ( STARTVIDEO [ .FILE A.POP .POS ( 1 2 3 ) ] ) "
                    "( STARTVIDEO [ .FILE A.POP .TAM ( 1 ) ] ) ( PRECARGAR_VIDEO [ .FILE \\A.POP ] ) "
                    "( STARTVIDEO [ .FILE " +
                    std::string(249, 'V') + " ] ) ( STARTVIDEO [ .FILE " + std::string(248, 'V') +
                    " .POS ( 4 5 ) .TAM ( 64 48 ) ] )"),
              0);
    // Refused in turn: a path that climbs out, no file, a drive letter, a video without a file, a
    // position of three numbers, a size of one, a leading backslash, and a name of 249 characters.
    // The next command, with 248, is accepted.
    for (int32_t i = 0; i < 8; i++) EXPECT_FALSE(rep.GetComando(i)->cargado) << i;
    auto* v = Comando<CBVideo>(8);
    ASSERT_TRUE(v->cargado);
    EXPECT_EQ(v->parametros.x, 4);
    EXPECT_TRUE(v->parametros.conTamano);
    // A voice folder and file together are bounded as one path.
    ASSERT_EQ(Carga("( STARTWAVE [ .ESP ARTIFICIERO .FILE " + std::string(259 - 16, 'W') +
                    " ] ) "
                    "( STARTWAVE [ .ESP ARTIFICIERO .FILE " +
                    std::string(259 - 15, 'W') + " ] )"),
              0);
    // The folder takes 16 characters, so 243 more make 259, which fits; the second command has 244
    // and reaches 260, which does not.
    EXPECT_TRUE(rep.GetComando(0)->cargado);
    EXPECT_FALSE(rep.GetComando(1)->cargado);
}

TEST_F(ComandosBriefingTest, VideoQueNoAbreNoEspera) {
    ASSERT_EQ(Carga("( PRECARGAR_VIDEO [ .FILE NOHAY.POP ] ) ( STARTVIDEO [ .PRECARGADO 1 ] ) ( WAITVIDEO [ ] ) "
                    "( STARTVIDEO [ .FILE NOHAY.POP .POS ( 10 10 ) ] ) ( WAITVIDEO [ ] ) ( WAIT [ .TIMER 9 ] )"),
              0);
    // Four updates are enough for five commands because a video that did not open leaves nothing
    // for either WAITVIDEO to hold on. The loop stops once the last WAIT is reached, before its
    // timer can run out.
    for (int i = 0; i < 4 && rep.GetIndiceActual() < 5; i++) rep.Update();
    EXPECT_EQ(rep.GetIndiceActual(), 5);
    EXPECT_EQ(rep.videoPrecargado, nullptr);
    EXPECT_EQ(Comando<CBVideo>(1)->video, nullptr);
}
