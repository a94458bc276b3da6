// The demo's sound data: the replies' list and recordings, and the keys the world's sounds use.
#include "ConstructorDatos/EscritorSonidos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Sonidos/GestorRespuestasESA.h"
#include "Juego/Sonidos/EntornoSndFis.h"

TEST_F(EntornoSndFis, DemoTraeRespuestasYClavesDelMundo) {
    ASSERT_EQ(EscribeSonidosDemo(e.Dir().Ruta()), 0);
    GestorDatosSonido demo;
    ASSERT_EQ(demo.Init("DATA\\SONIDOS\\", "DATA\\SONIDOS\\"), 0);
    for (const char* k : {"LLV1", "TRN1", "TRN2", "TRN3", "PUCA", "PIST", "PING", "DMEL", "DMET", "DTNK",
                          "EXB2", "DRFL", "DRFS", "EXGR", "ARPN", "DMEP", "RS2E", "PIS2", "ROSA", "WLAR",
                          "WLPD", "WLMO", "WLPN", "DWIL", "CAAR", "CAPD", "CAMO", "CAPN", "TKAR", "TKPD",
                          "TKMO", "TKPN", "TORR", "MEC1", "INFL", "DINF", "PCHA", "EXVE", "ZAMB", "REMR"}) {
        SCOPED_TRACE(k);
        EXPECT_NE(demo.GetSonido(ClaveSonido(*reinterpret_cast<const char(*)[5]>(k))), nullptr);
    }
    GestorRespuestasESA r;
    r.Carga();
    EXPECT_TRUE(r.tieneVoz[0]);
    EXPECT_TRUE(r.tieneVoz[1]);
    EXPECT_EQ(r.GetLista(0, GestorRespuestasESA::SELECCION, 0, 0).numFicheros[1], 1);
    Bicho comando{"COMANDO"};
    comando.indiceVoz = 0;
    r.PlayRespuesta(&comando, GestorRespuestasESA::SELECCION, true, false, false);
    EXPECT_TRUE(IsSonandoStream(r.streamActual));
    EXPECT_NE(PlayMusica("M_DEFECT.WAV", 1.0f, 0), 0);
}

// Every line a soldier says has a recording in either voice set: the twelve keys a German-voiced
// soldier preloads and the twelve a Japanese-voiced one does.
TEST_F(EntornoSndFis, DemoTraeLasVocesDeLosSoldadosEnAmbasLenguas) {
    ASSERT_EQ(EscribeSonidosDemo(e.Dir().Ruta()), 0);
    GestorDatosSonido demo;
    ASSERT_EQ(demo.Init("DATA\\SONIDOS\\", "DATA\\SONIDOS\\"), 0);
    for (const char* k :
         {"ALAR", "AL01", "AL02", "AL03", "AL04", "AL05", "AL06", "AL07", "AL08", "AL09", "AL10", "AL15",
          "JPAL", "JP01", "JP02", "JP03", "JP04", "JP05", "JP06", "JP07", "JP08", "JP09", "JP10", "JP15"}) {
        SCOPED_TRACE(k);
        EXPECT_NE(demo.GetSonido(ClaveSonido(*reinterpret_cast<const char(*)[5]>(k))), nullptr);
    }
}
