// Spoken replies: the lists read from ESA.MSB, the choice of list and file, one reply at a time,
// the pause after a reply, and the keyed sounds in rotation.
#include "Juego/Sonidos/GestorRespuestasESA.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/EntornoSndFis.h"

namespace {

// Lets a test claim that a playback is under way, during which PlayRespuesta must not start a
// reply.
struct ServiciosESA : ServiciosSonidosPrueba {
    bool IsReproduciendo() const override { return reproduciendo; }
    bool reproduciendo = false;
};

class Respuestas : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        SetServiciosSonidos(&sv);
        const std::string largo(300, 'L');
        // Three SIMPLE lists for voice 0, the first with two files so that rotation can be seen.
        // The 300-letter name tests the length limit, and LANCHERO is a section without a single
        // file.
        ASSERT_TRUE(e.EscribeTexto("DATA/SONIDOS/ESA/ESA.MSB",
                                   "[ .COMANDO [ .SELECCION [ .NORMAL [ .SIMPLE ( ( A1.WAV A2.WAV ) ( B1.WAV ) "
                                   "( X.WAV ) ) ] ] .HERIDO [ .PRECAVIDO [ .MULTIPLE ( ( " +
                                       largo + " ) ) ] ] ] .LANCHERO [ .SELECCION [ ] ] ]"));
        for (const char* f : {"A1", "A2", "B1", "X"})
            ASSERT_TRUE(e.EscribeWAVSonidos(std::string("ESA/") + f + ".WAV", Wav8Mono(22050, Patron(40000))));
        // The lists are read here, so ESA.MSB has to be written first.
        g.Carga();
        uno.indiceVoz = 0;
        // Both characters share voice 0 and therefore the same lists and siguiente counters.
        otro.indiceVoz = 0;
    }
    // Checks the stream itself, because an id in streamActual does not prove that it still sounds.
    int32_t Sonando() const { return IsSonandoStream(g.streamActual) ? g.streamActual : 0; }

    ServiciosESA sv;
    GestorRespuestasESA g;
    Bicho uno{"UNO"}, otro{"OTRO"};
};

} // namespace

TEST_F(Respuestas, ListasDelFichero) {
    EXPECT_TRUE(g.tieneVoz[0]);
    EXPECT_FALSE(g.tieneVoz[2]);
    EXPECT_FALSE(g.tieneVoz[1]);
    const ListaRespuestas& l = g.GetLista(0, GestorRespuestasESA::SELECCION, 0, 0);
    ASSERT_EQ(l.numFicheros[0], 2);
    EXPECT_EQ(l.ficheros[0][1], "ESA\\A2.WAV");
    EXPECT_EQ(l.numFicheros[1], 1);
    const ListaRespuestas& h = g.GetLista(0, GestorRespuestasESA::HERIDO, 1, 1);
    ASSERT_EQ(h.numFicheros[0], 1);
    // The "ESA\" prefix and the name make 4 + 300 = 304 characters, cut to 255.
    EXPECT_EQ(h.ficheros[0][0].size(), 255u);
    EXPECT_EQ(h.ficheros[0][0].substr(0, 5), "ESA\\L");
}

TEST_F(Respuestas, UnaRespuestaALaVezYElGrupoCaeEnSimple) {
    // Voice 0 has no MULTIPLE list for SELECCION, so the group request is served from SIMPLE, as
    // the counter of that list shows.
    g.PlayRespuesta(&uno, GestorRespuestasESA::SELECCION, true, true, false);
    int32_t primero = Sonando();
    ASSERT_NE(primero, 0);
    EXPECT_EQ(g.espera, 200);
    const ListaRespuestas& l = g.GetLista(0, GestorRespuestasESA::SELECCION, 0, 0);
    EXPECT_EQ(l.siguiente[0], 1);
    // The same kind for the same character while it plays is ignored.
    g.PlayRespuesta(&uno, GestorRespuestasESA::SELECCION, true, false, false);
    EXPECT_EQ(Sonando(), primero);
    EXPECT_EQ(l.siguiente[0], 1);
    // Another character replaces it; the alternative plays its own list.
    g.PlayRespuesta(&otro, GestorRespuestasESA::SELECCION, true, false, true);
    EXPECT_FALSE(IsSonandoStream(primero));
    EXPECT_NE(Sonando(), 0);
    // A list with one file wraps straight back to 0, so this counter alone proves little; the
    // unchanged siguiente[0] shows that the first list was not used.
    EXPECT_EQ(l.siguiente[1], 0);
    EXPECT_EQ(l.siguiente[0], 1);
}

TEST_F(Respuestas, SinVozONiDuranteUnaReproduccionNoResponde) {
    for (int32_t voz : {-1, 17, 2}) {
        SCOPED_TRACE(voz);
        uno.indiceVoz = voz;
        g.PlayRespuesta(&uno, GestorRespuestasESA::SELECCION, true, false, false);
        EXPECT_EQ(g.streamActual, 0);
    }
    // A valid voice again, so only the playback flag can silence this request. Refused, it must
    // not start the wait either.
    uno.indiceVoz = 0;
    sv.reproduciendo = true;
    g.PlayRespuesta(&uno, GestorRespuestasESA::SELECCION, true, false, false);
    EXPECT_EQ(g.streamActual, 0);
    EXPECT_EQ(g.espera, 0);
}

TEST_F(Respuestas, SinNormalSiFaltaUnasCallan) {
    int32_t suenan = 0;
    for (int i = 0; i < 40; i++) {
        // Without the stop and the cleared id, a repeated request could be ignored as already
        // playing, and an old id would count as a new reply.
        g.StopRespuesta();
        g.streamActual = 0;
        g.PlayRespuesta(&uno, GestorRespuestasESA::SELECCION, false, false, false);
        suenan += g.streamActual != 0;
    }
    // The outcome varies between calls, so the limits are loose: 6 to 34 answers out of 40 pass.
    EXPECT_GT(suenan, 5);
    EXPECT_LT(suenan, 35);
}

TEST_F(Respuestas, OcupadoEnLosUltimos99Ticks) {
    g.PlayRespuesta(&uno, GestorRespuestasESA::SELECCION, true, false, false);
    // espera 200 down to 100.
    for (int t = 0; t < 101; t++) {
        EXPECT_FALSE(g.IsOcupado(&uno, 3, false));
        // With the last argument true, another character is refused for kind 0 but not for kind 3,
        // even this early in the wait.
        EXPECT_TRUE(g.IsOcupado(&otro, 0, true));
        EXPECT_FALSE(g.IsOcupado(&otro, 3, true));
        g.Update();
    }
    for (int t = 0; t < 99; t++) {
        EXPECT_TRUE(g.IsOcupado(&uno, 3, false));
        EXPECT_FALSE(g.IsLibre());
        g.Update();
    }
    EXPECT_TRUE(g.IsLibre());
    EXPECT_FALSE(g.IsOcupado(&uno, 3, false));
}

TEST_F(Respuestas, SonidoClaveRota) {
    Mundo mundo;
    mundo.gestorSndFis = &snd;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    std::vector<int32_t> claves;
    for (int i = 0; i < 6; i++) {
        GestorRespuestasESA::PlaySonidoClave(&uno, 9);
        for (int32_t c = 0; c < 16; c++)
            if (estatico.GetCanalStatic(c).activo)
                claves.push_back(estatico.GetCanalStatic(c).reproduccion.claveSonido);
        // The sound must have left its channel before the next turn, or the scan would collect its
        // key twice and claves would hold more than six.
        Mezcla();
        PasaTicks(2);
    }
    // Neither call has a result to check; they only have to return with no character and with 12
    // as the kind.
    GestorRespuestasESA::PlaySonidoClave(nullptr, 9);
    GestorRespuestasESA::PlaySonidoClave(&uno, 12);
    // Restored before the assertions, since a failed ASSERT leaves the test at once and g_Mundo
    // would keep pointing at a local.
    g_Mundo = anterior;
    const int32_t pfc[5] = {ClaveSonido("PFC1"), ClaveSonido("PFC2"), ClaveSonido("PFC3"), ClaveSonido("PFC4"),
                            ClaveSonido("PFC5")};
    ASSERT_EQ(claves.size(), 6u);
    // The rotation may begin at any of the five keys, so the first one heard sets the start. From
    // PFC4 (inicio 3) the third play is (3 + 2) % 5 = 0, PFC1, and the sixth is PFC4 again. A key
    // outside the table gives 5 and fails the next check.
    int32_t inicio = int32_t(std::find(pfc, pfc + 5, claves[0]) - pfc);
    ASSERT_LT(inicio, 5);
    for (size_t i = 0; i < claves.size(); i++) EXPECT_EQ(claves[i], pfc[(size_t(inicio) + i) % 5]);
}

// A briefing over the mission pauses the reply: the world's sounds going on again leave it held,
// and the next reply stops it and plays.
TEST_F(Respuestas, PausadaHastaLaSiguiente) {
    // Pausing with no reply playing changes nothing.
    g.PausaRespuesta();
    EXPECT_EQ(g.streamActual, 0);
    g.PlayRespuesta(&uno, GestorRespuestasESA::SELECCION, true, false, false);
    const int32_t primero = Sonando();
    ASSERT_NE(primero, 0);
    g.PausaRespuesta();
    ASSERT_NE(streams.GetCanal(primero), nullptr);
    EXPECT_TRUE(streams.GetCanal(primero)->pausado);
    snd.PausaTodo();
    snd.ReanudaTodo();
    EXPECT_TRUE(streams.GetCanal(primero)->pausado);
    // Ends the wait left by the first reply, so the next request meets only the held stream.
    g.espera = 0;
    g.PlayRespuesta(&otro, GestorRespuestasESA::SELECCION, true, false, false);
    EXPECT_FALSE(IsSonandoStream(primero));
    ASSERT_NE(Sonando(), 0);
    EXPECT_FALSE(streams.GetCanal(g.streamActual)->pausado);
}
